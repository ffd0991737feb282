#pragma once
// The dialog 单个公式搜索 / 优化方案 of the panels 蓝码杀号, 副区定胆 and 红码杀尾:
// its settings, then 开始生成 runs the formula search (dankill/dankill_search.h)
// in steps of its timer on the user-interface thread, pb1 counting the kept
// formulas, until enough are kept or 停止生成; 应用 hands the kept formulas
// back (modal result 1), 取消 nothing (2).
#include <QDialog>
#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dankill/dankill_search.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;

namespace luvaro {

class Tf_scfa final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_scfa(QWidget* parent);
    ~Tf_scfa() override;

    // Set by the caller before showing.
    int scfa_mode = 0;   // 0 one formula, 1 a scheme
    int scfa_panel = 4;  // 1 蓝码杀号, 3 副区定胆, 4 红码杀尾
    // The formulas wanted; after 应用 the formulas handed back.
    int scfa_result_count = 1;
    std::vector<std::string> scfa_results;
    int scfa_made_count = 0;

    QRadioButton* rb_randsc = nullptr;  // 随机生成
    QRadioButton* rb_sssc = nullptr;    // 搜索生成
    QComboBox* cb_gszb = nullptr;
    QPushButton* b_gszb_select = nullptr;
    QCheckBox* cb_quick = nullptr;
    QLineEdit* e_hsqs = nullptr;
    QLineEdit* e_qzfrom = nullptr;
    QLineEdit* e_qzto = nullptr;
    QComboBox* cb_ssfw_from = nullptr;
    QComboBox* cb_ssfw_to = nullptr;
    QLineEdit* e_mbzqlfrom = nullptr;
    QLineEdit* e_mbzqlto = nullptr;
    QCheckBox* cb_fags_lastlc = nullptr;
    QComboBox* combo_fags_lastlc = nullptr;
    QComboBox* combo_fags_lastlc_gsgs = nullptr;
    QCheckBox* cb_contwrong = nullptr;
    QComboBox* combo_contwrong = nullptr;
    QCheckBox* cb_fa_contwrong = nullptr;
    QComboBox* combo_fa_contwrong = nullptr;
    QComboBox* cb_gsgs = nullptr;
    QCheckBox* cb_wronggs_per_qs = nullptr;
    QComboBox* combo_wronggs_per_qs = nullptr;
    QComboBox* combo_wronggs_gsgs = nullptr;
    QComboBox* combo_yhcount = nullptr;
    QLineEdit* e_contwrong = nullptr;  // what the search has done
    QPushButton* b_beginsc = nullptr;
    QPushButton* b_apply = nullptr;
    QPushButton* b_cancel = nullptr;
    QProgressBar* pb1 = nullptr;
    QTimer* Timer1 = nullptr;

    // The seed of each search: from the clock unless a test puts its own here.
    std::function<std::uint32_t()> make_seed;

    bool running() const { return running_; }

    void rb_randscClick();
    void cb_contwrongClick();
    void cb_fa_contwrongClick();
    void cb_fags_lastlcClick();
    void cb_wronggs_per_qsClick();
    void b_gszb_selectClick();
    void b_beginscClick();
    void Timer1Timer();
    void b_applyClick();
    void StopSearch();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape does not end the dialog while it searches.
    void reject() override;

private:
    void start_search();
    void enable_settings(bool enabled);
    void show_progress();

    bool running_ = false;
    std::unique_ptr<scheme_search> search_;
    QElapsedTimer clock_;
    std::vector<QWidget*> scheme_only_;
};

// The one dialog, created on first use.
extern Tf_scfa* f_scfa;
Tf_scfa& scheme_search_dialog();

}  // namespace luvaro
