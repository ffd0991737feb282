/*
 * Turns what a finished grid shows into a new order for a scheme's formulas. One of the two score
 * functions reads a number per formula out of the grid's text, order_by_scores sorts those into a
 * permutation of 1-based positions, and reorder_scheme applies it to the flat formula table. The
 * scores must cover the same first k formulas, in scheme order, that the permutation is applied
 * to. Nothing is shared between the calls but these vectors.
 */
#include "dankill/dankill_order.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "dankill/dankill_handover.h"
#include "dankill/dankill_paint.h"
#include "data/text_routines.h"
#include "platform/errors.h"

namespace luvaro {

std::vector<int> order_by_scores(const std::vector<double>& scores, bool descending) {
    std::vector<int> order(scores.size());
    std::iota(order.begin(), order.end(), 1);
    // The strict comparisons make equal scores equivalent, so the stable sort leaves them in
    // place: 50, 85.7, 50 descending gives 2, 1, 3.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const double x = scores[static_cast<std::size_t>(a - 1)];
        const double y = scores[static_cast<std::size_t>(b - 1)];
        return descending ? x > y : x < y;
    });
    return order;
}

std::vector<double> accuracy_scores(panel_kind p, const grid_model& g, int k) {
    std::vector<double> out;
    const int first = dankill_first_formula_column(p);
    for (int i = 0; i < k; ++i) {
        double v = 0;
        if (g.rows > 0 && first + i < g.cols) {
            const std::string_view t = trim_text(g.at(g.rows - 1, first + i));
            const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // A partial parse has already stored the leading number in v, so it is put back to 0
            // unless the whole cell was read.
            if (ec != std::errc() || ptr != t.data() + t.size()) v = 0;
        }
        out.push_back(v);
    }
    return out;
}

std::vector<double> frequency_scores(panel_kind p, const grid_model& g, int row, int k, std::int32_t lo,
                                     std::int32_t hi, const std::vector<std::string>& names) {
    // Row 0 is the header and the last two rows are the second header and the accuracies, so rows
    // - 3 is the forecast row, the last one allowed.
    if (row < 1 || row > g.rows - 3) throw error("请先在上面图表中选中排序要依据的那一期所在行。");
    const int counters = p == panel_kind::ddtj ? 1000
                         : (p == panel_kind::xtjs || p == panel_kind::selfsh) ? 2001
                                                                               : 50;
    const int first = dankill_first_formula_column(p);
    std::vector<int> values;
    for (int i = 0; i < k; ++i) {
        if (first + i < g.cols && formula_cell_unread(g.at(row, first + i))) {
            values.push_back(-1);  // no value: no agreement to count, it sorts with the rarest
            continue;
        }
        const std::string_view cell =
            formula_cell_value(first + i < g.cols ? std::string_view(g.at(row, first + i)) : std::string_view());
        std::int32_t v = -1;
        if (!names.empty()) {
            // The first match wins where a name occurs twice, so equal names count as one value.
            for (std::int32_t j = std::max(lo, 0); j <= hi && j < static_cast<std::int32_t>(names.size()); ++j)
                if (names[static_cast<std::size_t>(j)] == cell) {
                    v = j;
                    break;
                }
        } else {
            const auto [ptr, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), v);
            if (ec != std::errc() || ptr != cell.data() + cell.size() || cell.empty()) v = -1;
        }
        // Keeps the index into count in bounds; a cell that matched nothing is still -1 and is
        // refused here even if lo is negative.
        if (v < lo || v > hi || v < 0 || v >= counters)
            throw error("第" + std::to_string(i + 1) + "个公式在这一行的值\"" + std::string(cell) +
                        "\"不在取值范围内，无法按频率排序。");
        values.push_back(v);
    }
    std::vector<int> count(static_cast<std::size_t>(counters), 0);
    for (int v : values)
        if (v >= 0) ++count[static_cast<std::size_t>(v)];
    std::vector<double> out;
    // Values 3, 5, 3 and an unread cell score 2, 1, 2, 0; a read value counts itself and so scores
    // at least 1.
    for (int v : values) out.push_back(v < 0 ? 0 : count[static_cast<std::size_t>(v)]);
    return out;
}

// The scheme index is 0-based, the entries of order 1-based. The table must already reach base +
// order.size(); slots of the scheme beyond that stay as they are.
void reorder_scheme(std::vector<std::string>& table, int scheme, int per, const std::vector<int>& order) {
    const auto base = static_cast<std::size_t>(scheme) * static_cast<std::size_t>(per);
    std::vector<std::string> copy(order.size());
    // The old texts are copied first because the writes below would overwrite formulas still to be
    // moved: order 2, 3, 1 turns A, B, C into B, C, A.
    for (std::size_t j = 0; j < order.size(); ++j) copy[j] = table[base + j];
    for (std::size_t j = 0; j < order.size(); ++j) table[base + j] = copy[static_cast<std::size_t>(order[j] - 1)];
}

void randomise_schemes(std::vector<std::string>& table, int per, std::int32_t lo, std::int32_t hi,
                       std::mt19937& gen) {
    const auto n = static_cast<std::size_t>(schemes_per_panel) * static_cast<std::size_t>(per);
    // Only ever grows the table; entries past the ten schemes are kept.
    if (table.size() < n) table.resize(n);
    for (std::size_t i = 0; i < n; ++i) table[i] = RandomFormula(lo, hi, gen);
}

}  // namespace luvaro
