/*
 * Turns past draws and a scheme (a lucky number and a seed) into recommended bets or numbers,
 * scores them against real draws and formats the results as text. Schemes live in small binary
 * files. For bets, earlier draws become 1-based places in a table that is computed, not stored;
 * the scheme shifts those places and the results are turned back into numbers. For the grid, the
 * same places drive a shuffle of the number range. Ranges, position counts and the extra table are
 * globals of the current game, so they must match the history passed in before a recommendation is
 * asked for.
 */
#include "forecast/recommendation.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "data/data_globals.h"
#include "data/draw_text.h"
#include "data/game_table.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/little_endian.h"
#include "platform/refused_files.h"

namespace luvaro {

namespace {

// a mod m into 0 .. m-1 for any sign of a (a scheme file may hold anything).
std::int64_t mod_of(std::int64_t a, std::int64_t m) { return ((a % m) + m) % m; }

// Pads only 0 to 9, so 7 gives "07"; negative values and values of three digits come out as they
// are.
std::string two_digits(std::int32_t v) {
    std::string s;
    if (v >= 0 && v < 10) s.push_back('0');
    s += std::to_string(v);
    return s;
}

// C(n, k) for the ranges a bet can hold: numbers of a byte, at most nine of them.
constexpr int max_choose_n = 256;
constexpr int max_choose_k = 9;
using choose_table = std::array<std::array<std::int64_t, max_choose_k + 1>, max_choose_n + 1>;
// Pascal's triangle, built at compile time. Zero-filling matters: for k == n the sum reads C(n-1,
// n), which must be 0. Row 0 skips the inner loop, so n - 1 is not used as an index there. The
// largest entry, C(256, 9), is about 1.1e16 and fits 64 bits.
constexpr choose_table make_choose_table() {
    choose_table c{};
    for (int n = 0; n <= max_choose_n; ++n) {
        c[static_cast<std::size_t>(n)][0] = 1;
        for (int k = 1; k <= max_choose_k && k <= n; ++k)
            c[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)] =
                c[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(k - 1)] +
                c[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(k)];
    }
    return c;
}
constexpr choose_table choose_values = make_choose_table();

// C(n, k); 0 when k > n.
std::int64_t choose(std::int64_t n, int k) {
    // Arguments outside the table give 0 instead of an out-of-range read; the block loop in
    // zntj_entry_numbers can ask for such values.
    if (n < 0 || k < 0 || n > max_choose_n || k > max_choose_k || k > n) return 0;
    return choose_values[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

}  // namespace

// Eight bytes per scheme, lucky number first and then seed, both 32-bit little-endian.
// decode_zntj_schemes reads at fixed offsets, so the order here must match it.
std::string encode_zntj_schemes(const zntj_schemes& s) {
    std::string out;
    out.reserve(zntj_file_size);
    for (const zntj_scheme& x : s) {
        append_le32(out, x.lucky);
        append_le32(out, x.seed);
    }
    return out;
}

// Too few bytes give nullopt; surplus bytes are ignored. The values are not judged here, that is
// left to zntj_schemes_problem.
std::optional<zntj_schemes> decode_zntj_schemes(std::string_view bytes) {
    if (bytes.size() < zntj_file_size) return std::nullopt;
    zntj_schemes s{};
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i].lucky = le32_at(bytes, 8 * i);
        s[i].seed = le32_at(bytes, 8 * i + 4);
    }
    return s;
}

// The flag picks both the folder entry's stem and its extension: game 3 gives save/fstj3.fs when
// multiple, otherwise save/dztj3.dz.
std::string zntj_scheme_path(bool multiple, int game) {
    return program_file(std::string(multiple ? "save/fstj" : "save/dztj") + std::to_string(game) + (multiple ? ".fs" : ".dz"));
}

zntj_schemes default_zntj_schemes(std::int32_t combination_count,
                                  const std::function<std::int32_t(std::int32_t, std::int32_t)>& draw) {
    zntj_schemes s{};
    // One draw per scheme. The lower limit of 1 on the upper bound keeps the range valid when
    // combination_count is 0, which is what a shape too large to count yields.
    for (zntj_scheme& x : s) x = {8, draw(1, std::max(1, combination_count))};
    return s;
}

// Reports the first bad value only, naming the scheme by its 1-based number. An empty string means
// that the page passed.
std::string zntj_schemes_problem(const zntj_schemes& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::string which = "第" + std::to_string(i + 1) + "个方案的";
        // the lucky number is set only through 1..100, the seed drawn or
        // searched from 1 on
        if (s[i].lucky < 1 || s[i].lucky > 100)
            return which + "幸运数字 " + std::to_string(s[i].lucky) + " 不在1~100之间";
        if (s[i].seed < 1) return which + "种子数 " + std::to_string(s[i].seed) + " 不是正数";
    }
    return {};
}

// Does not pass on standard exceptions: a failure ends up in message while schemes still holds the
// defaults, so the caller has a usable page either way.
zntj_page_load load_zntj_page(const std::string& path, const zntj_schemes& defaults) {
    zntj_page_load r;
    r.schemes = defaults;
    try {
        if (!file_exists(path)) {
            // created is set after the write, so a failed write leaves it false and reports the
            // error in message.
            write_file_atomic(path, encode_zntj_schemes(defaults));
            r.created = true;
            return r;
        }
        // A throw from the read skips this assignment, which is how the defaults survive a damaged
        // file.
        r.schemes = read_zntj_file(path);
    } catch (const std::exception& e) {
        r.message = e.what();
    }
    return r;
}

// Throws io_error when the file can't be read, is too short or holds values out of range. The
// result is assigned only after the checks pass, so no half-read page is returned. The work runs
// inside refuse_file_on_error so that a failure is tied to this path.
zntj_schemes read_zntj_file(const std::string& path) {
    zntj_schemes schemes{};
    refuse_file_on_error(path, [&] {
        std::optional<zntj_schemes> s;
        try {
            // Only the first 160 bytes count; a larger file is not read whole.
            s = decode_zntj_schemes(read_file(path, max_zntj_file_bytes));
        } catch (const error& e) {
            // Rethrown with the same added text as the two refusals below, so the three kinds of
            // failure read alike.
            throw io_error(std::string(e.what()) + "\n" + refused_file_kept_text);
        }
        if (!s) throw io_error("方案文件" + path + "不足160字节，未能读取\n" + refused_file_kept_text);
        if (const std::string problem = zntj_schemes_problem(*s); !problem.empty())
            throw io_error("方案文件" + path + "已损坏，未能读取：" + problem + "\n" + refused_file_kept_text);
        schemes = *s;
    });
    return schemes;
}

std::string zntj_file_name(const std::string& chosen, bool multiple) {
    const std::string ext = multiple ? ".fs" : ".dz";
    return chosen.find(ext) == std::string::npos ? chosen + ext : chosen;
}

// For a sum of zero or more the result stays within 1..100, the range a lucky number may have:
// value 99 with key code 65 gives 164 % 100 + 1 = 65.
std::int32_t qqq_step(std::int32_t value, int key_code) { return ((value + key_code) % 100) + 1; }

// Only the upper limit is applied: 150 becomes 100 with a message, while anything up to 100 comes
// back unchanged with an empty message.
lucky_entry checked_lucky(std::int32_t typed) {
    if (typed > 100) return {100, "幸运数字取值范围是1~100"};
    return {typed, {}};
}

// Number of table entries, or 0 when the shape is malformed or the count does not fit 32 bits;
// callers use 0 as "no table". Three positions over 0..9 give 10^3 = 1000 ordered tuples, and five
// positions over 1..35 as combinations give C(35, 5) = 324632.
std::int32_t zntj_table_shape::count() const {
    if (positions < 1 || hi < lo) return 0;
    // Widened before the subtraction, since hi - lo + 1 can exceed 32 bits.
    const std::int64_t base = static_cast<std::int64_t>(hi) - lo + 1;
    if (combinations) {
        // These limits keep base at 256 or less and positions within the columns of choose_values.
        // They also ensure that each number fits the byte it is stored in.
        if (lo < 0 || hi > 255 || positions > max_choose_k) return 0;
        const std::int64_t total = choose(base, positions);
        return total > std::numeric_limits<std::int32_t>::max() ? 0 : static_cast<std::int32_t>(total);
    }
    std::int64_t total = 1;
    for (int p = 0; p < positions; ++p) {
        total *= base;
        // Tested after each factor, not once at the end: with total below 2^31 and base at most
        // 2^32, the next product still fits 64 bits.
        if (total > std::numeric_limits<std::int32_t>::max()) return 0;
    }
    return static_cast<std::int32_t>(total);
}

// A range reaching 10 or more is treated as sets, where order does not matter and numbers do not
// repeat. A range within single digits is treated as ordered tuples that may repeat.
zntj_table_shape zntj_shape_of(int positions, std::int32_t lo, std::int32_t hi) { return {positions, lo, hi, hi >= 10}; }

zntj_table_shape current_zntj_shape() { return zntj_shape_of(position_count, main_min, main_max); }

// Ranks a draw in the table, counting from 1; 0 means that it has no place. With combinations of
// three from 1..5, the set {2, 3, 5} is preceded by the C(4, 2) = 6 sets starting with 1 and by
// {2, 3, 4}, so its place is 8. zntj_entry_numbers is the inverse and must keep the same order.
std::int32_t zntj_place_of(const zntj_table_shape& shape, std::span<const std::uint8_t> numbers) {
    // A positive count also guarantees that positions is within the size of the set array used for
    // combinations.
    if (shape.count() < 1 || numbers.size() < static_cast<std::size_t>(shape.positions)) return 0;
    const std::int64_t base = static_cast<std::int64_t>(shape.hi) - shape.lo + 1;
    if (shape.combinations) {
        std::array<std::int32_t, max_choose_k> set{};
        const auto k = static_cast<std::size_t>(shape.positions);
        for (std::size_t p = 0; p < k; ++p) set[p] = numbers[p];
        // Sorting makes the place independent of the order in which the numbers were drawn.
        std::sort(set.begin(), set.begin() + static_cast<std::ptrdiff_t>(k));
        // Entries that start lower come first: before the set stand, for each
        // place i, the sets that agree up to i and hold a smaller number there.
        std::int64_t index = 0;
        std::int64_t previous = -1;
        for (std::size_t i = 0; i < k; ++i) {
            const std::int64_t v = static_cast<std::int64_t>(set[i]) - shape.lo;
            // After the sort a repeated number shows up as v == previous, so duplicates are
            // refused along with numbers outside the range.
            if (v < 0 || v >= base || v <= previous) return 0;
            const int rest = static_cast<int>(k - i - 1);
            for (std::int64_t smaller = previous + 1; smaller < v; ++smaller) index += choose(base - 1 - smaller, rest);
            previous = v;
        }
        return static_cast<std::int32_t>(index + 1);
    }
    std::int64_t index = 0;
    for (int p = 0; p < shape.positions; ++p) {
        const std::int32_t v = numbers[static_cast<std::size_t>(p)];
        if (v < shape.lo || v > shape.hi) return 0;
        // Reads the tuple as digits in the given base, first position highest: 4, 0, 7 over 0..9
        // gives index 407 and place 408.
        index = index * base + (v - shape.lo);
    }
    return static_cast<std::int32_t>(index + 1);
}

// Expects an entry from 1 to shape.count(). For combinations of three from 1..5, entry 8 starts
// with rest 7: skipping the 6 sets that start with 1 leaves rest 1 and picks 2, then 3 is taken as
// its block of 2 is larger than 1, then skipping 4 leaves 0 and picks 5.
void zntj_entry_numbers(const zntj_table_shape& shape, std::int32_t entry, std::span<std::uint8_t> out) {
    if (shape.combinations) {
        const std::int64_t base = static_cast<std::int64_t>(shape.hi) - shape.lo + 1;
        const int k = std::min(shape.positions, static_cast<int>(out.size()));
        std::int64_t rest = static_cast<std::int64_t>(entry) - 1;
        std::int64_t v = 0;
        for (int i = 0; i < k; ++i) {
            // Skip the blocks of sets that hold a smaller number at this place.
            const int after = shape.positions - i - 1;
            // The bound on v is needed for an entry past the end: above the top number choose
            // returns 0, rest >= 0 would stay true and the loop would not stop.
            for (std::int64_t block = choose(base - 1 - v, after); rest >= block && v < base - 1; block = choose(base - 1 - v, after)) {
                rest -= block;
                ++v;
            }
            out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(shape.lo + v);
            // The next number must be larger than this one, which keeps the set ascending and free
            // of repeats.
            ++v;
        }
        return;
    }
    const std::int32_t base = shape.hi - shape.lo + 1;
    std::int32_t rest = entry - 1;
    // The last position is the lowest digit.
    for (int p = std::min(shape.positions, static_cast<int>(out.size())) - 1; p >= 0; --p) {
        out[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(shape.lo + rest % base);
        rest /= base;
    }
}

// A shape without positions or with an inverted range gives no refusal here, although its count is
// 0 as well.
std::optional<std::string> zntj_shape_refusal(const zntj_table_shape& shape) {
    if (shape.positions < 1 || shape.hi < shape.lo || shape.count() > 0) return std::nullopt;
    return "本彩种" + std::to_string(shape.positions) + "个位置的号码组合数超过2147483647，不能进行智能推荐";
}

void rebuild_zntj_tables() {
    combination_count = 0;
    // The builder's table of every tuple where it fits, as the shell said when
    // the window was opened; the recommendation works from its own shape.
    const std::int32_t tuples = zntj_table_shape{position_count, main_min, main_max, false}.count();
    // When the tuples don't fit, combination_count stays at the 0 set above. Recommendations still
    // work, because recommend_bets takes its count from current_zntj_shape.
    if (tuples > 0 && tuples <= combination_table_size) build_combination_table();
    extra_combination_count = 0;
    if (has_extra != 0 && extra_count > 0) {
        std::array<std::uint8_t, 3> buffer{};
        build_extra_combination_table(buffer, 0, extra_max - extra_min + 1);
    }
}

std::vector<zntj_bet_entry> zntj_bet_entries(const zntj_places& p, const zntj_scheme& s, std::int32_t n,
                                             std::int32_t combination_count, std::int32_t extra_count) {
    std::vector<zntj_bet_entry> out;
    zntj_bet_entries_into(p.main, p.extra, s, n, combination_count, extra_count, out);
    return out;
}

// Gives at most one entry per known earlier draw, so a short history yields fewer than n. The
// output vector is cleared first and can be reused between calls. With no places or no table it is
// left empty.
void zntj_bet_entries_into(std::span<const std::int32_t> main, std::span<const std::int32_t> extra, const zntj_scheme& s,
                           std::int32_t n, std::int32_t combination_count, std::int32_t extra_count,
                           std::vector<zntj_bet_entry>& out) {
    out.clear();
    if (main.empty() || combination_count <= 0) return;
    // The newest place sets one offset for the whole batch. With places 408 and 13, lucky 8, seed
    // 5 and 1000 entries, base is 3264 + 4 = 3268, and the entries are 3676 % 1000 + 1 = 677 and
    // 3281 % 1000 + 1 = 282. The product is taken in 64 bits because the place can be near the
    // 32-bit limit.
    const std::int64_t base = static_cast<std::int64_t>(main[0]) * s.lucky + s.seed - 1;
    const auto count = static_cast<std::size_t>(std::max(0, n));
    for (std::size_t k = 0; k < count && k < main.size(); ++k) {
        zntj_bet_entry e;
        e.main = static_cast<std::int32_t>(mod_of(main[k] + base, combination_count) + 1);
        // Extras use the same base, from the main place, but wrap by their own table size.
        if (extra_count > 0 && k < extra.size())
            e.extra = static_cast<std::int32_t>(mod_of(extra[k] + base, extra_count) + 1);
        out.push_back(e);
    }
}

// Walks back from the draw before record, newest first, and stops at record 1. The record itself
// is left out, so it may be one past the last draw when the coming one is forecast.
zntj_places zntj_places_before(const t_s_dm& h, std::int32_t record, std::int32_t n) {
    zntj_places p;
    const int extras = has_extra != 0 ? extra_count : 0;
    const zntj_table_shape shape = current_zntj_shape();
    for (std::int32_t k = 1; k <= n && record - k >= 1; ++k) {
        const draw_record& d = h.Record(record - k);
        p.main.push_back(zntj_place_of(shape, drawn_numbers(d, position_count, 0).numbers));
        if (extras > 0) {
            std::array<std::uint8_t, 3> ex{};
            // Slot 0 stays 0 and the extras go into slots 1 and 2, so at most two are looked up.
            for (int j = 1; j <= extras && j < 3; ++j)
                ex[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(d.fields[static_cast<std::size_t>(position_count + j)]);
            p.extra.push_back(find_extra_combination(ex));
        }
    }
    return p;
}

// Recommends up to n bets for a record from the draws before it: places, then shifted entries,
// then numbers. extra_combination_count and extra_combination_table must already be filled for the
// current game, see rebuild_zntj_tables.
std::vector<zntj_bet> recommend_bets(const t_s_dm& h, std::int32_t record, const zntj_scheme& s, std::int32_t n) {
    const int extras = has_extra != 0 ? extra_count : 0;
    const zntj_table_shape shape = current_zntj_shape();
    const zntj_places p = zntj_places_before(h, record, n);
    std::vector<zntj_bet> bets;
    for (const zntj_bet_entry& e : zntj_bet_entries(p, s, n, shape.count(), extras > 0 ? extra_combination_count : 0)) {
        zntj_bet b;
        zntj_entry_numbers(shape, e.main, std::span(b.numbers).first(static_cast<std::size_t>(std::clamp(position_count, 0, 8))));
        if (extras > 0 && e.extra > 0) {
            // Two extras at most, and none beyond the ninth slot of the bet, where they follow
            // straight after the main numbers.
            for (int j = 0; j < extras && j < 2 && position_count + j < 9; ++j)
                b.numbers[static_cast<std::size_t>(position_count + j)] =
                    extra_combination_table[static_cast<std::size_t>(e.extra)][static_cast<std::size_t>(j)];
        }
        bets.push_back(b);
    }
    return bets;
}

// Lotto numbers are padded and spaced, "01 05 12 + 03"; other games run their digits together,
// "407 + 03". Extras are padded in both.
std::string zntj_bet_line(const zntj_bet& b, int positions, int extras, bool lotto) {
    std::string s;
    for (int i = 0; i < positions; ++i) {
        const int v = b.numbers[static_cast<std::size_t>(i)];
        if (lotto) {
            if (i > 0) s += ' ';
            s += two_digits(v);
        } else {
            s += std::to_string(v);
        }
    }
    for (int j = 0; j < extras; ++j) {
        s += j == 0 ? " + " : " ";
        s += two_digits(b.numbers[static_cast<std::size_t>(positions + j)]);
    }
    return s;
}

zntj_bet drawn_numbers(const draw_record& draw, int positions, int extras) {
    zntj_bet d;
    // Field 0 of a record is the issue number, so the drawn numbers start at field 1. Main numbers
    // and extras lie side by side, as in a recommended bet, which lets bet_hits compare slot by
    // slot.
    for (int i = 0; i < positions + extras && i < 9; ++i)
        d.numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(draw.fields[static_cast<std::size_t>(i + 1)]);
    return d;
}

zntj_hits bet_hits(const zntj_bet& b, const draw_record& draw, int positions, int extras, bool any_place) {
    return bet_hits(b, drawn_numbers(draw, positions, extras), positions, extras, any_place);
}

// With any_place false a number counts only in its own position: bet 1 2 3 against draw 3 2 1
// scores 1, while with any_place true it scores 3.
zntj_hits bet_hits(const zntj_bet& b, const zntj_bet& drawn, int positions, int extras, bool any_place) {
    zntj_hits h;
    for (int i = 0; i < positions; ++i) {
        const std::uint8_t mine = b.numbers[static_cast<std::size_t>(i)];
        if (!any_place) {
            if (drawn.numbers[static_cast<std::size_t>(i)] == mine) ++h.main;
            continue;
        }
        for (int j = 0; j < positions; ++j)
            if (drawn.numbers[static_cast<std::size_t>(j)] == mine) {
                ++h.main;
                // Stops at the first match, so one number of the bet scores once even if the draw
                // repeats it.
                break;
            }
    }
    // Extras are matched in any position, whatever any_place says.
    for (int i = 0; i < extras; ++i)
        for (int j = 0; j < extras; ++j)
            if (drawn.numbers[static_cast<std::size_t>(positions + i)] == b.numbers[static_cast<std::size_t>(positions + j)]) ++h.extra;
    return h;
}

std::string zntj_result_text(std::span<const zntj_bet> bets, int positions, int extras, bool two_digits_each,
                             std::string_view main_sep, std::string_view extra_sep) {
    std::string out;
    const int total = std::min(positions + extras, 9);
    for (const zntj_bet& b : bets) {
        for (int i = 0; i < total; ++i) {
            const std::int32_t v = b.numbers[static_cast<std::size_t>(i)];
            out += two_digits_each ? two_digits(v) : std::to_string(v);
            // The extra separator replaces the main one at the border between the two groups, and
            // the last number gets neither.
            if (i + 1 == positions && extras > 0) out += extra_sep;
            else if (i + 1 < total) out += main_sep;
        }
        out += "\r\n";
    }
    return out;
}

std::optional<std::int32_t> zntj_record_of_issue(const t_s_dm& h, std::int32_t issue) {
    for (std::int32_t r = 1; r <= h.RecordCount(); ++r)
        if (h.Record(r).fields[0] == issue) return r;
    return std::nullopt;
}

// Replays the scheme over past issues, newest to oldest. Each bet is tallied at main hits * 10 +
// extra hits, so 5 main and 1 extra go to index 51. If to_issue is not in the history, the tallies
// are all zero.
std::array<std::int32_t, 1000> zntj_history_tallies(
    const t_s_dm& h, std::int32_t from_issue, std::int32_t to_issue, const zntj_scheme& s, std::int32_t n,
    const std::function<bool(std::uint64_t done, std::uint64_t total)>& go_on) {
    std::array<std::int32_t, 1000> t{};
    const std::optional<std::int32_t> to = zntj_record_of_issue(h, to_issue);
    if (!to) return t;
    const int extras = has_extra != 0 ? extra_count : 0;
    const bool any_place = current_zntj_shape().combinations;
    std::uint64_t total = 0;
    // Counted beforehand so that go_on can report progress against a total. Both loops stop at the
    // first issue below from_issue, which relies on issues ascending with the record number.
    for (std::int32_t r = *to; r >= 1 && h.Record(r).fields[0] >= from_issue; --r) ++total;
    std::uint64_t done = 0;
    for (std::int32_t r = *to; r >= 1 && h.Record(r).fields[0] >= from_issue; --r) {
        for (const zntj_bet& b : recommend_bets(h, r, s, n)) {
            const zntj_hits x = bet_hits(b, h.Record(r), position_count, extras, any_place);
            // The caps of 99 and 9 keep the index within 0..999 and stop extra hits from spilling
            // into the main count.
            ++t[static_cast<std::size_t>(std::min(99, x.main) * 10 + std::min(9, x.extra))];
        }
        // Asked after the record has been tallied, so stopping early keeps what was counted so
        // far.
        if (go_on && !go_on(++done, total)) break;
    }
    return t;
}

std::string zntj_history_caption(std::int32_t from_issue, std::int32_t to_issue) {
    return "历史验证结果（预测期范围从" + std::to_string(from_issue) + "期至" + std::to_string(to_issue) + "期)";
}

std::string zntj_hit_word(const std::string& main_label) { return main_label == "位" ? "号码" : main_label; }

std::vector<std::string> zntj_history_lines(const std::array<std::int32_t, 1000>& tallies, const std::string& main_label,
                                            const std::string& extra_label) {
    std::vector<std::string> lines;
    // Going down from 999 lists the most main hits first and, among equals, the most extra hits.
    // Splitting by 10 undoes the index made in zntj_history_tallies.
    for (int i = 999; i >= 0; --i) {
        const std::int32_t c = tallies[static_cast<std::size_t>(i)];
        if (c == 0) continue;
        std::string l = "中出" + main_label + std::to_string(i / 10) + "个";
        if (i % 10 != 0) l += "，中" + std::to_string(i % 10) + "个" + extra_label;
        l += ",共" + std::to_string(c) + "注";
        lines.push_back(std::move(l));
    }
    return lines;
}

std::string zntj_prize_suffix(const zntj_hits& h, const std::string& main_label, const std::string& extra_label) {
    std::string s;
    for (int i = 0; i < h.main; ++i) s += "－";
    s += "  中出" + main_label + std::to_string(h.main) + "个；";
    if (h.extra > 0) s += "中出" + extra_label + std::to_string(h.extra) + "个";
    return s;
}

std::vector<std::int32_t> zntj_shuffle(std::span<const std::int32_t> places, const zntj_scheme& s, std::int32_t lo,
                                       std::int32_t hi) {
    std::vector<std::int32_t> list;
    zntj_shuffle_into(places, s, lo, hi, list);
    return list;
}

// Starts from lo..hi in order and only swaps, so each number stays in the list exactly once. With
// places 408 and 13, lucky 8, seed 5 and range 0..9, base is 3269: slot 0 swaps with 3677 % 10 = 7
// and slot 1 with 3282 % 10 = 2, giving 7 2 1 3 4 5 6 0 8 9.
void zntj_shuffle_into(std::span<const std::int32_t> places, const zntj_scheme& s, std::int32_t lo, std::int32_t hi,
                       std::vector<std::int32_t>& list) {
    list.clear();
    if (hi < lo) return;
    for (std::int32_t v = lo; v <= hi; ++v) list.push_back(v);
    if (places.empty()) return;
    const std::int64_t n = hi - lo + 1;
    // No - 1 here, unlike in zntj_bet_entries_into: the remainder is used directly as an index
    // from 0.
    const std::int64_t base = static_cast<std::int64_t>(places[0]) * s.lucky + s.seed;
    for (std::int32_t g = lo; g <= hi; ++g) {
        const auto k = static_cast<std::size_t>(g - lo);  // draw k+1 back
        // With fewer earlier draws than numbers, the remaining slots get no swap of their own.
        if (k >= places.size()) break;
        const auto other = static_cast<std::size_t>(mod_of(places[k] + base, n));
        std::swap(list[k], list[other]);
    }
}

std::string zntj_numbers_text(std::span<const std::int32_t> main, std::span<const std::int32_t> extra, bool lotto) {
    std::string s;
    if (!lotto) {
        // Extras are left out for these games and a space follows the last digit too: "4 0 7 ".
        for (std::int32_t v : main) s += std::to_string(v) + " ";
        return s;
    }
    // As a draw is written: "01 05 12 + 03".
    for (std::int32_t v : main) {
        if (!s.empty()) s += ' ';
        s += two_digits(v);
    }
    for (std::size_t i = 0; i < extra.size(); ++i) {
        s += i == 0 ? " + " : " ";
        s += two_digits(extra[i]);
    }
    return s;
}

// Reads back the main numbers that zntj_numbers_text writes, by fixed column, not by splitting.
// "01 05 12 + 03" with n = 5 is cut to "01 05 12" and gives 1, 5, 12, since a fourth number would
// start beyond the end.
std::vector<std::int32_t> parse_zntj_numbers(std::string_view text, std::int32_t n, bool lotto) {
    if (const std::size_t cut = text.find(" + "); cut != std::string_view::npos) text = text.substr(0, cut);
    std::vector<std::int32_t> out;
    const std::size_t width = lotto ? 3 : 2;  // each number and its separator
    for (std::int32_t i = 0; i < n; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * width;
        const std::size_t digits = lotto ? 2 : 1;
        // Only the digits have to fit, so the last number needs no separator after it.
        if (at + digits > text.size()) break;
        std::int32_t v = 0;
        for (std::size_t d = 0; d < digits; ++d) {
            const char c = text[at + d];
            // Anything but a digit ends the reading, and the numbers complete up to there are
            // returned.
            if (c < '0' || c > '9') return out;
            v = v * 10 + (c - '0');
        }
        out.push_back(v);
    }
    return out;
}

std::vector<zntj_grid_row> zntj_grid(const t_s_dm& h, std::int32_t start_record, const zntj_scheme& s, std::int32_t n) {
    std::vector<zntj_grid_row> rows;
    const bool lotto = game_table[current_game].kind == 1;
    const int extras = has_extra != 0 ? extra_count : 0;
    // The shuffle uses one earlier draw per number of the range, so the larger of the two ranges
    // decides how far back to look.
    const std::int32_t depth = std::max(main_max - main_min + 1, extras > 0 ? extra_max - extra_min + 1 : 0);
    const auto row_of = [&](std::int32_t r, std::int32_t seq) {
        const zntj_places p = zntj_places_before(h, r, depth);
        const std::vector<std::int32_t> mains = zntj_shuffle(p.main, s, main_min, main_max);
        const std::vector<std::int32_t> exs =
            extras > 0 ? zntj_shuffle(p.extra, s, extra_min, extra_max) : std::vector<std::int32_t>{};
        // Limits n to the numbers available, so that the span can't run past the shuffled list.
        const auto take = static_cast<std::size_t>(std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(mains.size())));
        const std::span<const std::int32_t> chosen(mains.data(), take);
        const std::span<const std::int32_t> chosen_extra(exs.data(), std::min<std::size_t>(exs.size(), static_cast<std::size_t>(extras)));
        zntj_grid_row row;
        row.seq = std::to_string(seq);
        // The recommended numbers are a set, whatever the game: shown ascending.
        std::vector<std::int32_t> shown(chosen.begin(), chosen.end());
        std::sort(shown.begin(), shown.end());
        row.numbers = zntj_numbers_text(shown, chosen_extra, lotto);
        // The row after the last record has no draw to compare with, so its draw and hits are not
        // filled in.
        if (r <= h.RecordCount()) {
            const draw_record& d = h.Record(r);
            row.issue = std::to_string(d.fields[0]);
            std::vector<std::int32_t> dm, de;
            for (int i = 1; i <= position_count; ++i) dm.push_back(d.fields[static_cast<std::size_t>(i)]);
            for (int j = 1; j <= extras; ++j) de.push_back(d.fields[static_cast<std::size_t>(position_count + j)]);
            // Numbers of two digits as the status bar writes a draw; digits as they were.
            if (current_zntj_shape().combinations) {
                std::vector<std::int32_t> all = dm;
                all.insert(all.end(), de.begin(), de.end());
                row.draw = format_draw(all, position_count, extras);
            } else {
                row.draw = zntj_numbers_text(dm, de, lotto);
            }
            int hit = 0, hit_extra = 0;
            // How many of the recommended numbers were drawn: a number drawn twice counts once.
            for (std::int32_t v : chosen) hit += std::find(dm.begin(), dm.end(), v) != dm.end() ? 1 : 0;
            for (std::int32_t v : chosen_extra) hit_extra += std::find(de.begin(), de.end(), v) != de.end() ? 1 : 0;
            row.hits = std::to_string(hit);
            if (extras > 0) {
                row.hits.push_back('+');
                row.hits += std::to_string(hit_extra);
            }
        } else {
            row.issue = "预测期";
        }
        rows.push_back(std::move(row));
    };
    std::int32_t seq = 1;
    // Records count from 1, hence the lower limit. A start beyond the history leaves only the
    // forecast row, which is appended in any case and continues the sequence.
    for (std::int32_t r = std::max(1, start_record); r <= h.RecordCount(); ++r) row_of(r, seq++);
    row_of(h.RecordCount() + 1, seq);
    return rows;
}

// The upper limit is the smaller of zntj_max_numbers and the numbers the game has. nullopt means
// that n is acceptable; otherwise the text states the allowed range.
std::optional<std::string> zntj_number_count_refusal(std::int32_t n, std::int32_t number_count, std::int32_t least) {
    const std::int32_t top = std::min(zntj_max_numbers, number_count);
    if (n >= least && n <= top) return std::nullopt;
    return "推荐号码个数取值范围是" + std::to_string(least) + "~" + std::to_string(top);
}

std::int32_t zntj_least_number_count() {
    // A game of kind 1 needs at least as many numbers as it has positions; the inner limit keeps
    // the minimum at 1 if position_count is 0.
    return game_table[current_game].kind == 1 ? std::max<std::int32_t>(position_count, 1) : 1;
}

}  // namespace luvaro
