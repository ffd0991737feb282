#include "platform/ui/tf_formwait.h"

#include <QApplication>
#include <QBackingStore>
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
#include "platform/step_point.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/guarded_application.h"

namespace luvaro {

Tf_formwait* f_formwait = nullptr;
std::function<void(std::int64_t)> step_point_watcher;
std::function<void(bool)> step_bounds_watcher;

namespace {

wait_clock& clock_in_use() {
    static wait_clock clock;
    return clock;
}

}  // namespace

void set_wait_window_clock(wait_clock clock) { clock_in_use() = std::move(clock); }

std::chrono::steady_clock::time_point wait_window_now() {
    const wait_clock& clock = clock_in_use();
    return clock ? clock() : std::chrono::steady_clock::now();
}

namespace {

std::int64_t ms_between(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

std::int64_t ms_since(std::chrono::steady_clock::time_point t) { return ms_between(t, wait_window_now()); }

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
    // a job's own stop says whether it was taken, and shows it
    if (!stays_on_stop) show_wait(QString());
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

// The holds of input in force (a job's, a step's): while one is, the player's
// input is taken off the queue and dropped by its filter.
int input_holds = 0;

// Lets the window thread turn once. Under a hold of input the player's input
// is taken too, and dropped: left in the queue it would reach the windows
// after the step or job, where the step may have moved what was clicked.
void turn_the_loop() {
    QCoreApplication::processEvents(input_holds > 0 ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

bool exposed(const QWidget* w) {
    const QWindow* handle = w->windowHandle();
    return w->isVisible() && handle != nullptr && handle->isExposed();
}

// Paints w where it shows now, unless a paint is under way (one started
// there would nest in it). False when w is not on the screen yet.
bool paint_now(Tf_formwait* w) {
    if (!exposed(w) || paint_under_way()) return false;
    w->repaint();
    return true;
}

// Lets the window thread turn until the window system has put w on the
// screen, then paints it there: a window shown is not left blank. A window
// manager that never maps it costs a second at most.
bool paint_when_exposed(Tf_formwait* w) {
    if (!exposed(w) && w->isVisible()) {
        QEventLoop wait;
        QTimer tick;
        tick.setInterval(5);
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&tick, &QTimer::timeout, &wait, [&] {
            if (exposed(w) || !w->isVisible() || waited.elapsed() >= 1000) wait.quit();
        });
        tick.start();
        wait.exec(input_holds > 0 ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    return paint_now(w);
}

// Shows the laid-out window, its bar busy, and lets it appear now, painted.
// A caller inside other work's event (a widget half built, a paint) only
// shows it, painting it only where it is on the screen already and no paint
// is under way: turning the loop there would run posted work of half-built
// windows, and a repaint inside a paint would nest in it. True when the
// window was painted.
bool bring_up(Tf_formwait* w, bool let_events_through = true) {
    if (!w->isVisible()) {
        centre_on_owner(w);
        w->show();
    }
    if (!w->animating()) w->start_animation();
    // Shown again after a hide: it repaints itself once a second again.
    if (!w->Timer1->isActive()) w->Timer1->start();
    // (inside other work a paint may be under way: the window is painted
    // when the loop next turns, never by a nested repaint)
    if (!let_events_through) {
        if (paint_now(w)) return true;
        w->update();
        return false;
    }
    // The job that asked for the window may run on this thread and let
    // events through only now and then: let the window appear now.
    turn_the_loop();
    return paint_when_exposed(w);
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
        (void)bring_up(w);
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
// The pointer says so from the first moment, over every window.
class input_held final : public QObject {
public:
    input_held() : modal_before_(QApplication::activeModalWidget()) {
        ++input_holds;
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~input_held() override {
        if (answer_window_ != nullptr) QApplication::restoreOverrideCursor();
        QApplication::restoreOverrideCursor();
        qApp->removeEventFilter(this);
        --input_holds;
    }
    input_held(const input_held&) = delete;
    input_held& operator=(const input_held&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && watched->isWidgetType()) {
            follow_the_pointer(static_cast<QWidget*>(watched), e->type() == QEvent::Show);
            return false;
        }
        if (!is_user_input(e)) return false;
        QWidget* top = top_level_of(watched);
        if (top == nullptr) return true;
        if (top == f_formwait) return f_formwait->stopping() || e->type() == QEvent::Close;
        QWidget* modal = QApplication::activeModalWidget();
        const bool opened_by_the_job = top == modal && modal != modal_before_;
        return !opened_by_the_job;
    }

private:
    // A message the work opens takes the player's answer: over it the
    // pointer is the usual one.
    void follow_the_pointer(QWidget* w, bool shown) {
        if (!w->isWindow() || w == f_formwait || !w->isModal() || w == modal_before_) return;
        if (shown && answer_window_ == nullptr) {
            answer_window_ = w;
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        } else if (!shown && w == answer_window_) {
            answer_window_ = nullptr;
            QApplication::restoreOverrideCursor();
            answered_at_ = wait_window_now();
            ++answers_;
        }
    }

public:
    // How many messages of the work were answered, the last when.
    int answers() const { return answers_; }
    std::chrono::steady_clock::time_point answered_at() const { return answered_at_; }

private:
    QPointer<QWidget> modal_before_;
    QWidget* answer_window_ = nullptr;
    int answers_ = 0;
    std::chrono::steady_clock::time_point answered_at_;
};

// Takes the player's input still queued off the queue while a hold drops it:
// input made during a step or job is never delivered after it. (Not inside a
// paint, where the loop must not turn.)
void drop_queued_input() {
    if (input_holds == 0 || paint_under_way()) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // and what was posted as that turn ran
    QCoreApplication::sendPostedEvents();
}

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

// A window that a step of this thread put up before the job began is left as
// it was found.
struct wait_window_look {
    bool visible = false;
    QString text;
    std::function<void()> on_stop;
};

// The steps of wait_step running now (window thread only).
int steps_running = 0;

// While a step's wait window shows, the other windows wait to repaint until
// the step has ended: what the step is changing is not painted half done.
class repaints_held {
public:
    repaints_held() = default;
    ~repaints_held() {
        for (const QPointer<QWidget>& w : held_)
            if (w != nullptr) w->setUpdatesEnabled(true);
    }
    repaints_held(const repaints_held&) = delete;
    repaints_held& operator=(const repaints_held&) = delete;
    void hold(const QWidget* wait) {
        if (holding_) return;
        holding_ = true;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != wait && top->isVisible() && top->updatesEnabled()) {
                top->setUpdatesEnabled(false);
                held_.emplace_back(top);
            }
    }
    // The step's work is done and its window still up: the windows behind
    // take their new picture now, under it, rather than after it went and
    // with nothing on the screen to say the program is busy.
    void release_and_paint() {
        for (const QPointer<QWidget>& w : held_) {
            if (w == nullptr) continue;
            w->setUpdatesEnabled(true);
            const QWindow* handle = w->windowHandle();
            if (!paint_under_way() && w->isVisible() && handle != nullptr && handle->isExposed()) w->repaint();
        }
        held_.clear();
    }
    // A held window uncovered (a menu closed over it, a window moved off it)
    // shows its last picture there again: held, it would not repaint, and
    // the screen kept what had covered it.
    void exposed(QObject* o) const {
        for (const QPointer<QWidget>& w : held_)
            if (w != nullptr && static_cast<QObject*>(w->windowHandle()) == o && !w->updatesEnabled()) {
                QBackingStore* store = w->backingStore();
                if (store != nullptr && w->windowHandle()->isExposed())
                    store->flush(QRegion(QRect(QPoint(), w->size())), w->windowHandle());
                return;
            }
    }

private:
    bool holding_ = false;
    std::vector<QPointer<QWidget>> held_;
};

// Lets the window thread turn (input still held by the caller) until a
// window shown at shown_at has been up the least time.
void keep_until_read(std::chrono::steady_clock::time_point shown_at) {
    if (ms_since(shown_at) >= wait_window_least_shown_ms) return;
    QEventLoop wait;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, &wait, [&] {
        if (ms_since(shown_at) >= wait_window_least_shown_ms) wait.quit();
    });
    tick.start();
    wait.exec();
}

// Events a step's work sends as it goes (a page built, a skin laid on): each
// is a point at which the step may be looked in on. Painting and the window
// system's own events are not: a point must not turn the loop inside a paint.
bool is_work_event(const QEvent* e) {
    switch (e->type()) {
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
        case QEvent::Polish:
        case QEvent::PolishRequest:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::MetaCall:
            return true;
        default:
            return false;
    }
}

void step_point_here();

}  // namespace

struct wait_step::held final : QObject {
    QString text;
    input_held input;
    window_timers_held timers;
    job_counted counted;
    QPointer<Tf_formwait> window;
    wait_window_look before;
    QPointer<QWidget> modal_before;
    repaints_held repaints;
    int jobs_of_the_step = 0;
    int answers_seen = 0;
    // up: this step's window shows (its own, or a job's the step kept)
    bool shown = false;
    int own_points = 0;  // step_point() calls so far
    // painted: its window was painted on the screen since it showed
    bool painted = false;
    bool in_point = false;
    std::chrono::steady_clock::time_point started, shown_at, last_turn, last_point;
    // while the step lets events through (a message, a job's loop), looks in from here
    QTimer beat;

    held(Tf_formwait* w, QString t)
        : text(std::move(t)), timers(w), window(w), before{w->isVisible(), w->Label1->text(), w->on_stop},
          modal_before(QApplication::activeModalWidget()), jobs_of_the_step(jobs_running),
          started(wait_window_now()), last_point(started) {
        beat.setInterval(20);
        QObject::connect(&beat, &QTimer::timeout, this, [this] { point(); });
        beat.start();
        qApp->installEventFilter(this);
    }
    ~held() override { qApp->removeEventFilter(this); }

    // A work event comes from inside other work (a constructor adding a
    // child, a layout pass, a paint): the window is shown there and painted
    // when the loop turns, which it does only at the step's own points.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose) repaints.exposed(watched);
        if (!in_point && watched != window && is_work_event(e)) point(false);
        return false;
    }

    bool message_up() const {
        QWidget* modal = QApplication::activeModalWidget();
        return modal != nullptr && modal != window && modal != modal_before;
    }

    // A progress point: the window comes up once the step has run the delay;
    // shown, it repaints now and then.
    void point(bool let_events_through = true) {
        if (in_point || window == nullptr) return;
        note_stretch();
        // a job of the step shows its own window, and its loop turns
        if (jobs_running > jobs_of_the_step) return;
        in_point = true;
        struct leave {
            bool& flag;
            ~leave() { flag = false; }
        } const at_end{in_point};
        if (message_up()) return;
        if (input.answers() != answers_seen) {
            // a message of the step was answered: the window comes back only
            // if the step goes on a while after it
            answers_seen = input.answers();
            if (shown && !window->isVisible()) shown = false;
            started = input.answered_at();
        }
        if (shown && !window->isVisible()) return;
        if (!shown) {
            if (ms_since(started) < wait_window_delay_ms) return;
            // a step that has points of its own shows its window at one, where
            // it is put on the screen painted, never as a blank box meanwhile
            if (!let_events_through && own_points > 0) return;
            shown = true;
            painted = false;
            shown_at = last_turn = wait_window_now();
            repaints.hold(window);
            lay_out_wait_window(window, text, false);
            painted = bring_up(window, let_events_through);
            return;
        }
        // shown at a widget event, where it could not be put on the screen:
        // the step's first own point puts it there, painted
        if (!painted && let_events_through) {
            last_turn = wait_window_now();
            turn_the_loop();
            painted = paint_when_exposed(window);
            return;
        }
        if (ms_since(last_turn) < 50) return;
        last_turn = wait_window_now();
        if (!let_events_through) {
            if (paint_now(window))
                painted = true;
            else
                window->update();
            return;
        }
        turn_the_loop();
    }

    // how long the step has run since it began, or since the answer to its message
    std::int64_t ms_running() const { return ms_since(started); }

    // the longest the step went without a point so far
    void note_stretch() {
        const auto now = wait_window_now();
        longest_stretch_ms = std::max(longest_stretch_ms, ms_between(last_point, now));
        last_point = now;
    }
    std::int64_t longest_stretch_ms = 0;

    // A job of the step showed its window and has ended: the step keeps it up
    // with its own text, rather than let it go and come back.
    void take_over(std::chrono::steady_clock::time_point job_shown_at) {
        if (window == nullptr) return;
        if (!shown) {
            shown = true;
            shown_at = job_shown_at;
            repaints.hold(window);
        }
        painted = true;  // the job's window, put on the screen as the job ran
        last_turn = wait_window_now();
        lay_out_wait_window(window, text, false);
    }
};

namespace {

wait_step::held* current_step = nullptr;
std::int64_t last_step_stretch_ms = -1;

void step_point_here() {
    if (current_step == nullptr) return;
    wait_step::held* const step = current_step;
    ++step->own_points;
    step->point();
    if (step_point_watcher && current_step == step && !step->in_point) step_point_watcher(step->ms_running());
}

}  // namespace

wait_step::wait_step(const QString& text) {
    if (steps_running++ > 0) return;
    held_ = std::make_unique<held>(wait_window(), text);
    last_step_stretch_ms = -1;
    current_step = held_.get();
    set_step_point_hook(&step_point_here);
    if (step_bounds_watcher) step_bounds_watcher(true);
}

wait_step::~wait_step() {
    --steps_running;
    if (!held_) return;
    held* const h = held_.get();
    h->beat.stop();
    h->note_stretch();
    last_step_stretch_ms = h->longest_stretch_ms;
    if (step_bounds_watcher) step_bounds_watcher(false);
    if (h->shown && h->window != nullptr && h->window->isVisible()) {
        h->repaints.release_and_paint();
        keep_until_read(h->shown_at);
    }
    // no point from here on: the step has ended
    h->in_point = true;
    drop_queued_input();
    set_step_point_hook(nullptr);
    current_step = nullptr;
    if (h->shown && h->window != nullptr) {
        take_down(h->window);
        h->window->setWindowModality(Qt::NonModal);
        if (h->before.visible) show_wait(h->before.text, h->before.on_stop);
    }
    held_.reset();
}

std::int64_t last_step_longest_stretch_ms() { return last_step_stretch_ms; }

bool long_job_running() { return jobs_running > 0; }

bool wait_window_owned() { return jobs_running > 0 || steps_running > 0; }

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

bool wait_job_control::ask_stop() {
    const std::lock_guard lock(ending_);
    if (ended_) return false;
    stop = true;
    return true;
}

bool wait_job_control::end() {
    const std::lock_guard lock(ending_);
    ended_ = true;
    return stop.load();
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
        control.end();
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
    // up: the window shows for this job now; the delay runs from started
    bool up = false, ever_shown = false;
    int answers_seen = 0;
    std::chrono::steady_clock::time_point started = wait_window_now(), shown_at;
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
        up = ever_shown = true;
        shown_at = wait_window_now();
        w->stays_on_stop = true;
        // a stop that comes after the work has returned is no stop: the result stands
        w->on_stop = [&control, w] {
            if (control.ask_stop()) w->show_stopping();
        };
        const bool stoppable = !control.stop;
        if (w->isVisible()) w->hide();  // modality changes only while hidden
        lay_out_wait_window(w, text, stoppable);
        w->setWindowModality(Qt::ApplicationModal);
        bring_up(w);
        follow();
    };
    // Each turn of the window thread while the work runs.
    auto look = [&] {
        if (finished) {
            loop.quit();
            return;
        }
        if (window == nullptr) return;
        // A message the work shows goes first: the window comes after it.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != w && modal != modal_before) return;
        if (input.answers() != answers_seen) {
            // the answer ended a wait: the window comes back only for work
            // that goes on a while after it
            answers_seen = input.answers();
            if (!w->isVisible()) up = false;
            started = input.answered_at();
        }
        if (!up && ms_since(started) >= wait_window_delay_ms) appear();
        if (up && w->isVisible()) follow();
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
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, look);
    poll.start();
    if (!finished) loop.exec();
    poll.stop();
    if (worker.joinable()) worker.join();
    if (window != nullptr) {
        w->stays_on_stop = false;
        w->on_stop = {};
        if (ever_shown) {
            const bool kept = up && w->isVisible() && !w->stopping();
            if (kept) {
                // ended: nothing is left to stop
                w->b_stop->hide();
                if (control.total > 0) w->set_progress(control.total, control.total);
            }
            if (kept && current_step != nullptr) {
                current_step->take_over(shown_at);
                w->reset_stopping();
            } else {
                if (kept) keep_until_read(shown_at);
                take_down(w);
                w->setWindowModality(Qt::NonModal);
                w->reset_stopping();
                if (before.visible) show_wait(before.text, before.on_stop);
            }
        }
        w->on_stop = before.on_stop;
    }
    drop_queued_input();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace luvaro
