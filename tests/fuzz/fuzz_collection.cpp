// Indicator collections (*.zbc): the user's save/selfzbcollect.zbc and the
// system collection of the current play way.
#include "fuzz_support.h"

#include "data/collections.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    home.write("save/selfzbcollect.zbc", bytes);
    std::string system = luvaro::system_collection_file();
    home.write(system.substr(home.folder().size()), bytes);
    luvaro::load_user_collection();
    luvaro::load_system_collections();
    return 0;
}
