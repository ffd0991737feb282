/*
 * Builds three small settings dialogs and guards their OK buttons. An opener gets the shared
 * dialog from its accessor, fills it, runs it modally and reads the controls or number getters
 * afterwards. OK is routed to the dialog's own handler, which closes with 1 only after its checks
 * pass, while Cancel closes directly. The getters and the checks parse text through the same
 * helper with the same bounds, so a count accepted by OK reads back as that count.
 */
#include "trend/ui/chart_display_dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"
#include "trend/indicator_trend.h"

namespace luvaro {

namespace {

// Large enough for any history; a typed count beyond it is a typing error.
constexpr std::int32_t largest_typed_count = 99999999;

// Reads the text and not the list index, because an editable combo can hold a number that is not
// among its items. Empty when the text is no number from lowest to largest_typed_count.
std::optional<std::int32_t> typed(const QComboBox* c, std::int32_t lowest) {
    return typed_number(c->currentText().toStdString(), lowest, largest_typed_count);
}

// Marks box with message when it holds no number of lowest.. and says so; the
// dialog stays open on what was typed. True when the box reads.
bool checked_box(QComboBox* box, std::int32_t lowest, const char* message) {
    // The mark is set on both outcomes: a good value passes an empty text, which takes away the
    // mark of an earlier failed try.
    const bool good = typed(box, lowest).has_value();
    mark_box(box, good ? QString() : QString::fromUtf8(message));
    if (!good) {
        box->setFocus();
        notify(message);
    }
    return good;
}

// from and to fill the drop-down but do not limit typing: a box offering 1..500 also accepts 750.
QComboBox* number_combo(QWidget* parent, const char* name, std::int32_t from, std::int32_t to, const char* text) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    QStringList items;
    for (std::int32_t v = from; v <= to; ++v) items << QString::number(v);
    c->addItems(items);
    // Must follow addItems, which selects the first item of an empty combo and would put its text
    // in the box. On an editable combo this changes the text alone, so the index does not tell the
    // value.
    c->setCurrentText(text);
    declare_number_box(c, 1, largest_typed_count);  // every one is read by typed(c, 1)
    return c;
}

}  // namespace

Tf_largerset::Tf_largerset(QWidget* parent) : QDialog(parent) {
    setObjectName("f_largerset");
    setWindowTitle("设置");
    Label1 = new QLabel("一页最多显示的记录数：", this);
    ComboBox1 = number_combo(this, "ComboBox1", 1, 500, "60");
    // OK is left to the caller so that b_okClick can refuse to close; a direct modal result would
    // end the dialog on unreadable text.
    const ok_cancel_buttons buttons =
        ok_cancel_row(this, {.ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    connect(b_ok, &QPushButton::clicked, this, &Tf_largerset::b_okClick);
    auto* l = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(ComboBox1);
    l->addLayout(row);
    l->addLayout(buttons.row);
}

// 0 stands for text that does not read. After OK it cannot occur, because b_okClick tests the same
// box with the same lowest value of 1.
std::int32_t Tf_largerset::page_size() const { return typed(ComboBox1, 1).value_or(0); }

void Tf_largerset::b_okClick() {
    if (!checked_box(ComboBox1, 1, "一页显示的记录数必须是大于0的整数，请重新输入。")) return;
    done(1);
}

Tf_zsdset::Tf_zsdset(QWidget* parent) : QDialog(parent) {
    setObjectName("f_zsdset");
    setWindowTitle("图表属性设置");
    auto* chart = new QGroupBox("图表属性", this);
    cb_web = new QCheckBox("网格", chart);
    cb_web->setObjectName("cb_web");
    cb_signal = new QCheckBox("标识", chart);
    cb_signal->setObjectName("cb_signal");
    cb_mousecatch = new QCheckBox("鼠标跟踪", chart);
    cb_mousecatch->setObjectName("cb_mousecatch");
    // A hidden check box still keeps its state, so openers can set and read it like the visible
    // ones.
    cb_mousecatch->setVisible(false);
    auto* chart_row = new QHBoxLayout(chart);
    chart_row->addWidget(cb_web);
    chart_row->addWidget(cb_signal);
    chart_row->addWidget(cb_mousecatch);
    chart_row->addStretch();

    auto* range = new QGroupBox("统计范围", this);
    // Radio buttons exclude one another among those with the same parent. Parenting these three to
    // range and the display modes to mode gives two independent choices.
    rb_all = new QRadioButton("全部记录", range);
    rb_all->setObjectName("rb_all");
    rb_show = new QRadioButton("当前显示的记录", range);
    rb_show->setObjectName("rb_show");
    rb_setfw = new QRadioButton("设定范围", range);
    rb_setfw->setObjectName("rb_setfw");
    rb_all->setChecked(true);
    // Left empty here: the opener fills both lists. They need the same issues in the same order,
    // since OK compares their indexes.
    cb_fxtj_from = new QComboBox(range);
    cb_fxtj_from->setObjectName("cb_fxtj_from");
    cb_fxtj_to = new QComboBox(range);
    cb_fxtj_to->setObjectName("cb_fxtj_to");
    auto* range_layout = new QVBoxLayout(range);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rb_all);
    radios->addWidget(rb_show);
    radios->addWidget(rb_setfw);
    radios->addStretch();
    auto* issues = new QHBoxLayout;
    issues->addWidget(cb_fxtj_from);
    issues->addWidget(new QLabel("<=统计区域<=", range));
    issues->addWidget(cb_fxtj_to);
    range_layout->addLayout(radios);
    range_layout->addLayout(issues);

    auto* mode = new QGroupBox("显示模式", this);
    rb_cgxs = new QRadioButton("常规显示", mode);
    rb_cgxs->setObjectName("rb_cgxs");
    rb_jcxs = new QRadioButton("紧凑显示", mode);
    rb_jcxs->setObjectName("rb_jcxs");
    rb_y_max = new QRadioButton("限制y轴最大值", mode);
    rb_y_max->setObjectName("rb_y_max");
    rb_cgxs->setChecked(true);
    cb_y_max = new QComboBox(mode);
    cb_y_max->setObjectName("cb_y_max");
    cb_y_max->setEditable(true);
    declare_number_box(cb_y_max, 1, largest_typed_count);
    for (int v : {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 150, 200, 250, 300, 350, 400, 500, 600, 700, 800, 900,
                  1000})
        cb_y_max->addItem(QString::number(v));
    cb_y_max->setCurrentText("100");
    // Matches the default choice rb_cgxs; the limit counts only while rb_y_max is chosen.
    cb_y_max->setEnabled(false);
    // clicked comes from the user and not from setChecked. An opener that selects a display mode
    // in code must therefore also set whether cb_y_max is enabled.
    connect(rb_y_max, &QRadioButton::clicked, cb_y_max, [this] { cb_y_max->setEnabled(true); });
    connect(rb_jcxs, &QRadioButton::clicked, cb_y_max, [this] { cb_y_max->setEnabled(false); });
    connect(rb_cgxs, &QRadioButton::clicked, cb_y_max, [this] { cb_y_max->setEnabled(false); });
    auto* mode_layout = new QHBoxLayout(mode);
    mode_layout->addWidget(rb_cgxs);
    mode_layout->addWidget(rb_jcxs);
    mode_layout->addWidget(rb_y_max);
    mode_layout->addWidget(cb_y_max);
    mode_layout->addStretch();

    const ok_cancel_buttons buttons =
        ok_cancel_row(this, {.ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    connect(b_ok, &QPushButton::clicked, this, &Tf_zsdset::b_okClick);
    auto* l = new QVBoxLayout(this);
    l->addWidget(chart);
    l->addWidget(range);
    l->addWidget(mode);
    l->addLayout(buttons.row);
}

// OK checks this box only in the limit mode, so in the other modes the result may be 0 for
// unreadable text.
std::int32_t Tf_zsdset::y_limit() const { return typed(cb_y_max, 1).value_or(0); }

void Tf_zsdset::b_okClick() {
    if (rb_setfw->isChecked()) {
        // An index of -1 means nothing is chosen, as in a combo without items. It has to be caught
        // first, or from -1 and to 3 would pass the order test below.
        if (cb_fxtj_from->currentIndex() < 0 || cb_fxtj_to->currentIndex() < 0) {
            notify("请选择统计范围的起止期号。");
            return;
        }
        // Equal indexes pass and mean a range of one issue; from 5 and to 3 is refused.
        if (cb_fxtj_from->currentIndex() > cb_fxtj_to->currentIndex()) {
            notify("统计范围的起始期号不能在终止期号之后，请重新选择。");
            return;
        }
    }
    // Cleared before the test because the test is skipped in the other modes, where a mark from an
    // earlier try would otherwise remain.
    mark_box(cb_y_max, QString());
    // The radio button is asked first, so odd text in a box that is not in use does not hold the
    // dialog open.
    if (rb_y_max->isChecked() && !checked_box(cb_y_max, 1, "y轴最大值必须是大于0的整数，请重新输入。")) return;
    done(1);
}

Tf_zhfsz_set::Tf_zhfsz_set(QWidget* parent) : QDialog(parent) {
    setObjectName("f_zhfsz_set");
    setWindowTitle("转换法杀值标准设置");
    auto* box = new QGroupBox("值特性", this);
    cb_repeat = new QCheckBox("重复次数>=", box);
    cb_repeat->setObjectName("cb_repeat");
    cb_repeat->setChecked(true);
    // The list ends at 20, but a larger typed count is accepted as well.
    combo_repeat_cs = number_combo(box, "combo_repeat_cs", 1, 20, "2");
    cb_dj = new QCheckBox("等距递增或递减次数>=", box);
    cb_dj->setObjectName("cb_dj");
    cb_dj->setChecked(true);
    combo_dj_cs = number_combo(box, "combo_dj_cs", 1, 20, "2");
    cb_dj1 = new QCheckBox("仅限等距为1的情况", box);
    cb_dj1->setObjectName("cb_dj1");
    // Disabled here and not enabled again by this dialog, so the user cannot change it.
    cb_dj1->setEnabled(false);
    auto* grid = new QVBoxLayout(box);
    auto* r1 = new QHBoxLayout;
    r1->addWidget(cb_repeat);
    r1->addWidget(combo_repeat_cs);
    r1->addStretch();
    auto* r2 = new QHBoxLayout;
    r2->addWidget(cb_dj);
    r2->addWidget(combo_dj_cs);
    r2->addStretch();
    grid->addLayout(r1);
    grid->addLayout(r2);
    grid->addWidget(cb_dj1);
    const ok_cancel_buttons buttons = ok_cancel_row(this, {.ok_name = "Button1",
                                                           .cancel_name = "Button2",
                                                           .ok_click = row_click::caller,
                                                           .cancel_click = row_click::modal_result});
    Button1 = buttons.ok;
    Button2 = buttons.cancel;
    connect(Button1, &QPushButton::clicked, this, &Tf_zhfsz_set::Button1Click);
    auto* l = new QVBoxLayout(this);
    l->addWidget(box);
    l->addLayout(buttons.row);
}

// Like the getter below, gives 0 for text that does not read, which OK rules out before it closes.
std::int32_t Tf_zhfsz_set::repeat_count() const { return typed(combo_repeat_cs, 1).value_or(0); }
std::int32_t Tf_zhfsz_set::equal_step_count() const { return typed(combo_dj_cs, 1).value_or(0); }

void Tf_zhfsz_set::Button1Click() {
    // The first check may return before the second box is looked at, so an old mark on that box is
    // removed up front.
    mark_box(combo_dj_cs, QString());
    // Both counts must read, even if the check box beside one of them is off. The first bad box
    // stops the run, so the user gets one message at a time.
    if (!checked_box(combo_repeat_cs, 1, "重复次数必须是大于0的整数，请重新输入。")) return;
    if (!checked_box(combo_dj_cs, 1, "等距递增或递减次数必须是大于0的整数，请重新输入。")) return;
    done(1);
}

namespace {
template <typename D>
D& one_dialog(QPointer<D>& d) {
    // A QPointer turns null when its object is destroyed, for instance together with its owner.
    // The next call then builds a new dialog with default settings instead of returning a dangling
    // reference.
    if (d.isNull()) d = new D(dialog_owner());
    return *d;
}
}  // namespace

// The static pointer lives in the accessor, so each dialog type has its own instance and keeps its
// control states from one opening to the next.
Tf_largerset& largerset_dialog() {
    static QPointer<Tf_largerset> d;
    return one_dialog(d);
}
Tf_zsdset& zsdset_dialog() {
    static QPointer<Tf_zsdset> d;
    return one_dialog(d);
}
Tf_zhfsz_set& zhfsz_set_dialog() {
    static QPointer<Tf_zhfsz_set> d;
    return one_dialog(d);
}

}  // namespace luvaro
