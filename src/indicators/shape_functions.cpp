#include "indicators/shape_functions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/function_nodes.h"
#include "indicators/indicator_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

using triple = std::array<std::int32_t, 3>;

// The group tables of two and three values, indexed [values - 2][class_count - 2].
constexpr std::array<std::int32_t, 3> group_two_of_two{0, 1, 11};
constexpr std::array<std::int32_t, 6> group_two_of_three{0, 1, 2, 11, 12, 22};
constexpr std::array<std::int32_t, 4> group_three_of_two{0, 1, 11, 111};
constexpr std::array<std::int32_t, 10> group_three_of_three{0, 1, 2, 11, 12, 22, 111, 112, 122, 222};

std::span<const std::int32_t> group_table(std::size_t values, int class_count) {
    if (values == 2) return class_count == 2 ? std::span<const std::int32_t>(group_two_of_two) : group_two_of_three;
    return class_count == 2 ? std::span<const std::int32_t>(group_three_of_two) : group_three_of_three;
}

std::int32_t tail(std::int32_t v) { return v % 10; }

std::int32_t parity_class(std::int32_t v) { return v % 2 == 0 ? 1 : 0; }
std::int32_t prime_class(std::int32_t v) { return is_prime(v) ? 0 : 1; }
std::int32_t tail_small_class(std::int32_t v) { return tail(v) < 5 ? 1 : 0; }
std::int32_t yinyang_class(std::int32_t v) {
    switch (tail(v)) {
        case 1: case 2: case 5: case 8: case 9: return 1;
        default: return 0;
    }
}
std::int32_t size3_class(std::int32_t v) {
    if (v > 5) return 0;
    if (v >= 3) return 1;
    return 2;
}
std::int32_t against_mean_class(std::int32_t v, std::int32_t mean) {
    if (v > mean) return 0;
    if (v == mean) return 2;
    return 1;
}
std::int32_t neighbour_class(std::int32_t v, std::span<const std::int32_t> reference) {
    for (std::int32_t r : reference)
        if (r == v) return 2;
    for (std::int32_t r : reference) {
        const std::int64_t d = static_cast<std::int64_t>(v) - r;
        if (d == 1 || d == -1) return 0;
    }
    return 1;
}
std::int32_t repeat_class(std::int32_t v, std::span<const std::int32_t> one_back, std::span<const std::int32_t> two_back) {
    if (std::find(one_back.begin(), one_back.end(), v) != one_back.end()) return 0;
    if (std::find(two_back.begin(), two_back.end(), v) != two_back.end()) return 1;
    return 2;
}

// truncate(sum / count + 0.5), the sum checked.
std::int32_t rounded_mean(std::span<const std::int32_t> values) {
    std::int32_t sum = 0;
    for (std::int32_t v : values) sum = checked_add(sum, v);
    return static_cast<std::int32_t>(std::trunc(static_cast<double>(sum) / static_cast<double>(values.size()) + 0.5));
}

// Puts the cursor `back` records before `from`, clamped at record 1.
void stand_back(std::int32_t from, std::int32_t back) {
    if (working_draw_data.RecordCount() == 0) return;
    working_draw_data.SetRecNo(std::max(1, from - back));
}

triple values_of(const tbtreenode_function& n) { return {n.argument_value(0), n.argument_value(1), n.argument_value(2)}; }

// The first three arguments `back` records before the current one.
triple values_back(const tbtreenode_function& n, std::int32_t back) {
    const std::int32_t r = working_draw_data.RecNo();
    cursor_guard keep(working_draw_data);
    stand_back(r, back);
    return values_of(n);
}

// a, b, c, then mode and index, at the current record.
struct shape_call {
    triple values;
    std::int32_t mode;
    std::int32_t index;
};
shape_call read_call(const tbtreenode_function& n) {
    shape_call c;
    c.values = values_of(n);
    c.mode = n.argument_value(3);
    c.index = n.argument_value(4);
    return c;
}

template <class Rule>
std::int32_t classify_each(const tbtreenode_function& n, int class_count, Rule rule) {
    const shape_call c = read_call(n);
    triple classes{};
    for (std::size_t i = 0; i < 3; ++i) classes[i] = rule(c.values[i]);
    return shape_mode_code(classes, class_count, c.mode, c.index);
}

// The record the fbd_ functions compare with: the previous one while the
// chart draws its rows, the last one after a selection.
void stand_on_reference() {
    const std::int32_t count = working_draw_data.RecordCount();
    if (count == 0) return;
    if (fbd_selection_mode != 0)
        working_draw_data.SetRecNo(count);
    else
        stand_back(working_draw_data.RecNo(), 1);
}

// The chart's selection range, checked against the flag table.
void check_selection_range() {
    check_index(fbd_selection_low, 0, static_cast<long long>(fbd_selected_values_size) - 1);
    check_index(fbd_selection_high, 0, static_cast<long long>(fbd_selected_values_size) - 1);
}

}  // namespace

int shape_class_count(shape s) {
    switch (s) {
        case shape::jo: case shape::zh: case shape::dx: case shape::yy: case shape::sj: return 2;
        default: return 3;
    }
}

std::int32_t shape_single_code(std::span<const std::int32_t> classes, int class_count) {
    std::int32_t code = 0;
    for (std::int32_t c : classes) code = checked_add(checked_mul(code, class_count), c);
    return code;
}

std::int32_t shape_group_code(std::span<const std::int32_t> classes, int class_count) {
    std::array<std::int32_t, 3> sorted{};
    check_index(static_cast<long long>(classes.size()), 2, 3);
    std::copy(classes.begin(), classes.end(), sorted.begin());
    std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(classes.size()));
    std::int32_t key = 0;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        check_index(sorted[i], 0, class_count - 1);
        key = key * 10 + sorted[i];
    }
    const auto table = group_table(classes.size(), class_count);
    const auto it = std::find(table.begin(), table.end(), key);
    if (it == table.end()) throw range_error("组选代码不在组选表中");
    return static_cast<std::int32_t>(it - table.begin());
}

std::int32_t shape_mode_code(std::span<const std::int32_t, 3> classes, int class_count, std::int32_t mode,
                             std::int32_t index) {
    switch (mode) {
        case 0: return shape_single_code(classes, class_count);
        case 1: return shape_group_code(classes, class_count);
        case 2: check_index(index, 1, 3); return classes[static_cast<std::size_t>(index - 1)];
        case 3: return static_cast<std::int32_t>(std::count(classes.begin(), classes.end(), index - 1));
        default: throw range_error("形态的方式只能是0到3");
    }
}

std::vector<std::string> shape_code_names(shape s, int values, bool group) {
    static const std::array<std::array<const char*, 3>, shape_count> class_names = {{
        {"奇", "偶", ""}, {"质", "合", ""}, {"大", "小", ""}, {"大", "中", "小"},
        {"0路", "1路", "2路"}, {"复", "隔", "中"}, {"邻", "孤", "传"}, {"阴", "阳", ""},
        {"升", "降", ""}, {"升", "平", "降"}, {"冷", "温", "热"}, {"上", "下", "平"},
    }};
    static const std::array<const char*, 3> route_numerals = {"零", "壹", "贰"};
    static const std::array<const char*, 4> counts = {"", "一", "两", "三"};
    const int k = shape_class_count(s);
    const auto& names = class_names[static_cast<std::size_t>(s)];
    auto single_name = [&](int c) -> std::string {
        return s == shape::l012 ? route_numerals[static_cast<std::size_t>(c)] : names[static_cast<std::size_t>(c)];
    };
    std::vector<std::string> out;
    if (values != 2 && values != 3) return out;
    if (!group) {
        int total = 1;
        for (int i = 0; i < values; ++i) total *= k;
        for (int code = 0; code < total; ++code) {
            std::string name;
            int divisor = total / k;
            for (int i = 0; i < values; ++i, divisor /= k) name += single_name(code / divisor % k);
            out.push_back(name);
        }
        return out;
    }
    // sorted tuples in ascending order are the group table's order
    std::array<int, 3> t{};
    auto emit = [&] {
        std::array<int, 3> per_class{};
        for (int i = 0; i < values; ++i) ++per_class[static_cast<std::size_t>(t[static_cast<std::size_t>(i)])];
        std::string name;
        for (int c = 0; c < k; ++c)
            if (per_class[static_cast<std::size_t>(c)] > 0)
                name += std::string(counts[static_cast<std::size_t>(per_class[static_cast<std::size_t>(c)])]) +
                        names[static_cast<std::size_t>(c)];
        out.push_back(name);
    };
    for (t[0] = 0; t[0] < k; ++t[0])
        for (t[1] = t[0]; t[1] < k; ++t[1]) {
            if (values == 2) {
                emit();
                continue;
            }
            for (t[2] = t[1]; t[2] < k; ++t[2]) emit();
        }
    return out;
}

// ---------------------------------------------------------------- e_ functions

std::int32_t tbtreenode_e_jo::Evaluate() const { return classify_each(*this, 2, parity_class); }
std::int32_t tbtreenode_e_zh::Evaluate() const { return classify_each(*this, 2, prime_class); }
std::int32_t tbtreenode_e_dx::Evaluate() const { return classify_each(*this, 2, tail_small_class); }
std::int32_t tbtreenode_e_yy::Evaluate() const { return classify_each(*this, 2, yinyang_class); }
std::int32_t tbtreenode_e_dzx::Evaluate() const { return classify_each(*this, 3, size3_class); }
std::int32_t tbtreenode_e_012l::Evaluate() const {
    return classify_each(*this, 3, [](std::int32_t v) { return v % 3; });
}

std::int32_t tbtreenode_e_sxp::Evaluate() const {
    const shape_call c = read_call(*this);
    const std::int32_t mean = rounded_mean(c.values);
    triple classes{};
    for (std::size_t i = 0; i < 3; ++i) classes[i] = against_mean_class(c.values[i], mean);
    return shape_mode_code(classes, 3, c.mode, c.index);
}

std::int32_t tbtreenode_e_sj::Evaluate() const {
    const shape_call c = read_call(*this);
    const triple before = values_back(*this, 1);
    triple classes{};
    for (std::size_t i = 0; i < 3; ++i) classes[i] = c.values[i] > before[i] ? 0 : 1;
    return shape_mode_code(classes, 2, c.mode, c.index);
}

std::int32_t tbtreenode_e_spj::Evaluate() const {
    const shape_call c = read_call(*this);
    const triple before = values_back(*this, 1);
    triple classes{};
    for (std::size_t i = 0; i < 3; ++i)
        classes[i] = c.values[i] > before[i] ? 0 : c.values[i] == before[i] ? 1 : 2;
    return shape_mode_code(classes, 3, c.mode, c.index);
}

std::int32_t tbtreenode_e_lgc::Evaluate() const {
    const shape_call c = read_call(*this);
    const triple before = values_back(*this, 1);
    triple classes{};
    for (std::size_t i = 0; i < 3; ++i) classes[i] = neighbour_class(c.values[i], before);
    return shape_mode_code(classes, 3, c.mode, c.index);
}

std::int32_t tbtreenode_e_fgz::Evaluate() const {
    const shape_call c = read_call(*this);
    const triple one_back = values_back(*this, 1);
    const triple two_back = values_back(*this, 2);
    triple classes{};
    for (std::size_t i = 0; i < 3; ++i) classes[i] = repeat_class(c.values[i], one_back, two_back);
    return shape_mode_code(classes, 3, c.mode, c.index);
}

std::int32_t tbtreenode_e_lwr::Evaluate() const {
    const shape_call c = read_call(*this);
    const std::int32_t counting = argument_value(5);
    const std::int32_t periods = argument_value(6);
    const std::int32_t cold = argument_value(7);
    const std::int32_t hot = argument_value(8);
    triple classes{};
    for (std::int32_t i = 0; i < 3; ++i)
        classes[static_cast<std::size_t>(i)] =
            tail_heat_of_three(argument(0), argument(1), argument(2), i + 1, counting, periods, cold, hot);
    return shape_mode_code(classes, 3, c.mode, c.index);
}

// ---------------------------------------------------------------- fbd_ functions

std::int32_t tbtreenode_fbd_jo::Evaluate() const { return parity_class(fbd_current_value); }
std::int32_t tbtreenode_fbd_zh::Evaluate() const { return prime_class(fbd_current_value); }
std::int32_t tbtreenode_fbd_dx::Evaluate() const { return fbd_current_value < 5 ? 1 : 0; }
std::int32_t tbtreenode_fbd_yy::Evaluate() const { return yinyang_class(fbd_current_value); }
std::int32_t tbtreenode_fbd_dzx::Evaluate() const { return size3_class(fbd_current_value); }
std::int32_t tbtreenode_fbd_012l::Evaluate() const { return fbd_current_value % 3; }

std::int32_t tbtreenode_fbd_sxp::Evaluate() const {
    std::int32_t mean = 0;
    if (fbd_selection_mode == 0) {
        mean = rounded_mean(values_of(*this));
    } else {
        check_selection_range();
        std::int32_t sum = 0;
        std::int32_t count = 0;
        for (std::int32_t i = fbd_selection_low; i <= fbd_selection_high; ++i)
            if (fbd_selected_values[static_cast<std::size_t>(i)] != 0) {
                sum = checked_add(sum, i);
                ++count;
            }
        if (count == 0) throw zero_divide_error("没有选中的数值");
        mean = static_cast<std::int32_t>(std::trunc(static_cast<double>(sum) / count + 0.5));
    }
    return against_mean_class(fbd_current_value, mean);
}

std::int32_t tbtreenode_fbd_lgc::Evaluate() const {
    if (argument_count() > 3) throw range_error("fbd_lgc最多有三个参数");
    std::array<std::int32_t, 3> reference{};
    {
        cursor_guard keep(working_draw_data);
        stand_on_reference();
        for (std::int32_t i = 0; i < argument_count(); ++i) reference[static_cast<std::size_t>(i)] = argument_value(i);
    }
    return neighbour_class(fbd_current_value,
                           std::span<const std::int32_t>(reference.data(), static_cast<std::size_t>(argument_count())));
}

std::int32_t tbtreenode_fbd_fgz::Evaluate() const {
    triple one_back{};
    triple two_back{};
    {
        cursor_guard keep(working_draw_data);
        stand_on_reference();
        one_back = values_of(*this);
        stand_back(working_draw_data.RecNo(), 1);
        two_back = values_of(*this);
    }
    return repeat_class(fbd_current_value, one_back, two_back);
}

std::int32_t tbtreenode_fbd_lwr::Evaluate() const {
    const std::int32_t counting = argument_value(3);
    const std::int32_t periods = argument_value(4);
    const std::int32_t cold = argument_value(5);
    const std::int32_t hot = argument_value(6);
    std::array<std::int32_t, 10> counts{};
    if (working_draw_data.RecordCount() > 0) {
        cursor_guard keep(working_draw_data);
        stand_on_reference();
        for (std::int32_t r = working_draw_data.RecNo(), seen = 0; r >= 1 && seen < periods; --r, ++seen) {
            working_draw_data.SetRecNo(r);
            std::array<bool, 10> present{};
            for (std::int32_t v : values_of(*this)) {
                const std::int32_t t = tail(v);
                check_index(t, 0, 9);
                if (counting == 1)
                    ++counts[static_cast<std::size_t>(t)];
                else
                    present[static_cast<std::size_t>(t)] = true;
            }
            if (counting != 1)
                for (std::size_t t = 0; t < 10; ++t)
                    if (present[t]) ++counts[t];
        }
    }
    const std::int32_t t = tail(fbd_current_value);
    check_index(t, 0, 9);
    const std::int32_t c = counts[static_cast<std::size_t>(t)];
    if (c <= cold) return 0;
    if (c >= hot) return 2;
    return 1;
}

// ---------------------------------------------------------------- whole columns
//
// The arguments over the whole set first, then each shape's rule over the
// columns. Where an argument or a rule raises, the callers go period by
// period, which decides which error comes first.

namespace {

bool is_batch(const period_set& at) { return at.candidates != nullptr; }

// The values of argument i over the set: in place where they stand in
// memory, else evaluated into `buffer` (resized).
const std::int32_t* argument_column(const tbtreenode_function& n, std::int32_t i, const period_set& at,
                                    std::vector<std::int32_t>& buffer) {
    const tbtreenode& a = n.argument(i);
    if (const std::int32_t* in_place = a.values_in_place(at)) return in_place;
    buffer.resize(at.size());
    a.evaluate_many(at, buffer.data());
    return buffer.data();
}

// The argument's value when it is a constant.
const tbtreenode_constant* constant_argument(const tbtreenode_function& n, std::int32_t i) {
    return dynamic_cast<const tbtreenode_constant*>(&n.argument(i));
}

// Arguments 0..2 over the set.
struct three_columns {
    std::array<std::vector<std::int32_t>, 3> buffers;
    std::array<const std::int32_t*, 3> column{};

    three_columns(const tbtreenode_function& n, const period_set& at) {
        for (std::int32_t i = 0; i < 3; ++i)
            column[static_cast<std::size_t>(i)] = argument_column(n, i, at, buffers[static_cast<std::size_t>(i)]);
    }
    triple at(std::size_t k) const { return {column[0][k], column[1][k], column[2][k]}; }
};

// The code of the classes of each period into out, by the mode and index of
// arguments 3 and 4: a constant single code in one plain loop.
// `one_class_at(k, i)` gives class i alone, where a single class is asked for.
template <class Classes, class OneClass>
void mode_codes(const tbtreenode_function& n, const period_set& at, std::int32_t* out, int class_count,
                Classes classes_at, OneClass one_class_at) {
    const std::size_t size = at.size();
    const tbtreenode_constant* mode = constant_argument(n, 3);
    if (mode != nullptr && mode->value() == 0) {
        n.argument(4).evaluate_many(at, out);  // read, as the per-period evaluation reads it
        for (std::size_t k = 0; k < size; ++k) {
            const triple c = classes_at(k);
            out[k] = (c[0] * class_count + c[1]) * class_count + c[2];
        }
        return;
    }
    const tbtreenode_constant* index = constant_argument(n, 4);
    if (mode != nullptr && mode->value() == 2 && index != nullptr && index->value() >= 1 && index->value() <= 3) {
        const auto i = static_cast<std::size_t>(index->value() - 1);
        for (std::size_t k = 0; k < size; ++k) out[k] = one_class_at(k, i);
        return;
    }
    std::vector<std::int32_t> modes(size);
    n.argument(3).evaluate_many(at, modes.data());
    n.argument(4).evaluate_many(at, out);
    for (std::size_t k = 0; k < size; ++k) out[k] = shape_mode_code(classes_at(k), class_count, modes[k], out[k]);
}

template <class Classes>
void mode_codes(const tbtreenode_function& n, const period_set& at, std::int32_t* out, int class_count,
                Classes classes_at) {
    mode_codes(n, at, out, class_count, classes_at, [&](std::size_t k, std::size_t i) { return classes_at(k)[i]; });
}

template <class Rule>
void classify_each_column(const tbtreenode_function& n, const period_set& at, std::int32_t* out, int class_count,
                          Rule rule) {
    if (at.size() == 0) return;
    const three_columns v(n, at);
    const std::int32_t* a = v.column[0];
    const std::int32_t* b = v.column[1];
    const std::int32_t* c = v.column[2];
    mode_codes(n, at, out, class_count, [&](std::size_t k) { return triple{rule(a[k]), rule(b[k]), rule(c[k])}; });
}

// Arguments 0..2 at each period of the set and at the records one and two
// before it (clamped at record 1). For a stretch, each argument's column from
// two records before the first; for a batch the earlier records are the
// history's, read once for all candidates, or the candidate's own record when
// it stands at record 1.
class with_earlier {
public:
    with_earlier(const tbtreenode_function& n, const period_set& at) : at_(at) {
        for (std::size_t i = 0; i < 3; ++i) {
            const tbtreenode& x = n.argument(static_cast<std::int32_t>(i));
            if (at.candidates != nullptr) {
                const std::int32_t recno = at.candidates->recno;
                now_[i].resize(at.size());
                x.evaluate_many(at, now_[i].data());
                lo_ = std::max(1, recno - 2);
                history_[i].resize(static_cast<std::size_t>(std::max(recno - lo_, 0)));
                if (!history_[i].empty()) x.evaluate_many(period_set{lo_, recno - 1, nullptr}, history_[i].data());
                continue;
            }
            lo_ = std::max(1, at.first - 2);
            history_[i].resize(static_cast<std::size_t>(at.last - lo_ + 1));
            x.evaluate_many(period_set{lo_, at.last, nullptr}, history_[i].data());
        }
    }
    // Argument i at period k, `back` records before it.
    std::int32_t value(std::size_t i, std::size_t k, std::int32_t back) const {
        if (at_.candidates != nullptr) {
            const std::int32_t target = std::max(at_.candidates->recno - back, 1);
            return target == at_.candidates->recno ? now_[i][k] : history_[i][static_cast<std::size_t>(target - lo_)];
        }
        const std::int32_t r = at_.first + static_cast<std::int32_t>(k) - back;
        return history_[i][static_cast<std::size_t>(std::max(r, 1) - lo_)];
    }
    triple at(std::size_t k, std::int32_t back) const { return {value(0, k, back), value(1, k, back), value(2, k, back)}; }

private:
    const period_set& at_;
    std::int32_t lo_ = 1;
    std::array<std::vector<std::int32_t>, 3> history_;  // from record lo_
    std::array<std::vector<std::int32_t>, 3> now_;      // the candidates (batch only)
};

// A shape that compares with earlier records: the arguments must not look
// ahead for a batch to read the history once.
bool earlier_by_candidate(const tbtreenode_function& n, const period_set& at, std::int32_t* out) {
    if (at.size() == 0) return true;
    if (is_batch(at) && n.any_argument_looks_ahead()) {
        n.tbtreenode::evaluate_many(at, out);
        return true;
    }
    return false;
}

template <class Rule>
void compare_with_earlier(const tbtreenode_function& n, const period_set& at, std::int32_t* out, int class_count,
                          bool two, Rule rule) {
    if (earlier_by_candidate(n, at, out)) return;
    const with_earlier v(n, at);
    mode_codes(n, at, out, class_count, [&](std::size_t k) {
        const triple now = v.at(k, 0);
        const triple one = v.at(k, 1);
        const triple two_back = two ? v.at(k, 2) : triple{};
        triple classes{};
        for (std::size_t i = 0; i < 3; ++i) classes[i] = rule(i, now, one, two_back);
        return classes;
    });
}

// A value that does not depend on the period (the fbd_ classes of the chart's
// current value): evaluated once, or candidate by candidate for a batch whose
// reference record is the candidate's.
void same_everywhere(const tbtreenode& n, const period_set& at, std::int32_t* out) {
    const std::size_t size = at.size();
    if (size == 0) return;
    if (at.candidates == nullptr) working_draw_data.SetRecNo(at.first);
    else place_candidate(*at.candidates, 0);
    std::fill_n(out, size, n.Evaluate());
}

}  // namespace

void tbtreenode_e_jo::evaluate_many(const period_set& at, std::int32_t* out) const {
    classify_each_column(*this, at, out, 2, parity_class);
}
void tbtreenode_e_zh::evaluate_many(const period_set& at, std::int32_t* out) const {
    classify_each_column(*this, at, out, 2, prime_class);
}
void tbtreenode_e_dx::evaluate_many(const period_set& at, std::int32_t* out) const {
    classify_each_column(*this, at, out, 2, tail_small_class);
}
void tbtreenode_e_yy::evaluate_many(const period_set& at, std::int32_t* out) const {
    classify_each_column(*this, at, out, 2, yinyang_class);
}
void tbtreenode_e_dzx::evaluate_many(const period_set& at, std::int32_t* out) const {
    classify_each_column(*this, at, out, 3, size3_class);
}
void tbtreenode_e_012l::evaluate_many(const period_set& at, std::int32_t* out) const {
    classify_each_column(*this, at, out, 3, [](std::int32_t v) { return v % 3; });
}

void tbtreenode_e_sxp::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    const three_columns v(*this, at);
    mode_codes(*this, at, out, 3, [&](std::size_t k) {
        const triple values = v.at(k);
        const std::int32_t mean = rounded_mean(values);
        triple classes{};
        for (std::size_t i = 0; i < 3; ++i) classes[i] = against_mean_class(values[i], mean);
        return classes;
    });
}

void tbtreenode_e_sj::evaluate_many(const period_set& at, std::int32_t* out) const {
    compare_with_earlier(*this, at, out, 2, false, [](std::size_t i, const triple& now, const triple& one, const triple&) {
        return now[i] > one[i] ? 0 : 1;
    });
}

void tbtreenode_e_spj::evaluate_many(const period_set& at, std::int32_t* out) const {
    compare_with_earlier(*this, at, out, 3, false, [](std::size_t i, const triple& now, const triple& one, const triple&) {
        return now[i] > one[i] ? 0 : now[i] == one[i] ? 1 : 2;
    });
}

void tbtreenode_e_lgc::evaluate_many(const period_set& at, std::int32_t* out) const {
    compare_with_earlier(*this, at, out, 3, false, [](std::size_t i, const triple& now, const triple& one, const triple&) {
        return neighbour_class(now[i], one);
    });
}

void tbtreenode_e_fgz::evaluate_many(const period_set& at, std::int32_t* out) const {
    compare_with_earlier(*this, at, out, 3, true,
                         [](std::size_t i, const triple& now, const triple& one, const triple& two) {
                             return repeat_class(now[i], one, two);
                         });
}

namespace {

// The tails of arguments 0..2 over records lo..hi, and how often a tail
// stands in a window of those records: `every` counts each of the three
// tails of a record, `present` each distinct tail once. Windows that only
// move forward (starts and ends never decreasing from one call to the next)
// are counted sliding along; others from prefix sums, in two look-ups
// whatever the window's length. A value with no tail 0..9 raises (the
// callers then go period by period).
class tail_windows {
public:
    tail_windows(const tbtreenode_function& n, std::int32_t lo, std::int32_t hi, bool every, bool present,
                 bool forward)
        : lo_(lo), every_wanted_(every), present_wanted_(present), sliding_(forward), window_start_(lo),
          window_end_(lo - 1) {
        const std::size_t size = hi >= lo ? static_cast<std::size_t>(hi - lo + 1) : 0;
        tails_.resize(size * 3);
        if (size > 0) {
            // each column read where it stands when it can be, its tails taken in one pass
            const period_set records{lo, hi, nullptr};
            std::vector<std::int32_t> buffer;
            for (std::size_t i = 0; i < 3; ++i) {
                const std::int32_t* column = argument_column(n, static_cast<std::int32_t>(i), records, buffer);
                std::uint8_t* to = tails_.data() + i;
                for (std::size_t q = 0; q < size; ++q) {
                    const std::int32_t t = tail(column[q]);
                    check_index(t, 0, 9);
                    to[q * 3] = static_cast<std::uint8_t>(t);
                }
            }
        }
        if (sliding_) return;
        if (every) every_.assign((size + 1) * 10, 0);
        if (present) present_.assign((size + 1) * 10, 0);
        std::array<std::int32_t, 10> all{};
        std::array<std::int32_t, 10> distinct{};
        for (std::size_t q = 0; q < size; ++q) {
            add(q, all, distinct);
            if (every) std::copy_n(all.begin(), 10, every_.begin() + static_cast<std::ptrdiff_t>((q + 1) * 10));
            if (present) std::copy_n(distinct.begin(), 10, present_.begin() + static_cast<std::ptrdiff_t>((q + 1) * 10));
        }
    }
    // The tail of argument i at record r (lo..hi), checked.
    std::size_t tail_at(std::size_t i, std::int32_t r) const { return tails_[static_cast<std::size_t>(r - lo_) * 3 + i]; }
    // How often each tail stands in records start..end (within lo..hi; none
    // when end < start), counting every tail or each record's distinct ones.
    const std::array<std::int32_t, 10>& window(std::int32_t start, std::int32_t end, bool every) {
        if (sliding_) {
            for (; window_end_ < end; ++window_end_)
                if (window_end_ + 1 >= window_start_) add(static_cast<std::size_t>(window_end_ + 1 - lo_), all_, distinct_);
            for (; window_start_ < start; ++window_start_)
                if (window_start_ <= window_end_) remove(static_cast<std::size_t>(window_start_ - lo_));
            if (end < start) return none_;
            return every ? all_ : distinct_;
        }
        if (end < start) return none_;
        const std::vector<std::int32_t>& sums = every ? every_ : present_;
        const std::int32_t* to = sums.data() + static_cast<std::size_t>(end - lo_ + 1) * 10;
        const std::int32_t* from = sums.data() + static_cast<std::size_t>(start - lo_) * 10;
        for (std::size_t t = 0; t < 10; ++t) scratch_[t] = to[t] - from[t];
        return scratch_;
    }

private:
    void add(std::size_t q, std::array<std::int32_t, 10>& all, std::array<std::int32_t, 10>& distinct) const {
        const std::uint8_t* t = &tails_[q * 3];
        if (every_wanted_) {
            ++all[t[0]];
            ++all[t[1]];
            ++all[t[2]];
        }
        if (!present_wanted_) return;
        ++distinct[t[0]];
        if (t[1] != t[0]) ++distinct[t[1]];
        if (t[2] != t[0] && t[2] != t[1]) ++distinct[t[2]];
    }
    void remove(std::size_t q) {
        const std::uint8_t* t = &tails_[q * 3];
        if (every_wanted_) {
            --all_[t[0]];
            --all_[t[1]];
            --all_[t[2]];
        }
        if (!present_wanted_) return;
        --distinct_[t[0]];
        if (t[1] != t[0]) --distinct_[t[1]];
        if (t[2] != t[0] && t[2] != t[1]) --distinct_[t[2]];
    }

    std::int32_t lo_;
    bool every_wanted_, present_wanted_;
    std::vector<std::uint8_t> tails_;    // tails_[(q - lo) * 3 + i]: the tail of argument i at record q
    bool sliding_;
    std::int32_t window_start_, window_end_;  // the sliding window and its counts
    std::array<std::int32_t, 10> all_{};
    std::array<std::int32_t, 10> distinct_{};
    std::array<std::int32_t, 10> none_{};
    std::array<std::int32_t, 10> scratch_{};
    std::vector<std::int32_t> every_;    // every_[(q - lo + 1) * 10 + t]: tail t in records lo..q
    std::vector<std::int32_t> present_;  // the same, each record's distinct tails
};

// Whether the windows start..end of the periods only move forward.
template <class Start, class End>
bool windows_move_forward(std::size_t n, Start start_of, End end_of) {
    for (std::size_t k = 1; k < n; ++k)
        if (start_of(k) < start_of(k - 1) || end_of(k) < end_of(k - 1)) return false;
    return true;
}

// Without branches: the counts of successive periods follow no pattern.
std::int32_t heat_class(std::int32_t count, std::int32_t cold, std::int32_t hot) {
    const std::int32_t above_cold = count > cold ? 1 : 0;
    return above_cold + (above_cold & (count >= hot ? 1 : 0));
}

// An argument over the set: its constant, or its column.
class setting_column {
public:
    setting_column(const tbtreenode_function& n, std::int32_t i, const period_set& at) {
        if (const tbtreenode_constant* c = constant_argument(n, i)) {
            constant_ = c->value();
            return;
        }
        column_ = argument_column(n, i, at, buffer_);
        size_ = at.size();
    }
    bool constant() const { return column_ == nullptr; }
    std::int32_t operator[](std::size_t k) const { return column_ == nullptr ? constant_ : column_[k]; }
    bool any_equal(std::int32_t v) const {
        if (constant()) return constant_ == v;
        return std::find(column_, column_ + size_, v) != column_ + size_;
    }
    bool any_other(std::int32_t v) const {
        if (constant()) return constant_ != v;
        return std::any_of(column_, column_ + size_, [v](std::int32_t x) { return x != v; });
    }

private:
    std::int32_t constant_ = 0;
    const std::int32_t* column_ = nullptr;
    std::size_t size_ = 0;
    std::vector<std::int32_t> buffer_;
};

// Arguments first..first+3 over the set: counting mode, periods, cold, hot.
struct heat_settings {
    setting_column counting, periods, cold, hot;
    heat_settings(const tbtreenode_function& n, std::int32_t first, const period_set& at)
        : counting(n, first, at), periods(n, first + 1, at), cold(n, first + 2, at), hot(n, first + 3, at) {}
};

}  // namespace

// The window of a period is the `periods` records before it: the tails of
// the history counted once into prefix sums, each window then two look-ups.
// A batch reads the history before the candidates once, unless an argument
// looks ahead.
void tbtreenode_e_lwr::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (earlier_by_candidate(*this, at, out)) return;
    const std::size_t n = at.size();
    const heat_settings settings(*this, 5, at);
    const setting_column& counting = settings.counting;
    const setting_column& periods = settings.periods;
    // read once: the loops below write through out
    const bool batch = is_batch(at);
    const std::int32_t first = batch ? at.candidates->recno : at.first;
    auto period_of = [=](std::size_t k) { return batch ? first : first + static_cast<std::int32_t>(k); };
    // the window of period k: records start..period - 1
    auto start_of = [&](std::size_t k) {
        const std::int64_t r = period_of(k);
        return static_cast<std::int32_t>(periods[k] <= 0 ? r : std::max<std::int64_t>(1, r - periods[k]));
    };
    std::int32_t lo = period_of(0);
    for (std::size_t k = 0; k < n; ++k) lo = std::min(lo, start_of(k));
    const std::int32_t hi = is_batch(at) ? at.candidates->recno - 1 : at.last;
    // with a constant length, the windows of successive periods only move forward
    tail_windows windows(*this, lo, hi, counting.any_equal(1), counting.any_other(1),
                         periods.constant() ||
                             windows_move_forward(n, start_of, [&](std::size_t k) { return period_of(k) - 1; }));
    std::array<std::vector<std::int32_t>, 3> now;
    if (is_batch(at))
        for (std::size_t i = 0; i < 3; ++i) {
            now[i].resize(n);
            argument(static_cast<std::int32_t>(i)).evaluate_many(at, now[i].data());
            // each argument's tail is taken at the candidate, also where the
            // mode asks for one class alone
            for (const std::int32_t v : now[i]) check_index(tail(v), 0, 9);
        }
    // the tail of argument i at period k
    auto tail_now = [&](std::size_t k, std::size_t i) -> std::size_t {
        if (!batch) return windows.tail_at(i, period_of(k));
        const std::int32_t v = tail(now[i][k]);
        check_index(v, 0, 9);
        return static_cast<std::size_t>(v);
    };
    auto counts_at = [&](std::size_t k) -> const std::array<std::int32_t, 10>& {
        return windows.window(start_of(k), period_of(k) - 1, counting[k] == 1);
    };
    // asked for in period order, as the window slides
    mode_codes(
        *this, at, out, 3,
        [&](std::size_t k) {
            const auto& counts = counts_at(k);
            triple classes{};
            for (std::size_t i = 0; i < 3; ++i)
                classes[i] = heat_class(counts[tail_now(k, i)], settings.cold[k], settings.hot[k]);
            return classes;
        },
        [&](std::size_t k, std::size_t i) {
            return heat_class(counts_at(k)[tail_now(k, i)], settings.cold[k], settings.hot[k]);
        });
}

void tbtreenode_fbd_jo::evaluate_many(const period_set& at, std::int32_t* out) const { same_everywhere(*this, at, out); }
void tbtreenode_fbd_zh::evaluate_many(const period_set& at, std::int32_t* out) const { same_everywhere(*this, at, out); }
void tbtreenode_fbd_dx::evaluate_many(const period_set& at, std::int32_t* out) const { same_everywhere(*this, at, out); }
void tbtreenode_fbd_yy::evaluate_many(const period_set& at, std::int32_t* out) const { same_everywhere(*this, at, out); }
void tbtreenode_fbd_dzx::evaluate_many(const period_set& at, std::int32_t* out) const { same_everywhere(*this, at, out); }
void tbtreenode_fbd_012l::evaluate_many(const period_set& at, std::int32_t* out) const {
    same_everywhere(*this, at, out);
}

void tbtreenode_fbd_sxp::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (fbd_selection_mode != 0) return same_everywhere(*this, at, out);
    const three_columns v(*this, at);
    for (std::size_t k = 0; k < at.size(); ++k) out[k] = against_mean_class(fbd_current_value, rounded_mean(v.at(k)));
}

bool tbtreenode_fbd_lgc::looks_ahead() const { return fbd_selection_mode != 0 || any_argument_looks_ahead(); }
bool tbtreenode_fbd_fgz::looks_ahead() const { return fbd_selection_mode != 0 || any_argument_looks_ahead(); }
bool tbtreenode_fbd_lwr::looks_ahead() const { return fbd_selection_mode != 0 || any_argument_looks_ahead(); }

// fbd_lgc and fbd_fgz read their arguments at the reference record (and the
// one before it): the last record when a selection is used, the same for
// every period of a stretch; else the record before each period, from the
// arguments' columns over the stretch's references. A batch's reference is
// the history's record before the candidates, the same for all of them when
// no argument looks ahead; other batches go candidate by candidate.
namespace {

// Whether the value is the same at every period of `at`: evaluated once.
bool fbd_reference_same_everywhere(const tbtreenode_function& n, const period_set& at, std::int32_t* out) {
    if (fbd_selection_mode != 0 && !is_batch(at)) {
        same_everywhere(n, at, out);
        return true;
    }
    if (fbd_selection_mode == 0 && is_batch(at) && at.candidates->recno > 1 && !n.any_argument_looks_ahead()) {
        same_everywhere(n, at, out);
        return true;
    }
    return false;
}

// Arguments 0..m-1 over records lo..hi.
std::array<std::vector<std::int32_t>, 3> reference_columns(const tbtreenode_function& n, std::int32_t m, std::int32_t lo,
                                                           std::int32_t hi) {
    std::array<std::vector<std::int32_t>, 3> columns;
    for (std::int32_t i = 0; i < m; ++i) {
        auto& c = columns[static_cast<std::size_t>(i)];
        c.resize(static_cast<std::size_t>(hi - lo + 1));
        n.argument(i).evaluate_many(period_set{lo, hi, nullptr}, c.data());
    }
    return columns;
}

}  // namespace

void tbtreenode_fbd_lgc::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    const std::int32_t m = argument_count();
    if (m > 3) return tbtreenode::evaluate_many(at, out);  // raises as each period does
    if (fbd_reference_same_everywhere(*this, at, out)) return;
    if (is_batch(at) || fbd_selection_mode != 0) return tbtreenode::evaluate_many(at, out);
    const std::int32_t lo = std::max(1, at.first - 1);
    const std::int32_t hi = std::max(lo, at.last - 1);
    const auto columns = reference_columns(*this, m, lo, hi);
    std::array<std::int32_t, 3> reference{};
    for (std::int32_t r = at.first; r <= at.last; ++r) {
        const auto at_reference = static_cast<std::size_t>(std::max(1, r - 1) - lo);
        for (std::size_t i = 0; i < static_cast<std::size_t>(m); ++i) reference[i] = columns[i][at_reference];
        out[r - at.first] = neighbour_class(
            fbd_current_value, std::span<const std::int32_t>(reference.data(), static_cast<std::size_t>(m)));
    }
}

void tbtreenode_fbd_fgz::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (fbd_reference_same_everywhere(*this, at, out)) return;
    if (is_batch(at) || fbd_selection_mode != 0) return tbtreenode::evaluate_many(at, out);
    // the reference is the record before the period, and the one before that
    const std::int32_t lo = std::max(1, at.first - 2);
    const std::int32_t hi = std::max(1, at.last - 1);
    const auto columns = reference_columns(*this, 3, lo, hi);
    auto values_at = [&](std::int32_t r) {
        const auto k = static_cast<std::size_t>(r - lo);
        return triple{columns[0][k], columns[1][k], columns[2][k]};
    };
    for (std::int32_t r = at.first; r <= at.last; ++r) {
        const std::int32_t reference = std::max(1, r - 1);
        out[r - at.first] = repeat_class(fbd_current_value, values_at(reference), values_at(std::max(1, reference - 1)));
    }
}

// The window is the `periods` records up to the reference record: the last
// one with a selection, else the record before the period. A batch whose
// reference is the history's last record reads the history once; one whose
// reference is the candidate's own record goes candidate by candidate.
void tbtreenode_fbd_lwr::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    if (n == 0) return;
    if (is_batch(at) &&
        (fbd_selection_mode != 0 || at.candidates->recno <= 1 || any_argument_looks_ahead()))
        return tbtreenode::evaluate_many(at, out);
    const heat_settings settings(*this, 3, at);
    const setting_column& counting = settings.counting;
    const setting_column& periods = settings.periods;
    const std::int32_t t = tail(fbd_current_value);
    check_index(t, 0, 9);
    // read once: the loops below write through out
    const bool batch = is_batch(at);
    const bool selected = fbd_selection_mode != 0;
    const std::int32_t last_record = working_draw_data.RecordCount();
    const std::int32_t first = batch ? at.candidates->recno : at.first;
    auto reference_of = [=](std::size_t k) {
        if (batch) return first - 1;
        if (selected) return last_record;
        return std::max(1, first + static_cast<std::int32_t>(k) - 1);
    };
    // the window of period k: records start..reference
    auto start_of = [&](std::size_t k) {
        const std::int64_t r = reference_of(k);
        return static_cast<std::int32_t>(periods[k] <= 0 ? r + 1 : std::max<std::int64_t>(1, r - periods[k] + 1));
    };
    std::int32_t lo = reference_of(n - 1);
    std::int32_t hi = 0;
    for (std::size_t k = 0; k < n; ++k) {
        lo = std::min(lo, start_of(k));
        hi = std::max(hi, reference_of(k));
    }
    // the references never move back: with a constant length, neither do the windows
    tail_windows windows(*this, lo, hi, counting.any_equal(1), counting.any_other(1),
                         periods.constant() || windows_move_forward(n, start_of, reference_of));
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t c = windows.window(start_of(k), reference_of(k), counting[k] == 1)[static_cast<std::size_t>(t)];
        out[k] = heat_class(c, settings.cold[k], settings.hot[k]);
    }
}

}  // namespace luvaro
