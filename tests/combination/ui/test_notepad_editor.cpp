// The notepad editor of the number groups as the builder opens it: the lines
// it starts with, 写回 and 取消, its refusals, the line commands, the notepad
// files, and its way in through the menu 更多 of the visible 出号设置 page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>

#include "combination/builder_fixture.h"
#include "combination/group_condition_files.h"
#include "combination/ui/notepad_editor.h"
#include "combination/ui/number_group_page.h"
#include "combination/ui/result_tools_dialogs.h"
#include "combination/ui/tail_group_page.h"
#include "combination/ui/tf_text.h"
#include "combination/ui/tf_zh.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "shell/shell_globals.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

// With LUVARO_SCREENSHOT_DIR set, the widget as it shows now, for a look under Xvfb.
void shoot(QWidget* w, const char* name) {
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir != nullptr && *dir != '\0') w->grab().save(QString::fromUtf8(dir) + "/" + name);
}

using lines = std::vector<std::string>;

// Works the editor as the page opens it and compares three places that have to agree: the memo,
// the table number_group_conds and the page's list lb_selfcond. Most refusals are checked by
// showing that the table and the list still hold the row from before. The page is made after the
// base fixture is set up and destroyed before it is torn down.
class notepad_editor_test : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        page = std::make_unique<number_group_page>(nullptr);
    }
    void TearDown() override {
        page.reset();
        builder_test::TearDown();
    }
    // The editor is not modal, so the click returns with it still showing and the test drives it
    // directly. It belongs to the page.
    Tf_chset_jsb& open() {
        page->b_chset_jsb->click();
        EXPECT_NE(page->f_chset_jsb, nullptr);
        EXPECT_TRUE(page->f_chset_jsb->isVisible());
        return *page->f_chset_jsb;
    }
    static lines list_lines(const QListWidget* l) {
        lines out;
        for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
        return out;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : notes_.messages) out.push_back(m.text);
        return out;
    }
    std::unique_ptr<number_group_page> page;
};

TEST_F(notepad_editor_test, opens_with_the_rows_and_writes_back_all_of_them) {
    add_number_group({1, 3, 12}, {2});
    add_number_group({4, 5}, {0, 1}, true);
    // add_number_group fills the table behind the page's back; the reload brings the list up to
    // date.
    page->reload();
    Tf_chset_jsb& e = open();
    EXPECT_EQ(e.windowTitle(), "出号设置(记事版)");
    EXPECT_FALSE(e.isModal());
    EXPECT_EQ(e.lines(), (lines{"01 03 12=2", "04 05=0 1 容错"}));
    // Covers what the reader accepts: 05-07 stands for 05 06 07, so line one has five numbers; the
    // blank line is skipped; a colon separates as well as =, and single digits do.
    e.m_chset->setPlainText("01 02 05-07=1 2 容错\n\n1-5:2\n");
    e.b_ok->click();
    EXPECT_FALSE(e.isVisible());
    ASSERT_EQ(number_group_conds.count, 2);
    EXPECT_EQ(number_group_conds.row(1).tolerant, 1);
    EXPECT_EQ(number_group_conds.row(1).number_count, 5);
    EXPECT_EQ(number_group_conds.row(2).number_count, 5);
    EXPECT_EQ(list_lines(page->lb_selfcond),
              (lines{"号码组: 01 02 05 06 07 ;命中个数: 1 2 容错", "号码组: 01 02 03 04 05 ;命中个数: 2 "}));
    EXPECT_TRUE(messages().empty());

    // An empty memo empties the table and the list.
    open().m_chset->clear();
    page->f_chset_jsb->b_ok->click();
    EXPECT_EQ(number_group_conds.count, 0);
    EXPECT_EQ(page->lb_selfcond->count(), 0);
}

TEST_F(notepad_editor_test, a_bad_line_or_cancel_changes_nothing) {
    add_number_group({1, 3}, {2});
    page->reload();
    Tf_chset_jsb& e = open();
    e.m_chset->setPlainText("\n07=1\n  \n08=0\n09 10\n");
    e.b_ok->click();
    EXPECT_EQ(messages(), lines{"第3行没有=或:作为分隔符"});
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.lines(), (lines{"07=1", "08=0", "09 10"}));  // blank lines went first
    ASSERT_EQ(number_group_conds.count, 1);
    EXPECT_EQ(number_group_conds.row(1).number_count, 2);
    e.m_chset->setPlainText("256=1");
    e.b_ok->click();
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(number_group_conds.row(1).number_count, 2);
    // This text would be accepted by 写回, so the unchanged table is due to the cancel alone.
    e.m_chset->setPlainText("07=1");
    e.b_cancel->click();
    EXPECT_FALSE(e.isVisible());
    ASSERT_EQ(number_group_conds.count, 1);
    EXPECT_EQ(list_lines(page->lb_selfcond), lines{"号码组: 01 03 ;命中个数: 2 "});
}

TEST_F(notepad_editor_test, write_back_of_a_line_that_does_not_read_names_it_and_keeps_list_and_memo) {
    add_number_group({1, 3}, {2});
    page->reload();
    struct row {
        bool ssq;
        std::string memo;
        std::string message;
    };
    // Each case has one number that does not fit: text instead of digits, 12 in a game of 0 to 9,
    // and 34 in one of 01 to 33. The message must give the line and the number.
    const row rows[] = {
        {false, "1 2=1\nabc=x", "第2行的号码中的“abc”不是数字，未写回。"},
        {false, "1 12=1", "第1行的号码12不在0到9之间，未写回。"},
        {true, "01 02=1\n32 33 34=1", "第2行的号码34不在01到33之间，未写回。"},
    };
    for (const row& r : rows) {
        // The zones are switched before the editor opens and stay so until the loop is over. Cases
        // for 0 to 9 therefore have to stand before this one.
        if (r.ssq) test::use_ssq_zones();
        Tf_chset_jsb& e = open();
        e.m_chset->setPlainText(QString::fromStdString(r.memo));
        e.b_ok->click();
        ASSERT_FALSE(notes_.messages.empty());
        EXPECT_EQ(notes_.messages.back().text, r.message);
        EXPECT_TRUE(e.isVisible());
        // Compared as raw text, not through lines(), so that any rewriting of the memo would show.
        EXPECT_EQ(e.m_chset->toPlainText().toStdString(), r.memo);
        ASSERT_EQ(number_group_conds.count, 1);
        EXPECT_EQ(number_group_conds.row(1).number_count, 2);
        EXPECT_EQ(list_lines(page->lb_selfcond), lines{"号码组: 01 03 ;命中个数: 2 "});
        if (r.ssq) shoot(&e, "notepad_refused_ssq.png");
        e.b_cancel->click();
    }
    // Puts the game back for whatever runs next, since the switch outlasts the loop.
    test::use_fc3d_game();
}

TEST_F(notepad_editor_test, line_commands) {
    Tf_chset_jsb& e = open();
    // The swap moves everything on either side of the separator, 容错 included, and keeps = or : as
    // it was. The blank line disappears.
    e.m_chset->setPlainText("01 02=1 容错\n\n03:2");
    e.Button3->click();  // 前后倒置
    EXPECT_EQ(e.lines(), (lines{"1 容错=01 02", "2:03"}));
    e.m_chset->setPlainText("01=1\n02 03");
    e.Button3->click();  // refused: nothing swapped
    EXPECT_EQ(e.lines(), (lines{"01=1", "02 03"}));
    EXPECT_EQ(messages(), lines{"第2行没有=或:作为分隔符"});
    // Unlike the swap, this needs no separator: 02 03 gets its 容错 too.
    e.Button5->click();  // 全部容错
    EXPECT_EQ(e.lines(), (lines{"01=1 容错", "02 03 容错"}));
    e.Button4->click();  // 全部不容错
    EXPECT_EQ(e.lines(), (lines{"01=1", "02 03"}));

    // One count for every line: what follows = is replaced along with 容错, a line without = gets
    // one, and the blank line goes. The spaces around the typed 2 are trimmed.
    e.m_chset->setPlainText("01 02 03=1 2 容错\n\n04 05");
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_text*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "统一设置出号个数");
        EXPECT_EQ(d->l_text->text(), "出号个数");
        EXPECT_EQ(d->e_text->text(), "");
        d->e_text->setText(" 2 ");
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    e.Button6->click();
    EXPECT_EQ(e.lines(), (lines{"01 02 03=2", "04 05=2"}));
    // Cancelling the question must leave the lines as the first run made them.
    test::when_modal([](QWidget* w) { QTest::mouseClick(qobject_cast<Tf_text*>(w)->b_cancel, Qt::LeftButton); });
    e.Button6->click();
    EXPECT_EQ(e.lines(), (lines{"01 02 03=2", "04 05=2"}));
}

TEST_F(notepad_editor_test, notepad_files_save_and_load) {
    Tf_chset_jsb& e = open();
    e.m_chset->setPlainText("01 02=1 容错\n\n05-07=2");
    // Replaces the save dialog. The flag tells which kind of file was chosen, and the editor adds
    // .chs or .txt to the bare name.
    e.choose_save_file = [&](bool& chs) {
        chs = true;
        return QString::fromStdString(path("groups"));
    };
    e.Button1->click();
    // Saved as GBK with CRLF line ends and without the blank line.
    EXPECT_EQ(read_bytes("groups.chs"), "01 02=1 \xC8\xDD\xB4\xED\r\n05-07=2\r\n");
    e.choose_save_file = [&](bool& chs) {
        chs = false;
        return QString::fromStdString(path("groups"));
    };
    e.Button1->click();
    EXPECT_EQ(read_bytes("groups.txt"), read_bytes("groups.chs"));
    // The builder's own page loads it.
    page->load_from(path("groups.chs"), true);
    // The second row has three numbers, so the range 05-07 went into the file unexpanded and was
    // expanded on loading.
    ASSERT_EQ(number_group_conds.count, 2);
    EXPECT_EQ(number_group_conds.row(2).number_count, 3);

    // A file that cannot be read leaves the memo.
    e.m_chset->setPlainText("03=1");
    e.choose_open_file = [&] { return QString::fromStdString(path("missing.chs")); };
    e.Button2->click();
    EXPECT_EQ(e.lines(), lines{"03=1"});
    EXPECT_EQ(messages().size(), 1u);
    write_bytes("hand.txt", "01 02=1 \xC8\xDD\xB4\xED\r\n\r\n09=0\r\n");
    e.choose_open_file = [&] { return QString::fromStdString(path("hand.txt")); };
    e.Button2->click();
    // Loading keeps the blank line, whereas saving drops it.
    EXPECT_EQ(e.lines(), (lines{"01 02=1 容错", "", "09=0"}));
}

TEST_F(notepad_editor_test, reached_from_the_menu_of_the_visible_page_and_shot) {
    auto window = std::make_unique<Tf_zh>(nullptr);
    window->show();
    QApplication::processEvents();
    add_number_group({1, 3, 12}, {2});
    add_number_group({4, 5}, {0, 1}, true);
    // The action is looked up by object name first and by its caption if that finds nothing.
    QAction* item = window->ts_zh_selfcond_ws->pm_chset->findChild<QAction*>("n_chset_jsb");
    if (item == nullptr)
        for (QAction* a : window->ts_zh_selfcond_ws->pm_chset->actions())
            if (a->text() == "记事版") item = a;
    ASSERT_NE(item, nullptr);
    item->trigger();
    // The menu hangs on ts_zh_selfcond_ws, but the editor it opens belongs to ts_zh_selfcond.
    Tf_chset_jsb* e = window->ts_zh_selfcond->f_chset_jsb;
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->lines(), (lines{"01 03 12=2", "04 05=0 1 容错"}));
    if (const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
        write_bytes("shot.chs", "01 02 03=1 2\r\n04 05 06 07=0 1 \xC8\xDD\xB4\xED\r\n08 09 10=2\r\n");
        e->choose_open_file = [&] { return QString::fromStdString(path("shot.chs")); };
        e->Button2->click();
        QApplication::processEvents();
        EXPECT_TRUE(e->grab().save(QString::fromUtf8(dir) + "/notepad_editor.png", "PNG"));
        Tf_lcfslh box;
        box.Memo1->setPlainText("0123\n5678");
        box.show();
        QApplication::processEvents();
        EXPECT_TRUE(box.grab().save(QString::fromUtf8(dir) + "/lcfslh.png", "PNG"));
    }
    e->close();
    // The window goes first, so its destructor still finds the shell globals as they were.
    window.reset();
    reset_shell_globals();
}

// 双色球, 出号设置 -> 更多 -> 记事版, "01 02 03 04 05=2", 写回: the row it makes
// is listed on a page that shows, brought to the front, and deleted there.
TEST_F(notepad_editor_test, what_write_back_makes_is_listed_in_view_and_deleted_there) {
    auto window = std::make_unique<Tf_zh>(nullptr);
    window->show();
    QApplication::processEvents();
    QAction* item = window->ts_zh_selfcond_ws->pm_chset->findChild<QAction*>("n_chset_jsb");
    ASSERT_NE(item, nullptr);
    item->trigger();
    Tf_chset_jsb* e = window->ts_zh_selfcond->f_chset_jsb;
    ASSERT_NE(e, nullptr);
    e->m_chset->setPlainText("01 02 03 04 05=2");
    e->b_ok->click();
    ASSERT_EQ(number_group_conds.count, 1);
    // Hides the fixture's member of the same name; from here on page is the one inside the window.
    number_group_page* page = window->ts_zh_selfcond;
    const int tab = window->PageControl2->indexOf(page);
    // The menu was used from another page, so 写回 has to show this page's tab and also make it the
    // current one.
    EXPECT_TRUE(window->PageControl2->isTabVisible(tab));
    EXPECT_EQ(window->PageControl2->currentWidget(), page);
    EXPECT_TRUE(page->lb_selfcond->isVisible());
    ASSERT_EQ(page->lb_selfcond->count(), 1);
    EXPECT_TRUE(page->b_selfcondsub->isVisible());
    // The delete button acts on the selected row, so one is chosen first; the row must leave the
    // table as well as the list.
    page->lb_selfcond->setCurrentRow(0);
    page->b_selfcondsub->click();
    EXPECT_EQ(number_group_conds.count, 0);
    EXPECT_EQ(page->lb_selfcond->count(), 0);
    window.reset();
    reset_shell_globals();
}

}  // namespace
}  // namespace luvaro
