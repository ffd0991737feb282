#pragma once
// The arrangement dialog "开奖号码排列顺序设置": the drawn order or the group
// order (each draw's numbers sorted ascending).
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

namespace luvaro {

// The dialog 开奖号码排列顺序设置: the order in which a draw's numbers are shown.
class Tf_perm_style final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_perm_style(QWidget* parent = nullptr);
    ~Tf_perm_style() override;

    QRadioButton* rb_dx = nullptr;  // the drawn order
    QRadioButton* rb_zx = nullptr;  // the group order
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;
};

// The one arrangement dialog, created on first use.
Tf_perm_style& perm_style_dialog();

// Created on first use (null before); it clears its own pointer when it is destroyed.
extern Tf_perm_style* f_perm_style;

}  // namespace luvaro
