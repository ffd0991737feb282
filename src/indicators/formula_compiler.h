#pragma once
// The compiler of the integer formula language: formula text to a tree of
// tbtreenode objects, evaluated by the caller once per period.
//
// The language: decimal literals (an optional leading "-" and digits), the
// built-in identifiers, calls name(arg,...), brackets, the twelve operators of
// operator_dictionary, and macros: 'name'{text} stands for (text) where it is
// written, and every later 'name' (case ignored) for the same (text).
// Blanks are never skipped: a formula with a blank outside a macro name does
// not compile, so callers remove blanks from user input first.
//
// Compiling never raises: a text that does not compile gives an empty handle
// and the caller reports a formula error in its own words.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/formula_nodes.h"

namespace luvaro {

// Compiling gives up on a formula nested deeper than this (brackets, calls and
// operators together), so that no text can exhaust the stack.
inline constexpr int max_formula_depth = 2000;
// Macro expansion gives up once the text grows beyond this many bytes.
inline constexpr std::size_t max_expanded_formula_length = 65536;

// The formula compiler: turns the text of a formula into a tree of nodes to evaluate.
class tmycompiler {
public:
    // The compiled formula, or an empty handle when the text does not compile.
    formula_handle Compile(std::string_view text) const;

    // Replaces every macro definition and use by the bracketed text. False when
    // a macro is malformed ("{" without a later "}", a "}" before the first
    // "{", a definition without a quoted, non-empty name) or the text grows
    // beyond max_expanded_formula_length; the text is then left part-expanded.
    bool ExpandMacros(std::string& text) const;

    // Removes brackets that enclose the whole text, repeatedly: ((a+b)) becomes
    // a+b, (a)+(b) stays, () becomes empty.
    void StripBrackets(std::string& text) const;

    // A decimal literal: an optional leading "-" followed by one or more digits.
    bool IsNumber(std::string_view text) const;

    // An ASCII letter followed by ASCII letters, digits and "_".
    bool IsIdentifier(std::string_view text) const;

    // A call name(arguments) of a function of the function-name table whose
    // node exists, or an empty handle.
    formula_handle CompileCall(std::string_view text) const;

    // A built-in identifier bound to its routine, or an empty handle. The
    // routine is run once at the current period: a routine that gives
    // invalid_value there (the default routine of every unknown name always
    // does) is rejected.
    formula_handle CompileIdentifier(std::string_view text) const;

private:
    struct operator_levels;  // the operator dictionary as a table by character
    formula_handle compile_piece(std::string_view text, int depth, const operator_levels& ops) const;
    formula_handle compile_call(std::string_view text, int depth, const operator_levels& ops) const;
    formula_handle compile_split(std::string_view text, int depth, const operator_levels& ops) const;
};

// The parts of a text that is one call name(arguments): the name and the
// argument texts, split at every "," outside inner brackets ("f()" has one
// empty argument). Nothing when the text is not a single call (it must end in
// the ")" that closes its first "(") or has more than max_call_arguments
// arguments. Shared by the integer and the real-valued compilers.
struct call_parts {
    std::string_view name;
    std::vector<std::string_view> arguments;
};
std::optional<call_parts> split_call(std::string_view text);

// Where a formula text splits into its two operands: the operator outside the
// fewest brackets, among those the loosest binding (the lowest level), among
// those the rightmost, so that operators of one level group from the left.
// level_of(c) is the level of an operator character, negative for any other.
// npos when the text holds no operator.
template <class LevelOf>
std::size_t find_split_operator(std::string_view text, LevelOf level_of) {
    long long best_depth = std::numeric_limits<long long>::max();
    std::int32_t best_level = std::numeric_limits<std::int32_t>::max();
    std::size_t best_at = std::string_view::npos;
    long long bracket_depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') {
            ++bracket_depth;
        } else if (c == ')') {
            --bracket_depth;
        } else {
            const std::int32_t level = level_of(c);
            if (level < 0) continue;
            if (bracket_depth < best_depth || (bracket_depth == best_depth && level <= best_level)) {
                best_depth = bracket_depth;
                best_level = level;
                best_at = i;
            }
        }
    }
    return best_at;
}

// What is wrong with a formula text that does not compile, and where: the
// message in the user's words and the 1-based character of the text at which
// it goes wrong (one past the last character when something is missing at the
// end; 0 when the place cannot be told, after macro expansion).
struct formula_fault {
    std::string message;
    std::int32_t column = 0;

    bool operator==(const formula_fault&) const = default;
};

// Nothing when formula_compiler compiles the text; otherwise the first fault
// met when the text is read the way the compiler reads it.
std::optional<formula_fault> find_formula_fault(std::string_view text);

// The check run before a user formula is stored: an empty text, a blank, and
// unequal counts of "(" and ")" or of "[" and "]". The last failed check's
// message is shown; false when one failed.
bool check_formula_syntax(std::string_view text);

}  // namespace luvaro
