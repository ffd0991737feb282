/*
 * Small conversions between text and numbers for display and input. Most stand alone; the involved
 * one is parse_number_list, which collects numbers and range marks in one pass, then sorts and
 * expands them into the caller's list. Functions that return string views point into the text
 * passed in, so that text must outlive the result.
 */
#include "data/text_routines.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "platform/errors.h"
#include "platform/text_codec.h"

namespace luvaro {

// Pads a single digit only: 7 gives "07", while 100 and -5 stay as they are.
std::string format_two_digits(std::int32_t n) {
    std::string s = std::to_string(n);
    if (s.size() == 1) s.insert(0, 1, '0');
    return s;
}

// Puts width fill characters in front and keeps the last width characters. With width 3, 7 becomes
// "0007" and then "007", while 1234 loses its front and gives "234".
std::string format_number_width(std::int32_t n, std::int32_t width, bool blanks) {
    if (width <= 0) return {};
    std::string s(static_cast<std::size_t>(width), blanks ? ' ' : '0');
    s += std::to_string(n);
    return s.substr(s.size() - static_cast<std::size_t>(width));
}

// Width is measured in GBK bytes, not in characters or UTF-8 bytes. The fill is added once per
// missing byte, so it should be one byte wide for the result to come out at width.
std::string pad_text(std::string_view text, std::string_view fill, std::int32_t width, bool right) {
    const long long missing = static_cast<long long>(width) - static_cast<long long>(gbk_byte_length(text));
    if (missing <= 0) return std::string(text);
    std::string pad;
    pad.reserve(static_cast<std::size_t>(missing) * fill.size());
    for (long long i = 0; i < missing; ++i) pad += fill;
    return right ? std::string(text) + pad : pad + std::string(text);
}

// Matches the whole text exactly; 0 stands for any other choice.
std::int32_t period_count_from_text(std::string_view text) {
    if (text == "显示36期") return 36;
    if (text == "显示45期") return 45;
    if (text == "显示54期") return 54;
    if (text == "显示60期") return 60;
    if (text == "显示66期") return 66;
    return 0;
}

void swap_ints(std::int32_t& a, std::int32_t& b) {
    const std::int32_t t = a;
    a = b;
    b = t;
}

// Expands "1-4 7" to 1 2 3 4 7. The count slot is cleared first and set last, so after an
// exception it does not announce a partly filled list.
void parse_number_list(std::string_view text, number_list& out) {
    out[number_list_count_slot] = 0;

    // Trim as the profile and edit texts are trimmed (control characters and
    // blanks), then one blank so the last number is ended like the others.
    auto is_space = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    std::string s(text);
    s += ' ';

    std::vector<std::int32_t> numbers;
    // range_after[k]: a "-" came when k numbers had been completed, so the
    // (k+1)-th smallest number is joined to the next one.
    std::vector<bool> range_after;
    std::int32_t mark_count = 0;
    bool reading = false;
    std::int64_t value = 0;
    numbers.reserve(16);

    for (char c : s) {
        if (c >= '0' && c <= '9') {
            reading = true;
            value = value * 10 + (c - '0');
            // Checked after each digit, so the 64-bit value cannot overflow however long the run
            // of digits is.
            if (value > std::numeric_limits<std::int32_t>::max())
                throw convert_error("号码列表中的数字过大");
            continue;
        }
        if (c == '-') {
            if (mark_count >= number_list_capacity) throw range_error("号码列表中的范围过多");
            ++mark_count;
            // In "1-4" the dash arrives before the 1 is pushed, so k is 0, the index the 1 is
            // about to get.
            const std::size_t k = numbers.size();
            if (range_after.size() <= k) range_after.resize(k + 1, false);
            range_after[k] = true;
        }
        if (reading) {
            if (static_cast<std::int32_t>(numbers.size()) >= number_list_capacity)
                throw range_error("号码列表中的号码超过2001个");
            numbers.push_back(static_cast<std::int32_t>(value));
            reading = false;
            value = 0;
        }
    }

    // The marks go by rank, not by written order, so "9-1" is sorted to 1 9 and expands upward
    // from 1 to 9.
    std::stable_sort(numbers.begin(), numbers.end());

    std::int32_t n = 0;
    auto append = [&](std::int32_t v) {
        if (n >= number_list_capacity) throw range_error("号码列表展开后超过2001个号码");
        out[static_cast<std::size_t>(n)] = v;
        ++n;
    };
    const std::size_t count = numbers.size();
    for (std::size_t k = 0; k < count; ++k) {
        append(numbers[k]);
        // A mark on the last number has nothing to join, so "5-" yields just 5.
        if (k < range_after.size() && range_after[k] && k + 1 < count) {
            // Fills in the numbers strictly between the two ends, as the ends are appended by the
            // outer loop. The 64-bit counter keeps the +1 from overflowing at the largest 32-bit
            // value.
            for (std::int64_t v = static_cast<std::int64_t>(numbers[k]) + 1; v < numbers[k + 1]; ++v)
                append(static_cast<std::int32_t>(v));
        }
    }
    out[number_list_count_slot] = n;
}

std::string_view trim_text(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Gives "12" and "7" for "a12b7". Signs are skipped like other non-digits, and leading zeros stay
// in the run.
std::vector<std::string_view> digit_runs(std::string_view text) {
    std::vector<std::string_view> runs;
    const auto digit = [&text](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    for (std::size_t i = 0; i < text.size();) {
        if (!digit(i)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && digit(j)) ++j;
        runs.push_back(text.substr(i, j - i));
        i = j;
    }
    return runs;
}

std::optional<std::int32_t> exact_int32(std::string_view text) {
    std::int32_t v = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    // Checking where parsing stopped refuses "12a", which from_chars alone would accept as 12. A
    // leading blank or plus sign fails as well; a minus sign is allowed.
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return v;
}

}  // namespace luvaro
