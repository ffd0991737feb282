/*
 * Builds and runs the dialog in which a user picks values of an indicator, either by ticking them
 * in a list or by setting conditions that tick them. The ticks live in model_; the list widget is
 * a picture of it, row i standing for the lowest value plus i, and filling_ keeps programmatic
 * repaints from being written back as user clicks. conditions() takes a snapshot of the condition
 * widgets, apply_conditions() widens the list where needed and lets the model tick from that
 * snapshot, and applied_ remembers the snapshot last applied. OK compares the two to decide
 * whether the conditions must be applied again before the dialog closes. Each showing starts from
 * reset conditions, with applied_ taken right after the reset.
 */
#include "indicators/ui/tf_getchoiceextend_plus.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/dialog_owner.h"
#include "platform/ui/dialog_scroll.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/typed_box.h"
#include "platform/window_placement.h"

namespace luvaro {

// Supplies the view that draws the filter chart. It may be empty or return null; b_filterzsClick
// then still writes the column but shows no chart.
std::function<filter_chart_view*()> filter_chart;

// Set at the end of the constructor and cleared by the destructor of the same dialog, so it does
// not dangle once that dialog is gone.
Tf_getchoiceextend_plus* f_getchoiceextend_plus = nullptr;

namespace {

constexpr const char* condition_hint = "设置好条件后,请点击'按条件选择'按钮";
constexpr int list_columns = 5;
// On an 800 px screen the list gives up columns so that the conditions beside
// it stand whole without a sideways bar.
constexpr int least_list_columns = 3;
// Pixels per column, used both for the grid cells and for the list's widths: 5 * 64 + 24 = 344
// preferred, 3 * 64 + 24 = 216 at least.
constexpr int list_column_width = 64;
constexpr const char* text_filter = "文本文件(*.txt)";

// Ticking a condition changes no value by itself, which is why each of these boxes carries the
// hint to press the apply button.
QCheckBox* condition_box(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(condition_hint));
    return b;
}

QRadioButton* radio(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QRadioButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
}

// Editable, so that bounds outside the offered entries can be typed and setCurrentText can show a
// text that is not among them.
QComboBox* value_combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setMaxVisibleItems(20);
    c->setMinimumContentsLength(4);
    return c;
}

// The values list asks for five columns and makes do with three.
class value_list : public QListWidget {
public:
    using QListWidget::QListWidget;
    // Only the width is replaced; the height stays the one QListWidget asks for. The smaller
    // minimum width set in the constructor lets the layout shrink the list below this hint.
    QSize sizeHint() const override {
        QSize hint = QListWidget::sizeHint();
        hint.setWidth(list_columns * list_column_width + 24);
        return hint;
    }
};

// Runs one handler of the window's commands; a typed error it raises is shown
// and leaves the dialog usable.
template <class F>
void guarded(F&& f) {
    // Only the program's own error type is caught; other exceptions pass through. A return inside
    // f leaves f alone, so callers that need the outcome must carry it out in a captured variable,
    // as apply_conditions does.
    try {
        f();
    } catch (const error& e) {
        notify(e.what());
    }
}

}  // namespace

// Creates the widgets, connects them, and only then fills the list and sets the starting state,
// because SetValueRange and the click handlers called at the end touch widgets from all sections.
Tf_getchoiceextend_plus::Tf_getchoiceextend_plus(QWidget* parent) : QDialog(parent) {
    setObjectName("f_getchoiceextend_plus");
    setWindowTitle("取值选择");
    // The values and conditions scroll on a small screen; the command row stays in view.
    auto* outer = new QVBoxLayout(this);
    auto* body = new QWidget(this);
    auto* main = new QHBoxLayout(body);
    main->setContentsMargins(0, 0, 0, 0);

    // ---------------------------------------------------------------- the values
    gb_result = new QGroupBox("取值结果", this);
    gb_result->setObjectName("gb_result");
    auto* result_layout = new QVBoxLayout(gb_result);
    CheckListBox1 = new value_list(gb_result);
    CheckListBox1->setObjectName("CheckListBox1");
    CheckListBox1->setFlow(QListView::LeftToRight);
    CheckListBox1->setWrapping(true);
    CheckListBox1->setResizeMode(QListView::Adjust);
    CheckListBox1->setUniformItemSizes(true);
    CheckListBox1->setMinimumWidth(least_list_columns * list_column_width + 24);
    CheckListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    result_layout->addWidget(CheckListBox1);
    main->addWidget(gb_result, 1);

    // ---------------------------------------------------------------- the conditions
    auto* right = new QVBoxLayout;
    auto* name_row = new QHBoxLayout;
    name_row->addWidget(new QLabel("条件名称：", this));
    e_zbmm = new QLineEdit(this);
    e_zbmm->setObjectName("e_zbmm");
    declare_text_box(e_zbmm, "自由文本：过滤图的标题");
    name_row->addWidget(e_zbmm, 1);
    right->addLayout(name_row);

    auto* conditions_box = new QGroupBox("条件", this);
    auto* grid = new QGridLayout(conditions_box);
    int row = 0;
    // Puts a condition box and its two radio buttons on one grid row. The button group is needed
    // because all radio buttons share one parent: without it Qt would treat the six as a single
    // exclusive set, and choosing a prime option would clear the parity choice. The box is placed
    // at row first; row++ in the second placement then moves on to the next line.
    auto pair_row = [&](QCheckBox* box, QRadioButton* a, QRadioButton* b) {
        auto* group = new QButtonGroup(this);
        group->addButton(a);
        group->addButton(b);
        grid->addWidget(box, row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b);
        h->addStretch();
        grid->addLayout(h, row++, 1);
    };
    cb_jo = condition_box(conditions_box, "cb_jo", "奇偶");
    rb_js = radio(conditions_box, "rb_js", "奇数");
    rb_os = radio(conditions_box, "rb_os", "偶数");
    pair_row(cb_jo, rb_js, rb_os);
    cb_zh = condition_box(conditions_box, "cb_zh", "质合");
    rb_zs = radio(conditions_box, "rb_zs", "质数");
    rb_hs = radio(conditions_box, "rb_hs", "合数");
    pair_row(cb_zh, rb_zs, rb_hs);
    cb_sj = condition_box(conditions_box, "cb_sj", "升降");
    rb_sj_s = radio(conditions_box, "rb_sj_s", "升");
    rb_sj_j = radio(conditions_box, "rb_sj_j", "降");
    pair_row(cb_sj, rb_sj_s, rb_sj_j);

    cb_ws = condition_box(conditions_box, "cb_ws", "尾数");
    e_ws = new QLineEdit("0 1 2 3 4 5 6 7 8 9", conditions_box);
    e_ws->setObjectName("e_ws");
    declare_text_box(e_ws, "尾数列表");
    grid->addWidget(cb_ws, row, 0);
    grid->addWidget(e_ws, row++, 1);

    // One row per divisor. The arrays are indexed by the divisor and the remainder themselves, so
    // for m = 3 the row box is cb_cmys[3] and its remainders are cb_cmyr[3][0] to cb_cmyr[3][2];
    // slots outside these ranges are not filled and must not be dereferenced.
    for (int m = 3; m <= 9; ++m) {
        const std::string box_name = "cb_c" + std::to_string(m) + "ys";
        const std::string caption = "除" + std::to_string(m) + "余数";
        QCheckBox* box = condition_box(conditions_box, box_name.c_str(), caption.c_str());
        cb_cmys[static_cast<std::size_t>(m)] = box;
        grid->addWidget(box, row, 0);
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        for (int r = 0; r < m; ++r) {
            const std::string name = "cb_c" + std::to_string(m) + "y" + std::to_string(r);
            auto* b = new QCheckBox(QString::number(r), conditions_box);
            b->setObjectName(QString::fromStdString(name));
            b->setToolTip(QString::fromStdString("除" + std::to_string(m) + "余" + std::to_string(r)));
            cb_cmyr[static_cast<std::size_t>(m)][static_cast<std::size_t>(r)] = b;
            h->addWidget(b);
        }
        h->addStretch();
        grid->addLayout(h, row++, 1);
        // m is captured by value because the loop variable is gone by the time the box is clicked.
        connect(box, &QCheckBox::clicked, this, [this, m] { cb_cmysClick(m); });
    }

    cb_change = condition_box(conditions_box, "cb_change", "振幅");
    me_changefrom = new QLineEdit(conditions_box);
    me_changefrom->setObjectName("me_changefrom");
    me_changeto = new QLineEdit(conditions_box);
    me_changeto->setObjectName("me_changeto");
    for (QLineEdit* e : {me_changefrom, me_changeto}) {
        declare_text_box(e, "变化量的界：整数");
        e->setMaximumWidth(60);
    }
    {
        grid->addWidget(cb_change, row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(me_changefrom);
        h->addWidget(new QLabel("<=振幅<=", conditions_box));
        h->addWidget(me_changeto);
        h->addStretch();
        grid->addLayout(h, row++, 1);
    }

    cb_qzfw = condition_box(conditions_box, "cb_qzfw", "取值范围");
    me_qzfwfrom = value_combo(conditions_box, "me_qzfwfrom");
    me_qzfwto = value_combo(conditions_box, "me_qzfwto");
    for (QComboBox* c : {me_qzfwfrom, me_qzfwto}) declare_text_box(c, "取值范围的界：整数");
    {
        grid->addWidget(cb_qzfw, row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(me_qzfwfrom);
        h->addWidget(new QLabel("<=取值范围<=", conditions_box));
        h->addWidget(me_qzfwto);
        h->addStretch();
        grid->addLayout(h, row++, 1);
    }

    cb_textsr = condition_box(conditions_box, "cb_textsr", "文本方式输入");
    e_textsr = new QLineEdit(conditions_box);
    e_textsr->setObjectName("e_textsr");
    declare_text_box(e_textsr, "指标值列表");
    b_textsr_load = command_button(conditions_box, "b_textsr_load", "载入");
    b_textsr_save = command_button(conditions_box, "b_textsr_save", "保存");
    {
        grid->addWidget(cb_textsr, row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(e_textsr, 1);
        h->addWidget(b_textsr_load);
        h->addWidget(b_textsr_save);
        grid->addLayout(h, row++, 1);
    }
    grid->setColumnStretch(1, 1);
    b_tjxz = command_button(conditions_box, "b_tjxz", " 按以上条件设置取值        ");
    grid->addWidget(b_tjxz, row++, 0, 1, 2);
    right->addWidget(conditions_box);

    // ---------------------------------------------------------------- list commands
    auto* commands = new QGridLayout;
    b_reset = command_button(this, "b_reset", "重置");
    b_allnotsel = command_button(this, "b_allnotsel", "全不选");
    b_allsel = command_button(this, "b_allsel", "全选");
    b_reverse = command_button(this, "b_reverse", "反选");
    b_filterzs = command_button(this, "b_filterzs", "过滤助手");
    b_extend_field = command_button(this, "b_extend_field", "扩展可选范围");
    commands->addWidget(b_reset, 0, 0);
    commands->addWidget(b_allnotsel, 0, 1);
    commands->addWidget(b_allsel, 0, 2);
    commands->addWidget(b_reverse, 0, 3);
    commands->addWidget(b_filterzs, 1, 0, 1, 2);
    commands->addWidget(b_extend_field, 1, 2, 1, 2);
    right->addLayout(commands);
    right->addStretch();

    auto* bottom = new QHBoxLayout;
    cb_selfzbrc = new QCheckBox("是否容错", this);
    cb_selfzbrc->setObjectName("cb_selfzbrc");
    b_ok = new QPushButton("确定", this);
    b_ok->setObjectName("b_ok");
    // Enter in the dialog presses this button, so b_okClick also has to cope with conditions that
    // were typed but not yet applied.
    b_ok->setDefault(true);
    b_cancel = command_button(this, "b_cancel", "取消");
    bottom->addWidget(cb_selfzbrc);
    bottom->addStretch();
    bottom->addWidget(b_ok);
    bottom->addWidget(b_cancel);
    main->addLayout(right);
    outer->addWidget(scrolling_content(body, this), 1);
    outer->addLayout(bottom);

    // clicked fires on user action only, not on setChecked. Code that changes a box itself must
    // therefore call the matching handler afterwards, as ResetConditions does.
    connect(cb_jo, &QCheckBox::clicked, this, &Tf_getchoiceextend_plus::cb_joClick);
    connect(cb_zh, &QCheckBox::clicked, this, &Tf_getchoiceextend_plus::cb_zhClick);
    connect(cb_sj, &QCheckBox::clicked, this, &Tf_getchoiceextend_plus::cb_sjClick);
    connect(cb_ws, &QCheckBox::clicked, this, &Tf_getchoiceextend_plus::cb_wsClick);
    connect(cb_change, &QCheckBox::clicked, this, &Tf_getchoiceextend_plus::cb_changeClick);
    connect(cb_qzfw, &QCheckBox::clicked, this, &Tf_getchoiceextend_plus::cb_qzfwClick);
    connect(cb_textsr, &QCheckBox::clicked, this, &Tf_getchoiceextend_plus::cb_textsrClick);
    connect(b_tjxz, &QPushButton::clicked, this, &Tf_getchoiceextend_plus::b_tjxzClick);
    connect(b_reset, &QPushButton::clicked, this, &Tf_getchoiceextend_plus::b_resetClick);
    connect(b_allnotsel, &QPushButton::clicked, this, &Tf_getchoiceextend_plus::b_allnotselClick);
    connect(b_allsel, &QPushButton::clicked, this, &Tf_getchoiceextend_plus::b_allselClick);
    connect(b_reverse, &QPushButton::clicked, this, &Tf_getchoiceextend_plus::b_reverseClick);
    connect(b_filterzs, &QPushButton::clicked, this, &Tf_getchoiceextend_plus::b_filterzsClick);
    connect(b_extend_field, &QPushButton::clicked, this, &Tf_getchoiceextend_plus::b_extend_fieldClick);
    connect(b_textsr_load, &QPushButton::clicked, this, &Tf_getchoiceextend_plus::b_textsr_loadClick);
    connect(b_textsr_save, &QPushButton::clicked, this, &Tf_getchoiceextend_plus::b_textsr_saveClick);
    connect(b_ok, &QPushButton::clicked, this, &Tf_getchoiceextend_plus::b_okClick);
    connect(b_cancel, &QPushButton::clicked, this, &Tf_getchoiceextend_plus::b_cancelClick);
    // Carries a user's tick into the model. The value is computed from the row, so with a list
    // starting at 5 row 3 is value 8; this holds only while the items stand in unbroken ascending
    // order. Changes made while filling_ is set come from the code and are ignored, since the
    // model is then the source.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (filling_) return;
        const std::int32_t v = model_.value_lo() + CheckListBox1->row(item);
        model_.set_ticked(v, item->checkState() == Qt::Checked);
    });

    // FormCreate
    for (int v = 0; v <= 2000; ++v) {
        me_qzfwfrom->addItem(QString::number(v));
        me_qzfwto->addItem(QString::number(v));
    }
    SetValueRange(0, 2000);
    // Called separately because ResetConditions leaves the typed list alone; without it the text
    // box and its two buttons would start out enabled beside an unticked box.
    cb_textsrClick();
    ResetConditions();
    f_getchoiceextend_plus = this;
}

Tf_getchoiceextend_plus::~Tf_getchoiceextend_plus() {
    if (f_getchoiceextend_plus == this) f_getchoiceextend_plus = nullptr;
}

// Rebuilds the list for lo..hi, both ends included, with every item unchecked, and writes the ends
// into the two range boxes. Callers that want to keep ticks must read them from the model
// beforehand, set them again afterwards and call show_ticks. Callers that want to keep the typed
// range must restore those texts too.
void Tf_getchoiceextend_plus::SetValueRange(std::int32_t lo, std::int32_t hi) {
    model_.SetValueRange(lo, hi);
    // Creating an item and setting its check state emits itemChanged; the flag keeps these signals
    // from reaching the model while the rows are incomplete.
    filling_ = true;
    CheckListBox1->clear();
    QFont font = CheckListBox1->font();
    font.setPointSize(model_.font_size());
    CheckListBox1->setFont(font);
    const int row_height = QFontMetrics(font).height() + 6;
    CheckListBox1->setGridSize(QSize(list_column_width, row_height));
    for (std::int32_t v = lo; v <= hi; ++v) {
        auto* item = new QListWidgetItem(QString::number(v), CheckListBox1);
        // The items can be ticked but neither selected nor edited, so the number shown always
        // matches the row.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    filling_ = false;
    me_qzfwfrom->setCurrentText(QString::number(lo));
    me_qzfwto->setCurrentText(QString::number(hi));
}

// Repaints the whole list for one value. Loops over many values in this class go to model_
// directly and call show_ticks once at the end.
void Tf_getchoiceextend_plus::set_ticked(std::int32_t v, bool on) {
    model_.set_ticked(v, on);
    show_ticks();
}

// Copies the model's ticks to the items, one way only. It has to follow every change made directly
// in the model, otherwise the list shows stale ticks.
void Tf_getchoiceextend_plus::show_ticks() {
    filling_ = true;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(model_.ticked(model_.value_lo() + i) ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
}

// Reads the widgets without judging them: numbers stay text and are interpreted by the code that
// uses the snapshot. Of each radio pair only the first button is stored, so odd == false with
// parity set means even. Being a plain value, the result can be compared with applied_ and stays
// unchanged while the widgets are altered.
value_choice_conditions Tf_getchoiceextend_plus::conditions() const {
    value_choice_conditions c;
    c.typed_list = cb_textsr->isChecked();
    // The typed text ends in exactly one blank whatever the user typed around it; an empty box
    // gives a single blank.
    c.typed_text = e_textsr->text().trimmed().toStdString() + " ";
    c.parity = cb_jo->isChecked();
    c.odd = rb_js->isChecked();
    c.prime = cb_zh->isChecked();
    c.prime_wanted = rb_zs->isChecked();
    c.tail = cb_ws->isChecked();
    c.tail_text = e_ws->text().toStdString();
    for (int m = 3; m <= 9; ++m) {
        c.remainder[static_cast<std::size_t>(m)] = cb_cmys[static_cast<std::size_t>(m)]->isChecked();
        for (int r = 0; r < m; ++r)
            c.remainder_boxes[static_cast<std::size_t>(m)][static_cast<std::size_t>(r)] =
                cb_cmyr[static_cast<std::size_t>(m)][static_cast<std::size_t>(r)]->isChecked();
    }
    c.amplitude = cb_change->isChecked();
    c.amplitude_from = me_changefrom->text().toStdString();
    c.amplitude_to = me_changeto->text().toStdString();
    c.rise_fall = cb_sj->isChecked();
    c.rise = rb_sj_s->isChecked();
    c.sub_range = cb_qzfw->isChecked();
    c.range_from = me_qzfwfrom->currentText().toStdString();
    c.range_to = me_qzfwto->currentText().toStdString();
    return c;
}

void Tf_getchoiceextend_plus::b_tjxzClick() { apply_conditions(); }

// Looks at the row boxes alone. A remainder ticked inside a row does not count without its
// divisor's box, but cb_cmysClick clears such ticks when the row is switched off.
bool Tf_getchoiceextend_plus::any_condition_ticked() const {
    const value_choice_conditions c = conditions();
    return c.typed_list || c.parity || c.prime || c.tail || c.amplitude || c.rise_fall || c.sub_range ||
           std::any_of(c.remainder.begin(), c.remainder.end(), [](bool on) { return on; });
}

// Returns true only when the model accepted the conditions. An unreadable typed list, a refusal by
// the model and a raised error all leave applied false and applied_ as it was, so a later OK still
// sees the conditions as not applied.
bool Tf_getchoiceextend_plus::apply_conditions() {
    bool applied = false;
    guarded([&] {
        model_.zb_code = zb_code;
        const value_choice_conditions c = conditions();
        // lo..hi bounds what may be typed, which can be wider than the range the list currently
        // shows.
        const auto [lo, hi] = typed_value_domain(zb_code, model_.value_lo(), model_.value_hi());
        // Values the conditions name beyond the list are offered too: the
        // history has not reached every value the indicator can take.
        std::int32_t least = model_.value_lo(), most = model_.value_hi();
        // Typed values can only widen the list: with 0..9 shown and 12 typed, least stays 0 and
        // most becomes 12.
        if (c.typed_list) {
            // what cannot be taken is named, never dropped without a word
            const auto typed = read_typed_values(c.typed_text, lo, hi);
            mark_box(e_textsr, typed ? QString() : QString::fromStdString(typed.error()));
            if (!typed) {
                e_textsr->setFocus();
                notify(typed.error());
                return;
            }
            for (std::int32_t v : *typed) {
                least = std::min(least, v);
                most = std::max(most, v);
            }
        } else {
            mark_box(e_textsr, QString());
        }
        // The range is cut to the domain before it widens the list. With 0..20 shown, a domain of
        // 0..50 and 10..80 typed, least stays 0 and most becomes min(80, 50) = 50. Bounds in
        // reversed order widen nothing.
        if (const auto bounds = range_condition_bounds(c); bounds && bounds->first <= bounds->second) {
            least = std::min(least, std::max(bounds->first, lo));
            most = std::max(most, std::min(bounds->second, hi));
        }
        if (least < model_.value_lo() || most > model_.value_hi()) {
            // Read before the rebuild, since SetValueRange starts the list afresh. The old values
            // all lie inside the new range, because it only grows.
            const std::vector<std::int32_t> kept = model_.ticked_values();
            SetValueRange(least, most);
            for (std::int32_t v : kept) model_.set_ticked(v, true);
            if (c.sub_range) {
                // the range boxes keep what was typed, not the list's new ends
                me_qzfwfrom->setCurrentText(QString::fromStdString(c.range_from));
                me_qzfwto->setCurrentText(QString::fromStdString(c.range_to));
            }
        }
        // The ticks are painted on refusal as well: a widening above has left the items unchecked
        // while the model holds the kept values again.
        if (!model_.tick_by_conditions(c)) {
            show_ticks();
            return;
        }
        show_ticks();
        // Taken anew instead of reusing c, because a widened list may have rewritten the range
        // boxes. With the old snapshot OK would find a difference and apply once more, discarding
        // ticks changed by hand.
        applied_ = conditions();
        applied = true;
    });
    return applied;
}

// Clears ticks, the tolerance box and the conditions, but not the typed list, which
// ResetConditions does not touch.
void Tf_getchoiceextend_plus::b_resetClick() {
    model_.untick_all();
    show_ticks();
    cb_selfzbrc->setChecked(false);
    ResetConditions();
}

void Tf_getchoiceextend_plus::b_allnotselClick() {
    model_.untick_all();
    show_ticks();
}

void Tf_getchoiceextend_plus::b_allselClick() {
    model_.tick_all();
    show_ticks();
}

void Tf_getchoiceextend_plus::b_reverseClick() {
    model_.reverse();
    show_ticks();
}

void Tf_getchoiceextend_plus::b_okClick() {
    // Ticked conditions changed since shown or applied are applied (so are
    // those beside an empty list): the values taken are those the conditions
    // shown give, never an empty list beside them.
    if (any_condition_ticked()) {
        // Ticks changed by hand after applying survive OK, because the conditions still equal
        // applied_ and the list is not empty. If applying fails, the dialog stays open for
        // correction.
        if ((conditions() != applied_ || model_.ticked_values().empty()) && !apply_conditions()) return;
        if (model_.ticked_values().empty()) {
            notify("按所设条件没有可选的取值，请修改条件或取消条件的勾选。");
            return;
        }
    }
    // Without any ticked condition the choice is accepted as it stands, even when no value is
    // ticked.
    done(QDialog::Accepted);
}
void Tf_getchoiceextend_plus::b_cancelClick() { done(QDialog::Rejected); }

void Tf_getchoiceextend_plus::b_filterzsClick() {
    guarded([this] {
        filter_chart_view* view = filter_chart ? filter_chart() : nullptr;
        // The column is written before the view is checked, so it is produced even when no chart
        // can be shown; column 10 is then used in place of the view's own.
        const auto range = write_filter_assistant_column(zb_code, view != nullptr ? view->filter_chart_column() : 10);
        if (!range || view == nullptr) return;
        view->show_filter_chart(range->lo, range->hi, e_zbmm->text() + "(过滤助手)");
    });
}

void Tf_getchoiceextend_plus::b_extend_fieldClick() {
    // the list widens; what the user ticked stays ticked
    const std::vector<std::int32_t> kept = model_.ticked_values();
    SetValueRange(0, 2000);
    // Kept values outside the new list have no row and are left out: of 5 and 2500 only 5 is
    // ticked again.
    for (const std::int32_t v : kept)
        if (v >= 0 && v <= 2000) model_.set_ticked(v, true);
    show_ticks();
}

void Tf_getchoiceextend_plus::b_textsr_loadClick() {
    const QString name =
        QFileDialog::getOpenFileName(this, QString::fromUtf8("打开取值文本"), QDir::currentPath(), text_filter);
    // An empty name means the user cancelled the file dialog.
    if (name.isEmpty()) return;
    // The file is read before setText runs, so a raised error leaves the typed text as it was.
    guarded([&] { e_textsr->setText(QString::fromStdString(load_typed_values_text(name.toStdString()))); });
}

void Tf_getchoiceextend_plus::b_textsr_saveClick() {
    const QString name =
        QFileDialog::getSaveFileName(this, QString::fromUtf8("保存取值文本"), QDir::currentPath(), text_filter);
    if (name.isEmpty()) return;
    guarded([&] { save_typed_values_text(name.toStdString(), e_textsr->text().toStdString()); });
}

// Unticks every condition except the typed list and calls each handler by hand, because setChecked
// does not emit clicked. The handlers then disable the inputs, put the radio pairs back on their
// first choice and clear the remainders and amplitude bounds. The tail list and the range texts
// keep their contents.
void Tf_getchoiceextend_plus::ResetConditions() {
    cb_sj->setChecked(false);
    cb_sjClick();
    cb_jo->setChecked(false);
    cb_joClick();
    cb_ws->setChecked(false);
    cb_wsClick();
    cb_zh->setChecked(false);
    cb_zhClick();
    for (int m = 3; m <= 9; ++m) {
        cb_cmys[static_cast<std::size_t>(m)]->setChecked(false);
        cb_cmysClick(m);
    }
    cb_change->setChecked(false);
    cb_changeClick();
    cb_qzfw->setChecked(false);
    cb_qzfwClick();
}

namespace {
// The first button is chosen on switching off and on switching on alike, so a choice of even falls
// back to odd once the parity box has been unticked and ticked again.
void enable_pair(bool on, QRadioButton* first, QRadioButton* second) {
    first->setEnabled(on);
    second->setEnabled(on);
    first->setChecked(true);
}
}  // namespace

void Tf_getchoiceextend_plus::cb_joClick() { enable_pair(cb_jo->isChecked(), rb_js, rb_os); }
void Tf_getchoiceextend_plus::cb_zhClick() { enable_pair(cb_zh->isChecked(), rb_zs, rb_hs); }
void Tf_getchoiceextend_plus::cb_sjClick() { enable_pair(cb_sj->isChecked(), rb_sj_s, rb_sj_j); }
void Tf_getchoiceextend_plus::cb_wsClick() { e_ws->setEnabled(cb_ws->isChecked()); }

void Tf_getchoiceextend_plus::cb_cmysClick(int m) {
    const bool on = cb_cmys[static_cast<std::size_t>(m)]->isChecked();
    for (int r = 0; r < m; ++r) {
        QCheckBox* b = cb_cmyr[static_cast<std::size_t>(m)][static_cast<std::size_t>(r)];
        b->setEnabled(on);
        // Switching off forgets the chosen remainders; switching on starts with none chosen.
        if (!on) b->setChecked(false);
    }
}

// The bounds are emptied in both directions, so every ticking starts with blank boxes.
void Tf_getchoiceextend_plus::cb_changeClick() {
    const bool on = cb_change->isChecked();
    me_changefrom->setEnabled(on);
    me_changeto->setEnabled(on);
    me_changefrom->clear();
    me_changeto->clear();
}

// Unlike the amplitude bounds, the texts stay: they hold the list's ends from SetValueRange or
// what the user typed.
void Tf_getchoiceextend_plus::cb_qzfwClick() {
    const bool on = cb_qzfw->isChecked();
    me_qzfwfrom->setEnabled(on);
    me_qzfwto->setEnabled(on);
}

void Tf_getchoiceextend_plus::cb_textsrClick() {
    const bool on = cb_textsr->isChecked();
    // Unticking erases the typed list for good; ticking again starts with an empty box.
    if (!on) e_textsr->clear();
    e_textsr->setEnabled(on);
    b_textsr_load->setEnabled(on);
    b_textsr_save->setEnabled(on);
}

void Tf_getchoiceextend_plus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void Tf_getchoiceextend_plus::FormShow() {
    // centred on the screen's free area, its frame inside it
    if (const QScreen* s = screen()) {
        const QRect a = s->availableGeometry();
        const QRect f = frameGeometry();
        const screen_rect r = centre_on_owner({}, f.width(), f.height(), {a.x(), a.y(), a.width(), a.height()});
        move(r.x, r.y);
    }
    // Conditions from an earlier showing are dropped, while ticked values and a typed list remain.
    ResetConditions();
    // Must follow the reset, so that untouched conditions count as already applied. A typed list
    // left over from before is part of this snapshot; OK then applies it only if it was edited,
    // another condition changed, or no value is ticked.
    applied_ = conditions();
}

// Goes through the global pointer that the constructor and destructor maintain, so callers share
// one dialog and its state.
Tf_getchoiceextend_plus& value_choice_dialog() { return first_use_dialog(f_getchoiceextend_plus); }

}  // namespace luvaro
