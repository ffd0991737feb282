#pragma once
// Global state of the indicators and the formula language. Only the
// user-interface thread touches it.
#include <array>
#include <cstdint>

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

// Fills operator_dictionary with the twelve operators, in their fixed order.
void fill_operator_dictionary();

// Back to the state before start-up. For tests.
void reset_indicator_globals();

}  // namespace luvaro
