/*
 * Lets the user describe an alarm condition of one of five kinds, and offers a second dialog that
 * asks how several conditions are to be joined. In the editor, fit_game first matches the choice
 * lists to the game in force, set_input loads stored values into the widgets and input() reads
 * them back. Button1Click passes that input to the condition builder and either marks the faulty
 * box and stays open or stores the conditions in results_ and accepts. Each dialog registers
 * itself in a global pointer when constructed and withdraws it when destroyed, and the accessors
 * at the end go through those pointers.
 */
#include "app/ui/tf_alarm_set.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "combination/ui/tf_zbchoose.h"
#include "data/collections.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/dialog_scroll.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/typed_memo.h"
#include "shell/shell_globals.h"
#include "app/ui/tf_set.h"

namespace luvaro {

// Set by the constructors and reset by the destructors; null means that no such dialog exists at
// the moment.
Tf_alarm_set* f_alarm_set = nullptr;
Tf_tjfh* f_tjfh = nullptr;

namespace {

// The length is passed along, so a text with an embedded zero character is not cut there.
QString qs(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string ss(const QString& q) { return q.toStdString(); }

// The items are UTF-8 literals. Code elsewhere reads some boxes by index and others by text, so
// the order of the items matters as much as their wording.
QComboBox* combo(QWidget* parent, const char* name, std::initializer_list<const char*> items, bool editable = false) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (const char* i : items) c->addItem(QString::fromUtf8(i));
    c->setEditable(editable);
    return c;
}

QLineEdit* edit(QWidget* parent, const char* name, const char* text, int width = 52) {
    auto* e = new QLineEdit(QString::fromUtf8(text), parent);
    e->setObjectName(name);
    e->setFixedWidth(width);
    return e;
}

QLabel* label(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* l = new QHBoxLayout;
    for (QWidget* w : widgets) l->addWidget(w);
    // The stretch at the end takes the spare width and keeps the widgets packed to the left.
    l->addStretch(1);
    return l;
}

// Gives the list these items unless it holds them already, keeping the
// chosen index where it still exists.
void offer(QComboBox* c, const QStringList& items) {
    // An unchanged list is left alone, because refilling it would emit index changes and run the
    // connected handlers for nothing.
    QStringList now;
    for (int i = 0; i < c->count(); ++i) now << c->itemText(i);
    if (now == items) return;
    // Read before clear(), which drops the current index to -1.
    const int chosen = c->currentIndex();
    c->clear();
    c->addItems(items);
    // The index is kept, not the text: the third position stays the third under its new name.
    // Index 7 of eight items falls back to 0 when only four are offered.
    c->setCurrentIndex(chosen >= 0 && chosen < items.size() ? chosen : 0);
}

void select_text(QComboBox* c, const std::string& text) {
    const int i = c->findText(qs(text));
    if (i >= 0)
        c->setCurrentIndex(i);
    else
        c->setEditText(qs(text));
}

}  // namespace

Tf_alarm_set::Tf_alarm_set(QWidget* parent) : QDialog(parent) {
    setObjectName("Tf_alarm_set");
    f_alarm_set = this;
    setWindowTitle(QStringLiteral("警报设置（统计期包含当前分析期在内）"));
    // The five kinds scroll on a small screen; 确定 and 取消 stay in view.
    auto* outer = new QVBoxLayout(this);
    auto* body = new QWidget(this);
    auto* main = new QVBoxLayout(body);
    main->setContentsMargins(0, 0, 0, 0);
    // The five kind buttons sit in different group boxes, and Qt makes radio buttons exclusive by
    // themselves only among siblings. This group is what lets checking one kind release the
    // others.
    auto* kinds = new QButtonGroup(this);

    // 单码报警
    auto* g_dm = new QGroupBox(this);
    auto* l_dm = new QVBoxLayout(g_dm);
    rb_dm = new QRadioButton(QStringLiteral("单码报警"), g_dm);
    rb_dm->setObjectName("rb_dm");
    // Starting items only; fit_game at the end of the constructor replaces them when the numbers
    // of the game differ.
    combo_dm_hm = combo(g_dm, "combo_dm_hm", {"任意码", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    combo_dm_style = combo(g_dm, "combo_dm_style", {"遗漏", "出现次数"});
    e_dm_qs = edit(g_dm, "e_dm_qs", "5");
    // The comparison is handed on as its sign, not its index, so these texts are part of what the
    // condition builder reads.
    combo_dm_compare = combo(g_dm, "combo_dm_compare", {">", "<", "="});
    l_dm_cs = label(g_dm, "出现次数");
    l_dm_cs->setObjectName("l_dm_cs");
    e_dm_cs = edit(g_dm, "e_dm_cs", "3");
    cb_dm_onlyone = new QCheckBox(QStringLiteral("重复号码不累加"), g_dm);
    cb_dm_onlyone->setObjectName("cb_dm_onlyone");
    l_dm->addWidget(rb_dm);
    l_dm->addLayout(row({label(g_dm, "号码"), combo_dm_hm, label(g_dm, "方式"), combo_dm_style, label(g_dm, "期数"),
                         e_dm_qs, l_dm_cs, combo_dm_compare, e_dm_cs, cb_dm_onlyone}));
    main->addWidget(g_dm);

    // 复式报警
    auto* g_fs = new QGroupBox(this);
    auto* l_fs = new QVBoxLayout(g_fs);
    rb_fs = new QRadioButton(QStringLiteral("复式报警"), g_fs);
    rb_fs->setObjectName("rb_fs");
    e_fs_hm = edit(g_fs, "e_fs_hm", "01", 90);
    declare_text_box(e_fs_hm, "号码组");
    combo_fs_style = combo(g_fs, "combo_fs_style", {"遗漏", "出现次数"});
    e_fs_qs = edit(g_fs, "e_fs_qs", "5");
    combo_fs_compare = combo(g_fs, "combo_fs_compare", {">", "<", "="});
    l_fs_cs = label(g_fs, "出现次数");
    l_fs_cs->setObjectName("l_fs_cs");
    e_fs_cs = edit(g_fs, "e_fs_cs", "3");
    l_fs->addWidget(rb_fs);
    l_fs->addLayout(row({label(g_fs, "号码组"), e_fs_hm, label(g_fs, "方式"), combo_fs_style, label(g_fs, "期数"), e_fs_qs,
                         l_fs_cs, combo_fs_compare, e_fs_cs}));
    main->addWidget(g_fs);

    // 形态报警
    auto* g_xt = new QGroupBox(this);
    auto* l_xt = new QVBoxLayout(g_xt);
    rb_xt = new QRadioButton(QStringLiteral("形态报警"), g_xt);
    rb_xt->setObjectName("rb_xt");
    combo_xt_w = combo(g_xt, "combo_xt_w", {"位1", "位2", "位3", "位4", "位5", "位6", "位7"});
    // the names follow the game and play way (位1 or 红号一): the box follows them
    combo_xt_w->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo_xt_xt = combo(g_xt, "combo_xt_xt", {"大", "小", "奇", "偶", "质", "合", "阴", "阳"});
    e_xt_qs = edit(g_xt, "e_xt_qs", "10");
    l_xt->addWidget(rb_xt);
    l_xt->addLayout(row({label(g_xt, "位置"), combo_xt_w, label(g_xt, "形态"), combo_xt_xt, label(g_xt, "遗漏期数>="),
                         e_xt_qs}));
    main->addWidget(g_xt);

    // 指标报警
    auto* g_zb = new QGroupBox(this);
    auto* l_zb = new QVBoxLayout(g_zb);
    rb_zb = new QRadioButton(QStringLiteral("指标报警"), g_zb);
    rb_zb->setObjectName("rb_zb");
    e_zb_sel = edit(g_zb, "e_zb_sel", "", 220);
    e_zb_sel->setPlaceholderText(QStringLiteral("指标名称 指标代码"));
    declare_text_box(e_zb_sel, "指标名称与代码");
    b_zb_sel = new QPushButton(QStringLiteral("选择指标"), g_zb);
    b_zb_sel->setObjectName("b_zb_sel");
    // The three sub-choices share their parent with rb_zb. A group of their own keeps them
    // exclusive among themselves, so picking one does not uncheck the kind button.
    auto* subs = new QButtonGroup(g_zb);
    rb_zb_yl = new QRadioButton(QStringLiteral("值遗漏"), g_zb);
    rb_zb_yl->setObjectName("rb_zb_yl");
    rb_zb_yc = new QRadioButton(QStringLiteral("遗传"), g_zb);
    rb_zb_yc->setObjectName("rb_zb_yc");
    rb_zb_cs = new QRadioButton(QStringLiteral("值出现次数"), g_zb);
    rb_zb_cs->setObjectName("rb_zb_cs");
    for (QRadioButton* r : {rb_zb_yl, rb_zb_yc, rb_zb_cs}) subs->addButton(r);
    // The first sub-choice is the default and matches the value 0 that input() gives zb_sub.
    rb_zb_yl->setChecked(true);
    e_zb_yl_z = edit(g_zb, "e_zb_yl_z", "1,2", 110);
    e_zb_yl_qs = edit(g_zb, "e_zb_yl_qs", "5");
    e_zb_yc_qs = edit(g_zb, "e_zb_yc_qs", "2");
    e_zb_cs_z = edit(g_zb, "e_zb_cs_z", "1,2", 110);
    e_zb_cs_qs = edit(g_zb, "e_zb_cs_qs", "5");
    combo_zb_cs_compare = combo(g_zb, "combo_zb_cs_compare", {">", "<", "="});
    combo_zb_cs_compare->setMinimumContentsLength(2);  // a one-sign item shows whole
    e_zb_cs_cs = edit(g_zb, "e_zb_cs_cs", "3");
    for (QLineEdit* e : {e_zb_yl_z, e_zb_cs_z}) {
        // The values come from the picker dialog and cannot be typed. QLineEdit has no clicked
        // signal, so eventFilter watches for the mouse press that opens the picker.
        e->setReadOnly(true);
        e->installEventFilter(this);
    }
    l_zb->addWidget(rb_zb);
    l_zb->addLayout(row({label(g_zb, "指标"), e_zb_sel, b_zb_sel}));
    l_zb->addLayout(row({rb_zb_yl, label(g_zb, "值"), e_zb_yl_z, label(g_zb, "期数"), e_zb_yl_qs}));
    l_zb->addLayout(row({rb_zb_yc, label(g_zb, "当前遗传>="), e_zb_yc_qs, label(g_zb, "期")}));
    l_zb->addLayout(row({rb_zb_cs, label(g_zb, "值"), e_zb_cs_z, label(g_zb, "期数"), e_zb_cs_qs, combo_zb_cs_compare,
                         e_zb_cs_cs}));
    main->addWidget(g_zb);

    // 大底报警
    auto* g_dd = new QGroupBox(this);
    auto* l_dd = new QVBoxLayout(g_dd);
    rb_dd = new QRadioButton(QStringLiteral("大底报警"), g_dd);
    rb_dd->setObjectName("rb_dd");
    combo_dd_style = combo(g_dd, "combo_dd_style", {"单选", "组选"});
    e_dd_qs = edit(g_dd, "e_dd_qs", "5");
    combo_dd_compare = combo(g_dd, "combo_dd_compare", {">", "<", "="});
    combo_dd_compare->setMinimumContentsLength(2);  // a one-sign item shows whole
    // Index 2 is the equals sign; with the count 0 below, the default reads as no occurrence
    // within 5 periods.
    combo_dd_compare->setCurrentIndex(2);
    e_dd_cs = edit(g_dd, "e_dd_cs", "0");
    m_dd_content = new QPlainTextEdit(g_dd);
    m_dd_content->setObjectName("m_dd_content");
    // tickets on as many lines as the characters make: its room is its characters
    declare_memo(m_dd_content, QString(), "大底内容", static_cast<int>(max_pool_text_chars) + 1,
                 static_cast<int>(max_pool_text_chars), pool_text_too_long_text);
    m_dd_content->setFixedHeight(60);
    b_dd_load = new QPushButton(QStringLiteral("载入大底"), g_dd);
    b_dd_load->setObjectName("b_dd_load");
    b_dd_save = new QPushButton(QStringLiteral("保存大底"), g_dd);
    b_dd_save->setObjectName("b_dd_save");
    l_dd->addWidget(rb_dd);
    l_dd->addLayout(row({label(g_dd, "方式"), combo_dd_style, label(g_dd, "期数"), e_dd_qs, label(g_dd, "出现次数"),
                         combo_dd_compare, e_dd_cs, b_dd_load, b_dd_save}));
    l_dd->addWidget(label(g_dd, "大底内容：（可将大底复制到里面）"));
    l_dd->addWidget(m_dd_content);
    main->addWidget(g_dd);

    for (QRadioButton* r : {rb_dm, rb_fs, rb_xt, rb_zb, rb_dd}) kinds->addButton(r);
    // The period edits take 1..10000, the count edits 0..10000 with their arrows.
    for (QLineEdit* e : {e_dm_qs, e_fs_qs, e_xt_qs, e_zb_yl_qs, e_zb_yc_qs, e_zb_cs_qs, e_dd_qs, e_dm_cs, e_fs_cs,
                         e_zb_cs_cs, e_dd_cs}) {
        // A count may be 0, as in an alarm for something that did not occur, while a period starts
        // at 1. The same bounds go to the typed box and to its arrows.
        const bool count = e == e_dm_cs || e == e_fs_cs || e == e_zb_cs_cs || e == e_dd_cs;
        declare_number_box(e, count ? 0 : 1, 10000);
        auto* ud = new up_down(e, count ? 0 : 1, 10000, 1, e->parentWidget());
        auto* box = qobject_cast<QBoxLayout*>(e->parentWidget()->layout());
        // Finds the row that holds the edit and puts the arrows right after it. The layout of a
        // group box mixes plain widgets with rows; for a plain widget layout() is null, so line is
        // null and the item is skipped.
        for (int i = 0; box != nullptr && i < box->count(); ++i) {
            auto* line = qobject_cast<QBoxLayout*>(box->itemAt(i)->layout());
            const int at = line != nullptr ? line->indexOf(e) : -1;
            if (at >= 0) {
                line->insertWidget(at + 1, ud);
                break;
            }
        }
        // Only these two count edits are hidden by the style handlers, so only their arrows must
        // be found again later. The other count edits stay visible.
        if (e == e_dm_cs || e == e_fs_cs) up_downs_[e] = ud;
    }
    rb_dm->setChecked(true);

    // The click on the accept button is left to this class, because Button1Click has to check the
    // input before the dialog may close.
    const ok_cancel_buttons buttons = ok_cancel_row(
        this, {.ok_name = "Button1", .cancel_name = "Button2", .ok_click = row_click::caller, .auto_default = true});
    Button1 = buttons.ok;
    Button2 = buttons.cancel;
    // The stretch factor gives extra height to the scrolling part, while the button row keeps its
    // own.
    outer->addWidget(scrolling_content(body, this), 1);
    outer->addLayout(buttons.row);

    connect(Button1, &QPushButton::clicked, this, &Tf_alarm_set::Button1Click);
    connect(combo_dm_style, &QComboBox::currentIndexChanged, this, &Tf_alarm_set::combo_dm_styleChange);
    connect(combo_xt_xt, &QComboBox::currentIndexChanged, this, &Tf_alarm_set::combo_dm_styleChange);
    connect(combo_fs_style, &QComboBox::currentIndexChanged, this, &Tf_alarm_set::combo_fs_styleChange);
    connect(b_zb_sel, &QPushButton::clicked, this, &Tf_alarm_set::b_zb_selClick);
    connect(b_dd_load, &QPushButton::clicked, this, &Tf_alarm_set::b_dd_loadClick);
    connect(b_dd_save, &QPushButton::clicked, this, &Tf_alarm_set::b_dd_saveClick);
    // The handlers run on a change of index only, so the visibility that fits the initial choices
    // is set by calling them directly. This comes after up_downs_ is filled, as they hide the
    // arrows too.
    fit_game();
    combo_dm_styleChange();
    combo_fs_styleChange();
}

alarm_number_range game_alarm_numbers() {
    // Starts with the middle of the range by integer division, 4 for 0 to 9 or 17 for 1 to 33. If
    // bound() throws, the assignment below does not happen and this value stands.
    alarm_number_range r{main_min, main_max, (main_min + main_max) / 2};
    try {
        r.big_above = zone_tables[2].bound(1);
    } catch (const error&) {
        // no zone table yet: the middle of the range
    }
    return r;
}

// Rebuilds the number, position and shape lists for the game in force. The constructor, showEvent
// and set_input call it, and since offer() skips equal lists, repeated calls keep the user's
// choices.
void Tf_alarm_set::fit_game() {
    const alarm_number_range numbers = game_alarm_numbers();
    QStringList items{QStringLiteral("任意码")};
    // Index 0 stands for any number, so a number n sits at index n - lowest + 1: with the lowest
    // number 0, number 4 is at index 5; with the lowest 1, it is at index 4. input() hands on this
    // index, not the number.
    for (int n = numbers.lowest; n <= numbers.highest; ++n) items << qs(alarm_number_text(n, numbers));
    offer(combo_dm_hm, items);
    QStringList positions;
    for (const std::string& name : game_position_names()) positions << qs(name);
    offer(combo_xt_w, positions);
    QStringList shapes;
    // The shape index is an index into alarm_shape_names, so the offered shapes must be the first
    // ones of that table, in its order.
    for (int k = 0; k < alarm_shape_count(numbers); ++k) shapes << QString::fromUtf8(alarm_shape_names[k]);
    offer(combo_xt_xt, shapes);
    // a lotto ticket is a set of numbers: 单选 and 组选 are one
    if (numbers.whole()) combo_dd_style->setCurrentIndex(0);
    combo_dd_style->setEnabled(!numbers.whole());
    // Whether cb_dm_onlyone is shown depends on the game as well as on the style, so it is settled
    // again here.
    combo_dm_styleChange();
}

void Tf_alarm_set::showEvent(QShowEvent* event) {
    // The dialog is kept between uses and the game may have changed since, so the lists are
    // matched before the window appears.
    fit_game();
    QDialog::showEvent(event);
}

void Tf_alarm_set::combo_dm_styleChange() {
    // Any style but the first counts occurrences. Only then do a comparison and a count have a
    // meaning; the period edit serves both styles and stays visible.
    const bool occurrences = combo_dm_style->currentText() != QStringLiteral("遗漏");
    // The element type is spelled out because the widgets have different classes, from which the
    // loop could not deduce one common pointer type.
    for (QWidget* w : std::initializer_list<QWidget*>{combo_dm_compare, l_dm_cs, e_dm_cs}) w->setVisible(occurrences);
    // a lotto draw repeats no number: nothing to count once
    cb_dm_onlyone->setVisible(occurrences && !game_alarm_numbers().whole());
    // The arrows are a separate widget beside the edit and would stay on screen if only the edit
    // were hidden. contains() keeps operator[] from adding an empty entry.
    if (up_downs_.contains(e_dm_cs)) up_downs_[e_dm_cs]->setVisible(occurrences);
}

// The counterpart of combo_dm_styleChange for the number group; it has no option that depends on
// the game.
void Tf_alarm_set::combo_fs_styleChange() {
    const bool occurrences = combo_fs_style->currentText() != QStringLiteral("遗漏");
    for (QWidget* w : std::initializer_list<QWidget*>{combo_fs_compare, l_fs_cs, e_fs_cs}) w->setVisible(occurrences);
    if (up_downs_.contains(e_fs_cs)) up_downs_[e_fs_cs]->setVisible(occurrences);
}

alarm_editor_input Tf_alarm_set::input() const {
    // Collects the fields of all five kinds, not just of the checked one, and leaves the texts
    // unjudged; build_alarm_conditions does the checking. If none of the four buttons tested here
    // is checked, kind keeps its initial value, which is the case of rb_dm.
    alarm_editor_input in;
    if (rb_fs->isChecked())
        in.kind = alarm_kind::number_group;
    else if (rb_xt->isChecked())
        in.kind = alarm_kind::shape;
    else if (rb_zb->isChecked())
        in.kind = alarm_kind::indicator;
    else if (rb_dd->isChecked())
        in.kind = alarm_kind::bet_pool;
    // currentIndex() is -1 when a box has no choice; it is raised to 0 so that the builder never
    // receives a negative index.
    in.dm_number = std::max(0, combo_dm_hm->currentIndex());
    in.dm_style = std::max(0, combo_dm_style->currentIndex());
    in.dm_periods = ss(e_dm_qs->text());
    in.dm_compare = ss(combo_dm_compare->currentText());
    in.dm_count = ss(e_dm_cs->text());
    in.dm_onlyone = cb_dm_onlyone->isChecked();
    in.fs_group = ss(e_fs_hm->text());
    in.fs_style = std::max(0, combo_fs_style->currentIndex());
    in.fs_periods = ss(e_fs_qs->text());
    in.fs_compare = ss(combo_fs_compare->currentText());
    in.fs_count = ss(e_fs_cs->text());
    in.xt_position = std::max(0, combo_xt_w->currentIndex());
    in.xt_shape = std::max(0, combo_xt_xt->currentIndex());
    in.xt_periods = ss(e_xt_qs->text());
    in.zb_sel = ss(e_zb_sel->text());
    // 0 is the value gap, 1 the repeat and 2 the occurrence count. set_input decodes the same
    // numbers, so both must change together.
    in.zb_sub = rb_zb_yc->isChecked() ? 1 : rb_zb_cs->isChecked() ? 2 : 0;
    in.zb_yl_values = ss(e_zb_yl_z->text());
    in.zb_yl_periods = ss(e_zb_yl_qs->text());
    in.zb_yc_periods = ss(e_zb_yc_qs->text());
    in.zb_cs_values = ss(e_zb_cs_z->text());
    in.zb_cs_periods = ss(e_zb_cs_qs->text());
    in.zb_cs_compare = ss(combo_zb_cs_compare->currentText());
    in.zb_cs_count = ss(e_zb_cs_cs->text());
    in.dd_style = std::max(0, combo_dd_style->currentIndex());
    in.dd_periods = ss(e_dd_qs->text());
    in.dd_compare = ss(combo_dd_compare->currentText());
    in.dd_count = ss(e_dd_cs->text());
    in.dd_content = ss(m_dd_content->toPlainText());
    return in;
}

void Tf_alarm_set::set_input(const alarm_editor_input& in) {
    // The stored indexes refer to the lists of the game, so those lists must be in place before
    // any index is set.
    fit_game();
    // Indexed by the numeric value of alarm_kind, so the order here must be that of the enum; a
    // new kind needs its button at the matching place.
    QRadioButton* kinds[] = {rb_dm, rb_fs, rb_xt, rb_zb, rb_dd};
    kinds[static_cast<int>(in.kind)]->setChecked(true);
    combo_dm_hm->setCurrentIndex(in.dm_number);
    combo_dm_style->setCurrentIndex(in.dm_style);
    // Called directly because setCurrentIndex emits nothing when the index stays the same.
    combo_dm_styleChange();
    e_dm_qs->setText(qs(in.dm_periods));
    select_text(combo_dm_compare, in.dm_compare);
    e_dm_cs->setText(qs(in.dm_count));
    cb_dm_onlyone->setChecked(in.dm_onlyone);
    e_fs_hm->setText(qs(in.fs_group));
    combo_fs_style->setCurrentIndex(in.fs_style);
    combo_fs_styleChange();
    e_fs_qs->setText(qs(in.fs_periods));
    select_text(combo_fs_compare, in.fs_compare);
    e_fs_cs->setText(qs(in.fs_count));
    combo_xt_w->setCurrentIndex(in.xt_position);
    combo_xt_xt->setCurrentIndex(in.xt_shape);
    e_xt_qs->setText(qs(in.xt_periods));
    e_zb_sel->setText(qs(in.zb_sel));
    (in.zb_sub == 1 ? rb_zb_yc : in.zb_sub == 2 ? rb_zb_cs : rb_zb_yl)->setChecked(true);
    e_zb_yl_z->setText(qs(in.zb_yl_values));
    e_zb_yl_qs->setText(qs(in.zb_yl_periods));
    e_zb_yc_qs->setText(qs(in.zb_yc_periods));
    e_zb_cs_z->setText(qs(in.zb_cs_values));
    e_zb_cs_qs->setText(qs(in.zb_cs_periods));
    select_text(combo_zb_cs_compare, in.zb_cs_compare);
    e_zb_cs_cs->setText(qs(in.zb_cs_count));
    combo_dd_style->setCurrentIndex(in.dd_style);
    e_dd_qs->setText(qs(in.dd_periods));
    select_text(combo_dd_compare, in.dd_compare);
    e_dd_cs->setText(qs(in.dd_count));
    // a pool stored before 大底内容 had its limit is told, not laid out in the memo
    const QString pool = qs(in.dd_content);
    // A refused pool empties the memo; otherwise the pool of the condition edited before would
    // remain and look like part of this one.
    if (memo_takes(m_dd_content, pool))
        m_dd_content->setPlainText(pool);
    else
        m_dd_content->clear();
}

void Tf_alarm_set::Button1Click() {
    // The period and count edits show what was taken, trimmed.
    for (QLineEdit* e : {e_dm_qs, e_dm_cs, e_fs_hm, e_fs_qs, e_fs_cs, e_xt_qs, e_zb_yl_qs, e_zb_yc_qs, e_zb_cs_qs,
                         e_zb_cs_cs})
        e->setText(e->text().trimmed());
    // Read after the trimming above, so the builder sees the same text as the user.
    const alarm_editor_input in = input();
    alarm_build_result r = build_alarm_conditions(in, position_count, game_alarm_numbers(), game_position_names());
    // A second check on the same result, run before the message is looked at, so a refusal from
    // either step ends in the same branch below.
    refuse_uncomputable_alarms(in, r);
    // Marks of the previous attempt are removed first, otherwise a box corrected meanwhile would
    // stay marked next to the new one.
    for (QWidget* box : marked_) mark_box(box, {});
    marked_.clear();
    if (!r.message.empty()) {
        // A message need not belong to a box: for alarm_box::none nothing is marked and the user
        // just gets the notice.
        if (QWidget* box = box_of(r.box)) {
            mark_box(box, qs(r.message));
            marked_.push_back(box);
        }
        notify(r.message);
        return;
    }
    // Reached only with an empty message, so a refused attempt leaves results_ untouched and the
    // dialog open. The conditions are moved, as r is not used again.
    results_ = std::move(r.conditions);
    accept();
}

QWidget* Tf_alarm_set::box_of(alarm_box box) const {
    // There is no default branch, so compilers can warn when a new alarm_box value has no widget
    // here. The return after the switch covers values outside the enum.
    switch (box) {
        case alarm_box::none: return nullptr;
        case alarm_box::dm_periods: return e_dm_qs;
        case alarm_box::dm_count: return e_dm_cs;
        case alarm_box::dm_compare: return combo_dm_compare;
        case alarm_box::fs_group: return e_fs_hm;
        case alarm_box::fs_periods: return e_fs_qs;
        case alarm_box::fs_count: return e_fs_cs;
        case alarm_box::fs_compare: return combo_fs_compare;
        case alarm_box::xt_periods: return e_xt_qs;
        case alarm_box::zb_sel: return e_zb_sel;
        case alarm_box::zb_yl_values: return e_zb_yl_z;
        case alarm_box::zb_yl_periods: return e_zb_yl_qs;
        case alarm_box::zb_yc_periods: return e_zb_yc_qs;
        case alarm_box::zb_cs_values: return e_zb_cs_z;
        case alarm_box::zb_cs_periods: return e_zb_cs_qs;
        case alarm_box::zb_cs_count: return e_zb_cs_cs;
        case alarm_box::zb_cs_compare: return combo_zb_cs_compare;
        case alarm_box::dd_periods: return e_dd_qs;
        case alarm_box::dd_count: return e_dd_cs;
        case alarm_box::dd_compare: return combo_dd_compare;
        case alarm_box::dd_content: return m_dd_content;
        case alarm_box::xt_position: return combo_xt_w;
        case alarm_box::xt_shape: return combo_xt_xt;
    }
    return nullptr;
}

// Receives the events of the two read-only value edits. The picker runs to its end inside this
// call, and the press then goes on to the edit through the base class.
bool Tf_alarm_set::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == e_zb_yl_z) e_zb_yl_zClick();
        if (watched == e_zb_cs_z) e_zb_cs_zClick();
    }
    return QDialog::eventFilter(watched, event);
}

void Tf_alarm_set::e_zb_yl_zClick() { pick_values(e_zb_yl_z); }
void Tf_alarm_set::e_zb_cs_zClick() { pick_values(e_zb_cs_z); }

void Tf_alarm_set::b_zb_selClick() {
    // The box holds name and code in one text. It is split here so the chooser gets both, and
    // after a choice it is joined again with one space, the form the placeholder shows.
    auto [name, code] = split_indicator_text(ss(e_zb_sel->text()));
    if (choose_any_indicator(code, name)) e_zb_sel->setText(qs(name + " " + code));
}

void Tf_alarm_set::pick_values(QLineEdit* target) {
    // The picker is a shared dialog, so leftovers of its previous use are cleared before it opens:
    // the code, the text in e_zbmm and the tick in cb_selfzbrc.
    Tf_getchoiceextend_plus& d = value_choice_dialog();
    d.zb_code.clear();
    d.e_zbmm->clear();
    d.setWindowTitle(QStringLiteral("(取值选择)"));
    // The values offered for ticking run from 0 to 200, whichever indicator is named in e_zb_sel.
    d.SetValueRange(0, 200);
    d.cb_selfzbrc->setChecked(false);
    d.cb_selfzbrc->hide();
    d.b_filterzs->hide();
    // On cancel the target keeps its former values.
    if (d.exec() == QDialog::Accepted) target->setText(qs(d.ticked_values_text()));
    // Both controls were hidden for this use only. They are shown again on either outcome, because
    // the next user of the shared dialog expects them.
    d.cb_selfzbrc->show();
    d.b_filterzs->show();
}

void Tf_alarm_set::b_dd_saveClick() {
    // The pool is parsed before a file name is asked for, so an unreadable pool is reported at
    // once and no file is touched. What gets saved is the parsed tickets, not the raw memo text.
    const auto read = read_alarm_pool(ss(m_dd_content->toPlainText()), position_count, game_alarm_numbers());
    if (!read) {
        mark_box(m_dd_content, qs(read.error()));
        notify(read.error());
        return;
    }
    const std::vector<std::string>& pool = *read;
    const auto picked = ask_file_name(this, "保存组号结果", "组号结果文件(*.txt)", file_pick::save);
    if (!picked) return;
    const std::string name = file_name_with_extension(*picked, "txt");
    try {
        // The program works in UTF-8 but the file is written in GBK. Conversion and writing share
        // this try block, so an error from either reaches the user as a notice.
        write_file_atomic(name, utf8_to_gbk(pool_file_text(pool)));
    } catch (const error& e) {
        notify(e.what());
    }
}

void Tf_alarm_set::b_dd_loadClick() {
    const auto picked = ask_file_name(this, "打开组号结果存储文件", "组号结果文件(*.txt)", file_pick::open);
    if (!picked) return;
    try {
        guard_load_memory(*picked, [&] {
            // The size limit is given to read_file itself, so an oversized file is stopped there
            // and not after its conversion. The tickets are not checked here; that happens on
            // saving or when the condition is built. If the memo refuses the text, its former
            // content stays.
            const QString pool = qs(pool_line_from_file(read_file(*picked, max_pool_file_bytes)));
            // a file of more than the pool takes is told, not laid out in the memo
            if (memo_takes(m_dd_content, pool))
                m_dd_content->setPlainText(pool);
        });
    } catch (const error& e) {
        notify(e.what());
    }
}

// ---------------------------------------------------------------- Tf_tjfh

Tf_tjfh::Tf_tjfh(QWidget* parent) : QDialog(parent) {
    setObjectName("Tf_tjfh");
    // Registers this instance for compound_dialog(); a later instance would take its place.
    f_tjfh = this;
    setWindowTitle(QStringLiteral("条件复合"));
    auto* main = new QVBoxLayout(this);
    lb_alarm_set = new QListWidget(this);
    lb_alarm_set->setObjectName("lb_alarm_set");
    // Extended selection lets the user pick several conditions with Ctrl or Shift, as a compound
    // needs more than one.
    lb_alarm_set->setSelectionMode(QAbstractItemView::ExtendedSelection);
    main->addWidget(lb_alarm_set);
    // These three share the dialog as parent and no other radio button does, so Qt keeps them
    // exclusive without a button group.
    rb_and = new QRadioButton(QStringLiteral("与关系"), this);
    rb_and->setObjectName("rb_and");
    rb_or = new QRadioButton(QStringLiteral("或关系"), this);
    rb_or->setObjectName("rb_or");
    rb_xor = new QRadioButton(QStringLiteral("异或关系"), this);
    rb_xor->setObjectName("rb_xor");
    // One relation is checked from the start, so relation() always has a definite answer.
    rb_and->setChecked(true);
    main->addLayout(row({rb_and, rb_or, rb_xor}));
    e_caption = new QLineEdit(this);
    e_caption->setObjectName("e_caption");
    auto* caption_row = new QHBoxLayout;
    caption_row->addWidget(label(this, "复合后条件名称"));
    caption_row->addWidget(e_caption, 1);
    main->addLayout(caption_row);
    const ok_cancel_buttons buttons = ok_cancel_row(this, {.auto_default = true});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    main->addLayout(buttons.row);
    resize(420, 320);
}

Tf_alarm_set::~Tf_alarm_set() {
    // Compared with this first, so that destroying an older instance does not erase the pointer to
    // a newer one.
    if (f_alarm_set == this) f_alarm_set = nullptr;
}

Tf_tjfh::~Tf_tjfh() {
    if (f_tjfh == this) f_tjfh = nullptr;
}

// 0 joins with and, 1 with or, 2 with exclusive or; 0 is also the answer when neither of the two
// tested buttons is checked.
int Tf_tjfh::relation() const { return rb_or->isChecked() ? 1 : rb_xor->isChecked() ? 2 : 0; }

// Callers should come through here and not read f_alarm_set directly, since the pointer is null
// until a dialog has been constructed.
Tf_alarm_set& alarm_editor_dialog() { return first_use_dialog(f_alarm_set); }

Tf_tjfh& compound_dialog() { return first_use_dialog(f_tjfh); }

}  // namespace luvaro
