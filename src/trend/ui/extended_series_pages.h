#pragma once
// ts_extend "扩展系列一" and ts_extend2 "扩展系列二": one extended statistic
// per draw (e_cs .. e_xw_hz; e_twyc, e_selffq, e_whzh, e_zbfq) on the series
// chart with its amplitude bars, zoom, scroll and crosshair. The options
// build the formula; 指标剖析 and 转至过滤 hand it on. 扩展系列二 also keeps
// the partition of 指标分区 (even, random, from save/wz_fq.txt) and the digit
// group of 号码组合 (through the dialog 号码选择).
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "trend/extended_series.h"
#include "trend/indicator_combination.h"
#include "trend/series_chart.h"

namespace luvaro {

class signal_chart_view;

// The up-down button beside a parameter edit: it steps the edit's number by
// one within low..high (a text that is no number starts from low); what is
// typed into the edit is taken as it stands.
class param_up_down final : public QWidget {
    Q_OBJECT
public:
    param_up_down(const char* name, QLineEdit* edit, int low, int high, QWidget* parent);
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    void step(int by);

signals:
    void stepped();

private:
    QLineEdit* edit_;
    int low_, high_;
};

// The chart half both pages share: the series chart, its scroll bar, 走势图,
// 振幅条形图, 放大, 缩小, 指标剖析 and 转至过滤.
class extended_series_page : public QWidget {
    Q_OBJECT
public:
    // name: "extend" or "extend2", the middle of the controls' names.
    extended_series_page(const char* name, colour_t background, QWidget* parent);
    ~extended_series_page() override;

    signal_chart_view* chart = nullptr;  // Chart_extend / Chart_extend2
    QScrollBar* sb_h = nullptr;
    QCheckBox* cb_zsd = nullptr;
    QCheckBox* cb_bar = nullptr;
    QPushButton* bb_larger = nullptr;
    QPushButton* bb_smaller = nullptr;
    QPushButton* b_zbpx = nullptr;
    QPushButton* b_tofilter = nullptr;
    QMenu* pm_chart_set = nullptr;
    QAction* n_chart_set = nullptr;

    // build_extend_gs / build_extend2_gs
    virtual std::string formula() const = 0;
    // draw_extend / draw_extend2
    virtual void draw();
    void analyse_clicked();
    void filter_clicked();
    void zoom_in_clicked();
    void zoom_out_clicked();

    const series_figure& figure() const { return figure_; }
    const series_axis& axis() const { return axis_; }

protected:
    // The option group goes between the chart and the buttons' row.
    void set_options(QWidget* options);
    void draw_chart();
    // A parameter box, read whole as a number of low..high while in_use says
    // its option is chosen. Typing never pops a message: a box that does not
    // read is marked and the chart stays as it was; 指标剖析 and 转至过滤
    // name the box and do nothing.
    void watch_param(QLineEdit* edit, std::string caption, int low, int high, std::function<bool()> in_use);
    // Marks each watched box by its reading; false when a box in use does not
    // read, told when tell is true.
    bool params_read(bool tell);

private:
    struct param_box {
        QLineEdit* edit;
        std::string caption;
        int low, high;
        std::function<bool()> in_use;
    };
    std::vector<param_box> params_;
    void paint_chart();
    colour_t background_;
    series_figure figure_;
    series_axis axis_;
};

// 扩展系列一.
class extended_series_one final : public extended_series_page {
    Q_OBJECT
public:
    explicit extended_series_one(QWidget* parent);

    // rb_c_lwr .. rb_c_xw_hz in option order
    std::array<QRadioButton*, extend1_option_count> radios{};
    // each option's kind combo (null where it has none) and parameter edits
    std::array<QComboBox*, extend1_option_count> kinds{};
    std::array<std::array<QLineEdit*, 3>, extend1_option_count> params{};

    extend1_option option() const;
    std::string formula() const override;
};

// 扩展系列二.
class extended_series_two final : public extended_series_page {
    Q_OBJECT
public:
    explicit extended_series_two(QWidget* parent);

    QRadioButton* rb_c_twyc = nullptr;
    QComboBox* cb_c_twyc_3 = nullptr;
    QComboBox* cb_c_twyc_1 = nullptr;
    QLineEdit* cb_c_twyc_2 = nullptr;
    param_up_down* ud_twyc = nullptr;
    QRadioButton* rb_selffq = nullptr;
    QComboBox* combo_selffq = nullptr;
    QLineEdit* cb_selffq_from = nullptr;
    QLineEdit* cb_selffq_to = nullptr;
    param_up_down* ud_selffq_from = nullptr;
    param_up_down* ud_selffq_to = nullptr;
    QRadioButton* rb_hmzh = nullptr;
    QComboBox* combo_hmzh = nullptr;
    QCheckBox* cb_hmzh_onlyone = nullptr;
    QLineEdit* e_hmzh = nullptr;
    QRadioButton* rb_zbfq = nullptr;
    QLineEdit* e_zbfq_zb = nullptr;
    QPushButton* b_zbfq_choose = nullptr;
    QComboBox* combo_zbfq_style = nullptr;
    QComboBox* combo_zbfq_fqgs = nullptr;
    QPushButton* b_zbfq_rand = nullptr;
    QLineEdit* e_zbfq_fq = nullptr;

    extend2_choice choice() const;
    std::string formula() const override;
    // The option controls follow their radio buttons, then the chart.
    void draw() override;

    void e_hmzhClick();
    void b_zbfq_chooseClick();
    // The even partition of the indicator's range (combo_zbfq_style changed).
    void combo_zbfq_styleChange();
    void b_zbfq_randClick();
    void e_zbfq_fqClick();
    void combo_hmzhChange();

    // 随机分布 draws from this; tests put their own in.
    group_picker random_group = clock_seeded_picker();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Puts in the game's own group, indicator and partition when the game
    // turned from digits to whole numbers or back since the last draw.
    void fit_game();

private:
    void set_partition(const std::string& text);
    bool fitted_ = false;
    bool fitted_lotto_ = false;
};

}  // namespace luvaro
