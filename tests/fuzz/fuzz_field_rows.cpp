// The field chart files (database/tyzsd<N>.txt); the first byte picks N.
#include "fuzz_support.h"

#include "analysis/distribution_charts.h"
#include "platform/errors.h"

// Stores the bytes after the first as the chart file and loads it back; a luvaro::error counts as
// an ordinary refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    if (size == 0) return 0;
    const std::int32_t rows = 1 + data[0] % 10;
    const std::string path = luvaro::field_chart_path(rows);
    // write() takes a name relative to the home folder, so that prefix is cut off.
    home.write(path.substr(home.folder().size()), luvaro::fuzz::as_text(data + 1, size - 1));
    try {
        (void)luvaro::load_field_rows(rows, 0, 27);
    } catch (const luvaro::error&) {
    }
    return 0;
}
