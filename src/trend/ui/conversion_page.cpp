/*
 * Builds a page of two tabs that work on an indicator's values and their numbered conversions. The
 * first tab loads the values of the indicator named in its box, computes the conversion table and
 * keeps it in a model, from which one chosen column can be exported, analysed, matched against a
 * chosen issue or turned into a filter condition. The second tab asks for criteria and computes a
 * sheet of killed values with their results. Long computations fill local variables and reach the
 * models only when they finish, so a stopped run leaves the shown tables alone. A change of game
 * empties both models, and the column commands then wait for a new conversion.
 */
#include "trend/ui/conversion_page.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/ui/column_room.h"
#include "controls/ui/qt_canvas.h"
#include "analysis/analysis_globals.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "indicators/attribute_kinds.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box_width.h"
#include "platform/ui/typed_box.h"
#include "platform/background_job.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/ui_job.h"
#include "trend/indicator_trend.h"
#include "trend/ui/chart_display_dialogs.h"
#include "platform/program_folder.h"

namespace luvaro {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

const QColor header_fill(255, 203, 179);
const QColor issue_fill(172, 253, 186);
const QColor correct_fill(139, 248, 145);
const QColor extra_text = qcolour(colour_text_violet);

// Both models share this styling. A correct row is filled across its whole width and takes
// precedence over the fill of the issue column; other cells are white. The text colour depends on
// the column alone, and a role not listed gives an empty variant.
QVariant cell_role(int column, int role, bool issue_filled, bool correct) {
    switch (role) {
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            if (column == 0) return QColor(Qt::blue);
            if (column == 1) return qcolour(colour_text_red);
            if (column == 2) return extra_text;
            return QColor(Qt::black);
        case Qt::BackgroundRole:
            if (correct) return correct_fill;
            if (issue_filled && column == 0) return issue_fill;
            return QColor(Qt::white);
        default: return {};
    }
}

QTableView* new_grid(const char* name, QAbstractTableModel* model, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStyleSheet(
        QString("QHeaderView::section { background-color: %1; color: black; }").arg(header_fill.name()));
    return grid;
}

// Both ends are included: 500 to 1200 in steps of 100 gives eight items. The box is editable, so
// its text may be anything and readers must check it instead of trusting the list.
QComboBox* number_combo(const char* name, int from, int to, int step, QWidget* parent) {
    auto* cb = new QComboBox(parent);
    cb->setObjectName(name);
    cb->setEditable(true);
    // Enter reads the text; it never becomes an item of the list
    cb->setInsertPolicy(QComboBox::NoInsert);
    for (int v = from; v <= to; v += step) cb->addItem(QString::number(v));
    return cb;
}

// The 8 pixels are slack around the measured text, so a column sized by a sample string does not
// cut it.
int text_width(const QWidget* w, const char* text) { return QFontMetrics(w->font()).horizontalAdvance(text) + 8; }

}  // namespace

// ---------------------------------------------------------------- models

void conversion_table_model::set(conversion_source source, std::vector<conversion_row> table, std::string caption) {
    // Source, table and caption change together inside one reset, because data() uses the same row
    // number for the labels, the drawn numbers and the table.
    beginResetModel();
    source_ = std::move(source);
    table_ = std::move(table);
    caption_ = std::move(caption);
    endResetModel();
}

int conversion_table_model::rowCount(const QModelIndex& parent) const {
    // A valid parent would mean child rows, which a flat table does not have.
    return parent.isValid() ? 0 : static_cast<int>(table_.size());
}

int conversion_table_model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : column_count; }

QVariant conversion_table_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int c = index.column();
    const auto r = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole) {
        if (c == 0) return q(source_.labels[r]);
        if (c == 1) return q(source_.table_numbers[r]);
        // Entry 0 of a row is the indicator's own value and entry k is 转换k, so column 2 shows
        // entry 0 and column 3 shows entry 1.
        if (c <= 2 + conversion_count) return table_[r][static_cast<std::size_t>(c - 2)];
        return {};
    }
    return cell_role(c, role, true, false);
}

QVariant conversion_table_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    return header(section);
}

// The headings follow the same shift as data(): column 2 carries the indicator's caption and
// column 5 reads 转换3.
QString conversion_table_model::header(int column) const {
    if (column == 0) return "期数";
    if (column == 1) return "开奖号";
    if (column == 2) return q(caption_);
    if (column <= 2 + conversion_count) return "转换" + QString::number(column - 2);
    return {};
}

// k is counted like the entries of cb_zhb1_dc, 0 for the indicator's value and 1 upwards for the
// conversions. It is not checked here; chosen_column keeps it in range.
std::vector<std::int32_t> conversion_table_model::column(int k) const {
    std::vector<std::int32_t> out;
    out.reserve(table_.size());
    for (const conversion_row& row : table_) out.push_back(row[static_cast<std::size_t>(k)]);
    return out;
}

void kill_sheet_model::set(kill_sheet sheet) {
    beginResetModel();
    sheet_ = std::move(sheet);
    endResetModel();
}

int kill_sheet_model::rowCount(const QModelIndex& parent) const {
    // The first line of the sheet holds the headings and is not counted. An empty sheet is tested
    // first, as its size minus one would not be a row count.
    return parent.isValid() || sheet_.cells.empty() ? 0 : static_cast<int>(sheet_.cells.size()) - 1;
}

int kill_sheet_model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 7; }

QVariant kill_sheet_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // One is added to step over the heading line, so view row 0 is cells[1].
    const auto& row = sheet_.cells[static_cast<std::size_t>(index.row()) + 1];
    if (role == Qt::DisplayRole) return q(row[static_cast<std::size_t>(index.column())]);
    // The text in column 5, 是否正确, decides the fill of the whole row.
    return cell_role(index.column(), role, false, row[5].find("正确") != std::string::npos);
}

QVariant kill_sheet_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || sheet_.cells.empty() || section < 0 || section >= 7)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The headings come from the sheet itself, so they change with the game and the indicator
    // whenever a new sheet is set.
    return q(sheet_.cells[0][static_cast<std::size_t>(section)]);
}

// ---------------------------------------------------------------- the page

conversion_page::conversion_page(QComboBox* issue_combo, QComboBox* periods_combo, QWidget* parent)
    : QWidget(parent), combo_zhb_dyz_qs(issue_combo), cb_zhs_qs(periods_combo) {
    // The issue and periods combos are made by the opener and passed in; the constructor moves
    // them into its own groups, which then own them as their parents.
    setObjectName("conversion_page");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    pc_zhb = new QTabWidget(this);
    pc_zhb->setObjectName("pc_zhb");
    outer->addWidget(pc_zhb);

    // ---- 转换表
    ts_zhb1 = new QWidget(pc_zhb);
    ts_zhb1->setObjectName("ts_zhb1");
    auto* l1 = new QVBoxLayout(ts_zhb1);
    zhb1_model = new conversion_table_model(this);
    sg_zhb1 = new_grid("sg_zhb1", zhb1_model, ts_zhb1);
    l1->addWidget(sg_zhb1, 1);
    gb_zhb1 = new QGroupBox(ts_zhb1);
    gb_zhb1->setObjectName("gb_zhb1");
    // The indicator and its commands above, the tools of the table under
    // them: both rows fit the least window.
    auto* g1v = new QVBoxLayout(gb_zhb1);
    auto* g1 = new QHBoxLayout;
    g1v->addLayout(g1);
    g1->addWidget(new QLabel("被转换指标：", gb_zhb1));
    // the current game's caption of its first position (红号一 on 双色球)
    cb_zhb1_zb = new QLineEdit(q(recaptioned_indicator_text("百位    z_num1 ")), gb_zhb1);
    cb_zhb1_zb->setObjectName("cb_zhb1_zb");
    // The box holds caption and code in one text that split_indicator_text takes apart later, so
    // it is changed through 选择指标 and not by typing.
    cb_zhb1_zb->setReadOnly(true);
    keep_text_whole(cb_zhb1_zb, widest_box_beside_commands);
    g1->addWidget(cb_zhb1_zb);
    b_zhb_select = new QPushButton("选择指标", gb_zhb1);
    b_zhb_select->setObjectName("b_zhb_select");
    g1->addWidget(b_zhb_select);
    b_zhb1_refresh = new QPushButton("开始转换", gb_zhb1);
    b_zhb1_refresh->setObjectName("b_zhb1_refresh");
    g1->addWidget(b_zhb1_refresh);
    g1->addStretch(1);
    GroupBox7 = new QGroupBox(gb_zhb1);
    GroupBox7->setObjectName("GroupBox7");
    auto* g7v = new QVBoxLayout(GroupBox7);
    auto* g7 = new QHBoxLayout;
    g7v->addLayout(g7);
    g7->addWidget(new QLabel("要分析的列：", GroupBox7));
    // 指标值, then 转换1 .. 转换200; 转换1 chosen.
    cb_zhb1_dc = new QComboBox(GroupBox7);
    // The index in this combo is the entry number in a table row: 0 for 指标值, k for 转换k.
    // chosen_column depends on this order, so items may not be inserted or sorted.
    cb_zhb1_dc->setObjectName("cb_zhb1_dc");
    cb_zhb1_dc->addItem("指标值");
    for (int k = 1; k <= conversion_count; ++k) cb_zhb1_dc->addItem("转换" + QString::number(k));
    cb_zhb1_dc->setCurrentIndex(1);
    g7->addWidget(cb_zhb1_dc);
    b_zhb1_dc = new QPushButton("导出指定列", GroupBox7);
    b_zhb1_dc->setObjectName("b_zhb1_dc");
    b_zhb1_zbpx = new QPushButton("指标剖析", GroupBox7);
    b_zhb1_zbpx->setObjectName("b_zhb1_zbpx");
    b_zhb1_filter = new QPushButton("过滤条件", GroupBox7);
    b_zhb1_filter->setObjectName("b_zhb1_filter");
    b_zhb1_js = new QPushButton("计算对应值", GroupBox7);
    b_zhb1_js->setObjectName("b_zhb1_js");
    for (QPushButton* b : {b_zhb1_dc, b_zhb1_zbpx, b_zhb1_filter, b_zhb1_js}) g7->addWidget(b);
    combo_zhb_dyz_qs->setParent(GroupBox7);
    // setParent hides a widget, so it has to be shown again explicitly.
    combo_zhb_dyz_qs->show();
    g7->addWidget(combo_zhb_dyz_qs);
    m_zhb_dyz = new QPlainTextEdit(GroupBox7);
    m_zhb_dyz->setObjectName("m_zhb_dyz");
    m_zhb_dyz->setReadOnly(true);
    m_zhb_dyz->setMaximumHeight(60);
    g7->addStretch(1);
    g7v->addWidget(m_zhb_dyz);
    g1v->addWidget(GroupBox7);
    l1->addWidget(gb_zhb1);
    // These work on a computed table, so they stay disabled until 开始转换 is first used; game_changed
    // puts them back into this state.
    for (QWidget* w : std::initializer_list<QWidget*>{cb_zhb1_dc, b_zhb1_dc, b_zhb1_zbpx, b_zhb1_filter, b_zhb1_js,
                                                      combo_zhb_dyz_qs})
        w->setEnabled(false);
    pc_zhb->addTab(ts_zhb1, "转换表");

    // ---- 转换法杀值
    ts_zhbsz = new QWidget(pc_zhb);
    ts_zhbsz->setObjectName("ts_zhbsz");
    auto* l2 = new QVBoxLayout(ts_zhbsz);
    kill_model = new kill_sheet_model(this);
    sg_shaccozhb1 = new_grid("sg_shaccozhb1", kill_model, ts_zhbsz);
    sg_shaccozhb1->verticalHeader()->setDefaultSectionSize(24);
    l2->addWidget(sg_shaccozhb1, 1);
    gb_zhb1sh = new QGroupBox(ts_zhbsz);
    gb_zhb1sh->setObjectName("gb_zhb1sh");
    // The indicator, the count shown and 开始计算 above; the range, the
    // width and 过滤条件 under them: both rows fit the least window.
    auto* g2 = new QVBoxLayout(gb_zhb1sh);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("要杀值指标：", gb_zhb1sh));
    cb_zhb1sh_zb = new QLineEdit(q(recaptioned_indicator_text("百位    z_num1")), gb_zhb1sh);
    cb_zhb1sh_zb->setObjectName("cb_zhb1sh_zb");
    cb_zhb1sh_zb->setReadOnly(true);
    keep_text_whole(cb_zhb1sh_zb, widest_box_beside_commands);
    row->addWidget(cb_zhb1sh_zb);
    Button2 = new QPushButton("选择指标", gb_zhb1sh);
    Button2->setObjectName("Button2");
    row->addWidget(Button2);
    row->addWidget(new QLabel("显示期数", gb_zhb1sh));
    cb_zhs_qs->setParent(gb_zhb1sh);
    // As with the issue combo, the change of parent hid it.
    cb_zhs_qs->show();
    row->addWidget(cb_zhs_qs);
    b_zhbsz_start = new QPushButton("开始计算", gb_zhb1sh);
    b_zhbsz_start->setObjectName("b_zhbsz_start");
    row->addWidget(b_zhbsz_start);
    row->addStretch(1);
    g2->addLayout(row);
    // The first row now belongs to g2, so the pointer is free to be used for the second.
    row = new QHBoxLayout;
    cb_zhb1sh_param1 = number_combo("cb_zhb1sh_param1", 1, conversion_count, 1, gb_zhb1sh);
    cb_zhb1sh_param1->setCurrentText("1");
    cb_zhb1sh_param2 = number_combo("cb_zhb1sh_param2", 1, conversion_count, 1, gb_zhb1sh);
    // The limits declared here are the ones calc_zhbsz uses when it reads both texts; change them
    // together.
    declare_number_box(cb_zhb1sh_param1, 1, conversion_count, "转换表使用范围下限");
    declare_number_box(cb_zhb1sh_param2, 1, conversion_count, "转换表使用范围上限");
    cb_zhb1sh_param2->setCurrentText("100");
    row->addWidget(cb_zhb1sh_param1);
    row->addWidget(new QLabel("<=转换表使用范围<=", gb_zhb1sh));
    row->addWidget(cb_zhb1sh_param2);
    row->addWidget(new QLabel("杀值列的宽度：", gb_zhb1sh));
    cb_zhb1sh_shwidth = number_combo("cb_zhb1sh_shwidth", 500, 1200, 100, gb_zhb1sh);
    // The list offers 500 to 1200, but a typed width from 1 to 10000 is accepted, as in
    // cb_zhb1sh_shwidthChange.
    declare_number_box(cb_zhb1sh_shwidth, 1, 10000);
    cb_zhb1sh_shwidth->setCurrentText("500");
    row->addWidget(cb_zhb1sh_shwidth);
    Button7 = new QPushButton("过滤条件", gb_zhb1sh);
    Button7->setObjectName("Button7");
    row->addWidget(Button7);
    row->addStretch(1);
    g2->addLayout(row);
    pb_zhb1sh = new QProgressBar(gb_zhb1sh);
    pb_zhb1sh->setObjectName("pb_zhb1sh");
    // A range of 0 to 1 shows an empty bar; 0 to 0 would make Qt show a busy one.
    pb_zhb1sh->setRange(0, 1);
    pb_zhb1sh->setValue(0);
    g2->addWidget(pb_zhb1sh);
    l2->addWidget(gb_zhb1sh);
    pc_zhb->addTab(ts_zhbsz, "转换法杀值");

    // The lambdas drop the checked flag that clicked carries.
    connect(b_zhb_select, &QPushButton::clicked, this, [this] { b_zhb_selectClick(); });
    connect(b_zhb1_refresh, &QPushButton::clicked, this, [this] { b_zhb1_refreshClick(); });
    connect(b_zhb1_dc, &QPushButton::clicked, this, [this] { b_zhb1_dcClick(); });
    connect(b_zhb1_zbpx, &QPushButton::clicked, this, [this] { b_zhb1_zbpxClick(); });
    connect(b_zhb1_js, &QPushButton::clicked, this, [this] { b_zhb1_jsClick(); });
    connect(b_zhb1_filter, &QPushButton::clicked, this, [this] { b_zhb1_filterClick(); });
    connect(sg_zhb1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { sg_zhb1DblClick(i.column()); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(b_zhbsz_start, &QPushButton::clicked, this, [this] { b_zhbsz_startClick(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    // A typed width is read when the typing ends, not at every key.
    connect(cb_zhb1sh_shwidth, &QComboBox::activated, this, [this] { cb_zhb1sh_shwidthChange(); });
    connect(cb_zhb1sh_shwidth->lineEdit(), &QLineEdit::editingFinished, this, [this] { cb_zhb1sh_shwidthChange(); });
    // This comes last because it reads both indicator boxes and sets both models.
    show_empty_tables();
}

void conversion_page::show_empty_tables() {
    // Before a run each column is named too: the indicator's column by the
    // indicator in its box, the extra numbers' only on a game that has them.
    const tcpstyle& game = game_table[current_game];
    // An empty source and table leave no rows, while the caption still names column 2.
    zhb1_model->set({}, {}, split_indicator_text(s(cb_zhb1_zb->text())).caption);
    kill_sheet empty;
    // The sheet gets its heading line only, so rowCount gives 0 and the headings still show. The
    // seven texts stand in the column order the rest of the page counts on: 4 is the kill column
    // and 5 the result.
    empty.cells.push_back({"期数", "开奖号", game.has_extra != 0 ? game.extra_label : std::string(),
                           split_indicator_text(s(cb_zhb1sh_zb->text())).caption, "杀值", "是否正确", "杀值位置"});
    kill_model->set(std::move(empty));
    // Column 2 is hidden and not removed, so the numbers of the columns after it are the same in
    // every game.
    sg_shaccozhb1->setColumnHidden(2, game.has_extra == 0);
}

// Opening the page leads to 转换表 whichever tab was left open; nothing is computed.
void conversion_page::on_show() { pc_zhb->setCurrentWidget(ts_zhb1); }

// Only the visible tab is computed again. On 转换法杀值 this goes through the criteria dialog, so the
// user can still cancel it.
void conversion_page::refresh() {
    if (pc_zhb->currentWidget() == ts_zhbsz)
        b_zhbsz_startClick();
    else
        b_zhb1_refreshClick();
}

// The table belongs to the previous game, so its commands are disabled and both models emptied.
// The chosen indicators are kept and only their captions are put into the new game's terms, before
// show_empty_tables reads them for the headings.
void conversion_page::game_changed() {
    m_zhb_dyz->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{cb_zhb1_dc, b_zhb1_dc, b_zhb1_zbpx, b_zhb1_filter, b_zhb1_js,
                                                      combo_zhb_dyz_qs})
        w->setEnabled(false);
    for (QLineEdit* e : {cb_zhb1_zb, cb_zhb1sh_zb}) e->setText(q(recaptioned_indicator_text(s(e->text()))));
    show_empty_tables();
}

// ---------------------------------------------------------------- choosing the indicator

std::optional<std::string> conversion_page::choose_indicator() {
    // The chooser is shared, so its boxes, title and mode are set on each use.
    Tf_zbchoose& chooser = indicator_choice_dialog();
    chooser.e_zbcode->clear();
    chooser.e_zbname->clear();
    chooser.setWindowTitle("指标选择");
    chooser.mode = 0;
    if (chooser.exec() != 1) return std::nullopt;
    const std::string code = strip_blanks(s(chooser.e_zbcode->text()));
    // The source is loaded here just to test the code: a message in the result means refusal, and
    // the caller's box keeps its old indicator. The loaded values are dropped; the run loads them
    // again.
    const auto loaded = load_conversion_source(code);
    if (const auto* message = std::get_if<std::string>(&loaded)) {
        notify(*message);
        return std::nullopt;
    }
    return indicator_text(s(chooser.e_zbname->text()), code);
}

void conversion_page::b_zhb_selectClick() {
    const std::optional<std::string> chosen = choose_indicator();
    if (chosen) cb_zhb1_zb->setText(q(*chosen));
    // Cancelled or refused, the current indicator is converted again.
    b_zhb1_refreshClick();
}

void conversion_page::Button2Click() {
    // Only the box changes here; unlike on the first tab, the computation waits for 开始计算.
    if (const std::optional<std::string> chosen = choose_indicator()) cb_zhb1sh_zb->setText(q(*chosen));
}

// ---------------------------------------------------------------- 转换表

void conversion_page::b_zhb1_refreshClick() {
    // The commands are enabled before the run and stay so when it is refused or stopped. The table
    // can therefore still be empty, which is why 指标剖析 and 过滤条件 test for it themselves.
    for (QWidget* w : std::initializer_list<QWidget*>{cb_zhb1_dc, b_zhb1_dc, b_zhb1_zbpx, b_zhb1_js, combo_zhb_dyz_qs,
                                                      b_zhb1_filter})
        w->setEnabled(true);
    fill_zhb1();
}

// Loads the source, converts it and then shows it. A refused code or a stopped job returns before
// the model is touched, so the previous table and its caption stay together.
void conversion_page::fill_zhb1() {
    const caption_code ind = split_indicator_text(s(cb_zhb1_zb->text()));
    auto loaded = load_conversion_source(ind.code);
    if (const auto* message = std::get_if<std::string>(&loaded)) {
        notify(*message);
        return;
    }
    conversion_source src = std::move(std::get<conversion_source>(loaded));
    std::vector<conversion_row> table;
    const bool finished = run_long_job(long_work::conversion_table, "正在转换计算中，请稍候...", [&](wait_job_control& control) {
        // The result of control.progress is handed back to conversion_table with each report,
        // which is how a stop by the user reaches the loop.
        table = conversion_table(src.values, [&control](std::int64_t done, std::int64_t total) {
            return control.progress(static_cast<std::uint64_t>(done), static_cast<std::uint64_t>(total));
        });
    });
    if (!finished) return;
    // Source and table are moved into the model and must not be used below; the code after this
    // asks the model.
    zhb1_model->set(std::move(src), std::move(table), ind.caption);
    sg_zhb1->setColumnWidth(1, text_width(sg_zhb1, "  00 01 02 03 04 05 06 07  "));
    // Columns 2 to 2 + conversion_count are the indicator's value and all its conversions; one
    // sample text gives them equal widths.
    for (int c = 2; c <= 2 + conversion_count; ++c) sg_zhb1->setColumnWidth(c, text_width(sg_zhb1, " 转换100 "));
    if (zhb1_model->rowCount() > 0) {
        // The newest row is the last, so the view goes to the end; an empty table has no such row.
        const QModelIndex last = zhb1_model->index(zhb1_model->rowCount() - 1, 1);
        sg_zhb1->setCurrentIndex(last);
        sg_zhb1->scrollTo(last);
    }
}

// With nothing selected the index is -1, which becomes 0, the indicator's own value.
int conversion_page::chosen_column() const { return std::clamp(cb_zhb1_dc->currentIndex(), 0, conversion_count); }

std::int32_t conversion_page::rows_before_chosen_issue() const {
    const auto rows = static_cast<std::int32_t>(zhb1_model->table().size());
    const int q = combo_zhb_dyz_qs->currentIndex();
    // The index of the chosen issue is the number of rows before it. With 100 rows, index 30 gives
    // 30, index 120 is cut to 100, and no selection (-1) gives all 100.
    return q < 0 ? rows : std::min<std::int32_t>(q, rows);
}

void conversion_page::b_zhb1_dcClick() {
    QFileDialog dialog(this, "导出转换结果", q(program_file("")), "转换结果(*.txt)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    std::string file = s(dialog.selectedFiles().front());
    // The typed name may lack the extension, so it is settled before the file is written.
    file = name_with_extension(file, "txt");
    export_column(file);
}

// The heading is at k + 2 in the model, the values at entry k: for k = 1 that is header(3), 转换1,
// and column(1). A failed write is told to the user and returns false.
bool conversion_page::export_column(const std::string& file) {
    const int k = chosen_column();
    const std::vector<std::string> lines =
        export_column_lines(s(zhb1_model->header(k + 2)), zhb1_model->source().labels, zhb1_model->column(k));
    try {
        write_export_file(file, lines);
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
    return true;
}

void conversion_page::b_zhb1_zbpxClick() {
    const conversion_source& src = zhb1_model->source();
    if (src.issues.empty()) return;
    // The table was made for the history as it was: its first issue must still
    // be the first record's, and every record must have its row.
    const std::int32_t n = working_draw_data.RecordCount();
    // The counts are compared first. As the source is not empty here, equal counts also mean that
    // Record(1) exists when its issue is read.
    if (n != static_cast<std::int32_t>(src.issues.size()) || working_draw_data.Record(1).fields[0] != src.issues[0]) {
        notify("开奖数据已改变，请先点击\"开始转换\"重新转换。");
        return;
    }
    const std::vector<std::int32_t> values = zhb1_model->column(chosen_column());
    Tf_zbpxz* view = standalone_zbpxz();
    if (view == nullptr) return;
    // Without a range of values there is nothing to show, so the view is not opened.
    const std::optional<value_range> range = series_range(values);
    if (!range) return;
    // The view takes its values from this column and its range from the two fields below, so all
    // are set before LoadIndicator.
    write_value_column(view->value_column, values);
    view->qz_from = range->from;
    view->qz_to = range->to;
    move_cursor_before_end();
    view->setWindowTitle(cb_zhb1_dc->currentText());
    view->zb_name = cb_zhb1_dc->currentText();
    // The values are no indicator.
    cur_zb_code.clear();
    // Code and formula are globals shared with other views; left filled, they would tie these
    // values to the indicator used last.
    cur_zb_gs.clear();
    view->LoadIndicator();
    view->show_modal();
}

void conversion_page::sg_zhb1DblClick(int column) {
    // The columns 期数, 开奖号 and the indicator's own value do not react. Column 5 selects index 3,
    // 转换3, so the combo and the analysis always name the same column.
    if (column < 3 || column > 2 + conversion_count) return;
    cb_zhb1_dc->setCurrentIndex(column - 2);
    b_zhb1_zbpxClick();
}

void conversion_page::b_zhb1_jsClick() {
    const std::vector<conversion_row>& table = zhb1_model->table();
    const int k = chosen_column();
    // No target range means no calculation, and the memo stays as it is.
    const auto range = target_range(k, zhb1_model->column(k));
    if (!range) return;
    // Read before the job starts, so the line is worked out for the issue that was chosen at the
    // click.
    const std::int32_t before = rows_before_chosen_issue();
    std::string line;
    const bool finished = run_long_job(long_work::conversion_targets, "正在计算中，请稍候...", [&](wait_job_control& control) {
        line = correspondence_line(table, before, k, range->first, range->second,
                                   [&control](std::uint64_t done, std::uint64_t total) { return control.progress(done, total); });
    });
    // stopped: the memo keeps what it showed
    if (!finished) return;
    // The title names the column, the indicator and the issue, so the text can still be understood
    // after the combos have changed.
    m_zhb_dyz->setPlainText(q(correspondence_title(k, zhb1_model->caption(), s(combo_zhb_dyz_qs->currentText())) +
                              "\n" + line));
    m_zhb_dyz->verticalScrollBar()->setValue(0);
    m_zhb_dyz->setFocus();
}

void conversion_page::b_zhb1_filterClick() {
    const std::vector<conversion_row>& table = zhb1_model->table();
    if (table.empty()) return;
    const int k = chosen_column();
    const std::vector<std::int32_t> column = zhb1_model->column(k);
    // minmax_element returns iterators into column, so column must live until SetValueRange has
    // read them. The test for an empty table above ensures that there is a value to point to.
    const auto [lo, hi] = std::minmax_element(column.begin(), column.end());
    const std::string caption = zhb1_model->caption();
    const std::string code = split_indicator_text(s(cb_zhb1_zb->text())).code;
    Tf_getchoiceextend_plus& picker = value_choice_dialog();
    // Only the picker gets this code; the condition handed on at the end carries the code taken
    // from the indicator box.
    picker.zb_code = "z_num1";
    picker.e_zbmm->setText(q(caption) + "的" + cb_zhb1_dc->currentText());
    picker.setWindowTitle(cb_zhb1_dc->currentText() + "(取值选择)");
    // The values are no indicator: amplitude, rise and fall and the filter
    // helper have nothing to read.
    for (QWidget* w : std::initializer_list<QWidget*>{picker.cb_change, picker.b_filterzs, picker.cb_sj})
        w->setEnabled(false);
    picker.SetValueRange(*lo, *hi);
    // The picker is shared, so a tick left from an earlier use is removed.
    picker.cb_selfzbrc->setChecked(false);
    const int result = picker.exec();
    // Enabled again before the result is tested, so that a cancelled choice also leaves the shared
    // picker usable for others.
    for (QWidget* w : std::initializer_list<QWidget*>{picker.cb_change, picker.b_filterzs, picker.cb_sj})
        w->setEnabled(true);
    if (result != 1) return;
    const std::vector<std::int32_t> ticked = picker.ticked_values();
    const bool tolerant = picker.cb_selfzbrc->isChecked();
    const std::string picked = s(picker.e_zbmm->text());
    const std::int32_t before = rows_before_chosen_issue();
    std::vector<std::int32_t> values;
    const bool finished = run_long_job(long_work::conversion_filter, "正在转换中，请稍候...", [&](wait_job_control& control) {
        // The ticked values belong to column k, while the condition is about the indicator itself.
        // They are therefore turned into indicator values over the rows before the chosen issue.
        values = indicator_values_for(table, before, k, ticked,
                                      [&control](std::uint64_t done, std::uint64_t total) { return control.progress(done, total); });
    });
    // stopped: nothing goes to the filter
    if (!finished) return;
    const tcpstyle& game = game_table[current_game];
    // A game without extra numbers is not asked and uses the main list; otherwise 否 leads to the
    // extra list.
    bool main_area = true;
    if (game.has_extra != 0)
        main_area = confirm("选择\"是\"则导至" + game.main_label + "过滤，选择\"否\"则导至" + game.extra_label + "过滤",
                            "选择");
    // the door refuses a code the chosen zone's filter cannot judge
    take_formula_condition(main_area ? condition_list::main_formulas : condition_list::extra_formulas,
                           {caption, code, tolerant, values});
}

// ---------------------------------------------------------------- 转换法杀值

void conversion_page::b_zhbsz_startClick() { calc_zhbsz(); }

// Checks the typed numbers, asks for the criteria, loads the source, computes and then shows the
// sheet. Each step returns on failure or cancel before the model is changed, so the previous sheet
// stays. The marks of an earlier refusal are cleared first.
void conversion_page::calc_zhbsz() {
    // The typed texts first, each whole: nothing is computed over a text that
    // is no number of its box, and the refusal names the box and quotes it.
    for (QComboBox* box : {cb_zhs_qs, cb_zhb1sh_param1, cb_zhb1sh_param2}) mark_box(box, QString());
    // Marks the box and tells the message. It returns nothing, so it can stand in the return
    // statements below and end the function at the first bad text.
    const auto refuse = [](QComboBox* box, const std::string& message) {
        mark_box(box, QString::fromStdString(message));
        notify(message);
    };
    const auto read = [](QComboBox* box, std::int64_t lo, std::int64_t hi) {
        return read_typed_number(box_caption(box).toStdString(), s(box->currentText()), lo, hi);
    };
    const auto periods = read(cb_zhs_qs, 0, 99999999);
    if (!periods) return refuse(cb_zhs_qs, periods.error());
    const auto k_from = read(cb_zhb1sh_param1, 1, conversion_count);
    if (!k_from) return refuse(cb_zhb1sh_param1, k_from.error());
    const auto k_to = read(cb_zhb1sh_param2, 1, conversion_count);
    if (!k_to) return refuse(cb_zhb1sh_param2, k_to.error());
    // The criteria are asked for after the texts have passed, so nobody fills in the dialog just
    // to be refused.
    Tf_zhfsz_set& criteria_dialog = zhfsz_set_dialog();
    if (criteria_dialog.exec() != 1) return;
    // The settings are copied out of the shared dialog, so the job works with plain values and not
    // with widgets.
    kill_criteria criteria;
    criteria.repeat = criteria_dialog.cb_repeat->isChecked();
    criteria.repeat_count = criteria_dialog.repeat_count();
    criteria.step = criteria_dialog.cb_dj->isChecked();
    criteria.step_count = criteria_dialog.equal_step_count();
    criteria.step_of_one_only = criteria_dialog.cb_dj1->isChecked();

    const caption_code ind = split_indicator_text(s(cb_zhb1sh_zb->text()));
    auto loaded = load_conversion_source(ind.code);
    if (const auto* message = std::get_if<std::string>(&loaded)) {
        notify(*message);
        return;
    }
    const conversion_source src = std::move(std::get<conversion_source>(loaded));
    const std::int32_t m = shown_periods(*periods, static_cast<std::int32_t>(src.values.size()));
    const tcpstyle& game = game_table[current_game];
    kill_sheet sheet;
    // With no periods to show, m is 0, and a range of 0 to 0 would show a busy bar; the least
    // upper end is therefore 1.
    pb_zhb1sh->setRange(0, std::max(m, 1));
    pb_zhb1sh->setValue(0);
    const bool finished = run_long_job(long_work::conversion_kills, "正在计算中，请稍候...", [&](wait_job_control& control) {
        // The conversion is computed here without progress reports; those, and the chance to stop,
        // come with make_kill_sheet below.
        const std::vector<conversion_row> table = conversion_table(src.values);
        kill_sheet_input in;
        in.table = table;
        in.issues = src.issues;
        in.numbers = src.kill_numbers;
        in.extras = src.kill_extras;
        in.caption = ind.caption;
        in.extra_label = game.has_extra != 0 ? game.extra_label : std::string();
        sheet = make_kill_sheet(in, criteria, *k_from, *k_to, m, [&control](std::int64_t done, std::int64_t total) {
            return control.progress(static_cast<std::uint64_t>(done), static_cast<std::uint64_t>(total));
        });
    });
    if (!finished) return;
    // Reached only by a finished run; a stopped one leaves the bar at 0.
    pb_zhb1sh->setValue(m);
    kill_model->set(std::move(sheet));
    sg_shaccozhb1->setColumnWidth(1, text_width(sg_shaccozhb1, " 00 01 02 03 04 05 06 07"));
    sg_shaccozhb1->setColumnHidden(2, game.has_extra == 0);
    if (game.has_extra != 0) sg_shaccozhb1->setColumnWidth(2, text_width(sg_shaccozhb1, " 01 02 "));
    // It has to follow the new sheet, because the handler leaves the widths alone while the model
    // has no rows.
    cb_zhb1sh_shwidthChange();
    if (kill_model->rowCount() > 0) {
        const QModelIndex last = kill_model->index(kill_model->rowCount() - 1, 3);
        sg_shaccozhb1->setCurrentIndex(last);
        sg_shaccozhb1->scrollTo(last);
    }
}

void conversion_page::Button7Click() {
    const caption_code ind = split_indicator_text(s(cb_zhb1sh_zb->text()));
    // Without the combination window there is nowhere to put the condition, so the user is not
    // asked either.
    if (f_zh == nullptr) return;
    const tcpstyle& game = game_table[current_game];
    bool main_area = true;
    if (game.has_extra != 0)
        main_area = confirm("选择\"是\"则设置" + game.main_label + "过滤条件，选择\"否\"则设置" + game.extra_label +
                                "过滤条件",
                            "选择");
    // Only the code and caption from the box are passed on, so no kill sheet has to be computed
    // first.
    if (main_area)
        f_zh->addforselfzb(ind.code, ind.caption);
    else
        f_zh->addforfqselfzb(ind.code, ind.caption);
}

void conversion_page::cb_zhb1sh_shwidthChange() {
    // The text is checked as a whole number from 1 to 10000; a refused one is reported and the
    // columns keep their widths.
    const std::optional<std::int32_t> width = typed_number(s(cb_zhb1sh_shwidth->currentText()), 1, 10000);
    if (!width) {
        notify("杀值列的宽度必须是正整数，请重新输入。");
        return;
    }
    // An empty sheet keeps its widths; calc_zhbsz calls this again once rows are there. A typed
    // 600 first sets columns 4 and 6 to 600, then column 4 may grow.
    if (kill_model->columnCount() > 4 && kill_model->rowCount() > 0) {
        // the last column as wide as the kill column; the kill column takes the
        // room a wide page leaves, its typed width its least
        sg_shaccozhb1->setColumnWidth(4, *width);
        if (kill_model->columnCount() > 6) sg_shaccozhb1->setColumnWidth(6, *width);
        widen_columns_with_room(sg_shaccozhb1, 4);
    }
}

}  // namespace luvaro
