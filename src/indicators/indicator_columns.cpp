/*
 * Computes an identifier's values over a whole period set in one pass, instead of running its
 * routine once per period. forms_of_identifier matches the routine's address and hands back the
 * function to use, which writes at.size() values to out. A period set is either a list of
 * candidate records, tested for first, or a stretch of consecutive records from at.first, read
 * from working_compact_history. Sums, extremes and spans get both kinds through positions_of as
 * one column per position, so their loops need not know where the numbers came from.
 */
#include "indicators/indicator_columns.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/history_indicators.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

void record_numbers(const period_set& at, std::int32_t* out) {
    const std::size_t n = at.size();
    // Candidates share one period, so they all get the same number; a stretch of three periods
    // from record 5 gives 5, 6, 7.
    if (at.candidates != nullptr) {
        std::fill_n(out, n, at.candidates->recno);
        return;
    }
    for (std::size_t k = 0; k < n; ++k) out[k] = at.first + static_cast<std::int32_t>(k);
}

// jgf runs once and its result is repeated, so this holds only while that result does not depend
// on the period.
void separators(const period_set& at, std::int32_t* out) { std::fill_n(out, at.size(), builtin::jgf()); }

// An identifier that is one field of the record: the field's column.
template <int I>
void field_values(const period_set& at, std::int32_t* out) {
    const std::size_t n = at.size();
    if (at.candidates != nullptr) {
        // A null column means the candidates have none for this field; the values are then picked
        // out of the records one by one.
        if (const std::int32_t* column = at.candidates->field_column(I)) {
            std::copy_n(column, n, out);
            return;
        }
        for (std::size_t k = 0; k < n; ++k) out[k] = at.candidates->records[k].fields[I];
        return;
    }
    std::copy_n(working_compact_history.field(I, at.first), n, out);
}

// The working positions' columns of the stretch (P checked as the routines
// check it), or of the candidates, one column after the other.
struct position_columns {
    std::int32_t p = 0;
    std::size_t n = 0;
    // When this buffer is used, column points into it: it must not be resized once the pointers
    // are set, and a copy of the struct would still point into the original's buffer. A move keeps
    // the pointers valid.
    std::vector<std::int32_t> owned;                 // for candidates
    std::array<const std::int32_t*, 7> column{};     // column[i][k]: position i + 1 at period k
};

position_columns positions_of(const period_set& at) {
    // Seven is the length of column, so the check also bounds the loops below. A count of 0 passes
    // and leaves no columns.
    if (position_count < 0 || position_count > 7) throw range_error("下标越界");
    position_columns c;
    c.p = position_count;
    c.n = at.size();
    if (at.candidates != nullptr && at.candidates->columns != nullptr) {
        for (std::int32_t i = 0; i < c.p; ++i)
            c.column[static_cast<std::size_t>(i)] = at.candidates->field_column(i + 1);
    } else if (at.candidates != nullptr) {
        // Sized once before any address is taken. With 3 positions and 4 candidates, the second
        // position fills entries 4 to 7.
        c.owned.resize(static_cast<std::size_t>(c.p) * c.n);
        for (std::int32_t i = 0; i < c.p; ++i) {
            std::int32_t* column = c.owned.data() + static_cast<std::size_t>(i) * c.n;
            for (std::size_t k = 0; k < c.n; ++k)
                column[k] = at.candidates->records[k].fields[static_cast<std::size_t>(i + 1)];
            c.column[static_cast<std::size_t>(i)] = column;
        }
    } else {
        for (std::int32_t i = 0; i < c.p; ++i)
            c.column[static_cast<std::size_t>(i)] = working_compact_history.field(i + 1, at.first);
    }
    return c;
}

// The sum of the positions (z_hz): checked as the routine adds, from the first.
void position_sums(const period_set& at, std::int32_t* out) {
    const position_columns c = positions_of(at);
    std::fill_n(out, c.n, 0);
    std::int32_t bad = 0;
    for (std::int32_t i = 0; i < c.p; ++i) {
        // __restrict promises that out does not overlap the columns, so a caller must not pass a
        // column as out.
        const std::int32_t* __restrict x = c.column[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < c.n; ++k) {
            // Added as unsigned because signed overflow is undefined; the wrapped result is then
            // tested below.
            const auto r = static_cast<std::int32_t>(static_cast<std::uint32_t>(out[k]) + static_cast<std::uint32_t>(x[k]));
            // The sign bit is set when both operands differ in sign from the result: 2147483647 +
            // 1 wraps to -2147483648 and marks bad. Or-ing the marks keeps the loop free of
            // branches.
            bad |= (out[k] ^ r) & (x[k] ^ r);
            out[k] = r;
        }
    }
    // Tested once at the end, so out is already overwritten when this raises. An overflow in a
    // partial sum counts even if a later position would bring the total back into range.
    if (bad < 0) throw overflow_error("整数运算溢出");
}

template <bool Largest>
void position_extremes(const period_set& at, std::int32_t* out) {
    const position_columns c = positions_of(at);
    // With no positions these start values are the result.
    std::fill_n(out, c.n, Largest ? invalid_value : min_search_start);
    for (std::int32_t i = 0; i < c.p; ++i) {
        const std::int32_t* __restrict x = c.column[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < c.n; ++k) out[k] = Largest ? std::max(out[k], x[k]) : std::min(out[k], x[k]);
    }
}

// The span (z_kd): largest minus smallest, checked.
void position_spans(const period_set& at, std::int32_t* out) {
    const std::size_t n = at.size();
    std::vector<std::int32_t> smallest(n);
    // out holds the largest values until the loop below replaces them with the spans.
    position_extremes<true>(at, out);
    position_extremes<false>(at, smallest.data());
    std::int32_t bad = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t a = out[k];
        const std::int32_t b = smallest[k];
        const auto r = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
        // A difference overflows only if the operands differ in sign and the result's sign differs
        // from a's. With no positions, -999999999 - 999999999 = -1999999998 still fits.
        bad |= (a ^ b) & (a ^ r);
        out[k] = r;
    }
    if (bad < 0) throw overflow_error("整数运算溢出");
}

}  // namespace

// The explicit matches come first, so a routine listed here gets its many form even if forms_of
// knows it too.
identifier_forms forms_of_identifier(indicator_callback routine) {
    identifier_forms forms;
    if (routine == &builtin::zqs) {
        forms.many = &record_numbers;
    } else if (routine == &builtin::jgf) {
        forms.many = &separators;
    } else if (routine == &builtin::z_num1) {
        forms.many = &field_values<1>;
        forms.field = 1;
    } else if (routine == &builtin::z_num2) {
        forms.many = &field_values<2>;
        forms.field = 2;
    } else if (routine == &builtin::z_num3) {
        forms.many = &field_values<3>;
        forms.field = 3;
    } else if (routine == &builtin::z_num4) {
        forms.many = &field_values<4>;
        forms.field = 4;
    } else if (routine == &builtin::z_num5) {
        forms.many = &field_values<5>;
        forms.field = 5;
    } else if (routine == &builtin::z_num6) {
        forms.many = &field_values<6>;
        forms.field = 6;
    } else if (routine == &builtin::z_num7) {
        forms.many = &field_values<7>;
        forms.field = 7;
    } else if (routine == &builtin::test) {
        forms.many = &field_values<10>;
        forms.field = 10;
    } else if (routine == &builtin::z_hz) {
        forms.many = &position_sums;
    } else if (routine == &builtin::z_zds) {
        forms.many = &position_extremes<true>;
    } else if (routine == &builtin::z_zxs) {
        forms.many = &position_extremes<false>;
    } else if (routine == &builtin::z_kd) {
        forms.many = &position_spans;
    } else if (const current_draw_forms* f = builtin::forms_of(routine)) {
        forms.over_records = f->over_records;
        forms.over_compact = f->over_compact;
    } else {
        forms.many = builtin::history_many_of(routine);
    }
    return forms;
}

}  // namespace luvaro
