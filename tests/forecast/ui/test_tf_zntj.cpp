// 智能推荐: the lucky-number dialogs, the first showing's scheme files, both
// pages' computations and what 导至rizu leaves for the shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/data_globals.h"
#include "combination/ui/result_tools_dialogs.h"
#include "forecast/ui/tf_zntj.h"
#include "platform/folder_lock.h"
#include "platform/ui/typed_box.h"
#include "indicators/formula_test_draws.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "zntj_fixture.h"

namespace luvaro {
namespace {

class zntj_test : public test::zntj_window_test {};

// 历史验证 over a range whose 到 (issue index to) lies before its 从 (index
// from): 确定 refuses it naming 到, the box marked, the dialog open with the
// choice, the count never negative, and no result window opens. A good range
// then runs.
void reversed_history_range_is_refused(test::recording_notifier& notes, int from, int to) {
    Tf_zntj w;
    w.show();
    bool stayed = false;
    QString count, mark, chosen_from, chosen_to;
    int hints = 0;
    test::when_modal([&](QWidget* d) {
        auto* fw = qobject_cast<Tf_history_check_fw*>(d);
        ASSERT_NE(fw, nullptr);
        fw->cb_from->setCurrentIndex(from);
        fw->cb_to->setCurrentIndex(to);
        count = fw->l_count->text();
        fw->findChild<QPushButton*>("b_ok")->click();
        stayed = fw->isVisible();
        mark = box_mark(fw->cb_to);
        chosen_from = fw->cb_from->currentText();
        chosen_to = fw->cb_to->currentText();
        fw->reject();
    });
    QTimer::singleShot(200, [&hints] {
        if (qobject_cast<Tf_hint*>(QApplication::activeModalWidget()) != nullptr) {
            ++hints;
            QApplication::activeModalWidget()->close();
        }
    });
    notes.messages.clear();
    w.b_historyClick();
    test::settle_modal_waiters();
    QTest::qWait(250);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(count.contains('-')) << count.toStdString();
    EXPECT_FALSE(mark.isEmpty());
    EXPECT_EQ(chosen_from.toInt(), working_draw_data.Record(from + 1).fields[0]);
    EXPECT_EQ(chosen_to.toInt(), working_draw_data.Record(to + 1).fields[0]);
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_NE(notes.messages[0].text.find("“到”"), std::string::npos) << notes.messages[0].text;
    EXPECT_EQ(hints, 0);
}

TEST_F(zntj_test, knocking_keys_steps_the_value_and_enter_at_once_gives_zero) {
    Tf_qqq d;
    d.show();
    std::vector<std::int32_t> seen;
    for (const char c : {'a', 'b', 'c'}) {
        QTest::keyClick(&d, c);
        seen.push_back(d.value());
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{98, 97, 97}));
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.value(), 97);

    d.show();  // a new showing starts again from 0
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.value(), 0);

    d.show();
    QTest::keyClick(&d, 'a');
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

// 幸运数字 declares the rule's 1..100 and keeps every key typed: 确定 takes
// the whole text exactly or refuses it, naming the box and quoting the text,
// the box marked and the dialog open (no 100 for "150", no 15 for "1.5").
TEST_F(zntj_test, a_lucky_number_is_taken_whole_at_ok_or_refused_with_the_dialog_open) {
    Tf_luckyparam d;
    EXPECT_EQ(box_domain(d.e_lucky), "整数 1..100");
    EXPECT_EQ(d.e_lucky->value(), 2);
    d.show();
    for (const char* typed : {"150", "1000", "1.5", "-3", "0", ""}) {
        SCOPED_TRACE(typed);
        d.e_lucky->setFocus();
        d.e_lucky->selectAll();
        QTest::keyClick(d.e_lucky, Qt::Key_Delete);
        QTest::keyClicks(d.e_lucky, typed);
        EXPECT_EQ(d.e_lucky->text().toStdString(), typed);
        notes_.messages.clear();
        d.b_ok->click();
        ASSERT_EQ(notes_.messages.size(), 1U);
        EXPECT_EQ(notes_.messages[0].text, *typed == '\0' ? std::string("请输入幸运数字。")
                                                          : std::string("幸运数字必须是1到100之间的整数，“") + typed + "”不行。");
        EXPECT_FALSE(box_mark(d.e_lucky).isEmpty());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.e_lucky->value(), 2);
    }
    d.e_lucky->setText("37");
    d.b_ok->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.e_lucky->value(), 37);
    EXPECT_TRUE(box_mark(d.e_lucky).isEmpty());
}

TEST_F(zntj_test, first_showing_writes_both_scheme_files_and_the_single_page_lists_the_bets) {
    set_draws({{4, 5, 6}, {1, 2, 3}});
    Tf_zntj w;
    w.show();
    const std::string dz = read_bytes("save/dztj0.dz"), fs = read_bytes("save/fstj0.fs");
    ASSERT_EQ(dz.size(), 160U);
    ASSERT_EQ(fs.size(), 160U);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(dz[8 * i], 8) << i;
        EXPECT_EQ(fs[8 * i], 8) << i;
    }
    EXPECT_EQ(w.cb_ycqh->currentText(), "未开奖期");
    EXPECT_EQ(w.cb_fa->count(), 20);
    EXPECT_EQ(w.m_dztj->count(), 2);  // only two draws lie before the forecast issue

    w.schemes()[0] = {8, 5};
    w.b_jsClick();
    ASSERT_EQ(w.m_dztj->count(), 2);
    EXPECT_EQ(w.m_dztj->item(0)->text(), "120");
    EXPECT_EQ(w.m_dztj->item(1)->text(), "453");
    EXPECT_EQ(w.recommended_bets().size(), 2U);
    screenshot(&w, "zntj_single.png");

    // Closing by 导至rizu leaves the flag and the bets for the shell; the shell
    // then saves the schemes as they stand.
    w.b_dzzhClick();
    EXPECT_EQ(w.result_flag(), 1);
    EXPECT_TRUE(w.single_page_active());
    w.SaveSchemes();
    const std::string saved = read_bytes("save/dztj0.dz");
    EXPECT_EQ(saved.substr(0, 8), std::string("\x08\0\0\0\x05\0\0\0", 8));
}

TEST_F(zntj_test, an_existing_scheme_file_is_read_and_only_the_missing_one_is_written) {
    set_draws({{4, 5, 6}, {1, 2, 3}});
    std::string dz(160, '\0');
    dz[0] = 8;
    dz[4] = 5;
    // the other nineteen schemes: lucky number 1, seed 1
    for (std::size_t k = 8; k < dz.size(); k += 8) dz[k] = dz[k + 4] = 1;
    write_bytes("save/dztj0.dz", dz);
    Tf_zntj w;
    w.show();
    EXPECT_EQ(read_bytes("save/dztj0.dz"), dz);
    EXPECT_EQ(read_bytes("save/fstj0.fs").size(), 160U);
    ASSERT_EQ(w.m_dztj->count(), 2);
    EXPECT_EQ(w.m_dztj->item(0)->text(), "120");
}

TEST_F(zntj_test, a_scheme_file_the_load_refused_is_not_written_over_when_the_schemes_are_saved) {
    set_draws({{4, 5, 6}, {1, 2, 3}});
    const std::string cut(100, '\1');  // shorter than the twenty schemes
    write_bytes("save/dztj0.dz", cut);
    Tf_zntj w;
    w.show();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_NE(notes_.messages[0].text.find(path("save/dztj0.dz")), std::string::npos) << notes_.messages[0].text;
    w.schemes()[0] = {8, 5};
    w.SaveSchemes();
    EXPECT_EQ(read_bytes("save/dztj0.dz"), cut);
    // The other page's file was read and is saved as usual.
    w.schemes()[20] = {9, 3};
    w.SaveSchemes();
    EXPECT_EQ(read_bytes("save/fstj0.fs").substr(0, 8), std::string("\x09\0\0\0\x03\0\0\0", 8));
}

// Both scheme files linked into a folder that is gone (a drive not mounted):
// each is told once, at the first read and as what it is, over two showings
// and their 返回; nothing is written through the links.
TEST_F(zntj_test, scheme_files_linked_into_a_gone_folder_are_told_once_and_never_written) {
    set_draws({{4, 5, 6}, {1, 2, 3}});
    const std::string gone = path("gone");
    std::filesystem::create_directories(path("save"));
    for (const char* store : {"save/dztj0.dz", "save/fstj0.fs"})
        std::filesystem::create_symlink(gone + "/" + std::filesystem::path(store).filename().string(), path(store));
    for (int showing = 0; showing < 2; ++showing) {
        Tf_zntj w;
        w.show();
        QApplication::processEvents();
        w.b_cancel->click();
        w.SaveSchemes();
    }
    for (const char* store : {"save/dztj0.dz", "save/fstj0.fs"}) {
        int naming = 0;
        for (const auto& m : notes_.messages) {
            if (m.text.find(path(store)) == std::string::npos) continue;
            ++naming;
            EXPECT_NE(m.text.find("链接指向的文件夹不存在"), std::string::npos) << m.text;
            EXPECT_EQ(m.text.find("保存"), std::string::npos) << m.text;
        }
        EXPECT_EQ(naming, 1) << store;
        EXPECT_TRUE(std::filesystem::is_symlink(path(store)));
    }
    EXPECT_FALSE(std::filesystem::exists(gone));
}

TEST_F(zntj_test, multiple_page_shows_the_forecast_numbers_last_and_hands_them_over) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    Tf_zntj w;
    w.show();
    w.PageControl1->setCurrentWidget(w.ts_fstj);
    w.schemes()[20] = {8, 5};
    w.e_fstj_zh->setValue(3);
    w.cb_fstj_qsq->setCurrentIndex(2);  // issue 3
    w.b_fstj_jsClick();
    ASSERT_EQ(w.sg_fstj->rowCount(), 2);
    EXPECT_EQ(w.sg_fstj->item(0, 1)->text(), "3");
    EXPECT_EQ(w.sg_fstj->item(0, 3)->text(), "2 5 8 ");  // 8 5 2, a set shown in order
    EXPECT_EQ(w.sg_fstj->item(0, 4)->text(), "1");
    EXPECT_EQ(w.sg_fstj->item(1, 1)->text(), "预测期");
    EXPECT_EQ(w.sg_fstj->item(1, 3)->text(), "2 5 9 ");
    screenshot(&w, "zntj_multiple.png");
    w.b_fstj_dzzhClick();
    EXPECT_EQ(w.result_flag(), 1);
    EXPECT_FALSE(w.single_page_active());
    EXPECT_EQ(w.recommended_numbers(), (std::vector<std::int32_t>{2, 5, 9}));
}

// 推荐号码个数 takes at most the numbers of the game: typed on, a larger count
// is not taken, and the last result stays.
TEST_F(zntj_test, more_numbers_than_the_game_has_are_not_taken_and_the_last_result_stays) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    Tf_zntj w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.PageControl1->setCurrentWidget(w.ts_fstj);
    EXPECT_EQ(w.e_fstj_zh->maximum(), 10);
    const int rows = w.sg_fstj->rowCount();
    ASSERT_GT(rows, 0);
    // "11" and "40" are refused whole: no digit of them dropped
    for (const char* typed : {"11", "40"}) {
        notes_.messages.clear();
        w.e_fstj_zh->setFocus();
        w.e_fstj_zh->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(w.e_fstj_zh->text().toStdString(), typed);
        w.b_fstj_jsClick();
        ASSERT_EQ(notes_.messages.size(), 2U);
        EXPECT_EQ(notes_.messages[1].text, std::string("推荐号码个数必须是1到10之间的整数，“") + typed + "”不行。");
        EXPECT_LE(w.e_fstj_zh->value(), 10);
        EXPECT_EQ(w.sg_fstj->rowCount(), rows);
    }
    w.b_fstj_dzzhClick();
    EXPECT_EQ(w.result_flag(), 1);
}

// 推荐注数 keeps every key typed; Enter and 计算结果 read the whole text and
// refuse what is no count of 1..1000, naming the box and quoting the text,
// with the box marked and the last bets still listed ("-3" is no 3 bets);
// leaving the box only marks it.
TEST_F(zntj_test, a_count_that_is_no_count_is_refused_whole_and_the_bets_stay) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    Tf_zntj w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.e_tjzs->value(), 100);
    const int bets = w.m_dztj->count();
    struct typed_case {
        const char* text;
        int how;  // 0 Enter, 1 the tab key, 2 计算结果
    };
    for (const typed_case& c : {typed_case{"0", 0}, typed_case{"0", 1}, typed_case{"", 0}, typed_case{"-3", 2},
                                typed_case{"1.5", 0}, typed_case{"1001", 2}, typed_case{"99999999999", 0}}) {
        SCOPED_TRACE(std::string("“") + c.text + "” " + std::to_string(c.how));
        w.e_tjzs->setFocus();
        w.e_tjzs->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), c.text);
        EXPECT_EQ(w.e_tjzs->text().toStdString(), c.text);
        notes_.messages.clear();
        if (c.how == 2)
            w.b_js->click();
        else
            QTest::keyClick(QApplication::focusWidget(), c.how == 0 ? Qt::Key_Return : Qt::Key_Tab);
        QApplication::processEvents();
        const std::string told = *c.text ? std::string("推荐注数必须是1到1000之间的整数，“") + c.text + "”不行。"
                                         : std::string("请输入推荐注数。");
        EXPECT_EQ(notes_.messages.size(), c.how == 1 ? 0U : 1U);
        if (!notes_.messages.empty()) {
            EXPECT_EQ(notes_.messages[0].text, told);
        }
        EXPECT_EQ(box_mark(w.e_tjzs).toStdString(), told);
        EXPECT_EQ(w.e_tjzs->text().toStdString(), c.text);
        EXPECT_EQ(w.e_tjzs->value(), 100);
        EXPECT_EQ(w.m_dztj->count(), bets);
    }
    // a count typed and taken: the mark goes and 计算结果 runs with it
    w.e_tjzs->setText("3");
    notes_.messages.clear();
    w.b_js->click();
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_TRUE(box_mark(w.e_tjzs).isEmpty());
    EXPECT_EQ(w.e_tjzs->value(), 3);
}

TEST_F(zntj_test, history_check_runs_over_the_chosen_range_and_shows_its_tallies) {
    // Lucky 0, seed 0: bet k is the draw k back.
    set_draws({{1, 2, 3}, {1, 2, 5}, {1, 2, 9}, {7, 2, 3}, {7, 2, 4}, {0, 0, 0}});
    Tf_zntj w;
    w.show();
    w.schemes()[0] = {0, 0};
    w.e_tjzs->setValue(2);
    QString range_label, caption, text;
    test::when_modal([&](QWidget* d) {
        auto* fw = qobject_cast<Tf_history_check_fw*>(d);
        ASSERT_NE(fw, nullptr);
        EXPECT_EQ(fw->cb_to->currentText(), "6");
        EXPECT_EQ(fw->cb_from->currentText(), "2");
        range_label = fw->l_count->text();
        fw->cb_from->setCurrentIndex(2);  // issue 3
        fw->cb_to->setCurrentIndex(3);    // issue 4
        range_label += fw->l_count->text();
        test::when_modal([&](QWidget* h) {
            caption = h->windowTitle();
            text = qobject_cast<Tf_hint*>(h)->m_hint->toPlainText();
            h->close();
        });
        fw->accept();
    });
    w.b_historyClick();
    test::settle_modal_waiters();
    EXPECT_EQ(range_label, "（共5期）（共2期）");
    EXPECT_EQ(caption, "历史验证结果（预测期范围从3期至4期)");
    // 723 gets 129, 125 (one hit each); 129 gets 125, 123 (two each).
    EXPECT_EQ(text, "中出号码2个,共2注\n中出号码1个,共2注\n");
}

TEST_F(zntj_test, a_history_range_ending_before_it_starts_is_refused_naming_the_box) {
    set_draws({{1, 2, 3}, {1, 2, 5}, {1, 2, 9}, {7, 2, 3}, {7, 2, 4}, {0, 0, 0}});
    // 从 the fifth draw, 到 the second: "（共-2期）" before
    reversed_history_range_is_refused(notes_, 4, 1);
}

// The range dialog is filled as it shows, after the skin frame has fixed its size.
TEST_F(zntj_test, the_history_range_dialog_shows_seven_digit_issues_whole) {
    test::seven_digit_history();
    Tf_zntj w;
    w.show();
    w.f_history_check_fw->setFixedSize(w.f_history_check_fw->sizeHint());
    bool checked = false;
    test::when_modal([&](QWidget* d) {
        auto* fw = qobject_cast<Tf_history_check_fw*>(d);
        ASSERT_NE(fw, nullptr);
        EXPECT_EQ(fw->cb_from->currentText(), "2026217");
        EXPECT_EQ(fw->cb_to->currentText(), "2026221");
        EXPECT_EQ(fw->l_count->text(), "（共5期）");
        EXPECT_TRUE(test::shows_whole(fw->cb_from)) << fw->cb_from->width();
        EXPECT_TRUE(test::shows_whole(fw->cb_to)) << fw->cb_to->width();
        checked = true;
        fw->reject();
    });
    w.b_historyClick();
    test::settle_modal_waiters();
    EXPECT_TRUE(checked);
}

TEST_F(zntj_test, prize_check_marks_each_bet_and_refuses_an_issue_not_in_the_history) {
    set_draws({{4, 5, 6}, {1, 2, 3}, {1, 5, 3}});
    Tf_zntj w;
    w.show();
    w.schemes()[0] = {0, 0};  // bets 153 and 123 for the issue not yet drawn
    w.e_tjzs->setValue(2);
    w.b_jsClick();
    ASSERT_EQ(w.m_dztj->count(), 2);
    test::when_modal([](QWidget* d) {
        auto* qh = qobject_cast<Tf_qh*>(d);
        ASSERT_NE(qh, nullptr);
        qh->cb_qh->setCurrentText("2");  // drawn 123
        qh->b_ok->click();
    });
    w.b_rewardClick();
    test::settle_modal_waiters();
    EXPECT_EQ(w.m_dztj->item(0)->text(), "153－－  中出号码2个；");
    EXPECT_EQ(w.m_dztj->item(1)->text(), "123－－－  中出号码3个；");

    // An issue not drawn is refused in the picker, which stays open with it.
    notes_.messages.clear();
    test::when_modal([this](QWidget* d) {
        auto* qh = qobject_cast<Tf_qh*>(d);
        ASSERT_NE(qh, nullptr);
        qh->cb_qh->setCurrentText("99");
        qh->b_ok->click();
        EXPECT_TRUE(qh->isVisible());
        EXPECT_EQ(qh->cb_qh->currentText(), "99");
        EXPECT_FALSE(box_mark(qh->cb_qh).isEmpty());
        ASSERT_EQ(notes_.messages.size(), 1U);
        EXPECT_EQ(notes_.messages[0].text, "历史数据中没有第99期。");
        qh->reject();
    });
    w.b_rewardClick();
    test::settle_modal_waiters();
    EXPECT_EQ(w.m_dztj->item(0)->text(), "153－－  中出号码2个；");
    EXPECT_EQ(notes_.messages.size(), 1U);
}

// The shipped 福彩3D history: the forecast bets equal the bet formula worked
// from the digits of the last draws in the test.
TEST_F(zntj_test, bets_over_the_shipped_history_follow_the_last_draws) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    Tf_zntj w;
    w.resize(900, 600);
    w.show();
    w.schemes()[0] = {8, 5};
    w.e_tjzs->setValue(10);
    w.b_jsClick();
    const std::int32_t last = working_draw_data.RecordCount();
    const auto place = [](const draw_record& d) { return d.fields[1] * 100 + d.fields[2] * 10 + d.fields[3] + 1; };
    ASSERT_EQ(w.m_dztj->count(), 10);
    for (int k = 1; k <= 10; ++k) {
        const std::int32_t e = (place(working_draw_data.Record(last + 1 - k)) + place(working_draw_data.Record(last)) * 8 + 4) % 1000;
        const QString expected = QString("%1%2%3").arg(e / 100).arg((e / 10) % 10).arg(e % 10);
        EXPECT_EQ(w.m_dztj->item(k - 1)->text(), expected) << k;
    }
    screenshot(&w, "zntj_single_fc3d.png");
    w.PageControl1->setCurrentWidget(w.ts_fstj);
    w.b_fstj_jsClick();
    EXPECT_EQ(w.sg_fstj->rowCount(), 51);  // 50 drawn issues and the forecast
    screenshot(&w, "zntj_multiple_fc3d.png");
}

// 双色球: six of 1..33 and one of 1..16; the bets are read from the table of
// the C(33,6) sets of six reds, never built.
class zntj_two_zone_test : public test::zntj_window_test {
protected:
    void SetUp() override {
        zntj_window_test::SetUp();
        test::use_ssq_zones();
        game_table[0].kind = 1;
        game_table[0].main_label = "红号";
        saved_extra_label_ = game_table[0].extra_label;
        game_table[0].extra_label = "蓝号";
    }
    void TearDown() override {
        game_table[0].extra_label = saved_extra_label_;
        has_extra = 0;
        extra_min = extra_max = 0;
        extra_combination_count = 0;
        combination_count = 0;
        zntj_window_test::TearDown();
    }
    std::string saved_extra_label_;
};

TEST_F(zntj_two_zone_test, a_history_range_ending_before_it_starts_is_refused_naming_the_box) {
    set_draws({{1, 2, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6, 7, 8}, {3, 4, 5, 6, 7, 8, 9}, {28, 29, 30, 31, 32, 33, 16}});
    reversed_history_range_is_refused(notes_, 3, 0);
}

TEST_F(zntj_two_zone_test, both_pages_list_what_the_schemes_give) {
    set_draws({{28, 29, 30, 31, 32, 33, 16}, {1, 2, 3, 4, 5, 6, 7}});
    Tf_zntj w;
    w.show();
    EXPECT_TRUE(notes_.messages.empty()) << notes_.messages.front().text;
    w.schemes()[0] = {1, 1};
    w.e_tjzs->setValue(5);
    w.b_jsClick();
    // Worked by hand in the recommendation's own suite: 28..33 is the last of
    // the 1,107,568 sets, 01..06 the first.
    ASSERT_EQ(w.m_dztj->count(), 2);
    EXPECT_EQ(w.m_dztj->item(0)->text(), "01 02 03 04 05 08 + 09");
    EXPECT_EQ(w.m_dztj->item(1)->text(), "01 02 03 04 05 07 + 02");

    w.PageControl1->setCurrentWidget(w.ts_fstj);
    w.schemes()[20] = {1, 1};
    // Fewer reds than a bet's six make no bet: the count starts at six and stays there.
    EXPECT_EQ(w.e_fstj_zh->value(), 6);
    w.e_fstj_zh->setValue(5);
    EXPECT_EQ(w.e_fstj_zh->value(), 6);
    w.cb_fstj_qsq->setCurrentIndex(1);  // issue 2
    w.b_fstj_jsClick();
    ASSERT_EQ(w.sg_fstj->rowCount(), 2);
    EXPECT_EQ(w.sg_fstj->item(0, 2)->text(), "01 02 03 04 05 06 + 07");
    // the shuffle's first six reds (13 02 03 04 05 06, 04 25 03 01 05 06), shown ascending
    EXPECT_EQ(w.sg_fstj->item(0, 3)->text(), "02 03 04 05 06 13 + 02");
    EXPECT_EQ(w.sg_fstj->item(1, 3)->text(), "01 03 04 05 06 25 + 16");
    // The draw column shows the whole draw.
    const QTableWidgetItem* draw = w.sg_fstj->item(0, 2);
    EXPECT_GE(w.sg_fstj->columnWidth(2), w.sg_fstj->fontMetrics().horizontalAdvance(draw->text())) << w.sg_fstj->columnWidth(2);
    w.b_fstj_dzzhClick();
    EXPECT_EQ(w.recommended_numbers(), (std::vector<std::int32_t>{1, 3, 4, 5, 6, 25}));
}

// 双色球 after a good run: 34 reds typed into 推荐号码个数 are not taken (the
// game has 33), the box says what it keeps, and the grid keeps the last result.
TEST_F(zntj_two_zone_test, more_reds_than_the_game_has_are_not_taken_and_the_last_result_stays) {
    set_draws({{28, 29, 30, 31, 32, 33, 16}, {1, 2, 3, 4, 5, 6, 7}});
    Tf_zntj w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.PageControl1->setCurrentWidget(w.ts_fstj);
    EXPECT_EQ(w.e_fstj_zh->minimum(), 6);
    EXPECT_EQ(w.e_fstj_zh->maximum(), 33);
    w.e_fstj_zh->setValue(8);
    w.b_fstj_jsClick();
    const int rows = w.sg_fstj->rowCount();
    ASSERT_GT(rows, 0);
    const QString last = w.sg_fstj->item(rows - 1, 3)->text();
    for (const char* typed : {"34", "40", "5"}) {
        notes_.messages.clear();
        w.e_fstj_zh->setFocus();
        w.e_fstj_zh->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(w.e_fstj_zh->text().toStdString(), typed);
        EXPECT_EQ(w.e_fstj_zh->value(), 8);
        ASSERT_EQ(w.sg_fstj->rowCount(), rows);
        EXPECT_EQ(w.sg_fstj->item(rows - 1, 3)->text(), last);
        // the whole text quoted: "34" is not "3", "40" not "4"
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, std::string("推荐号码个数必须是6到33之间的整数，“") + typed + "”不行。");
        EXPECT_EQ(box_mark(w.e_fstj_zh).toStdString(), notes_.messages[0].text);
    }
}

// 对奖 counts a red drawn at any place: against 02 .. 07 + 09 the bet
// 01 02 03 04 05 08 + 09 holds 02 03 04 05 and the blue.
TEST_F(zntj_two_zone_test, prize_check_counts_the_reds_drawn_whatever_their_place) {
    set_draws({{28, 29, 30, 31, 32, 33, 16}, {1, 2, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6, 7, 9}});
    Tf_zntj w;
    w.show();
    w.schemes()[0] = {1, 1};
    w.e_tjzs->setValue(2);
    w.cb_ycqh->setCurrentIndex(2);  // issue 3: the bets from issues 2 and 1
    w.b_jsClick();
    ASSERT_EQ(w.m_dztj->count(), 2);
    ASSERT_EQ(w.m_dztj->item(0)->text(), "01 02 03 04 05 08 + 09");
    test::when_modal([](QWidget* d) {
        auto* qh = qobject_cast<Tf_qh*>(d);
        ASSERT_NE(qh, nullptr);
        qh->cb_qh->setCurrentText("3");
        qh->b_ok->click();
    });
    w.b_rewardClick();
    test::settle_modal_waiters();
    EXPECT_EQ(w.m_dztj->item(0)->text(), "01 02 03 04 05 08 + 09－－－－  中出红号4个；中出蓝号1个");
    // 01 02 03 04 05 07 + 02: 02 03 04 05 07.
    EXPECT_EQ(w.m_dztj->item(1)->text(), "01 02 03 04 05 07 + 02－－－－－  中出红号5个；");
}

// 保存结果 writes every number in two digits: with the separators 无 and ":"
// the bets read "010203040508:09".
TEST_F(zntj_two_zone_test, the_result_file_keeps_two_digits_for_every_number) {
    set_draws({{28, 29, 30, 31, 32, 33, 16}, {1, 2, 3, 4, 5, 6, 7}});
    Tf_zntj w;
    w.show();
    w.schemes()[0] = {1, 1};
    w.e_tjzs->setValue(5);
    w.b_jsClick();
    ASSERT_EQ(w.m_dztj->count(), 2);
    const std::string file = path("bets");
    test::when_modal([file](QWidget* d) {
        auto* p = qobject_cast<Tf_printzh*>(d);
        ASSERT_NE(p, nullptr);
        // a blank first: numbers of two digits run together do not read
        EXPECT_EQ(p->cb_redandred->currentText(), "空格");
        EXPECT_EQ(p->cb_redandblue->currentText(), ":");
        p->done(1);
        test::when_modal([file](QWidget* f) {
            auto* dialog = qobject_cast<QFileDialog*>(f);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(QString::fromStdString(file));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
    });
    w.Button1Click();
    test::settle_modal_waiters();
    EXPECT_EQ(read_bytes("bets.txt"), "01 02 03 04 05 08:09\r\n01 02 03 04 05 07:02\r\n");
}

// The shipped 双色球 history: the forecast bets are the sets at the entries
// the bet formula gives, read from a plain enumeration of the sets here.
TEST_F(zntj_two_zone_test, bets_over_the_shipped_history_follow_the_last_draws) {
    working_draw_data.SetFileName(test::shipped_file("database/basedata2.rec"));
    ASSERT_TRUE(working_draw_data.Open());
    const std::int32_t last = working_draw_data.RecordCount();
    ASSERT_GT(last, 3000);
    Tf_zntj w;
    w.resize(900, 600);
    w.show();
    w.schemes()[0] = {8, 4321};
    w.e_tjzs->setValue(10);
    w.b_jsClick();
    std::vector<std::array<int, 6>> sets;
    test::for_each_ssq_ticket([&sets](const std::array<int, 6>& t) { sets.push_back(t); });
    const auto place = [&sets](const draw_record& d) {
        const std::array<int, 6> reds{d.fields[1], d.fields[2], d.fields[3], d.fields[4], d.fields[5], d.fields[6]};
        return static_cast<std::int64_t>(std::lower_bound(sets.begin(), sets.end(), reds) - sets.begin()) + 1;
    };
    const std::int64_t newest = place(working_draw_data.Record(last));
    ASSERT_EQ(w.m_dztj->count(), 10);
    for (std::int32_t k = 1; k <= 10; ++k) {
        const draw_record& back = working_draw_data.Record(last + 1 - k);
        const std::int64_t e = (place(back) + newest * 8 + 4321 - 1) % 1107568;
        const int blue = static_cast<int>((back.fields[7] + newest * 8 + 4321 - 1) % 16) + 1;
        QString expected;
        for (const int n : sets[static_cast<std::size_t>(e)]) expected += QString("%1 ").arg(n, 2, 10, QChar('0'));
        expected += QString("+ %1").arg(blue, 2, 10, QChar('0'));
        EXPECT_EQ(w.m_dztj->item(k - 1)->text(), expected) << k;
    }
    screenshot(&w, "zntj_ssq_single.png");
    w.PageControl1->setCurrentWidget(w.ts_fstj);
    w.b_fstj_jsClick();
    EXPECT_EQ(w.sg_fstj->rowCount(), 51);  // 50 drawn issues and the forecast
    const draw_record& newest_draw = working_draw_data.Record(last);
    QString drawn;
    for (std::size_t i = 1; i <= 6; ++i) drawn += QString("%1 ").arg(newest_draw.fields[i], 2, 10, QChar('0'));
    drawn += QString("+ %1").arg(newest_draw.fields[7], 2, 10, QChar('0'));
    EXPECT_EQ(w.sg_fstj->item(49, 2)->text(), drawn);
    screenshot(&w, "zntj_ssq_multiple.png");
}

}  // namespace
}  // namespace luvaro

namespace luvaro {

// A read-only run (another Luvaro has the folder) closing 智能推荐 with its
// schemes as read writes nothing and says nothing; a changed scheme that
// cannot be saved is told once for both files.
TEST_F(zntj_test, closing_unchanged_schemes_in_a_read_only_run_says_nothing) {
    set_draws({{4, 5, 6}, {1, 2, 3}});
    {
        Tf_zntj first;
        first.show();
        QApplication::processEvents();
        first.b_cancel->click();
        first.SaveSchemes();
    }
    const std::string dz = read_bytes("save/dztj0.dz");
    const std::string fs = read_bytes("save/fstj0.fs");
    set_read_only(program_folder, "只读运行。");
    notes_.messages.clear();
    Tf_zntj w;
    w.show();
    QApplication::processEvents();
    w.b_cancel->click();
    w.SaveSchemes();
    EXPECT_TRUE(notes_.messages.empty()) << notes_.messages.front().text;
    w.schemes()[0] = {8, 5};
    w.schemes()[20] = {9, 3};
    w.SaveSchemes();
    EXPECT_EQ(notes_.messages.size(), 1u);
    clear_read_only();
    EXPECT_EQ(read_bytes("save/dztj0.dz"), dz);
    EXPECT_EQ(read_bytes("save/fstj0.fs"), fs);
}

}  // namespace luvaro
