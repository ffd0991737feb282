#include "controls/controls_globals.h"

namespace luvaro {

Tf_chart_set* f_chart_set = nullptr;
Tf_jzset* f_jzset = nullptr;
std::int32_t wheel_step_count = 0;

}  // namespace luvaro
