#pragma once
// The number picker "取值选择": one clickable label per value 0..180, of which
// the caller lays out a range; a label's colour says whether its value is
// selected. Values are selected by hand, all at once, inverted or by the
// ticked conditions (按条件选择). The caller reads the selection after OK.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>
#include <vector>

#include "combination/result_tools.h"
#include "indicators/number_statistics.h"

namespace luvaro {

// The builder's dialog 取值选择: ticks values of an indicator by hand or by conditions.
class Tf_getchoiceextend final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_getchoiceextend(QWidget* parent = nullptr);
    ~Tf_getchoiceextend() override;

    static constexpr QRgb selected_colour = qRgb(227, 28, 199);
    static constexpr QRgb unselected_colour = qRgb(53, 191, 202);

    std::array<QLabel*, choice_label_count> value_labels{};
    std::int32_t value_from = 0;
    std::int32_t value_to = -1;
    std::int32_t ref_value = 0;
    // -1 or -2: when shown, every value 1..main_max whose preset byte is set
    // is selected.
    std::int32_t preset_mode = 0;
    std::array<std::uint8_t, 101> preset{};  // 1..100

    // Stores the range and the reference value and shows the labels
    // lowest..highest (at most 0..180) in rows of 20.
    void layout_choice_values(std::int32_t lowest, std::int32_t highest, std::int32_t reference);

    // Read from the label's colour.
    bool selected(std::int32_t v) const;
    void set_selected(std::int32_t v, bool on);
    std::vector<std::int32_t> selected_values() const;

    QCheckBox* cb_jo = nullptr;
    QRadioButton* rb_js = nullptr;
    QRadioButton* rb_os = nullptr;
    QCheckBox* cb_zh = nullptr;
    QRadioButton* rb_zs = nullptr;
    QRadioButton* rb_hs = nullptr;
    QCheckBox* cb_c3ys = nullptr;
    std::array<QCheckBox*, 3> cb_c3y{};
    QCheckBox* cb_c4ys = nullptr;
    std::array<QCheckBox*, 4> cb_c4y{};
    QCheckBox* cb_c5ys = nullptr;
    std::array<QCheckBox*, 5> cb_c5y{};
    QCheckBox* cb_change = nullptr;
    QLineEdit* me_changefrom = nullptr;
    QLineEdit* me_changeto = nullptr;
    QCheckBox* cb_qzfw = nullptr;
    QLineEdit* me_qzfwfrom = nullptr;
    QLineEdit* me_qzfwto = nullptr;
    QCheckBox* cb_twojz = nullptr;
    QLineEdit* me_twojzfrom = nullptr;
    QLineEdit* me_twojzto = nullptr;
    QPushButton* b_reset = nullptr;
    QPushButton* b_allsel = nullptr;
    QPushButton* b_allnotsel = nullptr;
    QPushButton* b_reverse = nullptr;
    QPushButton* b_tjxz = nullptr;
    QPushButton* b_filterzs = nullptr;  // 过滤助手: nothing shows it
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

    void b_resetClick();
    void b_allselClick();
    void b_allnotselClick();
    void b_reverseClick();
    void b_tjxzClick();
    // Selects by the ticked conditions (按条件选择); false, the selection as
    // it was, when a bound cannot be used (told, its edit marked).
    bool apply_conditions();
    // 确定: ticked conditions changed since shown or applied (or beside an
    // empty selection) are applied first; a selection they leave empty is
    // refused. The dialog stays open on a refusal.
    void b_okClick();
    // What the ticked condition boxes say now.
    choice_conditions conditions() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void condition_box_changed(QCheckBox* box);
    QWidget* values_area_ = nullptr;
    choice_conditions applied_;
};

// The one number picker, created on first use.
Tf_getchoiceextend& number_choice_dialog();

// Created on first use (null before); it clears its pointer when it is destroyed.
extern Tf_getchoiceextend* f_getchoiceextend;

}  // namespace luvaro
