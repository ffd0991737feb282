/*
 * Computes remainder series, moving averages and export text from a series of draw values, using
 * integer arithmetic throughout. Averages are carried as whole tenths: moving_averages takes sums
 * from a prefix table, average_tenths rounds them through divide_half_even, and tenths_text turns
 * the result into digits. The functions keep no state between calls.
 */
#include "analysis/value_trends.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/program_folder.h"

namespace luvaro {

std::vector<std::int32_t> remainder_divisors(int style_item) {
    switch (style_item) {
        case 0: return {3, 4, 5};
        case 1: return {6, 7};
        case 2: return {8, 9};
        case 3: return {10, 11};
        case 4: return {12, 13};
        case 5: return {14, 15};
        default: throw range_error("余数分组无效");
    }
}

std::vector<std::vector<std::int32_t>> remainder_rows(std::span<const std::int32_t> values,
                                                      std::span<const std::int32_t> divisors) {
    std::vector<std::vector<std::int32_t>> rows;
    for (const std::int32_t d : divisors) {
        // Checked before the loop because % by zero is undefined in C++.
        if (d == 0) throw range_error("除数无效");
        std::vector<std::int32_t> row(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) row[i] = values[i] % d;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::int32_t> third_issue_labels(std::span<const std::int32_t> issues, std::size_t first,
                                             std::int32_t count) {
    std::vector<std::int32_t> labels;
    if (first >= issues.size()) return labels;
    const std::size_t last = issues.size() - 1;
    std::size_t at = first;
    // Steps of three are cut to the last index, so the final gap may be shorter: with 10 issues,
    // first 4 and count 36, the labels are issues 7 and 9, then at equals last and the loop ends.
    for (std::int32_t i = 0; i < count / 3 && at < last; ++i) {
        at = std::min(at + 3, last);
        labels.push_back(issues[at]);
    }
    return labels;
}

std::int64_t divide_half_even(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    std::int64_t r = a % b;
    // C++ division truncates towards zero, so a negative remainder is shifted to make the tie test
    // work for both signs. For -7 / 2, q goes from -3 to -4 and r from -1 to 1; that is a tie on
    // an even q, so the result is -4.
    if (r < 0) {  // floor division
        --q;
        r += b;
    }
    if (2 * r > b || (2 * r == b && q % 2 != 0)) ++q;
    return q;
}

std::int32_t average_tenths(std::int64_t sum, std::int32_t n) {
    // A sum of 9 over 4 gives 225 hundredths, then a tie between 22 and 23 tenths that goes to the
    // even 22.
    const std::int64_t hundredths = divide_half_even(sum * 100, n);
    return static_cast<std::int32_t>(divide_half_even(hundredths, 10));
}

std::vector<std::array<std::int32_t, 5>> moving_averages(std::span<const std::int32_t> values) {
    std::vector<std::array<std::int32_t, 5>> out(values.size());
    std::vector<std::int64_t> prefix(values.size() + 1, 0);
    for (std::size_t i = 0; i < values.size(); ++i) prefix[i + 1] = prefix[i] + values[i];
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t k = 0; k < average_spans.size(); ++k) {
            const std::size_t n = static_cast<std::size_t>(average_spans[k]);
            // The comparison comes before the subtraction because size_t would wrap below zero.
            // For values 3, 5, 4 at i = 2 and n = 2, begin is 1 and the sum is 12 - 3 = 9, giving
            // 45 tenths.
            const std::size_t begin = i + 1 >= n ? i + 1 - n : 0;
            out[i][k] = average_tenths(prefix[i + 1] - prefix[begin], average_spans[k]);
        }
    return out;
}

std::string tenths_text(std::int32_t tenths) {
    const std::int64_t t = tenths;
    // The sign is handled apart from the digits, since -4 / 10 is 0 and would lose it; -4 tenths
    // become "-0.4". Widening first makes the negation valid for the lowest 32-bit value.
    const std::int64_t a = t < 0 ? -t : t;
    std::string text = t < 0 ? "-" : "";
    text.append(std::to_string(a / 10)).append(".").append(std::to_string(a % 10));
    return text;
}

std::string export_file_name(std::string_view chosen) {
    std::string name(chosen);
    name = name_with_extension(name, "txt");
    return name;
}

std::string value_export_text(std::span<const std::int32_t> issues, std::span<const std::int32_t> values) {
    std::string text;
    // The shorter list decides, so surplus issues or values are left out.
    const std::size_t n = std::min(issues.size(), values.size());
    for (std::size_t i = 0; i < n; ++i)
        text.append(std::to_string(issues[i])).append("    ").append(std::to_string(values[i])).append("\r\n");
    return text;
}

}  // namespace luvaro
