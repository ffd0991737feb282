/*
 * Keeps the selection in the label colours alone: clicks, the bulk buttons, the presets and the
 * conditions write it through set_selected, and selected_values reads it back. A caller lays out a
 * range first, then shows the dialog, since showing it clears the ticks and the range before the
 * presets are put in. The ticked boxes are gathered by conditions(), checked for usable bounds and
 * turned into values by apply_conditions. applied_ holds the conditions last carried out, so that
 * 确定 can tell whether the ticks have changed since. The dialog ends with 1 for 确定 and 2 for 取消.
 */
#include "combination/ui/tf_getchoiceextend.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "combination/combination_globals.h"
#include "combination/result_tools.h"
#include "data/data_globals.h"
#include "platform/notifier.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/dialog_scroll.h"

namespace luvaro {

Tf_getchoiceextend* f_getchoiceextend = nullptr;

namespace {

constexpr const char* condition_hint = "设置好条件后,请点击'按条件选择'按钮";

// Writes the palette's Window role, the same role selected() reads back. Changing the role here
// alone would break the selection, not just its look.
void paint_label(QLabel* l, QRgb colour) {
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(colour));
    l->setPalette(p);
}

// A bound of a condition: the door's box of a number, refusing a longer
// paste naming the bound instead of cutting what was typed; digits is the
// width it shows.
QLineEdit* small_edit(const char* name, const QString& bound, int digits, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    declare_text_box(e, bound + QStringLiteral("：数"));
    // Two digits give 16 + 18 = 34 pixels, six give 70.
    e->setFixedWidth(16 + 9 * digits);
    return e;
}

}  // namespace

Tf_getchoiceextend::Tf_getchoiceextend(QWidget* parent) : QDialog(parent) {
    setObjectName("f_getchoiceextend");
    setWindowTitle("取值选择");
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    f_getchoiceextend = this;

    values_area_ = new QWidget(this);
    // The labels are made once and hidden; layout_choice_values later just moves and shows them.
    // The index in value_labels is therefore the value itself.
    for (int v = 0; v < choice_label_count; ++v) {
        auto* l = new QLabel(QString::number(v), values_area_);
        l->setObjectName(QString("value_label_%1").arg(v));
        l->setFixedSize(25, 25);
        l->setAlignment(Qt::AlignCenter);
        // A QLabel paints no background of its own by default; without this the colour of
        // paint_label would be stored but not seen.
        l->setAutoFillBackground(true);
        paint_label(l, unselected_colour);
        l->installEventFilter(this);
        l->hide();
        value_labels[static_cast<std::size_t>(v)] = l;
    }

    auto* conditions_box = new QGroupBox(this);
    conditions_box->setObjectName("GroupBox1");
    auto* g = new QGridLayout(conditions_box);
    // One handler serves the condition boxes, so the box is captured and passed on to say which
    // condition changed.
    auto box = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(caption, conditions_box);
        c->setObjectName(name);
        c->setToolTip(condition_hint);
        connect(c, &QCheckBox::toggled, this, [this, c] { condition_box_changed(c); });
        return c;
    };
    auto radio = [&](const char* name, const char* caption) {
        auto* r = new QRadioButton(caption, conditions_box);
        r->setObjectName(name);
        return r;
    };
    int row = 0;
    cb_jo = box("cb_jo", "奇偶");
    rb_js = radio("rb_js", "奇数");
    rb_os = radio("rb_os", "偶数");
    auto* jo = new QWidget(conditions_box);  // its own group, so the two pairs do not exclude each other
    auto* jol = new QHBoxLayout(jo);
    jol->setContentsMargins(0, 0, 0, 0);
    jol->addWidget(rb_js);
    jol->addWidget(rb_os);
    rb_js->setParent(jo);
    rb_os->setParent(jo);
    g->addWidget(cb_jo, row, 0);
    // The radio pair spans columns 1 to 5, the width of the longest remainder row (除5, remainders
    // 0 to 4). row moves on after the second cell, so the head box and its choices share a line.
    g->addWidget(jo, row++, 1, 1, 5);
    cb_zh = box("cb_zh", "质合");
    rb_zs = radio("rb_zs", "质数");
    rb_hs = radio("rb_hs", "合数");
    auto* zh = new QWidget(conditions_box);
    auto* zhl = new QHBoxLayout(zh);
    zhl->setContentsMargins(0, 0, 0, 0);
    zhl->addWidget(rb_zs);
    zhl->addWidget(rb_hs);
    rb_zs->setParent(zh);
    rb_hs->setParent(zh);
    g->addWidget(cb_zh, row, 0);
    g->addWidget(zh, row++, 1, 1, 5);
    // Builds one remainder condition: a head box and m sub-boxes, where the index in subs is the
    // remainder. For m = 3 the head is cb_c3ys and the subs are cb_c3y0 to cb_c3y2. subs must have
    // room for m entries.
    auto remainders = [&](QCheckBox*& head, auto& subs, int m) {
        const std::string name = "cb_c" + std::to_string(m) + "ys";
        const std::string caption = "除" + std::to_string(m) + "余数";
        head = box(name.c_str(), caption.c_str());
        g->addWidget(head, row, 0);
        for (int r = 0; r < m; ++r) {
            const std::string sub = "cb_c" + std::to_string(m) + "y" + std::to_string(r);
            const std::string sub_caption = "除" + std::to_string(m) + "余" + std::to_string(r);
            auto* c = new QCheckBox(QString::fromStdString(sub_caption), conditions_box);
            c->setObjectName(QString::fromStdString(sub));
            subs[static_cast<std::size_t>(r)] = c;
            g->addWidget(c, row, 1 + r);
        }
        ++row;
    };
    remainders(cb_c3ys, cb_c3y, 3);
    remainders(cb_c4ys, cb_c4y, 4);
    remainders(cb_c5ys, cb_c5y, 5);
    // Builds a condition with a lower and an upper bound. The caption also names the two edits, so
    // a refused 振幅 says whether its 起始值 or its 结束值 is meant.
    auto range_row = [&](QCheckBox*& head, QLineEdit*& from, QLineEdit*& to, const char* name, const char* caption,
                         const char* from_name, const char* to_name, const char* between, int digits) {
        head = box(name, caption);
        from = small_edit(from_name, QString(caption) + "的起始值", digits, conditions_box);
        to = small_edit(to_name, QString(caption) + "的结束值", digits, conditions_box);
        auto* edits = new QHBoxLayout;
        edits->addWidget(from);
        edits->addWidget(new QLabel(between, conditions_box));
        edits->addWidget(to);
        edits->addStretch();
        g->addWidget(head, row, 0);
        g->addLayout(edits, row++, 1, 1, 5);
    };
    range_row(cb_change, me_changefrom, me_changeto, "cb_change", "振幅", "me_changefrom", "me_changeto",
              "<=振幅<=", 2);
    range_row(cb_qzfw, me_qzfwfrom, me_qzfwto, "cb_qzfw", "取值范围", "me_qzfwfrom", "me_qzfwto", "<=取值范围<=", 3);
    range_row(cb_twojz, me_twojzfrom, me_twojzto, "cb_twojz", "二期均值", "me_twojzfrom", "me_twojzto",
              "<=二期均期<=", 6);
    // The boxes start unticked and so send no toggled signal; calling the handler directly
    // disables their dependent inputs. It compares against the member pointers, so it has to come
    // after the last range_row.
    for (QCheckBox* c : {cb_jo, cb_zh, cb_c3ys, cb_c4ys, cb_c5ys, cb_change, cb_qzfw, cb_twojz}) condition_box_changed(c);

    auto* buttons = new QGroupBox(this);
    buttons->setObjectName("gb_oper");
    auto* b = new QHBoxLayout(buttons);
    b_reset = command_button(buttons, "b_reset", "重置");
    b_allsel = command_button(buttons, "b_allsel", "全选");
    b_allnotsel = command_button(buttons, "b_allnotsel", "全不选");
    b_reverse = command_button(buttons, "b_reverse", "反选");
    b_tjxz = command_button(buttons, "b_tjxz", " 按条件选择  ");
    b_filterzs = command_button(buttons, "b_filterzs", "过滤助手");
    b_ok = command_button(buttons, "b_ok", "确定");
    b_cancel = command_button(buttons, "b_cancel", "取消");
    b_filterzs->hide();
    for (QPushButton* p : {b_reset, b_allsel, b_allnotsel, b_reverse, b_tjxz, b_filterzs, b_ok, b_cancel})
        b->addWidget(p);
    connect(b_reset, &QPushButton::clicked, this, [this] { b_resetClick(); });
    connect(b_allsel, &QPushButton::clicked, this, [this] { b_allselClick(); });
    connect(b_allnotsel, &QPushButton::clicked, this, [this] { b_allnotselClick(); });
    connect(b_reverse, &QPushButton::clicked, this, [this] { b_reverseClick(); });
    connect(b_tjxz, &QPushButton::clicked, this, [this] { b_tjxzClick(); });
    connect(b_ok, &QPushButton::clicked, this, [this] { b_okClick(); });
    // 2 differs from QDialog's own Accepted (1) and Rejected (0); b_okClick ends with 1, which is
    // what a caller should test for.
    connect(b_cancel, &QPushButton::clicked, this, [this] { done(2); });

    // the values and conditions scroll on a small screen; the buttons stay in view
    auto* body = new QWidget(this);
    auto* bl = new QVBoxLayout(body);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(values_area_);
    bl->addWidget(conditions_box);
    values_area_->setParent(body);
    conditions_box->setParent(body);
    auto* l = new QVBoxLayout(this);
    l->addWidget(scrolling_content(body, this), 1);
    l->addWidget(buttons);
    // Gives the dialog a real range and size before a caller sets its own; the member defaults 0
    // and -1 describe an empty range.
    layout_choice_values(0, 9, 0);
}

Tf_getchoiceextend::~Tf_getchoiceextend() {
    // A later instance would have taken the pointer over in its constructor; the test keeps an
    // older one from clearing it.
    if (f_getchoiceextend == this) f_getchoiceextend = nullptr;
}

// Clamps both ends to the labels that exist, lets the free function of the same name work out the
// places, and keeps the bounds that function returns. It changes no colours: a label that leaves
// the range keeps its own, but selected_values does not look there.
void Tf_getchoiceextend::layout_choice_values(std::int32_t lowest, std::int32_t highest, std::int32_t reference) {
    lowest = std::clamp(lowest, 0, choice_label_count - 1);
    highest = std::clamp(highest, 0, choice_label_count - 1);
    // The namespace is needed: inside the class the plain name finds this member, not the free
    // function.
    const choice_values_layout layout = luvaro::layout_choice_values(lowest, highest, reference, 0, 0);
    value_from = layout.value_lo;
    value_to = layout.value_hi;
    ref_value = layout.value;
    int bottom = 0, right = 0;
    for (int v = 0; v < choice_label_count; ++v) {
        const auto& place = layout.labels[static_cast<std::size_t>(v)];
        QLabel* label = value_labels[static_cast<std::size_t>(v)];
        label->setVisible(place.visible);
        if (!place.visible) continue;
        label->move(place.left, place.top);
        bottom = std::max(bottom, place.top + 25);
        right = std::max(right, place.left + 25);
    }
    // The 25 added above is the label's fixed size. The width is at least 20 * 30 + 5 = 605
    // pixels, so a short range does not shrink the panel.
    values_area_->setFixedSize(std::max(right + 5, 20 * 30 + 5), bottom + 5);
    adjustSize();
}

// A value without a label counts as not selected. The comparison is exact, as rgb() and qRgb both
// give full opacity, so a label painted in another colour reads as unselected.
bool Tf_getchoiceextend::selected(std::int32_t v) const {
    if (v < 0 || v >= choice_label_count) return false;
    return value_labels[static_cast<std::size_t>(v)]->palette().color(QPalette::Window).rgb() == selected_colour;
}

void Tf_getchoiceextend::set_selected(std::int32_t v, bool on) {
    if (v < 0 || v >= choice_label_count) return;
    paint_label(value_labels[static_cast<std::size_t>(v)], on ? selected_colour : unselected_colour);
}

// The values come out ascending and without duplicates, limited to value_from..value_to.
std::vector<std::int32_t> Tf_getchoiceextend::selected_values() const {
    std::vector<std::int32_t> out;
    for (std::int32_t v = value_from; v <= value_to; ++v)
        if (selected(v)) out.push_back(v);
    return out;
}

// Brings the inputs under a condition box in line with its tick. Unticking also empties them, so
// an old remainder or bound does not come back when the box is ticked again.
void Tf_getchoiceextend::condition_box_changed(QCheckBox* box) {
    const bool on = box->isChecked();
    auto pair = [on](QRadioButton* first, QRadioButton* second) {
        first->setEnabled(on);
        second->setEnabled(on);
        // Done for ticking and unticking alike: after 偶数 was chosen, unticking and ticking cb_jo
        // starts at 奇数 again. Checking one button of the pair unchecks the other.
        first->setChecked(true);
    };
    auto subs = [on](auto& list) {
        for (QCheckBox* c : list) {
            c->setEnabled(on);
            if (!on) c->setChecked(false);
        }
    };
    auto edits = [on](QLineEdit* a, QLineEdit* b) {
        for (QLineEdit* e : {a, b}) {
            e->setEnabled(on);
            if (!on) e->clear();
        }
    };
    if (box == cb_jo) pair(rb_js, rb_os);
    if (box == cb_zh) pair(rb_zs, rb_hs);
    if (box == cb_c3ys) subs(cb_c3y);
    if (box == cb_c4ys) subs(cb_c4y);
    if (box == cb_c5ys) subs(cb_c5y);
    if (box == cb_change) edits(me_changefrom, me_changeto);
    if (box == cb_qzfw) edits(me_qzfwfrom, me_qzfwto);
    if (box == cb_twojz) edits(me_twojzfrom, me_twojzto);
}

void Tf_getchoiceextend::b_resetClick() {
    b_allnotselClick();
    for (QCheckBox* c : {cb_jo, cb_zh, cb_c3ys, cb_c4ys, cb_c5ys, cb_change, cb_qzfw, cb_twojz}) {
        c->setChecked(false);
        // setChecked sends toggled just when the tick changes; the direct call brings an already
        // unticked box to the same state.
        condition_box_changed(c);
    }
}

void Tf_getchoiceextend::b_allselClick() {
    for (std::int32_t v = value_from; v <= value_to; ++v) set_selected(v, true);
}

void Tf_getchoiceextend::b_allnotselClick() {
    for (std::int32_t v = value_from; v <= value_to; ++v) set_selected(v, false);
}

void Tf_getchoiceextend::b_reverseClick() {
    for (std::int32_t v = value_from; v <= value_to; ++v) set_selected(v, !selected(v));
}

// A condition whose box is unticked keeps its default value. b_okClick relies on this when it
// compares with choice_conditions{} to learn whether any condition is set.
choice_conditions Tf_getchoiceextend::conditions() const {
    choice_conditions c;
    if (cb_jo->isChecked()) c.odd = rb_js->isChecked();
    if (cb_zh->isChecked()) c.prime = rb_zs->isChecked();
    // The array takes its size from the list's type, so one lambda serves three, four and five
    // boxes. With 除3余0 and 除3余2 ticked, mod3 becomes {true, false, true}.
    auto ticks = [](const auto& list) {
        std::array<bool, std::tuple_size_v<std::decay_t<decltype(list)>>> t{};
        for (std::size_t i = 0; i < list.size(); ++i) t[i] = list[i]->isChecked();
        return t;
    };
    if (cb_c3ys->isChecked()) c.mod3 = ticks(cb_c3y);
    if (cb_c4ys->isChecked()) c.mod4 = ticks(cb_c4y);
    if (cb_c5ys->isChecked()) c.mod5 = ticks(cb_c5y);
    // The bounds go out as typed; choice_bounds_problem judges them later, in apply_conditions.
    auto edits = [](QLineEdit* a, QLineEdit* b) {
        return std::make_pair(a->text().toStdString(), b->text().toStdString());
    };
    if (cb_change->isChecked()) c.change = edits(me_changefrom, me_changeto);
    if (cb_qzfw->isChecked()) c.range = edits(me_qzfwfrom, me_qzfwto);
    if (cb_twojz->isChecked()) c.two_mean = edits(me_twojzfrom, me_twojzto);
    return c;
}

// The result can be dropped: a refusal has already been told, and the dialog stays open either
// way.
void Tf_getchoiceextend::b_tjxzClick() { apply_conditions(); }

void Tf_getchoiceextend::b_okClick() {
    // the values taken are those the conditions shown give, never an empty
    // selection beside them
    const choice_conditions c = conditions();
    if (c != choice_conditions{}) {
        // Unchanged conditions are not applied again, so corrections by hand survive: tick 奇数,
        // apply, click 3 off, press 确定, and 3 stays off. Without any condition ticked the
        // selection is taken as it stands, even an empty one.
        if ((c != applied_ || selected_values().empty()) && !apply_conditions()) return;
        // Catches conditions that were accepted but match no value of the range.
        if (selected_values().empty()) {
            notify("按所设条件没有可选的号码，请修改条件或取消条件的勾选。");
            return;
        }
    }
    done(1);
}

bool Tf_getchoiceextend::apply_conditions() {
    // bounds that cannot be used are refused at their edit; the ticks stay
    const choice_conditions c = conditions();
    const std::optional<choice_bounds_refusal> refused = choice_bounds_problem(c);
    // The order is that of refused->row: 0 振幅, 1 取值范围, 2 二期均值. A new bound condition has to be
    // added at the same place in both.
    const std::array<std::pair<QLineEdit*, QLineEdit*>, 3> rows{
        {{me_changefrom, me_changeto}, {me_qzfwfrom, me_qzfwto}, {me_twojzfrom, me_twojzto}}};
    for (int r = 0; r < 3; ++r) {
        const auto [from, to] = rows[static_cast<std::size_t>(r)];
        // At most one edit is at fault; the others get an empty text, which takes away a mark left
        // by an earlier try.
        QLineEdit* at_fault = refused && refused->row == r ? (refused->upper ? to : from) : nullptr;
        for (QLineEdit* box : {from, to})
            mark_box(box, box == at_fault ? QString::fromStdString(refused->message) : QString());
    }
    if (refused) {
        notify(refused->message);
        return false;
    }
    const choice_selection s = select_by_conditions(value_from, value_to, ref_value, c);
    // The old selection goes first, so the result replaces values picked by hand instead of adding
    // to them.
    b_allnotselClick();
    for (std::int32_t v : s.values) set_selected(v, true);
    // Returning before applied_ is set leaves these conditions as not applied, so a later 确定 that
    // finds them different from applied_ tries them again.
    if (!s.message.empty()) {
        notify(s.message);
        return false;
    }
    applied_ = c;
    return true;
}

void Tf_getchoiceextend::showEvent(QShowEvent* event) {
    // The reset must come before the presets, which it would wipe out, and before applied_ is
    // taken, which then stands for no conditions.
    b_resetClick();
    applied_ = conditions();
    // preset has indexes 0 to 100, hence the cap at 100 whatever main_max is.
    if (preset_mode == -1 || preset_mode == -2)
        for (std::int32_t v = 1; v <= std::min(main_max, 100); ++v)
            if (preset[static_cast<std::size_t>(v)] != 0) set_selected(v, true);
    QDialog::showEvent(event);
    // The screen's centre less half the dialog's size puts it in the middle of the area that
    // taskbars leave free.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

// Turns a press of any mouse button on a label into a toggle and consumes it. Other events, and
// presses on other widgets, take their usual way.
bool Tf_getchoiceextend::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int v = 0; v < choice_label_count; ++v)
            if (watched == value_labels[static_cast<std::size_t>(v)]) {
                set_selected(v, !selected(v));
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

Tf_getchoiceextend& number_choice_dialog() { return first_use_dialog(f_getchoiceextend); }

}  // namespace luvaro
