#pragma once
// The remainder trend page (余数走势图) of the indicator analysis view: two or
// three stacked hand-drawn charts of the value's remainders by small divisors
// over a window of draws from the working history's cursor; and the value
// export 导出指标值 (the issue and value of every draw as a text file).
// The figures come from value_trends.h.
#include <QComboBox>
#include <QImage>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "analysis/ui/crosshair_picture.h"
#include "controls/canvas.h"

namespace luvaro {

class Tf_zbpxz;

// ts_yszsd "余数走势图".
class yszsd_page final : public QWidget {
public:
    yszsd_page(Tf_zbpxz* view, QWidget* parent);

    QComboBox* cb_yszsd = nullptr;
    QComboBox* cb_ysstyle = nullptr;
    crosshair_picture* i_yszsd = nullptr;
    QScrollBar* sb_yszsd_h = nullptr;

    // The page was shown: the cursor to 36 draws before the end, paint, the
    // bar on the cursor.
    void ts_yszsdShow();
    // Paints the charts from the cursor.
    void paint();

    // What the last paint drew: per chart its divisor and the remainders of
    // the points, and the x labels shared by the charts.
    struct chart {
        std::int32_t divisor = 0;
        std::vector<std::int32_t> remainders;
    };
    const std::vector<chart>& charts() const { return charts_; }
    const std::vector<std::int32_t>& x_labels() const { return x_labels_; }

private:
    Tf_zbpxz* view_;
    std::vector<chart> charts_;
    std::vector<std::int32_t> x_labels_;
};

// 导出指标值: asks for a file (title "导出指标值", in the program folder) and
// writes every record's issue and value of the view's value column to it;
// the cursor stays. A file that cannot be written is told and left as it was.
void b_dczbzClick(const Tf_zbpxz& view);
// The same into a chosen name (".txt" added unless it holds it); false after
// telling the user when the file cannot be written.
bool export_indicator_values(int value_column, const std::string& chosen);

}  // namespace luvaro
