// The builder window: its settings reach the run, the run fills the result
// list, the pages and the list commands; the list model passes Qt's model
// checks.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QMessageBox>
#include <QThread>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "combination/builder_fixture.h"
#include "combination/result_tools.h"
#include "combination/ui/tf_zh.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/ui_job.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "support/ui/real_message_boxes.h"

namespace luvaro {
namespace {

class tf_zh_test : public test::builder_test {
protected:
    // A cell the list does not have fails the test instead of being read.
    QString cell(int row, int column) const {
        const QModelIndex at = window->result_model->index(row, column);
        if (!at.isValid()) {
            ADD_FAILURE() << "the result list has no cell (" << row << ", " << column << "): "
                          << window->result_model->rowCount() << " rows";
            return {};
        }
        return window->result_model->data(at).toString();
    }
    QString header(int column) const { return window->result_model->headerData(column, Qt::Horizontal).toString(); }

    void SetUp() override {
        builder_test::SetUp();
        set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        window = std::make_unique<Tf_zh>(nullptr);
        tester = std::make_unique<QAbstractItemModelTester>(window->result_model,
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override {
        tester.reset();
        window.reset();
        builder_test::TearDown();
    }

    std::unique_ptr<Tf_zh> window;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(tf_zh_test, a_run_fills_the_list_with_its_count_and_time) {
    EXPECT_EQ(window->l_zh_pageinfo->text(), "第0页/共0页");
    EXPECT_FALSE(window->b_contfilter->isEnabled());
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    EXPECT_TRUE(window->l_zhgl_tzresult->text().startsWith("投注结果：共1000注  耗时"));
    EXPECT_TRUE(window->l_zhgl_tzresult->text().endsWith("微秒"));
    EXPECT_EQ(window->l_zh_pageinfo->text(), "第1页/共1页");
    EXPECT_TRUE(window->b_contfilter->isEnabled());
    ASSERT_EQ(window->result_model->rowCount(), 1000);
    ASSERT_EQ(window->result_model->columnCount(), 4);
    EXPECT_EQ(header(0), "序号");
    EXPECT_EQ(header(1), "百位");  // the play way's names, not 位1..位3
    EXPECT_EQ(header(3), "个位");
    EXPECT_EQ(cell(93, 0), "第94条");
    EXPECT_EQ(cell(93, 1), "0");
    EXPECT_EQ(cell(93, 2), "9");
    EXPECT_EQ(cell(93, 3), "3");
}

// 继续过滤 filters the list: it can be clicked only while the list holds bets.
TEST_F(tf_zh_test, further_filtering_is_offered_only_while_the_list_holds_bets) {
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    ASSERT_TRUE(window->b_contfilter->isEnabled());
    window->n_zq_clearzhClick();  // 清除组号
    EXPECT_FALSE(window->b_contfilter->isEnabled());
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    ASSERT_TRUE(window->b_contfilter->isEnabled());
    // A run that leaves no bet: the list is empty, so is what 继续过滤 would take.
    add_number_group({1}, {4}, false);
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    ASSERT_EQ(combination_count, 0);
    EXPECT_FALSE(window->b_contfilter->isEnabled());
}

TEST_F(tf_zh_test, the_settings_reach_the_run) {
    window->rb_z6->setChecked(true);
    add_number_group({1}, {1}, true);
    window->cb_rcnumlimit->setChecked(true);
    EXPECT_TRUE(window->combo_rcnum_from->isEnabled());
    window->combo_rcnum_from->setCurrentText("1");
    window->combo_rcnum_to->setCurrentText("1");
    window->cb_glqh->setCurrentText("3");
    const filter_settings s = window->current_settings();
    EXPECT_EQ(s.type, bet_type::z6);
    EXPECT_EQ(s.issue, "3");
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    // 组六 without a 1: failing the tolerant group once is the range asked for.
    ASSERT_EQ(window->result_model->rowCount(), 84);
    EXPECT_EQ(cell(0, 1), "0");
    EXPECT_EQ(cell(0, 2), "2");
    window->cb_glqh->setCurrentText("三");
    QTest::mouseClick(window->b_contfilter, Qt::LeftButton);
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "过滤期号必须是历史数据中的一期或者“未开奖期”，“三”不行。");
    EXPECT_EQ(window->result_model->rowCount(), 84);
}

TEST_F(tf_zh_test, the_issue_box_follows_the_history_and_a_game_change_resets) {
    EXPECT_EQ(window->cb_glqh->count(), 4);
    EXPECT_EQ(window->cb_glqh->currentText(), "未开奖期");
    EXPECT_EQ(window->cb_glqh->itemText(3), "未开奖期");  // after the three drawn issues
    set_draws({{1, 2, 3}});
    window->receive(WM_DATACHANGED);  // also while the window is not showing
    EXPECT_EQ(window->cb_glqh->count(), 2);
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    ASSERT_TRUE(window->b_contfilter->isEnabled());
    window->rb_zx->setChecked(true);
    use_game(4, 0, 9);
    window->receive(WM_GAMECHANGED);
    EXPECT_FALSE(window->rb_zx->isEnabled());
    EXPECT_TRUE(window->rb_dx->isChecked());
    EXPECT_EQ(combination_count, 0);
    EXPECT_EQ(window->l_zh_pageinfo->text(), "第0页/共0页");
    // Nothing is left to filter further.
    EXPECT_FALSE(window->b_contfilter->isEnabled());
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：共0注");
    EXPECT_EQ(window->result_model->rowCount(), 0);
}

// The judging-issue list opens at its end: the issue a player judges by is
// the undrawn one or a recent one, thousands of entries from the first.
TEST_F(tf_zh_test, the_issue_list_opens_at_the_undrawn_issue) {
    working_draw_data.Clear(false);
    for (std::int32_t issue = 1; issue <= 300; ++issue) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, issue);
        for (int p = 1; p <= 3; ++p) working_draw_data.SetFieldValue(p, p);
    }
    working_draw_data.Last();
    window->receive(WM_DATACHANGED);
    ASSERT_EQ(window->cb_glqh->count(), 301);
    EXPECT_EQ(window->cb_glqh->currentIndex(), 300);
    EXPECT_EQ(window->cb_glqh->currentText(), "未开奖期");
    // An issue chosen stays through a change whose history still holds it,
    // and the list opens there.
    window->cb_glqh->setCurrentIndex(2);
    use_game(4, 0, 9);
    window->receive(WM_GAMECHANGED);
    window->receive(WM_DATACHANGED);
    EXPECT_EQ(window->cb_glqh->currentIndex(), 2);
    EXPECT_EQ(window->cb_glqh->currentText(), "3");
    // one it lacks gives way to 未开奖期
    working_draw_data.SetRecordCount(2);
    window->receive(WM_DATACHANGED);
    EXPECT_EQ(window->cb_glqh->currentIndex(), window->cb_glqh->count() - 1);
    EXPECT_EQ(window->cb_glqh->currentText(), "未开奖期");
}

// After a game with more numbers the prize column takes its own width again:
// its caption is not cut to a number column's width.
TEST_F(tf_zh_test, the_prize_column_shows_its_caption_whole_after_a_game_with_more_numbers) {
    use_game(6, 1, 33);
    window->receive(WM_GAMECHANGED);
    use_game(3, 0, 9);
    window->receive(WM_GAMECHANGED);
    set_draws({{1, 2, 3}, {4, 5, 6}});
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    prize_check(window->builder(), {1, 2, 3});
    window->show_new_result_list();
    ASSERT_EQ(header(4), "中奖情况");
    const QFontMetrics caption(window->sg_zqresult->horizontalHeader()->font());
    const QFontMetrics cells(window->sg_zqresult->font());
    EXPECT_GT(window->sg_zqresult->columnWidth(4), caption.horizontalAdvance("中奖情况"));
    EXPECT_GT(window->sg_zqresult->columnWidth(4), cells.horizontalAdvance("单选中奖"));
}

TEST_F(tf_zh_test, pages_of_ten_thousand_bets) {
    use_game(5, 0, 9);
    window->receive(WM_GAMECHANGED);
    set_draws({{1, 2, 3, 4, 5}});
    add_number_group({9}, {0, 1});
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    ASSERT_EQ(combination_count, 59049 + 5 * 6561);  // no 9, or one 9
    EXPECT_EQ(window->l_zh_pageinfo->text(), "第1页/共10页");
    QTest::mouseClick(window->b_zh_lastpage, Qt::LeftButton);
    EXPECT_EQ(window->l_zh_pageinfo->text(), "第10页/共10页");
    EXPECT_EQ(window->result_model->rowCount(), combination_count - 90000);
    EXPECT_EQ(cell(0, 0), "第90001条");
    QTest::mouseClick(window->b_zh_priorpage, Qt::LeftButton);
    EXPECT_EQ(window->result_model->rowCount(), 10000);
}

TEST_F(tf_zh_test, a_run_on_the_real_history_leaves_out_every_group_drawn_before_the_issue) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    window->receive(WM_DATACHANGED);
    // Judged at the 61st issue: the 60 draws before it.
    window->cb_glqh->setCurrentText(QString::number(working_draw_data.Record(61).fields[0]));
    std::set<std::multiset<int>> drawn;
    for (std::int32_t r = 1; r <= 60; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        if (f[1] != f[2] && f[2] != f[3] && f[1] != f[3]) drawn.insert({f[1], f[2], f[3]});
    }
    window->rb_z6->setChecked(true);
    window->cb_nothistory->setChecked(true);
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    EXPECT_EQ(combination_count, static_cast<std::int32_t>(120 - drawn.size()));
    EXPECT_GT(combination_count, 60);
    if (const char* shot = std::getenv("LUVARO_TF_ZH_SCREENSHOT")) {
        window->resize(900, 560);
        window->show();
        QApplication::processEvents();
        window->grab().save(shot);
    }
}

TEST_F(tf_zh_test, the_prediction_row_is_cleared_from_the_list_menu) {
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    window->n_clearpredictClick();
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

// The wait window of the run, as its job sees it: showing, modal, with its
// stop. Read on the window thread when the job asks (the job runs on a worker).
struct wait_window_state {
    bool showing = false, modal = false, stoppable = false;
    QString text;
};
wait_window_state wait_window_now() {
    wait_window_state s;
    call_on_window_thread([&s] {
        if (f_formwait == nullptr) return;
        s.showing = f_formwait->isVisible();
        s.modal = f_formwait->windowModality() == Qt::ApplicationModal;
        s.stoppable = f_formwait->b_stop->isVisible();
        s.text = f_formwait->Label1->text();
    });
    return s;
}

// The wait window with its 停止 is not up as the run's work starts: it
// shows once the run has gone on a moment (a short run shows none) and
// stays up until the run has ended.
TEST_F(tf_zh_test, the_wait_window_and_its_stop_show_once_the_run_has_gone_on_a_moment) {
    wait_window_state at_start, later;
    bool on_window_thread = true;
    const run_status status = window->run_with_wait(
        [&](const run_observer&) {
            on_window_thread = QThread::currentThread() == qApp->thread();
            at_start = wait_window_now();
            for (int i = 0; i < 400 && !later.showing; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                later = wait_window_now();
            }
            return run_outcome{run_status::stopped};
        },
        false);
    EXPECT_EQ(status, run_status::stopped);
    EXPECT_FALSE(on_window_thread);
    EXPECT_FALSE(at_start.showing);
    EXPECT_TRUE(later.showing);
    EXPECT_TRUE(later.modal);
    EXPECT_TRUE(later.stoppable);
    EXPECT_EQ(later.text, "正在过滤中，请稍候...");
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_FALSE(f_formwait->isVisible());
}

// A message the run's work shows opens on the window thread in a box that
// takes the clicks; the wait window steps aside meanwhile and the run goes on.
TEST_F(tf_zh_test, a_message_of_the_running_work_is_never_covered_by_the_wait_window) {
    const test::real_message_boxes boxes;
    std::string told;
    bool covered = true;
    test::when_modal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        told = box->text().toStdString();
        covered = f_formwait != nullptr && f_formwait->isVisible();
        box->accept();
    });
    bool went_on = false;
    const run_status status = window->run_with_wait(
        [&](const run_observer& observer) {
            observer.progress(0, 100);
            notify("第1个高级条件<测试>条件设置有误或者条件为空,请修正好再过滤！");
            went_on = true;
            return run_outcome{};
        },
        true);
    test::settle_modal_waiters();
    EXPECT_EQ(status, run_status::refused);
    EXPECT_EQ(told, "第1个高级条件<测试>条件设置有误或者条件为空,请修正好再过滤！");
    EXPECT_FALSE(covered);
    EXPECT_TRUE(went_on);
}

}  // namespace
}  // namespace luvaro
