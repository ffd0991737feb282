// The scheme files of the dan and kill window: any bytes give exactly the
// number of lines asked for, and lines that decoded cleanly, written back,
// read the same. The loaders read the input as a panel's scheme file and as
// the common-indicator list save/tdsh/xtjs_zb.txt, from the disk.
#include "fuzz_support.h"

#include <cstdlib>

#include "dankill/dankill_schemes.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    const std::size_t count = size % 7 == 0 ? 150 : 10 * (size % 5 + 1);
    const std::vector<std::string> lines = luvaro::parse_scheme_file(bytes, count);
    if (lines.size() != count) std::abort();
    bool clean = true;
    for (const std::string& l : lines)
        if (l.find("\xEF\xBF\xBD") != std::string::npos || l.find('?') != std::string::npos) clean = false;
    if (clean && luvaro::parse_scheme_file(luvaro::scheme_file_bytes(lines), count) != lines) std::abort();

    const std::string path = home.write("save/tdsh/hmtd0.txt", bytes);
    try {
        const auto loaded = luvaro::load_scheme_file(path, count, nullptr);
        if (!loaded || *loaded != lines) std::abort();
    } catch (const luvaro::error&) {
    }
    home.write("save/tdsh/xtjs_zb.txt", bytes);
    try {
        const std::vector<std::string> list = luvaro::load_xtjs_zb_list();
        if (!list.empty() && list.back().empty()) std::abort();  // trailing empty lines are dropped
        for (const std::string& item : list) (void)luvaro::split_zb_item(item);
    } catch (const luvaro::error&) {
    }
    return 0;
}
