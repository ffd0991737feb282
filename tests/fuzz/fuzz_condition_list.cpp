// The condition list files of the condition search and the derived-indicator
// generator (追加载入).
#include "fuzz_support.h"

#include "analysis/indicator_lines.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    try {
        if (auto lines = luvaro::parse_condition_list(luvaro::fuzz::as_text(data, size))) {
            // what was read writes and reads back to the same lines
            auto again = luvaro::parse_condition_list(luvaro::format_condition_list(*lines));
            if (!again || *again != *lines) __builtin_trap();
        }
    } catch (const luvaro::error&) {
    }
    return 0;
}
