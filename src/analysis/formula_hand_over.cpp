/*
 * Defines the shared hook; calling it while empty throws std::bad_function_call.
 */
#include "analysis/formula_hand_over.h"

namespace luvaro {

std::function<bool(const handed_formula_condition&)> hand_formula_condition;

}  // namespace luvaro
