#pragma once
// The dialog 公式搜索: tries one random formula after another, one per tick of
// its timer on the user-interface thread, until one's accuracy on the chosen
// panel lies within the target range; 应用 hands the formula in e_ssgs to the
// caller (modal result 1), 取消 ends with 2.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "analysis/formula_search.h"

namespace luvaro {

class Tf_searchgs final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_searchgs(QWidget* parent);
    ~Tf_searchgs() override;

    QComboBox* cb_gszb = nullptr;  // 公式所用指标
    QLineEdit* e_hsqs = nullptr;   // 回溯期数
    QLineEdit* e_qzfrom = nullptr;
    QLineEdit* e_qzto = nullptr;
    QLineEdit* e_mbzql = nullptr;
    QLineEdit* e_mbzqlto = nullptr;
    QComboBox* cb_ssfw_from = nullptr;
    QComboBox* cb_ssfw_to = nullptr;
    QCheckBox* cb_contwrong = nullptr;  // 允许最大连错
    QComboBox* combo_contwrong = nullptr;
    QCheckBox* cb_quick = nullptr;  // 加速
    QLineEdit* e_contwrong = nullptr;
    QLineEdit* e_xdzql = nullptr;  // 新的准确率
    QLineEdit* e_ssgs = nullptr;   // 搜索到的公式
    QPushButton* b_beginss = nullptr;
    QPushButton* b_apply = nullptr;
    QPushButton* b_cancel = nullptr;
    QTimer* Timer1 = nullptr;

    // The panel whose rule judges the candidates (the dan and kill window's
    // active panel); kept until changed.
    judging_rule rule;

    // A new source of coefficients for each search; seeded once from the
    // clock unless a test puts its own here.
    std::function<coefficient_source()> make_coefficients;

    // Takes the panel and shows the dialog modally: 1 after 应用, 2 after 取消.
    int run(const judging_rule& panel);

    bool running() const { return running_; }

    void b_beginssClick();
    // 应用: ends the dialog with 1 when every box reads as 开始搜索 reads it;
    // else the box at fault is marked and the dialog stays open.
    void b_applyClick();
    void Timer1Timer();
    void cb_contwrongClick();

protected:
    void showEvent(QShowEvent* event) override;
    // cb_gszb: the indicators of the game and play way in force.
    void fill_indicators();
    // Escape does not end the dialog while it searches.
    void reject() override;

private:
    // The settings as the boxes give them; a refusal marks its box and is told.
    settings_reading read_settings();
    void start_search();
    void stop_search();
    // The controls the search holds still while it runs.
    void enable_settings(bool enabled);

    bool running_ = false;
    std::unique_ptr<formula_search> search_;
};

// The formula search dialog, created on first use (null before).
extern Tf_searchgs* f_searchgs;
Tf_searchgs& formula_search_dialog();

}  // namespace luvaro
