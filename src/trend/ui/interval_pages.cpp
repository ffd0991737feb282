/*
 * Draws two chart pages over the shared draw history working_draw_data: one shows each draw's
 * numbers as bars with gaps or as joined discs, the other plots one statistic per draw as a line.
 * In both, the scroll bar moves the history's record cursor, and the paint method then reads that
 * cursor, the period combo and the mode controls afresh. The two paint methods share index_axis
 * for the horizontal axis and mains_of for a draw's numbers. Because the cursor belongs to the
 * history and not to a page, on_show has to copy it back into the scroll bar whenever a page
 * appears.
 */
#include "trend/ui/interval_pages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "controls/chart_painters.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "platform/ui/scroll_bars.h"

namespace luvaro {

namespace {

// Rounds to the nearest pixel with halves going away from zero, so 2.5 gives 3 and -2.5 gives -3.
std::int32_t nearest_px(float v) { return static_cast<std::int32_t>(std::lround(v)); }

// The item texts are data as well as captions: the paint methods pass the current text to
// period_count_from_text, so a changed wording must still be readable there.
QComboBox* period_combo(const char* name, QWidget* parent) {
    auto* cb = new QComboBox(parent);
    cb->setObjectName(name);
    cb->addItems({"显示36期", "显示45期", "显示54期", "显示60期", "显示66期"});
    cb->setCurrentIndex(0);
    return cb;
}

// The range stays 1..1 until on_show sets it from the record count. Positions are record numbers
// counted from 1.
QScrollBar* cursor_bar(const char* name, QWidget* parent) {
    auto* sb = new page_scroll_bar(Qt::Horizontal, parent);
    sb->setObjectName(name);
    sb->setPageStep(paging_scroll_bar::large_change);
    sb->setRange(1, 1);
    return sb;
}

// Returns the numbers in position order, so element 0 belongs to position 1. Field 0 is left out
// because it holds the issue, which index_axis uses as a label. The second bound keeps the loop
// inside the record when position_count exceeds the fields it has.
std::vector<std::int32_t> mains_of(std::int32_t r) {
    std::vector<std::int32_t> v;
    const draw_record& d = working_draw_data.Record(r);
    for (std::int32_t p = 1; p <= position_count && p < draw_field_count; ++p)
        v.push_back(d.fields[static_cast<std::size_t>(p)]);
    return v;
}

// The frame common to both charts: the index axis from the cursor's record
// r0 to r0 + n labelled with every third issue after it.
tcoordinate index_axis(canvas& c, std::int32_t r0, std::int32_t n) {
    // The plot keeps 30 pixels free at the left and right, 40 below for the labels and 20 above.
    // On a 400 by 300 canvas the origin is (30, 260) and the plot measures 340 by 240.
    tcoordinate t;
    t.origin_x = 30;
    t.origin_y = c.height() - 40;
    t.plot_width = static_cast<float>(c.width() - 60);
    t.plot_height = static_cast<float>(c.height() - 60);
    t.index_min = r0;
    t.index_max = r0 + n;
    t.x_step1 = 1;
    t.x_step2 = 3;
    const std::vector<std::int32_t> labelled = labelled_records(r0, n, working_draw_data.RecordCount());
    // At most 100 labels are taken. They are stored from index 1, so the first labelled record
    // goes into x_labels[1].
    t.x_label_count = static_cast<std::uint16_t>(std::min<std::size_t>(labelled.size(), 100));
    for (std::size_t i = 0; i < t.x_label_count; ++i)
        t.x_labels[i + 1] = std::to_string(working_draw_data.Record(labelled[i]).fields[0]);
    t.x_label_width = c.text_width("2006001");
    t.x_label_height = c.text_height("2006001");
    t.tick_len1 = 5;
    t.tick_len2 = 10;
    return t;
}

// Splits a value laid out as 0xRRGGBB into its channels, each cast keeping the low eight bits:
// 0x102030 becomes rgb(16, 32, 48).
colour_t colour_of(std::uint32_t rgb_value) {
    return rgb(static_cast<std::uint8_t>(rgb_value >> 16), static_cast<std::uint8_t>(rgb_value >> 8),
               static_cast<std::uint8_t>(rgb_value));
}

}  // namespace

interval_page::interval_page(picture_crosshair& cross, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    i_jgd = new crosshair_picture(cross, this);
    i_jgd->setObjectName("i_jgd");
    i_jgd->setMinimumSize(400, 300);
    layout->addWidget(i_jgd, 1);
    sb_jgd_h = cursor_bar("sb_jgd_h", this);
    layout->addWidget(sb_jgd_h);
    auto* gb = new QGroupBox(this);
    gb->setObjectName("gb_jgfx");
    auto* row = new QHBoxLayout(gb);
    cb_jgfxqs = period_combo("cb_jgfxqs", gb);
    row->addWidget(cb_jgfxqs);
    rb_hmjgd = new QRadioButton("间距标识", gb);
    rb_hmjgd->setObjectName("rb_hmjgd");
    // Checked before the signals are connected below, so the initial choice triggers no painting.
    rb_hmjgd->setChecked(true);
    rb_zhflag = new QRadioButton("主号标识", gb);
    rb_zhflag->setObjectName("rb_zhflag");
    row->addWidget(rb_hmjgd);
    row->addWidget(rb_zhflag);
    cb_jjfx_showstyle = new QComboBox(gb);
    cb_jjfx_showstyle->setObjectName("cb_jjfx_showstyle");
    cb_jjfx_showstyle->addItems({"全部显示", "2_1显示", "3_2显示", "4_3显示", "5_4显示", "6_5显示", "3_1显示",
                                 "4_2显示", "5_3显示", "6_4显示", "4_1显示", "5_2显示", "6_3显示", "5_1显示",
                                 "6_2显示", "6_1显示"});
    row->addWidget(cb_jjfx_showstyle);
    row->addStretch(1);
    layout->addWidget(gb);

    // The cursor must be moved before painting, because paint takes its start from RecNo and not
    // from the scroll bar.
    connect(sb_jgd_h, &QScrollBar::valueChanged, this, [this](int position) {
        working_draw_data.SetRecNo(position);
        paint();
    });
    connect(cb_jgfxqs, &QComboBox::currentIndexChanged, this, [this] { paint(); });
    connect(cb_jjfx_showstyle, &QComboBox::currentIndexChanged, this, [this] { paint(); });
    // One connection serves both radio buttons: they exclude each other within the group box, so
    // choosing either one toggles rb_hmjgd and repaints once.
    connect(rb_hmjgd, &QRadioButton::toggled, this, [this] { paint(); });
    connect(i_jgd, &crosshair_picture::resized, this, [this] { paint(); });
}

void interval_page::on_show() {
    paint();
    // With signals on, setRange could clamp the old position and the handler would move the shared
    // cursor before it is read here. A bar at 100 shrunk to 1..80 would set the cursor to 80. The
    // blocker also avoids a second painting from setValue. An empty history still gets the valid
    // range 1..1.
    const QSignalBlocker quiet(sb_jgd_h);
    sb_jgd_h->setRange(1, std::max(working_draw_data.RecordCount(), 1));
    sb_jgd_h->setValue(working_draw_data.RecNo());
}

void interval_page::paint() {
    const std::int32_t count = working_draw_data.RecordCount();
    const std::int32_t r0 = working_draw_data.RecNo();
    const std::int32_t n = period_count_from_text(cb_jgfxqs->currentText().toStdString());
    const std::optional<std::pair<int, int>> pair = position_pair_of(cb_jjfx_showstyle->currentText().toStdString());
    const bool gaps = rb_hmjgd->isChecked();
    // The lambda holds the locals by reference, so it must be run before paint returns and must
    // not be stored for later.
    i_jgd->paint_with([&](canvas& c) {
        tcoordinate t = index_axis(c, r0, n);
        t.value_min = 1;
        // The lower limit of 2 keeps the value axis from having zero length, since it starts at 1.
        t.value_max = std::max(main_max, 2);
        t.y_step1 = 1;
        t.y_step2 = 2;
        // Labels stand at every second number from 3 on. With main_max 33 there are 33 / 2 = 16
        // labels, the last being 1 + 2 * 16 = 33.
        t.y_label_count = static_cast<std::uint16_t>(std::min(t.value_max / 2, 100));
        for (int i = 1; i <= t.y_label_count; ++i) t.y_labels[static_cast<std::size_t>(i)] = std::to_string(1 + 2 * i);
        t.y_label_width = c.text_width("33");
        t.y_label_height = c.text_height("33");
        // Must come before the drawing below, since y_of and the x positions use the scales of t.
        calc_chart_scale(t);
        // The axis starts at 1, so number 1 lies on the base line. Zero and negative values are
        // put there too instead of falling below the chart. With a y_scale of 10, number 4 lies 30
        // pixels above it.
        const auto y_of = [&](std::int32_t v) {
            return v <= 0 ? t.origin_y : t.origin_y - nearest_px(static_cast<float>(v - 1) * t.y_scale);
        };
        const record_span shown = records_after(r0, n, count);
        for (std::int32_t r = shown.first; r <= shown.last; ++r) {
            // Distance is counted from the cursor's record, which itself would lie on the vertical
            // axis. With an x_scale of 10, record r0 + 3 is drawn 30 pixels to the right of it.
            const std::int32_t x = t.origin_x + nearest_px(static_cast<float>(r - r0) * t.x_scale);
            const std::vector<std::int32_t> mains = mains_of(r);
            const interval_figure f = pair ? pair_figure(mains, pair->first, pair->second) : all_positions_figure(mains);
            if (gaps) {
                for (const interval_bar& b : f.bars) {
                    c.pen = {colour_white, 1, pen_solid};
                    // Position 0 stands for no single position and gets plain red; the others take
                    // their colour from the position table.
                    c.brush.colour = b.position == 0 ? rgb(255, 0, 0) : colour_of(interval_position_colour(b.position));
                    c.brush.style = brush_solid;
                    c.rectangle(x - 8, y_of(b.high), x + 8, y_of(b.low));
                }
                // The gap numbers are written after all bars of the draw, so no bar covers them.
                // The clear brush keeps the text from filling a background box.
                c.font.colour = colour_white;
                c.brush.style = brush_clear;
                for (const interval_gap& g : f.gaps) {
                    const std::string text = std::to_string(g.value);
                    const std::int32_t mid = (y_of(g.low) + y_of(g.high)) / 2;
                    c.text_out(x - c.text_width(text) / 2, mid - c.text_height(text) / 2, text);
                }
            } else {
                // 主号标识: segments between the numbers of neighbouring positions
                // (or of the pair), discs at their ends, the numbers beside them.
                std::vector<std::pair<std::int32_t, std::int32_t>> segments;
                // Runs parallel to segments, one entry for each; 0 means red, as for the bars.
                std::vector<std::int32_t> colours;
                if (pair) {
                    if (!f.bars.empty()) {
                        segments.push_back({f.bars[0].low, f.bars[0].high});
                        colours.push_back(0);
                    }
                } else {
                    // Goes from the last position down, each segment coloured by its upper
                    // position. For numbers 3, 8, 15 it yields 8 to 15 with colour 3, then 3 to 8
                    // with colour 2. Fewer than two numbers yield no segment.
                    for (std::size_t p = mains.size(); p >= 2; --p) {
                        segments.push_back({mains[p - 2], mains[p - 1]});
                        colours.push_back(static_cast<std::int32_t>(p));
                    }
                }
                for (std::size_t k = 0; k < segments.size(); ++k) {
                    c.pen = {colours[k] == 0 ? rgb(255, 0, 0) : colour_of(interval_position_colour(colours[k])), 2,
                             pen_solid};
                    c.line(x, y_of(segments[k].first), x, y_of(segments[k].second));
                    c.pen = {colour_black, 1, pen_solid};
                    c.brush.colour = rgb(0, 0, 255);
                    c.brush.style = brush_solid;
                    c.font.colour = colour_black;
                    // A number shared by two segments gets its disc drawn twice, and the second
                    // one covers the start of the later line. The brush turns clear for the text
                    // and must be solid again for the next disc.
                    for (std::int32_t v : {segments[k].first, segments[k].second}) {
                        c.ellipse(x - 5, y_of(v) - 5, x + 5, y_of(v) + 5);
                        c.brush.style = brush_clear;
                        c.text_out(x + 5, y_of(v), std::to_string(v));
                        c.brush.style = brush_solid;
                    }
                }
            }
        }
        // The loop leaves its own pen, brush and font colour behind, so they are reset before the
        // frame is drawn over the figures.
        c.pen = {colour_black, 1, pen_solid};
        c.brush.style = brush_clear;
        c.font.colour = colour_black;
        draw_chart_frame(t, c, "");
    });
}

deviation_page::deviation_page(picture_crosshair& cross, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    i_average = new crosshair_picture(cross, this);
    i_average->setObjectName("i_average");
    i_average->setMinimumSize(400, 300);
    layout->addWidget(i_average, 1);
    sb_average_h = cursor_bar("sb_average_h", this);
    layout->addWidget(sb_average_h);
    auto* gb = new QGroupBox(this);
    gb->setObjectName("gb_average");
    auto* row = new QHBoxLayout(gb);
    const auto radio = [&](const char* name, const char* caption) {
        auto* r = new QRadioButton(caption, gb);
        r->setObjectName(name);
        row->addWidget(r);
        // Changing the choice toggles two buttons, one off and one on. Reacting to the one
        // switched on gives a single painting.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) paint();
        });
        return r;
    };
    rb_average = radio("rb_average", "平均量");
    rb_bzc = radio("rb_bzc", "标准差");
    rb_lsxs = radio("rb_lsxs", "离散系数");
    {
        // The button is already connected to paint, which reads cb_averageqs, and that combo is
        // still null here. Without the blocker this setChecked would dereference it.
        const QSignalBlocker quiet(rb_average);
        rb_average->setChecked(true);
    }
    cb_averageqs = period_combo("cb_averageqs", gb);
    row->addWidget(cb_averageqs);
    row->addStretch(1);
    layout->addWidget(gb);

    connect(sb_average_h, &QScrollBar::valueChanged, this, [this](int position) {
        working_draw_data.SetRecNo(position);
        paint();
    });
    connect(cb_averageqs, &QComboBox::currentIndexChanged, this, [this] { paint(); });
    connect(i_average, &crosshair_picture::resized, this, [this] { paint(); });
}

// The mean is the fallback, so it also applies when no button is checked.
deviation_kind deviation_page::kind() const {
    if (rb_bzc->isChecked()) return deviation_kind::deviation;
    if (rb_lsxs->isChecked()) return deviation_kind::variation;
    return deviation_kind::mean;
}

void deviation_page::on_show() {
    paint();
    const QSignalBlocker quiet(sb_average_h);
    sb_average_h->setRange(1, std::max(working_draw_data.RecordCount(), 1));
    sb_average_h->setValue(working_draw_data.RecNo());
}

void deviation_page::paint() {
    const std::int32_t count = working_draw_data.RecordCount();
    const std::int32_t r0 = working_draw_data.RecNo();
    const std::int32_t n = period_count_from_text(cb_averageqs->currentText().toStdString());
    const deviation_kind k = kind();
    const deviation_axis axis = deviation_axis_for(k);
    // Emptied before drawing, so after a painting that finds no record plotted() is empty and does
    // not return the values of the last one.
    plotted_.clear();
    i_average->paint_with([&](canvas& c) {
        tcoordinate t = index_axis(c, r0, n);
        t.value_min = axis.min;
        t.value_max = axis.max;
        t.y_step1 = axis.tick;
        t.y_step2 = axis.label_every;
        t.y_label_count = static_cast<std::uint16_t>((axis.max - axis.min) / axis.label_every);
        for (int i = 1; i <= t.y_label_count; ++i) {
            const std::int32_t v = axis.min + i * axis.label_every;
            // Deviations are plotted at ten times their value, so the label divides again: axis
            // value 50 reads "5". The other kinds are labelled with the axis value itself.
            t.y_labels[static_cast<std::size_t>(i)] = std::to_string(k == deviation_kind::deviation ? v / 10 : v);
        }
        t.y_label_width = c.text_width("160");
        t.y_label_height = c.text_height("160");
        c.pen = {colour_black, 1, pen_solid};
        // The frame comes first here, because the guide line below needs t.y_scale, which this
        // method does not set itself.
        draw_chart_frame(t, c, "");
        if (axis.guide) {
            c.pen = {rgb(255, 0, 0), 1, pen_dash};
            const std::int32_t y = t.origin_y - nearest_px(static_cast<float>(*axis.guide - axis.min) * t.y_scale);
            c.line(t.origin_x, y, t.origin_x + nearest_px(t.plot_width), y);
        }
        // Without a current record the page shows just the frame and the guide line.
        if (count == 0 || r0 < 1) return;
        const std::string sample = k == deviation_kind::variation ? "100%" : "100";
        const std::int32_t text_h = c.text_height(sample);
        // The cursor's own draw is the starting point on the vertical axis. It goes into plotted_
        // but gets no text label, unlike the draws after it.
        point_i previous = draw_chart_point(t, c, r0, deviation_of(mains_of(r0), k).plotted, 5, false);
        plotted_.push_back(deviation_of(mains_of(r0), k).plotted);
        const record_span shown = records_after(r0, n, count);
        std::vector<axis_label> marks;
        for (std::int32_t r = shown.first; r <= shown.last; ++r) {
            const deviation_value d = deviation_of(mains_of(r), k);
            plotted_.push_back(d.plotted);
            const point_i p = draw_chart_point(t, c, r, d.plotted, 5, false);
            c.pen = {colour_black, 1, pen_solid};
            c.line(previous.x, previous.y, p.x, p.y);
            // Centres the text over the point and ends it 5 pixels above. The labels are collected
            // and drawn after the loop, so that later line segments do not cross them.
            marks.push_back({p.x - c.text_width(d.label) / 2, p.y - 5 - text_h, d.label});
            previous = p;
        }
        c.brush.style = brush_clear;
        c.font.colour = colour_black;
        draw_axis_labels(c, marks);
    });
}

}  // namespace luvaro
