// Long work on the shipped 双色球 history (the commands of the job runner's
// table), each as its core function runs on the runner's worker:
//
// magic_group_30_items:        预测集锦 → 魔力定杀 → 形成条件组 of a scheme of
//                              30 指标杀值 items over ten indicators (each
//                              three times), the history just changed (no
//                              values kept), as one walk over the tickets;
// magic_group_item_by_item:    the same items one by one (magic_condition),
//                              the path the command took before;
// magic_group_kept:            形成条件组 again, neither history nor game changed;
// history_check_1000_bets:     智能推荐 → 历史验证 of 1000 bets from the first
//                              issue to the last, with the runner's progress;
// kill_analysis/G:             提胆与杀号 → 不定位杀号 → 开始分析 of 10
//                              formulas from the first issue (G 0 福彩3D, 1
//                              双色球);
// scheme_comparison/G,
// scheme_combination/G:        方案综合's two pages over the ten schemes of 5
//                              formulas, the combination from the first issue;
// plan_run/G:                  组合管理 → 实时计划 of a 不定位胆码 formula, 3
//                              numbers in cycles of 3, replayed from the first
//                              issue.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "dankill/dankill_kernels.h"
#include "dankill/dankill_schemes.h"
#include "dankill/scheme_compare.h"
#include "data/game_records.h"
#include "data/game_table.h"
#include "forecast/chase_plans.h"
#include "forecast/prediction_analysis.h"
#include "forecast/recommendation.h"

namespace {

using namespace luvaro;

void load_ssq_working_history() {
    static bool loaded = false;
    if (loaded) return;
    game_table[2] = shipped_game(2);
    current_game = 2;
    bench::open_shipped_history(true);
    loaded = true;
}

// A field no indicator reads, written to another value: the history counts
// as changed, so that nothing computed over it before is kept.
void touch_history() {
    working_draw_data.First();
    working_draw_data.Edit();
    working_draw_data.SetFieldValue(50, working_draw_data.FieldValue(50) == 0 ? 1 : 0);
    working_draw_data.Last();
}

struct magic_case {
    std::vector<tmlszh_fa_data> items;
    std::vector<std::int32_t> forecast;
};

// Ten indicators, each killing a value a ticket takes, three times over.
magic_case thirty_items() {
    const std::array<std::pair<const char*, std::int32_t>, 10> kills{{{"z_hz", 100},
                                                                      {"z_kd", 20},
                                                                      {"z_num1", 3},
                                                                      {"z_num2", 8},
                                                                      {"z_num3", 13},
                                                                      {"z_num4", 18},
                                                                      {"z_num5", 23},
                                                                      {"z_num6", 28},
                                                                      {"z_ac", 6},
                                                                      {"z_jshe", 50}}};
    magic_case c;
    for (int round = 0; round < 3; ++round)
        for (const auto& [code, v] : kills) {
            tmlszh_fa_data d;
            d.category = 1;
            d.zb_code = code;
            d.zb_caption = code;
            d.enabled = true;
            c.items.push_back(d);
            c.forecast.push_back(v + round);
        }
    return c;
}

void magic_group_30_items(benchmark::State& state) {
    load_ssq_working_history();
    const magic_case c = thirty_items();
    std::size_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        touch_history();
        state.ResumeTiming();
        const magic_group_outcome o = magic_group_conditions(c.items, c.forecast);
        made = o.conditions.size();
        benchmark::DoNotOptimize(o.conditions.data());
    }
    state.counters["conditions"] = static_cast<double>(made);
}
BENCHMARK(magic_group_30_items)->Unit(benchmark::kMillisecond);

void magic_group_item_by_item(benchmark::State& state) {
    load_ssq_working_history();
    const magic_case c = thirty_items();
    std::size_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        touch_history();
        state.ResumeTiming();
        made = 0;
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            try {
                const prediction_condition p = magic_condition(c.items[i], c.forecast[i]);
                benchmark::DoNotOptimize(p.values.data());
                ++made;
            } catch (const prediction_error&) {
                // an item that makes no condition is left out, as the command does
            }
        }
    }
    state.counters["conditions"] = static_cast<double>(made);
}
BENCHMARK(magic_group_item_by_item)->Unit(benchmark::kMillisecond);

void magic_group_kept(benchmark::State& state) {
    load_ssq_working_history();
    const magic_case c = thirty_items();
    touch_history();
    benchmark::DoNotOptimize(magic_group_conditions(c.items, c.forecast).conditions.data());
    for (auto _ : state) {
        const magic_group_outcome o = magic_group_conditions(c.items, c.forecast);
        benchmark::DoNotOptimize(o.conditions.data());
    }
}
BENCHMARK(magic_group_kept)->Unit(benchmark::kMillisecond);

void history_check_1000_bets(benchmark::State& state) {
    load_ssq_working_history();
    rebuild_zntj_tables();
    const std::int32_t first = working_draw_data.Record(1).fields[0];
    const std::int32_t last = working_draw_data.Record(working_draw_data.RecordCount()).fields[0];
    std::atomic<std::uint64_t> done{0}, total{0};
    std::int64_t bets = 0;
    for (auto _ : state) {
        const auto t = zntj_history_tallies(working_draw_data, first, last, zntj_scheme{8, 1}, zntj_max_bets,
                                            [&](std::uint64_t d, std::uint64_t n) {
                                                done = d;
                                                total = n;
                                                return true;
                                            });
        bets = 0;
        for (const std::int32_t k : t) bets += k;
        benchmark::DoNotOptimize(t.data());
    }
    state.counters["issues"] = static_cast<double>(total.load());
    state.counters["bets"] = static_cast<double>(bets);
}
BENCHMARK(history_check_1000_bets)->Unit(benchmark::kMillisecond);

// The shipped history of 福彩3D or 双色球 as the game in force.
void open_game_for(bool ssq) {
    const int game = ssq ? 2 : 0;
    game_table[static_cast<std::size_t>(game)] = shipped_game(game);
    current_game = game;
    bench::open_shipped_history(ssq);
}

// Kill formulas that give numbers of the game: sums of two numbers shifted.
std::string kill_formula(bool ssq, int k) {
    return ssq ? "(z_num1+z_num2+" + std::to_string(k) + ")%33+1" : "(z_num1+z_num2+" + std::to_string(k) + ")%10";
}

void kill_analysis(benchmark::State& state) {
    const bool ssq = state.range(0) == 1;
    open_game_for(ssq);
    panel_run_input in;
    in.kind = panel_kind::hmsh;
    for (int k = 0; k < 10; ++k) in.formulas.push_back(kill_formula(ssq, k));
    in.start_issue = std::to_string(working_draw_data.Record(1).fields[0]);
    std::int32_t issues = 0;
    for (auto _ : state) {
        const std::optional<panel_run_result> r = run_panel(in, {});
        issues = r ? r->issues : 0;
        benchmark::DoNotOptimize(r);
    }
    state.counters["issues"] = issues;
}
BENCHMARK(kill_analysis)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

// The ten schemes of the number kill, each of 5 formulas.
scheme_settings ten_schemes(bool ssq) {
    open_game_for(ssq);
    const int per = formulas_per_scheme(panel_kind::hmsh);
    hmsh_formulas.assign(static_cast<std::size_t>(schemes_per_panel * per), std::string());
    for (int scheme = 0; scheme < schemes_per_panel; ++scheme)
        for (int i = 0; i < 5; ++i)
            hmsh_formulas[static_cast<std::size_t>(scheme * per + i)] = kill_formula(ssq, scheme * 5 + i);
    scheme_settings s;
    s.type = scheme_type::kill;
    s.count = 5;
    return s;
}

void scheme_comparison(benchmark::State& state) {
    const scheme_settings s = ten_schemes(state.range(0) == 1);
    for (auto _ : state) benchmark::DoNotOptimize(compare_schemes(s, forecast_issue_text, {}));
}
BENCHMARK(scheme_comparison)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

void scheme_combination(benchmark::State& state) {
    const scheme_settings s = ten_schemes(state.range(0) == 1);
    const std::string first = std::to_string(working_draw_data.Record(1).fields[0]);
    const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (auto _ : state) benchmark::DoNotOptimize(combine_schemes(s, all, first, {}));
}
BENCHMARK(scheme_combination)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

void plan_run(benchmark::State& state) {
    const bool ssq = state.range(0) == 1;
    open_game_for(ssq);
    plan_run_settings settings;
    settings.type = "不定位胆码";
    settings.formula = ssq ? "z_hz%33+1" : "z_hz*3.7+1";
    settings.fixed_start = true;
    settings.fixed_start_issue = working_draw_data.Record(1).fields[0];
    settings.game_name = game_table[static_cast<std::size_t>(current_game)].name;
    std::int32_t plans = 0;
    for (auto _ : state) {
        const plan_run_result r = RunPlan(settings);
        plans = r.plans;
        benchmark::DoNotOptimize(r.lines.data());
    }
    state.counters["plans"] = plans;
}
BENCHMARK(plan_run)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

}  // namespace
