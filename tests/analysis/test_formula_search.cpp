// The random formula search: candidates, the panels' rules and the test of a
// candidate over a range of draws, on hand-made histories and on the shipped
// 福彩3D history.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/formula_search.h"
#include "analysis_history_test.h"
#include "data/data_globals.h"
#include "data/draw_table.h"
#include "indicators/tgs.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

// A source that gives these numbers, then repeats the last one.
coefficient_source fixed(std::vector<std::int32_t> numbers) {
    // The place in the list sits behind a shared pointer, so copies of the source advance
    // together: a search that stores its own copy and a test that calls the original read one
    // sequence. A plain counter captured by value would give each copy a sequence of its own.
    auto at = std::make_shared<std::size_t>(0);
    return [numbers, at] {
        // The index stops at the last number, which makes fixed({4}) give 4 for ever. numbers must
        // not be empty, since size() - 1 would then wrap round.
        const std::int32_t v = numbers[std::min(*at, numbers.size() - 1)];
        ++*at;
        return v;
    };
}

// The search reads its draws from the global working_draw_data and its game from global zones, not
// from its settings. Tests of a search therefore fill the table first, then build settings that
// name issues in it, and the fixture puts the game back afterwards.
class FormulaSearch : public test::analysis_history_test {
protected:
    // Draws with issues 2026001, 2026002, ... and the given digits.
    static void set_issue_draws(const std::vector<std::vector<std::int32_t>>& draws) {
        working_draw_data.Clear(false);
        std::int32_t issue = 2026000;
        for (const auto& d : draws) {
            working_draw_data.Append();
            // Field 0 is the issue and the digits follow from field 1. The counter is raised
            // before it is written, so the first draw is 2026001, matching the issues that
            // settings() is given.
            working_draw_data.SetFieldValue(0, ++issue);
            for (std::size_t i = 0; i < d.size(); ++i) working_draw_data.SetFieldValue(static_cast<int>(i + 1), d[i]);
        }
        working_draw_data.Last();
    }
    static formula_search_settings settings(std::int32_t first, std::int32_t last, judging_panel panel) {
        formula_search_settings s;
        s.first_issue = first;
        s.last_issue = last;
        // 0 to 100 accepts whatever accuracy comes out, so a test meets missed only after
        // narrowing it. The code, the lookback and the value range keep their defaults unless a
        // test sets them.
        s.target_low = 0;
        s.target_high = 100;
        s.rule.panel = panel;
        return s;
    }
    // 福彩3D, with no extra number left from a 双色球 case before.
    static void use_fc3d() {
        test::use_fc3d_game();
        has_extra = 0;
        extra_min = extra_max = 0;
    }
    void TearDown() override {
        // The game goes back before the base class tears down, so that a test using the 双色球 zones
        // leaves them to no later one.
        use_fc3d();
        analysis_history_test::TearDown();
    }
    // Every field of every record.
    static std::vector<std::int32_t> snapshot() {
        // The rows are laid end to end, so comparing two snapshots finds a changed field as well
        // as an added or removed record.
        std::vector<std::int32_t> out;
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
            for (std::int32_t v : working_draw_data.Record(r).fields) out.push_back(v);
        return out;
    }
};

// ---------------------------------------------------------------- candidates

TEST_F(FormulaSearch, the_formula_weights_the_preceding_draws_in_the_order_the_numbers_are_drawn) {
    // Range 1 to 10 has width 10 - 1 + 1 = 10, hence %10+1. The first number drawn weights the
    // nearest draw, the second the one before it and the last is the constant, so n preceding
    // draws take n + 1 numbers.
    const formula_candidate c = MakeFormula("z_hw", 2, 1, 10, fixed({12, 34, 56}));
    EXPECT_EQ(c.text, "((12*[-1]z_hw)+(34*[-2]z_hw)+56)%10+1");
    EXPECT_EQ(c.coefficients, (std::vector<std::int32_t>{12, 34, 56}));
}

TEST_F(FormulaSearch, with_no_preceding_draw_the_formula_is_a_constant) {
    // One number is taken and the 7 stays undrawn, so a lookback of 0 still costs the constant.
    const formula_candidate c = MakeFormula("z_hw", 0, 1, 10, fixed({56, 7}));
    EXPECT_EQ(c.text, "(56)%10+1");
    EXPECT_EQ(c.coefficients, (std::vector<std::int32_t>{56}));
    // the range width and the lower bound are written as they are
    EXPECT_EQ(MakeFormula("xh21", 1, 3, 3, fixed({5, 9})).text, "((5*[-1]xh21)+9)%1+3");
}

TEST_F(FormulaSearch, a_seeded_source_stays_in_0_to_99_and_repeats_only_with_its_seed) {
    coefficient_source a = seeded_coefficients(7);
    coefficient_source b = seeded_coefficients(7);
    coefficient_source c = seeded_coefficients(8);
    std::vector<std::int32_t> va, vb, vc;
    for (int i = 0; i < 200; ++i) {
        va.push_back(a());
        vb.push_back(b());
        vc.push_back(c());
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
    EXPECT_TRUE(std::all_of(va.begin(), va.end(), [](std::int32_t v) { return v >= 0 && v <= 99; }));
    // one generator for the whole search: successive candidates differ
    EXPECT_NE(MakeFormula("z_hw", 6, 1, 10, a).text, MakeFormula("z_hw", 6, 1, 10, a).text);
}

// ---------------------------------------------------------------- indicators

TEST_F(FormulaSearch, the_indicator_list_holds_78_codes_with_their_captions) {
    test::use_ssq_zones();  // six positions and a blue: every code has a value
    const auto list = formula_search_indicators();
    ASSERT_EQ(list.size(), 78u);
    EXPECT_EQ(list.front().code, "z_num1");
    EXPECT_EQ(list.back().code, "xc51");
    const auto caption = [&](const std::string& code) {
        for (const search_indicator& i : list)
            if (i.code == code) return i.caption;
        return std::string("(missing)");
    };
    EXPECT_EQ(caption("z_num1"), "红号一");
    EXPECT_EQ(caption("z_hw"), "主区和尾");
    EXPECT_EQ(caption("f_num1"), "蓝码");
    EXPECT_EQ(caption("z_num1zf"), "红号一振幅");
    EXPECT_EQ(caption("z_num1yl"), "红号一遗漏");
    EXPECT_EQ(caption("xh21"), "线和2_1");
    EXPECT_EQ(caption("xc21"), "线差2_1");
    // no code twice, none without a caption
    std::vector<std::string> codes;
    for (const search_indicator& i : list) {
        codes.push_back(i.code);
        EXPECT_FALSE(i.caption.empty()) << i.code;
        EXPECT_NE(i.caption, i.code) << "no caption of its own: " << i.code;
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
}

// On 福彩3D the list holds what three digits have: no fourth to sixth
// position, no blue, no line of a fourth or fifth position (24 codes fewer),
// the positions named by their place.
TEST_F(FormulaSearch, on_a_digit_game_the_list_holds_its_codes_named_by_their_place) {
    const auto list = formula_search_indicators();
    EXPECT_EQ(list.size(), 78u - 24u);
    std::vector<std::string> captions;
    for (const search_indicator& i : list) {
        for (const char* gone : {"z_num4", "z_num6", "f_num1", "f_num1yl", "z_num5zf", "z_num4yl", "xh43", "xh51", "xc54"})
            EXPECT_NE(i.code, gone);
        // One code of each kind is sampled, a position, an amplitude and an omission, and the
        // captions are compared in list order.
        if (i.code == "z_num1" || i.code == "z_num3zf" || i.code == "z_num2yl") captions.push_back(i.caption);
        EXPECT_EQ(i.caption.find("红号"), std::string::npos) << i.code;
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"百位", "个位振幅", "十位遗漏"}));
}

TEST_F(FormulaSearch, an_item_is_the_code_padded_to_21_characters_then_the_caption) {
    EXPECT_EQ(indicator_item_text({"z_hw", "主区和尾"}), "z_hw                 主区和尾");
    EXPECT_EQ(item_code("z_hw                 主区和尾"), "z_hw");
    // The code ends at the first blank, so the padding need not be exact and blanks in front are
    // passed over; with no blank the whole text is the code.
    EXPECT_EQ(item_code("  xc51  线差5_1"), "xc51");
    EXPECT_EQ(item_code("z_hz"), "z_hz");
    EXPECT_EQ(item_code(""), "");
}

// ---------------------------------------------------------------- panels

// The panels' rule (data/drawn_values.h): on a game of single digits a value
// counts as drawn when its decimal text occurs in the digits run together (12
// in 123), on 双色球 when it equals a drawn number of the zone.
TEST_F(FormulaSearch, each_panel_judges_a_value_as_the_panel_does) {
    struct row {
        bool ssq;
        judging_panel panel;
        std::int32_t value;
        std::vector<std::int32_t> fields;  // fields 1..
        // Used by the custom_kill rows; the others just pass it along, and the rows of the panel
        // none show that even a match with it changes nothing.
        std::int32_t custom;
        bool right;
    };
    // A value of two digits needs neighbouring digits in their order: 23 is in 123, 13 is not,
    // because 2 stands between. The kill panels and the dan panels answer oppositely for the same
    // value and draw, as 5 and 4 against 1, 5, 9 show.
    const std::vector<row> rows = {
        // 福彩3D, 不定位杀号: right when the value's text is not in the draw
        {false, judging_panel::number_kill, 5, {1, 5, 9}, 0, false},
        {false, judging_panel::number_kill, 4, {1, 5, 9}, 0, true},
        {false, judging_panel::number_kill, 0, {0, 0, 7}, 0, false},
        {false, judging_panel::number_kill, 12, {1, 2, 3}, 0, false},  // "12" in "123"
        {false, judging_panel::number_kill, 23, {1, 2, 3}, 0, false},
        {false, judging_panel::number_kill, 13, {1, 2, 3}, 0, true},
        {false, judging_panel::number_kill, 123, {1, 2, 3}, 0, false},
        // 福彩3D, 不定位定胆: right when it is
        {false, judging_panel::number_dan, 5, {1, 5, 9}, 0, true},
        {false, judging_panel::number_dan, 4, {1, 5, 9}, 0, false},
        {false, judging_panel::number_dan, 10, {1, 0, 9}, 0, true},  // "10" in "109"
        {false, judging_panel::number_dan, 19, {1, 0, 9}, 0, false},
        {false, judging_panel::number_dan, 9, {1, 0, 9}, 0, true},
        // 双色球: the red numbers compared as numbers
        {true, judging_panel::number_kill, 12, {4, 6, 14, 21, 22, 33, 11}, 0, true},  // not in 04 06 14 21 22 33
        {true, judging_panel::number_kill, 4, {4, 6, 14, 21, 22, 33, 11}, 0, false},
        {true, judging_panel::number_kill, 33, {4, 6, 14, 21, 22, 33, 11}, 0, false},
        {true, judging_panel::number_kill, 11, {4, 6, 14, 21, 22, 33, 11}, 0, true},  // the blue does not count
        {true, judging_panel::number_dan, 21, {4, 6, 14, 21, 22, 33, 11}, 0, true},
        {true, judging_panel::number_dan, 2, {4, 6, 14, 21, 22, 33, 11}, 0, false},
        // 双色球: 蓝码杀号 and 副区定胆 look at the blue number only, as a number
        {true, judging_panel::extra_kill, 1, {4, 6, 14, 21, 22, 33, 11}, 0, true},  // "1" in "11 "
        {true, judging_panel::extra_kill, 11, {4, 6, 14, 21, 22, 33, 11}, 0, false},
        {true, judging_panel::extra_kill, 4, {4, 6, 14, 21, 22, 33, 11}, 0, true},
        {true, judging_panel::extra_dan, 11, {4, 6, 14, 21, 22, 33, 11}, 0, true},
        {true, judging_panel::extra_dan, 1, {4, 6, 14, 21, 22, 33, 11}, 0, false},
        // 自定义杀: right when the value differs from the custom indicator's
        {false, judging_panel::custom_kill, 5, {5, 5, 5}, 5, false},
        {false, judging_panel::custom_kill, 5, {5, 5, 5}, 6, true},
        // any other panel judges nothing right
        {false, judging_panel::none, 5, {1, 5, 9}, 5, false},
        {false, judging_panel::none, 4, {1, 5, 9}, 5, false},
    };
    for (const row& r : rows) {
        // The zones are set before the text is built, since the same panel writes and compares a
        // draw differently in the two games.
        if (r.ssq) test::use_ssq_zones();
        else use_fc3d();
        draw_record rec;
        std::copy(r.fields.begin(), r.fields.end(), rec.fields.begin() + 1);
        const std::string text = judged_draw_text(r.panel, rec);
        EXPECT_EQ(judge_draw(r.panel, r.value, text, r.custom), r.right)
            << panel_caption(r.panel) << " value " << r.value << " draw text \"" << text << "\"";
    }
}

TEST_F(FormulaSearch, the_number_panels_judge_the_draw_text_of_their_zone) {
    draw_record rec;
    const std::vector<std::int32_t> ssq = {4, 6, 14, 21, 22, 33, 11};
    std::copy(ssq.begin(), ssq.end(), rec.fields.begin() + 1);
    test::use_ssq_zones();
    EXPECT_EQ(judged_draw_text(judging_panel::number_kill, rec), "04 06 14 21 22 33");
    EXPECT_EQ(judged_draw_text(judging_panel::extra_dan, rec), "11 ");
    EXPECT_EQ(judged_draw_text(judging_panel::custom_kill, rec), "");
    use_fc3d();
    // The main zone of this game is three fields, written without padding or blanks: 4, 6 and 14
    // run together as 4614, and what stands in the later fields is left out.
    EXPECT_EQ(judged_draw_text(judging_panel::number_dan, rec), "4614");
    EXPECT_EQ(panel_caption(judging_panel::extra_kill), "蓝码杀号");
    EXPECT_EQ(panel_caption(judging_panel::none), "");
}

// ---------------------------------------------------------------- one candidate

// z_hw of the draws below: 6, 5, 7, 1.
const std::vector<std::vector<std::int32_t>> four = {{1, 2, 3}, {4, 5, 6}, {0, 0, 7}, {5, 6, 0}};

TEST_F(FormulaSearch, an_offset_before_the_first_draw_reads_the_first_draw_with_and_without_quick) {
    set_issue_draws(four);
    for (const bool quick : {true, false}) {
        formula_search_settings s = settings(2026001, 2026004, judging_panel::number_kill);
        s.lookback = 2;
        // A width of 1000 exceeds every sum here, so the remainder changes nothing and the weights
        // 1 and 10 keep the two offsets readable: in 57 the 7 is one draw back and the 5 two back.
        // At records 1 and 2 the offsets that would fall before record 1 read record 1.
        s.low = 0;
        s.high = 999;
        s.quick = quick;
        formula_search search(s, fixed({0}));
        const formula_candidate c = MakeFormula("z_hw", 2, 0, 999, fixed({1, 10, 0}));
        // record 1: 6 + 10*6; record 2: 6 + 10*6; record 3: 5 + 10*6; record 4: 7 + 10*5
        EXPECT_EQ(search.candidate_values(c), (std::vector<std::int32_t>{66, 66, 65, 57})) << "quick " << quick;
    }
}

TEST_F(FormulaSearch, a_candidate_counts_right_and_wrong_draws_and_its_longest_wrong_run) {
    // the constant 5 ((4)%10+1) against 不定位杀号: wrong at the draws holding a 5
    set_issue_draws({{1, 2, 3}, {5, 0, 0}, {0, 5, 0}, {0, 0, 5}, {1, 1, 1}, {5, 5, 5}});
    // With no preceding draw the value is 4 % 10 + 1 = 5 at each draw, so the digits alone decide:
    // right, three wrong, right, wrong. That gives 2 right of 6, and the single wrong draw at the
    // end does not replace the run of 3.
    const formula_candidate five = MakeFormula("z_hw", 0, 1, 10, fixed({4}));
    ASSERT_EQ(five.text, "(4)%10+1");
    for (const bool quick : {true, false}) {
        formula_search_settings s = settings(2026001, 2026006, judging_panel::number_kill);
        s.lookback = 0;
        s.quick = quick;
        formula_search search(s, fixed({4}));
        const candidate_outcome o = search.test_candidate(five);
        EXPECT_EQ(o.result, candidate_outcome::kind::found);
        EXPECT_EQ(o.right, 2);
        EXPECT_EQ(o.total, 6);
        EXPECT_EQ(o.longest_wrong_run, 3);
        ASSERT_TRUE(o.accuracy.has_value());
        EXPECT_DOUBLE_EQ(*o.accuracy, 100.0 * 2 / 6);
        EXPECT_EQ(o.formula, "(4)%10+1");
    }
}

TEST_F(FormulaSearch, a_panel_of_its_own_rule_judges_each_value_at_its_record) {
    set_issue_draws({{1, 2, 3}, {5, 0, 0}, {0, 5, 0}, {0, 0, 5}});
    const formula_candidate five = MakeFormula("z_hw", 0, 1, 10, fixed({4}));
    formula_search_settings s = settings(2026001, 2026004, judging_panel::own_rule);
    s.lookback = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> asked;
    // Right at the first and the last record only.
    s.rule.judge = [&asked](std::int32_t value, std::int32_t record) {
        // The panel leaves the verdict to the caller: the search passes the value and the record
        // number, counted from 1 in the table, and takes the answer as it is. The draws hold a 5
        // at records 2 to 4, yet record 4 counts as right, so no built-in rule is mixed in.
        asked.emplace_back(value, record);
        return record == 1 || record == 4;
    };
    const candidate_outcome o = formula_search(s, fixed({4})).test_candidate(five);
    EXPECT_EQ(o.result, candidate_outcome::kind::found);
    EXPECT_EQ(o.right, 2);
    EXPECT_EQ(o.total, 4);
    EXPECT_EQ(o.longest_wrong_run, 2);
    // One question for each draw, in table order, on which the run of 2 wrong draws at records 2
    // and 3 depends.
    EXPECT_EQ(asked, (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 1}, {5, 2}, {5, 3}, {5, 4}}));
    // Without its judge the panel judges nothing.
    s.rule.judge = nullptr;
    // A panel with its own rule but no judge is treated like one that cannot judge: the search
    // stops with a message and does not call the empty function.
    const candidate_outcome none = formula_search(s, fixed({4})).test_candidate(five);
    EXPECT_EQ(none.result, candidate_outcome::kind::stopped);
    EXPECT_EQ(none.message, "当前面板不能判断公式的对错，无法计算准确率，搜索停止。");
}

TEST_F(FormulaSearch, a_wrong_run_longer_than_the_limit_drops_the_candidate) {
    set_issue_draws({{1, 2, 3}, {5, 0, 0}, {0, 5, 0}, {0, 0, 5}, {1, 1, 1}, {5, 5, 5}});
    const formula_candidate five = MakeFormula("z_hw", 0, 1, 10, fixed({4}));
    formula_search_settings s = settings(2026001, 2026006, judging_panel::number_kill);
    s.lookback = 0;
    // The run of records 2 to 4 is 3 long, past the limit, so the candidate goes although its
    // accuracy would lie in 0 to 100. Dropped candidates carry no accuracy, so callers must look
    // before reading it.
    s.wrong_run_limit = 2;
    const candidate_outcome dropped = formula_search(s, fixed({4})).test_candidate(five);
    EXPECT_EQ(dropped.result, candidate_outcome::kind::dropped);
    EXPECT_FALSE(dropped.accuracy.has_value());
    // a run of 3 wrong draws is within a limit of 3
    s.wrong_run_limit = 3;
    const candidate_outcome kept = formula_search(s, fixed({4})).test_candidate(five);
    EXPECT_EQ(kept.result, candidate_outcome::kind::found);
    EXPECT_EQ(kept.longest_wrong_run, 3);
}

TEST_F(FormulaSearch, the_target_range_decides_between_found_and_missed) {
    set_issue_draws({{1, 2, 3}, {5, 0, 0}, {0, 5, 0}, {0, 0, 5}, {1, 1, 1}, {5, 5, 5}});
    const formula_candidate five = MakeFormula("z_hw", 0, 1, 10, fixed({4}));
    // Of the four ranges below, 33 to 34 holds 33.33... and 34 to 100 starts above it. The last
    // one ends at 33.3 and misses by a few hundredths: the accuracy is compared without being cut
    // to one decimal.
    struct row {
        double low, high;
        candidate_outcome::kind result;
    };
    // the accuracy is 33.33...%
    for (const row& r : {row{0, 100, candidate_outcome::kind::found}, row{33, 34, candidate_outcome::kind::found},
                         row{34, 100, candidate_outcome::kind::missed}, row{0, 33.3, candidate_outcome::kind::missed}}) {
        formula_search_settings s = settings(2026001, 2026006, judging_panel::number_kill);
        s.lookback = 0;
        s.target_low = r.low;
        s.target_high = r.high;
        EXPECT_EQ(formula_search(s, fixed({4})).test_candidate(five).result, r.result) << r.low << ".." << r.high;
    }
}

TEST_F(FormulaSearch, a_target_of_0_to_100_takes_the_first_candidate) {
    ASSERT_NO_FATAL_FAILURE(open_shipped_history());
    const std::int32_t n = working_draw_data.RecordCount();
    // Records n - 49 to n are 50 draws with both ends counted. The seed is of no importance, as no
    // accuracy can leave 0 to 100; what is tested is that one call makes a candidate and judges
    // it.
    formula_search_settings s = settings(working_draw_data.Record(n - 49).fields[0],
                                         working_draw_data.Record(n).fields[0], judging_panel::number_dan);
    formula_search search(s, seeded_coefficients(1));
    const candidate_outcome o = search.test_next_candidate();
    EXPECT_EQ(o.result, candidate_outcome::kind::found);
    EXPECT_EQ(o.total, 50);
}

TEST_F(FormulaSearch, 自定义杀_compares_with_the_custom_indicator_at_each_draw) {
    set_issue_draws(four);  // z_hw 6, 5, 7, 1
    const formula_candidate five = MakeFormula("z_hw", 0, 1, 10, fixed({4}));
    // The constant 5 meets 6, 5, 7 and 1, so it is wrong at the second draw alone, in each
    // spelling of the indicator.
    for (const std::string code : {"z_hw", "[q]z_hw", "z_hz%10"}) {
        formula_search_settings s = settings(2026001, 2026004, judging_panel::custom_kill);
        s.lookback = 0;
        s.rule.custom_code = code;
        const candidate_outcome o = formula_search(s, fixed({4})).test_candidate(five);
        EXPECT_EQ(o.right, 3) << code;
        EXPECT_EQ(o.total, 4) << code;
    }
    formula_search_settings bad = settings(2026001, 2026004, judging_panel::custom_kill);
    // A faulty custom indicator would spoil every candidate alike, so it ends the search with
    // stopped, while a fault in a candidate's own formula is formula_error and leaves the search
    // usable.
    bad.rule.custom_code = "z_hw+";
    const candidate_outcome o = formula_search(bad, fixed({4})).test_candidate(five);
    EXPECT_EQ(o.result, candidate_outcome::kind::stopped);
    EXPECT_TRUE(o.message.starts_with("公式有误:")) << o.message;
}

TEST_F(FormulaSearch, a_formula_that_faults_is_told_with_and_without_quick_and_the_search_goes_on) {
    set_issue_draws(four);
    // 2000000000 * 6 overflows 32 bits at the first draw either way
    formula_candidate huge;
    // Numbers and text say the same thing, so the fault is met whether the value is worked out
    // from the numbers or from the text: 6 * 2000000000 = 12000000000, far above 2147483647.
    huge.coefficients = {2000000000, 0};
    huge.text = "((2000000000*[-1]z_hw)+0)%10+1";
    formula_candidate broken;
    broken.coefficients = {1, 0};
    broken.text = "((1*[-1]z_hw)+";
    for (const bool quick : {true, false}) {
        formula_search_settings s = settings(2026001, 2026004, judging_panel::number_kill);
        s.lookback = 1;
        s.quick = quick;
        // One search tests both candidates, to show that an error leaves nothing behind that
        // disturbs the next.
        formula_search search(s, fixed({1}));
        const candidate_outcome o = search.test_candidate(huge);
        EXPECT_EQ(o.result, candidate_outcome::kind::formula_error) << "quick " << quick;
        EXPECT_TRUE(o.message.starts_with("公式有误:")) << o.message;
        EXPECT_FALSE(o.accuracy.has_value());
        // the next candidate is tested as usual
        EXPECT_EQ(search.test_next_candidate().total, 4);
    }
    formula_search_settings s = settings(2026001, 2026004, judging_panel::number_kill);
    s.lookback = 1;
    // The damage of broken is in its text alone, and its numbers 1 and 0 are sound, so it is tried
    // where the text is what gets evaluated.
    s.quick = false;
    const candidate_outcome o = formula_search(s, fixed({1})).test_candidate(broken);
    EXPECT_EQ(o.result, candidate_outcome::kind::formula_error);
    EXPECT_TRUE(o.message.starts_with("公式有误:")) << o.message;
    EXPECT_GT(o.message.size(), std::string("公式有误:").size());
}

// ---------------------------------------------------------------- no draw judged

TEST_F(FormulaSearch, a_candidate_that_judges_no_draw_has_no_accuracy_and_stops_the_search) {
    set_issue_draws(four);
    struct row {
        std::int32_t first, last;
        judging_panel panel;
    };
    // Three ways to end with nothing judged. None of them can change with another candidate, so
    // the result is stopped rather than missed; a search told to go on would not come to an end.
    for (const row& r : {row{2026003, 2026002, judging_panel::number_kill},   // first after last
                         row{2026009, 2026010, judging_panel::number_kill},   // first issue not in the history
                         row{2026001, 2026004, judging_panel::none}}) {       // a panel that judges nothing
        formula_search_settings s = settings(r.first, r.last, r.panel);
        s.lookback = 1;
        const candidate_outcome o = formula_search(s, fixed({3})).test_next_candidate();
        EXPECT_EQ(o.result, candidate_outcome::kind::stopped) << r.first;
        // With 0 draws the share of right ones has no value, so it is left out instead of given as
        // 0.
        EXPECT_FALSE(o.accuracy.has_value());
        EXPECT_EQ(o.total, 0);
        EXPECT_FALSE(o.message.empty());
    }
}

// ---------------------------------------------------------------- the forecast row

TEST_F(FormulaSearch, the_forecast_row_is_neither_offered_nor_judged_and_the_history_stays) {
    set_issue_draws(four);
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    // Three 5s make a row that would be judged wrong, so judging it by mistake would show as a
    // total of 5.
    working_draw_data.SetFieldValue(1, 5);
    working_draw_data.SetFieldValue(2, 5);
    working_draw_data.SetFieldValue(3, 5);
    // The cursor is put on a middle record, where a search that moved it to either end and left it
    // there would be noticed.
    working_draw_data.SetRecNo(2);
    const std::vector<std::int32_t> before = snapshot();
    EXPECT_EQ(searchable_issues(), (std::vector<std::int32_t>{2026001, 2026002, 2026003, 2026004}));
    // even a last issue past the forecast row stops before it
    for (const bool quick : {true, false}) {
        // The constant is 5 again, from the 4 and the default value range. Both ways of working
        // have to respect the boundary and put the cursor back, so the checks after the loop cover
        // the two runs together.
        formula_search_settings s = settings(2026001, forecast_issue, judging_panel::number_kill);
        s.lookback = 0;
        s.quick = quick;
        const candidate_outcome o = formula_search(s, fixed({4})).test_next_candidate();
        EXPECT_EQ(o.total, 4);
        EXPECT_EQ(o.right, 2);  // draws 2 and 4 hold a 5; the forecast row of 5s is not judged
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(working_draw_data.RecordCount(), 5);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

// ---------------------------------------------------------------- 加速 on real draws

TEST_F(FormulaSearch, quick_values_equal_the_interpreters_at_every_draw_of_the_fc3d_history) {
    // An ASSERT inside the helper leaves only the helper; this wrapper ends the test as well,
    // before records are read from an empty table.
    ASSERT_NO_FATAL_FAILURE(open_shipped_history());
    const std::int32_t count = working_draw_data.RecordCount();
    // A short or empty history would let the comparison below pass with hardly anything compared.
    ASSERT_GT(count, 1000);
    coefficient_source source = seeded_coefficients(2026);
    struct row {
        std::string code;
        std::int32_t n, lo, hi;
    };
    // The rows vary the number of preceding draws from 1 to 10 and the range from a single value,
    // 0 to 0, up to 1..33.
    const std::vector<row> rows = {{"z_hw", 6, 1, 10}, {"z_hz", 3, 0, 9},       {"z_num1yl", 4, 5, 17},
                                   {"xh21", 2, 1, 10}, {"z_ac", 1, 0, 0},       {"z_hzzf", 8, 1, 33},
                                   {"z_ylhz", 5, 0, 9}, {"z_num3", 10, 2, 11}};
    tgs interpreter;
    for (const row& r : rows) {
        formula_search_settings s = settings(working_draw_data.Record(1).fields[0],
                                             working_draw_data.Record(count).fields[0], judging_panel::number_kill);
        s.code = r.code;
        s.lookback = r.n;
        s.low = r.lo;
        s.high = r.hi;
        const formula_candidate c = MakeFormula(r.code, r.n, r.lo, r.hi, source);
        formula_search search(s, source);
        const std::vector<std::int32_t> quick = search.candidate_values(c);
        ASSERT_EQ(quick.size(), static_cast<std::size_t>(count)) << r.code;
        std::int32_t differing = 0;
        for (std::int32_t rec = 1; rec <= count; ++rec) {
            // Evaluate works at the current record and offsets such as [-1] count back from it, so
            // the cursor has to be moved before each call. The quick values were taken before the
            // loop and are not touched by this.
            working_draw_data.SetRecNo(rec);
            std::int32_t v = 0;
            ASSERT_TRUE(interpreter.Evaluate(c.text, v)) << c.text << ": " << interpreter.error_text();
            const std::int32_t q = quick[static_cast<std::size_t>(rec - 1)];
            // The counter goes up at each difference but the message is limited to the first
            // three, as a systematic fault would otherwise print a line for every draw.
            if (q != v && ++differing <= 3) ADD_FAILURE() << c.text << " at record " << rec << ": " << q << " vs " << v;
            EXPECT_TRUE(q >= r.lo && q <= r.hi) << c.text << " at record " << rec << ": " << q;
        }
        EXPECT_EQ(differing, 0) << c.text;
    }
}

TEST_F(FormulaSearch, quick_and_interpreted_searches_judge_a_range_alike_for_every_indicator) {
    ASSERT_NO_FATAL_FAILURE(open_shipped_history());
    const std::int32_t count = working_draw_data.RecordCount();
    coefficient_source source = seeded_coefficients(11);
    for (const search_indicator& ind : formula_search_indicators()) {
        // the first 30 draws: offsets before the first draw in every candidate
        formula_search_settings s = settings(working_draw_data.Record(1).fields[0],
                                             working_draw_data.Record(30).fields[0], judging_panel::number_dan);
        s.code = ind.code;
        s.lookback = 3;
        // One candidate serves all four runs, so within each pair quick is the only thing that
        // differs. The source is not restarted, and each indicator gets fresh numbers.
        const formula_candidate c = MakeFormula(ind.code, 3, 1, 10, source);
        s.quick = true;
        const std::vector<std::int32_t> quick = formula_search(s, source).candidate_values(c);
        s.quick = false;
        const std::vector<std::int32_t> slow = formula_search(s, source).candidate_values(c);
        EXPECT_EQ(quick, slow) << c.text;
        // and the last 30
        s.first_issue = working_draw_data.Record(count - 29).fields[0];
        s.last_issue = working_draw_data.Record(count).fields[0];
        s.quick = true;
        const candidate_outcome q = formula_search(s, source).test_candidate(c);
        s.quick = false;
        const candidate_outcome i = formula_search(s, source).test_candidate(c);
        EXPECT_EQ(q.right, i.right) << c.text;
        EXPECT_EQ(q.total, 30) << c.text;
    }
}

// ---------------------------------------------------------------- the panels' rule on real draws

// The shipped 福彩3D history: candidates whose values reach 10 and beyond are
// judged as 不定位杀号 and 不定位定胆 judge them (12 drawn in 123, 10 in 109),
// counted here by a plain loop over the digits of each draw.
TEST_F(FormulaSearch, on_fc3d_values_of_two_digits_are_judged_as_the_panels_judge_them) {
    ASSERT_NO_FATAL_FAILURE(open_shipped_history());
    const std::int32_t count = working_draw_data.RecordCount();
    const std::int32_t first = count - 799;
    // A second, independent statement of the rule, in arithmetic instead of text. For 1, 2, 3 it
    // accepts 1, 2, 3, 12, 23 and 123. A pair with a leading 0 needs no care: in 0, 5, 7 the 05
    // makes 5, which the first branch already settles.
    const auto drawn = [](const draw_record& d, std::int32_t v) {
        const std::int32_t a = d.fields[1], b = d.fields[2], c = d.fields[3];
        if (v >= 0 && v <= 9) return a == v || b == v || c == v;
        if (v >= 10 && v <= 99) return a * 10 + b == v || b * 10 + c == v;
        return v == a * 100 + b * 10 + c && a != 0;
    };
    coefficient_source source = seeded_coefficients(70);
    std::int32_t two_digit_hits = 0;  // values of two digits that count as drawn
    for (const judging_panel panel : {judging_panel::number_kill, judging_panel::number_dan}) {
        for (const std::int32_t hi : {27, 99}) {
            for (int k = 0; k < 5; ++k) {
                formula_search_settings s = settings(working_draw_data.Record(first).fields[0],
                                                     working_draw_data.Record(count).fields[0], panel);
                s.code = "z_hz";
                s.lookback = 3;
                s.low = 0;
                s.high = hi;
                const formula_candidate c = MakeFormula("z_hz", 3, 0, hi, source);
                formula_search search(s, source);
                const std::vector<std::int32_t> values = search.candidate_values(c);
                ASSERT_EQ(values.size(), 800U);
                std::int32_t right = 0;
                for (std::int32_t r = first; r <= count; ++r) {
                    // values begins at the first judged draw and not at record 1, hence r - first.
                    const std::int32_t v = values[static_cast<std::size_t>(r - first)];
                    const bool in = drawn(working_draw_data.Record(r), v);
                    if (in && v >= 10) ++two_digit_hits;
                    // A dan panel is right when the value was drawn and a kill panel when it was
                    // not, so one comparison serves both.
                    if (in == (panel == judging_panel::number_dan)) ++right;
                }
                const candidate_outcome o = search.test_candidate(c);
                EXPECT_EQ(o.total, 800) << c.text;
                EXPECT_EQ(o.right, right) << panel_caption(panel) << " " << c.text;
            }
        }
    }
    // Guards the test itself: if no value of 10 or more had counted as drawn, the rule for two
    // digits would have gone untried.
    EXPECT_GT(two_digit_hits, 0);
}

// The shipped 双色球 history: the red panels compare with the six red numbers,
// the blue panels with the blue one, as numbers.
TEST_F(FormulaSearch, on_ssq_the_number_panels_compare_the_drawn_numbers) {
    test::use_ssq_zones();
    working_draw_data.SetFileName(test::shipped_file("database/basedata2.rec"));
    ASSERT_TRUE(working_draw_data.Open());
    const std::int32_t count = working_draw_data.RecordCount();
    ASSERT_GT(count, 3000);
    struct panel_case {
        judging_panel panel;
        const char* code;
        std::int32_t lo, hi;
    };
    coefficient_source source = seeded_coefficients(71);
    // A value that is no number of the game (0 with a range from 0) is judged
    // at no draw, as on the panel: the draws judged are the others.
    for (const panel_case& p : {panel_case{judging_panel::number_kill, "z_hz", 1, 33}, panel_case{judging_panel::number_dan, "z_num1", 1, 33},
                                panel_case{judging_panel::extra_kill, "f_num1", 1, 16}, panel_case{judging_panel::extra_dan, "f_num1", 1, 16},
                                panel_case{judging_panel::number_kill, "z_hz", 0, 33}, panel_case{judging_panel::extra_dan, "f_num1", 0, 16}}) {
        const bool red = p.panel == judging_panel::number_kill || p.panel == judging_panel::number_dan;
        const bool dan = p.panel == judging_panel::number_dan || p.panel == judging_panel::extra_dan;
        formula_search_settings s = settings(working_draw_data.Record(1).fields[0], working_draw_data.Record(count).fields[0], p.panel);
        s.code = p.code;
        s.lookback = 2;
        s.low = p.lo;
        s.high = p.hi;
        const formula_candidate c = MakeFormula(p.code, 2, p.lo, p.hi, source);
        formula_search search(s, source);
        const std::vector<std::int32_t> values = search.candidate_values(c);
        ASSERT_EQ(values.size(), static_cast<std::size_t>(count));
        std::int32_t right = 0;
        std::int32_t judged = 0;
        for (std::int32_t r = 1; r <= count; ++r) {
            const auto& f = working_draw_data.Record(r).fields;
            const std::int32_t v = values[static_cast<std::size_t>(r - 1)];
            // The zones run to 33 and 16. With a range from 0 the remainder can be 0, and such a
            // draw is left out of right and judged alike, so the total falls below the number of
            // draws.
            if (v < 1 || v > (red ? 33 : 16)) continue;
            ++judged;
            bool in = false;
            if (red) {
                // Fields 1 to 6 hold the red numbers in this game and field 7 the blue one;
                // comparison is by number, so 1 is not found in 11.
                for (std::size_t i = 1; i <= 6; ++i) in = in || f[i] == v;
            } else {
                in = f[7] == v;
            }
            if (in == dan) ++right;
        }
        const candidate_outcome o = search.test_candidate(c);
        EXPECT_EQ(o.total, judged) << panel_caption(p.panel) << " " << c.text;
        // A total equal to count here would mean that no 0 came up and the case had tested nothing
        // new; with a range from 1, no draw may be left out.
        if (p.lo == 0) EXPECT_LT(judged, count) << c.text;  // the case meets values of 0
        else EXPECT_EQ(judged, count);
        EXPECT_EQ(o.right, right) << panel_caption(p.panel) << " " << c.text;
    }
}

// ---------------------------------------------------------------- reading the controls

TEST_F(FormulaSearch, the_settings_are_read_from_the_texts_with_their_blanks_trimmed) {
    // The texts are what the controls would hold, blanks included, so this covers cutting the item
    // to its code, trimming and conversion at once. The panel's rule comes in as a second argument
    // and is passed on unchanged.
    formula_search_texts t;
    t.indicator_item = "z_hz                 主区和值";
    t.lookback = " 4 ";
    t.low = "0";
    t.high = " 9";
    t.target_low = "75.5";
    t.target_high = "100 ";
    t.first_issue = "2026001";
    t.last_issue = "2026004";
    t.limit_wrong_runs = true;
    t.wrong_run_limit = "3";
    t.quick = false;
    const settings_reading r = read_search_settings(t, {judging_panel::custom_kill, "z_hw"});
    ASSERT_TRUE(r.settings.has_value()) << r.message;
    const formula_search_settings& s = *r.settings;
    EXPECT_EQ(s.code, "z_hz");
    EXPECT_EQ(s.lookback, 4);
    EXPECT_EQ(s.low, 0);
    EXPECT_EQ(s.high, 9);
    EXPECT_DOUBLE_EQ(s.target_low, 75.5);
    EXPECT_DOUBLE_EQ(s.target_high, 100);
    EXPECT_EQ(s.first_issue, 2026001);
    EXPECT_EQ(s.last_issue, 2026004);
    EXPECT_EQ(s.wrong_run_limit, 3);
    EXPECT_FALSE(s.quick);
    EXPECT_EQ(s.rule.panel, judging_panel::custom_kill);
    EXPECT_EQ(s.rule.custom_code, "z_hw");

    // The 3 still stands in the text, but with the box off there is no limit at all, rather than
    // one of 0.
    t.limit_wrong_runs = false;
    EXPECT_FALSE(read_search_settings(t, {}).settings->wrong_run_limit.has_value());
}

TEST_F(FormulaSearch, texts_that_make_no_search_are_refused_with_a_message) {
    formula_search_texts good;
    good.indicator_item = "z_hw                 主区和尾";
    good.lookback = "6";
    good.low = "1";
    good.high = "10";
    good.target_low = "80";
    good.target_high = "100";
    good.first_issue = "2026001";
    good.last_issue = "2026004";
    // The unchanged texts must be accepted, or the refusals below could have another cause than
    // the one change each makes. The default rule passes here too: whether a panel can judge is
    // settled when a candidate is tested.
    ASSERT_TRUE(read_search_settings(good, {}).settings.has_value());
    // Works on a copy of good, so the changes do not add up, and asks for both signs of a refusal:
    // no settings and a message to show.
    const auto refused = [&](auto change) {
        formula_search_texts t = good;
        change(t);
        const settings_reading r = read_search_settings(t, {});
        return !r.settings && !r.message.empty();
    };
    EXPECT_TRUE(refused([](formula_search_texts& t) { t.lookback = "-1"; }));
    EXPECT_TRUE(refused([](formula_search_texts& t) { t.lookback = "六"; }));
    // 1000 preceding draws are the most allowed, tested from both sides.
    EXPECT_TRUE(refused([](formula_search_texts& t) { t.lookback = "1001"; }));
    // Above the upper bound of 10; equal to it, as in the last line, is a range of one value.
    EXPECT_TRUE(refused([](formula_search_texts& t) { t.low = "11"; }));
    EXPECT_TRUE(refused([](formula_search_texts& t) { t.low = "-1"; }));
    EXPECT_TRUE(refused([](formula_search_texts& t) { t.high = ""; }));
    EXPECT_TRUE(refused([](formula_search_texts& t) { t.target_low = "abc"; }));
    EXPECT_TRUE(refused([](formula_search_texts& t) { t.target_low = "90"; t.target_high = "80"; }));
    EXPECT_TRUE(refused([](formula_search_texts& t) { t.indicator_item = ""; }));
    // The box is switched on too, as the limit is then in use and its text must be a number.
    EXPECT_TRUE(refused([](formula_search_texts& t) { t.limit_wrong_runs = true; t.wrong_run_limit = "x"; }));
    // n = 1000 and lo = hi are searches
    EXPECT_FALSE(refused([](formula_search_texts& t) { t.lookback = "1000"; }));
    EXPECT_FALSE(refused([](formula_search_texts& t) { t.low = "10"; }));
}

// Rounding goes to the nearest hundredth and trailing zeros are then dropped: 66.666... becomes
// 66.67, 12.50 becomes 12.5, and 99.999 becomes 100.00 and is shown as 100, although the accuracy
// itself is short of it.
TEST_F(FormulaSearch, the_accuracy_is_shown_rounded_to_two_decimals) {
    EXPECT_EQ(accuracy_text(80.0), "80");
    EXPECT_EQ(accuracy_text(100.0), "100");
    EXPECT_EQ(accuracy_text(12.5), "12.5");
    EXPECT_EQ(accuracy_text(100.0 * 5 / 6), "83.33");
    EXPECT_EQ(accuracy_text(81.41466208476518), "81.41");
    EXPECT_EQ(accuracy_text(100.0 * 2 / 3), "66.67");
    EXPECT_EQ(accuracy_text(99.999), "100");
}

}  // namespace
