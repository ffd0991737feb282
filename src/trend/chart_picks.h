#pragma once
// What the user does with single items of a vertical trend chart: picking
// values in its selection row "选号区" (a 走势图 holds one pick, a 分布图 any
// number of them, coloured through its colour formula against the picks),
// and turning an item into a condition of the combination builder (转至过滤).
// The picks live in the grid's cells of the selection row and in its spare
// row, which the next drawing restores. No Qt.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/s_grid.h"
#include "indicators/item_data_info.h"
#include "trend/trend_frame.h"
#include "trend/vertical_chart.h"

namespace luvaro {

inline constexpr const char* pick_formula_fault_text = "函数指标有误!";
inline constexpr const char* list_chart_refused_text = "列表图暂不支持形成过滤条件。";

// What a left click into the selection row did.
struct selection_click {
    enum class effect : std::uint8_t {
        nothing,   // no item there, or an item that takes no picks
        dropped,   // a picked cell was dropped
        picked,    // a 走势图 value was picked: the hint window takes the fields below
        coloured,  // a 分布图 value was picked and the item's picks coloured
    };
    effect what = effect::nothing;
    // False when the chart must not be drawn again (an odd column of a
    // feature item, a colour formula that does not compile).
    bool redraw = true;
    std::string message;  // pick_formula_fault_text, else empty
    // For picked: the item's formula with its feature applied, the
    // condition's name and the value clicked (the feature class of a feature item).
    std::string formula;
    std::string cond_name;
    std::int32_t clicked_value = 0;
};

// A left click into cell (col, row) of the selection row of chart, drawn
// on g. A picked cell is dropped; otherwise a 走势图 value replaces the
// item's pick (only the even columns of a feature item are values) and a
// 分布图 value is added to the item's picks. Picks are ellipses without
// outline with white text and tag 1; a 走势图's fill is spare colour 0 for
// an item at an even position, 1 for an odd one; the picks of a 分布图 take
// spare colour (colour formula mod the spare count, never negative), with
// the selection record of the distribution nodes holding the picked values
// and the cursor on the newest draw of the chart. chart_name is the chart's
// name when the tree's selection is a chart node (it leads the condition's
// name), else null. Unless nothing is to be redrawn, the row ends in the spare row.
selection_click click_selection_row(t_s_grid& g, const vertical_chart& chart, std::int32_t col, std::int32_t row,
                                    const feature_tables& tz, const std::string* chart_name);

// Colours the picks of 分布图 item m in selection row `row` (see above);
// false when the item has no colour formula, which leaves the cells as they are.
bool colour_distribution_picks(t_s_grid& g, const vertical_chart& chart, std::size_t m, std::int32_t row);

// The value a column of an item stands for: (col - col_from) + zbqz_from.
std::int32_t column_value(const titem_data_info& it, const vertical_item& v, std::int32_t col);

// ---------------------------------------------------------------- 转至过滤

// How 转至过滤 turns an item into a builder condition.
struct item_filter_plan {
    enum class route : std::uint8_t {
        none,          // nothing happens
        refused,       // message
        number_group,  // 分布图: the hit-count dialog with numbers, counts and parts
        value_list,    // the value picker with entries
        whole_formula, // the builder's own export of the formula (Tf_zh::addforselfzb)
    };
    route how = route::none;
    std::string message;
    std::string code;  // the formula with its feature applied
    std::string name;  // the condition's name (number_group: the dialog's caption)
    // value_list: the picker's entries; a ticked entry at position k allows
    // first_value + k (0 for a feature's legend).
    std::vector<std::string> entries;
    std::int32_t first_value = 0;
    // number_group: the item's numbers, the hit counts 0..n-1 and the n-1
    // part formulas of its n formulas.
    std::vector<std::string> numbers;
    std::vector<std::string> hit_counts;
    std::vector<std::string> parts;
};

// The plan for item it (chart_name as for click_selection_row). A 列表 item
// is refused with list_chart_refused_text; a plain value item without words
// and szws goes to the builder's export; one padded to szws digits whose
// range ends above 2000 does nothing.
item_filter_plan filter_plan_of(const titem_data_info& it, const std::string* chart_name);

// The legend entries of feature type 1..11 ("0= 奇", "1= 偶", ...); empty for others.
std::vector<std::string> feature_legend(std::uint8_t tz_style);

// The allowed values of a value-list plan from the ticked entries' positions.
std::vector<std::int32_t> plan_allowed_values(const item_filter_plan& plan, std::span<const int> ticked_rows);

// The builder list's line of a hit-count condition: name, "  容错" when
// tolerant, "  取值: ", each count followed by one blank.
std::string hit_count_condition_line(const std::string& name, bool tolerant, std::span<const std::int32_t> counts);

}  // namespace luvaro
