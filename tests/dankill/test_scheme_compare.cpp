// 方案综合 over the shipped 福彩3D history: every column of 方案组合 is its
// scheme's own backtest, the combination column is a plain loop over the
// formulas' values period by period, 方案比较 takes the same lists at one
// issue; and the list rule itself on hand-made values.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "dankill/scheme_compare.h"
#include "data/data_globals.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "history_probe.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// 5 occurs three times, 7 twice and 12 once. Mode 0 lists each value once, ascending, with a blank
// in front; mode 2 runs from the most frequent to the least and mode 1 the other way, both with a
// blank behind.
TEST(SchemeCompare, ListRuleOverSeveralSchemes) {
    main_min = 0;
    // Two formulas give 5, one 7, another 12.
    const std::vector<std::int32_t> v{5, 7, 5, 12, 5, 7};
    EXPECT_EQ(combined_list(panel_kind::hmsh, v, 0), " 5 7 12");
    EXPECT_EQ(combined_list(panel_kind::hmsh, v, 2), "5 7 12 ");
    EXPECT_EQ(combined_list(panel_kind::hmsh, v, 1), "12 7 5 ");
    EXPECT_EQ(combined_list(panel_kind::hmtd, {60, 3}, 0), " 3");  // past the number flags
    // This panel pads each value to three places and puts a blank behind it, so 5 and 120 line up.
    EXPECT_EQ(combined_list(panel_kind::selfsh, {120, 5, 5}, 0), "  5 120 ");
    EXPECT_EQ(combined_list(panel_kind::selfsh, {120, 5, 5}, 2), "  5 120 ");
}

// Items are compared whole and without their blanks: "12" is no hit in "1 2 3" and "1" none in "12
// 23", though the digits occur there.
TEST(SchemeCompare, ItemsAndRedItems) {
    EXPECT_EQ(list_items(" 1 3  12 "), (std::vector<std::string_view>{"1", "3", "12"}));
    EXPECT_TRUE(list_item_hit("3", "1 2 3"));
    EXPECT_FALSE(list_item_hit("12", "1 2 3"));
    EXPECT_FALSE(list_item_hit("1", "12 23"));
    EXPECT_TRUE(list_item_hit("  5", "5"));
    EXPECT_FALSE(list_item_hit("5", ""));
    EXPECT_EQ(scheme_number_of_item("方案3"), 3);
    EXPECT_EQ(scheme_number_of_item("方案10"), 10);
    // Schemes count from 1, so 0 can stand for an item without a number.
    EXPECT_EQ(scheme_number_of_item("方案"), 0);
}

// Two grids of three rows with one empty row between them make seven: rows 0 to 2, the empty row
// 3, and the second grid's heading at row 4.
TEST(SchemeCompare, ExportRows) {
    grid_model a;
    a.reset(3, 2);
    a.at(0, 0) = "方案";
    a.at(0, 1) = "不定位杀号（分析期号：预测期）";
    a.at(1, 0) = "方案1";
    a.at(1, 1) = " 1 2";
    a.at(2, 0) = "方案组合";
    a.at(2, 1) = " 1 2";
    grid_model b = a;
    b.at(0, 1) = "不定位定胆（分析期号：预测期）";
    const auto rows = comparison_export_rows({a, b});
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"方案", "不定位杀号（分析期号：预测期）"}));
    EXPECT_TRUE(rows[3].empty());
    EXPECT_EQ(rows[4][1], "不定位定胆（分析期号：预测期）");

    grid_model c;
    // Without the scheme columns, only the three leading columns and the last one, the
    // combination, are left. With six columns that drops 3 and 4 and keeps 0, 1, 2 and 5.
    c.reset(2, 6);
    for (int col = 0; col < 6; ++col) c.at(1, col) = std::to_string(col);
    EXPECT_EQ(combination_export_rows(c, true)[1], (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(combination_export_rows(c, false)[1], (std::vector<std::string>{"0", "1", "2", "5"}));
}

using test::per_period;
using test::take_snapshot;
using snapshot = test::history_snapshot;

// Gives the tests the shipped draws and ten number-kill schemes of random formulas. The formula
// table is global, so it is filled anew before each test and blanked after it.
class ShippedSchemes : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        test::use_fc3d_game();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        // The seed is fixed so that a failing formula turns up again in the next run.
        std::mt19937 gen(2027);
        hmsh_formulas.assign(static_cast<std::size_t>(schemes_per_panel * 60), std::string());
        for (std::string& f : hmsh_formulas) f = RandomFormula(0, 9, gen);
    }
    void TearDown() override {
        hmsh_formulas.assign(static_cast<std::size_t>(schemes_per_panel * 60), std::string());
        program_folder_test::TearDown();
    }
    // Only the first six of each scheme's 60 slots are used. The other slots hold formulas too, so
    // a run that read past the count would give other lists.
    static constexpr int count = 6;
};

TEST_F(ShippedSchemes, TenKillSchemesFromTheFirstDrawEqualTheirRunsAndAPlainLoop) {
    const std::int32_t n = working_draw_data.RecordCount();
    ASSERT_EQ(n, 8729);
    // The history stands on a record in the middle, so that a run which leaves it at either end
    // differs from the snapshot.
    working_draw_data.SetRecNo(200);
    const snapshot before = take_snapshot();
    // Every value period by period, scheme s formula i at [s][i].
    std::vector<std::vector<std::vector<std::int32_t>>> expected(10);
    for (int s = 0; s < 10; ++s)
        for (int i = 0; i < count; ++i) expected[static_cast<std::size_t>(s)].push_back(per_period(hmsh_formulas[static_cast<std::size_t>(s * 60 + i)]));
    // Put back to the snapshot's record, since the values above were worked out over the whole
    // history.
    working_draw_data.SetRecNo(200);

    scheme_settings settings;
    settings.count = count;
    const std::string first = std::to_string(working_draw_data.Record(1).fields[0]);
    const std::vector<int> schemes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::int64_t last_done = -1, last_total = 0;
    run_observer o;
    // The number done may repeat but not fall, and the last report must reach the total.
    o.progress = [&](std::int64_t done, std::int64_t total) {
        EXPECT_GE(done, last_done);
        last_done = done;
        last_total = total;
    };
    const std::optional<combination_result> r = combine_schemes(settings, schemes, first, o);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(take_snapshot(), before);
    EXPECT_EQ(last_done, last_total);
    const grid_model& g = r->grid;
    // One heading row, n draws and the forecast row; three leading columns, ten schemes and the
    // combination.
    ASSERT_EQ(g.rows, n + 2);
    ASSERT_EQ(g.cols, 3 + 10 + 1);
    EXPECT_EQ(g.at(0, 3), "方案1");
    EXPECT_EQ(g.at(0, 13), "方案组合");
    EXPECT_EQ(g.at(n + 1, 1), "预测期");

    // Each column is its scheme's own run.
    for (int s = 1; s <= 10; ++s) {
        // The same six formulas run alone from the same first issue. Scheme s stands in grid
        // column 2 + s, and list j in grid row j + 1 below the heading; j = n is the forecast.
        panel_run_input in;
        in.kind = panel_kind::hmsh;
        in.formulas = scheme_formulas(hmsh_formulas, 60, s - 1, count);
        in.start_issue = first;
        const std::optional<panel_run_result> single = run_panel(in, run_observer{});
        ASSERT_TRUE(single.has_value());
        for (std::int32_t j = 0; j <= n; ++j)
            ASSERT_EQ(g.at(j + 1, 2 + s), single->lists[static_cast<std::size_t>(j)]) << "scheme " << s << " row " << j + 1;
    }
    // The combination: every value any formula of any scheme gave, once, ascending.
    for (std::int32_t j = 0; j <= n; ++j) {
        // The set drops repeats and sorts by value, which is the form list mode 0 has to produce.
        std::set<std::int32_t> killed;
        for (const auto& scheme : expected)
            for (const auto& formula : scheme) killed.insert(formula[static_cast<std::size_t>(j)]);
        std::string list;
        // Values outside 0 to 49 have no number flag and are left out of the combination.
        for (std::int32_t v : killed)
            if (v >= 0 && v <= 49) list += " " + std::to_string(v);
        ASSERT_EQ(g.at(j + 1, 13), list) << "row " << j + 1;
        // The forecast row has no draw behind it, so issue and number are compared only for j < n.
        // Records count from 1, hence j + 1.
        if (j < n) {
            const auto& f = working_draw_data.Record(j + 1).fields;
            ASSERT_EQ(g.at(j + 1, 2), std::to_string(f[1]) + std::to_string(f[2]) + std::to_string(f[3]));  // as "296"
            ASSERT_EQ(g.at(j + 1, 1), std::to_string(f[0]));
        }
    }
}

TEST_F(ShippedSchemes, ComparisonTakesTheListsAtOneIssue) {
    const std::int32_t n = working_draw_data.RecordCount();
    scheme_settings settings;
    settings.count = count;
    settings.list_mode = 2;
    const std::string last = std::to_string(working_draw_data.Record(n).fields[0]);
    const std::string earlier = std::to_string(working_draw_data.Record(n - 3).fields[0]);
    const std::vector<int> schemes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::optional<combination_result> whole = combine_schemes(settings, schemes, earlier, run_observer{});
    ASSERT_TRUE(whole.has_value());
    // Starting at record n - 3 leaves four draws, and the heading and the forecast make six rows.
    ASSERT_EQ(whole->grid.rows, 4 + 2);
    // The issue n - 3 is row 1 of the whole run, the last draw row 4 and the forecast row 5. Each
    // comparison must give what that row holds, read downwards instead of across.
    for (const auto& [issue, row] : {std::pair<std::string, int>{earlier, 1}, {last, 4}, {"预测期", 5}}) {
        SCOPED_TRACE(issue);
        const std::optional<comparison_result> c = compare_schemes(settings, issue, run_observer{});
        ASSERT_TRUE(c.has_value());
        ASSERT_EQ(c->grid.rows, 12);
        EXPECT_EQ(c->grid.at(0, 1), "不定位杀号（分析期号：" + issue + "）");
        EXPECT_EQ(c->grid.at(11, 0), "方案组合");
        for (int s = 1; s <= 10; ++s) EXPECT_EQ(c->grid.at(s, 1), whole->grid.at(row, 2 + s)) << s;
        EXPECT_EQ(c->grid.at(11, 1), whole->grid.at(row, 13));
    }
    EXPECT_EQ(working_draw_data.RecordCount(), n);
    // An issue the history does not hold raises an error instead of giving an empty comparison.
    EXPECT_THROW(compare_schemes(settings, "1999001", run_observer{}), error);
}

TEST_F(ShippedSchemes, AStopGivesNothingAndLeavesTheHistory) {
    const std::int32_t n = working_draw_data.RecordCount();
    working_draw_data.SetRecNo(50);
    const snapshot before = take_snapshot();
    scheme_settings settings;
    settings.count = count;
    int calls = 0;
    run_observer o;
    // The first three questions are answered no and each later one yes. The counter runs on, so
    // the comparison is stopped the first time it asks.
    o.stop_requested = [&] { return ++calls > 3; };
    EXPECT_FALSE(combine_schemes(settings, {1, 2, 3}, std::to_string(working_draw_data.Record(1).fields[0]), o).has_value());
    EXPECT_FALSE(compare_schemes(settings, std::to_string(working_draw_data.Record(n - 1).fields[0]), o).has_value());
    // A stopped run has to put the history back just as a finished one does.
    EXPECT_EQ(take_snapshot(), before);
}

}  // namespace
}  // namespace luvaro
