// The statistics of one indicator over periods, for z_hz on the shipped
// 福彩3D history (8,729 draws): over the whole history and over the last 100
// periods, one value at a time and every value 0..27 of a column at once.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <vector>

#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"

namespace {

using namespace luvaro;

formula_handle& z_hz() {
    static formula_handle tree = [] {
        bench::load_fc3d_working_history();
        working_draw_data.Last();
        return formula_compiler.Compile("z_hz");
    }();
    return tree;
}

// The stop record of a stretch: 1 for the whole history, else the last n periods.
std::int32_t stop_for(std::int64_t periods) {
    const std::int32_t count = working_draw_data.RecordCount();
    return periods == 0 ? 1 : count - static_cast<std::int32_t>(periods) + 1;
}

// Count, longest run, current, longest and average omission of one value.
void BM_value_figures(benchmark::State& state) {
    const tbtreenode* trees[] = {z_hz().get()};
    const std::int32_t stop = stop_for(state.range(0));
    for (auto _ : state) {
        const walk_figures f = indicator_value_figures(13, trees, 1, stop);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_value_figures)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

// The five figures of every value 0..27: what a trend window shows under a
// column, from one evaluation of the column.
void BM_all_value_figures(benchmark::State& state) {
    const std::int32_t stop = stop_for(state.range(0));
    const std::int32_t last = working_draw_data.RecNo();
    for (auto _ : state) {
        const std::vector<std::vector<std::int32_t>> column = {evaluate_column(*z_hz(), stop, last)};
        const std::vector<walk_figures> all = figures_by_value(column, 0, 27);
        benchmark::DoNotOptimize(all.data());
    }
}
BENCHMARK(BM_all_value_figures)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_last_occurrences(benchmark::State& state) {
    const tbtreenode* trees[] = {z_hz().get()};
    std::vector<std::int32_t> out(28);
    const std::int32_t r = working_draw_data.RecordCount();
    for (auto _ : state) {
        indicator_last_occurrences(out, r, trees, 1, 0, 27);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_last_occurrences)->Unit(benchmark::kMicrosecond);

void BM_value_range(benchmark::State& state) {
    const std::int32_t stop = stop_for(state.range(0));
    for (auto _ : state) {
        std::int32_t lo = 0, hi = 0;
        indicator_max_min(*z_hz(), stop, working_draw_data.RecordCount(), lo, hi);
        benchmark::DoNotOptimize(lo + hi);
    }
}
BENCHMARK(BM_value_range)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
