/*
 * Keeps one tick per integer of a range and decides which of those integers pass a set of
 * conditions. The texts and flags of the dialog are gathered by tick_by_conditions into a
 * value_conditions, select_values tests the range against it without touching any model, and the
 * values it returns become the new ticks. A fresh model offers no values, so SetValueRange has to
 * come before single ticks are read or set. The filter assistant part works on the shared
 * working_draw_data instead, evaluating a formula for its records and writing the results into one
 * column. Typed lists are UTF-8 in memory and GBK in their text files.
 */
#include "indicators/value_choice.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"
#include "platform/program_folder.h"

namespace luvaro {
namespace {

// The whole text must be one integer: from_chars stops at the first character it cannot use, so
// "3.5" ends after the 3 and is refused, as are a leading blank, a leading "+" and a number beyond
// 32 bits.
std::int32_t to_integer(std::string_view text) {
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
        throw convert_error("“" + std::string(text) + "”不是有效的整数");
    return v;
}

// Drops blanks inside the text as well as around it, so "1 2" is read as 12 and a bound of blanks
// alone counts as empty.
std::string without_blanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

// A bound of the amplitude or sub-range condition: empty gives nullopt.
std::optional<std::int32_t> bound_of(std::string_view text) {
    const std::string t = without_blanks(text);
    if (t.empty()) return std::nullopt;
    return to_integer(t);
}

// In C++ the remainder of a negative number is zero or negative: -1 % 3 is -1. Adding m and
// reducing again gives 2, so the result can index the boxes 0..m-1.
std::int32_t non_negative_remainder(std::int32_t k, std::int32_t m) { return (k % m + m) % m; }

// The checked compile of a code: its syntax, then the compiler; each failure
// is shown.
formula_handle compile_checked(std::string_view code) {
    if (!check_formula_syntax(code)) return nullptr;
    formula_handle tree = formula_compiler.Compile(code);
    // A null handle means the user has already been told, so callers just return.
    if (!tree) notify("公式有误");
    return tree;
}

}  // namespace

std::vector<std::int32_t> parse_typed_values(std::string_view text) {
    std::vector<std::int32_t> values;
    std::string run;
    // Ends the current run. An empty run is skipped, so several separators in a row add no value.
    // The limit is tested before the push: the 2001st number is still taken, the next one throws.
    const auto flush = [&] {
        if (run.empty()) return;
        if (values.size() == 2001) throw range_error("输入的取值超过2001个");
        values.push_back(to_integer(run));
        run.clear();
    };
    for (char c : text) {
        // A "-" or "." belongs to the run wherever it stands, so "3-5" is one run and to_integer
        // raises on it rather than giving two numbers. The bytes of a wide character match none of
        // these and therefore separate.
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') run.push_back(c);
        else flush();
    }
    // The last number has no separator after it, so it is flushed here.
    flush();
    return values;
}

std::expected<std::vector<std::int32_t>, std::string> read_typed_values(std::string_view text, std::int32_t lo,
                                                                       std::int32_t hi) {
    std::vector<std::int32_t> values;
    std::size_t i = 0;
    // Gives the length in bytes of the separator at k, or 0 when there is none. The wide
    // separators take several bytes in UTF-8, so the caller must step by this length and not by
    // one.
    const auto separator_at = [&](std::size_t k) -> std::size_t {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';') return 1;
        for (std::string_view wide : {"，", "；", "、", "　"})
            if (text.substr(k, wide.size()) == wide) return wide.size();
        return 0;
    };
    while (i < text.size()) {
        if (const std::size_t n = separator_at(i)) {
            i += n;
            continue;
        }
        // Position i is no separator here, so the token has at least one byte and front() below is
        // valid.
        std::size_t end = i;
        while (end < text.size() && separator_at(end) == 0) ++end;
        const std::string_view token = text.substr(i, end - i);
        i = end;
        std::int32_t v = 0;
        const auto [stop, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
        if (ec != std::errc{} || stop != token.data() + token.size() || token.front() == '+')
            return std::unexpected("文本方式输入中的“" + std::string(token) + "”不是整数，请重新输入。");
        if (v < lo || v > hi)
            return std::unexpected("文本方式输入中的" + std::string(token) + "不在取值" + std::to_string(lo) + "至" +
                                   std::to_string(hi) + "之内，请重新输入。");
        if (values.size() == 2001) return std::unexpected(std::string("文本方式输入的取值超过2001个，请重新输入。"));
        values.push_back(v);
    }
    return values;
}

std::pair<std::int32_t, std::int32_t> typed_value_domain(std::string_view code, std::int32_t offered_lo,
                                                         std::int32_t offered_hi) {
    while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
    while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
    // a lotto number is a whole number of the game, whatever the history drew
    const auto position_code = [&](std::string_view prefix, std::int32_t count) {
        // Exactly one character may follow the prefix, so only positions 1..9 can match, and those
        // only up to count. A character that is no digit gives a k outside 1..9 or above and fails
        // the same test.
        if (code.size() != prefix.size() + 1 || code.substr(0, prefix.size()) != prefix) return false;
        const int k = code.back() - '0';
        return k >= 1 && k <= count;
    };
    if (position_code("z_num", position_count)) return {main_min, main_max};
    if (position_code("f_num", extra_count)) return {extra_min, extra_max};
    // The domain only ever grows from what is offered: 5..30 becomes 0..2000, while -10..3000
    // stays as it is.
    return {std::min(offered_lo, 0), std::max(offered_hi, 2000)};
}

int choice_font_size(std::int32_t lo, std::int32_t hi) {
    // Taken in 64 bits because hi - lo can overflow 32 bits. It is one less than the number of
    // values, so 0..9 with its ten values gives 9 and size 20.
    const std::int64_t d = static_cast<std::int64_t>(hi) - lo;
    if (d <= 9) return 20;
    if (d <= 49) return 18;
    if (d <= 99) return 16;
    if (d <= 149) return 14;
    if (d <= 999) return 12;
    return 8;
}

void value_choice_model::SetValueRange(std::int32_t lo, std::int32_t hi) {
    // hi < lo gives an empty list rather than an error. The size is checked before a member
    // changes, so a refused range leaves the old range and ticks in place.
    const std::int64_t n = std::max<std::int64_t>(0, static_cast<std::int64_t>(hi) - lo + 1);
    if (n > max_choice_values) throw range_error("取值范围过大：" + std::to_string(lo) + ".." + std::to_string(hi));
    lo_ = lo;
    hi_ = hi;
    ticks_.assign(static_cast<std::size_t>(n), 0);
}

bool value_choice_model::ticked(std::int32_t v) const {
    // The difference is widened before the check, so a v far from lo_ cannot wrap into the list.
    // Once it has passed, the 32-bit v - lo_ below fits.
    check_index(static_cast<long long>(v) - lo_, 0, static_cast<long long>(ticks_.size()) - 1);
    return ticks_[static_cast<std::size_t>(v - lo_)] != 0;
}

void value_choice_model::set_ticked(std::int32_t v, bool on) {
    check_index(static_cast<long long>(v) - lo_, 0, static_cast<long long>(ticks_.size()) - 1);
    ticks_[static_cast<std::size_t>(v - lo_)] = on ? 1 : 0;
}

void value_choice_model::tick_all() { std::fill(ticks_.begin(), ticks_.end(), 1); }
void value_choice_model::untick_all() { std::fill(ticks_.begin(), ticks_.end(), 0); }
void value_choice_model::reverse() {
    for (std::uint8_t& t : ticks_) t = t != 0 ? 0 : 1;
}

std::vector<std::int32_t> value_choice_model::ticked_values() const {
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i < ticks_.size(); ++i)
        if (ticks_[i] != 0) values.push_back(lo_ + static_cast<std::int32_t>(i));
    return values;
}

std::string value_choice_model::ticked_values_text() const {
    std::string text;
    for (std::int32_t v : ticked_values()) {
        if (!text.empty()) text += ",";
        text += std::to_string(v);
    }
    return text;
}

std::optional<std::pair<std::int32_t, std::int32_t>> range_condition_bounds(const value_choice_conditions& c) {
    if (!c.sub_range) return std::nullopt;
    try {
        const auto from = bound_of(c.range_from);
        const auto to = bound_of(c.range_to);
        if (!from || !to) return std::nullopt;
        return std::pair{*from, *to};
    } catch (const error&) {
        return std::nullopt;  // told when the conditions are applied
    }
}

// Translates the dialog's flags and texts into a value_conditions, has select_values run it over
// lo_..hi_ and replaces the ticks as the last step. With no condition set every offered value
// passes and is ticked. Typed numbers outside the range match nothing and raise no error.
bool value_choice_model::tick_by_conditions(const value_choice_conditions& c) {
    // Everything the conditions need is read before a tick changes.
    value_conditions joint;
    if (c.typed_list) joint.listed = parse_typed_values(c.typed_text);
    // A bound left empty is told here, whether or not a value would reach its test.
    const auto bounds = [](std::string_view from_text, std::string_view to_text) -> std::optional<choice_bounds> {
        const auto from = bound_of(from_text);
        const auto to = bound_of(to_text);
        if (!from || !to) return std::nullopt;
        return choice_bounds{false, static_cast<double>(*from), static_cast<double>(*to)};
    };
    if (c.amplitude) {
        joint.change = bounds(c.amplitude_from, c.amplitude_to);
        if (!joint.change) {
            notify("变化量未输入数据");
            return false;
        }
    }
    if (c.sub_range) {
        joint.range = bounds(c.range_from, c.range_to);
        if (!joint.range) {
            notify("取值范围未输入数据");
            return false;
        }
    }
    // Stays 0 when neither condition is set; select_values then has no test that looks at it.
    std::int64_t current = 0;
    if (c.amplitude || c.rise_fall) {
        // Only these two conditions need the indicator's current value.
        const formula_handle tree = compile_checked(zb_code);
        if (!tree) return false;
        if (working_draw_data.RecordCount() == 0) {
            notify("没有开奖数据，无法取得指标的当前值");
            return false;
        }
        current = evaluate_formula(*tree);
    }
    // From here a condition that is off stays an empty optional, which select_values skips, so
    // "off" and "wanted false" remain distinct.
    if (c.parity) joint.odd = c.odd;
    if (c.prime) joint.prime = c.prime_wanted;
    if (c.tail) joint.tails = c.tail_text;
    for (std::size_t m = 3; m <= 9; ++m) {
        if (!c.remainder[m]) continue;
        // Only the boxes 0..m-1 are copied. A ticked remainder condition with no box ticked passes
        // no value.
        std::array<bool, 9> boxes{};
        for (std::size_t r = 0; r < m; ++r) boxes[r] = c.remainder_boxes[m][r];
        joint.remainders[m] = boxes;
    }
    if (c.rise_fall) joint.rise = c.rise;

    // Built apart from ticks_ and moved in at the end, so an exception during the selection leaves
    // the old ticks whole.
    std::vector<std::uint8_t> ticks(ticks_.size(), 0);
    for (std::int32_t v : select_values(lo_, hi_, current, joint).values) ticks[static_cast<std::size_t>(v - lo_)] = 1;
    ticks_ = std::move(ticks);
    return true;
}

choice_selection select_values(std::int32_t lo, std::int32_t hi, std::int64_t current, const value_conditions& c) {
    choice_selection s;
    std::vector<std::int32_t> listed;
    if (c.listed) {
        listed = *c.listed;
        // binary_search below needs sorted input. The sort works on a copy, so the caller's order
        // is kept, and duplicates do no harm because each k is tested once.
        std::sort(listed.begin(), listed.end());
    }
    // A missing bound ends the selection at the first value that reaches its test.
    bool stop = false;
    const auto between = [&](const std::optional<choice_bounds>& b, double x, const char* missing_message) {
        if (!b) return true;
        if (b->missing) {
            s.message = missing_message;
            stop = true;
            return false;
        }
        return b->from <= x && x <= b->to;
    };
    // k is 64 bits wide so that the step past hi cannot overflow when hi is the largest 32-bit
    // value.
    for (std::int64_t k = lo; k <= hi && !stop; ++k) {
        if (c.listed && !std::binary_search(listed.begin(), listed.end(), static_cast<std::int32_t>(k))) continue;
        // Compares with 0 rather than 1, since -3 % 2 is -1 and -3 must still count as odd.
        if (c.odd && (k % 2 != 0) != *c.odd) continue;
        if (c.prime && is_prime(static_cast<std::int32_t>(k)) != *c.prime) continue;
        // For 23 the text "3" is looked for, so an empty tail text passes nothing.
        if (c.tails && c.tails->find(std::to_string(k % 10)) == std::string::npos) continue;
        bool remainders_pass = true;
        // The divisors are joined by "and", the boxes of one divisor by "or": with boxes 0 and 2
        // ticked for 3, the value 8 passes (8 mod 3 is 2) and 7 does not.
        for (std::int32_t m = 3; m <= 9 && remainders_pass; ++m)
            if (const auto& boxes = c.remainders[static_cast<std::size_t>(m)])
                remainders_pass = (*boxes)[static_cast<std::size_t>(non_negative_remainder(static_cast<std::int32_t>(k), m))];
        if (!remainders_pass) continue;
        // With current 8 the value 5 has distance 3 and passes bounds 2..4. The three tests by
        // between depend on their place: a missing bound is reported only if some value got
        // through everything before it.
        if (!between(c.change, static_cast<double>(std::llabs(k - current)), "变化量未输入数据")) continue;
        // A value equal to current counts as a fall, so each value is either a rise or a fall.
        if (c.rise && (*c.rise ? !(k > current) : !(k <= current))) continue;
        if (!between(c.range, static_cast<double>(k), "取值范围未输入数据")) continue;
        // Divided as a real number: 3 and 4 give 3.5, which bounds of 3.5..4 include.
        if (!between(c.two_mean, static_cast<double>(k + current) / 2.0, "二期均值未输入数据")) continue;
        s.values.push_back(static_cast<std::int32_t>(k));
    }
    // After a missing bound this still holds the values selected before the stop, so a caller has
    // to look at the message too.
    return s;
}

std::optional<choice_value_range> write_filter_assistant_column(std::string_view code, int value_column) {
    // Column 0 is refused, so field 0 of a record can never be overwritten from here.
    check_index(value_column, 1, draw_field_count - 1);
    const formula_handle tree = compile_checked(code);
    if (!tree) return std::nullopt;
    const std::int32_t count = working_draw_data.RecordCount();
    if (count == 0) {
        notify("没有开奖数据");
        return std::nullopt;
    }
    // All records are evaluated before the first write, so a formula cannot see half-written
    // results. Entry r - 1 belongs to record r.
    const std::vector<std::int32_t> values = evaluate_column(*tree, 1, count);
    choice_value_range range{min_search_start, invalid_value};
    {
        // The loop moves the current record, so the guard is held for just this block.
        cursor_guard keep(working_draw_data);
        working_draw_data.Edit();
        for (std::int32_t r = 1; r <= count; ++r) {
            const std::int32_t v = values[static_cast<std::size_t>(r - 1)];
            working_draw_data.SetRecNo(r);
            working_draw_data.SetFieldValue(value_column, v);
            range.lo = std::min(range.lo, v);
            range.hi = std::max(range.hi, v);
        }
    }
    // Widens a range of one value: 7..7 with a position_count of 5 becomes 7..11. The max keeps hi
    // from falling below lo when position_count is 0.
    if (range.lo == range.hi) range.hi = checked_add(range.lo, std::max(position_count, 1) - 1);
    return range;
}

// The typed values are one line of an edit field (a few ten thousand
// characters at most); a larger file is no such list.
constexpr std::uintmax_t max_typed_values_bytes = 1u << 20;

// The blank after each line keeps numbers on neighbouring lines apart: "3,5" and "8" on two lines
// become "3,5 8 ". Both line endings, with and without a carriage return, are taken.
std::string load_typed_values_text(const std::string& path) {
    const std::string text = gbk_to_utf8(read_file(path, max_typed_values_bytes));
    std::string joined;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line break still counts as a line.
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        joined.append(line);
        joined.push_back(' ');
        start = end + 1;
    }
    return joined;
}

std::string save_typed_values_text(std::string path, std::string_view text) {
    path = name_with_extension(path, "txt");
    // The line break added here is taken off again on loading, where a blank takes its place, so a
    // saved "3,5" comes back as "3,5 ".
    write_file_atomic(path, utf8_to_gbk(text) + "\r\n");
    return path;
}

}  // namespace luvaro
