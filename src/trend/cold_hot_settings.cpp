/*
 * Turns three typed texts into one triple and writes a triple into an INI file under the user's
 * config folder.
 */
#include "trend/cold_hot_settings.h"

#include <cstdlib>

#include "controls/more_charts_views.h"  // parse_box_number
#include "platform/ini_file.h"

namespace luvaro {

std::optional<cold_hot_triple> parse_cold_hot_texts(std::string_view periods, std::string_view cold,
                                                     std::string_view hot) {
    const auto p = parse_box_number(periods), c = parse_box_number(cold), h = parse_box_number(hot);
    if (!p || !c || !h) return std::nullopt;
    return cold_hot_triple{*p, *c, *h};
}

std::string user_registry_path() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // An empty XDG_CONFIG_HOME counts as unset; without HOME the path starts at ./.config,
    // relative to the working directory.
    if (xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : ".") + "/.config";
    }
    return base + "/luvaro/registry.ini";
}

void write_cold_hot_registry(const std::string& path, const cold_hot_triple& values) {
    // Loaded before writing so that the save carries the file's other entries along.
    ini_file f = ini_file::load(path);
    f.set_path(path);
    f.write_int(cold_hot_registry_section, "qs", values[0]);
    f.write_int(cold_hot_registry_section, "coldcs", values[1]);
    f.write_int(cold_hot_registry_section, "hotcs", values[2]);
    f.save();
}

}  // namespace luvaro
