// The skin description (the ".ini" member of a skin package) read on its own,
// without bitmaps.
#include "fuzz_support.h"

#include "platform/errors.h"
#include "skin/quick_ini.h"
#include "skin/skin_package.h"
#include "skin/skin_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    try {
        luvaro::TQuickIni ini;
        ini.LoadFromStream(luvaro::fuzz::as_text(data, size));
        for (const std::string& s : ini.ReadSections()) (void)ini.ReadInteger(s, "Count", 0);
        (void)luvaro::read_skin_description(ini, luvaro::TSkinReader{}, luvaro::skin_data{});
    } catch (const luvaro::error&) {
    }
    return 0;
}
