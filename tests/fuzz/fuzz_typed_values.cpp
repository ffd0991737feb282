// The value lists of the filter assistant (载入 of a .txt list).
#include "fuzz_support.h"

#include "indicators/value_choice.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string path = home.write("save/values.txt", luvaro::fuzz::as_text(data, size));
    try {
        (void)luvaro::parse_typed_values(luvaro::load_typed_values_text(path));
    } catch (const luvaro::error&) {
    }
    return 0;
}
