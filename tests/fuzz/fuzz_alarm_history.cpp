// The alarm history (save/alarm_calc.xml).
#include "fuzz_support.h"

#include "shell/alarms.h"

// Puts the input on disk first, since the reader is given no path; an exception that escapes it
// ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    home.write("save/alarm_calc.xml", luvaro::fuzz::as_text(data, size));
    luvaro::talarm_calc ring;
    (void)luvaro::read_alarm_history(ring);
    return 0;
}
