// The search dialogs of 提胆与杀号: 优化方案 / 单个公式搜索 of the extra-number
// and tail panels with their presets, a run, its stop and what 应用 and 取消
// hand back; 公式搜索 opened by the other panels with their rule and range.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "analysis/ui/tf_searchgs.h"
#include "combination/ui/tf_zbchoose.h"
#include "dankill/ui/tf_scfa.h"
#include "dankill/ui/tf_tdsh.h"
#include "tdsh_fixture.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "shell/shell_globals.h"
#include "shell/user_config.h"
#include <QButtonGroup>
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "platform/ui/typed_box.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

// Drives the two search dialogs of the 提胆与杀号 window through real button clicks and checks what
// reaches the formula lists, the scheme files and the editors. A test lays down synthetic draws,
// builds the window, prepares the shared dialog with a fixed random source, registers a handler
// for the modal dialog and then clicks the panel's button, which returns once the handler has
// closed the dialog. Results are compared with snapshots of the global lists taken beforehand, so
// changes in neighbouring slots show up too. Because lists, draws and dialogs are globals, SetUp
// and TearDown must frame each test.
class SearchDialogs : public test::tdsh_window_test {
protected:
    void SetUp() override {
        tdsh_window_test::SetUp();
        // Two extra numbers of 1..12 so that every panel has something to judge.
        extra_count = 2;
        extra_min = 1;
        extra_max = 12;
    }
    // The window goes before the two dialogs its buttons open, and the base fixture comes last.
    // The dialogs are globals that outlive a window, so without the deletes their box texts, ticks
    // and fixed seeds would carry over into the next test.
    void TearDown() override {
        window_.reset();
        delete f_scfa;
        delete f_searchgs;
        tdsh_window_test::TearDown();
    }
    // The common draws with extra numbers i % 12 + 1 and 5i % 12 + 1.
    static void history(int n) {
        // Fields 4 and 5 take the two extra numbers and stay inside the 1..12 set in SetUp: i = 7
        // gives 7 % 12 + 1 = 8 and 35 % 12 + 1 = 12. As 5 and 12 share no factor, the second field
        // also runs through all twelve values.
        tdsh_window_test::history(n, [](int i) {
            working_draw_data.SetFieldValue(4, i % 12 + 1);
            working_draw_data.SetFieldValue(5, (i * 5) % 12 + 1);
        });
    }
    // A new window, shown.
    Tf_tdsh& make() {
        Tf_tdsh& w = tdsh_window_test::make();
        w.show();
        return w;
    }
    // The panels' buttons open this same shared dialog, so tests call this before the click, often
    // ignoring the result, just to have the constant seed in place. With it the generated formulas
    // do not vary from run to run.
    static Tf_scfa& dialog() {
        Tf_scfa& d = scheme_search_dialog();
        d.make_seed = [] { return 4711u; };
        return d;
    }
    // Starts the search in the open dialog and waits until it ends by itself.
    static void run_to_end(Tf_scfa* d) {
        d->b_beginsc->click();
        // The macro keeps the event loop turning while it waits, up to 20 seconds. It contains a
        // plain return, as the gtest ASSERT macros do, so it can stand only in functions and
        // lambdas that return void.
        QTRY_VERIFY_WITH_TIMEOUT(!d->running(), 20000);
    }
};

TEST_F(SearchDialogs, PresetsOfTheThreePanels) {
    // With issues running up to 2024060, the last 50 start at 60 - 50 + 1 = 11, which is the
    // 2024011 expected below.
    history(60);
    Tf_tdsh& w = make();
    struct preset {
        panel_kind p;
        const char* target;
        const char* lo;
        const char* hi;
        int panel;
        int count;
        bool limits_kept;  // 副区定胆 and 红码杀尾 untick the two run limits
    };
    const preset presets[] = {
        {panel_kind::lmsh, "90", "1", "12", 1, 60, true},
        {panel_kind::fqtd, "20", "1", "12", 3, 10, false},
        {panel_kind::hmsw, "60", "0", "9", 4, 30, false},
    };
    for (const preset& c : presets) {
        // A fresh dialog: the run limits as they start.
        delete f_scfa;
        dialog();
        // The expectations sit inside the handler, so a button that opened no dialog would skip
        // them silently; this flag turns that into a failure.
        bool seen = false;
        // The handler has to be registered before the click, because the click blocks in the modal
        // dialog. For the same reason each path through the handler must end by closing the
        // dialog, or the click would not return.
        test::when_modal([&](QWidget* m) {
            auto* d = qobject_cast<Tf_scfa*>(m);
            ASSERT_NE(d, nullptr);
            seen = true;
            EXPECT_EQ(d->windowTitle(), "优化方案");
            EXPECT_EQ(d->e_mbzqlfrom->text(), c.target);
            EXPECT_EQ(d->e_qzfrom->text(), c.lo);
            EXPECT_EQ(d->e_qzto->text(), c.hi);
            EXPECT_EQ(d->scfa_panel, c.panel);
            EXPECT_EQ(d->scfa_mode, 1);
            EXPECT_EQ(d->scfa_result_count, c.count);
            EXPECT_EQ(d->combo_yhcount->count(), c.count);
            EXPECT_EQ(d->combo_yhcount->currentText(), QString::number(c.count));
            EXPECT_EQ(d->cb_contwrong->isChecked(), c.limits_kept);
            EXPECT_EQ(d->cb_fa_contwrong->isChecked(), c.limits_kept);
            EXPECT_TRUE(d->combo_yhcount->isVisibleTo(d));
            EXPECT_FALSE(d->b_apply->isEnabled());
            // The search range: the last 50 issues.
            EXPECT_EQ(d->cb_ssfw_from->currentText(), "2024011");
            EXPECT_EQ(d->cb_ssfw_to->currentText(), "2024060");
            d->b_cancel->click();
        });
        w.panel(c.p).b_rebuildfa->click();
        EXPECT_TRUE(seen) << panel_name(c.p);
    }
    // One formula: its own caption, one result, the scheme rows hidden.
    test::when_modal([](QWidget* m) {
        auto* d = qobject_cast<Tf_scfa*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "单个公式搜索");
        EXPECT_EQ(d->scfa_mode, 0);
        EXPECT_EQ(d->scfa_result_count, 1);
        EXPECT_FALSE(d->combo_yhcount->isVisibleTo(d));
        EXPECT_FALSE(d->cb_fa_contwrong->isChecked());
        EXPECT_FALSE(d->cb_wronggs_per_qs->isChecked());
        d->b_cancel->click();
    });
    w.panel(panel_kind::lmsh).b_gsss->click();
}

// 开始生成 reads each box as it shows: a text it cannot take is refused
// naming the box and quoting the text, the box marked, and nothing runs
// (优化方案 of 分区提胆: 目标准确率 from 20, 取值范围 1..12).
TEST_F(SearchDialogs, ABoxItCannotTakeIsNamedAndQuotedAndNothingRuns) {
    struct bad_box {
        // A pointer to member lets the table name a box before any dialog exists; it is resolved
        // against the open dialog with d->*c.box.
        QLineEdit* Tf_scfa::*box;
        const char* text;
        const char* message;
    };
    // Five texts are refused on their own: not a whole number, too large for a 32-bit integer,
    // full-width digits, or outside 0 to 100. The other two are valid numbers that turn a range
    // upside down against the panel's preset, 0 below the lower limit 1 and 10 below the target
    // 20, so those messages depend on the presets of this panel.
    const bad_box cases[] = {
        {&Tf_scfa::e_hsqs, "abc", "回溯期数必须是0到100之间的整数，“abc”不行。"},
        {&Tf_scfa::e_qzfrom, "1e5", "取值范围下限必须是整数，“1e5”不行。"},
        {&Tf_scfa::e_qzto, "99999999999", "取值范围上限必须是整数，“99999999999”不行。"},
        {&Tf_scfa::e_qzto, "0", "取值范围下限（1）大于取值范围上限（0），这个范围里没有值，请改其中一个。"},
        {&Tf_scfa::e_mbzqlfrom, "１２", "目标准确率下限必须是0到100之间的整数，“１２”不行。"},
        {&Tf_scfa::e_mbzqlto, "101", "目标准确率上限必须是0到100之间的整数，“101”不行。"},
        {&Tf_scfa::e_mbzqlto, "10", "目标准确率下限（20）大于目标准确率上限（10），这个范围里没有值，请改其中一个。"},
    };
    history(60);
    Tf_tdsh& w = make();
    dialog();
    for (const bad_box& c : cases) {
        SCOPED_TRACE(c.text);
        notes_.messages.clear();
        test::when_modal([&](QWidget* m) {
            auto* d = qobject_cast<Tf_scfa*>(m);
            ASSERT_NE(d, nullptr);
            // The target accuracy boxes matter in this mode; under rb_randsc e_mbzqlfrom is
            // disabled, so their cases would not test a refusal.
            ASSERT_TRUE(d->rb_sssc->isChecked());
            QLineEdit* box = d->*c.box;
            const QString kept = box->text();
            box->setText(QString::fromUtf8(c.text));
            d->b_beginsc->click();
            EXPECT_FALSE(d->running());
            ASSERT_EQ(notes_.messages.size(), 1u);
            EXPECT_EQ(notes_.messages.back().text, c.message);
            EXPECT_EQ(box_mark(box).toStdString(), c.message);
            EXPECT_EQ(box->text().toStdString(), c.text);  // shown as typed
            EXPECT_FALSE(d->b_apply->isEnabled());
            // One dialog serves all the cases. A bad text left behind could be what the next case
            // is refused for, so the old text goes back before closing.
            box->setText(kept);
            d->b_cancel->click();
        });
        w.panel(panel_kind::fqtd).b_rebuildfa->click();
    }
}

TEST_F(SearchDialogs, CancelAfterASearchChangesNothing) {
    history(60);
    Tf_tdsh& w = make();
    const std::vector<std::string> before = fqtd_formulas;
    const std::filesystem::path file = path("save/tdsh/fqtd0.txt");
    // The file must be absent at the start, otherwise its absence at the end would say nothing
    // about the cancelled search.
    ASSERT_FALSE(std::filesystem::exists(file));
    dialog();
    test::when_modal([](QWidget* m) {
        auto* d = qobject_cast<Tf_scfa*>(m);
        ASSERT_NE(d, nullptr);
        run_to_end(d);
        EXPECT_TRUE(d->b_apply->isEnabled());
        // Ten finished results are waiting when the dialog is cancelled, so the unchanged list
        // below shows that they were dropped, not that there was nothing to store.
        EXPECT_EQ(d->scfa_results.size(), 10u);
        d->b_cancel->click();
    });
    w.panel(panel_kind::fqtd).b_rebuildfa->click();
    EXPECT_EQ(fqtd_formulas, before);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SearchDialogs, OkWithTheWholeSchemeReplacesItsTenSlotsAndWritesTheFile) {
    history(60);
    Tf_tdsh& w = make();
    dankill_panel& fqtd = w.panel(panel_kind::fqtd);
    // A scheme of this panel has ten slots, so index 2 owns slots 2 * 10 = 20 up to 29. Result k
    // belongs in slot 20 + k, for example handed[3] in slot 23.
    fqtd.cb_fa->setCurrentIndex(2);
    const std::vector<std::string> before = fqtd_formulas;
    std::vector<std::string> handed;
    dialog();
    test::when_modal([&](QWidget* m) {
        auto* d = qobject_cast<Tf_scfa*>(m);
        ASSERT_NE(d, nullptr);
        run_to_end(d);
        EXPECT_EQ(d->pb1->value(), 10);
        EXPECT_EQ(d->pb1->maximum(), 10);
        d->b_apply->click();
        handed = d->scfa_results;
    });
    // Building and showing the window may already have completed runs, so the count is taken just
    // before the click and compared as a difference: applying a scheme must bring exactly one new
    // analysis.
    const int runs = w.completed_runs();
    fqtd.b_rebuildfa->click();
    ASSERT_EQ(handed.size(), 10u);
    for (int i = 0; i < 100; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (i >= 20 && i < 30) {
            EXPECT_EQ(fqtd_formulas[at], handed[at - 20]);
            EXPECT_TRUE(fqtd_formulas[at].starts_with("[q]((")) << fqtd_formulas[at];
            // The ending maps a value into the panel's range: the modulus is 12 - 1 + 1 = 12 and
            // the offset is the lower limit 1. A range of 0 to 9 gives )%10+0 in the same way.
            EXPECT_TRUE(fqtd_formulas[at].ends_with(")%12+1")) << fqtd_formulas[at];
        } else {
            EXPECT_EQ(fqtd_formulas[at], before[at]);
        }
    }
    const std::string bytes = read_bytes("save/tdsh/fqtd0.txt");
    // Searching for both formulas joined by their line breaks checks that they are stored as
    // neighbouring lines in the order of the results.
    EXPECT_NE(bytes.find(handed[0] + "\r\n" + handed[1] + "\r\n"), std::string::npos);
    EXPECT_EQ(fqtd.e_formula->text().toStdString(), handed[0]);
    EXPECT_EQ(w.completed_runs(), runs + 1);
}

TEST_F(SearchDialogs, ApplyPrefixesQuickFormulasAndHandsBackOnlyKeptOnes) {
    history(60);
    Tf_scfa& d = dialog();
    for (const bool quick : {true, false}) {
        // The dialog is run directly here, so no panel fills in its mode, panel and range; the
        // test sets what the hmsw button would: mode 0 for one formula, panel 4 and the range 0 to
        // 9.
        d.scfa_mode = 0;
        d.scfa_panel = 4;
        d.e_qzfrom->setText("0");
        d.e_qzto->setText("9");
        d.cb_quick->setChecked(quick);
        d.rb_randsc->setChecked(true);
        test::when_modal([](QWidget* m) {
            auto* s = qobject_cast<Tf_scfa*>(m);
            ASSERT_NE(s, nullptr);
            EXPECT_FALSE(s->b_apply->isEnabled());
            EXPECT_FALSE(s->e_mbzqlfrom->isEnabled());  // 随机生成 judges nothing
            run_to_end(s);
            s->b_apply->click();
        });
        ASSERT_EQ(d.exec(), 1);
        ASSERT_EQ(d.scfa_result_count, 1);
        ASSERT_EQ(d.scfa_results.size(), 1u);
        const std::string& f = d.scfa_results[0];
        // The prefix comes from the quick tick alone. The two checks exclude each other, since a
        // text starting with [q] cannot also start with a bracket pair.
        EXPECT_EQ(f.starts_with("[q]((") , quick) << f;
        EXPECT_EQ(f.starts_with("(("), !quick) << f;
        EXPECT_TRUE(f.ends_with(")%10+0")) << f;
    }
    d.rb_sssc->setChecked(true);
}

TEST_F(SearchDialogs, StopEndsAtOnceAndTheCaptionGivesTheTimeInMicroseconds) {
    history(60);
    Tf_scfa& d = dialog();
    d.scfa_mode = 0;
    d.scfa_panel = 4;
    d.e_qzfrom->setText("0");
    // Every formula gives 0, and tail 0 is drawn every tenth issue: no
    // formula reaches 100%.
    d.e_qzto->setText("0");
    d.rb_sssc->setChecked(true);
    // With a target that cannot be met the search does not end by itself, so the test can be sure
    // it is still running when it presses stop. Waiting with run_to_end would time out here.
    d.e_mbzqlfrom->setText("100");
    test::when_modal([](QWidget* m) {
        auto* s = qobject_cast<Tf_scfa*>(m);
        ASSERT_NE(s, nullptr);
        s->b_beginsc->click();
        EXPECT_TRUE(s->running());
        EXPECT_EQ(s->b_beginsc->text(), "停止生成");
        EXPECT_EQ(s->windowTitle(), "正在生成中，请稍候");
        EXPECT_FALSE(s->b_cancel->isEnabled());
        EXPECT_FALSE(s->e_qzfrom->isEnabled());
        // Gives the event loop 50 ms so that the search really works for a while before it is
        // stopped.
        QTest::qWait(50);
        // The same button starts and stops. running() is read straight after the click with no
        // waiting in between, so the stop must be complete when the click returns.
        s->b_beginsc->click();
        EXPECT_FALSE(s->running());
        EXPECT_EQ(s->b_beginsc->text(), "开始生成");
        // The elapsed time differs from run to run, so the pattern fixes the wording and the unit
        // and leaves the digits open.
        EXPECT_TRUE(QRegularExpression("^搜索完毕（耗时[0-9]+微秒）$").match(s->windowTitle()).hasMatch())
            << s->windowTitle().toStdString();
        // Nothing kept: nothing to apply.
        EXPECT_FALSE(s->b_apply->isEnabled());
        EXPECT_TRUE(s->scfa_results.empty());
        EXPECT_TRUE(s->b_cancel->isEnabled());
        s->b_cancel->click();
    });
    // Cancel ends this dialog with 2, not with QDialog::Rejected, which is 0, while 应用 ends it
    // with 1. Callers must therefore compare with 1 and not treat a nonzero result as accepted.
    EXPECT_EQ(d.exec(), 2);
}

TEST_F(SearchDialogs, OtherPanelsSearchWithFormulaSearchAndTheirRange) {
    history(60);
    Tf_tdsh& w = make();
    dankill_panel& hmtd = w.panel(panel_kind::hmtd);
    // Two formulas make the panel open the search dialog twice in a row, once per slot.
    hmtd.cb_gsgs->setEditText("2");
    const std::vector<std::string> before = hmtd_formulas;
    const std::string file_before = read_bytes("save/tdsh/hmtd0.txt");
    // Cancelled at the second slot: nothing changes.
    std::function<void(int, bool)> answer = [&](int left, bool cancel_last) {
        // left counts the dialogs still to come: answer(2, true) applies the first, registers
        // itself again with 1 and cancels the second. Both parameters are captured by copy because
        // answer has returned before the handler runs; a reference to them would dangle. answer
        // itself lives in the test body and may be captured by reference.
        test::when_modal([&, left, cancel_last](QWidget* m) {
            auto* d = qobject_cast<Tf_searchgs*>(m);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->rule.panel, judging_panel::number_dan);
            EXPECT_EQ(d->e_qzfrom->text(), "0");
            EXPECT_EQ(d->e_qzto->text(), "9");
            if (left == 1 && cancel_last) {
                d->b_cancel->click();
                return;
            }
            d->b_beginss->click();
            QTRY_VERIFY_WITH_TIMEOUT(!d->running(), 20000);
            ASSERT_FALSE(d->e_ssgs->text().isEmpty());
            d->b_apply->click();
            if (left > 1) answer(left - 1, cancel_last);
        });
    };
    formula_search_dialog().make_coefficients = [] { return seeded_coefficients(17); };
    // Accuracy 0 is met by whatever formula comes first, so the search ends quickly; the seeded
    // coefficients make that formula repeatable.
    formula_search_dialog().e_mbzql->setText("0");
    answer(2, true);
    hmtd.b_rebuildfa->click();
    // The first slot's formula had been applied in its dialog before the second was cancelled, and
    // still nothing is stored: the slots are replaced together or not at all.
    EXPECT_EQ(hmtd_formulas, before);
    EXPECT_EQ(read_bytes("save/tdsh/hmtd0.txt"), file_before);

    std::vector<std::string> found;
    answer = [&](int left, bool) {
        test::when_modal([&, left](QWidget* m) {
            auto* d = qobject_cast<Tf_searchgs*>(m);
            ASSERT_NE(d, nullptr);
            d->b_beginss->click();
            QTRY_VERIFY_WITH_TIMEOUT(!d->running(), 20000);
            // The result box shows the formula without the prefix, while the panel stores it with
            // [q], so the prefix is added before comparing.
            found.push_back("[q]" + d->e_ssgs->text().toStdString());
            d->b_apply->click();
            if (left > 1) answer(left - 1, false);
        });
    };
    answer(2, false);
    hmtd.b_rebuildfa->click();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(hmtd_formulas[0], found[0]);
    EXPECT_EQ(hmtd_formulas[1], found[1]);
    for (std::size_t i = 2; i < hmtd_formulas.size(); ++i) EXPECT_EQ(hmtd_formulas[i], before[i]);
    EXPECT_TRUE(read_bytes("save/tdsh/hmtd0.txt").starts_with(found[0] + "\r\n" + found[1] + "\r\n"));
}

TEST_F(SearchDialogs, ChosenIndicatorIsCompiledBeforeItIsOffered) {
    history(60);
    Tf_scfa& d = dialog();
    struct choice {
        const char* code;
        const char* name;
        const char* item;  // empty: refused, the item stays
    };
    const choice choices[] = {
        {"z_kd", "跨度", "z_kd      跨度"},
        {"z_hw+", "坏", ""},
    };
    for (const choice& c : choices) {
        const QString before = d.cb_gszb->currentText();
        bool chooser_open = false;
        QString mark;
        test::when_modal([&](QWidget* m) {
            auto* z = qobject_cast<Tf_zbchoose*>(m);
            ASSERT_NE(z, nullptr);
            EXPECT_EQ(z->windowTitle(), "指标选择");
            z->e_zbcode->setText(c.code);
            z->e_zbname->setText(c.name);
            z->b_ok->click();
            // a code that does not compile is refused in the chooser, where it was typed
            chooser_open = z->isVisible();
            mark = box_mark(z->e_zbcode);
            // A chooser that refused the code is still modal and has to be cancelled here, or the
            // click that opened it would not return. The mark is read first, while the box is
            // still there.
            if (chooser_open) z->b_cancel->click();
        });
        d.b_gszb_select->click();
        if (*c.item != 0) {
            EXPECT_FALSE(chooser_open);
            EXPECT_EQ(d.cb_gszb->currentText(), c.item);
        } else {
            EXPECT_TRUE(chooser_open);
            EXPECT_EQ(d.cb_gszb->currentText(), before);
            EXPECT_EQ(notes_.messages.back().text.rfind("公式“z_hw+”有误：", 0), 0u) << notes_.messages.back().text;
            EXPECT_EQ(mark.toStdString(), notes_.messages.back().text);
        }
    }
    // TearDown does not cover the chooser, so the test that opened it deletes it.
    delete f_zbchoose;
}

TEST_F(SearchDialogs, EachOtherPanelHandsItsRuleAndRangeToFormulaSearch) {
    history(60);
    Tf_tdsh& w = make();
    struct handed {
        panel_kind p;
        judging_panel rule;
        const char* custom;
        const char* lo;
        const char* hi;
    };
    const handed cases[] = {
        {panel_kind::hmsh, judging_panel::number_kill, "", "0", "9"},
        {panel_kind::hmtd, judging_panel::number_dan, "", "0", "9"},
        // The first shape, 单选奇偶: killed rightly where the draw's shape differs.
        {panel_kind::xtjs, judging_panel::custom_kill, "e_jo(z_num1,z_num2,z_num3,0,0)", "0", "7"},
        // 单选 bases name the numbers 0..999, judged by the base panel's own rule.
        {panel_kind::ddtj, judging_panel::own_rule, "", "0", "999"},
    };
    for (const handed& c : cases) {
        bool seen = false;
        test::when_modal([&](QWidget* m) {
            auto* d = qobject_cast<Tf_searchgs*>(m);
            ASSERT_NE(d, nullptr);
            seen = true;
            EXPECT_EQ(d->rule.panel, c.rule);
            EXPECT_EQ(d->rule.custom_code, c.custom);
            EXPECT_EQ(d->e_qzfrom->text(), c.lo);
            EXPECT_EQ(d->e_qzto->text(), c.hi);
            if (c.rule == judging_panel::own_rule) {
                // Only a rule of the panel's own is checked for a judge function, and it must be
                // set before it is called. For the bases the order of digits counts: 246 has the
                // digits of 264 and is still wrong.
                ASSERT_TRUE(d->rule.judge);
                // Record 13 draws 2 6 4: the base 264 is right there, 246 not.
                EXPECT_TRUE(d->rule.judge(264, 13));
                EXPECT_FALSE(d->rule.judge(246, 13));
            }
            d->b_cancel->click();
        });
        if (c.p == panel_kind::xtjs) {
            // This panel is reached through its popup menu, with the entry found by caption. If no
            // entry matched, seen would stay false and the check after the branch would fail.
            for (QAction* a : w.panel(c.p).pm->actions())
                if (a->text() == "单个公式搜索") {
                    EXPECT_TRUE(a->isEnabled());
                    a->trigger();
                }
        } else {
            w.panel(c.p).b_gsss->click();
        }
        EXPECT_TRUE(seen) << panel_name(c.p);
    }
    // 组选二码 has no formula: a code is judged by its two digits.
    w.panel(panel_kind::xtjs).shapes->button(xtjs_2m_mode)->click();
    test::when_modal([](QWidget* m) {
        auto* d = qobject_cast<Tf_searchgs*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->rule.panel, judging_panel::own_rule);
        ASSERT_TRUE(d->rule.judge);
        EXPECT_FALSE(d->rule.judge(46, 13));  // 4 and 6 both in 2 6 4
        // True means the kill was right: 5 is not among 2 6 4, so 45 was rightly killed, whereas
        // the base rule above returns true for a hit.
        EXPECT_TRUE(d->rule.judge(45, 13));
        d->b_cancel->click();
    });
    for (QAction* a : w.panel(panel_kind::xtjs).pm->actions())
        if (a->text() == "单个公式搜索") a->trigger();
    // 自定义杀 searches only once a kill set gave it its indicator.
    EXPECT_FALSE(w.panel(panel_kind::selfsh).b_gsss->isEnabled());
    EXPECT_FALSE(w.panel(panel_kind::selfsh).b_rebuildfa->isEnabled());
    // A kill set starts with four lines, of which the first is the indicator's code and the third
    // and fourth are the range; the formulas follow one per line. The dialog opened below must
    // show z_hz and 0 to 27 from here.
    std::string set = "z_hz\r\nhz\r\n0\r\n27\r\n";
    for (int i = 0; i < 5; ++i) set += "ref(z_hz,1)\r\n";
    write_bytes("save/tdsh/hz.scs", set);
    ASSERT_TRUE(w.load_kill_set(path("save/tdsh/hz.scs")));
    ASSERT_TRUE(w.panel(panel_kind::selfsh).b_gsss->isEnabled());
    EXPECT_TRUE(w.panel(panel_kind::selfsh).b_rebuildfa->isEnabled());
    test::when_modal([](QWidget* m) {
        auto* d = qobject_cast<Tf_searchgs*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->rule.panel, judging_panel::custom_kill);
        EXPECT_EQ(d->rule.custom_code, "z_hz");
        EXPECT_EQ(d->e_qzfrom->text(), "0");
        EXPECT_EQ(d->e_qzto->text(), "27");
        d->b_cancel->click();
    });
    w.panel(panel_kind::selfsh).b_gsss->click();
    // 优化当前方案 on 自定义杀 writes the found formula into the kill set's file.
    {
        dankill_panel& selfsh = w.panel(panel_kind::selfsh);
        // With one formula the optimisation opens a single dialog, so one handler is enough.
        choose(selfsh.cb_gsgs, "1");
        formula_search_dialog().make_coefficients = [] { return seeded_coefficients(5); };
        formula_search_dialog().e_mbzql->setText("0");
        std::string found;
        test::when_modal([&](QWidget* m) {
            auto* d = qobject_cast<Tf_searchgs*>(m);
            ASSERT_NE(d, nullptr);
            d->b_beginss->click();
            QTRY_VERIFY_WITH_TIMEOUT(!d->running(), 20000);
            found = "[q]" + d->e_ssgs->text().toStdString();
            d->b_apply->click();
        });
        selfsh.b_rebuildfa->click();
        // The prefix alone is three characters long, so a longer text proves that the search
        // delivered a formula.
        ASSERT_GT(found.size(), 3u);
        EXPECT_EQ(selfsh_formulas[0], found);
        // The four leading lines must survive the rewrite, the first formula is the new one and
        // the second is still the old one.
        EXPECT_TRUE(read_bytes("save/tdsh/hz.scs").starts_with("z_hz\r\nhz\r\n0\r\n27\r\n" + found + "\r\nref(z_hz,1)\r\n"));
    }

    // One slot: OK stores the found formula, in the interpreter's form, into the slot shown.
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    choose(hmsh.cb_shgs, "3");
    const std::vector<std::string> before = hmsh_formulas;
    formula_search_dialog().make_coefficients = [] { return seeded_coefficients(3); };
    formula_search_dialog().e_mbzql->setText("0");
    std::string found;
    test::when_modal([&](QWidget* m) {
        auto* d = qobject_cast<Tf_searchgs*>(m);
        ASSERT_NE(d, nullptr);
        d->b_beginss->click();
        QTRY_VERIFY_WITH_TIMEOUT(!d->running(), 20000);
        found = d->e_ssgs->text().toStdString();
        d->b_apply->click();
    });
    hmsh.b_gsss->click();
    ASSERT_TRUE(found.starts_with("((")) << found;
    // 序号 counts from 1 and the list from 0, so number 3 of the first scheme is index 2.
    EXPECT_EQ(hmsh_formulas[2], "[q]" + found);
    for (std::size_t i = 0; i < hmsh_formulas.size(); ++i) {
        if (i != 2) {
            EXPECT_EQ(hmsh_formulas[i], before[i]);
        }
    }
    // The line breaks on both sides make this match a whole line, not the tail of a longer
    // formula.
    EXPECT_NE(read_bytes("save/tdsh/hmsh0.txt").find("\r\n[q]" + found + "\r\n"), std::string::npos);
}

TEST_F(SearchDialogs, ScreenshotAfterARunOnTheShippedHistory) {
    // The pictures are made on request: without the variable the test is skipped before it loads
    // the shipped history.
    const char* shots = std::getenv("LUVARO_SHOTS");
    if (shots == nullptr) GTEST_SKIP() << "LUVARO_SHOTS names no folder";
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    // Takes back the two extra numbers that SetUp configured for the synthetic draws.
    extra_count = 0;
    Tf_tdsh& w = make();
    w.pc_tdsh->setTabVisible(static_cast<int>(panel_kind::hmsw), true);
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::hmsw));
    const std::string folder = shots;
    dialog();
    test::when_modal([&](QWidget* m) {
        auto* d = qobject_cast<Tf_scfa*>(m);
        ASSERT_NE(d, nullptr);
        d->cb_contwrong->setChecked(true);
        // setChecked does not emit clicked, so the box's click handler is called by hand to let
        // the dialog react as it would to a user.
        d->cb_contwrongClick();
        run_to_end(d);
        // The picture has to be taken before 应用, which closes the dialog.
        ASSERT_TRUE(d->grab().save(QString::fromStdString(folder + "/scfa_hmsw_scheme.png")));
        d->b_apply->click();
    });
    w.panel(panel_kind::hmsw).b_rebuildfa->click();
    QTest::qWait(50);
    ASSERT_TRUE(w.grab().save(QString::fromStdString(folder + "/hmsw_after_optimise.png")));
    test::when_modal([&](QWidget* m) {
        auto* d = qobject_cast<Tf_scfa*>(m);
        ASSERT_NE(d, nullptr);
        run_to_end(d);
        ASSERT_TRUE(d->grab().save(QString::fromStdString(folder + "/scfa_hmsw_single.png")));
        // Cancelled, so the scheme applied above stays as it was when the window was pictured.
        d->b_cancel->click();
    });
    w.panel(panel_kind::hmsw).b_gsss->click();
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::hmsh));
    formula_search_dialog().make_coefficients = [] { return seeded_coefficients(5); };
    test::when_modal([&](QWidget* m) {
        auto* d = qobject_cast<Tf_searchgs*>(m);
        ASSERT_NE(d, nullptr);
        d->b_beginss->click();
        QTRY_VERIFY_WITH_TIMEOUT(!d->running(), 20000);
        ASSERT_TRUE(d->grab().save(QString::fromStdString(folder + "/searchgs_from_hmsh.png")));
        d->b_cancel->click();
    });
    w.panel(panel_kind::hmsh).b_gsss->click();
}

}  // namespace
}  // namespace luvaro
