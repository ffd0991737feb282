// Boxes of the main window's pages that used to take what they could not
// use: on 福彩3D and on 双色球 each refusal names the box, marks it, keeps
// what was typed (a dialog stays open) and changes nothing, on screen or on
// disk. Runs on a copy of the shipped folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/ui/tf_tjq.h"
#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "app/ui/data_commands.h"
#include "app/ui/tf_alarm_set.h"
#include "app/ui/tf_main.h"
#include "app/ui/tf_set.h"
#include "controls/ui/moredb_pairs_page.h"
#include "controls/ui/tf_moredb.h"
#include "data/data_globals.h"
#include "platform/ui/typed_box.h"
#include "shell/alarms.h"
#include "shell/shell_fixture.h"
#include "shipped_main_window.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

using test::when_modal;

// the window a box stands in, kept as a picture
void save_png(QWidget* w, const std::string& name) { test::save_png(w->window(), name); }

class RefusedBoxes : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped([](Tf_main& m) { install_data_commands(m); });
        notes_.messages.clear();
    }
    void switch_to(int game) {
        if (game != current_game) choose_game(game);
        notes_.messages.clear();
    }
    std::vector<std::string> messages() const { return message_texts(); }
};

// 复式报警's 号码组 takes numbers of the game only, whole numbers on 双色球
// ("34" is no 3 and 4 there); 期数 refused is marked. Nothing is added, and
// the alarm files stay as they were.
TEST_F(RefusedBoxes, TheAlarmEditorKeepsANumberGroupOfNoNumbersOfTheGameOpen) {
    struct typed_case {
        const char* group;
        const char* periods;
        bool group_marked;
        const char* message;
    };
    for (int game : {0, 2}) {
        SCOPED_TRACE(game);
        ASSERT_NO_FATAL_FAILURE(switch_to(game));
        window_->run_command("n_set");
        QApplication::processEvents();
        ASSERT_NE(f_set, nullptr);
        const auto conditions_before = alarm_conditions;
        const auto files_before = test::files_below(home_);
        std::vector<typed_case> cases = {
            {"abc", "5", true, "号码组号码中的“abc”不是号码，请重新输入。"},
            {"01", "0", false, "统计期数必须是1到10000之间的整数。"},
        };
        if (game == 2) {
            cases.push_back({"34", "5", true, "号码组号码中的“34”不是本彩种的号码（01-33），请重新输入。"});
            cases.push_back({"01 00", "5", true, "号码组号码中的“00”不是本彩种的号码（01-33），请重新输入。"});
        } else {
            cases.push_back({"1,2", "5", true, "号码组号码中的“1,2”不是号码，请重新输入。"});
        }
        bool answered = false;
        when_modal([&](QWidget* w) {
            auto* e = qobject_cast<Tf_alarm_set*>(w);
            ASSERT_NE(e, nullptr);
            e->rb_fs->setChecked(true);
            for (const typed_case& c : cases) {
                notes_.messages.clear();
                e->e_fs_hm->setText(QString::fromUtf8(c.group));
                e->e_fs_qs->setText(c.periods);
                e->Button1->click();
                EXPECT_TRUE(e->isVisible()) << c.group;
                EXPECT_EQ(messages(), std::vector<std::string>{c.message});
                EXPECT_EQ(e->e_fs_hm->text().toStdString(), c.group);
                EXPECT_EQ(e->e_fs_qs->text().toStdString(), c.periods);
                QLineEdit* marked = c.group_marked ? e->e_fs_hm : e->e_fs_qs;
                QLineEdit* clear = c.group_marked ? e->e_fs_qs : e->e_fs_hm;
                EXPECT_EQ(box_mark(marked).toStdString(), c.message);
                EXPECT_TRUE(box_mark(clear).isEmpty()) << c.group;
                if (std::string(c.group) == "34") save_png(e, "alarm_group_34_refused.png");
            }
            answered = true;
            e->Button2->click();
        });
        f_set->b_alarm_add->click();
        ASSERT_TRUE(answered);
        EXPECT_EQ(alarm_conditions, conditions_before);
        EXPECT_EQ(test::files_below(home_), files_before);
    }
    // A group of whole numbers is taken on 双色球, each number listed once.
    when_modal([](QWidget* w) {
        auto* e = qobject_cast<Tf_alarm_set*>(w);
        ASSERT_NE(e, nullptr);
        e->e_fs_hm->setText("33 01,12");
        e->e_fs_qs->setText("5");
        e->Button1->click();
        EXPECT_FALSE(e->isVisible());
        if (e->isVisible()) e->reject();
    });
    const std::size_t before = alarm_conditions.size();
    f_set->b_alarm_add->click();
    ASSERT_EQ(alarm_conditions.size(), before + 1);
    EXPECT_EQ(alarm_conditions.back().str_zb, "count(e_hmzh(0,1,12,33)=3,5)=0");
    EXPECT_EQ(alarm_conditions.back().str_caption, "复式报警：号码组：01 12 33遗漏5期以上");
}

// 指标管理's 指标取值范围: reversed or half typed, 开始剖析 refuses it and
// opens no analysis.
TEST_F(RefusedBoxes, ARangeOfTheIndicatorAnalysisThatCannotBeUsedOpensNothing) {
    struct typed_case {
        const char* from;
        const char* to;
        bool upper;
        const char* message;
    };
    const typed_case cases[] = {
        {"30", "5", true, "指标取值范围的上限（5）小于指标取值范围的下限（30），请重新输入。"},
        {"5", "", true, "请输入指标取值范围的上限。"},
        {"", "12", false, "请输入指标取值范围的下限。"},
    };
    for (int game : {0, 2}) {
        SCOPED_TRACE(game);
        ASSERT_NO_FATAL_FAILURE(switch_to(game));
        window_->run_command("n_zbpx");
        QApplication::processEvents();
        ASSERT_NE(f_zbpx, nullptr);
        for (const typed_case& c : cases) {
            notes_.messages.clear();
            f_zbpx->me_zbqzfrom->setText(c.from);
            f_zbpx->me_zbqzto->setText(c.to);
            // an analysis opened by old habits is closed again, so the test goes on to say so
            QTimer::singleShot(1000, [] {
                if (f_zbpxz != nullptr && f_zbpxz->isVisible()) f_zbpxz->close();
            });
            f_zbpx->b_ok->click();
            QApplication::processEvents();
            EXPECT_EQ(messages(), std::vector<std::string>{c.message});
            EXPECT_TRUE(f_zbpxz == nullptr || !f_zbpxz->isVisible()) << c.message;
            EXPECT_EQ(box_mark(c.upper ? f_zbpx->me_zbqzto : f_zbpx->me_zbqzfrom).toStdString(), c.message);
            EXPECT_TRUE(box_mark(c.upper ? f_zbpx->me_zbqzfrom : f_zbpx->me_zbqzto).isEmpty());
            EXPECT_EQ(f_zbpx->me_zbqzfrom->text().toStdString(), c.from);
            EXPECT_EQ(f_zbpx->me_zbqzto->text().toStdString(), c.to);
            if (std::string(c.from) == "30") save_png(f_zbpx, "zbpx_range_reversed_" + std::to_string(game) + ".png");
        }
        f_zbpx->me_zbqzfrom->clear();
        f_zbpx->me_zbqzto->clear();
    }
}

// 统计区: a count of no draws and a range ending before it starts are refused
// naming the box, on both games.
TEST_F(RefusedBoxes, TheStatisticsPageCountsNoRangeOfNoDraws) {
    for (int game : {0, 2}) {
        SCOPED_TRACE(game);
        ASSERT_NO_FATAL_FAILURE(switch_to(game));
        window_->run_command("n_tjq");
        QApplication::processEvents();
        ASSERT_NE(f_tjq, nullptr);
        Tf_tjq& page = *f_tjq;
        page.rb_fxtj_nearqs->click();
        page.combo_fxtj_nearqs->setEditText("30");
        const auto thirty = page.bars();
        for (const char* near : {"0", "-3"}) {
            notes_.messages.clear();
            page.combo_fxtj_nearqs->setEditText(near);
            page.b_kstj->click();
            const std::string message = std::string("近N期的期数必须是不小于1的整数，“") + near + "”不行。";
            EXPECT_EQ(messages(), std::vector<std::string>{message});
            EXPECT_EQ(box_mark(page.combo_fxtj_nearqs).toStdString(), message);
            EXPECT_EQ(page.bars(), thirty);
        }
        page.rb_fxtj_self->click();
        const int last = page.cb_fxtj_to->count() - 1;
        const std::string late = page.cb_fxtj_to->itemText(last).toStdString();
        const std::string early = page.cb_fxtj_to->itemText(last - 98).toStdString();
        page.cb_fxtj_from->setEditText(QString::fromStdString(late));
        page.cb_fxtj_to->setEditText(QString::fromStdString(early));
        notes_.messages.clear();
        page.b_kstj->click();
        const std::string reversed =
            "统计区域的结束期号（" + early + "）在统计区域的起始期号（" + late + "）之前，请重新输入。";
        EXPECT_EQ(messages(), std::vector<std::string>{reversed});
        EXPECT_EQ(box_mark(page.cb_fxtj_to).toStdString(), reversed);
        EXPECT_FALSE(page.l_tjq->text().contains("-")) << page.l_tjq->text().toStdString();  // no "共-98期"
        save_png(&page, "tjq_range_reversed_" + std::to_string(game) + ".png");
        page.rb_fxtj_nearqs->click();
        page.combo_fxtj_nearqs->setEditText("30");
    }
}

// 相生相克's 近: a count of no draws would read every pair "0次".
TEST_F(RefusedBoxes, ThePairPageCountsNoDrawsNoMore) {
    for (int game : {0, 2}) {
        SCOPED_TRACE(game);
        ASSERT_NO_FATAL_FAILURE(switch_to(game));
        window_->run_command("n_moredb");
        QApplication::processEvents();
        ASSERT_NE(f_moredb, nullptr);
        f_moredb->pc_moredb->setCurrentWidget(f_moredb->ts_xsxk);
        QApplication::processEvents();
        moredb_pairs_page& page = *f_moredb->xsxk_page;
        page.rb_xsxk_nearqs->click();
        page.combo_xsxk_nearqs->setEditText("30");
        const QString pairs = page.l_xsxk_xs->text();
        const int listed = page.lb_xsxk_xs->count();
        for (const char* near : {"0", "-3"}) {
            notes_.messages.clear();
            page.combo_xsxk_nearqs->setEditText(near);
            EXPECT_EQ(box_mark(page.combo_xsxk_nearqs).toStdString(),
                      std::string("近N期的期数必须是不小于1的整数，“") + near + "”不行。");
            EXPECT_TRUE(messages().empty());  // typing pops nothing up
            EXPECT_EQ(page.l_xsxk_xs->text(), pairs);
            EXPECT_EQ(page.lb_xsxk_xs->count(), listed);
        }
        page.combo_xsxk_nearqs->setEditText("30");
        EXPECT_TRUE(box_mark(page.combo_xsxk_nearqs).isEmpty());
    }
}

}  // namespace
