/*
 * Turns two or three numbers into a small pattern code selected by a type number. The function
 * nodes evaluate their arguments at the current period and, for types that compare with history,
 * again one or two periods back. Types 0 to 21 first sort each number into a class and then encode
 * the classes, in single form for even types and group form for odd ones. Types 22 to 38 work on
 * exactly three numbers and go to three_value_pattern. number_type is a separate classification,
 * with codes that start at 1.
 */
#include "indicators/indicator_patterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/function_nodes.h"
#include "indicators/shape_functions.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// Guards the reads of v[0] to v[2]; a longer span passes and its further values are ignored by the
// fixed-index functions.
void need_three(std::span<const std::int32_t> v) {
    if (v.size() < 3) throw range_error("需要三个数值");
}

// The remainder keeps the sign of v: 17 gives 7, but -7 gives -7, which counts as below 5.
std::int32_t tail(std::int32_t v) { return v % 10; }

bool among(std::int32_t v, std::span<const std::int32_t> values) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

// Indexed by pattern type 0 to 38, so the order must follow the type numbers used in
// indicator_pattern and three_value_pattern.
constexpr std::array<std::string_view, 39> captions = {
    "单选奇偶",     "组选奇偶",     "单选质合",       "组选质合",     "尾的单选大小",
    "尾的组选大小", "尾的单选大中小", "尾的组选大中小", "单选012路",    "组选012路",
    "单选复隔中",   "组选复隔中",   "单选邻孤传",     "组选邻孤传",   "单选阴阳",
    "组选阴阳",     "单选升降",     "组选升降",       "单选升平降",   "组选升平降",
    "单选上下平",   "组选上下平",   "负1D",           "位积和",       "AC值",
    "遗传值",       "码距值",       "跨度值",         "平均值",       "最大数",
    "中间数",       "最小数",       "和值",           "和尾",         "同位奇偶遗传",
    "同位质合遗传", "同位012路遗传", "同位尾数大小遗传", "同位重号个数",
};

constexpr std::array<std::string_view, 5> type_names = {"基本类型", "连号类型", "隔号类型", "升降组合", "号码区段"};
// In this and the following name tables, the name for a code from number_type stands at index code
// - 1: code 4 of type 0 is "AAA".
constexpr std::array<std::string_view, 5> basic_names = {"ABB", "ABA", "BBA", "AAA", "ABC"};
constexpr std::array<std::string_view, 7> run_names = {"顺序三连", "乱序三连", "组三两连", "百十两连",
                                                       "十个两连", "百个两连", "不连"};
constexpr std::array<std::string_view, 3> gap_names = {"不隔", "两隔", "三隔"};
constexpr std::array<std::string_view, 6> rise_names = {"升组合", "降组合", "凹组合", "凸组合", "平组合", "偏组合"};
constexpr std::array<std::string_view, 4> section_names = {"A区", "B区", "C区", "D区"};

// Types whose pattern needs the indicators one (and for 10, 11 two) periods back.
bool needs_previous(std::int32_t type) { return (type >= 10 && type <= 13) || type == 25 || (type >= 34 && type <= 38); }

// Values of the first n arguments, `back` records before the current one
// (clamped at record 1); the cursor is put back.
std::array<std::int32_t, 3> values_back(const tbtreenode_function& node, std::size_t n, std::int32_t back) {
    std::array<std::int32_t, 3> v{};
    // Restores the cursor also when an argument raises during evaluation.
    cursor_guard keep(working_draw_data);
    // Clamping makes record 1 its own predecessor, and at record 2 both one and two periods back
    // mean record 1. With no records the cursor is not moved.
    if (working_draw_data.RecordCount() > 0)
        working_draw_data.SetRecNo(std::max(1, working_draw_data.RecNo() - back));
    for (std::size_t i = 0; i < n; ++i) v[i] = node.argument_value(static_cast<std::int32_t>(i));
    return v;
}

// The pattern of two or three indicators: the first n arguments, then the type.
std::int32_t indicator_pattern(const tbtreenode_function& node, std::size_t n) {
    std::array<std::int32_t, 3> now{};
    for (std::size_t i = 0; i < n; ++i) now[i] = node.argument_value(static_cast<std::int32_t>(i));
    const std::int32_t type = node.argument_value(static_cast<std::int32_t>(n));
    // Two indicators allow only types 0 to 21, since the later ones need three numbers.
    check_index(type, 0, n == 3 ? 38 : 21);
    std::array<std::int32_t, 3> one_back{};
    std::array<std::int32_t, 3> two_back{};
    // Only types that read b1 or b2 pay for evaluating the arguments again; for the rest both stay
    // zero and must not be used.
    if (needs_previous(type)) {
        one_back = values_back(node, n, 1);
        if (type == 10 || type == 11) two_back = values_back(node, n, 2);
    }
    const std::span<const std::int32_t> v(now.data(), n);
    const std::span<const std::int32_t> b1(one_back.data(), n);
    const std::span<const std::int32_t> b2(two_back.data(), n);

    if (type <= 21) {
        // Types come in pairs sharing one classification: 6 and 7 are both kind 3, and the parity
        // picks the encoding at the end.
        const int shape_kind = type / 2;
        // Must agree with the switch below: these kinds give classes 0 and 1, the others 0 to 2,
        // and the encoders are told the number of classes.
        const bool two_classes = shape_kind <= 2 || shape_kind == 7 || shape_kind == 8;
        std::int32_t mean = 0;
        if (shape_kind == 10) {
            std::int32_t sum = 0;
            for (std::int32_t x : v) sum = checked_add(sum, x);
            // Rounds halves up for sums that are not negative: 1, 2, 2 gives 5 / 3 + 0.5 = 2.17,
            // so the mean is 2 and the classes are 1, 2, 2.
            mean = static_cast<std::int32_t>(std::trunc(static_cast<double>(sum) / static_cast<double>(n) + 0.5));
        }
        std::array<std::int32_t, 3> classes{};
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t x = v[i];
            std::int32_t c = 0;
            switch (shape_kind) {
                case 0: c = 1 - x % 2; break;  // a negative odd value gives 2, outside the group table
                case 1: c = is_prime(x) ? 0 : 1; break;
                case 2: c = tail(x) < 5 ? 1 : 0; break;
                // Tails 6 to 9 give 0, 3 to 5 give 1 and 0 to 2 give 2, so 17 falls in class 0.
                case 3: c = tail(x) >= 6 ? 0 : tail(x) >= 3 ? 1 : 2; break;
                case 4: c = x % 3; break;
                case 5: c = repeat_class(x, b1, b2); break;
                case 6: c = neighbour_class(x, b1); break;
                case 7: {
                    const std::int32_t t = tail(x);
                    // The reverse of tail_yinyang_class, which gives 0 for these tails; the two
                    // cannot be exchanged.
                    c = (t == 1 || t == 2 || t == 5 || t == 8 || t == 9) ? 1 : 0;
                    break;
                }
                // This kind and the next take the argument node rather than its value, which is
                // why needs_previous leaves types 16 to 19 out.
                case 8: c = compare_with_previous(node.argument(static_cast<std::int32_t>(i))); break;
                case 9: c = trend_with_previous(node.argument(static_cast<std::int32_t>(i))); break;
                default: c = x > mean ? 0 : x == mean ? 2 : 1; break;
            }
            classes[i] = c;
        }
        const std::span<const std::int32_t> cs(classes.data(), n);
        const int k = two_classes ? 2 : 3;
        return type % 2 == 0 ? shape_single_code(cs, k) : shape_group_code(cs, k);
    }

    // Reached only with n = 3, because the type check stops two indicators at 21.
    return three_value_pattern(type, v, b1);
}

}  // namespace

// For 1, 5, 7 the neighbouring gaps are 4 and 2, so the result is 2.
std::int32_t three_value_gap_difference(std::span<const std::int32_t> v) {
    need_three(v);
    return checked_abs(checked_sub(checked_abs(checked_sub(v[0], v[1])), checked_abs(checked_sub(v[1], v[2]))));
}

// The weights 1, 2, 3 make the order count: 1, 2, 3 gives 1 + 4 + 9 = 14, while 3, 2, 1 gives 10.
std::int32_t three_value_weighted_sum(std::span<const std::int32_t> v) {
    need_three(v);
    return checked_add(checked_add(v[0], checked_mul(2, v[1])), checked_mul(3, v[2]));
}

std::int32_t three_value_gap_shape(std::span<const std::int32_t> v) {
    need_three(v);
    const std::int32_t d1 = checked_abs(checked_sub(v[0], v[1]));
    const std::int32_t d2 = checked_abs(checked_sub(v[1], v[2]));
    const std::int32_t d3 = checked_abs(checked_sub(v[0], v[2]));
    // All three gaps agree only when the numbers are equal, as in 4, 4, 4. Gaps 2, 2, 4 from 1, 3,
    // 5 give 2, and gaps 1, 2, 3 from 1, 2, 4 give 3.
    if (d1 == d2 && d2 == d3) return 1;
    if (d1 == d2 || d2 == d3 || d1 == d3) return 2;
    return 3;
}

std::int32_t three_value_span(std::span<const std::int32_t> v) {
    return checked_sub(three_value_max(v), three_value_min(v));
}

std::int32_t three_value_max_gap(std::span<const std::int32_t> v) {
    need_three(v);
    // The first term is signed, so order matters: 2, 5, 7 gives max(4, 3, 2) = 4, but 7, 5, 2
    // gives max(14, 2, 3) = 14.
    return std::max({checked_add(checked_sub(v[0], v[2]), 9), checked_abs(checked_sub(v[0], v[1])),
                     checked_abs(checked_sub(v[1], v[2]))});
}

// Integer division drops the fraction: 1, 2, 2 gives 1, whereas the mean of types 20 and 21 rounds
// to 2.
std::int32_t three_value_average(std::span<const std::int32_t> v) { return three_value_sum(v) / 3; }

std::int32_t three_value_max(std::span<const std::int32_t> v) {
    need_three(v);
    return std::max({v[0], v[1], v[2]});
}

std::int32_t three_value_nearest_mean(std::span<const std::int32_t> v) {
    need_three(v);
    // Summed as double, so large values cannot overflow here as they would in 32 bits.
    const double sum = static_cast<double>(v[0]) + v[1] + v[2];
    const double mean = std::round(sum / 3.0 * 10.0) / 10.0;
    const double da = std::fabs(v[0] - mean);
    const double db = std::fabs(v[1] - mean);
    const double dc = std::fabs(v[2] - mean);
    // The first value must be strictly nearest to win, and the second must beat the third, so ties
    // go to the later value. For 1, 2, 6 the mean is 3.0, the distances are 2, 1, 3, and the
    // result is 2.
    if (da < db && da < dc) return v[0];
    if (db < dc) return v[1];
    return v[2];
}

std::int32_t three_value_min(std::span<const std::int32_t> v) {
    need_three(v);
    return std::min({v[0], v[1], v[2]});
}

std::int32_t three_value_sum(std::span<const std::int32_t> v) {
    need_three(v);
    return checked_add(checked_add(v[0], v[1]), v[2]);
}

std::int32_t three_value_sum_tail(std::span<const std::int32_t> v) { return three_value_sum(v) % 10; }

// one_back is read only for types 25 and 34 to 38. For the latter both spans must hold at least
// three values, since they are compared position by position.
std::int32_t three_value_pattern(std::int32_t type, std::span<const std::int32_t> v,
                                 std::span<const std::int32_t> one_back) {
    check_index(type, 22, 38);
    // Counts the positions where same holds between now and the previous period. For type 36, 4,
    // 5, 6 against 7, 8, 1 has equal remainders in the first two places and gives 2.
    auto count_positions = [&](auto same) {
        need_three(one_back);
        std::int32_t count = 0;
        for (std::size_t i = 0; i < 3; ++i)
            if (same(v[i], one_back[i])) ++count;
        return count;
    };
    switch (type) {
        case 22: return three_value_gap_difference(v);
        case 23: return three_value_weighted_sum(v);
        case 24: return three_value_gap_shape(v);
        case 25: {
            need_three(v);
            std::int32_t count = 0;
            // Matches at any position and counts repeated numbers each time: 3, 3, 5 against 3, 7,
            // 8 gives 2, where type 38 gives 1.
            for (std::int32_t x : v.first(3))
                if (among(x, one_back)) ++count;
            return count;
        }
        case 26: return three_value_max_gap(v);
        case 27: return three_value_span(v);
        case 28: return three_value_average(v);
        case 29: return three_value_max(v);
        case 30: return three_value_nearest_mean(v);
        case 31: return three_value_min(v);
        case 32: return three_value_sum(v);
        case 33: return three_value_sum_tail(v);
        case 34: return count_positions([](std::int32_t x, std::int32_t p) { return x % 2 == p % 2; });
        case 35: return count_positions([](std::int32_t x, std::int32_t p) { return is_prime(x) == is_prime(p); });
        case 36: return count_positions([](std::int32_t x, std::int32_t p) { return x % 3 == p % 3; });
        case 37: return count_positions([](std::int32_t x, std::int32_t p) { return (tail(x) < 5) == (tail(p) < 5); });
        default: return count_positions([](std::int32_t x, std::int32_t p) { return x == p; });
    }
}

std::int32_t repeat_class(std::int32_t v, std::span<const std::int32_t> one_back,
                          std::span<const std::int32_t> two_back) {
    // The nearer period is asked first, so a number found in both gives 0.
    if (among(v, one_back)) return 0;
    if (among(v, two_back)) return 1;
    return 2;
}

std::int32_t neighbour_class(std::int32_t v, std::span<const std::int32_t> one_back) {
    // A repeat takes precedence over a neighbour: 5 against 5, 6, 1 gives 2, not 0.
    if (among(v, one_back)) return 2;
    for (std::int32_t p : one_back)
        if (std::llabs(static_cast<long long>(v) - p) == 1) return 0;
    return 1;
}

std::span<const std::string_view> pattern_type_captions() { return captions; }

std::span<const std::string_view> number_type_names() { return type_names; }

std::span<const std::string_view> number_type_value_names(std::int32_t type) {
    check_index(type, 0, 4);
    switch (type) {
        case 0: return basic_names;
        case 1: return run_names;
        case 2: return gap_names;
        case 3: return rise_names;
        default: return section_names;
    }
}

std::int32_t number_type(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t type) {
    check_index(type, 0, 4);
    // The gaps are computed for each type, so an overflowing difference raises even where the type
    // does not use them.
    const std::int32_t d1 = checked_abs(checked_sub(b, a));
    const std::int32_t d2 = checked_abs(checked_sub(c, b));
    const std::int32_t d3 = checked_abs(checked_sub(c, a));
    switch (type) {
        case 0:
            // The order of tests matters: with three equal numbers out of the way, each later
            // match means exactly one equal pair.
            if (a == b && b == c) return 4;
            if (a != b && b == c) return 1;
            if (a == c) return 2;
            if (a == b) return 3;
            return 5;
        case 1: {
            // 0 and 9 are neighbours
            const std::int32_t e1 = d1 == 9 ? 1 : d1;
            const std::int32_t e2 = d2 == 9 ? 1 : d2;
            const std::int32_t e3 = d3 == 9 ? 1 : d3;
            // At most 2: gaps of 1 and 9 are odd, and three numbers cannot all differ pairwise by
            // odd amounts.
            const int u = (e1 == 1) + (e2 == 1) + (e3 == 1);
            if (u == 0) return 7;
            // One adjacent pair: the code tells which two places hold it, so 1, 2, 7 gives 4 and
            // 7, 1, 2 gives 5.
            if (u == 1) return e1 == 1 ? 4 : e2 == 1 ? 5 : 6;
            // A repeated number makes a pair run, whatever the gaps: 1,2,1 and
            // 1,2,2 alike hold two numbers only.
            if (e1 == 0 || e2 == 0 || e3 == 0) return 3;
            // Equal here means the middle number touches both others: 9, 0, 1 gives 1, while 1, 3,
            // 2 has gaps 2, 1, 1 and gives 2.
            return e1 == e2 ? 1 : 2;
        }
        // Never exceeds 3, in step with gap_names: if two gaps are 2, the third is 0 or 4. For 1,
        // 3, 5 the result is 3.
        case 2: return 1 + (d1 == 2) + (d2 == 2) + (d3 == 2);
        case 3:
            if (a < b && b < c) return 1;
            if (a > b && b > c) return 2;
            if (a > b && b < c) return 3;
            if (a < b && b > c) return 4;
            if (a == b && b == c) return 5;
            // What remains has one equal neighbouring pair, such as 1, 1, 2.
            return 6;
        default: {
            // The numbers are read as hundreds, tens and units; each limit belongs to the section
            // above it, so 2, 5, 0 gives 250 and code 2.
            const std::int32_t v = checked_add(checked_add(checked_mul(100, a), checked_mul(10, b)), c);
            if (v < 250) return 1;
            if (v < 500) return 2;
            if (v < 750) return 3;
            return 4;
        }
    }
}

std::int32_t tbtreenode_e_2zbxt::Evaluate() const { return indicator_pattern(*this, 2); }

std::int32_t tbtreenode_e_3zbxt::Evaluate() const { return indicator_pattern(*this, 3); }

std::int32_t tbtreenode_e_3zbtz::Evaluate() const {
    // Separate statements fix the evaluation order, which C++ leaves open between the arguments of
    // one call.
    const std::int32_t a = argument_value(0);
    const std::int32_t b = argument_value(1);
    const std::int32_t c = argument_value(2);
    return number_type(a, b, c, argument_value(3));
}

}  // namespace luvaro
