#pragma once
// The condition tables of the combination builder: formula conditions with
// their allowed values, number and tail groups with their allowed hit counts,
// the builder's common-indicator table and its advanced rows. Plain storage of
// fixed capacity; rows beyond a table's count keep what they held, so every
// writer fills a whole row. Only the user-interface thread touches them.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "indicators/formula_nodes.h"

namespace luvaro {

inline constexpr std::int32_t max_condition_values = 2001;
inline constexpr std::int32_t max_group_numbers = 49;
inline constexpr std::string_view interpreter_prefix = "[q]";

// The text formula_interpreter runs for a stored code that begins with "[q]"
// (the code without its prefix); empty for a code of the compiler.
std::string_view interpreter_text(std::string_view code);

// One formula condition.
struct tselfzbnode {
    std::string name;
    std::string code;
    // Set by CheckConditions for one command, empty otherwise.
    formula_handle compiled;
    // Set by CheckConditions for one command when the code is an interpreter
    // text ("[q]..."), which is evaluated by formula_interpreter instead.
    std::uint8_t interpreted = 0;
    std::uint8_t tolerant = 0;
    std::array<std::int32_t, max_condition_values> values{};
    std::int32_t value_count = 0;

    std::span<const std::int32_t> allowed() const {
        return {values.data(), static_cast<std::size_t>(value_count)};
    }
};

// One group of numbers with the allowed counts of hits.
struct tselfcondnode {
    std::array<std::uint8_t, max_group_numbers + 1> numbers{};  // 1..number_count
    std::uint8_t number_count = 0;
    std::uint8_t tolerant = 0;
    std::uint8_t count_once = 0;
    std::array<std::int32_t, max_condition_values> hits{};
    std::int32_t hit_count = 0;

    std::span<const std::uint8_t> listed() const { return {numbers.data() + 1, number_count}; }
    std::span<const std::int32_t> allowed() const { return {hits.data(), static_cast<std::size_t>(hit_count)}; }
};

// A table of rows 1..Capacity and its count. Reaching a row outside
// 1..Capacity is a range error, never a write past the end. The rows (several
// megabytes in the larger tables) are allocated when a row is first written;
// until then every row reads as a fresh one.
template <class Row, std::int32_t Capacity>
struct condition_table {
    static constexpr std::int32_t capacity = Capacity;
    std::int32_t count = 0;

    Row& row(std::int32_t i);
    const Row& row(std::int32_t i) const;
    bool full() const { return count >= Capacity; }
    // Whether the rows have been allocated (a row was written).
    bool allocated() const { return rows_ != nullptr; }

private:
    std::unique_ptr<std::array<Row, Capacity + 1>> rows_;  // row 0 unused
};

// A table of formula conditions (the builder's 自定义指标, the alarms' conditions), at most 1000 rows.
using tselfzb = condition_table<tselfzbnode, 1000>;
using tfqgl_selfzb = condition_table<tselfzbnode, 100>;
using number_group_table = condition_table<tselfcondnode, 600>;
using tail_group_table = condition_table<tselfcondnode, 100>;

// A formula condition as written by whoever adds it.
struct formula_condition_input {
    std::string name;
    std::string code;
    bool tolerant = false;
    std::span<const std::int32_t> values;
};

// A group condition as written by whoever adds it.
struct group_condition_input {
    std::span<const std::uint8_t> numbers;
    bool tolerant = false;
    bool count_once = false;
    std::span<const std::int32_t> hits;
};

// The numbers a game's group can hold and how many of them a bet holds at most.
struct group_number_limits {
    std::int32_t lowest = 0;     // main_min
    std::int32_t highest = 9;    // main_max
    std::int32_t positions = 3;  // position_count
};
// The current game's.
group_number_limits current_group_limits();

// How many numbers of a group a bet of the game can hold: a lotto (numbers
// of two digits) draws distinct numbers, so k of its T numbers are held
// max(0, P - (T - k)) .. min(k, P) times; a digit game repeats digits, so
// 0..P (P only when the group holds every digit, 0 only when none). Only the
// distinct listed numbers of the game count.
struct group_hit_range {
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    bool holds(std::int32_t hits) const { return hits >= lowest && hits <= highest; }
};
group_hit_range reachable_group_hits(std::span<const std::uint8_t> numbers, const group_number_limits& game);
// "0到2", or "6" when the range holds one count.
std::string hit_range_text(const group_hit_range& r);

// Why no bet can meet a number group (none of its hit counts can be held):
// "命中个数只能是0到2，6没有一注能满足"; empty when some count can be met.
std::string group_hits_unmet(std::span<const std::uint8_t> numbers, std::span<const std::int32_t> hits,
                             const group_number_limits& game);
// The group's numbers as the lists write them: "01 02" on a lotto, "1 3" on a digit game.
std::string group_numbers_text(std::span<const std::uint8_t> numbers, const group_number_limits& game);

// Appending: fills the whole next row (compiled left empty). A full table is
// refused with the capacity message ("最多可添加1000个自定义指标条件" and the
// like), as is a list longer than a row holds; false then and nothing changes.
bool append_formula_condition(tselfzb& table, const formula_condition_input& row);
bool append_formula_condition(tfqgl_selfzb& table, const formula_condition_input& row);
bool append_group_condition(number_group_table& table, const group_condition_input& row);
// Whether some bet of the current game can meet the number group; when none
// can, a message naming the group says why (group_hits_unmet).
bool meetable_group_told(std::span<const std::uint8_t> numbers, std::span<const std::int32_t> hits);
// How every window that makes a number group adds it: a group no bet of the
// current game can meet (group_hits_unmet) is refused with a message naming
// the group, then as append_group_condition.
bool append_meetable_group(number_group_table& table, const group_condition_input& row);
bool append_group_condition(tail_group_table& table, const group_condition_input& row);

// Deleting row i moves every later row down by one; i outside 1..count is a
// range error.
void delete_condition_row(tselfzb& table, std::int32_t i);
void delete_condition_row(number_group_table& table, std::int32_t i);
void delete_condition_row(tail_group_table& table, std::int32_t i);

// Emptying the group tables: number_count of every row and the count to 0.
void clear_number_group_conds();
void clear_tail_group_conds();

// ---------------------------------------------------------------- the builder's own tables

// One indicator of the common-indicator table with the user's choices on it.
struct tloadzbinfo_data {
    std::string name;
    std::string code;
    std::uint8_t selected = 0;
    std::uint8_t tolerant = 0;
    std::array<std::int32_t, max_condition_values> values{};
    std::int32_t value_count = 0;
};

// Rows 0..Capacity-1 reached by index and allocated in blocks when first
// written, so a table of large rows costs only the blocks its rows use; a row
// read before its block exists reads as a fresh one.
template <class Row, std::size_t Capacity, std::size_t Block = 32>
class block_rows {
public:
    block_rows() = default;
    block_rows(const block_rows& other) { *this = other; }
    block_rows(block_rows&&) noexcept = default;
    block_rows& operator=(const block_rows& other) {
        if (this == &other) return *this;
        for (std::size_t b = 0; b < blocks_.size(); ++b)
            blocks_[b] = other.blocks_[b] ? std::make_unique<std::array<Row, Block>>(*other.blocks_[b]) : nullptr;
        return *this;
    }
    block_rows& operator=(block_rows&&) noexcept = default;
    ~block_rows() = default;

    Row& operator[](std::size_t i) {
        auto& block = blocks_[i / Block];
        if (!block) block = std::make_unique<std::array<Row, Block>>();
        return (*block)[i % Block];
    }
    const Row& operator[](std::size_t i) const {
        const auto& block = blocks_[i / Block];
        if (!block) {
            static const Row fresh{};
            return fresh;
        }
        return (*block)[i % Block];
    }
    static constexpr std::size_t size() { return Capacity; }

private:
    std::array<std::unique_ptr<std::array<Row, Block>>, (Capacity + Block - 1) / Block> blocks_{};
};

struct tloadzbinfo {
    static constexpr std::int32_t capacity = 1801;
    block_rows<tloadzbinfo_data, capacity> entries;  // 0..count-1
    std::int32_t count = 0;
};

// The rows of the common-indicator table as drawn: kind -1 for a series
// header, else the index of the indicator in tloadzbinfo.
struct tloadallinfo_data {
    std::int32_t kind = -1;
    std::string name;
};

struct tloadallinfo {
    static constexpr std::int32_t capacity = 1800;
    std::array<tloadallinfo_data, capacity> rows{};  // 0..count-1
    std::int32_t count = 0;
};

// One advanced row. selected, tolerant and text are what its " 选择 " box,
// " 容错 " box and edit box hold.
struct tfuncpart_data {
    std::string caption;
    std::string formula;
    formula_handle compiled;
    std::uint8_t selected = 0;
    std::uint8_t tolerant = 0;
    std::string text;
};

struct tfuncpart {
    static constexpr std::int32_t capacity = 100;
    std::int32_t count = 0;
    std::array<tfuncpart_data, capacity> rows{};  // 0..count-1
};

// One ticked advanced row of the current command. compiled points at the
// advanced row's formula (owned there).
struct tfuncpart_collect_data {
    std::string text;
    std::string formula;
    const tbtreenode* compiled = nullptr;
    std::int32_t row = 0;
    std::uint8_t tolerant = 0;
};

struct tfuncpart_collect {
    static constexpr std::int32_t capacity = 100;
    std::int32_t count = 0;
    std::array<tfuncpart_collect_data, capacity> rows{};  // 0..count-1
};

}  // namespace luvaro
