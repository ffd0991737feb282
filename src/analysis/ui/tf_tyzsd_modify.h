#pragma once
// "田野走势图修改": the ten row texts of one field chart, edited and given
// back with OK (确认修改) or dropped with 取消.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace luvaro {

// The dialog 田野走势图修改: the value fields of the 田野走势图.
class Tf_tyzsd_modify final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_tyzsd_modify(QWidget* parent);
    std::array<QLineEdit*, 10> e_tyd{};  // e_tyd_1 .. e_tyd_10
    QPushButton* b_tyd_modify = nullptr;
    QPushButton* b_cancel = nullptr;
    // Closes with OK when every row lists values; else the rows at fault are
    // marked, the first is told and the dialog stays open on what was typed.
    void b_tyd_modifyClick();
};

// The dialog, created on first use and kept between uses.
Tf_tyzsd_modify& tyzsd_modify_dialog();

}  // namespace luvaro
