// The game table reader (database/cps.typ): 21 records of 162 bytes, then the
// game chosen by the settings made current.
#include "fuzz_support.h"

#include "data/game_table.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    home.write("database/cps.typ", luvaro::fuzz::as_text(data, size));
    const int current = size > 0 ? data[0] % 23 - 1 : 0;  // -1 and 21 stand for damaged settings
    try {
        luvaro::load_game_table(current);
    } catch (const luvaro::error&) {
    }
    return 0;
}
