// Every step and job the program's commands run, found as the walk runs them:
// each menu command of the main window and, on each module page it shows,
// each button and menu action, with what they open, on 福彩3D and on 双色球,
// under the freeze judge (support/ui/freeze_judge.h). A stretch of the window
// thread's own work over the judge's limit with no painted window, a wait
// window that shows unpainted, a point after the delay that leaves its window
// unpainted, a frame of the main window all black, a key made during a step
// or job delivered after it: each fails naming the walk's path. A command,
// dialog or page added later is judged without a line here.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <cstdlib>
#include <chrono>
#include <ctime>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/ui/main_block.h"
#include "platform/step_point.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/ui_job.h"
#include "shipped_main_window.h"
#include "support/ui/freeze_judge.h"
#include "support/ui/window_walk.h"

using namespace luvaro;

namespace {

struct freeze_walk_result {
    std::vector<std::string> broken;
    test::walk_result walk;
    int steps = 0;
    int jobs = 0;
    int points = 0;
    double longest_dark_ms = 0;
    std::string longest_dark_where;
};

// The walk with the judge installed from its first command to its last.
freeze_walk_result walk_judged(Tf_main& window, test::walk_options options) {
    freeze_walk_result r;
    test::measured_window = &window;
    const std::shared_ptr<void> unmeasured(nullptr, [](void*) { test::measured_window = nullptr; });
    test::player_sees judge;
    std::vector<std::string> at;  // the walk's commands under way, innermost last
    judge.where = [&at] { return at.empty() ? std::string("between the walk's commands") : at.back(); };
    // the walk's own finding and visiting is not the program's time
    options.own_work = [&judge](bool begins) { judge.test_work(begins); };
    options.command = [&](const QString& path, bool begins) {
        if (begins) {
            // the walk starts a command from a turn of the loop: what the program
            // worked up to here is the place's before it, not this command's
            judge.at_a_turn("the walk's next command");
            at.push_back(path.toStdString());
            return;
        }
        // a menu command has ended: the main window shows a picture
        if (at.size() == 1) judge.look("after " + at.back());
        at.pop_back();
    };
    r.walk = test::walk_windows(window, [](const test::walk_stop&) {}, options);
    judge.after("after the walk");
    r.broken = judge.broken;
    r.steps = judge.steps;
    r.jobs = judge.jobs;
    r.points = judge.points;
    r.longest_dark_ms = judge.longest_dark_cpu_ms;
    r.longest_dark_where = judge.longest_dark_where;
    return r;
}

// The walk in shares run side by side, each game's menu commands dealt by
// what each cost, the clock's milliseconds on a quiet machine, the larger of
// the two games (LUVARO_WALK_COSTS=1 prints them). A command is walked whole
// by one share (the judge has no part of a place to deal). A command not
// listed weighs a second.
constexpr int shares = 4;
std::map<std::string, double> walk_costs() {
    return {
        {"n_fxd", 6900},   {"n_moredb", 3100}, {"n_tdsh", 2800},  {"n_zh", 2200},      {"n_predict", 1200},
        {"n_zbpx", 650},   {"n_sjbh", 550},    {"n_zhgl", 450},   {"n_set", 350},      {"n_zntj", 250},
        {"n_jzcondsearch", 200}, {"n_gxsjq", 200}, {"n_gqcl", 110}, {"n_tjq", 100},    {"n_cpstyle", 100},
        {"n_saveset", 80}, {"n_loadset", 50},  {"n_playway", 25}, {"n_perm_style", 25}, {"n_pltjq", 25},
        {"n_help", 20},    {"[pages]", 10},
    };
}

void install_as_the_program(Tf_main& m) {
    test::install_program_commands(m);
    offer_standalone_zbpxz(&m);
}

class FreezeWalk : public test::shipped_main_window_test, public ::testing::WithParamInterface<std::tuple<int, int>> {};

}  // namespace

TEST_P(FreezeWalk, EveryStepAndJobShowsAPaintedWindowAndLetsNoInputThroughLate) {
    const auto [game, share] = GetParam();
    open_shipped(install_as_the_program);
    const std::shared_ptr<void> no_view(nullptr, [](void*) { offer_standalone_zbpxz(nullptr); });
    if (game != 0) choose_game(game);
    test::walk_options options;
    options.shard = share;
    options.shards = shares;
    options.cost_of = walk_costs();
    options.unknown_cost = 1000;  // a second
    // LUVARO_FREEZE_WALK_ONLY=n_zh,n_fxd: only these commands (share 0 walks them), to look into a failure
    if (const QString only = qEnvironmentVariable("LUVARO_FREEZE_WALK_ONLY"); !only.isEmpty()) {
        if (share != 0) GTEST_SKIP();
        for (const QString& name : only.split(',')) options.menu_items.insert(name.toStdString());
    }
    QElapsedTimer clock;
    clock.start();
    const freeze_walk_result r = walk_judged(*window_, options);
    for (const std::string& b : r.broken) ADD_FAILURE() << b;
    std::cout << "freeze walk game " << game << " share " << share << "/" << shares << ": " << r.walk.clicks
              << " commands, " << r.walk.windows << " windows, " << r.walk.places << " places; " << r.steps
              << " steps, " << r.jobs << " jobs, " << r.points << " own points; longest dark stretch "
              << r.longest_dark_ms << " ms at " << r.longest_dark_where << "; " << r.broken.size()
              << " rules broken; " << clock.elapsed() << " ms\n";
    if (std::getenv("LUVARO_WALK_COSTS") != nullptr)
        for (const auto& [name, ms] : r.walk.ms_of) std::cout << "  cost " << game << " " << name << " " << ms << "\n";
    EXPECT_GT(r.walk.clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, FreezeWalk, ::testing::Combine(::testing::Values(0, 2), ::testing::Range(0, shares)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "fc3d_" : "ssq_") +
                                    std::to_string(std::get<1>(info.param));
                         });

namespace {

// Works ms of the window thread's own time (not the clock's: a busy machine
// stretches it, the judge does not), calling between every 20 ms of it.
void work_cpu_ms(double ms, const std::function<void()>& between = {}) {
    const double start = test::thread_cpu_ms();
    double last = start;
    for (;;) {
        const double now = test::thread_cpu_ms();
        if (now - start >= ms) return;
        if (between && now - last >= 20) {
            between();
            last = test::thread_cpu_ms();
        }
    }
}

// A menu command of its own, 试验, whose work on the window thread is the
// case's: the walk over it alone finds what the judge says of it.
class FreezeWalkProbe : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(test::install_program_commands);
    }
    std::vector<std::string> walk_probe(const std::function<void()>& work) {
        QAction* probe = window_->N7->addAction("试验");
        probe->setObjectName("t_probe");
        QObject::connect(probe, &QAction::triggered, window_.get(), work);
        test::walk_options options;
        options.menu_items = {"t_probe"};
        const std::vector<std::string> broken = walk_judged(*window_, options).broken;
        delete probe;
        return broken;
    }
    static std::string all(const std::vector<std::string>& broken) {
        std::string out;
        for (const std::string& b : broken) out += b + "\n";
        return out;
    }
};

}  // namespace

// 200 ms of work (twice the judge's limit) on the window thread outside any step, and inside a step
// without a point of its own: the player sees nothing for it; the walk fails
// the command by its path.
TEST_F(FreezeWalkProbe, WorkWithNoPointFailsNamingTheCommand) {
    struct probe_case {
        const char* name;
        std::function<void()> work;
    };
    const probe_case cases[] = {
        {"no step", [] { work_cpu_ms(200); }},
        {"a step with no points",
         [] {
             const wait_step wait(std::string("试验中"));
             work_cpu_ms(200);
         }},
    };
    for (const probe_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> broken = walk_probe(c.work);
        bool named = false;
        for (const std::string& b : broken)
            if (b.find("试验(t_probe)") != std::string::npos && b.find("no painted window") != std::string::npos)
                named = true;
        EXPECT_TRUE(named) << all(broken);
    }
}

// The same work in a step with a point of its own every 20 ms passes.
TEST_F(FreezeWalkProbe, WorkInAStepWithPointsPasses) {
    const std::vector<std::string> broken = walk_probe([] {
        const wait_step wait(std::string("试验中"));
        work_cpu_ms(200, [] { step_point(); });
    });
    EXPECT_TRUE(broken.empty()) << all(broken);
}


// Jobs are judged too: a job of 0.4 s on the runner shows its window painted
// and lets no input through; a job start whose input reaches the window
// (a runner that holds nothing) fails, and so does a wait window left
// unpainted while the loop turns.
TEST_F(FreezeWalkProbe, AJobShowsItsWindowPaintedAndLetsNoInputThrough) {
    const std::vector<std::string> broken = walk_probe([] {
        run_in_wait_window("试验中", [](wait_job_control&) { std::this_thread::sleep_for(std::chrono::milliseconds(400)); });
    });
    EXPECT_TRUE(broken.empty()) << all(broken);
}

TEST_F(FreezeWalkProbe, AJobThatLetsInputThroughOrLeavesItsWindowUnpaintedFails) {
    struct probe_case {
        const char* name;
        std::function<void()> work;
        const char* told;
    };
    const probe_case cases[] = {
        {"input let through",
         [] {
             // a job starts as the runner tells it, but nothing holds the input
             wait_job_control control;
             if (long_job_watcher.started) long_job_watcher.started("试验", control);
             for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
         },
         "delivered after it"},
        {"window unpainted",
         [] {
             show_wait(std::string("试验中"));
             show_wait(std::string());
             f_formwait->Label1->setUpdatesEnabled(false);
             show_wait(std::string("试验中"));
             for (int turn = 0; turn < 20; ++turn) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(3));
                 QApplication::processEvents();
             }
             show_wait(std::string());
             f_formwait->Label1->setUpdatesEnabled(true);
         },
         "unpainted over"},
    };
    for (const probe_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> broken = walk_probe(c.work);
        bool named = false;
        for (const std::string& b : broken)
            if (b.find("试验(t_probe)") != std::string::npos && b.find(c.told) != std::string::npos) named = true;
        EXPECT_TRUE(named) << all(broken);
    }
}
