// The condition reports: the listing, the verdicts at one draw with their
// display modes, and the elimination counts with their shares, on conditions
// whose answers are worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "combination/builder_fixture.h"
#include "combination/condition_tables_edit.h"
#include "combination/condition_reports.h"
#include "platform/text_codec.h"

namespace luvaro {
namespace {

// Checks the texts and counts made from the four kinds of user conditions. The helpers fill the
// builder's tables, a report_conditions object prepares them and is held while a text function
// reads them, and the result is compared line by line. write_elimination_report and
// sort_custom_conditions do their own preparing on the shared draw history, so their tests also
// check that records, cursor and compiled formulas are put back after success, failure or a stop.
// stepping_observer drives the stops, and the 双色球 tests repeat the counting on sets of six reds
// against a plain loop.
class condition_report_test : public test::builder_test {
protected:
    // Appends one entry, so several calls build the table in call order, which is the order of the
    // numbers <1>, <2> in the reports. The entry's value array must have room for all the values,
    // since the copy does not check; value_count says how many of them count.
    void tick_common(const std::string& name, const std::string& code, std::vector<std::int32_t> values,
                     bool tolerant) {
        tloadzbinfo& info = builder->loadzbinfo();
        tloadzbinfo_data& e = info.entries[static_cast<std::size_t>(info.count++)];
        e = {name, code, 1, static_cast<std::uint8_t>(tolerant ? 1 : 0), {}, 0};
        std::copy(values.begin(), values.end(), e.values.begin());
        e.value_count = static_cast<std::int32_t>(values.size());
    }
    // Adds a row and does not replace an earlier one. The reports show the row's text, while the
    // caption, the same for each row here, does not appear in them.
    void set_advanced(const std::string& text, const std::string& formula, bool tolerant) {
        tfuncpart& parts = builder->funcpart();
        tfuncpart_data& p = parts.rows[static_cast<std::size_t>(parts.count++)];
        p.caption = "数据类型";
        p.selected = 1;
        p.text = text;
        p.formula = formula;
        p.tolerant = tolerant ? 1 : 0;
    }
    // Splits at CR LF and drops the line ends. An empty line gives an empty string, so the blank
    // lines between sections are compared too.
    std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> out;
        std::size_t from = 0;
        while (from < text.size()) {
            const std::size_t end = text.find("\r\n", from);
            EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
            // EXPECT_NE only records the failure, so the loop must be left here: npos + 2 wraps
            // round to 1, and the scan would start over without end.
            if (end == std::string::npos) break;
            out.push_back(text.substr(from, end - from));
            from = end + 2;
        }
        return out;
    }
    // Prepares the conditions anew for each call, so one test can ask about several draws and
    // modes. The prepared object lives until the text has been built. Records count from 1.
    std::string verdicts(std::int32_t record, std::int32_t mode, const filter_settings& options = {}) {
        report_conditions prepared(*builder, false);
        EXPECT_TRUE(prepared.ok());
        return condition_verdict_text(*builder, options, record, mode);
    }
};

using lines = std::vector<std::string>;

// The first CR LF is the blank line that closes the part for the options, which is empty here. The
// listing keeps the header of an empty table, unlike the elimination report.
TEST_F(condition_report_test, the_listing_without_conditions_has_the_empty_line_and_four_headers) {
    EXPECT_EQ(condition_listing_text(*builder, {}),
              "\r\n常用指标过滤设置：\r\n\r\n自定义指标过滤设置：\r\n\r\n出号设置：\r\n\r\n高级条件过滤设置：\r\n");
}

TEST_F(condition_report_test, the_listing_names_options_and_every_reported_table) {
    tick_common("和值", "z_hz", {10, 11}, true);
    add_formula("z_num1", {1});
    add_number_group({1}, {1});  // number groups are not listed
    // The third argument is the count-once flag and the fourth the tolerance, printed as （重复号码不累加）
    // and （容错）.
    add_tail_group({3, 5}, {1, 2}, true, true);
    set_advanced("百十不同", "z_num1-z_num2", false);
    filter_settings options;
    options.no_history = true;
    options.not_equal_distance = true;
    options.no_special_consecutive = true;
    options.tolerance_limit = true;
    options.tolerance_from = "1";
    options.tolerance_to = "2";
    report_conditions prepared(*builder, false);
    ASSERT_TRUE(prepared.ok());
    // The punctuation is part of the check. Values of the first two tables each end in an ASCII
    // comma, while tail groups use full-width commas; the elimination report writes the same
    // groups with ASCII ones.
    EXPECT_EQ(lines_of(condition_listing_text(*builder, options)),
              (lines{"不允许和历史数据相同", "去除等间距组合", "去除特殊连号", "已设定了容错个数", "1<=总容错<=2", "",
                     "常用指标过滤设置：", "<1>和值：10,11,（容错）", "", "自定义指标过滤设置：", "<1>z_num1：1,", "",
                     "出号设置：", "<1>号码组：3，5，命中个数：1，2，（容错）（重复号码不累加）", "",
                     "高级条件过滤设置：", "<1>百十不同"}));
}

// At record 2, 3 1 3, the first digit is not 1 and the last is not 5 or 6, so both are wrong. The
// advanced condition is right when its formula is not zero: 3 - 1 = 2.
TEST_F(condition_report_test, verdicts_judge_each_condition_at_the_chosen_draw) {
    // Record 1 is 1 3 5 (evenly spaced), record 2 is 3 1 3, record 3 is 1 3 6.
    set_draws({{1, 3, 5}, {3, 1, 3}, {1, 3, 6}});
    tick_common("百位", "z_num1", {1}, false);
    tick_common("跨度", "z_kd", {}, false);  // no values: wrong
    add_formula("z_num3", {5, 6});
    add_tail_group({3}, {1}, true);   // counted once: 3 1 3 has one tail 3
    add_tail_group({3}, {1}, false);  // counted twice there
    set_advanced("百十不同", "z_num1-z_num2", true);
    filter_settings options;
    // This option is listed without a verdict, and its line therefore stays in the text in all
    // three modes.
    options.no_history = true;
    options.not_equal_distance = true;
    options.no_special_consecutive = true;
    // the report names the draw it judged
    EXPECT_EQ(lines_of(verdicts(2, 1, options)),
              (lines{"第2期 开奖号 313", "以下条件对错只适合单选：", "不允许和历史数据相同", "正确 去除等间距组合", "正确 去除特殊连号", "",
                     "常用指标过滤设置：", "错误 <1>百位：1,", "错误 <2>跨度：", "", "自定义指标过滤设置：",
                     "错误 <1>z_num3：5,6,", "", "出号设置：", "正确 <1>号码组：3，命中个数：1，（重复号码不累加）",
                     "错误 <2>号码组：3，命中个数：1，", "", "高级条件过滤设置：", "正确 <1>百十不同（容错）"}));
    // Judging record 2 moves the shared cursor, which stood on the last record.
    EXPECT_EQ(working_draw_data.RecNo(), 3);  // the cursor is put back

    // 1 3 5 is evenly spaced, 1 3 6 is not; mode 2 leaves out every wrong line.
    const lines at1 = lines_of(verdicts(1, 2, options));
    // The advanced formula gives 1 - 3 = -2 here, and a negative result counts as right too.
    // Section headers stay even when the lines under them are left out.
    EXPECT_EQ(at1, (lines{"第1期 开奖号 135", "以下条件对错只适合单选：", "不允许和历史数据相同", "正确 去除特殊连号", "", "常用指标过滤设置：",
                          "正确 <1>百位：1,", "", "自定义指标过滤设置：", "正确 <1>z_num3：5,6,", "", "出号设置：",
                          "正确 <1>号码组：3，命中个数：1，（重复号码不累加）", "正确 <2>号码组：3，命中个数：1，", "",
                          "高级条件过滤设置：", "正确 <1>百十不同（容错）"}));
    // 跨度 is still <2> although the line before it is hidden: numbers follow the table and not the
    // lines shown, so the user can find the condition again.
    const lines at3 = lines_of(verdicts(3, 3, options));
    EXPECT_EQ(at3, (lines{"第3期 开奖号 136", "以下条件对错只适合单选：", "不允许和历史数据相同", "", "常用指标过滤设置：", "错误 <2>跨度：", "",
                          "自定义指标过滤设置：", "", "出号设置：", "", "高级条件过滤设置："}));
}

// On 双色球 the verdicts name the draw with its blue and say nothing of 单选,
// which a lotto does not have.
class ssq_condition_report_test : public test::ssq_builder_test {};

TEST_F(ssq_condition_report_test, a_lotto_report_names_the_draw_and_no_bet_type) {
    // The seventh number of each draw is the blue one. The title pads each number to two digits
    // and sets the blue apart.
    set_draws({{1, 2, 3, 4, 5, 6, 7}, {4, 6, 14, 21, 22, 33, 16}});
    report_conditions prepared(*builder, false);
    ASSERT_TRUE(prepared.ok());
    const std::string text = condition_verdict_text(*builder, {}, 2, 1);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "第2期 开奖号 04 06 14 21 22 33 蓝号 16");
    EXPECT_EQ(text.find("单选"), std::string::npos) << text;
}

TEST_F(condition_report_test, special_runs_are_judged_on_the_games_own_positions) {
    // A five-position game 1 2 3 4 9: positions 1 and 4 are a run of four
    // (|4 - 1| = 3); the rules that read a sixth position do not apply.
    use_game(5, 0, 9);
    set_draws({{1, 2, 3, 4, 9}, {1, 2, 5, 7, 9}});
    filter_settings options;
    options.no_special_consecutive = true;
    EXPECT_EQ(lines_of(verdicts(1, 1, options))[2], "错误 去除特殊连号");
    // Positions 1 and 4 hold 1 and 7, a distance of 6 and not 3, so this draw has no run of four.
    EXPECT_EQ(lines_of(verdicts(2, 1, options))[2], "正确 去除特殊连号");
}

TEST_F(condition_report_test, the_display_modes) {
    struct mode_case {
        std::int32_t mode;
        bool correct_shown, wrong_shown;
    };
    // Mode 0 answers as mode 3 does and shows only the wrong conditions.
    for (const mode_case& c : {mode_case{1, true, true}, mode_case{2, true, false}, mode_case{3, false, true},
                               mode_case{0, false, true}}) {
        EXPECT_EQ(verdict_shown(c.mode, true), c.correct_shown) << c.mode;
        EXPECT_EQ(verdict_shown(c.mode, false), c.wrong_shown) << c.mode;
    }
}

TEST_F(condition_report_test, shares_are_rounded_to_two_decimals_and_written_shortest) {
    struct share_case {
        std::int64_t count, total;
        const char* text;
    };
    // The last two cases stand on either side of the rounding limit: 1 of 20000 is exactly 0.005%
    // and goes up to 0.01, 1 of 20001 is just under it and goes down to 0. Closing zeros are
    // dropped, so 12.50 is written 12.5.
    for (const share_case& c : {share_case{125, 1000, "12.5"}, share_case{250, 1000, "25"}, share_case{35, 10000, "0.35"},
                                share_case{1, 3, "33.33"}, share_case{2, 3, "66.67"}, share_case{0, 1000, "0"},
                                share_case{1000, 1000, "100"}, share_case{1, 20000, "0.01"},
                                share_case{1, 20001, "0"}})
        EXPECT_EQ(elimination_share_text(c.count, c.total), c.text) << c.count << "/" << c.total;
}

// Each count is taken over all 1000 tickets with the other conditions left aside, so the counts
// overlap and their sum may pass 1000.
TEST_F(condition_report_test, the_elimination_report_counts_each_condition_alone) {
    set_draws({{1, 2, 3}});
    // 0..874 pass the three-digit number itself: 125 of 1000 are eliminated.
    std::vector<std::int32_t> below;
    for (int v = 0; v <= 874; ++v) below.push_back(v);
    add_formula("z_num1*100+z_num2*10+z_num3", below);
    add_number_group({1}, {0});        // 1000 - 9^3 = 271 hold a 1
    // Counted once, the group passes any ticket with at least one 3, so only the tickets without a
    // 3 are removed. The next group also removes those with two or three of them: 1000 - 243 =
    // 757.
    add_tail_group({3}, {1}, true);    // 729 hold no 3
    add_tail_group({3}, {1}, false);   // 3 x 81 = 243 hold exactly one 3
    set_advanced("百位非零", "z_num1", false);  // 100 begin with 0
    report_conditions prepared(*builder, true);
    ASSERT_TRUE(prepared.ok());
    // Built by a loop because the report writes out all 875 values, each followed by a comma.
    std::string custom_line = "<1>z_num1*100+z_num2*10+z_num3:";
    for (int v = 0; v <= 874; ++v) custom_line += std::to_string(v) + ",";
    // Only tables that hold conditions get a section, so there is none for the common conditions.
    // Number groups and tail groups have separate sections under the same header, each numbered
    // from 1.
    EXPECT_EQ(lines_of(elimination_report_text(*builder)),
              (lines{"以下是用户设置的每个条件在单个条件过滤的情况下所滤除的注数：", "", "自定义指标过滤设置：",
                     custom_line + "：滤除注数125注，滤除比例12.5%", "", "出号设置：",
                     "<1>号码组:1,命中个数:0,：滤除注数271注，滤除比例27.1%", "", "出号设置：",
                     "<1>号码组:3,命中个数:1,(重复号码不累加)：滤除注数729注，滤除比例72.9%",
                     "<2>号码组:3,命中个数:1,：滤除注数757注，滤除比例75.7%", "", "高级条件过滤设置：",
                     "<1>百位非零：滤除注数100注，滤除比例10%"}));
}

TEST_F(condition_report_test, the_elimination_report_without_conditions_has_only_its_first_line) {
    report_conditions prepared(*builder, true);
    ASSERT_TRUE(prepared.ok());
    EXPECT_EQ(elimination_report_text(*builder), "以下是用户设置的每个条件在单个条件过滤的情况下所滤除的注数：\r\n");
}

TEST_F(condition_report_test, the_elimination_command_counts_on_the_cut_history_and_restores_it) {
    // The formula is the last digit drawn before the candidate: with the
    // history cut at issue 3 that is 6 (the draw of issue 2), not 9.
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // Puts the cursor on a record other than the last, so that the check below can tell a restored
    // cursor from one left at the end.
    working_draw_data.SetRecNo(2);
    // With the history cut before issue 3 the formula gives 6 for all tickets and removes none. On
    // the whole history it would give 9 and remove all 1000, so the 0 in the report proves the
    // cut.
    tick_common("上期个位", "ref(z_num3,1)", {6}, false);
    filter_settings options;
    options.issue = "3";
    // Starts as true so that the check after the call proves the flag was written and not just
    // left alone.
    bool removed = true;
    ASSERT_TRUE(write_elimination_report(*builder, options, elimination_report_file(), removed));
    EXPECT_FALSE(removed);
    EXPECT_EQ(gbk_to_utf8(read_bytes("database/condlcgs.txt")),
              "以下是用户设置的每个条件在单个条件过滤的情况下所滤除的注数：\r\n常用指标过滤设置：\r\n"
              "<1>上期个位:6,：滤除注数0注，滤除比例0%\r\n");
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    EXPECT_EQ(regularzb_conds.row(1).compiled, nullptr);

    // The prediction row goes first; a file that cannot be written is told,
    // and the history is whole again all the same.
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2111111111);
    options.issue = "2";
    write_bytes("report/condlcgs.txt/x", "");  // a folder where the file should be
    EXPECT_FALSE(write_elimination_report(*builder, options, path("report/condlcgs.txt"), removed));
    // The flag is true although the report failed: the row is gone for good, and the caller has to
    // learn of it either way.
    EXPECT_TRUE(removed);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_TRUE(notes_.messages[0].text.starts_with("滤除详单不能写入")) << notes_.messages[0].text;
    // Three records, not four: the rows cut off at issue 2 are back, the prediction row is not.
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
    EXPECT_EQ(working_draw_data.Record(3).fields[0], 3);
}

TEST_F(condition_report_test, an_issue_that_is_no_number_is_refused_before_the_prediction_row_goes) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2111111111);
    // Gives the sort something to work on, so that its refusal is not owed to an empty table.
    add_formula("z_num1", {1});
    filter_settings options;
    options.issue = "第二期";
    bool removed = true;
    EXPECT_FALSE(write_elimination_report(*builder, options, path("database/condlcgs.txt"), removed));
    EXPECT_FALSE(removed);
    // The sort shares the rule with the report: the issue is checked first, and nothing has
    // changed when it is refused. Each of the two commands tells its own message.
    EXPECT_FALSE(sort_custom_conditions(*builder, options, true, removed));
    EXPECT_FALSE(removed);
    ASSERT_EQ(working_draw_data.RecordCount(), 3);
    EXPECT_EQ(working_draw_data.Record(3).fields[0], 2111111111);
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages[0].text, "过滤期号必须是历史数据中的一期或者“未开奖期”，“第二期”不行。");
}

TEST_F(condition_report_test, custom_conditions_are_sorted_by_what_each_eliminates) {
    set_draws({{1, 2, 3}});
    add_formula("z_num1", {0, 1, 2, 3, 4, 5, 6, 7, 8});  // 100
    add_formula("z_num2", {0, 1, 2, 3, 4});               // 500
    add_formula("z_num3", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});  // 0
    add_formula("z_num3", {1, 2, 3, 4, 5, 6, 7, 8, 9}, true);  // 100, after the first of 100
    // Rows 3 and 4 have the same code, and add_formula uses the code as the name, so one of them
    // needs a name of its own to be followed through the sort.
    editable_main_conditions().row(4).name = "个位非零";
    filter_settings options;
    bool removed = true;
    // false puts the condition that removes least first. The counts are 100, 500, 0 and 100, so
    // the third row comes to the top, and the two with 100 keep their order.
    ASSERT_TRUE(sort_custom_conditions(*builder, options, false, removed));
    EXPECT_FALSE(removed);
    std::vector<std::string> order;
    for (std::int32_t r = 1; r <= selfzb_conds.count; ++r) order.push_back(selfzb_conds.row(r).name);
    EXPECT_EQ(order, (std::vector<std::string>{"z_num3", "z_num1", "个位非零", "z_num2"}));
    EXPECT_EQ(selfzb_conds.row(3).tolerant, 1);  // every field moves with its row
    EXPECT_EQ(selfzb_conds.row(3).value_count, 9);
    EXPECT_EQ(selfzb_conds.row(4).value_count, 5);
    EXPECT_EQ(selfzb_conds.row(1).compiled, nullptr);
    ASSERT_TRUE(sort_custom_conditions(*builder, options, true, removed));
    order.clear();
    for (std::int32_t r = 1; r <= selfzb_conds.count; ++r) order.push_back(selfzb_conds.row(r).name);
    // Most removed first is not the order above turned round: z_num1 still stands before 个位非零,
    // because equal counts keep the order they had.
    EXPECT_EQ(order, (std::vector<std::string>{"z_num2", "z_num1", "个位非零", "z_num3"}));
    EXPECT_EQ(working_draw_data.RecordCount(), 1);
}

// An observer that records the progress told (tickets judged of every
// condition's) and asks to stop once `stop_at` tickets are judged (never
// with -1).
struct stepping_observer {
    std::int64_t stop_at = -1;
    std::vector<std::pair<std::int64_t, std::int64_t>> told;
    // Both callbacks hold a pointer to this object, so it must stay in place until the run is
    // over.
    run_observer observer() {
        run_observer o;
        o.progress = [this](std::int64_t done, std::int64_t total) { told.emplace_back(done, total); };
        // Nothing may have been told when this is first asked, and back() on an empty vector is
        // undefined. The check also means that stop_at 0 stops only after the opening progress of
        // 0 has been recorded.
        o.stop_requested = [this] { return stop_at >= 0 && !told.empty() && told.back().first >= stop_at; };
        return o;
    }
};

using steps_told = std::vector<std::pair<std::int64_t, std::int64_t>>;

TEST_F(condition_report_test, a_sort_stopped_after_some_steps_leaves_the_order_as_it_was) {
    set_draws({{1, 2, 3}});
    add_formula("z_num1", {0, 1, 2, 3, 4, 5, 6, 7, 8});  // 100
    add_formula("z_num2", {0, 1, 2, 3, 4});               // 500
    add_formula("z_num3", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});  // 0
    const auto order = [] {
        std::vector<std::string> names;
        for (std::int32_t r = 1; r <= selfzb_conds.count; ++r) names.push_back(selfzb_conds.row(r).name);
        return names;
    };
    filter_settings options;
    bool removed = true;
    // 1,000 tickets a condition
    for (std::int64_t k : {0, 1, 2}) {
        stepping_observer stop_after{k * 1000, {}};
        EXPECT_FALSE(sort_custom_conditions(*builder, options, true, removed, stop_after.observer())) << k;
        EXPECT_EQ(order(), (std::vector<std::string>{"z_num1", "z_num2", "z_num3"})) << k;
        // Progress is told once at the start and once after each condition: for k = 2 that is 0,
        // 1000 and 2000, each of 3000.
        ASSERT_EQ(static_cast<std::int64_t>(stop_after.told.size()), k + 1) << "progress 0.." << k;
        EXPECT_EQ(stop_after.told.back(), (std::pair<std::int64_t, std::int64_t>{k * 1000, 3000}));
        EXPECT_EQ(selfzb_conds.row(1).compiled, nullptr);
        EXPECT_EQ(working_draw_data.RecordCount(), 1);
    }
    stepping_observer all;
    ASSERT_TRUE(sort_custom_conditions(*builder, options, true, removed, all.observer()));
    EXPECT_EQ(all.told, (steps_told{{0, 3000}, {1000, 3000}, {2000, 3000}, {3000, 3000}}));
    EXPECT_EQ(order(), (std::vector<std::string>{"z_num2", "z_num1", "z_num3"}));
    // Covers the stopped sorts above as well, since the messages were not cleared in between.
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(condition_report_test, a_report_stopped_after_some_steps_writes_nothing) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    working_draw_data.SetRecNo(1);
    tick_common("百位", "z_num1", {1}, false);  // 900
    add_formula("z_num2", {0, 1, 2, 3, 4});     // 500
    add_tail_group({3}, {1}, false, false);     // exactly one 3: 1000 - 3 x 9 x 9 = 757
    // An older report shows whether a stopped run opens the file too early: opening it for writing
    // would already have emptied it.
    write_bytes("database/condlcgs.txt", "before");
    filter_settings options;
    bool removed = true;
    // 2000 tickets are two of the three conditions, so counts exist when the stop comes and must
    // be thrown away.
    stepping_observer stop_after{2000, {}};
    EXPECT_FALSE(write_elimination_report(*builder, options, elimination_report_file(), removed, stop_after.observer()));
    EXPECT_EQ(stop_after.told, (steps_told{{0, 3000}, {1000, 3000}, {2000, 3000}}));
    EXPECT_EQ(read_bytes("database/condlcgs.txt"), "before");
    EXPECT_TRUE(notes_.messages.empty());  // a stop is no failure to tell
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    EXPECT_EQ(regularzb_conds.row(1).compiled, nullptr);

    stepping_observer all;
    ASSERT_TRUE(write_elimination_report(*builder, options, elimination_report_file(), removed, all.observer()));
    EXPECT_EQ(all.told.back(), (std::pair<std::int64_t, std::int64_t>{3000, 3000}));
    // The common section follows the first line directly, while each later section has a blank
    // line before it.
    EXPECT_EQ(gbk_to_utf8(read_bytes("database/condlcgs.txt")),
              "以下是用户设置的每个条件在单个条件过滤的情况下所滤除的注数：\r\n常用指标过滤设置：\r\n"
              "<1>百位:1,：滤除注数900注，滤除比例90%\r\n\r\n自定义指标过滤设置：\r\n"
              "<1>z_num2:0,1,2,3,4,：滤除注数500注，滤除比例50%\r\n\r\n出号设置：\r\n"
              "<1>号码组:3,命中个数:1,：滤除注数757注，滤除比例75.7%\r\n");
}

TEST_F(condition_report_test, issues_are_found_by_their_number) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(issue_record(2), 2);
    // Records count from 1, so 0 is free to mean that no draw has this issue.
    EXPECT_EQ(issue_record(7), 0);
}

TEST_F(condition_report_test, a_typed_issue_is_a_drawn_one_or_its_fault_is_named) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    EXPECT_EQ(typed_history_issue(" 2 "), 2);
    EXPECT_EQ(typed_history_issue("3"), 3);
    // An empty text, a whole number that was not drawn and a text that is no whole number from 1
    // up have separate messages. 1.0 is refused by its form, although its value is a drawn issue.
    const std::pair<const char*, const char*> refused[] = {
        {"", "请输入期号。"},
        {"4", "历史数据中没有第4期。"},
        {"0", "期号必须是不小于1的整数，“0”不行。"},
        {"x2", "期号必须是不小于1的整数，“x2”不行。"},
        {"1.0", "期号必须是不小于1的整数，“1.0”不行。"},
    };
    for (const auto& [typed, message] : refused) {
        const auto r = typed_history_issue(typed);
        ASSERT_FALSE(r.has_value()) << typed;
        EXPECT_EQ(r.error(), message);
    }
}

// ---------------------------------------------------------------- 双色球

// On a lotto the counts go over the tickets a player can buy: the 1,107,568
// sets of six distinct reds, as the filter run walks them, never the 33^6
// ordered tuples with repeats.
TEST_F(ssq_condition_report_test, the_elimination_counts_go_over_the_sets_of_distinct_reds) {
    set_draws({{3, 9, 14, 20, 27, 31}, {1, 8, 16, 22, 29, 33}});
    // C(33,6): checked first, so that counting over tuples fails at once
    ASSERT_EQ(all_combinations_count(), 1107568);
    // The reds of a set are in ascending order, so z_num1 is the least of the six and z_num6 the
    // greatest.
    add_formula("z_num1", {1, 2, 3, 4, 5});
    add_formula("z_num1+z_num2+z_num3+z_num4+z_num5+z_num6", [] {
        std::vector<std::int32_t> v;
        for (std::int32_t s = 90; s <= 120; ++s) v.push_back(s);
        return v;
    }());
    // Each remainder is 1 for an odd red, so the sum is the number of odd reds.
    add_formula("z_num1%2+z_num2%2+z_num3%2+z_num4%2+z_num5%2+z_num6%2", {2, 3, 4});
    add_formula("z_num1+z_num6", [] {
        std::vector<std::int32_t> v;
        for (std::int32_t s = 30; s <= 40; ++s) v.push_back(s);
        return v;
    }());
    // Passes only sets that hold none of 1, 2 and 3. As the reds ascend, a set is removed exactly
    // when its first red is 3 or less, which is how the loop below tests it.
    add_number_group({1, 2, 3}, {0});
    // The plain loop over every set of six reds.
    auto sum = [](const std::array<int, 6>& t) { return t[0] + t[1] + t[2] + t[3] + t[4] + t[5]; };
    auto odd = [](const std::array<int, 6>& t) {
        int n = 0;
        for (int x : t) n += x % 2;
        return n;
    };
    // The order must be that of the report, the four formulas and then the number group, since the
    // two lists are compared element by element.
    const std::vector<std::int64_t> removed_by_loop{
        test::count_ssq_tickets([](const auto& t) { return t[0] > 5; }),
        test::count_ssq_tickets([&](const auto& t) { return sum(t) < 90 || sum(t) > 120; }),
        test::count_ssq_tickets([&](const auto& t) { return odd(t) < 2 || odd(t) > 4; }),
        test::count_ssq_tickets([](const auto& t) { return t[0] + t[5] < 30 || t[0] + t[5] > 40; }),
        test::count_ssq_tickets([](const auto& t) { return t[0] <= 3; }),
    };
    // By hand: the least red is 6 or more in C(28,6) sets; one of 1, 2, 3 is
    // held by C(33,6) - C(30,6).
    EXPECT_EQ(removed_by_loop[0], 376740);
    EXPECT_EQ(removed_by_loop[4], 1107568 - 593775);
    filter_settings options;
    bool removed = false;
    // A stop within the first condition: its progress moved, nothing written.
    write_bytes("database/condlcgs.txt", "before");
    // Progress moves in steps of 65536 tickets within a condition, because one condition alone has
    // over a million. 2 x 65536 = 131072 lies well inside the first, and the total is for all
    // five.
    stepping_observer stop_within{2 * 65536, {}};
    EXPECT_FALSE(write_elimination_report(*builder, options, elimination_report_file(), removed, stop_within.observer()));
    EXPECT_EQ(stop_within.told.back(), (std::pair<std::int64_t, std::int64_t>{2 * 65536, 5 * 1107568}));
    EXPECT_EQ(read_bytes("database/condlcgs.txt"), "before");
    stepping_observer all;
    ASSERT_TRUE(write_elimination_report(*builder, options, elimination_report_file(), removed, all.observer()));
    EXPECT_EQ(all.told.back(), (std::pair<std::int64_t, std::int64_t>{5 * 1107568, 5 * 1107568}));
    const std::string text = gbk_to_utf8(read_bytes("database/condlcgs.txt"));
    std::vector<std::int64_t> removed_by_report;
    // The first line of the report says 滤除的注数, with 的 in between, so the search skips it and finds
    // one count for each condition. stoll reads the digits and stops at the 注 after them.
    for (std::size_t at = text.find("滤除注数"); at != std::string::npos; at = text.find("滤除注数", at + 1))
        removed_by_report.push_back(std::stoll(text.substr(at + std::string("滤除注数").size())));
    EXPECT_EQ(removed_by_report, removed_by_loop);
    EXPECT_NE(text.find("<1>z_num1:1,2,3,4,5,：滤除注数376740注，滤除比例34.02%"), std::string::npos) << text;

    // 按滤除注数排序 counts alike: most removed first.
    ASSERT_TRUE(sort_custom_conditions(*builder, options, true, removed));
    std::vector<std::string> expected_order;
    {
        std::vector<std::pair<std::int64_t, std::size_t>> scored;
        // Only the four formulas are in the table that is sorted; the fifth count belongs to the
        // number group. The minus sign makes an ascending sort put the largest count first, and
        // the index keeps equal counts in table order.
        for (std::size_t i = 0; i < 4; ++i) scored.emplace_back(-removed_by_loop[i], i);
        std::stable_sort(scored.begin(), scored.end());
        const std::vector<std::string> codes{"z_num1", "z_num1+z_num2+z_num3+z_num4+z_num5+z_num6",
                                             "z_num1%2+z_num2%2+z_num3%2+z_num4%2+z_num5%2+z_num6%2", "z_num1+z_num6"};
        for (const auto& s : scored) expected_order.push_back(codes[s.second]);
    }
    std::vector<std::string> order;
    for (std::int32_t r = 1; r <= selfzb_conds.count; ++r) order.push_back(selfzb_conds.row(r).code);
    EXPECT_EQ(order, expected_order);
}

}  // namespace
}  // namespace luvaro
