// The two kill searches of the transformation window on the real 福彩3D
// history (8,729 draws) with their default settings: the last five draws and
// the undrawn next one (6 issues), parameters 1 to 20, all ten styles, the
// repeat feature and a limit of 5. Goals: under 1 s the transform search,
// under 10 s the dan search over 150 formulas.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "data/collections.h"
#include "forecast/transform_search.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

using namespace luvaro;

namespace {

struct search_input {
    std::vector<draw_record> draws;
    transform_search_settings settings;
};

const search_input& input() {
    static const search_input in = [] {
        bench::load_fc3d_working_history();
        // the parameters past the three constants are the system indicators
        zbcollect.system_groups.clear();
        parse_collection(gbk_to_utf8(bench::file_bytes(bench::shipped_file("database/syszbcollect_p30.zbc"))),
                         zbcollect.system_groups);
        search_input s;
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) s.draws.push_back(working_draw_data.Record(r));
        const auto count = static_cast<std::int32_t>(s.draws.size());
        s.settings.from_index = count - 5;
        s.settings.to_index = count;
        return s;
    }();
    return in;
}

void BM_TransformKillSearch(benchmark::State& state) {
    const search_input& in = input();
    transform_search_settings s = in.settings;
    s.left = s.right = state.range(0) != 0;
    std::size_t entries = 0;
    for (auto _ : state) {
        const kill_search_outcome out = run_kill_search(kill_search_kind::transform, in.draws, s, {}, {});
        entries = out.issues.empty() ? 0 : out.issues.front().kill_list.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["first_issue_entries"] = static_cast<double>(entries);
}
// The repeat feature alone (the dialog's default); all three features.
BENCHMARK(BM_TransformKillSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DanTransformKillSearch(benchmark::State& state) {
    const search_input& in = input();
    // the default formula of the dan panel, and a mix of others
    const char* texts[] = {"ref(z_hw,1)", "ref(z_num1,1)", "ref(z_num2,2)", "ref(z_kd,1)", "ref(z_hw,3)"};
    std::vector<std::string> formulas(150);
    for (std::size_t i = 0; i < formulas.size(); ++i) formulas[i] = texts[i % 5];
    for (auto _ : state) {
        const kill_search_outcome out = run_kill_search(kill_search_kind::dan, in.draws, in.settings, formulas, {});
        if (out.status != kill_search_status::completed) state.SkipWithError(out.message.c_str());
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_DanTransformKillSearch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
