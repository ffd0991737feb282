/*
 * Counts, row by row, how many formulas give each number, keeps the numbers whose count lies in a
 * range and compares them with the draw. value_counts and values_counted do this for a single
 * pass; multi_issue_stats applies them once per row, while dctj_tally chains three such passes
 * over schemes, repetitions and the whole run. dctj_run fixes its rows, start issue and step total
 * on construction, then each step fills one scheme, runs the panel and feeds the tally. Rows and
 * value columns are matched purely by index, so both must be cut to the same tail.
 */
#include "dankill/dankill_stats.h"

#include <algorithm>

#include "data/data_globals.h"
#include "data/drawn_values.h"
#include "platform/errors.h"

namespace luvaro {

namespace {

// Number of values in lo..hi, both ends included: 1..33 gives 33, and an inverted range gives 0.
// The subtraction is done in 64 bits because hi - lo + 1 can overflow 32 bits for extreme bounds.
std::size_t span_of(std::int32_t lo, std::int32_t hi) {
    return hi < lo ? 0 : static_cast<std::size_t>(static_cast<std::int64_t>(hi) - lo + 1);
}

std::string range_text(count_range r) { return std::to_string(r.from) + "至" + std::to_string(r.to); }

// The last n columns of every formula's values (columns missing read 0).
std::vector<std::vector<std::int32_t>> last_columns(const std::vector<std::vector<std::int32_t>>& values,
                                                    std::size_t columns, std::size_t n) {
    // Capping n at columns keeps this unsigned subtraction from wrapping. With 11 columns and n =
    // 3, first is 8 and columns 8, 9 and 10 are copied.
    const std::size_t first = columns - std::min(n, columns);
    std::vector<std::vector<std::int32_t>> out;
    out.reserve(values.size());
    for (const std::vector<std::int32_t>& formula : values) {
        std::vector<std::int32_t> tail;
        tail.reserve(columns - first);
        for (std::size_t j = first; j < columns; ++j) tail.push_back(j < formula.size() ? formula[j] : 0);
        out.push_back(std::move(tail));
    }
    return out;
}

}  // namespace

std::vector<std::int32_t> value_counts(const std::vector<std::vector<std::int32_t>>& values, std::size_t row,
                                       std::int32_t lo, std::int32_t hi) {
    std::vector<std::int32_t> counts(span_of(lo, hi), 0);
    for (const std::vector<std::int32_t>& formula : values) {
        // A formula with no value at this row is left out of the count instead of being read past
        // its end.
        if (row >= formula.size()) continue;
        const std::int32_t v = formula[row];
        // The bounds test must come before the index is formed, since v - lo is used directly as
        // the position in counts.
        if (v >= lo && v <= hi) ++counts[static_cast<std::size_t>(v - lo)];
    }
    return counts;
}

// Walking the counts by index is what makes the result ascending and free of duplicates. With lo =
// 1, counts {0, 3, 1} and range 1..3, the result is 2 and 3. A range starting at 0 also keeps
// numbers that no formula gave.
std::vector<std::int32_t> values_counted(const std::vector<std::int32_t>& counts, std::int32_t lo, count_range range) {
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (range.holds(counts[i])) out.push_back(lo + static_cast<std::int32_t>(i));
    return out;
}

// Looks up each entry of numbers in drawn, so a value repeated in drawn adds nothing, while one
// repeated in numbers would count again. The lists built by values_counted hold no repeats.
std::int32_t drawn_count(const std::vector<std::int32_t>& numbers, const std::vector<std::int32_t>& drawn) {
    std::int32_t n = 0;
    for (std::int32_t v : numbers)
        if (std::find(drawn.begin(), drawn.end(), v) != drawn.end()) ++n;
    return n;
}

std::vector<stats_line> multi_issue_stats(const std::vector<std::vector<std::int32_t>>& values,
                                          const std::vector<stats_row>& rows, std::int32_t lo, std::int32_t hi,
                                          count_range range) {
    std::vector<stats_line> out;
    out.reserve(rows.size());
    for (std::size_t j = 0; j < rows.size(); ++j) {
        stats_line line;
        line.issue = rows[j].issue;
        line.forecast = rows[j].forecast;
        // Row j of rows is read from column j of values, so the caller has to pass the two
        // aligned, as last_rows returns them.
        line.numbers = values_counted(value_counts(values, j, lo, hi), lo, range);
        line.drawn = line.forecast ? 0 : drawn_count(line.numbers, rows[j].drawn);
        out.push_back(std::move(line));
    }
    return out;
}

std::string stats_line_text(const stats_line& line, const char* what) {
    std::string s = line.forecast ? std::string("预测期") : line.issue + "期";
    s += "  ";
    s += what;
    s += std::to_string(line.numbers.size()) + "个：";
    for (std::size_t i = 0; i < line.numbers.size(); ++i) {
        if (i > 0) s += ' ';
        // as the panel's kill lists write them: two digits where the numbers reach 10
        s += zone_number_text(number_zone::main, line.numbers[i]);
    }
    if (!line.forecast) s += "  开出" + std::to_string(line.drawn) + "个";
    return s;
}

std::vector<stats_row> stats_rows_of_grid(const grid_model& g, std::int32_t issues) {
    std::vector<stats_row> rows;
    // Grid row 0 is skipped: statistic row j reads grid row j + 1. With issues = 10, j runs 0..10
    // and j = 10 is the forecast. A grid with fewer rows ends the loop early, and then there may
    // be no forecast row.
    for (std::int32_t j = 0; j <= issues && j + 1 < g.rows; ++j) {
        stats_row row;
        row.forecast = j == issues;
        row.issue = row.forecast ? std::string("预测期") : g.at(j + 1, 1);
        // An issue that is not found keeps its row with an empty draw, so its line later reports 0
        // drawn. Dropping the row instead would shift the later rows against their value columns.
        if (!row.forecast)
            if (const std::int32_t at = find_issue_record(row.issue); at > 0) {
                const draw_record& rec = working_draw_data.Record(at);
                for (int p = 1; p <= position_count; ++p) row.drawn.push_back(rec.fields[static_cast<std::size_t>(p)]);
            }
        rows.push_back(std::move(row));
    }
    return rows;
}

stats_source last_rows(const std::vector<std::vector<std::int32_t>>& values, const std::vector<stats_row>& rows,
                       std::int32_t count) {
    stats_source out;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size. With 5 rows and count 3, rows 2..4 and value columns 2..4 are returned.
    const std::size_t n = std::min(rows.size(), static_cast<std::size_t>(std::max(count, 0)));
    out.rows.assign(rows.end() - static_cast<std::ptrdiff_t>(n), rows.end());
    // Passing rows.size() as the column count ties the two tails together; a formula with fewer
    // values than that is padded with 0.
    out.values = last_columns(values, rows.size(), n);
    return out;
}

// ---------------------------------------------------------------- 随机统计演绎

std::string dctj_settings_problem(const dctj_settings& s) {
    // Both ends are checked against the limits before they are compared with each other, and the
    // first problem found is the one returned. The limits come from constants but the messages
    // spell out 10 and 60, so changing a constant means changing its text too.
    if (s.fa_from < 1 || s.fa_from > schemes_per_panel || s.fa_to < 1 || s.fa_to > schemes_per_panel)
        return "方案应为1到10之间的整数!";
    if (s.fa_from > s.fa_to) return "起始方案不能大于结束方案!";
    if (s.repetitions < 1 || s.repetitions > 1000) return "随机次数应为1到1000之间的整数!";
    if (s.formulas < 1 || s.formulas > formulas_per_scheme(panel_kind::hmsh)) return "使用公式个数应为1到60之间的整数!";
    if (s.issues < 1) return "统计期数应为不小于1的整数!";
    return {};
}

dctj_tally::dctj_tally(const dctj_settings& s, std::int32_t lo, std::int32_t hi, std::size_t rows)
    : s_(s),
      lo_(lo),
      hi_(hi),
      scheme_counts_(rows, std::vector<std::int32_t>(span_of(lo, hi), 0)),
      repetition_counts_(rows, std::vector<std::int32_t>(span_of(lo, hi), 0)) {}

// Within a row, a scheme adds at most 1 to a number, however many of its formulas gave it. If 9
// formulas give 7 and first is 8..100, the count for 7 rises by one.
void dctj_tally::add_scheme(const std::vector<std::vector<std::int32_t>>& values) {
    for (std::size_t j = 0; j < scheme_counts_.size(); ++j)
        for (std::int32_t v : values_counted(value_counts(values, j, lo_, hi_), lo_, s_.first))
            ++scheme_counts_[j][static_cast<std::size_t>(v - lo_)];
}

// Closes the second pass: numbers kept by enough schemes each add one to the repetition counts. To
// be called once per repetition, after its last add_scheme.
std::vector<std::vector<std::int32_t>> dctj_tally::end_repetition() {
    std::vector<std::vector<std::int32_t>> kept;
    for (std::size_t j = 0; j < scheme_counts_.size(); ++j) {
        kept.push_back(values_counted(scheme_counts_[j], lo_, s_.second));
        for (std::int32_t v : kept.back()) ++repetition_counts_[j][static_cast<std::size_t>(v - lo_)];
        // The next repetition has to start from zero, or schemes of earlier repetitions would
        // count towards its second pass.
        std::fill(scheme_counts_[j].begin(), scheme_counts_[j].end(), 0);
    }
    return kept;
}

std::vector<std::vector<std::int32_t>> dctj_tally::result() const {
    std::vector<std::vector<std::int32_t>> out;
    for (const std::vector<std::int32_t>& counts : repetition_counts_) out.push_back(values_counted(counts, lo_, s_.third));
    return out;
}

// Keeps references to table and gen, so both must outlive the run. tally_ starts with 0 rows
// because the row count is known only once the history has been read; it is replaced below.
dctj_run::dctj_run(const dctj_settings& s, std::int32_t lo, std::int32_t hi, std::vector<std::string>& table,
                   std::mt19937& gen)
    : s_(s), lo_(lo), hi_(hi), table_(table), gen_(gen), tally_(s, lo, hi, 0) {
    // Checked before anything else is derived: valid settings give at least one scheme, so the
    // modulo in step never divides by zero, and they keep the step total small enough for 32 bits.
    if (const std::string problem = dctj_settings_problem(s); !problem.empty()) throw error(problem);
    if (hi < lo) throw error("号码范围有误!");
    const std::int32_t real = real_record_count();
    // Even a forecast-only run needs one drawn issue to start the kernel from.
    if (real == 0) throw error("没有开奖数据!");
    // The forecast row and up to issues - 1 drawn issues before it.
    const std::int32_t drawn = std::min(s.issues - 1, real);
    // With 100 records and issues = 5, drawn is 4 and records 97..100 become rows, oldest first;
    // the forecast appended afterwards makes the fifth.
    for (std::int32_t r = real - drawn + 1; r <= real; ++r) {
        const draw_record& rec = working_draw_data.Record(r);
        stats_row row;
        row.issue = std::to_string(rec.fields[0]);
        for (int p = 1; p <= position_count; ++p) row.drawn.push_back(rec.fields[static_cast<std::size_t>(p)]);
        rows_.push_back(std::move(row));
    }
    stats_row forecast;
    forecast.issue = "预测期";
    forecast.forecast = true;
    rows_.push_back(std::move(forecast));
    // The kernel runs from a drawn issue; with the forecast alone, from the last one.
    start_issue_ = std::to_string(working_draw_data.Record(real - std::max(drawn, 1) + 1).fields[0]);
    tally_ = dctj_tally(s, lo, hi, rows_.size());
    total_ = s.repetitions * (s.fa_to - s.fa_from + 1);
}

// Schemes are the inner loop and repetitions the outer one, both derived from step_. With schemes
// 2 to 4, step_ = 4 gives zero-based scheme 1 + 4 % 3 = 2, the third one, in the second
// repetition.
void dctj_run::step() {
    if (done()) return;
    const std::int32_t schemes = s_.fa_to - s_.fa_from + 1;
    const std::int32_t scheme = s_.fa_from - 1 + step_ % schemes;
    const int per = formulas_per_scheme(panel_kind::hmsh);
    std::vector<std::string> formulas;
    for (std::int32_t i = 0; i < s_.formulas; ++i) {
        std::string f = RandomFormula(lo_, hi_, gen_);
        const auto at = static_cast<std::size_t>(scheme * per + i);
        // A slot beyond the end of the table is not written, but its formula still takes part in
        // the run.
        if (at < table_.size()) table_[at] = f;
        formulas.push_back(std::move(f));
    }
    panel_run_input in;
    in.kind = panel_kind::hmsh;
    in.formulas = std::move(formulas);
    in.start_issue = start_issue_;
    const std::optional<panel_run_result> r = run_panel(in, run_observer{});
    // Raised before the tally or step_ changes, so calling step again redoes the same scheme with
    // new random formulas. The table slots have already been overwritten by then.
    if (!r) throw error("统计被中止!");
    // The run's columns: its issues and the forecast; the last of them are the rows.
    tally_.add_scheme(last_columns(r->values, static_cast<std::size_t>(r->issues) + 1, rows_.size()));
    ++step_;
    // Tested after the increment, so a repetition closes once its last scheme has been added; with
    // 5 schemes that is after steps 5, 10 and so on.
    if (step_ % schemes == 0) repetitions_.push_back(tally_.end_repetition());
}

std::vector<stats_line> dctj_run::result_lines() const {
    std::vector<stats_line> out;
    // Until the last step the third pass covers only some of the repetitions, so nothing is
    // returned for it.
    if (!done()) return out;
    const std::vector<std::vector<std::int32_t>> kept = tally_.result();
    for (std::size_t j = 0; j < rows_.size(); ++j) {
        stats_line line;
        line.issue = rows_[j].issue;
        line.forecast = rows_[j].forecast;
        line.numbers = kept[j];
        line.drawn = line.forecast ? 0 : drawn_count(line.numbers, rows_[j].drawn);
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<std::string> dctj_run::report() const {
    std::vector<std::string> lines;
    // The text gives rows_.size() instead of the issues setting because a short history yields
    // fewer rows than asked for.
    lines.push_back("方案" + std::to_string(s_.fa_from) + "至" + std::to_string(s_.fa_to) + "，随机" +
                    std::to_string(s_.repetitions) + "次，每个方案使用" + std::to_string(s_.formulas) +
                    "个公式，统计最后" + std::to_string(rows_.size()) + "期（包括预测期）。");
    lines.push_back("第一轮：每个方案中被" + range_text(s_.first) + "个公式提取的号码；");
    lines.push_back("第二轮：每次随机中被" + range_text(s_.second) + "个方案保留的号码；");
    lines.push_back("第三轮：被" + range_text(s_.third) + "次随机保留的号码。");
    // Only closed repetitions are stored here, so a report taken in mid-run leaves out the one
    // still in progress.
    for (std::size_t r = 0; r < repetitions_.size(); ++r) {
        lines.push_back("第" + std::to_string(r + 1) + "次随机：");
        for (std::size_t j = 0; j < rows_.size(); ++j) {
            stats_line line;
            line.issue = rows_[j].issue;
            line.forecast = rows_[j].forecast;
            line.numbers = repetitions_[r][j];
            line.drawn = line.forecast ? 0 : drawn_count(line.numbers, rows_[j].drawn);
            lines.push_back("    " + stats_line_text(line, "第二轮提取"));
        }
    }
    if (done()) {
        lines.push_back("第三轮结果：");
        for (const stats_line& line : result_lines()) lines.push_back("    " + stats_line_text(line));
    }
    return lines;
}

}  // namespace luvaro
