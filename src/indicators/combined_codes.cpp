/*
 * Turns the text of a combined indicator code into a number. combined_code_value finds a code
 * word, cuts off the parameter text behind it and passes that text to a pair count, a three-part
 * count or a formula evaluator. The counts share the cursor of working_draw_data: they read the
 * current draw first and then, where they need history, step back under a cursor_guard. Draws
 * travel as arrays of seven slots, of which the first position_count are filled. A word's place in
 * the table is also its case number in the switch, so the two have to change together.
 */
#include "indicators/combined_codes.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/indicator_codes.h"
#include "indicators/zones.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// Entries are tried from first to last, so a text holding two of these words is read by the one
// that stands earlier here, even if the other comes first in the text.
constexpr std::array<std::string_view, 14> words = {
    "c_cz", "c_hz",   "c_xw_cz", "c_xw_hz", "c_ylz",   "c_gqch",  "c_twyc",
    "c_fq", "c_ys",   "c_lwr",   "c_same",  "c_2zbzh", "c_3zbzh", "c_zhfx",
};

constexpr int max_positions = 7;
constexpr std::int32_t max_difference = 49;
// Twice the largest lotto number, 49 + 49. It also sizes the counter table of pair_count, which
// serves the differences too.
constexpr std::int32_t max_sum = 98;
constexpr std::int32_t max_lotto_number = 49;

using draw_numbers = std::array<std::int32_t, max_positions>;

std::int32_t positions() {
    check_index(position_count, 0, max_positions);
    return position_count;
}

// N1..NP of the record under the cursor, each held in a byte.
draw_numbers numbers_here() {
    // Slots past position_count stay 0, so every loop over a draw has to stop at positions();
    // running over all seven would take the padding for drawn zeros.
    draw_numbers n{};
    for (std::int32_t i = 0; i < positions(); ++i) {
        const std::int32_t v = working_draw_data.FieldValue(i + 1);
        check_index(v, 0, 255);
        n[static_cast<std::size_t>(i)] = v;
    }
    return n;
}

// The search ends at positions() so that looking for 0 does not match the unused slots.
bool holds(const draw_numbers& draw, std::int32_t v) {
    return std::find(draw.begin(), draw.begin() + positions(), v) != draw.begin() + positions();
}

std::int32_t byte_parameter(std::string_view text) {
    const std::int32_t v = code_parameter_number(text);
    check_index(v, 0, 255);
    return v;
}

std::int32_t ranged_parameter(std::string_view text, std::int32_t high) {
    const std::int32_t v = code_parameter_number(text);
    check_index(v, 0, high);
    return v;
}

// A, B and C of a three-part parameter text: A before the first "_", B before
// the next, C the rest; a missing "_" leaves the later parts empty.
struct three_parts {
    std::string_view a, b, c;
};
// "0_3_1" gives "0", "3" and "1". A fourth part stays inside c, so "0_3_1_2" leaves "1_2" there,
// which fails later as a number; an empty part fails the same way.
three_parts split_three(std::string_view text) {
    three_parts p;
    const std::size_t first = text.find('_');
    p.a = text.substr(0, first);
    if (first == std::string_view::npos) return p;
    const std::string_view rest = text.substr(first + 1);
    const std::size_t second = rest.find('_');
    p.b = rest.substr(0, second);
    if (second != std::string_view::npos) p.c = rest.substr(second + 1);
    return p;
}

// Count (a = 0) or sum (a != 0) of the numbers that pass; a sum must fit a byte.
class tally {
public:
    explicit tally(std::int32_t a) : sum_(a != 0) {}
    // The running total is checked after each number, so a sum raises as soon as it passes 255:
    // 200 and then 56 is refused. Counts cannot get that far with at most seven numbers.
    void add(std::int32_t number) {
        total_ += sum_ ? number : 1;
        check_index(total_, 0, 255);
    }
    std::int32_t value() const { return total_; }

private:
    bool sum_;
    std::int32_t total_ = 0;
};

// The numbers of the record before the current one (the current one on
// record 1); the cursor is put back.
draw_numbers previous_numbers() {
    cursor_guard keep(working_draw_data);
    // On record 1 the target is clamped to 1, so the draw is compared with itself. An empty table
    // has no record to move to, so the cursor is left alone there.
    if (working_draw_data.RecordCount() > 0) working_draw_data.SetRecNo(std::max(1, working_draw_data.RecNo() - 1));
    return numbers_here();
}

// Tallies the measure of every pair and then reads the counter for n. Within one draw the pairs
// are i < j: 3, 5, 8 have the differences 2, 5 and 3, so n = 2 gives 1. With cross set, each
// previous number meets each current one, P * P pairs in all.
template <class Measure>
std::int32_t pair_count(std::int32_t n, std::int32_t high, Measure measure, bool cross) {
    check_index(n, 0, high);
    const draw_numbers now = numbers_here();
    const draw_numbers before = cross ? previous_numbers() : now;
    std::array<std::int32_t, max_sum + 1> counters{};
    for (std::int32_t i = 0; i < positions(); ++i)
        for (std::int32_t j = cross ? 0 : i + 1; j < positions(); ++j) {
            const std::int32_t m = measure(before[static_cast<std::size_t>(i)], now[static_cast<std::size_t>(j)]);
            // Each pair is checked, not just those that match n, so one pair 60 apart raises in a
            // difference count whatever n is. The check also keeps the index inside the counter
            // table.
            check_index(m, 0, high);
            ++counters[static_cast<std::size_t>(m)];
        }
    return counters[static_cast<std::size_t>(n)];
}

std::int32_t difference(std::int32_t x, std::int32_t y) { return x > y ? x - y : y - x; }
std::int32_t sum(std::int32_t x, std::int32_t y) { return x + y; }

std::int32_t current_record() { return working_draw_data.RecNo(); }

}  // namespace

std::span<const std::string_view> combined_code_words() { return words; }

// std::from_chars takes a leading minus but no plus, hence the plus is stripped first. A text of
// just "+" is then empty and refused.
std::int32_t code_parameter_number(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // Tested before the overflow case, so digits too large for 32 bits raise a range_error only if
    // nothing follows them; with trailing characters the text counts as no number.
    if (digits.empty() || ec == std::errc::invalid_argument || end != digits.data() + digits.size())
        throw convert_error("“" + std::string(text) + "”不是有效的整数");
    if (ec == std::errc::result_out_of_range) throw range_error("“" + std::string(text) + "”超出整数范围");
    return v;
}

std::int32_t pair_difference_count(std::int32_t n) { return pair_count(n, max_difference, difference, false); }
std::int32_t pair_sum_count(std::int32_t n) { return pair_count(n, max_sum, sum, false); }
std::int32_t cross_difference_count(std::int32_t n) { return pair_count(n, max_difference, difference, true); }
std::int32_t cross_sum_count(std::int32_t n) { return pair_count(n, max_sum, sum, true); }

// The omission of a number is how many records lie between the current one and the latest earlier
// one that holds it. On record 10 with the number last seen on record 7, records 9 and 8 are
// counted, giving 2; a hit on record 9 gives 0. A number not found at all gets r - 1, the whole
// earlier history.
std::int32_t omission_window_count(std::int32_t a, std::int32_t b, std::int32_t c) {
    const draw_numbers now = numbers_here();
    const std::int32_t r = current_record();
    tally t(a);
    cursor_guard keep(working_draw_data);
    for (std::int32_t i = 0; i < positions(); ++i) {
        const std::int32_t n = now[static_cast<std::size_t>(i)];
        std::int32_t omission = 0;
        for (std::int32_t q = r - 1; q >= 1; --q) {
            working_draw_data.SetRecNo(q);
            if (holds(numbers_here(), n)) break;
            ++omission;
        }
        if (b <= omission && omission <= c) t.add(n);
    }
    return t.value();
}

// Marks the current numbers that turn up in the window and tallies them afterwards, so a number
// seen in several draws of the window is added once.
std::int32_t recent_hit_count(std::int32_t a, std::int32_t b, std::int32_t c) {
    // A window reaching forward has no meaning.
    if (b < 0 || c < 0) throw range_error("期数不能为负");
    const draw_numbers now = numbers_here();
    std::array<bool, max_positions> marked{};
    const std::int64_t r = current_record();
    // On record 20 with b = 2 and c = 4 the walk starts at 17 and stops at 17 - 2 = 15. The
    // arithmetic is 64-bit because b and c may be any non-negative 32-bit number, and b + 1 could
    // overflow.
    const std::int64_t start = r - (static_cast<std::int64_t>(b) + 1);
    // A window with c < b, or one that starts before record 1, marks nothing and the result is 0.
    // A window that only ends before record 1 is cut off there.
    if (c >= b && start >= 1) {
        cursor_guard keep(working_draw_data);
        const std::int64_t stop = std::max<std::int64_t>(1, start - (static_cast<std::int64_t>(c) - b));
        for (std::int64_t q = start; q >= stop; --q) {
            working_draw_data.SetRecNo(static_cast<std::int32_t>(q));
            const draw_numbers seen = numbers_here();
            for (std::int32_t k = 0; k < positions(); ++k)
                for (std::int32_t i = 0; i < positions(); ++i)
                    if (now[static_cast<std::size_t>(i)] == seen[static_cast<std::size_t>(k)]) {
                        marked[static_cast<std::size_t>(i)] = true;
                        // Stopping at the first equal position means that a number standing twice
                        // in the current draw is marked, and so tallied, once.
                        break;
                    }
        }
    }
    tally t(a);
    for (std::int32_t i = 0; i < positions(); ++i)
        if (marked[static_cast<std::size_t>(i)]) t.add(now[static_cast<std::size_t>(i)]);
    return t.value();
}

// Compares each position with the same position c + 1 records back, clamped at record 1, and
// tallies the current number where both fall in the same class. With b = 0, 14 over an earlier 26
// passes because both are even, and a sum adds 14.
std::int32_t same_position_inheritance(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c < 0) throw range_error("期数不能为负");
    const draw_numbers now = numbers_here();
    draw_numbers old{};
    {
        cursor_guard keep(working_draw_data);
        if (working_draw_data.RecordCount() > 0)
            working_draw_data.SetRecNo(
                static_cast<std::int32_t>(std::max<std::int64_t>(1, current_record() - (static_cast<std::int64_t>(c) + 1))));
        old = numbers_here();
    }
    // b picks the classes: odd or even, prime or not, remainder by 3, small or big tail, or tails
    // 0-2, 3-6 and 7-9. That last split differs from third() of the formula codes, which cuts at
    // 3-5 and 6-9.
    auto class_of = [b](std::int32_t n) -> std::int32_t {
        switch (b) {
            case 0: return n % 2;
            case 1: return is_prime(n) ? 1 : 0;
            case 2: return n % 3;
            case 3: return n % 10 < 5 ? 0 : 1;
            default: {
                const std::int32_t t = n % 10;
                return t <= 2 ? 0 : t <= 6 ? 1 : 2;
            }
        }
    };
    tally t(a);
    if (b > 4) return 0;
    for (std::int32_t i = 0; i < positions(); ++i) {
        const std::int32_t n = now[static_cast<std::size_t>(i)];
        if (class_of(n) == class_of(old[static_cast<std::size_t>(i)])) t.add(n);
    }
    return t.value();
}

// b is tested for 0 ahead of the range check so that it raises its own error type. Its limit of 49
// keeps the b + 1 bounds inside the array.
std::int32_t zone_count(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (b == 0) throw zero_divide_error("分区数不能为0");
    check_index(b, 1, max_lotto_number);
    // A zone beyond the zone count has no bounds to read.
    check_index(c, 1, b);
    // The zones cover the game's whole range, so the digit 0 of a 0-9 game
    // lies in the first zone like every other number.
    std::array<std::int32_t, max_lotto_number + 1> bounds{};
    split_zones(b, main_min, main_max, std::span<std::int32_t>(bounds.data(), static_cast<std::size_t>(b) + 1));
    // Zone c runs from just above the previous bound up to and including its own. With bounds 0,
    // 11, 22, 33, zone 2 is 12..22.
    const std::int32_t low = bounds[static_cast<std::size_t>(c - 1)] + 1;
    const std::int32_t high = bounds[static_cast<std::size_t>(c)];
    const draw_numbers now = numbers_here();
    tally t(a);
    for (std::int32_t i = 0; i < positions(); ++i) {
        const std::int32_t n = now[static_cast<std::size_t>(i)];
        if (low <= n && n <= high) t.add(n);
    }
    return t.value();
}

// Numbers are 0..255 here, so remainders are not negative: with b = 3 and c = 1 the number 7
// passes. A c of b or more matches nothing.
std::int32_t remainder_count(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (b == 0) throw zero_divide_error("除数不能为0");
    const draw_numbers now = numbers_here();
    tally t(a);
    for (std::int32_t i = 0; i < positions(); ++i) {
        const std::int32_t n = now[static_cast<std::size_t>(i)];
        if (n % b == c) t.add(n);
    }
    return t.value();
}

// Unlike its neighbours, a is the number of earlier draws to look through, and the result is a
// plain count. With a = 30, b = 0, c = 2, a current number drawn three times in the last 30 draws
// is left out. The current draw is not part of the frequency.
std::int32_t frequency_band_count(std::int32_t a, std::int32_t b, std::int32_t c) {
    auto lotto_number = [](std::int32_t n) {
        // Guards the index into frequency. It applies to the earlier draws as well, so a 0
        // anywhere in the window raises.
        if (n < 1 || n > max_lotto_number) throw range_error("号码必须在1到49之间");
        return static_cast<std::size_t>(n);
    };
    const draw_numbers now = numbers_here();
    std::array<std::int32_t, max_lotto_number + 1> frequency{};
    {
        cursor_guard keep(working_draw_data);
        const std::int32_t r = current_record();
        for (std::int32_t q = r - 1, seen = 0; q >= 1 && seen < a; --q, ++seen) {
            working_draw_data.SetRecNo(q);
            const draw_numbers earlier = numbers_here();
            for (std::int32_t i = 0; i < positions(); ++i) ++frequency[lotto_number(earlier[static_cast<std::size_t>(i)])];
        }
    }
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < positions(); ++i) {
        const std::int32_t f = frequency[lotto_number(now[static_cast<std::size_t>(i)])];
        if (b <= f && f <= c) ++count;
    }
    return count;
}

// Counts those of the last b draws that share at least c numbers with the current one. The first
// parameter keeps the signature three_part_count calls.
std::int32_t shared_period_count(std::int32_t /*a*/, std::int32_t b, std::int32_t c) {
    const draw_numbers now = numbers_here();
    std::int32_t count = 0;
    cursor_guard keep(working_draw_data);
    const std::int32_t r = current_record();
    for (std::int32_t q = r - 1, seen = 0; q >= 1 && seen < b; --q, ++seen) {
        working_draw_data.SetRecNo(q);
        const draw_numbers earlier = numbers_here();
        std::int32_t k = 0;
        for (std::int32_t i = 0; i < positions(); ++i)
            if (holds(earlier, now[static_cast<std::size_t>(i)])) ++k;
        // k counts positions of the current draw, so a number standing there twice counts twice.
        // With c = 0 every draw walked passes.
        if (k >= c) ++count;
    }
    return count;
}

namespace {

// How one part of a three-part parameter is read: 0..255, or any whole number.
enum class part { byte, number };

struct part_kinds {
    part a, b, c;
};

std::int32_t read_part(std::string_view text, part kind) {
    return kind == part::byte ? byte_parameter(text) : code_parameter_number(text);
}

// A count over the A, B and C of a parameter text; C is converted first, then
// B, then A, so of several bad parts the error names C's.
std::int32_t three_part_count(std::string_view parameters, part_kinds kinds,
                              std::int32_t (*count)(std::int32_t, std::int32_t, std::int32_t)) {
    const three_parts p = split_three(parameters);
    const std::int32_t c = read_part(p.c, kinds.c);
    const std::int32_t b = read_part(p.b, kinds.b);
    return count(read_part(p.a, kinds.a), b, c);
}

}  // namespace

std::int32_t combined_code_value(std::string_view code) {
    std::size_t word = 0;
    std::size_t at = std::string_view::npos;
    for (; word < words.size(); ++word) {
        at = code.find(words[word]);
        if (at != std::string_view::npos) break;
    }
    if (word == words.size()) return unknown_code_value;
    const std::size_t start = at + words[word].size() + 1;  // the separator is skipped unread
    // For "c_fq_0_3_1" the word ends at 4, start is 5 and the parameters are "0_3_1". A bare
    // "c_fq" has start 5 beyond its length 4, where substr would throw, so it gets empty
    // parameters and fails as a bad number instead.
    const std::string_view parameters = start <= code.size() ? code.substr(start) : std::string_view{};

    constexpr part byte = part::byte, number = part::number;
    // The case numbers are indexes into words; the default is index 10, c_same.
    switch (word) {
        case 0: return pair_difference_count(ranged_parameter(parameters, max_difference));
        case 1: return pair_sum_count(ranged_parameter(parameters, max_sum));
        case 2: return cross_difference_count(ranged_parameter(parameters, max_difference));
        case 3: return cross_sum_count(ranged_parameter(parameters, max_sum));
        case 11: return two_formula_code_value(parameters);
        case 12: return three_formula_code_value(parameters);
        case 13: return formula_group_code_value(parameters);
        case 4: return three_part_count(parameters, {byte, byte, byte}, &omission_window_count);
        case 5: return three_part_count(parameters, {byte, number, number}, &recent_hit_count);
        case 6: return three_part_count(parameters, {byte, byte, number}, &same_position_inheritance);
        case 7: return three_part_count(parameters, {byte, byte, byte}, &zone_count);
        case 8: return three_part_count(parameters, {byte, byte, byte}, &remainder_count);
        case 9: return three_part_count(parameters, {number, number, number}, &frequency_band_count);
        default: return three_part_count(parameters, {byte, number, byte}, &shared_period_count);
    }
}

}  // namespace luvaro
