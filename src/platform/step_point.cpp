/*
 * Forwards each progress point to the function held in step_point_installed, if one is set.
 */
#include "platform/step_point.h"

#include "platform/platform_globals.h"

namespace luvaro {

void step_point() {
    if (step_point_installed != nullptr) step_point_installed();
}

void set_step_point_hook(step_point_hook hook) { step_point_installed = hook; }

}  // namespace luvaro
