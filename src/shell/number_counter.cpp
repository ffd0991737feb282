/*
 * Counts how often each number occurs in a text and lists the numbers of a range grouped by that
 * count. count_number_frequencies checks the range first, cuts the text into lines and these into
 * parts with split_counter_line, and turns each part into an index of a table of counters. The
 * result lines are built only after the whole text has been read, so one bad part raises an error
 * and yields no partial list.
 */
#include "shell/number_counter.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "data/text_routines.h"
#include "platform/errors.h"
#include "shell/playway_list.h"

namespace luvaro {

namespace {

// The cast keeps bytes from 0x80 up, negative where char is signed, from passing as separators;
// UTF-8 text thus stays whole in the error message.
bool separator(char c) { return static_cast<unsigned char>(c) <= ' '; }

// A decimal integer with an optional sign, nothing else; what names the text
// in the message.
std::int32_t to_integer(std::string_view text, std::string_view what) {
    const std::string_view t = trim_blanks(text);
    std::string_view digits = t;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int32_t value = 0;
    const char* end = digits.data() + digits.size();
    // from_chars takes a minus but no plus sign, hence the removal above. It also stops quietly at
    // the first foreign character, so ptr must have reached end: "12a" is refused, not read as 12.
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || ec != std::errc() || ptr != end || (digits.front() == '-' && digits.size() == 1))
        throw convert_error(std::string(what) + "中的“" + std::string(text) + "”不是整数。");
    return value;
}

// The count table is indexed with what passes here, so the upper bound has to match the table's
// size.
std::int32_t checked_value(std::int32_t v, std::string_view what) {
    if (v < 0 || v > counter_max_value)
        throw range_error(std::string(what) + "中的" + std::to_string(v) + "超出了0到" + std::to_string(counter_max_value) +
                          "的范围。");
    return v;
}

constexpr std::string_view group_words = "要统计的号码组";
constexpr std::string_view range_words = "号码取值范围";

}  // namespace

std::string average_text(std::int64_t total, std::int64_t values) {
    if (values <= 0) return "0";
    if (total % values == 0) return std::to_string(total / values);
    const double average = static_cast<double>(total) / static_cast<double>(values);
    // The point ends the stripping of zeros, so "10.00" becomes "10" and not "1". For 1 / 1000 two
    // decimals give "0.00", cut to "0"; with no point left, four decimals are used: "0.0010", cut
    // to "0.001".
    const auto fixed = [average](int decimals) {
        std::array<char, 64> buffer{};
        const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), average, std::chars_format::fixed, decimals);
        std::string text(buffer.data(), r.ptr);
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        return text;
    };
    // Two decimals, unless they would make the average look whole (0.001, 1.999).
    const std::string two = fixed(2);
    return two.find('.') != std::string::npos ? two : fixed(4);
}

std::vector<std::string> split_counter_line(std::string_view line) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < line.size()) {
        if (separator(line[i])) {
            ++i;
            continue;
        }
        std::string part;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line. Text right after a closing quote is
            // appended, so "12"34 is the single part 1234, and a bare pair of quotes gives an
            // empty part, which to_integer refuses.
            const std::size_t stop = close == std::string_view::npos ? line.size() : close;
            part.assign(line.substr(i + 1, stop - i - 1));
            i = close == std::string_view::npos ? line.size() : close + 1;
        }
        // What follows up to the next separator belongs to the same part.
        while (i < line.size() && !separator(line[i])) part += line[i++];
        parts.push_back(std::move(part));
    }
    return parts;
}

std::vector<std::string> count_number_frequencies(std::string_view text, std::string_view lo_text,
                                                  std::string_view hi_text, bool two_digits) {
    const std::int32_t lo = to_integer(lo_text, range_words);
    const std::int32_t hi = to_integer(hi_text, range_words);
    // An empty range would make the average a division by zero.
    if (hi < lo) throw range_error(counter_range_text);
    checked_value(lo, range_words);
    checked_value(hi, range_words);

    std::array<std::int32_t, counter_max_value + 1> counts{};
    std::size_t start = 0;
    // With "<=" an empty text still makes one pass, over an empty line that is skipped; start then
    // moves past size() and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim_blanks(text.substr(start, end - start));
        if (!line.empty())
            for (const std::string& part : split_counter_line(line)) ++counts[static_cast<std::size_t>(checked_value(to_integer(part, group_words), group_words))];
        start = end + 1;
    }

    // Only the numbers of the chosen range count: a number outside it would
    // raise the total and the average without being listed.
    const auto first = counts.begin() + lo;
    // One past hi, which is the end of the table when hi is 1000. As hi is not below lo, the range
    // holds at least one value and minmax_element has something to point to.
    const auto last = counts.begin() + hi + 1;
    std::int64_t total = 0;
    for (auto c = first; c != last; ++c) total += *c;
    const auto [least, most] = std::minmax_element(first, last);
    const std::string average = average_text(total, hi - lo + 1);

    std::vector<std::string> lines;
    lines.push_back("======一共" + std::to_string(total) + "次，平均" + average + "次=====");
    // For "1 2 2 4" and the range 1 to 3 the total is 3, the average 1, and the lines for 0, 1 and
    // 2 occurrences list 3, 1 and 2. A count that no value has still gets its line, without
    // numbers.
    for (std::int32_t c = *least; c <= *most; ++c) {
        std::string line = "共" + std::to_string(c) + "次:";
        for (std::int32_t v = lo; v <= hi; ++v)
            if (counts[static_cast<std::size_t>(v)] == c) line += (two_digits ? format_two_digits(v) : std::to_string(v)) + ",";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace luvaro
