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
#include "support/ui/freeze_judge.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;
using test::measured_window;
using test::player_sees;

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
    // the window thread's own time, the longest it worked with nothing painted
    std::printf("dark   %-40s %8.1f ms\n", what.c_str(), last_dark_cpu);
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
        open_shipped_in_game(game, install_all);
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
