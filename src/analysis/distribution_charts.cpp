#include "analysis/distribution_charts.h"

#include <algorithm>

#include "data/data_globals.h"
#include "data/text_routines.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace luvaro {

std::int32_t group_order::position(std::int32_t v) const {
    const auto it = std::find(values.begin(), values.end(), v);
    if (it == values.end()) return static_cast<std::int32_t>(values.size());
    return static_cast<std::int32_t>(it - values.begin()) + 1;
}

bool distribution_range_fits(std::int32_t min, std::int32_t max) {
    return static_cast<std::int64_t>(max) - min < 100;
}

group_order build_group_order(std::int32_t min, std::int32_t max, std::int32_t step) {
    group_order g;
    if (!distribution_range_fits(min, max) || max < min || step < 1) return g;
    for (std::int32_t start = min; start <= max && start < min + step; ++start)
        for (std::int64_t c = start; c <= max; c += step) g.values.push_back(static_cast<std::int32_t>(c));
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

std::string rows_text(std::int32_t rows, const field_chart_rows& charts) {
    std::string text;
    for (const auto& chart : charts)
        for (std::int32_t r = 0; r < rows; ++r) text += chart[static_cast<std::size_t>(r)] + "\r\n";
    return text;
}
}  // namespace

field_chart_rows load_field_rows(std::int32_t rows) {
    if (rows < 1 || rows > 10) throw range_error("总行数无效");
    const std::string path = field_chart_path(rows);
    field_chart_rows charts{};
    if (!file_exists(path)) {
        for (auto& chart : charts)
            for (std::int32_t r = 0; r < rows; ++r) chart[static_cast<std::size_t>(r)] = format_two_digits(r + 1);
        write_rows_file(rows, rows_text(rows, charts));
        return charts;
    }
    const std::string text = gbk_to_utf8(read_file(path));
    std::size_t at = 0;
    for (auto& chart : charts)
        for (std::int32_t r = 0; r < rows && at < text.size(); ++r) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            chart[static_cast<std::size_t>(r)] = std::move(line);
            at = end + 1;
        }
    return charts;
}

void save_field_rows(std::int32_t rows, const field_chart_rows& charts) {
    if (rows < 1 || rows > 10) throw range_error("总行数无效");
    write_rows_file(rows, rows_text(rows, charts));
}

std::int32_t field_row_of(const std::array<std::string, 10>& chart, std::int32_t rows, std::int32_t v) {
    const std::string key = format_two_digits(v);
    for (std::int32_t r = 1; r <= rows && r <= 10; ++r)
        if (chart[static_cast<std::size_t>(r - 1)].find(key) != std::string::npos) return r;
    return rows + 1;
}

}  // namespace luvaro
