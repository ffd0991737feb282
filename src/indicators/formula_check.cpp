/*
 * Routes a typed formula by its prefix: marked text is tried on the interpreter at the last draw,
 * other text goes to the compiler's fault search. Both paths give an optional fault, empty meaning
 * accepted. Its column counts from 1 over the whole text, marker included, and 0 means no known
 * place.
 */
#include "indicators/formula_check.h"

#include "data/data_globals.h"
#include "data/draw_table.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"

namespace luvaro {

namespace {

constexpr std::string_view interpreter_marker = "[q]";

// The caller must have matched the marker first: substr throws on text shorter than it.
std::optional<formula_fault> interpreter_fault(std::string_view formula) {
    const std::string_view text = formula.substr(interpreter_marker.size());
    if (text.empty()) return formula_fault{"“[q]”后面缺少公式", static_cast<std::int32_t>(formula.size()) + 1};
    if (working_draw_data.RecordCount() == 0) return std::nullopt;
    // Last() moves the shared cursor; the guard puts it back on every return.
    cursor_guard keep(working_draw_data);
    working_draw_data.Last();
    std::int32_t value = 0;
    try {
        if (formula_interpreter.Evaluate(text, value)) return std::nullopt;
    } catch (const error&) {
        // an arithmetic fault at this draw is no fault of the text
        return std::nullopt;
    }
    formula_fault f;
    f.message = formula_interpreter.failed_silently() ? "公式不能解释" : formula_interpreter.error_text();
    const std::int32_t at = formula_interpreter.error_position();
    // Shifts past the 3-character marker: position 2 becomes column 5.
    f.column = at > 0 ? at + static_cast<std::int32_t>(interpreter_marker.size()) : 0;
    return f;
}

}  // namespace

std::optional<formula_fault> user_formula_fault(std::string_view formula) {
    if (formula.starts_with(interpreter_marker)) return interpreter_fault(formula);
    return find_formula_fault(formula);
}

std::string formula_fault_text(std::string_view formula, const formula_fault& fault) {
    std::string text = "公式“" + std::string(formula) + "”有误：";
    if (fault.column > 0) {
        std::int32_t characters = 0;
        // UTF-8 continuation bytes are skipped, so a Chinese character counts once.
        for (char ch : formula)
            if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++characters;
        text += "第" + std::to_string(fault.column) + "个字符处";
        // "z_num1+" has 7 characters, so column 8 lies past its end.
        if (fault.column > characters) text += "（公式末尾）";
        text += "，";
    }
    return text + fault.message + "。";
}

bool accept_user_formula(std::string_view formula) {
    const std::optional<formula_fault> fault = user_formula_fault(formula);
    if (!fault) return true;
    notify(formula_fault_text(formula, *fault));
    return false;
}

}  // namespace luvaro
