#pragma once
// The shipped help pages as the help window shows them.
#include <string>
#include <string_view>

namespace luvaro {

// The page's HTML with each line break (and the blanks around it) taken out
// where Chinese text ends the line, or a tag ends it and Chinese follows:
// HTML shows a line break as a blank, which would stand between two Chinese
// sentences. Breaks after Latin words, and blanks written within a line,
// stay.
std::string join_wide_lines(std::string_view html);

}  // namespace luvaro
