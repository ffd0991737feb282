#include "skin/skin_globals.h"

namespace luvaro {

gradient_cache skin_gradient_cache;
std::array<skin_colour, system_colour_count> skin_system_colours{};
std::function<void(int)> skin_timer_start;
// The manager is defined before the components so that it outlives them.
std::unique_ptr<TSkinManager> skin_manager;
TSkinShelf SkinShelf1;
TSkinSource SkinSource1;

namespace {
const bool colours_set = [] {
    reset_system_colours();
    return true;
}();
}  // namespace

void reset_skin_globals() {
    SkinSource1.reset();
    SkinShelf1.Store.Clear();
    skin_manager.reset();
    skin_timer_start = nullptr;
    reset_gradient_cache();
    reset_system_colours();
}

}  // namespace luvaro
