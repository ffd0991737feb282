#include "trend/cold_hot_settings.h"

#include <charconv>
#include <cstdlib>

#include "platform/ini_file.h"

namespace luvaro {

namespace {

std::optional<std::int32_t> integer(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<cold_hot_triple> parse_cold_hot_texts(std::string_view periods, std::string_view cold,
                                                     std::string_view hot) {
    const auto p = integer(periods), c = integer(cold), h = integer(hot);
    if (!p || !c || !h) return std::nullopt;
    return cold_hot_triple{*p, *c, *h};
}

std::string user_registry_path() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : ".") + "/.config";
    }
    return base + "/luvaro/registry.ini";
}

void write_cold_hot_registry(const std::string& path, const cold_hot_triple& values) {
    ini_file f = ini_file::load(path);
    f.set_path(path);
    f.write_int(cold_hot_registry_section, "qs", values[0]);
    f.write_int(cold_hot_registry_section, "coldcs", values[1]);
    f.write_int(cold_hot_registry_section, "hotcs", values[2]);
    f.save();
}

}  // namespace luvaro
