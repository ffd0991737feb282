#include "platform/ui/dialog_scroll.h"

#include <QScrollBar>

namespace luvaro {

namespace {

// A scroll area whose wish is its content's: Qt's own caps it at a few dozen
// lines, which would make a dialog scroll where the screen has room.
class content_area final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const QWidget* w = widget();
        if (w == nullptr) return QScrollArea::sizeHint();
        const int f = 2 * frameWidth();
        return w->sizeHint().expandedTo(w->minimumSizeHint()) + QSize(f, f);
    }
};

}  // namespace

QScrollArea* scrolling_content(QWidget* content, QWidget* parent) {
    auto* area = new content_area(parent);
    area->setObjectName("content_area");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

}  // namespace luvaro
