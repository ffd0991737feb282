#pragma once
// What the picture pages that chart a window of draws after the cursor share
// (均值走势图, 数据分布图, 田野走势图): the picture with its crosshair and popup,
// the paging scroll bar that moves the cursor, the window-length combo, and
// the chain of numbered balls both distribution charts draw.
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <vector>

#include "analysis/picture_machinery.h"
#include "analysis/ui/crosshair_picture.h"
#include "analysis/window_charts.h"
#include "controls/canvas.h"
#include "controls/chart_painters.h"

namespace luvaro {

class Tf_zbpxz;

// The window lengths of the pages: "显示36期" .. "显示66期".
QStringList window_length_items();

class window_chart_page : public QWidget {
public:
    window_chart_page(Tf_zbpxz* view, int page, QWidget* parent);

    crosshair_picture* picture = nullptr;
    QScrollBar* scroll_bar = nullptr;
    QGroupBox* options = nullptr;
    QComboBox* window_combo = nullptr;
    // The geometry of the last paint.
    tcoordinate chart_coord;

    // The page was shown: the view has moved the cursor and set its bar.
    virtual void shown();
    // A tick of the page's timer moved the bar.
    void scrolled();
    // Paints the window that starts at the cursor.
    void repaint_chart();

protected:
    virtual void paint(canvas& c) = 0;
    void keyPressEvent(QKeyEvent* event) override;
    // The number of draws after the cursor the window combo asks for.
    std::int32_t window_length() const;
    // The window of draws of the combo's length from the cursor.
    chart_draw_window draw_window() const;
    // Fills the x labels and index range of chart_coord for the window.
    void set_x_axis(const chart_draw_window& w, std::int32_t c);
    // The ball chain: a small dot at the first draw, then for every further
    // draw a line to the rim of the previous ball and a blue ball with its
    // value in white; row_of gives the height of a value.
    void paint_ball_chain(canvas& c, const chart_draw_window& w, const std::function<std::int32_t(std::int32_t)>& row_of);
    // A dashed purple line across the plot at the given height in value steps.
    void paint_separator(canvas& c, double steps);
    void sync_bar();

    Tf_zbpxz* view_;
    int page_;
};

}  // namespace luvaro
