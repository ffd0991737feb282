/*
 * Holds three tabs for games drawn from a main and an extra zone: one filters single extra
 * numbers, one filters pairs of them, and one matches them with the main bets. On the two filter
 * tabs the widgets are read into a plain conditions struct, a filter runs on it, and what passes
 * lands in the shared list extra_results. The matching tab joins that list with combination_table
 * into two_zone_results, which the table model shows and the prize check, print, save and edit
 * commands work on. Handlers change the shared list first and redraw from it afterwards, so a row
 * on screen stands at the same index in its list. OnGameChanged has to run when the game changes,
 * because both lists hold numbers laid out by the old game's position and extra counts.
 */
#include "combination/ui/two_zone_pages.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>

#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_builder.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables_edit.h"
#include "combination/common_indicators.h"
#include "combination/custom_conditions.h"
#include "combination/random_bets.h"
#include "combination/result_list.h"
#include "combination/result_tools.h"
#include "combination/ui/result_tools_dialogs.h"
#include "combination/ui/tf_getchoiceextend.h"
#include "combination/ui/tf_zbchoose.h"
#include "data/data_globals.h"
#include "data/ui/tf_checkreward.h"
#include "platform/typed_number.h"
#include "platform/ui/dialog_scroll.h"
#include "platform/ui/number_box.h"
#include "data/ui/tf_xgzh.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/page_tabs.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Runs a short filter under the wait cursor; a refused run says why, with the
// cursor back, and gives nothing.
template <class Run>
auto run_under_wait_cursor(Run run) -> std::optional<decltype(run())> {
    // Stays empty when the run throws, and that is how the caller learns of a refusal: an empty
    // result means the user has already been told, so the caller just returns.
    std::optional<decltype(run())> out;
    std::string refused;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        out = run();
    } catch (const error& e) {
        // The text is copied out because the exception object ends with this handler, while the
        // message is shown further down, after the cursor is restored.
        refused = e.what();
    }
    QApplication::restoreOverrideCursor();
    if (!out) notify(refused);
    return out;
}
// Looked up at the moment of the call, so a caption built from it names the game current then. A
// caption set earlier does not follow a game change by itself; OnGameChanged sets the blue tab's
// again.
std::string extra_label() { return game_table[current_game].extra_label; }
std::string main_label() { return game_table[current_game].main_label; }
// Pads with a zero to two digits: 7 gives "07" and 12 gives "12". Other code depends on this form:
// refill_special_numbers finds a kept choice by its text, and the blue list's items are turned
// back into numbers with toInt, which reads "07" as 7.
QString two(std::int32_t v) { return QString("%1").arg(v, 2, 10, QChar('0')); }

// Offers 0 to 15. The start text has to be one of these, since a combo box that is not editable
// ignores a text it does not list. It starts disabled, and the toggle handler of the total
// tolerance box beside it enables it.
QComboBox* tolerance_combo(QWidget* parent, const QString& text) {
    auto* c = new QComboBox(parent);
    for (int i = 0; i <= 15; ++i) c->addItem(QString::number(i));
    c->setCurrentText(text);
    c->setEnabled(false);
    return c;
}

// Every column as wide as its caption and its widest text, so that a bet
// shows whole. The first and the last row stand for the rest: the numbers
// all have two digits and only the count of the first column grows.
void fit_columns(QTableView* grid) {
    const QAbstractItemModel* m = grid->model();
    const QFontMetrics fm(grid->font());
    for (int c = 0; c < m->columnCount(); ++c) {
        int w = grid->horizontalHeader()->sectionSizeHint(c);
        // With no rows the pair is 0 and -1: the guard drops -1, and row 0 gives an invalid index
        // whose text is empty, so the caption decides the width. With one row both entries are 0
        // and the same cell is measured twice, which does no harm.
        for (int r : {0, m->rowCount() - 1})
            if (r >= 0) w = std::max(w, fm.horizontalAdvance(m->data(m->index(r, c)).toString()) + 16);
        grid->setColumnWidth(c, w);
    }
}

// Unticked through a tick, so that the row's controls follow it.
void untick(two_zone_pages::fixed_row& r) {
    // A tick box signals a change of state, not a call. On a box already unticked, setting false
    // alone would be silent and the row's handler would not run. Passing through true guarantees
    // one toggled(false), which disables the row's controls and, on a mean row, empties its
    // bounds.
    r.tick->setChecked(true);
    r.tick->setChecked(false);
}

// For display alone: {3, 5} becomes "3 5 " with a trailing blank. The boxes showing it are
// read-only, and the read functions take the values from the vectors, so the text is not parsed
// back.
std::string values_text(const std::vector<std::int32_t>& v) {
    std::string s;
    for (std::int32_t x : v) s += std::to_string(x) + " ";
    return s;
}

}  // namespace

// ---------------------------------------------------------------- model

void two_zone_model::refresh(bool status) {
    // The column counts are copied from the globals here, so that between two resets the columns
    // stay as the views last learned them even if the globals have moved on. Whoever changes the
    // row list or the game's counts must call this; the views have no other notice of it.
    beginResetModel();
    p_ = position_count;
    e_ = extra_count;
    status_ = status;
    endResetModel();
}

// A valid parent means a question about the children of a cell. A flat table has none, so the
// answer is 0; columnCount follows the same rule.
int two_zone_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// One column for the row's caption, then the main numbers, the extra numbers and, after a prize
// check, the prize. With 6 mains and 1 extra that is 8 columns, or 9 with the prize shown.
int two_zone_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1 + p_ + e_ + (status_ ? 1 : 0);
}

QVariant two_zone_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
    if (role == Qt::BackgroundRole)
        return index.column() == 0 ? QColor(251, 232, 210) : QColor(206, 255, 255);
    if (role == Qt::ForegroundRole && index.column() == 0) return QColor(0, 0, 255);
    if (role != Qt::DisplayRole) return {};
    const two_zone_row& r = rows_[static_cast<std::size_t>(index.row())];
    const int c = index.column();
    if (c == 0) return q("第" + std::to_string(index.row() + 1) + "条");
    // Column 0 is the caption, so column c shows numbers[c - 1], where the mains stand first and
    // the extras follow. With 6 mains and 1 extra, column 7 reads numbers[6], the extra number,
    // and column 8 falls through to the prize text.
    if (c <= p_ + e_) return two(r.numbers[static_cast<std::size_t>(c - 1)]);
    return q(prize_text(r.status));
}

QVariant two_zone_model::headerData(int section, Qt::Orientation orientation, int role) const {
    // The base class answers for vertical headers, other roles and sections out of range. Past
    // this point the section is a real column, so the last return below can only be reached for
    // the prize column.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section == 0) return q("序号");
    if (section <= p_) return q(main_label() + std::to_string(section));
    if (section <= p_ + e_) return e_ == 1 ? q(extra_label()) : q(extra_label() + std::to_string(section));
    return q("中奖情况");
}

// ---------------------------------------------------------------- pages

two_zone_pages::two_zone_pages(QWidget* parent) : QTabWidget(parent) {
    setObjectName("p_hmzh");
    // Printing hands the written file to this function object, so what opens it can be replaced
    // without touching b_zh_printClick. It must hold a function before a print, as calling an
    // empty one throws.
    open_text_file = [](const QString& path) { open_written_file(path); };
    ts_lhgl = build_blue();
    ts_fqgl = build_secondary();
    ts_sqzh = build_match();
    addTab(ts_lhgl, "蓝号过滤");
    addTab(ts_fqgl, "副区过滤");
    addTab(ts_sqzh, "双区匹配");
}

void two_zone_pages::OnGameChanged() {
    // One extra number per bet uses the blue tab and two use the pair tab, so at most one of the
    // two filter tabs is on show. The matching tab is left alone.
    show_page_tab(*this, ts_lhgl, extra_count == 1);
    show_page_tab(*this, ts_fqgl, extra_count == 2);
    setTabText(indexOf(ts_lhgl), q(extra_label() + "过滤"));
    // Custom rows survive the first call, when game_shown_ is still negative, and a call for the
    // game already shown. A real change of game drops them, because the resets below then set the
    // row counts to zero. The test must come before game_shown_ is overwritten on the next line,
    // or it would hold on every call.
    const bool keep_rows = game_shown_ < 0 || game_shown_ == current_game;
    game_shown_ = current_game;
    ResetBluePanel(keep_rows);
    ResetSecondaryPanel(keep_rows);
    // Both lists hold numbers chosen under the former game's limits and counts. Emptying
    // two_zone_results before ShowTwoZoneResults matters, since that call resets the model with
    // the new counts and old rows would be cut into mains and extras at the wrong place.
    extra_results.clear();
    lb_bluefilter->clear();
    two_zone_results.clear();
    ShowTwoZoneResults();
    refill_special_numbers();
}

void two_zone_pages::refill_special_numbers() {
    // The choice is kept by its text, not its index. If "12" was chosen and the new range still
    // reaches 12, it is chosen again; if the range now ends at 10, nothing is found and the box
    // stays on its first number.
    const QString kept = cb_spec_add->currentText();
    cb_spec_add->clear();
    for (std::int32_t n = 1; n <= extra_max; ++n) cb_spec_add->addItem(two(n));
    const int at = cb_spec_add->findText(kept);
    if (at >= 0) cb_spec_add->setCurrentIndex(at);
}

void two_zone_pages::showEvent(QShowEvent* event) {
    // Refilled at each showing too, so that the choices follow extra_max as it stands then and not
    // as it stood at the last game change.
    refill_special_numbers();
    QTabWidget::showEvent(event);
}

// Builds one condition row whose values are picked in a dialog; the caller places the controls in
// its grid. The list is captured by reference in the click handler, so it must live as long as the
// button. The code and name are copied into strings, which frees the handler from the life of the
// pointers passed in.
two_zone_pages::fixed_row two_zone_pages::list_row(QWidget* page, const QString& caption,
                                                   std::vector<std::int32_t>& list, const char* code,
                                                   const char* name) {
    fixed_row r;
    r.tick = new QCheckBox(caption, page);
    r.edit = new QLineEdit(page);
    r.edit->setReadOnly(true);
    r.pick = new QPushButton("...", page);
    r.pick->setMaximumWidth(30);
    r.tolerant = new QCheckBox("容错", page);
    const std::string c = code, n = name;
    QLineEdit* edit = r.edit;
    connect(r.pick, &QPushButton::clicked, this, [this, &list, edit, c, n] { pick_list(list, edit, c, n); });
    // The handler needs its own copy of the row, because r is a local that is gone once this
    // returns. The struct holds pointers to the controls, so the copy reaches the same widgets.
    fixed_row copy = r;
    connect(r.tick, &QCheckBox::toggled, this, [copy](bool on) {
        copy.pick->setEnabled(on);
        copy.tolerant->setEnabled(on);
    });
    // A new tick box is already unticked and sends no signal, so the disabled state that goes with
    // it has to be set by hand.
    r.pick->setEnabled(false);
    r.tolerant->setEnabled(false);
    return r;
}

void two_zone_pages::pick_list(std::vector<std::int32_t>& list, QLineEdit* edit, const std::string& code,
                               const std::string& name) {
    // No tolerance pointer is passed, since the row has a tolerance box of its own; the dialog
    // then hides its one. A cancelled pick returns before the assignment, leaving both the list
    // and its text as they were.
    const std::optional<chosen_values> chosen = choose_values(code, name, list, nullptr);
    if (!chosen) return;
    list = chosen->values;
    edit->setText(q(values_text(list)));
}

// Lets the user tick values of one indicator in the shared dialog and returns them in ascending
// order, or nothing when the indicator has no usable range or the dialog is cancelled. The kept
// values come ticked. Passing tolerant shows the dialog's tolerance box with that state; passing
// null hides it.
std::optional<two_zone_pages::chosen_values> two_zone_pages::choose_values(const std::string& code,
                                                                           const std::string& name,
                                                                           std::span<const std::int32_t> kept,
                                                                           const bool* tolerant) {
    if (working_draw_data.RecordCount() > 0) working_draw_data.Last();
    std::int32_t lowest = 0, highest = 0;
    try {
        // An indicator can fail in two ways, by returning false or by throwing, and both end in
        // the same message. In either case lowest and highest must not be used.
        if (!indicator_history_range(code, lowest, highest)) {
            notify("指标有误");
            return std::nullopt;
        }
    } catch (const error&) {
        notify("指标有误");
        return std::nullopt;
    }
    // Values the history no longer reaches must stay tickable.
    if (!kept.empty() && (kept.front() < lowest || kept.back() > highest)) {
        // The test above takes kept as ascending, front lowest and back highest, which the sort at
        // the end gives for lists picked here. For example, kept values 2, 5 and 40 against a
        // history of 0 to 30: 40 is above 30, so the range widens to 0 to 2000 and 40 can be shown
        // ticked.
        lowest = 0;
        highest = 2000;
    }
    if (f_zbpxz != nullptr && f_zbpxz->isVisible()) f_zbpxz->close();
    Tf_getchoiceextend_plus& dialog = value_choice_dialog();
    // The dialog is shared: its caption names this pick, not an earlier one.
    dialog.setWindowTitle(q(name + "(取值选择)"));
    // The dialog still carries the last user's state, so code, name, range and ticks are loaded
    // anew. The range goes in before the ticks, so that they are set on the values of this pick.
    dialog.zb_code = code;
    dialog.e_zbmm->setText(q(name));
    dialog.SetValueRange(lowest, highest);
    for (std::int32_t v : kept) dialog.set_ticked(v, true);
    if (tolerant != nullptr) dialog.cb_selfzbrc->setChecked(*tolerant);
    else dialog.cb_selfzbrc->hide();
    const int result = dialog.exec();
    // Shown again before the result is looked at, so that a cancelled pick also leaves the shared
    // dialog whole for its next user.
    dialog.cb_selfzbrc->show();
    if (result != 1) return std::nullopt;
    chosen_values c;
    c.values = dialog.ticked_values();
    std::sort(c.values.begin(), c.values.end());
    // Means something just when the caller passed a tolerance state, because otherwise the box was
    // hidden during the pick. pick_list passes none and ignores this field.
    c.tolerant = dialog.cb_selfzbrc->isChecked();
    c.name = dialog.e_zbmm->text().toStdString();
    return c;
}

QMenu* two_zone_pages::result_grid(QTableView* grid, const char* name) {
    // Gives the result grids their common look and an empty context menu, which the caller fills
    // with actions. The menu is a child of the grid and goes with it. The position is mapped
    // through the viewport, since a scrolling view reports it in viewport coordinates; mapping
    // from the grid would shift the menu by the header and frame.
    grid->setObjectName(name);
    grid->setToolTip("按右键弹出组号操作菜单");
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(grid);
    connect(grid, &QWidget::customContextMenuRequested, menu,
            [grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    return menu;
}

QLayout* two_zone_pages::foot_buttons(QWidget* page, const char* start_name, const char* extension,
                                          const std::function<void()>& reset, const std::function<void()>& start,
                                          const std::function<void(const std::string&)>& save,
                                          const std::function<void(const std::string&)>& load) {
    // Makes the four command buttons common to both filter pages; what they do is handed in as
    // functions. Save and load are called with the chosen path, and an empty path, which is how
    // the file dialog reports a cancel, calls neither.
    auto* reset_button = new QPushButton("重置", page);
    auto* start_button = new QPushButton("开始过滤", page);
    start_button->setObjectName(start_name);
    auto* save_button = new QPushButton("保存条件", page);
    auto* load_button = new QPushButton("载入条件", page);
    connect(reset_button, &QPushButton::clicked, this, reset);
    connect(start_button, &QPushButton::clicked, this, start);
    const std::string ext = extension;
    // Built at the moment of the click and not here, because the extra zone's name changes with
    // the game while the buttons stay. The extension is held as a string of its own, so the
    // handler does not depend on the pointer passed in.
    const auto filter = [ext] { return q(extra_label() + "过滤条件格式文件(*." + ext + ")"); };
    connect(save_button, &QPushButton::clicked, this, [this, filter, save] {
        const QString name = QFileDialog::getSaveFileName(this, q("保存" + extra_label() + "过滤条件"),
                                                          q(program_folder + "save/"), filter());
        if (!name.isEmpty()) save(name.toStdString());
    });
    connect(load_button, &QPushButton::clicked, this, [this, filter, load] {
        const QString name = QFileDialog::getOpenFileName(this, q("打开" + extra_label() + "过滤条件存储文件"),
                                                          q(program_folder + "save/"), filter());
        if (!name.isEmpty()) load(name.toStdString());
    });
    // Two rows: in one the page is wider than its share of the least window.
    auto* buttons = new QVBoxLayout;
    for (const auto& pair : {std::pair{reset_button, start_button}, std::pair{save_button, load_button}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(pair.first);
        row->addWidget(pair.second);
        row->addStretch();
        buttons->addLayout(row);
    }
    return buttons;
}

namespace {

// Lays a row's two parts side by side when the widget is wide enough for the
// first at the width it asks for and the second at its least, else the second
// under the first. (Judged on what the parts ask, never on the row's own
// direction, so that turning the row never changes the answer.)
class side_by_side_where_room final : public QObject {
public:
    // The row, the second layout and whatever first_wants reads are used on later events, so they
    // must live as long as the watched widget. The turned function is optional and receives true
    // when the parts stand side by side.
    side_by_side_where_room(QBoxLayout* row, std::function<int()> first_wants, QLayout* second, QObject* parent,
                            std::function<void(bool beside)> turned = {})
        : QObject(parent), row_(row), first_wants_(std::move(first_wants)), second_(second), turned_(std::move(turned)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            // The cast is unchecked, so this filter may be installed on widgets alone.
            auto* w = static_cast<QWidget*>(watched);
            const QMargins m = w->layout() != nullptr ? w->layout()->contentsMargins() : QMargins();
            // For example, a first part asking 400, a spacing of 6, a second part of at least 150
            // and margins of 9 on each side make 574. A widget 574 wide or more puts the parts
            // side by side, and one of 573 stacks them.
            const int both = first_wants_() + row_->spacing() + second_->minimumSize().width() + m.left() + m.right();
            const auto direction = w->width() >= both ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
            // Acting on a real change alone avoids laying out again at each resize. It also means
            // that turned is not called for the direction the row starts with, so the caller has
            // to apply the matching state itself.
            if (row_->direction() != direction) {
                row_->setDirection(direction);
                if (turned_) turned_(direction == QBoxLayout::LeftToRight);
            }
        }
        // False lets the event go on to the widget, which still has to handle its own resize and
        // show.
        return false;
    }

private:
    QBoxLayout* row_;
    std::function<int()> first_wants_;
    QLayout* second_;
    std::function<void(bool)> turned_;
};

}  // namespace

QWidget* two_zone_pages::build_blue() {
    auto* page = new QWidget(this);
    page->setObjectName("ts_lhgl");
    auto* column = new QVBoxLayout(page);
    auto* inner = new QTabWidget(page);
    inner->setObjectName("pc_lhgl");
    auto* fixed = new QWidget(inner);
    auto* grid = new QGridLayout(fixed);
    grid->setVerticalSpacing(2);
    int row = 0;
    // Adds one row with a tick, a choice and a tolerance box, and moves row on to the next grid
    // line. The helper may capture locals by reference because it runs just during this build; the
    // toggle handler outlives it and therefore holds a copy of the row's pointers. The controls
    // start enabled, and the first ResetBluePanel brings them in step with their unticked box.
    auto combo_row = [&](fixed_row& r, const QString& caption, QStringList items) {
        r.tick = new QCheckBox(caption, fixed);
        r.combo = new QComboBox(fixed);
        r.combo->addItems(items);
        r.tolerant = new QCheckBox("容错", fixed);
        fixed_row copy = r;
        connect(r.tick, &QCheckBox::toggled, this, [copy](bool on) {
            copy.combo->setEnabled(on);
            copy.tolerant->setEnabled(on);
            if (!on) copy.tolerant->setChecked(false);
        });
        grid->addWidget(r.tick, row, 0);
        grid->addWidget(r.combo, row, 1, 1, 3);
        grid->addWidget(r.tolerant, row++, 4);
    };
    combo_row(cb_bluejo, "奇偶", {"奇数", "偶数"});
    combo_row(cb_bluezh, "质数合数", {"质数", "合数"});
    combo_row(cb_bluedxq, "大小区", {"小数区", "大数区"});
    for (std::size_t l = 0; l < 5; ++l) {
        // The index l ties together the caption, value list, formula code and name of a condition,
        // and read_blue and show_blue use it again for the listed conditions. A change of order
        // must be made in all of these alike.
        blue_lists[l] = list_row(fixed, blue_list_captions[l], blue_value_lists[l], blue_list_formulas[l], blue_list_names[l]);
        grid->addWidget(blue_lists[l].tick, row, 0);
        grid->addWidget(blue_lists[l].edit, row, 1, 1, 2);
        grid->addWidget(blue_lists[l].pick, row, 3);
        grid->addWidget(blue_lists[l].tolerant, row++, 4);
    }
    const char* mean_captions[] = {"二期均值", "三期均值", "四期均值", "五期均值", "十期均值"};
    for (std::size_t m = 0; m < 5; ++m) {
        fixed_row& r = blue_means[m];
        r.tick = new QCheckBox(mean_captions[m], fixed);
        r.from = new QLineEdit(fixed);
        r.to = new QLineEdit(fixed);
        for (QLineEdit* e : {r.from, r.to}) declare_text_box(e, "均值的界：数");
        r.tolerant = new QCheckBox("容错", fixed);
        fixed_row copy = r;
        connect(r.tick, &QCheckBox::toggled, this, [copy](bool on) {
            copy.from->setEnabled(on);
            copy.to->setEnabled(on);
            copy.tolerant->setEnabled(on);
            // Ticking fills in the whole range, for example 1 and 16 when extra_max is 16, and
            // unticking empties both bounds. Code that puts bounds of its own in the boxes must
            // therefore tick first and write the texts afterwards, as show_blue does.
            if (on) {
                copy.from->setText("1");
                copy.to->setText(QString::number(extra_max));
            } else {
                copy.from->clear();
                copy.to->clear();
                copy.tolerant->setChecked(false);
            }
        });
        grid->addWidget(r.tick, row, 0);
        grid->addWidget(r.from, row, 1);
        grid->addWidget(new QLabel("<=均值<=", fixed), row, 2);
        grid->addWidget(r.to, row, 3);
        grid->addWidget(r.tolerant, row++, 4);
    }
    cb_bluercnum = new QCheckBox("总容错", fixed);
    combo_bluercnum_from = tolerance_combo(fixed, "0");
    combo_bluercnum_to = tolerance_combo(fixed, "3");
    connect(cb_bluercnum, &QCheckBox::toggled, this, [this](bool on) {
        combo_bluercnum_from->setEnabled(on);
        combo_bluercnum_to->setEnabled(on);
    });
    grid->addWidget(cb_bluercnum, row, 0);
    grid->addWidget(combo_bluercnum_from, row, 1);
    grid->addWidget(new QLabel("至", fixed), row, 2);
    grid->addWidget(combo_bluercnum_to, row++, 3);
    grid->setRowStretch(row, 1);
    // the conditions scroll in their tab where the page is narrower than their rows
    inner->addTab(scrolling_content(fixed, inner), "常规条件");
    lb_lhgl_selfzb = add_custom_tab(inner, true);
    lb_lhgl_selfzb->setObjectName("lb_lhgl_selfzb");
    // The blues left by the filter beside the conditions where the page has
    // the room, under them where it has not (a small window).
    auto* top = new QBoxLayout(QBoxLayout::LeftToRight);
    top->addWidget(inner, 3);
    auto* results = new QVBoxLayout;
    lb_bluefilter = new QListWidget(page);
    lb_bluefilter->setObjectName("lb_bluefilter");
    // The blues side by side, row after row: under the conditions the list
    // is wide and low, and all sixteen show at once.
    lb_bluefilter->setFlow(QListView::LeftToRight);
    lb_bluefilter->setWrapping(true);
    lb_bluefilter->setResizeMode(QListView::Adjust);
    lb_bluefilter->setUniformItemSizes(true);
    lb_bluefilter->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* blue_menu = new QMenu(lb_bluefilter);
    blue_menu->addAction("加到预测区", this, [this] {
        if (f_zbpxz != nullptr) f_zbpxz->close();
        const int i = lb_bluefilter->currentRow();
        if (i < 0) {
            notify("请先在上边的列表中选择一组号码");
            return;
        }
        // The number is read back from the item's text, so "07" gives 7. The row is written with
        // no main numbers, as this page deals with the extra zone alone.
        const std::vector<std::int32_t> extra{lb_bluefilter->item(i)->text().toInt()};
        write_prediction_row({}, extra, false);
    });
    blue_menu->addAction("清除预测区", this, [] {
        if (f_zbpxz != nullptr) f_zbpxz->close();
        clear_prediction_row();
    });
    connect(lb_bluefilter, &QWidget::customContextMenuRequested, blue_menu,
            [this, blue_menu](const QPoint& at) { blue_menu->popup(lb_bluefilter->viewport()->mapToGlobal(at)); });
    results->addWidget(lb_bluefilter);
    l_lhgl_tzresult = new QLabel("投注结果：", page);
    results->addWidget(l_lhgl_tzresult);
    auto* special_row = new QHBoxLayout;
    cb_spec_add = new QComboBox(page);
    auto* add = new QPushButton("添加", page);
    auto* remove = new QPushButton("删除", page);
    connect(add, &QPushButton::clicked, this, [this] { b_spec_addClick(); });
    connect(remove, &QPushButton::clicked, this, [this] { b_spec_deleteClick(); });
    special_row->addWidget(cb_spec_add);
    special_row->addWidget(add);
    special_row->addWidget(remove);
    results->addLayout(special_row);
    top->addLayout(results, 1);
    column->addLayout(top, 1);
    // the conditions whole across, with their bar and the frames around them
    const auto conditions_across = [fixed, inner] {
        // Worked out at each call and not once, so that a changed font or style, which changes
        // what the rows and the scroll bar need, is taken into account at the next resize.
        return fixed->minimumSizeHint().width() + inner->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
               4 * inner->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    };
    // The conditions whole across in any window, 容错 boxes included: the
    // pages give them that width.
    inner->setMinimumWidth(fixed->minimumSizeHint().width() + inner->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                           4 * inner->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    // Under the conditions the blues keep two rows, all sixteen in a narrow
    // page, and leave the rest of the height to the conditions' rows.
    const auto blues_under = [this](bool beside) {
        // The height of one row of blues is guessed from the font. With a font 16 high and a frame
        // of 1, an item takes 26 and the limit is 2 * 26 + 2 = 54. Side by side the limit is
        // lifted by Qt's largest widget size.
        const int item = lb_bluefilter->fontMetrics().height() + 10;
        lb_bluefilter->setMaximumHeight(beside ? QWIDGETSIZE_MAX : 2 * item + 2 * lb_bluefilter->frameWidth());
    };
    // The row starts from left to right, and the filter installed next reports changes alone, so
    // the state for that first direction is applied here.
    blues_under(true);
    // The page is the filter's parent and frees it. The same page is the watched widget, so the
    // filter does not outlive the layouts it points to by more than the page's own teardown.
    page->installEventFilter(new side_by_side_where_room(top, conditions_across, results, page, blues_under));
    column->addLayout(foot_buttons(
        page, "b_bluefilter", "lzh",
        [this] {
            // Resetting the conditions also drops the numbers they produced, and the shared list
            // must be emptied together with the list widget, because rows of the one are used as
            // indexes into the other.
            ResetBluePanel();
            extra_results.clear();
            lb_bluefilter->clear();
        },
        [this] { b_bluefilterClick(); }, [this](const std::string& f) { SaveBlueConditions(f); },
        [this](const std::string& f) { LoadBlueConditions(f); }));
    return page;
}

// Puts the conditions back to unticked and redraws the custom lists. With keep_rows the custom
// conditions stay, which OnGameChanged asks for when the game has not really changed.
void two_zone_pages::ResetBluePanel(bool keep_rows) {
    cb_bluercnum->setChecked(false);
    for (fixed_row* r : {&cb_bluejo, &cb_bluezh, &cb_bluedxq}) untick(*r);
    for (auto* rows : {&blue_lists, &blue_means})
        for (fixed_row& r : *rows) untick(r);
    // Setting the count to zero is enough to drop the rows, as the loops over the table here run
    // from 1 to count. The lists on screen are redrawn on the next line, after the count, or they
    // would still show the dropped rows.
    if (!keep_rows) editable_extra_conditions(1).count = 0;
    reload_custom_lists();
    l_lhgl_tzresult->setText("投注结果：");
}

// Takes a snapshot of the panel without changing it; running, saving and marking faulty bounds all
// start from it. The bounds of the means are passed on as typed text, so judging them is left to
// the code that receives them. The custom conditions are not part of it and travel separately as
// fqgl_selfzb1.
blue_conditions two_zone_pages::read_blue() const {
    blue_conditions c;
    auto zone = [](const fixed_row& r) { return zone_condition{r.tick->isChecked(), r.tolerant->isChecked()}; };
    c.odd_even = zone(cb_bluejo);
    c.prime = zone(cb_bluezh);
    c.half = zone(cb_bluedxq);
    c.odd_even_item = cb_bluejo.combo->currentIndex();
    c.prime_item = cb_bluezh.combo->currentIndex();
    c.half_item = cb_bluedxq.combo->currentIndex();
    for (std::size_t l = 0; l < 5; ++l) {
        c.listed[l] = zone(blue_lists[l]);
        c.lists[l] = blue_value_lists[l];
        c.means[l] = zone(blue_means[l]);
        c.mean_from[l] = blue_means[l].from->text().toStdString();
        c.mean_to[l] = blue_means[l].to->text().toStdString();
    }
    c.total_on = cb_bluercnum->isChecked();
    c.total_from = combo_bluercnum_from->currentText().toInt();
    c.total_to = combo_bluercnum_to->currentText().toInt();
    return c;
}

// Writes a conditions struct into the panel, meant for one that has just been reset: a condition
// that is off has its tick removed, but its choice, values and bounds are left as they stand.
void two_zone_pages::show_blue(const blue_conditions& c) {
    auto set = [](fixed_row& r, const zone_condition& z) {
        // The tick goes first because its handler enables the row's controls, and on most rows
        // unticking also clears the tolerance. The tolerance is then set for rows that are on.
        r.tick->setChecked(z.on);
        if (z.on) r.tolerant->setChecked(z.tolerant);
    };
    set(cb_bluejo, c.odd_even);
    set(cb_bluezh, c.prime);
    set(cb_bluedxq, c.half);
    if (c.odd_even.on) cb_bluejo.combo->setCurrentIndex(c.odd_even_item);
    if (c.prime.on) cb_bluezh.combo->setCurrentIndex(c.prime_item);
    if (c.half.on) cb_bluedxq.combo->setCurrentIndex(c.half_item);
    for (std::size_t l = 0; l < 5; ++l) {
        set(blue_lists[l], c.listed[l]);
        if (c.listed[l].on) {
            blue_value_lists[l] = c.lists[l];
            blue_lists[l].edit->setText(q(values_text(c.lists[l])));
        }
        set(blue_means[l], c.means[l]);
        if (c.means[l].on) {
            // Must follow the tick set just above, whose handler writes 1 and extra_max into these
            // boxes. In the other order the loaded bounds would be overwritten.
            blue_means[l].from->setText(q(c.mean_from[l]));
            blue_means[l].to->setText(q(c.mean_to[l]));
        }
    }
    cb_bluercnum->setChecked(c.total_on);
    if (c.total_on) {
        combo_bluercnum_from->setCurrentText(QString::number(c.total_from));
        combo_bluercnum_to->setCurrentText(QString::number(c.total_to));
    }
}

void two_zone_pages::b_bluefilterClick() {
    // the run refuses the bounds of a mean with its own message; the box is marked too
    const std::optional<mean_refusal> refused = blue_mean_refusal(read_blue());
    for (std::size_t m = 0; m < 5; ++m)
        for (QLineEdit* box : {blue_means[m].from, blue_means[m].to}) {
            // One box at most is at fault. With a refusal of row 2 and upper true, the loop marks
            // the upper box of the third mean: the box is the upper one and upper is true, so both
            // sides agree. The other nine get an empty text, which takes away a mark left from an
            // earlier try.
            const bool at_fault = refused && refused->row == m && (box == blue_means[m].to) == refused->upper;
            mark_box(box, at_fault ? q(refused->message) : QString());
        }
    std::optional<blue_outcome> run = run_under_wait_cursor([&] { return run_blue_filter(read_blue(), fqgl_selfzb1); });
    if (!run) return;
    blue_outcome& o = *run;
    // The run has taken away the prediction row, so the draw data is no longer what others last
    // saw, and they are told if anyone listens. As the status is not completed, the next line
    // returns and the earlier results stay.
    if (o.status == zone_run_status::prediction_removed && data_changed) data_changed();
    if (o.status != zone_run_status::completed) return;
    extra_results.clear();
    // An entry has room for two extra numbers. This page's games have one, so the second place is
    // filled with 0.
    for (std::int32_t n : o.passing) extra_results.push_back({static_cast<std::uint8_t>(n), 0});
    rebuild_blue_results();
}

// Redraws the list from extra_results in the same order, so that item i is entry i.
// b_spec_deleteClick relies on this when it erases by the selected row, so a change to the shared
// list has to be followed by this call.
void two_zone_pages::rebuild_blue_results() {
    lb_bluefilter->clear();
    for (const extra_entry& e : extra_results) lb_bluefilter->addItem(two(e[0]));
    // The count beside the list is always the list's.
    l_lhgl_tzresult->setText(q("过滤结果：共" + std::to_string(extra_results.size()) + "个"));
}

void two_zone_pages::b_spec_addClick() {
    // The limit is tested before the number is read, so a full list is reported as full even when
    // the number chosen is already in it.
    if (static_cast<std::int32_t>(extra_results.size()) >= max_extra_results) {
        notify("最多只能有" + std::to_string(max_extra_results) + "个号码");
        return;
    }
    const int n = cb_spec_add->currentText().toInt();
    // A number listed twice would be matched twice with every main result.
    if (std::any_of(extra_results.begin(), extra_results.end(), [n](const extra_entry& e) { return e[0] == n; })) {
        notify("号码" + two(n).toStdString() + "已在列表中");
        return;
    }
    extra_results.push_back({static_cast<std::uint8_t>(n), 0});
    rebuild_blue_results();
}

void two_zone_pages::b_spec_deleteClick() {
    const int i = lb_bluefilter->currentRow();
    if (i < 0) {
        notify("请先在上边的列表中选择一组需要删除的号码");
        return;
    }
    // The selected row serves directly as the index, which holds because the list widget is
    // rebuilt from extra_results after a change.
    extra_results.erase(extra_results.begin() + i);
    rebuild_blue_results();
}

void two_zone_pages::b_lhgl_selfzb_deleteClick() { delete_custom(true); }

void two_zone_pages::delete_custom(bool blue) {
    tfqgl_selfzb& table = editable_extra_conditions(blue ? 1 : 2);
    const int i = (blue ? lb_lhgl_selfzb : lb_fqgl_selfzb)->currentRow();
    if (i < 0) {
        notify("请先在自定义指标列表框中选择一项要删除的条件");
        return;
    }
    // The list on screen counts from 0 and the table from 1, so the chosen condition is table row
    // i + 1, and the rows after it move up by one. With 5 rows and i = 1, rows 3, 4 and 5 move to
    // 2, 3 and 4, and the count falls to 4. Deleting the last row moves nothing and just lowers
    // the count.
    for (std::int32_t r = i + 1; r < table.count; ++r) table.row(r) = std::move(table.row(r + 1));
    --table.count;
    reload_custom_lists();
}

// Builds the same custom condition tab for either filter page. The blue flag is carried into the
// three handlers and there decides which table and which list they work on. Just the list is
// returned, since the buttons need no further access.
QListWidget* two_zone_pages::add_custom_tab(QTabWidget* inner, bool blue) {
    auto* custom = new QWidget(inner);
    auto* custom_column = new QVBoxLayout(custom);
    auto* list = new QListWidget(custom);
    custom_column->addWidget(list);
    auto* custom_buttons = new QHBoxLayout;
    auto* add_row = new QPushButton("添加", custom);
    auto* del = new QPushButton("删除", custom);
    auto* modify = new QPushButton("修改", custom);
    connect(add_row, &QPushButton::clicked, this, [this, blue] { add_custom(blue); });
    connect(del, &QPushButton::clicked, this, [this, blue] { delete_custom(blue); });
    connect(modify, &QPushButton::clicked, this, [this, blue] { modify_custom(blue); });
    // 修改 under 添加: in one row the page is wider than its share of the least window
    custom_buttons->addWidget(add_row);
    custom_buttons->addWidget(del);
    custom_buttons->addStretch();
    custom_column->addLayout(custom_buttons);
    auto* custom_more = new QHBoxLayout;
    custom_more->addWidget(modify);
    custom_more->addStretch();
    custom_column->addLayout(custom_more);
    inner->addTab(custom, "自定义指标");
    return list;
}

namespace {

// A file of the pages: the extension appended unless the name holds it,
// written through a temporary file.
bool write_with_extension(const std::string& name, const char* extension, const std::string& bytes) {
    const std::string path = name.find(extension) == std::string::npos ? name + extension : name;
    try {
        write_file_atomic(path, bytes);
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
    return true;
}

// The bytes of a file of the pages, refused unread when longer than max_bytes.
std::optional<std::string> read_bounded(const std::string& name, std::uintmax_t max_bytes, const char* too_long) {
    try {
        // An empty result without an exception means the file is longer than allowed. Both that
        // and a failed read are told to the user here, so callers return on an empty result
        // without a message of their own.
        std::optional<std::string> bytes = read_file_at_most(name, max_bytes);
        if (!bytes) notify(too_long);
        return bytes;
    } catch (const std::exception& e) {
        notify(e.what());
        return std::nullopt;
    }
}

// One message naming the file and each custom row a load left out, as a
// condition set's load names them.
void tell_left_out(const std::string& file, const std::string& left_out, bool others_loaded) {
    if (!left_out.empty()) notify(left_out_rows_message("条件文件" + file, left_out, others_loaded));
}

}  // namespace

bool two_zone_pages::SaveBlueConditions(const std::string& name) {
    // Custom names that do not fit stop the save before anything is written, so an existing file
    // of that name stays as it was.
    if (!custom_names_fit(fqgl_selfzb1)) return false;
    return write_with_extension(name, ".lzh", encode_blue_conditions(read_blue(), fqgl_selfzb1));
}

bool two_zone_pages::LoadBlueConditions(const std::string& name) {
    const std::optional<std::string> read = read_bounded(name, zone_record_size * zone_file_max_records, "条件文件的长度不对，文件不能载入。");
    if (!read) return false;
    const std::string& bytes = *read;
    blue_conditions c;
    tfqgl_selfzb custom;
    // Decoding goes into locals, and the panel is not touched until it has succeeded. A file that
    // is refused leaves the present conditions and results in place.
    if (!decode_blue_conditions(bytes, c, custom)) return false;
    // Has to run before the rows are copied, because it changes custom and its count. The text it
    // returns names the rows taken out and is shown at the end, once the rest is loaded.
    const std::string left_out = take_out_refused_rows(custom);
    // The reset comes before show_blue, which does not clear conditions that are off; without it,
    // choices from before the load would remain. The results go as well, since they came from the
    // former conditions.
    ResetBluePanel();
    extra_results.clear();
    lb_bluefilter->clear();
    show_blue(c);
    for (std::int32_t r = 1; r <= custom.count; ++r) {
        // The line is made before the row is moved on the next line; afterwards the source row may
        // no longer hold its name and values.
        lb_lhgl_selfzb->addItem(q(loaded_custom_line(custom.row(r))));
        editable_extra_conditions(1).row(r) = std::move(custom.row(r));
    }
    // Set after the rows are in place, so the count takes in rows that have been filled. This is
    // what makes the loaded conditions count for later runs and saves.
    editable_extra_conditions(1).count = custom.count;
    // The last argument tells the message whether anything was loaded at all: at least one custom
    // row kept or one ticked fixed condition.
    tell_left_out(name, left_out, custom.count > 0 || any_condition_ticked(c));
    return true;
}

// ---------------------------------------------------------------- 副区过滤

QWidget* two_zone_pages::build_secondary() {
    auto* page = new QWidget(this);
    page->setObjectName("ts_fqgl");
    auto* column = new QVBoxLayout(page);
    auto* numbers = new QGridLayout;
    auto* kx = new QPushButton("副区可选号码  ", page);
    auto* dm = new QPushButton("副区胆码", page);
    m_fqkxhm = new QLabel(page);
    m_fqdm = new QLabel(page);
    for (QLabel* l : {m_fqkxhm, m_fqdm}) {
        l->setStyleSheet("background: rgb(0,200,0);");
        l->setWordWrap(true);
    }
    // Both buttons share one handler; false picks the numbers a pair may use and true those
    // treated as 胆码, which are limited to two.
    connect(kx, &QPushButton::clicked, this, [this] { pick_extra_numbers(false); });
    connect(dm, &QPushButton::clicked, this, [this] { pick_extra_numbers(true); });
    numbers->addWidget(kx, 0, 0);
    numbers->addWidget(m_fqkxhm, 0, 1);
    numbers->addWidget(dm, 1, 0);
    numbers->addWidget(m_fqdm, 1, 1);
    column->addLayout(numbers);
    auto* middle = new QHBoxLayout;
    auto* inner = new QTabWidget(page);
    auto* fixed = new QWidget(inner);
    auto* grid = new QGridLayout(fixed);
    grid->addWidget(new QLabel("设置", fixed), 0, 1);
    grid->addWidget(new QLabel("容错", fixed), 0, 3);
    for (std::size_t l = 0; l < 5; ++l) {
        secondary_rows[l] =
            list_row(fixed, secondary_names[l], secondary_value_lists[l], secondary_formulas[l], secondary_names[l]);
        // Grid row 0 holds the headings, so the five conditions take rows 1 to 5. The total
        // tolerance at row 6 and the stretch at row 7 are placed to follow them and must move if a
        // condition is added.
        const int r = static_cast<int>(l) + 1;
        grid->addWidget(secondary_rows[l].tick, r, 0);
        grid->addWidget(secondary_rows[l].edit, r, 1);
        grid->addWidget(secondary_rows[l].pick, r, 2);
        grid->addWidget(secondary_rows[l].tolerant, r, 3);
    }
    cb_fqgl_rcnum = new QCheckBox("总容错", fixed);
    combo_fqgl_rcnum_from = tolerance_combo(fixed, "0");
    combo_fqgl_rcnum_to = tolerance_combo(fixed, "3");
    connect(cb_fqgl_rcnum, &QCheckBox::toggled, this, [this](bool on) {
        combo_fqgl_rcnum_from->setEnabled(on);
        combo_fqgl_rcnum_to->setEnabled(on);
    });
    auto* total = new QHBoxLayout;
    total->addWidget(cb_fqgl_rcnum);
    total->addWidget(combo_fqgl_rcnum_from);
    total->addWidget(new QLabel("至", fixed));
    total->addWidget(combo_fqgl_rcnum_to);
    grid->addLayout(total, 6, 0, 1, 4);
    grid->setRowStretch(7, 1);
    inner->addTab(fixed, "常规条件");
    lb_fqgl_selfzb = add_custom_tab(inner, false);
    middle->addWidget(inner, 3);
    auto* results = new QVBoxLayout;
    sg_fqresult = new QTableWidget(page);
    sg_fqresult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QMenu* menu = result_grid(sg_fqresult, "sg_fqresult");
    menu->addAction("加到预测区", this, [this] {
        if (extra_results.empty()) return;
        int r = sg_fqresult->currentRow();
        // With no row selected the first pair is taken, and the empty list was ruled out above, so
        // index 0 exists.
        if (r < 0 || r >= static_cast<int>(extra_results.size())) r = 0;
        const extra_entry& e = extra_results[static_cast<std::size_t>(r)];
        const std::vector<std::int32_t> pair{e[0], e[1]};
        write_prediction_row({}, pair, true);
    });
    menu->addAction("清除预测区", this, [] {
        if (f_zbpxz != nullptr) f_zbpxz->close();
        clear_prediction_row();
    });
    menu->addAction("保存组号", this, [this] {
        const QString name = QFileDialog::getSaveFileName(this, "保存副区组号结果", QDir::currentPath(),
                                                          "组号结果文件(*.txt)");
        if (!name.isEmpty()) save_extra_results(name.toStdString());
    });
    menu->addAction("载入组号", this, [this] {
        const QString name = QFileDialog::getOpenFileName(this, "打开副区组号结果存储文件", QDir::currentPath(),
                                                          "组号结果文件(*.txt)");
        if (!name.isEmpty()) load_extra_results(name.toStdString());
    });
    menu->addAction("删除组号", this, [this] {
        const int r = sg_fqresult->currentRow();
        if (r < 0) {
            notify("请先在上边的列表中选择一组需要删除的号码");
            return;
        }
        // Grid rows are made one for one from extra_results, so the selected row is the index to
        // erase. The redraw that follows renumbers the captions.
        extra_results.erase(extra_results.begin() + r);
        ShowSecondaryResults();
    });
    menu->addAction("添加组号", this, [this] { n_fqgl_addzhClick(); });
    menu->addAction("修改组号", this, [this] { n_fqgl_modifyzhClick(); });
    results->addWidget(sg_fqresult);
    l_fqgl_tzresult = new QLabel("投注结果：", page);
    results->addWidget(l_fqgl_tzresult);
    middle->addLayout(results, 2);
    column->addLayout(middle);
    column->addLayout(foot_buttons(
        page, "b_fqgl_start", "fzh", [this] { ResetSecondaryPanel(); }, [this] { b_fqgl_startClick(); },
        [this](const std::string& f) { SaveSecondaryConditions(f); },
        [this](const std::string& f) { LoadSecondaryConditions(f); }));
    return page;
}

void two_zone_pages::pick_extra_numbers(bool dan) {
    Tf_getchoiceextend dialog(this);
    dialog.setWindowTitle(dan ? "副区胆码" : "副区可选号码");
    dialog.layout_choice_values(1, extra_max, 0);
    // A reference into the page's own state, not a copy, so nothing may be written through it
    // until the dialog is accepted and the limit on 胆码 has been passed. Both early returns below
    // leave the former choice whole.
    auto& flags = dan ? secondary.dan : secondary.candidates;
    for (std::int32_t n = 1; n <= extra_max; ++n) dialog.set_selected(n, flags[static_cast<std::size_t>(n)]);
    if (dialog.exec() != 1) return;
    const std::vector<std::int32_t> chosen = dialog.selected_values();
    if (dan && chosen.size() > 2) {
        notify("选择副区胆码不能大于2个");
        return;
    }
    // Cleared first, since the dialog returns the chosen numbers alone and those unticked would
    // otherwise stay set. Values outside 1 to max_extra_number are skipped to stay within the
    // array.
    flags.fill(false);
    for (std::int32_t n : chosen)
        if (n >= 1 && n <= max_extra_number) flags[static_cast<std::size_t>(n)] = true;
    // Redraws the two number labels. Reading the panel first and showing the result carries the
    // present ticks, values and tolerances through unchanged.
    show_secondary(read_secondary());
}

void two_zone_pages::ResetSecondaryPanel(bool keep_rows) {
    // Starting state: no 胆码 and all numbers of the zone as candidates. The smaller of extra_max
    // and max_extra_number bounds the loop, so a zone larger than the array cannot write past its
    // end.
    secondary = {};
    for (std::int32_t n = 1; n <= std::min(extra_max, max_extra_number); ++n)
        secondary.candidates[static_cast<std::size_t>(n)] = true;
    // The value lists are emptied along with the boxes that show them; the lists are what
    // read_secondary takes, so clearing the texts alone would leave the values in force.
    for (auto& l : secondary_value_lists) l.clear();
    for (fixed_row& r : secondary_rows) {
        untick(r);
        r.edit->clear();
    }
    cb_fqgl_rcnum->setChecked(false);
    if (!keep_rows) editable_extra_conditions(2).count = 0;
    reload_custom_lists();
    // Comes last, so the labels are drawn from the candidates set above.
    show_secondary(read_secondary());
}

secondary_conditions two_zone_pages::read_secondary() const {
    // Starts as a copy of the page's state, because the candidates and 胆码 have no editable widget
    // to read; their labels just display them. Ticks, tolerances, value lists and the total are
    // then filled in from the panel.
    secondary_conditions c = secondary;
    for (std::size_t l = 0; l < 5; ++l) {
        c.listed[l] = {secondary_rows[l].tick->isChecked(), secondary_rows[l].tolerant->isChecked()};
        c.lists[l] = secondary_value_lists[l];
    }
    c.total_on = cb_fqgl_rcnum->isChecked();
    c.total_from = combo_fqgl_rcnum_from->currentText().toInt();
    c.total_to = combo_fqgl_rcnum_to->currentText().toInt();
    return c;
}

void two_zone_pages::show_secondary(const secondary_conditions& c) {
    // The struct's numbers become the page's state here, not just its display, so the next
    // read_secondary returns them. The labels are built below in ascending order.
    secondary.candidates = c.candidates;
    secondary.dan = c.dan;
    std::string kx, dm;
    for (std::int32_t n = 1; n <= max_extra_number; ++n) {
        const std::vector<std::uint8_t> one{static_cast<std::uint8_t>(n)};
        if (c.candidates[static_cast<std::size_t>(n)]) kx += two_digit_line(one);
        if (c.dan[static_cast<std::size_t>(n)]) dm += two_digit_line(one);
    }
    m_fqkxhm->setText(q(kx));
    m_fqdm->setText(q(dm));
    for (std::size_t l = 0; l < 5; ++l) {
        secondary_rows[l].tick->setChecked(c.listed[l].on);
        // A row that is off keeps its old values and text. Loading a file therefore resets the
        // panel first, so that nothing from before shows in such rows.
        if (!c.listed[l].on) continue;
        secondary_rows[l].tolerant->setChecked(c.listed[l].tolerant);
        secondary_value_lists[l] = c.lists[l];
        secondary_rows[l].edit->setText(q(values_text(c.lists[l])));
    }
    cb_fqgl_rcnum->setChecked(c.total_on);
    combo_fqgl_rcnum_from->setCurrentText(QString::number(c.total_from));
    combo_fqgl_rcnum_to->setCurrentText(QString::number(c.total_to));
}

void two_zone_pages::b_fqgl_startClick() {
    std::optional<secondary_outcome> run =
        run_under_wait_cursor([&] { return run_secondary_filter(read_secondary(), fqgl_selfzb2); });
    if (!run) return;
    secondary_outcome& o = *run;
    // A run that stops with another status leaves the earlier pairs both in the list and on
    // screen. Moving the result in is left until this test has passed.
    if (o.status != zone_run_status::completed) return;
    extra_results = std::move(o.passing);
    // The builder's own caption: the builder may sit inside the main window,
    // whose caption names the game and its data and is not this page's to write.
    if (caption_changed) caption_changed(q("rizu  已得到符合条件的副号组有" + std::to_string(extra_results.size()) + "个"));
    ShowSecondaryResults();
}

void two_zone_pages::ShowSecondaryResults() {
    // Clearing removes the header captions as well as the cells, so the headers are set again on
    // each redraw. It keeps the row count, which is why that is set explicitly, also down to 0.
    // The table takes ownership of the items made below.
    sg_fqresult->clear();
    sg_fqresult->setColumnCount(3);
    sg_fqresult->setHorizontalHeaderLabels({"序号", "副号一", "副号二"});
    sg_fqresult->setRowCount(static_cast<int>(extra_results.size()));
    for (std::size_t k = 0; k < extra_results.size(); ++k) {
        const int r = static_cast<int>(k);
        auto* first = new QTableWidgetItem(q("第" + std::to_string(k + 1) + "条"));
        first->setBackground(QColor(251, 232, 210));
        first->setForeground(QColor(0, 0, 255));
        sg_fqresult->setItem(r, 0, first);
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(two(extra_results[k][static_cast<std::size_t>(c)]));
            item->setBackground(QColor(206, 255, 255));
            item->setTextAlignment(Qt::AlignCenter);
            sg_fqresult->setItem(r, c + 1, item);
        }
    }
    fit_columns(sg_fqresult);
    l_fqgl_tzresult->setText(q("投注结果：共" + std::to_string(extra_results.size()) + "注"));
}

bool two_zone_pages::SaveSecondaryConditions(const std::string& name) {
    // As on the blue page, names that do not fit end the save before a file is written.
    if (!custom_names_fit(fqgl_selfzb2)) return false;
    return write_with_extension(name, ".fzh", encode_secondary_conditions(read_secondary(), fqgl_selfzb2));
}

bool two_zone_pages::LoadSecondaryConditions(const std::string& name) {
    const std::optional<std::string> read = read_bounded(name, zone_record_size * zone_file_max_records, "条件文件的长度不对，文件不能载入。");
    if (!read) return false;
    const std::string& bytes = *read;
    secondary_conditions c;
    tfqgl_selfzb custom;
    // The file is checked against the present game's extra_max, so a file saved for a game with a
    // larger zone can be refused. This happens before the reset, and a refusal changes nothing on
    // the page.
    if (!decode_secondary_conditions(bytes, extra_max, c, custom)) return false;
    const std::string left_out = take_out_refused_rows(custom);
    // Needed before show_secondary, which passes over rows that are off. The candidates the reset
    // fills in are then replaced by those of the file.
    ResetSecondaryPanel();
    show_secondary(c);
    for (std::int32_t r = 1; r <= custom.count; ++r) {
        // The text is taken before the move, which may empty the source row.
        lb_fqgl_selfzb->addItem(q(loaded_custom_line(custom.row(r))));
        editable_extra_conditions(2).row(r) = std::move(custom.row(r));
    }
    editable_extra_conditions(2).count = custom.count;
    tell_left_out(name, left_out, custom.count > 0 || any_condition_ticked(c));
    return true;
}

bool two_zone_pages::save_extra_results(const std::string& name) {
    std::vector<std::vector<std::uint8_t>> lines;
    // An entry has two places, so the count written is held to 1 or 2. With one extra number {7,
    // 0} is saved as 7 alone, without the filler; with two, {3, 11} is saved whole.
    const auto e = static_cast<std::size_t>(std::clamp(extra_count, 1, 2));
    for (const extra_entry& x : extra_results) lines.emplace_back(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(e));
    return write_with_extension(name, ".txt", encode_number_lines(lines));
}

bool two_zone_pages::load_extra_results(const std::string& name) {
    const std::optional<std::string> read = read_bounded(name, 64u * 1024u * 1024u, "文件太大，不能载入。");
    if (!read) return false;
    const std::string& text = *read;
    const std::int32_t e = std::clamp(extra_count, 1, 2);
    // One lower and one upper bound for each column of a line; the extra numbers share the same
    // range, so the values repeat.
    const std::vector<std::int32_t> lo(static_cast<std::size_t>(e), extra_min), hi(static_cast<std::size_t>(e), extra_max);
    std::vector<std::vector<std::uint8_t>> lines;
    // Lines are decoded into a local list, so a file that is refused leaves extra_results
    // untouched. Lines of one number get 0 as their second place below, the same form the blue
    // filter produces.
    if (!decode_number_lines(text, e, lo, hi, max_extra_results, lines)) return false;
    extra_results.clear();
    for (const auto& l : lines) extra_results.push_back({l[0], static_cast<std::uint8_t>(e == 2 ? l[1] : 0)});
    // Both filter pages draw from the shared list, so both are redrawn whichever page the load was
    // asked from.
    ShowSecondaryResults();
    rebuild_blue_results();
    return true;
}

// ---------------------------------------------------------------- 双区匹配

QWidget* two_zone_pages::build_match() {
    auto* page = new QWidget(this);
    page->setObjectName("ts_sqzh");
    auto* column = new QVBoxLayout(page);
    sg_sqzh = new QTableView(page);
    // The model works on two_zone_results, while its column counts are those of the last refresh.
    // After a change to that list ShowTwoZoneResults has to run, or the view goes on with the old
    // number of rows. The view is the model's parent and frees it.
    sqzh_model = new two_zone_model(two_zone_results, sg_sqzh);
    sg_sqzh->setModel(sqzh_model);
    QMenu* menu = result_grid(sg_sqzh, "sg_sqzh");
    menu->addAction("加到预测区", this, [this] {
        const int r = sg_sqzh->currentIndex().row();
        if (r < 0) {
            notify("请先在上边的列表中选择一组号码");
            return;
        }
        const two_zone_row& row = two_zone_results[static_cast<std::size_t>(r)];
        std::vector<std::int32_t> mains, extras;
        // A bet keeps its mains first and its extras right behind them. With 6 mains and 1 extra,
        // places 0 to 5 go to mains and place 6 to extras.
        for (std::int32_t k = 0; k < position_count; ++k) mains.push_back(row.numbers[static_cast<std::size_t>(k)]);
        for (std::int32_t k = 0; k < extra_count; ++k)
            extras.push_back(row.numbers[static_cast<std::size_t>(position_count + k)]);
        write_prediction_row(mains, extras, false);
    });
    menu->addAction("清除预测区", this, [] { clear_prediction_row(); });
    menu->addAction("保存组号", this, [this] {
        const QString name = QFileDialog::getSaveFileName(this, "保存组号结果", QDir::currentPath(), "组号结果文件(*.txt)");
        if (!name.isEmpty()) save_two_zone_results(name.toStdString());
    });
    menu->addAction("载入组号", this, [this] {
        const QString name =
            QFileDialog::getOpenFileName(this, "打开组号结果存储文件", QDir::currentPath(), "组号结果文件(*.txt)");
        if (!name.isEmpty()) load_two_zone_results(name.toStdString());
    });
    menu->addAction("添加组号", this, [this] { MenuItem7Click(); });
    menu->addAction("删除组号", this, [this] { MenuItem8Click(); });
    menu->addAction("修改组号", this, [this] { MenuItem9Click(); });
    // each column as wide as its numbers, 蓝号 too: a wide page leaves the rest free
    column->addWidget(sg_sqzh, 1);
    m_reward = new QPlainTextEdit(page);
    m_reward->setReadOnly(true);
    m_reward->setMaximumHeight(48);
    column->addWidget(m_reward);
    auto* bottom = new QHBoxLayout;
    l_sqzh_zs = new QLabel("投注结果：", page);
    cb_sqzh_style = new QComboBox(page);
    // The order of these entries matters: b_kszhClick turns the index into a matching style, 0 in
    // turn, 1 random and anything else every pair.
    cb_sqzh_style->addItems({"顺序匹配", "随机匹配", "全组合匹配"});
    auto* match = new QPushButton("开始匹配", page);
    auto* reward = new QPushButton("对奖", page);
    auto* print = new QPushButton("打印", page);
    auto* random = new QPushButton("机选组号", page);
    me_zh_jxzh = new QLineEdit("10", page);
    declare_number_box(me_zh_jxzh, 1, 9999, "机选注数");
    me_zh_jxzh->setMaximumWidth(50);
    me_zh_jxzh->setMinimumWidth(me_zh_jxzh->fontMetrics().horizontalAdvance("9999") + 12);
    connect(match, &QPushButton::clicked, this, [this] { b_kszhClick(); });
    connect(reward, &QPushButton::clicked, this, [this] { Button14Click(); });
    connect(print, &QPushButton::clicked, this, [this] { b_zh_printClick(); });
    connect(random, &QPushButton::clicked, this, [this] { b_zh_jxhmClick(); });
    // The count, the matching and the other commands on rows of their own,
    // so that at the least window size every caption is whole.
    for (QPushButton* b : {match, reward, print, random})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
    column->addWidget(l_sqzh_zs);
    bottom->addWidget(cb_sqzh_style);
    bottom->addWidget(match);
    bottom->addStretch(1);
    column->addLayout(bottom);
    auto* second = new QHBoxLayout;
    for (QPushButton* b : {reward, print, random}) second->addWidget(b);
    second->addWidget(me_zh_jxzh);
    second->addStretch(1);
    column->addLayout(second);
    return page;
}

void two_zone_pages::ShowTwoZoneResults(bool status) {
    // The model is reset before the columns are fitted, because the widths are measured from the
    // rows and columns it then reports.
    sqzh_model->refresh(status);
    fit_columns(sg_sqzh);
    // The prize summary belongs to the bets it judged: new or edited bets have none yet.
    if (!status) m_reward->clear();
    l_sqzh_zs->setText(q("投注结果：共" + std::to_string(two_zone_results.size()) + "注"));
}

void two_zone_pages::b_kszhClick() {
    // More than the bets allow is refused before the table is looked at.
    if (combination_count > max_two_zone_rows) {
        notify("双区组合后得到的注数不能超过50000条，请缩小过滤范围");
        return;
    }
    // The bets in combination_table start at index 1, so the view begins one past its data. A
    // negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // length.
    const std::span<const std::array<std::uint8_t, 8>> mains(
        combination_table.data() + 1, static_cast<std::size_t>(std::max(combination_count, 0)));
    const int i = cb_sqzh_style->currentIndex();
    const match_style style = i == 0 ? match_style::in_turn : i == 1 ? match_style::random : match_style::every_pair;
    std::vector<two_zone_row> rows;
    // Matching fills a local list. When it returns false the method ends here, and the bets
    // already on screen stay as they were.
    if (!match_two_zone(mains, extra_results, style, position_count, extra_count, random_source, rows, extra_label()))
        return;
    two_zone_results = std::move(rows);
    ShowTwoZoneResults();
}

void two_zone_pages::b_zh_jxhmClick() {
    // The count is taken whole, as 机选组号 of the main zone takes it.
    const auto count = read_typed_number("机选注数", me_zh_jxzh->text().toStdString(), 1, 9999);
    // A refused entry is marked, explained and given the focus, and the present bets remain. The
    // mark is taken off again once a count has been accepted.
    if (!count) {
        const std::string why = count.error();
        mark_box(me_zh_jxzh, QString::fromStdString(why));
        notify(why);
        me_zh_jxzh->setFocus();
        return;
    }
    mark_box(me_zh_jxzh, {});
    const std::int32_t n = *count;
    // The random bets replace the list; they are not added to it. The filtered main bets and
    // extra_results play no part in them.
    two_zone_results = random_two_zone_bets(n, position_count, extra_count, main_max, extra_max, random_source);
    ShowTwoZoneResults();
}

bool two_zone_pages::check_prizes_with(const std::string& main_text, const std::string& extra_text) {
    drawn_numbers drawn;
    if (!parse_drawn_numbers(main_text, extra_text, position_count, extra_count, main_min, main_max, extra_min,
                             extra_max, drawn))
        return false;
    const auto counts = check_prizes(two_zone_results, drawn, position_count, extra_count);
    // Redrawing with true adds the prize column and spares m_reward, which a plain redraw empties.
    // The summary is written after it, so the text and the column belong to the same check.
    ShowTwoZoneResults(true);
    m_reward->setPlainText(q(prize_summary(counts)));
    return true;
}

void two_zone_pages::Button14Click() {
    // The rule behind the prizes is fixed to 6 main numbers and 1 extra, so other games are turned
    // away before the dialog opens.
    if (position_count != 6 || extra_count != 1) {
        notify("对奖只按6个主区号码加1个特别号码的规则判定，本彩种不能对奖。");
        return;
    }
    Tf_checkreward& dialog = prize_check_dialog();
    // A draw that cannot be used is refused where it was typed: the dialog
    // stays open with the numbers and the box is marked.
    dialog.accept_check = [&dialog] {
        drawn_numbers drawn;
        const drawn_refusal r = read_drawn_numbers(dialog.e_zh->text().toStdString(), dialog.e_spec->text().toStdString(),
                                                   position_count, extra_count, main_min, main_max, extra_min,
                                                   extra_max, drawn);
        // Both marks go before the new verdict is shown, so that a box corrected since the last
        // try does not stay marked. A refusal that names neither box leaves both unmarked and is
        // told by message alone.
        mark_box(dialog.e_zh, {});
        mark_box(dialog.e_spec, {});
        if (r.message.empty()) return true;
        QLineEdit* box = r.box == drawn_box::main ? dialog.e_zh : r.box == drawn_box::extra ? dialog.e_spec : nullptr;
        if (box != nullptr) {
            mark_box(box, q(r.message));
            box->setFocus();
        }
        const std::string label = r.box == drawn_box::main ? "红号：" : r.box == drawn_box::extra ? "蓝号：" : "";
        notify(label + r.message);
        return false;
    };
    const int answer = dialog.exec();
    // The dialog is shared and the check refers to this use of it, so it is taken off whatever the
    // answer was.
    dialog.accept_check = nullptr;
    if (answer != 1) return;
    check_prizes_with(dialog.e_zh->text().toStdString(), dialog.e_spec->text().toStdString());
}

// Writes one line for each bet, joined with the given separators and ended by a carriage return
// and line feed, and returns the path. A failed write is not caught here; b_zh_printClick catches
// it and shows the message.
std::string two_zone_pages::write_print_file(const std::string& number_sep, const std::string& zone_sep) {
    std::string text;
    for (const two_zone_row& r : two_zone_results)
        text += two_zone_print_line(r, position_count, extra_count, number_sep, zone_sep) + "\r\n";
    const std::string path = print_file_path();
    write_file_atomic(path, text);
    return path;
}

void two_zone_pages::b_zh_printClick() {
    Tf_printzh dialog(this);
    if (dialog.exec() != 1) return;
    try {
        const std::string path = write_print_file(print_separator(dialog.cb_redandred->currentText().toStdString()),
                                                  print_separator(dialog.cb_redandblue->currentText().toStdString()));
        open_text_file(q(path));
    } catch (const error& e) {
        notify(e.what());
    }
}

bool two_zone_pages::save_two_zone_results(const std::string& name) {
    std::vector<std::vector<std::uint8_t>> lines;
    // The array in a row is of fixed size, and a game may use just its first places. With 6 mains
    // and 1 extra, 7 numbers go into each line.
    const auto n = static_cast<std::ptrdiff_t>(position_count + extra_count);
    for (const two_zone_row& r : two_zone_results) lines.emplace_back(r.numbers.begin(), r.numbers.begin() + n);
    return write_with_extension(name, ".txt", encode_number_lines(lines));
}

bool two_zone_pages::load_two_zone_results(const std::string& name) {
    const std::optional<std::string> read = read_bounded(name, 64u * 1024u * 1024u, "文件太大，不能载入。");
    if (!read) return false;
    // Every file 保存结果 or 保存组号 writes reads; one line that does not refuses it whole.
    std::vector<two_zone_row> rows;
    // decoded, so that a refusal quotes the player's line as written
    const auto refused = read_whole_number_bets(gbk_to_utf8(*read), name, position_count, extra_count, true,
                                                static_cast<std::size_t>(max_two_zone_rows),
                                                [&rows](const whole_number_bet& b) {
                                                    two_zone_row r;
                                                    // One counter runs through both loops, which puts
                                                    // the extras straight behind the mains, the layout
                                                    // the model, the saving and the prediction row count
                                                    // on.
                                                    std::size_t k = 0;
                                                    for (std::int32_t v : b.main) r.numbers[k++] = static_cast<std::uint8_t>(v);
                                                    for (std::int32_t v : b.extra) r.numbers[k++] = static_cast<std::uint8_t>(v);
                                                    rows.push_back(r);
                                                });
    if (refused) {
        notify(*refused);
        return false;
    }
    // Reached when the whole file has been read, so a refused file leaves the former bets. The
    // redraw drops the prize column and summary, as the loaded bets have not been checked.
    two_zone_results = std::move(rows);
    ShowTwoZoneResults();
    return true;
}

void two_zone_pages::MenuItem7Click() {
    // Tested before the dialog opens, so the user does not type a bet that could not be taken.
    if (static_cast<std::int32_t>(two_zone_results.size()) >= max_two_zone_rows) {
        notify("双区组合后得到的注数不能超过50000条，请缩小过滤范围");
        return;
    }
    const std::optional<two_zone_row> bet = edit_bet("添加组号", true, {}, {});
    if (!bet) return;
    two_zone_results.push_back(*bet);
    ShowTwoZoneResults();
}

void two_zone_pages::MenuItem8Click() {
    const int r = sg_sqzh->currentIndex().row();
    if (r < 0) {
        notify("请先在上边的列表中选择一组需要删除的号码");
        return;
    }
    // The model shows the list in its own order, so the current row is the index to erase. The
    // redraw also clears the prize summary, which counted the bet now gone.
    two_zone_results.erase(two_zone_results.begin() + r);
    ShowTwoZoneResults();
}

void two_zone_pages::MenuItem9Click() {
    const int r = sg_sqzh->currentIndex().row();
    if (r < 0) {
        notify("请先在上边的列表中选择一组需要修改的号码");
        return;
    }
    two_zone_row& row = two_zone_results[static_cast<std::size_t>(r)];
    // Joins n numbers starting at place from, two digits each: 3, 9 and 21 become "03-09-21".
    // Called with from 0 for the mains and with position_count for the extras, which stand behind
    // them.
    auto joined = [&](std::int32_t from, std::int32_t n) {
        QStringList parts;
        for (std::int32_t k = 0; k < n; ++k) parts << two(row.numbers[static_cast<std::size_t>(from + k)]);
        return parts.join("-");
    };
    const std::optional<two_zone_row> bet =
        edit_bet("修改", true, joined(0, position_count), joined(position_count, extra_count));
    if (!bet) return;
    row = *bet;
    ShowTwoZoneResults();
}

// Has the user type or correct one bet in the shared dialog and returns it, or nothing on a
// cancel. With with_main false the main box is hidden and no main numbers are expected, so the
// extras stand at places 0 and 1 of the returned row. The dialog is put back in order on both
// outcomes.
std::optional<two_zone_row> two_zone_pages::edit_bet(const QString& title, bool with_main, const QString& main_text,
                                                     const QString& extra_text) {
    Tf_xgzh& dialog = modify_dialog();
    dialog.setWindowTitle(title);
    dialog.l_qs->hide();
    dialog.e_qs->hide();
    dialog.l_zh->setVisible(with_main);
    dialog.e_zh->setVisible(with_main);
    dialog.l_spec->show();
    dialog.e_spec->show();
    dialog.e_zh->setText(main_text);
    dialog.e_spec->setText(extra_text);
    // The boxes hold a bet, not a draw: they are named after the zones.
    const QString main_caption = dialog.l_zh->text(), extra_caption = dialog.l_spec->text();
    dialog.l_zh->setText(q(main_label()));
    dialog.l_spec->setText(q(extra_label()));
    const std::int32_t p = with_main ? position_count : 0;
    // Reads what the boxes hold at the moment of the call. It serves twice: as the check while the
    // dialog is open, and once after it closes. With p as 0 the main box counts for no numbers.
    const auto read = [&dialog, p] {
        return read_typed_bet(dialog.e_zh->text().toStdString(), dialog.e_spec->text().toStdString(), p, extra_count,
                              main_min, main_max, extra_min, extra_max, main_label(), extra_label());
    };
    // A bet that cannot be taken is refused where it was typed: the dialog
    // stays open on the input with the box at fault marked.
    dialog.take = [&dialog, read]() -> Tf_xgzh::refusal {
        const typed_bet b = read();
        if (b.message.empty()) return {};
        return {b.box == drawn_box::main ? dialog.e_zh : dialog.e_spec, b.message};
    };
    const int result = dialog.exec();
    dialog.take = nullptr;
    // Must stand before the boxes are emptied further down, or it would read a blank bet.
    const typed_bet bet = read();
    // The dialog is shared: every field comes back, empty and unmarked.
    dialog.l_zh->setText(main_caption);
    dialog.l_spec->setText(extra_caption);
    for (QWidget* w : {static_cast<QWidget*>(dialog.l_qs), static_cast<QWidget*>(dialog.e_qs),
                       static_cast<QWidget*>(dialog.l_zh), static_cast<QWidget*>(dialog.e_zh)})
        w->show();
    for (QLineEdit* e : {dialog.e_qs, dialog.e_zh, dialog.e_spec}) {
        mark_box(e, {});
        e->clear();
    }
    // Comes after the clean-up, so a cancelled edit also hands the shared dialog back shown,
    // emptied and unmarked.
    if (result != 1) return std::nullopt;
    // Closed without 确定 (by the program, not the user): still whole or nothing.
    if (!bet.message.empty()) {
        notify(bet.message);
        return std::nullopt;
    }
    return bet.row;
}

// Redraws both lists from their tables, so that list position i is table row i + 1. delete_custom
// and modify_custom translate a selection by this rule.
void two_zone_pages::reload_custom_lists() {
    lb_lhgl_selfzb->clear();
    for (std::int32_t r = 1; r <= fqgl_selfzb1.count; ++r) lb_lhgl_selfzb->addItem(q(selfzb_line(fqgl_selfzb1.row(r))));
    lb_fqgl_selfzb->clear();
    for (std::int32_t r = 1; r <= fqgl_selfzb2.count; ++r) lb_fqgl_selfzb->addItem(q(selfzb_line(fqgl_selfzb2.row(r))));
}

void two_zone_pages::add_custom(bool blue) {
    tfqgl_selfzb& table = editable_extra_conditions(blue ? 1 : 2);
    // A full table is refused at once, before the user goes through the two dialogs that follow.
    if (table.full()) {
        notify("最多可添加100个自定义指标条件");
        return;
    }
    Tf_zbchoose& chooser = indicator_choice_dialog();
    chooser.e_zbcode->clear();
    chooser.e_zbname->clear();
    chooser.setWindowTitle(q("指标选择(请选择只与" + extra_label() + "相关的指标)"));
    chooser.mode = 2;
    const int chosen = chooser.exec();
    // Put back before the result is tested, since the chooser is shared and its caption was
    // changed for this use.
    chooser.setWindowTitle("指标选择");
    if (chosen != 1) return;
    const chosen_indicator c =
        chosen_code_and_name(chooser.e_zbcode->text().toStdString(), chooser.e_zbname->text().toStdString());
    // Passed by address so that the value dialog shows its tolerance box, unticked at the start; a
    // null pointer would hide it. Inside this method the name covers the helper function untick.
    const bool untick = false;
    const std::optional<chosen_values> values = choose_values(c.code, c.name, {}, &untick);
    if (!values) return;
    // The row is added through the condition list and not written into table here, so the lists
    // are redrawn from the tables afterwards to show it.
    take_formula_condition_quietly(condition_list::extra_formulas, {c.name, c.code, values->tolerant, values->values});
    reload_custom_lists();
}

void two_zone_pages::modify_custom(bool blue) {
    tfqgl_selfzb& table = editable_extra_conditions(blue ? 1 : 2);
    QListWidget* list = blue ? lb_lhgl_selfzb : lb_fqgl_selfzb;
    const int i = list->currentRow();
    if (i < 0 || i >= table.count) {
        notify("请先在自定义指标列表框中选择一项要修改的条件");
        return;
    }
    const tselfzbnode& row = table.row(i + 1);
    // Copied into a bool because the dialog takes a pointer to one, to show the tolerance box with
    // the row's present state.
    const bool was_tolerant = row.tolerant != 0;
    const std::optional<chosen_values> chosen = choose_values(row.code, row.name, row.allowed(), &was_tolerant);
    if (!chosen) return;
    // judged as the same row added would be: a refusal leaves the row as it was
    if (!change_formula_condition(condition_list::extra_formulas, i + 1,
                                  {chosen->name, row.code, chosen->tolerant, chosen->values}))
        return;
    // The text is made from the table row after the change, so the list shows what was stored. The
    // indicator code stays the same; name, tolerance and values may be new.
    list->item(i)->setText(q(selfzb_line(table.row(i + 1))));
}

void two_zone_pages::n_fqgl_addzhClick() {
    if (extra_results.size() >= 100) {
        notify("副区组号最多100组");
        return;
    }
    const std::optional<two_zone_row> bet = edit_bet("添加组号", false, {}, {});
    if (!bet) return;
    // The bet was read without mains, so its two extras stand at places 0 and 1.
    extra_results.push_back({bet->numbers[0], bet->numbers[1]});
    ShowSecondaryResults();
}

void two_zone_pages::n_fqgl_modifyzhClick() {
    const int r = sg_fqresult->currentRow();
    if (r < 0 || r >= static_cast<int>(extra_results.size())) {
        notify("请先在上边的列表中选择一组需要修改的号码");
        return;
    }
    QStringList cells;
    // Column 0 holds the row's caption, so the numbers start at column 1. The cells are already
    // two digits wide, and a pair of 3 and 11 goes into the dialog as "03-11".
    for (int c = 1; c <= extra_count; ++c) {
        const QTableWidgetItem* item = sg_fqresult->item(r, c);
        cells << (item != nullptr ? item->text() : QString());
    }
    const std::optional<two_zone_row> bet = edit_bet("修改副区组号", false, {}, cells.join("-"));
    if (!bet) return;
    // The index was checked against the list before the dialog opened, and the entry is replaced
    // in place, so the pair keeps its position. A cancelled edit has returned above and changes
    // nothing.
    extra_results[static_cast<std::size_t>(r)] = {bet->numbers[0], bet->numbers[1]};
    ShowSecondaryResults();
}

}  // namespace luvaro
