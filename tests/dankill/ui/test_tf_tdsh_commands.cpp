// The panel commands of 提胆与杀号 beyond the editor basics: a count change that
// keeps the editor, 确认修改 of the base panel by its type, the user kill sets
// of 自定义杀 (load, store, sort, randomise, a bad file), and the two
// statistics dialogs of 不定位杀号; screenshots on the shipped history when
// LUVARO_SHOTS names a folder.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <cstdlib>

#include "analysis/ui/tf_fzsr.h"
#include "dankill/ui/tf_tdsh.h"
#include "dankill/ui/tf_tdsh_tj.h"
#include "tdsh_fixture.h"
#include "data/data_globals.h"
#include "shell/shell_globals.h"
#include "shell/user_config.h"
#include "support/fc3d_history.h"
#include "platform/ui/typed_box.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

// The tests drive a whole window the way a user would: history(n) comes first, then make(), then
// widget changes, and what is checked is the editor, the formula tables, the files on disk and
// completed_runs(), the count of panel runs. The formula tables are shared state outside the
// window, so a test can write a slot straight into them and see whether the panel picks it up.
class DanKillCommands : public test::tdsh_window_test {
protected:
    void SetUp() override {
        // The base SetUp goes first and the clearing comes on top of it; a set loaded by one test
        // would otherwise still fill the table in the next, and the bad-file test expects slot 0
        // to be empty.
        tdsh_window_test::SetUp();
        // The kill set table is no file's until one is loaded.
        std::fill(selfsh_formulas.begin(), selfsh_formulas.end(), std::string());
    }
    // 12 draws, 5 formulas of scheme 1 of which the first two kill the drawn
    // first digit (z_num1) and the other three the sum tail of the draw
    // before: the 不定位杀号 panel of a window shown.
    dankill_panel& statistics_panel() {
        history(12);
        // The count is set before make(), so that the panel comes up with five formulas; the
        // statistics test checks that its count box reads 5 before it relies on the expected
        // lists.
        tdsh_panel_settings[1] = 5;  // i_hmsh_gsgs
        Tf_tdsh& w = make();
        hmsh_formulas[0] = "z_num1";
        hmsh_formulas[1] = "z_num1";
        w.show();
        return w.panel(panel_kind::hmsh);
    }
};

// Counts CR LF pairs, stepping over both bytes of a found pair, so a last line without its line
// end is not counted: "a\r\nb" gives 1. The tests therefore also notice a file that lost its final
// line end.
std::size_t line_count(const std::string& bytes) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++n;
    return n;
}

// Lines are numbered from 0, so slot n of a file without a header is line n - 1. At least `line`
// CR LF pairs must be present, or the start position is not that of a line. Searching raw bytes
// works on GBK text too, because the second byte of a GBK character is 0x40 or higher and cannot
// be CR or LF.
std::string line_at(const std::string& bytes, std::size_t line) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < line; ++i) at = bytes.find("\r\n", at) + 2;
    return bytes.substr(at, bytes.find("\r\n", at) - at);
}

TEST_F(DanKillCommands, ACountChangeRefillsTheSelectorAndShowsFormulaOne) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmtd = w.panel(panel_kind::hmtd);
    // Index 1 is formula 2 of scheme 1. This table gives each scheme 15 slots whatever count is
    // chosen, so scheme 2 would start at index 15.
    hmtd_formulas[1] = "z_num2";
    choose(hmtd.cb_shgs, "2");
    ASSERT_EQ(hmtd.e_formula->text(), "z_num2");
    // Read after the slot was chosen, so that the difference checked below comes from the count
    // change alone.
    const int runs = w.completed_runs();
    choose(hmtd.cb_gsgs, "3");
    ASSERT_EQ(hmtd.cb_shgs->count(), 3);
    EXPECT_EQ(hmtd.cb_shgs->itemText(0), "1");
    EXPECT_EQ(hmtd.cb_shgs->itemText(2), "3");
    EXPECT_EQ(hmtd.cb_shgs->currentText(), "1");
    // 序号 reads 1, so the editor shows formula 1: kept, formula 2 would go over formula 1 at 确认修改
    EXPECT_EQ(hmtd.e_formula->text().toStdString(), hmtd_formulas[static_cast<std::size_t>(std::max(hmtd.cb_fa->currentIndex(), 0) * 15)]);
    EXPECT_NE(hmtd.e_formula->text(), "z_num2");
    EXPECT_EQ(w.completed_runs(), runs + 1);
    ASSERT_TRUE(hmtd.result.has_value());
    // The result has to follow the new count: three formulas, three values.
    EXPECT_EQ(hmtd.result->values.size(), 3U);
}

TEST_F(DanKillCommands, AListOrderChangeShowsTheSelectedSlotAndReruns) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    hmsh_formulas[2] = "z_num3";
    // setEditText changes the text of the box without the activated signal that a pick from the
    // list sends, so the editor has not been told of slot 3 yet; the list order change must read
    // the box and catch up.
    hmsh.cb_shgs->setEditText("3");
    const int runs = w.completed_runs();
    hmsh.cb_lbxs->setCurrentIndex(1);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the test sends it by hand. Without it a handler connected to that signal would not run.
    emit hmsh.cb_lbxs->activated(1);
    EXPECT_EQ(hmsh.e_formula->text(), "z_num3");
    EXPECT_EQ(w.completed_runs(), runs + 1);
}

// The table in memory and the file use different strides: 1000 slots a scheme in ddtj_formulas,
// but 90 lines a scheme in the file of this base, which makes 10 * 90 = 900 lines.
TEST_F(DanKillCommands, SavingTheGroupThreeBaseWritesNinetyLinesAScheme) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& ddtj = w.panel(panel_kind::ddtj);
    ddtj.cb_ddtj_style->setCurrentIndex(2);
    emit ddtj.cb_ddtj_style->activated(2);
    ddtj.cb_fa->setCurrentIndex(1);
    emit ddtj.cb_fa->activated(1);
    choose(ddtj.cb_shgs, "90");
    // The text goes in after scheme and slot are chosen, because choosing a slot puts that slot's
    // formula into the editor and would replace it.
    ddtj.e_formula->setText("z_num1*2");
    ddtj.b_save->click();
    const std::string bytes = read_bytes("save/tdsh/ddtj_z30.txt");
    EXPECT_EQ(line_count(bytes), 900U);
    EXPECT_EQ(line_at(bytes, 90 + 89), "z_num1*2");  // scheme 2, slot 90
    EXPECT_EQ(ddtj_formulas[1000 + 89], "z_num1*2");
    // The single base keeps its own file of 1000 lines a scheme.
    EXPECT_EQ(line_count(read_bytes("save/tdsh/ddtj_dx0.txt")), 10000U);
}

TEST_F(DanKillCommands, AssistedInputFillsTheEditorOnOkOnly) {
    history(12);
    Tf_tdsh& w = make();
    dankill_panel& hmsw = w.panel(panel_kind::hmsw);
    hmsw.e_formula->setText("old");
    // The text is planted in the dialog that fzsr_dialog() hands out, so that the handler below
    // can tell an emptied dialog from one that still holds the last input.
    fzsr_dialog().e_fzsr->setText("left over");
    // The handler must be in place before the click: the dialog is modal, so click() returns after
    // the handler has closed it, and the checks that follow it see the final state.
    test::when_modal([](QWidget* d) {
        auto* f = qobject_cast<Tf_fzsr*>(d);
        // A failed ASSERT leaves just this lambda, not the test; the body goes on after the click.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->e_fzsr->text(), "");  // emptied before showing
        f->e_fzsr->setText("z_num1+1");
        f->b_ok->click();
    });
    hmsw.b_fzsr->click();
    EXPECT_EQ(hmsw.e_formula->text(), "z_num1+1");
    test::when_modal([](QWidget* d) {
        auto* f = qobject_cast<Tf_fzsr*>(d);
        ASSERT_NE(f, nullptr);
        f->e_fzsr->setText("z_num2");
        f->b_cancel->click();
    });
    hmsw.b_fzsr->click();
    // The text of the first, accepted input has to survive the cancelled one.
    EXPECT_EQ(hmsw.e_formula->text(), "z_num1+1");
}

TEST_F(DanKillCommands, SavingTheShapePanelWritesTheFileOfTheChosenShape) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::xtjs));
    dankill_panel& xtjs = w.panel(panel_kind::xtjs);
    xtjs.shapes->button(3)->click();  // 单选阴阳
    choose(xtjs.cb_shgs, "4");
    xtjs.e_formula->setText("ref(z_hw,2)%8");
    // Taken after the tab, shape and slot changes, so that the one run expected below belongs to
    // the save.
    const int runs = w.completed_runs();
    xtjs.b_save->click();
    EXPECT_EQ(w.completed_runs(), runs + 1);
    const std::string bytes = read_bytes("save/tdsh/dxyy0.txt");
    EXPECT_EQ(line_count(bytes), 1000U);
    EXPECT_EQ(line_at(bytes, 3), "ref(z_hw,2)%8");
    // The first shape's file keeps its own formulas.
    EXPECT_NE(line_at(read_bytes("save/tdsh/dxjo0.txt"), 3), "ref(z_hw,2)%8");
}

// A kill set of `formulas` numbered formulas after the indicator 和值 (GBK).
std::string kill_set_bytes(int formulas) {
    std::string s = "z_hz\r\n\xBA\xCD\xD6\xB5\r\n0\r\n27\r\n";
    // Each formula differs from its neighbours, so a slot read from the wrong place shows. For i =
    // 100 the shift is 100 % 6 + 1 = 5, giving "(ref(z_hz,5)+100)%28"; the remainder by 28 matches
    // the header's range 0 to 27.
    for (int i = 0; i < formulas; ++i) s += "(ref(z_hz," + std::to_string(i % 6 + 1) + ")+" + std::to_string(i) + ")%28\r\n";
    return s;
}

TEST_F(DanKillCommands, AKillSetLoadsRunsAndIsStoredBackByteForByte) {
    history(20);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& selfsh = w.panel(panel_kind::selfsh);
    EXPECT_FALSE(selfsh.b_save->isEnabled());
    EXPECT_FALSE(selfsh.b_more->isEnabled());
    EXPECT_FALSE(selfsh.b_selfgs_gene->isEnabled());
    // 1000 formulas are ten schemes of 100 slots.
    const std::string bytes = kill_set_bytes(1000);
    ASSERT_EQ(line_count(bytes), 1004U);
    write_bytes("save/tdsh/hz.scs", bytes);
    const int runs = w.completed_runs();
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::selfsh));
    EXPECT_EQ(w.completed_runs(), runs);  // nothing to run before a set is loaded
    // Scheme 2 is chosen before loading, so the load has to show index 100 rather than the first
    // formula of the file.
    selfsh.cb_fa->setCurrentIndex(1);
    ASSERT_TRUE(w.load_kill_set(path("save/tdsh/hz.scs")));
    EXPECT_EQ(w.completed_runs(), runs + 1);
    EXPECT_EQ(w.selfsh_code, "z_hz");
    EXPECT_EQ(selfsh.e_selfsh_zb->text(), "z_hz");
    EXPECT_EQ(selfsh.e_selfsh_zb_caption->text(), "和值");
    EXPECT_EQ(selfsh.e_qzfrom->text(), "0");
    EXPECT_EQ(selfsh.e_qzto->text(), "27");
    EXPECT_TRUE(selfsh.e_qzto->isReadOnly());
    EXPECT_EQ(selfsh.cb_shgs->currentText(), "1");
    EXPECT_EQ(selfsh.e_formula->text(), "(ref(z_hz,5)+100)%28");  // scheme 2, slot 1
    for (QPushButton* b : {selfsh.b_save, selfsh.b_more, selfsh.b_selfgs_gene}) EXPECT_TRUE(b->isEnabled());
    ASSERT_TRUE(selfsh.result.has_value());
    EXPECT_EQ(selfsh.model->index(0, 3).data().toString(), "指标z_hz");

    // Storing the formula as it stands writes the file back unchanged.
    selfsh.b_save->click();
    EXPECT_EQ(read_bytes("save/tdsh/hz.scs"), bytes);
    // A changed slot changes exactly its line.
    choose(selfsh.cb_shgs, "3");
    selfsh.e_formula->setText("z_num1");
    selfsh.b_save->click();
    const std::string after = read_bytes("save/tdsh/hz.scs");
    EXPECT_EQ(line_count(after), 1004U);
    EXPECT_EQ(line_at(after, 4 + 100 + 2), "z_num1");
    // The line just before must be untouched: formula 101 has the shift 101 % 6 + 1 = 6.
    EXPECT_EQ(line_at(after, 4 + 100 + 1), "(ref(z_hz,6)+101)%28");
    EXPECT_EQ(after.substr(0, 4), "z_hz");

    // The count change shows slot 1 on this panel.
    choose(selfsh.cb_gsgs, "7");
    // Slot 1 of scheme 2 again, not the "z_num1" just saved in slot 3: the scheme stays while the
    // slot goes back to 1.
    EXPECT_EQ(selfsh.e_formula->text(), "(ref(z_hz,5)+100)%28");
    // 产生指标杀值 reruns.
    const int before = w.completed_runs();
    selfsh.b_selfgs_gene->click();
    EXPECT_EQ(w.completed_runs(), before + 1);
}

TEST_F(DanKillCommands, TheLoadButtonOpensTheKillSetFolder) {
    history(12);
    Tf_tdsh& w = make();
    write_bytes("save/tdsh/hz.scs", kill_set_bytes(1000));
    test::when_modal([&](QWidget* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "打开自定义杀号存储文件");
        EXPECT_EQ(dialog->nameFilters(), QStringList{"自定义杀号(*.scs)"});
        EXPECT_EQ(dialog->directory().absolutePath().toStdString(), path("save/tdsh"));
        dialog->selectFile(QString::fromStdString(path("save/tdsh/hz.scs")));
        // QFileDialog declares accept() protected while it is public in QDialog. Calling through
        // the base still reaches the QFileDialog version, since the function is virtual.
        static_cast<QDialog*>(dialog)->accept();
    });
    w.panel(panel_kind::selfsh).b_selfsh_load->click();
    EXPECT_EQ(w.selfsh_file, path("save/tdsh/hz.scs"));
    EXPECT_EQ(w.selfsh_to, 27);
}

TEST_F(DanKillCommands, ABadKillSetChangesNothingAndNamesTheLine) {
    history(12);
    Tf_tdsh& w = make();
    std::string bad = kill_set_bytes(1000);
    bad.replace(bad.find("27\r\n"), 2, "2x");
    write_bytes("bad.scs", bad);
    EXPECT_FALSE(w.load_kill_set(path("bad.scs")));
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text,
              "自定义杀号文件" + path("bad.scs") + "有误：第4行的指标取值上限应为整数，现为\"2x\"。");
    dankill_panel& selfsh = w.panel(panel_kind::selfsh);
    EXPECT_EQ(w.selfsh_file, "");
    EXPECT_EQ(w.selfsh_code, "");
    EXPECT_EQ(selfsh.e_selfsh_zb->text(), "");
    EXPECT_FALSE(selfsh.b_save->isEnabled());
    // The formulas in the file are well formed, but the set is taken whole or not at all, so even
    // the first slot stays empty.
    EXPECT_EQ(selfsh_formulas[0], "");

    // A good set, then a bad one: the good one stays.
    write_bytes("good.scs", kill_set_bytes(1000));
    // Here the failed load has something to spoil: file name, limits and formulas must still be
    // those of the good set afterwards.
    ASSERT_TRUE(w.load_kill_set(path("good.scs")));
    EXPECT_FALSE(w.load_kill_set(path("bad.scs")));
    EXPECT_EQ(w.selfsh_file, path("good.scs"));
    EXPECT_EQ(selfsh.e_qzto->text(), "27");
    EXPECT_EQ(selfsh_formulas[0], "(ref(z_hz,1)+0)%28");
}

TEST_F(DanKillCommands, AKillSetIsSortedAndRandomisedIntoItsFile) {
    history(20);
    Tf_tdsh& w = make();
    w.show();
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::selfsh));
    dankill_panel& selfsh = w.panel(panel_kind::selfsh);
    std::string bytes = kill_set_bytes(1000);
    write_bytes("k.scs", bytes);
    ASSERT_TRUE(w.load_kill_set(path("k.scs")));
    // Three formulas: the constant 28 is never the sum and kills right every time,
    // z_hz never, "0" all but where the sum is 0 (draws 0 and 10).
    selfsh_formulas[0] = "z_hz";
    selfsh_formulas[1] = "28";
    selfsh_formulas[2] = "0";
    // Limits the sort to the three slots written above; the other formulas of the scheme stay out
    // of the comparison.
    choose(selfsh.cb_gsgs, "3");
    // The sort asks with a real message box, which the handler answers.
    test::when_modal([](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Yes)->click();
    });
    trigger(selfsh, "公式按准确率排序");
    // Best first: "28" is right on every draw, "0" misses where the sum is 0, and "z_hz" is wrong
    // each time. Checking both ends leaves the middle slot for "0".
    EXPECT_EQ(selfsh_formulas[0], "28");
    EXPECT_EQ(selfsh_formulas[2], "z_hz");
    const std::string sorted = read_bytes("k.scs");
    EXPECT_EQ(line_at(sorted, 4), "28");
    EXPECT_EQ(line_at(sorted, 6), "z_hz");

    // This question goes through the notifier instead of a message box, so the answer is set
    // beforehand and no modal handler is needed.
    notes_.answer = true;
    trigger(selfsh, "随机所有方案");
    EXPECT_EQ(notes_.questions.back().text, "此项操作会将自定义杀中的10个方案都随机化，原有方案公式将被替换。是否继续？");
    const std::string random = read_bytes("k.scs");
    EXPECT_EQ(line_count(random), 1004U);
    EXPECT_EQ(line_at(random, 0), "z_hz");
    EXPECT_EQ(line_at(random, 3), "27");
    for (std::size_t line : {4U, 500U, 1003U}) EXPECT_TRUE(line_at(random, line).ends_with(")%28+0")) << line;
}

// Scheme 1's first two formulas kill the drawn first digit, the other three
// the sum tail of the draw before: on draw i the numbers i % 10 (twice) and
// the tail of draw i - 1 (three times).
TEST_F(DanKillCommands, TheStatisticsListTheNumbersManyFormulasKill) {
    dankill_panel& hmsh = statistics_panel();
    ASSERT_EQ(hmsh.cb_gsgs->currentText(), "5");
    ASSERT_EQ(hmsh.b_hmsh_tj->text(), "多期统计");
    QString first;
    QString second;
    test::when_modal([&](QWidget* d) {
        auto* tj = qobject_cast<Tf_tdsh_tj*>(d);
        ASSERT_NE(tj, nullptr);
        EXPECT_EQ(tj->windowTitle(), "统计");
        // The first list comes from opening alone, with the defaults of 5 issues and 2 to 100
        // formulas. On draw 8 (2024009) two formulas kill 8 and three kill 7, the tail of draw 7;
        // both reach the minimum, and 8 was drawn.
        first = tj->m_tj->toPlainText();
        // A minimum of 3 drops the numbers killed by the two z_num1 formulas and keeps those of
        // the other three.
        tj->e_tjcs_from->setText("3");
        tj->e_tjqs->setValue(2);
        tj->b_starttj->click();
        second = tj->m_tj->toPlainText();
        // A reversed count range is refused and the list stays as it was.
        tj->e_tjcs_from->setText("5");
        tj->e_tjcs_to->setText("1");
        tj->b_starttj->click();
        EXPECT_FALSE(notes_.messages.empty());
        // Tested with an if instead of an ASSERT, which would leave the lambda before reject() and
        // so leave the dialog open.
        if (!notes_.messages.empty()) {
            EXPECT_EQ(notes_.messages.back().text, "统计提取号码要求次数的下限不能大于上限!");
        }
        EXPECT_EQ(tj->m_tj->toPlainText(), second);
        tj->reject();
    });
    hmsh.b_hmsh_tj->click();
    // Tails of draws 7..11: 7, 8, 9, 0, 1.
    EXPECT_EQ(first.toStdString(),
              "统计最后5期（包括预测期），每一期被2至100个公式提取的号码：\n"
              "2024009期  提取2个：7 8  开出1个\n"
              "2024010期  提取2个：8 9  开出1个\n"
              "2024011期  提取2个：0 9  开出1个\n"
              "2024012期  提取2个：0 1  开出1个\n"
              "预测期  提取2个：0 1\n"
              "已开奖各期共提取8个号码，开出4个。");
    // Draw 11 (2024012) keeps 0, the tail of draw 10, which it did not draw. The forecast keeps 1,
    // the tail of draw 11; the 0 it showed at a minimum of 2 came from z_num1, which has no drawn
    // digit there. The totals leave the forecast out: one number, none drawn.
    EXPECT_EQ(second.toStdString(),
              "统计最后2期（包括预测期），每一期被3至100个公式提取的号码：\n"
              "2024012期  提取1个：0  开出0个\n"
              "预测期  提取1个：1\n"
              "已开奖各期共提取1个号码，开出0个。");
}

// 统计期数 is read as the box shows it when 开始统计 runs, typed without
// Enter too; a count it cannot take is refused naming it and nothing runs.
TEST_F(DanKillCommands, TheStatisticsReadTheIssueCountAsTheBoxShowsIt) {
    dankill_panel& hmsh = statistics_panel();
    // statistics_panel() returns the panel; the window it made is kept in window_.
    Tf_tdsh& w = *window_;
    test::when_modal([&](QWidget* d) {
        auto* tj = qobject_cast<Tf_tdsh_tj*>(d);
        ASSERT_NE(tj, nullptr);
        tj->e_tjqs->setText("2");
        tj->b_starttj->click();
        EXPECT_TRUE(tj->m_tj->toPlainText().startsWith("统计最后2期")) << tj->m_tj->toPlainText().toStdString();
        const QString shown = tj->m_tj->toPlainText();
        // Cleared so that the size check below counts the messages of the refused start alone.
        notes_.messages.clear();
        tj->e_tjqs->setText("100001");
        tj->b_starttj->click();
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_NE(notes_.messages[0].text.find("统计期数"), std::string::npos) << notes_.messages[0].text;
        EXPECT_FALSE(box_mark(tj->e_tjqs).isEmpty());
        EXPECT_EQ(tj->m_tj->toPlainText(), shown);
        tj->reject();
    });
    hmsh.b_hmsh_tj->click();
    const std::vector<std::string> before = hmsh_formulas;
    const int runs = w.completed_runs();
    test::when_modal([&](QWidget* d) {
        auto* dc = qobject_cast<Tf_tdsh_dctj*>(d);
        ASSERT_NE(dc, nullptr);
        notes_.messages.clear();
        dc->e_tjqs->setText("100001");
        dc->b_starttj->click();
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_NE(notes_.messages[0].text.find("统计期数"), std::string::npos) << notes_.messages[0].text;
        // No step was made, so the schemes cannot have been randomised, and closing the dialog has
        // nothing to store or rerun.
        EXPECT_EQ(dc->pb->value(), 0);
        dc->reject();
    });
    hmsh.b_hmsh_dctj->click();
    EXPECT_EQ(hmsh_formulas, before);
    EXPECT_EQ(w.completed_runs(), runs);
}

TEST_F(DanKillCommands, RandomStatisticsFillTheSchemesStoreThemAndStop) {
    history(30);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    const std::vector<std::string> before = hmsh_formulas;
    // Closed without a run: nothing changes, nothing reruns.
    int runs = w.completed_runs();
    test::when_modal([](QWidget* d) {
        auto* dc = qobject_cast<Tf_tdsh_dctj*>(d);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(dc->windowTitle(), "随机统计演绎（由于涉及对方案的随机化操作，原有方案将会发生改变）");
        EXPECT_FALSE(dc->b_stop->isEnabled());
        EXPECT_EQ(dc->cb_gsgs->currentText(), "60");
        EXPECT_EQ(dc->combo_fa_to->currentText(), "5");
        dc->reject();
    });
    hmsh.b_hmsh_dctj->click();
    EXPECT_EQ(hmsh_formulas, before);
    EXPECT_EQ(w.completed_runs(), runs);

    // The dialog is given a pointer to this generator, which must outlive it; the fixed seed makes
    // the run repeatable.
    std::mt19937 gen(5);
    QString memo;
    int steps = -1;
    test::when_modal([&](QWidget* d) {
        auto* dc = qobject_cast<Tf_tdsh_dctj*>(d);
        ASSERT_NE(dc, nullptr);
        dc->generator = &gen;
        dc->combo_fa_to->setCurrentIndex(1);  // schemes 1 and 2
        dc->e_cs->setText("2");
        dc->e_tjqs->setValue(3);
        dc->b_starttj->click();
        memo = dc->m_tj->toPlainText();
        steps = dc->pb->value();
        // A step is one scheme in one round: 2 rounds over 2 schemes make 4.
        EXPECT_EQ(dc->pb->maximum(), 4);
        // 保存结果 writes the memo as GBK lines, ".txt" added to the name.
        ASSERT_TRUE(dc->save_result(path("result")));
        const std::string saved = read_bytes("result.txt");
        // The literal is split before each digit because a hex escape takes in every hex digit
        // that follows: "\xB8" run together with "1" would be read as a single, different value.
        EXPECT_EQ(line_at(saved, 0), "\xB7\xBD\xB0\xB8" "1\xD6\xC1" "2\xA3\xAC\xCB\xE6\xBB\xFA" "2\xB4\xCE\xA3\xAC"
                                     "\xC3\xBF\xB8\xF6\xB7\xBD\xB0\xB8\xCA\xB9\xD3\xC3" "60\xB8\xF6\xB9\xAB\xCA\xBD\xA3\xAC"
                                     "\xCD\xB3\xBC\xC6\xD7\xEE\xBA\xF3" "3\xC6\xDA\xA3\xA8\xB0\xFC\xC0\xA8\xD4\xA4\xB2\xE2\xC6\xDA\xA3\xA9\xA1\xA3");
        // The memo has line breaks between its lines only, while the file ends each line with CR
        // LF, hence one more than the breaks counted.
        EXPECT_EQ(line_count(saved), static_cast<std::size_t>(memo.count('\n') + 1));
        dc->reject();
    });
    hmsh.b_hmsh_dctj->click();
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(memo.contains("第2次随机：")) << memo.toStdString();
    EXPECT_TRUE(memo.contains("第三轮结果：\n    2024029期  提取"));
    EXPECT_TRUE(memo.contains("\n    预测期  提取")) << memo.toStdString();
    // With 60 formulas a scheme, 0 and 59 are the ends of scheme 1, 60 and 119 those of scheme 2.
    // The remainder by 10 keeps the values within 0 to 9.
    for (int i : {0, 59, 60, 119}) EXPECT_TRUE(hmsh_formulas[static_cast<std::size_t>(i)].ends_with(")%10+0")) << i;
    EXPECT_EQ(hmsh_formulas[120], before[120]);  // scheme 3 untouched
    // Kept: the file holds them and the panel ran them.
    const std::string file = read_bytes("save/tdsh/hmsh0.txt");
    EXPECT_EQ(line_at(file, 0), hmsh_formulas[0]);
    EXPECT_EQ(line_at(file, 60), hmsh_formulas[60]);
    // One run for the whole dialog, however many steps it made.
    EXPECT_EQ(w.completed_runs(), runs + 1);
    EXPECT_EQ(hmsh.e_formula->text().toStdString(), hmsh_formulas[0]);

    // 停止统计 between two steps ends the run there.
    runs = w.completed_runs();
    test::when_modal([&](QWidget* d) {
        auto* dc = qobject_cast<Tf_tdsh_dctj*>(d);
        ASSERT_NE(dc, nullptr);
        dc->e_cs->setText("1000");
        // Queued before the start, the timer fires once the run lets the event loop work. The run
        // therefore has to process events between steps, or the stop button could not be pressed
        // while it is going.
        QTimer::singleShot(0, dc, [dc] {
            EXPECT_TRUE(dc->running());
            dc->b_stop->click();
        });
        dc->b_starttj->click();
        EXPECT_FALSE(dc->running());
        EXPECT_TRUE(dc->b_starttj->isEnabled());
        EXPECT_FALSE(dc->b_stop->isEnabled());
        // With 1000 rounds asked for, fewer than 10 steps shows that the stop ended the run.
        EXPECT_LT(dc->pb->value(), 10);
        EXPECT_TRUE(dc->m_tj->toPlainText().contains("统计已停止（完成")) << dc->m_tj->toPlainText().toStdString();
        // A count that is no number is refused before anything runs.
        dc->e_1_csfrom->setText("x");
        // The bar still stands where the stopped run left it, so the refused starts below must
        // neither reset nor advance it.
        const int steps_before = dc->pb->value();
        dc->b_starttj->click();
        ASSERT_FALSE(notes_.messages.empty());
        EXPECT_EQ(notes_.messages.back().text, "第一轮统计提取号码要求次数应为不小于0的整数!");
        EXPECT_EQ(dc->pb->value(), steps_before);
        // So is a reversed range of a later pass.
        dc->e_1_csfrom->setText("8");
        dc->e_3_csfrom->setText("9");
        dc->e_3_csto->setText("3");
        dc->b_starttj->click();
        EXPECT_EQ(notes_.messages.back().text, "第三轮统计提取号码要求次数的下限不能大于上限!");
        EXPECT_EQ(dc->pb->value(), steps_before);
        dc->reject();
    });
    hmsh.b_hmsh_dctj->click();
    // The stopped run had already changed schemes, so closing reruns the panel once; the two
    // refused starts add nothing.
    EXPECT_EQ(w.completed_runs(), runs + 1);
}

TEST_F(DanKillCommands, ScreenshotsOfTheStatisticsAndTheKillSet) {
    const char* shots = std::getenv("LUVARO_SHOTS");
    if (shots == nullptr) GTEST_SKIP() << "LUVARO_SHOTS names no folder";
    // A fatal failure inside the helper would return from the helper alone; the wrapper makes the
    // test stop as well.
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::string folder = shots;
    Tf_tdsh& w = make();
    w.resize(1280, 800);
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    ASSERT_TRUE(w.grab().save(QString::fromStdString(folder + "/hmsh_buttons.png")));
    test::when_modal([&](QWidget* d) {
        EXPECT_TRUE(d->grab().save(QString::fromStdString(folder + "/tdsh_tj.png")));
        qobject_cast<QDialog*>(d)->reject();
    });
    hmsh.b_hmsh_tj->click();
    // A fixed seed, so that the screenshot shows the same random formulas each time.
    std::mt19937 gen(11);
    test::when_modal([&](QWidget* d) {
        auto* dc = qobject_cast<Tf_tdsh_dctj*>(d);
        ASSERT_NE(dc, nullptr);
        dc->generator = &gen;
        dc->e_tjqs->setValue(5);
        dc->b_starttj->click();
        EXPECT_TRUE(dc->grab().save(QString::fromStdString(folder + "/tdsh_dctj.png")));
        dc->reject();
    });
    hmsh.b_hmsh_dctj->click();
    write_bytes("save/tdsh/hz.scs", kill_set_bytes(1000));
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::selfsh));
    ASSERT_TRUE(w.load_kill_set(path("save/tdsh/hz.scs")));
    w.panel(panel_kind::selfsh).sg->scrollToBottom();
    ASSERT_TRUE(w.grab().save(QString::fromStdString(folder + "/selfsh_loaded.png")));
}

}  // namespace
}  // namespace luvaro
