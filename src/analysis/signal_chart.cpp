#include "analysis/signal_chart.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "indicators/builtin_indicators.h"
#include "platform/errors.h"

namespace luvaro {

std::int32_t half_up(std::int32_t x) { return x / 2 + (x % 2 != 0 ? 1 : 0); }

std::int32_t default_threshold(signal_chart_kind kind, std::int32_t divisor, std::int32_t from, std::int32_t to) {
    switch (kind) {
        case signal_chart_kind::regular: return half_up(from + to);
        case signal_chart_kind::tail: return 5;
        case signal_chart_kind::remainder: return half_up(divisor - 1);
        case signal_chart_kind::amplitude: return half_up(to - from);
        case signal_chart_kind::omission:
        case signal_chart_kind::omission_amplitude: return 20;
    }
    return 0;
}

std::vector<std::int32_t> omission_series(std::span<const std::int32_t> values) {
    std::vector<std::int32_t> out(values.size());
    std::unordered_map<std::int32_t, std::int32_t> last_seen;  // value -> index of its latest draw
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto [it, fresh] = last_seen.try_emplace(values[i], static_cast<std::int32_t>(i));
        out[i] = fresh ? static_cast<std::int32_t>(i) : static_cast<std::int32_t>(i) - it->second - 1;
        it->second = static_cast<std::int32_t>(i);
    }
    return out;
}

std::vector<std::int32_t> plotted_series(std::span<const std::int32_t> values, signal_chart_kind kind,
                                         std::int32_t divisor) {
    std::vector<std::int32_t> out(values.size());
    auto amplitude = [&out](std::span<const std::int32_t> s) {
        std::int64_t previous = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            out[i] = static_cast<std::int32_t>(std::llabs(static_cast<std::int64_t>(s[i]) - previous));
            previous = s[i];
        }
    };
    switch (kind) {
        case signal_chart_kind::regular: std::copy(values.begin(), values.end(), out.begin()); break;
        case signal_chart_kind::tail:
            for (std::size_t i = 0; i < values.size(); ++i) out[i] = values[i] % 10;
            break;
        case signal_chart_kind::remainder:
            if (divisor == 0) throw range_error("除数无效");
            for (std::size_t i = 0; i < values.size(); ++i) out[i] = values[i] % divisor;
            break;
        case signal_chart_kind::amplitude: amplitude(values); break;
        case signal_chart_kind::omission: out = omission_series(values); break;
        case signal_chart_kind::omission_amplitude: {
            const std::vector<std::int32_t> om = omission_series(values);
            amplitude(om);
            break;
        }
    }
    return out;
}

std::int32_t signal_of(signal_type type, std::int32_t previous, std::int32_t current, std::int32_t threshold) {
    switch (type) {
        case signal_type::updown: return previous < current ? 1 : 0;
        case signal_type::odd_even: return current % 2 != 1 ? 1 : 0;
        case signal_type::prime_composite: return is_prime(current) ? 0 : 1;
        case signal_type::big_small: return current < threshold ? 1 : 0;
    }
    return 0;
}

std::vector<signal_column> signal_grid(std::span<const std::int32_t> plotted, std::span<const std::int32_t> issues,
                                       signal_type type, std::int32_t threshold) {
    std::vector<signal_column> columns;
    if (plotted.empty()) return columns;
    columns.emplace_back();  // column 1
    std::int32_t previous = plotted[0];
    std::int32_t run = 0;
    std::int32_t row = 0;
    for (std::size_t i = 0; i < plotted.size(); ++i) {
        const std::int32_t s = signal_of(type, previous, plotted[i], threshold);
        if (s == run) {
            if (++row > 5) {
                columns.emplace_back();
                row = 1;
            }
        } else {
            columns.emplace_back();
            row = 1;
            run = s;
        }
        if (row == 1 && i < issues.size()) columns.back().issue = issues[i];
        columns.back().cells.push_back(s);
        previous = plotted[i];
    }
    return columns;
}

std::string_view signal_text(signal_type type, std::int32_t signal, bool words) {
    if (!words) return signal == 1 ? "X" : "O";
    switch (type) {
        case signal_type::updown: return signal == 1 ? "升" : "降";
        case signal_type::odd_even: return signal == 1 ? "偶" : "奇";
        case signal_type::prime_composite: return signal == 1 ? "合" : "质";
        case signal_type::big_small: return signal == 1 ? "小" : "大";
    }
    return "";
}

exported_formula export_formula(signal_chart_kind kind, std::string_view base, std::string_view name,
                                std::string_view divisor) {
    const std::string b(base);
    const std::string n(name);
    switch (kind) {
        case signal_chart_kind::regular: return {b, n};
        case signal_chart_kind::amplitude: return {"zf(" + b + ")", n + "振幅"};
        case signal_chart_kind::omission: return {"ylz(" + b + ")", n + "遗漏"};
        case signal_chart_kind::omission_amplitude: return {"zf(ylz(" + b + "))", n + "遗漏振幅"};
        case signal_chart_kind::tail: return {"(" + b + ")%10", n + "尾数"};
        case signal_chart_kind::remainder: {
            std::string_view d = divisor;
            while (!d.empty() && d.front() == ' ') d.remove_prefix(1);
            while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
            return {"(" + b + ")%" + std::string(d), n + "除" + std::string(d) + "余数"};
        }
    }
    return {b, n};
}

std::vector<std::int32_t> exported_values(std::int32_t from, std::int32_t to, std::int32_t last,
                                          const export_filters& f) {
    std::vector<std::int32_t> out;
    for (std::int64_t w = from; w <= to; ++w) {
        const std::int32_t v = static_cast<std::int32_t>(w);
        if (f.up && (*f.up ? !(v > last) : !(v <= last))) continue;
        if (f.odd && (*f.odd != (v % 2 != 0))) continue;
        if (f.prime && (*f.prime != is_prime(v))) continue;
        out.push_back(v);
    }
    return out;
}

void signal_chart_paging::show_newest(std::int32_t n) {
    count = std::max(n, 0);
    set_points(points_per_page);
    scroll_to(bar_max);
}

void signal_chart_paging::scroll_to(std::int32_t position) {
    bar_position = std::clamp(position, bar_min, bar_max);
    if (whole()) {
        axis_min = 0;
        axis_max = std::max(count, 1);
        return;
    }
    axis_min = bar_position;
    axis_max = static_cast<double>(bar_position) + points_per_page - 1;
}

void signal_chart_paging::set_points(std::int32_t p) {
    points_per_page = std::max(p, 1);
    bar_min = 0;
    bar_max = whole() ? 0 : count - points_per_page + 1;
}

std::int32_t signal_chart_paging::key(paging_key k) {
    const std::int32_t page = std::max(points_per_page - 1, 1);
    switch (k) {
        case paging_key::home: scroll_to(bar_min); break;
        case paging_key::end: scroll_to(bar_max); break;
        case paging_key::left: scroll_to(bar_position - 1); break;
        case paging_key::right: scroll_to(bar_position + 1); break;
        case paging_key::page_left: scroll_to(bar_position - page); break;
        case paging_key::page_right: scroll_to(bar_position + page); break;
    }
    return bar_position;
}

namespace {

constexpr std::int32_t fewest_points = 5;
constexpr std::int32_t step_points = 5;
constexpr std::int32_t steady_steps_up_to = 100;

// A fraction of p, in whole steps of five and at least one step.
std::int32_t stepped(std::int32_t p, std::int32_t divisor) {
    return std::max(p / divisor / step_points * step_points, step_points);
}

}  // namespace

bool signal_chart_paging::zoom_in() {
    if (whole() && count <= fewest_points) return false;
    // from a whole view the page starts as large as the series
    const std::int32_t from = whole() ? count : points_per_page;
    const std::int32_t to = from - (from <= steady_steps_up_to ? step_points : stepped(from, 5));
    if (to < fewest_points) return false;
    const double right = axis_max;
    set_points(to);
    scroll_to(static_cast<std::int32_t>(right) - to + 1);
    return true;
}

bool signal_chart_paging::zoom_out() {
    if (whole()) return false;
    const std::int32_t p = points_per_page;
    const std::int32_t to = std::min(p + (p < steady_steps_up_to ? step_points : stepped(p, 4)), count);
    const double right = axis_max;
    set_points(to);
    scroll_to(static_cast<std::int32_t>(right) - to + 1);
    return true;
}

}  // namespace luvaro
