#include "platform/ui/tf_formwait.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include "data/data_globals.h"
#include "platform/ui/dialog_owner.h"

namespace luvaro {

namespace {

constexpr int client_height = 27;
constexpr int animation_width = 60;

void centre_on_owner(QWidget* w) {
    const QWidget* owner = w->parentWidget();
    QRect area;
    if (owner != nullptr && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* s = QApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isValid()) w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

}  // namespace

Tf_formwait::Tf_formwait(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("f_formwait");
    setWindowTitle("正在配置中");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 220, 192));  // money green
    setPalette(pal);
    Animate1 = new QProgressBar(this);
    Animate1->setObjectName("Animate1");
    Animate1->setTextVisible(false);
    Animate1->setRange(0, 1);
    Animate1->setGeometry(6, 6, animation_width, client_height - 12);
    Label1 = new QLabel("正在配置中", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(animation_width + 14, 0, 300, client_height);
    Label1->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    resize(390, client_height);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (isVisible()) repaint();
    });
    Timer1->start();
    f_formwait = this;
}

Tf_formwait::~Tf_formwait() {
    if (f_formwait == this) f_formwait = nullptr;
}

void Tf_formwait::start_animation() {
    Animate1->setRange(0, 0);  // an endless busy bar
    animating_ = true;
}

void Tf_formwait::stop_animation() {
    Animate1->setRange(0, 1);
    Animate1->setValue(0);
    animating_ = false;
}

void show_wait(const QString& text) {
    if (f_formwait == nullptr) new Tf_formwait(dialog_owner());
    Tf_formwait* w = f_formwait;
    const int label_width = QFontMetrics(w->Label1->font()).horizontalAdvance(text) + 30;
    w->Label1->resize(label_width, client_height);
    w->resize(w->Label1->x() + label_width + 10, client_height);
    if (!text.isEmpty()) {
        w->Label1->setText(text);
        if (!w->isVisible()) {
            centre_on_owner(w);
            w->show();
        }
        if (!w->animating()) w->start_animation();
        w->repaint();
        // The job that asked for the window runs on this thread and lets
        // events through only now and then: let the window appear now.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        w->stop_animation();
        w->Timer1->stop();
        w->hide();
    }
}

void show_wait(const std::string& text) { show_wait(QString::fromStdString(text)); }

}  // namespace luvaro
