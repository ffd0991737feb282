// What the player types on 不定位杀号 never corrupts a scheme, on 福彩3D and
// 双色球: a new formula count shows formula 1 under 序号 1, 确认修改 stores only
// the formula shown under its own number, a formula that does not compile is
// refused with the editor marked and the scheme file byte-identical; a start
// issue or count that does not read is refused and marked with the last run
// still shown; 预测转至过滤 with nothing to hand over says so and adds nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <array>
#include <memory>

#include "combination/combination_globals.h"
#include "combination/ui/number_group_page.h"
#include "combination/ui/tail_group_page.h"
#include "combination/ui/tf_zh.h"
#include "dankill/dankill_schemes.h"
#include "dankill/ui/tdsh_handover.h"
#include "dankill/ui/tf_tdsh.h"
#include "data/data_globals.h"
#include "data/game_records.h"
#include "platform/ui/typed_box.h"
#include "support/fc3d_history.h"
#include "tdsh_fixture.h"

namespace luvaro {
namespace {

class TypedFormulas : public test::tdsh_window_test, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        tdsh_window_test::SetUp();
        if (ssq()) {
            game_table[current_game] = shipped_game(2);
            test::use_ssq_zones();
        }
    }
    static bool ssq() { return GetParam(); }
    // 30 draws; on 双色球 reds (i + 5p) % 33 + 1 sorted and blue i % 16 + 1,
    // the last reds 01 05 09 14 22 29 (sum 80: ref(z_hw,1) forecasts 0).
    static void draws() {
        if (!ssq()) {
            history(30);
            return;
        }
        test::fill_ssq_draws(30, std::array<int, 6>{1, 5, 9, 14, 22, 29});
    }
    std::string scheme_file() const { return "save/tdsh/hmsh" + std::to_string(current_game) + ".txt"; }
    // Line n (from 0) of the scheme file.
    std::string line(std::size_t n) const {
        const std::string bytes = read_bytes(scheme_file());
        std::size_t at = 0;
        for (std::size_t i = 0; i < n; ++i) at = bytes.find("\r\n", at) + 2;
        return bytes.substr(at, bytes.find("\r\n", at) - at);
    }
};

TEST_P(TypedFormulas, ACountChangeShowsFormulaOneAndTheSaveKeepsEveryOtherFormula) {
    draws();
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    const int s = std::max(hmsh.cb_fa->currentIndex(), 0);
    const auto slot = [s](int k) -> std::string& { return hmsh_formulas[static_cast<std::size_t>(s * 60 + k - 1)]; };
    // the formula a new scheme file holds on this game
    const std::string first = main_scheme_default_formula(current_game);
    // Formula 3 made distinct and saved the ordinary way.
    choose(hmsh.cb_shgs, "3");
    hmsh.e_formula->setText("z_num2");
    hmsh.b_save->click();
    ASSERT_EQ(slot(3), "z_num2");
    ASSERT_EQ(slot(1), first);
    EXPECT_EQ(line(static_cast<std::size_t>(s * 60)), first);

    // 序号 3, then a new count: 序号 reads 1 and the editor shows formula 1.
    choose(hmsh.cb_shgs, "3");
    ASSERT_EQ(hmsh.e_formula->text(), "z_num2");
    choose(hmsh.cb_gsgs, "4");
    EXPECT_EQ(hmsh.cb_shgs->currentText(), "1");
    EXPECT_EQ(hmsh.e_formula->text().toStdString(), first);
    hmsh.b_save->click();
    EXPECT_EQ(slot(1), first);
    EXPECT_EQ(slot(3), "z_num2");
    EXPECT_EQ(line(static_cast<std::size_t>(s * 60)), first);
    EXPECT_EQ(line(static_cast<std::size_t>(s * 60 + 2)), "z_num2");

    // A 序号 typed but not taken (no Enter) while the editor holds formula 1:
    // stored under 3 it would overwrite formula 3 with what was formula 1's box.
    const std::string before = read_bytes(scheme_file());
    notes_.messages.clear();
    hmsh.cb_shgs->setEditText("3");
    hmsh.e_formula->setText("z_num3");
    hmsh.b_save->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("公式框中显示的是第1条公式"), std::string::npos) << notes_.messages[0].text;
    EXPECT_FALSE(box_mark(hmsh.cb_shgs).isEmpty());
    EXPECT_EQ(slot(1), first);
    EXPECT_EQ(slot(3), "z_num2");
    EXPECT_EQ(read_bytes(scheme_file()), before);
    // Taken with Enter, the editor shows formula 3 and the mark goes.
    choose(hmsh.cb_shgs, "3");
    EXPECT_TRUE(box_mark(hmsh.cb_shgs).isEmpty());
    EXPECT_EQ(hmsh.e_formula->text(), "z_num2");
}

TEST_P(TypedFormulas, AFormulaThatDoesNotCompileIsRefusedAndNothingIsWritten) {
    draws();
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    const int s = std::max(hmsh.cb_fa->currentIndex(), 0);
    choose(hmsh.cb_shgs, "1");
    hmsh.e_formula->setText("z_num1");
    hmsh.b_save->click();  // the file as the panel writes it
    const std::string before = read_bytes(scheme_file());
    for (const char* typed : {"abc", "z_num1+", "(z_num1", "[q]"}) {
        SCOPED_TRACE(typed);
        notes_.messages.clear();
        const int runs = w.completed_runs();
        hmsh.e_formula->setText(QString::fromUtf8(typed));
        hmsh.b_save->click();
        ASSERT_EQ(notes_.messages.size(), 1u);
        const std::string said = notes_.messages[0].text;
        EXPECT_TRUE(said.starts_with(std::string("第1条公式“") + typed + "”有误")) << said;
        EXPECT_NE(said.find("方案中的公式未作改动"), std::string::npos) << said;
        EXPECT_FALSE(box_mark(hmsh.e_formula).isEmpty());
        EXPECT_EQ(hmsh.e_formula->text().toStdString(), typed);  // the typing stays
        EXPECT_EQ(hmsh_formulas[static_cast<std::size_t>(s * 60)], "z_num1");
        EXPECT_EQ(read_bytes(scheme_file()), before);
        EXPECT_EQ(w.completed_runs(), runs);
    }
    // A formula that reads is stored, the mark gone.
    hmsh.e_formula->setText("z_num1+1");
    hmsh.b_save->click();
    EXPECT_TRUE(box_mark(hmsh.e_formula).isEmpty());
    EXPECT_EQ(hmsh_formulas[static_cast<std::size_t>(s * 60)], "z_num1+1");
}

// 杀号公式序号 4, a 2 MB formula pasted, 确认修改: the box refuses the paste
// as it comes, naming itself, and keeps what it held; the refusal of what it
// then holds quotes a text a message can show, and the program goes on. A
// flat sum as long as the box holds is a formula, not nested too deep.
TEST_P(TypedFormulas, A2MbPasteIsRefusedByTheBoxAndTheLongestFlatSumIsStored) {
    draws();
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    const int s = std::max(hmsh.cb_fa->currentIndex(), 0);
    choose(hmsh.cb_gsgs, "4");
    choose(hmsh.cb_shgs, "4");
    hmsh.e_formula->setText("z_num1+");
    const std::string before = read_bytes(scheme_file());
    notes_.messages.clear();
    std::string paste;
    while (paste.size() < 2 * 1024 * 1024) paste += "z_num1+";
    hmsh.e_formula->setFocus();
    hmsh.e_formula->selectAll();
    hmsh.e_formula->insert(QString::fromStdString(paste));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "公式最多能放32767个字符，放入的文字比这更长，没有放入。框中仍是原来的内容。");
    EXPECT_EQ(hmsh.e_formula->text(), "z_num1+");
    notes_.messages.clear();
    hmsh.b_save->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_TRUE(notes_.messages[0].text.starts_with("第4条公式“z_num1+”有误")) << notes_.messages[0].text;
    EXPECT_EQ(read_bytes(scheme_file()), before);
    // 16,384 terms of 1: 32,767 characters, stored as typed
    std::string sum = "1";
    for (int i = 1; i < 16384; ++i) sum += "+1";
    notes_.messages.clear();
    hmsh.e_formula->setText(QString::fromStdString(sum));
    hmsh.b_save->click();
    EXPECT_TRUE(notes_.messages.empty()) << notes_.messages[0].text.substr(0, 200);
    EXPECT_TRUE(box_mark(hmsh.e_formula).isEmpty());
    EXPECT_EQ(hmsh_formulas[static_cast<std::size_t>(s * 60 + 3)], sum);
}

TEST_P(TypedFormulas, ARefusedStartIssueOrCountKeepsTheRunShownAndMarksItsBox) {
    draws();
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    ASSERT_TRUE(hmsh.result.has_value());
    const int rows = hmsh.model->rowCount();
    const std::string forecast = hmsh.model->grid().at(rows - 3, 1);
    ASSERT_EQ(forecast, "预测期");
    for (const char* typed : {"1999001", "abc", ""}) {
        SCOPED_TRACE(typed);
        notes_.messages.clear();
        hmsh.cb_qsq->lineEdit()->setText(QString::fromUtf8(typed));
        hmsh.b_start->click();
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, *typed == '\0' ? std::string("请输入起始期（开奖数据中的一期）。")
                                                          : std::string("起始期") + typed + "不在开奖数据中!");
        EXPECT_FALSE(box_mark(hmsh.cb_qsq).isEmpty());
        EXPECT_EQ(hmsh.model->rowCount(), rows);
        EXPECT_TRUE(hmsh.result.has_value());
    }
    hmsh.cb_qsq->lineEdit()->setText("2024021");
    notes_.messages.clear();
    hmsh.cb_gsgs->setEditText("0");
    hmsh.b_start->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "公式个数应为1到60之间的整数!");
    EXPECT_FALSE(box_mark(hmsh.cb_gsgs).isEmpty());
    EXPECT_EQ(hmsh.model->rowCount(), rows);
    // Both read again: the run from 2024021 (10 issues), both marks gone.
    hmsh.cb_gsgs->setEditText("2");
    hmsh.b_start->click();
    EXPECT_TRUE(box_mark(hmsh.cb_qsq).isEmpty());
    EXPECT_TRUE(box_mark(hmsh.cb_gsgs).isEmpty());
    EXPECT_EQ(hmsh.result->issues, 10);
}

// 预测转至过滤 of 不定位杀号 with forecasts that name no number: nothing asked,
// nothing added to the builder's groups or lists, and said so.
TEST_P(TypedFormulas, AForecastWithNoNumberHandsNothingOver) {
    draws();
    reset_combination_globals();
    auto builder = std::make_unique<Tf_zh>(nullptr);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    // 双色球: ref(z_hw,1) forecasts 0 on these draws; 福彩3D: 10 is no digit.
    hmsh_formulas[0] = ssq() ? "ref(z_hw,1)" : "10";
    hmsh.cb_fa->setCurrentIndex(0);
    hmsh.cb_gsgs->setEditText("1");
    ASSERT_TRUE(w.analyse(panel_kind::hmsh));
    const grid_model& g = hmsh.model->grid();
    const std::string cell = g.at(g.rows - 3, 3);
    EXPECT_EQ(cell, ssq() ? "0    无效" : "10");
    notes_.messages.clear();
    notes_.questions.clear();
    QPushButton* convert = hmsh.sheet->findChild<QPushButton*>("b_hmsh_convtocond");
    ASSERT_NE(convert, nullptr);
    QTest::mouseClick(convert, Qt::LeftButton);
    EXPECT_TRUE(notes_.questions.empty());
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "预测期没有可转换的杀号：各公式的预测值都不是本彩种的号码或取值，或公式有误。未添加过滤条件。");
    EXPECT_EQ(number_group_conds.count, 0);
    EXPECT_EQ(tail_group_conds.count, 0);
    EXPECT_EQ(builder->ts_zh_selfcond->lb_selfcond->count(), 0);
    EXPECT_EQ(builder->ts_zh_selfcond_ws->lb_wsset->count(), 0);
    window_.reset();
    builder.reset();
    reset_combination_globals();
}

INSTANTIATE_TEST_SUITE_P(Games, TypedFormulas, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Ssq" : "Fc3d"; });

}  // namespace
}  // namespace luvaro
