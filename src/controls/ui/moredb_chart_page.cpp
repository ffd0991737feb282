/*
 * Drives a scrolling chart picture over a t_s_grid, for pages that supply draw and may supply
 * pick_text. A derived constructor first adds its row of choices and sets parts.refresh, then
 * calls build_chart, which connects the widgets. Bar moves change the grid or the current record
 * of working_draw_data and then draw; the timer only moves the vertical bar and so takes the same
 * path. filling_ mutes the bar handlers while show_chart sets the bars itself.
 */
#include "controls/ui/moredb_chart_page.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/more_charts_views.h"
#include "controls/ui/moredb_widgets.h"
#include "data/data_globals.h"
#include "platform/ui/scroll_bars.h"

namespace luvaro {

// parts and menu_ are references to the owner's records, so those must outlive the page.
moredb_chart_page::moredb_chart_page(chart_page& p, t_s_grid& grid, const chart_scroll_menu& menu, QTabWidget* tabs)
    : QWidget(tabs), parts(p), menu_(menu), tabs_(tabs) {
    parts.sheet = this;
    parts.grid = &grid;
    // Derived constructors cast layout() to QVBoxLayout, so this layout must exist before they
    // run.
    new QVBoxLayout(this);
}

std::string moredb_chart_page::pick_text(std::int32_t) const { return {}; }

void moredb_chart_page::build_chart(const char* suffix) {
    chart_page& p = parts;
    const std::string s = suffix;
    p.image = new image_view(this);
    p.image->setObjectName(qs("i_" + s));
    p.image->setContextMenuPolicy(Qt::CustomContextMenu);
    p.v = new page_scroll_bar(Qt::Vertical, this);
    p.v->setObjectName(qs("sb_" + s + "_v"));
    p.h = new page_scroll_bar(Qt::Horizontal, this);
    p.h->setObjectName(qs("sb_" + s + "_h"));
    p.v->setPageStep(10);
    p.h->setSingleStep(10);
    p.h->setPageStep(50);
    auto* g = new QGridLayout;
    g->addWidget(p.image, 0, 0);
    g->addWidget(p.v, 0, 1);
    g->addWidget(p.h, 1, 0);
    static_cast<QVBoxLayout*>(layout())->addLayout(g, 1);
    p.timer = new QTimer(this);
    p.timer->setInterval(1000);
    connect(p.timer, &QTimer::timeout, this, [this] { tick(); });
    connect(p.refresh, &QPushButton::clicked, this, [this] { draw(); });
    connect(p.h, &QScrollBar::valueChanged, this, [this](int value) {
        if (filling_) return;
        parts.grid->scroll_x = value;
        draw();
    });
    connect(p.v, &QScrollBar::valueChanged, this, [this](int value) {
        if (filling_) return;
        // With no records the bar's range is still 1 to 1, so this test keeps SetRecNo from being
        // called for a record that isn't there.
        if (value >= 1 && value <= working_draw_data.RecordCount()) working_draw_data.SetRecNo(value);
        parts.grid->top_record = working_draw_data.RecNo();
        draw();
    });
    connect(p.image, &image_view::mouse_pressed, this,
            [this](point_i at, Qt::MouseButton button) { click(at, button); });
    connect(p.image, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_.menu->popup(parts.image->mapToGlobal(at)); });
}

void moredb_chart_page::show_chart() {
    chart_page& p = parts;
    // Painting comes first; the bars then take their range and place from the grid as the drawing
    // left it.
    draw();
    filling_ = true;
    p.v->setRange(1, std::max(1, working_draw_data.RecordCount()));
    p.v->setValue(std::max(1, p.grid->top_record));
    p.h->setRange(1, chart_scroll_width(p.grid->total_width, p.image->width()));
    p.h->setValue(1);
    filling_ = false;
}

void moredb_chart_page::reset_chart() {
    parts.grid->Reset();
    show_chart();
}

void moredb_chart_page::click(point_i at, Qt::MouseButton button) {
    t_s_grid& g = *parts.grid;
    const auto [c, r] = g.CellAt(at);
    if (chart_click(g, parts.layout, c, r, button == Qt::LeftButton,
                    [this](std::int32_t offset) { return pick_text(offset); }))
        draw();
}

void moredb_chart_page::tick() {
    if (tabs_->currentWidget() != this) {
        parts.timer->stop();
        menu_.stop->setChecked(true);
        menu_.start->setChecked(false);
        return;
    }
    // The bar's valueChanged handler does the drawing: at 50 with down checked it goes to 51,
    // which becomes the record number. At either end the bar clamps the value, nothing is emitted
    // and no drawing follows.
    parts.v->setValue(parts.v->value() + (menu_.down->isChecked() ? 1 : -1));
}

}  // namespace luvaro
