#pragma once
// The user's vocabulary files: the indicator collections (*.zbc), the
// cold/warm/hot settings (save/lwrset.lwr) and the chase-plan formula library
// (save/zhgl_ssjh_gs_library.txt), with two small routines of the chase-plan
// pages. Files are GBK text with CR LF line ends; they are decoded before they
// are cut, so a GBK character whose second byte looks like "\" survives.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// ---------------------------------------------------------------- collections

inline constexpr std::int32_t zbcollect_group_capacity = 200;
// The largest collection file read: hundreds of full groups.
inline constexpr std::uintmax_t max_collection_file_bytes = std::uintmax_t{16} << 20;

// One collection entry: an indicator's formula text and its display name.
struct tzbcollect_node_data_type {
    std::string code;
    std::string caption;

    bool operator==(const tzbcollect_node_data_type&) const = default;
};

// One named group of at most 200 entries.
struct tzbcollect_node {
    std::vector<tzbcollect_node_data_type> entries;  // add through add_entry
    std::string name;

    std::int32_t count() const { return static_cast<std::int32_t>(entries.size()); }
    // Entry i (1..count); another i is a range error.
    const tzbcollect_node_data_type& entry(std::int32_t i) const;
    tzbcollect_node_data_type& entry(std::int32_t i);
    // Appends an entry; the 201st is a range error and nothing is added.
    void add_entry(std::string caption, std::string code);

    bool operator==(const tzbcollect_node&) const = default;
};

// The system groups (shipped, per play way, read only) and the user groups.
struct tzbcollect {
    std::vector<tzbcollect_node> system_groups;
    std::vector<tzbcollect_node> user_groups;
    // The user file could not be read whole: saving the groups in memory
    // would cut it, so it is left as it is until it was read whole again.
    bool user_file_unread = false;
    // The user file's last line was cut (no line end): its whole lines are
    // the groups, and this is the cut line (decoded), which a save would drop.
    std::string user_file_cut_line;
    // The user groups as the last load read them: while the file is damaged
    // (either of the above), a save writes only when the player changed them.
    std::vector<tzbcollect_node> user_groups_as_read;

    std::int32_t system_count() const { return static_cast<std::int32_t>(system_groups.size()); }
    std::int32_t user_count() const { return static_cast<std::int32_t>(user_groups.size()); }
    void clear() {
        system_groups.clear();
        user_groups.clear();
        user_file_unread = false;
        user_file_cut_line.clear();
        user_groups_as_read.clear();
    }
};

// database/syszbcollect_p<position_count><extra_count>.zbc
std::string system_collection_file();
// What is told when that file is missing: every reader of it tells these
// words, so that the one missing file is told once in a run.
std::string missing_system_collection_text(const std::string& path);
// save/selfzbcollect.zbc
std::string user_collection_file();

// Groups of a decoded (UTF-8) collection text, appended to groups. Lines are
// trimmed and empty ones skipped; a line with "<<<" starts a group named by
// the text after the first "<<<"; any other line is an entry of the last group
// (caption before the first blank, code the trimmed rest; without a blank both
// are the whole line); entries before the first group are ignored. A 201st
// entry in one group is a range error; the groups read before it stay.
void parse_collection(std::string_view text, std::vector<tzbcollect_node>& groups);

// The decoded text of groups: per group "<<<" + name, per entry caption, four
// blanks and code, lines ending in CR LF.
std::string format_collection(std::span<const tzbcollect_node> groups);

// Whether a system indicator is offered on the game in force. 单选号码 z_dxhm
// and 组选号码 z_zxhm read a draw as one decimal number made of its digits;
// where the numbers reach 10 that number gives unrelated bets one value
// (01 02 03 07 22 24 and 01 02 03 08 12 24 alike), so a lotto goes without.
bool system_indicator_offered(std::string_view code);

// The name of working position k (1-based) of the play way in force, as the
// game names it, whatever the number of positions: on a lotto its numbers in
// order (红号一, 红号二 ...); on a three-digit game the place of the drawn
// number the play way takes the position from (百位, 十位, 个位; "23" gives
// 十位 and 个位). Empty when the game has no name for it.
std::string position_name(std::int32_t k);

// The working positions of the play way and game in force, in order: one
// entry per position the working history holds (z_num1 .. z_num<position_count>),
// named by position_name, or "位<raw place>" where the game has no name of
// its own. Every chooser, header and caption of a position takes its list
// from here, so no name shows twice and none outside the play way.
struct game_position {
    std::int32_t k = 0;  // working position, 1-based: the column z_num<k>
    std::string name;
    std::string code;  // "z_num<k>"
    // The caption of a column too narrow for the name: a lotto's 红号三 as
    // 红3; a name as short as that (百位, 位2) as it is.
    std::string short_name;
};
std::vector<game_position> game_positions();
// The names alone, in order.
std::vector<std::string> game_position_names();
// The working position a code names when it is exactly z_num<k> (blanks
// allowed around it), whatever k; 0 for any other text.
std::int32_t position_code_number(std::string_view code);

// caption with a leading position word (红号一 .. 红号七, 百位, 十位, 个位,
// naming working positions 1.., as the system file of each play way writes
// them) put in the game's name for that position (position_name); any other
// caption, or a position the game has no name for, as it stands.
std::string game_position_caption(std::string_view caption);

// A system indicator's caption in the game in force: the files serve every
// game of a play way and call its one extra number 副号一; a game with a
// name of its own for it (双色球's 蓝号) has the caption in that name
// ("蓝号", "蓝号全局遗漏"), as its other windows call it.
std::string system_indicator_caption(std::string caption);

// Empties the system groups and reads the system file of the current play way;
// the indicators the game is not offered (system_indicator_offered) are left out;
// the positions are named as the game names them (game_position_caption)
// and the extra number as it does (system_indicator_caption);
// a missing file shows "缺少系统指标集的相关文件：<file>" (once in a run, as
// every fault of the collections). The user groups are not touched.
// A group of more than 200 entries ends the reading with a message (never an
// exception); the groups read before stay.
void load_system_collections();

// Empties the user groups and reads save/selfzbcollect.zbc; a missing file
// shows "缺少自定义指标集的相关文件：<file>". The system groups are not touched. A
// group of more than 200 entries is handled as in load_system_collections.
// A last line without its line end was cut: its whole lines are read, the cut
// line is left out, and the user is told once, naming the file and the line.
void load_user_collection();

// Rewrites save/selfzbcollect.zbc from the user groups; io_error on failure.
// A file the last load could not read whole (damaged, too large, a group
// over 200) or read with its last line cut is written only when the player
// changed the groups since: a file that was not read at all is then still
// left as it is and the save raises io_error saying so; a cut file is
// written after the user is told that the cut line goes with it.
void save_user_collection();

// ---------------------------------------------------------------- lwr settings

inline constexpr std::size_t lwr_settings_size = 12;
// Twelve numbers a line; a larger file is no settings file of this program.
inline constexpr std::uintmax_t max_lwr_settings_bytes = 64 * 1024;
// Four triples (periods, cold bound, hot bound): main numbers, extra numbers,
// tails of the drawn numbers, tails of indicator values.
inline constexpr std::array<std::int32_t, lwr_settings_size> lwr_default_settings{30, 3, 8, 16, 0, 2,
                                                                                   5,  1, 3, 8,  0, 2};

// save/lwrset.lwr
std::string lwr_settings_file();

// Writes save/lwrset.lwr with the defaults when it is missing, then reads its
// twelve lines into lwr_settings, each the integer at the start of its line.
// A line that is missing or holds no integer leaves the default for that
// setting and the user is told once.
void load_lwr_settings();

// Rewrites save/lwrset.lwr from lwr_settings, one integer a line.
void save_lwr_settings();

// ---------------------------------------------------------------- plan formula library

// One formula the chase-plan page saved with the statistics of its replay.
struct tzhgl_ssjh_gs_library {
    std::string formula;
    std::int32_t value = 0;   // 100 for every entry the chase-plan page adds
    std::string plan_type;    // the plan item's name, for example "不定位胆码"
    std::string plan_style;   // "定码" or "杀码"
    std::string game_name;
    std::string history;      // the replay statistics text
    std::int32_t number_count = 0;
    std::int32_t plan_cycle = 0;

    bool operator==(const tzhgl_ssjh_gs_library&) const = default;
};

// save/zhgl_ssjh_gs_library.txt
std::string plan_formula_library_file();

// One line of the library file (decoded), eight fields joined by "\": formula,
// value, plan type, plan style, game name, number count, plan cycle, history.
// Split only at "\"; blanks stay.
// The history is the last field and takes the rest of the line, so a "\"
// inside it survives. Fewer than eight fields or an integer field that is not
// a decimal number gives nothing.
std::optional<tzhgl_ssjh_gs_library> parse_library_line(std::string_view line);
std::string format_library_line(const tzhgl_ssjh_gs_library& entry);

// The largest library read: far more entries than a user collects, each a
// formula and its statistics on one line.
inline constexpr std::uintmax_t max_plan_library_bytes = std::uintmax_t{64} << 20;
inline constexpr std::size_t max_plan_library_lines = 200000;
inline constexpr std::size_t max_plan_library_line_bytes = 64 * 1024;

// One line of the library file as read: its bytes (GBK) with its line end
// (CR LF, LF, or none for a last line without one), and whether it is one of
// the entries of ssjh_gs_library (they come in the file's order).
struct library_file_line {
    std::string bytes;
    bool entry = false;
};

// Empties ssjh_gs_library and reads the library file when it exists, keeping
// every line of it in ssjh_gs_library_lines. A line that does not read (GBK
// text of eight fields whose integers are numbers) is left out of the
// library; the first such line is named to the user once, with the file and
// how many there are ("搜索计划公式库文件有误！" + the file, "第 n 行读不出").
// Blank lines are kept too. A file over the limits above (bytes, lines, a
// line's length), one that is not a regular file or one that does not fit in
// memory is told to the user by name and not read: the library stays empty
// and the file is marked refused (refused_files.h), so no save of this run
// writes over it.
void load_plan_formula_library();
inline constexpr const char* broken_plan_library_text = "搜索计划公式库文件有误！";

// Writes the library back over the file as it was read: every line that is
// not an entry (blank, unreadable) and every entry still held stay in their
// places with their bytes and line ends; entries removed from the library go;
// entries added come at the end, with the file's line end (CR LF for a new
// file). When nothing was removed or added and the file is there, nothing is
// written. io_error on failure. A file this run refused is left as it is.
void save_plan_formula_library();

// ---------------------------------------------------------------- small routines

// Replaces each ordinal k of ordinals (1-based) by the k-th smallest number of
// position_count digits whose digits never fall (for 3 positions: 220 numbers,
// ordinal 1 is 0, ordinal 11 is 11, ordinal 220 is 999). Only the first M
// elements are mapped (M = count of such numbers); an ordinal outside 1..M is
// a range error and leaves the list unchanged, as does a position_count
// outside 1..9.
void map_to_sorted_digit_numbers(std::span<std::int32_t> ordinals);

// Deletes the files and subfolders of folder and then the folder itself.
// Refuses (returns false, touches nothing) an empty path, the program folder
// itself, a path outside the program folder and a path that is a symbolic
// link. Symbolic links inside are removed as links, never followed; entries
// that are neither files, links nor folders stay, and then the folder stays
// too. Returns whether the folder is gone.
bool delete_folder_files(const std::string& folder);

}  // namespace luvaro
