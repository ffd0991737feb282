#pragma once
// The data distribution chart (数据分布图) and the field chart (田野走势图) of
// the indicator analysis view: the value of a window of draws as a chain of
// numbered balls, each at the row its value belongs to: a row of the group
// order of min..max, or the first field row whose text lists the value.
#include <QLineEdit>
#include <QPushButton>

#include "analysis/distribution_charts.h"
#include "analysis/ui/window_chart_page.h"

namespace luvaro {

class mlsjfbd_page final : public window_chart_page {
public:
    mlsjfbd_page(Tf_zbpxz* view, QWidget* parent);

    QComboBox* cb_fbd_style = nullptr;  // 图一 .. 图十五: step item + 2
    QLineEdit* e_fbd_min = nullptr;
    QLineEdit* e_fbd_max = nullptr;
    QPushButton* b_fbd_gx = nullptr;
    QComboBox* cb_sysjfbdqs = nullptr;  // the window length

    const group_order& order() const { return order_; }
    void shown() override;
    // 更新: a new group order from the edits and the style, then the chart.
    void b_fbd_gxClick();

protected:
    void paint(canvas& c) override;

private:
    group_order order_;
    std::int32_t order_min_ = 0;
    std::int32_t order_max_ = 35;
    // The range the edits were last given for the indicator in hand; what a
    // refused range is set back to.
    distribution_range indicator_range_{0, 35};
};

class mlsjtyzsd_page final : public window_chart_page {
public:
    mlsjtyzsd_page(Tf_zbpxz* view, QWidget* parent);

    QComboBox* cb_mlsjtyzsd = nullptr;  // which of the ten charts
    QComboBox* cb_tyd_zhs = nullptr;    // N, the rows of every chart
    QComboBox* cb_sysjtyzsdqs = nullptr;
    QPushButton* b_tyd_modify = nullptr;

    const field_chart_rows& rows() const { return rows_; }
    std::int32_t row_count() const;
    void shown() override;
    // Loads the rows of database/tyzsd<N>.txt (the default rows of the
    // indicator's range when missing) and paints.
    void load_rows();
    // 修改田野图: edits the chosen chart's rows; OK saves the file and paints.
    void b_tyd_modifyClick();

protected:
    void paint(canvas& c) override;

private:
    field_chart_rows rows_{};
};

}  // namespace luvaro
