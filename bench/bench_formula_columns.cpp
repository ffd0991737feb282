// Formulas over whole columns and candidate batches on the shipped 福彩3D
// history (8,729 draws).
//
// column_*:     evaluate_column over every period;
// per_period_*: the cursor moved to each period and the formula evaluated there;
// hand_*:       a loop written for the one formula, straight from the records.
// Before timing, each trio is checked to give the same values. The formulas
// run from arithmetic and omissions to a window (sum), shapes (e_dx, e_sj), a
// pattern function (e_ys), a combination function (combine_count) and the
// windows of the heat and count functions (e_lwr, fbd_lwr, e_zblwr, e_zbcs)
// and combine against the draw before.
//
// q_column: a "[q]" code's column as the pages take it (indicator_value_column),
// checked against the interpreter record by record; q_compiled_column: the
// compiled formula of the same values, where the language can write it.
//
// hmsh_backtest_*: the kill panel's whole backtest, ten schemes of 60 seeded
// random formulas from the first of the draws, grids included, against the
// same formulas evaluated period by period (compiled once each, the cursor
// moved to every period, the forecast row appended as the run does).
//
// fazh_combination_ten_schemes: 方案综合's 方案组合 of those ten schemes with
// their combination column.
//
// scfa_candidates_judged_last_1000: the formula search of 优化方案 on the tail
// panel, candidates of six look-backs of z_hw judged over the newest 1,000
// draws (none reaches the target, so every one is judged whole); the rate is
// candidates per second.
//
// magic_kill_*, dan_*, break_*: the prediction collection over the newest 100
// draws and the forecast row: 20 magic items, 20 dan and 20 break schemes, as
// the runs do it (tallies grown once) and as the per-row rescan
// (count_following_values / count_following_numbers at every row).
//
// dctj_defaults_one_run: one run of 随机统计演绎 with the dialog's defaults.
//
// batch_*, hand_loop_*: 1,000 candidates (every three-digit tuple) judged against 50
// conditions (the first 28 compiled entries of the shipped system collection
// of three positions, and 22 more, omissions among them), as one candidate_batch, and
// as the builder's per-candidate path (append a record, write the candidate,
// evaluate, remove the record) for each condition and candidate, and as a
// loop written by hand for those 50 conditions.
//
// ssq_candidate_values/N: the values z_ac takes over the 1,107,568 tickets of
// the shipped 双色球 history, the first time after the history changed (N 0:
// every ticket walked, 61 ms) and asked again (N 1: kept, a look-up).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "dankill/dankill_kernels.h"
#include "dankill/scheme_compare.h"
#include "dankill/dankill_stats.h"
#include "dankill/dankill_search.h"
#include "data/collections.h"
#include "data/draw_table.h"
#include "forecast/prediction_analysis.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "combination/common_indicators.h"
#include "indicators/tgs.h"
#include "forecast/plan_bets.h"
#include "forecast/plan_search.h"
#include "indicators/candidate_values.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/zones.h"
#include "indicators/indicator_globals.h"
#include "indicators/ranking_routines.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace {

using namespace luvaro;

using hand_loop = void (*)(std::vector<std::int32_t>&);

// The values of the formula period by period.
std::vector<std::int32_t> per_period(const tbtreenode& f) {
    cursor_guard keep(working_draw_data);
    const std::int32_t count = working_draw_data.RecordCount();
    std::vector<std::int32_t> values(static_cast<std::size_t>(count));
    for (std::int32_t r = 1; r <= count; ++r) {
        working_draw_data.SetRecNo(r);
        values[static_cast<std::size_t>(r - 1)] = f.Evaluate();
    }
    return values;
}

struct formula_case {
    const char* text;
    hand_loop hand;
};

void hand_number(std::vector<std::int32_t>& out) {
    const std::int32_t count = working_draw_data.RecordCount();
    for (std::int32_t r = 1; r <= count; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        out[static_cast<std::size_t>(r - 1)] = f[1] * 100 + f[2] * 10 + f[3];
    }
}

void hand_sum_remainder(std::vector<std::int32_t>& out) {
    const std::int32_t count = working_draw_data.RecordCount();
    for (std::int32_t r = 1; r <= count; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        out[static_cast<std::size_t>(r - 1)] = (f[1] + f[2] + f[3]) % 3 == 1 ? 1 : 0;
    }
}

void hand_sum_and_span(std::vector<std::int32_t>& out) {
    const std::int32_t count = working_draw_data.RecordCount();
    for (std::int32_t r = 1; r <= count; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        const std::int32_t hi = std::max(f[1], std::max(f[2], f[3]));
        const std::int32_t lo = std::min(f[1], std::min(f[2], f[3]));
        out[static_cast<std::size_t>(r - 1)] = (f[1] + f[2] + f[3] > 10 ? 1 : 0) & (hi - lo < 5 ? 1 : 0);
    }
}

void hand_first_omission(std::vector<std::int32_t>& out) {
    std::array<std::int32_t, 10> last{};
    const std::int32_t count = working_draw_data.RecordCount();
    for (std::int32_t r = 1; r <= count; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        const std::int32_t seen = last[static_cast<std::size_t>(f[1])];
        out[static_cast<std::size_t>(r - 1)] = seen == 0 ? r - 1 : r - seen - 1;
        for (int i = 1; i <= 3; ++i) last[static_cast<std::size_t>(f[static_cast<std::size_t>(i)])] = r;
    }
}

void hand_sum_omission(std::vector<std::int32_t>& out) {
    std::array<std::int32_t, 28> last{};
    const std::int32_t count = working_draw_data.RecordCount();
    for (std::int32_t r = 1; r <= count; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        const auto sum = static_cast<std::size_t>(f[1] + f[2] + f[3]);
        out[static_cast<std::size_t>(r - 1)] = last[sum] == 0 ? r - 1 : r - last[sum] - 1;
        last[sum] = r;
    }
}

// The sum of the numbers over the last ten periods (fewer at the start).
void hand_window_sum(std::vector<std::int32_t>& out) {
    const std::int32_t count = working_draw_data.RecordCount();
    std::int32_t sum = 0;
    auto hz = [](std::int32_t r) {
        const auto& f = working_draw_data.Record(r).fields;
        return f[1] + f[2] + f[3];
    };
    for (std::int32_t r = 1; r <= count; ++r) {
        sum += hz(r);
        if (r > 10) sum -= hz(r - 10);
        out[static_cast<std::size_t>(r - 1)] = sum;
    }
}

// The single code of the small/big classes of the three numbers.
void hand_shape_code(std::vector<std::int32_t>& out) {
    const std::int32_t count = working_draw_data.RecordCount();
    for (std::int32_t r = 1; r <= count; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        out[static_cast<std::size_t>(r - 1)] = (f[1] % 10 < 5 ? 4 : 0) + (f[2] % 10 < 5 ? 2 : 0) + (f[3] % 10 < 5 ? 1 : 0);
    }
}

// The single code of rise (0) or not (1) of each number since the previous
// draw (record 1 against itself).
void hand_rise_code(std::vector<std::int32_t>& out) {
    const std::int32_t count = working_draw_data.RecordCount();
    for (std::int32_t r = 1; r <= count; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        const auto& b = working_draw_data.Record(std::max(r - 1, 1)).fields;
        out[static_cast<std::size_t>(r - 1)] = (f[1] > b[1] ? 0 : 4) + (f[2] > b[2] ? 0 : 2) + (f[3] > b[3] ? 0 : 1);
    }
}

// How many numbers leave 1 divided by 3.
void hand_remainder_count(std::vector<std::int32_t>& out) {
    const std::int32_t count = working_draw_data.RecordCount();
    for (std::int32_t r = 1; r <= count; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        out[static_cast<std::size_t>(r - 1)] = (f[1] % 3 == 1 ? 1 : 0) + (f[2] % 3 == 1 ? 1 : 0) + (f[3] % 3 == 1 ? 1 : 0);
    }
}

// How many numbers lie in 3..6.
void hand_range_count(std::vector<std::int32_t>& out) {
    const std::int32_t count = working_draw_data.RecordCount();
    auto in = [](std::int32_t v) { return v >= 3 && v <= 6 ? 1 : 0; };
    for (std::int32_t r = 1; r <= count; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        out[static_cast<std::size_t>(r - 1)] = in(f[1]) + in(f[2]) + in(f[3]);
    }
}

std::int32_t hand_heat(std::int32_t c, std::int32_t cold, std::int32_t hot) { return c <= cold ? 0 : c >= hot ? 2 : 1; }

// The tails of the three numbers over the ten draws before, counted in a
// sliding window: the first number's tail cold (<= 1), warm or hot (>= 3).
void hand_tail_heat(std::vector<std::int32_t>& out) {
    const std::int32_t count = working_draw_data.RecordCount();
    std::array<std::int32_t, 10> tails{};
    auto each_tail = [](std::int32_t r, auto f) {
        const auto& d = working_draw_data.Record(r).fields;
        for (int i = 1; i <= 3; ++i) f(static_cast<std::size_t>(d[static_cast<std::size_t>(i)] % 10));
    };
    for (std::int32_t r = 1; r <= count; ++r) {
        out[static_cast<std::size_t>(r - 1)] =
            hand_heat(tails[static_cast<std::size_t>(working_draw_data.Record(r).fields[1] % 10)], 1, 3);
        each_tail(r, [&](std::size_t t) { ++tails[t]; });
        if (r > 10) each_tail(r - 10, [&](std::size_t t) { --tails[t]; });
    }
}

// The chart value's tail over the ten draws up to the one before.
void hand_chart_tail_heat(std::vector<std::int32_t>& out) {
    const std::int32_t count = working_draw_data.RecordCount();
    const auto t = static_cast<std::size_t>(fbd_current_value % 10);
    auto tails_of = [&](std::int32_t r) {
        const auto& d = working_draw_data.Record(r).fields;
        return (d[1] % 10 == static_cast<std::int32_t>(t) ? 1 : 0) + (d[2] % 10 == static_cast<std::int32_t>(t) ? 1 : 0) +
               (d[3] % 10 == static_cast<std::int32_t>(t) ? 1 : 0);
    };
    std::int32_t c = 0;  // in the window ending at the reference
    for (std::int32_t r = 1; r <= count; ++r) {
        const std::int32_t reference = std::max(1, r - 1);
        if (r <= 2) c = tails_of(1);
        else {
            c += tails_of(reference);
            if (reference > 10) c -= tails_of(reference - 10);
        }
        out[static_cast<std::size_t>(r - 1)] = hand_heat(c, 1, 3);
    }
}

std::int32_t hand_hz(std::int32_t r) {
    const auto& f = working_draw_data.Record(r).fields;
    return f[1] + f[2] + f[3];
}

// The sum's count among the sums of the ten draws before, as a heat class.
void hand_sum_heat(std::vector<std::int32_t>& out) {
    const std::int32_t count = working_draw_data.RecordCount();
    std::array<std::int32_t, 28> seen{};
    for (std::int32_t r = 1; r <= count; ++r) {
        const auto v = static_cast<std::size_t>(hand_hz(r));
        out[static_cast<std::size_t>(r - 1)] = hand_heat(seen[v], 1, 3);
        ++seen[v];
        if (r > 10) --seen[static_cast<std::size_t>(hand_hz(r - 10))];
    }
}

// The draws among the last ten, this one included, with this one's sum.
void hand_sum_repeats(std::vector<std::int32_t>& out) {
    const std::int32_t count = working_draw_data.RecordCount();
    std::array<std::int32_t, 28> seen{};
    for (std::int32_t r = 1; r <= count; ++r) {
        const auto v = static_cast<std::size_t>(hand_hz(r));
        ++seen[v];
        out[static_cast<std::size_t>(r - 1)] = seen[v];
        if (r > 9) --seen[static_cast<std::size_t>(hand_hz(r - 9))];
    }
}

// How many numbers stand among the numbers of the draw before (draw 1
// against itself).
void hand_among_previous(std::vector<std::int32_t>& out) {
    const std::int32_t count = working_draw_data.RecordCount();
    for (std::int32_t r = 1; r <= count; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        const auto& b = working_draw_data.Record(std::max(r - 1, 1)).fields;
        std::int32_t n = 0;
        for (int i = 1; i <= 3; ++i) {
            const std::int32_t v = f[static_cast<std::size_t>(i)];
            n += v == b[1] || v == b[2] || v == b[3] ? 1 : 0;
        }
        out[static_cast<std::size_t>(r - 1)] = n;
    }
}

const formula_case cases[] = {
    {"z_num1*100+z_num2*10+z_num3", hand_number},
    {"z_hz%3=1", hand_sum_remainder},
    {"(z_hz>10)&(z_kd<5)", hand_sum_and_span},
    {"z_num1yl_toall", hand_first_omission},
    {"ylz(z_hz)", hand_sum_omission},
    {"sum(z_hz,10)", hand_window_sum},
    {"e_dx(z_num1,z_num2,z_num3,0,0)", hand_shape_code},
    {"e_sj(z_num1,z_num2,z_num3,0,0)", hand_rise_code},
    {"e_ys(0,3,1)", hand_remainder_count},
    {"combine_count(z_num1,z_num2,z_num3,3,6)", hand_range_count},
    {"e_lwr(z_num1,z_num2,z_num3,2,1,1,10,1,3)", hand_tail_heat},
    {"fbd_lwr(z_num1,z_num2,z_num3,1,10,1,3)", hand_chart_tail_heat},
    {"e_zblwr(z_hz,10,1,3)", hand_sum_heat},
    {"e_zbcs(z_hz,10)", hand_sum_repeats},
    {"combine(z_num1,z_num2,z_num3,5)", hand_among_previous},
};
constexpr int case_count = static_cast<int>(std::size(cases));

// Compiles case k and checks that the three ways agree; nullptr when not.
formula_handle checked_case(benchmark::State& state, int k) {
    bench::load_fc3d_working_history();
    formula_handle f = formula_compiler.Compile(cases[k].text);
    if (!f) {
        state.SkipWithError("the formula does not compile");
        return nullptr;
    }
    const std::int32_t count = working_draw_data.RecordCount();
    std::vector<std::int32_t> hand(static_cast<std::size_t>(count));
    cases[k].hand(hand);
    if (evaluate_column(*f, 1, count) != hand || per_period(*f) != hand) {
        state.SkipWithError("column, per-period and hand-written values differ");
        return nullptr;
    }
    return f;
}

void per_period_counter(benchmark::State& state) {
    state.counters["ns_per_period"] = benchmark::Counter(
        static_cast<double>(working_draw_data.RecordCount()) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void column(benchmark::State& state) {
    formula_handle f = checked_case(state, static_cast<int>(state.range(0)));
    if (!f) return;
    const std::int32_t count = working_draw_data.RecordCount();
    for (auto _ : state) benchmark::DoNotOptimize(evaluate_column(*f, 1, count).data());
    per_period_counter(state);
    state.SetLabel(cases[state.range(0)].text);
}

void period_by_period(benchmark::State& state) {
    formula_handle f = checked_case(state, static_cast<int>(state.range(0)));
    if (!f) return;
    for (auto _ : state) benchmark::DoNotOptimize(per_period(*f).data());
    per_period_counter(state);
    state.SetLabel(cases[state.range(0)].text);
}

void hand_written(benchmark::State& state) {
    formula_handle f = checked_case(state, static_cast<int>(state.range(0)));
    if (!f) return;
    std::vector<std::int32_t> out(static_cast<std::size_t>(working_draw_data.RecordCount()));
    for (auto _ : state) {
        cases[state.range(0)].hand(out);
        benchmark::DoNotOptimize(out.data());
    }
    per_period_counter(state);
    state.SetLabel(cases[state.range(0)].text);
}

BENCHMARK(column)->DenseRange(0, case_count - 1);
BENCHMARK(period_by_period)->DenseRange(0, case_count - 1);
BENCHMARK(hand_written)->DenseRange(0, case_count - 1);

// ---------------------------------------------------------------- "[q]" codes over the history

// A "[q]" code as the pages take its column (indicator_value_column), next to
// the compiled formula of the same values where the language can write it.
struct q_case {
    const char* code;
    const char* compiled;  // nullptr: none
};
const q_case q_cases[] = {
    {"[q]z_num1*10+z_num2", "z_num1*10+z_num2"},
    {"[q]xh21", "z_num2+z_num1"},
    {"[q]z_hzyl", "ylz(z_hz)"},
    {"[q]getzf(xh21)", nullptr},
    {"[q]z_hzylzf", nullptr},
};

void q_column(benchmark::State& state) {
    bench::load_fc3d_working_history();
    const q_case& c = q_cases[state.range(0)];
    const std::optional<std::vector<std::int32_t>> first = indicator_value_column(c.code);
    if (!first || first->size() != static_cast<std::size_t>(working_draw_data.RecordCount())) {
        state.SkipWithError("the code gives no column");
        return;
    }
    // against the interpreter period by period
    {
        cursor_guard keep(working_draw_data);
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
            working_draw_data.SetRecNo(r);
            std::int32_t v = 0;
            tgs one;
            if (!one.Evaluate(std::string_view(c.code).substr(3), v) || v != (*first)[static_cast<std::size_t>(r - 1)]) {
                state.SkipWithError("the column and the interpreter differ");
                return;
            }
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(indicator_value_column(c.code)->data());
    per_period_counter(state);
    state.SetLabel(c.code);
}

void q_compiled_column(benchmark::State& state) {
    bench::load_fc3d_working_history();
    const q_case& c = q_cases[state.range(0)];
    if (c.compiled == nullptr) {
        state.SkipWithError("no compiled formula");
        return;
    }
    formula_handle f = formula_compiler.Compile(c.compiled);
    const std::int32_t count = working_draw_data.RecordCount();
    if (!f || evaluate_column(*f, 1, count) != indicator_value_column(c.code)) {
        state.SkipWithError("the compiled formula gives other values");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(evaluate_column(*f, 1, count).data());
    per_period_counter(state);
    state.SetLabel(c.compiled);
}

BENCHMARK(q_column)->DenseRange(0, static_cast<int>(std::size(q_cases)) - 1);
BENCHMARK(q_compiled_column)->DenseRange(0, 2);

// ---------------------------------------------------------------- nested omissions

// ylz(ylz(ylz(zqs))) at the newest record: each level one pass over the history.
void nested_omission_at_the_newest_record(benchmark::State& state) {
    bench::load_fc3d_working_history();
    formula_handle f = formula_compiler.Compile("ylz(ylz(ylz(zqs)))");
    working_draw_data.Last();
    for (auto _ : state) benchmark::DoNotOptimize(evaluate_formula(*f));
}
BENCHMARK(nested_omission_at_the_newest_record)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- candidate batches

struct batch_setup {
    std::vector<std::string> texts;
    std::vector<formula_handle> conditions;
    std::vector<combination_entry> candidates;
};

const batch_setup& batch() {
    static batch_setup setup = [] {
        bench::load_fc3d_working_history();
        batch_setup s;
        std::vector<tzbcollect_node> groups;
        parse_collection(gbk_to_utf8(bench::file_bytes(bench::shipped_file("database/syszbcollect_p30.zbc"))), groups);
        std::vector<std::string> texts;
        // the first 28 entries the compiler reads ("[q]" codes are the
        // interpreter's)
        for (const tzbcollect_node& g : groups)
            for (const tzbcollect_node_data_type& e : g.entries)
                if (!e.code.starts_with("[q]") && texts.size() < 28) texts.push_back(e.code);
        for (const char* more :
             {"z_hz%3", "z_kd>5", "(z_hz>10)&(z_kd<5)", "z_num1yl_toall+z_num2yl_toall", "z_num1wsyl_toall",
              "z_num2wsyl_toall", "z_num3wsyl_toall", "ylz(z_hz)", "ylz(z_kd)", "z_twycgs", "z_cmgs", "z_lwr_lmgs",
              "z_whlwr_lmgs_0", "abs(z_num1-z_num3)", "z_num1*100+z_num2*10+z_num3", "in(z_hz,10,11,12,13)",
              "max(z_num1,z_num2)-min(z_num2,z_num3)", "z_dxhm%7", "z_js%9", "z_ac", "z_sd", "z_c3ys"})
            texts.emplace_back(more);
        s.texts = texts;
        for (const std::string& t : texts) {
            formula_handle f = formula_compiler.Compile(t);
            if (!f) {
                std::fprintf(stderr, "condition %s does not compile\n", t.c_str());
                std::exit(1);
            }
            s.conditions.push_back(std::move(f));
        }
        for (int v = 0; v < 1000; ++v)
            s.candidates.push_back({static_cast<std::uint8_t>(v / 100), static_cast<std::uint8_t>(v / 10 % 10),
                                    static_cast<std::uint8_t>(v % 10), 0, 0, 0, 0, 0});
        return s;
    }();
    return setup;
}

// The builder's path: one record appended, written, evaluated and removed per
// candidate and condition.
std::vector<std::int32_t> per_candidate(const tbtreenode& f, std::span<const combination_entry> candidates) {
    const std::int32_t count = working_draw_data.RecordCount();
    std::vector<std::int32_t> values;
    values.reserve(candidates.size());
    for (const combination_entry& c : candidates) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, candidate_issue);
        for (int p = 1; p <= position_count; ++p) working_draw_data.SetFieldValue(p, c[static_cast<std::size_t>(p - 1)]);
        values.push_back(evaluate_formula(f));
        working_draw_data.SetRecordCount(count);
    }
    return values;
}

void batch_of_1000_candidates_50_conditions(benchmark::State& state) {
    const batch_setup& s = batch();
    for (const formula_handle& f : s.conditions) {
        if (evaluate_candidates(*f, s.candidates).values != per_candidate(*f, s.candidates)) {
            state.SkipWithError("batch and per-candidate values differ");
            return;
        }
    }
    for (auto _ : state) {
        candidate_batch b(s.candidates);
        for (const formula_handle& f : s.conditions) benchmark::DoNotOptimize(b.evaluate(*f).values.data());
    }
    state.counters["conditions"] = static_cast<double>(s.conditions.size());
}

void per_candidate_1000_candidates_50_conditions(benchmark::State& state) {
    const batch_setup& s = batch();
    for (auto _ : state)
        for (const formula_handle& f : s.conditions) benchmark::DoNotOptimize(per_candidate(*f, s.candidates).data());
    state.counters["conditions"] = static_cast<double>(s.conditions.size());
}

// The same 50 conditions written out by hand for three positions of 0..9:
// one pass over the history for the tables the omissions and the cold
// counts need, then each candidate's 50 values. texts[c] is the condition
// whose values land in out[c * n .. c * n + n - 1].
constexpr const char* hand_condition_texts[] = {
    "z_num1", "z_num2", "z_num3", "z_zds", "z_zxs", "z_zjs", "z_dxhm", "z_zxhm", "z_hz", "z_hw", "z_wh", "z_jshe",
    "z_oshe", "z_zshe", "z_hshe", "z_dxqdshe", "z_dxqxshe", "z_dzxqdshe", "z_dzxqzshe", "z_dzxqxshe", "z_c3yshe",
    "z_c4yshe", "z_c5yshe", "z_0lhe", "z_1lhe", "z_2lhe", "z_gwhe", "z_xjhe", "z_hz%3", "z_kd>5",
    "(z_hz>10)&(z_kd<5)", "z_num1yl_toall+z_num2yl_toall", "z_num1wsyl_toall", "z_num2wsyl_toall",
    "z_num3wsyl_toall", "ylz(z_hz)", "ylz(z_kd)", "z_twycgs", "z_cmgs", "z_lwr_lmgs", "z_whlwr_lmgs_0",
    "abs(z_num1-z_num3)", "z_num1*100+z_num2*10+z_num3", "in(z_hz,10,11,12,13)",
    "max(z_num1,z_num2)-min(z_num2,z_num3)", "z_dxhm%7", "z_js%9", "z_ac", "z_sd", "z_c3ys"};
constexpr std::size_t hand_condition_count = std::size(hand_condition_texts);

// What the hand loop reads from the history: the latest record of each
// number (any position), sum and span; the numbers' counts in the number
// window and the tails' (once a period) in the tail window, both before the
// candidates' record.
struct hand_tables {
    std::array<std::int32_t, 10> last_number{};
    std::array<std::int32_t, 28> last_sum{};
    std::array<std::int32_t, 10> last_span{};
    std::array<std::int32_t, 10> number_count{};
    std::array<std::int32_t, 10> tail_count{};
};

hand_tables hand_history_tables() {
    hand_tables t;
    const std::int32_t count = working_draw_data.RecordCount();
    for (std::int32_t r = 1; r <= count; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        for (int i = 1; i <= 3; ++i) t.last_number[static_cast<std::size_t>(f[static_cast<std::size_t>(i)])] = r;
        t.last_sum[static_cast<std::size_t>(f[1] + f[2] + f[3])] = r;
        t.last_span[static_cast<std::size_t>(std::max({f[1], f[2], f[3]}) - std::min({f[1], f[2], f[3]}))] = r;
    }
    for (std::int32_t r = count; r >= 1 && r > count - lwr_settings[0]; --r)
        for (int i = 1; i <= 3; ++i)
            ++t.number_count[static_cast<std::size_t>(working_draw_data.Record(r).fields[static_cast<std::size_t>(i)])];
    for (std::int32_t r = count; r >= 1 && r > count - lwr_settings[6]; --r) {
        const auto& f = working_draw_data.Record(r).fields;
        std::array<bool, 10> has{};
        for (int i = 1; i <= 3; ++i) has[static_cast<std::size_t>(f[static_cast<std::size_t>(i)])] = true;
        for (std::size_t d = 0; d < 10; ++d) t.tail_count[d] += has[d] ? 1 : 0;
    }
    return t;
}

void hand_batch(std::span<const combination_entry> candidates, const hand_tables& t, std::vector<std::int32_t>& out) {
    const std::size_t n = candidates.size();
    out.resize(hand_condition_count * n);
    const std::int32_t count = working_draw_data.RecordCount();
    const std::int32_t recno = count + 1;  // where each candidate stands
    auto omission = [recno](std::int32_t seen) { return seen == 0 ? recno - 1 : recno - seen - 1; };
    const auto& last_number = t.last_number;
    const auto& last_sum = t.last_sum;
    const auto& last_span = t.last_span;
    const auto& number_count = t.number_count;
    const auto& tail_count = t.tail_count;
    const auto& before = working_draw_data.Record(count).fields;
    const std::int32_t big = zone_table_2().bound(1);
    const std::int32_t third1 = zone_table_3().bound(1);
    const std::int32_t third2 = zone_table_3().bound(2);
    auto prime = [](std::int32_t x) { return x == 1 || x == 2 || x == 3 || x == 5 || x == 7; };
    for (std::size_t k = 0; k < n; ++k) {
        const std::array<std::int32_t, 3> x = {candidates[k][0], candidates[k][1], candidates[k][2]};
        const std::int32_t a = x[0], b = x[1], c = x[2];
        const std::int32_t hi = std::max({a, b, c}), lo = std::min({a, b, c}), s = a + b + c, kd = hi - lo;
        const float mean = static_cast<float>(s) / 3.0f;
        std::int32_t near = a;
        float best = 1e9f;
        std::int32_t sum_if[12] = {};  // odd, even, prime, big, third 3, third 2, third 1, 0/1/2 route, tails>=5, small odd
        std::int32_t mods[3] = {};
        std::int32_t cold = 0, cold_tails = 0, same_place = 0, repeated = 0;
        for (int i = 0; i < 3; ++i) {
            const std::int32_t v = x[static_cast<std::size_t>(i)];
            const float d = std::fabs(static_cast<float>(v) - mean);
            if (d < best) {
                best = d;
                near = v;
            }
            sum_if[0] += v % 2 != 0 ? v : 0;
            sum_if[1] += v % 2 == 0 ? v : 0;
            sum_if[2] += prime(v) ? v : 0;
            sum_if[3] += v > big ? v : 0;
            sum_if[4] += v > third2 ? v : 0;
            sum_if[5] += v > third1 && v <= third2 ? v : 0;
            sum_if[6] += v <= third1 ? v : 0;
            sum_if[7 + v % 3] += v;
            sum_if[10] += v >= 5 ? v : 0;
            sum_if[11] += v % 2 != 0 && v <= big ? v : 0;
            mods[0] += v % 3;
            mods[1] += v % 4;
            mods[2] += v % 5;
            cold += number_count[static_cast<std::size_t>(v)] <= lwr_settings[1] ? 1 : 0;
            cold_tails += tail_count[static_cast<std::size_t>(v)] <= lwr_settings[7] ? 1 : 0;
            same_place += v == before[static_cast<std::size_t>(i + 1)] ? 1 : 0;
            repeated += v == before[1] || v == before[2] || v == before[3] ? 1 : 0;
        }
        const std::int32_t number = a * 100 + b * 10 + c;
        std::array<bool, 10> gaps{};
        gaps[static_cast<std::size_t>(std::abs(a - b))] = gaps[static_cast<std::size_t>(std::abs(a - c))] =
            gaps[static_cast<std::size_t>(std::abs(b - c))] = true;
        const std::int32_t ac = static_cast<std::int32_t>(std::count(gaps.begin(), gaps.end(), true));
        const std::int32_t sd = std::max({std::min(std::abs(a - b), std::abs(a - c)), std::min(std::abs(b - a), std::abs(b - c)),
                                          std::min(std::abs(c - a), std::abs(c - b))});
        const std::int32_t values[hand_condition_count] = {
            a, b, c, hi, lo, near, number, 100 * lo + 10 * near + hi, s, s % 10, s, sum_if[0], sum_if[1], sum_if[2],
            s - sum_if[2], sum_if[3], s - sum_if[3], sum_if[4], sum_if[5], sum_if[6], mods[0], mods[1], mods[2],
            sum_if[7], sum_if[8], sum_if[9], sum_if[10], sum_if[11], s % 3, kd > 5 ? 1 : 0,
            (s > 10 ? 1 : 0) & (kd < 5 ? 1 : 0),
            omission(last_number[static_cast<std::size_t>(a)]) + omission(last_number[static_cast<std::size_t>(b)]),
            omission(last_number[static_cast<std::size_t>(a)]), omission(last_number[static_cast<std::size_t>(b)]),
            omission(last_number[static_cast<std::size_t>(c)]), omission(last_sum[static_cast<std::size_t>(s)]),
            omission(last_span[static_cast<std::size_t>(kd)]), same_place, repeated, cold, cold_tails, std::abs(a - c),
            number, s >= 10 && s <= 13 ? 1 : 0, std::max(a, b) - std::min(b, c), number % 7, a * b * c % 9, ac, sd,
            number % 3};
        for (std::size_t q = 0; q < hand_condition_count; ++q) out[q * n + k] = values[q];
    }
}

// The hand loop on the batch's 50 conditions, first checked against the
// batch value by value: with the history's tables built in each run (as a
// batch builds what it needs), and built once.
void hand_loop_1000_candidates_50_conditions(benchmark::State& state) {
    const batch_setup& s = batch();
    if (!std::equal(s.texts.begin(), s.texts.end(), std::begin(hand_condition_texts), std::end(hand_condition_texts))) {
        state.SkipWithError("the batch has other conditions than the hand loop");
        return;
    }
    std::vector<std::int32_t> hand;
    const bool tables_in_run = state.range(0) == 0;
    hand_batch(s.candidates, hand_history_tables(), hand);
    const std::size_t n = s.candidates.size();
    for (std::size_t q = 0; q < hand_condition_count; ++q) {
        const formula_handle f = formula_compiler.Compile(hand_condition_texts[q]);
        const std::vector<std::int32_t> batch_values = evaluate_candidates(*f, s.candidates).values;
        if (!std::equal(batch_values.begin(), batch_values.end(), hand.begin() + static_cast<std::ptrdiff_t>(q * n))) {
            state.SkipWithError((std::string("the hand loop differs from the batch on ") + hand_condition_texts[q]).c_str());
            return;
        }
    }
    const hand_tables kept = hand_history_tables();
    for (auto _ : state) {
        hand_batch(s.candidates, tables_in_run ? hand_history_tables() : kept, hand);
        benchmark::DoNotOptimize(hand.data());
    }
    state.SetLabel(tables_in_run ? "history tables built in each run" : "history tables built once");
    state.counters["conditions"] = static_cast<double>(hand_condition_count);
}

BENCHMARK(batch_of_1000_candidates_50_conditions)->Unit(benchmark::kMillisecond);
BENCHMARK(hand_loop_1000_candidates_50_conditions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(per_candidate_1000_candidates_50_conditions)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- bets of a plan

// The bets of a plan forecast: every candidate of the game judged as one
// batch. 福彩3D: 1,000 tuples (goal under 5 ms); a 5/35 lotto: 324,632 sets
// of five (goal under 1 s).
void plan_bets_of_fc3d(benchmark::State& state) {
    bench::load_fc3d_working_history();
    plan_forecast f;
    f.type = "不定位胆码";
    f.number_count = 3;
    f.lists.parts[0] = std::vector<std::int32_t>{3, 8, 1, 0, 2, 4, 5, 6, 7, 9};
    const std::uint8_t kind = game_table[current_game].kind;
    game_table[current_game].kind = 0;
    for (auto _ : state) benchmark::DoNotOptimize(PlanBets(f).bets.size());
    state.counters["bets"] = static_cast<double>(PlanBets(f).bets.size());
    game_table[current_game].kind = kind;
}
BENCHMARK(plan_bets_of_fc3d)->Unit(benchmark::kMillisecond);

void plan_bets_of_a_5_of_35_lotto(benchmark::State& state) {
    bench::load_fc3d_working_history();
    const int saved_positions = position_count, saved_main = main_count;
    const std::int32_t saved_min = main_min, saved_max = main_max;
    const std::uint8_t kind = game_table[current_game].kind;
    game_table[current_game].kind = 1;
    position_count = main_count = 5;
    main_min = 1;
    main_max = 35;
    build_zone_tables();
    plan_forecast f;
    f.type = "不定位杀码";
    f.style = 1;
    f.number_count = 5;
    f.lists.parts[0] = std::vector<std::int32_t>{3, 8, 1, 4, 6, 7};
    for (auto _ : state) benchmark::DoNotOptimize(PlanBets(f).bets.size());
    state.counters["bets"] = static_cast<double>(PlanBets(f).bets.size());
    position_count = saved_positions;
    main_count = saved_main;
    main_min = saved_min;
    main_max = saved_max;
    build_zone_tables();
    game_table[current_game].kind = kind;
}
BENCHMARK(plan_bets_of_a_5_of_35_lotto)->Unit(benchmark::kMillisecond);

// Formula search tries (random formula, replay over 20 issues, limits) per
// second; the stop is asked before every try, so its latency is one try.
void plan_search_tries(benchmark::State& state) {
    bench::load_fc3d_working_history();
    plan_run_settings s;
    s.type = "不定位胆码";
    s.number_count = 3;
    s.cycle = 3;
    s.issue_count = 20;
    s.game_name = "福彩3D";
    std::uint64_t x = 88172645463325252ull;
    const uniform_source u = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return static_cast<double>(x >> 11) / 9007199254740992.0;
    };
    search_limits never;
    never.accuracy_from = 101;
    std::int64_t tries = 0;
    for (auto _ : state) {
        const plan_search_outcome out =
            SearchFormulas(s, never, 1, u, [](std::int64_t t, std::size_t) { return t < 1; });
        tries += out.tries;
    }
    state.SetItemsProcessed(tries);
    state.counters["stop_latency_s"] = benchmark::Counter(static_cast<double>(tries), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(plan_search_tries)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- combination lookup

void find_combination_of_seven_positions(benchmark::State& state) {
    const int saved_positions = position_count;
    const std::int32_t saved_min = main_min;
    const std::int32_t saved_max = main_max;
    position_count = 7;
    main_min = 0;
    main_max = 9;
    combination_count = 0;
    build_combination_table();
    const std::uint8_t tuple[] = {0, 9, 8, 7, 6, 5, 4, 3};
    for (auto _ : state) benchmark::DoNotOptimize(find_combination(tuple));
    combination_count = 0;
    position_count = saved_positions;
    main_min = saved_min;
    main_max = saved_max;
}
BENCHMARK(find_combination_of_seven_positions);

// ---------------------------------------------------------------- macro expansion

// One step that would copy a 16,000-byte body 5,000 times (80 MB).
void macro_blow_up_refused(benchmark::State& state) {
    std::string wide = "'q'{";
    for (int k = 0; k < 8000; ++k) wide += "1+";
    wide += "1}";
    for (int k = 0; k < 5000; ++k) wide += "+'q'";
    for (auto _ : state) {
        std::string text = wide;
        benchmark::DoNotOptimize(formula_compiler.ExpandMacros(text));
    }
}
BENCHMARK(macro_blow_up_refused)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- dan and kill backtest

std::vector<std::vector<std::string>> ten_random_schemes() {
    std::mt19937 gen(20241213);
    std::vector<std::vector<std::string>> schemes(10);
    for (auto& s : schemes)
        for (int i = 0; i < 60; ++i) s.push_back(RandomFormula(0, 9, gen));
    return schemes;
}

void hmsh_backtest_ten_schemes_column(benchmark::State& state) {
    bench::load_fc3d_working_history();
    const auto schemes = ten_random_schemes();
    panel_run_input in;
    in.kind = panel_kind::hmsh;
    in.start_issue = std::to_string(working_draw_data.Record(1).fields[0]);
    for (auto _ : state)
        for (const auto& s : schemes) {
            in.formulas = s;
            benchmark::DoNotOptimize(run_panel(in, run_observer{})->grid.cells.data());
        }
    state.counters["rows"] = working_draw_data.RecordCount() + 1;
}
BENCHMARK(hmsh_backtest_ten_schemes_column)->Unit(benchmark::kMillisecond);

void hmsh_backtest_ten_schemes_per_period(benchmark::State& state) {
    bench::load_fc3d_working_history();
    const auto schemes = ten_random_schemes();
    std::vector<std::int32_t> values;
    for (auto _ : state)
        for (const auto& s : schemes) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, forecast_issue);
            const std::int32_t count = working_draw_data.RecordCount();
            for (const std::string& text : s) {
                const formula_handle f = formula_compiler.Compile(text);
                values.assign(static_cast<std::size_t>(count), 0);
                for (std::int32_t r = 1; r <= count; ++r) {
                    working_draw_data.SetRecNo(r);
                    values[static_cast<std::size_t>(r - 1)] = evaluate_formula(*f);
                }
                benchmark::DoNotOptimize(values.data());
            }
            working_draw_data.SetRecNo(count);
            working_draw_data.Delete(false);
        }
}
BENCHMARK(hmsh_backtest_ten_schemes_per_period)->Unit(benchmark::kMillisecond);

// 方案综合's 更新 of 方案组合: the same ten schemes side by side with their
// combination column, from the first draw.
void fazh_combination_ten_schemes(benchmark::State& state) {
    bench::load_fc3d_working_history();
    const auto schemes = ten_random_schemes();
    hmsh_formulas.assign(static_cast<std::size_t>(schemes_per_panel * 60), std::string());
    for (std::size_t s = 0; s < schemes.size(); ++s)
        for (std::size_t i = 0; i < schemes[s].size(); ++i) hmsh_formulas[s * 60 + i] = schemes[s][i];
    scheme_settings settings;
    settings.count = 60;
    const std::string first = std::to_string(working_draw_data.Record(1).fields[0]);
    const std::vector<int> chosen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (auto _ : state) benchmark::DoNotOptimize(combine_schemes(settings, chosen, first, run_observer{})->grid.cells.data());
    state.counters["rows"] = working_draw_data.RecordCount() + 1;
}
BENCHMARK(fazh_combination_ten_schemes)->Unit(benchmark::kMillisecond);

void scfa_candidates_judged_last_1000(benchmark::State& state) {
    bench::load_fc3d_working_history();
    scheme_search_settings s;
    s.panel = panel_kind::hmsw;
    s.lo = 0;
    s.hi = 9;
    s.target_low = 100;  // out of reach: every candidate judged over all 1,000 draws
    s.target_high = 100;
    s.issues = 1000;
    s.first_record = working_draw_data.RecordCount() - 999;
    s.wanted = 1;
    scheme_search search(s, 2026);
    constexpr std::int64_t per_iteration = 1000;
    for (auto _ : state) benchmark::DoNotOptimize(search.step(per_iteration));
    state.counters["candidates"] =
        benchmark::Counter(static_cast<double>(state.iterations() * per_iteration), benchmark::Counter::kIsRate);
}
BENCHMARK(scfa_candidates_judged_last_1000)->Unit(benchmark::kMillisecond);

}  // namespace

// ---------------------------------------------------------------- prediction collection

namespace {

using namespace luvaro;

tmlszh_fa twenty_magic_items() {
    tmlszh_fa s;
    for (int i = 0; i < 20; ++i) {
        tmlszh_fa_data& d = s.items[static_cast<std::size_t>(s.count++)];
        d.category = static_cast<std::uint8_t>(i % 2 == 0 ? 0 : 2);
        d.mls_index = i % 4;
        d.qz_to = 9;
        d.enabled = true;
    }
    return s;
}

std::int32_t hundred_back_issue() {
    bench::load_fc3d_working_history();
    magic_key_formulas = {"z_hz", "z_kd", "z_num1*3", "z_hz+z_num2"};
    const std::int32_t n = working_draw_data.RecordCount();
    return working_draw_data.Record(n - 99).fields[0];
}

void magic_kill_20_items_100_rows(benchmark::State& state) {
    const std::int32_t start = hundred_back_issue();
    const tmlszh_fa s = twenty_magic_items();
    for (auto _ : state) benchmark::DoNotOptimize(run_magic_kill(s, start, false).right_counts);
}

void magic_kill_20_items_100_rows_rescan(benchmark::State& state) {
    (void)hundred_back_issue();
    const std::int32_t n = working_draw_data.RecordCount();
    for (auto _ : state) {
        std::int32_t sum = 0;
        for (std::int32_t r0 = n - 99; r0 <= n; ++r0) {
            working_draw_data.SetRecNo(r0);
            for (int i = 0; i < 20; ++i) sum += count_following_values(whole_number_reference, 0, 9, i % 4);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void dan_20_schemes_100_rows(benchmark::State& state) {
    const std::int32_t start = hundred_back_issue();
    for (auto _ : state) benchmark::DoNotOptimize(run_dan_groups(start, 1, 20, 3, false).right_counts);
}

void break_20_schemes_100_rows(benchmark::State& state) {
    const std::int32_t start = hundred_back_issue();
    for (auto _ : state) benchmark::DoNotOptimize(run_break_groups(start, 1, 20).right_counts);
}

void groups_20_schemes_100_rows_rescan(benchmark::State& state) {
    (void)hundred_back_issue();
    const std::int32_t n = working_draw_data.RecordCount();
    std::vector<std::int32_t> out(static_cast<std::size_t>(main_max + 1));
    for (auto _ : state) {
        for (std::int32_t r0 = n - 99; r0 <= n; ++r0) {
            working_draw_data.SetRecNo(r0);
            for (int k = 1; k <= 20; ++k) count_following_numbers(out, "100", k, 1, 1, 0, true);
        }
        benchmark::DoNotOptimize(out);
    }
}

}  // namespace

BENCHMARK(magic_kill_20_items_100_rows)->Unit(benchmark::kMillisecond);
BENCHMARK(magic_kill_20_items_100_rows_rescan)->Unit(benchmark::kMillisecond);
BENCHMARK(dan_20_schemes_100_rows)->Unit(benchmark::kMillisecond);
BENCHMARK(break_20_schemes_100_rows)->Unit(benchmark::kMillisecond);
BENCHMARK(groups_20_schemes_100_rows_rescan)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- 随机统计演绎

namespace {

// One run of 随机统计演绎 with the dialog's defaults (schemes 1..5, 5 times,
// 60 formulas, the forecast alone, passes 8..100, 1..100, 2..100): 25 schemes
// of seeded random formulas, each run by the panel's kernel.
void dctj_defaults_one_run(benchmark::State& state) {
    bench::load_fc3d_working_history();
    std::vector<std::string> table(600);
    std::mt19937 gen(20241213);
    std::size_t kept = 0;
    for (auto _ : state) {
        dctj_run run(dctj_settings{}, 0, 9, table, gen);
        while (!run.done()) run.step();
        kept += run.result_lines().front().numbers.size();
    }
    benchmark::DoNotOptimize(kept);
    state.counters["steps"] = 25;
}

}  // namespace

BENCHMARK(dctj_defaults_one_run)->Unit(benchmark::kMillisecond);

namespace luvaro {
namespace {

// candidate_values of one code on the shipped 双色球 history, the first time
// after the history changed (every ticket walked), and asked again (kept).
void ssq_candidate_values(benchmark::State& state) {
    bench::quiet_messages();
    game_table[current_game].kind = 1;
    bench::open_shipped_history(true, 0);
    const bool kept = state.range(0) == 1;
    std::int32_t field_value = 0;
    for (auto _ : state) {
        if (!kept) {
            // a field no indicator reads, changed: nothing computed before is kept
            state.PauseTiming();
            working_draw_data.First();
            working_draw_data.Edit();
            working_draw_data.SetFieldValue(50, ++field_value % 2);
            working_draw_data.Last();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(candidate_values("z_ac"));
    }
}
BENCHMARK(ssq_candidate_values)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

}  // namespace
}  // namespace luvaro
