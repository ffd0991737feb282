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
#include <QSplitter>
#include <QTabWidget>
#include <QWidget>
#include <optional>

#include "forecast/chase_plans.h"
#include "forecast/plan_bets.h"
#include "forecast/plan_search.h"
#include "platform/ui/module_window.h"
#include "platform/ui/number_box.h"

namespace luvaro {

class Tf_qh;
class Tf_zq_lczh;
class Tf_jqys;
class Tf_zh_gs;
class Tf_zhgl_searchgs;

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
    number_box* e_ssjh_qs = nullptr;
    QComboBox* combo_ssjh_fa = nullptr;
    QLineEdit* e_ssjh_gs = nullptr;
    number_box* e_ssjh_hmgs = nullptr;
    number_box* e_ssjh_zq = nullptr;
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
    // 计划组号结果处理
    QMenu* pm_result = nullptr;
    QAction* n_dtoz = nullptr;
    QAction* n_ztod = nullptr;
    QAction* n_copyzh = nullptr;
    QAction* n_savezh = nullptr;
    QAction* n_loadzh = nullptr;
    QAction* n_printzh = nullptr;
    QAction* n_zh_gs = nullptr;
    QAction* n_zq_lczh = nullptr;
    QAction* n_zq_clearzh = nullptr;
    QAction* n_jqys = nullptr;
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
    // 智能搜索公式: the search dialog for the selected item; its formula is applied.
    void b_ssjh_searchClick();
    // The source of random formulas (clock-seeded on first use; tests set one).
    uniform_source random_source;
    Tf_zhgl_searchgs* searchgs_ = nullptr;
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

    // The bet panel: the bets, per_row a line, and their count.
    void ShowBets(const std::vector<std::string>& bets);
    // The runs of position_count digits of the panel.
    std::vector<std::string> CollectResultBets() const;
    // 预测转至过滤: the forecast as a condition of the combination builder.
    void b_condClick();
    // 预测形成组号: the bets of the forecast into the panel.
    void b_yctozhClick();
    void n_dtozClick();
    void n_ztodClick();
    void n_copyzhClick();
    void n_savezhClick();
    void n_loadzhClick();
    void n_printzhClick();
    void n_zh_gsClick();
    void n_zq_lczhClick();
    void n_zq_clearzhClick();
    void n_jqysClick();
    // The panel's lines to path (through a temporary file); false with a message.
    bool save_bets(const std::string& path);
    // The bets of a text file into the panel; false with a message.
    bool load_bets(const std::string& path);

    // What the last replay left: the plan for the next draw.
    const plan_run_result& last_run() const { return last_run_; }

    void receive(change_message message) override;

protected:
    void refresh_active_page() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The plan in force for the selected item, if a run left one.
    std::optional<plan_forecast> current_forecast() const;
    // The tab's inputs stored into the selected item and its replay settings.
    std::optional<plan_run_settings> item_settings();
    // The three counts as shown: false when one is refused (told, marked).
    bool read_counts();
    // Collects the panel's bets for a command; none found: says so and the
    // panel stays (lotto bets hold no runs of position_count digits).
    std::optional<std::vector<std::string>> bets_for_command();
    // Connects the input controls; signals blocked while an item is shown.
    void wire();
    bool showing_item_ = false;
    // The builder's small dialogs, made on first use.
    Tf_zq_lczh* zq_lczh_ = nullptr;
    Tf_jqys* jqys_ = nullptr;
    Tf_zh_gs* zh_gs_ = nullptr;
    plan_run_result last_run_;
};

extern Tf_zhgl* f_zhgl;

}  // namespace luvaro
