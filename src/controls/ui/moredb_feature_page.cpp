/*
 * Offers ten features of the drawn numbers as radio buttons and paints the trend chart of the
 * checked one. A click resets the chart through the base class, which calls draw; draw asks choice
 * for the mode, lays out a band for each position and extra number, and makes the rows from
 * working_draw_data as the grid asks for them. The mode also decides the text of a pick.
 */
#include "controls/ui/moredb_feature_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "controls/more_charts_views.h"
#include "controls/ui/moredb_widgets.h"
#include "data/data_globals.h"

namespace luvaro {

moredb_feature_page::moredb_feature_page(chart_page& p, t_s_grid& grid, const chart_scroll_menu& menu,
                                         QTabWidget* tabs)
    : moredb_chart_page(p, grid, menu, tabs) {
    setObjectName("ts_whfb");
    auto* gb_whfb = new QGroupBox(this);
    gb_whfb->setObjectName("gb_whfb");
    // the ten choices in two rows of five, 刷新 beside them: in one row they
    // made the page wider than the least window
    auto* rows = new QGridLayout(gb_whfb);
    const char* names[] = {"rb_txfb_wh",   "rb_txfb_jo",   "rb_txfb_zh",   "rb_txfb_c3ys", "rb_txfb_c4ys",
                           "rb_txfb_c5ys", "rb_txfb_c6ys", "rb_txfb_c7ys", "rb_txfb_c8ys", "rb_txfb_c9ys"};
    const char* captions[] = {"分位图",   "奇偶",     "质合",     "除三余数", "除四余数",
                              "除五余数", "除六余数", "除七余数", "除八余数", "除九余数"};
    // The button's index gives its place: k = 7 is 除七余数, in row 7 / 5 = 1 and column 7 % 5 = 2.
    // names and captions must stay in the same order as each other.
    for (std::size_t k = 0; k < txfb_radios.size(); ++k) {
        txfb_radios[k] = new QRadioButton(captions[k], gb_whfb);
        txfb_radios[k]->setObjectName(names[k]);
        rows->addWidget(txfb_radios[k], static_cast<int>(k / 5), static_cast<int>(k % 5));
        // clicked comes only from the user; toggled would fire for the button being unchecked as
        // well and reset the chart twice.
        connect(txfb_radios[k], &QRadioButton::clicked, this, [this] { reset_chart(); });
    }
    txfb_radios[0]->setChecked(true);
    parts.refresh = new QPushButton("刷新", gb_whfb);
    parts.refresh->setObjectName("b_txfb_refresh");
    rows->addWidget(parts.refresh, 0, 5);
    // The empty column 6 takes the spare width, so the buttons stay together at the left.
    rows->setColumnStretch(6, 1);
    static_cast<QVBoxLayout*>(layout())->addWidget(gb_whfb);
    build_chart("whfb");
    parts.timer->setObjectName("T_whfb");
}

whfb_mode moredb_feature_page::choice() const {
    // The index is cast straight to whfb_mode, so the order of the buttons must match the order of
    // the enum's values.
    for (std::size_t k = 0; k < txfb_radios.size(); ++k)
        if (txfb_radios[k]->isChecked()) return static_cast<whfb_mode>(k);
    return whfb_mode::wh;
}

std::string moredb_feature_page::pick_text(std::int32_t offset) const { return whfb_pick_text(choice(), offset); }

void moredb_feature_page::draw() {
    const tcpstyle& game = game_table[current_game];
    const whfb_mode mode = choice();
    const int bands = position_count + extra_count;
    t_s_grid& g = *parts.grid;
    const auto layout = whfb_layout(mode, band_captions(game_position_names(), extra_count, game.extra_label),
                                    g.colour_sets[1], g.col_count);
    // No layout means nothing is filled, and parts.layout keeps its last value.
    if (!layout) {
        paint_message(parts.image, "本玩法的号码位置太多，图表放不下");
        return;
    }
    parts.layout = *layout;
    parts.image->paint_with([&](canvas& c) {
        fill_chart_page(g, parts.layout, working_draw_data, c.width(), c.height(),
                        [&](std::int32_t rec) { return whfb_row(mode, working_draw_data.Record(rec), bands); });
        g.Paint(c);
    });
}

}  // namespace luvaro
