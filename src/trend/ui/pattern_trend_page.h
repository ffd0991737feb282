#pragma once
// ts_zbzhxt "形态走势": the pattern code of two or three indicators per draw
// (e_2zbxt / e_3zbxt of a kind 0..38) on the series chart with its legend,
// zoom, scroll and crosshair; 指标剖析 and 过滤设置 hand the formula on, the
// latter with the pattern codes the user ticks. The common combinations of
// save/zbzhxt.txt fill the indicator edits.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "trend/indicator_combination.h"
#include "trend/series_chart.h"

namespace luvaro {

class signal_chart_view;

class pattern_trend_page final : public QWidget {
    Q_OBJECT
public:
    // styles: the window's list of save/zbzhxt.txt, which the page offers and edits.
    pattern_trend_page(std::vector<std::string>& styles, QWidget* parent);
    ~pattern_trend_page() override;

    QRadioButton* rb_zbzhxt_2 = nullptr;
    QRadioButton* rb_zbzhxt_3 = nullptr;
    std::array<QLineEdit*, 3> e_zbzhxt_zb{};
    QPushButton* b_zbzhxt_refresh = nullptr;
    QComboBox* cb_zbzhxt_style = nullptr;
    QPushButton* b_zbzhxt_set = nullptr;
    std::array<QRadioButton*, 22> kind_radios{};  // rb_dxjo .. rb_wdzxlwr, kinds 0..21
    QRadioButton* rb_morezhzb = nullptr;
    QComboBox* cb_morezhzb = nullptr;
    QPlainTextEdit* m_zbzhxt = nullptr;
    QCheckBox* cb_zbzhxt_zsd = nullptr;
    QCheckBox* cb_zbzhxt_bar = nullptr;
    QPushButton* bb_zbzhxt_larger = nullptr;
    QPushButton* bb_zbzhxt_smaller = nullptr;
    QPushButton* b_zbzhxt_zbpx = nullptr;
    QPushButton* b_zbzhxt_filterset = nullptr;
    QScrollBar* sb_zbzhxt_h = nullptr;
    signal_chart_view* chart_zbzhxt = nullptr;
    QMenu* pm_chart_set = nullptr;
    QAction* n_chart_set = nullptr;

    std::int32_t kind() const;
    std::int32_t indicator_count() const { return rb_zbzhxt_2->isChecked() ? 2 : 3; }
    // build_zbzhxt_gs
    std::string formula() const;
    // draw_zbzhxt: the legend, then the chart.
    void draw();
    void two_clicked();
    void three_clicked();
    void edit_clicked(std::size_t k);
    void style_changed();
    void set_clicked();
    void analyse_clicked();
    void filter_clicked();
    void zoom_in_clicked();
    void zoom_out_clicked();

    const series_figure& figure() const { return figure_; }
    const series_axis& axis() const { return axis_; }

    // The combo takes the list as it stands.
    void refill_styles();
    // The game changed: the indicator edits take its captions of the
    // positions (红号一 z_num1 on 双色球) and 更多组合指标 offers its kinds.
    void game_changed();
    // Run after 设置 changed the list (the window refills every combo of it).
    std::function<void()> styles_changed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // 更多组合指标's items: the kinds 22..38 the game offers, each item's data its kind.
    void offer_more_kinds();
    void paint_chart();
    std::vector<std::string>& styles_;
    series_figure figure_;
    series_axis axis_;
};

// 过滤设置 of a pattern formula of kind 0..38 over 2 or 3 indicators: the
// kinds 0..21 through the value list of their pattern names, appended to the
// builder's conditions on 确定; the others through the builder's own picker.
void export_pattern_condition(const std::string& formula, std::int32_t kind, std::int32_t indicators);

}  // namespace luvaro
