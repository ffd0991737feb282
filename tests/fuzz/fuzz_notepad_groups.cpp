// Notepad files of the number groups and what the editor's commands make of
// their lines.
#include "fuzz_support.h"

#include "combination/notepad_groups.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    try {
        const auto lines = luvaro::notepad_file_lines(bytes, "fuzz.chs");
        if (!lines) return 0;
        (void)luvaro::notepad_write_back(*lines);
        if (const auto swapped = luvaro::notepad_swap(*lines)) (void)luvaro::notepad_write_back(*swapped);
        (void)luvaro::notepad_write_back(luvaro::notepad_uniform_count(luvaro::notepad_tolerant(*lines), "1 2"));
        (void)luvaro::notepad_untolerant(*lines);
    } catch (const luvaro::error&) {
    }
    return 0;
}
