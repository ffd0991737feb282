/*
 * Edits one scheme of up to mlszh_item_slots items in the member scheme, whose first count slots
 * are in use, and shows slot i as row i of the list. Adding and modifying build an item in a local
 * copy from the radio buttons, the boxes and the two chooser functions, and store it only when
 * every check has passed. Each change to the items must reach the list as well, since the row
 * numbers of the selection index the slots directly. The scheme name stays in its edit box, where
 * the caller fetches it after Accepted.
 */
#include "forecast/ui/tf_mlszh_set.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/ui/tf_fzsr.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/value_pickers.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "indicators/tgs.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

namespace {
// Scheme strings are UTF-8, so these two helpers stand at each crossing between a scheme and a Qt
// widget.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s8(const QString& s) { return s.toStdString(); }
constexpr const char* pick_one = "请先在上面列表中选中一个要修改的项目！";
// A notice and not a refusal: both callers go on and store the item after showing it.
constexpr const char* range_differs =
    "号码或指标的取值范围与公式算法中所用公式的取值范围不一致（但仍可使用），该算法已经产生，用户在产生后可以自行修改。";
}  // namespace

// The clock's milliseconds replace the header's seed of 0, so a dialog created at another moment
// draws other formulas. The constructor also fills choose_indicator and choose_range with the real
// dialogs; a replacement has to be assigned after construction.
Tf_mlszh_set::Tf_mlszh_set(QWidget* parent)
    : QDialog(parent), random(static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch())) {
    setObjectName("f_mlszh_set");
    setWindowTitle("魔力定杀方案设置");
    auto* top = new QVBoxLayout(this);
    auto* name_row = new QHBoxLayout;
    name_row->addWidget(new QLabel("方案名称", this));
    e_fa_name = new QLineEdit(this);
    e_fa_name->setObjectName("e_fa_name");
    declare_text_box(e_fa_name, "方案名称");
    // the schemes are an XML store: a character GBK lacks is written as a reference
    declare_box_store(e_fa_name, text_store_kind::xml);
    e_fa_name->setStyleSheet("background: rgb(192,220,192);");
    name_row->addWidget(e_fa_name);
    top->addLayout(name_row);

    lb_mlszh = new QListWidget(this);
    lb_mlszh->setObjectName("lb_mlszh");
    // Several rows may be selected for deleting. Modify, copy, up and down each check for exactly
    // one row themselves.
    lb_mlszh->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lb_mlszh->setMinimumSize(640, 180);
    top->addWidget(lb_mlszh);
    auto* buttons = new QHBoxLayout;
    // The pointer is taken by reference, so the member is set before the connection uses it.
    // Buttons stand in the row in the order of the calls.
    const auto button = [&](QPushButton*& b, const char* name, const char* text, void (Tf_mlszh_set::*slot)()) {
        b = new QPushButton(text, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button(b_add, "b_add", "添加", &Tf_mlszh_set::b_addClick);
    button(b_modify, "b_modify", "修改", &Tf_mlszh_set::b_modifyClick);
    button(b_delete, "b_delete", "删除", &Tf_mlszh_set::b_deleteClick);
    button(b_up, "b_up", "上移", &Tf_mlszh_set::b_upClick);
    button(b_down, "b_down", "下移", &Tf_mlszh_set::b_downClick);
    button(b_copy, "b_copy", "复制", &Tf_mlszh_set::b_copyClick);
    button(b_clear, "b_clear", "清空", &Tf_mlszh_set::b_clearClick);
    top->addLayout(buttons);
    // itemClicked comes from the mouse alone: selecting a row in code, as after a move, does not
    // reload the input boxes.
    connect(lb_mlszh, &QListWidget::itemClicked, this, [this] { lb_mlszhClick(); });

    auto* settings = new QHBoxLayout;
    auto* way = new QGroupBox("方式", this);
    auto* wl = new QGridLayout(way);
    rb_mls = new QRadioButton("魔力算法", way);
    rb_mls->setObjectName("rb_mls");
    cb_mlszh_index = new QComboBox(way);
    cb_mlszh_index->setObjectName("cb_mlszh_index");
    // An item stores its position in this list as mls_index, so a change in the order of the names
    // would change which algorithm stored items use.
    for (const std::string_view n : magic_algorithm_names) cb_mlszh_index->addItem(q(std::string(n)));
    cb_mlszh_index->setCurrentIndex(0);
    rb_gss = new QRadioButton("公式算法", way);
    rb_gss->setObjectName("rb_gss");
    // Checked before toggled is connected below, so no signal arrives for it; the formula group
    // starts shown, which agrees with this button.
    rb_gss->setChecked(true);
    gb_gss = new QGroupBox(way);
    gb_gss->setObjectName("gb_gss");
    auto* gl = new QGridLayout(gb_gss);
    e_gs_caption = new QLineEdit(gb_gss);
    e_gs_caption->setObjectName("e_gs_caption");
    e_gs_code = new QLineEdit(gb_gss);
    e_gs_code->setObjectName("e_gs_code");
    declare_text_box(e_gs_caption, "公式名称");
    declare_text_box(e_gs_code, "公式");
    Button3 = new QPushButton("辅助输入  ", gb_gss);
    Button3->setObjectName("Button3");
    connect(Button3, &QPushButton::clicked, this, &Tf_mlszh_set::Button3Click);
    gl->addWidget(new QLabel("公式名称", gb_gss), 0, 0);
    gl->addWidget(e_gs_caption, 0, 1);
    gl->addWidget(new QLabel("公式代码", gb_gss), 1, 0);
    gl->addWidget(e_gs_code, 1, 1);
    gl->addWidget(Button3, 1, 2);
    wl->addWidget(rb_mls, 0, 0);
    wl->addWidget(cb_mlszh_index, 0, 1);
    wl->addWidget(rb_gss, 1, 0);
    wl->addWidget(gb_gss, 2, 0, 1, 3);
    auto* ways = new QButtonGroup(way);
    ways->addButton(rb_mls);
    ways->addButton(rb_gss);
    connect(rb_gss, &QRadioButton::toggled, gb_gss, &QWidget::setVisible);
    // Hidden under 魔力算法, the formula group keeps its room: the controls
    // around it stay where the mouse left them.
    QSizePolicy keep_room = gb_gss->sizePolicy();
    keep_room.setRetainSizeWhenHidden(true);
    gb_gss->setSizePolicy(keep_room);
    settings->addWidget(way, 2);

    auto* kind = new QGroupBox("类别", this);
    auto* kl = new QVBoxLayout(kind);
    rb_bdws = new QRadioButton("杀全码（即不定位杀）", kind);
    rb_zbsz = new QRadioButton("指标杀值", kind);
    rb_dd = new QRadioButton("定全码（即定胆）", kind);
    rb_zbdz = new QRadioButton("指标定值", kind);
    rb_bdws->setObjectName("rb_bdws");
    rb_zbsz->setObjectName("rb_zbsz");
    rb_dd->setObjectName("rb_dd");
    rb_zbdz->setObjectName("rb_zbdz");
    auto* kinds = new QButtonGroup(kind);
    for (QRadioButton* b : {rb_bdws, rb_zbsz, rb_dd, rb_zbdz}) {
        kl->addWidget(b);
        kinds->addButton(b);
    }
    rb_bdws->setChecked(true);
    settings->addWidget(kind, 1);

    auto* more = new QVBoxLayout;
    auto* ws_row = new QHBoxLayout;
    cb_show_ws = new QCheckBox("指定显示位数", this);
    cb_show_ws->setObjectName("cb_show_ws");
    combo_show_ws = new QComboBox(this);
    combo_show_ws->setObjectName("combo_show_ws");
    // The text of the chosen entry, not its index, is parsed into the item's ws, so an entry has
    // to read as a number.
    for (int i = 1; i <= 9; ++i) combo_show_ws->addItem(QString::number(i));
    combo_show_ws->setEnabled(false);
    connect(cb_show_ws, &QCheckBox::toggled, combo_show_ws, &QWidget::setEnabled);
    ws_row->addWidget(cb_show_ws);
    ws_row->addWidget(combo_show_ws);
    ws_row->addWidget(new QLabel("位", this));
    more->addLayout(ws_row);
    combo_justify = new QComboBox(this);
    combo_justify->setObjectName("combo_justify");
    combo_justify->addItems({"相等", "包含"});
    // Hidden from the user, so the index stays at 0 unless code sets it; add and modify still copy
    // it into the item's justify.
    combo_justify->hide();
    more->addStretch();
    settings->addLayout(more, 1);
    top->addLayout(settings);

    // The click on OK is left to this dialog, because b_okClick must be able to refuse a blank
    // name and keep the window open.
    const ok_cancel_buttons row = ok_cancel_row(this, {.ok_click = row_click::caller});
    b_ok = row.ok;
    b_cancel = row.cancel;
    top->addLayout(row.row);
    connect(b_ok, &QPushButton::clicked, this, &Tf_mlszh_set::b_okClick);

    choose_indicator = [this]() -> std::optional<indicator_choice> {
        // The indicator dialog is a shared object that keeps its last texts; without clearing, an
        // earlier choice would show up again as the new one.
        Tf_zbchoose& d = indicator_choice_dialog();
        d.e_zbcode->clear();
        d.e_zbname->clear();
        d.mode = 1;
        d.setWindowTitle(extra_count > 0 ? q("指标选择(请选择只与" + game_table[static_cast<std::size_t>(current_game)].main_label + "相关的指标)")
                                         : QString("指标选择"));
        if (d.exec() != QDialog::Accepted) return std::nullopt;
        return indicator_choice{s8(d.e_zbcode->text()), s8(d.e_zbname->text())};
    };
    choose_range = [this](std::int32_t lo, std::int32_t hi,
                          bool can_cancel) -> std::optional<std::pair<std::int32_t, std::int32_t>> {
        // The boxes open with the indicator's full range and may be narrowed. When can_cancel is
        // false the cancel button is disabled, and a dialog closed in another way is still read as
        // if accepted.
        Tf_selfsh_set d(this);
        d.setWindowTitle("取值范围");
        d.cb_qzfrom->setCurrentText(QString::number(lo));
        d.cb_qzto->setCurrentText(QString::number(hi));
        d.b_cancel->setEnabled(can_cancel);
        if (d.exec() != QDialog::Accepted && can_cancel) return std::nullopt;
        bool ok1 = false, ok2 = false;
        const int a = d.cb_qzfrom->currentText().toInt(&ok1), b = d.cb_qzto->currentText().toInt(&ok2);
        // Testing a >= 0, b <= 2000 and a <= b puts both ends within 0 to 2000. A range of 5 to 5
        // passes, 6 to 5 is refused. The caller gets the same empty result as for a cancel, and
        // stops.
        if (!ok1 || !ok2 || a < 0 || b > 2000 || a > b) {
            notify("取值范围有误，应在0至2000之间且起始值不大于结束值。");
            return std::nullopt;
        }
        return std::pair{a, b};
    };
}

// Gives the category code stored in an item: 0 rb_bdws, 1 rb_zbsz, 2 rb_dd, 3 rb_zbdz. The odd
// codes need an indicator. The array in lb_mlszhClick maps the codes back and must keep this
// order.
std::uint8_t Tf_mlszh_set::chosen_category() const {
    if (rb_zbsz->isChecked()) return 1;
    if (rb_dd->isChecked()) return 2;
    if (rb_zbdz->isChecked()) return 3;
    return 0;
}

// Rows come out in ascending order, which the binary search in b_deleteClick depends on.
std::vector<int> Tf_mlszh_set::selected_rows() const {
    std::vector<int> rows;
    for (int i = 0; i < lb_mlszh->count(); ++i)
        if (lb_mlszh->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

// The old selection goes first, as this list can hold several selected rows. A row outside the
// list leaves nothing selected and just moves the focus.
void Tf_mlszh_set::select_only(int row) {
    lb_mlszh->clearSelection();
    if (row >= 0 && row < lb_mlszh->count()) {
        lb_mlszh->setCurrentRow(row);
        lb_mlszh->item(row)->setSelected(true);
    }
    lb_mlszh->setFocus();
}

// Rebuilds all lines from the scheme, which drops the selection; callers that want a row to stay
// selected call select_only afterwards.
void Tf_mlszh_set::DescribeItems() {
    lb_mlszh->clear();
    for (int i = 0; i < scheme.count; ++i) lb_mlszh->addItem(q(describe_item(scheme.items[static_cast<std::size_t>(i)])));
}

void Tf_mlszh_set::prepare_new() {
    e_fa_name->clear();
    e_gs_code->clear();
    b_clearClick();
}

// The scheme is copied, so edits stay in this dialog until the caller takes them back.
void Tf_mlszh_set::prepare_edit(const tmlszh_fa& s) {
    e_fa_name->setText(q(s.fa_name));
    scheme = s;
    DescribeItems();
}

namespace {

// The interpreted formula's range over the history; nothing when it fails.
std::optional<tgs_max_min> interpreted_range(const std::string& code) {
    // The interpreter gets the code without its first three bytes, the length of the mark [q]. The
    // std::min matters for a shorter code: substr throws when its start lies past the end.
    std::int32_t v = 0;
    const std::string_view text = std::string_view(code).substr(std::min<std::size_t>(3, code.size()));
    try {
        // One trial evaluation rejects a bad formula before the range is sought over all records,
        // and an empty history gives no range at all.
        if (working_draw_data.RecordCount() == 0 || !formula_interpreter.Evaluate(text, v)) return std::nullopt;
        return tgs_formula_max_min(text, 1, working_draw_data.RecordCount());
    } catch (const error&) {
        return std::nullopt;
    }
}

}  // namespace

// Builds the new item step by step and appends it at the very end, so a cancel or a refusal on the
// way leaves the scheme as it was.
void Tf_mlszh_set::b_addClick() {
    if (scheme.count >= mlszh_item_slots) {
        notify("每个方案最多100个项目，不能再添加。");
        return;
    }
    const std::uint8_t category = chosen_category();
    tmlszh_fa_data item;
    // Categories 0 and 2 work on the game's own numbers, so the range is main_min to main_max and
    // no indicator is asked for.
    if (category == 0 || category == 2) {
        item.qz_from = main_min;
        item.qz_to = main_max;
        item.zb_caption = "全码";
    } else {
        const std::optional<indicator_choice> choice = choose_indicator();
        if (!choice) return;
        item.zb_code = strip_blanks(choice->code);
        item.zb_caption = s8(q(choice->caption).trimmed());
        // The code is checked by computing its range, which then serves as the starting values of
        // the range dialog.
        const auto values = magic_indicator_range(item.zb_code);
        if (!values) {
            notify("指标有误！");
            return;
        }
        const auto range = choose_range(values->first, values->second, true);
        if (!range) return;
        item.qz_from = range->first;
        item.qz_to = range->second;
    }
    if (rb_gss->isChecked()) {
        notify("系统将随机产生公式算法中的公式代码，用户如需自己写公式可在产生之后进行修改。");
        // A new item always gets a generated formula fitted to its range; what stands in the
        // formula box is not read here. To use a formula of one's own, the item is modified
        // afterwards.
        item.gs_code = random.item_formula(item.qz_from, item.qz_to);
        const std::optional<tgs_max_min> r = interpreted_range(item.gs_code);
        if (!r) {
            notify("简易公式有误！");
            return;
        }
        // With an item range of 0 to 9 and a formula that reached only 1 to 8 over the history,
        // the user is told and the item is still added.
        if (r->minimum != item.qz_from || r->maximum != item.qz_to) notify(range_differs);
        item.method = 1;
    } else {
        item.method = 0;
    }
    item.category = category;
    // Stored for formula items too, though their method of 1 selects the formula.
    item.mls_index = cb_mlszh_index->currentIndex();
    item.enabled = true;
    item.justify = static_cast<std::uint8_t>(combo_justify->currentIndex());
    item.show_ws = cb_show_ws->isChecked();
    item.ws = item.show_ws ? static_cast<std::uint8_t>(combo_show_ws->currentText().toInt()) : 0;
    // The slot at the old count is filled and then the count grows: with 4 items, slot 4 is
    // written and count becomes 5. The check at the top guarantees that the slot exists.
    scheme.items[static_cast<std::size_t>(scheme.count++)] = item;
    e_gs_code->clear();
    e_gs_caption->clear();
    DescribeItems();
}

void Tf_mlszh_set::b_modifyClick() {
    const std::vector<int> rows = selected_rows();
    if (rows.size() != 1) {
        notify(pick_one);
        return;
    }
    // Works on a copy that is written back at the end; an early return keeps the stored item
    // unchanged.
    tmlszh_fa_data item = scheme.items[static_cast<std::size_t>(rows[0])];
    const std::uint8_t category = chosen_category();
    // The range is worked out anew from the chosen category, so an item switched from an indicator
    // to category 0 or 2 gets the game's full range back.
    std::int32_t lo = main_min, hi = main_max;
    if (category == 1 || category == 3) {
        if (item.zb_code.empty()) {
            notify("该项目没有指标，不能改为指标杀值或指标定值；请删除后用“添加”选择指标。");
            return;
        }
        const auto values = magic_indicator_range(item.zb_code);
        if (!values) {
            notify("指标有误！");
            return;
        }
        // The range dialog is opened without a cancel here, so an empty result means that the
        // values typed were bad.
        const auto range = choose_range(values->first, values->second, false);
        if (!range) return;
        lo = range->first;
        hi = range->second;
    }
    if (rb_mls->isChecked()) {
        // Only the method and the algorithm index change; the formula text already in the item is
        // kept.
        item.mls_index = cb_mlszh_index->currentIndex();
        item.method = 0;
    } else {
        std::string code = s8(e_gs_code->text().trimmed());
        const std::string caption = s8(e_gs_caption->text().trimmed());
        if (code.empty()) {
            notify("你尚未输入公式算法中的公式代码，现在由系统随机产生！");
            code = random.item_formula(lo, hi);
            // Put in the box so that the generated formula can be edited there if the check below
            // refuses it.
            e_gs_code->setText(q(code));
        }
        std::int32_t flo = 0, fhi = 0;
        // Two formula languages are in use: a code holding [q] goes to the interpreter, any other
        // to formula_max_min. Both yield the lowest and highest value over the history.
        if (code.find("[q]") != std::string::npos) {
            const std::optional<tgs_max_min> r = interpreted_range(code);
            if (!r) {
                notify("简易公式有误！");
                return;
            }
            flo = r->minimum;
            fhi = r->maximum;
        } else if (!formula_max_min(code, 1, working_draw_data.RecordCount(), flo, fhi)) {
            notify("公式杀中所用公式有误");
            return;
        }
        if (flo != lo || fhi != hi) notify(range_differs);
        item.method = 1;
        item.gs_code = code;
        item.gs_caption = caption;
    }
    item.qz_from = lo;
    item.qz_to = hi;
    item.category = category;
    item.justify = static_cast<std::uint8_t>(combo_justify->currentIndex());
    item.show_ws = cb_show_ws->isChecked();
    // Unlike in a new item, ws keeps its former number when the box is not ticked.
    if (item.show_ws) item.ws = static_cast<std::uint8_t>(combo_show_ws->currentText().toInt());
    scheme.items[static_cast<std::size_t>(rows[0])] = item;
    e_gs_code->clear();
    e_gs_caption->clear();
    DescribeItems();
}

void Tf_mlszh_set::b_deleteClick() {
    const std::vector<int> rows = selected_rows();
    if (rows.empty()) return;
    // Starting from a copy keeps the scheme's other fields. The items not selected then close up:
    // deleting rows 1 and 3 of five moves items 0, 2 and 4 to slots 0, 1 and 2, with count 3.
    tmlszh_fa kept = scheme;
    kept.count = 0;
    for (int i = 0; i < scheme.count; ++i)
        if (!std::binary_search(rows.begin(), rows.end(), i))
            kept.items[static_cast<std::size_t>(kept.count++)] = scheme.items[static_cast<std::size_t>(i)];
    // Slots past the new count are reset, so no deleted item lingers in the array.
    for (int i = kept.count; i < mlszh_item_slots; ++i) kept.items[static_cast<std::size_t>(i)] = {};
    scheme = kept;
    DescribeItems();
}

void Tf_mlszh_set::b_upClick() {
    const std::vector<int> rows = selected_rows();
    if (rows.size() != 1 || rows[0] == 0) return;
    std::swap(scheme.items[static_cast<std::size_t>(rows[0])], scheme.items[static_cast<std::size_t>(rows[0] - 1)]);
    DescribeItems();
    // The moved item is selected again after the rebuild, so repeated clicks carry the same item
    // further up.
    select_only(rows[0] - 1);
}

void Tf_mlszh_set::b_downClick() {
    const std::vector<int> rows = selected_rows();
    // The last used row has no neighbour below it; the slot after it is outside count and must not
    // be swapped in.
    if (rows.size() != 1 || rows[0] + 1 >= scheme.count) return;
    std::swap(scheme.items[static_cast<std::size_t>(rows[0])], scheme.items[static_cast<std::size_t>(rows[0] + 1)]);
    DescribeItems();
    select_only(rows[0] + 1);
}

void Tf_mlszh_set::b_copyClick() {
    const std::vector<int> rows = selected_rows();
    if (rows.size() != 1) {
        notify(pick_one);
        return;
    }
    if (scheme.count >= mlszh_item_slots) {
        notify("每个方案最多100个项目，不能再复制。");
        return;
    }
    // The copy goes to the end, not beside its source. One list line is added instead of a
    // rebuild, which leaves the selection in place.
    scheme.items[static_cast<std::size_t>(scheme.count++)] = scheme.items[static_cast<std::size_t>(rows[0])];
    lb_mlszh->addItem(lb_mlszh->item(rows[0])->text());
}

void Tf_mlszh_set::b_clearClick() {
    scheme.count = 0;
    scheme.items = {};
    lb_mlszh->clear();
}

// Loads a clicked item into the controls, so that b_modifyClick starts from its values. With
// several rows selected, the lowest one in the list is shown.
void Tf_mlszh_set::lb_mlszhClick() {
    const std::vector<int> rows = selected_rows();
    if (rows.empty()) return;
    const tmlszh_fa_data& it = scheme.items[static_cast<std::size_t>(rows.back())];
    QRadioButton* kinds[4] = {rb_bdws, rb_zbsz, rb_dd, rb_zbdz};
    // The limits here and on the algorithm index keep stored values outside 0 to 3 from indexing
    // past the four choices.
    kinds[std::min<int>(it.category, 3)]->setChecked(true);
    if (it.method == 1) {
        rb_gss->setChecked(true);
        e_gs_caption->setText(q(it.gs_caption));
        e_gs_code->setText(q(it.gs_code));
    } else {
        rb_mls->setChecked(true);
        cb_mlszh_index->setCurrentIndex(std::clamp(it.mls_index, 0, 3));
    }
    // toggled fires only when a button changes state, so visibility is set directly as well; the
    // same holds for enabling the digit box below.
    gb_gss->setVisible(it.method == 1);
    cb_show_ws->setChecked(it.show_ws);
    if (it.show_ws) combo_show_ws->setCurrentText(QString::number(it.ws));
    combo_show_ws->setEnabled(it.show_ws);
}

void Tf_mlszh_set::b_okClick() {
    // A scheme is listed and chosen by its name: a blank one would be a blank line.
    if (e_fa_name->text().trimmed().isEmpty()) {
        notify("方案名称不能为空，请输入方案名称。");
        e_fa_name->setFocus();
        return;
    }
    accept();
}

void Tf_mlszh_set::Button3Click() {
    Tf_fzsr d(this);
    d.e_fzsr->clear();
    // The assistant's text replaces the whole formula; on cancel the box keeps what it had.
    if (d.exec() == QDialog::Accepted) e_gs_code->setText(d.e_fzsr->text());
}

}  // namespace luvaro
