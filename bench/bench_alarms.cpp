// One alarm check as it runs on the user-interface thread after every data
// change: 100 conditions built by the alarm editor, evaluated at the newest
// period of the shipped 福彩3D history (8,729 draws). Forty of them walk
// 1,000 periods (occurrence counts and bet pools over 1,000 draws), the
// others are the editor's omission and short-window conditions.
// g++ 12 reports a false -Wrestrict inside std::string when it inlines the
// assignments below.
#pragma GCC diagnostic ignored "-Wrestrict"
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <string>
#include <vector>

#include "data/data_globals.h"
#include "shell/alarm_editor.h"
#include "shell/alarms.h"

namespace {

// Writes a 双色球 ticket as a line of the pool, then makes it the next ticket
// in ascending order: 01 02 03 04 05 06, 01 02 03 04 05 07 ...
void append_and_advance(std::string& pool, int (&ticket)[6]) {
    for (int v : ticket) pool += std::to_string(v) + " ";
    pool += "\n";
    int k = 5;
    while (ticket[k] == 33 - (5 - k)) --k;
    ++ticket[k];
    for (int j = k + 1; j < 6; ++j) ticket[j] = ticket[j - 1] + 1;
}

using namespace luvaro;

std::vector<talarminfodata> hundred_conditions() {
    std::vector<talarminfodata> out;
    auto add = [&out](const alarm_editor_input& in) {
        for (talarminfodata& c : build_alarm_conditions(in, 3).conditions) out.push_back(std::move(c));
    };
    alarm_editor_input in;
    // 10 + 10: every digit's omission, every digit's occurrences in 1,000 periods
    in.dm_number = 0;
    in.dm_periods = "10";
    add(in);
    in.dm_style = 1;
    in.dm_periods = "1000";
    in.dm_compare = "<";
    in.dm_count = "290";
    add(in);
    in.dm_compare = ">";
    in.dm_count = "300";
    add(in);
    // 10 more walking 1,000 periods: repeats counted once
    in.dm_onlyone = true;
    add(in);
    // 30 shapes: positions 1..3, eight shapes, omission of 5 periods
    for (int p = 0; p < 3; ++p)
        for (int s = 0; s < 8; ++s) {
            alarm_editor_input x;
            x.kind = alarm_kind::shape;
            x.xt_position = p;
            x.xt_shape = s;
            x.xt_periods = "5";
            add(x);
        }
    // 6 shapes more, 20 groups of two digits (omission in 20 periods)
    for (int s = 0; s < 6; ++s) {
        alarm_editor_input x;
        x.kind = alarm_kind::shape;
        x.xt_shape = s;
        x.xt_periods = "12";
        add(x);
    }
    for (int g = 0; g < 20; ++g) {
        alarm_editor_input x;
        x.kind = alarm_kind::number_group;
        x.fs_group.clear();
        x.fs_group.push_back(static_cast<char>('0' + g % 10));
        x.fs_group.push_back(static_cast<char>('0' + (g * 3 + 1) % 10));
        x.fs_periods = "20";
        add(x);
    }
    // 10 bet pools of 50 numbers over 1,000 periods
    for (int k = 0; k < 10; ++k) {
        alarm_editor_input x;
        x.kind = alarm_kind::bet_pool;
        x.dd_style = k % 2;
        x.dd_periods = "1000";
        x.dd_compare = ">";
        x.dd_count = "3";
        for (int n = 0; n < 50; ++n) {
            x.dd_content.append(std::to_string((k * 97 + n * 19) % 1000));
            x.dd_content.push_back(' ');
        }
        add(x);
    }
    return out;
}

void BM_alarm_check_of_100_conditions(benchmark::State& state) {
    bench::load_fc3d_working_history();
    const std::vector<talarminfodata> conditions = hundred_conditions();
    if (conditions.size() != 100) state.SkipWithError("expected 100 conditions");
    talarm_calc ring;
    std::size_t skipped = 0;
    for (auto _ : state) {
        const alarm_check_result r = evaluate_alarm_conditions(conditions, ring);
        skipped = r.skipped.size();
        benchmark::DoNotOptimize(ring);
    }
    state.counters["conditions"] = static_cast<double>(conditions.size());
    state.counters["skipped"] = static_cast<double>(skipped);
    state.counters["fired"] = static_cast<double>(ring.lists[ring.b_cur].size());
}
BENCHMARK(BM_alarm_check_of_100_conditions)->Unit(benchmark::kMillisecond);

}  // namespace

// The largest pool the editor takes, checked over 10,000 periods (more than
// either shipped history holds): on 双色球 1,000 tickets, on 福彩3D every
// one of the 1,000 numbers. Each is one check of one condition on the window
// thread, after every data change.
void BM_alarm_check_of_the_largest_pool(benchmark::State& state) {
    const bool ssq = state.range(0) == 1;
    bench::open_shipped_history(ssq);
    const alarm_number_range numbers = ssq ? alarm_number_range{1, 33, 16} : alarm_number_range{};
    alarm_editor_input in;
    in.kind = alarm_kind::bet_pool;
    in.dd_periods = "10000";
    in.dd_compare = ">";
    in.dd_count = "0";
    const std::size_t tickets = ssq ? max_lotto_pool_tickets : max_digit_pool_numbers;
    // on 双色球 the first tickets in ascending order: 01 02 03 04 05 06, 01 02 03 04 05 07 ...
    int ticket[6] = {1, 2, 3, 4, 5, 6};
    for (std::size_t t = 0; t < tickets; ++t) {
        if (!ssq) {
            in.dd_content += std::to_string(t) + "\n";
            continue;
        }
        append_and_advance(in.dd_content, ticket);
    }
    const alarm_build_result built = build_alarm_conditions(in, ssq ? 6 : 3, numbers);
    if (built.conditions.size() != 1) state.SkipWithError(("the pool was refused: " + built.message).c_str());
    talarm_calc ring;
    std::size_t skipped = 0;
    for (auto _ : state) {
        const alarm_check_result r = evaluate_alarm_conditions(built.conditions, ring);
        skipped = r.skipped.size();
        benchmark::DoNotOptimize(ring);
    }
    state.counters["skipped"] = static_cast<double>(skipped);
    state.counters["formula_bytes"] = built.conditions.empty() ? 0.0 : static_cast<double>(built.conditions[0].str_zb.size());
}
BENCHMARK(BM_alarm_check_of_the_largest_pool)->Arg(0)->Arg(1)->ArgName("ssq")->Unit(benchmark::kMillisecond);

// 大底报警's 确定 over a 2 MB paste, on the window thread: on 福彩3D every
// number of three digits many times over (a pool of the 1000 numbers), on
// 双色球 tickets beyond the limit (refused once the limit is passed).
void BM_alarm_pool_of_a_2mb_paste(benchmark::State& state) {
    const bool ssq = state.range(0) == 1;
    const alarm_number_range numbers = ssq ? alarm_number_range{1, 33, 16} : alarm_number_range{};
    alarm_editor_input in;
    in.kind = alarm_kind::bet_pool;
    int ticket[6] = {1, 2, 3, 4, 5, 6};
    for (int n = 0; in.dd_content.size() < (std::size_t{2} << 20); ++n) {
        if (!ssq) {
            in.dd_content += std::to_string(n % 1000) + " ";
            continue;
        }
        append_and_advance(in.dd_content, ticket);
    }
    std::size_t made = 0;
    for (auto _ : state) {
        const alarm_build_result built = build_alarm_conditions(in, ssq ? 6 : 3, numbers);
        made = built.conditions.size();
        benchmark::DoNotOptimize(built);
    }
    state.counters["conditions"] = static_cast<double>(made);
    state.counters["bytes"] = static_cast<double>(in.dd_content.size());
}
BENCHMARK(BM_alarm_pool_of_a_2mb_paste)->Arg(0)->Arg(1)->ArgName("ssq")->Unit(benchmark::kMillisecond);
