#pragma once
// The builder's text reports on its conditions: the listing "显示条件", the
// verdicts at one drawn issue "条件对错" (both database/showcond.txt) and the
// elimination counts "滤除详单" (database/condlcgs.txt). GBK on disk, CR LF
// line ends, the file rewritten whole.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "combination/combination_builder.h"

namespace luvaro {

// The conditions of one report collected and compiled for as long as it
// lives, freed afterwards on every path. ok() is false when a formula did not
// compile (its message shown). With counting_warning, an indicator ticked
// without values is warned about with the wording of the counting commands.
class report_conditions {
public:
    report_conditions(combination_builder& builder, bool counting_warning);
    ~report_conditions();
    report_conditions(const report_conditions&) = delete;
    report_conditions& operator=(const report_conditions&) = delete;
    bool ok() const { return ok_; }

private:
    combination_builder& builder_;
    bool ok_ = false;
};

// "显示条件": the option lines of the ticked boxes, an empty line, then the
// common rows, the custom rows, the tail groups and the collected advanced
// rows, each section under its header. Reads the tables as they stand.
std::string condition_listing_text(combination_builder& builder, const filter_settings& options);

// Display modes of "条件对错": 1 every line, 2 only the correct ones, any
// other only the wrong ones.
bool verdict_shown(std::int32_t mode, bool correct);

// The record (1-based) of the working history with this issue; 0 when none.
std::int32_t issue_record(std::int32_t issue);

// An issue typed into a picker of the working history's issues, as its record;
// else the message naming the box: "请输入期号。", one for a text that is no
// whole number, or "历史数据中没有第<issue>期。".
std::expected<std::int32_t, std::string> typed_history_issue(std::string_view text);

// "条件对错": every condition judged at the draw of record (the cursor there,
// the history up to and including it): formula rows correct when their value
// is one of their values, tail groups when the draw's last digits hit an
// allowed count, advanced rows when their value is not 0; the options
// 去除等间距组合 and 去除特殊连号 on the draw's own positions. The conditions
// must be compiled (report_conditions); the cursor is put back.
std::string condition_verdict_text(combination_builder& builder, const filter_settings& options, std::int32_t record,
                                   std::int32_t mode);

// count x 100 / total rounded to two decimals, written shortest: 12.5, 25,
// 0.35.
std::string elimination_share_text(std::int64_t count, std::int64_t total);

// All tickets of the game (counted_ticket_total): the sets of distinct
// numbers on a lotto, (main_max - main_min + 1) ^ position_count on a digit game.
std::int64_t all_combinations_count();

// "滤除详单": per condition, how many of all tickets it eliminates alone,
// under section headers (a section without rows has none). The conditions
// must be compiled and the history cut where the run would cut it.
std::string elimination_report_text(combination_builder& builder);
// The same with an observer: progress told as tickets judged of all
// conditions' (0 before the first), the stop asked for before each condition
// and after every stretch of tickets; nullopt when stopped.
std::optional<std::string> elimination_report_text(combination_builder& builder, const run_observer& observer);

// The whole command "滤除详单" without its window: conditions collected and
// compiled, a prediction row removed (prediction_removed then true, the
// caller broadcasts the change), the history cut at options.issue, the
// report written to file; the history, the cursor and the compiled
// conditions as they were afterwards, also when the file cannot be written
// (told) or a formula raises (raised). True when the file was written.
// observer sees the tickets judged, within each condition too; stopped, the
// file is not written (one there stays as it was) and the answer is false.
bool write_elimination_report(combination_builder& builder, const filter_settings& options, const std::string& file,
                              bool& prediction_removed, const run_observer& observer = {});

// "按滤除注数排序": the custom conditions reordered by how many combinations
// each eliminates alone, counted as for "滤除详单" (prediction row, cut,
// restore alike); descending or ascending, equal counts keeping their order.
// Every field moves with its row. False when a formula did not compile or
// the issue is not valid (told); the table is then unchanged. observer sees
// the tickets judged, as for 滤除详单; stopped, the table keeps its order and
// the answer is false. A prediction row found is removed either way.
bool sort_custom_conditions(combination_builder& builder, const filter_settings& options, bool descending,
                            bool& prediction_removed, const run_observer& observer = {});

// Writes a report's text as GBK to file through the atomic write (its folder
// created); raises io_error on failure.
void write_report_file(const std::string& file, const std::string& text);

// program folder + "database/showcond.txt" and "database/condlcgs.txt".
std::string condition_report_file();
std::string elimination_report_file();

}  // namespace luvaro
