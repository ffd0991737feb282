// Condition group files: the saved groups of custom formula conditions.
#include "fuzz_support.h"

#include "combination/condition_groups.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    try {
        (void)luvaro::parse_condition_group_file(luvaro::fuzz::as_text(data, size), "fuzz.zt");
    } catch (const luvaro::error&) {
    }
    return 0;
}
