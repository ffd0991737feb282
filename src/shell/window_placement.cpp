/*
 * Works out boxes for the main and alarm windows, and keeps the size of the one and the spot of
 * the other in the panel settings file. Placing is plain arithmetic on rectangles. The load and
 * save pairs share that one file, each pair under its own section. A load gives no value when the
 * file cannot be read, while a save reads the file afresh, changes two keys and writes it back.
 */
#include "shell/window_placement.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "platform/ini_file.h"
#include "platform/refused_files.h"
#include "platform/notifier.h"
#include "shell/user_config.h"

namespace luvaro {

namespace {

constexpr const char* section = "f_main";
constexpr const char* alarm_section = "tf_alarm";

}  // namespace

screen_rect restored_main_window(std::optional<window_extent> user_size, screen_rect free_area, window_extent frame) {
    const window_extent wanted = user_size.value_or(main_window_first);
    // Held at 1 or more, so a frame larger than the area cannot give an empty or negative box.
    const std::int32_t room_w = std::max(free_area.w - std::max(frame.width, 0), 1);
    const std::int32_t room_h = std::max(free_area.h - std::max(frame.height, 0), 1);
    screen_rect box;
    // The cap by the room comes last, so it wins over the least size: with 790 of room the width
    // is 790, not 800.
    box.w = std::min(std::max(wanted.width, main_window_least.width), room_w);
    box.h = std::min(std::max(wanted.height, main_window_least.height), room_h);
    // A 1920 wide area with a frame of 10 and a box of 1024 gives an offset of (1920 - 1024 - 10)
    // / 2 = 443.
    box.x = free_area.x + (free_area.w - box.w - std::max(frame.width, 0)) / 2;
    box.y = free_area.y + (free_area.h - box.h - std::max(frame.height, 0)) / 2;
    return box;
}

std::optional<window_extent> LoadMainWindowSize() {
    try {
        const ini_file ini = ini_file::load(panel_settings_file());
        const std::int32_t w = ini.read_int(section, "width", 0);
        const std::int32_t h = ini.read_int(section, "height", 0);
        // A missing key reads as 0, so one absent side discards both.
        if (w <= 0 || h <= 0) return std::nullopt;
        return window_extent{w, h};
    } catch (const error&) {
        return std::nullopt;
    }
}

void SaveMainWindowSize(window_extent size) {
    if (read_only() || file_refused(panel_settings_file())) return;
    try {
        // a file that cannot be read now is not written over; one damaged
        // since it was read goes aside and is written clean
        ini_file ini = ini_file::load_for_update(panel_settings_file(), max_panel_settings_line_bytes);
        ini.set_path(panel_settings_file());
        ini.write_int(section, "width", size.width);
        ini.write_int(section, "height", size.height);
        ini.save();
    } catch (const error& e) {
        notify(std::string(panel_write_error_text) + "\n" + e.what());
    }
}

std::optional<window_spot> LoadAlarmWindowSpot() {
    try {
        const ini_file ini = ini_file::load(panel_settings_file());
        // Keys are tested for presence because 0 is a valid coordinate and could not mark a
        // missing one.
        if (!ini.has_key(alarm_section, "left") || !ini.has_key(alarm_section, "top")) return std::nullopt;
        return window_spot{ini.read_int(alarm_section, "left", 0), ini.read_int(alarm_section, "top", 0)};
    } catch (const error&) {
        return std::nullopt;
    }
}

void SaveAlarmWindowSpot(window_spot spot) {
    if (read_only() || file_refused(panel_settings_file())) return;
    try {
        ini_file ini = ini_file::load_for_update(panel_settings_file(), max_panel_settings_line_bytes);
        ini.set_path(panel_settings_file());
        ini.write_int(alarm_section, "left", spot.x);
        ini.write_int(alarm_section, "top", spot.y);
        ini.save();
    } catch (const error&) {
        notify(panel_write_error_text);
    }
}

screen_rect window_at_spot(window_spot spot, std::int32_t w, std::int32_t h, screen_rect free_area) {
    screen_rect box{spot.x, spot.y, w, h};
    // The left edge is applied last and so wins when the box is too wide. In an area from 0 to
    // 1024, a 300 wide box at 900 moves to 724.
    box.x = std::max(std::min(box.x, free_area.x + free_area.w - w), free_area.x);
    box.y = std::max(std::min(box.y, free_area.y + free_area.h - h), free_area.y);
    return box;
}

}  // namespace luvaro
