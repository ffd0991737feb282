#pragma once
// ts_zbzhfx "指标组合": up to seven indicators combined by one of seven
// functions, the value per draw charted as a line with amplitude bars, zoomed
// and scrolled, with the crosshair and the frame round the prediction row;
// the formula goes on to 指标剖析 or to the combination builder (过滤设置).
// The common combinations of save/zbzhfx.txt fill the boxes.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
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

class indicator_combination_page final : public QWidget {
    Q_OBJECT
public:
    // styles: the window's list of save/zbzhfx.txt, which the page shows and edits.
    indicator_combination_page(std::vector<std::string>& styles, QWidget* parent);
    ~indicator_combination_page() override;

    signal_chart_view* chart_zbzhfx = nullptr;
    QMenu* pm_chart_set = nullptr;
    QAction* n_chart_set = nullptr;
    QScrollBar* sb_zbzhfx_h = nullptr;
    std::array<QLineEdit*, combination_box_count> e_zbzhfx{};
    QPushButton* b_zbzhfx_refresh = nullptr;
    QListWidget* lb_zbzhfx_style = nullptr;
    QPushButton* b_zbzhfx_set = nullptr;
    QPushButton* Button10 = nullptr;  // 指标剖析
    QPushButton* Button11 = nullptr;  // 过滤设置
    QComboBox* cb_zbzhfx_qs = nullptr;
    QRadioButton* rb_tzfunc = nullptr;
    QRadioButton* rb_bdwylfunc = nullptr;
    QRadioButton* rb_csfunc = nullptr;
    QRadioButton* rb_lwrfunc = nullptr;
    QRadioButton* rb_ztjfunc = nullptr;
    QRadioButton* rb_wzxtfunc = nullptr;
    QRadioButton* rb_ztj = nullptr;
    QLineEdit* e_ztj = nullptr;
    QGroupBox* gb_zbzh_tz = nullptr;
    QListWidget* lb_zbzhfx = nullptr;
    QGroupBox* gb_zbzh_param = nullptr;
    std::array<QComboBox*, 5> cb_zbzh_param{};
    std::array<QLabel*, 5> l_zbzh_param{};
    QPushButton* bb_zbzhfx_larger = nullptr;
    QPushButton* bb_zbzhfx_smaller = nullptr;
    QCheckBox* cb_zbzhfx_zsd = nullptr;
    QCheckBox* cb_zbzhfx_bar = nullptr;

    // The sheet was shown, or 刷新: the chart drawn anew.
    void draw_chart();
    // Another game: the boxes name their indicators as the new game does.
    void game_changed();
    combination_boxes boxes() const;
    combination_choice choice() const;
    std::string formula() const;

    void box_clicked(std::size_t k);
    void ztj_clicked();
    void type_clicked();
    void style_clicked();
    void set_clicked();
    void analyse_clicked();
    void filter_clicked();
    void zoom_in_clicked();
    void zoom_out_clicked();
    void chart_set_clicked();

    const series_figure& figure() const { return figure_; }
    const series_axis& axis() const { return axis_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint_chart();
    void sync_bar();
    combine_type checked_type() const;
    // The parameter boxes the chosen type uses, each read whole as a whole
    // number >= 0 and marked when it is none. Typing never pops a message: the
    // chart stays until they read; with tell the first fault is told.
    bool params_read(bool tell);

    std::vector<std::string>& styles_;
    series_figure figure_;
    series_axis axis_;
};

}  // namespace luvaro
