#pragma once
// The page 定胆杀号, "提胆与杀号": eight panels of formula schemes, each run as
// a backtest over the history from a start issue (dankill/dankill_kernels.h),
// its grid filled from the run. The window only reads its boxes, runs the
// kernel under the wait window and shows the grid.
#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <set>

#include "dankill/dankill_kernels.h"
#include "platform/ui/module_window.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QStringListModel;
class QTableView;

namespace luvaro {

// A panel's grid as a table model: the cells as the kernel laid them out.
class dankill_grid_model final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit dankill_grid_model(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void show_grid(grid_model grid);
    const grid_model& grid() const { return grid_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    grid_model grid_;
};

// The controls of one panel; the xtjs and selfsh members are null elsewhere.
struct dankill_panel {
    panel_kind kind = panel_kind::hmsh;
    QWidget* sheet = nullptr;
    QComboBox* cb_fa = nullptr;
    QComboBox* cb_gsgs = nullptr;
    QComboBox* cb_shgs = nullptr;  // the formula selector
    QLineEdit* e_formula = nullptr;
    // The scheme and 1-based slot whose formula the editor shows (-1: none
    // yet); 确认修改 stores the editor there and nowhere else.
    int shown_scheme = -1;
    int shown_slot = -1;
    QComboBox* cb_qsq = nullptr;
    QComboBox* cb_lbxs = nullptr;      // not ddtj
    QComboBox* cb_ddtj_style = nullptr;  // ddtj only
    QPushButton* b_start = nullptr;
    QPushButton* b_save = nullptr;
    QPushButton* b_fzsr = nullptr;
    QPushButton* b_more = nullptr;
    QPushButton* b_gsss = nullptr;      // 单个公式搜索 (xtjs: in its menu)
    QPushButton* b_rebuildfa = nullptr;  // 优化当前方案
    QMenu* pm = nullptr;
    QTableView* sg = nullptr;
    dankill_grid_model* model = nullptr;
    QPlainTextEdit* m_hm = nullptr;
    // The row the memo lists, counted from the grid's last (-1: the hint).
    int listed_from_end = -1;
    QProgressBar* pb = nullptr;
    // xtjs
    QButtonGroup* shapes = nullptr;
    QComboBox* combo_xtjs_zb = nullptr;
    QComboBox* combo_xtjs_2m = nullptr;
    QPushButton* b_xtjs_zbchoose = nullptr;
    // selfsh
    QLineEdit* e_selfsh_zb = nullptr;
    QLineEdit* e_selfsh_zb_caption = nullptr;
    QLineEdit* e_qzfrom = nullptr;
    QLineEdit* e_qzto = nullptr;
    // 收集当前公式, 导入公式文件, 保存公式组 and the export (null on xtjs, whose menu holds them).
    QPushButton* b_collect = nullptr;
    QPushButton* b_dr = nullptr;
    QPushButton* b_savegsz = nullptr;
    QPushButton* b_export = nullptr;
    QPushButton* b_selfsh_load = nullptr;  // 载入指标杀值
    QPushButton* b_selfgs_gene = nullptr;  // 产生指标杀值
    // hmsh: the statistics dialogs
    QPushButton* b_hmsh_tj = nullptr;
    QPushButton* b_hmsh_dctj = nullptr;
    // One row under the editor holds the panel's further command buttons.
    QHBoxLayout* command_row = nullptr;
    // The last run's typed results.
    std::optional<panel_run_result> result;
};

// Adds a button to the panel's command row, left of its closing stretch.
inline void add_panel_command(dankill_panel& pn, QPushButton* b) {
    pn.command_row->insertWidget(pn.command_row->count() - 1, b);
}

class Tf_tdsh final : public module_window {
    Q_OBJECT
public:
    // The main window builds the panels when the page first shows (first_use):
    // eight panels of boxes and grids are much of the program's start-up.
    // Reading a panel builds them too.
    enum class build_time { now, first_use };
    explicit Tf_tdsh(QWidget* parent, build_time when = build_time::now);
    ~Tf_tdsh() override;

    QTabWidget* pc_tdsh = nullptr;  // null until the panels are built
    dankill_panel& panel(panel_kind p) {
        ensure_built();
        return panels_[static_cast<std::size_t>(p)];
    }
    void ensure_built() {
        if (!built_) build_content();
    }
    bool content_built() const { return built_; }
    // The panels, with points between them.
    void build_before_showing() override;

    // The selfsh panel's indicator (set by loading a kill set).
    std::string selfsh_code;
    std::int32_t selfsh_from = 0;
    std::int32_t selfsh_to = 0;
    // The kill set loaded last; 确认修改 rewrites it.
    std::string selfsh_file;
    // Whether a kill set is loaded: what 自定义杀's commands wait for.
    bool kill_set_loaded() const { return !selfsh_file.empty(); }
    // Reads a kill set into the selfsh panel and runs it; a bad file changes
    // nothing and says which line is wrong. False when it was refused.
    bool load_kill_set(const std::string& path);
    // 多期统计 and 随机统计演绎 of the hmsh panel.
    void open_statistics();
    void open_random_statistics();

    // Schemes of every panel for the current game; messages of unreadable files.
    void LoadSchemes();
    void LoadDdtjSchemes();
    void LoadShapeSchemes();
    // The shape panel's choice: the checked shape, the common indicator's
    // line as xtjs_zb.txt holds it, the 二码 code.
    shape_choice current_shape() const;
    // Runs the panel's backtest and shows it; false when it was refused,
    // stopped or ran nothing. A scheme with no formula says so on the page;
    // `asked` (a command the player pressed needs the run) says it in a
    // message as well.
    bool analyse(panel_kind p, bool asked = false);

    // The box values of tdsh_panel_settings into the boxes (panels not built
    // yet take them when they are).
    void apply_panel_settings();

    void receive(change_message message) override;

    // Formula collection, formula sets, exports and the common indicators.
    void collect_formula(panel_kind p);
    void import_formulas(panel_kind p);
    void save_formula_group(panel_kind p);
    void export_grid(panel_kind p);
    void edit_common_indicators();

    // For tests: how many runs completed.
    int completed_runs() const { return completed_runs_; }

protected:
    void refresh_active_page() override;
    void showEvent(QShowEvent* event) override;

private:
    void build_content();
    void build_panel(panel_kind p);
    void fill_start_issues();
    void apply_game_rule();
    // The shape choice the current game offers (the digit shapes only on a
    // game of three digits) and the common indicators in its words.
    void apply_game_shapes();
    // The lines of xtjs_zb.txt into the common-indicator box, each shown in
    // the game's words and kept whole as its item's data.
    // keep_choice: the line chosen stays chosen when the box still offers it.
    void fill_common_indicators(const std::vector<std::string>& lines, bool keep_choice = false);
    // The lines of the common-indicator list as last read: the box offers
    // those of the play way in force and is filled again when it changes.
    std::vector<std::string> zb_lines_;
    void refill_selector(dankill_panel& pn);
    // Lists a row of the grid in the memo; false (memo unchanged) for a row
    // that lists nothing.
    bool list_row(dankill_panel& pn, int row);
    // After a run: the memo lists the same row of the new grid, or the hint.
    void relist(dankill_panel& pn);
    // No run shown: an empty grid and the hint.
    void clear_run(dankill_panel& pn);
    // The panel's menu (pm; pm1 on the shape panel) and its commands.
    void build_menu(dankill_panel& pn);
    void build_collect_commands(dankill_panel& pn);
    void sort_formulas(panel_kind p, bool by_frequency);
    void randomise_all(panel_kind p);
    // 单个公式搜索 (one slot) and 优化当前方案 (the slots of the current scheme).
    void search_formulas(panel_kind p, bool whole_scheme);
    void wire_search_buttons(dankill_panel& pn);
    // The values the panel's formulas give now (the shape's range may raise).
    std::pair<std::int32_t, std::int32_t> value_range(panel_kind p) const;
    void show_formula(dankill_panel& pn);
    // 确认修改: the editor's formula into the slot it shows, refused (the box
    // marked, nothing stored or written) when it does not compile or the
    // selector names another slot.
    void store_formula(dankill_panel& pn);
    // The panel's table as it stands written to its file, then a run: what
    // the commands that rearrange or fill whole schemes end with.
    void save_and_rerun(dankill_panel& pn);
    // Whether the start-issue box names an issue of the history; marks it
    // and says so when not. An empty history has none to name.
    bool start_issue_reads(dankill_panel& pn);
    // Writes panel p's formula table where it is kept (raises on failure).
    void save_formula_table(panel_kind p);
    void assist_input(dankill_panel& pn);
    void write_back_settings(panel_kind p);
    void gsgs_changed(dankill_panel& pn);
    // 公式序号 typed and confirmed: the formula of that slot, or a refusal.
    void shgs_changed(dankill_panel& pn);
    // Says 公式个数 does not read and marks it.
    void refuse_count(dankill_panel& pn);
    // The slots 公式序号 may name: a scheme's, ddtj's by its base type.
    int formula_slots(const dankill_panel& pn) const;
    void request_run(panel_kind p, bool asked = false);
    scheme_selection current_selection() const;
    bool run_with_wait(dankill_panel& pn, const panel_run_input& in);

    bool built_ = false;
    std::array<dankill_panel, panel_count> panels_{};
    // The issues of the history, one list that the eight start-issue boxes share.
    QStringListModel* start_issues_ = nullptr;
    bool running_ = false;
    bool stop_running_ = false;
    std::optional<panel_kind> pending_;
    bool loading_ = false;  // boxes being set by the program: no runs
    bool no_rerun_ = false;
    int completed_runs_ = 0;
    bool typed_issue_pending_ = false;
};

extern Tf_tdsh* f_tdsh;

// Where a panel's workbook is written (caption: the panel's tab); tests replace it.
extern std::function<std::string(const std::string& caption)> dankill_workbook_path;

}  // namespace luvaro
