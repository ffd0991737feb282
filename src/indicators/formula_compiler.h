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
#include <array>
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

// Where and why a text did not compile: the first piece, in the order the
// compiler reads the text, that fails, and the reason in the user's words.
struct compile_failure {
    std::string message;  // empty when no piece was blamed
    // Byte offset of the piece in `text` (text.size() when something is
    // missing at the end).
    std::size_t offset = 0;
    // The text the offset counts in: the formula after macro expansion, or
    // the formula as given when its macros are malformed.
    std::string text;
    bool malformed_macro = false;
};

// The operator dictionary as a table by character: the level of each operator
// character, negative for any other; read once per compilation instead of
// once per character. Shared by the integer and the real-valued compilers.
class operator_level_table {
public:
    operator_level_table();
    std::int32_t operator()(char c) const { return level_[static_cast<unsigned char>(c)]; }

private:
    std::array<std::int32_t, 256> level_{};
};

// The formula compiler: turns the text of a formula into a tree of nodes to evaluate.
class tmycompiler {
public:
    // The compiled formula, or an empty handle when the text does not compile.
    formula_handle Compile(std::string_view text) const;
    // The same; when the text does not compile, `failure` (not null) tells
    // where and why.
    formula_handle Compile(std::string_view text, compile_failure* failure) const;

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
    class compilation;  // one compilation: the operator table and where a failure is recorded
    // What an empty piece lacks, for the message: the whole formula, an
    // argument of a call, the operand before or after an operator.
    struct piece_role;
    formula_handle compile_piece(std::string_view text, int depth, const piece_role& role, compilation& c) const;
    formula_handle compile_call(std::string_view text, int depth, compilation& c) const;
    formula_handle compile_split(std::string_view text, int depth, compilation& c) const;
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

// A formula text split at its operator (find_split_operator over the
// operator dictionary): the operator, where it stands and the operand texts
// on either side. Nothing when the text holds no operator.
struct operator_split {
    std::size_t at;
    char op;
    std::string_view left;
    std::string_view right;
};
std::optional<operator_split> split_at_operator(std::string_view text, const operator_level_table& levels);

// Brackets enclosing the whole text removed, as often as they do: ((a+b))
// gives a+b, (a)+(b) stays, () gives the empty text.
std::string_view strip_enclosing_brackets(std::string_view text);

// Nothing but spaces and control characters (or nothing at all): no formula.
bool is_blank_formula_text(std::string_view text);

// What is wrong with a formula text that does not compile, and where: the
// message in the user's words and the 1-based character of the text at which
// it goes wrong (one past the last character when something is missing at the
// end; 0 when the place cannot be told, after macro expansion).
struct formula_fault {
    std::string message;
    std::int32_t column = 0;

    bool operator==(const formula_fault&) const = default;
};

// Nothing when formula_compiler compiles the text; otherwise, after a check of
// blanks and unpaired brackets over the whole text, the compiler's failure.
std::optional<formula_fault> find_formula_fault(std::string_view text);

// The check run before a user formula is stored: an empty text, a blank, and
// unequal counts of "(" and ")" or of "[" and "]". The last failed check's
// message is shown; false when one failed.
bool check_formula_syntax(std::string_view text);

}  // namespace luvaro
