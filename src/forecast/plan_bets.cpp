/*
 * Turns the lists of a plan run into a filter condition, and runs a condition over the game's
 * candidate tickets to get a list of bets. plan_filter_condition_of picks table, code and allowed
 * values by plan kind, and the line and message functions put its result into words.
 * plan_bet_condition_of writes its own code for the unplaced and compound kinds and takes the
 * other kinds from the filter condition. PlanBets then compiles the code, enumerates and evaluates
 * the candidates and keeps those with an allowed value. The globals of the current game steer
 * these steps, so the same forecast can give other results once the game changes.
 */
#include "forecast/plan_bets.h"

#include <algorithm>
#include <unordered_set>

#include "combination/result_tools.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "data/text_routines.h"
#include "platform/errors.h"
#include "indicators/attribute_kinds.h"
#include "indicators/candidate_values.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"

namespace luvaro {

namespace {

inline constexpr std::string_view bad_indicator_code = "指标代码有误！";

// The first n entries of list k (what it holds when shorter); nothing when
// the run left no such list.
std::optional<std::vector<std::int32_t>> first_entries(const plan_forecast& f, std::size_t k) {
    const auto& l = f.lists.parts[k];
    if (!l) return std::nullopt;
    // The count is raised to 0 before the cast: a negative one would become a huge size_t, and min
    // would then take the whole list.
    const std::size_t n = std::min(l->size(), static_cast<std::size_t>(std::max(f.number_count, 0)));
    return std::vector<std::int32_t>(l->begin(), l->begin() + static_cast<std::ptrdiff_t>(n));
}

// The entries after the first n, to the last candidate the list holds.
std::vector<std::int32_t> entries_after(const std::vector<std::int32_t>& l, std::int32_t n) {
    // Complement of first_entries under the same clamping: list 7 2 9 4 with n = 2 gives 9 4, and
    // an n past the end gives an empty vector.
    const std::size_t from = std::min(l.size(), static_cast<std::size_t>(std::max(n, 0)));
    return {l.begin() + static_cast<std::ptrdiff_t>(from), l.end()};
}

// ",3,8,1"
std::string values_text(const std::vector<std::int32_t>& v) {
    // Each value brings its own leading comma, so the text can follow an argument already written;
    // an empty list adds nothing.
    std::string t;
    for (std::int32_t x : v) {
        t += ',';
        t += std::to_string(x);
    }
    return t;
}
// "381"
std::string digits_text(const std::vector<std::int32_t>& v) {
    std::string t;
    for (std::int32_t x : v) t += std::to_string(x);
    return t;
}

// For z_num1 and the values 3, 8 this gives "(in(z_num1,3,8)=1)". The outer parentheses keep the
// comparison whole when terms are joined with & or #.
std::string in_term(std::string_view what, const std::vector<std::int32_t>& v) {
    return "(in(" + std::string(what) + values_text(v) + ")=1)";
}

// Both tables name the three pairs of the first three positions; the sums are reduced to their
// last digit, the differences are absolute.
const char* const pair_sums[] = {"(z_num1+z_num2)%10", "(z_num2+z_num3)%10", "(z_num1+z_num3)%10"};
const char* const pair_diffs[] = {"abs(z_num1-z_num2)", "abs(z_num2-z_num3)", "abs(z_num1-z_num3)"};

// Appends one term per expression to the code passed in, with "#" between terms but not before the
// first. Passing the result of one call as the code of the next chains two tables into one
// alternative.
std::string or_terms(std::span<const char* const> whats, const std::vector<std::int32_t>& v, std::string code = {}) {
    for (const char* w : whats) {
        if (!code.empty()) code += "#";
        code += in_term(w, v);
    }
    return code;
}

// The code and name of the position and pair types; nothing when a list is missing.
struct coded {
    std::string code;
    std::string name;
};
// The code is the same for both styles; the style enters later through style_value as the single
// allowed value, which is what the mark in the name explains. The first list is required by every
// kind handled here, so it is tested once before the switch.
std::optional<coded> positional_code(const plan_forecast& f, plan_kind kind) {
    const auto l1 = first_entries(f, 0);
    if (!l1) return std::nullopt;
    const std::string type = f.type;
    const std::string mark = "(1:定码;0:杀码)";
    // Joins the terms of two positions with &, taking list 1 for position a and list 2 for
    // position b. Reading *l1 is fine because its absence has already returned.
    auto two = [&](const char* a, const char* b) -> std::optional<coded> {
        const auto l2 = first_entries(f, 1);
        if (!l2) return std::nullopt;
        return coded{in_term(a, *l1) + "&" + in_term(b, *l2), type + digits_text(*l1) + "-" + digits_text(*l2) + mark};
    };
    switch (kind) {
        case plan_kind::direct_compound: {
            const auto l2 = first_entries(f, 1);
            if (!l2) return std::nullopt;
            coded c{in_term("z_num1", *l1) + "&" + in_term("z_num2", *l2), "直选复式" + digits_text(*l1) + "-" + digits_text(*l2)};
            // On a game with two positions the third list is not looked at, so its absence does
            // not make the result empty.
            if (position_count >= 3) {
                const auto l3 = first_entries(f, 2);
                if (!l3) return std::nullopt;
                c.code += "&" + in_term("z_num3", *l3);
                c.name += "-" + digits_text(*l3);
            }
            c.name += mark;
            return c;
        }
        case plan_kind::first_two: return two("z_num1", "z_num2");
        case plan_kind::last_two: return two("z_num2", "z_num3");
        case plan_kind::first_last: return two("z_num1", "z_num3");
        // The inner call writes the three sum terms and the outer one adds the three difference
        // terms: six alternatives over the same list.
        case plan_kind::pair_sum_and_diff:
            return coded{or_terms(pair_diffs, *l1, or_terms(pair_sums, *l1)), type + digits_text(*l1) + mark};
        case plan_kind::pair_sum: return coded{or_terms(pair_sums, *l1), type + digits_text(*l1) + mark};
        case plan_kind::pair_diff: return coded{or_terms(pair_diffs, *l1), type + digits_text(*l1) + mark};
        default: return std::nullopt;
    }
}

// The allowed values of the 大底 and indicator types: the first N entries, or
// for 杀码 the rest of the list (an indicator's sorted ascending).
std::vector<std::int32_t> list_values(const plan_forecast& f, bool sort_kill) {
    // The list is dereferenced without a test, so callers must have checked parts[0] first. With
    // list 7 2 9 4 and a count of 2, style 0 gives 7 2; another style gives 9 4, or 4 9 when
    // sort_kill is set.
    const std::vector<std::int32_t>& l = *f.lists.parts[0];
    if (f.style == 0) return *first_entries(f, 0);
    std::vector<std::int32_t> v = entries_after(l, f.number_count);
    if (sort_kill) std::sort(v.begin(), v.end());
    return v;
}

bool compiles(const std::string& code) { return formula_compiler.Compile(code) != nullptr; }

// A kill keeps the tickets for which the formula yields 0, any other style those for which it
// yields 1.
std::int32_t style_value(const plan_forecast& f) { return f.style == 1 ? 0 : 1; }

}  // namespace

std::variant<std::monostate, plan_filter_condition, plan_condition_refusal> plan_filter_condition_of(
    const plan_forecast& f) {
    const plan_kind kind = plan_kind_of(f.type);
    plan_filter_condition c;
    switch (kind) {
        case plan_kind::unplaced_dan:
        case plan_kind::unplaced_kill:
        case plan_kind::group_compound: {
            const auto l1 = first_entries(f, 0);
            if (!l1) return std::monostate{};
            // A tail group compares last digits: on a game whose numbers
            // reach 10 it would take 14 for 4.
            c.table = main_max > 9 ? plan_condition_table::number_groups : plan_condition_table::tail_groups;
            // The group is stored in bytes; without the clamp a value such as 256 would wrap round
            // to 0 and stand for another number.
            for (std::int32_t x : *l1) c.numbers.push_back(static_cast<std::uint8_t>(std::clamp(x, 0, 255)));
            if (kind == plan_kind::unplaced_dan) {
                // At least one hit: with three positions the allowed counts are 1, 2 and 3.
                for (std::int32_t h = 1; h <= position_count; ++h) c.values.push_back(h);
            } else if (kind == plan_kind::unplaced_kill) {
                c.values.push_back(0);
            } else if (f.style == 0) {
                // Every position must hit the group; the kill branch below allows the remaining
                // counts, 0 to 2 with three positions, so the two styles split the tickets between
                // them.
                c.values.push_back(position_count);
            } else {
                for (std::int32_t h = 0; h < position_count; ++h) c.values.push_back(h);
            }
            return c;
        }
        case plan_kind::direct_base:
        case plan_kind::group_base:
            // This test must come before list_values, which dereferences the list.
            if (!f.lists.parts[0]) return std::monostate{};
            c.code = kind == plan_kind::direct_base ? "z_dxhm" : "z_zxhm";
            c.name = kind == plan_kind::direct_base ? "单选大底" : "组选大底";
            c.values = list_values(f, false);
            return c;
        case plan_kind::indicator: {
            const std::size_t blank = f.type.find(' ');
            // The code is checked before the list, so an item with a bad code is refused with a
            // message even when the run left no list. The blank is required too, since the name is
            // the text in front of it.
            c.code = indicator_code_of(f.type);
            if (blank == std::string::npos || c.code.empty() || !compiles(c.code))
                return plan_condition_refusal{std::string(bad_indicator_code)};
            if (!f.lists.parts[0]) return std::monostate{};
            c.name = f.type.substr(0, blank);
            // Formulas on the extra number go to their own tables, and there a kill keeps the rest
            // of the plan's list in ascending order instead of going through values_but_killed.
            if (reads_extra_number(c.code)) {
                c.table = extra_count == 1 ? plan_condition_table::extra_single : plan_condition_table::extra_several;
                c.values = list_values(f, true);
                return c;
            }
            if (f.style == 0) {
                c.values = list_values(f, true);
                return c;
            }
            // A kill keeps every value a ticket can take but the killed ones:
            // the plan's list runs only over the values the history reached.
            try {
                // parts[0] was tested above, so first_entries returns a list here. A failure while
                // the values are worked out becomes a refusal carrying the error's text and does
                // not reach the caller as an exception.
                c.values = values_but_killed(c.code, *first_entries(f, 0));
            } catch (const error& e) {
                return plan_condition_refusal{e.what()};
            }
            return c;
        }
        case plan_kind::other: return std::monostate{};
        default: {
            const std::optional<coded> p = positional_code(f, kind);
            if (!p) return std::monostate{};
            c.code = p->code;
            c.name = p->name;
            c.values = {style_value(f)};
            return c;
        }
    }
}

std::string plan_condition_line(const plan_filter_condition& c, bool tolerant) {
    std::string line;
    if (c.table == plan_condition_table::tail_groups || c.table == plan_condition_table::number_groups) {
        line = "号码组: ";
        for (std::uint8_t x : c.numbers)
            line += (c.table == plan_condition_table::number_groups ? format_two_digits(x) : std::to_string(x)) + " ";
        line += ";命中个数: ";
        for (std::int32_t h : c.values) line += std::to_string(h) + " ";
        if (tolerant) line += "容错";
        return line;
    }
    // These values are whole tickets held as integers, which lose their leading zeros; with three
    // positions, 12 is written back as "012".
    const bool base = c.code == "z_dxhm" || c.code == "z_zxhm";
    line = c.name;
    if (tolerant) line += " 容错";
    line += " 取值: ";
    for (std::int32_t v : c.values) {
        std::string t = std::to_string(v);
        if (base && static_cast<std::int32_t>(t.size()) < position_count)
            t.insert(0, static_cast<std::size_t>(position_count) - t.size(), '0');
        line += t + " ";
    }
    return line;
}

// The two group tables name the plan by f.type because a group condition leaves c.name empty; the
// others use the name made with the condition.
std::string plan_condition_message(const plan_forecast& f, const plan_filter_condition& c, std::string_view extra_label) {
    const std::string tail = "自定义指标列表中查看。单击“常规过滤”即可得到投注结果。";
    switch (c.table) {
        case plan_condition_table::tail_groups:
            return "已将" + f.type + "的预测期数据转换成过滤条件，可在rizu中的出号设置列表中查看，单击“常规过滤”即可得到投注结果。";
        case plan_condition_table::number_groups:
            return "已将" + f.type + "的预测期数据转换成过滤条件，可在rizu中的出号设置(记事版)列表中查看，单击“常规过滤”即可得到投注结果。";
        case plan_condition_table::formulas: return "已将" + c.name + "预测数据转换成过滤条件，可在rizu中的" + tail;
        case plan_condition_table::extra_single:
            return "已将" + c.name + "预测数据转换成过滤条件，可在rizu中" + std::string(extra_label) + "过滤选项卡中的" + tail;
        case plan_condition_table::extra_several:
            return "已将" + c.name + "预测数据转换成过滤条件，可在rizu中副区过滤选项卡中的" + tail;
    }
    return {};
}

// The upper bounds also limit how many candidates PlanBets enumerates: three positions over the
// digits 0 to 9 make 1000.
bool plan_bets_allowed() {
    return game_table[current_game].kind == 1 ? position_count < 6 && position_count >= 1
                                               : position_count < 4 && position_count >= 1;
}

std::variant<std::monostate, plan_bet_condition, plan_condition_refusal> plan_bet_condition_of(const plan_forecast& f) {
    if (!plan_bets_allowed()) return std::monostate{};
    const plan_kind kind = plan_kind_of(f.type);
    plan_bet_condition b;
    switch (kind) {
        case plan_kind::unplaced_dan:
        case plan_kind::unplaced_kill:
        case plan_kind::group_compound: {
            const auto l1 = first_entries(f, 0);
            if (!l1) return std::monostate{};
            // values_text starts with a comma, so the list 3 8 1 gives "e_whzh(0,0,3,8,1)". The
            // branches below either append a comparison, which makes the result 1 or 0, or leave
            // the bare value to be matched.
            b.code = "e_whzh(0,0" + values_text(*l1) + ")";
            // The unplaced types are 定码 and 杀码 whatever the style says.
            if (kind == plan_kind::unplaced_dan) {
                b.code += ">0";
                b.values = {1};
            } else if (kind == plan_kind::unplaced_kill) {
                // No comparison is appended here: the allowed value 0 is matched against the
                // function's own result.
                b.values = {0};
            } else {
                // With three positions the code ends in "=3", and style_value then chooses whether
                // the tickets meeting it are kept or dropped.
                b.code += "=" + std::to_string(position_count);
                b.values = {style_value(f)};
            }
            return b;
        }
        case plan_kind::other: return std::monostate{};
        default: {
            auto c = plan_filter_condition_of(f);
            // The two functions return different variants, so the refusal has to be taken out and
            // returned anew.
            if (auto* r = std::get_if<plan_condition_refusal>(&c)) return *r;
            auto* row = std::get_if<plan_filter_condition>(&c);
            if (row == nullptr) return std::monostate{};
            b.code = row->code;
            b.values = row->values;
            return b;
        }
    }
}

namespace {

// Lists the tickets in lexicographic order: strictly ascending combinations for lotto, every digit
// string otherwise. Fields after the first p stay 0 through the value-initialised entry. An empty
// number range gives an empty list.
std::vector<combination_entry> plan_candidates(bool lotto) {
    std::vector<combination_entry> out;
    const int p = std::clamp(position_count, 1, 7);
    const int lo = main_min, hi = main_max;
    if (hi < lo) return out;
    std::vector<int> d(static_cast<std::size_t>(p));
    if (lotto) {
        // With numbers 1 to 2 and three positions the start would be 1 2 3; the last place is then
        // already above its top value, the equality test below would not match, and the loop would
        // run on.
        if (hi - lo + 1 < p) return out;
        for (int k = 0; k < p; ++k) d[static_cast<std::size_t>(k)] = lo + k;
        for (;;) {
            combination_entry e{};
            for (int k = 0; k < p; ++k) e[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(d[static_cast<std::size_t>(k)]);
            out.push_back(e);
            // Finds the rightmost place that can still grow; place k tops out at hi - (p - 1 - k),
            // leaving room for the places after it. With 1 to 5 and three places, 1 4 5 stops at k
            // = 0, raises it to 2 and refills to 2 3 4. At 3 4 5 k falls to -1 and the list is
            // complete.
            int k = p - 1;
            while (k >= 0 && d[static_cast<std::size_t>(k)] == hi - (p - 1 - k)) --k;
            if (k < 0) break;
            ++d[static_cast<std::size_t>(k)];
            for (int j = k + 1; j < p; ++j) d[static_cast<std::size_t>(j)] = d[static_cast<std::size_t>(j - 1)] + 1;
        }
        return out;
    }
    std::fill(d.begin(), d.end(), lo);
    for (;;) {
        combination_entry e{};
        for (int k = 0; k < p; ++k) e[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(d[static_cast<std::size_t>(k)]);
        out.push_back(e);
        // Counts like an odometer: places at the top fall back to lo and the next one to the left
        // goes up, so 1 9 9 becomes 2 0 0. When every place was at the top, k ends at -1.
        int k = p - 1;
        while (k >= 0 && d[static_cast<std::size_t>(k)] == hi) d[static_cast<std::size_t>(k--)] = lo;
        if (k < 0) break;
        ++d[static_cast<std::size_t>(k)];
    }
    return out;
}

std::string bet_text(const combination_entry& e, bool lotto) {
    std::string t;
    for (int k = 0; k < position_count; ++k) {
        const std::int32_t x = e[static_cast<std::size_t>(k)];
        if (lotto) {
            if (k > 0) t += " ";
            t += format_two_digits(x);
        } else {
            t += std::to_string(x);
        }
    }
    return t;
}

}  // namespace

// A refusal returns its message and a plan without a condition returns an empty result; computed
// stays false in both cases.
plan_bets_result PlanBets(const plan_forecast& f) {
    plan_bets_result r;
    auto c = plan_bet_condition_of(f);
    if (auto* refused = std::get_if<plan_condition_refusal>(&c)) {
        r.message = refused->message;
        return r;
    }
    const auto* cond = std::get_if<plan_bet_condition>(&c);
    if (cond == nullptr) return r;
    // Only indicator codes were compiled while the condition was built, so for the other kinds
    // this is the first check.
    const formula_handle root = formula_compiler.Compile(cond->code);
    if (!root) {
        r.message = std::string(bad_indicator_code);
        return r;
    }
    const bool lotto = game_table[current_game].kind == 1;
    const std::vector<combination_entry> candidates = plan_candidates(lotto);
    const candidate_results values = evaluate_candidates(*root, candidates);
    const std::unordered_set<std::int32_t> allowed(cond->values.begin(), cond->values.end());
    // Set before the filtering, so a computed result with no bets means that no candidate passed,
    // as distinct from a plan that has no bets.
    r.computed = true;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // A candidate whose evaluation failed is left out before its value is read. Results match
        // candidates by index, so both must keep the same order.
        if (!values.ok(i)) continue;
        if (allowed.empty() || allowed.contains(values.values[i])) r.bets.push_back(bet_text(candidates[i], lotto));
    }
    // The reduction follows the filter because the formula judges tickets with their positions in
    // order.
    if (plan_kind_of(f.type) == plan_kind::group_base) r.bets = single_to_group(r.bets, position_count);
    return r;
}

std::string bet_panel_text(const std::vector<std::string>& bets, std::int32_t per_row) {
    per_row = std::max(per_row, 1);
    std::string text;
    std::string line;
    std::int32_t in_line = 0;
    // The line break goes in front of each line after the first, so the text does not end in one.
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!text.empty()) text += "\n";
        text += line;
        line.clear();
        in_line = 0;
    };
    for (const std::string& b : bets) {
        line += b + " ";
        if (++in_line == per_row) flush();
    }
    // Writes the last, partly filled row: five bets at two per row give rows of 2, 2 and 1. With
    // four bets in_line is already 0 and no empty row is added.
    if (in_line > 0) flush();
    return text;
}

std::string bet_count_label(std::size_t count) { return "计划组号：" + std::to_string(count) + "注"; }

std::vector<std::string> without_bets(const std::vector<std::string>& bets, const std::vector<std::string>& removed) {
    // Bets are compared as exact text, so removed must use the form bet_text writes; every copy of
    // a removed bet goes, and entries that match nothing have no effect.
    const std::unordered_set<std::string> gone(removed.begin(), removed.end());
    std::vector<std::string> kept;
    for (const std::string& b : bets)
        if (!gone.contains(b)) kept.push_back(b);
    return kept;
}

}  // namespace luvaro
