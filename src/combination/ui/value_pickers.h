#pragma once
// Two of the builder's pickers: Tf_xtqz "取值" (values ticked in a list, with
// 容错 and the filter assistant) and Tf_selfsh_set "取值范围" (a value range).
// Callers fill them, show them modally and read them after OK (1; cancel 2).
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <string>

namespace luvaro {

// The dialog 取值: values of a system indicator picked by range or by condition.
class Tf_xtqz final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_xtqz(QWidget* parent = nullptr);

    // The caller fills the list and sets the formula code and the name.
    std::string zb_code;
    void fill(const QStringList& items);
    // The texts of the ticked items, in list order.
    QStringList ticked() const;

    void b_allClick();
    void b_allnotClick();
    void b_reverseClick();
    void b_glzsClick();

    QListWidget* cb_xtqz = nullptr;  // check list in three columns
    QCheckBox* cb_xtqz_rc = nullptr;  // 容错
    QLabel* Label1 = nullptr;         // 指标名称
    QLineEdit* e_zbmm = nullptr;
    QPushButton* b_all = nullptr;
    QPushButton* b_allnot = nullptr;
    QPushButton* b_reverse = nullptr;
    QPushButton* b_glzs = nullptr;  // 过滤助手
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;  // 返回

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set_all(int mode);  // 0 none, 1 all, 2 reverse
};

// The dialog 取值范围: the lowest and highest value of a custom indicator.
class Tf_selfsh_set final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_selfsh_set(QWidget* parent = nullptr);

    QComboBox* cb_qzfrom = nullptr;
    QComboBox* cb_qzto = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;
};

// The one instance of each, created on first use.
Tf_xtqz& xtqz_dialog();
Tf_selfsh_set& selfsh_set_dialog();

}  // namespace luvaro
