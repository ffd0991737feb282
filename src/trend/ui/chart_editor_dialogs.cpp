/*
 * Runs the editors for trend charts: the main chart editor and the helper dialogs for processing a
 * formula, editing replacement texts and naming chart classes. The chart editor copies a slot of
 * chart_system into work_grid when shown, changes that copy item by item, and stores it back on
 * OK, so Cancel leaves the slot untouched. Its control states pass through an editor_controls
 * value that shared rules modify, while cur_formula holds the formula behind the visible caption.
 * The dialogs are reused, so their showEvent handlers reload what must not carry over between
 * openings.
 */
#include "trend/ui/chart_editor_dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "combination/indicator_choice.h"
#include "combination/ui/tf_zbchoose.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "platform/notifier.h"
#include "platform/ui/typed_box.h"
#include "platform/program_folder.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/typed_memo.h"

namespace luvaro {

namespace {

// Tree leaves keep their formula code under this role, beside the caption they display.
constexpr int code_role = Qt::UserRole + 1;
inline constexpr const char* formula_fault_message = "指标有误";

// QString's standard-string conversions use UTF-8 in both directions, so text outside this window
// stays UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

template <typename D>
D& one_dialog(QPointer<D>& d) {
    // The pointer turns null if the dialog was destroyed with its owner, and the next call builds
    // a new one. Fields an opener has set are lost with the old dialog, so openers set them before
    // each exec.
    if (d.isNull()) d = new D(dialog_owner());
    return *d;
}

// Lowest and highest value of a formula over the whole working history;
// false when it does not compile.
bool history_range(const std::string& formula, std::int32_t& lo, std::int32_t& hi) {
    // Compiling comes first, so a faulty formula returns false with lo and hi as the caller left
    // them. Callers can thus test a new formula before they change anything on screen.
    if (!formula_compiler.Compile(formula)) return false;
    return formula_max_min(formula, 1, working_draw_data.RecordCount(), lo, hi);
}

}  // namespace

// ---------------------------------------------------------------- 指标加工

Tf_zbcook::Tf_zbcook(QWidget* parent) : QDialog(parent) {
    setObjectName("f_zbcook");
    setWindowTitle("指标加工");
    cb_style = new QComboBox(this);
    cb_style->setObjectName("cb_style");
    // Items are added in index order because b_okClick passes the combo's index on as the number
    // of the processing.
    for (int i = 0; i < processing_count; ++i) cb_style->addItem(q(processing_caption(i)));
    const ok_cancel_buttons buttons =
        ok_cancel_row(this, {.ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    connect(b_ok, &QPushButton::clicked, this, &Tf_zbcook::b_okClick);
    auto* l = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("加工方式：", this));
    row->addWidget(cb_style, 1);
    l->addLayout(row);
    l->addLayout(buttons.row);
}

void Tf_zbcook::showEvent(QShowEvent* e) {
    // The dialog is kept between openings, so the choice of the last time is reset to the first
    // entry here.
    cb_style->setCurrentIndex(0);
    QDialog::showEvent(e);
}

void Tf_zbcook::b_okClick() {
    // zb_text is both input and result: the opener puts a formula in before exec and finds the
    // processed one after OK. Cancel leaves it as it was.
    zb_text = processed_formula(cb_style->currentIndex(), zb_text);
    done(1);
}

// ---------------------------------------------------------------- 替换文字编辑

Tf_wz_replace::Tf_wz_replace(QWidget* parent) : QDialog(parent) {
    setObjectName("f_wz_replace");
    setWindowTitle("替换文字编辑");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    declare_text_box(Edit1, "自由文本：一个替换文字");
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    Button1 = command_button(this, "Button1", "添加");
    Button2 = command_button(this, "Button2", "删除");
    Button3 = command_button(this, "Button3", "清空");
    // OK goes to Button4Click because the list must be saved before the dialog may close.
    const ok_cancel_buttons buttons = ok_cancel_row(this, {.ok_name = "Button4",
                                                           .cancel_name = "Button5",
                                                           .ok_click = row_click::caller,
                                                           .cancel_click = row_click::modal_result});
    Button4 = buttons.ok;
    Button5 = buttons.cancel;
    connect(Button1, &QPushButton::clicked, this, &Tf_wz_replace::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tf_wz_replace::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Tf_wz_replace::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &Tf_wz_replace::Button4Click);
    // Picking an entry replaces the text in Edit1, which is what the opener reads back. The list
    // itself goes to the file.
    connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { Edit1->setText(i->text()); });
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("编辑规则：每个要替换的字符或字符串之间以符号 \\ 进行间隔", this));
    l->addWidget(Edit1);
    auto* mid = new QHBoxLayout;
    mid->addWidget(ListBox1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(Button1);
    side->addWidget(Button2);
    side->addWidget(Button3);
    side->addStretch();
    mid->addLayout(side);
    l->addLayout(mid, 1);
    l->addLayout(buttons.row);
    resize(420, 320);
}

void Tf_wz_replace::showEvent(QShowEvent* e) {
    // Cleared and reloaded at each showing, so list edits dropped with Cancel do not reappear.
    // list_file_path must be set before exec, because the load happens here.
    ListBox1->clear();
    const auto entries = load_text_list(list_file_path);
    if (!entries) {
        notify(entries.error());
    } else {
        for (const std::string& line : *entries) ListBox1->addItem(q(line));
    }
    QDialog::showEvent(e);
}

// The text is trimmed and appended as one entry, also when it is empty or already listed. The file
// changes only with OK.
void Tf_wz_replace::Button1Click() { ListBox1->addItem(Edit1->text().trimmed()); }

void Tf_wz_replace::Button2Click() {
    const int row = ListBox1->currentRow();
    // A list can keep a current row after its selection is gone, so both are asked; otherwise a
    // row that is not highlighted could be removed.
    if (row < 0 || ListBox1->selectedItems().isEmpty()) return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete ListBox1->takeItem(row);
}

void Tf_wz_replace::Button3Click() { ListBox1->clear(); }

void Tf_wz_replace::Button4Click() {
    std::vector<std::string> lines;
    for (int i = 0; i < ListBox1->count(); ++i) lines.push_back(s(ListBox1->item(i)->text()));
    const auto written = save_text_list(list_file_path, lines);
    // A failed save keeps the dialog open with the entries still in the list, so the user can try
    // again.
    if (!written) {
        notify("文件未能保存：" + written.error());
        return;
    }
    done(1);
}

// ---------------------------------------------------------------- 走势图分类编辑

Tf_ver_zsd_style_editor::Tf_ver_zsd_style_editor(QWidget* parent) : QDialog(parent) {
    setObjectName("f_ver_zsd_style_editor");
    setWindowTitle("走势图分类编辑");
    sg_grid_class = new QTableWidget(class_editor_rows, 2, this);
    sg_grid_class->setObjectName("sg_grid_class");
    sg_grid_class->setHorizontalHeaderLabels({"序号", "类型名称"});
    sg_grid_class->verticalHeader()->setVisible(false);
    sg_grid_class->verticalHeader()->setDefaultSectionSize(24);
    sg_grid_class->setColumnWidth(1, 120);
    // a name is one line: a line break or a paste past a line is refused as it comes, naming the column
    declare_cell_column(sg_grid_class, 1, QStringLiteral("自由文本：类型名称"), QStringLiteral("类型名称"));
    // Each row gets an item in both columns. showEvent and b_okClick rely on that, since item(r,
    // 1) would be null for a cell never filled.
    for (int r = 0; r < class_editor_rows; ++r) {
        auto* number = new QTableWidgetItem(QString::number(r));
        // Enabled alone, without the editable or selectable flag, so the number column cannot be
        // changed. Numbers start at 0 and equal the class index.
        number->setFlags(Qt::ItemIsEnabled);
        sg_grid_class->setItem(r, 0, number);
        sg_grid_class->setItem(r, 1, new QTableWidgetItem);
    }
    const ok_cancel_buttons buttons =
        ok_cancel_row(this, {.ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    connect(b_ok, &QPushButton::clicked, this, &Tf_ver_zsd_style_editor::b_okClick);
    auto* l = new QVBoxLayout(this);
    l->addWidget(sg_grid_class, 1);
    l->addLayout(buttons.row);
    resize(260, 420);
}

// Fills the grid from chart_system each time, which discards names typed before a Cancel. Rows
// from class_count on are blanked, so with 3 classes rows 0..2 hold names.
void Tf_ver_zsd_style_editor::showEvent(QShowEvent* e) {
    const tgrid_admin& charts = *chart_system;
    for (int r = 0; r < class_editor_rows; ++r)
        sg_grid_class->item(r, 1)->setText(r < charts.class_count ? q(charts.class_names[static_cast<std::size_t>(r)]) : QString());
    QDialog::showEvent(e);
}

void Tf_ver_zsd_style_editor::b_okClick() {
    std::vector<std::string> rows;
    // Blank rows are passed on too, so a position in rows still equals the class index.
    for (int r = 0; r < class_editor_rows; ++r) rows.push_back(s(sg_grid_class->item(r, 1)->text()));
    const auto applied = apply_class_rows(*chart_system, rows);
    // The dialog closes only when the rows were applied; a refusal shows its reason and leaves the
    // typed names for correction.
    if (!applied) {
        notify(applied.error());
        return;
    }
    done(1);
}

// ---------------------------------------------------------------- 走势图编辑器

Tf_grid_editor::Tf_grid_editor(QWidget* parent) : QDialog(parent) {
    setObjectName("f_grid_editor");
    setWindowTitle("走势图编辑器");
    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(name);
        return w;
    };
    e_grid_mm = new QLineEdit(this);
    named(e_grid_mm, "e_grid_mm");
    declare_text_box(e_grid_mm, "图表名称");
    cb_grid_class = new QComboBox(this);
    named(cb_grid_class, "cb_grid_class");
    tv_zb = new QTreeWidget(this);
    named(tv_zb, "tv_zb");
    tv_zb->setHeaderHidden(true);
    lb_grid = new QListWidget(this);
    named(lb_grid, "lb_grid");
    b_up = command_button(this, "b_up", "上移");
    b_down = command_button(this, "b_down", "下移");
    b_add = command_button(this, "b_add", "添加");
    b_delete = command_button(this, "b_delete", "删除");
    b_clear = command_button(this, "b_clear", "清空");
    b_modify = command_button(this, "b_modify", "修改确认");
    rb_grid_zsd = new QRadioButton("走势图", this);
    named(rb_grid_zsd, "rb_grid_zsd");
    rb_grid_sjd = new QRadioButton("数据单列", this);
    named(rb_grid_sjd, "rb_grid_sjd");
    rb_grid_fbd = new QRadioButton("分布图", this);
    named(rb_grid_fbd, "rb_grid_fbd");
    rb_grid_lb = new QRadioButton("列表", this);
    named(rb_grid_lb, "rb_grid_lb");
    cb_tz_style = new QCheckBox("特征类型", this);
    named(cb_tz_style, "cb_tz_style");
    combo_tz_style = new QComboBox(this);
    named(combo_tz_style, "combo_tz_style");
    // The position in this list is the feature index: read_texts takes it from the combo and
    // lb_gridClick puts it back.
    for (const char* f : feature_type_captions) combo_tz_style->addItem(f);
    cb_wz_replace = new QCheckBox("用文字替换数值", this);
    named(cb_wz_replace, "cb_wz_replace");
    e_wz_replace = new QLineEdit(this);
    named(e_wz_replace, "e_wz_replace");
    declare_text_box(e_wz_replace, "位置替换的文字列表");
    b_wz_replace = command_button(this, "b_wz_replace", "编辑");
    cb_vari_bgcolor = new QCheckBox("不同文字使用不同背景色", this);
    named(cb_vari_bgcolor, "cb_vari_bgcolor");
    cb_szws = new QCheckBox("数值指定位数", this);
    named(cb_szws, "cb_szws");
    combo_szws = new QComboBox(this);
    named(combo_szws, "combo_szws");
    // Digits are added from 0 upwards, so the combo's index is the digit count itself and can be
    // stored without parsing.
    for (int d = 0; d <= 9; ++d) combo_szws->addItem(QString::number(d));
    e_fbd_param = new QLineEdit(this);
    named(e_fbd_param, "e_fbd_param");
    declare_text_box(e_fbd_param, "分布图的指令");
    me_zbqzfrom = new QLineEdit(this);
    named(me_zbqzfrom, "me_zbqzfrom");
    me_zbqzto = new QLineEdit(this);
    named(me_zbqzto, "me_zbqzto");
    // The two ends of the value range take at most 8 characters, a minus sign included.
    for (QLineEdit* m : {me_zbqzfrom, me_zbqzto}) {
        m->setMaxLength(8);
        m->setFixedWidth(70);
        declare_number_box(m, INT32_MIN, INT32_MAX);  // range_value
    }
    cb_showcyli = new QCheckBox("显示遗漏柱", this);
    named(cb_showcyli, "cb_showcyli");
    e_zb_mm = new QLineEdit(this);
    named(e_zb_mm, "e_zb_mm");
    declare_text_box(e_zb_mm, "指标名称");
    b_zbjg = command_button(this, "b_zbjg", "指标加工");
    b_nxzb = command_button(this, "b_nxzb", "另选指标");
    m_zb_note = new QPlainTextEdit(this);
    named(m_zb_note, "m_zb_note");
    declare_memo(m_zb_note, QString(), "图表说明", 200, 10000);
    const ok_cancel_buttons buttons =
        ok_cancel_row(this, {.ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;

    // ---- layout: the tree on the left, the item list in the middle, the item's settings on the right
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("图表名称", this));
    top->addWidget(e_grid_mm, 1);
    top->addWidget(new QLabel("图表分类", this));
    top->addWidget(cb_grid_class, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("指标", this));
    left->addWidget(tv_zb, 1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(new QLabel("走势图栏目列表", this));
    middle->addWidget(lb_grid, 1);
    auto* list_buttons = new QGridLayout;
    list_buttons->addWidget(b_up, 0, 0);
    list_buttons->addWidget(b_down, 0, 1);
    list_buttons->addWidget(b_add, 1, 0);
    list_buttons->addWidget(b_delete, 1, 1);
    list_buttons->addWidget(b_clear, 2, 0);
    list_buttons->addWidget(b_modify, 2, 1);
    middle->addLayout(list_buttons);
    auto* right = new QVBoxLayout;
    auto* kinds = new QHBoxLayout;
    for (QRadioButton* r : {rb_grid_zsd, rb_grid_sjd, rb_grid_fbd, rb_grid_lb}) kinds->addWidget(r);
    right->addLayout(kinds);
    auto* tz = new QHBoxLayout;
    tz->addWidget(cb_tz_style);
    tz->addWidget(combo_tz_style, 1);
    right->addLayout(tz);
    auto* wz = new QHBoxLayout;
    wz->addWidget(cb_wz_replace);
    wz->addWidget(e_wz_replace, 1);
    wz->addWidget(b_wz_replace);
    right->addLayout(wz);
    right->addWidget(cb_vari_bgcolor);
    auto* szws = new QHBoxLayout;
    szws->addWidget(cb_szws);
    szws->addWidget(combo_szws);
    szws->addStretch();
    right->addLayout(szws);
    right->addWidget(new QLabel("分布图或列表指令", this));
    right->addWidget(e_fbd_param);
    auto* range = new QHBoxLayout;
    range->addWidget(me_zbqzfrom);
    range->addWidget(new QLabel("<=取值范围<=", this));
    range->addWidget(me_zbqzto);
    range->addStretch();
    right->addLayout(range);
    right->addWidget(cb_showcyli);
    auto* caption = new QHBoxLayout;
    caption->addWidget(new QLabel("标    题", this));
    caption->addWidget(e_zb_mm, 1);
    right->addLayout(caption);
    auto* process = new QHBoxLayout;
    process->addWidget(b_zbjg);
    process->addWidget(b_nxzb);
    process->addStretch();
    right->addLayout(process);
    right->addWidget(new QLabel("解释：", this));
    right->addWidget(m_zb_note, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(middle, 3);
    body->addLayout(right, 4);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addLayout(body, 1);
    l->addLayout(buttons.row);
    resize(771, 541);

    // ---- wiring
    connect(tv_zb, &QTreeWidget::itemClicked, this, [this] { tv_zbClick(); });
    connect(lb_grid, &QListWidget::itemClicked, this, [this] { lb_gridClick(); });
    connect(b_add, &QPushButton::clicked, this, &Tf_grid_editor::b_addClick);
    connect(b_modify, &QPushButton::clicked, this, &Tf_grid_editor::b_modifyClick);
    connect(b_delete, &QPushButton::clicked, this, &Tf_grid_editor::b_deleteClick);
    connect(b_clear, &QPushButton::clicked, this, &Tf_grid_editor::b_clearClick);
    connect(b_up, &QPushButton::clicked, this, [this] { move_item(-1); });
    connect(b_down, &QPushButton::clicked, this, [this] { move_item(1); });
    connect(b_zbjg, &QPushButton::clicked, this, &Tf_grid_editor::b_zbjgClick);
    connect(b_nxzb, &QPushButton::clicked, this, &Tf_grid_editor::b_nxzbClick);
    connect(b_wz_replace, &QPushButton::clicked, this, &Tf_grid_editor::b_wz_replaceClick);
    connect(b_ok, &QPushButton::clicked, this, &Tf_grid_editor::b_okClick);
    // clicked is used instead of toggled because write_controls sets these buttons in code; with
    // toggled, each such write would start the rules again from a half-written state.
    connect(rb_grid_zsd, &QRadioButton::clicked, this, [this] { kind_chosen(column_kind::trend); });
    connect(rb_grid_sjd, &QRadioButton::clicked, this, [this] { kind_chosen(column_kind::data_column); });
    connect(rb_grid_fbd, &QRadioButton::clicked, this, [this] { kind_chosen(column_kind::distribution); });
    connect(rb_grid_lb, &QRadioButton::clicked, this, [this] { kind_chosen(column_kind::list); });
    // A check box has already changed when clicked arrives, so the rule reads the new state.
    connect(cb_tz_style, &QCheckBox::clicked, this, [this] { run_rule(feature_box_click); });
    connect(cb_wz_replace, &QCheckBox::clicked, this, [this] { run_rule(word_box_click); });
    connect(cb_vari_bgcolor, &QCheckBox::clicked, this, [this] { run_rule(word_box_click); });
    connect(cb_szws, &QCheckBox::clicked, this, [this] { run_rule(digits_box_click); });
    // Puts the widgets into the state of a default editor_controls, so checks and enabled flags
    // agree before the first showing.
    write_controls(editor_controls{});
}

// Takes a snapshot for the rules, which then work on plain values without touching widgets. Trend
// is the fallback when none of the other three kinds is checked.
editor_controls Tf_grid_editor::read_controls() const {
    editor_controls c;
    c.kind = rb_grid_sjd->isChecked()   ? column_kind::data_column
             : rb_grid_fbd->isChecked() ? column_kind::distribution
             : rb_grid_lb->isChecked()  ? column_kind::list
                                        : column_kind::trend;
    c.tz_checked = cb_tz_style->isChecked();
    c.tz_enabled = cb_tz_style->isEnabled();
    c.combo_tz_enabled = combo_tz_style->isEnabled();
    c.wz_checked = cb_wz_replace->isChecked();
    c.wz_enabled = cb_wz_replace->isEnabled();
    c.e_wz_enabled = e_wz_replace->isEnabled();
    c.b_wz_enabled = b_wz_replace->isEnabled();
    c.wz_text = s(e_wz_replace->text());
    c.vari_checked = cb_vari_bgcolor->isChecked();
    c.vari_enabled = cb_vari_bgcolor->isEnabled();
    c.szws_checked = cb_szws->isChecked();
    c.szws_enabled = cb_szws->isEnabled();
    c.combo_szws_enabled = combo_szws->isEnabled();
    c.szws_value = combo_szws->currentIndex();
    c.fbd_text = s(e_fbd_param->text());
    c.fbd_enabled = e_fbd_param->isEnabled();
    c.cyli_checked = cb_showcyli->isChecked();
    c.cyli_enabled = cb_showcyli->isEnabled();
    // One flag stands for both range boxes and the next for both formula buttons. write_controls
    // sets each pair together, so reading one of the two is enough.
    c.range_enabled = me_zbqzfrom->isEnabled();
    c.process_enabled = b_zbjg->isEnabled();
    return c;
}

void Tf_grid_editor::write_controls(const editor_controls& c) {
    // The four buttons share the dialog as parent and exclude one another, so checking the one for
    // c.kind releases the previous one. c.kind matches exactly one of these lines.
    rb_grid_zsd->setChecked(c.kind == column_kind::trend);
    rb_grid_sjd->setChecked(c.kind == column_kind::data_column);
    rb_grid_fbd->setChecked(c.kind == column_kind::distribution);
    rb_grid_lb->setChecked(c.kind == column_kind::list);
    cb_tz_style->setChecked(c.tz_checked);
    cb_tz_style->setEnabled(c.tz_enabled);
    combo_tz_style->setEnabled(c.combo_tz_enabled);
    cb_wz_replace->setChecked(c.wz_checked);
    cb_wz_replace->setEnabled(c.wz_enabled);
    e_wz_replace->setEnabled(c.e_wz_enabled);
    b_wz_replace->setEnabled(c.b_wz_enabled);
    e_wz_replace->setText(q(c.wz_text));
    cb_vari_bgcolor->setChecked(c.vari_checked);
    cb_vari_bgcolor->setEnabled(c.vari_enabled);
    cb_szws->setChecked(c.szws_checked);
    cb_szws->setEnabled(c.szws_enabled);
    combo_szws->setEnabled(c.combo_szws_enabled);
    // The combo has the indexes 0..9. A value outside would leave it without a choice, so 12
    // becomes 9 and -1 becomes 0.
    combo_szws->setCurrentIndex(std::clamp(c.szws_value, 0, 9));
    e_fbd_param->setText(q(c.fbd_text));
    e_fbd_param->setEnabled(c.fbd_enabled);
    cb_showcyli->setChecked(c.cyli_checked);
    cb_showcyli->setEnabled(c.cyli_enabled);
    me_zbqzfrom->setEnabled(c.range_enabled);
    me_zbqzto->setEnabled(c.range_enabled);
    b_zbjg->setEnabled(c.process_enabled);
    b_nxzb->setEnabled(c.process_enabled);
}

// Read, change, write: the rule gets the whole state because one box can affect the others.
// Caption, note, range and feature index are not part of that state and stay as they are.
void Tf_grid_editor::run_rule(void (*rule)(editor_controls&)) {
    editor_controls c = read_controls();
    rule(c);
    write_controls(c);
}

void Tf_grid_editor::kind_chosen(column_kind k) {
    editor_controls c = read_controls();
    // The snapshot already shows the clicked button as checked; k names the kind to the rule
    // explicitly, which also lets showEvent set a kind without a click.
    kind_click(c, k);
    write_controls(c);
}

item_texts Tf_grid_editor::read_texts() const {
    item_texts t;
    t.caption = s(e_zb_mm->text());
    // The formula has no box of its own here. cur_formula must be updated together with the
    // caption, or an item would be saved under the wrong name.
    t.formula = cur_formula;
    t.note = s(m_zb_note->toPlainText());
    t.range_from = s(me_zbqzfrom->text());
    t.range_to = s(me_zbqzto->text());
    t.feature_index = combo_tz_style->currentIndex();
    return t;
}

// Expects the opener to have set grid_index, edit_mode and default_class. The class list and the
// indicator tree are rebuilt first, then the item settings are reset, and last the chart is
// loaded, because the reset also writes to the boxes.
void Tf_grid_editor::showEvent(QShowEvent* e) {
    tgrid_admin& charts = *chart_system;
    cb_grid_class->clear();
    for (std::int32_t k = 0; k < charts.class_count && k < chart_class_slots; ++k)
        cb_grid_class->addItem(q(charts.class_names[static_cast<std::size_t>(k)]));
    cb_grid_class->setCurrentIndex(cb_grid_class->count() - 1);
    // Dropped before the tree is cleared, since clear deletes the nodes and the pointer would
    // dangle.
    taken_node_ = nullptr;
    tv_zb->clear();
    for (const tzbcollect_node& g : zbchoose_groups(zbcollect, 0, extra_count > 0)) {
        auto* top = new QTreeWidgetItem(tv_zb, {q(g.name)});
        for (const tzbcollect_node_data_type& entry : g.entries) {
            auto* leaf = new QTreeWidgetItem(top, {q(entry.caption)});
            leaf->setData(0, code_role, q(entry.code));
        }
    }
    tv_zb->expandAll();
    editor_controls c = read_controls();
    // The feature box is switched off before the trend rule runs, so the rule works from a fresh
    // state and not from the last opening's choice.
    c.tz_checked = false;
    kind_click(c, column_kind::trend);
    write_controls(c);
    combo_tz_style->setCurrentIndex(0);
    // With no current node, tv_zbClick falls back to the first indicator and fills caption, range
    // and formula from it, as if the user had clicked there.
    tv_zb->setCurrentItem(nullptr);
    taken_node_ = nullptr;
    tv_zbClick();
    // The index is held within 0..chart_slots - 1, so -1 opens slot 0; b_okClick clamps the same
    // way and so stores to the same slot. The assignment below makes the working copy.
    const std::size_t slot = static_cast<std::size_t>(std::clamp(grid_index, 0, chart_slots - 1));
    *work_grid = charts.grids[slot];
    lb_grid->clear();
    // Mode 1 edits an existing chart and lists its items in array order, which makes a row in
    // lb_grid the index into items. The other mode starts with an empty list and a default name;
    // the slot should then hold no items, or rows and items would not match.
    if (edit_mode == 1) {
        e_grid_mm->setText(q(work_grid->str_grid_mm));
        cb_grid_class->setCurrentIndex(work_grid->grid_class);
        for (std::int32_t i = 0; i < work_grid->chart_item_count; ++i)
            lb_grid->addItem(q(item_line(work_grid->items[static_cast<std::size_t>(i)])));
    } else {
        cb_grid_class->setCurrentIndex(default_class);
        e_grid_mm->setText("自定义图表");
    }
    QDialog::showEvent(e);
}

// Shows the lowest and highest value over the whole working history. The result of the scan is not
// checked, so the formula must have compiled before, which tv_zbClick makes sure of.
void Tf_grid_editor::set_range_of(const std::string& formula) {
    std::int32_t lo = 0, hi = 0;
    formula_max_min(formula, 1, working_draw_data.RecordCount(), lo, hi);
    me_zbqzfrom->setText(QString::number(lo));
    me_zbqzto->setText(QString::number(hi));
}

// Takes an indicator from the tree as the current formula. It runs on a click and once from
// showEvent, where no node is current yet.
void Tf_grid_editor::tv_zbClick() {
    QTreeWidgetItem* node = tv_zb->currentItem();
    if (node == nullptr) {
        // The first indicator of the first group.
        if (tv_zb->topLevelItemCount() == 0 || tv_zb->topLevelItem(0)->childCount() == 0) return;
        node = tv_zb->topLevelItem(0)->child(0);
        tv_zb->setCurrentItem(node);
    }
    // A node without a parent is a group heading and carries no formula, so the boxes keep the
    // last indicator.
    if (node->parent() == nullptr) return;
    const std::string code = s(node->data(0, code_role).toString());
    if (!formula_compiler.Compile(code)) {
        // The caption, the formula and the tree's choice stay as they were, so
        // 添加 never pairs this name with the formula taken before.
        tv_zb->setCurrentItem(taken_node_);
        // With nothing taken so far the current node becomes null, and the highlight on the
        // refused node is removed separately.
        if (taken_node_ == nullptr) tv_zb->clearSelection();
        notify(formula_fault_message);
        return;
    }
    e_zb_mm->setText(node->text(0));
    // Remembers the last node whose formula compiled, as the place to return to when a later
    // choice fails.
    taken_node_ = node;
    set_range_of(code);
    // A new indicator starts without word replacement or a fixed digit count. Each rule runs right
    // after its box is switched off, so the dependent boxes follow, and the widgets are written
    // once at the end.
    editor_controls c = read_controls();
    c.wz_checked = false;
    word_box_click(c);
    c.wz_text.clear();
    c.szws_checked = false;
    digits_box_click(c);
    write_controls(c);
    // Set only after the compile check, together with the caption above, so the two describe the
    // same indicator.
    cur_formula = code;
    m_zb_note->clear();
}

void Tf_grid_editor::lb_gridClick() {
    const int row = lb_grid->currentRow();
    // The row is compared with the item count as well, because it is used directly as an index
    // into items.
    if (row < 0 || row >= work_grid->chart_item_count) return;
    editor_controls c = read_controls();
    item_texts t = read_texts();
    // show_item gets the present states and texts and changes them to those of the item; the lines
    // below copy the result back to the widgets.
    show_item(work_grid->items[static_cast<std::size_t>(row)], c, t);
    write_controls(c);
    // The item's formula becomes the current one, so a following change keeps it. The tree's
    // choice does not move, and taken_node_ still names the last node taken there.
    cur_formula = t.formula;
    e_zb_mm->setText(q(t.caption));
    m_zb_note->setPlainText(q(t.note));
    me_zbqzfrom->setText(q(t.range_from));
    me_zbqzto->setText(q(t.range_to));
    combo_tz_style->setCurrentIndex(t.feature_index);
}

void Tf_grid_editor::b_addClick() {
    // Without a current node no indicator was chosen, and cur_formula could be empty or left from
    // before.
    if (tv_zb->currentItem() == nullptr) {
        notify(no_indicator_message);
        return;
    }
    const auto item = item_from_controls(read_controls(), read_texts(), false);
    // Runs on success too: an empty message clears the marks of an earlier refusal.
    mark_item_boxes(item ? std::string() : item.error());
    if (!item) {
        notify(item.error());
        return;
    }
    // The item enters work_grid first, and the visible row follows only if that worked. A refused
    // append thus leaves rows and items equal in number.
    const auto added = append_chart_item(*work_grid, *item);
    if (!added) {
        notify(added.error());
        return;
    }
    lb_grid->addItem(q(item_line(*item)));
    m_zb_note->clear();
}

void Tf_grid_editor::b_modifyClick() {
    const int row = lb_grid->currentRow();
    // The selection is asked besides the row, so an item that is current but not highlighted is
    // not overwritten by accident.
    if (row < 0 || row >= work_grid->chart_item_count || lb_grid->selectedItems().isEmpty()) {
        notify(no_item_selected_message);
        return;
    }
    titem_data_info& old = work_grid->items[static_cast<std::size_t>(row)];
    // The old item is handed in along with the control values, and the result is a separate value.
    // It replaces the old one only after the checks, so a refusal leaves the chart's item whole.
    const auto item = item_from_controls(read_controls(), read_texts(), true, old);
    mark_item_boxes(item ? std::string() : item.error());
    if (!item) {
        notify(item.error());
        return;
    }
    old = *item;
    lb_grid->item(row)->setText(q(item_line(*item)));
}

void Tf_grid_editor::b_deleteClick() {
    const int row = lb_grid->currentRow();
    if (row < 0 || lb_grid->selectedItems().isEmpty()) return;
    // The item goes from work_grid first; if that is refused, the row stays and the two lists
    // still agree. The row taken from the list belongs to this method and is deleted.
    if (!delete_chart_item(*work_grid, row)) return;
    delete lb_grid->takeItem(row);
    m_zb_note->clear();
}

void Tf_grid_editor::b_clearClick() {
    // The count alone ends the list: entries past it stay in the array but are not shown or
    // reached through a row.
    work_grid->chart_item_count = 0;
    lb_grid->clear();
    m_zb_note->clear();
}

void Tf_grid_editor::move_item(int by) {
    const int row = lb_grid->currentRow();
    const int to = row + by;
    // The target row is not tested here. Moving row 0 up asks for a swap with -1, and the false
    // result of swap_chart_items ends the move before the visible list changes.
    if (row < 0 || !swap_chart_items(*work_grid, row, to)) return;
    QListWidgetItem* moved = lb_grid->takeItem(row);
    // Taking the row out first makes to the right place in both directions: from A B C, moving B
    // down leaves A C, and inserting at 2 gives A C B.
    lb_grid->insertItem(to, moved);
    // Keeps the moved item current, so pressing the button again moves the same item on.
    lb_grid->setCurrentRow(to);
}

void Tf_grid_editor::b_zbjgClick() {
    Tf_zbcook& cook = zbcook_dialog();
    // Hands the current formula over before exec; after OK the same field holds the processed one,
    // while cur_formula is still unchanged.
    cook.zb_text = cur_formula;
    if (cook.exec() != 1) return;
    std::int32_t lo = 0, hi = 0;
    // Compiling and scanning the history come before any box is written, so a formula that fails
    // leaves caption, formula and range as they were.
    if (!history_range(cook.zb_text, lo, hi)) {
        notify(formula_fault_message);
        return;
    }
    // The name of the processing is appended to the caption, so processing twice shows both names
    // in the order they were applied.
    e_zb_mm->setText(e_zb_mm->text() + cook.cb_style->currentText());
    cur_formula = cook.zb_text;
    me_zbqzfrom->setText(QString::number(lo));
    me_zbqzto->setText(QString::number(hi));
}

void Tf_grid_editor::b_nxzbClick() {
    Tf_zbchoose& chooser = indicator_choice_dialog();
    // The chooser opens on the present formula and caption, so confirming without a change brings
    // the same indicator back.
    chooser.e_zbcode->setText(q(cur_formula));
    chooser.e_zbname->setText(e_zb_mm->text());
    chooser.setWindowTitle("指标选择");
    chooser.mode = 0;
    if (chooser.exec() != 1) return;
    // Blanks are stripped before the check, so the text that is compiled is the same text that
    // becomes cur_formula.
    const std::string code = strip_blanks(s(chooser.e_zbcode->text()));
    std::int32_t lo = 0, hi = 0;
    if (!history_range(code, lo, hi)) {
        notify(formula_fault_message);
        return;
    }
    // Caption, formula and range change together, after the new code has proved usable.
    e_zb_mm->setText(chooser.e_zbname->text());
    cur_formula = code;
    me_zbqzfrom->setText(QString::number(lo));
    me_zbqzto->setText(QString::number(hi));
}

void Tf_grid_editor::b_wz_replaceClick() {
    Tf_wz_replace& d = wz_replace_dialog();
    d.setWindowTitle("替换文字编辑");
    // Must be set before exec, since the dialog loads its list from this path while it is being
    // shown.
    d.list_file_path = native_path(program_folder, "save\\wz_replace.txt");
    d.Edit1->setText(e_wz_replace->text());
    if (d.exec() != 1) return;
    // Only the edit line comes back; the list of texts has already been saved by the dialog's own
    // OK.
    e_wz_replace->setText(d.Edit1->text());
}

// Finds the box from the wording of the message: the two range messages are matched by their
// beginning, the empty instruction by the whole text. Changing the start of those messages
// elsewhere would lose the mark, though not the notice.
void Tf_grid_editor::mark_item_boxes(const std::string& message) {
    // the message of a refused item names its box
    QLineEdit* at_fault = nullptr;
    // rfind with position 0 tests for a prefix, so text following the named part, such as a
    // reason, does not matter.
    if (message.rfind("取值范围的起始值", 0) == 0) at_fault = me_zbqzfrom;
    if (message.rfind("取值范围的结束值", 0) == 0) at_fault = me_zbqzto;
    if (message == empty_instruction_message) at_fault = e_fbd_param;
    // All three boxes are written each time, so a mark moves to the box now at fault and is
    // cleared from the others. An empty message clears all three.
    for (QLineEdit* box : {me_zbqzfrom, me_zbqzto, e_fbd_param}) mark_box(box, box == at_fault ? q(message) : QString());
}

void Tf_grid_editor::b_okClick() {
    // a chart without a name cannot be found in the chart tree
    const QString name_message = e_grid_mm->text().trimmed().isEmpty() ? QStringLiteral("请输入图表名称。") : QString();
    // Also called with an empty text, which removes the mark once a name is given. A name of
    // blanks counts as none.
    mark_box(e_grid_mm, name_message);
    if (!name_message.isEmpty()) {
        e_grid_mm->setFocus();
        notify(name_message.toStdString());
        return;
    }
    // The same clamping as in showEvent, so the working copy returns to the slot it was taken
    // from, provided grid_index did not change while the dialog was open. Before this point
    // chart_system holds the old chart.
    const std::size_t slot = static_cast<std::size_t>(std::clamp(grid_index, 0, chart_slots - 1));
    chart_system->grids[slot] = *work_grid;
    done(1);
}

// As with the accessors below, the dialog is created on first use and then shared. References
// should be fetched anew for each opening, because an owner that is destroyed takes the dialog
// with it.
Tf_grid_editor& grid_editor_dialog() {
    static QPointer<Tf_grid_editor> d;
    return one_dialog(d);
}
Tf_ver_zsd_style_editor& class_editor_dialog() {
    static QPointer<Tf_ver_zsd_style_editor> d;
    return one_dialog(d);
}
Tf_zbcook& zbcook_dialog() {
    static QPointer<Tf_zbcook> d;
    return one_dialog(d);
}
Tf_wz_replace& wz_replace_dialog() {
    static QPointer<Tf_wz_replace> d;
    return one_dialog(d);
}

}  // namespace luvaro
