// What the panels hand to the builder and the row statistics: the forecast
// row of small hand-made grids as number groups and formula conditions with
// their list lines, the base numbers of the memo as a condition and as bets,
// and the frequency lines of one row.
#include <gtest/gtest.h>

#include "dankill/dankill_frequency.h"
#include "dankill/dankill_handover.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "support/fc3d_history.h"

namespace luvaro {
namespace {

// A panel grid of one issue: header, the issue, the forecast row, the second
// header and the accuracy row; the formula cells start at first.
grid_model one_issue_grid(int first, const std::vector<std::string>& issue, const std::vector<std::string>& forecast) {
    // The forecast list fixes the number of formula cells. An issue list may be shorter, and its
    // missing cells stay empty, so tests that need only the forecast pass {}.
    grid_model g;
    // With one issue the five rows put the forecast at row 2, three rows above the end. A run over
    // three issues has seven rows and its forecast at row 4 by the same count.
    g.reset(5, first + static_cast<int>(forecast.size()) + 4);
    g.at(1, 1) = "2024001";
    g.at(2, 1) = "预测期";
    for (std::size_t i = 0; i < forecast.size(); ++i) {
        g.at(2, first + static_cast<int>(i)) = forecast[i];
        if (i < issue.size()) g.at(1, first + static_cast<int>(i)) = issue[i];
    }
    return g;
}

// Fixture for hand-made grids: no panel is run, so every expected text follows from the cells
// written in the test. The game and the draw table are global, which is why they are set up anew
// before each test.
class Handover : public ::testing::Test {
protected:
    // One draw: a condition lists what the tickets drawn after it take.
    void SetUp() override {
        test::use_fc3d_game();
        // Rows left by an earlier test would otherwise stay in the shared table beside the one
        // draw added here.
        working_draw_data.Clear(false);
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, 2024001);
    }
};

TEST_F(Handover, KillForecastBecomesAGroupThatMustHoldNone) {
    // The forecast names 3 twice, while the group holds it once and in ascending order. The issue
    // row has other cells, among them marked ones, to show that only row 2 is read.
    const grid_model g = one_issue_grid(3, {"1    正确", "4    正确", "3", "8"}, {"1", "3", "3", "8"});
    const group_handover h = forecast_group(panel_kind::hmsh, g, 4, 0, 9);
    EXPECT_EQ(h.numbers, (std::vector<std::uint8_t>{1, 3, 8}));
    // A kill asks for zero hits: a ticket passes when it holds none of 1, 3 and 8.
    EXPECT_EQ(h.hits, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(group_line(h, panel_kind::hmsh, false), "号码组: 1 3 8 ;命中个数: 0 ");
    // The flag only adds 容错 at the end of the line; numbers and hit count stay the same.
    EXPECT_EQ(group_line(h, panel_kind::hmsh, true), "号码组: 1 3 8 ;命中个数: 0 容错");
    // Only the first n formulas count.
    EXPECT_EQ(forecast_group(panel_kind::hmsh, g, 2, 0, 9).numbers, (std::vector<std::uint8_t>{1, 3}));
    EXPECT_EQ(group_handover_message(panel_kind::hmsh, "不定位杀号"),
              "已将不定位杀号的预测期杀号数据转换成过滤条件，可在rizu中的出号设置列表中查看。");
}

TEST_F(Handover, DanForecastBecomesAGroupThatMustHoldAll) {
    const grid_model g = one_issue_grid(3, {}, {"7", "2"});
    const group_handover h = forecast_group(panel_kind::hmtd, g, 2, 0, 9);
    // The numbers are sorted, so the order of the formulas (7, then 2) is lost.
    EXPECT_EQ(h.numbers, (std::vector<std::uint8_t>{2, 7}));
    // This 2 is the size of the group, not the number 2: both dan numbers must be hit.
    EXPECT_EQ(h.hits, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(group_line(h, panel_kind::hmtd, true), "号码组: 2 7 ;命中个数: 2 容错");
    EXPECT_EQ(group_handover_message(panel_kind::hmtd, "不定位定胆"),
              "已将不定位定胆的预测期定胆数据转换成过滤条件，可在rizu中的出号设置列表中查看。");
}

// Where the numbers reach 10 the group holds whole numbers for the builder's
// number groups, written with two digits; single digits stay a tail group.
TEST_F(Handover, OnALottoTheGroupHoldsWholeNumbers) {
    // The zones of 双色球 replace the game set by the fixture, and the test switches back before its
    // last check, because the game is global state.
    test::use_ssq_zones();
    const grid_model g = one_issue_grid(3, {}, {"14", "4", "34"});
    // With the range 1 to 33 the forecast 34 drops out and 4 and 14 remain, sorted by value and
    // not by text.
    const group_handover kill = forecast_group(panel_kind::hmsh, g, 3, 1, 33);
    EXPECT_TRUE(kill.whole_numbers);
    EXPECT_EQ(kill.numbers, (std::vector<std::uint8_t>{4, 14}));
    EXPECT_EQ(group_line(kill, panel_kind::hmsh, false), "号码组: 04 14 ;命中个数: 0 ");
    EXPECT_EQ(group_handover_message(panel_kind::hmsh, "不定位杀号", true),
              "已将不定位杀号的预测期杀号数据转换成过滤条件，可在rizu中的出号设置(记事版)列表中查看。");
    // Taking only the first two formulas leaves 14 and 4, so the dan group must hit both.
    const group_handover dan = forecast_group(panel_kind::hmtd, g, 2, 1, 33);
    EXPECT_TRUE(dan.whole_numbers);
    EXPECT_EQ(dan.hits, (std::vector<std::int32_t>{2}));
    test::use_fc3d_game();
    EXPECT_FALSE(forecast_group(panel_kind::hmsh, one_issue_grid(3, {}, {"4"}), 1, 0, 9).whole_numbers);
}

TEST_F(Handover, ValuesOutsideTheRangeAreLeftOutAndTextIsRefused) {
    // 55 and -1 are readable numbers outside 0 to 9 and are dropped silently, leaving 4. A cell
    // such as x1 is no number at all and stops the conversion instead.
    const grid_model g = one_issue_grid(3, {}, {"55", "4", "-1"});
    EXPECT_EQ(forecast_group(panel_kind::hmsh, g, 3, 0, 9).numbers, (std::vector<std::uint8_t>{4}));
    const grid_model bad = one_issue_grid(3, {}, {"4", "x1"});
    EXPECT_THROW(forecast_group(panel_kind::hmsh, bad, 2, 0, 9), convert_error);
    // A grid without issue rows has no forecast to take.
    EXPECT_THROW(forecast_group(panel_kind::hmsh, grid_model{}, 2, 0, 9), error);
}

TEST_F(Handover, CustomKillForecastAllowsTheValuesNoFormulaGave) {
    // The formula cells of a custom kill start at column 4, one further right than in the kill
    // panel.
    const grid_model g = one_issue_grid(4, {}, {"3", "4", "3"});
    const formula_handover h = selfsh_forecast_condition(g, 3, "z_hz%10", "和尾", 0, 9);
    // The condition lists what may still come: the range 0 to 9 without the killed 3 and 4. The
    // second 3 changes nothing.
    EXPECT_EQ(h.values, (std::vector<std::int32_t>{0, 1, 2, 5, 6, 7, 8, 9}));
    EXPECT_EQ(h.name, "和尾");
    EXPECT_EQ(h.code, "z_hz%10");
    EXPECT_EQ(selfsh_line(h, false), "和尾 取值: 0 1 2 5 6 7 8 9 ");
    EXPECT_EQ(selfsh_line(h, true), "和尾 容错 取值: 0 1 2 5 6 7 8 9 ");
    // Without a caption the code names the row.
    EXPECT_EQ(selfsh_forecast_condition(g, 3, "z_hz%10", "", 0, 9).name, "z_hz%10");
    try {
        // The code alone decides the refusal here, since the same grid was converted above with
        // z_hz%10.
        selfsh_forecast_condition(g, 3, "f_num1", "", 0, 9);
        FAIL() << "an extra-number indicator was converted";
    } catch (const error& e) {
        EXPECT_STREQ(e.what(), "暂不提供副区指标的过滤条件转换,请手工设置。");
    }
}

TEST_F(Handover, ShapeForecastReadsNamesAndSkipsTextsThatNameNothing) {
    // Only the fields the conversion is checked on are filled. The range 0 to 3 matches the four
    // names below, so a name's position in the list is its value.
    shape_info shape;
    shape.caption = "奇偶";
    shape.formula = "e_jo(z_num1,z_num2,z_num3,1,0)";
    shape.lo = 0;
    shape.hi = 3;
    shape.display = value_display::names;
    const std::vector<std::string> names{"奇奇", "奇偶", "偶奇", "偶偶"};
    const grid_model g = one_issue_grid(4, {}, {"奇偶", "偶偶", "无名"});
    // 奇偶 is value 1 and 偶偶 is value 3, so 0 and 2 remain. 无名 matches no name and removes nothing,
    // nor does it raise an error.
    const formula_handover h = xtjs_forecast_condition(g, 3, shape, names);
    EXPECT_EQ(h.values, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(h.name, "奇偶");
    EXPECT_EQ(h.code, "e_jo(z_num1,z_num2,z_num3,1,0)");
    const std::vector<std::int32_t> offered{0, 1, 2, 3};
    // With names the item shows the value and then the name; with two_digits, set next, the same
    // call writes the bare number and leaves the names unused.
    EXPECT_EQ(xtjs_pick_items(shape, offered, names)[1], "1=  奇偶");
    shape.display = value_display::two_digits;
    EXPECT_EQ(xtjs_pick_items(shape, offered, names)[2], "02");
    EXPECT_EQ(xtjs_pick_line("和值", {3, 5}, true), "和值  容错  取值: 3  5  ");
}

TEST_F(Handover, BaseNumbersOfTheMemo) {
    // Leading zeros are only padding: 005 is read as 5 and 012 as 12.
    const base_numbers b = memo_base_numbers({"005,012"});
    EXPECT_FALSE(b.need_click);
    EXPECT_EQ(b.numbers, (std::vector<std::int32_t>{5, 12}));
    // Each number is split into three digits with zeros in front, so 5 becomes 0 0 5 and 12
    // becomes 0 1 2. The size is asserted before the entries are indexed.
    const std::vector<combination_entry> bets = base_bets(b.numbers, 3);
    ASSERT_EQ(bets.size(), 2u);
    EXPECT_EQ((std::array<int, 3>{bets[0][0], bets[0][1], bets[0][2]}), (std::array<int, 3>{0, 0, 5}));
    EXPECT_EQ((std::array<int, 3>{bets[1][0], bets[1][1], bets[1][2]}), (std::array<int, 3>{0, 1, 2}));
    // Lines are trimmed and joined, numbers marked once and sorted.
    EXPECT_EQ(memo_base_numbers({" 120,003,", " 003 ,999"}).numbers, (std::vector<std::int32_t>{3, 120, 999}));
    // The memo's prompt to click a row is recognised as such and reported by a flag, not refused
    // as unreadable text. An empty memo gives no numbers and no error.
    EXPECT_TRUE(memo_base_numbers({"单击上面表格中的某一行，在这里便可显示相"}).need_click);
    EXPECT_TRUE(memo_base_numbers({""}).numbers.empty());
    EXPECT_THROW(memo_base_numbers({"005,x"}), convert_error);

    // The second argument picks the kind of bet, 0 for 单选 and 1 for 组选, and with it both the
    // caption and the indicator code.
    const formula_handover single = base_condition({5, 12}, 0);
    EXPECT_EQ(single.name, "单选号码");
    EXPECT_EQ(single.code, "z_dxhm");
    const formula_handover group = base_condition({5, 12}, 1);
    EXPECT_EQ(group.name, "组选号码");
    EXPECT_EQ(group.code, "z_zxhm");
    EXPECT_EQ(base_condition_line(single, true), "单选号码  容错  取值: 5 12 ");
}

// ---------------------------------------------------------------- row frequency

frequency_request request(panel_kind p, int row, int n, std::int32_t lo, std::int32_t hi) {
    // Builds the part every frequency test needs; lo and hi are both listed. Display, names and
    // ddtj_type keep their defaults, and the tests that need them set them afterwards.
    frequency_request r;
    r.kind = p;
    r.row = row;
    r.n = n;
    r.lo = lo;
    r.hi = hi;
    return r;
}

TEST_F(Handover, FrequencyOfTheForecastRow) {
    const grid_model g = one_issue_grid(3, {}, {"3", "7", "3", "0", "3"});
    const frequency_lines f = row_frequency(g, request(panel_kind::hmsh, 2, 5, 0, 9));
    // Every value of the range is listed in rising order, also those that no formula gave, with
    // the count in brackets.
    EXPECT_EQ(f.by_value, "0（1）；1（0）；2（0）；3（3）；4（0）；5（0）；6（0）；7（1）；8（0）；9（0）；");
    EXPECT_EQ(f.by_count.rfind("3（3）；0（1）；7（1）；1（0）；", 0), 0u) << f.by_count;
    // Sorted by falling count, with equal counts in rising order of value: 3 came three times, 0
    // and 7 once, then the values with none.
    EXPECT_EQ(f.by_count, "3（3）；0（1）；7（1）；1（0）；2（0）；4（0）；5（0）；6（0）；8（0）；9（0）；");
    // The caption puts the issue cell between 第 and 期, and 预测期 already ends in 期, hence the double
    // character.
    EXPECT_EQ(f.caption, "第预测期期　　　　多公式运算结果频率统计");
}

TEST_F(Handover, FrequencyOfAnIssueRowStripsTheMark) {
    const grid_model g = one_issue_grid(3, {"5    正确", "5", "2    正确"}, {"1", "1", "1"});
    // The cell with 正确 and the plain 5 fall together as two counts of 5, which works only if the
    // mark is taken off before the value is read.
    const frequency_lines f = row_frequency(g, request(panel_kind::hmsh, 1, 3, 0, 9));
    EXPECT_EQ(f.by_count.rfind("5（2）；2（1）；0（0）；", 0), 0u) << f.by_count;
    EXPECT_EQ(f.caption, "第2024001期　　　　多公式运算结果频率统计");
}

TEST_F(Handover, GroupBaseFrequencyListsNonFallingNumbersPadded) {
    const grid_model g = one_issue_grid(4, {}, {"12", "21", "112", "12"});
    frequency_request r = request(panel_kind::ddtj, 2, 4, 0, 999);
    // Type 1 lists only numbers whose digits never fall. The cell 21 is not turned into 012, whose
    // count of 2 comes from the two cells of 12 alone.
    r.ddtj_type = 1;
    const frequency_lines f = row_frequency(g, r);
    EXPECT_EQ(f.by_value.rfind("000（0）；001（0）；", 0), 0u);
    EXPECT_NE(f.by_value.find("012（2）；"), std::string::npos);
    EXPECT_NE(f.by_value.find("112（1）；"), std::string::npos);
    EXPECT_EQ(f.by_value.find("021（"), std::string::npos);  // its digits fall
    EXPECT_EQ(f.by_count.rfind("012（2）；112（1）；000（0）；", 0), 0u) << f.by_count.substr(0, 60);
    // 单选 lists every number.
    r.ddtj_type = 0;
    EXPECT_NE(row_frequency(g, r).by_value.find("021（1）；"), std::string::npos);
}

TEST_F(Handover, FrequencyRefusesHeaderRowsAndValuesPastTheCounters) {
    const grid_model g = one_issue_grid(3, {}, {"3", "55"});
    // Row 0 and row 3 are headers, row 4 is the accuracy row and -1 lies outside the grid; only
    // rows 1 and 2 can be counted.
    for (int row : {0, 3, 4, -1}) {
        try {
            row_frequency(g, request(panel_kind::hmsh, row, 1, 0, 9));
            FAIL() << "row " << row;
        } catch (const error& e) {
            EXPECT_STREQ(e.what(), "请先在上面图表中选中要统计的那一期所在行。");
        }
    }
    // Two formulas bring in the cell 55, which the call with one formula never reached.
    EXPECT_THROW(row_frequency(g, request(panel_kind::hmsh, 2, 2, 0, 9)), range_error);
    // The same value fits the counters of a custom kill (formulas from column 4).
    const grid_model custom = one_issue_grid(4, {}, {"3", "55"});
    // The 3 lies below the listed range and simply does not appear, while 55 is counted once.
    EXPECT_EQ(row_frequency(custom, request(panel_kind::selfsh, 2, 2, 50, 56)).by_value,
              "50（0）；51（0）；52（0）；53（0）；54（0）；55（1）；56（0）；");
    // More than 1000 values cannot be sorted.
    EXPECT_THROW(row_frequency(custom, request(panel_kind::selfsh, 2, 1, 0, 1500)), range_error);
}

TEST_F(Handover, FrequencyOfNamedShapeValues) {
    const grid_model g = one_issue_grid(4, {}, {"偶偶", "奇偶", "偶偶"});
    frequency_request r = request(panel_kind::xtjs, 2, 3, 0, 3);
    r.display = value_display::names;
    // A name's position is its value, so the text cells are counted as 3, 1, 3 and written back as
    // names. Ties at zero follow that position: 奇奇 before 偶奇.
    r.names = {"奇奇", "奇偶", "偶奇", "偶偶"};
    const frequency_lines f = row_frequency(g, r);
    EXPECT_EQ(f.by_value, "奇奇（0）；奇偶（1）；偶奇（0）；偶偶（2）；");
    EXPECT_EQ(f.by_count, "偶偶（2）；奇偶（1）；奇奇（0）；偶奇（0）；");
}

}  // namespace
}  // namespace luvaro
