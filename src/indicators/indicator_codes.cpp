/*
 * Gives the value of an indicator code, either at the record where the cursor of working_draw_data
 * stands or for a whole run of records. Both paths look the code up in one table, built on first
 * use, whose entries say how the value is computed and from which routine or fields.
 * indicator_value works at the cursor, so the helpers that look back at earlier records hold a
 * cursor_guard while they move it. code_values covers a run mostly through evaluation nodes and
 * packed columns, and must agree with indicator_value record for record. Codes outside the table
 * go to combined_code_value.
 */
#include "indicators/indicator_codes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/checked_columns.h"
#include "indicators/function_nodes.h"
#include "indicators/history_indicators.h"
#include "indicators/identifiers.h"
#include "indicators/indicator_globals.h"
#include "indicators/tgs.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// Selects the branch taken in indicator_value and in code_values; a new kind needs a case in both
// switches, or the single-record and range results part ways.
enum class code_kind : std::uint8_t {
    callback,            // the indicator's own value
    scratch,             // field 10 of the current record
    line_sum,            // field i + field j
    line_difference,     // field i - field j
    tail,                // the indicator's value mod 10
    omission,            // indicator_omission
    omission_amplitude,  // indicator_omission_amplitude
    amplitude,           // indicator_amplitude
    formula_amplitude,   // formula_amplitude of the text in `formula`
};

// Which members count depends on kind: the line kinds read i and j, formula_amplitude reads
// formula, scratch reads none of them, and the other kinds call callback.
struct code_entry {
    code_kind kind = code_kind::callback;
    indicator_callback callback = nullptr;
    int i = 0;
    int j = 0;
    // A view, not a copy, so the text must outlive the table; the one entry that sets it uses a
    // string literal.
    std::string_view formula;
};

code_entry entry(code_kind kind, indicator_callback callback = nullptr, int i = 0, int j = 0,
                 std::string_view formula = {}) {
    return code_entry{kind, callback, i, j, formula};
}

struct text_hash {
    using is_transparent = void;
    // Together with is_transparent and std::equal_to<>, this lets find and contains take a
    // string_view without building a std::string for each lookup.
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using code_table = std::unordered_map<std::string, code_entry, text_hash, std::equal_to<>>;

// Family 1: codes that are the built-in identifiers of the same name; their
// routines come from the identifier table, so a routine bound there is reached
// here too.
constexpr std::array<std::string_view, 85> identifier_codes = {
    "z_hw",           "z_num1",         "z_num2",         "z_num3",         "z_num4",
    "z_num5",         "z_num6",         "z_num7",         "z_hz",           "z_wh",
    "z_jshe",         "z_oshe",         "z_zshe",         "z_hshe",         "z_dxqdshe",
    "z_dxqxshe",      "z_dzxqdshe",     "z_dzxqzshe",     "z_dzxqxshe",     "z_c3yshe",
    "z_c4yshe",       "z_c5yshe",       "z_0lhe",         "z_1lhe",         "z_2lhe",
    "z_gwhe",         "z_xjhe",         "z_djhe",         "z_xohe",         "z_dohe",
    "z_xzhe",         "z_dzhe",         "z_xhhe",         "z_dhhe",         "z_pd",
    "z_sd",           "z_aver",         "z_dsgs",         "z_jsgs",         "z_zsgs",
    "z_cmgs",         "z_lmzs",         "z_nmzs",         "z_wzgs",         "z_ac",
    "z_zdjj",         "z_zxjj",         "z_jjgs",         "z_gwgs",         "z_jhlx",
    "z_ohlx",         "z_zhlx",         "z_hhlx",         "z_maxlh",        "z_c3y0",
    "z_c3y1",         "z_c3y2",         "z_c4y0",         "z_c4y1",         "z_c4y2",
    "z_c4y3",         "z_c5y0",         "z_c5y1",         "z_c5y2",         "z_c5y3",
    "z_c5y4",         "z_lwr_lmgs",     "z_lwr_wmgs",     "z_lwr_rmgs",     "z_whlwr_lmgs_0",
    "z_whlwr_wmgs_0", "z_whlwr_rmgs_0", "z_whlwr_lmgs_1", "z_whlwr_wmgs_1", "z_whlwr_rmgs_1",
    "z_ylhz",         "z_num1yl_toall", "z_num2yl_toall", "z_num3yl_toall", "z_num4yl_toall",
    "z_num5yl_toall", "z_num6yl_toall", "z_num7yl_toall", "f_num1",         "f_num2",
};

// Family 1 as well: routines that only the codes reach.
struct code_only_entry {
    std::string_view name;
    indicator_callback routine;
};
// These routines are bound by address here, so they do not pass through find_identifier_routine as
// the names in identifier_codes do.
constexpr std::array<code_only_entry, 7> code_only_routines = {{
    {"z_3fq_1qgs", &builtin::z_3fq_1qgs},
    {"z_3fq_2qgs", &builtin::z_3fq_2qgs},
    {"z_3fq_3qgs", &builtin::z_3fq_3qgs},
    {"f_aver", &builtin::f_aver},
    {"f_pd", &builtin::f_pd},
    {"f_hz", &builtin::f_hz},
    {"f_cz", &builtin::f_cz},
}};

// The 21 position pairs I > J of the line sums and differences, in code order.
constexpr std::array<std::array<int, 2>, 21> line_pairs = {{
    {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5},
    {4, 1}, {5, 2}, {6, 3}, {7, 4}, {5, 1}, {6, 2}, {6, 1}, {7, 3}, {7, 2}, {7, 1},
}};

// The bases of the omission, omission-amplitude and amplitude codes.
constexpr std::array<std::string_view, 15> measured_bases = {
    "z_num1", "z_num2", "z_num3", "z_num4", "z_num5", "z_num6", "z_num7", "z_pd",
    "z_sd",   "z_aver", "z_hz",   "z_wh",   "z_hw",   "f_num1", "f_num2",
};

// Routine pointers are fetched once, while the table is built; a routine bound to an identifier
// after that is not picked up by entries already stored.
code_table build_code_table() {
    code_table t;
    // emplace leaves an existing key alone, so if a name were added twice the first entry would
    // win.
    auto add = [&t](std::string name, code_entry e) { t.emplace(std::move(name), e); };

    for (std::string_view name : identifier_codes)
        add(std::string(name), entry(code_kind::callback, find_identifier_routine(name)));
    for (const code_only_entry& e : code_only_routines) add(std::string(e.name), entry(code_kind::callback, e.routine));
    add("test", entry(code_kind::scratch));

    // The pair {2, 1} yields xh21, field 2 + field 1, and xc21, field 2 - field 1. The larger
    // position comes first in both the name and the subtraction.
    for (const auto& [i, j] : line_pairs) {
        const std::string digits = std::to_string(i) + std::to_string(j);
        add("xh" + digits, entry(code_kind::line_sum, nullptr, i, j));
        add("xc" + digits, entry(code_kind::line_difference, nullptr, i, j));
    }

    for (int k = 1; k <= 7; ++k) {
        const std::string base = "z_num" + std::to_string(k);
        add(base + "_w", entry(code_kind::tail, find_identifier_routine(base)));
    }

    // From z_hz come z_hzyl, z_hzylzf and z_hzzf, all sharing the routine of z_hz. compiled_form
    // takes these suffixes apart again and checks against the same list of bases, so both must
    // change together.
    for (std::string_view base : measured_bases) {
        const indicator_callback routine = find_identifier_routine(base);
        add(std::string(base) + "yl", entry(code_kind::omission, routine));
        add(std::string(base) + "ylzf", entry(code_kind::omission_amplitude, routine));
        add(std::string(base) + "zf", entry(code_kind::amplitude, routine));
    }

    add("z_ylhzzf", entry(code_kind::formula_amplitude, nullptr, 0, 0, "z_ylhz"));
    return t;
}

// The function-local static is built on the first call and never changed afterwards, which keeps
// references and iterators into it valid.
const code_table& plain_codes() {
    static const code_table table = build_code_table();
    return table;
}

// One step back; false at record 1 (or in an empty table, which has no record
// to move to).
bool step_back_one() {
    if (working_draw_data.RecordCount() == 0) return false;
    return working_draw_data.MoveBy(-1) == -1;
}

}  // namespace

std::int32_t indicator_value(std::string_view code) {
    const code_table& table = plain_codes();
    const auto it = table.find(code);
    // The table has priority; only a code it lacks is tried as a combined code.
    if (it == table.end()) return combined_code_value(code);
    const code_entry& e = it->second;
    switch (e.kind) {
        case code_kind::callback: return call_indicator(e.callback);
        case code_kind::scratch: return working_draw_data.FieldValue(10);
        case code_kind::line_sum:
            return checked_add(working_draw_data.FieldValue(e.i), working_draw_data.FieldValue(e.j));
        case code_kind::line_difference:
            return checked_sub(working_draw_data.FieldValue(e.i), working_draw_data.FieldValue(e.j));
        // The remainder keeps the sign of the value in C++: 17 gives 7, while -17 would give -7.
        case code_kind::tail: return call_indicator(e.callback) % 10;
        case code_kind::omission: return indicator_omission(e.callback);
        case code_kind::omission_amplitude: return indicator_omission_amplitude(e.callback);
        case code_kind::amplitude: return indicator_amplitude(e.callback);
        case code_kind::formula_amplitude: return formula_amplitude(e.formula);
    }
    return unknown_code_value;
}

namespace {

// |v(r) - v(r - 1)| over first..last from the column of v over
// max(1, first - 1)..last; v before record 1 is 0.
void amplitudes(const std::vector<std::int32_t>& column, std::int32_t lo, std::int32_t first, std::int32_t last,
                std::int32_t* out) {
    for (std::int32_t r = first; r <= last; ++r) {
        const std::int32_t earlier = r > 1 ? column[static_cast<std::size_t>(r - 1 - lo)] : 0;
        out[r - first] = checked_abs(checked_sub(column[static_cast<std::size_t>(r - lo)], earlier));
    }
}

std::vector<std::int32_t> node_column(const tbtreenode& node, std::int32_t lo, std::int32_t hi) {
    std::vector<std::int32_t> column(static_cast<std::size_t>(hi - lo + 1));
    node.evaluate_many(period_set{lo, hi, nullptr}, column.data());
    return column;
}

}  // namespace

// Writes last - first + 1 values, out[0] belonging to record first, so out must have room for
// them. Records count from 1, and an empty range writes nothing.
void code_values(std::string_view code, std::int32_t first, std::int32_t last, std::int32_t* out) {
    if (last < first) return;
    const code_table& table = plain_codes();
    const auto it = table.find(code);
    const code_entry* e = it == table.end() ? nullptr : &it->second;
    const std::size_t n = static_cast<std::size_t>(last - first + 1);
    // Combined codes and the formula amplitude have no column form here, so each record is visited
    // with the cursor and asked through indicator_value. This loop does not put the cursor back.
    if (e == nullptr || e->kind == code_kind::formula_amplitude) {
        for (std::int32_t r = first; r <= last; ++r) {
            working_draw_data.SetRecNo(r);
            out[r - first] = indicator_value(code);
        }
        return;
    }
    // One record before first is needed as the predecessor in an amplitude; record 1 has none,
    // hence the lower limit of 1.
    const std::int32_t lo = std::max(1, first - 1);
    switch (e->kind) {
        case code_kind::callback: tbtreenode_zb(e->callback).evaluate_many(period_set{first, last, nullptr}, out); return;
        case code_kind::scratch:
            for (std::int32_t r = first; r <= last; ++r) out[r - first] = working_draw_data.Record(r).fields[10];
            return;
        case code_kind::line_sum:
        case code_kind::line_difference:
        {
            // The packed columns hold only the first compact_field_count fields; a pair reaching
            // beyond them is read from the full records below.
            if (e->i >= 0 && e->i < compact_field_count && e->j >= 0 && e->j < compact_field_count) {
                // from the packed columns
                std::copy_n(working_compact_history.field(e->i, first), n, out);
                const std::int32_t* b = working_compact_history.field(e->j, first);
                if (e->kind == code_kind::line_sum) combine_wide(out, b, n, add_op{});
                else combine_wide(out, b, n, sub_op{});
                return;
            }
            const std::int32_t sign = e->kind == code_kind::line_sum ? 1 : -1;
            bool overflowed = false;
            for (std::int32_t r = first; r <= last; ++r) {
                const auto& f = working_draw_data.Record(r).fields;
                // The sum is formed in 64 bits, where it cannot overflow. 2147483647 + 1 narrows
                // to -2147483648, which differs from the wide value and sets the flag.
                const std::int64_t v = static_cast<std::int64_t>(f[static_cast<std::size_t>(e->i)]) +
                                       sign * static_cast<std::int64_t>(f[static_cast<std::size_t>(e->j)]);
                overflowed |= v != static_cast<std::int32_t>(v);
                out[r - first] = static_cast<std::int32_t>(v);
            }
            // Thrown only after the loop, so out has already been filled with narrowed values when
            // the caller sees the exception.
            if (overflowed) throw overflow_error("整数运算溢出");
            return;
        }
        case code_kind::tail:
            tbtreenode_zb(e->callback).evaluate_many(period_set{first, last, nullptr}, out);
            for (std::size_t k = 0; k < n; ++k) out[k] %= 10;
            return;
        case code_kind::omission: {
            std::vector<formula_handle> x;
            x.push_back(std::make_unique<tbtreenode_zb>(e->callback));
            // The omission node takes the indicator node as its operand, the range counterpart of
            // indicator_omission with the same callback.
            tbtreenode_ylz(std::move(x)).evaluate_many(period_set{first, last, nullptr}, out);
            return;
        }
        case code_kind::omission_amplitude: {
            std::vector<formula_handle> x;
            x.push_back(std::make_unique<tbtreenode_zb>(e->callback));
            // Takes the omissions of lo..last as one column first, then the differences between
            // neighbouring records.
            amplitudes(node_column(tbtreenode_ylz(std::move(x)), lo, last), lo, first, last, out);
            return;
        }
        case code_kind::amplitude:
            amplitudes(node_column(tbtreenode_zb(e->callback), lo, last), lo, first, last, out);
            return;
        case code_kind::formula_amplitude: return;  // read record by record above
    }
}

// False does not mean the code has no value: indicator_value still passes such a code to
// combined_code_value.
bool is_plain_code(std::string_view code) { return plain_codes().contains(code); }

// The routine gets no arguments and reads whatever record is current, so the cursor must be in
// place before the call. The callback must not be null.
std::int32_t call_indicator(indicator_callback callback) { return callback(); }

// Rewrites a "[q]" code built on a measured base into nested function form: "[q]z_hzylzf" becomes
// "zf(ylz(z_hz))" and "[q]z_hzyl" becomes "ylz(z_hz)". Text without the prefix, or with another
// base or ending, comes back unchanged, prefix included.
std::string compiled_form(std::string_view code) {
    if (!code.starts_with("[q]")) return std::string(code);
    const std::string_view body = code.substr(3);
    struct measure {
        std::string_view suffix, before, after;
    };
    // "ylzf" must stand before "zf": the shorter suffix also matches "z_hzylzf" and would leave
    // the base "z_hzyl", which is not in measured_bases, so the code would come back unconverted.
    static constexpr measure measures[] = {{"ylzf", "zf(ylz(", "))"}, {"yl", "ylz(", ")"}, {"zf", "zf(", ")"}};
    for (const measure& m : measures) {
        if (!body.ends_with(m.suffix)) continue;
        const std::string_view base = body.substr(0, body.size() - m.suffix.size());
        if (std::ranges::find(measured_bases, base) == measured_bases.end()) return std::string(code);
        return std::string(m.before) + std::string(base) + std::string(m.after);
    }
    return std::string(code);
}

// Counts the records passed going back until the value of the current one appears again. For the
// values 3, 5, 7, 3 the last record gives 2; an equal value directly before gives 0. If the value
// never occurred earlier, the count runs to the start of the table.
std::int32_t indicator_omission(indicator_callback callback) {
    cursor_guard keep(working_draw_data);
    const std::int32_t now = call_indicator(callback);
    std::int32_t count = 0;
    working_draw_data.Prior();
    while (!working_draw_data.Bof()) {
        if (call_indicator(callback) == now) break;
        count = checked_add(count, 1);
        working_draw_data.Prior();
    }
    return count;
}

// Compares the omission here with the one a record earlier: 0 now after 4 before gives 4. The
// inner block ends the guard first, so the second omission is counted from the original record.
std::int32_t indicator_omission_amplitude(indicator_callback callback) {
    std::int32_t earlier = 0;
    {
        cursor_guard keep(working_draw_data);
        if (step_back_one()) earlier = indicator_omission(callback);
    }
    return checked_abs(checked_sub(indicator_omission(callback), earlier));
}

// A value of 95 after 110 gives 15. At record 1 the earlier value stays 0, so the result is the
// absolute value itself, as in amplitudes.
std::int32_t indicator_amplitude(indicator_callback callback) {
    std::int32_t earlier = 0;
    {
        cursor_guard keep(working_draw_data);
        if (step_back_one()) earlier = call_indicator(callback);
    }
    return checked_abs(checked_sub(call_indicator(callback), earlier));
}

// Same scheme as indicator_amplitude, but the value comes from interpreting text, with one
// interpreter serving both records. The earlier record is evaluated inside the guarded block, the
// current one after the cursor is back.
std::int32_t formula_amplitude(std::string_view text) {
    tgs interpreter;
    std::int32_t earlier = 0;
    {
        cursor_guard keep(working_draw_data);
        if (step_back_one()) interpreter.Evaluate(text, earlier);
    }
    std::int32_t now = 0;
    interpreter.Evaluate(text, now);
    return checked_abs(checked_sub(now, earlier));
}

// Only the last digit counts: 18 ends in 8 and gives 0, 23 ends in 3 and gives 1. A negative n
// with a nonzero last digit has a negative remainder, matches no case and gives 1.
std::uint8_t tail_yinyang_class(std::int32_t n) {
    switch (n % 10) {
        case 1: case 2: case 5: case 8: case 9: return 0;
        default: return 1;
    }
}

}  // namespace luvaro
