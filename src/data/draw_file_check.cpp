#include "data/draw_file_check.h"

#include "data/data_globals.h"
#include "platform/fault_notice.h"
#include "platform/notifier.h"
#include "platform/text_shape.h"

namespace luvaro {

bool draw_fits_game(const draw_record& r, const tcpstyle& g) {
    // the draw time is text: a NUL or other control byte in it is damage
    for (char c : r.text.view())
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (text_shape_problem(r.text.view(), "", draw_text_capacity)) return false;
    const std::int32_t issue = r.fields[0];
    if (issue == forecast_issue) return true;
    if (issue < 1 || issue > 999999999) return false;
    auto in = [&r](int first, int count, int lo, int hi) {
        for (int i = first; i < first + count && i < draw_field_count; ++i) {
            const std::int32_t v = r.fields[static_cast<std::size_t>(i)];
            if (v < lo || v > hi) return false;
        }
        return true;
    };
    return in(1, g.main_count, g.main_min, g.main_max) &&
           in(1 + g.main_count, g.extra_count, g.extra_min, g.extra_max);
}

t_s_dm::read_check game_history_check(int index) {
    return [index](t_s_dm& table, bool tell) {
        set_aside_foreign_draws(table, game_table.at(static_cast<std::size_t>(index)), tell);
    };
}

int set_aside_foreign_draws(t_s_dm& table, const tcpstyle& g, bool tell) {
    std::vector<draw_record> kept;
    const std::int32_t count = table.RecordCount();
    kept.reserve(static_cast<std::size_t>(count));
    for (std::int32_t r = 1; r <= count; ++r)
        if (draw_fits_game(table.Record(r), g)) kept.push_back(table.Record(r));
    const int foreign = count - static_cast<int>(kept.size());
    if (foreign == 0) return 0;

    if (foreign > count - foreign) {
        // Rewriting the file with the few records that happen to fit would
        // turn a good history of another game into a short one of this game.
        // The game table is to blame only when the records are draws of
        // another game it holds; records of no game are a damaged file.
        int of_another_game = 0;
        for (std::int32_t r = 1; r <= count; ++r) {
            const draw_record& d = table.Record(r);
            if (draw_fits_game(d, g)) continue;
            for (const tcpstyle& other : game_table)
                if (&other != &g && other.main_count > 0 && draw_fits_game(d, other)) {
                    ++of_another_game;
                    break;
                }
        }
        const std::string cause =
            of_another_game * 2 > foreign
                ? "这不是本彩种的开奖数据文件。最可能的原因是彩种定义文件 " + program_file("database/cps.typ") +
                      " 与开奖数据文件不对应（例如彩种的位置被调换）。"
                : "这些记录也不是彩种表中其他彩种的开奖，文件已损坏（或不是开奖数据文件）。";
        table.Refuse();
        if (!tell) return foreign;
        // read again at every switch to the game: told once in a run
        notify_fault("开奖数据文件 " + table.GetFileName() + " 的 " + std::to_string(count) + " 条记录中有 " +
               std::to_string(foreign) + " 条的期号或号码超出“" + g.name +
               "”的范围（或开奖时间不是文字），超过一半。" + cause + "整个文件未读入，“" + g.name +
               "”的开奖历史本次为空；该文件保持原样，本次运行不会覆盖它。");
        return foreign;
    }

    const std::string copy = tell ? table.KeepOriginal() : std::string();
    table.Clear(false);
    for (const draw_record& d : kept) {
        table.Append();
        for (int i = 0; i < draw_field_count; ++i) table.SetFieldValue(i, d.fields[static_cast<std::size_t>(i)]);
        table.SetShortText(d.text);
    }
    table.Last();
    // the part read is no change of the player's: the file stays as it is
    table.TakeAsRead();
    if (!tell) return foreign;

    std::string text = "开奖数据文件 " + table.GetFileName() + " 中有 " + std::to_string(foreign) + " 条记录（共 " +
                       std::to_string(count) + " 条）的期号或号码超出“" + g.name + "”的范围（或开奖时间不是文字），" +
                       "这些记录未读入，其余 " + std::to_string(kept.size()) + " 条已读入。";
    text += copy.empty() ? "原文件暂时无法另存，在另存之前本程序不会覆盖它。"
                         : "原文件已原样另存为 " + copy + "，不会被覆盖。";
    // read again at every switch to the game while the part read cannot be written: told once in a run
    notify_fault(text);
    return foreign;
}

}  // namespace luvaro
