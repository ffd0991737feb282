// The data settings (save/datainfo.ini) and the program version file
// (database/procinfo.ini).
#include "fuzz_support.h"

#include "data/data_settings.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    home.write("save/datainfo.ini", luvaro::fuzz::as_text(data, size));
    home.write("database/procinfo.ini", luvaro::fuzz::as_text(data, size));
    luvaro::load_data_info();
    luvaro::load_proc_info();
    return 0;
}
