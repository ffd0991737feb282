#pragma once
// A long step on the window thread (a game switch, a data change the windows
// follow) says where it may be looked in on: the window thread shows nothing
// while the step holds it, so the step's own points bring its wait window up
// once it has run a while (platform/ui/tf_formwait.h wait_step). Outside such
// a step a point does nothing.
namespace luvaro {

void step_point();

// What a point does; installed by the window layer while a step runs (window
// thread only). nullptr: nothing.
using step_point_hook = void (*)();
void set_step_point_hook(step_point_hook hook);

}  // namespace luvaro
