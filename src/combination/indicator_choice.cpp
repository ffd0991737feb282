#include "combination/indicator_choice.h"

namespace luvaro {

std::vector<tzbcollect_node> zbchoose_groups(const tzbcollect& collections, std::uint8_t mode, bool extra_group) {
    std::vector<tzbcollect_node> groups;
    const std::size_t n = collections.system_groups.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool extra = extra_group && i + 1 == n;
        if (mode == zbchoose_main && extra) continue;
        if (mode == zbchoose_extra && !extra) continue;
        groups.push_back(collections.system_groups[i]);
    }
    for (const tzbcollect_node& g : collections.user_groups) {
        tzbcollect_node kept;
        kept.name = g.name;
        for (const tzbcollect_node_data_type& e : g.entries) {
            const bool extra = e.code.find("f_") != std::string::npos;
            if (mode == zbchoose_main && extra) continue;
            if (mode == zbchoose_extra && !extra) continue;
            kept.entries.push_back(e);
        }
        groups.push_back(std::move(kept));
    }
    return groups;
}

std::string zbchoose_main_caption(const std::string& main_label) {
    return "指标选择(请选择只与" + main_label + "相关的指标)";
}

}  // namespace luvaro
