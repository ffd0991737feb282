// The chase-plan formula library (save/zhgl_ssjh_gs_library.txt).
#include "fuzz_support.h"

#include "data/collections.h"

// Writes the input where the formula library is kept and loads it; nothing is caught, so an
// exception ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    home.write("save/zhgl_ssjh_gs_library.txt", luvaro::fuzz::as_text(data, size));
    luvaro::load_plan_formula_library();
    return 0;
}
