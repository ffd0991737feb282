#include "analysis/ui/count_pages.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "analysis/ui/tf_zbpxz.h"
#include "data/data_globals.h"

namespace luvaro {

std::string count_mark(std::int32_t count, std::int32_t total, bool percent) {
    if (!percent) return std::to_string(count);
    const double share = total > 0 ? 100.0 * count / total : 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", share);
    return text;
}

namespace {

// Alternating tones of red so neighbouring slices stay apart.
colour_t slice_colour(std::size_t i) {
    static const colour_t tones[] = {rgb(220, 30, 30), rgb(250, 150, 130), rgb(170, 0, 40), rgb(255, 200, 80),
                                     rgb(240, 90, 60), rgb(200, 120, 160)};
    return tones[i % std::size(tones)];
}

void centred_text(canvas& c, std::int32_t cx, std::int32_t y, const std::string& text) {
    c.text_out(cx - c.text_width(text) / 2, y, text);
}

}  // namespace

void paint_count_charts(canvas& c, rect_i area, const std::vector<count_point>& points, bool percent,
                        const std::string& bar_title, const std::string& pie_title) {
    std::int32_t total = 0, top = 0;
    for (const count_point& p : points) {
        total += p.count;
        top = std::max(top, p.count);
    }
    c.font = {};
    c.font.name = "SimSun";
    c.font.size = 9;
    const std::int32_t text_h = std::max(c.text_height("0"), 10);
    const std::int32_t mid = area.left + (area.right - area.left) * 3 / 5;

    // ---- bars
    const rect_i plot{area.left + 40, area.top + 2 * text_h + 10, mid - 20, area.bottom - 2 * text_h - 10};
    centred_text(c, (plot.left + plot.right) / 2, area.top + 4, bar_title);
    c.pen = {colour_black, 1, pen_solid};
    c.line(plot.left, plot.top, plot.left, plot.bottom);
    c.line(plot.left, plot.bottom, plot.right, plot.bottom);
    const std::int32_t scale_top = std::max(top, 1);
    const std::int32_t h = plot.bottom - plot.top;
    for (int k = 0; k <= 4; ++k) {
        const std::int32_t v = scale_top * k / 4;
        const std::int32_t y = plot.bottom - (h * v) / scale_top;
        c.line(plot.left - 4, y, plot.left, y);
        const std::string t = std::to_string(v);
        c.text_out(plot.left - 6 - c.text_width(t), y - text_h / 2, t);
    }
    if (!points.empty()) {
        const std::int32_t n = static_cast<std::int32_t>(points.size());
        const std::int32_t step = std::max<std::int32_t>((plot.right - plot.left) / n, 1);
        const std::int32_t bar_w = std::max<std::int32_t>(step * 3 / 5, 1);
        for (std::int32_t i = 0; i < n; ++i) {
            const count_point& p = points[static_cast<std::size_t>(i)];
            const std::int32_t x = plot.left + i * step + (step - bar_w) / 2;
            const std::int32_t y = plot.bottom - (h * p.count) / scale_top;
            if (p.count > 0) c.fill_rect({x, y, x + bar_w, plot.bottom}, colour_red);
            centred_text(c, x + bar_w / 2, plot.bottom + 4, p.label);
            centred_text(c, x + bar_w / 2, y - text_h - 2, count_mark(p.count, total, percent));
        }
    }

    // ---- pie: every pixel row of the disc cut into runs of one slice
    const std::int32_t radius =
        std::max<std::int32_t>(std::min((area.right - mid) / 2 - 60, (area.bottom - area.top) / 2 - 3 * text_h), 10);
    const std::int32_t cx = (mid + area.right) / 2, cy = (area.top + area.bottom) / 2 + text_h;
    centred_text(c, cx, area.top + 4, pie_title);
    if (total <= 0) return;
    std::vector<double> ends;  // cumulative share where each slice ends
    double run = 0;
    for (const count_point& p : points) {
        run += static_cast<double>(p.count) / total;
        ends.push_back(run);
    }
    const auto slice_at = [&](std::int32_t dx, std::int32_t dy) {
        double a = std::atan2(static_cast<double>(dx), static_cast<double>(-dy)) / (2 * std::numbers::pi);
        if (a < 0) a += 1;
        const auto it = std::upper_bound(ends.begin(), ends.end(), a);
        return static_cast<std::size_t>(std::min<std::ptrdiff_t>(it - ends.begin(), std::ssize(ends) - 1));
    };
    for (std::int32_t dy = -radius; dy <= radius; ++dy) {
        const auto half = static_cast<std::int32_t>(std::sqrt(static_cast<double>(radius * radius - dy * dy)));
        std::int32_t start = -half;
        std::size_t current = slice_at(start, dy);
        for (std::int32_t dx = -half + 1; dx <= half + 1; ++dx) {
            const std::size_t s = dx <= half ? slice_at(dx, dy) : current + 1;
            if (s != current) {
                c.fill_rect({cx + start, cy + dy, cx + dx, cy + dy + 1}, slice_colour(current));
                start = dx;
                current = s;
            }
        }
    }
    // labels at each non-empty slice's middle, outside the disc
    double begin = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double end = ends[i];
        if (points[i].count > 0) {
            const double a = (begin + end) / 2 * 2 * std::numbers::pi;
            const auto lx = cx + static_cast<std::int32_t>(std::sin(a) * (radius + 18));
            const auto ly = cy - static_cast<std::int32_t>(std::cos(a) * (radius + 12));
            centred_text(c, lx, ly - text_h / 2, points[i].label + " " + count_mark(points[i].count, total, percent));
        }
        begin = end;
    }
}

QStringList near_count_items() {
    return {"5", "10", "15", "20", "25", "30", "40", "50", "60", "70", "80", "90", "100", "150", "200", "250", "300",
            "所有"};
}

record_window near_window(const QString& text) {
    const std::int32_t count = working_draw_data.RecordCount();
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return recent_window(count, ok ? n : count);
}

count_page_base::count_page_base(Tf_zbpxz* view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* layout = new QVBoxLayout(this);
    options_ = new QWidget(this);
    auto* row = new QHBoxLayout(options_);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel("近", options_));
    combo_nearqs = new QComboBox(options_);
    combo_nearqs->addItems(near_count_items());
    combo_nearqs->setCurrentText("100");
    row->addWidget(combo_nearqs);
    row->addWidget(new QLabel("期统计", options_));
    l_count = new QLabel(options_);
    row->addWidget(l_count);
    rb_xscs = new QRadioButton("显示次数", options_);
    rb_xsbfb = new QRadioButton("显示百分比例", options_);
    rb_xscs->setChecked(true);
    auto* marks = new QButtonGroup(this);
    marks->addButton(rb_xscs);
    marks->addButton(rb_xsbfb);
    row->addWidget(rb_xscs);
    row->addWidget(rb_xsbfb);
    layout->addWidget(options_);
    chart = new image_view(this);
    chart->setMinimumSize(400, 240);
    layout->addWidget(chart, 1);
    connect(combo_nearqs, &QComboBox::currentTextChanged, this, [this] { recompute(); });
    connect(rb_xscs, &QRadioButton::toggled, this, [this](bool on) {
        if (on) recompute();
    });
    connect(rb_xsbfb, &QRadioButton::toggled, this, [this](bool on) {
        if (on) recompute();
    });
}

std::vector<std::string> count_page_base::marks() const {
    std::int32_t total = 0;
    for (const count_point& p : points_) total += p.count;
    std::vector<std::string> out;
    for (const count_point& p : points_) out.push_back(count_mark(p.count, total, rb_xsbfb->isChecked()));
    return out;
}

std::vector<std::int32_t> count_page_base::window_of_view() const {
    const record_window w = near_window(combo_nearqs->currentText());
    l_count->setText(QString("共%1期").arg(w.size()));
    return window_values(view_->value_column, w);
}

void count_page_base::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!bar_title_.empty()) draw(bar_title_, pie_title_);
}

void count_page_base::draw(const std::string& bar_title, const std::string& pie_title) {
    bar_title_ = bar_title;
    pie_title_ = pie_title;
    const bool percent = rb_xsbfb->isChecked();
    chart->paint_with([&](canvas& c) {
        paint_count_charts(c, {0, 0, c.width(), c.height()}, points_, percent, bar_title, pie_title);
    });
}

tjt_page::tjt_page(Tf_zbpxz* view, QWidget* parent) : count_page_base(view, parent) {
    auto* row = static_cast<QHBoxLayout*>(options_->layout());
    rb_appcs_regular = new QRadioButton("常规", options_);
    rb_appcs_sx = new QRadioButton("升序", options_);
    rb_appcs_jx = new QRadioButton("降序", options_);
    rb_appcs_regular->setChecked(true);
    auto* order = new QButtonGroup(this);
    for (QRadioButton* b : {rb_appcs_regular, rb_appcs_sx, rb_appcs_jx}) {
        order->addButton(b);
        row->addWidget(b);
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) recompute();
        });
    }
    row->addStretch(1);
}

void tjt_page::recompute() {
    const std::vector<std::int32_t> values = window_of_view();
    std::vector<tally_slot> tally = tally_values(values);
    const tally_order order = rb_appcs_sx->isChecked()   ? tally_order::ascending
                              : rb_appcs_jx->isChecked() ? tally_order::descending
                                                         : tally_order::regular;
    order_slots(tally, view_->qz_from, view_->qz_to, order);
    points_.clear();
    // only slots of the table are shown, whatever range the view was given
    const std::int32_t lo = std::max<std::int32_t>(view_->qz_from, 0);
    const std::int32_t hi = std::min<std::int32_t>(view_->qz_to, tally_slot_count - 1);
    for (std::int32_t i = lo; i <= hi; ++i) {
        const tally_slot& s = tally[static_cast<std::size_t>(i)];
        points_.push_back({std::to_string(s.value), s.count});
    }
    draw("出现次数条形图", "出现次数饼形图");
}

fxtj_page::fxtj_page(Tf_zbpxz* view, QWidget* parent) : count_page_base(view, parent) {
    auto* row = static_cast<QHBoxLayout*>(options_->layout());
    rb_jo = new QRadioButton("奇偶", options_);
    rb_zh = new QRadioButton("质合", options_);
    rb_fq = new QRadioButton("分区", options_);
    rb_ys = new QRadioButton("除", options_);
    combo_fq = new QComboBox(options_);
    combo_ys = new QComboBox(options_);
    for (int k = 2; k <= 35; ++k) {
        combo_fq->addItem(QString::number(k));
        combo_ys->addItem(QString::number(k));
    }
    combo_fq->setCurrentText("2");
    combo_ys->setCurrentText("3");
    rb_jo->setChecked(true);
    auto* split = new QButtonGroup(this);
    for (QRadioButton* b : {rb_jo, rb_zh, rb_fq, rb_ys}) {
        split->addButton(b);
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) recompute();
        });
    }
    row->addWidget(rb_jo);
    row->addWidget(rb_zh);
    row->addWidget(rb_fq);
    row->addWidget(combo_fq);
    row->addWidget(rb_ys);
    row->addWidget(combo_ys);
    row->addWidget(new QLabel("余数", options_));
    row->addStretch(1);
    connect(combo_fq, &QComboBox::currentTextChanged, this, [this] {
        if (rb_fq->isChecked()) recompute();
    });
    connect(combo_ys, &QComboBox::currentTextChanged, this, [this] {
        if (rb_ys->isChecked()) recompute();
    });
}

void fxtj_page::recompute() {
    const std::vector<std::int32_t> values = window_of_view();
    const item_split split = rb_zh->isChecked()   ? item_split::prime_composite
                             : rb_fq->isChecked() ? item_split::zones
                             : rb_ys->isChecked() ? item_split::remainder
                                                  : item_split::odd_even;
    const std::int32_t parts = (split == item_split::zones ? combo_fq : combo_ys)->currentText().toInt();
    const item_counts items = count_items(values, split, parts, view_->qz_from, view_->qz_to);
    points_.clear();
    for (std::size_t i = 0; i < items.counts.size(); ++i)
        points_.push_back({i < items.labels.size() ? items.labels[i] : std::string(), items.counts[i]});
    draw("分项统计条形图", "分项统计饼形图");
}

}  // namespace luvaro
