// Loading and saving a real draw history, and building the largest
// combination table the program allows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "data/data_globals.h"
#include "data/draw_table.h"
#include "data/game_table.h"

using namespace luvaro;

namespace {

// Times three data-layer operations with Google Benchmark, keeping the setup outside the timed
// loops. Each benchmark also reports a record or entry count, so that timings can be read against
// the amount of data handled.
const std::string fc3d_file = std::string(LUVARO_SHIPPED_DIR) + "/database/basedata0.rec";

void BM_OpenFc3dHistory(benchmark::State& state) {
    t_s_dm t;
    t.SetFileName(fc3d_file);
    for (auto _ : state) {
        t.Open();
        benchmark::DoNotOptimize(t.RecordCount());
    }
    state.counters["records"] = t.RecordCount();
}
BENCHMARK(BM_OpenFc3dHistory)->Unit(benchmark::kMicrosecond);

void BM_SaveFc3dHistory(benchmark::State& state) {
    t_s_dm t;
    t.SetFileName(fc3d_file);
    t.Open();
    const auto temp = std::filesystem::temp_directory_path() / "luvaro-bench-save.rec";
    // Renamed only after Open has read the shipped history, so that the saves go to the temporary
    // file and not over the shipped one.
    t.SetFileName(temp.string());
    for (auto _ : state) t.Save();
    std::filesystem::remove(temp);
    state.counters["records"] = t.RecordCount();
}
BENCHMARK(BM_SaveFc3dHistory)->Unit(benchmark::kMicrosecond);

void BM_BuildCombinationTableSevenDigits(benchmark::State& state) {
    // These settings are shared globals and keep their values after this benchmark, so code
    // running later in the process must set its own.
    position_count = 7;
    main_min = 0;
    main_max = 9;
    for (auto _ : state) {
        // Zeroed before every build, so that each pass starts from the same state and the count
        // read after the loop belongs to the last build alone.
        combination_count = 0;
        build_combination_table();
        benchmark::DoNotOptimize(combination_count);
    }
    state.counters["entries"] = combination_count;
}
BENCHMARK(BM_BuildCombinationTableSevenDigits)->Unit(benchmark::kMillisecond);

}  // namespace
