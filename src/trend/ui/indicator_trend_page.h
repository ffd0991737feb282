#pragma once
// The page 指标走势 of the trend analysis: an indicator tree, the indicator's
// trend chart and a chart of one feature of it, with a crosshair, a
// statistics memo and the page's combos and popup menus.
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include "controls/s_zsd.h"

namespace luvaro {

class indicator_trend_page final : public QWidget {
    Q_OBJECT
public:
    explicit indicator_trend_page(QWidget* parent);
    ~indicator_trend_page() override;

    QTreeWidget* tv_zbzs;
    QScrollBar* sb_zbzs_h;
    QPushButton* b_zbzs_refresh;
    QTimer* t_zbzs_scroll;

    t_s_zsd& zbzs_chart() { return zbzs_chart_; }
    t_s_zsd& zbzs_feature_chart() { return zbzs_feature_chart_; }

    // Refills the indicator tree (after the indicators changed).
    void fill_tv_zbzs();
    // The sheet was shown.
    void on_show();
    // 刷新: recomputes and repaints both charts.
    void refresh();
    // The next drawing shows the newest draws.
    void reset_first_shown();
    // One wheel step: +1 for a negative delta, -1 for a positive one.
    void wheel_step(int delta);

private:
    t_s_zsd zbzs_chart_;
    t_s_zsd zbzs_feature_chart_;
    bool show_newest_ = true;
};

}  // namespace luvaro
