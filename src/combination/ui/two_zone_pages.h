#pragma once
// p_hmzh, the two-zone pages of the combination builder for lotto games with
// extra numbers: "蓝号过滤" (one extra number), "副区过滤" (two) and
// "双区匹配". Thin over combination/two_zone.h.
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <functional>
#include <optional>
#include <span>
#include <random>
#include <vector>

#include "combination/two_zone.h"

namespace luvaro {

// The rows of 双区匹配: "序号", the main and extra numbers, and "中奖情况"
// after a prize check.
class two_zone_model final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit two_zone_model(const std::vector<two_zone_row>& rows, QObject* parent = nullptr)
        : QAbstractTableModel(parent), rows_(rows) {}
    // Shows the rows as they are now; status: the prize column shows.
    void refresh(bool status);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const std::vector<two_zone_row>& rows_;
    int p_ = 0, e_ = 0;
    bool status_ = false;
};

class two_zone_pages final : public QTabWidget {
    Q_OBJECT
public:
    explicit two_zone_pages(QWidget* parent = nullptr);

    // The extra result list that the filter pages write and matching reads,
    // and the bets of 双区匹配.
    std::vector<extra_entry> extra_results;
    std::vector<two_zone_row> two_zone_results;
    std::mt19937_64 random_source{std::random_device{}()};
    // Opens a written text file in the desktop's editor (tests replace it).
    std::function<void(const QString&)> open_text_file;
    // Called after a run that removed the prediction row (broadcasts it).
    std::function<void()> data_changed;
    // The builder window's caption after a 副区过滤 run (the builder sets it on itself).
    std::function<void(const QString&)> caption_changed;

    // Per game: which sheets show, their captions, and both pages reset.
    // The game the pages were set up for; the custom rows of the extra
    // numbers are another game's only after a change from a game shown before
    // (the first set-up keeps what hand-overs gave before rizu was built).
    void OnGameChanged();
    // keep_rows: the custom rows stay in their table and are listed again.
    void ResetBluePanel(bool keep_rows = false);
    void ResetSecondaryPanel(bool keep_rows = false);

    // ---- 蓝号过滤
    QWidget* ts_lhgl = nullptr;
    struct fixed_row {
        QCheckBox* tick = nullptr;
        QComboBox* combo = nullptr;
        QLineEdit* edit = nullptr;
        QPushButton* pick = nullptr;
        QLineEdit* from = nullptr;
        QLineEdit* to = nullptr;
        QCheckBox* tolerant = nullptr;
    };
    fixed_row cb_bluejo, cb_bluezh, cb_bluedxq;
    std::array<fixed_row, 5> blue_lists;   // 除三/四/五余数, 绝对振幅, 遗漏值
    std::array<fixed_row, 5> blue_means;   // 二, 三, 四, 五, 十期均值
    std::array<std::vector<std::int32_t>, 5> blue_value_lists;
    QCheckBox* cb_bluercnum = nullptr;
    QComboBox* combo_bluercnum_from = nullptr;
    QComboBox* combo_bluercnum_to = nullptr;
    QListWidget* lb_lhgl_selfzb = nullptr;
    QListWidget* lb_bluefilter = nullptr;
    QLabel* l_lhgl_tzresult = nullptr;
    QComboBox* cb_spec_add = nullptr;
    blue_conditions read_blue() const;
    void show_blue(const blue_conditions& c);
    void b_bluefilterClick();
    void b_spec_addClick();
    void b_spec_deleteClick();
    void b_lhgl_selfzb_deleteClick();
    void rebuild_blue_results();
    bool SaveBlueConditions(const std::string& name);
    bool LoadBlueConditions(const std::string& name);

    // ---- 副区过滤
    QWidget* ts_fqgl = nullptr;
    secondary_conditions secondary;  // candidates and dan numbers
    QLabel* m_fqkxhm = nullptr;
    QLabel* m_fqdm = nullptr;
    std::array<fixed_row, 5> secondary_rows;
    std::array<std::vector<std::int32_t>, 5> secondary_value_lists;
    QCheckBox* cb_fqgl_rcnum = nullptr;
    QComboBox* combo_fqgl_rcnum_from = nullptr;
    QComboBox* combo_fqgl_rcnum_to = nullptr;
    QListWidget* lb_fqgl_selfzb = nullptr;
    QTableWidget* sg_fqresult = nullptr;
    QLabel* l_fqgl_tzresult = nullptr;
    secondary_conditions read_secondary() const;
    void show_secondary(const secondary_conditions& c);
    void b_fqgl_startClick();
    void ShowSecondaryResults();
    bool SaveSecondaryConditions(const std::string& name);
    bool LoadSecondaryConditions(const std::string& name);
    bool save_extra_results(const std::string& name);
    bool load_extra_results(const std::string& name);

    // ---- 双区匹配
    QWidget* ts_sqzh = nullptr;
    QTableView* sg_sqzh = nullptr;
    two_zone_model* sqzh_model = nullptr;
    QLabel* l_sqzh_zs = nullptr;
    QComboBox* cb_sqzh_style = nullptr;
    QLineEdit* me_zh_jxzh = nullptr;
    QPlainTextEdit* m_reward = nullptr;
    void b_kszhClick();
    void b_zh_jxhmClick();
    void Button14Click();
    // The prize check on drawn texts as the dialog gives them.
    // offending, when given, says which box a refused draw came from (0 main, 1 extra).
    bool check_prizes_with(const std::string& main_text, const std::string& extra_text);
    void b_zh_printClick();
    // Writes the print file with these separators; its path.
    std::string write_print_file(const std::string& number_sep, const std::string& zone_sep);
    void ShowTwoZoneResults(bool status = false);
    bool save_two_zone_results(const std::string& name);
    bool load_two_zone_results(const std::string& name);
    void MenuItem7Click();  // 添加组号
    void MenuItem8Click();  // 删除组号
    void MenuItem9Click();  // 修改组号

    // 自定义指标 "添加" of either page (blue: fqgl_selfzb1), and the lists
    // rebuilt from the tables (after an export from another window).
    void add_custom(bool blue);
    // 自定义指标 "修改" of either page: the selected row's values and
    // tolerance through the value dialog, its line replaced in place.
    void modify_custom(bool blue);
    // 副区过滤 result menu: 添加组号 and 修改组号 through the draw editor.
    void n_fqgl_addzhClick();
    void n_fqgl_modifyzhClick();
    void reload_custom_lists();
    // The special numbers of 添加 on 蓝号过滤: 01..extra_max, two digits each, the choice kept
    // while it still exists.
    void refill_special_numbers();

protected:
    // The game's extra range may have changed while the pages were hidden.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* build_blue();
    QWidget* build_secondary();
    QWidget* build_match();
    fixed_row list_row(QWidget* page, const QString& caption, std::vector<std::int32_t>& list, const char* code,
                       const char* name);
    void pick_list(std::vector<std::int32_t>& list, QLineEdit* edit, const std::string& code, const std::string& name);
    void pick_extra_numbers(bool dan);
    // The tab "自定义指标" of a filter page (blue: 蓝号过滤) with its list and
    // its 添加, 删除 and 修改; the list.
    QListWidget* add_custom_tab(QTabWidget* inner, bool blue);
    void delete_custom(bool blue);
    // A result grid of the pages: whole rows selected, no row header, the
    // menu it returns popping up on a right click.
    QMenu* result_grid(QTableView* grid, const char* name);
    // The foot of a filter page: 重置, 开始过滤 (named start_name) and the
    // condition file's 保存条件 and 载入条件 (*.extension).
    QLayout* foot_buttons(QWidget* page, const char* start_name, const char* extension,
                              const std::function<void()>& reset, const std::function<void()>& start,
                              const std::function<void(const std::string&)>& save,
                              const std::function<void(const std::string&)>& load);
    // The indicator's values through the shared value dialog, its range from
    // the history, kept ticked. tolerant null hides the dialog's 容错 box,
    // else it starts so. nullopt: the indicator does not compile or the
    // dialog was left.
    struct chosen_values {
        std::vector<std::int32_t> values;  // ascending
        bool tolerant = false;
        std::string name;  // as the dialog's name box reads
    };
    std::optional<chosen_values> choose_values(const std::string& code, const std::string& name,
                                               std::span<const std::int32_t> kept, const bool* tolerant);
    // One bet through the draw editor without its issue box (and without its
    // main box unless with_main), filled with the texts: 确定 takes the bet
    // whole or refuses it at its box; nullopt when the dialog was left.
    std::optional<two_zone_row> edit_bet(const QString& title, bool with_main, const QString& main_text,
                                         const QString& extra_text);
    int game_shown_ = -1;
};

}  // namespace luvaro
