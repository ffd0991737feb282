// The common-indicator table: reading the collection of the play way, the
// cell a click hits, and the range offered for picking values.
#include <gtest/gtest.h>

#include "combination/builder_fixture.h"
#include "combination/common_indicators.h"
#include "controls/raster_canvas.h"
#include "platform/text_codec.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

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
    EXPECT_EQ(info.entries[0].name, "百位");  // 福彩3D names its first position so
    EXPECT_EQ(info.entries[0].code, "z_num1");
    EXPECT_EQ(info.entries[1].name, "");  // a line without a blank: all of it is the code
    EXPECT_EQ(info.entries[1].code, "noblank");
    EXPECT_EQ(info.entries[2].code, "[q]z_hz");
    ASSERT_EQ(all.count, 5);
    const std::int32_t kinds[5] = {-1, 0, 1, -1, 2};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(all.rows[static_cast<std::size_t>(r)].kind, kinds[r]) << r;
    EXPECT_EQ(all.rows[1].name, "百位");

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
    EXPECT_EQ(grid.GetCellText(3, 3), "3 7");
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

class ssq_common_indicators_test : public test::ssq_builder_test {};

// On 双色球 the table is for the six reds: whatever reads the blue is left
// out, the reds' indicators stay, series included.
TEST_F(ssq_common_indicators_test, indicators_of_the_blue_are_left_out) {
    test::fill_ssq_draws(30);
    tloadzbinfo& info = builder->loadzbinfo();
    tloadallinfo& all = builder->loadallinfo();
    const auto series = read_common_indicators(
        "<<<号码\r\n红号一    z_num1\r\n副号一    f_num1\r\n<<<和值\r\n主区和值    [q]z_hz\r\n"
        "副区和值    [q]f_hz\r\n<<<遗漏\r\n红号一遗漏    [q]z_num1yl\r\n蓝号遗漏    [q]f_num1yl\r\n"
        "蓝号振幅    [q]f_num1zf\r\n混合    z_num1+f_num1\r\n",
        info, all);
    EXPECT_EQ(series, (std::vector<std::string>{"号码", "和值", "遗漏"}));
    std::vector<std::string> codes;
    for (std::int32_t i = 0; i < info.count; ++i) codes.push_back(info.entries[static_cast<std::size_t>(i)].code);
    EXPECT_EQ(codes, (std::vector<std::string>{"z_num1", "[q]z_hz", "[q]z_num1yl"}));
    EXPECT_EQ(all.count, 6);
    EXPECT_EQ(working_draw_data.RecordCount(), 30);
}

// The shipped collection of 双色球 (six reds and one blue): eleven of its
// lines are about the blue (副号一, 副区和值, 副区平均值, 副区偏度, their
// swings, 蓝号振幅, 蓝号遗漏, its swing and 副号一全局遗漏); none of them is
// offered, nor the two digit-number codes 单选号码 and 组选号码, and every
// other line is.
TEST_F(ssq_common_indicators_test, the_shipped_collection_offers_the_reds_only) {
    test::fill_ssq_draws(120);
    const std::string text = gbk_to_utf8(test::file_bytes(test::shipped_file("database/syszbcollect_p61.zbc")));
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.find("<<<") == std::string::npos) lines.push_back(line);
        at = end + 1;
    }
    tloadzbinfo& info = builder->loadzbinfo();
    tloadallinfo& all = builder->loadallinfo();
    read_common_indicators(text, info, all);
    EXPECT_EQ(info.count, static_cast<std::int32_t>(lines.size()) - 11 - 2);
    for (std::int32_t i = 0; i < info.count; ++i) {
        const std::string& code = info.entries[static_cast<std::size_t>(i)].code;
        EXPECT_EQ(code.find("f_"), std::string::npos) << code;
    }
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

// The 取值显示 cell shows the values whole: runs of three or more shortened,
// and where they still do not fit, whole values up to the room and "…" (a
// text measured here as one pixel a byte; "…" is three bytes).
// 取值显示 takes the room the other columns leave, and never less than its
// caption nor more than four times its widest text (the longest values or
// its caption) or 80 px; the name column is as wide as the longest name.
// Widths by hand, ten pixels a character.
TEST(indicator_table_widths, the_values_column_takes_the_room_left_up_to_its_most) {
    const auto ten_a_character = [](std::string_view t) {
        std::int32_t n = 0;
        for (const char c : t) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        return 10 * n;
    };
    const std::vector<std::string> names{"和值", "除3余0号码个数遗漏值"};
    struct {
        std::int32_t room;
        std::vector<std::string> names;
        std::int32_t widest_values;
        std::array<std::int32_t, 5> widths;
    } const cases[] = {
        // 选 10+20, the longest name 110+20, 取 a row's height, 容错 20+20;
        // values of 120 px may take 480
        {600, names, 120, {30, 130, indicator_table_row_height, 378, 40}},
        {1100, names, 300, {30, 130, indicator_table_row_height, 878, 40}},
        // "90-110" (60 px) on a wide page: four times it, 4 x 60, not the 878 px left
        {1100, names, 60, {30, 130, indicator_table_row_height, 240, 40}},
        // "1 2" (30 px): four times the caption, 4 x 40
        {1100, names, 30, {30, 130, indicator_table_row_height, 160, 40}},
        // values far longer than the page: the room left
        {1100, names, 2000, {30, 130, indicator_table_row_height, 878, 40}},
        // too little room: 取值显示 keeps its caption, 40+20, and the table is wider than the room
        {250, names, 120, {30, 130, indicator_table_row_height, 60, 40}},
        // no names yet: the name column as wide as its caption 指标名称
        {300, {}, 120, {30, 60, indicator_table_row_height, 148, 40}},
        // a name longer than 除3余0号码个数遗漏值 gives up its tail: 110+20
        {600, {"和值", "红号一到三之和与跨度的组合值"}, 120, {30, 130, indicator_table_row_height, 378, 40}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(indicator_table_widths(c.room, c.names, ten_a_character, c.widest_values), c.widths) << c.room;
}

TEST(values_cell_text, the_values_show_whole_within_the_cell) {
    const auto bytes = [](std::string_view t) { return static_cast<std::int32_t>(t.size()); };
    std::vector<std::int32_t> run;
    for (int v = 100; v <= 183; ++v) run.push_back(v);
    EXPECT_EQ(values_cell_text(run, 20, bytes), "100-183");
    const std::vector<std::int32_t> mixed{1, 2, 5, 6, 7, 9};
    EXPECT_EQ(values_cell_text(mixed, 20, bytes), "1 2 5-7 9");
    std::vector<std::int32_t> odd;
    for (int v = 101; v <= 199; v += 2) odd.push_back(v);
    // "101 103 105" is 11 bytes, " …" 4 more: 15 fits, a fourth value would not
    EXPECT_EQ(values_cell_text(odd, 16, bytes), "101 103 105 …");
    EXPECT_EQ(values_cell_text(odd, 3, bytes), "…");
    EXPECT_EQ(values_cell_text({}, 10, bytes), "");
}

}  // namespace
}  // namespace luvaro
