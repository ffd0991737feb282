#include "shell/ui/tf_help.h"

#include <QApplication>
#include <QTextDocument>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/ui/dialog_owner.h"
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
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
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
    QWidget* owner = dialog_owner();
    Tf_help* help = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<Tf_help*>(w); h != nullptr && h->parentWidget() == owner) help = h;
    if (help == nullptr) {
        help = new Tf_help(owner);
        if (owner == nullptr) help->setAttribute(Qt::WA_DeleteOnClose);
    }
    help->show_page(file);
    help->show();
    help->raise();
    help->activateWindow();
    return *help;
}

}  // namespace luvaro
