/*
 * Draws the omission series of one chosen number as a single-value chart, on one page for the
 * game's own numbers and on another for the extra numbers. Each page keeps the series and the
 * 1-based index of the first point shown. Its on_show rebuilds both from the working history and
 * paints, while scrolling, paging or resizing reuses the kept series and paints again. The first
 * page can also load its series into the working history for the indicator analysis view, for as
 * long as that view is open.
 */
#include "trend/ui/digit_trend_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/analysis_globals.h"
#include "analysis/ui/single_value_page.h"
#include "analysis/ui/tf_zbpxz.h"
#include "controls/more_charts.h"
#include "data/data_globals.h"
#include "platform/ui/scroll_bars.h"
#include "trend/data_tables.h"

namespace luvaro {

namespace {

std::vector<value_entry> entries_of(const omission_series& s) {
    std::vector<value_entry> e;
    e.reserve(s.points.size());
    for (const omission_point& p : s.points) e.push_back({p.issue, p.omission});
    return e;
}

QComboBox* number_combo(const char* name, int lo, int hi, QWidget* parent) {
    auto* cb = new QComboBox(parent);
    cb->setObjectName(name);
    for (int v = lo; v <= hi; ++v) cb->addItem(QString::number(v));
    cb->setCurrentIndex(0);
    return cb;
}

}  // namespace

digit_trend_page::digit_trend_page(picture_crosshair& cross, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    i_dgqzylzs = new crosshair_picture(cross, this);
    i_dgqzylzs->setObjectName("i_dgqzylzs");
    i_dgqzylzs->setMinimumSize(400, 300);
    layout->addWidget(i_dgqzylzs, 1);
    sb_dgqzylzs_h = new page_scroll_bar(Qt::Horizontal, this);
    sb_dgqzylzs_h->setObjectName("sb_dgqzylzs_h");
    sb_dgqzylzs_h->setPageStep(paging_scroll_bar::large_change);
    // Points are counted from 1, so the bar rests at 1 before a series is loaded; set before the
    // connection below, this paints nothing.
    sb_dgqzylzs_h->setRange(1, 1);
    layout->addWidget(sb_dgqzylzs_h);
    auto* gb = new QGroupBox(this);
    gb->setObjectName("gb_dgqzylzs");
    auto* row = new QHBoxLayout(gb);
    row->addWidget(new QLabel("数字", gb));
    // filled with the game's numbers when the page shows
    cb_dgqzylzs = new QComboBox(gb);
    cb_dgqzylzs->setObjectName("cb_dgqzylzs");
    cb_dgqzylzs->setMinimumContentsLength(2);
    row->addWidget(cb_dgqzylzs);
    Button42 = new QPushButton("指标剖析", gb);
    Button42->setObjectName("Button42");
    row->addWidget(Button42);
    row->addStretch(1);
    layout->addWidget(gb);

    // Refilling the list inside on_show does not come back here, because offer_game_numbers blocks
    // the combo's signals while it works.
    connect(cb_dgqzylzs, &QComboBox::currentIndexChanged, this, [this] { on_show(); });
    connect(sb_dgqzylzs_h, &QScrollBar::valueChanged, this, [this](int position) {
        first_ = position;
        paint();
    });
    connect(i_dgqzylzs, &crosshair_picture::resized, this, [this] { paint(); });
    connect(Button42, &QPushButton::clicked, this, [this] { dissect(); });
}

// Compares the wanted numbers with the items by count, number and text, and refills the list when
// one of them differs. The count is compared first, so the loop never indexes past the end of
// numbers.
void digit_trend_page::offer_game_numbers() {
    const std::vector<offered_number> numbers = omission_page_numbers(main_min, main_max);
    bool same = cb_dgqzylzs->count() == static_cast<int>(numbers.size());
    for (int k = 0; same && k < cb_dgqzylzs->count(); ++k)
        same = cb_dgqzylzs->itemData(k).toInt() == numbers[static_cast<std::size_t>(k)].number &&
               cb_dgqzylzs->itemText(k).toStdString() == numbers[static_cast<std::size_t>(k)].text;
    // The same game keeps the player's choice.
    if (same) return;
    // clear(), the first addItem and setCurrentIndex can each change the current index; unblocked,
    // they would run on_show again on a half-filled list.
    const QSignalBlocker quiet(cb_dgqzylzs);
    cb_dgqzylzs->clear();
    for (const offered_number& n : numbers) cb_dgqzylzs->addItem(QString::fromStdString(n.text), n.number);
    const std::int32_t open = opening_number(working_history_span(), position_count, main_min, main_max);
    // A number that is not in the list gives findData's -1, which leaves no item selected;
    // chosen_number then returns 0 and the chart's caption is empty.
    cb_dgqzylzs->setCurrentIndex(cb_dgqzylzs->findData(open));
}

std::int32_t digit_trend_page::chosen_number() const { return cb_dgqzylzs->currentData().toInt(); }

// Order matters: the list must fit the game before chosen_number is read, and the series must
// exist before its first point and the bar's range are worked out.
void digit_trend_page::on_show() {
    offer_game_numbers();
    series_ = digit_omission_series(working_history_span(), position_count, chosen_number());
    first_ = first_point_shown(static_cast<std::int32_t>(series_.points.size()));
    paint();
    // Unblocked, setRange could overwrite first_: with the bar at 165 and a new series of 50
    // points it would clamp to 50, and the valueChanged handler would store 50 before setValue
    // reads first_. The range ends at 1 for an empty series.
    const QSignalBlocker quiet(sb_dgqzylzs_h);
    sb_dgqzylzs_h->setRange(1, std::max<int>(static_cast<int>(series_.points.size()), 1));
    sb_dgqzylzs_h->setValue(first_);
}

void digit_trend_page::paint() {
    const std::string digit = cb_dgqzylzs->currentText().toStdString();
    const std::vector<value_entry> entries = entries_of(series_);
    // The lambda refers to locals of paint, so it may run only while paint has not returned.
    i_dgqzylzs->paint_with([&](canvas& c) { paint_single_value_charts(c, entries, first_, digit); });
}

// Copies the omissions into series points, loads them in place of the working history and opens
// the view on them. It does nothing when there is no view.
void digit_trend_page::dissect() {
    Tf_zbpxz* view = standalone_zbpxz();
    if (view == nullptr) return;
    if (view->isVisible()) view->close();
    std::vector<series_point> points;
    for (const omission_point& p : series_.points) points.push_back({p.issue, {}, p.omission});
    // An empty series is replaced by one point of issue 0 and omission 0, so load_series gets at
    // least one point.
    if (points.empty()) points.push_back({0, {}, 0});
    // The series stands in the working history while the view looks at it.
    working_history_aside aside;
    // aside is declared before this load and lives to the end of dissect, so the working history
    // is put back after show_modal returns.
    load_series(points, position_count);
    view->qz_from = 0;
    // The value range runs from 0 to the largest omission, such as 0..47. Without a positive one
    // it ends at position_count - 1, which is 2 for three positions.
    view->qz_to = series_.largest > 0 ? series_.largest : position_count - 1;
    const QString name = "数字" + cb_dgqzylzs->currentText() + "的遗漏";
    view->setWindowTitle(name);
    view->zb_name = name;
    // The series is no indicator.
    cur_zb_code.clear();
    cur_zb_gs.clear();
    // The cursor goes to 36 records before the last one; this must follow load_series, which
    // brings the records, and precede LoadIndicator.
    working_draw_data.Last();
    working_draw_data.MoveBy(-36);
    view->LoadIndicator();
    view->show_modal();
}

extra_trend_page::extra_trend_page(picture_crosshair& cross, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    i_fhylzs = new crosshair_picture(cross, this);
    i_fhylzs->setObjectName("i_fhylzs");
    i_fhylzs->setMinimumSize(400, 300);
    layout->addWidget(i_fhylzs, 1);
    auto* gb = new QGroupBox(this);
    gb->setObjectName("gb_fhylzs");
    auto* row = new QHBoxLayout(gb);
    row->addWidget(new QLabel("副区号码选择", gb));
    // The items start at 1 without a gap, so on_show gets the number as index + 1.
    cb_fhylzs = number_combo("cb_fhylzs", 1, 12, gb);
    row->addWidget(cb_fhylzs);
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, gb);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    Button19 = button("Button19", "上一页");
    Button20 = button("Button20", "下一页");
    Button21 = button("Button21", "上一条");
    Button43 = button("Button43", "下一条");
    layout->addWidget(gb, 0, Qt::AlignHCenter);

    // The count is read at the click, not at the connection, so it fits the series of the last
    // on_show.
    const auto count = [this] { return static_cast<std::int32_t>(series_.points.size()); };
    connect(cb_fhylzs, &QComboBox::currentIndexChanged, this, [this] { on_show(); });
    connect(Button19, &QPushButton::clicked, this, [this] { move_to(page_back(first_)); });
    connect(Button20, &QPushButton::clicked, this, [this, count] { move_to(page_forward(first_, count())); });
    connect(Button21, &QPushButton::clicked, this, [this] { move_to(step_back(first_)); });
    connect(Button43, &QPushButton::clicked, this, [this, count] { move_to(step_forward(first_, count())); });
    connect(i_fhylzs, &crosshair_picture::resized, this, [this] { paint(); });
}

void extra_trend_page::on_show() {
    series_ = extra_omission_series(working_history_span(), position_count, extra_count, cb_fhylzs->currentIndex() + 1);
    first_ = first_point_shown(static_cast<std::int32_t>(series_.points.size()));
    paint();
}

void extra_trend_page::move_to(std::int32_t first) {
    // The backward moves are given no count or limit here, so the lower bound of 1 is enforced in
    // this place; the forward moves get the series length.
    first_ = std::max(first, 1);
    paint();
}

void extra_trend_page::paint() {
    const std::string n = cb_fhylzs->currentText().toStdString();
    const std::vector<value_entry> entries = entries_of(series_);
    i_fhylzs->paint_with([&](canvas& c) { paint_single_value_charts(c, entries, first_, n); });
}

}  // namespace luvaro
