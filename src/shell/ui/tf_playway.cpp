/*
 * Edits a list of text lines, each made of a name and a position string, and picks one of them for
 * use. Clicking a line splits it into the two edits; add and modify check the edits and join them
 * into a line again. The list widget is the working copy and stored_lines_ the last state known to
 * be in the file. Both OK and cancel end in done(), which either saves the working copy or
 * rebuilds it from stored_lines_. The checks depend on the main number count of current_game at
 * the moment they run.
 */
#include "shell/ui/tf_playway.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

#include "data/data_globals.h"
#include "platform/ui/dialog_owner.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/typed_box.h"
#include "shell/playway_list.h"
#include "shell/shell_globals.h"

namespace luvaro {

Tf_playway* f_playway = nullptr;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

Tf_playway::Tf_playway(QWidget* parent) : QDialog(parent) {
    setObjectName("f_playway");
    setWindowTitle("玩法设置(双击列表可进行快速选择)");
    auto* main = new QHBoxLayout(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    main->addWidget(ListBox1, 1);

    auto* right = new QVBoxLayout;
    auto* edits = new QGridLayout;
    e_name = new QLineEdit(this);
    e_name->setObjectName("e_name");
    e_site = new QLineEdit(this);
    e_site->setObjectName("e_site");
    declare_text_box(e_name, "玩法名称");
    declare_text_box(e_site, "网址");
    edits->addWidget(new QLabel("玩法名称", this), 0, 0);
    edits->addWidget(e_name, 0, 1);
    edits->addWidget(new QLabel("数据位置", this), 1, 0);
    edits->addWidget(e_site, 1, 1);
    right->addLayout(edits);
    auto button = [this](const char* name, const char* caption) { return command_button(this, name, caption); };
    b_add = button("b_add", "添加");
    b_modify = button("b_modify", "修改");
    b_delete = button("b_delete", "删除");
    b_up = button("b_up", "上移");
    b_down = button("b_down", "下移");
    const ok_cancel_buttons closing =
        ok_cancel_row(this, {.ok_click = row_click::caller, .cancel_click = row_click::caller});
    b_ok = closing.ok;
    b_cancel = closing.cancel;
    auto* list_commands = new QGridLayout;
    list_commands->addWidget(b_add, 0, 0);
    list_commands->addWidget(b_modify, 0, 1);
    list_commands->addWidget(b_delete, 0, 2);
    list_commands->addWidget(b_up, 1, 0);
    list_commands->addWidget(b_down, 1, 1);
    right->addLayout(list_commands);
    right->addStretch();
    right->addLayout(closing.row);
    main->addLayout(right);

    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    connect(b_add, &QPushButton::clicked, this, &Tf_playway::b_addClick);
    connect(b_modify, &QPushButton::clicked, this, &Tf_playway::b_modifyClick);
    connect(b_delete, &QPushButton::clicked, this, &Tf_playway::b_deleteClick);
    connect(b_up, &QPushButton::clicked, this, &Tf_playway::b_upClick);
    connect(b_down, &QPushButton::clicked, this, &Tf_playway::b_downClick);
    connect(b_ok, &QPushButton::clicked, this, &Tf_playway::b_okClick);
    // A mark from a failed check goes away as soon as the text changes, whether by typing or by
    // picking another line in the list.
    connect(e_site, &QLineEdit::textChanged, this, [this] { mark_box(e_site, {}); });
    connect(e_name, &QLineEdit::textChanged, this, [this] { mark_box(e_name, {}); });
    connect(b_cancel, &QPushButton::clicked, this, &Tf_playway::b_cancelClick);
    resize(520, 320);

    try {
        stored_lines_ = load_playway_list(game_table[current_game].main_count);
        for (const std::string& line : stored_lines_) ListBox1->addItem(q(line));
    } catch (const error& e) {
        // stored_lines_ is still empty here. The flag stays set for the life of the dialog and
        // keeps done() from writing over a file whose lines were never seen.
        list_refused_ = true;
        notify(e.what());
    }
    f_playway = this;
}

Tf_playway::~Tf_playway() {
    if (f_playway == this) f_playway = nullptr;
}

std::vector<std::string> Tf_playway::lines() const {
    std::vector<std::string> out;
    for (int i = 0; i < ListBox1->count(); ++i) out.push_back(ListBox1->item(i)->text().toStdString());
    return out;
}

void Tf_playway::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ListBox1->setFocus();
}

// Also runs as the first half of a double click. Without a current item the edits keep their text.
void Tf_playway::ListBox1Click() {
    const QListWidgetItem* item = ListBox1->currentItem();
    if (item == nullptr) return;
    const playway_item p = split_playway_line(item->text().toStdString());
    e_name->setText(q(p.name));
    e_site->setText(q(p.site));
}

// The edits must be filled first, because b_okClick checks e_site and not the list. A line whose
// positions do not suit the current game therefore leaves the dialog open.
void Tf_playway::ListBox1DblClick() {
    ListBox1Click();
    b_okClick();
}

// Checks both edits and returns true only if both pass. Each box is marked or cleared, but only
// the first problem is told, the name before the positions, and the focus goes to that box.
bool Tf_playway::typed_line_taken() {
    const std::string name(trim_blanks(e_name->text().toStdString()));
    // The list keeps a name and its positions apart by the first blank.
    std::string name_message;
    if (name.empty())
        name_message = "玩法名称不能为空！";
    else if (name.find_first_of(" \t") != std::string::npos)
        name_message = "玩法名称不能含空格，“" + name + "”不行。";
    const std::string site_message =
        check_playway_site(e_site->text().toStdString(), game_table[current_game].main_count);
    mark_box(e_name, q(name_message));
    mark_box(e_site, q(site_message));
    for (const auto& [box, message] : {std::pair{e_name, name_message}, std::pair{e_site, site_message}}) {
        if (message.empty()) continue;
        box->setFocus();
        notify(message);
        return false;
    }
    return true;
}

void Tf_playway::b_addClick() {
    if (!typed_line_taken()) return;
    ListBox1->addItem(q(make_playway_line(e_name->text().toStdString(), e_site->text().toStdString())));
}

// The selection is tested before the edits, so without a selected line the user hears only about
// that and no box is marked.
void Tf_playway::b_modifyClick() {
    QListWidgetItem* item = ListBox1->currentItem();
    if (item == nullptr) {
        notify("请先在左边列表中选中要修改的条目！");
        return;
    }
    if (!typed_line_taken()) return;
    item->setText(q(make_playway_line(e_name->text().toStdString(), e_site->text().toStdString())));
}

void Tf_playway::b_deleteClick() {
    const int row = ListBox1->currentRow();
    if (ListBox1->currentItem() == nullptr || row < 0) {
        notify("请先在左边列表中选中要删除的条目！");
        return;
    }
    // takeItem removes the item from the list and hands its ownership over, so it has to be
    // deleted here.
    delete ListBox1->takeItem(row);
}

// Moves the current line by step, -1 for up and 1 for down; message is told when no line is
// selected. At either end nothing happens: with 3 lines, row 0 moved up gives -1 and row 2 moved
// down gives 3, both out of range.
void Tf_playway::move_selected(int step, const char* message) {
    const int row = ListBox1->currentRow();
    if (ListBox1->currentItem() == nullptr || row < 0) {
        notify(message);
        return;
    }
    const int to = row + step;
    if (to < 0 || to >= ListBox1->count()) return;
    QListWidgetItem* item = ListBox1->takeItem(row);
    // The item is already out of the list, so the index is its final row: row 1 of 3 moved down is
    // put at 2, the end of the two lines left. The list owns it again from here.
    ListBox1->insertItem(to, item);
    // The selection follows the moved line, so repeated presses keep moving the same one.
    ListBox1->setCurrentRow(to);
}

void Tf_playway::b_upClick() { move_selected(-1, "请先在左边列表中选中要上移的条目！"); }

void Tf_playway::b_downClick() { move_selected(1, "请先在左边列表中选中要下移的条目！"); }

// Checks only the positions, not the name. The edits are not added to the list here; accept()
// leads to done(), which saves what the list holds.
void Tf_playway::b_okClick() {
    const std::string message = check_playway_site(e_site->text().toStdString(), game_table[current_game].main_count);
    mark_box(e_site, q(message));
    if (!message.empty()) {
        notify(message);
        return;
    }
    accept();
}

void Tf_playway::b_cancelClick() { reject(); }

// The base class closes the dialog first, so a message about a failed save comes after it.
void Tf_playway::done(int result) {
    QDialog::done(result);
    if (result != QDialog::Accepted) {
        // 取消 keeps the list as the file holds it
        ListBox1->clear();
        for (const std::string& line : stored_lines_) ListBox1->addItem(q(line));
        return;
    }
    // an unchanged list is not written, nor one whose file could not be read;
    // 原始玩法 following the game in hand is no change
    const std::vector<std::string> now = lines();
    // The lines are compared in order, so moving a line counts as a change even when no text
    // differs.
    if (list_refused_ || now == stored_lines_ ||
        now == playway_lines_for_game(stored_lines_, game_table[current_game].main_count))
        return;
    try {
        save_playway_list(lines());
        // Reached only when the save did not throw. After a failure stored_lines_ keeps the old
        // lines, so the next OK tries to save again and a cancel goes back to them.
        stored_lines_ = lines();
    } catch (const error& e) {
        notify(e.what());
    }
}

Tf_playway& playway_dialog() { return first_use_dialog(f_playway); }

}  // namespace luvaro
