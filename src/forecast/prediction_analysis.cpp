/*
 * Replays prediction schemes over the draws from a start issue to the newest one and adds a row
 * forecasting the next. run_magic_kill judges the items of a scheme, while run_dan_groups and
 * run_break_groups share the frame in run_groups; the results hold a text grid, right and wrong
 * flags and run lengths. The condition functions turn forecasts into filter conditions, and the
 * series functions turn results into chart data. The runs work on the global working_draw_data,
 * moving its cursor and appending a temporary record, so two must not overlap. Rows have to be
 * visited in ascending order, because the tallies only grow.
 */
#include "forecast/prediction_analysis.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>

#include "data/data_globals.h"
#include "data/draw_table.h"
#include "data/draw_text.h"
#include "data/text_routines.h"
#include "indicators/attribute_kinds.h"
#include "indicators/candidate_values.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "platform/refused_files.h"
#include "platform/text_shape.h"

namespace luvaro {

// ---------------------------------------------------------------- texts

namespace {

// Categories 0 and 1 kill a number or an indicator value; 2 and 3 keep one. The even ones concern
// whole numbers and the odd ones an indicator, which is the split object_part makes.
std::string kind_part(const tmlszh_fa_data& item) { return item.category <= 1 ? "杀" : "定"; }
std::string object_part(const tmlszh_fa_data& item) {
    return item.category == 0 || item.category == 2 ? std::string("全码") : item.zb_caption;
}
// An index outside the four algorithms is shown as "?" instead of reading past the table.
std::string_view algorithm_name(std::int32_t k) {
    return k >= 0 && k < 4 ? magic_algorithm_names[static_cast<std::size_t>(k)] : std::string_view("?");
}

}  // namespace

std::string scheme_item_line(const tmlszh_fa_data& item, std::int32_t n) {
    std::string method;
    // A formula item shows its own caption, or a general word when it has none; the other items
    // show the name of their algorithm.
    if (item.method == 1)
        method = item.gs_caption.empty() ? std::string("公式法") : item.gs_caption;
    else
        method = std::string(algorithm_name(item.mls_index));
    return std::to_string(n) + "：" + method + kind_part(item) + object_part(item);
}

std::string item_value_header(const tmlszh_fa_data& item, std::int32_t n) {
    return std::to_string(n) + "：" + kind_part(item) + object_part(item);
}

std::string describe_item(const tmlszh_fa_data& item) {
    std::string s;
    switch (item.category) {
        case 0: s = "类别：杀全码"; break;
        case 1: s = "类别：指标杀值 指标名：" + item.zb_caption + "（指标代码：" + item.zb_code + "） "; break;
        case 2: s = "类别：定全码"; break;
        default: s = "类别：指标定值 指标名：" + item.zb_caption + "（指标代码：" + item.zb_code + "） "; break;
    }
    if (item.method == 1)
        s += " 方式：公式算法（" + item.gs_caption + "，公式代码：" + item.gs_code + "）";
    else
        s += " 方式：魔力算法（" + std::string(algorithm_name(item.mls_index)) + "）";
    s += " 值范围：" + std::to_string(item.qz_from) + "-" + std::to_string(item.qz_to);
    s += item.enabled ? "，状态：可用" : "，状态：禁用";
    if (item.show_ws) s += " 显示" + std::to_string(item.ws) + "位";
    return s;
}

std::string prediction_accuracy_text(std::int32_t right, std::int32_t d) {
    if (d <= 0) return "0%";
    // Rounds the ratio to three decimals before making it a percentage: 2 of 3 gives 666.67, then
    // 667, then "66.7%". In the default rounding mode a tie goes to the even neighbour, so 1 of 16
    // is 62.5, then 62, and shows "6.2%".
    const double v = std::nearbyint(static_cast<double>(right) / d * 1000.0) / 1000.0 * 100.0;
    // fifteen significant digits, as the shortest decimal text shows it
    std::array<char, 64> buf{};
    // The product can carry binary noise in its last places; fifteen significant digits drop it
    // and print no trailing zeros.
    std::snprintf(buf.data(), buf.size(), "%.15g", v);
    return std::string(buf.data()) + "%";
}

// Pads with zeros on the left up to ws characters: 7 with ws 3 becomes "007". A text already that
// long is left as it is, never cut.
std::string value_text(std::int32_t v, bool show_ws, std::int32_t ws) {
    std::string s = std::to_string(v);
    if (show_ws && ws > 0 && s.size() < static_cast<std::size_t>(ws))
        s.insert(0, static_cast<std::size_t>(ws) - s.size(), '0');
    return s;
}

// Each entry extends one counter and resets the other, and the maxima are taken at every step, so
// a run still open at the end counts too. Right, right, wrong, right gives 2 and 1.
run_lengths longest_runs(const std::vector<bool>& right) {
    run_lengths out;
    std::int32_t r = 0, w = 0;
    for (const bool b : right) {
        if (b) {
            ++r;
            w = 0;
        } else {
            ++w;
            r = 0;
        }
        out.longest_right = std::max(out.longest_right, r);
        out.longest_wrong = std::max(out.longest_wrong, w);
    }
    return out;
}

// Starts 100 records before the end: 350 records give 250. A shorter history starts at 0.
std::int32_t default_start_index(std::int32_t record_count) { return std::max(0, record_count - 100); }

// ---------------------------------------------------------------- key formulas

std::array<std::string, 4> parse_magic_key_formulas(std::string_view bytes) {
    std::array<std::string, 4> out{};
    std::size_t line = 0;
    std::size_t pos = 0;
    // The position of a line decides which algorithm uses it, so an empty line still takes its
    // place and gives an empty formula. Lines beyond the fourth are ignored and missing ones stay
    // empty. Both \n and \r\n endings are read.
    while (line < out.size() && pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view s = bytes.substr(pos, end - pos);
        if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
        out[line++] = std::string(s);
        pos = end + 1;
    }
    return out;
}

// A missing file is first written with the defaults and then read back like any other, so both
// cases go through the same checks.
void load_magic_key_formulas(const std::string& path) {
    constexpr std::string_view defaults = "z_hz\r\nz_hz\r\nz_hz\r\nz_hz\r\n";
    if (!file_exists(path)) {
        // A read-only run (told so at its start) works with the defaults.
        if (write_refused(path)) {
            magic_key_formulas = parse_magic_key_formulas(defaults);
            return;
        }
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) make_folders(parent.string());
        write_file_atomic(path, defaults);
    }
    // four short formulas; a file far beyond that is not ours
    constexpr std::uintmax_t max_magic_key_file_bytes = 1024 * 1024;
    // Parsing goes into a local array and the global is assigned last, so an exception that leaves
    // this function keeps the formulas loaded before.
    std::array<std::string, 4> formulas;
    refuse_file_on_error(path, [&] {
        std::optional<std::string> bytes;
        try {
            bytes = read_file_at_most(path, max_magic_key_file_bytes);
        } catch (const io_error& e) {
            throw io_error(std::string("关键公式文件无法读取：") + e.what());
        }
        // No value here means the file is over the size limit, which is told apart from a read
        // error so that the user gets a fitting message.
        if (!bytes) throw io_error("关键公式文件 " + path + " 超过 1 MiB，不是本程序的关键公式文件，未载入。");
        // random bytes would read as four formulas of nothing
        if (std::optional<std::string> problem = text_shape_problem(*bytes, path, max_formula_line_bytes))
            throw io_error("关键公式文件有误：" + *problem + "\n" + refused_file_kept_text);
        formulas = parse_magic_key_formulas(*bytes);
    });
    magic_key_formulas = std::move(formulas);
}

// ---------------------------------------------------------------- grids

void prediction_grid::resize(std::int32_t c, std::int32_t r) {
    // Every cell is emptied, also when the size stays the same, so this has to come before any
    // cell is written.
    columns = c;
    rows = r;
    cells.assign(static_cast<std::size_t>(c) * static_cast<std::size_t>(r), std::string());
}
std::string& prediction_grid::at(std::int32_t c, std::int32_t r) {
    // Cells are stored row by row. The bounds check covers the whole vector only: with 6 columns,
    // at(7, 0) would reach column 1 of row 1, so callers must keep c below columns themselves.
    return cells.at(static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c));
}
const std::string& prediction_grid::at(std::int32_t c, std::int32_t r) const {
    return cells.at(static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c));
}

namespace {

// The prediction record after the history for the length of a run: one
// already there goes for good, the record goes on every path, the cursor
// returns to its record (or the last one, when that was the record removed).
class prediction_record {
public:
    // The cursor position is taken before a leftover record is removed, and may therefore be that
    // record's own number; the destructor clamps it to what remains.
    prediction_record() : saved_(working_draw_data.RecNo()) {
        const std::int32_t n = working_draw_data.RecordCount();
        // Without this, a record left at the end would count as history and the new one would come
        // after it.
        if (n > 0 && working_draw_data.Record(n).fields[0] == forecast_issue) {
            working_draw_data.SetRecNo(n);
            working_draw_data.Delete(false);
        }
        working_draw_data.Append();
        working_draw_data.Edit();
        working_draw_data.SetFieldValue(0, forecast_issue);
        recno_ = working_draw_data.RecNo();
    }
    ~prediction_record() {
        // Deletes only when the last record is still the one appended here, so that a table
        // changed in the meantime does not lose a real draw.
        if (working_draw_data.RecordCount() == recno_ && working_draw_data.Record(recno_).fields[0] == forecast_issue) {
            working_draw_data.SetRecNo(recno_);
            working_draw_data.Delete(false);
        }
        const std::int32_t n = working_draw_data.RecordCount();
        // With 100 draws and a saved position of 101, the cursor ends on 100. An empty table has
        // no record to return to.
        if (n > 0) working_draw_data.SetRecNo(std::clamp(saved_, 1, n));
    }
    // A copy would run the destructor a second time for the same record.
    prediction_record(const prediction_record&) = delete;
    prediction_record& operator=(const prediction_record&) = delete;

    std::int32_t recno() const { return recno_; }

private:
    std::int32_t saved_;
    std::int32_t recno_ = 0;
};

// The record of a start issue among the history (a trailing prediction
// record not counted); refused when it is not there.
std::int32_t start_record(std::int32_t issue) {
    // Records are numbered from 1. Leaving out a trailing prediction record means the forecast
    // issue itself cannot be chosen as the start.
    std::int32_t n = working_draw_data.RecordCount();
    if (n > 0 && working_draw_data.Record(n).fields[0] == forecast_issue) --n;
    for (std::int32_t r = 1; r <= n; ++r)
        if (working_draw_data.Record(r).fields[0] == issue) return r;
    throw prediction_error("起始期" + std::to_string(issue) + "不在开奖数据中，请重新选择起始期。");
}

bool numbers_reach_ten() { return main_max > 9; }

// A number as the windows write it: two digits where the numbers reach 10.
std::string number_text(std::int32_t v) { return numbers_reach_ten() ? format_two_digits(v) : std::to_string(v); }

// The draw as the status bar writes it: digits together, numbers of two
// digits apart ("04 06 14 21 22 33 + 16").
std::string draw_text(std::int32_t r) {
    const auto& f = working_draw_data.Record(r).fields;
    // Field 0 holds the issue, so the numbers start at field 1. The count is held between 0 and
    // what the record has room for, which keeps the subspan inside the array.
    const auto n = std::min(static_cast<std::size_t>(std::max(position_count + extra_count, 0)), f.size() - 1);
    return format_draw(std::span(f).subspan(1, n), position_count, extra_count);
}

// Looks at the main positions only; an extra number equal to v does not count as drawn.
bool draw_holds(std::int32_t r, std::int32_t v) {
    for (std::int32_t p = 1; p <= position_count; ++p)
        if (working_draw_data.Record(r).fields[static_cast<std::size_t>(p)] == v) return true;
    return false;
}

// A stop is reported as an exception, so it unwinds through the run and the destructor of
// prediction_record still removes the temporary record. An empty progress function never stops a
// run.
void tick(const prediction_progress& progress, std::int32_t done, std::int32_t total) {
    if (progress && !progress(done, total)) throw prediction_error("已停止");
}

// Values lo..hi by tally, fewest first (descending: most first), equal
// tallies in ascending value order.
std::vector<std::int32_t> ranked(const std::vector<std::int32_t>& tally, std::int32_t lo, std::int32_t hi,
                                 bool most_first) {
    // The tally is indexed by the value itself, so it has to reach hi, and lo must be neither
    // negative nor above hi. With counts of 2, 0 and 0 for the values 3, 4 and 5, fewest first
    // gives 4, 5, 3; the stable sort is what keeps 4 before 5.
    std::vector<std::int32_t> order(static_cast<std::size_t>(hi - lo + 1));
    std::iota(order.begin(), order.end(), lo);
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        const std::int32_t ta = tally[static_cast<std::size_t>(a)], tb = tally[static_cast<std::size_t>(b)];
        return most_first ? ta > tb : ta < tb;
    });
    return order;
}

// Bounds both the item ranges and the values tallied, since each tally is an array with one
// counter for every value from 0 up to this.
constexpr std::int32_t max_value = 2000;

// The magic algorithm of one item over a run: the tallies of what followed
// each reference value grow as the cursor's record advances, so each record
// is tallied once per run.
class magic_tally {
public:
    magic_tally(std::vector<std::int32_t> reference, std::vector<std::int32_t> key, std::int32_t k, std::int32_t lo,
                std::int32_t hi)
        : ref_(std::move(reference)), key_(std::move(key)), k_(k), lo_(lo), hi_(hi) {}

    // The value with the cursor on record r0 (rows visited in ascending order).
    std::int32_t value_at(std::int32_t r0) {
        // Takes in the records before r0 that are not yet counted: for r0 = 10 the tallies cover
        // records 1 to 9. The row being forecast never feeds its own forecast. As visible_ does
        // not go back, asking for an earlier row after a later one would use draws from that row's
        // future.
        while (visible_ + 1 < r0) {
            const std::int32_t t = ++visible_;
            const std::int32_t v = at(ref_, t);
            // The value at t is credited to the reference values of the k + 1 records before it.
            // For t = 10 and k = 2 these are records 7, 8 and 9; near the start there are simply
            // fewer.
            for (std::int32_t q = std::max(1, t - k_ - 1); q <= t - 1; ++q) {
                entry& e = tallies_[at(ref_, q)];
                // A value that cannot be tallied is only noted on its entry. It becomes an error
                // if that entry is later looked up, so a stray value in an unrelated part of the
                // history does not end the run.
                if (v < 0 || v > max_value) {
                    e.bad = v;
                    e.has_bad = true;
                    continue;
                }
                if (e.tally.empty()) e.tally.assign(max_value + 1, 0);
                ++e.tally[static_cast<std::size_t>(v)];
            }
        }
        // The reference value comes from two records before r0 and the key from one before: r0 =
        // 50 reads records 48 and 49. Both are held at record 1 for the first rows.
        const std::int32_t w = at(ref_, std::max(1, r0 - 2));
        // Stands in for a reference value that nothing has followed yet; with all counts equal,
        // the ranking is plain ascending order.
        static const std::vector<std::int32_t> none(max_value + 1, 0);
        const auto found = tallies_.find(w);
        if (found != tallies_.end() && found->second.has_bad)
            throw range_error("公式的值超出范围：" + std::to_string(found->second.bad));
        const std::vector<std::int32_t>& tally =
            found == tallies_.end() || found->second.tally.empty() ? none : found->second.tally;
        const std::vector<std::int32_t> order = ranked(tally, lo_, hi_, false);
        // The key picks a place in the ranking, wrapped to its length: for a range of 0 to 9, a
        // key of 23 takes index 3, the fourth least frequent value. A negative key is refused
        // because its remainder would be a negative index.
        const std::int32_t j = at(key_, std::max(1, r0 - 1));
        if (j < 0) throw range_error("关键公式的值为负数：" + std::to_string(j));
        return order[static_cast<std::size_t>(j % (hi_ - lo_ + 1))];
    }

private:
    struct entry {
        std::vector<std::int32_t> tally;
        bool has_bad = false;
        std::int32_t bad = 0;
    };
    static std::int32_t at(const std::vector<std::int32_t>& column, std::int32_t r) {
        // Records count from 1 and the column from 0, so a column has to start at record 1 to be
        // used here.
        return column[static_cast<std::size_t>(r - 1)];
    }
    std::vector<std::int32_t> ref_;
    std::vector<std::int32_t> key_;
    std::int32_t k_;
    std::int32_t lo_;
    std::int32_t hi_;
    std::int32_t visible_ = 0;
    std::map<std::int32_t, entry> tallies_;
};

formula_handle compile(std::string_view text) { return formula_compiler.Compile(text); }

// Below the header (row 0), the history (1 to d) and the forecast (d + 1), the three summaries
// take rows d + 2 to d + 4. That is why the grids are sized with d + 5 rows.
void write_summary_labels(prediction_grid& g, std::int32_t d) {
    const char* labels[3] = {"正确率", "最大连对", "最大连错"};
    for (std::int32_t i = 0; i < 3; ++i) g.at(1, d + 2 + i) = labels[i];
}

void write_history_row(prediction_grid& g, std::int32_t row, std::int32_t rec) {
    g.at(0, row) = std::to_string(row);
    g.at(1, row) = std::to_string(working_draw_data.Record(rec).fields[0]);
    g.at(2, row) = draw_text(rec);
}

series_point history_point(std::int32_t rec) {
    const draw_record& d = working_draw_data.Record(rec);
    series_point p;
    // The value of the point is not set here; with_values fills it in once a series is chosen.
    p.issue = d.fields[0];
    for (std::int32_t k = 1; k <= position_count; ++k) p.numbers.push_back(d.fields[static_cast<std::size_t>(k)]);
    return p;
}

}  // namespace

// ---------------------------------------------------------------- magic kill

magic_kill_result run_magic_kill(const tmlszh_fa& scheme, std::int32_t start_issue, bool show_value,
                                 const prediction_progress& progress) {
    magic_kill_result res;
    const std::int32_t first = start_record(start_issue);
    const std::int32_t count = std::clamp(scheme.count, 0, mlszh_item_slots);
    // Collects the indexes of the enabled items. From here on, i counts enabled items and
    // res.items[i] leads back to the item in the scheme; the columns and counters of the result
    // all go by i.
    for (std::int32_t i = 0; i < count; ++i)
        if (scheme.items[static_cast<std::size_t>(i)].enabled) res.items.push_back(i);
    const auto e = static_cast<std::int32_t>(res.items.size());

    // Refused before anything changes.
    std::vector<formula_handle> indicators(res.items.size());
    for (std::int32_t i = 0; i < e; ++i) {
        const tmlszh_fa_data& it = scheme.items[static_cast<std::size_t>(res.items[static_cast<std::size_t>(i)])];
        const std::string n = std::to_string(i + 1);
        // The tallies depend on this check: ranked builds hi - lo + 1 entries and reads a counter
        // for each, so a reversed range or one outside 0 to 2000 would go out of bounds.
        if (it.qz_from < 0 || it.qz_to > max_value || it.qz_from > it.qz_to)
            throw prediction_error("第" + n + "个分项的取值范围有误：" + std::to_string(it.qz_from) + "-" +
                                   std::to_string(it.qz_to));
        if (it.category == 1 || it.category == 3) {
            indicators[static_cast<std::size_t>(i)] = compile(it.zb_code);
            if (!indicators[static_cast<std::size_t>(i)]) throw prediction_error("第" + n + "个分项的指标有误！");
        }
    }
    // Key formulas matter only to the items using a magic algorithm. One that does not compile
    // ends the run only when an enabled item uses it, and the message names that algorithm.
    if (std::any_of(res.items.begin(), res.items.end(), [&](std::int32_t i) {
            return scheme.items[static_cast<std::size_t>(i)].method == 0;
        }))
        for (std::int32_t k = 0; k < 4; ++k)
            if (!compile(magic_key_formulas[static_cast<std::size_t>(k)]))
                for (const std::int32_t i : res.items)
                    if (scheme.items[static_cast<std::size_t>(i)].method == 0 &&
                        scheme.items[static_cast<std::size_t>(i)].mls_index == k)
                        throw prediction_error(std::string("关键公式（") + std::string(magic_algorithm_names[k]) +
                                               "）有误，请检查save/usinggs.mug。");

    // From here on the table has one record more than the history. The object has to live until
    // the end of the function; every return or exception after this line removes the record again.
    const prediction_record record;
    const std::int32_t pr = record.recno();
    const std::int32_t last = pr - 1;  // the newest issue
    // Counts the history rows with both ends included: records 251 to 350 give 100.
    const std::int32_t d = last - first + 1;
    res.d = d;
    prediction_grid& g = res.grid;
    // Three leading columns, then three per item: 3 + 3i stays blank, 4 + 3i holds the value and 5
    // + 3i the status. Two items need 9 columns, and the last one used is 8.
    g.resize(3 + 3 * e, d + 5);
    g.at(0, 0) = "序号";
    g.at(1, 0) = "期号";
    g.at(2, 0) = "开奖号";
    for (std::int32_t i = 0; i < e; ++i) {
        const std::int32_t idx = res.items[static_cast<std::size_t>(i)];
        g.at(4 + 3 * i, 0) = item_value_header(scheme.items[static_cast<std::size_t>(idx)], idx + 1);
        g.at(5 + 3 * i, 0) = "状态";
    }

    // Each item's values over rows first..pr, one column at a time.
    std::vector<std::vector<std::int32_t>> columns(res.items.size());
    std::vector<std::vector<std::int32_t>> indicator_values(res.items.size());
    for (std::int32_t i = 0; i < e; ++i) {
        const tmlszh_fa_data& it = scheme.items[static_cast<std::size_t>(res.items[static_cast<std::size_t>(i)])];
        const std::string n = std::to_string(i + 1);
        auto& col = columns[static_cast<std::size_t>(i)];
        if (it.method == 1) {
            // The [q] marker sends a formula to the interpreter instead of the compiler. The three
            // characters cut off are the marker itself, so it has to stand at the very front,
            // where item_formula writes it.
            if (it.gs_code.find("[q]") != std::string::npos) {
                const std::string_view text = std::string_view(it.gs_code).substr(std::min<std::size_t>(3, it.gs_code.size()));
                const cursor_guard guard(working_draw_data);
                for (std::int32_t r = first; r <= pr; ++r) {
                    // Evaluate is given no record number, so the cursor is moved to each record
                    // before the call.
                    working_draw_data.SetRecNo(r);
                    std::int32_t v = 0;
                    bool ok = false;
                    try {
                        ok = formula_interpreter.Evaluate(text, v);
                    } catch (const error&) {
                        ok = false;
                    }
                    // A refusal and an exception lead to the same message, and one failing record
                    // ends the whole run, since a gap would shift the later values against their
                    // rows.
                    if (!ok) throw prediction_error("第" + n + "个简易公式有误！");
                    col.push_back(v);
                }
            } else {
                const formula_handle tree = compile(it.gs_code);
                if (!tree) throw prediction_error("第" + n + "个公式有误！");
                try {
                    // The range runs up to the prediction record, so the column has d + 1 values
                    // and its first one belongs to row 1.
                    col = evaluate_column(*tree, first, pr);
                } catch (const error& ex) {
                    throw prediction_error("第" + n + "个公式有误！" + std::string(ex.what()));
                }
            }
        } else {
            // Items about whole numbers share one reference formula; items about an indicator
            // tally that indicator's own values.
            const bool whole = it.category == 0 || it.category == 2;
            const formula_handle ref = whole ? compile(whole_number_reference) : compile(it.zb_code);
            const formula_handle key = compile(magic_key_formulas[static_cast<std::size_t>(it.mls_index & 3)]);
            try {
                // The columns start at record 1 and not at the start issue, so the tallies learn
                // from the entire history even when only the last rows are shown. They stop at the
                // newest draw, because the prediction record has no numbers to learn from.
                magic_tally tally(evaluate_column(*ref, 1, last), evaluate_column(*key, 1, last), it.mls_index & 3,
                                  it.qz_from, it.qz_to);
                // Ascending order is required here, as value_at only adds records and cannot take
                // them back.
                for (std::int32_t r = first; r <= pr; ++r) col.push_back(tally.value_at(r));
            } catch (const error& ex) {
                throw prediction_error("第" + n + "个分项的魔力算法无法计算：" + std::string(ex.what()));
            }
        }
        if (indicators[static_cast<std::size_t>(i)]) {
            try {
                // The real values of the indicator, against which the forecasts are judged. They
                // end at the newest draw, since the forecast row is not judged.
                indicator_values[static_cast<std::size_t>(i)] = evaluate_column(*indicators[static_cast<std::size_t>(i)], first, last);
            } catch (const error& ex) {
                throw prediction_error("第" + n + "个分项的指标有误！" + std::string(ex.what()));
            }
        }
    }

    // The values each indicator item's tickets can take: a kill (or keep) of
    // a value no ticket takes names nothing, so it is no right kill (its row
    // is 无效, as a number that is none). An indicator whose values cannot
    // be listed (more than a condition holds) is judged on every value.
    std::vector<std::optional<std::vector<std::int32_t>>> reachable(res.items.size());
    std::vector<std::string> codes;
    for (std::int32_t i = 0; i < e; ++i) {
        const tmlszh_fa_data& it = scheme.items[static_cast<std::size_t>(res.items[static_cast<std::size_t>(i)])];
        if (it.category == 1 || it.category == 3) codes.push_back(it.zb_code);
    }
    // one walk for every indicator of the scheme, not one for each
    if (!keep_candidate_values(codes)) throw prediction_error("已停止计算指标在各注号码上的取值，没有分析。");
    for (std::int32_t i = 0; i < e; ++i) {
        const tmlszh_fa_data& it = scheme.items[static_cast<std::size_t>(res.items[static_cast<std::size_t>(i)])];
        if (it.category != 1 && it.category != 3) continue;
        try {
            reachable[static_cast<std::size_t>(i)] = candidate_values(it.zb_code);
        } catch (const error&) {
            reachable[static_cast<std::size_t>(i)].reset();
        }
    }

    // The values include the forecast row, so they have d + 1 rows; right and judged have only d
    // and must not be read for the forecast.
    res.values.assign(static_cast<std::size_t>(d + 1), std::vector<std::int32_t>(res.items.size()));
    res.right.assign(static_cast<std::size_t>(d), std::vector<bool>(res.items.size()));
    res.judged.assign(static_cast<std::size_t>(d), std::vector<bool>(res.items.size()));
    res.right_counts.assign(res.items.size(), 0);
    res.judged_counts.assign(res.items.size(), 0);
    for (std::int32_t row = 1; row <= d + 1; ++row) {
        const std::int32_t rec = first + row - 1;
        const bool history = row <= d;
        if (history) {
            write_history_row(g, row, rec);
            res.history.push_back(history_point(rec));
        } else {
            g.at(1, row) = "预测期";
        }
        for (std::int32_t i = 0; i < e; ++i) {
            const tmlszh_fa_data& it = scheme.items[static_cast<std::size_t>(res.items[static_cast<std::size_t>(i)])];
            const std::int32_t v = columns[static_cast<std::size_t>(i)][static_cast<std::size_t>(row - 1)];
            res.values[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(i)] = v;
            g.at(4 + 3 * i, row) = value_text(v, it.show_ws, it.ws);
            const auto& values = reachable[static_cast<std::size_t>(i)];
            // A whole number has to belong to the game, and an indicator value has to be one some
            // ticket can take. The binary search relies on the candidate list being in ascending
            // order. Without a list, any indicator value counts.
            const bool counts =
                magic_value_counts(it, v) && (!values || std::binary_search(values->begin(), values->end(), v));
            // the forecast of a number that is none is marked as on the rows above
            if (!counts) g.at(5 + 3 * i, row) = "无效";
            // Comes after the invalid mark so that the forecast row can carry it too, and before
            // the judging, which needs a real draw.
            if (!history || !counts) continue;
            bool ok = false;
            std::int32_t w = 0;
            switch (it.category) {
                case 0: ok = !draw_holds(rec, v); break;
                case 2: ok = draw_holds(rec, v); break;
                default:
                    w = indicator_values[static_cast<std::size_t>(i)][static_cast<std::size_t>(row - 1)];
                    // A kill is right when the indicator took another value, a keep when it took
                    // exactly this one. With a forecast of 5 and a real value of 7, the kill is
                    // right and the keep is wrong.
                    ok = it.category == 1 ? w != v : w == v;
                    break;
            }
            res.right[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(i)] = ok;
            res.judged[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(i)] = true;
            ++res.judged_counts[static_cast<std::size_t>(i)];
            std::string status = ok ? "正确" : "错误";
            if ((it.category == 1 || it.category == 3) && show_value) status += " <值: " + std::to_string(w) + ">";
            g.at(5 + 3 * i, row) = status;
            if (ok) ++res.right_counts[static_cast<std::size_t>(i)];
        }
        tick(progress, row, d + 1);
    }
    write_summary_labels(g, d);
    for (std::int32_t i = 0; i < e; ++i) {
        // the runs over the rows judged: a row that named nothing neither ends nor extends one
        std::vector<bool> col;
        for (std::int32_t r = 0; r < d; ++r)
            if (res.judged[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)])
                col.push_back(res.right[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)]);
        const run_lengths runs = longest_runs(col);
        res.runs.push_back(runs);
        // Accuracy is taken over the judged rows and not over all of them: 30 right of 40 judged
        // rows is 75% even when the history has 50.
        g.at(5 + 3 * i, d + 2) = prediction_accuracy_text(res.right_counts[static_cast<std::size_t>(i)],
                                                          res.judged_counts[static_cast<std::size_t>(i)]);
        g.at(5 + 3 * i, d + 3) = std::to_string(runs.longest_right);
        g.at(5 + 3 * i, d + 4) = std::to_string(runs.longest_wrong);
    }
    return res;
}

// ---------------------------------------------------------------- dan and break groups

namespace {

// count_following_numbers(mask "100", back 1, count 1, no limit, look-ahead k)
// for rows visited in ascending order: per first-position pattern the numbers
// of the draws k after each match, tallied as the records become visible.
class number_tally {
public:
    // A flat square table: row a holds, for each number n, how often n came k draws after a draw
    // matching a. With numbers up to 9 it has 100 cells.
    number_tally(std::int32_t k, bool unordered) : k_(k), unordered_(unordered) {
        tallies_.assign(static_cast<std::size_t>(main_max + 1) * static_cast<std::size_t>(main_max + 1), 0);
    }

    // The numbers main_min..main_max ranked with the cursor on record r0.
    std::vector<std::int32_t> ranking_at(std::int32_t r0) {
        const std::int32_t p = position_count;
        while (visible_ + 1 < r0) {
            const std::int32_t t = ++visible_;
            // Pairs each newly visible draw t with the one k before it: at r0 = 10 and k = 3 the
            // last pair is 6 and 9. The first k draws have no partner and are skipped.
            const std::int32_t q = t - k_;
            if (q < 1) continue;
            const draw_record& dq = working_draw_data.Record(q);
            const draw_record& dt = working_draw_data.Record(t);
            // In unordered mode every position of the earlier draw is a pattern, but a repeated
            // number counts once: 3 3 5 adds the later draw under 3 and 5, not twice under 3.
            std::vector<bool> seen(static_cast<std::size_t>(main_max + 1), false);
            for (std::int32_t i = 1; i <= (unordered_ ? p : 1); ++i) {
                const std::int32_t a = dq.fields[static_cast<std::size_t>(i)];
                if (a < 0 || a > main_max || seen[static_cast<std::size_t>(a)]) continue;
                seen[static_cast<std::size_t>(a)] = true;
                for (std::int32_t j = 1; j <= p; ++j) {
                    const std::int32_t n = dt.fields[static_cast<std::size_t>(j)];
                    // A pattern outside the table is passed over, while a following number outside
                    // it is an error: the index would otherwise fall into another row or past the
                    // end.
                    if (n < 0 || n > main_max) throw range_error("号码超出范围：" + std::to_string(n));
                    ++tallies_[static_cast<std::size_t>(a) * static_cast<std::size_t>(main_max + 1) + static_cast<std::size_t>(n)];
                }
            }
        }
        // The lookup uses the first position of the draw just before r0, in unordered mode as
        // well; the flag affects only how the tallies are built.
        const std::int32_t reference = std::max(1, r0 - 1);
        const std::int32_t a = working_draw_data.Record(reference).fields[1];
        std::vector<std::int32_t> tally(static_cast<std::size_t>(main_max + 1), 0);
        // When the reference number lies outside the table the tally stays zero, and the ranking
        // falls back to ascending order.
        if (a >= 0 && a <= main_max)
            std::copy_n(tallies_.begin() + static_cast<std::ptrdiff_t>(a) * (main_max + 1), main_max + 1, tally.begin());
        return ranked(tally, main_min, main_max, true);
    }

private:
    std::int32_t k_;
    bool unordered_;
    std::int32_t visible_ = 0;
    std::vector<std::int32_t> tallies_;
};

void check_scheme_range(std::int32_t from, std::int32_t to) {
    // The scheme number is also the look-ahead distance of number_tally. It has to be at least 1,
    // or a draw would be paired with itself.
    if (from < 1 || to > max_group_scheme || from > to)
        throw prediction_error("方案组应在1至20之间，且起始方案不大于结束方案。");
}

// The frame both group pages share: rows, the history columns, summaries.
template <class PerRow>
group_result run_groups(std::int32_t start_issue, std::int32_t from, std::int32_t to, std::int32_t per_scheme,
                        const prediction_progress& progress, PerRow&& per_row) {
    // The frame fills the shared columns, sizes the result and writes the summaries; per_row fills
    // the columns of the schemes. The callers add the scheme headers afterwards, when the
    // temporary record is already gone.
    group_result res;
    res.from = from;
    res.to = to;
    // Done before the temporary record is appended, so that an unknown start issue is refused with
    // the table untouched.
    const std::int32_t first = start_record(start_issue);
    const std::int32_t s = to - from + 1;
    const prediction_record record;
    const std::int32_t pr = record.recno();
    const std::int32_t d = pr - first;
    res.d = d;
    res.grid.resize(3 + per_scheme * s, d + 5);
    res.grid.at(0, 0) = "序号";
    res.grid.at(1, 0) = "期号";
    res.grid.at(2, 0) = "开奖号";
    // Groups also has a row for the forecast; hits and right cover only the history. A per_row
    // callback must therefore write to those two only when row <= d.
    res.groups.assign(static_cast<std::size_t>(d + 1), {});
    res.hits.assign(static_cast<std::size_t>(d), std::vector<std::int32_t>(static_cast<std::size_t>(s), 0));
    res.right.assign(static_cast<std::size_t>(d), std::vector<bool>(static_cast<std::size_t>(s), false));
    res.right_counts.assign(static_cast<std::size_t>(s), 0);
    for (std::int32_t row = 1; row <= d + 1; ++row) {
        const std::int32_t rec = first + row - 1;
        // Puts the cursor on the row's record before per_row is called; the destructor of record
        // brings it back at the end.
        working_draw_data.SetRecNo(rec);
        if (row <= d) {
            write_history_row(res.grid, row, rec);
            res.history.push_back(history_point(rec));
        } else {
            res.grid.at(1, row) = "预测期";
        }
        per_row(res, row, rec);
        tick(progress, row, d + 1);
    }
    write_summary_labels(res.grid, d);
    for (std::int32_t j = 0; j < s; ++j) {
        std::vector<bool> col;
        for (std::int32_t r = 0; r < d; ++r) col.push_back(res.right[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)]);
        const run_lengths runs = longest_runs(col);
        res.runs.push_back(runs);
        // The second column of a scheme holds its status and also takes its summaries. With four
        // columns per scheme, scheme index 1 has it at 8.
        const std::int32_t c = per_scheme * j + 4;
        // Every history row is judged on these pages, so the accuracy is taken over d, without the
        // separate judged count of run_magic_kill.
        res.grid.at(c, d + 2) = prediction_accuracy_text(res.right_counts[static_cast<std::size_t>(j)], d);
        res.grid.at(c, d + 3) = std::to_string(runs.longest_right);
        res.grid.at(c, d + 4) = std::to_string(runs.longest_wrong);
    }
    return res;
}

// Joins the numbers without a separator, which can be read back only while each of them is a
// single digit.
std::string digits_text(std::span<const std::int32_t> g) {
    std::string s;
    for (const std::int32_t v : g) s += std::to_string(v);
    return s;
}

}  // namespace

std::string break_condition(std::span<const std::int32_t> g1, std::span<const std::int32_t> g2,
                            std::span<const std::int32_t> g3) {
    // The word jgf parts the three groups. With 0 1 2, 3 4 5 and 6 7 8 9 the text is
    // "fw_ljfs(0,1,2,jgf,3,4,5,jgf,6,7,8,9)"; the last group is written without a closing comma
    // because the bracket follows.
    std::string s = "fw_ljfs(";
    for (const std::int32_t v : g1) s += std::to_string(v) + ",";
    s += "jgf,";
    for (const std::int32_t v : g2) s += std::to_string(v) + ",";
    s += "jgf,";
    for (std::size_t i = 0; i < g3.size(); ++i) {
        if (i > 0) s += ',';
        s += std::to_string(g3[i]);
    }
    return s + ")";
}

std::string dan_condition(std::span<const std::int32_t> dan, bool only_once) {
    // e_whzh compares last digits: where the numbers reach 10 it would take
    // 14 for 4, so the whole numbers are counted (a lotto draw repeats none,
    // so each counts once anyway).
    std::string s = numbers_reach_ten() ? "e_hmzh(0" : only_once ? "e_whzh(0,1" : "e_whzh(0,0";
    for (const std::int32_t v : dan) {
        s += ',';
        s += std::to_string(v);
    }
    return s + ")";
}

group_result run_dan_groups(std::int32_t start_issue, std::int32_t from, std::int32_t to, std::int32_t n,
                            bool only_once, const prediction_progress& progress) {
    check_scheme_range(from, to);
    if (n < 1 || n > 5) throw prediction_error("胆组个数应在1至5之间。");
    const std::int32_t s = to - from + 1;
    std::vector<number_tally> tallies;
    // One tally per scheme, kept outside the callback so that it grows from row to row instead of
    // being rebuilt.
    for (std::int32_t j = 0; j < s; ++j) tallies.emplace_back(from + j, true);
    group_result res = run_groups(start_issue, from, to, 4, progress, [&](group_result& r, std::int32_t row, std::int32_t rec) {
        const bool history = row <= r.d;
        auto& groups = r.groups[static_cast<std::size_t>(row - 1)];
        for (std::int32_t j = 0; j < s; ++j) {
            const std::vector<std::int32_t> order = tallies[static_cast<std::size_t>(j)].ranking_at(rec);
            // Takes the n most frequent numbers, or all of them if the game has fewer, and only
            // then sorts them for display. Sorting first would lose the ranking.
            std::vector<std::int32_t> dan(order.begin(), order.begin() + std::min<std::ptrdiff_t>(n, std::ssize(order)));
            std::sort(dan.begin(), dan.end());
            std::string text;
            for (std::size_t i = 0; i < dan.size(); ++i) {
                if (i > 0) text += ' ';
                text += number_text(dan[i]);
            }
            const std::int32_t c = 4 * j + 3;
            r.grid.at(c + 2, row) = text;
            if (history) {
                std::int32_t hits = 0;
                for (const std::int32_t v : dan) {
                    std::int32_t here = 0;
                    for (std::int32_t p = 1; p <= position_count; ++p)
                        if (working_draw_data.Record(rec).fields[static_cast<std::size_t>(p)] == v) ++here;
                    // With a draw of 3 3 5 and a group of 3 and 7, this adds 2, or 1 when repeats
                    // count once.
                    hits += only_once ? std::min(here, 1) : here;
                }
                r.hits[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(j)] = hits;
                r.grid.at(c + 3, row) = std::to_string(hits);
                // One hit is enough for a right row. A row without hits keeps an empty status cell
                // and the false that run_groups put there.
                if (hits > 0) {
                    r.grid.at(c + 1, row) = "正确";
                    r.right[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(j)] = true;
                    ++r.right_counts[static_cast<std::size_t>(j)];
                }
            }
            groups.push_back(std::move(dan));
        }
    });
    // group_wrong_series tells a dan result from a break result by n being above 0, so it has to
    // be set here.
    res.n = n;
    for (std::int32_t j = 0; j < s; ++j) {
        const std::int32_t c = 4 * j + 3;
        res.grid.at(c + 1, 0) = "方案" + std::to_string(from + j);
        res.grid.at(c + 2, 0) = std::to_string(n) + "码胆组";
        res.grid.at(c + 3, 0) = "命中个数";
    }
    return res;
}

std::string break_groups_refusal() {
    // on a lotto no play way helps: the remedy is another game
    if (main_max - main_min + 1 != 10)
        return "断组只适合福彩3D、排列三这样每位是0到9的三位数字彩种，本彩种的号码不是这样的数字，请换到福彩3D或排列三再查看此功能。";
    if (position_count != 3) return "断组只适合数字三玩法，请选择合适的玩法，再查看此功能。";
    return {};
}

group_result run_break_groups(std::int32_t start_issue, std::int32_t from, std::int32_t to,
                              const prediction_progress& progress) {
    // The split into 3, 3 and 4 below reads ten entries of the ranking, so a game with any other
    // count of numbers has to be turned away first.
    if (const std::string why = break_groups_refusal(); !why.empty()) throw prediction_error(why);
    check_scheme_range(from, to);
    const std::int32_t s = to - from + 1;
    std::vector<number_tally> tallies;
    for (std::int32_t j = 0; j < s; ++j) tallies.emplace_back(from + j, false);
    group_result res = run_groups(start_issue, from, to, 5, progress, [&](group_result& r, std::int32_t row, std::int32_t rec) {
        const bool history = row <= r.d;
        auto& groups = r.groups[static_cast<std::size_t>(row - 1)];
        for (std::int32_t j = 0; j < s; ++j) {
            const std::vector<std::int32_t> order = tallies[static_cast<std::size_t>(j)].ranking_at(rec);
            // Cuts the ranking into its first three, next three and last four numbers; the sorts
            // below change only the order inside a group. A ranking of 7 2 9 0 4 1 3 5 6 8 shows
            // as "279", "014" and "3568".
            std::vector<std::int32_t> g1(order.begin(), order.begin() + 3), g2(order.begin() + 3, order.begin() + 6),
                g3(order.begin() + 6, order.begin() + 10);
            std::sort(g1.begin(), g1.end());
            std::sort(g2.begin(), g2.end());
            std::sort(g3.begin(), g3.end());
            const std::int32_t c = 5 * j + 3;
            r.grid.at(c + 2, row) = digits_text(g1);
            r.grid.at(c + 3, row) = digits_text(g2);
            r.grid.at(c + 4, row) = digits_text(g3);
            if (history) {
                const formula_handle tree = compile(break_condition(g1, g2, g3));
                if (!tree) throw prediction_error("指标有误");
                // The condition is evaluated on this row's record alone, giving one value, and 1
                // counts as a successful break. The forecast row has no draw to test.
                if (evaluate_column(*tree, rec, rec).front() == 1) {
                    r.grid.at(c + 1, row) = "断组成功";
                    r.right[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(j)] = true;
                    ++r.right_counts[static_cast<std::size_t>(j)];
                }
            }
            // Stored as one list of ten in group order; break_group_condition depends on that
            // order to cut it into the same three groups again.
            std::vector<std::int32_t> all = g1;
            all.insert(all.end(), g2.begin(), g2.end());
            all.insert(all.end(), g3.begin(), g3.end());
            groups.push_back(std::move(all));
        }
    });
    for (std::int32_t j = 0; j < s; ++j) {
        const std::int32_t c = 5 * j + 3;
        res.grid.at(c + 1, 0) = "方案" + std::to_string(from + j);
        for (std::int32_t g = 1; g <= 3; ++g) res.grid.at(c + 1 + g, 0) = "断组" + std::to_string(g);
    }
    return res;
}

std::optional<std::pair<std::int32_t, std::int32_t>> magic_indicator_range(std::string_view code) {
    std::int32_t lo = 0, hi = 0;
    // The history is scanned first, and a formula that fails there gives no range. Its bounds are
    // returned only when the tickets yield no list of values or an empty one.
    if (!formula_max_min(code, 1, working_draw_data.RecordCount(), lo, hi)) return std::nullopt;
    try {
        const std::vector<std::int32_t> all = candidate_values(code);
        if (!all.empty()) return std::pair{all.front(), all.back()};
    } catch (const error&) {
        // more values than a condition lists: the history's range
    }
    return std::pair{lo, hi};
}

bool magic_value_counts(const tmlszh_fa_data& item, std::int32_t v) {
    // Only whole-number items can name something outside the game, such as 0 where the numbers
    // start at 1. Indicator values are checked elsewhere against what tickets can take.
    if (item.category != 0 && item.category != 2) return true;
    return v >= main_min && v <= main_max;
}

prediction_condition magic_condition(const tmlszh_fa_data& item, std::int32_t v) {
    prediction_condition c;
    switch (item.category) {
        case 0:
        case 2:
            // Kill and keep share the same code and differ only in the value asked for: 0, the
            // number is absent, or 1, it is present. Killing 7 in a digit game gives
            // "e_whzh(0,1,7)" with the value 0.
            c.code = (numbers_reach_ten() ? "e_hmzh(0," : "e_whzh(0,1,") + std::to_string(v) + ")";
            c.name = "号码<" + number_text(v) + ">是否滤除(结果:0代表滤除,1代表保留)";
            c.values = {item.category == 0 ? 0 : 1};
            break;
        case 1: {
            c.code = item.zb_code;
            c.name = item.zb_caption;
            // A ticket condition can use only the main numbers, so an indicator that reads the
            // extra number is refused in games that have one.
            if (extra_count > 0 && reads_extra_number(c.code)) throw prediction_error(extra_number_refusal(item.zb_caption));
            // Every value a ticket can take but v: the item's range is the
            // history's, which a ticket may leave.
            try {
                const std::vector<std::int32_t> all = candidate_values(c.code);
                // A kill is written as a list of everything that may stay: with values 0 to 9 and
                // a forecast of 4, the other nine remain.
                c.values = values_without(all, std::span<const std::int32_t>(&v, 1));
                // a value no ticket takes kills nothing: no condition that keeps every ticket
                if (c.values.size() == all.size())
                    throw prediction_error("“" + item.zb_caption + "”的预测值" + std::to_string(v) +
                                           "不是本彩种号码能取到的值，没有可形成的过滤条件。");
            } catch (const error& e) {
                // Changes the error type on purpose: magic_group_conditions catches
                // prediction_error only, and lists the item as left out instead of giving up on
                // the whole group.
                throw prediction_error(e.what());
            }
            break;
        }
        default:
            if (extra_count > 0 && reads_extra_number(item.zb_code)) throw prediction_error(extra_number_refusal(item.zb_caption));
            c.code = item.zb_code;
            c.name = item.zb_caption;
            c.values = {v};
            break;
    }
    return c;
}

magic_group_outcome magic_group_conditions(std::span<const tmlszh_fa_data> items, std::span<const std::int32_t> forecast,
                                           const std::function<bool(std::uint64_t done, std::uint64_t total)>& go_on) {
    magic_group_outcome out;
    // Items and forecasts are matched by position, so both lists must be in the same order; the
    // surplus of the longer one is ignored.
    const std::size_t n = std::min(items.size(), forecast.size());
    // Items repeat indicators: their values over the tickets, one walk for all.
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < n; ++i)
        if (items[i].category == 1 && magic_value_counts(items[i], forecast[i])) codes.push_back(items[i].zb_code);
    // Only kills of an indicator value are prepared, as magic_condition looks up ticket values for
    // no other category. A stop returns with no conditions at all.
    if (!prepare_candidate_values(codes, go_on)) {
        out.stopped = true;
        return out;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // A forecast that is no number of the game removes nothing: it is left out.
        if (!magic_value_counts(items[i], forecast[i])) continue;
        try {
            // The index is recorded only after the condition was built, so conditions and items
            // stay in step even when an item is left out.
            out.conditions.push_back(magic_condition(items[i], forecast[i]));
            out.items.push_back(i);
        } catch (const prediction_error& e) {
            if (!out.left_out.empty()) out.left_out += '\n';
            out.left_out += e.what();
        }
    }
    return out;
}

prediction_condition dan_group_condition(std::span<const std::int32_t> dan, std::int32_t n, bool only_once) {
    prediction_condition c;
    c.code = dan_condition(dan, only_once);
    std::string text;
    for (const std::int32_t v : dan) {
        if (!text.empty()) text += ' ';
        text += number_text(v);
    }
    c.name = std::to_string(n) + "码胆组(" + text + ")";
    if (only_once) c.name += "(重复号不累加)";
    // Lists 1 to n, so a ticket holding none of the numbers is filtered out. For n = 3 the values
    // are 1, 2 and 3.
    for (std::int32_t k = 1; k <= n; ++k) c.values.push_back(k);
    return c;
}

prediction_condition break_group_condition(std::span<const std::int32_t> ten) {
    prediction_condition c;
    // Has to come before the subspans, whose behaviour is undefined beyond the end of the span.
    if (ten.size() != 10) throw range_error("断组应有十个号码");
    const auto g1 = ten.subspan(0, 3), g2 = ten.subspan(3, 3), g3 = ten.subspan(6, 4);
    c.code = break_condition(g1, g2, g3);
    c.name = "分位不定位垃圾复式(" + digits_text(g1) + "," + digits_text(g2) + "," + digits_text(g3) + ")";
    c.values = {1};
    return c;
}

std::string condition_line(const prediction_condition& c) {
    // Every value is followed by a space, the last one included, unlike in single_condition_line.
    std::string s = c.name + " 取值：";
    for (const std::int32_t v : c.values) {
        s += std::to_string(v);
        s += ' ';
    }
    return s;
}

std::vector<dan_glyph> dan_cell_glyphs(std::string_view dan_text, std::span<const std::int32_t> drawn) {
    std::vector<dan_glyph> out;
    std::size_t pos = 0;
    while (pos < dan_text.size()) {
        if (dan_text[pos] == ' ') {
            ++pos;
            continue;
        }
        std::size_t end = dan_text.find(' ', pos);
        if (end == std::string_view::npos) end = dan_text.size();
        // Compares by value but keeps the text: "04" stays "04" and matches a drawn 4. A piece
        // that is not entirely a number is kept and never marked as drawn.
        dan_glyph g{std::string(dan_text.substr(pos, end - pos)), false};
        std::int32_t v = 0;
        const auto [ptr, ec] = std::from_chars(g.text.data(), g.text.data() + g.text.size(), v);
        if (ec == std::errc() && ptr == g.text.data() + g.text.size())
            g.drawn = std::find(drawn.begin(), drawn.end(), v) != drawn.end();
        out.push_back(std::move(g));
        pos = end;
    }
    return out;
}

// ---------------------------------------------------------------- series

namespace {

std::vector<series_point> with_values(const std::vector<series_point>& history, const std::vector<std::int32_t>& values) {
    std::vector<series_point> out = history;
    // Pairs by position and stops at the shorter list, so points without a value keep their
    // default. The history itself is copied and stays unchanged.
    for (std::size_t r = 0; r < out.size() && r < values.size(); ++r) out[r].value = values[r];
    return out;
}

}  // namespace

std::optional<prediction_series> magic_wrong_series(const magic_kill_result& r) {
    // Without an enabled item there is nothing to chart, which differs from a series of zeros.
    if (r.items.empty()) return std::nullopt;
    std::vector<std::int32_t> wrong;
    for (std::size_t row = 0; row < r.right.size(); ++row) {
        std::int32_t n = 0;
        for (std::size_t i = 0; i < r.right[row].size(); ++i)
            if (!r.right[row][i] && (r.judged.empty() || r.judged[row][i])) ++n;  // 无效 is no error
        wrong.push_back(n);
    }
    std::string label;
    for (const std::int32_t i : r.items) {
        if (!label.empty()) label += ',';
        // Shows the numbering of the scheme, not of the enabled items: with the first and third
        // enabled, the label is "1,3".
        label += std::to_string(i + 1);
    }
    return prediction_series{with_values(r.history, wrong), "魔力杀组合（方案：" + label + "）历史容错情况（即错误个数）"};
}

prediction_series group_wrong_series(const group_result& r) {
    std::vector<std::int32_t> wrong;
    // Every false counts as an error here, since the group pages have no rows left unjudged.
    for (const std::vector<bool>& row : r.right)
        wrong.push_back(static_cast<std::int32_t>(std::count(row.begin(), row.end(), false)));
    const std::string range = "(方案" + std::to_string(r.from) + "至方案" + std::to_string(r.to) + ")";
    std::string caption = r.n > 0 ? std::to_string(r.n) + "码胆组" + range + "历史容错情况(即错误个数)"
                                  : "断组方案组" + range + "历史容错情况(即错误个数)";
    return {with_values(r.history, wrong), std::move(caption)};
}

prediction_series dan_column_series(const group_result& r, std::int32_t popup_col) {
    // Undoes the column layout of run_dan_groups: after the three leading columns, remainder 1 is
    // the status and 3 the hit count. Column 8 gives c = 5, the status of the second scheme.
    const std::int32_t c = popup_col - 3;
    const std::int32_t schemes = r.to - r.from + 1;
    const bool status = c >= 0 && c % 4 == 1, hits = c >= 0 && c % 4 == 3;
    if ((!status && !hits) || c / 4 >= schemes)
        throw prediction_error("只能针对方案状态列或者命中个数列的数据进行分析！请先将鼠标移到这些列上再进行此项操作。");
    const auto j = static_cast<std::size_t>(c / 4);
    std::vector<std::int32_t> values;
    for (std::size_t row = 0; row < r.right.size(); ++row)
        values.push_back(status ? (r.right[row][j] ? 1 : 0) : r.hits[row][j]);
    std::string caption = std::to_string(r.n) + "码胆组(方案" + std::to_string(r.from + c / 4) + ")" +
                          (status ? "方案状态(0代表错误，1代表正确)" : "命中个数");
    return {with_values(r.history, values), std::move(caption)};
}

std::optional<std::int32_t> break_scheme_of_column(std::int32_t popup_col, std::int32_t schemes) {
    // truncated toward zero: the first three columns count as the first scheme
    const std::int32_t s = (popup_col - 3) / 5;
    if (s < 0 || s >= schemes) return std::nullopt;
    return s;
}

namespace {

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

}  // namespace

prediction_condition typed_break_condition(std::string_view g1, std::string_view g2, std::string_view g3,
                                           bool retain) {
    const std::string_view groups[3] = {trimmed(g1), trimmed(g2), trimmed(g3)};
    for (const std::string_view g : groups) {
        // The digits seen are reset for each group, so a digit may appear in two groups but not
        // twice in one.
        std::array<bool, 10> seen{};
        bool ok = !g.empty();
        for (const char ch : g) {
            if (ch < '0' || ch > '9' || seen[static_cast<std::size_t>(ch - '0')]) {
                ok = false;
                break;
            }
            seen[static_cast<std::size_t>(ch - '0')] = true;
        }
        if (!ok) throw prediction_error("断组应由不重复的数字0至9组成，每个断组至少一个数字。");
    }
    prediction_condition c;
    c.code = "fw_ljfs(";
    for (int k = 0; k < 3; ++k) {
        for (const char ch : groups[k]) {
            c.code += ch;
            c.code += ',';
        }
        if (k < 2) c.code += "jgf,";
    }
    // Each digit was followed by a comma and no group is empty, so the last character is always a
    // comma and can become the bracket. Groups 12, 3 and 45 give "fw_ljfs(1,2,jgf,3,jgf,4,5)".
    c.code.back() = ')';
    c.name = "分位不定位垃圾复式(" + std::string(groups[0]) + "," + std::string(groups[1]) + "," +
             std::string(groups[2]) + ")";
    // The same code serves both choices: 1 is the result run_break_groups counts as a success, and
    // retain asks for 0 instead.
    c.values = {retain ? 0 : 1};
    return c;
}

std::string single_condition_line(const prediction_condition& c, bool tolerant) {
    std::string s = c.name + (tolerant ? " 容错" : "") + " 取值: ";
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        if (i > 0) s += ' ';
        s += std::to_string(c.values[i]);
    }
    return s;
}

// ---------------------------------------------------------------- editor

random_formula_source::random_formula_source(std::uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ULL) {}

// Adds up six terms, each a factor from 0 to 999 times z_hw at a ref distance of 1 to 6. The state
// moves on with every term, so repeated calls differ while the same seed repeats the whole
// sequence. The multiplications rely on unsigned wrap-around.
std::string random_formula_source::formula() {
    std::string s;
    for (int k = 1; k <= 6; ++k) {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        if (k > 1) s += "+";
        s += "(" + std::to_string(z % 1000) + "*ref(z_hw," + std::to_string(k) + "))";
    }
    return s;
}

std::string random_formula_source::item_formula(std::int32_t a, std::int32_t b) {
    // Brings the sum into the item's range: for a = 3 and b = 9 the text ends in ")%7+3", and a
    // remainder of 0 to 6 plus 3 spans 3 to 9. b must not be below a, or the modulus would be zero
    // or negative. The [q] prefix makes run_magic_kill use the interpreter.
    return "[q](" + formula() + ")%" + std::to_string(b - a + 1) + "+" + std::to_string(a);
}

}  // namespace luvaro
