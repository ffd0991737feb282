#pragma once
// The page 单个取值遗漏走势 of the indicator analysis view: every draw of one
// chosen value with the omission before it, charted 36 entries at a time as
// the omissions (upper chart) and their amplitudes (lower chart).
#include <QComboBox>
#include <QScrollBar>
#include <QWidget>
#include <vector>

#include "analysis/segment_charts.h"
#include "analysis/ui/crosshair_picture.h"

namespace luvaro {

class Tf_zbpxz;

// Paints the entries f .. f + 35 (1-based) of both charts; value_text names
// the value in the titles.
void paint_single_value_charts(canvas& c, const std::vector<value_entry>& entries, std::int32_t f,
                               const std::string& value_text);

class single_value_page final : public QWidget {
public:
    single_value_page(Tf_zbpxz* view, QWidget* parent);

    QComboBox* cb_dgqzylzs = nullptr;  // 取值选择
    crosshair_picture* i_dgqzylzs = nullptr;
    QScrollBar* sb_dgqzylzzs_h = nullptr;

    const std::vector<value_entry>& entries() const { return entries_; }
    std::int32_t first_shown() const { return first_; }

    // A load: the values the view's range holds, the first of them chosen
    // (the list's commands do not run).
    void fill_values(const std::vector<std::int32_t>& values);
    // The page was shown: collect for the chosen value and paint.
    void show_page();

private:
    void collect();
    void paint();
    Tf_zbpxz* view_;
    std::vector<value_entry> entries_;
    std::int32_t first_ = 1;
};

}  // namespace luvaro
