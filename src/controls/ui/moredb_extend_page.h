#pragma once
// The page 扩展图表 of the more-charts window (its tab is hidden).
#include <QComboBox>
#include <QRadioButton>

#include "controls/ui/moredb_chart_page.h"

namespace luvaro {

// Count charts draw after draw: how many big, odd, prime ... numbers, or how many in each zone.
class moredb_extend_page final : public moredb_chart_page {
public:
    moredb_extend_page(chart_page& parts, t_s_grid& grid, const chart_scroll_menu& menu, QTabWidget* tabs);

    QRadioButton* rb_extend_gsd = nullptr;
    QRadioButton* rb_extend_fq = nullptr;
    QRadioButton* rb_extend_hz = nullptr;
    QComboBox* cb_extend_fq = nullptr;

    void draw() override;

protected:
    std::string pick_text(std::int32_t offset) const override;

private:
    extend_mode choice() const;
};

}  // namespace luvaro
