#include "indicators/history_indicators.h"

#include <algorithm>
#include <unordered_map>

#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/walk_support.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

using walk::current_recno;
using walk::draw_numbers;
using walk::max_positions;
using walk::positions;

constexpr int max_extra = 2;
// The fields the omissions read: x1..x7 and the extra numbers behind the p
// positions. Nothing else counts, so pages writing their value columns (fields
// 9 and up) between two evaluations do not make the table be built again.
int last_read_field(std::int32_t p, std::int32_t e) { return std::max<int>(max_positions, p + e); }

// Cold/warm/hot settings: the numbers' triple and the tails' triple.
constexpr std::size_t number_periods = 0;
constexpr std::size_t number_cold = 1;
constexpr std::size_t number_hot = 2;
constexpr std::size_t tail_periods = 6;
constexpr std::size_t tail_cold = 7;
constexpr std::size_t tail_hot = 8;

// The largest number the cold/warm/hot counts hold.
constexpr std::int32_t max_counted_number = 49;

int extras() {
    check_index(extra_count, 0, max_extra);
    return extra_count;
}

std::int32_t field_of(const draw_record& d, int k) { return d.fields[static_cast<std::size_t>(k)]; }

// The tail digit of a number that must have one: 0..9, else a range error.
std::size_t tail_digit(std::int32_t x) {
    const std::int32_t t = x % 10;
    check_index(t, 0, 9);
    return static_cast<std::size_t>(t);
}

// Record r of the working history; on an empty table the blank slot the
// cursor stands on there.
const draw_record& record(std::int32_t r) { return working_draw_data.Record(r); }

// The previous draw's record number: one back, or the current one on record 1.
std::int32_t previous_recno() {
    const std::int32_t r = current_recno();
    return r > 1 ? r - 1 : r;
}

// A record with the one before it (itself on record 1) and its number.
struct draw_pair {
    const draw_record& now;
    const draw_record& before;
    std::int32_t recno;
};

draw_pair current_pair() { return {record(current_recno()), record(previous_recno()), current_recno()}; }

// The working positions of a record.
draw_numbers numbers_of(const draw_record& d, int p) {
    draw_numbers n;
    n.p = p;
    for (int i = 0; i < p; ++i) n.x[static_cast<std::size_t>(i)] = field_of(d, i + 1);
    return n;
}

// The extra numbers of a record, by their place among the extra numbers.
draw_numbers extras_of(const draw_record& d, int p, int e) {
    draw_numbers n;
    n.p = e;
    for (int i = 0; i < e; ++i) n.x[static_cast<std::size_t>(i)] = field_of(d, p + 1 + i);
    return n;
}

// Which tails 0..9 a set of numbers has; a negative number is a range error.
std::array<bool, 10> tails_of(const draw_numbers& n) {
    std::array<bool, 10> has{};
    for (std::int32_t x : n) has[tail_digit(x)] = true;
    return has;
}

std::int32_t omission_from(std::int32_t r, std::int32_t last) { return last == 0 ? r - 1 : r - last - 1; }

// Records before this many from the end are kept in the cache's rows and
// tables; the ones after are worked out from them on demand.
constexpr std::int32_t max_tail_records = 64;

// The cached omissions of the current record; nullptr on an empty table.
const omission_cache::row* current_omissions() {
    const std::int32_t r = current_recno();
    if (r < 1 || r > working_draw_data.RecordCount()) return nullptr;
    return &history_omissions.at(r);
}

}  // namespace

// ---------------------------------------------------------------- omission cache

omission_cache::last_seen::last_seen(std::int64_t lo, std::int64_t hi) : lo_(lo), dense_(hi - lo < (1 << 16)) {
    if (dense_) slots_.assign(static_cast<std::size_t>(hi - lo + 1), 0);
}

std::int32_t omission_cache::last_seen::get(std::int32_t v) const {
    if (dense_) {
        const std::int64_t at = static_cast<std::int64_t>(v) - lo_;
        // a value outside the range was never seen
        return at >= 0 && at < static_cast<std::int64_t>(slots_.size()) ? slots_[static_cast<std::size_t>(at)] : 0;
    }
    const auto it = sparse_.find(v);
    return it == sparse_.end() ? 0 : it->second;
}

void omission_cache::last_seen::set(std::int32_t v, std::int32_t r) {
    if (dense_)
        slots_[static_cast<std::size_t>(static_cast<std::int64_t>(v) - lo_)] = r;
    else
        sparse_[v] = r;
}

bool omission_cache::prefix_is_current(std::int32_t p, std::int32_t e) const {
    if (!built_ || positions_ != p || extras_ != e || working_draw_data.RecordCount() < prefix_) return false;
    for (int k = 1; k <= last_read_field(p, e); ++k)
        if (working_draw_data.FirstChangedSince(k, since_) <= prefix_) return false;
    return true;
}

void omission_cache::rebuild(std::int32_t prefix) {
    const std::int32_t p = positions_;
    const std::int32_t e = extras_;
    since_ = t_s_dm::ChangeStamp();
    rows_.assign(static_cast<std::size_t>(prefix), row{});

    std::int64_t lo = 0;
    std::int64_t hi = 0;
    for (std::int32_t r = 1; r <= prefix; ++r) {
        for (int k = 1; k <= last_read_field(p, e); ++k) {
            const std::int32_t v = field_of(record(r), k);
            lo = std::min<std::int64_t>(lo, v);
            hi = std::max<std::int64_t>(hi, v);
        }
    }
    number_ = last_seen(lo, hi);
    extra_ = last_seen(lo, hi);
    tail_ = last_seen(-9, 9);

    // One pass from the first record: a record's omissions are read before its
    // own values are entered, so they look at earlier records only.
    for (std::int32_t r = 1; r <= prefix; ++r) {
        const draw_record& d = record(r);
        row& out = rows_[static_cast<std::size_t>(r - 1)];
        for (int k = 1; k <= max_positions; ++k) {
            const std::int32_t v = field_of(d, k);
            out.number[static_cast<std::size_t>(k - 1)] = omission_from(r, number_.get(v));
            out.tail[static_cast<std::size_t>(k - 1)] = omission_from(r, tail_.get(v % 10));
        }
        for (int k = 1; k <= max_extra; ++k)
            out.extra[static_cast<std::size_t>(k - 1)] = omission_from(r, extra_.get(field_of(d, p + k)));
        for (int i = 1; i <= p; ++i) {
            number_.set(field_of(d, i), r);
            tail_.set(field_of(d, i) % 10, r);
        }
        for (int i = 1; i <= e; ++i) extra_.set(field_of(d, p + i), r);
    }
    prefix_ = prefix;
    built_ = true;
    tail_built_ = false;
}

void omission_cache::prepare() {
    const int p = positions();
    // An extra count outside 0..2 is reported by the extra-number routines,
    // which read these rows only after checking it.
    const int e = extra_count >= 0 && extra_count <= max_extra ? extra_count : 0;
    // nothing anywhere changed since the last look: nothing to check
    if (built_ && checked_at_ == t_s_dm::ChangeStamp() && positions_ == p && extras_ == e &&
        checked_count_ == working_draw_data.RecordCount())
        return;
    checked_at_ = t_s_dm::ChangeStamp();
    checked_count_ = working_draw_data.RecordCount();
    if (prefix_is_current(p, e) && working_draw_data.RecordCount() - prefix_ <= max_tail_records) return;
    positions_ = p;
    extras_ = e;
    // The last record is the one most likely rewritten next (a candidate
    // draw): it stays out of the kept prefix.
    rebuild(std::max(0, working_draw_data.RecordCount() - 1));
}

std::int32_t omission_cache::last_before(kind k, std::int32_t v, std::int32_t before) const {
    const int p = positions_;
    const int e = extras_;
    for (std::int32_t q = before - 1; q > prefix_; --q) {
        const draw_record& d = record(q);
        switch (k) {
            case kind::number:
                for (int i = 1; i <= p; ++i)
                    if (field_of(d, i) == v) return q;
                break;
            case kind::tail:
                for (int i = 1; i <= p; ++i)
                    if (field_of(d, i) % 10 == v) return q;
                break;
            case kind::extra:
                for (int i = 1; i <= e; ++i)
                    if (field_of(d, p + i) == v) return q;
                break;
        }
    }
    switch (k) {
        case kind::number: return number_.get(v);
        case kind::tail: return tail_.get(v);
        case kind::extra: return extra_.get(v);
    }
    return 0;
}

omission_cache::row omission_cache::row_of(std::int32_t r) const {
    const draw_record& d = record(r);
    row out;
    for (int k = 1; k <= max_positions; ++k) {
        const std::int32_t v = field_of(d, k);
        out.number[static_cast<std::size_t>(k - 1)] = omission_from(r, last_before(kind::number, v, r));
        out.tail[static_cast<std::size_t>(k - 1)] = omission_from(r, last_before(kind::tail, v % 10, r));
    }
    for (int k = 1; k <= max_extra; ++k)
        out.extra[static_cast<std::size_t>(k - 1)] =
            omission_from(r, last_before(kind::extra, field_of(d, positions_ + k), r));
    return out;
}

const omission_cache::row& omission_cache::at(std::int32_t r) {
    prepare();
    const std::int32_t n = working_draw_data.RecordCount();
    check_index(r, 1, static_cast<long long>(n));
    if (r <= prefix_) return rows_[static_cast<std::size_t>(r - 1)];
    bool tail_current = tail_built_ && tail_count_ == n;
    for (int k = 1; tail_current && k <= last_read_field(positions_, extras_); ++k)
        if (working_draw_data.FirstChangedSince(k, tail_since_) <= n) tail_current = false;
    if (!tail_current) {
        tail_since_ = t_s_dm::ChangeStamp();
        tail_rows_.clear();
        for (std::int32_t q = prefix_ + 1; q <= n; ++q) tail_rows_.push_back(row_of(q));
        tail_count_ = n;
        tail_built_ = true;
    }
    return tail_rows_[static_cast<std::size_t>(r - prefix_ - 1)];
}

std::int32_t omission_cache::last_number(std::int32_t v, std::int32_t before) {
    prepare();
    if (before - 1 < prefix_) rebuild(std::max(0, before - 1));
    return last_before(kind::number, v, before);
}

std::int32_t omission_cache::last_tail(std::int32_t t, std::int32_t before) {
    prepare();
    if (before - 1 < prefix_) rebuild(std::max(0, before - 1));
    return last_before(kind::tail, t, before);
}

std::int32_t omission_cache::last_extra(std::int32_t v, std::int32_t before) {
    prepare();
    if (before - 1 < prefix_) rebuild(std::max(0, before - 1));
    return last_before(kind::extra, v, before);
}

void omission_cache::clear() {
    rows_.clear();
    rows_.shrink_to_fit();
    tail_rows_.clear();
    number_ = last_seen();
    tail_ = last_seen();
    extra_ = last_seen();
    built_ = false;
    tail_built_ = false;
    since_ = 0;
    checked_at_ = 0;
}

// ---------------------------------------------------------------- omissions by walking

namespace omission_walk {
namespace {

// Steps back from the current period until a record passes the test; the
// periods passed over.
template <class Test>
std::int32_t walk_back(Test passes) {
    const std::int32_t r = current_recno();
    cursor_guard keep(working_draw_data);
    std::int32_t i = 0;
    for (std::int32_t q = r - 1; q >= 1; --q) {
        working_draw_data.SetRecNo(q);
        if (passes(record(q))) break;
        i = checked_add(i, 1);
    }
    return i;
}

}  // namespace

std::int32_t number(int k) {
    check_index(k, 1, max_positions);
    const int p = positions();
    const std::int32_t v = field_of(record(current_recno()), k);
    return walk_back([&](const draw_record& d) {
        for (int i = 1; i <= p; ++i)
            if (field_of(d, i) == v) return true;
        return false;
    });
}

std::int32_t tail(int k) {
    check_index(k, 1, max_positions);
    const int p = positions();
    const std::int32_t t = field_of(record(current_recno()), k) % 10;
    return walk_back([&](const draw_record& d) {
        for (int i = 1; i <= p; ++i)
            if (field_of(d, i) % 10 == t) return true;
        return false;
    });
}

std::int32_t extra(int k) {
    check_index(k, 1, max_extra);
    const int p = positions();
    const int e = extras();
    const std::int32_t v = field_of(record(current_recno()), p + k);
    return walk_back([&](const draw_record& d) {
        for (int i = 1; i <= e; ++i)
            if (field_of(d, p + i) == v) return true;
        return false;
    });
}

std::int32_t sum_of_numbers() {
    std::int32_t sum = 0;
    for (int i = 1; i <= positions(); ++i) sum = checked_add(sum, number(i));
    return sum;
}

}  // namespace omission_walk

namespace builtin {
namespace {

// The cached omissions; the cursor is put back by record number as after a
// walk, which also clears Bof and Eof.
std::int32_t number_omission(std::size_t k) {
    positions();
    cursor_guard keep(working_draw_data);
    const omission_cache::row* row = current_omissions();
    return row == nullptr ? 0 : row->number[k - 1];
}

std::int32_t tail_omission(std::size_t k) {
    positions();
    cursor_guard keep(working_draw_data);
    const omission_cache::row* row = current_omissions();
    return row == nullptr ? 0 : row->tail[k - 1];
}

std::int32_t extra_omission(std::size_t k) {
    positions();
    extras();
    cursor_guard keep(working_draw_data);
    const omission_cache::row* row = current_omissions();
    return row == nullptr ? 0 : row->extra[k - 1];
}

}  // namespace

std::int32_t z_num1yl_toall() { return number_omission(1); }
std::int32_t z_num2yl_toall() { return number_omission(2); }
std::int32_t z_num3yl_toall() { return number_omission(3); }
std::int32_t z_num4yl_toall() { return number_omission(4); }
std::int32_t z_num5yl_toall() { return number_omission(5); }
std::int32_t z_num6yl_toall() { return number_omission(6); }
std::int32_t z_num7yl_toall() { return number_omission(7); }
std::int32_t z_num1wsyl_toall() { return tail_omission(1); }
std::int32_t z_num2wsyl_toall() { return tail_omission(2); }
std::int32_t z_num3wsyl_toall() { return tail_omission(3); }
std::int32_t z_num4wsyl_toall() { return tail_omission(4); }
std::int32_t z_num5wsyl_toall() { return tail_omission(5); }
std::int32_t z_num6wsyl_toall() { return tail_omission(6); }
std::int32_t z_num7wsyl_toall() { return tail_omission(7); }
std::int32_t f_num1yl_toall() { return extra_omission(1); }
std::int32_t f_num2yl_toall() { return extra_omission(2); }

namespace {

// The omissions over a whole period set: from the cache's rows for records,
// from the values last seen in the history for candidates. `pick` gives the
// value from a row; `of_candidate` for a candidate record d at record recno.
template <class Pick, class OfCandidate>
void omissions_over(const period_set& at, std::int32_t* out, Pick pick, OfCandidate of_candidate) {
    if (at.candidates != nullptr) {
        const candidate_view& batch = *at.candidates;
        for (std::size_t i = 0; i < batch.records.size(); ++i) out[i] = of_candidate(batch.records[i], batch.recno);
        return;
    }
    history_omissions.for_each_row(at.first, at.last, [&](std::size_t k, const omission_cache::row& row) {
        out[k] = pick(row);
    });
}

// A batch's omissions of one value per candidate: key(field f of the
// candidate) looked up in the history by last(key, recno), each key of
// 0..255 once for the whole batch (the history does not change while it is
// judged). False for a set of records or a view without packed columns.
template <class Key, class Last>
bool batch_omissions(const period_set& at, std::int32_t* out, int f, Key key, Last last) {
    if (at.candidates == nullptr) return false;
    const candidate_view& batch = *at.candidates;
    const std::int32_t* column = batch.field_column(f);
    if (column == nullptr) return false;
    std::array<std::int32_t, 256> known;
    known.fill(-1);
    const std::size_t n = batch.records.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t k = key(column[i]);
        if (k >= 0 && k < 256) {
            std::int32_t& o = known[static_cast<std::size_t>(k)];
            if (o < 0) o = omission_from(batch.recno, last(k, batch.recno));
            out[i] = o;
        } else {
            out[i] = omission_from(batch.recno, last(k, batch.recno));
        }
    }
    return true;
}

template <std::size_t K>
void number_omissions(const period_set& at, std::int32_t* out) {
    positions();
    if (batch_omissions(
            at, out, K, [](std::int32_t x) { return x; },
            [](std::int32_t v, std::int32_t recno) { return history_omissions.last_number(v, recno); }))
        return;
    omissions_over(
        at, out, [](const omission_cache::row& row) { return row.number[K - 1]; },
        [](const draw_record& d, std::int32_t recno) {
            return omission_from(recno, history_omissions.last_number(field_of(d, K), recno));
        });
}

template <std::size_t K>
void tail_omissions(const period_set& at, std::int32_t* out) {
    positions();
    if (batch_omissions(
            at, out, K, [](std::int32_t x) { return x % 10; },
            [](std::int32_t t, std::int32_t recno) { return history_omissions.last_tail(t, recno); }))
        return;
    omissions_over(
        at, out, [](const omission_cache::row& row) { return row.tail[K - 1]; },
        [](const draw_record& d, std::int32_t recno) {
            return omission_from(recno, history_omissions.last_tail(field_of(d, K) % 10, recno));
        });
}

template <std::size_t K>
void extra_omissions(const period_set& at, std::int32_t* out) {
    const int p = positions();
    extras();
    omissions_over(
        at, out, [](const omission_cache::row& row) { return row.extra[K - 1]; },
        [p](const draw_record& d, std::int32_t recno) {
            return omission_from(recno, history_omissions.last_extra(field_of(d, p + static_cast<int>(K)), recno));
        });
}

void omission_sums(const period_set& at, std::int32_t* out) {
    const int p = positions();
    omissions_over(
        at, out,
        [p](const omission_cache::row& row) {
            std::int32_t sum = 0;
            for (std::size_t i = 0; i < static_cast<std::size_t>(p); ++i) sum = checked_add(sum, row.number[i]);
            return sum;
        },
        [p](const draw_record& d, std::int32_t recno) {
            std::int32_t sum = 0;
            for (int i = 1; i <= p; ++i)
                sum = checked_add(sum, omission_from(recno, history_omissions.last_number(field_of(d, i), recno)));
            return sum;
        });
}

}  // namespace

std::int32_t z_ylhz() {
    const int p = positions();
    cursor_guard keep(working_draw_data);
    const omission_cache::row* row = current_omissions();
    if (row == nullptr) return 0;
    std::int32_t sum = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(p); ++i) sum = checked_add(sum, row->number[i]);
    return sum;
}

// ---------------------------------------------------------------- relations to the previous draw

namespace {


std::int32_t z_twycgs_at(const draw_pair& d) {
    const int p = positions();
    const draw_numbers now = numbers_of(d.now, p);
    const draw_numbers before = numbers_of(d.before, p);
    std::int32_t count = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(p); ++i)
        if (now.x[i] == before.x[i]) ++count;
    return count;
}

std::int32_t z_cmgs_at(const draw_pair& d) {
    const int p = positions();
    if (d.recno <= 1) return 0;
    const draw_numbers now = numbers_of(d.now, p);
    const draw_numbers before = numbers_of(d.before, p);
    std::int32_t count = 0;
    for (std::int32_t x : now) {
        // without a branch on the numbers, which a batch cannot predict
        bool found = false;
        for (std::int32_t y : before) found |= y == x;
        count += found ? 1 : 0;
    }
    return count;
}

std::int32_t z_nmzs_at(const draw_pair& d) {
    const int p = positions();
    const draw_numbers now = numbers_of(d.now, p);
    const draw_numbers before = numbers_of(d.before, p);
    std::int32_t count = 0;
    for (std::int32_t x : now) {
        const bool neighbour = std::any_of(before.begin(), before.end(), [x](std::int32_t y) {
            const std::int64_t d = static_cast<std::int64_t>(x) - y;
            return d == 1 || d == -1;
        });
        if (neighbour) ++count;
    }
    return count;
}

std::int32_t z_szycgs_at(const draw_pair& d) {
    const int p = positions();
    const std::array<bool, 10> before = tails_of(numbers_of(d.before, p));
    std::int32_t count = 0;
    // a number above 9 is taken by its tail, like the previous draw's numbers
    for (std::int32_t x : numbers_of(d.now, p))
        if (before[tail_digit(x)]) ++count;
    return count;
}

struct tail_pair {
    std::array<bool, 10> now;
    std::array<bool, 10> before;
};

tail_pair tails_now_and_before(const draw_pair& d) {
    const int p = positions();
    return {tails_of(numbers_of(d.now, p)), tails_of(numbers_of(d.before, p))};
}

std::int32_t z_xlgs_at(const draw_pair& d) {
    const tail_pair t = tails_now_and_before(d);
    std::int32_t count = 0;
    for (std::size_t k = 0; k < 10; ++k) {
        if (!t.now[k]) continue;
        if (k > 0 && t.before[k - 1]) ++count;
        if (k < 9 && t.before[k + 1]) ++count;
    }
    return count;
}

std::int32_t z_zxlgs_at(const draw_pair& d) {
    const tail_pair t = tails_now_and_before(d);
    std::int32_t count = 0;
    for (std::size_t k = 0; k < 9; ++k)
        if (t.now[k] && t.before[k + 1]) ++count;
    return count;
}

std::int32_t z_yxlgs_at(const draw_pair& d) {
    const tail_pair t = tails_now_and_before(d);
    std::int32_t count = 0;
    for (std::size_t k = 1; k < 10; ++k)
        if (t.now[k] && t.before[k - 1]) ++count;
    return count;
}

// The largest distance of a number of `now` to its nearest number of `before`.
std::int32_t largest_nearest_distance(const draw_numbers& now, const draw_numbers& before) {
    std::int32_t largest = 0;
    for (std::int32_t x : now) {
        std::int32_t nearest = 255;
        for (std::int32_t y : before) nearest = std::min(nearest, checked_abs(checked_sub(x, y)));
        largest = std::max(largest, nearest);
    }
    return largest;
}

std::int32_t z_pd_at(const draw_pair& d) {
    const int p = positions();
    if (d.recno <= 1) return 0;
    return largest_nearest_distance(numbers_of(d.now, p), numbers_of(d.before, p));
}

std::int32_t f_pd_at(const draw_pair& d) {
    const int p = positions();
    const int e = extras();
    if (d.recno <= 1) return 0;
    return largest_nearest_distance(extras_of(d.now, p, e),
                                    extras_of(d.before, p, e));
}

// A relation of the current draw to the previous one; the positions are
// checked before the cursor is touched, as always.
std::int32_t relation_at_cursor(std::int32_t (*relation)(const draw_pair&)) {
    positions();
    cursor_guard keep(working_draw_data);
    return relation(current_pair());
}

}  // namespace

std::int32_t z_twycgs() { return relation_at_cursor(&z_twycgs_at); }
std::int32_t z_cmgs() { return relation_at_cursor(&z_cmgs_at); }
std::int32_t z_nmzs() { return relation_at_cursor(&z_nmzs_at); }
std::int32_t z_szycgs() { return relation_at_cursor(&z_szycgs_at); }
std::int32_t z_xlgs() { return relation_at_cursor(&z_xlgs_at); }
std::int32_t z_zxlgs() { return relation_at_cursor(&z_zxlgs_at); }
std::int32_t z_yxlgs() { return relation_at_cursor(&z_yxlgs_at); }
std::int32_t z_pd() { return relation_at_cursor(&z_pd_at); }

std::int32_t f_pd() {
    positions();
    extras();  // also checked before the cursor is touched
    return relation_at_cursor(&f_pd_at);
}

// ---------------------------------------------------------------- cold, warm and hot

namespace {

enum class heat { cold, warm, hot };

bool has_heat(std::int32_t count, std::int32_t cold_bound, std::int32_t hot_bound, heat h) {
    switch (h) {
        case heat::cold: return count <= cold_bound;
        // cold first: a count that is both at most the cold bound and at
        // least the hot bound is cold only
        case heat::warm: return cold_bound < count && count < hot_bound;
        case heat::hot: return cold_bound < count && count >= hot_bound;
    }
    return false;
}

// The records of the window: up to `periods` records before record recno,
// the nearest first.
template <class Visit>
void for_each_window_draw(std::int32_t recno, std::int32_t periods, Visit visit) {
    std::int32_t seen = 0;
    for (std::int32_t q = recno - 1; q >= 1 && seen < periods; --q, ++seen) visit(record(q));
}

std::size_t counted_number(std::int32_t x) {
    check_index(x, 0, max_counted_number);
    return static_cast<std::size_t>(x);
}

// The numbers' counts over the window before record recno.
std::array<std::int32_t, max_counted_number + 1> number_counts(std::int32_t recno, int p) {
    std::array<std::int32_t, max_counted_number + 1> counts{};
    for_each_window_draw(recno, lwr_settings[number_periods], [&](const draw_record& d) {
        for (std::int32_t x : numbers_of(d, p)) ++counts[counted_number(x)];
    });
    return counts;
}

std::int32_t numbers_with_heat(const draw_record& now, int p, const std::array<std::int32_t, max_counted_number + 1>& counts,
                               heat h) {
    std::int32_t result = 0;
    for (std::int32_t x : numbers_of(now, p))
        if (has_heat(counts[counted_number(x)], lwr_settings[number_cold], lwr_settings[number_hot], h)) ++result;
    return result;
}

std::int32_t number_heat_count(heat h) {
    const int p = positions();
    cursor_guard keep(working_draw_data);
    return numbers_with_heat(record(current_recno()), p, number_counts(current_recno(), p), h);
}

// The tails' counts over the window before record recno. every_position:
// each position adds to its tail; otherwise each tail of a period adds once.
std::array<std::int32_t, 10> tail_counts(std::int32_t recno, int p, bool every_position) {
    std::array<std::int32_t, 10> counts{};
    for_each_window_draw(recno, lwr_settings[tail_periods], [&](const draw_record& d) {
        const draw_numbers n = numbers_of(d, p);
        if (every_position) {
            for (std::int32_t x : n) ++counts[tail_digit(x)];
        } else {
            const std::array<bool, 10> has = tails_of(n);
            for (std::size_t t = 0; t < 10; ++t)
                if (has[t]) ++counts[t];
        }
    });
    return counts;
}

std::int32_t tails_with_heat(const draw_record& now, int p, const std::array<std::int32_t, 10>& counts, heat h) {
    std::int32_t result = 0;
    for (std::int32_t x : numbers_of(now, p))
        if (has_heat(counts[tail_digit(x)], lwr_settings[tail_cold], lwr_settings[tail_hot], h)) ++result;
    return result;
}

std::int32_t tail_heat_count(heat h, bool every_position) {
    const int p = positions();
    cursor_guard keep(working_draw_data);
    return tails_with_heat(record(current_recno()), p, tail_counts(current_recno(), p, every_position), h);
}

// A batch's count of numbers with a heat, position column by position column:
// the heat of each number that can occur looked up once (the window's counts
// are the batch's), then only a table read per number. A number outside the
// table raises, and the per-candidate count then decides. False without
// columns.
template <std::int32_t Largest, class HasHeat>
bool heats_over_columns(const candidate_view& batch, int p, std::int32_t* out, HasHeat has) {
    if (batch.columns == nullptr) return false;
    std::array<std::uint8_t, Largest + 1> hot{};
    for (std::int32_t x = 0; x <= Largest; ++x) hot[static_cast<std::size_t>(x)] = has(x) ? 1 : 0;
    const std::size_t n = batch.records.size();
    std::fill_n(out, n, 0);
    for (int i = 0; i < p; ++i) {
        const std::int32_t* __restrict x = batch.field_column(i + 1);
        std::uint32_t outside = 0;
        for (std::size_t k = 0; k < n; ++k) outside |= static_cast<std::uint32_t>(x[k]) > static_cast<std::uint32_t>(Largest) ? 1U : 0U;
        if (outside != 0) throw range_error("下标越界");
        for (std::size_t k = 0; k < n; ++k) out[k] += hot[static_cast<std::size_t>(x[k])];
    }
    return true;
}

// Over a period set: for records, each record's own window; for a batch, the
// window before the candidates' record counted once for all of them.
template <heat H>
void number_heats(const period_set& at, std::int32_t* out) {
    const int p = positions();
    if (at.candidates != nullptr) {
        const auto counts = number_counts(at.candidates->recno, p);
        if (heats_over_columns<max_counted_number>(*at.candidates, p, out, [&](std::int32_t x) {
                return has_heat(counts[counted_number(x)], lwr_settings[number_cold], lwr_settings[number_hot], H);
            }))
            return;
        for (std::size_t i = 0; i < at.candidates->records.size(); ++i)
            out[i] = numbers_with_heat(at.candidates->records[i], p, counts, H);
        return;
    }
    for (std::int32_t r = at.first; r <= at.last; ++r)
        out[r - at.first] = numbers_with_heat(record(r), p, number_counts(r, p), H);
}

template <heat H, bool EveryPosition>
void tail_heats(const period_set& at, std::int32_t* out) {
    const int p = positions();
    if (at.candidates != nullptr) {
        const auto counts = tail_counts(at.candidates->recno, p, EveryPosition);
        if (heats_over_columns<99>(*at.candidates, p, out, [&](std::int32_t x) {
                return has_heat(counts[tail_digit(x)], lwr_settings[tail_cold], lwr_settings[tail_hot], H);
            }))
            return;
        for (std::size_t i = 0; i < at.candidates->records.size(); ++i)
            out[i] = tails_with_heat(at.candidates->records[i], p, counts, H);
        return;
    }
    for (std::int32_t r = at.first; r <= at.last; ++r)
        out[r - at.first] = tails_with_heat(record(r), p, tail_counts(r, p, EveryPosition), H);
}

// A relation to the previous draw over a period set: each record with the one
// before it; each candidate with the last record of the history.
template <std::int32_t (*F)(const draw_pair&)>
void relations(const period_set& at, std::int32_t* out) {
    if (at.candidates != nullptr) {
        const candidate_view& batch = *at.candidates;
        if constexpr (F == &z_twycgs_at || F == &z_cmgs_at) {
            // the two counts every condition list asks for, position column
            // by position column against the last draw
            if (batch.columns != nullptr && batch.recno > 1) {
                const int p = positions();
                const draw_numbers before = numbers_of(record(batch.recno - 1), p);
                const std::size_t n = batch.records.size();
                std::fill_n(out, n, 0);
                for (int i = 0; i < p; ++i) {
                    const std::int32_t* __restrict x = batch.field_column(i + 1);
                    if constexpr (F == &z_twycgs_at) {
                        const std::int32_t b = before.x[static_cast<std::size_t>(i)];
                        for (std::size_t k = 0; k < n; ++k) out[k] += x[k] == b ? 1 : 0;
                    } else if (p == 3) {
                        // unrolled for the common game, so the loop runs on vectors
                        const std::int32_t b0 = before.x[0], b1 = before.x[1], b2 = before.x[2];
                        for (std::size_t k = 0; k < n; ++k) out[k] += x[k] == b0 || x[k] == b1 || x[k] == b2 ? 1 : 0;
                    } else {
                        for (std::size_t k = 0; k < n; ++k) {
                            bool found = false;
                            for (std::int32_t y : before) found |= x[k] == y;
                            out[k] += found ? 1 : 0;
                        }
                    }
                }
                return;
            }
        }
        if (batch.packed != nullptr && batch.recno > 1) {
            // each candidate's packed fields into one record that stays in
            // the cache, instead of reading the wide records one by one
            draw_record now{};
            const draw_record& before = record(batch.recno - 1);
            for (std::size_t i = 0; i < batch.records.size(); ++i) {
                std::copy(batch.packed[i].fields.begin(), batch.packed[i].fields.end(), now.fields.begin());
                out[i] = F({now, before, batch.recno});
            }
            return;
        }
        for (std::size_t i = 0; i < batch.records.size(); ++i) {
            const draw_record& now = batch.records[i];
            out[i] = F({now, batch.recno > 1 ? record(batch.recno - 1) : now, batch.recno});
        }
        return;
    }
    for (std::int32_t r = at.first; r <= at.last; ++r) out[r - at.first] = F({record(r), record(r > 1 ? r - 1 : r), r});
}

}  // namespace

std::int32_t z_lwr_lmgs() { return number_heat_count(heat::cold); }
std::int32_t z_lwr_wmgs() { return number_heat_count(heat::warm); }
std::int32_t z_lwr_rmgs() { return number_heat_count(heat::hot); }
std::int32_t z_whlwr_lmgs_0() { return tail_heat_count(heat::cold, false); }
std::int32_t z_whlwr_wmgs_0() { return tail_heat_count(heat::warm, false); }
std::int32_t z_whlwr_rmgs_0() { return tail_heat_count(heat::hot, false); }
std::int32_t z_whlwr_lmgs_1() { return tail_heat_count(heat::cold, true); }
std::int32_t z_whlwr_wmgs_1() { return tail_heat_count(heat::warm, true); }
std::int32_t z_whlwr_rmgs_1() { return tail_heat_count(heat::hot, true); }

void (*history_many_of(std::int32_t (*routine)()))(const period_set& at, std::int32_t* out) {
    struct entry {
        std::int32_t (*routine)();
        void (*many)(const period_set&, std::int32_t*);
    };
    static constexpr entry table[] = {
        {&z_num1yl_toall, &number_omissions<1>},   {&z_num2yl_toall, &number_omissions<2>},
        {&z_num3yl_toall, &number_omissions<3>},   {&z_num4yl_toall, &number_omissions<4>},
        {&z_num5yl_toall, &number_omissions<5>},   {&z_num6yl_toall, &number_omissions<6>},
        {&z_num7yl_toall, &number_omissions<7>},   {&z_num1wsyl_toall, &tail_omissions<1>},
        {&z_num2wsyl_toall, &tail_omissions<2>},   {&z_num3wsyl_toall, &tail_omissions<3>},
        {&z_num4wsyl_toall, &tail_omissions<4>},   {&z_num5wsyl_toall, &tail_omissions<5>},
        {&z_num6wsyl_toall, &tail_omissions<6>},   {&z_num7wsyl_toall, &tail_omissions<7>},
        {&f_num1yl_toall, &extra_omissions<1>},    {&f_num2yl_toall, &extra_omissions<2>},
        {&z_ylhz, &omission_sums},
        {&z_twycgs, &relations<&z_twycgs_at>},     {&z_cmgs, &relations<&z_cmgs_at>},
        {&z_nmzs, &relations<&z_nmzs_at>},         {&z_szycgs, &relations<&z_szycgs_at>},
        {&z_xlgs, &relations<&z_xlgs_at>},         {&z_zxlgs, &relations<&z_zxlgs_at>},
        {&z_yxlgs, &relations<&z_yxlgs_at>},       {&z_pd, &relations<&z_pd_at>},
        {&f_pd, &relations<&f_pd_at>},
        {&z_lwr_lmgs, &number_heats<heat::cold>},  {&z_lwr_wmgs, &number_heats<heat::warm>},
        {&z_lwr_rmgs, &number_heats<heat::hot>},
        {&z_whlwr_lmgs_0, &tail_heats<heat::cold, false>}, {&z_whlwr_wmgs_0, &tail_heats<heat::warm, false>},
        {&z_whlwr_rmgs_0, &tail_heats<heat::hot, false>},  {&z_whlwr_lmgs_1, &tail_heats<heat::cold, true>},
        {&z_whlwr_wmgs_1, &tail_heats<heat::warm, true>},  {&z_whlwr_rmgs_1, &tail_heats<heat::hot, true>},
    };
    for (const entry& e : table)
        if (e.routine == routine) return e.many;
    return nullptr;
}

}  // namespace builtin
}  // namespace luvaro
