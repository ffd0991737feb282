#pragma once
// Shared state below every painter: the size of the screen and the pictures
// start-up reads for the charts (the ball strips and the chart background).
// The shell fills it; the grids and charts of controls paint with it.
#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "platform/pictures.h"

namespace luvaro {

// pic/pic1.bmp .. pic/pic5.bmp (strip k serves ball sprite kind k + 1) and the
// background tile of the indicator trend charts. A picture that could not be
// read is white, in its usual size.
extern std::array<rgb_image, 5> ball_strips;
extern rgb_image zbzs_bg_bitmap;

// Cell sizes of the five strips; each strip holds ten cells side by side.
inline constexpr std::int32_t ball_strip_cell_sizes[5] = {18, 46, 25, 18, 18};
inline constexpr std::int32_t ball_strip_cells = 10;

// Size of the primary screen in pixels.
extern std::int32_t screen_width;
extern std::int32_t screen_height;

// The files a load of this run refused, as absolute normal paths; see
// refused_files.h.
extern std::set<std::string> refused_files;

// While start-up runs (start_up_messages_held), the messages it showed, as
// caption and text: several windows read the same file as they are built,
// and what is wrong with it is told once. See notifier.h.
extern bool start_up_messages_held;
extern std::set<std::string> start_up_messages_shown;

// What a long step's progress point does (step_point.h); set by the window
// layer while a step runs.
extern void (*step_point_installed)();

// Back to the state before start-up. For tests.
void reset_platform_globals();

}  // namespace luvaro
