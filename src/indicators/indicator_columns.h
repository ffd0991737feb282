#pragma once
// The whole-column forms of the identifiers' routines, for the identifier
// node's evaluate_many.
#include <cstddef>
#include <cstdint>

#include "indicators/builtin_indicators.h"
#include "indicators/formula_nodes.h"

namespace luvaro {

struct identifier_forms {
    // For a routine of the current draw alone: its values for an array of records.
    void (*over_records)(const draw_record* records, std::size_t n, std::int32_t* out) = nullptr;
    void (*over_compact)(const compact_record* records, const std::int32_t* columns, std::size_t n,
                         std::int32_t* out) = nullptr;
    // For a routine that looks at other periods and has a faster way than
    // period by period: its values over a period set, as evaluate_many.
    void (*many)(const period_set& at, std::int32_t* out) = nullptr;
    // For an identifier that is a field of the record (0..11): its number.
    int field = -1;
};

// The forms of routine; both empty for a routine that goes period by period.
identifier_forms forms_of_identifier(indicator_callback routine);

}  // namespace luvaro
