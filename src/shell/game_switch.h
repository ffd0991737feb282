#pragma once
// What the main menu's data commands change about the current game: its play
// way, the arrangement of its drawn numbers and the game itself; and the
// change messages that make the module windows follow. The windows' part (the
// game status link) is handed in as update_status.
#include <functional>
#include <string>
#include <string_view>

#include "data/draw_table.h"

namespace luvaro {

// Before the game dialog opens: the game's chart system and its alarm
// conditions (to their default file); then the raw history is saved (an empty
// one as it is, without a placeholder record; one left empty by a file of
// which no record could be read is not saved, so the file stays as it was);
// then the magic-kill schemes and the chase plans. Nothing is written in a read-only run. Raises io_error when a file
// cannot be written: the game command then stops, so no edit is lost by a
// switch.
void save_game_before_switch();

// The raw history's part of it alone, for a switch after which the other
// stores are read again from their files (a restored configuration): false
// when the player let another program's file stand (told, the pages not yet
// following it). Raises io_error when the file cannot be written.
bool save_raw_history();
// Said after the save's fault when it stopped a switch, with the game in hand.
inline constexpr const char* switch_not_done_text = "因此没有切换彩种，当前彩种仍是";

// When the program ends: the raw history as before a switch, the panel
// settings (save/control.ini), the data settings (save/datainfo.ini, with the
// current game), the magic-kill schemes, the chase plans, the plan formula
// library, the alarm conditions and the alarm history, the user indicator
// collection, the chart system and the builder's conditions (exitset.zh). Raises io_error when a file cannot be
// written; the others are still attempted. Nothing in a read-only run.
void save_game_on_exit();
// Set by the program while the combination builder exists: writes the
// conditions in force to exitset.zh (for 载入上次退出前的过滤条件), raising
// io_error when it cannot. The exit saves it with the stores above, so that
// its question names it too.
extern std::function<void()> save_exit_condition_set;
// The same saves, each fault kept: the draw history's and the other stores'.
struct exit_save_faults {
    std::string history;
    std::string others;
};
exit_save_faults try_exit_save();

// Opens table (its file name set) as the history of game index: t_s_dm::Open,
// and when the file was missing (for a game in any slot) and an empty one was
// started, or the file was there with no byte in it, the user is told once,
// naming it. What Open returns or raises.
bool open_game_history(t_s_dm& table, int index);
// The message for that missing file (created: an empty one now stands there;
// a read-only run makes none).
std::string missing_history_text(const std::string& path, const std::string& game, bool created);
// The message for a draw file of 0 bytes.
std::string empty_history_text(const std::string& path, const std::string& game);

// The combination builder's history condition sets (hfset0.zh .. hfset4.zh
// in the program folder) live for one run: removed at exit where present.
void remove_history_condition_sets();

// The exit question of the main window: true when the user confirms. It is
// made after a last try to save every store (try_exit_save): what can be
// saved is saved, and what still cannot be (draws changed in this run and not
// saved: a full disk, a read-only run; another store's failed save) is named
// in it, and 否 stays. 是 quits without a further save or question.
bool FormCloseQuery();
inline constexpr const char* exit_question_text = "是否退出本软件？";
inline constexpr const char* exit_losing_text = "选“是”不保存这些改动就退出（它们会丢失）；选“否”留在本程序，可腾出磁盘空间或解决问题后再保存。";
// The draws still unsaved; empty when none.
std::string unsaved_before_exit_text();
inline constexpr const char* exit_question_caption = "关闭软件确认";

// Makes game index current, as start-up does for the current game: the game
// globals and number labels, its draw file as the raw history, the working
// history (untransformed: bh_style 0) and zone tables, the system indicator collection of its play way;
// then update_status and the broadcasts WM_GAMECHANGED, WM_DATACHANGED and
// WM_SETTINGSLOADED. When the draw file can be neither opened nor created the
// user is told, the game before stays current and nothing is sent (false). A
// draw file that is there but cannot be read is taken as at start-up: the game
// runs with an empty history, the file stays as it is, and the fault is told
// once in the run.
// An index outside 0..20 is a range error.
bool switch_game(int index, const std::function<void()>& update_status);

// Stores name and site (both trimmed) as the current game's play way, rebuilds
// the working history, runs update_status, reads the chart system of a new
// play-way size and the user-data stores, and broadcasts WM_GAMECHANGED then
// WM_DATACHANGED. When the play way's position count differs from the one
// before, the system indicator collection of the new play way is read and
// WM_SETTINGSLOADED follows; when its alarm condition file differs, that
// file's conditions replace the list. A position string that check_playway_site
// refuses changes nothing: its message is returned. Empty text on success.
std::string apply_playway(std::string_view name, std::string_view site, const std::function<void()>& update_status);

// Stores the arrangement (group order: each draw's numbers sorted ascending;
// else the drawn order), rebuilds the working history, runs update_status and
// broadcasts WM_GAMECHANGED then WM_DATACHANGED. When the rebuild fails the
// setting is put back and the error propagates; nothing is sent.
void apply_arrangement(bool group_order, const std::function<void()>& update_status);

}  // namespace luvaro
