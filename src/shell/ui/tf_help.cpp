#include "shell/ui/tf_help.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/ui/dialog_owner.h"
#include "platform/window_placement.h"
#include "shell/help_text.h"

namespace luvaro {

namespace {

// A help page is a few dozen kilobytes; this is far more than any.
constexpr std::uintmax_t max_help_page_bytes = 4u << 20;

}  // namespace

QVariant help_browser::loadResource(int type, const QUrl& name) {
    if (type != QTextDocument::HtmlResource || !name.isLocalFile()) return QTextBrowser::loadResource(type, name);
    try {
        const std::string page = read_file(name.toLocalFile().toStdString(), max_help_page_bytes);
        return QString::fromStdString(join_wide_lines(page));
    } catch (const error& e) {
        // Said in the window itself: the page is what cannot be shown.
        return QString("<p>") + QString::fromUtf8(e.what()).toHtmlEscaped() + "</p>";
    }
}

Tf_help::Tf_help(QWidget* parent) : QDialog(parent) {
    setObjectName("f_help");
    setWindowTitle("Luvaro 帮助");
    // A tool window of the main window's, no dialog: the window manager keeps
    // it above its owner, so a click in the program leaves the page in sight
    // beside it, and the program takes clicks and keys as before.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    b_back = command_button(this, "b_back", "后退");
    b_home = command_button(this, "b_home", "目录");
    b_close = command_button(this, "b_close", "关闭");
    row->addWidget(b_back);
    row->addWidget(b_home);
    row->addStretch(1);
    row->addWidget(b_close);
    browser = new help_browser(this);
    browser->setObjectName("browser");
    // Pages link to each other; an address of the web goes to the browser.
    browser->setOpenLinks(true);
    browser->setOpenExternalLinks(true);
    layout->addLayout(row);
    layout->addWidget(browser, 1);
    connect(b_back, &QPushButton::clicked, browser, &QTextBrowser::backward);
    connect(b_home, &QPushButton::clicked, browser, &QTextBrowser::home);
    connect(b_close, &QPushButton::clicked, this, &QDialog::close);
    connect(browser, &QTextBrowser::backwardAvailable, b_back, &QPushButton::setEnabled);
    b_back->setEnabled(false);
    resize(820, 620);
}

void Tf_help::show_page(const QString& file) {
    browser->clearHistory();
    browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

Tf_help& show_help_window(const QString& file) {
    static QPointer<Tf_help> kept;
    QWidget* owner = dialog_owner();
    Tf_help* help = kept;
    if (help == nullptr) {
        // owned by the main window: above it, and gone with it
        help = new Tf_help(owner);
        kept = help;
        if (owner == nullptr) help->setAttribute(Qt::WA_DeleteOnClose);
    }
    help->show_page(file);
    if (!help->isVisible()) {
        const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            const QRect a = screen->availableGeometry();
            screen_rect owner_frame;
            frame_margins frame;
            if (owner != nullptr && owner->isVisible() && !owner->isMinimized()) {
                const QRect f = owner->frameGeometry(), g = owner->geometry();
                owner_frame = {f.x(), f.y(), f.width(), f.height()};
                // the help window wears the frame the program wears
                frame = {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
            }
            const screen_rect r = help_window_rect({a.x(), a.y(), a.width(), a.height()}, owner_frame, frame);
            help->setGeometry(r.x, r.y, r.w, r.h);
        }
    }
    help->show();
    // A skin draws its frame around the page once the window shows, making it
    // larger than the room it was given: it is held inside the free area,
    // frame and all, rather than reaching past the screen's bottom or side.
    if (const QScreen* screen = help->screen(); screen != nullptr) {
        const QRect area = screen->availableGeometry();
        const bool own_frame = !(help->windowFlags() & Qt::FramelessWindowHint);
        const QRect outer = own_frame ? help->frameGeometry() : help->geometry();
        if (!area.contains(outer)) {
            const QRect inner = help->geometry();
            const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                                 outer.bottom() - inner.bottom());
            const int w = std::min(outer.width(), area.width()), h = std::min(outer.height(), area.height());
            const int x = std::clamp(outer.x(), area.x(), area.x() + area.width() - w);
            const int y = std::clamp(outer.y(), area.y(), area.y() + area.height() - h);
            help->setGeometry(QRect(x, y, w, h).marginsRemoved(frame));
        }
    }
    help->raise();
    help->activateWindow();
    return *help;
}

}  // namespace luvaro
