#include "combination/condition_door.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <set>

#include "combination/combination_builder.h"
#include "combination/combination_globals.h"
#include "combination/condition_groups.h"
#include "combination/condition_tables_edit.h"
#include "combination/condition_tests.h"
#include "combination/custom_conditions.h"
#include "combination/group_condition_files.h"
#include "combination/two_zone.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "indicators/attribute_kinds.h"
#include "indicators/candidate_values.h"
#include "indicators/extra_number_reading.h"
#include "indicators/indicator_codes.h"
#include "platform/errors.h"
#include "platform/notifier.h"

namespace luvaro {

namespace {

std::function<void(condition_list)>& listener_slot() {
    static std::function<void(condition_list)> l;
    return l;
}

bool lotto() { return main_max > 9; }

std::string& judging_issue() {
    static std::string issue = undrawn_issue_text;
    return issue;
}

// The issue at which the run that uses the list cuts the history: rizu's
// filter issue for rizu's own lists; the extra numbers' filter runs on the
// whole history, so it judges there whatever rizu's box says.
std::string run_cut_issue(condition_list list) {
    return list == condition_list::extra_formulas ? extra_filter_run_issue() : judging_issue();
}

// The working history as the run will judge the candidates: the records from
// the run's cut issue on set aside while the door judges, put back after.
// Nested judging cuts once.
class judged_history {
public:
    explicit judged_history(const std::string& issue) {
        if (depth()++ > 0) return;
        std::int32_t from = cut_from(issue);
        // the prediction row (加到预测区) is no draw: a run clears it before it judges
        const std::int32_t last = working_draw_data.RecordCount();
        if (from == 0 && last > 0 && working_draw_data.Record(last).fields[0] == forecast_issue) from = last;
        if (from == 0) return;
        recno_ = working_draw_data.RecNo();
        for (std::int32_t r = from; r <= working_draw_data.RecordCount(); ++r) aside_.push_back(working_draw_data.Record(r));
        working_draw_data.SetRecordCount(from - 1);
        working_draw_data.Last();
        cut_ = true;
    }
    judged_history(const judged_history&) = delete;
    judged_history& operator=(const judged_history&) = delete;
    ~judged_history() {
        --depth();
        if (!cut_) return;
        working_draw_data.AppendRecords(aside_);
        working_draw_data.SetRecNo(recno_);
    }

private:
    // The record the run's cut starts at; 0 when it cuts nothing (the
    // undrawn issue, an issue the history lacks).
    static std::int32_t cut_from(const std::string& issue) {
        if (issue == undrawn_issue_text) return 0;
        std::int32_t wanted = 0;
        const auto [end, ec] = std::from_chars(issue.data(), issue.data() + issue.size(), wanted);
        if (ec != std::errc{} || end != issue.data() + issue.size()) return 0;
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
            if (working_draw_data.Record(r).fields[0] == wanted) return r;
        return 0;
    }
    static int& depth() {
        static int d = 0;
        return d;
    }
    std::vector<draw_record> aside_;
    std::int32_t recno_ = 0;
    bool cut_ = false;
};

std::string shown_name(const formula_condition_input& row) { return row.name.empty() ? row.code : row.name; }

// One class of numbers a ticket draws from: how many of them one ticket can
// hold and what each adds to the hits.
struct number_class {
    std::int32_t capacity = 0;
    std::int32_t weight = 0;
};

// Every sum of weights (or, counted once, every count of classes of weight
// above 0 drawn from) over the ways P numbers can be drawn from the classes.
void reach(const std::vector<number_class>& classes, std::size_t at, std::int32_t left, std::int32_t hits, bool once,
           std::set<std::int32_t>& out) {
    if (at == classes.size()) {
        if (left == 0) out.insert(hits);
        return;
    }
    const number_class& c = classes[at];
    for (std::int32_t n = 0; n <= std::min(left, c.capacity); ++n) {
        const std::int32_t add = once ? (n > 0 && c.weight > 0 ? 1 : 0) : n * c.weight;
        reach(classes, at + 1, left - n, hits + add, once, out);
    }
}

std::string values_text(std::span<const std::int32_t> values) {
    std::string out;
    for (std::int32_t v : values) {
        if (!out.empty()) out += ' ';
        out += std::to_string(v);
    }
    return out;
}

std::string group_line_of(condition_list list, const group_condition_input& row) {
    tselfcondnode n;
    const std::size_t k = std::min<std::size_t>(row.numbers.size(), max_group_numbers);
    std::copy_n(row.numbers.begin(), k, n.numbers.begin() + 1);
    n.number_count = static_cast<std::uint8_t>(k);
    const std::size_t h = std::min<std::size_t>(row.hits.size(), max_condition_values);
    std::copy_n(row.hits.begin(), h, n.hits.begin());
    n.hit_count = static_cast<std::int32_t>(h);
    n.tolerant = row.tolerant ? 1 : 0;
    n.count_once = row.count_once ? 1 : 0;
    if (list == condition_list::number_groups) return number_group_line(n);
    return tail_group_line(n, lotto() ? tail_line_kind::lotto : tail_line_kind::plain);
}


// What the values a code takes say, as the refusals put it: "21到183" for a
// run without a gap, the values for a few, else their lowest and highest.
std::string reach_text(std::span<const std::int32_t> can) {
    if (can.empty()) return "没有值";
    if (can.back() - can.front() + 1 == static_cast<std::int32_t>(can.size()))
        return can.size() == 1 ? std::to_string(can.front()) : std::to_string(can.front()) + "到" + std::to_string(can.back());
    if (can.size() <= 12) return values_text(can);
    return std::to_string(can.front()) + "到" + std::to_string(can.back()) + "之间的" + std::to_string(can.size()) + "个值";
}

// The values a row chose, set apart from the sentence that follows them: a
// list run into "没有一注能满足" read as one number with the words.
std::string chosen_values_text(std::span<const std::int32_t> values) { return "所选的取值“" + values_text(values) + "”"; }

bool meets_any(std::span<const std::int32_t> can, std::span<const std::int32_t> values) {
    return std::ranges::any_of(values, [&](std::int32_t v) { return std::ranges::binary_search(can, v); });
}

// The values a code takes over every ticket of the list's filter: the main
// tickets for the main list, each extra number for the extra list. Nothing
// when they cannot be known here (an interpreter text, more values than a
// condition holds, no history, a walk the user stopped): the row is not
// judged on its values then.
std::optional<std::vector<std::int32_t>> values_over_tickets(condition_list list, const std::string& code) {
    try {
        if (list == condition_list::extra_formulas) {
            if (extra_count != 1 || extra_max < 1) return std::nullopt;
            return extra_filter_values(compiled_form(code));
        }
        if (code.starts_with(interpreter_prefix)) return std::nullopt;
        return candidate_values(code);
    } catch (const error&) {
        return std::nullopt;
    }
}

// The row's values against the values its whole code takes.
std::string whole_unmeetable(condition_list list, const formula_condition_input& row) {
    const auto can = values_over_tickets(list, row.code);
    if (!can || can->empty()) return {};
    std::vector<std::int32_t> listed(row.values.begin(), row.values.end());
    std::ranges::sort(listed);
    if (meets_any(*can, listed)) return {};
    return "“" + shown_name(row) + "”的取值只能是" + reach_text(*can) + "，" + chosen_values_text(row.values) +
           "没有一注能满足，条件未添加。";
}

std::int32_t whole_or(std::string_view text, std::int32_t fallback) {
    std::int32_t v = fallback;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc{} && end == text.data() + text.size() ? v : fallback;
}

// Why no ticket can meet a condition group: the members no ticket can meet
// and the ones every ticket meets bound how many members a ticket fails; the
// group gives 1 when that count lies in its range. Empty when some ticket
// may meet it.
std::string group_unmeetable(const formula_condition_input& row) {
    const auto group = read_condition_group(row.code, row.name, row.tolerant);
    if (!group || group->members.empty()) return whole_unmeetable(condition_list::main_formulas, row);
    std::vector<std::string> codes;
    for (const group_member& m : group->members) codes.push_back(m.code);
    // the group's own code gives 1 or 0 on each ticket: walked with its members
    codes.push_back(row.code);
    if (!keep_candidate_values(codes)) return {};
    const auto n = static_cast<std::int32_t>(group->members.size());
    std::int32_t never = 0, always = 0;
    std::string named;
    for (const group_member& m : group->members) {
        const auto can = values_over_tickets(condition_list::main_formulas, m.code);
        if (!can) return {};
        std::vector<std::int32_t> listed = m.values;
        std::ranges::sort(listed);
        if (!meets_any(*can, listed)) {
            ++never;
            named += "“" + (m.name.empty() ? m.code : m.name) + "”的取值只能是" + reach_text(*can) + "，" +
                     chosen_values_text(m.values) + "没有一注能满足；";
        } else if (std::ranges::includes(listed, *can)) {
            ++always;
        }
    }
    const std::int32_t from = whole_or(group->from, 0), to = whole_or(group->to, n);
    // how many members a ticket fails lies in never..n-always
    const bool can_be_one = never <= to && n - always >= from && from <= to;
    const bool can_be_zero = !(from <= never && n - always <= to);
    const bool wants_one = std::ranges::find(row.values, 1) != row.values.end();
    const bool wants_zero = std::ranges::find(row.values, 0) != row.values.end();
    const std::string caption = group->caption.empty() ? std::string("条件分组") : "条件分组“" + group->caption + "”";
    const std::string range = "组内容错" + group->from + "到" + group->to;
    if ((wants_one && can_be_one) || (wants_zero && can_be_zero)) {
        // The bounds allow it; what the tickets give decides: members that
        // exclude each other leave no ticket whose count of failed members
        // lies in the range.
        const auto gives = values_over_tickets(condition_list::main_formulas, row.code);
        if (!gives || gives->empty()) return {};
        if ((wants_one && std::ranges::binary_search(*gives, 1)) || (wants_zero && std::ranges::binary_search(*gives, 0)))
            return {};
        if (wants_one)
            return caption + "中，每一注不满足的条件个数都不在" + range + "之内，没有一注能满足这个分组，条件未添加。";
        return caption + "中，每一注不满足的条件个数都在" + range + "之内，每一注都满足这个分组，滤除它就没有一注留下，条件未添加。";
    }
    if (wants_one) return caption + "中" + named + range + "，没有一注能满足这个分组，条件未添加。";
    return caption + "中" + named + range + "，每一注都满足这个分组，滤除它就没有一注留下，条件未添加。";
}

// Why no ticket of the list's filter can meet the formula row; empty when
// some ticket may.
std::string formula_unmeetable(condition_list list, const formula_condition_input& row) {
    const judged_history judged(run_cut_issue(list));
    if (list == condition_list::main_formulas && row.code.starts_with("combine_cond")) return group_unmeetable(row);
    return whole_unmeetable(list, row);
}

std::array<std::string, 4> last_lines;

void tell_listeners(condition_list list) {
    if (listener_slot()) listener_slot()(list);
}

}  // namespace

std::string condition_list_name(condition_list list) {
    const tcpstyle& game = game_table[current_game];
    switch (list) {
    case condition_list::main_formulas: return "自定义指标";
    case condition_list::number_groups: return "出号设置(记事版)";
    case condition_list::tail_groups: return "出号设置";  // the tab's caption on every game
    case condition_list::extra_formulas:
        return "双区号码的" + (game.extra_label.empty() ? std::string("副区") : game.extra_label) + "过滤(自定义指标)";
    }
    return {};
}

std::string formula_code_refusal(condition_list list, std::string_view given, std::string_view shown) {
    const std::string name(shown.empty() ? given : shown);
    const bool extra = list == condition_list::extra_formulas;
    // the extra filter compiles its rows: a measure the charts read as an
    // interpreter text reaches it as the formula of the same value
    const std::string code = extra ? compiled_form(given) : std::string(given);
    if (extra && extra_count <= 0) return "本彩种没有副区，“" + name + "”不能作为副区的过滤条件。";
    if (code.empty()) return "“" + name + "”没有指标代码，条件未添加。";
    if (!extra) {
        if (extra_count > 0 && reads_extra_number(code)) return extra_number_refusal(name);
        if (const std::string why = main_filter_evaluation_fault(code); !why.empty())
            return "“" + name + "”在" + condition_list_name(list) + "中不能计算（" + why + "），条件未添加。";
        return {};
    }
    const tcpstyle& game = game_table[current_game];
    if (const std::string why = extra_filter_evaluation_fault(code); !why.empty())
        return "“" + name + "”不能加入" + condition_list_name(list) + "：" + game.extra_label + "过滤把每个" +
               game.extra_label + "逐个放在下一期判断，" + why + "，条件未添加。";
    if (indicator_reads_main_numbers(code))
        return "“" + name + "”读取" + game.main_label + "，" + game.extra_label + "过滤只判断" + game.extra_label +
               "，没有它的值，不能形成" + game.extra_label + "的过滤条件。";
    return {};
}

bool formula_code_accepted_told(condition_list list, std::string_view code, std::string_view shown) {
    const std::string why = formula_code_refusal(list, code, shown);
    if (why.empty()) return true;
    notify(why);
    return false;
}

std::string formula_condition_refusal(condition_list list, const formula_condition_input& row) {
    if (const std::string why = formula_code_refusal(list, row.code, row.name); !why.empty()) return why;
    if (row.values.empty()) return "“" + shown_name(row) + "”没有选中任何取值，条件未添加。";
    return formula_unmeetable(list, row);
}

std::string refusal_reason(std::string_view refusal) {
    for (const std::string_view closing : {std::string_view("，条件未添加。"), std::string_view("。")})
        if (refusal.ends_with(closing)) return std::string(refusal.substr(0, refusal.size() - closing.size()));
    return std::string(refusal);
}

std::string left_out_rows_message(std::string_view file_words, std::string_view left_out, bool others_loaded) {
    return std::string(file_words) + (others_loaded ? "中的以下条件未载入（其余条件已载入）：" : "中的条件都未载入：") +
           std::string(left_out);
}

std::string take_out_refused_rows(tfqgl_selfzb& table) {
    std::string taken;
    std::int32_t kept = 0;
    for (std::int32_t r = 1; r <= table.count; ++r) {
        tselfzbnode& row = table.row(r);
        const std::string why = formula_condition_refusal(
            condition_list::extra_formulas, {row.name, row.code, row.tolerant != 0, row.allowed()});
        if (!why.empty()) {
            taken += refusal_reason(why) + "。";
            continue;
        }
        row.code = compiled_form(row.code);
        if (++kept != r) table.row(kept) = std::move(row);
    }
    table.count = kept;
    return taken;
}

std::vector<std::int32_t> reachable_hits(condition_list list, const group_condition_input& row) {
    const std::int32_t P = std::clamp(position_count, 0, 7);
    const bool tails = list == condition_list::tail_groups;
    // How often each number or last digit is listed (a number listed twice
    // counts twice, as the filter counts it).
    std::vector<number_class> classes;
    if (tails || !lotto()) {
        std::array<std::int32_t, 10> listed{}, capacity{};
        for (std::uint8_t n : row.numbers)
            if (n <= 9 || (!tails && n >= main_min && n <= main_max)) ++listed[static_cast<std::size_t>(n % 10)];
        for (std::int32_t v = main_min; v <= main_max; ++v) ++capacity[static_cast<std::size_t>(v % 10)];
        for (std::size_t d = 0; d < 10; ++d) {
            if (capacity[d] == 0) continue;
            // a digit game repeats digits: any position holds any digit
            classes.push_back({lotto() ? capacity[d] : P, listed[d]});
        }
    } else {
        std::array<std::int32_t, 256> listed{};
        for (std::uint8_t n : row.numbers)
            if (n >= main_min && n <= main_max) ++listed[n];
        std::array<std::int32_t, max_group_numbers + 2> by_weight{};
        for (std::int32_t v = main_min; v <= main_max; ++v)
            ++by_weight[static_cast<std::size_t>(std::min<std::int32_t>(listed[static_cast<std::size_t>(v)], max_group_numbers + 1))];
        for (std::size_t w = 0; w < by_weight.size(); ++w)
            if (by_weight[w] > 0) classes.push_back({by_weight[w], static_cast<std::int32_t>(w)});
    }
    // Counted once matters only where a ticket can hold a number or digit twice.
    const bool once = row.count_once && (tails || !lotto());
    std::set<std::int32_t> out;
    reach(classes, 0, P, 0, once, out);
    return {out.begin(), out.end()};
}

namespace {

std::string group_named(condition_list list, const group_condition_input& row) {
    const bool tails = list == condition_list::tail_groups;
    const std::string numbers = tails ? values_text(std::vector<std::int32_t>(row.numbers.begin(), row.numbers.end()))
                                      : group_numbers_text(row.numbers, current_group_limits());
    return (tails && lotto() ? "尾号组(" : "号码组(") + numbers + ")";
}

// Why no ticket can meet the group's hit counts; empty when some can.
std::string group_hits_unmeetable(condition_list list, const group_condition_input& row) {
    const std::vector<std::int32_t> can = reachable_hits(list, row);
    const bool met = std::ranges::any_of(row.hits, [&](std::int32_t h) { return std::ranges::binary_search(can, h); });
    if (met) return {};
    // "0到2" when the counts run without a gap, as the other refusals of a group say it
    const bool run = !can.empty() && can.back() - can.front() + 1 == static_cast<std::int32_t>(can.size());
    const std::string reach = run ? hit_range_text({can.front(), can.back()}) : values_text(can);
    return group_named(list, row) + "的命中个数只能是" + reach + "，" + values_text(row.hits) + "没有一注能满足，条件未添加。";
}

// Why the group's filter cannot use it whatever a ticket holds; empty when it can.
std::string group_unusable(condition_list list, const group_condition_input& row) {
    const group_number_limits game = current_group_limits();
    const bool tails = list == condition_list::tail_groups;
    const std::string named = group_named(list, row);
    if (row.numbers.empty()) return named + "没有号码，条件未添加。";
    if (row.hits.empty()) return named + "没有选中命中个数，条件未添加。";
    // a number the game does not draw would count for nothing, unseen
    std::vector<std::uint8_t> outside;
    for (std::uint8_t n : row.numbers)
        if (tails ? n > 9 : (n < game.lowest || n > game.highest)) outside.push_back(n);
    if (!outside.empty()) {
        const std::string what = tails ? "尾数只能是0到9" : "本彩种的号码只能是" + group_numbers_text(std::vector<std::uint8_t>{static_cast<std::uint8_t>(game.lowest)}, game) + "到" +
                                                       group_numbers_text(std::vector<std::uint8_t>{static_cast<std::uint8_t>(game.highest)}, game);
        // written as the game writes its numbers: 00 on a lotto, not 0
        const std::string listed = tails ? values_text(std::vector<std::int32_t>(outside.begin(), outside.end()))
                                         : group_numbers_text(outside, game);
        return named + "中的" + listed + "不是本彩种的" + (tails ? "尾数" : "号码") + "（" + what + "），条件未添加。";
    }
    // a lotto ticket holds each number once: a number listed twice could be
    // counted twice, or once, and neither is what the player can see
    if (!tails && lotto())
        for (auto it = row.numbers.begin(); it != row.numbers.end(); ++it)
            if (std::find(row.numbers.begin(), it, *it) != it)
                return named + "重复列出了" + group_numbers_text(std::span<const std::uint8_t>(&*it, 1), game) +
                       "，一注中的号码各不相同，条件未添加。";
    return {};
}

}  // namespace

std::string group_condition_refusal(condition_list list, const group_condition_input& row) {
    if (std::string why = group_unusable(list, row); !why.empty()) return why;
    return group_hits_unmeetable(list, row);
}

std::string group_condition_unmeetable(condition_list list, const group_condition_input& row) {
    if (!group_unusable(list, row).empty()) return {};
    return group_hits_unmeetable(list, row);
}

std::string formula_condition_unmeetable(condition_list list, const formula_condition_input& given) {
    const std::string code = list == condition_list::extra_formulas ? compiled_form(given.code) : given.code;
    const formula_condition_input row{given.name, code, given.tolerant, given.values};
    if (!formula_code_refusal(list, row.code, row.name).empty() || row.values.empty()) return {};
    return formula_unmeetable(list, row);
}

std::string condition_taken_message(condition_list list, std::string_view line) {
    return "过滤条件设置结果是：" + std::string(line) + "。现已添加到rizu的" + condition_list_name(list) + "中。";
}

bool take_formula_condition_quietly(condition_list list, const formula_condition_input& given) {
    if (list != condition_list::main_formulas && list != condition_list::extra_formulas) return false;
    const std::string code = list == condition_list::extra_formulas ? compiled_form(given.code) : given.code;
    const formula_condition_input row{given.name, code, given.tolerant, given.values};
    if (const std::string why = formula_condition_refusal(list, row); !why.empty()) {
        notify(why);
        return false;
    }
    bool added = false;
    std::string line;
    if (list == condition_list::main_formulas) {
        tselfzb& t = editable_main_conditions();
        added = append_formula_condition(t, row);
        if (added) line = selfzb_line(t.row(t.count));
    } else {
        tfqgl_selfzb& t = editable_extra_conditions();
        added = append_formula_condition(t, row);
        if (added) line = selfzb_line(t.row(t.count));
    }
    if (!added) return false;
    last_lines[static_cast<std::size_t>(list)] = line;
    tell_listeners(list);
    return true;
}

bool take_group_condition_quietly(condition_list list, const group_condition_input& row) {
    if (list != condition_list::number_groups && list != condition_list::tail_groups) return false;
    if (const std::string why = group_condition_refusal(list, row); !why.empty()) {
        notify(why);
        return false;
    }
    const bool added = list == condition_list::number_groups ? append_group_condition(editable_number_groups(), row)
                                                             : append_group_condition(editable_tail_groups(), row);
    if (!added) return false;
    last_lines[static_cast<std::size_t>(list)] = group_line_of(list, row);
    tell_listeners(list);
    return true;
}

bool take_formula_condition(condition_list list, const formula_condition_input& row) {
    if (!take_formula_condition_quietly(list, row)) return false;
    notify(condition_taken_message(list, last_taken_line(list)));
    return true;
}

bool take_group_condition(condition_list list, const group_condition_input& row) {
    if (!take_group_condition_quietly(list, row)) return false;
    notify(condition_taken_message(list, last_taken_line(list)));
    return true;
}

bool take_condition_group(const condition_group& g, bool quietly) {
    if (const std::string problem = condition_group_problem(g); !problem.empty()) {
        notify(problem + "，条件分组未保存。");
        return false;
    }
    const std::int32_t retain[1] = {g.retain ? 1 : 0};
    const formula_condition_input row{condition_group_name(g), condition_group_code(g), g.total_tolerance, retain};
    return quietly ? take_formula_condition_quietly(condition_list::main_formulas, row)
                   : take_formula_condition(condition_list::main_formulas, row);
}

namespace {

// A change refused: the same reason, closed as a change (nothing was being
// added, and the row is left as it was).
std::string change_refusal(std::string_view refusal) { return refusal_reason(refusal) + "，条件未修改，该行保持原样。"; }

template <class Table>
bool write_formula_row(Table& t, std::int32_t at, const formula_condition_input& row) {
    if (at < 1 || at > t.count) return false;
    if (row.values.size() > static_cast<std::size_t>(max_condition_values)) {
        notify("一个条件最多可有" + std::to_string(max_condition_values) + "个取值，条件未修改，该行保持原样。");
        return false;
    }
    // the values may be the row's own: copied before the row is written
    const std::vector<std::int32_t> values(row.values.begin(), row.values.end());
    tselfzbnode& r = t.row(at);
    r.name = row.name;
    r.code = row.code;
    r.compiled.reset();
    r.interpreted = 0;
    r.tolerant = row.tolerant ? 1 : 0;
    r.values.fill(0);
    std::ranges::copy(values, r.values.begin());
    r.value_count = static_cast<std::int32_t>(values.size());
    return true;
}

template <class Table>
bool write_group_row(Table& t, std::int32_t at, const group_condition_input& row) {
    if (at < 1 || at > t.count) return false;
    if (row.numbers.size() > static_cast<std::size_t>(max_group_numbers) ||
        row.hits.size() > static_cast<std::size_t>(max_condition_values))
        return false;
    const std::vector<std::uint8_t> numbers(row.numbers.begin(), row.numbers.end());
    const std::vector<std::int32_t> hits(row.hits.begin(), row.hits.end());
    tselfcondnode& r = t.row(at);
    r.numbers.fill(0);
    std::ranges::copy(numbers, r.numbers.begin() + 1);
    r.number_count = static_cast<std::uint8_t>(numbers.size());
    r.hits.fill(0);
    std::ranges::copy(hits, r.hits.begin());
    r.hit_count = static_cast<std::int32_t>(hits.size());
    r.tolerant = row.tolerant ? 1 : 0;
    r.count_once = row.count_once ? 1 : 0;
    return true;
}

}  // namespace

bool change_formula_condition(condition_list list, std::int32_t at, const formula_condition_input& given) {
    if (list != condition_list::main_formulas && list != condition_list::extra_formulas) return false;
    const std::string code = list == condition_list::extra_formulas ? compiled_form(given.code) : given.code;
    const std::vector<std::int32_t> values(given.values.begin(), given.values.end());
    const formula_condition_input row{given.name, code, given.tolerant, values};
    if (const std::string why = formula_condition_refusal(list, row); !why.empty()) {
        notify(change_refusal(why));
        return false;
    }
    const bool written = list == condition_list::main_formulas ? write_formula_row(editable_main_conditions(), at, row)
                                                               : write_formula_row(editable_extra_conditions(), at, row);
    if (written) tell_listeners(list);
    return written;
}

bool change_group_condition(condition_list list, std::int32_t at, const group_condition_input& given) {
    if (list != condition_list::number_groups && list != condition_list::tail_groups) return false;
    const std::vector<std::uint8_t> numbers(given.numbers.begin(), given.numbers.end());
    const std::vector<std::int32_t> hits(given.hits.begin(), given.hits.end());
    const group_condition_input row{numbers, given.tolerant, given.count_once, hits};
    if (const std::string why = group_condition_refusal(list, row); !why.empty()) {
        notify(change_refusal(why));
        return false;
    }
    const bool written = list == condition_list::number_groups ? write_group_row(editable_number_groups(), at, row)
                                                               : write_group_row(editable_tail_groups(), at, row);
    if (written) tell_listeners(list);
    return written;
}

bool change_condition_group(std::int32_t at, const condition_group& g) {
    if (const std::string problem = condition_group_problem(g); !problem.empty()) {
        notify(problem + "，条件分组未修改，该行保持原样。");
        return false;
    }
    const std::int32_t retain[1] = {g.retain ? 1 : 0};
    return change_formula_condition(condition_list::main_formulas, at,
                                    {condition_group_name(g), condition_group_code(g), g.total_tolerance, retain});
}

bool change_condition_tolerance(condition_list list, std::int32_t at, bool on) {
    switch (list) {
    case condition_list::main_formulas:
    case condition_list::extra_formulas: {
        const tselfzb* main = list == condition_list::main_formulas ? &selfzb_conds : nullptr;
        const tfqgl_selfzb& extra = editable_extra_conditions();
        const std::int32_t count = main ? main->count : extra.count;
        if (at < 1 || at > count) return false;
        const tselfzbnode& r = main ? main->row(at) : extra.row(at);
        if (main && is_condition_group(r)) {
            auto g = read_condition_group(r.code, r.name, r.tolerant != 0);
            if (!g) return false;
            g->total_tolerance = on;
            // the flag and the line say the same: nothing to judge when both do already
            if ((r.tolerant != 0) == on && r.name == condition_group_name(*g)) return true;
            return change_condition_group(at, *g);
        }
        if ((r.tolerant != 0) == on) return true;
        const std::vector<std::int32_t> values(r.allowed().begin(), r.allowed().end());
        return change_formula_condition(list, at, {r.name, r.code, on, values});
    }
    case condition_list::number_groups:
    case condition_list::tail_groups: {
        const tselfcondnode* r = nullptr;
        if (list == condition_list::number_groups) {
            if (at < 1 || at > number_group_conds.count) return false;
            r = &number_group_conds.row(at);
        } else {
            if (at < 1 || at > tail_group_conds.count) return false;
            r = &tail_group_conds.row(at);
        }
        if ((r->tolerant != 0) == on) return true;
        const std::vector<std::uint8_t> numbers(r->listed().begin(), r->listed().end());
        const std::vector<std::int32_t> hits(r->allowed().begin(), r->allowed().end());
        return change_group_condition(list, at, {numbers, on, r->count_once != 0, hits});
    }
    }
    return false;
}

bool common_values_accepted_told(const std::string& name, const std::string& code, std::span<const std::int32_t> values) {
    if (values.empty()) return true;
    const std::string why = formula_condition_refusal(condition_list::main_formulas, {name, code, false, values});
    if (why.empty()) return true;
    // the indicator's row of the table keeps the values it had
    notify(change_refusal(why));
    return false;
}

void set_condition_judging_issue(std::string issue) { judging_issue() = std::move(issue); }

const std::string& condition_judging_issue() { return judging_issue(); }

void keep_judged_values(std::span<const std::string> codes) {
    // the values kept are those of rizu's tickets, judged as its run cuts the history
    const judged_history judged(run_cut_issue(condition_list::main_formulas));
    keep_candidate_values(codes);
}

std::string last_taken_line(condition_list list) { return last_lines[static_cast<std::size_t>(list)]; }

void on_condition_taken(std::function<void(condition_list)> listener) { listener_slot() = std::move(listener); }

}  // namespace luvaro
