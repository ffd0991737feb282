#pragma once
// The game type dialog "彩种": the 21 slots of the game table and the settings
// of the selected slot. Picking a slot makes it the dialog's choice, which the
// caller reads after OK: the current game index stays as it is while the
// dialog is open, so nothing that runs meanwhile pairs one game's index with
// another game's loaded history. "确定修改" writes the edited main and extra
// counts back into the chosen slot, in memory only.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "data/game_table.h"

namespace luvaro {

// The dialog 彩种: the game in play, chosen or edited.
class Tf_cpstyle final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_cpstyle(QWidget* parent = nullptr);
    ~Tf_cpstyle() override;

    std::array<QRadioButton*, game_slot_count> rb{};  // rb0 .. rb20; rb7 .. rb20 hidden
    QLineEdit* e_cpmm = nullptr;                      // 彩种命名
    QPushButton* Button1 = nullptr;                   // 确定修改
    QComboBox* combo_zhgs = nullptr;                  // main count 1..7, hidden
    QComboBox* combo_fhgs = nullptr;                  // extra count 0..7, hidden
    QComboBox* combo_zh_from = nullptr;               // main range 0..49, hidden
    QComboBox* combo_zh_to = nullptr;
    QComboBox* combo_spec_from = nullptr;  // extra range 0..49, hidden
    QComboBox* combo_spec_to = nullptr;
    QCheckBox* cb_hasspec = nullptr;  // 是否有特别号码, hidden
    QComboBox* combo_ltorsz = nullptr;  // 乐透型 / 数字型, hidden
    QCheckBox* cb_run = nullptr;        // hidden, no action
    QPushButton* b_ok = nullptr;
    QPushButton* Button3 = nullptr;  // 取消, hidden

    // The one click handler of every slot: loads slot k into the editors and
    // makes it the choice.
    void ShowSlot(int k);
    // The slot picked last; on showing, the current game.
    int chosen_game() const { return chosen_; }
    void cb_hasspecClick();
    // Writes both counts into the chosen slot; a count that does not fit a
    // byte is reported and neither is written.
    void Button1Click();
    void Button3Click();

    // Closing by the window's close box or Escape counts as "确定".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    int chosen_ = 0;
};

// The one game type dialog, created on first use.
Tf_cpstyle& game_dialog();

// Created on first use (null before); clears itself when destroyed.
extern Tf_cpstyle* f_cpstyle;

}  // namespace luvaro
