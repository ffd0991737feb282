// Bet list files: 载入组号 of the builder and the lines the result tools read,
// for a three-digit game and a game of two-digit numbers.
#include "fuzz_support.h"

#include <string>
#include <vector>

#include "combination/result_list.h"
#include "combination/result_tools.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    try {
        (void)luvaro::parse_bet_list(bytes, 3);
        (void)luvaro::parse_bet_list(bytes, 5);
        // The reader of whole-number lines, as 双区匹配 loads them.
        (void)luvaro::read_whole_number_bets(bytes, "fuzz.txt", 6, 1, true, 50000, [](const luvaro::whole_number_bet&) {});
        std::vector<std::string> lines;
        std::size_t from = 0;
        while (from <= bytes.size()) {
            std::size_t end = bytes.find('\n', from);
            if (end == std::string_view::npos) end = bytes.size();
            lines.emplace_back(bytes.substr(from, end - from));
            from = end + 1;
        }
        (void)luvaro::bets_from_lines(lines);
        (void)luvaro::read_removal_bets(lines);
        if (!lines.empty()) (void)luvaro::parse_typed_bet(lines.front());
    } catch (const luvaro::error&) {
    }
    return 0;
}
