#pragma once
// Optimising a recommendation scheme: hit conditions that the scheme's bets
// (or its multiple-bet numbers) over ranges of past issues must meet, their
// *.dyt files, and the search for a seed that meets them all.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_globals.h"
#include "data/draw_table.h"
#include "forecast/recommendation.h"

namespace luvaro {

struct dztj_condition {
    std::int32_t from_issue = 0;
    std::int32_t to_issue = 0;
    std::int32_t issue_count = 0;   // records from the from issue to the to issue
    std::int32_t main_hits = 3;     // -1: any ("不限定")
    std::int32_t extra_hits = -1;   // -1: any; only games with extra numbers look at it
    std::uint8_t comparison = 0;    // 0 ">=", 1 "<="
    std::int32_t bet_count = 2;
    std::int32_t matched = 0;       // of the last finished search
    bool operator==(const dztj_condition&) const = default;
};

inline constexpr std::size_t dztj_record_size = 32;
inline constexpr std::size_t dztj_max_conditions = 20;

// ---------------------------------------------------------------- files

// 32 bytes a condition, signed little-endian int32 fields; the comparison in
// byte 20, bytes 21..23 zero; the extra hits written as -1 for a game without
// extra numbers.
std::string encode_dztj_conditions(std::span<const dztj_condition> conditions, bool extras);

struct dztj_read {
    std::vector<dztj_condition> conditions;
    std::string message;  // not empty: refused, conditions empty
};
// Refuses a length that is not whole records, more than 20 records and a
// comparison other than 0 or 1.
dztj_read decode_dztj_conditions(std::string_view bytes);
// Reads at most 21 records' worth of the file before deciding.
dztj_read read_dztj_file(const std::string& path);
// Through a temporary file; raises io_error.
void write_dztj_file(const std::string& path, std::span<const dztj_condition> conditions, bool extras);

// ".dyt" appended when the chosen name does not contain it.
std::string dztj_file_name(const std::string& chosen);

// The list line of a condition.
std::string dztj_condition_line(const dztj_condition& c, const std::string& main_label, const std::string& extra_label,
                                bool extras);

// The message refusing one more condition when `count` are there; nothing when it fits.
std::optional<std::string> dztj_add_refusal(std::size_t count);

// ---------------------------------------------------------------- the search

// What the search reads, taken from a history and the combination tables once,
// so that the search itself touches no shared state.
struct dztj_search_data {
    std::vector<std::int32_t> issues;          // issue of record r at [r-1]
    std::vector<zntj_bet> draws;               // numbers of record r at [r-1]
    std::vector<std::int32_t> main_newest;     // place of record R+1-i at [i-1]: nearest first from any record
    std::vector<std::int32_t> extra_newest;    // the same for the extra places; empty without extras
    std::vector<std::array<std::uint8_t, 2>> extra_table;
    int positions = 3;
    int extras = 0;
    std::int32_t main_min = 0, main_max = 9, extra_min = 0, extra_max = 0;

    std::int32_t records() const { return static_cast<std::int32_t>(issues.size()); }
    // The table of the bets, worked out from the game's shape.
    zntj_table_shape shape() const { return zntj_shape_of(positions, main_min, main_max); }
    std::int32_t combination_count() const { return shape().count(); }
};
// From h and the current game (its extra-combination table rebuilt by the caller).
dztj_search_data dztj_search_data_from(const t_s_dm& h);

struct dztj_search_input {
    std::uint8_t mode = 0;          // 0 single bets, 1 multiple-bet numbers
    std::int32_t lucky = 8;
    std::int32_t bets = 100;        // mode 0: bets an issue
    std::int32_t main_numbers = 5;  // mode 1: recommended main numbers
    std::int32_t extra_numbers = 0; // mode 1: recommended extra numbers
    std::int32_t start_seed = 1;    // 1 .. combination count
};

// The hits of the scheme (input.lucky, seed) for record r (1-based): one a bet
// in mode 0, one in mode 1.
std::vector<zntj_hits> dztj_issue_hits(const dztj_search_data& d, std::int32_t record, const dztj_search_input& input,
                                       std::int32_t seed);

// Whether the matched count meets the condition's comparison.
bool dztj_condition_met(const dztj_condition& c, std::int32_t matched);

struct dztj_search_outcome {
    std::optional<std::int32_t> seed;
    std::int64_t attempts = 0;
    bool stopped = false;
    std::vector<std::int32_t> matched;  // of the last finished attempt, a count a condition
    std::string message;                // not empty: nothing to search
};
// Seeds from input.start_seed on (S -> (S mod count) + 1), at most count - 1
// attempts, over the records whose issues lie between the smallest from issue
// and the largest to issue, newest first. go_on is asked after every issue
// with the attempts done and the most there can be; false stops at once.
dztj_search_outcome dztj_search(const dztj_search_data& d, std::span<const dztj_condition> conditions,
                                const dztj_search_input& input,
                                const std::function<bool(std::int64_t attempt, std::int64_t total)>& go_on);

}  // namespace luvaro
