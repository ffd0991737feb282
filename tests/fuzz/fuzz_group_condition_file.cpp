// Group-condition files of the tail groups and the number groups, parsed from
// memory and loaded from the disk into their tables.
#include "fuzz_support.h"

#include "combination/condition_tables.h"
#include "combination/group_condition_files.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    try {
        (void)luvaro::parse_group_file(bytes, true, "fuzz.wz");
        (void)luvaro::parse_group_file(bytes, false, "fuzz.hz");
    } catch (const luvaro::error&) {
    }
    // The tables are large: one of each serves every input.
    static luvaro::tail_group_table tails;
    static luvaro::number_group_table numbers;
    try {
        const std::string whs = home.write("save/fuzz.whs", bytes);
        (void)luvaro::load_tail_group_file(tails, whs, size % 2 == 0);
        const std::string chs = home.write("save/fuzz.chs", bytes);
        (void)luvaro::load_number_group_file(numbers, chs, size % 3 == 0);
        if (tails.count > 100 || numbers.count > 600) __builtin_trap();
    } catch (const luvaro::error&) {
    }
    return 0;
}
