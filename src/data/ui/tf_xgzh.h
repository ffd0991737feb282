#pragma once
// The modify dialog "修改组号": an issue, the drawn numbers and the extra
// numbers in three boxes that the caller fills, shows and reads whole.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

namespace luvaro {

// The dialog 修改组号: one bet of the result list, edited.
class Tf_xgzh final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_xgzh(QWidget* parent = nullptr);
    ~Tf_xgzh() override;

    QLineEdit* e_qs = nullptr;    // issue
    QLineEdit* e_zh = nullptr;    // numbers
    QLineEdit* e_spec = nullptr;  // extra numbers
    QLabel* l_qs = nullptr;
    QLabel* l_zh = nullptr;
    QLabel* l_spec = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

    // What 确定 runs before the dialog closes, when a caller sets it: takes
    // the boxes and gives an empty message, or gives the box that cannot be
    // taken and why. The dialog then says so, marks that box and stays open
    // on everything typed. Without it 确定 closes at once.
    struct refusal {
        QLineEdit* box = nullptr;
        std::string message;
    };
    std::function<refusal()> take;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void b_okClick();
};

// The one modify dialog, created on first use.
Tf_xgzh& modify_dialog();

// Created on first use (null before); clears itself when destroyed.
extern Tf_xgzh* f_xgzh;

}  // namespace luvaro
