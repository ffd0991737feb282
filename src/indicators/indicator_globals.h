#pragma once
// Global state of the indicators and the formula language. Only the
// user-interface thread touches it.
#include <array>
#include <cstdint>
#include <string>

#include "data/containers.h"
#include "indicators/builtin_indicators.h"
#include "indicators/formula_compiler.h"
#include "indicators/history_indicators.h"
#include "indicators/tgs.h"
#include "indicators/zones.h"

namespace luvaro {

// Zone tables over main_min..main_max, indexed by zone count (2..15 in use).
extern std::array<zone_table, max_zone_count + 1> zone_tables;

// The grouped value order built last by build_value_order.
extern value_order_table value_order;

// The value of the default indicator routine and the start of maximum
// searches; an identifier whose routine gives it when compiled is rejected.
inline constexpr std::int32_t invalid_value = -999999999;
// The start of minimum searches.
inline constexpr std::int32_t min_search_start = 999999999;

// Operator characters of the formula language and their levels (a lower level
// binds more loosely). Empty until fill_operator_dictionary runs at start-up.
extern tdictionary operator_dictionary;

// The one formula compiler everything compiles with.
extern tmycompiler formula_compiler;

// The omissions of the working history, per record, for the history-walking
// identifiers; rebuilt by itself when the history changes.
extern omission_cache history_omissions;

// The working history's fields that the identifiers of the current draw read,
// packed, for whole-column evaluation; rebuilt by itself when they change.
extern compact_history working_compact_history;

// The one interpreter of "[q]" formulas (the prefix removed).
extern tgs formula_interpreter;

// The main numbers of the period last classified by classify_cold_warm_hot.
extern tseqlist lwr_cold_numbers;
extern tseqlist lwr_warm_numbers;
extern tseqlist lwr_hot_numbers;

// The three-digit group numbers in ascending order, entries 1..120, 1..90 and
// 1..220 (entry 0 unused); filled by build_three_digit_group_tables.
extern std::array<std::int32_t, 121> z6_numbers;  // digits strictly rising
extern std::array<std::int32_t, 91> z3_numbers;   // one digit repeated, not falling
extern std::array<std::int32_t, 221> zx_numbers;  // digits not falling

// The key formula of each magic algorithm ("妙算", "巧算", "智算", "慧算").
extern std::array<std::string, 4> magic_key_formulas;

// The cell a vertical trend chart asks an fbd_ formula to classify: its value,
// whether the chart is in selection mode (0 while it draws its rows, 1 after
// the user selected cells), the chart's value range and which values of
// 0..2000 are selected. The chart sets them; the fbd_ functions only read them.
extern std::int32_t fbd_current_value;
extern std::uint8_t fbd_selection_mode;
extern std::int32_t fbd_selection_low;
extern std::int32_t fbd_selection_high;
inline constexpr std::size_t fbd_selected_values_size = 2001;
extern std::array<std::uint8_t, fbd_selected_values_size> fbd_selected_values;

// Caption and chart range of an indicator code, as describe_indicator found
// them last.
struct tsetaccostr {
    std::string code;
    std::string caption;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;

    bool operator==(const tsetaccostr&) const = default;
};
extern tsetaccostr current_indicator_info;

// Fills operator_dictionary with the twelve operators, in their fixed order.
void fill_operator_dictionary();

// Back to the state before start-up. For tests.
void reset_indicator_globals();

}  // namespace luvaro
