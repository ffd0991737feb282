#pragma once
// A page's own scroll bar (beside a chart or a table the page paints) offers
// to scroll only while there is something to scroll.
#include <QScrollBar>

namespace luvaro {

// A scroll bar disabled while its range is empty, given back once there is
// a range again unless the page disabled it meanwhile for a reason of its
// own. It follows every change of range, one made with signals blocked too.
class page_scroll_bar final : public QScrollBar {
public:
    explicit page_scroll_bar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;

private:
    void follow_range();
    bool emptied_ = false;  // disabled here for want of a range
};

}  // namespace luvaro
