#include "controls/controls_globals.h"

namespace luvaro {

Tf_chart_set* f_chart_set = nullptr;
Tf_jzset* f_jzset = nullptr;

}  // namespace luvaro
