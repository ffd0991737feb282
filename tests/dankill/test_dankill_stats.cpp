// The kill-number statistics of the 不定位杀号 panel: per-issue counts on a few
// hand-made rows, the three passes of 随机统计演绎 worked by hand, the rows
// taken from a panel run, and a whole 随机统计演绎 run on the shipped 福彩3D
// history recomputed by a plain loop over the draws.
#include <gtest/gtest.h>

#include "dankill/dankill_stats.h"
#include "data/data_globals.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "hand_draws_fixture.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using values_t = std::vector<std::vector<std::int32_t>>;

// The braces fill the issue label, the forecast flag and the drawn numbers in that order; the
// false marks an issue that has a draw, so a line built from it can say how many numbers came out.
stats_row drawn_row(const std::string& issue, std::vector<std::int32_t> drawn) { return {issue, false, std::move(drawn)}; }
// The forecast has no draw, so its list stays empty, and the flag rather than that empty list
// tells it apart. Its printed line ends after the numbers, with no 开出 part.
stats_row forecast_row() { return {"预测期", true, {}}; }

TEST(DankillStats, EachIssueKeepsTheNumbersGivenByTheCountedFormulas) {
    // Four formulas (rows of the table below are formulas) over two issues and the forecast.
    const values_t values{{1, 7, 4}, {1, 7, 4}, {3, 12, 4}, {5, 0, 9}};
    // Column j of the table belongs to rows[j]. The first issue reads 1, 1, 3, 5 down its column,
    // the second 7, 7, 12, 0 and the forecast 4, 4, 4, 9, so a minimum of two formulas leaves 1, 7
    // and 4.
    const std::vector<stats_row> rows{drawn_row("2024001", {1, 2, 3}), drawn_row("2024002", {7, 7, 0}), forecast_row()};

    const std::vector<stats_line> two = multi_issue_stats(values, rows, 0, 9, count_range{2, 100});
    ASSERT_EQ(two.size(), 3U);
    EXPECT_EQ(two[0].numbers, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(two[0].drawn, 1);
    EXPECT_EQ(two[1].numbers, (std::vector<std::int32_t>{7}));
    EXPECT_EQ(two[1].drawn, 1);  // 7 was drawn twice but is one number
    EXPECT_EQ(two[2].numbers, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(stats_line_text(two[0]), "2024001期  提取1个：1  开出1个");
    EXPECT_EQ(stats_line_text(two[2]), "预测期  提取1个：4");

    // Exactly one formula; 12 lies outside 0..9 and counts nowhere.
    const std::vector<stats_line> one = multi_issue_stats(values, rows, 0, 9, count_range{1, 1});
    // In the first column 3 and 5 come from one formula each while 1 comes from two, so the upper
    // bound drops 1. Of the two numbers kept, the draw 1 2 3 holds 3, hence one drawn.
    EXPECT_EQ(one[0].numbers, (std::vector<std::int32_t>{3, 5}));
    EXPECT_EQ(one[0].drawn, 1);
    EXPECT_EQ(one[1].numbers, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(one[1].drawn, 1);
    EXPECT_EQ(one[2].numbers, (std::vector<std::int32_t>{9}));
    EXPECT_EQ(stats_line_text(one[0]), "2024001期  提取2个：3 5  开出1个");

    // The last two rows only.
    const stats_source last = last_rows(values, rows, 2);
    // Rows and values have to be cut together, or column j would no longer belong to row j.
    // Dropping the first issue turns the third formula's 3, 12, 4 into 12, 4. Asking for 9 rows of
    // 3 gives all three instead of failing.
    ASSERT_EQ(last.rows.size(), 2U);
    EXPECT_EQ(last.rows[0].issue, "2024002");
    EXPECT_EQ(last.values[2], (std::vector<std::int32_t>{12, 4}));
    EXPECT_EQ(last_rows(values, rows, 9).rows.size(), 3U);
}

// Each pass counts what the one before it kept: formulas within a scheme, then schemes within a
// repetition, then repetitions within the run. add_scheme does the first, end_repetition closes
// the second, and result applies the third. A number therefore needs enough support at each level,
// and totals over all formulas do not matter.
TEST(DankillStats, TheThreePassesKeepByFormulasThenSchemesThenRepetitions) {
    dctj_settings s;
    s.first = {2, 100};
    s.second = {2, 100};
    s.third = {2, 100};
    // The arguments after the settings are the lowest number, the highest number and the count of
    // rows. With one row, each inner list below is one formula holding a single value.
    dctj_tally tally(s, 0, 9, 1);
    // Repetition 1: the schemes keep {4}, {6}, {6}; 6 by two schemes.
    tally.add_scheme({{4}, {4}, {6}});
    tally.add_scheme({{4}, {6}, {6}});
    tally.add_scheme({{6}, {6}, {4}});
    EXPECT_EQ(tally.end_repetition(), (values_t{{6}}));
    // Repetition 2: {4}, {4}, {} -- the counts of repetition 1 are gone.
    tally.add_scheme({{4}, {4}, {4}});
    tally.add_scheme({{4}, {4}, {9}});
    tally.add_scheme({{1}, {2}, {3}});
    // Had the scheme counts of the first repetition stayed, 6 would still stand at two schemes and
    // the answer would be 4 and 6. The third scheme gives 1, 2 and 3 once each, so it keeps
    // nothing and adds to no count.
    EXPECT_EQ(tally.end_repetition(), (values_t{{4}}));
    // Repetition 3: {6}, {6}, {4}.
    tally.add_scheme({{6}, {6}, {1}});
    tally.add_scheme({{6}, {6}, {6}});
    tally.add_scheme({{4}, {4}, {4}});
    EXPECT_EQ(tally.end_repetition(), (values_t{{6}}));
    // 6 was kept twice, 4 once.
    EXPECT_EQ(tally.result(), (values_t{{6}}));

    // An upper bound of one turns the third pass round. The repetitions keep 6, 4 and 6, so 6 with
    // two is now over the limit and 4 with one is the result.
    dctj_settings once = s;
    once.third = {1, 1};
    dctj_tally t2(once, 0, 9, 1);
    for (const values_t& v : {values_t{{6}, {6}}, values_t{{4}, {4}}}) {
        // The same scheme goes in twice because the second pass still asks for two schemes; added
        // once, its number would be lost before the third pass.
        t2.add_scheme(v);
        t2.add_scheme(v);
        t2.end_repetition();
    }
    t2.add_scheme({{6}, {6}});
    t2.add_scheme({{6}, {6}});
    t2.end_repetition();
    EXPECT_EQ(t2.result(), (values_t{{4}}));
}

// An empty string means the settings can run. Each case spoils one field of settings that pass, so
// the message it gets can come from that field alone.
TEST(DankillStats, SettingsThatCannotRunAreNamed) {
    struct bad {
        dctj_settings s;
        const char* message;
    };
    dctj_settings ok;
    EXPECT_EQ(dctj_settings_problem(ok), "");
    // The lambda holds its own copy of the valid settings and copies it again on each call, so a
    // change made for one case does not reach the next.
    auto with = [ok](auto change) {
        dctj_settings s = ok;
        change(s);
        return s;
    };
    const std::vector<bad> cases{
        {with([](dctj_settings& s) { s.fa_from = 0; }), "方案应为1到10之间的整数!"},
        {with([](dctj_settings& s) { s.fa_to = 11; }), "方案应为1到10之间的整数!"},
        {with([](dctj_settings& s) { s.fa_from = 6; }), "起始方案不能大于结束方案!"},
        {with([](dctj_settings& s) { s.repetitions = 0; }), "随机次数应为1到1000之间的整数!"},
        {with([](dctj_settings& s) { s.formulas = 61; }), "使用公式个数应为1到60之间的整数!"},
        {with([](dctj_settings& s) { s.issues = 0; }), "统计期数应为不小于1的整数!"},
    };
    for (const bad& c : cases) EXPECT_EQ(dctj_settings_problem(c.s), c.message);
}

class DankillStatsHistory : public test::hand_draws_test {};

// Starting at 2024002 leaves the first draw out of the grid. The issue count handed to
// stats_rows_of_grid covers drawn issues alone, here 2, and the forecast is added as the third
// row.
TEST_F(DankillStatsHistory, RowsOfAPanelRunAreItsIssuesAndTheForecast) {
    history({{1, 2, 3}, {4, 4, 6}, {7, 8, 9}});
    panel_run_input in;
    in.kind = panel_kind::hmsh;
    in.formulas = {"z_num1", "z_num1", "z_num2"};
    in.start_issue = "2024002";
    const panel_run_result r = *run_panel(in, run_observer{});
    const std::vector<stats_row> rows = stats_rows_of_grid(r.grid, r.issues);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].issue, "2024002");
    EXPECT_EQ(rows[0].drawn, (std::vector<std::int32_t>{4, 4, 6}));
    EXPECT_EQ(rows[1].issue, "2024003");
    EXPECT_TRUE(rows[2].forecast);
    // z_num1 twice: the first digit of each draw, drawn of course; the forecast row's digits are 0.
    const std::vector<stats_line> lines = multi_issue_stats(r.values, rows, 0, 9, count_range{2, 100});
    // At 2024002 all three formulas give 4, since the first two digits are equal. At 2024003 7
    // comes twice and 8 once, so the minimum of two drops 8.
    EXPECT_EQ(stats_line_text(lines[0]), "2024002期  提取1个：4  开出1个");
    EXPECT_EQ(stats_line_text(lines[1]), "2024003期  提取1个：7  开出1个");
    EXPECT_EQ(stats_line_text(lines[2]), "预测期  提取1个：0");
}

// The values of a formula at records first..last by the cursor, one record at
// a time; a failure gives 1 as on the panel's grid.
std::vector<std::int32_t> plain_values(const std::string& text, std::int32_t first, std::int32_t last) {
    // The text is compiled once and the tree evaluated at each record. A text that does not
    // compile leaves the handle empty, and the loop then fills in 1 for each record.
    const formula_handle tree = formula_compiler.Compile(text);
    std::vector<std::int32_t> out;
    for (std::int32_t r = first; r <= last; ++r) {
        // The formula is evaluated at the cursor of the shared working_draw_data, so the cursor
        // must move first. It is left on the last record, and callers that need another position
        // have to set it.
        working_draw_data.SetRecNo(r);
        try {
            out.push_back(tree ? evaluate_formula(*tree) : 1);
        } catch (const std::exception&) {
            // A value is added even on failure, so that out[j] keeps belonging to record first +
            // j. Skipping it would shift the later values onto the wrong issues.
            out.push_back(1);
        }
    }
    return out;
}

TEST_F(DankillStatsHistory, ARunOnTheShippedHistoryMatchesAPlainLoop) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    // The count is taken before a forecast row is appended, so real stays the last drawn record
    // and real + 1 is the forecast in the arithmetic below.
    const std::int32_t real = working_draw_data.RecordCount();
    ASSERT_GT(real, 8000);
    // The three pass ranges keep their defaults, which the plain loop below repeats as at least 8
    // formulas, 1 scheme and 2 repetitions. A changed default has to be changed there too.
    dctj_settings s;
    s.fa_from = 2;
    s.fa_to = 4;
    s.repetitions = 3;
    s.issues = 4;  // three drawn issues and the forecast
    // The table is flat: ten schemes of 60 formulas, scheme n starting at index (n - 1) * 60.
    std::vector<std::string> table(600);
    std::mt19937 gen(2024);
    dctj_run run(s, 0, 9, table, gen);
    // One step handles one scheme of one repetition, so schemes 2 to 4 over three repetitions make
    // 3 * 3 = 9.
    EXPECT_EQ(run.steps_total(), 9);
    while (!run.done()) run.step();
    EXPECT_EQ(working_draw_data.RecordCount(), real);  // no forecast row left behind
    const std::vector<stats_line> got = run.result_lines();
    ASSERT_EQ(got.size(), 4U);

    // The same formulas from the same seed, evaluated record by record with a
    // forecast row appended by hand, counted in plain arrays.
    std::mt19937 again(2024);
    // Each repetition draws new formulas for its schemes, and the clear below drops the older
    // ones, so after the loops this holds the third repetition's.
    std::vector<std::vector<std::string>> last_formulas(3);
    std::array<std::array<int, 10>, 4> repetition_counts{};
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    for (int rep = 0; rep < 3; ++rep) {
        std::array<std::array<int, 10>, 4> scheme_counts{};
        for (int scheme = 0; scheme < 3; ++scheme) {
            std::array<std::array<int, 10>, 4> formula_counts{};
            last_formulas[static_cast<std::size_t>(scheme)].clear();
            for (int i = 0; i < 60; ++i) {
                // Formulas must be drawn in the run's own order, by repetition, then scheme, then
                // position. Any extra draw from the generator would make all later formulas
                // differ.
                const std::string f = RandomFormula(0, 9, again);
                last_formulas[static_cast<std::size_t>(scheme)].push_back(f);
                // Four records: the last three draws and the appended forecast, so index 3 is the
                // forecast.
                const std::vector<std::int32_t> v = plain_values(f, real - 2, real + 1);
                for (int j = 0; j < 4; ++j)
                    if (v[static_cast<std::size_t>(j)] >= 0 && v[static_cast<std::size_t>(j)] <= 9)
                        ++formula_counts[static_cast<std::size_t>(j)][static_cast<std::size_t>(v[static_cast<std::size_t>(j)])];
            }
            for (int j = 0; j < 4; ++j)
                for (int n = 0; n < 10; ++n)
                    if (formula_counts[j][n] >= 8) ++scheme_counts[j][n];
        }
        for (int j = 0; j < 4; ++j)
            for (int n = 0; n < 10; ++n)
                if (scheme_counts[j][n] >= 1) ++repetition_counts[j][n];
    }
    // The cursor goes to the appended row before Delete, so that the forecast is removed and the
    // shipped draws stay.
    working_draw_data.SetRecNo(working_draw_data.RecordCount());
    working_draw_data.Delete(false);
    // If the thresholds kept nothing, the comparisons would all be of empty lists and pass without
    // testing much; this flag rules that out.
    bool any = false;
    for (int j = 0; j < 4; ++j) {
        std::vector<std::int32_t> expected;
        for (int n = 0; n < 10; ++n)
            if (repetition_counts[j][n] >= 2) expected.push_back(n);
        EXPECT_EQ(got[static_cast<std::size_t>(j)].numbers, expected) << "row " << j;
        any = any || !expected.empty();
        if (j < 3) {
            const draw_record& rec = working_draw_data.Record(real - 2 + j);
            EXPECT_EQ(got[static_cast<std::size_t>(j)].issue, std::to_string(rec.fields[0]));
            int drawn = 0;
            // The loop goes over the kept numbers and not over the three digits, so a digit drawn
            // twice counts once.
            for (std::int32_t n : expected)
                if (n == rec.fields[1] || n == rec.fields[2] || n == rec.fields[3]) ++drawn;
            EXPECT_EQ(got[static_cast<std::size_t>(j)].drawn, drawn);
        }
    }
    EXPECT_TRUE(any) << "the settings should keep some numbers";
    // Schemes 2..4 hold the last repetition's formulas; the others are untouched.
    for (int scheme = 0; scheme < 3; ++scheme)
        for (int i = 0; i < 60; ++i)
            EXPECT_EQ(table[static_cast<std::size_t>((scheme + 1) * 60 + i)], last_formulas[static_cast<std::size_t>(scheme)][static_cast<std::size_t>(i)]);
    // Index 0 is the start of scheme 1 and 5 * 60 = 300 the start of scheme 6, on either side of
    // the filled stretch 60 to 239.
    EXPECT_EQ(table[0], "");
    EXPECT_EQ(table[5 * 60], "");
}

TEST_F(DankillStatsHistory, MultiIssueStatsOfAPanelRunMatchAPlainLoop) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t real = working_draw_data.RecordCount();
    std::mt19937 gen(77);
    panel_run_input in;
    in.kind = panel_kind::hmsh;
    for (int i = 0; i < 20; ++i) in.formulas.push_back(RandomFormula(0, 9, gen));
    // From real - 99 to real, both included, is 100 draws. The forecast makes 101 rows, and the
    // last 30 of them are 29 draws and the forecast.
    in.start_issue = std::to_string(working_draw_data.Record(real - 99).fields[0]);
    const panel_run_result r = *run_panel(in, run_observer{});
    ASSERT_EQ(r.issues, 100);
    const std::vector<stats_row> rows = stats_rows_of_grid(r.grid, r.issues);
    const stats_source last = last_rows(r.values, rows, 30);
    // Unlike the run above, this range has an upper bound that can bite: with 20 formulas a number
    // given by six or more is dropped.
    const std::vector<stats_line> got = multi_issue_stats(last.values, last.rows, 0, 9, count_range{3, 5});
    ASSERT_EQ(got.size(), 30U);

    // Records real - 28 .. real and the forecast row, each formula evaluated there.
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    std::vector<std::vector<std::int32_t>> plain;
    for (const std::string& f : in.formulas) plain.push_back(plain_values(f, real - 28, real + 1));
    working_draw_data.SetRecNo(working_draw_data.RecordCount());
    working_draw_data.Delete(false);
    int kept = 0;
    for (int j = 0; j < 30; ++j) {
        std::array<int, 10> counts{};
        for (const auto& v : plain)
            if (v[static_cast<std::size_t>(j)] >= 0 && v[static_cast<std::size_t>(j)] <= 9) ++counts[static_cast<std::size_t>(v[static_cast<std::size_t>(j)])];
        std::vector<std::int32_t> expected;
        for (int n = 0; n < 10; ++n)
            if (counts[static_cast<std::size_t>(n)] >= 3 && counts[static_cast<std::size_t>(n)] <= 5) expected.push_back(n);
        kept += static_cast<int>(expected.size());
        EXPECT_EQ(got[static_cast<std::size_t>(j)].numbers, expected) << j;
        if (j < 29) {
            // Row 0 is record real - 28 and row 28 is record real; row 29, the forecast, has no
            // record to compare with.
            const draw_record& rec = working_draw_data.Record(real - 28 + j);
            EXPECT_EQ(got[static_cast<std::size_t>(j)].issue, std::to_string(rec.fields[0]));
            int drawn = 0;
            for (std::int32_t n : expected)
                if (n == rec.fields[1] || n == rec.fields[2] || n == rec.fields[3]) ++drawn;
            EXPECT_EQ(got[static_cast<std::size_t>(j)].drawn, drawn) << j;
        } else {
            EXPECT_TRUE(got[static_cast<std::size_t>(j)].forecast);
        }
    }
    EXPECT_GT(kept, 0);
}

// One scheme and one repetition make a single step, and the default issue count of 1 is used up by
// the forecast, so no drawn issue is in the rows.
TEST_F(DankillStatsHistory, TheForecastAloneIsOneRow) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    dctj_settings s;
    s.fa_from = s.fa_to = 1;
    s.repetitions = 1;
    std::vector<std::string> table(600);
    std::mt19937 gen(1);
    dctj_run run(s, 0, 9, table, gen);
    run.step();
    ASSERT_TRUE(run.done());
    ASSERT_EQ(run.rows().size(), 1U);
    EXPECT_TRUE(run.rows()[0].forecast);
    const std::vector<std::string> report = run.report();
    ASSERT_EQ(report.size(), 8U);
    EXPECT_EQ(report[0], "方案1至1，随机1次，每个方案使用60个公式，统计最后1期（包括预测期）。");
    EXPECT_EQ(report[1], "第一轮：每个方案中被8至100个公式提取的号码；");
    EXPECT_EQ(report[3], "第三轮：被2至100次随机保留的号码。");
    EXPECT_EQ(report[4], "第1次随机：");
    EXPECT_EQ(report[6], "第三轮结果：");
    // One repetition cannot keep a number twice: the third pass is empty.
    EXPECT_EQ(report[7], "    预测期  提取0个：");

    // The same settings ran a moment ago, so the emptied history is what makes the constructor
    // throw, before any step is taken.
    working_draw_data.Clear(false);
    EXPECT_THROW(dctj_run(s, 0, 9, table, gen), error);
}

}  // namespace
}  // namespace luvaro
