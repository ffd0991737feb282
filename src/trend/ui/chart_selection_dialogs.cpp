/*
 * Runs two dialogs and one tool window with which the user enters a predicted draw, picks a set of
 * numbers as a condition, or turns a formula and a list of its values into a filter condition.
 * Each is a single long-lived object handed out by an accessor at the end, so its boxes and fields
 * keep their contents from one showing to the next. The constructors build the controls and wire
 * the clicks. The accepting click checks the input first and, when it refuses, tells the user and
 * leaves the window open. Only accepted input reaches the result fields or the filter lists.
 */
#include "trend/ui/chart_selection_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables.h"
#include "combination/result_tools.h"
#include "combination/ui/check_lists.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/filter_assistant_view.h"
#include "combination/ui/tf_zh.h"
#include "data/data_globals.h"
#include "indicators/candidate_values.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/number_box.h"
#include "platform/ui/typed_box.h"
#include "trend/chart_selection.h"

namespace luvaro {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The QPointer turns null when Qt deletes the dialog together with its parent, so the next call
// builds a new one instead of returning a dead object. The owner is asked for only at that moment;
// a living dialog keeps the parent it was made with.
template <typename D>
D& one_dialog(QPointer<D>& d) {
    if (d.isNull()) d = new D(dialog_owner());
    return *d;
}

}  // namespace

// ---------------------------------------------------------------- 添加预测区数据

Tf_addpredict::Tf_addpredict(QWidget* parent) : QDialog(parent) {
    setObjectName("f_addpredict");
    setWindowTitle("添加预测区数据");
    e_zh = new QLineEdit(this);
    e_zh->setObjectName("e_zh");
    declare_text_box(e_zh, "预测号码", "预测号");
    l_addpredict = new QListWidget(this);
    l_addpredict->setObjectName("l_addpredict");
    Button2 = command_button(this, "Button2", "暂存");
    Button3 = command_button(this, "Button3", "清除");
    // The ok click is left to b_okClick because it may refuse the input, and the dialog must then
    // stay open.
    const ok_cancel_buttons buttons = ok_cancel_row(
        this, {.cancel_name = "Button1", .ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = buttons.ok;
    Button1 = buttons.cancel;
    connect(b_ok, &QPushButton::clicked, this, &Tf_addpredict::b_okClick);
    // The text is put aside as typed, without a check and with duplicates allowed. It is checked
    // only once it is back in e_zh and b_okClick reads it.
    connect(Button2, &QPushButton::clicked, this, [this] { l_addpredict->addItem(e_zh->text()); });
    connect(Button3, &QPushButton::clicked, l_addpredict, &QListWidget::clear);
    // The list only feeds e_zh: b_okClick looks at the box alone, so an entry counts after a click
    // has copied it back.
    connect(l_addpredict, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { e_zh->setText(i->text()); });
    auto* l = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("预测号", this);
    label->setObjectName("l_zh");
    row->addWidget(label);
    row->addWidget(e_zh, 1);
    row->addWidget(Button2);
    row->addWidget(Button3);
    l->addLayout(row);
    l->addWidget(l_addpredict, 1);
    l->addLayout(buttons.row);
    resize(320, 260);
}

void Tf_addpredict::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    e_zh->setFocus();
}

// Takes the zones of the game current at the click, not those at the time the dialog was built. On
// refusal it returns before numbers and number_count are touched, so the last accepted prediction
// stays in them.
void Tf_addpredict::b_okClick() {
    const prediction_zones zones = current_prediction_zones();
    // A successful read must hold at least zones.positions values, because the sort below runs
    // over that many from the front. Values after them keep the order in which they were read.
    auto read = read_prediction(e_zh->text().toStdString(), zones);
    // the dialog stays open on what was typed, the box marked and named
    const std::optional<std::string> told =
        !read ? std::optional<std::string>("预测号“" + e_zh->text().toStdString() + "”不能用：" + read.error()) : std::nullopt;
    // Called on success too, with an empty text, so that the mark of an earlier refusal does not
    // stay on the box.
    mark_box(e_zh, told ? QString::fromStdString(*told) : QString());
    if (told) {
        notify(*told);
        return;
    }
    // a lotto's numbers are kept ascending in their zone, as a draw's are
    if (zones.distinct) std::sort(read->begin(), read->begin() + zones.positions);
    // Clears what a longer earlier prediction may have left. The values are stored from slot 1 on
    // and slot 0 stays 0: a read of 3, 8, 12 gives number_count 3 and numbers 0, 3, 8, 12,
    // followed by zeros.
    numbers.fill(0);
    number_count = static_cast<int>(read->size());
    for (int i = 0; i < number_count; ++i) numbers[static_cast<std::size_t>(i + 1)] = (*read)[static_cast<std::size_t>(i)];
    done(1);
}

// Starts at slot 1, where b_okClick puts the first value. A cancelled dialog still holds the
// previous prediction, so call this only after the dialog has ended with 1.
void Tf_addpredict::write_prediction() const {
    write_prediction_row(std::span<const std::int32_t>(numbers.data() + 1, static_cast<std::size_t>(number_count)));
}

// ---------------------------------------------------------------- 当前数据集的出号设置

Tf_sjq_selfcond::Tf_sjq_selfcond(QWidget* parent) : QDialog(parent) {
    setObjectName("f_sjq_selfcond");
    setWindowTitle("当前数据集的出号设置");
    e_caption = new QLineEdit(this);
    e_caption->setObjectName("e_caption");
    const number_and_count_lists lists = build_number_and_count_lists(this, 6, 8);
    clb_hm = lists.numbers;
    clb_hm->setObjectName("clb_hm");
    clb_gs = lists.counts;
    b_hm_all = lists.select_all;
    b_hm_all->setObjectName("b_hm_all");
    b_hm_clear = lists.clear_all;
    b_hm_clear->setObjectName("b_hm_clear");
    b_hm_reverse = lists.reverse;
    b_hm_reverse->setObjectName("b_hm_reverse");
    combo_ws_sel = new QComboBox(this);
    combo_ws_sel->setObjectName("combo_ws_sel");
    for (const char* c : number_class_items) combo_ws_sel->addItem(c);
    cb_onlyone = new QCheckBox("重复号码不累加", this);
    cb_onlyone->setObjectName("cb_onlyone");
    cb_selfcondrc = new QCheckBox("容错", this);
    cb_selfcondrc->setObjectName("cb_selfcondrc");
    b_filterzs = command_button(this, "b_filterzs", "过滤助手");
    const ok_cancel_buttons buttons = ok_cancel_row(
        this, {.cancel_name = "Button1", .ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = buttons.ok;
    Button1 = buttons.cancel;
    connect(b_ok, &QPushButton::clicked, this, &Tf_sjq_selfcond::b_okClick);
    connect(b_filterzs, &QPushButton::clicked, this, &Tf_sjq_selfcond::b_filterzsClick);
    // The activated signal comes only from a choice by the user, also when the same entry is
    // chosen again. Setting the index from code therefore leaves the ticks alone.
    connect(combo_ws_sel, &QComboBox::activated, this, [this] { combo_ws_selChange(); });
    auto* l = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("条件名称", this));
    top->addWidget(e_caption, 1);
    l->addLayout(top);
    auto* match = new QHBoxLayout;
    match->addWidget(new QLabel("匹配", this));
    match->addWidget(combo_ws_sel);
    match->addStretch();
    l->addLayout(match);
    l->addLayout(lists.layout, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(cb_onlyone);
    boxes->addWidget(cb_selfcondrc);
    boxes->addStretch();
    boxes->addWidget(b_filterzs);
    l->addLayout(boxes);
    l->addLayout(buttons.row);
    resize(520, 380);
}

// Returns the texts of the ticked rows, not their row indexes. Both formula() and name() build on
// it, so the two describe the same numbers.
std::vector<std::string> Tf_sjq_selfcond::ticked_numbers() const {
    std::vector<std::string> out;
    for (int r : ticked_rows(clb_hm)) out.push_back(clb_hm->item(r)->text().toStdString());
    return out;
}

// Combines parts, which must be set beforehand, with the ticked numbers and the 重复号码不累加 box. The
// ticked hit counts and the 容错 box are not passed in.
std::string Tf_sjq_selfcond::formula() const { return hmzh_formula(parts, ticked_numbers(), cb_onlyone->isChecked()); }

std::string Tf_sjq_selfcond::name() const {
    return hmzh_name(e_caption->text().toStdString(), ticked_numbers(), cb_onlyone->isChecked());
}

// Entry 0 and an empty choice leave the ticks as they are. Any other entry replaces them all
// rather than adding to them: a row is ticked when its text is a number of that class, with "07"
// read as 7, and unticked otherwise.
void Tf_sjq_selfcond::combo_ws_selChange() {
    const int cls = combo_ws_sel->currentIndex();
    if (cls <= 0) return;
    for (int r = 0; r < clb_hm->count(); ++r) {
        QListWidgetItem* i = clb_hm->item(r);
        bool ok = false;
        const int a = i->text().trimmed().toInt(&ok);
        i->setCheckState(ok && in_number_class(cls, a) ? Qt::Checked : Qt::Unchecked);
    }
}

// Both lists need at least one tick. The checks come before cond_code and cond_name are written,
// so a refusal leaves the earlier values in place.
void Tf_sjq_selfcond::b_okClick() {
    if (ticked_rows(clb_hm).empty()) {
        notify(no_number_ticked_message);
        return;
    }
    if (ticked_rows(clb_gs).empty()) {
        notify(no_hit_count_message);
        return;
    }
    cond_code = formula();
    cond_name = name();
    done(1);
}

// Opens the assistant on the ticks as they stand. The dialog stays open and cond_code and
// cond_name do not change.
void Tf_sjq_selfcond::b_filterzsClick() {
    const QString n = q(name());
    formula_filter_assistant(formula(), n, n + "(过滤助手)");
}

// ---------------------------------------------------------------- 提示 (转过滤)

// A floating tool window with a caption of its own: its close box, like Esc
// and 取消, leaves it.
Tf_xhq_to_gl::Tf_xhq_to_gl(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("f_xhq_to_gl");
    setWindowTitle("提示");
    // Sky blue, also under a skin's style sheet.
    setAttribute(Qt::WA_StyledBackground);
    // The selector matches the object name set above, which keeps the colour off the child
    // controls. Renaming the object means changing it here as well.
    setStyleSheet("#f_xhq_to_gl { background-color: #87CEEB; }");
    e_zb = new QLineEdit(this);
    e_zb->setObjectName("e_zb");
    e_zb->setReadOnly(true);
    e_qz = new QLineEdit(this);
    e_qz->setObjectName("e_qz");
    // values of 0..2000 apart: a paste past the box's room is refused naming it, never cut
    declare_text_box(e_qz, "取值列表", "取值");
    cb_lc = new QCheckBox("滤除", this);
    cb_lc->setObjectName("cb_lc");
    cb_rc = new QCheckBox("容错", this);
    cb_rc->setObjectName("cb_rc");
    b_add = command_button(this, "b_add", "+");
    b_add->setFixedWidth(24);
    Button1 = command_button(this, "Button1", "转过滤  ");
    Button1->setToolTip("点击此按钮将快速形成过滤条件，并转至rizu的自定义指标列表中");
    Button2 = command_button(this, "Button2", "取消");
    connect(b_add, &QPushButton::clicked, this, &Tf_xhq_to_gl::b_addClick);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Closing only hides the window, as it is not set to delete on close, so the same object can
    // be shown again.
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(2);
    l->addWidget(e_zb);
    auto* values = new QHBoxLayout;
    values->addWidget(e_qz, 1);
    values->addWidget(b_add);
    l->addLayout(values);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(cb_lc);
    boxes->addWidget(cb_rc);
    l->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    l->addLayout(buttons);
    resize(184, 99);
}

// The trailing space separates this value from the next: "3 " with a clicked_value of 12 becomes
// "3 12 ".
void Tf_xhq_to_gl::b_addClick() { e_qz->setText(e_qz->text() + QString::number(clicked_value) + " "); }

// Returns true only when the condition was taken into a list, and closes the window only then.
// Each refusal leaves the window open with its entries, to be corrected.
bool Tf_xhq_to_gl::Button1Click() {
    const auto read = parse_pick_values(e_qz->text().toStdString());
    mark_box(e_qz, read ? QString() : QString::fromStdString(read.error()));
    if (!read) {
        e_qz->setFocus();
        notify(read.error());
        return false;
    }
    // The formula has to compile before its span over records 1 to RecordCount is asked for. Both
    // steps must succeed for either target, though lo and hi are used only for the extra numbers.
    std::int32_t lo = 0, hi = 0;
    if (!formula_compiler.Compile(formula) ||
        !formula_max_min(formula, 1, working_draw_data.RecordCount(), lo, hi)) {
        notify("指标有误");
        return false;
    }
    // Decides both how the allowed values are worked out and which condition list receives the
    // row.
    const pick_table target = pick_target(formula, extra_count);
    std::vector<std::int32_t> allowed;
    if (target == pick_table::main_numbers) {
        // over every value a ticket can take, not the history's span
        try {
            allowed = allowed_ticket_values(*read, candidate_values(formula), cb_lc->isChecked());
        } catch (const error& e) {
            notify(e.what());
            return false;
        }
        // a row without values filters nothing: said here, not skipped in the filter
        if (allowed.empty()) {
            // For example, when a formula can only give 1, 2 or 3 and all three are filtered out,
            // nothing is left. The message depends on 滤除, since without it the cause is that no
            // number reaches the listed values.
            notify(cb_lc->isChecked() ? "滤除这些取值后没有号码可留，未形成过滤条件。"
                                      : "这些取值没有号码能取到，未形成过滤条件。");
            return false;
        }
    } else {
        // Here the values are worked out against the span found in the history.
        allowed = allowed_pick_values(*read, lo, hi, cb_lc->isChecked());
    }
    const bool tolerant = cb_rc->isChecked();
    const formula_condition_input row{cond_name, formula, tolerant, allowed};
    if (!take_formula_condition(target == pick_table::main_numbers ? condition_list::main_formulas
                                                                   : condition_list::extra_formulas,
                                row))
        return false;
    close();
    return true;
}

// Reads the globals anew on each call, so the result follows a change of game. The values are
// given by position and must keep the order of the fields in prediction_zones.
prediction_zones current_prediction_zones() {
    return {position_count, main_min, main_max, extra_count, extra_min, extra_max, game_table[current_game].kind == 1};
}

Tf_addpredict& addpredict_dialog() {
    static QPointer<Tf_addpredict> d;
    return one_dialog(d);
}
Tf_sjq_selfcond& sjq_selfcond_dialog() {
    static QPointer<Tf_sjq_selfcond> d;
    return one_dialog(d);
}
// The window comes back with its boxes as last left, so formula, cond_name and clicked_value have
// to be right for the new use before its buttons are pressed.
Tf_xhq_to_gl& xhq_to_gl_window() {
    static QPointer<Tf_xhq_to_gl> d;
    return one_dialog(d);
}

}  // namespace luvaro
