/*
 * Exercises the draw-history dialog: grid, delete, clear, import, export, modify, hand entry,
 * limit settings, and what closing does. Each test picks a game, fills raw_draw_data, calls open()
 * and then works the widgets or the click handlers. Edits change raw_draw_data and the grid at
 * once; closing the dialog rebuilds working_draw_data and brings the draw file up to date.
 * Questions and file choices are answered by hooks the fixture installs, and messages are
 * collected in notes_. The game has to be chosen before open(), since the entry boxes and the grid
 * depend on it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "data/ui/tf_addsj.h"
#include "data/ui/tf_gxsjq.h"
#include "data/ui/tf_xgzh.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "platform/ui/typed_box.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

using test::when_modal;

// Reads fields 0 to last, both included, of record r, counted from 1. Field 0 is the issue, then
// come the main numbers and the extra one: fields(1, 3) is a whole three-digit draw, fields(1, 7)
// an issue with six numbers and an extra.
std::vector<std::int32_t> fields(std::int32_t r, int last) {
    std::vector<std::int32_t> out;
    for (int i = 0; i <= last; ++i) out.push_back(raw_draw_data.Record(r).fields[static_cast<std::size_t>(i)]);
    return out;
}

// Append comes first because the Set calls after it fill the record it adds. The numbers go into
// fields 1 upwards, so for a lotto draw the seventh value is the extra number. No check is made on
// order or duplicates, which lets a test build an unsorted history.
void add_record(std::int32_t issue, std::initializer_list<std::int32_t> numbers, const char* time = "") {
    raw_draw_data.Append();
    raw_draw_data.SetFieldValue(0, issue);
    int i = 1;
    for (std::int32_t v : numbers) raw_draw_data.SetFieldValue(i++, v);
    raw_draw_data.SetText(time);
}

// Holds the dialog and the scripted user: answer_ is the reply to every question, chosen_file_ the
// result of every file dialog, and questions_ and titles_ record what was asked, in order.
class DataUpdate : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        for (int k = 0; k < game_slot_count; ++k) game_table[static_cast<std::size_t>(k)] = default_game(k);
    }
    void TearDown() override {
        // The dialog goes first, then the two dialogs kept in global pointers, and the base class
        // last. Deleting a null pointer does nothing, so tests that never opened them need no
        // special case.
        dialog_.reset();
        delete f_xgzh;
        delete f_addsj;
        program_folder_test::TearDown();
    }

    // Game 0: a three-digit game 0..9 with the play way "123".
    void digit_game() {
        // The qualifier is needed: inside the class the plain name finds this member, which takes
        // no arguments and hides the function in the namespace.
        game_table[0] = luvaro::digit_game("福彩3D");
        select_game(0);
        data_settings.games[0].playway_site = "123";
    }
    // Game 0: 6 main numbers 1..33 and 1 extra number 1..16.
    void lotto_game() {
        // Changes the name and nothing else, so it relies on the slot still being a default one.
        // After digit_game() in the same test the slot would keep its three digits.
        game_table[0].name = "双色球";
        select_game(0);
        data_settings.games[0].playway_site = "123456";
    }

    // Hooks are set before the dialog is shown, so no real question or file dialog can block a
    // test. They read answer_ and chosen_file_ through this at the moment of the call, which lets
    // a test change the reply after open().
    void open() {
        dialog_ = std::make_unique<Tf_gxsjq>();
        dialog_->ask_yes_no = [this](const QString& text, const QString& caption) {
            questions_.push_back((caption + ":" + text).toStdString());
            return answer_;
        };
        // An empty path stands for a cancelled file dialog.
        dialog_->choose_open_file = [this](const QString& title, const QString&) {
            titles_.push_back(title.toStdString());
            return chosen_file_;
        };
        // Saving shares the hook, so titles of export and import land in the same list.
        dialog_->choose_save_file = dialog_->choose_open_file;
        dialog_->show();
        QApplication::processEvents();
    }

    // Row and column count from 0 here, while records count from 1: cell(0, 1) is the issue of
    // record 1.
    std::string cell(int row, int column) const {
        return dialog_->grid_rows->index(row, column).data().toString().toStdString();
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : notes_.messages) out.push_back(m.text);
        return out;
    }

    std::unique_ptr<Tf_gxsjq> dialog_;
    std::vector<std::string> questions_;
    std::vector<std::string> titles_;
    bool answer_ = true;
    QString chosen_file_;
};

}  // namespace

TEST_F(DataUpdate, GridShowsEveryDrawWithTheForecastRowAndSelectsTheLast) {
    digit_game();
    add_record(2009002, {4, 5, 6}, "2009-01-02");
    add_record(2009001, {1, 2, 3}, "2009-01-01");  // the history may be unsorted
    add_record(forecast_issue, {7, 8, 9});
    // Appending has left the cursor elsewhere, so it is put on record 2 by hand; filling the grid
    // must bring it back there.
    raw_draw_data.SetRecNo(2);
    open();
    EXPECT_EQ(dialog_->windowTitle().toStdString(), "更新数据库（本数据仅供参考，请以福彩、体彩官方网站的开奖数据为准）");
    ASSERT_EQ(dialog_->grid_rows->rowCount(), 3);
    std::vector<std::string> header;
    for (int c = 0; c < 4; ++c) header.push_back(dialog_->grid_rows->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    EXPECT_EQ(header, (std::vector<std::string>{"序号", "开奖期号", "开奖号", "开奖日期"}));
    EXPECT_EQ((std::vector<std::string>{cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3)}),
              (std::vector<std::string>{"1", "2009002", "456", "2009-01-02"}));
    EXPECT_EQ(cell(1, 1), "2009001");
    EXPECT_EQ(cell(2, 1), "预测区");
    // One-digit numbers are run together; a lotto draw is shown with spaces and a "+".
    EXPECT_EQ(cell(2, 2), "789");
    // Column 1 of the last row is selected; the raw cursor is where it was.
    EXPECT_EQ(dialog_->sg_sjk->currentIndex().row(), 2);
    EXPECT_EQ(dialog_->sg_sjk->currentIndex().column(), 1);
    // Grid row 2 is record 3, since selected_record() counts from 1 and keeps 0 for no selection.
    EXPECT_EQ(dialog_->selected_record(), 3);
    EXPECT_EQ(raw_draw_data.RecNo(), 2);
}

TEST_F(DataUpdate, CellsArePaintedInTheirOwnColours) {
    digit_game();
    add_record(2009001, {1, 2, 3});
    add_record(2009002, {4, 5, 6});
    open();
    // The pixels are sampled in the first row, so the selection is moved to the second and its
    // highlight cannot cover the cell colours.
    dialog_->select_record(2);
    QApplication::processEvents();
    const QImage shot = dialog_->sg_sjk->viewport()->grab().toImage();
    // The viewport leaves out the header, so row 0 starts at y 0 and row_height - 3 lies just
    // inside its bottom edge.
    const int row_height = dialog_->sg_sjk->rowHeight(0);
    auto pixel = [&](int column) {
        // Near the left edge of the first row's cell, clear of the text.
        const int x = dialog_->sg_sjk->columnViewportPosition(column) + 2;
        return QColor(shot.pixel(x, row_height - 3));
    };
    EXPECT_EQ(pixel(0), QColor(251, 232, 210));
    EXPECT_EQ(pixel(1), QColor(206, 255, 255));
    EXPECT_EQ(pixel(3), QColor(206, 255, 255));
    EXPECT_EQ(dialog_->grid_rows->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(dialog_->grid_rows->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_TRUE(dialog_->sg_sjk->horizontalHeader()->styleSheet().contains("rgb(255,203,179)"));
}

TEST_F(DataUpdate, DeleteAsksAndTheNewLastRowIsSelected) {
    digit_game();
    add_record(2009001, {1, 2, 3});
    add_record(2009002, {4, 5, 6});
    add_record(2009003, {7, 8, 9});
    open();
    // First a refusal: the question is asked, yet all three draws stay.
    answer_ = false;
    dialog_->b_deleteClick();
    EXPECT_EQ(questions_, std::vector<std::string>{"删除:是否删除当前记录？"});
    EXPECT_EQ(raw_draw_data.RecordCount(), 3);
    answer_ = true;
    dialog_->b_deleteClick();
    // Opening selected record 3, so that is the one deleted, and the selection falls to the new
    // last record, 2.
    ASSERT_EQ(raw_draw_data.RecordCount(), 2);
    EXPECT_EQ(fields(2, 0), std::vector<std::int32_t>{2009002});
    EXPECT_EQ(dialog_->grid_rows->rowCount(), 2);
    EXPECT_EQ(dialog_->selected_record(), 2);
    // A row in the middle goes, the ones after it move up.
    dialog_->select_record(1);
    dialog_->b_deleteClick();
    EXPECT_EQ(fields(1, 0), std::vector<std::int32_t>{2009002});
    // 0 clears the selection. The handler then reports it and leaves the remaining draw alone.
    dialog_->select_record(0);
    dialog_->b_deleteClick();
    EXPECT_EQ(messages(), std::vector<std::string>{"请先在上边的列表中选择一期需要删除的号码"});
    EXPECT_EQ(raw_draw_data.RecordCount(), 1);
}

TEST_F(DataUpdate, ClearingAsksFirst) {
    digit_game();
    add_record(2009001, {1, 2, 3});
    open();
    answer_ = false;
    dialog_->Button4Click();
    EXPECT_EQ(raw_draw_data.RecordCount(), 1);
    answer_ = true;
    dialog_->Button4Click();
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    EXPECT_EQ(dialog_->grid_rows->rowCount(), 0);
    EXPECT_EQ(dialog_->selected_record(), 0);
    EXPECT_EQ(questions_.back(), "确认:清空数据库后，数据库里的数据都将被删除，是否继续?");
    // Nothing reached the draw file.
    EXPECT_FALSE(file_exists(path("database/basedata0.rec")));
}

TEST_F(DataUpdate, AppendImportSkipsIssuesAlreadyHeld) {
    digit_game();
    add_record(2009002, {9, 9, 9});
    open();
    // The middle line repeats an issue already held, with other numbers: 456 against the 9 9 9 in
    // the history. The held draw wins, and the other two lines are added.
    write_bytes("in.txt", "2009001 123\r\n2009002 456\r\n2009003 789\r\n");
    chosen_file_ = QString::fromStdString(path("in.txt"));
    dialog_->b_adddrClick();
    EXPECT_EQ(titles_, std::vector<std::string>{"追加方式导入文件"});
    EXPECT_TRUE(questions_.empty());
    ASSERT_EQ(raw_draw_data.RecordCount(), 3);
    EXPECT_EQ(fields(1, 3), (std::vector<std::int32_t>{2009002, 9, 9, 9}));
    // New draws go behind the old ones without sorting, so 2009001 lands after 2009002 while the
    // dialog is open.
    EXPECT_EQ(fields(2, 3), (std::vector<std::int32_t>{2009001, 1, 2, 3}));
    EXPECT_EQ(fields(3, 3), (std::vector<std::int32_t>{2009003, 7, 8, 9}));
    EXPECT_EQ(dialog_->grid_rows->rowCount(), 3);
    EXPECT_EQ(dialog_->selected_record(), 3);
    // A cancelled file dialog imports nothing.
    chosen_file_.clear();
    dialog_->b_adddrClick();
    EXPECT_EQ(raw_draw_data.RecordCount(), 3);
}

TEST_F(DataUpdate, ReplaceImportEmptiesTheHistoryOnlyAfterConfirmation) {
    digit_game();
    add_record(2009001, {1, 2, 3});
    add_record(2009002, {4, 5, 6});
    open();
    write_bytes("one.txt", "2010001 555\r\n");
    chosen_file_ = QString::fromStdString(path("one.txt"));
    // The file is already chosen when the question comes; a no keeps both draws, a yes leaves the
    // single draw of the file.
    answer_ = false;
    dialog_->b_overlapdrClick();
    EXPECT_EQ(titles_, std::vector<std::string>{"覆盖方式导入文件"});
    EXPECT_EQ(questions_, std::vector<std::string>{"确认:覆盖导入将删除数据库中现有的全部开奖数据，是否继续?"});
    EXPECT_EQ(raw_draw_data.RecordCount(), 2);
    answer_ = true;
    dialog_->b_overlapdrClick();
    ASSERT_EQ(raw_draw_data.RecordCount(), 1);
    EXPECT_EQ(fields(1, 3), (std::vector<std::int32_t>{2010001, 5, 5, 5}));
    EXPECT_EQ(dialog_->grid_rows->rowCount(), 1);
    // With nothing held there is nothing to lose: no question.
    dialog_->Button4Click();
    // Emptying the history has just asked its own question. It is dropped so that the list speaks
    // of the import alone.
    questions_.clear();
    write_bytes("two.txt", "2010002 666\r\n");
    chosen_file_ = QString::fromStdString(path("two.txt"));
    dialog_->b_overlapdrClick();
    EXPECT_TRUE(questions_.empty());
    EXPECT_EQ(fields(1, 3), (std::vector<std::int32_t>{2010002, 6, 6, 6}));
}

// An empty file imported in place of the history once left it empty, and the
// exit wrote that over the draw file.
TEST_F(DataUpdate, ImportingAFileWithoutADrawChangesNothingAndSaysSo) {
    digit_game();
    const std::string file = path("database/basedata0.rec");
    raw_draw_data.SetFileName(file);
    add_record(2009001, {1, 2, 3});
    add_record(2009002, {4, 5, 6});
    std::filesystem::create_directories(path("database"));
    // Saved and opened again, so the history in memory starts out equal to the file. Any write on
    // closing would then come from the imports below.
    raw_draw_data.Save();
    ASSERT_TRUE(raw_draw_data.Open());
    const std::string on_disk = read_bytes("database/basedata0.rec");
    write_bytes("empty.txt", "");
    write_bytes("blank.txt", "\r\n   \r\n");
    open();
    for (const char* name : {"empty.txt", "blank.txt"}) {
        // Pointers to the two handlers let one body run both imports on both files, four passes in
        // all. The replace import is the one that could empty the history; the append import has
        // to give the same message.
        for (auto click : {&Tf_gxsjq::b_overlapdrClick, &Tf_gxsjq::b_adddrClick}) {
            notes_.messages.clear();
            chosen_file_ = QString::fromStdString(path(name));
            (dialog_.get()->*click)();
            EXPECT_EQ(messages(), std::vector<std::string>{"文件中没有开奖数据"}) << name;
            ASSERT_EQ(raw_draw_data.RecordCount(), 2) << name;
            EXPECT_EQ(fields(2, 3), (std::vector<std::int32_t>{2009002, 4, 5, 6}));
            EXPECT_EQ(dialog_->grid_rows->rowCount(), 2);
        }
    }
    dialog_->b_return->click();
    EXPECT_EQ(read_bytes("database/basedata0.rec"), on_disk);
}

TEST_F(DataUpdate, AMalformedLineIsReportedAndNothingChanges) {
    digit_game();
    add_record(2009001, {1, 2, 3});
    open();
    write_bytes("bad.txt", "2009002 456\r\n2009003 7x9\r\n2009004 111\r\n");
    for (auto mode : {import_mode::append, import_mode::replace}) {
        notes_.messages.clear();
        // Calls the import itself, past the file choice and the question, which puts both modes
        // through the same check.
        dialog_->import_file(QString::fromStdString(path("bad.txt")), mode);
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_NE(notes_.messages[0].text.find("第 2 行"), std::string::npos) << notes_.messages[0].text;
        ASSERT_EQ(raw_draw_data.RecordCount(), 1);
        EXPECT_EQ(fields(1, 3), (std::vector<std::int32_t>{2009001, 1, 2, 3}));
        EXPECT_EQ(dialog_->grid_rows->rowCount(), 1);
    }
    // A file that cannot be read is reported too.
    notes_.messages.clear();
    // Replace mode is the harder case: the old draw must survive when there is nothing to put in
    // its place.
    dialog_->import_file(QString::fromStdString(path("missing.txt")), import_mode::replace);
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(raw_draw_data.RecordCount(), 1);
}

TEST_F(DataUpdate, ExportWritesTheNumbersApartWithTheExtraNumberAndAddsTheTxtEnding) {
    lotto_game();
    add_record(2003001, {10, 11, 12, 13, 26, 28, 11});
    add_record(2003002, {4, 9, 19, 20, 21, 26, 12});
    open();
    chosen_file_ = QString::fromStdString(path("out"));
    dialog_->b_dcClick();
    EXPECT_EQ(titles_, std::vector<std::string>{"导出到文本文件"});
    // Numbers are written without a leading zero, "4 9 19", whereas the grid pads them to two
    // digits. Lines end in CR LF, and the extra number follows a "+".
    EXPECT_EQ(read_bytes("out.txt"), "2003001 10 11 12 13 26 28 + 11\r\n2003002 4 9 19 20 21 26 + 12\r\n");
    chosen_file_ = QString::fromStdString(path("named.txt"));
    dialog_->b_dcClick();
    EXPECT_TRUE(file_exists(path("named.txt")));
    EXPECT_FALSE(file_exists(path("named.txt.txt")));
}

TEST_F(DataUpdate, ModifyFillsTheDialogAndRefusesASixDigitIssue) {
    lotto_game();
    add_record(2003001, {10, 11, 12, 13, 26, 28, 11});
    add_record(2003002, {4, 9, 19, 20, 21, 26, 12});
    open();
    dialog_->select_record(1);
    std::vector<std::string> shown;
    // The callback runs while the modal dialog is up, so it has to be registered before the click
    // that opens it, and it must close the dialog for that click to return.
    when_modal([&shown](QWidget* w) {
        auto* d = qobject_cast<Tf_xgzh*>(w);
        ASSERT_NE(d, nullptr);
        // Copied before anything is typed, so these are the values the dialog was filled with.
        shown = {d->windowTitle().toStdString(), d->e_qs->text().toStdString(), d->e_zh->text().toStdString(),
                 d->e_spec->text().toStdString(), d->l_spec->text().toStdString()};
        EXPECT_TRUE(d->e_spec->isVisible());
        // a refused box keeps the dialog open on everything typed, that box marked
        d->e_qs->setText("200300");
        d->e_zh->setText("01-02-03-04-05-34");
        // Both boxes are wrong now: six digits in the issue and 34 above the limit of 33. The
        // issue is checked first, so only its box is marked.
        d->b_ok->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(box_mark(d->e_qs).isEmpty());
        EXPECT_TRUE(box_mark(d->e_zh).isEmpty());
        d->e_qs->setText("2003001");
        // With the issue mended its mark goes and the check moves on to the numbers. That makes
        // two messages in all, one for each click, in this order.
        d->b_ok->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(box_mark(d->e_qs).isEmpty());
        EXPECT_FALSE(box_mark(d->e_zh).isEmpty());
        EXPECT_EQ(d->e_zh->text().toStdString(), "01-02-03-04-05-34");
        // Field 6 is the sixth main number. It is still 28 and not the typed 34, so a refused
        // click has written nothing.
        EXPECT_EQ(raw_draw_data.Record(1).fields[6], 28);
        d->b_cancel->click();
    });
    dialog_->b_modifyClick();
    // Two digits per number: the numbers of this game go up to 33.
    EXPECT_EQ(shown, (std::vector<std::string>{"修改开奖号", "2003001", "10-11-12-13-26-28", "11", "蓝号"}));
    EXPECT_EQ(messages(), (std::vector<std::string>{"期数必须是七位：四位年份（1987-2099）加三位期次（001起），比如2009001", "开奖号必须是6个01-33的红号，用“-”分隔，不重复：“34”不在01-33之间"}));
    EXPECT_EQ(fields(1, 7), (std::vector<std::int32_t>{2003001, 10, 11, 12, 13, 26, 28, 11}));

    when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_xgzh*>(w);
        ASSERT_NE(d, nullptr);
        // The values sit on the upper limits, 33 and 16, which have to be accepted.
        d->e_zh->setText("01-02-03-04-05-33");
        d->e_spec->setText("16");
        d->b_ok->click();
    });
    dialog_->b_modifyClick();
    EXPECT_EQ(fields(1, 7), (std::vector<std::int32_t>{2003001, 1, 2, 3, 4, 5, 33, 16}));
    EXPECT_EQ(cell(0, 2), "01 02 03 04 05 33 + 16");
    // The modify dialog outlives its closing and is left with an empty numbers box. Dashes are
    // stripped first, so separators standing in the box do not count as content; text() returns a
    // copy, so the box itself is not touched.
    EXPECT_TRUE(f_xgzh->e_zh->text().remove('-').isEmpty());

    // Cancel changes nothing; no selection is reported.
    when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_xgzh*>(w);
        d->e_zh->setText("09-09-09-09-09-09");
        d->b_cancel->click();
    });
    dialog_->select_record(2);
    dialog_->b_modifyClick();
    EXPECT_EQ(fields(2, 7), (std::vector<std::int32_t>{2003002, 4, 9, 19, 20, 21, 26, 12}));
    notes_.messages.clear();
    // With no selection no dialog opens, so no callback is registered here.
    dialog_->select_record(0);
    dialog_->b_modifyClick();
    EXPECT_EQ(messages(), std::vector<std::string>{"请先在上边的列表中选择一期需要修改的号码"});
}

TEST_F(DataUpdate, ModifyOfAThreeDigitDrawUsesOneDigitPerNumberAndHidesTheExtraEdit) {
    digit_game();
    add_record(2009001, {1, 2, 3});
    open();
    std::string numbers;
    // Starts true so that a callback that never ran would fail the check below.
    bool extra_visible = true;
    when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_xgzh*>(w);
        numbers = d->e_zh->text().toStdString();
        extra_visible = d->e_spec->isVisible();
        d->e_qs->setText("2009011");
        d->e_zh->setText("7-0-7");
        d->b_ok->click();
    });
    dialog_->b_modifyClick();
    EXPECT_EQ(numbers, "1-2-3");
    EXPECT_FALSE(extra_visible);
    // A digit draw keeps the order typed and may repeat a digit, unlike a lotto draw, which is
    // sorted and refuses repeats.
    EXPECT_EQ(fields(1, 3), (std::vector<std::int32_t>{2009011, 7, 0, 7}));
    EXPECT_TRUE(notes_.messages.empty());
}

// One issue may have one draw, and the numbers have to fit the game's count and range. The table
// holds one bad entry a row, with the exact message; after each click the history still has its
// single draw. The two good entries at the end cover both ways of writing: "456" and "7-0-9".
TEST_F(DataUpdate, TheEntryGroupAddsADrawWithTheOneIssueRule) {
    digit_game();
    add_record(2009001, {1, 2, 3});
    open();
    EXPECT_FALSE(dialog_->e_spec->isVisible());
    // Rows with a bad issue carry good numbers and the other way round, so each message can come
    // from one cause: "45" is two digits instead of three, and in "1-2-13" the last part is above
    // 9.
    struct {
        const char* issue;
        const char* numbers;
        const char* message;
    } cases[] = {
        {"200900", "456", "期数必须是七位：四位年份（1987-2099）加三位期次（001起），比如2009001"},
        {"2009001", "456", "开奖数据中已经有第2009001期：一期只能有一条开奖记录。请核对期号；要改这一期的号码，请在列表中选中它后修改。"},
        {"2009002", "45", "开奖号必须是3个0-9的数字，连写或用“-”分隔：写了2个数字，应当是3个"},
        {"2009002", "1-2-13", "开奖号必须是3个0-9的数字，连写或用“-”分隔：“13”不在0-9之间"},
        {"2009002", "-1-2-3", "开奖号必须是3个0-9的数字，连写或用“-”分隔：“-”前后少了号码"},
        {"2009002", "abc", "开奖号必须是3个0-9的数字，连写或用“-”分隔：“abc”不是号码"},
        {"2009002", "", "开奖号必须是3个0-9的数字，连写或用“-”分隔：还没有写号码"},
        {"2009002", "4-5-99999999999", "开奖号必须是3个0-9的数字，连写或用“-”分隔：“99999999999”不在0-9之间"},
    };
    // the label beside the box says the rule the message says
    EXPECT_EQ(dialog_->l_zh_hint->text().toStdString(), "（3个0-9的数字，连写或用“-”分隔）");
    for (const auto& c : cases) {
        notes_.messages.clear();
        dialog_->e_qs->setText(c.issue);
        dialog_->e_zh->setText(c.numbers);
        dialog_->Button2->click();
        EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.issue << " " << c.numbers;
        EXPECT_EQ(raw_draw_data.RecordCount(), 1);
    }
    notes_.messages.clear();
    dialog_->e_qs->setText("2009002");
    dialog_->e_zh->setText("456");
    dialog_->Button2->click();
    EXPECT_TRUE(notes_.messages.empty());
    ASSERT_EQ(raw_draw_data.RecordCount(), 2);
    EXPECT_EQ(fields(2, 3), (std::vector<std::int32_t>{2009002, 4, 5, 6}));
    EXPECT_EQ(dialog_->grid_rows->rowCount(), 2);
    // the other form the label names
    dialog_->e_qs->setText("2009003");
    dialog_->e_zh->setText("7-0-9");
    dialog_->Button2->click();
    EXPECT_TRUE(notes_.messages.empty());
    ASSERT_EQ(raw_draw_data.RecordCount(), 3);
    EXPECT_EQ(fields(3, 3), (std::vector<std::int32_t>{2009003, 7, 0, 9}));
    // An accepted draw empties the issue box, ready for the next one.
    EXPECT_EQ(dialog_->e_qs->text().toStdString(), "");
}

TEST_F(DataUpdate, TheEntryGroupOfALottoGameTakesTwoDigitNumbersAndTheExtraNumber) {
    lotto_game();
    open();
    EXPECT_TRUE(dialog_->e_spec->isVisible());
    EXPECT_EQ(dialog_->l_spec->text().toStdString(), "蓝号");
    // Typed key by key, so the text passes through the box's own key handling, which setText would
    // skip.
    QTest::keyClicks(dialog_->e_qs, "2003001");
    QTest::keyClicks(dialog_->e_zh, "10-11-12-13-26-28");
    dialog_->Button2->click();
    EXPECT_EQ(messages(), std::vector<std::string>{"请输入蓝号"});
    // Just the extra number is typed before the second click, and the draw goes in: the refusal
    // has kept the issue and the six numbers.
    QTest::keyClicks(dialog_->e_spec, "11");
    dialog_->Button2->click();
    ASSERT_EQ(raw_draw_data.RecordCount(), 1);
    EXPECT_EQ(fields(1, 7), (std::vector<std::int32_t>{2003001, 10, 11, 12, 13, 26, 28, 11}));
}

// On 双色球 the label and the message speak of its numbers: six red numbers of
// 01..33, all different, and a blue one of 01..16.
TEST_F(DataUpdate, TheEntryGroupOfALottoGameSaysItsRuleAndRefusesNumbersOutsideIt) {
    lotto_game();
    open();
    const std::string rule = "6个01-33的红号，用“-”分隔，不重复";
    EXPECT_EQ(dialog_->l_zh_hint->text().toStdString(), "（" + rule + "）");
    // the longer label leaves each box room for what it takes
    dialog_->resize(760, 600);
    // Lets the layout settle after the resize; the widths read below would otherwise be old ones.
    QApplication::processEvents();
    // Each box is paired with a full-length entry: seven digits for the issue, six two-digit
    // numbers with their dashes, and two digits for the extra number. The text is measured in the
    // box's own font.
    for (const auto& [box, whole] : {std::pair{dialog_->e_qs, "2026001"}, std::pair{dialog_->e_zh, "28-29-30-31-32-33"},
                                     std::pair{dialog_->e_spec, "16"}}) {
        const QFontMetrics fm(box->font());
        EXPECT_GT(box->width(), fm.horizontalAdvance(QString::fromLatin1(whole))) << box->objectName().toStdString();
    }
    // One fault a row: above the range, below it, 05 given twice, five numbers instead of six,
    // then the extra number above and below 1-16. The last two rows have good main numbers,
    // because those are checked before the extra one.
    struct {
        const char* numbers;
        const char* extra;
        std::string message;
    } cases[] = {
        {"01-02-03-04-05-34", "07", "开奖号必须是" + rule + "：“34”不在01-33之间"},
        {"00-02-03-04-05-06", "07", "开奖号必须是" + rule + "：“00”不在01-33之间"},
        {"05-02-03-04-05-06", "07", "开奖号必须是" + rule + "：05写了两次"},
        {"01-02-03-04-05", "07", "开奖号必须是" + rule + "：写了5个号码，应当是6个"},
        {"01-02-03-04-05-06", "17", "蓝号必须是1个01-16的数：“17”不在01-16之间"},
        {"01-02-03-04-05-06", "00", "蓝号必须是1个01-16的数：“00”不在01-16之间"},
    };
    for (const auto& c : cases) {
        notes_.messages.clear();
        dialog_->e_qs->setText("2026001");
        dialog_->e_zh->setText(c.numbers);
        dialog_->e_spec->setText(c.extra);
        dialog_->Button2->click();
        EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.numbers << " + " << c.extra;
        EXPECT_EQ(raw_draw_data.RecordCount(), 0);
        // what was typed stays for the user to mend
        EXPECT_EQ(dialog_->e_qs->text().toStdString(), "2026001");
    }
    // typed out of order, kept ascending as the number pad keeps them
    notes_.messages.clear();
    // Stored as 1, 5, 12, 20, 28, 33. The extra number takes no part in the sorting and stays in
    // field 7.
    dialog_->e_zh->setText("33-05-12-01-28-20");
    dialog_->e_spec->setText("16");
    dialog_->Button2->click();
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(raw_draw_data.RecordCount(), 1);
    EXPECT_EQ(fields(1, 7), (std::vector<std::int32_t>{2026001, 1, 5, 12, 20, 28, 33, 16}));
}

TEST_F(DataUpdate, AHandEnteredLottoDrawShowsItsNumbersApartWithTheExtraNumber) {
    lotto_game();
    open();
    QTest::keyClicks(dialog_->e_qs, "2026096");
    QTest::keyClicks(dialog_->e_zh, "01-05-12-20-28-33");
    QTest::keyClicks(dialog_->e_spec, "07");
    dialog_->Button2->click();
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(dialog_->grid_rows->rowCount(), 1);
    EXPECT_EQ(cell(0, 2), "01 05 12 20 28 33 + 07");
    // The entry group was given no date, so the column stays empty.
    EXPECT_EQ(cell(0, 3), "");
}

TEST_F(DataUpdate, TheLimitBoxesStoreTheGameSettings) {
    digit_game();
    // A reference into the global settings, so the checks below read what the dialog has written
    // there.
    tcpdatainfotype& g = data_settings.games[0];
    // Set before open(), since the boxes are filled from these values.
    g.history_limit_on = 0;
    g.limit_threshold = 3000;
    g.retained_periods = 300;
    g.overwrite_on_overlap = 1;
    open();
    EXPECT_FALSE(dialog_->cb_gxsjq_limit->isChecked());
    EXPECT_FALSE(dialog_->e_over_qs->isEnabled());
    EXPECT_EQ(dialog_->e_over_qs->value(), 3000);
    EXPECT_EQ(dialog_->e_retain_qs->value(), 300);
    EXPECT_TRUE(dialog_->cb_gxsjq_overjq->isChecked());
    // Turning the limit on stores 1 and unlocks the two number boxes, which were disabled while it
    // was off.
    dialog_->cb_gxsjq_limit->click();
    EXPECT_EQ(g.history_limit_on, 1);
    EXPECT_TRUE(dialog_->e_retain_qs->isEnabled());
    dialog_->e_over_qs->setValue(4000);
    dialog_->cb_gxsjq_limit->click();  // off: the numbers stay as stored
    dialog_->cb_gxsjq_limit->click();  // on again: the numbers shown are stored
    EXPECT_EQ(g.limit_threshold, 4000);
    EXPECT_EQ(g.retained_periods, 300);
    dialog_->cb_gxsjq_overjq->click();
    EXPECT_EQ(g.overwrite_on_overlap, 0);
}

TEST_F(DataUpdate, HiddenCommandsAppearOnDoubleClicks) {
    digit_game();
    open();
    EXPECT_FALSE(dialog_->b_picadd->isVisible());
    EXPECT_FALSE(dialog_->m_data->isVisible());
    // no caption "日期" beside a field that is not there
    EXPECT_FALSE(dialog_->Label4->isVisible());
    EXPECT_FALSE(dialog_->Button1->isVisible());
    // Four pixels in from the top right corner, a spot meant to hit the group box itself and not a
    // control inside it.
    QTest::mouseDClick(dialog_->GroupBox2, Qt::LeftButton, {}, QPoint(dialog_->GroupBox2->width() - 4, 4));
    EXPECT_TRUE(dialog_->b_picadd->isVisible());
    QTest::mouseDClick(dialog_->Label4, Qt::LeftButton);
    EXPECT_TRUE(dialog_->m_data->isVisible());
    EXPECT_TRUE(dialog_->Label4->isVisible());
}

TEST_F(DataUpdate, ClosingRebuildsTheWorkingHistory) {
    digit_game();
    add_record(2009001, {1, 2, 3});
    add_record(2009002, {4, 5, 6});
    open();
    dialog_->select_record(1);
    dialog_->b_deleteClick();
    // Deleting touches the raw history alone. The working history is rebuilt on closing, so code
    // that reads it sees no edit before then.
    EXPECT_EQ(working_draw_data.RecordCount(), 0);  // not yet
    dialog_->b_return->click();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    ASSERT_EQ(working_draw_data.RecordCount(), 1);
    EXPECT_EQ(working_draw_data.Record(1).fields[0], 2009002);
    // The close box closes the same way.
    dialog_->show();
    // Emptied behind the dialog's back, so the rebuild on closing has no draw to work from.
    raw_draw_data.Clear(false);
    dialog_->close();
    ASSERT_EQ(working_draw_data.RecordCount(), 1);
    EXPECT_EQ(working_draw_data.Record(1).fields[0], 1);  // the placeholder of an empty history
}

namespace {

// The issues of a draw file as they are on disk.
std::vector<std::int32_t> issues_on_disk(const std::string& file) {
    t_s_dm t;
    t.SetFileName(file);
    EXPECT_TRUE(t.Open());
    std::vector<std::int32_t> out;
    for (std::int32_t r = 1; r <= t.RecordCount(); ++r) out.push_back(t.Record(r).fields[0]);
    return out;
}

}  // namespace

// A program killed after the dialog closed keeps every edit made in it: the
// draw file is rewritten when the dialog closes, not only when the program
// ends.
TEST_F(DataUpdate, EveryKindOfEditIsOnDiskOnceTheDialogCloses) {
    // Each case runs one edit on a history of 2009001 and 2009002, checks that the file still
    // holds these two while the dialog is open, then closes it and compares the issues on disk.
    // The edits are functions and not finished values because they use dialog_, which exists only
    // after open().
    digit_game();
    struct edit_case {
        const char* name;
        std::function<void()> edit;
        std::vector<std::int32_t> on_disk;
    };
    const edit_case cases[] = {
        {"add",
         [this] {
             dialog_->e_qs->setText("2009003");
             dialog_->e_zh->setText("789");
             dialog_->Button2->click();
         },
         {2009001, 2009002, 2009003}},
        {"modify",
         [this] {
             // Record 1 becomes 2009005, and the file then lists 2009002 before it: the draws are
             // on disk in ascending order, not in the order of the grid.
             dialog_->select_record(1);
             test::when_modal([](QWidget* w) {
                 auto* d = qobject_cast<Tf_xgzh*>(w);
                 ASSERT_NE(d, nullptr);
                 d->e_qs->setText("2009005");
                 d->b_ok->click();
             });
             dialog_->b_modifyClick();
         },
         {2009002, 2009005}},
        {"delete",
         [this] {
             dialog_->select_record(1);
             dialog_->b_deleteClick();
         },
         {2009002}},
        {"clear", [this] { dialog_->Button4Click(); }, {}},
        {"import",
         [this] {
             // The file has 2009004 ahead of 2009003, so the ascending list expected on disk also
             // shows the sorting.
             write_bytes("in.txt", "2009004 444\r\n2009003 333\r\n");
             chosen_file_ = QString::fromStdString(path("in.txt"));
             dialog_->b_adddrClick();
         },
         {2009001, 2009002, 2009003, 2009004}},
    };
    const std::string file = path("database/basedata0.rec");
    for (const edit_case& c : cases) {
        // A fresh table drops the records the last case left behind. Its file name has to be set
        // again before Save().
        raw_draw_data = t_s_dm();
        raw_draw_data.SetFileName(file);
        add_record(2009001, {1, 2, 3});
        add_record(2009002, {4, 5, 6});
        std::filesystem::create_directories(path("database"));
        raw_draw_data.Save();
        ASSERT_TRUE(raw_draw_data.Open());
        open();
        c.edit();
        EXPECT_EQ(issues_on_disk(file), (std::vector<std::int32_t>{2009001, 2009002})) << c.name << ": not before closing";
        dialog_->b_return->click();
        EXPECT_EQ(issues_on_disk(file), c.on_disk) << c.name;
        EXPECT_TRUE(notes_.messages.empty()) << c.name << ": " << (notes_.messages.empty() ? "" : messages()[0]);
        // The old dialog goes before the next case replaces the history it was showing.
        dialog_.reset();
    }
}

TEST_F(DataUpdate, ClosingWithoutAnEditLeavesTheFileAlone) {
    digit_game();
    const std::string file = path("database/basedata0.rec");
    write_bytes("database/basedata0.rec", std::string(248, '\0'));
    raw_draw_data.SetFileName(file);
    ASSERT_TRUE(raw_draw_data.Open());
    // The keyword struct is needed because stat names a function as well. The inode is compared
    // and not the bytes: a save that wrote the same content again would leave the bytes equal.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    open();
    dialog_->b_return->click();
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // an atomic save would have put a new file in place
}

TEST_F(DataUpdate, AReadOnlyRunSaysWhyTheEditsAreNotSaved) {
    digit_game();
    const std::string file = path("database/basedata0.rec");
    raw_draw_data.SetFileName(file);
    add_record(2009001, {1, 2, 3});
    std::filesystem::create_directories(path("database"));
    // Saved before the folder is made read-only, so there is a file with one draw to compare
    // against.
    raw_draw_data.Save();
    set_read_only(home_, "程序文件夹正被另一个 Luvaro 使用，本次以只读方式运行，不能保存。");
    open();
    dialog_->e_qs->setText("2009003");
    dialog_->e_zh->setText("789");
    dialog_->Button2->click();
    dialog_->b_return->click();
    // One message in all: adding the draw passes in silence, and closing says why it is not saved.
    // The file keeps 2009001, while memory holds both draws.
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("只读"), std::string::npos) << notes_.messages[0].text;
    EXPECT_EQ(issues_on_disk(file), std::vector<std::int32_t>{2009001});
    EXPECT_EQ(raw_draw_data.RecordCount(), 2);  // the edit stays in memory
}

TEST_F(DataUpdate, OnlineUpdateWithoutASourceSaysSo) {
    digit_game();
    add_record(2009001, {1, 2, 3});
    // An empty address means no source is set, so the click ends in a message and needs no server.
    notice_address.clear();
    open();
    // The selection is cleared first; finding record 1 selected afterwards proves that the grid
    // was refreshed.
    dialog_->select_record(0);
    dialog_->b_server1Click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("没有设置在线更新的数据源"), std::string::npos);
    EXPECT_EQ(dialog_->selected_record(), 1);  // refreshed
}

// The real 双色球 history of the shipped data in the grid. With
// LUVARO_SCREENSHOT_GXSJQ set, the picture is saved there (a .png path).
TEST_F(DataUpdate, TheShippedLottoHistoryFillsTheGrid) {
    // A copy of the shipped data goes into the test's folder, so the dialog works on the copy. The
    // game table is loaded from it before the history of game 2 is opened.
    std::filesystem::copy(test::shipped_file(""), home_, std::filesystem::copy_options::recursive);
    load_game_table(2);
    raw_draw_data.SetFileName(path("database/basedata2.rec"));
    ASSERT_TRUE(raw_draw_data.Open());
    open();
    dialog_->resize(760, 600);
    QApplication::processEvents();
    ASSERT_EQ(dialog_->grid_rows->rowCount(), 3492);
    EXPECT_EQ((std::vector<std::string>{cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3)}),
              (std::vector<std::string>{"1", "2003001", "10 11 12 13 26 28 + 11", "2003-02-23"}));
    // Row 3491 is the last one, record 3492. First and last row together show that the numbering,
    // the padding and the dates hold over the full length.
    EXPECT_EQ((std::vector<std::string>{cell(3491, 0), cell(3491, 1), cell(3491, 2), cell(3491, 3)}),
              (std::vector<std::string>{"3492", "2026095", "04 06 14 21 22 33 + 16", "2026-08-18"}));
    EXPECT_EQ(dialog_->selected_record(), 3492);
    const QImage shot = dialog_->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // An unset or empty variable means no picture is written.
    if (const char* out = std::getenv("LUVARO_SCREENSHOT_GXSJQ"); out != nullptr && *out != '\0') {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out)));
    }
}

// A digit game's draw is typed together or joined by "-", as in the entry
// group: a run of digits longer than a draw is refused whole, by Enter as by
// 确定, not cut to the first digits a mask has room for.
TEST_F(DataUpdate, ModifyOfADigitDrawRefusesTooManyDigitsWhole) {
    digit_game();
    add_record(2009001, {1, 2, 3});
    open();
    dialog_->select_record(1);
    // Enter and the button have to end in the same refusal, so both run through one body, each on
    // a newly opened dialog.
    for (const bool by_enter : {true, false}) {
        SCOPED_TRACE(by_enter ? "Enter" : "确定");
        notes_.messages.clear();
        bool stayed_open = false;
        QString mark, kept;
        when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_xgzh*>(w);
            ASSERT_NE(d, nullptr);
            d->e_zh->setFocus();
            // With everything selected, insert() replaces the old numbers as pasting would, so the
            // box holds eleven nines and nothing else.
            d->e_zh->selectAll();
            d->e_zh->insert("99999999999");
            if (by_enter)
                QTest::keyClick(d->e_zh, Qt::Key_Return);
            else
                d->b_ok->click();
            // Read inside the callback, before the cancel that closes the dialog; afterwards these
            // states would be gone.
            stayed_open = d->isVisible();
            mark = box_mark(d->e_zh);
            kept = d->e_zh->text();
            d->b_cancel->click();
        });
        dialog_->b_modifyClick();
        EXPECT_TRUE(stayed_open);
        EXPECT_FALSE(mark.isEmpty());
        EXPECT_EQ(kept.toStdString(), "99999999999");
        EXPECT_EQ(messages(), std::vector<std::string>{"开奖号必须是3个0-9的数字，连写或用“-”分隔：写了11个数字，应当是3个"});
        EXPECT_EQ(fields(1, 3), (std::vector<std::int32_t>{2009001, 1, 2, 3}));
    }
}

// Every key typed into the entry group and into the modify dialog stays in its
// box, on both games; 添加 and 确定 read the whole text and refuse it, the box
// marked, the draws as they were.
TEST_F(DataUpdate, EveryKeyTypedIntoADrawBoxStaysAndTheWholeTextIsRefused) {
    for (const bool lotto : {true, false}) {  // 双色球 first: the digit game replaces the game's slot
        SCOPED_TRACE(lotto ? "双色球" : "福彩3D");
        raw_draw_data.Clear(false);
        if (lotto) {
            lotto_game();
            add_record(2026001, {1, 5, 12, 20, 28, 33, 7});
        } else {
            digit_game();
            add_record(2026001, {1, 2, 3});
        }
        open();
        // each box in turn holds the bad text, the others a good draw
        struct typed_case {
            QLineEdit* box;
            const char* text;
        };
        // The list holds pointers to the boxes of this pass's dialog, so it is built after open()
        // and used up before the dialog is destroyed.
        const std::vector<typed_case> entry = {
            {dialog_->e_qs, "-3"}, {dialog_->e_qs, "99999999999"}, {dialog_->e_zh, "1.5"}, {dialog_->e_zh, "-3"}};
        std::vector<typed_case> cases = entry;
        // The digit game has no extra number and hides that box, so the case belongs to the lotto
        // game.
        if (lotto) cases.push_back({dialog_->e_spec, "-3"});
        for (const typed_case& c : cases) {
            SCOPED_TRACE(c.box->objectName().toStdString() + " " + c.text);
            // All boxes get a good draw again on every round, then one is overwritten. The mark
            // and the single message can then come from that box alone.
            dialog_->e_qs->setText("2026002");
            dialog_->e_zh->setText(lotto ? "02-06-13-21-29-32" : "456");
            dialog_->e_spec->setText(lotto ? "08" : "");
            c.box->clear();
            c.box->setFocus();
            QTest::keyClicks(c.box, QString::fromLatin1(c.text));
            // Checked before the click and again after it: neither the typing nor the refusal may
            // drop a character, so "-3" keeps its sign and "1.5" its point.
            EXPECT_EQ(c.box->text().toStdString(), c.text);
            notes_.messages.clear();
            dialog_->Button2->click();
            EXPECT_EQ(c.box->text().toStdString(), c.text);
            EXPECT_FALSE(box_mark(c.box).isEmpty()) << (messages().empty() ? "" : messages()[0]);
            EXPECT_EQ(messages().size(), 1U);
            EXPECT_EQ(raw_draw_data.RecordCount(), 1);
        }
        // the modify dialog: its issue box keeps the sign typed, 确定 refuses it
        dialog_->select_record(1);
        QString kept;
        bool marked = false;
        when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_xgzh*>(w);
            ASSERT_NE(d, nullptr);
            d->e_qs->clear();
            d->e_qs->setFocus();
            QTest::keyClicks(d->e_qs, "-3");
            d->b_ok->click();
            kept = d->e_qs->text();
            // The mark is read before the cancel. Finding the old issue in the record afterwards
            // shows that "-3" was not stored as 3.
            marked = !box_mark(d->e_qs).isEmpty();
            d->b_cancel->click();
        });
        dialog_->b_modifyClick();
        EXPECT_EQ(kept.toStdString(), "-3");
        EXPECT_TRUE(marked);
        EXPECT_EQ(raw_draw_data.Record(1).fields[0], 2026001);
        // Destroyed before the next pass clears the history and changes the game under it.
        dialog_.reset();
    }
}
