#pragma once
// The page 指标走势 of the trend analysis: an indicator tree, the indicator's
// trend chart and a chart of one feature of it, with a crosshair, a
// statistics memo, zoom, the page's combos, its popup menu pm4 with the
// automatic scrolling, and the exports to the combination builder.
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "analysis/picture_machinery.h"
#include "controls/s_zsd.h"
#include "trend/indicator_trend.h"

namespace luvaro {

class crosshair_picture;
class qt_scroll_timer;

class indicator_trend_page final : public QWidget {
    Q_OBJECT
public:
    explicit indicator_trend_page(QWidget* parent);
    ~indicator_trend_page() override;

    // ---- the controls, by their names
    QPushButton* p_zbzs_ifshow;  // "<<" / ">>": hides and shows the control panel
    QWidget* p_zbzs_control;
    QPushButton* b_zbzs_refresh;  // 刷新
    QPushButton* Button6;         // 缩小
    QPushButton* b_zbzs_small;    // 放大
    QPushButton* b_zbzs_extendto; // 扩至
    QPushButton* b_zbzs_px;       // 剖析
    QTreeWidget* tv_zbzs;
    QGroupBox* gb_zbzs_tz;
    QComboBox* cb_zbzs_showzbtz;
    QGroupBox* gb_zbzs_tzxx;
    QRadioButton* rb_zbzs_tz;
    QComboBox* cb_zbzs_tz;
    QRadioButton* rb_zbzs_dx;
    QComboBox* cb_zbzs_zjz;  // the middle value, 1..1000
    QRadioButton* rb_zbzs_ys;
    QComboBox* cb_zbzs_ys;  // the divisor, 4..20
    QWidget* p_zbzs_main;
    crosshair_picture* i_zbzs;
    QScrollBar* sb_zbzs_h;
    QPlainTextEdit* m_zbzs_tj;
    QMenu* pm4;
    QAction* mi_zbzs_tofilter;       // 指标转至过滤
    QAction* mi_zbzs_tz_tofilter;    // 特征转至过滤
    QAction* mi_zbzs_start;          // 开始滚动
    QAction* mi_zbzs_stop;           // 停止滚动
    QAction* mi_zbzs_down;           // 向下滚动
    QAction* mi_zbzs_up;             // 向上滚动
    QAction* mi_zbzs_speed[4];       // 慢速, 中速, 快速, 特快
    QAction* mi_zbzs_px;             // 指标剖析
    QAction* mi_zbzs_chart_set;      // 图表属性
    QAction* mi_zbzs_update;         // 更新
    QTimer* t_zbzs_scroll;

    t_s_zsd& zbzs_chart() { return zbzs_chart_; }
    t_s_zsd& zbzs_feature_chart() { return zbzs_feature_chart_; }
    // The last crosshair drawn on i_zbzs.
    picture_crosshair last_mouse_point;

    // Whether the page is the active page of its window; the frame sets it
    // (standing alone, the page is active while it is visible).
    std::function<bool()> page_active;

    // Refills the indicator tree from the indicator collection.
    void fill_tv_zbzs();
    // The sheet was shown: the tree filled if empty, the charts refreshed and
    // the scroll bar set up (and focused when the page is visible).
    void on_show();
    // 刷新: the tree refilled (the first indicator selected), the charts
    // refreshed, the scroll bar set up and focused.
    void refresh();
    // The next drawing shows the newest draws.
    void reset_first_shown();
    // Another game: the charts and statistics of the game before are gone
    // until the page draws again.
    void game_changed();
    // One wheel step: +1 for a negative delta, -1 for a positive one.
    void wheel_step(int delta);

    // The page's own steps.
    void refresh_zbzs();
    bool calc_zbzs();
    void draw_zbzs();
    void stat_zbzs();
    void zoom_in_click();    // 放大
    void zoom_out_click();   // 缩小
    void extend_to_click();  // 扩至
    void analyse_click();    // 剖析, 指标剖析
    void export_indicator_click();  // 指标转至过滤
    void export_feature_click();    // 特征转至过滤
    void chart_set_click();         // 图表属性
    void show_flags_change();       // cb_zbzs_showzbtz
    void ifshow_click();            // p_zbzs_ifshow
    // A tick of t_zbzs_scroll.
    void scroll_tick();
    const scroll_menu& scrolling() const { return scroll_; }

    // The feature the feature box chose; nullopt (after a message) when the
    // middle value or the divisor in use is no valid number.
    std::optional<feature_choice> chosen_feature() const;
    // The code and caption of the selected indicator; nullopt for none or a group node.
    struct chosen_indicator {
        std::string code;
        std::string caption;
    };
    std::optional<chosen_indicator> selected_indicator() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_menu();
    void sync_scroll_marks();
    void set_up_scroll_bar(bool focus);
    void apply_zoom(const zoom_window& w);
    void scroll_bar_change(int position);

    t_s_zsd zbzs_chart_;
    t_s_zsd zbzs_feature_chart_;
    qt_scroll_timer* scroll_timer_;
    scroll_menu scroll_{scroll_popup::grids};
    bool drawn_ = false;  // the charts hold a series
    bool unreachable_ = false;  // the last drawing found the indicator unreachable
};

}  // namespace luvaro
