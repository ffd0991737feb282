#include "combination/condition_reports.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "combination/condition_tests.h"
#include "data/data_globals.h"
#include "data/drawn_values.h"
#include "data/text_routines.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"
#include "platform/typed_number.h"

namespace luvaro {

report_conditions::report_conditions(combination_builder& builder, bool counting_warning) : builder_(builder) {
    std::int32_t index = 0;
    std::string name;
    if (!builder_.CollectCommonConditions(index, name) && counting_warning)
        notify(valueless_common_indicator_message(name, "计算"));
    ok_ = builder_.CheckConditions();
}

report_conditions::~report_conditions() { builder_.FreeCompiledConditions(); }

namespace {

constexpr const char* common_header = "常用指标过滤设置：";
constexpr const char* custom_header = "自定义指标过滤设置：";
constexpr const char* groups_header = "出号设置：";
constexpr const char* advanced_header = "高级条件过滤设置：";

// While it lives, the working history ends at the judged issue and the
// cursor is on its last period; then the whole history and the cursor are
// back where they were.
class history_at_issue {
public:
    history_at_issue(combination_builder& builder, const std::string& issue) : keep_cursor_(working_draw_data), builder_(builder) {
        builder_.CutHistoryAtIssue(issue);
        if (working_draw_data.RecordCount() > 0) working_draw_data.Last();
    }
    ~history_at_issue() { builder_.RestoreWorkingHistory(); }
    history_at_issue(const history_at_issue&) = delete;
    history_at_issue& operator=(const history_at_issue&) = delete;

private:
    cursor_guard keep_cursor_;
    combination_builder& builder_;
};

// "<k>", built by appending (GCC 12 warns falsely on a short literal + string).
std::string numbered(std::int32_t k) {
    std::string s = "<";
    s += std::to_string(k);
    s += '>';
    return s;
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

std::string listed_formula_row(std::int32_t k, const tselfzbnode& r) {
    std::string line = numbered(k) + r.name + "：";
    for (std::int32_t v : r.allowed()) line += std::to_string(v) + ",";
    if (r.tolerant != 0) line += "（容错）";
    return line;
}

std::string listed_tail_group(std::int32_t k, const tselfcondnode& g) {
    std::string line = numbered(k) + "号码组：";
    for (std::uint8_t n : g.listed()) line += std::to_string(n) + "，";
    line += "命中个数：";
    for (std::int32_t h : g.allowed()) line += std::to_string(h) + "，";
    if (g.tolerant != 0) line += "（容错）";
    if (g.count_once == 1) line += "（重复号码不累加）";
    return line;
}

std::string listed_advanced_row(std::int32_t k, const tfuncpart_collect_data& a) {
    return numbered(k) + a.text + (a.tolerant != 0 ? "（容错）" : "");
}

// One judged line of "条件对错", written when the display mode shows it.
void add_verdict(std::vector<std::string>& lines, std::int32_t mode, bool correct, const std::string& text) {
    if (verdict_shown(mode, correct)) lines.push_back((correct ? "正确 " : "错误 ") + text);
}

// The opening lines of both condition reports: the ticked options. With a
// draw ("条件对错") the two options a draw can break are judged at it and
// shown by mode; without one ("显示条件") they are listed as they stand.
void option_lines(std::vector<std::string>& lines, const filter_settings& options,
                  const std::vector<std::uint8_t>* draw, std::int32_t mode) {
    const auto option = [&](const char* text, bool (*breaks)(std::span<const std::uint8_t>)) {
        if (draw == nullptr)
            lines.emplace_back(text);
        else
            add_verdict(lines, mode, !breaks(*draw), text);
    };
    if (options.no_history) lines.emplace_back("不允许和历史数据相同");
    if (options.not_equal_distance) option("去除等间距组合", is_evenly_spaced);
    if (options.no_special_consecutive) option("去除特殊连号", is_special_consecutive);
    if (options.tolerance_limit) {
        lines.emplace_back("已设定了容错个数");
        lines.push_back(options.tolerance_from + "<=总容错<=" + options.tolerance_to);
    }
}

// The numbers of the draw at record r, positions 1..P.
std::vector<std::uint8_t> draw_numbers(std::int32_t r) {
    const draw_record& d = working_draw_data.Record(r);
    std::vector<std::uint8_t> out;
    for (int p = 1; p <= std::clamp(position_count, 0, 7); ++p)
        out.push_back(static_cast<std::uint8_t>(std::clamp(d.fields[static_cast<std::size_t>(p)], 0, 255)));
    return out;
}

// The value of a formula row at the cursor.
std::int32_t row_value(const tselfzbnode& r) {
    if (r.interpreted != 0) return interpret_formula(interpreter_text(r.code));
    if (!r.compiled) throw range_error("条件尚未编译");
    return evaluate_formula(*r.compiled);
}

bool row_correct(const tselfzbnode& r) {
    if (r.value_count == 0) return false;
    const std::int32_t v = row_value(r);
    const auto allowed = r.allowed();
    return std::find(allowed.begin(), allowed.end(), v) != allowed.end();
}

}  // namespace

std::string condition_listing_text(combination_builder& builder, const filter_settings& options) {
    std::vector<std::string> lines;
    option_lines(lines, options, nullptr, 0);
    lines.emplace_back();
    lines.emplace_back(common_header);
    for (std::int32_t r = 1; r <= regularzb_conds.count; ++r) lines.push_back(listed_formula_row(r, regularzb_conds.row(r)));
    lines.emplace_back();
    lines.emplace_back(custom_header);
    for (std::int32_t r = 1; r <= selfzb_conds.count; ++r) lines.push_back(listed_formula_row(r, selfzb_conds.row(r)));
    lines.emplace_back();
    lines.emplace_back(groups_header);
    for (std::int32_t r = 1; r <= tail_group_conds.count; ++r) lines.push_back(listed_tail_group(r, tail_group_conds.row(r)));
    lines.emplace_back();
    lines.emplace_back(advanced_header);
    const tfuncpart_collect& collected = builder.funcpart_collect();
    for (std::int32_t i = 0; i < collected.count; ++i)
        lines.push_back(listed_advanced_row(i + 1, collected.rows[static_cast<std::size_t>(i)]));
    return join_lines(lines);
}

bool verdict_shown(std::int32_t mode, bool correct) {
    if (mode == 1) return true;
    if (mode == 2) return correct;
    return !correct;
}

std::int32_t issue_record(std::int32_t issue) {
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
        if (working_draw_data.Record(r).fields[0] == issue) return r;
    return 0;
}

std::expected<std::int32_t, std::string> typed_history_issue(std::string_view text) {
    const auto issue = read_typed_number("期号", text, 1);
    if (!issue) return std::unexpected(issue.error());
    if (const std::int32_t r = issue_record(*issue); r > 0) return r;
    return std::unexpected("历史数据中没有第" + std::to_string(*issue) + "期。");
}

std::string condition_verdict_text(combination_builder& builder, const filter_settings& options, std::int32_t record,
                                   std::int32_t mode) {
    if (record < 1 || record > working_draw_data.RecordCount())
        throw range_error("第" + std::to_string(record) + "条记录不在历史数据中");
    cursor_guard keep(working_draw_data);
    working_draw_data.SetRecNo(record);
    const std::vector<std::uint8_t> draw = draw_numbers(record);

    // The report names the draw it judged; on a digit game the verdicts hold
    // for 单选 only (a 组选 bet is met by the digits in any order).
    const draw_record& judged_draw = working_draw_data.Record(record);
    std::string named = "第" + std::to_string(judged_draw.fields[0]) + "期 开奖号 " +
                        zone_draw_text(number_zone::main, judged_draw);
    if (extra_count > 0)
        named += " " + game_table[current_game].extra_label + " " +
                 std::string(trim_text(zone_draw_text(number_zone::extra, judged_draw)));
    const bool lotto = game_table[current_game].kind == 1;
    std::vector<std::string> lines{named, lotto ? "以下是各条件在这一期的对错：" : "以下条件对错只适合单选："};
    auto judged = [&](bool correct, const std::string& text) { add_verdict(lines, mode, correct, text); };
    option_lines(lines, options, &draw, mode);
    lines.emplace_back();
    lines.emplace_back(common_header);
    for (std::int32_t r = 1; r <= regularzb_conds.count; ++r) {
        const tselfzbnode& row = regularzb_conds.row(r);
        judged(row_correct(row), listed_formula_row(r, row));
    }
    lines.emplace_back();
    lines.emplace_back(custom_header);
    for (std::int32_t r = 1; r <= selfzb_conds.count; ++r) {
        const tselfzbnode& row = selfzb_conds.row(r);
        judged(row_correct(row), listed_formula_row(r, row));
    }
    lines.emplace_back();
    lines.emplace_back(groups_header);
    // A tail group is judged by the group test on the draw's numbers.
    const std::array<std::uint8_t, 8> kept = builder.candidate;
    builder.candidate.fill(0);
    std::copy(draw.begin(), draw.end(), builder.candidate.begin() + 1);
    const std::int32_t before_tails = regularzb_conds.count + selfzb_conds.count + number_group_conds.count;
    for (std::int32_t r = 1; r <= tail_group_conds.count; ++r)
        judged(builder.TestCondition(before_tails + r) != 0, listed_tail_group(r, tail_group_conds.row(r)));
    builder.candidate = kept;
    lines.emplace_back();
    lines.emplace_back(advanced_header);
    const tfuncpart_collect& collected = builder.funcpart_collect();
    for (std::int32_t i = 0; i < collected.count; ++i) {
        const tfuncpart_collect_data& a = collected.rows[static_cast<std::size_t>(i)];
        if (a.compiled == nullptr) throw range_error("条件尚未编译");
        judged(evaluate_formula(*a.compiled) != 0, listed_advanced_row(i + 1, a));
    }
    return join_lines(lines);
}

std::string elimination_share_text(std::int64_t count, std::int64_t total) {
    if (total <= 0) return "0";
    // Hundredths of a percent, rounded half up, in integers.
    const std::int64_t hundredths = (count * 10000 * 2 + total) / (2 * total);
    std::string text = std::to_string(hundredths / 100);
    const std::int64_t fraction = hundredths % 100;
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

std::int64_t all_combinations_count() { return counted_ticket_total(); }

namespace {

// A counting command's loop: before each of `total` steps the stop is asked
// for, after it the progress told (and once before the first).
// Each step counts the game's tickets: the progress moves within a step as
// its tickets are judged, and a stop asked for there ends it.
class counting_steps {
public:
    counting_steps(const run_observer& observer, std::int64_t total) : observer_(observer), total_(total) { tell(0); }
    bool stopped() const { return observer_.stop_requested && observer_.stop_requested(); }
    void tell(std::int64_t done) const {
        if (observer_.progress) observer_.progress(done * tickets_, total_ * tickets_);
    }
    // Condition n counted as step `step` (1-based); nullopt when stopped.
    std::optional<std::int64_t> count(combination_builder& builder, std::int32_t n, std::int64_t step) const {
        const std::optional<std::int64_t> counted = count_eliminated(builder, n, [&](std::int64_t judged) {
            if (observer_.progress) observer_.progress((step - 1) * tickets_ + std::min(judged, tickets_), total_ * tickets_);
            return !stopped();
        });
        if (counted) tell(step);
        return counted;
    }

private:
    const run_observer& observer_;
    std::int64_t total_;
    std::int64_t tickets_ = std::max<std::int64_t>(counted_ticket_total(), 1);
};

// What both counting commands do before they count: the conditions collected
// and compiled, the issue checked, a prediction row removed and the history
// cut at the issue; then count runs, and the history, the cursor and the
// compiled conditions are put back on every path. False, with count not run,
// when a formula did not compile or the issue was refused (told).
bool count_on_cut_history(combination_builder& builder, const filter_settings& options, bool& prediction_removed,
                          const std::function<void()>& count) {
    prediction_removed = false;
    report_conditions prepared(builder, true);
    if (!prepared.ok()) return false;
    // a refused issue leaves the prediction row where it is
    if (!judging_issue_accepted(options.issue)) return false;
    prediction_removed = clear_prediction_row();
    const history_at_issue cut(builder, options.issue);
    count();
    return true;
}

}  // namespace

std::string elimination_report_text(combination_builder& builder) { return *elimination_report_text(builder, {}); }

std::optional<std::string> elimination_report_text(combination_builder& builder, const run_observer& observer) {
    const std::int64_t total = all_combinations_count();
    const tfuncpart_collect& collected = builder.funcpart_collect();
    const counting_steps steps(observer, std::int64_t{regularzb_conds.count} + selfzb_conds.count +
                                             number_group_conds.count + tail_group_conds.count + collected.count);
    std::vector<std::string> lines{"以下是用户设置的每个条件在单个条件过滤的情况下所滤除的注数："};
    std::int32_t n = 0;
    bool stopped = false;
    auto counted = [&](std::string line) {
        if (stopped || (stopped = steps.stopped())) return;
        ++n;
        const std::optional<std::int64_t> count = steps.count(builder, n, n);
        if (!count) {
            stopped = true;
            return;
        }
        lines.push_back(line + "：滤除注数" + std::to_string(*count) + "注，滤除比例" +
                        elimination_share_text(*count, total) + "%");
    };
    auto header = [&](std::int32_t rows, const char* text, bool first) {
        if (rows == 0) return;
        if (!first) lines.emplace_back();
        lines.emplace_back(text);
    };
    auto formula_rows = [&](const tselfzb& table) {
        for (std::int32_t r = 1; r <= table.count; ++r) {
            const tselfzbnode& row = table.row(r);
            std::string line = numbered(r) + row.name + ":";
            for (std::int32_t v : row.allowed()) line += std::to_string(v) + ",";
            counted(line);
        }
    };
    auto group_rows = [&](const auto& table, bool tails) {
        for (std::int32_t r = 1; r <= table.count; ++r) {
            const tselfcondnode& g = table.row(r);
            std::string line = numbered(r) + "号码组:";
            for (std::uint8_t v : g.listed()) line += std::to_string(v) + ",";
            line += "命中个数:";
            for (std::int32_t h : g.allowed()) line += std::to_string(h) + ",";
            if (tails && g.count_once == 1) line += "(重复号码不累加)";
            counted(line);
        }
    };
    header(regularzb_conds.count, common_header, true);
    formula_rows(regularzb_conds);
    header(selfzb_conds.count, custom_header, false);
    formula_rows(selfzb_conds);
    header(number_group_conds.count, groups_header, false);
    group_rows(number_group_conds, false);
    header(tail_group_conds.count, groups_header, false);
    group_rows(tail_group_conds, true);
    header(collected.count, advanced_header, false);
    for (std::int32_t i = 0; i < collected.count; ++i)
        counted(numbered(i + 1) + collected.rows[static_cast<std::size_t>(i)].text);
    if (stopped) return std::nullopt;
    return join_lines(lines);
}

bool write_elimination_report(combination_builder& builder, const filter_settings& options, const std::string& file,
                              bool& prediction_removed, const run_observer& observer) {
    std::optional<std::string> text;
    if (!count_on_cut_history(builder, options, prediction_removed,
                              [&] { text = elimination_report_text(builder, observer); }))
        return false;
    // stopped, also as the last count ended: the file stays as it was
    if (!text || (observer.stop_requested && observer.stop_requested())) return false;
    try {
        write_report_file(file, *text);
    } catch (const error& e) {
        notify("滤除详单不能写入" + file + "：" + e.what());
        return false;
    }
    return true;
}

bool sort_custom_conditions(combination_builder& builder, const filter_settings& options, bool descending,
                            bool& prediction_removed, const run_observer& observer) {
    std::vector<std::pair<std::int64_t, std::int32_t>> scored;  // count, row before sorting
    bool stopped = false;
    if (!count_on_cut_history(builder, options, prediction_removed, [&] {
            const counting_steps steps(observer, selfzb_conds.count);
            for (std::int32_t i = 1; i <= selfzb_conds.count; ++i) {
                if ((stopped = steps.stopped())) return;
                const std::optional<std::int64_t> count = steps.count(builder, regularzb_conds.count + i, i);
                if ((stopped = !count)) return;
                scored.emplace_back(*count, i);
            }
        }))
        return false;
    // stopped, also as the last count ended: the table stays in its order
    if (stopped || (observer.stop_requested && observer.stop_requested())) return false;
    std::stable_sort(scored.begin(), scored.end(), [descending](const auto& a, const auto& b) {
        return descending ? a.first > b.first : a.first < b.first;
    });
    std::vector<tselfzbnode> rows;
    rows.reserve(scored.size());
    tselfzb& table = editable_main_conditions();
    for (const auto& s : scored) rows.push_back(std::move(table.row(s.second)));
    for (std::size_t j = 0; j < rows.size(); ++j) table.row(static_cast<std::int32_t>(j) + 1) = std::move(rows[j]);
    return true;
}

void write_report_file(const std::string& file, const std::string& text) {
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) make_folders(parent.string());
    write_file_atomic(file, utf8_to_gbk(text));
}

std::string condition_report_file() { return program_file("database\\showcond.txt"); }
std::string elimination_report_file() { return program_file("database\\condlcgs.txt"); }

}  // namespace luvaro
