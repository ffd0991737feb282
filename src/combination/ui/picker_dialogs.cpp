/*
 * Provides three modal pickers: one for integer values, one for digits with allowed hit counts,
 * one for a formula with its name. They share a pattern: the OK handler judges the input, a
 * refusal is told and leaves the dialog open, and accepted input ends in done(1). The results stay
 * in public members and widgets, to be read after exec() has returned 1. The value picker's
 * indicator code, name and regular range are only read here, so they have to be set from outside
 * before its buttons use them.
 */
#include "combination/ui/picker_dialogs.h"

#include "combination/ui/check_lists.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringListModel>
#include <QVBoxLayout>

#include "platform/ui/dialog_owner.h"
#include "combination/result_tools.h"
#include "combination/ui/filter_assistant_view.h"
#include "combination/ui/result_tools_dialogs.h"
#include "data/data_globals.h"
#include "platform/notifier.h"
#include "analysis/ui/tf_fzsr.h"
#include "indicators/formula_check.h"
#include "indicators/formula_compiler.h"
#include "indicators/period_statistics.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

// ---------------------------------------------------------------- Tf_quickqz

Tf_quickqz::Tf_quickqz(QWidget* parent) : QDialog(parent) {
    setObjectName("f_quickqz");
    setWindowTitle("快速取值");
    rb_qz = new QRadioButton("取值", this);
    rb_qz->setObjectName("rb_qz");
    rb_setfw = new QRadioButton("设定范围", this);
    rb_setfw->setObjectName("rb_setfw");
    e_qz = new QLineEdit(this);
    e_qz->setObjectName("e_qz");
    gb_from = new QComboBox(this);
    gb_from->setObjectName("gb_from");
    gb_to = new QComboBox(this);
    gb_to->setObjectName("gb_to");
    QStringList items;
    for (int i = 0; i <= 2000; ++i) items << QString::number(i);
    for (QComboBox* c : {gb_from, gb_to}) {
        // Editable while still empty: the box measures its list when it
        // becomes editable. A plain list model then takes the 2001 values in
        // one step, where the default model makes an item object for each.
        c->setEditable(true);
        // The model is a child of its box and is deleted with it.
        c->setModel(new QStringListModel(items, c));
    }
    // The default range 0 to 2000 holds 2001 values, exactly max_values, so it passes the size
    // check in b_okClick().
    gb_from->setCurrentText("0");
    gb_to->setCurrentText("2000");
    b_cgfw = command_button(this, "b_cgfw", "常规范围");
    Button1 = command_button(this, "Button1", "提示");
    Button2 = command_button(this, "Button2", "过滤助手");
    const ok_cancel_buttons closing =
        ok_cancel_row(this, {.ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = closing.ok;
    b_cancel = closing.cancel;
    hint = new Tf_hint(this);

    l_qz_note = new QLabel("“取值”写一个一个的值，用空格或逗号隔开：“10--17”只是10和17两个值；要取10到17的每个值，请选“设定范围”。", this);
    l_qz_note->setObjectName("l_qz_note");
    l_qz_note->setWordWrap(true);

    auto* l = new QGridLayout(this);
    l->addWidget(rb_qz, 0, 0);
    l->addWidget(e_qz, 0, 1, 1, 3);
    l->addWidget(l_qz_note, 1, 1, 1, 4);
    l->addWidget(rb_setfw, 2, 0);
    l->addWidget(gb_from, 2, 1);
    l->addWidget(new QLabel("至", this), 2, 2);
    l->addWidget(gb_to, 2, 3);
    l->addWidget(b_cgfw, 2, 4);
    // Both go in at position 0, so the one inserted last, Button1, ends up leftmost with Button2
    // next to it.
    closing.row->insertWidget(0, Button2);
    closing.row->insertWidget(0, Button1);
    l->addLayout(closing.row, 3, 0, 1, 5);

    // The button is checked before the signal is connected, so mode_changed() is called by hand
    // once. Connecting rb_qz alone is enough: radio buttons with the same parent exclude each
    // other, so choosing either one toggles it.
    rb_qz->setChecked(true);
    mode_changed();
    connect(rb_qz, &QRadioButton::toggled, this, [this] { mode_changed(); });
    // The regular range is read at the click, so it may be set or changed long after construction.
    connect(b_cgfw, &QPushButton::clicked, this, [this] {
        gb_from->setCurrentText(QString::number(regular_from));
        gb_to->setCurrentText(QString::number(regular_to));
    });
    connect(Button1, &QPushButton::clicked, this, [this] {
        hint->m_hint->setPlainText(
            "文本框中输入的取值格式要求：不同的数值之间，以空格或逗号或其他非数值型字符分隔开即可。例子：如果要输入2、4、10,"
            "可以写成：2 4 10,或2,4,10,或2    4--10,以上形式都可以");
        hint->exec();
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        formula_filter_assistant(zb_code, QString::fromStdString(zb_name),
                                 QString::fromStdString(zb_name + "（过滤助手）"));
    });
    connect(b_ok, &QPushButton::clicked, this, [this] { b_okClick(); });
}

// Enables just the inputs that b_okClick() will read in the chosen mode.
void Tf_quickqz::mode_changed() {
    const bool typed = rb_qz->isChecked();
    e_qz->setEnabled(typed);
    gb_from->setEnabled(!typed);
    gb_to->setEnabled(!typed);
    b_cgfw->setEnabled(!typed);
    if (typed) {
        e_qz->setFocus();
        // Puts the cursor behind the text without selecting it, so typing adds to the text instead
        // of replacing it.
        e_qz->end(false);
    }
}

// Sets the focus at every showing, because mode_changed() does not run when the dialog is shown
// again in the same mode.
void Tf_quickqz::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (rb_qz->isChecked()) {
        e_qz->setFocus();
        e_qz->end(false);
    } else {
        gb_from->setFocus();
    }
}

// Reads the input of the chosen mode into a local list. The members values and value_text are
// written only after all checks, so a refusal leaves the last accepted result intact.
void Tf_quickqz::b_okClick() {
    // A refusal names the box, marks it and keeps the dialog open with the text.
    const auto refuse = [](QWidget* box, const std::string& why) {
        mark_box(box, QString::fromStdString(why));
        notify(why);
        box->setFocus();
    };
    // Marks of an earlier attempt go first, so that only the box refused this time stays marked.
    for (QWidget* box : {static_cast<QWidget*>(e_qz), static_cast<QWidget*>(gb_from), static_cast<QWidget*>(gb_to)})
        mark_box(box, {});
    std::vector<std::int32_t> chosen;
    if (rb_qz->isChecked()) {
        auto parsed = parse_value_text(e_qz->text().toStdString());
        if (!parsed) {
            refuse(e_qz, parsed.error());
            return;
        }
        chosen = std::move(*parsed);
    } else {
        bool ok_from = false, ok_to = false;
        const int from = gb_from->currentText().trimmed().toInt(&ok_from);
        const int to = gb_to->currentText().trimmed().toInt(&ok_to);
        if (!ok_from || !ok_to) {
            // When neither end reads as an integer, the start is named first; the end is named
            // only if the start is good.
            refuse(ok_from ? gb_to : gb_from, std::string("范围的") + (ok_from ? "终点" : "起点") + "“" +
                                                  (ok_from ? gb_to : gb_from)->currentText().toStdString() +
                                                  "”不是整数，请重新输入。");
            return;
        }
        // Equal ends are allowed: 5 to 5 gives the single value 5.
        if (to < from) {
            refuse(gb_to, "范围的终点" + std::to_string(to) + "小于起点" + std::to_string(from) + "，没有取值，请重新输入。");
            return;
        }
        // Counted in 64 bits because the boxes take any typed integer: -2000000000 to 2000000000
        // would overflow an int. 0 to 2000 gives 2001 and passes, 0 to 2001 gives 2002 and is
        // refused. The test comes before range_values(), so no huge list is built.
        if (static_cast<std::int64_t>(to) - from + 1 > max_values) {
            refuse(gb_to, "取值个数不能超过" + std::to_string(max_values) + "个");
            return;
        }
        chosen = range_values(from, to);
    }
    // The value block of a condition row has room for max_values values only.
    if (static_cast<int>(chosen.size()) > max_values) {
        // A range was already measured above, so this refusal concerns typed values and marks
        // their box.
        refuse(e_qz, "取值个数不能超过" + std::to_string(max_values) + "个");
        return;
    }
    values = std::move(chosen);
    // The qualifier is needed because the member value_text hides the function of that name. The
    // text is made from the accepted values, not from what was typed, so both members agree.
    value_text = luvaro::value_text(values);
    done(1);
}

// ---------------------------------------------------------------- Tf_wsset

Tf_wsset::Tf_wsset(QWidget* parent) : QDialog(parent) {
    setObjectName("f_wsset");
    setWindowTitle("出号设置");
    const number_and_count_lists lists = build_number_and_count_lists(this, 0, 0);
    cb1 = lists.numbers;
    clb_gs = lists.counts;
    b_selall = lists.select_all;
    b_allnot = lists.clear_all;
    b_reverse = lists.reverse;
    // Each digit sits at the row of its own value; ticked_digits() uses the row as the digit.
    fill_check_list(cb1, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    cb_selfcond_ws_rc = new QCheckBox("容错", this);
    cb_selfcond_ws_rc->setObjectName("cb_selfcond_ws_rc");
    cb_onlyone = new QCheckBox("重复号码不累加", this);
    cb_onlyone->setObjectName("cb_onlyone");
    const ok_cancel_buttons closing = ok_cancel_row(
        this, {.cancel_name = "Button1", .ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = closing.ok;
    Button1 = closing.cancel;
    b_filterzs = command_button(this, "b_filterzs", "过滤助手");

    auto* l = new QVBoxLayout(this);
    l->addLayout(lists.layout);
    l->addWidget(cb_selfcond_ws_rc);
    l->addWidget(cb_onlyone);
    closing.row->insertWidget(0, b_filterzs);
    l->addLayout(closing.row);

    connect(b_filterzs, &QPushButton::clicked, this, [this] { b_filterzsClick(); });
    connect(b_ok, &QPushButton::clicked, this, [this] { b_okClick(); });
    // Uses the position count at construction. If it changes later, fill_hit_counts() has to be
    // called again.
    fill_hit_counts(position_count);
    resize(360, 320);
}

// Without the qualifier the name would find this member itself, which takes no list.
void Tf_wsset::fill_hit_counts(int positions) { luvaro::fill_hit_counts(clb_gs, positions); }

void Tf_wsset::b_okClick() {
    // The index is the hit count itself: with rows 0 to 5 listed and row 2 ticked, counts has six
    // entries and only counts[2] is true.
    std::vector<bool> counts(static_cast<std::size_t>(clb_gs->count()));
    for (int i : ticked_rows(clb_gs)) counts[static_cast<std::size_t>(i)] = true;
    if (auto message = wsset_ok_check(ticked_digits(), counts)) {
        notify(*message);
        return;
    }
    done(1);
}

std::array<bool, 10> Tf_wsset::ticked_digits() const {
    std::array<bool, 10> digits{};
    // A ticked row 7 sets digits[7]; the bound keeps the index inside the ten entries.
    for (int d : ticked_rows(cb1))
        if (d < 10) digits[static_cast<std::size_t>(d)] = true;
    return digits;
}

void Tf_wsset::b_filterzsClick() {
    const std::array<bool, 10> digits = ticked_digits();
    const bool once = cb_onlyone->isChecked();
    // The callback counts with the digits and the repeat setting as they were at the click. It
    // holds them by reference, so it must not be called after this method has returned.
    count_filter_assistant(
        [&](std::span<const std::int32_t> numbers) {
            return number_group_hits(std::vector<std::int32_t>(numbers.begin(), numbers.end()), digits, once);
        },
        QString::fromStdString(number_group_title(digits, once)));
}

// ---------------------------------------------------------------- Tf_addselfzb

Tf_addselfzb::Tf_addselfzb(QWidget* parent) : QDialog(parent) {
    setObjectName("f_addselfzb");
    setWindowTitle("添加自定义指标");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    declare_text_box(Edit1, "公式");
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    declare_text_box(Edit2, "指标名称");
    b_fzsr = command_button(this, "b_fzsr", "辅助输入");
    const ok_cancel_buttons closing =
        ok_cancel_row(this, {.ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = closing.ok;
    b_cancel = closing.cancel;
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel("自定义指标公式：", this), 0, 0);
    l->addWidget(Edit1, 0, 1);
    l->addWidget(b_fzsr, 0, 2);
    l->addWidget(new QLabel("自定义指标命名：", this), 1, 0);
    l->addWidget(Edit2, 1, 1);
    l->addLayout(closing.row, 2, 0, 1, 3);
    connect(b_fzsr, &QPushButton::clicked, this, [this] {
        Tf_fzsr& f = fzsr_dialog();
        // The input dialog is reached by reference and may still hold earlier text, so it is
        // emptied first. A cancel leaves the formula in Edit1 unchanged.
        f.e_fzsr->clear();
        if (f.exec() == QDialog::Accepted) Edit1->setText(f.e_fzsr->text().trimmed());
    });
    connect(b_ok, &QPushButton::clicked, this, [this] { b_okClick(); });
    resize(460, 120);
}

// Judges the formula alone; the name in Edit2 is not looked at here.
void Tf_addselfzb::b_okClick() {
    const std::string formula = strip_blanks(Edit1->text().toStdString());
    // The stripped formula is written back, so the box shows the text being judged and a later
    // reader of Edit1 gets that same text.
    Edit1->setText(QString::fromStdString(formula).trimmed());
    // Only a formula that compiles is taken; else the dialog stays open on it, the box marked.
    std::string message;
    // Emptiness is tested first, so the compile check only gets a formula with some text, and its
    // fault is worded together with that formula.
    if (formula.empty())
        message = "自定义公式不能为空";
    else if (const auto fault = user_formula_fault(formula))
        message = formula_fault_text(formula, *fault);
    // Runs for good input too: the empty message then removes the mark of an earlier refusal.
    mark_box(Edit1, QString::fromStdString(message));
    if (!message.empty()) {
        Edit1->setFocus();
        notify(message);
        return;
    }
    done(1);
}

}  // namespace luvaro
