// Bad input reaches no file unseen, in every window and dialog on 福彩3D and
// on 双色球 (one test each, so that they run side by side), and the walk that
// checks it catches a box whose value reaches a file unmarked, whether its
// command writes at once or once its dialog has closed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <functional>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <time.h>
#include <fstream>
#include <gtest/gtest-spi.h>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "app/ui/main_block.h"
#include "platform/notifier.h"
#include "platform/ui/number_box.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/typed_memo.h"
#include "shipped_main_window.h"
#include "support/ui/bad_input_walk.h"

using namespace luvaro;

namespace {

// Commands this walk does not run, besides the crawler's own skip table, by
// object name, and why.
std::map<QString, const char*> unrun_commands() {
    return {};
}

// Boxes this walk does not type into, by the object names of the box's
// window (its class where it has none) and of the box, and why.
std::map<std::pair<QString, QString>, const char*> unwalked_boxes() {
    return {
        {{"luvaro::Tf_zbpxz", "*"},
         "过滤助手's stand-alone indicator analysis view: the same view as 综合分析's indicator analysis pages, whose "
         "boxes the walk types into there; here it is opened, its pages visited and left with Esc"},
    };
}

// Windows with boxes this walk does not reach, and why: no command of a
// window opens them, and their own tests type into their boxes.
std::map<std::string, const char*> unreached_windows() {
    return {
        {"纵向走势 > 提示 (f_xhq_to_gl)",
         "opens only from a left click on a chart cell of 选号区, at the cell's place on the screen; its 取值 and 转过滤 "
         "are typed into by test_chart_selection_dialogs"},
    };
}

// Faults this walk finds that are being repaired, by the object names of the
// box's window and of the box, and the input ("*": every input): told, not
// failed. Remove each entry once its repair is in.
std::set<std::tuple<QString, QString, QString>> faults_under_repair() {
    return {};
}

// The walk in shares run side by side: each game's menu commands dealt to
// this many tests by what each cost, the clock's milliseconds on a loaded
// machine, the larger of the two games (LUVARO_WALK_COSTS=1 prints them); a
// command costing more is dealt in parts of at most split_above, so that no
// share runs long. A command not listed weighs a second.
constexpr int shares = 10;
constexpr double split_above = 25000;
std::map<std::string, double> walk_costs() {
    return {
        {"[pages]", 1000}, {"n_sjbh", 108000},     {"n_fxd", 82000},  {"n_predict", 20000},   {"n_zh", 13500},
        {"n_set", 10800},    {"n_jzcondsearch", 10800}, {"n_zhgl", 10400}, {"n_gxsjq", 6300},    {"n_moredb", 2000},
        {"n_zbpx", 2000},    {"n_tdsh", 1700},       {"n_playway", 1100}, {"n_saveset", 700},   {"n_zntj", 600},
        {"n_pltjq", 200},    {"n_tjq", 150},         {"n_gqcl", 150},   {"n_loadset", 40},      {"n_cpstyle", 30},
        {"n_help", 13},      {"n_perm_style", 4},
    };
}

// The program's commands and, as the program offers it, the stand-alone
// indicator analysis view that every 过滤助手 opens.
void install_as_the_program(Tf_main& m) {
    test::install_program_commands(m);
    offer_standalone_zbpxz(&m);
}

class BadInputWalk : public test::shipped_main_window_test,
                     public ::testing::WithParamInterface<std::tuple<int, int>> {};

}  // namespace

TEST_P(BadInputWalk, BadInputChangesNoResultUnseen) {
    const auto [game, share] = GetParam();
    open_shipped(install_as_the_program);
    const std::shared_ptr<void> no_view(nullptr, [](void*) { offer_standalone_zbpxz(nullptr); });
    if (game != 0) choose_game(game);
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpu_start = std::clock();
    test::bad_input_options options;
    options.walk.also_skipped = unrun_commands();
    options.walk.shard = share;
    options.walk.shards = shares;
    options.walk.cost_of = walk_costs();
    options.walk.unknown_cost = 1000;
    options.walk.split_above = split_above;
    options.excluded = unwalked_boxes();
    options.under_repair = faults_under_repair();
    const test::bad_input_result r = test::walk_bad_input(*window_, home_, options);
    for (const std::string& fault : r.under_repair) std::cout << "under repair: " << fault << "\n";
    std::cout << "game " << game << " share " << share << "/" << shares << ": " << r.boxes << " boxes (";
    for (const auto& [kind, n] : r.kinds) std::cout << kind << " " << n << ", ";
    std::cout << "in " << r.tool_windows << " windows other than module pages), " << r.inputs << " texts, "
              << r.typed << " typed or pasted and checked, " << r.commands << " commands (Enter included), " << r.tries
              << " tries of a text and a command, " << r.presses << " presses in all, " << r.walks << " walks ("
              << r.places << " places), " << clock.elapsed() << " ms, "
              << (std::clock() - cpu_start) * 1000 / CLOCKS_PER_SEC << " ms CPU; " << r.unseen
              << " tries neither marked nor told; pastes by path (";
    for (const auto& [path, n] : r.pasted) std::cout << path << " " << n << ", ";
    std::cout << "), paths not reaching a box (";
    for (const auto& [path, n] : r.paste_unreached) std::cout << path << " " << n << ", ";
    std::cout << "), pastes with nothing copied by path (";
    for (const auto& [path, n] : r.pasted_nothing) std::cout << path << " " << n << ", ";
    std::cout << "), not reaching a box with nothing copied (";
    for (const auto& [path, n] : r.nothing_unreached) std::cout << path << " " << n << ", ";
    std::cout << "), windows left with Esc (";
    for (const auto& [kind, n] : r.escaped) std::cout << kind << " " << n << ", ";
    std::cout << ")\n";
    for (const auto& [box, why] : r.excluded) std::cout << "  not walked: " << box << ": " << why << "\n";
    for (const auto& [where, why] : unreached_windows()) std::cout << "  not reached: " << where << ": " << why << "\n";
    // LUVARO_WALK_COSTS=1: each menu command's time, to deal the shares by
    if (std::getenv("LUVARO_WALK_COSTS") != nullptr)
        for (const auto& [name, ms] : r.ms_of) std::cout << "  cost " << game << " " << name << " " << ms << "\n";
    // the share reached windows with boxes at all
    EXPECT_GT(r.boxes, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, BadInputWalk, ::testing::Combine(::testing::Values(0, 2), ::testing::Range(0, shares)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "fc3d_" : "ssq_") +
                                    std::to_string(std::get<1>(info.param));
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
        // the two bad values, then "-3", "1.5", full-width digits, a line break
        // and a 2 MB paste, the commands run with the four that are no count of 1..10
        EXPECT_EQ(result_.inputs, 7);
        EXPECT_EQ(result_.tries, 8);
        EXPECT_EQ(result_.typed, 7);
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
        EXPECT_EQ(result_.typed, 7);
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

namespace {

qint64 thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// A tool window of its own (not a dialog: Enter presses no default button),
// opened by a menu command, that the test fills with boxes and commands.
class BadInputWindowProbe : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(test::install_program_commands);
    }
    // Walks the command that opens the window fill() made; the failures.
    std::string walk_window(const std::function<void(QWidget&)>& fill,
                            const std::map<std::pair<QString, QString>, const char*>& excluded = {}) {
        QAction* probe = window_->N7->addAction("试验窗口");
        probe->setObjectName("t_probe_window");
        QObject::connect(probe, &QAction::triggered, window_.get(), [this, fill] {
            auto* w = new QWidget(window_.get(), Qt::Window);
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->setObjectName("f_probe_window");
            w->setWindowTitle("试验窗口");
            new QVBoxLayout(w);
            fill(*w);
            w->show();
        });
        test::bad_input_options options;
        options.walk.menu_items = {"t_probe_window"};
        options.excluded = excluded;
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            result_ = test::walk_bad_input(*window_, home_, options);
        }
        window_->N7->removeAction(probe);
        std::string all;
        for (int i = 0; i < failures.size(); ++i) all += failures.GetTestPartResult(i).message() + std::string("\n");
        return all;
    }
    template <class T>
    static T* add(QWidget& w, T* widget, const char* name) {
        widget->setObjectName(name);
        w.layout()->addWidget(widget);
        return widget;
    }
    test::bad_input_result result_;
};

}  // namespace

// Boxes no test lists are found in the window: a line box, a memo, an
// editable combo and an editable table's cell, each typed into; a box in the
// exclusion list is left with its reason. The cell's editor cuts the 2 MB
// paste without a word, and fails.
TEST_F(BadInputWindowProbe, EveryKindOfBoxIsFoundInTheWindowWithoutAList) {
    const std::string failures = walk_window(
        [](QWidget& w) {
            declare_text_box(add(w, new QLineEdit(&w), "e_note"), "自由文本：备注", "备注");
            declare_memo(add(w, new QPlainTextEdit(&w), "m_note"), "自由文本：说明", "说明", 100, 10000);
            auto* combo = add(w, new QComboBox(&w), "cb_word");
            combo->setEditable(true);
            declare_text_box(combo, "自由文本：搜索", "搜索");
            add(w, new QLineEdit(&w), "e_left_out");
            auto* table = add(w, new QTableWidget(1, 1, &w), "g_names");
            table->setHorizontalHeaderLabels({"名称"});
            table->setItem(0, 0, new QTableWidgetItem("甲"));
            add(w, new QPlainTextEdit(&w), "m_shown")->setReadOnly(true);
        },
        {{{"f_probe_window", "e_left_out"}, "a box of the test left out"}});
    EXPECT_EQ(result_.kinds, (std::map<std::string, int>{{"cell", 1}, {"combo", 1}, {"line", 1}, {"memo", 1}}));
    EXPECT_EQ(result_.boxes, 4);
    EXPECT_EQ(result_.tool_windows, 1);
    ASSERT_EQ(result_.excluded.size(), 1U);
    EXPECT_EQ(result_.excluded.begin()->first, "f_probe_window/e_left_out");
    // six texts in each box: "-3", "1.5", "99999999999", full-width digits, a
    // line break and the paste (no box has a range to type one past)
    EXPECT_EQ(result_.typed, 4 * 6);
    EXPECT_NE(failures.find("g_names[名称] (无声明) shows"), std::string::npos) << failures;
    EXPECT_NE(failures.find("after \"<" + std::to_string(test::bad_input_detail::big_paste().size()) +
                            " 个字符的粘贴>\" was typed"),
              std::string::npos)
        << failures;
    // that one failure only
    EXPECT_EQ(failures.find("e_note"), std::string::npos) << failures;
    EXPECT_EQ(failures.find("m_note"), std::string::npos) << failures;
    EXPECT_EQ(failures.find("cb_word"), std::string::npos) << failures;
}

// A command that uses what the box took on Enter, not what it shows, fails:
// 计算 shows the count last entered.
TEST_F(BadInputWindowProbe, ACommandThatUsesAnEarlierValueThanTheBoxShowsFails) {
    for (const bool reads_at_command : {false, true}) {
        SCOPED_TRACE(reads_at_command ? "read at the command" : "read on Enter only");
        const std::string failures = walk_window([reads_at_command](QWidget& w) {
            auto* box = add(w, new number_box(&w), "e_count");
            box->setCaption("个数");
            box->setRange(1, 10);
            box->setValue(5);
            auto* shown = add(w, new QLabel(&w), "l_result");
            auto* run = add(w, new QPushButton("计算", &w), "b_run");
            QObject::connect(run, &QPushButton::clicked, shown, [box, shown, reads_at_command] {
                if (reads_at_command && !box->read()) return;
                shown->setText(QString("共%1个").arg(box->value()));
            });
        });
        if (reads_at_command) {
            EXPECT_EQ(failures, "");
        } else {
            EXPECT_NE(failures.find("计算(b_run) with 1 typed in"), std::string::npos) << failures;
            EXPECT_NE(failures.find("without Enter gave other results than after Enter"), std::string::npos) << failures;
        }
    }
}

// A command that makes a result of a text its box cannot take, unmarked
// and untold, fails; one that tells passes: a list of numbers whose 统计
// counts the digit runs in it.
TEST_F(BadInputWindowProbe, AResultChangedByATextNeitherTakenNorRefusedFails) {
    for (const bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "refuses a text that is no list of numbers" : "counts what it can pick out");
        const std::string failures = walk_window([refuses](QWidget& w) {
            auto* memo = add(w, new QPlainTextEdit("1 2 3", &w), "m_numbers");
            declare_memo(memo, "号码列表", "号码", 100, 1000);
            auto* shown = add(w, new QLabel(&w), "l_count");
            auto* count = add(w, new QPushButton("统计", &w), "b_count");
            QObject::connect(count, &QPushButton::clicked, shown, [memo, shown, refuses] {
                static const QRegularExpression number("^\\d+$");
                int n = 0;
                for (const QString& word : memo->toPlainText().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
                    if (number.match(word).hasMatch()) ++n;
                    else if (refuses) return notify("号码中的“" + word.toStdString() + "”不是号码。");
                }
                shown->setText(QString("共%1个").arg(n));
            });
        });
        if (refuses) {
            EXPECT_EQ(failures, "");
        } else {
            EXPECT_NE(failures.find("统计(b_count) with \"abc\" in"), std::string::npos) << failures;
            EXPECT_NE(failures.find("changed a result"), std::string::npos) << failures;
        }
    }
}

// A memo that takes the 2 MB paste and a command that then keeps the window
// from its events past a second fail, naming the command; the same memo
// declared with a room refuses the paste and nothing runs long.
TEST_F(BadInputWindowProbe, AWindowThatDoesNotAnswerWithinASecondFails) {
    for (const bool bounded : {false, true}) {
        SCOPED_TRACE(bounded ? "the memo refuses the paste" : "the memo takes the paste");
        const std::string failures = walk_window([bounded](QWidget& w) {
            auto* memo = add(w, new QPlainTextEdit(&w), "m_list");
            if (bounded) declare_memo(memo, "自由文本：备注", "列表", 100, 10000);
            auto* run = add(w, new QPushButton("整理", &w), "b_sort");
            QObject::connect(run, &QPushButton::clicked, memo, [memo] {
                // the work grows with the text: a long text keeps the window busy
                if (memo->toPlainText().size() <= 100000) return;
                const qint64 from = thread_cpu_ms();
                volatile std::uint64_t sum = 0;
                while (thread_cpu_ms() - from < 1500) sum = sum + 1;
            });
        });
        if (bounded) {
            EXPECT_EQ(failures, "");
        } else {
            EXPECT_NE(failures.find("整理(b_sort) with \"<" + std::to_string(test::bad_input_detail::big_paste().size()) +
                                    " 个字符的粘贴>\" in f_probe_window/m_list"),
                      std::string::npos)
                << failures;
            EXPECT_NE(failures.find("the window did not answer for"), std::string::npos) << failures;
        }
    }
}

namespace {

// A box whose drop goes in cut: of a text dropped on it, the first three
// characters. Its room (a formula's) takes what the walk pastes, so only the
// drop shows the cut.
class cutting_drop_box final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void dropEvent(QDropEvent* e) override {
        insert(e->mimeData()->text().left(3));
        e->acceptProposedAction();
    }
};

// Eats Esc: its window stays.
class escape_eater final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
    }
};

}  // namespace

// A paste that one path alone cuts without a word fails, naming the box and
// the path; the other paths pass, and each path is tried with both pastes.
TEST_F(BadInputWindowProbe, APasteCutByOnePathWithoutAWordFails) {
    const std::string failures = walk_window([](QWidget& w) {
        declare_text_box(add(w, new cutting_drop_box(&w), "e_code"), "公式", "公式");
    });
    EXPECT_NE(failures.find("holds \"12\\n\" (3 characters) after \"12\\n34\" was pasted by 拖放"), std::string::npos)
        << failures;
    for (const char* path : {"Ctrl+V", "Shift+Insert", "菜单的粘贴"}) {
        EXPECT_EQ(failures.find(std::string("pasted by ") + path), std::string::npos) << failures;
        EXPECT_EQ(result_.pasted[path], 2) << path;  // the line break and the 2 MB text
    }
    EXPECT_EQ(result_.pasted["拖放"], 2);
    // X11's selection where the platform has one (the suite runs this test on Xvfb too)
    const bool selection = QGuiApplication::clipboard()->supportsSelection();
    EXPECT_EQ(result_.pasted["鼠标中键(X11选区)"], selection ? 2 : 0);
    EXPECT_EQ(result_.paste_unreached["鼠标中键(X11选区)"], selection ? 0 : 2);
}

namespace {

// A box that a drag bringing no text empties as it comes over it: the
// program stops the drop, not what comes before it.
class emptied_by_nothing final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (e->mimeData() == nullptr || !e->mimeData()->hasText()) setText(QString());
        QLineEdit::dragEnterEvent(e);
    }
};

}  // namespace

// With nothing copied (the clipboard and the selection owned by no program,
// a drop with no text), every path's paste leaves every kind of box as it
// was, untold, and the program answers: a line box, a memo (on a display the
// paste that once ended the program), an editable combo and a cell. A menu
// offers no 粘贴 then. The suite runs this test on Xvfb too.
TEST_F(BadInputWindowProbe, APasteWithNothingCopiedLeavesEveryBoxAsItWas) {
    const std::string failures = walk_window([](QWidget& w) {
        declare_text_box(add(w, new QLineEdit("甲乙", &w), "e_note"), "自由文本：备注", "备注");
        auto* memo = add(w, new QPlainTextEdit("1 2 3\n4 5", &w), "m_note");
        declare_memo(memo, "自由文本：说明", "说明", 100, 10000);
        auto* combo = add(w, new QComboBox(&w), "cb_word");
        combo->setEditable(true);
        combo->addItems({"和值", "跨度"});
        declare_text_box(combo, "自由文本：搜索", "搜索");
        auto* table = add(w, new QTableWidget(1, 1, &w), "g_names");
        table->setHorizontalHeaderLabels({"名称"});
        table->setItem(0, 0, new QTableWidgetItem("甲"));
        declare_cell_column(table, 0, "自由文本：名称", "名称");
    });
    EXPECT_EQ(failures.find("with nothing copied"), std::string::npos) << failures;
    EXPECT_EQ(result_.kinds, (std::map<std::string, int>{{"cell", 1}, {"combo", 1}, {"line", 1}, {"memo", 1}}));
    const bool selection = QGuiApplication::clipboard()->supportsSelection();
    // the keys, a drop and the selection on a display reach each of the four boxes
    for (const char* path : {"Ctrl+V", "Shift+Insert", "拖放"}) EXPECT_EQ(result_.pasted_nothing[path], 4) << path;
    EXPECT_EQ(result_.pasted_nothing["鼠标中键(X11选区)"], selection ? 4 : 0);
    EXPECT_EQ(result_.nothing_unreached["鼠标中键(X11选区)"], selection ? 0 : 4);
    EXPECT_EQ(result_.nothing_unreached["菜单的粘贴"], 4) << "a menu offers 粘贴 with nothing to paste";
}

// A box that a paste with nothing copied changes fails, naming the box, the
// path and what it held: a drop's.
TEST_F(BadInputWindowProbe, APasteWithNothingCopiedThatEmptiesTheBoxFails) {
    const std::string failures = walk_window([](QWidget& w) {
        declare_text_box(add(w, new emptied_by_nothing("甲乙", &w), "e_name"), "自由文本：名称", "名称");
    });
    EXPECT_NE(failures.find("e_name (自由文本：名称) holds \"\" after a paste by 拖放 with nothing copied; it held \"甲乙\""),
              std::string::npos)
        << failures;
    for (const char* path : {"Ctrl+V", "Shift+Insert", "鼠标中键(X11选区)"})
        EXPECT_EQ(failures.find("by " + std::string(path) + " with nothing copied"), std::string::npos) << failures;
}

// Every window the walk opens is left with Esc; one that stays fails, naming it.
TEST_F(BadInputWindowProbe, AWindowThatStaysAfterEscFails) {
    for (const bool eats : {false, true}) {
        SCOPED_TRACE(eats ? "the window eats Esc" : "a plain window");
        const std::string failures = walk_window([eats](QWidget& w) {
            add(w, new QLabel("说明", &w), "l_note");
            if (eats) w.installEventFilter(new escape_eater(&w));
        });
        std::string escaped;
        for (const auto& [kind, n] : result_.escaped) escaped += kind + " " + std::to_string(n) + "; ";
        if (eats) {
            EXPECT_NE(failures.find("[试验窗口]: the window stays after Esc"), std::string::npos)
                << "the walk did not fail the window that stays after Esc (windows it left with Esc: " << escaped
                << "); its failures:\n" << failures;
        } else {
            EXPECT_EQ(failures, "");
            EXPECT_EQ(result_.escaped["window"], 1)
                << "the walk should have left the one window it opened with Esc, once; it left: " << escaped;
        }
    }
}
