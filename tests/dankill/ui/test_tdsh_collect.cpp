// Formulas and results leaving and entering the panels of 提胆与杀号: the
// collection window, 导入公式文件 and 保存公式组 through formula set files, the
// exports to a workbook and to the kill data file, and the common indicators
// edited behind 编辑; screenshots on the shipped 福彩3D history when
// LUVARO_SHOTS names a folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "combination/ui/tf_zbchoose.h"
#include "dankill/formula_collection.h"
#include "dankill/ui/tf_collectgs.h"
#include "platform/ui/typed_box.h"
#include "dankill/ui/tf_tdsh.h"
#include "dankill/ui/tf_zbcollect.h"
#include "tdsh_fixture.h"
#include "data/data_globals.h"
#include "data/game_records.h"
#include "platform/text_codec.h"
#include "platform/ui/desktop_open.h"
#include "shell/shell_globals.h"
#include "shell/user_config.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"
#include "support/xlsx_reader.h"

namespace luvaro {
namespace {

using lines_t = std::vector<std::string>;

// "<prefix>1", "<prefix>2", ... "<prefix>n".
lines_t numbered(const char* prefix, int n, int from = 1) {
    // The start may be other than 1: numbered("h", 3, 0) gives h0, h1 and h2.
    lines_t out;
    char text[32];
    for (int i = from; i < from + n; ++i) {
        std::snprintf(text, sizeof text, "%s%d", prefix, i);
        out.emplace_back(text);
    }
    return out;
}

// The text is not converted to GBK, so this gives the bytes of a formula set file only for plain
// ASCII lines.
std::string crlf_lines(const lines_t& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// The collection window and the two hooks for opening and naming workbooks are globals that
// outlive the panel window. Each test starts from the hooks as they were and leaves the collection
// hidden and empty.
class DanKillCollect : public test::tdsh_window_test {
protected:
    void SetUp() override {
        tdsh_window_test::SetUp();
        saved_opener_ = desktop_url_opener;
        saved_path_ = dankill_workbook_path;
        // The tests write their formula sets here directly, before any window is made.
        std::filesystem::create_directories(path("save"));
    }
    void TearDown() override {
        // Tests install hooks that refer to their own local variables. Those are gone by now, so
        // the hooks must be replaced before anything can call them again.
        desktop_url_opener = saved_opener_;
        dankill_workbook_path = saved_path_;
        // The window exists only once something has been collected. Without the clearing, the next
        // test would count this one's formulas too.
        if (f_collectgs != nullptr) {
            f_collectgs->hide();
            f_collectgs->b_clearClick();
        }
        tdsh_window_test::TearDown();
    }
    // Answers the next file dialog with the name (below the program folder)
    // after checking its title.
    void answer_file(const std::string& title, const std::string& relative) {
        // The answer is set up before the click that opens the dialog, because that click does not
        // return until the dialog is closed. Title and name are captured by value, since this
        // function has returned by the time they are used.
        test::when_modal([this, title, relative](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle().toStdString(), title);
            d->selectFile(QString::fromStdString(path(relative)));
            // Queued, so the dialog closes only after this handler has returned.
            QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        });
    }
    void cancel_file() {
        test::when_modal([](QWidget* w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); });
    }
    std::function<bool(const QUrl&)> saved_opener_;
    std::function<std::string(const std::string&)> saved_path_;
};

// ---------------------------------------------------------------- collection

TEST_F(DanKillCollect, CollectingTheSameFormulaTwiceListsItTwice) {
    history(12);
    Tf_tdsh& w = make();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    // The blanks around the formula show that it is trimmed when collected; the items below are
    // without them.
    hmsh.e_formula->setText("  ref(z_hw,2)+1 ");
    hmsh.b_collect->click();
    hmsh.b_collect->click();
    ASSERT_NE(f_collectgs, nullptr);
    Tf_collectgs& c = *f_collectgs;
    // The window stays open beside the panels. A modal one would have held up the first click.
    EXPECT_TRUE(c.isVisible());
    EXPECT_FALSE(c.isModal());
    ASSERT_EQ(c.l_gs->count(), 2);
    EXPECT_EQ(c.l_gs->item(0)->text(), "ref(z_hw,2)+1");
    EXPECT_EQ(c.l_gs->item(1)->text(), "ref(z_hw,2)+1");
    EXPECT_EQ(c.windowTitle(), "已收集公式2条");
    // Collecting goes straight to the list and leaves the box for typed formulas alone.
    EXPECT_TRUE(c.e_add->text().isEmpty());
    // The shape panel collects from its menu.
    dankill_panel& xtjs = w.panel(panel_kind::xtjs);
    xtjs.e_formula->setText("z_hz%8");
    int offered = 0;
    for (QAction* a : xtjs.pm->actions()) {
        const QString t = a->text();
        if (t == "导出杀号数据" || t == "收集当前公式" || t == "保存公式组" || t == "导入公式文件") {
            EXPECT_TRUE(a->isEnabled()) << t.toStdString();
            ++offered;
        }
        if (t == "收集当前公式") a->trigger();
    }
    // All four entries must have been met; a caption that is missing or spelt otherwise would
    // simply not be checked in the loop.
    EXPECT_EQ(offered, 4);
    EXPECT_EQ(c.l_gs->count(), 3);
    EXPECT_EQ(c.windowTitle(), "已收集公式3条");
}

TEST_F(DanKillCollect, TheCollectionsListIsEditedSavedAndLoaded) {
    Tf_collectgs& c = collectgs_window();
    // The window is shared by the whole program, so the list is emptied before anything is
    // counted.
    c.b_clearClick();
    for (const char* f : {"z_num1", "z_num2", "z_num3"}) {
        c.e_add->setText(f);
        c.b_add->click();
    }
    ASSERT_EQ(c.l_gs->count(), 3);
    // 添加 takes a formula that computes; another is refused where it was typed
    c.e_add->setText("6abc");
    c.b_add->click();
    // A refused formula stays in its box, which is marked, so that the user can correct it; the
    // list keeps its three items.
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("公式“6abc”有误"), std::string::npos) << notes_.messages[0].text;
    EXPECT_EQ(c.e_add->text(), "6abc");
    EXPECT_FALSE(box_mark(c.e_add).isEmpty());
    EXPECT_EQ(c.l_gs->count(), 3);
    notes_.messages.clear();
    c.e_add->setText("x");
    // The selection is asked for before the formula is judged: "x" would be refused too, but the
    // message is about the missing selection.
    c.b_modify->click();  // nothing selected
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "请先选中上面列表要修改的公式项");
    notes_.messages.clear();
    c.l_gs->setCurrentRow(1);
    // 修改 takes what 添加 takes: a formula that does not compute is refused naming it, the item kept
    for (const char* bad : {"abc", "x"}) {
        c.e_add->setText(bad);
        c.b_modify->click();
        ASSERT_EQ(notes_.messages.size(), 1u) << bad;
        EXPECT_NE(notes_.messages[0].text.find(std::string("公式“") + bad + "”有误"), std::string::npos)
            << notes_.messages[0].text;
        EXPECT_FALSE(box_mark(c.e_add).isEmpty());
        EXPECT_EQ(c.l_gs->item(1)->text(), "z_num2");
        notes_.messages.clear();
    }
    // A good formula is trimmed, replaces the selected item and takes away the mark the refusals
    // left.
    c.e_add->setText(" z_hz ");
    c.b_modify->click();
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_TRUE(box_mark(c.e_add).isEmpty());
    EXPECT_EQ(c.l_gs->item(1)->text(), "z_hz");
    // Deleting z_num1 leaves z_hz and z_num3, the two lines the saved file must hold in this
    // order.
    c.l_gs->setCurrentRow(0);
    c.b_delete->click();
    EXPECT_EQ(c.windowTitle(), "已收集公式2条");
    answer_file("保存公式集", "save/kept");
    c.b_save->click();
    EXPECT_EQ(read_bytes("save/kept.txt"), "z_hz\r\nz_num3\r\n");  // ".txt" appended
    c.b_clear->click();
    EXPECT_EQ(c.windowTitle(), "已收集公式0条");
    // Three lines, the second empty and the third in GBK. Loading keeps the empty line as an item,
    // where the number-kill import would skip it.
    write_bytes("save/set.txt", "p\r\n\r\n\xB0\xD9\xCE\xBB\r\n");
    answer_file("打开公式集文件", "save/set.txt");
    c.b_load->click();
    ASSERT_EQ(c.l_gs->count(), 3);
    EXPECT_EQ(c.l_gs->item(1)->text(), "");
    EXPECT_EQ(c.l_gs->item(2)->text(), "百位");
    EXPECT_EQ(c.windowTitle(), "已收集公式3条");
}

// ---------------------------------------------------------------- import and save

TEST_F(DanKillCollect, SeventyFiveLinesImportIntoSixtySlotsAndTheSchemeIsSavedAndRun) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    // Index 1 is the second scheme, which covers slots 60 to 119 of the table.
    hmsh.cb_fa->setCurrentIndex(1);
    lines_t file;
    // The period stays between 1 and 5 and the added i makes every line different, so a formula in
    // the wrong slot is noticed. The first line is "ref(z_hw,2)+1".
    for (int i = 1; i <= 75; ++i) file.push_back("ref(z_hw," + std::to_string(i % 5 + 1) + ")+" + std::to_string(i));
    write_bytes("save/set.txt", crlf_lines(file));
    // Showing the window may already have run a panel, so runs are counted from here.
    const int runs = w.completed_runs();
    answer_file("打开公式集文件", "save/set.txt");
    hmsh.b_dr->click();
    EXPECT_EQ(hmsh.cb_gsgs->currentText(), "60");
    EXPECT_EQ(hmsh.cb_shgs->currentText(), "1");
    EXPECT_EQ(hmsh.e_formula->text().toStdString(), file[0]);
    EXPECT_EQ(hmsh_formulas[60], file[0]);
    EXPECT_EQ(hmsh_formulas[119], file[59]);
    // One import means one run, although several boxes change on the way.
    EXPECT_EQ(w.completed_runs(), runs + 1);
    EXPECT_EQ(hmsh.result->values.size(), 60u);
    // The scheme file holds the imported scheme as its second block.
    const lines_t saved = parse_formula_set(read_bytes("save/tdsh/hmsh0.txt"));
    ASSERT_EQ(saved.size(), 600u);
    EXPECT_EQ(saved[60], file[0]);
    EXPECT_EQ(saved[119], file[59]);
    EXPECT_EQ(saved[0], "ref(z_hw,1)");
}

// Before, the set was imported and run, and the run said only "第5条公式有误：".
TEST_F(DanKillCollect, ASetWithALineThatIsNoFormulaIsRefusedNamingFileLineAndFault) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    // A copy of the whole table: the lines before the bad one are good formulas and must not have
    // been stored either.
    const lines_t before(hmsh_formulas.begin(), hmsh_formulas.end());
    const lines_t file{"ref(z_hw,1)+1", "ref(z_hw,2)", "", "z_hw+3", "z_hw+*", "z_hw+6"};
    write_bytes("save/bad.txt", crlf_lines(file));
    const int runs = w.completed_runs();
    answer_file("打开公式集文件", "save/bad.txt");
    // Messages are counted from here, so that one given while the window came up does not matter.
    const std::size_t told = notes_.messages.size();
    hmsh.b_dr->click();
    ASSERT_EQ(notes_.messages.size(), told + 1);
    const std::string& text = notes_.messages.back().text;
    // the blank line takes no slot here, but the line counts in the file
    EXPECT_NE(text.find(path("save/bad.txt") + " 第5行"), std::string::npos) << text;
    EXPECT_NE(text.find("“z_hw+*”有误："), std::string::npos) << text;
    EXPECT_NE(text.find("未导入任何公式"), std::string::npos) << text;
    // The fault itself must be named; the phrase followed directly by a full stop would mean that
    // it was empty.
    EXPECT_EQ(text.find("有误：。"), std::string::npos) << text;
    EXPECT_EQ(lines_t(hmsh_formulas.begin(), hmsh_formulas.end()), before);
    EXPECT_EQ(w.completed_runs(), runs);
}

TEST_F(DanKillCollect, BlankLinesOfANumberKillImportTakeNoSlot) {
    history(12);
    Tf_tdsh& w = make();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    // A marker in the first slot past the import. It is no formula, and it does no harm because
    // the count becomes 2 and slot 2 is not run.
    hmsh_formulas[2] = "old3";
    write_bytes("save/ab.txt", "ref(z_hw,1)+1\r\n   \r\nref(z_hw,2)\r\n");
    answer_file("打开公式集文件", "save/ab.txt");
    hmsh.b_dr->click();
    EXPECT_EQ(hmsh.cb_gsgs->currentText(), "2");
    EXPECT_EQ(hmsh_formulas[0], "ref(z_hw,1)+1");
    EXPECT_EQ(hmsh_formulas[1], "ref(z_hw,2)");  // B runs as the second formula
    EXPECT_EQ(hmsh_formulas[2], "old3");
}

TEST_F(DanKillCollect, TheExtraDanPanelTakesTenAndAnEmptyFileIsRefused) {
    history(12);
    Tf_tdsh& w = make();
    dankill_panel& fqtd = w.panel(panel_kind::fqtd);
    const lines_t file = numbered("z_hw+", 75);  // formulas: an import takes only those
    write_bytes("save/set.txt", crlf_lines(file));
    answer_file("打开公式集文件", "save/set.txt");
    fqtd.b_dr->click();
    // This panel has ten slots a scheme, so 65 of the 75 lines are left out. Slot 10 belongs to
    // the next scheme and stays empty.
    EXPECT_EQ(fqtd.cb_gsgs->currentText(), "10");
    EXPECT_EQ(fqtd_formulas[9], "z_hw+10");
    EXPECT_EQ(fqtd_formulas[10], "");

    dankill_panel& hmtd = w.panel(panel_kind::hmtd);
    // The count box, the table in memory and the scheme file on disk are all noted, since a
    // refusal may change none of the three.
    const std::string count = hmtd.cb_gsgs->currentText().toStdString();
    const lines_t before = hmtd_formulas;
    const std::string file_before = read_bytes("save/tdsh/hmtd0.txt");
    // Cleared so that only the message of the next import is counted.
    notes_.messages.clear();
    write_bytes("save/empty.txt", "");
    answer_file("打开公式集文件", "save/empty.txt");
    hmtd.b_dr->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, empty_formula_set_text);
    EXPECT_EQ(hmtd.cb_gsgs->currentText().toStdString(), count);
    EXPECT_EQ(hmtd_formulas, before);
    EXPECT_EQ(read_bytes("save/tdsh/hmtd0.txt"), file_before);
}

TEST_F(DanKillCollect, AFormulaSetThatCannotBeReadIsToldAndChangesNothing) {
    history(12);
    Tf_tdsh& w = make();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    write_bytes("save/long.txt", std::string(200001, '\n'));  // one line past the bound
    const std::string told = "公式集文件的行数过多：" + path("save/long.txt");
    const lines_t before = hmsh_formulas;
    const std::string count = hmsh.cb_gsgs->currentText().toStdString();
    notes_.messages.clear();
    answer_file("打开公式集文件", "save/long.txt");
    hmsh.b_dr->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, told);
    EXPECT_EQ(hmsh_formulas, before);
    EXPECT_EQ(hmsh.cb_gsgs->currentText().toStdString(), count);
    // The window is never shown here, so no run has happened at all, and the refused import must
    // not start one.
    EXPECT_EQ(w.completed_runs(), 0);

    // The collection window keeps its list.
    hmsh.e_formula->setText("z_hz");
    // One formula is collected first; with an empty list, nothing would show that a failed load
    // keeps what was there.
    hmsh.b_collect->click();
    ASSERT_NE(f_collectgs, nullptr);
    Tf_collectgs& c = *f_collectgs;
    notes_.messages.clear();
    answer_file("打开公式集文件", "save/long.txt");
    c.b_load->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, told);
    ASSERT_EQ(c.l_gs->count(), 1);
    EXPECT_EQ(c.l_gs->item(0)->text(), "z_hz");
}

TEST_F(DanKillCollect, RandomBytesAreRefusedOnEveryPanelNamingTheFileAndLineAndNoSchemeFileChanges) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    // 5,000 bytes of noise, as a picture or an archive chosen by mistake holds.
    std::mt19937 gen(63);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string noise;
    for (int i = 0; i < 5000; ++i) noise += static_cast<char>(byte(gen));
    noise[0] = 'x';
    noise[1] = '\x01';  // the first line breaks the shape, whatever the generator gives
    write_bytes("save/noise.txt", noise);
    // Every scheme file, as the panels wrote them when they loaded.
    const auto scheme_files = [this] {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(path("save/tdsh")))
            files[e.path().filename().string()] = read_bytes("save/tdsh/" + e.path().filename().string());
        return files;
    };
    // The panel for the user's own kill sets is not in this list: its import button stays disabled
    // until a set is loaded.
    for (panel_kind p : {panel_kind::hmsh, panel_kind::lmsh, panel_kind::hmtd, panel_kind::fqtd, panel_kind::hmsw,
                         panel_kind::ddtj, panel_kind::xtjs}) {
        SCOPED_TRACE(panel_name(p));
        dankill_panel& pn = w.panel(p);
        const std::map<std::string, std::string> before = scheme_files();
        const lines_t table = formula_table(p);
        const std::string count = pn.cb_gsgs->currentText().toStdString();
        const int runs = w.completed_runs();
        notes_.messages.clear();
        answer_file("打开公式集文件", "save/noise.txt");
        // The shape panel has its import in the menu, the others on a button.
        if (p == panel_kind::xtjs)
            trigger(pn, "导入公式文件");
        else
            pn.b_dr->click();
        // One message is all that may happen: table, count box, number of runs and scheme files
        // are each compared with their state before the import.
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_NE(notes_.messages[0].text.find(path("save/noise.txt")), std::string::npos) << notes_.messages[0].text;
        EXPECT_NE(notes_.messages[0].text.find("第 1 行"), std::string::npos) << notes_.messages[0].text;
        EXPECT_EQ(formula_table(p), table);
        EXPECT_EQ(pn.cb_gsgs->currentText().toStdString(), count);
        EXPECT_EQ(w.completed_runs(), runs);
        EXPECT_EQ(scheme_files(), before);
    }
}

TEST_F(DanKillCollect, SavingTheWholeGroupSixBaseSchemeWritesItsHundredAndTwentySlots) {
    history(12);
    Tf_tdsh& w = make();
    dankill_panel& ddtj = w.panel(panel_kind::ddtj);
    ddtj.cb_ddtj_style->setCurrentIndex(1);  // 组六
    // The numbered formulas go in after this call, so that what it loads cannot replace them.
    w.LoadDdtjSchemes();
    const lines_t all = numbered("g", 1000);
    // Copying does not enlarge the table, so it must already have 1000 slots.
    std::copy(all.begin(), all.end(), ddtj_formulas.begin());
    // Stands for 是, the whole scheme.
    notes_.answer = true;
    answer_file("保存公式集", "save/z6");
    ddtj.b_savegsz->click();
    ASSERT_EQ(notes_.questions.size(), 1u);
    EXPECT_EQ(notes_.questions[0].text, "如果想保存当前整个方案，请选“是”;如果只保存当前所用公式组，请选“否”？");
    EXPECT_EQ(notes_.questions[0].caption, "选择");
    // The whole scheme is 120 slots here, so g121 and all that follow stay out of the file.
    EXPECT_EQ(read_bytes("save/z6.txt"), crlf_lines(numbered("g", 120)));

    // 否: the formulas in use.
    notes_.answer = false;
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    // Index 2 is the third scheme, whose first slot is 2 * 60 = 120; the formulas are copied there
    // below.
    hmsh.cb_fa->setCurrentIndex(2);
    hmsh.cb_gsgs->setEditText("3");
    const lines_t used = numbered("h", 3, 0);
    std::copy(used.begin(), used.end(), hmsh_formulas.begin() + 120);
    answer_file("保存公式集", "save/used.txt");
    hmsh.b_savegsz->click();
    // Only the three formulas the count box asks for are written, not the other 57 slots.
    EXPECT_EQ(read_bytes("save/used.txt"), "h0\r\nh1\r\nh2\r\n");
    // Cancelling the dialog writes nothing.
    cancel_file();
    hmsh.b_savegsz->click();
    EXPECT_FALSE(std::filesystem::exists(path("save/used.txt.txt")));
}

// ---------------------------------------------------------------- exports

TEST_F(DanKillCollect, TheNumberKillGridGoesToAWorkbookWithoutItsMarks) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    // Showing the window has already run this panel, so there is a grid to export without a click.
    ASSERT_TRUE(hmsh.result.has_value());
    std::vector<QUrl> opened;
    // Records the address instead of starting a program; true reports that it was opened.
    desktop_url_opener = [&](const QUrl& u) {
        opened.push_back(u);
        return true;
    };
    std::string caption;
    dankill_workbook_path = [&](const std::string& c) {
        caption = c;
        return path("out.xlsx");
    };
    // A right formula's cell, as the grid shows it.
    int row = -1;
    // Looks for the first cell of the first formula's column that is marked as right. Row 0 is the
    // heading, so the search starts at 1, and -1 is left if no cell has the mark.
    for (int r = 1; r < hmsh.model->rowCount() && row < 0; ++r)
        if (hmsh.model->grid().at(r, 3).find("    正确") != std::string::npos) row = r;
    ASSERT_GT(row, 0);
    // What stands before the first blank is the bare value: "5    正确" gives "5". The workbook cell
    // must hold just that.
    const std::string value = hmsh.model->grid().at(row, 3).substr(0, hmsh.model->grid().at(row, 3).find(' '));
    hmsh.b_export->click();
    EXPECT_EQ(caption, "不定位杀号");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile().toStdString(), path("out.xlsx"));
    const test::xlsx_sheet sheet = test::read_first_sheet(path("out.xlsx"));
    EXPECT_EQ(sheet.name, "不定位杀号");
    EXPECT_EQ(sheet.at(0, 0), "序号");
    EXPECT_EQ(sheet.at(row, 3), value);
    // The last row of the grid, with the rates, goes into the workbook too.
    EXPECT_EQ(sheet.at(hmsh.model->rowCount() - 1, 1), "正确率(%)");

    // Without a program for it, the workbook's path is shown.
    desktop_url_opener = [](const QUrl&) { return false; };
    notes_.messages.clear();
    hmsh.b_export->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, no_program_text(QString::fromStdString(path("out.xlsx"))));
}

TEST_F(DanKillCollect, AnExportBeforeAnyRunOnlySaysSo) {
    history(12);
    Tf_tdsh& w = make();
    // The path lies in the program folder, so a workbook written in spite of the missing run would
    // be found below.
    dankill_workbook_path = [this](const std::string&) { return path("never.xlsx"); };
    w.panel(panel_kind::hmtd).b_export->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path("never.xlsx")));
}

TEST_F(DanKillCollect, TheTailKillDataFileCutsTenToOne) {
    history(3);
    Tf_tdsh& w = make();
    dankill_panel& hmsw = w.panel(panel_kind::hmsw);
    // Constant formulas give the same value in every period, which makes the whole file
    // predictable.
    hmsw_formulas[0] = "10";
    hmsw_formulas[1] = "3";
    hmsw.cb_gsgs->setEditText("2");
    // The window is not shown, so the run is started by hand; the export writes the result of the
    // last run.
    ASSERT_TRUE(w.analyse(panel_kind::hmsw));
    answer_file("保存杀尾数据", "save/tails");
    hmsw.b_export->click();
    // The issue takes nine places and each value seven, counted in GBK bytes: 预测期 is six bytes and
    // gets three blanks, "2024001" gets two. A value of 10 appears as 1.
    const std::string want = utf8_to_gbk(" 期 数 公式1 公式2 \r\n") +
                             "2024001  1      3      \r\n"
                             "2024002  1      3      \r\n"
                             "2024003  1      3      \r\n" +
                             utf8_to_gbk("预测期   ") + "1      3      \r\n";
    EXPECT_EQ(read_bytes("save/tails.txt"), want);
}

TEST_F(DanKillCollect, TheOwnKillPanelsCommandsWaitForAKillSet) {
    history(12);
    Tf_tdsh& w = make();
    dankill_panel& selfsh = w.panel(panel_kind::selfsh);
    // These three need a loaded kill set, while saving the formulas is possible from the start.
    for (QPushButton* b : {selfsh.b_collect, selfsh.b_dr, selfsh.b_export}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(selfsh.b_savegsz->isEnabled());
    // A kill set: code, name, lowest and highest value, then the formulas.
    std::string set = "z_hz\r\nhz\r\n0\r\n27\r\n";
    // Five formulas are enough; the lines a short set lacks are read as empty formulas.
    for (int i = 0; i < 5; ++i) set += "ref(z_hz,1)\r\n";
    write_bytes("save/tdsh/hz.scs", set);
    ASSERT_TRUE(w.load_kill_set(path("save/tdsh/hz.scs")));
    ASSERT_TRUE(w.analyse(panel_kind::selfsh));
    for (QPushButton* b : {selfsh.b_collect, selfsh.b_dr, selfsh.b_export}) EXPECT_TRUE(b->isEnabled());
}

// ---------------------------------------------------------------- common indicators

TEST_F(DanKillCollect, EditingTheCommonIndicatorsWritesTheListAndDropsADeletedOnesFile) {
    history(12);
    Tf_tdsh& w = make();
    dankill_panel& xtjs = w.panel(panel_kind::xtjs);
    // The scheme file of the entry that is deleted below. What is in it does not matter, only
    // whether it is still there.
    write_bytes("save/tdsh/杀百位0.txt", "x\r\n");
    // Runs while the click on 编辑 is still waiting for the dialog, so all the editing happens in
    // here and the checks on the files follow after the click.
    test::when_modal([](QWidget* d) {
        auto* z = qobject_cast<Tf_zbcollect*>(d);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->windowTitle(), "指标收集");
        ASSERT_EQ(z->lb_zb->count(), 3);
        EXPECT_EQ(z->lb_zb->item(0)->text(), "百位    z_num1");
        z->lb_zb->setCurrentRow(0);
        z->Button2->click();  // 删除 百位
        // With 百位 gone, row 0 is 十位. Moving it down gives 个位, 十位, and the selection goes with it
        // to row 1.
        z->lb_zb->setCurrentRow(0);
        z->Button4->click();  // 下移 十位
        EXPECT_EQ(z->lb_zb->currentRow(), 1);
        z->Button4->click();  // not past the end
        EXPECT_EQ(z->lb_zb->currentRow(), 1);
        // 添加 through the indicator chooser.
        test::when_modal([](QWidget* c) {
            auto* chooser = qobject_cast<Tf_zbchoose*>(c);
            ASSERT_NE(chooser, nullptr);
            chooser->e_zbcode->setText("z_hz");
            chooser->e_zbname->setText("和值");
            chooser->b_ok->click();
        });
        // Opens a second dialog inside the first, so its answer had to be set up before this
        // click. Button5 then confirms the list.
        z->Button1->click();
        z->Button5->click();
    });
    xtjs.b_xtjs_zbchoose->click();
    // The file has the order left by the move, with the new indicator at the end.
    EXPECT_EQ(read_bytes("save/tdsh/xtjs_zb.txt"),
              utf8_to_gbk("个位    z_num3\r\n十位    z_num2\r\n和值    z_hz\r\n"));
    EXPECT_FALSE(std::filesystem::exists(path("save/tdsh/杀百位0.txt")));
    ASSERT_EQ(xtjs.combo_xtjs_zb->count(), 3);
    // The first entry of the new list becomes the current one.
    EXPECT_EQ(xtjs.combo_xtjs_zb->currentText(), "个位    z_num3");
    EXPECT_EQ(xtjs.combo_xtjs_zb->itemText(2), "和值    z_hz");
}

// On 双色球 the list names the places of the reds as the panel does, and
// taking it unchanged keeps every line as written and every scheme file.
TEST_F(DanKillCollect, OnALottoTheCommonIndicatorsNameTheRedsAndKeepTheirLines) {
    game_table[current_game] = shipped_game(2);
    test::use_ssq_zones();
    working_draw_data.Clear(false);
    for (int i = 0; i < 12; ++i) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, 2024001 + i);
        // The six reds ascend in steps of five: the first draw is 1, 6, 11, 16, 21, 26. The blue
        // goes to field 7.
        for (int p = 0; p < 6; ++p) working_draw_data.SetFieldValue(p + 1, i + p * 5 + 1);
        working_draw_data.SetFieldValue(7, i % 16 + 1);
    }
    Tf_tdsh& w = make();
    dankill_panel& xtjs = w.panel(panel_kind::xtjs);
    write_bytes("save/tdsh/杀百位0.txt", "x\r\n");
    const std::string list = read_bytes("save/tdsh/xtjs_zb.txt");
    // Checks the starting point: the file has the names of the digit places, although the dialog
    // shows those of the reds.
    ASSERT_EQ(list, utf8_to_gbk("百位    z_num1\r\n十位    z_num2\r\n个位    z_num3\r\n"));
    test::when_modal([](QWidget* d) {
        auto* z = qobject_cast<Tf_zbcollect*>(d);
        ASSERT_NE(z, nullptr);
        ASSERT_EQ(z->lb_zb->count(), 3);
        EXPECT_EQ(z->lb_zb->item(0)->text(), "红号一    z_num1");
        EXPECT_EQ(z->lb_zb->item(1)->text(), "红号二    z_num2");
        EXPECT_EQ(z->lb_zb->item(2)->text(), "红号三    z_num3");
        z->Button5->click();
    });
    xtjs.b_xtjs_zbchoose->click();
    // The names shown must not be written back. If they were, 百位 would count as removed and its
    // scheme file would be deleted.
    EXPECT_EQ(read_bytes("save/tdsh/xtjs_zb.txt"), list);
    EXPECT_TRUE(std::filesystem::exists(path("save/tdsh/杀百位0.txt")));
}

TEST_F(DanKillCollect, CancellingTheCommonIndicatorsChangesNothing) {
    history(12);
    Tf_tdsh& w = make();
    dankill_panel& xtjs = w.panel(panel_kind::xtjs);
    write_bytes("save/tdsh/杀百位0.txt", "x\r\n");
    const std::string list = read_bytes("save/tdsh/xtjs_zb.txt");
    // The last entry is chosen, so that a list filled anew and set back to its first entry would
    // be noticed.
    xtjs.combo_xtjs_zb->setCurrentIndex(2);
    test::when_modal([](QWidget* d) {
        auto* z = qobject_cast<Tf_zbcollect*>(d);
        ASSERT_NE(z, nullptr);
        z->lb_zb->setCurrentRow(0);
        // Deletes in the dialog's list only; Button6 then cancels, and neither the file nor the
        // panel's box may have followed.
        z->Button2->click();
        z->Button6->click();
    });
    xtjs.b_xtjs_zbchoose->click();
    EXPECT_EQ(read_bytes("save/tdsh/xtjs_zb.txt"), list);
    EXPECT_TRUE(std::filesystem::exists(path("save/tdsh/杀百位0.txt")));
    EXPECT_EQ(xtjs.combo_xtjs_zb->currentIndex(), 2);
}

// ---------------------------------------------------------------- screenshots

TEST_F(DanKillCollect, ScreenshotsOnTheShippedHistory) {
    const char* shots = std::getenv("LUVARO_SHOTS");
    // Without the variable there is no folder to write to, and the test is skipped rather than
    // failed.
    if (shots == nullptr) GTEST_SKIP() << "LUVARO_SHOTS names no folder";
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    Tf_tdsh& w = make();
    w.resize(1280, 800);
    w.show();
    const std::string folder = shots;
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    for (const char* f : {"ref(z_hw,1)", "(ref(z_hw,2)*7+3)%10", "ref(z_num1,1)", "[q]ref(z_hz,1)%10"}) {
        // Collecting these four gives the collection window something to show and also brings it
        // into being, so that it can be grabbed below.
        hmsh.e_formula->setText(f);
        hmsh.b_collect->click();
    }
    ASSERT_TRUE(w.grab().save(QString::fromStdString(folder + "/hmsh_commands.png")));
    ASSERT_TRUE(f_collectgs->grab().save(QString::fromStdString(folder + "/collectgs.png")));
    test::when_modal([folder](QWidget* d) {
        d->grab().save(QString::fromStdString(folder + "/zbcollect.png"));
        // Cancels by the button's object name once the picture is taken; otherwise the click below
        // would not return.
        d->findChild<QPushButton*>("Button6")->click();
    });
    w.panel(panel_kind::xtjs).b_xtjs_zbchoose->click();
}

}  // namespace
}  // namespace luvaro
