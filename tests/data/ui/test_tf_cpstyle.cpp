/*
 * Drives the game dialog through its widgets and checks what reaches the global game table, the
 * current game index and the saved table file. The fixture fills every slot of the table, saves it
 * to database/cps.typ and selects game 0; a test then opens the dialog, clicks or types, and
 * compares the editors, the table in memory and the bytes on disk. Browsing a slot changes the
 * dialog's choice, while the current game has to stay put. The table and the index are globals, so
 * a test that wants another starting slot sets current_game before open().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "data/ui/tf_cpstyle.h"
#include "platform/file_io.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

// The game table of the shipped data: 福彩3D, 体彩排列三, 双色球, then the
// default slots; current game 0.
class GameDialog : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        // The table is a global, so every slot is reset here; otherwise a count changed by one
        // test would carry into the next.
        for (int k = 0; k < game_slot_count; ++k) game_table[static_cast<std::size_t>(k)] = default_game(k);
        game_table[0] = digit_game("福彩3D");
        game_table[1] = digit_game("体彩排列三");
        // The name alone is enough: a default slot already holds 6 numbers of 1-33 and 1 extra of
        // 1-16, the values the slot test reads back.
        game_table[2].name = "双色球";
        make_folders(path("database"));
        // Written once the table is complete, so file and memory agree when a test starts.
        write_game_file(path("database/cps.typ"), game_table);
        select_game(0);
    }
    void open() {
        dialog_ = std::make_unique<Tf_cpstyle>();
        dialog_->show();
        QApplication::processEvents();
    }
    // Joins the editors in a fixed order: name, main count, extra count, main range, extra range,
    // has-extra box, kind. Slot 0 reads "福彩3D|3|0|0-9|0-0|无|数字型", so one comparison covers the
    // whole form.
    std::string editor_state() const {
        const Tf_cpstyle& d = *dialog_;
        return d.e_cpmm->text().toStdString() + "|" + d.combo_zhgs->currentText().toStdString() + "|" +
               d.combo_fhgs->currentText().toStdString() + "|" + d.combo_zh_from->currentText().toStdString() + "-" +
               d.combo_zh_to->currentText().toStdString() + "|" + d.combo_spec_from->currentText().toStdString() + "-" +
               d.combo_spec_to->currentText().toStdString() + "|" + (d.cb_hasspec->isChecked() ? "有" : "无") + "|" +
               d.combo_ltorsz->currentText().toStdString();
    }

    std::unique_ptr<Tf_cpstyle> dialog_;
};

}  // namespace

TEST_F(GameDialog, OpeningShowsTheCurrentGamesDefinitionAndTheNamesOfTheSlots) {
    open();
    EXPECT_EQ(dialog_->windowTitle().toStdString(), "彩种");
    EXPECT_TRUE(dialog_->rb[0]->isChecked());
    EXPECT_EQ(editor_state(), "福彩3D|3|0|0-9|0-0|无|数字型");
    EXPECT_EQ(dialog_->rb[1]->text().toStdString(), "体彩排列三");
    EXPECT_EQ(dialog_->rb[20]->text().toStdString(), "自定义彩种20");
    // Seven slots are offered; the others are kept out of sight.
    EXPECT_TRUE(dialog_->rb[6]->isVisible());
    EXPECT_FALSE(dialog_->rb[7]->isVisible());
    EXPECT_FALSE(dialog_->combo_zhgs->isVisible());
    EXPECT_FALSE(dialog_->Button3->isVisible());
    // The extra-number editors follow the has-extra box.
    EXPECT_FALSE(dialog_->combo_fhgs->isEnabled());
    EXPECT_FALSE(dialog_->combo_spec_to->isEnabled());
}

TEST_F(GameDialog, EverySlotLoadsItsDefinitionAndBecomesTheChoiceButNotTheCurrentGame) {
    open();
    // Slots 1..6 answer a click like every other slot.
    dialog_->rb[2]->click();
    EXPECT_EQ(dialog_->chosen_game(), 2);
    EXPECT_EQ(editor_state(), "双色球|6|1|1-33|1-16|有|乐透型");
    EXPECT_TRUE(dialog_->combo_spec_from->isEnabled());
    dialog_->rb[1]->click();
    EXPECT_EQ(dialog_->chosen_game(), 1);
    EXPECT_EQ(editor_state(), "体彩排列三|3|0|0-9|0-0|无|数字型");
    // A hidden slot too.
    dialog_->rb[9]->click();
    EXPECT_EQ(dialog_->chosen_game(), 9);
    EXPECT_EQ(dialog_->e_cpmm->text().toStdString(), "自定义彩种9");
    // While the dialog is open the loaded game stays current, index and globals.
    EXPECT_EQ(current_game, 0);
    // 3 is the count of game 0. Slot 2, clicked above, has 6, so a click that loaded its slot into
    // the globals would show here.
    EXPECT_EQ(main_count, 3);
    // Showing the dialog again starts on the current slot.
    dialog_->hide();
    dialog_->show();
    EXPECT_TRUE(dialog_->rb[0]->isChecked());
    EXPECT_EQ(dialog_->chosen_game(), 0);
}

TEST_F(GameDialog, CancellingLeavesTheCurrentGameAsItWas) {
    current_game = 1;
    open();
    EXPECT_EQ(dialog_->chosen_game(), 1);
    dialog_->rb[2]->click();
    // Called directly because the button is not visible, as the opening test checks.
    dialog_->Button3Click();
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_EQ(current_game, 1);
}

TEST_F(GameDialog, ChangingTheCountsWritesThemIntoTheSlotInMemoryOnly) {
    const std::string file_before = read_bytes("database/cps.typ");
    current_game = 2;
    open();
    const tcpstyle before = game_table[2];
    dialog_->combo_zhgs->setCurrentText("3");
    dialog_->combo_fhgs->setCurrentText("2");
    dialog_->e_cpmm->setText("改名");
    dialog_->combo_zh_to->setCurrentText("40");
    dialog_->Button1->click();
    // The whole record is compared: a stored name "改名" or upper bound 40 would fail as surely as a
    // wrong count.
    tcpstyle expected = before;
    expected.main_count = 3;
    expected.extra_count = 2;
    EXPECT_EQ(game_table[2], expected);  // the name and ranges edited are not stored
    EXPECT_EQ(game_table[0].main_count, 3);
    EXPECT_EQ(read_bytes("database/cps.typ"), file_before);
}

TEST_F(GameDialog, ACountThatDoesNotFitAByteIsRefusedWhole) {
    current_game = 2;
    open();
    dialog_->combo_zhgs->setCurrentText("5");
    // A byte ends at 255. The 5 beside it would fit, yet the slot must keep both old counts, 6 and
    // 1, so neither is written before both are checked.
    dialog_->combo_fhgs->setCurrentText("300");
    dialog_->Button1->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(game_table[2].main_count, 6);
    EXPECT_EQ(game_table[2].extra_count, 1);
}

TEST_F(GameDialog, EveryWayOfClosingIsOkButTheCancelButton) {
    open();
    dialog_->b_ok->click();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    dialog_->show();
    // A plain QDialog rejects on Escape; this one has to accept.
    QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    dialog_->show();
    dialog_->close();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    dialog_->show();
    dialog_->Button3Click();
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
}
