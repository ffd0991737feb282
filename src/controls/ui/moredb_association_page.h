#pragma once
// The page 关联分析 of the more-charts window and its dialog 关联统计.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "controls/more_charts_views.h"

namespace luvaro {

// "关联统计": which numbers follow the draws that meet the position filters.
class Tf_gltj final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_gltj(QWidget* parent = nullptr);
    ~Tf_gltj() override;

    std::array<std::int32_t, 7> pos_filter{-1, -1, -1, -1, -1, -1, -1};
    std::uint8_t any_position = 0;
    std::int32_t issue_tail = -1;

    QComboBox* cb_qsfrom = nullptr;
    QComboBox* cb_qsto = nullptr;
    QComboBox* cb_next = nullptr;
    QComboBox* cb_from = nullptr;
    QCheckBox* cb_sort = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;

    void FormShow();
    void compute();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool filling_ = false;
};

Tf_gltj& gltj_dialog();

// The draws that meet conditions on their numbers, issue and up to three
// indicators, each beside the draw that followed it.
class moredb_association_page final : public QWidget {
public:
    using series_viewer = std::function<void(const std::string&, std::int32_t, std::int32_t)>;
    using indicator_chooser = std::function<bool(std::string& code, std::string& name)>;
    // viewer charts a series put into the working history (caption, smallest
    // and largest value) and returns when the chart is closed; chooser picks
    // the code of a 选择 button (false on cancel).
    moredb_association_page(series_viewer viewer, indicator_chooser chooser, QWidget* parent);

    std::array<QComboBox*, 7> cb_glfx{};  // cb_glfx_1 .. cb_glfx_7
    QCheckBox* cb_glfx_bdw = nullptr;
    QComboBox* cb_glfx_qhw = nullptr;
    std::array<QCheckBox*, 3> cb_glfx_zb{};
    std::array<QLineEdit*, 3> e_glfx_choice{};
    std::array<QPushButton*, 3> b_glfx_choice{};
    std::array<QPushButton*, 3> b_glfx_qz{};
    std::array<QLineEdit*, 3> e_glfx_qz{};
    QPushButton* b_glfx_ok = nullptr;
    QPushButton* b_glfx_next_dc = nullptr;
    QPushButton* b_glfx_tj = nullptr;
    QTableWidget* sg_glfx = nullptr;
    QLabel* l_glfx = nullptr;

    // between (when given) runs between the table's working out and its showing
    void rebuild(const std::function<void()>& between = {});
    // The numbers each position filter offers: those of the current game at
    // that position ("all" first); a choice still offered stays.
    void fill_positions();
    // Charts column c of the table through the window's series view.
    void chart_column(int c);
    void pick_values(int n);
    void choose_indicator(int n);

private:
    association_filter filter() const;
    void export_next_series();
    void run_statistics();

    series_viewer series_view_;
    indicator_chooser choose_indicator_;
    std::array<std::vector<std::int32_t>, 3> values_;  // picked by 取值
    std::array<bool, 3> taken_{};                       // ticked when 确定 was pressed
    association_view view_;
};

}  // namespace luvaro
