// The user's files: load and save of a chart system file filled to every
// table's limit (51 classes, 501 charts of 61 items: 30,561 items), and pack
// and unpack of a 20 MB save folder (200 files of 100 KB of draw-like text),
// and the spreadsheet export of a 34-item chart over the shipped 福彩3D
// history (8,729 draws) into a workbook.
// Peak memory is the process's peak resident size (ru_maxrss); run one
// benchmark per process (--benchmark_filter) to read it for that one.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_support.h"
#include "data/data_globals.h"
#include "platform/notifier.h"
#include "shell/chart_system.h"
#include "platform/workbook.h"
#include "shell/user_config_pack.h"
#include "trend/chart_export.h"
#include "trend/trend_frame.h"

using namespace luvaro;

namespace {

// Swallows whatever is reported through the notifier while the load benchmark runs.
class silent_notifier final : public notifier {
public:
    void show_message(const std::string&, const std::string&) override {}
};

// Linux gives ru_maxrss in kilobytes, so 204,800 becomes 200. It is a high-water mark that does
// not fall when memory is freed, so an earlier benchmark in the same process can set it.
double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Creates a fresh temporary folder and points LUVARO_HOME at it. The caller owns the folder and
// removes it when its run is over.
std::string make_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "luvaro-bench-XXXXXX").string();
    // mkdtemp replaces the six X in place, so from here on pattern holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    ::setenv("LUVARO_HOME", pattern.c_str(), 1);
    return pattern;
}

// Fills every class, chart and item slot, starting from an empty object so nothing of earlier
// contents remains.
void fill_maximal_chart_system(tgrid_admin& g) {
    g = tgrid_admin{};
    for (int k = 0; k < chart_class_slots; ++k) g.class_names[static_cast<std::size_t>(k)] = "分类" + std::to_string(k);
    g.class_count = chart_class_slots;
    for (int c = 0; c < chart_slots; ++c) {
        tgrid_item& chart = g.grids[static_cast<std::size_t>(c)];
        chart.str_grid_mm = "图表" + std::to_string(c);
        // Spreads the charts over the classes in turn: with 51 classes, chart 50 gets class 50 and
        // chart 51 class 0 again.
        chart.grid_class = c % chart_class_slots;
        chart.chart_item_count = chart_item_slots;
        for (int n = 0; n < chart_item_slots; ++n) {
            titem_data_info& d = chart.items[static_cast<std::size_t>(n)];
            d.str_caption = "和值走势" + std::to_string(n);
            d.str_zb = "z_hz+z_kd*" + std::to_string(n);
            // The line break here and the backslashes below put more than plain words into the
            // saved texts.
            d.str_note = "第一行说明\r\n第二行说明";
            d.str_a = "小\\中\\大";
            d.bln_zx = true;
            d.grid_style = static_cast<std::uint8_t>(n % 4);
            d.zbqz_from = 0;
            d.zbqz_to = 27;
            d.szws = 2;
        }
    }
    g.grid_count = chart_slots;
}

// Only the save is timed; each iteration writes the same path again. The file size must be read
// before the folder is removed.
void BM_ChartSystemSaveMaximal(benchmark::State& state) {
    const std::string home = make_folder();
    fill_maximal_chart_system(*chart_system);
    const std::string file = home + "/max.tbx";
    for (auto _ : state) SaveChartSystem(file);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    state.counters["peak_rss_MB"] = peak_rss_mb();
    // The chart system is shared by the process, so it is emptied for the benchmarks that follow.
    reset_chart_system();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_ChartSystemSaveMaximal)->Unit(benchmark::kMillisecond);

void BM_ChartSystemLoadMaximal(benchmark::State& state) {
    const std::string home = make_folder();
    silent_notifier quiet;
    set_notifier(&quiet);
    fill_maximal_chart_system(*chart_system);
    const std::string file = home + "/max.tbx";
    SaveChartSystem(file);
    // The file is written once, untimed. Only the first iteration loads into an emptied chart
    // system; later ones load over the previous result.
    reset_chart_system();
    for (auto _ : state) {
        if (!LoadChartSystem(file)) state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(chart_system->grid_count);
    }
    state.counters["items"] = static_cast<double>(chart_system->grid_count) * chart_item_slots;
    state.counters["peak_rss_MB"] = peak_rss_mb();
    // The notifier is a local object, so it must be unset before this function returns or the
    // global pointer would dangle.
    set_notifier(nullptr);
    reset_chart_system();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_ChartSystemLoadMaximal)->Unit(benchmark::kMillisecond);

// 200 files of 100 KB: lines of draw-like numbers from a seeded generator, in
// ten subfolders.
std::string make_save_folder(const std::string& home) {
    const std::string save = home + "/save";
    // The fixed seed gives the pack and the unpack benchmark the same file contents.
    std::mt19937 rng(20091);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int f = 0; f < 200; ++f) {
        // File 37 becomes d7/f37.txt, so each subfolder receives 20 files.
        const std::string dir = save + "/d" + std::to_string(f % 10);
        std::filesystem::create_directories(dir);
        std::string text;
        text.reserve(100 * 1024);
        while (text.size() < 100 * 1024) {
            // The leading number follows the text length: a line is 15 bytes, so the first starts
            // with 2009000 and the second with 2009015.
            text += std::to_string(2009000 + static_cast<int>(text.size() % 1000)) + "," +
                    std::to_string(digit(rng)) + "," + std::to_string(digit(rng)) + "," + std::to_string(digit(rng)) +
                    "\r\n";
        }
        // 6,827 lines make 102,405 bytes; the 5 surplus bytes are cut so that every file is
        // exactly 102,400 bytes.
        text.resize(100 * 1024);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next one starts.
        std::ofstream(dir + "/f" + std::to_string(f) + ".txt", std::ios::binary) << text;
    }
    return save;
}

void BM_PackSaveFolder20MB(benchmark::State& state) {
    const std::string home = make_folder();
    const std::string save = make_save_folder(home);
    // The pack lies beside the save folder, not in it, so it cannot become part of its own input.
    const std::string pack = home + "/user.sst";
    int files = 0;
    for (auto _ : state) files = PackFolder(save, pack);
    state.counters["files"] = files;
    state.counters["pack_MB"] = static_cast<double>(std::filesystem::file_size(pack)) / 1e6;
    state.counters["peak_rss_MB"] = peak_rss_mb();
    std::filesystem::remove_all(home);
}
// Wall-clock time is used so that waiting for the disk counts as well.
BENCHMARK(BM_PackSaveFolder20MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_UnpackSaveFolder20MB(benchmark::State& state) {
    const std::string home = make_folder();
    const std::string save = make_save_folder(home);
    const std::string pack = home + "/user.sst";
    PackFolder(save, pack);
    const std::string out = home + "/out";
    int files = 0;
    // From the second iteration on, the target folder already holds the files of the one before.
    for (auto _ : state) files = UnpackFolder(out, pack);
    state.counters["files"] = files;
    state.counters["peak_rss_MB"] = peak_rss_mb();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_UnpackSaveFolder20MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// 34 items: the three digits, 和值 and 跨度 plain and as 奇偶, 大小 and 质合.
std::vector<titem_data_info> export_items() {
    const char* formulas[] = {"z_num1", "z_num2", "z_num3", "z_hz", "z_kd", "z_hz%3", "z_num1+z_num2", "z_num2+z_num3"};
    std::vector<titem_data_info> items;
    for (int n = 0; n < 34; ++n) {
        titem_data_info& d = items.emplace_back();
        d.str_caption = "子图" + std::to_string(n);
        d.str_zb = formulas[n % 8];
        // Items 0 to 7 get 0, 8 to 15 get 1, 24 to 31 get 3, and the last two get 0 again.
        d.tz_style = static_cast<std::uint8_t>(n / 8 % 4);  // none, then three features
    }
    return items;
}

void BM_ChartExportWorkbook(benchmark::State& state) {
    bench::load_fc3d_working_history();
    const std::string folder = make_folder();
    const feature_tables tz = make_feature_tables();
    const std::vector<titem_data_info> items = export_items();
    for (auto _ : state) {
        // Building the rows and writing the workbook are timed together; the feature tables and
        // the items are prepared once beforehand.
        const auto rows = chart_export_rows(items, tz);
        if (!rows) state.SkipWithError("export failed");
        else write_workbook(folder + "/export.xlsx", chart_export_sheet, *rows);
    }
    state.counters["draws"] = working_draw_data.RecordCount();
    state.counters["peak_rss_MB"] = peak_rss_mb();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ChartExportWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
