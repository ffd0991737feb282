#pragma once
// The figures of the omission tables of the trend window: 遗漏图表 (the digits
// 0..9 of every draw), 红号遗漏图表 (the main numbers) and 蓝号遗漏图表 (the
// extra numbers). One row per draw of the chosen range, one column per number;
// a cell is 0 when its number was drawn, else how many draws it has been
// missing, and the statistics rows under them.
//
// Unlike the analysis view's grid, an appearance in the range's first row
// closes no run: the run before the range is unknown, so it is left out of
// 最大遗漏, 平均遗漏 and 上次遗漏.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace luvaro {

// The caption of 遗漏图表's tab: the table reads the last digit of every
// number, which on a game whose numbers reach 10 ("尾数遗漏图表") is not the
// number itself.
std::string digit_omission_caption(std::int32_t main_max);

// The numbers of one draw.
struct omission_draw {
    std::int32_t issue = 0;
    std::vector<std::int32_t> mains;
    std::vector<std::int32_t> extras;
};

// What a table reads of a draw.
enum class omission_numbers : std::uint8_t {
    digits,              // the main numbers modulo 10 (遗漏图表, 主号)
    digits_with_extras,  // and the extra numbers modulo 10 (主号和特别号)
    mains,               // the main numbers as they are (红号)
    extras,              // the extra numbers only (蓝号)
    mains_with_extras,   // both (红号和蓝号)
};

struct omission_cell {
    std::int32_t omission = 0;  // 0 when drawn, else the running omission (1, 2, ...)
    std::uint8_t copies = 0;    // how often the number occurs in the draw (digits may repeat)
    bool extra = false;         // the number is one of the draw's extra numbers
};

struct omission_stat {
    std::int32_t appearances = 0;  // 出现次数: draws holding the number
    std::int32_t longest = 0;      // 最大遗漏: longest completed run; the row count when none was completed
    std::int32_t average = 0;      // 平均遗漏: completed runs / appearances, truncated; 0 when none
    std::int32_t last = 0;         // 上次遗漏: the run completed last; 0 when none
    std::int32_t current = 0;      // 本次遗漏: the run still open at the range's last row
    bool completed = false;        // some run was completed inside the range
    bool operator==(const omission_stat&) const = default;
};

struct omission_figures {
    std::vector<std::int32_t> columns;             // the number of each column
    std::vector<std::int32_t> issues;              // per row
    std::vector<std::string> texts;                // per row: the draw's number text
    std::vector<std::vector<omission_cell>> cells;  // [row][column]
    std::vector<omission_stat> stats;              // per column
};

// The row text of a draw: every number read followed by a blank; with the
// extras after the mains "| " between, the extras then followed by a blank
// (digits) or a comma (whole numbers).
std::string omission_row_text(const omission_draw& d, omission_numbers what);

// The table of draws (oldest first) over the given columns.
omission_figures compute_omission_figures(std::span<const omission_draw> draws, std::span<const std::int32_t> columns,
                                          omission_numbers what);

// The draws of records first..last of the working history (either order: the
// range between the two), each with position_count mains and extra_count
// extras. Records outside 1..RecordCount() are left out. The cursor is not moved.
std::vector<omission_draw> working_omission_draws(std::int32_t first, std::int32_t last);

// The records (1-based) of an issue range chosen as two combo item indexes
// over the whole history: an end before the start is the range between them.
struct omission_records {
    std::int32_t first = 0;
    std::int32_t last = 0;
};
omission_records omission_record_range(std::int32_t from_item, std::int32_t to_item);

// A statistic of 蓝号遗漏图表: a number that completed no run shows 9999 in
// 最大遗漏, 平均遗漏 and 上次遗漏.
inline constexpr std::int32_t extra_no_run_mark = 9999;
omission_stat extra_table_stat(const omission_stat& s);

// The column orders of 按类型排序: item 0 常规顺序, 1 按质合, 2 按奇偶, k = 3..20 按除k余数.
inline constexpr int omission_order_items = 21;
std::vector<std::int32_t> omission_order(int order_item, std::int32_t lo, std::int32_t hi);
// The band (1-based; odd bands pink, even ones blue) of every column: under
// 常规顺序 the columns cut into `zones` zones (2..15; others are a range
// error), the last (count mod zones) one wider; otherwise the class groups of
// the order.
std::vector<std::int32_t> omission_bands(int order_item, std::span<const std::int32_t> columns, std::int32_t zones);

// The partition box texts "2" .. "15": the count, or 0 for any other text.
std::int32_t partition_count(std::string_view text);

// 选号区 marks of 遗漏图表: a left click moves a digit's mark 0 -> 1 -> 2 -> 3 -> 0.
std::uint8_t next_digit_mark(std::uint8_t mark);

// The ball sprite (0, 1, 2) of a digit drawn `copies` times (1, 2, 3 or more).
int copies_sprite(std::uint8_t copies);

}  // namespace luvaro
