/*
 * Works out the figures behind two charts. For the distribution chart it lays a value range out as
 * interleaved ascending runs and limits ranges to 100 values. For the field chart it builds,
 * loads, saves, checks and searches the rows of text that list values. Loading and saving share
 * one file per row count, held as GBK on disk and UTF-8 in memory, and the row order in rows_text
 * must match the order load_field_rows reads.
 */
#include "analysis/distribution_charts.h"

#include <algorithm>

#include "data/data_globals.h"
#include "data/text_routines.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace luvaro {

// A linear search. The last value's row equals the value count too, so a result of that size does
// not tell the last value from an absent one: with 0 2 1, both 1 and 9 give 3.
std::int32_t group_order::position(std::int32_t v) const {
    const auto it = std::find(values.begin(), values.end(), v);
    if (it == values.end()) return static_cast<std::int32_t>(values.size());
    return static_cast<std::int32_t>(it - values.begin()) + 1;
}

bool distribution_range_fits(std::int32_t min, std::int32_t max) {
    // Subtracting in 64 bits keeps extreme bounds from overflowing. 0..99 fits, 0..100 does not.
    return static_cast<std::int64_t>(max) - min < 100;
}

// For 0..5 by 2 the values are 0 2 4 1 3 5 and the runs 3, 3. A step wider than the range gives
// the plain ascending order as one run.
group_order build_group_order(std::int32_t min, std::int32_t max, std::int32_t step) {
    group_order g;
    if (!distribution_range_fits(min, max) || max < min || step < 1) return g;
    for (std::int32_t start = min; start <= max && start < min + step; ++start)
        for (std::int64_t c = start; c <= max; c += step) g.values.push_back(static_cast<std::int32_t>(c));
    // count holds the values passed since the last drop. The value at p itself is not in it yet,
    // which is why the closing run adds one after the loop.
    std::int32_t count = 0;
    for (std::size_t p = 1; p < g.values.size(); ++p) {
        ++count;
        if (g.values[p] < g.values[p - 1]) {
            g.runs.push_back(count);
            count = 0;
        }
    }
    g.runs.push_back(count + 1);
    return g;
}

std::string field_chart_path(std::int32_t rows) {
    return program_file("database/tyzsd" + std::to_string(rows) + ".txt");
}

namespace {
void write_rows_file(std::int32_t rows, std::string_view text) {
    make_folders(program_file("database"));
    write_file_atomic(field_chart_path(rows), utf8_to_gbk(text));
}

// Chart by chart, with rows 1..N of each ended by CR LF. Empty rows are written too, since a row
// is found again only by its line position.
std::string rows_text(std::int32_t rows, const field_chart_rows& charts) {
    std::string text;
    for (const auto& chart : charts)
        for (std::int32_t r = 0; r < rows; ++r) text += chart[static_cast<std::size_t>(r)] + "\r\n";
    return text;
}
}  // namespace

std::array<std::string, 10> default_field_rows(std::int32_t rows, std::int32_t low, std::int32_t high) {
    if (rows < 1 || rows > 10) throw range_error("总行数无效");
    if (high < low) std::swap(low, high);
    const std::int64_t count = std::min<std::int64_t>(std::int64_t{high} - low + 1, field_default_value_limit);
    // Rounded up, so i / per_row stays below rows. 0..4 in four rows gives 2 to a row: two values,
    // two, one, and an empty row.
    const std::int64_t per_row = (count + rows - 1) / rows;
    std::array<std::string, 10> chart{};
    for (std::int64_t i = 0; i < count; ++i) {
        std::string& row = chart[static_cast<std::size_t>(i / per_row)];
        if (!row.empty()) row += ' ';
        row += format_two_digits(static_cast<std::int32_t>(low + i));
    }
    return chart;
}

distribution_range default_distribution_range(std::int32_t low, std::int32_t high) {
    if (high < low) std::swap(low, high);
    return {low, static_cast<std::int32_t>(std::min<std::int64_t>(high, std::int64_t{low} + 99))};
}

field_chart_rows load_field_rows(std::int32_t rows, std::int32_t low, std::int32_t high) {
    if (rows < 1 || rows > 10) throw range_error("总行数无效");
    const std::string path = field_chart_path(rows);
    field_chart_rows charts{};
    if (!file_exists(path)) {
        // Rows of the indicator in hand; written only when the user edits them,
        // as one file serves every indicator.
        charts.fill(default_field_rows(rows, low, high));
        return charts;
    }
    // N rows of each chart, one a line; what follows them is not read
    const std::size_t needed = static_cast<std::size_t>(field_chart_count) * static_cast<std::size_t>(rows);
    std::size_t n = 0;
    // Line n goes to chart n / rows, row n % rows: with four rows, n = 5 is the second row of the
    // second chart. Returning false after the last needed line ends the reading.
    read_lines(path, max_field_chart_bytes, needed, max_field_chart_line_bytes, [&](std::string_view line) {
        charts[n / static_cast<std::size_t>(rows)][n % static_cast<std::size_t>(rows)] = gbk_to_utf8(line);
        return ++n < needed;
    });
    return charts;
}

void save_field_rows(std::int32_t rows, const field_chart_rows& charts) {
    if (rows < 1 || rows > 10) throw range_error("总行数无效");
    write_rows_file(rows, rows_text(rows, charts));
}

std::string field_row_refusal(std::string_view label, std::string_view row) {
    // the separators a player writes between values, as UTF-8
    static constexpr std::string_view wide_separators[] = {"，", "、", "　"};
    for (std::size_t i = 0; i < row.size();) {
        const char c = row[i];
        if ((c >= '0' && c <= '9') || c == ' ' || c == '\t' || c == ',') {
            ++i;
            continue;
        }
        // A wide separator takes several bytes, so it is matched at i and skipped whole; stepping
        // one byte would land inside the character and refuse the row.
        const auto* wide = std::find_if(std::begin(wide_separators), std::end(wide_separators),
                                        [&](std::string_view s) { return row.substr(i).starts_with(s); });
        if (wide == std::end(wide_separators))
            return std::string(label) + "：“" + std::string(row) +
                   "”不是值的列表：一行只能有数字和空格、逗号或顿号，值写两位（如 01 02 03）";
        i += wide->size();
    }
    return {};
}

std::int32_t field_row_of(const std::array<std::string, 10>& chart, std::int32_t rows, std::int32_t v) {
    const std::string key = format_two_digits(v);
    // The first match wins when a value is listed in several rows. The test against 10 keeps the
    // index inside the array.
    for (std::int32_t r = 1; r <= rows && r <= 10; ++r)
        if (chart[static_cast<std::size_t>(r - 1)].find(key) != std::string::npos) return r;
    return rows + 1;
}

}  // namespace luvaro
