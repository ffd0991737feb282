#pragma once
// The spreadsheet exports' last step, shared by the windows that offer one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/background_job.h"
#include "platform/workbook.h"

namespace luvaro {

// Writes the rows into a one-sheet workbook at path under the wait window
// (the work touches only the rows and the file, so it runs beside the
// window), then opens it in the desktop's program for it, or says where it
// is. A failure is told to the user and nothing is opened; returns whether
// the workbook was written.
// A long command of the job runner (long_work_commands): 取消 stops the
// write, and nothing is put in place or opened (false).
bool export_workbook(std::string_view command, const std::string& path, const std::string& sheet_name,
                     const std::vector<std::vector<std::string>>& rows,
                     workbook_numbers numbers = workbook_numbers::whole);

// The same for a long command of the job runner (long_work_commands): the
// rows are made by make_rows on its worker too. Stopped, nothing is written
// or opened (false).
using sheet_rows = std::vector<std::vector<std::string>>;
bool export_workbook(std::string_view command, const std::string& path, const std::string& sheet_name,
                     const std::function<sheet_rows()>& make_rows, workbook_numbers numbers = workbook_numbers::whole);

}  // namespace luvaro
