#pragma once
// The three tables of 常规数据表: every draw of a history with its numbers and
// per-draw classifications (数据表1: odd/even, prime/composite, runs, same and
// neighbour numbers; 数据表2: small/big, zone and remainder ratios; 数据表3:
// cold, warm and hot numbers before each draw and for the next).
//
// The tables are built from a span of draws in history order (oldest first) and
// the game's figures passed in, so that they can be checked on draws written by
// hand; the page only copies the texts into its grids.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/draw_table.h"

namespace luvaro {

struct data_table_game {
    std::int32_t positions = 3;   // main numbers of a draw (fields 1..positions)
    std::int32_t extras = 0;      // extra numbers after them
    std::int32_t main_min = 0;
    std::int32_t main_max = 9;
    std::string extra_name;       // the game's name of its extra numbers
    // The positions' names in the play way in force (game_position_names);
    // a position past the list is headed 位<k>.
    std::vector<std::string> position_names;
    std::int32_t heat_window = 30;  // cold/warm/hot: draws counted, cold and hot bounds
    std::int32_t cold_bound = 3;
    std::int32_t hot_bound = 8;
};

// One table: the header row first, then one row per draw; every row has the
// same number of cells.
using text_table = std::vector<std::vector<std::string>>;

// positions + extras + 11 columns. Numbers outside 0..49 are a range error.
text_table build_data_table_1(std::span<const draw_record> draws, const data_table_game& game);
// positions + extras + 8 columns.
text_table build_data_table_2(std::span<const draw_record> draws, const data_table_game& game);
// 6 columns.
text_table build_data_table_3(std::span<const draw_record> draws, const data_table_game& game);

// The zone (1..n) of value when main_min..main_max is split into n zones of
// nearly equal length, the last ones one longer.
int data_table_zone_of(std::int32_t value, int n, std::int32_t lo, std::int32_t hi);

}  // namespace luvaro

namespace luvaro {

// The current game's figures and the first cold/hot triple of lwr_settings.
data_table_game current_data_table_game();

// The records of working_draw_data in history order (empty when it has none).
std::span<const draw_record> working_history_span();

}  // namespace luvaro
