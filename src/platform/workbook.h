#pragma once
// A one-sheet .xlsx workbook of text cells, for the spreadsheet exports: the
// desktop's spreadsheet program opens the file in place of one driven by
// automation.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace luvaro {

// Writes rows (row 0 first, cell 0 of a row in column A) into a new workbook
// at path whose one sheet is named sheet_name. A cell that is a whole decimal
// number (an optional '-' and 1 to 15 digits, no leading zero) is stored as a
// number, as a spreadsheet makes of such typed text; every other cell as
// text; empty cells are left out. With decimals, a decimal fraction written
// as a spreadsheet shows it back (85.7, -0.5: no leading zero before other
// digits, no trailing zero, 15 digits at most) is a number too. Columns are
// made as wide as their longest text. The workbook is built in a temporary
// file beside path and renamed over it, so a failure leaves an older file
// untouched; failures raise io_error.
// go_on hears the rows written of all (every 256 rows); once it says no, the
// temporary file goes, nothing is put in place and false is returned.
enum class workbook_numbers { whole, decimals };
bool write_workbook(const std::string& path, const std::string& sheet_name,
                    const std::vector<std::vector<std::string>>& rows,
                    workbook_numbers numbers = workbook_numbers::whole,
                    const std::function<bool(std::uint64_t done, std::uint64_t total)>& go_on = {});

}  // namespace luvaro
