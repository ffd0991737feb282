// The vertical trend charts of 纵向走势: item values and classes, the value
// table and the history's fields, omissions, statistics and the drawing onto
// the page's grid, on small hand-made histories and on the shipped 福彩3D draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "support/fc3d_history.h"
#include "support/recording_canvas.h"
#include "support/test_support.h"
#include "trend/trend_frame.h"
#include "trend/vertical_chart.h"

namespace luvaro {
namespace {

// Builds a chart item with only the fields most tests need; tests set further flags on the result.
// kind is the grid style, and from and to bound the values that get a column.
titem_data_info item(std::uint8_t kind, std::string formula, std::int32_t from = 0, std::int32_t to = 9) {
    titem_data_info i;
    // The caption is made first, because the next line moves the formula out of the parameter and
    // leaves nothing to rely on in it.
    i.str_caption = "项" + formula;
    i.str_zb = std::move(formula);
    i.grid_style = kind;
    i.zbqz_from = from;
    i.zbqz_to = to;
    return i;
}

// Copies the items into the chart's own slots, which are not resized here, so the list must not be
// longer than they are. The count tells how many of the slots are in use.
tgrid_item chart_of(const std::vector<titem_data_info>& items) {
    tgrid_item c;
    for (std::size_t k = 0; k < items.size(); ++k) c.items[k] = items[k];
    c.chart_item_count = static_cast<std::int32_t>(items.size());
    return c;
}

// Holds what a chart needs to be refreshed and drawn: the grid, the class names and a recorder for
// messages. The draw history is a global, so each test fills it before it calls refresh, and then
// calls draw to get the cells it inspects.
class vertical_chart_test : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_fc3d_game();
        // The notifier in place is remembered before it is replaced, so that TearDown can restore
        // it.
        previous_ = installed_notifier();
        set_notifier(&notes_);
        working_draw_data.SetRecordCount(0);
        grid_ = std::make_unique<t_s_grid>(300, 80);
        set_vertical_grid_colours(*grid_);
        tz_ = make_feature_tables();
    }
    void TearDown() override {
        // notes_ goes away with the fixture, so the global pointer must stop referring to it
        // first.
        set_notifier(previous_);
        working_draw_data.SetRecordCount(0);
    }

    // Draws with issues 2024001.. and the given digits.
    static void history(const std::vector<std::array<std::int32_t, 3>>& draws) {
        working_draw_data.SetRecordCount(0);
        // Issues rise by one from 2024001, so record r has issue 2024000 + r. The tests use this
        // to tell which record a row shows.
        std::int32_t issue = 2024001;
        for (const auto& d : draws) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, issue++);
            for (int p = 0; p < 3; ++p) working_draw_data.SetFieldValue(p + 1, d[static_cast<std::size_t>(p)]);
        }
        // Append leaves the cursor at the end; tests start from record 1 unless they set it.
        working_draw_data.SetRecNo(1);
    }
    // n draws whose first digit runs 0, 1, ..., 9, 0, ...; the others 0.
    static void counting_history(std::int32_t n) {
        // Record r has the first digit (r - 1) mod 10, so each digit comes back exactly ten draws
        // later.
        std::vector<std::array<std::int32_t, 3>> d;
        for (std::int32_t k = 0; k < n; ++k) d.push_back({k % 10, 0, 0});
        history(d);
    }

    vertical_chart refresh(const std::vector<titem_data_info>& items, std::int32_t first, std::int32_t last) {
        // The message is cleared first, so that what a test finds there comes from this refresh
        // and not from an earlier one.
        message_.clear();
        return refresh_vertical_chart(*grid_, chart_of(items), first, last, message_);
    }

    // A picture of 20 visible rows below the headers at cell size 20.
    vertical_draw_result draw(vertical_chart& c, std::int32_t height = 20 + 22 * 20) {
        // The default height of 460 holds the 2 header rows and 20 draw rows at 20 pixels each,
        // and 20 pixels more. The canvas is dropped after the call: most tests read the result
        // from the grid's cells.
        test::recording_canvas canvas(1200, height);
        return draw_vertical_chart(*grid_, c, canvas, 20, tz_);
    }
    std::string text(std::int32_t col, std::int32_t row) const { return grid_->GetCellText(col, row); }

    test::recording_notifier notes_;
    notifier* previous_ = nullptr;
    std::unique_ptr<t_s_grid> grid_;
    feature_tables tz_;
    std::string message_;
};

// ---------------------------------------------------------------- classes

TEST_F(vertical_chart_test, the_first_record_compares_with_itself) {
    history({{4, 0, 0}, {5, 0, 0}});
    struct expected_class {
        std::uint8_t type;
        const char* name;
    };
    for (const expected_class e : {expected_class{5, "降"}, {8, "传"}, {9, "复"}, {10, "平"}}) {
        // Only the class differs between the rounds. With no earlier record the value 4 is
        // compared with itself, a difference of 0, which each of the four types has to name in its
        // own way.
        titem_data_info i = item(kind_single, "z_num1");
        i.tz_style = e.type;
        const vertical_chart c = refresh({i}, 1, 2);
        ASSERT_TRUE(message_.empty()) << message_;
        const std::int32_t cls = c.items[0].values[0];
        // A negative class would turn into a huge index once it is cast, so it is ruled out first.
        ASSERT_GE(cls, 0);
        EXPECT_EQ(tz_[e.type].names[static_cast<std::size_t>(cls)], e.name) << int(e.type);
    }
}

TEST_F(vertical_chart_test, tails_fall_into_size_classes) {
    std::vector<std::array<std::int32_t, 3>> d;
    for (std::int32_t v = 0; v <= 9; ++v) d.push_back({v, 0, 0});
    history(d);
    // Indexed by the tail: two classes split at 5, and three classes take 0 to 2, 3 to 5 and 6 to
    // 9, so the top class has four tails. Names are compared because the class numbers run the
    // other way, with 大 first.
    const char* big_small[] = {"小", "小", "小", "小", "小", "大", "大", "大", "大", "大"};
    const char* three[] = {"小", "小", "小", "中", "中", "中", "大", "大", "大", "大"};
    for (const std::uint8_t type : {std::uint8_t{3}, std::uint8_t{7}}) {
        titem_data_info i = item(kind_single, "z_num1");
        i.tz_style = type;
        const vertical_chart c = refresh({i}, 1, 10);
        for (std::int32_t v = 0; v <= 9; ++v) {
            const std::int32_t cls = c.items[0].values[static_cast<std::size_t>(v)];
            ASSERT_TRUE(cls >= 0 && cls <= tz_[type].top) << cls;
            EXPECT_EQ(tz_[type].names[static_cast<std::size_t>(cls)], type == 3 ? big_small[v] : three[v])
                << "type " << int(type) << " tail " << v;
        }
    }
}

TEST_F(vertical_chart_test, rise_and_fall_classes_follow_the_previous_record) {
    // 升降 treats an equal value as 降, 升平降 gives it 平; 邻孤传 and 复隔中
    // look one and two records back.
    history({{3, 0, 0}, {5, 0, 0}, {5, 0, 0}, {3, 0, 0}, {4, 0, 0}, {3, 0, 0}});
    // The digits are 3 5 5 3 4 3. Type 8 goes by the distance to the previous value: 0 is 传, 1 is
    // 邻, more is 孤. Type 9 gives 复 for a value equal to the previous one, 隔 for one equal to the
    // value two back, and 中 otherwise; the last 3 differs from 4 but equals the 3 before it, hence
    // 隔.
    const std::vector<std::pair<std::uint8_t, std::vector<std::string>>> cases = {
        {5, {"降", "升", "降", "降", "升", "降"}},
        {10, {"平", "升", "平", "降", "升", "降"}},
        {8, {"传", "孤", "传", "孤", "邻", "邻"}},
        {9, {"复", "中", "复", "中", "中", "隔"}},
    };
    for (const auto& [type, names] : cases) {
        titem_data_info i = item(kind_single, "z_num1");
        i.tz_style = type;
        const vertical_chart c = refresh({i}, 1, 6);
        for (std::size_t r = 0; r < names.size(); ++r)
            EXPECT_EQ(tz_[type].names[static_cast<std::size_t>(c.items[0].values[r])], names[r])
                << "type " << int(type) << " record " << r + 1;
    }
}

TEST_F(vertical_chart_test, out_of_range_classes_and_colours_are_brought_into_range) {
    EXPECT_EQ(feature_class(6, -1, 0, 0), 2);  // -1 = 3 x (-1) + 2
    EXPECT_EQ(feature_class(6, -3, 0, 0), 0);
    EXPECT_EQ(feature_class(6, 7, 0, 0), 1);
    // Type 11 cuts at the ends instead of taking a remainder: 5 becomes the highest class, 2, and
    // -4 becomes 0.
    EXPECT_EQ(feature_class(11, 5, 0, 0), 2);
    EXPECT_EQ(feature_class(11, -4, 0, 0), 0);
    // The remainder is never negative, unlike that of the % operator: -3 with 7 colours gives 4,
    // since -3 + 7 = 4, and -11 with 10 gives 9. Counts too large wrap as well, 15 with 7 to 1.
    EXPECT_EQ(colour_index(-3, 7), 4);
    EXPECT_EQ(colour_index(-10, 10), 0);
    EXPECT_EQ(colour_index(-11, 10), 9);
    EXPECT_EQ(colour_index(15, 7), 1);
}

TEST_F(vertical_chart_test, a_single_column_feature_item_stores_the_class_number) {
    history({{1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    titem_data_info i = item(kind_single, "z_num1");
    i.tz_style = 6;  // 012路
    vertical_chart c = refresh({i}, 1, 4);
    const std::array<std::int32_t, 4> routes{1, 2, 1, 2};
    for (std::int32_t r = 1; r <= 4; ++r) {
        working_draw_data.SetRecNo(r);
        // Field 17 belongs to the first item. It holds the class and not the value: digits 4 and 5
        // are stored as 1 and 2.
        EXPECT_EQ(working_draw_data.FieldValue(17), routes[static_cast<std::size_t>(r - 1)]);
    }
    draw(c);
    // Columns 0 and 1 hold the issue and the drawn number, and rows 0 and 1 the headers, so the
    // first item's first record is at column 2, row 2. The cell shows the class number.
    EXPECT_EQ(text(2, 2), "1");
    EXPECT_EQ(text(2, 3), "2");
}

TEST_F(vertical_chart_test, a_value_above_the_range_marks_the_last_label_only) {
    history({{4, 0, 0}, {9, 0, 0}, {5, 0, 0}});
    // The range 3 to 7 takes the five columns 2 to 6. Of the digits 4, 9 and 5 only the 9 lies
    // outside, above, so only the last label gets its mark.
    vertical_chart c = refresh({item(kind_trend, "z_num1", 3, 7)}, 1, 3);
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_TRUE(c.items[0].above_range);
    EXPECT_FALSE(c.items[0].below_range);
    draw(c);
    EXPECT_EQ(text(2, 1), "3");
    EXPECT_EQ(text(6, 1), "7+");
    EXPECT_EQ(text(6, 3), "9");  // the ball of 9 in the last column, showing 9
    // A tag of 1 marks a cell that holds a ball.
    EXPECT_EQ(grid_->cells(6, 3).tag, 1);
}

TEST_F(vertical_chart_test, a_formula_that_does_not_compile_empties_the_page) {
    history({{4, 0, 0}, {9, 0, 0}});
    vertical_chart c = refresh({item(kind_single, "z_num1"), item(kind_single, "z_num1+("), item(kind_single, "z_num2")},
                               1, 2);
    // The message counts items from 1, so the broken second item is 第2列.
    EXPECT_EQ(message_, "此图表中，第2列指标有误");
    // One broken formula empties the whole chart, also of the items that compile, and clears the
    // items the grid holds.
    EXPECT_TRUE(c.items.empty());
    EXPECT_TRUE(grid_->items.empty());
    // Drawing must cope with an empty chart: it paints no columns and leaves none from before.
    const vertical_draw_result d = draw(c);
    EXPECT_EQ(d.items_drawn, 0);
    EXPECT_EQ(grid_->painted_cols, 0);
}

TEST_F(vertical_chart_test, a_distribution_instruction_that_does_not_compile_is_reported) {
    history({{4, 0, 0}, {9, 0, 0}});
    titem_data_info d = item(kind_distribution, "z_num1");
    // The instruction is a list of formulas separated by a backslash, which is doubled in the
    // source; the last part gives the colour. Here the second part is broken while the item's own
    // formula is good, so the message differs from the one for a plain formula.
    d.str_b = "z_num1\\z_num2+)\\0";
    vertical_chart c = refresh({item(kind_single, "z_num1"), d}, 1, 2);
    EXPECT_EQ(message_, "此图表中，第2列分布图公式有误");
    EXPECT_TRUE(c.items.empty());
}

TEST_F(vertical_chart_test, a_list_item_is_never_compiled) {
    history({{1, 2, 4}});
    // The formula is text that could not compile, so an empty message shows that a list item does
    // not go through the compiler. What it shows comes from str_b instead, here "1" for the draw 1
    // 2 4.
    titem_data_info l = item(kind_list, "这不是公式");
    l.str_b = "js";
    vertical_chart c = refresh({l}, 1, 1);
    EXPECT_TRUE(message_.empty());
    draw(c);
    EXPECT_EQ(text(2, 2), "1");
}

TEST_F(vertical_chart_test, the_value_table_holds_every_item_and_the_fields_only_the_first_34) {
    history({{1, 2, 3}, {4, 5, 6}});
    working_draw_data.SetRecNo(2);
    std::vector<titem_data_info> items;
    // Each item adds its own number to the first digit, so a value that landed in the wrong field
    // or item would show.
    for (int m = 0; m < 40; ++m) items.push_back(item(kind_single, "z_num1+" + std::to_string(m)));
    vertical_chart c = refresh(items, 1, 2);
    ASSERT_EQ(c.items.size(), 40u);
    // Item 39 of record 2 is 4 + 39 = 43. The fields from 17 on take items 0 to 33, ending at
    // field 50; later items exist only in the chart's own values.
    EXPECT_EQ(c.items[39].values[1], 4 + 39);  // beyond field 50, kept by the chart itself
    // The refresh evaluates over several records but must give the cursor back.
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    for (std::int32_t r = 1; r <= 2; ++r) {
        working_draw_data.SetRecNo(r);
        const std::int32_t d1 = r == 1 ? 1 : 4;
        for (int m = 0; m < 34; ++m) EXPECT_EQ(working_draw_data.FieldValue(17 + m), d1 + m) << m;
        // the drawn numbers are untouched
        EXPECT_EQ(working_draw_data.FieldValue(3), r == 1 ? 3 : 6);
    }
}

TEST_F(vertical_chart_test, a_refresh_writes_only_the_range_shown) {
    history({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    refresh({item(kind_single, "z_num1+10")}, 1, 4);
    refresh({item(kind_single, "z_num1+20")}, 2, 3);
    // The first refresh writes 11 to 14. The second covers only records 2 and 3 and makes them 22
    // and 23, while records 1 and 4 keep their earlier values.
    const std::array<std::int32_t, 4> expected{11, 22, 23, 14};
    for (std::int32_t r = 1; r <= 4; ++r) {
        working_draw_data.SetRecNo(r);
        EXPECT_EQ(working_draw_data.FieldValue(17), expected[static_cast<std::size_t>(r - 1)]) << r;
    }
}

// ---------------------------------------------------------------- statistics

TEST_F(vertical_chart_test, statistics_of_one_value) {
    // c, x, x, c, x over records 11..15
    EXPECT_EQ(vertical_statistics({11, 14}, 11, 15), (std::array<std::int32_t, 5>{2, 2, 1, 1, 1}));
    // never: the whole range is one run without it; 最大连出值 at least 1
    EXPECT_EQ(vertical_statistics({}, 11, 15), (std::array<std::int32_t, 5>{0, 5, 0, 5, 1}));
    // x, c, c, c, x, x, c: runs before 1, 0, 0, 2 → average 3 div 4
    EXPECT_EQ(vertical_statistics({2, 3, 4, 7}, 1, 7), (std::array<std::int32_t, 5>{4, 2, 0, 0, 3}));
}

TEST_F(vertical_chart_test, statistic_rows_of_a_small_chart) {
    // first digit 5, 1, 1, 5, 1 over the range: value 5 is c of c, x, x, c, x
    history({{9, 0, 0}, {5, 0, 0}, {1, 0, 0}, {1, 0, 0}, {5, 0, 0}, {1, 0, 0}});
    // The range starts at record 2, so the 9 of record 1 must not count in any statistic, although
    // the record is in the history.
    vertical_chart c = refresh({item(kind_trend, "z_num1", 0, 9)}, 2, 6);
    draw(c);
    // five draws, then 选号区 at row 7, statistics at rows 8..12; value 5 in column 2 + 5
    EXPECT_EQ(text(0, 7), "选号区");
    for (std::int32_t s = 0; s < 5; ++s) {
        EXPECT_EQ(text(0, 8 + s), vertical_statistic_captions[static_cast<std::size_t>(s)]);
        // For value 5 the rows are: 2 occurrences, a longest gap of 2, an average gap of (0 + 2)
        // div 2 = 1, a current gap of 1 and a longest run of 1.
        EXPECT_EQ(text(7, 8 + s), std::to_string(std::array{2, 2, 1, 1, 1}[static_cast<std::size_t>(s)])) << s;
    }
    // 9 lies before the range: it never occurs within it
    EXPECT_EQ(text(11, 8), "0");
    // A value that does not occur has the whole range as its longest gap, here 5 draws.
    EXPECT_EQ(text(11, 9), "5");
}

// The same fixture over the shipped history instead of hand-made draws.
class vertical_chart_fc3d : public vertical_chart_test {
protected:
    void SetUp() override {
        // The base goes first, because it empties the table; called after the history was opened,
        // it would throw the draws away again.
        vertical_chart_test::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    }
};

TEST_F(vertical_chart_fc3d, statistics_of_the_first_digit_equal_a_plain_loop) {
    const std::int32_t n = working_draw_data.RecordCount();
    ASSERT_GT(n, 200);
    // The last 100 records, both ends included.
    const std::int32_t F = n - 99, T = n;
    titem_data_info i = item(kind_trend, "z_num1", 0, 9);
    i.bln_ylz = true;
    vertical_chart c = refresh({i}, F, T);
    ASSERT_TRUE(message_.empty());
    for (std::int32_t value = 0; value <= 9; ++value) {
        std::vector<bool> has;
        for (std::int32_t r = F; r <= T; ++r) has.push_back(working_draw_data.Record(r).fields[1] == value);
        // longest_run starts at 1, since the statistic is at least 1 even for a value that never
        // occurs.
        std::int32_t total = 0, longest_gap = 0, gap = 0, gap_sum = 0, longest_run = 1, run = 0, current = 0;
        for (bool h : has) {
            if (h) {
                ++total;
                // Each occurrence adds the gap right before it, so a direct repeat adds 0. The
                // average divides by the number of occurrences; the gap still open at the end is
                // left out of it.
                gap_sum += gap;
                gap = 0;
                longest_run = std::max(longest_run, ++run);
            } else {
                ++gap;
                run = 0;
            }
            // Taken after each draw and not only when a gap ends, so that a gap reaching the end
            // of the range can be the longest.
            longest_gap = std::max(longest_gap, gap);
        }
        // What is left after the last draw is the number of draws since the value last came.
        current = gap;
        const std::array<std::int32_t, 5> expected{total, longest_gap, total ? gap_sum / total : 0, current,
                                                   longest_run};
        EXPECT_EQ(c.items[0].statistics[static_cast<std::size_t>(value)], expected) << value;
        // the current omission of every draw is the walk back to the value
        for (std::int32_t r = F; r <= T; ++r) {
            // The walk counts the draws without the value from r backwards. It gives 0 where r
            // itself has the value and stops at the start of the range, so a value not yet seen
            // gives r - F + 1.
            std::int32_t o = 0, q = r;
            while (q >= F && working_draw_data.Record(q).fields[1] != value) --q, ++o;
            ASSERT_EQ(vertical_omission(c.items[0], static_cast<std::size_t>(value), r, F), o) << value << " " << r;
        }
    }
}

// ---------------------------------------------------------------- drawing

TEST_F(vertical_chart_test, a_long_range_shows_the_newest_draws_and_the_statistics) {
    counting_history(120);
    vertical_chart c = refresh({item(kind_trend, "z_num1", 0, 9)}, 21, 120);
    const vertical_draw_result d = draw(c);
    ASSERT_EQ(grid_->visible_rows, 20);
    // Of the 20 rows one is the selection row and five are statistics, which leaves 14 for draws.
    // The newest 14 of record 120 and before start at 120 - 14 + 1 = 107.
    EXPECT_EQ(d.first_row_record, 107);
    EXPECT_EQ(text(0, 2), "2024107");
    EXPECT_EQ(text(0, 15), "2024120");
    EXPECT_EQ(text(0, 16), "选号区");
    EXPECT_EQ(d.selection_row, 16);
    EXPECT_EQ(text(0, 17), "出现总次数");
    EXPECT_EQ(text(0, 21), "最大连出值");
    // every digit ten times in 100 draws, one draw apart: 最大遗漏值 9
    EXPECT_EQ(text(2, 17), "10");
    // Statistics cover the whole range 21 to 120, not just the 14 draws in view. The same digit
    // comes every tenth draw, so nine draws lie between.
    EXPECT_EQ(text(2, 18), "9");
}

TEST_F(vertical_chart_test, a_short_range_starts_at_its_first_issue) {
    counting_history(30);
    vertical_chart c = refresh({item(kind_trend, "z_num1", 0, 9)}, 11, 20);
    const vertical_draw_result d = draw(c);
    // The range has only 10 draws, so all of them fit and the first row is record 11. The
    // selection row follows at 12 and the statistics at 13 to 17.
    EXPECT_EQ(d.first_row_record, 11);
    EXPECT_EQ(text(0, 2), "2024011");
    EXPECT_EQ(text(0, 11), "2024020");
    EXPECT_EQ(text(0, 12), "选号区");
    EXPECT_EQ(text(0, 17), "最大连出值");
    // Rows below the statistics must be blank, without draws from outside the range.
    for (std::int32_t row = 18; row <= 21; ++row) EXPECT_EQ(text(0, row), "") << row;
}

TEST_F(vertical_chart_test, the_last_scroll_position_shows_the_newest_draw_alone) {
    counting_history(30);
    vertical_chart c = refresh({item(kind_trend, "z_num1", 0, 9)}, 1, 30);
    // Setting top_record scrolls the page. The last draw then takes row 2 and the selection row
    // moves up directly beneath it, instead of staying at the bottom.
    grid_->top_record = 30;
    draw(c);
    EXPECT_EQ(text(0, 2), "2024030");
    EXPECT_EQ(text(0, 3), "选号区");
    EXPECT_EQ(text(0, 4), "出现总次数");
}

TEST_F(vertical_chart_test, a_picture_too_short_shows_no_statistics) {
    counting_history(30);
    vertical_chart c = refresh({item(kind_trend, "z_num1", 0, 9)}, 1, 30);
    grid_->top_record = 1;
    const vertical_draw_result d = draw(c);
    // Scrolled to the top, the 20 rows are all taken by records 1 to 20, so the end of the range
    // is not in view. The selection row then has no position, reported as -1, and the statistics
    // are not shown either.
    EXPECT_EQ(d.selection_row, -1);
    EXPECT_EQ(text(0, 21), "2024020");
}

TEST_F(vertical_chart_test, zoom_steps) {
    // The cell size changes in steps of 2. Sizes of 5 and less are not reduced further, so 6 goes
    // to 4 and 4 stays; going up, 400 still becomes 402.
    EXPECT_EQ(vertical_smaller(6), 4);
    EXPECT_EQ(vertical_smaller(5), 5);
    EXPECT_EQ(vertical_smaller(4), 4);
    EXPECT_EQ(vertical_larger(20), 22);
    EXPECT_EQ(vertical_larger(400), 402);
}

TEST_F(vertical_chart_test, a_value_below_the_range_goes_to_the_first_column) {
    history({{2, 0, 0}, {5, 0, 0}});
    vertical_chart c = refresh({item(kind_trend, "z_num1", 3, 7)}, 1, 2);
    draw(c);
    // The first label gets a minus because a value lies under the range; the last one stays plain,
    // as nothing lies above.
    EXPECT_EQ(text(2, 1), "3-");
    EXPECT_EQ(text(6, 1), "7");
    // The ball is moved to the column of 3 but still shows its real value, 2.
    EXPECT_EQ(text(2, 2), "2");
    EXPECT_EQ(grid_->cells(2, 2).tag, 1);
    EXPECT_EQ(grid_->cells(2, 2).shape, 2);
    EXPECT_EQ(grid_->cells(2, 2).shape_brush_colour, rgb(255, 0, 0));  // ball colour 0 for item 0
}

TEST_F(vertical_chart_test, omission_counts_and_bars) {
    // first digit: 1, 2, 1, 3 over records 1..4; range 1..3
    history({{1, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    titem_data_info i = item(kind_trend, "z_num1", 1, 3);
    // This flag alone must change nothing: as long as the omission counts are off, there are
    // neither numbers nor bars, which the loop checks for each cell without a ball.
    i.bln_cyli = true;
    vertical_chart c = refresh({i}, 1, 4);
    draw(c);
    for (std::int32_t col = 2; col <= 4; ++col)
        for (std::int32_t row = 2; row <= 5; ++row) {
            EXPECT_NE(grid_->cells(col, row).fill_colour, rgb(128, 128, 128)) << col << " " << row;
            if (grid_->cells(col, row).tag == 0) {
                EXPECT_EQ(text(col, row), "") << col << " " << row;
            }
        }
    c.items[0].column_count = 0;
    // The item was copied when the chart was built, so changing i would have no effect. The flag
    // is set on the copy the grid holds, which is what the drawing reads.
    grid_->items[0].bln_ylz = true;
    draw(c);
    // value 2 (column 3): 1 at record 1 (none down to the first record),
    // ball at 2, then 1, 2
    EXPECT_EQ(text(3, 2), "1");
    // This is the ball itself, showing its value. The counts start again at 1 in the row after it.
    EXPECT_EQ(text(3, 3), "2");
    EXPECT_EQ(text(3, 4), "1");
    EXPECT_EQ(text(3, 5), "2");
    EXPECT_EQ(grid_->cells(3, 2).font.size, 8);
    EXPECT_EQ(grid_->cells(3, 2).font.colour, rgb(0, 128, 0));  // omission text colour 0
    // bars only after the value's latest record: value 2 last at record 2
    EXPECT_NE(grid_->cells(3, 2).fill_colour, rgb(128, 128, 128));
    EXPECT_EQ(grid_->cells(3, 4).fill_colour, rgb(128, 128, 128));
    // On a bar the number turns white; elsewhere it keeps the omission colour checked above.
    EXPECT_EQ(grid_->cells(3, 4).font.colour, colour_white);
    EXPECT_EQ(grid_->cells(3, 5).fill_colour, rgb(128, 128, 128));
    // value 1 last at record 3: a bar only at record 4
    EXPECT_NE(grid_->cells(2, 3).fill_colour, rgb(128, 128, 128));
    EXPECT_EQ(grid_->cells(2, 5).fill_colour, rgb(128, 128, 128));
}

TEST_F(vertical_chart_test, a_distribution_item_puts_one_ball_per_value) {
    history({{1, 5, 1}, {2, 2, 2}, {0, 4, 9}});
    titem_data_info d = item(kind_distribution, "z_num1", 0, 9);
    // Three formulas, one for each digit, and 0 as the colour for all balls.
    d.str_b = "z_num1\\z_num2\\z_num3\\0";
    vertical_chart c = refresh({d}, 1, 3);
    ASSERT_TRUE(message_.empty()) << message_;
    draw(c);
    auto balls = [&](std::int32_t row) {
        std::vector<std::int32_t> cols;
        // Value v stands in column 2 + v, so subtracting 2 gives the value back.
        for (std::int32_t col = 2; col <= 11; ++col)
            if (grid_->cells(col, row).tag == 1) {
                cols.push_back(col - 2);
                EXPECT_EQ(grid_->cells(col, row).shape_brush_colour, rgb(255, 0, 0));
                EXPECT_EQ(text(col, row), std::to_string(col - 2));
            }
        return cols;
    };
    // The draw 1 5 1 gives two balls and not three, since two formulas with the same value share a
    // cell.
    EXPECT_EQ(balls(2), (std::vector<std::int32_t>{1, 5}));
    EXPECT_EQ(balls(3), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(balls(4), (std::vector<std::int32_t>{0, 4, 9}));
    // 出现总次数 counts a draw when any formula gives the value
    EXPECT_EQ(text(2 + 2, 6), "1");
    // Three draws and the selection row put the totals in row 6. Value 2 comes three times in the
    // second draw and value 1 twice in the first, yet each counts one draw.
    EXPECT_EQ(text(2 + 1, 6), "1");
}

TEST_F(vertical_chart_test, distribution_colours_come_per_ball_from_the_colour_formula) {
    history({{1, 4, 12}});
    titem_data_info d = item(kind_distribution, "z_num1", 0, 9);
    // fbd_jo classifies the ball's own value; a ball outside 0..9 is dropped
    d.str_b = "z_num1\\z_num2\\z_num3\\fbd_jo(z_num1)";
    vertical_chart c = refresh({d}, 1, 1);
    ASSERT_TRUE(message_.empty()) << message_;
    // The mode is a global used by the colour formula. It is set to 1 here to show that drawing
    // puts it back to 0.
    fbd_selection_mode = 1;
    draw(c);
    EXPECT_EQ(fbd_selection_mode, 0);
    EXPECT_EQ(grid_->cells(2 + 1, 2).tag, 1);
    EXPECT_EQ(grid_->cells(2 + 4, 2).tag, 1);
    // Both balls are of one draw, whose z_num1 is 1. If the colour formula saw that digit for
    // both, the colours would be equal; they differ because it is given each ball's own value.
    EXPECT_NE(grid_->cells(2 + 1, 2).shape_brush_colour, grid_->cells(2 + 4, 2).shape_brush_colour);
    // Columns 3 and 6 are the values 1 and 4; the rest of the group's ten columns must be free of
    // balls.
    for (std::int32_t col = 2; col <= 11; ++col)
        if (col != 3 && col != 6) {
            EXPECT_EQ(grid_->cells(col, 2).tag, 0) << col;
        }
    // nor in the columns after the group, where 12 would land
    EXPECT_EQ(grid_->cells(2 + 12, 2).tag, 0);
    EXPECT_EQ(text(2 + 12, 2), "");
}

TEST_F(vertical_chart_test, the_drawn_number_is_coloured_by_its_repeats) {
    history({{1, 2, 3}, {4, 4, 0}, {7, 7, 7}, {0, 0, 5}});
    vertical_chart c = refresh({item(kind_single, "z_num1")}, 1, 4);
    draw(c);
    // On a game of digits the draw is written without blanks, and leading zeros are kept, as 005
    // shows.
    EXPECT_EQ(text(1, 2), "123");
    EXPECT_EQ(text(1, 5), "005");
    // The background tells the repeats: one colour for three different digits, a second for a
    // pair, a third for three alike. The pair may stand anywhere, at the end in 4 4 0's case not,
    // and zeros count as digits like the others.
    EXPECT_EQ(grid_->cells(1, 2).fill_colour, rgb(219, 219, 219));
    EXPECT_EQ(grid_->cells(1, 3).fill_colour, rgb(128, 255, 128));
    EXPECT_EQ(grid_->cells(1, 4).fill_colour, rgb(255, 255, 0));
    EXPECT_EQ(grid_->cells(1, 5).fill_colour, rgb(128, 255, 128));
}

// A game of numbers above 9 with an extra number shows its draws as the
// other windows do, numbers apart in two digits ("476353" was 04 06 14 21 22
// 33 + 16 run together), in a column wide enough for the widest draw.
TEST_F(vertical_chart_test, draws_of_a_game_with_extra_numbers_are_written_apart) {
    test::use_ssq_zones();
    working_draw_data.SetRecordCount(0);
    // Each draw has six main numbers and one extra, so the fixture's history helper, which takes
    // three digits, cannot be used.
    const std::vector<std::array<std::int32_t, 7>> draws{{4, 6, 14, 21, 22, 33, 16}, {1, 2, 3, 10, 20, 30, 9}};
    std::int32_t issue = 2026095;
    for (const auto& d : draws) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, issue++);
        for (int p = 0; p < 7; ++p) working_draw_data.SetFieldValue(p + 1, d[static_cast<std::size_t>(p)]);
    }
    vertical_chart c = refresh({item(kind_single, "z_num1", 1, 33)}, 1, 2);
    // The canvas is made here instead of through draw, because its text_width is needed afterwards
    // to judge the column width.
    test::recording_canvas canvas(1200, 20 + 22 * 20);
    draw_vertical_chart(*grid_, c, canvas, 20, tz_);
    EXPECT_EQ(text(1, 2), "04 06 14 21 22 33 + 16");
    EXPECT_EQ(text(1, 3), "01 02 03 10 20 30 + 09");
    // The column is measured against a draw of two-digit numbers throughout, so that it fits draws
    // other than the two in this history.
    EXPECT_GE(grid_->GetColWidth(1), canvas.text_width(" 33 33 33 33 33 33 + 16 "));
    // The game is a global setting and is put back for the code that runs after this test.
    test::use_fc3d_game();
}

TEST_F(vertical_chart_test, polylines_link_the_balls_of_neighbouring_draws) {
    history({{1, 0, 0}, {3, 0, 0}, {2, 0, 0}});
    titem_data_info i = item(kind_trend, "z_num1", 0, 9);
    i.bln_zx = true;
    vertical_chart c = refresh({i, item(kind_trend, "z_num2", 0, 9)}, 1, 3);
    draw(c);
    EXPECT_TRUE(grid_->cells(2 + 1, 2).linked);
    // The line is stored in the upper cell as a pointer to the cell of the next draw's ball: 1 in
    // row 2 points to 3 in row 3, which points to 2 in row 4.
    EXPECT_EQ(grid_->cells(2 + 1, 2).link_target, &grid_->cells(2 + 3, 3));
    EXPECT_EQ(grid_->cells(2 + 3, 3).link_target, &grid_->cells(2 + 2, 4));
    EXPECT_EQ(grid_->cells(2 + 1, 2).link_width, 2);
    // The last draw could only be linked to a choice in the selection row below it.
    EXPECT_FALSE(grid_->cells(2 + 2, 4).linked);  // nothing chosen in the selection row
    EXPECT_FALSE(grid_->cells(12, 2).linked);     // the second item draws no line
}

TEST_F(vertical_chart_test, feature_trend_items_stand_in_every_second_column) {
    history({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    titem_data_info i = item(kind_trend, "z_num1", 0, 9);
    i.tz_style = 6;
    vertical_chart c = refresh({i, item(kind_single, "z_num2")}, 1, 3);
    draw(c);
    // Three classes take 2 x 3 - 1 = 5 columns, with an empty one between neighbours. They stand
    // in columns 2, 4 and 6, and the next item starts directly after, at 7.
    EXPECT_EQ(c.items[0].column_count, 5);
    EXPECT_EQ(c.items[1].col_from, 7);
    EXPECT_EQ(text(2, 1), "0");
    EXPECT_EQ(text(4, 1), "1");
    EXPECT_EQ(text(6, 1), "2");
    EXPECT_EQ(text(4, 2), "1");
    EXPECT_EQ(grid_->cells(4, 2).tag, 1);
    EXPECT_EQ(text(6, 3), "2");
    // The digits 1, 2 and 3 leave remainders 1, 2 and 0 by 3, so the balls lie in columns 4, 6 and
    // 2.
    EXPECT_EQ(text(2, 4), "0");
}

TEST_F(vertical_chart_test, a_chart_wider_than_the_grid_draws_the_items_that_fit) {
    counting_history(5);
    // 2 + 3 x 100 columns: the third item does not fit
    std::vector<titem_data_info> items(3, item(kind_trend, "z_num1", 0, 99));
    // Each item needs 100 columns for 0 to 99. Together with the two leading ones that makes 302,
    // more than the grid's 300.
    vertical_chart c = refresh(items, 1, 5);
    const vertical_draw_result d = draw(c);
    EXPECT_EQ(d.items_drawn, 2);
    EXPECT_EQ(d.items_dropped, 1);
    // Items are dropped whole: 2 + 2 x 100 columns are painted, and the rest of the grid's width
    // is not used for a part of the third item.
    EXPECT_EQ(grid_->painted_cols, 202);
    EXPECT_EQ(vertical_item_at_column(c, 201), 1);
    // A column past the last item drawn belongs to no item, which -1 tells.
    EXPECT_EQ(vertical_item_at_column(c, 202), -1);
}

TEST_F(vertical_chart_test, the_painted_picture_holds_the_chart) {
    history({{1, 2, 3}, {4, 5, 6}});
    vertical_chart c = refresh({item(kind_trend, "z_num1", 0, 9)}, 1, 2);
    test::recording_canvas canvas(1200, 460);
    draw_vertical_chart(*grid_, c, canvas, 20, tz_);
    // Looks for a text drawn as a whole in one call; a part of a longer text does not match.
    auto drawn = [&](const std::string& t) {
        return std::any_of(canvas.log->begin(), canvas.log->end(), [&](const test::text_call& k) { return k.text == t; });
    };
    EXPECT_TRUE(drawn("期数"));
    EXPECT_TRUE(drawn("选号区"));
    EXPECT_TRUE(drawn("2024002"));
    const auto ellipses = std::count_if(canvas.shapes->begin(), canvas.shapes->end(), [](const test::shape_call& s) {
        return s.kind == test::shape_kind::ellipse && s.brush.colour == rgb(255, 0, 0);
    });
    // One ball for each of the two draws. The colour is part of the test so that ellipses of other
    // colours are not counted.
    EXPECT_EQ(ellipses, 2);
}

TEST_F(vertical_chart_test, range_issues_must_be_in_the_history) {
    counting_history(5);
    // The result is the record number counted from 1, which leaves 0 free to mean "not found".
    // Blanks around the issue are ignored, but a letter inside it or an empty text finds nothing.
    EXPECT_EQ(vertical_issue_record("2024003"), 3);
    EXPECT_EQ(vertical_issue_record(" 2024005 "), 5);
    EXPECT_EQ(vertical_issue_record("2024006"), 0);
    EXPECT_EQ(vertical_issue_record("20240x3"), 0);
    EXPECT_EQ(vertical_issue_record(""), 0);
}

TEST(vertical_item_help, the_note_or_the_general_hint) {
    EXPECT_EQ(vertical_item_help("百位的说明"), "百位的说明");
    // An item without a note gets the general hint instead of an empty text.
    EXPECT_EQ(vertical_item_help(""), "在走势图上点击鼠标右健可进行各种设置和操作，每个子图表可转至过滤。");
}

TEST(vertical_clicked_draw, rows_below_the_fixed_ones_count_from_the_top_record) {
    struct click_case {
        const char* first_cell;
        std::int32_t row, fixed_rows, top_record;
        std::optional<std::int32_t> record;
    };
    // The record is top_record + row - fixed_rows: row 6 with two fixed rows and top record 41
    // gives 41 + 6 - 2 = 45. The selection row is known by its caption in the first cell, with
    // blanks around it ignored, and a negative row means that no row was hit.
    const click_case cases[] = {
        {"2026041", 2, 2, 41, 41},          // the first draw row shows the top record
        {"2026045", 6, 2, 41, 45},          // four rows further down
        {"2026045", 6, 1, 41, 46},          // one fixed row less
        {"选号区", 9, 2, 41, std::nullopt},  // the selection row picks instead
        {" 选号区 ", 9, 2, 41, std::nullopt},
        {"2026041", -1, 2, 41, std::nullopt},  // no row under the point
    };
    for (const click_case& c : cases)
        EXPECT_EQ(vertical_clicked_draw(c.first_cell, c.row, c.fixed_rows, c.top_record), c.record)
            << c.first_cell << " row " << c.row;
}

}  // namespace
}  // namespace luvaro
