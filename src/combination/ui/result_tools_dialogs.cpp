/*
 * Builds the small dialogs around the result list and wires their buttons. What the player typed
 * or picked stays in the widgets, and callers read it after the dialog has closed. Where an OK
 * button judges its input, a refusal marks the box, tells the reason and returns before done(1),
 * so the dialog stays open with the text; an accepted input clears the mark and closes with 1.
 * Reading, writing and set arithmetic are left to helper functions, and errors thrown by the file
 * helpers are caught here and shown as messages.
 */
#include "combination/ui/result_tools_dialogs.h"

#include <unordered_set>

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/dialog_owner.h"
#include "combination/condition_reports.h"
#include "combination/result_list.h"  // max_bet_list_bytes
#include "combination/result_tools.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/typed_memo.h"
#include "platform/program_folder.h"

namespace luvaro {

// ---------------------------------------------------------------- Tf_hint

Tf_hint::Tf_hint(QWidget* parent) : QDialog(parent) {
    setObjectName("f_hint");
    setWindowTitle("提示");
    m_hint = new QPlainTextEdit(this);
    m_hint->setObjectName("m_hint");
    m_hint->setReadOnly(true);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_hint);
    resize(420, 200);
}

// Runs at every showing, so the reader starts at the top with the keyboard in the text, wherever
// the last reading ended.
void Tf_hint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_hint->setFocus();
    // textCursor() hands out a copy: moving it changes nothing on screen until setTextCursor puts
    // it back.
    QTextCursor c = m_hint->textCursor();
    c.movePosition(QTextCursor::Start);
    m_hint->setTextCursor(c);
}

// ---------------------------------------------------------------- Tf_zq_lczh

Tf_zq_lczh::Tf_zq_lczh(QWidget* parent) : QDialog(parent) {
    setObjectName("f_zq_lczh");
    setWindowTitle("滤除组号");
    m_delete = new QPlainTextEdit(this);
    m_delete->setObjectName("m_delete");
    declare_memo(m_delete, QString(), "要滤除的组号列表", 10000, 200000);
    b_load = command_button(this, "b_load", "载入");
    b_save = command_button(this, "b_save", "保存");
    Button1 = command_button(this, "Button1", "清空");
    Button2 = command_button(this, "Button2", "提示");
    b_ok = command_button(this, "b_ok", "确定");
    b_cancel = command_button(this, "b_cancel", "取消");
    // One hint window, owned by this dialog through Qt's parent link and used again at each press
    // of Button2.
    hint = new Tf_hint(this);

    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("要滤除的组号列表：", this));
    l->addWidget(m_delete);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {b_load, b_save, Button1, Button2, b_ok, b_cancel}) row->addWidget(b);
    l->addLayout(row);

    connect(b_ok, &QPushButton::clicked, this, [this] {
        // An unset std::function tests false, so without a check the lines are taken as typed. The
        // member is looked up at the click, so the owner may set it any time after construction.
        if (check) {
            if (const auto refused = check()) {
                mark_box(m_delete, QString::fromStdString(*refused));
                notify(*refused);
                m_delete->setFocus();
                return;
            }
        }
        // Takes away the mark that an earlier refused attempt may have left, since the dialog is
        // used again.
        mark_box(m_delete, QString());
        done(1);
    });
    // Cancel gives 2, while closing with Escape gives QDialog's 0. Callers must therefore compare
    // the result of exec() with 1; a test for nonzero would take a cancel for consent.
    connect(b_cancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(Button1, &QPushButton::clicked, m_delete, &QPlainTextEdit::clear);
    connect(b_load, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, "打开要滤除的组号存储文件", QDir::currentPath(),
                                                       "组号文件(*.txt)");
        // The file chooser returns an empty name when the player gives up, and the list is then
        // left alone.
        if (!f.isEmpty()) load_file(f);
    });
    connect(b_save, &QPushButton::clicked, this, [this] {
        const QString f =
            QFileDialog::getSaveFileName(this, "保存要滤除的组号", QDir::currentPath(), "要滤除的组号文件(*.txt)");
        if (!f.isEmpty()) save_file(f);
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        // The title is set for this one showing. exec() returns only after the hint has closed, so
        // the neutral title is put back once it is out of sight.
        hint->setWindowTitle("滤除组号输入提示");
        hint->m_hint->setPlainText(QString::fromStdString(removal_bet_forms_text()));
        hint->exec();
        hint->setWindowTitle("提示");
    });
    resize(320, 360);
}

// The lines come back as typed, untrimmed, unlike those written by save_file.
std::vector<std::string> Tf_zq_lczh::lines() const { return split_lines(m_delete->toPlainText().toStdString()); }

// Replaces the list with the lines of a file, each trimmed. A read error is reported and does not
// leave this method.
void Tf_zq_lczh::load_file(const QString& path) {
    try {
        // The file is read in full, within max_bet_list_bytes, before the list is cleared: if the
        // read throws, the typed lines are still there.
        const std::vector<std::string> read = split_lines(read_file(path.toStdString(), max_bet_list_bytes));
        m_delete->clear();
        QStringList out;
        for (const std::string& l : read) out << QString::fromStdString(l).trimmed();
        m_delete->setPlainText(out.join('\n'));
    } catch (const error& e) {
        notify(e.what());
    }
}

void Tf_zq_lczh::save_file(const QString& chosen) {
    QString name = chosen;
    // The chooser may hand back a bare name, so the txt extension is settled here before anything
    // is written.
    name = QString::fromStdString(name_with_extension(name.toStdString(), "txt"));
    std::string bytes;
    // Each line is trimmed and ended with CR LF: a typed line of " 1 2 3 " is stored as "1 2 3"
    // and the two end characters.
    for (const std::string& l : lines()) bytes += QString::fromStdString(l).trimmed().toStdString() + "\r\n";
    try {
        write_file_atomic(name.toStdString(), bytes);
    } catch (const error& e) {
        notify(e.what());
    }
}

// ---------------------------------------------------------------- Tf_jqys

Tf_jqys::Tf_jqys(QWidget* parent) : QDialog(parent) {
    setObjectName("f_jqys");
    setWindowTitle("交集运算");
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    auto* group = new QGroupBox("运算方式", this);
    rb_jq = new QRadioButton("交集", group);
    rb_pq = new QRadioButton("并集", group);
    rb_cq = new QRadioButton("差集（从上往下减）", group);
    rb_ja = new QRadioButton("加集", group);
    rb_jq->setObjectName("rb_jq");
    rb_pq->setObjectName("rb_pq");
    rb_cq->setObjectName("rb_cq");
    rb_ja->setObjectName("rb_ja");
    // The four buttons share the parent group, so Qt keeps them exclusive; with one ticked from
    // the start, exactly one operation is chosen at any time.
    rb_jq->setChecked(true);
    auto* gl = new QVBoxLayout(group);
    for (QRadioButton* r : {rb_jq, rb_pq, rb_cq, rb_ja}) gl->addWidget(r);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    l_result_count = new QLabel("注数：", this);
    l_result_count->setObjectName("l_result_count");
    b_add = command_button(this, "b_add", "添加");
    b_modify = command_button(this, "b_modify", "修改");
    b_delete = command_button(this, "b_delete", "删除");
    b_clear = command_button(this, "b_clear", "清空");
    b_up = command_button(this, "b_up", "上移");
    b_down = command_button(this, "b_down", "下移");
    b_start = command_button(this, "b_start", "开始运算");
    const ok_cancel_buttons closing = ok_cancel_row(this, {.ok_caption = "结果转至投注",
                                                           .ok_click = row_click::modal_result,
                                                           .cancel_click = row_click::modal_result});
    b_ok = closing.ok;
    b_cancel = closing.cancel;

    auto* top = new QHBoxLayout;
    top->addWidget(ListBox1, 1);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {b_add, b_modify, b_delete, b_clear, b_up, b_down}) side->addWidget(b);
    side->addWidget(group);
    side->addWidget(b_start);
    top->addLayout(side);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(new QLabel("运算后的结果", this));
    l->addWidget(Memo1, 1);
    // The count label goes in at index 0, to the left of the closing buttons in the same row.
    closing.row->insertWidget(0, l_result_count);
    l->addLayout(closing.row);

    connect(b_add, &QPushButton::clicked, this, [this] {
        const QString f = choose_file();
        if (!f.isEmpty()) ListBox1->addItem(f);
    });
    connect(b_modify, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = ListBox1->currentItem();
        // There is no current item in an empty list or before a line is picked; the chooser is
        // then not opened at all.
        if (!item) return;
        const QString f = choose_file();
        if (!f.isEmpty()) item->setText(f);
    });
    // takeItem passes ownership to the caller, so the item must be deleted here. With no current
    // row it is called with -1 and returns null, which delete ignores.
    connect(b_delete, &QPushButton::clicked, this, [this] { delete ListBox1->takeItem(ListBox1->currentRow()); });
    connect(b_clear, &QPushButton::clicked, ListBox1, &QListWidget::clear);
    connect(b_up, &QPushButton::clicked, this, [this] { move_focused(-1); });
    connect(b_down, &QPushButton::clicked, this, [this] { move_focused(1); });
    connect(b_start, &QPushButton::clicked, this, [this] { b_startClick(); });
    resize(520, 480);
}

QString Tf_jqys::choose_file() {
    return QFileDialog::getOpenFileName(this, "打开", QDir::currentPath(), "组号结果文件(*.txt)");
}

// Moves the current file one place up or down; the order matters to the difference, which
// subtracts from the top down. With three files, row 2 moved by 1 would be row 3, which is not
// below the count, so nothing happens.
void Tf_jqys::move_focused(int by) {
    const int row = ListBox1->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= ListBox1->count()) return;
    // The item is taken out first and put back at the target index of the shortened list: in A, B,
    // C moving A down leaves B, C, and inserting at 1 gives B, A, C.
    QListWidgetItem* item = ListBox1->takeItem(row);
    ListBox1->insertItem(to, item);
    // Taking the item out shifts the current row to a neighbour. Setting it again lets repeated
    // presses carry the same file along.
    ListBox1->setCurrentRow(to);
}

// Runs the chosen operation over the listed files and shows the outcome in Memo1, from where
// result_lines() reads it later.
void Tf_jqys::b_startClick() {
    std::vector<std::string> files;
    // The files are passed on in list order, top first, which is the order the difference works
    // in.
    for (int i = 0; i < ListBox1->count(); ++i) files.push_back(ListBox1->item(i)->text().toStdString());
    // Intersection is the fall-through case, taken when none of the other three buttons is
    // checked.
    const set_operation op = rb_pq->isChecked()   ? set_operation::union_of
                             : rb_cq->isChecked() ? set_operation::difference
                             : rb_ja->isChecked() ? set_operation::addition
                                                  : set_operation::intersection;
    const set_run_result r = run_set_operation(files, op);
    // A stopped run returns before the memo and the count are touched, so the previous result
    // stays on show and can still be handed over.
    if (r.stopped) {
        notify(r.message);
        return;
    }
    // One message for each file that failed; unlike a stopped run, this still goes on to show the
    // lines that were obtained.
    for (int i = 0; i < r.failed_files; ++i) notify("运算过程中出现错误！");
    QStringList out;
    out.reserve(static_cast<qsizetype>(r.lines.size()));
    for (const std::string& l : r.lines) out << QString::fromStdString(l);
    Memo1->setPlainText(out.join('\n'));
    QTextCursor c = Memo1->textCursor();
    c.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(c);
    // 加集 keeps a bet of several files as often as they hold it; the list
    // takes it once, so the count says how many are repeats.
    const std::unordered_set<std::string> distinct(r.lines.begin(), r.lines.end());
    // For the lines A, B, A there are 3 lines and 2 distinct ones, so 1 repeat, and the label
    // reads 注数：3（其中1注重复）. Without repeats the bracket is left out.
    const std::size_t repeats = r.lines.size() - distinct.size();
    l_result_count->setText(QString("注数：%1").arg(r.lines.size()) +
                            (repeats > 0 ? QString("（其中%1注重复）").arg(repeats) : QString()));
}

std::vector<std::string> Tf_jqys::result_lines() const {
    // An empty memo means no bets. It is answered here, so the result does not depend on how
    // split_lines treats an empty text.
    if (Memo1->document()->isEmpty()) return {};
    return split_lines(Memo1->toPlainText().toStdString());
}

// ---------------------------------------------------------------- Tf_lcfslh

Tf_lcfslh::Tf_lcfslh(QWidget* parent) : QDialog(parent) {
    setObjectName("f_lcfslh");
    setWindowTitle("滤除操作");
    setSizeGripEnabled(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    declare_memo(Memo1, QString(), "要滤除的复式号码", 10000, 200000);
    // OK is left to the caller because Button1Click has to judge the lines before the dialog may
    // close; cancel needs no judging and closes by itself.
    const ok_cancel_buttons buttons =
        ok_cancel_row(this, {.ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    Button1 = buttons.ok;
    connect(Button1, &QPushButton::clicked, this, &Tf_lcfslh::Button1Click);
    Button1->setObjectName("Button1");
    Button2 = buttons.cancel;
    Button2->setObjectName("Button2");
    Button3 = command_button(this, "Button3", "清空");
    connect(Button3, &QPushButton::clicked, Memo1, &QPlainTextEdit::clear);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("输入要滤除的复式邻号（不同的复式请按回连键换行）", this));
    l->addWidget(Memo1);
    auto* row = new QHBoxLayout;
    row->addWidget(Button3);
    row->addLayout(buttons.row, 1);
    l->addLayout(row);
}

std::vector<std::string> Tf_lcfslh::lines() const { return split_lines(Memo1->toPlainText().toStdString()); }

void Tf_lcfslh::Button1Click() {
    // A value in the optional is the reason for refusal, and no value means that the lines read
    // well. The lines are only judged, not kept in parsed form: the caller gets the same text
    // again from lines().
    if (const std::optional<std::string> problem = compound_lines_problem(lines())) {
        mark_box(Memo1, QString::fromStdString(*problem));
        notify(*problem);
        return;
    }
    mark_box(Memo1, {});
    done(1);
}

// ---------------------------------------------------------------- Tf_qh

Tf_qh::Tf_qh(QWidget* parent) : QDialog(parent) {
    setObjectName("f_qh");
    setWindowTitle("选择期号");
    cb_qh = new QComboBox(this);
    cb_qh->setObjectName("cb_qh");
    cb_qh->setEditable(true);
    // Qt would otherwise add typed text to the drop-down on Enter; the list is to hold nothing but
    // issues from the history.
    cb_qh->setInsertPolicy(QComboBox::NoInsert);
    keep_enter_in_box(cb_qh);
    declare_text_box(cb_qh, "期号");
    b_ok = command_button(this, "b_ok", "确定");
    auto* l = new QHBoxLayout(this);
    l->addWidget(cb_qh, 1);
    l->addWidget(b_ok);
    // Every use judges a drawn issue: one that is not in the history is
    // refused here, with the picker still open on what was typed.
    const auto take = [this] {
        // The text is judged rather than the selected index, because in an editable box the player
        // may have typed an issue without picking it from the list.
        const auto record = typed_history_issue(cb_qh->currentText().toStdString());
        if (!record) {
            mark_box(cb_qh, QString::fromStdString(record.error()));
            notify(record.error());
            return;
        }
        mark_box(cb_qh, QString());
        done(1);
    };
    connect(b_ok, &QPushButton::clicked, this, take);
    // Enter in the edit field runs the same judgement as the button, so neither way can close the
    // dialog on an unknown issue.
    connect(cb_qh->lineEdit(), &QLineEdit::returnPressed, this, take);
}

// The issues are read anew at every showing, so draws added to the history since the last use
// appear. The mark of an earlier refusal is cleared as well.
void Tf_qh::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    cb_qh->clear();
    mark_box(cb_qh, QString());
    QStringList issues;
    {
        // SetRecNo moves the current record of the shared draw table. The guard lives just for
        // this block, so the position other code relies on is restored as soon as the issues are
        // collected.
        cursor_guard keep(working_draw_data);
        // Records are numbered from 1, so the last one is RecordCount() itself; field 0 supplies
        // the issue number.
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
            working_draw_data.SetRecNo(r);
            issues << QString::number(working_draw_data.FieldValue(0));
        }
    }
    cb_qh->addItems(issues);
    // Selects the last issue: with 3 entries this is index 2. An empty history gives -1, which Qt
    // takes as no selection.
    cb_qh->setCurrentIndex(cb_qh->count() - 1);
}

// ---------------------------------------------------------------- Tf_printzh

Tf_printzh::Tf_printzh(QWidget* parent) : QDialog(parent) {
    setObjectName("f_printzh");
    setWindowTitle("输出组号");
    // Both boxes offer the same captions. The defaults below are picked by their exact text, so a
    // caption changed here must be changed there too.
    const QStringList items{"无", "空格", ",", "+", "-", ":"};
    cb_redandred = new QComboBox(this);
    cb_redandred->setObjectName("cb_redandred");
    cb_redandblue = new QComboBox(this);
    cb_redandblue->setObjectName("cb_redandblue");
    for (QComboBox* c : {cb_redandred, cb_redandblue}) c->addItems(items);
    // Numbers of two digits run together read as one long number: where the
    // game's numbers reach 10 a blank parts them unless the player says otherwise.
    cb_redandred->setCurrentText(game_table[current_game].kind == 1 ? "空格" : "无");
    // In a box that is not editable, setCurrentText selects the entry with this text and does
    // nothing if there is none.
    cb_redandblue->setCurrentText(":");
    b_ok = command_button(this, "b_ok", "确定");
    b_cancel = command_button(this, "b_cancel", "取消");
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel("号码之间以", this), 0, 0);
    l->addWidget(cb_redandred, 0, 1);
    l_redandblue = new QLabel("主区与副区之间以", this);
    l_redandblue->setObjectName("l_redandblue");
    l->addWidget(l_redandblue, 1, 0);
    l->addWidget(cb_redandblue, 1, 1);
    l->addWidget(b_ok, 2, 0);
    l->addWidget(b_cancel, 2, 1);
    connect(b_ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(b_cancel, &QPushButton::clicked, this, [this] { done(2); });
}

// The row is only hidden and disabled. The separator chosen in it stays selected, so it is back
// unchanged when the row is shown again.
void Tf_printzh::show_zone_separator(bool shown) {
    l_redandblue->setVisible(shown);
    cb_redandblue->setVisible(shown);
    cb_redandblue->setEnabled(shown);
}

// ---------------------------------------------------------------- Tf_memo

Tf_memo::Tf_memo(QWidget* parent) : QDialog(parent) {
    setObjectName("f_memo");
    setWindowTitle("编辑");
    m_content = new QPlainTextEdit(this);
    m_content->setObjectName("m_content");
    l_hint = new QLabel("提示：增加项目请另起一行，删除项目则将其所在行去除，修改项目在其所在行修改。", this);
    l_hint->setObjectName("l_hint");
    l_hint->setWordWrap(true);
    // Both buttons close the dialog directly: nothing typed is judged here, so whoever opened it
    // has to split and check the lines of m_content.
    const ok_cancel_buttons buttons =
        ok_cancel_row(this, {.ok_click = row_click::modal_result, .cancel_click = row_click::modal_result});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_content);
    l->addWidget(l_hint);
    l->addLayout(buttons.row);
}

// ---------------------------------------------------------------- Tf_zh_gs

Tf_zh_gs::Tf_zh_gs(QWidget* parent) : QDialog(parent) {
    setObjectName("f_zh_gs");
    setWindowTitle("组号格式");
    Edit1 = new QLineEdit("9", this);
    Edit1->setObjectName("Edit1");
    declare_number_box(Edit1, 1, INT32_MAX);  // combinations per row
    Button1 = command_button(this, "Button1", "确定");
    Button2 = command_button(this, "Button2", "取消");
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel("每排", this), 0, 0);
    l->addWidget(Edit1, 0, 1);
    l->addWidget(new QLabel("注组号", this), 0, 2);
    l->addWidget(Button1, 1, 0, 1, 2);
    l->addWidget(Button2, 1, 2);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // The limit is applied at the click: 1000 is taken, while 0 and 1001 are refused, although
        // the box itself is declared up to INT32_MAX.
        const auto n = read_typed_number("每排组号个数", Edit1->text().toStdString(), 1, most_per_row);
        // One call serves both outcomes: an empty reason clears the mark, a refusal sets it.
        mark_box(Edit1, n ? QString() : QString::fromStdString(n.error()));
        if (!n) {
            notify(n.error());
            Edit1->setFocus();
            return;
        }
        // Stored only after the number was accepted, so a cancelled or refused entry leaves the
        // last accepted value, or 0 if there was none.
        per_row_ = *n;
        done(1);
    });
    // textEdited fires on the player's typing, not on setText, so a refusal mark goes as soon as
    // correction begins.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { mark_box(Edit1, QString()); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
}

}  // namespace luvaro
