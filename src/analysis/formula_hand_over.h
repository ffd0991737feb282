#pragma once
// Where the indicator analysis view hands a formula condition it exported: to
// the builder's custom indicator conditions. The builder lies above analysis,
// so the shell's windows set the hook when they are built (the combination
// side's hand_formula_conditions_to_builder), and tests set it too.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace luvaro {

struct handed_formula_condition {
    std::string name;
    std::string code;
    bool tolerant = false;  // the row takes the group's tolerance ("容错")
    std::span<const std::int32_t> values;
};

// Takes the condition; false when it was refused (the taker has told the user
// why). Unset, nothing takes a condition.
extern std::function<bool(const handed_formula_condition&)> hand_formula_condition;

}  // namespace luvaro
