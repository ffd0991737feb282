// The two-zone readers: the .lzh and .fzh condition files and the result
// lists. Condition files are longer than a fuzz input: the input is laid over
// a valid file at an offset it chooses, and also read as a file of its own.
#include "fuzz_support.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "combination/two_zone.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace luvaro;
    luvaro::fuzz::fuzz_home::get();
    const std::string input(reinterpret_cast<const char*>(data), size);
    static const std::string blue_base = [] {
        blue_conditions c;
        c.odd_even.on = true;
        tfqgl_selfzb custom;
        append_formula_condition(custom, {"和值", std::string(450, '1'), true, std::vector<std::int32_t>{1, 2}});
        return encode_blue_conditions(c, custom);
    }();
    static const std::string secondary_base = [] {
        secondary_conditions c;
        c.candidates.fill(true);
        tfqgl_selfzb custom;
        return encode_secondary_conditions(c, custom);
    }();
    // The tables and the file buffer are large: made once and reused, so
    // that a run is spent in the readers rather than in clearing memory.
    static blue_conditions b;
    static secondary_conditions s;
    static tfqgl_selfzb custom;
    static std::string file;
    static std::vector<std::vector<std::uint8_t>> lines;
    try {
        for (const std::string* base : {&blue_base, &secondary_base}) {
            file.assign(*base);
            std::size_t at = 0;
            for (std::size_t i = 0; i < 4 && i < input.size(); ++i) at = at * 256 + static_cast<unsigned char>(input[i]);
            at %= file.size();
            file.replace(at, std::min(input.size(), file.size() - at), input, 0, file.size() - at);
            (void)decode_blue_conditions(file, b, custom);
            (void)decode_secondary_conditions(file, 12, s, custom);
            (void)decode_blue_conditions(input, b, custom);
        }
        const std::array<std::int32_t, 7> lo{1, 1, 1, 1, 1, 1, 1}, hi{33, 33, 33, 33, 33, 33, 16};
        (void)decode_number_lines(input, 7, lo, hi, max_two_zone_rows, lines);
        (void)decode_number_lines(input, 2, std::span(lo).first(2), std::span(hi).first(2), max_extra_results, lines);
    } catch (const luvaro::error&) {
    }
    return 0;
}
