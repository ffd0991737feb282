/*
 * Owns the builder's condition tables in one heap block and gives two views of it: references,
 * mostly const, for readers, and functions that return the same tables writable for the pages that
 * edit them. Readers therefore see an edit at once.
 */
#include "combination/combination_globals.h"

#include <new>

#include "analysis/formula_hand_over.h"
#include "combination/condition_door.h"
#include "combination/condition_tables_edit.h"
#include "data/data_globals.h"
#include "indicators/attribute_kinds.h"
#include "platform/notifier.h"

namespace luvaro {

namespace {

// The tables are large (a formula row holds 2,001 values), so they live on
// the heap once, for the whole run, and are reached by reference.
struct combination_tables {
    tselfzb regular;
    tselfzb self;
    number_group_table number_groups;
    tail_group_table tail_groups;
    tfqgl_selfzb fqgl1;
    tfqgl_selfzb fqgl2;
    tselfzb search;
};

// Built on the first call, so the functions below work even before the references are bound; never
// deleted, so the tables outlive static destruction.
combination_tables& tables() {
    static combination_tables* t = new combination_tables();
    return *t;
}

}  // namespace

tselfzb& regularzb_conds = tables().regular;
const tselfzb& selfzb_conds = tables().self;
const number_group_table& number_group_conds = tables().number_groups;
const tail_group_table& tail_group_conds = tables().tail_groups;
const tfqgl_selfzb& fqgl_selfzb1 = tables().fqgl1;
const tfqgl_selfzb& fqgl_selfzb2 = tables().fqgl2;
tselfzb& search_conds = tables().search;
std::unique_ptr<tselfzb> tmp_selfzb;

tselfzb& editable_main_conditions() { return tables().self; }
number_group_table& editable_number_groups() { return tables().number_groups; }
tail_group_table& editable_tail_groups() { return tables().tail_groups; }
tfqgl_selfzb& editable_extra_conditions(int extra_numbers) { return extra_numbers == 2 ? tables().fqgl2 : tables().fqgl1; }
tfqgl_selfzb& editable_extra_conditions() { return editable_extra_conditions(extra_count); }

void hand_formula_conditions_to_builder() {
    hand_formula_condition = [](const handed_formula_condition& c) {
        return take_formula_condition(condition_list::main_formulas, {c.name, c.code, c.tolerant, c.values});
    };
}

// Rebuilds the tables at the same address, because the references above are bound once and cannot
// be pointed at a new block.
void reset_combination_globals() {
    combination_tables& t = tables();
    t.~combination_tables();
    new (&t) combination_tables();
    tmp_selfzb.reset();
}

}  // namespace luvaro
