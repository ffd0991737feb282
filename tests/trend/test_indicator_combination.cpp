// 指标组合's formula, panels, axis rules and common-combination lines, with
// values worked out by hand; the series over the shipped 福彩3D history
// against plain loops over the digits.
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/raster_canvas.h"
#include "data/data_globals.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/indicator_globals.h"
#include "support/fc3d_history.h"
#include "trend/indicator_combination.h"
#include "trend/series_chart.h"

namespace luvaro {
namespace {

// Builds a choice as the page would start it for this type: the second of each field pair is the
// parameter's start value, the first its label. The feature item and the value list keep their
// defaults, item 0 and "1,2".
combination_choice of(combine_type t) {
    combination_choice c;
    c.type = t;
    const combination_panel p = combination_panel_of(t);
    for (std::size_t k = 0; k < 5; ++k) c.params[k] = p.fields[k].second;
    return c;
}

// The codes of the filled boxes come first, then what the type adds: the item number for a
// feature, the value list after jgf for value_count, and otherwise as many parameters as the type
// uses. That is five for cold_warm_hot, four for count_related, two for range_count and none for
// tail_pattern.
TEST(CombinationFormula, EachFunctionTypeOverTheStartBoxes) {
    const combination_boxes boxes = default_combination_boxes();
    struct row {
        combine_type type;
        const char* formula;
    };
    for (const row& r : {row{combine_type::feature, "combine(z_num1,z_num2,z_num3,0)"},
                         row{combine_type::omission_toall, "combine_yl_toall(z_num1,z_num2,z_num3,1)"},
                         row{combine_type::count_related, "combine_cs(z_num1,z_num2,z_num3,5,3,5,1)"},
                         row{combine_type::cold_warm_hot, "combine_lwr(z_num1,z_num2,z_num3,5,1,3,1,1)"},
                         row{combine_type::range_count, "combine_count(z_num1,z_num2,z_num3,1,2)"},
                         row{combine_type::value_count, "combine_count_v(z_num1,z_num2,z_num3,jgf,1,2)"},
                         row{combine_type::tail_pattern, "combine_wdxt(z_num1,z_num2,z_num3)"}})
        EXPECT_EQ(combination_formula(boxes, of(r.type)), r.formula);
    combination_choice none = of(combine_type::value_count);
    // The jgf mark stays when the list is empty, and no comma follows it.
    none.values = "";
    EXPECT_EQ(combination_formula(boxes, none), "combine_count_v(z_num1,z_num2,z_num3,jgf)");
    // parameters are trimmed; a feature other than item 0
    combination_choice range = of(combine_type::range_count);
    range.params[0] = " 0 ";
    EXPECT_EQ(combination_formula(boxes, range), "combine_count(z_num1,z_num2,z_num3,0,2)");
    combination_choice span = of(combine_type::feature);
    span.feature = 7;
    EXPECT_EQ(combination_formula(boxes, span), "combine(z_num1,z_num2,z_num3,7)");
}

TEST(CombinationFormula, EmptyBoxesAreSkippedAndABareCodeCounts) {
    EXPECT_EQ(combination_formula(combination_boxes{}, of(combine_type::feature)), "combine(,0)");
    combination_boxes b{};
    b[1] = "z_num2";
    b[4] = "跨度   z_kd";
    b[5] = "   ";
    // Codes keep the order of their boxes, and a box of blanks counts as empty, so no stray comma
    // appears between or after them.
    EXPECT_EQ(box_code_list(b), "z_num2,z_kd");
    // no selected feature counts as item 0
    combination_choice c = of(combine_type::feature);
    c.feature = -1;
    EXPECT_EQ(combination_formula(b, c), "combine(z_num2,z_kd,0)");
}

TEST(CombinationTitle, FeatureNameForFeaturesElseTheFormula) {
    combination_choice c = of(combine_type::feature);
    EXPECT_EQ(combination_title(c, "combine(z_num1,0)"), "当前指标组合的奇数个数的走势图");
    // The title looks the name up by item number and ignores the formula for a feature, as the
    // placeholder "x" shows.
    c.feature = 29;
    EXPECT_EQ(combination_title(c, "x"), "当前指标组合的尾和的走势图");
    EXPECT_EQ(combination_title(of(combine_type::tail_pattern), "combine_wdxt(z_num1)"), "combine_wdxt(z_num1)的走势图");
}

TEST(CombinationPanel, WhichPanelShowsAndWhatTheParametersHold) {
    EXPECT_TRUE(combination_panel_of(combine_type::feature).features);
    EXPECT_FALSE(combination_panel_of(combine_type::feature).params);
    const combination_panel lwr = combination_panel_of(combine_type::cold_warm_hot);
    EXPECT_TRUE(lwr.params);
    EXPECT_EQ(lwr.fields[2], (std::pair<std::string, std::string>{"热码下界", "3"}));
    EXPECT_EQ(lwr.fields[4], (std::pair<std::string, std::string>{"指标序数", "1"}));
    const combination_panel cs = combination_panel_of(combine_type::count_related);
    EXPECT_EQ(cs.fields[3].first, "0代表重复不累加");
    EXPECT_TRUE(cs.fields[4].first.empty());  // p5 hidden
    for (combine_type t : {combine_type::tail_pattern, combine_type::value_count}) {
        EXPECT_FALSE(combination_panel_of(t).features);
        EXPECT_FALSE(combination_panel_of(t).params);
    }
}

TEST(BoxText, SplitForTheChooserAndWrittenBack) {
    EXPECT_EQ(split_box_text(" 百位  z_num1 "), (std::pair<std::string, std::string>{"百位", "z_num1"}));
    EXPECT_EQ(split_box_text("z_hz"), (std::pair<std::string, std::string>{"z_hz", "z_hz"}));
    // Blanks inside the expression are removed, which leaves a single blank to part name from
    // code.
    EXPECT_EQ(chosen_box_text("我的", "z_num1 + z_num2"), "我的 z_num1+z_num2");
}

TEST(SeriesAxis, FirstDrawingShowsTheNewestPageOrKeepsTheRange) {
    // The bar is set up once count - 1 reaches the page of 70. With 60 points the axis keeps its
    // start range 0 to 25; with 100 it shows the last 70, from 100 - 69 = 31 to 100, and the bar
    // runs to 99.
    series_axis a;
    a.after_drawing(60);
    EXPECT_EQ(a.min, 0);
    EXPECT_EQ(a.max, 25);
    EXPECT_EQ(a.bar_min, 0);
    EXPECT_EQ(a.bar_max, 0);
    EXPECT_EQ(a.bar_position, 0);
    a.after_drawing(100);
    EXPECT_EQ(a.min, 31);
    EXPECT_EQ(a.max, 100);
    EXPECT_EQ(a.bar_min, 0);
    EXPECT_EQ(a.bar_max, 99);
    EXPECT_EQ(a.bar_position, 31);
    // 71 points: count - 1 = 70 reaches a page of 70
    series_axis b;
    b.after_drawing(71);
    EXPECT_EQ(b.min, 2);
    EXPECT_EQ(b.max, 71);
}

TEST(SeriesAxis, ZoomMovesTheLeftEndByFiveWithinTheBar) {
    series_axis a;
    a.after_drawing(100);
    // Zooming moves the left end and leaves the right one, so the page size follows: 31 + 5 = 36
    // and 100 - 36 + 1 = 65. Zooming out from 10 to 74 gives 5 to 74, a page of 70.
    ASSERT_TRUE(a.zoom_in());
    EXPECT_EQ(a.min, 36);
    EXPECT_EQ(a.max, 100);
    EXPECT_EQ(a.points_per_page, 65);
    EXPECT_EQ(a.bar_position, 36);
    // scrolling keeps the page of 65: position .. position + 64
    a.scroll_to(10);
    EXPECT_EQ(a.min, 10);
    EXPECT_EQ(a.max, 74);
    ASSERT_TRUE(a.zoom_out());
    EXPECT_EQ(a.min, 5);
    EXPECT_EQ(a.points_per_page, 70);
    ASSERT_TRUE(a.zoom_out());
    EXPECT_EQ(a.min, 0);
    // The copy lets the whole state be compared, since a refused zoom must not leave a
    // half-changed axis.
    const series_axis at_start = a;
    EXPECT_FALSE(a.zoom_out());  // -5 is below the bar's minimum
    EXPECT_EQ(a, at_start);
    // at the right end of the bar 放大 does nothing
    a.scroll_to(95);
    const series_axis at_end = a;
    EXPECT_FALSE(a.zoom_in());  // 100 is past the bar's maximum 99
    EXPECT_EQ(a, at_end);
    a.scroll_to(94);
    EXPECT_TRUE(a.zoom_in());  // 99 is still within
}

TEST(CommonLine, BuiltSplitAndCheckedForBlanks) {
    EXPECT_EQ(common_line(" 三位数字 ", " z_num1 z_num2 "), "三位数字        z_num1 z_num2");
    EXPECT_EQ(split_common_line("三位数字        z_num1 z_num2"),
              (std::pair<std::string, std::string>{"三位数字", "z_num1 z_num2"}));
    EXPECT_EQ(split_common_line("单名"), (std::pair<std::string, std::string>{"单名", ""}));
    EXPECT_TRUE(name_has_blank("三 位"));
    // Blanks round the name do not count because common_line trims them. One inside does, since
    // split_common_line ends the name at the first blank and would take the rest for codes.
    EXPECT_FALSE(name_has_blank(" 三位 "));
    EXPECT_FALSE(name_has_blank(""));
}

TEST(CommonLine, CodesSplitAtRunsOfBlanksAndStopAtTen) {
    // The blanks at the end must not produce an empty third code.
    const common_codes two = common_line_codes("名   z_num1    abc  ");
    EXPECT_EQ(two.codes, (std::vector<std::string>{"z_num1", "abc"}));
    EXPECT_FALSE(two.cut);
    EXPECT_TRUE(common_line_codes("名").codes.empty());
    const common_codes ten = common_line_codes("名        a1 a2 a3 a4 a5 a6 a7 a8 a9 a10");
    EXPECT_EQ(ten.codes.size(), 10u);
    EXPECT_FALSE(ten.cut);
    const common_codes eleven = common_line_codes("名        a1 a2 a3 a4 a5 a6 a7 a8 a9 a10 a11");
    EXPECT_EQ(eleven.codes.size(), 10u);
    EXPECT_EQ(eleven.codes.back(), "a10");
    EXPECT_TRUE(eleven.cut);
}

TEST(CommonLine, BoxesTakeTheCollectionNameOrTheBareCode) {
    test::use_fc3d_game();
    // The collection is a global, so it is cleared before filling and again at the end, to keep
    // these groups out of other tests. abc is not in it and stays a bare code.
    zbcollect.clear();
    zbcollect.system_groups = catalogue_system_groups(3, 0);
    const common_boxes b = boxes_of_common_line("组合        z_num1 abc");
    EXPECT_EQ(b.boxes[0], "百位 z_num1");
    EXPECT_EQ(b.boxes[1], "abc");
    for (std::size_t k = 2; k < 7; ++k) EXPECT_TRUE(b.boxes[k].empty()) << k;
    EXPECT_FALSE(b.cut);
    zbcollect.clear();
}

TEST(ValueList, AscendingJoinedByCommas) {
    // The order is by number, not by text, which would put 12 before 3.
    EXPECT_EQ(value_list_text({12, 1, 3}), "1,3,12");
    EXPECT_EQ(value_list_text({}), "");
}

TEST(PredictionFrame, RoundTheLastPointOnlyWhenItIsThePredictionRow) {
    series_figure f;
    f.values = {1, 2, 3};
    f.labels = {"2026001", "2026002", "预测区"};
    f.x_min = 0;
    f.x_max = 10;
    // The third value has index 2 and lies at 56 + 2 * 10 = 76. The frame reaches half a step to
    // each side, 71 to 81, and stays 5 pixels inside the plot at top and bottom.
    const rect_i plot{56, 0, 156, 100};  // 10 pixels a step
    const std::optional<rect_i> r = prediction_frame(f, plot);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (rect_i{71, 5, 81, 95}));
    f.labels.back() = "2026003";
    EXPECT_FALSE(prediction_frame(f, plot));
    f.labels.back() = "预测区";
    f.x_max = 1;  // the last point is out of view
    EXPECT_FALSE(prediction_frame(f, plot));
    series_figure empty;
    empty.labels = {"预测区"};
    EXPECT_FALSE(prediction_frame(empty, plot));
}

TEST(PredictionFrame, PaintedDashedGreenAndAnEmptySeriesPaintsNone) {
    // Paints the chart off screen and counts the pixels of the frame's green; each comparison adds
    // 0 or 1.
    auto green_pixels = [](const series_figure& f) {
        raster_canvas c(400, 240);
        paint_series_chart(c, f);
        int n = 0;
        for (std::int32_t y = 0; y < 240; ++y)
            for (std::int32_t x = 0; x < 400; ++x) n += c.pixel(x, y) == rgb(0, 128, 0);
        return n;
    };
    series_figure f;
    f.values = {1, 2, 3};
    f.labels = {"1", "2", "预测区"};
    f.x_min = 0;
    f.x_max = 5;
    EXPECT_GT(green_pixels(f), 20);
    // The labels still end with the prediction row, so this shows that the label alone draws no
    // frame.
    f.values.clear();
    EXPECT_EQ(green_pixels(f), 0);
}

TEST(CombinationOnFc3d, OddCountAndItsAmplitudeEqualPlainLoops) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t n = working_draw_data.RecordCount();
    ASSERT_GT(n, 1000);
    // An arbitrary record away from both ends, so that a cursor left at the first or last record
    // would be noticed.
    working_draw_data.SetRecNo(17);
    const std::optional<combination_series> s = load_combination_series("combine(z_num1,z_num2,z_num3,0)");
    ASSERT_TRUE(s);
    EXPECT_EQ(working_draw_data.RecNo(), 17);  // the cursor stays
    ASSERT_EQ(s->values.size(), static_cast<std::size_t>(n));
    ASSERT_EQ(s->amplitude.size(), static_cast<std::size_t>(n));
    ASSERT_EQ(s->labels.size(), static_cast<std::size_t>(n));
    for (std::int32_t r = 1; r <= n; ++r) {
        working_draw_data.SetRecNo(r);
        int odd = 0;
        for (int d = 1; d <= 3; ++d) odd += working_draw_data.FieldValue(d) % 2;
        const std::size_t i = static_cast<std::size_t>(r - 1);
        ASSERT_EQ(s->values[i], odd) << "record " << r;
        // The first record has no draw before it, so its amplitude is not compared. For later ones
        // values[i - 1] was already checked in the previous pass.
        if (r > 1) {
            ASSERT_EQ(s->amplitude[i], std::abs(odd - s->values[i - 1])) << "record " << r;
        }
        ASSERT_EQ(s->labels[i], std::to_string(working_draw_data.FieldValue(0)));
    }
}

TEST(CombinationOnFc3d, AFormulaThatDoesNotCompileGivesNothing) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    EXPECT_FALSE(load_combination_series("combine(nosuchcode,0)"));
    EXPECT_FALSE(load_combination_series(""));
}

}  // namespace
}  // namespace luvaro
