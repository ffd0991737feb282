/*
 * Adds, deletes and clears the rows of the fixed-capacity condition tables and works out which hit
 * counts a number group can reach in a game. Rows are numbered from 1, and a table's count alone
 * says how many of them are live, so an append checks everything first, fills row count + 1 and
 * raises the count last. A refused append tells the user through notify and returns false, while a
 * bad row number throws range_error. Number groups can take an extra step before the append, which
 * compares their wanted hit counts with the range the current game allows.
 */
#include "combination/condition_tables.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "platform/errors.h"
#include "platform/notifier.h"

namespace luvaro {

// The result views the caller's text, so it lives no longer than that text does. A code that is
// just "[q]" also gives an empty view, the same as a code without the prefix.
std::string_view interpreter_text(std::string_view code) {
    if (!code.starts_with(interpreter_prefix)) return {};
    return code.substr(interpreter_prefix.size());
}

template <class Row, std::int32_t Capacity>
Row& condition_table<Row, Capacity>::row(std::int32_t i) {
    // The bound is the capacity, not the count, because an append has to reach row count + 1
    // before that row is live.
    if (i < 1 || i > Capacity) throw range_error("条件表的行号 " + std::to_string(i) + " 超出范围");
    // This overload allocates even when the caller only reads; a const table avoids that.
    if (!rows_) rows_ = std::make_unique<std::array<Row, Capacity + 1>>();
    return (*rows_)[static_cast<std::size_t>(i)];
}

template <class Row, std::int32_t Capacity>
const Row& condition_table<Row, Capacity>::row(std::int32_t i) const {
    if (i < 1 || i > Capacity) throw range_error("条件表的行号 " + std::to_string(i) + " 超出范围");
    if (!rows_) {
        // Read before any write: what a fresh row holds, without allocating.
        static const Row fresh{};
        return fresh;
    }
    return (*rows_)[static_cast<std::size_t>(i)];
}

// The row() bodies are visible only in this source, so each row type and capacity used elsewhere
// needs its instantiation here, or the link fails.
template struct condition_table<tselfzbnode, 1000>;
template struct condition_table<tselfzbnode, 100>;
template struct condition_table<tselfcondnode, 600>;
template struct condition_table<tselfcondnode, 100>;

namespace {

template <class Table>
bool append_formula(Table& table, const formula_condition_input& cond, const char* full_message) {
    if (table.full()) {
        notify(full_message);
        return false;
    }
    // The copy below has no bound of its own; this check is what keeps it inside the row's array.
    if (cond.values.size() > static_cast<std::size_t>(max_condition_values)) {
        notify("一个条件最多只能取2001个值。");
        return false;
    }
    // "\" separates the fields of a condition-set file: such a row could never
    // be saved, and every later save (each run's history set, the exit set)
    // would be refused with it
    if (cond.name.find_first_of("\\\r\n") != std::string::npos) {
        notify("指标名称(" + cond.name + ")中含有“\\”或换行，不能保存到过滤条件文件中，条件未添加。");
        return false;
    }
    if (cond.code.find_first_of("\\\r\n") != std::string::npos) {
        notify("指标代码(" + cond.code + ")中含有“\\”或换行，不能保存到过滤条件文件中，条件未添加。");
        return false;
    }
    // The slot may still hold a deleted or cleared row, hence every field is set, including
    // compiled and interpreted. The input's values must not view this same slot, since it is
    // zeroed before they are copied.
    tselfzbnode& r = table.row(table.count + 1);
    r.name = cond.name;
    r.code = cond.code;
    r.compiled.reset();
    r.interpreted = 0;
    r.tolerant = cond.tolerant ? 1 : 0;
    r.values.fill(0);
    std::copy(cond.values.begin(), cond.values.end(), r.values.begin());
    r.value_count = static_cast<std::int32_t>(cond.values.size());
    ++table.count;
    return true;
}

template <class Table>
bool append_group(Table& table, const group_condition_input& cond, const char* full_message) {
    if (table.full()) {
        notify(full_message);
        return false;
    }
    if (cond.numbers.size() > static_cast<std::size_t>(max_group_numbers)) {
        notify("一个号码组最多只能有49个号码。");
        return false;
    }
    if (cond.hits.size() > static_cast<std::size_t>(max_condition_values)) {
        notify("一个条件最多只能取2001个值。");
        return false;
    }
    tselfcondnode& r = table.row(table.count + 1);
    r.numbers.fill(0);
    // Numbers start at index 1, matching listed(): a group of 3 and 7 fills indexes 1 and 2, and
    // index 0 stays 0.
    std::copy(cond.numbers.begin(), cond.numbers.end(), r.numbers.begin() + 1);
    // The narrowing is lossless because the size was limited to 49 above.
    r.number_count = static_cast<std::uint8_t>(cond.numbers.size());
    r.tolerant = cond.tolerant ? 1 : 0;
    r.count_once = cond.count_once ? 1 : 0;
    r.hits.fill(0);
    std::copy(cond.hits.begin(), cond.hits.end(), r.hits.begin());
    r.hit_count = static_cast<std::int32_t>(cond.hits.size());
    ++table.count;
    return true;
}

template <class Table>
void delete_row(Table& table, std::int32_t i) {
    // Stricter than row(), which would accept an unused row up to the capacity.
    if (i < 1 || i > table.count) throw range_error("条件表的行号 " + std::to_string(i) + " 超出范围");
    // Ascending order moves each row out before it is overwritten. Deleting row 2 of 4 moves 3 to
    // 2 and 4 to 3; slot 4 then lies beyond the count with leftover contents.
    for (std::int32_t k = i; k < table.count; ++k) table.row(k) = std::move(table.row(k + 1));
    --table.count;
}

}  // namespace

bool append_formula_condition(tselfzb& table, const formula_condition_input& row) {
    return append_formula(table, row, "最多可添加1000个自定义指标条件，条件表已满。");
}

bool append_formula_condition(tfqgl_selfzb& table, const formula_condition_input& row) {
    return append_formula(table, row, "最多可添加100个自定义指标条件，条件表已满。");
}

std::string hit_range_text(const group_hit_range& r) {
    std::string out = std::to_string(r.lowest);
    if (r.highest != r.lowest) {
        out += "到";
        out += std::to_string(r.highest);
    }
    return out;
}

group_number_limits current_group_limits() { return {main_min, main_max, position_count}; }

// With numbers 1 to 33 and 6 positions, a group of 30 leaves 3 numbers outside it, so a bet holds
// at least 6 - 3 = 3 and at most 6 of the group. With digits 0 to 9 and 3 positions, a group of 1
// and 3 gives 0 to 3, all ten digits give exactly 3, and an empty group gives 0.
group_hit_range reachable_group_hits(std::span<const std::uint8_t> numbers, const group_number_limits& game) {
    const std::int32_t total = std::max(0, game.highest - game.lowest + 1);
    const std::int32_t p = std::max(0, game.positions);
    std::vector<std::uint8_t> listed;
    for (std::uint8_t n : numbers)
        if (n >= game.lowest && n <= game.highest) listed.push_back(n);
    std::sort(listed.begin(), listed.end());
    // unique drops only neighbouring equals, so the sort must come first; a repeated number would
    // otherwise inflate k and shift both bounds.
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    const auto k = static_cast<std::int32_t>(listed.size());
    // The game's kind is read from its highest number alone: above 9 means distinct draws.
    if (game.highest > 9) return {std::max(0, p - (total - k)), std::min(k, p)};
    return {k == total ? p : 0, k == 0 ? 0 : p};
}

std::string group_hits_unmet(std::span<const std::uint8_t> numbers, std::span<const std::int32_t> hits,
                             const group_number_limits& game) {
    const group_hit_range r = reachable_group_hits(numbers, game);
    // One reachable count is enough: hits 2 and 6 against a range of 0 to 2 pass. An empty hit
    // list passes too.
    if (hits.empty() || std::any_of(hits.begin(), hits.end(), [&](std::int32_t h) { return r.holds(h); })) return {};
    std::string listed;
    for (std::int32_t h : hits) {
        if (!listed.empty()) listed += ' ';
        listed += std::to_string(h);
    }
    return "命中个数只能是" + hit_range_text(r) + "，" + listed + "没有一注能满足";
}

std::string group_numbers_text(std::span<const std::uint8_t> numbers, const group_number_limits& game) {
    std::string out;
    for (std::uint8_t n : numbers) {
        if (!out.empty()) out += ' ';
        out += game.highest > 9 ? format_two_digits(n) : std::to_string(n);
    }
    return out;
}

bool append_group_condition(number_group_table& table, const group_condition_input& row) {
    return append_group(table, row, "最多可添加600个自设条件，条件表已满。");
}

bool meetable_group_told(std::span<const std::uint8_t> numbers, std::span<const std::int32_t> hits) {
    // A number group no bet can meet would keep nothing without a word.
    const group_number_limits game = current_group_limits();
    const std::string why = group_hits_unmet(numbers, hits, game);
    if (why.empty()) return true;
    notify("号码组(" + group_numbers_text(numbers, game) + ")的" + why + "，条件未添加。");
    return false;
}

bool append_meetable_group(number_group_table& table, const group_condition_input& row) {
    // The reachability test runs first and stops the append, so a refused group produces one
    // message even when the table is also full.
    return meetable_group_told(row.numbers, row.hits) && append_group_condition(table, row);
}

bool append_group_condition(tail_group_table& table, const group_condition_input& row) {
    return append_group(table, row, "最多可添加100个出号条件，条件表已满。");
}

void delete_condition_row(tselfzb& table, std::int32_t i) { delete_row(table, i); }
void delete_condition_row(number_group_table& table, std::int32_t i) { delete_row(table, i); }
void delete_condition_row(tail_group_table& table, std::int32_t i) { delete_row(table, i); }

void clear_number_group_conds() {
    number_group_table& t = editable_number_groups();
    // Writing through row() would allocate the whole table just to store zeros. When rows exist,
    // the loop covers the full capacity because slots beyond the count can keep an old
    // number_count after a deletion.
    if (t.allocated())
        for (std::int32_t i = 1; i <= number_group_table::capacity; ++i) t.row(i).number_count = 0;
    t.count = 0;
}

void clear_tail_group_conds() {
    tail_group_table& t = editable_tail_groups();
    if (t.allocated())
        for (std::int32_t i = 1; i <= tail_group_table::capacity; ++i) t.row(i).number_count = 0;
    t.count = 0;
}

}  // namespace luvaro
