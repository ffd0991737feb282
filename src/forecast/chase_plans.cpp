/*
 * Computes number plans from formulas and replays them over the draw history to count how often
 * they hit. RunPlan is the centre: it splits and compiles the formula text, takes the range of
 * values from CandidateRange, evaluates the formulas as columns over the replayed records, lets
 * PlanNumbers order the range at the start of a cycle and asks PlanHitTest about each draw until
 * the cycle ends. During a run it appends a record to the shared working_draw_data and moves its
 * cursor, so nothing else may rely on that table meanwhile. The remaining functions move plan
 * items between the ssjh_items slots, configuration files and list files, and maintain the shared
 * formula library.
 */
#include "forecast/chase_plans.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <filesystem>

#include "analysis/indicator_lines.h"
#include "combination/result_list.h"
#include "combination/result_tools.h"
#include "data/data_globals.h"
#include "data/draw_text.h"
#include "data/text_routines.h"
#include "indicators/float_formulas.h"
#include "indicators/formula_check.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "platform/text_shape.h"

namespace luvaro {

// ---------------------------------------------------------------- plan types

plan_kind plan_kind_of(std::string_view type) {
    // A blank marks an indicator type: a caption, then the code that indicator_code_of cuts out.
    // The test comes before the table, so a fixed type name containing a blank could not be
    // recognised.
    if (type.find(' ') != std::string_view::npos) return plan_kind::indicator;
    // The index found becomes the enum value, so plan_type_names must keep the order of plan_kind.
    for (std::size_t k = 0; k < plan_type_names.size(); ++k)
        if (type == plan_type_names[k]) return static_cast<plan_kind>(k);
    return plan_kind::other;
}

// With numbers above 9, pair sums modulo 10, digit-built bases and the per-position kinds are
// withdrawn. What remains compares whole numbers or indicator values. An unrecognised type also
// fails here for such games, but passes for one-digit games.
bool plan_kind_applies(plan_kind kind) {
    if (main_max <= 9) return true;
    return kind == plan_kind::unplaced_dan || kind == plan_kind::unplaced_kill || kind == plan_kind::indicator;
}

std::vector<std::string_view> offered_plan_types() {
    std::vector<std::string_view> out;
    for (std::size_t k = 0; k < plan_type_names.size(); ++k)
        if (plan_kind_applies(static_cast<plan_kind>(k))) out.push_back(plan_type_names[k]);
    return out;
}

namespace {

// The cast to unsigned matters: UTF-8 bytes of 0x80 and above would be negative as signed char and
// be trimmed as if they were blanks.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// These kinds list plain numbers, which RunPlan pads with zeros to the width of the largest
// candidate.
bool is_fixed_width(plan_kind k) { return k != plan_kind::indicator && k != plan_kind::other; }

// Numbers of `positions` digits that never fall: C(positions + 9, 9).
std::int32_t non_falling_count(std::int32_t positions) {
    // The division leaves no remainder at any step, because after step k the value is the binomial
    // C(9 + k, k). For three positions it runs 10, 55, 220.
    std::int64_t c = 1;
    for (std::int32_t k = 1; k <= positions; ++k) c = c * (9 + k) / k;
    return static_cast<std::int32_t>(c);
}

}  // namespace

// Only the first blank separates caption and code, so the code itself may contain more. A type
// without a blank gives an empty code.
std::string indicator_code_of(std::string_view type) {
    const std::size_t blank = type.find(' ');
    if (blank == std::string_view::npos) return {};
    return std::string(trimmed(type.substr(blank + 1)));
}

// Both ends of the range are inclusive. A type that cannot be computed for the current game or
// data raises error with a text meant for the user, which RunPlan passes on as its message.
candidate_range CandidateRange(std::string_view type) {
    const plan_kind kind = plan_kind_of(type);
    if (!plan_kind_applies(kind))
        throw error("计划类型“" + std::string(type) +
                    "”按一位数字的位置或数字计算，只适用于福彩3D、排列三这样的彩种；本彩种请用不定位胆码、不定位杀码或指标。");
    candidate_range r{main_min, main_max};
    if (kind == plan_kind::indicator) {
        const std::string code = indicator_code_of(type);
        formula_handle tree = formula_compiler.Compile(code);
        if (!tree) throw error("指标代码“" + code + "”有误，无法计算计划。");
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        // The extremes are taken over the whole working table. RunPlan therefore asks for the
        // range before it appends its forecast record, which would otherwise count as a draw.
        indicator_max_min(*tree, 1, working_draw_data.RecordCount(), lo, hi);
        if (hi == invalid_value || lo > hi) throw error("没有开奖数据，无法计算指标的取值范围。");
        r = {lo, hi};
    } else if (kind == plan_kind::direct_base) {
        if (position_count < 1 || position_count > 3)
            throw error("单选大底只适用于一至三位的玩法：候选号码超过2001个。");
        std::int32_t top = 1;
        // Three positions give 10 * 10 * 10 = 1000 and thus the range 0 to 999.
        for (std::int32_t p = 0; p < position_count; ++p) top *= 10;
        r = {0, top - 1};
    } else if (kind == plan_kind::group_base) {
        if (position_count != 2 && position_count != 3) throw error("组选大底只适用于两位或三位的玩法。");
        // These are ordinals, not numbers to bet: 1 to 55 for two positions, 1 to 220 for three.
        // RunPlan turns them into sorted-digit numbers after PlanNumbers has ordered them.
        r = {1, non_falling_count(position_count)};
    }
    // Computed in 64 bits because the difference of two indicator extremes can exceed int32.
    // PlanNumbers builds a list entry for every value in the range, so the size has to be bounded
    // here.
    if (static_cast<std::int64_t>(r.max) - r.min + 1 > plan_list_capacity)
        throw error("候选值从" + std::to_string(r.min) + "到" + std::to_string(r.max) + "，超过2001个，无法计算计划。");
    return r;
}

namespace {

struct name_caption {
    std::string_view caption;              // 奇偶 ...
    std::vector<std::string_view> ordered; // labels of the 单选 tables
    std::vector<std::string_view> grouped; // labels of the 组选 tables
};

// The order of the labels is meaningful: a label's index is the digit from which the tables below
// are built, so swapping two labels renames the values. Captions have to match the text that
// follows 单选 or 组选 in a type.
const std::vector<name_caption>& name_captions() {
    static const std::vector<name_caption> captions = {
        {"奇偶", {"奇", "偶"}, {"奇", "偶"}},
        {"质合", {"质", "合"}, {"质", "合"}},
        {"大小", {"大", "小"}, {"大", "小"}},
        {"大中小", {"大", "中", "小"}, {"大", "中", "小"}},
        {"012路", {"零", "壹", "贰"}, {"0路", "1路", "2路"}},
        {"复隔中", {"复", "隔", "中"}, {"复", "隔", "中"}},
        {"邻孤传", {"邻", "孤", "传"}, {"邻", "孤", "传"}},
        {"阴阳", {"阴", "阳"}, {"阴", "阳"}},
        {"升降", {"升", "降"}, {"升", "降"}},
        {"升平降", {"升", "平", "降"}, {"升", "平", "降"}},
        {"上下平", {"上", "下", "平"}, {"上", "下", "平"}},
        {"冷温热", {"冷", "温", "热"}, {"冷", "温", "热"}},
    };
    return captions;
}

// Reads v as a number of size digits in base n, highest digit first, and writes the label of each
// digit. With 奇 and 偶 and size 3 there are 8 names; v = 1 has the digits 0, 0, 1 and becomes 奇奇偶.
std::vector<std::string> ordered_table(const std::vector<std::string_view>& labels, int size) {
    std::vector<std::string> table;
    const int n = static_cast<int>(labels.size());
    int total = 1;
    for (int k = 0; k < size; ++k) total *= n;
    for (int v = 0; v < total; ++v) {
        std::string name;
        int divisor = total / n;
        for (int k = 0; k < size; ++k, divisor /= n) name += labels[static_cast<std::size_t>((v / divisor) % n)];
        table.push_back(std::move(name));
    }
    return table;
}

// Collects every choice of size labels in which order does not count, by picking indexes that
// never fall. With 奇 and 偶 and size 3 the result is 三奇, 两奇一偶, 一奇两偶, 三偶. The count words end at
// three, so size must not exceed 3. The caller passes picked empty, and it is empty again on
// return.
void grouped_tables(const std::vector<std::string_view>& labels, int size, int from, std::vector<int>& picked,
                    std::vector<std::string>& table) {
    static constexpr std::array<std::string_view, 4> count_words = {"", "一", "两", "三"};
    if (static_cast<int>(picked.size()) == size) {
        std::string name;
        for (int l = 0; l < static_cast<int>(labels.size()); ++l) {
            const auto c = std::count(picked.begin(), picked.end(), l);
            if (c > 0) name += std::string(count_words[static_cast<std::size_t>(c)]) + std::string(labels[static_cast<std::size_t>(l)]);
        }
        table.push_back(std::move(name));
        return;
    }
    for (int l = from; l < static_cast<int>(labels.size()); ++l) {
        picked.push_back(l);
        // Passing l and not l + 1 lets the same label be picked again.
        grouped_tables(labels, size, l, picked, table);
        picked.pop_back();
    }
}

}  // namespace

// The index in the returned table is the indicator value it names. Every 单选 caption is tried
// before the first 组选 one, so a type containing both gets the ordered table. Any position count
// other than 2 uses the three-digit tables, and a type without a known caption gives nothing.
std::optional<std::vector<std::string>> ValueNames(std::string_view type, std::int32_t positions) {
    const int size = positions == 2 ? 2 : 3;
    for (const bool ordered : {true, false}) {
        for (const name_caption& c : name_captions()) {
            const std::string caption = std::string(ordered ? "单选" : "组选") + std::string(c.caption);
            if (type.find(caption) == std::string_view::npos) continue;
            if (ordered) return ordered_table(c.ordered, size);
            std::vector<std::string> table;
            std::vector<int> picked;
            grouped_tables(c.grouped, size, 0, picked, table);
            return table;
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- ordering

std::string general_format(double v) {
    if (v == 0.0 || !std::isfinite(v)) return v == 0.0 ? "0" : std::string{};
    std::array<char, 64> buffer{};
    // 15 significant digits: d.dddddddddddddde±x
    std::snprintf(buffer.data(), buffer.size(), "%.14e", std::fabs(v));
    const std::string text(buffer.data());
    const std::size_t e_at = text.find('e');
    // Joins the digit before the point to those after it, leaving the point itself out.
    std::string digits = text.substr(0, 1) + text.substr(2, e_at - 2);
    const int exponent = std::atoi(text.c_str() + e_at + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = v < 0 ? "-" : "";
    // Very small and very large values keep an exponent: 1e15 becomes "1E15".
    if (std::fabs(v) < 0.00001 || exponent >= 15) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
        return out;
    }
    if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        // Stripping zeros may have shortened the whole part, so they are put back: 1200 has the
        // digits "12" and exponent 3, which needs two zeros.
        if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
        return out + digits.substr(0, whole) + "." + digits.substr(whole);
    }
    // 0.05 has exponent -2, so one zero stands between the point and the 5.
    return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
}

// Sign, point and the letter E disappear, but the digits of an exponent stay: -0.5 gives "05" and
// 1E15 gives "115". PlanNumbers depends on this exact text, so a change in general_format changes
// the plans.
std::string digit_string(double v) {
    std::string digits;
    for (char c : general_format(v))
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// Starts from the range in ascending order and uses the digits of the values to decide which
// entries move to the front. Each chunk of w digits, modulo the size of the range, picks the entry
// swapped into place i. For 0 to 9 and the value 3.14 the digits are 314: chunk 3 swaps places 3
// and 0, chunk 1 leaves place 1 alone, the final 4 is skipped, and the list begins 3, 1, 2, 0. The
// same input thus gives the same list.
void PlanNumbers(std::span<const double> values, std::int32_t min, std::int32_t max, std::vector<std::int32_t>& list) {
    const std::int32_t r = max - min + 1;
    list.resize(static_cast<std::size_t>(std::max(r, 0)));
    for (std::int32_t k = 0; k < r; ++k) list[static_cast<std::size_t>(k)] = min + k;
    // An empty range leaves an empty list and must stop here, before the modulo by r.
    if (r <= 0) return;
    const std::size_t w = std::to_string(max).size();
    std::size_t i = 0;
    for (double value : values) {
        const std::string d = digit_string(value);
        // A chunk that would start at the last digit is not used.
        for (std::size_t p = 0; p + 1 < d.size(); p += w) {
            std::uint64_t c = 0;
            // The last chunk may be shorter than w: with w = 3 the digits 12345 give 123 and 45.
            for (std::size_t q = p; q < std::min(d.size(), p + w); ++q) c = c * 10 + static_cast<std::uint64_t>(d[q] - '0');
            const auto k = static_cast<std::size_t>(c % static_cast<std::uint64_t>(r));
            // Swapping keeps every candidate in the list exactly once, however many chunks there
            // are.
            std::swap(list[k], list[i]);
            // The place carries on from one value to the next and wraps at the end of the range,
            // so later formulas add to the order and, on a small range, can displace earlier
            // picks.
            i = (i + 1) % static_cast<std::size_t>(r);
        }
    }
}

namespace {

// Only the first n entries count as offered; the list itself holds the whole range. An absent list
// or an n of zero or less matches nothing.
bool in_list(const std::optional<std::vector<std::int32_t>>& list, std::int32_t n, std::int32_t value) {
    if (!list) return false;
    const std::size_t offered = std::min(list->size(), static_cast<std::size_t>(std::max(n, 0)));
    return std::find(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(offered), value) !=
           list->begin() + static_cast<std::ptrdiff_t>(offered);
}

// Positions count from 1, and one the game lacks gives no value, which PlanHitTest treats as a
// mismatch.
std::optional<std::int32_t> at_position(std::span<const std::int32_t> draw, std::size_t position) {
    if (position < 1 || position > draw.size()) return std::nullopt;
    return draw[position - 1];
}

// Leading zeros vanish, matching the plain integers of the base lists: 2, 9, 6 gives 296 and 0, 0,
// 5 gives 5.
std::int32_t draw_number(std::span<const std::int32_t> draw) {
    std::int32_t n = 0;
    for (std::int32_t d : draw) n = n * 10 + d;
    return n;
}

}  // namespace

// Takes every pair of positions once. The draw 2, 9, 6 has the sums 1, 8, 5 (modulo 10) and the
// differences 7, 4, 3. A draw of fewer than two numbers has no pairs and gives an empty list.
std::vector<std::int32_t> pair_values(plan_kind kind, std::span<const std::int32_t> draw) {
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i < draw.size(); ++i)
        for (std::size_t j = i + 1; j < draw.size(); ++j) {
            const std::int32_t sum = (draw[i] + draw[j]) % 10;
            const std::int32_t diff = std::abs(draw[i] - draw[j]);
            if (kind == plan_kind::pair_sum_and_diff || kind == plan_kind::pair_sum) values.push_back(sum);
            if (kind == plan_kind::pair_sum_and_diff || kind == plan_kind::pair_diff) values.push_back(diff);
        }
    return values;
}

// Kinds that break out of the switch are inverted by style 1, so a plan that excludes its numbers
// hits when they do not match. The unplaced kinds return directly because the kind already says
// whether numbers are chosen or excluded; style does not change their answer.
bool PlanHitTest(plan_kind kind, std::uint8_t style, std::span<const std::int32_t> draw, std::int32_t n,
                 const plan_lists& lists, std::optional<std::int32_t> indicator_value) {
    const auto& l1 = lists.parts[0];
    const auto& l2 = lists.parts[1];
    const auto& l3 = lists.parts[2];
    auto position_in = [&](const std::optional<std::vector<std::int32_t>>& list, std::size_t position) {
        const std::optional<std::int32_t> v = at_position(draw, position);
        return v && in_list(list, n, *v);
    };
    bool hit = false;
    switch (kind) {
        case plan_kind::unplaced_dan:
            return std::any_of(draw.begin(), draw.end(), [&](std::int32_t v) { return in_list(l1, n, v); });
        case plan_kind::unplaced_kill:
            return std::none_of(draw.begin(), draw.end(), [&](std::int32_t v) { return in_list(l1, n, v); });
        case plan_kind::group_compound:
            // all_of is true for an empty range, so an empty draw has to be ruled out separately.
            hit = !draw.empty() && std::all_of(draw.begin(), draw.end(), [&](std::int32_t v) { return in_list(l1, n, v); });
            break;
        case plan_kind::direct_compound:
            // In a two-position game there is no third number, and the third list is not asked
            // for.
            hit = position_in(l1, 1) && position_in(l2, 2) && (draw.size() < 3 || position_in(l3, 3));
            break;
        case plan_kind::first_two: hit = position_in(l1, 1) && position_in(l2, 2); break;
        // A list's index is not its position: the first part of the formula serves position 2 here
        // and the second part position 3.
        case plan_kind::last_two: hit = position_in(l1, 2) && position_in(l2, 3); break;
        case plan_kind::first_last: hit = position_in(l1, 1) && position_in(l2, 3); break;
        case plan_kind::pair_sum_and_diff:
        case plan_kind::pair_sum:
        case plan_kind::pair_diff: {
            const std::vector<std::int32_t> values = pair_values(kind, draw);
            hit = std::any_of(values.begin(), values.end(), [&](std::int32_t v) { return in_list(l1, n, v); });
            break;
        }
        case plan_kind::direct_base: hit = in_list(l1, n, draw_number(draw)); break;
        case plan_kind::group_base: {
            // The list holds numbers whose digits are already in ascending order, so the draw must
            // be brought into that form: 6, 2, 9 is looked up as 269.
            std::vector<std::int32_t> sorted(draw.begin(), draw.end());
            std::sort(sorted.begin(), sorted.end());
            hit = in_list(l1, n, draw_number(sorted));
            break;
        }
        case plan_kind::indicator: hit = indicator_value && in_list(l1, n, *indicator_value); break;
        case plan_kind::other: return false;
    }
    return style == 1 ? !hit : hit;
}

// ---------------------------------------------------------------- formula texts

std::vector<std::string> split_delimited(std::string_view text, char delimiter) {
    std::vector<std::string> items;
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t p = 0;
    const std::size_t n = text.size();
    auto skip_blanks = [&] {
        while (p < n && blank(text[p])) ++p;
    };
    skip_blanks();
    while (p < n) {
        std::string item;
        if (text[p] == '"') {
            ++p;
            while (p < n) {
                if (text[p] == '"') {
                    // A doubled quote inside quotes stands for one quote character. A quoted item
                    // that is never closed runs to the end of the text.
                    if (p + 1 < n && text[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const std::size_t start = p;
            while (p < n && !blank(text[p]) && text[p] != delimiter) ++p;
            item.assign(text.substr(start, p - start));
        }
        items.push_back(std::move(item));
        skip_blanks();
        if (p < n && text[p] == delimiter) {
            ++p;
            // A delimiter as the very last character still announces an item, so "a~" gives a and
            // an empty one.
            if (p == n) items.emplace_back();
            skip_blanks();
        }
    }
    return items;
}

// '~' separates up to three parts, one for each list of the plan, and '$' separates the formulas
// within a part. Surplus parts and formulas are dropped silently. The text passes through
// split_delimited twice, and the first pass removes one level of quotes, so quoting meant for the
// second pass has to be doubled.
std::vector<std::vector<std::string>> split_plan_formula(std::string_view text) {
    std::vector<std::vector<std::string>> parts;
    for (const std::string& part : split_delimited(text, '~')) {
        if (parts.size() == 3) break;
        std::vector<std::string> formulas = split_delimited(part, '$');
        if (formulas.size() > plan_formulas_per_part) formulas.resize(plan_formulas_per_part);
        parts.push_back(std::move(formulas));
    }
    return parts;
}

// Returns the message for the first formula that does not compile, in the order parts and formulas
// are written, or nothing when all do. Part and place are named only when there is more than one
// formula.
std::optional<std::string> plan_formula_fault(std::string_view formula) {
    const std::vector<std::vector<std::string>> parts = split_plan_formula(formula);
    const bool several = parts.size() > 1 || (parts.size() == 1 && parts[0].size() > 1);
    for (std::size_t k = 0; k < parts.size(); ++k)
        for (std::size_t j = 0; j < parts[k].size(); ++j) {
            const std::string& f = parts[k][j];
            float_formula_handle h;
            try {
                h = compile_float(f);
            } catch (const error&) {
                // a literal that is no number: the formula does not compile
            }
            // A thrown error and an empty handle both arrive here as an empty handle and mean the
            // same.
            if (h) continue;
            const std::string where = several ? "计划公式第" + std::to_string(k + 1) + "段第" + std::to_string(j + 1) + "个"
                                              : std::string("计划");
            // the whole-number compiler says where a formula goes wrong; a fault
            // of the real numbers alone is named without a place
            if (const std::optional<formula_fault> fault = find_formula_fault(f))
                return where + formula_fault_text(f, *fault);
            return where + "公式“" + f + "”不能计算。";
        }
    return std::nullopt;
}

// ---------------------------------------------------------------- replay

std::string plan_header(std::string_view type, std::uint8_t style, std::int32_t number_count) {
    const plan_kind kind = plan_kind_of(type);
    const std::string_view t = type.substr(0, type.find(' '));
    const bool values = kind == plan_kind::indicator || kind == plan_kind::pair_sum_and_diff ||
                        kind == plan_kind::pair_sum || kind == plan_kind::pair_diff;
    return "<" + std::string(t) + "> " + (style == 1 ? "杀" : "定") + std::to_string(number_count) +
           (values ? "个值" : "码");
}

// Rounds the fraction to three decimals, which leaves one decimal in the percentage. Three plans
// with one error give 0.6666..., then 0.667 and "66.7". general_format's 15 digits hide the binary
// remainder of the multiplication.
std::string accuracy_rate_text(std::int32_t plans, std::int32_t errors) {
    if (plans <= 0) return "0";
    const double fraction = static_cast<double>(plans - errors) / plans;
    return general_format(std::nearbyint(fraction * 1000.0) / 1000.0 * 100.0);
}

namespace {

// The forecast record after the history for the length of a run: a
// prediction row at the end goes for good, the record goes again on every
// path, the cursor ends on the last record.
class forecast_record {
public:
    forecast_record() {
        working_draw_data.Last();
        // A forecast row left at the end would otherwise be replayed as a real draw and supply the
        // issue number that last_issue_ + 1 builds on.
        if (working_draw_data.RecordCount() > 0 && working_draw_data.FieldValue(0) == forecast_issue)
            working_draw_data.Delete(false);
        working_draw_data.Last();
        last_issue_ = working_draw_data.RecordCount() > 0 ? working_draw_data.FieldValue(0) : 0;
        // On an empty table last_issue_ is 0, so the appended record carries issue 1.
        working_draw_data.Append();
        working_draw_data.Edit();
        working_draw_data.SetFieldValue(0, last_issue_ + 1);
        recno_ = working_draw_data.RecNo();
    }
    ~forecast_record() {
        working_draw_data.Last();
        // Deletes only when the last record still has the number and issue given to it by the
        // constructor, so that a real draw is not lost if the table has changed in between.
        if (working_draw_data.RecNo() == recno_ && working_draw_data.FieldValue(0) == last_issue_ + 1)
            working_draw_data.Delete(false);
        working_draw_data.Last();
    }
    // A copy would run the removal a second time.
    forecast_record(const forecast_record&) = delete;
    forecast_record& operator=(const forecast_record&) = delete;

    std::int32_t recno() const { return recno_; }

private:
    std::int32_t last_issue_ = 0;
    std::int32_t recno_ = 0;
};

// Code points of a UTF-8 text, for cutting long plan texts on a character.
std::string first_characters(const std::string& s, std::size_t count, bool& cut) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (chars == count) {
            cut = true;
            return s.substr(0, i);
        }
        ++chars;
    }
    cut = false;
    return s;
}

}  // namespace

// An empty formula returns with computed still false. Other failures leave their text in message,
// some with only the head of the report in lines. When progress answers false the run ends at once
// with stopped set and without the closing statistics. The result's lists are those of the last
// cycle started.
plan_run_result RunPlan(const plan_run_settings& s, const plan_progress& progress) {
    plan_run_result result;
    if (s.formula.empty()) return result;
    result.computed = true;
    const plan_kind kind = plan_kind_of(s.type);
    const std::int32_t n = s.number_count;
    const std::int32_t c = s.cycle;
    const std::string header = plan_header(s.type, s.style, n);
    auto& lines = result.lines;
    lines.push_back("【" + s.game_name + "】预测 " + header + " " + std::to_string(c) + "期计划");
    lines.emplace_back();
    lines.push_back("当前使用的公式:" + s.formula);
    lines.emplace_back();

    const std::vector<std::vector<std::string>> parts = split_plan_formula(s.formula);
    if (parts.empty()) {
        result.message = "公式栏不能为空!";
        return result;
    }
    std::vector<std::vector<float_formula_handle>> compiled(parts.size());
    bool all_compiled = true;
    for (std::size_t k = 0; k < parts.size(); ++k)
        for (const std::string& f : parts[k]) {
            float_formula_handle h;
            try {
                h = compile_float(f);
            } catch (const error&) {
                // a literal that is no number: the formula does not compile
            }
            // Empty handles are kept in compiled so that its indexes continue to match those of
            // parts.
            if (!h) all_compiled = false;
            compiled[k].push_back(std::move(h));
        }

    candidate_range range;
    try {
        range = CandidateRange(s.type);
    } catch (const error& e) {
        result.message = e.what();
        return result;
    }
    const std::size_t w = std::to_string(range.max).size();
    // Names replace values only for indicator plans, but a type that merely has names still gets
    // commas through named. Without a separator, one-digit values run together as in "296".
    const std::optional<std::vector<std::string>> names =
        kind == plan_kind::indicator ? ValueNames(s.type, position_count) : std::nullopt;
    const bool named = ValueNames(s.type, position_count).has_value();
    const std::string separator = range.max > 9 || named ? "," : "";

    // The width of a draw as the report writes it, for the running line to keep the columns.
    std::size_t draw_width = 0;
    {
        std::vector<std::int32_t> sample(static_cast<std::size_t>(std::max(position_count, 0) + std::max(extra_count, 0)), main_min);
        draw_width = format_draw(sample, position_count, extra_count).size();
    }
    // The appended record lives until this function returns, and every return below, including a
    // stopped run, removes it through the destructor. From here on, last is that record and the
    // real draws end at last - 1.
    forecast_record forecast;
    const std::int32_t last = forecast.recno();
    std::int32_t start = last;
    if (s.fixed_start) {
        cursor_guard keep(working_draw_data);
        working_draw_data.SetKey();
        working_draw_data.SetFieldValue(0, s.fixed_start_issue);
        // An issue not in the history leaves start at last, so the report then holds only the
        // running plan.
        if (working_draw_data.GotoKey()) start = working_draw_data.RecNo();
        working_draw_data.Edit();
    } else {
        // With 100 draws last is 101; an issue count of 50 starts at record 51 and replays draws
        // 51 to 100. A count larger than the history starts at the first record.
        start = std::max(1, last - std::max(s.issue_count, 0));
    }

    // Every formula over the replayed records at once; the first cycle
    // reports a formula that did not compile.
    std::vector<std::vector<std::vector<double>>> columns(parts.size());
    std::optional<std::vector<std::int32_t>> indicator_column;
    std::size_t formula_count = 0;
    for (const auto& part : compiled) formula_count += part.size();
    // A step per formula column and per record replayed.
    const auto total = static_cast<std::int64_t>(formula_count) + (last - start + 1);
    std::int64_t done = 0;
    std::string evaluation_failure;
    if (all_compiled) {
        try {
            for (std::size_t k = 0; k < parts.size(); ++k)
                for (const float_formula_handle& h : compiled[k]) {
                    // The columns reach to last because the running plan needs its formula values
                    // too. Entry 0 belongs to record start, hence the index r - start further
                    // down.
                    columns[k].push_back(evaluate_float_column(*h, start, last));
                    if (progress && !progress(++done, total)) {
                        result.stopped = true;
                        return result;
                    }
                }
            if (kind == plan_kind::indicator) {
                formula_handle tree = formula_compiler.Compile(indicator_code_of(s.type));
                // Ends one record earlier than the formulas: the forecast record has no draw whose
                // indicator could be tested, and the replay leaves the loop before it would read
                // that entry.
                if (tree) indicator_column = evaluate_column(*tree, start, last - 1);
            }
        } catch (const error& e) {
            // Only remembered here; the first cycle reports it, so the report still gets its
            // closing lines.
            evaluation_failure = std::string("计划公式计算出错：") + e.what();
        }
    }

    // Writes just the offered entries of a list. For fixed-width kinds 5 becomes "05" when the
    // largest candidate has two digits. Value names apply to the first part alone, and a value
    // outside the name table is written as a number.
    auto plan_text = [&](const std::vector<std::int32_t>& list, bool first_part) {
        std::string text;
        const std::size_t offered = std::min(list.size(), static_cast<std::size_t>(std::max(n, 0)));
        for (std::size_t k = 0; k < offered; ++k) {
            const std::int32_t v = list[k];
            if (is_fixed_width(kind)) {
                std::string digits = std::to_string(v);
                if (digits.size() < w) digits.insert(0, w - digits.size(), '0');
                text += digits;
            } else if (first_part && names && v >= 0 && static_cast<std::size_t>(v) < names->size()) {
                text += (*names)[static_cast<std::size_t>(v)];
            } else {
                text += std::to_string(v);
            }
            text += separator;
        }
        if (!text.empty() && text.back() == ',') text.pop_back();
        return text;
    };

    // Moves the cursor of the shared table on every read; forecast_record puts it back on the last
    // record at the end.
    auto field = [](std::int32_t r, int i) {
        working_draw_data.SetRecNo(r);
        return working_draw_data.FieldValue(i);
    };

    bool new_cycle = true;
    // b is the issue on which the current cycle began and m the period within it, counted from 1.
    // Starting a cycle resets m, which the loop header then advances with r.
    std::int32_t b = 0;
    std::int32_t m = 1;
    std::string plan;
    for (std::int32_t r = start; r <= last; ++r, ++m) {
        // Asks for permission to continue once every 256 records, so that the callback does not
        // dominate a long replay.
        if (progress && (r - start) % 256 == 255 && !progress(done + (r - start), total)) {
            result.stopped = true;
            return result;
        }
        const std::int32_t issue = field(r, 0);
        if (new_cycle) {
            new_cycle = false;
            b = issue;
            m = 1;
            if (!all_compiled || !evaluation_failure.empty()) {
                result.message = all_compiled ? evaluation_failure
                                              : plan_formula_fault(s.formula).value_or("计划公式有误，请检查公式！");
                break;
            }
            plan.clear();
            // Lists the formula has no part for are reset, so that PlanHitTest finds nothing in
            // them.
            for (std::size_t k = 0; k < 3; ++k) {
                auto& list = result.lists.parts[k];
                if (k >= parts.size()) {
                    list.reset();
                    continue;
                }
                std::vector<double> values;
                values.reserve(columns[k].size());
                // One value per formula of the part, all taken at the record where the cycle
                // begins. The plan then stays unchanged until a hit or the last period of the
                // cycle.
                for (const auto& column : columns[k]) values.push_back(column[static_cast<std::size_t>(r - start)]);
                list.emplace();
                PlanNumbers(values, range.min, range.max, *list);
                // Has to precede sorting and printing, since up to here the entries are ordinals.
                // The draw is compared with the converted numbers.
                if (k == 0 && kind == plan_kind::group_base) map_to_sorted_digit_numbers(*list);
                if (s.sort) {
                    const auto offered = static_cast<std::ptrdiff_t>(std::min(list->size(), static_cast<std::size_t>(std::max(n, 0))));
                    // Sorts only the offered entries. Sorting the whole list would put the
                    // smallest candidates in front and so change which numbers the plan offers.
                    std::sort(list->begin(), list->begin() + offered);
                }
                if (k > 0) plan += "-";
                plan += plan_text(*list, k == 0);
            }
            if (s.shorten) {
                bool cut = false;
                // Only the text is shortened; the hit test goes on using the full lists.
                std::string head = first_characters(plan, 32, cut);
                if (cut) plan = head + "...(略)";
            }
        }
        const std::string span_text = std::to_string(b) + "-";
        if (r == last) {
            // Counts the coming period as well: in a cycle of 3 at period 2, two chances remain.
            result.remaining = c - m + 1;
            result.running_plan = plan;
            lines.push_back(span_text + std::to_string(b + c - 1) + "期计划 计划进行中[" + std::to_string(m) + "]......" +
                            std::string(3 + draw_width, ' ') + header +
                            "【" + plan + "】");
            break;
        }
        // The plan is tested against the position numbers alone; the extra numbers are added only
        // for the printed draw.
        std::vector<std::int32_t> draw;
        for (int p = 1; p <= position_count; ++p) draw.push_back(field(r, p));
        // the draw as the status bar writes it: "296", "04 06 14 21 22 33 + 16"
        std::vector<std::int32_t> numbers = draw;
        for (int e = 1; e <= extra_count; ++e) numbers.push_back(field(r, position_count + e));
        const std::string digits = format_draw(numbers, position_count, extra_count);
        std::optional<std::int32_t> indicator_value;
        if (indicator_column) indicator_value = (*indicator_column)[static_cast<std::size_t>(r - start)];
        if (PlanHitTest(kind, s.style, draw, n, result.lists, indicator_value)) {
            // A hit can end the cycle early, yet its line names the issue where the cycle was due
            // to end. That lies c - m records ahead: with c = 3 and a hit at m = 1, the issue two
            // records further on. If the table does not reach so far, the issue is calculated from
            // b, which assumes consecutive numbers.
            const std::int32_t e = c - m <= last - r ? field(r + (c - m), 0) : b + c - 1;
            lines.push_back(span_text + std::to_string(e) + "期计划 " + std::to_string(issue) + "期 " + digits + " 中 " +
                            std::to_string(m) + "期中 " + header + "【" + plan + "】");
            ++result.plans;
            // The run is lengthened before the comparison, so the current plan is included in the
            // maximum. A hit ends the run of misses, and a miss ends the run of hits.
            result.longest_hit_run = std::max(result.longest_hit_run, ++result.hit_run);
            result.miss_run = 0;
            new_cycle = true;
        } else if (m >= c) {
            // Only a miss in the last period of a cycle counts as an error; earlier misses let the
            // same plan go on to the next draw.
            lines.push_back(span_text + std::to_string(issue) + "期计划 " + std::to_string(issue) + "期 " + digits +
                            " 错       " + header + "【" + plan + "】");
            ++result.plans;
            ++result.errors;
            result.longest_miss_run = std::max(result.longest_miss_run, ++result.miss_run);
            result.hit_run = 0;
            new_cycle = true;
        }
    }

    // library_history finds the accuracy and run lines by their distance from the end, so adding
    // or removing a closing line here requires a change there. Without a finished plan the
    // accuracy line is left out.
    lines.emplace_back();
    if (result.plans > 0)
        lines.push_back("当前共有" + std::to_string(result.plans) + "个计划，其中错误" + std::to_string(result.errors) +
                        "个，正确率:" + accuracy_rate_text(result.plans, result.errors) + " %");
    lines.push_back("最大连对" + std::to_string(result.longest_hit_run) + "个，当前连对" + std::to_string(result.hit_run) +
                    "个，最大连错" + std::to_string(result.longest_miss_run) + "个，当前连错" +
                    std::to_string(result.miss_run) + "个");
    lines.emplace_back();
    lines.push_back(lines.front() + " <善意提醒：小心参考，理性投资>");
    return result;
}

// Expects the last four lines of a RunPlan report: accuracy, runs, a blank line and the title. A
// report without finished plans has a blank line where the accuracy is expected, fails the prefix
// test and gives nothing.
std::optional<std::string> library_history(std::span<const std::string> report, std::string_view start_issue_text) {
    if (report.size() < 4) return std::nullopt;
    const std::string& accuracy = report[report.size() - 4];
    const std::string& runs = report[report.size() - 3];
    if (!accuracy.starts_with("当前共有") || !runs.starts_with("最大连对")) return std::nullopt;
    return history_span_text(start_issue_text) + accuracy + "；" + runs;
}

// Counts the records from the given issue to the end, both included: an issue at record 51 of 100
// gives 50. Text that is not a whole number, or an issue not in the table, gives a count of 0
// while the text is still quoted as typed.
std::string history_span_text(std::string_view start_issue_text) {
    std::int32_t last_issue = 0;
    std::int32_t n = 0;
    {
        cursor_guard keep(working_draw_data);
        working_draw_data.Last();
        if (working_draw_data.RecordCount() > 0) last_issue = working_draw_data.FieldValue(0);
        std::int32_t start = 0;
        const std::string t(trimmed(start_issue_text));
        char* end = nullptr;
        const long v = std::strtol(t.c_str(), &end, 10);
        // strtol also stops at the end of an empty text, so emptiness must be tested apart from
        // the check that everything was consumed.
        if (!t.empty() && *end == '\0') {
            working_draw_data.SetKey();
            working_draw_data.SetFieldValue(0, static_cast<std::int32_t>(v));
            if (working_draw_data.GotoKey()) start = working_draw_data.RecNo();
            working_draw_data.Edit();
        }
        n = start > 0 ? working_draw_data.RecordCount() - start + 1 : 0;
    }
    return "从" + std::string(start_issue_text) + "期到" + std::to_string(last_issue) + "期（共" + std::to_string(n) +
           "期）的统计结果：";
}

// ---------------------------------------------------------------- configuration files

void write_plan_config(ini_file& file, std::span<const tzhgl_ssjh_item_data> items) {
    file.write_int("regular", "i_items_count", static_cast<std::int32_t>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const tzhgl_ssjh_item_data& it = items[i];
        const std::string section = "items" + std::to_string(i);
        file.write_string(section, "str_ssjh_mm", it.str_ssjh_mm);
        file.write_string(section, "str_ssjh_item_type", it.str_ssjh_item_type);
        file.write_int(section, "b_ssjh_style", it.b_ssjh_style);
        file.write_int(section, "b_ssjh_fa", it.b_ssjh_fa);
        file.write_int(section, "b_ssjh_fix_qsq", it.b_ssjh_fix_qsq);
        file.write_int(section, "i_ssjh_qs", it.i_ssjh_qs);
        file.write_int(section, "i_ssjh_hmgs", it.i_ssjh_hmgs);
        file.write_int(section, "i_ssjh_zq", it.i_ssjh_zq);
        std::string joined;
        // Empty slots are joined too. split_delimited reads the repeated backslashes as empty
        // items, so the formulas after them keep their slot.
        for (std::size_t f = 0; f < it.a_str_ssjh_gs.size(); ++f) {
            if (f > 0) joined += '\\';
            joined += it.a_str_ssjh_gs[f];
        }
        file.write_string(section, "a_str_ssjh_gs", joined);
    }
}

std::vector<tzhgl_ssjh_item_data> read_plan_config(const ini_file& file) {
    const std::int32_t count = file.read_int("regular", "i_items_count", 0);
    // Checked before the vector is sized, so a wild count from a file cannot cause a huge
    // allocation.
    if (count < 0 || count > ssjh_item_slots)
        throw error("计划配置文件中的项目数为" + std::to_string(count) + "，最多只能有" + std::to_string(ssjh_item_slots) +
                    "个项目，文件未载入。");
    // Values outside a byte are limited instead of wrapped: 300 becomes 255 and -1 becomes 0.
    auto byte = [](std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    std::vector<tzhgl_ssjh_item_data> items(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        tzhgl_ssjh_item_data& it = items[static_cast<std::size_t>(i)];
        const std::string section = "items" + std::to_string(i);
        it.str_ssjh_mm = file.read_string(section, "str_ssjh_mm", "");
        it.str_ssjh_item_type = file.read_string(section, "str_ssjh_item_type", "");
        it.b_ssjh_style = byte(file.read_int(section, "b_ssjh_style", 0));
        it.b_ssjh_fa = byte(file.read_int(section, "b_ssjh_fa", 0));
        it.b_ssjh_fix_qsq = byte(file.read_int(section, "b_ssjh_fix_qsq", 0));
        it.i_ssjh_qs = file.read_int(section, "i_ssjh_qs", 50);
        it.i_ssjh_hmgs = file.read_int(section, "i_ssjh_hmgs", 3);
        it.i_ssjh_zq = file.read_int(section, "i_ssjh_zq", 3);
        const std::vector<std::string> formulas = split_delimited(file.read_string(section, "a_str_ssjh_gs", ""), '\\');
        for (std::size_t f = 0; f < formulas.size() && f < it.a_str_ssjh_gs.size(); ++f) it.a_str_ssjh_gs[f] = formulas[f];
    }
    return items;
}

namespace {

// The keys write_plan_config gives every item, in their order, and whether
// each holds an integer.
struct plan_config_key {
    const char* name;
    bool integer;
};
// plan_config_problem demands every key in this table from every item, so a key added here makes
// files written without it unloadable.
constexpr plan_config_key plan_config_keys[] = {
    {"str_ssjh_mm", false}, {"str_ssjh_item_type", false}, {"b_ssjh_style", true},
    {"b_ssjh_fa", true},    {"b_ssjh_fix_qsq", true},      {"i_ssjh_qs", true},
    {"i_ssjh_hmgs", true},  {"i_ssjh_zq", true},           {"a_str_ssjh_gs", false},
};

// tolower is undefined for negative arguments other than EOF, hence the casts for bytes above
// 0x7F.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The line (from 1) of key in the first section named section, as the
// settings reader finds it; 0 when there is none.
std::size_t line_of_key(std::string_view text, std::string_view section, std::string_view key) {
    // Follows the text line by line to give a message its place. inside says that the current line
    // belongs to the wanted section; seen keeps a second section of the same name from being
    // entered. Comment and blank lines are counted but not examined.
    std::size_t line = 0;
    bool inside = false;
    bool seen = false;
    for (std::string_view l : split_lines(text)) {
        ++line;
        const std::string_view t = trimmed(l);
        if (t.empty() || t.front() == ';') continue;
        if (t.front() == '[') {
            std::string_view name = t.substr(1);
            name = trimmed(name.substr(0, name.find(']')));
            if (inside) return 0;  // the first section of that name held no such key
            inside = !seen && same_name(name, section);
            seen = seen || inside;
            continue;
        }
        const std::size_t eq = t.find('=');
        if (inside && eq != std::string_view::npos && same_name(trimmed(t.substr(0, eq)), key)) return line;
    }
    return 0;
}

std::size_t line_count(std::string_view text) { return split_lines(text).size(); }

// Why a plan configuration read as text is not one written whole; nothing
// when it is.
std::optional<std::string> plan_config_problem(const ini_file& f, std::string_view text) {
    const std::string at_end = "第 " + std::to_string(line_count(text)) + " 行（文件末尾）";
    std::int32_t count = 0;
    if (!f.has_key("regular", "i_items_count"))
        return (text.empty() ? std::string("是空文件，") : at_end + "之前") +
               "没有项目数（[regular] 中的 i_items_count），不是计划配置文件或已不完整";
    if (!parse_profile_int(f.read_string("regular", "i_items_count", ""), count))
        return "第 " + std::to_string(line_of_key(text, "regular", "i_items_count")) + " 行的项目数不是数字";
    if (count < 0 || count > ssjh_item_slots)
        return "第 " + std::to_string(line_of_key(text, "regular", "i_items_count")) + " 行的项目数为" +
               std::to_string(count) + "，最多只能有" + std::to_string(ssjh_item_slots) + "个项目";
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string section = "items" + std::to_string(i);
        for (const plan_config_key& key : plan_config_keys) {
            if (!f.has_key(section, key.name))
                return at_end + "：记有 " + std::to_string(count) + " 个项目，第 " + std::to_string(i + 1) + " 个项目（[" +
                       section + "]）却缺少 " + key.name + "，文件不完整";
            std::int32_t v = 0;
            if (key.integer && !parse_profile_int(f.read_string(section, key.name, ""), v))
                return "第 " + std::to_string(line_of_key(text, section, key.name)) + " 行（[" + section + "] 的 " +
                       key.name + "）不是数字";
        }
    }
    return std::nullopt;
}

}  // namespace

// Each step relies on the one before: the size-limited read, the shape test on the raw bytes,
// decoding, the completeness test, and only then the items. items is assigned last, so a failure
// cannot leave part of a file in it.
std::vector<tzhgl_ssjh_item_data> load_plan_config_file(const std::string& path) {
    std::vector<tzhgl_ssjh_item_data> items;
    refuse_file_on_error(path, [&] {
        const std::string bytes = read_file(path, max_ini_file_bytes);
        if (std::optional<std::string> problem = text_shape_problem(bytes, path, max_formula_line_bytes))
            throw io_error(*problem);
        const std::string text = gbk_to_utf8(bytes);
        const ini_file f = ini_file::from_text(text);
        if (std::optional<std::string> problem = plan_config_problem(f, text))
            throw io_error("计划配置文件 " + path + " " + *problem + "，未载入。");
        items = read_plan_config(f);
    });
    return items;
}

// The number is checked before any slot is written, so an oversized list changes nothing. Unused
// slots are marked free by clearing their name; their other fields keep old values.
void put_plan_items(std::span<const tzhgl_ssjh_item_data> items) {
    if (items.size() > static_cast<std::size_t>(ssjh_item_slots))
        throw error("计划项目最多只能有" + std::to_string(ssjh_item_slots) + "个。");
    for (std::size_t i = 0; i < items.size(); ++i) ssjh_items.items[i] = items[i];
    for (std::size_t i = items.size(); i < ssjh_items.items.size(); ++i) ssjh_items.items[i].str_ssjh_mm.clear();
}

std::vector<tzhgl_ssjh_item_data> listed_plan_items() {
    std::vector<tzhgl_ssjh_item_data> items;
    for (const tzhgl_ssjh_item_data& it : ssjh_items.items) {
        // The first empty name ends the list, so items after a nameless one are not returned.
        if (it.str_ssjh_mm.empty()) break;
        items.push_back(it);
    }
    return items;
}

// ---------------------------------------------------------------- item lines

std::string item_line(std::string_view name, std::string_view type) {
    return std::string(name) + "|" + std::string(type);
}

// Cuts at the first bar, so a type may contain further bars but a name may not. A line without a
// bar is all name, with an empty type.
std::pair<std::string, std::string> split_item_line(std::string_view line) {
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) return {std::string(line), {}};
    return {std::string(line.substr(0, bar)), std::string(line.substr(bar + 1))};
}

// Line i overwrites just the name and type of slot i; cycle, counts and formulas stay with the
// slot. As in put_plan_items, an excess of lines is refused before the first change.
void apply_item_lines(std::span<const std::string> lines) {
    if (lines.size() > static_cast<std::size_t>(ssjh_item_slots))
        throw error("计划项目最多只能有" + std::to_string(ssjh_item_slots) + "个，请删除多余的项目。");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto [name, type] = split_item_line(lines[i]);
        ssjh_items.items[i].str_ssjh_mm = std::move(name);
        ssjh_items.items[i].str_ssjh_item_type = std::move(type);
    }
    for (std::size_t i = lines.size(); i < ssjh_items.items.size(); ++i) ssjh_items.items[i].str_ssjh_mm.clear();
}

// ---------------------------------------------------------------- the formula library

std::vector<std::size_t> library_entries_of(std::string_view plan_name) {
    std::vector<std::size_t> at;
    for (std::size_t k = 0; k < ssjh_gs_library.size(); ++k)
        if (ssjh_gs_library[k].plan_type == plan_name) at.push_back(k);
    return at;
}

void remove_library_entries_of(std::string_view plan_name) {
    std::erase_if(ssjh_gs_library, [&](const tzhgl_ssjh_gs_library& e) { return e.plan_type == plan_name; });
}

// The entries are expected to be in ssjh_gs_library already; this only tries to save them and
// returns the sentence for the user. A library file that could not be read in this run is not
// written, since saving would replace its contents with the incomplete library in memory.
std::string store_added_library_entries(const std::string& what) {
    const std::string path = plan_formula_library_file();
    if (file_refused(path))
        return what + "已加入计划公式库，但公式库文件 " + path + " 本次运行未能读入，不会被改写：加入的公式只保留到程序退出。";
    try {
        save_plan_formula_library();
    } catch (const error& failure) {
        return what + "已加入计划公式库，但未能写入文件：" + failure.what();
    }
    return "已将" + what + "存入计划公式库：" + path;
}

// k counts among the entries of this plan name, not in the whole library. With matches at library
// indexes 2, 5 and 9, k = 1 removes index 5. A k beyond the matches changes nothing and returns
// false.
bool remove_library_entry_of(std::string_view plan_name, std::size_t k) {
    const std::vector<std::size_t> at = library_entries_of(plan_name);
    if (k >= at.size()) return false;
    ssjh_gs_library.erase(ssjh_gs_library.begin() + static_cast<std::ptrdiff_t>(at[k]));
    return true;
}

// ---------------------------------------------------------------- item list files

std::optional<std::vector<std::string>> read_item_list_file(const std::string& path) {
    std::string bytes;
    try {
        std::optional<std::string> read = read_file_at_most(path, max_condition_list_bytes);
        if (!read) {
            notify("文件“" + path + "”太大，不是计划项目列表文件。");
            return std::nullopt;
        }
        bytes = std::move(*read);
    } catch (const io_error&) {
        notify("无法读取文件“" + path + "”。");
        return std::nullopt;
    } catch (const error& e) {
        notify(e.what());
        return std::nullopt;
    }
    if (auto problem = text_shape_problem(bytes, path, max_formula_line_bytes)) {
        notify(*problem);
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> lines = parse_condition_list(bytes);  // tells the user itself
    if (!lines) return std::nullopt;
    // Removed before the limit is tested, so that blank lines do not use up item slots.
    std::erase_if(*lines, [](const std::string& l) { return l.empty(); });
    if (lines->size() > static_cast<std::size_t>(ssjh_item_slots)) {
        notify("文件中有" + std::to_string(lines->size()) + "个计划项目，最多只能有" + std::to_string(ssjh_item_slots) +
               "个，文件未载入。");
        return std::nullopt;
    }
    return lines;
}

// Failures come back as text and are not shown here. Lines that could not be read are no failure
// as long as some bet was found: they are listed in left_out beside the bets. A file with neither
// bets nor unreadable lines gives an empty result.
std::expected<plan_bet_file, std::string> read_plan_bet_file(const std::string& path, int positions) {
    std::optional<std::string> bytes;
    try {
        bytes = read_file_at_most(path, max_bet_file_bytes);
    } catch (const error& e) {
        return std::unexpected(std::string(e.what()));
    }
    if (!bytes) return std::unexpected("文件" + path + "太大，不是组号结果文件。");
    if (auto problem = text_shape_problem(*bytes, path, max_bet_line_bytes)) return std::unexpected(std::move(*problem));
    // decoded, so that a line left out is quoted as the player wrote it
    const bet_text read = read_bet_text(gbk_to_utf8(*bytes), positions);
    std::string lines;
    for (const std::string& l : read.left_out) lines += (lines.empty() ? "" : "；") + l;
    // a UTF-8 file's Chinese lines would be quoted as other GBK characters
    if (!read.left_out.empty() && holds_utf8_text(*bytes)) return std::unexpected(not_gbk_bet_file_message(path));
    if (read.bets.empty() && !read.left_out.empty())
        return std::unexpected("文件" + path + "中没有组号，文件未载入：" + lines + "。");
    plan_bet_file out;
    // Games with numbers above 9 get two-digit numbers separated by blanks, as in "04 06 14"; the
    // others get bare digits, as in "296", where adding v to '0' relies on v lying between 0 and
    // 9.
    const bool whole = main_max > 9;
    const int P = std::clamp(positions, 1, 7);
    for (const combination_entry& e : read.bets) {
        std::string bet;
        for (int p = 0; p < P; ++p) {
            const int v = e[static_cast<std::size_t>(p)];
            if (!whole) {
                bet += static_cast<char>('0' + v);
                continue;
            }
            if (p > 0) bet += ' ';
            bet += format_two_digits(v);
        }
        out.bets.push_back(std::move(bet));
    }
    if (!read.left_out.empty())
        out.left_out = "文件" + path + "中有" + std::to_string(read.left_out.size()) + "行读不出组号，未载入：" + lines + "。";
    return out;
}

void write_item_list_file(const std::string& path, const std::vector<std::string>& lines) {
    write_file_atomic(path, format_condition_list(lines));
}

// An empty answer means the name is acceptable. A bar has to be refused because split_item_line
// would give the rest of the name to the type. An empty name is not objected to here, although it
// marks a free slot.
std::string item_name_problem(std::string_view name) {
    if (name.find('|') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return "计划命名不能含有“|”或“\\”！";
    return {};
}

}  // namespace luvaro
