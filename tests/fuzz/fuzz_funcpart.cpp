// The advanced condition rows (database/funcpart.fp).
#include "fuzz_support.h"

#include <memory>

#include "combination/advanced_rows.h"
#include "combination/condition_tables.h"
#include "platform/errors.h"

// Saves the input as the rows file, loads it into a table made anew for each input, so no rows
// carry over, and looks up a builder for each loaded row's caption.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    home.write("database/funcpart.fp", luvaro::fuzz::as_text(data, size));
    auto parts = std::make_unique<luvaro::tfuncpart>();
    try {
        (void)luvaro::load_advanced_parts(*parts);
        for (std::int32_t i = 0; i < parts->count; ++i) (void)luvaro::advanced_builder_of(parts->rows[i].caption);
    } catch (const luvaro::error&) {
    }
    return 0;
}
