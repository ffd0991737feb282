// The number pool file of the alarm editor (a bet list read as one line).
#include "fuzz_support.h"

#include "platform/errors.h"
#include "shell/alarm_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    try {
        const std::string line = luvaro::pool_line_from_file(luvaro::fuzz::as_text(data, size));
        (void)luvaro::parse_alarm_pool(line, 3);
        (void)luvaro::parse_alarm_pool(line, 7);
        // a lotto's pool: tickets of six reds 01..33
        (void)luvaro::read_alarm_pool(line, 6, {1, 33, 16});
    } catch (const luvaro::error&) {
    }
    return 0;
}
