/*
 * Shows each draw of a chosen area as a pattern: one band of columns per component, with the class
 * the indicator value falls into marked in each. The dialog edits the list of components and
 * stores it in zbpxz_zj1 when it closes; the page's fill() copies that list, lays out the columns
 * and collects the draws. Painting works from what fill() stored, so a changed component list or
 * range shows only after another fill(). The bottom row toggles marks that are kept in the view's
 * state.
 */
#include "analysis/ui/pattern_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/ui/cell_grid_view.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "controls/chart_painters.h"
#include "data/data_globals.h"
#include "platform/ui/dialog_owner.h"
#include "shell/shell_globals.h"

namespace luvaro {

// Set by the dialog's constructor and put back to null by its destructor, so it does not outlive
// the dialog it points to.
Tf_zj1* f_zj1 = nullptr;

// ---------------------------------------------------------------- Tf_zj1

Tf_zj1::Tf_zj1(QWidget* parent) : QDialog(parent) {
    f_zj1 = this;
    setObjectName("Tf_zj1");
    setWindowTitle("组件");
    auto* layout = new QHBoxLayout(this);
    auto* using_box = new QVBoxLayout;
    using_box->addWidget(new QLabel("当前使用组件:", this));
    lb_using = new QListWidget(this);
    lb_using->setObjectName("lb_using");
    // The item texts are data, not just captions: b_closeClick() passes them to component_list()
    // as component names.
    lb_using->addItems({"尾号", "奇偶", "质合", "小大", "三区", "四区", "除三余数", "除四余数"});
    using_box->addWidget(lb_using);
    layout->addLayout(using_box);
    auto* moves = new QVBoxLayout;
    b_left = command_button(this, "b_left", "<<");
    b_right = command_button(this, "b_right", ">>");
    b_close = command_button(this, "b_close", "关闭");
    moves->addStretch(1);
    moves->addWidget(b_left);
    moves->addWidget(b_right);
    moves->addStretch(1);
    moves->addWidget(b_close);
    layout->addLayout(moves);
    auto* usable_box = new QVBoxLayout;
    usable_box->addWidget(new QLabel("可使用组件:", this));
    lb_usable = new QListWidget(this);
    lb_usable->setObjectName("lb_usable");
    for (const char* n : {"五区", "六区", "七区", "八区", "九区", "十区", "十一区", "十二区", "十三区", "十四区", "十五区"})
        lb_usable->addItem(n);
    for (const char* n : {"除五余数", "除六余数", "除七余数", "除八余数", "除九余数", "除十余数", "除十一余数",
                          "除十二余数", "除十三余数", "除十四余数", "除十五余数"})
        lb_usable->addItem(n);
    usable_box->addWidget(lb_usable);
    layout->addLayout(usable_box);
    connect(b_left, &QPushButton::clicked, this, &Tf_zj1::b_leftClick);
    connect(b_right, &QPushButton::clicked, this, &Tf_zj1::b_rightClick);
    connect(b_close, &QPushButton::clicked, this, &Tf_zj1::b_closeClick);
}

Tf_zj1::~Tf_zj1() {
    // Cleared only if it still points here, so a dialog created later keeps its pointer.
    if (f_zj1 == this) f_zj1 = nullptr;
}

void Tf_zj1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance after minimizing, and must not
    // reset the user's selection.
    if (event->spontaneous()) return;
    if (lb_using->count() > 0) lb_using->setCurrentRow(0);
    if (lb_usable->count() > 0) lb_usable->setCurrentRow(0);
}

void Tf_zj1::b_leftClick() {
    const int row = lb_usable->currentRow();
    if (row < 0) return;  // nothing chosen: nothing moves
    // takeItem() gives up ownership and addItem() hands it to the other list, so the item is moved
    // and not copied. It lands at the end of the list in use.
    lb_using->addItem(lb_usable->takeItem(row));
    if (lb_usable->count() > 0) lb_usable->setCurrentRow(0);
}

void Tf_zj1::b_rightClick() {
    const int row = lb_using->currentRow();
    // The last component in use cannot be moved away, so the list of names never becomes empty
    // here.
    if (row < 0 || lb_using->count() <= 1) return;
    lb_usable->addItem(lb_using->takeItem(row));
    lb_using->setCurrentRow(0);
}

void Tf_zj1::b_closeClick() {
    std::vector<std::string> names;
    // Names are gathered from top to bottom, so the order of the list is the order passed on.
    for (int i = 0; i < lb_using->count(); ++i) names.push_back(lb_using->item(i)->text().toStdString());
    zbpxz_zj1 = component_list(names);
    QDialog::accept();
}

// Escape and the title bar's close button end in reject(), so every way of closing stores the
// list; there is no cancel.
void Tf_zj1::reject() { b_closeClick(); }

Tf_zj1& zj1_dialog() { return first_use_dialog(f_zj1); }

// ---------------------------------------------------------------- the page

namespace {

constexpr colour_t header_colour = rgb(255, 169, 128);
constexpr colour_t label_row_colour = rgb(255, 203, 179);
constexpr colour_t value_colour = rgb(223, 95, 245);
constexpr colour_t odd_band_colour = rgb(255, 219, 247);
constexpr colour_t even_band_colour = rgb(231, 239, 255);
constexpr colour_t sprite_text_colour = rgb(252, 254, 216);

void centred(canvas& c, std::int32_t left, std::int32_t right, std::int32_t top, const std::string& text,
             colour_t colour) {
    c.font.colour = colour;
    // A clear brush keeps the text from painting a background over the cell or ball; the solid
    // brush is put back for the next fill.
    c.brush.style = brush_clear;
    c.text_out((left + right) / 2 - c.text_width(text) / 2, top + 4, text);
    c.brush.style = brush_solid;
}

}  // namespace

txd_page::txd_page(Tf_zbpxz* view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* row = new QHBoxLayout;
    cb_txd_startfrom = new QComboBox(this);
    cb_txd_startfrom->setObjectName("cb_txd_startfrom");
    cb_txd_to = new QComboBox(this);
    cb_txd_to->setObjectName("cb_txd_to");
    // room for an issue of seven digits before the lists are measured on show
    cb_txd_startfrom->setMinimumContentsLength(7);
    cb_txd_to->setMinimumContentsLength(7);
    cb_txd_cell_width = new QComboBox(this);
    cb_txd_cell_width->setObjectName("cb_txd_cell_width");
    for (int w = 10; w <= 40; ++w) cb_txd_cell_width->addItem(QString::number(w));
    cb_txd_cell_width->setCurrentText("20");
    b_txd = command_button(this, "b_txd", "刷新");
    b_txd_set = command_button(this, "b_txd_set", "组件设置  ");
    b_txd_fqfw = command_button(this, "b_txd_fqfw", "分区及范围  ");
    // Stays off until set_range_dialog() supplies something to call.
    b_txd_fqfw->setEnabled(false);
    row->addWidget(cb_txd_startfrom);
    row->addWidget(new QLabel("<=分析区域<=", this));
    row->addWidget(cb_txd_to);
    row->addStretch(1);
    layout->addLayout(row);
    // The cell width and the commands on a row of their own: in one row the
    // page is wider than the room beside the indicator tree at the least
    // window, and the chart's own scroll bar lies past its edge.
    row = new QHBoxLayout;
    row->addWidget(new QLabel("单元格宽度", this));
    row->addWidget(cb_txd_cell_width);
    row->addWidget(b_txd);
    row->addWidget(b_txd_set);
    row->addWidget(b_txd_fqfw);
    row->addStretch(1);
    layout->addLayout(row);
    sg_txd = new cell_grid_view(this);
    sg_txd->setObjectName("sg_txd");
    // The grid calls back for each cell it paints, so the page needs no item objects, only the
    // data stored by fill().
    sg_txd->set_painter(
        [this](canvas& c, std::int32_t column, std::int32_t r, rect_i cell) { paint_cell(c, column, r, cell); });
    layout->addWidget(sg_txd, 1);
    // Connected after the width combo got its items and default, so building the page does not run
    // fill().
    connect(cb_txd_startfrom, &QComboBox::currentIndexChanged, this, [this] { fill(); });
    connect(cb_txd_to, &QComboBox::currentIndexChanged, this, [this] { fill(); });
    connect(cb_txd_cell_width, &QComboBox::currentIndexChanged, this, [this] { fill(); });
    connect(b_txd, &QPushButton::clicked, this, [this] { fill(); });
    connect(b_txd_set, &QPushButton::clicked, this, &txd_page::b_txd_setClick);
    connect(b_txd_fqfw, &QPushButton::clicked, this, &txd_page::b_txd_fqfwClick);
    connect(sg_txd, &cell_grid_view::cell_pressed, this, &txd_page::cell_pressed);
}

txd_page::~txd_page() = default;

void txd_page::set_range_dialog(std::function<void()> dialog) {
    range_dialog_ = std::move(dialog);
    // An empty function turns the button off again.
    b_txd_fqfw->setEnabled(static_cast<bool>(range_dialog_));
}

void txd_page::load_issues() {
    // Without the blockers, clearing, filling and selecting would each run fill() on half-loaded
    // lists. Nothing is painted anew from here, so the caller has to run fill() afterwards.
    const QSignalBlocker a(cb_txd_startfrom), b(cb_txd_to);
    cb_txd_startfrom->clear();
    cb_txd_to->clear();
    QStringList items;
    items.reserve(static_cast<qsizetype>(view_->state.issues.size()));
    for (const std::int32_t issue : view_->state.issues) items.push_back(QString::number(issue));
    cb_txd_startfrom->addItems(items);
    cb_txd_to->addItems(items);
    cb_txd_startfrom->setCurrentIndex(view_->state.from_index);
    cb_txd_to->setCurrentIndex(view_->state.to_index);
}

void txd_page::fill() {
    // A copy, so that painting and clicks keep matching the columns laid out here while the dialog
    // changes the global list.
    components_ = zbpxz_zj1;
    columns_ = pattern_column_count(components_);
    labels_.assign(static_cast<std::size_t>(columns_), std::string());
    component_of_.assign(static_cast<std::size_t>(columns_), 0);
    for (std::size_t k = 0; k < components_.size(); ++k) {
        const std::vector<std::string> labels = component_labels(components_[k].name);
        for (std::int32_t j = 0; j < components_[k].value_count; ++j) {
            // first_column is one less than the grid column of a component's first value: with
            // first_column 9, value 2 lands in grid column 12. class_of_column() reverses this and
            // must change with it.
            const auto column = static_cast<std::size_t>(1 + components_[k].first_column + j);
            if (column >= labels_.size()) continue;
            // A component with fewer labels than values leaves the remaining columns without text.
            labels_[column] = j < static_cast<std::int32_t>(labels.size()) ? labels[static_cast<std::size_t>(j)] : "";
            // Stored counting from 1, because 0 marks a column that belongs to no component.
            component_of_[column] = static_cast<std::int32_t>(k) + 1;
        }
    }
    const std::int32_t from = cb_txd_startfrom->currentIndex(), to = cb_txd_to->currentIndex();
    const std::int32_t n = std::abs(to - from + 1);
    // Besides the draws there are the header, the label row and the picking row. With list
    // positions 0 to 9 chosen, n is 10 and the grid has 13 rows: draws in rows 2 to 11, the
    // picking row at 12.
    rows_ = n + 3;
    draws_.clear();
    const std::int32_t count = working_draw_data.RecordCount();
    const std::int32_t last_row = rows_ - 1;
    // A combo without a selection has index -1; then no draws are collected and their rows stay
    // blank.
    if (from >= 0 && to >= 0) {
        // Records count from 1 and combo items from 0, hence the added 1. The loop ends at the
        // last record, before the picking row or at the last chosen issue, whichever comes first.
        for (std::int32_t r = from + 1, row = 2; r <= count && row < last_row; ++r, ++row) {
            const draw_record& d = working_draw_data.Record(r);
            const std::int32_t v = d.fields[view_->value_column];
            draws_.push_back({issue_label(d.fields[0]), v, pattern_row(components_, v, view_->qz_from, view_->qz_to)});
            if (r == to + 1) break;
        }
    }
    const std::int32_t cell_width = cb_txd_cell_width->currentText().toInt();
    // A width of at least 1 also covers a combo text that is no number, which toInt() turns into
    // 0.
    sg_txd->set_shape(columns_, rows_, 2, 2, std::max(cell_width, 1), 24);
    sg_txd->set_column_width(0, 76);
    sg_txd->set_column_width(1, 50);
    // the newest draws and the picking row in view
    sg_txd->scroll_to_cell(std::min(3, columns_ - 1), last_row);
}

// Gives the component's number counted from 1 and the value's position in it counted from 0, or 0
// and -1 for a column outside all components. Callers test the first number before they use it as
// an index.
std::pair<std::int32_t, std::int32_t> txd_page::class_of_column(std::int32_t column) const {
    if (column < 2 || column >= columns_) return {0, -1};
    const std::int32_t k = component_of_[static_cast<std::size_t>(column)];
    if (k == 0) return {0, -1};
    return {k, column - 1 - components_[static_cast<std::size_t>(k - 1)].first_column};
}

std::string txd_page::cell_text(std::int32_t column, std::int32_t row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return {};
    const bool picking = row == rows_ - 1;
    if (row == 0) {
        if (column == 0) return "期号";
        if (column == 1) return "指标值";
        const std::int32_t k = class_of_column(column).first;
        return k > 0 ? components_[static_cast<std::size_t>(k - 1)].name : std::string();
    }
    // The picking row repeats the labels of row 1, so the user picks classes by the same names.
    if (row == 1 || (picking && column >= 2)) return labels_[static_cast<std::size_t>(column)];
    if (picking) return column == 0 ? "选号区" : std::string();
    // Draw i sits in grid row i + 2; a row without a stored draw gives an empty text.
    const std::size_t i = static_cast<std::size_t>(row - 2);
    if (i >= draws_.size()) return {};
    const draw_row& d = draws_[i];
    if (column == 0) return d.issue;
    if (column == 1) return std::to_string(d.value);
    for (const pattern_cell& cell : d.cells)
        if (cell.column == column) return cell.label;
    return {};
}

// In the picking row a cell is marked by the user's flag, in the draw rows by having a text at
// all, so a class with an empty label gets no ball.
bool txd_page::cell_marked(std::int32_t column, std::int32_t row) const {
    if (column < 2 || row < 2 || row >= rows_) return false;
    if (row == rows_ - 1) {
        // Flags count from 1, so grid column 2 has flag 1; columns beyond mark_count cannot be
        // marked.
        const std::int32_t flag = column - 1;
        return flag >= 1 && flag <= analysis_view_state::mark_count && view_->state.marked[static_cast<std::size_t>(flag)] != 0;
    }
    return !cell_text(column, row).empty();
}

void txd_page::paint_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i cell) {
    c.font.name = "SimSun";
    c.font.size = 9;
    c.font.style = 0;
    const auto [k, j] = class_of_column(column);
    if (row == 0) {
        rect_i band = cell;
        if (k > 0) {
            // the component's name spans its whole band
            const std::int32_t w = sg_txd->column_width(column);
            // Each cell of a band paints the whole caption, shifted left by its position, so any
            // part in view shows its piece. With width 20, a cell at 140 in position 2 and three
            // values, the band runs from 100 to 159. This relies on equal widths within a band.
            band.left = cell.left - j * w;
            band.right = band.left + components_[static_cast<std::size_t>(k - 1)].value_count * w - 1;
        }
        c.fill_rect(band, header_colour);
        centred(c, band.left, band.right, band.top, cell_text(column, row), colour_black);
        return;
    }
    if (row == 1) {
        c.fill_rect(cell, label_row_colour);
        centred(c, cell.left, cell.right, cell.top, cell_text(column, row), colour_black);
        return;
    }
    if (column < 2) {
        c.fill_rect(cell, colour_white);
        centred(c, cell.left, cell.right, cell.top, cell_text(column, row), column == 0 ? colour_blue : value_colour);
        return;
    }
    // Neighbouring components alternate in background, which separates the bands.
    c.fill_rect(cell, k % 2 == 1 ? odd_band_colour : even_band_colour);
    if (!cell_marked(column, row)) return;
    const std::uint8_t mode = view_->ball_mode;
    // The last argument follows the component number and repeats after nine components. Modes 0
    // and 1 use ball style 4, higher modes style 1; the label is printed on the ball in modes 0
    // and 2.
    draw_ball(c, cell, mode <= 1 ? 4 : 1, static_cast<std::uint8_t>(k % 9));
    if (mode == 0 || mode == 2) centred(c, cell.left, cell.right, cell.top, cell_text(column, row), sprite_text_colour);
}

void txd_page::cell_pressed(int column, int row, Qt::MouseButton button, QPoint global_position) {
    const bool picking = row == rows_ - 1 && class_of_column(column).first > 0;
    if (picking && button == Qt::LeftButton) {
        const std::int32_t flag = column - 1;
        if (flag >= 1 && flag <= analysis_view_state::mark_count) {
            auto& mark = view_->state.marked[static_cast<std::size_t>(flag)];
            // Each column toggles by itself, so several classes, even of one component, can be
            // marked together.
            mark = mark != 0 ? 0 : 1;
        }
        sg_txd->refresh();
        return;
    }
    if (picking && button == Qt::RightButton) {
        // Clears the whole array, including flags of columns that the current components do not
        // show.
        std::fill(view_->state.marked.begin(), view_->state.marked.end(), std::uint8_t{0});
        sg_txd->refresh();
        return;
    }
    if (button == Qt::RightButton) view_->pm1->popup(global_position + QPoint(5, 0));
}

void txd_page::b_txd_setClick() {
    // exec() returns after the dialog has stored its list, so the fill() below already lays out
    // the new components.
    owned_by(zj1_dialog(), window()).exec();
    fill();
}

void txd_page::b_txd_fqfwClick() {
    if (range_dialog_) range_dialog_();
    // The dialog may have changed what pattern_row() works with, so the patterns are computed
    // again.
    fill();
}

void txd_page::scroll_tick(bool down) {
    const std::int32_t top = sg_txd->top_row();
    if (down) {
        // Moves down one row at a time while the top row is above the picking row.
        if (top < rows_ - 1) sg_txd->set_top_row(top + 1);
    } else if (top > 2) {
        // Moving up ends at row 2, the first draw, because rows 0 and 1 are the header and the
        // labels.
        sg_txd->set_top_row(top - 1);
    }
}

}  // namespace luvaro
