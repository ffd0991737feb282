#pragma once
// The page 预测集锦 (Tf_predict): magic kill schemes (魔力定杀组合), dan
// groups (魔力胆组) and break groups (魔力断组) over the working history. The
// runs are run_magic_kill, run_dan_groups and run_break_groups of
// forecast/prediction_analysis.h; this window shows their grids.
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <set>
#include <string>

#include "combination/condition_groups.h"
#include "forecast/prediction_analysis.h"
#include "platform/ui/module_window.h"

namespace luvaro {

class Tf_mlszh_set;
class Tf_fwfs;

// A result grid with the colours of its page.
class prediction_grid_model final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class page { magic, dan, brk };
    explicit prediction_grid_model(page p, QObject* parent = nullptr);

    // drawn: each history row's drawn numbers, for the dan group cells.
    void set_grid(prediction_grid g, std::int32_t d, std::vector<series_point> drawn = {});
    const prediction_grid& grid() const { return grid_; }
    std::int32_t history_rows() const { return d_; }
    // A dan group cell number by number (empty for any other cell).
    std::vector<dan_glyph> glyphs(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    page page_;
    prediction_grid grid_;
    std::int32_t d_ = 0;
    std::vector<series_point> drawn_;
};

class Tf_predict final : public module_window {
    Q_OBJECT
public:
    explicit Tf_predict(QWidget* parent);
    ~Tf_predict() override;

    std::int32_t current_scheme = -1;
    std::int32_t popup_col = 0;
    std::int32_t popup_row = 0;

    QTabWidget* pc_predict = nullptr;
    QWidget* ts_mlszh = nullptr;
    QWidget* ts_mldz = nullptr;
    QWidget* ts_dz = nullptr;
    QProgressBar* pb_predict = nullptr;
    QTableView* sg_mlszh = nullptr;
    QTableView* sg_mldz = nullptr;
    QTableView* sg_dz = nullptr;
    prediction_grid_model* mlszh_model = nullptr;
    prediction_grid_model* mldz_model = nullptr;
    prediction_grid_model* dz_model = nullptr;

    QListWidget* lb_mlszh = nullptr;
    // Over the grid while there is no scheme: how to start.
    QLabel* l_mlszh_empty = nullptr;
    // On 魔力断组 while the game or play way cannot run it: why, on the page.
    QLabel* l_dz_refused = nullptr;
    QPushButton *b_mlszh_addfa = nullptr, *b_mlszh_modifyfa = nullptr, *b_mlszh_delete = nullptr,
                *b_mlszh_up = nullptr, *b_mlszh_down = nullptr, *b_gl = nullptr;
    QMenu* pm_mlszh_fa = nullptr;
    QAction *n_mlszh_clear = nullptr, *N_mlszh_addaclone = nullptr, *n_mlszh_clone = nullptr;
    QComboBox* cb_mlszh_qsq = nullptr;
    QListWidget* clb_mlszh = nullptr;
    QPushButton *b_mlszh_start = nullptr, *b_mlszh_history = nullptr, *b_mlszh_tjz = nullptr, *b_mlszh_dtj = nullptr,
                *b_mlszh_yhfa = nullptr, *b_mlsz_yhfa_gss = nullptr;
    QCheckBox* cb_mlszh_showzbz = nullptr;
    QMenu* pm_mlszh = nullptr;
    QMenu* pm_mldz = nullptr;
    QAction* n_mldz_tj = nullptr;
    QAction* n_mldz_sjfx = nullptr;
    QMenu* pm_dz = nullptr;
    QAction* n_dz_tj = nullptr;
    QAction* n_mlszh_tj = nullptr;

    QComboBox *cb_mldz_qsq = nullptr, *cb_mldz_faz_from = nullptr, *cb_mldz_faz_to = nullptr, *cb_mldz_dzgs = nullptr;
    QCheckBox* cb_mldz_onlyone = nullptr;
    QPushButton *b_mldz_start = nullptr, *b_mldz_history_rc = nullptr, *b_mldz_tjz = nullptr, *b_mldz_dtj = nullptr;
    QComboBox *cb_dz_qsq = nullptr, *cb_faz_from = nullptr, *cb_faz_to = nullptr;
    QPushButton *b_dz_start = nullptr, *b_dz_history_rc = nullptr, *b_dz_tjz = nullptr, *b_dz_dtj = nullptr;

    // The scheme editor; made with the window.
    Tf_mlszh_set* f_mlszh_set = nullptr;
    // Shows the editor modally; replaced by tests. True on 确定.
    std::function<bool(Tf_mlszh_set&)> show_editor;

    void WMDataChanged();
    // Another game: the schemes of the new game listed, the pages' results emptied.
    void WMGameChanged();
    void receive(change_message message) override;

    void lb_mlszhClick();
    void clb_mlszhClickCheck();
    void b_mlszh_addfaClick();
    void b_mlszh_modifyfaClick();
    void b_mlszh_deleteClick();
    void b_mlszh_upClick();
    void b_mlszh_downClick();
    void n_mlszh_clearClick();
    void N_mlszh_addacloneClick();
    void n_mlszh_cloneClick();
    void b_mlszh_startClick();
    // "当前魔力定杀形成条件": the forecast of the item under popup_col becomes
    // one condition of the builder's custom-indicator list.
    void n_mlszh_tjClick();
    // "形成条件组": the forecast of every item or scheme of the page's last
    // run as one condition group of the builder, through the group dialog.
    void b_mlszh_tjzClick();
    // "当前方案形成条件" of the dan page: the forecast dan group of the scheme
    // under popup_col (columns 0 to 2 count as the first) to the builder's
    // value choice.
    void n_mldz_tjClick();
    // Hands a condition to the builder's value choice; replaced by tests.
    std::function<void(const std::string& code, const std::string& name)> add_to_builder;
    void b_mldz_tjzClick();
    void b_dz_tjzClick();
    // Shows the group dialog over these members; the group on OK. Replaced
    // by tests.
    std::function<std::optional<condition_group>(std::vector<group_member>)> group_dialog;
    void b_mldz_startClick();
    void b_dz_startClick();

    // "历史容错" of the three pages: the wrong count per history row of the
    // page's last run, charted in the indicator analysis view.
    void b_mlszh_historyClick();
    void b_mldz_history_rcClick();
    void b_dz_history_rcClick();
    // "当前列数据分析": the dan page's status or hit column under popup_col.
    void n_mldz_sjfxClick();
    // Shows the analysis view on the series standing in the working history
    // (value range lo..hi) and returns when it closes; replaced by tests.
    std::function<void(const std::string& caption, std::int32_t lo, std::int32_t hi)> series_view;
    // "当前方案形成条件" of the break page: the forecast groups of the scheme
    // under popup_col, as corrected in f_fwfs, become one condition of the
    // builder's custom-indicator list.
    void n_dz_tjClick();
    Tf_fwfs* f_fwfs = nullptr;
    // Shows f_fwfs modally; replaced by tests. True on 确定.
    std::function<bool(Tf_fwfs&)> show_fwfs;

    // The scheme list lines again, the current one selected, its items listed.
    void relist_schemes();

protected:
    void refresh_active_page() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void list_items();
    void clear_runs();
    // The start issue typed or chosen in combo; nothing (after a message)
    // when it is not a number.
    std::optional<std::int32_t> start_issue(QComboBox* combo);
    std::optional<std::pair<std::int32_t, std::int32_t>> scheme_range(QComboBox* from, QComboBox* to);
    // True when a scheme of 方案编辑 is chosen; else says what is missing.
    bool scheme_chosen() const;
    prediction_progress progress();
    // What a page's run says. While the pages follow a change message (one
    // switch sends several), each text is told once until the next game change.
    void tell(const std::string& text);
    bool following_change_ = false;
    // A tab merely opened: what its page says about itself stays on the page
    // (魔力断组's refusal in l_dz_refused), no message.
    bool opening_tab_ = false;
    std::set<std::string> told_since_change_;
    bool filling_ = false;
    // The issues of the three start-issue boxes, one list for all three.
    QStringListModel* start_issues_ = nullptr;
    // What the last magic kill run proposed for the next draw, per enabled item.
    std::vector<tmlszh_fa_data> run_items_;
    std::vector<std::int32_t> run_forecast_;
    std::vector<std::string> run_headers_;
    // The forecast conditions of the last dan and break runs.
    std::vector<prediction_condition> dan_forecast_;
    std::vector<prediction_condition> break_forecast_;
    // The last runs, which the series and conditions read.
    std::optional<magic_kill_result> magic_run_;
    std::optional<group_result> dan_run_;
    std::optional<group_result> break_run_;
    // The texts of the boxes each of those runs read, and whether the boxes
    // still show them (else the run is made again, or refused, first).
    QString dan_run_boxes_;
    QString break_run_boxes_;
    QString dan_boxes() const;
    QString break_boxes() const;
    bool dan_run_current();
    bool break_run_current();
    // The series in place of the working history while series_view shows it.
    void chart(const prediction_series& series);
    // items: for the magic kill page, the run's item (index into run_items_)
    // of each condition, whose 指标杀值 lines get "（滤除：v）"; empty elsewhere.
    void store_group(const std::vector<prediction_condition>& conditions, const std::vector<std::size_t>& items = {});
};

extern Tf_predict* f_predict;

}  // namespace luvaro
