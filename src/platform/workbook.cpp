/*
 * Builds a one-sheet workbook with libxlsxwriter in a temporary file, then puts its bytes in place
 * at the target path. write_workbook sorts each cell into number or text, gathers column widths on
 * the way, and closes the book before the file is read back. Library errors are carried in err to
 * a single throw after the close, so the book is released first. A stop from go_on returns false,
 * with the target untouched.
 */
#include "platform/workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/file_io.h"

namespace luvaro {
namespace {

// The writer's own texts are English; the few that can happen here, in words the user reads.
std::string workbook_error_text(lxw_error err) {
    switch (err) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED: return "内存不足";
        case LXW_ERROR_CREATING_XLSX_FILE: return "无法创建文件";
        case LXW_ERROR_CREATING_TMPFILE: return "无法创建临时文件";
        case LXW_ERROR_READING_TMPFILE: return "无法读取临时文件";
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD: return "无法压缩工作簿";
        case LXW_ERROR_ZIP_CLOSE: return "无法完成工作簿文件";
        default: return "错误 " + std::to_string(static_cast<int>(err));
    }
}

// A double keeps 15 decimal digits exactly, so longer numbers stay text rather than lose digits.
// "007" stays text as well, which keeps its zeros.
bool whole_number(const std::string& s) {
    const std::size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
    const std::size_t digits = s.size() - start;
    if (digits == 0 || digits > 15) return false;
    if (digits > 1 && s[start] == '0') return false;
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(start), s.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool decimal_number(const std::string& s) {
    const std::size_t dot = s.find('.');
    // Refuses "85" (no point), "85." (nothing after it) and "85.70" (a final zero that a number
    // would not show).
    if (dot == std::string::npos || dot + 1 >= s.size() || s.back() == '0') return false;
    const std::string whole = s.substr(0, dot);
    const std::string fraction = s.substr(dot + 1);
    if (whole.empty() || whole == "-" || !whole_number(whole == "-0" ? "0" : whole)) return false;
    // The sign is not counted: "-0.5" has 2 - 1 + 1 = 2 digits.
    const std::size_t digits = whole.size() - (whole[0] == '-' ? 1 : 0) + fraction.size();
    return digits <= 15 && std::all_of(fraction.begin(), fraction.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Display width of UTF-8 text in character cells: a CJK character takes two.
double text_width(const std::string& s) {
    // Continuation bytes (0x80 to 0xBF) add nothing, so "错误 5" comes to 2 + 2 + 1 + 1 = 6. Any
    // other character outside ASCII counts two as well.
    double w = 0;
    for (unsigned char c : s) {
        if (c < 0x80) w += 1;
        else if (c >= 0xC0) w += 2;  // a lead byte: count each character once
    }
    return w;
}

// The largest workbook the export reads back from its temporary file: a grid
// of the program is at most some hundred thousand rows, far below this.
constexpr std::uintmax_t max_workbook_bytes = std::uintmax_t{1} << 30;

// Removes the temporary file unless it was renamed into place.
struct temp_guard {
    std::string path;
    ~temp_guard() {
        if (!path.empty()) std::remove(path.c_str());
    }
};

}  // namespace

bool write_workbook(const std::string& path, const std::string& sheet_name,
                    const std::vector<std::vector<std::string>>& rows, workbook_numbers numbers,
                    const std::function<bool(std::uint64_t done, std::uint64_t total)>& go_on) {
    if (rows.size() > LXW_ROW_MAX) throw io_error("工作表的行数超过上限，未能保存：" + path);
    std::string temp = path + temp_file_marker + "XXXXXX";
    // mkstemp creates the file and writes its real name over the XXXXXX in temp. The descriptor is
    // not needed, since the library opens the file by name.
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw io_error("无法创建临时文件，未能保存：" + path);
    ::close(fd);
    // path is never cleared, so the temporary file is removed on every way out from here, success
    // included: by then its bytes have been copied to the target.
    temp_guard guard{temp};

    lxw_workbook* book = workbook_new(temp.c_str());
    if (book == nullptr) throw io_error("无法创建工作簿，未能保存：" + path);
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheet_name.c_str());
    if (sheet == nullptr) {
        workbook_close(book);
        throw io_error("工作表名称无效：" + sheet_name);
    }
    std::vector<double> widths;
    lxw_error err = LXW_NO_ERROR;
    for (std::size_t r = 0; r < rows.size() && err == LXW_NO_ERROR; ++r) {
        // Asked first at row 0, before anything is written, then at 256, 512 and so on. The book
        // must be closed before returning, as workbook_close also frees it.
        if (go_on && r % 256 == 0 && !go_on(r, rows.size())) {
            workbook_close(book);
            return false;
        }
        const std::vector<std::string>& row = rows[r];
        if (row.size() > LXW_COL_MAX) {
            err = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
            break;
        }
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (std::size_t c = 0; c < row.size() && err == LXW_NO_ERROR; ++c) {
            const std::string& s = row[c];
            // Skipped after widths has grown, so a column with only empty cells keeps width 0 and
            // is left at the default width below.
            if (s.empty()) continue;
            const auto rr = static_cast<lxw_row_t>(r);
            const auto cc = static_cast<lxw_col_t>(c);
            const bool number = whole_number(s) || (numbers == workbook_numbers::decimals && decimal_number(s));
            // Text starting with '=' goes in as a string, so it is not taken for a formula.
            err = number ? worksheet_write_number(sheet, rr, cc, std::strtod(s.c_str(), nullptr), nullptr)
                                  : worksheet_write_string(sheet, rr, cc, s.c_str(), nullptr);
            widths[c] = std::max(widths[c], text_width(s));
        }
    }
    for (std::size_t c = 0; c < widths.size() && err == LXW_NO_ERROR; ++c)
        if (widths[c] > 0)
            err = worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                       std::min(widths[c] + 1, 255.0), nullptr);
    // The library assembles the .xlsx file here, so many write errors show up only now. It is
    // called after a failed cell too, to free the book, and the earlier error is the one reported.
    const lxw_error closed = workbook_close(book);
    if (err == LXW_NO_ERROR) err = closed;
    if (err != LXW_NO_ERROR)
        throw io_error("未能写入工作簿（" + workbook_error_text(err) + "）：" + path);
    // The finished file goes into place the way every other file does.
    if (go_on && !go_on(rows.size(), rows.size())) return false;
    // Comes after the last go_on, so a stop is no longer looked at once the target is being
    // replaced.
    write_file_atomic(path, read_file(temp, max_workbook_bytes));
    return true;
}

}  // namespace luvaro
