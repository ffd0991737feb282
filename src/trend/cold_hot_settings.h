#pragma once
// 冷热设置 of the distribution chart: the periods, cold bound and hot bound of
// the first cold/warm/hot triple, typed as three texts, and their copy in the
// user's registry stand-in (an INI file in the user's config folder), which
// the program writes and never reads back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace luvaro {

using cold_hot_triple = std::array<std::int32_t, 3>;  // periods, cold bound, hot bound

// The three texts, trimmed, as integers; nullopt when any of them is not one,
// so that nothing is half-changed.
std::optional<cold_hot_triple> parse_cold_hot_texts(std::string_view periods, std::string_view cold,
                                                     std::string_view hot);

// The registry stand-in: $XDG_CONFIG_HOME/luvaro/registry.ini, or
// ~/.config/luvaro/registry.ini without that variable.
std::string user_registry_path();
inline constexpr std::string_view cold_hot_registry_section = "software\\ssqsettings";

// Writes "qs", "coldcs" and "hotcs" into the section of the file at path,
// keeping everything else of the file. Raises io_error when it cannot be
// read or written (the file is then as it was).
void write_cold_hot_registry(const std::string& path, const cold_hot_triple& values);

}  // namespace luvaro
