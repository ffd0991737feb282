#pragma once
// Write access to the filters' condition tables, for the combination
// module's own pages and stores only (deleting, modifying, loading a set):
// a row made anywhere goes in through condition_door. Every other module
// reads the tables through combination_globals.h, which hands out const
// references; a test keeps this header inside src/combination.
#include "combination/condition_tables.h"

namespace luvaro {

tselfzb& editable_main_conditions();
number_group_table& editable_number_groups();
tail_group_table& editable_tail_groups();
// The extra numbers' table of the current game (one or two extra numbers).
tfqgl_selfzb& editable_extra_conditions();
tfqgl_selfzb& editable_extra_conditions(int extra_numbers);

}  // namespace luvaro
