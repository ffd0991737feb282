#pragma once
// The marks of the distribution chart 分布图 (关联分布): which drawn numbers
// link neighbouring numbers and draws. The chart reads up to 44 rows of draws
// (the selection 选号区 counted as a row after the newest draw) over the main
// numbers, which must lie in 0..49.
#include <array>
#include <cstdint>
#include <vector>

namespace luvaro {

inline constexpr int distribution_rows = 44;
inline constexpr int distribution_numbers = 50;  // numbers 0..49

// [row 1..44][number 0..49]; row 0 is unused.
using distribution_table = std::array<std::array<std::uint8_t, distribution_numbers>, distribution_rows + 1>;

// Whether the chart can show main numbers lo..hi.
bool distribution_chart_fits(std::int32_t lo, std::int32_t hi);

// Run marks of drawn numbers (occurrence 1): 1 a 连号 pair, 4 a 连号 run of
// three or more; 2 and 5 the same for 重号 (one number in consecutive rows);
// 3 and 6 for 斜连号 (one step to the side per row, either way). A run of
// three or more replaces an earlier mark of its cells; a pair only marks a
// cell nothing marked before, in the order 连号, 重号, 斜连号. lo..hi outside
// 0..49 is a range error.
distribution_table distribution_run_marks(const distribution_table& occurrence, std::int32_t lo, std::int32_t hi);

// Pattern codes: 1 连号, 2 重号, 3 左斜连号, 4 右斜连号, 5 斜连号, 6 左上三角,
// 7 右上三角, 8 左下三角, 9 右下三角, 10 三角; 0 marks nothing.
// The cells that make the pattern get the code.
distribution_table distribution_pattern_marks(const distribution_table& occurrence, int code, std::int32_t lo,
                                              std::int32_t hi);

// The items of cb_fbd: 0 "标识二个以上连号,重号,斜连号", 1 "标识三个以上连号,重号,斜连号",
// 2..11 one pattern each, 12 "取消标识".
inline constexpr int distribution_mark_items = 13;
// The pattern code of an item (0 for the run items and 取消标识).
int distribution_pattern_code(int item);
// The ball sprite (0, 1 or 2) of a drawn number's cell under an item; in the
// selection row any pattern mark counts.
int distribution_sprite(int item, std::uint8_t run_mark, std::uint8_t pattern_mark, bool selection_row);

// 冷温热分布: the state of every main number (index number - main_min) before
// record r (1-based) of the working history, as of the record before it
// (r itself for record 1; the selection row passes the newest record and
// as_of_itself): 0 hot, 1 warm, 2 cold, which is also its ball sprite. Uses
// the first triple of lwr_settings.
std::vector<std::uint8_t> distribution_heat_states(std::int32_t r, bool as_of_itself = false);

}  // namespace luvaro
