// The panels' hand-overs to the builder through the window: 预测转至过滤 of
// the kill and dan panels into the builder's tail groups with their list
// lines, a full table refused before any question, 转至投注 of the base
// panel, 当前行频率统计 in Tf_resultjq, and 方案综合 with Tf_fazh_set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>

#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/number_group_page.h"
#include "combination/ui/tail_group_page.h"
#include "combination/ui/tf_zh.h"
#include "combination/ui/value_pickers.h"
#include "dankill/ui/tdsh_handover.h"
#include "dankill/ui/tf_fazh.h"
#include "dankill/ui/tf_tdsh.h"
#include "tdsh_fixture.h"
#include "data/data_globals.h"
#include "data/game_records.h"
#include "shell/shell_globals.h"
#include "shell/user_config.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"
#include "support/xlsx_reader.h"
#include "platform/text_codec.h"
#include "platform/ui/desktop_open.h"

namespace luvaro {
namespace {

class HandoverWindow : public test::tdsh_window_test {
protected:
    void SetUp() override {
        tdsh_window_test::SetUp();
        reset_combination_globals();
        combination_count = 0;
        history(30);
        builder_ = std::make_unique<Tf_zh>(nullptr);
        make();
        brought_ = 0;
        show_combination_builder = [this] { ++brought_; };
    }
    void TearDown() override {
        show_combination_builder = nullptr;
        window_.reset();
        builder_.reset();
        reset_combination_globals();
        tdsh_window_test::TearDown();
    }
    // 双色球 with 30 draws in place of the game, the panels made anew on it.
    void play_ssq() {
        game_table[current_game] = shipped_game(2);
        test::use_ssq_zones();
        test::fill_ssq_draws(30);
        window_.reset();
        make();
        builder_->OnGameChanged();
    }
    // Scheme 1 of the panel holds these formulas, all of them used.
    void run_with(panel_kind p, const std::vector<std::string>& formulas) {
        std::vector<std::string>& table = formula_table(p);
        const int per = formulas_per_scheme(p);
        for (std::size_t i = 0; i < formulas.size(); ++i) table[i] = formulas[i];
        dankill_panel& pn = window_->panel(p);
        pn.cb_fa->setCurrentIndex(0);
        pn.cb_gsgs->setEditText(QString::number(formulas.size()));
        ASSERT_LE(static_cast<int>(formulas.size()), per);
        ASSERT_TRUE(window_->analyse(p));
    }
    QPushButton* button(panel_kind p, const char* suffix) {
        return window_->panel(p).sheet->findChild<QPushButton*>(QString("b_%1_%2").arg(panel_name(p), suffix));
    }
    QAction* entry(panel_kind p, const char* text) { return menu_entry(window_->panel(p), text); }
    std::unique_ptr<Tf_zh> builder_;
    int brought_ = 0;
};

TEST_F(HandoverWindow, KillForecastGoesToTheTailGroups) {
    QPushButton* convert = button(panel_kind::hmsh, "convtocond");
    ASSERT_NE(convert, nullptr);
    EXPECT_FALSE(convert->isEnabled());
    ASSERT_NO_FATAL_FAILURE(run_with(panel_kind::hmsh, {"1", "3", "3", "8"}));
    EXPECT_TRUE(convert->isEnabled());
    // a count typed after the run, not yet applied: the grid's four formulas are handed over
    window_->panel(panel_kind::hmsh).cb_gsgs->setEditText("8");
    notes_.answer = false;
    QTest::mouseClick(convert, Qt::LeftButton);
    ASSERT_EQ(notes_.questions.size(), 1u);
    // 总容错 is unticked: a tolerant condition would have no effect, and the question says so
    const std::string asked = notes_.questions[0].text;
    EXPECT_TRUE(asked.starts_with("是否进行容错?")) << asked;
    EXPECT_NE(asked.find("“总容错”现在没有勾选"), std::string::npos) << asked;
    EXPECT_NE(asked.find("不起作用"), std::string::npos) << asked;
    EXPECT_EQ(notes_.questions[0].caption, "容错选择");
    ASSERT_EQ(tail_group_conds.count, 1);
    const tselfcondnode& row = tail_group_conds.row(1);
    EXPECT_EQ(std::vector<std::uint8_t>(row.listed().begin(), row.listed().end()), (std::vector<std::uint8_t>{1, 3, 8}));
    EXPECT_EQ(std::vector<std::int32_t>(row.allowed().begin(), row.allowed().end()), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(row.tolerant, 0);
    EXPECT_EQ(row.count_once, 0);
    QListWidget* list = builder_->ts_zh_selfcond_ws->lb_wsset;
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "号码组: 1 3 8 ;命中个数: 0 ");
    // The list rebuilt from the table (a page change, a load) reads the same.
    builder_->ts_zh_selfcond_ws->reload();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "号码组: 1 3 8 ;命中个数: 0 ");
    EXPECT_EQ(builder_->PageControl2->currentWidget(), builder_->ts_zh_selfcond_ws);
    EXPECT_EQ(brought_, 1);
    EXPECT_TRUE(notes_.messages.back().text.ends_with("。现已添加到rizu的出号设置中。")) << notes_.messages.back().text;
    // with 总容错 ticked a tolerant condition counts: the plain question
    builder_->cb_rcnumlimit->setChecked(true);
    notes_.questions.clear();
    QTest::mouseClick(convert, Qt::LeftButton);
    ASSERT_EQ(notes_.questions.size(), 1u);
    EXPECT_EQ(notes_.questions[0].text, "是否进行容错?");
}

// The bets of 双色球 (six distinct numbers of 1..33) that hold `killed` as
// many times as `hits` says, counted by a plain loop.
std::int64_t ssq_bets_holding(int number, int hits) {
    return test::count_ssq_tickets(
        [&](const std::array<int, 6>& t) { return std::count(t.begin(), t.end(), number) == hits; });
}

// On 双色球 a kill or dan handed over judges whole numbers: 14 is not 4 or 24,
// and 4 is neither 14 nor 24. The builder's 常规过滤 then keeps every bet
// without (with) the number.
TEST_F(HandoverWindow, SsqForecastGoesOverAsAGroupOfWholeNumbers) {
    play_ssq();
    struct handed {
        panel_kind panel;
        const char* formula;
        int number;
        int hits;
        const char* line;
    };
    for (const handed& h : {handed{panel_kind::hmsh, "14", 14, 0, "号码组: 14 ;命中个数: 0 "},
                            handed{panel_kind::hmsh, "4", 4, 0, "号码组: 04 ;命中个数: 0 "},
                            handed{panel_kind::hmtd, "4", 4, 1, "号码组: 04 ;命中个数: 1 "}}) {
        SCOPED_TRACE(h.formula);
        clear_number_group_conds();
        clear_tail_group_conds();
        ASSERT_NO_FATAL_FAILURE(run_with(h.panel, {h.formula}));
        notes_.answer = false;
        QTest::mouseClick(button(h.panel, "convtocond"), Qt::LeftButton);
        EXPECT_EQ(tail_group_conds.count, 0);
        ASSERT_EQ(number_group_conds.count, 1);
        const tselfcondnode& row = number_group_conds.row(1);
        EXPECT_EQ(std::vector<std::uint8_t>(row.listed().begin(), row.listed().end()),
                  (std::vector<std::uint8_t>{static_cast<std::uint8_t>(h.number)}));
        ASSERT_EQ(builder_->ts_zh_selfcond->lb_selfcond->count(), 1);
        EXPECT_EQ(builder_->ts_zh_selfcond->lb_selfcond->item(0)->text().toStdString(), h.line);
        EXPECT_EQ(builder_->PageControl2->currentWidget(), builder_->ts_zh_selfcond);
        EXPECT_NE(notes_.messages.back().text.find("出号设置(记事版)"), std::string::npos);
        ASSERT_EQ(builder_->run_filter(false), run_status::completed);
        EXPECT_EQ(combination_count, ssq_bets_holding(h.number, h.hits));
    }
    // C(32,6): every bet without the one killed number.
    EXPECT_EQ(ssq_bets_holding(14, 0), 906192);
}

// On 双色球 a dan of seven numbers asks for seven of them in a bet of six,
// and a kill of 28 numbers for none of them though only five are left: no
// bet meets either. Named, no question asked, nothing handed over.
TEST_F(HandoverWindow, SsqGroupsNoBetCanMeetAreNotHandedOver) {
    play_ssq();
    const auto formulas = [](int count) {
        std::vector<std::string> out;
        for (int n = 1; n <= count; ++n) out.push_back(std::to_string(n));
        return out;
    };
    const std::string first_28 = "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28";
    struct handed {
        panel_kind panel;
        int count;
        std::string message;
    };
    for (const handed& h : {handed{panel_kind::hmtd, 7, "号码组(01 02 03 04 05 06 07)的命中个数只能是0到6，7没有一注能满足，条件未添加。"},
                            handed{panel_kind::hmsh, 28, "号码组(" + first_28 + ")的命中个数只能是1到6，0没有一注能满足，条件未添加。"}}) {
        SCOPED_TRACE(h.count);
        clear_number_group_conds();
        ASSERT_NO_FATAL_FAILURE(run_with(h.panel, formulas(h.count)));
        notes_.questions.clear();
        notes_.messages.clear();
        QTest::mouseClick(button(h.panel, "convtocond"), Qt::LeftButton);
        EXPECT_TRUE(notes_.questions.empty());
        EXPECT_EQ(number_group_conds.count, 0);
        EXPECT_EQ(builder_->ts_zh_selfcond->lb_selfcond->count(), 0);
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, h.message);
    }
}

// The tickets of a game that pass a test, counted by a plain loop: 000..999
// on 福彩3D, the six distinct reds of 01..33 on 双色球.
std::int64_t tickets_passing(bool ssq, const std::function<bool(const std::vector<int>&)>& passes) {
    std::int64_t n = 0;
    std::vector<int> t;
    if (!ssq) {
        for (int v = 0; v < 1000; ++v) {
            t = {v / 100, v / 10 % 10, v % 10};
            n += passes(t) ? 1 : 0;
        }
        return n;
    }
    return test::count_ssq_tickets(
        [&](const std::array<int, 6>& reds) { return passes(std::vector<int>(reds.begin(), reds.end())); });
}

int sum_of(const std::vector<int>& t) { return std::accumulate(t.begin(), t.end(), 0); }

// A kill of the shape panel's common indicators or of an own kill set removes
// the tickets with a killed value and no other: a ticket may take a value the
// history never reached (a smallest red of 25..28, a red sum of 21..28, a
// digit sum of 27), and it stays. A killed value no ticket takes (red 0) kills
// nothing.
TEST_F(HandoverWindow, AKilledValueRemovesThoseTicketsAndNoOthers) {
    std::filesystem::create_directories(path("save/tdsh"));
    write_bytes("save/tdsh/xtjs_zb.txt", utf8_to_gbk("百位    z_num1\r\n和值    z_hz\r\n"));
    struct kill_case {
        bool ssq;
        panel_kind panel;
        int indicator;  // the common indicator's line, or the own kill set's range when selfsh
        std::vector<std::string> kills;
        std::function<bool(const std::vector<int>&)> kept;
        std::int64_t count;  // worked by hand
    };
    const std::vector<kill_case> cases{
        // C(33,6) - C(25,5) - C(14,5)
        {true, panel_kind::xtjs, 0, {"8", "19", "0"}, [](const std::vector<int>& t) { return t[0] != 8 && t[0] != 19; }, 1052436},
        {true, panel_kind::xtjs, 1, {"100", "21"}, [](const std::vector<int>& t) { return sum_of(t) != 100 && sum_of(t) != 21; }, -1},
        {true, panel_kind::selfsh, 0, {"100", "105"}, [](const std::vector<int>& t) { return sum_of(t) != 100 && sum_of(t) != 105; }, -1},
        // sums 1 and 26: three tickets each
        {false, panel_kind::xtjs, 1, {"1", "26"}, [](const std::vector<int>& t) { return sum_of(t) != 1 && sum_of(t) != 26; }, 994},
        {false, panel_kind::xtjs, 0, {"3"}, [](const std::vector<int>& t) { return t[0] != 3; }, 900},
        {false, panel_kind::selfsh, 0, {"13", "14"}, [](const std::vector<int>& t) { return sum_of(t) != 13 && sum_of(t) != 14; }, 1000 - 75 - 75},
    };
    const tcpstyle fc3d = game_table[current_game];
    for (const kill_case& c : cases) {
        SCOPED_TRACE(std::string(c.ssq ? "双色球 " : "福彩3D ") + panel_name(c.panel) + " " + c.kills.front());
        reset_combination_globals();
        combination_count = 0;
        if (c.ssq) {
            game_table[current_game] = shipped_game(2);
            test::use_ssq_zones();
            test::fill_ssq_draws(30);
        } else {
            game_table[current_game] = fc3d;
            test::use_fc3d_game();
            history(30);
        }
        window_.reset();
        builder_ = std::make_unique<Tf_zh>(nullptr);
        make();
        builder_->OnGameChanged();
        dankill_panel& pn = window_->panel(c.panel);
        if (c.panel == panel_kind::xtjs) {
            pn.shapes->button(xtjs_zb_mode)->setChecked(true);
            pn.combo_xtjs_zb->setCurrentIndex(c.indicator);
            emit pn.combo_xtjs_zb->activated(c.indicator);
        } else {
            // an own kill set of the sum over a few values the history reached
            std::string set = c.ssq ? "z_hz\r\nhz\r\n90\r\n110\r\n" : "z_hz\r\nhz\r\n10\r\n17\r\n";
            write_bytes("save/tdsh/hz.scs", set + "1\r\n");
            ASSERT_TRUE(window_->load_kill_set(path("save/tdsh/hz.scs")));
        }
        ASSERT_NO_FATAL_FAILURE(run_with(c.panel, c.kills));
        notes_.answer = false;
        if (c.panel == panel_kind::xtjs) {
            QAction* a = entry(c.panel, "预测转至过滤");
            ASSERT_NE(a, nullptr);
            a->trigger();
        } else {
            QTest::mouseClick(button(c.panel, "convtocond"), Qt::LeftButton);
        }
        ASSERT_EQ(selfzb_conds.count, 1) << notes_.messages.back().text;
        ASSERT_EQ(builder_->run_filter(false), run_status::completed);
        const std::int64_t expected = tickets_passing(c.ssq, c.kept);
        if (c.count >= 0) {
            EXPECT_EQ(expected, c.count);
        }
        EXPECT_EQ(combination_count, expected);
    }
}

TEST_F(HandoverWindow, DanForecastWithToleranceAndAFullTable) {
    ASSERT_NO_FATAL_FAILURE(run_with(panel_kind::hmtd, {"2", "7"}));
    notes_.answer = true;
    QTest::mouseClick(button(panel_kind::hmtd, "convtocond"), Qt::LeftButton);
    ASSERT_EQ(tail_group_conds.count, 1);
    EXPECT_EQ(tail_group_conds.row(1).tolerant, 1);
    EXPECT_EQ(tail_group_conds.row(1).hits[0], 2);
    EXPECT_EQ(builder_->ts_zh_selfcond_ws->lb_wsset->item(0)->text(), "号码组: 2 7 ;命中个数: 2 容错");
    builder_->ts_zh_selfcond_ws->reload();
    EXPECT_EQ(builder_->ts_zh_selfcond_ws->lb_wsset->item(0)->text(), "号码组: 2 7 ;命中个数: 2 容错");
    // A full table: its message, no question, nothing added.
    const std::vector<std::uint8_t> one{1};
    const std::vector<std::int32_t> none{0};
    while (!tail_group_conds.full()) ASSERT_TRUE(append_group_condition(editable_tail_groups(), {one, false, false, none}));
    notes_.questions.clear();
    QTest::mouseClick(button(panel_kind::hmtd, "convtocond"), Qt::LeftButton);
    EXPECT_TRUE(notes_.questions.empty());
    EXPECT_EQ(tail_group_conds.count, 100);
    EXPECT_EQ(notes_.messages.back().text, "最多可添加100个出号条件，条件表已满。");
}

TEST_F(HandoverWindow, BaseNumbersGoToTheBetList) {
    dankill_panel& pn = window_->panel(panel_kind::ddtj);
    QPushButton* bets = button(panel_kind::ddtj, "zztz");
    ASSERT_NE(bets, nullptr);
    EXPECT_FALSE(bets->isEnabled());
    // The hint still in the memo: the user is told to click a row first.
    bets->setEnabled(true);
    QTest::mouseClick(bets, Qt::LeftButton);
    EXPECT_EQ(notes_.messages.back().text,
              "请先在大底图表的某一期点击一下，在右下角列表里就会显示相应号码数据，再点击“转至投注”按钮就会将这些号码转到rizu中的投注号码列表里。");
    EXPECT_EQ(combination_count, 0);
    pn.m_hm->setPlainText("005,012");
    QTest::mouseClick(bets, Qt::LeftButton);
    ASSERT_EQ(combination_count, 2);
    EXPECT_EQ((std::array<int, 3>{combination_table[1][0], combination_table[1][1], combination_table[1][2]}), (std::array<int, 3>{0, 0, 5}));
    EXPECT_EQ((std::array<int, 3>{combination_table[2][0], combination_table[2][1], combination_table[2][2]}), (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(builder_->l_zhgl_tzresult->text(), "投注结果：共2注");
    EXPECT_TRUE(builder_->b_contfilter->isEnabled());
    // 形成条件 over the same memo: a 单选 condition.
    notes_.answer = false;
    QPushButton* cond = button(panel_kind::ddtj, "convtocond");
    cond->setEnabled(true);
    QTest::mouseClick(cond, Qt::LeftButton);
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).code, "z_dxhm");
    QListWidget* list = builder_->ts_zh_selfzb->lb_selfzb;
    EXPECT_EQ(list->item(list->count() - 1)->text(), "单选号码 取值: 5 12 ");
    EXPECT_EQ(builder_->PageControl2->currentWidget(), builder_->ts_zh_selfzb);
}

TEST_F(HandoverWindow, RowFrequencyShowsBothOrders) {
    ASSERT_NO_FATAL_FAILURE(run_with(panel_kind::hmsh, {"3", "7", "3", "0", "3"}));
    dankill_panel& pn = window_->panel(panel_kind::hmsh);
    QAction* stats = entry(panel_kind::hmsh, "当前行频率统计");
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(stats->isEnabled());
    // The header row: told to pick a row.
    pn.sg->setCurrentIndex(pn.model->index(0, 2));
    stats->trigger();
    EXPECT_EQ(notes_.messages.back().text, "请先在上面图表中选中要统计的那一期所在行。");
    pn.sg->setCurrentIndex(pn.model->index(31, 2));  // the forecast row of 30 issues
    QString first, second, caption;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_resultjq*>(w);
        ASSERT_NE(d, nullptr);
        first = d->m_resultjq_1->toPlainText();
        second = d->m_resultjq_2->toPlainText();
        caption = d->windowTitle();
        QTest::mouseClick(d->Button1, Qt::LeftButton);
    });
    stats->trigger();
    EXPECT_EQ(first, "0（1）；1（0）；2（0）；3（3）；4（0）；5（0）；6（0）；7（1）；8（0）；9（0）；");
    EXPECT_TRUE(second.startsWith("3（3）；0（1）；7（1）；1（0）；")) << second.toStdString();
    EXPECT_EQ(caption, "第预测期期　　　　多公式运算结果频率统计");
}

TEST_F(HandoverWindow, SchemeWindowFillsBothPagesAndChoosesSchemes) {
    ASSERT_NO_FATAL_FAILURE(run_with(panel_kind::hmsh, {"1", "2"}));
    // Schemes 2..10 of random formulas, scheme 1 the two constants.
    QAction* open = entry(panel_kind::hmsh, "方案综合");
    ASSERT_NE(open, nullptr);
    open->trigger();
    ASSERT_NE(f_fazh, nullptr);
    Tf_fazh& f = *f_fazh;
    EXPECT_EQ(f.windowTitle(), "方案综合");
    ASSERT_GE(f.completed_refreshes(), 1);
    EXPECT_EQ(f.cb_fabj_ycq->currentText(), "预测期");
    EXPECT_EQ(f.e_fabj_ycq->text(), "尚未开奖");
    EXPECT_EQ(f.cb_fabj_ycq->count(), 31);
    QAbstractItemModelTester tester(f.fabj_model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(f.fabj_model->rowCount(), 12);
    // Two formulas: the count goes to the other page too.
    f.cb_fabj_gsgs->setCurrentIndex(1);
    emit f.cb_fabj_gsgs->activated(1);
    EXPECT_EQ(f.cb_fazh_gsgs->currentText(), "2");
    EXPECT_EQ(f.fabj_model->index(1, 1).data().toString(), " 1 2");
    EXPECT_EQ(f.fabj_model->index(0, 1).data().toString(), "不定位杀号（分析期号：预测期）");
    // 方案组合 of schemes 1 and 3.
    f.PageControl1->setCurrentWidget(f.ts_fazh);
    Tf_fazh_set& set = *f.f_fazh_set;
    test::when_modal([&](QWidget* w) {
        ASSERT_EQ(w, &set);
        // the lists hold schemes and say so
        for (QLabel* l : set.findChildren<QLabel*>()) {
            EXPECT_FALSE(l->text().contains("组件")) << l->text().toStdString();
            if (l->isVisible()) {
                EXPECT_TRUE(l->text().contains("方案")) << l->text().toStdString();
            }
        }
        // Leave only 方案1, then bring 方案3 back.
        while (set.lb_using->count() > 1) {
            set.lb_using->setCurrentRow(set.lb_using->count() - 1);
            set.b_rightClick();
        }
        EXPECT_EQ(set.lb_using->currentRow(), 0);  // the source list selects its first item
        set.b_rightClick();  // the last one cannot leave
        EXPECT_EQ(set.lb_using->count(), 1);
        EXPECT_EQ(set.lb_usable->count(), 9);
        const auto items = set.lb_usable->findItems("方案3", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        set.lb_usable->setCurrentItem(items[0]);
        set.b_leftClick();
        set.close();  // closing is OK
    });
    QTest::mouseClick(f.b_fazh_fazhset, Qt::LeftButton);
    EXPECT_EQ(fazh_schemes, (std::vector<int>{1, 3}));
    ASSERT_EQ(f.fazh_model->columnCount(), 3 + 2 + 1);
    EXPECT_EQ(f.fazh_model->index(0, 3).data().toString(), "方案1");
    EXPECT_EQ(f.fazh_model->index(0, 4).data().toString(), "方案3");
    EXPECT_EQ(f.fazh_model->rowCount(), 30 + 2);  // 30 issues: all of them start the combination
    EXPECT_EQ(f.fazh_model->index(31, 3).data().toString(), " 1 2");
    // The default widths: 150 and the combination as wide as " 00  " for every number.
    EXPECT_EQ(f.sg_fazh->columnWidth(3), 150);
    EXPECT_EQ(f.sg_fazh->columnWidth(5), QFontMetrics(f.sg_fazh->font()).horizontalAdvance(" 00  ") * main_max);
    QAbstractItemModelTester tester2(f.fazh_model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(scheme_number_of_item(set.lb_using->item(0)->text().toStdString()), 1);
    EXPECT_EQ(working_draw_data.RecordCount(), 30);
}

// Six red numbers of two digits: 方案组合's 开奖号 column holds them whole.
TEST_F(HandoverWindow, TheCombinationsDrawColumnHoldsSixTwoDigitNumbers) {
    main_count = position_count = 6;
    main_min = 1;
    main_max = 33;
    working_draw_data.Clear(false);
    for (int i = 0; i < 30; ++i) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, 2024001 + i);
        const int reds[6] = {10 + i % 4, 14, 19, 23, 28, 33};
        for (int p = 0; p < 6; ++p) working_draw_data.SetFieldValue(p + 1, reds[p]);
    }
    ASSERT_NO_FATAL_FAILURE(run_with(panel_kind::hmsh, {"1", "2"}));
    entry(panel_kind::hmsh, "方案综合")->trigger();
    ASSERT_NE(f_fazh, nullptr);
    Tf_fazh& f = *f_fazh;
    f.PageControl1->setCurrentWidget(f.ts_fazh);
    f.RefreshCombination();
    ASSERT_EQ(f.fazh_model->index(1, 2).data().toString(), "10 14 19 23 28 33");
    const QFontMetrics fm(f.sg_fazh->font());
    EXPECT_GE(f.sg_fazh->columnWidth(2), fm.horizontalAdvance("10 14 19 23 28 33"));
    EXPECT_GE(f.sg_fazh->columnWidth(2), fm.horizontalAdvance("00 00 00 00 00") + 10);
}

// Whether a grid paints any list item red.
bool holds_red(QTableView* grid) {
    grid->resize(600, 400);
    const QImage image = grid->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
        }
    return false;
}

// Picks the 分析期号 as the user does.
void choose_issue(Tf_fazh& f, const QString& issue) {
    const int at = f.cb_fabj_ycq->findText(issue);
    ASSERT_GE(at, 0) << issue.toStdString();
    f.cb_fabj_ycq->setCurrentIndex(at);
    emit f.cb_fabj_ycq->activated(at);
}

// The analysed issue's draw is written as every window writes a draw: digits
// together on 福彩3D, the numbers in two digits and " + " before the blue
// on 双色球; the digits of that draw still mark the list items drawn.
TEST_F(HandoverWindow, TheAnalysedIssueShowsItsDrawAsTheOtherWindowsDo) {
    ASSERT_NO_FATAL_FAILURE(run_with(panel_kind::hmsh, {"1", "2"}));
    entry(panel_kind::hmsh, "方案综合")->trigger();
    ASSERT_NE(f_fazh, nullptr);
    Tf_fazh& f = *f_fazh;
    // Draw 7 (issue 2024008): 7, 21 % 10, 49 % 10.
    choose_issue(f, "2024008");
    EXPECT_EQ(f.e_fabj_ycq->text(), "719");
    // Scheme 1's kill list holds the drawn 1, drawn red; at 预测期 nothing is.
    ASSERT_TRUE(f.fabj_model->index(1, 1).data().toString().split(' ', Qt::SkipEmptyParts).contains("1"));
    EXPECT_TRUE(holds_red(f.sg_fabj));
    choose_issue(f, "预测期");
    EXPECT_EQ(f.e_fabj_ycq->text(), "尚未开奖");
    EXPECT_FALSE(holds_red(f.sg_fabj));
    // 方案组合's draw column writes it so too.
    f.PageControl1->setCurrentWidget(f.ts_fazh);
    f.RefreshCombination();
    ASSERT_GE(f.fazh_model->rowCount(), 9);
    EXPECT_EQ(f.fazh_model->index(1, 1).data().toString(), "2024001");
    EXPECT_EQ(f.fazh_model->index(8, 2).data().toString(), "719");

    test::use_ssq_zones();
    test::fill_ssq_draws(30);
    f.data_replaced();
    // Draw 3: reds (3 + 5p) % 33 + 1 = 4 9 14 19 24 29, blue 4.
    f.PageControl1->setCurrentWidget(f.ts_fabj);
    choose_issue(f, "2024004");
    EXPECT_EQ(f.e_fabj_ycq->text(), "04 09 14 19 24 29 + 04");
}

// At an issue where no formula of the ten schemes gives a number of the
// game, 更新 says why every row is empty.
TEST_F(HandoverWindow, SchemesWithoutANumberOfTheGameSayWhyTheRowsAreEmpty) {
    test::use_ssq_zones();
    test::fill_ssq_draws(30);
    std::vector<std::string>& table = formula_table(panel_kind::hmsh);
    std::fill(table.begin(), table.end(), "40");
    ASSERT_NO_FATAL_FAILURE(run_with(panel_kind::hmsh, {"40", "0"}));
    notes_.messages.clear();
    entry(panel_kind::hmsh, "方案综合")->trigger();
    ASSERT_NE(f_fazh, nullptr);
    Tf_fazh& f = *f_fazh;
    ASSERT_EQ(f.cb_fabj_ycq->currentText(), "预测期");
    ASSERT_EQ(f.fabj_model->rowCount(), 12);
    for (int r = 1; r <= 11; ++r) EXPECT_EQ(f.fabj_model->index(r, 1).data().toString().trimmed(), "") << r;
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text,
              "预测期十个方案的公式给出的值都不在01到33之间，不是本彩种的号码，所以各方案没有列出号码。");
    // A formula that names a red at that issue lists it, and nothing is said.
    notes_.messages.clear();
    table[0] = "5";
    f.RefreshComparison();
    EXPECT_EQ(f.fabj_model->index(1, 1).data().toString().trimmed(), "05");
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(HandoverWindow, ShapePanelRefusesPairsAndHandsAPickedCondition) {
    dankill_panel& pn = window_->panel(panel_kind::xtjs);
    QAction* forecast = entry(panel_kind::xtjs, "预测转至过滤");
    QAction* pick = entry(panel_kind::xtjs, "过滤条件");
    ASSERT_NE(forecast, nullptr);
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(forecast->isEnabled());
    pn.combo_xtjs_2m->setCurrentIndex(0);  // 组选二码
    pn.shapes->button(xtjs_2m_mode)->setChecked(true);
    for (QAction* a : {forecast, pick}) {
        a->trigger();
        EXPECT_EQ(notes_.messages.back().text,
                  "组选二码暂不支持直接转至过滤，请在rizu的高级条件中的二码过滤中进行手工设置。");
    }
    EXPECT_EQ(selfzb_conds.count, 0);
    // The first shape: its values by name in the pick list.
    pn.shapes->button(0)->setChecked(true);
    const shape_info shape = ShapeInfo(shape_choice{}, current_game);
    // (the odd-even shape of the three numbers, codes 0..7)
    ASSERT_EQ(shape.formula, "e_jo(z_num1,z_num2,z_num3,0,0)");
    ASSERT_EQ(shape.lo, 0);
    ASSERT_EQ(shape.hi, 7);
    const std::vector<std::string> names = ShapeValueNames(0);
    bool answered = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_xtqz*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->cb_xtqz->count(), shape.hi - shape.lo + 1);
        EXPECT_EQ(d->cb_xtqz->item(0)->text().toStdString(), std::to_string(shape.lo) + "=  " + names[static_cast<std::size_t>(shape.lo)]);
        EXPECT_EQ(d->e_zbmm->text().toStdString(), shape.caption);
        d->cb_xtqz->item(0)->setCheckState(Qt::Checked);
        d->cb_xtqz->item(2)->setCheckState(Qt::Checked);
        d->cb_xtqz_rc->setChecked(true);
        answered = true;
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    pick->trigger();
    ASSERT_TRUE(answered);
    ASSERT_EQ(selfzb_conds.count, 1);
    const tselfzbnode& row = selfzb_conds.row(1);
    EXPECT_EQ(row.code, shape.formula);
    EXPECT_EQ(row.tolerant, 1);
    EXPECT_EQ(std::vector<std::int32_t>(row.allowed().begin(), row.allowed().end()),
              (std::vector<std::int32_t>{shape.lo, shape.lo + 2}));
    QListWidget* list = builder_->ts_zh_selfzb->lb_selfzb;
    EXPECT_EQ(list->item(list->count() - 1)->text().toStdString(),
              shape.caption + " 容错 取值: " + std::to_string(shape.lo) + " " + std::to_string(shape.lo + 2) + " ");
    EXPECT_TRUE(notes_.messages.back().text.ends_with("。现已添加到rizu的自定义指标中。")) << notes_.messages.back().text;

    // A full table is refused before the values are asked for.
    const std::vector<std::int32_t> one{1};
    while (!selfzb_conds.full()) ASSERT_TRUE(append_formula_condition(editable_main_conditions(), {"x", "z_hz", false, one}));
    const std::size_t told = notes_.messages.size();
    // (a dialog that opened all the same is closed, and told)
    bool asked = false;
    QTimer::singleShot(50, [&asked] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            asked = true;
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        }
    });
    pick->trigger();
    QTest::qWait(80);
    EXPECT_FALSE(asked);
    EXPECT_EQ(notes_.messages.size(), told + 1);
    EXPECT_EQ(selfzb_conds.count, selfzb_conds.capacity);
}

// 方案比较's export runs each type in turn: where a run fails (an issue not in
// the history) it is told, and no workbook is written.
TEST_F(HandoverWindow, AComparisonExportWhoseRunFailsWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(run_with(panel_kind::hmsh, {"1", "2"}));
    entry(panel_kind::hmsh, "方案综合")->trigger();
    ASSERT_NE(f_fazh, nullptr);
    Tf_fazh& f = *f_fazh;
    f.PageControl1->setCurrentWidget(f.ts_fabj);
    const std::string file = path("fabj.xlsx");
    f.workbook_path = [file] { return file; };
    f.cb_fabj_ycq->addItem("1999001");
    f.cb_fabj_ycq->setCurrentIndex(f.cb_fabj_ycq->count() - 1);
    f.Button1Click();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(notes_.messages.back().text, "分析期号1999001不在开奖数据中!");
}

TEST_F(HandoverWindow, CombinationExportWritesAWorkbook) {
    ASSERT_NO_FATAL_FAILURE(run_with(panel_kind::hmsh, {"1", "2"}));
    entry(panel_kind::hmsh, "方案综合")->trigger();
    ASSERT_NE(f_fazh, nullptr);
    Tf_fazh& f = *f_fazh;
    f.PageControl1->setCurrentWidget(f.ts_fazh);
    const std::string file = path("fazh.xlsx");
    f.workbook_path = [file] { return file; };
    const auto kept = desktop_url_opener;
    QString opened;
    desktop_url_opener = [&](const QUrl& url) {
        opened = url.toLocalFile();
        return true;
    };
    notes_.answer = false;  // only the combination
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    desktop_url_opener = kept;
    ASSERT_EQ(notes_.questions.back().text, "如果想导出当前图表中所有的数据，请选“是”;如果只导出方案组合数据，请选“否”？");
    EXPECT_EQ(opened.toStdString(), file);
    const test::xlsx_sheet sheet = test::read_first_sheet(file);
    const grid_model& g = f.fazh_model->grid();
    EXPECT_EQ(sheet.at(0, 3), "方案组合");
    EXPECT_EQ(sheet.at(1, 1), g.at(1, 1));
    ASSERT_FALSE(g.at(1, g.cols - 1).empty());
    EXPECT_EQ(sheet.at(1, 3), g.at(1, g.cols - 1));
    EXPECT_EQ(sheet.at(1, 4), "");
}

// The window opens at its own size on a 1280-pixel-wide screen: every command
// of both pages' rows is reachable without moving the window off the screen.
TEST_F(HandoverWindow, SchemeWindowFitsA1280WideScreen) {
    ASSERT_NO_FATAL_FAILURE(run_with(panel_kind::hmsh, {"1", "2"}));
    entry(panel_kind::hmsh, "方案综合")->trigger();
    ASSERT_NE(f_fazh, nullptr);
    Tf_fazh& f = *f_fazh;
    for (QWidget* page : {f.ts_fabj, f.ts_fazh}) {
        f.PageControl1->setCurrentWidget(page);
        EXPECT_LE(f.minimumSizeHint().width(), 1280) << page->objectName().toStdString();
        EXPECT_LE(f.width(), 1280);
    }
}

TEST_F(HandoverWindow, ScreenshotsOnTheShippedHistory) {
    const char* shots = std::getenv("LUVARO_SHOTS");
    if (shots == nullptr) GTEST_SKIP() << "LUVARO_SHOTS names no folder";
    const QString folder = QString::fromLocal8Bit(shots);
    std::filesystem::create_directories(shots);
    window_.reset();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    window_ = std::make_unique<Tf_tdsh>(nullptr);
    window_->resize(1280, 800);
    // Ten schemes of random formulas, as the user would have.
    std::mt19937 gen(77);
    for (std::string& f : hmsh_formulas) f = RandomFormula(0, 9, gen);
    window_->show();
    dankill_panel& pn = window_->panel(panel_kind::hmsh);
    pn.sg->setCurrentIndex(pn.model->index(pn.model->rowCount() - 3, 2));
    test::when_modal([&](QWidget* w) {
        w->grab().save(folder + "/tf_resultjq.png");
        static_cast<QDialog*>(w)->done(1);
    });
    entry(panel_kind::hmsh, "当前行频率统计")->trigger();
    entry(panel_kind::hmsh, "方案综合")->trigger();
    ASSERT_NE(f_fazh, nullptr);
    f_fazh->resize(1280, 760);
    f_fazh->RefreshComparison();
    ASSERT_TRUE(f_fazh->grab().save(folder + "/tf_fazh_compare.png"));
    f_fazh->PageControl1->setCurrentWidget(f_fazh->ts_fazh);
    f_fazh->sg_fazh->scrollToBottom();
    ASSERT_TRUE(f_fazh->grab().save(folder + "/tf_fazh_combine.png"));
    // A drawn issue compared: the numbers drawn in red.
    f_fazh->PageControl1->setCurrentWidget(f_fazh->ts_fabj);
    f_fazh->cb_fabj_ycq->setCurrentIndex(f_fazh->cb_fabj_ycq->count() - 2);
    QMetaObject::invokeMethod(f_fazh->cb_fabj_ycq, "activated", Q_ARG(int, f_fazh->cb_fabj_ycq->count() - 2));
    ASSERT_TRUE(f_fazh->grab().save(folder + "/tf_fazh_compare_issue.png"));
    test::when_modal([&](QWidget* w) {
        w->grab().save(folder + "/tf_fazh_set.png");
        static_cast<QDialog*>(w)->done(1);
    });
    QTest::mouseClick(f_fazh->b_fazh_fazhset, Qt::LeftButton);
}

}  // namespace
}  // namespace luvaro
