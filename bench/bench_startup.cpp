// Start-up of the shared state on the shipped 福彩3D history (8,729 draws): the
// main window's create and show steps without the window itself (settings,
// operator table, pictures, game table, raw and working history, zone tables,
// lists, collections, the three start-up broadcasts). The whole window, splash
// to first shown main window, is timed by scripts/screenshot; this part should
// stay well under 100 ms so that the window appears at once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "platform/notifier.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"

using namespace luvaro;

namespace {

class silent_notifier final : public notifier {
public:
    void show_message(const std::string&, const std::string&) override {}
};

// A program folder holding a copy of the shipped data, for the whole run.
std::string make_program_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "luvaro-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::copy(LUVARO_SHIPPED_DIR, pattern, std::filesystem::copy_options::recursive);
    ::setenv("LUVARO_HOME", pattern.c_str(), 1);
    return pattern;
}

void BM_StartUpSharedState(benchmark::State& state) {
    const std::string home = make_program_folder();
    silent_notifier quiet;
    set_notifier(&quiet);
    start_up_window window;
    for (auto _ : state) {
        reset_data_globals();
        reset_indicator_globals();
        reset_shell_globals();
        screen_width = 1280;
        startup_create_state();
        startup_show(window);
        benchmark::DoNotOptimize(working_draw_data.RecNo());
    }
    state.counters["draws"] = raw_draw_data.RecordCount();
    set_notifier(nullptr);
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartUpSharedState)->Unit(benchmark::kMillisecond);

}  // namespace
