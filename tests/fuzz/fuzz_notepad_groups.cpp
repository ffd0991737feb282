// Notepad files of the number groups and what the editor's commands make of
// their lines; the file is read from the disk as 载入 reads it.
#include "fuzz_support.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combination/condition_tables.h"
#include "combination/notepad_groups.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    try {
        const auto lines = luvaro::read_notepad_file(home.write("save/fuzz.chs", bytes));
        if (lines != luvaro::notepad_file_lines(bytes, home.path("save/fuzz.chs"))) __builtin_trap();
        if (!lines) return 0;
        // the two kinds of game: digits, and a lotto's whole numbers
        constexpr luvaro::group_number_limits digits{0, 9, 3}, lotto{1, 33, 6};
        (void)luvaro::notepad_write_back(*lines, digits);
        (void)luvaro::notepad_write_back(*lines, lotto);
        // The editor's commands on what one table holds: longer inputs only
        // repeat the same lines and would slow every run down.
        std::vector<std::string> some(lines->begin(),
                                      lines->begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                           lines->size(), luvaro::number_group_table::capacity)));
        if (const auto swapped = luvaro::notepad_swap(some)) (void)luvaro::notepad_write_back(*swapped, lotto);
        (void)luvaro::notepad_write_back(luvaro::notepad_uniform_count(luvaro::notepad_tolerant(some), "1 2"), digits);
        (void)luvaro::notepad_untolerant(some);
    } catch (const luvaro::error&) {
    }
    return 0;
}
