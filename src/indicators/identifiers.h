#pragma once
// The identifiers of the integer formula language: the fixed table that binds
// each built-in name ("z_hz", "z_num1", "zqs" ...) to its indicator routine.
// Names compare exactly, with case. This table is the one place a new built-in
// identifier is added.
#include <span>
#include <string_view>

#include "indicators/formula_nodes.h"

namespace luvaro {

struct identifier_entry {
    std::string_view name;
    indicator_callback routine;
};

// The 122 entries, in their fixed order.
std::span<const identifier_entry> identifier_table();

// The routine bound to name; default_indicator for a name that is not built in.
indicator_callback find_identifier_routine(std::string_view name);

}  // namespace luvaro
