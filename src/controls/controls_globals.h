#pragma once
// State the grid and chart controls share; their dialogs are declared beside
// them in controls/ui/.
#include <cstdint>

namespace luvaro {

// Wheel notifications since the chart pages last acted on one (they act on
// every fifth); shared by the windows with chart pages.
extern std::int32_t wheel_step_count;

}  // namespace luvaro
