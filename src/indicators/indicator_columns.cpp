#include "indicators/indicator_columns.h"

#include <algorithm>

#include "indicators/builtin_indicators.h"
#include "indicators/history_indicators.h"

namespace luvaro {
namespace {

void record_numbers(const period_set& at, std::int32_t* out) {
    const std::size_t n = at.size();
    if (at.candidates != nullptr) {
        std::fill_n(out, n, at.candidates->recno);
        return;
    }
    for (std::size_t k = 0; k < n; ++k) out[k] = at.first + static_cast<std::int32_t>(k);
}

void separators(const period_set& at, std::int32_t* out) { std::fill_n(out, at.size(), builtin::jgf()); }

}  // namespace

identifier_forms forms_of_identifier(indicator_callback routine) {
    identifier_forms forms;
    if (routine == &builtin::zqs) {
        forms.many = &record_numbers;
    } else if (routine == &builtin::jgf) {
        forms.many = &separators;
    } else if (const current_draw_forms* f = builtin::forms_of(routine)) {
        forms.over_records = f->over_records;
    } else {
        forms.many = builtin::history_many_of(routine);
    }
    return forms;
}

}  // namespace luvaro
