// Group-condition files of the tail groups and the number groups.
#include "fuzz_support.h"

#include "combination/group_condition_files.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    try {
        (void)luvaro::parse_group_file(bytes, true, "fuzz.wz");
        (void)luvaro::parse_group_file(bytes, false, "fuzz.hz");
    } catch (const luvaro::error&) {
    }
    return 0;
}
