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

// The name a save dialog gives for what the user typed: the dialog's
// extension is added only when the file's own name has none ("al2" gives
// "al2.3ini"; "al2.ini" and "list.txt.bak" stay as typed). A dot that starts
// or ends the file's name is no extension.
std::string name_with_extension(std::string_view typed, std::string_view extension);

// This run's own temporary folder below the system's (luvaro-<process id>),
// created when missing; with a trailing '/'. Files handed to other programs
// (a print) are written there; a folder that cannot be made fails the
// write into it.
std::string run_temp_folder();
// Where that folder is, with a trailing '/', without making it.
std::string run_temp_folder_path();
// Removes this run's temporary folder and what it holds (at the program's end).
void remove_run_temp_folder();
// Removes the temporary folders of runs that ended (their process is gone),
// which a run that was killed left behind; returns how many (at the start).
int sweep_ended_run_temp_folders();

}  // namespace luvaro
