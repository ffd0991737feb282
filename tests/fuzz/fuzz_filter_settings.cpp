// Filter settings files of the advanced builders (*.fsf) and the bet lists
// that 定位匹配 and 自由匹配 import.
#include "fuzz_support.h"

#include "combination/advanced_builders.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    try {
        const auto l = luvaro::parse_filter_settings(bytes, "fuzz.fsf");
        if (l) (void)luvaro::advanced_result(*l);
        (void)luvaro::dwpp_import(bytes, "fuzz.txt", {true, false, true, false}, false);
        (void)luvaro::zypp_import(bytes, "fuzz.txt", {false, true, false, true}, true, false);
        // The texts a row may hold, read back by either builder.
        const std::size_t half = bytes.size() / 2;
        (void)luvaro::read_advanced_texts(bytes.substr(0, half), bytes.substr(half), {},
                                          luvaro::datastyle_line_formula);
        (void)luvaro::read_advanced_texts(bytes.substr(0, half), bytes.substr(half), {}, luvaro::dwpp_line_formula);
        (void)luvaro::read_advanced_texts(bytes.substr(0, half), bytes.substr(half), {}, luvaro::zypp_line_formula);
        (void)luvaro::read_advanced_texts(bytes.substr(0, half), bytes.substr(half), {}, luvaro::twomgl_line_formula);
    } catch (const luvaro::error&) {
    }
    return 0;
}
