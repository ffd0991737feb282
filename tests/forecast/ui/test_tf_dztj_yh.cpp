// 单注推荐方案优化 and 条件设置: conditions added, refused and removed; the
// search reached from 智能推荐's 优化 on both pages, its seed taken with Yes
// becoming the scheme's seed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "data/data_globals.h"
#include "forecast/ui/tf_dztj_yh.h"
#include "forecast/ui/tf_zntj.h"
#include "indicators/formula_test_draws.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "zntj_fixture.h"

namespace luvaro {
namespace {

// Drives the optimising window both alone and from Tf_zntj. Conditions go in through the real 条件设置
// dialog, and the results are read from the list, from conditions() and from the seed found.
class dztj_yh_test : public test::zntj_window_test {
protected:
    void SetUp() override {
        zntj_window_test::SetUp();
        rebuild_zntj_tables();
    }

    // The conditions as the user reads them; conditions() gives the stored values behind the same
    // rows.
    static QStringList lines(const Tf_dztj_yh& w) {
        QStringList out;
        for (int i = 0; i < w.lb_tj->count(); ++i) out << w.lb_tj->item(i)->text();
        return out;
    }

    // Adds a condition through 条件设置: issues from..to, hits ("不限定" too), sign, bets.
    static void add(Tf_dztj_yh& w, const QString& from, const QString& to, const QString& hits, const QString& sign, int bets) {
        // Captures by value, so the waiter owns its copies of the texts. The extra-number box is
        // left alone, which stores -1 for it. In a combo box that can't be edited, setCurrentText
        // with a text not on the list changes nothing, so callers pass issues that exist.
        test::when_modal([=](QWidget* d) {
            auto* s = qobject_cast<Tf_dztj_set*>(d);
            ASSERT_NE(s, nullptr);
            s->cb_from->setCurrentText(from);
            s->cb_to->setCurrentText(to);
            s->cb_hmzc->setCurrentText(hits);
            s->cb_tj_sign->setCurrentText(sign);
            s->e_tj_zs->setValue(bets);
            s->b_add->click();
        });
        // Returns only when the dialog has closed, which is why the waiter is queued first. That
        // also lets add be called from inside another waiter, with 条件设置 opening over the
        // optimising window.
        w.b_addClick();
        test::settle_modal_waiters();
    }

};

TEST_F(dztj_yh_test, the_condition_dialog_shows_seven_digit_issues_whole) {
    test::seven_digit_history();
    Tf_dztj_yh w;
    w.show();
    // Held at the size the layout asks for, so that spare width can't hide a box that is too
    // narrow for its issue.
    w.f_dztj_set->setFixedSize(w.f_dztj_set->sizeHint());
    // A failed ASSERT inside the waiter leaves only the lambda, and a waiter that never ran would
    // fail nothing. This flag proves that the checks were reached.
    bool checked = false;
    test::when_modal([&](QWidget* d) {
        auto* s = qobject_cast<Tf_dztj_set*>(d);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->cb_from->currentText(), "2026217");
        EXPECT_EQ(s->cb_to->currentText(), "2026221");
        EXPECT_TRUE(test::shows_whole(s->cb_from)) << s->cb_from->width();
        EXPECT_TRUE(test::shows_whole(s->cb_to)) << s->cb_to->width();
        checked = true;
        s->reject();
    });
    w.b_addClick();
    test::settle_modal_waiters();
    EXPECT_TRUE(checked);
}

TEST_F(dztj_yh_test, conditions_are_set_in_their_dialog_listed_refused_past_twenty_and_removed) {
    set_draws({{4, 5, 6}, {1, 2, 3}, {1, 2, 0}, {7, 7, 7}, {0, 0, 0}, {9, 9, 9}});
    Tf_dztj_yh w;
    w.show();
    // The dialog's first showing: the last issue and the one four before, 3 hits, ">=", 2.
    test::when_modal([](QWidget* d) {
        auto* s = qobject_cast<Tf_dztj_set*>(d);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->windowTitle(), "条件设置");
        // Six draws: the last issue is 6 and four before it is 2, which makes five issues counting
        // both ends.
        EXPECT_EQ(s->cb_from->currentText(), "2");
        EXPECT_EQ(s->cb_to->currentText(), "6");
        EXPECT_EQ(s->l_qs->text(), "（共5期）");
        EXPECT_EQ(s->cb_hmzc->count(), 5);  // 0..3 and 不限定
        EXPECT_EQ(s->cb_hmzc->currentText(), "3");
        EXPECT_EQ(s->cb_lmzc->currentText(), "不限定");
        EXPECT_TRUE(s->cb_lmzc->isHidden());
        EXPECT_EQ(s->cb_tj_sign->currentText(), ">=");
        EXPECT_EQ(s->e_tj_zs->value(), 2);
        // Index 2 is issue 3, and 3 to 6 is four issues: the count follows the choice at once. The
        // start then goes back to issue 2 before the condition is added.
        s->cb_from->setCurrentIndex(2);
        EXPECT_EQ(s->l_qs->text(), "（共4期）");
        s->cb_from->setCurrentIndex(1);
        s->b_add->click();
    });
    w.b_addClick();
    test::settle_modal_waiters();
    EXPECT_EQ(lines(w), QStringList{"2期至6期（共5期内），中出号码3个，符合条件的>=2注"});
    // In order: from, to, number of issues, hits, extra (-1 for 不限定), sign (0 for >=), bets, and
    // bets matched so far.
    EXPECT_EQ(w.conditions()[0], (dztj_condition{2, 6, 5, 3, -1, 0, 2, 0}));

    // With 不限定 the line leaves out the part about hits altogether, and 0 is accepted as a number
    // of bets.
    add(w, "3", "3", "不限定", "<=", 0);
    EXPECT_EQ(lines(w).back(), "3期至3期（共1期内），符合条件的<=0注");
    // The issues chosen last are chosen again; 取消 adds nothing; a range
    // ending before it starts is refused and the dialog stays open.
    test::when_modal([this](QWidget* d) {
        auto* s = qobject_cast<Tf_dztj_set*>(d);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->cb_from->currentText(), "3");
        EXPECT_EQ(s->cb_to->currentText(), "3");
        // The end is still 3 from the last time, so a start of 5 lies after it.
        s->cb_from->setCurrentText("5");
        s->b_add->click();
        EXPECT_TRUE(s->isVisible());
        ASSERT_EQ(notes_.messages.size(), 1U);
        EXPECT_EQ(notes_.messages[0].text, "起始期不能在结束期之后");
        s->b_delete->click();
    });
    w.b_addClick();
    test::settle_modal_waiters();
    EXPECT_EQ(w.conditions().size(), 2U);

    // Two conditions are already there, and the eighteen added here bring the list to exactly the
    // limit.
    for (int i = 3; i <= 20; ++i) add(w, "1", "6", "1", ">=", i);
    ASSERT_EQ(w.conditions().size(), 20U);
    notes_.messages.clear();
    w.b_addClick();  // no dialog opens
    ASSERT_EQ(notes_.messages.size(), 1U);
    EXPECT_EQ(notes_.messages[0].text, "最多只能设置20个条件");
    EXPECT_EQ(w.conditions().size(), 20U);

    notes_.messages.clear();
    // Both the selection and the current row are cleared, so the delete button has no row to go
    // by.
    w.lb_tj->clearSelection();
    w.lb_tj->setCurrentRow(-1);
    w.b_deleteClick();
    ASSERT_EQ(notes_.messages.size(), 1U);
    EXPECT_EQ(notes_.messages[0].text, "请先在下面列表中选择要删除的项");
    w.lb_tj->setCurrentRow(0);
    w.b_deleteClick();
    EXPECT_EQ(w.conditions().size(), 19U);
    // The second condition has moved up to the front: the list and the stored conditions lose the
    // same row.
    EXPECT_EQ(lines(w).front(), "3期至3期（共1期内），符合条件的<=0注");
    w.b_clearClick();
    EXPECT_TRUE(lines(w).isEmpty());
    notes_.messages.clear();
    w.b_yhClick();
    ASSERT_EQ(notes_.messages.size(), 1U);
    EXPECT_EQ(notes_.messages[0].text, "请先添加优化条件");
}

// 保存条件 writes the list (".dyt" added to the name); 载入条件 reads it back,
// and a file of 21 conditions is refused, the list kept as it was.
TEST_F(dztj_yh_test, conditions_are_saved_and_loaded_and_a_file_of_too_many_is_refused) {
    set_draws({{4, 5, 6}, {1, 2, 3}, {1, 2, 0}});
    Tf_dztj_yh w;
    w.show();
    add(w, "2", "3", "2", "<=", 7);
    // Queues the answer to the next file dialog. It has to be called right before the button that
    // opens that dialog, and the title checks that the right one came up.
    const auto pick = [](const std::string& file, const char* title) {
        test::when_modal([=](QWidget* d) {
            auto* f = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->windowTitle(), title);
            f->selectFile(QString::fromStdString(file));
            // accept is protected in QFileDialog, so it is invoked by name. Queued, it runs after
            // this waiter has returned to the dialog's event loop.
            QMetaObject::invokeMethod(f, "accept", Qt::QueuedConnection);
        });
    };
    pick(path("mine"), "保存单注推荐优化条件");
    w.Button1Click();
    test::settle_modal_waiters();
    // from 2, to 3, 2 issues, 2 hits, extra -1, "<=", 7 bets, none matched yet.
    const std::string record("\x02\0\0\0\x03\0\0\0\x02\0\0\0\x02\0\0\0\xff\xff\xff\xff\x01\0\0\0\x07\0\0\0\0\0\0\0", 32);
    // Eight 32-bit numbers, low byte first, make 32 bytes. The literal above is given its length
    // because it contains zero bytes, at the first of which a plain C string would end.
    EXPECT_EQ(read_bytes("mine.dyt"), record);

    // Emptied first, so that the line seen after loading can only have come from the file.
    w.b_clearClick();
    pick(path("mine.dyt"), "载入单注推荐方案配置文件");
    w.Button2Click();
    test::settle_modal_waiters();
    EXPECT_EQ(lines(w), QStringList{"2期至3期（共2期内），中出号码2个，符合条件的<=7注"});

    std::string many;
    for (int i = 0; i < 21; ++i) many += record;
    write_bytes("many.dyt", many);
    pick(path("many.dyt"), "载入单注推荐方案配置文件");
    w.Button2Click();
    test::settle_modal_waiters();
    ASSERT_EQ(notes_.messages.size(), 1U);
    EXPECT_EQ(notes_.messages[0].text, "条件文件中的条件超过20个，不能载入");
    // Still the one condition loaded before: nothing of the refused file was taken in.
    EXPECT_EQ(w.conditions().size(), 1U);
}

// Issues drawn 456, 123, 120: for issue 3 bet 1 is 115 + seed, all three
// drawn for seed 5. The forecast bet after 120 (entry 121):
// (121 * 9 + seed - 1) mod 1000 -> 089 for seed 1, 093 for seed 5.
TEST_F(dztj_yh_test, a_seed_found_and_taken_with_yes_becomes_the_schemes_seed_and_the_bets_follow) {
    // Issue 3 follows 123, entry 124: 124 * 9 + seed - 1 is 1115 + seed, and mod 1000 that is 115
    // + seed. Seeds 1 to 4 give 116 to 119, none with all three digits of 120, so a search going
    // up from 1 stops at 5.
    set_draws({{4, 5, 6}, {1, 2, 3}, {1, 2, 0}});
    Tf_zntj w;
    w.show();
    // Lucky number 8 and seed 1, the state that the later parts of this test return to.
    w.schemes()[0] = {8, 1};
    w.e_tjzs->setValue(1);
    w.b_jsClick();
    ASSERT_EQ(w.m_dztj->count(), 1);
    EXPECT_EQ(w.m_dztj->item(0)->text(), "089");
    ASSERT_TRUE(w.b_yh->isEnabled());
    notes_.answer = true;
    test::when_modal([this](QWidget* d) {
        auto* y = qobject_cast<Tf_dztj_yh*>(d);
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(y->windowTitle(), "单注推荐方案优化");
        EXPECT_EQ(y->l_scheme->text(), "单注推荐方案：幸运数字8，每期1注");
        EXPECT_EQ(y->result_seed(), -1);
        // Fixes the seed the search starts from, which makes its result repeatable, and checks the
        // range it is drawn from.
        y->draw_seed = [](std::int32_t lo, std::int32_t hi) {
            EXPECT_EQ(lo, 1);
            EXPECT_EQ(hi, 1000);
            return 1;
        };
        add(*y, "3", "3", "3", ">=", 1);
        y->b_yh->click();
        EXPECT_EQ(y->result_seed(), 5);
    });
    w.b_yh->click();
    test::settle_modal_waiters();
    ASSERT_EQ(notes_.questions.size(), 1U);
    EXPECT_EQ(notes_.questions[0].text, "搜索成功，现在是否用新搜索到的结果优化当前方案？");
    EXPECT_EQ(notes_.questions[0].caption, "选择");
    EXPECT_EQ(w.schemes()[0], (zntj_scheme{8, 5}));
    // The bets were worked out again with the new seed, without another press of 计算.
    EXPECT_EQ(w.m_dztj->item(0)->text(), "093");
    EXPECT_EQ(w.f_dztj_yh->conditions()[0].matched, 1);

    // No: the window stays with its result and 返回 changes nothing.
    notes_.answer = false;
    // Back to seed 1: with 5 left in place, a result taken by mistake would look the same as one
    // refused.
    w.schemes()[0] = {8, 1};
    w.b_jsClick();
    test::when_modal([](QWidget* d) {
        auto* y = qobject_cast<Tf_dztj_yh*>(d);
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(y->result_seed(), -1);  // set back on every showing
        EXPECT_EQ(y->lb_tj->count(), 1);  // the conditions stay while the program runs
        y->b_yhClick();
        EXPECT_EQ(y->result_seed(), 5);
        EXPECT_EQ(y->windowTitle(), "优化完毕!");
        EXPECT_TRUE(y->isVisible());
        y->b_cancel->click();
    });
    w.b_yh->click();
    test::settle_modal_waiters();
    EXPECT_EQ(w.schemes()[0], (zntj_scheme{8, 1}));
    EXPECT_EQ(w.m_dztj->item(0)->text(), "089");

    // Nothing meets five three-hit bets of one bet an issue.
    notes_.messages.clear();
    test::when_modal([this](QWidget* d) {
        auto* y = qobject_cast<Tf_dztj_yh*>(d);
        ASSERT_NE(y, nullptr);
        y->b_clearClick();
        // One issue with one bet can match once at most, so asking for five fails for every seed.
        add(*y, "3", "3", "3", ">=", 5);
        y->b_yhClick();
        EXPECT_EQ(y->result_seed(), -1);
        // Leaving with b_ok after a failed search must not write the -1 into the scheme.
        y->b_ok->click();
    });
    w.b_yh->click();
    test::settle_modal_waiters();
    ASSERT_EQ(notes_.messages.size(), 1U);
    EXPECT_EQ(notes_.messages[0].text, "搜索不出符合以上条件的方案！");
    EXPECT_EQ(w.schemes()[0], (zntj_scheme{8, 1}));
}

// The multiple-bet page: issue 3's numbers for seed 7 are 3 6 2 (shown in
// order, 2 3 6), one of them drawn; seeds 1 .. 6 give two.
TEST_F(dztj_yh_test, the_multiple_page_optimises_its_scheme_by_the_numbers_of_the_shuffle) {
    set_draws({{4, 5, 6}, {1, 2, 3}, {1, 2, 0}});
    Tf_zntj w;
    w.show();
    w.PageControl1->setCurrentWidget(w.ts_fstj);
    w.cb_fstj_qsq->setCurrentIndex(0);
    w.e_fstj_zh->setValue(3);
    // This page's scheme is entry 20, whereas the single-bet page above used entry 0.
    w.schemes()[20] = {8, 1};
    w.b_fstj_jsClick();
    notes_.answer = true;
    test::when_modal([](QWidget* d) {
        auto* y = qobject_cast<Tf_dztj_yh*>(d);
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(y->l_scheme->text(), "复式推荐方案：幸运数字8，推荐号码3个");
        y->draw_seed = [](std::int32_t, std::int32_t) { return 1; };
        // Hits are matched exactly, not as a minimum: seeds 1 to 6 give two hits and are passed
        // over, and 7 is the first to give one.
        add(*y, "3", "3", "1", ">=", 1);
        y->b_yhClick();
    });
    w.b_fstj_yh->click();
    test::settle_modal_waiters();
    EXPECT_EQ(w.schemes()[20], (zntj_scheme{8, 7}));
    ASSERT_EQ(w.sg_fstj->rowCount(), 4);
    EXPECT_EQ(w.sg_fstj->item(2, 1)->text(), "3");
    EXPECT_EQ(w.sg_fstj->item(2, 3)->text(), "2 3 6 ");
    // Of 2 3 6 only the 2 is among the digits of 120.
    EXPECT_EQ(w.sg_fstj->item(2, 4)->text(), "1");
}

// Both windows on the shipped 福彩3D history, for the screenshots.
TEST_F(dztj_yh_test, conditions_over_the_shipped_history_find_a_seed) {
    // A fatal failure in the helper returns only from the helper; the macro ends this test too,
    // before it reads records that were not loaded.
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t last = working_draw_data.RecordCount();
    const QString to = QString::number(working_draw_data.Record(last).fields[0]);
    // Records count from 1 and both ends belong to the range, so last - 29 gives thirty issues,
    // and last - 9 below gives ten.
    const QString from = QString::number(working_draw_data.Record(last - 29).fields[0]);
    Tf_dztj_yh w;
    // The window stands alone here, so the scheme's lucky number and bets are set by hand.
    w.lucky = 8;
    w.bets = 100;
    w.draw_seed = [](std::int32_t, std::int32_t) { return 1; };
    w.show();
    add(w, from, to, "3", ">=", 1);
    add(w, from, to, "2", ">=", 25);
    // Ten issues of 100 bets are 1000 bets, of which at most 800 may miss completely.
    add(w, QString::number(working_draw_data.Record(last - 9).fields[0]), to, "0", "<=", 800);
    test::when_modal([](QWidget* d) {
        screenshot(d, "dztj_set_fc3d.png");
        QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
    });
    w.b_addClick();
    test::settle_modal_waiters();
    w.b_yhClick();
    // The question is asked only after a successful search. Which seed is found depends on the
    // history, so the test asks just for a real one, not -1.
    ASSERT_EQ(notes_.questions.size(), 1U);
    EXPECT_GE(w.result_seed(), 1);
    screenshot(&w, "dztj_yh_fc3d.png");
}

}  // namespace
}  // namespace luvaro
