// The windowed chart pages and the omission grid of the indicator analysis
// view over the whole shipped 福彩3D history (8,729 draws) of z_hz: what a page
// computes when shown, stretched from its window of 37 draws to every draw.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <optional>

#include "analysis/distribution_charts.h"
#include "analysis/occurrence_statistics.h"
#include "analysis/omission_distribution.h"
#include "analysis/value_column.h"
#include "analysis/window_charts.h"
#include "data/text_routines.h"
#include "trend/omission_tables.h"

namespace {

using namespace luvaro;

constexpr int column = 10;

std::int32_t whole_history() {
    static const std::int32_t n = [] {
        bench::load_fc3d_working_history();
        if (!load_formula_column("z_hz", column, std::nullopt, std::nullopt)) std::exit(1);
        return working_draw_data.RecordCount();
    }();
    return n;
}

// 均值走势图: the six series at every draw.
void BM_average_chart_every_draw(benchmark::State& state) {
    const std::int32_t n = whole_history();
    for (auto _ : state) {
        const auto a = record_averages(column, 1, n);
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(BM_average_chart_every_draw)->Unit(benchmark::kMillisecond);

// 数据分布图 (图二, 0..27): the row of every draw.
void BM_distribution_chart_every_draw(benchmark::State& state) {
    const std::int32_t n = whole_history();
    for (auto _ : state) {
        const group_order g = build_group_order(0, 27, 3);
        std::int64_t rows = 0;
        for (const std::int32_t v : window_values(column, custom_window(1, n))) rows += g.position(v);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_distribution_chart_every_draw)->Unit(benchmark::kMillisecond);

// 田野走势图 with four rows of two values each: the row of every draw.
void BM_field_chart_every_draw(benchmark::State& state) {
    const std::int32_t n = whole_history();
    std::array<std::string, 10> chart{};
    for (std::int32_t r = 0; r < 4; ++r) chart[static_cast<std::size_t>(r)] = format_two_digits(2 * r) + " " + format_two_digits(2 * r + 1);
    for (auto _ : state) {
        std::int64_t rows = 0;
        for (const std::int32_t v : window_values(column, custom_window(1, n))) rows += field_row_of(chart, 4, v);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_field_chart_every_draw)->Unit(benchmark::kMillisecond);

// 遗漏分布图表 over every draw with its 开奖号 texts.
void BM_omission_grid_every_draw(benchmark::State& state) {
    const std::int32_t n = whole_history();
    for (auto _ : state) {
        const omission_table t = build_omission_table(window_values(column, custom_window(1, n)), 0, 27, 0);
        std::size_t chars = 0;
        for (std::int32_t r = 1; r <= n; ++r)
            chars += omission_draw_text(working_draw_data.Record(r).fields, position_count, extra_count).size();
        benchmark::DoNotOptimize(t.rows.data());
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_omission_grid_every_draw)->Unit(benchmark::kMillisecond);

// 遗漏图表 of the trend window over every draw: the draws of the range read,
// the digits' cells, row texts and statistics.
void BM_digit_omission_table_every_draw(benchmark::State& state) {
    const std::int32_t n = whole_history();
    for (auto _ : state) {
        const std::vector<std::int32_t> order = omission_order(0, 0, 9);
        const omission_figures f =
            compute_omission_figures(working_omission_draws(1, n), order, omission_numbers::digits);
        benchmark::DoNotOptimize(f.stats.data());
    }
}
BENCHMARK(BM_digit_omission_table_every_draw)->Unit(benchmark::kMillisecond);

}  // namespace
