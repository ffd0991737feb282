/*
 * Converts between the text of a number box and a list of numbers. read_number_box splits the text
 * into words, checks them and returns them sorted without repeats; number_box_text writes such a
 * list in a form it reads back. Both switch between single digits and whole words on whether
 * highest is below 10, so they need the same value.
 */
#include "data/number_box.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "data/text_routines.h"

namespace luvaro {

// Nine digits reach 999999999 at most, so v cannot overflow and also fits an int. After a false
// result v may hold a partial value.
bool small_whole_number(std::string_view s, std::int64_t& v) {
    if (s.empty() || s.size() > 9) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

std::expected<std::vector<int>, std::string> read_number_box(std::string_view text, std::string_view box, int lowest,
                                                             int highest) {
    const std::string name(box);
    // For single-digit games a comma is no separator; it lands in the word and gets refused.
    const auto separator = [&](char c) { return c == ' ' || c == '\t' || (highest >= 10 && c == ','); };
    std::vector<int> out;
    std::string word;
    std::optional<std::string> refused;
    const auto take = [&]() {
        // Once a word is refused later ones are dropped, so the message names the first bad one.
        if (word.empty() || refused) {
            word.clear();
            return;
        }
        const bool digits = std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) {
            refused = name + "号码中的“" + word + "”不是号码，请重新输入。";
        } else if (highest < 10) {
            for (char c : word) out.push_back(c - '0');
        } else {
            std::int64_t v = 0;
            if (!small_whole_number(word, v) || v < lowest || v > highest) {
                refused = name + "号码中的“" + word + "”不是本彩种的号码（" + format_two_digits(lowest) + "-" +
                          format_two_digits(highest) + "），请重新输入。";
            } else {
                out.push_back(static_cast<int>(v));
            }
        }
        word.clear();
    };
    for (char c : text) {
        if (separator(c))
            take();
        else
            word += c;
    }
    // Ends the last word, which has no separator after it.
    take();
    if (refused) return std::unexpected(*refused);
    if (out.empty()) return std::unexpected(name + "号码不能为空!");
    // Needed for the single-digit branch, which has not compared its digits with the limits.
    for (int v : out)
        if (v < lowest || v > highest)
            return std::unexpected(name + "号码中的“" + std::to_string(v) + "”不是本彩种的号码，请重新输入。");
    // Sorting comes first because unique drops only neighbouring repeats: 9 1 9 becomes 1 9 9,
    // then 1 9.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string number_box_text(std::span<const int> numbers, int highest) {
    std::string s;
    for (int v : numbers) {
        if (highest < 10) {
            s += std::to_string(v);
            continue;
        }
        if (!s.empty()) s += ' ';
        s += format_two_digits(v);
    }
    return s;
}

}  // namespace luvaro
