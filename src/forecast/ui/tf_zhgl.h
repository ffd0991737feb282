#pragma once
// The page 追号攻略 (Tf_zhgl): the chase plans of the current game on the tab
// 搜索计划 — the plan items on the left, the report of the selected item's
// replay in the middle, the bets of its forecast on the right, the item's
// inputs and the commands above. The replay itself is RunPlan of
// forecast/chase_plans.h.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QWidget>
#include <optional>

#include "forecast/chase_plans.h"
#include "platform/ui/module_window.h"

namespace luvaro {

class Tf_qh;

class Tf_zhgl final : public module_window {
    Q_OBJECT
public:
    explicit Tf_zhgl(QWidget* parent);
    ~Tf_zhgl() override;

    QTabWidget* pc_zhgl = nullptr;
    QWidget* ts_ssjh = nullptr;  // 搜索计划
    QListWidget* lb_ssjh_item_style = nullptr;
    QSplitter* Splitter1 = nullptr;
    QPlainTextEdit* m_ssjh = nullptr;
    QWidget* p_zh_result = nullptr;
    QPlainTextEdit* m_zh_result = nullptr;
    QLabel* l_zh_count = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QSpinBox* e_ssjh_qs = nullptr;
    QComboBox* combo_ssjh_fa = nullptr;
    QLineEdit* e_ssjh_gs = nullptr;
    QSpinBox* e_ssjh_hmgs = nullptr;
    QSpinBox* e_ssjh_zq = nullptr;
    QComboBox* combo_ssjh_style = nullptr;
    QCheckBox* cb_ssjh_sort = nullptr;
    QCheckBox* cb_ssjh_fix_qsq = nullptr;
    QLineEdit* e_ssjh_fix_qsq = nullptr;
    QCheckBox* cb_ssjh_nolong = nullptr;
    QCheckBox* cb_ssjh_getzh = nullptr;
    QPushButton* b_ssjh_apply = nullptr;
    QPushButton* b_ssjh_savegs = nullptr;
    QPushButton* b_ssjh_loadgs = nullptr;
    QPushButton* b_ssjh_search = nullptr;
    QPushButton* b_ssjh_rand = nullptr;
    QPushButton* b_ssjh_scwz = nullptr;
    QPushButton* b_ssjh_editor = nullptr;
    QPushButton* b_cond = nullptr;
    QPushButton* b_ssjh_more = nullptr;
    QMenu* pm = nullptr;
    QAction* n_ssjh_save_set = nullptr;
    QAction* n_ssjh_load_set = nullptr;
    Tf_qh* f_qh = nullptr;  // the issue picker of the fixed start, made on first use

    // The selected item's index in ssjh_items, if any.
    std::optional<int> selected_item() const;
    void select_item(int index);  // selects and runs the list's click handler

    void ShowItem();
    void RunPlan();
    void WMGameChanged();
    // Refills the item list from ssjh_items and selects item 0 (no run).
    void relist_items();

    void lb_ssjh_item_styleClick();
    void b_ssjh_applyClick();
    void b_ssjh_savegsClick();
    void b_ssjh_loadgsClick();
    void b_ssjh_editorClick();
    void b_ssjh_randClick();
    void e_ssjh_fix_qsqClick();
    void qs_changed();
    // Writes the report to path and opens it; false with a message on failure.
    bool write_report(const std::string& path);
    void b_ssjh_scwzClick();
    // The plan configuration file at path; false (with a message) when refused.
    bool save_plan_config(const std::string& path);
    bool load_plan_config(const std::string& path);
    void n_ssjh_save_setClick();
    void n_ssjh_load_setClick();

    // What the last replay left: the plan for the next draw.
    const plan_run_result& last_run() const { return last_run_; }

    void receive(change_message message) override;

protected:
    void refresh_active_page() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The hand-over of the forecast to the bet panel: built with the bet
    // commands; the replay calls it at its end.
    void forecast_to_bets();
    // Connects the input controls; signals blocked while an item is shown.
    void wire();
    bool showing_item_ = false;
    plan_run_result last_run_;
};

extern Tf_zhgl* f_zhgl;

}  // namespace luvaro
