#include "platform/ui/tf_formwait.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/background_job.h"
#include "platform/ui/dialog_owner.h"

namespace luvaro {

Tf_formwait* f_formwait = nullptr;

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
    b_stop = new QPushButton("取消", this);
    b_stop->setObjectName("b_stop");
    b_stop->setAutoDefault(false);
    b_stop->hide();
    connect(b_stop, &QPushButton::clicked, this, &Tf_formwait::b_stopClick);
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

void Tf_formwait::set_progress(std::uint64_t done, std::uint64_t total) {
    if (total == 0) {
        if (!animating_) start_animation();
        return;
    }
    animating_ = false;
    Animate1->setRange(0, 1000);
    Animate1->setValue(static_cast<int>(std::min<std::uint64_t>(done, total) * 1000 / total));
}

void Tf_formwait::set_text(const QString& text) {
    Label1->setText(text);
    const int needed = QFontMetrics(Label1->font()).horizontalAdvance(text) + 30;
    const int grow = needed - Label1->width();
    if (grow <= 0) return;
    Label1->resize(needed, client_height);
    if (b_stop->isVisible()) b_stop->move(b_stop->x() + grow, b_stop->y());
    resize(width() + grow, height());
}

void Tf_formwait::b_stopClick() {
    std::function<void()> stop = std::exchange(on_stop, {});
    show_wait(QString());
    if (stop) stop();
}

void show_wait(const QString& text, std::function<void()> on_stop) {
    if (f_formwait == nullptr) new Tf_formwait(dialog_owner());
    Tf_formwait* w = f_formwait;
    if (!text.isEmpty()) {
        // A window outside an open modal dialog takes no clicks: the stop
        // button must live in the dialog's family.
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* owner = modal != nullptr && modal != w ? modal : dialog_owner();
        if (w->parentWidget() != owner) {
            const bool was_visible = w->isVisible();
            w->setParent(owner, w->windowFlags());
            if (was_visible) w->show();
        }
    }
    w->on_stop = std::move(on_stop);
    const bool stoppable = static_cast<bool>(w->on_stop) && !text.isEmpty();
    const int label_width = QFontMetrics(w->Label1->font()).horizontalAdvance(text) + 30;
    w->Label1->resize(label_width, client_height);
    int width = w->Label1->x() + label_width + 10;
    if (stoppable) {
        const int button_width = std::max(56, w->b_stop->sizeHint().width());
        w->b_stop->setGeometry(width, 2, button_width, client_height - 4);
        width += button_width + 6;
    }
    w->b_stop->setVisible(stoppable);
    w->resize(width, client_height);
    if (!text.isEmpty()) {
        w->Label1->setText(text);
        if (!w->isVisible()) {
            centre_on_owner(w);
            w->show();
        }
        if (!w->animating()) w->start_animation();
        // Shown again after a hide: it repaints itself once a second again.
        if (!w->Timer1->isActive()) w->Timer1->start();
        w->repaint();
        // The job that asked for the window may run on this thread and let
        // events through only now and then: let the window appear now.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        w->stop_animation();
        w->Timer1->stop();
        w->hide();
    }
}

void show_wait(const std::string& text, std::function<void()> on_stop) {
    show_wait(QString::fromStdString(text), std::move(on_stop));
}

namespace {

// The windows' own timers (an alarm's delay, a page's auto-scroll, the
// status line's ticker) read and move the working history, which the job's
// worker may be changing: they wait until the job has ended, then go on.
// The wait window's and the runner's own timers are not the windows'.
class window_timers_held {
public:
    explicit window_timers_held(const QWidget* wait) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top == wait) continue;
            for (QTimer* t : top->findChildren<QTimer*>())
                if (t->isActive()) {
                    t->stop();
                    held_.emplace_back(t);
                }
        }
    }
    ~window_timers_held() {
        for (const QPointer<QTimer>& t : held_)
            if (t != nullptr) t->start();
    }
    window_timers_held(const window_timers_held&) = delete;
    window_timers_held& operator=(const window_timers_held&) = delete;

private:
    std::vector<QPointer<QTimer>> held_;
};

}  // namespace

void run_in_wait_window(const QString& text, const std::function<void(wait_job_control&)>& work,
                        const std::function<QString()>& label) {
    wait_job_control control;
    std::atomic<bool> finished{false};
    std::exception_ptr failure;
    QEventLoop loop;
    auto run = [&] {
        try {
            work(control);
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
        // The window thread goes on at once, not at its next look at the progress.
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    };
    show_wait(text, [&control] { control.stop = true; });
    Tf_formwait* w = f_formwait;
    // The rest of the program takes no input while the job runs: a command
    // must not change what the job is working on.
    w->hide();
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    const window_timers_held timers(w);
    std::thread worker;
    try {
        worker = std::thread([&run] {
            const runner_worker_scope worker_scope;
            run();
        });
    } catch (const std::system_error&) {
        run();  // no thread to be had: the job runs here
    }
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (f_formwait != nullptr && f_formwait->isVisible()) {
            const std::uint64_t done = control.done, total = control.total;
            f_formwait->set_progress(done, total);
            if (label)
                f_formwait->set_text(label());
            else if (control.count_in_label && total > 0)
                f_formwait->set_text(text + QStringLiteral("  %1/%2").arg(std::min(done, total)).arg(total));
        }
        if (finished) loop.quit();
    });
    poll.start();
    if (!finished) loop.exec();
    poll.stop();
    if (worker.joinable()) worker.join();
    if (f_formwait != nullptr) {
        f_formwait->hide();
        f_formwait->setWindowModality(Qt::NonModal);
    }
    show_wait(QString());
    if (failure) std::rethrow_exception(failure);
}

}  // namespace luvaro
