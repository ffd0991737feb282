#pragma once
// Test-only reading of the .xlsx workbooks the program writes: the zip's files
// inflated with zlib and the first sheet's cells read from its XML.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace luvaro::test {

// Every file of a zip archive (stored or deflated) by name; fails the
// calling test (and returns what it has) on a damaged archive.
std::map<std::string, std::string> unzip(const std::string& bytes);

struct xlsx_cell {
    std::string text;  // the shared string, or the number as written
    bool number = false;
    bool operator==(const xlsx_cell&) const = default;
};

struct xlsx_sheet {
    std::string name;  // of the workbook's first sheet
    // (row, column), both from 0: row 0 is row 1, column 0 is column A.
    std::map<std::pair<std::int32_t, std::int32_t>, xlsx_cell> cells;
    std::string at(std::int32_t row, std::int32_t col) const {
        const auto it = cells.find({row, col});
        return it == cells.end() ? std::string() : it->second.text;
    }
};

xlsx_sheet read_first_sheet(const std::string& path);

}  // namespace luvaro::test
