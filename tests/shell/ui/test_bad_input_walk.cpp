// Bad input reaches no file unseen, in every window and dialog on 福彩3D and
// on 双色球 (one test each, so that they run side by side), and the walk that
// checks it catches a box whose value reaches a file unmarked, whether its
// command writes at once or once its dialog has closed.
#include <gtest/gtest.h>

#include <QDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <ctime>
#include <fstream>
#include <gtest/gtest-spi.h>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform/ui/typed_box.h"
#include "shipped_main_window.h"
#include "support/ui/bad_input_walk.h"

using namespace luvaro;

namespace {

// Commands this walk does not run, besides the crawler's own skip table, by
// object name, and why.
std::map<QString, const char*> unrun_commands() {
    return {};
}

// Faults this walk finds that are being repaired, by the object names of the
// box's window and of the box, and the input: told, not failed. Remove each
// entry once its repair is in.
std::set<std::tuple<QString, QString, QString>> faults_under_repair() {
    // none: every box the walk reaches keeps what was typed or tells of it
    return {};
}

class BadInputWalk : public test::shipped_main_window_test, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(BadInputWalk, BadInputReachesNoFileUnseen) {
    const int game = GetParam();
    open_shipped(test::install_program_commands);
    if (game != 0) choose_game(game);
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpu_start = std::clock();
    test::bad_input_options options;
    options.walk.also_skipped = unrun_commands();
    options.under_repair = faults_under_repair();
    const test::bad_input_result r = test::walk_bad_input(*window_, home_, options);
    for (const std::string& fault : r.under_repair) std::cout << "under repair: " << fault << "\n";
    std::cout << "game " << game << ": " << r.boxes << " boxes, " << r.inputs << " bad inputs typed, " << r.commands
              << " commands (Enter included): " << r.tries << " tries of an input and a command, in " << r.walks
              << " walks (" << r.places << " places), " << clock.elapsed() << " ms, "
              << (std::clock() - cpu_start) * 1000 / CLOCKS_PER_SEC << " ms CPU; " << r.unseen
              << " tries neither marked nor told; " << r.typed << " texts typed or pasted into a box and checked\n";
    // the walk reached the windows at all
    EXPECT_GT(r.boxes, 150);
}

INSTANTIATE_TEST_SUITE_P(Games, BadInputWalk, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("fc3d") : std::string("ssq");
                         });

namespace {

// A menu command of its own with a dialog: a box 期数 declared 1..10 and 确定.
// How the dialog treats what was typed is the case's.
class BadInputProbe : public test::shipped_main_window_test {
protected:
    enum class handling {
        written_at_once,      // 确定 writes the text and closes
        written_after_close,  // 确定 closes; the command writes once the dialog has closed
        refused_marked,       // a value outside 1..10 marks the box, keeps the dialog open; else written
        refused_told,         // the same, told in a message instead of marked
        keys_dropped,         // a validator drops the keys it does not take; refused as refused_marked
    };
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(test::install_program_commands);
    }
    // Runs the walk over the probe's command alone; the failures it reports.
    std::string walk_probe(handling how, const std::set<std::tuple<QString, QString, QString>>& under_repair = {}) {
        QAction* probe = window_->N7->addAction("试验");
        probe->setObjectName("t_probe");
        const std::string file = path("save/probe.txt");
        QObject::connect(probe, &QAction::triggered, window_.get(), [this, how, file] {
            QDialog d(window_.get());
            d.setObjectName("f_probe");
            d.setWindowTitle("试验对话框");
            auto* layout = new QVBoxLayout(&d);
            auto* box = new QLineEdit("5", &d);
            box->setObjectName("e_probe_qs");
            declare_number_box(box, 1, 10);
            if (how == handling::keys_dropped) box->setValidator(new QIntValidator(1, 10, box));
            auto* ok = new QPushButton("确定", &d);
            layout->addWidget(box);
            layout->addWidget(ok);
            const auto write = [file, box] { std::ofstream(file, std::ios::binary) << box->text().toStdString(); };
            QObject::connect(ok, &QPushButton::clicked, &d, [&d, how, box, write] {
                const int v = box->text().toInt();
                const bool good = v >= 1 && v <= 10 && QString::number(v) == box->text();
                if (!good && (how == handling::refused_marked || how == handling::keys_dropped)) {
                    mark_box(box, "期数是1到10的整数");
                    return;
                }
                if (!good && how == handling::refused_told) {
                    notify("期数是1到10的整数");
                    return;
                }
                if (how != handling::written_after_close) write();
                d.accept();
            });
            if (d.exec() == QDialog::Accepted && how == handling::written_after_close) write();
        });
        test::bad_input_options options;
        options.walk.menu_items = {"t_probe"};
        options.under_repair = under_repair;
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            result_ = test::walk_bad_input(*window_, home_, options);
        }
        std::string all;
        for (int i = 0; i < failures.size(); ++i) all += failures.GetTestPartResult(i).message() + std::string("\n");
        return all;
    }
    test::bad_input_result result_;
};

}  // namespace

// Either way of writing the value unmarked fails, naming the file, the value,
// the box and the command; both bad values are typed (past the range: 11),
// each with Enter (the dialog's default button: the first to write it, so
// the one told) and with 确定.
TEST_F(BadInputProbe, AValueThatReachesAFileUnmarkedFails) {
    for (const handling how : {handling::written_at_once, handling::written_after_close}) {
        SCOPED_TRACE(how == handling::written_at_once ? "written at once" : "written after the dialog closed");
        const std::string failures = walk_probe(how);
        for (const char* value : {"99999999999", "11"})
            EXPECT_NE(failures.find(std::string("save/probe.txt now holds \"") + value + "\""), std::string::npos)
                << failures;
        EXPECT_NE(failures.find("e_probe_qs (整数 1..10), then Enter"), std::string::npos) << failures;
        EXPECT_NE(failures.find("工具 > 试验(t_probe) > [试验对话框]"), std::string::npos) << failures;
        EXPECT_EQ(result_.boxes, 1);
        // the two bad values, then "-3", "1.5", a line break and a 2 MB paste,
        // the commands run with the four that are no count of 1..10
        EXPECT_EQ(result_.inputs, 6);
        EXPECT_EQ(result_.tries, 8);
        EXPECT_EQ(result_.typed, 6);
        // 确定 ends the dialog: each value and command in a walk of its own,
        // and one more for the two pastes
        EXPECT_EQ(result_.walks, 9);
        std::filesystem::remove(path("save/probe.txt"));
        window_->N7->removeAction(window_->N7->actions().back());
    }
}

// A value refused with a mark or a message is no fault, and 确定 with the
// good value it then holds is never pressed by the walk; the walk's tries on
// an entry under repair are written out instead of failed.
TEST_F(BadInputProbe, ARefusalMarkedOrToldPassesAndAFaultUnderRepairIsWrittenOut) {
    for (const handling how : {handling::refused_marked, handling::refused_told}) {
        EXPECT_EQ(walk_probe(how), "");
        EXPECT_EQ(result_.tries, 8);
        EXPECT_EQ(result_.typed, 6);
        EXPECT_EQ(result_.walks, 1);  // the dialog stays open for every try
        EXPECT_EQ(result_.unseen, 0);
        EXPECT_FALSE(std::filesystem::exists(path("save/probe.txt")));
        window_->N7->removeAction(window_->N7->actions().back());
    }
    const std::string failures = walk_probe(handling::written_at_once, {{"f_probe", "e_probe_qs", "11"}});
    EXPECT_NE(failures.find("now holds \"99999999999\""), std::string::npos) << failures;
    EXPECT_EQ(failures.find("now holds \"11\""), std::string::npos) << failures;
    ASSERT_EQ(result_.under_repair.size(), 1U);
    EXPECT_NE(result_.under_repair[0].find("save/probe.txt now holds \"11\""), std::string::npos);
}

// A box that drops a key the player typed, unmarked and untold, fails the
// walk even where nothing reaches a file: a validator of 1..10 keeps "3" of
// "-3" and "15" of "1.5".
TEST_F(BadInputProbe, AKeyDroppedUnseenFails) {
    const std::string failures = walk_probe(handling::keys_dropped);
    EXPECT_NE(failures.find("e_probe_qs (整数 1..10) shows \"3\" after \"-3\" was typed"), std::string::npos) << failures;
    EXPECT_NE(failures.find("e_probe_qs (整数 1..10) shows \"15\" after \"1.5\" was typed"), std::string::npos) << failures;
    EXPECT_NE(failures.find("工具 > 试验(t_probe) > [试验对话框]"), std::string::npos) << failures;
    std::filesystem::remove(path("save/probe.txt"));
}
