#pragma once
// What a dan and kill panel hands to the combination builder: the forecast row
// of its grid as a number-group or formula condition, the base numbers of the
// 大底推荐 memo as a condition or as bets. Each function reads the grid or the
// memo, refuses with a message (error) before anything is added, and returns
// the row to append with the line the builder lists for it; the tolerance
// question and the appending are the caller's, in that order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dankill/dankill_kernels.h"
#include "data/data_globals.h"

namespace luvaro {

// The value text of a formula cell: the text before its mark ("正确", or
// "无效" for a value that is no number of the game), trimmed, when the cell
// holds one, else the whole cell trimmed.
std::string_view formula_cell_value(std::string_view cell);

// Whether a formula cell says the formula gave no value there (unread_cell).
bool formula_cell_unread(std::string_view cell);

// The decimal number of a value text; convert_error naming the text when it
// is none.
std::int32_t formula_cell_number(std::string_view cell);

// The grid's forecast row (the row before the second header); -1 when the
// grid has no issue rows.
int forecast_row_of(const grid_model& g);

// The question asked before a condition is handed over.
inline constexpr const char* tolerance_question = "是否进行容错?";
inline constexpr const char* tolerance_caption = "容错选择";

// A group condition handed to the builder. On a game of single digits it
// goes to tail_group_conds, whose test compares last digits; where the
// numbers reach 10 a last digit would also hit 4, 14 and 24, so it goes to
// number_group_conds, which compares whole numbers (whole_numbers set).
struct group_handover {
    std::vector<std::uint8_t> numbers;  // ascending
    std::vector<std::int32_t> hits;
    std::string line;  // without the tolerance word
    bool whole_numbers = false;
};

// 预测转至过滤 of hmsh (the bet holds none of the numbers) and hmtd (it holds
// all of them): the values of the first n formula cells of the forecast row
// within lo..hi. A cell that is no number raises convert_error. Where the
// panel judges whole numbers (judged_by_numbers) the group is a number group
// and its line writes each number with two digits. A forecast row that names
// no number (every value outside lo..hi or unread) raises error: nothing is
// handed over.
group_handover forecast_group(panel_kind p, const grid_model& g, int n, std::int32_t lo, std::int32_t hi);
// The line of rizu's 出号设置 list for the row, with the tolerance word when
// tolerant: "号码组: 1 3 8 ;命中个数: 0 ".
std::string group_line(const group_handover& h, panel_kind p, bool tolerant);
// "已将" + caption + "的预测期杀号数据转换成过滤条件，..." (定胆 for hmtd),
// naming the builder's page that lists the group.
std::string group_handover_message(panel_kind p, std::string_view tab_caption, bool whole_numbers = false);

// A formula condition for selfzb_conds.
struct formula_handover {
    std::string name;
    std::string code;
    std::vector<std::int32_t> values;  // allowed, ascending or in list order
};

inline constexpr const char* extra_indicator_refusal = "暂不提供副区指标的过滤条件转换,请手工设置。";
inline constexpr const char* pair_code_refusal =
    "组选二码暂不支持直接转至过滤，请在rizu的高级条件中的二码过滤中进行手工设置。";

// selfsh: every value the game's tickets take (candidate_values) but those of
// from..to that a formula of the forecast row gives, so that the condition
// removes the killed tickets and no other. An indicator that reads the extra
// number (reads_extra_number) is refused with extra_indicator_refusal. The name is the
// caption, or the code when empty. A forecast row that kills no value of
// from..to that a ticket takes raises error.
formula_handover selfsh_forecast_condition(const grid_model& g, int n, const std::string& code,
                                           const std::string& caption, std::int32_t from, std::int32_t to);
// name + " 容错" when tolerant + " 取值: " + each value and a blank.
std::string selfsh_line(const formula_handover& h, bool tolerant);

// xtjs: every value the game's tickets take but those a formula of the
// forecast row gives; the shape's lo..hi (the history's) bounds nothing. Values
// are numbers, or on a shape whose values are names the position of the name;
// a text that names no value is skipped. A forecast row that kills no value a
// ticket takes raises error.
formula_handover xtjs_forecast_condition(const grid_model& g, int n, const shape_info& shape,
                                         const std::vector<std::string>& names);

// The items of the pick list of the xtjs 过滤条件, one for each of values
// (what the game's tickets take, candidate_values): v, two digits in 二码
// mode, or v + "=  " + its name on a shape.
std::vector<std::string> xtjs_pick_items(const shape_info& shape, const std::vector<std::int32_t>& values,
                                         const std::vector<std::string>& names);
// Its line: name, "  容错" when tolerant, "  取值: " and each value with two blanks.
std::string xtjs_pick_line(const std::string& name, const std::vector<std::int32_t>& values, bool tolerant);

// The numbers of the 大底推荐 memo: the lines trimmed and joined, split at
// ",", each 0..999 marked, ascending. nullopt when the memo holds nothing to
// take (empty, or its hint still there: then need_click is set).
struct base_numbers {
    std::vector<std::int32_t> numbers;
    bool need_click = false;
};
base_numbers memo_base_numbers(const std::vector<std::string>& memo_lines);

inline constexpr const char* base_condition_click_hint =
    "请先在大底图表的某一期点击一下，在右下角列表里就会显示相应号码数据，再点击“形成条件”按钮就会将这些号码形成大底条件。";
inline constexpr const char* base_bets_click_hint =
    "请先在大底图表的某一期点击一下，在右下角列表里就会显示相应号码数据，再点击“转至投注”按钮就会将这些号码转到rizu中的投注号码列表里。";

// 形成条件: 单选号码 z_dxhm for the type 单选, else 组选号码 z_zxhm.
formula_handover base_condition(const std::vector<std::int32_t>& numbers, int ddtj_type);
// name, "  容错" when tolerant, "  取值: " and each value with a blank.
std::string base_condition_line(const formula_handover& h, bool tolerant);

// 转至投注: one bet per number, its digits padded on the left with 0 to
// `positions` digits.
std::vector<combination_entry> base_bets(const std::vector<std::int32_t>& numbers, int positions);

}  // namespace luvaro
