/*
 * Runs a set of kill or dan formulas over a span of the working draw history and judges their
 * values against what was drawn. run_panel checks the input, puts one forecast row at the end of
 * the shared draw table, evaluates each formula into a column of values and then hands the columns
 * to the judge for the panel kind. The judge fills the text grid, the counts of right and judged
 * issues and the per-row results. The table and its cursor are global state, so a scope object
 * takes the forecast row away again on every way out. Reading failures travel beside the values as
 * flags, and the judges look at the flags before they use a value.
 */
#include "dankill/dankill_kernels.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "data/data_globals.h"
#include "data/draw_text.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/ranking_routines.h"
#include "indicators/tgs.h"
#include "platform/errors.h"
#include "platform/typed_number.h"

namespace luvaro {

// Any refusal becomes nullopt whatever its reason, so a caller that needs to tell the reasons
// apart can't use this.
std::optional<std::int32_t> parse_box_integer(std::string_view text, std::int32_t lo, std::int32_t hi) {
    // the panels' boxes read a number as every other box does; the caller words the refusal
    const std::expected<std::int32_t, std::string> v = read_typed_number({}, text, lo, hi);
    if (!v) return std::nullopt;
    return *v;
}

// Percentage with one decimal, computed in integers and rounded half to even. 2 of 3 gives 2000 /
// 3 = 666 remainder 2, rounded up to 667, so "66.7". 1 of 16 gives 62 remainder 8, an exact half
// on an even 62, so "6.2"; 3 of 16 gives 187 and the same half, which goes up to 188, so "18.8".
std::string accuracy_text(std::int32_t rights, std::int32_t n) {
    // Also the case where judging took every issue away from a formula; it keeps the division
    // below from meeting zero.
    if (n <= 0) return "0";
    // Widened before multiplying, as a count above 2147483 times 1000 would overflow 32 bits.
    const std::int64_t scaled = static_cast<std::int64_t>(rights) * 1000;
    std::int64_t q = scaled / n;
    const std::int64_t rem = scaled % n;
    if (2 * rem > n || (2 * rem == n && q % 2 != 0)) ++q;
    // A whole percentage drops its decimal: 1 of 2 gives 500 and is written "50", not "50.0".
    if (q % 10 == 0) return std::to_string(q / 10);
    return std::to_string(q / 10) + "." + std::to_string(q % 10);
}

// Binary search over the 1-based records by field 0, so it relies on the issues ascending. 0 means
// not found and can't be mistaken for a record; text that is no number and an empty table give it
// too.
std::int32_t find_issue_record(std::string_view issue_text) {
    const std::optional<std::int32_t> issue = parse_box_integer(issue_text, INT32_MIN, INT32_MAX);
    // The forecast row is no drawn issue, so its number is refused here even while such a row is
    // in the table.
    if (!issue || *issue == forecast_issue) return 0;
    const t_s_dm& t = working_draw_data;
    std::int32_t lo = 1;
    std::int32_t hi = t.RecordCount();
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const std::int32_t v = t.Record(mid).fields[0];
        if (v == *issue) return mid;
        if (v < *issue) lo = mid + 1;
        else hi = mid - 1;
    }
    return 0;
}

void ensure_group_tables() {
    // Entry 1 serves as the sign that the tables are built, so repeated calls cost one comparison.
    if (z6_numbers[1] != 12) build_three_digit_group_tables();
}

namespace {

// The forecast row at the end of the working history for the length of a run.
class forecast_row_scope {
public:
    // The cursor's issue and record number are read first, because deleting and appending below
    // move the cursor. Old forecast rows go before the new one is appended, so exactly one stands
    // at the end during the run.
    forecast_row_scope() : table_(working_draw_data) {
        const std::int32_t recno = table_.RecNo();
        // A cursor that stands on no record is remembered as issue 0, and the record number then
        // decides where it returns to.
        issue_ = recno >= 1 && recno <= table_.RecordCount() ? table_.Record(recno).fields[0] : 0;
        recno_ = recno;
        remove_forecast_rows();
        table_.Append();  // all fields zero
        table_.SetFieldValue(0, forecast_issue);
    }
    // Runs on a normal return, a stop and an exception alike. The forecast row goes first, so the
    // search and the record count below see drawn issues alone. The cursor returns to the issue it
    // stood on; if that can't be found, to the old record number, capped at the last record. A
    // forecast row that stood there before the run is not put back.
    ~forecast_row_scope() {
        remove_forecast_rows();
        const std::int32_t at = issue_ == forecast_issue ? 0 : find_issue_record(std::to_string(issue_));
        if (at > 0) table_.SetRecNo(at);
        else table_.SetRecNo(std::min(recno_, table_.RecordCount()));
    }
    forecast_row_scope(const forecast_row_scope&) = delete;
    forecast_row_scope& operator=(const forecast_row_scope&) = delete;

private:
    // Works backwards from the last record and stops at the first one with another issue, so it
    // touches nothing but the tail. The count is read anew on each pass because every deletion
    // shortens the table.
    void remove_forecast_rows() {
        while (table_.RecordCount() > 0 && table_.Record(table_.RecordCount()).fields[0] == forecast_issue) {
            table_.SetRecNo(table_.RecordCount());
            table_.Delete(false);
        }
    }
    t_s_dm& table_;
    std::int32_t issue_ = 0;
    std::int32_t recno_ = 0;
};


// One formula over records first..last.
struct formula_column {
    std::vector<std::int32_t> values;
    // Left empty when the whole column was evaluated without a failure; run_panel fills it with
    // zeros before the judges index it.
    std::vector<std::uint8_t> unread;  // per record: no value there
    bool failed = false;          // at some record
    bool compile_failed = false;  // the text does not compile
    bool interpreted = false;
    // Each failing record overwrites it, so the reason of the last failing one remains.
    std::string error_text;
};

// Progress in rows over all formulas; false when the user stopped.
class run_progress {
public:
    run_progress(const run_observer& o, std::int64_t total) : observer_(o), total_(total) {}
    // Progress is reported before the stop is asked for, and either callback may be absent;
    // without stop_requested a run can't be stopped. Callers must end the run on false.
    bool report(std::int64_t done) {
        if (observer_.progress) observer_.progress(done, total_);
        return !(observer_.stop_requested && observer_.stop_requested());
    }

private:
    // Held by reference, so the observer must outlive this object.
    const run_observer& observer_;
    std::int64_t total_;
};

// How many records the record-by-record loops handle between two reports. A stop request waits at
// most this long there; the rest after the last full step is reported by run_panel.
constexpr std::int32_t rows_per_step = 1024;

// Values of the text at records first..last: a "[q]" text through the
// interpreter record by record, any other compiled once and evaluated as a
// column; where the column raises, record by record so that only failing
// records give 1. nullopt when stopped.
std::optional<formula_column> evaluate_text(const std::string& text, std::int32_t first, std::int32_t last,
                                            run_progress& progress, std::int64_t done_before) {
    formula_column col;
    const auto n = static_cast<std::size_t>(last - first + 1);
    t_s_dm& t = working_draw_data;
    if (text.rfind("[q]", 0) == 0) {
        col.interpreted = true;
        const std::string body = text.substr(3);
        // The fast attempt. Both a column marked failed and a raised error fall through to the
        // slow loop, which finds out which records fail.
        try {
            // over whole columns where nothing fails; else record by record below
            tgs_column column = evaluate_tgs_column(body, first, last);
            if (!column.failed) {
                col.values = std::move(column.values);
                if (!progress.report(done_before + static_cast<std::int64_t>(n))) return std::nullopt;
                return col;
            }
        } catch (const error&) {
        }
        // 1 is the value a record keeps when its evaluation fails, and the unread flag tells it
        // from a genuine 1.
        col.values.assign(n, 1);
        col.unread.assign(n, 0);
        cursor_guard keep(t);
        // Evaluate is given no record number, so the cursor has to be set on each record before
        // the call.
        for (std::int32_t r = first; r <= last; ++r) {
            t.SetRecNo(r);
            std::int32_t v = 0;
            bool ok = false;
            try {
                ok = formula_interpreter.Evaluate(body, v);
                if (!ok) col.error_text = formula_interpreter.error_text();
            } catch (const error& e) {
                col.error_text = e.what();
            }
            if (ok) {
                col.values[static_cast<std::size_t>(r - first)] = v;
            } else {
                col.failed = true;
                col.unread[static_cast<std::size_t>(r - first)] = 1;
            }
            // With 1500 records this reports once, at 1024, and counts on top of the rows of
            // earlier formulas.
            if ((r - first + 1) % rows_per_step == 0 && !progress.report(done_before + (r - first + 1)))
                return std::nullopt;
        }
        return col;
    }
    // A text that does not compile yields a full column of unread values instead of an exception,
    // so the other formulas of the run are still evaluated and judged.
    const formula_handle tree = formula_compiler.Compile(text);
    if (!tree) {
        col.values.assign(n, 1);
        col.unread.assign(n, 1);
        col.failed = col.compile_failed = true;
        // The reason is taken from the most specific source that has one: a blank text, a fault
        // that can be located, else the formula text itself.
        if (is_blank_formula_text(text)) col.error_text = "公式是空的";
        else if (const std::optional<formula_fault> fault = find_formula_fault(text)) col.error_text = fault->message;
        else col.error_text = text;
        return col;
    }
    try {
        col.values = evaluate_column(*tree, first, last);
        return col;
    } catch (const std::exception& e) {
        // Shown only if a record fails in the loop below as well, since run_panel looks at this
        // text just when failed is set.
        col.error_text = e.what();
    }
    // Starts over with full-length vectors: the column that raised left no values behind.
    col.values.assign(n, 1);
    col.unread.assign(n, 0);
    cursor_guard keep(t);
    for (std::int32_t r = first; r <= last; ++r) {
        t.SetRecNo(r);
        try {
            // When this raises, nothing is assigned and the record keeps its 1 from above.
            col.values[static_cast<std::size_t>(r - first)] = evaluate_formula(*tree);
        } catch (const std::exception& e) {
            col.failed = true;
            col.unread[static_cast<std::size_t>(r - first)] = 1;
            col.error_text = e.what();
        }
        if ((r - first + 1) % rows_per_step == 0 && !progress.report(done_before + (r - first + 1)))
            return std::nullopt;
    }
    return col;
}

// Field 0 holds the issue, so positions are counted from 1. The digits are joined without a gap:
// 1, 2, 3 gives "123".
std::string numbers_text(const draw_record& rec) {
    std::string s;
    for (int p = 1; p <= position_count; ++p) s += std::to_string(rec.fields[static_cast<std::size_t>(p)]);
    return s;
}

// The extra numbers lie directly behind the main ones, from field position_count + 1 on.
std::string extras_text(const draw_record& rec, const char* after) {
    std::string s;
    for (int e = 1; e <= extra_count; ++e)
        s += std::to_string(rec.fields[static_cast<std::size_t>(position_count + e)]) + after;
    return s;
}

// The 开奖号 cell of a panel judged by a value of the draw: the digits
// together on a game of single digits; where the numbers reach 10 apart and
// two digits each, as the status bar writes a draw ("04 06 14 21 22 33",
// with " + 16" when the extra numbers are shown).
std::string draw_cell_text(const draw_record& rec, bool with_extras) {
    if (main_max > 9) {
        const int extras = with_extras ? extra_count : 0;
        // The count is clamped at both ends so that the span taken from field 1 stays inside the
        // record.
        const auto n = std::min(static_cast<std::size_t>(std::max(position_count + extras, 0)), rec.fields.size() - 1);
        return format_draw(std::span(rec.fields).subspan(1, n), position_count, extras);
    }
    std::string s = numbers_text(rec);
    // For a draw 1 2 3 with the extra number 5 the cell reads "123:5  ".
    if (with_extras && extra_count > 0) s += ":" + extras_text(rec, "  ");
    return s;
}

// The blank after each tail matters for the text search in value_in_draw_text: 1 and 2 give "1 2
// ", in which "12" is not found, while 4 and 14 both give "4".
std::string tails_text(const draw_record& rec) {
    std::string s;
    for (int p = 1; p <= position_count; ++p) s += std::to_string(rec.fields[static_cast<std::size_t>(p)] % 10) + " ";
    return s;
}

}  // namespace

// Reads the positions as decimal digits, the first one highest: 1, 2, 3 gives 123. The result is
// the digits side by side only where each position holds a single digit; 1 and 12 would give 1 *
// 10 + 12 = 22. The result has to fit 32 bits, which nine digits do.
std::int32_t draw_number(const draw_record& rec) {
    std::int64_t x = 0;
    for (int p = 1; p <= position_count; ++p) x = x * 10 + rec.fields[static_cast<std::size_t>(p)];
    return static_cast<std::int32_t>(x);
}

namespace {

// The values of the row ranked by count (direction 1 or 2); values outside
// 0..999 take no part.
std::vector<std::int32_t> ranked(const std::vector<std::int32_t>& row, std::int32_t direction) {
    std::vector<std::int32_t> list;
    for (std::int32_t v : row)
        if (v >= 0 && v <= 999) list.push_back(v);
    std::int32_t n = static_cast<std::int32_t>(list.size());
    // A row without a value in range skips the ranking and gives an empty list.
    if (n > 0) rank_values_by_count(list, n, direction);
    list.resize(static_cast<std::size_t>(n));
    return list;
}

// The values marked, ascending, within lo..hi.
std::vector<std::int32_t> marked(const std::vector<std::int32_t>& row, std::int32_t lo, std::int32_t hi) {
    // Marks one flag per possible value and reads the flags back in order, which sorts and removes
    // duplicates in one go: 7, 3, 7 within 0..9 gives 3, 7.
    std::vector<std::int32_t> out;
    // Without this an empty range would turn into a huge unsigned size below.
    if (hi < lo) return out;
    // Kept between calls to save an allocation per grid row; assign clears it, so nothing carries
    // over from the row before.
    thread_local std::vector<std::uint8_t> flags;
    flags.assign(static_cast<std::size_t>(hi - lo + 1), 0);
    std::size_t n = 0;
    for (std::int32_t v : row)
        if (v >= lo && v <= hi && flags[static_cast<std::size_t>(v - lo)] == 0) {
            flags[static_cast<std::size_t>(v - lo)] = 1;
            ++n;
        }
    out.reserve(n);
    // Stops as soon as the n distinct values are found instead of scanning a wide range to its
    // end.
    for (std::size_t i = 0; i < flags.size() && out.size() < n; ++i)
        if (flags[i] != 0) out.push_back(lo + static_cast<std::int32_t>(i));
    return out;
}

// Pads with blanks on the left so that list entries line up: 7 becomes "  7", and 1234 stays as it
// is.
std::string three_wide(std::int32_t v) {
    std::string s = std::to_string(v);
    if (s.size() < 3) s.insert(0, 3 - s.size(), ' ');
    return s;
}

// The judges count rows with j from 0: row j is record first + j, and j == n is the forecast row,
// so last equals first + n. k is the number of formulas.
struct run_frame {
    std::int32_t first = 0;  // the start record
    std::int32_t last = 0;   // the forecast row
    std::int32_t n = 0;      // issues
    std::int32_t k = 0;
};

// Headers beyond the grid's columns are dropped rather than written outside it.
void write_headers(grid_model& g, int row, const std::vector<std::string>& headers) {
    for (std::size_t c = 0; c < headers.size() && static_cast<int>(c) < g.cols; ++c) g.at(row, static_cast<int>(c)) = headers[c];
}

bool unread_at(const panel_run_result& r, int i, std::int32_t j) {
    return r.unread[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] != 0;
}

// The values of row j that formulas gave: what the lists take.
std::vector<std::int32_t> read_values(const panel_run_result& r, const std::vector<std::int32_t>& row, std::int32_t j) {
    std::vector<std::int32_t> out;
    out.reserve(row.size());
    for (std::size_t i = 0; i < row.size(); ++i)
        if (!unread_at(r, static_cast<int>(i), j)) out.push_back(row[i]);
    return out;
}

// The accuracy cell of formula i: empty where it gave no value at any issue.
std::string accuracy_cell(const panel_run_result& r, int i, std::int32_t n) {
    // The flags cover n + 1 rows, and the forecast row at the end is left out of the test. An
    // empty cell thus means nothing was read at any issue, while a formula whose values were read
    // but were no numbers of the game shows "0".
    const std::vector<std::uint8_t>& u = r.unread[static_cast<std::size_t>(i)];
    if (n > 0 && std::all_of(u.begin(), u.begin() + n, [](std::uint8_t x) { return x != 0; })) return {};
    return accuracy_text(r.rights[static_cast<std::size_t>(i)], r.judged[static_cast<std::size_t>(i)]);
}

std::string formula_error_message(panel_kind kind, std::int32_t number, const std::string& text) {
    const std::string n = std::to_string(number);
    switch (kind) {
        case panel_kind::hmtd:
        case panel_kind::fqtd: return "第" + n + "条公式有误:" + text;
        // This panel names the formula without the reason.
        case panel_kind::ddtj: return "第" + n + "条公式有误!";
        default: return "第" + n + "条公式有误：" + text;
    }
}

// ---------------------------------------------------------------- number panels

struct number_panel {
    bool dan;                 // right when the value's text occurs (hmtd, fqtd)
    std::string draw_header;  // column 2
    std::string list_header;
    std::array<const char*, 4> tail_headers;  // k+4 .. k+7 (lmsh uses two)
    int tail_columns;                         // 4, or 2 for lmsh
    const char* separator;                    // after each listed number
    std::int32_t lo;                          // numbers lo..hi are marked
    std::int32_t hi;
};

// The upper bound 49 is the same for every zone panel here; the callers pass lo..hi through
// listed_range, which puts the game's own range in its place where the zone is judged by whole
// numbers.
number_panel number_panel_of(panel_kind kind) {
    switch (kind) {
        case panel_kind::lmsh:
            return {false, "副区号码", "杀号列表", {"杀错的公式个数", "杀错的公式序号", "", ""}, 2, " ", 1, 49};
        case panel_kind::hmtd:
            return {true, "开奖号", "定胆列表",
                    {"胆对的公式个数", "胆对的公式序号", "胆对的号码个数", "胆对的号码"}, 4, ",", main_min, 49};
        case panel_kind::fqtd:
            return {true, "副区号码", "定胆列表",
                    {"胆对的公式个数", "胆对的公式序号", "胆对的号码个数", "胆对的号码"}, 4, " ", extra_min, 49};
        case panel_kind::hmsw:
            return {false, "主区尾号", "杀号列表",
                    {"杀错的公式个数", "杀错的公式序号", "杀错的尾号个数", "杀错的尾号"}, 4, " ", 0, 9};
        default:
            return {false, "开奖号", "杀号列表",
                    {"杀错的公式个数", "杀错的公式序号", "杀错的号码个数", "杀错的号码"}, 4, ",", main_min, 49};
    }
}

}  // namespace

namespace {

// The zone a number panel judges; nothing for the other panels.
std::optional<number_zone> zone_of(panel_kind kind) {
    // Panels without a zone take the plain route in the functions below: any value is judged, and
    // it is looked up as text.
    switch (kind) {
        case panel_kind::hmsh:
        case panel_kind::hmtd: return number_zone::main;
        case panel_kind::lmsh:
        case panel_kind::fqtd: return number_zone::extra;
        default: return std::nullopt;
    }
}

}  // namespace

// Gives the very text that value_in_draw_text searches, so both must be called with the same kind;
// the judge also shows this text in the draw column.
std::string draw_text_of(panel_kind kind, const draw_record& rec) {
    if (const std::optional<number_zone> zone = zone_of(kind)) return zone_draw_text(*zone, rec);
    if (kind == panel_kind::hmsw) return tails_text(rec);
    return draw_cell_text(rec, false);
}

bool judged_by_numbers(panel_kind kind) {
    const std::optional<number_zone> zone = zone_of(kind);
    return zone && zone_judged_by_numbers(*zone);
}

bool panel_judges_value(panel_kind kind, std::int32_t v) {
    const std::optional<number_zone> zone = zone_of(kind);
    return !zone || value_judged_in_zone(*zone, v);
}

bool value_in_draw_text(panel_kind kind, std::int32_t v, std::string_view draw_text) {
    if (const std::optional<number_zone> zone = zone_of(kind)) return value_in_zone_text(*zone, v, draw_text);
    // A plain text search, so a negative value is not found because of its sign.
    return draw_text.find(std::to_string(v)) != std::string_view::npos;
}

namespace {

// How a number panel writes the numbers of its lists: in its zone's form
// (two digits where the zone's numbers reach 10); tails plainly.
std::string listed_number(panel_kind kind, std::int32_t v) {
    const std::optional<number_zone> zone = zone_of(kind);
    return zone ? zone_number_text(*zone, v) : std::to_string(v);
}

// The numbers a panel's lists may hold: lo..hi of its kind, narrowed to the
// game's numbers where the zone is judged by them (no 0 or 34 on 双色球).
std::pair<std::int32_t, std::int32_t> listed_range(panel_kind kind, std::int32_t lo, std::int32_t hi) {
    // A panel without a zone, or one not judged by whole numbers, keeps the range it came with.
    const std::optional<number_zone> zone = zone_of(kind);
    if (!zone || !zone_judged_by_numbers(*zone)) return {lo, hi};
    return zone_number_range(*zone);
}

// The kill or dan list of a row of number values.
std::string number_list(panel_kind kind, const std::vector<std::int32_t>& row, int mode, std::int32_t lo, std::int32_t hi) {
    // Mode 0 lists distinct values ascending with a blank before each, so 7, 3, 7 gives " 3 7" on
    // single digits and " 03 07" where two digits are written. The other modes list in ranked
    // order with the blank behind each number.
    std::string s;
    if (mode == 0) {
        for (std::int32_t v : marked(row, std::max(lo, 0), hi)) {
            s += ' ';
            s += listed_number(kind, v);
        }
        return s;
    }
    // The range test applies only to panels judged by whole numbers; elsewhere the ranked list may
    // hold values up to 999 that mode 0 would leave out.
    for (std::int32_t v : ranked(row, mode))
        if (!judged_by_numbers(kind) || (v >= lo && v <= hi)) s += listed_number(kind, v) + " ";
    return s;
}

}  // namespace

// Uses the same range and form as the grid's list column. It takes the row as given and can't see
// which values were unread, so the caller has to leave those out, as judge_number_panel does.
std::string panel_number_list(panel_kind kind, const std::vector<std::int32_t>& row, int mode) {
    const number_panel np = number_panel_of(kind);
    const auto [lo, hi] = listed_range(kind, np.lo, np.hi);
    return number_list(kind, row, mode, lo, hi);
}

namespace {

void judge_number_panel(const panel_run_input& in, const run_frame& f, panel_run_result& r) {
    number_panel np = number_panel_of(in.kind);
    std::tie(np.lo, np.hi) = listed_range(in.kind, np.lo, np.hi);
    const int k = f.k;
    grid_model& g = r.grid;
    // Row 0 is the header, rows 1..n the issues, n + 1 the forecast, n + 2 the second header and n
    // + 3 the accuracy. Columns 0..2 are sequence, issue and draw, the formulas start at 3, the
    // list is at k + 3 and the tail columns follow.
    g.reset(f.n + 4, k + 4 + np.tail_columns);
    std::vector<std::string> headers{"序号", "期号", np.draw_header};
    for (int i = 1; i <= k; ++i) headers.push_back("公式" + std::to_string(i));
    headers.push_back(np.list_header);
    for (int c = 0; c < np.tail_columns; ++c) headers.emplace_back(np.tail_headers[static_cast<std::size_t>(c)]);
    write_headers(g, 0, headers);
    write_headers(g, f.n + 2, headers);
    std::vector<std::int32_t> row(static_cast<std::size_t>(k));
    for (std::int32_t j = 0; j <= f.n; ++j) {
        const int gr = j + 1;
        const bool forecast = j == f.n;
        for (int i = 0; i < k; ++i) row[static_cast<std::size_t>(i)] = r.values[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        if (forecast) {
            g.at(gr, 1) = "预测期";
        } else {
            const draw_record& rec = working_draw_data.Record(f.first + j);
            const std::string draw = draw_text_of(in.kind, rec);
            g.at(gr, 0) = std::to_string(j + 1);
            g.at(gr, 1) = std::to_string(rec.fields[0]);
            g.at(gr, 2) = draw;
            std::int32_t row_rights = 0;
            std::int32_t row_wrongs = 0;
            std::string wrong_formulas;
            std::string right_formulas;
            std::vector<std::int32_t> marked_numbers;
            for (int i = 0; i < k; ++i) {
                const std::int32_t v = row[static_cast<std::size_t>(i)];
                std::string& cell = g.at(gr, i + 3);
                if (unread_at(r, i, j)) {
                    cell = unread_cell;
                    // judged starts at the number of issues and loses one for each issue that
                    // can't be judged. With 10 issues, 2 of them unread and 6 right, the accuracy
                    // is 6 of 8, "75", rather than 60.
                    --r.judged[static_cast<std::size_t>(i)];
                    continue;
                }
                cell = std::to_string(v);
                if (!panel_judges_value(in.kind, v)) {
                    // no number of the game: it kills or names nothing
                    cell += unjudged_mark;
                    --r.judged[static_cast<std::size_t>(i)];
                    continue;
                }
                const bool found = value_in_draw_text(in.kind, v, draw);
                // One search serves both kinds of panel: a dan is right when its number was drawn,
                // a kill when it was not.
                const bool right = np.dan ? found : !found;
                if (right) {
                    cell += right_mark;
                    ++r.rights[static_cast<std::size_t>(i)];
                    ++row_rights;
                    right_formulas += std::to_string(i + 1) + np.separator;
                } else {
                    ++row_wrongs;
                    wrong_formulas += std::to_string(i + 1) + np.separator;
                }
                // Kill panels list the wrongly killed numbers, dan panels the right dans.
                if (found && v >= np.lo && v <= np.hi) marked_numbers.push_back(v);
            }
            // Several formulas may name the same number, which counts once here: two formulas that
            // both wrongly kill 7 make two wrong formulas but one wrong number.
            std::sort(marked_numbers.begin(), marked_numbers.end());
            marked_numbers.erase(std::unique(marked_numbers.begin(), marked_numbers.end()), marked_numbers.end());
            std::string number_list_text;
            for (std::int32_t v : marked_numbers) number_list_text += listed_number(in.kind, v) + np.separator;
            // One entry per drawn issue, so row_rights is one shorter than lists, which also
            // covers the forecast row.
            r.row_rights.push_back(row_rights);
            if (np.dan) {
                g.at(gr, k + 4) = std::to_string(row_rights);
                g.at(gr, k + 5) = right_formulas;
                g.at(gr, k + 6) = std::to_string(marked_numbers.size());
                g.at(gr, k + 7) = number_list_text;
            } else if (row_wrongs == 0) {
                g.at(gr, k + 4) = "0";
                // A panel with two tail columns ends at k + 5, so writing here without the test
                // would fall outside its grid.
                if (np.tail_columns == 4) g.at(gr, k + 6) = "0";
            } else {
                g.at(gr, k + 4) = std::to_string(row_wrongs);
                g.at(gr, k + 5) = wrong_formulas;
                if (np.tail_columns == 4) {
                    g.at(gr, k + 6) = std::to_string(marked_numbers.size());
                    g.at(gr, k + 7) = number_list_text;
                }
            }
        }
        // The forecast has no draw to compare with, so its values are shown without touching
        // rights or judged.
        if (forecast)
            for (int i = 0; i < k; ++i) {
                // marked as on the rows above: the forecast of a value that names nothing names nothing
                const std::int32_t v = row[static_cast<std::size_t>(i)];
                g.at(gr, i + 3) = unread_at(r, i, j)                  ? std::string(unread_cell)
                                  : panel_judges_value(in.kind, v) ? std::to_string(v)
                                                                   : std::to_string(v) + unjudged_mark;
            }
        r.lists.push_back(number_list(in.kind, read_values(r, row, j), in.list_mode, np.lo, np.hi));
        g.at(gr, k + 3) = r.lists.back();
    }
    g.at(f.n + 3, 1) = "正确率(%)";
    for (int i = 0; i < k; ++i) g.at(f.n + 3, i + 3) = accuracy_cell(r, i, f.n);
}

// ---------------------------------------------------------------- selfsh

void judge_selfsh(const panel_run_input& in, const run_frame& f, const formula_column& indicator,
                  panel_run_result& r) {
    const int k = f.k;
    grid_model& g = r.grid;
    // One fixed column more than the number panels: the indicator's value is at 3, which moves the
    // formulas to 4 and the list to k + 4.
    g.reset(f.n + 4, k + 7);
    std::vector<std::string> headers{"序号", "期号", "开奖号", "指标" + in.selfsh_code};
    for (int i = 1; i <= k; ++i) headers.push_back("公式" + std::to_string(i));
    headers.push_back("杀" + in.selfsh_code + "列表");
    headers.emplace_back("杀错的公式个数");
    headers.emplace_back("杀错的公式序号");
    write_headers(g, 0, headers);
    write_headers(g, f.n + 2, headers);
    std::vector<std::int32_t> row(static_cast<std::size_t>(k));
    for (std::int32_t j = 0; j <= f.n; ++j) {
        const int gr = j + 1;
        const bool forecast = j == f.n;
        for (int i = 0; i < k; ++i) row[static_cast<std::size_t>(i)] = r.values[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        for (int i = 0; i < k; ++i)
            g.at(gr, i + 4) = unread_at(r, i, j) ? std::string(unread_cell) : std::to_string(row[static_cast<std::size_t>(i)]);
        if (forecast) {
            g.at(gr, 1) = "预测期";
        } else {
            const draw_record& rec = working_draw_data.Record(f.first + j);
            g.at(gr, 0) = std::to_string(j + 1);
            g.at(gr, 1) = std::to_string(rec.fields[0]);
            g.at(gr, 2) = draw_cell_text(rec, true);
            const std::int32_t actual = indicator.values[static_cast<std::size_t>(j)];
            g.at(gr, 3) = std::to_string(actual);
            std::int32_t row_rights = 0;
            std::int32_t wrongs = 0;
            std::string wrong;
            // A kill is right when the formula's value differs from the indicator's value at that
            // issue. There is no range test, so a value the indicator can't take counts as right
            // too.
            for (int i = 0; i < k; ++i) {
                if (unread_at(r, i, j)) {
                    --r.judged[static_cast<std::size_t>(i)];
                } else if (row[static_cast<std::size_t>(i)] != actual) {
                    g.at(gr, i + 4) += right_mark;
                    ++r.rights[static_cast<std::size_t>(i)];
                    ++row_rights;
                } else {
                    ++wrongs;
                    wrong += std::to_string(i + 1) + " ";
                }
            }
            r.row_rights.push_back(row_rights);
            g.at(gr, k + 5) = std::to_string(wrongs);
            g.at(gr, k + 6) = wrong;
        }
        std::string list;
        const std::vector<std::int32_t> read = read_values(r, row, j);
        // Both branches keep to 0..999. Mode 0 gives each value once in ascending order, so 12 and
        // 7 are listed as "  7  12 ".
        const std::vector<std::int32_t> order = in.list_mode == 0 ? marked(read, 0, 999) : ranked(read, in.list_mode);
        for (std::int32_t v : order) list += three_wide(v) + " ";
        r.lists.push_back(list);
        g.at(gr, k + 4) = list;
    }
    g.at(f.n + 3, 1) = "正确率(%)";
    for (int i = 0; i < k; ++i) g.at(f.n + 3, i + 4) = accuracy_cell(r, i, f.n);
}

// ---------------------------------------------------------------- xtjs

std::string shape_value_text(const panel_run_input& in, std::int32_t v) {
    // Affects the text alone; judging compares the numbers. Under names the value is an index into
    // the name list, and one outside it or with an empty name falls back to the plain number.
    switch (in.shape.display) {
        case value_display::two_digits:
            if (v >= 0 && v <= 9) return "0" + std::to_string(v);
            return std::to_string(v);
        case value_display::names:
            if (v >= 0 && v < static_cast<std::int32_t>(in.names.size()) && !in.names[static_cast<std::size_t>(v)].empty())
                return in.names[static_cast<std::size_t>(v)];
            return std::to_string(v);
        case value_display::decimal: break;
    }
    return std::to_string(v);
}

void judge_xtjs(const panel_run_input& in, const run_frame& f, const formula_column* shape, panel_run_result& r) {
    const int k = f.k;
    grid_model& g = r.grid;
    g.reset(f.n + 4, k + 7);
    std::vector<std::string> headers{"序号", "期号", "开奖号", in.shape.caption};
    for (int i = 1; i <= k; ++i) headers.push_back("公式" + std::to_string(i));
    headers.emplace_back("杀号列表");
    headers.emplace_back("杀错的公式个数");
    headers.emplace_back("杀错的公式序号");
    write_headers(g, 0, headers);
    write_headers(g, f.n + 2, headers);
    // 组选二码 has no formula: a code is killed rightly unless both its digits were drawn.
    const bool pair_test = shape == nullptr && in.shape.display == value_display::two_digits;
    // These bounds limit the size of the flag table that marked builds for mode 0; a shape whose
    // range is empty after clamping gets an empty list.
    const std::int32_t lo = std::max(in.shape.lo, 0);
    const std::int32_t hi = std::min(in.shape.hi, 2000);
    std::vector<std::int32_t> row(static_cast<std::size_t>(k));
    for (std::int32_t j = 0; j <= f.n; ++j) {
        const int gr = j + 1;
        const bool forecast = j == f.n;
        for (int i = 0; i < k; ++i) {
            row[static_cast<std::size_t>(i)] = r.values[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            g.at(gr, i + 4) = unread_at(r, i, j) ? std::string(unread_cell) : shape_value_text(in, row[static_cast<std::size_t>(i)]);
        }
        if (forecast) {
            g.at(gr, 1) = "预测期";
        } else {
            const draw_record& rec = working_draw_data.Record(f.first + j);
            g.at(gr, 0) = std::to_string(j + 1);
            g.at(gr, 1) = std::to_string(rec.fields[0]);
            g.at(gr, 2) = draw_cell_text(rec, false);
            std::int32_t actual = 0;
            if (shape != nullptr) {
                // shape is null for a shape without a formula; the cell in column 3 then stays
                // empty.
                actual = shape->values[static_cast<std::size_t>(j)];
                g.at(gr, 3) = shape_value_text(in, actual);
            }
            const std::int32_t draw = draw_number(rec);
            std::int32_t row_rights = 0;
            std::int32_t wrongs = 0;
            std::string wrong;
            for (int i = 0; i < k; ++i) {
                const std::int32_t v = row[static_cast<std::size_t>(i)];
                if (unread_at(r, i, j)) {
                    --r.judged[static_cast<std::size_t>(i)];
                    continue;
                }
                // With a formula the kill is right when the value differs from the actual one. In
                // the pair test a value outside 0..99 is no two-digit code and counts as right
                // without looking at the draw; on draw 123 the code 12 is wrong and 45 is right.
                bool right = false;
                if (shape != nullptr) right = v != actual;
                else if (pair_test) right = v < 0 || v > 99 || !number_contains_pair(v, draw);
                if (right) {
                    g.at(gr, i + 4) += right_mark;
                    ++r.rights[static_cast<std::size_t>(i)];
                    ++row_rights;
                } else {
                    ++wrongs;
                    wrong += std::to_string(i + 1) + ",";
                }
            }
            r.row_rights.push_back(row_rights);
            g.at(gr, k + 5) = std::to_string(wrongs);
            g.at(gr, k + 6) = wrong;
        }
        std::string list;
        const std::vector<std::int32_t> read = read_values(r, row, j);
        if (in.list_mode == 0) {
            for (std::int32_t v : marked(read, lo, hi)) {
                list += ' ';
                list += shape_value_text(in, v);
            }
        } else {
            // Ranked values are not held to lo..hi; here 0..999 applies, from ranked.
            for (std::int32_t v : ranked(read, in.list_mode)) list += shape_value_text(in, v) + " ";
        }
        r.lists.push_back(list);
        g.at(gr, k + 4) = list;
    }
    g.at(f.n + 3, 1) = "正确率(%)";
    for (int i = 0; i < k; ++i) g.at(f.n + 3, i + 4) = accuracy_cell(r, i, f.n);
}

// ---------------------------------------------------------------- ddtj

}  // namespace

// The number a value names for the base type; nullopt when it names none.
std::optional<std::int32_t> named_number(int type, std::int32_t v) {
    // For types 1 to 3 the value is a 1-based index into a table of three-digit groups: 120
    // choices of three different digits, 90 with a pair, 220 of any kind. Other types take the
    // value as the number itself. The tables must have been built first (ensure_group_tables), as
    // this function doesn't check.
    switch (type) {
        case 1:
            if (v >= 1 && v <= 120) return z6_numbers[static_cast<std::size_t>(v)];
            return std::nullopt;
        case 2:
            if (v >= 1 && v <= 90) return z3_numbers[static_cast<std::size_t>(v)];
            return std::nullopt;
        case 3:
            if (v >= 1 && v <= 220) return zx_numbers[static_cast<std::size_t>(v)];
            return std::nullopt;
        default: return v;
    }
}

namespace {

// Restores leading zeros that an integer can't hold: 12 on three positions becomes "012". Negative
// values are left alone, since zeros before the sign would make no number.
std::string padded_number(std::int32_t x) {
    std::string s = std::to_string(x);
    if (x >= 0 && s.size() < static_cast<std::size_t>(position_count))
        s.insert(0, static_cast<std::size_t>(position_count) - s.size(), '0');
    return s;
}

void judge_ddtj(const panel_run_input& in, const run_frame& f, panel_run_result& r) {
    const int k = f.k;
    // Clamped because the type is used below to look up its base entry.
    const int type = std::clamp(in.ddtj_type, 0, ddtj_base_type_count - 1);
    grid_model& g = r.grid;
    // This panel has no list column, and r.lists stays empty for it.
    g.reset(f.n + 4, k + 4);
    std::vector<std::string> headers{"序号", "期号", "开奖号", "是否中奖"};
    // The second header differs from the first in its formula captions, which carry the name of
    // the base type.
    std::vector<std::string> second = headers;
    for (int i = 1; i <= k; ++i) {
        headers.push_back("公式" + std::to_string(i));
        second.push_back(std::string(ddtj_base(type).text) + "公式" + std::to_string(i));
    }
    write_headers(g, 0, headers);
    write_headers(g, f.n + 2, second);
    for (std::int32_t j = 0; j <= f.n; ++j) {
        const int gr = j + 1;
        const bool forecast = j == f.n;
        // Empty both for an unread value and for one that names no number. The latter leaves its
        // cell blank but still counts as judged, and it can't be right.
        std::vector<std::optional<std::int32_t>> named(static_cast<std::size_t>(k));
        for (int i = 0; i < k; ++i) {
            if (unread_at(r, i, j)) {
                g.at(gr, i + 4) = unread_cell;
                // The forecast row passes through this loop as well, and judged counts drawn
                // issues only, so it must not lose one for it.
                if (!forecast) --r.judged[static_cast<std::size_t>(i)];
                continue;
            }
            named[static_cast<std::size_t>(i)] =
                named_number(type, r.values[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
            if (named[static_cast<std::size_t>(i)]) g.at(gr, i + 4) = padded_number(*named[static_cast<std::size_t>(i)]);
        }
        if (forecast) {
            g.at(gr, 1) = "预测期";
            continue;
        }
        const draw_record& rec = working_draw_data.Record(f.first + j);
        g.at(gr, 0) = std::to_string(j + 1);
        g.at(gr, 1) = std::to_string(rec.fields[0]);
        g.at(gr, 2) = draw_cell_text(rec, false);
        std::int32_t actual = draw_number(rec);
        // The group tables ignore the order of the digits, so the draw is sorted before comparing:
        // 2 0 1 becomes 012, that is 12, the first entry of z6_numbers. Type 0 compares in drawn
        // order.
        if (type != 0) actual = sort_number_digits(actual, position_count);
        std::int32_t row_rights = 0;
        for (int i = 0; i < k; ++i) {
            if (named[static_cast<std::size_t>(i)] && *named[static_cast<std::size_t>(i)] == actual) {
                g.at(gr, i + 4) += right_mark;
                ++r.rights[static_cast<std::size_t>(i)];
                ++row_rights;
            }
        }
        r.row_rights.push_back(row_rights);
        std::string hit = "否";
        if (row_rights >= 1) {
            hit = "是";
        } else if (type == 1 || type == 2) {
            // A miss is labelled by the shape of the draw when the base type could not have hit
            // it. 5 5 5 has one distinct digit and is excluded for both types, 5 5 8 has two and
            // is excluded for type 1, 1 2 3 has three and is excluded for type 2. The label
            // changes no count.
            std::array<bool, 10> seen{};
            int distinct = 0;
            for (int p = 1; p <= position_count; ++p) {
                // Adding 10 before the second remainder keeps the index in 0..9 even for a
                // negative field.
                const std::int32_t tail = ((rec.fields[static_cast<std::size_t>(p)] % 10) + 10) % 10;
                if (!seen[static_cast<std::size_t>(tail)]) {
                    seen[static_cast<std::size_t>(tail)] = true;
                    ++distinct;
                }
            }
            if (distinct == 1) hit = "豹子号除外";
            else if (type == 1 && distinct == 2) hit = "组三除外";
            else if (type == 2 && distinct == 3) hit = "组六除外";
        }
        g.at(gr, 3) = hit;
    }
    g.at(f.n + 3, 1) = "正确率(%)";
    for (int i = 0; i < k; ++i) g.at(f.n + 3, i + 4) = accuracy_cell(r, i, f.n);
}

}  // namespace

// Counts the records before any forecast rows at the end, so the result is also the number of the
// last drawn record.
std::int32_t real_record_count() {
    std::int32_t n = working_draw_data.RecordCount();
    while (n > 0 && working_draw_data.Record(n).fields[0] == forecast_issue) --n;
    return n;
}

// nullopt means the user stopped. An empty history gives a default result instead, and bad input
// raises error before the draw table is changed.
std::optional<panel_run_result> run_panel(const panel_run_input& in, const run_observer& observer) {
    panel_run_result r;
    const std::int32_t real = real_record_count();
    if (real == 0) return r;
    const auto k = static_cast<std::int32_t>(in.formulas.size());
    if (k == 0) throw error("请至少选择一条公式!");
    const std::int32_t start = find_issue_record(in.start_issue);
    // start > real guards against a record found among the forecast rows at the tail.
    if (start == 0 || start > real) throw error("起始期" + in.start_issue + "不在开奖数据中!");
    // judge_ddtj looks numbers up through named_number, which expects these tables to be there.
    ensure_group_tables();

    // The indicator the formulas are judged against, compiled before anything changes.
    std::string judged_text;
    if (in.kind == panel_kind::xtjs) judged_text = in.shape.formula;
    if (in.kind == panel_kind::selfsh) judged_text = in.selfsh_code;
    // An xtjs shape may lack a formula, and the panel then runs without an actual value. selfsh
    // has nothing to judge against without its code, so an empty one is refused.
    if ((in.kind == panel_kind::xtjs && !judged_text.empty()) || in.kind == panel_kind::selfsh) {
        if (judged_text.empty() || !formula_compiler.Compile(judged_text))
            throw error(in.kind == panel_kind::xtjs ? shape_error_text : "自定义杀的指标有误!");
    }

    // Must stay alive until the judges are done, as formulas are evaluated on the forecast row
    // too. start remains valid, because the rows removed here all lie behind the drawn ones.
    const forecast_row_scope forecast;
    run_frame f;
    f.first = start;
    // Read after the forecast row was appended, so last is that row.
    f.last = working_draw_data.RecordCount();
    f.n = real - start + 1;
    f.k = k;
    const std::int64_t rows = f.last - f.first + 1;
    const bool with_judged = !judged_text.empty();
    // Counted in rows over all columns, the indicator included: 100 issues and 5 formulas with an
    // indicator make 101 * 6 = 606.
    run_progress progress(observer, rows * (k + (with_judged ? 1 : 0)));
    // Gives the user a chance to stop before the first formula, and the observer the total.
    if (!progress.report(0)) return std::nullopt;

    r.issues = f.n;
    r.rights.assign(static_cast<std::size_t>(k), 0);
    // Every issue judges every formula, but where a number panel meets a value
    // that is no number of the game.
    r.judged.assign(static_cast<std::size_t>(k), f.n);
    std::int64_t done = 0;
    for (std::int32_t i = 0; i < k; ++i) {
        std::optional<formula_column> col = evaluate_text(in.formulas[static_cast<std::size_t>(i)], f.first, f.last, progress, done);
        if (!col) return std::nullopt;
        if (col->failed) {
            // Numbered from 1 as in the headers. A later failing formula replaces an earlier one,
            // so the message names the last.
            r.error_number = i + 1;
            // a message never ends at its colon: without a reason, the formula itself
            r.error_text = col->error_text.empty() ? in.formulas[static_cast<std::size_t>(i)] : col->error_text;
        }
        // The judges index this for every row, so a column that came back without flags needs a
        // full set of zeros.
        if (col->unread.empty()) col->unread.assign(col->values.size(), 0);
        r.unread.push_back(std::move(col->unread));
        r.values.push_back(std::move(col->values));
        done += rows;
        if (!progress.report(done)) return std::nullopt;
    }
    std::optional<formula_column> judged;
    if (with_judged) {
        judged = evaluate_text(judged_text, f.first, f.last, progress, done);
        if (!judged) return std::nullopt;
        done += rows;
        if (!progress.report(done)) return std::nullopt;
    }

    switch (in.kind) {
        // judged is empty here only for a shape without a formula; the selfsh case below may
        // dereference it because an empty code was refused above.
        case panel_kind::xtjs: judge_xtjs(in, f, judged ? &*judged : nullptr, r); break;
        case panel_kind::ddtj: judge_ddtj(in, f, r); break;
        case panel_kind::selfsh: judge_selfsh(in, f, *judged, r); break;
        default: judge_number_panel(in, f, r); break;
    }
    // A failing formula does not end the run: the message goes along with a complete grid.
    if (r.error_number != -1) r.message = formula_error_message(in.kind, r.error_number, r.error_text);
    for (std::size_t i = 0; i < r.values.size(); ++i)
        for (std::size_t j = 0; j < r.values[i].size(); ++j)
            if (r.unread[i][j] != 0) r.values[i][j] = no_value;
    return r;
}

}  // namespace luvaro
