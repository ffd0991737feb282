#pragma once
// The two kill searches of the transformation window. Both try every
// transform style and every parameter of a range on the last draws of the
// game, look in each transformed history for a pattern that has run for a
// given number of draws and kill the value that would continue it:
//  - 变换荐杀 follows the numbers themselves: a value drawn again and again
//    (repeat), or a value one lower (left diagonal) or one higher (right
//    diagonal) in each earlier draw;
//  - 胆变荐杀 follows the 150 formulas of the positionless dan panel and kills
//    a formula's next value when the formula has hit too often in a row.
// The searches stand the reduced history in the working history and put the
// working history, its cursor and the transform tables back on every path.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/draw_table.h"

namespace luvaro {

enum class kill_search_kind : std::uint8_t { transform, dan };

// A search's settings, as the settings dialog gives them. The forecast
// issues are items of the issue list of the game's draws: 0 .. count - 1 the
// draws in order, count the next, undrawn one.
struct transform_search_settings {
    bool repeat = true;
    bool left = false;   // left diagonal (the transform search only)
    bool right = false;  // right diagonal (the transform search only)
    std::int32_t limit = 5;  // a run of this many draws kills, one more kills absolutely
    std::int32_t parameter_from = 1;
    std::int32_t parameter_to = 20;
    std::int32_t from_index = 0;
    std::int32_t to_index = 0;
};

// The message for settings the search cannot run with over `draw_count`
// draws, or nothing: a count limit or parameters that are not positive, the
// parameters from above to, the last issue before the first, an issue
// outside the list, a first issue with no earlier draw.
std::optional<std::string> search_settings_fault(const transform_search_settings& s, std::int32_t draw_count);

// How many of the last draws a search works on: from the first forecast
// issue to the end, and 100 earlier ones, at most all of them.
std::int32_t search_range(std::int32_t draw_count, std::int32_t from_index);

// The reduced history (database/temp.rec): the last `range` draws, fields
// 0 .. positions + extras kept, every other field and the draw time cleared,
// in issue order.
std::vector<draw_record> search_draws(std::span<const draw_record> draws, std::int32_t range, std::int32_t positions,
                                      std::int32_t extras);
// The draw file of those records; raises io_error when it cannot be written.
void write_search_draws(const std::string& path, std::span<const draw_record> records);

// The patterns the transform search follows back from a draw: the same value
// in each earlier draw (repeat), one lower each draw back (left diagonal), one
// higher each draw back (right diagonal).
enum class kill_feature : std::uint8_t { repeat, left, right };

// How many draws of `history`, from record cur back, run the pattern of
// value v: record cur holds v (repeat) or v - 1 (left) or v + 1 (right),
// record cur - 1 v, v - 2 or v + 2, and so on, among fields 1..positions.
// Counting stops after stop_after draws (a search needs no more than its
// limit + 1) and at the first record.
std::int32_t pattern_run(const t_s_dm& history, std::int32_t cur, std::int32_t v, kill_feature f,
                         std::int32_t positions, std::int32_t stop_after);

// One entry of a kill list: the style and parameter that killed, and for the
// dan search the scheme (1..10), the formula (1..15) and the real number.
struct kill_entry {
    std::int32_t style = 0;
    std::int32_t parameter = 0;
    std::int32_t scheme = 0;
    std::int32_t formula = 0;
    std::int32_t number = 0;

    bool operator==(const kill_entry&) const = default;
};
inline constexpr std::size_t max_kill_entries = 1000;

// What a search found for one forecast issue.
struct issue_kills {
    bool drawn = false;
    std::int32_t issue = 0;
    std::vector<std::int32_t> numbers;   // the real draw, as drawn (when drawn)
    std::vector<std::int32_t> killed;    // real numbers, ascending
    std::vector<std::int32_t> absolute;  // real numbers, ascending
    std::vector<kill_entry> kill_list;   // at most max_kill_entries each
    std::vector<kill_entry> absolute_list;
};

// Where a search stands: parameters done of all, styles of this parameter
// done of all. The callback returns false to stop the search.
struct kill_search_step {
    std::int32_t parameter_done = 0;
    std::int32_t parameter_total = 0;
    std::int32_t style_done = 0;
    std::int32_t style_total = 0;
};
using kill_search_progress = std::function<bool(const kill_search_step&)>;

enum class kill_search_status : std::uint8_t { completed, stopped, failed };

struct kill_search_outcome {
    kill_search_status status = kill_search_status::completed;
    std::string message;  // why it failed
    std::vector<issue_kills> issues;
};

// The dan formulas: scheme s (0..9) formula f (0..14) at s * 15 + f.
inline constexpr std::int32_t dan_schemes = 10;
inline constexpr std::int32_t dan_formulas_per_scheme = 15;

// Runs a search over the game's draws (the whole draw file of the current
// game, untransformed) with valid settings (search_settings_fault). The dan
// search needs the dan formulas; a formula that cannot be used stops it
// before anything runs with "第s方案第f个公式有误".
kill_search_outcome run_kill_search(kill_search_kind kind, std::span<const draw_record> draws,
                                    const transform_search_settings& s, std::span<const std::string> dan_formulas,
                                    const kill_search_progress& progress);

// The report: one block per forecast issue, then the closing lines with the
// features, the limits, the parameter range and the time taken. Lines end in
// CR LF; the text is UTF-8 (report_bytes gives the file's GBK bytes).
std::string kill_search_report(kill_search_kind kind, const transform_search_settings& s,
                               std::span<const issue_kills> issues, std::int64_t elapsed_seconds);
std::string kill_search_report_bytes(kill_search_kind kind, const transform_search_settings& s,
                                     std::span<const issue_kills> issues, std::int64_t elapsed_seconds);

// The report's file in the program folder.
std::string kill_search_report_file(kill_search_kind kind);

}  // namespace luvaro
