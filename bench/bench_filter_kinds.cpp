// 常规过滤 with each kind of condition, beside a one-thread plain loop written
// here that judges the same tickets by the conditions' definitions and gives
// the same count (the counters "survivors" of a pair must be equal).
//
// 双色球 (the shipped history, database/basedata2.rec): the 1,107,568 sets of
// six reds. 福彩3D (database/basedata0.rec): the 1,000 单选 tickets.
// Goal: each filter run within 3x its plain loop.
//
// range       20 formula conditions with value ranges (the numbers, sums,
//             spans, gaps, odd and big counts)
// groups      10 number groups and 10 tail groups
// family/N    one custom formula of a function family that reads the history:
//             0 ylz (omission of the sum), 1 count over a window of 10,
//             2 e_hmzh (hits of a number list), 3 combine_num_ylz,
//             4 combine_num_cs, 5 combine_cs, 6 combine_num_cs_hz,
//             7 combine_relation
// group_tol   a condition group of 5 members with 组内容错 0..1
// alarms      the group 形成条件组消除警报 makes of three alarms (26 omitted
//             21 periods or more, 24 three times in the last 5 periods, a
//             pool of two tickets drawn in the last 10 periods); Arg: the
//             history's draws kept (0: all). Goal: under 1 s on the whole
//             history (752 s before the walks read the history once a run).
// total_tol   the 20 range conditions, tolerant, with 总容错 0..2
// common_range the 20 ranges a player loads from the common table (红号一..六,
//             和值, 跨度, 奇数个数, 最大/最小号码, 和尾, 奇数和, 偶数和, 邻位间距,
//             除3余0/1/2个数, 除4余0个数), and the three 除3余N alone
//
// no_condition no condition at all: what a run costs before its first
//             condition (every ticket listed on every core, joined, written
//             to the result list), beside a loop that only counts
// The same kinds on 福彩3D (fc3d_*), over its 1,000 tickets.
//
// Measured (wall time, medians of 3, 8 cores under a load of about 4;
// filter / loop in ms): 双色球 no_condition 5.5 / 0.07, range 51 / 16,
// total_tol 57 / 19, groups 23 / 651, family 0-4 20-29 / 1.2-1.8,
// combine_cs 76 / 2.8 (1,534 when it went ticket by ticket),
// combine_num_cs_hz 49 / 1.9 (1,223), combine_relation 15 / 1.3 (7,004),
// group_tol 26 / 1.5, alarms 44 / 1.5 (752 s before the walks read the
// history once a run); 福彩3D 0.08-0.75 / 0.001-0.02 for every kind (groups
// 0.12 / 0.12). A one-condition loop costs a millisecond or two; the run's
// own part about 5.5 ms, the formulas' values over the batches the rest.
// common_range, measured side by side on a machine loaded 33-35 by other
// work (medians of 3, filter / loop): 424 / 65 ms before the identifiers had
// their six-position form and constant divisors, 146 / 19 after; the three
// 除3余N alone 257 ms before, 101 ms after (no condition: 35-42 ms then). In a
// profile of common_range each 除3余N now takes 2.7-3.4% of the run, beside
// 1.3-2.2% for 奇数个数, 奇数和 and 偶数和.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "combination/condition_tables_edit.h"
#include "combination/combination_builder.h"
#include "combination/combination_globals.h"
#include "combination/condition_groups.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "shell/alarms.h"

namespace luvaro {
namespace {

combination_builder& builder() { return bench::filter_builder(); }

using ticket = std::array<int, 6>;
constexpr int red_count = 33;

// The history as plain arrays, for the loops: draw r (1-based) at draws[r - 1].
std::vector<ticket> draws;

// The shipped history of a game as the working history, its last `keep`
// draws only when keep > 0; the condition tables emptied.
void open_game(bool ssq, int keep) {
    bench::quiet_messages();
    game_table[current_game].kind = ssq ? 1 : 0;
    bench::open_shipped_history(ssq, keep);
    draws.clear();
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
        ticket t{};
        for (int p = 0; p < position_count; ++p)
            t[static_cast<std::size_t>(p)] = working_draw_data.Record(r).fields[static_cast<std::size_t>(p + 1)];
        draws.push_back(t);
    }
    reset_combination_globals();
    builder().ResetConditions();
}

filter_settings ssq_settings() {
    filter_settings s;
    s.type = bet_type::z6;
    return s;
}

// Every set of six reds, in order.
template <class F>
void for_each_ssq_ticket(F&& visit) {
    ticket t{};
    for (t[0] = 1; t[0] <= 28; ++t[0])
        for (t[1] = t[0] + 1; t[1] <= 29; ++t[1])
            for (t[2] = t[1] + 1; t[2] <= 30; ++t[2])
                for (t[3] = t[2] + 1; t[3] <= 31; ++t[3])
                    for (t[4] = t[3] + 1; t[4] <= 32; ++t[4])
                        for (t[5] = t[4] + 1; t[5] <= 33; ++t[5]) visit(t);
}

// Every 单选 ticket of 福彩3D.
template <class F>
void for_each_fc3d_ticket(F&& visit) {
    ticket t{};
    for (t[0] = 0; t[0] <= 9; ++t[0])
        for (t[1] = 0; t[1] <= 9; ++t[1])
            for (t[2] = 0; t[2] <= 9; ++t[2]) visit(t);
}

// Not inlined: GCC 12 at -O3 wrongly warns that assigning a short text
// inlined into the setups may overlap.
[[gnu::noinline]] void set_text(std::string& to, const char* text) { to = std::string(text); }

std::vector<std::int32_t> span_of(std::int32_t lo, std::int32_t hi) {
    std::vector<std::int32_t> v;
    for (std::int32_t x = lo; x <= hi; ++x) v.push_back(x);
    return v;
}

void add_row(const std::string& code, std::int32_t lo, std::int32_t hi, bool tolerant = false) {
    const std::vector<std::int32_t> values = span_of(lo, hi);
    append_formula_condition(editable_main_conditions(), {code, code, tolerant, values});
}

void run_filter(benchmark::State& state, const filter_settings& settings) {
    for (auto _ : state) {
        const run_outcome o = builder().regular_filter(settings);
        if (o.status != run_status::completed) state.SkipWithError("the run did not complete");
        state.counters["survivors"] = o.count;
    }
}

template <class Loop>
void run_loop(benchmark::State& state, Loop loop) {
    for (auto _ : state) {
        const std::int64_t n = loop();
        benchmark::DoNotOptimize(n);
        state.counters["survivors"] = static_cast<double>(n);
    }
}

// ---------------------------------------------------------------- 双色球: the run's own part

// No condition: every ticket listed, joined and written to the result list.
// What any run costs before its first condition, beside a loop that only
// counts the tickets.
void ssq_no_condition_filter(benchmark::State& state) {
    open_game(true, 0);
    run_filter(state, ssq_settings());
}

void ssq_no_condition_loop(benchmark::State& state) {
    open_game(true, 0);
    run_loop(state, [] {
        std::int64_t n = 0;
        for_each_ssq_ticket([&](const ticket& t) { n += t[5] > 0 ? 1 : 0; });
        return n;
    });
}
BENCHMARK(ssq_no_condition_filter)->Unit(benchmark::kMillisecond);
BENCHMARK(ssq_no_condition_loop)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- 双色球: range conditions

const std::string reds = "z_num1,z_num2,z_num3,z_num4,z_num5,z_num6";

struct range_row {
    const char* code;
    std::int32_t lo, hi;
};
const std::array<range_row, 20> ssq_ranges{{
    {"z_num1", 1, 12},
    {"z_num2", 2, 20},
    {"z_num3", 4, 25},
    {"z_num4", 8, 29},
    {"z_num5", 12, 31},
    {"z_num6", 20, 33},
    {"z_num1+z_num2+z_num3+z_num4+z_num5+z_num6", 60, 150},
    {"z_num6-z_num1", 15, 32},
    {"z_num1%2+z_num2%2+z_num3%2+z_num4%2+z_num5%2+z_num6%2", 1, 5},
    {"(z_num1>16)+(z_num2>16)+(z_num3>16)+(z_num4>16)+(z_num5>16)+(z_num6>16)", 1, 5},
    {"z_num1+z_num6", 20, 45},
    {"z_num2+z_num5", 15, 50},
    {"z_num3+z_num4", 15, 50},
    {"z_num2-z_num1", 1, 15},
    {"z_num3-z_num2", 1, 15},
    {"z_num4-z_num3", 1, 15},
    {"z_num5-z_num4", 1, 15},
    {"z_num6-z_num5", 1, 15},
    {"z_num1%10+z_num2%10+z_num3%10+z_num4%10+z_num5%10+z_num6%10", 10, 45},
    {"(z_num1%3=0)+(z_num2%3=0)+(z_num3%3=0)+(z_num4%3=0)+(z_num5%3=0)+(z_num6%3=0)", 0, 4},
}};

// The values of the 20 rows for a ticket, as the plain loop computes them.
inline std::array<int, 20> ssq_range_values(const ticket& t) {
    int sum = 0, odd = 0, big = 0, tails = 0, threes = 0;
    for (int x : t) {
        sum += x;
        odd += x % 2;
        big += x > 16 ? 1 : 0;
        tails += x % 10;
        threes += x % 3 == 0 ? 1 : 0;
    }
    return {t[0], t[1], t[2], t[3], t[4], t[5], sum, t[5] - t[0], odd, big, t[0] + t[5], t[1] + t[4], t[2] + t[3],
            t[1] - t[0], t[2] - t[1], t[3] - t[2], t[4] - t[3], t[5] - t[4], tails, threes};
}

void ssq_range_setup(bool tolerant) {
    open_game(true, 0);
    for (const range_row& r : ssq_ranges) add_row(r.code, r.lo, r.hi, tolerant);
}

void ssq_range_filter(benchmark::State& state) {
    ssq_range_setup(false);
    run_filter(state, ssq_settings());
}

void ssq_range_loop(benchmark::State& state) {
    ssq_range_setup(false);
    run_loop(state, [] {
        std::int64_t n = 0;
        for_each_ssq_ticket([&](const ticket& t) {
            const std::array<int, 20> v = ssq_range_values(t);
            for (std::size_t i = 0; i < v.size(); ++i)
                if (v[i] < ssq_ranges[i].lo || v[i] > ssq_ranges[i].hi) return;
            ++n;
        });
        return n;
    });
}
BENCHMARK(ssq_range_filter)->Unit(benchmark::kMillisecond);
BENCHMARK(ssq_range_loop)->Unit(benchmark::kMillisecond);

// The 20 ranges a player loads from the common table (常用指标): 红号一..六,
// 和值, 跨度, 奇数个数, 最大/最小号码, 和尾, 奇数和, 偶数和, 最大/最小邻位间距,
// 除3余0/1/2个数 and 除4余0个数, each the table's own code.
const std::array<range_row, 20> ssq_common_ranges{{
    {"z_num1", 1, 10},  {"z_num2", 3, 18}, {"z_num3", 6, 24},  {"z_num4", 10, 28}, {"z_num5", 14, 31},
    {"z_num6", 20, 33}, {"z_hz", 70, 140}, {"z_kd", 18, 32},   {"z_jsgs", 1, 5},   {"z_zds", 24, 33},
    {"z_zxs", 1, 10},   {"z_hw", 0, 8},    {"z_jshe", 20, 100}, {"z_oshe", 20, 100}, {"z_zdjj", 5, 20},
    {"z_zxjj", 1, 4},   {"z_c3y0", 0, 3},  {"z_c3y1", 0, 4},   {"z_c3y2", 0, 4},   {"z_c4y0", 0, 3},
}};

inline std::array<int, 20> ssq_common_values(const ticket& t) {
    int sum = 0, odd = 0, odd_sum = 0, even_sum = 0, widest = 1, narrowest = 999;
    std::array<int, 3> by3{};
    int by4 = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const int x = t[i];
        sum += x;
        odd += x % 2;
        (x % 2 != 0 ? odd_sum : even_sum) += x;
        ++by3[static_cast<std::size_t>(x % 3)];
        by4 += x % 4 == 0 ? 1 : 0;
        if (i > 0) {
            widest = std::max(widest, x - t[i - 1]);
            narrowest = std::min(narrowest, x - t[i - 1]);
        }
    }
    return {t[0], t[1], t[2], t[3], t[4], t[5], sum, t[5] - t[0], odd, t[5], t[0], sum % 10, odd_sum, even_sum,
            widest, narrowest, by3[0], by3[1], by3[2], by4};
}

void ssq_common_range_filter(benchmark::State& state) {
    open_game(true, 0);
    for (const range_row& r : ssq_common_ranges) add_row(r.code, r.lo, r.hi);
    run_filter(state, ssq_settings());
}

void ssq_common_range_loop(benchmark::State& state) {
    open_game(true, 0);
    run_loop(state, [] {
        std::int64_t n = 0;
        for_each_ssq_ticket([&](const ticket& t) {
            const std::array<int, 20> v = ssq_common_values(t);
            for (std::size_t i = 0; i < v.size(); ++i)
                if (v[i] < ssq_common_ranges[i].lo || v[i] > ssq_common_ranges[i].hi) return;
            ++n;
        });
        return n;
    });
}
BENCHMARK(ssq_common_range_filter)->Unit(benchmark::kMillisecond);
BENCHMARK(ssq_common_range_loop)->Unit(benchmark::kMillisecond);

// The three 除3余N counts alone.
void ssq_remainder_counts_filter(benchmark::State& state) {
    open_game(true, 0);
    for (std::size_t i = 16; i < 19; ++i) add_row(ssq_common_ranges[i].code, ssq_common_ranges[i].lo, ssq_common_ranges[i].hi);
    run_filter(state, ssq_settings());
}
BENCHMARK(ssq_remainder_counts_filter)->Unit(benchmark::kMillisecond);

void ssq_total_tolerance_filter(benchmark::State& state) {
    ssq_range_setup(true);
    filter_settings s = ssq_settings();
    s.tolerance_limit = true;
    set_text(s.tolerance_from, "0");
    set_text(s.tolerance_to, "2");
    run_filter(state, s);
}

void ssq_total_tolerance_loop(benchmark::State& state) {
    ssq_range_setup(true);
    run_loop(state, [] {
        std::int64_t n = 0;
        for_each_ssq_ticket([&](const ticket& t) {
            const std::array<int, 20> v = ssq_range_values(t);
            int failed = 0;
            for (std::size_t i = 0; i < v.size(); ++i)
                if ((v[i] < ssq_ranges[i].lo || v[i] > ssq_ranges[i].hi) && ++failed > 2) return;
            ++n;
        });
        return n;
    });
}
BENCHMARK(ssq_total_tolerance_filter)->Unit(benchmark::kMillisecond);
BENCHMARK(ssq_total_tolerance_loop)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- 双色球: number and tail groups

struct group_row {
    std::vector<std::uint8_t> numbers;
    bool tail = false;
    bool once = false;
    std::vector<std::int32_t> hits;
};

std::vector<group_row> ssq_groups() {
    std::mt19937 random(7);
    std::vector<group_row> out;
    for (int i = 0; i < 20; ++i) {
        group_row g;
        g.tail = i >= 10;
        g.once = g.tail && i % 2 == 0;
        const int listed = g.tail ? 2 + i % 2 : 6;
        while (static_cast<int>(g.numbers.size()) < listed) {
            const auto v = static_cast<std::uint8_t>(g.tail ? random() % 10 : 1 + random() % 33);
            if (std::find(g.numbers.begin(), g.numbers.end(), v) == g.numbers.end()) g.numbers.push_back(v);
        }
        g.hits = g.tail ? std::vector<std::int32_t>{0, 1, 2, 3} : std::vector<std::int32_t>{0, 1, 2, 3};
        out.push_back(std::move(g));
    }
    return out;
}

void ssq_groups_setup() {
    open_game(true, 0);
    for (const group_row& g : ssq_groups()) {
        if (g.tail)
            append_group_condition(editable_tail_groups(), {g.numbers, false, g.once, g.hits});
        else
            append_group_condition(editable_number_groups(), {g.numbers, false, false, g.hits});
    }
}

void ssq_groups_filter(benchmark::State& state) {
    ssq_groups_setup();
    run_filter(state, ssq_settings());
}

void ssq_groups_loop(benchmark::State& state) {
    ssq_groups_setup();
    const std::vector<group_row> groups = ssq_groups();
    run_loop(state, [&] {
        std::int64_t n = 0;
        for_each_ssq_ticket([&](const ticket& t) {
            for (const group_row& g : groups) {
                int hits = 0;
                if (g.once) {
                    for (std::uint8_t d : g.numbers)
                        hits += std::any_of(t.begin(), t.end(), [d](int x) { return x % 10 == d; }) ? 1 : 0;
                } else {
                    for (int x : t)
                        for (std::uint8_t v : g.numbers) hits += (g.tail ? x % 10 : x) == v ? 1 : 0;
                }
                if (std::find(g.hits.begin(), g.hits.end(), hits) == g.hits.end()) return;
            }
            ++n;
        });
        return n;
    });
}
BENCHMARK(ssq_groups_filter)->Unit(benchmark::kMillisecond);
BENCHMARK(ssq_groups_loop)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- 双色球: formula families

const std::string ssq_sum = "z_num1+z_num2+z_num3+z_num4+z_num5+z_num6";

struct family_row {
    std::string code;
    std::int32_t lo, hi;
};

family_row ssq_family(std::int64_t k) {
    switch (k) {
        case 0: return {"ylz(" + ssq_sum + ")", 0, 40};
        case 1: return {"count(" + ssq_sum + ">100,10)", 3, 6};
        case 2: return {"e_hmzh(0,1,5,9,13,17,21,25,29,33)", 1, 2};
        case 3: return {"combine_num_ylz(" + reds + ",26)", 0, 8};
        case 4: return {"combine_num_cs(" + reds + ",24,10,1)", 5, 5};
        case 5: return {"combine_cs(" + reds + ",10,1,2,0)", 3, 6};
        case 6: return {"combine_num_cs_hz(" + reds + ",10,0)", 10, 16};
        default: return {"combine_relation(" + reds + ",1,2,100,0)", 0, 100};
    }
}

void ssq_family_filter(benchmark::State& state) {
    open_game(true, 0);
    const family_row f = ssq_family(state.range(0));
    add_row(f.code, f.lo, f.hi);
    state.SetLabel(f.code);
    run_filter(state, ssq_settings());
}

bool holds(const ticket& t, int v) { return std::find(t.begin(), t.end(), v) != t.end(); }

void ssq_family_loop(benchmark::State& state) {
    open_game(true, 0);
    const std::int64_t k = state.range(0);
    const family_row f = ssq_family(k);
    state.SetLabel(f.code);
    run_loop(state, [&] {
        // the history's part once, then every ticket standing after it
        const auto recno = static_cast<int>(draws.size()) + 1;
        std::vector<int> last_sum(200, 0);
        int sums_over_100 = 0, last26 = 0, times24 = 0;
        // draws holding each red among the last 9 before the ticket's
        std::array<int, 34> recent{};
        for (int r = 1; r < recno; ++r) {
            const ticket& d = draws[static_cast<std::size_t>(r - 1)];
            int s = 0;
            for (int x : d) s += x;
            last_sum[static_cast<std::size_t>(s)] = r;
            if (r >= recno - 9) sums_over_100 += s > 100 ? 1 : 0;
            if (holds(d, 26)) last26 = r;
            if (r >= recno - 9) times24 += holds(d, 24) ? 1 : 0;
            if (r >= recno - 9)
                for (int x : d) ++recent[static_cast<std::size_t>(x)];
        }
        // 1 and 2 over the last 100 draws: 200 * together / (draws with 1 + draws with 2), rounded
        int with1 = 0, with2 = 0, together = 0;
        for (int r = std::max(1, recno - 100); r < recno; ++r) {
            const ticket& d = draws[static_cast<std::size_t>(r - 1)];
            with1 += holds(d, 1) ? 1 : 0;
            with2 += holds(d, 2) ? 1 : 0;
            together += holds(d, 1) && holds(d, 2) ? 1 : 0;
        }
        const int relation_1_2 = with1 + with2 == 0 ? 0 : (400 * together + with1 + with2) / (2 * (with1 + with2));
        const std::array<bool, 34> listed = [] {
            std::array<bool, 34> a{};
            for (int v : {1, 5, 9, 13, 17, 21, 25, 29, 33}) a[static_cast<std::size_t>(v)] = true;
            return a;
        }();
        std::int64_t n = 0;
        for_each_ssq_ticket([&](const ticket& t) {
            int v = 0;
            int s = 0;
            switch (k) {
                case 0:
                    for (int x : t) s += x;
                    v = last_sum[static_cast<std::size_t>(s)] == 0 ? recno - 1 : recno - last_sum[static_cast<std::size_t>(s)] - 1;
                    break;
                case 1:
                    for (int x : t) s += x;
                    v = sums_over_100 + (s > 100 ? 1 : 0);
                    break;
                case 2:
                    for (int x : t) v += listed[static_cast<std::size_t>(x)] ? 1 : 0;
                    break;
                case 3: v = holds(t, 26) ? 0 : (last26 == 0 ? recno : recno - last26); break;
                case 4: v = times24 + (holds(t, 24) ? 1 : 0); break;
                case 5:
                    for (int x : t) {
                        const int c = recent[static_cast<std::size_t>(x)] + 1;
                        v += c >= 1 && c <= 2 ? 1 : 0;
                    }
                    break;
                case 6:
                    for (int x : t) v += recent[static_cast<std::size_t>(x)] + 1;
                    break;
                default: v = relation_1_2; break;
            }
            n += v >= f.lo && v <= f.hi ? 1 : 0;
        });
        return n;
    });
}
BENCHMARK(ssq_family_filter)->Unit(benchmark::kMillisecond)->DenseRange(0, 7);
BENCHMARK(ssq_family_loop)->Unit(benchmark::kMillisecond)->DenseRange(0, 7);

// ---------------------------------------------------------------- 双色球: condition groups

// A condition group of the members (each a code and its range) with 组内容错 0..1.
void add_tolerant_group(const std::vector<family_row>& members) {
    condition_group g;
    g.caption = "组内容错";
    set_text(g.from, "0");
    set_text(g.to, "1");
    for (const family_row& r : members) {
        group_member m;
        m.name = r.code;
        m.code = r.code;
        m.values = span_of(r.lo, r.hi);
        g.members.push_back(m);
    }
    append_condition_group(editable_main_conditions(), g);
}

void ssq_group_tolerance_setup() {
    open_game(true, 0);
    add_tolerant_group({{ssq_sum, 90, 120},
                        {"z_num1%2+z_num2%2+z_num3%2+z_num4%2+z_num5%2+z_num6%2", 2, 4},
                        {"z_num1", 1, 6},
                        {"z_num6", 28, 33},
                        {"z_num6-z_num1", 20, 30}});
}

void ssq_group_tolerance_filter(benchmark::State& state) {
    ssq_group_tolerance_setup();
    run_filter(state, ssq_settings());
}

void ssq_group_tolerance_loop(benchmark::State& state) {
    ssq_group_tolerance_setup();
    run_loop(state, [] {
        std::int64_t n = 0;
        for_each_ssq_ticket([&](const ticket& t) {
            int sum = 0, odd = 0;
            for (int x : t) {
                sum += x;
                odd += x % 2;
            }
            const int failed = (sum < 90 || sum > 120) + (odd < 2 || odd > 4) + (t[0] > 6) + (t[5] < 28) +
                               (t[5] - t[0] < 20 || t[5] - t[0] > 30);
            n += failed <= 1 ? 1 : 0;
        });
        return n;
    });
}
BENCHMARK(ssq_group_tolerance_filter)->Unit(benchmark::kMillisecond);
BENCHMARK(ssq_group_tolerance_loop)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- alarm-made groups

const ticket pool_a{1, 2, 3, 4, 5, 24}, pool_b{6, 7, 8, 9, 10, 24};

void ssq_alarms_setup(int keep) {
    open_game(true, keep);
    const std::string list = reds + ",";
    const std::vector<talarminfodata> alarms{
        {"单码报警：26遗漏21期以上", "combine_num_ylz(" + list + "26)>20", "", false},
        {"单码报警：24在近5期内出现次数=3", "combine_num_cs(" + list + "24,5,1)=3", "", false},
        {"大底警报：10期内出现次数>0", "count((e_hmzh(0,1,2,3,4,5,24)=6)+(e_hmzh(0,6,7,8,9,10,24)=6),10)>0", "", false},
    };
    condition_group g;
    g.caption = "消除警报";
    g.members = alarm_clearing_members(alarms);
    append_condition_group(editable_main_conditions(), g);
}

void ssq_alarms_filter(benchmark::State& state) {
    ssq_alarms_setup(static_cast<int>(state.range(0)));
    state.counters["draws"] = static_cast<double>(draws.size());
    run_filter(state, ssq_settings());
}

void ssq_alarms_loop(benchmark::State& state) {
    ssq_alarms_setup(static_cast<int>(state.range(0)));
    state.counters["draws"] = static_cast<double>(draws.size());
    run_loop(state, [] {
        const auto recno = static_cast<int>(draws.size()) + 1;
        int last26 = 0, times24 = 0, pool_drawn = 0;
        for (int r = 1; r < recno; ++r) {
            const ticket& d = draws[static_cast<std::size_t>(r - 1)];
            if (holds(d, 26)) last26 = r;
            if (r >= recno - 4) times24 += holds(d, 24) ? 1 : 0;
            if (r >= recno - 9) pool_drawn += d == pool_a || d == pool_b ? 1 : 0;
        }
        std::int64_t n = 0;
        for_each_ssq_ticket([&](const ticket& t) {
            const int omission = holds(t, 26) ? 0 : (last26 == 0 ? recno : recno - last26);
            const bool fires = omission > 20 || times24 + (holds(t, 24) ? 1 : 0) == 3 ||
                               pool_drawn + (t == pool_a || t == pool_b ? 1 : 0) > 0;
            n += fires ? 0 : 1;
        });
        return n;
    });
}
BENCHMARK(ssq_alarms_filter)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(100);
BENCHMARK(ssq_alarms_loop)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(100);

// ---------------------------------------------------------------- 福彩3D

struct fc3d_row {
    const char* code;
    std::int32_t lo, hi;
};
const std::array<fc3d_row, 8> fc3d_ranges{{
    {"z_num1+z_num2+z_num3", 6, 22},
    {"z_num1", 0, 8},
    {"z_num2", 1, 9},
    {"z_num3", 0, 8},
    {"max(z_num1,max(z_num2,z_num3))-min(z_num1,min(z_num2,z_num3))", 2, 8},
    {"z_num1%2+z_num2%2+z_num3%2", 1, 2},
    {"(z_num1>4)+(z_num2>4)+(z_num3>4)", 1, 2},
    {"z_num1+z_num3", 2, 16},
}};

void fc3d_range_setup() {
    open_game(false, 0);
    for (const fc3d_row& r : fc3d_ranges) add_row(r.code, r.lo, r.hi);
}

void fc3d_range_filter(benchmark::State& state) {
    fc3d_range_setup();
    run_filter(state, filter_settings{});
}

void fc3d_range_loop(benchmark::State& state) {
    fc3d_range_setup();
    run_loop(state, [] {
        std::int64_t n = 0;
        for_each_fc3d_ticket([&](const ticket& t) {
            const int a = t[0], b = t[1], c = t[2];
            const std::array<int, 8> v{a + b + c, a, b, c, std::max({a, b, c}) - std::min({a, b, c}),
                                       a % 2 + b % 2 + c % 2, (a > 4) + (b > 4) + (c > 4), a + c};
            for (std::size_t i = 0; i < v.size(); ++i)
                if (v[i] < fc3d_ranges[i].lo || v[i] > fc3d_ranges[i].hi) return;
            ++n;
        });
        return n;
    });
}
BENCHMARK(fc3d_range_filter)->Unit(benchmark::kMillisecond);
BENCHMARK(fc3d_range_loop)->Unit(benchmark::kMillisecond);

// The eight rows, tolerant, with 总容错 0..2.
void fc3d_total_tolerance_filter(benchmark::State& state) {
    open_game(false, 0);
    for (const fc3d_row& r : fc3d_ranges) add_row(r.code, r.lo, r.hi, true);
    filter_settings s;
    s.tolerance_limit = true;
    set_text(s.tolerance_from, "0");
    set_text(s.tolerance_to, "2");
    run_filter(state, s);
}

void fc3d_total_tolerance_loop(benchmark::State& state) {
    open_game(false, 0);
    run_loop(state, [] {
        std::int64_t n = 0;
        for_each_fc3d_ticket([&](const ticket& t) {
            const int a = t[0], b = t[1], c = t[2];
            const std::array<int, 8> v{a + b + c, a, b, c, std::max({a, b, c}) - std::min({a, b, c}),
                                       a % 2 + b % 2 + c % 2, (a > 4) + (b > 4) + (c > 4), a + c};
            int failed = 0;
            for (std::size_t i = 0; i < v.size(); ++i)
                if ((v[i] < fc3d_ranges[i].lo || v[i] > fc3d_ranges[i].hi) && ++failed > 2) return;
            ++n;
        });
        return n;
    });
}
BENCHMARK(fc3d_total_tolerance_filter)->Unit(benchmark::kMillisecond);
BENCHMARK(fc3d_total_tolerance_loop)->Unit(benchmark::kMillisecond);

// Five number groups of three digits and five tail groups of two or three,
// every other tail group counting each digit once.
std::vector<group_row> fc3d_groups() {
    std::mt19937 random(11);
    std::vector<group_row> out;
    for (int i = 0; i < 10; ++i) {
        group_row g;
        g.tail = i >= 5;
        g.once = g.tail && i % 2 == 0;
        const int listed = g.tail ? 2 + i % 2 : 3;
        while (static_cast<int>(g.numbers.size()) < listed) {
            const auto v = static_cast<std::uint8_t>(random() % 10);
            if (std::find(g.numbers.begin(), g.numbers.end(), v) == g.numbers.end()) g.numbers.push_back(v);
        }
        g.hits = {0, 1, 2};
        out.push_back(std::move(g));
    }
    return out;
}

void fc3d_groups_filter(benchmark::State& state) {
    open_game(false, 0);
    for (const group_row& g : fc3d_groups()) {
        if (g.tail)
            append_group_condition(editable_tail_groups(), {g.numbers, false, g.once, g.hits});
        else
            append_group_condition(editable_number_groups(), {g.numbers, false, false, g.hits});
    }
    run_filter(state, filter_settings{});
}

void fc3d_groups_loop(benchmark::State& state) {
    open_game(false, 0);
    const std::vector<group_row> groups = fc3d_groups();
    run_loop(state, [&] {
        std::int64_t n = 0;
        for_each_fc3d_ticket([&](const ticket& t) {
            for (const group_row& g : groups) {
                int hits = 0;
                if (g.once) {
                    for (std::uint8_t d : g.numbers) hits += t[0] == d || t[1] == d || t[2] == d ? 1 : 0;
                } else {
                    for (std::size_t p = 0; p < 3; ++p)
                        for (std::uint8_t v : g.numbers) hits += t[p] == v ? 1 : 0;
                }
                if (std::find(g.hits.begin(), g.hits.end(), hits) == g.hits.end()) return;
            }
            ++n;
        });
        return n;
    });
}
BENCHMARK(fc3d_groups_filter)->Unit(benchmark::kMillisecond);
BENCHMARK(fc3d_groups_loop)->Unit(benchmark::kMillisecond);

// One custom formula of each family, as for 双色球.
const std::string digits = "z_num1,z_num2,z_num3";

// head, the three digits, tail (appended, not concatenated, which GCC 12
// warns about wrongly at -O3)
std::string over_digits(const char* head, const char* tail) {
    std::string code(head);
    code += digits;
    code += tail;
    return code;
}

family_row fc3d_family(std::int64_t k) {
    switch (k) {
        case 0: return {"ylz(z_num1+z_num2+z_num3)", 0, 40};
        case 1: return {"count(z_num1+z_num2+z_num3>13,10)", 5, 5};
        case 2: return {"e_hmzh(0,1,3,5,7)", 1, 2};
        case 3: return {over_digits("combine_num_ylz(", ",7)"), 1, 8};
        case 4: return {over_digits("combine_num_cs(", ",3,10,1)"), 5, 5};
        case 5: return {over_digits("combine_cs(", ",10,3,5,0)"), 1, 2};
        case 6: return {over_digits("combine_num_cs_hz(", ",10,0)"), 10, 14};
        default: return {over_digits("combine_relation(", ",1,2,100,0)"), 0, 100};
    }
}

void fc3d_family_filter(benchmark::State& state) {
    open_game(false, 0);
    const family_row f = fc3d_family(state.range(0));
    add_row(f.code, f.lo, f.hi);
    state.SetLabel(f.code);
    run_filter(state, filter_settings{});
}

void fc3d_family_loop(benchmark::State& state) {
    open_game(false, 0);
    const std::int64_t k = state.range(0);
    const family_row f = fc3d_family(k);
    state.SetLabel(f.code);
    run_loop(state, [&] {
        const auto recno = static_cast<int>(draws.size()) + 1;
        auto has = [](const ticket& d, int v) { return d[0] == v || d[1] == v || d[2] == v; };
        auto times = [](const ticket& d, int v) { return (d[0] == v) + (d[1] == v) + (d[2] == v); };
        std::array<int, 28> last_sum{};
        int sums_over_13 = 0, last7 = 0, threes = 0;
        std::array<int, 10> holding{};  // of the last 9 draws, those holding each digit
        for (int r = 1; r < recno; ++r) {
            const ticket& d = draws[static_cast<std::size_t>(r - 1)];
            const int s = d[0] + d[1] + d[2];
            last_sum[static_cast<std::size_t>(s)] = r;
            if (has(d, 7)) last7 = r;
            if (r >= recno - 9) {
                sums_over_13 += s > 13 ? 1 : 0;
                threes += times(d, 3);
                for (int v = 0; v <= 9; ++v) holding[static_cast<std::size_t>(v)] += has(d, v) ? 1 : 0;
            }
        }
        int with1 = 0, with2 = 0, together = 0;
        for (int r = std::max(1, recno - 100); r < recno; ++r) {
            const ticket& d = draws[static_cast<std::size_t>(r - 1)];
            with1 += has(d, 1) ? 1 : 0;
            with2 += has(d, 2) ? 1 : 0;
            together += has(d, 1) && has(d, 2) ? 1 : 0;
        }
        const int relation_1_2 = with1 + with2 == 0 ? 0 : (400 * together + with1 + with2) / (2 * (with1 + with2));
        std::int64_t n = 0;
        for_each_fc3d_ticket([&](const ticket& t) {
            const int s = t[0] + t[1] + t[2];
            int v = 0;
            switch (k) {
                case 0:
                    v = last_sum[static_cast<std::size_t>(s)] == 0 ? recno - 1 : recno - last_sum[static_cast<std::size_t>(s)] - 1;
                    break;
                case 1: v = sums_over_13 + (s > 13 ? 1 : 0); break;
                case 2:
                    for (std::size_t p = 0; p < 3; ++p) v += t[p] % 2 == 1 && t[p] != 9 ? 1 : 0;
                    break;
                case 3: v = has(t, 7) ? 0 : (last7 == 0 ? recno : recno - last7); break;
                case 4: v = threes + times(t, 3); break;
                case 5:
                    // each position's digit, a repeated digit once a place
                    for (std::size_t p = 0; p < 3; ++p) {
                        const int c = holding[static_cast<std::size_t>(t[p])] + 1;
                        v += c >= 3 && c <= 5 ? 1 : 0;
                    }
                    break;
                case 6:
                    for (std::size_t p = 0; p < 3; ++p) v += holding[static_cast<std::size_t>(t[p])] + 1;
                    break;
                default: v = relation_1_2; break;
            }
            n += v >= f.lo && v <= f.hi ? 1 : 0;
        });
        return n;
    });
}
BENCHMARK(fc3d_family_filter)->Unit(benchmark::kMillisecond)->DenseRange(0, 7);
BENCHMARK(fc3d_family_loop)->Unit(benchmark::kMillisecond)->DenseRange(0, 7);

// A condition group of four members with 组内容错 0..1.
void fc3d_group_tolerance_setup() {
    open_game(false, 0);
    add_tolerant_group({{"z_num1+z_num2+z_num3", 10, 17},
                        {"z_num1%2+z_num2%2+z_num3%2", 1, 2},
                        {"z_num1", 0, 4},
                        {"z_num3", 5, 9}});
}

void fc3d_group_tolerance_filter(benchmark::State& state) {
    fc3d_group_tolerance_setup();
    run_filter(state, filter_settings{});
}

void fc3d_group_tolerance_loop(benchmark::State& state) {
    fc3d_group_tolerance_setup();
    run_loop(state, [] {
        std::int64_t n = 0;
        for_each_fc3d_ticket([&](const ticket& t) {
            const int sum = t[0] + t[1] + t[2], odd = t[0] % 2 + t[1] % 2 + t[2] % 2;
            const int failed = (sum < 10 || sum > 17) + (odd < 1 || odd > 2) + (t[0] > 4) + (t[2] < 5);
            n += failed <= 1 ? 1 : 0;
        });
        return n;
    });
}
BENCHMARK(fc3d_group_tolerance_filter)->Unit(benchmark::kMillisecond);
BENCHMARK(fc3d_group_tolerance_loop)->Unit(benchmark::kMillisecond);

// The alarm-made group on 福彩3D: 7 omitted 10 periods or more, 3 twice in
// the last 5 periods.
void fc3d_alarms_setup() {
    open_game(false, 0);
    const std::vector<talarminfodata> alarms{
        {"单码报警：7遗漏10期以上", "combine_num_ylz(z_num1,z_num2,z_num3,7)>9", "", false},
        {"单码报警：3在近5期内出现次数=2", "combine_num_cs(z_num1,z_num2,z_num3,3,5,1)=2", "", false},
    };
    condition_group g;
    g.caption = "消除警报";
    g.members = alarm_clearing_members(alarms);
    append_condition_group(editable_main_conditions(), g);
}

void fc3d_alarms_filter(benchmark::State& state) {
    fc3d_alarms_setup();
    run_filter(state, filter_settings{});
}

void fc3d_alarms_loop(benchmark::State& state) {
    fc3d_alarms_setup();
    run_loop(state, [] {
        const auto recno = static_cast<int>(draws.size()) + 1;
        int last7 = 0, times3 = 0;
        for (int r = 1; r < recno; ++r) {
            const ticket& d = draws[static_cast<std::size_t>(r - 1)];
            for (int p = 0; p < 3; ++p) {
                if (d[static_cast<std::size_t>(p)] == 7) last7 = r;
                if (r >= recno - 4 && d[static_cast<std::size_t>(p)] == 3) ++times3;
            }
        }
        std::int64_t n = 0;
        for_each_fc3d_ticket([&](const ticket& t) {
            const bool has7 = t[0] == 7 || t[1] == 7 || t[2] == 7;
            const int omission = has7 ? 0 : (last7 == 0 ? recno : recno - last7);
            const int threes = times3 + (t[0] == 3) + (t[1] == 3) + (t[2] == 3);
            n += omission > 9 || threes == 2 ? 0 : 1;
        });
        return n;
    });
}
BENCHMARK(fc3d_alarms_filter)->Unit(benchmark::kMillisecond);
BENCHMARK(fc3d_alarms_loop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace luvaro
