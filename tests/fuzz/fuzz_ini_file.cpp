// The INI reader every settings file goes through. Keeps its inputs small in
// CI: lookups are linear in the number of keys.
#include "fuzz_support.h"

#include "platform/errors.h"
#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string path = home.write("save/fuzz.ini", luvaro::fuzz::as_text(data, size));
    try {
        luvaro::ini_file f = luvaro::ini_file::load(path);
        (void)f.read_string("normal", "b_alarm_active", "x");
        (void)f.read_int("basic", "i_count", 7);
        (void)f.has_section("cp0");
        f.write_string("basic", "i_count", "1");
        f.write_int("fuzz", "new_key", -1);
        (void)f.text();
    } catch (const luvaro::error&) {
    }
    return 0;
}
