#pragma once
// The indicator trend page's computations: the feature of an indicator's
// series drawn as the second chart, the value axis, the run statistics, the
// zoom rules, the conditions exported to the combination builder and the
// checks of typed combo texts. No Qt: the page hands these functions the
// values and shows what they give.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/signal_chart.h"  // omission_series: the 遗漏 of every point, in one pass
#include "controls/s_zsd.h"

namespace luvaro {

// The second chart's feature of the indicator's series. The first eight are
// the items of the feature combo, in its order.
enum class trend_feature : std::uint8_t {
    rise_fall,           // 升降
    odd_even,            // 奇偶
    prime_composite,     // 质合
    route,               // 012路
    tail,                // 尾数
    amplitude,           // 振幅
    omission,            // 遗漏
    omission_amplitude,  // 遗漏振幅
    big_small,           // 大小 against a middle value
    remainder,           // 除 N 余数
};

// The texts of the feature combo, in its order.
inline constexpr const char* feature_combo_items[] = {"升降", "奇偶", "质合", "012路",
                                                      "尾数", "振幅", "遗漏", "遗漏振幅"};

// The combo feature of a text; nullopt for a text that is none of them.
std::optional<trend_feature> combo_feature(std::string_view text);

// What the feature box chose.
struct feature_choice {
    trend_feature kind = trend_feature::rise_fall;
    std::int32_t middle = 17;  // 大小
    std::int32_t divisor = 4;  // 除 N 余数
};

// The feature's name in the feature chart's title: the combo text, "大小" or
// "除" N "余数".
std::string feature_name(const feature_choice& f);

// The names of the feature values 1, 2 (and 3) the feature chart labels its
// axis and points with; empty for a feature charted as numbers.
std::vector<std::string> feature_value_names(trend_feature kind);

// Whether x counts as prime for 质合: 1 does, 0 does not.
bool counts_as_prime(std::int64_t x);

// Both series of the page for the indicator's signed values at records 1..N
// (element 0 = record 1): the indicator chart holds the absolute values, the
// feature chart the feature of each draw.
struct trend_series {
    std::vector<std::int32_t> indicator;
    std::vector<std::int32_t> feature;
};
trend_series compute_trend_series(std::span<const std::int32_t> signed_values, const feature_choice& f);

// The page's data of one indicator: the issue of every record and both series.
struct trend_data {
    std::vector<std::int32_t> issues;
    trend_series series;
};
// Compiles code and evaluates it at every record of the working history; a
// code that does not compile or cannot be evaluated is told ("指标有误") and
// gives nullopt. The cursor stays where it was.
inline constexpr const char* indicator_fault_message = "指标有误";
std::optional<trend_data> load_trend_data(std::string_view code, const feature_choice& f);
// The values of code at every record of the working history, the way the
// chart reads them: compiled, or with the interpreter for a "[q]" formula
// (the omissions of the system collections); else the words the chart says
// ("指标有误", with the reason when one is known).
std::expected<std::vector<std::int32_t>, std::string> trend_indicator_values(std::string_view code);

// Writes the data into the two charts as points 1..N (index 0 empty), with
// their titles (the indicator's caption, and caption + "的" + the feature's
// name) and the feature chart's value names.
void fill_trend_charts(t_s_zsd& indicator, t_s_zsd& feature, const trend_data& d, const std::string& caption,
                       const feature_choice& f);

// How the value axis of the charts is chosen (the charts' y_mode).
enum class trend_display : std::uint8_t {
    regular = 0,  // 常规显示: over all points
    compact = 1,  // 紧凑显示: over the shown points
    y_limit = 2,  // 限制y轴最大值: over all points, the top set to the limit
};

// Which points the statistics run over (the charts' stat_range).
enum class trend_stat_range : std::uint8_t {
    all = 0,    // 全部记录
    shown = 1,  // 当前显示的记录
    chosen = 2, // 设定范围: record numbers stat_from..stat_to
};

// The first shown index a chart draws from: 0 stands for the newest draws,
// max(1, N - shown + 1).
std::int32_t settled_first_shown(std::int32_t first_shown, std::int32_t shown, std::int32_t n);

// The value axis of a chart holding values[0..n-1] as points 1..n, shown
// from first (settled) with `shown` points. A constant series (regular and
// compact) runs from its value to value + position_count - 1; an empty one
// from 0 to position_count - 1.
struct axis_range {
    std::int32_t min = 0;
    std::int32_t max = 0;
    bool operator==(const axis_range&) const = default;
};
axis_range value_axis(std::span<const std::int32_t> values, trend_display mode, std::int32_t first,
                      std::int32_t shown, std::int32_t y_limit, std::int32_t position_count);

// An indicator chart whose axis settled on 999..999 has no value for this
// game: its axis starts at 0 and the page says "该指标不能访问".
inline constexpr const char* unreachable_indicator_message = "该指标不能访问";
bool settle_unreachable(axis_range& indicator_axis);

// The points [from, to] a chart's statistics run over, clipped to 1..n;
// from > to when there are none.
struct point_span {
    std::int32_t from = 1;
    std::int32_t to = 0;
    bool operator==(const point_span&) const = default;
};
point_span statistics_span(trend_stat_range range, std::int32_t first, std::int32_t shown, std::int32_t chosen_from,
                           std::int32_t chosen_to, std::int32_t n);

// The statistics line of one chart over span.
std::string statistics_line(const t_s_zsd& chart, point_span span);
// The line that names the span's issues.
std::string statistics_range_line(const t_s_zsd& chart, point_span span);

// Which charts the page shows (the items of its show combo).
enum class trend_charts_shown : std::uint8_t { both = 0, indicator = 1, feature = 2 };

// Everything the drawing settles before it paints: the show flags, the
// colours, each chart's frame in a picture of width w (the scroll bar's) and
// height h with text of height text_h, the settled first shown index (the
// feature chart takes the indicator chart's), both value axes and scales.
// True when the indicator chart is unreachable (its axis moved to 0..999).
bool lay_out_trend_charts(t_s_zsd& indicator, t_s_zsd& feature, trend_charts_shown shown, std::int32_t w,
                          std::int32_t h, std::int32_t text_h, std::int32_t position_count);

// The statistics memo: one line per chart over the indicator chart's
// statistics range, then the line of the range's issues. Empty for charts
// without points.
std::vector<std::string> trend_statistics(const t_s_zsd& indicator, const t_s_zsd& feature);

// The window of shown points: the first shown index and how many.
struct zoom_window {
    std::int32_t first = 1;
    std::int32_t shown = 61;
    bool operator==(const zoom_window&) const = default;
};
// 放大: five points fewer, the newest shown point kept; false (nothing
// changed) when n < first + 5 or shown - 5 <= 1.
bool zoom_in(zoom_window& w, std::int32_t n);
// 缩小: five points more, the first moved back by five; false when
// first - 5 <= 1.
bool zoom_out(zoom_window& w);
// 扩至 a points: the newest shown point kept, the first shown index never
// below 1; false (nothing changed) when a <= 1 or a > n.
bool extend_to(zoom_window& w, std::int32_t a, std::int32_t n);

// A condition the feature export makes: its caption and formula; with
// value_items the page asks through the value list (items "0= ...",
// "1= ..."), else through the builder's own value picker.
struct feature_export {
    std::string caption;
    std::string formula;
    std::vector<std::string> value_items;
    bool operator==(const feature_export&) const = default;
};
// kind nullopt: a feature text that is none of the features, exported as
// the plain code.
feature_export export_of_feature(std::optional<trend_feature> kind, const std::string& code,
                                 const std::string& caption, std::int32_t middle, std::int32_t divisor);

// The builder's list line of a condition appended through the value list.
std::string value_condition_line(const std::string& caption, std::span<const std::int32_t> values, bool tolerant);
// The message after it; extra_label empty for a main-number condition.
std::string value_condition_message(const std::string& caption, bool main_area, const std::string& extra_label);

// A typed combo text: a whole number (blanks around it allowed) within
// lowest..highest, else nullopt.
std::optional<std::int32_t> typed_number(std::string_view text, std::int32_t lowest, std::int32_t highest);

// The middle value 大小 starts from: the middle of the sums a ticket of the
// play way in force can give (its positions' digits 0..9, or distinct
// numbers of a lotto), rounded up, so that 小 and 大 split the sums evenly
// (0..27 -> 14, 0..18 -> 9, a 双色球 ticket's 21..183 -> 102).
std::int32_t play_way_middle_value();

// The checks of the feature box's typed texts: the message that refuses the
// text, or empty when it stands.
std::string middle_value_fault(std::string_view text);
std::string divisor_fault(std::string_view text);

}  // namespace luvaro
