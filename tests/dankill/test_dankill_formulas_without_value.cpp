// Formulas that give no value and values that name nothing, on 福彩3D and
// 双色球: a formula of a scheme that does not compile is shown as such and
// judged, listed and counted nowhere; the forecast row marks a value that is
// no number of the game as the issue rows do; a forecast that names nothing
// is not handed over; the rows judged on nothing are not painted as all
// right; the statistics and the shape panel write the game's numbers as the
// game writes them. Expected cells worked by hand from the draws below.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dankill/dankill_handover.h"
#include "dankill/dankill_kernels.h"
#include "dankill/dankill_paint.h"
#include "dankill/dankill_stats.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "support/fc3d_history.h"
#include "support/recording_canvas.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

constexpr const char* no_kill_message =
    "预测期没有可转换的杀号：各公式的预测值都不是本彩种的号码或取值，或公式有误。未添加过滤条件。";
constexpr const char* no_dan_message =
    "预测期没有可转换的定胆号码：各公式的预测值都不是本彩种的号码或取值，或公式有误。未添加过滤条件。";

class FormulasWithoutValue : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        test::use_fc3d_game();
    }
    // Draws of 福彩3D (three digits) or 双色球 (six reds and the blue), issues 2024001, ...
    static void draws(const std::vector<std::vector<int>>& rows) {
        working_draw_data.Clear(false);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, 2024001 + static_cast<int>(i));
            for (std::size_t p = 0; p < rows[i].size(); ++p)
                working_draw_data.SetFieldValue(static_cast<int>(p) + 1, rows[i][p]);
        }
    }
    static panel_run_result run(panel_kind kind, std::vector<std::string> formulas, std::string code = {}) {
        panel_run_input in;
        in.kind = kind;
        in.formulas = std::move(formulas);
        in.start_issue = "2024001";
        in.selfsh_code = std::move(code);
        return *run_panel(in, run_observer{});
    }
};

// 福彩3D, draws 123, 055, 468. "abc" does not compile: every row shows it,
// none judges it; the formula 4 beside it is judged as always.
TEST_F(FormulasWithoutValue, AFormulaThatDoesNotCompileIsJudgedOnNoRowOfADigitGame) {
    draws({{1, 2, 3}, {0, 5, 5}, {4, 6, 8}});
    const panel_run_result kill = run(panel_kind::hmsh, {"abc", "4"});
    const grid_model& g = kill.grid;
    ASSERT_EQ(g.rows, 7);
    ASSERT_EQ(g.cols, 10);
    struct row_case {
        int row;
        const char* first;
        const char* second;
        const char* list;
        const char* wrong_count;
        const char* wrong_formulas;
        const char* wrong_numbers;
    };
    const row_case rows[] = {
        {1, "公式有误", "4    正确", " 4", "0", "", ""},
        {2, "公式有误", "4    正确", " 4", "0", "", ""},
        {3, "公式有误", "4", " 4", "1", "2,", "4,"},
        {4, "公式有误", "4", " 4", "", "", ""},  // the forecast row
    };
    for (const row_case& c : rows) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(g.at(c.row, 3), c.first);
        EXPECT_EQ(g.at(c.row, 4), c.second);
        EXPECT_EQ(g.at(c.row, 5), c.list);
        EXPECT_EQ(g.at(c.row, 6), c.wrong_count);
        EXPECT_EQ(g.at(c.row, 7), c.wrong_formulas);
        EXPECT_EQ(g.at(c.row, 9), c.wrong_numbers);
    }
    EXPECT_EQ(g.at(6, 3), "");      // no accuracy for a formula judged nowhere
    EXPECT_EQ(g.at(6, 4), "66.7");  // 2 of 3
    EXPECT_EQ(kill.judged, (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(kill.rights, (std::vector<std::int32_t>{0, 2}));
    for (std::int32_t v : kill.values[0]) EXPECT_EQ(v, no_value);
    EXPECT_TRUE(kill.message.starts_with("第1条公式有误：")) << kill.message;

    // A dan: 5 is drawn in 055 only.
    const panel_run_result dan = run(panel_kind::hmtd, {"abc", "5"});
    EXPECT_EQ(dan.grid.at(1, 3), "公式有误");
    EXPECT_EQ(dan.grid.at(2, 4), "5    正确");
    EXPECT_EQ(dan.grid.at(1, 6), "0");  // no formula right at 123
    EXPECT_EQ(dan.grid.at(6, 3), "");
    EXPECT_EQ(dan.grid.at(6, 4), "33.3");

    // 自定义杀 of the sum (6, 10, 18): the value 10 is killed wrongly once.
    const panel_run_result own = run(panel_kind::selfsh, {"abc", "10"}, "z_hz");
    const grid_model& s = own.grid;
    EXPECT_EQ(s.at(1, 4), "公式有误");
    EXPECT_EQ(s.at(1, 5), "10    正确");
    EXPECT_EQ(s.at(1, 6), " 10 ");
    EXPECT_EQ(s.at(1, 7), "0");
    EXPECT_EQ(s.at(2, 7), "1");
    EXPECT_EQ(s.at(2, 8), "2 ");
    EXPECT_EQ(s.at(4, 4), "公式有误");
    EXPECT_EQ(s.at(6, 4), "");
    EXPECT_EQ(s.at(6, 5), "66.7");
}

// 双色球, reds 01 05 09 14 22 30, 02 05 11 19 27 33, 01 03 14 20 25 31:
// z_num1-1 gives 0, 1, 0 and -1 on the forecast row (every field 0). A value
// that is no red is 无效 on every row, the forecast row included.
TEST_F(FormulasWithoutValue, OnALottoTheUnreadAndTheNoNumbersCountForNothingAndTheForecastSaysSo) {
    test::use_ssq_zones();
    draws({{1, 5, 9, 14, 22, 30, 7}, {2, 5, 11, 19, 27, 33, 16}, {1, 3, 14, 20, 25, 31, 3}});
    const panel_run_result kill = run(panel_kind::hmsh, {"abc", "z_num1-1"});
    const grid_model& g = kill.grid;
    struct row_case {
        int row;
        const char* first;
        const char* second;
        const char* list;
        const char* wrong_count;
    };
    const row_case rows[] = {
        {1, "公式有误", "0    无效", "", "0"},
        {2, "公式有误", "1    正确", " 01", "0"},
        {3, "公式有误", "0    无效", "", "0"},
        {4, "公式有误", "-1    无效", "", ""},
    };
    for (const row_case& c : rows) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(g.at(c.row, 3), c.first);
        EXPECT_EQ(g.at(c.row, 4), c.second);
        EXPECT_EQ(g.at(c.row, 5), c.list);
        EXPECT_EQ(g.at(c.row, 6), c.wrong_count);
    }
    EXPECT_EQ(g.at(6, 3), "");
    EXPECT_EQ(g.at(6, 4), "100");  // 1 right of the 1 judged
    EXPECT_EQ(kill.judged, (std::vector<std::int32_t>{0, 1}));
    // The blue panel marks its forecast alike: f_num1 on the forecast row is 0.
    const panel_run_result blue = run(panel_kind::lmsh, {"f_num1"});
    EXPECT_EQ(blue.grid.at(4, 3), "0    无效");
    EXPECT_EQ(blue.grid.at(1, 3), "7");  // 7 was the blue drawn: wrong
}

// 预测转至过滤 with a forecast that names no number hands over nothing.
TEST_F(FormulasWithoutValue, AForecastThatNamesNothingIsNotHandedOver) {
    test::use_ssq_zones();
    // The last draw's reds sum to 80: ref(z_hw,1) forecasts 0, no red.
    draws({{2, 5, 11, 19, 27, 33, 16}, {1, 5, 9, 14, 22, 29, 7}});
    const panel_run_result shipped = run(panel_kind::hmsh, {"ref(z_hw,1)"});
    EXPECT_EQ(shipped.grid.at(3, 3), "0    无效");
    struct case_row {
        panel_kind panel;
        std::vector<std::string> formulas;
        const char* message;  // null: handed over
        std::vector<std::uint8_t> numbers;
    };
    const case_row ssq_cases[] = {
        {panel_kind::hmsh, {"ref(z_hw,1)"}, no_kill_message, {}},
        {panel_kind::hmsh, {"ref(z_hw,1)", "abc"}, no_kill_message, {}},
        {panel_kind::hmtd, {"ref(z_hw,1)"}, no_dan_message, {}},
        {panel_kind::hmsh, {"ref(z_hw,1)", "7"}, nullptr, {7}},
    };
    for (const case_row& c : ssq_cases) {
        SCOPED_TRACE(c.formulas.size());
        const panel_run_result r = run(c.panel, c.formulas);
        const int n = static_cast<int>(c.formulas.size());
        if (c.message == nullptr) {
            EXPECT_EQ(forecast_group(c.panel, r.grid, n, 1, 33).numbers, c.numbers);
            continue;
        }
        try {
            forecast_group(c.panel, r.grid, n, 1, 33);
            ADD_FAILURE() << "an empty group was handed over";
        } catch (const error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // 福彩3D: 10 is no digit, abc no formula.
    test::use_fc3d_game();
    draws({{1, 2, 3}, {4, 5, 6}});
    const panel_run_result digits = run(panel_kind::hmsh, {"10", "abc"});
    EXPECT_THROW(forecast_group(panel_kind::hmsh, digits.grid, 2, 0, 9), error);
    EXPECT_EQ(forecast_group(panel_kind::hmsh, run(panel_kind::hmsh, {"10", "3"}).grid, 2, 0, 9).numbers,
              (std::vector<std::uint8_t>{3}));
    // 自定义杀 with every forecast outside its range takes every value: nothing to hand over.
    const panel_run_result own = run(panel_kind::selfsh, {"30", "abc"}, "z_hz");
    EXPECT_THROW(selfsh_forecast_condition(own.grid, 2, "z_hz", "和值", 0, 27), error);
}

// A kill row whose every value was 无效 was judged on nothing: white, as the
// dan panels leave such a row; a row of right and 无效 values is all right.
TEST_F(FormulasWithoutValue, RowsJudgedOnNothingAreNotPaintedAllRight) {
    grid_model g;
    g.reset(6, 10);
    const std::vector<std::vector<std::string>> rows{
        {"序号", "期号", "开奖号", "公式1", "公式2", "杀号列表", "杀错的公式个数", "a", "b", "c"},
        {"1", "2024001", "01 05 09 14 22 30", "0    无效", "34    无效", "", "0", "", "0", ""},
        {"2", "2024002", "02 05 11 19 27 33", "1    正确", "34    无效", " 01", "0", "", "0", ""},
        {"3", "2024003", "01 03 14 20 25 31", "公式有误", "0    无效", "", "0", "", "0", ""},
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < g.cols; ++c) g.at(static_cast<int>(r), c) = rows[r][static_cast<std::size_t>(c)];
    const rect_i cell{100, 20, 180, 40};
    const auto back = [&](panel_kind p, const grid_model& grid, int row, int col) {
        test::recording_canvas c(400, 100);
        paint_dankill_cell(c, cell, p, grid, row, col, false);
        colour_t last = colour_invalid;
        for (const auto& s : *c.shapes)
            if (s.kind == test::shape_kind::fill) last = s.brush.colour;
        return last;
    };
    const colour_t green = rgb(139, 248, 145);
    for (int col : {0, 3, 5}) {
        EXPECT_EQ(back(panel_kind::hmsh, g, 1, col), colour_white) << col;
        EXPECT_EQ(back(panel_kind::hmsh, g, 2, col), green) << col;
        EXPECT_EQ(back(panel_kind::hmsh, g, 3, col), colour_white) << col;
    }
    // The blue panel (list and count columns at the end) alike.
    const std::vector<std::vector<std::string>> blue{
        {"序号", "期号", "副区号码", "公式1", "杀号列表", "杀错的公式个数", "杀错的公式序号"},
        {"1", "2024001", "07 ", "0    无效", "", "0", ""},
        {"2", "2024002", "16 ", "3    正确", " 03", "0", ""},
    };
    grid_model b;
    b.reset(5, 7);  // header, two issues, header, accuracy
    for (std::size_t r = 0; r < blue.size(); ++r)
        for (int c = 0; c < b.cols; ++c) b.at(static_cast<int>(r), c) = blue[r][static_cast<std::size_t>(c)];
    EXPECT_EQ(back(panel_kind::lmsh, b, 1, 3), colour_white);
    EXPECT_EQ(back(panel_kind::lmsh, b, 2, 3), green);
}

// 多期统计 writes the numbers as the kill lists of the grid write them.
TEST_F(FormulasWithoutValue, TheStatisticsLinesWriteTheGamesNumbers) {
    stats_line line;
    line.issue = "2024001";
    line.numbers = {9, 21};
    line.drawn = 1;
    stats_line forecast;
    forecast.forecast = true;
    forecast.numbers = {9};
    test::use_ssq_zones();
    EXPECT_EQ(stats_line_text(line), "2024001期  提取2个：09 21  开出1个");
    EXPECT_EQ(stats_line_text(forecast), "预测期  提取1个：09");
    test::use_fc3d_game();
    line.numbers = {9};
    line.drawn = 0;
    EXPECT_EQ(stats_line_text(line), "2024001期  提取1个：9  开出0个");
}

// 形态及常用指标荐杀 with the line 百位 z_num1: on 双色球 the first red, in
// two digits as the draw writes it; on 福彩3D the hundreds digit as it stands.
TEST_F(FormulasWithoutValue, TheFirstRedOfTheShapePanelIsWrittenAsANumber) {
    shape_choice choice;
    choice.mode = xtjs_zb_mode;
    choice.zb_item = "百位    z_num1";
    struct game_case {
        bool ssq;
        std::vector<std::vector<int>> rows;
        const char* first;
        const char* second;
        const char* formula;  // ref(z_num1,1) on the second row
        const char* list;
    };
    const game_case cases[] = {
        {true, {{1, 5, 9, 14, 22, 30, 7}, {4, 6, 14, 21, 22, 33, 11}}, "01", "04", "01    正确", " 01"},
        {false, {{1, 2, 3}, {4, 5, 6}}, "1", "4", "1    正确", " 1"},
    };
    for (const game_case& c : cases) {
        SCOPED_TRACE(c.ssq);
        if (c.ssq) test::use_ssq_zones();
        else test::use_fc3d_game();
        draws(c.rows);
        panel_run_input in;
        in.kind = panel_kind::xtjs;
        in.formulas = {"ref(z_num1,1)"};
        in.start_issue = "2024001";
        in.shape = ShapeInfo(choice, current_game);
        EXPECT_EQ(in.shape.display, c.ssq ? value_display::two_digits : value_display::decimal);
        const panel_run_result r = *run_panel(in, run_observer{});
        EXPECT_EQ(r.grid.at(1, 3), c.first);
        EXPECT_EQ(r.grid.at(2, 3), c.second);
        EXPECT_EQ(r.grid.at(2, 4), c.formula);
        EXPECT_EQ(r.grid.at(2, 5), c.list);
    }
}

}  // namespace
}  // namespace luvaro
