// The indicator code catalogue: captions and chart ranges, and a value for
// every code of a three-digit game over a stretch of the real 福彩3D history.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_settings.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_test_draws.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/indicator_codes.h"

namespace luvaro {
namespace {

// Checks descriptions through the shared current_indicator_info: expect_info has
// describe_indicator fill it for the game in hand, then compares code, caption and range at once.
// A test that wants the 6 of 33 game calls use_lotto first, because captions and ranges both
// follow from the game that is set.
class indicator_catalogue_test : public test::formula_draws_test {
protected:
    void expect_info(const char* code, const char* caption, std::int32_t low, std::int32_t high) {
        describe_indicator(code);
        EXPECT_EQ(current_indicator_info, (tsetaccostr{code, caption, low, high})) << code;
    }

    static void use_lotto(const char* extra_label) {
        use_game(6, 1, 33, 1);
        // The extra numbers have their own upper limit, 16, apart from the 33 of the main numbers.
        // The label is found through current_game, so the index set here and the table entry
        // changed below must agree.
        extra_max = 16;
        current_game = 2;
        game_table[2].extra_label = extra_label;
    }
};

TEST_F(indicator_catalogue_test, holds_239_distinct_codes_twelve_without_a_range) {
    const auto rows = indicator_catalogue();
    EXPECT_EQ(rows.size(), 239u);
    std::set<std::string> codes;
    int without_range = 0;
    for (const catalogue_entry& e : rows) {
        codes.insert(e.code);
        EXPECT_FALSE(e.caption.empty()) << e.code;
        EXPECT_EQ(e.caption.find(' '), std::string::npos) << e.code;  // a collection line cuts at a blank
        if (!e.has_range) {
            ++without_range;
            // The third character of a code such as xh76 is its first position, so the codes
            // without a range are those that start from position 7.
            EXPECT_EQ(e.code.substr(2, 1), "7") << e.code;
        }
    }
    EXPECT_EQ(codes.size(), 239u);
    EXPECT_EQ(without_range, 12);
}

TEST_F(indicator_catalogue_test, captions_and_ranges_of_a_6_of_33_game) {
    use_lotto("蓝号");
    // The range serves the chart and does not bound the value: six distinct numbers from 1 to 33
    // can sum to 21 (1 to 6) or to 183 (28 to 33), both outside 30 to 180.
    expect_info("z_hz", "主区和值", 30, 180);
    expect_info("z_aver", "主区平均值", 3, 30);
    expect_info("z_zdjj", "主区最大邻位间距", 1, 32);
    expect_info("z_xjhe", "小奇数和值", 0, 198);
    expect_info("z_lmzs", "主区连码组数", 0, 5);
    expect_info("z_num3", "红号三", 1, 33);
    expect_info("z_num7_w", "红号七尾数", 0, 9);
    // Two different numbers from 1 to 33 sum to at least 1 + 2 = 3 and at most 32 + 33 = 65.
    expect_info("xh21", "线和2_1", 3, 65);
    expect_info("xc61zf", "线差6_1(极差)振幅", 0, 32);
    expect_info("xh43zf", "线和4_3振幅", 0, 65);
    expect_info("z_jshezf", "主区奇数和振幅", 0, 150);
    expect_info("z_gwgszf", "主区高尾个数振幅", 0, 6);
    expect_info("z_c4y3", "除4余3个数", 0, 6);
    expect_info("z_jjgs", "主区邻位间距个数", 1, 5);
    expect_info("f_num1zf", "蓝号振幅", 0, 16);
    expect_info("z_hzyl", "主区和值遗漏", 0, 500);
    expect_info("z_num5ylzf", "红号五遗漏振幅", 0, 150);
    expect_info("f_num1", "蓝号", 1, 16);
    // The label decides the numbering: 蓝号 stands alone, while 副号 gets an ordinal even though the
    // game still has one extra number.
    use_lotto("副号");
    expect_info("f_num1", "副号一", 1, 16);
}

// The positions are named as the game names them, whatever the play way's
// count: a three-digit game's by the place the play way takes them from, a
// lotto's by their order.
TEST_F(indicator_catalogue_test, positions_are_named_as_the_game_names_them) {
    struct row {
        int positions;  // of the play way
        int drawn;      // numbers the game draws
        int lo, hi;
        const char* site;
        const char* code;
        const char* caption;
    };
    // The site lists the places a play way takes: with 23, z_num1 is the second place, 十位, and
    // z_num2 the third, 个位. In the game that draws six numbers the site does not alter the names.
    const row rows[] = {
        {3, 3, 0, 9, "", "z_num1", "百位"},
        {3, 3, 0, 9, "", "z_num3", "个位"},
        {3, 3, 0, 9, "", "z_num2_w", "十位尾数"},
        {2, 3, 0, 9, "12", "z_num1", "百位"},
        {2, 3, 0, 9, "12", "z_num2", "十位"},
        {2, 3, 0, 9, "12", "z_hz", "主区和值"},
        {2, 3, 0, 9, "23", "z_num1", "十位"},
        {2, 3, 0, 9, "23", "z_num2_w", "个位尾数"},
        {3, 6, 1, 33, "123", "z_num1", "红号一"},
        {3, 6, 1, 33, "123", "z_num3", "红号三"},
        {3, 6, 1, 33, "123", "z_num1yl", "红号一遗漏"},
        {6, 6, 1, 33, "", "z_num1", "红号一"},
    };
    for (const row& r : rows) {
        use_game(r.positions, r.lo, r.hi);
        // Set after use_game, which is given the count of the play way. The two counts differ in
        // some rows, and the names follow the drawn one: three positions out of six numbers give
        // 红号一 and not 百位.
        main_count = r.drawn;
        data_settings.games[current_game].playway_site = r.site;
        describe_indicator(r.code);
        EXPECT_EQ(current_indicator_info.caption, r.caption) << r.code << " with the play way " << r.site;
    }
    data_settings.games[current_game].playway_site.clear();
}

TEST_F(indicator_catalogue_test, an_indicator_box_is_captioned_as_the_game_in_hand_names_its_code) {
    struct row {
        const char* text;
        const char* three_digits;
        const char* lotto;
    };
    // A caption is replaced just when the game in hand has one for the code behind it, so 红号六
    // z_num6 stays as it is in a three-digit game. A bare code, a formula or a blank text comes
    // back unchanged.
    const std::vector<row> rows = {
        {"百位    z_num1 ", "百位    z_num1 ", "红号一    z_num1 "},  // the blanks and the code kept
        {"红号二 z_num2", "十位 z_num2", "红号二 z_num2"},
        {"个位      z_num3_w", "个位尾数      z_num3_w", "红号三尾数      z_num3_w"},
        {"和值 z_hz", "主区和值 z_hz", "主区和值 z_hz"},
        {"蓝号 f_num1", "蓝号 f_num1", "蓝号 f_num1"},          // a three-digit game has no extra number
        {"红号六 z_num6", "红号六 z_num6", "红号六 z_num6"},    // nor a sixth position
        {"z_num1", "z_num1", "z_num1"},                          // a bare code
        {"我的 [q]z_num1*2", "我的 [q]z_num1*2", "我的 [q]z_num1*2"},  // a formula
        {"", "", ""},
        {"  ", "  ", "  "},
    };
    for (const row& r : rows) {
        use_game(3, 0, 9);
        EXPECT_EQ(recaptioned_indicator_text(r.text), r.three_digits) << r.text;
        use_lotto("蓝号");
        EXPECT_EQ(recaptioned_indicator_text(r.text), r.lotto) << r.text;
    }
    // the description in force is not touched
    describe_indicator("z_hz");
    // Copied by value: a reference would compare the structure with itself and never show a
    // change.
    const tsetaccostr before = current_indicator_info;
    recaptioned_indicator_text("百位 z_num1");
    EXPECT_EQ(current_indicator_info, before);
}

TEST_F(indicator_catalogue_test, an_unknown_code_reads_as_unknown) {
    use_lotto("蓝号");
    // Puts a caption and a nonzero range in place first, so that a leftover from the previous code
    // cannot pass for the zeros expected next.
    describe_indicator("z_hz");
    // Position 7 has a caption but no range: the range of z_hz must not stay.
    expect_info("xh76", "线和7_6", 0, 0);
    describe_indicator("z_hz");
    expect_info("Z_HZ", "", 0, 0);
    describe_indicator("z_hz");
    expect_info("z_num6ylzf", "", 0, 0);
    expect_info("c_fq_0_3_1", "", 0, 0);
}

TEST_F(indicator_catalogue_test, codes_apply_to_the_play_ways_that_have_their_numbers) {
    auto applies = [](const char* code, int p, int e) {
        const catalogue_entry* entry = find_catalogue_entry(code);
        // ASSERT_NE returns without a value and so cannot stand in a lambda that returns bool; a
        // missing entry is reported here and kept from the dereference by the test below.
        EXPECT_NE(entry, nullptr) << code;
        return entry != nullptr && catalogue_code_applies(*entry, p, e);
    };
    EXPECT_TRUE(applies("z_num3", 3, 0));
    EXPECT_FALSE(applies("z_num4", 3, 0));
    EXPECT_TRUE(applies("xh31zf", 3, 0));
    EXPECT_FALSE(applies("xh41", 3, 0));
    EXPECT_FALSE(applies("f_num1", 3, 0));
    EXPECT_TRUE(applies("f_num1", 6, 1));
    EXPECT_FALSE(applies("f_num2", 6, 1));
    EXPECT_FALSE(applies("f_cz", 6, 1));
    EXPECT_TRUE(applies("f_cz", 6, 2));
    EXPECT_FALSE(applies("f_sd", 7, 2));  // nothing computes it
    EXPECT_FALSE(applies("z_lmzs", 1, 0));
    EXPECT_TRUE(applies("z_hz", 1, 0));
    // z_kd is a name the formula compiler binds, yet it has no entry here: the catalogue and the
    // names of the language are separate lists.
    EXPECT_EQ(find_catalogue_entry("z_kd"), nullptr);
}

// 300 draws of the real 福彩3D history, from issue `first_issue` on.
std::vector<std::vector<std::int32_t>> real_3d_draws(std::int32_t first_issue, std::size_t count) {
    std::ifstream in(std::string(LUVARO_SOURCE_DIR) + "/data/history/fc3d.csv");
    std::string line;
    std::getline(in, line);  // issue,date,n1,n2,n3
    std::vector<std::vector<std::int32_t>> draws;
    // The size is tested first, so no further line is read once there are enough draws. A file
    // that is missing or too short just ends the loop early, which the caller's size check
    // catches.
    while (draws.size() < count && std::getline(in, line)) {
        std::stringstream ss(line);
        std::string issue, date, a, b, c;
        std::getline(ss, issue, ',');
        std::getline(ss, date, ',');
        std::getline(ss, a, ',');
        std::getline(ss, b, ',');
        std::getline(ss, c, ',');
        if (std::stoi(issue) < first_issue) continue;
        draws.push_back({std::stoi(issue), std::stoi(a), std::stoi(b), std::stoi(c)});
    }
    return draws;
}

TEST_F(indicator_catalogue_test, every_three_digit_code_has_a_value_at_every_period_of_300_real_draws) {
    const auto draws = real_3d_draws(2015001, 300);
    ASSERT_EQ(draws.size(), 300u);
    working_draw_data.Clear(false);
    for (const auto& d : draws) {
        working_draw_data.Append();
        for (std::size_t k = 0; k < d.size(); ++k) working_draw_data.SetFieldValue(static_cast<int>(k), d[k]);
    }
    // Compile probes a formula at the current record, so the cursor has to stand on a draw before
    // the loop starts.
    working_draw_data.Last();
    std::size_t checked = 0;
    for (const catalogue_entry& e : indicator_catalogue()) {
        if (!catalogue_code_applies(e, 3, 0)) continue;
        ++checked;
        const std::string formula = catalogue_formula(e);
        std::vector<std::int32_t> values;
        try {
            // The mark [q] sends a formula to the interpreter and is cut off before Evaluate; a
            // formula without it is compiled once and evaluated as a column.
            if (formula.starts_with("[q]")) {
                // the interpreter has no column form; one evaluation per period
                tgs interpreter;
                for (std::int32_t r = 1; r <= 300; ++r) {
                    working_draw_data.SetRecNo(r);
                    std::int32_t v = 0;
                    EXPECT_TRUE(interpreter.Evaluate(std::string_view(formula).substr(3), v))
                        << formula << " at record " << r << ": " << interpreter.error_text();
                    values.push_back(v);
                }
                working_draw_data.Last();
            } else {
                formula_handle f = formula_compiler.Compile(formula);
                // A null handle ends the whole test, while an exception is reported below and the
                // loop goes on to the next code.
                ASSERT_NE(f, nullptr) << formula;
                values = evaluate_column(*f, 1, 300);
            }
        } catch (const std::exception& x) {
            ADD_FAILURE() << formula << ": " << x.what();
            continue;
        }
        ASSERT_EQ(values.size(), 300u) << formula;
        for (std::size_t r = 0; r < values.size(); ++r) {
            EXPECT_NE(values[r], unknown_code_value) << formula << " at record " << r + 1;
            EXPECT_NE(values[r], invalid_value) << formula << " at record " << r + 1;
            // The lowest difference of two digits is 0 - 9 = -9.
            EXPECT_GE(values[r], -9) << formula << " at record " << r + 1;  // only line differences go below 0
        }
    }
    // Guards the filter above: a code wrongly skipped by catalogue_code_applies fails no other
    // check in this loop.
    EXPECT_EQ(checked, 139u);
}

TEST_F(indicator_catalogue_test, the_formula_of_a_code_gives_the_value_of_the_code) {
    set_draws({{3, 8, 5}, {1, 2, 9}});
    // Each of these codes has the [q] form, which the substr(3) below relies on. A code such as
    // z_hz is its own formula, and the cut would leave just "z".
    for (const char* code : {"xh21", "xc32", "z_num2_w", "z_hzzf", "z_num1yl"}) {
        const catalogue_entry* e = find_catalogue_entry(code);
        ASSERT_NE(e, nullptr) << code;
        tgs interpreter;
        std::int32_t v = 0;
        ASSERT_TRUE(interpreter.Evaluate(std::string_view(catalogue_formula(*e)).substr(3), v)) << code;
        EXPECT_EQ(v, indicator_value(code)) << code;
    }
    // xh21 went from 11 to 3; the sum of odd numbers from 8 to 10
    EXPECT_EQ(catalogue_formula(*find_catalogue_entry("xh21zf")), "[q]getzf(xh21)");
    EXPECT_EQ(catalogue_formula(*find_catalogue_entry("z_hz")), "z_hz");
    tgs interpreter;
    std::int32_t v = 0;
    ASSERT_TRUE(interpreter.Evaluate("getzf(xh21)", v));
    // The swing has no sign: from 3 + 8 = 11 down to 1 + 2 = 3 gives 8 and not -8.
    EXPECT_EQ(v, 8);
    ASSERT_TRUE(interpreter.Evaluate("getzf(z_jshe)", v));
    EXPECT_EQ(v, 2);
}

}  // namespace
}  // namespace luvaro
