// Rebuilding the working history from the real 福彩3D history (8,729 draws),
// as every data or setting change does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/draw_table.h"
#include "data/working_history.h"
#include "forecast/data_transform.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"

using namespace luvaro;

namespace {

const std::string fc3d_file = std::string(LUVARO_SHIPPED_DIR) + "/database/basedata0.rec";

// The 福彩3D game: three numbers 0..9 on positions "123".
void setup(std::int32_t interval_style, std::uint8_t arrangement) {
    reset_data_globals();
    current_game = 0;
    main_count = 3;
    main_min = 0;
    main_max = 9;
    extra_count = 0;
    data_settings.games[0].playway_site = "123";
    data_settings.games[0].interval_style = interval_style;
    data_settings.games[0].interval_period = 2;
    data_settings.games[0].tail_digit = 3;
    data_settings.games[0].arrangement_style = arrangement;
    raw_draw_data.SetFileName(fc3d_file);
    raw_draw_data.Open();
}

void BM_PrepareWorkingData(benchmark::State& state) {
    setup(static_cast<std::int32_t>(state.range(0)), static_cast<std::uint8_t>(state.range(1)));
    for (auto _ : state) {
        prepare_working_data();
        benchmark::DoNotOptimize(working_draw_data.RecordCount());
    }
    state.counters["raw"] = raw_draw_data.RecordCount();
    state.counters["working"] = working_draw_data.RecordCount();
}
// Plain; every third period; issues ending in 3; plain with sorted digits.
BENCHMARK(BM_PrepareWorkingData)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

// One apply of a transform (style 3, the constant key 2): the whole history, as
// the window does on every change, and 105 records, as each step of a kill
// search does.
void BM_ApplyTransform(benchmark::State& state) {
    setup(0, 0);
    reset_indicator_globals();
    fill_operator_dictionary();
    position_count = 3;
    build_zone_tables();
    const auto n = std::min<std::int32_t>(static_cast<std::int32_t>(state.range(0)), raw_draw_data.RecordCount());
    std::vector<draw_record> source;
    for (std::int32_t r = 1; r <= n; ++r)
        source.push_back(raw_draw_data.Record(r));
    for (auto _ : state) {
        const auto failure = apply_transform(source, 3, 2, 0);
        benchmark::DoNotOptimize(failure);
    }
    state.counters["records"] = static_cast<double>(n);
}
BENCHMARK(BM_ApplyTransform)->Arg(105)->Arg(8729)->Unit(benchmark::kMicrosecond);

}  // namespace
