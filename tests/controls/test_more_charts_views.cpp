// What the pages of the more-charts window show, computed without a window on
// histories of a few draws, with the values worked out by hand: the pattern,
// association and pair tables, the association's indicators and charted
// columns, the chart layouts and rows, a click on a chart and the boxes'
// texts.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "controls/more_charts_views.h"
#include "controls/text_contrast.h"
#include "data/data_globals.h"
#include "indicators/formula_test_draws.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using views = test::formula_draws_test;

// parse_box_number turns a box's text into an optional number. The row's text is streamed after
// the check, so a failure names the input that broke it.
TEST(more_charts_views, BoxNumbersAllowBlanksAroundAndNothingElse) {
    struct row {
        const char* text;
        std::optional<std::int32_t> want;
    };
    // 9999999999 is all digits but larger than 2147483647, the largest std::int32_t, so it comes
    // back empty rather than wrapped or cut. A blank between digits, as in "1 2", refuses the
    // whole text, while blanks at the ends are dropped.
    const row rows[] = {{"12", 12},          {" 7 ", 7},        {"-3", -3},      {"+4", 4},
                        {"", std::nullopt},  {"所有", std::nullopt}, {"1a", std::nullopt}, {"9999999999", std::nullopt},
                        {" ", std::nullopt}, {"1 2", std::nullopt}};
    for (const row& r : rows) EXPECT_EQ(parse_box_number(r.text), r.want) << r.text;
}

TEST(more_charts_views, ACellOutsideTheTableIsAbsentAndCannotBeSet) {
    cell_table t(2, 3);
    t.set(1, 2, "x", colour_white, colour_black);
    EXPECT_TRUE(t.at(1, 2).present);
    EXPECT_EQ(t.text(1, 2), "x");
    // This cell lies inside the 2 by 3 table but was not set, and it reads the same as one
    // outside. A reader can therefore probe any position and test present, without checking the
    // bounds first.
    EXPECT_FALSE(t.at(1, 1).present);
    EXPECT_FALSE(t.at(2, 0).present);
    EXPECT_FALSE(t.at(0, 3).present);
    EXPECT_FALSE(t.at(-1, 0).present);
    // Writing is stricter than reading: row 2 of a table with rows 0 and 1 throws, so a wrong
    // index in a table builder shows up at once instead of losing the cell.
    EXPECT_THROW(t.set(2, 0, "y", colour_white, colour_black), error);
}

// ---------------------------------------------------------------- 综合形态

TEST_F(views, PatternTableGivesEachNumbersCodeAndItsColour) {
    set_draws({{3, 8, 0}, {5, 1, 7}});
    // The second record is put into edit mode and its issue overwritten with the prediction
    // marker. Its numbers stay, so its row still gets pattern codes, but its first cell reads 预测区
    // instead of an issue number.
    working_draw_data.SetRecNo(2);
    working_draw_data.Edit();
    working_draw_data.SetFieldValue(0, prediction_issue);
    const std::vector<std::string> captions{"a1", "a2", "a3"};
    const cell_table t = pattern_table(working_draw_data, 3, 0, captions, zhxt_pattern::dx, 6);
    // One header row and two draws make 3 rows; the issue, the written draw and three number
    // columns make 5 columns. Number k is therefore in column k + 2, which the loop below relies
    // on.
    ASSERT_EQ(t.rows, 3);
    ASSERT_EQ(t.cols, 5);
    EXPECT_EQ(t.text(0, 0), "期号");
    EXPECT_EQ(t.text(0, 1), "开奖号码");
    EXPECT_EQ(t.text(0, 4), "a3");
    EXPECT_EQ(t.at(0, 4).fill, rgb(255, 203, 179));
    EXPECT_EQ(t.text(1, 0), "1");
    EXPECT_EQ(t.at(1, 0).ink, rgb(0, 0, 255));
    EXPECT_EQ(t.text(2, 0), "预测区");
    EXPECT_EQ(t.text(1, 1), "3 8 0 ");
    // 大小: 3 small, 8 big, 0 small; 5 big, 1 small, 7 big
    const char* codes[2][3] = {{"0", "1", "0"}, {"1", "0", "1"}};
    // Text and fill are checked together because the colour follows the code: "1" is yellow and
    // "0" light blue. The 5 of the second draw is the lowest big digit, so it marks the boundary.
    for (int r = 1; r <= 2; ++r)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(t.text(r, k + 2), codes[r - 1][k]) << r << k;
            EXPECT_EQ(t.at(r, k + 2).fill, codes[r - 1][k][0] == '1' ? rgb(255, 255, 0) : rgb(166, 202, 240));
        }
    // The pair is row first, then column, the same order as text() and at().
    EXPECT_EQ(t.current, (std::pair<std::int32_t, std::int32_t>{2, 1}));
    // the divisor of 除N余数 applies to the last digit: 8 mod 7, 3 mod 7
    const cell_table by7 = pattern_table(working_draw_data, 3, 0, captions, zhxt_pattern::cnys, 7);
    EXPECT_EQ(by7.text(1, 2), "3");
    EXPECT_EQ(by7.text(1, 3), "1");
    EXPECT_EQ(by7.text(2, 4), "0");

    // An emptied history still gives a table with its header row, so there is something to draw.
    // The current row is -1 then, and a caller has to test for it before using it as an index.
    working_draw_data.Clear(false);
    const cell_table none = pattern_table(working_draw_data, 3, 0, captions, zhxt_pattern::dx, 6);
    EXPECT_EQ(none.rows, 1);
    EXPECT_EQ(none.current.first, -1);
}

// On 双色球 the draw is written as the status bar writes it (a blue "-16"
// would read as negative), and the captions say that a pattern is its
// number's last digit's.
TEST_F(views, PatternTableOfALottoWritesTheDrawApartAndSaysItReadsLastDigits) {
    use_game(6, 1, 33, 1);
    set_draws({{4, 6, 14, 21, 22, 33, 16}});
    const std::vector<std::string> captions{"红1", "红2", "红3", "红4", "红5", "红6", "蓝"};
    const cell_table t = pattern_table(working_draw_data, 6, 1, captions, zhxt_pattern::dx, 6);
    // Issue, written draw, six reds and one blue make nine columns; the blue gets a pattern column
    // like the reds.
    ASSERT_EQ(t.cols, 9);
    EXPECT_EQ(t.text(1, 1), "04 06 14 21 22 33 + 16");
    // last digits 4 6 4 1 2 3 | 6: big from 5 on
    const char* codes[] = {"0", "1", "0", "0", "0", "0", "1"};
    // Compared whole, 14, 21, 22 and 33 would all be big. Reduced to the digits 4, 1, 2 and 3 they
    // are small, and only 6 and the 6 of 16 reach 5, which gives 0 1 0 0 0 0 1.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(t.text(1, k + 2), codes[k]) << k;
    const std::array<std::string, 8> wide = zhxt_captions(true);
    EXPECT_EQ(wide[0], "尾数大小");
    EXPECT_EQ(wide[2], "奇偶");  // the parity of 14 is its own, not a digit's
    EXPECT_EQ(wide[3], "尾数质合");
    EXPECT_EQ(wide[7], "尾数除");
    EXPECT_EQ(zhxt_captions(false)[0], "大小");
    // The legend has to agree with the captions: it speaks of last digits for the wide game and
    // leaves the word out for a digit game, where the number is its own last digit.
    EXPECT_NE(zhxt_legend(true).find("尾数"), std::string::npos);
    EXPECT_EQ(zhxt_legend(false).find("尾数"), std::string::npos);
}

// ---------------------------------------------------------------- 关联分析

// Issues 1..4: 1 2 3, 3 5 6, 3 3 9, 0 3 4.
class association : public views {
protected:
    // The base fixture is set up first and the draws are stored after it. The draws are chosen so
    // that 3 leads two neighbouring draws, appears twice in one of them, and the last draw alone
    // begins with 0.
    void SetUp() override {
        views::SetUp();
        set_draws({{1, 2, 3}, {3, 5, 6}, {3, 3, 9}, {0, 3, 4}});
    }
    // The indicator's values are given directly instead of being evaluated from a formula. They go
    // by record, 10 for issue 1 up to 40 for issue 4, so a value in a cell tells at once which
    // draw it was taken from.
    static association_view view(association_filter f) {
        association_indicator ind;
        ind.values = {10, 20, 30, 40};
        return association_table(working_draw_data, f, 3, 0, {"a1", "a2", "a3"}, {ind});
    }
    // Only the first position is constrained; the other numbers keep their defaults, which let
    // every draw through.
    static association_filter first_is(std::int32_t n) {
        association_filter f;
        f.numbers[0] = n;
        return f;
    }
};

TEST_F(association, TheTableHoldsEachMatchingDrawBesideTheNextWithTheIndicatorValues) {
    const association_view v = view(first_is(3));
    // The rows are record numbers counted from 1, not indexes from 0: draws 2 and 3 begin with 3.
    // The column series further down goes back to the history through these numbers.
    EXPECT_EQ(v.rows, (std::vector<std::int32_t>{2, 3}));
    // h is the width of one side, so the next side starts at column 5 and the table has 2 * 5 = 10
    // columns. Column c of this side and column c + h of the next show the same item for
    // consecutive draws.
    ASSERT_EQ(v.h, 5);  // issue, three numbers, one indicator
    ASSERT_EQ(v.table.cols, 10);
    ASSERT_EQ(v.table.rows, 3);
    EXPECT_EQ(v.next_rows, 2);
    EXPECT_EQ(v.label, "本期系列一共有2条;下期系列一共有2条");
    const std::vector<std::string> header{"本期期号", "a1", "a2", "a3", "指标1", "下期期号", "a1", "a2", "a3", "指标1"};
    // Draw 3 matches and also follows the match at draw 2, so it stands in the right half of the
    // first row and in the left half of the second. The indicator moves with its draw: 20 beside
    // 30, then 30 beside 40.
    const std::vector<std::string> first{"2", "3", "5", "6", "20", "3", "3", "3", "9", "30"};
    const std::vector<std::string> second{"3", "3", "3", "9", "30", "4", "0", "3", "4", "40"};
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(v.table.text(0, c), header[static_cast<std::size_t>(c)]) << c;
        EXPECT_EQ(v.table.text(1, c), first[static_cast<std::size_t>(c)]) << c;
        EXPECT_EQ(v.table.text(2, c), second[static_cast<std::size_t>(c)]) << c;
    }
    // odd columns of a side green, even ones blue, the issues red on green
    EXPECT_EQ(v.table.at(1, 1).fill, rgb(138, 237, 156));
    EXPECT_EQ(v.table.at(1, 2).fill, rgb(162, 222, 223));
    // Parity is counted within a side: column 6 is the next side's column 1, so it is green
    // although 6 is even.
    EXPECT_EQ(v.table.at(1, 6).fill, rgb(138, 237, 156));
    EXPECT_EQ(v.table.at(1, 5).ink, colour_text_red);
    EXPECT_EQ(v.table.current, (std::pair<std::int32_t, std::int32_t>{2, 1}));
}

// A match on the last draw stays in the table with its own side filled. Its next side has absent
// cells, not blank ones, and next_rows and the label count it only on this side.
TEST_F(association, TheLastDrawHasNoNextSideAndNumbersAnywhereNeedTwoPositions) {
    const association_view last = view(first_is(0));
    EXPECT_EQ(last.rows, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(last.next_rows, 0);
    EXPECT_FALSE(last.table.at(1, 5).present);
    EXPECT_EQ(last.label, "本期系列一共有1条;下期系列一共有0条");
    // Each wanted number uses up a position of its own. Draws 2 and 4 hold a single 3 and fail,
    // while 3 3 9 has two and is the only match.
    association_filter twice;
    twice.numbers[0] = 3;
    twice.numbers[1] = 3;
    twice.any_position = true;
    EXPECT_EQ(view(twice).rows, (std::vector<std::int32_t>{3}));
}

TEST_F(association, AColumnIsChartedFromTheHistoryAndTheIndicatorValues) {
    const association_view v = view(first_is(3));
    struct row {
        std::int32_t column;
        std::vector<std::int32_t> issues;
        std::vector<std::int32_t> values;
    };
    // Each entry names a table column and the points it must give. Columns 1 to 4 read the
    // matching draws 2 and 3, columns 6 to 9 the draws 3 and 4 after them; column 7 is 5 + 2, the
    // second number of the next draw.
    const row rows[] = {
        {4, {2, 3}, {20, 30}},  // this side's indicator
        {9, {3, 4}, {30, 40}},  // the next side's indicator
        {7, {3, 4}, {3, 3}},    // the next draw's second number
        {1, {2, 3}, {3, 3}},
        {3, {2, 3}, {6, 9}},
    };
    for (const row& r : rows) {
        const auto s = association_column_series(working_draw_data, v, r.column);
        ASSERT_EQ(s.size(), r.issues.size()) << r.column;
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].issue, r.issues[i]) << r.column;
            EXPECT_EQ(s[i].value, r.values[i]) << r.column;
        }
    }
    // A point carries the numbers of its whole draw even when the charted value is an indicator:
    // the second point of column 9 belongs to issue 4, so it holds 0 3 4.
    EXPECT_EQ(association_column_series(working_draw_data, v, 9)[1].numbers, (std::vector<std::int32_t>{0, 3, 4}));
    // Columns 0 and 5 hold issues, which are not charted. 10 and -1 are outside the table and also
    // give an empty series rather than an error.
    for (std::int32_t c : {0, 5, 10, -1}) EXPECT_TRUE(association_column_series(working_draw_data, v, c).empty()) << c;
    // without a next draw the next side charts nothing
    EXPECT_TRUE(association_column_series(working_draw_data, view(first_is(0)), 6).empty());
    // a history cut short since the table was built ends the series there
    working_draw_data.SetRecordCount(3);
    // The view still lists rows 2 and 3, whose next draws are 3 and 4. With record 4 gone only the
    // point of draw 3 is left, so the series is checked against the history as it is now and not
    // as it was when the view was built.
    EXPECT_EQ(association_column_series(working_draw_data, v, 9).size(), 1u);
}

TEST_F(association, TheNextSeriesIsExportedWithSixOrSevenCellsAfterTheIssue) {
    const association_view v = view(first_is(3));
    // Each cell is followed by one blank, empty cells included. After the issue come 3 3 9 30 and
    // two empty cells to make six, hence three blanks behind 30; the flag adds a seventh cell and
    // so a fourth blank. Only the next side is written, and without a next draw the text is empty.
    EXPECT_EQ(next_series_export(v, false), "3 3 3 9 30   \r\n4 0 3 4 40   \r\n");
    EXPECT_EQ(next_series_export(v, true), "3 3 3 9 30    \r\n4 0 3 4 40    \r\n");
    EXPECT_EQ(next_series_export(view(first_is(0)), false), "");
}

TEST_F(association, IndicatorsAreTheTickedRowsTakenOverByOk) {
    // The first two fields are ticked and taken. Only the first row has both; the second is ticked
    // but not taken, and the third is taken but not ticked, so its broken formula does no harm.
    const std::array<association_indicator_input, 3> rows = {{
        {true, true, " z_num1 + z_num2 ", false, {}},
        {true, false, "z_num3", false, {}},
        {false, true, "((", false, {}},
    }};
    const auto got = association_indicators(rows);
    ASSERT_TRUE(got.has_value()) << got.error();
    ASSERT_EQ(got->size(), 1u);
    // One value per draw, in history order: 1+2, 3+5, 3+3 and 0+3. The blanks around and inside
    // the formula text do not matter.
    EXPECT_EQ((*got)[0].values, (std::vector<std::int32_t>{3, 8, 6, 3}));
    EXPECT_TRUE((*got)[0].allowed.empty());

    std::array<association_indicator_input, 3> picked = rows;
    // The allowed list counts only when restricted is set, and it is passed on in the order given,
    // 8 before 3. Taking the second row as well adds its values after the first row's.
    picked[0].restricted = true;
    picked[0].allowed = {8, 3};
    picked[1].taken = true;
    const auto both = association_indicators(picked);
    ASSERT_TRUE(both.has_value());
    ASSERT_EQ(both->size(), 2u);
    EXPECT_EQ((*both)[0].allowed, (std::vector<std::int32_t>{8, 3}));
    EXPECT_EQ((*both)[1].values, (std::vector<std::int32_t>{3, 6, 9, 4}));

    std::array<association_indicator_input, 3> bad = rows;
    // This row is ticked but not taken, and still its formula is checked: one bad ticked row makes
    // the whole call fail, with a message naming that row.
    bad[1].code = "z_num1+(";
    EXPECT_EQ(association_indicators(bad).error(), "指标二输入有误或为空");
    bad[1].ticked = false;  // an unticked row is not looked at
    EXPECT_TRUE(association_indicators(bad).has_value());
    // 0 3 4 divides by zero: the evaluation's own message
    std::array<association_indicator_input, 3> fault = rows;
    // The formula is well formed, so it passes the check of the text and fails only when evaluated
    // on the draw that begins with 0.
    fault[0].code = "10/z_num1";
    const auto failed = association_indicators(fault);
    ASSERT_FALSE(failed.has_value());
    EXPECT_FALSE(failed.error().empty());
    EXPECT_EQ(failed.error().find("指标"), std::string::npos);
}

TEST_F(association, BoxTextsOfTheConditions) {
    // The range is the smallest and largest value over the whole history: 3, 8, 6 and 3 give 3 to
    // 8.
    EXPECT_EQ(formula_value_range("z_num1+z_num2"), (std::pair<std::int32_t, std::int32_t>{3, 8}));
    EXPECT_EQ(formula_value_range("((").error(), "公式有误");
    // Two blanks follow each value, the last one included.
    EXPECT_EQ(value_list_text(std::vector<std::int32_t>{3, 10}), "3  10  ");
    EXPECT_EQ(indicator_code(" z_num1 + 1 "), "z_num1+1");
    // "all" comes first and the ten digits follow, 11 entries. A choice's index is therefore not
    // its number: index 1 is "0" here and "1" for the blue below.
    const auto digits = position_choices(1, 3, 0, 0, 9, 0, 0);
    ASSERT_EQ(digits.size(), 11u);
    EXPECT_EQ(digits.front(), "all");
    EXPECT_EQ(digits[1], "0");
    EXPECT_EQ(digits.back(), "9");
    // A position beyond the game's three offers only "all", so its box cannot constrain anything.
    EXPECT_EQ(position_choices(4, 3, 0, 0, 9, 0, 0), std::vector<std::string>{"all"});
    // Position 7 follows the six reds, so its choices come from the second range, 1 to 16, and not
    // from 1 to 33: 16 numbers and "all" make 17.
    const auto blue = position_choices(7, 6, 1, 1, 33, 1, 16);
    ASSERT_EQ(blue.size(), 17u);
    EXPECT_EQ(blue[1], "1");
    EXPECT_EQ(blue.back(), "16");
    // "all" and an empty text both become -1, the value for no condition. The positions keep their
    // places, so the 7 stays in the fourth one.
    const association_filter f = association_filter_of({"3", "all", "", "7", "all", "all", "all"}, true, "5");
    EXPECT_EQ(f.numbers, (std::array<std::int32_t, 7>{3, -1, -1, 7, -1, -1, -1}));
    EXPECT_TRUE(f.any_position);
    EXPECT_EQ(f.issue_tail, 5);
    EXPECT_EQ(association_filter_of({}, false, "all").issue_tail, -1);

    // A valid formula has no smallest or largest value without draws, so an empty history gives
    // the same error as a formula that cannot be read.
    working_draw_data.Clear(false);
    EXPECT_EQ(formula_value_range("z_num1").error(), "公式有误");
}

// ---------------------------------------------------------------- 相生相克

// Issues 1..4 over 1..6: 1 2 3, 1 2 4, 2 5 6, 1 2 6.
class pairs : public views {
protected:
    void SetUp() override {
        views::SetUp();
        use_game(3, 1, 6);
        set_draws({{1, 2, 3}, {1, 2, 4}, {2, 5, 6}, {1, 2, 6}});
    }
    // The request relies on recent being set by default; the range by issues below has to switch
    // it off. Both limits are 1: 相生 needs more than that and 相克 less, so a pair that met exactly
    // once is in neither list.
    static pair_request recent(std::string n) {
        pair_request q;
        q.recent_text = std::move(n);
        q.xs = "1";
        q.xk = "1";
        return q;
    }
};

TEST_F(pairs, TheLastThreeDrawsCountEachPairOnceADraw) {
    // draws 2..4: 1-2 twice, 2-6 twice, 1-4 2-4 2-5 5-6 1-6 once, the 8 other pairs never
    const auto page = pair_page(working_draw_data, recent("3"), 3, 1, 6);
    ASSERT_TRUE(page.has_value()) << page.error();
    const cell_table& t = page->table;
    // Six numbers and a header line give 7 each way. With a lowest number of 1, number n stands at
    // index n.
    ASSERT_EQ(t.rows, 7);
    ASSERT_EQ(t.cols, 7);
    EXPECT_TRUE(t.square);
    EXPECT_EQ(t.text(0, 3), "3");
    EXPECT_EQ(t.text(3, 0), "3");
    // The table is symmetric: each pair's count stands in both cells, once under each of its
    // numbers.
    EXPECT_EQ(t.text(1, 2), "2");
    EXPECT_EQ(t.text(2, 1), "2");
    EXPECT_EQ(t.at(1, 2).fill, rgb(255, 0, 0));    // more than 1: 相生
    EXPECT_EQ(t.text(1, 4), "1");
    EXPECT_EQ(t.at(1, 4).fill, rgb(209, 254, 254));
    EXPECT_EQ(t.text(1, 3), "0");
    EXPECT_EQ(t.at(3, 1).fill, rgb(0, 128, 0));    // less than 1: 相克
    // every count reads on its colour, the green of 相克 too
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.cols; ++c)
            if (!t.text(r, c).empty()) {
                EXPECT_GE(contrast_ratio(argb_of(t.at(r, c).ink), argb_of(t.at(r, c).fill)), least_text_contrast)
                    << r << "," << c;
            }
    // A number is not paired with itself, so the diagonal is a present cell with no text, unlike a
    // cell outside the table.
    EXPECT_EQ(t.text(3, 3), "");
    EXPECT_TRUE(t.at(3, 3).present);
    EXPECT_EQ(page->lists.xs, (std::vector<std::string>{"1:2==>2次", "2:6==>2次"}));
    // Six numbers make 6 * 5 / 2 = 15 pairs. Two met twice and five once, which leaves 8 that did
    // not meet.
    EXPECT_EQ(page->lists.xk.size(), 8u);
    EXPECT_EQ(page->xs_label, "相生[2]");
    EXPECT_EQ(page->xk_label, "相克[8]");
    EXPECT_EQ(t.current, (std::pair<std::int32_t, std::int32_t>{1, 1}));
}

// The table's headers are the game's numbers as its draws write them: digits
// plainly, 双色球's reds with two digits; every count against a plain loop.
TEST_F(pairs, HeadersAreTheGamesNumbersAndCountsEqualAPlainLoop) {
    struct game_case {
        int positions;
        std::int32_t lo, hi;
        std::vector<std::vector<std::int32_t>> draws;
        std::vector<std::string> headers;  // the first, second and last
        std::vector<std::string> together_twice;  // 相生 above 1, by the larger number
    };
    // In the digit game the draw 1 1 5 repeats a number, which must neither pair 1 with itself nor
    // count 1-5 twice. 0 1 9 and 9 0 1 hold the same numbers in another order and must add to the
    // same pairs.
    const game_case games[] = {
        {3, 0, 9, {{0, 1, 9}, {1, 1, 5}, {9, 0, 1}}, {"0", "1", "9"}, {"0:1==>2次", "0:9==>2次", "1:9==>2次"}},
        {6,
         1,
         33,
         {{1, 2, 9, 10, 21, 33}, {2, 9, 13, 21, 30, 33}, {1, 9, 10, 11, 12, 13}},
         {"01", "02", "33"},
         {"01:09==>2次", "02:09==>2次", "01:10==>2次", "09:10==>2次", "09:13==>2次", "02:21==>2次", "09:21==>2次",
          "02:33==>2次", "09:33==>2次", "21:33==>2次"}},
    };
    for (const game_case& g : games) {
        use_game(g.positions, g.lo, g.hi);
        // The fixture's draws have to go first, since all records are counted. Each new record
        // takes its issue from the record count after Append, so the issues run from 1 without
        // gaps.
        working_draw_data.Clear(false);
        for (const std::vector<std::int32_t>& d : g.draws) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, static_cast<std::int32_t>(working_draw_data.RecordCount()));
            for (std::size_t p = 0; p < d.size(); ++p) working_draw_data.SetFieldValue(static_cast<int>(p + 1), d[p]);
        }
        // every draw, 相生 above 1
        const pair_request all{true, "所有", "", "", "1", "1"};
        const auto page = pair_page(working_draw_data, all, g.positions, g.lo, g.hi);
        ASSERT_TRUE(page.has_value()) << page.error();
        const cell_table& t = page->table;
        // The numbers lo to hi are hi - lo + 1, and the header line adds one: 11 for 0 to 9, 34
        // for 1 to 33.
        const std::int32_t size = g.hi - g.lo + 2;
        ASSERT_EQ(t.rows, size);
        ASSERT_EQ(t.cols, size);
        EXPECT_EQ(t.text(0, 1), g.headers[0]);
        EXPECT_EQ(t.text(1, 0), g.headers[0]);
        EXPECT_EQ(t.text(0, 2), g.headers[1]);
        EXPECT_EQ(t.text(2, 0), g.headers[1]);
        EXPECT_EQ(t.text(0, size - 1), g.headers[2]);
        EXPECT_EQ(t.text(size - 1, 0), g.headers[2]);
        for (std::int32_t a = g.lo; a <= g.hi; ++a)
            for (std::int32_t b = g.lo; b <= g.hi; ++b) {
                if (a == b) continue;
                // The flags only note that a number is somewhere in the draw, so repeats and
                // positions play no part. This is the plain definition the page's own count is
                // held against.
                int together = 0;
                for (const std::vector<std::int32_t>& d : g.draws) {
                    bool has_a = false, has_b = false;
                    for (std::int32_t v : d) {
                        has_a = has_a || v == a;
                        has_b = has_b || v == b;
                    }
                    if (has_a && has_b) ++together;
                }
                // Number n stands at index n - lo + 1, so 0 is at index 1 in the digit game. Both
                // orders of a and b are visited, which checks the two halves of the table
                // separately.
                ASSERT_EQ(t.text(a - g.lo + 1, b - g.lo + 1), std::to_string(together)) << a << " " << b;
            }
        EXPECT_EQ(page->lists.xs, g.together_twice);
        EXPECT_EQ(t.width_samples[1], " 01 ");  // counts of one digit
    }
    // a count past 99 widens every cell to hold it: 1 and 2 in 100 draws
    use_game(3, 0, 9);
    working_draw_data.Clear(false);
    for (std::int32_t i = 1; i <= 100; ++i) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, i);
        working_draw_data.SetFieldValue(1, 1);
        working_draw_data.SetFieldValue(2, 2);
        // Every tenth draw has 9 in place of 3, so 3 is in 90 draws while 1 and 2 are in all 100.
        working_draw_data.SetFieldValue(3, i % 10 == 0 ? 9 : 3);
    }
    const pair_request all{true, "所有", "", "", "1", "1"};
    const auto hundred = pair_page(working_draw_data, all, 3, 0, 9);
    ASSERT_TRUE(hundred.has_value()) << hundred.error();
    // Counted from 0, number n is at index n + 1: cell (2, 3) is the pair 1-2 and cell (4, 3) the
    // pair 3-2.
    EXPECT_EQ(hundred->table.text(2, 3), "100");
    EXPECT_EQ(hundred->table.text(4, 3), "90");
    // Columns without a three-digit count get the wide sample too, so the cells stay of one size.
    for (std::int32_t c = 0; c < hundred->table.cols; ++c)
        EXPECT_EQ(hundred->table.width_samples[static_cast<std::size_t>(c)], " 100 ") << c;
}

TEST_F(pairs, RangesByCountByIssuesAndTheirFaults) {
    struct row {
        pair_request q;
        std::string one_two;  // count of 1-2
        std::string two_three;
    };
    // The empty count text is no fault here, because a range by issues does not look at it. Issues
    // 1 to 2 include both ends: 1-2 met in both draws, 2-3 only in the first.
    pair_request issues = recent("");
    issues.recent = false;
    issues.from_issue = "1";
    issues.to_issue = "2";
    const row rows[] = {{recent("所有"), "3", "1"}, {recent("1"), "1", "0"}, {issues, "2", "1"}};
    for (const row& r : rows) {
        const auto page = pair_page(working_draw_data, r.q, 3, 1, 6);
        ASSERT_TRUE(page.has_value()) << r.q.recent_text;
        EXPECT_EQ(page->table.text(1, 2), r.one_two) << r.q.recent_text;
        EXPECT_EQ(page->table.text(2, 3), r.two_three) << r.q.recent_text;
    }
    // a count of no draw reads every pair as 0次: refused naming the box
    struct refused {
        const char* text;
        const char* message;
    };
    // An empty box has a message of its own, the others quote what was typed. The full-width ３
    // looks like a digit but is not read as one. The page and recent_count_fault must give the
    // same words.
    for (const refused& r : {refused{"x", "近N期的期数必须是不小于1的整数，“x”不行。"},
                             refused{"0", "近N期的期数必须是不小于1的整数，“0”不行。"},
                             refused{"-3", "近N期的期数必须是不小于1的整数，“-3”不行。"},
                             refused{"", "请输入近N期的期数。"},
                             refused{"３", "近N期的期数必须是不小于1的整数，“３”不行。"}}) {
        EXPECT_EQ(pair_page(working_draw_data, recent(r.text), 3, 1, 6).error(), r.message);
        EXPECT_EQ(recent_count_fault(r.text), r.message);
    }
    EXPECT_EQ(recent_count_fault("所有"), std::nullopt);
    // Seven is more than the four draws stored and still no fault: this check sees only the text,
    // not the history.
    EXPECT_EQ(recent_count_fault(" 7 "), std::nullopt);
    pair_request backwards = issues;
    backwards.from_issue = "3";
    backwards.to_issue = "2";
    // Both issues exist, so it is their order alone that is refused. The message names the two,
    // and the count text for the same range is empty instead of negative.
    EXPECT_EQ(pair_page(working_draw_data, backwards, 3, 1, 6).error(),
              "统计区域的结束期号（2）在起始期号（3）之前，请重新输入。");
    EXPECT_EQ(range_count_text(working_draw_data, "3", "2"), std::nullopt);
    pair_request bad = recent("3");
    bad.xs = "a";
    EXPECT_EQ(pair_page(working_draw_data, bad, 3, 1, 6).error(), "相生、相克的次数必须是整数");
    // Issue 9 is not in the history, and the range is refused rather than cut at the last draw.
    // The earlier requests are copies, so this change does not reach them.
    issues.to_issue = "9";
    EXPECT_FALSE(pair_page(working_draw_data, issues, 3, 1, 6).has_value());

    EXPECT_EQ(recent_count("所有", 40), 40);
    EXPECT_EQ(recent_count("30", 40), 30);
    // recent_count gives 0 for a text it cannot read and reports nothing; the message comes from
    // recent_count_fault.
    EXPECT_EQ(recent_count("x", 40), 0);
    EXPECT_EQ(range_count_text(working_draw_data, "2", "4"), "共3期");
    EXPECT_EQ(range_count_text(working_draw_data, "1", "9"), std::nullopt);
    EXPECT_EQ(issue_texts(working_draw_data), (std::vector<std::string>{"1", "2", "3", "4"}));
}

// ---------------------------------------------------------------- chart pages

TEST(more_charts_views, PickTextsWheelNotchesAndTheScrollWidth) {
    EXPECT_EQ(whfb_pick_text(whfb_mode::jo, 1), "偶");
    EXPECT_EQ(whfb_pick_text(whfb_mode::zh, 0), "质");
    EXPECT_EQ(whfb_pick_text(whfb_mode::wh, 4), "4");
    EXPECT_EQ(whfb_pick_text(whfb_mode::c3ys, 2), "2");
    EXPECT_EQ(extend_pick_text(extend_mode::gsd, 3), "3");
    EXPECT_EQ(extend_pick_text(extend_mode::fq, 0), "0");
    // The sum page has nothing to pick, so its text is empty.
    EXPECT_EQ(extend_pick_text(extend_mode::hz, 3), "");

    // The counter belongs to the caller and is changed by each call. Every fifth notch returns
    // true and sets it back to zero: from -3, taken as 0, the calls 5 and 10 move, and the
    // eleventh leaves 1.
    std::int32_t count = -3;  // a count left below zero starts again from zero
    std::vector<bool> moves;
    for (int k = 0; k < 11; ++k) moves.push_back(wheel_notch(count));
    EXPECT_EQ(moves, (std::vector<bool>{false, false, false, false, true, false, false, false, false, true, false}));
    EXPECT_EQ(count, 1);

    struct row {
        std::int32_t total, image, want;
    };
    // The width is total - image + 30, but at least 1: 1000 - 800 + 30 = 230 and 772 - 800 + 30 =
    // 2, while 770 gives 0 and 700 gives -70, both raised to 1.
    for (const row r : {row{1000, 800, 230}, row{700, 800, 1}, row{770, 800, 1}, row{772, 800, 2}})
        EXPECT_EQ(chart_scroll_width(r.total, r.image), r.want) << r.total;
}

TEST(more_charts_views, AClickMarksADrawOrPicksOnTheSelectionRow) {
    t_s_dm t;
    for (int k = 1; k <= 3; ++k) {
        t.Append();
        t.Edit();
        t.SetFieldValue(0, k);
        t.SetFieldValue(1, k);
    }
    t_s_grid g(92, 40);
    const auto layout = whfb_layout(whfb_mode::wh, band_captions({"百位", "十位", "个位"}, 0, ""), g.colour_sets[1], 92);
    ASSERT_TRUE(layout);
    // The page has to be filled before any click, since the number of draws decides where the
    // selection row lies: two header rows, three draws, then row 5.
    fill_chart_page(g, *layout, t, 900, 547, [&](std::int32_t rec) { return whfb_row(whfb_mode::wh, t.Record(rec), 3); });
    const std::int32_t sel = 5;  // rows 2, 3, 4 the draws
    ASSERT_EQ(g.GetCellText(0, sel), "选号区");
    std::vector<std::int32_t> offsets;
    // The callback notes the offset within the band and returns the text for the cell, so an empty
    // list later proves that the refused clicks did not reach it.
    const auto pick = [&](std::int32_t offset) {
        offsets.push_back(offset);
        return std::to_string(offset) + "p";
    };
    // Grid coordinates are column first, then row, the reverse of cell_table. Row 3 less the two
    // header rows is the second draw.
    EXPECT_TRUE(chart_click(g, *layout, 3, 3, true, pick));  // the second draw
    EXPECT_EQ(g.highlight_record, 2);
    // The result tells that the click landed in the grid, not that something changed: a header row
    // returns true and leaves the mark where it was.
    EXPECT_TRUE(chart_click(g, *layout, 3, 0, true, pick));  // a header row marks nothing
    EXPECT_EQ(g.highlight_record, 2);
    EXPECT_FALSE(chart_click(g, *layout, -1, 3, true, pick));
    EXPECT_FALSE(chart_click(g, *layout, 5, sel, false, pick));  // only the left button picks
    EXPECT_FALSE(chart_click(g, *layout, 0, sel, true, pick));   // no band
    EXPECT_TRUE(offsets.empty());
    // The callback gets the column less the band's first column, so 5 - 1 = 4 in the first band
    // and 19 - 12 = 7 in the second. The cell then keeps the returned text and a tag of 1.
    EXPECT_TRUE(chart_click(g, *layout, 1 + 4, sel, true, pick));
    EXPECT_TRUE(chart_click(g, *layout, 12 + 7, sel, true, pick));  // the second band starts at 12
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{4, 7}));
    EXPECT_EQ(g.cells(5, sel).tag, 1);
    EXPECT_EQ(g.cells(5, sel).text, "4p");
    EXPECT_EQ(g.cells(19, sel).text, "7p");
    clear_picks(g);
    // The loop starts at 1 because column 0 holds the row's label and is not a pick.
    for (std::int32_t c = 1; c < g.painted_cols; ++c) {
        EXPECT_EQ(g.spare_row(c).tag, 0) << c;
        EXPECT_EQ(g.spare_row(c).text, "") << c;
    }
}

TEST(more_charts_views, ExtendLayoutsOfCountsZonesAndSums) {
    t_s_colorset two;
    two.count = 2;
    two.colours[0] = rgb(1, 1, 1);
    two.colours[1] = rgb(2, 2, 2);
    const auto counts = extend_layout(extend_mode::gsd, 3, two, 92);
    ASSERT_TRUE(counts.has_value());
    const chart_page_layout& L = counts->layout;
    EXPECT_EQ(L.fixed_cols, 2);
    // A group has a column for each count from 0 to 6, so 2 + 7 * 7 = 51 and group k starts at 2 +
    // 7k.
    EXPECT_EQ(L.painted_cols(), 51);  // seven groups of seven after two fixed columns
    ASSERT_EQ(L.bands.size(), 7u);
    EXPECT_EQ(L.bands[0].first, 2);
    EXPECT_EQ(L.bands[0].last, 8);
    EXPECT_EQ(L.bands[1].first, 9);
    EXPECT_EQ(L.bands[1].caption, "奇数个数");
    EXPECT_EQ(L.column_fills[2], rgb(1, 1, 1));
    EXPECT_EQ(L.column_fills[9], rgb(2, 2, 2));
    // With two colours for seven groups the colours go round: the third group, from column 16, has
    // the first colour again.
    EXPECT_EQ(L.column_fills[16], rgb(1, 1, 1));
    EXPECT_EQ(L.header_texts[0][8], "6");
    EXPECT_EQ(L.widths[0], 60);
    EXPECT_EQ(L.widths[2], 20);
    EXPECT_EQ(counts->codes[6], "z_gwgs");

    const auto zones = extend_layout(extend_mode::fq, 3, two, 92);
    ASSERT_TRUE(zones.has_value());
    EXPECT_EQ(zones->layout.painted_cols(), 23);
    EXPECT_EQ(zones->layout.bands[2].caption, "3-3分区个数");
    EXPECT_EQ(zones->codes, (std::vector<std::string>{"c_fq_0_3_1", "c_fq_0_3_2", "c_fq_0_3_3"}));
    EXPECT_TRUE(extend_layout(extend_mode::fq, 12, two, 92).has_value());  // 86 columns
    // A zone takes seven columns after the two fixed ones. Twelve need 2 + 84 = 86 of the grid's
    // 92 columns; thirteen would need 93 and are refused.
    EXPECT_EQ(extend_layout(extend_mode::fq, 13, two, 92).error(), "分区太多，图表放不下");

    const auto sums = extend_layout(extend_mode::hz, 3, two, 92);
    ASSERT_TRUE(sums.has_value());
    EXPECT_EQ(sums->layout.painted_cols(), 11);
    // Column 1 holds the written draw and has no width here, so only the sum in column 2 is seen
    // beside the issue. Eight classes of sums follow in columns 3 to 10.
    EXPECT_EQ(sums->layout.widths[1], 0);
    EXPECT_EQ(sums->layout.column_fills[2], rgb(2, 122, 185));
    EXPECT_EQ(sums->layout.header_texts[0][3], "40以下");
    EXPECT_EQ(sums->layout.bands[0].first, 3);
    EXPECT_EQ(sums->layout.bands[0].last, 10);
    EXPECT_EQ(sums->codes, std::vector<std::string>{"z_hz"});
}

TEST_F(views, ExtendRowsTakeTheValuesOfTheRowsInViewFromOneColumnPass) {
    set_draws({{1, 2, 3}, {3, 5, 6}, {7, 0, 9}, {4, 4, 4}});
    extend_chart counts;
    counts.mode = extend_mode::gsd;
    counts.codes = {"z_num1", "z_num2"};
    t_s_grid g(92, 40);
    // Two visible rows let the pass begun at record 2 cover records 2 to 4, which are the ones
    // asked for below, in rising order.
    g.visible_rows = 2;
    const chart_row_maker rows = extend_rows(counts, working_draw_data, g, 3, 0);
    const chart_row second = rows(2);
    ASSERT_EQ(second.fixed_texts, std::vector<std::string>{"3 5 6 "});
    ASSERT_EQ(second.marks.size(), 2u);
    // The mark's column is the group's first column plus the value, 2 + 3 and 9 + 5, and digit is
    // the index of the group.
    EXPECT_EQ(second.marks[0].column, 2 + 3);
    EXPECT_EQ(second.marks[0].text, "3");
    EXPECT_EQ(second.marks[1].column, 9 + 5);
    EXPECT_EQ(second.marks[1].digit, 1);
    const chart_row third = rows(3);  // from the values taken at the first row
    EXPECT_EQ(third.marks[0].column, 2 + 6);  // 7 stands in the last column
    // The text keeps the true 7 although the mark stands in the column of 6, so a value past the
    // last column is still read correctly.
    EXPECT_EQ(third.marks[0].text, "7");
    EXPECT_EQ(third.marks[1].column, 9 + 0);
    const chart_row fourth = rows(4);  // the first row and the visible rows after it
    EXPECT_EQ(fourth.marks[0].text, "4");
    EXPECT_EQ(fourth.marks[1].column, 9 + 4);

    extend_chart sums;
    sums.mode = extend_mode::hz;
    sums.codes = {"z_num1+z_num2+z_num3"};
    const chart_row sum = extend_rows(sums, working_draw_data, g, 3, 0)(3);
    // The sum is written among the fixed texts, which is why the mark in the class column has no
    // text.
    EXPECT_EQ(sum.fixed_texts, (std::vector<std::string>{"7 0 9 ", "16"}));
    ASSERT_EQ(sum.marks.size(), 1u);
    EXPECT_EQ(sum.marks[0].column, 3);  // 16 is under 40
    EXPECT_EQ(sum.marks[0].text, "");

    t_s_grid painted(92, 5);
    // Fonts are changed from fixed_rows down. Cells are given as column, then row: (1, 2) is the
    // first row under the headers and turns red, while (1, 1) is still a header.
    painted.fixed_rows = 2;
    finish_extend_grid(painted, extend_mode::hz);
    EXPECT_EQ(painted.GetCellText(1, 0), "开奖号");
    EXPECT_EQ(painted.cells(1, 2).font.colour, colour_text_red);
    EXPECT_EQ(painted.cells(2, 4).font.colour, colour_white);
    EXPECT_NE(painted.cells(1, 1).font.colour, colour_text_red);  // the header rows keep theirs
    EXPECT_NE(painted.cells(2, 2).font.colour, colour_text_red);
}

// 双色球 on its default matrix of 01..33 (six to a row: 01..06 / 07..12 /
// 13..18 / 19..24 / 25..30 / 31 32 33): the reds' bands show every cell in two
// digits, the blue's band only 01..16, and the marks are written in two digits.
TEST(more_charts_views, FieldChartOfALottoShowsTheBlueZoneAndTwoDigitNumbers) {
    // 33 numbers in rows of six need six rows, the last one half empty.
    const number_matrix m = default_number_matrix("f", 1, 33);
    ASSERT_EQ(m.cols, 6);
    ASSERT_EQ(m.rows, 6);
    t_s_colorset one;
    one.count = 1;
    const std::vector<std::string> captions{"红1", "红2", "红3", "红4", "红5", "红6", "蓝"};
    // The first six bands show the whole matrix; the band after them keeps only the numbers 1 to
    // 16, at the same places in the matrix.
    tyzsd_zones zones;
    zones.main_bands = 6;
    zones.extra_low = 1;
    zones.extra_high = 16;
    zones.two_digits = true;
    const auto chart = tyzsd_layout(m, "6", "6", captions, false, one, 92, 40, zones);
    ASSERT_TRUE(chart);
    const auto& h = chart->layout.header_texts;
    // band k starts at column 7k + 1; the blue's is band 6, at 43
    struct cell_case {
        int row, column;
        const char* text;
    };
    // The same matrix cell differs by band: row 2, column 4 shows 17 in the sixth red band and
    // nothing in the blue one, where 16 just before it is the last number shown.
    for (const cell_case& c : {cell_case{0, 1, "01"}, cell_case{1, 1 + 3, "10"}, cell_case{5, 36 + 2, "33"},
                               cell_case{2, 36 + 4, "17"}, cell_case{0, 43, "01"}, cell_case{1, 43 + 2, "09"},
                               cell_case{2, 43 + 3, "16"}, cell_case{2, 43 + 4, ""}, cell_case{3, 43, ""},
                               cell_case{5, 43 + 2, ""}, cell_case{5, 43 + 3, ""}}) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(h[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)], c.text);
    }

    // 04 06 14 21 22 33 + 16: number n stands in column (n - 1) mod 6 of its band
    draw_record d;
    const int numbers[] = {4, 6, 14, 21, 22, 33, 16};
    // Field 0 is the issue, so number k goes into field k + 1.
    for (int k = 0; k < 7; ++k) d.fields[static_cast<std::size_t>(k + 1)] = numbers[k];
    const chart_row row = tyzsd_row(*chart, d);
    ASSERT_EQ(row.marks.size(), 7u);
    // Each entry is the band's start plus the place in its row. 14 is in the third band, from 15,
    // at (14 - 1) mod 6 = 1; the blue 16 is at 43 + 3.
    const int columns[] = {1 + 3, 8 + 5, 15 + 1, 22 + 2, 29 + 3, 36 + 2, 43 + 3};
    const char* texts[] = {"04", "06", "14", "21", "22", "33", "16"};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(row.marks[static_cast<std::size_t>(k)].column, columns[k]) << k;
        EXPECT_EQ(row.marks[static_cast<std::size_t>(k)].text, texts[k]) << k;
    }
    // 尾号分析 writes the last digit alone
    const auto tails = tyzsd_layout(m, "6", "6", captions, true, one, 92, 40, zones);
    ASSERT_TRUE(tails);
    EXPECT_EQ(tyzsd_row(*tails, d).marks[2].text, "4");
}

TEST(more_charts_views, FieldChartOfTheDigitsOnAFourByThreeMatrix) {
    // 0 1 2 3 / 4 5 6 7 / 8 9 - -
    const number_matrix m = default_number_matrix("f", 0, 9);
    t_s_colorset one;
    one.count = 1;
    one.colours[0] = rgb(7, 7, 7);
    const std::vector<std::string> captions{"a1", "a2", "a3"};
    const auto chart = tyzsd_layout(m, "4", "3", captions, false, one, 92, 40);
    ASSERT_TRUE(chart);
    const chart_page_layout& L = chart->layout;
    // One fixed row more than the three rows of the matrix.
    EXPECT_EQ(L.fixed_rows, 4);
    EXPECT_EQ(L.pen_width, 2);
    // The issue column, three bands of four and the two gaps between them make 1 + 12 + 2 = 15, so
    // the bands start at 1, 6 and 11.
    EXPECT_EQ(L.painted_cols(), 15);
    ASSERT_EQ(L.bands.size(), 3u);
    EXPECT_EQ(L.bands[1].first, 6);
    EXPECT_EQ(L.bands[1].last, 9);
    EXPECT_EQ(L.bands[1].caption, "a2");
    EXPECT_EQ(L.widths[0], 60);
    EXPECT_EQ(L.widths[1], 20);
    EXPECT_EQ(L.widths[5], 0);  // the gap between bands
    EXPECT_EQ(L.header_texts[2][2], "9");
    EXPECT_EQ(L.header_texts[2][3], "");
    EXPECT_EQ(L.header_texts[0][11], "0");
    EXPECT_EQ(L.column_fills[6], rgb(7, 7, 7));

    draw_record d;
    d.fields[1] = 5;
    d.fields[2] = 9;
    d.fields[3] = 0;
    const chart_row row = tyzsd_row(*chart, d);
    ASSERT_EQ(row.marks.size(), 3u);
    // 5 is the second number of its matrix row 4 5 6 7, so it stands one column after the band's
    // start; which matrix row it is in does not affect the column.
    EXPECT_EQ(row.marks[0].column, 1 + 1);
    EXPECT_EQ(row.marks[1].column, 6 + 1);
    EXPECT_EQ(row.marks[2].column, 11 + 0);
    EXPECT_EQ(row.marks[1].text, "9");
    EXPECT_EQ(row.marks[2].digit, 2);

    // 尾号分析 and a matrix cut to two columns: 3 is in no column left, so in the last
    const auto tails = tyzsd_layout(m, "2", "3", captions, true, one, 92, 40);
    ASSERT_TRUE(tails);
    EXPECT_EQ(tails->layout.bands[0].caption, "a1尾");
    d.fields[1] = 13;
    const chart_row cut = tyzsd_row(*tails, d);
    EXPECT_EQ(cut.marks[0].text, "3");
    EXPECT_EQ(cut.marks[0].column, 1 + 1);
    EXPECT_EQ(cut.marks[1].column, 4 + 1);  // 9 in the second column

    // The sizes come as box texts, so zero, eleven columns and a text that is no number are all
    // refused before a layout is built.
    for (const auto& [c, r] : std::vector<std::pair<const char*, const char*>>{{"0", "3"}, {"11", "3"}, {"x", "3"}, {"4", "0"}})
        EXPECT_FALSE(tyzsd_layout(m, c, r, captions, false, one, 92, 40)) << c << r;
    // Nine bands of ten, eight gaps and the issue column come to 99, more than the 92 columns the
    // grid has.
    EXPECT_FALSE(tyzsd_layout(m, "10", "3", std::vector<std::string>(9, "x"), false, one, 92, 40));  // 99 columns
    EXPECT_FALSE(tyzsd_layout(m, "4", "10", captions, false, one, 92, 11));                          // 12 rows

    EXPECT_EQ(matrix_box_text(matrix_empty), "空");
    EXPECT_EQ(matrix_box_text(5), "5");
    EXPECT_EQ(matrix_box_value("空"), matrix_empty);
    EXPECT_EQ(matrix_box_value("7"), 7);
    // A number that does not fit a matrix cell, such as 100 or -1, is read as the empty cell
    // instead of being refused.
    EXPECT_EQ(matrix_box_value("100"), matrix_empty);
    EXPECT_EQ(matrix_box_value("-1"), matrix_empty);
}

TEST_F(views, AStyleWithoutItsFileGetsTheDefaultMatrixAndABadFileIsRefused) {
    // The folder has to exist first, because loading a style without a file writes one into it.
    make_folders(program_file("save"));
    const auto made = load_style_matrix(2, "甲", 0, 9);
    ASSERT_TRUE(made.has_value()) << made.error();
    EXPECT_EQ(made->name, "甲");
    EXPECT_EQ(made->cols, 4);
    EXPECT_EQ(made->rows, 3);
    ASSERT_TRUE(file_exists(program_file("save/mb_tyd2.jz")));
    // The file is GBK, with the name, the columns and the rows each on a line of its own. In UTF-8
    // 甲 takes 3 bytes, so the start compared is 3 + 2 + 1 + 2 + 1 + 2 = 11 bytes.
    EXPECT_EQ(gbk_to_utf8(test::file_bytes(program_file("save/mb_tyd2.jz"))).substr(0, 11), "甲\r\n4\r\n3\r\n");
    // an existing file is read, not overwritten
    write_file_atomic(style_matrix_file(1), utf8_to_gbk("乙\r\n2\r\n1\r\n05 99 \r\n"));
    const auto kept = load_style_matrix(1, "丙", 0, 9);
    ASSERT_TRUE(kept.has_value());
    // The name in the file wins over the one passed in, which serves only when a default is made.
    EXPECT_EQ(kept->name, "乙");
    EXPECT_EQ(kept->at(0, 0), 5);
    // Eleven columns are refused here as they are by the layout, and the load fails instead of
    // falling back to the default matrix.
    write_file_atomic(style_matrix_file(3), "x\r\n11\r\n1\r\n1 \r\n");
    EXPECT_FALSE(load_style_matrix(3, "丁", 0, 9).has_value());
    EXPECT_EQ(style_list_file(), program_file("save/tyzsdstyle.txt"));
}

}  // namespace
}  // namespace luvaro
