// 形态走势's pattern names, formula, legend and export line, with the
// values the page shows worked out by hand; the codes of e_3zbxt over the
// shipped 福彩3D history against a plain loop over the digits.
#include <gtest/gtest.h>

#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "support/fc3d_history.h"
#include "indicators/indicator_patterns.h"
#include "trend/pattern_trend.h"

namespace luvaro {
namespace {

using names = std::vector<std::string>;

// A name's index is the code read as a number in base "letters of the kind", the first indicator
// being the highest digit. Of three letters, index 5 = 1 x 3 + 2 is 壹贰, and index 3 of a triple =
// 0 x 9 + 1 x 3 + 0 is 大中大. Changing the order would give stored codes other names.
TEST(PatternNames, SingleKindsListOrderedTuplesFirstIndicatorSlowest) {
    EXPECT_EQ(pattern_value_names(0, 2), (names{"奇奇", "奇偶", "偶奇", "偶偶"}));
    EXPECT_EQ(pattern_value_names(0, 3), (names{"奇奇奇", "奇奇偶", "奇偶奇", "奇偶偶", "偶奇奇", "偶奇偶", "偶偶奇", "偶偶偶"}));
    const names route = pattern_value_names(8, 2);
    ASSERT_EQ(route.size(), 9u);
    EXPECT_EQ(route.front(), "零零");
    EXPECT_EQ(route[5], "壹贰");
    EXPECT_EQ(route.back(), "贰贰");
    const names big = pattern_value_names(6, 3);
    ASSERT_EQ(big.size(), 27u);
    EXPECT_EQ(big[0], "大大大");
    EXPECT_EQ(big[1], "大大中");
    EXPECT_EQ(big[2], "大大小");
    EXPECT_EQ(big[3], "大中大");
    EXPECT_EQ(big[26], "小小小");
    EXPECT_EQ(pattern_value_names(20, 2), (names{"上上", "上下", "上平", "下上", "下下", "下平", "平上", "平下", "平平"}));
}

// A group ignores which indicator gave which letter and keeps only how often each occurs. Three
// letters over two indicators give 6 names instead of 9, over three indicators 10 instead of 27;
// two letters over three indicators give 4 instead of 8. Letters that do not occur are left out of
// the name.
TEST(PatternNames, GroupKindsNameEachMultisetByCountAndLetter) {
    EXPECT_EQ(pattern_value_names(7, 2), (names{"两大", "一大一中", "一大一小", "两中", "一中一小", "两小"}));
    EXPECT_EQ(pattern_value_names(1, 3), (names{"三奇", "两奇一偶", "一奇两偶", "三偶"}));
    EXPECT_EQ(pattern_value_names(1, 2), (names{"两奇", "一奇一偶", "两偶"}));
    EXPECT_EQ(pattern_value_names(9, 2), (names{"两0路", "一0路一1路", "一0路一2路", "两1路", "一1路一2路", "两2路"}));
    EXPECT_EQ(pattern_value_names(7, 3), (names{"三大", "两大一中", "两大一小", "一大两中", "一大一中一小", "一大两小", "三中",
                                                "两中一小", "一中两小", "三小"}));
}

// An empty list is the answer for a kind without a name table, and also for a negative kind, so
// callers have to expect it.
TEST(PatternNames, TheMoreKindsHaveNone) {
    for (std::int32_t kind = 22; kind <= 38; ++kind) EXPECT_TRUE(pattern_value_names(kind, 3).empty()) << kind;
    EXPECT_TRUE(pattern_value_names(-1, 3).empty());
}

// Every kind on digits; on a game whose numbers reach 10 all but 码距值,
// whose gap goes round the circle of the digits.
TEST(PatternKinds, OfferedByTheGame) {
    for (std::int32_t kind = 0; kind < pattern_kind_count; ++kind) {
        EXPECT_TRUE(pattern_kind_offered(kind, 9)) << kind;
        // The exception is found by its caption and not by its number, so the check holds even if
        // the kinds are put in another order.
        EXPECT_EQ(pattern_kind_offered(kind, 33), std::string(pattern_type_captions()[static_cast<std::size_t>(kind)]) != "码距值")
            << kind;
    }
    // Valid kinds run from 0 to pattern_kind_count - 1; the count itself is the first number
    // outside.
    EXPECT_FALSE(pattern_kind_offered(-1, 9));
    EXPECT_FALSE(pattern_kind_offered(pattern_kind_count, 9));
}

// The number of codes picks the function, e_2zbxt or e_3zbxt, and the kind goes last. The
// arguments are joined without blanks.
TEST(PatternFormula, TwoOrThreeCodesAndTheKind) {
    const std::vector<std::string> three = {"z_num1", "z_num2", "z_num3"};
    EXPECT_EQ(pattern_formula(three, 0), "e_3zbxt(z_num1,z_num2,z_num3,0)");
    const std::vector<std::string> two = {"z_num1", "z_hz"};
    EXPECT_EQ(pattern_formula(two, 17), "e_2zbxt(z_num1,z_hz,17)");
    EXPECT_EQ(pattern_title("e_3zbxt(z_num1,z_num2,z_num3,0)"), "当前指标组合形态：e_3zbxt(z_num1,z_num2,z_num3,0)的走势图");
}

TEST(PatternLegend, EightEntriesOnOneLine) {
    const std::string legend = pattern_legend(pattern_value_names(0, 3));
    // rfind with position 0 can only match at the very start, so this asks whether the legend
    // begins with these two entries.
    EXPECT_EQ(legend.rfind("      0=  奇奇奇      1=  奇奇偶", 0), 0u);
    // The distance from the last entry to the end equals that entry's own length, which shows that
    // nothing follows it.
    EXPECT_EQ(legend.size() - legend.rfind("      7=  偶偶偶"), std::string("      7=  偶偶偶").size());
    EXPECT_EQ(legend.find('\n'), std::string::npos);
    EXPECT_EQ(pattern_legend(names{}), "");
}

TEST(PatternCondition, TheBuildersListLine) {
    const std::vector<std::int32_t> v = {0, 3};
    // Each value is followed by two blanks, the last one too. The flag only adds the word 容错
    // before the values.
    EXPECT_EQ(pattern_condition_line("e_2zbxt(z_num1,z_num2,0)", v, true), "e_2zbxt(z_num1,z_num2,0)  容错  取值: 0  3  ");
    EXPECT_EQ(pattern_condition_line("形态", v, false), "形态  取值: 0  3  ");
}

TEST(PatternOnFc3d, SingleOddEvenCodesEqualALoopOverTheDigits) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t n = working_draw_data.RecordCount();
    const formula_handle f = formula_compiler.Compile("e_3zbxt(z_num1,z_num2,z_num3,0)");
    ASSERT_TRUE(f);
    // evaluate_column is asked for records 1 to n, while the vector counts from 0, so record r is
    // found at r - 1.
    const std::vector<std::int32_t> codes = evaluate_column(*f, 1, n);
    const names table = pattern_value_names(0, 3);
    for (std::int32_t r = 1; r <= n; ++r) {
        working_draw_data.SetRecNo(r);
        std::string name;
        // The name is built from the digits alone, without the formula. Digits 7 8 9 give 奇偶奇,
        // which is index 0 x 4 + 1 x 2 + 0 = 2 in the name table, so the code must be 2.
        for (int d = 1; d <= 3; ++d) name += working_draw_data.FieldValue(d) % 2 == 1 ? "奇" : "偶";
        const std::int32_t code = codes[static_cast<std::size_t>(r - 1)];
        // The range is asserted before the code is used as an index, since a code outside 0 to 7
        // would read past the eight names.
        ASSERT_TRUE(code >= 0 && code < 8) << r;
        ASSERT_EQ(table[static_cast<std::size_t>(code)], name) << "record " << r;
    }
}

}  // namespace
}  // namespace luvaro
