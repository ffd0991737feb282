// Picks in the selection row "选号区" of a vertical trend chart and the plans
// of 转至过滤, on small hand-made histories drawn onto the page's grid.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "support/fc3d_history.h"
#include "support/recording_canvas.h"
#include "trend/chart_picks.h"
#include "trend/trend_frame.h"
#include "trend/vertical_chart.h"

namespace luvaro {
namespace {

// The grid's ten spare colours, as the grid is made.
const colour_t spare[10] = {rgb(166, 202, 240), rgb(255, 142, 98), rgb(0, 255, 0),   rgb(255, 255, 0),
                            rgb(222, 142, 253), rgb(204, 255, 128), rgb(0, 128, 0),   rgb(255, 255, 255),
                            rgb(125, 3, 171),   rgb(255, 0, 255)};

titem_data_info item(std::uint8_t kind, std::string caption, std::string formula, std::int32_t from = 0,
                     std::int32_t to = 9) {
    titem_data_info i;
    i.str_caption = std::move(caption);
    i.str_zb = std::move(formula);
    i.grid_style = kind;
    i.zbqz_from = from;
    i.zbqz_to = to;
    return i;
}

class chart_picks_test : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_fc3d_game();
        working_draw_data.SetRecordCount(0);
        for (std::int32_t k = 0; k < 5; ++k) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, 2024001 + k);
            working_draw_data.SetFieldValue(1, k);
            working_draw_data.SetFieldValue(2, 9 - k);
            working_draw_data.SetFieldValue(3, 2 * k);
        }
        grid_ = std::make_unique<t_s_grid>(300, 80);
        set_vertical_grid_colours(*grid_);
        tz_ = make_feature_tables();
    }
    void TearDown() override {
        working_draw_data.SetRecordCount(0);
        fbd_selection_mode = 0;
    }

    // Refreshes and draws a chart of items over the five draws; sel_ is the selection row.
    void show(const std::vector<titem_data_info>& items) {
        tgrid_item c;
        for (std::size_t k = 0; k < items.size(); ++k) c.items[k] = items[k];
        c.chart_item_count = static_cast<std::int32_t>(items.size());
        std::string message;
        chart_ = refresh_vertical_chart(*grid_, c, 1, 5, message);
        ASSERT_TRUE(message.empty()) << message;
        redraw();
        ASSERT_GT(sel_, 2);
        ASSERT_EQ(grid_->GetCellText(0, sel_), "选号区");
    }
    void redraw() {
        test::recording_canvas canvas(1200, 20 + 22 * 20);
        sel_ = draw_vertical_chart(*grid_, chart_, canvas, 20, tz_).selection_row;
    }
    selection_click click(std::int32_t col, const std::string* chart_name = nullptr) {
        return click_selection_row(*grid_, chart_, col, sel_, tz_, chart_name);
    }
    const t_s_cell& cell(std::int32_t col) const { return grid_->cells(col, sel_); }
    // The columns of the selection row holding a pick, from col to col + n - 1.
    std::vector<std::int32_t> picked(std::int32_t col, std::int32_t n) const {
        std::vector<std::int32_t> out;
        for (std::int32_t c = col; c < col + n; ++c)
            if (cell(c).tag == 1) out.push_back(c);
        return out;
    }
    static void expect_pick(const t_s_cell& c, const std::string& text, colour_t fill) {
        EXPECT_EQ(c.text, text);
        EXPECT_EQ(c.tag, 1);
        EXPECT_EQ(c.shape, 2);  // ellipse
        EXPECT_EQ(c.shape_pen.style, pen_clear);
        EXPECT_EQ(c.shape_brush_colour, fill);
        EXPECT_EQ(c.font.colour, colour_white);
    }

    std::unique_ptr<t_s_grid> grid_;
    feature_tables tz_;
    vertical_chart chart_;
    std::int32_t sel_ = -1;
};

// ---------------------------------------------------------------- 走势图

TEST_F(chart_picks_test, a_feature_item_picks_its_classes_in_the_even_columns_only) {
    titem_data_info jo = item(kind_trend, "百位", "z_num1");
    jo.tz_style = 1;  // 奇偶: 奇 in column 2, 偶 in column 4, column 3 between them
    ASSERT_NO_FATAL_FAILURE(show({jo}));
    const selection_click odd = click(3);
    EXPECT_EQ(odd.what, selection_click::effect::nothing);
    EXPECT_FALSE(odd.redraw);
    EXPECT_EQ(picked(2, 3), std::vector<std::int32_t>{});

    const std::string chart = "图一";
    const selection_click even = click(4, &chart);
    EXPECT_EQ(even.what, selection_click::effect::picked);
    EXPECT_TRUE(even.redraw);
    expect_pick(cell(4), "偶", spare[0]);  // the first item of the chart: spare colour 0
    EXPECT_EQ(even.clicked_value, 1);       // the class, not the column's value
    EXPECT_EQ(even.formula, "jo(z_num1)");
    EXPECT_EQ(even.cond_name, "图一之百位奇偶");
    // 奇 under no chart node: the name without the chart's
    const selection_click first = click(2);
    EXPECT_EQ(first.clicked_value, 0);
    EXPECT_EQ(first.cond_name, "百位奇偶");
}

TEST_F(chart_picks_test, a_trend_item_holds_one_pick_which_a_second_click_drops) {
    titem_data_info a = item(kind_trend, "和值尾", "z_hz%10");
    titem_data_info b = item(kind_trend, "十位", "z_num2", 3, 9);  // columns 12..18 for 3..9
    b.szws = 2;
    ASSERT_NO_FATAL_FAILURE(show({a, b}));
    ASSERT_EQ(chart_.items[1].col_from, 12);
    selection_click r = click(12 + 4);
    EXPECT_EQ(r.what, selection_click::effect::picked);
    EXPECT_EQ(r.clicked_value, 7);  // 3 + offset 4
    EXPECT_EQ(r.formula, "z_num2");
    expect_pick(cell(16), "07", spare[1]);  // padded to two digits; an odd position: spare colour 1
    // another value of the same item moves the pick, the other item keeps its own
    click(2 + 5);
    click(12 + 1);
    EXPECT_EQ(picked(12, 7), std::vector<std::int32_t>{13});
    EXPECT_EQ(cell(16).text, "");
    EXPECT_EQ(cell(16).shape, 0);
    EXPECT_EQ(picked(2, 10), std::vector<std::int32_t>{7});
    // the spare row keeps the picks for the next drawing
    redraw();
    EXPECT_EQ(picked(12, 7), std::vector<std::int32_t>{13});
    EXPECT_EQ(cell(13).text, "04");
    // the pick clicked again is dropped, and stays dropped after the drawing
    r = click(13);
    EXPECT_EQ(r.what, selection_click::effect::dropped);
    EXPECT_TRUE(r.redraw);
    redraw();
    EXPECT_EQ(picked(12, 7), std::vector<std::int32_t>{});
    EXPECT_EQ(picked(2, 10), std::vector<std::int32_t>{7});
    // another chart: the spare row is emptied by the next drawing
    grid_->spare_dirty = true;
    redraw();
    EXPECT_EQ(picked(2, 10), std::vector<std::int32_t>{});
}

TEST_F(chart_picks_test, a_word_list_names_the_pick) {
    titem_data_info w = item(kind_trend, "百位大小", "if(z_num1>4,1,0)", 0, 1);
    w.str_a = "小\\大";
    ASSERT_NO_FATAL_FAILURE(show({w}));
    const selection_click r = click(3);
    expect_pick(cell(3), "大", spare[0]);
    EXPECT_EQ(r.clicked_value, 1);
}

TEST_F(chart_picks_test, single_and_list_items_and_the_fixed_columns_take_no_picks) {
    titem_data_info single = item(kind_single, "和值", "z_hz");
    titem_data_info list = item(kind_list, "号码", "z_num1");
    list.str_b = "1,2,3";
    ASSERT_NO_FATAL_FAILURE(show({single, list}));
    for (std::int32_t col : {0, 1, 2, 3}) {
        const selection_click r = click(col);
        EXPECT_EQ(r.what, selection_click::effect::nothing) << col;
        EXPECT_TRUE(r.redraw) << col;
        EXPECT_EQ(cell(col).tag, 0) << col;
    }
}

// ---------------------------------------------------------------- 分布图

TEST_F(chart_picks_test, distribution_picks_are_coloured_against_every_pick_of_the_item) {
    // fbd_sxp against the picks: 0 when the value is above their rounded
    // mean, 2 when equal, 1 when below
    titem_data_info d = item(kind_distribution, "分布", "z_num1");
    d.str_b = "z_num1\\z_num2\\z_num3\\fbd_sxp(z_num1,z_num2,z_num3)";
    ASSERT_NO_FATAL_FAILURE(show({d}));
    EXPECT_EQ(click(2 + 2).what, selection_click::effect::coloured);
    EXPECT_EQ(click(2 + 6).what, selection_click::effect::coloured);
    // picks 2 and 6, mean 4
    expect_pick(cell(4), "2", spare[1]);
    expect_pick(cell(8), "6", spare[0]);
    EXPECT_EQ(fbd_selection_mode, 1);
    EXPECT_EQ(fbd_selection_low, 0);
    EXPECT_EQ(fbd_selection_high, 9);
    for (std::size_t x = 0; x <= 9; ++x) EXPECT_EQ(fbd_selected_values[x], x == 2 || x == 6 ? 1 : 0) << x;
    // a third pick, 4: the mean stays 4 and 4 is equal to it
    click(2 + 4);
    EXPECT_EQ(cell(6).shape_brush_colour, spare[2]);
    EXPECT_EQ(cell(4).shape_brush_colour, spare[1]);
    EXPECT_EQ(cell(8).shape_brush_colour, spare[0]);
    // dropping 6 recolours the rest: mean 3, so 4 is above and 2 below
    EXPECT_EQ(click(2 + 6).what, selection_click::effect::dropped);
    EXPECT_EQ(cell(8).tag, 0);
    EXPECT_EQ(cell(6).shape_brush_colour, spare[0]);
    EXPECT_EQ(cell(4).shape_brush_colour, spare[1]);
    EXPECT_EQ(fbd_selected_values[6], 0);
    // the drawing clears the flag again and the picks come back from the spare row
    redraw();
    EXPECT_EQ(fbd_selection_mode, 0);
    EXPECT_EQ(picked(2, 10), (std::vector<std::int32_t>{4, 6}));
}

TEST_F(chart_picks_test, a_negative_colour_counts_back_from_the_last_spare_colour) {
    // fbd_dx: 1 below 5, else 0; minus 2 gives -1 and -2
    titem_data_info d = item(kind_distribution, "分布", "z_num1");
    d.str_b = "z_num1\\fbd_dx(z_num1)-2";
    ASSERT_NO_FATAL_FAILURE(show({d}));
    click(2 + 3);
    click(2 + 7);
    expect_pick(cell(5), "3", spare[9]);
    expect_pick(cell(9), "7", spare[8]);
}

TEST_F(chart_picks_test, a_distribution_without_colour_formula_takes_no_pick) {
    titem_data_info d = item(kind_distribution, "分布", "z_num1");
    d.str_b = "";
    ASSERT_NO_FATAL_FAILURE(show({d}));
    const selection_click r = click(2 + 3);
    EXPECT_EQ(r.message, "函数指标有误!");
    EXPECT_FALSE(r.redraw);
    EXPECT_EQ(cell(5).tag, 0);
    redraw();
    EXPECT_EQ(cell(5).text, "");
}

// ---------------------------------------------------------------- 转至过滤

TEST(filter_plan, a_list_chart_is_refused) {
    const item_filter_plan p = filter_plan_of(item(kind_list, "号码", "z_num1"), nullptr);
    EXPECT_EQ(p.how, item_filter_plan::route::refused);
    EXPECT_EQ(p.message, "列表图暂不支持形成过滤条件。");
}

TEST(filter_plan, a_distribution_offers_its_numbers_hit_counts_and_parts) {
    titem_data_info d = item(kind_distribution, "三位分布", "z_num1", 2, 6);
    d.str_b = "z_num1\\z_num2\\z_num3\\fbd_jo(z_num1)";
    const std::string chart = "图一";
    const item_filter_plan p = filter_plan_of(d, &chart);
    EXPECT_EQ(p.how, item_filter_plan::route::number_group);
    EXPECT_EQ(p.numbers, (std::vector<std::string>{"2", "3", "4", "5", "6"}));
    EXPECT_EQ(p.hit_counts, (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(p.parts, (std::vector<std::string>{"z_num1", "z_num2", "z_num3"}));
    EXPECT_EQ(p.name, "图一之三位分布");
}

TEST(filter_plan, a_feature_item_offers_its_legend_and_exports_the_class) {
    titem_data_info jo = item(kind_trend, "百位", "z_num1", 3, 9);
    jo.tz_style = 1;
    const item_filter_plan p = filter_plan_of(jo, nullptr);
    EXPECT_EQ(p.how, item_filter_plan::route::value_list);
    EXPECT_EQ(p.code, "jo(z_num1)");
    EXPECT_EQ(p.name, "百位奇偶");
    EXPECT_EQ(p.entries, (std::vector<std::string>{"0= 奇", "1= 偶"}));
    const int ticked[] = {1};
    EXPECT_EQ(plan_allowed_values(p, ticked), std::vector<std::int32_t>{1});  // 偶, whatever the range
    EXPECT_EQ(feature_legend(6), (std::vector<std::string>{"0= 0路", "1= 1路", "2= 2路"}));
    EXPECT_EQ(feature_legend(11), (std::vector<std::string>{"0= 冷", "1= 温", "2= 热"}));
    EXPECT_EQ(feature_legend(12), std::vector<std::string>{});
}

TEST(filter_plan, words_and_padded_values_export_the_value_of_the_entry) {
    titem_data_info w = item(kind_single, "形态", "z_num1%3", 3, 5);
    w.str_a = "小\\中\\大";
    item_filter_plan p = filter_plan_of(w, nullptr);
    EXPECT_EQ(p.how, item_filter_plan::route::value_list);
    EXPECT_EQ(p.entries, (std::vector<std::string>{"3 = 小", "4 = 中", "5 = 大"}));
    const int last[] = {0, 2};
    EXPECT_EQ(plan_allowed_values(p, last), (std::vector<std::int32_t>{3, 5}));

    titem_data_info padded = item(kind_trend, "和值", "z_hz", 8, 11);
    padded.szws = 2;
    p = filter_plan_of(padded, nullptr);
    EXPECT_EQ(p.how, item_filter_plan::route::value_list);
    EXPECT_EQ(p.entries, (std::vector<std::string>{"08", "09", "10", "11"}));
    const int two[] = {1, 3};
    EXPECT_EQ(plan_allowed_values(p, two), (std::vector<std::int32_t>{9, 11}));

    // a padded range past 2000 cannot be a value condition: nothing happens
    padded.zbqz_to = 2001;
    EXPECT_EQ(filter_plan_of(padded, nullptr).how, item_filter_plan::route::none);
    // plain values go to the builder's own export of the formula
    p = filter_plan_of(item(kind_trend, "和值", "z_hz", 0, 27), nullptr);
    EXPECT_EQ(p.how, item_filter_plan::route::whole_formula);
    EXPECT_EQ(p.code, "z_hz");
    EXPECT_EQ(p.name, "和值");
}

TEST(filter_plan, the_hit_count_line) {
    const std::int32_t counts[] = {0, 2};
    EXPECT_EQ(hit_count_condition_line("甲", true, counts), "甲  容错  取值: 0 2 ");
    EXPECT_EQ(hit_count_condition_line("甲", false, counts), "甲  取值: 0 2 ");
}

}  // namespace
}  // namespace luvaro
