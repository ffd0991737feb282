#pragma once
// What the indicator analysis view is told about the value it charts besides
// the value column itself.
#include <string>

namespace luvaro {

// The formula code of the charted value when it is an indicator (the lower-case
// formula that filled the column); empty when the value is no formula.
extern std::string cur_zb_code;
// The formula text to use when cur_zb_code is empty.
extern std::string cur_zb_gs;

void reset_analysis_globals();

}  // namespace luvaro
