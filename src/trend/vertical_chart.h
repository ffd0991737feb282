#pragma once
// The vertical trend charts of 纵向走势: the values of a chart's items over an
// issue range (one evaluation per formula over the whole range), their
// omissions and the five statistic rows (one pass per refresh, kept for every
// scroll step and tick), and the drawing of the chart onto the page's grid.
// No Qt: the page hands these functions the chart and the range and shows
// what they give.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/canvas.h"
#include "controls/s_grid.h"
#include "indicators/formula_nodes.h"
#include "indicators/item_data_info.h"
#include "shell/chart_system.h"
#include "trend/trend_frame.h"

namespace luvaro {

// Column kinds of a chart item (its grid_style).
enum vertical_kind : std::uint8_t { kind_single = 0, kind_trend = 1, kind_distribution = 2, kind_list = 3 };

// The working history keeps the values of items 0..33 in fields 17..50; the
// chart's own table keeps those of every item.
inline constexpr int vertical_first_field = 17;
inline constexpr int vertical_field_items = 34;

// The class of value v of an item of feature type 1..10 (11 takes the lwr
// value, which is passed as v); p is the value one record back and p2 two back
// (the first record stands for missing ones). Always within 0..the type's
// highest class: a negative value's 012路 is its remainder brought up into 0..2.
std::int32_t feature_class(std::uint8_t tz_style, std::int32_t v, std::int32_t p, std::int32_t p2);
// The highest class of feature type 1..11 (1 for types 1 to 5, else 2).
std::int32_t feature_top(std::uint8_t tz_style);

// x mod n taken into 0..n-1 (for colour indices of negative results).
std::int32_t colour_index(std::int64_t x, std::int32_t n);

// What the chart keeps of one item after a refresh.
struct vertical_item {
    std::uint8_t kind = kind_single;
    bool feature = false;              // a 走势图 or 数据单列 with a feature type
    std::int32_t low = 0, high = -1;   // column values: classes 0..top, or zbqz_from..zbqz_to
    std::vector<std::int32_t> values;  // the stored value (class) at records first..last
    // 分布图: the value of each value formula at records first..last, and the
    // compiled colour formula (the last one of the instruction).
    std::vector<std::vector<std::int32_t>> ball_values;
    formula_handle colour_formula;
    bool below_range = false, above_range = false;
    std::vector<std::string> words;    // str_a split at "\" and blanks
    // Per column value (index c - low): the records first..last that have it,
    // ascending; the five statistics; the start of its omission bar.
    std::vector<std::vector<std::int32_t>> hits;
    std::vector<std::array<std::int32_t, 5>> statistics;
    std::vector<std::int32_t> bar_start;
    // Set by the drawing.
    std::int32_t column_count = 0;
    std::int32_t col_from = 0;
};

// The refreshed chart: the items' values over records first..last.
struct vertical_chart {
    std::int32_t first = 0, last = 0;  // F <= T, record numbers; 0 for none
    std::vector<vertical_item> items;  // empty: the drawing shows an empty page
    std::int32_t periods() const { return first == 0 ? 0 : last - first + 1; }
};

// The omission of column value index j of item at record r: 0 when r has it,
// else the records back to the latest one that has it, or r - first + 1 when
// none from r down to first has it.
std::int32_t vertical_omission(const vertical_item& item, std::size_t j, std::int32_t r, std::int32_t first);

// Statistic captions of the five rows below the selection row.
inline constexpr std::array<const char*, 5> vertical_statistic_captions = {"出现总次数", "最大遗漏值", "平均遗漏值",
                                                                          "当前遗漏值", "最大连出值"};

// The five statistics of one column value over records first..last from the
// ascending records that have it.
std::array<std::int32_t, 5> vertical_statistics(const std::vector<std::int32_t>& hits, std::int32_t first,
                                                std::int32_t last);

// The refresh: copies the chart's items into grid.items, evaluates every
// item formula once over records first..last (first <= last, both in the
// history), classes feature items, writes items 0..33 into fields 17..50 of
// those records, and works out omissions and statistics. A formula that does
// not compile or cannot be evaluated leaves no items (grid.items empty) and
// gives the message "此图表中，第" n "列指标有误" (for a 分布图 instruction
// "…列分布图公式有误"); the message is empty when all went well. The cursor
// stays where it stood.
vertical_chart refresh_vertical_chart(t_s_grid& grid, const tgrid_item& chart, std::int32_t first, std::int32_t last,
                                      std::string& message);

// The column count of an item as the drawing lays it out.
std::int32_t vertical_column_count(const titem_data_info& item);

// The most columns one item can have: the grid's, less its two fixed ones.
inline constexpr std::int32_t vertical_item_columns_max = grid_max_cols - 2;

// What one drawing did.
struct vertical_draw_result {
    std::int32_t first_row_record = 0;  // the grid's top record after the drawing
    std::int32_t items_drawn = 0;       // items that fitted into the grid's columns
    std::int32_t items_dropped = 0;     // items beyond the 300 columns
    std::int32_t selection_row = -1;    // grid row of "选号区", -1 when it did not fit
};

inline constexpr const char* vertical_too_wide_text = "此图表超过300列，只画出了前%1项";

// Draws the chart into target (the page's image: fills it white first), on
// grid g with cells of cell_size pixels. The grid's top record 0 places the
// newest draws, the selection row and the statistic rows at the bottom.
vertical_draw_result draw_vertical_chart(t_s_grid& g, vertical_chart& chart, canvas& target, std::int32_t cell_size,
                                         const feature_tables& tz);

// Zoom of the cell size: 放大 +2 always, 缩小 -2 only above 5.
std::int32_t vertical_larger(std::int32_t cell_size);
std::int32_t vertical_smaller(std::int32_t cell_size);

// The record of the issue typed or chosen in a range combo; 0 for a text that
// is no issue of the working history.
std::int32_t vertical_issue_record(std::string_view text);
inline constexpr const char* vertical_issue_missing_text = "期号%1不在开奖数据中";

// The item whose columns hold grid column col, -1 for none.
std::int32_t vertical_item_at_column(const vertical_chart& chart, std::int32_t col);

// Texts split at "\" and at blanks, empty pieces dropped (the words of
// str_a, the formulas of a 分布图's str_b).
std::vector<std::string> vertical_words(const std::string& text);

// The text of value x of an item without feature: its word (v.words) at
// x - zbqz_from when there is one, else x zero-filled to szws digits when
// szws is set, else x.
std::string vertical_value_text(const titem_data_info& it, const vertical_item& v, std::int32_t x);

// The explanation shown for the item under the mouse: its note, or the
// general hint when it has none.
std::string vertical_item_help(const std::string& note);
inline constexpr const char* vertical_help_text =
    "在走势图上点击鼠标右健可进行各种设置和操作，每个子图表可转至过滤。";

// The draw a left or middle click into grid row `row` highlights: the record
// shown in that row, counted from top_record in the first row below the
// fixed ones. None for a click in no row or in the selection row (the one
// whose first cell holds "选号区"), where clicks pick values instead.
std::optional<std::int32_t> vertical_clicked_draw(std::string_view first_cell_text, std::int32_t row,
                                                  std::int32_t fixed_rows, std::int32_t top_record);

}  // namespace luvaro
