#pragma once
// What the indicator chooser "指标选择" lists: the system groups and the
// user's groups of the indicator collections, narrowed by the chooser's mode.
#include <cstdint>
#include <string>
#include <vector>

#include "data/collections.h"

namespace luvaro {

// Mode 0 every indicator, 1 indicators of the main numbers, 2 indicators of
// the extra numbers.
enum : std::uint8_t { zbchoose_all = 0, zbchoose_main = 1, zbchoose_extra = 2 };

// The groups in the order the tree shows them: the system groups, then every
// user group. Mode 1 leaves out every entry, system or user, that reads the
// extra number (indicator_reads_extra_number), and a system group left with
// none, and also the user entries whose code holds "f_". Mode 2 shows,
// on a play way with extra numbers (extra_group), every entry, system or
// user, that reads the extra number and that the extra numbers' door takes
// (nothing of the main numbers, a code its filter can evaluate), a system
// group left with none left out;
// without extra numbers it has no system group.
std::vector<tzbcollect_node> zbchoose_groups(const tzbcollect& collections, std::uint8_t mode, bool extra_group);

// Why an indicator that reads the extra number is refused as a condition of
// the main numbers: "“副号一”读取蓝号，不能作为红号的过滤条件；蓝号的条件请在
// “双区号码”页中设置。", with the labels of the game in force; shown is the
// indicator as the player sees it (its name or its code).
std::string extra_number_condition_text(const std::string& shown);

// The caption of the chooser for a game with extra numbers.
std::string zbchoose_main_caption(const std::string& main_label);

}  // namespace luvaro
