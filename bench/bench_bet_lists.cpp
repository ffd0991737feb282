// The set operations of the bet list dialog on two bet lists of 10^5 lines
// each (seven-digit bets drawn at random, about half of them shared), beside
// the plain "for every line, for every line of the other list" loop on a
// tenth of the size. Goal: well under 100 ms for 10^5 x 10^5.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "combination/result_tools.h"

namespace luvaro {
namespace {

std::vector<std::string> random_bets(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 199999);
    std::vector<std::string> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string s = std::to_string(d(rng));
        out.push_back(std::string(7 - s.size(), '0') + s);
    }
    return out;
}

void set_operation_on_two_lists(benchmark::State& state, set_operation op) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> a = random_bets(n, 1);
    const std::vector<std::string> b = random_bets(n, 2);
    for (auto _ : state) {
        std::vector<std::string> running = a;
        combine_lines(running, b, op);
        benchmark::DoNotOptimize(running.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 2 * n));
}

void BM_intersection(benchmark::State& s) { set_operation_on_two_lists(s, set_operation::intersection); }
void BM_union(benchmark::State& s) { set_operation_on_two_lists(s, set_operation::union_of); }
void BM_difference(benchmark::State& s) { set_operation_on_two_lists(s, set_operation::difference); }
BENCHMARK(BM_intersection)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_union)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_difference)->Arg(100000)->Unit(benchmark::kMillisecond);

// The quadratic loop the hash sets replace, on 10^4 lines each.
void BM_intersection_plain_loop(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> a = random_bets(n, 1);
    const std::vector<std::string> b = random_bets(n, 2);
    for (auto _ : state) {
        std::vector<std::string> kept;
        for (const std::string& x : a) {
            bool found = false;
            for (const std::string& y : b)
                if (x == y) {
                    found = true;
                    break;
                }
            if (found) kept.push_back(x);
        }
        benchmark::DoNotOptimize(kept.data());
    }
}
BENCHMARK(BM_intersection_plain_loop)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace luvaro
