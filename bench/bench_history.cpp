// Full-history walks (one evaluation at each of the 8,729 periods of the
// shipped 福彩3D history) of formulas that look back at earlier periods, and
// the omission identifiers with their per-record table against walking back
// from every period.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/data_globals.h"
#include "indicators/formula_compiler.h"
#include "indicators/history_indicators.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"

namespace {

using namespace luvaro;

void load_history() { bench::load_fc3d_working_history(); }

// One walk: value() at every period, first to last.
template <class Value>
void walk(benchmark::State& state, Value value, bool rebuild_each_walk = false) {
    load_history();
    const std::int32_t count = working_draw_data.RecordCount();
    for (auto _ : state) {
        if (rebuild_each_walk) {
            // a field the omissions read written again: the next walk starts
            // from an outdated table
            state.PauseTiming();
            working_draw_data.SetRecNo(1);
            working_draw_data.Edit();
            working_draw_data.SetFieldValue(1, working_draw_data.FieldValue(1));
            state.ResumeTiming();
        }
        cursor_guard keep(working_draw_data);
        std::int64_t total = 0;
        for (std::int32_t r = 1; r <= count; ++r) {
            working_draw_data.SetRecNo(r);
            total += value();
        }
        benchmark::DoNotOptimize(total);
    }
}

void walk_formula(benchmark::State& state, const char* text) {
    load_history();
    working_draw_data.SetRecNo(working_draw_data.RecordCount());
    formula_handle f = formula_compiler.Compile(text);
    if (!f) {
        state.SkipWithError("the formula does not compile");
        return;
    }
    walk(state, [&f] { return f->Evaluate(); });
}

void formula_z_hz(benchmark::State& s) { walk_formula(s, "z_hz"); }
void formula_sum_z_hz_10(benchmark::State& s) { walk_formula(s, "sum(z_hz,10)"); }
void formula_ma_z_hz_30(benchmark::State& s) { walk_formula(s, "ma(z_hz,30)"); }
void formula_ylz_z_hz(benchmark::State& s) { walk_formula(s, "ylz(z_hz)"); }

// The omission of the first number: the table, the table built anew for the
// walk, and walking back from every period.
void z_num1yl_toall_table(benchmark::State& s) { walk_formula(s, "z_num1yl_toall"); }
void z_num1yl_toall_table_rebuilt(benchmark::State& s) { walk(s, &builtin::z_num1yl_toall, true); }
void z_num1yl_toall_walking_back(benchmark::State& s) { walk(s, [] { return omission_walk::number(1); }); }

// The sum of the omissions of the draw.
void z_ylhz_table(benchmark::State& s) { walk_formula(s, "z_ylhz"); }
void z_ylhz_table_rebuilt(benchmark::State& s) { walk(s, &builtin::z_ylhz, true); }
void z_ylhz_walking_back(benchmark::State& s) { walk(s, [] { return omission_walk::sum_of_numbers(); }); }
// As the embedded indicator view does: its value column (field 9) written at
// every period between the evaluations.
void z_ylhz_table_writing_field_9(benchmark::State& s) {
    working_draw_data.Edit();
    walk(s, [] {
        const std::int32_t v = builtin::z_ylhz();
        working_draw_data.SetFieldValue(9, v);
        return v;
    });
}

// The omission of an extra number this game does not have: never found, so a
// walk back from every period reaches record 1 (quadratic in the history).
void f_num1yl_toall_table(benchmark::State& s) { walk_formula(s, "f_num1yl_toall"); }
void f_num1yl_toall_table_rebuilt(benchmark::State& s) { walk(s, &builtin::f_num1yl_toall, true); }
void f_num1yl_toall_walking_back(benchmark::State& s) { walk(s, [] { return omission_walk::extra(1); }); }

}  // namespace

BENCHMARK(formula_z_hz)->Unit(benchmark::kMillisecond);
BENCHMARK(z_ylhz_table_writing_field_9)->Unit(benchmark::kMillisecond);
BENCHMARK(formula_sum_z_hz_10)->Unit(benchmark::kMillisecond);
BENCHMARK(formula_ma_z_hz_30)->Unit(benchmark::kMillisecond);
BENCHMARK(formula_ylz_z_hz)->Unit(benchmark::kMillisecond);
BENCHMARK(z_num1yl_toall_table)->Unit(benchmark::kMillisecond);
BENCHMARK(z_num1yl_toall_table_rebuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(z_num1yl_toall_walking_back)->Unit(benchmark::kMillisecond);
BENCHMARK(z_ylhz_table)->Unit(benchmark::kMillisecond);
BENCHMARK(z_ylhz_table_rebuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(z_ylhz_walking_back)->Unit(benchmark::kMillisecond);
BENCHMARK(f_num1yl_toall_table)->Unit(benchmark::kMillisecond);
BENCHMARK(f_num1yl_toall_table_rebuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(f_num1yl_toall_walking_back)->Unit(benchmark::kMillisecond);
