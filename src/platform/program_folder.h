#pragma once
#include <string>
#include <string_view>

namespace luvaro {

// The folder of the running executable, or LUVARO_HOME when that is set and not
// empty; always with a trailing '/'.
std::string locate_program_folder();

// Joins folder and a relative name written with either separator
// ("database\basedata0.rec" gives folder + "database/basedata0.rec").
std::string native_path(std::string_view folder, std::string_view relative);

}  // namespace luvaro
