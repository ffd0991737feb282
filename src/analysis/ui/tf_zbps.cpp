/*
 * Turns a list of source indicator lines into a second list of new ones by one of three methods,
 * each with its settings on its own tab. b_scClick reads the source box and the tab in front, runs
 * that tab's method and passes the outcome to set_new_lines. Both lists live in their widgets, the
 * source in a text document and the result in a string list model, and their change signals lead
 * to update_hints. run_zbps shows the shared instance modally and reads the new lines from it
 * after OK.
 */
#include "analysis/ui/tf_zbps.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <chrono>
#include <memory>

#include "analysis/indicator_lines.h"
#include "analysis/ui/tf_loadsyszb.h"
#include "data/data_globals.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/number_box.h"
#include "platform/ui/typed_memo.h"

namespace luvaro {

// Set by the constructor and reset by the destructor; zbps_dialog passes it to first_use_dialog to
// reach the shared instance.
Tf_zbps* f_zbps = nullptr;

namespace {

// The limits are declared before the value is set, so that the starting value is held against the
// box's own range.
number_box* count_box(QWidget* parent, const char* name, const char* caption, int lo, int hi, int value) {
    auto* box = new number_box(parent);
    box->setObjectName(name);
    declare_number_box(box, lo, hi, QString::fromUtf8(caption));
    box->setValue(value);
    box->setMinimumWidth(70);
    return box;
}

QLabel* label(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

// The two clock readings are mixed by exclusive or into one seed. The generator sits behind a
// shared_ptr because std::function copies its callable: all copies then draw on one sequence
// instead of each repeating the same numbers. The argument n must be at least 1, as the range
// drawn from is 0 to n - 1; a call with 6 gives 0 to 5.
random_pick clock_seeded_pick() {
    const auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    auto generator = std::make_shared<std::mt19937_64>(seed);
    return [generator](std::int32_t n) { return std::uniform_int_distribution<std::int32_t>(0, n - 1)(*generator); };
}

// Lines as wide as a 2000-pixel extent, so that long formulas scroll instead
// of being cut, while the view still sizes a million rows at once.
class wide_lines_model final : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    // Must be set before the view asks for sizes; the constructor of Tf_zbps does so before it
    // attaches the model.
    QSize row_size;
    QVariant data(const QModelIndex& index, int role) const override {
        // The same size is answered for each row without a look at its text, so the cost does not
        // grow with the length of the lines.
        if (role == Qt::SizeHintRole) return row_size;
        return QStringListModel::data(index, role);
    }
};

std::string hint_text(std::size_t count) { return "共" + std::to_string(count) + "条"; }

}  // namespace

Tf_zbps::Tf_zbps(QWidget* parent) : QDialog(parent) {
    setObjectName("f_zbps");
    f_zbps = this;
    setWindowTitle("指标派生");
    new_generator = clock_seeded_pick;
    auto* layout = new QVBoxLayout(this);

    // the two lists side by side, each with its commands below
    auto* lists = new QHBoxLayout;
    auto* source = new QVBoxLayout;
    source->addWidget(label(this, "源指标："));
    m_searchcond = new QPlainTextEdit(this);
    m_searchcond->setObjectName("m_searchcond");
    declare_memo(m_searchcond, QString(), "源指标列表", 2000, 200000);
    m_searchcond->setLineWrapMode(QPlainTextEdit::NoWrap);
    source->addWidget(m_searchcond, 1);
    auto* source_buttons = new QHBoxLayout;
    Button1 = command_button(this, "Button1", "追加系统指标");
    Button2 = command_button(this, "Button2", "追加载入");
    Button3 = command_button(this, "Button3", "清除");
    source_buttons->addWidget(Button1);
    source_buttons->addWidget(Button2);
    source_buttons->addWidget(Button3);
    source_buttons->addStretch(1);
    source->addLayout(source_buttons);
    lists->addLayout(source, 1);

    auto* fresh = new QVBoxLayout;
    fresh->addWidget(label(this, "新产生指标："));
    m_fitcond = new QListView(this);
    m_fitcond->setObjectName("m_fitcond");
    // The view is the parent of the model, so the two are deleted together.
    auto* wide = new wide_lines_model(m_fitcond);
    wide->row_size = QSize(2000, m_fitcond->fontMetrics().height() + 2);
    fitcond_lines = wide;
    m_fitcond->setModel(fitcond_lines);
    // The view may take the size of one row for all of them, which holds because the model answers
    // row_size for each index.
    m_fitcond->setUniformItemSizes(true);
    m_fitcond->setTextElideMode(Qt::ElideNone);
    m_fitcond->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fitcond->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fresh->addWidget(m_fitcond, 1);
    auto* fresh_buttons = new QHBoxLayout;
    Button4 = command_button(this, "Button4", "保存");
    Button5 = command_button(this, "Button5", "清除");
    fresh_buttons->addWidget(Button4);
    fresh_buttons->addWidget(Button5);
    fresh_buttons->addStretch(1);
    fresh->addLayout(fresh_buttons);
    lists->addLayout(fresh, 1);
    layout->addLayout(lists, 1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");

    // 常规法
    ts_cgf = new QWidget(PageControl1);
    ts_cgf->setObjectName("ts_cgf");
    auto* regular = new QGridLayout(ts_cgf);
    // Boxes fill the grid five to a row: index 7 would go to row 1, column 2. The last box is
    // created here but left out of the grid, since it belongs in the row with the two formula
    // pieces below. The omission count takes row 2 from column 3 on, so a grid box of index 13 or
    // more would land on it.
    for (std::size_t b = 0; b < regular_box_count; ++b) {
        auto* box = new QCheckBox(QString::fromUtf8(regular_boxes[b].caption), ts_cgf);
        box->setObjectName(regular_boxes[b].name);
        box->setChecked(b == 0);
        regular_checks[b] = box;
        if (b + 1 < regular_box_count)
            regular->addWidget(box, static_cast<int>(b / 5), static_cast<int>(b % 5));
    }
    e_yllimitqs = count_box(ts_cgf, "e_yllimitqs", "限定遗漏期数", 0, 100, 30);
    auto* periods = new QHBoxLayout;
    periods->addWidget(label(ts_cgf, "限定遗漏期数"));
    periods->addWidget(e_yllimitqs);
    periods->addStretch(1);
    regular->addLayout(periods, 2, 3, 1, 2);
    e_codefront = new QLineEdit(ts_cgf);
    e_codefront->setObjectName("e_codefront");
    e_codeafter = new QLineEdit(ts_cgf);
    e_codeafter->setObjectName("e_codeafter");
    declare_text_box(e_codefront, "公式片段：指标代码之前");
    declare_text_box(e_codeafter, "公式片段：指标代码之后");
    auto* piece = new QHBoxLayout;
    piece->addWidget(regular_checks[regular_box_count - 1]);
    piece->addWidget(label(ts_cgf, "指标前接："));
    piece->addWidget(e_codefront, 1);
    piece->addWidget(label(ts_cgf, "指标后接："));
    piece->addWidget(e_codeafter, 1);
    regular->addLayout(piece, 3, 0, 1, 5);
    PageControl1->addTab(ts_cgf, "常规法");

    // 指标组合法
    ts_zhf = new QWidget(PageControl1);
    ts_zhf->setObjectName("ts_zhf");
    auto* combination = new QGridLayout(ts_zhf);
    e_zhf_zbcount = count_box(ts_zhf, "e_zhf_zbcount", "组合中指标的个数", 1, 50, 3);
    e_zhf_sczs = count_box(ts_zhf, "e_zhf_sczs", "产生个数", 1, 5000, 20);
    cb_zhf_ws = new QCheckBox("指标取尾数", ts_zhf);
    cb_zhf_ws->setObjectName("cb_zhf_ws");
    combination->addWidget(label(ts_zhf, "组合中指标的个数"), 0, 0);
    combination->addWidget(e_zhf_zbcount, 0, 1);
    combination->addWidget(label(ts_zhf, "产生个数"), 0, 2);
    combination->addWidget(e_zhf_sczs, 0, 3);
    combination->addWidget(cb_zhf_ws, 0, 4);
    rb_zhf_zdtz = new QRadioButton("指定特征", ts_zhf);
    rb_zhf_zdtz->setObjectName("rb_zhf_zdtz");
    rb_zhf_randtz = new QRadioButton("特征随机", ts_zhf);
    rb_zhf_randtz->setObjectName("rb_zhf_randtz");
    auto* features = new QButtonGroup(ts_zhf);
    features->addButton(rb_zhf_zdtz);
    features->addButton(rb_zhf_randtz);
    rb_zhf_zdtz->setChecked(true);
    combo_zhf_zdtz = new QComboBox(ts_zhf);
    combo_zhf_zdtz->setObjectName("combo_zhf_zdtz");
    combo_zhf_zdtz->setMaxVisibleItems(15);
    for (const char* f : combination_features) combo_zhf_zdtz->addItem(QString::fromUtf8(f));
    combo_zhf_zdtz->setCurrentIndex(0);
    combination->addWidget(rb_zhf_zdtz, 1, 0);
    combination->addWidget(combo_zhf_zdtz, 1, 1, 1, 2);
    combination->addWidget(rb_zhf_randtz, 1, 3);
    combination->setColumnStretch(5, 1);
    combination->setRowStretch(2, 1);
    // Connected after the button was checked, so the combo box gets no signal for the starting
    // state; it needs none, because a new widget is enabled and the button starts checked.
    connect(rb_zhf_zdtz, &QRadioButton::toggled, combo_zhf_zdtz, &QComboBox::setEnabled);
    PageControl1->addTab(ts_zhf, "指标组合法");

    // 号码组法
    ts_hmz = new QWidget(PageControl1);
    ts_hmz->setObjectName("ts_hmz");
    auto* groups = new QVBoxLayout(ts_hmz);
    e_zs = count_box(ts_hmz, "e_zs", "随机产生条数", 1, 10000, 100);
    auto* count_row = new QHBoxLayout;
    count_row->addWidget(label(ts_hmz, "随机产生"));
    count_row->addWidget(e_zs);
    count_row->addWidget(label(ts_hmz, "条"));
    count_row->addStretch(1);
    groups->addLayout(count_row);
    e_hm_from = count_box(ts_hmz, "e_hm_from", "每条指标包含号码个数的下限", 1, 50, 2);
    e_hm_to = count_box(ts_hmz, "e_hm_to", "每条指标包含号码个数的上限", 1, 50, 5);
    auto* size_row = new QHBoxLayout;
    size_row->addWidget(e_hm_from);
    size_row->addWidget(label(ts_hmz, "<=每条指标包含号码的个数<="));
    size_row->addWidget(e_hm_to);
    size_row->addStretch(1);
    groups->addLayout(size_row);
    groups->addStretch(1);
    PageControl1->addTab(ts_hmz, "号码组法");
    PageControl1->setCurrentIndex(0);
    layout->addWidget(PageControl1);

    b_sc = command_button(this, "b_sc", "开始生成");
    const ok_cancel_buttons buttons =
        ok_cancel_row(this, {.ok_caption = "确定追加", .ok_click = row_click::standard, .auto_default = false});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    buttons.row->insertWidget(1, b_sc);
    layout->addLayout(buttons.row);

    connect(Button1, &QPushButton::clicked, this, [this] {
        append_text_box_lines(*m_searchcond, ask_group_indicator_lines(this));
    });
    // An empty optional from load_condition_list leaves the source box as it is; otherwise the
    // loaded lines go after those already there.
    connect(Button2, &QPushButton::clicked, this, [this] {
        if (auto lines = load_condition_list(this)) append_text_box_lines(*m_searchcond, *lines);
    });
    connect(Button3, &QPushButton::clicked, m_searchcond, &QPlainTextEdit::clear);
    connect(Button4, &QPushButton::clicked, this, [this] { save_condition_list(this, new_lines()); });
    connect(Button5, &QPushButton::clicked, this, [this] { set_new_lines({}); });
    connect(b_sc, &QPushButton::clicked, this, &Tf_zbps::b_scClick);
    connect(m_searchcond, &QPlainTextEdit::textChanged, this, &Tf_zbps::update_hints);
    // setStringList resets the model, so set_new_lines refreshes the hint through this signal and
    // need not call update_hints itself.
    connect(fitcond_lines, &QAbstractItemModel::modelReset, this, &Tf_zbps::update_hints);
    connect(fitcond_lines, &QAbstractItemModel::rowsInserted, this, &Tf_zbps::update_hints);
    connect(fitcond_lines, &QAbstractItemModel::rowsRemoved, this, &Tf_zbps::update_hints);
    // Called by hand once, as nothing has changed since the signals were connected and the
    // tooltips would otherwise start out empty.
    update_hints();
    resize(860, 620);
}

// The pointer is cleared only if it still names this instance; a dialog built later has put itself
// there and must stay reachable.
Tf_zbps::~Tf_zbps() {
    if (f_zbps == this) f_zbps = nullptr;
}

std::vector<std::string> Tf_zbps::source_lines() const { return text_box_lines(*m_searchcond); }

std::vector<std::string> Tf_zbps::new_lines() const {
    std::vector<std::string> lines;
    const QStringList list = fitcond_lines->stringList();
    lines.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& line : list) lines.push_back(line.toStdString());
    return lines;
}

// The whole list is replaced in one step, so a large result causes a single model reset and a
// single hint update instead of one for each line.
void Tf_zbps::set_new_lines(const std::vector<std::string>& lines) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) list.push_back(QString::fromStdString(line));
    fitcond_lines->setStringList(list);
}

void Tf_zbps::update_hints() {
    // An empty document still has one block, so blockCount alone would report 1 for no lines.
    // Blank lines do count here: three lines with an empty one in the middle show 3 until
    // b_scClick drops the blank one.
    const std::size_t source = m_searchcond->document()->isEmpty()
                                   ? 0
                                   : static_cast<std::size_t>(m_searchcond->document()->blockCount());
    m_searchcond->setToolTip(QString::fromStdString(hint_text(source)));
    m_fitcond->setToolTip(QString::fromStdString(hint_text(static_cast<std::size_t>(fitcond_lines->rowCount()))));
}

void Tf_zbps::b_scClick() {
    const std::vector<std::string> all = source_lines();
    const std::vector<std::string> source = without_blank_lines(all);
    // The box is rewritten only when a line was dropped; a source without blank lines keeps its
    // text and cursor untouched. This happens on each tab, also on the one whose method takes no
    // source.
    if (source.size() != all.size()) set_text_box_lines(*m_searchcond, source);
    // Empty means that the method gave no result. A result that is present but has no lines is
    // something else: it does replace the new list, with an empty one.
    std::optional<std::vector<std::string>> made;
    if (PageControl1->currentWidget() == ts_cgf) {
        regular_settings s;
        for (std::size_t b = 0; b < regular_box_count; ++b) s.ticked[b] = regular_checks[b]->isChecked();
        s.omission_periods = e_yllimitqs->value();
        s.code_front = e_codefront->text().toStdString();
        s.code_after = e_codeafter->text().toStdString();
        made = regular_lines(source, s);
    } else if (PageControl1->currentWidget() == ts_zhf) {
        combination_settings s;
        s.indicator_count = e_zhf_zbcount->value();
        s.line_count = e_zhf_sczs->value();
        s.tail_digit = cb_zhf_ws->isChecked();
        // No feature stands for the random choice. Otherwise the index into the combo box is
        // passed, raised to 0 because currentIndex is -1 when nothing is selected.
        if (rb_zhf_randtz->isChecked())
            s.feature = std::nullopt;
        else
            s.feature = std::max(combo_zhf_zdtz->currentIndex(), 0);
        made = combination_lines(source, s, new_generator());
    } else {
        // This method reads no source lines; it works from the counts and from the main number
        // range of the game.
        const number_group_settings s{
            .line_count = e_zs->value(), .size_from = e_hm_from->value(), .size_to = e_hm_to->value()};
        made = number_group_lines(s, main_min, main_max, new_generator());
    }
    if (made) set_new_lines(*made);
}

// Done at each showing because the dialog is kept between uses while main_min and main_max may
// have changed. A range of 1 to 33 gives a maximum of 33. The lower bound of 1 keeps the maximum
// from falling below the boxes' minimum of 1 when main_max is less than main_min.
void Tf_zbps::showEvent(QShowEvent* event) {
    // a group holds at most every main number of the game in play
    const int numbers = std::max(1, main_max - main_min + 1);
    e_hm_from->setMaximum(numbers);
    e_hm_to->setMaximum(numbers);
    QDialog::showEvent(event);
}

Tf_zbps& zbps_dialog() { return first_use_dialog(f_zbps); }

std::optional<std::vector<std::string>> run_zbps(QWidget* owner) {
    // The dialog is a shared object that outlives this call, so its lines can still be read once
    // exec has returned.
    Tf_zbps& d = owned_by(zbps_dialog(), owner);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    // After OK the vector may be empty, which callers can tell from the missing value that follows
    // a cancel.
    return d.new_lines();
}

}  // namespace luvaro
