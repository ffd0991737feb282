#pragma once
// Global state of the combination builder. The filters' condition tables are
// read here; rows go in through condition_door alone (and the combination
// module's own pages edit them through condition_tables_edit.h). Only the
// user-interface thread touches them.
#include <memory>

#include "combination/condition_tables.h"

namespace luvaro {

extern tselfzb& regularzb_conds;       // ticked common indicators, rebuilt by each command
extern const tselfzb& selfzb_conds;          // custom formula conditions and condition groups
extern const number_group_table& number_group_conds;
extern const tail_group_table& tail_group_conds;
extern const tfqgl_selfzb& fqgl_selfzb1;     // two-zone pages: the extra number of one-extra games
extern const tfqgl_selfzb& fqgl_selfzb2;     // two-zone pages: the extra numbers of two-extra games
// The conditions 极限条件搜索 found, kept for the whole run.
extern tselfzb& search_conds;
// Scratch table of a condition group's members while a command builds one.
extern std::unique_ptr<tselfzb> tmp_selfzb;

// Makes the indicator analysis view hand its exported formula conditions to
// selfzb_conds (analysis's hand_formula_condition).
void hand_formula_conditions_to_builder();

// Every table empty, every row as at start. For tests.
void reset_combination_globals();

}  // namespace luvaro
