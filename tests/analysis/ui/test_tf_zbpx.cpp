// The indicator management page, the formula input assistant and the
// indicator analysis view, offscreen on the shipped 福彩3D history.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "analysis/analysis_globals.h"
#include "analysis/ui/tf_fzsr.h"
#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "data/data_globals.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/indicator_globals.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "indicators/zones.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_globals.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"
#include "analysis/ui/indicator_page_fixture.h"

using namespace luvaro;

namespace {

// Puts the management page beside the analysis view it opens, over two user groups with known
// entries. The view is published through the global f_zbpxz before the page is made, and
// b_okClick() on the page then loads and shows it. Both move the cursor of the global
// working_draw_data, so its RecNo() is part of what the tests check.
class IndicatorPage : public test::indicator_page_fixture {
protected:
    void SetUp() override {
        indicator_page_fixture::SetUp();
        // Only the second group is named here; the tests expect the first to carry the name
        // 自定义指标集一 already.
        zbcollect.user_groups.resize(2);
        zbcollect.user_groups[0].add_entry("红号一", "z_num1");
        zbcollect.user_groups[0].add_entry("跨度", "z_kd");
        zbcollect.user_groups[1].name = "自定义指标集二";
        zbcollect.user_groups[1].add_entry("和值", "z_hz");
        view_ = std::make_unique<Tf_zbpxz>(nullptr);
        // A plain pointer to the view; view_ stays its owner.
        f_zbpxz = view_.get();
        show_filter_charts_in_analysis_view();  // as the main window does
        page_ = std::make_unique<Tf_zbpx>(nullptr);
        page_->resize(1000, 600);
        page_->show();
    }
    void TearDown() override {
        // Cleared before the base takes the rest down, so that the global does not lead to a view
        // that is gone.
        filter_chart = nullptr;
        indicator_page_fixture::TearDown();
    }

    // Reads one field of any record and puts the shared cursor back, so that a check does not
    // disturb the RecNo() which the tests compare. Records count from 1: the tests read 1 as the
    // first and RecordCount() as the last.
    static std::int32_t field_at(std::int32_t record, int field) {
        const std::int32_t keep = working_draw_data.RecNo();
        working_draw_data.SetRecNo(record);
        const std::int32_t v = working_draw_data.FieldValue(field);
        working_draw_data.SetRecNo(keep);
        return v;
    }
    // The custom list as shown, each line being the caption, four blanks and the code.
    QStringList list_lines() const {
        QStringList lines;
        for (int i = 0; i < page_->lb_save->count(); ++i) lines << page_->lb_save->item(i)->text();
        return lines;
    }
    // Searches the leaves under each group for the code held in the item's user data, since the
    // visible text has the caption in it too. Gives the first match, or null if no leaf has the
    // code.
    static QTreeWidgetItem* leaf_with_code(QTreeWidget* tree, const QString& code) {
        for (int g = 0; g < tree->topLevelItemCount(); ++g)
            for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i)
                if (tree->topLevelItem(g)->child(i)->data(0, Qt::UserRole).toString() == code)
                    return tree->topLevelItem(g)->child(i);
        return nullptr;
    }
    // Does nothing unless LUVARO_SCREENSHOT_DIR is set, so a picture is never needed for a test to
    // pass. The folder must exist.
    static void save_screenshot(QWidget* w, const char* name) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        if (dir == nullptr) return;
        const std::string path = std::string(dir) + "/" + name;
        EXPECT_TRUE(w->grab().save(QString::fromStdString(path), "PNG")) << path;
    }
};

TEST_F(IndicatorPage, TheStartingCaptionFollowsThePlayWayUntilTheUserPicks) {
    // 福彩3D's first position is the hundreds digit, the analysis view's title says so
    EXPECT_EQ(page_->e_zbmm->text(), "百位");
    // on a lotto the first position is the first red
    const std::int32_t kept_min = main_min, kept_max = main_max, kept_count = main_count;
    // The game is described by globals, so the test turns them into a lotto of 6 from 33 in place
    // and sets them back below, before the user's own caption is tried.
    position_count = main_count = 6;
    main_min = 1;
    main_max = 33;
    page_->hide();
    page_->show();  // a page recomputes when it is shown
    EXPECT_EQ(page_->e_zbmm->text(), "红号一");
    position_count = 3;
    main_count = kept_count;
    main_min = kept_min;
    main_max = kept_max;
    // setText() raises textChanged but not textEdited, so the page has to keep this caption
    // without having seen a key press.
    page_->e_zbmm->setText("我的指标");  // typed by the user: kept
    page_->hide();
    page_->show();  // a page recomputes when it is shown
    EXPECT_EQ(page_->e_zbmm->text(), "我的指标");
}

TEST_F(IndicatorPage, StartingTheAnalysisOfTheSpreadOpensTheViewOnColumnTen) {
    // Blanks and capitals are put in on purpose: the code that counts afterwards is z_kd.
    page_->e_yyzb->setText(" Z_KD ");
    page_->e_zbmm->setText("跨度");
    // A value other than 10, so that the 10 found afterwards can only come from the start of the
    // analysis.
    view_->value_column = 9;
    QTest::mouseClick(page_->b_ok, Qt::LeftButton);
    const std::int32_t count = working_draw_data.RecordCount();
    ASSERT_TRUE(view_->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), view_.get());
    EXPECT_EQ(view_->value_column, 10);
    EXPECT_EQ(view_->qz_from, 0);
    // The spread is the largest digit less the smallest, so over the digits 0 to 9 it runs from 0
    // to 9.
    EXPECT_EQ(view_->qz_to, 9);
    EXPECT_EQ(cur_zb_code, "z_kd");
    EXPECT_EQ(view_->windowTitle(), "跨度");
    EXPECT_EQ(view_->zb_name, "跨度");
    EXPECT_EQ(view_->status_panel0->text(), "跨度的信号图");
    // Loading leaves the cursor 36 records before the last: with 1000 records it would stand on
    // 964.
    EXPECT_EQ(working_draw_data.RecNo(), count - 36);
    // The first, a middle and the last record, so that a series shifted or cut at either end is
    // noticed. Fields 1 to 3 are the digits and field 10 is the series: 7, 2, 5 must give 5.
    for (std::int32_t r : {1, count / 2, count}) {
        const std::int32_t a = field_at(r, 1), b = field_at(r, 2), c = field_at(r, 3);
        EXPECT_EQ(field_at(r, 10), std::max({a, b, c}) - std::min({a, b, c})) << r;
    }
    // the view's state was reset for the series: the single values 0..9 and
    // the from combos on the 100th issue from the end
    EXPECT_EQ(view_->state.single_values.size(), 10u);
    EXPECT_EQ(view_->state.from_index, count - 100);
    EXPECT_EQ(view_->state.issues.back(), field_at(count, 0));
    view_->hide();
}

TEST_F(IndicatorPage, TypedRangeOrValuesAndAFaultyFormula) {
    page_->e_yyzb->setText("z_hz");
    page_->me_zbqzfrom->setText("5");
    // The blanks around the number do not matter: 20 is read, and the typed range replaces the
    // series' own 0 to 27.
    page_->me_zbqzto->setText(" 20 ");
    page_->b_okClick();
    EXPECT_EQ(view_->qz_from, 5);
    EXPECT_EQ(view_->qz_to, 20);
    // b_okClick() returns while the view is still open, so the view is hidden before the next try.
    // Otherwise a refused run would find it visible.
    view_->hide();
    // one bound alone is no range: refused naming the empty box, nothing opens
    page_->me_zbqzto->clear();
    page_->b_okClick();
    EXPECT_FALSE(view_->isVisible());
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "请输入指标取值范围的上限。");
    EXPECT_FALSE(box_mark(page_->me_zbqzto).isEmpty());
    // Messages pile up in notes_, and the checks below expect exactly one for each try.
    notes_.messages.clear();
    // every key typed stays, and the whole text is read: "-3".."99999999999"
    // is no 3..999, "1.5".."2" no 15..2
    struct range_case {
        const char *from, *to;
        std::string told;
        // Tells which of the two boxes must carry the mark.
        bool upper;
    };
    // In the first case -3 is a whole number and passes, so the complaint is about the upper
    // bound, which is beyond the 2147483647 of 32 bits. In the second the lower bound is at fault
    // and 2 is fine.
    const range_case ranges[] = {
        {"-3", "99999999999", "指标取值范围的上限必须是整数，“99999999999”不行。", true},
        {"1.5", "2", "指标取值范围的下限必须是整数，“1.5”不行。", false},
    };
    for (const range_case& r : ranges) {
        notes_.messages.clear();
        for (auto [box, text] : {std::pair{page_->me_zbqzfrom, r.from}, std::pair{page_->me_zbqzto, r.to}}) {
            box->clear();
            // Typed key by key, because setText() would go past a validator. The check below shows
            // that no key is swallowed.
            QTest::keyClicks(box, text);
            EXPECT_EQ(box->text().toStdString(), text);
        }
        page_->b_okClick();
        EXPECT_FALSE(view_->isVisible());
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, r.told);
        EXPECT_FALSE(box_mark(r.upper ? page_->me_zbqzto : page_->me_zbqzfrom).isEmpty());
    }
    notes_.messages.clear();
    page_->me_zbqzto->clear();
    // both empty: the series' own range
    page_->me_zbqzfrom->clear();
    page_->b_okClick();
    // An accepted run also takes away the mark left by the refused one.
    EXPECT_TRUE(box_mark(page_->me_zbqzto).isEmpty());
    EXPECT_EQ(view_->qz_from, 0);
    // Three digits of at most 9 add up to 27.
    EXPECT_EQ(view_->qz_to, 27);
    view_->hide();

    // a hand-written formula: blanks removed, lower case; a constant gets 3..5
    QTest::mouseClick(page_->rb_selfzb, Qt::LeftButton);
    EXPECT_EQ(page_->e_zbmm->text(), "自定义指标");
    EXPECT_TRUE(page_->e_selfzb->isEnabled());
    EXPECT_FALSE(page_->e_yyzb->isEnabled());
    page_->e_selfzb->setText(" 3 ");
    page_->b_okClick();
    EXPECT_EQ(view_->qz_from, 3);
    EXPECT_EQ(view_->qz_to, 5);
    EXPECT_EQ(cur_zb_code, "3");
    view_->hide();

    // Field 10 holds the series of the constant 3 at this point. A faulty formula must leave both
    // the series and cur_zb_code as they were, so one record is remembered for comparison.
    const std::int32_t before = field_at(7, 10);
    page_->e_selfzb->setText("z_hz+(");
    page_->b_okClick();
    EXPECT_FALSE(view_->isVisible());
    ASSERT_EQ(notes_.messages.size(), 1u);
    // The place counts from 1: in z_hz+( the bracket is the sixth character.
    EXPECT_EQ(notes_.messages[0].text, "指标公式有误，不能剖析。\n公式“z_hz+(”有误：第6个字符处，“(”没有与之对应的“)”。");
    EXPECT_EQ(field_at(7, 10), before);
    EXPECT_EQ(cur_zb_code, "3");
}

TEST_F(IndicatorPage, TheAssistantComposesFromTheTreeAndTheOperatorList) {
    QTest::mouseClick(page_->rb_selfzb, Qt::LeftButton);
    // The hook is set before the button is pressed, since the press returns only after the
    // assistant has closed.
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_fzsr*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->e_fzsr->text().isEmpty());
        QTreeWidgetItem* leaf = leaf_with_code(d->tv_zbzs, "z_num1");
        ASSERT_NE(leaf, nullptr);
        emit d->tv_zbzs->itemClicked(d->tv_zbzs->topLevelItem(0), 0);  // a group appends nothing
        // The signal is raised directly, so the leaf need not be unfolded or scrolled into view
        // first.
        emit d->tv_zbzs->itemClicked(leaf, 0);
        emit d->lb_computor->itemClicked(d->lb_computor->item(0));  // "+"
        emit d->tv_zbzs->itemClicked(leaf, 0);
        EXPECT_EQ(d->e_fzsr->text(), "z_num1+z_num1");
        // The cursor ends up behind the inserted text, so that typing goes on from there.
        EXPECT_EQ(d->e_fzsr->cursorPosition(), d->e_fzsr->text().size());
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    QTest::mouseClick(page_->b_fzsr, Qt::LeftButton);
    EXPECT_EQ(page_->e_selfzb->text(), "z_num1+z_num1");

    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_fzsr*>(w);
        ASSERT_NE(d, nullptr);
        // The capitals and the blanks are gone by the time the formula reaches e_selfzb.
        d->e_fzsr->setText("Abs( Z_NUM1 - 5 )");
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    page_->b_fzsrClick();
    EXPECT_EQ(page_->e_selfzb->text(), "abs(z_num1-5)");

    // only system indicators are offered; cancel changes nothing
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_fzsr*>(w);
        ASSERT_NE(d, nullptr);
        // The two user groups from SetUp would make this count larger if they were offered.
        EXPECT_EQ(d->tv_zbzs->topLevelItemCount(), static_cast<int>(zbcollect.system_groups.size()));
        // The text is changed before cancelling, so that a value taken over in spite of the cancel
        // would show.
        d->e_fzsr->setText("z_hz");
        QTest::mouseClick(d->b_cancel, Qt::LeftButton);
    });
    page_->b_fzsrClick();
    EXPECT_EQ(page_->e_selfzb->text(), "abs(z_num1-5)");
}

TEST_F(IndicatorPage, TheCustomGroupListAndItsEdits) {
    EXPECT_EQ(page_->cb_fz->currentText(), "自定义指标集一");
    EXPECT_EQ(list_lines(), (QStringList{"红号一    z_num1", "跨度    z_kd"}));
    // The first line is selected from the start, so the test has to take the selection away to
    // reach the message below.
    EXPECT_EQ(page_->lb_save->currentRow(), 0);

    QTest::mouseClick(page_->rb_selfzb, Qt::LeftButton);
    page_->lb_save->setCurrentRow(-1);
    page_->lb_saveClick();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "请在列表框中单击你要输入的内容");
    EXPECT_TRUE(page_->rb_yyzb->isChecked());  // the click chose the existing-indicator mode all the same
    EXPECT_FALSE(page_->e_selfzb->isEnabled());
    notes_.messages.clear();
    page_->lb_save->setCurrentRow(1);
    page_->lb_saveClick();
    EXPECT_EQ(page_->e_zbmm->text(), "跨度");
    EXPECT_EQ(page_->e_yyzb->text(), "z_kd");

    // The callback has to close the dialog on each path, or b_addClick() would never return.
    test::when_modal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "添加自定义指标");
        w->findChild<QLineEdit*>("e_gs")->setText("z_num1+z_num2");
        auto* ok = w->findChild<QPushButton*>("b_ok");
        EXPECT_NE(ok, nullptr);
        if (ok == nullptr) {
            qobject_cast<QDialog*>(w)->reject();  // the test fails without hanging
            return;
        }
        EXPECT_EQ(ok->text(), "确定");
        // a blank name is refused: the dialog stays on the formula, the name box marked
        ok->click();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->findChild<QLineEdit*>("e_gs")->text(), "z_num1+z_num2");
        EXPECT_EQ(box_mark(w->findChild<QLineEdit*>("e_name")).toStdString(), "请输入指标名称。");
        w->findChild<QLineEdit*>("e_name")->setText("前二之和");
        ok->click();
        if (w->isVisible()) qobject_cast<QDialog*>(w)->reject();  // the test fails without hanging
    });
    page_->b_addClick();
    // The refused name told its message through the same notes_. It is the only one, so adding
    // itself says nothing.
    EXPECT_EQ(notes_.messages.size(), 1u);
    notes_.messages.clear();
    EXPECT_EQ(zbcollect.user_groups[0].count(), 3);
    EXPECT_EQ(list_lines().back(), "前二之和    z_num1+z_num2");
    // The new line is selected, and the change below works on that row without another click.
    EXPECT_EQ(page_->lb_save->currentRow(), 2);

    test::when_modal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "修改自定义指标");
        EXPECT_EQ(w->findChild<QLineEdit*>("e_gs")->text(), "z_num1+z_num2");
        w->findChild<QLineEdit*>("e_name")->setText("前二和");
        qobject_cast<QDialog*>(w)->accept();
    });
    page_->b_modifyClick();
    EXPECT_EQ(list_lines().back(), "前二和    z_num1+z_num2");
    EXPECT_EQ(page_->lb_save->currentRow(), 2);

    page_->lb_save->setCurrentRow(0);
    page_->b_deleteClick();
    EXPECT_EQ(list_lines(), (QStringList{"跨度    z_kd", "前二和    z_num1+z_num2"}));
    // With no row selected, both the delete and the change that follow are refused with a message
    // of their own.
    EXPECT_EQ(page_->lb_save->currentRow(), -1);  // the first was deleted: none selected
    page_->b_deleteClick();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "请先在列表中点击你要删除的指标，再点击删除按钮。");
    page_->b_modifyClick();
    EXPECT_EQ(notes_.messages.back().text, "请先在列表中点击你要修改的指标，再点击修改按钮。");

    // 编辑分组: reordered names carry their groups, and the group chosen
    // stays chosen where its line went
    test::when_modal([](QWidget* w) {
        w->findChild<QPlainTextEdit*>("memo")->setPlainText("自定义指标集二\n自定义指标集一\n");
        auto* ok = w->findChild<QPushButton*>("b_ok");
        EXPECT_NE(ok, nullptr);
        if (ok == nullptr) {
            qobject_cast<QDialog*>(w)->reject();  // the test fails without hanging
            return;
        }
        ok->click();
    });
    page_->b_editfzClick();
    EXPECT_EQ(zbcollect.user_groups[0].name, "自定义指标集二");
    // entry() counts from 1: this group holds a single indicator, and it is number 1.
    EXPECT_EQ(zbcollect.user_groups[0].entry(1).code, "z_hz");
    // The choice follows the group and not its place: 自定义指标集一 was first and is now second.
    EXPECT_EQ(page_->cb_fz->currentText(), "自定义指标集一");
    EXPECT_EQ(list_lines(), (QStringList{"跨度    z_kd", "前二和    z_num1+z_num2"}));
    // A question is asked only when a group would be lost, and a change of order loses none.
    EXPECT_TRUE(notes_.questions.empty());

    page_->cb_fz->setCurrentIndex(0);
    // Setting the index from code does not raise the combo's activated signal, so the handler is
    // called by hand.
    page_->cb_fzChange();
    EXPECT_EQ(list_lines(), (QStringList{"和值    z_hz"}));
}

// 组A (和值A z_hz), 组B (跨度B z_kd), 组C (百位C z_num1) on 福彩3D
class GroupEditor : public IndicatorPage {
protected:
    void SetUp() override {
        IndicatorPage::SetUp();
        // Replaces the two groups from the base. The page was already built over those, so it has
        // to be shown again below to list the new ones.
        zbcollect.user_groups.assign(3, {});
        zbcollect.user_groups[0].name = "组A";
        zbcollect.user_groups[0].add_entry("和值A", "z_hz");
        zbcollect.user_groups[1].name = "组B";
        zbcollect.user_groups[1].add_entry("跨度B", "z_kd");
        zbcollect.user_groups[2].name = "组C";
        zbcollect.user_groups[2].add_entry("百位C", "z_num1");
        page_->show_custom_page();
    }
    // Types text into 编辑分组's memo and clicks 确定 (then 取消 if the
    // dialog stayed open); whether it closed with 确定.
    bool edit_groups_to(const QString& text) {
        bool accepted = false;
        test::when_modal([&](QWidget* w) {
            w->findChild<QPlainTextEdit*>("memo")->setPlainText(text);
            w->findChild<QPushButton*>("b_ok")->click();
            // The callback runs inside b_editfzClick(), so the locals it refers to are still
            // alive. A dialog no longer visible after 确定 has accepted the text.
            accepted = !w->isVisible();
            // Without this a refused text would leave the dialog open and the test waiting.
            if (!accepted) w->findChild<QPushButton*>("b_cancel")->click();
        });
        page_->b_editfzClick();
        return accepted;
    }
    // Writes the groups as one string, in order and with their captions, such as "组A:和值A 组B:跨度B ".
    // One comparison thus covers names, order and contents. Each group ends with a blank, so the
    // expected strings do too.
    static std::string groups_shape() {
        std::string out;
        for (const tzbcollect_node& g : zbcollect.user_groups) {
            out += g.name + ":";
            for (const tzbcollect_node_data_type& e : g.entries) out += e.caption;
            out += " ";
        }
        return out;
    }
};

TEST_F(GroupEditor, DeletingALineAsksNamingItsGroupAndNoKeepsEverything) {
    // The answer given to each question from here on; false is a no. The dialog then stays open,
    // which edit_groups_to() reports as false.
    notes_.answer = false;
    EXPECT_FALSE(edit_groups_to("组A\n组C"));
    ASSERT_EQ(notes_.questions.size(), 1u);
    EXPECT_NE(notes_.questions[0].text.find("“组B”（1个指标）"), std::string::npos) << notes_.questions[0].text;
    EXPECT_EQ(groups_shape(), "组A:和值A 组B:跨度B 组C:百位C ");

    notes_.answer = true;
    // The same text again: this time the yes closes the dialog and 组B goes together with its
    // indicator.
    EXPECT_TRUE(edit_groups_to("组A\n组C"));
    EXPECT_EQ(groups_shape(), "组A:和值A 组C:百位C ");
}

TEST_F(GroupEditor, ReorderedLinesCarryTheirGroupsAndAnEmptyMemoAsks) {
    // 组C and 组A are found by name and take their groups along. The one line left, 新B, goes to the
    // one group left, 组B, so it counts as a new name: 跨度B stays and nothing is asked.
    EXPECT_TRUE(edit_groups_to("组C\n组A\n新B"));
    EXPECT_TRUE(notes_.questions.empty());
    EXPECT_EQ(groups_shape(), "组C:百位C 组A:和值A 新B:跨度B ");

    notes_.answer = false;
    EXPECT_FALSE(edit_groups_to(" "));
    ASSERT_EQ(notes_.questions.size(), 1u);
    // Without any name all three groups would go, each with one indicator, so the question speaks
    // of 3.
    EXPECT_NE(notes_.questions[0].text.find("共3个指标"), std::string::npos) << notes_.questions[0].text;
    EXPECT_EQ(groups_shape(), "组C:百位C 组A:和值A 新B:跨度B ");
}

// A pasted megabyte is refused as it comes, before the memo lays it out
// (a 2 MB line held the window for minutes); the memo keeps its names. A
// text put in by other means is refused at 确定 the same way.
TEST_F(GroupEditor, APastedMegabyteIsRefusedNamingTheMemoAndChangesNothing) {
    const QString names = "组A\n组B\n组C";
    // Two shapes of large text: a single line of 2097152 characters, and 524288 short lines that
    // make 1048576 characters.
    for (const QString& text : {QString(2 << 20, QChar('7')), QString("a\n").repeated(524288)}) {
        // Shows that the callback really ran. Otherwise its checks could be skipped without
        // notice.
        bool checked = false;
        test::when_modal([&](QWidget* w) {
            auto* memo = w->findChild<QPlainTextEdit*>("memo");
            // With everything selected, an accepted paste would replace the names, so finding them
            // unchanged proves the refusal.
            memo->selectAll();
            QApplication::clipboard()->setText(text);
            QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(memo->toPlainText(), names);
            save_screenshot(w, "group_editor_after_a_refused_paste.png");
            checked = true;
            w->findChild<QPushButton*>("b_cancel")->click();
        });
        page_->b_editfzClick();
        ASSERT_TRUE(checked);
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_TRUE(notes_.messages[0].text.starts_with("编辑分组每行一个分组名称")) << notes_.messages[0].text;
        notes_.messages.clear();
        EXPECT_EQ(groups_shape(), "组A:和值A 组B:跨度B 组C:百位C ");
    }
    // 400 names put in by other means than a paste: refused at 确定
    EXPECT_FALSE(edit_groups_to(QString("名\n").repeated(400)));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_TRUE(notes_.messages[0].text.starts_with("编辑分组每行一个分组名称")) << notes_.messages[0].text;
    EXPECT_EQ(groups_shape(), "组A:和值A 组B:跨度B 组C:百位C ");
}

TEST_F(IndicatorPage, ImportAndExportOfAGroupFile) {
    // "红号一" then several blanks in GBK
    write_bytes("in.txt", "\xBA\xEC\xBA\xC5\xD2\xBB         z_num1\r\n");
    // Called with a path, so no file dialog is involved. The import replaces the group: it had two
    // entries and has one afterwards.
    page_->import_from(QString::fromStdString(path("in.txt")));
    EXPECT_EQ(list_lines(), (QStringList{"红号一    z_num1"}));
    page_->export_to(QString::fromStdString(path("out")));
    // The nine blanks of the file read in come back as the four that separate caption and code. As
    // the given name had no ending, the file is out.txt.
    EXPECT_EQ(read_bytes("out.txt"), "\xBA\xEC\xBA\xC5\xD2\xBB    z_num1\r\n");
    // an oversized file is refused and the group stays
    std::string big;
    // Long in lines but not in bytes: 201 lines of 8 bytes are 1608.
    for (int i = 0; i < 201; ++i) big.append("a z_hz\r\n");
    write_bytes("big.txt", big);
    page_->import_from(QString::fromStdString(path("big.txt")));
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(list_lines(), (QStringList{"红号一    z_num1"}));
}

TEST_F(IndicatorPage, SystemTreeSearchAndMessagesByPage) {
    page_->pg_zbcollect->setCurrentIndex(Tf_zbpx::page_system);
    ASSERT_GT(page_->tv_syszb->topLevelItemCount(), 0);
    // The tree has a current item as soon as its page is chosen, before any click.
    ASSERT_NE(page_->tv_syszb->currentItem(), nullptr);
    QTreeWidgetItem* hz = leaf_with_code(page_->tv_syszb, "z_hz");
    ASSERT_NE(hz, nullptr);
    EXPECT_EQ(hz->text(0), "主区和值    z_hz");
    // Moving the selection is enough to fill both boxes, the code into e_yyzb and the caption into
    // e_zbmm.
    page_->tv_syszb->setCurrentItem(hz);
    EXPECT_EQ(page_->e_yyzb->text(), "z_hz");
    EXPECT_EQ(page_->e_zbmm->text(), "主区和值");
    save_screenshot(page_.get(), "zbpx_system_page.png");

    // the custom list is not refreshed by an indicator message while the
    // system page is active; the tree is by a settings message
    const int before = page_->refresh_count();
    page_->receive(WM_INDICATORSCHANGED);
    EXPECT_EQ(page_->refresh_count(), before);
    page_->receive(WM_SETTINGSLOADED);
    EXPECT_EQ(page_->refresh_count(), before + 1);
    // A change of game does not refresh this page at once, so the count stays where the settings
    // message left it.
    page_->receive(WM_GAMECHANGED);
    EXPECT_EQ(page_->refresh_count(), before + 1);

    page_->pg_zbcollect->setCurrentIndex(Tf_zbpx::page_search);
    // The blanks around the search text are ignored, while the name itself is the full caption.
    page_->e_js_zbcaption->setText(" 主区和值 ");
    page_->rb_js_zbcaption->setChecked(true);
    QTest::mouseClick(page_->b_js, Qt::LeftButton);
    EXPECT_EQ(page_->m_js_result->toPlainText(), "指标所在分组：和值\n指标名称：主区和值\n指标代码：z_hz");
    page_->rb_js_zbcode->setChecked(true);
    page_->e_js_zbcode->setText("z_nothing");
    page_->b_jsClick();
    EXPECT_EQ(page_->m_js_result->toPlainText(), "未检索到相关指标信息！");
    page_->pg_zbcollect->setCurrentIndex(Tf_zbpx::page_custom);
    save_screenshot(page_.get(), "zbpx_custom_page.png");
}

TEST_F(IndicatorPage, TheViewsPagesTimersAndMenus) {
    ASSERT_EQ(view_->pc_zbpxz->count(), 11);
    for (int p = 0; p < 11; ++p)  // every page is built: none says it is not available
        EXPECT_EQ(view_->pc_zbpxz->widget(p)->findChild<QLabel*>("l_not_available"), nullptr) << p;
    page_->e_yyzb->setText("z_kd");
    page_->e_zbmm->setText("跨度");
    page_->b_okClick();
    ASSERT_TRUE(view_->isVisible());
    save_screenshot(view_.get(), "zbpxz_z_kd.png");

    // a load recomputes the active page only and keeps it active
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_jzzs);
    // Both counts are taken after the switch to ts_jzzs, so that the showing caused by the switch
    // is not taken for one caused by the load.
    const int jzzs = view_->page_shows(Tf_zbpxz::ts_jzzs), ftc = view_->page_shows(Tf_zbpxz::ts_ftc);
    view_->LoadIndicator();
    EXPECT_EQ(view_->pc_zbpxz->currentIndex(), Tf_zbpxz::ts_jzzs);
    EXPECT_EQ(view_->page_shows(Tf_zbpxz::ts_jzzs), jzzs + 1);
    EXPECT_EQ(view_->page_shows(Tf_zbpxz::ts_ftc), ftc);
    EXPECT_EQ(view_->status_panel0->text(), "跨度的均值走势图");
    EXPECT_EQ(working_draw_data.RecNo(), working_draw_data.RecordCount() - 36);

    // Finds a menu entry by its object name. A wrong name is reported here, before the caller uses
    // the null.
    auto action = [&](QMenu* m, const char* name) {
        auto* a = m->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    };
    action(view_->pm_zsd, "mi_zsd_veryquick")->trigger();
    EXPECT_EQ(view_->t_jzzs_scroll->interval(), 300);
    // The speed applies to the timer of the page in front; the timer of the other page keeps its
    // 1000.
    EXPECT_EQ(view_->t_sjfbd_scroll->interval(), 1000);
    action(view_->pm_zsd, "mi_zsd_start")->trigger();
    EXPECT_TRUE(view_->t_jzzs_scroll->running());
    EXPECT_TRUE(action(view_->pm_zsd, "mi_zsd_start")->isChecked());
    // leaving the page stops its timer and the menu says so
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_ylfbd);
    EXPECT_FALSE(view_->t_jzzs_scroll->running());
    EXPECT_TRUE(action(view_->pm_zsd, "mi_zsd_stop")->isChecked());
    // Start and stop exclude each other in the menu, so both marks have to change when the page
    // stops its own timer.
    EXPECT_FALSE(action(view_->pm_zsd, "mi_zsd_start")->isChecked());

    action(view_->pm1, "pm_item_veryquick")->trigger();
    // This menu has its own speeds: its fastest entry gives 200, where the one of pm_zsd gave 300.
    EXPECT_EQ(view_->t_ylfbd_scroll->interval(), 200);
    action(view_->pm1, "pm_item_startmove")->trigger();
    EXPECT_TRUE(view_->t_ylfbd_scroll->running());
    action(view_->pm1, "N_stopmove")->trigger();
    EXPECT_FALSE(view_->t_ylfbd_scroll->running());
    action(view_->pm1, "pm_item_square")->trigger();
    EXPECT_EQ(view_->ball_mode, 3);
    // hiding the view stops every timer
    action(view_->pm1, "pm_item_startmove")->trigger();
    view_->hide();
    EXPECT_FALSE(view_->t_ylfbd_scroll->running());
    EXPECT_TRUE(action(view_->pm1, "N_stopmove")->isChecked());
}

TEST_F(IndicatorPage, TheFilterAssistantOfTheValueChoiceOpensTheView) {
    Tf_getchoiceextend_plus dialog;
    dialog.zb_code = "z_hz";
    dialog.e_zbmm->setText("和值");
    // Any place away from the 36th record before the end would do. It lets the end of the test
    // tell whether the cursor was put back.
    working_draw_data.SetRecNo(5);
    dialog.b_filterzsClick();
    ASSERT_TRUE(view_->isVisible());
    EXPECT_EQ(view_->windowTitle(), "和值(过滤助手)");
    EXPECT_EQ(view_->qz_from, 0);
    EXPECT_EQ(view_->qz_to, 27);
    // The values 0 to 27 are 28 entries, one for each possible sum.
    EXPECT_EQ(view_->state.single_values.size(), 28u);
    // While the view is open the cursor stands where each load puts it; only hiding the view
    // brings back record 5.
    EXPECT_EQ(working_draw_data.RecNo(), working_draw_data.RecordCount() - 36);
    view_->hide();
    EXPECT_EQ(working_draw_data.RecNo(), 5);  // back where the dialog found it
}

}  // namespace
