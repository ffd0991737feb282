// The key formula file of the magic algorithms (save/usinggs.mug): any bytes
// give four lines, a missing line empty.
#include "fuzz_support.h"

#include "forecast/prediction_analysis.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string path = home.write("save/usinggs.mug", luvaro::fuzz::as_text(data, size));
    try {
        luvaro::load_magic_key_formulas(path);
        for (const std::string& line : luvaro::magic_key_formulas)
            if (line.find('\n') != std::string::npos) __builtin_trap();
    } catch (const luvaro::error&) {
    }
    return 0;
}
