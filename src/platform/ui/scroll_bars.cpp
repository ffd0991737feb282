/*
 * Ties a scroll bar's enabled state to its range, from construction on.
 */
#include "platform/ui/scroll_bars.h"

namespace luvaro {

page_scroll_bar::page_scroll_bar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    follow_range();
}

void page_scroll_bar::sliderChange(SliderChange change) {
    QScrollBar::sliderChange(change);
    if (change == SliderRangeChange) follow_range();
}

void page_scroll_bar::follow_range() {
    if (maximum() <= minimum()) {
        // A bar found already disabled is not marked, so going from 0..0 to 0..5 leaves it
        // disabled.
        if (isEnabled()) {
            emptied_ = true;
            setEnabled(false);
        }
    } else if (emptied_) {
        emptied_ = false;
        setEnabled(true);
    }
}

}  // namespace luvaro
