/*
 * Edits the number groups as text in a memo that is the only working copy until it is written
 * back. Each command reads the memo through lines(), hands the lines to a function that checks or
 * converts them, and puts the result back through set_lines(). Where such a function reports an
 * error, the user is told and its result is not used. The table reaches its owner only through
 * write_table, from b_okClick.
 */
#include "combination/ui/notepad_editor.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "combination/notepad_groups.h"
#include "combination/ui/tf_text.h"
#include "data/data_globals.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_memo.h"

namespace luvaro {

namespace {

// Both texts are offered in the dialogs, and chs_filter is also compared with the selected filter,
// so the dialog and the comparison have to use the same constant.
constexpr const char* txt_filter = "记事本格式(*.txt)";
constexpr const char* chs_filter = "本软件专用格式(*.chs)";

// An empty result means cancelled, and chs is then left untouched; it is set only along with a
// chosen file.
QString ask_save(QWidget* owner, bool& chs) {
    QFileDialog dialog(owner, "保存出号设置", QDir::currentPath(), QString(txt_filter) + ";;" + chs_filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    chs = dialog.selectedNameFilter() == chs_filter;
    return dialog.selectedFiles().front();
}

QString ask_open(QWidget* owner) {
    QFileDialog dialog(owner, "载入出号设置", QDir::currentPath(), QString(txt_filter) + ";;" + chs_filter);
    // The accept mode stays at Qt's default, opening; ExistingFile makes the dialog refuse a name
    // that does not exist.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace

Tf_chset_jsb::Tf_chset_jsb(QWidget* parent) : QDialog(parent) {
    setObjectName("f_chset_jsb");
    setWindowTitle("出号设置(记事版)");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    m_chset = new QPlainTextEdit(this);
    m_chset->setObjectName("m_chset");
    declare_memo(m_chset, QString(), "出号设置(记事版)", 2000, 200000);
    m_chset->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_chset->setMinimumSize(360, 320);
    b_ok = command_button(this, "b_ok", "写回");
    b_ok->setToolTip("将左边列表的内容替换出号设置列表中的内容");
    b_cancel = command_button(this, "b_cancel", "取消");
    Button1 = command_button(this, "Button1", "保存记事本");
    Button2 = command_button(this, "Button2", "载入记事本");
    Button3 = command_button(this, "Button3", "前后倒置");
    Button3->setToolTip("将号码与出现个数前后换位");
    Button4 = command_button(this, "Button4", "全部不容错");
    Button5 = command_button(this, "Button5", "全部容错");
    Button6 = command_button(this, "Button6", "统一出号个数");
    connect(b_ok, &QPushButton::clicked, this, [this] { b_okClick(); });
    // Only hides the dialog. The typed text stays in the memo until open_with fills it again.
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });

    auto* l = new QHBoxLayout(this);
    l->addWidget(m_chset, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3, Button4, Button5, Button6}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    l->addLayout(buttons);
}

std::vector<std::string> Tf_chset_jsb::lines() const {
    std::vector<std::string> out;
    const QString text = m_chset->toPlainText();
    // Splitting an empty text would give one empty line, so an empty memo is answered with no
    // lines at all. Otherwise blank lines are kept: "a", a line break and nothing more gives "a"
    // and "".
    if (text.isEmpty()) return out;
    for (const QString& line : text.split('\n')) out.push_back(line.toStdString());
    return out;
}

void Tf_chset_jsb::set_lines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& l : lines) text << QString::fromStdString(l);
    // setPlainText also clears the undo history, so a command that rewrites the memo through here
    // cannot be undone by the user.
    m_chset->setPlainText(text.join('\n'));
}

void Tf_chset_jsb::RemoveBlankLines() { set_lines(without_blank_lines(lines())); }

void Tf_chset_jsb::open_with(const number_group_table& table) {
    // Replaces whatever the memo held, including edits not yet written back if the editor is still
    // open.
    set_lines(notepad_lines(table));
    // show() alone does not bring an editor that is already visible to the front, hence the two
    // calls after it.
    show();
    raise();
    activateWindow();
}

void Tf_chset_jsb::b_okClick() {
    RemoveBlankLines();
    // The limits are read from the globals at the click, so the lines are checked against the
    // values in force now, not those when the editor was opened.
    auto table = notepad_write_back(lines(), {main_min, main_max, position_count});
    if (!table) {
        // The memo keeps its text; the list keeps its rows.
        notify(table.error());
        return;
    }
    // The table is moved out and must not be used afterwards. The receiver runs while the editor
    // is still visible; accept() then closes it.
    if (write_table) write_table(std::move(*table));
    accept();
}

void Tf_chset_jsb::Button1Click() {
    // Comes before the file is asked for, so the blank lines are gone from the memo even when
    // saving is cancelled.
    RemoveBlankLines();
    bool chs = false;
    // chs is filled by reference in either branch and decides, together with the chosen name, what
    // notepad_file_name makes of it.
    const QString chosen = choose_save_file ? choose_save_file(chs) : ask_save(this, chs);
    if (chosen.isEmpty()) return;
    std::string why;
    if (!write_notepad_file(notepad_file_name(chosen.toStdString(), chs), lines(), why)) notify(why);
}

void Tf_chset_jsb::Button2Click() {
    const QString chosen = choose_open_file ? choose_open_file() : ask_open(this);
    if (chosen.isEmpty()) return;
    // Read whole first: a file that cannot be read leaves the memo as it was.
    const auto read = read_notepad_file(chosen.toStdString());
    if (!read) {
        notify(read.error());
        return;
    }
    set_lines(*read);
}

void Tf_chset_jsb::Button3Click() {
    // Done before the swap is tried: if the swap fails, the memo keeps its lines but has already
    // lost the blank ones.
    RemoveBlankLines();
    const auto swapped = notepad_swap(lines());
    if (!swapped) {
        notify(swapped.error());
        return;
    }
    set_lines(*swapped);
}

// Unlike the swap, this and the next two commands do not drop blank lines first; the notepad
// function gets the lines as they stand.
void Tf_chset_jsb::Button4Click() { set_lines(notepad_untolerant(lines())); }

void Tf_chset_jsb::Button5Click() { set_lines(notepad_tolerant(lines())); }

void Tf_chset_jsb::Button6Click() {
    const std::optional<std::string> v = ask_text({.caption = "统一设置出号个数", .label = "出号个数", .text = "", .ok_caption = ""});
    // Only cancel stops here. An entry left empty goes on to notepad_uniform_count as an empty
    // string.
    if (!v) return;
    // Takes blanks off both ends only: " 1 2 " becomes "1 2", with the inner blank kept.
    QString trimmed = QString::fromStdString(*v).trimmed();
    set_lines(notepad_uniform_count(lines(), trimmed.toStdString()));
}

}  // namespace luvaro
