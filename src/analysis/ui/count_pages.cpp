#include "analysis/ui/count_pages.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "data/data_globals.h"

namespace luvaro {

std::string count_mark(std::int32_t count, std::int32_t total, bool percent) {
    if (!percent) return std::to_string(count);
    const double share = total > 0 ? 100.0 * count / total : 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", share);
    return text;
}

std::size_t exploded_slice(const std::vector<count_point>& points) {
    std::size_t best = points.size();
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].count > 0 && (best == points.size() || points[i].count > points[best].count)) best = i;
    return best;
}

namespace {

// Alternating tones of red so neighbouring slices stay apart.
colour_t slice_colour(std::size_t i) {
    static const colour_t tones[] = {rgb(220, 30, 30), rgb(250, 150, 130), rgb(170, 0, 40), rgb(255, 200, 80),
                                     rgb(240, 90, 60), rgb(200, 120, 160)};
    return tones[i % std::size(tones)];
}

colour_t darker(colour_t c) {
    return rgb(static_cast<std::uint8_t>(red_of(c) * 2 / 3), static_cast<std::uint8_t>(green_of(c) * 2 / 3),
               static_cast<std::uint8_t>(blue_of(c) * 2 / 3));
}

colour_t lighter(colour_t c) {
    return rgb(static_cast<std::uint8_t>((red_of(c) + 255) / 2), static_cast<std::uint8_t>((green_of(c) + 255) / 2),
               static_cast<std::uint8_t>((blue_of(c) + 255) / 2));
}

void centred_text(canvas& c, std::int32_t cx, std::int32_t y, const std::string& text) {
    c.text_out(cx - c.text_width(text) / 2, y, text);
}

void paint_bars(canvas& c, rect_i plot, std::int32_t text_h, const std::vector<count_point>& points,
                const count_chart_look& look, std::int32_t total) {
    std::int32_t top = 0;
    for (const count_point& p : points) top = std::max(top, p.count);
    const std::size_t first = std::min(look.bar_first, points.size());
    const std::size_t last = look.bar_count == 0 ? points.size() : std::min(points.size(), first + look.bar_count);
    const std::int32_t n = static_cast<std::int32_t>(last - first);
    // a page of bar_count places, fewer when there are fewer points in all
    const std::int32_t places =
        look.bar_count == 0 ? n : static_cast<std::int32_t>(std::min(look.bar_count, points.size()));
    const std::int32_t step = std::max<std::int32_t>((plot.right - plot.left) / std::max(places, 1), 1);
    const std::int32_t bar_w = std::max<std::int32_t>(step * 3 / 5, 1);
    const std::int32_t depth = look.three_d ? std::clamp<std::int32_t>(step / 4, 2, 10) : 0;
    const rect_i area{plot.left, plot.top + depth, plot.right - depth, plot.bottom};
    const std::int32_t h = area.bottom - area.top;
    const std::int32_t scale_top = std::max(top, 1);

    c.pen = {colour_black, 1, pen_solid};
    if (depth > 0) {
        // the back wall and the floor of the box the bars stand in
        c.line(area.left + depth, area.top - depth, area.left + depth, area.bottom - depth);
        c.line(area.left + depth, area.bottom - depth, area.right + depth, area.bottom - depth);
        c.line(area.left, area.bottom, area.left + depth, area.bottom - depth);
    }
    c.line(area.left, area.top, area.left, area.bottom);
    c.line(area.left, area.bottom, area.right, area.bottom);
    for (int k = 0; k <= 4; ++k) {
        const std::int32_t v = scale_top * k / 4;
        const std::int32_t y = area.bottom - (h * v) / scale_top;
        c.line(area.left - 4, y, area.left, y);
        const std::string t = std::to_string(v);
        c.text_out(area.left - 6 - c.text_width(t), y - text_h / 2, t);
    }
    // labels and marks only as often as they fit side by side
    std::int32_t widest_label = 0, widest_mark = 0;
    for (std::size_t i = first; i < last; ++i) {
        widest_label = std::max(widest_label, c.text_width(points[i].label));
        widest_mark = std::max(widest_mark, c.text_width(count_mark(points[i].count, total, look.percent)));
    }
    const std::int32_t label_every = std::max<std::int32_t>(1, (widest_label + 2 + step - 1) / step);
    const std::int32_t mark_every = std::max<std::int32_t>(1, (widest_mark + 2 + step - 1) / step);
    for (std::int32_t i = 0; i < n; ++i) {
        const count_point& p = points[first + static_cast<std::size_t>(i)];
        const std::int32_t x = area.left + i * step + (step - bar_w) / 2;
        const std::int32_t y = area.bottom - (h * p.count) / scale_top;
        if (p.count > 0) {
            for (std::int32_t k = 0; k < depth; ++k) {
                // the top leaning back to the right, the side in shade
                c.fill_rect({x + k + 1, y - k - 1, x + bar_w + k + 1, y - k}, lighter(colour_red));
                c.fill_rect({x + bar_w + k, y - k, x + bar_w + k + 1, area.bottom - k}, darker(colour_red));
            }
            c.fill_rect({x, y, x + bar_w, area.bottom}, colour_red);
        }
        if (i % label_every == 0) centred_text(c, x + bar_w / 2, area.bottom + 4, p.label);
        if (i % mark_every == 0)
            centred_text(c, x + bar_w / 2 + depth / 2, y - depth - text_h - 2, count_mark(p.count, total, look.percent));
    }
}

void paint_pie(canvas& c, rect_i box, std::int32_t text_h, const std::vector<count_point>& points,
               const count_chart_look& look, std::int32_t total) {
    if (total <= 0) return;
    // the widest label decides how much room the sides keep
    std::int32_t label_w = 0;
    for (const count_point& p : points)
        if (p.count > 0) label_w = std::max(label_w, c.text_width(p.label + " " + count_mark(p.count, total, look.percent)));
    const std::int32_t rx = std::max<std::int32_t>(
        std::min((box.right - box.left) / 2 - label_w - 24, (box.bottom - box.top) / 2 - 2 * text_h) * 5 / 6, 10);
    const std::int32_t ry = look.three_d ? std::max<std::int32_t>(rx * 3 / 5, 6) : rx;
    const std::int32_t depth = look.three_d ? std::max<std::int32_t>(rx / 6, 3) : 0;
    const std::int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2 - depth / 2;

    std::vector<double> ends;  // cumulative share where each slice ends, clockwise from the top
    double run = 0;
    for (const count_point& p : points) {
        run += static_cast<double>(p.count) / total;
        ends.push_back(run);
    }
    const std::size_t big = exploded_slice(points);
    const auto mid_angle = [&](std::size_t i) {
        const double begin = i == 0 ? 0.0 : ends[i - 1];
        return (begin + ends[i]) / 2 * 2 * std::numbers::pi;
    };
    const double big_a = mid_angle(big);
    const std::int32_t ex = static_cast<std::int32_t>(std::lround(std::sin(big_a) * rx / 5));
    const std::int32_t ey = static_cast<std::int32_t>(std::lround(-std::cos(big_a) * ry / 5));
    // the slice under a pixel of the top face (dx, dy from the centre), or -1
    const auto slice_in = [&](std::int32_t dx, std::int32_t dy) -> std::ptrdiff_t {
        const double u = static_cast<double>(dx) / rx, v = static_cast<double>(dy) / ry;
        if (u * u + v * v > 1.0) return -1;
        double a = std::atan2(u, -v) / (2 * std::numbers::pi);
        if (a < 0) a += 1;
        const auto it = std::upper_bound(ends.begin(), ends.end(), a);
        return std::min<std::ptrdiff_t>(it - ends.begin(), std::ssize(ends) - 1);
    };
    const auto slice_at = [&](std::int32_t dx, std::int32_t dy) -> std::ptrdiff_t {
        if (slice_in(dx - ex, dy - ey) == static_cast<std::ptrdiff_t>(big)) return static_cast<std::ptrdiff_t>(big);
        const std::ptrdiff_t s = slice_in(dx, dy);
        return s == static_cast<std::ptrdiff_t>(big) ? -1 : s;
    };
    const std::int32_t left = -rx - std::abs(ex), right = rx + std::abs(ex);
    for (std::int32_t dy = -ry - std::abs(ey); dy <= ry + std::abs(ey) + depth; ++dy) {
        std::int32_t start = left;
        colour_t current = colour_invalid;
        for (std::int32_t dx = left; dx <= right + 1; ++dx) {
            colour_t colour = colour_invalid;
            if (dx <= right) {
                if (const std::ptrdiff_t s = slice_at(dx, dy); s >= 0) {
                    colour = slice_colour(static_cast<std::size_t>(s));
                } else {
                    // the rim: the face standing depth pixels over it
                    for (std::int32_t k = 1; k <= depth; ++k)
                        if (const std::ptrdiff_t r = slice_at(dx, dy - k); r >= 0) {
                            colour = darker(slice_colour(static_cast<std::size_t>(r)));
                            break;
                        }
                }
            }
            if (colour != current) {
                if (current != colour_invalid) c.fill_rect({cx + start, cy + dy, cx + dx, cy + dy + 1}, current);
                start = dx;
                current = colour;
            }
        }
    }

    // labels beside the pie, each side spread so that small neighbouring
    // slices do not write over each other, with a line to their slice
    struct label {
        std::size_t i;
        std::int32_t ax, ay, y;
        bool right;
    };
    std::vector<label> right_side, left_side;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].count <= 0) continue;
        const double a = mid_angle(i);
        const std::int32_t ox = i == big ? ex : 0, oy = i == big ? ey : 0;
        const std::int32_t ax = cx + ox + static_cast<std::int32_t>(std::lround(std::sin(a) * rx));
        const std::int32_t ay = cy + oy - static_cast<std::int32_t>(std::lround(std::cos(a) * ry));
        const std::int32_t ly = cy + oy - static_cast<std::int32_t>(std::lround(std::cos(a) * (ry + 14)));
        const bool right = std::sin(a) >= 0;
        (right ? right_side : left_side).push_back({i, ax, ay, ly + (std::cos(a) < 0 ? depth : 0), right});
    }
    for (auto* side : {&right_side, &left_side}) {
        std::stable_sort(side->begin(), side->end(), [](const label& a, const label& b) { return a.y < b.y; });
        std::vector<std::int32_t> wanted;
        for (const label& l : *side) wanted.push_back(l.y);
        const auto ys = spread_labels(wanted, text_h + 1, box.top + 2 * text_h, box.bottom - text_h);
        for (std::size_t k = 0; k < side->size(); ++k) {
            const label& l = (*side)[k];
            const std::int32_t y = ys[k];
            const std::int32_t lx = l.right ? cx + rx + std::abs(ex) + 12 : cx - rx - std::abs(ex) - 12;
            const std::string text =
                points[l.i].label + " " + count_mark(points[l.i].count, total, look.percent);
            c.pen = {colour_black, 1, pen_solid};
            c.line(l.ax, l.ay, lx, y);
            c.text_out(l.right ? lx + 2 : lx - 2 - c.text_width(text), y - text_h / 2, text);
        }
    }
}

}  // namespace

void paint_count_charts(canvas& c, rect_i area, const std::vector<count_point>& points, const count_chart_look& look,
                        const std::string& bar_title, const std::string& pie_title) {
    std::int32_t total = 0;
    for (const count_point& p : points) total += p.count;
    c.font = {};
    c.font.name = "SimSun";
    c.font.size = 9;
    const std::int32_t text_h = std::max(c.text_height("0"), 10);
    const std::int32_t mid = area.left + (area.right - area.left) * 3 / 5;
    const rect_i plot{area.left + 40, area.top + 2 * text_h + 10, mid - 20, area.bottom - 2 * text_h - 10};
    centred_text(c, (plot.left + plot.right) / 2, area.top + 4, bar_title);
    paint_bars(c, plot, text_h, points, look, total);
    centred_text(c, (mid + area.right) / 2, area.top + 4, pie_title);
    paint_pie(c, {mid, area.top, area.right, area.bottom}, text_h, points, look, total);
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
    // the counting window: "近" n (with its scroll bar) or "自定义" issues
    window_row_ = new QWidget(this);
    auto* wrow = new QHBoxLayout(window_row_);
    wrow->setContentsMargins(4, 2, 4, 2);
    rb_nearqs = new QRadioButton("近", window_row_);
    combo_nearqs = new QComboBox(window_row_);
    combo_nearqs->setEditable(true);  // the scroll bar writes any count into it
    combo_nearqs->addItems(near_count_items());
    combo_nearqs->setCurrentText("100");
    // room for the count of a long history ("8729" and more), not only for the items
    combo_nearqs->setMinimumContentsLength(6);
    combo_nearqs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sb_nearqs = new QScrollBar(Qt::Horizontal, window_row_);
    sb_nearqs->setMinimum(1);
    sb_nearqs->setPageStep(10);
    sb_nearqs->setMinimumWidth(120);
    rb_self = new QRadioButton("自定义", window_row_);
    cb_from = new QComboBox(window_row_);
    cb_to = new QComboBox(window_row_);
    for (QComboBox* cb : {cb_from, cb_to}) {
        cb->setEditable(true);
        cb->setMinimumContentsLength(10);
        cb->setEnabled(false);
    }
    rb_nearqs->setChecked(true);
    auto* window_group = new QButtonGroup(this);
    window_group->addButton(rb_nearqs);
    window_group->addButton(rb_self);
    l_count = new QLabel(window_row_);
    wrow->addWidget(rb_nearqs);
    wrow->addWidget(combo_nearqs);
    wrow->addWidget(sb_nearqs);
    wrow->addWidget(new QLabel("期统计", window_row_));
    wrow->addSpacing(16);
    wrow->addWidget(rb_self);
    wrow->addWidget(cb_from);
    wrow->addWidget(new QLabel("<=统计区域<=", window_row_));
    wrow->addWidget(cb_to);
    wrow->addWidget(l_count);
    wrow->addStretch(1);
    layout->addWidget(window_row_);

    options_ = new QWidget(this);
    auto* row = new QHBoxLayout(options_);
    row->setContentsMargins(4, 2, 4, 2);
    rb_xscs = new QRadioButton("显示次数", options_);
    rb_xsbfb = new QRadioButton("显示百分比例", options_);
    rb_xscs->setChecked(true);
    auto* marks = new QButtonGroup(this);
    marks->addButton(rb_xscs);
    marks->addButton(rb_xsbfb);
    cb_3d = new QCheckBox("三维图", options_);
    cb_3d->setChecked(true);
    row->addWidget(rb_xscs);
    row->addWidget(rb_xsbfb);
    row->addWidget(cb_3d);
    layout->addWidget(options_);
    chart = new image_view(this);
    chart->setMinimumSize(400, 240);
    layout->addWidget(chart, 1);
    sb_bar = new QScrollBar(Qt::Horizontal, this);
    sb_bar->setPageStep(10);
    layout->addWidget(sb_bar);

    connect(combo_nearqs, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        {
            const QSignalBlocker block(sb_nearqs);
            bool ok = false;
            const int n = text.trimmed().toInt(&ok);
            sb_nearqs->setValue(ok ? n : sb_nearqs->maximum());
        }
        recompute();
    });
    connect(sb_nearqs, &QScrollBar::valueChanged, this, [this](int position) {
        {
            const QSignalBlocker block(combo_nearqs);
            combo_nearqs->setCurrentText(QString::number(position));
        }
        recompute();
    });
    connect(rb_nearqs, &QRadioButton::toggled, this, [this](bool on) {
        if (on) window_choice_changed();
    });
    connect(rb_self, &QRadioButton::toggled, this, [this](bool on) {
        if (on) window_choice_changed();
    });
    for (QComboBox* cb : {cb_from, cb_to})
        connect(cb, &QComboBox::currentTextChanged, this, [this] {
            if (rb_self->isChecked()) recompute();
        });
    connect(rb_xscs, &QRadioButton::toggled, this, [this](bool on) {
        if (on) recompute();
    });
    connect(rb_xsbfb, &QRadioButton::toggled, this, [this](bool on) {
        if (on) recompute();
    });
    connect(cb_3d, &QCheckBox::toggled, this, [this] { recompute(); });
    connect(sb_bar, &QScrollBar::valueChanged, this, [this] { draw(); });
}

void count_page_base::window_choice_changed() {
    const bool self = rb_self->isChecked();
    cb_from->setEnabled(self);
    cb_to->setEnabled(self);
    combo_nearqs->setEnabled(!self);
    sb_nearqs->setEnabled(!self);
    recompute();
}

void count_page_base::load_issues(const analysis_view_state& state) {
    const QSignalBlocker from(cb_from), to(cb_to);
    QStringList items;
    items.reserve(static_cast<qsizetype>(state.issues.size()));
    for (const std::int32_t issue : state.issues) items.push_back(QString::number(issue));
    for (QComboBox* cb : {cb_from, cb_to}) {
        cb->clear();
        cb->addItems(items);
    }
    cb_from->setCurrentIndex(state.from_index);
    cb_to->setCurrentIndex(state.to_index);
    if (state.from_index < 0) cb_from->setCurrentText("");
    if (state.to_index < 0) cb_to->setCurrentText("");
}

void count_page_base::show_page() {
    {
        const QSignalBlocker block(sb_nearqs);
        sb_nearqs->setMaximum(std::max(working_draw_data.RecordCount(), 1));
        bool ok = false;
        const int n = combo_nearqs->currentText().trimmed().toInt(&ok);
        sb_nearqs->setValue(ok ? n : working_draw_data.RecordCount());
    }
    recompute();
}

std::vector<std::string> count_page_base::marks() const {
    std::int32_t total = 0;
    for (const count_point& p : points_) total += p.count;
    std::vector<std::string> out;
    for (const count_point& p : points_) out.push_back(count_mark(p.count, total, rb_xsbfb->isChecked()));
    return out;
}

std::vector<count_point> count_page_base::shown_bars() const {
    const std::size_t first =
        std::min(points_.size(), static_cast<std::size_t>(std::max(sb_bar->value() - sb_bar->minimum(), 0)));
    const std::size_t last = all_bars() ? points_.size() : std::min(points_.size(), first + bars_per_page);
    return std::vector<count_point>(points_.begin() + static_cast<std::ptrdiff_t>(first),
                                    points_.begin() + static_cast<std::ptrdiff_t>(last));
}

std::vector<std::int32_t> count_page_base::window_of_view() {
    if (!rb_self->isChecked()) {
        l_count->clear();
        return window_values(view_->value_column, near_window(combo_nearqs->currentText()));
    }
    const auto from = typed_bound(cb_from->currentText().toStdString());
    const auto to = typed_bound(cb_to->currentText().toStdString());
    const record_window w = from && to ? issue_window(*from, *to) : record_window{1, 0};
    l_count->setText(QString("共%1期").arg(w.size()));
    return window_values(view_->value_column, w);
}

void count_page_base::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!bar_title_.empty()) draw();
}

void count_page_base::show_points(std::vector<count_point> points, std::int32_t first, const std::string& bar_title,
                                  const std::string& pie_title) {
    points_ = std::move(points);
    bar_title_ = bar_title;
    pie_title_ = pie_title;
    {
        // a page of 20 bars scrolls through the rest; all bars on one page
        // leave nothing to scroll
        const QSignalBlocker block(sb_bar);
        const std::int32_t last = first + static_cast<std::int32_t>(points_.size()) - 1;
        const bool paged = !all_bars() && static_cast<std::int32_t>(bars_per_page) + first - 1 < last;
        sb_bar->setRange(first, paged ? last : first);
        sb_bar->setValue(first);
    }
    draw();
}

void count_page_base::draw() {
    count_chart_look look;
    look.percent = rb_xsbfb->isChecked();
    look.three_d = cb_3d->isChecked();
    look.bar_first = static_cast<std::size_t>(std::max(sb_bar->value() - sb_bar->minimum(), 0));
    look.bar_count = all_bars() ? 0 : bars_per_page;
    chart->paint_with([&](canvas& c) {
        paint_count_charts(c, {0, 0, c.width(), c.height()}, points_, look, bar_title_, pie_title_);
    });
}

tjt_page::tjt_page(Tf_zbpxz* view, QWidget* parent) : count_page_base(view, parent) {
    setObjectName("tjt_page");
    rb_nearqs->setObjectName("rb_tjt_nearqs");
    combo_nearqs->setObjectName("combo_tjt_nearqs");
    sb_nearqs->setObjectName("sb_tjt");
    rb_self->setObjectName("rb_tjt_self");
    cb_from->setObjectName("me_from");
    cb_to->setObjectName("me_to");
    l_count->setObjectName("l_tjt");
    rb_xscs->setObjectName("rb_appcs_xscs");
    rb_xsbfb->setObjectName("rb_appcs_xsbfb");
    cb_3d->setObjectName("cb_appcs_3d");
    sb_bar->setObjectName("sb_appcs_bar");
    auto* row = static_cast<QHBoxLayout*>(options_->layout());
    rb_appcs_regular = new QRadioButton("常规", options_);
    rb_appcs_sx = new QRadioButton("升序", options_);
    rb_appcs_jx = new QRadioButton("降序", options_);
    rb_appcs_regular->setObjectName("rb_appcs_regular");
    rb_appcs_sx->setObjectName("rb_appcs_sx");
    rb_appcs_jx->setObjectName("rb_appcs_jx");
    rb_appcs_regular->setChecked(true);
    auto* order = new QButtonGroup(this);
    for (QRadioButton* b : {rb_appcs_regular, rb_appcs_sx, rb_appcs_jx}) {
        order->addButton(b);
        row->addWidget(b);
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) recompute();
        });
    }
    cb_appcs_showall = new QCheckBox("柱形图整页显示", options_);
    cb_appcs_showall->setObjectName("cb_appcs_showall");
    row->addWidget(cb_appcs_showall);
    row->addStretch(1);
    connect(cb_appcs_showall, &QCheckBox::toggled, this, [this] { recompute(); });
}

bool tjt_page::all_bars() const { return cb_appcs_showall->isChecked(); }

void tjt_page::recompute() {
    const std::vector<std::int32_t> values = window_of_view();
    std::vector<tally_slot> tally = tally_values(values);
    const tally_order order = rb_appcs_sx->isChecked()   ? tally_order::ascending
                              : rb_appcs_jx->isChecked() ? tally_order::descending
                                                         : tally_order::regular;
    order_slots(tally, view_->qz_from, view_->qz_to, order);
    std::vector<count_point> points;
    // only slots of the table are shown, whatever range the view was given
    const std::int32_t lo = std::max<std::int32_t>(view_->qz_from, 0);
    const std::int32_t hi = std::min<std::int32_t>(view_->qz_to, tally_slot_count - 1);
    for (std::int32_t i = lo; i <= hi; ++i) {
        const tally_slot& s = tally[static_cast<std::size_t>(i)];
        points.push_back({std::to_string(s.value), s.count});
    }
    show_points(std::move(points), lo, "出现次数条形图", "出现次数饼形图");
}

fxtj_page::fxtj_page(Tf_zbpxz* view, QWidget* parent) : count_page_base(view, parent) {
    setObjectName("fxtj_page");
    rb_nearqs->setObjectName("rb_fxtj_nearqs");
    combo_nearqs->setObjectName("combo_fxtj_nearqs");
    sb_nearqs->setObjectName("sb_fxtj");
    rb_self->setObjectName("rb_fxtj_self");
    cb_from->setObjectName("cb_fxtj_from");
    cb_to->setObjectName("cb_fxtj_to");
    l_count->setObjectName("l_fxtj");
    rb_xscs->setObjectName("rb_fxtj_xscs");
    rb_xsbfb->setObjectName("rb_fxtj_xsbfb");
    cb_3d->setObjectName("cb_fxtj_3d");
    sb_bar->setObjectName("sb_fxtj_bar");
    auto* row = static_cast<QHBoxLayout*>(options_->layout());
    rb_jo = new QRadioButton("奇偶", options_);
    rb_zh = new QRadioButton("质合", options_);
    rb_fq = new QRadioButton("分区", options_);
    rb_ys = new QRadioButton("除", options_);
    rb_jo->setObjectName("rb_jo");
    rb_zh->setObjectName("rb_zh");
    rb_fq->setObjectName("rb_fq");
    rb_ys->setObjectName("rb_ys");
    combo_fq = new QComboBox(options_);
    combo_ys = new QComboBox(options_);
    combo_fq->setObjectName("combo_fq");
    combo_ys->setObjectName("combo_ys");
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
    b_fxtj_fqfw = new QPushButton("分区及范围  ", options_);
    b_fxtj_fqfw->setObjectName("b_fxtj_fqfw");
    b_fxtj_fqfw->setAutoDefault(false);
    row->addWidget(b_fxtj_fqfw);
    row->addStretch(1);
    connect(combo_fq, &QComboBox::currentTextChanged, this, [this] {
        if (rb_fq->isChecked()) recompute();
    });
    connect(combo_ys, &QComboBox::currentTextChanged, this, [this] {
        if (rb_ys->isChecked()) recompute();
    });
    connect(b_fxtj_fqfw, &QPushButton::clicked, this, [this] { b_fxtj_fqfwClick(); });
}

fxtj_page::~fxtj_page() = default;

void fxtj_page::b_fxtj_fqfwClick() {
    view_->run_range_dialog();
    recompute();
}

void fxtj_page::recompute() {
    const std::vector<std::int32_t> values = window_of_view();
    const item_split split = rb_zh->isChecked()   ? item_split::prime_composite
                             : rb_fq->isChecked() ? item_split::zones
                             : rb_ys->isChecked() ? item_split::remainder
                                                  : item_split::odd_even;
    const std::int32_t parts = (split == item_split::zones ? combo_fq : combo_ys)->currentText().toInt();
    const item_counts items = count_items(values, split, parts, view_->qz_from, view_->qz_to);
    std::vector<count_point> points;
    for (std::size_t i = 0; i < items.counts.size(); ++i)
        points.push_back({i < items.labels.size() ? items.labels[i] : std::string(), items.counts[i]});
    show_points(std::move(points), items.first, "分项统计条形图", "分项统计饼形图");
}

}  // namespace luvaro
