/*
 * Searches for indicators whose past values narrow down the value of the next draw. Each indicator
 * line is combined with each ticked feature into a formula, the formula is evaluated over a record
 * range, and one or two theories turn that column into a set of allowed values. Checking evaluates
 * the same formulas at a single record and looks the result up in the set. Verification repeats
 * search, optional evenness filter and check for a range that moves forward one draw at a time.
 * All of it reads the shared working history, which must be loaded first.
 */
#include "analysis/condition_search.h"

#include <algorithm>
#include <set>

#include "analysis/custom_groups.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "indicators/attribute_kinds.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/ranking_routines.h"
#include "platform/errors.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace {

// Indexed by the numeric value of search_feature, so the order must follow that enumeration. The
// empty entry belongs to the feature whose caption is built from a divisor.
constexpr std::array<std::string_view, search_feature_count> captions = {
    "指标本身", "升降",    "奇偶", "质合",     "尾的质合",   "尾的大小", "尾的大中小", "012路",  "除4余数",
    "除5余数",  "除6余数", "",     "尾的阴阳", "尾的冷温热", "邻孤传",   "复隔中",     "升平降",
};

// The attribute kind named like a box: the whole caption, or the caption
// without its "尾的" (the kinds call the tail's 冷温热 just that).
std::optional<std::uint8_t> kind_of_caption(std::string_view caption) {
    constexpr std::string_view tail = "尾的";
    std::string name;
    // The whole caption is tried against every kind before the shortened one, so an exact name
    // wins. Without the prefix both candidates are equal and the second pass finds nothing new.
    for (std::string_view wanted : {caption, caption.starts_with(tail) ? caption.substr(tail.size()) : caption})
        for (std::uint8_t kind = 1; kind < attribute_kind_count; ++kind) {
            attribute_kind_name(kind, name);
            if (name == wanted) return kind;
        }
    return std::nullopt;
}

std::string join_values(std::span<const std::int32_t> values) {
    std::string text;
    for (std::int32_t v : values) {
        if (!text.empty()) text += ',';
        text += std::to_string(v);
    }
    return text;
}

// The set yields ascending values without duplicates, the same order in which sequence_values
// returns its followers, so the results of both theories can be compared directly.
std::vector<std::int32_t> distinct_values(std::span<const std::int32_t> column) {
    std::set<std::int32_t> seen(column.begin(), column.end());
    return {seen.begin(), seen.end()};
}

// Pads to four characters so that report columns line up: 37 becomes two spaces and 37, while
// 12345 stays whole.
std::string right_aligned(std::int32_t n) {
    std::string text = std::to_string(n);
    if (text.size() < 4) text.insert(0, 4 - text.size(), ' ');
    return text;
}

constexpr std::string_view right_mark = "---正确";
constexpr std::string_view wrong_mark = "---错误";

}  // namespace

// For mod_k the caption carries the divisor, so k = 7 gives 除7余数; the other features ignore k.
std::string feature_caption(search_feature f, std::int32_t k) {
    if (f == search_feature::mod_k) return "除" + std::to_string(k) + "余数";
    return std::string(captions[static_cast<std::size_t>(f)]);
}

// Builds the formula that applies feature f to x. The remainder features and the tail's prime test
// are written out here; the others go through the attribute kind of the same name. x is bracketed
// so that the operator takes all of it: z_hz+z_kd becomes (z_hz+z_kd)%4.
std::string feature_formula(search_feature f, std::string_view x, std::int32_t k) {
    const std::string inner(x);
    switch (f) {
        case search_feature::itself: return inner;
        case search_feature::tail_prime: return "zh((" + inner + ")%10)";
        case search_feature::mod4: return "(" + inner + ")%4";
        case search_feature::mod5: return "(" + inner + ")%5";
        case search_feature::mod6: return "(" + inner + ")%6";
        case search_feature::mod_k: return "(" + inner + ")%" + std::to_string(k);
        default: break;
    }
    const auto kind = kind_of_caption(captions[static_cast<std::size_t>(f)]);
    // A caption that matches no attribute kind throws instead of yielding a wrong formula.
    if (!kind) throw range_error("“" + std::string(captions[static_cast<std::size_t>(f)]) + "”没有对应的属性类别");
    std::string out;
    attribute_formula(x, *kind, out);
    return out;
}

std::string feature_row_name(std::string_view caption, search_feature f, std::int32_t k) {
    if (f == search_feature::itself) return std::string(caption);
    return std::string(caption) + "的" + feature_caption(f, k);
}

// Returns the message of the first rule broken, or an empty text when the settings can be used.
// The divisor and the length range are checked only when their option is on.
std::string check_search_settings(const condition_search_settings& s) {
    if (std::ranges::none_of(s.features, [](bool b) { return b; })) return "请至少选择一个依据的特性。";
    if (!s.inheritance_limit && !s.sequence) return "请至少选择一个排除依据的理论。";
    if (s.ticked(search_feature::mod_k) && s.remainder < 1) return "除数必须是大于0的整数。";
    if (s.sequence && (s.sequence_from < 1 || s.sequence_to < s.sequence_from))
        return "序列长度的范围有误：须满足 1<=起始长度<=结束长度。";
    return {};
}

// If the closing run of equal values is at least as long as any earlier run, its value is ruled
// out and the other distinct values are returned. For 1 1 2 3 3 both runs have length 2, so the
// result is 1, 2. For 1 1 2 3 the closing run is shorter, and the empty result means no statement.
// A column of one repeated value also gives an empty result.
std::vector<std::int32_t> inheritance_limit_values(std::span<const std::int32_t> column) {
    if (column.empty()) return {};
    const std::size_t n = column.size();
    std::size_t last_run = 1;
    while (last_run < n && column[n - 1 - last_run] == column[n - 1]) ++last_run;
    std::size_t longest_before = 0;
    std::size_t run = 0;
    // Stops before the closing run, which must not be measured against itself.
    for (std::size_t i = 0; i < n - last_run; ++i) {
        run = (i > 0 && column[i] == column[i - 1]) ? run + 1 : 1;
        longest_before = std::max(longest_before, run);
    }
    if (last_run < longest_before) return {};
    std::vector<std::int32_t> allowed = distinct_values(column);
    std::erase(allowed, column[n - 1]);
    return allowed;
}

// Takes the last L values as a pattern and collects what followed its earlier occurrences. For 1 2
// 3 1 2 3 1 2 with L = 2, the pattern 1 2 ended earlier at indexes 1 and 4, both followed by 3, so
// the result is 3 alone. The shortest length in from..to that excludes at least one known value
// decides; an empty result means none did.
std::vector<std::int32_t> sequence_values(std::span<const std::int32_t> column, std::int32_t from, std::int32_t to) {
    const auto n = static_cast<std::int64_t>(column.size());
    if (n < 2 || from < 1 || to < from) return {};
    const std::size_t seen = distinct_values(column).size();
    // Where an earlier occurrence of the last L values ends, among the draws
    // that have a follower in the range; every L keeps a subset of L - 1's.
    std::vector<std::int64_t> ends;
    for (std::int64_t e = 0; e + 1 < n; ++e)
        if (column[static_cast<std::size_t>(e)] == column[static_cast<std::size_t>(n - 1)]) ends.push_back(e);
    for (std::int64_t length = 1; length <= to && length < n; ++length) {
        if (length > 1)
            std::erase_if(ends, [&](std::int64_t e) {
                // The shorter pattern already matches here, so only the newly added front value is
                // compared; an occurrence that would begin before the column is dropped.
                return e - length + 1 < 0 ||
                       column[static_cast<std::size_t>(e - length + 1)] != column[static_cast<std::size_t>(n - length)];
            });
        if (ends.size() < 2) return {};  // longer patterns occur no more often
        // Lengths below from give no result, but they must still run because each one narrows ends
        // for the next.
        if (length < from) continue;
        std::set<std::int32_t> followers;
        for (std::int64_t e : ends) followers.insert(column[static_cast<std::size_t>(e + 1)]);
        // Followers that cover every distinct value exclude nothing, so a longer pattern is tried.
        if (followers.size() < seen) return {followers.begin(), followers.end()};
    }
    return {};
}

std::string fitting_line(const found_condition& row) {
    return row.name + "    " + row.code + "    取值:" + join_values(row.values);
}

// Runs every indicator with every ticked feature over the records first..last, both inclusive and
// counted from 1. Bad settings or a bad range return a message and no rows. A stop, a faulty
// formula or a full list ends the search early, and the rows found until then stay in the result.
search_outcome search_conditions(std::span<const std::string> lines, const condition_search_settings& settings,
                                 std::int32_t first, std::int32_t last, const search_progress& progress) {
    search_outcome out;
    out.message = check_search_settings(settings);
    if (!out.message.empty()) return out;
    if (first < 1 || last > working_draw_data.RecordCount() || first > last) {
        out.message = "搜索区域有误。";
        return out;
    }
    std::vector<tzbcollect_node_data_type> indicators;
    // Blank lines are left out here, so they do not count towards the progress total either.
    for (const std::string& line : lines)
        if (!trim_text(line).empty()) indicators.push_back(parse_list_line(line));
    std::vector<search_feature> features;
    for (std::size_t f = 0; f < search_feature_count; ++f)
        if (settings.features[f]) features.push_back(static_cast<search_feature>(f));

    cursor_guard keep(working_draw_data);
    // Progress counts pairs: 20 indicators with 3 features make 60 steps.
    const auto total = static_cast<std::int64_t>(indicators.size() * features.size());
    std::int64_t done = 0;
    for (const tzbcollect_node_data_type& indicator : indicators)
        for (search_feature f : features) {
            if (!progress.go_on(done, total)) {
                out.status = search_status::stopped;
                return out;
            }
            ++done;
            found_condition row;
            row.name = feature_row_name(indicator.caption, f, settings.remainder);
            row.code = feature_formula(f, indicator.code, settings.remainder);
            const formula_handle tree = formula_compiler.Compile(row.code);
            std::vector<std::int32_t> column;
            if (tree) {
                try {
                    column = evaluate_column(*tree, first, last);
                } catch (const error& e) {
                    out.status = search_status::faulty;
                    out.message = "指标有误：" + indicator.caption + "    " + row.code + "\n" + e.what();
                    return out;
                }
            } else {
                out.status = search_status::faulty;
                out.message = "指标有误：" + indicator.caption + "    " + row.code + "\n公式不能编译。";
                return out;
            }
            std::vector<std::vector<std::int32_t>> found;
            // When both theories are on, this result comes first, which the duplicate test below
            // relies on.
            if (settings.inheritance_limit) found.push_back(inheritance_limit_values(column));
            if (settings.sequence)
                found.push_back(sequence_values(column, settings.sequence_from, settings.sequence_to));
            for (std::size_t i = 0; i < found.size(); ++i) {
                // An empty set states nothing, and one with more than max_found_values values is
                // not kept as a condition.
                if (found[i].empty() || found[i].size() > max_found_values) continue;
                if (i > 0 && found[i] == found[0]) continue;  // both theories agree: one row
                // Tested before adding, so the list never exceeds the limit, and a search that
                // finds exactly that many rows still completes.
                if (out.rows.size() == max_found_rows) {
                    out.status = search_status::full;
                    out.message = "符合条件的指标已达" + std::to_string(max_found_rows) + "个，其余的指标不再搜索。";
                    return out;
                }
                row.values = found[i];
                out.rows.push_back(row);
            }
        }
    progress.go_on(total, total);
    out.status = search_status::completed;
    return out;
}

// Returns positions in rows rather than copies. No value means the user stopped, which differs
// from an empty list where no row passed.
std::optional<std::vector<std::size_t>> evenly_distributed_indexes(std::span<const found_condition> rows,
                                                                   double tolerance, const search_progress& progress) {
    std::vector<std::size_t> kept;
    const auto total = static_cast<std::int64_t>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!progress.go_on(static_cast<std::int64_t>(i), total)) return std::nullopt;
        bool even = false;
        try {
            even = formula_is_evenly_distributed(rows[i].code, tolerance);
        } catch (const error&) {
            // A formula that fails to evaluate counts as not even and does not end the filtering.
            even = false;
        }
        if (even) kept.push_back(i);
    }
    return kept;
}

std::vector<found_condition> evenly_distributed_rows(std::span<const found_condition> rows, double tolerance) {
    std::vector<found_condition> kept;
    // value() throws if the filter was stopped, so this relies on the default progress letting it
    // run to the end.
    const std::vector<std::size_t> indexes = evenly_distributed_indexes(rows, tolerance).value();
    for (std::size_t i : indexes) kept.push_back(rows[i]);
    return kept;
}

std::string strip_check_mark(std::string_view line) {
    if (line.ends_with(right_mark))
        line.remove_suffix(right_mark.size());
    else if (line.ends_with(wrong_mark))
        line.remove_suffix(wrong_mark.size());
    return std::string(line);
}

// The old mark is removed first, so checking a line again replaces its mark instead of adding a
// second.
std::string with_check_mark(std::string_view line, bool right) {
    return strip_check_mark(line) + std::string(right ? right_mark : wrong_mark);
}

// Tests each row against the actual value at one record. The first row that does not compile or
// evaluate ends the check: faulty holds its index, and right has entries only for the rows before
// it.
check_outcome check_conditions(std::span<const found_condition> rows, std::int32_t record) {
    check_outcome out;
    cursor_guard keep(working_draw_data);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const formula_handle tree = formula_compiler.Compile(rows[i].code);
        std::int32_t value = 0;
        bool ok = tree != nullptr;
        if (ok) {
            try {
                value = evaluate_column(*tree, record, record).at(0);
            } catch (const error&) {
                ok = false;
            }
        }
        if (!ok) {
            out.faulty = i;
            return out;
        }
        const bool right = std::ranges::find(rows[i].values, value) != rows[i].values.end();
        out.right.push_back(right);
        ++(right ? out.right_count : out.wrong_count);
    }
    return out;
}

std::string check_summary(const check_outcome& c) {
    return "一共" + std::to_string(c.right_count + c.wrong_count) + "个条件,其中错误的条件" +
           std::to_string(c.wrong_count) + "个,正确的条件" + std::to_string(c.right_count) + "个";
}

std::string faulty_condition_message(const found_condition& row) { return "指标有误：" + row.name + "    " + row.code; }

verification_plan::range verification_plan::step(std::int32_t k) const {
    const std::int32_t to = last_record + k - 1;
    return {growing ? 1 : std::max(1, to - width + 1), to};
}

// Turns the chosen positions into a plan: search positions count from 0, verification records from
// 1. Records 100 to 104 give five steps whose searches end at 100 to 104 and are checked against
// 101 to 105. A verification record outside the history returns neither plan nor message.
plan_outcome plan_verification(std::int32_t record_count, std::int32_t search_from_index, std::int32_t search_to_index,
                               std::int32_t verify_from_record, std::int32_t verify_to_record) {
    plan_outcome out;
    if (verify_from_record < 1 || verify_to_record < 1 || verify_from_record > record_count ||
        verify_to_record > record_count)
        return out;
    // Each step is checked against the draw after its range, and the last record has none.
    if (verify_to_record == record_count) {
        out.message = "最后一期不能验证";
        return out;
    }
    if (search_from_index < 0 || search_to_index < search_from_index || search_to_index >= record_count) {
        out.message = "搜索区域有误。";
        return out;
    }
    if (verify_from_record > verify_to_record) {
        out.message = "验证的起始期不能晚于结束期。";
        return out;
    }
    verification_plan plan;
    plan.count = verify_to_record - verify_from_record + 1;
    plan.width = search_to_index - search_from_index + 1;
    plan.growing = search_from_index == 0;
    plan.last_record = verify_from_record;
    // step() reads width, growing and last_record, so these must be set before this call.
    plan.first_record = plan.step(1).first;
    out.plan = plan;
    return out;
}

std::string verification_report_line(std::int32_t issue, std::int32_t conditions, std::int32_t wrong,
                                     std::int32_t right) {
    return "预测" + std::to_string(issue) + "期 共" + right_aligned(conditions) + "个条件,其中错误条件" +
           right_aligned(wrong) + "个,正确条件" + right_aligned(right) + "个";
}

// Each step searches its range, filters the rows if a tolerance is given, and checks them at the
// following draw. A full list is accepted and checked like a completed one; a stopped or faulty
// step ends the run, keeping the report lines of the finished steps.
verification_outcome verify_history(std::span<const std::string> lines, const condition_search_settings& settings,
                                    const verification_plan& plan, std::optional<double> tolerance,
                                    const search_progress& progress,
                                    const std::function<void(std::int32_t k, std::int32_t count)>& after_step) {
    verification_outcome out;
    for (std::int32_t k = 1; k <= plan.count; ++k) {
        const verification_plan::range range = plan.step(k);
        search_progress within;
        within.step = [&](std::int64_t done, std::int64_t total) {
            // Places one search's progress within the whole run: in step 3 of 5, 15 of 60 pairs
            // become 135 of 300.
            return progress.go_on((k - 1) * total + done, plan.count * total);
        };
        search_outcome found = search_conditions(lines, settings, range.first, range.last, within);
        // Stored before the status is examined, so a stopped or faulty run still tells which range
        // it was in.
        out.last_range = range;
        if (found.status == search_status::stopped) {
            out.status = search_status::stopped;
            return out;
        }
        if (found.status == search_status::faulty || found.status == search_status::refused) {
            out.status = search_status::faulty;
            return out;
        }
        out.rows = tolerance ? evenly_distributed_rows(found.rows, *tolerance) : std::move(found.rows);
        out.last_check = check_conditions(out.rows, range.last + 1);
        if (out.last_check.faulty) {
            out.status = search_status::faulty;
            return out;
        }
        out.report_lines.push_back(verification_report_line(working_draw_data.Record(range.last + 1).fields[0],
                                                            static_cast<std::int32_t>(out.rows.size()),
                                                            out.last_check.wrong_count, out.last_check.right_count));
        out.steps_done = k;
        if (after_step) after_step(k, plan.count);
    }
    out.status = search_status::completed;
    return out;
}

// Joins the report with CR LF line ends and converts it to GBK bytes. The indicator list is
// appended only for a complete run.
std::string verification_report_bytes(std::span<const std::string> report_lines,
                                      std::span<const std::string> indicator_lines, bool complete) {
    std::string text;
    for (const std::string& line : report_lines) text += line + "\r\n";
    if (complete) {
        text += "\r\n上述结果依据以下指标搜索得出:\r\n";
        for (const std::string& line : indicator_lines) text += line + "\r\n";
    }
    return utf8_to_gbk(text);
}

}  // namespace luvaro
