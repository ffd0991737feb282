#pragma once
// What a record of database/cps.typ may hold, and the table the program
// ships, which a missing file is written with.
//
// load_game_table (game_table.h) writes a missing file as shipped_game gives
// it and tells the user once, naming it (the same games stand in memory when
// it cannot be written). It refuses, naming the file and with game_table
// untouched, a file that cannot be read (a link to nothing or a loop of links
// in its place included), one shorter than 21 records, and one with a record
// game_record_problem finds fault with.
#include <optional>
#include <string>

#include "data/game_table.h"

namespace luvaro {

// Slot index as the program ships the table: 福彩3D and 体彩排列三 (three
// digits) in slots 0 and 1, 双色球 in slot 2, default_game in the others.
tcpstyle shipped_game(int index);

// Why the 162 bytes of one record describe no game the program can play (no
// main number or more than 7, more than 7 extra numbers, a minimum above its
// maximum, a number past 99, a name or label longer than its field or not GBK
// text); nothing when they do.
std::optional<std::string> game_record_problem(const char* in);

}  // namespace luvaro
