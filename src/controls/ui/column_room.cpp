#include "controls/ui/column_room.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace luvaro {

namespace {

class column_room final : public QObject {
public:
    explicit column_room(QTableView* view) : QObject(view), view_(view) {
        setObjectName("column_room");
        view->viewport()->installEventFilter(this);
    }

    void keep_widths(int free_column) {
        free_ = free_column;
        const int n = view_->horizontalHeader()->count();
        given_.assign(static_cast<std::size_t>(n), 0);
        for (int c = 0; c < n; ++c) given_[static_cast<std::size_t>(c)] = view_->columnWidth(c);
        spread();
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize) spread();
        return QObject::eventFilter(watched, e);
    }

private:
    void spread() {
        const QHeaderView* header = view_->horizontalHeader();
        const int n = header->count();
        if (static_cast<int>(given_.size()) != n || spreading_) return;
        long long total = 0;
        int last = -1;
        for (int c = 0; c < n; ++c)
            if (!header->isSectionHidden(c)) {
                total += given_[static_cast<std::size_t>(c)];
                last = c;
            }
        if (last < 0 || total <= 0) return;
        spreading_ = true;
        const int room = view_->viewport()->width();
        const long long spare = std::max<long long>(room - total, 0);
        long long handed = 0;
        for (int c = 0; c < n; ++c) {
            if (header->isSectionHidden(c)) continue;
            const int given = given_[static_cast<std::size_t>(c)];
            // the last column takes what rounding left, so the columns end at the edge
            const long long share = free_ >= 0 && !header->isSectionHidden(free_) ? (c == free_ ? spare : 0)
                                    : c == last                                   ? spare - handed
                                                                                  : spare * given / total;
            handed += share;
            view_->setColumnWidth(c, given + static_cast<int>(share));
        }
        spreading_ = false;
    }

    QTableView* view_;
    std::vector<int> given_;
    int free_ = -1;
    bool spreading_ = false;
};

}  // namespace

void widen_columns_with_room(QTableView* view, int free_column) {
    column_room* room = nullptr;
    for (QObject* child : view->children())
        if (auto* r = dynamic_cast<column_room*>(child)) room = r;
    if (room == nullptr) room = new column_room(view);
    room->keep_widths(free_column);
}

}  // namespace luvaro
