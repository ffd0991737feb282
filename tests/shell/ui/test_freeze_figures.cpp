// The freezes a player meets, measured on the shipped histories: how long the
// event loop goes without turning while a command runs, by a heartbeat timer
// (a 2 ms timer; the longest gap between two of its beats from the command's
// start until the loop has been idle 300 ms after it). A command on the job
// runner keeps the loop turning in its wait window, so only work done on the
// window thread counts.
//
// It asserts nothing about time: how long a stretch takes is the machine's.
// What it asserts is what the player sees at each step's own points and
// after each step and job, on every command it runs: once a step has run the
// wait window's delay, its point leaves the window on the screen painted; the
// main window never shows all black; input made during a step or job (a key
// queued at its points, its widget events and as a job starts) is never
// delivered after it. With LUVARO_FREEZE_FIGURES set it prints one line
// "freeze <what> <ms>" per figure (scripts/freeze-figures runs each case in a
// process of its own, so that "first opening" is the first of the process).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/ui/skin_commands.h"
#include "app/ui/ticket_values_walk.h"
#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "combination/ui/tf_zh.h"
#include "forecast/ui/tf_bh.h"
#include "forecast/ui/tf_bh_search_set.h"
#include "indicators/candidate_values.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/module_window.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/ui_job.h"
#include "shell/page_road.h"
#include "shipped_main_window.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

// The longest the event loop went without a beat while it was watched.
class heartbeat {
public:
    heartbeat() {
        clock_.start();
        last_ = clock_.nsecsElapsed();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { beat(); });
        timer_.start();
    }
    void beat() {
        const qint64 now = clock_.nsecsElapsed();
        if (now - last_ > longest_) longest_ = now - last_;
        last_ = now;
    }
    // forgets what was measured so far
    void restart() {
        beat();
        longest_ = 0;
    }
    double longest_ms() const { return static_cast<double>(longest_) / 1e6; }

private:
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// When the wait window came and went while a figure was measured, in ms from
// the command's start: what the player saw of it.
class wait_showings final : public QObject {
public:
    wait_showings() {
        clock_.start();
        qApp->installEventFilter(this);
    }
    ~wait_showings() override { qApp->removeEventFilter(this); }
    std::vector<std::pair<double, double>> shown;  // from, to (to < 0: still up)

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == f_formwait && e->type() == QEvent::Show) shown.emplace_back(ms(), -1.0);
        if (o == f_formwait && e->type() == QEvent::Hide && !shown.empty() && shown.back().second < 0)
            shown.back().second = ms();
        return false;
    }

private:
    double ms() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }
    QElapsedTimer clock_;
};
std::vector<std::pair<double, double>> last_showings;
std::int64_t last_stretch = -1;  // of a step the command ran, -1: none
double last_first_paint = -1;    // when its window was first painted, ms from the command's start
int last_points = 0;             // the steps' own points the command went through
double last_dark_cpu = 0;        // the longest the window thread worked with nothing painted to show for it

// Whether a picture of the window is all black (or none could be taken): a
// window made anew and not painted yet.
bool all_black(const QImage& picture) {
    if (picture.isNull()) return true;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            if ((picture.pixel(x, y) & 0xffffffu) != 0) return false;
    return true;
}

// The longest the window thread may work with no painted window up and no
// point where its step could bring one: on a machine that gives it a third of
// a core (scripts/test-busy's), that is the wait window's 0.3 s. Judged on the
// thread's own clock, so that the machine's load does not decide it.
constexpr int longest_dark_window_thread_ms = 100;

// The main window the figures are measured in.
QWidget* measured_window = nullptr;

// What the player sees while a command runs, judged at the points of its
// steps and after it: the rules of long work. Every broken rule is written
// down with the command's name.
class player_sees final : public QObject {
public:
    player_sees() {
        clock_.start();
        last_look_cpu_ = thread_cpu_ms();
        qApp->installEventFilter(this);
        // each turn of the loop is a moment the window thread looks in
        looks_.setTimerType(Qt::PreciseTimer);
        looks_.setInterval(2);
        QObject::connect(&looks_, &QTimer::timeout, [this] { look_in("a turn of the loop"); });
        looks_.start();
        step_bounds_watcher = [this](bool begun) { look_in(begun ? "a step's start" : "a step's end"); };
        step_point_watcher = [this](std::int64_t ms_running) { at_a_point(ms_running); };
        kept_started_ = long_job_watcher.started;
        long_job_watcher.started = [this](std::string_view command, wait_job_control& c) {
            queue_a_key();  // the worker's moment: posting is safe from any thread
            if (kept_started_) kept_started_(command, c);
        };
    }
    ~player_sees() override {
        long_job_watcher.started = kept_started_;
        step_point_watcher = {};
        step_bounds_watcher = {};
        qApp->removeEventFilter(this);
    }
    player_sees(const player_sees&) = delete;
    player_sees& operator=(const player_sees&) = delete;

    // The command has ended: its input is gone and the main window shows a picture.
    void after() {
        QApplication::processEvents();
        look_at_the_main_window("after the command");
    }
    std::vector<std::string> broken;
    double first_paint_ms = -1;
    int points = 0;
    // the longest the window thread worked, on its own clock, with no painted
    // window on the screen and no point where one could come up
    double longest_dark_cpu_ms = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        static const bool tracing = qEnvironmentVariableIsSet("LUVARO_FREEZE_TRACE");
        if (tracing && events_.size() < 100000)
            events_.push_back({thread_cpu_ms(), static_cast<int>(e->type()), o->metaObject()->className(),
                               o->objectName()});
        if (f_formwait != nullptr && o == f_formwait && e->type() == QEvent::Show) painted_ = false;
        if (e->type() == QEvent::Paint && f_formwait != nullptr && o == f_formwait->Label1 &&
            f_formwait->windowHandle() != nullptr && f_formwait->windowHandle()->isExposed()) {
            painted_ = true;
            if (first_paint_ms < 0) first_paint_ms = ms();
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == marked_key) {
            // a hold would have dropped it before this filter saw it
            broken.push_back("a key made during a step or job was delivered after it, at " + std::to_string(ms()) +
                             " ms");
            return true;
        }
        // the step's widget events are input moments too: one key each step
        if (!wait_window_owned()) {
            queued_in_this_hold_ = false;
        } else if (!queued_in_this_hold_ && (e->type() == QEvent::ChildAdded || e->type() == QEvent::Polish)) {
            queued_in_this_hold_ = true;
            queue_a_key();
        }
        return false;
    }

private:
    static constexpr int marked_key = Qt::Key_F35;
    void queue_a_key() {
        if (measured_window != nullptr)
            QCoreApplication::postEvent(measured_window, new QKeyEvent(QEvent::KeyPress, marked_key, Qt::NoModifier));
    }
    // The window thread's own time, in ms: what it worked, whatever share of
    // a core the machine gave it.
    static double thread_cpu_ms() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
    bool window_lit() const {
        return f_formwait != nullptr && f_formwait->isVisible() && painted_ && f_formwait->windowHandle() != nullptr &&
               f_formwait->windowHandle()->isExposed();
    }
    // The window thread looks in: a turn of the loop, a step's own point, its
    // start or end. What it worked since the last look with no painted window
    // up is a stretch the player saw nothing move in.
    void look_in(const char* where) {
        const double now = thread_cpu_ms();
        const double worked = now - last_look_cpu_;
        if (!lit_at_last_look_) {
            longest_dark_cpu_ms = std::max(longest_dark_cpu_ms, worked);
            if (worked > longest_dark_window_thread_ms)
                broken.push_back("the window thread worked " + std::to_string(std::lround(worked)) +
                                 " ms of its own time up to " + where +
                                 " with no painted window and no point where one could show (at most " +
                                 std::to_string(longest_dark_window_thread_ms) + "); " + heaviest_event(now));
        }
        events_.clear();
        lit_at_last_look_ = window_lit();
        last_look_cpu_ = thread_cpu_ms();
    }
    // What the thread did the longest stretch of a dark time in, without
    // another event starting: the event it was delivering then.
    std::string heaviest_event(double now) const {
        double longest = -1;
        std::string what = "no event seen";
        for (std::size_t i = 0; i < events_.size(); ++i) {
            const double until = i + 1 < events_.size() ? events_[i + 1].cpu : now;
            if (until - events_[i].cpu > longest) {
                longest = until - events_[i].cpu;
                what = "event " + std::to_string(events_[i].type) + " to " + events_[i].class_name + " " +
                       events_[i].name.toStdString();
            }
        }
        if (events_.empty()) return "LUVARO_FREEZE_TRACE=1 names the event it worked longest in";
        return "its longest piece, " + std::to_string(std::lround(std::max(longest, 0.0))) + " ms, from " + what;
    }
    void at_a_point(std::int64_t ms_running) {
        look_in("a step's point");
        ++points;
        queue_a_key();
        QWidget* modal = QApplication::activeModalWidget();
        const bool message_up = modal != nullptr && modal != f_formwait;
        if (ms_running >= wait_window_delay_ms && !message_up && !long_job_running()) {
            const bool up = f_formwait != nullptr && f_formwait->isVisible();
            if (!up || !painted_)
                broken.push_back("a point " + std::to_string(ms_running) + " ms into a step left its window " +
                                 (up ? "unpainted" : "not shown"));
        }
        if (!last_look_.isValid() || last_look_.elapsed() >= 100) {
            last_look_.start();
            look_at_the_main_window("at a point " + std::to_string(ms_running) + " ms into a step");
        }
        last_look_cpu_ = thread_cpu_ms();  // the looking is the test's, not the program's
    }
    void look_at_the_main_window(const std::string& when) {
        if (measured_window == nullptr || !measured_window->isVisible()) return;
        QScreen* screen = measured_window->screen();
        if (screen == nullptr) return;
        if (all_black(screen->grabWindow(measured_window->winId()).toImage()))
            broken.push_back("the main window showed all black " + when);
    }
    double ms() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }

    QElapsedTimer clock_, last_look_;
    QTimer looks_;
    struct seen_event {
        double cpu;
        int type;
        const char* class_name;
        QString name;
    };
    std::vector<seen_event> events_;  // since the last look
    double last_look_cpu_ = 0;
    bool lit_at_last_look_ = false;
    bool painted_ = false;
    bool queued_in_this_hold_ = false;
    std::function<void(std::string_view, wait_job_control&)> kept_started_;
};
std::vector<std::string> rules_broken;  // over a test case

// Runs action from the event loop, as a menu command runs, and lets the loop
// turn until it has returned and 300 ms more have passed; the longest freeze.
double freeze_ms(const std::function<void()>& action) {
    const wait_showings showings;
    player_sees sees;
    struct keep {
        const wait_showings& from;
        player_sees& sees;
        ~keep() {
            sees.after();
            last_showings = from.shown;
            last_stretch = last_step_longest_stretch_ms();
            last_first_paint = sees.first_paint_ms;
            last_points = sees.points;
            last_dark_cpu = sees.longest_dark_cpu_ms;
            rules_broken.insert(rules_broken.end(), sees.broken.begin(), sees.broken.end());
        }
    } const at_end{showings, sees};
    heartbeat beats;
    bool done = false;
    QElapsedTimer since;
    QTimer::singleShot(0, [&] {
        action();
        done = true;
        since.start();
    });
    while (!done || since.elapsed() < 300) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    beats.beat();
    return beats.longest_ms();
}

void report(const std::string& what, double ms) {
    for (std::string& broken : rules_broken) ADD_FAILURE() << what << ": " << broken;
    rules_broken.clear();
    std::printf("freeze %-40s %8.1f ms\n", what.c_str(), ms);
    std::printf("dark   %-40s %8.1f ms of the window thread's own time with nothing painted\n", what.c_str(),
                last_dark_cpu);
    last_dark_cpu = 0;
    for (const auto& [from, to] : last_showings)
        std::printf("wait   %-40s shown at %6.1f ms for %6.1f ms\n", what.c_str(), from, to - from);
    last_showings.clear();
    if (last_stretch >= 0)
        std::printf("step   %-40s longest stretch without a point %6lld ms, %d own points, window first painted %s\n",
                    what.c_str(), static_cast<long long>(last_stretch), last_points,
                    last_first_paint < 0 ? "never" : (std::to_string(std::lround(last_first_paint)) + " ms").c_str());
    last_stretch = -1;
    last_first_paint = -1;
    std::fflush(stdout);
}

class FreezeFigures : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        kept_opener_ = desktop_url_opener;
        desktop_url_opener = [](const QUrl&) { return true; };  // the searches' reports open nowhere
    }
    void TearDown() override {
        set_candidate_values_walker({});
        measured_window = nullptr;
        desktop_url_opener = kept_opener_;
        shipped_main_window_test::TearDown();
    }
    // The commands and the ticket walk the program's start puts in: a walk
    // of the tickets asked on the window thread runs on the job runner.
    static void install_all(Tf_main& m) {
        test::install_program_commands(m);
        install_skin_commands(m);
        install_ticket_values_walk();
    }
    // The shipped folder, the game of that index in force when the window
    // opens (0 福彩3D, 2 双色球).
    void open_in_game(int game) {
        std::filesystem::copy(test::shipped_file(""), home_, std::filesystem::copy_options::recursive);
        write_bytes("save/datainfo.ini", std::regex_replace(read_bytes("save/datainfo.ini"),
                                                             std::regex("b_cur_cpindex=[0-9]+"),
                                                             "b_cur_cpindex=" + std::to_string(game)));
        notice_address.clear();
        window_ = std::make_unique<Tf_main>();
        install_all(*window_);
        window_->show();
        QApplication::processEvents();
        measured_window = window_.get();
    }
    static const char* game_name(int game) { return game == 0 ? "福彩3D" : "双色球"; }
    // Every module page with a command, opened in turn: each figure the
    // first opening of that window.
    void open_every_module(int game) {
        for (const tab_sheet_info& t : tab_sheets()) {
            if (t.menu_item.empty()) continue;
            const std::string command(t.menu_item);
            report(std::string(game_name(game)) + " open " + command + " " + std::string(t.caption),
                   freeze_ms([&] { window_->run_command(command); }));
        }
    }
    void switch_game(int from, int to) {
        report(std::string("switch ") + game_name(from) + "->" + game_name(to) + " every window open",
               freeze_ms([&] { choose_game(to); }));
    }
    std::function<bool(const QUrl&)> kept_opener_;
};

TEST_F(FreezeFigures, ModulesAndGameSwitchFromSsq) {
    open_in_game(2);
    open_every_module(2);
    switch_game(2, 0);
    switch_game(0, 2);
}

TEST_F(FreezeFigures, ModulesAndGameSwitchFromFc3d) {
    open_in_game(0);
    open_every_module(0);
    switch_game(0, 2);
    switch_game(2, 0);
}

// 载入条件 of a set of the 20 ranges a player takes from the common table
// (红号一..六, 和值, 跨度, 奇数个数, 最大/最小号码, 和尾, 奇数和, 偶数和,
// 最大/最小邻位间距, 除3余0/1/2个数, 除4余0个数) on 双色球, saved by rizu itself.
TEST_F(FreezeFigures, LoadTwentyConditionsSsq) {
    open_in_game(2);
    window_->run_command("n_zh");
    QApplication::processEvents();
    auto* zh = dynamic_cast<Tf_zh*>(window_->module(module_page::zh));
    ASSERT_NE(zh, nullptr);
    struct row {
        const char* code;
        int lo, hi;
    };
    const row rows[] = {{"z_num1", 1, 10},  {"z_num2", 3, 18},   {"z_num3", 6, 24},   {"z_num4", 10, 28},
                        {"z_num5", 14, 31}, {"z_num6", 20, 33},  {"z_hz", 70, 140},   {"z_kd", 18, 32},
                        {"z_jsgs", 1, 5},   {"z_zds", 24, 33},   {"z_zxs", 1, 10},    {"z_hw", 0, 8},
                        {"z_jshe", 20, 100}, {"z_oshe", 20, 100}, {"z_zdjj", 5, 20},  {"z_zxjj", 1, 4},
                        {"z_c3y0", 0, 3},   {"z_c3y1", 0, 4},    {"z_c3y2", 0, 4},    {"z_c4y0", 0, 3}};
    for (const row& r : rows) {
        std::vector<std::int32_t> values;
        for (int v = r.lo; v <= r.hi; ++v) values.push_back(v);
        ASSERT_TRUE(append_formula_condition(editable_main_conditions(), {r.code, r.code, false, values}));
    }
    const std::string set = path("save/twenty.zh");
    ASSERT_TRUE(zh->SaveConditionSet(set));
    editable_main_conditions().count = 0;
    QAction* load = nullptr;
    for (QAction* a : zh->pm_gl->actions())
        if (a->objectName() == "N10") load = a;
    ASSERT_NE(load, nullptr);
    test::when_modal([set](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        fd->selectFile(QString::fromStdString(set));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    report("双色球 rizu 载入条件 20 ranges", freeze_ms([&] { load->trigger(); }));
    EXPECT_EQ(editable_main_conditions().count, 20);
}

// 数据变换及荐杀 opened, its two searches (变换荐杀, 胆变荐杀) run with the
// settings offered, then closed: the figure is the longest freeze from the
// close on.
void close_after_searches(FreezeFigures& t, Tf_main& window, const char* game) {
    double after_close = 0;
    heartbeat* beats = nullptr;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_bh*>(w);
        ASSERT_NE(d, nullptr);
        for (const bool dan : {false, true}) {
            test::when_modal([](QWidget* s) {
                auto* set = qobject_cast<Tf_bh_search_set*>(s);
                ASSERT_NE(set, nullptr);
                set->Button1->click();
            });
            if (dan)
                d->b_wjjsClick();
            else
                d->b_zntjClick();
            test::settle_modal_waiters();
        }
        beats->restart();
        d->close();
    });
    (void)t;
    player_sees sees;
    heartbeat whole;
    beats = &whole;
    bool done = false;
    QElapsedTimer since;
    QTimer::singleShot(0, [&] {
        window.run_command("n_sjbh");
        done = true;
        since.start();
    });
    while (!done || since.elapsed() < 300) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    whole.beat();
    after_close = whole.longest_ms();
    sees.after();
    rules_broken.insert(rules_broken.end(), sees.broken.begin(), sees.broken.end());
    report(std::string(game) + " close 数据变换及荐杀 after its searches", after_close);
}

TEST_F(FreezeFigures, CloseTransformAfterSearchesSsq) {
    open_in_game(2);
    close_after_searches(*this, *window_, "双色球");
}

TEST_F(FreezeFigures, CloseTransformAfterSearchesFc3d) {
    open_in_game(0);
    close_after_searches(*this, *window_, "福彩3D");
}

// 精简版皮肤 from the skin the shipped settings start in, and 改变皮肤 back,
// with the module windows open.
TEST_F(FreezeFigures, LightSkinAndBackSsq) {
    open_in_game(2);
    for (const char* c : {"n_zh", "n_fxd", "n_moredb"}) window_->run_command(c);
    QApplication::processEvents();
    report("双色球 精简版皮肤", freeze_ms([&] { window_->item("n_forbiddenskin")->trigger(); }));
    report("双色球 改变皮肤 (back to a skin)", freeze_ms([&] { window_->item("n_changeskin")->trigger(); }));
}

// Jobs of 0.3 to 0.6 s on the runner (a worker that sleeps that long): what
// the player sees of the wait window for each.
TEST_F(FreezeFigures, ShortJobs) {
    open_in_game(2);
    for (const int ms : {310, 350, 400, 450, 500, 550, 600}) {
        report("job of " + std::to_string(ms) + " ms", freeze_ms([ms] {
                   run_in_wait_window("正在计算中，请稍候...", [ms](wait_job_control&) {
                       std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                   });
               }));
    }
}

}  // namespace
