/*
 * Sets up the choices for count charts and paints the chosen one. A click on a choice empties the
 * grid and goes through the base's show_chart back to draw, which turns the choice and the zone
 * count into a layout, fills the grid's rows from working_draw_data and paints them. Faults in the
 * layout or the rows are shown as text in the picture itself.
 */
#include "controls/ui/moredb_extend_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/more_charts_views.h"
#include "controls/ui/moredb_widgets.h"
#include "data/data_globals.h"
#include "platform/errors.h"

namespace luvaro {

moredb_extend_page::moredb_extend_page(chart_page& p, t_s_grid& grid, const chart_scroll_menu& menu,
                                       QTabWidget* tabs)
    : moredb_chart_page(p, grid, menu, tabs) {
    setObjectName("ts_extend");
    auto* gb_extend = new QGroupBox(this);
    gb_extend->setObjectName("gb_extend");
    auto* row = new QHBoxLayout(gb_extend);
    rb_extend_gsd = new QRadioButton("个数图", gb_extend);
    rb_extend_gsd->setObjectName("rb_extend_gsd");
    rb_extend_gsd->setChecked(true);
    rb_extend_fq = new QRadioButton("分区出号个数", gb_extend);
    rb_extend_fq->setObjectName("rb_extend_fq");
    cb_extend_fq = combo(gb_extend, "cb_extend_fq", number_items(2, 11), "3");
    rb_extend_hz = new QRadioButton("和值分布", gb_extend);
    rb_extend_hz->setObjectName("rb_extend_hz");
    // Hidden, so the user can't pick it, but choice still tests it first.
    rb_extend_hz->hide();
    row->addWidget(rb_extend_gsd);
    row->addWidget(rb_extend_fq);
    row->addWidget(cb_extend_fq);
    row->addWidget(new QLabel("区", gb_extend));
    row->addWidget(rb_extend_hz);
    parts.refresh = new QPushButton("刷新", gb_extend);
    parts.refresh->setObjectName("b_extend_refresh");
    row->addWidget(parts.refresh);
    row->addStretch();
    static_cast<QVBoxLayout*>(layout())->addWidget(gb_extend);
    for (QRadioButton* r : {rb_extend_gsd, rb_extend_fq, rb_extend_hz})
        connect(r, &QRadioButton::clicked, this, [this] { reset_chart(); });
    // The zone count matters only to the zone chart; under another choice a change here leaves the
    // chart and its scroll place alone.
    connect(cb_extend_fq, &QComboBox::currentIndexChanged, this, [this] {
        if (rb_extend_fq->isChecked()) reset_chart();
    });
    // Must follow the making of parts.refresh, which it connects, and makes the timer named below.
    build_chart("extend");
    parts.timer->setObjectName("t_extend");
}

extend_mode moredb_extend_page::choice() const {
    if (rb_extend_hz->isChecked()) return extend_mode::hz;
    if (rb_extend_fq->isChecked()) return extend_mode::fq;
    return extend_mode::gsd;
}

std::string moredb_extend_page::pick_text(std::int32_t offset) const { return extend_pick_text(choice(), offset); }

void moredb_extend_page::draw() {
    t_s_grid& g = *parts.grid;
    // An unusable choice yields an error text; returning here leaves parts.layout, which clicks
    // are read against, as it was.
    const auto chart = extend_layout(choice(), cb_extend_fq->currentText().toInt(), g.colour_sets[1], g.col_count);
    if (!chart) {
        paint_message(parts.image, chart.error());
        return;
    }
    parts.layout = chart->layout;
    // Column 1 is measured in the picture's own font with a sample text, so the layout's width for
    // it is replaced before the grid is filled.
    parts.layout.widths[1] = text_width(parts.image, qs(std::string(extend_numbers_sample)));
    const chart_row_maker rows = extend_rows(*chart, working_draw_data, g, position_count, extra_count);
    try {
        parts.image->paint_with([&](canvas& c) {
            fill_chart_page(g, parts.layout, working_draw_data, c.width(), c.height(), rows);
            // Works on the filled rows, so it has to stand between filling and painting.
            finish_extend_grid(g, chart->mode);
            g.Paint(c);
        });
    } catch (const error& e) {
        paint_message(parts.image, e.what());
    }
}

}  // namespace luvaro
