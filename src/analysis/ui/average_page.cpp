/*
 * Plots up to six lines over a window of draws, all in tenths so that whole values and averages
 * share one scale. The constructor builds the check boxes, the colour legend and the export
 * button, and each box toggled asks for a repaint. On every paint the value range and current
 * column are read from the view, the coordinates are rebuilt, the frame is drawn, and then the
 * lines and their value texts follow. One series index 0..5 runs through the boxes, the colours
 * and the point arrays, so their orders must stay in step.
 */
#include "analysis/ui/average_page.h"
#include "analysis/ui/remainder_page.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_trends.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"

namespace luvaro {

// Indexed like boxes_ and the value array in paint(). The legend text of Label1 names the same
// colours by hand, so a colour changed here has to be changed there too.
const std::array<colour_t, 6> jzzs_page::series_colours{colour_black,       rgb(0, 128, 0), rgb(163, 64, 191),
                                                        rgb(248, 134, 7), rgb(255, 0, 0), rgb(0, 0, 255)};

jzzs_page::jzzs_page(Tf_zbpxz* view, QWidget* parent) : window_chart_page(view, Tf_zbpxz::ts_jzzs, parent) {
    options->setObjectName("gb_jzzs");
    picture->setObjectName("i_zhzs");
    scroll_bar->setObjectName("sb_zhzs_h");
    // The window combo belongs to the base class; this is a second pointer to the same widget,
    // placed in this page's own layout below.
    cb_jzzsshowqs = window_combo;
    cb_jzzsshowqs->setObjectName("cb_jzzsshowqs");
    // The choices, the colours' legend and the window with its export each
    // have a line of their own, so the page is no wider than the view beside
    // 指标剖析's tree on the least window.
    auto* rows = new QVBoxLayout(options);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto* row = new QHBoxLayout;
    rows->addLayout(row);
    const std::array<const char*, 6> names{"cb_cgx", "cb_twojz", "cb_threejz", "cb_fourjz", "cb_fivejz", "cb_tenjz"};
    const std::array<const char*, 6> captions{"常规线", "二期均值", "三期均值", "四期均值", "五期均值", "十期均值"};
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i] = new QCheckBox(captions[i], options);
        boxes_[i]->setObjectName(names[i]);
        // The first two boxes start checked. This is set before the connect below, so building the
        // page triggers no repaint.
        boxes_[i]->setChecked(i < 2);
        row->addWidget(boxes_[i]);
        connect(boxes_[i], &QCheckBox::toggled, this, [this] { repaint_chart(); });
    }
    row->addStretch(1);
    cb_cgx = boxes_[0];
    cb_twojz = boxes_[1];
    cb_threejz = boxes_[2];
    cb_fourjz = boxes_[3];
    cb_fivejz = boxes_[4];
    cb_tenjz = boxes_[5];
    // the lines' names as their boxes write them (均值, the average)
    Label1 = new QLabel("黑色:常规线    绿色：二期均值    紫色：三期均值    橙色：四期均值    红色:五期均值    蓝色:十期均值",
                        options);
    Label1->setObjectName("Label1");
    rows->addWidget(Label1);
    auto* commands = new QHBoxLayout;
    rows->addLayout(commands);
    commands->addWidget(cb_jzzsshowqs);
    commands->addStretch(1);
    b_dczbz = new QPushButton("导出指标值", options);
    b_dczbz->setObjectName("b_dczbz");
    commands->addWidget(b_dczbz);
    connect(b_dczbz, &QPushButton::clicked, this, [this] { b_dczbzClick(*view_); });
}

void jzzs_page::export_values(const QString& file) {
    // The column is read at the time of the export, so the file follows whatever column the view
    // shows then.
    export_indicator_values(view_->value_column, file.toStdString());
}

void jzzs_page::paint(canvas& c) {
    // Cleared before the early return below, so an empty window leaves no texts of an earlier
    // paint behind.
    labels_.clear();
    const std::int32_t from = view_->qz_from, to = view_->qz_to;
    const std::int32_t n = period_count_from_text(cb_jzzsshowqs->currentText().toStdString());
    chart_coord = {};
    chart_coord.origin_x = 30;
    // The plot keeps 30 pixels free at the left and right, 40 below and 20 above: a canvas 400
    // high gives an origin at 360 and a height of 340, so the top lies at 20.
    chart_coord.origin_y = c.height() - 40;
    chart_coord.plot_width = static_cast<float>(c.width() - 60);
    chart_coord.plot_height = static_cast<float>(c.height() - 60);
    chart_coord.x_step1 = 1;
    chart_coord.x_step2 = 3;
    const average_value_axis axis = average_axis(from, to);
    chart_coord.y_step1 = axis.y_step1;
    chart_coord.y_step2 = axis.y_step2;
    // Labels count from 1 and entry 0 is not copied: 12 entries give a count of 11. More than 100
    // are cut off.
    chart_coord.y_label_count = static_cast<std::uint16_t>(std::min<std::size_t>(axis.labels.size() - 1, 100));
    for (std::size_t i = 1; i <= chart_coord.y_label_count; ++i) chart_coord.y_labels[i] = axis.labels[i];
    const chart_draw_window w = draw_window();
    set_x_axis(w, n);
    chart_coord.x_label_width = c.text_width("2006001");
    chart_coord.x_label_height = c.text_height("2006001");
    chart_coord.y_label_width = c.text_width("160");
    chart_coord.y_label_height = c.text_height("160");
    // The bounds are in tenths like the points. The product is taken in 64 bits and clamped, as a
    // bound of 300000000 would give 3000000000, beyond 32 bits.
    chart_coord.value_min = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{from} * 10, INT32_MIN, INT32_MAX));
    chart_coord.value_max = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{to} * 10, INT32_MIN, INT32_MAX));
    chart_coord.tick_len1 = 5;
    chart_coord.tick_len2 = 10;
    c.pen = {colour_black, 1, pen_solid};
    draw_chart_frame(chart_coord, c, "");
    // the middle of the value range
    paint_separator(c, (static_cast<double>(from) + to) / 2 - from);
    // With no draw in the window the page shows just the frame and the middle line.
    if (w.last < w.first) return;

    const int column = view_->value_column;
    const std::vector<std::array<std::int32_t, 5>> averages = record_averages(column, w.first, w.last);
    // The six points and values of record r in series order. The averages start at w.first, hence
    // the shifted index; the raw value is multiplied by 10, so a 7 becomes 70 beside an average of
    // 7.5 held as 75.
    const auto points_at = [&](std::int32_t r) {
        const draw_record& d = working_draw_data.Record(r);
        const std::array<std::int32_t, 5>& a = averages[static_cast<std::size_t>(r - w.first)];
        const std::int64_t value = std::int64_t{d.fields[static_cast<std::size_t>(column)]} * 10;
        const std::array<std::int32_t, 6> v{static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)),
                                            a[0], a[1], a[2], a[3], a[4]};
        std::array<point_i, 6> p{};
        for (std::size_t s = 0; s < 6; ++s)
            p[s] = draw_chart_point(chart_coord, c, r, v[s], 0, d.fields[0] == forecast_issue);
        return std::pair{p, v};
    };
    // The first draw only gives the lines their starting points; it gets no text, which is why
    // labels_ begins with the second draw.
    std::array<point_i, 6> previous = points_at(w.first).first;
    const std::int32_t label_dx = c.text_width("16") / 2, label_dy = c.text_height("100") + 5;
    std::array<std::vector<axis_label>, 6> marks;
    for (std::int32_t r = w.first + 1; r <= w.last; ++r) {
        const auto [p, v] = points_at(r);
        // Added for each draw even when no box is checked, so the index into labels_ stays the
        // draw's offset from w.first + 1.
        std::vector<std::string>& texts = labels_.emplace_back();
        for (std::size_t s = 0; s < 6; ++s) {
            if (!boxes_[s]->isChecked()) continue;
            c.pen = {series_colours[s], 1, pen_solid};
            c.line(previous[s].x, previous[s].y, p[s].x, p[s].y);
            // The value itself is printed from the record as a whole number, the averages with
            // their tenth.
            const std::string text = s == 0 ? std::to_string(working_draw_data.Record(r).fields[static_cast<std::size_t>(column)])
                                            : tenths_text(v[s]);
            marks[s].push_back({p[s].x - label_dx, p[s].y - label_dy, text});
            texts.push_back(text);
        }
        c.pen = {colour_black, 1, pen_solid};
        // All six points move on, also those of unchecked series.
        previous = p;
    }
    // each series' values in its colour, as many as stand apart from the
    // others' drawn before
    c.brush.style = brush_clear;
    // The texts are collected above and drawn only now, so no line crosses over them.
    for (std::size_t s = 0; s < 6; ++s) {
        c.font.colour = series_colours[s];
        draw_axis_labels(c, marks[s]);
    }
    c.brush.style = brush_solid;
    c.font.colour = colour_black;
}

}  // namespace luvaro
