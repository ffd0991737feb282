#pragma once
// 方案综合: the ten schemes of a panel compared at one issue (方案比较) and
// the chosen schemes side by side from a start issue (方案组合), computed by
// the panels' kernels (dankill/scheme_compare.h) in steps under the wait
// window; Tf_fazh_set chooses the schemes of 方案组合.
#include <QDialog>
#include <QWidget>
#include <functional>

#include "dankill/scheme_compare.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;

namespace luvaro {

class Tf_tdsh;
class dankill_grid_model;

// 方案组合设置: the schemes in use and those left out.
class Tf_fazh_set final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_fazh_set(QWidget* parent = nullptr);

    void b_leftClick();   // "<<": the chosen unused scheme goes to the end of those in use
    void b_rightClick();  // ">>": the chosen scheme in use leaves, unless it is the last
    // The schemes in use, in list order.
    std::vector<int> schemes() const;
    // Closing in any way is OK.
    void done(int result) override;

    QListWidget* lb_using = nullptr;
    QListWidget* lb_usable = nullptr;
    QPushButton* b_left = nullptr;
    QPushButton* b_right = nullptr;
    QPushButton* b_close = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class Tf_fazh final : public QWidget {
    Q_OBJECT
public:
    explicit Tf_fazh(QWidget* parent = nullptr);
    ~Tf_fazh() override;

    // Fills the issue boxes from the history and runs the visible page.
    void FormShow();
    // After a game switch or a new history: the issue boxes of the history in
    // force and both grids empty until 更新.
    void data_replaced();
    void RefreshComparison();
    void RefreshCombination();
    // The settings a page shows.
    scheme_settings settings(bool combination) const;

    QTabWidget* PageControl1 = nullptr;
    QWidget* ts_fabj = nullptr;
    QWidget* ts_fazh = nullptr;
    // 方案比较
    QComboBox* cb_fabj_ycq = nullptr;
    QLineEdit* e_fabj_ycq = nullptr;
    QComboBox* cb_fabj_style = nullptr;
    QComboBox* cb_fabj_gsgs = nullptr;
    QComboBox* cb_fabj_lbxs = nullptr;
    QLineEdit* e_fabj_zbm = nullptr;
    QLineEdit* e_fabj_zbz = nullptr;
    QPushButton* b_fabj_refresh = nullptr;
    QPushButton* b_fabj_fazhset = nullptr;
    QPushButton* b_fabj_filtercond = nullptr;
    QPushButton* b_fabj_selfzb_filter = nullptr;
    QPushButton* Button1 = nullptr;  // 导出数据至Excel
    QTableView* sg_fabj = nullptr;
    dankill_grid_model* fabj_model = nullptr;
    // 方案组合
    QComboBox* cb_fazh_style = nullptr;
    QComboBox* cb_fazh_gsgs = nullptr;
    QComboBox* cb_fazh_lbxs = nullptr;
    QComboBox* cb_fazh_qsq = nullptr;
    QComboBox* cb_fazh_width = nullptr;
    QComboBox* cb_fazh_lastwidth = nullptr;
    QLineEdit* e_fazh_zbm = nullptr;
    QPushButton* b_fazh_refresh = nullptr;
    QPushButton* b_fazh_fazhset = nullptr;
    QPushButton* b_fazh_filtercond = nullptr;
    QPushButton* b_fazh_selfzb_filter = nullptr;
    QPushButton* Button2 = nullptr;  // 导出数据至Excel
    QTableView* sg_fazh = nullptr;
    dankill_grid_model* fazh_model = nullptr;
    Tf_fazh_set* f_fazh_set = nullptr;

    // The exports: each page's rows as a workbook at workbook_path(),
    // opened with the desktop's program.
    void Button1Click();
    void Button2Click();
    std::function<std::string()> workbook_path;

    // For tests: how many refreshes completed.
    int completed_refreshes() const { return completed_; }

private:
    QWidget* build_page(bool combination);
    void fill_issues();
    void style_changed(bool combination);
    void count_changed(bool combination);
    void order_changed(bool combination);
    void ycq_changed();
    void choose_schemes();
    void custom_filter(bool combination);
    void apply_widths();
    void export_rows(const std::vector<std::vector<std::string>>& rows);
    // Runs job in steps under the wait window; false when stopped or refused.
    bool run_with_wait(const std::function<bool(const run_observer&)>& job);

    bool loading_ = false;
    // The main numbers of the 分析期号's draw as the list items are judged
    // against them; empty at 预测期.
    std::string fabj_drawn_;
    bool running_ = false;
    int completed_ = 0;
};

extern Tf_fazh* f_fazh;

// 方案综合 of the panels' menus: the window over the dan and kill window.
void show_scheme_window(Tf_tdsh& w);

}  // namespace luvaro
