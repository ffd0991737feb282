// The pattern table page (特性图表) of the indicator analysis view and its
// component dialog Tf_zj1, on short series written by the test and on z_hz of
// the shipped 福彩3D history.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <map>

#include "analysis/ui/cell_grid_view.h"
#include "analysis/ui/pattern_page.h"
#include "controls/canvas.h"
#include "short_history_view.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

// Drives the pattern table through real mouse clicks, combo box changes and its component dialog,
// and compares the cell texts, marks and pixels that come out. A test first writes draws and loads
// a value range (or loads the shipped sums), then shows the page, and only then reads or clicks
// cells. Rows 0 and 1 are headers, draws start at row 2 and the picking row is last, so a table
// has three rows more than it has draws. Columns 0 and 1 hold the issue and the value, and the
// class columns follow from 2. The chosen components live in the global zbpxz_zj1, outside the
// view.
class PatternPage : public test::short_history_view {
protected:
    void TearDown() override {
        // The deletion comes before the base class takes its own things down. Deleting a null
        // pointer does nothing.
        delete f_zj1;
        short_history_view::TearDown();
    }
    txd_page& page() { return *view_->txd; }
    void show_page() {
        view_->show();
        view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_txd);
        // Pending show, layout and paint events are handled here, so that the tests which follow
        // measure and click a page that is laid out.
        QApplication::processEvents();
    }
    // The class cells of a table row that hold a label: column -> label.
    std::map<std::int32_t, std::string> marked_cells(std::int32_t row) {
        // Unmarked columns are left out, so comparing the whole map also proves that no other
        // class of the row is marked.
        std::map<std::int32_t, std::string> out;
        for (std::int32_t c = 2; c < page().column_count(); ++c)
            if (page().cell_marked(c, row)) out[c] = page().cell_text(c, row);
        return out;
    }
    void click_cell(std::int32_t column, std::int32_t row, Qt::MouseButton button) {
        // A cell out of view has no place in the viewport to click, so it is scrolled in before
        // its rectangle is asked for.
        page().sg_txd->scroll_to_cell(column, row);
        const QRect r = page().sg_txd->cell_rect(column, row);
        // A failed ASSERT returns from this helper only; the calling test goes on without the
        // click having been made.
        ASSERT_FALSE(r.isEmpty()) << column << "," << row;
        QTest::mouseClick(page().sg_txd->viewport(), button, Qt::NoModifier, r.center());
    }
};

TEST_F(PatternPage, TheDefaultComponentsMarkTheClassesOfEachValue) {
    // The second argument of load(0, 9) below is the upper limit, so 12 is put in on purpose as a
    // value above the range.
    set_values({7, 0, 12, 9});
    working_draw_data.SetRecNo(4);
    working_draw_data.Edit();
    // This issue number turns the fourth draw into the forecast record: its row is labelled 预测区,
    // while the combo box still lists the plain number.
    working_draw_data.SetFieldValue(0, 2111111111);
    // The cursor is left on a record that is neither the first nor the last, so that the check of
    // RecNo() after loading and showing notices if it was moved.
    working_draw_data.SetRecNo(2);
    load(0, 9);
    show_page();
    EXPECT_EQ(view_->status_panel0->text(), "测试的特性图表");
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    EXPECT_EQ(page().cb_txd_startfrom->currentText(), "2026001");  // fewer than 100 draws
    EXPECT_EQ(page().cb_txd_to->currentText(), "2111111111");
    // 30 class columns after the issue and the value
    EXPECT_EQ(page().column_count(), 32);
    // Four draws, two header rows and the picking row; draw k stands in row k + 1.
    EXPECT_EQ(page().row_count(), 4 + 3);
    EXPECT_EQ(page().cell_text(0, 0), "期号");
    EXPECT_EQ(page().cell_text(1, 0), "指标值");
    // A component's name is repeated over its class columns: 尾号 covers columns 2 to 11, one per
    // last digit, and 奇偶 begins at 12.
    EXPECT_EQ(page().cell_text(2, 0), "尾号");
    EXPECT_EQ(page().cell_text(11, 0), "尾号");
    EXPECT_EQ(page().cell_text(12, 0), "奇偶");
    EXPECT_EQ(page().cell_text(31, 0), "除四余数");
    EXPECT_EQ(page().cell_text(2, 1), "0");
    EXPECT_EQ(page().cell_text(12, 1), "奇");
    EXPECT_EQ(page().cell_text(18, 1), "一");
    EXPECT_EQ(page().cell_text(20, 1), "三");
    EXPECT_EQ(page().cell_text(0, 6), "选号区");
    EXPECT_EQ(page().cell_text(20, 6), "三");

    EXPECT_EQ(page().cell_text(0, 2), "2026001");
    EXPECT_EQ(page().cell_text(1, 2), "7");
    // 7: tail 7, odd, prime, big, zone 三 of 0..2/3..5/6..9, zone 四 of
    // 0..1/2..3/4..6/7..9, remainders 1 and 3
    EXPECT_EQ(marked_cells(2), (std::map<std::int32_t, std::string>{{9, "7"},
                                                                    {12, "奇"},
                                                                    {14, "质"},
                                                                    {17, "大"},
                                                                    {20, "三"},
                                                                    {24, "四"},
                                                                    {26, "1"},
                                                                    {31, "3"}}));
    // 0: even, composite, small, first zones
    EXPECT_EQ(marked_cells(3), (std::map<std::int32_t, std::string>{{2, "0"},
                                                                    {13, "偶"},
                                                                    {15, "合"},
                                                                    {16, "小"},
                                                                    {18, "一"},
                                                                    {21, "一"},
                                                                    {25, "0"},
                                                                    {28, "0"}}));
    // 12 lies above the range: big, but in no zone
    const auto above = marked_cells(4);
    // Columns 18 to 20 are the three zones and 21 to 24 the four zones; both divide only the
    // loaded range, so 12 falls into none of them.
    EXPECT_EQ(above.count(17), 1u);
    for (std::int32_t c = 18; c <= 24; ++c) EXPECT_EQ(above.count(c), 0u) << c;
    // the forecast record
    EXPECT_EQ(page().cell_text(0, 5), "预测区");
    EXPECT_EQ(page().cell_text(1, 5), "9");
    EXPECT_EQ(page().cell_text(11, 5), "9");
    // no class of the picking row is marked yet
    EXPECT_TRUE(marked_cells(6).empty());
}

TEST_F(PatternPage, ThePickingRowTogglesMarksAndALoadClearsThem) {
    set_values({1, 2, 3});
    load(0, 9);
    show_page();
    const std::int32_t last = page().row_count() - 1;
    click_cell(5, last, Qt::LeftButton);
    click_cell(13, last, Qt::LeftButton);
    // Marks are numbered from 1 over the class columns, so column 5 is kept at index 5 - 1 = 4.
    EXPECT_EQ(view_->state.marked[4], 1);
    EXPECT_EQ(marked_cells(last), (std::map<std::int32_t, std::string>{{5, "3"}, {13, "偶"}}));
    // the marked cell is painted, the others keep their band's colour
    const QImage& image = page().sg_txd->image();
    const QRect unmarked = page().sg_txd->cell_rect(6, last);
    // The pixel is taken one in from the corner, past the cell's edge. Column 6 belongs to the
    // first component and is pink; column 12 opens the second and is light blue.
    EXPECT_EQ(image.pixel(unmarked.left() + 1, unmarked.top() + 1), argb_of(rgb(255, 219, 247)));
    const QRect second_band = page().sg_txd->cell_rect(12, last);
    EXPECT_EQ(image.pixel(second_band.left() + 1, second_band.top() + 1), argb_of(rgb(231, 239, 255)));
    click_cell(5, last, Qt::LeftButton);
    EXPECT_EQ(marked_cells(last), (std::map<std::int32_t, std::string>{{13, "偶"}}));
    click_cell(5, last, Qt::LeftButton);
    // the right button on the picking row clears every mark
    click_cell(20, last, Qt::RightButton);
    EXPECT_TRUE(marked_cells(last).empty());
    // One mark is set again so that the load has something to clear.
    click_cell(5, last, Qt::LeftButton);
    view_->LoadIndicator();
    EXPECT_TRUE(marked_cells(page().row_count() - 1).empty());
    EXPECT_EQ(view_->state.marked[4], 0);
}

TEST_F(PatternPage, RangeCellWidthAndScrolling) {
    std::vector<std::int32_t> values(120);
    // The values run 0 to 9 over and over, so they stay inside the loaded range.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i % 10);
    set_values(values);
    load(0, 9);
    show_page();
    // the 100th issue from the end to the last
    EXPECT_EQ(page().cb_txd_startfrom->currentText(), "2026021");
    EXPECT_EQ(page().row_count(), 103);
    EXPECT_EQ(page().cell_text(0, 2), "2026021");
    EXPECT_EQ(page().cell_text(0, 101), "2026120");
    // the table stands at its bottom
    const std::int32_t top = page().sg_txd->top_row();
    EXPECT_GT(top, 2);
    EXPECT_FALSE(page().sg_txd->cell_rect(3, 102).isEmpty());
    // The index counts from 0, so 109 is issue 2026110. Up to 2026120 that makes 11 draws, and 11
    // + 3 = 14 rows.
    page().cb_txd_startfrom->setCurrentIndex(109);
    EXPECT_EQ(page().row_count(), 14);
    EXPECT_EQ(page().cell_text(0, 12), "2026120");
    // an inverted range still ends with the picking row
    page().cb_txd_to->setCurrentIndex(104);
    // The difference comes to -4 and its size is used: 4 draw rows from the first issue on, and 4
    // + 3 = 7.
    EXPECT_EQ(page().row_count(), 7);  // |104 - 109 + 1| rows of draws
    EXPECT_EQ(page().cell_text(0, 2), "2026110");
    EXPECT_EQ(page().cell_text(0, 6), "选号区");
    page().cb_txd_cell_width->setCurrentText("30");
    EXPECT_EQ(page().sg_txd->column_width(5), 30);
    // The chosen width goes to the class columns; the issue column keeps its own.
    EXPECT_EQ(page().sg_txd->column_width(0), 76);

    // The whole history is chosen again, 123 rows, so that row 50 can stand at the top with room
    // to move both ways.
    page().cb_txd_to->setCurrentIndex(119);
    page().cb_txd_startfrom->setCurrentIndex(0);
    page().sg_txd->set_top_row(50);
    // The tick is called directly, so the steps don't depend on a timer: true moves one row on,
    // false one row back, 50 to 51 to 49.
    page().scroll_tick(true);
    EXPECT_EQ(page().sg_txd->top_row(), 51);
    page().scroll_tick(false);
    page().scroll_tick(false);
    EXPECT_EQ(page().sg_txd->top_row(), 49);
    page().sg_txd->set_top_row(2);
    page().scroll_tick(false);
    // Row 2 is the first draw below the two headers, and scrolling back stops there.
    EXPECT_EQ(page().sg_txd->top_row(), 2);
}

TEST_F(PatternPage, TheComponentDialogChoosesTheBands) {
    set_values({7, 8});
    load(0, 9);
    show_page();
    // The handler has to be set before the click that opens the dialog, because the lines after
    // the click rely on the dialog having been worked and closed by then.
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zj1*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->lb_using->count(), 8);
        EXPECT_EQ(d->lb_usable->count(), 22);
        EXPECT_EQ(d->lb_usable->currentItem()->text(), "五区");
        d->b_left->click();  // 五区 to the end of the used ones
        // After a move the selection passes to the next usable component, so repeated clicks move
        // neighbours one after another.
        EXPECT_EQ(d->lb_usable->currentItem()->text(), "六区");
        d->lb_using->setCurrentRow(0);
        d->b_right->click();  // 尾号 back
        d->b_close->click();
    });
    page().b_txd_set->click();
    ASSERT_EQ(zbpxz_zj1.size(), 8u);
    EXPECT_EQ(zbpxz_zj1.front(), (zj1_component{"奇偶", 2, 1}));
    // The fields are the name, the number of classes and the number of the first class, from 1.
    // The seven components before it have 2+2+2+3+4+3+4 = 20 classes, so 五区 starts at 21, which is
    // column 22.
    EXPECT_EQ(zbpxz_zj1.back(), (zj1_component{"五区", 5, 21}));
    EXPECT_EQ(page().column_count(), 27);
    EXPECT_EQ(page().cell_text(2, 0), "奇偶");
    EXPECT_EQ(page().cell_text(22, 1), "一");
    // 五区 of 0..9: 0..1, 2..3, 4..5, 6..7, 8..9
    EXPECT_EQ(page().cell_text(25, 2), "四");  // 7
    EXPECT_EQ(page().cell_text(26, 3), "五");  // 8
    // >> never empties the used list; closing the window keeps the choice too
    test::when_modal([this](QWidget* w) {
        auto* d = qobject_cast<Tf_zj1*>(w);
        while (d->lb_using->count() > 1) {
            d->lb_using->setCurrentRow(0);
            d->b_right->click();
        }
        // One component is left; the further click on it must change nothing.
        d->lb_using->setCurrentRow(0);
        d->b_right->click();
        EXPECT_EQ(d->lb_using->count(), 1);
        EXPECT_EQ(d->lb_using->item(0)->text(), "五区");
        save_screenshot(d, "zbpxz_txd_zj1_dialog.png");
        d->close();
    });
    page().b_txd_set->click();
    // The first class is numbered anew when the components before it go, from 21 to 1, and 2 + 5
    // columns remain.
    EXPECT_EQ(zbpxz_zj1, (std::vector<zj1_component>{{"五区", 5, 1}}));
    EXPECT_EQ(page().column_count(), 7);
}

TEST_F(PatternPage, TheSumOfTheShippedHistory) {
    load_real_sum();
    show_page();
    const std::int32_t n = working_draw_data.RecordCount();
    EXPECT_EQ(page().row_count(), 103);
    EXPECT_EQ(page().cell_text(0, 101), std::to_string(working_draw_data.Record(n).fields[0]));
    // every row marks one class per component, as a plain computation says
    for (std::int32_t row = 2; row <= 101; ++row) {
        // Row 101 is the newest draw, record n, and row 2 is record n - 99.
        const std::int32_t v = working_draw_data.Record(n - 101 + row).fields[view_->value_column];
        EXPECT_EQ(page().cell_text(1, row), std::to_string(v));
        const auto cells = marked_cells(row);
        // Eight marks, one per default component. A sum of 17 has columns 9 (last digit 7), 12
        // (odd), 17 (big), 27 (remainder 2 of 3) and 29 (remainder 1 of 4) among them; the prime
        // and zone marks are covered by the number alone.
        EXPECT_EQ(cells.size(), 8u) << row;
        EXPECT_EQ(cells.count(2 + v % 10), 1u) << row;
        EXPECT_EQ(cells.count(v % 2 == 1 ? 12 : 13), 1u) << row;
        EXPECT_EQ(cells.count(v > 13 ? 17 : 16), 1u) << row;  // 0..13 small, 14..27 big
        EXPECT_EQ(cells.count(25 + v % 3), 1u) << row;
        EXPECT_EQ(cells.count(28 + v % 4), 1u) << row;
    }
    const std::int32_t last = page().row_count() - 1;
    click_cell(9, last, Qt::LeftButton);
    click_cell(18, last, Qt::LeftButton);
    // a marked class is drawn as a ball over its band; an unmarked one is the band
    const auto off_band = [this](std::int32_t column, std::int32_t row) {
        const QRect r = page().sg_txd->cell_rect(column, row);
        int n = 0;
        // QRect's bottom and right are the last pixels inside, so the strict comparison leaves out
        // the cell's last row and column.
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x)
                if (page().sg_txd->image().pixel(x, y) != argb_of(rgb(255, 219, 247))) ++n;
        return n;
    };
    EXPECT_GT(off_band(9, last), 20);
    // Zero means that an unmarked cell of the picking row shows no label either.
    EXPECT_EQ(off_band(8, last), 0);
    save_screenshot(view_.get(), "zbpxz_txd_fc3d_z_hz.png");
    view_->ball_mode = 2;
    // The mode is set straight on the view, so the table is filled again before the second picture
    // is taken.
    page().fill();
    save_screenshot(view_.get(), "zbpxz_txd_squares_fc3d_z_hz.png");
}

}  // namespace
