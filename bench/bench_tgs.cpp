// One "[q]" formula over the whole shipped 福彩3D history, interpreted by tgs
// at every period, against its compiled twin (the same text, which both
// dialects read alike): the time per period of each.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/data_globals.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_codes.h"
#include "indicators/indicator_globals.h"
#include "indicators/tgs.h"
#include "indicators/zones.h"

namespace {

using namespace luvaro;

// Kept with its three-character "[q]" prefix: max_min_walk passes the text whole, while the two
// evaluation walks cut the prefix off with substr(3).
constexpr const char* stored_formula = "[q](z_hz%3=1)&(z_num1>z_num2)";

void load_history() { bench::load_fc3d_working_history(); }

// Inverting the iteration-invariant rate gives measured time / (iterations * records): 10 passes
// over 8,000 records in 0.8 s report 10 microseconds per period. The record count is read here, so
// the history must still be loaded.
void set_rate(benchmark::State& state) {
    state.counters["time_per_period"] =
        benchmark::Counter(static_cast<double>(working_draw_data.RecordCount()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void interpreted_walk(benchmark::State& state) {
    load_history();
    const std::string_view text = std::string_view(stored_formula).substr(3);  // the caller drops "[q]"
    const std::int32_t count = working_draw_data.RecordCount();
    for (auto _ : state) {
        // Built anew in each pass, before SetRecNo moves the shared cursor, so its cost is part of
        // the measured time.
        cursor_guard keep(working_draw_data);
        std::int32_t hits = 0;
        for (std::int32_t r = 1; r <= count; ++r) {
            working_draw_data.SetRecNo(r);
            // Reset for each period, so a value left from the period before cannot be added again.
            std::int32_t v = 0;
            formula_interpreter.Evaluate(text, v);
            hits += v;
        }
        benchmark::DoNotOptimize(hits);
    }
    set_rate(state);
}

void compiled_walk(benchmark::State& state) {
    load_history();
    // Compiled once, outside the timed loop, so only the evaluations are measured; the interpreted
    // walk hands over the text at every period instead.
    formula_handle f = formula_compiler.Compile(std::string_view(stored_formula).substr(3));
    if (!f) {
        state.SkipWithError("the formula does not compile");
        return;
    }
    const std::int32_t count = working_draw_data.RecordCount();
    for (auto _ : state) {
        cursor_guard keep(working_draw_data);
        std::int32_t hits = 0;
        for (std::int32_t r = 1; r <= count; ++r) {
            working_draw_data.SetRecNo(r);
            hits += f->Evaluate();
        }
        benchmark::DoNotOptimize(hits);
    }
    set_rate(state);
}

// One code lookup per period: the name lookup every interpreted name pays.
void code_lookup_walk(benchmark::State& state) {
    load_history();
    const std::int32_t count = working_draw_data.RecordCount();
    for (auto _ : state) {
        cursor_guard keep(working_draw_data);
        std::int32_t sum = 0;
        for (std::int32_t r = 1; r <= count; ++r) {
            working_draw_data.SetRecNo(r);
            sum += indicator_value("z_hz");
        }
        // Consuming the sum keeps the optimizer from dropping the loop's result.
        benchmark::DoNotOptimize(sum);
    }
    set_rate(state);
}

void max_min_walk(benchmark::State& state) {
    load_history();
    const std::int32_t count = working_draw_data.RecordCount();
    for (auto _ : state) {
        // One call covers the whole range 1..count, so dividing by the record count keeps the
        // figure comparable with the walks.
        const tgs_max_min r = tgs_formula_max_min(stored_formula, 1, count);
        benchmark::DoNotOptimize(r.maximum);
    }
    set_rate(state);
}

BENCHMARK(interpreted_walk);
BENCHMARK(compiled_walk);
BENCHMARK(code_lookup_walk);
BENCHMARK(max_min_walk);

}  // namespace
