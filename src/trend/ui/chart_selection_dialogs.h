#pragma once
// The selection dialogs of the vertical trend charts: "添加预测区数据"
// (Tf_addpredict), "当前数据集的出号设置" (Tf_sjq_selfcond) and the floating
// "提示" window (Tf_xhq_to_gl) that turns picked values into a builder
// condition. One instance each, made on first use; they keep their contents
// between showings.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "trend/chart_selection.h"

namespace luvaro {

class Tf_addpredict final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_addpredict(QWidget* parent = nullptr);
    QLineEdit* e_zh;  // the opener sets its input mask
    QListWidget* l_addpredict;
    QPushButton* b_ok;
    QPushButton* Button1;  // 取消
    QPushButton* Button2;  // 暂存
    QPushButton* Button3;  // 清除
    // Slots 1..9 (index 0 unused) and how many were read.
    std::array<std::int32_t, 10> numbers{};
    int number_count = 0;

    void b_okClick();
    // Writes the numbers read by 确定 as the prediction row of the working
    // history (in memory; the opener broadcasts the change).
    void write_prediction() const;

protected:
    void showEvent(QShowEvent* e) override;
};

class Tf_sjq_selfcond final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_sjq_selfcond(QWidget* parent = nullptr);
    QLineEdit* e_caption;
    QListWidget* clb_hm;
    QComboBox* combo_ws_sel;
    QPushButton *b_hm_all, *b_hm_clear, *b_hm_reverse;
    QListWidget* clb_gs;
    QCheckBox* cb_onlyone;
    QCheckBox* cb_selfcondrc;
    QPushButton* b_ok;
    QPushButton* Button1;  // 取消
    QPushButton* b_filterzs;
    std::vector<std::string> parts;  // the item's part formulas, set by the opener
    std::string cond_code;
    std::string cond_name;

    // The ticked numbers' texts, in list order.
    std::vector<std::string> ticked_numbers() const;
    std::string formula() const;
    std::string name() const;
    void combo_ws_selChange();
    void b_okClick();
    void b_filterzsClick();
};

class Tf_xhq_to_gl final : public QWidget {
    Q_OBJECT
public:
    explicit Tf_xhq_to_gl(QWidget* parent = nullptr);
    QLineEdit* e_zb;
    QLineEdit* e_qz;
    QCheckBox* cb_lc;  // 滤除
    QCheckBox* cb_rc;  // 容错
    QPushButton* b_add;
    QPushButton* Button1;  // 转过滤
    QPushButton* Button2;  // 取消
    std::string formula;
    std::string cond_name;
    std::int32_t clicked_value = 0;

    void b_addClick();
    // Appends the condition row and its line; true when added (the window closes).
    bool Button1Click();
};

// The prediction row's zones of the current game.
prediction_zones current_prediction_zones();

Tf_addpredict& addpredict_dialog();
Tf_sjq_selfcond& sjq_selfcond_dialog();
Tf_xhq_to_gl& xhq_to_gl_window();

}  // namespace luvaro
