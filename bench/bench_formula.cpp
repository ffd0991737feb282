// Compiled formulas over the whole shipped 福彩3D history (8,729 draws): one
// compile, then one evaluation per period, against a plain loop that computes
// the same value straight from the records.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/data_globals.h"
#include "forecast/chase_plans.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"

namespace {

using namespace luvaro;

void load_history() { bench::load_fc3d_working_history(); }

// Every period of the history, through the compiled formula.
void run_formula(benchmark::State& state, const char* text) {
    load_history();
    formula_handle f = formula_compiler.Compile(text);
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
    state.counters["time_per_period"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

// The same value from the records with no formula in between.
template <class Condition>
void run_plain(benchmark::State& state, Condition condition) {
    load_history();
    const std::int32_t count = working_draw_data.RecordCount();
    for (auto _ : state) {
        std::int32_t hits = 0;
        for (std::int32_t r = 1; r <= count; ++r) {
            const auto& f = working_draw_data.Record(r).fields;
            hits += condition(f[1], f[2], f[3]) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["time_per_period"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void formula_sum_remainder(benchmark::State& state) { run_formula(state, "z_hz%3=1"); }
void plain_sum_remainder(benchmark::State& state) {
    run_plain(state, [](int a, int b, int c) { return (a + b + c) % 3 == 1; });
}
void formula_sum_and_span(benchmark::State& state) { run_formula(state, "(z_hz>10)&(z_kd<5)"); }
void plain_sum_and_span(benchmark::State& state) {
    run_plain(state, [](int a, int b, int c) {
        const int hi = std::max(a, std::max(b, c));
        const int lo = std::min(a, std::min(b, c));
        return a + b + c > 10 && hi - lo < 5;
    });
}

void compile_only(benchmark::State& state) {
    load_history();
    for (auto _ : state) {
        formula_handle f = formula_compiler.Compile("(z_hz>10)&(z_kd<5)");
        benchmark::DoNotOptimize(f.get());
    }
}

// The chase-plan replay of a default item: 20 issues, one formula, cycle 3.
// It runs on every keystroke in the formula field (goal: under 5 ms).
void chase_plan_default_item(benchmark::State& state) {
    load_history();
    plan_run_settings s;
    s.type = "不定位胆码";
    s.formula = "z_hz*3.7+1";
    s.game_name = "福彩3D";
    for (auto _ : state) benchmark::DoNotOptimize(RunPlan(s).plans);
}

// The whole history (8,729 issues) with 100 formulas in each of three parts
// (goal: under 1 s; the window shows the wait window for it).
void chase_plan_whole_history_300_formulas(benchmark::State& state) {
    load_history();
    plan_run_settings s;
    s.type = "直选复式";
    s.number_count = 5;
    s.issue_count = 10000;
    for (int part = 0; part < 3; ++part) {
        if (part > 0) s.formula += "~";
        for (int k = 0; k < 100; ++k) {
            if (k > 0) s.formula += "$";
            s.formula += "z_hz*" + std::to_string(part * 100 + k + 1) + ".37+ref(z_kd," + std::to_string(k % 5) + ")";
        }
    }
    s.game_name = "福彩3D";
    for (auto _ : state) benchmark::DoNotOptimize(RunPlan(s).plans);
}

BENCHMARK(chase_plan_default_item)->Unit(benchmark::kMillisecond);
BENCHMARK(chase_plan_whole_history_300_formulas)->Unit(benchmark::kMillisecond);
BENCHMARK(formula_sum_remainder);
BENCHMARK(plain_sum_remainder);
BENCHMARK(formula_sum_and_span);
BENCHMARK(plain_sum_and_span);
BENCHMARK(compile_only);

}  // namespace
