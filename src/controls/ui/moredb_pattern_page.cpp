/*
 * Lists the whole working history with one pattern code per number; which pattern is shown comes
 * from eight radio buttons and a divisor box. A change of either goes to rebuild, which reads the
 * choice back from the buttons, lets pattern_table turn the shared draw data into a cell_table and
 * hands that to show_table. The constructor leaves the table empty, so rebuild has to run once
 * before there is anything to see.
 */
#include "controls/ui/moredb_pattern_page.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/more_charts_views.h"
#include "controls/ui/moredb_widgets.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"

namespace luvaro {

moredb_pattern_page::moredb_pattern_page(QWidget* parent) : QWidget(parent) {
    setObjectName("ts_zhxt");
    auto* v = new QVBoxLayout(this);
    // Two rows of choices: in one the page is wider than the least window and
    // the table's own scroll bar lies past its edge.
    auto* first = new QHBoxLayout;
    auto* row = new QHBoxLayout;
    // Object names, captions, buttons and zhxt_pattern values share one index, so a change of
    // order must be made in all of them together.
    const char* names[] = {"rb_zhxt_dx",   "rb_zhxt_dzx",  "rb_zhxt_jo",   "rb_zhxt_zh",
                           "rb_zhxt_c3ys", "rb_zhxt_c4ys", "rb_zhxt_c5ys", "rb_zhxt_cnys"};
    const std::array<std::string, 8> captions = zhxt_captions(false);
    auto* group = new QButtonGroup(this);
    for (std::size_t k = 0; k < zhxt_radios.size(); ++k) {
        zhxt_radios[k] = new QRadioButton(QString::fromStdString(captions[k]), this);
        zhxt_radios[k]->setObjectName(names[k]);
        group->addButton(zhxt_radios[k]);
        (k < 4 ? first : row)->addWidget(zhxt_radios[k]);
        // clicked is emitted for a user's press and not for setChecked, so the first button can be
        // preset below without a rebuild.
        connect(zhxt_radios[k], &QRadioButton::clicked, this, [this] { rebuild(); });
    }
    zhxt_radios[0]->setChecked(true);
    cb_zhxt_cnys = combo(this, "cb_zhxt_cnys", number_items(6, 10), "6");
    row->addWidget(cb_zhxt_cnys);
    row->addWidget(new QLabel("余数", this));
    row->addStretch();
    connect(cb_zhxt_cnys, &QComboBox::currentIndexChanged, this, [this] {
        // The divisor counts only for the last pattern; under the other seven a new divisor waits
        // until that button is pressed.
        if (zhxt_radios[7]->isChecked()) rebuild();
    });
    first->addStretch();
    v->addLayout(first);
    v->addLayout(row);
    Label14 = new QLabel(QString::fromStdString(zhxt_legend(false)), this);
    Label14->setObjectName("Label14");
    Label14->setWordWrap(true);
    v->addWidget(Label14);
    sg_zhxt = make_table(this, "sg_zhxt");
    v->addWidget(sg_zhxt);
}

// The position of the checked button is cast straight to the enum, with dx as the answer when none
// is checked.
zhxt_pattern moredb_pattern_page::choice() const {
    for (std::size_t k = 0; k < zhxt_radios.size(); ++k)
        if (zhxt_radios[k]->isChecked()) return static_cast<zhxt_pattern>(k);
    return zhxt_pattern::dx;
}

// Captions and legend are set anew on each call because the game may have changed since the last
// one; a main_max of 9 keeps the short captions, 10 already takes the wide ones.
void moredb_pattern_page::rebuild(const std::function<void()>& between_rows) {
    // the captions of the game in force: a two-digit number's patterns are its last digit's
    const bool wide = main_max > 9;
    const std::array<std::string, 8> captions = zhxt_captions(wide);
    for (std::size_t k = 0; k < zhxt_radios.size(); ++k) zhxt_radios[k]->setText(QString::fromStdString(captions[k]));
    Label14->setText(QString::fromStdString(zhxt_legend(wide)));
    const tcpstyle& game = game_table[current_game];
    show_table(sg_zhxt, pattern_table(working_draw_data, position_count, extra_count,
                                      band_captions(game_position_names(), extra_count, game.extra_label),
                                      choice(), cb_zhxt_cnys->currentText().toInt()),
               between_rows);
}

}  // namespace luvaro
