// The builder window's 机选组号 controls and their command, the hidden
// rotation controls, the capacity hints of the add buttons and the links of
// the page 扩展条件.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <set>

#include "combination/builder_fixture.h"
#include "combination/ui/extend_links_page.h"
#include "combination/ui/tf_zh.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_globals.h"

namespace luvaro {
namespace {

// The window is built in SetUp over three draws but not shown. Tests that depend on layout, or on
// what happens when the window shows, call show themselves.
class tf_zh_settings_test : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        window = std::make_unique<Tf_zh>(nullptr);
    }
    void TearDown() override {
        // The window is destroyed before the base class takes down the data it works on.
        window.reset();
        builder_test::TearDown();
    }
    static void screenshot(QWidget* w, const char* name) {
        // qgetenv returns an empty array for an unset variable as well as for an empty one, so one
        // test covers both.
        const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
    }
    std::unique_ptr<Tf_zh> window;
};

TEST_F(tf_zh_settings_test, the_controls_start_as_the_form_holds_them) {
    // The caption starts with a trailing blank, which is gone once cb_jxzh has been ticked and
    // unticked; the next test expects it without. The blanks around 过滤后旋转 are compared exactly
    // too.
    EXPECT_EQ(window->b_filter->text(), "常规过滤 ");
    EXPECT_FALSE(window->cb_jxzh->isChecked());
    EXPECT_FALSE(window->me_jxzh->isEnabled());
    EXPECT_FALSE(window->cb_glhjx->isEnabled());
    EXPECT_EQ(window->cb_glhjx->text(), "过滤后机选");
    EXPECT_EQ(window->b_xzsgl->text(), "  过滤后旋转  ");
    EXPECT_FALSE(window->b_xzsgl->isEnabled());
    // isHidden asks whether the control itself was hidden. isVisible would be false for every
    // control here, because the window is not shown.
    EXPECT_TRUE(window->b_xzsgl->isHidden());
    EXPECT_TRUE(window->rb_xzjz->isHidden());
    EXPECT_TRUE(window->cb_xzjz->isHidden());
    EXPECT_FALSE(window->cb_xzjz->isEnabled());
    ASSERT_EQ(window->cb_xzjz->count(), 5);
    EXPECT_EQ(window->cb_xzjz->itemText(0), "中六保五");
    EXPECT_EQ(window->cb_xzjz->itemText(4), "中四保四");
    EXPECT_TRUE(window->Memo1->toPlainText().startsWith("小提示："));
    EXPECT_TRUE(window->Memo1->isReadOnly());
    EXPECT_TRUE(window->m_zqdm->isHidden());
}

TEST_F(tf_zh_settings_test, ticking_random_bets_switches_the_buttons) {
    window->cb_jxzh->setChecked(true);
    EXPECT_TRUE(window->me_jxzh->isEnabled());
    // Ticking fills in a count of 10, so a run can start without anything being typed.
    EXPECT_EQ(window->me_jxzh->text(), "10");
    EXPECT_EQ(window->b_filter->text(), "机选组号");
    EXPECT_EQ(window->b_xzsgl->text(), "过滤后机选");
    EXPECT_TRUE(window->b_xzsgl->isEnabled());
    EXPECT_TRUE(window->cb_glhjx->isEnabled());
    // A bet type click empties the count and disables the hidden button.
    window->rb_z6->click();
    EXPECT_TRUE(window->rb_z6->isChecked());
    EXPECT_TRUE(window->me_jxzh->text().isEmpty());
    EXPECT_FALSE(window->b_xzsgl->isEnabled());
    window->cb_jxzh->setChecked(false);
    EXPECT_FALSE(window->me_jxzh->isEnabled());
    EXPECT_EQ(window->b_filter->text(), "常规过滤");
    // Unticking brings back the caption of b_filter but not that of b_xzsgl, which stays 过滤后机选 and
    // is merely disabled.
    EXPECT_EQ(window->b_xzsgl->text(), "过滤后机选");
    EXPECT_FALSE(window->b_xzsgl->isEnabled());
    EXPECT_FALSE(window->cb_glhjx->isEnabled());
}

TEST_F(tf_zh_settings_test, the_hidden_rotation_choice_switches_its_controls) {
    // Random bets are switched on first, so that the count box starts enabled and holding 10; only
    // then do its disabling and emptying below prove anything.
    window->cb_jxzh->setChecked(true);
    window->rb_xzjz->setChecked(true);
    EXPECT_TRUE(window->b_xzsgl->isEnabled());
    EXPECT_TRUE(window->cb_xzjz->isEnabled());
    EXPECT_EQ(window->b_filter->text(), "旋转缩水");
    EXPECT_FALSE(window->me_jxzh->isEnabled());
    EXPECT_TRUE(window->me_jxzh->text().isEmpty());
    EXPECT_EQ(window->b_xzsgl->text(), "过滤后旋转");
    EXPECT_FALSE(window->rb_dx->isChecked());
    window->rb_dx->click();
    // Going back to a bet type must switch off both rotation controls again, although nothing
    // unticks cb_jxzh here.
    EXPECT_FALSE(window->b_xzsgl->isEnabled());
    EXPECT_FALSE(window->cb_xzjz->isEnabled());
}

TEST_F(tf_zh_settings_test, random_bets_fill_the_list_and_a_seed_repeats_them) {
    window->cb_jxzh->setChecked(true);
    window->me_jxzh->setText("7");
    // A run draws from this generator and moves it on, so the same seed has to be set again right
    // before the second run for the lists to agree.
    window->random_source.seed(42);
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    EXPECT_TRUE(window->l_zhgl_tzresult->text().startsWith("投注结果：共7注  耗时"));
    EXPECT_TRUE(window->b_contfilter->isEnabled());
    EXPECT_EQ(window->result_model->rowCount(), 7);
    const std::vector<int> first = result_numbers();
    // A set drops duplicates; seven entries left from seven rows means that no bet was dealt
    // twice.
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 7u);
    window->random_source.seed(42);
    // click() works on a hidden button but does nothing on a disabled one, so this also relies on
    // cb_jxzh having enabled it.
    window->b_xzsgl->click();  // the hidden button runs the same command
    EXPECT_EQ(result_numbers(), first);
}

TEST_F(tf_zh_settings_test, a_random_count_that_is_no_count_is_refused_at_its_box) {
    window->cb_jxzh->setChecked(true);
    window->me_jxzh->setText("7");
    window->random_source.seed(42);
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    ASSERT_EQ(combination_count, 7);
    // The list dealt by the valid run is kept to show that no refused count below deals anew or
    // empties it.
    const std::vector<int> dealt = result_numbers();
    // 单选 empties the box; every key typed stays in it, and the whole text is
    // refused: a sign, a fraction or a number past 9999 is no count
    for (const char* typed : {"", "0", "000", "abc", "   ", "-3", "1.5", "10000", "99999999999"}) {
        window->me_jxzh->clear();
        // The empty case is reached through the bet type click, which is how a user gets an empty
        // box without deleting anything.
        if (std::string(typed).empty()) window->rb_dx->click();
        // The text goes in key by key, so a box that swallowed a sign, a letter or a fifth digit
        // would fail the comparison that follows. setText would not show that.
        QTest::keyClicks(window->me_jxzh, typed);
        EXPECT_EQ(window->me_jxzh->text().toStdString(), typed);
        notes_.messages.clear();
        QTest::mouseClick(window->b_filter, Qt::LeftButton);
        ASSERT_EQ(notes_.messages.size(), 1u) << typed;
        // Blanks at the ends do not count: three blanks become an empty word and ask for a count,
        // while “000” is a word and gets the message about 1 to 9999.
        const std::string word = QString::fromUtf8(typed).trimmed().toStdString();
        EXPECT_EQ(notes_.messages[0].text, word.empty() ? std::string("请输入机选注数。")
                                                        : "机选注数必须是1到9999之间的整数，“" + word + "”不行。")
            << typed;
        EXPECT_EQ(box_mark(window->me_jxzh).toStdString(), notes_.messages[0].text) << typed;
        EXPECT_EQ(result_numbers(), dealt) << typed;
        EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：本次过滤未进行，列表仍是上次的结果（共7注）") << typed;
    }
    window->me_jxzh->setText("3");
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    EXPECT_EQ(combination_count, 3);
    // A run that is accepted takes the mark off the box again.
    EXPECT_TRUE(box_mark(window->me_jxzh).isEmpty());
}

TEST_F(tf_zh_settings_test, random_bets_after_filtering_meet_the_conditions) {
    add_number_group({1}, {1});  // exactly one 1
    // The flag at index 7 asks for a 7 in each bet, in any place; the loops below check this both
    // with and without the filter.
    window->builder().banker_flags[7] = 1;
    window->cb_jxzh->setChecked(true);
    window->cb_glhjx->setChecked(true);
    // Bets with exactly one 1 and at least one 7 number 51: three places for the 1, times 81-64=17
    // ways to fill the other two. Nine can therefore be dealt.
    window->me_jxzh->setText("9");
    window->random_source.seed(5);
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    ASSERT_EQ(combination_count, 9);
    for (int b : result_numbers()) {
        const int d[3] = {b / 100, b / 10 % 10, b % 10};
        EXPECT_EQ(std::count(d, d + 3, 1), 1) << b;
        EXPECT_GE(std::count(d, d + 3, 7), 1) << b;
    }
    // With 过滤后机选 unticked the condition is not judged: a bet without a 1
    // turns up among 200 bets drawn from the 271 holding a 7.
    window->cb_glhjx->setChecked(false);
    window->me_jxzh->setText("200");
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    ASSERT_EQ(combination_count, 200);
    // Of the 271 bets with a 7, 729-512=217 have no 1 and only 54 have one. 200 different bets
    // thus hold at least 146 without a 1, so the check does not hang on the luck of the draw and
    // no new seed is set.
    int without_one = 0;
    for (int b : result_numbers()) {
        const int d[3] = {b / 100, b / 10 % 10, b % 10};
        without_one += std::count(d, d + 3, 1) == 0 ? 1 : 0;
        EXPECT_GE(std::count(d, d + 3, 7), 1) << b;
    }
    EXPECT_GT(without_one, 0);
    // This part only makes a picture: ten bets from a fixed seed, so that the numbers shown repeat
    // from run to run. Nothing in it is judged.
    if (const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR"); !dir.isEmpty()) {
        window->me_jxzh->setText("10");
        window->random_source.seed(2026);
        QTest::mouseClick(window->b_filter, Qt::LeftButton);
        window->resize(1100, 600);
        window->show();
        QApplication::processEvents();
        screenshot(window.get(), "tf_zh_random_bets.png");
    }
}

TEST_F(tf_zh_settings_test, add_buttons_tell_their_capacity_when_the_window_shows) {
    // The page is made by the test and has to be in place before show(), since the hints are given
    // when the window shows. As a child of PageControl2 it is freed with the window.
    auto* page = new QWidget(window->PageControl2);
    auto* self = new QPushButton("添加", page);
    // All three buttons carry the same caption; the object name is what tells them apart and
    // decides which capacity each one reports.
    self->setObjectName("b_addselfzb");
    auto* any = new QPushButton("添加", page);
    any->setObjectName("b_addanyzh");
    auto* tails = new QPushButton("添加", page);
    tails->setObjectName("b_wsset_add");
    window->PageControl2->addTab(page, "自定义指标");
    window->show();
    EXPECT_EQ(self->toolTip(), "最多可添加1000个自定义指标条件");
    EXPECT_EQ(any->toolTip(), "最多可添加600个自设条件");
    EXPECT_EQ(tails->toolTip(), "最多可添加100个出号条件");
}

// A trend-analysis window with some of the pages the links name.
class extend_links_test : public tf_zh_settings_test {
protected:
    void SetUp() override {
        tf_zh_settings_test::SetUp();
        // The trend-analysis window as the links see it: a page control of sheets.
        fxd = std::make_unique<QWidget>();
        fxd->setObjectName("f_fxd");
        // The links reach the trend window through this global, which does not own it. TearDown
        // sets it back to null before the widget is destroyed.
        trend_analysis_window = fxd.get();
        pc = new QTabWidget(fxd.get());
        pc->setObjectName("pc_redfxd");
        // ts_zbzhxt and ts_hns are pages that links lead to, ts_other is one that no link tested
        // here opens. The page for l_xtdb is left out on purpose of the test, so that one link
        // stays disabled.
        for (const char* name : {"ts_zbzhxt", "ts_other", "ts_hns"}) {
            auto* page = new QWidget(pc);
            page->setObjectName(name);
            pc->addTab(page, name);
        }
        // The command is replaced by a counter, so a test can tell a page change alone from a page
        // change followed by the command.
        window->ts_extend->run_trend_command = [this] { ++commands; };
    }
    void TearDown() override {
        trend_analysis_window = nullptr;
        fxd.reset();
        tf_zh_settings_test::TearDown();
    }
    std::unique_ptr<QWidget> fxd;
    // Owned by fxd as its child, so it must not be used after fxd has been reset.
    QTabWidget* pc = nullptr;
    int commands = 0;
};

TEST_F(extend_links_test, a_link_makes_its_page_active_and_runs_the_command) {
    extend_links_page* page = window->ts_extend;
    EXPECT_EQ(window->PageControl2->tabText(window->PageControl2->indexOf(page)), "扩展条件");
    window->resize(1000, 600);
    window->show();
    window->PageControl2->setCurrentWidget(page);
    QApplication::processEvents();
    EXPECT_TRUE(page->l_xtzs->isEnabled());
    EXPECT_TRUE(page->l_hns->isEnabled());
    EXPECT_EQ(page->l_hns->text(), "通过行列式图表设置行列条件");
    EXPECT_FALSE(page->l_xtdb->isEnabled());
    EXPECT_TRUE(page->l_xtdb->text().contains("形态图表"));
    // l_hns is clicked first because a new tab widget shows its first page, here ts_zbzhxt; a
    // first click on l_xtzs would leave the page as it was and prove nothing.
    QTest::mouseClick(page->l_hns, Qt::LeftButton);
    EXPECT_EQ(pc->currentWidget()->objectName(), "ts_hns");
    EXPECT_EQ(commands, 1);
    QTest::mouseClick(page->l_xtzs, Qt::LeftButton);
    EXPECT_EQ(pc->currentWidget()->objectName(), "ts_zbzhxt");
    EXPECT_EQ(commands, 2);
    // A disabled link does nothing.
    QTest::mouseClick(page->l_xtdb, Qt::LeftButton);
    EXPECT_EQ(pc->currentWidget()->objectName(), "ts_zbzhxt");
    EXPECT_EQ(commands, 2);
}

TEST_F(extend_links_test, a_link_turns_red_with_the_hand_while_the_mouse_is_over_it) {
    trend_link* link = window->ts_extend->l_xtzs;
    // The window is not shown in this test, so the links are brought up to date by hand before
    // their colour is read.
    window->ts_extend->refresh_links();
    EXPECT_EQ(link->colour(), QColor(0, 0, 255));
    EXPECT_TRUE(link->font().underline());
    // The events are made by hand and sent directly, so the handler has run when sendEvent returns
    // and no real mouse pointer is needed. The three points are the local, scene and global
    // positions.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->colour(), QColor(255, 0, 0));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_EQ(link->colour(), QColor(0, 0, 255));
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(tf_zh_settings_test, without_the_trend_pages_every_link_is_disabled_and_named) {
    // This test uses the plain fixture, which sets up no trend window, so not one of the seven
    // links has a page to go to.
    extend_links_page* page = window->ts_extend;
    window->resize(1000, 600);
    window->show();
    window->PageControl2->setCurrentWidget(page);
    QApplication::processEvents();
    // Each link is paired with the name of the page it misses, as the user should read it in the
    // link's text.
    const std::vector<std::pair<trend_link*, const char*>> names = {
        {page->l_xtzs, "形态走势"},   {page->l_xtdb, "形态图表"},   {page->l_zbzh, "指标组合"},
        {page->l_extend1, "扩展系列一"}, {page->l_extend2, "扩展系列二"}, {page->l_vergrid, "纵向走势"},
        {page->l_hns, "行列式"}};
    for (const auto& [link, name] : names) {
        EXPECT_FALSE(link->isEnabled()) << name;
        // The caption stays at the front and the missing page is named in Chinese quotation marks,
        // as “行列式” for l_hns.
        EXPECT_TRUE(link->text().startsWith(link->caption())) << name;
        EXPECT_TRUE(link->text().contains(QString("“") + name + "”")) << link->text().toStdString();
    }
    screenshot(window.get(), "tf_zh_extend_links.png");
}

}  // namespace
}  // namespace luvaro
