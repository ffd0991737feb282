// Condition group files: the saved groups of custom formula conditions,
// parsed from memory and loaded from the disk.
#include "fuzz_support.h"

#include "combination/condition_groups.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    try {
        (void)luvaro::parse_condition_group_file(bytes, "fuzz.zt");
    } catch (const luvaro::error&) {
    }
    const std::string path = home.write("save/fuzz.fz", bytes);
    try {
        if (const auto group = luvaro::read_condition_group_file(path)) (void)luvaro::condition_group_file_bytes(*group);
    } catch (const luvaro::error&) {
    }
    return 0;
}
