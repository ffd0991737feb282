#include "platform/platform_globals.h"

namespace luvaro {

std::array<rgb_image, 5> ball_strips;
rgb_image zbzs_bg_bitmap;
std::int32_t screen_width = 0;
std::int32_t screen_height = 0;
std::set<std::string> refused_files;
bool start_up_messages_held = false;
std::set<std::string> start_up_messages_shown;
// (not reset: the window layer sets it for the life of a step)
void (*step_point_installed)() = nullptr;

void reset_platform_globals() {
    ball_strips = {};
    zbzs_bg_bitmap = {};
    screen_width = 0;
    screen_height = 0;
    refused_files.clear();
    start_up_messages_held = false;
    start_up_messages_shown.clear();
}

}  // namespace luvaro
