/*
 * Converts an indicator column repeatedly by recency: each new column holds the place that the
 * value to its left had in a most-recent-first list of that left column's earlier values.
 * load_conversion_source supplies values and draw texts, conversion_table fills the columns, and
 * lists_after rebuilds the lists as they stand after a given row. search_zhb_value runs the chain
 * backwards, from a value in column k to an original value, and the correspondence line, the
 * converted conditions and compute_kills rest on it. make_kill_sheet sets the kills of each draw
 * beside the draw that follows and counts how many held.
 */
#include "trend/conversion_kills.h"

#include <algorithm>
#include <cstdlib>

#include "analysis/value_column.h"  // issue_label
#include "data/data_globals.h"
#include "data/draw_text.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace {

// Moves value to the front of a recency list; returns its place before the
// move (the list's length when it was not in it).
std::int32_t touch(std::vector<std::int32_t>& list, std::int32_t value) {
    const auto it = std::find(list.begin(), list.end(), value);
    // Taken before the list changes, because the insert below invalidates the iterator. Touching 5
    // in [7, 2, 5] returns 2 and leaves [5, 7, 2].
    const auto place = static_cast<std::int32_t>(it - list.begin());
    if (it == list.end()) {
        list.insert(list.begin(), value);
    } else {
        std::rotate(list.begin(), it, it + 1);
    }
    return place;
}

// Flags of the values 0..size-1 that occur in values.
std::vector<std::uint8_t> member_flags(std::span<const std::int32_t> values, std::size_t size) {
    // Values outside 0..size-1 are dropped, so a place that a list cannot produce ends up with no
    // flag.
    std::vector<std::uint8_t> flags(size, 0);
    for (const std::int32_t v : values)
        if (v >= 0 && static_cast<std::size_t>(v) < size) flags[static_cast<std::size_t>(v)] = 1;
    return flags;
}

std::string_view trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::vector<std::int32_t> convert_column(std::span<const std::int32_t> column) {
    std::vector<std::int32_t> out;
    out.reserve(column.size());
    std::vector<std::int32_t> list;
    // The column 5, 3, 5, 5, 3 becomes 0, 1, 1, 0, 1: a first appearance gives the number of
    // distinct values so far, and an immediate repeat gives 0.
    for (const std::int32_t v : column) out.push_back(touch(list, v));
    return out;
}

conversion_row conversion_lists::next_row(std::int32_t x) const {
    conversion_row row{};
    row[0] = x;
    // Each place is looked up with the value just computed to its left, so the columns must go
    // left to right. The lists are not changed; the row has to be built before add_row records it,
    // since afterwards x itself would stand at place 0.
    for (int c = 0; c < conversion_count; ++c) row[static_cast<std::size_t>(c) + 1] = place(c, row[static_cast<std::size_t>(c)]);
    return row;
}

void conversion_lists::add_row(const conversion_row& row) {
    for (std::size_t c = 0; c < row.size(); ++c) touch(lists_[c], row[c]);
}

std::int32_t conversion_lists::place(int column, std::int32_t value) const {
    // A value not in the list gets the list's length, the same answer touch gives, so looked-up
    // rows agree with converted ones.
    const std::vector<std::int32_t>& list = lists_[static_cast<std::size_t>(column)];
    return static_cast<std::int32_t>(std::find(list.begin(), list.end(), value) - list.begin());
}

std::optional<std::int32_t> conversion_lists::search_zhb_value(int k, std::int32_t target) const {
    // For k = 0 the loop below does not run, and the target itself is returned if it lies within
    // 0..conversion_value_max.
    if (k < 0 || k > conversion_count) return std::nullopt;
    // The values chain(c) may take for chain(k) to be target: the finite set
    // `set` and, when `rest` is set, every value not in column c's list.
    std::vector<std::int32_t> set{target};
    bool rest = false;
    // Each step turns the allowed places of column c + 1 into the values of column c that have
    // those places. With k = 1 and column 0's list [5, 3], target 0 gives 5 and target 1 gives 3.
    // Target 2 is the place of any unlisted value, so rest is set and 0 is the answer; target 3
    // cannot occur and gives nothing.
    for (int c = k - 1; c >= 0; --c) {
        const std::vector<std::int32_t>& list = lists_[static_cast<std::size_t>(c)];
        const std::size_t len = list.size();
        // One flag more than the list has entries, since place len is the one an unlisted value
        // gets.
        const std::vector<std::uint8_t> in_set = member_flags(set, len + 1);
        const std::vector<std::uint8_t> in_next =
            rest ? member_flags(lists_[static_cast<std::size_t>(c) + 1], len + 1) : std::vector<std::uint8_t>{};
        // chain(c + 1) is the place of chain(c) in column c's list.
        const auto allowed = [&](std::size_t p) { return in_set[p] != 0 || (rest && in_next[p] == 0); };
        std::vector<std::int32_t> below;
        for (std::size_t p = 0; p < len; ++p)
            if (allowed(p)) below.push_back(list[p]);
        // Assigned after the loop because allowed reads rest by reference and needs its old value
        // for every place of the list.
        rest = allowed(len);
        set = std::move(below);
        if (set.empty() && !rest) return std::nullopt;
    }
    std::optional<std::int32_t> best;
    for (const std::int32_t v : set)
        if (v >= 0 && v <= conversion_value_max && (!best || v < *best)) best = v;
    // When unlisted originals qualify too, the smallest value absent from column 0's list competes
    // with the best listed one; the scan ends at best because a larger value could not win.
    if (rest) {
        const std::vector<std::uint8_t> seen =
            member_flags(lists_[0], static_cast<std::size_t>(conversion_value_max) + 1);
        for (std::int32_t x = 0; x <= conversion_value_max && (!best || x < *best); ++x)
            if (seen[static_cast<std::size_t>(x)] == 0) {
                best = x;
                break;
            }
    }
    return best;
}

std::vector<conversion_row> conversion_table(std::span<const std::int32_t> indicator,
                                             const conversion_progress& progress) {
    std::vector<conversion_row> table(indicator.size());
    for (std::size_t r = 0; r < indicator.size(); ++r) table[r][0] = indicator[r];
    std::vector<std::int32_t> list;
    // A column depends on nothing but the one to its left, so the table is filled column by column
    // with a single list, emptied in between.
    for (std::size_t c = 1; c <= conversion_count; ++c) {
        list.clear();
        for (conversion_row& row : table) row[c] = touch(list, row[c - 1]);
        // Asked after column c is complete; on a stop the columns to its right keep their initial
        // zeros.
        if (progress && !progress(static_cast<std::int64_t>(c), conversion_count)) break;
    }
    return table;
}

conversion_lists lists_after(std::span<const conversion_row> table, std::int32_t last_row) {
    conversion_lists lists;
    // last_row is included. A last_row of -1 or an empty table gives empty lists, and one past the
    // end stops at the last row.
    const std::int32_t end = std::min<std::int32_t>(last_row, static_cast<std::int32_t>(table.size()) - 1);
    for (std::int32_t r = 0; r <= end; ++r) lists.add_row(table[static_cast<std::size_t>(r)]);
    return lists;
}

// ---------------------------------------------------------------- indicator checks

std::variant<conversion_source, std::string> load_conversion_source(std::string_view code) {
    const std::string text = strip_blanks(code);
    // Text that is empty once blanks are stripped is not compiled; it ends in the same message as
    // a formula that fails to compile or to evaluate.
    const formula_handle tree = text.empty() ? nullptr : formula_compiler.Compile(text);
    if (!tree) return std::string("指标有误");
    const std::int32_t n = working_draw_data.RecordCount();
    conversion_source src;
    try {
        src.values = evaluate_column(*tree, 1, n);
    } catch (const std::exception&) {
        return std::string("指标有误");
    }
    // The values are checked before the draw texts are built, so a refused indicator costs no
    // further work.
    if (std::string refusal = conversion_refusal(src.values); !refusal.empty()) return refusal;
    const auto count = static_cast<std::size_t>(n);
    src.issues.reserve(count);
    src.labels.reserve(count);
    src.table_numbers.reserve(count);
    src.kill_numbers.reserve(count);
    src.kill_extras.reserve(count);
    // Records count from 1 while the vectors count from 0, so record r lands at index r - 1 in
    // each of them. Field 0 is the issue, followed by the position_count main numbers and then the
    // extra numbers.
    for (std::int32_t r = 1; r <= n; ++r) {
        const draw_record& rec = working_draw_data.Record(r);
        const std::int32_t issue = rec.fields[0];
        src.issues.push_back(issue);
        src.labels.push_back(issue_label(issue));
        std::string table, kill, extras;
        for (std::int32_t p = 1; p <= position_count; ++p) {
            const std::string v = format_game_number(rec.fields[static_cast<std::size_t>(p)]);
            // The table text puts a blank after each number, the last included; the kill text puts
            // two blanks between numbers and none at the end.
            table += v + " ";
            kill += (p > 1 ? "  " : "") + v;
        }
        // "-16" would read as a negative number where the numbers reach 10
        if (extra_count > 0) table += main_max > 9 ? "+ " : "-";
        for (std::int32_t e = 1; e <= extra_count; ++e) {
            const std::string v = format_game_number(rec.fields[static_cast<std::size_t>(position_count + e)]);
            table += v + " ";
            extras += (e > 1 ? "  " : "") + v;
        }
        src.table_numbers.push_back(std::move(table));
        src.kill_numbers.push_back(std::move(kill));
        src.kill_extras.push_back(std::move(extras));
    }
    return src;
}

std::string conversion_refusal(std::span<const std::int32_t> values) {
    // Checked first, so a column with both too large and negative values gets the too-wide
    // message.
    if (std::any_of(values.begin(), values.end(), [](std::int32_t v) { return v > conversion_value_max; }))
        return too_wide_message;
    if (std::any_of(values.begin(), values.end(), [](std::int32_t v) { return v < 0; })) return negative_message;
    return {};
}

caption_code split_indicator_text(std::string_view text) {
    const std::string_view t = trimmed(text);
    // The first blank ends the caption, and what follows, trimmed, is the code, which may hold
    // blanks itself. Without a blank the whole text serves as both.
    const auto blank = t.find(' ');
    if (blank == std::string_view::npos) return {std::string(t), std::string(t)};
    return {std::string(t.substr(0, blank)), std::string(trimmed(t.substr(blank)))};
}

std::string indicator_text(std::string_view name, std::string_view code) {
    std::string out;
    // Blanks are taken out of the name because split_indicator_text cuts at the first one: "A B"
    // with code "f(1)" is written as AB, six blanks, f(1), and splits back into AB and f(1).
    for (const char ch : name)
        if (ch != ' ') out.push_back(ch);
    return out + "      " + std::string(code);
}

// ---------------------------------------------------------------- 转换表 tools

std::vector<std::string> export_column_lines(std::string_view header, std::span<const std::string> labels,
                                             std::span<const std::int32_t> values) {
    std::vector<std::string> lines;
    lines.reserve(labels.size() + 1);
    lines.push_back("期数    " + std::string(header));
    // Stops at the shorter of the two, so a label without a value gets no line.
    for (std::size_t i = 0; i < labels.size() && i < values.size(); ++i)
        lines.push_back(labels[i] + "    " + std::to_string(values[i]));
    return lines;
}

void write_export_file(const std::string& path, std::span<const std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    write_file_atomic(path, utf8_to_gbk(text));
}

std::optional<std::pair<std::int32_t, std::int32_t>> target_range(int k, std::span<const std::int32_t> values) {
    if (values.empty()) return std::nullopt;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    if (k == 0) return std::pair{*lo, *hi};
    // A place counts the distinct other values seen more recently, or all those listed for a new
    // value. With values from lo..hi that is at most hi - lo, so 3..8 gives 0..5; the next
    // conversions start from 0..5 and stay within it.
    return std::pair{0, *hi - *lo};
}

std::string correspondence_line(std::span<const conversion_row> table, std::int32_t before, int k,
                                std::int32_t from, std::int32_t to,
                                const std::function<bool(std::uint64_t done, std::uint64_t total)>& go_on) {
    // The lists end at the row ahead of before, so the answers concern the draw in row before
    // itself.
    const conversion_lists lists = lists_after(table, before - 1);
    std::string out;
    const auto total = to >= from ? static_cast<std::uint64_t>(to - from) + 1 : 0;
    for (std::int32_t t = from; t <= to; ++t) {
        // A stop returns the pairs found so far. Targets that no original value can produce are
        // left out of the text.
        if (go_on && !go_on(static_cast<std::uint64_t>(t - from), total)) return out;
        if (const std::optional<std::int32_t> x = lists.search_zhb_value(k, t))
            out += std::to_string(t) + "（" + std::to_string(*x) + "）  ";
    }
    if (go_on) go_on(total, total);
    return out;
}

std::string correspondence_title(int k, std::string_view caption, std::string_view issue_text) {
    return "转换" + std::to_string(k) + "与原始值对应情况（分析指标：" + std::string(caption) + "  分析期数：" +
           std::string(issue_text) + "）";
}

std::vector<std::int32_t> indicator_values_for(std::span<const conversion_row> table, std::int32_t before,
                                               int k, std::span<const std::int32_t> chosen,
                                               const std::function<bool(std::uint64_t done, std::uint64_t total)>& go_on) {
    const conversion_lists lists = lists_after(table, before - 1);
    std::vector<std::int32_t> out;
    out.reserve(chosen.size());
    for (const std::int32_t t : chosen) {
        if (go_on && !go_on(out.size(), chosen.size())) return out;
        // A target without an original value is kept as it is, so a completed run returns one
        // entry per chosen value, in the same order; a stopped run returns fewer.
        out.push_back(lists.search_zhb_value(k, t).value_or(t));
    }
    if (go_on) go_on(out.size(), chosen.size());
    return out;
}

std::string conversion_condition_line(std::string_view caption, std::span<const std::int32_t> values,
                                      bool tolerant) {
    std::string line(caption);
    if (tolerant) line += "  容错";
    line += "  取值: ";
    for (const std::int32_t v : values) line += std::to_string(v) + "  ";
    return line;
}

std::string conversion_condition_message(std::string_view picked, std::string_view caption,
                                         std::string_view extra_label) {
    const std::string head = "已将<" + std::string(picked) + ">的过滤条件转换成<" + std::string(caption) + ">本身的过滤条件，";
    if (extra_label.empty()) return head + "并导出到rizu的自定义指标条件列表中。如果点击rizu中的过滤按钮即可得到组号结果。";
    return head + "并导出到rizu" + std::string(extra_label) + "过滤的自定义指标条件中。如果点击rizu中的过滤按钮即可得到组号结果。";
}

// ---------------------------------------------------------------- kills

bool kill_row::kills(std::int32_t value) const {
    const auto has = [value](const auto& list) {
        return std::any_of(list.begin(), list.end(), [value](const auto& e) { return e.first == value; });
    };
    return has(absolute) || has(ordinary);
}

std::string kill_row::values_text() const {
    std::string out = "绝杀：";
    for (const auto& [v, c] : absolute) out += std::to_string(v) + "<" + std::to_string(c) + ">，";
    out += "普杀：";
    for (const auto& [v, c] : ordinary) out += std::to_string(v) + "<" + std::to_string(c) + ">，";
    return out;
}

std::string kill_row::columns_text() const {
    std::string out = "绝杀位置：";
    for (const int k : absolute_columns) out += std::to_string(k) + ",";
    out += "普杀位置：";
    for (const int k : ordinary_columns) out += std::to_string(k) + ",";
    return out;
}

std::vector<kill_row> compute_kills(std::span<const conversion_row> table, const kill_criteria& criteria,
                                    int k_from, int k_to, std::int32_t first, std::int32_t last,
                                    const conversion_progress& progress) {
    std::vector<kill_row> out;
    const auto n = static_cast<std::int32_t>(table.size());
    // The range is clamped and tested before table[0] is read: an empty table makes last -1 and
    // returns here.
    last = std::min(last, n - 1);
    first = std::max(first, 0);
    if (first > last) return out;
    k_from = std::max(k_from, 1);
    k_to = std::min(k_to, conversion_count);
    // One range, that of column 1 over the whole table, bounds the continued steps in each column
    // k.
    std::int32_t lo = table[0][1], hi = table[0][1];
    for (const conversion_row& row : table) {
        lo = std::min(lo, row[1]);
        hi = std::max(hi, row[1]);
    }
    const auto col = [&table](std::int32_t r, int k) {
        return table[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)];
    };
    constexpr std::size_t values = conversion_value_max + 1;
    std::vector<std::int32_t> absolute(values), ordinary(values);
    std::vector<std::uint8_t> absolute_at(conversion_count + 1), ordinary_at(conversion_count + 1);
    const auto kill = [&](bool is_absolute, std::int32_t x, int k) {
        auto& counts = is_absolute ? absolute : ordinary;
        auto& at = is_absolute ? absolute_at : ordinary_at;
        // x comes from search_zhb_value and so lies within 0..conversion_value_max, which keeps it
        // inside the counts. Several columns or both criteria may hit the same x; each hit adds
        // one, and x can appear among absolute and ordinary kills at once.
        ++counts[static_cast<std::size_t>(x)];
        at[static_cast<std::size_t>(k)] = 1;
    };
    conversion_lists lists;
    for (std::int32_t r = 0; r <= last; ++r) {
        // Rows before first must still be added, because a place depends on all earlier rows. Row
        // r is added before the search, so the search tells which original value in row r + 1
        // would produce a given column value.
        lists.add_row(table[static_cast<std::size_t>(r)]);
        if (r < first) continue;
        std::fill(absolute.begin(), absolute.end(), 0);
        std::fill(ordinary.begin(), ordinary.end(), 0);
        std::fill(absolute_at.begin(), absolute_at.end(), std::uint8_t{0});
        std::fill(ordinary_at.begin(), ordinary_at.end(), std::uint8_t{0});
        for (int k = k_from; k <= k_to; ++k) {
            const std::int32_t v = col(r, k);
            if (criteria.repeat) {
                const std::int32_t n1 = criteria.repeat_count;
                std::int32_t j = 0;
                // Counts the equal values ending at row r, but no further than n1 + 1, which is
                // enough to tell the two kinds apart. With n1 = 2, a run of exactly two is an
                // ordinary kill and a run of three or more an absolute one.
                for (std::int32_t s = r; s >= 0 && col(s, k) == v && j < n1 + 1; --s) ++j;
                if (j >= n1)
                    if (const auto x = lists.search_zhb_value(k, v)) kill(j > n1, *x, k);
            }
            // The first draw has no step.
            if (criteria.step && r >= 1) {
                const std::int32_t n2 = criteria.step_count;
                const std::int32_t d = v - col(r - 1, k);
                std::int32_t j = 0;
                // Counts how many times in a row the column moved by the same d up to row r. With
                // n2 = 2, a column starting 2, 4, 6 has two steps of 2 and gives an ordinary kill
                // for e = 8; starting 0, 2, 4, 6 it has three and the kill is absolute. An
                // unchanged value is a step of 0 and counts too, unless step_of_one_only is set.
                for (std::int32_t s = r; s >= 1 && col(s, k) - col(s - 1, k) == d && j < n2 + 1; --s) ++j;
                const std::int32_t e = v + d;
                if (lo <= e && e <= hi && j >= n2 && (!criteria.step_of_one_only || std::abs(d) == 1))
                    if (const auto x = lists.search_zhb_value(k, e)) kill(j > n2, *x, k);
            }
        }
        kill_row row;
        for (std::size_t x = 0; x < values; ++x) {
            if (absolute[x] > 0) row.absolute.emplace_back(static_cast<std::int32_t>(x), absolute[x]);
            if (ordinary[x] > 0) row.ordinary.emplace_back(static_cast<std::int32_t>(x), ordinary[x]);
        }
        for (int k = 1; k <= conversion_count; ++k) {
            if (absolute_at[static_cast<std::size_t>(k)] != 0) row.absolute_columns.push_back(k);
            if (ordinary_at[static_cast<std::size_t>(k)] != 0) row.ordinary_columns.push_back(k);
        }
        out.push_back(std::move(row));
        // Asked after the row is stored, so a stop leaves complete rows but fewer of them, which
        // is how make_kill_sheet notices it.
        if (progress && !progress(r - first + 1, last - first + 1)) break;
    }
    return out;
}

kill_sheet make_kill_sheet(const kill_sheet_input& in, const kill_criteria& criteria, int k_from, int k_to,
                           std::int32_t m, const conversion_progress& progress) {
    const auto n = static_cast<std::int32_t>(in.table.size());
    m = shown_periods(m, n);
    kill_sheet sheet;
    // Row 0 is the heading, rows 1..m the draws, row m + 1 the forecast and row m + 2 the rate.
    sheet.cells.assign(static_cast<std::size_t>(m) + 3, {});
    sheet.cells[0] = {"期数", "开奖号", in.extra_label, in.caption, "杀值", "是否正确", "杀值位置"};
    const std::vector<kill_row> kills = compute_kills(in.table, criteria, k_from, k_to, n - m, n - 1, progress);
    // The sheet then holds the heading and otherwise empty rows.
    if (static_cast<std::int32_t>(kills.size()) < m) return sheet;  // stopped
    for (std::int32_t i = 1; i <= m; ++i) {
        // Sheet row i shows the i-th of the last m draws: with n = 100 and m = 10, row 1 is table
        // row 90 and row 10 is table row 99.
        const auto r = static_cast<std::size_t>(n - m + i - 1);
        auto& row = sheet.cells[static_cast<std::size_t>(i)];
        // issues is read without a length test, unlike numbers and extras, so it needs an entry
        // for each row of the table.
        row[0] = std::to_string(in.issues[r]);
        row[1] = r < in.numbers.size() ? in.numbers[r] : std::string();
        row[2] = r < in.extras.size() ? in.extras[r] : std::string();
        row[3] = std::to_string(in.table[r][0]);
        // After the last row -1 stands in for the value still to come. Killed values start at 0,
        // so kills(-1) is false and the forecast row is marked right for the moment.
        const std::int32_t next = r + 1 < in.table.size() ? in.table[r + 1][0] : -1;
        const kill_row& k = kills[static_cast<std::size_t>(i - 1)];
        auto& below = sheet.cells[static_cast<std::size_t>(i) + 1];
        // Kills drawn from row i are about the next draw and so go one row down, which leaves
        // sheet row 1 without kills or verdict.
        below[4] = k.values_text();
        if (!k.kills(next)) {
            below[5] = "正确";
            ++sheet.correct;
        }
        below[6] = k.columns_text();
    }
    // The coming draw is not drawn yet: its row cannot be right or wrong.
    auto& forecast = sheet.cells[static_cast<std::size_t>(m) + 1];
    // Takes back the mark that the -1 earned, and its count. With m = 0 the loop did not run, the
    // cell is empty and nothing is subtracted.
    if (!forecast[5].empty()) --sheet.correct;
    forecast[5].clear();
    forecast[0] = "预测期";
    auto& rate = sheet.cells[static_cast<std::size_t>(m) + 2];
    rate[0] = "正确率";
    sheet.rate = kill_rate(sheet.correct, m);
    if (sheet.rate) rate[5] = std::to_string(*sheet.rate) + "%";
    return sheet;
}

std::optional<std::int32_t> kill_rate(std::int32_t correct, std::int32_t m) {
    if (m <= 0) return std::nullopt;
    // Among m shown draws at most m - 1 have a verdict, so correct + 1 reaches m when all of them
    // held: m = 10 with 9 right gives 100, with 6 right 70. The division cuts off fractions.
    return (correct + 1) * 100 / m;
}

// The inner max keeps the upper bound from falling below 0, as std::clamp requires ordered bounds.
std::int32_t shown_periods(std::int32_t typed, std::int32_t count) { return std::clamp(typed, 0, std::max(count, 0)); }

}  // namespace luvaro
