// Draws the program's own artwork into a program-folder tree: the splash
// picture (pic/runpic.jpg), the five ball-sprite strips pic/pic1.bmp ..
// pic/pic5.bmp, the chart background tile pic/zbzs_bg.bmp, the face of the
// draw notice (pic/inform_form.bmp) and three short sounds (sound/mousedown.wav,
// sound/dingdong.wav, the alarm reminder sound/reminder.wav).
//
// The notice face is drawn at the notice window's own size, 248 x 84; its pure
// blue, RGB(0, 0, 255), is cut out of the window's shape, so only the corners
// outside the rounded card are that blue and nothing inside comes near it.
//
// Strip k holds ten square cells side by side (cell n at x = n * size). Strips
// 2 and 4 are drawn with a mask: cell 9 is a white disc on black that is ORed
// onto the background, then a ball cell (a ball on white) is ANDed over it.
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

#include "platform/file_io.h"
#include "platform/pictures.h"

using namespace luvaro;

namespace {

const QColor ball_colours[10] = {QColor(220, 30, 40),  QColor(30, 90, 220),  QColor(20, 150, 60), QColor(240, 130, 20),
                                 QColor(140, 50, 190), QColor(0, 150, 160),  QColor(230, 70, 150), QColor(150, 90, 40),
                                 QColor(110, 110, 120), QColor(200, 170, 0)};

rgb_image to_rgb(const QImage& src) {
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    rgb_image out(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) out.set_pixel(x, y, 0xFF000000u | (line[x] & 0x00FFFFFFu));
    }
    return out;
}

void paint_ball(QPainter& p, QRectF r, const QColor& c) {
    QRadialGradient g(r.left() + r.width() * 0.35, r.top() + r.height() * 0.32, r.width() * 0.65);
    g.setColorAt(0.0, c.lighter(175));
    g.setColorAt(0.45, c);
    g.setColorAt(1.0, c.darker(160));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(r);
}

// A strip of balls on white: plain-copy strips (kinds 1, 3 and 5) and the
// ball cells of the masked strips.
QImage ball_strip(int size, bool masked, bool square, bool pale) {
    QImage img(size * 10, size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int n = 0; n < 10; ++n) {
        const QRectF cell(n * size, 0, size, size);
        if (masked && n == 9) {
            // the mask: white where the ball goes, black around it
            p.fillRect(cell, Qt::black);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(cell.adjusted(1, 1, -1, -1));
            continue;
        }
        QColor c = ball_colours[n];
        if (pale) c = QColor::fromHsv(c.hsvHue() < 0 ? 0 : c.hsvHue(), 70, 250);
        if (square) {
            QLinearGradient g(cell.topLeft(), cell.bottomLeft());
            g.setColorAt(0.0, c.lighter(150));
            g.setColorAt(1.0, c.darker(120));
            p.setPen(QPen(c.darker(170), 1));
            p.setBrush(g);
            p.drawRoundedRect(cell.adjusted(1.5, 1.5, -1.5, -1.5), size / 6.0, size / 6.0);
        } else {
            paint_ball(p, cell.adjusted(1, 1, -1, -1), c);
        }
    }
    return img;
}

QImage chart_background() {
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(QColor(250, 252, 255));
    QPainter p(&img);
    p.setPen(QColor(226, 234, 246));
    p.drawLine(0, 39, 39, 39);
    p.drawLine(39, 0, 39, 39);
    p.setPen(QColor(238, 243, 250));
    p.drawLine(0, 19, 39, 19);
    p.drawLine(19, 0, 19, 39);
    return img;
}

QImage splash() {
    QImage img(400, 295, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient bg(0, 0, 0, 295);
    bg.setColorAt(0.0, QColor(150, 20, 30));
    bg.setColorAt(1.0, QColor(60, 5, 20));
    p.fillRect(img.rect(), bg);
    // a fan of balls along the top
    const int digits[7] = {3, 8, 1, 6, 0, 9, 5};
    for (int i = 0; i < 7; ++i) {
        const double x = 32 + i * 50;
        const double y = 40 + 14 * std::sin(i * std::numbers::pi / 3.0);
        const QRectF r(x, y, 42, 42);
        paint_ball(p, r, ball_colours[i % 10]);
        QFont f("WenQuanYi Micro Hei");
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QString::number(digits[i]));
    }
    QFont title("WenQuanYi Micro Hei");
    title.setPixelSize(58);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 214, 90));
    p.drawText(QRectF(0, 110, 400, 80), Qt::AlignCenter, "Luvaro");
    QFont sub("WenQuanYi Micro Hei");
    sub.setPixelSize(20);
    p.setFont(sub);
    p.setPen(QColor(255, 240, 230));
    p.drawText(QRectF(0, 190, 400, 30), Qt::AlignCenter, QString::fromUtf8("三位数彩票分析"));
    sub.setPixelSize(14);
    p.setFont(sub);
    p.setPen(QColor(230, 190, 190));
    p.drawText(QRectF(0, 250, 400, 24), Qt::AlignCenter, QString::fromUtf8("正在启动，请稍候..."));
    p.setPen(QPen(QColor(255, 214, 90), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 398, 293));
    return img;
}

QImage notice_face() {
    const int w = 248;
    const int h = 84;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));  // the holes
    QPainter p(&img);
    // The card's outline is drawn without smoothing: a blended edge pixel
    // would be almost blue and stay as a fringe around the holes.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, w - 1, h - 1), 9, 9);
    QLinearGradient body(0, 0, 0, h);
    body.setColorAt(0.0, QColor(255, 252, 242));
    body.setColorAt(1.0, QColor(250, 234, 214));
    p.setPen(QPen(QColor(176, 52, 44), 1));
    p.setBrush(body);
    p.drawPath(card);
    // a red band along the top edge and a thin rule above the link row
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 45));
    p.drawRect(QRect(9, 2, w - 19, 4));
    p.setPen(QPen(QColor(226, 196, 170), 1));
    p.drawLine(16, 65, w - 17, 65);
    // three small balls at the bottom left, smoothed: they lie well inside the card
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 3; ++i) paint_ball(p, QRectF(16 + i * 15, 68, 12, 12), ball_colours[i == 1 ? 2 : i * 3]);
    return img;
}

// 16-bit mono PCM at 22050 Hz.
std::string wav(const std::vector<double>& samples) {
    const std::uint32_t rate = 22050;
    const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    u32(36 + data_size);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(data_size);
    for (double s : samples) {
        const double c = std::fmax(-1.0, std::fmin(1.0, s));
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32000.0))));
    }
    return out;
}

std::vector<double> click_sound() {
    std::vector<double> s;
    const int n = 22050 * 30 / 1000;
    for (int i = 0; i < n; ++i) {
        const double t = i / 22050.0;
        s.push_back(0.5 * std::exp(-t * 180.0) * std::sin(2 * std::numbers::pi * 1800.0 * t));
    }
    return s;
}

std::vector<double> dingdong_sound() {
    std::vector<double> s;
    const double tones[2] = {659.25, 523.25};
    for (double f : tones) {
        const int n = 22050 * 45 / 100;
        for (int i = 0; i < n; ++i) {
            const double t = i / 22050.0;
            const double env = std::exp(-t * 5.0) * std::fmin(1.0, t * 400.0);
            s.push_back(0.45 * env * (std::sin(2 * std::numbers::pi * f * t) + 0.3 * std::sin(4 * std::numbers::pi * f * t)));
        }
    }
    return s;
}

// The alarm window's reminder: three short rising beeps, clearly unlike the
// draw notice's two falling tones.
std::vector<double> reminder_sound() {
    std::vector<double> s;
    const double tones[3] = {784.0, 988.0, 1175.0};
    for (double f : tones) {
        const int n = 22050 * 12 / 100;
        for (int i = 0; i < n; ++i) {
            const double t = i / 22050.0;
            const double env = std::fmin(1.0, t * 300.0) * std::fmin(1.0, (0.12 - t) * 300.0);
            s.push_back(0.4 * env * std::sin(2 * std::numbers::pi * f * t));
        }
        s.insert(s.end(), 22050 * 4 / 100, 0.0);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const std::string out = std::string(argv[1]) + "/";
    try {
        make_folders(out + "pic");
        make_folders(out + "sound");
        write_file_atomic(out + "pic/pic1.bmp", encode_bmp(to_rgb(ball_strip(18, false, true, false))));
        write_file_atomic(out + "pic/pic2.bmp", encode_bmp(to_rgb(ball_strip(46, true, false, false))));
        write_file_atomic(out + "pic/pic3.bmp", encode_bmp(to_rgb(ball_strip(25, false, false, true))));
        write_file_atomic(out + "pic/pic4.bmp", encode_bmp(to_rgb(ball_strip(18, true, false, false))));
        write_file_atomic(out + "pic/pic5.bmp", encode_bmp(to_rgb(ball_strip(18, false, true, true))));
        write_file_atomic(out + "pic/zbzs_bg.bmp", encode_bmp(to_rgb(chart_background())));
        write_file_atomic(out + "pic/runpic.jpg", encode_jpeg(to_rgb(splash()), 90));
        write_file_atomic(out + "pic/inform_form.bmp", encode_bmp(to_rgb(notice_face())));
        write_file_atomic(out + "sound/mousedown.wav", wav(click_sound()));
        write_file_atomic(out + "sound/dingdong.wav", wav(dingdong_sound()));
        write_file_atomic(out + "sound/reminder.wav", wav(reminder_sound()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_artwork: %s\n", e.what());
        return 1;
    }
    return 0;
}
