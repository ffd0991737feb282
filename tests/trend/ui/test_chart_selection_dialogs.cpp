// The selection dialogs of the vertical trend charts driven as their opener
// does: fields set, dialog shown, results read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>

#include "analysis/analysis_globals.h"
#include "analysis/ui/analysis_view_fixture.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_globals.h"
#include "combination/result_tools.h"
#include "combination/ui/check_lists.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/tf_zh.h"
#include "shell/shell_globals.h"
#include "data/data_globals.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "platform/ui/typed_box.h"
#include "trend/ui/chart_selection_dialogs.h"

namespace luvaro {
namespace {

void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

class selection_dialogs_test : public test::analysis_view_fixture {
protected:
    void SetUp() override {
        analysis_view_fixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(open_shipped_history());
    }
    std::vector<std::string> message_texts() const {
        std::vector<std::string> out;
        for (const auto& m : notes_.messages) out.push_back(m.text);
        return out;
    }
};

// ---------------------------------------------------------------- 添加预测区数据

TEST_F(selection_dialogs_test, addpredict_refuses_an_empty_field_and_reads_the_numbers) {
    Tf_addpredict& d = addpredict_dialog();
    test::when_modal([&](QWidget*) {
        EXPECT_EQ(d.windowTitle(), "添加预测区数据");
        d.e_zh->setText("1--3");
        d.b_ok->click();
        EXPECT_TRUE(d.isVisible());
        d.Button2->click();  // 暂存
        d.e_zh->setText("1-2-3");
        screenshot(&d, "addpredict.png");
        d.b_ok->click();
    });
    EXPECT_EQ(d.exec(), 1);
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"预测号“1--3”不能用：所有号码格不能为空或字符"}));
    ASSERT_EQ(d.number_count, 3);
    EXPECT_EQ(d.numbers[1], 1);
    EXPECT_EQ(d.numbers[2], 2);
    EXPECT_EQ(d.numbers[3], 3);
    ASSERT_EQ(d.l_addpredict->count(), 1);
    // the opener writes the row
    const std::int32_t records = working_draw_data.RecordCount();
    d.write_prediction();
    ASSERT_EQ(working_draw_data.RecordCount(), records + 1);
    working_draw_data.SetRecNo(records + 1);
    EXPECT_EQ(working_draw_data.FieldValue(0), prediction_issue);
    EXPECT_EQ(working_draw_data.FieldValue(1), 1);
    EXPECT_EQ(working_draw_data.FieldValue(3), 3);
    EXPECT_EQ(working_draw_data.FieldValue(4), 1);
    EXPECT_EQ(working_draw_data.FieldValue(5), 2);
}

// ---------------------------------------------------------------- 当前数据集的出号设置

class selfcond_test : public selection_dialogs_test {
protected:
    void SetUp() override {
        selection_dialogs_test::SetUp();
        Tf_sjq_selfcond& d = sjq_selfcond_dialog();
        QStringList digits;
        for (int a = 0; a <= 9; ++a) digits << QString::number(a);
        fill_check_list(d.clb_hm, digits);
        fill_hit_counts(d.clb_gs, 3);
        d.parts = {"z_num1", "z_num2", "z_num3"};
        d.e_caption->setText("百位");
        d.cb_onlyone->setChecked(false);
    }
    // The dialog lives for the run and keeps its choices (重复号码不累加 among
    // them) from one opening to the next: the next test gets a fresh one.
    void TearDown() override {
        delete &sjq_selfcond_dialog();
        selection_dialogs_test::TearDown();
    }
    static std::vector<int> ticked() { return ticked_rows(sjq_selfcond_dialog().clb_hm); }
};

TEST_F(selfcond_test, a_class_replaces_the_ticks) {
    Tf_sjq_selfcond& d = sjq_selfcond_dialog();
    d.combo_ws_sel->setCurrentIndex(7);  // 阴码
    d.combo_ws_selChange();
    EXPECT_EQ(ticked(), (std::vector<int>{0, 3, 4, 6, 7}));
    d.combo_ws_sel->setCurrentIndex(1);  // 奇数
    d.combo_ws_selChange();
    EXPECT_EQ(ticked(), (std::vector<int>{1, 3, 5, 7, 9}));
    d.combo_ws_sel->setCurrentIndex(0);  // 选号 changes nothing
    d.combo_ws_selChange();
    EXPECT_EQ(ticked(), (std::vector<int>{1, 3, 5, 7, 9}));
    d.b_hm_reverse->click();
    EXPECT_EQ(ticked(), (std::vector<int>{0, 2, 4, 6, 8}));
}

TEST_F(selfcond_test, ok_needs_numbers_and_hit_counts_and_builds_formula_and_name) {
    Tf_sjq_selfcond& d = sjq_selfcond_dialog();
    test::when_modal([&](QWidget*) {
        d.b_ok->click();
        d.clb_hm->item(1)->setCheckState(Qt::Checked);
        d.clb_hm->item(5)->setCheckState(Qt::Checked);
        d.b_ok->click();
        EXPECT_TRUE(d.isVisible());
        d.clb_gs->item(1)->setCheckState(Qt::Checked);
        d.cb_onlyone->setChecked(true);
        screenshot(&d, "sjq_selfcond.png");
        d.b_ok->click();
    });
    EXPECT_EQ(d.exec(), 1);
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"请先选择号码！", "请对命中个数进行设置!"}));
    EXPECT_EQ(d.cond_code, "combine_hmzh(0,1,3,z_num1,z_num2,z_num3,1,5)");
    EXPECT_EQ(d.cond_name, "百位：号码组（1,5）的出号个数（重复号码不累加）");
}

TEST_F(selfcond_test, filter_assistant_charts_the_count_over_the_real_history) {
    Tf_sjq_selfcond& d = sjq_selfcond_dialog();
    f_zbpxz = new Tf_zbpxz(nullptr);
    f_zbpxz->setWindowFlag(Qt::Window);
    f_zbpxz->hide();
    const std::int32_t n = working_draw_data.RecordCount();
    working_draw_data.SetRecNo(n - 10);
    d.clb_hm->item(1)->setCheckState(Qt::Checked);
    d.clb_hm->item(5)->setCheckState(Qt::Checked);
    d.cb_onlyone->setChecked(true);
    d.b_filterzs->click();
    ASSERT_TRUE(f_zbpxz->isVisible());
    // Field 10: how many of 1 and 5 the draw holds, each counted once, worked out here.
    std::int32_t lo = 99, hi = -1;
    for (std::int32_t r = 1; r <= n; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        const bool one = f[1] == 1 || f[2] == 1 || f[3] == 1;
        const bool five = f[1] == 5 || f[2] == 5 || f[3] == 5;
        const std::int32_t count = (one ? 1 : 0) + (five ? 1 : 0);
        ASSERT_EQ(f[10], count) << r;
        lo = std::min(lo, count);
        hi = std::max(hi, count);
    }
    EXPECT_EQ(f_zbpxz->qz_from, lo);
    EXPECT_EQ(f_zbpxz->qz_to, hi);
    EXPECT_EQ(f_zbpxz->windowTitle(), "百位：号码组（1,5）的出号个数（重复号码不累加）(过滤助手)");
    f_zbpxz->hide();
    EXPECT_EQ(working_draw_data.RecNo(), n - 10);
    // equal extremes: a group that no draw can miss counts 1 everywhere
    for (int r = 0; r <= 9; ++r) d.clb_hm->item(r)->setCheckState(Qt::Unchecked);
    d.parts = {"1"};
    d.clb_hm->item(1)->setCheckState(Qt::Checked);
    d.b_filterzs->click();
    ASSERT_TRUE(f_zbpxz->isVisible());
    EXPECT_EQ(f_zbpxz->qz_from, 1);
    EXPECT_EQ(f_zbpxz->qz_to, 1 + position_count - 1);
    f_zbpxz->hide();
    EXPECT_EQ(working_draw_data.RecNo(), n - 10);
    delete f_zbpxz;
    f_zbpxz = nullptr;
}

// ---------------------------------------------------------------- 转过滤

class xhq_test : public selection_dialogs_test {
protected:
    void SetUp() override {
        selection_dialogs_test::SetUp();
        Tf_xhq_to_gl& w = xhq_to_gl_window();
        w.formula = "z_num1";
        w.cond_name = "百位";
        w.e_qz->clear();
        w.cb_lc->setChecked(false);
        w.cb_rc->setChecked(false);
    }
    // the window is the run's one: a later test expects it hidden until a pick shows it
    void TearDown() override {
        xhq_to_gl_window().close();
        selection_dialogs_test::TearDown();
    }
};

TEST_F(xhq_test, excluded_values_over_the_span_become_a_row) {
    Tf_xhq_to_gl& w = xhq_to_gl_window();
    w.show();
    for (int v : {3, 5, 7}) {
        w.clicked_value = v;
        w.b_add->click();
    }
    EXPECT_EQ(w.e_qz->text(), "3 5 7 ");
    w.cb_lc->setChecked(true);
    w.cb_rc->setChecked(true);
    screenshot(&w, "xhq_to_gl.png");
    // sky blue around the controls
    EXPECT_EQ(w.grab().toImage().pixelColor(1, 1), QColor(0x87, 0xCE, 0xEB)) << w.grab().toImage().pixelColor(1, 1).name().toStdString();
    EXPECT_EQ(w.grab().toImage().pixelColor(90, 97), QColor(0x87, 0xCE, 0xEB)) << w.grab().toImage().pixelColor(90, 97).name().toStdString();
    EXPECT_TRUE(w.Button1Click());
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(selfzb_conds.count, 1);
    const tselfzbnode& row = selfzb_conds.row(1);
    EXPECT_EQ(row.name, "百位");
    EXPECT_EQ(row.code, "z_num1");
    EXPECT_EQ(row.tolerant, 1);
    EXPECT_EQ(std::vector<std::int32_t>(row.allowed().begin(), row.allowed().end()),
              (std::vector<std::int32_t>{0, 1, 2, 4, 6, 8, 9}));
    ASSERT_EQ(message_texts().size(), 1u);
    EXPECT_TRUE(message_texts()[0].ends_with("。现已添加到rizu的自定义指标中。")) << message_texts()[0];
}

// On 双色球 the history's smallest reds span only a few values; a ticket's
// smallest red runs 01..28. Killing 08 and 19 keeps every other one, and a
// value that no ticket takes (34) is no value; keeping only such values is
// refused with a word, as is killing every value.
TEST_F(xhq_test, on_a_lotto_a_kill_keeps_every_value_a_ticket_takes_but_the_killed) {
    test::use_ssq_zones();
    test::fill_ssq_draws(30);
    Tf_xhq_to_gl& w = xhq_to_gl_window();
    w.formula = "z_num1";
    w.cond_name = "红号一";
    w.cb_lc->setChecked(true);
    w.e_qz->setText("8 19 34");
    ASSERT_TRUE(w.Button1Click());
    ASSERT_EQ(selfzb_conds.count, 1);
    std::vector<std::int32_t> kept;
    for (std::int32_t v = 1; v <= 28; ++v)
        if (v != 8 && v != 19) kept.push_back(v);
    EXPECT_EQ(std::vector<std::int32_t>(selfzb_conds.row(1).allowed().begin(), selfzb_conds.row(1).allowed().end()), kept);
    // kept as typed: 25 is a smallest red no draw of the history had
    w.cb_lc->setChecked(false);
    w.e_qz->setText("25 34");
    ASSERT_TRUE(w.Button1Click());
    EXPECT_EQ(std::vector<std::int32_t>(selfzb_conds.row(2).allowed().begin(), selfzb_conds.row(2).allowed().end()),
              std::vector<std::int32_t>{25});
    w.e_qz->setText("29 34");
    EXPECT_FALSE(w.Button1Click());
    EXPECT_EQ(message_texts().back(), "这些取值没有号码能取到，未形成过滤条件。");
    EXPECT_EQ(selfzb_conds.count, 2);
}

TEST_F(xhq_test, an_extra_number_code_goes_to_the_table_of_its_game) {
    Tf_xhq_to_gl& w = xhq_to_gl_window();
    w.formula = "f_num1yl_toall";
    w.cond_name = "特别号遗漏";
    w.cb_lc->setChecked(true);  // every value of the span but 2000
    for (const std::int32_t extras : {1, 2}) {
        extra_count = extras;
        w.e_qz->setText("2000");
        EXPECT_TRUE(w.Button1Click()) << extras;
    }
    extra_count = 0;
    EXPECT_EQ(selfzb_conds.count, 0);
    ASSERT_EQ(fqgl_selfzb1.count, 1);
    ASSERT_EQ(fqgl_selfzb2.count, 1);
    EXPECT_EQ(fqgl_selfzb1.row(1).code, "f_num1yl_toall");
    EXPECT_EQ(fqgl_selfzb1.row(1).name, "特别号遗漏");
    EXPECT_GT(fqgl_selfzb1.row(1).value_count, 0);
    EXPECT_EQ(fqgl_selfzb2.row(1).code, "f_num1yl_toall");
}

TEST_F(xhq_test, the_builder_list_gets_the_line) {
    auto builder = std::make_unique<Tf_zh>(nullptr);
    Tf_xhq_to_gl& w = xhq_to_gl_window();
    w.e_qz->setText("0 1");
    w.cb_rc->setChecked(true);
    w.cond_name = "和值";
    w.formula = "z_hz";
    ASSERT_TRUE(w.Button1Click());
    QListWidget* list = builder->ts_zh_selfzb->lb_selfzb;
    ASSERT_GT(list->count(), 0);
    EXPECT_EQ(list->item(list->count() - 1)->text(), "和值 容错 取值: 0 1 ");
    builder.reset();
    reset_shell_globals();
}

// Before rizu first shows its pages wait; the condition goes to the table,
// and the pages built for it list the table: the line appears once.
TEST_F(xhq_test, a_builder_not_built_yet_lists_the_condition_once) {
    auto builder = std::make_unique<Tf_zh>(nullptr, Tf_zh::build_time::first_use);
    ASSERT_FALSE(builder->content_built());
    Tf_xhq_to_gl& w = xhq_to_gl_window();
    w.e_qz->setText("0 1");
    w.cond_name = "和值";
    w.formula = "z_hz";
    ASSERT_TRUE(w.Button1Click());
    builder->ensure_built();
    ASSERT_EQ(selfzb_conds.count, 1);
    QListWidget* list = builder->ts_zh_selfzb->lb_selfzb;
    EXPECT_EQ(list->count(), 1);
    // a second one, now that the list exists, is added once as well
    w.e_qz->setText("2");
    w.cond_name = "和值二";
    ASSERT_TRUE(w.Button1Click());
    EXPECT_EQ(selfzb_conds.count, 2);
    EXPECT_EQ(list->count(), 2);
    builder.reset();
    reset_shell_globals();
}

// 取值 holds 32,767 characters, as long as an edit line goes: a paste one
// longer ("5 5 … 5 89") is refused naming the box, which keeps what it had,
// instead of cut to "…5 8" and handed on; one within goes in whole.
TEST_F(xhq_test, a_paste_past_the_value_box_is_refused_naming_it_never_cut) {
    Tf_xhq_to_gl& w = xhq_to_gl_window();
    w.show();
    const QString past = QStringLiteral("5 ").repeated(16383) + QStringLiteral("89");
    ASSERT_EQ(past.size(), 32768);
    w.e_qz->setText("3 ");
    w.e_qz->selectAll();
    QApplication::clipboard()->setText(past);
    QTest::keyClick(w.e_qz, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.e_qz->text(), "3 ");
    ASSERT_EQ(message_texts().size(), 1u);
    EXPECT_EQ(message_texts()[0], "取值最多能放32767个字符，放入的文字比这更长，没有放入。框中仍是原来的内容。");
    const QString within = past.left(32767);
    w.e_qz->selectAll();
    QApplication::clipboard()->setText(within);
    QTest::keyClick(w.e_qz, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.e_qz->text(), within);
    EXPECT_EQ(message_texts().size(), 1u);
}

// Esc leaves 提示 wherever the focus stands, as 取消 does; it has a caption
// with a close box (no frameless window).
TEST_F(xhq_test, esc_and_the_close_box_leave_the_hint_window) {
    Tf_xhq_to_gl& w = xhq_to_gl_window();
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    for (QWidget* focus : {static_cast<QWidget*>(w.e_qz), static_cast<QWidget*>(w.cb_lc), static_cast<QWidget*>(&w)}) {
        w.show();
        ASSERT_TRUE(w.isVisible());
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible()) << focus->objectName().toStdString();
    }
    w.e_qz->setText("3 ");
    EXPECT_EQ(w.e_qz->text(), "3 ");  // leaving keeps what was typed for the next pick
    EXPECT_EQ(selfzb_conds.count, 0);
}

TEST_F(xhq_test, bad_values_are_named_and_nothing_is_added) {
    Tf_xhq_to_gl& w = xhq_to_gl_window();
    const std::pair<const char*, const char*> cases[] = {
        {"1.5", "取值必须是0到2000之间的整数，“1.5”不行。"},
        {"2 3-5", "取值必须是0到2000之间的整数，“3-5”不行。"},
        {"3 abc", "取值必须是0到2000之间的整数，“abc”不行。"},
        {"3~5", "取值必须是0到2000之间的整数，“3~5”不行。"},
        {"1e5", "取值必须是0到2000之间的整数，“1e5”不行。"},
        {"１２ 7", "取值必须是0到2000之间的整数，“１２”不行。"},
        {"", "你尚未为当前指标取值或取值栏为空!"},
    };
    for (const auto& [text, message] : cases) {
        w.e_qz->setText(QString::fromUtf8(text));
        EXPECT_FALSE(w.Button1Click()) << text;
        EXPECT_EQ(message_texts().back(), message) << text;
        EXPECT_EQ(box_mark(w.e_qz).toStdString(), message) << text;
        if (std::string_view(text) == "3 abc") {
            w.show();
            screenshot(&w, "xhq_to_gl_refused.png");
        }
        EXPECT_EQ(selfzb_conds.count, 0) << text;
    }
    EXPECT_EQ(message_texts().size(), std::size(cases));
    w.formula = "z_num1+(";
    w.e_qz->setText("1");
    EXPECT_FALSE(w.Button1Click());
    EXPECT_EQ(message_texts().back(), "指标有误");
    EXPECT_EQ(selfzb_conds.count, 0);
}

}  // namespace
}  // namespace luvaro
