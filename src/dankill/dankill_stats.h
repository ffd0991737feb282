#pragma once
// Statistics over the kill numbers of the 不定位杀号 panel: which numbers many
// formulas kill at once on each of the last issues (多期统计), and the same
// asked of many schemes of random formulas, over and over (随机统计演绎), with
// how many of the numbers kept were drawn after all.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dankill/dankill_kernels.h"

namespace luvaro {

// One issue of a statistic: its number, or the forecast row.
struct stats_row {
    std::string issue;
    bool forecast = false;
    std::vector<std::int32_t> drawn;  // the draw's numbers; empty for the forecast
};

// Counts from..to, both included.
struct count_range {
    std::int32_t from = 0;
    std::int32_t to = 0;
    bool holds(std::int32_t n) const { return n >= from && n <= to; }
};

// What a statistic keeps of one issue.
struct stats_line {
    std::string issue;
    bool forecast = false;
    std::vector<std::int32_t> numbers;  // ascending
    std::int32_t drawn = 0;             // how many of them were drawn (0 for the forecast)
};

// values[i][j] is formula i at row j. For each value lo..hi, how many of the
// formulas give it at row j (element v - lo); values outside lo..hi count nowhere.
std::vector<std::int32_t> value_counts(const std::vector<std::vector<std::int32_t>>& values, std::size_t row,
                                       std::int32_t lo, std::int32_t hi);
// The values whose count (element v - lo) lies in the range, ascending.
std::vector<std::int32_t> values_counted(const std::vector<std::int32_t>& counts, std::int32_t lo, count_range range);
// How many of the numbers are among the drawn ones (each number once).
std::int32_t drawn_count(const std::vector<std::int32_t>& numbers, const std::vector<std::int32_t>& drawn);

// 多期统计: for each of the rows, the numbers that `range` formulas give.
std::vector<stats_line> multi_issue_stats(const std::vector<std::vector<std::int32_t>>& values,
                                          const std::vector<stats_row>& rows, std::int32_t lo, std::int32_t hi,
                                          count_range range);

// "2024123期  提取3个：1 4 7  开出1个"; the forecast "预测期  提取3个：1 4 7";
// the numbers in two digits where the game's reach 10 ("提取2个：09 21").
std::string stats_line_text(const stats_line& line, const char* what = "提取");

// The rows of a panel run's grid (issues, then the forecast row), the draws
// looked up in the working history by their issue.
std::vector<stats_row> stats_rows_of_grid(const grid_model& g, std::int32_t issues);
// The last `count` rows of them (all when fewer) and the matching values.
struct stats_source {
    std::vector<std::vector<std::int32_t>> values;
    std::vector<stats_row> rows;
};
stats_source last_rows(const std::vector<std::vector<std::int32_t>>& values, const std::vector<stats_row>& rows,
                       std::int32_t count);

// ---------------------------------------------------------------- 随机统计演绎

struct dctj_settings {
    std::int32_t fa_from = 1;       // the hmsh schemes used, 1-based
    std::int32_t fa_to = 5;
    std::int32_t repetitions = 5;   // 随机次数
    std::int32_t formulas = 60;     // 使用公式个数
    std::int32_t issues = 1;        // the last issues, the forecast included
    count_range first{8, 100};      // formulas per scheme
    count_range second{1, 100};     // schemes per repetition
    count_range third{2, 100};      // repetitions
};

// Nothing when the settings can run, else the message to show.
std::string dctj_settings_problem(const dctj_settings& s);

// The three passes over counts, fed scheme by scheme: a scheme keeps the
// numbers given by `first` of its formulas; a repetition keeps those kept by
// `second` of its schemes; the result keeps those kept by `third` repetitions.
class dctj_tally {
public:
    dctj_tally(const dctj_settings& s, std::int32_t lo, std::int32_t hi, std::size_t rows);
    // One scheme's values, [formula][row].
    void add_scheme(const std::vector<std::vector<std::int32_t>>& values);
    // Ends the repetition; its kept numbers per row.
    std::vector<std::vector<std::int32_t>> end_repetition();
    // The numbers kept over the repetitions so far, per row.
    std::vector<std::vector<std::int32_t>> result() const;

private:
    dctj_settings s_;
    std::int32_t lo_;
    std::int32_t hi_;
    std::vector<std::vector<std::int32_t>> scheme_counts_;      // [row][v - lo]
    std::vector<std::vector<std::int32_t>> repetition_counts_;  // [row][v - lo]
};

// A run of 随机统计演绎 taken one step at a time (a step: one scheme of one
// repetition filled with random formulas and run over the last issues by the
// panel's kernel). The schemes of `table` (60 slots each) are overwritten: the
// first `formulas` slots of each scheme used, with formulas of lo..hi from gen.
class dctj_run {
public:
    // The rows are read from the working history now; raises error when the
    // settings cannot run (dctj_settings_problem) or the history is empty.
    dctj_run(const dctj_settings& s, std::int32_t lo, std::int32_t hi, std::vector<std::string>& table,
             std::mt19937& gen);

    bool done() const { return step_ >= total_; }
    std::int32_t steps_done() const { return step_; }
    std::int32_t steps_total() const { return total_; }
    // Runs the next step; nothing when done.
    void step();
    // The memo lines: the settings, each finished repetition, and once done the result.
    std::vector<std::string> report() const;
    // The rows, and per row the numbers of the last pass (empty until done).
    const std::vector<stats_row>& rows() const { return rows_; }
    std::vector<stats_line> result_lines() const;

private:
    dctj_settings s_;
    std::int32_t lo_;
    std::int32_t hi_;
    std::vector<std::string>& table_;
    std::mt19937& gen_;
    std::string start_issue_;
    std::vector<stats_row> rows_;
    dctj_tally tally_;
    std::int32_t step_ = 0;
    std::int32_t total_ = 0;
    std::vector<std::vector<std::vector<std::int32_t>>> repetitions_;  // kept numbers of each finished repetition
};

}  // namespace luvaro
