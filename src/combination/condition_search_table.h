#pragma once
// The rows of the condition search in the table search_conds, and their export
// to the builder's formula-condition tables.
#include <span>
#include <string>
#include <vector>

#include "analysis/condition_search.h"
#include "combination/condition_door.h"
#include "combination/condition_tables.h"

namespace luvaro {

// Rows 1.. of table := the rows, in order; the count their number. More rows
// than the table holds, or a row with more values than a row holds, is a
// range error and changes nothing.
void store_search_rows(tselfzb& table, std::span<const found_condition> rows);

// Rows 1..count of the table.
std::vector<found_condition> search_rows(const tselfzb& table);

// Hands every row (tolerant as given) to the list's door, or none: when they
// do not all fit, the user is told and nothing is appended (false), the
// message naming how many fit. A row the door refuses is named and left out;
// true when some row was taken.
bool export_search_rows(condition_list list, std::span<const found_condition> rows, bool tolerant);

}  // namespace luvaro
