/*
 * Lets the user type groups of numbers and a value range, and lists how often the numbers occur.
 * Showing the dialog fills the range from main_min and main_max; the start button then reads both
 * bounds, checks their order and passes them with the memo text to count_number_frequencies. The
 * first fault ends the run, marks its box and leaves the result memo untouched. The open instance
 * is reachable through f_hmtj, which the constructor sets and the destructor clears.
 */
#include "shell/ui/tf_hmtj.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QTextCursor>
#include <QVBoxLayout>

#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/typed_memo.h"
#include "shell/number_counter.h"
#include "shell/shell_globals.h"

namespace luvaro {

Tf_hmtj* f_hmtj = nullptr;

Tf_hmtj::Tf_hmtj(QWidget* parent) : QDialog(parent) {
    setObjectName("f_hmtj");
    setWindowTitle("频率统计器");
    auto* main = new QVBoxLayout(this);
    auto* range = new QHBoxLayout;
    e_qzfrom = new QLineEdit("0", this);
    e_qzfrom->setObjectName("e_qzfrom");
    Label3 = new QLabel("<=号码取值范围<=", this);
    Label3->setObjectName("Label3");
    e_qzto = new QLineEdit("9", this);
    e_qzto->setObjectName("e_qzto");
    // Button1Click reads the boxes with these same bounds, so the two places have to change
    // together.
    for (QLineEdit* e : {e_qzfrom, e_qzto}) declare_number_box(e, 0, counter_max_value);
    range->addWidget(e_qzfrom);
    range->addWidget(Label3);
    range->addWidget(e_qzto);
    range->addStretch();
    main->addLayout(range);
    Label1 = new QLabel("要统计的号码组（不同号码间请以空格隔开）：", this);
    Label1->setObjectName("Label1");
    main->addWidget(Label1);
    memo1 = new QPlainTextEdit(this);
    memo1->setObjectName("memo1");
    declare_memo(memo1, QString(), "要统计的号码组", 10000, 200000);
    main->addWidget(memo1, 1);
    Label2 = new QLabel("统计结果：", this);
    Label2->setObjectName("Label2");
    main->addWidget(Label2);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName("Memo2");
    Memo2->setReadOnly(true);  // the count's result
    main->addWidget(Memo2, 1);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton("开始统计", this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton("关闭", this);
    Button2->setObjectName("Button2");
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    main->addLayout(buttons);
    resize(420, 460);
    connect(Button1, &QPushButton::clicked, this, &Tf_hmtj::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tf_hmtj::Button2Click);
    f_hmtj = this;
}

Tf_hmtj::~Tf_hmtj() {
    // A dialog built later may have taken over the pointer; it is cleared only while it still
    // points here.
    if (f_hmtj == this) f_hmtj = nullptr;
}

void Tf_hmtj::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Skipping them keeps a range the user has typed.
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void Tf_hmtj::FormShow() {
    // Clears the marks of an earlier refusal. The text of memo1 and Memo2 is not touched, so only
    // the range starts afresh.
    for (QWidget* box : std::initializer_list<QWidget*>{e_qzfrom, e_qzto, memo1}) mark_box(box, QString());
    e_qzfrom->setText(QString::number(main_min));
    e_qzto->setText(QString::number(main_max));
}

void Tf_hmtj::Button1Click() {
    // Each box is read whole; the one at fault is named and marked, and the
    // last result stays.
    for (QWidget* box : std::initializer_list<QWidget*>{e_qzfrom, e_qzto, memo1}) mark_box(box, QString());
    // Returns nothing, so the handler can report a fault and leave in one statement.
    const auto refuse = [](QWidget* box, const std::string& message) {
        mark_box(box, QString::fromStdString(message));
        notify(message);
    };
    const auto lo = read_typed_number("号码取值范围的最小值", e_qzfrom->text().toStdString(), 0, counter_max_value);
    if (!lo) return refuse(e_qzfrom, lo.error());
    const auto hi = read_typed_number("号码取值范围的最大值", e_qzto->text().toStdString(), 0, counter_max_value);
    if (!hi) return refuse(e_qzto, hi.error());
    // Equal bounds pass, so 5 to 5 counts a single value; 9 to 5 is refused at the upper box.
    if (*hi < *lo) return refuse(e_qzto, counter_range_text);
    std::vector<std::string> lines;
    try {
        // The bounds go in as text rebuilt from the parsed numbers, not as typed. An error thrown
        // here is reported at memo1, since both bounds have already been accepted.
        lines = count_number_frequencies(memo1->toPlainText().toStdString(), std::to_string(*lo), std::to_string(*hi),
                                         game_table[current_game].kind != 0);
    } catch (const error& e) {
        return refuse(memo1, e.what());
    }
    QStringList text;
    for (const std::string& l : lines) text << QString::fromStdString(l);
    Memo2->setPlainText(text.join('\n'));
    // Puts a long result back at its first line.
    Memo2->moveCursor(QTextCursor::Start);
}

// Rejecting hides the dialog; while the object lives, its memos keep their text for the next show.
void Tf_hmtj::Button2Click() { reject(); }

Tf_hmtj& frequency_counter_dialog() { return first_use_dialog(f_hmtj); }

}  // namespace luvaro
