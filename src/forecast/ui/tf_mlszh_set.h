#pragma once
// The dialog 魔力定杀方案设置 (Tf_mlszh_set): one magic kill scheme's name and
// items. The caller loads a scheme into `scheme`, shows the dialog and on
// Accepted takes `scheme` back; Rejected leaves the caller's scheme as it was.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <functional>
#include <optional>

#include "forecast/prediction_analysis.h"

namespace luvaro {

class Tf_mlszh_set final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_mlszh_set(QWidget* parent = nullptr);

    tmlszh_fa scheme;

    QLineEdit* e_fa_name = nullptr;
    QListWidget* lb_mlszh = nullptr;
    QPushButton *b_add = nullptr, *b_modify = nullptr, *b_delete = nullptr, *b_up = nullptr, *b_down = nullptr,
                *b_copy = nullptr, *b_clear = nullptr;
    QRadioButton* rb_mls = nullptr;
    QComboBox* cb_mlszh_index = nullptr;
    QRadioButton* rb_gss = nullptr;
    QGroupBox* gb_gss = nullptr;
    QLineEdit* e_gs_caption = nullptr;
    QLineEdit* e_gs_code = nullptr;
    QPushButton* Button3 = nullptr;
    QRadioButton *rb_bdws = nullptr, *rb_zbsz = nullptr, *rb_dd = nullptr, *rb_zbdz = nullptr;
    QCheckBox* cb_show_ws = nullptr;
    QComboBox* combo_show_ws = nullptr;
    QComboBox* combo_justify = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

    // How an indicator item gets its indicator and range; replaced by tests.
    // Nothing means the user cancelled.
    struct indicator_choice {
        std::string code;
        std::string caption;
    };
    std::function<std::optional<indicator_choice>()> choose_indicator;
    std::function<std::optional<std::pair<std::int32_t, std::int32_t>>(std::int32_t lo, std::int32_t hi, bool can_cancel)>
        choose_range;

    // Seeded once, so items added in the same second differ.
    random_formula_source random{0};

    void DescribeItems();
    void b_addClick();
    void b_modifyClick();
    void b_deleteClick();
    void b_upClick();
    void b_downClick();
    void b_copyClick();
    void b_clearClick();
    void lb_mlszhClick();
    void Button3Click();
    // 确定: refuses a blank scheme name, else closes with Accepted.
    void b_okClick();
    // Empties name, formula code and items (增加).
    void prepare_new();
    // Loads a scheme (修改).
    void prepare_edit(const tmlszh_fa& s);

private:
    std::uint8_t chosen_category() const;
    std::vector<int> selected_rows() const;
    void select_only(int row);
};

}  // namespace luvaro
