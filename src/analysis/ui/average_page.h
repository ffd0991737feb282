#pragma once
// The moving-average chart (均值走势图) of the indicator analysis view: the
// value and its 2, 3, 4, 5 and 10-draw averages over a window of draws from
// the cursor, each line switched on or off; and the value export.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "analysis/ui/window_chart_page.h"

namespace luvaro {

class jzzs_page final : public window_chart_page {
public:
    jzzs_page(Tf_zbpxz* view, QWidget* parent);

    QCheckBox* cb_cgx = nullptr;
    QCheckBox* cb_twojz = nullptr;
    QCheckBox* cb_threejz = nullptr;
    QCheckBox* cb_fourjz = nullptr;
    QCheckBox* cb_fivejz = nullptr;
    QCheckBox* cb_tenjz = nullptr;
    QComboBox* cb_jzzsshowqs = nullptr;  // the window length
    QLabel* Label1 = nullptr;
    QPushButton* b_dczbz = nullptr;

    // The colours of the six lines: 常规线 and the 2, 3, 4, 5 and 10-draw averages.
    static const std::array<colour_t, 6> series_colours;
    // The labels printed over the points of the last paint, per draw after
    // the first, in series order for the checked series.
    const std::vector<std::vector<std::string>>& point_labels() const { return labels_; }

    // Writes the value export to file (".txt" added when the name lacks it);
    // an error is told to the user.
    void export_values(const QString& file);

protected:
    void paint(canvas& c) override;

private:
    std::array<QCheckBox*, 6> boxes_{};
    std::vector<std::vector<std::string>> labels_;
};

}  // namespace luvaro
