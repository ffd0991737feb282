// Full-history walks (8,729 draws of the shipped 福彩3D history) of the
// history-walking pattern, matrix and combination functions: one column of
// values per iteration, through the column evaluation of the formula engine.
// Reported as milliseconds per walk. e_cs over the whole history: 172 ms a
// walk counted draw by draw, 1.8 ms from the counts read once (8 cores under
// load).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <vector>

#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "trend/number_matrix.h"

namespace {

using namespace luvaro;

void walk_history(benchmark::State& state, const char* text) {
    bench::load_fc3d_working_history();
    formula_handle f = formula_compiler.Compile(text);
    if (!f) {
        state.SkipWithError("the formula does not compile");
        return;
    }
    const std::int32_t count = working_draw_data.RecordCount();
    for (auto _ : state) {
        const std::vector<std::int32_t> column = evaluate_column(*f, 1, count);
        benchmark::DoNotOptimize(column.data());
    }
    state.counters["periods"] = count;
}

void omission_of_the_draw_numbers(benchmark::State& state) { walk_history(state, "e_ylz(0,0,5)"); }
void omission_among_the_values(benchmark::State& state) {
    walk_history(state, "combine_num_ylz(z_num1,z_num2,z_num3,5)");
}
void omission_of_a_value_never_seen(benchmark::State& state) {
    walk_history(state, "combine_num_ylz(z_num1,z_num2,z_num3,10)");
}
// The same walked record by record (abs(...) is not read from the table of
// values): every period walks back to record 1.
void omission_of_a_value_never_seen_walked(benchmark::State& state) {
    walk_history(state, "combine_num_ylz(abs(z_num1),abs(z_num2),abs(z_num3),10)");
}
void matrix_ranked_by_omission(benchmark::State& state) { walk_history(state, "e_hns_zhxt_dynamic(2,3,4,0,0,0)"); }
void matrix_ranked_by_frequency(benchmark::State& state) {
    walk_history(state, "e_hns_zhxt_dynamic(2,3,4,0,1,0,30)");
}
void omissions_of_listed_numbers(benchmark::State& state) { walk_history(state, "e_hmzh(2,0,1,2,3,4,5,6,7,8,9)"); }
// 扩展系列一's 次数相关 over a window of the whole history, as its chart
// draws it at each key typed into 期数: the counts of each draw come from
// counts read once, not from every earlier draw again.
void counts_over_the_whole_history(benchmark::State& state) { walk_history(state, "e_cs(99999999,0,2)"); }
void counts_over_five_draws(benchmark::State& state) { walk_history(state, "e_cs(5,0,2)"); }
// 扩展系列一's 隔期出号相关 with an upper gap as large as the history, as its
// chart draws it at each key typed into the upper box: a draw's walk back
// ends once each of its numbers is found.
void gaps_over_the_whole_history(benchmark::State& state) { walk_history(state, "e_gqch(0,1,99999999)"); }
void gaps_of_one_draw(benchmark::State& state) { walk_history(state, "e_gqch(0,1,1)"); }

// The 行列式 page's own use of the same ranking: one order per block of a
// page of 50 at the newest draws (the last one 选号区's), counting 1000 draws.
void matrix_page_orders_by_frequency(benchmark::State& state) {
    bench::load_fc3d_working_history();
    const std::int32_t count = working_draw_data.RecordCount();
    const matrix_rule rule{true, true, true, 1000};
    const matrix_order fixed = regular_matrix_order(true);
    for (auto _ : state) {
        for (std::int32_t r = count - 48; r <= count + 1; ++r) {
            const matrix_order o = matrix_order_at(rule, fixed, true, r);
            benchmark::DoNotOptimize(o.data());
        }
    }
    state.counters["blocks"] = 50;
}

BENCHMARK(omission_of_the_draw_numbers)->Unit(benchmark::kMillisecond);
BENCHMARK(omission_among_the_values)->Unit(benchmark::kMillisecond);
BENCHMARK(omission_of_a_value_never_seen)->Unit(benchmark::kMillisecond);
BENCHMARK(omission_of_a_value_never_seen_walked)->Unit(benchmark::kMillisecond);
BENCHMARK(matrix_ranked_by_omission)->Unit(benchmark::kMillisecond);
BENCHMARK(matrix_ranked_by_frequency)->Unit(benchmark::kMillisecond);
BENCHMARK(omissions_of_listed_numbers)->Unit(benchmark::kMillisecond);
BENCHMARK(counts_over_the_whole_history)->Unit(benchmark::kMillisecond);
BENCHMARK(counts_over_five_draws)->Unit(benchmark::kMillisecond);
BENCHMARK(gaps_over_the_whole_history)->Unit(benchmark::kMillisecond);
BENCHMARK(gaps_of_one_draw)->Unit(benchmark::kMillisecond);
BENCHMARK(matrix_page_orders_by_frequency)->Unit(benchmark::kMillisecond);

}  // namespace
