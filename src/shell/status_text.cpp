#include "shell/status_text.h"

#include "data/data_globals.h"

namespace luvaro {

std::string newest_draw_status_text() {
    if (raw_draw_data.RecordCount() == 0) return {};
    raw_draw_data.Last();
    std::string digits;
    for (int i = 1; i <= main_count && i < draw_field_count; ++i) digits += std::to_string(raw_draw_data.FieldValue(i));
    return "开奖时间:" + raw_draw_data.GetText() + " 期号:" + std::to_string(raw_draw_data.FieldValue(0)) +
           " 奖号:" + digits + " 点此可快速更新数据";
}

std::string game_status_text() {
    if (current_game >= game_slot_count) return {};
    const tcpdatainfotype& g = data_settings.games[current_game];
    std::string interval;
    if (g.interval_style == 0)
        interval = "无间隔";
    else if (g.interval_style == 1)
        interval = "间隔期数:" + std::to_string(g.interval_period) + ",间隔位移:" + std::to_string(g.interval_offset);
    else
        interval = "期尾号:" + std::to_string(g.tail_digit);
    const std::string order = g.arrangement_style != 0 ? "组选排列" : "单选排列";
    return game_table[current_game].name + "  " + g.playway_name + "  " + interval + "  " + order;
}

}  // namespace luvaro
