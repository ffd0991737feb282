#pragma once
// Two of the builder's pickers: the quick value dialog Tf_quickqz "快速取值"
// (values typed as text or as a range) and the number-group dialog Tf_wsset
// "出号设置" (digits and allowed hit counts).
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace luvaro {

class Tf_hint;

// The dialog 快速取值: values of an indicator picked from the range the assistant found.
class Tf_quickqz final : public QDialog {
    Q_OBJECT
public:
    // The value block holds at most this many values.
    static constexpr int max_values = 2001;

    explicit Tf_quickqz(QWidget* parent = nullptr);
    void b_okClick();

    std::vector<std::int32_t> values;
    std::string value_text;
    std::string zb_code;
    std::string zb_name;
    std::int32_t regular_from = 0;
    std::int32_t regular_to = 0;

    QRadioButton* rb_qz = nullptr;
    QRadioButton* rb_setfw = nullptr;
    QLineEdit* e_qz = nullptr;
    QComboBox* gb_from = nullptr;
    QComboBox* gb_to = nullptr;
    QPushButton* b_cgfw = nullptr;
    QPushButton* Button1 = nullptr;  // 提示
    QPushButton* Button2 = nullptr;  // 过滤助手
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;
    // Says under 取值 that a dash parts two values there, where it means no range.
    QLabel* l_qz_note = nullptr;
    Tf_hint* hint = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void mode_changed();
};

// The dialog 出号设置: a tail or number group and how many of it a bet holds.
class Tf_wsset final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_wsset(QWidget* parent = nullptr);
    void b_okClick();
    // Refills clb_gs with the hit counts 0..positions.
    void fill_hit_counts(int positions);

    QListWidget* cb1 = nullptr;     // the digits 0..9
    QListWidget* clb_gs = nullptr;  // the allowed hit counts
    QCheckBox* cb_selfcond_ws_rc = nullptr;
    QCheckBox* cb_onlyone = nullptr;
    QPushButton* b_selall = nullptr;
    QPushButton* b_allnot = nullptr;
    QPushButton* b_reverse = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* Button1 = nullptr;  // 取消
    QPushButton* b_filterzs = nullptr;  // 过滤助手
    void b_filterzsClick();

private:
    // Which of the digits 0..9 are ticked in cb1.
    std::array<bool, 10> ticked_digits() const;
};

// "添加自定义指标": the formula and the name of a user indicator.
class Tf_addselfzb final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_addselfzb(QWidget* parent = nullptr);
    void b_okClick();

    QLineEdit* Edit1 = nullptr;  // formula
    QLineEdit* Edit2 = nullptr;  // name
    QPushButton* b_fzsr = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;
};

}  // namespace luvaro
