// The seed search of the recommendation schemes' optimisation: attempts per
// second, and the stop latency (the longest time between two asks whether to
// go on, the search ending at once when told to stop).
//
// fc3d_single:   the shipped 福彩3D history, 100 bets an issue over its last
//                30 issues, three conditions that no seed meets;
// fc3d_multiple: the same issues, 5 numbers of the shuffle an issue;
// lotto_single:  five positions of 1..35 (35^5 tuples, worked out from the
//                table's shape) over 1,000 seeded draws, 100 bets an issue
//                over the last 30 issues.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "data/data_globals.h"
#include "forecast/recommendation.h"
#include "forecast/recommendation_search.h"

namespace {

using namespace luvaro;
using clock_type = std::chrono::steady_clock;

std::vector<dztj_condition> never_met(std::int32_t from, std::int32_t to) {
    return {{from, to, 30, 3, -1, 0, 100000, 0}, {from, to, 30, 2, -1, 1, 0, 0}, {from, to, 30, -1, -1, 0, 1, 0}};
}

// Runs `attempts` attempts a time; the counters give attempts a second and
// the longest gap between two asks, in milliseconds.
void run_search(benchmark::State& state, const dztj_search_data& d, const std::vector<dztj_condition>& cs,
                dztj_search_input in, std::int64_t attempts) {
    std::int64_t done = 0;
    double longest_gap_ms = 0;
    for (auto _ : state) {
        auto last = clock_type::now();
        const dztj_search_outcome o = dztj_search(d, cs, in, [&](std::int64_t attempt, std::int64_t) {
            const auto now = clock_type::now();
            longest_gap_ms = std::max(longest_gap_ms, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            return attempt < attempts;
        });
        done += o.attempts;
        benchmark::DoNotOptimize(o.seed);
    }
    state.counters["attempts_per_s"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
    state.counters["stop_latency_ms"] = longest_gap_ms;
}

dztj_search_data fc3d_data() {
    bench::load_fc3d_working_history();
    has_extra = 0;
    rebuild_zntj_tables();
    return dztj_search_data_from(working_draw_data);
}

void seed_search_fc3d_single(benchmark::State& state) {
    const dztj_search_data d = fc3d_data();
    const std::int32_t last = d.records();
    dztj_search_input in;
    in.lucky = 37;
    in.bets = 100;
    in.start_seed = 1;
    run_search(state, d, never_met(d.issues[static_cast<std::size_t>(last - 30)], d.issues[static_cast<std::size_t>(last - 1)]), in, 50);
}
BENCHMARK(seed_search_fc3d_single)->Unit(benchmark::kMillisecond);

void seed_search_fc3d_multiple(benchmark::State& state) {
    const dztj_search_data d = fc3d_data();
    const std::int32_t last = d.records();
    dztj_search_input in;
    in.mode = 1;
    in.lucky = 37;
    in.main_numbers = 5;
    in.start_seed = 1;
    run_search(state, d, never_met(d.issues[static_cast<std::size_t>(last - 30)], d.issues[static_cast<std::size_t>(last - 1)]), in, 500);
}
BENCHMARK(seed_search_fc3d_multiple)->Unit(benchmark::kMillisecond);

void seed_search_lotto_single(benchmark::State& state) {
    // Five of 1..35: the table of the sets of five (C(35,5) entries) is worked
    // out from its shape, never stored.
    // 1,000 draws of five of 1..35, in order, from a fixed seed.
    std::mt19937 rng(20261213);
    dztj_search_data d;
    d.positions = 5;
    d.main_min = 1;
    d.main_max = 35;
    std::vector<std::int32_t> places;
    for (int r = 0; r < 1000; ++r) {
        std::vector<std::uint8_t> all;
        for (std::uint8_t v = 1; v <= 35; ++v) all.push_back(v);
        std::shuffle(all.begin(), all.end(), rng);
        std::sort(all.begin(), all.begin() + 5);
        zntj_bet b;
        for (std::size_t i = 0; i < 5; ++i) b.numbers[i] = all[i];
        d.issues.push_back(r + 1);
        d.draws.push_back(b);
        places.push_back(zntj_place_of(d.shape(), b.numbers));
    }
    d.main_newest.assign(places.rbegin(), places.rend());
    dztj_search_input in;
    in.lucky = 37;
    in.bets = 100;
    in.start_seed = 1;
    run_search(state, d, never_met(971, 1000), in, 50);
    state.counters["entries"] = static_cast<double>(d.combination_count());
}
BENCHMARK(seed_search_lotto_single)->Unit(benchmark::kMillisecond);

}  // namespace
