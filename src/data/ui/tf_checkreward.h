#pragma once
// The prize check "对奖": as the user types an issue, the dialog shows the
// numbers drawn in it.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace luvaro {

// The dialog 对奖: bets checked against a draw, with the prizes they win.
class Tf_checkreward final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_checkreward(QWidget* parent = nullptr);
    ~Tf_checkreward() override;

    QLineEdit* me_qs = nullptr;   // issue, mask "!9999999;1;_"
    QLineEdit* e_zh = nullptr;    // mask "!99-99-99-99-99-99;1;_"
    QLineEdit* e_spec = nullptr;  // mask "!99;1;_"
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

    // On every change of the issue: with more than six characters, the draw
    // of that issue in the working history fills the two number edits; an
    // issue not found leaves them as they are. The current period of the
    // working history is not moved.
    void me_qsChange();
    // Asked by OK: false keeps the dialog open with what was typed (the
    // check marks the box and says why). None: OK closes.
    std::function<bool()> accept_check;
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The one prize-check dialog, created on first use.
Tf_checkreward& prize_check_dialog();

// Created on first use (null before); clears itself when destroyed.
extern Tf_checkreward* f_checkreward;

}  // namespace luvaro
