// The pages of the indicator analysis view recompute when shown: each page's
// figures for z_hz over the whole shipped 福彩3D history (8,729 draws), read
// from the value column; and the condition search over the last 1,000 draws.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <optional>

#include "analysis/condition_search.h"
#include "analysis/formula_search.h"
#include "analysis/number_counts.h"
#include "analysis/occurrence_statistics.h"
#include "analysis/omission_distribution.h"
#include "analysis/pattern_table.h"
#include "analysis/segment_charts.h"
#include "analysis/signal_chart.h"
#include "analysis/value_trends.h"
#include "analysis/value_column.h"

namespace {

using namespace luvaro;

constexpr int column = 10;

record_window whole_history() {
    static const record_window w = [] {
        bench::load_fc3d_working_history();
        if (!load_formula_column("z_hz", column, std::nullopt, std::nullopt)) std::exit(1);
        return recent_window(working_draw_data.RecordCount(), working_draw_data.RecordCount());
    }();
    return w;
}

// 出现次数统计图: read the window, tally, order descending.
void BM_occurrence_page(benchmark::State& state) {
    const record_window w = whole_history();
    for (auto _ : state) {
        auto slots = tally_values(window_values(column, w));
        order_slots(slots, 0, 27, tally_order::descending);
        benchmark::DoNotOptimize(slots.data());
    }
}
BENCHMARK(BM_occurrence_page)->Unit(benchmark::kMillisecond);

// 分项统计 by remainder of 3.
void BM_itemised_page(benchmark::State& state) {
    const record_window w = whole_history();
    for (auto _ : state) {
        const item_counts c = count_items(window_values(column, w), item_split::remainder, 3, 0, 27);
        benchmark::DoNotOptimize(c.counts.data());
    }
}
BENCHMARK(BM_itemised_page)->Unit(benchmark::kMillisecond);

// 统计区 over every draw: appearances and omissions of the digits 0..9, the
// two orders and the bars shown.
void BM_statistics_page(benchmark::State& state) {
    whole_history();
    for (auto _ : state) {
        const number_counts c = count_numbers(*near_range("所有"));
        auto bars = number_bars(c, number_order::by_appearances, false);
        benchmark::DoNotOptimize(bars.data());
    }
}
BENCHMARK(BM_statistics_page)->Unit(benchmark::kMillisecond);

// 遗漏分布图表 over every draw: the grid's cells and the statistics rows.
void BM_omission_distribution_page(benchmark::State& state) {
    const record_window w = whole_history();
    for (auto _ : state) {
        const omission_table t = build_omission_table(window_values(column, w), 0, 27, 0);
        benchmark::DoNotOptimize(t.rows.data());
    }
}
BENCHMARK(BM_omission_distribution_page)->Unit(benchmark::kMillisecond);

// 信号图 遗漏图 with its signal grid (one pass over the history).
void BM_signal_chart_page(benchmark::State& state) {
    const record_window w = whole_history();
    for (auto _ : state) {
        const auto v = window_values(column, w);
        const auto plotted = plotted_series(v, signal_chart_kind::omission, 0);
        const auto grid = signal_grid(plotted, window_values(0, w), signal_type::big_small, 20);
        benchmark::DoNotOptimize(grid.data());
    }
}
BENCHMARK(BM_signal_chart_page)->Unit(benchmark::kMillisecond);

// 特性图表 with the default components over every draw.
void BM_pattern_table_page(benchmark::State& state) {
    const record_window w = whole_history();
    const auto list = default_zbpxz_zj1();
    for (auto _ : state) {
        std::size_t cells = 0;
        for (const std::int32_t v : window_values(column, w)) cells += pattern_row(list, v, 0, 27).size();
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_pattern_table_page)->Unit(benchmark::kMillisecond);

// 余数走势图 and 均值走势图 over every draw.
void BM_remainder_and_average_pages(benchmark::State& state) {
    const record_window w = whole_history();
    for (auto _ : state) {
        const auto v = window_values(column, w);
        const auto rows = remainder_rows(v, remainder_divisors(0));
        const auto averages = moving_averages(v);
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(averages.data());
    }
}
BENCHMARK(BM_remainder_and_average_pages)->Unit(benchmark::kMillisecond);

// 按期数分段走势 (L 5, 相同个数) and 单个取值遗漏走势 (value 13).
void BM_segment_and_single_value_pages(benchmark::State& state) {
    const record_window w = whole_history();
    for (auto _ : state) {
        const auto v = window_values(column, w);
        const auto issues = window_values(0, w);
        const auto segments = build_segments(issues, v, 5, 1, segment_statistic::repeated);
        const auto entries = collect_occurrences(issues, v, 13);
        benchmark::DoNotOptimize(segments.data());
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_segment_and_single_value_pages)->Unit(benchmark::kMillisecond);

// 公式搜索: one tick, a candidate of n = 6 on z_hw judged by 不定位杀号 over the
// last 1,000 draws; with 加速 (argument 1) from the indicator's column kept
// by the search, without (0) through the interpreter at every draw.
void BM_formula_search_candidate(benchmark::State& state) {
    whole_history();
    const std::int32_t count = working_draw_data.RecordCount();
    formula_search_settings s;
    s.first_issue = working_draw_data.Record(count - 999).fields[0];
    s.last_issue = working_draw_data.Record(count).fields[0];
    s.rule.panel = judging_panel::number_kill;
    s.target_low = 101;  // never met: every tick is a whole candidate
    s.quick = state.range(0) != 0;
    formula_search search(s, seeded_coefficients(1));
    for (auto _ : state) {
        const candidate_outcome o = search.test_next_candidate();
        if (o.total != 1000) state.SkipWithError("not every draw was judged");
        benchmark::DoNotOptimize(o.right);
    }
}
BENCHMARK(BM_formula_search_candidate)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// 极限条件搜索: twenty indicator lines under 指标本身, 升降 and 012路, both
// theories ticked.
const std::vector<std::string>& search_lines() {
    static const std::vector<std::string> lines = {
        "和值    z_hz",     "跨度    z_kd",      "百位    z_num1",         "十位    z_num2",
        "个位    z_num3",   "z_sd",              "z_aver",                 "z_wh",
        "z_zdjj",           "z_jjgs",            "z_ylhz",                 "z_maxlh",
        "z_lmzs",           "z_szycgs",          "z_zxhm",                 "和尾    z_hz%10",
        "前二和    z_num1+z_num2", "后二和    z_num2+z_num3", "首尾和    z_num1+z_num3", "跨度路数    z_kd%3",
    };
    return lines;
}

condition_search_settings search_settings() {
    condition_search_settings s;
    s.tick(search_feature::itself);
    s.tick(search_feature::rise_fall);
    s.tick(search_feature::road_012);
    s.sequence = true;
    return s;
}

// One search over the last 1,000 draws.
void BM_condition_search(benchmark::State& state) {
    whole_history();
    const std::int32_t last = working_draw_data.RecordCount();
    for (auto _ : state) {
        const search_outcome o = search_conditions(search_lines(), search_settings(), last - 999, last);
        if (o.status != search_status::completed) std::exit(1);
        benchmark::DoNotOptimize(o.rows.data());
    }
}
BENCHMARK(BM_condition_search)->Unit(benchmark::kMillisecond);

// 历史验证 of the 50 draws before the newest, the range sliding with 1,000 draws.
void BM_condition_search_verification(benchmark::State& state) {
    whole_history();
    const std::int32_t n = working_draw_data.RecordCount();
    const plan_outcome p = plan_verification(n, n - 1000, n - 1, n - 50, n - 1);
    if (!p.plan || p.plan->count != 50) std::exit(1);
    for (auto _ : state) {
        const verification_outcome v = verify_history(search_lines(), search_settings(), *p.plan, std::nullopt);
        if (v.status != search_status::completed) std::exit(1);
        benchmark::DoNotOptimize(v.report_lines.data());
    }
}
BENCHMARK(BM_condition_search_verification)->Unit(benchmark::kMillisecond);

}  // namespace
