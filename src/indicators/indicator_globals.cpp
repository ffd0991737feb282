#include "indicators/indicator_globals.h"

#include <utility>

namespace luvaro {

std::array<zone_table, max_zone_count + 1> zone_tables{};
value_order_table value_order{};
tdictionary operator_dictionary;
tmycompiler formula_compiler;
omission_cache history_omissions;
tgs formula_interpreter;
std::int32_t fbd_current_value = 0;
std::uint8_t fbd_selection_mode = 0;
std::int32_t fbd_selection_low = 0;
std::int32_t fbd_selection_high = 0;
std::array<std::uint8_t, fbd_selected_values_size> fbd_selected_values{};
tsetaccostr current_indicator_info;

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
    formula_interpreter = tgs{};
    fbd_current_value = 0;
    fbd_selection_mode = 0;
    fbd_selection_low = 0;
    fbd_selection_high = 0;
    fbd_selected_values = {};
    current_indicator_info = {};
}

}  // namespace luvaro
