// The recommendation scheme files save/dztj<game>.dz and save/fstj<game>.fs
// and the user copies 载入方案 reads: twenty records of lucky number and
// seed, read from the disk by the page load and by the command.
#include "fuzz_support.h"

#include <optional>

#include "forecast/recommendation.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    const luvaro::zntj_schemes defaults = luvaro::default_zntj_schemes(1000, [](std::int32_t lo, std::int32_t) { return lo; });
    const std::string page = home.write("save/dztj0.dz", bytes);
    const luvaro::zntj_page_load load = luvaro::load_zntj_page(page, defaults);
    // A file of fewer than 160 bytes keeps the defaults and says so.
    if (size < luvaro::zntj_file_size && (load.message.empty() || load.schemes != defaults)) __builtin_trap();
    // A file of 160 bytes or more is taken when every record is a scheme;
    // otherwise the defaults stand and the page says why.
    std::optional<luvaro::zntj_schemes> decoded =
        size >= luvaro::zntj_file_size ? luvaro::decode_zntj_schemes(bytes) : std::nullopt;
    if (decoded && !luvaro::zntj_schemes_problem(*decoded).empty()) decoded.reset();
    if (decoded && load.schemes != *decoded) __builtin_trap();
    if (size >= luvaro::zntj_file_size && !decoded && (load.message.empty() || load.schemes != defaults))
        __builtin_trap();
    const std::string copy = home.write("save/copy.fs", bytes);
    try {
        const luvaro::zntj_schemes read = luvaro::read_zntj_file(copy);
        if (!decoded || luvaro::encode_zntj_schemes(read) != bytes.substr(0, luvaro::zntj_file_size)) __builtin_trap();
    } catch (const luvaro::error&) {
        if (decoded) __builtin_trap();
    }
    return 0;
}
