#pragma once
// Intelligent recommendation: bets picked from the combination table at places
// computed from the places of the draws before an issue, a lucky number and a
// seed; the multiple-bet numbers of a seeded shuffle; the scheme files; the
// history check and the prize check.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/draw_table.h"

namespace luvaro {

struct zntj_scheme {
    std::int32_t lucky = 8;
    std::int32_t seed = 1;
    bool operator==(const zntj_scheme&) const = default;
};

inline constexpr int zntj_page_size = 20;             // schemes per page
inline constexpr std::size_t zntj_file_size = 160;    // 20 records of 8 bytes
inline constexpr std::int32_t zntj_max_bets = 1000;    // "推荐注数" 1..1000
inline constexpr std::int32_t zntj_max_numbers = 50;   // "推荐号码个数" held at most
using zntj_schemes = std::array<zntj_scheme, zntj_page_size>;

// ---------------------------------------------------------------- scheme files

// Each record: lucky number then seed, signed little-endian int32.
std::string encode_zntj_schemes(const zntj_schemes& s);
// The first 160 bytes; nullopt when fewer (nothing is taken from a short file).
std::optional<zntj_schemes> decode_zntj_schemes(std::string_view bytes);
// A scheme file is 160 bytes; one larger than this is refused unread.
inline constexpr std::uintmax_t max_zntj_file_bytes = 64 * 1024;

// save/dztj<game>.dz (single bets) or save/fstj<game>.fs (multiple bets).
std::string zntj_scheme_path(bool multiple, int game);

// Lucky number 8 and a seed of draw(1, combination_count) for every scheme.
zntj_schemes default_zntj_schemes(std::int32_t combination_count,
                                  const std::function<std::int32_t(std::int32_t, std::int32_t)>& draw);

struct zntj_page_load {
    zntj_schemes schemes{};
    bool created = false;  // the file was missing and was written with defaults
    std::string message;   // not empty: the file could not be read; schemes are the defaults given
};
// Why schemes cannot have come from this program: the first scheme (1..20)
// whose lucky number is not 1..100 or whose seed is not positive; empty when
// every scheme fits.
std::string zntj_schemes_problem(const zntj_schemes& s);

// Reads one page's file; a missing one is first written with `defaults`.
zntj_page_load load_zntj_page(const std::string& path, const zntj_schemes& defaults);
// The schemes of a file; io_error naming it when it cannot be read, holds
// fewer than 160 bytes or a scheme zntj_schemes_problem refuses, and the file
// is then marked refused (refused_files.h): no save of this run writes over it.
zntj_schemes read_zntj_file(const std::string& path);

// ".dz" / ".fs" appended when the chosen name does not contain it.
std::string zntj_file_name(const std::string& chosen, bool multiple);

// ---------------------------------------------------------------- lucky numbers

// One key press of "幸运敲敲敲".
std::int32_t qqq_step(std::int32_t value, int key_code);

// The lucky number typed into "幸运数字": above 100 becomes 100 with the
// message "幸运数字取值范围是1~100".
struct lucky_entry {
    std::int32_t value = 0;
    std::string message;
};
lucky_entry checked_lucky(std::int32_t typed);

// ---------------------------------------------------------------- the table of bets

// The table the bets are read from, in lexicographic order, worked out from
// its shape so that no game needs it stored.
// - A game of single digits: every tuple of `positions` positions lo..hi
//   (repeats allowed), a count in base hi - lo + 1: entry e (1-based) holds
//   the digits of e - 1, each plus lo.
// - A game whose numbers reach 10 (a lotto, 双色球): every set of `positions`
//   distinct numbers of lo..hi in ascending order (C(33,6) = 1,107,568 on
//   双色球); entry and place are the combinatorial unrank and rank.
struct zntj_table_shape {
    int positions = 0;
    std::int32_t lo = 0;
    std::int32_t hi = -1;
    bool combinations = false;  // sets of distinct numbers, not tuples
    // Entries of the table; 0 when there are none or more than an int32 counts.
    std::int32_t count() const;
};
// The table of `positions` positions of lo..hi: combinations where the
// numbers reach 10, tuples otherwise.
zntj_table_shape zntj_shape_of(int positions, std::int32_t lo, std::int32_t hi);
// position_count positions of main_min..main_max.
zntj_table_shape current_zntj_shape();
// The place (1-based) of numbers[0 .. positions-1]; 0 when one lies outside
// lo..hi. In a table of combinations the numbers are taken as a set (a draw
// written in another order has the place of its numbers sorted); a number
// given twice has no place.
std::int32_t zntj_place_of(const zntj_table_shape& shape, std::span<const std::uint8_t> numbers);
// The numbers of entry 1 .. count into out[0 .. positions-1].
void zntj_entry_numbers(const zntj_table_shape& shape, std::int32_t entry, std::span<std::uint8_t> out);
// The message when the current game's table is too large to count in an int32.
std::optional<std::string> zntj_shape_refusal(const zntj_table_shape& shape);

// ---------------------------------------------------------------- bets

// Rebuilds the combination table of the current positions where it fits (the
// builder's result list is emptied either way; the recommendation itself does
// not read it) and, for a game with extra numbers, the extra-combination table
// (ordinals 1 .. range).
void rebuild_zntj_tables();

// Places (1-based, 0 when absent) of draws, nearest first: places[k-1] is the
// place of the draw k records back.
struct zntj_places {
    std::vector<std::int32_t> main;
    std::vector<std::int32_t> extra;  // empty for games without extra numbers
};

// Entries of bets 1..n: ((place(D_k) + place(D_1) * L + S - 1) mod count) + 1,
// the same for the extra entry over extra_count (0 when there are no extras).
// Fewer bets when fewer draws exist; none without a draw or an empty table.
struct zntj_bet_entry {
    std::int32_t main = 0;
    std::int32_t extra = 0;
};
std::vector<zntj_bet_entry> zntj_bet_entries(const zntj_places& p, const zntj_scheme& s, std::int32_t n,
                                             std::int32_t combination_count, std::int32_t extra_count);
// The same into out (cleared first), from places nearest first; for the seed
// search, which runs it for every issue of every attempt.
void zntj_bet_entries_into(std::span<const std::int32_t> main, std::span<const std::int32_t> extra, const zntj_scheme& s,
                           std::int32_t n, std::int32_t combination_count, std::int32_t extra_count,
                           std::vector<zntj_bet_entry>& out);

// The places of up to n draws before record `record` (1 .. RecordCount()+1,
// the latter the issue not yet drawn) of h: the main places in the ordered
// table of the current game, the extra places in its extra-combination table.
zntj_places zntj_places_before(const t_s_dm& h, std::int32_t record, std::int32_t n);

// A bet: slots 0 .. position_count-1 the main numbers, then the extra numbers.
struct zntj_bet {
    std::array<std::uint8_t, 9> numbers{};
};
// Bets 1..n of the scheme for record `record` of h, in the current game.
std::vector<zntj_bet> recommend_bets(const t_s_dm& h, std::int32_t record, const zntj_scheme& s, std::int32_t n);

// The list line of a bet: digits joined ("120") for digit games, two-digit
// numbers separated by blanks for lotto games; extra numbers after " + ".
std::string zntj_bet_line(const zntj_bet& b, int positions, int extras, bool lotto);

// Main hits by position (a game of tuples), or, with any_place (a table of
// combinations), every main number of the bet that was drawn, whatever its
// place; extra hits as equal pairs in any order.
struct zntj_hits {
    int main = 0;
    int extra = 0;
};
zntj_hits bet_hits(const zntj_bet& b, const draw_record& draw, int positions, int extras, bool any_place);
// The same against a draw held as a bet (its main numbers, then its extras).
zntj_hits bet_hits(const zntj_bet& b, const zntj_bet& drawn, int positions, int extras, bool any_place);
// A draw's numbers as a bet: fields 1 .. positions, then the extra fields.
zntj_bet drawn_numbers(const draw_record& draw, int positions, int extras);

// The text of "保存结果": a line a bet, ended by CR LF, its numbers in
// decimal; main_sep between the main numbers and between the extra numbers,
// extra_sep after the last main number when there are extra numbers. With
// two_digits (a game whose numbers reach 10) every number is written with two
// digits ("08"), so that a line reads back whatever the separators.
std::string zntj_result_text(std::span<const zntj_bet> bets, int positions, int extras, bool two_digits,
                             std::string_view main_sep, std::string_view extra_sep);

// ---------------------------------------------------------------- history and prize checks

// The word 对奖 and 历史验证 count the main numbers by: the game's label
// for them (红号), but 号码 where that label names a place (a digit game's
// 位, which would read "中出位1个").
std::string zntj_hit_word(const std::string& main_label);

// Tally main * 10 + extra over every issue from `from_issue` to `to_issue`
// (both in h) of bets 1..n. Issues not in h give nothing. go_on is asked
// after each issue with the issues done and all of them; false stops (the
// tallies then hold the issues done).
std::array<std::int32_t, 1000> zntj_history_tallies(
    const t_s_dm& h, std::int32_t from_issue, std::int32_t to_issue, const zntj_scheme& s, std::int32_t n,
    const std::function<bool(std::uint64_t done, std::uint64_t total)>& go_on = {});
std::string zntj_history_caption(std::int32_t from_issue, std::int32_t to_issue);
std::vector<std::string> zntj_history_lines(const std::array<std::int32_t, 1000>& tallies, const std::string& main_label,
                                            const std::string& extra_label);

// What the prize check appends to a bet's line.
std::string zntj_prize_suffix(const zntj_hits& h, const std::string& main_label, const std::string& extra_label);

// The record of an issue in h; nullopt when it is not there.
std::optional<std::int32_t> zntj_record_of_issue(const t_s_dm& h, std::int32_t issue);

// ---------------------------------------------------------------- multiple bets

// Numbers lo..hi, each at its own index, shuffled: for g = lo .. hi with D the
// draw g - lo + 1 back while it exists, exchange list[g] and
// list[((place(D) + place(D_1) * L + S) mod N) + lo]. Returned in index order.
std::vector<std::int32_t> zntj_shuffle(std::span<const std::int32_t> places, const zntj_scheme& s, std::int32_t lo,
                                       std::int32_t hi);
// The same into list (refilled), without a new allocation once it is large enough.
void zntj_shuffle_into(std::span<const std::int32_t> places, const zntj_scheme& s, std::int32_t lo, std::int32_t hi,
                       std::vector<std::int32_t>& list);

// "1 5 7 " for digit games, "01 05 12" for lotto games; extras after " + "
// as a draw writes them ("01 05 12 + 03").
std::string zntj_numbers_text(std::span<const std::int32_t> main, std::span<const std::int32_t> extra, bool lotto);
// The first n numbers of such a text (cut before " + "); fewer when the text is short.
std::vector<std::int32_t> parse_zntj_numbers(std::string_view text, std::int32_t n, bool lotto);

// One row of the multiple-bet grid.
struct zntj_grid_row {
    std::string seq, issue, draw, numbers, hits;
};
// Rows for every record from `start_record` to the last, then the forecast row
// (issue "预测期", no draw, no hits). On a game whose numbers reach 10 the
// draw is written as the status bar writes it ("04 06 14 21 22 33 + 16") and
// the recommended numbers ascending (on every game: they are a set of
// numbers, not a bet's order). n is checked by the caller.
std::vector<zntj_grid_row> zntj_grid(const t_s_dm& h, std::int32_t start_record, const zntj_scheme& s, std::int32_t n);

// "推荐号码个数" must lie in least .. min(50, count of main numbers); the
// message otherwise. A lotto's least is the numbers of a bet: fewer make no
// bet at all.
std::optional<std::string> zntj_number_count_refusal(std::int32_t n, std::int32_t number_count, std::int32_t least = 1);
// The least "推荐号码个数" of the current game: position_count on a lotto, else 1.
std::int32_t zntj_least_number_count();

}  // namespace luvaro
