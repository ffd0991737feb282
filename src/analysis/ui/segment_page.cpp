/*
 * Groups the working history into segments of draws and plots one statistic per segment, up to 20
 * at a time. build() fills segments_ from the history and the combos, sync_bar() brings first_ and
 * the scroll bar into line with the new count, and paint() hands both to paint_segment_chart;
 * after a change of segments they have to run in that order. Segments are numbered from 1, the
 * newest, and the chart runs from segment first_ on the left down to newer ones on the right.
 */
#include "analysis/ui/segment_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/occurrence_statistics.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "controls/chart_painters.h"
#include "data/data_globals.h"
#include "platform/ui/scroll_bars.h"

namespace luvaro {

namespace {

// The position in this list is cast to segment_statistic, so the order has to match the
// enumerators. The same list fills cb_xslr.
const char* const statistic_names[] = {"区段总和", "区段平均值", "区段最大值", "区段最小值", "区段平均振幅", "相同个数"};

std::int32_t nearest_px(float v) { return static_cast<std::int32_t>(std::lround(v)); }

}  // namespace

// An unknown text gives nullopt, which build() turns into the sum.
std::optional<segment_statistic> segment_statistic_named(const QString& text) {
    for (int i = 0; i < 6; ++i)
        if (text == QString::fromUtf8(statistic_names[i])) return static_cast<segment_statistic>(i);
    return std::nullopt;
}

void paint_segment_chart(canvas& c, const std::vector<segment>& segments, std::int32_t f) {
    const std::int32_t count = static_cast<std::int32_t>(segments.size());
    // With no segments f becomes 0, so a paint before the first build() is allowed and ends after
    // the empty frame and the middle line.
    f = std::clamp(f, 0, count);
    const auto at = [&](std::int32_t k) -> const segment& { return segments[static_cast<std::size_t>(k - 1)]; };
    std::int32_t m = 0;
    // The maximum is taken over all segments, not just the visible ones, so the value axis keeps
    // its scale while scrolling.
    for (const segment& s : segments) m = std::max(m, s.statistic);

    tcoordinate t;
    t.origin_x = 30;
    // The 80 pixels below the base line hold three text rows: the earliest issue, the latest issue
    // and the number of draws.
    t.origin_y = c.height() - 80;
    t.plot_width = static_cast<float>(c.width() - 60);
    t.plot_height = static_cast<float>(c.height() - 100);
    t.x_step1 = t.x_step2 = 1;
    const std::int32_t s = axis_step(m);
    set_ten_step_value_axis(t, s);
    t.tick_len1 = 5;
    t.tick_len2 = 10;
    t.index_min = 1;
    t.index_max = 20;
    t.x_label_width = c.text_width("2006001");
    t.x_label_height = c.text_height("2006001");
    t.y_label_width = c.text_width("160");
    t.y_label_height = c.text_height("160");
    // under tick i (the point of segment f - i) the earliest issue of that segment
    std::uint16_t labels = 0;
    // The axis starts at index 1, so tick i lies under point i + 1. With f = 20 tick 1 belongs to
    // segment 19, and segment 20 at the origin gets no label.
    for (std::int32_t i = 1; i <= 20 && f - i >= 1; ++i) {
        t.x_labels[static_cast<std::size_t>(i)] = std::to_string(at(f - i).earliest);
        labels = static_cast<std::uint16_t>(i);
    }
    t.x_label_count = labels;

    c.pen = {colour_black, 1, pen_solid};
    draw_chart_frame(t, c, "");
    for (std::int32_t i = 1; i <= 19 && f - i >= 1; ++i) {
        const segment& g = at(f - i);
        const std::int32_t x = t.origin_x + nearest_px(static_cast<float>(i) * t.x_step2_px) - t.x_label_width / 2;
        c.text_out(x, t.origin_y + 20, issue_label(g.latest));
        c.text_out(x, t.origin_y + 40, "(共" + std::to_string(g.draws) + "期)");
    }
    // middle line at half the value axis
    c.pen = {rgb(128, 0, 128), 1, pen_dash};
    // The value axis has ten steps of s, so its middle is 5 * s: a step of 10 puts the line at 50.
    const std::int32_t mid_y = t.origin_y - nearest_px(static_cast<float>(5 * s) * t.y_scale);
    c.line(t.origin_x, mid_y, t.origin_x + nearest_px(t.plot_width), mid_y);
    c.pen = {colour_black, 1, pen_solid};
    if (f < 1) return;

    const std::int32_t text_h = c.text_height("100");
    // Starting from point 1 itself makes the first line of the loop zero pixels long, so the loop
    // needs no special case and labels this point too.
    point_i previous = draw_chart_point(t, c, 1, at(f).statistic, 5, false);
    std::vector<axis_label> marks;
    // at most the 20 points the axis has room for
    for (std::int32_t i = 1; f - i + 1 >= 1 && i <= 20; ++i) {
        const segment& g = at(f - i + 1);
        const point_i p = draw_chart_point(t, c, i, g.statistic, 5, false);
        c.pen = {colour_black, 1, pen_solid};
        c.line(previous.x, previous.y, p.x, p.y);
        std::string value = std::to_string(g.statistic);
        // Braced initialisers are evaluated left to right, so text_width reads value before it is
        // moved away.
        marks.push_back({p.x - c.text_width(value) / 2, p.y - text_h - 5, std::move(value)});
        previous = p;
    }
    draw_axis_labels(c, marks);
}

segment_page::segment_page(Tf_zbpxz* view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(this);
    box->setObjectName("gb_sjzfdzs");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 2, 4, 2);
    cb_qdcd = new QComboBox(box);
    cb_qdcd->setObjectName("cb_qdcd");
    for (const char* l : {"50", "45", "40", "35", "30", "25", "20", "15", "10", "9", "8", "7", "6", "5", "4", "3", "2"})
        cb_qdcd->addItem(l);
    // The defaults are set before the signals are connected, so the constructor builds nothing;
    // that is left to show_page().
    cb_qdcd->setCurrentText("5");
    cb_wztj = new QComboBox(box);
    cb_wztj->setObjectName("cb_wztj");
    for (int a = 10; a >= -10; --a) cb_wztj->addItem(QString::number(a));
    cb_wztj->setCurrentText("1");
    cb_xslr = new QComboBox(box);
    cb_xslr->setObjectName("cb_xslr");
    for (const char* n : statistic_names) cb_xslr->addItem(QString::fromUtf8(n));
    cb_xslr->setCurrentIndex(0);
    row->addWidget(new QLabel("区段长度：", box));
    row->addWidget(cb_qdcd);
    row->addWidget(new QLabel("位置调节：", box));
    row->addWidget(cb_wztj);
    row->addWidget(new QLabel("显示内容：", box));
    row->addWidget(cb_xslr);
    row->addStretch(1);
    layout->addWidget(box);
    i_sjzfdzs = new crosshair_picture(view->crosshair, this);
    i_sjzfdzs->setObjectName("i_sjzfdzs");
    i_sjzfdzs->setMinimumSize(400, 240);
    layout->addWidget(i_sjzfdzs, 1);
    sb_sjzfdzs_h = new page_scroll_bar(Qt::Horizontal, this);
    sb_sjzfdzs_h->setObjectName("sb_sjzfdzs_h");
    sb_sjzfdzs_h->setPageStep(paging_scroll_bar::large_change);
    layout->addWidget(sb_sjzfdzs_h);

    connect(cb_qdcd, &QComboBox::currentTextChanged, this, [this] {
        build();
        sync_bar();
        paint();
    });
    // the first shown segment stays; a count that shrank below it takes the oldest
    for (QComboBox* cb : {cb_wztj, cb_xslr})
        connect(cb, &QComboBox::currentTextChanged, this, [this] {
            build();
            sync_bar();
            paint();
        });
    connect(sb_sjzfdzs_h, &QScrollBar::valueChanged, this, [this](int position) {
        // Position 1 at the left end is the oldest segment: with 200 segments position 1 gives
        // first_ = 200 and position 181 gives 20. sync_bar() uses the same formula the other way
        // round.
        first_ = static_cast<std::int32_t>(segments_.size()) - position + 1;
        paint();
    });
    connect(i_sjzfdzs, &crosshair_picture::resized, this, [this] { paint(); });
}

void segment_page::build() {
    const std::int32_t n = working_draw_data.RecordCount();
    // A window of n out of n records covers the whole history. Column 0 holds the issues.
    const record_window all = recent_window(n, n);
    const auto statistic = segment_statistic_named(cb_xslr->currentText()).value_or(segment_statistic::sum);
    segments_ = build_segments(window_values(0, all), window_values(view_->value_column, all),
                               cb_qdcd->currentText().toInt(), cb_wztj->currentText().toInt(), statistic);
}

void segment_page::sync_bar() {
    const std::int32_t count = static_cast<std::int32_t>(segments_.size());
    // The lower bound is 0 when there are no segments; a fixed 1 would exceed the upper bound,
    // which std::clamp does not permit.
    first_ = std::clamp(first_, std::min(count, 1), count);
    // Shrinking the range can move the bar by itself. Going from 200 to 100 segments at position
    // 181 would clamp it to 100, and the handler would overwrite first_ with 1 before setValue
    // puts the bar at 81 for first_ = 20.
    const QSignalBlocker block(sb_sjzfdzs_h);
    sb_sjzfdzs_h->setRange(1, std::max(count, 1));
    sb_sjzfdzs_h->setValue(count - first_ + 1);
}

void segment_page::show_page() {
    build();
    // Starts with the 20 newest segments, or all when there are fewer, which puts segment 1 at the
    // right end of the curve.
    first_ = std::min<std::int32_t>(20, static_cast<std::int32_t>(segments_.size()));
    sync_bar();
    paint();
}

void segment_page::paint() {
    i_sjzfdzs->paint_with([this](canvas& c) { paint_segment_chart(c, segments_, first_); });
}

}  // namespace luvaro
