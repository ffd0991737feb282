// A box marked while its text cannot be used shows it in red with the reason
// as its hint, and unmarked it looks like a box never marked, also under a
// later palette (a skin's).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/notifier.h"
#include "platform/ui/number_box.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/typed_memo.h"
#include "support/test_support.h"
#include "support/ui/paste_paths.h"

using namespace luvaro;

TEST(TypedBox, AMarkShowsRedWithItsReasonAndLeavesNoTraceWhenTakenAway) {
    const QPalette app = QApplication::palette();
    QWidget form;
    auto* l = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    auto* combo = new QComboBox(&form);
    combo->setEditable(true);
    auto* never = new QLineEdit(&form);  // never marked: how an unmarked box looks
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(never)})
        l->addWidget(w);
    form.show();
    QApplication::processEvents();
    struct row {
        QWidget* box;
        QWidget* text;
    };
    for (const row& r : {row{edit, edit}, row{combo, combo->lineEdit()}}) {
        mark_box(r.box, "“”不是有效的整数");
        EXPECT_EQ(box_mark(r.box), "“”不是有效的整数");
        EXPECT_EQ(r.box->toolTip(), "“”不是有效的整数");
        EXPECT_EQ(r.text->palette().color(QPalette::Text), QColor(220, 0, 0));
        // A second reason replaces the first; the colour stays.
        mark_box(r.box, "期号 20 不在历史数据中");
        EXPECT_EQ(box_mark(r.box), "期号 20 不在历史数据中");
        EXPECT_EQ(r.text->palette().color(QPalette::Text), QColor(220, 0, 0));
        mark_box(r.box, QString());
        EXPECT_TRUE(box_mark(r.box).isEmpty());
        EXPECT_TRUE(r.box->toolTip().isEmpty());
        EXPECT_EQ(r.text->palette().color(QPalette::Text), never->palette().color(QPalette::Text));
        // Unmarked, the box takes a new application palette as a box never marked does.
        QPalette dark = app;
        dark.setColor(QPalette::Text, QColor(10, 20, 30));
        QApplication::setPalette(dark);
        QApplication::processEvents();
        EXPECT_EQ(r.text->palette().color(QPalette::Text), never->palette().color(QPalette::Text));
        EXPECT_FALSE(r.text->testAttribute(Qt::WA_SetPalette));
        QApplication::setPalette(app);
        QApplication::processEvents();
    }
    // A box with a palette of its own gets that palette back.
    QPalette own = edit->palette();
    own.setColor(QPalette::Base, QColor(192, 220, 192));
    edit->setPalette(own);
    mark_box(edit, "x");
    EXPECT_NE(edit->palette().color(QPalette::Base), QColor(192, 220, 192));
    mark_box(edit, QString());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(192, 220, 192));
    EXPECT_EQ(edit->palette().color(QPalette::Text), own.color(QPalette::Text));
    // Taking away a mark that is not there changes nothing.
    mark_box(never, QString());
    EXPECT_FALSE(never->testAttribute(Qt::WA_SetPalette));
}

// A refused empty box has no text to turn red: the mark must show all the
// same, on every kind of box the windows mark.
TEST(TypedBox, AnEmptyMarkedBoxLooksDifferentFromAnUnmarkedOne) {
    QWidget form;
    auto* l = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    auto* combo = new QComboBox(&form);
    combo->setEditable(true);
    auto* memo = new QPlainTextEdit(&form);
    auto* spin = new QSpinBox(&form);
    spin->setSpecialValueText(" ");  // shows nothing at its lowest value
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(memo),
                       static_cast<QWidget*>(spin)})
        l->addWidget(w);
    form.resize(240, 300);
    form.show();
    QApplication::processEvents();
    for (QWidget* box : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(memo),
                         static_cast<QWidget*>(spin)}) {
        const QImage plain = box->grab().toImage();
        mark_box(box, "请输入期数。");
        QApplication::processEvents();
        const QImage marked = box->grab().toImage();
        EXPECT_NE(marked, plain) << box->metaObject()->className();
        mark_box(box, QString());
        QApplication::processEvents();
        EXPECT_EQ(box->grab().toImage(), plain) << box->metaObject()->className();
    }
}

// Enter in an editable combo box is reported once and clicks no button of
// its dialog, not even the default one.
TEST(TypedBox, EnterInAKeptComboBoxIsReportedOnceAndStaysInTheBox) {
    QDialog dialog;
    auto* l = new QVBoxLayout(&dialog);
    auto* combo = new QComboBox(&dialog);
    combo->setEditable(true);
    combo->addItems({"1", "2"});
    auto* button = new QPushButton("导出", &dialog);
    button->setDefault(true);
    l->addWidget(combo);
    l->addWidget(button);
    keep_enter_in_box(combo);
    keep_enter_in_box(combo);  // a second call adds nothing
    int pressed = 0, finished = 0, clicked = 0;
    QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, [&pressed] { ++pressed; });
    QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, [&finished] { ++finished; });
    QObject::connect(button, &QPushButton::clicked, [&clicked] { ++clicked; });
    dialog.show();
    QApplication::processEvents();
    for (const char* typed : {"abc", "2"}) {
        pressed = finished = clicked = 0;
        combo->setEditText(typed);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(pressed, 1) << typed;
        EXPECT_EQ(finished, 1) << typed;
        EXPECT_EQ(clicked, 0) << typed;
        EXPECT_TRUE(dialog.isVisible());
    }
}

// What a box takes is said where it is made: a number box its range (a spin
// box takes it as its own, so typing past it cannot happen), a text box the
// reader its text goes through; a box that says nothing has no domain.
TEST(TypedBox, ABoxSaysWhatItTakes) {
    QLineEdit plain;
    EXPECT_TRUE(luvaro::box_domain(&plain).isEmpty());

    QLineEdit count;
    luvaro::declare_number_box(&count, 1, 800);
    EXPECT_EQ(luvaro::box_domain(&count), QStringLiteral("整数 1..800"));

    QSpinBox spin;
    spin.setRange(0, 99);
    luvaro::declare_number_box(&spin, 2, 20);
    EXPECT_EQ(spin.minimum(), 2);
    EXPECT_EQ(spin.maximum(), 20);
    spin.setValue(99);
    EXPECT_EQ(spin.value(), 20);

    // a range past what a spin box holds is held at its ends
    QSpinBox wide;
    luvaro::declare_number_box(&wide, -5'000'000'000LL, 5'000'000'000LL);
    EXPECT_EQ(wide.minimum(), std::numeric_limits<int>::min());
    EXPECT_EQ(wide.maximum(), std::numeric_limits<int>::max());

    QComboBox issue;
    issue.setEditable(true);
    luvaro::declare_text_box(&issue, QStringLiteral("期号"));
    EXPECT_EQ(luvaro::box_domain(&issue), QStringLiteral("期号"));
}

// The mark stands for the refused text: once the box holds something else,
// however it came there (typed, its arrows, its list), the mark goes; set
// again to the very text, or left as it is, the box stays marked.
TEST(TypedBox, TheMarkGoesOnceTheBoxHoldsAnotherValueHoweverChosen) {
    QWidget form;
    auto* edit = new QLineEdit("x", &form);
    auto* spin = new QSpinBox(&form);
    spin->setRange(0, 10);
    auto* list = new QComboBox(&form);
    list->addItems({"a", "b"});
    auto* typed = new QComboBox(&form);
    typed->setEditable(true);
    typed->addItems({"1", "2"});
    auto* memo = new QPlainTextEdit("1 2", &form);
    struct row {
        const char* what;
        QWidget* box;
        std::function<void()> same;    // leaves what was refused
        std::function<void()> change;  // chooses another value
    };
    const row rows[] = {
        {"line edit", edit, [edit] { edit->setText("x"); }, [edit] { edit->setText("5"); }},
        {"spin box arrows", spin, [spin] { spin->setValue(0); }, [spin] { spin->stepUp(); }},
        {"list", list, [list] { list->setCurrentIndex(0); }, [list] { list->setCurrentIndex(1); }},
        {"typed list", typed, [typed] { typed->setEditText("1"); }, [typed] { typed->setCurrentIndex(1); }},
        {"memo", memo, [memo] { memo->setPlainText("1 2"); }, [memo] { memo->setPlainText("1 2 3"); }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        mark_box(r.box, "不行");
        r.same();
        EXPECT_EQ(box_mark(r.box), "不行");
        r.change();
        EXPECT_TRUE(box_mark(r.box).isEmpty());
        EXPECT_TRUE(r.box->toolTip().isEmpty());
        // marked again on the new value, the mark stays until it changes again
        mark_box(r.box, "还是不行");
        EXPECT_EQ(box_mark(r.box), "还是不行");
    }
}

// A window that checks its box as it changes keeps the mark it sets on the
// new text.
TEST(TypedBox, ABoxCheckedAsItChangesKeepsTheMarkItGetsThen) {
    QLineEdit edit;
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, [&edit](const QString& t) {
        bool number = false;
        t.toInt(&number);
        mark_box(&edit, number ? QString() : "“" + t + "”不是整数");
    });
    edit.setText("a");
    EXPECT_EQ(box_mark(&edit), "“a”不是整数");
    edit.setText("ab");
    EXPECT_EQ(box_mark(&edit), "“ab”不是整数");
    edit.setText("12");
    EXPECT_TRUE(box_mark(&edit).isEmpty());
}

namespace {

// A dialog with the number box 幸运数字 (1..100) and a default 确定 that
// takes the box's number or stays open.
struct lucky_dialog {
    QDialog dialog;
    luvaro::number_box* box = new luvaro::number_box(&dialog);
    QPushButton* ok = new QPushButton("确定", &dialog);
    QLineEdit* other = new QLineEdit(&dialog);
    std::vector<int> taken;  // valueChanged
    lucky_dialog() {
        auto* l = new QVBoxLayout(&dialog);
        l->addWidget(box);
        l->addWidget(other);
        l->addWidget(ok);
        ok->setDefault(true);
        luvaro::declare_number_box(box, 1, 100, QStringLiteral("幸运数字"));
        box->setValue(8);
        QObject::connect(box, &luvaro::number_box::valueChanged, [this](int v) { taken.push_back(v); });
        QObject::connect(ok, &QPushButton::clicked, &dialog, [this] {
            if (box->read()) dialog.accept();
        });
        dialog.show();
        QApplication::processEvents();
    }
    void type(const char* text) {
        box->setFocus();
        box->selectAll();
        box->del();
        QTest::keyClicks(box, QString::fromUtf8(text));
    }
};

}  // namespace

// Every key typed stays in a number box; the whole text is read on Enter and
// at the command, taken exactly or refused naming the box and quoting the
// text, the box marked and the dialog open: "150" is not 100, "1.5" not 15,
// "-3" not 3, and an empty box is no old value.
TEST(NumberBox, EveryKeyStaysAndTheWholeTextIsTakenExactlyOrRefused) {
    luvaro::test::recording_notifier notes;
    luvaro::set_notifier(&notes);
    struct refused_case {
        const char* typed;
        std::string message;
    };
    const refused_case cases[] = {
        {"150", "幸运数字必须是1到100之间的整数，“150”不行。"},
        {"1000", "幸运数字必须是1到100之间的整数，“1000”不行。"},
        {"1.5", "幸运数字必须是1到100之间的整数，“1.5”不行。"},
        {"-3", "幸运数字必须是1到100之间的整数，“-3”不行。"},
        {"0", "幸运数字必须是1到100之间的整数，“0”不行。"},
        {"99999999999", "幸运数字必须是1到100之间的整数，“99999999999”不行。"},
        {"abc", "幸运数字必须是1到100之间的整数，“abc”不行。"},
        {"", "请输入幸运数字。"},
    };
    for (const bool by_enter : {true, false}) {
        for (const refused_case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (by_enter ? " Enter" : " 确定"));
            lucky_dialog d;
            d.type(c.typed);
            EXPECT_EQ(d.box->text().toStdString(), c.typed);  // shown as typed
            notes.messages.clear();
            if (by_enter)
                QTest::keyClick(d.box, Qt::Key_Return);
            else
                d.ok->click();
            ASSERT_EQ(notes.messages.size(), 1U);  // told once: Enter does not reach 确定 too
            EXPECT_EQ(notes.messages[0].text, c.message);
            EXPECT_EQ(luvaro::box_mark(d.box).toStdString(), c.message);
            EXPECT_TRUE(d.dialog.isVisible());
            EXPECT_EQ(d.box->text().toStdString(), c.typed);
            EXPECT_EQ(d.box->value(), 8);
            EXPECT_TRUE(d.taken.empty());
        }
    }
    // taken exactly, once, by Enter (which then reaches 确定) or by 确定
    lucky_dialog d;
    d.type("100");
    notes.messages.clear();
    QTest::keyClick(d.box, Qt::Key_Return);
    EXPECT_TRUE(notes.messages.empty());
    EXPECT_EQ(d.box->value(), 100);
    EXPECT_EQ(d.taken, std::vector<int>{100});
    EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
    luvaro::set_notifier(nullptr);
}

// Leaving the box reads it too: a refusal marks it without a message (a click
// elsewhere pops nothing up), a number is taken.
TEST(NumberBox, LeavingTheBoxMarksARefusalAndTakesANumber) {
    luvaro::test::recording_notifier notes;
    luvaro::set_notifier(&notes);
    lucky_dialog d;
    QApplication::setActiveWindow(&d.dialog);
    d.type("-3");
    notes.messages.clear();
    QTest::keyClick(d.box, Qt::Key_Tab);
    EXPECT_TRUE(notes.messages.empty());
    EXPECT_EQ(luvaro::box_mark(d.box), QStringLiteral("幸运数字必须是1到100之间的整数，“-3”不行。"));
    EXPECT_EQ(d.box->text(), "-3");
    EXPECT_EQ(d.box->value(), 8);
    d.type("37");
    QTest::keyClick(d.box, Qt::Key_Tab);
    EXPECT_TRUE(luvaro::box_mark(d.box).isEmpty());
    EXPECT_EQ(d.box->value(), 37);
    EXPECT_EQ(d.taken, std::vector<int>{37});
    // a number the program sets is brought into the range, as a spin box's
    d.box->setValue(500);
    EXPECT_EQ(d.box->value(), 100);
    EXPECT_EQ(d.box->text(), "100");
    luvaro::set_notifier(nullptr);
}

// A box holds what its command can use and refuses more as it comes, naming
// itself and keeping what it held: a formula box 32,767 characters (a paste
// longer is not cut to fit), a name one line of 40.
TEST(TypedBox, ABoxRefusesMoreThanItsCommandCanUseNamingItself) {
    luvaro::test::recording_notifier notes;
    luvaro::set_notifier(&notes);
    QLineEdit formula("z_num1");
    luvaro::declare_text_box(&formula, QStringLiteral("公式"));
    const QString most(32767, QLatin1Char('1'));
    formula.setText(most);
    EXPECT_EQ(formula.text(), most);
    EXPECT_TRUE(notes.messages.empty());
    formula.setText("z_num1");
    formula.selectAll();
    formula.insert(QString(2 * 1024 * 1024, QLatin1Char('9')));
    ASSERT_EQ(notes.messages.size(), 1U);
    EXPECT_EQ(notes.messages[0].text, "公式最多能放32767个字符，放入的文字比这更长，没有放入。框中仍是原来的内容。");
    EXPECT_EQ(formula.text(), "z_num1");

    QLineEdit name;
    luvaro::declare_text_box(&name, QStringLiteral("计划名称"), QStringLiteral("计划命名"));
    name.setText("定3码");
    notes.messages.clear();
    name.insert("\n第二行");
    ASSERT_EQ(notes.messages.size(), 1U);
    EXPECT_EQ(notes.messages[0].text, "计划命名只能有一行，换行不能放入。框中仍是原来的内容。");
    EXPECT_EQ(name.text(), "定3码");
    name.setText(QString(40, QChar(0x540D)));
    EXPECT_EQ(name.text().size(), 40);
    name.insert("x");
    EXPECT_EQ(notes.messages.size(), 2U);
    EXPECT_EQ(notes.messages[1].text, "计划命名最多能放40个字符，放入的文字比这更长，没有放入。框中仍是原来的内容。");
    EXPECT_EQ(name.text().size(), 40);
    luvaro::set_notifier(nullptr);
}

// A memo's room holds on every way a paste comes: Ctrl+V and the menu's 粘贴
// are refused before the text goes in, naming the memo (or in the memo's own
// words), the memo keeping what it held; what the program is about to put in
// is asked the same way.
TEST(TypedMemo, APastePastTheRoomIsRefusedHoweverItComes) {
    luvaro::test::recording_notifier notes;
    luvaro::set_notifier(&notes);
    QPlainTextEdit memo("1 2 3");
    luvaro::declare_memo(&memo, QString(), QStringLiteral("号码组"), 10, 100);
    memo.show();
    memo.setFocus();
    memo.selectAll();
    QApplication::clipboard()->setText(QString(101, QLatin1Char('7')));
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.toPlainText().toStdString(), "1 2 3");
    ASSERT_EQ(notes.messages.size(), 1U);
    EXPECT_TRUE(notes.messages[0].text.starts_with("号码组最多能放10行、100个字符")) << notes.messages[0].text;
    // the menu's 粘贴, with eleven lines
    notes.messages.clear();
    QApplication::clipboard()->setText(QStringLiteral("1\n").repeated(11));
    bool pasted = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->objectName() == "edit-paste") {
                a->trigger();
                pasted = true;
            }
        menu->close();
    });
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5), memo.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(memo.viewport(), &right);
    EXPECT_TRUE(pasted);
    EXPECT_EQ(memo.toPlainText().toStdString(), "1 2 3");
    ASSERT_EQ(notes.messages.size(), 1U);
    EXPECT_TRUE(notes.messages[0].text.starts_with("号码组最多能放10行")) << notes.messages[0].text;
    // a text within the room goes in by the menu too
    notes.messages.clear();
    QApplication::clipboard()->setText(QStringLiteral("4 5"));
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->objectName() == "edit-paste") a->trigger();
        menu->close();
    });
    memo.selectAll();
    QApplication::sendEvent(memo.viewport(), &right);
    EXPECT_EQ(memo.toPlainText().toStdString(), "4 5");
    EXPECT_TRUE(notes.messages.empty());
    // a memo with words of its own, and what the program is about to put in
    QPlainTextEdit pool;
    luvaro::declare_memo(&pool, QString(), QStringLiteral("大底内容"), 21, 20,
                         [](std::size_t n) { return "大底内容最多20个字符，有" + std::to_string(n) + "个"; });
    EXPECT_TRUE(luvaro::memo_takes(&pool, QString(20, QLatin1Char('1'))));
    EXPECT_TRUE(notes.messages.empty());
    EXPECT_FALSE(luvaro::memo_takes(&pool, QString(21, QLatin1Char('1'))));
    ASSERT_EQ(notes.messages.size(), 1U);
    EXPECT_EQ(notes.messages[0].text, "大底内容最多20个字符，有21个");
    luvaro::set_notifier(nullptr);
}

// Every paste path asks a box's room before the text goes in: a text past it
// is refused naming the box, which keeps what it held and never holds the
// text, not even for a moment (a long text laid out holds the window for
// seconds, and a line box would cut it); a text within the room goes in whole
// by each path. X11's selection is tried where the platform has one: the
// suite runs this test once more on a display (Xvfb).
TEST(PastePaths, EveryPathAsksTheRoomBeforeTheTextGoesIn) {
    luvaro::test::recording_notifier notes;
    luvaro::set_notifier(&notes);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* memo = new QPlainTextEdit(&window);
    luvaro::declare_memo(memo, QString(), QStringLiteral("号码组"), 10, 100);
    auto* note = new QLineEdit(&window);  // one line of at most 200 characters
    luvaro::declare_text_box(note, QStringLiteral("自由文本：备注"), QStringLiteral("备注"));
    auto* formula = new QLineEdit(&window);  // as long as an edit line goes: 32,767 characters
    luvaro::declare_text_box(formula, QStringLiteral("公式"), QStringLiteral("公式"));
    for (QWidget* w : {static_cast<QWidget*>(memo), static_cast<QWidget*>(note), static_cast<QWidget*>(formula)})
        layout->addWidget(w);
    window.show();
    const auto text_of = [](QWidget* box) {
        if (auto* m = qobject_cast<QPlainTextEdit*>(box)) return m->toPlainText();
        return qobject_cast<QLineEdit*>(box)->text();
    };
    const auto hold = [](QWidget* box, const QString& text) {
        if (auto* m = qobject_cast<QPlainTextEdit*>(box)) {
            m->setPlainText(text);
            m->setFocus();
            m->selectAll();
            return;
        }
        auto* e = qobject_cast<QLineEdit*>(box);
        e->setText(text);
        e->setFocus();
        e->selectAll();
    };
    struct box_case {
        QWidget* box;
        QString past;     // with what the box keeps of its "9", one character (or line) more than it holds
        QString within;   // with what it keeps, exactly what it holds
        QString refusal;  // how its message begins
    };
    // The keys and the menu paste over the box's "9" (selected); the middle
    // button and a drop beside it, so their texts are one character shorter.
    const auto cases_for = [&](bool over_the_nine) {
        const int kept = over_the_nine ? 0 : 1;
        const auto run = [](int n, char c) { return QString(n, QLatin1Char(c)); };
        return std::vector<box_case>{
            {memo, run(101 - kept, '7'), run(100 - kept, '7'), "号码组最多能放10行、100个字符"},
            // the 9 joins the first line: the lines are the text's
            {memo, QStringLiteral("1\n").repeated(10) + "1", QStringLiteral("1\n").repeated(9) + "1", "号码组最多能放10行"},
            {note, run(201 - kept, 'x'), run(200 - kept, 'y'), "备注最多能放200个字符"},
            {note, QStringLiteral("12\n34"), QStringLiteral("甲乙"), "备注只能有一行"},
            {formula, run(32768 - kept, '1'), run(32767 - kept, '2'), "公式最多能放32767个字符"},
            // what the box's store (GBK text) cannot write and read back, named by the character
            {note, QStringLiteral("组") + QChar(0) + QStringLiteral("B"), QStringLiteral("组B"), "备注中的控制字符 U+0000 不能保存（"},
            {formula, QStringLiteral("z_num1") + QChar(7), QStringLiteral("z_num1"), "公式中的控制字符 U+0007 不能保存（"},
            {note, QStringLiteral("组😀A"), QStringLiteral("组A"), "备注中的字符“😀”不能保存（"},
            {memo, QStringLiteral("1\n2😀"), QStringLiteral("1\n2"), "号码组中的字符“😀”不能保存（"},
            {memo, QStringLiteral("1") + QChar(0x1B) + QStringLiteral("[0m"), QStringLiteral("1\t2"), "号码组中的控制字符 U+001B 不能保存（"},
            {formula, QStringLiteral("z_hz") + QChar(0xD83D), QStringLiteral("z_hz"), "公式中的不完整的字符 U+D83D 不能保存（"},
            {note, QChar(0xDE00) + QStringLiteral("x"), QStringLiteral("x"), "备注中的不完整的字符 U+DE00 不能保存（"},
        };
    };
    int paths_tried = 0;
    for (const luvaro::test::paste_path path : luvaro::test::paste_paths()) {
        if (!luvaro::test::paste_path_available(path)) continue;
        ++paths_tried;
        const bool over_the_nine = path != luvaro::test::paste_path::selection && path != luvaro::test::paste_path::drop;
        for (const box_case& c : cases_for(over_the_nine)) {
            SCOPED_TRACE(std::string(luvaro::test::paste_path_name(path)) + " into " +
                         luvaro::box_caption(c.box).toStdString() + ", " + std::to_string(c.past.size()) + " characters");
            hold(c.box, QStringLiteral("9"));
            notes.messages.clear();
            int changes = 0;
            const QMetaObject::Connection counting =
                qobject_cast<QPlainTextEdit*>(c.box) != nullptr
                    ? QObject::connect(qobject_cast<QPlainTextEdit*>(c.box), &QPlainTextEdit::textChanged, [&] { ++changes; })
                    : QObject::connect(qobject_cast<QLineEdit*>(c.box), &QLineEdit::textChanged, [&] { ++changes; });
            ASSERT_TRUE(luvaro::test::paste_by(c.box, c.past, path));
            QObject::disconnect(counting);
            EXPECT_EQ(text_of(c.box), "9");
            EXPECT_EQ(changes, 0) << "the text went into the box before it was refused";
            ASSERT_EQ(notes.messages.size(), 1U);
            EXPECT_TRUE(QString::fromStdString(notes.messages[0].text).startsWith(c.refusal)) << notes.messages[0].text;
            // exactly the room goes in whole: over the selection, or beside the 9 where the pointer is
            hold(c.box, QStringLiteral("9"));
            notes.messages.clear();
            ASSERT_TRUE(luvaro::test::paste_by(c.box, c.within, path));
            const QString now = text_of(c.box);
            if (over_the_nine)
                EXPECT_TRUE(now == c.within) << now.size() << " characters: " << now.left(40).toStdString();
            else
                EXPECT_TRUE(now == "9" + c.within || now == c.within + "9") << now.size() << " characters: " << now.left(40).toStdString();
            EXPECT_TRUE(notes.messages.empty()) << notes.messages.front().text;
        }
    }
    // the keys (two), the menu and a drop everywhere; the selection on a display
    EXPECT_EQ(paths_tried, QGuiApplication::clipboard()->supportsSelection() ? 5 : 4);
    luvaro::set_notifier(nullptr);
}

// A paste with nothing copied does nothing, by every path and in every kind
// of box, declared or not: no message, the box as it was, the program still
// there. On a display (the suite runs this test once more on Xvfb) nothing is
// there when no program owns the clipboard, and Qt's memo, handed that paste,
// reads data that is not there and ends the program.
TEST(PastePaths, APasteWithNothingCopiedDoesNothingInAnyBox) {
    luvaro::test::recording_notifier notes;
    luvaro::set_notifier(&notes);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* memo = new QPlainTextEdit(&window);
    luvaro::declare_memo(memo, QString(), QStringLiteral("号码组"), 10, 100);
    auto* plain_memo = new QPlainTextEdit(&window);  // a memo no door guards
    auto* rich = new QTextEdit(&window);
    auto* note = new QLineEdit(&window);
    luvaro::declare_text_box(note, QStringLiteral("自由文本：备注"), QStringLiteral("备注"));
    auto* plain_line = new QLineEdit(&window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    luvaro::declare_text_box(combo, QStringLiteral("期号"));
    auto* spin = new QSpinBox(&window);
    spin->setRange(0, 99);
    for (QWidget* w : std::initializer_list<QWidget*>{memo, plain_memo, rich, note, plain_line, combo, spin}) layout->addWidget(w);
    window.show();
    QApplication::processEvents();
    struct box_case {
        const char* what;
        QWidget* target;  // where the keys and the pointer go
        std::function<QString()> text;
        std::function<void()> hold;  // puts "9" in and selects it
    };
    QLineEdit* spin_line = spin->findChild<QLineEdit*>();
    const box_case cases[] = {
        {"declared memo", memo, [memo] { return memo->toPlainText(); },
         [memo] { memo->setPlainText("9"); memo->selectAll(); }},
        {"memo", plain_memo, [plain_memo] { return plain_memo->toPlainText(); },
         [plain_memo] { plain_memo->setPlainText("9"); plain_memo->selectAll(); }},
        {"rich text box", rich, [rich] { return rich->toPlainText(); }, [rich] { rich->setPlainText("9"); rich->selectAll(); }},
        {"declared line box", note, [note] { return note->text(); }, [note] { note->setText("9"); note->selectAll(); }},
        {"line box", plain_line, [plain_line] { return plain_line->text(); },
         [plain_line] { plain_line->setText("9"); plain_line->selectAll(); }},
        {"combo edit", combo->lineEdit(), [combo] { return combo->currentText(); },
         [combo] { combo->setEditText("9"); combo->lineEdit()->selectAll(); }},
        {"spin box", spin_line, [spin] { return spin->text(); }, [spin, spin_line] { spin->setValue(9); spin_line->selectAll(); }},
    };
    ASSERT_NE(spin_line, nullptr);
    ASSERT_TRUE(luvaro::test::copy_nothing()) << "something is still there to paste";
    std::map<std::string, int> reached;
    for (const box_case& c : cases) {
        for (const luvaro::test::paste_path path : luvaro::test::paste_paths()) {
            SCOPED_TRACE(std::string(luvaro::test::paste_path_name(path)) + " into the " + c.what);
            c.hold();
            c.target->setFocus();
            notes.messages.clear();
            if (luvaro::test::paste_nothing_by(c.target, path)) ++reached[luvaro::test::paste_path_name(path)];
            QApplication::processEvents();
            EXPECT_EQ(c.text().toStdString(), "9");
            EXPECT_TRUE(notes.messages.empty()) << notes.messages.front().text;
        }
    }
    // the keys and a drop reach every box; the selection on a display; a
    // menu offers no 粘贴 with nothing to paste
    const int boxes = static_cast<int>(std::size(cases));
    EXPECT_EQ(reached["Ctrl+V"], boxes);
    EXPECT_EQ(reached["Shift+Insert"], boxes);
    EXPECT_EQ(reached["拖放"], boxes);
    EXPECT_EQ(reached["鼠标中键(X11选区)"], QGuiApplication::clipboard()->supportsSelection() ? boxes : 0);
    EXPECT_EQ(reached["菜单的粘贴"], 0);
    luvaro::set_notifier(nullptr);
}

// A guard a door puts on a box goes with the box: windows whose declared
// boxes (a memo, a line box, an editable combo kept from Enter) were
// shown, typed and pasted into are destroyed, and no guard calls a box whose
// destruction has begun (Qt hands a widget's last events to its filters from
// its destructor; the sanitizer build, scripts/asan, fails on such a call).
TEST(TypedBox, AGuardGoesWithItsBox) {
    luvaro::test::recording_notifier notes;
    luvaro::set_notifier(&notes);
    for (int round = 0; round < 3; ++round) {
        auto* dialog = new QDialog;
        auto* layout = new QVBoxLayout(dialog);
        auto* memo = new QPlainTextEdit(dialog);
        luvaro::declare_memo(memo, QString(), QStringLiteral("编辑分组"), 10, 100);
        auto* line = new QLineEdit(dialog);
        luvaro::declare_text_box(line, QStringLiteral("指标名称"));
        auto* combo = new QComboBox(dialog);
        combo->setEditable(true);
        luvaro::declare_text_box(combo, QStringLiteral("期号"));
        luvaro::keep_enter_in_box(combo);
        for (QWidget* w : std::initializer_list<QWidget*>{memo, line, combo}) layout->addWidget(w);
        dialog->show();
        QApplication::processEvents();
        for (QWidget* box : std::initializer_list<QWidget*>{memo, line, combo->lineEdit()}) {
            box->setFocus();
            QTest::keyClicks(box, "12");
            luvaro::test::paste_by(box, QStringLiteral("34"), luvaro::test::paste_path::ctrl_v);
        }
        // destroyed from its owner's side (round 0), as a dialog closed with
        // WA_DeleteOnClose (round 1), or later by the event loop (round 2)
        if (round == 0) {
            delete dialog;
        } else if (round == 1) {
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->close();
        } else {
            dialog->deleteLater();
        }
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(notes.messages.empty());
    luvaro::set_notifier(nullptr);
}

// A box whose store is XML takes what GBK lacks (written as a character
// reference) but no control character; a box typed into, not pasted, is
// held to the same.
TEST(TypedBox, ABoxTakesTheCharactersItsStoreHoldsWhicheverWayTheyCome) {
    luvaro::test::recording_notifier notes;
    luvaro::set_notifier(&notes);
    QLineEdit name;
    luvaro::declare_text_box(&name, QStringLiteral("方案名称"), QStringLiteral("方案名称"));
    luvaro::declare_box_store(&name, luvaro::text_store_kind::xml);
    name.setText("方案");
    name.insert(QStringLiteral("A😀"));
    EXPECT_EQ(name.text(), QStringLiteral("方案A😀"));
    EXPECT_TRUE(notes.messages.empty());
    name.insert(QString(QChar(0)) + "A");
    EXPECT_EQ(name.text(), QStringLiteral("方案A😀"));
    ASSERT_EQ(notes.messages.size(), 1U);
    EXPECT_EQ(notes.messages[0].text,
              "方案名称中的控制字符 U+0000 不能保存（控制字符存入文件后读不回来），没有放入。框中仍是原来的内容。");
    // a GBK box, typed into key by key: the key is not kept
    notes.messages.clear();
    QLineEdit group;
    luvaro::declare_text_box(&group, QStringLiteral("指标名称"), QStringLiteral("分组名称"));
    group.setText("组");
    group.insert(QStringLiteral("😀"));
    EXPECT_EQ(group.text(), QStringLiteral("组"));
    ASSERT_EQ(notes.messages.size(), 1U);
    EXPECT_EQ(notes.messages[0].text, "分组名称中的字符“😀”不能保存（它存入的文件是 GBK 编码的文字，其中没有这个字符），"
                                      "没有放入。框中仍是原来的内容。");
    // a tab in a line of a name is no blank the store gives back
    notes.messages.clear();
    group.insert(QStringLiteral("\tB"));
    EXPECT_EQ(group.text(), QStringLiteral("组"));
    ASSERT_EQ(notes.messages.size(), 1U);
    luvaro::set_notifier(nullptr);
}

// A greyed or read-only box takes nothing, a paste neither, and says nothing
// of it: no refusal pops up for a box the player cannot change.
TEST(PastePaths, AGreyedOrReadOnlyBoxTakesNoPasteAndSaysNothing) {
    luvaro::test::recording_notifier notes;
    luvaro::set_notifier(&notes);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tolerance = new QLineEdit("3", &window);
    luvaro::declare_number_box(tolerance, 0, 99, QStringLiteral("总容错"));
    auto* memo = new QPlainTextEdit("1 2", &window);
    luvaro::declare_memo(memo, QString(), QStringLiteral("号码组"), 10, 100);
    auto* shown = new QLineEdit("5", &window);
    luvaro::declare_text_box(shown, QStringLiteral("公式"), QStringLiteral("公式"));
    layout->addWidget(tolerance);
    layout->addWidget(memo);
    layout->addWidget(shown);
    window.show();
    tolerance->setEnabled(false);
    memo->setEnabled(false);
    shown->setReadOnly(true);
    for (const luvaro::test::paste_path path : luvaro::test::paste_paths()) {
        if (!luvaro::test::paste_path_available(path)) continue;
        for (const QString& text : {QString(2 * 1024 * 1024, QLatin1Char('7')), QStringLiteral("1") + QChar(0)}) {
            SCOPED_TRACE(std::string(luvaro::test::paste_path_name(path)) + ", " + std::to_string(text.size()));
            for (QWidget* box : {static_cast<QWidget*>(tolerance), static_cast<QWidget*>(memo), static_cast<QWidget*>(shown)})
                luvaro::test::paste_by(box, text, path);
            EXPECT_EQ(tolerance->text(), "3");
            EXPECT_EQ(memo->toPlainText(), "1 2");
            EXPECT_EQ(shown->text(), "5");
            EXPECT_TRUE(notes.messages.empty()) << notes.messages[0].text;
        }
    }
    luvaro::set_notifier(nullptr);
}
