#pragma once
// The prediction collection (预测集锦): magic kill schemes, dan groups and
// break groups run issue by issue over working_draw_data from a start issue to
// the newest one, plus a forecast row for the next draw. Each run appends the
// prediction record (issue forecast_issue, every field zero) for its length
// and removes it again on every path, the cursor back where it was.
//
// The follow-up tallies behind the magic algorithms and the groups grow as
// the row advances (each record is tallied once per run) and give exactly
// what count_following_values / count_following_numbers give with the cursor
// on the row.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "controls/more_charts.h"
#include "shell/user_data_stores.h"

namespace luvaro {

// A refused input or a failed run, with the message the user sees.
class prediction_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The four magic algorithms, by mls_index.
inline constexpr std::string_view magic_algorithm_names[4] = {"妙算", "巧算", "智算", "慧算"};

// The reference formula of magic items of categories 0 and 2.
inline constexpr std::string_view whole_number_reference = "(z_num1+z_num2)%10";

// ---------------------------------------------------------------- texts

// "1：妙算杀全码", "2：公式法定百位": the line of item n (1-based) in the
// scheme's check list.
std::string scheme_item_line(const tmlszh_fa_data& item, std::int32_t n);
// "1：杀全码": the header of item n's value column.
std::string item_value_header(const tmlszh_fa_data& item, std::int32_t n);
// The editor's description of an item.
std::string describe_item(const tmlszh_fa_data& item);
// right / d rounded to three places, times 100, shortest, then "%".
std::string prediction_accuracy_text(std::int32_t right, std::int32_t d);
// v as decimal text, left-padded with '0' to ws characters when show_ws.
std::string value_text(std::int32_t v, bool show_ws, std::int32_t ws);

struct run_lengths {
    std::int32_t longest_right = 0;
    std::int32_t longest_wrong = 0;
};
run_lengths longest_runs(const std::vector<bool>& right);

// The start index the combos select after a data change: 100 issues before
// the end, or the first.
std::int32_t default_start_index(std::int32_t record_count);

// ---------------------------------------------------------------- key formulas

// save/usinggs.mug: created with four "z_hz" lines when missing; its first
// four lines go into magic_key_formulas, missing lines empty. io_error naming
// the file when it cannot be created or read, or is not GBK text of lines
// (then it is marked refused and magic_key_formulas stays as it was).
void load_magic_key_formulas(const std::string& path);
// The first four lines of the file's bytes (CR LF or LF), missing ones empty.
std::array<std::string, 4> parse_magic_key_formulas(std::string_view bytes);

// ---------------------------------------------------------------- grids

// A table of texts, row-major; row 0 is the header.
struct prediction_grid {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<std::string> cells;

    void resize(std::int32_t c, std::int32_t r);
    std::string& at(std::int32_t c, std::int32_t r);
    const std::string& at(std::int32_t c, std::int32_t r) const;
};

// Called once per row done with (done, total); returning false stops the run
// (prediction_error "已停止").
using prediction_progress = std::function<bool(std::int32_t, std::int32_t)>;

struct magic_kill_result {
    prediction_grid grid;
    std::int32_t d = 0;                 // history rows
    std::vector<std::int32_t> items;    // scheme indices of the enabled items
    // values[r][i]: item i's proposal at row r (0..d-1 history, d forecast).
    std::vector<std::vector<std::int32_t>> values;
    // right[r][i] for the history rows.
    std::vector<std::vector<bool>> right;
    // judged[r][i]: whether the proposal was judged at all; a number that is
    // no number of the game (a kill of 0 on 双色球) is 无效, neither right nor
    // wrong, out of the accuracy, the runs and the wrong counts.
    std::vector<std::vector<bool>> judged;
    std::vector<std::int32_t> right_counts;
    std::vector<std::int32_t> judged_counts;
    std::vector<run_lengths> runs;
    // The history rows' issues and drawn numbers (values 0), for the series
    // the page hands to the analysis view.
    std::vector<series_point> history;
};

// The magic kill analysis of scheme from the record with issue start_issue.
// show_value adds " <值: w>" to the status of indicator items. Refused before
// anything changes: a start issue not in the history, an enabled item with a
// range outside 0..2000 or from above to, an indicator item whose indicator
// does not compile. A formula item the interpreter rejects or that does not
// compile stops the run ("第n个简易公式有误！", "第n个公式有误！").
magic_kill_result run_magic_kill(const tmlszh_fa& scheme, std::int32_t start_issue, bool show_value,
                                 const prediction_progress& progress = {});

// Scheme numbers lie in 1..20.
inline constexpr std::int32_t max_group_scheme = 20;

struct group_result {
    prediction_grid grid;
    std::int32_t d = 0;
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::int32_t n = 0;  // dan group size; 0 for break groups
    // groups[r][j]: scheme j's numbers at row r (0..d); dan groups ascending,
    // break groups the ten ranked digits cut 3/3/4, each part ascending.
    std::vector<std::vector<std::vector<std::int32_t>>> groups;
    std::vector<std::vector<std::int32_t>> hits;  // dan: hits[r][j], history rows
    std::vector<std::vector<bool>> right;         // right[r][j], history rows
    std::vector<std::int32_t> right_counts;
    std::vector<run_lengths> runs;
    std::vector<series_point> history;  // as in magic_kill_result
};

// Dan groups of n numbers (1..5) for schemes from..to (within 1..20,
// from <= to). only_once counts each dan number at most once.
group_result run_dan_groups(std::int32_t start_issue, std::int32_t from, std::int32_t to, std::int32_t n,
                            bool only_once, const prediction_progress& progress = {});

// Break groups for schemes from..to: three-position games only (else
// prediction_error with the page's message).
// Why 断组 cannot run on the current game and play way, in the player's words;
// empty when it can.
std::string break_groups_refusal();

group_result run_break_groups(std::int32_t start_issue, std::int32_t from, std::int32_t to,
                              const prediction_progress& progress = {});

// "fw_ljfs(0,2,7,jgf,3,5,8,jgf,1,4,6,9)" of three digit groups.
std::string break_condition(std::span<const std::int32_t> g1, std::span<const std::int32_t> g2,
                            std::span<const std::int32_t> g3);
// "e_whzh(0,1,1,5,7)" of a dan group; where the numbers reach 10
// "e_hmzh(0,1,5,17)", which counts whole numbers.
std::string dan_condition(std::span<const std::int32_t> dan, bool only_once);

// A filter condition of the builder made from one forecast value.
struct prediction_condition {
    std::string name;
    std::string code;
    std::vector<std::int32_t> values;  // the allowed values
};
// The range an indicator item (指标杀值, 指标定值) opens at: the lowest and
// highest value the indicator takes over the game's tickets
// (candidate_values: 21..183 for 主区和值 on 双色球), or over the history
// where those values cannot be listed; nothing when the indicator does not
// compute on the history.
std::optional<std::pair<std::int32_t, std::int32_t>> magic_indicator_range(std::string_view code);

// Whether an item's proposal v counts: a kill or keep of a number (categories
// 0 and 2) counts only for a number of the game (main_min..main_max); the
// indicator items count every value here, and run_magic_kill judges them only
// on a value some ticket takes (candidate_values).
bool magic_value_counts(const tmlszh_fa_data& item, std::int32_t v);

// The condition of an item proposing v: kill or keep the number v
// (e_whzh; e_hmzh where the numbers reach 10), or every value a ticket of the
// game can take but v (candidate_values), or v alone. An indicator that reads
// the extra number on a game that has one, or whose values cannot make a
// condition, raises prediction_error with the message the user sees.
prediction_condition magic_condition(const tmlszh_fa_data& item, std::int32_t v);

// What 形成条件组 makes of a magic run: a condition for each item whose
// forecast counts (magic_condition), the item of each, and a line for each
// item that could make none. The indicators' values over the tickets are
// walked once for all items; go_on (tickets walked, all tickets) false stops:
// stopped, nothing made.
struct magic_group_outcome {
    std::vector<prediction_condition> conditions;
    std::vector<std::size_t> items;
    std::string left_out;
    bool stopped = false;
};
magic_group_outcome magic_group_conditions(std::span<const tmlszh_fa_data> items, std::span<const std::int32_t> forecast,
                                           const std::function<bool(std::uint64_t done, std::uint64_t total)>& go_on = {});

// The condition of a dan group of n: "3码胆组(1 5 7)", hits 1..n allowed.
prediction_condition dan_group_condition(std::span<const std::int32_t> dan, std::int32_t n, bool only_once);
// The condition of break groups (the ten digits cut 3/3/4): "断组成功" kept,
// the value 1.
prediction_condition break_group_condition(std::span<const std::int32_t> ten);
// The line of a condition in the group dialog: name + " 取值：" + each value
// and a blank.
std::string condition_line(const prediction_condition& c);

// A dan group cell is drawn number by number: each number of its text (split
// at blanks) and whether the row's draw holds it (drawn empty on the
// forecast row).
struct dan_glyph {
    std::string text;
    bool drawn = false;
    bool operator==(const dan_glyph&) const = default;
};
std::vector<dan_glyph> dan_cell_glyphs(std::string_view dan_text, std::span<const std::int32_t> drawn);

// ---------------------------------------------------------------- series

// A series of a finished run for the indicator analysis view: one point per
// history row (issue, drawn numbers, value) and the view's caption.
struct prediction_series {
    std::vector<series_point> points;
    std::string caption;
};

// 历史容错 of the magic kill page: per history row the number of the run's
// items that were wrong, captioned with the items' numbers in the scheme.
// nullopt when the run had no item.
std::optional<prediction_series> magic_wrong_series(const magic_kill_result& r);
// 历史容错 of the dan and break pages: per history row the number of schemes
// whose status stayed empty.
prediction_series group_wrong_series(const group_result& r);
// 当前列数据分析 of the dan page over the column popup_col: a scheme's status
// column (1 right, 0 wrong) or its hit column (the hit count). Any other
// column is refused with a prediction_error that tells the user which
// columns can be analysed.
prediction_series dan_column_series(const group_result& r, std::int32_t popup_col);

// The scheme index (0-based) of the break page's column popup_col: columns 0
// to 7 count as the first scheme. nullopt beyond the last scheme.
std::optional<std::int32_t> break_scheme_of_column(std::int32_t popup_col, std::int32_t schemes);

// The single condition of the break page from the three groups as typed in
// the dialog (blanks at both ends dropped): kept when the draw breaks them
// (value 1, "滤除") or when it does not (value 0, "保留"). Each group must be
// one or more different digits 0..9 (prediction_error otherwise).
prediction_condition typed_break_condition(std::string_view g1, std::string_view g2, std::string_view g3,
                                           bool retain);
// The line of a single condition in the builder's list: name, " 容错" when
// tolerant, " 取值: " and each allowed value separated by blanks.
std::string single_condition_line(const prediction_condition& c, bool tolerant);

// ---------------------------------------------------------------- editor

// The generator of random formulas, seeded once by its owner.
class random_formula_source {
public:
    explicit random_formula_source(std::uint64_t seed);
    // Six terms "(r*ref(z_hw,k))" joined by "+", r in 0..999.
    std::string formula();
    // "[q](" + formula() + ")%" + (b - a + 1) + "+" + a.
    std::string item_formula(std::int32_t a, std::int32_t b);

private:
    std::uint64_t state_;
};

}  // namespace luvaro
