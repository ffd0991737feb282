#pragma once
// The game table (database/cps.typ), the current game's globals and the two
// precomputed tables of number combinations of the current game.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace luvaro {

inline constexpr int game_slot_count = 21;  // games 0..20
inline constexpr std::size_t game_record_size = 162;
inline constexpr int game_text_capacity = 50;  // bytes of each short string

struct tcpstyle {
    std::string name;  // UTF-8 in memory, GBK on disk
    std::uint8_t main_count = 0;
    std::uint8_t main_min = 0;
    std::uint8_t main_max = 0;
    std::uint8_t extra_count = 0;
    std::uint8_t extra_min = 0;
    std::uint8_t extra_max = 0;
    std::uint8_t has_extra = 0;
    std::uint8_t kind = 0;  // 1 lotto type ("乐透型"), anything else digit type ("数字型")
    std::string main_label;
    std::string extra_label;

    bool operator==(const tcpstyle&) const = default;
};

// A slot the program ships no game in: 自定义彩种<index>, 6 of 1..33 + 1 of 1..16.
tcpstyle default_game(int index);

// A three-digit game: 3 main numbers 0..9, no extra numbers, digit type, the
// labels set_number_labels gives any name but the two lotto games.
tcpstyle digit_game(std::string name);

// One game <-> its 162 bytes of cps.typ.
void encode_game_record(const tcpstyle& g, char* out);
tcpstyle decode_game_record(const char* in);

// Writes all 21 games of table to path (atomically).
void write_game_file(const std::string& path, std::span<const tcpstyle, game_slot_count> table);

// Reads database/cps.typ into game_table (a missing one: see game_records.h),
// makes game current_index current and copies its counts into the game
// globals. A file that cannot be read, is not exactly 21 records of 162 bytes
// or holds a record no game can have raises io_error.
void load_game_table(int current_index);

// Makes game index current: sets its labels and the game globals. An index
// outside 0..20 is a range error.
void select_game(int index);

// Labels of game_table[current_game] by its name.
void set_number_labels();

// Appends every tuple of main numbers for position_count positions (1..7) to
// combination_table in lexicographic order. A game whose tuples would not fit
// the table is refused with range_error before anything is written.
void build_combination_table();

// 1-based index of the first entry whose positions 1..position_count equal
// numbers[1..position_count] (numbers[0] is ignored); 0 when none.
std::int32_t find_combination(std::span<const std::uint8_t> numbers);

// Chooses extra_count ordinals of 1..total into extra_combination_table.
// buffer[0] counts the chosen ones, buffer[1..2] holds them.
void build_extra_combination_table(std::array<std::uint8_t, 3>& buffer, int depth, int total);

// As find_combination, over the extra-number table with extra_count numbers.
std::int32_t find_extra_combination(std::span<const std::uint8_t> numbers);

}  // namespace luvaro
