/*
 * Defines the one wheel counter the chart-page windows share.
 */
#include "controls/controls_globals.h"

namespace luvaro {

std::int32_t wheel_step_count = 0;

}  // namespace luvaro
