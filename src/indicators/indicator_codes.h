#pragma once
// Indicator codes: the names the interpreting evaluator (tgs) and the windows
// that fill a column per period look values up by. A code is a short text
// ("z_hz", "xh21", "z_num3yl", "c_fq_0_3_1") compared exactly, with case; its
// value is a signed 32-bit integer at the current period of working_draw_data.
// A text that is no code gives unknown_code_value, never an error.
//
// The derived measures (omission, omission amplitude, amplitude) look at the
// previous periods and put the cursor back by record number before they return
// or raise.
#include <cstdint>
#include <string>
#include <string_view>

#include "indicators/formula_nodes.h"

namespace luvaro {

// The value of a text that is neither a plain code nor a combined code.
inline constexpr std::int32_t unknown_code_value = -999;

// The value of code at the current period: one of the 188 plain codes, else a
// combined code with parameters, else unknown_code_value. Arithmetic faults
// (overflow, a parameter out of range) raise. The cursor of working_draw_data
// stands where it stood when this returns or raises.
std::int32_t indicator_value(std::string_view code);

// The values of code at records first..last of working_draw_data (1 <= first
// <= last <= RecordCount()) into out[0 .. last-first]: what indicator_value
// gives with the cursor on each, read over whole columns where the code has
// them. Raises where indicator_value raises at some record of the range,
// though not necessarily the error of the earliest one. The cursor may be
// left anywhere.
void code_values(std::string_view code, std::int32_t first, std::int32_t last, std::int32_t* out);

// An interpreter text that is one derived measure of a measured code
// ("[q]f_num1yl", "[q]f_num1ylzf", "[q]f_num1zf") as the compiled formula of
// the same value at a period after the first ("ylz(f_num1)",
// "zf(ylz(f_num1))", "zf(f_num1)"), for a filter that only compiles; any
// other code unchanged.
std::string compiled_form(std::string_view code);

// True when code is one of the plain codes (no parameters).
bool is_plain_code(std::string_view code);

// The value of a combined code (code words c_cz .. c_zhfx, with parameters),
// unknown_code_value when the text holds no code word.
std::int32_t combined_code_value(std::string_view code);

// Calls the callback; the derived measures reach their indicator only here.
std::int32_t call_indicator(indicator_callback callback);

// Periods back from the current one until the indicator had its current value
// again: 0 when the previous period had it and at record 1; the number of
// earlier periods when none had it.
std::int32_t indicator_omission(indicator_callback callback);

// |omission now - omission one period earlier|, the earlier one taken as 0 at
// record 1.
std::int32_t indicator_omission_amplitude(indicator_callback callback);

// |value now - value one period earlier|, the earlier one taken as 0 at
// record 1 (so there the amplitude is |value|).
std::int32_t indicator_amplitude(indicator_callback callback);

// The amplitude of a formula of the interpreting dialect, each of its two
// evaluations by a fresh interpreter; a failing evaluation contributes the
// value it reached.
std::int32_t formula_amplitude(std::string_view text);

// Tail class of a drawn number: 0 for tails 1, 2, 5, 8, 9; 1 for 0, 3, 4, 6, 7.
std::uint8_t tail_yinyang_class(std::int32_t n);

}  // namespace luvaro
