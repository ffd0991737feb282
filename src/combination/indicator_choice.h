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
// user group with the entries whose code holds "f_" left out in mode 1 and
// those without it left out in mode 2. The system collection of a play way
// with extra numbers ends with their group: mode 1 leaves it out, mode 2 shows
// only it. Without extra numbers (extra_group false) the last group is one of
// the main numbers like the others: mode 1 keeps it and mode 2 has no system
// group.
std::vector<tzbcollect_node> zbchoose_groups(const tzbcollect& collections, std::uint8_t mode, bool extra_group);

// The caption of the chooser for a game with extra numbers.
std::string zbchoose_main_caption(const std::string& main_label);

}  // namespace luvaro
