/*
 * Pages a chart through the draw history: the scroll bar's value becomes the cursor of
 * working_draw_data, and the picture shows the draws from that cursor on. Keys and the bar share
 * one route, the bar's valueChanged handler, which updates the view's stored bar, moves the shared
 * cursor and repaints. sync_bar works the other way, copying the stored bar into the widget
 * without moving the cursor, so its callers repaint themselves. Subclasses supply paint and can
 * build it from the protected helpers. set_x_axis fills only the x part of chart_coord, so the
 * origin and step sizes must be set before paint_separator runs.
 */
#include "analysis/ui/window_chart_page.h"
#include "analysis/ui/paging_keys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "analysis/ui/tf_zbpxz.h"
#include "controls/ui/qt_canvas.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "platform/ui/scroll_bars.h"

namespace luvaro {


QStringList window_length_items() { return {"显示36期", "显示45期", "显示54期", "显示60期", "显示66期"}; }

window_chart_page::window_chart_page(Tf_zbpxz* view, int page, QWidget* parent)
    : QWidget(parent), view_(view), page_(page) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    options = new QGroupBox(this);
    layout->addWidget(options);
    picture = new crosshair_picture(view->crosshair, this);
    picture->setMinimumSize(300, 200);
    layout->addWidget(picture, 1);
    scroll_bar = new page_scroll_bar(Qt::Horizontal, this);
    scroll_bar->setPageStep(paging_scroll_bar::large_change);
    scroll_bar->setSingleStep(1);
    layout->addWidget(scroll_bar);
    window_combo = new QComboBox(options);
    window_combo->addItems(window_length_items());
    window_combo->setCurrentIndex(0);
    connect(window_combo, &QComboBox::currentTextChanged, this, [this] { repaint_chart(); });
    // Home, End, the arrows and the page keys page the chart
    picture->setFocusPolicy(Qt::StrongFocus);
    // The stored bar is updated first because the cursor is taken from bar.position, the value
    // set_position settled on, and not from v. The repaint comes last since draw_window and
    // set_x_axis read the cursor.
    connect(scroll_bar, &QScrollBar::valueChanged, this, [this](int v) {
        auto& bar = view_->scroll_bars[static_cast<std::size_t>(page_)];
        bar.set_position(v);
        working_draw_data.SetRecNo(bar.position);
        repaint_chart();
    });
    connect(picture, &crosshair_picture::right_clicked, this, [this](QPoint at) { view_->pm_zsd->popup(at); });
    // A hidden page skips the repaint, as shown() paints it anyway when it appears.
    connect(picture, &crosshair_picture::resized, this, [this] {
        if (isVisible()) repaint_chart();
    });
}

void window_chart_page::sync_bar() {
    paging_scroll_bar& bar = view_->scroll_bars[static_cast<std::size_t>(page_)];
    // the bar's end shows the newest full window of draws
    bar.max = std::min(bar.max, last_full_window_start(working_draw_data.RecordCount(), window_length()));
    // Set again after max may have shrunk, so that set_position sees the new end before the widget
    // copies the result.
    bar.set_position(bar.position);
    // Without the blocker setRange and setValue could emit valueChanged, whose handler would move
    // the cursor and repaint in the middle of the sync.
    const QSignalBlocker block(scroll_bar);
    // Should max have dropped below min, the range collapses to the single value min instead of
    // being inverted.
    scroll_bar->setRange(bar.min, std::max(bar.min, bar.max));
    scroll_bar->setValue(bar.position);
}

void window_chart_page::shown() {
    sync_bar();
    repaint_chart();
}

void window_chart_page::scrolled() {
    sync_bar();
    repaint_chart();
}

void window_chart_page::repaint_chart() {
    picture->paint_with([this](canvas& c) { paint(c); });
}

std::int32_t window_chart_page::window_length() const {
    return period_count_from_text(window_combo->currentText().toStdString());
}

// Focus rests on the picture, so a key arrives here when the picture leaves it unaccepted and Qt
// passes it to the parent.
void window_chart_page::keyPressEvent(QKeyEvent* event) {
    if (const auto key = paging_key_of(event->key())) {
        // A copy, so the view's bar stays untouched until setValue fires the handler. If the
        // widget already has that value, Qt emits nothing and no repaint follows.
        paging_scroll_bar bar = view_->scroll_bars[static_cast<std::size_t>(page_)];
        if (bar.key(*key)) scroll_bar->setValue(bar.position);  // the bar's handler moves the cursor
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

chart_draw_window window_chart_page::draw_window() const {
    return picture_draw_window(working_draw_data.RecordCount(), working_draw_data.RecNo(), window_length());
}

// Labels go into slots 1 to 100; slot 0 is left alone. index_max is the cursor plus c even when
// the history ends sooner: cursor 90 with c = 36 gives 90..126, so the axis does not shrink with
// the window.
void window_chart_page::set_x_axis(const chart_draw_window& w, std::int32_t c) {
    chart_coord.x_label_count = 0;
    for (const std::int32_t r : w.labelled) {
        if (chart_coord.x_label_count >= 100) break;
        ++chart_coord.x_label_count;
        chart_coord.x_labels[chart_coord.x_label_count] = std::to_string(working_draw_data.Record(r).fields[0]);
    }
    chart_coord.index_min = working_draw_data.RecNo();
    chart_coord.index_max = chart_coord.index_min + c;
}

void window_chart_page::paint_separator(canvas& c, double steps) {
    c.pen = {rgb(128, 0, 128), 1, pen_dash};
    // Pixel y grows downwards, so the height is subtracted: 2.5 steps of 20 px lie 50 px above the
    // origin.
    const auto y = static_cast<std::int32_t>(std::lround(chart_coord.origin_y - steps * chart_coord.y_step1_px));
    c.line(chart_coord.origin_x, y, chart_coord.origin_x + static_cast<std::int32_t>(std::lround(chart_coord.plot_width)), y);
    c.pen.style = pen_solid;
    c.pen.colour = colour_black;
}

void window_chart_page::paint_ball_chain(canvas& c, const chart_draw_window& w,
                                         const std::function<std::int32_t(std::int32_t)>& row_of) {
    // An empty window has to leave here, before point_of reads a record.
    if (w.last < w.first) return;
    const int column = view_->value_column;
    const auto point_of = [&](std::int32_t r, std::int32_t radius) {
        const draw_record& d = working_draw_data.Record(r);
        return draw_chart_point(chart_coord, c, r, row_of(d.fields[static_cast<std::size_t>(column)]), radius,
                                d.fields[0] == forecast_issue);
    };
    point_i previous = point_of(w.first, 1);
    const std::int32_t half_height = c.text_height("100") / 2;
    for (std::int32_t r = w.first + 1; r <= w.last; ++r) {
        const point_i q = point_of(r, 1);
        // The line starts 10 px, one ball radius, from the previous centre: from (100,200) to
        // (130,240) d is 50, so it starts at (106,208). Coinciding points give d = 0 and get no
        // line, which avoids a division by zero. The line runs to the new centre, and the ball
        // drawn after it covers that end.
        const double dx = q.x - previous.x, dy = q.y - previous.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        c.pen = {colour_black, 1, pen_solid};
        if (d > 0)
            c.line(previous.x + static_cast<std::int32_t>(std::lround(dx * 10 / d)),
                   previous.y + static_cast<std::int32_t>(std::lround(dy * 10 / d)), q.x, q.y);
        c.pen.colour = colour_blue;
        c.brush = {colour_blue, brush_solid};
        c.ellipse(q.x - 10, q.y - 10, q.x + 10, q.y + 10);
        const std::string text = std::to_string(working_draw_data.Record(r).fields[static_cast<std::size_t>(column)]);
        c.font.colour = colour_white;
        c.font.style = font_bold;
        // A clear brush keeps the text from painting a background box over the ball.
        c.brush.style = brush_clear;
        c.text_out(q.x - c.text_width(text) / 2, q.y - half_height, text);
        c.font.colour = colour_black;
        c.font.style = 0;
        c.pen.colour = colour_black;
        c.brush = {colour_white, brush_solid};
        previous = q;
    }
}

}  // namespace luvaro
