// The alarm conditions file (save/alarm_set_p<nn>.ini).
#include "fuzz_support.h"

#include "platform/errors.h"
#include "shell/alarms.h"

// Writes the input out as a conditions file and parses it from disk; a luvaro::error is an
// accepted refusal, any other exception ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string path = home.write("save/alarm_set_p30.ini", luvaro::fuzz::as_text(data, size));
    try {
        (void)luvaro::read_alarm_conditions(path);
    } catch (const luvaro::error&) {
    }
    return 0;
}
