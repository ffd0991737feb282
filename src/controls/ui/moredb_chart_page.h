#pragma once
// What the three chart pages of the more-charts window share: the picture of
// a t_s_grid with its scroll bars, the auto-scroll timer, picks on the
// selection row and the scroll menu.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <string>

#include "controls/more_charts.h"
#include "controls/s_grid.h"
#include "controls/ui/image_view.h"

namespace luvaro {

// One of the three trend-chart pages on a t_s_grid.
struct chart_page {
    QWidget* sheet = nullptr;
    t_s_grid* grid = nullptr;
    image_view* image = nullptr;
    QScrollBar* v = nullptr;
    QScrollBar* h = nullptr;
    QTimer* timer = nullptr;
    QPushButton* refresh = nullptr;
    chart_page_layout layout;
};

// The window's menu on a chart picture (开始滚动, 停止滚动, 滚动方向 ...).
struct chart_scroll_menu {
    QMenu* menu = nullptr;
    QAction* start = nullptr;
    QAction* stop = nullptr;
    QAction* down = nullptr;
};

// A chart page: a row of choices above the picture; draw paints the chart.
class moredb_chart_page : public QWidget {
public:
    // parts is the window's record of the page's widgets, grid its chart;
    // tabs the tab control the page stands in.
    moredb_chart_page(chart_page& parts, t_s_grid& grid, const chart_scroll_menu& menu, QTabWidget* tabs);

    chart_page& parts;

    // Paints the chart from the working history.
    virtual void draw() = 0;
    // Paints and sets the scroll bars to the chart.
    void show_chart();
    // Empties the chart (a fresh chart at the end of the history) and shows it.
    void reset_chart();

protected:
    // Builds the picture, its bars and timer under the page's row of choices;
    // suffix names them (i_<suffix>, sb_<suffix>_v ...).
    void build_chart(const char* suffix);
    // The text of a pick at offset in its band.
    virtual std::string pick_text(std::int32_t offset) const;

private:
    void click(point_i at, Qt::MouseButton button);
    void tick();

    const chart_scroll_menu& menu_;
    QTabWidget* tabs_;
    bool filling_ = false;
};

}  // namespace luvaro
