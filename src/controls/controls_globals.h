#pragma once
// The dialogs of the grid and chart controls, created on first use (null
// before); each clears its own pointer when it is destroyed.
#include <cstdint>

namespace luvaro {

class Tf_chart_set;
class Tf_jzset;
extern Tf_chart_set* f_chart_set;
extern Tf_jzset* f_jzset;

// Wheel notifications since the chart pages last acted on one (they act on
// every fifth); shared by the windows with chart pages.
extern std::int32_t wheel_step_count;

}  // namespace luvaro
