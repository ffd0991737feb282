#include "indicators/indicator_globals.h"

#include <utility>

namespace luvaro {

std::array<zone_table, max_zone_count + 1> zone_tables{};
value_order_table value_order{};
tdictionary operator_dictionary;
tmycompiler formula_compiler;
omission_cache history_omissions;
compact_history working_compact_history;
tgs formula_interpreter;

void fill_operator_dictionary() {
    // & # ^ bind loosest, then the comparisons, then + -, then * / % !.
    operator_dictionary = tdictionary{};
    static constexpr std::pair<const char*, std::int32_t> operators[] = {
        {"&", 0}, {"#", 0}, {"^", 0}, {">", 1}, {"<", 1}, {"=", 1},
        {"+", 3}, {"-", 3}, {"*", 4}, {"/", 4}, {"%", 4}, {"!", 4},
    };
    for (const auto& [name, level] : operators) operator_dictionary.Add(name, level);
}

void reset_indicator_globals() {
    zone_tables = {};
    value_order = {};
    operator_dictionary = tdictionary{};
    history_omissions.clear();
    working_compact_history.clear();
    formula_interpreter = tgs{};
}

}  // namespace luvaro
