// Painting with the drawing toolkit: one full trend grid of 300 columns by
// 80 rows (omission counts, a ball and a link line per position band and
// row) and one trend chart of 2,000 points with anti-aliased lines, each into
// an image, on the in-memory canvas (geometry only) and on the Qt canvas
// (with text). The trend window repaints on every scroll step. And the page
// 指标走势 over the shipped 福彩3D history: one refresh (evaluate, features,
// both charts, statistics) and one scroll step (both charts and the
// statistics of the shown draws), which runs on every wheel and timer step.
// And 纵向走势: a chart of 300 columns over a range of 10,000 draws, refreshed
// once and drawn per scroll step (every timer tick and wheel step draws).
// The page 形态走势 over the same history: one redraw (the pattern formula
// and its amplitude at every draw, painted) and one scroll step of its
// series chart; and one build of the table of 形态图表 over 100 draws.
// 扩展系列二 over the same history: one redraw with 指标分区 and its default
// partition (e_zbfq and its amplitude at every draw, painted), which runs on
// every option change; goal: within one 16 ms frame.
// 分布图 over the same history: one redraw of each kind (关联分布 with its
// marks, 冷温热分布 with a classification per row), which runs on every wheel
// step and timer tick; goal: within one 16 ms frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "analysis/ui/count_pages.h"
#include "analysis/ui/segment_page.h"
#include "analysis/ui/single_value_page.h"
#include "controls/raster_canvas.h"
#include "controls/s_grid.h"
#include "controls/s_zsd.h"
#include "controls/ui/qt_canvas.h"
#include "trend/number_matrix.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "platform/pictures.h"
#include "shell/shell_globals.h"
#include "platform/platform_globals.h"
#include "trend/trend_frame.h"
#include "trend/ui/data_tables_page.h"
#include "trend/ui/extended_series_pages.h"
#include "trend/ui/indicator_trend_page.h"
#include "trend/vertical_chart.h"
#include "trend/distribution_chart.h"
#include "trend/ui/pattern_table_page.h"
#include "trend/ui/pattern_trend_page.h"
#include "trend/trend_frame.h"

namespace {

using namespace luvaro;

constexpr int grid_cols = 300;
constexpr int grid_rows = 80;
constexpr int cell_w = 20;
constexpr int cell_h = 20;

std::unique_ptr<t_s_grid> full_grid() {
    for (std::size_t k = 0; k < 5; ++k) ball_strips[k] = rgb_image(18 * 10, 18, 0xFFC04040u);
    screen_height = grid_rows * cell_h;
    auto g = std::make_unique<t_s_grid>(grid_cols, grid_rows);
    g->painted_cols = grid_cols;
    for (int c = 0; c < grid_cols; ++c) {
        g->SetColWidth(c, c == 0 ? 80 : cell_w);
        g->SetColColor(c, g->colour_sets[1].colours[static_cast<std::size_t>(c / 10 % 7)]);
        g->SetColPen(c, {rgb(190, 190, 190), 0, pen_solid});
        for (int r = 0; r < grid_rows; ++r) g->cells(c, r).height = cell_h;
    }
    g->SetClientRect({0, 0, 80 + (grid_cols - 1) * cell_w, grid_rows * cell_h});
    std::uint32_t seed = 12345;
    for (int r = 1; r < g->painted_rows; ++r) {
        g->SetCellText(0, r, std::to_string(2025000 + r));
        for (int band = 0; band * 10 + 1 < grid_cols; ++band) {
            seed = seed * 1103515245u + 12345u;
            const int drawn = static_cast<int>((seed >> 16) % 10);
            for (int d = 0; d < 10 && band * 10 + 1 + d < grid_cols; ++d) {
                t_s_cell& cell = g->cells(band * 10 + 1 + d, r);
                if (d == drawn) {
                    cell.shape = 1;
                    cell.digit = static_cast<std::uint8_t>(d);
                    cell.text = std::to_string(d);
                    if (r + 1 < g->painted_rows) {
                        cell.linked = true;
                        cell.link_target = &g->cells(std::min(band * 10 + 1 + (d + 3) % 10, grid_cols - 1), r + 1);
                    }
                } else {
                    cell.text = std::to_string((r * 7 + d * 3) % 40);
                }
            }
        }
    }
    return g;
}

t_s_zsd long_chart() {
    t_s_zsd z;
    constexpr int n = 2000;
    z.points.resize(n + 1);
    std::uint32_t seed = 99;
    for (int k = 1; k <= n; ++k) {
        seed = seed * 1103515245u + 12345u;
        z.points[static_cast<std::size_t>(k)] = {2020000 + k, static_cast<std::int32_t>((seed >> 16) % 28)};
    }
    z.last_index = n;
    z.first_shown = 1;
    z.shown_count = n;
    z.client_rect = {0, 0, 1900, 400};
    z.plot_rect = {50, 40, 1870, 360};
    z.marker_size = 3;
    z.value_min = 0;
    z.value_max = 27;
    z.CalcScale();
    return z;
}

template <class Canvas>
void BM_paint_full_grid(benchmark::State& state) {
    auto g = full_grid();
    // the owner's image lives as long as its window
    Canvas target(g->client_rect.right, g->client_rect.bottom);
    for (auto _ : state) {
        g->Paint(target);
        benchmark::DoNotOptimize(target.pixels().data);
    }
}
BENCHMARK(BM_paint_full_grid<raster_canvas>)->Name("grid_300x80/in_memory")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_paint_full_grid<qt_canvas>)->Name("grid_300x80/qt")->Unit(benchmark::kMillisecond);

template <class Canvas>
void BM_paint_trend_chart(benchmark::State& state) {
    t_s_zsd z = long_chart();
    Canvas target(1900, 400);
    for (auto _ : state) {
        z.Paint(target);
        benchmark::DoNotOptimize(target.pixels().data);
    }
}
BENCHMARK(BM_paint_trend_chart<raster_canvas>)->Name("trend_chart_2000/in_memory")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_paint_trend_chart<qt_canvas>)->Name("trend_chart_2000/qt")->Unit(benchmark::kMillisecond);

// The hand-drawn pages of the indicator analysis view at a screen's size,
// painted when shown: the 3-D bars and pie of 28 values, the chart of 20
// segments and the two charts of 36 omissions.
void BM_paint_count_charts(benchmark::State& state) {
    std::vector<count_point> points;
    for (int v = 0; v <= 27; ++v) points.push_back({std::to_string(v), 10 + (v * 37) % 600});
    qt_canvas target(1200, 560);
    const count_chart_look look{};
    for (auto _ : state) {
        target.fill_rect({0, 0, 1200, 560}, colour_white);
        paint_count_charts(target, {0, 0, 1200, 560}, points, look, "出现次数条形图", "出现次数饼形图");
        benchmark::DoNotOptimize(target.pixels().data);
    }
}
BENCHMARK(BM_paint_count_charts)->Name("analysis_count_charts/qt")->Unit(benchmark::kMillisecond);

void BM_paint_segment_and_single_value_charts(benchmark::State& state) {
    std::vector<segment> segments;
    std::vector<value_entry> entries;
    for (int k = 0; k < 1746; ++k) segments.push_back({2006001 + 5 * k, 2006005 + 5 * k, 5, 40 + (k * 13) % 60});
    for (int k = 0; k < 400; ++k) entries.push_back({2006001 + 20 * k, (k * 7) % 45});
    qt_canvas target(1200, 600);
    for (auto _ : state) {
        target.fill_rect({0, 0, 1200, 600}, colour_white);
        paint_segment_chart(target, segments, 20);
        target.fill_rect({0, 0, 1200, 600}, colour_white);
        paint_single_value_charts(target, entries, 365, "13");
        benchmark::DoNotOptimize(target.pixels().data);
    }
}
BENCHMARK(BM_paint_segment_and_single_value_charts)->Name("analysis_segment_charts/qt")->Unit(benchmark::kMillisecond);

// The 福彩3D game and its shipped history, 和值 the first indicator of the
// page's tree and the shipped background tile; the page at a screen's size.
std::unique_ptr<indicator_trend_page> fc3d_trend_page() {
    reset_indicator_globals();
    fill_operator_dictionary();
    main_count = position_count = 3;
    main_min = 0;
    main_max = 9;
    extra_count = 0;
    build_zone_tables();
    working_draw_data.SetFileName(std::string(LUVARO_SHIPPED_DIR) + "/database/basedata0.rec");
    if (!working_draw_data.Open()) std::abort();
    zbzs_bg_bitmap = load_picture_file(std::string(LUVARO_SHIPPED_DIR) + "/pic/zbzs_bg.bmp");
    zbcollect.clear();
    zbcollect.system_groups.resize(1);
    zbcollect.system_groups[0].name = "和值";
    zbcollect.system_groups[0].add_entry("和值", "z_hz");
    auto page = std::make_unique<indicator_trend_page>(nullptr);
    page->resize(1280, 760);
    page->show();
    QApplication::processEvents();
    page->on_show();
    return page;
}

void BM_trend_page_refresh(benchmark::State& state) {
    const auto page = fc3d_trend_page();
    for (auto _ : state) {
        page->refresh_zbzs();
        benchmark::DoNotOptimize(page->zbzs_chart().points.data());
    }
    state.counters["draws"] = working_draw_data.RecordCount();
}
BENCHMARK(BM_trend_page_refresh)->Name("trend_page_refresh_fc3d/qt")->Unit(benchmark::kMillisecond);

// 常规数据表: one table filled into its grid over the whole shipped 福彩3D
// history, as every show and data change does (figures, model and view).
void BM_data_table_grid_fill(benchmark::State& state) {
    const auto history = fc3d_trend_page();  // the game and its history
    data_tables_page page(nullptr);
    page.resize(1280, 760);
    page.show();
    QApplication::processEvents();
    const int k = static_cast<int>(state.range(0));
    for (auto _ : state) {
        page.fill(k);
        QApplication::processEvents();
        benchmark::DoNotOptimize(page.models[static_cast<std::size_t>(k - 1)]);
    }
    state.counters["draws"] = working_draw_data.RecordCount();
}
BENCHMARK(BM_data_table_grid_fill)->Name("data_table_grid_fill_fc3d/qt")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_trend_page_scroll_step(benchmark::State& state) {
    const auto page = fc3d_trend_page();
    page->zbzs_chart().stat_range = static_cast<std::uint8_t>(trend_stat_range::shown);
    const int start = page->sb_zbzs_h->value();
    int step = -1;
    for (auto _ : state) {
        page->sb_zbzs_h->setValue(page->sb_zbzs_h->value() + step);
        if (page->sb_zbzs_h->value() <= start - 50 || page->sb_zbzs_h->value() >= start) step = -step;
        benchmark::DoNotOptimize(page->zbzs_chart().first_shown);
    }
}
BENCHMARK(BM_trend_page_scroll_step)->Name("trend_page_scroll_step_fc3d/qt")->Unit(benchmark::kMillisecond);

// 10,000 draws of three digits and a chart of 298 item columns: nine 走势图
// of 和值 (28 columns each, with omission counts, bars and polylines), the
// three positions, a 分布图 coloured per ball, five 数据单列 and a 列表.
struct vertical_bench {
    std::unique_ptr<t_s_grid> grid = std::make_unique<t_s_grid>(300, 80);
    feature_tables tz = make_feature_tables();
    vertical_chart chart;

    vertical_bench() {
        fill_operator_dictionary();
        main_count = position_count = 3;
        main_min = 0;
        main_max = 9;
        extra_count = 0;
        build_zone_tables();
        working_draw_data.SetRecordCount(0);
        std::uint32_t seed = 12345;
        for (int i = 1; i <= 10000; ++i) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, 2000000 + i);
            for (int p = 1; p <= 3; ++p) {
                seed = seed * 1103515245u + 12345u;
                working_draw_data.SetFieldValue(p, static_cast<std::int32_t>((seed >> 16) % 10));
            }
        }
        set_vertical_grid_colours(*grid);
        tgrid_item c;
        int n = 0;
        auto add = [&](std::uint8_t kind, const char* zb, int from, int to) -> titem_data_info& {
            titem_data_info& it = c.items[static_cast<std::size_t>(n++)];
            it.str_caption = zb;
            it.str_zb = zb;
            it.grid_style = kind;
            it.zbqz_from = from;
            it.zbqz_to = to;
            it.bln_ylz = it.bln_cyli = it.bln_zx = true;
            return it;
        };
        for (int k = 0; k < 9; ++k) add(1, "z_hz", 0, 27);
        for (const char* d : {"z_num1", "z_num2", "z_num3"}) add(1, d, 0, 9);
        add(2, "z_num1", 0, 9).str_b = "z_num1\\z_num2\\z_num3\\fbd_jo(z_num1)";
        for (int k = 0; k < 5; ++k) add(0, "z_kd", 0, 9).tz_style = static_cast<std::uint8_t>(k + 1);
        add(3, "", 0, 0).str_b = "js";
        c.chart_item_count = n;
        std::string message;
        chart = refresh_vertical_chart(*grid, c, 1, 10000, message);
        if (!message.empty() || chart.items.empty()) std::abort();
    }
};

void BM_vertical_chart_refresh(benchmark::State& state) {
    vertical_bench b;
    tgrid_item c;
    for (std::size_t k = 0; k < b.grid->items.size(); ++k) c.items[k] = b.grid->items[k];
    c.chart_item_count = static_cast<std::int32_t>(b.grid->items.size());
    for (auto _ : state) {
        std::string message;
        b.chart = refresh_vertical_chart(*b.grid, c, 1, 10000, message);
        benchmark::DoNotOptimize(b.chart.items.data());
    }
}
BENCHMARK(BM_vertical_chart_refresh)->Name("vertical_chart_refresh_300cols_10000")->Unit(benchmark::kMillisecond);

void BM_vertical_chart_draw(benchmark::State& state) {
    vertical_bench b;
    qt_canvas target(1280, 760);
    vertical_draw_result r;
    for (auto _ : state) {
        b.grid->top_record = 0;
        r = draw_vertical_chart(*b.grid, b.chart, target, 20, b.tz);
        benchmark::DoNotOptimize(target.pixels().data);
    }
    if (r.items_dropped != 0 || b.grid->painted_cols != 300) state.SkipWithError("the chart is not 300 columns wide");
}
BENCHMARK(BM_vertical_chart_draw)->Name("vertical_chart_draw_300cols_10000/qt")->Unit(benchmark::kMillisecond);

void BM_vertical_chart_scroll_step(benchmark::State& state) {
    vertical_bench b;
    qt_canvas target(1280, 760);
    b.grid->top_record = 5000;
    int step = 1;
    for (auto _ : state) {
        b.grid->top_record += step;
        if (b.grid->top_record >= 5050 || b.grid->top_record <= 5000) step = -step;
        draw_vertical_chart(*b.grid, b.chart, target, 20, b.tz);
        benchmark::DoNotOptimize(target.pixels().data);
    }
}
BENCHMARK(BM_vertical_chart_scroll_step)->Name("vertical_chart_scroll_step_300cols_10000/qt")->Unit(benchmark::kMillisecond);
// The 行列式 page: 50 blocks of 4 X 3 ordered by count over 1000 draws at the
// newest draws, planned and painted on the Qt canvas as every option change
// redraws it (arg 0), or with a paging step back or forth first (arg 1).
void BM_matrix_page_redraw(benchmark::State& state) {
    const auto history = fc3d_trend_page();
    qt_canvas target(1280, 620);
    const matrix_rule rule{true, true, true, 1000};
    const matrix_order fixed = regular_matrix_order(true);
    const std::int32_t n = working_draw_data.RecordCount(), blocks = 50;
    const matrix_shape shape{4, 3};
    const matrix_page_geometry g = matrix_geometry(1280, 620, shape, blocks, 10);
    const std::int32_t newest_page = matrix_show_first(n, blocks);
    std::int32_t first = newest_page;
    for (auto _ : state) {
        if (state.range(0) == 1)
            first = first == newest_page ? matrix_page_back(first, blocks) : matrix_page_forward(first, blocks, n);
        const std::vector<matrix_block> page = plan_matrix_page(first, blocks, shape, rule, fixed, true, {});
        benchmark::DoNotOptimize(paint_matrix_page(target, page, g, shape, true));
    }
}
BENCHMARK(BM_matrix_page_redraw)->Name("matrix_page_50_by_count_1000/qt")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The pattern pages over the 福彩3D history set up by fc3d_trend_page.
std::vector<std::string> bench_pattern_styles;
const std::string bench_letters(pattern_letters);

void BM_pattern_trend_redraw(benchmark::State& state) {
    const auto trend = fc3d_trend_page();
    pattern_trend_page page(bench_pattern_styles, nullptr);
    page.resize(1280, 760);
    page.show();
    QApplication::processEvents();
    for (auto _ : state) {
        page.draw();
        benchmark::DoNotOptimize(page.figure().values.data());
    }
    state.counters["draws"] = working_draw_data.RecordCount();
}
BENCHMARK(BM_pattern_trend_redraw)->Name("pattern_trend_redraw_fc3d/qt")->Unit(benchmark::kMillisecond);

void BM_pattern_trend_scroll_step(benchmark::State& state) {
    const auto trend = fc3d_trend_page();
    pattern_trend_page page(bench_pattern_styles, nullptr);
    page.resize(1280, 760);
    page.show();
    QApplication::processEvents();
    page.draw();
    const int start = page.sb_zbzhxt_h->value();
    int step = -1;
    for (auto _ : state) {
        page.sb_zbzhxt_h->setValue(page.sb_zbzhxt_h->value() + step);
        if (page.sb_zbzhxt_h->value() <= start - 50 || page.sb_zbzhxt_h->value() >= start) step = -step;
        benchmark::DoNotOptimize(page.axis().min);
    }
}
BENCHMARK(BM_pattern_trend_scroll_step)->Name("pattern_trend_scroll_step_fc3d/qt")->Unit(benchmark::kMillisecond);

void BM_pattern_table_build(benchmark::State& state) {
    const auto trend = fc3d_trend_page();
    pattern_table_page page(bench_pattern_styles, bench_letters, nullptr);
    page.resize(1280, 760);
    page.show();
    QApplication::processEvents();
    page.on_show();
    for (auto _ : state) {
        page.fill();
        benchmark::DoNotOptimize(page.cell(0, 1));
    }
}
BENCHMARK(BM_pattern_table_build)->Name("pattern_table_build_100_fc3d/qt")->Unit(benchmark::kMillisecond);

void BM_extend2_redraw(benchmark::State& state) {
    const auto trend = fc3d_trend_page();
    extended_series_two page(nullptr);
    page.resize(1280, 760);
    page.show();
    QApplication::processEvents();
    page.rb_zbfq->setChecked(true);
    page.draw();
    if (page.figure().values.empty()) std::abort();  // the formula must chart
    for (auto _ : state) {
        page.draw();
        benchmark::DoNotOptimize(page.figure().values.data());
    }
    state.counters["draws"] = working_draw_data.RecordCount();
}
BENCHMARK(BM_extend2_redraw)->Name("extend2_redraw_default_partition_fc3d/qt")->Unit(benchmark::kMillisecond);

void BM_distribution_redraw(benchmark::State& state) {
    const auto trend = fc3d_trend_page();
    lwr_settings[0] = 30;
    lwr_settings[1] = 3;
    lwr_settings[2] = 8;
    t_s_grid g(52, 40);
    qt_canvas target(1240, 700);
    const distribution_view view{state.range(0) == 0 ? distribution_kind::association : distribution_kind::heat, 0, 0,
                                 1240, 700};
    draw_distribution_chart(g, target, view);
    const std::int32_t newest_top = g.top_record;
    int step = 0;
    for (auto _ : state) {
        // one scroll step up, then back: what a wheel step or a tick draws
        g.top_record = newest_top - (step++ % 2);
        benchmark::DoNotOptimize(draw_distribution_chart(g, target, view));
    }
    state.counters["rows"] = g.visible_rows;
}
BENCHMARK(BM_distribution_redraw)->Arg(0)->Name("distribution_redraw_association_fc3d/qt")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_distribution_redraw)->Arg(1)->Name("distribution_redraw_heat_fc3d/qt")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
