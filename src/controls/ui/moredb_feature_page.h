#pragma once
// The page 特性分布 of the more-charts window.
#include <QRadioButton>
#include <array>

#include "controls/ui/moredb_chart_page.h"

namespace luvaro {

// A trend chart of each number's feature (digit, 奇偶, 质合, remainder) draw after draw.
class moredb_feature_page final : public moredb_chart_page {
public:
    moredb_feature_page(chart_page& parts, t_s_grid& grid, const chart_scroll_menu& menu, QTabWidget* tabs);

    std::array<QRadioButton*, 10> txfb_radios{};  // rb_txfb_wh .. rb_txfb_c9ys

    void draw() override;

protected:
    std::string pick_text(std::int32_t offset) const override;

private:
    whfb_mode choice() const;
};

}  // namespace luvaro
