// The engine over the whole catalogue: every function of the formula
// language's table, in each of its modes and along each of its paths, and
// every indicator of the common table (常用指标) as a range condition, each
// as the one condition of a 常规过滤 on 双色球's 1,107,568 tickets (the
// shipped history, database/basedata2.rec). The lists are read at run time
// (the function table with its sample call and the calls it names for its
// other paths, and the shipped collection syszbcollect_p61.zbc), so a
// function, a path of one (a window over a cache's limit, the whole history)
// or an indicator added later is measured without a line here. Rows are named
// function/<name>/<path>/<mode>, the sample's path being "sample".
//
// A condition keeps the values the formula took over the history (what the
// common table offers a player): every ticket is judged, and nearly all pass,
// so the run writes as long a result list as its own part does.
// Beside each run (the best of three), the counter "ms" is its time and "own"
// that time over the filter's own part: the same run with no condition (every
// ticket listed, joined and written to the result list), the best of five,
// measured first. Goal: every function within 10x that part; a path over it
// is named with its reason in its label (reason_over_10x).
//
// Measured (wall time, best of three, 8 cores under a load of 14-35 from
// other work; own part 14-30 ms then, 5.5 ms on a quiet machine): every
// function in every mode 0.7-9x, the common table's compiled indicators
// 1-4x. Under a load of 30-65 the own part took 50-280 ms and a few rows
// came out at 10-11x (e_hns_khkn_dynamic/2, combine/10), as the same rows did
// before. Over 10x, and why:
// - e_same over long windows (65 draws 15-21x, the whole history 565-1,270x):
//   each ticket is matched with every draw of its window.
// - "[q]" indicators of the common table (线和, 线差, 振幅 of an indicator,
//   遗漏 of a value ...): most of its 129 "[q]" rows (of 238). The interpreter
//   reads them ticket by ticket on a record of its own, as it has no batch
//   form: 0.16-3.7 s each; z_pdylzf, the slowest, walks the history back for
//   every ticket. A batch form of the interpreter is work of its own, left.
// - Before the batch took them: e_hmzh and e_whzh in modes 2 and 3 (two
//   minutes and more), combine_relation_hz and combine_relation_count (5-9 s),
//   e_hns_khkn_dynamic and e_hns_zhxt_dynamic (3-5 s), e_hns_*_extend,
//   e_same and e_ylz (0.4-0.8 s); e_cs over a window of more than 64 draws
//   (65 draws, 500, the whole history: 235-266 s under a load of 30-65; it
//   counted the whole history again for every ticket) and 0.4-1.5 s within
//   64; e_gqch (0.5-1.6 s) and e_twyc (0.3-0.8 s). After: 63-410 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "combination/combination_builder.h"
#include "combination/combination_globals.h"
#include "combination/common_indicators.h"
#include "combination/condition_tables_edit.h"
#include "data/data_globals.h"
#include "indicators/function_names.h"
#include "indicators/indicator_globals.h"
#include "platform/text_codec.h"

namespace luvaro {
namespace {

combination_builder& builder() { return bench::filter_builder(); }

void open_ssq() {
    static bool opened = false;
    if (opened) return;
    bench::quiet_messages();
    game_table[current_game].kind = 1;
    bench::open_shipped_history(true, 0);
    opened = true;
}

filter_settings ssq_settings() {
    filter_settings s;
    s.type = bet_type::z6;
    return s;
}

double run_ms(const filter_settings& s, run_outcome& o) {
    const auto t0 = std::chrono::steady_clock::now();
    o = builder().regular_filter(s);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The run with no condition, best of five: the filter's own part.
double own_part_ms() {
    static double own = [] {
        open_ssq();
        reset_combination_globals();
        builder().ResetConditions();
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            run_outcome o;
            best = std::min(best, run_ms(ssq_settings(), o));
        }
        return best;
    }();
    return own;
}

// The one condition code with the values it took over the history; false
// (and the reason) when the code does not read over the history.
bool set_only_condition(const std::string& code, std::string& why) {
    open_ssq();
    reset_combination_globals();
    builder().ResetConditions();
    std::int32_t lo = 0, hi = 0;
    if (!indicator_history_range(code, lo, hi)) {
        why = "does not read over the history";
        return false;
    }
    std::vector<std::int32_t> values;
    for (std::int64_t v = lo; v <= hi && values.size() < static_cast<std::size_t>(max_condition_values); ++v)
        values.push_back(static_cast<std::int32_t>(v));
    if (!append_formula_condition(editable_main_conditions(), {code, code, false, values})) {
        why = "refused by the table";
        return false;
    }
    return true;
}

void run_one_condition(benchmark::State& state, const std::string& code) {
    const double own = own_part_ms();
    std::string why;
    if (!set_only_condition(code, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        // the best of three, as for the own part: the machine's other work
        // only ever adds to a run
        double ms = 1e9;
        for (int i = 0; i < 3; ++i) {
            run_outcome o;
            ms = std::min(ms, run_ms(ssq_settings(), o));
            if (o.status != run_status::completed) {
                state.SkipWithError("the run did not complete");
                return;
            }
            state.counters["survivors"] = o.count;
        }
        state.counters["ms"] = ms;
        state.counters["own"] = ms / own;
    }
}

void own_part(benchmark::State& state) {
    open_ssq();
    reset_combination_globals();
    builder().ResetConditions();
    for (auto _ : state) {
        run_outcome o;
        const double ms = run_ms(ssq_settings(), o);
        state.counters["survivors"] = o.count;
        state.counters["ms"] = ms;
    }
}

// The call of a catalogue entry with the arguments given (its sample, or one
// of its paths) in mode m.
std::string call_of(const function_entry& e, std::string_view given, std::int32_t m) {
    std::string arguments;
    if (given.empty()) {
        arguments = "z_num1";
        for (std::size_t i = 1; i < e.min_arguments; ++i) arguments.append(",").append(std::to_string(i + 1));
    } else {
        for (char c : given) {
            if (c == 'M')
                arguments += std::to_string(m);
            else
                arguments += c;
        }
    }
    return std::string(e.name) + "(" + arguments + ")";
}

// Paths of the table that pass 10x the filter's own part, and why: the
// label of their rows says it.
std::string_view reason_over_10x(std::string_view function, std::string_view path) {
    struct named {
        std::string_view function, path, reason;
    };
    static constexpr named slow[] = {
        {"e_same", "window 65",
         "each ticket is matched with every draw of its window, a bit count per draw: the time grows with the window"},
        {"e_same", "whole history",
         "each ticket is matched with all 3,492 draws, a bit count per draw; counting through the subsets the "
         "draws share would read the window once, work of its own"},
    };
    for (const named& n : slow)
        if (n.function == function && n.path == path) return n.reason;
    return {};
}

// The indicators of the common table, from the shipped collection of 双色球.
std::vector<tloadzbinfo_data> common_table() {
    static tloadzbinfo info;
    static tloadallinfo all;
    const std::string text = gbk_to_utf8(bench::file_bytes(bench::shipped_file("database/syszbcollect_p61.zbc")));
    read_common_indicators(text, info, all);
    std::vector<tloadzbinfo_data> out;
    for (std::int32_t i = 0; i < info.count; ++i) out.push_back(info.entries[static_cast<std::size_t>(i)]);
    return out;
}

// One row: the code as the only condition of a run, its label beside it.
void register_condition(const std::string& name, const std::string& code, const std::string& label) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [code, label](benchmark::State& s) {
                                     s.SetLabel(label);
                                     run_one_condition(s, code);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

// The walks, registered as the program starts, after the history is open
// (the common table offers the indicators of the game open).
void register_walks() {
    open_ssq();
    benchmark::RegisterBenchmark("own_part", own_part)->Unit(benchmark::kMillisecond)->Iterations(3);
    for (const function_entry& e : function_table()) {
        if (e.factory == nullptr) continue;
        // the sample, then every path the table declares, each in every mode
        std::vector<function_path> paths = {{"sample", e.sample}};
        paths.insert(paths.end(), e.paths.begin(), e.paths.end());
        for (const function_path& path : paths) {
            const std::string_view reason = reason_over_10x(e.name, path.name);
            for (std::int32_t m = 0; m < std::max(1, e.modes); ++m) {
                const std::string code = call_of(e, path.arguments, m);
                std::string name = "function/";
                name.append(e.name).append("/").append(path.name).append("/").append(std::to_string(m));
                std::string label = code;
                if (!reason.empty()) label.append("  (").append(reason).append(")");
                register_condition(name, code, label);
            }
        }
    }
    // three calls players met that took two minutes or more when the
    // omissions went ticket by ticket (132 s, 125 s and 160 s)
    for (const char* code : {"e_hmzh(2,1,2,3)", "e_hmzh(3,5,10,15,20)", "e_whzh(2,0,1,2,3)"}) {
        std::string name = "case/";
        name.append(code);
        register_condition(name, code, code);
    }
    // the common table's indicators, each a benchmark
    try {
        for (const tloadzbinfo_data& e : common_table()) {
            const std::string code = e.code;
            std::string name = "common/";
            name.append(e.name);
            // an interpreted row names why it may pass 10x in its label
            const std::string label =
                code.starts_with("[q]") ? code + "  (interpreted ticket by ticket: the interpreter has no batch form)"
                                        : code;
            register_condition(name, code, label);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the common table was not read: %s\n", e.what());
    }
}

}  // namespace
}  // namespace luvaro

int main(int argc, char** argv) {
    luvaro::register_walks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
