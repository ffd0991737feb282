/*
 * Builds the table of draws, indicator values and pattern names as plain text. build_pattern_grid
 * compiles all formulas, finds the starting record, evaluates every column over the range and only
 * then writes rows, so a failure it detects returns a message and no rows. It reads through the
 * cursor of the shared working history, which cursor_guard objects put back. Headers, rows and
 * pattern_column_kind must keep one column layout: issue, numbers, indicators, then the eleven
 * patterns.
 */
#include "trend/pattern_grid.h"

#include <exception>

#include "analysis/value_column.h"  // issue_label
#include "data/data_globals.h"
#include "data/draw_text.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "trend/pattern_trend.h"

namespace luvaro {

std::vector<std::string> pattern_grid_headers(std::int32_t k) {
    std::vector<std::string> h = {"期数", "开奖号码", "指标一", "指标二"};
    if (k == 3) h.emplace_back("指标三");
    for (const char* c : pattern_column_headers) h.emplace_back(c);
    return h;
}

std::optional<std::int32_t> pattern_column_kind(std::int32_t column, std::int32_t k) {
    // With three indicators five columns are fixed, so column 7 is pattern 2 and exports kind 4.
    // The doubling skips the odd kinds, which are the group variants.
    const std::int32_t p = column - pattern_fixed_columns(k);
    if (p < 0 || p >= static_cast<std::int32_t>(pattern_column_headers.size())) return std::nullopt;
    return 2 * p;
}

std::string drawn_numbers_text(std::span<const std::int32_t> main, std::span<const std::int32_t> extra) {
    if (main_max > 9) {
        // as the status bar writes a draw: "-16" would read as a negative number
        std::vector<std::int32_t> all(main.begin(), main.end());
        // Mains must come first, since format_draw is told only the two counts and not where the
        // extras begin.
        all.insert(all.end(), extra.begin(), extra.end());
        return format_draw(all, static_cast<int>(main.size()), static_cast<int>(extra.size()));
    }
    std::string t;
    for (std::int32_t v : main) {
        t += std::to_string(v);
        t += ' ';
    }
    if (!extra.empty()) {
        t += '-';
        for (std::int32_t v : extra) {
            t += std::to_string(v);
            t += ' ';
        }
    }
    return t;
}

std::vector<std::string> text_characters(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The lead byte of a UTF-8 sequence tells its length; the Chinese pattern letters take
        // three bytes each.
        std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A sequence cut off at the end of the text is kept as a shorter last piece.
        n = std::min(n, s.size() - i);
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

colour_t pattern_letter_colour(std::string_view letter, std::string_view letters) {
    const std::vector<std::string> chars = text_characters(letters);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // Comparison is by single character, so a name of several characters such as "0路" matches
        // none and gets the blue below. In "大中小" the letter 小 has index 2 and is red.
        if (chars[i] != letter) continue;
        switch (i % 3) {
            case 0: return rgb(0, 128, 0);
            case 1: return rgb(0, 0, 255);
            default: return rgb(255, 0, 0);
        }
    }
    return rgb(0, 0, 255);
}

pattern_grid_rows build_pattern_grid(std::span<const std::string> codes, std::int32_t start_issue, std::int32_t rows) {
    pattern_grid_rows out;
    const auto k = static_cast<std::int32_t>(codes.size());
    std::vector<formula_handle> indicators;
    for (std::int32_t i = 0; i < k; ++i) {
        // An empty code is refused without being compiled. The message is picked by position, so
        // there may be at most three codes.
        formula_handle f = codes[static_cast<std::size_t>(i)].empty() ? nullptr : formula_compiler.Compile(codes[static_cast<std::size_t>(i)]);
        if (!f) {
            out.error = formula_fault_messages[static_cast<std::size_t>(i)];
            return out;
        }
        indicators.push_back(std::move(f));
    }
    std::vector<formula_handle> patterns;
    // Compiled after the indicators, so that a faulty indicator is reported by its own number and
    // not by the general message.
    for (std::int32_t p = 0; p < 11; ++p) {
        formula_handle f = formula_compiler.Compile(pattern_formula(codes, 2 * p));
        if (!f) {
            out.error = "指标有误";
            return out;
        }
        patterns.push_back(std::move(f));
    }
    const std::int32_t n = working_draw_data.RecordCount();
    std::int32_t first = 0;
    std::vector<std::int32_t> issues;
    {
        // The enclosing block ends this guard, and so restores the cursor, before any column is
        // evaluated.
        cursor_guard keep(working_draw_data);
        for (std::int32_t r = 1; r <= n; ++r) {
            working_draw_data.SetRecNo(r);
            // Records count from 1, so 0 can mean "not found yet"; if an issue occurs twice, the
            // earliest record wins.
            if (first == 0 && working_draw_data.FieldValue(0) == start_issue) first = r;
        }
    }
    if (first == 0) {
        out.error = start_issue_missing_message;
        return out;
    }
    // A row count below 1 is taken as 1. Starting at record 95 of 100 with 10 rows, the end is
    // min(100, 104) = 100.
    const std::int32_t last = std::min(n, first + std::max(rows, 1) - 1);
    std::vector<std::vector<std::int32_t>> ind_values, pat_values;
    try {
        for (const formula_handle& f : indicators) ind_values.push_back(evaluate_column(*f, first, last));
    } catch (const std::exception&) {
        // A throwing evaluation adds no element, so the size is the index of the failed formula: 1
        // when the second one throws.
        out.error = formula_fault_messages[ind_values.size()];
        return out;
    }
    try {
        for (const formula_handle& f : patterns) pat_values.push_back(evaluate_column(*f, first, last));
    } catch (const std::exception&) {
        out.error = "指标有误";
        return out;
    }
    std::array<std::vector<std::string>, 11> names;
    // Looked up once per kind, as the names do not depend on the draw.
    for (std::size_t p = 0; p < names.size(); ++p) names[p] = pattern_value_names(static_cast<std::int32_t>(2 * p), k);
    cursor_guard keep(working_draw_data);
    for (std::int32_t r = first; r <= last; ++r) {
        working_draw_data.SetRecNo(r);
        // The evaluated columns start at record first, so their index is the offset from it.
        const auto i = static_cast<std::size_t>(r - first);
        std::vector<std::string> row;
        const std::int32_t issue = working_draw_data.FieldValue(0);
        row.push_back(issue_label(issue));
        std::vector<std::int32_t> main, extra;
        for (std::int32_t f = 1; f <= position_count; ++f) main.push_back(working_draw_data.FieldValue(f));
        // Extras are stored right behind the mains: with six positions the first extra is field 7.
        for (std::int32_t f = 1; f <= extra_count; ++f) extra.push_back(working_draw_data.FieldValue(position_count + f));
        row.push_back(drawn_numbers_text(main, extra));
        for (const std::vector<std::int32_t>& v : ind_values) row.push_back(std::to_string(v[i]));
        for (std::size_t p = 0; p < names.size(); ++p) {
            const std::int32_t code = pat_values[p][i];
            // A code without a name, negative or past the list, is shown as its number.
            const bool known = code >= 0 && static_cast<std::size_t>(code) < names[p].size();
            row.push_back(known ? names[p][static_cast<std::size_t>(code)] : std::to_string(code));
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

}  // namespace luvaro
