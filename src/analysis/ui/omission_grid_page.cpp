/*
 * Shows a run of draws as a table of hits and gaps with statistics rows below it, and lets the
 * user pick one value. A changed choice on the page leads to fill(), which builds the table from
 * the view's value column and range, sets the zones and hands the contents to the model. The model
 * turns the table into texts; the delegate paints them and asks the page for the zones, type
 * filter, ball mode and picked value. The picked value, row count and top row are kept in the
 * view, so the page holds no copy of them.
 */
#include "analysis/ui/omission_grid_page.h"

#include <QEvent>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "analysis/occurrence_statistics.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "controls/chart_painters.h"
#include "controls/ui/qt_canvas.h"
#include "data/data_globals.h"
#include "platform/notifier.h"
#include "platform/ui/tf_formwait.h"

namespace luvaro {

namespace {

// Indexed by the model row minus data_rows(), so the order must stay in step with the switch in
// data().
const char* const stat_captions[6] = {"选号区", "出现次数", "最大遗漏", "平均遗漏", "上次遗漏", "本次遗漏"};

QColor colour(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return QColor(r, g, b); }

}  // namespace

// ---------------------------------------------------------------- model

void omission_grid_model::set_contents(contents c) {
    // Both the number of rows and the number of columns can change, so the whole model is reset
    // and attached views drop their old indexes.
    beginResetModel();
    c_ = std::move(c);
    filled_ = true;
    endResetModel();
}

void omission_grid_model::clear() {
    beginResetModel();
    c_ = {};
    // With filled_ false both counts are 0; an empty table alone would still give the six
    // statistics rows and five fixed columns.
    filled_ = false;
    endResetModel();
}

int omission_grid_model::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !filled_) return 0;
    // The draws and then six statistics rows: 100 draws give model rows 0 to 105, with the pick
    // row at 100.
    return data_rows() + 6;
}

int omission_grid_model::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !filled_) return 0;
    // Three leading columns and two trailing ones surround the values, so 36 values give 41
    // columns.
    return value_columns() + 5;
}

QVariant omission_grid_model::data(const QModelIndex& index, int role) const {
    // The bounds are checked against the current counts, so after clear() every index yields an
    // empty value before the table is touched.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = index.row(), col = index.column(), n = value_columns();
    const omission_table& t = c_.table;
    if (row < data_rows()) {
        const auto r = static_cast<std::size_t>(row);
        const omission_row& d = t.rows[r];
        if (col == 0) return QString::fromStdString(issue_label(c_.issues[r]));
        if (col == 1) return QString::fromStdString(c_.draw_texts[r]);
        if (col == 2) return QString::number(d.value);
        // Value columns start at model column 3, so the table's column index is the model column
        // minus 3.
        if (col < n + 3) return QString::number(d.cells[static_cast<std::size_t>(col - 3)]);
        // A negative hit means the draw hit no value column, and both trailing columns stay empty.
        // With hit 5 in model row 9 they hold 8, the hit's model column, and 10, the row counted
        // from 1.
        if (d.hit < 0) return QString();
        return col == n + 3 ? QString::number(d.hit + 3) : QString::number(row + 1);
    }
    // From here s runs from 0, the pick row, to 5, the current gaps; the default case below stands
    // for 5.
    const int s = row - data_rows();
    if (col == 0) return QString::fromUtf8(stat_captions[s]);
    if (col < 3 || col >= n + 3) return QString();
    const auto c = static_cast<std::size_t>(col - 3);
    switch (s) {
        case 0: return QString::number(t.order[c]);
        case 1: return QString::number(t.stats[c].occurrences);
        case 2: return QString::number(t.stats[c].largest);
        case 3: return QString::number(t.stats[c].average);
        case 4: return QString::number(t.stats[c].last);
        default: return QString::number(t.current[c]);
    }
}

QVariant omission_grid_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section >= 0 && section < rowCount() ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= columnCount()) return {};
    if (section == 0) return QString("期号");
    if (section == 1) return QString("开奖号");
    if (section == 2) return QString("指标值");
    // Captions follow the chosen column order, not the numeric one; the two trailing columns get
    // an empty caption.
    if (section < value_columns() + 3) return QString::number(c_.table.order[static_cast<std::size_t>(section - 3)]);
    return QString();
}

// ---------------------------------------------------------------- painting

void omission_grid_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const omission_grid_model* m = page_->model;
    const omission_table& t = m->table();
    const int row = index.row(), col = index.column(), n = m->value_columns(), data = m->data_rows();
    const QRect r = option.rect;
    const QString text = index.data().toString();
    painter->save();
    // The text and the joining line can reach past the cell, so painting is clipped to it until
    // restore().
    painter->setClipRect(r);
    const QFontMetrics fm(option.font);
    painter->setFont(option.font);
    const auto print = [&](const QColor& c) {
        painter->setPen(c);
        // drawText takes a baseline, hence the ascent on top of the 4 pixel margin. In a cell 20
        // wide a text of 14 starts 3 pixels in.
        painter->drawText(r.left() + (r.width() - fm.horizontalAdvance(text)) / 2, r.top() + 4 + fm.ascent(), text);
    };
    // Draws the ball on an image of the cell's size filled with the background, then copies it to
    // the cell. Modes 0 and 1 use ball style 4, higher modes style 1; the result tells whether the
    // number belongs on the ball, which holds for modes 0 and 2.
    const auto hit_mark = [&](const QColor& background) {
        const std::uint8_t mode = page_->ball_mode();
        QImage cell(r.size(), QImage::Format_RGB32);
        cell.fill(background);
        {
            qt_canvas c(cell);
            draw_ball(c, {0, 0, r.width(), r.height()}, mode <= 1 ? 4 : 1, 0);
        }
        painter->drawImage(r.topLeft(), cell);
        return mode == 0 || mode == 2;
    };
    // Rows below the pick row alternate between two colours by the parity of the model row.
    if (row > data) {
        painter->fillRect(r, (row + 1) % 2 == 1 ? colour(176, 240, 182) : colour(236, 176, 240));
        print(Qt::black);
    } else {
        painter->fillRect(r, Qt::white);
        if (col == 0)
            print(colour(0, 0, 255));
        else if (col == 1)
            print(qcolour(colour_text_red));
        else if (col == 2)
            print(qcolour(colour_text_violet));
        else if (col < n + 3) {
            const auto c = static_cast<std::size_t>(col - 3);
            if (row == data) {
                // Only the picked value is drawn in the pick row, and its number is printed in
                // every ball mode because the result of hit_mark is not used. The other value
                // cells stay white although data() has a text for them.
                if (t.order[c] == page_->picked_value()) {
                    hit_mark(Qt::white);
                    print(Qt::white);
                }
            } else {
                // Zones are indexed by value column, so the vector must be as long as the table's
                // order; fill() sets both from the same order.
                const QColor zone =
                    page_->zones[c] % 2 == 0 ? colour(255, 219, 247) : colour(231, 239, 255);
                painter->fillRect(r, zone);
                const omission_row& d = t.rows[static_cast<std::size_t>(row)];
                // A column refused by the type filter keeps its zone colour but shows neither gap
                // nor ball.
                if (page_->cell_passes(static_cast<int>(c))) {
                    if (d.hit == static_cast<std::int32_t>(c)) {
                        if (hit_mark(zone)) print(colour(252, 254, 216));
                    } else {
                        print(colour(53, 96, 142));
                    }
                }
                // The line ignores the type filter and is drawn after the cell's text, so it also
                // runs across filtered columns and over the balls.
                if (page_->cb_showzx->isChecked() && d.hit >= 0) {
                    // every value cell draws the whole line, clipped to itself,
                    // so the neighbouring cells do not paint it away
                    const QTableView* v = page_->sg_ylfbd;
                    // The centre of a row's hit cell in viewport coordinates, the same ones
                    // option.rect uses. The row must have a hit, which the conditions below check
                    // first.
                    const auto centre = [&](int at) {
                        return v->visualRect(m->index(at, t.rows[static_cast<std::size_t>(at)].hit + 3)).center();
                    };
                    painter->setPen(QPen(Qt::black, 1));
                    const QPoint here = centre(row);
                    // Each row draws its half of the chain, one segment up and one down; a
                    // neighbour without a hit leaves a break.
                    if (row > 0 && t.rows[static_cast<std::size_t>(row - 1)].hit >= 0)
                        painter->drawLine(centre(row - 1), here);
                    if (row + 1 < data && t.rows[static_cast<std::size_t>(row + 1)].hit >= 0)
                        painter->drawLine(here, centre(row + 1));
                }
            }
        }
    }
    painter->restore();
}

// ---------------------------------------------------------------- page

ylfbd_page::ylfbd_page(Tf_zbpxz* view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* box = new QWidget(this);
    box->setObjectName("gb_ylfbd");
    // Two lines of choices: in one the page would be wider than the view
    // beside 指标剖析's tree.
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto* row = new QHBoxLayout;
    rows->addLayout(row);
    // Captures row by reference, so pointing row at a second layout below moves the later combos
    // to the second line.
    const auto combo = [&](const char* name, const char* label) {
        if (label != nullptr) row->addWidget(new QLabel(label, box));
        auto* c = new QComboBox(box);
        c->setObjectName(name);
        row->addWidget(c);
        return c;
    };
    cb_specshow = combo("cb_specshow", "按类型显示");
    cb_specshow->addItems({"显示全部", "显示奇数号", "显示偶数号", "显示质数号", "显示合数号", "显示0路号",
                           "显示1路号", "显示2路号"});
    cb_sortaccofq = combo("cb_sortaccofq", "按类型排序");
    cb_sortaccofq->addItems({"常规顺序", "按质合", "按奇偶"});
    // Three fixed items come first, so the item for remainder k has index k, from 3 to 20. fill()
    // passes that index on as the column order, so an inserted item would shift the meaning of
    // those after it.
    for (int k = 3; k <= 20; ++k) cb_sortaccofq->addItem(QString("按除%1余数").arg(k));
    cb_fq = combo("cb_fq", "常规顺序分区");
    // fill() reads the text of this combo as a number, so the items must stay plain digits.
    for (int k = 2; k <= 15; ++k) cb_fq->addItem(QString::number(k));
    row->addStretch(1);
    row = new QHBoxLayout;
    rows->addLayout(row);
    cb_ylfbd_startfrom = combo("cb_ylfbd_startfrom", nullptr);
    row->addWidget(new QLabel("<=分析区域<=", box));
    cb_ylfbd_to = new QComboBox(box);
    cb_ylfbd_to->setObjectName("cb_ylfbd_to");
    row->addWidget(cb_ylfbd_to);
    cb_ylfbd_cell_width = combo("cb_ylfbd_cell_width", "单元格宽度");
    for (int k = 10; k <= 40; ++k) cb_ylfbd_cell_width->addItem(QString::number(k));
    // Set before the signals are connected, so it starts no computation while the page is still
    // being built.
    cb_ylfbd_cell_width->setCurrentText("20");
    cb_showzx = new QCheckBox("显示折线图", box);
    cb_showzx->setObjectName("cb_showzx");
    row->addWidget(cb_showzx);
    b_ylfbd = new QPushButton("刷新", box);
    b_ylfbd->setObjectName("b_ylfbd");
    row->addWidget(b_ylfbd);
    row->addStretch(1);
    layout->addWidget(box);

    model = new omission_grid_model(this);
    sg_ylfbd = new QTableView(this);
    sg_ylfbd->setObjectName("sg_ylfbd");
    sg_ylfbd->setModel(model);
    sg_ylfbd->setItemDelegate(new omission_grid_delegate(this, sg_ylfbd));
    sg_ylfbd->verticalHeader()->hide();
    sg_ylfbd->verticalHeader()->setDefaultSectionSize(20);
    sg_ylfbd->verticalHeader()->setMinimumSectionSize(10);
    // Lets the two trailing columns shrink to width 0 in fill().
    sg_ylfbd->horizontalHeader()->setMinimumSectionSize(0);
    sg_ylfbd->horizontalHeader()->setHighlightSections(false);
    sg_ylfbd->horizontalHeader()->setStyleSheet("QHeaderView::section { background-color: rgb(255,203,179); color: black; }");
    sg_ylfbd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg_ylfbd->setSelectionMode(QAbstractItemView::SingleSelection);
    sg_ylfbd->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    sg_ylfbd->setWordWrap(false);
    // Mouse presses in a table arrive at its viewport, not at the table itself, so the filter sits
    // there.
    sg_ylfbd->viewport()->installEventFilter(this);
    layout->addWidget(sg_ylfbd, 1);

    for (QComboBox* c : {cb_ylfbd_startfrom, cb_ylfbd_to, cb_specshow, cb_fq, cb_ylfbd_cell_width, cb_sortaccofq})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!loading_) recompute();
        });
    // clicked is sent for the user's action only, so setting the box from code starts no
    // computation.
    connect(cb_showzx, &QCheckBox::clicked, this, [this] { recompute(); });
    connect(b_ylfbd, &QPushButton::clicked, this, [this] { fill(); });
    // The table scrolls by whole rows, so the bar's value is a model row; the view counts the
    // header as row 0, hence the 1 added.
    connect(sg_ylfbd->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int v) { view_->ylfbd_top_row = v + 1; });
}

std::int32_t ylfbd_page::picked_value() const { return view_->state.picked_value; }
std::uint8_t ylfbd_page::ball_mode() const { return view_->ball_mode; }

// Takes the index of a value column, without the three leading model columns, and tests the value
// shown there.
bool ylfbd_page::cell_passes(int value_column) const {
    return passes_type_filter(cb_specshow->currentIndex(), model->table().order[static_cast<std::size_t>(value_column)]);
}

void ylfbd_page::load_issues() {
    // Clearing, filling and selecting each change a combo's index. The flag keeps those signals
    // from recomputing on half-filled lists; the caller has to start the computation afterwards.
    loading_ = true;
    QStringList items;
    items.reserve(static_cast<qsizetype>(view_->state.issues.size()));
    for (const std::int32_t issue : view_->state.issues) items << QString::number(issue);
    for (QComboBox* c : {cb_ylfbd_startfrom, cb_ylfbd_to}) {
        c->clear();
        c->addItems(items);
    }
    cb_ylfbd_startfrom->setCurrentIndex(view_->state.from_index);
    cb_ylfbd_to->setCurrentIndex(view_->state.to_index);
    loading_ = false;
}

void ylfbd_page::recompute() {
    // A local object, so the step lasts until fill() has returned; the refresh button calls fill()
    // directly and does without it.
    const wait_step wait(QString("正在统计中，请稍候..."));
    fill();
}

void ylfbd_page::fill() {
    const std::int32_t lo = view_->qz_from, hi = view_->qz_to;
    // Checked before any table is built: a range that does not fit empties the grid and notifies
    // the user, while the reversed range below empties it silently.
    if (!omission_grid_fits(lo, hi)) {
        model->clear();
        notify(std::string(omission_grid_too_wide));
        return;
    }
    if (hi < lo) {
        model->clear();
        return;
    }
    // the area's records; an area whose first issue comes after its last is empty
    const record_window area = cb_ylfbd_startfrom->currentIndex() < 0 || cb_ylfbd_to->currentIndex() < 0
                                   ? record_window{1, 0}
                                   : custom_window(cb_ylfbd_startfrom->currentIndex() + 1, cb_ylfbd_to->currentIndex() + 1);
    // A combo without a selection gives -1, which is taken as item 0, the normal order.
    const int order_item = std::max(cb_sortaccofq->currentIndex(), 0);
    omission_grid_model::contents c;
    c.table = build_omission_table(window_values(view_->value_column, area), lo, hi, order_item);
    // Adds one issue and one draw text per record of the area, in the same order as the values,
    // because the model reads all three with the same row index.
    for (std::int32_t r = area.first; r <= area.last; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        c.issues.push_back(d.fields[0]);
        c.draw_texts.push_back(omission_draw_text(d.fields, position_count, extra_count));
    }
    // the draws column as wide as the widest draw of the game (a lotto's
    // numbers are far wider than three digits), with the caption's margins
    int widest_draw = sg_ylfbd->fontMetrics().horizontalAdvance("开奖号");
    for (const std::string& t : c.draw_texts)
        widest_draw = std::max(widest_draw, sg_ylfbd->fontMetrics().horizontalAdvance(QString::fromStdString(t)));
    // Zones and column count are taken before the contents are moved into the model; afterwards c
    // no longer holds the order.
    zones = omission_column_zones(order_item, c.table.order, cb_fq->currentText().toInt());
    const int n = static_cast<int>(c.table.order.size());
    model->set_contents(std::move(c));

    // the chosen width, widened until the widest number (a gap of thousands
    // of draws) fits between the cell's margins
    const int cell_width = omission_cell_width(cb_ylfbd_cell_width->currentText().toInt(),
                                               widest_omission_cell(model->table()),
                                               sg_ylfbd->fontMetrics().horizontalAdvance(QLatin1Char('8')), 3);
    sg_ylfbd->setColumnWidth(0, sg_ylfbd->fontMetrics().horizontalAdvance("2111111111") + 8);
    sg_ylfbd->setColumnWidth(1, widest_draw + 16);
    sg_ylfbd->setColumnWidth(2, 50);
    for (int col = 3; col < n + 3; ++col) sg_ylfbd->setColumnWidth(col, cell_width);
    // The hit column and the row number stay in the model but are hidden from the user.
    for (int col : {n + 3, n + 4}) {
        sg_ylfbd->setColumnWidth(col, 0);
        sg_ylfbd->setColumnHidden(col, true);
    }
    // the grid shows its bottom, the cursor on the first value column
    const int rows = model->rowCount();
    // One more than the model's rows, because the view's count includes the header.
    view_->ylfbd_row_count = rows + 1;
    sg_ylfbd->setCurrentIndex(model->index(rows - 1, 3));
    sg_ylfbd->scrollToBottom();
    // Read back after scrolling, since valueChanged is not sent when the bar was already at its
    // end.
    view_->ylfbd_top_row = sg_ylfbd->verticalScrollBar()->value() + 1;
}

void ylfbd_page::show_top_row() {
    // The bar limits the value to its range, so the row really reached is stored back and the view
    // cannot count past the end.
    sg_ylfbd->verticalScrollBar()->setValue(view_->ylfbd_top_row - 1);
    view_->ylfbd_top_row = sg_ylfbd->verticalScrollBar()->value() + 1;
}

void ylfbd_page::cell_pressed(const QModelIndex& index, Qt::MouseButton button, QPoint global) {
    if (!index.isValid()) return;
    const int n = model->value_columns();
    if (index.row() == model->pick_row()) {
        // In the pick row a press outside the value columns does nothing, and a right press there
        // opens no menu.
        if (index.column() < 3 || index.column() >= n + 3) return;
        const std::int32_t w = model->table().order[static_cast<std::size_t>(index.column() - 3)];
        std::int32_t& picked = view_->state.picked_value;
        // One value at most is picked, with -1 for none. With 7 picked, a left press on 7 clears
        // it and one on 9 changes nothing until 7 has been cleared.
        if (button == Qt::LeftButton) {
            if (w == picked)
                picked = -1;
            else if (picked == -1)
                picked = w;
        } else if (button == Qt::RightButton) {
            picked = -1;
        }
        // The picked value is not part of the model, so no model signal would repaint the row.
        sg_ylfbd->viewport()->update();
        return;
    }
    if (button == Qt::RightButton) view_->pm1->popup(global + QPoint(5, 0));
}

bool ylfbd_page::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sg_ylfbd->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        cell_pressed(sg_ylfbd->indexAt(e->position().toPoint()), e->button(), e->globalPosition().toPoint());
    }
    // The press is passed on, so the table still moves its own selection.
    return QWidget::eventFilter(watched, event);
}

}  // namespace luvaro
