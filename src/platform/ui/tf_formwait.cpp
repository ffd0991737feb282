#include "platform/ui/tf_formwait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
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
    if (stays_on_stop)
        show_stopping();
    else
        show_wait(QString());
    if (stop) stop();
}

void Tf_formwait::show_stopping() {
    if (stopping_) return;
    stopping_ = true;
    on_stop = {};
    b_stop->hide();
    set_text(QString::fromUtf8(stopping_text));
    start_animation();
    repaint();
}

namespace {

Tf_formwait* wait_window() {
    if (f_formwait == nullptr) new Tf_formwait(dialog_owner());
    return f_formwait;
}

// Puts text, and 取消 when stoppable, in the wait window, sized to hold them,
// without showing it. A window outside an open modal dialog takes no clicks:
// the stop button must live in the dialog's family.
void lay_out_wait_window(Tf_formwait* w, const QString& text, bool stoppable) {
    if (!text.isEmpty()) {
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* owner = modal != nullptr && modal != w ? modal : dialog_owner();
        if (w->parentWidget() != owner) {
            const bool was_visible = w->isVisible();
            w->setParent(owner, w->windowFlags());
            if (was_visible) w->show();
        }
    }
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
    if (!text.isEmpty()) w->Label1->setText(text);
}

// Shows the laid-out window, its bar busy, and lets it appear now.
void bring_up(Tf_formwait* w) {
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
}

void take_down(Tf_formwait* w) {
    w->stop_animation();
    w->Timer1->stop();
    w->hide();
}

}  // namespace

void show_wait(const QString& text, std::function<void()> on_stop) {
    Tf_formwait* w = wait_window();
    w->on_stop = std::move(on_stop);
    lay_out_wait_window(w, text, static_cast<bool>(w->on_stop) && !text.isEmpty());
    if (!text.isEmpty())
        bring_up(w);
    else
        take_down(w);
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

namespace {

// The jobs of run_in_wait_window running now (window thread only), and what
// waits for the last of them to end.
int jobs_running = 0;
std::vector<std::function<void()>>& waiting_for_jobs() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}

bool is_user_input(const QEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        // the window system's close (a close box, Alt+F4); the program's own
        // close() is not the player's
        case QEvent::Close:
            return e->spontaneous();
        default:
            return false;
    }
}

// The top-level window an event's receiver belongs to (a widget, its native
// window, an action or shortcut of a widget).
QWidget* top_level_of(QObject* o) {
    for (; o != nullptr; o = o->parent()) {
        if (o->isWidgetType()) return static_cast<QWidget*>(o)->window();
        if (o->isWindowType()) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (static_cast<QObject*>(top->windowHandle()) == o) return top;
            return nullptr;
        }
    }
    return nullptr;
}

// While a job runs, no input reaches a window: a command would change what
// the job works on, or read it half changed. What passes: the wait window's
// 取消 until it was pressed, and a modal window opened since the job began
// (a message the work shows, which it waits on).
class input_held final : public QObject {
public:
    input_held() : modal_before_(QApplication::activeModalWidget()) { qApp->installEventFilter(this); }
    ~input_held() override { qApp->removeEventFilter(this); }
    input_held(const input_held&) = delete;
    input_held& operator=(const input_held&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!is_user_input(e)) return false;
        QWidget* top = top_level_of(watched);
        if (top == nullptr) return true;
        if (top == f_formwait) return f_formwait->stopping() || e->type() == QEvent::Close;
        QWidget* modal = QApplication::activeModalWidget();
        const bool opened_by_the_job = top == modal && modal != modal_before_;
        return !opened_by_the_job;
    }

private:
    QPointer<QWidget> modal_before_;
};

// Counts a job as running while it lives; as the last job ends, what waited
// for it is queued, to run after the command that ran the job took its result.
class job_counted {
public:
    job_counted() { ++jobs_running; }
    ~job_counted() {
        if (--jobs_running > 0 || waiting_for_jobs().empty()) return;
        QMetaObject::invokeMethod(
            qApp,
            [waiting = std::exchange(waiting_for_jobs(), {})] {
                for (const std::function<void()>& then : waiting) after_long_jobs(then);
            },
            Qt::QueuedConnection);
    }
    job_counted(const job_counted&) = delete;
    job_counted& operator=(const job_counted&) = delete;
};

// A window that a step of this thread put up before the job began (a
// data change's 正在配置中) is left as it was found.
struct wait_window_look {
    bool visible = false;
    QString text;
    std::function<void()> on_stop;
};

}  // namespace

bool long_job_running() { return jobs_running > 0; }

void after_long_jobs(std::function<void()> then) {
    if (!then) return;
    if (jobs_running == 0) {
        then();
        return;
    }
    waiting_for_jobs().push_back(std::move(then));
}

bool wait_job_control::progress(std::uint64_t done_now, std::uint64_t total_now) {
    total = total_now;
    done = done_now;
    if (on_progress) on_progress(*this);
    return !stop.load();
}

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
    Tf_formwait* const w = wait_window();
    const QPointer<Tf_formwait> window(w);
    const wait_window_look before{w->isVisible(), w->Label1->text(), w->on_stop};
    const QPointer<QWidget> modal_before(QApplication::activeModalWidget());
    // From the start no window takes input, though the wait window shows only
    // for a job the player waits on.
    const input_held input;
    const window_timers_held timers(w);
    const job_counted counted;
    bool shown = false;
    QElapsedTimer running;
    running.start();
    // What the window says as it shows and as it follows the job.
    auto follow = [&] {
        if (control.stop) {
            w->show_stopping();
            return;
        }
        const std::uint64_t done = control.done, total = control.total;
        w->set_progress(done, total);
        if (label)
            w->set_text(label());
        else if (control.count_in_label && total > 0)
            w->set_text(text + QStringLiteral("  %1/%2").arg(std::min(done, total)).arg(total));
    };
    auto appear = [&] {
        // A message the work shows goes first: the window comes after it.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != w && modal != modal_before) return;
        shown = true;
        w->stays_on_stop = true;
        w->on_stop = [&control] { control.stop = true; };
        const bool stoppable = !control.stop;
        if (w->isVisible()) w->hide();  // modality changes only while hidden
        lay_out_wait_window(w, text, stoppable);
        w->setWindowModality(Qt::ApplicationModal);
        bring_up(w);
        follow();
    };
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
        if (finished) {
            loop.quit();
            return;
        }
        if (window == nullptr) return;
        if (!shown && running.elapsed() >= wait_window_delay_ms) appear();
        if (shown && w->isVisible()) follow();
    });
    QTimer::singleShot(wait_window_delay_ms, &loop, [&] {
        if (!finished && !shown && window != nullptr) appear();
    });
    poll.start();
    if (!finished) loop.exec();
    poll.stop();
    if (worker.joinable()) worker.join();
    if (window != nullptr) {
        w->stays_on_stop = false;
        if (shown) {
            take_down(w);
            w->setWindowModality(Qt::NonModal);
            w->reset_stopping();
            if (before.visible) show_wait(before.text, before.on_stop);
        }
        w->on_stop = before.on_stop;
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace luvaro
