/*
 * Charts the occurrences of one chosen value as two stacked line charts, omissions above and their
 * amplitudes below, and runs the page around them. Choosing a value goes through show_page, which
 * collects the entries over all records, picks the first one to show, paints, and then fits the
 * scroll bar. Moving the bar or resizing the picture only paints again from the entries already
 * held. entries_ and first_ are the state these paths share. Filling the value list sends no
 * signal, so show_page has to be called afterwards for the charts to follow.
 */
#include "analysis/ui/single_value_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/occurrence_statistics.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "controls/chart_painters.h"
#include "data/data_globals.h"
#include "platform/ui/scroll_bars.h"

namespace luvaro {

namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
std::int32_t nearest_px(float v) { return static_cast<std::int32_t>(std::lround(v)); }

void centred(canvas& c, std::int32_t x, std::int32_t y, const std::string& text) {
    c.text_out(x - c.text_width(text) / 2, y, text);
}

// One of the two charts with its origin at origin_y.
void paint_entry_chart(canvas& c, std::int32_t origin_y, const std::vector<value_entry>& entries,
                       const std::vector<std::int32_t>& values, std::int32_t largest, std::int32_t f,
                       const std::string& title) {
    const std::int32_t h = c.height(), w = c.width();
    tcoordinate t;
    t.origin_x = 30;
    t.origin_y = origin_y;
    t.plot_width = static_cast<float>(w - 60);
    // Together with the two origins chosen by the caller this leaves 25 pixels above each plot for
    // its title. With a canvas 600 high the plots are 240 high: the upper one spans y 25 to 265,
    // the lower one 325 to 565.
    t.plot_height = static_cast<float>(h / 2 - 60);
    t.x_step1 = t.x_step2 = 1;
    const std::int32_t s = axis_step(largest);
    set_ten_step_value_axis(t, s);
    t.x_label_count = 0;
    t.index_min = 1;
    t.index_max = 36;
    t.x_label_width = c.text_width("2006001");
    t.x_label_height = c.text_height("2006001");
    t.y_label_width = c.text_width("160");
    t.y_label_height = c.text_height("160");
    t.tick_len1 = 5;
    t.tick_len2 = 10;

    c.pen = {colour_black, 1, pen_solid};
    draw_chart_frame(t, c, title);
    c.pen = {rgb(128, 0, 128), 1, pen_dash};
    // The dashed guide stands at the value 5 * s, so at 20 for a step of 4. It uses the scale in
    // t, so it has to come after the axis has been set up.
    const std::int32_t mid_y = t.origin_y - nearest_px(static_cast<float>(5 * s) * t.y_scale);
    c.line(t.origin_x, mid_y, t.origin_x + nearest_px(t.plot_width), mid_y);
    c.pen = {colour_black, 1, pen_solid};

    const std::int32_t count = static_cast<std::int32_t>(entries.size());
    const std::int32_t text_h = c.text_height("100");
    point_i previous{};
    std::vector<axis_label> marks;
    // i is the 1-based place on the chart and f + i - 1 the 1-based entry, hence the index f + i -
    // 2. With f = 5 and 10 entries, i runs from 1 to 6 and reads values[4] to values[9]. An f
    // below 1 would index before the start; the caller raises it to 1.
    for (std::int32_t i = 1; i <= 36 && f + i - 1 <= count; ++i) {
        const std::int32_t v = values[static_cast<std::size_t>(f + i - 2)];
        const point_i p = draw_chart_point(t, c, i, v, 5, false);
        c.pen = {colour_black, 1, pen_solid};
        // The first point has no predecessor, and previous still holds its initial zeros there.
        if (i > 1) c.line(previous.x, previous.y, p.x, p.y);
        std::string text = std::to_string(v);
        // The numbers are only gathered here and drawn after the loop, so that no later line
        // segment runs over them.
        marks.push_back({p.x - c.text_width(text) / 2, p.y - text_h - 5, std::move(text)});
        previous = p;
    }
    draw_axis_labels(c, marks);
    // the issue of each point in two lines under it: 2006 over 001; where the
    // points stand closer than an issue is wide, a point whose issue would
    // touch the one written before it goes without, so none run together
    std::int32_t free_from = std::numeric_limits<std::int32_t>::min();
    // Here i counts from 0, so the index is f + i - 1; the same entries are visited as in the loop
    // above.
    for (std::int32_t i = 0; i <= 35 && f + i <= count; ++i) {
        const std::int32_t x = t.origin_x + nearest_px(static_cast<float>(i) * t.x_step2_px);
        const std::int32_t issue = entries[static_cast<std::size_t>(f + i - 1)].issue;
        const std::string text = std::to_string(issue);
        const std::string upper = issue == forecast_issue ? issue_label(issue) : text.substr(0, 4);
        // The length test comes first because substr(4, 3) throws on a text shorter than four
        // characters. The forecast entry has a label instead of a number and stays on one line.
        const std::string lower = issue == forecast_issue || text.size() <= 4 ? std::string() : text.substr(4, 3);
        const std::int32_t half = (std::max(c.text_width(upper), c.text_width(lower)) + 1) / 2;
        // Traced with half = 14: a label at x = 100 sets free_from to 118. A point at 125 would
        // start at 111 and is skipped, leaving free_from as it was; a point at 140 starts at 126
        // and is written.
        if (x - half < free_from) continue;
        centred(c, x, t.origin_y + 5, upper);
        if (!lower.empty()) centred(c, x, t.origin_y + 20, lower);
        free_from = x + half + 4;
    }
}

}  // namespace

void paint_single_value_charts(canvas& c, const std::vector<value_entry>& entries, std::int32_t f,
                               const std::string& value_text) {
    // The maximum is taken over all entries, not just the 36 shown, so the value axis keeps its
    // scale while the user scrolls. It starts at 0, which also serves an empty list.
    std::int32_t largest = 0;
    std::vector<std::int32_t> omissions;
    for (const value_entry& e : entries) {
        largest = std::max(largest, e.omission);
        omissions.push_back(e.omission);
    }
    // With no entries both loops end at once, and the frames and titles are still drawn.
    f = std::max(f, 1);
    const std::int32_t h = c.height();
    paint_entry_chart(c, h / 2 - 35, entries, omissions, largest, f, value_text + "的遗漏走势");
    // the amplitudes share the omissions' value axis
    paint_entry_chart(c, h - 35, entries, omission_amplitudes(entries), largest, f, value_text + "的遗漏振幅走势");
}

single_value_page::single_value_page(Tf_zbpxz* view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel("取值选择", this));
    cb_dgqzylzs = new QComboBox(this);
    cb_dgqzylzs->setObjectName("cb_dgqzylzs");
    cb_dgqzylzs->setMinimumContentsLength(6);
    row->addWidget(cb_dgqzylzs);
    row->addStretch(1);
    layout->addLayout(row);
    // The view is dereferenced here, so it must exist with its crosshair before this page is
    // built.
    i_dgqzylzs = new crosshair_picture(view->crosshair, this);
    i_dgqzylzs->setObjectName("i_dgqzylzs");
    i_dgqzylzs->setMinimumSize(400, 300);
    layout->addWidget(i_dgqzylzs, 1);
    sb_dgqzylzzs_h = new page_scroll_bar(Qt::Horizontal, this);
    sb_dgqzylzzs_h->setObjectName("sb_dgqzylzzs_h");
    sb_dgqzylzzs_h->setPageStep(paging_scroll_bar::large_change);
    layout->addWidget(sb_dgqzylzzs_h);

    connect(cb_dgqzylzs, &QComboBox::currentTextChanged, this, [this] { show_page(); });
    // Runs when the bar is moved on the page; show_page blocks the signal while it adjusts the bar
    // itself.
    connect(sb_dgqzylzzs_h, &QScrollBar::valueChanged, this, [this](int position) {
        first_ = position;
        paint();
    });
    connect(i_dgqzylzs, &crosshair_picture::resized, this, [this] { paint(); });
}

void single_value_page::fill_values(const std::vector<std::int32_t>& values) {
    // Clearing and refilling the box would each change the current text and run show_page, the
    // first time with no value at all. The block lasts until the function returns, so it covers
    // the index set at the end too.
    const QSignalBlocker block(cb_dgqzylzs);
    cb_dgqzylzs->clear();
    QStringList items;
    items.reserve(static_cast<qsizetype>(values.size()));
    for (const std::int32_t v : values) items.push_back(QString::number(v));
    cb_dgqzylzs->addItems(items);
    cb_dgqzylzs->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

// The value column is read from the view at the time of the call. After the view changes its
// column or its records, entries_ stays as it was until show_page runs again.
void single_value_page::collect() {
    const std::int32_t n = working_draw_data.RecordCount();
    const record_window all = recent_window(n, n);
    bool ok = false;
    // An empty box gives an empty text, which toInt refuses, so ok stays false and the entries are
    // emptied.
    const std::int32_t value = cb_dgqzylzs->currentText().toInt(&ok);
    // without a chosen value there is nothing to follow
    entries_ = ok ? collect_occurrences(window_values(0, all), window_values(view_->value_column, all), value)
                  : std::vector<value_entry>{};
    first_ = first_shown_entry(static_cast<std::int32_t>(entries_.size()));
}

void single_value_page::show_page() {
    collect();
    paint();
    // Without the block, setRange could overwrite first_ through the valueChanged handler. With
    // the bar at 80 and a new list of 50 entries, it would pull the bar to 50 and the handler
    // would store 50 as the first entry.
    const QSignalBlocker block(sb_dgqzylzzs_h);
    // The range is set before the value, since setValue clamps to the range in force. An empty
    // list gives the range 1 to 1.
    sb_dgqzylzzs_h->setRange(1, std::max<int>(static_cast<int>(entries_.size()), 1));
    sb_dgqzylzzs_h->setValue(first_);
}

void single_value_page::paint() {
    const std::string text = cb_dgqzylzs->currentText().toStdString();
    i_dgqzylzs->paint_with([&](canvas& c) { paint_single_value_charts(c, entries_, first_, text); });
}

}  // namespace luvaro
