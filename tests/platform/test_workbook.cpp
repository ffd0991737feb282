// The workbook writer of the spreadsheet exports, checked by unzipping the
// written .xlsx and reading its first sheet back.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/workbook.h"
#include "support/test_support.h"
#include "support/xlsx_reader.h"

using namespace luvaro;
namespace fs = std::filesystem;

class Workbook : public test::program_folder_test {
protected:
    std::size_t entries_in_home() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(home_)) ++n;
        return n;
    }
};

TEST_F(Workbook, WritesTheSheetWithNumbersAsNumbersAndTheRestAsText) {
    write_workbook(path("out.xlsx"), "指标数据",
                   {{"期号", "奇偶", "和值"},
                    {"2024001", "奇", "13"},
                    {"2111111111", "", "-4"},
                    {"007", "1.5", "12a"},
                    {"x"}});
    const test::xlsx_sheet s = test::read_first_sheet(path("out.xlsx"));
    EXPECT_EQ(s.name, "指标数据");
    const std::map<std::pair<std::int32_t, std::int32_t>, test::xlsx_cell> expected{
        {{0, 0}, {"期号", false}},      {{0, 1}, {"奇偶", false}}, {{0, 2}, {"和值", false}},
        {{1, 0}, {"2024001", true}},    {{1, 1}, {"奇", false}},   {{1, 2}, {"13", true}},
        {{2, 0}, {"2111111111", true}}, {{2, 2}, {"-4", true}},
        // a leading zero, a fraction and a number with letters stay as typed
        {{3, 0}, {"007", false}},       {{3, 1}, {"1.5", false}},  {{3, 2}, {"12a", false}},
        {{4, 0}, {"x", false}},
    };
    EXPECT_EQ(s.cells, expected);
}

TEST_F(Workbook, ColumnsAreWideEnoughForTheirLongestText) {
    write_workbook(path("w.xlsx"), "S", {{"ab", "期号期号期号"}, {"abcdefghij", "1"}});
    const std::string xml = test::unzip(test::file_bytes(path("w.xlsx")))["xl/worksheets/sheet1.xml"];
    // column A: 10 characters + 1; column B: six CJK characters of two cells + 1
    EXPECT_NE(xml.find(R"(<col min="1" max="1" width="11)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<col min="2" max="2" width="13)"), std::string::npos) << xml;
}

TEST_F(Workbook, ReplacesAnOlderFileAndLeavesNoTemporaryFile) {
    write_bytes("out.xlsx", "old");
    write_workbook(path("out.xlsx"), "指标数据", {{"期号"}, {"1"}});
    EXPECT_EQ(test::read_first_sheet(path("out.xlsx")).at(1, 0), "1");
    EXPECT_EQ(entries_in_home(), 1u);
}

TEST_F(Workbook, AFailureRaisesAndKeepsTheOlderFile) {
    write_bytes("out.xlsx", "old");
    // a sheet name with '[' is refused by the spreadsheet format
    EXPECT_THROW(write_workbook(path("out.xlsx"), "a[b", {{"1"}}), io_error);
    EXPECT_EQ(read_bytes("out.xlsx"), "old");
    EXPECT_EQ(entries_in_home(), 1u);
    EXPECT_THROW(write_workbook(path("no such folder/out.xlsx"), "S", {{"1"}}), io_error);
    EXPECT_EQ(entries_in_home(), 1u);
}

TEST_F(Workbook, WithDecimalsAFractionShownAsWrittenIsANumberToo) {
    const std::vector<std::vector<std::string>> rows{
        {"正确率(%)", "85.7", "100", "0.5", "-2.25", "1.50", "007.5", ".5", "5.", "1.2.3", "12.5a"}};
    write_workbook(path("d.xlsx"), "S", rows, workbook_numbers::decimals);
    const test::xlsx_sheet s = test::read_first_sheet(path("d.xlsx"));
    // a trailing or leading zero, a lone point and anything else stay as typed
    const std::vector<bool> number{false, true, true, true, true, false, false, false, false, false, false};
    for (std::size_t c = 0; c < number.size(); ++c) {
        const auto it = s.cells.find({0, static_cast<std::int32_t>(c)});
        ASSERT_NE(it, s.cells.end()) << rows[0][c];
        EXPECT_EQ(it->second.number, number[c]) << rows[0][c];
        EXPECT_EQ(it->second.text, rows[0][c]);
    }
    // Without, a fraction stays text.
    write_workbook(path("w.xlsx"), "S", rows);
    EXPECT_FALSE(test::read_first_sheet(path("w.xlsx")).cells.at({0, 1}).number);
}
