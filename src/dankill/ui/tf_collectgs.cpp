/*
 * Keeps a list of formulas that the user types or that collect passes in, and moves it to and from
 * text files. Both ways of adding run through typed_formula, which checks the text in e_add and
 * marks the box when it is refused. The list widget itself is the only store: formulas reads it
 * back for saving, and the window title shows its count. The file dialogs are free functions, so
 * other windows can ask for formula sets too.
 */
#include "dankill/ui/tf_collectgs.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dankill/formula_collection.h"
#include "data/data_globals.h"
#include "indicators/formula_check.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

// Set by the constructor and reset by the destructor, so it is null whenever no window exists.
Tf_collectgs* f_collectgs = nullptr;

namespace {

constexpr const char* set_filter = "公式集文件(*.txt)";

}  // namespace

// Opening requires an existing file, while saving also accepts a new name.
std::optional<std::string> ask_save_folder_file(QWidget* parent, const char* title, const char* filter, bool save) {
    QFileDialog dialog(parent, QString::fromUtf8(title), QString::fromStdString(program_file("save")),
                       QString::fromUtf8(filter));
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    std::string name = dialog.selectedFiles().first().toStdString();
    // Only a save name is completed: "a" becomes "a.txt". A file picked for opening keeps its name
    // exactly.
    if (save) name = with_txt_extension(std::move(name));
    return name;
}

std::optional<std::string> ask_formula_set_to_save(QWidget* parent) {
    return ask_save_folder_file(parent, "保存公式集", set_filter, true);
}
std::optional<std::vector<std::string>> open_formula_set(QWidget* parent, std::string* chosen) {
    const std::optional<std::string> path = ask_save_folder_file(parent, "打开公式集文件", set_filter, false);
    if (!path) return std::nullopt;
    // Stored before the file is read, so the caller has the path even when reading fails; after a
    // cancel it stays untouched.
    if (chosen != nullptr) *chosen = *path;
    try {
        return read_formula_set(*path);
    } catch (const error& e) {
        notify(e.what());
        return std::nullopt;
    }
}

Tf_collectgs::Tf_collectgs(QWidget* parent) : QDialog(parent) {
    f_collectgs = this;
    setObjectName("f_collectgs");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    l_gs = new QListWidget(this);
    l_gs->setObjectName("l_gs");
    layout->addWidget(l_gs, 1);
    e_add = new QLineEdit(this);
    e_add->setObjectName("e_add");
    declare_text_box(e_add, "公式");
    layout->addWidget(e_add);
    auto* buttons = new QGridLayout;
    b_add = command_button(this, "b_add", "添加");
    b_modify = command_button(this, "b_modify", "修改");
    b_delete = command_button(this, "b_delete", "删除");
    b_clear = command_button(this, "b_clear", "清空");
    b_save = command_button(this, "b_save", "保存");
    b_load = command_button(this, "b_load", "载入");
    // Fills rows of three: the fifth button has at = 4 and goes to row 1, column 1.
    int at = 0;
    for (QPushButton* b : {b_add, b_modify, b_delete, b_clear, b_save, b_load}) {
        buttons->addWidget(b, at / 3, at % 3);
        ++at;
    }
    layout->addLayout(buttons);
    connect(b_add, &QPushButton::clicked, this, &Tf_collectgs::b_addClick);
    connect(b_modify, &QPushButton::clicked, this, &Tf_collectgs::b_modifyClick);
    connect(b_delete, &QPushButton::clicked, this, &Tf_collectgs::b_deleteClick);
    connect(b_clear, &QPushButton::clicked, this, &Tf_collectgs::b_clearClick);
    connect(b_save, &QPushButton::clicked, this, &Tf_collectgs::b_saveClick);
    connect(b_load, &QPushButton::clicked, this, &Tf_collectgs::b_loadClick);
    // Copies the clicked formula into the box, where it can be edited and written back with 修改.
    connect(l_gs, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { e_add->setText(item->text()); });
    show_count();
    resize(520, 420);
}

Tf_collectgs::~Tf_collectgs() {
    // Reset only if the pointer still means this window, so destroying an older instance would not
    // hide a newer one.
    if (f_collectgs == this) f_collectgs = nullptr;
}

// Has to follow each change of the number of items. b_modifyClick leaves it out because replacing
// a text keeps the count.
void Tf_collectgs::show_count() {
    setWindowTitle(QString::fromStdString(collection_caption(static_cast<std::size_t>(l_gs->count()))));
}

std::optional<std::string> Tf_collectgs::typed_formula() {
    // a formula that cannot be computed is refused where it was typed, saying where it fails
    const std::string text = e_add->text().trimmed().toStdString();
    if (const std::optional<formula_fault> fault = user_formula_fault(text)) {
        const std::string message = formula_fault_text(text, *fault);
        mark_box(e_add, QString::fromStdString(message));
        notify(message);
        return std::nullopt;
    }
    // The empty text removes a mark left by an earlier refusal.
    mark_box(e_add, QString());
    return text;
}

void Tf_collectgs::b_addClick() {
    const std::optional<std::string> text = typed_formula();
    if (!text) return;
    l_gs->addItem(QString::fromStdString(*text));
    // Reached only after a formula was accepted; a refused text stays in the box to be corrected.
    e_add->clear();
    show_count();
}

void Tf_collectgs::b_modifyClick() {
    QListWidgetItem* item = l_gs->currentItem();
    // A list can have a current item that is not selected, so both conditions are tested before
    // anything is changed.
    if (item == nullptr || !item->isSelected()) {
        notify("请先选中上面列表要修改的公式项");
        return;
    }
    // the same formulas as 添加 takes
    if (const std::optional<std::string> text = typed_formula()) item->setText(QString::fromStdString(*text));
}

void Tf_collectgs::b_deleteClick() {
    QListWidgetItem* item = l_gs->currentItem();
    if (item == nullptr || !item->isSelected()) return;
    // takeItem removes the item from the list and passes ownership to the caller, so it must be
    // deleted here.
    delete l_gs->takeItem(l_gs->row(item));
    show_count();
}

void Tf_collectgs::b_clearClick() {
    l_gs->clear();
    show_count();
}

std::vector<std::string> Tf_collectgs::formulas() const {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(l_gs->count()));
    for (int i = 0; i < l_gs->count(); ++i) out.push_back(l_gs->item(i)->text().toStdString());
    return out;
}

void Tf_collectgs::b_saveClick() {
    const std::optional<std::string> path = ask_formula_set_to_save(this);
    if (!path) return;
    try {
        write_formula_set(*path, formulas());
    } catch (const error& e) {
        notify(e.what());
    }
}

// The file is read completely before the list is cleared, so a cancelled or failed load keeps the
// present formulas. A successful one replaces them, and its lines are not passed through
// typed_formula.
void Tf_collectgs::b_loadClick() {
    const std::optional<std::vector<std::string>> lines = open_formula_set(this);
    if (!lines) return;
    QStringList items;
    items.reserve(static_cast<qsizetype>(lines->size()));
    for (const std::string& l : *lines) items << QString::fromStdString(l);
    l_gs->clear();
    l_gs->addItems(items);
    show_count();
}

// Overwrites whatever stood in the box. The window is shown first, so if the formula is refused
// the marked box is already in view.
void Tf_collectgs::collect(const QString& formula) {
    show();
    raise();
    activateWindow();
    e_add->setText(formula);
    b_addClick();
}

Tf_collectgs& collectgs_window() { return first_use_dialog(f_collectgs); }

}  // namespace luvaro
