/*
 * Turns a run of draws into text tables whose first row holds the headers and whose later rows
 * each describe one draw. A builder first validates the game description, then takes each draw's
 * main numbers through a range check, and only then lets the helpers count, classify and format
 * them. Tables 1 and 3 carry state from one draw to the next, so draws must come in order, oldest
 * first; table 2 treats each draw alone. The last two functions supply the builders' arguments
 * from the program's global game settings and working history.
 */
#include "trend/data_tables.h"

#include <array>

#include "analysis/value_column.h"  // issue_label
#include "data/collections.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "indicators/builtin_indicators.h"
#include "indicators/number_statistics.h"
#include "indicators/zones.h"
#include "platform/errors.h"

namespace luvaro {

namespace {

constexpr std::size_t field_index(std::int32_t i) { return static_cast<std::size_t>(i); }

// Guards the indexing done later. Field 0 holds the issue and the numbers start at field 1, so
// positions + extras must stay below draw_field_count for the last extra to lie inside the record.
void check_game(const data_table_game& g) {
    if (g.positions < 1 || g.extras < 0 || g.positions + g.extras >= draw_field_count)
        throw range_error("号码位数超出范围");
    if (g.main_min < 0 || g.main_max > max_row_number || g.main_min > g.main_max)
        throw range_error("号码范围超出0..49");
}

// The main numbers in field order, repeats kept. The range check is what lets distinct_list index
// its table by number and keeps the remainders in remainder_ratio from being negative. It tests
// against 0..max_row_number, not against the game's own main_min..main_max.
std::vector<std::int32_t> mains_of(const draw_record& d, const data_table_game& g) {
    std::vector<std::int32_t> v;
    v.reserve(static_cast<std::size_t>(g.positions));
    for (std::int32_t i = 1; i <= g.positions; ++i) {
        const std::int32_t n = d.fields[field_index(i)];
        if (n < 0 || n > max_row_number) throw range_error("号码超出0..49");
        v.push_back(n);
    }
    return v;
}

// A number of a list: two digits where the game's numbers reach 10.
std::string number_word(std::int32_t v, const data_table_game& g) {
    return g.main_max > 9 ? format_two_digits(v) : std::to_string(v);
}

// The columns 0..N shared by tables 1 and 2: issue, main and extra numbers.
std::vector<std::string> number_headers(const data_table_game& g) {
    std::vector<std::string> h{"期数"};
    // A position without a name in position_names gets a numbered caption, so a short list still
    // yields one header per number cell.
    for (std::int32_t i = 1; i <= g.positions; ++i)
        h.push_back(static_cast<std::size_t>(i) <= g.position_names.size() ? g.position_names[static_cast<std::size_t>(i - 1)]
                                                                          : "位" + std::to_string(i));
    for (std::int32_t i = 1; i <= g.extras; ++i)
        h.push_back(g.extras == 1 ? g.extra_name : g.extra_name + std::to_string(i));
    return h;
}

std::vector<std::string> number_cells(const draw_record& d, const data_table_game& g) {
    std::vector<std::string> row{issue_label(d.fields[0])};
    // two digits each where the game's numbers reach 10, as every other list writes them
    for (std::int32_t i = 1; i <= g.positions + g.extras; ++i) row.push_back(number_word(d.fields[field_index(i)], g));
    return row;
}

// The distinct numbers of mains that keep is accepts, ascending, each followed by ",".
template <class Keep>
std::string distinct_list(const std::vector<std::int32_t>& mains, const data_table_game& g, Keep keep) {
    // Marking numbers in a table indexed by value removes repeats and sorts in one go: 7, 3, 7
    // with an odd filter in a two-digit game gives "03,07,". The comma after the last number
    // stays, and no match gives an empty text.
    std::array<bool, max_row_number + 1> seen{};
    for (std::int32_t v : mains) seen[static_cast<std::size_t>(v)] = true;
    std::string text;
    for (std::int32_t v = 0; v <= max_row_number; ++v)
        if (seen[static_cast<std::size_t>(v)] && keep(v)) text += number_word(v, g) + ",";
    return text;
}

std::string ratio(const std::vector<std::int32_t>& counts) {
    std::string text;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i > 0) text += ':';
        text += std::to_string(counts[i]);
    }
    return text;
}

// Counts the mains per zone, repeats included. A number for which data_table_zone_of returns 0 is
// left out, so the parts can add up to less than the number of positions.
std::string zone_ratio(const std::vector<std::int32_t>& mains, int n, const data_table_game& g) {
    std::vector<std::int32_t> counts(static_cast<std::size_t>(n), 0);
    for (std::int32_t v : mains) {
        const int z = data_table_zone_of(v, n, g.main_min, g.main_max);
        if (z >= 1) ++counts[static_cast<std::size_t>(z - 1)];
    }
    return ratio(counts);
}

// Part i of the ratio counts the numbers with remainder i, beginning with 0: 3, 7, 9, 12 divided
// by 3 leave 0, 1, 0, 0, which gives "3:1:0".
std::string remainder_ratio(const std::vector<std::int32_t>& mains, int divisor) {
    std::vector<std::int32_t> counts(static_cast<std::size_t>(divisor), 0);
    for (std::int32_t v : mains) ++counts[static_cast<std::size_t>(v % divisor)];
    return ratio(counts);
}

std::string listed(const std::vector<std::int32_t>& numbers, const data_table_game& g) {
    std::string text;
    for (std::int32_t v : numbers) text += number_word(v, g) + ",";
    return text;
}

}  // namespace


// Zone k holds the values above bound k - 1 up to and including bound k. With bounds 0, 11, 22 the
// value 11 is in zone 1, 12 in zone 2, and 0 or 23 in none, which returns 0. n must not exceed
// max_zone_count, the size the bounds array is made for.
int data_table_zone_of(std::int32_t value, int n, std::int32_t lo, std::int32_t hi) {
    std::array<std::int32_t, max_zone_count + 1> bounds{};
    split_zones(n, lo, hi, bounds);
    for (int k = 1; k <= n; ++k)
        if (value > bounds[static_cast<std::size_t>(k - 1)] && value <= bounds[static_cast<std::size_t>(k)]) return k;
    return 0;
}

text_table build_data_table_1(std::span<const draw_record> draws, const data_table_game& g) {
    check_game(g);
    text_table t;
    std::vector<std::string> header = number_headers(g);
    // These captions must keep the order in which the cells are pushed below, since nothing but
    // position ties a cell to its header.
    for (const char* h : {"奇偶比", "奇数号", "偶数号", "质合比", "质数号", "合数号", "升序连续号", "降序连续号",
                          "相同号", "邻位号"})
        header.emplace_back(h);
    t.push_back(std::move(header));
    std::vector<std::int32_t> previous;
    for (std::size_t r = 0; r < draws.size(); ++r) {
        const std::vector<std::int32_t> mains = mains_of(draws[r], g);
        // The first draw has no draw before it and is compared with itself.
        if (r == 0) previous = mains;
        std::int32_t odd = 0, prime = 0;
        for (std::int32_t v : mains) {
            if (v % 2 != 0) ++odd;
            if (is_prime(v)) ++prime;
        }
        std::vector<std::string> row = number_cells(draws[r], g);
        // The ratio counts every drawn number while the lists after it name each distinct one
        // once: 3, 3, 4 gives "2:1" but only one 3 in the odd list. The prime columns differ in
        // the same way.
        row.push_back(std::to_string(odd) + ":" + std::to_string(g.positions - odd));
        row.push_back(distinct_list(mains, g, [](std::int32_t v) { return v % 2 != 0; }));
        row.push_back(distinct_list(mains, g, [](std::int32_t v) { return v % 2 == 0; }));
        row.push_back(std::to_string(prime) + ":" + std::to_string(g.positions - prime));
        row.push_back(distinct_list(mains, g, [](std::int32_t v) { return is_prime(v); }));
        row.push_back(distinct_list(mains, g, [](std::int32_t v) { return !is_prime(v); }));
        const bool two_digits = g.main_max > 9;
        row.push_back(ascending_runs_of(mains, two_digits));
        row.push_back(descending_runs_of(mains, two_digits));
        row.push_back(same_tail_groups_of(mains, g.main_min, g.main_max, two_digits));
        row.push_back(neighbours_of(mains, previous, g.main_min, g.main_max, two_digits));
        t.push_back(std::move(row));
        // Must follow the neighbours_of call, which needs the numbers of the draw before this one.
        previous = mains;
    }
    return t;
}

text_table build_data_table_2(std::span<const draw_record> draws, const data_table_game& g) {
    check_game(g);
    text_table t;
    std::vector<std::string> header = number_headers(g);
    for (const char* h : {"小大比", "三区比", "四区比", "五区比", "除三余数比", "除四余数比", "除五余数比"})
        header.emplace_back(h);
    t.push_back(std::move(header));
    for (const draw_record& d : draws) {
        const std::vector<std::int32_t> mains = mains_of(d, g);
        std::vector<std::string> row = number_cells(d, g);
        row.push_back(zone_ratio(mains, 2, g));
        row.push_back(zone_ratio(mains, 3, g));
        row.push_back(zone_ratio(mains, 4, g));
        row.push_back(zone_ratio(mains, 5, g));
        row.push_back(remainder_ratio(mains, 3));
        row.push_back(remainder_ratio(mains, 4));
        row.push_back(remainder_ratio(mains, 5));
        t.push_back(std::move(row));
    }
    return t;
}

// Each row sorts a draw's numbers by the classes that held before it was drawn, then shows the
// classes including it, which the next row is judged by. A number drawn twice is listed and
// counted twice; one found in no class is left out of the ratio.
text_table build_data_table_3(std::span<const draw_record> draws, const data_table_game& g) {
    check_game(g);
    text_table t;
    t.push_back({"期数", "冷温热比", "本期开奖冷号", "本期开奖温号", "本期开奖热号", "下期冷温热号"});
    // The classes at draw i count the heat_window draws ending with draw i.
    const auto classes_at = [&](std::size_t i) {
        const std::size_t w = g.heat_window > 0 ? static_cast<std::size_t>(g.heat_window) : 0;
        // The comparison keeps the unsigned subtraction from wrapping while fewer than w draws
        // exist. With w = 10, i = 4 takes draws 0..4 and i = 11 takes draws 2..11. A window of
        // zero or less gives first = i + 1, an empty span.
        const std::size_t first = i + 1 >= w ? i + 1 - w : 0;
        return classify_window(draws.subspan(first, i + 1 - first), g.positions, g.main_min, g.main_max, g.cold_bound,
                               g.hot_bound);
    };
    heat_classes before;
    for (std::size_t r = 0; r < draws.size(); ++r) {
        const std::vector<std::int32_t> mains = mains_of(draws[r], g);
        heat_classes after = classes_at(r);
        // Before the first draw there is nothing: it is classified at itself.
        if (r == 0) before = after;
        const auto in = [](const std::vector<std::int32_t>& list, std::int32_t v) {
            for (std::int32_t x : list)
                if (x == v) return true;
            return false;
        };
        std::vector<std::int32_t> cold, warm, hot;
        for (std::int32_t v : mains) {
            if (in(before.cold, v)) cold.push_back(v);
            if (in(before.warm, v)) warm.push_back(v);
            if (in(before.hot, v)) hot.push_back(v);
        }
        std::vector<std::string> row{issue_label(draws[r].fields[0])};
        row.push_back(std::to_string(cold.size()) + ":" + std::to_string(warm.size()) + ":" +
                      std::to_string(hot.size()));
        row.push_back(listed(cold, g));
        row.push_back(listed(warm, g));
        row.push_back(listed(hot, g));
        row.push_back("冷号：" + listed(after.cold, g) + " 温号：" + listed(after.warm, g) + " 热号：" + listed(after.hot, g));
        t.push_back(std::move(row));
        // Moved only after the last column has been written from it; after is built anew for the
        // next draw.
        before = std::move(after);
    }
    return t;
}

}  // namespace luvaro

namespace luvaro {

// Copies the settings without checking them; the builders do that through check_game and throw
// when they do not fit.
data_table_game current_data_table_game() {
    data_table_game g;
    g.positions = position_count;
    g.extras = extra_count;
    g.main_min = main_min;
    g.main_max = main_max;
    g.extra_name = game_table[current_game].extra_label;
    g.position_names = game_position_names();
    g.heat_window = lwr_settings[0];
    g.cold_bound = lwr_settings[1];
    g.hot_bound = lwr_settings[2];
    return g;
}

// A view of the stored records, not a copy: it must not be used after the working history is
// reloaded or changed. Records are numbered from 1 and taken to lie one after another in memory.
// The early return avoids asking for record 1 of an empty history.
std::span<const draw_record> working_history_span() {
    const std::int32_t n = working_draw_data.RecordCount();
    if (n <= 0) return {};
    return {&working_draw_data.Record(1), static_cast<std::size_t>(n)};
}

}  // namespace luvaro
