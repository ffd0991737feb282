/*
 * Works out statistics on the drawn numbers and turns some of them into display text, from
 * omissions and heat classes to runs, neighbours and same-tail groups. The functions that take
 * spans hold the calculations and read no draws of their own. The wrappers around them supply the
 * record at the cursor of working_draw_data, the bounds main_min..main_max and the two-digit
 * choice. Histories are passed oldest first, so the newest draw is the last element of a span. The
 * cursor is read but not moved, and classify_cold_warm_hot leaves its result in the shared lwr_
 * lists.
 */
#include "indicators/number_statistics.h"

#include <algorithm>
#include <cmath>

#include "data/data_globals.h"
#include "data/text_routines.h"
#include "indicators/indicator_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// The records 1..last of working_draw_data as one span, oldest first.
std::span<const draw_record> history_up_to(std::int32_t last) {
    // An empty history arrives here as 0 and must return before Record(1) is asked for. The span
    // relies on the records lying side by side in memory, and last must not exceed RecordCount().
    if (last < 1) return {};
    return {&working_draw_data.Record(1), static_cast<std::size_t>(last)};
}

// 0 stands for "no current draw"; callers turn it into an empty span, list or text.
std::int32_t current_record() { return working_draw_data.RecordCount() == 0 ? 0 : working_draw_data.RecNo(); }

void check_number(std::int32_t v) {
    // The bound matches the fixed arrays of max_row_number + 1 entries that are indexed by number.
    if (v < 0 || v > max_row_number) throw range_error("号码 " + std::to_string(v) + " 超出范围 0..49");
}

void check_positions(std::int32_t p) {
    if (p < 0 || p > 255) throw range_error("位数超出范围");
    // Field 0 holds the issue, so the numbers have one field fewer than the record.
    if (p > draw_field_count - 1) throw range_error("位数超出范围");
}

std::vector<std::int32_t> numbers_of(const draw_record& d, int positions) {
    check_positions(positions);
    return {d.fields.begin() + 1, d.fields.begin() + 1 + positions};
}

// A number of a list: two digits when two_digits (a game whose numbers reach 10).
std::string number_word(std::int32_t v, bool two_digits) { return two_digits ? format_two_digits(v) : std::to_string(v); }

// A piece of runs or groups holds two numbers or more once it has a comma.
bool several(const std::string& piece) { return piece.find(',') != std::string::npos; }

// Collects a piece as long as each number differs from the one before it by step, and keeps it
// only if it holds at least two numbers. With step +1, the numbers 3, 4, 7, 9, 10 give "3,4 |
// 9,10"; the lone 7 is dropped.
std::string runs_of(std::span<const std::int32_t> x, int step, bool two_digits) {
    if (x.empty()) return {};
    std::string piece = number_word(x[0], two_digits);
    std::string text;
    for (std::size_t i = 1; i < x.size(); ++i) {
        // Widened before subtracting, so that extreme values cannot overflow.
        if (static_cast<long long>(x[i]) - x[i - 1] == step) {
            piece += ',';
            piece += number_word(x[i], two_digits);
        } else {
            if (several(piece)) {
                text += piece;
                text += " | ";
            }
            piece = number_word(x[i], two_digits);
        }
    }
    // The last piece has no following number to close it, so it is flushed here.
    if (several(piece)) {
        text += piece;
        text += " | ";
    }
    if (text.empty()) return {};
    // Cuts the three characters of the final " | ".
    return text.substr(0, text.size() - 3);
}

std::vector<std::uint8_t> marks_for(std::int32_t lo, std::int32_t hi) {
    return std::vector<std::uint8_t>(hi >= lo ? static_cast<std::size_t>(hi - lo + 1) : 0, 0);
}

// Marks are stored from lo upwards, so v sits at index v - lo; a value outside lo..hi fails the
// check instead of touching other memory.
std::uint8_t& mark_of(std::vector<std::uint8_t>& marks, std::int32_t lo, std::int32_t v) {
    check_index(static_cast<long long>(v) - lo, 0, static_cast<long long>(marks.size()) - 1);
    return marks[static_cast<std::size_t>(v - lo)];
}

}  // namespace

// Walks from the newest draw back and gives a number the count of draws passed before its first
// appearance: 0 if it is in the newest draw, 3 if it was last drawn three draws earlier. A number
// that is not met keeps the initial 0, and entries of row outside lo..hi are left alone.
void omissions_of(std::span<const draw_record> draws, int first_field, int last_field, std::int32_t lo,
                  std::int32_t hi, std::span<std::uint8_t> row) {
    check_index(first_field, 0, draw_field_count);
    // last_field may be first_field - 1, an empty range of fields, as for a game without extra
    // numbers.
    check_index(last_field, first_field - 1, draw_field_count - 1);
    if (lo > hi) return;
    check_index(lo, 0, static_cast<long long>(row.size()) - 1);
    check_index(hi, 0, static_cast<long long>(row.size()) - 1);
    for (std::int32_t v = lo; v <= hi; ++v) row[static_cast<std::size_t>(v)] = 0;
    std::array<bool, max_row_number + 1> found{};
    // Counts the numbers still to be met, so the walk can stop as soon as each has its omission.
    std::int32_t missing = hi - lo + 1;
    std::int32_t k = 0;
    for (std::size_t at = draws.size(); at-- > 0 && missing > 0; ++k) {
        const draw_record& d = draws[at];
        for (int f = first_field; f <= last_field; ++f) {
            const std::int32_t v = d.fields[static_cast<std::size_t>(f)];
            check_number(v);
            if (v < lo || v > hi || found[static_cast<std::size_t>(v)]) continue;
            // Only a first appearance gets this far, so a long history raises no error unless a
            // value too large for a byte would have to be stored.
            if (k > 255) throw range_error("遗漏值超过255");
            found[static_cast<std::size_t>(v)] = true;
            row[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(k);
            --missing;
        }
    }
}

heat_classes classify_window(std::span<const draw_record> window, int positions, std::int32_t lo, std::int32_t hi,
                             std::int32_t cold, std::int32_t hot) {
    check_positions(positions);
    std::array<std::int32_t, max_row_number + 1> count{};
    for (const draw_record& d : window) {
        std::array<bool, max_row_number + 1> seen{};
        for (int i = 1; i <= positions; ++i) {
            const std::int32_t v = d.fields[static_cast<std::size_t>(i)];
            check_number(v);
            // Counts draws, not occurrences: a draw of 3, 3, 5 adds one to the count of 3.
            if (!seen[static_cast<std::size_t>(v)]) ++count[static_cast<std::size_t>(v)];
            seen[static_cast<std::size_t>(v)] = true;
        }
    }
    heat_classes h;
    for (std::int32_t v = lo; v <= hi; ++v) {
        check_number(v);
        // With cold 1 and hot 4, counts 0 and 1 are cold, 2 and 3 warm, 4 and above hot.
        const std::int32_t c = count[static_cast<std::size_t>(v)];
        // One list per number: cold is decided first, so that a cold bound
        // at or above the hot bound leaves no number both cold and hot.
        if (c <= cold)
            h.cold.push_back(v);
        else if (c >= hot)
            h.hot.push_back(v);
        else
            h.warm.push_back(v);
    }
    return h;
}

std::string ascending_runs_of(std::span<const std::int32_t> numbers, bool two_digits) {
    return runs_of(numbers, +1, two_digits);
}
std::string descending_runs_of(std::span<const std::int32_t> numbers, bool two_digits) {
    return runs_of(numbers, -1, two_digits);
}

// Marks each current number that is one apart from some previous number, then lists the marks,
// which sorts them and removes duplicates. Current 8, 5, 3 against previous 4, 8 gives "3,5,"; the
// closing comma stays.
std::string neighbours_of(std::span<const std::int32_t> current, std::span<const std::int32_t> previous,
                          std::int32_t lo, std::int32_t hi, bool two_digits) {
    std::vector<std::uint8_t> marks = marks_for(lo, hi);
    for (std::int32_t x : current)
        for (std::int32_t y : previous)
            if (static_cast<long long>(x) - y == 1 || static_cast<long long>(y) - x == 1) mark_of(marks, lo, x) = 1;
    std::string text;
    for (std::int32_t v = lo; v <= hi; ++v)
        if (marks[static_cast<std::size_t>(v - lo)] != 0) {
            text += number_word(v, two_digits);
            text += ',';
        }
    return text;
}

// Groups numbers with the same last digit in the order they come: 03, 13, 15, 23, 25 gives
// "03,13,23 | 15,25".
std::string same_tail_groups_of(std::span<const std::int32_t> x, std::int32_t lo, std::int32_t hi, bool two_digits) {
    std::vector<std::uint8_t> marks = marks_for(lo, hi);
    std::string text;
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        // A number already taken into an earlier group must not open one of its own, or 13 would
        // start a second group with 23.
        if (mark_of(marks, lo, x[i]) != 0) continue;
        std::string piece = number_word(x[i], two_digits);
        for (std::size_t j = i + 1; j < x.size(); ++j) {
            if (x[j] % 10 == x[i] % 10) {
                mark_of(marks, lo, x[j]) = 1;
                piece += ',';
                piece += number_word(x[j], two_digits);
            }
            if (text.find(piece) != std::string::npos) break;
        }
        if (several(piece)) {
            text += piece;
            text += " | ";
        }
    }
    if (text.empty()) return {};
    return text.substr(0, text.size() - 3);
}

void number_omissions(std::span<std::uint8_t> row) {
    check_positions(position_count);
    // The draw at the cursor is included, so its own numbers get omission 0.
    omissions_of(history_up_to(current_record()), 1, position_count, main_min, main_max, row);
}

void extra_number_omissions(std::span<std::uint8_t> row) {
    check_positions(position_count + extra_count);
    // The extra numbers are stored right after the main positions and are counted from 1, not from
    // main_min.
    omissions_of(history_up_to(current_record()), position_count + 1, position_count + extra_count, 1, extra_max,
                 row);
}

// Reads entries 1..p of row, not entry 0, and divides by p for both results. Entries 2, 4, 6 give
// mean 4 and deviation sqrt(8 / 3), about 1.63.
void mean_and_deviation(float& mean, float& deviation, std::span<const std::uint8_t> row) {
    const std::int32_t p = position_count;
    if (p < 0 || p > 255) throw range_error("位数超出范围");
    if (p == 0) throw zero_divide_error("没有号码位置，无法求平均值");
    check_index(p, 1, static_cast<long long>(row.size()) - 1);
    float sum = 0;
    for (std::int32_t i = 1; i <= p; ++i) sum += row[static_cast<std::size_t>(i)];
    mean = sum / static_cast<float>(p);
    float squares = 0;
    for (std::int32_t i = 1; i <= p; ++i) {
        const float d = static_cast<float>(row[static_cast<std::size_t>(i)]) - mean;
        squares += d * d;
    }
    deviation = std::sqrt(squares / static_cast<float>(p));
}

// lwr_settings holds the window length, the cold bound and the hot bound, in that order.
void classify_cold_warm_hot(std::int32_t issue) {
    const std::int32_t periods = lwr_settings[0];
    if (periods > 255) throw range_error("统计期数超过255");
    // The period is found by its issue without moving the cursor (records are
    // kept in issue order).
    const std::int32_t count = working_draw_data.RecordCount();
    std::int32_t lo = 1;
    std::int32_t hi = count;
    std::int32_t at = 0;
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const std::int32_t v = working_draw_data.Record(mid).fields[0];
        if (v == issue) {
            at = mid;
            break;
        }
        if (v < issue) lo = mid + 1;
        else hi = mid - 1;
    }
    // An unknown issue leaves the three lists as the previous call filled them.
    if (at == 0) return;
    // The window ends with the found draw: at 10 with 5 periods covers records 6..10, and at 2
    // with 5 is cut to 1..2. Without a positive length, at + 1 makes the window empty and each
    // count 0.
    const std::int32_t first = periods > 0 ? std::max(1, at - periods + 1) : at + 1;
    const std::span<const draw_record> window = history_up_to(at).subspan(static_cast<std::size_t>(first - 1));
    // Classified before the lists are cleared, so a range error raised here keeps their old
    // contents.
    const heat_classes h = classify_window(window, position_count, main_min, main_max, lwr_settings[1], lwr_settings[2]);
    lwr_cold_numbers.Clear();
    lwr_warm_numbers.Clear();
    lwr_hot_numbers.Clear();
    for (std::int32_t v : h.cold) lwr_cold_numbers.Add(v);
    for (std::int32_t v : h.warm) lwr_warm_numbers.Add(v);
    for (std::int32_t v : h.hot) lwr_hot_numbers.Add(v);
}

namespace {
std::vector<std::int32_t> current_numbers() {
    const std::int32_t r = current_record();
    if (r == 0) return {};
    return numbers_of(working_draw_data.Record(r), position_count);
}
// The game's numbers reach 10: every number of a text with two digits.
bool game_two_digits() { return main_max > 9; }
}  // namespace

void ascending_runs_text(std::string& text) { text = ascending_runs_of(current_numbers(), game_two_digits()); }
void descending_runs_text(std::string& text) { text = descending_runs_of(current_numbers(), game_two_digits()); }

void neighbour_numbers_text(std::string& text) {
    const std::int32_t r = current_record();
    if (r == 0) {
        text.clear();
        return;
    }
    // The first record has no predecessor and is compared with itself, so 3, 4, 8 there gives
    // "3,4,".
    const std::int32_t previous = r > 1 ? r - 1 : r;
    text = neighbours_of(current_numbers(), numbers_of(working_draw_data.Record(previous), position_count), main_min,
                         main_max, game_two_digits());
}

void same_tail_groups_text(std::string& text) {
    text = same_tail_groups_of(current_numbers(), main_min, main_max, game_two_digits());
}

std::int32_t count_substring(std::string_view what, std::string_view text) {
    // An empty pattern matches everywhere without moving the search forward, so the loop below
    // would not end.
    if (what.empty()) return 0;
    std::int32_t n = 0;
    // Resumes after the whole match, so matches do not overlap: "aa" occurs once in "aaa".
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

void digit_to_numeral(std::int32_t n, std::string& text) {
    static constexpr const char* numerals[] = {"零", "一", "二", "三", "四", "五", "六", "七",
                                               "八", "九", "十", "十一", "十二", "十三", "十四", "十五"};
    // Outside 0..15 the caller's text stays unchanged.
    if (n >= 0 && n <= 15) text = numerals[n];
}

// Places the labels lo..hi in rows of 20 on a grid of 30 and stacks the two boxes below them. For
// 0..24, label 24 has left 4 * 30 + 5 = 125 and top 35, which puts the first box at 75.
choice_values_layout layout_choice_values(std::int32_t lo, std::int32_t hi, std::int32_t value,
                                          std::int32_t groupbox1_height, std::int32_t gb_oper_height) {
    check_index(lo, 0, choice_label_count - 1);
    check_index(hi, lo, choice_label_count - 1);
    choice_values_layout l;
    l.value_lo = lo;
    l.value_hi = hi;
    l.value = value;
    for (std::int32_t i = lo; i <= hi; ++i) {
        auto& label = l.labels[static_cast<std::size_t>(i)];
        label.visible = true;
        label.left = (i - lo) % 20 * 30 + 5;
        label.top = (i - lo) / 20 * 30 + 5;
    }
    // The label of hi is in the lowest row, so its top decides where the boxes begin; hi >= lo
    // guarantees that it was placed.
    l.groupbox1_top = l.labels[static_cast<std::size_t>(hi)].top + 40;
    l.gb_oper_top = l.groupbox1_top + groupbox1_height + 10;
    l.client_height = l.gb_oper_top + gb_oper_height + 10;
    return l;
}

}  // namespace luvaro
