// 形态图表's table: its headers and pattern columns, the letters' colours,
// the drawn numbers and the rows built over a small history written here.
#include <gtest/gtest.h>

#include "data/data_globals.h"
#include "support/fc3d_history.h"
#include "trend/pattern_grid.h"
#include "trend/trend_frame.h"

namespace luvaro {
namespace {

// Shared expected colours: every colour check in this file compares against one of these three.
constexpr colour_t green = rgb(0, 128, 0), blue = rgb(0, 0, 255), red = rgb(255, 0, 0);

// With two indicators the table has 15 columns: two leading ones, two indicators and eleven
// pattern columns, which start at index 4. A third indicator pushes the pattern columns on by one,
// to 5 to 15.
TEST(PatternGrid, HeadersAndTheKindEachColumnExports) {
    const std::vector<std::string> two = pattern_grid_headers(2);
    ASSERT_EQ(two.size(), 15u);
    EXPECT_EQ(two[3], "指标二");
    EXPECT_EQ(two[4], "奇偶");
    EXPECT_EQ(two[14], "上下平");
    ASSERT_EQ(pattern_grid_headers(3).size(), 16u);
    EXPECT_EQ(pattern_grid_headers(3)[4], "指标三");
    // The same column number means different things for two and three indicators: column 4 is the
    // first pattern column for two, giving kind 0, but the third indicator for three, giving no
    // kind. One column past the end (15 for two, 16 for three) gives no kind either.
    EXPECT_EQ(pattern_column_kind(4, 2), 0);
    EXPECT_EQ(pattern_column_kind(3, 2), std::nullopt);
    EXPECT_EQ(pattern_column_kind(15, 3), 20);
    EXPECT_EQ(pattern_column_kind(5, 3), 0);
    EXPECT_EQ(pattern_column_kind(4, 3), std::nullopt);
    EXPECT_EQ(pattern_column_kind(16, 3), std::nullopt);
    EXPECT_EQ(pattern_column_kind(15, 2), std::nullopt);
}

TEST(PatternGrid, LettersAreColouredByTheirPlaceInTheLetterString) {
    const std::string letters(pattern_letters);
    struct row {
        const char* text;
        std::array<colour_t, 3> colours;
    };
    for (const row& r : {row{"奇偶奇", {red, green, red}}, row{"大中小", {blue, red, green}},
                         row{"零壹贰", {red, green, blue}}, row{"阴阳下", {red, green, blue}}}) {
        // Each Chinese letter takes several bytes in a std::string, so the text is split into
        // whole characters first. The size check keeps the loop over the three expected colours in
        // range.
        const std::vector<std::string> chars = text_characters(r.text);
        ASSERT_EQ(chars.size(), 3u) << r.text;
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(pattern_letter_colour(chars[i], letters), r.colours[i]) << r.text << i;
    }
    EXPECT_EQ(pattern_letter_colour("X", letters), blue);
    EXPECT_EQ(pattern_letter_colour("邻", letters), green);
}

TEST(PatternGrid, DrawnNumbersWithAndWithoutExtras) {
    // main_max is a global that decides how numbers are written. It is kept here and put back at
    // the end. The checks between are EXPECT and not ASSERT, so a failing one still reaches that
    // last line.
    const std::int32_t kept = main_max;
    main_max = 9;
    const std::vector<std::int32_t> main = {1, 2, 3}, extra = {7};
    // On a game of digits each number is followed by a blank, also the last one, and an extra
    // number carries a minus sign in front: 7 becomes "-7 ".
    EXPECT_EQ(drawn_numbers_text(main, {}), "1 2 3 ");
    EXPECT_EQ(drawn_numbers_text(main, extra), "1 2 3 -7 ");
    // where the numbers reach 10, as the status bar writes a draw
    main_max = 33;
    // From 10 on, numbers are padded to two digits, the extras follow a " + " and no blank is left
    // at the end. The local blue hides the colour of the same name.
    const std::vector<std::int32_t> reds = {4, 6, 14, 21, 22, 33}, blue = {16};
    EXPECT_EQ(drawn_numbers_text(reds, blue), "04 06 14 21 22 33 + 16");
    main_max = kept;
}

class PatternGridBuild : public ::testing::Test {
protected:
    // The table is a global, so it is emptied before each test. Each Append is followed by writes
    // to the new record: field 0 takes the issue, fields 1 to 3 the digits. The cursor ends on
    // record 2 so that a test can tell whether building the rows moved it.
    void SetUp() override {
        test::use_fc3d_game();
        working_draw_data.Clear(false);
        // issues 1001..1005 with the digits 1 2 3, 4 5 6, 7 8 9, 0 1 2, 3 5 7
        const int digits[5][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 1, 2}, {3, 5, 7}};
        for (int i = 0; i < 5; ++i) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, 1001 + i);
            for (int d = 0; d < 3; ++d) working_draw_data.SetFieldValue(d + 1, digits[i][d]);
        }
        working_draw_data.SetRecNo(2);
    }
};

TEST_F(PatternGridBuild, RowsFromTheStartIssueStopAtTheEnd) {
    const std::vector<std::string> codes = {"z_num1", "z_num2", "z_num3"};
    // Issue 1003 is record 3 of 5, so only three of the ten rows asked for can be filled. The
    // count is an upper limit and running out of history is no error.
    const pattern_grid_rows g = build_pattern_grid(codes, 1003, 10);
    ASSERT_TRUE(g.error.empty()) << g.error;
    ASSERT_EQ(g.rows.size(), 3u);  // 1003 .. 1005, the history ends there
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    const std::vector<std::string>& r = g.rows[0];
    ASSERT_EQ(r.size(), 16u);
    EXPECT_EQ(r[0], "1003");
    EXPECT_EQ(r[1], "7 8 9 ");
    EXPECT_EQ(r[2], "7");
    EXPECT_EQ(r[4], "9");
    EXPECT_EQ(r[5], "奇偶奇");  // 7 8 9
    EXPECT_EQ(r[6], "质合合");  // 7 prime, 8 and 9 composite
    // Zero counts as even, so 0 1 2 reads even, odd, even.
    EXPECT_EQ(g.rows[1][5], "偶奇偶");  // 0 1 2
    EXPECT_EQ(g.rows[2][0], "1005");
    // The letters are the remainders by 3: 3 gives 0 (零), 5 gives 2 (贰) and 7 gives 1 (壹).
    EXPECT_EQ(g.rows[2][9], "零贰壹");  // 012路 of 3 5 7
}

TEST_F(PatternGridBuild, AFormulaThatDoesNotCompileOrAMissingStartBuildsNothing) {
    // An empty formula counts as one that does not compile, and the message names the position of
    // the failing one, here the third.
    const std::vector<std::string> bad3 = {"z_num1", "z_num2", ""};
    EXPECT_EQ(build_pattern_grid(bad3, 1001, 5).error, "第三个公式有误");
    const std::vector<std::string> bad1 = {"nosuch", "z_num2"};
    EXPECT_EQ(build_pattern_grid(bad1, 1001, 5).error, "第一个公式有误");
    const std::vector<std::string> two = {"z_num1", "z_num2"};
    // Issue 999 lies before the first one, 1001. The start must match an issue exactly; it does
    // not slide on to the next one there is.
    const pattern_grid_rows missing = build_pattern_grid(two, 999, 5);
    EXPECT_EQ(missing.error, start_issue_missing_message);
    EXPECT_TRUE(missing.rows.empty());
    // Here the count is what ends the table: five records follow the start and two rows are built.
    // With two indicators a row has 15 cells and the first pattern stands in cell 4.
    const pattern_grid_rows ok = build_pattern_grid(two, 1001, 2);
    ASSERT_EQ(ok.rows.size(), 2u);
    ASSERT_EQ(ok.rows[0].size(), 15u);
    EXPECT_EQ(ok.rows[0][4], "奇偶");  // 1 2
}

}  // namespace
}  // namespace luvaro
