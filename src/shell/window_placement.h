#pragma once
// Where the main window stands when it is not maximised: a size that shows
// its pages, inside the screen's free area with its caption on the screen,
// and the size the user gave it last, kept in save/control.ini.
#include <cstdint>
#include <optional>

#include "platform/window_placement.h"

namespace luvaro {

struct window_extent {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const window_extent&) const = default;
};

// The smallest restored main window that shows its pages, and the size of a
// first run.
inline constexpr window_extent main_window_least{800, 560};
inline constexpr window_extent main_window_first{1024, 700};

// The restored main window's box in a free area (the screen without its
// panels): the user's size, or main_window_first without one, at least
// main_window_least and no larger than the area less frame (the desktop's
// caption and borders around the box), centred in the area so that the
// caption lies inside it. An area smaller than the least size gets the whole area.
screen_rect restored_main_window(std::optional<window_extent> user_size, screen_rect free_area, window_extent frame);

// The user's size of the main window from save/control.ini ([f_main] width
// and height); nothing when it holds none or cannot be read.
std::optional<window_extent> LoadMainWindowSize();
// Writes the size there, keeping the rest of the file. Nothing is written in
// a read-only run, nor over a file that cannot be read. Never raises: a file
// that cannot be read or written is told with panel_write_error_text.
void SaveMainWindowSize(window_extent size);

// Where the user moved the alarm window (its top left), kept in
// save/control.ini ([tf_alarm] left and top): later alarms show there
// instead of sliding in over the page at the bottom right.
struct window_spot {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const window_spot&) const = default;
};
std::optional<window_spot> LoadAlarmWindowSpot();
// Nothing is written in a read-only run, nor over a file that cannot be read.
void SaveAlarmWindowSpot(window_spot spot);
// The box of a w x h window at the user's spot, moved into the free area
// where the screen has become smaller since (a box larger than the area
// keeps its top left in the area).
screen_rect window_at_spot(window_spot spot, std::int32_t w, std::int32_t h, screen_rect free_area);

}  // namespace luvaro
