/*
 * Turns what is typed or ticked in the chart dialogs into checked numbers and into the text of
 * formulas and conditions, keeping no state between calls. A typed prediction goes through
 * read_prediction, which splits digits written together, lets parse_predict_numbers read the
 * pieces and has prediction_numbers_fault check count, ranges and repeats. parse_pick_values
 * yields the list that the two allowed-value functions filter against a range or against the
 * tickets' values. Bad input comes back as a message for the user.
 */
#include "trend/chart_selection.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

#include "indicators/attribute_kinds.h"
#include "indicators/builtin_indicators.h"
#include "indicators/candidate_values.h"
#include "indicators/indicator_codes.h"
#include "platform/typed_number.h"

namespace luvaro {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A piece of the prediction, read by the one reader of typed numbers; the
// prediction's own message tells what is wrong with it.
std::optional<std::int32_t> whole_number(std::string_view t) {
    // No range is passed here; whether a number fits its zone is judged later by
    // prediction_numbers_fault.
    const auto v = read_typed_number("预测号码", t);
    return v ? std::optional<std::int32_t>(*v) : std::nullopt;
}

// The bytes of the separator of values at text[at]: a blank, a comma or a
// Chinese comma; 0 for any other character.
std::size_t separator_at(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') return 1;
    // The Chinese comma takes several bytes, so the whole sequence is compared and its full length
    // returned; a caller stepping on by one byte would land inside the character.
    if (text.substr(at).starts_with("，")) return std::string_view("，").size();
    return 0;
}

}  // namespace

std::optional<std::string> prediction_numbers_fault(std::span<const std::int32_t> numbers,
                                                    const prediction_zones& zones) {
    // Added in 64 bits so that the sum cannot overflow; a negative extras counts as none.
    const std::int64_t wanted = std::int64_t{zones.positions} + std::max(zones.extras, 0);
    // The count is settled first because the loop tells main from extra numbers by position alone.
    // A game wanting more than predict_number_slots is refused even when the count matches.
    if (static_cast<std::int64_t>(numbers.size()) != wanted || wanted > predict_number_slots)
        return "应填写" + std::to_string(wanted) + "个号码，实有" + std::to_string(numbers.size()) + "个";
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const bool extra = static_cast<std::int64_t>(k) >= zones.positions;
        const std::int32_t lo = extra ? zones.extra_min : zones.main_min;
        const std::int32_t hi = extra ? zones.extra_max : zones.main_max;
        if (numbers[k] < lo || numbers[k] > hi)
            return "第" + std::to_string(k + 1) + "个号码" + std::to_string(numbers[k]) + "不在" + std::to_string(lo) +
                   "到" + std::to_string(hi) + "之间";
        // Repeats are searched from the start of the number's own zone, so an extra number may
        // equal a main one: with positions 6 and extras 1, the number at k = 6 starts at j = 6 and
        // is compared with nothing. The places in the message count through the whole row, from 1.
        const std::size_t zone_start = extra ? static_cast<std::size_t>(zones.positions) : 0;
        for (std::size_t j = zone_start; zones.distinct && j < k; ++j)
            if (numbers[j] == numbers[k])
                return "第" + std::to_string(k + 1) + "个号码" + std::to_string(numbers[k]) + "与第" +
                       std::to_string(j + 1) + "个重复";
    }
    return std::nullopt;
}

std::expected<std::vector<std::int32_t>, std::string> parse_predict_numbers(std::string_view text) {
    std::vector<std::int32_t> out;
    std::size_t start = 0;
    while (true) {
        // Both separators part numbers alike here, so the result no longer shows the zones, and a
        // minus sign cannot be typed. After a closing separator, as in "3-", start equals the
        // text's length and one more, empty, piece is still read.
        const std::size_t end = text.find_first_of("-:", start);
        const std::string_view piece = trimmed(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        const std::optional<std::int32_t> v = whole_number(piece);
        if (!v) return std::unexpected(predict_empty_message);
        out.push_back(*v);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

std::expected<std::vector<std::int32_t>, std::string> read_prediction(std::string_view text,
                                                                      const prediction_zones& zones) {
    // digits written together stand for digits joined by "-", as a digit draw is typed
    const auto part = [](std::string_view p, std::int32_t count, std::int32_t highest) {
        const std::string_view t = trimmed(p);
        // With positions 3 and main_max 9, "407" has three digits and becomes "4-0-7". "47" is too
        // short, stays as it is, is read as the single number 47 and is then refused for its
        // count.
        const bool together = highest <= 9 && count > 1 && static_cast<std::int32_t>(t.size()) == count &&
                              t.find_first_not_of("0123456789") == std::string_view::npos;
        if (!together) return std::string(p);
        std::string joined;
        for (const char c : t) {
            if (!joined.empty()) joined.push_back('-');
            joined.push_back(c);
        }
        return joined;
    };
    const std::size_t colon = text.find(':');
    // Each side of the first colon is rewritten with its own zone's count and highest number;
    // without a colon, substr hands over the whole text as main numbers.
    std::string whole = part(text.substr(0, colon), zones.positions, zones.main_max);
    if (colon != std::string_view::npos) {
        whole.push_back(':');
        whole.append(part(text.substr(colon + 1), zones.extras, zones.extra_max));
    }
    auto read = parse_predict_numbers(whole);
    if (!read) return read;
    if (std::optional<std::string> fault = prediction_numbers_fault(*read, zones)) return std::unexpected(*fault);
    return read;
}

bool in_number_class(int cls, std::int32_t a) {
    // In C++ the remainder of a negative number is negative or zero, so both are shifted into 0..9
    // and 0..2: for a = -3, -3 % 10 is -3 and (-3 + 10) % 10 gives 7.
    const std::int32_t t = ((a % 10) + 10) % 10;
    const std::int32_t r = ((a % 3) + 3) % 3;
    // Classes 3 and 4 are complements, as are 5 and 6, while 12, 13 and 14 split the last digit
    // into 6 to 9, 3 to 5 and 0 to 2. So 25, with t = 5 and r = 1, is in 5, 10 and 13.
    switch (cls) {
    case 1: return a % 2 != 0;
    case 2: return a % 2 == 0;
    case 3: return is_prime(a);
    case 4: return !is_prime(a);
    case 5: return t >= 5;
    case 6: return t <= 4;
    case 7: return tail_yinyang_class(a) == 1;
    case 8: return tail_yinyang_class(a) == 0;
    case 9: return r == 0;
    case 10: return r == 1;
    case 11: return r == 2;
    case 12: return t >= 6;
    case 13: return t >= 3 && t <= 5;
    case 14: return t <= 2;
    default: return false;
    }
}

std::string hmzh_formula(std::span<const std::string> parts, std::span<const std::string> ticked, bool count_once) {
    std::string f = "combine_hmzh(0,";
    f += count_once ? "1" : "0";
    f += ',';
    // The part count goes ahead of the texts because parts and ticked numbers follow in one flat
    // list: parts A and B with 3 and 7 ticked, counted once, give combine_hmzh(0,1,2,A,B,3,7).
    f += std::to_string(parts.size());
    for (const std::string& p : parts) {
        f += ',';
        f += p;
    }
    for (const std::string& x : ticked) {
        f += ',';
        f += x;
    }
    f += ')';
    return f;
}

std::string hmzh_name(std::string_view caption, std::span<const std::string> ticked, bool count_once) {
    std::string n(trimmed(caption));
    n += "：号码组（";
    for (std::size_t i = 0; i < ticked.size(); ++i) {
        if (i > 0) n += ",";
        n += ticked[i];
    }
    n += "）的出号个数";
    if (count_once) n += "（重复号码不累加）";
    return n;
}

std::expected<std::vector<std::int32_t>, std::string> parse_pick_values(std::string_view text) {
    std::vector<std::int32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Separators are skipped one by one, so "3,,5" or a trailing comma makes no empty word.
        const std::size_t parted = separator_at(text, i);
        if (parted > 0) {
            i += parted;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && separator_at(text, i) == 0) ++i;
        // each word is read whole: "3~5", "1e5" or "１２" is no value, not 3 and 5
        const auto v = read_typed_number("取值", text.substr(start, i - start), 0, pick_value_limit);
        // The first bad word ends the reading, and the values before it are dropped.
        if (!v) return std::unexpected(v.error());
        out.push_back(*v);
    }
    if (out.empty()) return std::unexpected(no_pick_values_message);
    return out;
}

std::vector<std::int32_t> allowed_pick_values(std::span<const std::int32_t> read, std::int32_t lowest,
                                              std::int32_t highest, bool exclude) {
    std::vector<std::int32_t> out;
    const std::int32_t from = std::max(lowest, 0);
    const std::int32_t to = std::min(highest, pick_value_limit);
    for (std::int32_t v = from; v <= to; ++v) {
        const bool was_read = std::find(read.begin(), read.end(), v) != read.end();
        // Keeps v when exactly one of the two flags is true: read {3, 5} over 2..6 gives 3, 5, and
        // with exclude 2, 4, 6. Walking the range instead of read makes the result ascending and
        // free of duplicates.
        if (was_read != exclude) out.push_back(v);
    }
    return out;
}

std::vector<std::int32_t> allowed_ticket_values(std::span<const std::int32_t> read,
                                                std::span<const std::int32_t> ticket_values, bool exclude) {
    if (exclude) return values_without(ticket_values, read);
    // Walking ticket_values keeps their order, and a value read twice adds nothing more.
    std::vector<std::int32_t> out;
    for (std::int32_t v : ticket_values)
        if (std::find(read.begin(), read.end(), v) != read.end()) out.push_back(v);
    return out;
}

pick_table pick_target(std::string_view formula, std::int32_t extra_count) {
    if (!reads_extra_number(formula)) return pick_table::main_numbers;
    // A count other than 1 selects extra_two.
    return extra_count == 1 ? pick_table::extra_one : pick_table::extra_two;
}

std::string pick_condition_line(std::string_view name, bool tolerant, std::span<const std::int32_t> values) {
    std::string line(name);
    if (tolerant) line += "  容错";
    line += "  取值: ";
    for (std::int32_t v : values) line += std::to_string(v) + "  ";
    return line;
}

}  // namespace luvaro
