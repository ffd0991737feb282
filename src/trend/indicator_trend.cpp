/*
 * Turns one indicator code into the two charts of the trend page and the texts around them.
 * load_trend_data evaluates the code over the working history and derives the feature series,
 * fill_trend_charts copies both into the charts, lay_out_trend_charts then settles frames and
 * axes, and trend_statistics reads the filled charts for the memo. Evaluation shares the global
 * draw data and its cursor, which is put back after use. The other functions are small rules:
 * zooming, checks of typed texts, and formulas for the condition builder. Points are numbered from
 * 1 throughout, while the series vectors start at element 0.
 */
#include "trend/indicator_trend.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "analysis/value_column.h"
#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "indicators/tgs.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"

namespace luvaro {

// The position in the array becomes the enum value, so both lists must keep the same order.
// big_small and remainder have no entry there and cannot come from here.
std::optional<trend_feature> combo_feature(std::string_view text) {
    for (std::size_t i = 0; i < std::size(feature_combo_items); ++i)
        if (text == feature_combo_items[i]) return static_cast<trend_feature>(i);
    return std::nullopt;
}

// big_small and remainder lie past the end of feature_combo_items, so they need their own cases
// before the default indexes the array.
std::string feature_name(const feature_choice& f) {
    switch (f.kind) {
        case trend_feature::big_small: return "大小";
        case trend_feature::remainder: return "除" + std::to_string(f.divisor) + "余数";
        default: return feature_combo_items[static_cast<std::size_t>(f.kind)];
    }
}

// Element i names feature value i + 1, so the order here must follow the numbering in
// compute_trend_series: an odd 7 gives 7 % 2 + 1 = 2, which is names[1], 奇. An empty list makes
// fill_trend_charts turn value names off.
std::vector<std::string> feature_value_names(trend_feature kind) {
    switch (kind) {
        case trend_feature::rise_fall: return {"降", "升"};
        case trend_feature::odd_even: return {"偶", "奇"};
        case trend_feature::prime_composite: return {"合", "质"};
        case trend_feature::route: return {"0", "1", "2"};
        case trend_feature::big_small: return {"小", "大"};
        default: return {};
    }
}

// Trial division up to the square root: for 91 it tries 2 to 7 and stops at 7. The 64-bit type
// keeps d * d from overflowing for values that come from 32 bits. Negative numbers count as
// composite, like 0.
bool counts_as_prime(std::int64_t x) {
    if (x == 1) return true;
    if (x < 2) return false;
    for (std::int64_t d = 2; d * d <= x; ++d)
        if (x % d == 0) return false;
    return true;
}

namespace {

// The lowest 32-bit value has no positive counterpart in 32 bits, so the magnitude is taken in 64
// bits and capped at the largest one.
std::int32_t absolute(std::int32_t v) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(std::llabs(std::int64_t{v}), std::numeric_limits<std::int32_t>::max()));
}

// The difference of two 32-bit values can need 33 bits, so it is formed in 64 bits and capped in
// the same way.
std::int32_t distance(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(std::llabs(std::int64_t{a} - b), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Features are taken from the absolute values, except rise_fall, which compares the signed ones:
// from -5 to 3 is a rise although the chart shows 5 and then 3. Features with value names are
// numbered from 1.
trend_series compute_trend_series(std::span<const std::int32_t> signed_values, const feature_choice& f) {
    trend_series s;
    const std::size_t n = signed_values.size();
    s.indicator.resize(n);
    for (std::size_t k = 0; k < n; ++k) s.indicator[k] = absolute(signed_values[k]);
    s.feature.resize(n);
    // The omissions are computed once for the whole series before the loop; gaps stays empty for
    // other features and must not be read there.
    std::vector<std::int32_t> gaps;
    if (f.kind == trend_feature::omission || f.kind == trend_feature::omission_amplitude)
        gaps = omission_series(s.indicator);
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t x = s.indicator[k];
        std::int32_t v = 0;
        switch (f.kind) {
            // The first draw has no predecessor and counts as 降, and so does a draw equal to the
            // one before.
            case trend_feature::rise_fall: v = k > 0 && signed_values[k] > signed_values[k - 1] ? 2 : 1; break;
            case trend_feature::odd_even: v = x % 2 + 1; break;
            case trend_feature::prime_composite: v = counts_as_prime(x) ? 2 : 1; break;
            case trend_feature::route: v = x % 3 + 1; break;
            case trend_feature::tail: v = x % 10; break;
            // The first draw is measured against 0, so its amplitude is its own value;
            // omission_amplitude starts the same way.
            case trend_feature::amplitude: v = k == 0 ? x : distance(s.indicator[k - 1], x); break;
            case trend_feature::omission: v = gaps[k]; break;
            case trend_feature::omission_amplitude: v = distance(gaps[k], k == 0 ? 0 : gaps[k - 1]); break;
            case trend_feature::big_small: v = x < f.middle ? 1 : 2; break;
            // A divisor of 0 or less gives 0 instead of a division by zero.
            case trend_feature::remainder: v = f.divisor > 0 ? x % f.divisor : 0; break;
        }
        s.feature[k] = v;
    }
    return s;
}

// Two routes lead to the same result, one value per record from 1 to n. Exceptions from the
// evaluation are turned into the error text, so callers need to handle only the expected.
std::expected<std::vector<std::int32_t>, std::string> trend_indicator_values(std::string_view code) {
    const std::int32_t n = working_draw_data.RecordCount();
    // The system collections hold the omissions (红号一遗漏 [q]z_num1yl, 主区和值
    // 遗漏 [q]z_hzyl, 蓝号遗漏 [q]f_num1yl) as interpreter formulas, which
    // rizu computes: the chart reads them the same way.
    if (code.starts_with("[q]")) {
        const std::string_view body = code.substr(3);
        try {
            tgs_column column = evaluate_tgs_column(body, 1, n);
            if (!column.failed) return std::move(column.values);
            // The column stops at the failing record, so its size plus one is that record's
            // number: 40 values mean record 41. The formula is evaluated there once more only so
            // that the interpreter holds the error text; v is discarded. The guard is needed
            // because SetRecNo moves the shared cursor.
            const cursor_guard keep(working_draw_data);
            working_draw_data.SetRecNo(static_cast<std::int32_t>(column.values.size()) + 1);
            std::int32_t v = 0;
            formula_interpreter.Evaluate(body, v);
            return std::unexpected(std::string(indicator_fault_message) + "：" + formula_interpreter.error_text());
        } catch (const std::exception& e) {
            return std::unexpected(std::string(indicator_fault_message) + "：" + e.what());
        }
    }
    // Empty code is not passed to the compiler; it takes the same path as code that does not
    // compile and gets the message without a reason.
    const formula_handle tree = code.empty() ? nullptr : formula_compiler.Compile(code);
    if (!tree) return std::unexpected(std::string(indicator_fault_message));
    try {
        return evaluate_column(*tree, 1, n);
    } catch (const std::exception& e) {
        return std::unexpected(std::string(indicator_fault_message) + "：" + e.what());
    }
}

// The code is evaluated first, so a failure is told and returned before any issue is read. The
// issues are then collected in record order, which makes element k of issues and of both series
// belong to record k + 1.
std::optional<trend_data> load_trend_data(std::string_view code, const feature_choice& f) {
    auto computed = trend_indicator_values(code);
    if (!computed) {
        notify(computed.error());
        return std::nullopt;
    }
    const std::int32_t n = working_draw_data.RecordCount();
    std::vector<std::int32_t> values = std::move(*computed);
    trend_data d;
    d.issues.reserve(static_cast<std::size_t>(n));
    {
        // The inner block ends the guard's life right after the reading loop, so the cursor is
        // back before the series are computed.
        cursor_guard keep(working_draw_data);
        for (std::int32_t r = 1; r <= n; ++r) {
            working_draw_data.SetRecNo(r);
            d.issues.push_back(working_draw_data.FieldValue(0));
        }
    }
    d.series = compute_trend_series(values, f);
    return d;
}

// Both series must be at least as long as d.issues, whose size alone sets the number of points.
// Old points are replaced entirely, so a shorter history leaves none behind.
void fill_trend_charts(t_s_zsd& indicator, t_s_zsd& feature, const trend_data& d, const std::string& caption,
                       const feature_choice& f) {
    const std::size_t n = d.issues.size();
    for (t_s_zsd* c : {&indicator, &feature}) {
        c->points.assign(n + 1, zsd_point{});
        c->last_index = static_cast<std::int32_t>(n);
    }
    for (std::size_t k = 0; k < n; ++k) {
        indicator.points[k + 1] = {d.issues[k], d.series.indicator[k]};
        feature.points[k + 1] = {d.issues[k], d.series.feature[k]};
    }
    indicator.title = caption;
    feature.title = caption + "的" + feature_name(f);
    const std::vector<std::string> names = feature_value_names(f.kind);
    // Names of the previous feature are cleared first; otherwise the third name of 012路 would
    // remain after a change to a feature with two. The names start at index 1 to match the feature
    // values.
    feature.value_names.fill(std::string());
    feature.use_value_names = !names.empty();
    feature.value_name_count = static_cast<std::int32_t>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) feature.value_names[i + 1] = names[i];
}

namespace {

// Takes points 1..last_index without the empty point 0. last_index is held to what the vector
// contains, and a chart without points gives an empty result.
std::vector<std::int32_t> chart_values(const t_s_zsd& c) {
    std::vector<std::int32_t> v;
    const auto n = static_cast<std::size_t>(std::max<std::int64_t>(
        0, std::min<std::int64_t>(c.last_index, static_cast<std::int64_t>(c.points.size()) - 1)));
    v.reserve(n);
    for (std::size_t k = 1; k <= n; ++k) v.push_back(c.points[k].value);
    return v;
}

// A frame (left, top)-(right, bottom) of the picture and the plot area inside it.
void place(t_s_zsd& c, rect_i frame, std::int32_t text_h) {
    c.client_rect = frame;
    // The title's row, then the row where the highest points write their values.
    const std::int32_t marks_row = c.show_marks ? text_h + c.marker_size + 2 : 0;
    c.plot_rect = {30, text_h + 10 + marks_row, frame.width() - 20, frame.height() - text_h - 10};
}

}  // namespace

// The order matters: marker sizes are set before place reads them, and the first shown index is
// settled before value_axis uses it for the compact window. CalcScale runs once frames and value
// ranges are in place.
bool lay_out_trend_charts(t_s_zsd& indicator, t_s_zsd& feature, trend_charts_shown shown, std::int32_t w,
                          std::int32_t h, std::int32_t text_h, std::int32_t position_count) {
    indicator.enabled = shown != trend_charts_shown::feature;
    feature.enabled = shown != trend_charts_shown::indicator;
    indicator.line_colour = rgb(0, 0, 255);
    indicator.marker_colour = colour_blue;
    feature.line_colour = feature.marker_colour = rgb(255, 0, 0);
    indicator.marker_size = feature.marker_size = 3;
    // With both charts the indicator takes the upper half and the feature the lower one: for h =
    // 400 the frames run from 10 to 180 and from 210 to 380. Otherwise both get the full frame and
    // the enabled flags decide which one is shown.
    if (shown == trend_charts_shown::both) {
        place(indicator, {10, 10, w - 20, h / 2 - 20}, text_h);
        place(feature, {10, h / 2 + 10, w - 20, h - 20}, text_h);
    } else {
        place(indicator, {10, 10, w - 20, h - 20}, text_h);
        place(feature, {10, 10, w - 20, h - 20}, text_h);
    }

    const std::vector<std::int32_t> iv = chart_values(indicator);
    const auto n = static_cast<std::int32_t>(iv.size());
    // The settled index is written back to the chart, so a 0 is replaced by a real index from here
    // on. The feature chart copies the window, which keeps the two charts on the same draws.
    indicator.first_shown = settled_first_shown(indicator.first_shown, indicator.shown_count, n);
    feature.first_shown = indicator.first_shown;
    feature.shown_count = indicator.shown_count;
    const auto mode = static_cast<trend_display>(indicator.y_mode);
    axis_range ia = value_axis(iv, mode, indicator.first_shown, indicator.shown_count, indicator.y_max, position_count);
    const bool unreachable = settle_unreachable(ia);
    indicator.value_min = ia.min;
    indicator.value_max = ia.max;
    // Named values need no look at the data: two names give the axis 0..3, which leaves a free
    // step below value 1 and above value 2.
    if (feature.use_value_names) {
        feature.value_min = 0;
        feature.value_max = feature.value_name_count + 1;
    } else {
        const axis_range fa = value_axis(chart_values(feature), static_cast<trend_display>(feature.y_mode),
                                         indicator.first_shown, indicator.shown_count, feature.y_max, position_count);
        feature.value_min = fa.min;
        feature.value_max = fa.max;
    }
    indicator.CalcScale();
    feature.CalcScale();
    return unreachable;
}

// Both lines use one span, taken from the indicator chart's settings, so they describe the same
// draws. The first shown index is settled again here because it may still be 0. An empty span
// returns before the chart functions are asked about it.
std::vector<std::string> trend_statistics(const t_s_zsd& indicator, const t_s_zsd& feature) {
    const auto n = static_cast<std::int32_t>(chart_values(indicator).size());
    if (n == 0) return {};
    const point_span span =
        statistics_span(static_cast<trend_stat_range>(indicator.stat_range),
                        settled_first_shown(indicator.first_shown, indicator.shown_count, n), indicator.shown_count,
                        indicator.stat_from, indicator.stat_to, n);
    if (span.from > span.to) return {};
    return {statistics_line(indicator, span), statistics_line(feature, span), statistics_range_line(indicator, span)};
}

// Only 0 is replaced; another index is returned unchecked. With n = 100 and 61 shown the result is
// 40, so points 40..100 are visible; with n = 20 it is 1.
std::int32_t settled_first_shown(std::int32_t first_shown, std::int32_t shown, std::int32_t n) {
    if (first_shown != 0) return first_shown;
    return static_cast<std::int32_t>(std::max<std::int64_t>(1, std::int64_t{n} - shown + 1));
}

// The range is that of the values from..to, counted from 1. In compact mode the window is clipped
// to the existing points first, and a window that misses them all is treated like an empty series.
axis_range value_axis(std::span<const std::int32_t> values, trend_display mode, std::int32_t first,
                      std::int32_t shown, std::int32_t y_limit, std::int32_t position_count) {
    const auto n = static_cast<std::int64_t>(values.size());
    std::int64_t from = 1, to = n;
    if (mode == trend_display::compact) {
        from = std::max<std::int64_t>(first, 1);
        to = std::min<std::int64_t>(std::int64_t{first} + shown - 1, n);
    }
    if (from > to) return {0, std::max(position_count - 1, 0)};
    const auto [lo, hi] = std::minmax_element(values.begin() + (from - 1), values.begin() + to);
    axis_range r{*lo, *hi};
    // The limit replaces only the top and comes before the check for a constant series, so that
    // widening does not apply in this mode. In the other modes a constant 5 with position_count 3
    // gives 5..7.
    if (mode == trend_display::y_limit) {
        r.max = y_limit;
    } else if (r.max == r.min) {
        r.max = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{r.min} + position_count - 1,
                                                                 std::numeric_limits<std::int32_t>::max()));
    }
    return r;
}

bool settle_unreachable(axis_range& indicator_axis) {
    if (indicator_axis.min != 999 || indicator_axis.max != 999) return false;
    indicator_axis.min = 0;
    return true;
}

// The ends are clipped separately, so a range outside the history comes out with from > to, which
// callers take as empty.
point_span statistics_span(trend_stat_range range, std::int32_t first, std::int32_t shown, std::int32_t chosen_from,
                           std::int32_t chosen_to, std::int32_t n) {
    switch (range) {
        case trend_stat_range::all: return {1, n};
        case trend_stat_range::shown:
            return {std::max(first, 1),
                    static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{first} + shown - 1, n))};
        case trend_stat_range::chosen: return {std::max(chosen_from, 1), std::min(chosen_to, n)};
    }
    // Reached when the chart's stat_range number, cast to the enum, matches none of its values;
    // the span is then empty.
    return {1, 0};
}

// Expects a span that is not empty, as trend_statistics ensures. The middle is the integer half of
// the sum, 5 for 3 and 8, and is summed in 64 bits so that two large values cannot overflow.
std::string statistics_line(const t_s_zsd& chart, point_span span) {
    const auto [lo, hi] = chart.MinMax(span.from, span.to);
    const auto middle = static_cast<std::int32_t>((std::int64_t{hi} + lo) / 2);
    const run_counts equal = chart.EqualRuns(span.from, span.to);
    const run_counts rise = chart.RiseRuns(span.from, span.to);
    const run_counts fall = chart.NonRiseRuns(span.from, span.to);
    const auto n = [](std::int32_t v) { return std::to_string(v); };
    return chart.title + "统计结果：" + "（最小值：" + n(lo) + "；最大值：" + n(hi) + "；中间值：" + n(middle) + "）；" +
           "（最小遗传：" + n(equal.shortest) + "；最大遗传：" + n(equal.longest) + "；当前遗传：" + n(equal.current) +
           "）；" + "（最小升序：" + n(rise.shortest) + "；最大升序：" + n(rise.longest) + "；当前升序：" +
           n(rise.current) + "）；" + "（最小降序：" + n(fall.shortest) + "；最大降序：" + n(fall.longest) +
           "；当前降序：" + n(fall.current) + "）；";
}

// An index outside the chart's points gives an empty issue text instead of a read past the vector.
std::string statistics_range_line(const t_s_zsd& chart, point_span span) {
    const auto issue_at = [&](std::int32_t k) {
        return k >= 0 && static_cast<std::size_t>(k) < chart.points.size()
                   ? issue_label(chart.points[static_cast<std::size_t>(k)].issue)
                   : std::string();
    };
    return "（统计范围：从" + issue_at(span.from) + "至" + issue_at(span.to) + "）（在走势图上右键菜单中可进行转至过滤等操作）";
}

// Both fields change by five in opposite directions, so the last shown point stays: 40 with 61
// shown ends at 100, and so does 45 with 56. The first test makes sure the new first point exists;
// the second leaves at least two points.
bool zoom_in(zoom_window& w, std::int32_t n) {
    if (n < std::int64_t{w.first} + 5 || w.shown - 5 <= 1) return false;
    w.shown -= 5;
    w.first += 5;
    return true;
}

// No n is needed because the right end does not move. A first index of 6 is refused, and 7 becomes
// 2.
bool zoom_out(zoom_window& w) {
    if (w.first - 5 <= 1) return false;
    w.shown += 5;
    w.first -= 5;
    return true;
}

// The new first index is the old end minus a plus one: 40 with 61 shown, extended to 80, gives 21
// and still ends at 100. When that would fall below 1 the window starts at 1 and its end moves
// right, but not past n, because a is at most n.
bool extend_to(zoom_window& w, std::int32_t a, std::int32_t n) {
    if (a <= 1 || a > n) return false;
    const std::int64_t first = std::int64_t{w.first} + w.shown - a;
    w.first = static_cast<std::int32_t>(std::max<std::int64_t>(first, 1));
    w.shown = a;
    return true;
}

// Builds formula text only and evaluates nothing. The value items number their cases 0 and 1,
// unlike the chart's feature values 1 and 2, so the two numberings must not be mixed.
feature_export export_of_feature(std::optional<trend_feature> kind, const std::string& x, const std::string& c,
                                 std::int32_t middle, std::int32_t divisor) {
    if (!kind) return {c, x, {}};
    switch (*kind) {
        case trend_feature::rise_fall: return {c + "升降", "sj(" + x + ")", {"0= 升", "1= 降"}};
        case trend_feature::odd_even: return {c + "奇偶", "jo(" + x + ")", {"0= 奇", "1= 偶"}};
        case trend_feature::prime_composite: return {c + "质合", "zh(" + x + ")", {"0= 质", "1= 合"}};
        case trend_feature::route: return {c + "012路", x + "%3", {}};
        case trend_feature::tail: return {c + "尾数", x + "%10", {}};
        case trend_feature::amplitude: return {c + "振幅", "zf(" + x + ")", {}};
        case trend_feature::omission: return {c + "遗漏", "ylz(" + x + ")", {}};
        case trend_feature::omission_amplitude: return {c + "遗漏振幅", "zf(ylz(" + x + "))", {}};
        case trend_feature::big_small:
            // For whole numbers, x > middle - 1 is the same as x >= middle, which agrees with the
            // chart: with 14 as the middle value, 14 is 大 and 13 is 小. The subtraction is done in
            // 64 bits so the lowest middle value cannot overflow.
            return {c + "大小(" + std::to_string(middle) + "是中间值)",
                    "if(" + x + ">" + std::to_string(std::int64_t{middle} - 1) + ",0,1)",
                    {"0= 大", "1= 小"}};
        case trend_feature::remainder:
            return {c + "除" + std::to_string(divisor) + "余数", "(" + x + ")%" + std::to_string(divisor), {}};
    }
    return {c, x, {}};
}

// Each value is followed by two blanks and 容错 brings two of its own, so the values 1 and 2 end as
// "1  2    容错".
std::string value_condition_line(const std::string& caption, std::span<const std::int32_t> values, bool tolerant) {
    std::string line = caption + "  取值: ";
    for (std::int32_t v : values) line += std::to_string(v) + "  ";
    if (tolerant) line += "  容错";
    return line;
}

std::string value_condition_message(const std::string& caption, bool main_area, const std::string& extra_label) {
    if (main_area) return caption + "的过滤取值已设置好,可在rizu的自定义指标中查看";
    return caption + "的过滤取值已设置好,可在rizu的" + extra_label + "定义指标中查看";
}

std::optional<std::int32_t> typed_number(std::string_view text, std::int32_t lowest, std::int32_t highest) {
    // the one reader of typed numbers decides; its message is the caller's to word
    const auto read = read_typed_number({}, text, lowest, highest);
    if (!read) return std::nullopt;
    return *read;
}

// Takes the midpoint between the smallest and the largest possible sum; adding 1 before halving
// rounds a half up for sums that are not negative. A negative position_count is treated as 0.
std::int32_t play_way_middle_value() {
    const std::int32_t P = std::max(position_count, 0);
    const std::int64_t lo = main_min, hi = main_max;
    // a lotto ticket holds P distinct numbers; a digit game repeats digits
    const bool distinct = main_max > 9 && hi - lo + 1 >= P;
    // Distinct numbers add 0 + 1 + ... + (P - 1) to the smallest sum and take the same off the
    // largest. Six numbers from 1..33 give 6 + 15 = 21 and 198 - 15 = 183.
    const std::int64_t least = distinct ? P * lo + std::int64_t{P} * (P - 1) / 2 : P * lo;
    const std::int64_t most = distinct ? P * hi - std::int64_t{P} * (P - 1) / 2 : P * hi;
    return static_cast<std::int32_t>((least + most + 1) / 2);
}

// Negative numbers and 0 are accepted here, while divisor_fault starts at 1 because the divisor is
// used in a remainder.
std::string middle_value_fault(std::string_view text) {
    if (typed_number(text, -99999999, 99999999)) return {};
    return "中间值必须是一个整数，请重新输入。";
}

std::string divisor_fault(std::string_view text) {
    if (typed_number(text, 1, 99999999)) return {};
    return "除数必须是大于0的整数，请重新输入。";
}

}  // namespace luvaro
