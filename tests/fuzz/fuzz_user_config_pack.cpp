// The packed user configuration (*.sst): its file list read for the question
// before a restore, then unpacked into a save folder.
#include "fuzz_support.h"

#include "platform/errors.h"
#include "shell/user_config_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    home.clear();
    const std::string pack = home.write("fuzz.sst", luvaro::fuzz::as_text(data, size));
    // never raises: what is no pack index is no list
    (void)luvaro::pack_file_paths(pack);
    try {
        (void)luvaro::UnpackFolder(home.path("save"), pack);
    } catch (const luvaro::error&) {
    }
    return 0;
}
