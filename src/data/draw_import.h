#pragma once
// What the data-update dialog does to the raw history, without the dialog:
// import and export of draw text files, the grid rows, and modifying one draw.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/draw_table.h"

namespace luvaro {

enum class import_mode { append, replace };

struct import_result {
    int added = 0;
    int skipped = 0;  // issues already held (append mode)
};

// Imports draw lines: the issue in decimal, white space, then the numbers,
// either main_count digits written together ("2009001 073", the format of
// games whose numbers are all single digits without extra numbers) or the
// numbers apart with the extra numbers after "+" ("2003001 10 11 12 13 26 28
// + 11"). The whole text is checked first: a line whose issue is not a
// positive number, whose count of numbers is not the game's or whose number
// lies outside its range raises convert_error naming the line, and the table
// is left exactly as it was. Append mode skips issues the table (or an earlier
// line of the text) already holds; replace mode empties it first. A text
// without a draw (empty, or only blank lines) raises convert_error
// no_draws_in_file_text and changes nothing. No draw-time
// text is set. Uses the current game's counts and ranges; a game whose
// numbers do not fit fields 1..50 of a record raises range_error before
// anything changes.
import_result import_draws(t_s_dm& raw, std::string_view text, import_mode mode);
inline constexpr const char* no_draws_in_file_text = "文件中没有开奖数据";
// The largest text file imported: an export of a million draws of any of
// the shipped games (lines of some 30 bytes) fits inside it twice.
inline constexpr std::uintmax_t max_draw_import_bytes = std::uintmax_t{64} << 20;

// One line per record, lines ending in CR LF: the issue, a blank, then the
// numbers as format_draw writes them in a file (digits together for a game of
// single digits without extra numbers, else apart with " + " before the extra
// numbers). What import_draws reads back.
std::string export_draws(const t_s_dm& raw);

// Record number of the first record whose issue is exactly issue; 0 when none.
// Does not move the cursor and does not rely on the table being sorted.
std::int32_t find_issue(const t_s_dm& table, std::int32_t issue);

// One row of the data-update dialog's grid.
struct draw_row {
    std::string number;   // 序号
    std::string issue;    // 开奖期号, "预测区" for the forecast record
    std::string numbers;  // 开奖号: format_draw of the main and extra numbers
    std::string time;     // 开奖日期
};
std::vector<draw_row> draw_grid_rows(const t_s_dm& raw);

// How the main numbers of a draw are typed into the entry group and the
// modify dialog, for the current game: the text after "开奖号必须是" in the
// message refusing an entry, and the label beside the box ("3个0-9的数字，
// 连写或用“-”分隔"; "6个01-33的红号，用“-”分隔，不重复"). Numbers outside
// the game's range are refused; a lotto's must differ and are kept ascending.
std::string draw_numbers_rule();
// The same for the extra numbers ("1个01-16的数"), after the extra label.
std::string draw_extras_rule();

// Checks an issue typed by the user: after trimming, 7 digits, a year of
// first_issue_year..last_issue_year followed by the draw's number in that year,
// 001 or more. Returns the message to show (issue_rule_text), or an empty text
// when it is good.
std::string check_issue_text(std::string_view issue_text);
inline constexpr std::int32_t first_issue_year = 1987;  // the first draws of a lottery in China
inline constexpr std::int32_t last_issue_year = 2099;
// The refusal of a draw whose issue the history already holds: it names the
// issue and says how to change that draw instead.
std::string issue_held_text(std::int32_t issue);
// Whether message is such a refusal (the issue box is at fault).
bool is_issue_held_text(std::string_view message);

inline constexpr const char* issue_rule_text = "期数必须是七位：四位年份（1987-2099）加三位期次（001起），比如2009001";

// Modifies record recno of raw from the three edits of the modify dialog:
// issue, main numbers joined by "-", extra numbers joined by "-". Every field
// is checked before any is written; on a bad field the message to show is
// returned and the record is unchanged; an issue another record holds is
// refused with issue_held_text. Returns an empty text on success.
std::string modify_draw(t_s_dm& raw, std::int32_t recno, std::string_view issue_text,
                        std::string_view numbers_text, std::string_view extra_text);

// Appends a draw typed into the three edits of the data-update dialog's entry
// group (checked as modify_draw checks them; the main numbers may also be
// main_count digits written together). An issue the table already holds is
// refused with issue_held_text. Returns the message to show, or an
// empty text when the draw was appended; the table is unchanged on a message.
std::string add_draw(t_s_dm& raw, std::string_view issue_text, std::string_view numbers_text,
                     std::string_view extra_text);

}  // namespace luvaro
