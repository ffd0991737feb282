// Loads one file through one of the program's readers and reports how long
// it took, so that the peak memory of the whole run (/usr/bin/time -v,
// "Maximum resident set size") is that reader's on that file:
//
//   bench_load_file <reader> <program folder> [<file>]
//
// The readers of the stores and lists a user's folder holds; those with a
// fixed place read it below the program folder, the others read <file>.
// Goal: a file far over a reader's limit is refused within milliseconds and a
// few megabytes, whatever its size.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "combination/condition_groups.h"
#include "combination/condition_tables.h"
#include "combination/group_condition_files.h"
#include "controls/more_charts.h"
#include "dankill/dankill_schemes.h"
#include "data/collections.h"
#include "data/data_globals.h"
#include "forecast/recommendation.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "shell/chart_system.h"
#include "shell/user_data_stores.h"

using namespace luvaro;

namespace {

// Messages go to the terminal, shortened: a refusal is seen, not its bytes.
class printing_notifier final : public notifier {
public:
    void show_message(const std::string& text, const std::string&) override {
        std::fprintf(stderr, "message: %.200s\n", text.c_str());
    }
    bool ask_yes_no(const std::string&, const std::string&) override { return false; }
};

// What a reader kept, in a few words.
using reader = std::function<std::string(const std::string& file)>;

const std::map<std::string, reader>& readers() {
    static const std::map<std::string, reader> all = {
        {"chart_system",
         [](const std::string& f) {
             const bool ok = LoadChartSystem(f);
             return std::string(ok ? "read, " : "refused, ") + std::to_string(chart_system->grid_count) + " charts";
         }},
        {"plan_store",
         [](const std::string&) { return std::string(LoadPlanItems() ? "read" : "refused"); }},
        {"plan_library",
         [](const std::string&) {
             load_plan_formula_library();
             return std::to_string(ssjh_gs_library.size()) + " entries, " +
                    std::to_string(ssjh_gs_library_lines.size() - ssjh_gs_library.size()) + " other lines kept";
         }},
        {"scheme_file",
         [](const std::string& f) {
             const auto lines = load_scheme_file(f, 150, nullptr);
             return lines ? std::to_string(lines->size()) + " lines" : std::string("none");
         }},
        {"xtjs_zb", [](const std::string&) { return std::to_string(load_xtjs_zb_list().size()) + " lines"; }},
        {"zntj_scheme",
         [](const std::string& f) {
             const zntj_page_load r = load_zntj_page(f, zntj_schemes{});
             return r.message.empty() ? std::string("read") : "refused: " + r.message.substr(0, 120);
         }},
        {"tail_groups",
         [](const std::string& f) {
             tail_group_table t;
             return std::string(load_tail_group_file(t, f, true) ? "read" : "refused");
         }},
        {"number_groups",
         [](const std::string& f) {
             number_group_table t;
             return std::string(load_number_group_file(t, f, true) ? "read" : "refused");
         }},
        {"condition_group",
         [](const std::string& f) {
             const auto g = read_condition_group_file(f);
             return g ? std::to_string(g->members.size()) + " members" : "refused: " + g.error().substr(0, 120);
         }},
        {"style_list", [](const std::string& f) { return std::to_string(load_style_list(f).size()) + " names"; }},
    };
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || !readers().contains(argv[1])) {
        std::fprintf(stderr, "usage: bench_load_file <reader> <program folder> [<file>]\nreaders:");
        for (const auto& [name, read] : readers()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    ::setenv("LUVARO_HOME", argv[2], 1);
    reset_data_globals();
    set_default_store_paths();
    printing_notifier notes;
    set_notifier(&notes);
    const std::string file = argc > 3 ? argv[3] : "";
    const auto start = std::chrono::steady_clock::now();
    std::string outcome;
    try {
        outcome = readers().at(argv[1])(file);
    } catch (const error& e) {
        outcome = std::string("error: ") + std::string(e.what()).substr(0, 200);
    } catch (const std::bad_alloc&) {
        outcome = "std::bad_alloc";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %.3f s, %s\n", argv[1], seconds, outcome.c_str());
    set_notifier(nullptr);
    return 0;
}
