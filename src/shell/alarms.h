#pragma once
// Alarm conditions and the alarm history: the condition files
// (save/alarm_set_p<positions><extra>.ini, or a user copy), the ten-slot ring
// of the conditions that fired at the last checks (save/alarm_calc.xml), and
// the check itself, which evaluates every condition at the newest period.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// One alarm condition.
struct talarminfodata {
    std::string str_caption;
    std::string str_zb;     // integer formula; the alarm fires when it gives exactly 1
    std::string str_param;  // the editor settings it was built from; empty for a compound
    bool bln_addition = false;

    bool operator==(const talarminfodata&) const = default;
};

inline constexpr int alarm_slot_count = 10;

// The game of a slot written before slots named their game.
inline constexpr std::int32_t any_game = -1;

// The alarm history: slot b_cur holds the newest check's alarms, slot
// (b_cur + 1) mod 10 the oldest. The games share the ring; each slot names
// the game (index) its check was made on.
struct talarm_calc {
    std::array<std::vector<talarminfodata>, alarm_slot_count> lists;  // the ten slots ("slots" is a Qt keyword)
    std::array<std::string, alarm_slot_count> captions;
    std::array<std::int32_t, alarm_slot_count> games = {any_game, any_game, any_game, any_game, any_game,
                                                        any_game, any_game, any_game, any_game, any_game};
    std::uint8_t b_cur = 0;

    bool operator==(const talarm_calc&) const = default;
};

// ---------------------------------------------------------------- files

// save/alarm_set_p<position_count><extra_count>.ini of the current play way.
std::string default_alarm_conditions_file();
// save/alarm_calc.xml
std::string alarm_history_file();

// The most conditions the list holds, and what a file that counts more reads.
inline constexpr std::size_t alarm_conditions_capacity = 1000;

// Appends added to list as far as the capacity allows; how many were
// appended. The list never grows beyond what its file reads back.
std::size_t append_alarm_conditions(std::vector<talarminfodata>& list, const std::vector<talarminfodata>& added);
inline constexpr const char* alarm_list_full_text = "警报条件最多1000个，列表已满，有条件未能加入。";

// Reads a condition file (the default one when path is empty). A missing file
// reads as an empty list and is not created. A file that cannot be read, has
// no count (an emptied file, or one of other bytes), a negative one, or fewer
// whole conditions than its count names (a file cut short: every condition
// has its section with its four keys and the flag 0 or 1) raises io_error
// naming the file, and is marked refused
// (refused_files.h) so that no save of this run writes over it.
// At most alarm_conditions_capacity conditions are read; when "i_count"
// promises more, beyond_capacity (if given) gets the message that says so,
// else it is left empty.
std::vector<talarminfodata> read_alarm_conditions(const std::string& path, std::string* beyond_capacity = nullptr);
// Writes "i_count" and the four keys of each entry into the file (the default
// one when path is empty), keeping the rest of it; sections of a longer list
// written before stay and are never read. Values are written whole, however
// long. io_error when the file cannot be written; nothing is written then.
void write_alarm_conditions(const std::string& path, const std::vector<talarminfodata>& conditions);

// Writes a new history file with ten empty slots, replacing any file.
void create_alarm_history_file();

// Reads the history file (created when missing) into ring. A file that cannot
// be parsed, lacks one of the ten slots or holds b_cur outside 0..9 leaves an
// empty ring and returns the message to tell the user; empty text otherwise.
// A root without children leaves ring as it was.
std::string read_alarm_history(talarm_calc& ring);
// Writes ring into the history file: GBK, declared "GB2312", atomically.
void write_alarm_history(const talarm_calc& ring);

inline constexpr const char* broken_alarm_history_text = "警报历史文件有误，已从空的警报历史开始：";

// The history as the file's bytes (GBK, declared "GB2312"; characters GBK
// cannot hold written as character references), and back; for the file
// routines above and their tests.
std::string alarm_history_xml(const talarm_calc& ring);
// False (ring untouched) when the bytes are not a usable history (not XML,
// fewer than ten slots, b_cur outside 0..9, more entries in a slot than there
// can be conditions, more than 16 MiB); see read_alarm_history. kept_as_was:
// the root had no children.
bool parse_alarm_history_xml(std::string_view bytes, talarm_calc& ring, bool& kept_as_was);

// The shell's routines on alarm_conditions and alarm_history (path empty:
// the default condition file). Loading conditions replaces the whole list;
// a file that cannot be read is reported (broken_default_alarm_file_text or
// broken_chosen_alarm_file_text, the file's name and why); the default file
// then leaves an empty list, a chosen one the list as it was; a count
// beyond the capacity is reported and the first conditions are kept. Loading
// the history reports a broken file and starts an empty ring.
//
// On a lotto (numbers lowest..highest reaching 10) a condition written by an
// older version on digits watches a value no draw of the game holds: a
// single number outside the game's numbers (combine_num_ylz or combine_num_cs
// over the positions, 单码0 on 双色球) or a pool of digit strings (in(z_dxhm,…)
// or in(z_zxhm,…)), alone or inside a compound. Such a condition counts for
// nothing: the check never fires it, and loading the list tells it once
// (watching_no_number_text), the file kept as it is. Digit games have none.
bool alarm_watches_no_number(const talarminfodata& condition, std::int32_t lowest, std::int32_t highest);
// The message naming the file and those conditions; empty when there are none.
std::string watching_no_number_text(const std::string& file, const std::vector<talarminfodata>& conditions,
                                    std::int32_t lowest, std::int32_t highest);
// A shape alarm on a position past the play way's (an older editor offered
// 位1..位7 on a game of three): the position reads 0 in every draw, so its
// shape never changes and the alarm would fire at every check. It counts for
// nothing the same way: never fired, told once at loading with the file.
bool alarm_watches_no_position(const talarminfodata& condition, std::int32_t positions);
std::string watching_no_position_text(const std::string& file, const std::vector<talarminfodata>& conditions,
                                      std::int32_t positions);
// The most tickets the pools of one condition list: every check compares
// each of them with every period the condition counts, on the window thread.
// A lotto pool lists tickets (e_hmzh(0,…)=6 each); a digit pool its numbers
// (in(z_dxhm,…) or in(z_zxhm,…)), each number once: never more than the 1000
// numbers of three digits.
// 200 tickets over a whole 双色球 history take about 0.1 s (bench_alarms).
inline constexpr std::size_t max_lotto_pool_tickets = 200;
inline constexpr std::size_t max_digit_pool_numbers = 1000;
// A condition whose pools hold more than that (a file written before the
// limit): like the two above it counts for nothing, never checked (a check
// would stall the window), and loading the list tells it once with the file,
// kept as it is.
bool alarm_pool_beyond_limit(const talarminfodata& condition);
std::string pool_beyond_limit_text(const std::string& file, const std::vector<talarminfodata>& conditions);
// A condition's caption as a row of the list shows it: at most
// max_listed_caption_chars characters, a longer one cut with "…（共N字）" (a
// pool written before the limit made captions of megabytes, and a list row
// laid out over them stalled the window).
inline constexpr std::size_t max_listed_caption_chars = 300;
std::string listed_alarm_caption(const std::string& caption);
void LoadAlarmConditions(const std::string& path);
inline constexpr const char* broken_default_alarm_file_text = "警报条件文件未能载入，本次运行没有警报条件：";
inline constexpr const char* broken_chosen_alarm_file_text = "警报条件文件未能载入，警报条件列表未改变：";
void SaveAlarmConditions(const std::string& path);
void LoadAlarmHistory();
void SaveAlarmHistory();

// ---------------------------------------------------------------- the check

// Period caption of a slot: the issue followed by "期", or "预测期" for the
// placeholder period.
std::string alarm_slot_caption(std::int32_t issue);
// "警报信息（截至" + caption + "）"
std::string alarm_heading(const std::string& slot_caption);

struct alarm_check_result {
    bool found = false;  // at least one condition fired
    // The conditions that did not compile or raised at evaluation, with the
    // reason, in list order; each condition once.
    std::vector<std::string> skipped;
};

// The check: advances the ring to the next slot and empties it; evaluates
// every condition at the last record of working_draw_data (but those that
// watch no number of the game, alarm_watches_no_number, or no position, and
// those whose pools are beyond the limit, alarm_pool_beyond_limit); the ones giving
// exactly 1 are copied into the slot, whose caption becomes the newest
// issue's and whose game the current game. When none fired, the ring goes back to the slot before (the emptied
// slot stays empty, its caption stays). A condition that does not compile or
// raises is skipped. The cursor of working_draw_data stands where it stood.
alarm_check_result evaluate_alarm_conditions(const std::vector<talarminfodata>& conditions, talarm_calc& ring);

// The message that names the skipped conditions of a check; empty when none.
std::string skipped_alarms_text(const std::vector<std::string>& skipped);

// Browsing the checks of one game: the slots that hold alarms of its checks
// (or of a check that named no game). Another game's checks and slots no
// check filled are passed over.
bool alarm_slot_of_game(const talarm_calc& ring, std::uint8_t slot, std::int32_t game);
// The newest and the oldest such slot; nothing when the game has none.
std::optional<std::uint8_t> alarm_slot_newest(const talarm_calc& ring, std::int32_t game);
std::optional<std::uint8_t> alarm_slot_top(const talarm_calc& ring, std::int32_t game);
// The one before shown, from the oldest on to the newest again; the one
// after shown, staying at the newest. shown when the game has no other.
std::uint8_t alarm_slot_prior(const talarm_calc& ring, std::uint8_t shown, std::int32_t game);
std::uint8_t alarm_slot_next(const talarm_calc& ring, std::uint8_t shown, std::int32_t game);
// What the history window says for a game without checks of its own.
std::string no_alarm_history_text(const std::string& game_name);

}  // namespace luvaro
