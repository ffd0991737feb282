/*
 * Turns the text of a box into a 32-bit whole number or a message for the user. Reading trims the
 * text, parses it in 64 bits, then checks it against the caller's range and the 32-bit limits. A
 * refusal joins the box's rule and the trimmed text. The check of two bounds against each other is
 * separate and works on numbers already read.
 */
#include "platform/typed_number.h"
#include "platform/typed_range.h"

#include <charconv>

namespace luvaro {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// A bound at or beyond the 32-bit limit is left out of the words, since it tells the user nothing:
// 1 up to the 32-bit maximum gives "必须是不小于1的整数".
std::string whole_number_rule(std::string_view box, std::int64_t lo, std::int64_t hi) {
    constexpr std::int64_t int_lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t int_hi = std::numeric_limits<std::int32_t>::max();
    std::string rule(box);
    if (lo <= int_lo && hi >= int_hi)
        rule += "必须是整数";
    else if (hi >= int_hi)
        rule += "必须是不小于" + std::to_string(lo) + "的整数";
    else if (lo <= int_lo)
        rule += "必须是不大于" + std::to_string(hi) + "的整数";
    else
        rule += "必须是" + std::to_string(lo) + "到" + std::to_string(hi) + "之间的整数";
    return rule;
}

std::expected<std::int32_t, std::string> read_typed_number(std::string_view box, std::string_view text,
                                                           std::int64_t lo, std::int64_t hi) {
    std::string_view t = trimmed(text);
    if (t.empty()) return std::unexpected("请输入" + std::string(box) + "。");
    std::string_view digits = t;
    // one sign at most: "+-5" is no number
    if (digits.front() == '+') digits.remove_prefix(1);
    std::int64_t v = 0;
    // from_chars takes a minus but no plus, hence the plus removed above. It stops at the first
    // character it can't use: "3.5" yields 3 with end at the point, which the comparison with the
    // text's end refuses.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // The empty test must precede digits.front(), as a lone "+" leaves nothing to look at.
    if (digits.empty() || (t.front() == '+' && digits.front() == '-') || ec != std::errc() || end != digits.data() + digits.size() || v < lo || v > hi ||
        v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::unexpected(whole_number_rule(box, lo, hi) + "，“" + std::string(t) + "”不行。");
    return static_cast<std::int32_t>(v);
}

// Equal bounds pass: 5 to 5 still holds one value.
std::optional<std::string> empty_range_refusal(std::string_view lower_box, std::int64_t lower,
                                               std::string_view upper_box, std::int64_t upper) {
    if (lower <= upper) return std::nullopt;
    return std::string(lower_box) + "（" + std::to_string(lower) + "）大于" + std::string(upper_box) + "（" +
           std::to_string(upper) + "），这个范围里没有值，请改其中一个。";
}

}  // namespace luvaro
