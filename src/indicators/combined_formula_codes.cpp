// The combined codes whose parameters are formulas: c_2zbzh, c_3zbzh, c_zhfx.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/combined_codes.h"
#include "indicators/indicator_patterns.h"
#include "indicators/shape_functions.h"
#include "indicators/tgs.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

constexpr std::size_t max_group_parts = 20;
// Limit applied by formula_group_statistic where it counts distinct or repeated values; the other
// statistics accept larger ones.
constexpr std::int32_t max_counted_value = 2000;

std::int32_t tail(std::int32_t v) { return v % 10; }
std::int32_t parity(std::int32_t v) { return v % 2; }
std::int32_t prime(std::int32_t v) { return is_prime(v) ? 1 : 0; }
std::int32_t big(std::int32_t v) { return tail(v) >= 5 ? 1 : 0; }
// Tails 0-2, 3-5 and 6-9 give 0, 1 and 2: 17 has tail 7 and gives 2.
std::int32_t third(std::int32_t v) {
    const std::int32_t t = tail(v);
    if (t >= 6) return 2;
    if (t >= 3) return 1;
    return 0;
}
std::int32_t route(std::int32_t v) { return v % 3; }

bool among(std::int32_t v, std::span<const std::int32_t> values) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

// The values of the formulas `back` periods before the current one (clamped
// at record 1); a formula that fails there counts with 0. The cursor is put
// back.
template <std::size_t N>
std::array<std::int32_t, N> values_back(tgs& interpreter, const std::array<std::string_view, N>& formulas,
                                        std::int32_t back) {
    std::array<std::int32_t, N> v{};
    cursor_guard keep(working_draw_data);
    // The clamp makes short histories repeat record 1: on record 2, one and two periods back are
    // the same record, and on record 1 both are the current one.
    if (working_draw_data.RecordCount() > 0) working_draw_data.SetRecNo(std::max(1, working_draw_data.RecNo() - back));
    for (std::size_t i = 0; i < N; ++i) interpreter.Evaluate(formulas[i], v[i]);
    return v;
}

// Only the byte range is checked here; which types exist is decided by the function that receives
// the result.
std::int32_t type_parameter(std::string_view text) {
    const std::int32_t t = code_parameter_number(text);
    check_index(t, 0, 255);
    return t;
}

// Formulas separated by "|" and the type after ":" of the last one; fewer
// "|" than formulas leave the missing formulas empty.
struct formula_parameters {
    std::vector<std::string> formulas;
    std::int32_t type = 0;
};
// A fixed_count of 0 means any number of formulas. With "num1|num2:0" and a count of 2, the first
// pass stores "num1" and moves to offset 5; the second takes "num2:0" as the last part and yields
// "num2" with type 0.
formula_parameters split_formulas(std::string_view text, std::size_t fixed_count) {
    formula_parameters p;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = text.find('|', from);
        // Once fixed_count - 1 formulas are stored, the remainder is the last one and further bars
        // stay inside it.
        const bool last = bar == std::string_view::npos || (fixed_count != 0 && p.formulas.size() + 1 == fixed_count);
        if (last) {
            const std::string_view rest = text.substr(from);
            const std::size_t colon = rest.find(':');
            // The colon is looked for in the last part alone. Without one the type text is empty
            // and the conversion raises, so a type is mandatory.
            p.type = type_parameter(colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1));
            p.formulas.emplace_back(rest.substr(0, colon));
            break;
        }
        p.formulas.emplace_back(text.substr(from, bar - from));
        from = bar + 1;
    }
    // Pads with empty formulas when bars were missing, so callers can index up to fixed_count - 1.
    if (fixed_count != 0) p.formulas.resize(fixed_count);
    return p;
}

}  // namespace

// Classifies the current values of both formulas and joins the two classes into one number. If
// either formula fails the result is 0, which is also a regular pattern value, so callers cannot
// tell the two apart.
std::int32_t two_formula_pattern(std::string_view a, std::string_view b, std::int32_t type) {
    // A type without a meaning is refused before anything is evaluated.
    check_index(type, 0, 13);
    tgs interpreter;
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!interpreter.Evaluate(a, x)) return 0;
    if (!interpreter.Evaluate(b, y)) return 0;
    const std::array<std::string_view, 2> formulas{a, b};
    std::array<std::int32_t, 2> one_back{};
    std::array<std::int32_t, 2> two_back{};
    // Only the types that compare with history pay for moving the cursor. 10 and 11 use both
    // earlier periods, 12 and 13 just the latest one.
    if (type >= 10) {
        one_back = values_back(interpreter, formulas, 1);
        if (type <= 11) two_back = values_back(interpreter, formulas, 2);
    }
    auto pair_code = [](std::int32_t cx, std::int32_t cy) {
        const std::array<std::int32_t, 2> classes{cx, cy};
        return shape_group_code(classes, 3);
    };
    // For the classes up to type 5, the even type keeps the order and the odd one adds up: values
    // 3 and 4 have parities 1 and 0, so type 0 gives 2 and type 1 gives 1; swapped, they give 1
    // and again 1. Three-way classes use base 3 instead, so third classes 2 and 1 give 3 * 2 + 1 =
    // 7.
    switch (type) {
        case 0: return 2 * parity(x) + parity(y);
        case 1: return parity(x) + parity(y);
        case 2: return 2 * prime(x) + prime(y);
        case 3: return prime(x) + prime(y);
        case 4: return 2 * big(x) + big(y);
        case 5: return big(x) + big(y);
        case 6: return 3 * third(x) + third(y);
        case 7: return pair_code(third(x), third(y));
        case 8: return 3 * route(x) + route(y);
        case 9: return pair_code(route(x), route(y));
        // x and y are each compared with the earlier values of both formulas, not just with their
        // own.
        case 10: return 3 * repeat_class(x, one_back, two_back) + repeat_class(y, one_back, two_back);
        case 11: return pair_code(repeat_class(x, one_back, two_back), repeat_class(y, one_back, two_back));
        case 12: return 3 * neighbour_class(x, one_back) + neighbour_class(y, one_back);
        default: return pair_code(neighbour_class(x, one_back), neighbour_class(y, one_back));
    }
}

// Types 0..13 are computed here from a class per value; 22..38 go to three_value_pattern. The gap
// 14..21 is refused before any formula runs. A formula that fails makes the result 0.
std::int32_t three_formula_pattern(std::string_view a, std::string_view b, std::string_view c, std::int32_t type) {
    if (type < 0 || type > 38 || (type >= 14 && type <= 21)) throw range_error("指标组合的类型不存在");
    tgs interpreter;
    std::array<std::int32_t, 3> v{};
    if (!interpreter.Evaluate(a, v[0]) || !interpreter.Evaluate(b, v[1]) || !interpreter.Evaluate(c, v[2])) return 0;
    const std::array<std::string_view, 3> formulas{a, b, c};
    std::array<std::int32_t, 3> one_back{};
    std::array<std::int32_t, 3> two_back{};
    // The types listed get the previous values; for the others one_back stays all zeros, also when
    // it is handed to three_value_pattern. A type that starts using the previous period has to be
    // added to this condition.
    if ((type >= 10 && type <= 13) || type == 25 || type >= 34) {
        one_back = values_back(interpreter, formulas, 1);
        if (type == 10 || type == 11) two_back = values_back(interpreter, formulas, 2);
    }
    auto classes_of = [&v](auto rule) {
        return std::array<std::int32_t, 3>{rule(v[0]), rule(v[1]), rule(v[2])};
    };
    // Reads the classes as binary digits, first formula highest: 1, 0, 1 gives 4 + 0 + 1 = 5.
    auto single2 = [](const std::array<std::int32_t, 3>& k) { return 4 * k[0] + 2 * k[1] + k[2]; };
    // The same in base 3: 2, 1, 0 gives 18 + 3 + 0 = 21.
    auto single3 = [](const std::array<std::int32_t, 3>& k) { return 9 * k[0] + 3 * k[1] + k[2]; };
    auto r = [&](std::int32_t x) { return repeat_class(x, one_back, two_back); };
    auto s = [&](std::int32_t x) { return neighbour_class(x, one_back); };
    switch (type) {
        case 0: return single2(classes_of(parity));
        case 1: return shape_group_code(classes_of(parity), 2);
        case 2: return single2(classes_of(prime));
        case 3: return shape_group_code(classes_of(prime), 2);
        case 4: return single2(classes_of(big));
        case 5: return shape_group_code(classes_of(big), 2);
        case 6: return single3(classes_of(third));
        case 7: return shape_group_code(classes_of(third), 3);
        case 8: return single3(classes_of(route));
        case 9: return shape_group_code(classes_of(route), 3);
        case 10: return single3(classes_of(r));
        case 11: return shape_group_code(classes_of(r), 3);
        case 12: return single3(classes_of(s));
        case 13: return shape_group_code(classes_of(s), 3);
        default: return three_value_pattern(type, v, one_back);
    }
}

// Evaluates all formulas at the current record and reduces them to one statistic chosen by type.
// No formulas, a failing formula or a negative value gives -1, so the remainders and tails below
// work on non-negative numbers.
std::int32_t formula_group_statistic(std::span<const std::string> parts, std::int32_t type) {
    if (parts.empty()) return -1;
    if (parts.size() > max_group_parts) throw range_error("指标组合最多有20个公式");
    tgs interpreter;
    std::vector<std::int32_t> v(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!interpreter.Evaluate(parts[i], v[i]) || v[i] < 0) return -1;
    const auto k = static_cast<std::int32_t>(parts.size());

    auto count_if = [&v](auto pred) { return static_cast<std::int32_t>(std::count_if(v.begin(), v.end(), pred)); };
    auto counted = [](std::int32_t x) {
        if (x > max_counted_value) throw range_error("数值超过2000");
        return x;
    };
    // Reads the formulas one record earlier, or on record 1 again at the same record. A formula
    // that fails there does not end the statistic, unlike one that fails at the current record.
    auto previous = [&] {
        std::vector<std::int32_t> before(parts.size());
        cursor_guard keep(working_draw_data);
        if (working_draw_data.RecordCount() > 0)
            working_draw_data.SetRecNo(std::max(1, working_draw_data.RecNo() - 1));
        for (std::size_t i = 0; i < parts.size(); ++i) interpreter.Evaluate(parts[i], before[i]);
        return before;
    };
    std::vector<std::int32_t> gaps;
    // Distances between neighbouring formulas in the order given, not sorted: 3, 9, 4 gives 6 and
    // 5. A single formula leaves the list empty, which types 8 and 9 handle separately.
    for (std::size_t i = 1; i < v.size(); ++i) gaps.push_back(checked_abs(checked_sub(v[i], v[i - 1])));

    switch (type) {
        case 0: return count_if([](std::int32_t x) { return x % 2 != 0; });
        case 1: return count_if([](std::int32_t x) { return is_prime(x); });
        case 2: {
            long double total = 0;
            for (std::int32_t x : v) total += x;
            // Mean rounded to the nearest whole number, halves upwards: 3 and 4 average 3.5, plus
            // 0.5 truncates to 4. Adding in floating point avoids overflowing 32 bits.
            return static_cast<std::int32_t>(std::trunc(total / k + 0.5L));
        }
        case 3: {
            std::set<std::int32_t> tails;
            for (std::int32_t x : v) tails.insert(tail(x));
            return static_cast<std::int32_t>(tails.size());
        }
        case 4: {
            std::set<std::int32_t> distinct;
            for (std::int32_t x : v) distinct.insert(counted(x));
            return static_cast<std::int32_t>(distinct.size());
        }
        // Here a value may reappear at any position of the previous period, while type 6 wants it
        // at the same one. For 3, 5 now and 5, 3 before, this gives 2 and type 6 gives 0.
        case 5: {
            for (std::int32_t x : v) counted(x);
            const std::vector<std::int32_t> before = previous();
            for (std::int32_t x : before) counted(x);
            return count_if([&before](std::int32_t x) { return among(x, before); });
        }
        case 6: {
            const std::vector<std::int32_t> before = previous();
            std::int32_t count = 0;
            for (std::size_t i = 0; i < v.size(); ++i)
                if (before[i] == v[i]) ++count;
            return count;
        }
        case 7: return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
        case 8: return gaps.empty() ? -1 : *std::max_element(gaps.begin(), gaps.end());
        case 9: return gaps.empty() ? 999999 : *std::min_element(gaps.begin(), gaps.end());
        case 10: {
            std::set<std::int32_t> distinct;
            for (std::int32_t g : gaps) distinct.insert(counted(g));
            return static_cast<std::int32_t>(distinct.size());
        }
        case 11: return count_if([](std::int32_t x) { return tail(x) >= 5; });
        // Together with the next two types this splits the tails into 6-9, 3-5 and 0-2, so the
        // three counts add up to the number of formulas.
        case 12: return count_if([](std::int32_t x) { return tail(x) >= 6; });
        case 13: return count_if([](std::int32_t x) { return tail(x) >= 3 && tail(x) <= 5; });
        case 14: return count_if([](std::int32_t x) { return tail(x) <= 2; });
        // The offset from the first type of the group is the remainder wanted: type 16 counts
        // values with x % 3 == 1. The groups for 4 and 5 below work alike.
        case 15: case 16: case 17: return count_if([type](std::int32_t x) { return x % 3 == type - 15; });
        case 18: case 19: case 20: case 21: return count_if([type](std::int32_t x) { return x % 4 == type - 18; });
        case 22: case 23: case 24: case 25: case 26:
            return count_if([type](std::int32_t x) { return x % 5 == type - 22; });
        // Values may be large, so the sum is checked. For 14 and 27, type 27 gives 41, type 28 its
        // last digit 1, and type 29 adds the tails, 4 + 7 = 11; twenty tails reach at most 180 and
        // need no check.
        case 27: case 28: {
            std::int32_t total = 0;
            for (std::int32_t x : v) total = checked_add(total, x);
            return type == 27 ? total : total % 10;
        }
        case 29: {
            std::int32_t total = 0;
            for (std::int32_t x : v) total += tail(x);
            return total;
        }
        // Unknown types yield 0 here, where the two pattern functions raise.
        default: return 0;
    }
}

std::int32_t two_formula_code_value(std::string_view parameters) {
    const formula_parameters p = split_formulas(parameters, 2);
    return two_formula_pattern(p.formulas[0], p.formulas[1], p.type);
}

std::int32_t three_formula_code_value(std::string_view parameters) {
    const formula_parameters p = split_formulas(parameters, 3);
    return three_formula_pattern(p.formulas[0], p.formulas[1], p.formulas[2], p.type);
}

// With no fixed count every bar separates formulas, so the 20-formula limit is met in
// formula_group_statistic.
std::int32_t formula_group_code_value(std::string_view parameters) {
    const formula_parameters p = split_formulas(parameters, 0);
    return formula_group_statistic(p.formulas, p.type);
}

}  // namespace luvaro
