#pragma once
// Tf_zh, "rizu": the combination builder's window. The settings group of a
// filter run, the command menu "过滤操作", the filter buttons and the result
// list with its pages and bet list files, and the page "常用指标" with the
// common-indicator table. The other condition pages are not part of it yet: a
// run judges the conditions the tables hold.
#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "combination/combination_builder.h"
#include "combination/condition_set_file.h"
#include "combination/result_list.h"
#include "combination/setting_changes.h"
#include "controls/s_grid.h"
#include "controls/ui/image_view.h"
#include "data/collections.h"
#include "platform/ui/module_window.h"

namespace luvaro {

class number_group_page;
class tail_group_page;
class Tf_tjfz;
class condition_set_commands;
class advanced_rows_page;
class common_indicator_page;
class custom_conditions_page;
class extend_links_page;
class two_zone_pages;

// The page of the result list that sg_zqresult shows: column 0 "序号", one
// column per position ("位1" ...), and "中奖情况" while prize_status_visible.
class result_list_model final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit result_list_model(combination_builder& builder, QObject* parent = nullptr);

    // Shows page result_page of the list as it is now.
    void show_page(const result_page_view& view);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    combination_builder& builder_;
    result_page_view view_;
    int positions_ = 0;
    std::vector<game_position> positions_named_;
    bool status_ = false;
};

// The page 组号 (the combination builder): conditions, the filter run and the bet list.
class Tf_zh final : public module_window {
    Q_OBJECT
public:
    // now: the pages are built with the window (what a test that reaches into
    // them wants); first_use: the program's start-up leaves them until the
    // page first shows or another window first needs them.
    enum class build_time { now, first_use };
    explicit Tf_zh(QWidget* parent, build_time when = build_time::now);
    ~Tf_zh() override;

    // Builds the pages if they are not built yet, caught up on what the
    // window heard meanwhile. The members below other than f_tjfz are null
    // until then.
    void ensure_built();
    // The pages, with points between them.
    void build_before_showing() override;
    bool content_built() const { return built_; }
    // Runs step once the pages are built (at once if they are).
    void when_built(std::function<void(Tf_zh&)> step);
    // Whether 总容错 is ticked (never before the pages are built).
    bool total_tolerance_on() const;
    // Shows line, that of the row just appended to selfzb_conds, in the list
    // of 自定义指标. Pages built now list the table, that row included, so
    // the line is added only to a list that existed before.
    void list_appended_self_condition(const QString& line);

    // Acts on WM_DATACHANGED, WM_GAMECHANGED and WM_SETTINGSLOADED whether
    // or not the window shows.
    void receive(change_message message) override;

    void OnDataChanged();
    void OnGameChanged();
    // The filter issue the player chose (from the list, or typed and taken
    // with Enter or on leaving the box): the listed rows no ticket can meet
    // under it are named at once.
    void filter_issue_chosen();
    void ResetConditions();
    void OnSettingsLoaded();

    // The common-indicator page.
    void LoadCommonIndicators();
    void DrawIndicatorTable();
    void i_loadzbMouseDown(point_i at);
    void tc_regularChange(int index);
    void sb_loadzb_vChange(int position);
    void sb_loadzb_hChange(int position);

    // The page "自定义指标": its list rebuilt from selfzb_conds, and the
    // export of a formula condition from another window.
    void RefreshSelfzbList();
    bool addforselfzb(const std::string& code, const std::string& caption);
    bool addforfqselfzb(const std::string& code, const std::string& caption);

    void b_filterClick();
    void b_contfilterClick();
    void n_clearpredictClick();
    void n_zq_clearzhClick();
    void N1Click();  // 保存组号
    void N2Click();  // 载入组号
    // A result list put in place from outside: its count, page 1 and 继续过滤.
    // Shows a page of the list with its columns sized to what they hold.
    void show_page(const result_page_view& view);
    void show_new_result_list();

    // Published for other windows: a tail group through Tf_wsset.
    void addforselfcond();
    void addforselfcond_ws();

    combination_builder& builder() { return *builder_; }
    filter_settings current_settings() const;

    // Condition sets: the window's options and every condition, written to
    // or read from a .zh file (a file that does not read changes nothing).
    // Saving raises io_error when the file cannot be written.
    bool SaveConditionSet(const std::string& name);
    bool LoadConditionSet(const std::string& name);
    // At exit: the conditions in force into exitset.zh, which holds those of
    // the last exit whatever it held before (a set of another game, or one
    // 载入上次退出前的过滤条件 refused this run). Only something that is no
    // regular file in its place stays as it is.
    bool SaveExitConditionSet();
    // Every condition page rebuilds what it shows from the builder's tables.
    void reload_condition_pages();
    // After a hand-over into one of the condition pages (出号设置, 出号设置(记事版),
    // 自定义指标): that page in front, its newest line chosen, and the window
    // scrolled (in whatever scroll area holds it) so that the tab bar and
    // that line are in view.
    void show_handed_over(QWidget* page);
    // 常规过滤 (false) or 继续过滤 (true) as the buttons run them; each run
    // that completes writes its conditions to the next history set.
    run_status run_filter(bool from_list);
    // Runs job under the stoppable wait window and shows what it gave; a run
    // that judged the conditions writes them to the next history set.
    run_status run_with_wait(const std::function<run_outcome(const run_observer&)>& job, bool judged_conditions);
    // The ring of the history sets written after each run, of the game
    // tjlq_game (a game switch starts it empty: another game's sets are not
    // its conditions).
    condition_set_ring tjlq;
    int tjlq_game = -1;
    // The commands of 过滤操作 beyond 重置.
    condition_set_commands* set_commands = nullptr;

    QTabWidget* PageControl2 = nullptr;
    QWidget* ts_loadzb = nullptr;  // "常用指标"
    QTabBar* tc_regular = nullptr;
    image_view* i_loadzb = nullptr;
    QScrollBar* sb_loadzb_v = nullptr;
    QScrollBar* sb_loadzb_h = nullptr;
    // The grid that lays out the indicator table.
    std::unique_ptr<t_s_grid> sg_loadzb;
    common_indicator_page* common_page = nullptr;
    custom_conditions_page* ts_zh_selfzb = nullptr;  // "自定义指标"
    advanced_rows_page* TabSheet1 = nullptr;         // "高级条件"

    QPushButton* b_gl = nullptr;
    QMenu* pm_gl = nullptr;
    QAction* N4 = nullptr;  // 重置
    QRadioButton* rb_dx = nullptr;
    QRadioButton* rb_zx = nullptr;
    QRadioButton* rb_z6 = nullptr;
    QRadioButton* rb_z3 = nullptr;
    QCheckBox* cb_rcnumlimit = nullptr;
    QComboBox* combo_rcnum_from = nullptr;
    QComboBox* combo_rcnum_to = nullptr;
    QCheckBox* cb_nothistory = nullptr;
    QCheckBox* cb_notequaldist = nullptr;
    QCheckBox* cb_specnext = nullptr;
    QPushButton* b_filter = nullptr;
    QPushButton* b_contfilter = nullptr;
    QComboBox* cb_glqh = nullptr;
    QLabel* m_zqkxhm = nullptr;  // the candidate numbers, hidden
    QTableView* sg_zqresult = nullptr;
    result_list_model* result_model = nullptr;
    QLabel* l_zh_pageinfo = nullptr;
    QLabel* l_zhgl_tzresult = nullptr;
    QPushButton* b_zh_firstpage = nullptr;
    QPushButton* b_zh_priorpage = nullptr;
    QPushButton* b_zh_nextpage = nullptr;
    QPushButton* b_zh_lastpage = nullptr;
    QMenu* pm_result = nullptr;
    number_group_page* ts_zh_selfcond = nullptr;   // "出号设置(记事版)" (number groups)
    tail_group_page* ts_zh_selfcond_ws = nullptr;  // "出号设置" (tail groups)
    Tf_tjfz* f_tjfz = nullptr;                     // "条件分组"

    // 机选组号, the hidden rotation controls, the tip and the page 扩展条件
    // (tf_zh_settings.cpp).
    // Memo1 as tall as its text at its width.
    void fit_hint_height();
    void rb_dxClick();
    void rb_xzjzClick();
    void cb_jxzhClick();
    // b_filter while 机选组号 is ticked: random bets, after a regular run
    // when 过滤后机选 is ticked.
    void run_random_bets();
    QRadioButton* rb_xzjz = nullptr;  // 旋转矩阵, hidden
    QComboBox* cb_xzjz = nullptr;     // hidden
    QCheckBox* cb_jxzh = nullptr;
    QLineEdit* me_jxzh = nullptr;
    QCheckBox* cb_glhjx = nullptr;
    QPushButton* b_xzsgl = nullptr;   // hidden
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* m_zqdm = nullptr;         // the banker numbers, hidden
    extend_links_page* ts_extend = nullptr;
    // The two-zone pages, a tab of PageControl2 for games with extra numbers.
    two_zone_pages* p_hmzh = nullptr;
    void ResetBluePanel();
    void ResetSecondaryPanel();
    // Draws the random bets; seeded from the clock (tests seed it).
    std::mt19937_64 random_source;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fit_result_list_width();
    void fit_settings_width();
    void showEvent(QShowEvent* event) override;

private:
    void pick_values(std::int32_t entry);
    void set_scroll_ranges();
    // A run that did not complete: the prediction row's removal told, and the
    // caption says that the list shown is not this run's result.
    run_status run_not_done(run_status status);
    // Marks the tolerance and issue boxes whose texts a run cannot read.
    void mark_run_settings();
    void build_random_controls(QWidget* group, QVBoxLayout* layout, QButtonGroup* types);
    void build_content();
    // What ResetConditions does to the widgets, the builder's tables aside.
    void reset_condition_widgets();
    // rb_zx serves three-digit games only.
    void show_game_choices();

    std::unique_ptr<combination_builder> builder_;
    // The issues last put into cb_glqh: the same list is not converted and set again.
    std::vector<std::string> glqh_items_;
    // Names the listed rows no ticket can meet under the settings now in
    // force, unless those very rows were named under them already.
    void name_unmeetable_rows(setting_change why, const std::string& also_said = {});
    // The filter issue the listed rows were last judged under, and what was
    // last said of them there.
    std::string judged_issue_;
    std::string told_rows_;
    // The game, play way and arrangement the conditions were set under: a
    // game change that clears them says which changed.
    int conditions_game_ = -1;
    std::string conditions_site_;
    int conditions_arrangement_ = -1;
    std::string what_game_change_was() const;
    void remember_game_settings();
    bool running_ = false;
    bool built_ = false;
    QScrollArea* settings_ = nullptr;  // the settings group's own scroll area
    // Rows of commands laid in one line where the window shows room for them.
    QGridLayout* page_buttons_ = nullptr;
    QGridLayout* tolerance_ = nullptr;
    QLabel* tolerance_label_ = nullptr;
    QGridLayout* random_row_ = nullptr;
    QLabel* random_unit_ = nullptr;
    void lay_rows_for(int shown, bool one_line_allowed = true);
    // A game change heard before the pages were built: they show its choices.
    bool game_changed_unbuilt_ = false;
    // The bet type each game had when the game last changed, and the game
    // the buttons show now.
    std::map<int, QRadioButton*> bet_of_game_;
    int bet_game_ = -1;
    std::vector<std::function<void(Tf_zh&)>> on_built_;
};

// The combination builder window; null while it does not exist.
extern Tf_zh* f_zh;

// Asks a hand-over's "是否进行容错?" (tolerance_question_text, with the state of
// rizu's 总容错: unticked while rizu's pages are not built) and gives the answer.
bool ask_tolerance();

}  // namespace luvaro
