/*
 * Builds the dialogs in which a user composes a list of filter conditions and hands it back as a
 * text and a formula. Tf_adv_frame holds the list, the tolerance boxes and the buttons, and the
 * derived dialogs fill its choices page. On opening, the frame parses cond_text and cond_formula
 * into list_; adding or replacing asks the derived dialog for a line through choice_line, a
 * clicked row goes back to it through show_line, and OK turns the list into the two texts again.
 * The tolerance and the selected row live in widgets, so handlers reach list_ through
 * current_list, which copies them in first. A derived constructor fills its page before it calls
 * finish_layout.
 */
#include "combination/ui/advanced_builder_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include "analysis/ui/tf_zbpxz.h"
#include "combination/ui/filter_assistant_view.h"
#include "data/data_globals.h"
#include "indicators/indicator_patterns.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

namespace {

// Both directions go through UTF-8, which is what QString::fromStdString and toStdString use, so
// the Chinese captions and condition lines survive the round trip.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

constexpr const char* settings_filter = "过滤设置文件(*.fsf)";

// Returns the chosen path, or an empty string when the dialog is cancelled; b_saveClick takes the
// empty string as the sign to stop without writing.
QString ask_save(QWidget* owner, const QString& proposed) {
    QFileDialog dialog(owner, "保存文件", QDir::currentPath(), settings_filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

// Only a file that already exists can be chosen. As in ask_save, an empty string means the user
// cancelled, and the callers return without touching the list.
QString ask_open(QWidget* owner, const QString& filter) {
    QFileDialog dialog(owner, "打开文件", QDir::currentPath(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

// Makes a pair of small arrow buttons that report +1 or -1 to the callback. The pair knows nothing
// of the edit it stands beside: the caller's callback decides what is stepped and where it stops.
QWidget* up_down(QWidget* parent, const char* name, const std::function<void(int)>& step) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (int by : {1, -1}) {
        auto* b = new QToolButton(box);
        b->setArrowType(by > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(16, 11);
        // With auto-repeat a held button keeps emitting clicked, so the value runs on until the
        // button is let go.
        b->setAutoRepeat(true);
        // The callback and the direction are captured by value, because the reference parameter
        // and the loop variable are both gone by the time a button is clicked.
        QObject::connect(b, &QToolButton::clicked, box, [step, by] { step(by); });
        l->addWidget(b);
    }
    return box;
}

// Passing the list to the item's constructor already appends it, so callers must not add the
// returned item again.
QListWidgetItem* check_item(QListWidget* list, const QString& text) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for an item that has a check state, so the state is set explicitly
    // even though it is the unticked one.
    item->setCheckState(Qt::Unchecked);
    return item;
}

// Lays items out left to right in cells of the given width and 20 pixels of height, wrapping after
// the wanted number of columns.
QListWidget* check_list(QWidget* parent, const char* name, int columns, int width) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setGridSize(QSize(width, 20));
    // Room for the scroll bar and the frame is added to the columns. For 5 columns of 44 the cells
    // take 220 pixels; without the extra the fifth column would wrap to the next row.
    list->setFixedWidth(columns * width + list->verticalScrollBar()->sizeHint().width() + 6);
    return list;
}

// The one reading of a builder's check list: one flag per item, in order.
std::vector<bool> ticks(const QListWidget* list) {
    std::vector<bool> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->checkState() == Qt::Checked);
    return out;
}

// Item i ticked exactly when on(i).
void set_ticks(QListWidget* list, const std::function<bool(int)>& on) {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(on(i) ? Qt::Checked : Qt::Unchecked);
}

// 0 none, 1 all, 2 inverted.
void tick_all(QListWidget* list, int how) {
    // The present ticks are copied before any is changed, so inverting works from the state the
    // user saw. A how of 0 and of 1 ignores the copy.
    const std::vector<bool> now = ticks(list);
    set_ticks(list, [&](int i) { return how == 2 ? !now[static_cast<std::size_t>(i)] : how == 1; });
}

// The ticks of a list of match or hit counts 0..3.
std::array<bool, 4> ticked_counts(const QListWidget* list) {
    const std::vector<bool> t = ticks(list);
    std::array<bool, 4> c{};
    // The loop stops at the shorter of the two, so a list with fewer than four items leaves the
    // remaining flags false, and items past the fourth are not read.
    for (std::size_t i = 0; i < c.size() && i < t.size(); ++i) c[i] = t[i];
    return c;
}

// The match counts 0 up to what the play way's positions can reach.
void fill_match_counts(QListWidget* list) {
    const int max = advanced_match_count_max();
    // A maximum of n means n + 1 items, since 0 is a count too: a maximum of 3 gives the items 0,
    // 1, 2 and 3. When the number already fits, the list is left alone and its ticks stay.
    if (list->count() == max + 1) return;
    list->clear();
    for (int n = 0; n <= max; ++n) check_item(list, QString::number(n));
}

void show_counts(QListWidget* list, const std::array<bool, 4>& c) {
    // Item i stands for count i. An item past the fourth has no flag in the array and is unticked
    // instead of read out of bounds.
    set_ticks(list, [&](int i) { return i < 4 && c[static_cast<std::size_t>(i)]; });
}

// The box of the filter's sense, without a title of its own: its caption
// ［过滤操作］ stands over it as a label (a frame's title cuts the last bracket).
QGroupBox* sense_box(QWidget* parent, QRadioButton* retain, QRadioButton* remove) {
    // The two radio buttons are made by the frame with the dialog as parent. Adding them to this
    // layout moves them into the box, where they stay siblings and so keep excluding each other.
    auto* sense = new QGroupBox(parent);
    auto* sl = new QHBoxLayout(sense);
    sl->addWidget(new QLabel("符合条件的投注", sense));
    sl->addWidget(retain);
    sl->addWidget(remove);
    return sense;
}


}  // namespace

// ---------------------------------------------------------------- the frame

Tf_adv_frame::Tf_adv_frame(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // This page is left empty here. The derived constructor puts its own layout on it, and
    // finish_layout can measure the dialog only after that.
    choices = new QWidget(PageControl1);
    choices->setObjectName("TabSheet1");
    PageControl1->addTab(choices, "高级条件设置");

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    // The family name may be missing on a system; the TypeWriter hint then steers Qt to another
    // fixed-width font.
    QFont fixed("Monospace");
    fixed.setStyleHint(QFont::TypeWriter);
    ListBox1->setFont(fixed);
    ListBox1->setMinimumSize(300, 300);
    // itemClicked comes from the mouse, not from setCurrentRow, so rebuilding the list in
    // show_list does not by itself load a line into the choices.
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    l_total = new QLabel("0/0", this);
    l_total->setObjectName("l_total");

    // Made here because the lines of several builders carry this sense, but not placed here: the
    // derived dialog puts the pair in its own group or hides it. Retaining is the starting choice.
    rb_retain = new QRadioButton("保留", this);
    rb_retain->setObjectName("rb_retain");
    rb_retain->setChecked(true);
    rb_delete = new QRadioButton("滤除", this);
    rb_delete->setObjectName("rb_delete");

    cb_rc = new QCheckBox(this);
    cb_rc->setObjectName("cb_rc");
    e_rc_from = new QLineEdit("0", this);
    e_rc_from->setObjectName("e_rc_from");
    e_rc_from->setFixedWidth(40);
    e_rc_to = new QLineEdit("0", this);
    e_rc_to->setObjectName("e_rc_to");
    e_rc_to->setFixedWidth(40);
    // Both pairs go through the same step method, which keeps the bound at 0 or above. A bound
    // typed by hand is not limited here and is checked when OK is clicked.
    UpDown1 = up_down(this, "UpDown1", [this](int by) { step(e_rc_from, by); });
    UpDown2 = up_down(this, "UpDown2", [this](int by) { step(e_rc_to, by); });

    b_add = command_button(this, "b_add", "添加=>");
    b_replace = command_button(this, "b_replace", "替换>=");
    b_delete = command_button(this, "b_delete", "删除<=");
    b_clear = command_button(this, "b_clear", "全删<<");
    b_advance = new QToolButton(this);
    b_advance->setObjectName("b_advance");
    b_advance->setText("高级");
    pm1 = new QMenu(b_advance);
    pm1->setObjectName("pm1");
    N1 = pm1->addAction("过滤助手");
    N1->setObjectName("N1");
    b_advance->setMenu(pm1);
    b_advance->setPopupMode(QToolButton::InstantPopup);
    b_save = command_button(this, "b_save", "保存");
    b_load = command_button(this, "b_load", "调出");
    // OK's click is left to the caller, because b_okClick has to be able to keep the dialog open
    // when the tolerance is wrong. Cancel needs no check and ends the dialog through its modal
    // result.
    const ok_cancel_buttons buttons = ok_cancel_row(
        this, {.cancel_caption = "关闭", .ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;

    connect(b_add, &QPushButton::clicked, this, [this] { b_addClick(); });
    connect(b_replace, &QPushButton::clicked, this, [this] { b_replaceClick(); });
    connect(b_delete, &QPushButton::clicked, this, [this] { b_deleteClick(); });
    connect(b_clear, &QPushButton::clicked, this, [this] { b_clearClick(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(b_save, &QPushButton::clicked, this, [this] { b_saveClick(); });
    connect(b_load, &QPushButton::clicked, this, [this] { b_loadClick(); });
    connect(b_ok, &QPushButton::clicked, this, [this] { b_okClick(); });

    auto* l = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(PageControl1, 1);
    auto* mid = new QVBoxLayout;
    mid->addStretch();
    for (QWidget* w : {static_cast<QWidget*>(b_add), static_cast<QWidget*>(b_replace),
                       static_cast<QWidget*>(b_delete), static_cast<QWidget*>(b_clear),
                       static_cast<QWidget*>(b_advance)})
        mid->addWidget(w);
    mid->addStretch();
    top->addLayout(mid);
    auto* right = new QVBoxLayout;
    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel("当前序号/总数：", this));
    total->addWidget(l_total);
    total->addStretch();
    right->addLayout(total);
    right->addWidget(ListBox1, 1);
    top->addLayout(right, 1);
    l->addLayout(top, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(cb_rc);
    foot->addWidget(e_rc_from);
    foot->addWidget(UpDown1);
    foot->addWidget(new QLabel("<=本级容错<=", this));
    foot->addWidget(e_rc_to);
    foot->addWidget(UpDown2);
    foot->addSpacing(20);
    foot->addWidget(b_save);
    foot->addWidget(b_load);
    foot->addLayout(buttons.row, 1);
    l->addLayout(foot);
}

// Must come last in a derived constructor, since the size hint counts only what is in the layouts
// by then. The hint is raised to at least 720 by 420 and then fixed, so later changes to the page
// do not resize the dialog.
void Tf_adv_frame::finish_layout() { setFixedSize(sizeHint().expandedTo(QSize(720, 420))); }

// Moves the number in a tolerance box by one step. Text that does not start with a number counts
// as 0, so an up step on an empty box gives 1, and a down step from 0 stays at 0.
void Tf_adv_frame::step(QLineEdit* edit, int by) {
    std::int32_t v = 0;
    try {
        v = std::stoi(s(edit->text()));
    } catch (const std::exception&) {
        v = 0;
    }
    edit->setText(QString::number(std::max(0, v + by)));
}

// Reads the numbers of an edit or of a check list through the same parser, so both get the same
// range check and the same messages. On failure the box is marked, the user is told and the focus
// goes there; the caller gets nullopt and need not report again.
std::optional<std::vector<int>> Tf_adv_frame::read_numbers(QWidget* box, const std::string& caption, int lowest,
                                                           int highest) {
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        text = edit->text();
    } else if (auto* list = qobject_cast<QListWidget*>(box)) {
        // A check list is turned into the text a user would have typed: ticked items 1, 4 and 7
        // become "1 4 7 ". The captions therefore have to be plain numbers.
        const std::vector<bool> t = ticks(list);
        for (int i = 0; i < list->count(); ++i)
            if (t[static_cast<std::size_t>(i)]) text += list->item(i)->text() + " ";
    }
    auto numbers = read_number_box(s(text), caption, lowest, highest);
    if (!numbers) {
        mark_box(box, q(numbers.error()));
        notify(numbers.error());
        box->setFocus();
        return std::nullopt;
    }
    // A box that passes loses the mark left by an earlier failure.
    mark_box(box, {});
    return std::move(*numbers);
}

// Brings list_ up to date with the widgets and returns the list itself, not a copy, so changes
// made through the result stay. Because the tolerance widgets win over what list_ holds, code that
// assigns list_ as a whole must also write them back, as FormShow and b_loadClick do.
advanced_list& Tf_adv_frame::current_list() {
    list_.tolerant = cb_rc->isChecked();
    list_.from = s(e_rc_from->text());
    list_.to = s(e_rc_to->text());
    list_.selected = ListBox1->currentRow() < ListBox1->count() ? ListBox1->currentRow() : -1;
    // Qt can keep a current row that is not highlighted. Only a highlighted row counts as
    // selected, so that replace and delete act on a line the user can see is chosen.
    if (ListBox1->currentItem() == nullptr || !ListBox1->currentItem()->isSelected()) list_.selected = -1;
    return list_;
}

// Used by the import buttons of the derived dialogs. The lines go after one another through the
// same add as a single new line, and the view is rebuilt once at the end.
void Tf_adv_frame::add_imported_lines(const std::vector<advanced_line>& lines) {
    advanced_list& l = current_list();
    for (const advanced_line& line : lines) l.add(line);
    show_list();
    l_total->setText(q(advanced_count_text(l)));
}

// Rebuilds the view from list_, which is the master copy. It reads list_.selected directly:
// calling current_list here would take the selection from a view that has just been cleared.
void Tf_adv_frame::show_list() {
    // While this flag is set ListBox1Click returns at once, so a half-filled view cannot be taken
    // for a user's choice.
    filling_ = true;
    ListBox1->clear();
    for (const std::string& line : list_.lines) ListBox1->addItem(q(line));
    if (list_.selected >= 0 && list_.selected < ListBox1->count()) {
        ListBox1->setCurrentRow(list_.selected);
    } else {
        // A current row of -1 together with a cleared selection makes the next current_list report
        // no selected line.
        ListBox1->setCurrentRow(-1);
        ListBox1->clearSelection();
    }
    filling_ = false;
}

void Tf_adv_frame::showEvent(QShowEvent* e) {
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Loading the texts again at that moment would throw away the lines edited so
    // far.
    if (!e->spontaneous()) FormShow();
    QDialog::showEvent(e);
}

// Starts an editing session from cond_text and cond_formula. The derived dialog supplies
// line_formula, so the shared reader can get the formula of a line without knowing its format.
void Tf_adv_frame::FormShow() {
    const advanced_reading r = read_advanced_texts(cond_text, cond_formula, current_list(),
                                                   [this](std::string_view line) { return line_formula(line); });
    list_ = r.list;
    // No line is selected at the start, whatever the reader returned, which fits the "0/0" shown
    // and the emptied choices.
    list_.selected = -1;
    // The widgets are set from the list before anything calls current_list again; otherwise the
    // values left from the last opening would overwrite the ones just read.
    cb_rc->setChecked(list_.tolerant);
    e_rc_from->setText(q(list_.from));
    e_rc_to->setText(q(list_.to));
    show_list();
    l_total->setText("0/0");
    reset_choices();
    // The note comes last, so the user reads it with the list and the choices already filled in
    // behind it.
    if (!r.note.empty()) notify(r.note);
}

// Qt's accept and reject both end here, and so does closing the window, which means the list is
// emptied whichever way the dialog ends. Results have to be copied out of list_ before this call.
void Tf_adv_frame::done(int r) {
    QDialog::done(r);
    // The list lives from one opening to its closing only.
    list_.clear();
}

// The derived dialog builds the line and tells the user itself when the choices are incomplete, so
// an empty result just ends the click. The flag false asks for the messages worded for adding.
void Tf_adv_frame::b_addClick() {
    std::optional<advanced_line> line = choice_line(false);
    if (!line) return;
    advanced_list& l = current_list();
    l.add(std::move(*line));
    show_list();
    l_total->setText(q(advanced_count_text(l)));
}

// The selection is checked before the choices, so a user with no line selected hears about that
// first. The new line takes the place of the selected one.
void Tf_adv_frame::b_replaceClick() {
    advanced_list& l = current_list();
    if (l.selected < 0) {
        notify("请先在右边列表中选择要替换的条件。");
        return;
    }
    std::optional<advanced_line> line = choice_line(true);
    if (!line) return;
    l.replace(std::move(*line));
    show_list();
    if (replace_shows_count()) l_total->setText(q(advanced_count_text(l)));
}

// If the list still has a selected line after the removal, that line is loaded into the choices,
// so that the two sides of the dialog keep showing the same condition.
void Tf_adv_frame::b_deleteClick() {
    advanced_list& l = current_list();
    if (l.selected < 0) return;
    l.remove_selected();
    show_list();
    if (l.selected >= 0) show_line(l.lines[static_cast<std::size_t>(l.selected)]);
    l_total->setText(q(advanced_total_text(l)));
}

// Empties the lines without asking first. The choices on the left are not reset, so the condition
// just built can be added again.
void Tf_adv_frame::b_clearClick() {
    current_list().clear();
    show_list();
    l_total->setText("0/0");
}

// Loads the clicked line back into the choices, where it can be changed and written back with the
// replace button.
void Tf_adv_frame::ListBox1Click() {
    if (filling_) return;
    advanced_list& l = current_list();
    if (l.selected < 0) return;
    show_line(l.lines[static_cast<std::size_t>(l.selected)]);
    l_total->setText(q(advanced_total_text(l)));
}

// Checks the tolerance, then turns the list into the text and the formula that the caller reads
// after the dialog has closed. With a problem the dialog stays open and both texts keep their old
// values.
void Tf_adv_frame::b_okClick() {
    const advanced_list& l = current_list();
    const std::string problem = advanced_tolerance_problem(l);
    const tolerance_bound fault = advanced_tolerance_fault(l);
    QLineEdit* at_fault = fault == tolerance_bound::from ? e_rc_from : fault == tolerance_bound::to ? e_rc_to : nullptr;
    // Both boxes are visited, so the one not at fault loses its mark. A user who corrects the
    // lower bound and then gets the upper one wrong sees a single marked box.
    for (QLineEdit* box : {e_rc_from, e_rc_to}) mark_box(box, box == at_fault ? q(problem) : QString());
    if (!problem.empty()) {
        at_fault->setFocus();
        notify(problem);
        return;
    }
    const advanced_texts t = advanced_result(l);
    // The texts are stored before done is called, because done empties list_, the very list that l
    // refers to. The result 1 is QDialog::Accepted.
    cond_text = t.text;
    cond_formula = t.formula;
    done(1);
}

void Tf_adv_frame::b_saveClick() {
    // choose_save_file, when set, replaces the file dialog and gets the same proposed name, the
    // window title. Either way an empty answer means nothing is saved.
    const QString chosen = choose_save_file ? choose_save_file(windowTitle()) : ask_save(this, windowTitle());
    if (chosen.isEmpty()) return;
    const std::string path = filter_settings_file_name(s(chosen));
    try {
        // The list is written through current_list, so a tolerance typed a moment ago is saved as
        // well. A failure is reported and the list stays open for another try.
        write_filter_settings(path, current_list());
    } catch (const error& e) {
        notify(e.what());
    }
}

// Replaces the list with the one from a settings file; lines already in the list are not kept.
// When the file cannot be read, the message is shown and the present list remains.
void Tf_adv_frame::b_loadClick() {
    const QString chosen = choose_open_file ? choose_open_file() : ask_open(this, settings_filter);
    if (chosen.isEmpty()) return;
    const auto loaded = read_filter_settings(s(chosen));
    if (!loaded) {
        notify(loaded.error());
        return;
    }
    list_ = *loaded;
    list_.selected = -1;
    // The loaded tolerance has to reach the widgets here, since the next current_list copies them
    // back over list_.
    cb_rc->setChecked(list_.tolerant);
    e_rc_from->setText(q(list_.from));
    e_rc_to->setText(q(list_.to));
    show_list();
}

// ---------------------------------------------------------------- 数据类型

Tf_adv_datastyle::Tf_adv_datastyle(QWidget* parent) : Tf_adv_frame("数据类型", parent) {
    setObjectName("f_adv_datastyle");
    combo_style = new QComboBox(choices);
    combo_style->setObjectName("combo_style");
    // The names are added in the order of number_type_names, so the combo's index is the type
    // number that datastyle_classes and the other datastyle functions are given.
    for (std::string_view name : number_type_names()) combo_style->addItem(q(std::string(name)));
    clb_hm = new QListWidget(choices);
    clb_hm->setObjectName("clb_hm");
    clb_hm->setFlow(QListView::TopToBottom);
    clb_hm->setWrapping(true);
    clb_hm->setResizeMode(QListView::Adjust);
    clb_hm->setSpacing(3);
    clb_hm->setUniformItemSizes(true);
    clb_hm->setMinimumSize(230, 190);
    Button1 = command_button(choices, "Button1", "全选");
    Button2 = command_button(choices, "Button2", "全清");
    Button3 = command_button(choices, "Button3", "反选");
    connect(combo_style, &QComboBox::currentIndexChanged, this, [this] { combo_styleChange(); });
    connect(Button1, &QPushButton::clicked, this, [this] { set_all(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { set_all(0); });
    connect(Button3, &QPushButton::clicked, this, [this] { set_all(2); });

    auto* l = new QVBoxLayout(choices);
    l->addWidget(new QLabel("1、选择类型", choices));
    l->addWidget(combo_style);
    l->addWidget(new QLabel("2、选择取值", choices));
    auto* values = new QHBoxLayout;
    values->addWidget(clb_hm, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addStretch();
    values->addLayout(buttons);
    l->addLayout(values, 1);
    auto* sense = new QGroupBox("3、过滤操作", choices);
    auto* sl = new QHBoxLayout(sense);
    sl->addWidget(new QLabel("符合条件的投注", sense));
    sl->addWidget(rb_retain);
    sl->addWidget(rb_delete);
    l->addWidget(sense);
    // The first name became current before the change signal was connected, so the value list is
    // filled by this direct call.
    combo_styleChange();
    finish_layout();
}

// Lists the values of the chosen type, all unticked. Ticks belong to one type only and are lost
// when the type changes, so code that restores a line sets the type first and the ticks
// afterwards.
void Tf_adv_datastyle::combo_styleChange() {
    clb_hm->clear();
    QFont f = clb_hm->font();
    f.setPointSize(8);
    clb_hm->setFont(f);
    for (const std::string& c : datastyle_classes(combo_style->currentIndex())) check_item(clb_hm, q(c));
}

void Tf_adv_datastyle::set_all(int how) { tick_all(clb_hm, how); }

// The choice carries one flag per listed value, in list order. When no line can be made from it
// the user is told; replace only selects the wording of that message.
std::optional<advanced_line> Tf_adv_datastyle::choice_line(bool replace) {
    datastyle_choice c;
    c.retain = !rb_delete->isChecked();
    c.type = combo_style->currentIndex();
    c.ticked = ticks(clb_hm);
    std::optional<advanced_line> l = datastyle_line(c);
    if (!l) notify(replace ? "替换条件前请先选择好取值!" : "添加条件前请先选择好取值!");
    return l;
}

void Tf_adv_datastyle::show_line(const std::string& line) {
    const datastyle_choice c = read_datastyle_line(line, combo_style->currentIndex());
    (c.retain ? rb_retain : rb_delete)->setChecked(true);
    {
        // The signal is held back and the list rebuilt by the direct call below. That way it is
        // built exactly once, even when the line has the type already shown and no change signal
        // would come.
        const QSignalBlocker quiet(combo_style);
        combo_style->setCurrentIndex(c.type);
    }
    combo_styleChange();
    // A line may give fewer flags than the type has values; the values past its end are left
    // unticked.
    set_ticks(clb_hm, [&](int i) { return i < static_cast<int>(c.ticked.size()) && c.ticked[static_cast<std::size_t>(i)]; });
}

// Rebuilding the list clears its ticks. The type and the sense stay as they were, so reopening the
// dialog keeps them.
void Tf_adv_datastyle::reset_choices() { combo_styleChange(); }

std::optional<std::string> Tf_adv_datastyle::line_formula(std::string_view line) const {
    return datastyle_line_formula(line);
}

void Tf_adv_datastyle::N1Click() {
    const int type = combo_style->currentIndex();
    // The helper is opened for the type as a whole; neither the ticked values nor a selected line
    // is needed, unlike in the other builders.
    formula_filter_assistant(datastyle_helper_formula(type), q(std::string(number_type_names()[static_cast<std::size_t>(type)])),
                             q(datastyle_helper_title(type)));
}

// ---------------------------------------------------------------- 定位匹配

Tf_adv_dwpp::Tf_adv_dwpp(QWidget* parent) : Tf_adv_frame("定位匹配", parent) {
    setObjectName("f_adv_dwpp");
    auto* group = new QGroupBox("选择匹配号码", choices);
    auto* g = new QGridLayout(group);
    // The arrays are in position order, and the same index p picks the edit, its label, its button
    // and later its entry in dwpp_box_names.
    const char* edit_names[] = {"e_bai", "e_shi", "e_ge"};
    const char* button_names[] = {"Button4", "Button5", "Button6"};
    std::array<QLineEdit*, 3> edits{};
    std::array<QPushButton*, 3> pick{};
    for (int p = 0; p < 3; ++p) {
        edits[static_cast<std::size_t>(p)] = new QLineEdit(group);
        QLineEdit* e = edits[static_cast<std::size_t>(p)];
        e->setObjectName(edit_names[p]);
        // ";", "," and ":" would split the line when it is read back.
        connect(e, &QLineEdit::textChanged, e, [e](const QString& t) {
            const QString kept = q(position_edit_text(s(t)));
            if (kept != t) {
                // Setting the text would move the cursor to the end, so it is put back by the
                // number of characters removed. If "1;2" with the cursor at 2 becomes "12", the
                // cursor goes to 1.
                const int at = std::max(0, e->cursorPosition() - static_cast<int>(t.size() - kept.size()));
                // This emits textChanged again; the nested call ends as soon as the filter returns
                // the text unchanged.
                e->setText(kept);
                e->setCursorPosition(at);
            }
        });
        pick[static_cast<std::size_t>(p)] = command_button(group, button_names[p], "选号");
        connect(pick[static_cast<std::size_t>(p)], &QPushButton::clicked, this, [this, p] { pick_digits(p); });
        position_labels[static_cast<std::size_t>(p)] = new QLabel(group);
        position_labels[static_cast<std::size_t>(p)]->setObjectName(QString("l_position%1").arg(p + 1));
        g->addWidget(position_labels[static_cast<std::size_t>(p)], p, 0);
        g->addWidget(e, p, 1);
        g->addWidget(pick[static_cast<std::size_t>(p)], p, 2);
    }
    e_bai = edits[0];
    e_shi = edits[1];
    e_ge = edits[2];
    Button4 = pick[0];
    Button5 = pick[1];
    Button6 = pick[2];
    Button1 = command_button(group, "Button1", "全选");
    Button2 = command_button(group, "Button2", "全清");
    Button3 = command_button(group, "Button3", "反选");
    auto* all = new QHBoxLayout;
    all->addWidget(Button1);
    all->addWidget(Button2);
    all->addWidget(Button3);
    g->addLayout(all, 3, 0, 1, 3);
    connect(Button1, &QPushButton::clicked, this, [this] {
        for (QLineEdit* e : {e_bai, e_shi, e_ge}) e->setText(q(all_position_numbers()));
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        for (QLineEdit* e : {e_bai, e_shi, e_ge}) e->clear();
    });
    connect(Button3, &QPushButton::clicked, this, [this] {
        // Inverts the three boxes one by one, each from its own text, so a number missing in one
        // position is added there only.
        for (QLineEdit* e : {e_bai, e_shi, e_ge}) e->setText(q(inverted_digits(s(e->text()))));
    });

    clb_gs = new QListWidget(choices);
    clb_gs->setObjectName("clb_gs");
    clb_gs->setFlow(QListView::LeftToRight);
    clb_gs->setFixedHeight(30);
    b_dr = command_button(choices, "b_dr", "导入文件");
    connect(b_dr, &QPushButton::clicked, this, [this] { b_drClick(); });

    auto* l = new QVBoxLayout(choices);
    l->addWidget(group);
    l->addWidget(new QLabel("［匹配个数］", choices));
    l->addWidget(clb_gs);
    l->addWidget(new QLabel("［过滤操作］", choices));
    l->addWidget(sense_box(choices, rb_retain, rb_delete));
    auto* imp = new QHBoxLayout;
    imp->addStretch();
    imp->addWidget(b_dr);
    l->addLayout(imp);
    l->addStretch();
    // Runs before the size is fixed, because a layout leaves hidden widgets out of its size hint.
    name_boxes();
    finish_layout();
}

void Tf_adv_dwpp::showEvent(QShowEvent* e) {
    // the play way may have changed since the builder was made
    name_boxes();
    Tf_adv_frame::showEvent(e);
}

// Fits the page to the present play way: the match counts are refilled and the positions without a
// name are hidden. With two names the third label, edit and button disappear.
void Tf_adv_dwpp::name_boxes() {
    fill_match_counts(clb_gs);
    const std::vector<std::string> names = dwpp_box_names();
    const std::array<QLineEdit*, 3> edits{e_bai, e_shi, e_ge};
    const std::array<QPushButton*, 3> pick{Button4, Button5, Button6};
    for (std::size_t p = 0; p < 3; ++p) {
        const bool has = p < names.size();
        position_labels[p]->setText(has ? q(names[p]) : QString());
        for (QWidget* w : {static_cast<QWidget*>(position_labels[p]), static_cast<QWidget*>(edits[p]),
                           static_cast<QWidget*>(pick[p])})
            w->setVisible(has);
    }
}

std::array<bool, 4> Tf_adv_dwpp::counts() const { return ticked_counts(clb_gs); }

// Takes the boxes as they stand, without checking them. choice_line does the checks; N1Click uses
// the result directly.
dwpp_choice Tf_adv_dwpp::choice() const {
    dwpp_choice c;
    c.retain = !rb_delete->isChecked();
    c.bai = s(e_bai->text());
    c.shi = s(e_shi->text());
    c.ge = s(e_ge->text());
    c.counts = counts();
    return c;
}

std::optional<advanced_line> Tf_adv_dwpp::choice_line(bool replace) {
    const dwpp_choice c = choice();
    // On a digit game the digits 0..9, on a lotto the game's whole numbers.
    const bool lotto = main_max >= 10;
    const std::vector<std::string> names = dwpp_box_names();
    const std::array<QLineEdit*, 3> edits{e_bai, e_shi, e_ge};
    // Only the positions in use are checked, so a hidden box cannot block the line.
    for (std::size_t p = 0; p < names.size(); ++p) {
        QLineEdit* edit = edits[p];
        const std::string& caption = names[p];
        // The parsed numbers are dropped here: the call serves for its range check and its marking
        // of the box, while the line is built from the text already read into c.
        if (!read_numbers(edit, caption, lotto ? main_min : 0, lotto ? main_max : 9)) return std::nullopt;
        // the row keeps the text as typed: a number written twice is refused, not kept
        if (const std::string repeated = repeated_position_number(s(edit->text()), caption); !repeated.empty()) {
            mark_box(edit, q(repeated));
            edit->setFocus();
            notify(repeated);
            return std::nullopt;
        }
    }
    // The checks of single boxes come first, so a wrong number is marked where it stands before
    // the choice as a whole is judged.
    if (const std::string problem = dwpp_problem(c, replace); !problem.empty()) {
        notify(problem);
        return std::nullopt;
    }
    return dwpp_line(c);
}

// Fills the boxes from a line of the list. Setting the texts runs them through the same filter as
// typing does.
void Tf_adv_dwpp::show_line(const std::string& line) {
    const dwpp_choice c = read_dwpp_line(line);
    (c.retain ? rb_retain : rb_delete)->setChecked(true);
    e_bai->setText(q(c.bai));
    e_shi->setText(q(c.shi));
    e_ge->setText(q(c.ge));
    show_counts(clb_gs, c.counts);
}

void Tf_adv_dwpp::reset_choices() {
    e_bai->clear();
    e_shi->clear();
    e_ge->clear();
    tick_all(clb_gs, 0);
    e_bai->setFocus();
}

std::optional<std::string> Tf_adv_dwpp::line_formula(std::string_view line) const { return dwpp_line_formula(line); }

// Lets the user tick the numbers of one position in the shared value dialog. The dialog and the
// draw data are used by others too, so what is changed here for the call, the hidden check box and
// the current record, is put back afterwards.
void Tf_adv_dwpp::pick_digits(int position) {
    const std::vector<std::string> names = dwpp_box_names();
    if (position < 0 || static_cast<std::size_t>(position) >= names.size()) return;
    const QString name = q(names[static_cast<std::size_t>(position)]);
    QLineEdit* edit = position == 0 ? e_bai : position == 1 ? e_shi : e_ge;
    // The record number is remembered because the data is moved to its last record while the
    // dialog is open.
    const std::int32_t keep = working_draw_data.RecNo();
    working_draw_data.Last();
    Tf_getchoiceextend_plus& dialog = value_choice_dialog();
    // Positions count from 0 here and from 1 in the code: position 0 asks for "z_num1".
    dialog.zb_code = "z_num" + std::to_string(position + 1);
    dialog.e_zbmm->setText(name);
    dialog.setWindowTitle(name + "(取值选择)");
    if (f_zbpxz != nullptr && f_zbpxz->isVisible()) f_zbpxz->close();
    // The game's numbers: 0..9, or a lotto's whole numbers.
    const bool lotto = main_max >= 10;
    const int lowest = lotto ? main_min : 0, highest = lotto ? main_max : 9;
    dialog.SetValueRange(lowest, highest);
    dialog.cb_selfzbrc->hide();
    // The numbers already in the box are ticked beforehand, so the user changes the present pick
    // instead of starting from nothing.
    for (int d : position_digits(s(edit->text()))) dialog.set_ticked(d, true);
    if (dialog.exec() == 1) {
        std::vector<int> numbers;
        // Values outside the game's range are dropped before the text is written, so the box gets
        // only numbers that choice_line accepts as in range.
        for (std::int32_t v : dialog.ticked_values())
            if (v >= lowest && v <= highest) numbers.push_back(v);
        std::sort(numbers.begin(), numbers.end());
        edit->setText(q(number_box_text(numbers, highest)));
        // A mark from an earlier mistake no longer applies to the new text. A cancelled dialog
        // leaves both the text and the mark as they were.
        mark_box(edit, {});
    }
    dialog.cb_selfzbrc->show();
    // Record numbers start at 1. A remembered 0, as with no current record, or one past the
    // present count is not restored.
    if (keep >= 1 && keep <= working_draw_data.RecordCount()) working_draw_data.SetRecNo(keep);
}

// Turns the bets of a text file into lines, using the match counts and the sense set on the page.
// The counts are asked for before the file dialog opens, so the user does not pick a file in vain.
void Tf_adv_dwpp::b_drClick() {
    const std::array<bool, 4> c = counts();
    if (std::none_of(c.begin(), c.end(), [](bool b) { return b; })) {
        notify("导入文件前请先选择好匹配个数!");
        return;
    }
    const QString chosen = choose_import_file ? choose_import_file() : ask_open(this, "投注结果文件(*.txt)");
    if (chosen.isEmpty()) return;
    const auto lines = dwpp_import_file(s(chosen), c, !rb_delete->isChecked());
    if (!lines) {
        notify(lines.error());
        return;
    }
    add_imported_lines(*lines);
}

// A selected line is required, but what is analysed is the present state of the choices. They
// match the line after a click on it and differ once the user edits them.
void Tf_adv_dwpp::N1Click() {
    if (current_list().selected < 0) {
        notify("请先在右边列表中选择要分析的条件。");
        return;
    }
    const dwpp_choice c = choice();
    const QString title = q(dwpp_helper_title(c));
    formula_filter_assistant(dwpp_helper_formula(c), title, title);
}

// ---------------------------------------------------------------- 自由匹配

Tf_adv_zypp::Tf_adv_zypp(QWidget* parent) : Tf_adv_frame("自由匹配", parent) {
    setObjectName("f_adv_zypp");
    auto* group = new QGroupBox("选择组选复式", choices);
    clb_hm = check_list(group, "clb_hm", 2, 40);
    // Ten digits in two columns make five rows of 20 pixels; the 8 more leave room for the frame.
    clb_hm->setFixedHeight(5 * 20 + 8);
    // The digits are added in order, so the item index is the digit itself; choice and show_line
    // rely on that.
    for (int d = 0; d <= 9; ++d) check_item(clb_hm, QString::number(d));
    Button1 = command_button(group, "Button1", "全选");
    Button2 = command_button(group, "Button2", "全清");
    Button3 = command_button(group, "Button3", "反选");
    connect(Button1, &QPushButton::clicked, this, [this] { tick_all(clb_hm, 1); });
    connect(Button2, &QPushButton::clicked, this, [this] { tick_all(clb_hm, 0); });
    connect(Button3, &QPushButton::clicked, this, [this] { tick_all(clb_hm, 2); });
    auto* gl = new QHBoxLayout(group);
    gl->addWidget(clb_hm);
    auto* gb = new QVBoxLayout;
    gb->addWidget(Button1);
    gb->addWidget(Button2);
    gb->addWidget(Button3);
    gb->addStretch();
    gl->addLayout(gb);
    gl->addStretch();

    clb_gs = check_list(choices, "clb_gs", 4, 40);
    clb_gs->setFixedHeight(28);
    fill_match_counts(clb_gs);

    // These two buttons get a panel of their own because Qt groups radio buttons by parent. Beside
    // the retain and delete pair under one parent, choosing one would clear the other pair.
    auto* Panel1 = new QWidget(choices);
    Panel1->setObjectName("Panel1");
    rb_lj = new QRadioButton("累加", Panel1);
    rb_lj->setObjectName("rb_lj");
    rb_lj->setChecked(true);
    rb_notlj = new QRadioButton("不累加", Panel1);
    rb_notlj->setObjectName("rb_notlj");
    auto* pl = new QHBoxLayout(Panel1);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(new QLabel("重复号码匹配计数方式：", Panel1));
    pl->addWidget(rb_lj);
    pl->addWidget(rb_notlj);
    pl->addStretch();

    b_dr = command_button(choices, "b_dr", "导入文件");
    connect(b_dr, &QPushButton::clicked, this, [this] { b_drClick(); });

    auto* l = new QVBoxLayout(choices);
    l->addWidget(group);
    l->addWidget(new QLabel("［匹配个数］", choices));
    l->addWidget(clb_gs);
    l->addWidget(Panel1);
    l->addWidget(new QLabel("［过滤操作］", choices));
    l->addWidget(sense_box(choices, rb_retain, rb_delete));
    auto* imp = new QHBoxLayout;
    imp->addStretch();
    imp->addWidget(b_dr);
    l->addLayout(imp);
    l->addStretch();
    finish_layout();
}

void Tf_adv_zypp::showEvent(QShowEvent* e) {
    // the play way may have changed since the builder was made
    fill_match_counts(clb_gs);
    Tf_adv_frame::showEvent(e);
}

// Reads the ticks by position, digit d from item d. A digit without an item stays false.
zypp_choice Tf_adv_zypp::choice() const {
    zypp_choice c;
    c.retain = !rb_delete->isChecked();
    c.cumulative = rb_lj->isChecked();
    const std::vector<bool> t = ticks(clb_hm);
    for (std::size_t d = 0; d < c.digits.size() && d < t.size(); ++d) c.digits[d] = t[d];
    c.counts = ticked_counts(clb_gs);
    return c;
}

std::optional<advanced_line> Tf_adv_zypp::choice_line(bool replace) {
    // The choice as a whole is checked first, with the wording for adding or replacing; the digits
    // are then read through the common number check.
    zypp_choice c = choice();
    if (const std::string problem = zypp_problem(c, replace); !problem.empty()) {
        notify(problem);
        return std::nullopt;
    }
    const std::optional<std::vector<int>> digits = read_numbers(clb_hm, "组选复式", 0, 9);
    if (!digits) return std::nullopt;
    // The flags are rebuilt from the checked numbers. Each one was limited to 0 to 9, so it can be
    // used directly as an index.
    c.digits = {};
    for (int d : *digits) c.digits[static_cast<std::size_t>(d)] = true;
    return zypp_line(c);
}

void Tf_adv_zypp::show_line(const std::string& line) {
    const zypp_choice c = read_zypp_line(line);
    (c.retain ? rb_retain : rb_delete)->setChecked(true);
    (c.cumulative ? rb_lj : rb_notlj)->setChecked(true);
    set_ticks(clb_hm, [&](int d) { return d < 10 && c.digits[static_cast<std::size_t>(d)]; });
    show_counts(clb_gs, c.counts);
}

// Clears the digits and the match counts only; the sense and the way of counting repeated numbers
// stay as last chosen.
void Tf_adv_zypp::reset_choices() {
    tick_all(clb_hm, 0);
    tick_all(clb_gs, 0);
}

std::optional<std::string> Tf_adv_zypp::line_formula(std::string_view line) const { return zypp_line_formula(line); }

// Works like the import of the position builder, but the way of counting repeated numbers also
// goes into the lines.
void Tf_adv_zypp::b_drClick() {
    const std::array<bool, 4> c = ticked_counts(clb_gs);
    if (std::none_of(c.begin(), c.end(), [](bool b) { return b; })) {
        notify("导入文件前请先选择好匹配个数!");
        return;
    }
    const QString chosen = choose_import_file ? choose_import_file() : ask_open(this, "投注结果文件(*.txt)");
    if (chosen.isEmpty()) return;
    const auto lines = zypp_import_file(s(chosen), c, !rb_delete->isChecked(), rb_lj->isChecked());
    if (!lines) {
        notify(lines.error());
        return;
    }
    add_imported_lines(*lines);
}

// Needs a selected line, yet passes on the choices as they now stand, including changes made since
// the line was clicked.
void Tf_adv_zypp::N1Click() {
    if (current_list().selected < 0) {
        notify("请先在右边列表中选择要分析的条件。");
        return;
    }
    const zypp_choice c = choice();
    const QString title = q(zypp_helper_title(c));
    formula_filter_assistant(zypp_helper_formula(c), title, title);
}

// ---------------------------------------------------------------- 二码过滤

Tf_adv_2mgl::Tf_adv_2mgl(QWidget* parent) : Tf_adv_frame("二码过滤", parent) {
    setObjectName("f_adv_2mgl");
    // Whether the values are wanted is said by the hit counts.
    rb_retain->hide();
    rb_delete->hide();
    combo_style = new QComboBox(choices);
    combo_style->setObjectName("combo_style");
    fill_types();

    auto* GroupBox1 = new QGroupBox("2、选择二码", choices);
    GroupBox1->setObjectName("GroupBox1");
    clb_hm = check_list(GroupBox1, "clb_hm", 5, 44);
    clb_hm->setMinimumHeight(200);
    b_hm_all = command_button(GroupBox1, "b_hm_all", "全选");
    b_hm_clear = command_button(GroupBox1, "b_hm_clear", "全清");
    b_hm_reverse = command_button(GroupBox1, "b_hm_reverse", "反选");
    combo_pp = new QComboBox(GroupBox1);
    combo_pp->setObjectName("combo_pp");
    // The star comes first, so digit d sits at index d + 1; combo_ppChange subtracts the 1 again.
    combo_pp->addItem("*");
    for (int d = 0; d <= 9; ++d) combo_pp->addItem(QString::number(d));
    combo_ws_sel = new QComboBox(GroupBox1);
    combo_ws_sel->setObjectName("combo_ws_sel");
    for (std::string_view name : tail_class_names()) combo_ws_sel->addItem(q(std::string(name)));
    connect(b_hm_all, &QPushButton::clicked, this, [this] { set_all(1); });
    connect(b_hm_clear, &QPushButton::clicked, this, [this] { set_all(0); });
    connect(b_hm_reverse, &QPushButton::clicked, this, [this] { set_all(2); });
    connect(combo_style, &QComboBox::currentIndexChanged, this, [this] { combo_styleChange(); });
    // Chosen again, a pick ticks again (after 全清, say).
    connect(combo_pp, &QComboBox::activated, this, [this] { combo_ppChange(); });
    connect(combo_ws_sel, &QComboBox::activated, this, [this] { combo_ws_selChange(); });
    auto* gl = new QHBoxLayout(GroupBox1);
    gl->addWidget(clb_hm);
    auto* gb = new QVBoxLayout;
    gb->addWidget(b_hm_all);
    gb->addWidget(b_hm_clear);
    gb->addWidget(b_hm_reverse);
    gb->addWidget(new QLabel("［匹配选择］", GroupBox1));
    gb->addWidget(combo_pp);
    gb->addWidget(new QLabel("尾数", GroupBox1));
    gb->addWidget(combo_ws_sel);
    gb->addStretch();
    gl->addLayout(gb);

    clb_gs = check_list(choices, "clb_gs", 4, 40);
    clb_gs->setFixedHeight(28);

    auto* l = new QVBoxLayout(choices);
    l->addWidget(new QLabel("1、二码类型", choices));
    l->addWidget(combo_style);
    l->addWidget(GroupBox1, 1);
    l->addWidget(new QLabel("3、命中个数", choices));
    l->addWidget(clb_gs);
    // fill_types ran before the signal was connected, so the values and hit counts of the first
    // type are filled by this call.
    combo_styleChange();
    finish_layout();
}

// Brings the type list in line with the play way. If the types and their names are unchanged
// nothing is touched, and the user's pick survives reopening; otherwise the first type is chosen.
void Tf_adv_2mgl::fill_types() {
    std::vector<int> offered = twomgl_types();
    bool same = combo_style->count() == static_cast<int>(offered.size());
    for (int i = 0; same && i < combo_style->count(); ++i)
        same = combo_style->itemData(i).toInt() == offered[static_cast<std::size_t>(i)] &&
               combo_style->itemText(i) == q(twomgl_type_name(offered[static_cast<std::size_t>(i)]));
    if (same) return;
    // Clearing and refilling would emit several index changes. They are held back, so the caller
    // has to refresh the value list itself.
    const QSignalBlocker quiet(combo_style);
    combo_style->clear();
    // The type number is stored as item data, because the offered types need not run from 0 and
    // the index alone would not tell which one is meant.
    for (int type : offered) combo_style->addItem(q(twomgl_type_name(type)), type);
    combo_style->setCurrentIndex(combo_style->count() > 0 ? 0 : -1);
}

// Gives -1 when no type is offered or chosen, instead of the 0 that an empty item's data would
// convert to.
int Tf_adv_2mgl::current_type() const {
    return combo_style->currentIndex() < 0 ? -1 : combo_style->currentData().toInt();
}

void Tf_adv_2mgl::showEvent(QShowEvent* e) {
    // the play way may have changed since the builder was made: its types
    // and their names follow it
    const int before = combo_style->count();
    fill_types();
    if (before != combo_style->count() || clb_gs->count() != twomgl_count_max(current_type()) + 1) combo_styleChange();
    Tf_adv_frame::showEvent(e);
}

// Rebuilds the values and the hit counts for the chosen type and drops the ticks of both. Whoever
// restores a line calls this before setting ticks.
void Tf_adv_2mgl::combo_styleChange() {
    {
        const QSignalBlocker quiet(combo_pp);
        combo_pp->setCurrentIndex(0);
    }
    const int type = current_type();
    clb_hm->clear();
    // Values are shown with two digits, so 7 appears as "07". Reading the text back with toInt is
    // decimal and gives 7 again.
    for (int v : twomgl_values(type)) check_item(clb_hm, QString("%1").arg(v, 2, 10, QChar('0')));
    clb_gs->clear();
    for (int n = 0; n <= twomgl_count_max(type); ++n) check_item(clb_gs, QString::number(n));
}

void Tf_adv_2mgl::set_all(int how) { tick_all(clb_hm, how); }

// The star ticks everything. A digit adds the values that contain it to those already ticked, so
// picking 3 and then 5 leaves the values of both ticked.
void Tf_adv_2mgl::combo_ppChange() {
    const int pick = combo_pp->currentIndex();
    if (pick <= 0) {
        set_all(1);
        return;
    }
    const std::vector<int> values = twomgl_values_with_digit(current_type(), pick - 1);
    const std::vector<bool> now = ticks(clb_hm);
    set_ticks(clb_hm, [&](int i) {
        return now[static_cast<std::size_t>(i)] || std::ranges::find(values, clb_hm->item(i)->text().toInt()) != values.end();
    });
}

// Unlike the digit pick, this replaces the present ticks: a value is ticked exactly when its last
// digit is in the class, 37 being judged by its 7. The first entry changes nothing.
void Tf_adv_2mgl::combo_ws_selChange() {
    const int k = combo_ws_sel->currentIndex();
    if (k <= 0) return;  // 选号
    set_ticks(clb_hm, [&](int i) { return in_tail_class(k, clb_hm->item(i)->text().toInt() % 10); });
}

// The values are read from the item texts, not from the row numbers, because a type's values need
// not start at 0 or be consecutive.
std::vector<int> Tf_adv_2mgl::ticked_values() const {
    const std::vector<bool> t = ticks(clb_hm);
    std::vector<int> out;
    for (int i = 0; i < clb_hm->count(); ++i)
        if (t[static_cast<std::size_t>(i)]) out.push_back(clb_hm->item(i)->text().toInt());
    return out;
}

twomgl_choice Tf_adv_2mgl::choice() const {
    twomgl_choice c;
    c.type = current_type();
    c.values = ticked_values();
    c.counts = ticked_counts(clb_gs);
    return c;
}

// The ticked values pass two checks, the one for the choice as a whole and then the common range
// check, whose result is what goes into the line.
std::optional<advanced_line> Tf_adv_2mgl::choice_line(bool replace) {
    twomgl_choice c = choice();
    if (const std::string problem = twomgl_problem(c, replace); !problem.empty()) {
        notify(problem);
        return std::nullopt;
    }
    // The two-digit values of a type, 00..99.
    std::optional<std::vector<int>> values = read_numbers(clb_hm, "二码", 0, 99);
    if (!values) return std::nullopt;
    c.values = std::move(*values);
    return twomgl_line(c);
}

void Tf_adv_2mgl::show_line(const std::string& line) {
    const twomgl_choice c = read_twomgl_line(line);
    // a line of a type the play way cannot mean (from a settings file) is
    // not shown as one of its types
    const int at = combo_style->findData(c.type);
    if (c.type < 0 || at < 0) return;
    {
        const QSignalBlocker quiet(combo_style);
        combo_style->setCurrentIndex(at);
    }
    // Called directly because the signal was held back. It has to run before the ticks are set,
    // since it builds both lists anew.
    combo_styleChange();
    set_ticks(clb_hm, [&](int i) { return std::ranges::find(c.values, clb_hm->item(i)->text().toInt()) != c.values.end(); });
    show_counts(clb_gs, c.counts);
}

// Unticks the values and the hit counts. The type stays, so a reopened dialog still shows the one
// last used if it is on offer.
void Tf_adv_2mgl::reset_choices() {
    set_all(0);
    tick_all(clb_gs, 0);
}

std::optional<std::string> Tf_adv_2mgl::line_formula(std::string_view line) const {
    return twomgl_line_formula(line);
}

void Tf_adv_2mgl::N1Click() {
    if (current_list().selected < 0) {
        notify("请先在右边列表中选择要分析的条件。");
        return;
    }
    const twomgl_choice c = choice();
    // A selected line's ticks can be cleared before the helper is chosen.
    if (c.values.empty()) {
        notify("请先选择要分析的二码。");
        return;
    }
    const QString title = q(twomgl_helper_title(c));
    formula_filter_assistant(twomgl_helper_formula(c), title, title);
}

}  // namespace luvaro
