/*
 * Holds the state that the indicators and the formula language share, and puts it back for tests.
 * operator_dictionary starts empty and is filled by a separate call, which must come before
 * anything looks an operator up, and again after a reset.
 */
#include "indicators/indicator_globals.h"

#include <utility>

namespace luvaro {

// One entry more than the highest zone count, so that the count itself is the index.
std::array<zone_table, max_zone_count + 1> zone_tables{};
value_order_table value_order{};
tdictionary operator_dictionary;
tmycompiler formula_compiler;
omission_cache history_omissions;
compact_history working_compact_history;
tgs formula_interpreter;
tseqlist lwr_cold_numbers;
tseqlist lwr_warm_numbers;
tseqlist lwr_hot_numbers;
std::array<std::int32_t, 121> z6_numbers{};
std::array<std::int32_t, 91> z3_numbers{};
std::array<std::int32_t, 221> zx_numbers{};
// reset_indicator_globals repeats these defaults; change both together.
std::array<std::string, 4> magic_key_formulas{"z_hz", "z_hz", "z_hz", "z_hz"};
std::int32_t fbd_current_value = 0;
std::uint8_t fbd_selection_mode = 0;
std::int32_t fbd_selection_low = 0;
std::int32_t fbd_selection_high = 0;
std::array<std::uint8_t, fbd_selected_values_size> fbd_selected_values{};
tsetaccostr current_indicator_info;

void fill_operator_dictionary() {
    // & # ^ bind loosest, then the comparisons, then + -, then * / % !.
    operator_dictionary = tdictionary{};
    // Levels matter by their order: in a+b*2>5 the * (4) binds before + (3), and + before > (1).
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
    lwr_cold_numbers.Clear();
    lwr_warm_numbers.Clear();
    lwr_hot_numbers.Clear();
    z6_numbers = {};
    z3_numbers = {};
    zx_numbers = {};
    magic_key_formulas = {"z_hz", "z_hz", "z_hz", "z_hz"};
    fbd_current_value = 0;
    fbd_selection_mode = 0;
    fbd_selection_low = 0;
    fbd_selection_high = 0;
    fbd_selected_values = {};
    current_indicator_info = {};
}

}  // namespace luvaro
