// The condition search: the characteristics' formulas, the two rules on a
// column, the search over a hand-made history, checking rows against a draw,
// the verification plan and its report.
#include <gtest/gtest.h>

#include "analysis/condition_search.h"
#include "analysis_history_test.h"
#include "platform/text_codec.h"

namespace luvaro {
namespace {

using values = std::vector<std::int32_t>;

TEST(condition_search, inheritance_limit_on_columns) {
    struct row {
        values column, allowed;
    };
    const row rows[] = {
        {{1, 1, 2, 3, 3}, {1, 2}},  // last run 2 reaches the longest earlier run 2
        {{1, 1, 1, 2, 3, 3}, {}},   // last run 2 is shorter than the earlier 3
        {{2, 7, 7}, {2}},           // longer than every earlier run
        {{3, 1, 3, 1}, {3}},        // runs of one: the last value 1 is left out
        {{9, 4, 4, 9, 9, 0, 0}, {4, 9}},
        {{4, 4, 4}, {}},  // one value only: nothing left to allow
        {{5}, {}},
        {{}, {}},
    };
    for (const row& r : rows)
        EXPECT_EQ(inheritance_limit_values(r.column), r.allowed) << ::testing::PrintToString(r.column);
}

TEST(condition_search, sequence_on_columns) {
    struct row {
        values column;
        std::int32_t from, to;
        values allowed;
    };
    const row rows[] = {
        {{5, 7, 5, 7, 5}, 1, 1, {7}},  // 5 was followed by 7 both times
        {{5, 7, 5, 7, 5}, 2, 2, {}},   // 7,5 occurred once before
        {{1, 2, 3, 1, 2, 4, 1, 2}, 2, 2, {3, 4}},
        // L = 1: 0 was followed by 2, 1, 0, 1, all three values; L = 2: 1,0
        // was followed by 2 and 0
        {{1, 0, 2, 0, 1, 0, 0, 1, 0}, 1, 3, {0, 2}},
        {{1, 0, 2, 0, 1, 0, 0, 1, 0}, 1, 1, {}},
        {{1, 2, 3}, 1, 5, {}},     // the last value never occurred before
        {{4, 4, 4, 4}, 1, 3, {}},  // followers are every value seen
        {{6, 8, 6, 8}, 5, 9, {}},  // longer than the column
    };
    for (const row& r : rows)
        EXPECT_EQ(sequence_values(r.column, r.from, r.to), r.allowed)
            << ::testing::PrintToString(r.column) << " " << r.from << ".." << r.to;
}

TEST(condition_search, formula_and_name_of_every_characteristic) {
    struct row {
        search_feature f;
        const char* code;
        const char* name;
    };
    const row rows[] = {
        {search_feature::itself, "z_hz", "和值"},
        {search_feature::rise_fall, "sj(z_hz)", "和值的升降"},
        {search_feature::odd_even, "jo(z_hz)", "和值的奇偶"},
        {search_feature::prime, "zh(z_hz)", "和值的质合"},
        {search_feature::tail_prime, "zh((z_hz)%10)", "和值的尾的质合"},
        {search_feature::tail_size, "dx(z_hz)", "和值的尾的大小"},
        {search_feature::tail_three_size, "dzx(z_hz)", "和值的尾的大中小"},
        {search_feature::road_012, "(z_hz)%3", "和值的012路"},
        {search_feature::mod4, "(z_hz)%4", "和值的除4余数"},
        {search_feature::mod5, "(z_hz)%5", "和值的除5余数"},
        {search_feature::mod6, "(z_hz)%6", "和值的除6余数"},
        {search_feature::mod_k, "(z_hz)%7", "和值的除7余数"},
        {search_feature::tail_yin_yang, "yy(z_hz)", "和值的尾的阴阳"},
        {search_feature::tail_lwr, "lwr(z_hz)", "和值的尾的冷温热"},
        {search_feature::lgc, "lgc(z_hz)", "和值的邻孤传"},
        {search_feature::fgz, "fgz(z_hz)", "和值的复隔中"},
        {search_feature::spj, "spj(z_hz)", "和值的升平降"},
    };
    ASSERT_EQ(std::size(rows), search_feature_count);
    for (const row& r : rows) {
        EXPECT_EQ(feature_formula(r.f, "z_hz", 7), r.code);
        EXPECT_EQ(feature_row_name("和值", r.f, 7), r.name);
    }
    EXPECT_EQ(feature_formula(search_feature::mod_k, "z_hz+1", 11), "(z_hz+1)%11");
}

TEST(condition_search, fitting_line_text) {
    EXPECT_EQ(fitting_line({"和值的升降", "sj(z_hz)", {0, 2}}), "和值的升降    sj(z_hz)    取值:0,2");
    EXPECT_EQ(fitting_line({"跨度", "z_kd", {7}}), "跨度    z_kd    取值:7");
}

TEST(condition_search, check_marks_are_exact_suffixes) {
    struct row {
        const char* line;
        const char* stripped;
    };
    const row rows[] = {
        {"和值    z_hz    取值:1,2---正确", "和值    z_hz    取值:1,2"},
        {"和值    z_hz    取值:1,2---错误", "和值    z_hz    取值:1,2"},
        // dashes without a mark, or inside the line, are the line's own
        {"和值---x    z_hz    取值:1,2", "和值---x    z_hz    取值:1,2"},
        {"a---对错", "a---对错"},
        {"a---", "a---"},
        {"---正确", ""},
        {"", ""},
    };
    for (const row& r : rows) EXPECT_EQ(strip_check_mark(r.line), r.stripped) << r.line;
    // marking twice leaves one mark, the latest
    EXPECT_EQ(with_check_mark(with_check_mark("跨度    z_kd    取值:7", true), false), "跨度    z_kd    取值:7---错误");
    EXPECT_EQ(with_check_mark("跨度---x", true), "跨度---x---正确");
}

TEST(condition_search, settings_that_cannot_search) {
    condition_search_settings s;
    EXPECT_EQ(check_search_settings(s), "请至少选择一个依据的特性。");
    s.tick(search_feature::itself);
    EXPECT_EQ(check_search_settings(s), "");
    s.inheritance_limit = false;
    EXPECT_EQ(check_search_settings(s), "请至少选择一个排除依据的理论。");
    s.sequence = true;
    s.sequence_from = 6;
    s.sequence_to = 5;
    EXPECT_FALSE(check_search_settings(s).empty());
    s.sequence_to = 6;
    EXPECT_EQ(check_search_settings(s), "");
    s.tick(search_feature::mod_k);
    s.remainder = 0;
    EXPECT_FALSE(check_search_settings(s).empty());
}

TEST(condition_search, report_line_aligns_its_numbers) {
    EXPECT_EQ(verification_report_line(2024001, 12, 3, 9),
              "预测2024001期 共  12个条件,其中错误条件   3个,正确条件   9个");
    EXPECT_EQ(verification_report_line(7, 0, 0, 0), "预测7期 共   0个条件,其中错误条件   0个,正确条件   0个");
    EXPECT_EQ(verification_report_line(2024100, 1000, 12345, 999),
              "预测2024100期 共1000个条件,其中错误条件12345个,正确条件 999个");
}

TEST(condition_search, report_bytes_are_gbk_lines_ending_in_cr_lf) {
    const std::vector<std::string> report{"预测6期 共   1个条件,其中错误条件   0个,正确条件   1个"};
    const std::vector<std::string> indicators{"首位    z_num1", "", "z_kd"};
    const std::string bytes = verification_report_bytes(report, indicators, true);
    EXPECT_EQ(gbk_to_utf8(bytes),
              "预测6期 共   1个条件,其中错误条件   0个,正确条件   1个\r\n\r\n上述结果依据以下指标搜索得出:\r\n"
              "首位    z_num1\r\n\r\nz_kd\r\n");
    // 上 is C9 CF in GBK
    EXPECT_NE(bytes.find("\r\n\r\n\xC9\xCF"), std::string::npos);
    // an unfinished run keeps its lines, without the closing part
    EXPECT_EQ(gbk_to_utf8(verification_report_bytes(report, indicators, false)),
              "预测6期 共   1个条件,其中错误条件   0个,正确条件   1个\r\n");
}

TEST(condition_search, verification_plans) {
    // ten draws; the search range 0..9 starts at the first draw: it grows
    plan_outcome p = plan_verification(10, 0, 9, 5, 5);
    ASSERT_TRUE(p.plan);
    EXPECT_TRUE(p.plan->growing);
    EXPECT_EQ(p.plan->count, 1);
    EXPECT_EQ(p.plan->step(1).first, 1);
    EXPECT_EQ(p.plan->step(1).last, 5);  // the draw verified is record 6

    // search range indexes 4..8 (W = 5) slides; verify from records 3 to 6
    p = plan_verification(10, 4, 8, 3, 6);
    ASSERT_TRUE(p.plan);
    EXPECT_FALSE(p.plan->growing);
    EXPECT_EQ(p.plan->width, 5);
    EXPECT_EQ(p.plan->count, 4);
    EXPECT_EQ(p.plan->step(1).first, 1);  // 3 - 5 + 1 is below the first draw
    EXPECT_EQ(p.plan->step(1).last, 3);
    EXPECT_EQ(p.plan->step(4).first, 2);
    EXPECT_EQ(p.plan->step(4).last, 6);

    p = plan_verification(10, 0, 9, 4, 10);
    EXPECT_FALSE(p.plan);
    EXPECT_EQ(p.message, "最后一期不能验证");
    // an issue not in the history ends it silently
    p = plan_verification(10, 0, 9, 0, 5);
    EXPECT_FALSE(p.plan);
    EXPECT_EQ(p.message, "");
    p = plan_verification(10, 0, 9, 6, 5);
    EXPECT_FALSE(p.plan);
    EXPECT_FALSE(p.message.empty());
}

class condition_search_draws : public test::analysis_history_test {
protected:
    // One draw per value of the first number.
    static void first_numbers(std::initializer_list<std::int32_t> numbers) {
        working_draw_data.Clear(false);
        std::int32_t issue = 0;
        for (std::int32_t n : numbers) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, ++issue);
            working_draw_data.SetFieldValue(1, n);
        }
        working_draw_data.Last();
    }
    static condition_search_settings only(std::initializer_list<search_feature> fs) {
        condition_search_settings s;
        for (search_feature f : fs) s.tick(f);
        return s;
    }
};

TEST_F(condition_search_draws, search_over_a_range) {
    first_numbers({1, 1, 2, 3, 3});
    working_draw_data.SetRecNo(2);
    const std::vector<std::string> lines{"首位    z_num1", "   ", ""};
    const auto s = only({search_feature::itself, search_feature::road_012});

    search_outcome o = search_conditions(lines, s, 1, 5);
    EXPECT_EQ(o.status, search_status::completed);
    // the digits 1,1,2,3,3 and their remainders 1,1,2,0,0
    const std::vector<found_condition> expected{{"首位", "z_num1", {1, 2}}, {"首位的012路", "(z_num1)%3", {1, 2}}};
    EXPECT_EQ(o.rows, expected);
    EXPECT_EQ(working_draw_data.RecNo(), 2);

    // 1,1,2,3: the last run is shorter than the first
    EXPECT_TRUE(search_conditions(lines, only({search_feature::itself}), 1, 4).rows.empty());
    // 2,3,3
    o = search_conditions(lines, only({search_feature::itself}), 3, 5);
    ASSERT_EQ(o.rows.size(), 1u);
    EXPECT_EQ(o.rows[0].values, (values{2}));
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(condition_search_draws, both_theories_give_their_own_rows) {
    auto s = only({search_feature::itself});
    s.sequence = true;
    s.sequence_from = 1;
    s.sequence_to = 1;
    const std::vector<std::string> lines{"z_num1"};
    struct row {
        std::initializer_list<std::int32_t> draws;
        std::vector<values> allowed;
    };
    const row rows[] = {
        // runs of one: 遗传极限 allows 7; 5 was followed by 7 twice: the same row once
        {{5, 7, 5, 7, 5}, {{7}}},
        // the last run is shorter than 7,7: only 序列
        {{5, 7, 5, 7, 7, 5}, {{7}}},
        // 7 was followed by 5 and 7, every value: only 遗传极限
        {{5, 7, 5, 7, 7}, {{5}}},
        // 遗传极限 allows 2 and 3, 序列 only 2 (1 was followed by 2 twice)
        {{1, 2, 1, 2, 3, 1}, {{2, 3}, {2}}},
    };
    for (const row& r : rows) {
        first_numbers(r.draws);
        const search_outcome o = search_conditions(lines, s, 1, working_draw_data.RecordCount());
        std::vector<values> allowed;
        for (const found_condition& c : o.rows) {
            EXPECT_EQ(c.name, "z_num1");
            EXPECT_EQ(c.code, "z_num1");
            allowed.push_back(c.values);
        }
        EXPECT_EQ(allowed, r.allowed) << ::testing::PrintToString(std::vector<std::int32_t>(r.draws));
    }
}

TEST_F(condition_search_draws, faulty_refused_stopped_and_full) {
    first_numbers({1, 1, 2, 3, 3});
    working_draw_data.SetRecNo(3);
    const auto s = only({search_feature::itself});

    search_outcome o = search_conditions(std::vector<std::string>{"首位    z_num1", "坏的    nosuch(1"}, s, 1, 5);
    EXPECT_EQ(o.status, search_status::faulty);
    EXPECT_NE(o.message.find("坏的"), std::string::npos);
    EXPECT_EQ(o.rows.size(), 1u);  // what was found before it
    EXPECT_EQ(working_draw_data.RecNo(), 3);

    o = search_conditions(std::vector<std::string>{"首位    z_num1"}, s, 0, 5);
    EXPECT_EQ(o.status, search_status::refused);
    o = search_conditions(std::vector<std::string>{"首位    z_num1"}, s, 1, 6);
    EXPECT_EQ(o.status, search_status::refused);
    o = search_conditions(std::vector<std::string>{"首位    z_num1"}, condition_search_settings{}, 1, 5);
    EXPECT_EQ(o.status, search_status::refused);
    EXPECT_FALSE(o.message.empty());

    // stopped after the first of three columns
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    search_progress stop_after_one;
    stop_after_one.step = [&](std::int64_t done, std::int64_t total) {
        seen.emplace_back(done, total);
        return done < 1;
    };
    o = search_conditions(std::vector<std::string>{"a    z_num1", "b    z_num1", "c    z_num1"}, s, 1, 5,
                          stop_after_one);
    EXPECT_EQ(o.status, search_status::stopped);
    EXPECT_EQ(o.rows.size(), 1u);
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 3}, {1, 3}}));
    EXPECT_EQ(working_draw_data.RecNo(), 3);

    // every line fits: the 1001st row stops the search
    std::vector<std::string> many(max_found_rows + 1, "首位    z_num1");
    o = search_conditions(many, s, 1, 5);
    EXPECT_EQ(o.status, search_status::full);
    EXPECT_EQ(o.rows.size(), max_found_rows);
    EXPECT_FALSE(o.message.empty());
    many.pop_back();
    o = search_conditions(many, s, 1, 5);
    EXPECT_EQ(o.status, search_status::completed);
    EXPECT_EQ(o.rows.size(), max_found_rows);
}

TEST_F(condition_search_draws, check_rows_against_one_draw) {
    first_numbers({1, 1, 2, 3, 3});
    working_draw_data.SetRecNo(5);
    const std::vector<found_condition> rows{
        {"首位", "z_num1", {1, 2}},
        {"首位的012路", "(z_num1)%3", {0}},
        {"首位加一", "z_num1+1", {3}},
    };
    check_outcome c = check_conditions(rows, 3);  // the first number is 2
    EXPECT_EQ(c.right, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(c.right_count, 2);
    EXPECT_EQ(c.wrong_count, 1);
    EXPECT_FALSE(c.faulty);
    EXPECT_EQ(check_summary(c), "一共3个条件,其中错误的条件1个,正确的条件2个");
    EXPECT_EQ(working_draw_data.RecNo(), 5);

    EXPECT_EQ(check_summary(check_conditions({}, 3)), "一共0个条件,其中错误的条件0个,正确的条件0个");

    std::vector<found_condition> faulty = rows;
    faulty.insert(faulty.begin() + 1, {"坏的", "nosuch(", {1}});
    c = check_conditions(faulty, 4);
    ASSERT_TRUE(c.faulty);
    EXPECT_EQ(*c.faulty, 1u);
    EXPECT_EQ(c.right, (std::vector<bool>{false}));  // 3 is not 1 or 2
    EXPECT_EQ(working_draw_data.RecNo(), 5);
}

TEST_F(condition_search_draws, optimisation_keeps_evenly_distributed_rows) {
    // the history's first numbers: 0 three times, 1 once: 0 lies 25 points
    // above the even share of 50 %
    first_numbers({0, 0, 0, 1});
    const std::vector<found_condition> rows{
        {"首位", "z_num1", {0}},
        {"坏的", "nosuch(", {0}},
        {"常数", "z_num1*0", {0}},  // one value: its share is the even share
    };
    EXPECT_EQ(evenly_distributed_rows(rows, 30), (std::vector<found_condition>{rows[0], rows[2]}));
    EXPECT_EQ(evenly_distributed_rows(rows, 20), (std::vector<found_condition>{rows[2]}));
}

TEST_F(condition_search_draws, verification_of_one_draw_checks_the_draw_after_it) {
    first_numbers({1, 1, 1, 2, 3, 3, 1});
    working_draw_data.SetRecNo(2);
    const std::vector<std::string> lines{"首位    z_num1"};
    const auto s = only({search_feature::itself});

    // growing (the search range starts at the first draw): records 1..6 are
    // 1,1,1,2,3,3, the last run shorter than the first: no row
    plan_outcome p = plan_verification(7, 0, 4, 6, 6);
    ASSERT_TRUE(p.plan);
    verification_outcome v = verify_history(lines, s, *p.plan, std::nullopt);
    EXPECT_EQ(v.status, search_status::completed);
    EXPECT_EQ(v.report_lines, (std::vector<std::string>{"预测7期 共   0个条件,其中错误条件   0个,正确条件   0个"}));
    EXPECT_EQ(working_draw_data.RecNo(), 2);

    // sliding with W = 4: records 3..6 are 1,2,3,3: 1 and 2 allowed, record 7 is 1
    p = plan_verification(7, 1, 4, 6, 6);
    ASSERT_TRUE(p.plan);
    v = verify_history(lines, s, *p.plan, std::nullopt);
    EXPECT_EQ(v.report_lines, (std::vector<std::string>{"预测7期 共   1个条件,其中错误条件   0个,正确条件   1个"}));
    EXPECT_EQ(v.last_range.first, 3);
    EXPECT_EQ(v.last_range.last, 6);
    EXPECT_EQ(v.rows, (std::vector<found_condition>{{"首位", "z_num1", {1, 2}}}));
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(condition_search_draws, verification_over_several_draws) {
    first_numbers({2, 2, 5, 5, 2, 5, 5});
    const std::vector<std::string> lines{"首位    z_num1"};
    const auto s = only({search_feature::itself});
    // growing from records 4 to 6: 2,2,5,5 allows 2 (record 5: 2 right);
    // 2,2,5,5,2 and 2,2,5,5,2,5 end in runs shorter than 2,2: no row
    plan_outcome p = plan_verification(7, 0, 3, 4, 6);
    ASSERT_TRUE(p.plan);
    std::vector<std::int32_t> steps;
    verification_outcome v = verify_history(lines, s, *p.plan, std::nullopt, {},
                                            [&](std::int32_t k, std::int32_t n) { steps.push_back(k * 10 + n); });
    EXPECT_EQ(v.report_lines, (std::vector<std::string>{
                                  "预测5期 共   1个条件,其中错误条件   0个,正确条件   1个",
                                  "预测6期 共   0个条件,其中错误条件   0个,正确条件   0个",
                                  "预测7期 共   0个条件,其中错误条件   0个,正确条件   0个",
                              }));
    EXPECT_EQ(steps, (std::vector<std::int32_t>{13, 23, 33}));

    // sliding with W = 2: 5,5 allows nothing; 5,2 allows 5 (record 6 right);
    // 2,5 allows 2 (record 7 is 5: wrong)
    p = plan_verification(7, 2, 3, 4, 6);
    ASSERT_TRUE(p.plan);
    v = verify_history(lines, s, *p.plan, std::nullopt);
    EXPECT_EQ(v.report_lines, (std::vector<std::string>{
                                  "预测5期 共   0个条件,其中错误条件   0个,正确条件   0个",
                                  "预测6期 共   1个条件,其中错误条件   0个,正确条件   1个",
                                  "预测7期 共   1个条件,其中错误条件   1个,正确条件   0个",
                              }));

    // a stop during the second step keeps the first step's line
    search_progress stop;
    stop.step = [](std::int64_t done, std::int64_t) { return done < 1; };
    v = verify_history(lines, s, *plan_verification(7, 0, 3, 4, 6).plan, std::nullopt, stop);
    EXPECT_EQ(v.status, search_status::stopped);
    EXPECT_EQ(v.report_lines.size(), 1u);

    // a faulty indicator ends it
    v = verify_history(std::vector<std::string>{"坏的    nosuch("}, s, *p.plan, std::nullopt);
    EXPECT_EQ(v.status, search_status::faulty);
    EXPECT_TRUE(v.report_lines.empty());
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

// The shipped indicator groups hold interpreter lines ("[q]..."): the search
// reads them with the interpreter, and the check, the optimisation and the
// verification read the rows they give the same way.
TEST_F(condition_search_draws, interpreter_lines_are_searched_and_their_rows_read) {
    first_numbers({4, 4, 5, 7, 7, 4});
    working_draw_data.SetRecNo(2);
    const std::vector<std::string> lines{"首位加一    [q]z_num1+1"};
    const auto s = only({search_feature::itself, search_feature::rise_fall, search_feature::road_012,
                         search_feature::mod4});
    const search_outcome o = search_conditions(lines, s, 1, 5);
    EXPECT_EQ(o.status, search_status::completed) << o.message;
    // the values 5,5,6,8,8 end in a run as long as the first: every value
    // but the last; 升降 is no function of the interpreter: no row
    const std::vector<found_condition> expected{
        {"首位加一", "[q]z_num1+1", {5, 6}},
        {"首位加一的012路", "[q](z_num1+1)%3", {0}},     // 2,2,0,2,2
        {"首位加一的除4余数", "[q](z_num1+1)%4", {1, 2}},  // 1,1,2,0,0
    };
    EXPECT_EQ(o.rows, expected);
    EXPECT_EQ(working_draw_data.RecNo(), 2);

    // record 3 (first number 5): 6, 0, 2 are all allowed; record 4 (7): 8, 2, 0 none
    check_outcome c = check_conditions(o.rows, 3);
    EXPECT_FALSE(c.faulty);
    EXPECT_EQ(c.right, (std::vector<bool>{true, true, true}));
    c = check_conditions(o.rows, 4);
    EXPECT_EQ(c.right, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(working_draw_data.RecNo(), 2);

    // verified at record 6 after searching 1..5, the three rows above: its
    // first number 4 gives 5 (allowed), 5 % 3 = 2 (not 0), 5 % 4 = 1 (allowed)
    const plan_outcome p = plan_verification(6, 0, 4, 5, 5);
    ASSERT_TRUE(p.plan);
    const verification_outcome v = verify_history(lines, s, *p.plan, std::nullopt);
    EXPECT_EQ(v.status, search_status::completed);
    EXPECT_EQ(v.rows, expected);
    EXPECT_EQ(v.report_lines, (std::vector<std::string>{"预测6期 共   3个条件,其中错误条件   1个,正确条件   2个"}));
}

TEST_F(condition_search_draws, interpreter_rows_are_optimised_and_their_faults_named) {
    // 0 three times, 1 once: 0 lies 25 points above the even share
    first_numbers({0, 0, 0, 1});
    const std::vector<found_condition> rows{
        {"首位", "[q]z_num1", {0}},
        {"坏的", "[q]max(1", {0}},
        {"常数", "[q]z_num1*0", {0}},
    };
    EXPECT_EQ(evenly_distributed_rows(rows, 30), (std::vector<found_condition>{rows[0], rows[2]}));
    EXPECT_EQ(evenly_distributed_rows(rows, 20), (std::vector<found_condition>{rows[2]}));

    const check_outcome c = check_conditions(rows, 4);
    ASSERT_TRUE(c.faulty);
    EXPECT_EQ(*c.faulty, 1u);
    EXPECT_EQ(c.right, (std::vector<bool>{false}));

    const search_outcome o =
        search_conditions(std::vector<std::string>{"坏的    [q]max(1"}, only({search_feature::itself}), 1, 4);
    EXPECT_EQ(o.status, search_status::faulty);
    EXPECT_NE(o.message.find("坏的"), std::string::npos) << o.message;
    EXPECT_EQ(o.message.find("不能编译"), std::string::npos) << o.message;
}

TEST(condition_search, feature_codes_of_interpreter_lines) {
    struct row {
        search_feature f;
        std::optional<std::string> code;
    };
    const row rows[] = {
        {search_feature::itself, "[q]getzf(xh21)"},
        {search_feature::road_012, "[q](getzf(xh21))%3"},
        {search_feature::mod4, "[q](getzf(xh21))%4"},
        {search_feature::mod5, "[q](getzf(xh21))%5"},
        {search_feature::mod6, "[q](getzf(xh21))%6"},
        {search_feature::mod_k, "[q](getzf(xh21))%7"},
        {search_feature::rise_fall, std::nullopt},
        {search_feature::odd_even, std::nullopt},
        {search_feature::tail_prime, std::nullopt},
        {search_feature::tail_lwr, std::nullopt},
    };
    for (const row& r : rows)
        EXPECT_EQ(feature_code(r.f, "[q]getzf(xh21)", 7), r.code) << static_cast<int>(r.f);
    // a compiled code keeps the characteristic's formula
    EXPECT_EQ(feature_code(search_feature::rise_fall, "z_hz", 7), feature_formula(search_feature::rise_fall, "z_hz", 7));
}

}  // namespace
}  // namespace luvaro
