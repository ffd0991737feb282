// The page 行列式 of the trend window: the default page, sizes, paging and
// picking, the dynamic orders on the real history, the arrangement commands
// and their files, the filter pages and the two layout dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <numeric>

#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/group_condition_files.h"
#include "combination/ui/tail_group_page.h"
#include "combination/ui/tf_zh.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "shell/shell_globals.h"
#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "controls/controls_globals.h"
#include "controls/ui/image_view.h"
#include "controls/ui/tf_jzset.h"
#include "platform/pictures.h"
#include "shell/startup.h"
#include "platform/text_codec.h"
#include "platform/ui/typed_box.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"
#include "trend/trend_frame.h"
#include "trend/ui/matrix_layout_dialogs.h"
#include "trend/ui/number_matrix_page.h"
#include "trend_window_fixture.h"

namespace luvaro {
namespace {

// Shared set-up for the page tests. open() puts draws into the working data, builds and shows the
// window and turns to the page's tab; the helpers below it read the recorded messages, cut the
// used cells off an order and turn cell positions into click points. Tests of the save dialog and
// the designer alone skip open() and leave page alone.
class MatrixPage : public test::trend_window_fixture {
protected:
    // The history goes in before the window is built, because the page takes its first blocks from
    // whatever draws are present when it comes up. The helper has to return void: ASSERT macros
    // leave a function with a bare return.
    void open(bool real_history = false) {
        if (real_history) {
            ASSERT_NO_FATAL_FAILURE(open_shipped_history());
        } else {
            // Gives records 1 to 100 the issues 2026001 to 2026100, so in these tests the last
            // three digits of a caption are also the record number.
            set_issues(100);
        }
        make_window();
        show_window();
        // The tab must be current and the pending events handled before sizes or rectangles are
        // read; the clicks below are aimed at coordinates that come from the laid-out page.
        window->pc_redfxd->setCurrentWidget(window->ts_hns);
        QApplication::processEvents();
        page = window->hns_page;
        ASSERT_NE(page, nullptr);
    }
    // With no message recorded this gives an empty text, so a comparison fails in the ordinary way
    // instead of calling back() on an empty vector.
    std::string last_message() const { return notes_.messages.empty() ? std::string() : notes_.messages.back().text; }
    // An order has more entries than the shape has cells, so tests compare only the first columns
    // times rows entries. n must not exceed the length of the order.
    static std::vector<std::int32_t> head(const matrix_order& o, std::size_t n) {
        return {o.begin(), o.begin() + static_cast<std::ptrdiff_t>(n)};
    }
    // The centre of cell (column c, row r) of the selection block.
    QPoint selection_cell(int c, int r) const {
        // The rectangle is in the coordinates of i_hns, which is why the clicks go to that widget.
        // Cells run along the rows: in the 4 x 3 shape (column 1, row 1) is cell 1 * 4 + 1 = 5.
        const rect_i s = page->select_rect();
        const int cell = page->cell_size();
        return {s.left + c * cell + cell / 2, s.top + r * cell + cell / 2};
    }
    // Null until open() has run; it is fetched from the window, so it is valid only as long as
    // that window is.
    number_matrix_page* page = nullptr;
};

TEST_F(MatrixPage, TheDefaultPageHoldsTheNewestDrawsAndTheSelectionBlockInThreeLines) {
    open();
    const auto& blocks = page->page();
    // Records 72 to 100 make 29 blocks and the selection block is the thirtieth.
    ASSERT_EQ(blocks.size(), 30u);
    EXPECT_EQ(blocks.front().caption, "2026072期");
    EXPECT_EQ(blocks[28].caption, "2026100期");
    EXPECT_EQ(blocks.back().caption, "选号区");
    // the digits in the regular order; the two cells past 9 stay empty
    const std::vector<std::int32_t> regular{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, matrix_no_number, matrix_no_number};
    // The selection block is in this loop too: it shares the order of the draws and its two spare
    // cells are never lit.
    for (const matrix_block& b : blocks) {
        EXPECT_EQ(head(b.order, 12), regular);
        EXPECT_FALSE(b.lit[10] || b.lit[11]);
    }
    EXPECT_EQ(page->e_hns_c->text(), "4");
    EXPECT_EQ(page->e_hns_r->text(), "3");
    EXPECT_EQ(page->e_hns_qm->text(), "常规行列式");
    // three lines of ten: the selection block starts no fourth line
    const matrix_page_geometry g = matrix_geometry(page->i_hns->width(), page->i_hns->height(), {4, 3}, 30, 10);
    // block() counts from 1, so with ten to a line blocks 1, 11 and 21 open the three lines and
    // block 30 ends the third. The selection rectangle has to coincide with that last block or
    // clicks would land on the wrong cells.
    EXPECT_EQ(page->select_rect().top, g.block(30).top);
    EXPECT_EQ(page->select_rect().left, g.block(30).left);
    EXPECT_GT(g.block(21).top, g.block(11).top);
    EXPECT_EQ(g.block(30).top, g.block(21).top);
    // the cursor stands on the first draw shown
    EXPECT_EQ(working_draw_data.RecNo(), 72);
}

TEST_F(MatrixPage, SizesReturnToTheRegularOrderAndTheCustomSizeIsChecked) {
    open();
    QTest::mouseClick(page->rb_25, Qt::LeftButton);
    // A shape is columns first, then rows: {2, 5} is two columns of five.
    EXPECT_EQ(page->shape(), (matrix_shape{2, 5}));
    EXPECT_EQ(head(page->page().front().order, 10), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The filter pages carry their own copies of the size, here the columns on page 2 and the rows
    // on page 3, and these have to follow the shape.
    EXPECT_EQ(page->e_hns_filter2_n->text(), "2");
    EXPECT_EQ(page->e_hns_filter3_h->text(), "5");
    // a change of the custom boxes does nothing until 自定义 is chosen
    page->cb_selfsize_col->setCurrentText("10");
    page->cb_selfsize_row->setCurrentText("10");
    EXPECT_EQ(page->shape(), (matrix_shape{2, 5}));
    EXPECT_TRUE(notes_.messages.empty());
    // clicking 自定义 checks the size as well
    QTest::mouseClick(page->rb_selfsize, Qt::LeftButton);
    // 10 x 10 gives 100 cells, one over the limit. The row count just chosen is kept and the
    // columns fall back to 4, which leaves 4 x 10 = 40.
    EXPECT_EQ(last_message(), "行乘列不能大于99");
    EXPECT_EQ(page->cb_selfsize_col->currentText(), "4");
    EXPECT_EQ(page->shape(), (matrix_shape{4, 10}));
    // With 自定义 now active the box acts at once. 4 x 33 = 132 is refused as well, this time with
    // the columns going to 1, hence the second message and the shape 1 x 33.
    page->cb_selfsize_row->setCurrentText("33");
    EXPECT_EQ(page->shape(), (matrix_shape{1, 33}));
    EXPECT_EQ(notes_.messages.size(), 2u);
}

TEST_F(MatrixPage, PagingJumpingAndPicking) {
    open();
    QTest::mouseClick(page->Button5, Qt::LeftButton);  // 下一页 past the newest draw
    // A full step forward from 72 would pass record 100, so the cursor stops at 99. The page then
    // has just two draws and the selection block.
    EXPECT_EQ(working_draw_data.RecNo(), 99);
    ASSERT_EQ(page->page().size(), 3u);
    EXPECT_EQ(page->page()[0].caption, "2026099期");
    EXPECT_EQ(page->page()[2].caption, "选号区");
    QTest::mouseClick(page->Button4, Qt::LeftButton);  // 上一页
    // The step back is 30 records: 99 - 30 = 69.
    EXPECT_EQ(working_draw_data.RecNo(), 69);
    page->e_hnsqs->setText("2026010");
    QTest::mouseClick(page->Button3, Qt::LeftButton);
    EXPECT_EQ(working_draw_data.RecNo(), 10);
    EXPECT_EQ(page->page().front().caption, "2026010期");
    // A text that is no drawn issue is told, naming the box, and marks it;
    // the page stays.
    const std::pair<const char*, const char*> refused[] = {
        {"第十期", "期号必须是不小于1的整数，“第十期”不行。"},
        {"abc", "期号必须是不小于1的整数，“abc”不行。"},
        {"", "请输入期号。"},
        {"2099001", "历史数据中没有第2099001期。"},
    };
    // Each text must give exactly one message, so the list is emptied first. The same wording goes
    // to the message and to the mark on the box, and the refused text stays there for the user to
    // correct.
    for (const auto& [text, message] : refused) {
        notes_.messages.clear();
        page->e_hnsqs->setText(text);
        QTest::mouseClick(page->Button3, Qt::LeftButton);
        EXPECT_EQ(working_draw_data.RecNo(), 10) << text;
        EXPECT_EQ(page->page().front().caption, "2026010期");
        ASSERT_EQ(notes_.messages.size(), 1u) << text;
        EXPECT_EQ(notes_.messages[0].text, message);
        EXPECT_EQ(box_mark(page->e_hnsqs).toStdString(), message);
        EXPECT_EQ(page->e_hnsqs->text().toStdString(), text);
    }
    page->e_hnsqs->setText("2026010");
    // Return in the box does the same as Button3. An accepted issue also takes away the mark that
    // the last refused text left.
    QTest::keyClick(page->e_hnsqs, Qt::Key_Return);
    EXPECT_TRUE(box_mark(page->e_hnsqs).isEmpty());
    // Button13 goes back by a single draw, from 10 to 9, and Button14 forward by one; at record
    // 100 there is nothing further and the cursor holds.
    QTest::mouseClick(page->Button13, Qt::LeftButton);
    EXPECT_EQ(working_draw_data.RecNo(), 9);
    working_draw_data.SetRecNo(100);
    QTest::mouseClick(page->Button14, Qt::LeftButton);  // already on the newest draw
    EXPECT_EQ(working_draw_data.RecNo(), 100);

    // picking in 选号区: cell (0, 0) holds 0, cell (3, 2) is empty (11 is no digit)
    QTest::mouseClick(page->i_hns, Qt::LeftButton, {}, selection_cell(0, 0));
    QTest::mouseClick(page->i_hns, Qt::LeftButton, {}, selection_cell(3, 2));
    QTest::mouseClick(page->i_hns, Qt::LeftButton, {}, selection_cell(1, 1));
    // The flags are indexed by digit, with -1 for picked and 0 for free. The click on cell (3, 2),
    // which is 2 * 4 + 3 = 11, must leave its flag at 0 though the array has a place for it.
    EXPECT_EQ(window->hns_selected[0], -1);
    EXPECT_EQ(window->hns_selected[11], 0);
    EXPECT_EQ(window->hns_selected[5], -1);
    QTest::mouseClick(page->i_hns, Qt::LeftButton, {}, selection_cell(1, 1));  // a second click frees it
    EXPECT_EQ(window->hns_selected[5], 0);
    // lit goes by cell and hns_selected by digit; in the regular order cell 0 holds digit 0, so
    // the two can be compared directly.
    EXPECT_TRUE(page->page().back().lit[0]);
    // a press outside the block changes nothing; the right button clears all, 0 too
    QTest::mouseClick(page->i_hns, Qt::LeftButton, {}, {page->select_rect().left - 3, page->select_rect().top + 3});
    EXPECT_EQ(window->hns_selected[0], -1);
    // Cell (2, 2) is number 10 and empty, so the clearing does not depend on which cell lies under
    // the right button.
    QTest::mouseClick(page->i_hns, Qt::RightButton, {}, selection_cell(2, 2));
    EXPECT_TRUE(std::ranges::all_of(window->hns_selected, [](std::int32_t f) { return f == 0; }));
}

// The omission of each digit before record r, by a plain walk back (-1: never drawn).
std::array<std::int32_t, 10> omissions_before(std::int32_t r) {
    // The tests use this as an independent reckoning to hold against the page's dynamic order. -1
    // doubles as the mark for a digit not met yet.
    std::array<std::int32_t, 10> om;
    om.fill(-1);
    // Record r itself is left out, so the result is what was known before that draw. A digit drawn
    // in record r - 1 gets 0, one last drawn in r - 3 gets 2, and for r = 1 the loop does not run
    // and all ten stay at -1.
    for (std::int32_t q = r - 1, gap = 0; q >= 1; --q, ++gap)
        for (int p = 1; p <= 3; ++p) {
            const std::int32_t d = working_draw_data.Record(q).fields[static_cast<std::size_t>(p)] % 10;
            // Only the first meeting on the way back counts; without the test for -1 an older draw
            // would overwrite the gap with a larger one.
            if (om[static_cast<std::size_t>(d)] == -1) om[static_cast<std::size_t>(d)] = gap;
        }
    return om;
}

TEST_F(MatrixPage, ByOmissionDescendingEachBlockStartsWithTheDigitAbsentLongest) {
    open(true);
    page->combo_hns_sort_sx->setCurrentText("降序");
    QTest::mouseClick(page->rb_hns_dynamic, Qt::LeftButton);
    EXPECT_FALSE(page->b_genrandsx->isEnabled());
    EXPECT_FALSE(page->e_hns_dynamic_qs->isEnabled());
    const std::int32_t n = working_draw_data.RecordCount();
    for (const matrix_block& b : page->page()) {
        // Record 0 marks the selection block. It stands for the draw still to come, so its
        // omissions are counted over the whole history, as before record n + 1.
        const std::int32_t r = b.record == 0 ? n + 1 : b.record;
        const auto om = omissions_before(r);
        // The strict comparison keeps the smaller digit when two have been absent equally long,
        // and the page's order has to settle ties the same way.
        std::int32_t longest = 0;
        for (std::int32_t d = 1; d < 10; ++d)
            if (om[static_cast<std::size_t>(d)] > om[static_cast<std::size_t>(longest)]) longest = d;
        EXPECT_EQ(b.order[0], longest) << b.caption;
    }
    test::trend_window_fixture::screenshot("matrix_dynamic_omission.png");
    // by count the window's up-down takes part
    page->combo_hns_dynamic->setCurrentIndex(1);
    // The number of draws to count over matters only when sorting by count, so its box is open
    // here and was shut under omission.
    EXPECT_TRUE(page->e_hns_dynamic_qs->isEnabled());
    EXPECT_EQ(page->rule(), (matrix_rule{true, true, true, 5}));
    QTest::mouseClick(page->rb_hns_static, Qt::LeftButton);
    EXPECT_TRUE(page->b_genrandsx->isEnabled());
    // Going back to static must restore the digits themselves, not just the buttons; the last
    // dynamic order may not linger in the blocks.
    EXPECT_EQ(head(page->page().front().order, 4), (std::vector<std::int32_t>{0, 1, 2, 3}));
}

TEST_F(MatrixPage, RandomOrderShufflesTheCellsInUse) {
    open();
    // A fixed seed makes the shuffle the same on each run.
    page->random_source.seed(11);
    QTest::mouseClick(page->b_genrandsx, Qt::LeftButton);
    EXPECT_EQ(page->cb_sort->currentText(), "自定义行列式");
    EXPECT_EQ(page->e_hns_qm->text(), "随机行列式");
    // Sorting the twelve cells and comparing them with 0 to 11 shows that the shuffle loses and
    // doubles nothing, whatever order came out. Entry 12, the first beyond the 4 x 3 shape, must
    // stay where it was.
    std::vector<std::int32_t> first = head(page->order(), 12);
    std::ranges::sort(first);
    std::vector<std::int32_t> want(12);
    std::iota(want.begin(), want.end(), 0);
    EXPECT_EQ(first, want);
    EXPECT_EQ(page->order()[12], 12);
    // a block shows the shuffled digits where they fell, 10 and 11 as empty cells
    matrix_order shown = page->order();
    for (std::int32_t& n : shown)
        if (n > 9) n = matrix_no_number;
    EXPECT_EQ(page->page().front().order, shown);
}

TEST_F(MatrixPage, SavedAndEditedArrangementsReadBackAndTheListIsRenamed) {
    open();
    // Entry 0 is the regular arrangement and the ten after it are the built-in places.
    EXPECT_EQ(window->matrix_list.size(), 11u);
    QTest::mouseClick(page->rb_25, Qt::LeftButton);
    page->random_source.seed(4);
    QTest::mouseClick(page->b_genrandsx, Qt::LeftButton);
    // Kept because the page's own order is replaced below; the file and the arrangement read back
    // are both measured against this copy.
    const matrix_order shuffled = page->order();
    // 保存行列式 as built-in entry 1: plain decimal
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_hns_save*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->rb_1->isChecked());
        d->b_ok->click();
    });
    // The click returns only after the dialog has closed, so the handler that presses OK has to be
    // set up beforehand.
    QTest::mouseClick(page->b_saverandsx, Qt::LeftButton);
    // The file holds the name, the columns and the rows on a line each, then one line per matrix
    // row with a space after each number, the last included. The lines end in CR LF and the bytes
    // are GBK.
    std::string want = "随机行列式\r\n2\r\n5\r\n";
    for (int r = 0; r < 5; ++r)
        want += std::to_string(shuffled[static_cast<std::size_t>(2 * r)]) + " " +
                std::to_string(shuffled[static_cast<std::size_t>(2 * r + 1)]) + " \r\n";
    EXPECT_EQ(read_bytes("save/inthns1.jz"), utf8_to_gbk(want));
    // Moves the page to another shape and order first; otherwise the checks after choosing entry 1
    // would pass on what was still showing.
    QTest::mouseClick(page->rb_43, Qt::LeftButton);
    EXPECT_EQ(page->order(), regular_matrix_order(true));
    page->cb_sort->setCurrentIndex(1);  // 内置行列式1
    EXPECT_EQ(page->shape(), (matrix_shape{2, 5}));
    EXPECT_EQ(head(page->order(), 10), head(shuffled, 10));
    EXPECT_EQ(page->e_hns_qm->text(), "随机行列式");

    // 设置行列式: 2 x 2 "角", 空 in the last cell, stored as entry 2 (from 0)
    test::when_modal([](QWidget* w) {
        auto* j = qobject_cast<Tf_jzset*>(w);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->cb_jz_c->currentText(), "6");
        j->cb_jz_c->setCurrentText("2");
        j->cb_jz_r->setCurrentText("2");
        j->e_qm->setText("角");
        // The boxes are indexed by column, then row: [1][0] is the second cell of the first row.
        // [1][1] is left untouched and comes out as 99, the number that stands for an empty cell.
        j->matrix_boxes[0][0]->setCurrentText("7");
        j->matrix_boxes[1][0]->setCurrentText("3");
        j->matrix_boxes[0][1]->setCurrentText("12");
        test::when_modal([](QWidget* w2) {
            auto* d = qobject_cast<Tf_hns_save*>(w2);
            ASSERT_NE(d, nullptr);
            // This list has no regular entry, so index 0 is built-in 1 and index 2 is built-in 3,
            // stored in inthns3.jz and shown as item 3 on the page. It also shows that saving the
            // random arrangement into entry 1 left that entry's name alone.
            EXPECT_EQ(d->cb_sort->itemText(0), "内置行列式1");
            EXPECT_EQ(d->cb_sort->currentIndex(), 0);
            d->cb_sort->setCurrentIndex(2);
            d->b_ok->click();
        });
        // OK opens the save dialog from inside this one, so the inner handler must be in place
        // before the press.
        j->b_ok->click();
    });
    page->b_modrandsxClick();
    // Files from this dialog pad the numbers to two digits, unlike the plain decimals written by
    // 保存行列式. The reader has to accept both forms.
    EXPECT_EQ(read_bytes("save/inthns3.jz"), utf8_to_gbk("角\r\n2\r\n2\r\n07 03 \r\n12 99 \r\n"));
    EXPECT_EQ(page->cb_sort->itemText(3), "角");
    EXPECT_EQ(page->cb_sort->currentText(), "自定义行列式");
    EXPECT_EQ(head(page->order(), 4), (std::vector<std::int32_t>{7, 3, 12, 99}));
    EXPECT_EQ(page->shape(), (matrix_shape{2, 2}));
    // Storing from this dialog rewrites the list file as well: entry 3 takes the new name while
    // its neighbours and the length of the list stay the same.
    const auto list = parse_list_lines(gbk_to_utf8(read_bytes("save/hnssort.txt")));
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[0], "常规行列式");
    EXPECT_EQ(list[3], "角");
    EXPECT_EQ(list[4], "内置行列式4");
    // the file it wrote reads back to the same arrangement
    QTest::mouseClick(page->rb_43, Qt::LeftButton);
    page->cb_sort->setCurrentIndex(3);
    EXPECT_EQ(head(page->order(), 4), (std::vector<std::int32_t>{7, 3, 12, 99}));
    EXPECT_EQ(page->e_hns_qm->text(), "角");
}

TEST_F(MatrixPage, ABadBuiltInFileIsToldWithItsLineAndChangesNothing) {
    open();
    write_bytes("save/inthns2.jz", "坏\r\n2\r\n2\r\n1 2 \r\n3 x \r\n");
    page->cb_sort->setCurrentIndex(2);
    EXPECT_NE(last_message().find("inthns2.jz"), std::string::npos) << last_message();
    EXPECT_NE(last_message().find("第5行"), std::string::npos) << last_message();
    // The file's shape of 2 x 2 and its first matrix row are readable, yet neither may reach the
    // page: a file is taken whole or not at all.
    EXPECT_EQ(page->shape(), (matrix_shape{4, 3}));
    EXPECT_EQ(page->order(), regular_matrix_order(true));
    // the box names the arrangement shown, not the one refused
    EXPECT_EQ(page->cb_sort->currentText().toStdString(), "常规行列式");
}

TEST_F(MatrixPage, ABuiltInArrangementNotYetStoredIsToldAndTheShownOneStays) {
    // a fresh folder holds no save/inthns*.jz
    open();
    // Makes sure the place really is empty; a file left in the folder would turn this into a test
    // of plain loading.
    ASSERT_FALSE(std::filesystem::exists(path("save/inthns5.jz")));
    page->rb_25->click();
    ASSERT_EQ(page->shape(), (matrix_shape{2, 5}));
    // The check is on the increase, so messages given while the page was opening do not matter.
    const std::size_t told = notes_.messages.size();
    page->cb_sort->setCurrentIndex(5);
    ASSERT_EQ(notes_.messages.size(), told + 1);
    EXPECT_NE(last_message().find("内置行列式5"), std::string::npos) << last_message();
    EXPECT_NE(last_message().find("保存行列式"), std::string::npos) << last_message();
    // The box must go back to the arrangement on show. That is also what lets the same entry be
    // chosen again further down, since a combo box reports a change only when its index differs.
    EXPECT_EQ(page->cb_sort->currentText().toStdString(), "常规行列式");
    EXPECT_EQ(page->shape(), (matrix_shape{2, 5}));
    EXPECT_EQ(page->order(), regular_matrix_order(true));
    // once stored it shows
    write_bytes("save/inthns5.jz", utf8_to_gbk("五\r\n2\r\n2\r\n07 03 \r\n12 99 \r\n"));
    page->cb_sort->setCurrentIndex(5);
    EXPECT_EQ(notes_.messages.size(), told + 1);
    EXPECT_EQ(page->shape(), (matrix_shape{2, 2}));
    EXPECT_EQ(page->e_hns_qm->text().toStdString(), "五");
    // Two names are in play: the box keeps the entry's name from the list while e_hns_qm shows the
    // name found in the file.
    EXPECT_EQ(page->cb_sort->currentText().toStdString(), "内置行列式5");
}

TEST_F(MatrixPage, TheSaveDialogAlwaysOpensOnTheFirstBuiltInEntry) {
    // Both rounds run on the same dialog object, so what the first one sets would still be there
    // if opening did not reset it. Cancel ends exec() with 2 and OK with 1.
    Tf_hns_save& d = hns_save_dialog();
    test::when_modal([](QWidget* w) {
        auto* s = qobject_cast<Tf_hns_save*>(w);
        s->rb_3->setChecked(true);
        s->cb_sort->setCurrentIndex(6);
        s->b_cancel->click();
    });
    EXPECT_EQ(d.exec(), 2);
    test::when_modal([](QWidget* w) {
        auto* s = qobject_cast<Tf_hns_save*>(w);
        EXPECT_TRUE(s->rb_1->isChecked());
        EXPECT_EQ(s->cb_sort->currentIndex(), 0);
        s->b_ok->click();
    });
    EXPECT_EQ(d.exec(), 1);
}

TEST_F(MatrixPage, FilterPageOneExportsATailGroupRow) {
    open();
    page->pc_hns->setCurrentWidget(page->ts_hns_filter1);
    QTest::mouseClick(page->b_dcfilter, Qt::LeftButton);
    // The rows and columns are checked before the hit counts, so with both missing this is the
    // message that comes.
    EXPECT_EQ(last_message(), "请选择好行号或列号");
    page->cb_r[4]->setChecked(true);  // row 5 of a 3-row matrix does not count
    QTest::mouseClick(page->b_dcfilter, Qt::LeftButton);
    EXPECT_EQ(last_message(), "请选择好行号或列号");
    // Row 3 holds cells 8 to 11, of which only 8 and 9 are digits, so these two make up the
    // exported group. The tick on row 5 is still set and adds nothing.
    page->cb_r[2]->setChecked(true);
    QTest::mouseClick(page->b_dcfilter, Qt::LeftButton);
    EXPECT_EQ(last_message(), "请设置好出号个数。");
    // The three refused presses must not have left a row in the table.
    EXPECT_EQ(tail_group_conds.count, 0);
    page->e_chgs->setText("1");
    QTest::mouseClick(page->b_dcfilter, Qt::LeftButton);
    ASSERT_EQ(tail_group_conds.count, 1);
    const tselfcondnode& row = tail_group_conds.row(1);
    EXPECT_EQ(std::vector<std::uint8_t>(row.listed().begin(), row.listed().end()), (std::vector<std::uint8_t>{8, 9}));
    EXPECT_EQ(std::vector<std::int32_t>(row.allowed().begin(), row.allowed().end()), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(row.count_once, 1);
    EXPECT_EQ(row.tolerant, 0);
    EXPECT_TRUE(last_message().ends_with("。现已添加到rizu的出号设置中。")) << last_message();
    // a full table takes no further row and says so
    const std::uint8_t one_digit[] = {1};
    const std::int32_t zero[] = {0};
    while (!tail_group_conds.full()) ASSERT_TRUE(append_group_condition(editable_tail_groups(), {one_digit, false, false, zero}));
    const std::size_t told = notes_.messages.size();
    QTest::mouseClick(page->b_dcfilter, Qt::LeftButton);
    // The table holds 100 rows at most. The press made when it is full must give one message, and
    // not the one that reports a successful export.
    EXPECT_EQ(tail_group_conds.count, 100);
    ASSERT_EQ(notes_.messages.size(), told + 1);
    EXPECT_EQ(last_message().find("行列式过滤设置结果是"), std::string::npos) << last_message();

    QTest::mouseClick(page->b_reset, Qt::LeftButton);
    EXPECT_FALSE(page->cb_r[2]->isChecked());
    EXPECT_TRUE(page->e_chgs->text().isEmpty());
}

TEST_F(MatrixPage, FilterPageOneHelperChartsTheHitsOfEveryDraw) {
    open(true);
    page->pc_hns->setCurrentWidget(page->ts_hns_filter1);
    // Row 1 and column 1 overlap in 0; their union is 0, 1, 2, 3, 4 and 8, the set written out
    // again in the array below.
    page->cb_r[0]->setChecked(true);  // 0 1 2 3
    page->cb_c[0]->setChecked(true);  // 0 4 8
    // Charting walks through the draws, so the cursor is noted here to check at the end that it
    // was put back.
    const std::int32_t keep = working_draw_data.RecNo();
    // The page gets its chart window through this hook. The test's version fixes the value column
    // at 10, so the results can be read from fields[10] of each record; the hook is cleared
    // afterwards so that later tests do not get this window.
    make_standalone_zbpxz = [] {
        auto* view = new Tf_zbpxz(nullptr);
        view->value_column = 10;
        return view;
    };
    QTest::mouseClick(page->b_hns_glzs, Qt::LeftButton);
    ASSERT_NE(f_zbpxz, nullptr);
    EXPECT_TRUE(f_zbpxz->isVisible());
    EXPECT_EQ(f_zbpxz->windowTitle(), "行：1, 列：1, 的开奖尾号(重复号仅计算一次)出现个数走势图(过滤助手)");
    EXPECT_EQ(f_zbpxz->qz_from, 0);
    // Three positions are drawn, so the number of hits lies between 0 and 3.
    EXPECT_EQ(f_zbpxz->qz_to, 3);
    f_zbpxz->close();
    make_standalone_zbpxz = nullptr;
    delete f_zbpxz;
    const std::array<bool, 10> in{true, true, true, true, true, false, false, false, true, false};
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
        const draw_record& d = working_draw_data.Record(r);
        std::array<bool, 10> seen{};
        std::int32_t want = 0;
        for (int p = 1; p <= 3; ++p) {
            const auto t = static_cast<std::size_t>(d.fields[static_cast<std::size_t>(p)] % 10);
            // A digit drawn twice counts once: tails 4, 4, 8 give 2, not 3.
            if (in[t] && !seen[t]) ++want;
            seen[t] = true;
        }
        ASSERT_EQ(d.fields[10], want) << "record " << r;
    }
    EXPECT_EQ(working_draw_data.RecNo(), keep);
}

TEST_F(MatrixPage, FilterPageOneHelperFollowsTheDynamicOrderOfEachDraw) {
    open(true);
    QTest::mouseClick(page->rb_hns_dynamic, Qt::LeftButton);  // by omission, 降序
    page->cb_r[0]->setChecked(true);                          // the first four of each draw's order
    make_standalone_zbpxz = [] {
        auto* view = new Tf_zbpxz(nullptr);
        view->value_column = 10;
        return view;
    };
    QTest::mouseClick(page->b_hns_glzs, Qt::LeftButton);
    ASSERT_NE(f_zbpxz, nullptr);
    f_zbpxz->close();
    make_standalone_zbpxz = nullptr;
    delete f_zbpxz;
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
        // The order is worked out afresh for each draw from the draws before it. For record 1 all
        // omissions are equal, so the first four are 0, 1, 2 and 3.
        const auto om = omissions_before(r);
        std::array<std::int32_t, 10> order{};
        std::iota(order.begin(), order.end(), 0);
        // The sort has to be stable: digits with equal omission stay in ascending order, and a
        // different tie at the fourth place would change the hit count.
        std::ranges::stable_sort(order, [&](std::int32_t a, std::int32_t b) {
            return om[static_cast<std::size_t>(a)] > om[static_cast<std::size_t>(b)];
        });
        const draw_record& d = working_draw_data.Record(r);
        std::array<bool, 10> seen{};
        std::int32_t want = 0;
        for (int p = 1; p <= 3; ++p) {
            const std::int32_t t = d.fields[static_cast<std::size_t>(p)] % 10;
            // The shape is 4 x 3, so row 1 is the first four entries of the order.
            if (std::find(order.begin(), order.begin() + 4, t) != order.begin() + 4 && !seen[static_cast<std::size_t>(t)])
                ++want;
            seen[static_cast<std::size_t>(t)] = true;
        }
        ASSERT_EQ(d.fields[10], want) << "record " << r;
    }
}

TEST_F(MatrixPage, TheFilterPagesHandTheirFormulaToTheBuilderAndTheAnalysis) {
    open();
    // The builder is created before the export, so the check below also shows that a list already
    // built takes up the new row.
    auto builder = std::make_unique<Tf_zh>(nullptr);
    // page 1's row shows in the builder's tail-group list
    page->cb_c[1]->setChecked(true);  // 1 5 9
    page->e_chgs->setText("0");
    QTest::mouseClick(page->b_dcfilter, Qt::LeftButton);
    QListWidget* tails = builder->ts_zh_selfcond_ws->lb_wsset;
    ASSERT_EQ(tails->count(), 1);
    EXPECT_EQ(tails->item(0)->text().toStdString(), tail_group_line(tail_group_conds.row(1)));
    // pages 2 and 3 go through the builder's value picker
    QTest::mouseClick(page->rb_25, Qt::LeftButton);
    std::string code;
    QString title;
    // The picker is modal, so this must be called before each press. It copies the formula and the
    // title out and closes with done(2), the result the dialogs here use for cancel.
    const auto picker = [&] {
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
            ASSERT_NE(d, nullptr);
            code = d->zb_code;
            title = d->windowTitle();
            d->done(2);
        });
    };
    picker();
    QTest::mouseClick(page->b_hns_filter2_dc, Qt::LeftButton);
    EXPECT_EQ(code, "e_hns_khkn_extend(0,2,5,1,0,1,2,3,4,5,6,7,8,9)");
    EXPECT_EQ(title, "2列Ｘ5行（0,1,2,3,4,5,6,...）尾的空行个数(取值选择)");
    // Turns page 3 from rows to columns, which is the first number of the formula going from 0 to
    // 1. The digits listed at the end are the static order cell by cell.
    page->rb_nzhxt->setChecked(true);
    picker();
    QTest::mouseClick(page->b_hns_filter3_tofilter, Qt::LeftButton);
    EXPECT_EQ(code, "e_hns_zhxt_extend(1,2,5,1,0,1,2,3,4,5,6,7,8,9)");
    builder.reset();
    reset_shell_globals();

    // 过滤助手 of page 3: the analysis of the formula, one value per draw
    auto view = std::make_unique<Tf_zbpxz>(nullptr);
    f_zbpxz = view.get();
    auto management = std::make_unique<Tf_zbpx>(nullptr);
    // An old upper limit is left in the box on purpose; the helper must empty it, or the new
    // values would be cut by a limit meant for another formula.
    management->me_zbqzto->setText("9");
    QTest::mouseClick(page->b_hns_filter3_glzs, Qt::LeftButton);
    EXPECT_EQ(management->e_yyzb->text(), "e_hns_zhxt_extend(1,2,5,1,0,1,2,3,4,5,6,7,8,9)");
    EXPECT_EQ(management->e_zbmm->text(), "2列Ｘ5行（0,1,2,3,4,5,6,...）尾的列组合形态");
    EXPECT_TRUE(management->me_zbqzto->text().isEmpty());
    EXPECT_TRUE(view->isVisible());
    // columns of 2 X 5: even digits left (1), odd digits right (2)
    for (std::int32_t r = 1; r <= 100; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        std::int32_t want = 0;
        // The value is a sum of column flags. In 2 x 5 digit d stands in column d % 2, so a draw
        // of even digits only gives 1, odd only gives 2, and 1, 2, 4 gives 1 + 2 = 3.
        for (int p = 1; p <= 3; ++p) want |= d.fields[static_cast<std::size_t>(p)] % 2 == 0 ? 1 : 2;
        ASSERT_EQ(d.fields[10], want) << r;
    }
    view->hide();
    management.reset();
    view.reset();
}

TEST_F(MatrixPage, FilterPagesTwoAndThreeExportTheRuleInUse) {
    open();
    QTest::mouseClick(page->rb_25, Qt::LeftButton);
    page->pc_hns->setCurrentWidget(page->ts_hns_filter2);
    // Reads the export straight from the page without opening a dialog, so formula and caption can
    // be compared for each setting in turn.
    matrix_export e = page->export_of(matrix_measure::empty_lines);
    EXPECT_EQ(matrix_formula(e), "e_hns_khkn_extend(0,2,5,1,0,1,2,3,4,5,6,7,8,9)");
    EXPECT_EQ(matrix_caption(e), "2列Ｘ5行（0,1,2,3,4,5,6,...）尾的空行个数");
    QTest::mouseClick(page->rb_hns_dynamic, Qt::LeftButton);
    e = page->export_of(matrix_measure::empty_lines);
    // A dynamic order differs from draw to draw, so the formula carries the rule in place of a
    // list of digits. The last two numbers are 0 for omission and 1 for descending.
    EXPECT_EQ(matrix_formula(e), "e_hns_khkn_dynamic(0,2,5,1,0,1)");
    EXPECT_EQ(matrix_caption(e), "2列Ｘ5行（按遗漏排序 降序）尾的空行个数");
    page->combo_hns_dynamic->setCurrentIndex(1);
    page->rb_kngs->setChecked(true);
    e = page->export_of(matrix_measure::empty_lines);
    // By count the fifth number becomes 1 and the period, 5, is added at the end. The leading 1
    // comes from choosing columns instead of rows.
    EXPECT_EQ(matrix_formula(e), "e_hns_khkn_dynamic(1,2,5,1,1,1,5)");
    EXPECT_EQ(matrix_caption(e), "2列Ｘ5行（按出现次数排序 5期 降序）尾的空列个数");
    page->combo_hns_sort_sx->setCurrentText("升序");
    page->rb_nzhxt->setChecked(true);
    e = page->export_of(matrix_measure::hit_pattern);
    // Ascending order turns the sixth number to 0; the caption's 升序 has to change along with it.
    EXPECT_EQ(matrix_formula(e), "e_hns_zhxt_dynamic(1,2,5,1,1,0,5)");
    EXPECT_EQ(matrix_caption(e), "2列Ｘ5行（按出现次数排序 5期 升序）尾的列组合形态");
}

TEST_F(MatrixPage, TheDesignerPicksInOrderTakesBackAndWritesFourLines) {
    Tf_selfhns& d = selfhns_dialog();
    d.ComboBox1->setCurrentText("5X7");
    d.b_cancelClick();  // nothing picked: nothing happens
    // pick_order is the number the next pick will get, so 1 means that nothing is picked.
    EXPECT_EQ(d.pick_order, 1);
    // One short of the 35 cells of 5X7, so applying and saving must both still be refused.
    for (int n = 1; n <= 34; ++n) d.tile_click(n);
    EXPECT_FALSE(d.complete());
    d.b_applyClick();
    EXPECT_EQ(last_message(), "请先将行列式设计完，再应用.");
    d.custom_click(1);
    EXPECT_EQ(last_message(), "请先将行列式设计完，再保存.");
    d.tile_click(7);  // picked already: ignored
    EXPECT_EQ(d.pick_order, 35);
    // Cancel takes back only the latest pick. Tile 34 is then free and can be picked again after
    // 40, which shows that the file follows the order of picking, not the size of the numbers.
    d.b_cancelClick();  // frees 34
    d.tile_click(40);
    d.tile_click(34);
    EXPECT_TRUE(d.complete());
    d.custom_click(2);
    const std::string text = read_bytes("database/selfhls2.hls");
    // Each number takes two digits and two spaces, so ten of them fill the 40 characters compared.
    EXPECT_EQ(text.substr(0, 40), "01  02  03  04  05  06  07  08  09  10  ");
    // The search starts at size - 3 to pass over the CR LF that ends the text, and so finds the
    // break before the last line. The 35 picks make three lines of ten and one of five.
    EXPECT_EQ(text.substr(text.rfind("\r\n", text.size() - 3) + 2), "31  32  33  40  34  \r\n");
    EXPECT_EQ(std::ranges::count(text, '\n'), 4);
    // 6X6 starts afresh
    d.ComboBox1->setCurrentText("6X6");
    EXPECT_EQ(d.pick_order, 1);
    // Six tiles at a pitch of 35 pixels, less one: 209.
    EXPECT_EQ(d.Panel2->width(), 6 * 35 - 1);
}

TEST_F(MatrixPage, Screenshots) {
    // the shipped balls, so the empty rows and columns show as they do for the user
    for (std::size_t k = 0; k < 5; ++k) {
        // The shipped names use backslashes, which have to become slashes before the path is
        // looked up. The strips are loaded before open() so that the first painting already has
        // them.
        std::string name = ball_strip_files[k];
        std::ranges::replace(name, '\\', '/');
        ball_strips[k] = load_picture_file(test::shipped_file(name));
    }
    open(true);
    screenshot("matrix_default.png");
    QTest::mouseClick(page->i_hns, Qt::LeftButton, {}, selection_cell(1, 1));
    QTest::mouseClick(page->i_hns, Qt::LeftButton, {}, selection_cell(2, 0));
    QTest::mouseClick(page->rb_25, Qt::LeftButton);
    page->cb_hns_showqs->setCurrentText("20");
    screenshot("matrix_2x5_20.png");
    QTest::mouseClick(page->rb_hns_dynamic, Qt::LeftButton);
    page->combo_hns_dynamic->setCurrentIndex(1);
    page->e_hns_dynamic_qs->setValue(30);
    screenshot("matrix_dynamic_count.png");
    for (QWidget* sheet : {page->ts_hns_filter1, page->ts_hns_filter2, page->ts_hns_filter3}) {
        page->pc_hns->setCurrentWidget(sheet);
        screenshot(("matrix_" + sheet->objectName().toStdString() + ".png").c_str());
    }
    EXPECT_EQ(page->e_hns_filter3_n->text(), "2");
    // The strips are global, so they are emptied again for the tests that follow.
    ball_strips = {};
    // the designer part-way through a 5X7 layout
    Tf_selfhns& d = selfhns_dialog();
    d.show();
    d.ComboBox1->setCurrentText("5X7");
    for (int n : {7, 12, 3, 40, 21, 22, 9}) d.tile_click(n);
    QApplication::processEvents();
    // The designer is a window of its own and is grabbed separately; its picture is saved only
    // when the variable names a folder.
    if (const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR")) {
        EXPECT_TRUE(d.grab().toImage().save(QString::fromUtf8(dir) + "/matrix_designer.png"));
    }
    // Picks come back in the order of the clicks, not sorted.
    EXPECT_EQ(d.picks(), (std::vector<std::int32_t>{7, 12, 3, 40, 21, 22, 9}));
    d.hide();
}

}  // namespace
}  // namespace luvaro
