// The chart editor and its helpers driven through their openers' protocols:
// the opener sets the fields, shows the dialog modally and reads the result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QTest>
#include <fstream>
#include <sstream>

#include "analysis/ui/analysis_view_fixture.h"
#include "combination/ui/tf_zbchoose.h"
#include "data/data_globals.h"
#include "platform/file_io.h"
#include "platform/ui/typed_box.h"
#include "shell/chart_system.h"
#include "support/ui/modal_dialogs.h"
#include "trend/ui/chart_editor_dialogs.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// Runs the chart editor, its processing and indicator dialogs, the class editor and the text list
// inside their own modal loops. The fixture fills the global indicator collection and chart
// system, and run_editor sets the shared editor's fields, then calls exec() with the test's steps
// waiting as a callback. Edits go to the editor's work_grid and reach the chart's slot in
// chart_system when OK is accepted. Tests therefore look at work_grid while the dialog is open and
// at chart_system, or at saved files, after it has closed. An accepted OK returns 1, cancel
// returns 2, and refusals are read from the recorded messages.
void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
    // Pictures are written when the variable names a folder; an ordinary run leaves no files
    // behind.
    if (dir.isEmpty()) return;
    w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

// Lowest and highest sum of the three digits over the history's CSV, read here.
std::pair<int, int> csv_sum_range() {
    std::ifstream in(std::string(LUVARO_SOURCE_DIR) + "/data/history/fc3d.csv");
    std::string line;
    std::getline(in, line);  // header
    // Both start outside what three digits can add up to, 0 to 27, so the first row read replaces
    // both.
    int lo = 99, hi = -1;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::string issue, date, a, b, c;
        std::getline(ss, issue, ',');
        std::getline(ss, date, ',');
        std::getline(ss, a, ',');
        std::getline(ss, b, ',');
        std::getline(ss, c, ',');
        // A row with fewer than five fields leaves c empty and is skipped here, before std::stoi
        // could throw on an empty text.
        if (c.empty()) continue;
        const int sum = std::stoi(a) + std::stoi(b) + std::stoi(c);
        lo = std::min(lo, sum);
        hi = std::max(hi, sum);
    }
    return {lo, hi};
}

// Gives each test the same small world: two good indicators, one broken one, two classes and one
// chart with one item. Slot 0 holds that chart and slot 1 is free for new ones.
class chart_editor_test : public test::analysis_view_fixture {
protected:
    void SetUp() override {
        analysis_view_fixture::SetUp();
        // A fatal failure inside the helper would leave just the helper; this wrapper ends SetUp
        // as well, so nothing is built on a history that did not open.
        ASSERT_NO_FATAL_FAILURE(open_shipped_history());
        zbcollect.clear();
        // The editor's tree shows this group as top-level node 0 and the user group below as node
        // 1, which are the group numbers node() takes.
        zbcollect.system_groups.resize(1);
        zbcollect.system_groups[0].name = "常用指标";
        zbcollect.system_groups[0].add_entry("和值", "z_hz");
        zbcollect.system_groups[0].add_entry("百位", "z_num1");
        zbcollect.user_groups.resize(1);
        zbcollect.user_groups[0].name = "自定义指标集一";
        // Does not compile, on purpose: the open bracket is never closed. The tests click it to
        // see that the editor keeps its former state.
        zbcollect.user_groups[0].add_entry("坏指标", "z_hz+(");
        reset_chart_system();
        tgrid_admin& c = *chart_system;
        c.class_names[0] = "基本";
        c.class_names[1] = "和值类";
        c.class_count = 2;
        c.grid_count = 1;
        c.grids[0].str_grid_mm = "已有图表";
        c.grids[0].grid_class = 1;
        c.grids[0].chart_item_count = 1;
        c.grids[0].items[0].str_caption = "跨度";
        c.grids[0].items[0].str_zb = "z_kd";
        // Style 1 is a trend chart; the tests also use 0 for a data column, 2 for a distribution
        // and 3 for a list.
        c.grids[0].items[0].grid_style = 1;
        // Several tests look for this 9 after a refusal to show that the item was not overwritten.
        c.grids[0].items[0].zbqz_to = 9;
    }
    // The collection and the chart system are globals, so they are emptied here to keep one test's
    // charts out of the next.
    void TearDown() override {
        zbcollect.clear();
        reset_chart_system();
        analysis_view_fixture::TearDown();
    }
    // Looks the node up in the tree at each call. The group must exist, since its pointer is used
    // without a test.
    QTreeWidgetItem* node(int group, int entry) const { return editor().tv_zb->topLevelItem(group)->child(entry); }
    void click_node(int group, int entry) {
        Tf_grid_editor& d = editor();
        d.tv_zb->setCurrentItem(node(group, entry));
        // Making an item current is not a click, so the click handler is called by hand to load
        // the indicator into the boxes.
        d.tv_zbClick();
    }
    static Tf_grid_editor& editor() { return grid_editor_dialog(); }
    // Copies the texts out so that they can be compared as one list. They run from the start of
    // the test or from the last clear() of notes_.messages.
    std::vector<std::string> message_texts() const {
        std::vector<std::string> out;
        for (const auto& m : notes_.messages) out.push_back(m.text);
        return out;
    }
    // Opens the editor on slot `slot` and runs fn inside it.
    int run_editor(int mode, int slot, const std::function<void(Tf_grid_editor&)>& fn) {
        Tf_grid_editor& d = editor();
        // The fields have to be set before exec(), as the dialog reads them when it opens. With
        // mode 1 it shows the chart of the slot, with mode 0 a new chart with a default name and
        // no items.
        d.edit_mode = mode;
        d.grid_index = slot;
        d.default_class = 0;
        test::when_modal([&](QWidget* w) {
            ASSERT_EQ(w, &d);
            fn(d);
            // Closes an editor that fn left open, since exec() would otherwise not return. It also
            // runs when an ASSERT inside fn fails, because that leaves fn alone; such a run ends
            // with 2.
            if (d.isVisible()) d.b_cancel->click();
        });
        return d.exec();
    }
};

TEST_F(chart_editor_test, show_selects_the_first_indicator_with_its_range_from_the_history) {
    // The expected range comes from the test's own reading of the CSV, not from the code that
    // fills the boxes.
    const auto [lo, hi] = csv_sum_range();
    run_editor(1, 0, [&](Tf_grid_editor& d) {
        EXPECT_EQ(d.windowTitle(), "走势图编辑器");
        EXPECT_EQ(d.e_grid_mm->text(), "已有图表");
        EXPECT_EQ(d.cb_grid_class->currentIndex(), 1);
        ASSERT_EQ(d.lb_grid->count(), 1);
        EXPECT_EQ(d.lb_grid->item(0)->text(), "跨度");
        // Nothing has been clicked yet: opening the editor alone selects the first indicator and
        // loads its caption, formula and range.
        EXPECT_EQ(d.tv_zb->currentItem(), node(0, 0));
        EXPECT_EQ(d.e_zb_mm->text(), "和值");
        EXPECT_EQ(d.cur_formula, "z_hz");
        EXPECT_EQ(d.me_zbqzfrom->text().toInt(), lo);
        EXPECT_EQ(d.me_zbqzto->text().toInt(), hi);
        EXPECT_TRUE(d.rb_grid_zsd->isChecked());
        EXPECT_FALSE(d.cb_tz_style->isChecked());
    });
}

TEST_F(chart_editor_test, three_items_added_and_confirmed_reach_the_chart) {
    // Slot 1 holds no chart yet, so whatever is found there afterwards came from this dialog.
    const int result = run_editor(0, 1, [&](Tf_grid_editor& d) {
        EXPECT_EQ(d.e_grid_mm->text(), "自定义图表");
        EXPECT_EQ(d.cb_grid_class->currentIndex(), 0);
        EXPECT_EQ(d.lb_grid->count(), 0);
        // 和值 as a trend chart
        d.b_add->click();
        // 百位 as a data column with the feature 奇偶
        click_node(0, 1);
        d.rb_grid_sjd->click();
        d.cb_tz_style->click();
        // A feature takes the place of text replacement and decimal handling, so both controls are
        // locked; the stored item accordingly has an empty str_a and szws 0.
        EXPECT_FALSE(d.cb_wz_replace->isEnabled());
        EXPECT_FALSE(d.cb_szws->isEnabled());
        d.b_add->click();
        // a list of the odd numbers
        d.rb_grid_lb->click();
        // For a list the instruction is what matters; it is stored in str_b, which is checked
        // after OK.
        d.e_fbd_param->setText("js");
        d.e_zb_mm->setText("奇数号码");
        d.b_add->click();
        ASSERT_EQ(d.lb_grid->count(), 3);
        EXPECT_EQ(d.lb_grid->item(0)->text(), "和值");
        EXPECT_EQ(d.lb_grid->item(1)->text(), "百位（特征：奇偶）");
        EXPECT_EQ(d.lb_grid->item(2)->text(), "奇数号码");
        // the chart of the slot is not touched before 确定
        EXPECT_EQ(chart_system->grids[1].chart_item_count, 0);
        // Selects the middle item and loads it back into the boxes, so that the picture shows a
        // stored item.
        d.lb_grid->setCurrentRow(1);
        d.lb_gridClick();
        screenshot(&d, "grid_editor_three_items.png");
        d.b_ok->click();
    });
    EXPECT_EQ(result, 1);
    const tgrid_item& g = chart_system->grids[1];
    ASSERT_EQ(g.chart_item_count, 3);
    EXPECT_EQ(g.items[0].str_zb, "z_hz");
    EXPECT_EQ(g.items[0].grid_style, 1);
    // A newly added item starts with both flags on. The test of 修改 below begins with both off to
    // show that they are kept.
    EXPECT_TRUE(g.items[0].bln_zx);
    EXPECT_TRUE(g.items[0].bln_ylz);
    EXPECT_EQ(g.items[1].str_zb, "z_num1");
    EXPECT_EQ(g.items[1].tz_style, 1);
    EXPECT_EQ(g.items[1].grid_style, 0);
    EXPECT_EQ(g.items[1].zbqz_from, 0);
    // One digit runs from 0 to 9, and this range was filled in by clicking the indicator, not
    // typed.
    EXPECT_EQ(g.items[1].zbqz_to, 9);
    EXPECT_EQ(g.items[1].str_a, "");
    EXPECT_EQ(g.items[1].szws, 0);
    EXPECT_EQ(g.items[2].grid_style, 3);
    EXPECT_EQ(g.items[2].str_b, "js");
    EXPECT_TRUE(message_texts().empty());
}

TEST_F(chart_editor_test, refusals_and_their_messages) {
    run_editor(1, 0, [&](Tf_grid_editor& d) {
        // With nothing current in the tree, 添加 has no indicator to take; 修改 is refused next
        // because no line of the list is selected.
        d.tv_zb->setCurrentItem(nullptr);
        d.b_add->click();
        d.b_modify->click();
        click_node(0, 0);
        // A distribution needs an instruction and the box is empty, which gives the third message.
        d.rb_grid_fbd->click();
        d.b_add->click();
        // Back to a trend chart, so that the missing instruction no longer gets in the way and the
        // empty end value is what is refused.
        d.rb_grid_zsd->click();
        d.me_zbqzto->setText("");
        d.b_add->click();
        EXPECT_EQ(d.lb_grid->count(), 1);
        // Four refusals later the work copy still has its one item, the same as the list shows.
        EXPECT_EQ(d.work_grid->chart_item_count, 1);
    });
    const std::vector<std::string> m = message_texts();
    // A fatal check, because the lines below index the list and would read past its end if a
    // message were missing.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0], "请先在左侧列表里选中要添加的指标");
    EXPECT_EQ(m[1], "请先选中右边的要修改的分项");
    EXPECT_EQ(m[2], "分布图或列表指令处不能为空!");
    EXPECT_NE(m[3].find("“”"), std::string::npos) << m[3];
}

// A range that holds no value and a chart without a name are refused at
// their box, which is marked and keeps what was typed; the chart system is
// not touched.
TEST_F(chart_editor_test, a_reversed_range_and_a_blank_name_are_refused_at_their_box) {
    // A copy, not a reference, so that it keeps the state from before the editor ran.
    const tgrid_item before = chart_system->grids[0];
    run_editor(1, 0, [&](Tf_grid_editor& d) {
        click_node(0, 0);
        struct range_case {
            const char* from;
            const char* to;
            // Tells which box must carry the mark. A reversed range counts against the start
            // value, so 5 to 4 marks the from box; an empty end value marks the to box.
            bool to_marked;
            const char* message;
        };
        const range_case cases[] = {
            {"27", "0", false, "取值范围的起始值27大于结束值0，没有值能显示"},
            {"5", "4", false, "取值范围的起始值5大于结束值4，没有值能显示"},
            {"x", "9", false, "取值范围的起始值“x”不是整数"},
            {"0", "", true, "取值范围的结束值“”不是整数"},
        };
        for (QPushButton* command : {d.b_add, d.b_modify}) {
            // 修改 needs a selected line, or it would be refused for that reason and never get to
            // the range.
            d.lb_grid->setCurrentRow(0);
            for (const range_case& c : cases) {
                SCOPED_TRACE(c.message);
                // Each round compares the whole message list with one text, so the messages of the
                // round before have to go.
                notes_.messages.clear();
                d.me_zbqzfrom->setText(c.from);
                d.me_zbqzto->setText(c.to);
                command->click();
                EXPECT_EQ(message_texts(), std::vector<std::string>{c.message});
                QLineEdit* marked = c.to_marked ? d.me_zbqzto : d.me_zbqzfrom;
                QLineEdit* other = c.to_marked ? d.me_zbqzfrom : d.me_zbqzto;
                EXPECT_EQ(box_mark(marked).toStdString(), c.message);
                EXPECT_TRUE(box_mark(other).isEmpty());
                EXPECT_EQ(d.me_zbqzfrom->text().toStdString(), c.from);
                ASSERT_EQ(d.lb_grid->count(), 1);
                EXPECT_EQ(d.lb_grid->item(0)->text(), "跨度");
                // The item still ends at 9: the refusal came before anything was written, for 修改
                // as well as for 添加.
                EXPECT_EQ(d.work_grid->items[0].zbqz_to, 9);
            }
        }
        // one value is a range; the marks go
        d.me_zbqzfrom->setText("9");
        // From 9 to 9 is one value and is taken; the list grows from one line to two.
        d.me_zbqzto->setText("9");
        d.b_add->click();
        EXPECT_EQ(d.lb_grid->count(), 2);
        EXPECT_TRUE(box_mark(d.me_zbqzfrom).isEmpty());
        // a blank name keeps the editor open, marked
        for (const char* name : {"", "   "}) {
            notes_.messages.clear();
            d.e_grid_mm->setText(name);
            d.b_ok->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(message_texts(), std::vector<std::string>{"请输入图表名称。"});
            EXPECT_EQ(box_mark(d.e_grid_mm).toStdString(), "请输入图表名称。");
            EXPECT_EQ(d.e_grid_mm->text().toStdString(), name);
        }
    });
    // The editor was still open after the refused names, so run_editor cancelled it, and the item
    // added above did not reach the chart.
    EXPECT_EQ(chart_system->grids[0].str_grid_mm, before.str_grid_mm);
    EXPECT_EQ(chart_system->grids[0].chart_item_count, 1);
}

// A trend or distribution item draws one column per value of its range, and
// the chart's grid has 300 columns of which two are fixed: a range of more
// than 298 values is refused at 添加 and 修改, naming the range at the end
// box; 确定 after the refusals keeps the chart as it was.
TEST_F(chart_editor_test, a_range_wider_than_the_chart_can_draw_is_refused_at_its_box) {
    const std::string before = path("before.vg");
    const std::string after = path("after.vg");
    // The saved file serves as the yardstick: comparing its bytes with a later save covers the
    // whole chart system, not just chosen fields.
    ASSERT_TRUE(SaveChartSystem(before));
    struct range_case {
        int kind;  // 1 trend, 2 distribution, 0 data column
        const char* from;
        const char* to;
        const char* message;  // empty: taken
    };
    // The count of values is to - from + 1. So 0 to 297 and -5 to 292 both have 298 values and
    // fit, while 0 to 298 has 299 and is one too many. The same 0 to 298 would be no trouble for a
    // data column.
    const range_case cases[] = {
        {1, "0", "99999999", "取值范围的结束值99999999太大：取值范围0～99999999有100000000个值，一项最多画298列"},
        {1, "0", "298", "取值范围的结束值298太大：取值范围0～298有299个值，一项最多画298列"},
        {1, "-9999999", "9999999", "取值范围的结束值9999999太大：取值范围-9999999～9999999有19999999个值，一项最多画298列"},
        {2, "0", "298", "取值范围的结束值298太大：取值范围0～298有299个值，一项最多画298列"},
        {1, "0", "297", ""},
        {1, "-5", "292", ""},
        {2, "1", "298", ""},
        {0, "0", "99999999", ""},  // a data column is one column whatever its range
    };
    // Two separate openings: the refused cases run first and end with OK, to show that the chart
    // stayed as it was. The accepted ones change the work copy and would spoil that comparison.
    for (const bool refused : {true, false}) {
        run_editor(1, 0, [&](Tf_grid_editor& d) {
            click_node(0, 1);  // 百位
            // The order must follow range_case::kind, which is used as the index: 0 data column, 1
            // trend, 2 distribution.
            QRadioButton* kinds[] = {d.rb_grid_sjd, d.rb_grid_zsd, d.rb_grid_fbd};
            for (QPushButton* command : {d.b_add, d.b_modify}) {
                for (const range_case& c : cases) {
                    // Takes the cases that belong to this pass: those with a message when refused
                    // is true, those with an empty one otherwise.
                    if ((*c.message != '\0') != refused) continue;
                    SCOPED_TRACE(std::string(c.from) + ".." + c.to + " kind " + std::to_string(c.kind));
                    // Selected anew for each case, because 修改 works on the selected line and the
                    // checks below look at item 0.
                    d.lb_grid->setCurrentRow(0);
                    const int count = d.lb_grid->count();
                    kinds[c.kind]->click();
                    // Keeps a distribution from being refused for its empty instruction, so that
                    // the range is what decides.
                    d.e_fbd_param->setText("fbd_jo");
                    d.me_zbqzfrom->setText(c.from);
                    d.me_zbqzto->setText(c.to);
                    notes_.messages.clear();
                    command->click();
                    if (refused) {
                        EXPECT_EQ(message_texts(), std::vector<std::string>{c.message});
                        EXPECT_EQ(box_mark(d.me_zbqzto).toStdString(), c.message);
                        EXPECT_EQ(d.me_zbqzto->text().toStdString(), c.to);
                        EXPECT_EQ(d.lb_grid->count(), count);
                        EXPECT_EQ(d.work_grid->items[0].zbqz_to, 9);
                        EXPECT_EQ(d.work_grid->items[0].str_zb, "z_kd");
                    } else {
                        EXPECT_TRUE(message_texts().empty());
                        EXPECT_TRUE(box_mark(d.me_zbqzto).isEmpty());
                        // 添加 puts the new item at the end, at the old count; 修改 overwrites item 0
                        // and leaves the count alone.
                        const int at = command == d.b_add ? count : 0;
                        ASSERT_EQ(d.lb_grid->count(), command == d.b_add ? count + 1 : count);
                        EXPECT_EQ(d.work_grid->items[static_cast<std::size_t>(at)].zbqz_from, std::stoi(c.from));
                        EXPECT_EQ(d.work_grid->items[static_cast<std::size_t>(at)].zbqz_to, std::stoi(c.to));
                    }
                }
            }
            // The accepted pass has no OK. run_editor cancels it, so its items go no further than
            // the work copy.
            if (refused) d.b_ok->click();  // the chart as it was
        });
        if (refused) {
            ASSERT_TRUE(SaveChartSystem(after));
            EXPECT_EQ(test::file_bytes(before), test::file_bytes(after));
        }
    }
}

TEST_F(chart_editor_test, up_and_down_move_the_item_and_its_line_with_the_selection) {
    run_editor(1, 0, [&](Tf_grid_editor& d) {
        d.b_add->click();  // 和值 after 跨度
        // Both buttons work on the selected line, here the new 和值 in second place.
        d.lb_grid->setCurrentRow(1);
        d.b_up->click();
        // The selection moves with the item, so a second click goes on moving the same one instead
        // of its neighbour.
        EXPECT_EQ(d.lb_grid->currentRow(), 0);
        EXPECT_EQ(d.lb_grid->item(0)->text(), "和值");
        EXPECT_EQ(d.work_grid->items[0].str_zb, "z_hz");
        // The list line and the stored item are two separate things that share an index; both have
        // to be swapped, or a later change would hit the wrong item.
        EXPECT_EQ(d.work_grid->items[1].str_zb, "z_kd");
        d.b_up->click();  // already first
        EXPECT_EQ(d.work_grid->items[0].str_zb, "z_hz");
        d.b_down->click();
        EXPECT_EQ(d.lb_grid->currentRow(), 1);
        EXPECT_EQ(d.lb_grid->item(1)->text(), "和值");
        EXPECT_EQ(d.work_grid->items[1].str_zb, "z_hz");
        d.b_down->click();  // already last
        EXPECT_EQ(d.work_grid->items[1].str_zb, "z_hz");
        // Moves past either end neither lose nor double an item.
        EXPECT_EQ(d.work_grid->chart_item_count, 2);
    });
}

TEST_F(chart_editor_test, the_62nd_item_is_refused) {
    tgrid_item& g = chart_system->grids[0];
    // Raising the count is enough to fill the chart: 61 items, the first of them 跨度 and the rest
    // as the reset left them.
    g.chart_item_count = chart_item_slots;
    run_editor(1, 0, [&](Tf_grid_editor& d) {
        d.b_add->click();
        EXPECT_EQ(d.work_grid->chart_item_count, 61);
        EXPECT_EQ(d.lb_grid->count(), 61);
        // Confirming the full chart is still allowed; it writes back 61 items, and the refused 添加
        // remains the one message.
        d.b_ok->click();
    });
    EXPECT_EQ(chart_system->grids[0].chart_item_count, 61);
    ASSERT_EQ(message_texts().size(), 1u);
    EXPECT_NE(message_texts()[0].find("61"), std::string::npos);
}

TEST_F(chart_editor_test, modify_keeps_line_and_omission_and_a_click_restores_the_instruction) {
    tgrid_item& g = chart_system->grids[0];
    g.items[0].grid_style = 2;
    g.items[0].str_b = "z_num1\\z_num2\\fbd_jo";
    // Both flags are set against the defaults of a new item. If 修改 built the item from scratch,
    // they would come back as true.
    g.items[0].bln_zx = false;
    g.items[0].bln_ylz = false;
    run_editor(1, 0, [&](Tf_grid_editor& d) {
        d.lb_grid->setCurrentRow(0);
        // Loads the item into the boxes, which brings back its style, instruction and formula. 修改
        // stores what the boxes hold, so without this step the tree's first indicator would
        // replace z_kd.
        d.lb_gridClick();
        EXPECT_TRUE(d.rb_grid_fbd->isChecked());
        EXPECT_EQ(d.e_fbd_param->text(), "z_num1\\z_num2\\fbd_jo");
        EXPECT_EQ(d.cur_formula, "z_kd");
        d.e_zb_mm->setText("跨度分布");
        d.b_modify->click();
        EXPECT_EQ(d.lb_grid->item(0)->text(), "跨度分布");
        d.b_ok->click();
    });
    EXPECT_EQ(chart_system->grids[0].items[0].str_caption, "跨度分布");
    EXPECT_FALSE(chart_system->grids[0].items[0].bln_zx);
    EXPECT_FALSE(chart_system->grids[0].items[0].bln_ylz);
    // The instruction makes the whole round from the item to the box and back with its backslashes
    // unchanged.
    EXPECT_EQ(chart_system->grids[0].items[0].str_b, "z_num1\\z_num2\\fbd_jo");
}

TEST_F(chart_editor_test, cancel_after_add_delete_and_clear_leaves_the_file_as_it_was) {
    const std::string before = path("before.vg");
    const std::string after = path("after.vg");
    ASSERT_TRUE(SaveChartSystem(before));
    const int result = run_editor(1, 0, [&](Tf_grid_editor& d) {
        d.b_add->click();
        d.lb_grid->setCurrentRow(0);
        d.b_deleteClick();
        d.b_add->click();
        d.b_clear->click();
        EXPECT_EQ(d.lb_grid->count(), 0);
        d.b_cancel->click();
    });
    EXPECT_EQ(result, 2);
    ASSERT_TRUE(SaveChartSystem(after));
    // Add, delete and clear all happened in the work copy; an equal file shows that none of them
    // touched the stored charts.
    EXPECT_EQ(test::file_bytes(before), test::file_bytes(after));
}

TEST_F(chart_editor_test, processing_appends_its_caption_and_a_bad_formula_changes_nothing) {
    run_editor(0, 1, [&](Tf_grid_editor& d) {
        // Registered while the editor is itself modal, this one waits for the next dialog. It must
        // come before the click on b_zbjg, which does not return until that inner dialog has
        // closed.
        test::when_modal([](QWidget* w) {
            auto* cook = qobject_cast<Tf_zbcook*>(w);
            ASSERT_NE(cook, nullptr);
            EXPECT_EQ(cook->cb_style->currentIndex(), 0);
            EXPECT_EQ(cook->cb_style->count(), 21);
            screenshot(cook, "zbcook.png");
            // Accepts the first style as it stands, which takes the remainder after dividing by 3.
            cook->b_ok->click();
        });
        d.b_zbjg->click();
        EXPECT_EQ(d.e_zb_mm->text(), "和值除3余数");
        // The old formula is put in brackets, so the remainder applies to the whole of it even
        // when it is a sum. The range follows from the new formula: remainders of 3 run from 0 to
        // 2.
        EXPECT_EQ(d.cur_formula, "(z_hz)%3");
        EXPECT_EQ(d.me_zbqzfrom->text(), "0");
        EXPECT_EQ(d.me_zbqzto->text(), "2");
        // the bad indicator of the tree: caption, formula, range and the
        // tree's choice kept, so 添加 cannot store 坏指标 over (z_hz)%3
        click_node(1, 0);
        EXPECT_EQ(d.e_zb_mm->text(), "和值除3余数");
        EXPECT_EQ(d.cur_formula, "(z_hz)%3");
        EXPECT_EQ(d.me_zbqzto->text(), "2");
        EXPECT_EQ(d.tv_zb->currentItem(), node(0, 0));
        // a processed formula that does not compile
        d.cur_formula = "z_hz+(";
        d.e_zb_mm->setText("坏");
        test::when_modal([](QWidget* w) {
            auto* cook = qobject_cast<Tf_zbcook*>(w);
            ASSERT_NE(cook, nullptr);
            cook->b_ok->click();
        });
        d.b_zbjg->click();
        EXPECT_EQ(d.e_zb_mm->text(), "坏");
        // The formula is as it was before processing, without the added brackets and remainder,
        // and the range is still the last good one.
        EXPECT_EQ(d.cur_formula, "z_hz+(");
        EXPECT_EQ(d.me_zbqzto->text(), "2");
    });
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"指标有误", "指标有误"}));
}

TEST_F(chart_editor_test, another_indicator_that_does_not_compile_changes_nothing) {
    run_editor(0, 1, [&](Tf_grid_editor& d) {
        test::when_modal([](QWidget* w) {
            auto* chooser = qobject_cast<Tf_zbchoose*>(w);
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->windowTitle(), "指标选择");
            // The chooser opens on the editor's current formula.
            EXPECT_EQ(chooser->e_zbcode->text(), "z_hz");
            chooser->e_zbcode->setText("z_hz + (");
            chooser->e_zbname->setText("坏的");
            // Ends the chooser as confirmed without using its own button, so the broken formula
            // gets back to the editor and its check is what is tested.
            chooser->done(1);
        });
        d.b_nxzb->click();
        EXPECT_EQ(d.e_zb_mm->text(), "和值");
        EXPECT_EQ(d.cur_formula, "z_hz");
        test::when_modal([](QWidget* w) {
            auto* chooser = qobject_cast<Tf_zbchoose*>(w);
            ASSERT_NE(chooser, nullptr);
            chooser->e_zbcode->setText("z_num1 + z_num2");
            chooser->e_zbname->setText("百十和");
            chooser->done(1);
        });
        d.b_nxzb->click();
        EXPECT_EQ(d.e_zb_mm->text(), "百十和");
        // The blanks of the typed formula are gone in the stored one.
        EXPECT_EQ(d.cur_formula, "z_num1+z_num2");
        // Two digits add up to at most 9 + 9 = 18, so the range was worked out again for the new
        // formula.
        EXPECT_EQ(d.me_zbqzto->text(), "18");
    });
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"指标有误"}));
}

// ---------------------------------------------------------------- class editor

TEST_F(chart_editor_test, class_editor_shows_the_current_list_and_refuses_dropping_a_used_class) {
    tgrid_admin& c = *chart_system;
    for (int k = 0; k < 8; ++k) c.class_names[static_cast<std::size_t>(k)] = "旧" + std::to_string(k);
    c.class_count = 8;
    Tf_ver_zsd_style_editor& d = class_editor_dialog();
    // The names 旧5 to 旧7 are still in the array. The blank row 5 below shows that class_count, not
    // the names, decides what is listed.
    c.class_count = 5;  // a list of 5 opened after one of 8
    test::when_modal([&](QWidget*) {
        EXPECT_EQ(d.sg_grid_class->item(4, 1)->text(), "旧4");
        EXPECT_EQ(d.sg_grid_class->item(5, 1)->text(), "");
        // The first column counts from 0, so the third row reads 2. The refusal further down uses
        // the same numbers.
        EXPECT_EQ(d.sg_grid_class->item(2, 0)->text(), "2");
        screenshot(&d, "class_editor.png");
        d.b_ok->click();
    });
    EXPECT_EQ(d.exec(), 1);
    EXPECT_EQ(c.class_count, 5);
    // row 3 emptied with named rows after it: told, the dialog stays, nothing changes
    test::when_modal([&](QWidget*) {
        // Leaves a gap: closing it would shift the later classes, and charts refer to their class
        // by its number.
        d.sg_grid_class->item(2, 1)->setText("");
        d.b_ok->click();
        EXPECT_TRUE(d.isVisible());
        screenshot(&d, "class_editor_blank_row_refused.png");
        d.b_cancel->click();
    });
    EXPECT_EQ(d.exec(), 2);
    EXPECT_EQ(c.class_count, 5);
    ASSERT_EQ(message_texts().size(), 1u);
    EXPECT_TRUE(message_texts()[0].starts_with("序号2的类型名称是空的，而其后序号3还有“旧3”")) << message_texts()[0];
    // rows 3 to 5 emptied while chart 0 belongs to class 1 and none to a later one
    c.grids[0].grid_class = 1;
    test::when_modal([&](QWidget*) {
        // Empties the end of the list with no named row after it. That is no gap, so the count
        // simply drops from 5 to 2.
        for (int r = 2; r < 5; ++r) d.sg_grid_class->item(r, 1)->setText("");
        d.b_ok->click();
    });
    EXPECT_EQ(d.exec(), 1);
    EXPECT_EQ(c.class_count, 2);
    EXPECT_EQ(c.class_names[1], "旧1");
    // now a chart in class 1: emptying row 2 is refused and the dialog stays
    test::when_modal([&](QWidget*) {
        // Blanks count as an empty name. Row 1 is now the last class, so there is no gap; what
        // stands against it is chart 0, which belongs to it.
        d.sg_grid_class->item(1, 1)->setText("  ");
        d.b_ok->click();
        EXPECT_TRUE(d.isVisible());
        d.b_cancel->click();
    });
    EXPECT_EQ(d.exec(), 2);
    EXPECT_EQ(c.class_count, 2);
    ASSERT_EQ(message_texts().size(), 2u);
    // The message names the class that is still in use, so the user can tell which row to restore.
    EXPECT_NE(message_texts()[1].find("旧1"), std::string::npos);
}

// A class name is typed in its cell through a box of one line: a long paste
// or a line break is refused as it comes, naming the column, the cell keeping
// its name (the cell's edit line cut the paste at 32767 characters unseen).
TEST_F(chart_editor_test, a_class_cell_refuses_a_long_paste_and_a_line_break_naming_its_column) {
    tgrid_admin& c = *chart_system;
    c.class_names[0] = "旧0";
    c.class_count = 1;
    Tf_ver_zsd_style_editor& d = class_editor_dialog();
    test::when_modal([&](QWidget*) {
        const QModelIndex cell = d.sg_grid_class->model()->index(0, 1);
        // The first text is 2 << 20 = 2097152 characters long, the second is short but has a line
        // break. Each must be refused as a whole, not cut or flattened.
        for (const QString& text : {QString(2 << 20, QChar('x')), QStringLiteral("类A\n类B")}) {
            d.sg_grid_class->setCurrentIndex(cell);
            d.sg_grid_class->edit(cell);
            QApplication::processEvents();
            // Item views place the cell's editor inside their viewport, which is why it is looked
            // for there. This needs the events processed first and at most one editor open.
            auto* editor = d.sg_grid_class->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            // With everything selected, an accepted insert would replace the name completely, so
            // the unchanged text below proves the refusal.
            editor->selectAll();
            editor->insert(text);
            EXPECT_EQ(editor->text(), "旧0");
            ASSERT_EQ(message_texts().size(), 1u);
            EXPECT_TRUE(message_texts()[0].starts_with("类型名称")) << message_texts()[0];
            // Return commits the editor's text to the cell. Since the paste was refused, what is
            // committed is the old name.
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();  // the closed editor goes
            EXPECT_EQ(d.sg_grid_class->item(0, 1)->text(), "旧0");
            // The next round again expects exactly one message.
            notes_.messages.clear();
        }
        d.b_cancel->click();
    });
    EXPECT_EQ(d.exec(), 2);
    EXPECT_EQ(c.class_names[0], "旧0");
}

// ---------------------------------------------------------------- text list

TEST_F(chart_editor_test, text_list_from_a_missing_file_writes_an_empty_file_and_cancel_writes_nothing) {
    Tf_wz_replace& d = wz_replace_dialog();
    // The path is set before opening, as the dialog loads its list from there; a file that does
    // not exist gives an empty list.
    d.list_file_path = path("wz_replace.txt");
    // Text standing in the edit box is not an entry. It has not been added, so the confirmed list
    // below is still written as an empty file.
    d.Edit1->setText("大\\小");
    test::when_modal([&](QWidget*) {
        EXPECT_EQ(d.ListBox1->count(), 0);
        d.Button5->click();
    });
    EXPECT_EQ(d.exec(), 2);
    EXPECT_FALSE(file_exists(d.list_file_path));
    test::when_modal([&](QWidget*) { d.Button4->click(); });
    EXPECT_EQ(d.exec(), 1);
    EXPECT_EQ(test::file_bytes(d.list_file_path), "");
    // entries added, an empty one among them; clicking a line takes it back
    test::when_modal([&](QWidget*) {
        d.Edit1->setText(" 0,1\\2,3\\4,5,6\\7,8,9 ");
        d.Button1->click();
        // An empty entry is allowed and must survive as an empty line in the file.
        d.Edit1->setText("");
        d.Button1->click();
        d.Edit1->setText("大\\小");
        d.Button1->click();
        d.ListBox1->setCurrentRow(0);
        // Selecting a row from code does not send itemClicked, so the signal is sent by hand to
        // start the handler that copies the line into the edit box.
        emit d.ListBox1->itemClicked(d.ListBox1->item(0));
        screenshot(&d, "wz_replace.png");
        d.Button4->click();
    });
    EXPECT_EQ(d.exec(), 1);
    // The blanks typed around the entry were cut off when it was added; both the box and the file
    // show it without them.
    EXPECT_EQ(d.Edit1->text(), "0,1\\2,3\\4,5,6\\7,8,9");
    // Three entries make three lines, each ended by CR LF, the empty one being just the line end.
    // The Chinese text is stored in GBK, two bytes for each character, with the plain backslash
    // between them.
    EXPECT_EQ(test::file_bytes(d.list_file_path), "0,1\\2,3\\4,5,6\\7,8,9\r\n\r\n\xB4\xF3\\\xD0\xA1\r\n");
}

TEST_F(chart_editor_test, a_failed_text_list_write_keeps_the_dialog_open) {
    Tf_wz_replace& d = wz_replace_dialog();
    // The folder does not exist, so the file cannot be created and the write on confirming must
    // fail.
    d.list_file_path = path("missing_folder/wz_fq.txt");
    test::when_modal([&](QWidget*) {
        d.Edit1->setText("a");
        d.Button1->click();
        d.Button4->click();
        // The dialog stays open after the failed write, so the typed entries are not lost and can
        // still be saved or given up.
        EXPECT_TRUE(d.isVisible());
        // Cancel is needed to end exec(), which then returns 2 and sends no second message.
        d.Button5->click();
    });
    EXPECT_EQ(d.exec(), 2);
    EXPECT_FALSE(file_exists(d.list_file_path));
    EXPECT_EQ(message_texts().size(), 1u);
}

}  // namespace
}  // namespace luvaro
