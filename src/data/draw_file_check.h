#pragma once
// Whether a loaded draw file can be the history of a game at all: a file of
// random bytes reads as thousands of "draws" with issues like -114944337, and
// saving it would sort that noise into the game's file for good.
#include <string>

#include "data/draw_table.h"
#include "data/game_table.h"

namespace luvaro {

// A draw can belong to game g when its issue is a positive number of at most
// nine digits (or the forecast issue) and its main and extra numbers lie in
// the game's ranges, and its draw time is GBK text without a control byte;
// the forecast record's numbers are the user's guess and are not checked.
bool draw_fits_game(const draw_record& r, const tcpstyle& g);

// Takes the records of table that cannot belong to game g out of it (the
// others keep their order), keeps the file's bytes aside through
// t_s_dm::KeepOriginal, so the next save cannot lose them, and tells the user
// in Chinese. When more than half of the records do not fit, the file is no
// history of g at all (most likely the game table puts another game in this
// slot): it is refused whole (t_s_dm::Refuse), left byte for byte as it is
// without a copy, and one message names it and the game table. Returns how
// many records were taken out; 0 changes nothing. With tell false the table
// is only judged (a scratch table): the same records go, nothing is told and
// no copy is kept.
int set_aside_foreign_draws(t_s_dm& table, const tcpstyle& g, bool tell = true);

// The read check of game index's history (t_s_dm::SetReadCheck):
// set_aside_foreign_draws against the game as the game table then holds it.
t_s_dm::read_check game_history_check(int index);

}  // namespace luvaro
