// 导出数据至Excel: the sheet of item values per draw, on a hand-made history.
#include <gtest/gtest.h>

#include <array>

#include "data/data_globals.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "trend/chart_export.h"

namespace luvaro {
namespace {

// Tests here share the global working_draw_data, so the fixture empties it before filling and
// again on teardown; a draw left behind would appear as an extra row.
class ChartExport : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_fc3d_game();
        working_draw_data.SetRecordCount(0);
        // Each row is the issue followed by three digits, written to fields 0 to 3 in that order.
        // The last issue has ten digits yet stays below 2147483647, the int32 limit.
        const std::array<std::array<std::int32_t, 4>, 4> draws{{
            {2024001, 3, 0, 1}, {2024002, 4, 2, 2}, {2024003, 7, 1, 0}, {2111111111, 1, 2, 3}}};
        for (const auto& d : draws) {
            working_draw_data.Append();
            for (int f = 0; f < 4; ++f) working_draw_data.SetFieldValue(f, d[static_cast<std::size_t>(f)]);
        }
        working_draw_data.SetRecNo(1);
        tz_ = make_feature_tables();
    }
    void TearDown() override { working_draw_data.SetRecordCount(0); }

    static titem_data_info item(const char* caption, const char* formula, std::uint8_t feature = 0) {
        titem_data_info i;
        i.str_caption = caption;
        i.str_zb = formula;
        i.tz_style = feature;
        return i;
    }
    feature_tables tz_;
};

TEST_F(ChartExport, IssuesThenFeatureNamesAndValues) {
    // Feature 1 replaces both caption and value: the column is headed 奇偶 instead of 百位, and 4 in
    // draw 2024002 becomes 偶. The plain item keeps its number, 4+2+2 = 8.
    const auto rows = chart_export_rows({item("百位", "z_num1", 1), item("和值", "z_hz")}, tz_);
    ASSERT_TRUE(rows.has_value());
    const std::vector<std::vector<std::string>> expected{
        {"期号", "奇偶", "和值"},
        {"2024001", "奇", "4"},
        {"2024002", "偶", "8"},
        {"2024003", "奇", "8"},
        {"2111111111", "奇", "6"},
    };
    EXPECT_EQ(*rows, expected);
}

TEST_F(ChartExport, AFormulaThatDoesNotCompileGivesNoTable) {
    // One good item does not rescue the export: the dangling plus in the second fails the whole
    // call.
    const auto rows = chart_export_rows({item("百位", "z_num1"), item("坏", "z_num1+")}, tz_);
    ASSERT_FALSE(rows.has_value());
    EXPECT_EQ(rows.error(), "指标有误");
}

TEST_F(ChartExport, AnEmptyHistoryGivesTheHeadRowOnly) {
    working_draw_data.SetRecordCount(0);
    const auto rows = chart_export_rows({item("和值", "z_hz")}, tz_);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(*rows, (std::vector<std::vector<std::string>>{{"期号", "和值"}}));
}

}  // namespace
}  // namespace luvaro
