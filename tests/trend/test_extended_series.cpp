// The pages 扩展系列一 and 扩展系列二 without a window: the formula of every
// option, the partitions of 指标分区 and the digit group of 号码组合, and the
// formulas over the shipped 福彩3D history against plain counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "support/fc3d_history.h"
#include "trend/extended_series.h"

namespace luvaro {
namespace {

// Each row compares the whole formula text, so argument order, trimming and the leading flag are
// checked together. Parameters go by position and an option writes just as many as it uses: same
// with 10, 2 and 9 gives e_same(10,2), and the 9 is dropped.
TEST(ExtendedSeries, EveryOptionOfTheFirstPageWritesItsFunction) {
    struct row {
        extend1_option option;
        std::string kind;
        std::array<std::string, 3> params;
        const char* formula;
    };
    const row rows[] = {
        // the page's defaults
        {extend1_option::zone, kind_count, {"4", "1", ""}, "e_fq(0,4,1)"},
        {extend1_option::zone, kind_sum, {"4", "1", ""}, "e_fq(1,4,1)"},
        // anything but exactly 求奖号个数 sums
        {extend1_option::zone, "求奖号个数 ", {"4", "1", ""}, "e_fq(1,4,1)"},
        {extend1_option::zone, "", {"4", "1", ""}, "e_fq(1,4,1)"},
        {extend1_option::count, kind_sum, {" 5 ", "0", "2"}, "e_cs(5,0,2)"},
        {extend1_option::same, kind_count, {"10", " 2", "9"}, "e_same(10,2)"},
        {extend1_option::omission, kind_count, {"1", "3", ""}, "e_ylz(0,1,3)"},
        {extend1_option::gap, kind_sum, {"1", "2", ""}, "e_gqch(1,1,2)"},
        {extend1_option::remainder, kind_count, {"6", "0", ""}, "e_ys(0,6,0)"},
        {extend1_option::difference, kind_sum, {"2", "7", "7"}, "e_cz(2)"},
        {extend1_option::sum, kind_count, {"9", "", ""}, "e_hz(9)"},
        {extend1_option::prev_diff, kind_count, {"2", "", ""}, "e_xw_cz(2)"},
        {extend1_option::prev_sum, kind_count, {"9\t", "", ""}, "e_xw_hz(9)"},
        // an emptied edit is written as it is: the formula does not compile
        {extend1_option::sum, kind_count, {"  ", "", ""}, "e_hz()"},
    };
    for (const row& r : rows) {
        const extend1_choice c{r.option, r.kind, r.params};
        EXPECT_EQ(extend1_formula(c), r.formula) << r.formula;
    }
    // A default choice is the zone option with three empty parameters. The leading 0 shows that
    // its kind starts as kind_count, since an empty kind writes 1 in the table above; the commas
    // stay although nothing stands between them.
    EXPECT_EQ(extend1_formula(extend1_choice{}), "e_fq(0,,)");
    EXPECT_TRUE(extend1_has_kind(extend1_option::remainder));
    EXPECT_FALSE(extend1_has_kind(extend1_option::count));
    EXPECT_EQ(extend1_param_count(extend1_option::count), 3u);
    EXPECT_EQ(extend_title("e_fq(0,4,1)"), "扩展指标：e_fq(0,4,1)的走势图");
}

TEST(ExtendedSeries, EveryOptionOfTheSecondPageWritesItsFunction) {
    // One choice is reused through the test. Fields set for an earlier option stay filled, so the
    // later formulas also show that the fields of unselected options are left out.
    extend2_choice c;
    EXPECT_EQ(extend2_formula(c), "e_twyc(0,0,0)");
    c.inherit_kind = 1;
    c.inherit_class = 4;
    c.inherit_gap = " 3 ";
    EXPECT_EQ(extend2_formula(c), "e_twyc(1,4,3)");

    c.option = extend2_option::own_zone;
    c.own_kind = 1;
    // The blank reaches the formula as "1, 0", whereas inherit_gap lost the blanks of " 3 " above.
    // Trimming here would change the expected text.
    c.own_from = " 0";  // taken as they stand
    c.own_to = "3";
    EXPECT_EQ(extend2_formula(c), "e_selffq(1, 0,3)");

    c.option = extend2_option::digit_group;
    EXPECT_EQ(extend2_formula(c), "e_whzh(0,0,0,1,2)");
    c.group_mode = 3;
    c.group_once = true;
    c.group = " 1,3,7 ";
    EXPECT_EQ(extend2_formula(c), "e_whzh(3,1,1,3,7)");

    c.option = extend2_option::indicator;
    EXPECT_EQ(extend2_formula(c), "e_zbfq(z_num1,0,0,1,jgf,2,3,jgf,4,5,6,jgf,7,8,9)");
    EXPECT_TRUE(digit_group_offers_once(1));
    EXPECT_FALSE(digit_group_offers_once(2));
}

// The formula holds the code, then 0 for the value or 1 for the tail, then the zones with jgf
// between neighbours. So k zones need k - 1 marks: the groups "0,1", "" and "2" become
// 0,1,jgf,jgf,2. Were the empty group dropped, 2 would move from zone 3 to zone 2.
TEST(ExtendedSeries, ThePartitionFormulaKeepsEveryZoneInItsPlace) {
    struct row {
        const char* edit;
        const char* style;
        const char* partition;
        const char* formula;
    };
    const row rows[] = {
        {"百位      z_num1", zone_by_value, "0,1\\2,3\\4,5,6\\7,8,9", "e_zbfq(z_num1,0,0,1,jgf,2,3,jgf,4,5,6,jgf,7,8,9)"},
        // an empty middle group is still a zone
        {"百位      z_num1", zone_by_value, "0,1\\\\2", "e_zbfq(z_num1,0,0,1,jgf,jgf,2)"},
        // any other style takes the tail
        {"和值 z_hz", zone_by_tail, "0,1\\2", "e_zbfq(z_hz,1,0,1,jgf,2)"},
        {"和值 z_hz", "", "0,1\\2", "e_zbfq(z_hz,1,0,1,jgf,2)"},
        // a "\" at the end adds an empty last zone, one at the start an empty first
        {"z_hz", zone_by_value, "0,1\\", "e_zbfq(z_hz,0,0,1,jgf)"},
        {"z_hz", zone_by_value, "\\0\\1", "e_zbfq(z_hz,0,jgf,0,jgf,1)"},
        // a blank ends a group too; blanks round the text do not
        {"z_hz", zone_by_value, " 0,1 2 ", "e_zbfq(z_hz,0,0,1,jgf,2)"},
        // one zone
        {" 跨度   z_kd ", zone_by_value, "3", "e_zbfq(z_kd,0,3)"},
    };
    for (const row& r : rows) EXPECT_EQ(zbfq_formula(r.edit, r.style, r.partition), r.formula) << r.partition;
    // no zone at all: nothing that could compile
    EXPECT_EQ(zbfq_formula("z_hz", zone_by_value, "  "), "");
    EXPECT_EQ(partition_groups("0,1\\\\2"), (std::vector<std::string>{"0,1", "", "2"}));
    EXPECT_EQ(partition_group_count("0,1\\\\2"), 3);
    EXPECT_EQ(partition_group_count("\\0\\1"), 3);
    EXPECT_EQ(partition_group_count("7"), 1);
    // Empty text has no group at all, not one empty group; zbfq_formula likewise answers blank
    // text with an empty string.
    EXPECT_EQ(partition_group_count(""), 0);
}

TEST(ExtendedSeries, TheIndicatorEditHoldsNameAndCode) {
    EXPECT_EQ(indicator_edit_code("百位      z_num1"), "z_num1");
    EXPECT_EQ(indicator_edit_code("z_hz"), "z_hz");
    EXPECT_EQ(indicator_edit_code("和值 z_hz "), "z_hz");
    // The blank inside the code is removed before name and code are joined, so the blanks left in
    // the text part the two.
    EXPECT_EQ(indicator_edit_text("百位", "z_ num1"), "百位      z_num1");
    EXPECT_EQ(indicator_edit_text("", "z_hz"), "z_hz");
}

TEST(ExtendedSeries, EvenPartitionsMakeTheLastZonesOneWider) {
    EXPECT_EQ(even_partition(0, 9, 4), "0,1\\2,3\\4,5,6\\7,8,9");
    // 28 values in 3 zones: 9, 9 and 10
    EXPECT_EQ(even_partition(0, 27, 3),
              "0,1,2,3,4,5,6,7,8\\9,10,11,12,13,14,15,16,17\\18,19,20,21,22,23,24,25,26,27");
    EXPECT_EQ(even_partition(0, 9, 1), "0,1,2,3,4,5,6,7,8,9");
    EXPECT_EQ(even_partition(-2, 1, 2), "-2,-1\\0,1");
    EXPECT_EQ(even_partition(5, 5, 1), "5");
    // more zones than values: the empty leading zones share one "\"
    EXPECT_EQ(even_partition(0, 9, 20), "\\0\\1\\2\\3\\4\\5\\6\\7\\8\\9");
    // 2 / 3 is 0 with 2 left over, so the widths are 0, 1 and 1 and the text still reads back as
    // three groups. With 20 zones above, ten empty zones shrink to one and the text reads back as
    // eleven.
    EXPECT_EQ(even_partition(0, 1, 3), "\\0\\1");
}

// The picker is called once for each value from low to high, is told the number of groups and
// returns a zero-based group. The script 2, 0, 2, 1, 0 sends 0 and 2 to the third group, 1 and 4
// to the first and 3 to the second, which reads 1,4 then 3 then 0,2.
TEST(ExtendedSeries, RandomPartitionsPutEachValueWhereThePickerSays) {
    std::vector<std::int32_t> asked;
    std::vector<std::int32_t> picks = {2, 0, 2, 1, 0};
    std::size_t next = 0;
    // The captures are references, so refilling picks and setting next to 0 below rewinds this
    // same picker. Without the reset the second run would read past the three new entries.
    const group_picker scripted = [&](std::int32_t n) {
        asked.push_back(n);
        return picks[next++];
    };
    EXPECT_EQ(random_partition(0, 4, 3, scripted), "1,4\\3\\0,2");
    EXPECT_EQ(asked, (std::vector<std::int32_t>(5, 3)));
    // empty groups keep their places
    picks = {3, 3, 1};
    next = 0;
    EXPECT_EQ(random_partition(0, 2, 4, scripted), "\\2\\\\0,1");
    // the clock's picker: every value once, in n groups
    const group_picker clock = clock_seeded_picker();
    for (int round = 0; round < 20; ++round) {
        const std::vector<std::string> groups = partition_groups(random_partition(0, 27, 5, clock));
        ASSERT_EQ(groups.size(), 5u);
        // A multiset keeps repeats, so a value placed in two groups makes seen differ from all; a
        // set would hide it.
        std::multiset<int> seen;
        for (const std::string& g : groups) {
            if (g.empty()) continue;
            std::size_t at = 0;
            while (at <= g.size()) {
                // After the last comma find returns npos, which min clamps to the size so that the
                // last number is still cut out. Then at becomes g.size() + 1 and the loop ends.
                const std::size_t comma = std::min(g.find(',', at), g.size());
                seen.insert(std::stoi(g.substr(at, comma - at)));
                at = comma + 1;
            }
        }
        std::multiset<int> all;
        for (int v = 0; v <= 27; ++v) all.insert(v);
        ASSERT_EQ(seen, all);
    }
}

TEST(ExtendedSeries, AZoneCountIsAWholeNumberFromOneToAHundred) {
    EXPECT_EQ(parse_zone_count("4"), 4);
    EXPECT_EQ(parse_zone_count(" 20 "), 20);
    EXPECT_EQ(parse_zone_count("100"), 100);
    EXPECT_EQ(parse_zone_count("1"), 1);
    // 0 and 101 lie just outside the two bounds. 4.5 and 4a start with a digit that std::stoi
    // would accept as 4, and the last text is too large for 32 bits; they all give the same
    // message.
    for (const char* bad : {"101", "0", "-3", "4.5", "abc", "", "4a", "99999999999"}) {
        const auto n = parse_zone_count(bad);
        ASSERT_FALSE(n) << bad;
        EXPECT_EQ(n.error(), zone_count_message);
    }
}

TEST(ExtendedSeries, TheDigitGroupTicksEveryDigitItsTextHolds) {
    const std::array<bool, 10> ten = digits_in_text("10");
    for (std::size_t d = 0; d < 10; ++d) EXPECT_EQ(ten[d], d <= 1) << d;
    std::array<bool, 10> picked{};
    picked[3] = picked[7] = picked[1] = true;
    EXPECT_EQ(digit_group_text(picked), "1,3,7");
    EXPECT_EQ(digit_group_text(digits_in_text("9,0,1,9")), "0,1,9");
    EXPECT_EQ(digit_group_text({}), "");
}

// On 双色球 号码组合 takes the game's whole numbers (e_hmzh): 0 is no red,
// 01 and 1 are one number, 34 is none; a lotto's reds never repeat, so no
// 重复号不累加. 指标分区 opens with 红号一 over 01..33 in four zones.
TEST(ExtendedSeries, TheNumberGroupOfALottoHoldsWholeNumbers) {
    // The member initialisers copy the game globals when back is constructed, and the destructor
    // writes them back on any way out of the test. So back has to stand before the first call that
    // switches the game, or it would save the switched values.
    struct game_back {
        int low = main_min, high = main_max, positions = position_count, count = main_count, extras = extra_count;
        ~game_back() {
            main_min = low;
            main_max = high;
            position_count = positions;
            main_count = count;
            extra_count = extras;
        }
    } back;
    test::use_fc3d_game();
    EXPECT_EQ(group_numbers("0,1,2"), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(group_numbers_text({0, 1, 2}), "0,1,2");
    EXPECT_EQ(default_number_group(), "0,1,2");
    EXPECT_EQ(default_partition_indicator(), "百位      z_num1");
    EXPECT_TRUE(digit_group_offers_once(0));

    test::use_ssq_zones();
    struct group_case {
        const char* text;
        std::vector<int> numbers;
    };
    // Repeats fall out and the result is ascending: the second text names 12 twice and 7 after 33,
    // and ends as 1, 7, 12, 33. A blank or a hyphen separates numbers as a comma does.
    for (const group_case& c : {group_case{"0,1,2", {1, 2}}, group_case{"01,12,33,34,00,7,12", {1, 7, 12, 33}},
                                group_case{"10 20-30", {10, 20, 30}}, group_case{"", {}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(group_numbers(c.text), c.numbers);
    }
    EXPECT_EQ(group_numbers_text({1, 7, 12, 33}), "01,07,12,33");
    EXPECT_EQ(default_number_group(), "01,02,03");
    EXPECT_EQ(default_partition_indicator(), "红号一      z_num1");
    // 33 numbers in four zones: 33 = 4 * 8 + 1, the last zone one wider
    EXPECT_EQ(default_partition(), "1,2,3,4,5,6,7,8\\9,10,11,12,13,14,15,16\\17,18,19,20,21,22,23,24\\"
                                   "25,26,27,28,29,30,31,32,33");
    for (int mode = 0; mode < 4; ++mode) EXPECT_FALSE(digit_group_offers_once(mode)) << mode;
    extend2_choice c;
    c.option = extend2_option::digit_group;
    c.group = "01,02,03";
    // The arguments are the mode and then the numbers without leading zeros. There is no once flag
    // between them as in e_whzh, so group_once cannot show in the text.
    EXPECT_EQ(extend2_formula(c), "e_hmzh(0,1,2,3)");
    c.group_mode = 1;
    c.group_once = true;  // left from a digit game: means nothing here
    c.group = "0,10,20,30";
    EXPECT_EQ(extend2_formula(c), "e_hmzh(1,10,20,30)");
}

// Opens the history for each test and copies the three digits of every draw by plain field reads.
// The tests compute their expected values from this copy, independently of the formula engine they
// check.
class ExtendedSeriesOnFc3d : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_fc3d_game();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        n = working_draw_data.RecordCount();
        ASSERT_GT(n, 8000);
        for (std::int32_t r = 1; r <= n; ++r) {
            working_draw_data.SetRecNo(r);
            digits.push_back({working_draw_data.FieldValue(1), working_draw_data.FieldValue(2),
                              working_draw_data.FieldValue(3)});
        }
    }
    // Evaluates the formula over records 1 to n, so element i belongs to record i + 1, the same
    // place as digits[i]. The compile check is an EXPECT because a gtest ASSERT cannot be used in
    // a function that returns a value; a failure gives an empty column.
    std::vector<std::int32_t> column(const std::string& formula) const {
        const formula_handle f = formula_compiler.Compile(formula);
        EXPECT_TRUE(f) << formula;
        if (!f) return {};
        return evaluate_column(*f, 1, n);
    }
    std::int32_t n = 0;
    std::vector<std::array<std::int32_t, 3>> digits;
};

TEST_F(ExtendedSeriesOnFc3d, TheFirstZoneOfFourCountsTheDigitsZeroAndOne) {
    const std::vector<std::int32_t> v = column(extend1_formula({extend1_option::zone, kind_count, {"4", "1", ""}}));
    ASSERT_EQ(v.size(), static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        int count = 0;
        for (std::int32_t d : digits[static_cast<std::size_t>(i)])
            if (d == 0 || d == 1) ++count;
        ASSERT_EQ(v[static_cast<std::size_t>(i)], count) << "draw " << i + 1;
    }
    // 求奖号和值 sums them instead
    const std::vector<std::int32_t> sums = column(extend1_formula({extend1_option::zone, kind_sum, {"4", "1", ""}}));
    for (std::int32_t i = 0; i < n; ++i) {
        // The zone is the digits 0 and 1, and a 0 adds nothing: a draw of 0, 1, 1 has the count 3
        // but the sum 2.
        int sum = 0;
        for (std::int32_t d : digits[static_cast<std::size_t>(i)])
            if (d <= 1) sum += d;
        ASSERT_EQ(sums[static_cast<std::size_t>(i)], sum) << "draw " << i + 1;
    }
}

TEST_F(ExtendedSeriesOnFc3d, TheDefaultPartitionGivesTheZoneOfTheHundredsDigit) {
    const std::vector<std::int32_t> v = column(extend2_formula({.option = extend2_option::indicator}));
    ASSERT_EQ(v.size(), static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t d = digits[static_cast<std::size_t>(i)][0];
        // Zones are numbered from 1 in the order of the partition: a 5 lies in the group 4,5,6 and
        // gives 3.
        const int zone = d <= 1 ? 1 : d <= 3 ? 2 : d <= 6 ? 3 : 4;
        ASSERT_EQ(v[static_cast<std::size_t>(i)], zone) << "draw " << i + 1;
    }
}

TEST_F(ExtendedSeriesOnFc3d, TheDigitGroupCountsEveryDrawnDigitOfTheGroup) {
    extend2_choice c{.option = extend2_option::digit_group};
    c.group = "1,3,7";
    const std::vector<std::int32_t> v = column(extend2_formula(c));
    c.group_once = true;
    const std::vector<std::int32_t> once = column(extend2_formula(c));
    for (std::int32_t i = 0; i < n; ++i) {
        int count = 0;
        // The set stands for the once flag: a draw of 1, 1, 7 counts 3 without it and 2 with it.
        std::set<std::int32_t> distinct;
        for (std::int32_t d : digits[static_cast<std::size_t>(i)])
            if (d == 1 || d == 3 || d == 7) {
                ++count;
                distinct.insert(d);
            }
        ASSERT_EQ(v[static_cast<std::size_t>(i)], count) << "draw " << i + 1;
        ASSERT_EQ(once[static_cast<std::size_t>(i)], static_cast<std::int32_t>(distinct.size())) << "draw " << i + 1;
    }
}

// 隔期出号相关: the digits of a draw found again in the draws from+1 ..
// to+1 before it, each distinct digit once (a repeated digit counts once),
// counted or summed; a range as long as the history reaches the first draw.
TEST_F(ExtendedSeriesOnFc3d, TheGapOptionFindsEachDigitInTheDrawsOfItsRange) {
    struct range {
        const char* from;
        const char* to;
    };
    for (const range g : {range{"1", "99999999"}, range{"0", "3"}, range{"2", "40"}}) {
        const std::int32_t from = std::stoi(g.from);
        const std::int64_t to = std::stoll(g.to);
        const std::vector<std::int32_t> counts = column(extend1_formula({extend1_option::gap, kind_count, {g.from, g.to, ""}}));
        const std::vector<std::int32_t> sums = column(extend1_formula({extend1_option::gap, kind_sum, {g.from, g.to, ""}}));
        ASSERT_EQ(counts.size(), static_cast<std::size_t>(n));
        ASSERT_EQ(sums.size(), static_cast<std::size_t>(n));
        int repeated_found = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            // the draws i-from-1 back to i-to-1 (0-based), those that exist
            std::set<std::int32_t> seen;
            // For the range 0 to 3 and i = 10 this visits j = 9, 8, 7 and 6, four draws. The index
            // is signed and 64 bits wide, so it can fall below 0 at the first draws, where j >= 0
            // ends the loop.
            for (std::int64_t j = static_cast<std::int64_t>(i) - from - 1; j >= 0 && j >= i - to - 1; --j)
                for (std::int32_t d : digits[static_cast<std::size_t>(j)]) seen.insert(d);
            const auto& now = digits[static_cast<std::size_t>(i)];
            // Reducing the draw to a set applies the once rule: 3, 3, 5 with just 3 seen before
            // gives the count 1 and the sum 3.
            const std::set<std::int32_t> distinct(now.begin(), now.end());
            int count = 0, sum = 0;
            for (std::int32_t d : distinct)
                if (seen.contains(d)) {
                    ++count;
                    sum += d;
                }
            if (distinct.size() < 3 && count > 0) ++repeated_found;
            ASSERT_EQ(counts[static_cast<std::size_t>(i)], count) << g.from << ".." << g.to << ", draw " << i + 1;
            ASSERT_EQ(sums[static_cast<std::size_t>(i)], sum) << g.from << ".." << g.to << ", draw " << i + 1;
        }
        // the history has draws with a repeated digit found again
        EXPECT_GT(repeated_found, 100);
    }
}

TEST_F(ExtendedSeriesOnFc3d, ThePartitionRangeIsTheIndicatorsOverTheHistory) {
    EXPECT_EQ(partition_range("百位      z_num1", zone_by_value), (std::pair{0, 9}));
    EXPECT_EQ(partition_range("和值 z_hz", zone_by_value), (std::pair{0, 27}));
    EXPECT_EQ(partition_range("和值 z_hz", zone_by_tail), (std::pair{0, 9}));
    // the tail style still wants an indicator that compiles
    for (const char* bad : {"坏 z_hz+(", "", "百位 "}) {
        const auto r = partition_range(bad, zone_by_tail);
        ASSERT_FALSE(r) << bad;
        EXPECT_EQ(r.error(), indicator_fault_message);
    }
    // 0..9000: too many values for a partition
    const auto wide = partition_range("z_num1*1000", zone_by_value);
    ASSERT_FALSE(wide);
    EXPECT_EQ(wide.error(), partition_range_message);
    // The largest digit gives 9 * 222 = 1998, so a range of 1999 values is still accepted.
    EXPECT_EQ(partition_range("z_num1*222", zone_by_value), (std::pair{0, 1998}));
    // Emptying the table comes last because the checks above need its records. SetUp opens the
    // history again for the next test of this fixture. z_hz compiles, so the error below comes
    // from the missing records and not from the formula.
    working_draw_data.SetRecordCount(0);
    const auto none = partition_range("z_hz", zone_by_value);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), partition_empty_message);
}

}  // namespace
}  // namespace luvaro
