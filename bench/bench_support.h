#pragma once
// Shared set-up of the benchmarks: the shipped histories as the working
// history, the builder the filter benchmarks run, and quiet messages.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "combination/combination_builder.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "platform/file_io.h"
#include "platform/notifier.h"

namespace luvaro::bench {

// The whole of a file the benchmark reads as its input.
inline std::string file_bytes(const std::string& path) { return read_file(path, std::uintmax_t{1} << 30); }

inline std::string shipped_file(const std::string& relative) {
    return std::string(LUVARO_SHIPPED_DIR) + "/" + relative;
}

// The shipped history of 福彩3D (database/basedata0.rec) or 双色球
// (database/basedata2.rec) as the working history, the game's numbers set;
// with keep > 0 only its last `keep` draws, written again as the whole
// history. The cursor stands on the last draw.
inline void open_shipped_history(bool ssq, int keep = 0) {
    working_draw_data.SetFileName(shipped_file(ssq ? "database/basedata2.rec" : "database/basedata0.rec"));
    if (!working_draw_data.Open() || working_draw_data.RecordCount() == 0) {
        std::fprintf(stderr, "the shipped history is missing: build the target shipped_data first\n");
        std::exit(1);
    }
    main_count = position_count = ssq ? 6 : 3;
    main_min = ssq ? 1 : 0;
    main_max = ssq ? 33 : 9;
    extra_count = ssq ? 1 : 0;
    extra_min = ssq ? 1 : 0;
    extra_max = ssq ? 16 : 0;
    has_extra = ssq ? 1 : 0;
    build_zone_tables();
    fill_operator_dictionary();
    if (keep > 0 && working_draw_data.RecordCount() > keep) {
        const std::int32_t n = working_draw_data.RecordCount();
        std::vector<draw_record> kept;
        for (std::int32_t r = n - keep + 1; r <= n; ++r) kept.push_back(working_draw_data.Record(r));
        working_draw_data.Clear(false);
        for (const draw_record& d : kept) {
            working_draw_data.Append();
            for (int f = 0; f <= 8; ++f) working_draw_data.SetFieldValue(f, d.fields[static_cast<std::size_t>(f)]);
        }
    }
    working_draw_data.Last();
}

inline void load_fc3d_working_history() {
    static bool loaded = false;
    if (loaded) return;
    open_shipped_history(false);
    loaded = true;
}

// The messages of the code measured go nowhere.
inline void quiet_messages() {
    class quiet_notifier final : public notifier {
    public:
        void show_message(const std::string&, const std::string&) override {}
    };
    static quiet_notifier quiet;
    set_notifier(&quiet);
}

// The builder the filter benchmarks run (fixed seed).
inline combination_builder& filter_builder() {
    static std::unique_ptr<combination_builder> b = std::make_unique<combination_builder>(1);
    return *b;
}

}  // namespace luvaro::bench
