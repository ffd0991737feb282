/*
 * Runs a window that takes one indicator formula, chosen or typed, and opens an analysis view on
 * it, beside pages for editing the user's groups, browsing the system groups and searching.
 * Choices in the list or the tree end up in e_yyzb and e_zbmm, which b_okClick reads together with
 * the typed range. Group edits work on the global zbcollect and finish in indicators_changed,
 * which broadcasts the change and refills the list. Rows of cb_fz and lb_save serve as indexes
 * into the groups and their entries, so these widgets must be refilled whenever that data changes.
 */
#include "analysis/ui/tf_zbpx.h"

#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "analysis/custom_groups.h"
#include "analysis/ui/tf_fzsr.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "data/data_globals.h"
#include "indicators/formula_check.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/typed_memo.h"
#include "shell/shell_globals.h"

namespace luvaro {

Tf_zbpx* f_zbpx = nullptr;
namespace {

// This and s below convert between UTF-8 std::string, used by the data and formula functions, and
// QString, used by the widgets.
QString q(const std::string& s) { return QString::fromStdString(s); }

// A tree leaf shows the combined entry line; its bare code is stored under this role so that it
// need not be cut out of the text again.
constexpr int code_role = Qt::UserRole;

// Turns an error thrown by the work into a notice, so that it does not travel through Qt's event
// handling. Exceptions of other types are not caught here.
template <typename F>
void guarded(F&& f) {
    try {
        f();
    } catch (const error& e) {
        notify(e.what());
    }
}

std::string s(const QString& t) { return t.toStdString(); }

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
}

// The entry editor of 添加 and 修改: a formula and its name.
class entry_editor final : public QDialog {
public:
    explicit entry_editor(QWidget* parent) : QDialog(parent) {
        setObjectName("f_addselfzb");
        auto* form = new QFormLayout(this);
        e_gs = new QLineEdit(this);
        e_gs->setObjectName("e_gs");
        e_name = new QLineEdit(this);
        e_name->setObjectName("e_name");
        declare_text_box(e_gs, "公式");
        declare_text_box(e_name, "指标名称");
        form->addRow("指标公式：", e_gs);
        form->addRow("指标名称：", e_name);
        // Enter clicks ok, or the button that has the focus.
        const ok_cancel_buttons buttons =
            ok_cancel_row(this, {.ok_click = row_click::caller, .ok_default = true, .auto_default = true});
        form->addRow(buttons.row);
        b_ok = buttons.ok;
        connect(b_ok, &QPushButton::clicked, this, &entry_editor::b_okClick);
    }
    QLineEdit* e_gs;
    QLineEdit* e_name;
    QPushButton* b_ok;

private:
    // Closes only on a formula that compiles and a name; else the dialog stays
    // open on what was typed, the box at fault marked.
    void b_okClick() {
        const std::string code = e_gs->text().trimmed().toStdString();
        std::string code_message;
        // A formula without a fault leaves code_message empty, and an empty message means a good
        // box in the marking and in the loop below.
        if (const auto fault = user_formula_fault(code)) code_message = formula_fault_text(code, *fault);
        const std::string name_message = indicator_name_refusal(e_name->text().toStdString());
        // Both boxes are marked before either message is told, so two faults show at once and a
        // corrected box loses its mark.
        mark_box(e_gs, q(code_message));
        mark_box(e_name, q(name_message));
        // The formula comes first: with both boxes at fault the focus and the notice go to the
        // formula, while the name only carries its mark.
        for (const auto& [box, message] : {std::pair{e_gs, code_message}, std::pair{e_name, name_message}}) {
            if (message.empty()) continue;
            box->setFocus();
            notify(message);
            return;
        }
        accept();
    }
};

// The line editor of 简易编辑 and 编辑分组. With a check, ok closes only when
// the check takes the text; else the dialog stays open on what was typed.
class line_editor final : public QDialog {
public:
    explicit line_editor(QWidget* parent, std::function<bool(QPlainTextEdit*)> check = {})
        : QDialog(parent), check_(std::move(check)) {
        setObjectName("f_memo");
        auto* layout = new QVBoxLayout(this);
        memo = new QPlainTextEdit(this);
        memo->setObjectName("memo");
        layout->addWidget(memo);
        // Enter clicks ok, or the button that has the focus.
        const ok_cancel_buttons buttons = ok_cancel_row(
            this, {.ok_click = check_ ? row_click::caller : row_click::standard, .ok_default = true, .auto_default = true});
        if (check_)
            connect(buttons.ok, &QPushButton::clicked, this, [this] {
                if (check_(memo)) accept();
            });
        layout->addLayout(buttons.row);
        resize(480, 400);
    }
    QPlainTextEdit* memo;

private:
    std::function<bool(QPlainTextEdit*)> check_;
};

const QString group_file_filter = QStringLiteral("自定义指标(*.txt)");

}  // namespace

Tf_zbpx::Tf_zbpx(QWidget* parent) : module_window("指标管理", {WM_SETTINGSLOADED, WM_INDICATORSCHANGED}, parent) {
    setObjectName("f_zbpx");
    notice_label()->hide();
    auto* root = new QHBoxLayout;
    // The cast relies on module_window having installed a QVBoxLayout as its top layout; a
    // different layout there would make it invalid.
    static_cast<QVBoxLayout*>(layout())->addLayout(root, 1);

    // ---- the indicator to analyse
    auto* choose = new QGroupBox("指标剖析", this);
    auto* grid = new QGridLayout(choose);
    rb_yyzb = new QRadioButton("选择已有指标", choose);
    rb_yyzb->setObjectName("rb_yyzb");
    // setChecked does not emit clicked, so rb_yyzbClick does not run for the starting state. The
    // manual formula box and its helper button are therefore disabled by hand below, to match this
    // choice.
    rb_yyzb->setChecked(true);
    e_yyzb = new QLineEdit("z_num1", choose);
    e_yyzb->setObjectName("e_yyzb");
    e_yyzb->setReadOnly(true);
    rb_selfzb = new QRadioButton("手工编辑指标", choose);
    rb_selfzb->setObjectName("rb_selfzb");
    e_selfzb = new QLineEdit(choose);
    e_selfzb->setObjectName("e_selfzb");
    declare_text_box(e_selfzb, "公式");
    e_selfzb->setEnabled(false);
    b_fzsr = button(choose, "b_fzsr", " 辅助输入");
    b_fzsr->setEnabled(false);
    e_zbmm = new QLineEdit(choose);
    e_zbmm->setObjectName("e_zbmm");
    declare_text_box(e_zbmm, "自由文本：信号图的标题");
    me_zbqzfrom = new QLineEdit(choose);
    me_zbqzfrom->setObjectName("me_zbqzfrom");
    me_zbqzto = new QLineEdit(choose);
    me_zbqzto->setObjectName("me_zbqzto");
    // every key stays: the range is read whole at 开始剖析 (typed_value_range)
    for (QLineEdit* e : {me_zbqzfrom, me_zbqzto}) {
        declare_text_box(e, "指标取值范围：整数，两框都空为不限");
        e->setMaximumWidth(60);
    }
    b_ok = button(choose, "b_ok", "开始剖析    ");
    grid->addWidget(rb_yyzb, 0, 0);
    grid->addWidget(e_yyzb, 0, 1, 1, 3);
    // the formula gets a row of its own: beside its caption a narrow window
    // left it a few characters
    grid->addWidget(rb_selfzb, 1, 0);
    grid->addWidget(b_fzsr, 1, 3);
    grid->addWidget(e_selfzb, 2, 0, 1, 4);
    grid->addWidget(new QLabel("指标命名：", choose), 3, 0);
    grid->addWidget(e_zbmm, 3, 1, 1, 3);
    auto* range = new QHBoxLayout;
    range->addWidget(me_zbqzfrom);
    range->addWidget(new QLabel("<=指标取值范围<=", choose));
    range->addWidget(me_zbqzto);
    range->addStretch(1);
    grid->addLayout(range, 4, 0, 1, 4);
    grid->addWidget(b_ok, 5, 3);
    grid->setRowStretch(6, 1);
    root->addWidget(choose, 2);

    // ---- the pages
    pg_zbcollect = new QTabWidget(this);
    pg_zbcollect->setObjectName("pg_zbcollect");
    auto* custom = new QWidget(pg_zbcollect);
    auto* cl = new QVBoxLayout(custom);
    auto* group_row = new QHBoxLayout;
    group_row->addWidget(new QLabel("自定义指标分组：", custom));
    cb_fz = new QComboBox(custom);
    cb_fz->setObjectName("cb_fz");
    group_row->addWidget(cb_fz, 1);
    b_editfz = button(custom, "b_editfz", "编辑分组");
    group_row->addWidget(b_editfz);
    cl->addLayout(group_row);
    lb_save = new QListWidget(custom);
    lb_save->setObjectName("lb_save");
    cl->addWidget(lb_save, 1);
    auto* buttons = new QHBoxLayout;
    b_add = button(custom, "b_add", "添加");
    b_modify = button(custom, "b_modify", "修改");
    b_delete = button(custom, "b_delete", "删除");
    b_simplemodify = button(custom, "b_simplemodify", "简易编辑");
    b_dcselfzb = button(custom, "b_dcselfzb", "导出");
    b_drselfzb = button(custom, "b_drselfzb", "导入");
    // six buttons abreast: closer set, so the page fits the least width of the window
    buttons->setSpacing(3);
    for (QPushButton* b : {b_add, b_modify, b_delete, b_simplemodify, b_dcselfzb, b_drselfzb}) buttons->addWidget(b);
    cl->addLayout(buttons);
    pg_zbcollect->addTab(custom, "编辑自定义指标");

    auto* system = new QWidget(pg_zbcollect);
    auto* sl = new QVBoxLayout(system);
    tv_syszb = new QTreeWidget(system);
    tv_syszb->setObjectName("tv_syszb");
    tv_syszb->setHeaderHidden(true);
    sl->addWidget(tv_syszb);
    pg_zbcollect->addTab(system, "系统指标");

    auto* search = new QWidget(pg_zbcollect);
    auto* jl = new QGridLayout(search);
    rb_js_zbcode = new QRadioButton("按指标代码检索", search);
    rb_js_zbcode->setObjectName("rb_js_zbcode");
    rb_js_zbcode->setChecked(true);
    rb_js_zbcaption = new QRadioButton("按指标名称检索", search);
    rb_js_zbcaption->setObjectName("rb_js_zbcaption");
    e_js_zbcode = new QLineEdit(search);
    e_js_zbcode->setObjectName("e_js_zbcode");
    e_js_zbcaption = new QLineEdit(search);
    e_js_zbcaption->setObjectName("e_js_zbcaption");
    declare_text_box(e_js_zbcode, "自由文本：检索指标代码的字词");
    declare_text_box(e_js_zbcaption, "自由文本：检索指标名称的字词");
    b_js = button(search, "b_js", "开始检索");
    m_js_result = new QPlainTextEdit(search);
    m_js_result->setObjectName("m_js_result");
    m_js_result->setReadOnly(true);
    jl->addWidget(rb_js_zbcode, 0, 0);
    jl->addWidget(e_js_zbcode, 0, 1);
    jl->addWidget(rb_js_zbcaption, 1, 0);
    jl->addWidget(e_js_zbcaption, 1, 1);
    jl->addWidget(b_js, 2, 1, Qt::AlignRight);
    jl->addWidget(new QLabel("检索结果：", search), 3, 0);
    jl->addWidget(m_js_result, 4, 0, 1, 2);
    pg_zbcollect->addTab(search, "指标检索");
    pg_zbcollect->setCurrentIndex(page_custom);
    root->addWidget(pg_zbcollect, 3);

    // Both radio buttons share one handler, which finds out from rb_yyzb which of them is on. The
    // clicked signal comes from the user only, so code that checks a button must call the handler
    // itself.
    connect(rb_yyzb, &QRadioButton::clicked, this, &Tf_zbpx::rb_yyzbClick);
    connect(rb_selfzb, &QRadioButton::clicked, this, &Tf_zbpx::rb_yyzbClick);
    // A double click also arrives as a single click, so the handler may run twice; it sets the
    // same texts each time.
    connect(lb_save, &QListWidget::itemClicked, this, &Tf_zbpx::lb_saveClick);
    connect(lb_save, &QListWidget::itemDoubleClicked, this, &Tf_zbpx::lb_saveClick);
    connect(tv_syszb, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { tv_syszbChange(item); });
    connect(b_fzsr, &QPushButton::clicked, this, &Tf_zbpx::b_fzsrClick);
    connect(b_ok, &QPushButton::clicked, this, &Tf_zbpx::b_okClick);
    // activated is sent for a choice by the user, not for changes made by code, so refilling the
    // combo box does not call cb_fzChange halfway through.
    connect(cb_fz, &QComboBox::activated, this, &Tf_zbpx::cb_fzChange);
    connect(b_add, &QPushButton::clicked, this, &Tf_zbpx::b_addClick);
    connect(b_modify, &QPushButton::clicked, this, &Tf_zbpx::b_modifyClick);
    connect(b_delete, &QPushButton::clicked, this, &Tf_zbpx::b_deleteClick);
    connect(b_simplemodify, &QPushButton::clicked, this, &Tf_zbpx::b_simplemodifyClick);
    connect(b_editfz, &QPushButton::clicked, this, &Tf_zbpx::b_editfzClick);
    connect(b_dcselfzb, &QPushButton::clicked, this, &Tf_zbpx::b_dcselfzbClick);
    connect(b_drselfzb, &QPushButton::clicked, this, &Tf_zbpx::b_drselfzbClick);
    connect(b_js, &QPushButton::clicked, this, &Tf_zbpx::b_jsClick);
    // A tab change fills the page just brought to the front; while the window is hidden nothing is
    // loaded.
    connect(pg_zbcollect, &QTabWidget::currentChanged, this, [this](int) {
        if (isVisible()) refresh_active_page();
    });
    f_zbpx = this;
}

// Only this instance's own registration is withdrawn, so a window created later stays reachable
// through f_zbpx.
Tf_zbpx::~Tf_zbpx() {
    if (f_zbpx == this) f_zbpx = nullptr;
}

// A message for a page that is not in front is dropped, which loses nothing in a visible window:
// changing to that tab fills the page from the current data. With the search page in front both
// messages end here.
void Tf_zbpx::receive(change_message message) {
    // each message concerns one page only
    const int p = pg_zbcollect->currentIndex();
    if (message == WM_INDICATORSCHANGED && p != page_custom) return;
    if (message == WM_SETTINGSLOADED && p != page_system) return;
    module_window::receive(message);
}

void Tf_zbpx::follow_default_caption() {
    // The title follows the default indicator only while the user has left everything alone: the
    // title is still the one last put in, the code is still z_num1 and the existing-indicator
    // choice is on. A title typed by hand differs from default_caption_ and is kept.
    if (e_zbmm->text() != default_caption_ || e_yyzb->text() != "z_num1" || !rb_yyzb->isChecked()) return;
    // Fills the global current_indicator_info, which is read on the next line; no other
    // describe_indicator call may come between the two.
    describe_indicator("z_num1");
    default_caption_ = q(current_indicator_info.caption);
    e_zbmm->setText(default_caption_);
}

void Tf_zbpx::refresh_active_page() {
    module_window::refresh_active_page();
    follow_default_caption();
    // The search page has no case of its own, as its result changes only through b_jsClick.
    switch (pg_zbcollect->currentIndex()) {
        case page_custom: show_custom_page(); break;
        case page_system: show_system_page(); break;
        default: break;
    }
}

// ---------------------------------------------------------------- choosing

void Tf_zbpx::rb_yyzbClick() {
    // Going to manual editing resets the title and the range, so that limits typed for a listed
    // indicator do not carry over to a formula. Going back describes the code still standing in
    // e_yyzb. The text of the formula box is kept in both directions.
    if (rb_yyzb->isChecked()) {
        e_yyzb->setEnabled(true);
        describe_indicator(s(e_yyzb->text()));
        e_selfzb->setEnabled(false);
        b_fzsr->setEnabled(false);
    } else {
        e_zbmm->setText("自定义指标");
        me_zbqzfrom->clear();
        me_zbqzto->clear();
        e_yyzb->setEnabled(false);
        e_selfzb->setEnabled(true);
        b_fzsr->setEnabled(true);
    }
}

void Tf_zbpx::lb_saveClick() {
    // Checking the button from code sends no clicked signal, so the handler is called directly to
    // switch the boxes over.
    rb_yyzb->setChecked(true);
    rb_yyzbClick();
    QListWidgetItem* item = lb_save->currentItem();
    if (item == nullptr || !item->isSelected()) {
        notify("请在列表框中单击你要输入的内容");
        return;
    }
    // The row holds only display text, so code and caption are parsed back out of it;
    // parse_list_line must therefore understand what entry_line writes.
    const tzbcollect_node_data_type e = parse_list_line(s(item->text()));
    e_zbmm->setText(q(e.caption));
    e_yyzb->setText(q(e.code));
    // The former limits belonged to another indicator; two empty boxes mean no limit.
    me_zbqzfrom->clear();
    me_zbqzto->clear();
}

void Tf_zbpx::tv_syszbChange(QTreeWidgetItem* item) {
    // The current item can be null, for example in an emptied tree, and an item without a parent
    // is a group heading that carries no code.
    if (item == nullptr || item->parent() == nullptr) return;
    const std::string code = s(item->data(0, code_role).toString());
    const std::string text = s(item->text(0));
    const std::size_t blank = text.find(' ');
    e_yyzb->setText(q(code));
    // The title is the text before the first blank, so "abc def" gives "abc"; a text without a
    // blank falls back to the code.
    e_zbmm->setText(q(blank == std::string::npos ? code : text.substr(0, blank)));
}

void Tf_zbpx::b_fzsrClick() {
    Tf_fzsr& d = fzsr_dialog();
    // The input dialog is shared and still holds its last text, so it is emptied first. After OK
    // its text replaces the whole formula instead of being inserted into it.
    d.e_fzsr->clear();
    if (d.exec() == QDialog::Accepted) e_selfzb->setText(d.e_fzsr->text());
}

void Tf_zbpx::b_okClick() {
    guarded([this] {
        // The range is checked before anything is loaded: a reversed one
        // would open the view on empty count charts.
        const auto typed = typed_value_range(s(me_zbqzfrom->text()), s(me_zbqzto->text()));
        // The flag upper says which box is at fault. The other one gets an empty text, and after a
        // good range both do, so old marks go away.
        mark_box(me_zbqzfrom, !typed && !typed.error().upper ? q(typed.error().message) : QString());
        mark_box(me_zbqzto, !typed && typed.error().upper ? q(typed.error().message) : QString());
        if (!typed) {
            notify(typed.error().message);
            return;
        }
        Tf_zbpxz* view = standalone_zbpxz();
        if (view == nullptr) return;
        const std::string formula = analysis_formula(rb_yyzb->isChecked(), s(e_yyzb->text()), s(e_selfzb->text()));
        view->value_column = 10;
        // A missing range is passed on as two empty limits. The typed ends go in here, and the
        // ends that come back are the ones used below.
        const auto range =
            load_formula_column(formula, view->value_column, *typed ? std::optional((*typed)->from) : std::nullopt,
                                *typed ? std::optional((*typed)->to) : std::nullopt);
        // Without a range the view is not opened, and its limits and title stay as they were.
        if (!range) return;
        // The view takes the limits returned by the load, so it has definite ends even when the
        // user typed none.
        view->qz_from = range->from;
        view->qz_to = range->to;
        move_cursor_before_end();
        view->setWindowTitle(e_zbmm->text());
        view->zb_name = e_zbmm->text();
        view->status_panel0->setText(e_zbmm->text() + "的信号图");
        view->load_and_show_modal();
    });
}

// ---------------------------------------------------------------- custom groups

tzbcollect_node* Tf_zbpx::selected_group() {
    const int i = cb_fz->currentIndex();
    if (i < 0 || i >= zbcollect.user_count()) return nullptr;
    return &zbcollect.user_groups[static_cast<std::size_t>(i)];
}

// Rows are added in the order of the entries, so row i of the list is entry i of the group;
// changing and deleting depend on this. A selection outside the list, such as row 0 of an empty
// group, becomes -1, which is no current row.
void Tf_zbpx::fill_list(int select) {
    lb_save->clear();
    if (const tzbcollect_node* g = selected_group())
        for (const tzbcollect_node_data_type& e : g->entries) lb_save->addItem(q(entry_line(e)));
    if (select >= 0 && select < lb_save->count())
        lb_save->setCurrentRow(select);
    else
        lb_save->setCurrentRow(-1);
}

void Tf_zbpx::show_custom_page() {
    // Read before the box is cleared, since clearing also empties the current text. The group is
    // found again by name; if the name is gone the first group is taken, and without groups the
    // index is -1.
    const QString previous = cb_fz->currentText();
    cb_fz->clear();
    for (const tzbcollect_node& g : zbcollect.user_groups) cb_fz->addItem(q(g.name));
    const int keep = cb_fz->findText(previous);
    cb_fz->setCurrentIndex(keep >= 0 ? keep : (cb_fz->count() > 0 ? 0 : -1));
    fill_list(0);
}

void Tf_zbpx::cb_fzChange() { fill_list(0); }

// The broadcast may already refill this page through receive, and the direct call does it again in
// any case. Both leave row 0 current, so the wanted row is set last. A select outside the list,
// for example -1, leaves no row chosen.
void Tf_zbpx::indicators_changed(int select) {
    change_broadcast.BroadcastMessage(WM_INDICATORSCHANGED);
    // the page may not hear the broadcast (hidden, or not attached): the list
    // follows the edit in any case
    show_custom_page();
    if (select >= 0 && select < lb_save->count())
        lb_save->setCurrentRow(select);
    else
        lb_save->setCurrentRow(-1);
}

void Tf_zbpx::b_addClick() {
    tzbcollect_node* g = selected_group();
    if (g == nullptr) return;
    entry_editor d(this);
    d.setWindowTitle("添加自定义指标");
    if (d.exec() != QDialog::Accepted) return;
    // Asked again because exec runs an event loop, during which the groups may have been replaced
    // and the first pointer left dangling.
    g = selected_group();
    if (g == nullptr || !add_group_entry(*g, s(d.e_gs->text()), s(d.e_name->text()))) return;
    // The new entry is expected at the end: a group that now counts 5 selects row 4.
    indicators_changed(g->count() - 1);
}

void Tf_zbpx::b_modifyClick() {
    const int row = lb_save->currentRow();
    tzbcollect_node* g = selected_group();
    // The row is also held against the group itself, because it is about to be used as an index
    // into the entries and not only into the list.
    if (row < 0 || g == nullptr || row >= g->count()) {
        notify("请先在列表中点击你要修改的指标，再点击修改按钮。");
        return;
    }
    entry_editor d(this);
    d.setWindowTitle("修改自定义指标");
    // entry() counts from 1 while list rows count from 0, so row 0 reads entry(1).
    // modify_group_entry below is given the list row unchanged.
    d.e_gs->setText(q(g->entry(row + 1).code));
    d.e_name->setText(q(g->entry(row + 1).caption));
    if (d.exec() != QDialog::Accepted) return;
    modify_group_entry(*g, row, s(d.e_gs->text()), s(d.e_name->text()));
    indicators_changed(row);
}

void Tf_zbpx::b_deleteClick() {
    const int row = lb_save->currentRow();
    tzbcollect_node* g = selected_group();
    if (row < 0 || g == nullptr || row >= g->count()) {
        notify("请先在列表中点击你要删除的指标，再点击删除按钮。");
        return;
    }
    // The argument is evaluated first, so the entry is gone before the broadcast goes out. The
    // value returned by the deletion is the row to select next.
    indicators_changed(delete_group_entry(*g, row));
}

void Tf_zbpx::b_simplemodifyClick() {
    if (selected_group() == nullptr) return;
    // No check is passed, so OK closes the editor at once and the text is judged afterwards by
    // replace_group_entries. If that refuses, nothing is broadcast and the list is not refilled.
    line_editor d(this);
    d.setWindowTitle("简易编辑");
    // a line an indicator, as many as a group holds (and blank lines between)
    declare_memo(d.memo, QString(), "简易编辑的指标列表", zbcollect_group_capacity + 100, 200000);
    QStringList lines;
    for (int i = 0; i < lb_save->count(); ++i) lines << lb_save->item(i)->text();
    d.memo->setPlainText(lines.join('\n'));
    if (d.exec() != QDialog::Accepted) return;
    tzbcollect_node* g = selected_group();
    if (g == nullptr || !replace_group_entries(*g, s(d.memo->toPlainText()))) return;
    indicators_changed(0);
}

void Tf_zbpx::b_editfzClick() {
    std::optional<group_edit> edit;
    // the dialog stays open on a refused text and on No to dropping groups
    line_editor d(this, [&](QPlainTextEdit* memo) {
        // a pasted megabyte is refused by its size before it is copied or split
        if (const int chars = memo->document()->characterCount();
            static_cast<std::size_t>(chars) > max_group_memo_chars) {
            notify(group_memo_too_long_text(static_cast<std::size_t>(chars)));
            return false;
        }
        // The result is stored in the outer variable, as the check itself can only answer yes or
        // no. A refused text leaves it empty, which keeps the dialog open.
        edit = ask_group_edit(zbcollect.user_groups, s(memo->toPlainText()));
        return edit.has_value();
    });
    d.setWindowTitle("编辑分组");
    // a name a line: its room is its characters
    declare_memo(d.memo, QString(), "编辑分组", static_cast<int>(max_group_memo_chars) + 1,
                 static_cast<int>(max_group_memo_chars), group_memo_too_long_text);
    QStringList lines;
    for (const tzbcollect_node& g : zbcollect.user_groups) lines << q(g.name);
    d.memo->setPlainText(lines.join('\n'));
    if (d.exec() != QDialog::Accepted || !edit) return;
    // the group chosen before stays chosen, wherever its line went
    const int keep = cb_fz->currentIndex();
    // carried[j] is the old index of the group now at place j. If the third of three groups is
    // moved to the top, carried is 2, 0, 1; with keep at 2 the loop finds j = 0, so the first row
    // is chosen. A group that was dropped is not found and chosen stays -1.
    int chosen = -1;
    for (std::size_t j = 0; j < edit->carried.size(); ++j)
        if (keep >= 0 && edit->carried[j] == static_cast<std::size_t>(keep)) chosen = static_cast<int>(j);
    // Replaces the vector, so pointers obtained earlier from selected_group must not be used after
    // this.
    zbcollect.user_groups = std::move(edit->groups);
    // The box is rebuilt before indicators_changed because show_custom_page finds the chosen group
    // again by its text. With the old names still in the box, a renamed group would be lost and
    // the first one taken.
    cb_fz->clear();
    for (const tzbcollect_node& g : zbcollect.user_groups) cb_fz->addItem(q(g.name));
    cb_fz->setCurrentIndex(chosen >= 0 ? chosen : (cb_fz->count() > 0 ? 0 : -1));
    indicators_changed(0);
}

void Tf_zbpx::export_to(const QString& path) {
    std::vector<std::string> lines;
    // The lines are taken from the list on screen, so what is written is the group chosen at the
    // moment in the form in which it is shown.
    for (int i = 0; i < lb_save->count(); ++i) lines.push_back(s(lb_save->item(i)->text()));
    guarded([&] { export_group_file(export_file_name(s(path)), lines); });
}

void Tf_zbpx::import_from(const QString& path) {
    tzbcollect_node* g = selected_group();
    if (g == nullptr) return;
    // When the import reports failure no change is broadcast and the list stays as it is.
    if (!import_group_file(s(path), *g)) return;
    indicators_changed(0);
}

void Tf_zbpx::b_dcselfzbClick() {
    const QString name = QFileDialog::getSaveFileName(this, "保存自定义指标", q(program_file("save/")), group_file_filter);
    // The file dialog returns an empty name on cancel, and nothing is written then.
    if (!name.isEmpty()) export_to(name);
}

void Tf_zbpx::b_drselfzbClick() {
    const QString name =
        QFileDialog::getOpenFileName(this, "打开自定义指标存储文件", q(program_file("save/")), group_file_filter);
    if (!name.isEmpty()) import_from(name);
}

// ---------------------------------------------------------------- system groups and search

void Tf_zbpx::show_system_page() {
    // Clearing the tree and setting its current item would otherwise run tv_syszbChange and
    // overwrite the code and title already chosen on the left. With the signals held back, the
    // first leaf is highlighted without being taken over.
    const QSignalBlocker block(tv_syszb);
    tv_syszb->clear();
    for (const tzbcollect_node& group : zbcollect.system_groups) {
        auto* top = new QTreeWidgetItem(tv_syszb, QStringList{q(group.name)});
        for (const tzbcollect_node_data_type& e : group.entries) {
            auto* leaf = new QTreeWidgetItem(top, QStringList{q(entry_line(e))});
            leaf->setData(0, code_role, q(e.code));
        }
    }
    // The first group may have no entries, so its child count is tested before child 0 is used.
    if (tv_syszb->topLevelItemCount() > 0 && tv_syszb->topLevelItem(0)->childCount() > 0) {
        tv_syszb->topLevelItem(0)->setExpanded(true);
        tv_syszb->setCurrentItem(tv_syszb->topLevelItem(0)->child(0));
    }
}

void Tf_zbpx::b_jsClick() {
    // Read once, so that the box the words come from and the kind of search always agree.
    const bool by_code = rb_js_zbcode->isChecked();
    const std::string text = s(by_code ? e_js_zbcode->text() : e_js_zbcaption->text());
    m_js_result->clear();
    m_js_result->setPlainText(q(search_indicator(text, by_code)));
    // Puts the cursor at the start, so that a long result is shown from its first line.
    m_js_result->moveCursor(QTextCursor::Start);
}

}  // namespace luvaro
