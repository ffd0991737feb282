#include "indicators/pattern_functions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/function_nodes.h"
#include "indicators/indicator_globals.h"
#include "indicators/walk_support.h"
#include "indicators/zones.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

using walk::current_numbers;
using walk::current_recno;
using walk::draw_numbers;

// Zone splits of the formula functions hold up to 49 zones.
constexpr std::int32_t max_zones = 49;
// Counters per number.
constexpr std::int32_t max_counted_number = 49;
// Differences and sums of two numbers of a draw.
constexpr std::int32_t max_difference = 49;
constexpr std::int32_t max_pair_sum = 98;
// Indicator values counted by e_zblwr.
constexpr std::int32_t max_indicator_value = 2000;
// Explicit bounds of e_zbfq_custom.
constexpr std::int32_t max_bounds = 51;
// Numbers kept as bytes by e_xw_cz, e_xw_hz and e_twyc.
constexpr std::int32_t max_byte_number = 255;

using zone_bounds = std::array<std::int32_t, max_zones + 1>;

// Splits low..high into z zones. No zones is a division error; more than the
// 49 a split holds, or a negative count, a range error.
zone_bounds split_into(std::int32_t z, std::int32_t low, std::int32_t high) {
    if (z == 0) throw zero_divide_error("分区数为零");
    check_index(z, 1, max_zones);
    zone_bounds b{};
    split_zones(z, low, high, b);
    return b;
}

// The tail digit of a number that must have one: 0..9, else a range error.
std::size_t tail_digit(std::int32_t x) {
    const std::int32_t t = x % 10;
    check_index(t, 0, 9);
    return static_cast<std::size_t>(t);
}

// The numbers of a draw as the byte-keeping nodes hold them.
void check_bytes(const draw_numbers& n) {
    for (std::int32_t x : n) check_index(x, 0, max_byte_number);
}

std::int32_t record_count() { return working_draw_data.RecordCount(); }

// The draw that stands `back` records before the current one, clamped to the
// first and last record as a move of the cursor by that distance would be; the
// current (blank) draw on an empty table.
draw_numbers numbers_back(std::int64_t back) {
    const std::int32_t n = record_count();
    if (n == 0) return current_numbers();
    const std::int64_t target = std::clamp<std::int64_t>(static_cast<std::int64_t>(current_recno()) - back, 1, n);
    return walk::numbers_of(static_cast<std::int32_t>(target));
}

// truncate(sum / m + 0.5) for a sum of omissions (never negative).
std::int32_t mean_of(std::int32_t sum, std::int32_t m) {
    if (m == 0) throw zero_divide_error("没有可求平均的号码");
    return static_cast<std::int32_t>((2 * static_cast<std::int64_t>(sum) + m) / (2 * static_cast<std::int64_t>(m)));
}

// Omission of v counted from the current draw: 0 when it holds v, the current
// record number when no record up to it does.
std::int32_t omission_from_current(draw_occurrences& occurrences, std::int32_t v) {
    const std::int32_t r = current_recno();
    const std::int32_t last = occurrences.latest_at_or_before(v, r);
    return last == 0 ? r : r - last;
}

std::vector<std::int32_t> values_from(const tbtreenode_function& f, std::int32_t first) {
    std::vector<std::int32_t> v;
    v.reserve(static_cast<std::size_t>(std::max(0, f.argument_count() - first)));
    for (std::int32_t i = first; i < f.argument_count(); ++i) v.push_back(f.argument_value(i));
    return v;
}

}  // namespace

// ---------------------------------------------------------------- zones and classes of the draw

std::int32_t tbtreenode_e_fq::Evaluate() const {
    const std::int32_t flag = argument_value(0);
    const std::int32_t z = argument_value(1);
    const std::int32_t k = argument_value(2);
    const zone_bounds b = split_into(z, main_min, main_max);
    // A zone the split did not make has no bounds to read.
    check_index(k, 1, z);
    const std::int32_t low = checked_add(b[static_cast<std::size_t>(k - 1)], 1);
    const std::int32_t high = b[static_cast<std::size_t>(k)];
    std::int32_t total = 0;
    for (std::int32_t x : current_numbers())
        if (x >= low && x <= high) total = walk::count_or_sum(flag, total, x);
    return total;
}

std::int32_t tbtreenode_e_selffq::Evaluate() const {
    const std::int32_t flag = argument_value(0);
    const std::int32_t low = argument_value(1);
    const std::int32_t high = argument_value(2);
    std::int32_t total = 0;
    for (std::int32_t x : current_numbers())
        if (x >= low && x <= high) total = walk::count_or_sum(flag, total, x);
    return total;
}

std::int32_t tbtreenode_e_ys::Evaluate() const {
    const std::int32_t flag = argument_value(0);
    const std::int32_t divisor = argument_value(1);
    const std::int32_t remainder = argument_value(2);
    if (divisor == 0) throw zero_divide_error("除数为零");
    std::int32_t total = 0;
    for (std::int32_t x : current_numbers())
        if (checked_mod(x, divisor) == remainder) total = walk::count_or_sum(flag, total, x);
    return total;
}

// ---------------------------------------------------------------- lists of numbers and tails

std::int32_t tbtreenode_e_hmzh::Evaluate() const {
    const std::int32_t mode = argument_value(0);
    const std::vector<std::int32_t> listed = values_from(*this, 1);
    const std::int32_t m = static_cast<std::int32_t>(listed.size());
    std::int32_t total = 0;
    switch (mode) {
        case 0:
        case 1:
            for (std::int32_t x : current_numbers())
                for (std::int32_t g : listed)
                    if (g == x) total = checked_add(total, mode == 0 ? 1 : g);
            return total;
        case 2:
        case 3: {
            cursor_guard keep(working_draw_data);
            for (std::int32_t g : listed) total = checked_add(total, omission_from_current(occurrences_, g));
            return mode == 2 ? total : mean_of(total, m);
        }
        default:
            return 0;
    }
}

std::int32_t tbtreenode_e_whzh::Evaluate() const {
    const std::int32_t mode = argument_value(0);
    const std::int32_t distinct = argument_value(1);
    const std::vector<std::int32_t> digits = values_from(*this, 2);
    const std::int32_t m = static_cast<std::int32_t>(digits.size());
    std::int32_t total = 0;
    switch (mode) {
        case 0:
        case 1: {
            const draw_numbers numbers = current_numbers();
            if (distinct == 1) {
                std::array<bool, 10> drawn{};
                for (std::int32_t x : numbers) drawn[tail_digit(x)] = true;
                for (std::int32_t d : digits) {
                    check_index(d, 0, 9);
                    if (drawn[static_cast<std::size_t>(d)]) total = checked_add(total, mode == 0 ? 1 : d);
                }
            } else {
                for (std::int32_t x : numbers)
                    for (std::int32_t d : digits)
                        if (x % 10 == d) total = checked_add(total, mode == 0 ? 1 : d);
            }
            return total;
        }
        case 2:
        case 3: {
            cursor_guard keep(working_draw_data);
            for (std::int32_t d : digits) total = checked_add(total, omission_from_current(occurrences_, d));
            return mode == 2 ? total : mean_of(total, m);
        }
        default:
            return 0;
    }
}

std::int32_t tbtreenode_e_zx2m::Evaluate() const {
    const std::vector<std::int32_t> codes = values_from(*this, 0);
    std::array<std::int32_t, 10> tails{};
    for (std::int32_t x : current_numbers()) ++tails[tail_digit(x)];
    std::int32_t count = 0;
    for (std::int32_t code : codes) {
        if (code < 0) continue;
        std::string text = std::to_string(code);
        if (text.size() == 1) text.insert(0, 1, '0');
        const auto x = static_cast<std::size_t>(text[0] - '0');
        const auto y = static_cast<std::size_t>(text[1] - '0');
        const bool counts = x == y ? tails[x] >= 2 : tails[x] > 0 && tails[y] > 0;
        if (counts) ++count;
    }
    return count;
}

// ---------------------------------------------------------------- groups and zones of a value

std::int32_t tbtreenode_e_zbfq::Evaluate() const {
    const std::int32_t value = argument_value(0);
    const std::int32_t target = argument_value(1) != 0 ? value % 10 : value;
    std::int32_t group = 1;
    for (std::int32_t i = 2; i < argument_count(); ++i) {
        const std::int32_t item = argument_value(i);
        if (item == group_separator)
            ++group;
        else if (item == target)
            return group;
    }
    return 1;
}

std::int32_t tbtreenode_e_zbfq_auto::Evaluate() const {
    const std::int32_t value = argument_value(0);
    const std::int32_t z = argument_value(1);
    const std::int32_t low = argument_value(2);
    const std::int32_t high = argument_value(3);
    const zone_bounds b = split_into(z, low, high);
    if (value <= b[1]) return 1;
    if (value > b[static_cast<std::size_t>(z)]) return z;
    for (std::int32_t i = 2; i <= z; ++i)
        if (value > b[static_cast<std::size_t>(i - 1)] && value <= b[static_cast<std::size_t>(i)]) return i;
    return z;
}

std::int32_t tbtreenode_e_zbfq_custom::Evaluate() const {
    const std::int32_t value = argument_value(0);
    const std::int32_t m = argument_count() - 1;
    check_index(m, 0, max_bounds);
    const std::vector<std::int32_t> bounds = values_from(*this, 1);
    for (std::int32_t j = 0; j < m; ++j)
        if (bounds[static_cast<std::size_t>(j)] >= value) return j + 1;
    return m + 1;
}

// ---------------------------------------------------------------- pairs

std::int32_t tbtreenode_e_cz::Evaluate() const {
    const std::int32_t d = argument_value(0);
    check_index(d, 0, max_difference);
    const draw_numbers n = current_numbers();
    std::array<std::int32_t, max_difference + 1> counts{};
    for (int i = 0; i < n.p; ++i)
        for (int j = i + 1; j < n.p; ++j) {
            const std::int64_t diff = std::abs(static_cast<std::int64_t>(n[i]) - n[j]);
            check_index(diff, 0, max_difference);
            ++counts[static_cast<std::size_t>(diff)];
        }
    return counts[static_cast<std::size_t>(d)];
}

std::int32_t tbtreenode_e_hz::Evaluate() const {
    const std::int32_t s = argument_value(0);
    check_index(s, 0, max_pair_sum);
    const draw_numbers n = current_numbers();
    std::array<std::int32_t, max_pair_sum + 1> counts{};
    for (int i = 0; i < n.p; ++i)
        for (int j = i + 1; j < n.p; ++j) {
            const std::int64_t sum = static_cast<std::int64_t>(n[i]) + n[j];
            check_index(sum, 0, max_pair_sum);
            ++counts[static_cast<std::size_t>(sum)];
        }
    return counts[static_cast<std::size_t>(s)];
}

namespace {

// Numbers of the current draw that stand in `relation` to some number of the
// previous draw (the current one on record 1), each counted once.
template <class Relation>
std::int32_t against_previous_draw(Relation relation) {
    cursor_guard keep(working_draw_data);
    const draw_numbers now = current_numbers();
    const draw_numbers previous = numbers_back(1);
    check_bytes(now);
    check_bytes(previous);
    std::int32_t count = 0;
    for (std::int32_t x : now)
        if (std::any_of(previous.begin(), previous.end(), [&](std::int32_t y) { return relation(x, y); })) ++count;
    return count;
}

}  // namespace

std::int32_t tbtreenode_e_xw_cz::Evaluate() const {
    const std::int32_t d = argument_value(0);
    return against_previous_draw([d](std::int32_t x, std::int32_t y) { return std::abs(x - y) == d; });
}

std::int32_t tbtreenode_e_xw_hz::Evaluate() const {
    const std::int32_t s = argument_value(0);
    return against_previous_draw([s](std::int32_t x, std::int32_t y) { return x + y == s; });
}

// ---------------------------------------------------------------- against earlier draws

std::int32_t tbtreenode_e_ylz::Evaluate() const {
    const std::int32_t flag = argument_value(0);
    const std::int32_t low = argument_value(1);
    const std::int32_t high = argument_value(2);
    cursor_guard keep(working_draw_data);
    const draw_numbers n = current_numbers();
    const std::int32_t r = current_recno();
    // The omissions of every record come from one pass over the history.
    const omission_cache::row* omissions = r >= 1 && r <= record_count() ? &history_omissions.at(r) : nullptr;
    std::int32_t total = 0;
    for (int i = 0; i < n.p; ++i) {
        const std::int32_t omission = omissions ? omissions->number[static_cast<std::size_t>(i)] : 0;
        if (omission >= low && omission <= high) total = walk::count_or_sum(flag, total, n[i]);
    }
    return total;
}

std::int32_t tbtreenode_e_same::Evaluate() const {
    const std::int32_t p = argument_value(0);
    const std::int32_t k = argument_value(1);
    cursor_guard keep(working_draw_data);
    const draw_numbers now = current_numbers();
    const std::int32_t r = current_recno();
    const std::int64_t oldest = std::max<std::int64_t>(1, static_cast<std::int64_t>(r) - p);
    std::int32_t count = 0;
    for (std::int64_t q = static_cast<std::int64_t>(r) - 1; q >= oldest; --q) {
        const draw_numbers earlier = walk::numbers_of(static_cast<std::int32_t>(q));
        std::array<bool, walk::max_positions> used{};
        std::int32_t matched = 0;
        for (std::int32_t x : now) {
            for (int j = 0; j < earlier.p; ++j) {
                if (!used[static_cast<std::size_t>(j)] && earlier[j] == x) {
                    used[static_cast<std::size_t>(j)] = true;
                    ++matched;
                    break;
                }
            }
        }
        if (matched >= k) ++count;
    }
    return count;
}

namespace {

// How often each number stands in records 1..q of the working history (row
// q; the last entry counts the numbers outside 0..max_counted_number), so
// that a long window is counted as the difference of two rows instead of
// record by record: charting a window of the whole history over every draw
// takes one pass, not one per draw. Only the rows from the first record
// changed since the last read are counted again, so a candidate written into
// the record after the history costs that record's row alone.
struct number_counts_before {
    using row = std::array<std::int32_t, max_counted_number + 2>;
    std::vector<row> rows;
    std::int32_t records = -1;
    int positions = -1;
    std::uint64_t since = 0;  // the change stamp the rows were counted at
};

const number_counts_before& number_counts() {
    // per thread: a worker's run reads its own
    static thread_local number_counts_before c;
    const int p = walk::positions();
    const std::int32_t n = working_draw_data.RecordCount();
    if (c.records == n && c.positions == p && c.since == t_s_dm::ChangeStamp()) return c;
    std::int32_t keep = c.positions == p ? std::max(0, std::min(c.records, n)) : 0;
    for (int i = 1; i <= p && keep > 0; ++i) keep = std::min(keep, working_draw_data.FirstChangedSince(i, c.since) - 1);
    keep = std::max(keep, 0);
    c.since = t_s_dm::ChangeStamp();
    c.rows.resize(static_cast<std::size_t>(n) + 1);
    c.rows[0] = number_counts_before::row{};
    for (std::int32_t q = keep + 1; q <= n; ++q) {
        number_counts_before::row& now = c.rows[static_cast<std::size_t>(q)];
        now = c.rows[static_cast<std::size_t>(q) - 1];
        for (std::int32_t x : walk::numbers_of(q))
            ++now[x >= 0 && x <= max_counted_number ? static_cast<std::size_t>(x) : max_counted_number + 1];
    }
    c.records = n;
    c.positions = p;
    return c;
}

using number_tally = std::array<std::int32_t, max_counted_number + 1>;

// The counts of each number over records oldest..last (1 <= oldest), from
// the running counts; false when a number of the window lies outside
// 0..max_counted_number (counting record by record raises there).
bool window_counts(const number_counts_before& before, std::int64_t oldest, std::int32_t last, number_tally& counts) {
    if (oldest > last) {
        counts.fill(0);
        return true;
    }
    const auto& upto = before.rows[static_cast<std::size_t>(last)];
    const auto& below = before.rows[static_cast<std::size_t>(oldest) - 1];
    if (upto[max_counted_number + 1] != below[max_counted_number + 1]) return false;
    for (std::size_t x = 0; x < counts.size(); ++x) counts[x] = upto[x] - below[x];
    return true;
}

// Windows longer than this are counted from number_counts().
constexpr std::int64_t counted_window = 64;

}  // namespace

std::int32_t tbtreenode_e_cs::Evaluate() const {
    const std::int32_t p = argument_value(0);
    const std::int32_t low = argument_value(1);
    const std::int32_t high = argument_value(2);
    check_index(main_min, 0, max_counted_number);
    check_index(main_max, 0, max_counted_number);
    cursor_guard keep(working_draw_data);
    const std::int32_t r = current_recno();
    number_tally counts{};
    const std::int64_t oldest = std::max<std::int64_t>(1, static_cast<std::int64_t>(r) - p + 1);
    // a number out of range in the window is told below, as the record-by-record count tells it
    const bool counted = static_cast<std::int64_t>(r) - oldest + 1 > counted_window &&
                         r <= working_draw_data.RecordCount() && window_counts(number_counts(), oldest, r, counts);
    for (std::int64_t q = r; !counted && q >= oldest; --q)
        for (std::int32_t x : walk::numbers_of(static_cast<std::int32_t>(q))) {
            check_index(x, 0, max_counted_number);
            ++counts[static_cast<std::size_t>(x)];
        }
    std::int32_t result = 0;
    for (std::int32_t x : current_numbers()) {
        check_index(x, 0, max_counted_number);
        const std::int32_t c = counts[static_cast<std::size_t>(x)];
        if (c >= low && c <= high) ++result;
    }
    return result;
}

std::int32_t tbtreenode_e_zblwr::Evaluate() const {
    const tbtreenode& formula = argument(0);
    const std::int32_t now = formula.Evaluate();
    const std::int32_t p = argument_value(1);
    const std::int32_t cold = argument_value(2);
    const std::int32_t hot = argument_value(3);
    std::vector<std::int32_t> counts(max_indicator_value + 1, 0);
    {
        cursor_guard keep(working_draw_data);
        const std::int32_t r = current_recno();
        const std::int64_t oldest = std::max<std::int64_t>(1, static_cast<std::int64_t>(r) - p);
        for (std::int64_t q = static_cast<std::int64_t>(r) - 1; q >= oldest; --q) {
            working_draw_data.SetRecNo(static_cast<std::int32_t>(q));
            const std::int32_t v = formula.Evaluate();
            check_index(v, 0, max_indicator_value);
            ++counts[static_cast<std::size_t>(v)];
        }
    }
    check_index(now, 0, max_indicator_value);
    const std::int32_t c = counts[static_cast<std::size_t>(now)];
    if (c <= cold) return 0;
    if (c >= hot) return 2;
    return 1;
}

std::int32_t tbtreenode_e_zbcs::Evaluate() const {
    const tbtreenode& formula = argument(0);
    const std::int32_t v = formula.Evaluate();
    const std::int32_t p = argument_value(argument_count() - 1);
    cursor_guard keep(working_draw_data);
    const std::int32_t r = current_recno();
    const std::int64_t oldest = std::max<std::int64_t>(1, static_cast<std::int64_t>(r) - p + 1);
    std::int32_t count = 0;
    for (std::int64_t q = r; q >= oldest; --q) {
        working_draw_data.SetRecNo(static_cast<std::int32_t>(q));
        if (formula.Evaluate() == v) ++count;
    }
    return count;
}

std::int32_t tbtreenode_e_gqch::Evaluate() const {
    const std::int32_t flag = argument_value(0);
    const std::int32_t from = argument_value(1);
    const std::int32_t to = argument_value(2);
    cursor_guard keep(working_draw_data);
    const draw_numbers now = current_numbers();
    if (to < from) return 0;
    const std::int64_t start = std::min<std::int64_t>(
        static_cast<std::int64_t>(current_recno()) - (static_cast<std::int64_t>(from) + 1), record_count());
    if (start < 1) return 0;
    const std::int64_t oldest = std::max<std::int64_t>(1, start - (static_cast<std::int64_t>(to) - from));
    std::array<bool, walk::max_positions> marked{};
    // A number found marks its first position only, so once each distinct
    // number is found the draws further back change nothing: the walk ends
    // there, not at the first draw of a range as long as the history.
    int unmarked = 0;
    for (int i = 0; i < now.p; ++i) {
        bool first = true;
        for (int j = 0; j < i; ++j)
            if (now[j] == now[i]) first = false;
        if (first) ++unmarked;
    }
    for (std::int64_t q = start; q >= oldest && unmarked > 0; --q)
        for (std::int32_t y : walk::numbers_of(static_cast<std::int32_t>(q)))
            for (int i = 0; i < now.p; ++i)
                if (now[i] == y) {
                    if (!marked[static_cast<std::size_t>(i)]) --unmarked;
                    marked[static_cast<std::size_t>(i)] = true;
                    break;
                }
    std::int32_t total = 0;
    for (int i = 0; i < now.p; ++i)
        if (marked[static_cast<std::size_t>(i)]) total = walk::count_or_sum(flag, total, now[i]);
    return total;
}

namespace {

// The class of e_twyc's kind 0..4 a number falls in.
std::int32_t twyc_class(std::int32_t kind, std::int32_t x) {
    switch (kind) {
        case 0: return x % 2;
        case 1: return is_prime(x) ? 1 : 0;
        case 2: return x % 3;
        case 3: return x % 10 <= 4 ? 0 : 1;
        default: {
            const std::int32_t t = x % 10;
            return t <= 2 ? 0 : (t <= 6 ? 1 : 2);
        }
    }
}

}  // namespace

std::int32_t tbtreenode_e_twyc::Evaluate() const {
    const std::int32_t flag = argument_value(0);
    const std::int32_t kind = argument_value(1);
    const std::int32_t gap = argument_value(2);
    cursor_guard keep(working_draw_data);
    const draw_numbers now = current_numbers();
    const draw_numbers then = numbers_back(static_cast<std::int64_t>(gap) + 1);
    check_bytes(now);
    check_bytes(then);
    if (kind < 0 || kind > 4) return 0;
    std::int32_t total = 0;
    for (int i = 0; i < now.p; ++i)
        if (twyc_class(kind, now[i]) == twyc_class(kind, then[i])) total = walk::count_or_sum(flag, total, now[i]);
    return total;
}

// ---------------------------------------------------------------- whole columns

LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_e_fq, true)
LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_e_selffq, true)
LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_e_zbfq, false)
LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_e_zx2m, true)
LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_e_zbfq_auto, false)
LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_e_zbfq_custom, false)
LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_e_cz, true)
LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_e_hz, true)
LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_e_xw_cz, true)
LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_e_xw_hz, true)
// Modes 0 and 1 over a batch read the candidates' numbers from the batch's
// field columns instead of standing on each candidate's record in turn: the
// same sums, in the same order (positions, then the listed numbers).
// A constant mode of 0 or 1 and a list of constants (a pool's numbers, a
// condition's values): what each number adds looked up in one table, a pass
// a position, instead of a pass for each position and listed value. False
// (nothing done) for any other call, or values so far apart or so large that
// the table would be wide or a sum could leave 32 bits.
bool tbtreenode_e_hmzh::listed_weights_over_columns(const period_set& at, std::int32_t* out) const {
    constexpr std::int64_t widest = 4096, largest = 1000000;
    const std::int32_t m = argument_count();
    if (m < 2) return false;
    std::vector<std::int32_t> listed;
    std::int32_t mode = 0;
    for (std::int32_t i = 0; i < m; ++i) {
        const auto* c = dynamic_cast<const tbtreenode_constant*>(&argument(i));
        if (c == nullptr) return false;
        if (i == 0)
            mode = c->value();
        else
            listed.push_back(c->value());
    }
    if (mode != 0 && mode != 1) return false;
    const auto [lo_at, hi_at] = std::minmax_element(listed.begin(), listed.end());
    const std::int64_t lo = *lo_at, hi = *hi_at;
    if (lo < -largest || hi > largest || hi - lo >= widest) return false;
    // repeated values count each time they are listed, as the walk over the list does
    std::vector<std::int32_t> weight(static_cast<std::size_t>(hi - lo + 1), 0);
    for (std::int32_t g : listed) weight[static_cast<std::size_t>(g - lo)] += mode == 0 ? 1 : g;
    const std::size_t n = at.size();
    std::fill_n(out, n, 0);
    for (int p = 1; p <= position_count; ++p) {
        const std::int32_t* __restrict x = at.candidates->field_column(p);
        for (std::size_t k = 0; k < n; ++k) {
            const std::int64_t d = std::int64_t{x[k]} - lo;
            out[k] += d >= 0 && d <= hi - lo ? weight[static_cast<std::size_t>(d)] : 0;
        }
    }
    return true;
}

namespace {

// Records 1..recno-1 of the working history read into t: the latest record
// whose draw holds each number, or a number with each tail.
void read_latest_holding(batch_tables::last_seen& t, std::int32_t recno, bool tails) {
    check_index(position_count, 0, walk::max_positions);
    const int p = position_count;
    auto key = [tails](std::int32_t x) { return tails ? x % 10 : x; };
    std::int32_t lo = 0, hi = -1;
    for (std::int32_t r = 1; r < recno; ++r)
        for (int k = 1; k <= p; ++k) {
            const std::int32_t v = key(working_draw_data.Record(r).fields[static_cast<std::size_t>(k)]);
            if (hi < lo) lo = hi = v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (hi >= lo) t.cover(lo, hi);
    for (std::int32_t r = recno - 1; r >= 1; --r)
        for (int k = 1; k <= p; ++k) t.saw(key(working_draw_data.Record(r).fields[static_cast<std::size_t>(k)]), r);
    t.from = 1;
}

// The batch's table of the latest records holding each number (or tail),
// read once for all the batches sharing their tables; local when the batch
// shares none.
const batch_tables::last_seen& latest_holding(const candidate_view& batch, bool tails,
                                              std::optional<batch_tables::last_seen>& local) {
    std::optional<batch_tables::last_seen>& t =
        batch.tables == nullptr ? local : (tails ? batch.tables->tails_held : batch.tables->numbers_held);
    if (!t) read_latest_holding(t.emplace(), batch.recno, tails);
    return *t;
}

// A candidate's numbers from the batch's field columns.
struct candidate_numbers {
    std::array<std::int32_t, walk::max_positions> x{};
    int p = 0;
    bool holds(std::int32_t v) const { return std::find(x.begin(), x.begin() + p, v) != x.begin() + p; }
    bool holds_tail(std::int32_t d) const {
        return std::any_of(x.begin(), x.begin() + p, [d](std::int32_t v) { return v % 10 == d; });
    }
};

class candidate_columns {
public:
    explicit candidate_columns(const candidate_view& batch) {
        p_ = position_count;
        for (int i = 1; i <= p_; ++i) column_[static_cast<std::size_t>(i - 1)] = batch.field_column(i);
    }
    candidate_numbers at(std::size_t k) const {
        candidate_numbers n;
        n.p = p_;
        for (int i = 0; i < p_; ++i) n.x[static_cast<std::size_t>(i)] = column_[static_cast<std::size_t>(i)][k];
        return n;
    }

private:
    std::array<const std::int32_t*, walk::max_positions> column_{};
    int p_ = 0;
};

// Whether a call of evaluate_many is a batch of candidates with their field
// columns, positions the walks hold and at least `least` arguments: what the
// batch forms below read; any other call goes period by period.
bool candidates_in_columns(const period_set& at, std::int32_t arguments, std::int32_t least) {
    return at.size() != 0 && at.candidates != nullptr && at.candidates->columns != nullptr && arguments >= least &&
           position_count >= 0 && position_count <= walk::max_positions;
}

// Omission of v counted from a candidate standing in record recno: 0 when
// the candidate holds it, else back to the latest record holding it (the
// record number itself when none does).
std::int32_t omission_beside(bool held, std::int32_t recno, const batch_tables::last_seen& latest, std::int32_t v) {
    return held ? 0 : recno - latest.find(v);
}

}  // namespace

// Over a batch the omission of each of a ticket's numbers before it is read
// beside the latest record holding the number, read once for the run.
void tbtreenode_e_ylz::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    if (!candidates_in_columns(at, argument_count(), 3)) return evaluate_from_argument_columns(at, out, true);
    const argument_views a = argument_values(at);
    const candidate_view& batch = *at.candidates;
    std::optional<batch_tables::last_seen> local;
    const batch_tables::last_seen& latest = latest_holding(batch, false, local);
    const candidate_columns numbers(batch);
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t flag = a.at(0, k), low = a.at(1, k), high = a.at(2, k);
        const candidate_numbers x = numbers.at(k);
        std::int32_t total = 0;
        for (int p = 0; p < x.p; ++p) {
            const std::int32_t v = x.x[static_cast<std::size_t>(p)];
            const std::int32_t last = latest.find(v);
            const std::int32_t omission = last == 0 ? batch.recno - 1 : batch.recno - last - 1;
            if (omission >= low && omission <= high) total = walk::count_or_sum(flag, total, v);
        }
        out[k] = total;
    }
}

// Over a batch each earlier draw is a set of bits, read once for the batch,
// and a ticket matches it by the bits they share: the one-to-one matching of
// numbers when neither repeats a number. Draws or tickets that repeat one,
// or hold a number outside 0..63, go ticket by ticket.
void tbtreenode_e_same::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    if (!candidates_in_columns(at, argument_count(), 2)) return evaluate_from_argument_columns(at, out, true);
    const candidate_view& batch = *at.candidates;
    const int positions = position_count;
    // the bits of a draw's numbers; false where they cannot stand for it
    auto bits_of = [positions](auto number, std::uint64_t& bits) {
        bits = 0;
        for (int p = 0; p < positions; ++p) {
            const std::int32_t v = number(p);
            if (v < 0 || v > 63) return false;
            const std::uint64_t bit = std::uint64_t{1} << v;
            if ((bits & bit) != 0) return false;
            bits |= bit;
        }
        return true;
    };
    std::vector<std::uint64_t> history(static_cast<std::size_t>(std::max(0, batch.recno - 1)));
    for (std::int32_t r = 1; r < batch.recno; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        if (!bits_of([&d](int p) { return d.fields[static_cast<std::size_t>(p + 1)]; }, history[static_cast<std::size_t>(r - 1)]))
            return evaluate_from_argument_columns(at, out, true);
    }
    std::vector<std::uint64_t> tickets(n);
    const candidate_columns numbers(batch);
    for (std::size_t k = 0; k < n; ++k) {
        const candidate_numbers x = numbers.at(k);
        if (!bits_of([&x](int p) { return x.x[static_cast<std::size_t>(p)]; }, tickets[k]))
            return evaluate_from_argument_columns(at, out, true);
    }
    const argument_views a = argument_values(at);
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t p = a.at(0, k), least = a.at(1, k);
        const std::int64_t oldest = std::max<std::int64_t>(1, static_cast<std::int64_t>(batch.recno) - p);
        std::int32_t count = 0;
        for (std::int64_t q = static_cast<std::int64_t>(batch.recno) - 1; q >= oldest; --q)
            count += std::popcount(tickets[k] & history[static_cast<std::size_t>(q - 1)]) >= least ? 1 : 0;
        out[k] = count;
    }
}

// Over a batch every candidate stands in the same record, so its window is
// the same stretch of history for every candidate with the same length: those
// counts are read once from the running counts (a difference of two rows,
// whatever the length) and each candidate adds only its own numbers. With
// constant arguments and tickets that repeat no number, whether a number
// passes is one table for the whole batch, looked up a position at a time.
void tbtreenode_e_cs::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    if (!candidates_in_columns(at, argument_count(), 3)) return evaluate_from_argument_columns(at, out, true);
    check_index(main_min, 0, max_counted_number);
    check_index(main_max, 0, max_counted_number);
    const argument_views a = argument_values(at);
    const candidate_view& batch = *at.candidates;
    const std::int32_t recno = batch.recno;
    const int positions = position_count;
    const number_counts_before& before = number_counts();
    // the history's counts of the window of length p before the candidates
    number_tally history{};
    std::int64_t counted_oldest = -1;
    auto history_for = [&](std::int32_t p) -> const number_tally& {
        const std::int64_t oldest = std::max<std::int64_t>(1, static_cast<std::int64_t>(recno) - p + 1);
        if (oldest != counted_oldest) {
            if (!window_counts(before, oldest, recno - 1, history))
                throw range_error("次数统计的号码超出范围");  // one by one, each candidate says where
            counted_oldest = oldest;
        }
        return history;
    };
    std::array<const std::int32_t*, walk::max_positions> column{};
    for (int i = 0; i < positions; ++i) column[static_cast<std::size_t>(i)] = batch.field_column(i + 1);
    auto check_numbers = [&] {
        for (int i = 0; i < positions; ++i) {
            const std::int32_t* __restrict x = column[static_cast<std::size_t>(i)];
            const auto [lo, hi] = std::minmax_element(x, x + n);
            check_index(*lo, 0, max_counted_number);
            check_index(*hi, 0, max_counted_number);
        }
    };
    auto repeats_a_number = [&] {
        for (int i = 0; i < positions; ++i)
            for (int j = i + 1; j < positions; ++j) {
                const std::int32_t* __restrict x = column[static_cast<std::size_t>(i)];
                const std::int32_t* __restrict y = column[static_cast<std::size_t>(j)];
                std::size_t same = 0;
                for (std::size_t k = 0; k < n; ++k) same += x[k] == y[k] ? 1 : 0;
                if (same != 0) return true;
            }
        return false;
    };
    check_numbers();
    const bool constant = a.stride[0] == 0 && a.stride[1] == 0 && a.stride[2] == 0;
    if (constant && !repeats_a_number()) {
        const std::int32_t p = a.at(0, 0), low = a.at(1, 0), high = a.at(2, 0);
        // a window of no draw holds not even the candidate's own numbers
        const std::int32_t own = p >= 1 ? 1 : 0;
        const number_tally& h = history_for(std::max(p, 1));
        std::array<std::int32_t, max_counted_number + 1> passes{};
        for (std::size_t x = 0; x < passes.size(); ++x) {
            const std::int64_t c = own == 0 ? 0 : std::int64_t{h[x]} + own;
            passes[x] = c >= low && c <= high ? 1 : 0;
        }
        std::fill_n(out, n, 0);
        for (int i = 0; i < positions; ++i) {
            const std::int32_t* __restrict x = column[static_cast<std::size_t>(i)];
            for (std::size_t k = 0; k < n; ++k) out[k] += passes[static_cast<std::size_t>(x[k])];
        }
        return;
    }
    const candidate_columns numbers(batch);
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t p = a.at(0, k), low = a.at(1, k), high = a.at(2, k);
        const candidate_numbers x = numbers.at(k);
        const number_tally* h = p >= 1 ? &history_for(p) : nullptr;
        std::int32_t result = 0;
        for (int i = 0; i < x.p; ++i) {
            const std::int32_t v = x.x[static_cast<std::size_t>(i)];
            std::int64_t c = 0;
            if (h != nullptr) {
                c = (*h)[static_cast<std::size_t>(v)];
                for (int j = 0; j < x.p; ++j) c += x.x[static_cast<std::size_t>(j)] == v ? 1 : 0;
            }
            if (c >= low && c <= high) ++result;
        }
        out[k] = result;
    }
}

// Over a batch every candidate stands in the same record, so the draw gap+1
// back is the same for all with the same gap (the candidate itself where
// the gap reaches no earlier draw): read once, not per candidate.
void tbtreenode_e_twyc::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    if (!candidates_in_columns(at, argument_count(), 3)) return evaluate_from_argument_columns(at, out, true);
    const argument_views a = argument_values(at);
    const candidate_view& batch = *at.candidates;
    const std::int32_t recno = batch.recno;
    const candidate_columns numbers(batch);
    std::int64_t read_at = -1;
    draw_numbers earlier{};
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t flag = a.at(0, k), kind = a.at(1, k), gap = a.at(2, k);
        const candidate_numbers x = numbers.at(k);
        draw_numbers now{};
        now.p = x.p;
        now.x = x.x;
        const std::int64_t target =
            std::clamp<std::int64_t>(static_cast<std::int64_t>(recno) - (static_cast<std::int64_t>(gap) + 1), 1, recno);
        if (target != recno && target != read_at) {
            earlier = walk::numbers_of(static_cast<std::int32_t>(target));
            read_at = target;
        }
        const draw_numbers& then = target == recno ? now : earlier;
        check_bytes(now);
        check_bytes(then);
        std::int32_t total = 0;
        if (kind >= 0 && kind <= 4)
            for (int i = 0; i < now.p; ++i)
                if (twyc_class(kind, now[i]) == twyc_class(kind, then[i])) total = walk::count_or_sum(flag, total, now[i]);
        out[k] = total;
    }
}

// Over a batch every candidate stands in the same record, so the draws from+1
// to to+1 back are the same for all with the same from and to: the numbers
// they hold are read once, and a candidate looks each of its numbers up there
// (a number repeated in the candidate counts at its first place, as the walk
// marks it).
void tbtreenode_e_gqch::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    if (!candidates_in_columns(at, argument_count(), 3)) return evaluate_from_argument_columns(at, out, true);
    const argument_views a = argument_values(at);
    const candidate_view& batch = *at.candidates;
    const std::int32_t recno = batch.recno;
    const std::int32_t records = working_draw_data.RecordCount();
    // the numbers of records oldest..last, last before the candidates' record
    std::int64_t held_oldest = -1, held_last = -1;
    std::int32_t held_lo = 0;
    std::vector<std::uint8_t> held;
    // false where the numbers spread too far for a table of marks
    auto hold = [&](std::int64_t oldest, std::int64_t last) {
        constexpr std::int64_t widest = 1 << 16;
        if (oldest == held_oldest && last == held_last) return true;
        held_oldest = oldest;
        held_last = last;
        std::int32_t lo = 0, hi = -1;
        for (std::int64_t q = oldest; q <= last; ++q)
            for (std::int32_t y : walk::numbers_of(static_cast<std::int32_t>(q))) {
                if (hi < lo) lo = hi = y;
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
        if (std::int64_t{hi} - lo >= widest) return false;
        held_lo = lo;
        held.assign(hi < lo ? 0 : static_cast<std::size_t>(std::int64_t{hi} - lo + 1), 0);
        for (std::int64_t q = oldest; q <= last; ++q)
            for (std::int32_t y : walk::numbers_of(static_cast<std::int32_t>(q)))
                held[static_cast<std::size_t>(std::int64_t{y} - lo)] = 1;
        return true;
    };
    auto holds = [&](std::int32_t v) {
        const std::int64_t i = std::int64_t{v} - held_lo;
        return i >= 0 && i < static_cast<std::int64_t>(held.size()) && held[static_cast<std::size_t>(i)] != 0;
    };
    const candidate_columns numbers(batch);
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t flag = a.at(0, k), from = a.at(1, k), to = a.at(2, k);
        out[k] = 0;
        if (to < from) continue;
        const std::int64_t start =
            std::min<std::int64_t>(static_cast<std::int64_t>(recno) - (static_cast<std::int64_t>(from) + 1), records);
        if (start < 1) continue;
        const std::int64_t oldest = std::max<std::int64_t>(1, start - (static_cast<std::int64_t>(to) - from));
        // a window reaching the candidates' own record finds every number there
        const bool own = start >= recno;
        if (!hold(oldest, std::min<std::int64_t>(start, static_cast<std::int64_t>(recno) - 1)))
            return evaluate_from_argument_columns(at, out, true);
        const candidate_numbers x = numbers.at(k);
        std::int32_t total = 0;
        for (int i = 0; i < x.p; ++i) {
            const std::int32_t v = x.x[static_cast<std::size_t>(i)];
            bool first = true;
            for (int j = 0; j < i; ++j) first = first && x.x[static_cast<std::size_t>(j)] != v;
            if (first && (own || holds(v))) total = walk::count_or_sum(flag, total, v);
        }
        out[k] = total;
    }
}

// Over a batch, every mode reads the candidates' numbers from the batch's
// field columns, and the omissions of modes 2 and 3 the latest record of each
// number before the candidates, read once for the run: the same sums in the
// same order as standing on each candidate's record.
void tbtreenode_e_hmzh::evaluate_many(const period_set& at, std::int32_t* out) const {
    constexpr std::int32_t most_listed = 64;
    const std::size_t n = at.size();
    const std::int32_t m = argument_count();
    if (n == 0 || at.candidates == nullptr || at.candidates->columns == nullptr || m < 1 || m > most_listed ||
        position_count < 0 || position_count > walk::max_positions)
        return evaluate_from_argument_columns(at, out, true);
    if (listed_weights_over_columns(at, out)) return;
    std::vector<std::int32_t> c(static_cast<std::size_t>(m) * n);
    for (std::int32_t i = 0; i < m; ++i) argument(i).evaluate_many(at, c.data() + static_cast<std::size_t>(i) * n);
    bool sums = false;
    bool matches_only = true;
    for (std::size_t k = 0; k < n; ++k) {
        matches_only = matches_only && (c[k] == 0 || c[k] == 1);
        sums = sums || c[k] == 1;
    }
    if (!matches_only) return omissions_over_columns(at, c, out);
    std::fill_n(out, n, 0);
    for (int p = 1; p <= position_count; ++p) {
        const std::int32_t* __restrict x = at.candidates->field_column(p);
        for (std::int32_t g = 1; g < m; ++g) {
            const std::int32_t* __restrict listed = c.data() + static_cast<std::size_t>(g) * n;
            if (!sums) {
                for (std::size_t k = 0; k < n; ++k) out[k] += listed[k] == x[k] ? 1 : 0;
                continue;
            }
            for (std::size_t k = 0; k < n; ++k)
                if (listed[k] == x[k]) out[k] = checked_add(out[k], c[k] == 0 ? 1 : listed[k]);
        }
    }
}

// Candidate by candidate, any mode: the argument columns c (m columns of n).
void tbtreenode_e_hmzh::omissions_over_columns(const period_set& at, const std::vector<std::int32_t>& c,
                                               std::int32_t* out) const {
    const std::size_t n = at.size();
    const std::int32_t m = argument_count();
    const candidate_view& batch = *at.candidates;
    std::optional<batch_tables::last_seen> local;
    const batch_tables::last_seen& latest = latest_holding(batch, false, local);
    const candidate_columns numbers(batch);
    auto arg = [&](std::int32_t i, std::size_t k) { return c[static_cast<std::size_t>(i) * n + k]; };
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t mode = arg(0, k);
        const candidate_numbers x = numbers.at(k);
        std::int32_t total = 0;
        switch (mode) {
            case 0:
            case 1:
                for (int p = 0; p < x.p; ++p)
                    for (std::int32_t i = 1; i < m; ++i)
                        if (arg(i, k) == x.x[static_cast<std::size_t>(p)])
                            total = checked_add(total, mode == 0 ? 1 : arg(i, k));
                break;
            case 2:
            case 3:
                for (std::int32_t i = 1; i < m; ++i) {
                    const std::int32_t g = arg(i, k);
                    total = checked_add(total, omission_beside(x.holds(g), batch.recno, latest, g));
                }
                if (mode == 3) total = mean_of(total, m - 1);
                break;
            default:
                break;
        }
        out[k] = total;
    }
}

// Over a batch, as e_hmzh: every mode candidate by candidate from the
// batch's field columns, the omissions beside the latest records of each
// tail read once for the run.
void tbtreenode_e_whzh::evaluate_many(const period_set& at, std::int32_t* out) const {
    constexpr std::int32_t most_listed = 64;
    const std::size_t n = at.size();
    const std::int32_t m = argument_count();
    if (n == 0 || at.candidates == nullptr || at.candidates->columns == nullptr || m < 2 || m > most_listed ||
        position_count < 0 || position_count > walk::max_positions)
        return evaluate_from_argument_columns(at, out, true);
    const argument_views a = argument_values(at);
    const candidate_view& batch = *at.candidates;
    std::optional<batch_tables::last_seen> local;
    const batch_tables::last_seen* latest = nullptr;
    const candidate_columns numbers(batch);
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t mode = a.at(0, k);
        const std::int32_t distinct = a.at(1, k);
        const candidate_numbers x = numbers.at(k);
        std::int32_t total = 0;
        switch (mode) {
            case 0:
            case 1:
                if (distinct == 1) {
                    std::array<bool, 10> drawn{};
                    for (int p = 0; p < x.p; ++p) drawn[tail_digit(x.x[static_cast<std::size_t>(p)])] = true;
                    for (std::int32_t i = 2; i < m; ++i) {
                        const std::int32_t d = a.at(static_cast<std::size_t>(i), k);
                        check_index(d, 0, 9);
                        if (drawn[static_cast<std::size_t>(d)]) total = checked_add(total, mode == 0 ? 1 : d);
                    }
                } else {
                    for (int p = 0; p < x.p; ++p)
                        for (std::int32_t i = 2; i < m; ++i) {
                            const std::int32_t d = a.at(static_cast<std::size_t>(i), k);
                            if (x.x[static_cast<std::size_t>(p)] % 10 == d) total = checked_add(total, mode == 0 ? 1 : d);
                        }
                }
                break;
            case 2:
            case 3:
                if (latest == nullptr) latest = &latest_holding(batch, true, local);
                for (std::int32_t i = 2; i < m; ++i) {
                    const std::int32_t d = a.at(static_cast<std::size_t>(i), k);
                    total = checked_add(total, omission_beside(x.holds_tail(d), batch.recno, *latest, d));
                }
                if (mode == 3) total = mean_of(total, m - 2);
                break;
            default:
                break;
        }
        out[k] = total;
    }
}


namespace {

// out[k] += x[k] (or 1 when counting) where x[k] % D == rest.
template <int D>
void add_matches(const std::int32_t* __restrict x, std::size_t n, std::int32_t rest, bool count, std::int32_t* __restrict out) {
    if (count) {
        for (std::size_t k = 0; k < n; ++k) out[k] += x[k] % D == rest ? 1 : 0;
    } else {
        for (std::size_t k = 0; k < n; ++k) out[k] += x[k] % D == rest ? x[k] : 0;
    }
}

template <int... D>
bool add_matches_by_small_divisor(std::int32_t d, const std::int32_t* x, std::size_t n, std::int32_t rest, bool count,
                                  std::int32_t* out, std::integer_sequence<int, D...>) {
    bool done = false;
    ((d == D + 2 ? (add_matches<D + 2>(x, n, rest, count, out), done = true) : false), ...);
    return done;
}

// e_ys with constant arguments from the columns of the positions (the packed
// history's, or the batch's), position after position; a divisor of 2..16
// as a constant the compiler turns into multiplications. False (nothing
// done) where a sum might leave 32 bits on its way or there are no columns.
bool remainder_matches_over_columns(const period_set& at, std::int32_t* out, int p, std::int32_t d, std::int32_t rest,
                                    bool count) {
    const std::size_t n = at.size();
    std::array<const std::int32_t*, walk::max_positions> column{};
    for (int i = 1; i <= p; ++i) {
        const std::int32_t* c = at.candidates != nullptr ? at.candidates->field_column(i)
                                                         : working_compact_history.field(i, at.first);
        if (c == nullptr) return false;
        column[static_cast<std::size_t>(i - 1)] = c;
    }
    if (!count) {
        // every partial sum is at most p times the largest magnitude
        std::int64_t largest = 0;
        for (int i = 0; i < p; ++i)
            for (std::size_t k = 0; k < n; ++k) {
                const std::int64_t v = column[static_cast<std::size_t>(i)][k];
                largest = std::max(largest, v < 0 ? -v : v);
            }
        if (largest * p > std::numeric_limits<std::int32_t>::max()) return false;
    }
    std::fill_n(out, n, 0);
    for (int i = 0; i < p; ++i) {
        const std::int32_t* x = column[static_cast<std::size_t>(i)];
        if (add_matches_by_small_divisor(d, x, n, rest, count, out, std::make_integer_sequence<int, 15>{})) continue;
        for (std::size_t k = 0; k < n; ++k) out[k] += x[k] % d == rest ? (count ? 1 : x[k]) : 0;
    }
    return true;
}

}  // namespace

// The numbers with the remainder, draw by draw; with constant arguments in
// one plain loop over the records.
void tbtreenode_e_ys::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    if (n == 0) return;
    const auto* flag = dynamic_cast<const tbtreenode_constant*>(&argument(0));
    const auto* divisor = dynamic_cast<const tbtreenode_constant*>(&argument(1));
    const auto* remainder = dynamic_cast<const tbtreenode_constant*>(&argument(2));
    if (flag == nullptr || divisor == nullptr || remainder == nullptr || argument_count() != 3 ||
        divisor->value() == 0 || divisor->value() == -1)
        return evaluate_from_argument_columns(at, out, true);
    const int p = walk::positions();
    const std::int32_t d = divisor->value();
    const std::int32_t rest = remainder->value();
    const bool count = flag->value() == 0;
    if (remainder_matches_over_columns(at, out, p, d, rest, count)) return;
    std::int64_t largest = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const draw_record& record = at.candidates != nullptr
                                        ? at.candidates->records[k]
                                        : working_draw_data.Record(at.first + static_cast<std::int32_t>(k));
        std::int64_t total = 0;
        std::int64_t magnitude = 0;  // bounds every partial sum
        for (int i = 1; i <= p; ++i) {
            const std::int32_t x = record.fields[static_cast<std::size_t>(i)];
            if (x % d == rest) {
                total += count ? 1 : x;
                magnitude += count ? 1 : (x < 0 ? -static_cast<std::int64_t>(x) : x);
            }
        }
        largest = std::max(largest, magnitude);
        out[k] = static_cast<std::int32_t>(total);
    }
    // a partial sum that might leave 32 bits: the per-period evaluation decides
    if (largest > std::numeric_limits<std::int32_t>::max()) throw overflow_error("整数运算溢出");
}

// ---------------------------------------------------------------- e_zblwr and e_zbcs over columns
//
// The formula's column over the history the windows reach, read once; with
// the same window length at every period, its values counted in a sliding
// window, else each window counted over the column. A batch reads the
// history before the candidates once, unless an argument looks ahead.

namespace {

bool is_batch(const period_set& at) { return at.candidates != nullptr; }

// Counts of the values in a window, over the span lo..hi of the values.
class value_counts {
public:
    value_counts(std::int64_t lo, std::int64_t hi) : lo_(lo), counts_(static_cast<std::size_t>(hi - lo + 1), 0) {}
    void add(std::int32_t v) { ++counts_[static_cast<std::size_t>(v - lo_)]; }
    void remove(std::int32_t v) { --counts_[static_cast<std::size_t>(v - lo_)]; }
    // v within the span
    std::int32_t of_present(std::int32_t v) const { return counts_[static_cast<std::size_t>(v - lo_)]; }
    std::int32_t* data() { return counts_.data(); }  // counts_[v - lowest()] for v in the span
    std::int64_t lowest() const { return lo_; }
    std::int32_t of(std::int32_t v) const {
        const std::int64_t i = v - lo_;
        return i < 0 || i >= static_cast<std::int64_t>(counts_.size()) ? 0 : counts_[static_cast<std::size_t>(i)];
    }

private:
    std::int64_t lo_;
    std::vector<std::int32_t> counts_;
};

// The formula over records lo..hi and at each period of the set.
struct formula_reach {
    std::int32_t lo = 1;
    std::vector<std::int32_t> history;  // records lo.., up to the last period (the candidates' record excluded)
    std::vector<std::int32_t> candidates;  // at each candidate (batch only)
    std::span<const std::int32_t> now;     // at each period

    formula_reach(const tbtreenode& x, const period_set& at, std::int32_t lo_record) : lo(lo_record) {
        const std::int32_t hi = is_batch(at) ? at.candidates->recno - 1 : at.last;
        if (hi >= lo) {
            history.resize(static_cast<std::size_t>(hi - lo + 1));
            x.evaluate_many(period_set{lo, hi, nullptr}, history.data());
        }
        if (is_batch(at)) {
            candidates.resize(at.size());
            x.evaluate_many(at, candidates.data());
            now = candidates;
        } else {
            now = std::span<const std::int32_t>(history).subspan(static_cast<std::size_t>(at.first - lo));
        }
    }
    std::int32_t at_record(std::int32_t r) const { return history[static_cast<std::size_t>(r - lo)]; }
};

std::vector<std::int32_t> argument_over(const tbtreenode_function& n, std::int32_t i, const period_set& at) {
    std::vector<std::int32_t> values(at.size());
    n.argument(i).evaluate_many(at, values.data());
    return values;
}

bool all_same(const std::vector<std::int32_t>& values) {
    return std::adjacent_find(values.begin(), values.end(), std::not_equal_to<>()) == values.end();
}

std::int32_t period_of(const period_set& at, std::size_t k) {
    return is_batch(at) ? at.candidates->recno : at.first + static_cast<std::int32_t>(k);
}

// The first record any period's window reaches (or the first period): with
// the same window length everywhere, the first period's window start, as the
// starts only move on with the periods.
template <class StartOf>
std::int32_t earliest_start(const period_set& at, bool same_window, StartOf start_of) {
    std::int32_t lo = period_of(at, 0);
    if (same_window) return std::min(lo, start_of(0));
    for (std::size_t k = 0; k < at.size(); ++k) lo = std::min(lo, start_of(k));
    return lo;
}

}  // namespace

// The window of a period: the p records before it.
void tbtreenode_e_zblwr::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    if (n == 0) return;
    if (is_batch(at) && any_argument_looks_ahead()) return tbtreenode::evaluate_many(at, out);
    const std::vector<std::int32_t> p = argument_over(*this, 1, at);
    const std::vector<std::int32_t> cold = argument_over(*this, 2, at);
    const std::vector<std::int32_t> hot = argument_over(*this, 3, at);
    auto start_of = [&](std::size_t k) {
        const std::int64_t r = period_of(at, k);
        return static_cast<std::int32_t>(p[k] <= 0 ? r : std::max<std::int64_t>(1, r - p[k]));
    };
    const bool same_window = all_same(p);
    const std::int32_t lo = earliest_start(at, same_window, start_of);
    const formula_reach x(argument(0), at, lo);
    auto in_range = [](std::int32_t v) { return v >= 0 && v <= max_indicator_value; };
    if (!std::all_of(x.history.begin(), x.history.end(), in_range) ||
        !std::all_of(x.candidates.begin(), x.candidates.end(), in_range))
        throw range_error("指标值超出范围");
    auto heat = [&](std::size_t k, std::int32_t c) { return c <= cold[k] ? 0 : c >= hot[k] ? 2 : 1; };
    if (same_window) {
        std::vector<std::int32_t> counts(max_indicator_value + 1, 0);
        const std::int32_t first = period_of(at, 0);
        const std::int32_t* history = x.history.data();
        const std::int32_t* now = x.now.data();
        for (std::int32_t q = start_of(0); q < first; ++q) ++counts[static_cast<std::size_t>(history[q - lo])];
        if (is_batch(at) || p[0] <= 0) {
            for (std::size_t k = 0; k < n; ++k) out[k] = heat(k, counts[static_cast<std::size_t>(now[k])]);
            return;
        }
        // each period's record in after it is counted, the oldest out
        const std::int32_t window = p[0];
        for (std::size_t k = 0; k < n; ++k) {
            const auto v = static_cast<std::size_t>(now[k]);
            out[k] = heat(k, counts[v]);
            ++counts[v];
            const std::int64_t oldest = static_cast<std::int64_t>(first) + static_cast<std::int64_t>(k) - window;
            if (oldest >= 1) --counts[static_cast<std::size_t>(history[oldest - lo])];
        }
        return;
    }
    for (std::size_t k = 0; k < n; ++k) {
        std::int32_t c = 0;
        for (std::int32_t q = start_of(k), r = period_of(at, k); q < r; ++q) c += x.at_record(q) == x.now[k] ? 1 : 0;
        out[k] = heat(k, c);
    }
}

// The window of a period: the p records up to and with it. Only the formula
// and the last argument are read.
void tbtreenode_e_zbcs::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    if (n == 0) return;
    if (is_batch(at) && any_argument_looks_ahead()) return tbtreenode::evaluate_many(at, out);
    const std::vector<std::int32_t> p = argument_over(*this, argument_count() - 1, at);
    // the window of period k: records start..r (none when p <= 0)
    auto start_of = [&](std::size_t k) {
        const std::int64_t r = period_of(at, k);
        return static_cast<std::int32_t>(p[k] <= 0 ? r + 1 : std::max<std::int64_t>(1, r - p[k] + 1));
    };
    const bool same_window = all_same(p);
    const std::int32_t lo = earliest_start(at, same_window, start_of);
    const formula_reach x(argument(0), at, lo);
    // the candidate's own record, when its window holds it
    auto own = [&](std::size_t k) { return is_batch(at) && p[k] > 0 ? 1 : 0; };
    // (a plain loop: minmax_element's early-out compares do not vectorise)
    std::int32_t smallest = x.history.empty() ? 0 : x.history[0];
    std::int32_t largest = smallest;
    for (const std::int32_t v : x.history) {
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
    }
    if (same_window && static_cast<std::int64_t>(largest) - smallest < (1 << 16)) {
        value_counts counts(smallest, largest);
        const std::int32_t first = period_of(at, 0);
        for (std::int32_t q = start_of(0); q < first; ++q) counts.add(x.at_record(q));
        if (is_batch(at) || p[0] <= 0) {
            for (std::size_t k = 0; k < n; ++k) out[k] = counts.of(x.now[k]) + own(k);
            return;
        }
        // this period's record in, counted, and the oldest out for the next
        // one (through raw pointers: a store to out cannot move the counts)
        const std::int32_t window = p[0];
        const std::int32_t* __restrict history = x.history.data();
        const std::int32_t* __restrict now = x.now.data();
        std::int32_t* __restrict c = counts.data();
        const std::int64_t base = counts.lowest();
        for (std::size_t k = 0; k < n; ++k) {
            out[k] = ++c[static_cast<std::size_t>(now[k] - base)];
            const std::int64_t oldest = static_cast<std::int64_t>(first) + static_cast<std::int64_t>(k) - window + 1;
            if (oldest >= 1) --c[static_cast<std::size_t>(history[oldest - lo] - base)];
        }
        return;
    }
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t r = period_of(at, k);
        const std::int32_t end = is_batch(at) ? r - 1 : r;
        std::int32_t c = own(k);
        for (std::int32_t q = start_of(k); q <= end; ++q) c += x.at_record(q) == x.now[k] ? 1 : 0;
        out[k] = c;
    }
}

}  // namespace luvaro
