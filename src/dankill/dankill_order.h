#pragma once
// Reordering the formulas of a scheme: by the accuracy the grid shows, or by
// how many formulas share a formula's value on one row of the grid. Since a
// run evaluates the first k formulas, the order decides what a smaller count
// keeps.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dankill/dankill_kernels.h"

namespace luvaro {

// Positions 1..n in the order of their scores, descending or ascending;
// equal scores keep their order.
std::vector<int> order_by_scores(const std::vector<double>& scores, bool descending);

// The accuracy of each of the first k formulas as the grid's accuracy row
// shows it (a cell that is not a number scores 0).
std::vector<double> accuracy_scores(panel_kind p, const grid_model& g, int k);

// For each of the first k formulas on the row: how many of them give its
// value. Values are the cell's number (the text before "正确"), or on a shape
// panel whose values are names, the name's position in names. A row that is
// not an issue or the forecast row, or a cell that is no value of lo..hi
// within the panel's counters, raises error with the message to show.
std::vector<double> frequency_scores(panel_kind p, const grid_model& g, int row, int k, std::int32_t lo,
                                     std::int32_t hi, const std::vector<std::string>& names);

// Formula j of the scheme (1-based) becomes the old formula order[j - 1].
void reorder_scheme(std::vector<std::string>& table, int scheme, int per, const std::vector<int>& order);

// Every slot of the panel's ten schemes gets a random formula of lo..hi.
void randomise_schemes(std::vector<std::string>& table, int per, std::int32_t lo, std::int32_t hi,
                       std::mt19937& gen);

}  // namespace luvaro
