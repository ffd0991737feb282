#include "shell/status_text.h"

#include "data/data_globals.h"
#include "data/draw_text.h"

namespace luvaro {

std::string newest_draw_status_text() {
    if (raw_draw_data.RecordCount() == 0) return {};
    raw_draw_data.Last();
    const draw_record& newest = raw_draw_data.Record(raw_draw_data.RecNo());
    const std::string time = raw_draw_data.GetText();
    // Draws added by hand carry no time: the bar keeps its 开奖时间 and says
    // the time was not given, rather than an empty field or none at all.
    const bool has_time = time.find_first_not_of(" \t") != std::string::npos;
    return "开奖时间:" + (has_time ? time : std::string("未填")) + " 期号:" + std::to_string(newest.fields[0]) +
           " 奖号:" + format_draw(std::span(newest.fields).subspan(1), main_count, extra_count) +
           " 点此可快速更新数据";
}

std::string game_status_text() {
    if (current_game >= game_slot_count) return {};
    const tcpdatainfotype& g = data_settings.games[current_game];
    std::string interval;
    // a period of 0 or less keeps every draw
    if (g.interval_style == 0 || (g.interval_style == 1 && g.interval_period <= 0))
        interval = "无间隔";
    else if (g.interval_style == 1)
        interval = "间隔期数:" + std::to_string(g.interval_period) + ",间隔位移:" + std::to_string(g.interval_offset);
    else
        interval = "期尾号:" + std::to_string(g.tail_digit);
    const std::string order = g.arrangement_style != 0 ? "组选排列" : "单选排列";
    return game_table[current_game].name + "  " + g.playway_name + "  " + interval + "  " + order;
}

}  // namespace luvaro
