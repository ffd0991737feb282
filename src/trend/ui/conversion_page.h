#pragma once
// The sheet 转换法杀值 of the trend-analysis window: pc_zhb with 转换表 (the
// conversion table of one indicator and its tools: export a column, analyse
// it, 计算对应值 and a filter condition on the indicator itself) and
// 转换法杀值 (the kill values of the last draws with their 正确 marks and
// rate). The computations are the trend core's (conversion_kills.h); long
// ones run on a worker thread under the wait window.
#include <QAbstractTableModel>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "trend/conversion_kills.h"

namespace luvaro {

// The conversion table as the grid sg_zhb1 shows it: row 0 of the grid is the
// header; columns 期数, 开奖号, the indicator, 转换1 .. 转换200 and six empty ones.
class conversion_table_model final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int column_count = 209;
    using QAbstractTableModel::QAbstractTableModel;
    void set(conversion_source source, std::vector<conversion_row> table, std::string caption);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const conversion_source& source() const { return source_; }
    const std::vector<conversion_row>& table() const { return table_; }
    const std::string& caption() const { return caption_; }
    // The values of grid column 2 + k (k = 0 the indicator, else 转换k).
    std::vector<std::int32_t> column(int k) const;
    QString header(int column) const;

private:
    conversion_source source_;
    std::vector<conversion_row> table_;
    std::string caption_;
};

// The kill sheet as sg_shaccozhb1 shows it: the header row above, the rows
// 1 .. m + 2 of the sheet below; a row marked 正确 is green.
class kill_sheet_model final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void set(kill_sheet sheet);
    const kill_sheet& sheet() const { return sheet_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    kill_sheet sheet_;
};

class conversion_page final : public QWidget {
    Q_OBJECT
public:
    // issue_combo and periods_combo are the window's combo_zhb_dyz_qs and
    // cb_zhs_qs, which its data-change handler fills; the page places them.
    conversion_page(QComboBox* issue_combo, QComboBox* periods_combo, QWidget* parent);

    QTabWidget* pc_zhb = nullptr;
    QWidget* ts_zhb1 = nullptr;   // 转换表
    QWidget* ts_zhbsz = nullptr;  // 转换法杀值

    // ---- 转换表
    QTableView* sg_zhb1 = nullptr;
    conversion_table_model* zhb1_model = nullptr;
    QGroupBox* gb_zhb1 = nullptr;
    QLineEdit* cb_zhb1_zb = nullptr;
    QPushButton* b_zhb_select = nullptr;
    QPushButton* b_zhb1_refresh = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QComboBox* cb_zhb1_dc = nullptr;
    QPushButton* b_zhb1_dc = nullptr;
    QPushButton* b_zhb1_zbpx = nullptr;
    QPushButton* b_zhb1_filter = nullptr;
    QPushButton* b_zhb1_js = nullptr;
    QComboBox* combo_zhb_dyz_qs = nullptr;
    QPlainTextEdit* m_zhb_dyz = nullptr;

    // ---- 转换法杀值
    QTableView* sg_shaccozhb1 = nullptr;
    kill_sheet_model* kill_model = nullptr;
    QGroupBox* gb_zhb1sh = nullptr;
    QLineEdit* cb_zhb1sh_zb = nullptr;
    QPushButton* Button2 = nullptr;  // 选择指标
    QComboBox* cb_zhs_qs = nullptr;
    QPushButton* b_zhbsz_start = nullptr;
    QComboBox* cb_zhb1sh_param1 = nullptr;
    QComboBox* cb_zhb1sh_param2 = nullptr;
    QComboBox* cb_zhb1sh_shwidth = nullptr;
    QPushButton* Button7 = nullptr;  // 过滤条件
    QProgressBar* pb_zhb1sh = nullptr;

    // The sheet shows: back to 转换表.
    void on_show();
    // The window's refresh: 开始转换 or 开始计算, by the active sub-page.
    void refresh();
    // Another game: both tables emptied (until they run again), the tools
    // that read them disabled, the two indicators captioned as the new game
    // calls them.
    void game_changed();

    void b_zhb_selectClick();
    // 开始转换: enables the tools and fills the table.
    void b_zhb1_refreshClick();
    void fill_zhb1();
    void b_zhb1_dcClick();
    // Writes the chosen column into the working history for a chosen file name.
    bool export_column(const std::string& file);
    void b_zhb1_zbpxClick();
    void sg_zhb1DblClick(int column);
    void b_zhb1_jsClick();
    void b_zhb1_filterClick();
    void Button2Click();
    void b_zhbsz_startClick();
    // The kill computation after the criteria dialog.
    void calc_zhbsz();
    void Button7Click();
    void cb_zhb1sh_shwidthChange();

private:
    // Both tables empty with every column named (game change, creation).
    void show_empty_tables();
    // The indicator chooser: the chosen indicator's text, or nullopt (cancel,
    // faulty code, values outside 0..1000, each told).
    std::optional<std::string> choose_indicator();
    // k of cb_zhb1_dc and the rows before the draw combo_zhb_dyz_qs names.
    int chosen_column() const;
    std::int32_t rows_before_chosen_issue() const;
};

}  // namespace luvaro
