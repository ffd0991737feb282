#pragma once
// Texts of the main window's two status links.
#include <string>

namespace luvaro {

// The newest draw of the raw history: "开奖时间:" + draw time + " 期号:" + issue
// + " 奖号:" + the draw's numbers (format_draw) + " 点此可快速更新数据"; without
// "开奖时间:" and its blank when the draw has no time (draws added by hand).
// Empty when the raw history holds no record. Leaves raw_draw_data on its
// last record.
std::string newest_draw_status_text();

// The game status: the current game's name, its play-way name, the interval
// part and the order part, joined by two blanks.
std::string game_status_text();

}  // namespace luvaro
