#include "combination/indicator_choice.h"

#include "combination/condition_door.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "indicators/attribute_kinds.h"
#include "indicators/extra_number_reading.h"

namespace luvaro {

namespace {

// What the extra numbers' filter takes: it reads the extra number, and its
// door would take it (nothing of the main numbers, a code it can evaluate).
bool offered_to_extra_filter(const std::string& code) {
    return reads_extra_number(code) && formula_code_refusal(condition_list::extra_formulas, code, code).empty();
}

}  // namespace

std::vector<tzbcollect_node> zbchoose_groups(const tzbcollect& collections, std::uint8_t mode, bool extra_group) {
    std::vector<tzbcollect_node> groups;
    const std::size_t n = collections.system_groups.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (mode == zbchoose_extra) {
            // the extra numbers' filter judges an extra number alone: what it
            // offers reads the extra number and nothing of the main numbers,
            // in whichever group the collection files it
            if (!extra_group) continue;
            tzbcollect_node kept;
            kept.name = collections.system_groups[i].name;
            for (const tzbcollect_node_data_type& e : collections.system_groups[i].entries)
                if (offered_to_extra_filter(e.code))
                    kept.entries.push_back(e);
            if (!kept.entries.empty()) groups.push_back(std::move(kept));
            continue;
        }
        if (mode != zbchoose_main) {
            groups.push_back(collections.system_groups[i]);
            continue;
        }
        // The groups of a collection are by kind (号码, 和值, 遗漏 ...), the
        // extra number's indicators standing among the main numbers' ones:
        // what reads the extra number is told by what it computes.
        tzbcollect_node kept;
        kept.name = collections.system_groups[i].name;
        for (const tzbcollect_node_data_type& e : collections.system_groups[i].entries)
            if (!indicator_reads_extra_number(e.code)) kept.entries.push_back(e);
        if (!kept.entries.empty()) groups.push_back(std::move(kept));
    }
    for (const tzbcollect_node& g : collections.user_groups) {
        tzbcollect_node kept;
        kept.name = g.name;
        for (const tzbcollect_node_data_type& e : g.entries) {
            if (mode == zbchoose_main && reads_extra_number(e.code)) continue;
            if (mode == zbchoose_extra && !offered_to_extra_filter(e.code)) continue;
            kept.entries.push_back(e);
        }
        groups.push_back(std::move(kept));
    }
    return groups;
}

std::string extra_number_condition_text(const std::string& shown) {
    const tcpstyle& game = game_table[current_game];
    return "“" + shown + "”读取" + game.extra_label + "，不能作为" + game.main_label + "的过滤条件；" + game.extra_label +
           "的条件请在“双区号码”页中设置。";
}

std::string zbchoose_main_caption(const std::string& main_label) {
    return "指标选择(请选择只与" + main_label + "相关的指标)";
}

}  // namespace luvaro
