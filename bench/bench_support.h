#pragma once
// Shared set-up of the benchmarks: the shipped 福彩3D history (8,729 draws) as
// the working history of a 3-digit game, loaded once per program.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "platform/file_io.h"

namespace luvaro::bench {

// The whole of a file the benchmark reads as its input.
inline std::string file_bytes(const std::string& path) { return read_file(path, std::uintmax_t{1} << 30); }

inline std::string shipped_file(const std::string& relative) {
    return std::string(LUVARO_SHIPPED_DIR) + "/" + relative;
}

inline void load_fc3d_working_history() {
    static bool loaded = false;
    if (loaded) return;
    working_draw_data.SetFileName(shipped_file("database/basedata0.rec"));
    if (!working_draw_data.Open() || working_draw_data.RecordCount() == 0) {
        std::fprintf(stderr, "the shipped history is missing: build the target shipped_data first\n");
        std::exit(1);
    }
    main_count = position_count = 3;
    main_min = 0;
    main_max = 9;
    extra_count = 0;
    build_zone_tables();
    fill_operator_dictionary();
    loaded = true;
}

}  // namespace luvaro::bench
