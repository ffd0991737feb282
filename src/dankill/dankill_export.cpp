/*
 * Turns a panel's grid into the forms in which it is exported and picks the captions that go with
 * them. A workbook gets the grid as rows of strings, each cell passed through strip_right_mark,
 * while the kill data file is put together as one text and converted at the end. Nothing is
 * written to disk here: the functions return names, rows and bytes to the caller.
 */
#include "dankill/dankill_export.h"

#include "dankill/dankill_paint.h"
#include "data/text_routines.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace {

// The first `count` characters (UTF-8) of s.
std::string_view first_characters(std::string_view s, int count) {
    // Steps over a lead byte, then over its continuation bytes (10xxxxxx), so a Chinese character
    // of three bytes counts as one and is never split. The result points into s and must not
    // outlive it.
    std::size_t at = 0;
    for (int i = 0; i < count && at < s.size(); ++i) {
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    }
    return s.substr(0, at);
}

}  // namespace

std::string strip_right_mark(std::string_view cell) {
    // The blank belongs to the mark: "07 正确" becomes "07", while a cell without a blank before the
    // word is returned untouched and untrimmed.
    for (const std::string_view mark : {std::string_view(" 正确"), std::string_view(" 无效")}) {
        const std::size_t at = cell.find(mark);
        if (at != std::string_view::npos) return std::string(trim_text(cell.substr(0, at)));
    }
    return std::string(cell);
}

std::vector<std::vector<std::string>> grid_sheet_rows(const grid_model& g) {
    std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(g.rows));
    for (int r = 0; r < g.rows; ++r) {
        std::vector<std::string>& row = rows[static_cast<std::size_t>(r)];
        row.reserve(static_cast<std::size_t>(g.cols));
        for (int c = 0; c < g.cols; ++c) row.push_back(strip_right_mark(g.at(r, c)));
    }
    return rows;
}

bool exports_kill_data_file(panel_kind p) {
    return p == panel_kind::lmsh || p == panel_kind::fqtd || p == panel_kind::hmsw;
}

const char* export_command_text(panel_kind p) {
    switch (p) {
        // hmtd shares this caption with fqtd, yet exports_kill_data_file is false for it.
        case panel_kind::hmtd:
        case panel_kind::fqtd: return "导出定胆数据";
        case panel_kind::ddtj: return "导出大底数据";
        case panel_kind::selfsh: return "导出杀值数据";
        default: return "导出杀号数据";
    }
}

kill_data_dialog kill_data_dialog_of(panel_kind p) {
    switch (p) {
        case panel_kind::fqtd: return {"定胆数据文件(*.txt)", "保存定胆数据"};
        case panel_kind::hmsw: return {"杀尾数据文件(*.txt)", "保存杀尾数据"};
        default: return {"杀号数据文件(*.txt)", "保存杀号数据"};
    }
}

std::string kill_data_file_bytes(panel_kind p, const grid_model& g, int n, int issues) {
    const bool tails = p == panel_kind::hmsw;
    const int first = dankill_first_formula_column(p);
    // A full value and its gap make seven places either way: 2 + 5 or 1 + 6.
    const std::string gap(tails ? 6 : 5, ' ');
    std::string text = " 期 数 ";
    for (int k = 1; k <= n; ++k) text += "公式" + std::to_string(k) + " ";
    text += "\r\n";
    // Row 0 is the heading. With issues = 30, rows 1 to 30 are issues and row 31 is the forecast;
    // a shorter grid ends the loop early.
    for (int r = 1; r <= issues + 1 && r < g.rows; ++r) {
        if (g.cols > 1) text += g.at(r, 1);
        text += r == issues + 1 ? "   " : "  ";
        for (int k = 0; k < n && first + k < g.cols; ++k) {
            // The cut also drops a mark: "05 正确" leaves "05". An empty cell writes just the gap.
            text += first_characters(trim_text(g.at(r, first + k)), tails ? 1 : 2);
            text += gap;
        }
        text += "\r\n";
    }
    // Converted last, because first_characters counts characters in UTF-8.
    return utf8_to_gbk(text);
}

std::string export_workbook_name(std::string_view caption, std::string_view stamp) {
    return std::string(caption) + "-" + std::string(stamp) + ".xlsx";
}

}  // namespace luvaro
