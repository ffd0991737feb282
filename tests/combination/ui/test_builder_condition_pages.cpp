// The builder's condition pages and their pickers: the common-indicator
// page's analysis, typed values, summary and ticks on every shipped code; the
// custom conditions made, modified, marked and exported; the advanced rows;
// the number picker "取值选择" and the indicator chooser "指标选择". On the
// real 福彩3D history each page and the two dialogs are written as PNGs when
// LUVARO_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>

#include "analysis/analysis_globals.h"
#include "combination/condition_tables_edit.h"
#include "combination/ui/two_zone_pages.h"
#include "data/game_records.h"
#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/builder_fixture.h"
#include "combination/common_indicators.h"
#include "combination/ui/advanced_rows_page.h"
#include "combination/ui/common_indicator_page.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/picker_dialogs.h"
#include "combination/ui/result_tools_dialogs.h"
#include "combination/ui/tf_getchoiceextend.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "data/collections.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "platform/pictures.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"
#include "support/fc3d_history.h"
#include "platform/ui/typed_box.h"
#include "support/ui/modal_dialogs.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// Fixture for tests that drive the builder window and its dialogs through clicks and edits, then
// check the widgets, the shared condition tables and the messages gathered in notes_. A test first
// sets draws and files, then calls open_window, which builds the window over them. Dialogs run
// modally, so the handler given to test::when_modal has to be registered before the call that
// opens the dialog, and it must close the dialog or that call does not return.
class builder_pages_ui_test : public test::builder_test {
protected:
    // Takes things down in dependency order: the window first, while the game row it was built on
    // still stands, then the view, the two shared pickers, the collection and the globals, and the
    // base class last. Deleting a null picker does nothing, so a test that opened neither passes
    // through here unharmed.
    void TearDown() override {
        window.reset();
        // Runs just for tests that called play_ssq. current_game must still be the index used
        // there, or the saved row would land on another game. The extra zone's globals are zeroed
        // along with it, so the next test does not start with a blue zone.
        if (ssq_) {
            game_table[current_game] = *ssq_;
            has_extra = 0;
            extra_min = extra_max = 0;
        }
        // The global pointer is cleared before the view it points to is destroyed, and it is left
        // alone when it points to some other view.
        if (f_zbpxz == view.get()) f_zbpxz = nullptr;
        view.reset();
        delete f_getchoiceextend;
        delete f_zbchoose;
        zbcollect.clear();
        reset_shell_globals();
        builder_test::TearDown();
    }

    // 双色球's zones (six reds 01..33 and a blue 01..16), 20 draws and its
    // labels on the current game's row; the row is put back at the end.
    void play_ssq() {
        // The zones come before the draws, which are filled for the zones in force.
        test::use_ssq_zones();
        test::fill_ssq_draws(20);
        // Copied before the two labels below are written, so the row that TearDown puts back does
        // not carry them.
        ssq_ = game_table[current_game];
        game_table[current_game].main_label = "红号";
        game_table[current_game].extra_label = "蓝号";
    }
    // Empty unless play_ssq ran; TearDown takes a value here as the sign that a game row has to be
    // restored.
    std::optional<tcpstyle> ssq_;

    // Call this after the draws and the collection or funcpart file are in place; the tests that
    // need them write them first. The fixed size of 1200 by 700 gives the table a known area to
    // paint its rows in.
    void open_window() {
        window = std::make_unique<Tf_zh>(nullptr);
        window->resize(1200, 700);
        window->show();
        // Lets the pending show and paint events run before a test asks for cell positions, which
        // cell_point takes from the painted grid.
        QApplication::processEvents();
    }

    // The centre of an indicator's cell after the last draw of the table.
    point_i cell_point(std::int32_t entry, std::int32_t column) {
        // Searches the painted rows for the one that stands for the entry and returns the middle
        // of its cell in the given column, in the coordinates i_loadzbMouseDown expects. A row
        // scrolled out of view is not found, so long tables must be scrolled first.
        const t_s_grid& grid = *window->sg_loadzb;
        // Grid row 0 is the header, so the search starts at 1.
        for (int r = 1; r < grid.painted_rows; ++r) {
            // Turns a grid row into a 0-based index into loadallinfo. With top_record 1, grid row
            // 1 is index 0; with top_record 5, grid row 1 is index 4.
            const std::int32_t t = grid.top_record + r - 2;
            if (t < 0 || t >= window->builder().loadallinfo().count) break;
            // For an indicator row kind holds its entry number; group headings have a negative
            // kind and so do not match.
            if (window->builder().loadallinfo().rows[static_cast<std::size_t>(t)].kind != entry) continue;
            const t_s_cell& cell = grid.cells(column, r);
            // The cell's own origin is shifted by 10 in both directions. For example a cell at x
            // 100 with width 80 gives 10 + 100 + 40 = 150.
            return {10 + cell.x + grid.GetColWidth(column) / 2, 10 + cell.y + indicator_table_row_height / 2};
        }
        // Reported without stopping the test, because a function that returns a value cannot use a
        // fatal assertion. The point returned lies outside the table.
        ADD_FAILURE() << "indicator " << entry << " is not drawn";
        return {-1, -1};
    }

    // Writes the collection in GBK. A line starting with <<< opens a group, and a further line is
    // a name, a space and a code. Entry numbers used in the tests count the code lines alone, from
    // 0 and across groups.
    void write_collection(const std::string& text) { write_bytes("database/syszbcollect_p30.zbc", utf8_to_gbk(text)); }

    std::unique_ptr<Tf_zh> window;
    std::unique_ptr<Tf_zbpxz> view;
};

// ---------------------------------------------------------------- 常用指标

TEST_F(builder_pages_ui_test, a_click_on_the_values_types_them_or_gives_a_range_in_quick_values) {
    // The sums of these draws are 6, 15 and 24, which the dialog is expected to offer as its first
    // range.
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    write_collection("<<<号码\r\n百位 z_num1\r\n和值 z_hz\r\n坏 z_num1+\r\n");
    open_window();
    // Entry 1 is 和值. The reference is read again after later clicks, so it relies on the entries
    // staying where they are meanwhile.
    tloadzbinfo_data& e = window->builder().loadzbinfo().entries[1];
    // A fatal assertion inside the handler leaves just the handler, and a dialog that never opened
    // would run no checks at all. The flag lets the test body notice both.
    bool seen = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_quickqz*>(w);
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_EQ(d->windowTitle(), "和值");
        EXPECT_EQ(d->regular_from, 6);  // sums 6, 15, 24
        EXPECT_EQ(d->regular_to, 24);
        EXPECT_EQ(d->gb_from->currentText(), "6");
        EXPECT_EQ(d->gb_to->currentText(), "24");
        EXPECT_EQ(d->e_qz->text(), "");
        EXPECT_EQ(d->zb_code, "z_hz");
        d->rb_qz->setChecked(true);
        // Mixes a comma and a space as separators and is out of order; the entry is expected to
        // hold 2, 4, 10.
        d->e_qz->setText("10,2 4");
        d->b_ok->click();
    });
    // Does not return until the handler above has closed the dialog, so the entry can be read
    // right after it.
    window->i_loadzbMouseDown(cell_point(1, column_values));
    ASSERT_TRUE(seen);
    ASSERT_EQ(e.value_count, 3);
    EXPECT_EQ((std::vector<std::int32_t>(e.values.begin(), e.values.begin() + 3)), (std::vector<std::int32_t>{2, 4, 10}));
    // Grid row 3 is 和值: row 0 is the header, row 1 the group heading 号码 and row 2 百位.
    EXPECT_EQ(window->sg_loadzb->GetCellText(column_values, 3), "2 4 10");

    // Again: the dialog shows the chosen values; a range replaces them.
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_quickqz*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->e_qz->text(), "2 4 10 ");
        // The range boxes now start from the lowest and highest chosen value, 2 and 10, and no
        // longer from the 6 and 24 of the draws.
        EXPECT_EQ(d->gb_from->currentText(), "2");
        EXPECT_EQ(d->gb_to->currentText(), "10");
        // The range 5 to 7 expands to 5, 6, 7. That is three values again, so the count alone
        // would not show the change and the ends are compared as well.
        d->rb_setfw->setChecked(true);
        d->gb_from->setCurrentText("5");
        d->gb_to->setCurrentText("7");
        d->b_ok->click();
    });
    window->i_loadzbMouseDown(cell_point(1, column_values));
    ASSERT_EQ(e.value_count, 3);
    EXPECT_EQ(e.values[0], 5);
    EXPECT_EQ(e.values[2], 7);

    // A faulty code opens nothing and says so.
    window->i_loadzbMouseDown(cell_point(2, column_values));
    ASSERT_EQ(notes_.messages.size(), 1u);
    // rfind with start position 0 matches at the beginning alone, so this checks the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(notes_.messages[0].text.rfind("指标(坏)有误，不能取值", 0), 0u) << notes_.messages[0].text;
    EXPECT_EQ(window->builder().loadzbinfo().entries[2].value_count, 0);
}

// Clicks the name cell of two indicators and follows the result into the working draws, the
// analysis view and the management window, which must agree on code, name and value range.
TEST_F(builder_pages_ui_test, a_click_on_the_name_shows_the_indicator_in_the_analysis_view) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    write_collection("<<<号码\r\n百位 z_num1\r\n前二和 [q]z_num1+z_num2*10\r\n");
    view = std::make_unique<Tf_zbpxz>(nullptr);
    // The click reaches the view through this global, so it has to be set before the window is
    // used.
    f_zbpxz = view.get();
    auto management = std::make_unique<Tf_zbpx>(nullptr);
    // A leftover bound. The click must empty it, which is checked further down, or the old bound
    // would be applied to the newly shown indicator.
    management->me_zbqzfrom->setText("5");
    open_window();
    struct {
        std::int32_t entry;
        // For the second case the [q] prefix makes the code run left to right: draw 1 2 3 gives (1
        // + 2) * 10 = 30. With the usual precedence it would be 1 + 20 = 21.
        std::vector<std::int32_t> values;
        std::int32_t from, to;
        const char* code;
        const char* name;
    } const cases[] = {
        {0, {1, 4, 7}, 1, 7, "z_num1", "百位"},
        {1, {30, 90, 150}, 30, 150, "[q]z_num1+z_num2*10", "前二和"},  // read left to right
    };
    for (const auto& c : cases) {
        window->i_loadzbMouseDown(cell_point(c.entry, column_name));
        EXPECT_TRUE(view->isVisible());
        // Records count from 1 and the expected vector from 0. fields[10] is where the computed
        // indicator value stands in a record.
        for (std::int32_t r = 1; r <= 3; ++r)
            EXPECT_EQ(working_draw_data.Record(r).fields[10], c.values[static_cast<std::size_t>(r - 1)]) << c.code;
        EXPECT_EQ(view->qz_from, c.from);
        EXPECT_EQ(view->qz_to, c.to);
        EXPECT_EQ(view->windowTitle(), c.name);
        EXPECT_EQ(cur_zb_code, c.code);
        EXPECT_EQ(management->e_yyzb->text(), c.code);
        EXPECT_EQ(management->e_zbmm->text(), c.name);
        EXPECT_TRUE(management->rb_yyzb->isChecked());
        EXPECT_EQ(management->me_zbqzfrom->text(), "");
        // Closed at the end of the pass so that isVisible in the next pass shows what that click
        // did.
        view->close();
    }
    EXPECT_TRUE(notes_.messages.empty());
}

// The last tab acts as a button: clicking it opens a hint window with the counts, which the
// handler reads and closes.
TEST_F(builder_pages_ui_test, the_summary_tab_counts_the_ticked_indicators_in_the_hint_window) {
    set_draws({{1, 2, 3}});
    write_collection("<<<号码\r\n百位 z_num1\r\n十位 z_num2\r\n<<<和值\r\n和值 z_hz\r\n");
    open_window();
    window->i_loadzbMouseDown(cell_point(0, column_selected));
    window->i_loadzbMouseDown(cell_point(1, column_selected));
    tloadzbinfo& info = window->builder().loadzbinfo();
    // The value is put straight into the entry, without the dialog. 百位 then has one value and 十位
    // has none, which makes two ticked and one without values.
    info.entries[0].values[0] = 1;
    info.entries[0].value_count = 1;
    QString shown;
    test::when_modal([&](QWidget* w) {
        auto* hint = qobject_cast<Tf_hint*>(w);
        ASSERT_NE(hint, nullptr);
        shown = hint->m_hint->toPlainText();
        hint->done(1);
    });
    QTabBar* tabs = window->tc_regular;
    // Clicks the middle of the last tab, wherever its width puts it, so the test does not depend
    // on the number of tabs.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->count() - 1).center());
    // The second paragraph covers 号码 alone; the group 和值 has nothing ticked and gets no line.
    EXPECT_EQ(shown, "常用指标中，总共选定条件：2个，其中有1个条件未取值\n\n号码组共选定条件：2个，其中有1个条件未取值");
}

// Walks the whole shipped table and ticks each indicator by a click, which shows that the page
// accepts its code, then reloads to see that the ticks survive.
TEST_F(builder_pages_ui_test, every_shipped_code_can_be_ticked_on_the_page) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    write_bytes("database/syszbcollect_p30.zbc", test::file_bytes(test::shipped_file("database/syszbcollect_p30.zbc")));
    open_window();
    const tloadzbinfo& info = window->builder().loadzbinfo();
    const tloadallinfo& all = window->builder().loadallinfo();
    ASSERT_EQ(info.count, 139 + 34);  // the catalogue codes and the identifiers it does not describe
    for (std::int32_t r = 0; r < all.count; ++r) {
        const std::int32_t entry = all.rows[static_cast<std::size_t>(r)].kind;
        // Group headings have a negative kind and no tick box.
        if (entry < 0) continue;
        // Scrolling is needed because cell_point sees painted rows alone and the shipped table is
        // longer than the window. Setting r + 1 makes top_record r + 1, so grid row 1 maps back to
        // index r.
        window->sb_loadzb_v->setValue(r + 1);  // the row comes first below the header
        window->i_loadzbMouseDown(cell_point(entry, column_selected));
        EXPECT_EQ(info.entries[static_cast<std::size_t>(entry)].selected, 1) << info.entries[static_cast<std::size_t>(entry)].code;
    }
    // Read again (settings loaded), every tick stays on its code.
    window->OnSettingsLoaded();
    // The entries are read by index again after the reload; info still refers to the window's own
    // structure.
    for (std::int32_t i = 0; i < info.count; ++i) EXPECT_EQ(info.entries[static_cast<std::size_t>(i)].selected, 1);
}

// ---------------------------------------------------------------- 自定义指标

TEST_F(builder_pages_ui_test, a_custom_condition_is_chosen_picked_run_modified_and_marked) {
    // The hundreds digits are 1, 4 and 7, which gives the picker its range of 1 to 7.
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    zbcollect.system_groups.resize(2);
    zbcollect.system_groups[0].name = "号码";
    zbcollect.system_groups[0].add_entry("百位", "z_num1");
    zbcollect.system_groups[1].name = "遗漏";
    zbcollect.system_groups[1].add_entry("百位遗漏", "[q]z_num1yl");
    open_window();
    custom_conditions_page& page = *window->ts_zh_selfzb;
    bool picked = false;
    test::when_modal([&](QWidget* w) {
        auto* chooser = qobject_cast<Tf_zbchoose*>(w);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->mode, 1);
        // Without extra numbers the last system group is offered too.
        EXPECT_EQ(chooser->tv_zbzs->topLevelItemCount(), 2);
        // Blanks and capitals are typed on purpose; the stored code must come out as z_num1.
        chooser->e_zbcode->setText(" Z_Num1 ");
        chooser->e_zbname->setText(" 百位 ");
        // Registered inside the chooser's handler, before its 确定 is clicked, because accepting the
        // chooser is what brings up the value picker.
        test::when_modal([&](QWidget* p) {
            auto* d = qobject_cast<Tf_getchoiceextend_plus*>(p);
            ASSERT_NE(d, nullptr);
            picked = true;
            EXPECT_EQ(d->windowTitle(), "百位(取值选择)");
            EXPECT_EQ(d->value_lo(), 1);
            EXPECT_EQ(d->value_hi(), 7);
            EXPECT_FALSE(d->cb_selfzbrc->isChecked());
            d->set_ticked(4, true);
            d->set_ticked(7, true);
            // The name edited in the picker is the one stored, in place of the 百位 typed in the
            // chooser.
            d->e_zbmm->setText("百位甲");
            d->done(1);
        });
        chooser->b_ok->click();
    });
    page.b_addselfzb->click();
    ASSERT_TRUE(picked);
    ASSERT_EQ(selfzb_conds.count, 1);
    // Rows of selfzb_conds count from 1 while items of the list box count from 0, so row(1) and
    // item(0) are the same condition throughout these tests.
    EXPECT_EQ(selfzb_conds.row(1).code, "z_num1");
    EXPECT_EQ(selfzb_conds.row(1).name, "百位甲");
    ASSERT_EQ(page.lb_selfzb->count(), 1);
    EXPECT_EQ(page.lb_selfzb->item(0)->text(), "百位甲 取值: 4 7 ");

    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    std::vector<int> expected;
    // The expected result is worked out independently of the formula: 400 to 499 and 700 to 799,
    // 200 numbers.
    for (int v = 0; v < 1000; ++v)
        if (v / 100 == 4 || v / 100 == 7) expected.push_back(v);
    EXPECT_EQ(result_numbers(), expected);

    // Modify: the picker shows the values and the tolerance of the row.
    page.lb_selfzb->setCurrentRow(0);
    test::when_modal([&](QWidget* p) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(p);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->ticked(4));
        EXPECT_TRUE(d->ticked(7));
        EXPECT_FALSE(d->ticked(1));
        // 7 goes out and 1 comes in while 4 stays, so a correct change leaves two values, 1 and 4,
        // in ascending order although 1 was ticked last.
        d->set_ticked(7, false);
        d->set_ticked(1, true);
        d->cb_selfzbrc->setChecked(true);
        d->done(1);
    });
    page.b_selfzb_modifyClick();
    EXPECT_EQ(selfzb_conds.row(1).value_count, 2);
    EXPECT_EQ(selfzb_conds.row(1).values[0], 1);
    EXPECT_EQ(selfzb_conds.row(1).values[1], 4);
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 1);
    EXPECT_EQ(page.lb_selfzb->item(0)->text(), "百位甲 容错 取值: 1 4 ");  // the line the list shows on every reload
    // Clears the tolerance without a selection, and the list line must lose its 容错 at the same
    // time as the row.
    page.n_selfzb_allnorc->trigger();
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 0);
    EXPECT_EQ(page.lb_selfzb->item(0)->text(), "百位甲 取值: 1 4 ");

    // A second row; the first selected and marked, then deleted.
    add_formula("z_num2", {5});
    // The second row was appended to the table directly, so the list has to be refilled before it
    // shows there.
    window->RefreshSelfzbList();
    ASSERT_EQ(page.lb_selfzb->count(), 2);
    // Leaves item 0 as the sole selection; otherwise the mark could reach row 2 as well and the
    // check on it would fail.
    page.lb_selfzb->clearSelection();
    page.lb_selfzb->item(0)->setSelected(true);
    page.n_selfzb_selrc->trigger();
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 1);
    EXPECT_EQ(selfzb_conds.row(2).tolerant, 0);
    page.lb_selfzb->item(0)->setSelected(true);
    page.b_deleteselfzb->click();
    ASSERT_EQ(selfzb_conds.count, 1);
    // After the deletion the remaining row moves up and becomes row 1.
    EXPECT_EQ(selfzb_conds.row(1).code, "z_num2");
    EXPECT_EQ(page.lb_selfzb->item(0)->text(), "z_num2 取值: 5 ");

    // No focused line: a message.
    page.lb_selfzb->setCurrentRow(-1);
    page.b_selfzb_modifyClick();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "请先在自定义指标列表框中选择一项要修改的条件");

    // 清除 asks first.
    notes_.answer = false;
    // Answering no must leave the row in place. The second trigger answers yes and empties both
    // the table and the list; both questions are recorded, hence the size of 2.
    page.N30->trigger();
    EXPECT_EQ(selfzb_conds.count, 1);
    notes_.answer = true;
    page.N30->trigger();
    ASSERT_EQ(notes_.questions.size(), 2u);
    EXPECT_EQ(notes_.questions[1].text, "是否清除自定义指标条件列表中的所有条件？");
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_EQ(page.lb_selfzb->count(), 0);
}

// On 双色球 a custom row of the reds that reads the blue (kept from before
// such rows were refused) does not open 取值选择 on 修改: told why, unchanged.
TEST_F(builder_pages_ui_test, modify_does_not_offer_values_of_the_blue_on_the_reds_list) {
    play_ssq();
    open_window();
    // add_formula puts the row into the table without passing the page's checks, which is how a
    // row that the page would now refuse gets there.
    add_formula("f_num1", {1, 2});
    add_formula("z_num1", {3});
    window->RefreshSelfzbList();
    custom_conditions_page& page = *window->ts_zh_selfzb;
    page.lb_selfzb->setCurrentRow(0);
    page.b_selfzb_modifyClick();  // returns at once: no dialog to answer
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "“f_num1”读取蓝号，不能作为红号的过滤条件；蓝号的条件请在“双区号码”页中设置。");
    // The refusal must leave the row's two values as they were.
    EXPECT_EQ(selfzb_conds.row(1).value_count, 2);
    // the reds' row opens its values as ever
    bool picked = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        picked = true;
        // Closing without accepting is enough here, since what matters is that the picker opened.
        d->reject();
    });
    page.lb_selfzb->setCurrentRow(1);
    page.b_selfzb_modifyClick();
    EXPECT_TRUE(picked);
}

// A change of a row passes the door as its 添加 would: on 双色球 twice the red
// sum is even, 42..366 (163 values); 修改 to an odd value is refused in the
// words of 添加 and the row and its line stay as they were.
TEST_F(builder_pages_ui_test, a_modify_no_ticket_can_meet_is_refused_and_leaves_the_row) {
    play_ssq();
    open_window();
    // The smallest sum of six reds is 1 + 2 + ... + 6 = 21 and the largest 28 + ... + 33 = 183.
    // Doubled that gives 42 to 366 in steps of 2, so (366 - 42) / 2 + 1 = 163 values.
    add_formula("z_hz*2", {100});
    window->RefreshSelfzbList();
    custom_conditions_page& page = *window->ts_zh_selfzb;
    page.lb_selfzb->setCurrentRow(0);
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        d->set_ticked(100, false);
        // 101 lies inside the range but is odd, so a check of the two ends alone would let it
        // through.
        d->set_ticked(101, true);
        d->done(1);
    });
    page.b_selfzb_modifyClick();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "“z_hz*2”的取值只能是42到366之间的163个值，所选的取值“101”没有一注能满足，条件未修改，该行保持原样。");
    ASSERT_EQ(selfzb_conds.row(1).value_count, 1);
    EXPECT_EQ(selfzb_conds.row(1).values[0], 100);
    // The list line is compared too, so that a refused change does not show in the list while the
    // table keeps the old value.
    EXPECT_EQ(page.lb_selfzb->item(0)->text(), "z_hz*2 取值: 100 ");
}

// 常用指标's 取值显示 on 双色球: 主区和值 typed as 10 至 17 in 设定范围 (six reds
// sum to 21..183) is refused for the reason 添加 gives, said as a change
// refused, and the values stay empty.
TEST_F(builder_pages_ui_test, typed_common_values_no_ticket_can_meet_are_refused) {
    play_ssq();
    // the collection of six reds and a blue
    write_bytes("database/syszbcollect_p61.zbc", utf8_to_gbk("<<<和值\r\n主区和值 z_hz\r\n"));
    open_window();
    tloadzbinfo_data& e = window->builder().loadzbinfo().entries[0];
    ASSERT_EQ(e.code, "z_hz");
    // 10 to 17 lies wholly below the lowest sum of 21 and is refused. 20 to 22 contains 21 and 22,
    // so it is accepted, and it is stored whole, including the 20 that no ticket meets. One
    // reachable value is enough.
    for (const auto& [from, to, taken] : {std::tuple{"10", "17", false}, std::tuple{"20", "22", true}}) {
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_quickqz*>(w);
            ASSERT_NE(d, nullptr);
            d->rb_setfw->setChecked(true);
            d->gb_from->setCurrentText(from);
            d->gb_to->setCurrentText(to);
            d->b_ok->click();
        });
        // Cleared before the click so that the message count belongs to this pass alone.
        notes_.messages.clear();
        window->i_loadzbMouseDown(cell_point(0, column_values));
        if (taken) {
            EXPECT_TRUE(notes_.messages.empty());
            ASSERT_EQ(e.value_count, 3);
            EXPECT_EQ(e.values[0], 20);
        } else {
            ASSERT_EQ(notes_.messages.size(), 1u);
            EXPECT_EQ(notes_.messages[0].text,
                      "“主区和值”的取值只能是21到183，所选的取值“10 11 12 13 14 15 16 17”没有一注能满足，条件未修改，该行保持原样。");
            EXPECT_EQ(e.value_count, 0);
        }
    }
}

// Sends the tooltip event itself, without waiting for the hover delay, and reads the text that Qt
// then shows.
TEST_F(builder_pages_ui_test, the_hint_over_a_line_shows_it_with_its_place_in_the_list) {
    set_draws({{1, 2, 3}});
    open_window();
    add_formula("z_num1", {1});
    add_formula("z_num2", {2, 3}, true);
    window->RefreshSelfzbList();
    // The page has to be the current tab and its events processed before the item rectangles can
    // be relied on.
    window->PageControl2->setCurrentWidget(window->ts_zh_selfzb);
    QListWidget* list = window->ts_zh_selfzb->lb_selfzb;
    QApplication::processEvents();
    const QPoint at = list->visualItemRect(list->item(1)).center();
    // The event carries the position twice, within the viewport and on the screen. It goes to the
    // viewport because visualItemRect gives viewport coordinates.
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "z_num2 容错 取值: 2 3 \n当前行:2 总行数:2");
}

// A row made of combined conditions cannot be edited in the value picker, so 修改 hands its row
// number to edit_condition_group instead.
TEST_F(builder_pages_ui_test, modify_on_a_group_goes_to_the_group_editor) {
    set_draws({{1, 2, 3}});
    open_window();
    ASSERT_TRUE(append_formula_condition(
        editable_main_conditions(), {"E|0-1,K-A{[百位],[十位]},容错", "combine_cond(in(z_num1,1,2),in(z_num2,3),0,1)", true, {}}));
    window->RefreshSelfzbList();
    custom_conditions_page& page = *window->ts_zh_selfzb;
    EXPECT_EQ(page.lb_selfzb->item(0)->text(), "E|0-1,K-A{[百位],[十位]},容错");
    // Starts at 0, which is no valid table row, so a callback that did not run is told apart from
    // one called with row 1.
    std::int32_t row = 0;
    // Replaces the page's callback, so that no group editor opens and the row number can be
    // caught.
    page.edit_condition_group = [&](std::int32_t r) { row = r; };
    page.lb_selfzb->setCurrentRow(0);
    page.b_selfzb_modifyClick();  // no picker opens
    EXPECT_EQ(row, 1);
}

// addforselfzb moves the draw cursor to the last draw while the picker is open and must put it
// back whether the picker is accepted or cancelled. Its return value says if a row was added.
TEST_F(builder_pages_ui_test, an_export_from_another_window_adds_a_row_and_puts_the_cursor_back) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    open_window();
    // Set to 2 of 3 draws, so that neither the first nor the last record could pass for a restored
    // cursor.
    working_draw_data.SetRecNo(2);
    EXPECT_FALSE(window->addforselfzb("   ", "空"));  // nothing shown, nothing added
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_EQ(selfzb_conds.count, 0);

    test::when_modal([&](QWidget* p) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(p);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->e_zbmm->text(), "十位");
        EXPECT_EQ(working_draw_data.RecNo(), 3);  // on the last draw while picking
        d->set_ticked(5, true);
        d->done(1);
    });
    // The blanks around the code are trimmed before it is stored and before it becomes
    // cur_zb_code.
    EXPECT_TRUE(window->addforselfzb(" z_num2 ", "十位"));
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).code, "z_num2");
    EXPECT_EQ(cur_zb_code, "z_num2");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "过滤条件设置结果是：十位 取值: 5 。现已添加到rizu的自定义指标中。");

    // Cancelled: nothing added, the cursor back all the same.
    test::when_modal([&](QWidget* p) { qobject_cast<QDialog*>(p)->done(2); });
    EXPECT_FALSE(window->addforselfzb("z_num3", "个位"));
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    EXPECT_EQ(selfzb_conds.count, 1);

    // A game without extra numbers has no extra-number tables.
    EXPECT_FALSE(window->addforfqselfzb("f_num1", "副号"));
    // back() is used because the successful export above has already left a message of its own.
    EXPECT_EQ(notes_.messages.back().text, "本彩种没有副区，“副号”不能作为副区的过滤条件。");
}

// Exports to the blue zone's tables and checks which table receives the row, under which name, and
// that the list of main conditions stays empty.
TEST_F(builder_pages_ui_test, an_export_to_the_extra_zone_is_named_by_the_caption_and_not_listed_here) {
    game_table[current_game] = shipped_game(2);
    test::use_ssq_zones();
    test::fill_ssq_draws(30);
    open_window();
    test::when_modal([&](QWidget* p) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(p);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->e_zbmm->text(), "蓝号");
        // Changed on purpose: for the extra zone the name typed in the picker must have no effect
        // on the stored row.
        d->e_zbmm->setText("改过的名");
        d->set_ticked(5, true);
        d->done(1);
    });
    EXPECT_TRUE(window->addforfqselfzb(" f_num1 ", "蓝号"));
    ASSERT_EQ(fqgl_selfzb1.count, 1);
    EXPECT_EQ(fqgl_selfzb1.row(1).name, "蓝号");  // the caller's caption, not the name box
    EXPECT_EQ(fqgl_selfzb1.row(1).code, "f_num1");
    EXPECT_EQ(fqgl_selfzb2.count, 0);
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_EQ(window->ts_zh_selfzb->lb_selfzb->count(), 0);
    EXPECT_EQ(window->p_hmzh->lb_lhgl_selfzb->count(), 1);  // listed on the blue filter at once
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "过滤条件设置结果是：蓝号 取值: 5 。现已添加到rizu的双区号码的蓝号过滤(自定义指标)中。");
    // a red on the blue filter is refused before anything is picked
    EXPECT_FALSE(window->addforfqselfzb("z_num2", "红号二"));
    EXPECT_EQ(fqgl_selfzb1.count, 1);

    // More extra numbers: the second table, refused when full before anything is picked.
    extra_count = 2;
    const std::int32_t one[] = {1};
    // Filled up to the capacity, so that the next export is one too many. A single append that
    // fails stops the test here and not later with a misleading message.
    for (int i = 0; i < tfqgl_selfzb::capacity; ++i)
        ASSERT_TRUE(append_formula_condition(editable_extra_conditions(2), {"a", "f_num1", false, one}));
    EXPECT_FALSE(window->addforfqselfzb("f_num2", "副号二"));
    EXPECT_EQ(notes_.messages.back().text, "最多可添加100个自定义指标条件，条件表已满。");
    EXPECT_EQ(fqgl_selfzb1.count, 1);
    // The window is destroyed before the game is switched back, so it does not outlive the zones
    // it was opened on.
    window.reset();
    test::use_fc3d_game();
}

// Both ways of adding a row check for room first, so the user does not pick values that could not
// be kept.
TEST_F(builder_pages_ui_test, a_full_table_refuses_the_add_and_the_export_before_anything_is_picked) {
    set_draws({{1, 2, 3}});
    open_window();
    // Fills the table exactly to its limit through the fixture, without opening a dialog for each
    // row.
    for (int i = 0; i < tselfzb::capacity; ++i) add_formula("z_num1", {1});
    // No chooser and no picker opens: a test waiting for none would hang here.
    window->ts_zh_selfzb->b_addselfzbClick();
    EXPECT_FALSE(window->addforselfzb("z_num2", "十位"));
    EXPECT_EQ(selfzb_conds.count, tselfzb::capacity);
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages[0].text, "最多可添加1000个自定义指标条件，条件表已满。");
    EXPECT_EQ(notes_.messages[1].text, "最多可添加1000个自定义指标条件，条件表已满。");
}

// Moves the mouse over one cell of each clickable column and checks the hint and the cursor shape;
// the hand appears on the name column alone.
TEST_F(builder_pages_ui_test, hints_over_the_table_name_the_indicator_and_what_a_click_does) {
    set_draws({{1, 2, 3}});
    write_collection("<<<号码\r\n百位 z_num1\r\n");
    open_window();
    const std::pair<std::int32_t, QString> cases[] = {
        {column_selected, "勾选此处,将百位纳入过滤条件"},
        {column_name, "百位"},
        {column_values, "显示百位已取的值,点击此处可通过键盘赋值或设定范围"},
    };
    for (const auto& [column, text] : cases) {
        const point_i at = cell_point(0, column);
        // A real move event on the table widget is used, since both the hint and the cursor follow
        // from the mouse position.
        QTest::mouseMove(window->i_loadzb, QPoint(at.x, at.y));
        QApplication::processEvents();
        EXPECT_EQ(QToolTip::text(), text) << column;
        EXPECT_EQ(window->i_loadzb->cursor().shape(), column == column_name ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QTest::mouseMove(window->i_loadzb, QPoint(15, 15));  // the header: no hint
    QApplication::processEvents();
    EXPECT_EQ(window->i_loadzb->cursor().shape(), Qt::ArrowCursor);
}

// ---------------------------------------------------------------- 高级条件

// Every advanced builder reads a bet as digits (three places, last digits,
// the classes of a three-digit number): on a game whose numbers reach 10 the
// rows are out of reach (not shown, no builder opens, a tick set by a file is
// neither checked nor tested) and the page says why; on 福彩3D every row is
// there and tested.
TEST_F(builder_pages_ui_test, digit_builders_are_out_of_reach_on_a_lotto) {
    set_draws({{1, 2, 3}});
    write_bytes("database/funcpart.fp", utf8_to_gbk("数据类型\r\n定位匹配\r\n自由匹配\r\n二码过滤\r\n"));
    open_window();
    advanced_rows_page& page = *window->TabSheet1;
    tfuncpart& parts = window->builder().funcpart();
    ASSERT_EQ(page.rows.size(), 4u);
    std::vector<advanced_builder> opened;
    // Stands in for the real builders: it notes which one was asked for and returns no setting, so
    // no dialog opens.
    page.run_builder = [&](advanced_builder kind, const std::string&, const advanced_row_setting&)
        -> std::optional<advanced_row_setting> {
        opened.push_back(kind);
        return std::nullopt;
    };
    // Every row ticked as a condition set file would tick it; the two digit
    // rows hold what no formula can compile, so testing them is seen.
    const auto tick_all_rows = [&] {
        for (std::size_t i = 0; i < 4; ++i) {
            parts.rows[i].selected = 1;
            // Rows 1 and 3 get an empty formula and rows 0 and 2 a valid one. A check that reaches
            // row 1 therefore fails, and one that skips the row does not.
            parts.rows[i].formula = i == 1 || i == 3 ? "" : "z_num1";
        }
        page.reload();
    };
    // Restores the game row and the 3D zones when the test body ends, including an early exit
    // through a failed ASSERT.
    struct game_back {
        tcpstyle kept = game_table[current_game];
        ~game_back() {
            game_table[current_game] = kept;
            builder_pages_ui_test::use_game(3, 0, 9, 0);
        }
    } back;
    // One game's expectations. checked is the expected result of CheckConditions; tested is the
    // expected number of collected rows and is compared just when checked is true.
    struct seen {
        bool lotto;
        std::vector<bool> shown;
        std::vector<advanced_builder> opened;
        bool checked;
        std::int32_t tested;
    };
    // On 福彩3D the four rows count and the empty second one fails the check. On the lotto no row
    // counts, so the same ticks pass with nothing collected.
    const seen games[] = {
        {false, {true, true, true, true},
         {advanced_builder::datastyle, advanced_builder::dwpp, advanced_builder::zypp, advanced_builder::twomgl}, false, 0},
        {true, {false, false, false, false}, {}, true, 0},
    };
    for (const seen& g : games) {
        SCOPED_TRACE(g.lotto ? "双色球" : "福彩3D");
        // Starts from the kept row in each pass, so changes made for one game do not carry over to
        // the next.
        tcpstyle game = back.kept;
        if (g.lotto) {
            game.kind = 1;
            game.main_count = 6;
            game.main_min = 1;
            game.main_max = 33;
            game.extra_count = 1;
            game.extra_min = 1;
            game.extra_max = 16;
            game.has_extra = 1;
            game_table[current_game] = game;
            use_game(6, 1, 33, 1);
            // Seven numbers to a draw: six reds and one blue, matching the zones set just above.
            set_draws({{1, 2, 3, 4, 5, 6, 7}});
        }
        window->OnGameChanged();
        tick_all_rows();
        std::vector<bool> shown;
        // isVisibleTo(&page) asks whether the row would show if the page did, so the result does
        // not depend on which tab is current.
        for (const auto& r : page.rows) shown.push_back(r.select->isVisibleTo(&page));
        EXPECT_EQ(shown, g.shown);
        EXPECT_EQ(page.l_adv_digits_only->isVisibleTo(&page), g.lotto);
        if (const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR"); g.lotto && dir != nullptr && *dir != '\0') {
            window->PageControl2->setCurrentWidget(window->TabSheet1);
            QApplication::processEvents();
            window->grab().save(QString::fromUtf8(dir) + "/ssq_builder_advanced_rows.png", "PNG");
        }
        // the rows shown stand one under the other
        int expected_top = page.rows[0].select->y();
        for (std::size_t i = 0; i < 4; ++i) {
            // A hidden row takes no space: expected_top advances by 25 for shown rows alone.
            if (!g.shown[i]) continue;
            EXPECT_EQ(page.rows[i].select->y(), expected_top) << i;
            expected_top += 25;
        }
        opened.clear();
        // Called by index, past the hidden buttons, so the page itself has to refuse a row that is
        // out of reach.
        for (int i = 0; i < 4; ++i) page.b_adv_set_testClick(i);
        EXPECT_EQ(opened, g.opened);
        notes_.messages.clear();
        EXPECT_EQ(window->builder().CheckConditions(), g.checked);
        if (g.checked) {
            EXPECT_TRUE(notes_.messages.empty());
            EXPECT_EQ(window->builder().funcpart_collect().count, g.tested);
            for (std::int32_t k = 0; k < window->builder().funcpart_collect().count; ++k)
                EXPECT_TRUE(advanced_builder_offered(
                    advanced_builder_of(parts.rows[static_cast<std::size_t>(window->builder().funcpart_collect().rows[static_cast<std::size_t>(k)].row)].caption)));
        } else {
            ASSERT_FALSE(notes_.messages.empty());
            // The message counts rows from 1, so the empty row at index 1 is named as the second.
            EXPECT_EQ(notes_.messages[0].text, "第2个高级条件<定位匹配>条件设置有误或者条件为空,请修正好再过滤！");
        }
        // Releases what CheckConditions compiled before the next game is checked.
        window->builder().FreeCompiledConditions();
    }
}

// Follows one row from tick to builder dialog to filter run, then covers a row without a builder,
// a ticked row without a setting, unticking and a reset.
TEST_F(builder_pages_ui_test, advanced_rows_are_ticked_set_through_their_builder_and_judged) {
    set_draws({{1, 2, 3}});
    // The empty third line still makes a row, one with no caption and so no builder.
    write_bytes("database/funcpart.fp", utf8_to_gbk("自由匹配\r\n二码过滤\r\n\r\n"));
    open_window();
    advanced_rows_page& page = *window->TabSheet1;
    tfuncpart& parts = window->builder().funcpart();
    ASSERT_EQ(page.rows.size(), 3u);
    ASSERT_EQ(parts.count, 3);
    EXPECT_EQ(page.rows[0].select->text(), "自由匹配");
    EXPECT_EQ(page.rows[2].select->text(), "");
    EXPECT_FALSE(page.rows[0].set->isEnabled());

    page.rows[0].select->click();
    EXPECT_EQ(parts.rows[0].selected, 1);
    EXPECT_TRUE(page.rows[0].set->isEnabled());
    EXPECT_TRUE(page.rows[0].tolerant->isEnabled());
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_adv_zypp*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "自由匹配");
        // Ticks digits 1 and 2 and, below, the counts 1, 2 and 3. The row then reads K-0|12:1,2,3;
        // which means that at least one place of the number holds a 1 or a 2.
        d->clb_hm->item(1)->setCheckState(Qt::Checked);
        d->clb_hm->item(2)->setCheckState(Qt::Checked);
        for (int n : {1, 2, 3}) d->clb_gs->item(n)->setCheckState(Qt::Checked);
        d->b_add->click();
        d->b_ok->click();
    });
    page.rows[0].set->click();
    EXPECT_EQ(parts.rows[0].text, "K-0|12:1,2,3;");
    EXPECT_EQ(parts.rows[0].formula, "combine_cond(in(e_whzh(0,0,1,2),1,2,3),0,0)");
    EXPECT_EQ(page.rows[0].text->text(), "K-0|12:1,2,3;");
    page.rows[0].tolerant->click();
    EXPECT_EQ(parts.rows[0].tolerant, 1);
    // Switched off again so that the filter run below uses the strict condition.
    page.rows[0].tolerant->click();

    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    std::vector<int> expected;  // a 1 or a 2 somewhere
    // Of 1000 numbers 8 * 8 * 8 = 512 have neither a 1 nor a 2, which leaves 488. The break keeps
    // a number such as 121 from being added twice.
    for (int v = 0; v < 1000; ++v)
        for (int d : {v / 100, v / 10 % 10, v % 10})
            if (d == 1 || d == 2) {
                expected.push_back(v);
                break;
            }
    EXPECT_EQ(result_numbers(), expected);
    EXPECT_TRUE(notes_.messages.empty());

    // A row without a builder opens nothing.
    int runs = 0;
    // Counts calls in place of opening a builder; the count must stay 0 for the row without a
    // caption.
    page.run_builder = [&](advanced_builder, const std::string&, const advanced_row_setting&) {
        ++runs;
        return std::optional<advanced_row_setting>{};
    };
    page.rows[2].select->click();
    page.b_adv_set_testClick(2);
    EXPECT_EQ(runs, 0);
    // Unticked again, because a ticked row without a formula would stop the next run, and the
    // message there must come from row 1.
    page.rows[2].select->click();

    // Ticked but never set: the run stops with the row's message.
    page.rows[1].select->click();
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "第2个高级条件<二码过滤>条件设置有误或者条件为空,请修正好再过滤！");

    // Unticked, a row keeps its text; a reset empties it.
    page.rows[0].select->click();
    // Unticking disables the button but keeps text and formula, so ticking the row again brings
    // the old setting back; ResetConditions is what empties them.
    EXPECT_FALSE(page.rows[0].set->isEnabled());
    EXPECT_EQ(page.rows[0].text->text(), "K-0|12:1,2,3;");
    window->ResetConditions();
    EXPECT_FALSE(page.rows[1].select->isChecked());
    EXPECT_EQ(page.rows[0].text->text(), "");
    EXPECT_EQ(parts.rows[0].formula, "");
}

// No funcpart.fp is written here, so the page has nothing to build rows from and shows a label in
// their place.
TEST_F(builder_pages_ui_test, without_funcpart_the_page_says_so_and_has_no_rows) {
    set_draws({{1, 2, 3}});
    open_window();
    EXPECT_TRUE(window->TabSheet1->rows.empty());
    EXPECT_EQ(window->builder().funcpart().count, 0);
    auto* label = window->TabSheet1->findChild<QLabel*>("l_adv_missing");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "缺少高级条件的相关文件。");
    // isHidden reports the label's own state. isVisible would also be false when the page is not
    // the current tab.
    EXPECT_FALSE(label->isHidden());
}

// ---------------------------------------------------------------- pickers

TEST_F(builder_pages_ui_test, the_number_picker_selects_by_conditions_and_by_clicks) {
    Tf_getchoiceextend& d = number_choice_dialog();
    d.preset_mode = 0;
    // Lays out the values 0 to 20; labels beyond the upper end stay hidden, which the next two
    // checks show at 20 and 21.
    d.layout_choice_values(0, 20, 0);
    EXPECT_TRUE(d.value_labels[20]->isVisibleTo(&d));
    EXPECT_FALSE(d.value_labels[21]->isVisibleTo(&d));
    test::when_modal([&](QWidget* w) {
        ASSERT_EQ(w, &d);
        d.cb_jo->click();  // 奇数 is checked with it
        EXPECT_TRUE(d.rb_js->isChecked());
        d.cb_c3ys->click();
        // Together with odd numbers this asks for remainder 0 on division by 3. Within 0 to 20 the
        // odd multiples of 3 are 3, 9 and 15.
        d.cb_c3y[0]->click();
        d.b_tjxz->click();
        d.b_ok->click();
    });
    ASSERT_EQ(d.exec(), 1);
    EXPECT_EQ(d.selected_values(), (std::vector<std::int32_t>{3, 9, 15}));
    // Selection shows as the label's background: value 3 is chosen and 4 is not.
    EXPECT_EQ(d.value_labels[3]->palette().color(QPalette::Window), QColor(227, 28, 199));
    EXPECT_EQ(d.value_labels[4]->palette().color(QPalette::Window), QColor(53, 191, 202));

    // Shown again: reset, then the preset; a click toggles a value; an empty
    // range edit stops with its message.
    d.preset_mode = -2;
    // The preset is indexed by value, and an entry of 1 ticks that value when the dialog is shown.
    d.preset.fill(0);
    d.preset[2] = 1;
    d.preset[5] = 1;
    test::when_modal([&](QWidget*) {
        EXPECT_FALSE(d.cb_jo->isChecked());
        EXPECT_EQ(d.selected_values(), (std::vector<std::int32_t>{2, 5}));
        QTest::mouseClick(d.value_labels[7], Qt::LeftButton);
        // 2 was ticked by the preset, so this click removes it, while the click on 7 added one.
        QTest::mouseClick(d.value_labels[2], Qt::LeftButton);
        EXPECT_EQ(d.selected_values(), (std::vector<std::int32_t>{5, 7}));
        d.b_reverse->click();
        // Reversing turns 2 chosen of 21 values into 19.
        EXPECT_EQ(d.selected_values().size(), 19u);
        // Turns on the range condition with both edits empty, so applying the conditions has to
        // stop with a message.
        d.cb_qzfw->click();
        d.b_tjxz->click();
        d.b_cancel->click();
    });
    // The cancel button ends the dialog with 2 and 确定 with 1, the two results these tests look
    // for.
    EXPECT_EQ(d.exec(), 2);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "取值范围未输入数据");
    // the refusal keeps the ticks it found
    EXPECT_EQ(d.selected_values().size(), 19u);
}

// 振幅, 取值范围 and 二期均值 take two numbers, the first not above the
// second: a refusal names the row, marks the edit at fault and keeps the
// ticks; bounds that read choose as before.
TEST_F(builder_pages_ui_test, the_number_picker_marks_a_range_it_cannot_use) {
    Tf_getchoiceextend& d = number_choice_dialog();
    d.preset_mode = 0;
    d.layout_choice_values(1, 33, 1);
    d.ref_value = 10;
    // One faulty range: the row's check box, its two edits, what is typed, which of the edits
    // carries the mark, and the message.
    struct range_case {
        QCheckBox* row;
        QLineEdit* from;
        QLineEdit* to;
        const char* from_text;
        const char* to_text;
        bool to_marked;
        const char* message;
    };
    std::vector<range_case> cases = {
        {d.cb_qzfw, d.me_qzfwfrom, d.me_qzfwto, "20", "5", false, "取值范围的起始值20大于结束值5，没有值能选"},
        {d.cb_qzfw, d.me_qzfwfrom, d.me_qzfwto, "5", "", true, "取值范围未输入数据"},
        {d.cb_twojz, d.me_twojzfrom, d.me_twojzto, "x", "9", false, "二期均值的“x”不是数字"},
        {d.cb_twojz, d.me_twojzfrom, d.me_twojzto, "12", "8", false, "二期均值的起始值12大于结束值8，没有值能选"},
        {d.cb_change, d.me_changefrom, d.me_changeto, "3", "1", false, "振幅的起始值3大于结束值1，没有值能选"},
    };
    std::vector<std::string> kept;
    test::when_modal([&](QWidget* w) {
        ASSERT_EQ(w, &d);
        // A tick set by hand, which each refused range below must leave in place.
        QTest::mouseClick(d.value_labels[7], Qt::LeftButton);
        for (const range_case& c : cases) {
            notes_.messages.clear();
            // Switches off the row of the previous case, so that a single range is in play. click
            // is used so that the dialog's own handlers run.
            for (QCheckBox* r : {d.cb_qzfw, d.cb_twojz, d.cb_change})
                if (r->isChecked()) r->click();
            c.row->click();
            c.from->setText(c.from_text);
            c.to->setText(c.to_text);
            d.b_tjxz->click();
            std::vector<std::string> said;
            for (const auto& m : notes_.messages) said.push_back(m.text);
            EXPECT_EQ(said, std::vector<std::string>{c.message});
            // The mark on the edit at fault carries the same words as the message, and the other
            // edit must have none.
            EXPECT_EQ(box_mark(c.to_marked ? c.to : c.from).toStdString(), c.message);
            EXPECT_TRUE(box_mark(c.to_marked ? c.from : c.to).isEmpty());
            EXPECT_EQ(c.from->text().toStdString(), c.from_text);
            EXPECT_EQ(d.selected_values(), std::vector<std::int32_t>{7}) << c.message;
        }
        // a range that reads: 取值范围 5..8 chooses 5, 6, 7, 8 and the marks go
        notes_.messages.clear();
        // The last case left 振幅 on with a range of 3 to 1, which would be refused again, so it
        // goes off first.
        d.cb_change->click();
        d.cb_qzfw->click();
        d.me_qzfwfrom->setText("5");
        d.me_qzfwto->setText("8");
        d.b_tjxz->click();
        EXPECT_TRUE(notes_.messages.empty());
        EXPECT_TRUE(box_mark(d.me_changefrom).isEmpty());
        // The 7 ticked by hand is in the range as well; the new choice replaces the old one and
        // does not toggle it.
        EXPECT_EQ(d.selected_values(), (std::vector<std::int32_t>{5, 6, 7, 8}));
        d.b_cancel->click();
    });
    d.exec();
}

// A bound is taken as typed or refused naming it, never cut: the edits kept
// as many keys as their width and dropped the rest unseen.
TEST_F(builder_pages_ui_test, the_number_picker_bounds_keep_every_key_or_refuse_naming_the_bound) {
    Tf_getchoiceextend& d = number_choice_dialog();
    d.preset_mode = 0;
    d.layout_choice_values(1, 16, 1);
    test::when_modal([&](QWidget*) {
        notes_.messages.clear();
        // Both rows are switched on before their edits are used.
        for (QCheckBox* row : {d.cb_change, d.cb_qzfw})
            if (!row->isChecked()) row->click();
        d.me_changefrom->clear();
        // Typed key by key, so a limit on the length would show as missing digits.
        QTest::keyClicks(d.me_changefrom, "1234");
        EXPECT_EQ(d.me_changefrom->text(), "1234");
        EXPECT_TRUE(notes_.messages.empty());
        d.me_qzfwto->setText("9");
        d.me_qzfwto->selectAll();
        // Inserted over the selected 9, as a paste would be. It is too long and is refused whole,
        // so the 9 stays and is not replaced by a shortened text.
        d.me_qzfwto->insert(QString(2000, QChar('7')));
        EXPECT_EQ(d.me_qzfwto->text(), "9");
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_TRUE(notes_.messages[0].text.starts_with("取值范围的结束值最多能放")) << notes_.messages[0].text;
        d.b_cancel->click();
    });
    d.exec();
}

// Checks the chooser on a game with a blue zone: what the tree offers, how a leaf fills the edits,
// and which typed codes 确定 turns down before one is accepted.
TEST_F(builder_pages_ui_test, the_indicator_chooser_lists_by_mode_and_returns_the_code_in_lower_case) {
    // 双色球: six reds 01..33 and a blue 01..16
    play_ssq();
    zbcollect.system_groups.resize(2);
    zbcollect.system_groups[0].name = "号码";
    zbcollect.system_groups[0].add_entry("百位", "z_num1");
    zbcollect.system_groups[1].name = "蓝号";
    zbcollect.system_groups[1].add_entry("蓝号", "f_num1");
    zbcollect.user_groups.resize(1);
    zbcollect.user_groups[0].name = "我的";
    // Reads a red and a blue, so it has to be left out of the reds' list although it starts with a
    // red.
    zbcollect.user_groups[0].add_entry("混合", "z_num1+f_num1");
    zbcollect.user_groups[0].add_entry("跨度", "z_kd");
    Tf_zbchoose& d = indicator_choice_dialog();
    // With mode 1 the tree is the one for conditions on the reds, so codes that read the blue are
    // not offered.
    d.mode = 1;
    d.e_zbcode->clear();
    d.e_zbname->clear();
    test::when_modal([&](QWidget* w) {
        ASSERT_EQ(w, &d);
        std::vector<std::string> codes;
        // Visits the leaves group by group. The code is kept in column 0 under Qt::UserRole + 1,
        // apart from the name that is displayed.
        for (int g = 0; g < d.tv_zbzs->topLevelItemCount(); ++g)
            for (int k = 0; k < d.tv_zbzs->topLevelItem(g)->childCount(); ++k)
                codes.push_back(d.tv_zbzs->topLevelItem(g)->child(k)->data(0, Qt::UserRole + 1).toString().toStdString());
        EXPECT_EQ(codes, (std::vector<std::string>{"z_num1", "z_kd"}));
        // Choosing a leaf fills both edits.
        d.tv_zbzs->setCurrentItem(d.tv_zbzs->topLevelItem(1)->child(0));
        // Group 1 of the tree is 我的: the group 蓝号 is not listed, and 混合 is missing from this one,
        // so its first leaf is 跨度.
        EXPECT_EQ(d.e_zbcode->text(), "z_kd");
        EXPECT_EQ(d.e_zbname->text(), "跨度");
        // Nothing chosen: told, and the dialog stays.
        d.e_zbcode->setText("   ");
        d.b_ok->click();
        EXPECT_TRUE(d.isVisible());
        // A typed formula of the reds that reads the blue: refused, told
        // once, the box marked and the text kept.
        d.e_zbcode->setText("z_num1+f_num1");
        d.b_ok->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.e_zbcode->text(), "z_num1+f_num1");
        EXPECT_FALSE(box_mark(d.e_zbcode).isEmpty());
        // The code is trimmed and put in lower case; the name loses its inner blank too and
        // becomes 百位.
        d.e_zbcode->setText(" Z_Num1 ");
        d.e_zbname->setText(" 百 位 ");
        d.b_ok->click();
    });
    ASSERT_EQ(d.exec(), 1);
    EXPECT_EQ(d.e_zbcode->text(), "z_num1");
    EXPECT_EQ(d.e_zbname->text(), "百位");
    EXPECT_TRUE(box_mark(d.e_zbcode).isEmpty());
    // One message for the blank code and one for the formula that reads the blue; the accepted
    // code adds none.
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages[0].text, "你尚未选择指标!");
    EXPECT_EQ(notes_.messages[1].text,
              "“z_num1+f_num1”读取蓝号，不能作为红号的过滤条件；蓝号的条件请在“双区号码”页中设置。");
}

// 指标选择 takes a typed code only when it compiles: 确定 refuses one that
// does not in the open dialog, the box marked with what is wrong.
TEST_F(builder_pages_ui_test, the_indicator_chooser_refuses_a_formula_that_does_not_compile) {
    Tf_zbchoose& d = indicator_choice_dialog();
    d.mode = 0;
    // Three kinds of fault: an operator with nothing after it, a name that does not exist, and a
    // bracket left open.
    for (const char* typed : {"z_num1+", "z_nosuchname", "z_num1*(2"}) {
        SCOPED_TRACE(typed);
        notes_.messages.clear();
        d.e_zbcode->clear();
        d.e_zbname->setText("名");
        bool stayed_open = false;
        QString mark, kept;
        test::when_modal([&](QWidget* w) {
            ASSERT_EQ(w, &d);
            d.e_zbcode->setFocus();
            d.e_zbcode->insert(typed);
            d.b_ok->click();
            // The state is copied out while the dialog is still open, as the cancel below closes
            // it; the checks follow after exec returns.
            stayed_open = d.isVisible();
            mark = box_mark(d.e_zbcode);
            kept = d.e_zbcode->text();
            d.b_cancel->click();
        });
        EXPECT_EQ(d.exec(), 2);
        EXPECT_TRUE(stayed_open);
        EXPECT_EQ(kept.toStdString(), typed);
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(mark.toStdString(), notes_.messages[0].text);
        EXPECT_TRUE(notes_.messages[0].text.starts_with(std::string("公式“") + typed + "”有误"))
            << notes_.messages[0].text;
    }
    // the documented fault of a dangling operator, word for word
    EXPECT_EQ(box_mark(d.e_zbcode).toStdString(), notes_.messages[0].text);
    notes_.messages.clear();
    test::when_modal([&](QWidget*) {
        d.e_zbcode->setText("z_num1+");
        d.b_ok->click();
        // The text has 7 characters, so position 8 is the place just past its end, where the
        // operand is missing.
        EXPECT_EQ(box_mark(d.e_zbcode).toStdString(), "公式“z_num1+”有误：第8个字符处（公式末尾），运算符“+”后面缺少指标或数据。");
        // The corrected formula is accepted in the same open dialog, and the mark must go with it.
        d.e_zbcode->setText("z_num1+1");
        d.b_ok->click();
    });
    EXPECT_EQ(d.exec(), 1);
    EXPECT_EQ(d.e_zbcode->text(), "z_num1+1");
    EXPECT_TRUE(box_mark(d.e_zbcode).isEmpty());
}

// ---------------------------------------------------------------- on the real history

TEST_F(builder_pages_ui_test, the_pages_and_pickers_on_the_real_history) {
    // A fatal failure inside a helper leaves just the helper, so this wrapper is needed to stop
    // the test when the history cannot be opened.
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    write_bytes("database/syszbcollect_p30.zbc", test::file_bytes(test::shipped_file("database/syszbcollect_p30.zbc")));
    write_bytes("database/funcpart.fp", utf8_to_gbk("数据类型\r\n定位匹配\r\n自由匹配\r\n二码过滤\r\n"));
    // Loads the five ball strips from the shipped files. Their listed names use backslashes, which
    // are turned into forward slashes so that the path works on other systems too.
    for (std::size_t k = 0; k < 5; ++k) {
        std::string name = ball_strip_files[k];
        for (char& c : name)
            if (c == '\\') c = '/';
        ball_strips[k] = load_picture_file(test::shipped_file(name));
    }
    open_window();
    tloadzbinfo& info = window->builder().loadzbinfo();
    ASSERT_EQ(info.count, 139 + 34);  // the catalogue codes and the identifiers it does not describe
    // 红号一 3..7, and a thirteenth indicator ticked without values (ignored
    // with a warning).
    for (std::int32_t entry : {0, 12}) window->i_loadzbMouseDown(cell_point(entry, column_selected));
    for (std::int32_t v = 3; v <= 7; ++v) info.entries[0].values[static_cast<std::size_t>(v - 3)] = v;
    // values and value_count are written directly, so the count has to be set to match the five
    // values.
    info.entries[0].value_count = 5;
    // Redraws the table, since the values were set behind the page's back.
    window->DrawIndicatorTable();
    // Added to the table directly; RefreshSelfzbList below brings both rows into the list.
    ASSERT_TRUE(append_formula_condition(editable_main_conditions(), {"跨度", "z_kd", false, std::vector<std::int32_t>{2, 3, 4, 5, 6}}));
    ASSERT_TRUE(append_formula_condition(editable_main_conditions(), {"和值", "[q]z_hz", true, std::vector<std::int32_t>{10, 11, 12}}));
    window->RefreshSelfzbList();
    tfuncpart& parts = window->builder().funcpart();
    // Fills the row as its builder would, with text and formula together, and reload then shows it
    // on the page.
    parts.rows[1].selected = 1;
    parts.rows[1].text = "十位1,2";
    parts.rows[1].formula = "in(z_num2,1,2)";
    window->TabSheet1->reload();
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    QApplication::processEvents();
    // The tolerant 和值 row is forgiven without a total range.
    std::vector<int> expected;
    // Works out the expected numbers by hand from the strict conditions. 310 has hundreds 3, tens
    // 1 and span 3 and is kept; 319 has span 8 and is dropped. The sum row takes no part.
    for (int v = 0; v < 1000; ++v) {
        const int a = v / 100, b = v / 10 % 10, c = v % 10;
        const int span = std::max({a, b, c}) - std::min({a, b, c});
        if (a >= 3 && a <= 7 && (b == 1 || b == 2) && span >= 2 && span <= 6) expected.push_back(v);
    }
    EXPECT_EQ(result_numbers(), expected);

    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    // The checks on the filter end here; what follows needs a folder to write the pictures to.
    if (dir == nullptr || *dir == '\0') return;
    const QString folder = QString::fromUtf8(dir) + "/";
    const std::pair<QWidget*, const char*> pages[] = {
        {window->ts_loadzb, "builder_page_common_indicators.png"},
        {window->ts_zh_selfzb, "builder_page_custom_conditions.png"},
        {window->TabSheet1, "builder_page_advanced_rows.png"},
    };
    for (const auto& [page, file] : pages) {
        // The page must be current and painted before the window is grabbed, or the picture would
        // show another tab.
        window->PageControl2->setCurrentWidget(page);
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(folder + file, "PNG")) << file;
    }
    Tf_getchoiceextend& picker = number_choice_dialog();
    picker.preset_mode = 0;
    picker.layout_choice_values(0, 27, 13);
    // Makes a choice before the picture is taken, so that both chosen and unchosen values appear
    // in it.
    test::when_modal([&](QWidget*) {
        picker.cb_jo->click();
        picker.cb_c3ys->click();
        picker.cb_c3y[0]->click();
        picker.b_tjxz->click();
        QApplication::processEvents();
        EXPECT_TRUE(picker.grab().save(folder + "builder_number_picker.png", "PNG"));
        picker.b_cancel->click();
    });
    picker.exec();
    // Fills the collections that the chooser's tree is built from; this has to come before the
    // dialog is opened.
    load_system_collections();
    Tf_zbchoose& chooser = indicator_choice_dialog();
    chooser.mode = 1;
    test::when_modal([&](QWidget*) {
        chooser.tv_zbzs->expandItem(chooser.tv_zbzs->topLevelItem(0));
        // Selects the first leaf, which also fills the code and name edits for the picture.
        chooser.tv_zbzs->setCurrentItem(chooser.tv_zbzs->topLevelItem(0)->child(0));
        QApplication::processEvents();
        EXPECT_TRUE(chooser.grab().save(folder + "builder_indicator_chooser.png", "PNG"));
        chooser.b_cancel->click();
    });
    chooser.exec();
}

}  // namespace
}  // namespace luvaro
