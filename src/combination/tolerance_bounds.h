#pragma once
// The two 总容错 boxes of rizu, read as every filter run reads them.
#include <optional>
#include <string>

#include "combination/combination_builder.h"

namespace luvaro {

// Why the 总容错 bounds stop a run, and which of the two boxes to mark: a
// bound that is no whole number of 0 or more (each is read in every run,
// ticked or not), or, ticked, a lower bound above the upper one, which no
// bet can meet (both named). Nothing when the run can read them.
struct tolerance_fault {
    std::string message;
    bool from = false;
    bool to = false;
};
inline constexpr const char* tolerance_from_name = "总容错下限";
inline constexpr const char* tolerance_to_name = "总容错上限";
std::optional<tolerance_fault> tolerance_refusal(const filter_settings& s);

}  // namespace luvaro
