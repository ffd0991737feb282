#pragma once
// 分布图: the drawing of the working history onto its 52 x 40 grid, in both
// kinds (关联分布 with the run and pattern marks, 冷温热分布 with the states of
// the first cold/warm/hot triple), the selection row 选号区 kept in the
// grid's spare row, and the import of that selection as the prediction row.
// No Qt: the page hands in its grid and canvas.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/canvas.h"
#include "controls/s_grid.h"
#include "trend/distribution_marks.h"

namespace luvaro {

enum class distribution_kind : std::uint8_t { association = 0, heat = 1 };

struct distribution_view {
    distribution_kind kind = distribution_kind::association;
    int item = 0;                      // the item of cb_fbd
    std::uint8_t display_mode = 0;     // 0 球+数字, 1 球, 2 方块+数字, 3 方块
    std::int32_t width = 0, height = 0;  // the picture
};

// The message of a game whose main numbers the chart cannot show.
inline constexpr const char* distribution_refused_text = "分布图只能显示0到49之间的号码，当前彩种不能显示";

// The tables of one drawing: occurrence row 1 is the draw first_record;
// selection_row is the table row of 选号区 (0 when the newest draw is not
// within the 44 rows). marked: the numbers marked in 选号区.
struct distribution_rows_table {
    distribution_table occurrence{};
    std::int32_t first_record = 0;
    std::int32_t selection_row = 0;
};
distribution_rows_table distribution_occurrence(std::int32_t top_record, const std::vector<std::int32_t>& marked);

// The numbers marked in the grid's spare row (tag 1 in a number column), ascending.
std::vector<std::int32_t> distribution_marked_numbers(t_s_grid& g);
// Marks or unmarks number n in the spare row; false for a number outside main_min..main_max.
bool distribution_toggle_mark(t_s_grid& g, std::int32_t n);
// "清除选号区".
void distribution_clear_marks(t_s_grid& g);

// Lays out the grid, fills the rows from its top record (the first drawing,
// top record 0, puts the newest draw on the second-to-last visible row) and
// paints it onto c. Leaves the working history's cursor on the top record.
// Returns false, painting nothing, for a game outside 0..49.
bool draw_distribution_chart(t_s_grid& g, canvas& c, const distribution_view& view);

// "将选号导入到预测区": with exactly position_count marked numbers, writes
// them ascending as the prediction row and returns nullopt; otherwise the
// message, writing nothing.
std::optional<std::string> import_distribution_selection(t_s_grid& g);

}  // namespace luvaro
