#pragma once
// How a message shows its text: whatever a message quotes, its box fits the
// screen. notify and confirm show every text so.
#include <cstddef>
#include <string>
#include <string_view>

namespace luvaro {

// text as a message shows it: a quote (between “ and ”) longer than
// max_quote_characters characters or holding a line break keeps its first
// characters, line breaks drawn as ↵, and says how many characters it had;
// a text still longer than max_message_characters characters or
// max_message_lines lines is cut there, saying how long it was. Cuts fall
// between UTF-8 characters.
inline constexpr std::size_t max_quote_characters = 60;
inline constexpr std::size_t max_message_characters = 1500;
inline constexpr std::size_t max_message_lines = 30;
std::string shown_text(std::string_view text);

}  // namespace luvaro
