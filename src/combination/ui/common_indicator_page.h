#pragma once
// The commands of the page "常用指标" beyond ticking and picking: the analysis
// of an indicator in the indicator analysis view (a click on its name), values
// typed or given as a range in "快速取值" (a click on its values), the summary
// tab "取值汇总" and the hints over the table's cells. The page's table and
// controls are those of the builder window; this object acts on them.
#include <QObject>
#include <cstdint>
#include <functional>

#include "combination/combination_builder.h"
#include "controls/s_grid.h"

class QTabBar;

namespace luvaro {

class image_view;
class Tf_hint;
class Tf_quickqz;

class common_indicator_page final : public QObject {
    Q_OBJECT
public:
    // redraw draws the table again (the window's DrawIndicatorTable).
    common_indicator_page(combination_builder& builder, image_view* table, QTabBar* tabs, const t_s_grid& grid,
                          std::function<void()> redraw, QObject* parent);

    // Shows what the tables hold now.
    void reload();

    // Column 1: the indicator's value over the history in the analysis view.
    void analyse_indicator(std::int32_t entry);
    // Column 3: values typed or given as a range.
    void type_values(std::int32_t entry);
    // The tab "取值汇总": the summary in the hint window.
    void show_summary();

    Tf_hint* hint = nullptr;
    Tf_quickqz* quickqz = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    combination_builder& builder_;
    image_view* table_;
    QTabBar* tabs_;
    const t_s_grid& grid_;
    std::function<void()> redraw_;
};

}  // namespace luvaro
