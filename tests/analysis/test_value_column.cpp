// Handing a value per draw to the indicator analysis view: the column written
// over the real 福彩3D history, the range chosen, and the view state a load
// resets.
#include <gtest/gtest.h>

#include "analysis/analysis_globals.h"
#include "analysis/analysis_history_test.h"
#include "analysis/value_column.h"
#include "data/data_globals.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

class value_column_test : public test::analysis_history_test {
protected:
    // The tests on the real history jump to record 123 and expect sums from 0 to 27, so a short
    // history would not do.
    static void load_fc3d() {
        ASSERT_NO_FATAL_FAILURE(open_shipped_history());
        ASSERT_GT(working_draw_data.RecordCount(), 1000);
    }
};

// Recomputes each draw's sum from fields 1 to 3 and compares it with what the load wrote into
// column 10. The load has to visit the records to do so, yet must leave the cursor where it was,
// here at 123.
TEST_F(value_column_test, the_sum_fills_column_ten_of_every_real_draw) {
    load_fc3d();
    const std::int32_t count = working_draw_data.RecordCount();
    working_draw_data.SetRecNo(123);
    const auto range = load_formula_column("z_hz", 10, std::nullopt, std::nullopt);
    ASSERT_TRUE(range);
    EXPECT_EQ(working_draw_data.RecNo(), 123);
    // Both start outside the possible sums, so the first record replaces them. Three digits of 0
    // to 9 give 0 to 27, and the real history reaches both ends.
    std::int32_t lo = 1000, hi = -1;
    for (std::int32_t r = 1; r <= count; ++r) {
        working_draw_data.SetRecNo(r);
        const std::int32_t sum =
            working_draw_data.FieldValue(1) + working_draw_data.FieldValue(2) + working_draw_data.FieldValue(3);
        ASSERT_EQ(working_draw_data.FieldValue(10), sum) << "record " << r;
        lo = std::min(lo, sum);
        hi = std::max(hi, sum);
    }
    EXPECT_EQ(*range, (value_range{lo, hi}));
    EXPECT_EQ(*range, (value_range{0, 27}));
    EXPECT_EQ(cur_zb_code, "z_hz");
}

// Two typed bounds are returned as they stand, though the sums run from 0 to 27. With only the 5
// given, the range falls back to that of the values.
TEST_F(value_column_test, a_typed_range_wins_over_the_values) {
    load_fc3d();
    const auto range = load_formula_column("z_hz", 9, 5, 20);
    ASSERT_TRUE(range);
    EXPECT_EQ(*range, (value_range{5, 20}));
    // one bound alone is no typed range
    EXPECT_EQ(*load_formula_column("z_hz", 9, 5, std::nullopt), (value_range{0, 27}));
}

// A series with one distinct value would give a range without width, so its top is raised by the
// number of positions less one: 3 with three positions gives 3..5, and 7 with five gives 7..11. A
// series that varies keeps its own lowest and highest value, and an empty one has no range.
TEST_F(value_column_test, a_constant_widens_by_the_position_count) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    EXPECT_EQ(*load_formula_column("3", 10, std::nullopt, std::nullopt), (value_range{3, 5}));
    use_game(5, 0, 9);
    EXPECT_EQ(*series_range(std::vector<std::int32_t>{7, 7}), (value_range{7, 11}));
    EXPECT_FALSE(series_range(std::vector<std::int32_t>{}));
    EXPECT_EQ(*series_range(std::vector<std::int32_t>{4, -2, 9}), (value_range{-2, 9}));
}

// A refused load must leave both the column and cur_zb_code as they were, and raise exactly one
// message. Character positions count from 1, and a missing operand is placed just past the end:
// the five characters of "z_hz+" are reported at the 6th.
TEST_F(value_column_test, a_faulty_formula_or_empty_history_changes_nothing) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    cur_zb_code = "z_kd";
    working_draw_data.SetRecNo(1);
    const std::pair<const char*, const char*> faults[] = {
        {"", "指标公式有误，不能剖析。\n公式“”有误：第1个字符处（公式末尾），公式为空。"},
        {"z_hz+", "指标公式有误，不能剖析。\n公式“z_hz+”有误：第6个字符处（公式末尾），运算符“+”后面缺少指标或数据。"},
        {"no_such_code", "指标公式有误，不能剖析。\n公式“no_such_code”有误：第1个字符处，没有名为“no_such_code”的指标。"},
    };
    for (const auto& [bad, message] : faults) {
        notes_.messages.clear();
        EXPECT_FALSE(load_formula_column(bad, 10, std::nullopt, std::nullopt)) << bad;
        ASSERT_EQ(notes_.messages.size(), 1u) << bad;
        EXPECT_EQ(notes_.messages[0].text, message);
    }
    for (std::int32_t r = 1; r <= 2; ++r) {
        working_draw_data.SetRecNo(r);
        EXPECT_EQ(working_draw_data.FieldValue(10), 0);
    }
    EXPECT_EQ(cur_zb_code, "z_kd");
    // The formula is valid this time, so the refusal comes from the empty history alone.
    working_draw_data.Clear(false);
    notes_.messages.clear();
    EXPECT_FALSE(load_formula_column("z_hz", 10, std::nullopt, std::nullopt));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "没有开奖数据，不能剖析。");
}

// Only the third draw sums to 0, so the division fails there after 10/6 and 10/15 have worked.
// Record 1 still holding 0 shows that the whole series is computed before the first write. Unlike
// a formula that cannot be read, this fault is thrown to the caller.
TEST_F(value_column_test, a_fault_at_a_later_record_writes_nothing) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {0, 0, 0}});
    cur_zb_code = "z_kd";
    EXPECT_THROW(load_formula_column("10/z_hz", 10, std::nullopt, std::nullopt), error);
    for (std::int32_t r = 1; r <= 3; ++r) {
        working_draw_data.SetRecNo(r);
        EXPECT_EQ(working_draw_data.FieldValue(10), 0) << r;
    }
    EXPECT_EQ(cur_zb_code, "z_kd");
}

// The flag picks which of the two texts is used. Either way the result is in lower case and
// without spaces, inner ones included. A bound may have spaces around it and a minus sign, but
// blank text or a stray character gives no value.
TEST_F(value_column_test, the_formula_and_the_typed_bounds) {
    EXPECT_EQ(analysis_formula(true, "  Z_NUM1 ", "x"), "z_num1");
    EXPECT_EQ(analysis_formula(false, "z_num1", " Abs( Z_NUM1 - 5 ) "), "abs(z_num1-5)");
    EXPECT_EQ(typed_bound(" 12 "), 12);
    EXPECT_EQ(typed_bound("-3"), -3);
    EXPECT_FALSE(typed_bound(""));
    EXPECT_FALSE(typed_bound("   "));
    EXPECT_FALSE(typed_bound("1_"));
}

// 指标取值范围: both boxes empty leaves the series' own range; anything else
// must be two whole numbers, the lower not above the upper.
TEST(typed_value_range, the_two_boxes_are_read_whole_or_refused_naming_one) {
    // An empty message marks input that is accepted; a range of nullopt then means that nothing
    // was typed. In refused rows, upper tells which box is at fault.
    struct row {
        const char* from;
        const char* to;
        std::optional<value_range> range;
        bool upper;
        const char* message;  // empty: taken
    };
    // An inverted pair is blamed on the upper box. The full-width digit and 99999999999, which is
    // beyond 32 bits, are refused with the same text as letters.
    const row rows[] = {
        {"", " ", std::nullopt, false, ""},
        {" 5 ", "30", value_range{5, 30}, false, ""},
        {"7", "7", value_range{7, 7}, false, ""},
        {"-3", "2", value_range{-3, 2}, false, ""},
        {"30", "5", std::nullopt, true, "指标取值范围的上限（5）小于指标取值范围的下限（30），请重新输入。"},
        {"5", "", std::nullopt, true, "请输入指标取值范围的上限。"},
        {"", "5", std::nullopt, false, "请输入指标取值范围的下限。"},
        {"abc", "5", std::nullopt, false, "指标取值范围的下限必须是整数，“abc”不行。"},
        {"1", "1.5", std::nullopt, true, "指标取值范围的上限必须是整数，“1.5”不行。"},
        {"1", "９", std::nullopt, true, "指标取值范围的上限必须是整数，“９”不行。"},
        {"0", "99999999999", std::nullopt, true, "指标取值范围的上限必须是整数，“99999999999”不行。"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.from) + " .. " + r.to);
        const auto read = typed_value_range(r.from, r.to);
        // Success itself carries an optional range, so this one comparison covers both the blank
        // boxes and a typed pair. The error may be read only when there is no value, hence the
        // early continue.
        if (*r.message == '\0') {
            ASSERT_TRUE(read.has_value()) << read.error().message;
            EXPECT_EQ(*read, r.range);
            continue;
        }
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().upper, r.upper);
        EXPECT_EQ(read.error().message, r.message);
    }
}

// A list shorter than the history is refused, and so is column 0, which holds the issue number. A
// valid write covers every record and puts the cursor back.
TEST_F(value_column_test, writing_a_column_needs_one_value_per_record) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    working_draw_data.SetRecNo(1);
    EXPECT_THROW(write_value_column(10, std::vector<std::int32_t>{1}), range_error);
    EXPECT_THROW(write_value_column(0, std::vector<std::int32_t>{1, 2}), range_error);
    write_value_column(9, std::vector<std::int32_t>{-4, 8});
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    EXPECT_EQ(working_draw_data.FieldValue(9), -4);
    working_draw_data.SetRecNo(2);
    EXPECT_EQ(working_draw_data.FieldValue(9), 8);
}

// The chosen span is the newest hundred draws, or all of them if there are fewer: 150 draws give
// indexes 50..149, and 30 give 0..29. The bounds 3 and 6 are listed out as 3, 4, 5, 6. Each case
// has at least 7 draws, as the cursor is parked on record 7.
TEST_F(value_column_test, a_load_resets_the_view_state_and_lists_the_issues) {
    struct history_case {
        int draws;
        std::int32_t from_index;
    };
    for (const history_case c : {history_case{150, 50}, history_case{100, 0}, history_case{30, 0}}) {
        working_draw_data.Clear(false);
        for (int i = 1; i <= c.draws; ++i) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, 2024000 + i);
        }
        working_draw_data.SetRecNo(7);
        analysis_view_state s;
        // The state is dirtied first, so the checks below prove a reset and not merely the values
        // of a fresh struct.
        s.marked[1] = s.marked[500] = 1;
        s.picked_value = 4;
        s.combo_fq = "9";
        s.signal_updown = false;
        load_view_state(s, 3, 6);
        EXPECT_EQ(working_draw_data.RecNo(), 7);
        ASSERT_EQ(s.issues.size(), static_cast<std::size_t>(c.draws));
        EXPECT_EQ(s.issues.front(), 2024001);
        EXPECT_EQ(s.issues.back(), 2024000 + c.draws);
        EXPECT_EQ(s.from_index, c.from_index) << c.draws;
        EXPECT_EQ(s.to_index, c.draws - 1);
        EXPECT_EQ(s.single_values, (std::vector<std::int32_t>{3, 4, 5, 6}));
        EXPECT_EQ(s.marked[1] + s.marked[500], 0);
        EXPECT_EQ(s.picked_value, -1);
        EXPECT_EQ(s.combo_fq, "2");
        EXPECT_EQ(s.combo_ys, "3");
        EXPECT_TRUE(s.signal_regular && s.signal_updown);
    }
    working_draw_data.Clear(false);
    analysis_view_state s;
    // With no draws both indexes are -1, and the inverted bounds 5 and 4 list no single values.
    load_view_state(s, 5, 4);
    EXPECT_TRUE(s.issues.empty());
    EXPECT_EQ(s.from_index, -1);
    EXPECT_EQ(s.to_index, -1);
    EXPECT_TRUE(s.single_values.empty());
}

// With 50 draws the cursor lands on record 14, which is 50 less 36. A single draw would put it
// before the first record, so it stays on 1.
TEST_F(value_column_test, the_cursor_stands_36_before_the_end_and_the_forecast_is_labelled) {
    set_draws({{1, 2, 3}});
    move_cursor_before_end();
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    working_draw_data.Clear(false);
    for (int i = 1; i <= 50; ++i) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, i);
    }
    move_cursor_before_end();
    EXPECT_EQ(working_draw_data.RecNo(), 14);
    EXPECT_EQ(issue_label(2111111111), "预测区");
    EXPECT_EQ(issue_label(2024001), "2024001");
}

}  // namespace
}  // namespace luvaro
