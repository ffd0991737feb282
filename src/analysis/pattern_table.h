#pragma once
// The figures of the pattern table page (特性图表): the components and their
// class columns, and the class of a value in each component.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell_globals.h"

namespace luvaro {

// The number of class columns of a component name; nullopt for no component.
std::optional<std::int32_t> component_width(std::string_view name);

// The class labels of a component, in column order.
std::vector<std::string> component_labels(std::string_view name);

// The class (0-based) of v in a component over the range lo..hi; -1 when a
// zone component finds no zone (v above hi) or the remainder is negative.
std::int32_t component_class(std::string_view name, std::int32_t v, std::int32_t lo, std::int32_t hi);

// The component list of the names in order: each first column follows the one
// before, from 1. Names that are no component are left out.
std::vector<zj1_component> component_list(std::span<const std::string> names);

// The table's column count: issue, value and every class column.
std::int32_t pattern_column_count(std::span<const zj1_component> list);

// The marked cells of a value's row: table column and label of each
// component's class (two fixed columns before the class columns).
struct pattern_cell {
    std::int32_t column = 0;
    std::string label;
    bool operator==(const pattern_cell&) const = default;
};
std::vector<pattern_cell> pattern_row(std::span<const zj1_component> list, std::int32_t v, std::int32_t lo,
                                      std::int32_t hi);

}  // namespace luvaro
