#include "shell/ui/tf_runpic.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/pictures.h"

namespace luvaro {

QImage load_splash_picture(const std::string& path, std::string* problem) {
    if (!file_exists(path)) return {};
    try {
        const rgb_image img = decode_jpeg(read_picture_bytes(path));
        QImage out(img.width, img.height, QImage::Format_RGB32);
        for (std::int32_t y = 0; y < img.height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (std::int32_t x = 0; x < img.width; ++x) line[x] = img.pixel(x, y);
        }
        return out;
    } catch (const error& e) {
        if (problem != nullptr) *problem = e.what();
        return {};  // the splash then shows the program's name on a plain face
    }
}

Tf_runpic::Tf_runpic(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("f_runpic");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(400, 295);
    std::string problem;
    picture_ = load_splash_picture(program_file(splash_picture_file), &problem);
    // Said before the splash shows, so that nothing covers the message.
    if (!problem.empty()) notify("启动图片 pic/runpic.jpg 无法读取，将以空白画面代替：" + problem);
    if (const QScreen* s = QApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void Tf_runpic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) {
        p.drawImage(rect(), picture_);
        return;
    }
    p.fillRect(rect(), QColor(120, 15, 25));
    QFont f = font();
    f.setPixelSize(48);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 214, 90));
    p.drawText(rect(), Qt::AlignCenter, "Luvaro");
}

void Tf_runpic::mousePressEvent(QMouseEvent*) { close(); }

// The start-up is one run with or without the splash: handing the messages
// over and back keeps what was told.
splash_guard::splash_guard(Tf_runpic* splash) : splash_(splash), next_(installed_notifier()) {
    replace_notifier(this);
}

splash_guard::~splash_guard() {
    if (installed_notifier() == this) replace_notifier(next_);
}

void splash_guard::show_message(const std::string& text, const std::string& caption) {
    if (splash_) splash_->close();  // hidden at once, deleted later
    next_->show_message(text, caption);
}

}  // namespace luvaro
