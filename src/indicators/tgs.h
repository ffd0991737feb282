#pragma once
// tgs: the interpreting evaluator, the second integer formula dialect. A
// stored formula that begins with "[q]" is run here (the caller removes the
// prefix): the text is read once, strictly left to right, with no operator
// precedence (2+3*4 is 20; brackets are the only grouping), names are looked
// up as indicator codes, and the result is one integer at the current period
// of working_draw_data.
//
// Dialect: decimal numbers; names (a letter, then anything up to an operator,
// ")" , a blank or the end); the operators + - * / % ! & # > < = ("!" folds the
// left value down by the right one, "&" and "#" are logical and/or); brackets,
// at most five open at once; an offset [n] before a name reads it n periods
// away; the functions max min mid abs if ref getylz getzf getylzzf getzb
// getzfylz. A blank ends the formula.
//
// Evaluate returns false with a message in error_text() for malformed text.
// Arithmetic faults (overflow, division by zero, "!" by 0), a sixth open
// bracket, a text ending right after "(" or inside an offset, a number or
// offset that does not convert, and a 31st value of "mid" raise typed errors.
// A number run into other characters ("6abc") fails the whole formula wherever
// it stands, a function's argument included; other failing arguments count
// with the value they reached.
// On every path the cursor of working_draw_data ends on the record where the
// evaluation began.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/containers.h"

namespace luvaro {

class tgs {
public:
    tgs() = default;

    // The value of text at the current period into value; false on a
    // malformed text, value then being what the evaluation had reached (an
    // empty text leaves value untouched). Every call resets all state but the
    // error text.
    bool Evaluate(std::string_view text, std::int32_t& value);

    // Message of the last failure; kept until another failure replaces it.
    const std::string& error_text() const { return error_text_; }
    // Where the last failed evaluation stopped: the 1-based character of the
    // text, and whether it failed without a message of its own.
    std::int32_t error_position() const { return error_position_; }
    bool failed_silently() const { return failed_silently_; }

private:
    enum class step : std::uint8_t { start, number, name, operator_, open, close, offset, function, stop, fail };

    char at(std::int32_t pos) const;  // '\0' past the end
    bool at_end() const { return position_ > static_cast<std::int32_t>(text_.size()); }
    std::string_view slice(std::int32_t from, std::int32_t to_excl) const;
    step fail(std::string message);
    step fail_silently();
    step fail_number_run();
    // Whether text, read as a formula, fails where a number runs into other
    // characters.
    static bool runs_number_into_text(std::string_view text);

    step run_start();
    step run_number();
    step run_name();
    step run_operator();
    step run_open();
    step run_close();
    step run_offset();
    step run_function();

    void apply();
    std::int32_t combine(std::int32_t a, std::int32_t b, char op) const;
    void restore_offset();

    std::string_view text_;  // the caller's text, for the length of one evaluation
    std::int32_t token_start_ = 1;
    std::int32_t position_ = 1;
    std::int32_t saved_record_ = 0;  // record number where the evaluation began
    std::string_view token_;
    char pending_operator_ = '\0';  // '\0': none
    std::int32_t accumulator_ = 0;
    std::int32_t operand_ = 0;
    bool offset_moved_ = false;  // an offset moved the cursor away from saved_record_
    bool ok_ = true;
    tmystack stack_;
    std::string error_text_;
    std::int32_t error_position_ = 0;
    bool failed_silently_ = false;
    bool number_run_ = false;  // the last evaluation failed on a number run into other characters
};

// Periods back until the formula had its current value again (0 at record 1;
// the number of earlier periods when it never had it). Failing evaluations
// count with the value they reached.
std::int32_t formula_omission(std::string_view text);

// |formula_omission now - formula_omission one period earlier| (0 earlier at
// record 1).
std::int32_t formula_omission_amplitude(std::string_view text);

// The omission of the formula's amplitude: formula_omission("getzf(" + text + ")").
std::int32_t formula_amplitude_omission(std::string_view text);

// Largest and smallest value of a formula over records first..last of the
// working history, evaluated with formula_interpreter; the walk stops at the
// first evaluation that fails. With no evaluation the maximum stays
// invalid_value and the minimum min_search_start.
struct tgs_max_min {
    std::int32_t maximum;
    std::int32_t minimum;
};
tgs_max_min tgs_formula_max_min(std::string_view text, std::int32_t first, std::int32_t last);

// The evaluations of a formula (prefix removed) with the cursor on records
// first..last of the working history, exactly as formula_interpreter gives
// them one record after the other: values[k] for record first + k, up to the
// first evaluation that fails (failed then true; its record is
// first + values.size()). An evaluation that raises raises here, the error of
// the earliest such record, unless a failing one comes before it. The text is
// read once and evaluated over whole columns where its form allows; other
// texts go record by record. 1 <= first and last <= RecordCount(); an empty
// range gives nothing. The cursor stays where it was.
struct tgs_column {
    std::vector<std::int32_t> values;
    bool failed = false;
};
tgs_column evaluate_tgs_column(std::string_view text, std::int32_t first, std::int32_t last);

}  // namespace luvaro
