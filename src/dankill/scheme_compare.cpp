/*
 * Runs the panel's backtest once per scheme and lays the resulting lists side by side in a grid.
 * compare_schemes takes one row of each run, combine_schemes all rows from the start issue to the
 * forecast; both pool the raw formula values and pass them to combined_list for the joint entry.
 * The runs share one progress scale and one stop request, and a stop in any of them discards the
 * whole result. The export functions then flatten finished grids into rows of text.
 */
#include "dankill/scheme_compare.h"

#include <algorithm>
#include <charconv>

#include "data/data_globals.h"
#include "data/text_routines.h"
#include "data/drawn_values.h"
#include "indicators/ranking_routines.h"
#include "platform/errors.h"

namespace luvaro {

// Shared, changeable state. combine_schemes does not read it: the caller passes the chosen schemes
// as an argument.
std::vector<int> fazh_schemes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

void reset_fazh_schemes() { fazh_schemes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }

const char* scheme_type_text(scheme_type t) {
    switch (t) {
        case scheme_type::dan: return "不定位定胆";
        case scheme_type::custom: return "自定义杀号";
        // kill leaves the switch, so the return below serves it and also any value outside the
        // enum. The two functions that follow work the same way.
        case scheme_type::kill: break;
    }
    return "不定位杀号";
}

panel_kind scheme_panel(scheme_type t) {
    switch (t) {
        case scheme_type::dan: return panel_kind::hmtd;
        case scheme_type::custom: return panel_kind::selfsh;
        case scheme_type::kill: break;
    }
    return panel_kind::hmsh;
}

int scheme_formula_limit(scheme_type t) {
    switch (t) {
        case scheme_type::dan: return 15;
        case scheme_type::custom: return 100;
        case scheme_type::kill: break;
    }
    return 60;
}

// Looks at the last byte alone. A bare "方案" ends in a byte of a UTF-8 character, which is no
// digit, and gives 0; "方案12" would give 2.
int scheme_number_of_item(std::string_view item) {
    if (item.empty()) return 0;
    const char last = item.back();
    if (last < '0' || last > '9') return 0;
    return last == '0' ? 10 : last - '0';
}

namespace {

// Values lo..hi that occur, ascending.
std::vector<std::int32_t> marked_values(const std::vector<std::int32_t>& values, std::int32_t lo, std::int32_t hi) {
    // One flag per value of the range, so duplicates merge and the order comes from the scan: 5,
    // 3, 5 over 0..999 gives 3, 5. Values outside the range are dropped, which also keeps the
    // index within the flags.
    std::vector<std::int32_t> out;
    if (hi < lo) return out;
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(hi - lo + 1), 0);
    for (std::int32_t v : values)
        if (v >= lo && v <= hi) flags[static_cast<std::size_t>(v - lo)] = 1;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i] != 0) out.push_back(lo + static_cast<std::int32_t>(i));
    return out;
}

std::vector<std::int32_t> ranked_values(const std::vector<std::int32_t>& values, int mode) {
    std::vector<std::int32_t> list;
    for (std::int32_t v : values)
        if (v >= 0 && v <= 999) list.push_back(v);
    // The list is cut to whatever n holds after the ranking. With no value in 0..999 the ranking
    // is skipped and the list stays empty.
    auto n = static_cast<std::int32_t>(list.size());
    if (n > 0) rank_values_by_count(list, n, mode);
    list.resize(static_cast<std::size_t>(n));
    return list;
}


// The main numbers the schemes are judged by, as the windows write a draw.
std::string drawn_numbers(const draw_record& rec) { return zone_draw_text(number_zone::main, rec); }

// The observer of run s of m: progress over all runs, the same stop.
run_observer part_observer(const run_observer& whole, int s, int m) {
    // Each run counts as 1000 steps, whatever its own total: run 2 (0-based) of 10, half done,
    // reports 2500 of 10000. The progress function holds whole by reference, so whole must outlive
    // the observer returned here.
    run_observer o;
    o.progress = [&whole, s, m](std::int64_t done, std::int64_t total) {
        if (!whole.progress) return;
        const std::int64_t part = total > 0 ? done * 1000 / total : 0;
        whole.progress(static_cast<std::int64_t>(s) * 1000 + part, static_cast<std::int64_t>(m) * 1000);
    };
    o.stop_requested = whole.stop_requested;
    return o;
}

// scheme is 1-based here and 0-based for scheme_formulas. The count is brought into the type's
// range first: 80 becomes 60 for kill and 15 for dan, and 0 becomes 1.
panel_run_input run_input(const scheme_settings& s, int scheme, const std::string& start) {
    const panel_kind p = scheme_panel(s.type);
    panel_run_input in;
    in.kind = p;
    const int count = std::clamp(s.count, 1, scheme_formula_limit(s.type));
    in.formulas = scheme_formulas(formula_table(p), formulas_per_scheme(p), scheme - 1, count);
    in.start_issue = start;
    in.list_mode = s.list_mode;
    in.selfsh_code = s.selfsh_code;
    return in;
}

}  // namespace

std::string combined_list(panel_kind p, const std::vector<std::int32_t>& values, int list_mode) {
    std::string s;
    if (p == panel_kind::selfsh) {
        const std::vector<std::int32_t> order = list_mode == 0 ? marked_values(values, 0, 999) : ranked_values(values, list_mode);
        for (std::int32_t v : order) {
            std::string t = std::to_string(v);
            // Padded on the left to three characters so the columns line up: 7 is written as "  7
            // ". list_items skips the extra blanks when the cell is read back.
            if (t.size() < 3) t.insert(0, 3 - t.size(), ' ');
            s += t + " ";
        }
        return s;
    }
    return panel_number_list(p, values, list_mode);
}

std::vector<std::string_view> list_items(std::string_view list) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < list.size()) {
        while (at < list.size() && list[at] == ' ') ++at;
        // find gives npos after the last item, and min turns that into the end of the list. After
        // trailing blanks end equals at, so no empty item is added. The items are views into list
        // and live no longer than its text.
        const std::size_t end = std::min(list.find(' ', at), list.size());
        if (end > at) out.push_back(list.substr(at, end - at));
        at = end;
    }
    return out;
}

// Compares integers, not text, so padding does not matter. An item that is no integer is no hit,
// and a reference piece that is none cannot equal v, which holds a value here.
bool list_item_hit(std::string_view item, std::string_view reference) {
    const std::optional<std::int32_t> v = exact_int32(trim_text(item));
    if (!v) return false;
    for (std::string_view r : list_items(reference))
        if (exact_int32(r) == v) return true;
    return false;
}

std::optional<comparison_result> compare_schemes(const scheme_settings& s, const std::string& issue,
                                                 const run_observer& observer) {
    const bool forecast = issue == forecast_issue_text;
    const std::int32_t real = real_record_count();
    comparison_result out;
    grid_model& g = out.grid;
    // The headings are filled in before the history is looked at, so an empty history still
    // returns a labelled grid with blank lists.
    g.reset(schemes_per_panel + 2, 2);
    g.at(0, 0) = "方案";
    g.at(0, 1) = std::string(scheme_type_text(s.type)) + "（分析期号：" + issue + "）";
    for (int i = 1; i <= schemes_per_panel; ++i) g.at(i, 0) = "方案" + std::to_string(i);
    g.at(schemes_per_panel + 1, 0) = "方案组合";
    if (real == 0) return out;
    std::string start = issue;
    // The forecast has no record to start from, so the run starts at the last draw and its
    // forecast row is read instead. Records count from 1, which lets find_issue_record use 0 for
    // "not found".
    if (forecast) start = std::to_string(working_draw_data.Record(real).fields[0]);
    else if (find_issue_record(issue) == 0) throw error("分析期号" + issue + "不在开奖数据中!");
    const panel_kind p = scheme_panel(s.type);
    std::vector<std::int32_t> all;
    for (int scheme = 1; scheme <= schemes_per_panel; ++scheme) {
        const run_observer part = part_observer(observer, scheme - 1, schemes_per_panel);
        std::optional<panel_run_result> r = run_panel(run_input(s, scheme, start), part);
        if (!r) return std::nullopt;
        if (r->lists.empty()) continue;
        // Row 0 of a run is its start issue, and row r->issues is the forecast that follows the
        // last draw.
        const std::size_t at = forecast ? static_cast<std::size_t>(r->issues) : 0;
        g.at(scheme, 1) = r->lists[at];
        // Pools the value of every formula, duplicates included, rather than the finished lists:
        // the ranked modes need to know how often a number was given across all schemes.
        for (const auto& column : r->values) all.push_back(column[at]);
        // The indicator's value at the issue does not depend on the scheme, so the first run
        // supplies it, from column 3 of the first row under the header.
        if (scheme == 1 && p == panel_kind::selfsh && !forecast && r->grid.rows > 1 && r->grid.cols > 3)
            out.indicator_value = r->grid.at(1, 3);
        // Only the first message is kept, with the scheme it came from; later ones are dropped.
        if (out.message.empty() && !r->message.empty()) out.message = "方案" + std::to_string(scheme) + "：" + r->message;
    }
    g.at(schemes_per_panel + 1, 1) = combined_list(p, all, s.list_mode);
    // Every row blank because no formula named a number of the game: say so,
    // or the empty grid reads as a fault of the window.
    if (p != panel_kind::selfsh && !all.empty() &&
        std::none_of(all.begin(), all.end(), [](std::int32_t v) { return value_judged_in_zone(number_zone::main, v); })) {
        const auto [lo, hi] = zone_number_range(number_zone::main);
        const std::string at = forecast ? std::string(forecast_issue_text) : "第" + issue + "期";
        const std::string why = at + "十个方案的公式给出的值都不在" + zone_number_text(number_zone::main, lo) + "到" +
                                zone_number_text(number_zone::main, hi) + "之间，不是本彩种的号码，所以各方案没有列出号码。";
        // The explanation of the blank rows goes first, and a formula's own message follows on the
        // next line.
        out.message = out.message.empty() ? why : why + "\n" + out.message;
    }
    return out;
}

std::optional<combination_result> combine_schemes(const scheme_settings& s, const std::vector<int>& schemes,
                                                  const std::string& start_issue, const run_observer& observer) {
    combination_result out;
    const auto m = static_cast<int>(schemes.size());
    const panel_kind p = scheme_panel(s.type);
    if (real_record_count() == 0 || m == 0) return out;
    // A record number, not an issue number: row j of every run belongs to record first + j.
    const std::int32_t first = find_issue_record(start_issue);
    if (first == 0) throw error("起始期" + start_issue + "不在开奖数据中!");
    std::vector<std::vector<std::vector<std::int32_t>>> values;  // [scheme][formula][row]
    std::vector<std::vector<std::string>> lists;
    std::vector<std::string> judged;  // 自定义杀号: the indicator's value per row
    std::int32_t issues = 0;
    for (int c = 0; c < m; ++c) {
        const int scheme = std::clamp(schemes[static_cast<std::size_t>(c)], 1, schemes_per_panel);
        std::optional<panel_run_result> r = run_panel(run_input(s, scheme, start_issue), part_observer(observer, c, m));
        if (!r) return std::nullopt;
        issues = r->issues;
        // As all runs start at the same issue, the indicator's column is copied from the first one
        // only. Row 0 of the run's grid is its header, so judged[0] is the start issue.
        if (c == 0 && p == panel_kind::selfsh)
            for (int row = 1; row <= issues + 1 && row < r->grid.rows; ++row) judged.push_back(r->grid.at(row, 3));
        if (out.message.empty() && !r->message.empty()) out.message = "方案" + std::to_string(scheme) + "：" + r->message;
        // The grid is no longer needed once judged is filled. Dropping it here means up to ten
        // full grids do not pile up while the other schemes run.
        r->grid = {};
        lists.push_back(std::move(r->lists));
        values.push_back(std::move(r->values));
    }
    grid_model& g = out.grid;
    // One header row, the issues and the forecast row; three fixed columns, one per scheme and the
    // combination. Five issues and two schemes make 7 rows by 6 columns.
    g.reset(issues + 2, 3 + m + 1);
    g.at(0, 0) = "序号";
    g.at(0, 1) = "期号";
    g.at(0, 2) = p == panel_kind::selfsh ? "指标" + s.selfsh_code : "开奖号";
    for (int c = 0; c < m; ++c) g.at(0, 3 + c) = "方案" + std::to_string(schemes[static_cast<std::size_t>(c)]);
    g.at(0, 3 + m) = "方案组合";
    std::vector<std::int32_t> all;
    // Runs one past the last issue: j == issues is the forecast row, which has no draw record, so
    // its number and its drawn numbers stay blank.
    for (std::int32_t j = 0; j <= issues; ++j) {
        const int row = j + 1;
        if (j < issues) {
            const draw_record& rec = working_draw_data.Record(first + j);
            g.at(row, 0) = std::to_string(j + 1);
            g.at(row, 1) = std::to_string(rec.fields[0]);
            g.at(row, 2) = p == panel_kind::selfsh ? (static_cast<std::size_t>(j) < judged.size() ? judged[static_cast<std::size_t>(j)] : "")
                                                   : drawn_numbers(rec);
        } else {
            g.at(row, 1) = forecast_issue_text;
        }
        // The pool belongs to one row; without the reset, values of earlier issues would enter
        // this row's combination.
        all.clear();
        for (int c = 0; c < m; ++c) {
            const auto& l = lists[static_cast<std::size_t>(c)];
            if (static_cast<std::size_t>(j) < l.size()) g.at(row, 3 + c) = l[static_cast<std::size_t>(j)];
            // Indexed without a check, so each formula's column must hold issues + 1 values, the
            // forecast's included.
            for (const auto& column : values[static_cast<std::size_t>(c)]) all.push_back(column[static_cast<std::size_t>(j)]);
        }
        g.at(row, 3 + m) = combined_list(p, all, s.list_mode);
    }
    return out;
}

std::vector<std::vector<std::string>> comparison_export_rows(const std::vector<grid_model>& blocks) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        // The empty row goes before each block but the first, so the sheet neither starts nor ends
        // with one.
        if (b > 0) rows.emplace_back();
        const grid_model& g = blocks[b];
        for (int r = 0; r < g.rows; ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < g.cols; ++c) row.push_back(g.at(r, c));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<std::vector<std::string>> combination_export_rows(const grid_model& g, bool all) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < g.rows; ++r) {
        std::vector<std::string> row;
        if (all) {
            for (int c = 0; c < g.cols; ++c) row.push_back(g.at(r, c));
        } else {
            for (int c = 0; c < std::min(g.cols, 3); ++c) row.push_back(g.at(r, c));
            // The combination is the last column, wherever the number of schemes puts it: with
            // three schemes that is column 6. A grid of three columns or fewer has been copied
            // whole already, and the test keeps its last column from appearing twice.
            if (g.cols > 3) row.push_back(g.at(r, g.cols - 1));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace luvaro
