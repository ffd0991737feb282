// The indicator group files of the analysis pages (导入 of a custom group).
#include "fuzz_support.h"

#include "analysis/custom_groups.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    try {
        (void)luvaro::parse_group_file(luvaro::fuzz::as_text(data, size));
    } catch (const luvaro::error&) {
    }
    return 0;
}
