// A panel's grid leaving the window: cells stripped of the mark of a right
// formula for the workbook, and the kill data file of the extra-number and
// tail panels byte for byte.
#include <gtest/gtest.h>

#include "dankill/dankill_export.h"

namespace luvaro {
namespace {

// Two marks go, 正确 and 无效, together with the blanks before them; a leading blank goes too, so " 7
// 正确" gives "7". The mark is cut only at the end after a blank, which keeps a cell holding nothing
// but 正确 whole.
TEST(DankillExport, TheMarkOfARightFormulaIsStripped) {
    const std::pair<const char*, const char*> cases[] = {
        {"4    正确", "4"},
        {"0    无效", "0"},  // a value that is no number of the game
        {"34    无效", "34"},
        {"12", "12"},
        {" 7 正确", "7"},
        {"一奇一奇一奇 正确", "一奇一奇一奇"},
        {"正确", "正确"},  // no blank before it: not the mark
        {"杀号列表", "杀号列表"},
        {"", ""},
    };
    for (const auto& [cell, stripped] : cases) EXPECT_EQ(strip_right_mark(cell), stripped) << cell;
}

struct cell_text {
    int r;
    int c;
    const char* text;
};

// Sizes the grid before filling it, so each listed row and column, counted from 0, must lie within
// rows and cols. Cells not listed keep what reset left, which the sheet test below expects to read
// as empty text.
grid_model grid_of(int rows, int cols, std::initializer_list<cell_text> cells) {
    grid_model g;
    g.reset(rows, cols);
    for (const cell_text& t : cells) g.at(t.r, t.c).assign(t.text);
    return g;
}

// Two draws, the forecast row, then a repeated heading and a rate row that must not reach the
// file. Issues stand in column 1 and formula values from column 3 on.
grid_model tail_grid() {
    return grid_of(6, 10, {{0, 1, "期号"}, {1, 1, "2024001"}, {1, 3, "3    正确"}, {1, 4, "10"}, {2, 1, "2024002"},
                           {2, 3, " 5 "}, {2, 4, "0    正确"}, {3, 1, "预测期"}, {3, 3, "7"}, {3, 4, "2"},
                           {4, 1, "期号"}, {5, 1, "正确率(%)"}, {5, 3, "50"}});
}

TEST(DankillExport, TheTailKillDataFileByteForByte) {
    // " 期 数 公式1 公式2 " in GBK.
    const std::string header = std::string(" \xC6\xDA \xCA\xFD \xB9\xAB\xCA\xBD") + "1 \xB9\xAB\xCA\xBD" + "2 \r\n";
    // The issue fills 9 bytes and each value 7: "2024001" takes two blanks, while 预测期, 6 bytes in
    // GBK, takes three. The blanks around " 5 " go before the value is padded again.
    const std::string want = header +
                             "2024001  3      1      \r\n"  // 10 cut to one character
                             "2024002  5      0      \r\n"
                             "\xD4\xA4\xB2\xE2\xC6\xDA   7      2      \r\n";  // 预测期 and one blank more
    EXPECT_EQ(kill_data_file_bytes(panel_kind::hmsw, tail_grid(), 2, 2), want);
}

TEST(DankillExport, TheExtraNumberKillDataFileKeepsTwoCharacters) {
    const grid_model g =
        grid_of(5, 8, {{1, 1, "2024001"}, {1, 3, "12    正确"}, {2, 1, "预测期"}, {2, 3, "4    正确"}});
    // The literal is split before the "1" because a hex escape takes in every hex digit that
    // follows, so \xBD1 would be read as one character. "12" keeps both characters and gets five
    // blanks, "4" gets six, 7 bytes either way.
    const std::string want = std::string(" \xC6\xDA \xCA\xFD \xB9\xAB\xCA\xBD") + "1 \r\n" +
                             "2024001  12     \r\n" + "\xD4\xA4\xB2\xE2\xC6\xDA   4      \r\n";
    EXPECT_EQ(kill_data_file_bytes(panel_kind::lmsh, g, 1, 1), want);
    EXPECT_EQ(kill_data_file_bytes(panel_kind::fqtd, g, 1, 1), want);
}

TEST(DankillExport, SheetRowsAreTheWholeGridStripped) {
    const grid_model g = grid_of(2, 3, {{0, 0, "序号"}, {0, 2, "公式1"}, {1, 1, "2024001"}, {1, 2, "4    正确"}});
    const std::vector<std::vector<std::string>> want{{"序号", "", "公式1"}, {"", "2024001", "4"}};
    EXPECT_EQ(grid_sheet_rows(g), want);
}

TEST(DankillExport, CommandTextsAndDialogsByPanel) {
    EXPECT_STREQ(export_command_text(panel_kind::hmsh), "导出杀号数据");
    EXPECT_STREQ(export_command_text(panel_kind::hmtd), "导出定胆数据");
    EXPECT_STREQ(export_command_text(panel_kind::ddtj), "导出大底数据");
    EXPECT_STREQ(export_command_text(panel_kind::selfsh), "导出杀值数据");
    EXPECT_STREQ(export_command_text(panel_kind::xtjs), "导出杀号数据");
    // The two loops split the eight panel kinds listed here into three with a kill data file and
    // five without; the dialogs below are checked for those three.
    for (panel_kind p : {panel_kind::lmsh, panel_kind::fqtd, panel_kind::hmsw}) EXPECT_TRUE(exports_kill_data_file(p));
    for (panel_kind p : {panel_kind::hmsh, panel_kind::hmtd, panel_kind::ddtj, panel_kind::xtjs, panel_kind::selfsh})
        EXPECT_FALSE(exports_kill_data_file(p));
    EXPECT_STREQ(kill_data_dialog_of(panel_kind::lmsh).title, "保存杀号数据");
    EXPECT_STREQ(kill_data_dialog_of(panel_kind::fqtd).title, "保存定胆数据");
    EXPECT_STREQ(kill_data_dialog_of(panel_kind::hmsw).title, "保存杀尾数据");
    EXPECT_STREQ(kill_data_dialog_of(panel_kind::hmsw).filter, "杀尾数据文件(*.txt)");
    EXPECT_EQ(export_workbook_name("不定位杀号", "20260101-120000"), "不定位杀号-20260101-120000.xlsx");
}

}  // namespace
}  // namespace luvaro
