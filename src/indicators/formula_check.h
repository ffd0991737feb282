#pragma once
// The check a formula typed by the user passes before it is stored or
// analysed: it must compile (a "[q]" formula must read with the interpreter),
// and when it does not, the user is told what is wrong and at which character.
#include <optional>
#include <string>
#include <string_view>

#include "indicators/formula_compiler.h"

namespace luvaro {

// Nothing when the formula compiles, or, for a "[q]" formula, when the
// interpreter reads it at the last draw of the working history (an empty
// history cannot tell; such a formula is taken). Otherwise its first fault.
std::optional<formula_fault> user_formula_fault(std::string_view formula);

// The message for a fault of formula: "公式“z_num1+”有误：第8个字符处（公式末尾），运算符
// “+”后面缺少指标或数据。"; without the place when the column is 0.
std::string formula_fault_text(std::string_view formula, const formula_fault& fault);

// Tells the fault (notifier) when there is one; true when the formula may be
// stored.
bool accept_user_formula(std::string_view formula);

}  // namespace luvaro
