#pragma once
// Handing one integer per draw to the indicator analysis view: the values are
// written into the view's value column of every working-history record and the
// range the view's statistics run over is chosen; then the view's own state is
// reset for the new series (issue lists, single-value list, page marks).
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

struct value_range {
    std::int32_t from = 0;
    std::int32_t to = -1;
    bool operator==(const value_range&) const = default;
};

// The range of a series: its lowest and highest value; when the two are
// equal, lowest .. lowest + position_count - 1. An empty series gives nullopt.
std::optional<value_range> series_range(std::span<const std::int32_t> values);

// Writes values[r - 1] into field column (1..50) of record r of
// working_draw_data for every record; values must hold one value per record
// (a range error otherwise, nothing written). The cursor stays where it was.
void write_value_column(int column, std::span<const std::int32_t> values);

// A bound typed into a range edit: the trimmed text as a whole number, or
// nullopt when it holds none.
std::optional<std::int32_t> typed_bound(std::string_view text);

// The boxes of 指标取值范围 as their messages name them.
inline constexpr std::string_view range_from_box = "指标取值范围的下限";
inline constexpr std::string_view range_to_box = "指标取值范围的上限";

struct typed_range_fault {
    bool upper = false;  // the 上限 box, else the 下限 box
    std::string message;
};

// 指标取值范围 as typed: both boxes empty gives nullopt (the series' own
// range); else both must be whole numbers, the lower not above the upper.
// A refusal names the box at fault (the upper one for a reversed range).
std::expected<std::optional<value_range>, typed_range_fault> typed_value_range(std::string_view from_text,
                                                                              std::string_view to_text);

// The formula 开始剖析 analyses: the trimmed chosen code, or the hand-written
// formula with every blank removed; lower case either way.
std::string analysis_formula(bool chosen_indicator, std::string_view chosen_code, std::string_view typed_formula);

// 开始剖析's data step: compiles formula, writes its value at every record into
// field column and sets cur_zb_code to it. The range is typed_from..typed_to
// when both are given, else the series range. A formula that does not compile
// ("指标公式有误，不能剖析。" and a line that says what is wrong and where) or an empty history ("没有开奖数据，不能剖析。")
// is told through the notifier and changes nothing. The cursor stays where it
// was.
std::optional<value_range> load_formula_column(std::string_view formula, int column,
                                               std::optional<std::int32_t> typed_from,
                                               std::optional<std::int32_t> typed_to);

// Moves the working history's cursor to the last record and then 36 back
// (to the first when there are fewer).
void move_cursor_before_end();

// What the view keeps for its pages between loads, reset by each load.
struct analysis_view_state {
    static constexpr std::int32_t mark_count = 500;
    std::vector<std::uint8_t> marked = std::vector<std::uint8_t>(mark_count + 1, 0);  // 1..500
    std::int32_t picked_value = -1;
    bool signal_regular = true;   // "常规图"
    bool signal_updown = true;    // "升降图"
    std::string combo_fq = "2";
    std::string combo_ys = "3";
    // Every issue of the working history in table order, and the index chosen
    // in the from combos (100th from the end, or the first) and the to combos
    // (the last); -1 for both when the history is empty.
    std::vector<std::int32_t> issues;
    std::int32_t from_index = -1;
    std::int32_t to_index = -1;
    // The single values qz_from..qz_to (empty when qz_to < qz_from), at most
    // single_value_limit of them: a range of millions is no list to pick from.
    static constexpr std::int32_t single_value_limit = 100000;
    std::vector<std::int32_t> single_values;
};

// The data steps of LoadIndicator for the range from..to; the working
// history's cursor is put back on the record of the issue it stood on.
void load_view_state(analysis_view_state& state, std::int32_t from, std::int32_t to);

// How a draw is labelled by issue: "预测区" for the prediction placeholder
// (forecast_issue).
std::string issue_label(std::int32_t issue);

}  // namespace luvaro
