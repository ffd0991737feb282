/*
 * Drives the dialogs for entering a draw, checking a prize and modifying a number, and the wait
 * window, by calling their handlers, typing into their boxes and reading back labels and colours.
 * In the entry dialog, clicked tiles fill the slots of a pad, and the add button checks the slots
 * and the issue before it stores the draw in raw_draw_data and saves it. The prize check looks up
 * a typed issue in working_draw_data instead. Refusals are seen through notes_.messages, where the
 * messages shown to the user are collected. Tables and game counts are globals, set up by the
 * fixture before a dialog is created.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "data/ui/tf_addsj.h"
#include "data/ui/tf_checkreward.h"
#include "platform/ui/tf_formwait.h"
#include "data/ui/tf_xgzh.h"
#include "platform/file_io.h"
#include "platform/ui/typed_box.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

// A lotto game of 6 main numbers 1..33 and 1 extra number 1..16.
class DrawEntry : public test::program_folder_test {
protected:
    // The game is put into the table before select_game(0) picks that entry. position_count is set
    // separately, as a play way may use fewer positions than the game has numbers.
    void SetUp() override {
        program_folder_test::SetUp();
        game_table[0] = default_game(0);
        select_game(0);
        position_count = 6;
        make_folders(path("database"));
        // This only names the file. No file exists until a draw has been added and saved.
        raw_draw_data.SetFileName(path("database/basedata0.rec"));
    }

    // Reads the labels that stand for slots of the current game. The dialog has more labels than
    // that, so the pad's slot_count() sets the end and not the size of picked.
    static std::vector<std::string> picked_texts(const Tf_addsj& d) {
        std::vector<std::string> out;
        for (int i = 0; i < d.pad().slot_count(); ++i)
            out.push_back(d.picked[static_cast<std::size_t>(i)]->text().toStdString());
        return out;
    }

    // The handler takes the number on the tile, counted from 1, while tiles[] is indexed from 0:
    // number n is tiles[n - 1] in the colour checks below.
    static void click_all(Tf_addsj& d, std::initializer_list<int> tiles) {
        for (int n : tiles) d.label1Click(n);
    }

    // Takes the table as an argument because the entry tests fill the raw history and the prize
    // check the working one. The record stays in memory.
    static void add_record(t_s_dm& t, std::int32_t issue, std::initializer_list<std::int32_t> numbers) {
        t.Append();
        t.SetFieldValue(0, issue);
        int i = 1;
        for (std::int32_t v : numbers) t.SetFieldValue(i++, v);
    }
};

}  // namespace

TEST_F(DrawEntry, PickedMainNumbersAppearSortedThenTheExtraSlotFills) {
    Tf_addsj d;
    d.show();
    ASSERT_EQ(d.pad().slot_count(), 7);
    click_all(d, {33, 2, 15, 8, 21, 30});
    EXPECT_EQ(picked_texts(d), (std::vector<std::string>{"02", "08", "15", "21", "30", "33", ""}));
    EXPECT_EQ(d.pad().next_slot(), 7);
    // The six main slots are full, so this click goes to slot 7. The extra number is not sorted in
    // with the others: 5 stays behind 33.
    d.label1Click(5);
    EXPECT_EQ(picked_texts(d), (std::vector<std::string>{"02", "08", "15", "21", "30", "33", "05"}));
    EXPECT_TRUE(d.pad().complete());
    // Every slot is filled: a further click changes nothing, not even the tile.
    d.label1Click(10);
    EXPECT_EQ(picked_texts(d).back(), "05");
    EXPECT_EQ(label_colour(d.tiles[9]), Tf_addsj::tile_colour());
    EXPECT_EQ(label_colour(d.tiles[32]), Tf_addsj::picked_colour());
    EXPECT_EQ(label_colour(d.tiles[4]), Tf_addsj::picked_colour());
}

// The limit depends on the slot to be filled next: 33 for the first six, 16 for the seventh. So 17
// would pass as a main number but is refused once six are picked. A refused click leaves both
// next_slot and the tile's colour as they were.
TEST_F(DrawEntry, TilesAboveTheMaximumAreRefused) {
    Tf_addsj d;
    d.show();
    d.label1Click(34);  // main numbers end at 33
    EXPECT_EQ(d.pad().next_slot(), 1);
    EXPECT_EQ(label_colour(d.tiles[33]), Tf_addsj::tile_colour());
    click_all(d, {1, 2, 3, 4, 5, 6});
    d.label1Click(17);  // extra numbers end at 16
    EXPECT_EQ(d.pad().next_slot(), 7);
    EXPECT_EQ(label_colour(d.tiles[16]), Tf_addsj::tile_colour());
    // A number picked as a main number may also be the extra number.
    d.label1Click(3);
    EXPECT_EQ(picked_texts(d).back(), "03");
}

// A second click on a tile does not take the number back. After 9, 4, 9 two slots are filled and
// slot 3 is next.
TEST_F(DrawEntry, PickingAPickedNumberAgainChangesNothing) {
    Tf_addsj d;
    d.show();
    click_all(d, {9, 4, 9});
    EXPECT_EQ(d.pad().next_slot(), 3);
    EXPECT_EQ(picked_texts(d), (std::vector<std::string>{"04", "09", "", "", "", "", ""}));
}

// After a reset the next slot is 1 again, and the slot labels get back their two colours: indexes
// 0 to 5 are main numbers and index 6 is the extra one.
TEST_F(DrawEntry, ResetEmptiesSlotsAndRecoloursTiles) {
    Tf_addsj d;
    d.show();
    click_all(d, {7, 8});
    d.b_resetClick();
    EXPECT_EQ(d.pad().next_slot(), 1);
    EXPECT_EQ(picked_texts(d), std::vector<std::string>(7, ""));
    EXPECT_EQ(label_colour(d.tiles[6]), Tf_addsj::tile_colour());
    EXPECT_EQ(label_colour(d.picked[5]), Tf_addsj::main_slot_colour());
    EXPECT_EQ(label_colour(d.picked[6]), Tf_addsj::extra_slot_colour());
    // The pad is laid out 4 x 10; the picked row has the draw's 7 slots.
    EXPECT_EQ(d.Panel1->size(), QSize(349, 139));
    // The pad has ten tiles to a row, so index 10, the number 11, is the first tile of the second
    // row.
    EXPECT_EQ(d.tiles[10]->pos(), QPoint(2, 37));
    EXPECT_EQ(d.Panel2->size(), QSize(244, 34));
    EXPECT_TRUE(d.picked[6]->isVisible());
    EXPECT_FALSE(d.picked[7]->isVisible());
}

TEST_F(DrawEntry, HoverColoursOnlyUnpickedTiles) {
    Tf_addsj d;
    d.show();
    // sendEvent delivers the event directly and returns once it is handled, so the colour can be
    // read at once and no real mouse pointer is needed.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(d.tiles[0], &enter);
    EXPECT_EQ(label_colour(d.tiles[0]), Tf_addsj::hover_colour());
    QApplication::sendEvent(d.tiles[0], &leave);
    EXPECT_EQ(label_colour(d.tiles[0]), Tf_addsj::tile_colour());
    d.label1Click(2);
    QApplication::sendEvent(d.tiles[1], &enter);
    EXPECT_EQ(label_colour(d.tiles[1]), Tf_addsj::picked_colour());
}

// Each attempt breaks one rule and leaves the rest in order: first five numbers with a good issue,
// then a short issue with all seven numbers, then a signed issue. Each adds exactly one message
// and no record.
TEST_F(DrawEntry, AddingNeedsASevenDigitIssueAndEverySlot) {
    Tf_addsj d;
    d.show();
    click_all(d, {1, 2, 3, 4, 5});
    QTest::keyClicks(d.e_qs, "2009001");
    d.b_addClick();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "本彩票中，添加的开奖数据不能少于7个");
    d.e_qs->clear();
    QTest::keyClicks(d.e_qs, "20091");
    // The five picks survived the refusal, so two clicks complete the draw: 6 as the last main
    // number and 1 as the extra number, although 1 is already a main number.
    click_all(d, {6, 1});
    d.b_addClick();
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages[1].text, "期数必须是七位：四位年份（1987-2099）加三位期次（001起），比如2009001");
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    // the issue box keeps every key typed: a sign is refused with the text, not dropped
    d.e_qs->clear();
    QTest::keyClicks(d.e_qs, "-2009001");
    EXPECT_EQ(d.e_qs->text(), "-2009001");
    d.b_addClick();
    ASSERT_EQ(notes_.messages.size(), 3u);
    EXPECT_EQ(d.e_qs->text(), "-2009001");
    EXPECT_FALSE(box_mark(d.e_qs).isEmpty());
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    EXPECT_FALSE(file_exists(path("database/basedata0.rec")));
}

TEST_F(DrawEntry, ExistingIssueIsFoundInAnUnsortedHistory) {
    // Unsorted: a binary search for 2009001 would miss it.
    add_record(raw_draw_data, 2009005, {1, 2, 3, 4, 5, 6, 7});
    add_record(raw_draw_data, 2009009, {1, 2, 3, 4, 5, 6, 7});
    add_record(raw_draw_data, 2009001, {1, 2, 3, 4, 5, 6, 7});
    Tf_addsj d;
    d.show();
    // The draw is complete and the issue well formed, so the record already there is the only
    // ground for refusing it.
    click_all(d, {1, 2, 3, 4, 5, 6, 7});
    QTest::keyClicks(d.e_qs, "2009001");
    d.b_addClick();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "开奖数据中已经有第2009001期：一期只能有一条开奖记录。请核对期号；要改这一期的号码，请在列表中选中它后修改。");
    EXPECT_EQ(raw_draw_data.RecordCount(), 3);
    EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST_F(DrawEntry, AddedDrawIsSavedWithMainThenExtraNumbers) {
    add_record(raw_draw_data, 2009001, {1, 2, 3, 4, 5, 6, 7});
    Tf_addsj d;
    d.show();
    click_all(d, {33, 2, 15, 8, 21, 30, 5});
    QTest::keyClicks(d.e_qs, "2009002");
    d.b_addClick();
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // A second table reads the file back from disk, so the checks below prove what was saved and
    // not just what raw_draw_data holds in memory.
    t_s_dm saved;
    saved.SetFileName(path("database/basedata0.rec"));
    ASSERT_TRUE(saved.Open());
    ASSERT_EQ(saved.RecordCount(), 2);
    const draw_record& r = saved.Record(2);
    EXPECT_EQ(r.fields[0], 2009002);
    // The end of the range is exclusive: fields 1 to 7 are taken, six sorted main numbers and then
    // the extra one. Field 8 must still be 0.
    const std::vector<std::int32_t> numbers(r.fields.begin() + 1, r.fields.begin() + 8);
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{2, 8, 15, 21, 30, 33, 5}));
    EXPECT_EQ(r.fields[8], 0);
}

TEST_F(DrawEntry, RawDrawKeepsAllMainNumbersWhenThePlayWayUsesFewerPositions) {
    // A play way of two positions must not turn the stored draw into a
    // two-number draw: the raw history keeps the game's whole draw.
    position_count = 2;
    Tf_addsj d;
    d.show();
    // Seven slots are the game's six main numbers plus one extra, whatever position_count says.
    EXPECT_EQ(d.pad().slot_count(), 7);
    click_all(d, {1, 2, 3, 4, 5, 6, 7});
    QTest::keyClicks(d.e_qs, "2009003");
    d.b_addClick();
    ASSERT_EQ(raw_draw_data.RecordCount(), 1);
    EXPECT_EQ(raw_draw_data.Record(1).fields[6], 6);
    EXPECT_EQ(raw_draw_data.Record(1).fields[7], 7);
}

// The folder does not exist, so the save fails. The new draw must then not remain in
// raw_draw_data, or the program would go on with a draw that is not in the file. The user gets one
// message and the dialog is not accepted.
TEST_F(DrawEntry, FailedSaveLeavesMemoryAsOnDiskAndTheDialogOpen) {
    raw_draw_data.SetFileName(path("no-such-folder/basedata0.rec"));
    Tf_addsj d;
    d.show();
    click_all(d, {1, 2, 3, 4, 5, 6, 7});
    QTest::keyClicks(d.e_qs, "2009003");
    d.b_addClick();
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST_F(DrawEntry, PrizeCheckShowsTheDrawOfTheTypedIssueWithoutMovingTheCurrentPeriod) {
    add_record(working_draw_data, 2009003, {4, 9, 11, 20, 27, 32, 16});
    add_record(working_draw_data, 2009001, {3, 8, 12, 19, 25, 31, 7});
    add_record(working_draw_data, 2009002, {1, 2, 3, 4, 5, 6, 1});
    // The cursor stands on record 3 while the issue looked up is record 2, so a lookup that moved
    // the cursor would be caught by the RecNo check.
    working_draw_data.SetRecNo(3);
    Tf_checkreward d;
    d.show();
    QTest::keyClicks(d.me_qs, "200900");
    EXPECT_EQ(d.e_zh->text(), "");  // six characters: nothing looked up yet
    // The seventh character starts the lookup. Record 2 holds 3, 8, 12, 19, 25, 31 and 7: the main
    // numbers appear with two digits, joined by dashes, and the extra number goes into its own
    // box.
    QTest::keyClicks(d.me_qs, "1");
    EXPECT_EQ(d.e_zh->text(), "03-08-12-19-25-31");
    EXPECT_EQ(d.e_spec->text(), "07");
    EXPECT_EQ(working_draw_data.RecNo(), 3);
    EXPECT_TRUE(box_mark(d.me_qs).isEmpty());
    // An issue that is not there leaves the numbers as they were, the box
    // keeping what was typed, marked.
    for (const char* typed : {"2009999", "-2009001", "99999999999"}) {
        // Clearing the box leaves the numbers on show too. The three texts are an issue not in the
        // history, a signed one whose digits do exist, and one too large for 32 bits.
        d.me_qs->clear();
        QTest::keyClicks(d.me_qs, typed);
        EXPECT_EQ(d.me_qs->text().toStdString(), typed);
        EXPECT_EQ(d.e_zh->text(), "03-08-12-19-25-31");
        EXPECT_NE(box_mark(d.me_qs).indexOf(QString::fromLatin1(typed)), -1) << typed;
    }
    // Showing the dialog again empties it.
    d.hide();
    d.show();
    EXPECT_EQ(d.me_qs->text(), "");
    EXPECT_EQ(d.e_spec->text(), "");
}

TEST_F(DrawEntry, ModifyDialogFocusesTheFirstVisibleEdit) {
    Tf_xgzh d;
    // The edit has to be hidden before show(), because the dialog picks its focus when it is
    // shown. focusWidget() is asked instead of hasFocus() since it gives the right answer even if
    // the window is not active.
    d.e_qs->hide();
    d.show();
    EXPECT_EQ(d.focusWidget(), d.e_zh);
    EXPECT_EQ(d.windowTitle(), "修改组号");
    EXPECT_EQ(d.b_ok->text(), "确定");
    d.b_ok->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(DrawEntry, WaitWindowShowsSizesAndHides) {
    // An empty text still creates the window if there is none, but leaves it hidden with its timer
    // stopped.
    show_wait(QString());  // never shown: only hidden
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_FALSE(f_formwait->isVisible());
    EXPECT_FALSE(f_formwait->Timer1->isActive());

    // Deleting the window sets f_formwait back to null, which makes the next show_wait call build
    // a new one instead of using a dead pointer.
    delete f_formwait;
    ASSERT_EQ(f_formwait, nullptr);
    const QString text = "正在计算中，请稍候...";
    show_wait(text);
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_TRUE(f_formwait->isVisible());
    EXPECT_TRUE(f_formwait->animating());
    EXPECT_EQ(f_formwait->Label1->text(), text);
    // The width is computed from the label's own font because text widths differ between machines.
    // The label gets 30 pixels more than its text, and the window ends 10 pixels to the right of
    // the label.
    const int label_width = QFontMetrics(f_formwait->Label1->font()).horizontalAdvance(text) + 30;
    EXPECT_EQ(f_formwait->Label1->width(), label_width);
    EXPECT_EQ(f_formwait->width(), f_formwait->Label1->x() + label_width + 10);
    EXPECT_EQ(f_formwait->height(), 27);
    show_wait(QString());
    EXPECT_FALSE(f_formwait->isVisible());
    EXPECT_FALSE(f_formwait->animating());
    EXPECT_FALSE(f_formwait->Timer1->isActive());
    // The window belongs to no test object, so it is deleted here and the next test starts without
    // it.
    delete f_formwait;
}
