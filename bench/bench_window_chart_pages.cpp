// The windowed chart pages and the omission grid of the indicator analysis
// view over the whole shipped 福彩3D history (8,729 draws) of z_hz: what a page
// computes when shown, stretched from its window of 37 draws to every draw;
// and the 转换法杀值 page's conversion table and kill sheet over it.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <optional>

#include "analysis/distribution_charts.h"
#include "analysis/occurrence_statistics.h"
#include "analysis/omission_distribution.h"
#include "analysis/value_column.h"
#include "analysis/window_charts.h"
#include "data/text_routines.h"
#include "trend/conversion_kills.h"
#include "trend/data_tables.h"
#include "trend/digit_omission.h"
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

// The values of z_hz at every draw.
const std::vector<std::int32_t>& sums() {
    static const std::vector<std::int32_t> v = [] {
        const std::int32_t n = whole_history();
        std::vector<std::int32_t> out;
        for (std::int32_t r = 1; r <= n; ++r) out.push_back(working_draw_data.Record(r).fields[column]);
        return out;
    }();
    return v;
}

// 转换表: 转换1 .. 转换200 of every draw, one pass per column with a recency list.
void BM_conversion_table(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<conversion_row> t = conversion_table(sums());
        benchmark::DoNotOptimize(t.data());
    }
}
BENCHMARK(BM_conversion_table)->Unit(benchmark::kMillisecond);

// The same table by the definition: every cell walks back until its value.
void BM_conversion_table_plain_walk(benchmark::State& state) {
    std::vector<std::uint32_t> seen;
    for (auto _ : state) {
        std::vector<std::int32_t> column_values = sums();
        std::vector<std::int32_t> next(column_values.size());
        std::uint32_t stamp = 0;
        for (int k = 1; k <= conversion_count; ++k) {
            for (std::size_t i = 0; i < column_values.size(); ++i) {
                ++stamp;
                std::int32_t distinct = 0;
                for (std::size_t j = i; j-- > 0;) {
                    const std::int32_t v = column_values[j];
                    if (v == column_values[i]) break;
                    if (static_cast<std::size_t>(v) >= seen.size()) seen.resize(static_cast<std::size_t>(v) + 1, 0);
                    if (seen[static_cast<std::size_t>(v)] != stamp) {
                        seen[static_cast<std::size_t>(v)] = stamp;
                        ++distinct;
                    }
                }
                next[i] = distinct;
            }
            column_values.swap(next);
        }
        benchmark::DoNotOptimize(column_values.data());
    }
}
BENCHMARK(BM_conversion_table_plain_walk)->Unit(benchmark::kMillisecond);

// 开始计算 with repeats and equal steps of two over 转换1 .. 转换100: the table
// and the kill sheet of the last m draws.
void BM_kill_sheet(benchmark::State& state) {
    const auto m = static_cast<std::int32_t>(state.range(0));
    const std::int32_t n = whole_history();
    std::vector<std::int32_t> issues(static_cast<std::size_t>(n));
    std::vector<std::string> numbers(static_cast<std::size_t>(n), "1  2  3");
    kill_criteria c;
    c.repeat = c.step = true;
    c.repeat_count = c.step_count = 2;
    for (auto _ : state) {
        const std::vector<conversion_row> t = conversion_table(sums());
        kill_sheet_input in;
        in.table = t;
        in.issues = issues;
        in.numbers = numbers;
        const kill_sheet s = make_kill_sheet(in, c, 1, 100, m);
        benchmark::DoNotOptimize(s.cells.data());
    }
}
BENCHMARK(BM_kill_sheet)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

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

// 常规数据表: each of the three tables over every draw, as a show or a data
// change refills it (goal: under 20 ms each).
void BM_data_table(benchmark::State& state) {
    whole_history();
    data_table_game game;  // 福彩3D: three digits, 30/3/8
    const std::span<const draw_record> draws = working_history_span();
    for (auto _ : state) {
        const text_table t = state.range(0) == 1   ? build_data_table_1(draws, game)
                             : state.range(0) == 2 ? build_data_table_2(draws, game)
                                                   : build_data_table_3(draws, game);
        benchmark::DoNotOptimize(t.data());
    }
}
BENCHMARK(BM_data_table)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// 数字遗漏走势: the series of one digit, rebuilt on every show and digit change
// (goal: under 1 ms).
void BM_digit_omission_series(benchmark::State& state) {
    whole_history();
    const std::span<const draw_record> draws = working_history_span();
    for (auto _ : state) {
        const omission_series s = digit_omission_series(draws, 3, 0);
        benchmark::DoNotOptimize(s.points.data());
    }
}
BENCHMARK(BM_digit_omission_series)->Unit(benchmark::kMicrosecond);

}  // namespace
