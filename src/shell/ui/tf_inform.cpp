/*
 * Puts a frameless 248 by 84 notice in a corner of the screen without taking the keyboard from the
 * window in use. The constructor creates the labels and the close button, then build_face loads
 * the picture once. face_ stays null when that fails, and paintEvent decides from it whether to
 * draw the picture or a plain window. A show_notice call replaces the text and shows the window,
 * and showEvent then works out its place. One label acts as a link: eventFilter turns its mouse
 * events into colours and the quick_update_requested signal.
 */
#include "shell/ui/tf_inform.h"

#include <QBitmap>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/pictures.h"
#include "data/ui/sound_player.h"

namespace luvaro {
namespace {

constexpr int client_width = 248;
constexpr int client_height = 84;

QString qs(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

tf_inform::tf_inform(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(client_width, client_height);

    Label1 = new QLabel(QStringLiteral("最新开奖信息："), this);
    Label1->move(16, 12);
    Label1->adjustSize();

    l_info = new QLabel(this);
    l_info->setGeometry(16, 30, 233, 16);

    l_status_info1 = new QLabel(QStringLiteral("快速更新"), this);
    l_status_info1->move(160, 46);
    QFont link_font = l_status_info1->font();
    link_font.setUnderline(true);
    l_status_info1->setFont(link_font);
    l_status_info1->adjustSize();
    // A QLabel with plain text has no click signal, so this window watches the label's events in
    // eventFilter.
    l_status_info1->installEventFilter(this);
    set_link_hot(false);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("×"));
    SpeedButton1->setGeometry(215, 10, 17, 17);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton1, &QToolButton::clicked, this, &QWidget::hide);

    build_face();
}

void tf_inform::build_face() {
    const std::string path = program_file("pic/inform_form.bmp");
    if (!file_exists(path)) return;
    QImage picture;
    try {
        // Our own decoder: it refuses a picture too large for any screen from its header.
        const rgb_image img = decode_bmp(read_picture_bytes(path));
        // Format_RGB32 holds one QRgb per pixel, which is what lets each row be filled through a
        // QRgb pointer below.
        picture = QImage(img.width, img.height, QImage::Format_RGB32);
        for (std::int32_t y = 0; y < img.height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (std::int32_t x = 0; x < img.width; ++x) line[x] = img.pixel(x, y);
        }
    } catch (const error& e) {
        notify(std::string("通知窗口图片 pic/inform_form.bmp 无法读取，将以普通窗口显示：") + e.what());
        return;  // a plain rectangle as when missing
    }
    // Stretched without smoothing, so blue stays pure blue and its holes keep their edges.
    face_ = picture.scaled(client_width, client_height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The mask is laid over the window pixel by pixel, so the window has to be exactly as large as
    // the picture.
    setFixedSize(face_.size());
    // Every pure blue pixel is a hole in the window's shape.
    setMask(QBitmap::fromImage(face_.createMaskFromColor(qRgb(0, 0, 255), Qt::MaskInColor)));
}

// show() does nothing on a window that is already visible, so a second notice then changes the
// text and plays the sound, but showEvent does not place the window again.
void tf_inform::show_notice(const draw_notice& notice) {
    l_info->setText(qs(draw_notice_line(notice)));
    play_sound_async("sound\\dingdong.wav");  // silent without the file or a sound device
    show();
}

void tf_inform::paintEvent(QPaintEvent* event) {
    if (face_.isNull()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, face_);
}

void tf_inform::showEvent(QShowEvent* event) {
    // Bottom right corner of the work area, one pixel in.
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // With a work area of 1920 by 1040 at 0,0 the window goes to x = 1920 - 248 - 1 = 1671 and
        // y = 1040 - 84 - 1 = 955.
        move(area.x() + area.width() - width() - 1, area.y() + area.height() - height() - 1);
    }
    QWidget::showEvent(event);
}

bool tf_inform::eventFilter(QObject* watched, QEvent* event) {
    if (watched == l_status_info1) {
        switch (event->type()) {
        case QEvent::Enter:
            set_link_hot(true);
            break;
        case QEvent::Leave:
            set_link_hot(false);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // Directly connected slots run before the window hides. Returning true ends the
                // release here, while other buttons go on to the base class.
                emit quick_update_requested();
                hide();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Needs l_status_info1 to exist, so the constructor calls it only after creating the label. Just
// the text colour changes in the copied palette.
void tf_inform::set_link_hot(bool hot) {
    QPalette p = l_status_info1->palette();
    p.setColor(QPalette::WindowText, hot ? QColor(192, 0, 0) : QColor(Qt::blue));
    l_status_info1->setPalette(p);
    if (hot)
        l_status_info1->setCursor(Qt::PointingHandCursor);
    else
        l_status_info1->unsetCursor();
}

}  // namespace luvaro
