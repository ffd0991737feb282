// The omission table pages of the trend window: 遗漏图表 with its marks,
// orders and popup, and the hidden 红号/蓝号遗漏图表.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSet>
#include <cstdlib>
#include <string>

#include "analysis/picture_machinery.h"
#include "data/data_globals.h"
#include "indicators/zones.h"
#include "platform/pictures.h"
#include "platform/platform_globals.h"
#include "shell/startup.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "trend/ui/omission_pages.h"
#include "trend/ui/trend_window_fixture.h"

namespace luvaro {
namespace {

// Drives the omission tables through a real trend window. The tests fill working_draw_data or
// switch the game ranges first, then build the window, send it the data change, show it and select
// a tab. After that they change combos, trigger menu actions or press cells, and read the result
// back as cell text, as computed figures, or as pixels cut out of the painted grid. The number
// marks live in the window and the draws and game ranges in globals, so the order of these steps
// matters. Cells are addressed column first, then row, with the headings in row 0.
class OmissionPages : public test::trend_window_fixture {
protected:
    // Loads the five ball strips from the shipped files before a test runs, because several tests
    // tell balls apart by their pixels. The names hold backslashes, which are turned into slashes
    // before the path is looked up.
    void SetUp() override {
        trend_window_fixture::SetUp();
        for (std::size_t k = 0; k < 5; ++k) {
            std::string name = ball_strip_files[k];
            for (char& c : name)
                if (c == '\\') c = '/';
            ball_strips[k] = load_picture_file(test::shipped_file(name));
        }
    }
    // Drops the strips before the base fixture is torn down, so no picture stays in the global
    // array for the next test.
    void TearDown() override {
        ball_strips = {};
        trend_window_fixture::TearDown();
    }
    omission_pages& pages() { return *window->yltb_pages; }
    digit_omission_page& digits() { return *pages().ws_zqyltb; }
    // The sheet comes as a pointer to member because the pages object is reached through window,
    // which make_window has to create first. The data change is sent before showing, and the
    // events are processed last so that the tab switch has settled when a test reads cells.
    void show_page(QWidget* omission_pages::*sheet = &omission_pages::ts_ws_zqyltb) {
        make_window();
        window->receive(WM_DATACHANGED);
        show_window();
        window->pc_redfxd->setCurrentWidget(pages().*sheet);
        QApplication::processEvents();
    }
    // The cell as painted now.
    static QImage cell_image(cell_grid_view* grid, int column, int row) {
        // Scrolling comes first because cell_rect is read from the grid's present position and
        // image() is what was painted. A cell out of view could not be cut out of it.
        grid->scroll_to_cell(column, row);
        grid->refresh();
        grid->repaint();
        return grid->image().copy(grid->cell_rect(column, row));
    }
    // Inside a ball, left of its number.
    static QColor ball_point(cell_grid_view* grid, int column, int row) {
        const QImage im = cell_image(grid, column, row);
        // Seven pixels left of the centre at half height misses the figure written in the middle,
        // so the sample is the ball's own colour, or white in an unmarked cell of the pick row.
        return im.pixelColor(im.width() / 2 - 7, im.height() / 2);
    }
    // Near the top-left corner: the background.
    static QColor corner(cell_grid_view* grid, int column, int row) {
        return cell_image(grid, column, row).pixelColor(3, 3);
    }
    // Counts the distinct colours inside a cell, leaving out its one-pixel border so that grid
    // lines do not count. A result of 1 means a plain background with nothing written on it.
    static int colour_count(cell_grid_view* grid, int column, int row) {
        const QImage im = cell_image(grid, column, row);
        QSet<QRgb> seen;
        for (int y = 1; y < im.height() - 1; ++y)
            for (int x = 1; x < im.width() - 1; ++x) seen.insert(im.pixel(x, y));
        return static_cast<int>(seen.size());
    }
    // Does nothing unless LUVARO_SCREENSHOT_DIR is set. When it is, a picture that cannot be saved
    // fails the test.
    static void screenshot_of(QWidget* w, const char* name) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        if (dir == nullptr) return;
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().toImage().save(QString::fromUtf8(dir) + "/" + name));
    }
    // Sets up six main numbers of 1 to 33 and one extra number of 1 to 16. The zone tables are
    // built last, after the ranges they belong to, and callers run this before making the window.
    static void use_ssq_game() {
        position_count = main_count = 6;
        main_min = 1;
        main_max = 33;
        extra_count = 1;
        extra_min = 1;
        extra_max = 16;
        build_zone_tables();
    }
};

// set_issues(12): draw i has the digits i mod 10, (i / 10) mod 10, (i / 100) mod 10.
TEST_F(OmissionPages, TheDigitTableShowsTheFiguresOfTheRange) {
    set_issues(12);
    show_page();
    digit_omission_page& p = digits();
    EXPECT_EQ(p.startfrom->currentIndex(), 0);  // 12 issues: from the first
    EXPECT_EQ(p.to->currentIndex(), 11);
    // The 7 rows beyond the draws are the heading, the pick row and five rows of statistics. With
    // 12 draws the pick row is 13 and the statistics are rows 14 to 18. The columns are the issue,
    // ten digits and the drawn digits.
    ASSERT_EQ(p.grid->row_count(), 12 + 7);
    ASSERT_EQ(p.grid->column_count(), 12);
    EXPECT_EQ(p.cell_text(0, 1), "2026001");
    EXPECT_EQ(p.cell_text(11, 1), "1 0 0 ");
    EXPECT_EQ(p.cell_text(0, 13), "选号区");
    // digit 5 (column 6): drawn in row 5 only, after a run of 4
    EXPECT_EQ(p.cell_text(6, 4), "4");
    EXPECT_EQ(p.cell_text(6, 5), "5");
    EXPECT_EQ(p.cell_text(6, 6), "1");
    // Pairs of row label and figure, so 2 * k is the label and 2 * k + 1 the value. Only runs
    // ended by a draw count for the maximum and the average: the open run of 7 after row 5 leaves
    // both at 4.
    const char* five[] = {"出现次数", "1", "最大遗漏", "4", "平均遗漏", "4", "上次遗漏", "4", "本次遗漏", "7"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(p.cell_text(0, 14 + k), five[2 * k]);
        EXPECT_EQ(p.cell_text(6, 14 + k), five[2 * k + 1]) << five[2 * k];
    }
    // digit 1: rows 1, 10, 11 and 12: runs 8, 0, 0
    const char* one[] = {"4", "8", "2", "0", "0"};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(p.cell_text(2, 14 + k), one[k]) << k;
}

TEST_F(OmissionPages, TheRealHistoryShowsTheNewestHundredDraws) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t n = working_draw_data.RecordCount();
    // Parks the cursor on record 3, so that the check of RecNo further down shows that filling the
    // table puts the current record back.
    working_draw_data.SetRecNo(3);
    show_page();
    digit_omission_page& p = digits();
    ASSERT_EQ(p.data_rows(), 100);
    EXPECT_EQ(p.cell_text(0, 1).toInt(), working_draw_data.Record(n - 99).fields[0]);
    EXPECT_EQ(p.cell_text(0, 100).toInt(), working_draw_data.Record(n).fields[0]);
    for (int d = 0; d <= 9; ++d) {
        int seen = 0;
        // The comparisons are joined by ||, so a draw adds at most 1 even when it holds the digit
        // twice. The table must count the same way. Row 102 is the first statistics row, after the
        // heading, 100 draws and the pick row.
        for (std::int32_t r = n - 99; r <= n; ++r) {
            const auto& f = working_draw_data.Record(r).fields;
            seen += f[1] == d || f[2] == d || f[3] == d;
        }
        EXPECT_EQ(p.cell_text(d + 1, 102).toInt(), seen) << "digit " << d;
    }
    EXPECT_EQ(working_draw_data.RecNo(), 3);
    // One, two and three presses leave digits 2, 5 and 8 with marks 1, 2 and 3, so the screenshot
    // shows the three kinds of mark side by side.
    p.press(3, p.pick_row(), Qt::LeftButton, {});
    p.press(6, p.pick_row(), Qt::LeftButton, {});
    p.press(6, p.pick_row(), Qt::LeftButton, {});
    p.press(9, p.pick_row(), Qt::LeftButton, {});
    p.press(9, p.pick_row(), Qt::LeftButton, {});
    p.press(9, p.pick_row(), Qt::LeftButton, {});
    screenshot_of(window.get(), "yltb_fc3d_marks.png");
    p.sortaccofq->setCurrentIndex(1);  // 按质合
    pages().pm_item_squarenum->trigger();
    screenshot_of(window.get(), "yltb_fc3d_prime_squares.png");
}

TEST_F(OmissionPages, AnEndBeforeTheStartIsTheRangeBetween) {
    set_issues(12);
    show_page();
    digit_omission_page& p = digits();
    // Start index 9 and end index 4 are taken as the range 4 to 9, which is 6 draws. The rows
    // still run from the older issue to the newer one.
    p.startfrom->setCurrentIndex(9);
    p.to->setCurrentIndex(4);
    EXPECT_EQ(p.grid->row_count(), 6 + 7);
    EXPECT_EQ(p.cell_text(0, 1), "2026005");
    EXPECT_EQ(p.cell_text(0, 6), "2026010");
}

TEST_F(OmissionPages, TheNewestHundredAndThePredictionRow) {
    set_issues(150);
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    working_draw_data.SetFieldValue(1, 7);
    working_draw_data.SetFieldValue(2, 7);
    working_draw_data.SetFieldValue(3, 7);
    show_page();
    digit_omission_page& p = digits();
    // The prediction row counts as one of the hundred: 151 records less 100 give index 51, which
    // is draw 52, and the prediction row lands in table row 100.
    EXPECT_EQ(p.startfrom->currentIndex(), 151 - 100);
    ASSERT_EQ(p.data_rows(), 100);
    EXPECT_EQ(p.cell_text(0, 100), "预测区");
    // Row 106 is the last statistics row. Draw 147 was the last ordinary one with a 7, so the
    // figure would be 3 if the prediction row were not counted.
    EXPECT_EQ(p.cell_text(8, 106), "0");  // 本次遗漏 of 7: drawn in the prediction row
}

TEST_F(OmissionPages, TypeOrdersAndZones) {
    set_issues(12);
    show_page();
    digit_omission_page& p = digits();
    p.sortaccofq->setCurrentIndex(2);  // 按奇偶
    const char* even_odd = "0246813579";
    // The order moves whole columns, so column 1 still holds 0 but column 2 now holds 2, and the
    // odd digits start at column 6.
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(p.cell_text(c, 0), QString(even_odd[c - 1])) << c;
    EXPECT_EQ(p.cell_text(1, 13), "0");  // 选号区 follows the order
    // Back to the natural order first, so that the bands below can be read as the digits 0 to 9.
    // Ten digits in four zones split as 2, 2, 3 and 3.
    p.sortaccofq->setCurrentIndex(0);
    p.fq->setCurrentText("4");
    EXPECT_EQ(p.bands, (std::vector<std::int32_t>{1, 1, 2, 2, 3, 3, 3, 4, 4, 4}));
    // zone 1 pink, zone 2 blue (a cell of an omission)
    EXPECT_EQ(corner(p.grid, 2, 3), QColor(255, 219, 247));
    EXPECT_EQ(corner(p.grid, 3, 1), QColor(231, 239, 255));
}

TEST_F(OmissionPages, TheFilterBlanksTheDigitsOfOtherClasses) {
    set_issues(12);
    show_page();
    digit_omission_page& p = digits();
    EXPECT_GT(colour_count(p.grid, 4, 5), 1);  // digit 3, an omission of 2 written
    EXPECT_GT(colour_count(p.grid, 5, 5), 1);  // digit 4
    p.specshow->setCurrentIndex(2);            // 显示偶数号
    // The filter removes the written omission but not the background: digit 3 is left with its
    // zone colour, while the even digit 4 keeps its figure.
    EXPECT_EQ(colour_count(p.grid, 4, 5), 1);  // only its zone colour
    EXPECT_EQ(corner(p.grid, 4, 5), QColor(255, 219, 247));
    EXPECT_GT(colour_count(p.grid, 5, 5), 1);
}

TEST_F(OmissionPages, MarksCycleOnLeftClicksAndARightClickClearsAll) {
    set_issues(12);
    show_page();
    digit_omission_page& p = digits();
    const int pick = p.pick_row();
    EXPECT_EQ(ball_point(p.grid, 3, pick), QColor(Qt::white));
    // Three kinds of mark and then none. Column 3 holds digit 2, and digit_marks is indexed by the
    // digit, hence the index 2.
    const std::uint8_t cycle[] = {1, 2, 3, 0};
    for (const std::uint8_t want : cycle) {
        p.press(3, pick, Qt::LeftButton, {});
        EXPECT_EQ(window->digit_marks[2], want);
    }
    p.press(3, pick, Qt::LeftButton, {});
    p.press(5, pick, Qt::LeftButton, {});
    p.press(5, pick, Qt::LeftButton, {});
    EXPECT_NE(ball_point(p.grid, 3, pick), QColor(Qt::white));  // a ball now
    screenshot_of(window.get(), "yltb_marks.png");
    // The right click lands on column 7, which has no mark, to show that it clears the marks of
    // the other columns too.
    p.press(7, pick, Qt::RightButton, {});
    for (const std::uint8_t m : window->digit_marks) EXPECT_EQ(m, 0);
    EXPECT_EQ(ball_point(p.grid, 3, pick), QColor(Qt::white));
}

TEST_F(OmissionPages, ADigitDrawnThriceShowsTheThirdSprite) {
    set_issues(3);
    // Turns draw 3 into 5 5 5 before the window is made.
    for (int f = 1; f <= 3; ++f) {
        working_draw_data.SetRecNo(3);
        working_draw_data.Edit();
        working_draw_data.SetFieldValue(f, 5);
    }
    show_page();
    digit_omission_page& p = digits();
    // The figures count draws and digits from 0, while the grid has a heading row and an issue
    // column. So cells[2][5] is painted at column 6, row 3.
    EXPECT_EQ(p.figures.cells[2][5].copies, 3);
    // draw 1 is 1 0 0: digit 0 twice, digit 1 once
    ASSERT_EQ(p.figures.cells[0][0].copies, 2);
    // sprite 2 of the ball strip (kind 2) against sprite 1 of two copies and
    // sprite 0 of a single copy
    const QColor triple = ball_point(p.grid, 6, 3);
    const QColor twice = ball_point(p.grid, 1, 1);
    const QColor single = ball_point(p.grid, 2, 1);
    EXPECT_NE(triple, single);
    EXPECT_NE(triple, twice);
    EXPECT_NE(twice, single);
}

TEST_F(OmissionPages, DisplayModesFromThePopup) {
    set_issues(12);
    show_page();
    omission_pages& o = pages();
    EXPECT_TRUE(o.pm_item_ballnum->isChecked());
    EXPECT_TRUE(o.N_stopmove->isChecked());
    EXPECT_TRUE(o.N_scroll_down->isChecked());
    EXPECT_TRUE(o.pm_item_slow->isChecked());
    // Digit 1 is drawn in row 1, so this cell holds a ball. Its corner still shows the pink of
    // zone 1, which makes it a probe for the square mode below.
    EXPECT_EQ(corner(digits().grid, 2, 1), QColor(255, 219, 247));  // the ball leaves the corners
    o.pm_item_square->trigger();
    EXPECT_EQ(o.ball_display_mode, 3);
    EXPECT_TRUE(o.pm_item_square->isChecked());
    EXPECT_NE(corner(digits().grid, 2, 1), QColor(255, 219, 247));  // the square fills the cell
}

TEST_F(OmissionPages, AutoScrollActsOnTheActivePageTimerOnly) {
    set_issues(150);
    show_page();
    omission_pages& o = pages();
    // Speed and start apply to the page now showing: its timer goes to 200 and runs, while the
    // main number table keeps 1000 and stays idle.
    o.pm_item_veryquick->trigger();
    o.pm_item_startmove->trigger();
    EXPECT_EQ(digits().scroll->interval(), 200);
    EXPECT_TRUE(digits().scroll->running());
    EXPECT_EQ(o.zhyltb->scroll->interval(), 1000);
    EXPECT_FALSE(o.zhyltb->scroll->running());
    // a tick moves the first visible row one down
    digits().grid->set_top_row(5);
    o.tick(digits(), o.ts_ws_zqyltb);
    EXPECT_EQ(digits().grid->top_row(), 6);
    o.n_scroll_up->trigger();
    o.tick(digits(), o.ts_ws_zqyltb);
    EXPECT_EQ(digits().grid->top_row(), 5);
    // a tick once another page shows stops the timer
    window->pc_redfxd->setCurrentWidget(window->ts_zbzs);
    o.tick(digits(), o.ts_ws_zqyltb);
    EXPECT_FALSE(digits().scroll->running());
    EXPECT_TRUE(o.N_stopmove->isChecked());
    EXPECT_FALSE(o.pm_item_startmove->isChecked());
}

TEST_F(OmissionPages, TheMainAndExtraTablesAreThereWithTheirTabsHidden) {
    make_window();
    QTabWidget* tabs = window->pc_redfxd;
    // indexOf gives -1 for a page that is not in the tab widget, so the two assertions separate a
    // missing page from a hidden tab.
    const int red = tabs->indexOf(pages().ts_zhyltb), blue = tabs->indexOf(pages().ts_fqyltb);
    ASSERT_GE(red, 0);
    ASSERT_GE(blue, 0);
    EXPECT_EQ(tabs->tabText(red), "红号遗漏图表");
    EXPECT_EQ(tabs->tabText(blue), "蓝号遗漏图表");
    EXPECT_FALSE(tabs->isTabVisible(red));
    EXPECT_FALSE(tabs->isTabVisible(blue));
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(pages().ts_ws_zqyltb)));
}

// Appends one draw with the issue in field 0 and the numbers from field 1 on. For the two-zone
// game the seventh number is the extra one.
void add_ssq_draw(std::int32_t issue, std::vector<std::int32_t> numbers) {
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, issue);
    for (std::size_t k = 0; k < numbers.size(); ++k) working_draw_data.SetFieldValue(static_cast<int>(k + 1), numbers[k]);
}

TEST_F(OmissionPages, MainNumberTableOnATwoZoneGame) {
    use_ssq_game();
    working_draw_data.Clear(false);
    add_ssq_draw(2026001, {1, 5, 9, 14, 20, 33, 2});
    add_ssq_draw(2026002, {3, 12, 20, 25, 30, 31, 12});
    show_page();
    window->pc_redfxd->setCurrentWidget(pages().ts_zhyltb);
    QApplication::processEvents();
    number_omission_page& p = *pages().zhyltb;
    ASSERT_EQ(p.number_columns(), 33);
    // Column 34 follows the 33 number columns and lists the draw. The extra number 12 does not
    // appear until the display with extras is chosen below.
    EXPECT_EQ(p.cell_text(34, 2), "3 12 20 25 30 31 ");
    EXPECT_EQ(p.cell_text(5, 2), "1");  // 5 is not read out of 25
    EXPECT_EQ(p.cell_text(12, 2), "12");
    p.fq->setCurrentText("4");
    // 33 numbers in 4 zones give three zones of 8, and the last takes the remaining 9, from 25 to
    // 33.
    for (int n = 1; n <= 33; ++n)
        EXPECT_EQ(p.bands[static_cast<std::size_t>(n - 1)], n <= 8 ? 1 : n <= 16 ? 2 : n <= 24 ? 3 : 4) << n;
    p.rb_show_zhspec->click();
    EXPECT_EQ(p.cell_text(34, 2), "3 12 20 25 30 31 | 12,");
    // Draw 2 has 12 both as a main and as the extra number. The cell at draw index 1, number index
    // 11 records the extra one as well.
    EXPECT_TRUE(p.figures.cells[1][11].extra);
    // the mark of 12 toggles; 清除选号区 clears it
    p.press(12, p.pick_row(), Qt::LeftButton, {});
    EXPECT_EQ(window->number_marks[12], 1);
    p.press(12, p.pick_row(), Qt::LeftButton, {});
    EXPECT_EQ(window->number_marks[12], 0);
    p.press(12, p.pick_row(), Qt::LeftButton, {});
    p.clear_marks();
    EXPECT_EQ(window->number_marks[12], 0);
}

TEST_F(OmissionPages, TheNumberZeroOfADigitGameCanBeMarked) {
    set_issues(12);
    show_page(&omission_pages::ts_zhyltb);
    number_omission_page& p = *pages().zhyltb;
    // On a digit game the columns hold 0 to 9, so column 1 is the number 0 and its mark sits at
    // index 0 of number_marks.
    ASSERT_EQ(p.number_columns(), 10);
    EXPECT_EQ(p.cell_text(1, 0), "0");
    p.press(1, p.pick_row(), Qt::LeftButton, {});
    EXPECT_EQ(window->number_marks[0], 1);
    EXPECT_NE(ball_point(p.grid, 1, p.pick_row()), QColor(Qt::white));
    p.clear_marks();
    EXPECT_EQ(window->number_marks[0], 0);
    // the next showing of the window clears the mark of 0 like the others
    p.press(1, p.pick_row(), Qt::LeftButton, {});
    window->hide();
    show_window();
    EXPECT_EQ(window->number_marks[0], 0);
}

// 将选号导入到预测区 of 红号遗漏图表 on a digit game: three marks make the
// prediction row, any other count is told; both end with the change sent.
TEST_F(OmissionPages, TheMainTableImportsItsMarksAsThePredictionRow) {
    set_issues(12);
    show_page(&omission_pages::ts_zhyltb);
    int sent = 0;
    // Replaces the page's notification with a counter, so the test can see that a refused import
    // sends the change too.
    pages().send_data_changed = [&sent] { ++sent; };
    number_omission_page& p = *pages().zhyltb;
    QAction* import = p.pm2->findChild<QAction*>("n_xhtoyc");
    QAction* clear = p.pm2->findChild<QAction*>("n_clearyc");
    ASSERT_NE(import, nullptr);
    ASSERT_NE(clear, nullptr);
    // columns 1..10 hold 0..9 in the natural order
    auto mark = [&](int digit) { p.press(digit + 1, p.pick_row(), Qt::LeftButton, {}); };
    for (int d : {7, 0, 5, 2}) mark(d);
    import->trigger();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "选号区红号个数应为3个");
    EXPECT_EQ(working_draw_data.RecordCount(), 12);
    EXPECT_EQ(sent, 1);

    // The marks were set in the order 7, 0, 5, 2, but the row takes the remaining ones in
    // ascending order.
    mark(5);  // unmarked again: 0, 2, 7 remain
    import->trigger();
    EXPECT_EQ(sent, 2);
    ASSERT_EQ(working_draw_data.RecordCount(), 13);
    const draw_record& rec = working_draw_data.Record(13);
    EXPECT_EQ(rec.fields[0], 2111111111);
    EXPECT_EQ(rec.fields[1], 0);
    EXPECT_EQ(rec.fields[2], 2);
    EXPECT_EQ(rec.fields[3], 7);
    EXPECT_EQ(rec.fields[4], 1);
    EXPECT_EQ(rec.fields[5], 2);
    // 遗漏图表 was never shown: its end box had no issues and now ends with the row too
    EXPECT_EQ(p.to->count(), 13);
    for (QComboBox* cb : {p.to, digits().to}) EXPECT_EQ(cb->currentText(), "2111111111");
    // a second import edits the row and does not add the issue twice
    import->trigger();
    EXPECT_EQ(working_draw_data.RecordCount(), 13);
    EXPECT_EQ(p.to->count(), 13);

    clear->trigger();
    // Four sends in all: the refused import, the two that worked and this clearing.
    EXPECT_EQ(sent, 4);
    EXPECT_EQ(working_draw_data.RecordCount(), 12);
    EXPECT_EQ(p.to->count(), 12);
    EXPECT_EQ(p.to->currentText(), "2026012");
    EXPECT_EQ(digits().to->count(), 0);
}

TEST_F(OmissionPages, ExtraTableShows9999ForANumberThatClosedNoRun) {
    use_ssq_game();
    working_draw_data.Clear(false);
    // Numbers 1 and 5 are also main numbers in these draws. The extra table must look at the
    // seventh number alone, so 1 counts as never drawn.
    add_ssq_draw(2026001, {1, 2, 3, 4, 5, 6, 5});
    add_ssq_draw(2026002, {1, 2, 3, 4, 5, 6, 7});
    add_ssq_draw(2026003, {1, 2, 3, 4, 5, 6, 5});
    make_window();
    window->receive(WM_DATACHANGED);
    show_window();
    window->pc_redfxd->setCurrentWidget(pages().ts_fqyltb);
    QApplication::processEvents();
    number_omission_page& p = *pages().fqyltb;
    ASSERT_EQ(p.number_columns(), 16);
    EXPECT_EQ(p.cell_text(0, 4), "期号");
    // Number 1 ended no run, so its maximum, average and last omission show 9999, while the
    // current one is 3. Number 5 has the runs 0 and 1, whose average shows as 0.
    const char* never[] = {"0", "9999", "9999", "9999", "3"};
    const char* five[] = {"2", "1", "0", "1", "0"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(p.cell_text(1, 5 + k), never[k]) << k;
        EXPECT_EQ(p.cell_text(5, 5 + k), five[k]) << k;
    }
    screenshot_of(window.get(), "fqyltb_ssq.png");
}

}  // namespace
}  // namespace luvaro
