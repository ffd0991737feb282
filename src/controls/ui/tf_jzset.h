#pragma once
// "矩阵设置": a number matrix of up to 10 x 10 cells, each "空" or a number
// 0..99, with a name. The opener writes the controls, shows the dialog
// modally and on OK reads the same controls back.
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

namespace luvaro {

// The dialog 矩阵设置: the rows and columns of a number matrix of 更多图表.
class Tf_jzset final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_jzset(QWidget* parent = nullptr);
    ~Tf_jzset() override;

    std::array<std::array<QComboBox*, 10>, 10> matrix_boxes{};  // [column][row]
    QWidget* Panel = nullptr;
    QGroupBox* gb_jzset = nullptr;
    QComboBox* cb_jz_c = nullptr;  // columns 1..10
    QComboBox* cb_jz_r = nullptr;  // rows 1..10
    QLineEdit* e_qm = nullptr;     // 名称：
    QPushButton* b_reset = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

    // Columns and rows chosen in the two boxes.
    int columns() const;
    int rows() const;

    // Empties the boxes outside the chosen size, then lays out.
    void FormShow();
    // Shows the boxes inside the chosen size, empties and hides the others,
    // sizes the panel to them and the dialog to the panel and the group.
    void RebuildLayout();
    // Every box, hidden ones too, shows "空".
    void b_resetClick();

protected:
    void showEvent(QShowEvent* e) override;
    // A frame put around the client area (a skin's) lays the cells out anew inside it.
    void changeEvent(QEvent* e) override;
};

// The one matrix dialog, created on first use.
Tf_jzset& jzset_dialog();

// Created on first use (null before); it clears its own pointer when it is destroyed.
extern Tf_jzset* f_jzset;

}  // namespace luvaro
