// The cold and hot number settings (save/lwrset.lwr).
#include "fuzz_support.h"

#include "data/collections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    home.write("save/lwrset.lwr", luvaro::fuzz::as_text(data, size));
    luvaro::load_lwr_settings();
    return 0;
}
