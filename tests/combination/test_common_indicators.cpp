// The common-indicator table: reading the collection of the play way, the
// cell a click hits, and the range offered for picking values.
#include <gtest/gtest.h>

#include "combination/builder_fixture.h"
#include "combination/common_indicators.h"
#include "controls/raster_canvas.h"
#include "platform/text_codec.h"

namespace luvaro {
namespace {

class common_indicators_test : public test::builder_test {};

TEST_F(common_indicators_test, series_and_indicators_are_read_line_by_line) {
    tloadzbinfo& info = builder->loadzbinfo();
    tloadallinfo& all = builder->loadallinfo();
    const auto series = read_common_indicators(
        "<<<号码\r\n红号一    z_num1\r\n\r\n   noblank  \r\nx<<<形态<<<\r\n和值 [q]z_hz \r\n", info, all);
    EXPECT_EQ(series, (std::vector<std::string>{"号码", "形态<<<"}));
    ASSERT_EQ(info.count, 3);
    EXPECT_EQ(info.entries[0].name, "红号一");
    EXPECT_EQ(info.entries[0].code, "z_num1");
    EXPECT_EQ(info.entries[1].name, "");  // a line without a blank: all of it is the code
    EXPECT_EQ(info.entries[1].code, "noblank");
    EXPECT_EQ(info.entries[2].code, "[q]z_hz");
    ASSERT_EQ(all.count, 5);
    const std::int32_t kinds[5] = {-1, 0, 1, -1, 2};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(all.rows[static_cast<std::size_t>(r)].kind, kinds[r]) << r;
    EXPECT_EQ(all.rows[1].name, "红号一");

    // Reading again renews names and codes and empties the values; the ticks
    // stay with their code.
    info.entries[0].selected = 1;
    info.entries[0].tolerant = 1;
    info.entries[0].value_count = 2;
    read_common_indicators("<<<号码\r\n跨度 z_kd\r\n红号一 z_num1\r\n", info, all);
    EXPECT_EQ(info.count, 2);
    EXPECT_EQ(info.entries[0].code, "z_kd");
    EXPECT_EQ(info.entries[0].selected, 0);
    EXPECT_EQ(info.entries[0].tolerant, 0);
    EXPECT_EQ(info.entries[1].selected, 1);
    EXPECT_EQ(info.entries[1].tolerant, 1);
    EXPECT_EQ(info.entries[1].value_count, 0);
}

TEST_F(common_indicators_test, a_missing_file_is_told_and_changes_nothing) {
    tloadzbinfo& info = builder->loadzbinfo();
    tloadallinfo& all = builder->loadallinfo();
    read_common_indicators("<<<号码\r\n跨度 z_kd\r\n", info, all);
    std::vector<std::string> series{"old"};
    EXPECT_FALSE(load_common_indicators(info, all, series));
    EXPECT_FALSE(load_common_indicators(info, all, series));  // read again: told once
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "缺少系统指标集的相关文件：" + path("database/syszbcollect_p30.zbc"));
    EXPECT_EQ(series, std::vector<std::string>{"old"});
    EXPECT_EQ(info.count, 1);

    write_bytes("database/syszbcollect_p30.zbc", utf8_to_gbk("<<<和值\r\n和值    z_hz\r\n和尾    z_hw\r\n"));
    EXPECT_TRUE(load_common_indicators(info, all, series));
    EXPECT_EQ(series, std::vector<std::string>{"和值"});
    EXPECT_EQ(info.count, 2);
    EXPECT_EQ(info.entries[1].code, "z_hw");
}

TEST_F(common_indicators_test, clicks_find_indicator_cells_and_ignore_headers_and_series) {
    tloadzbinfo& info = builder->loadzbinfo();
    tloadallinfo& all = builder->loadallinfo();
    read_common_indicators("<<<号码\r\n百位 z_num1\r\n十位 z_num2\r\n<<<和值\r\n和值 z_hz\r\n", info, all);
    info.entries[1].values[0] = 3;
    info.entries[1].values[1] = 7;
    info.entries[1].value_count = 2;
    t_s_grid grid(10, 40);
    raster_canvas target(600, 400);
    draw_indicator_table(grid, info, all, target, {10, 10, 590, 390});
    EXPECT_EQ(grid.painted_rows, 6);  // the header and the five rows, no more
    EXPECT_EQ(grid.GetCellText(3, 3), "3 7 ");
    EXPECT_EQ(grid.GetCellText(0, 4), "和值");
    // the centre of cell (c, r) in the target
    auto centre = [&](int c, int r) {
        const t_s_cell& cell = grid.cells(c, r);
        return point_i{10 + cell.x + grid.GetColWidth(c) / 2, 10 + cell.y + indicator_table_row_height / 2};
    };
    struct {
        int c, r;
        std::int32_t entry, column;
    } const cases[] = {
        {0, 2, 0, 0}, {4, 3, 1, 4}, {2, 5, 2, 2}, {1, 0, -1, -1}, {0, 1, -1, -1}, {3, 4, -1, -1},
    };
    for (const auto& c : cases) {
        const indicator_table_hit hit = indicator_table_cell(grid, all, centre(c.c, c.r));
        EXPECT_EQ(hit.entry, c.entry) << c.c << "," << c.r;
        EXPECT_EQ(hit.column, c.column) << c.c << "," << c.r;
    }
    EXPECT_EQ(indicator_table_cell(grid, all, {595, 395}).entry, -1);
    // Scrolled down by two rows the first data row is the second indicator.
    grid.top_record = 3;
    draw_indicator_table(grid, info, all, target, {10, 10, 590, 390});
    EXPECT_EQ(grid.painted_rows, 4);
    EXPECT_EQ(indicator_table_cell(grid, all, centre(0, 1)).entry, 1);
}

TEST_F(common_indicators_test, the_value_range_comes_from_the_compiler_or_the_interpreter) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 0, 9}});
    std::int32_t lo = 0, hi = 0;
    ASSERT_TRUE(indicator_history_range("z_num2", lo, hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 5);
    // No precedence in the interpreter: (n1+n2)*10 = 30, 90, 70.
    ASSERT_TRUE(indicator_history_range("[q]z_num1+z_num2*10", lo, hi));
    EXPECT_EQ(lo, 30);
    EXPECT_EQ(hi, 90);
    EXPECT_FALSE(indicator_history_range("no_such_thing(", lo, hi));
    EXPECT_FALSE(indicator_history_range("[q]", lo, hi));
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
}

}  // namespace
}  // namespace luvaro
