/*
 * Measures how wide a table column's texts are and spreads a table's spare width over its columns.
 * A helper object owned by the view remembers the widths given and a limit for each column, and
 * watches the viewport for resizes. Each spread starts again from the remembered widths, so
 * growing and shrinking the window repeatedly does not add up.
 */
#include "controls/ui/column_room.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace luvaro {

// The 80 px floor holds for texts up to 20 px: 15 gives 80, 30 gives 120.
int column_most_width(int widest_text) { return std::max(80, 4 * widest_text); }

int widest_column_text(const QTableView* view, int column) {
    const QAbstractItemModel* model = view->model();
    if (model == nullptr) return 0;
    const QHeaderView* header = view->horizontalHeader();
    int widest = header->isHidden() ? 0
                                    : header->fontMetrics().horizontalAdvance(
                                          model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    const QFontMetrics fm(view->font());
    const int rows = model->rowCount();
    // a long table: its first and last rows stand for it
    const int sample = 250;
    for (int r = 0; r < rows; ++r) {
        // With 1000 rows, r jumps from 250 to 750, so 500 rows are measured. The jump goes forward
        // and happens once, because it needs more than 500 rows.
        if (r == sample && rows > 2 * sample) r = rows - sample;
        widest = std::max(widest, fm.horizontalAdvance(model->data(model->index(r, column), Qt::DisplayRole).toString()));
    }
    return widest;
}

namespace {

class column_room final : public QObject {
public:
    explicit column_room(QTableView* view) : QObject(view), view_(view) {
        setObjectName("column_room");
        view->viewport()->installEventFilter(this);
    }

    // Takes the columns' current widths as the given ones, so the caller must set them anew before
    // each call; otherwise widths already spread become the new base.
    void keep_widths(int free_column) {
        free_ = free_column;
        const int n = view_->horizontalHeader()->count();
        given_.assign(static_cast<std::size_t>(n), 0);
        most_.assign(static_cast<std::size_t>(n), 0);
        for (int c = 0; c < n; ++c) {
            given_[static_cast<std::size_t>(c)] = view_->columnWidth(c);
            // The limit is never below the given width, so a column set wider than its text needs
            // is not shrunk and its room to grow is never negative.
            most_[static_cast<std::size_t>(c)] =
                std::max(view_->columnWidth(c), column_most_width(widest_column_text(view_, c)));
        }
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
        // A column count that changed since keep_widths stops the spread until that is called
        // again. spreading_ stops re-entry, since setting widths below can show or hide a scroll
        // bar and resize the viewport.
        if (static_cast<int>(given_.size()) != n || spreading_) return;
        std::vector<int> width(given_);
        long long total = 0;
        std::vector<int> open;  // the columns that may still grow
        for (int c = 0; c < n; ++c) {
            if (header->isSectionHidden(c)) continue;
            total += given_[static_cast<std::size_t>(c)];
            // A hidden free column cannot take the room, so all visible columns share it then.
            if (free_ < 0 || header->isSectionHidden(free_) || c == free_) open.push_back(c);
        }
        if (total <= 0) return;
        spreading_ = true;
        long long spare = std::max<long long>(view_->viewport()->width() - total, 0);
        // Shares in proportion to the widths given; a column at its most
        // gives its share back to the others, until none can take more.
        while (spare > 0 && !open.empty()) {
            long long base = 0;
            for (int c : open) base += std::max(given_[static_cast<std::size_t>(c)], 1);
            long long handed = 0;
            std::vector<int> still;
            for (std::size_t k = 0; k < open.size(); ++k) {
                const auto c = static_cast<std::size_t>(open[k]);
                // The last open column is offered all that is not yet handed out, which absorbs
                // the rounding: 10 px over three columns of 100 gives 3, 3 and 4.
                const long long share =
                    std::max<long long>(spare * std::max(given_[c], 1) / base, k + 1 == open.size() ? spare - handed : 0);
                const long long take = std::min<long long>({share, spare - handed, most_[c] - width[c]});
                width[c] += static_cast<int>(take);
                handed += take;
                if (width[c] < most_[c]) still.push_back(open[k]);
            }
            spare -= handed;
            // A pass that places nothing ends the loop; the pixels left stay free.
            if (handed == 0) break;
            open = std::move(still);
        }
        for (int c = 0; c < n; ++c)
            if (!header->isSectionHidden(c)) view_->setColumnWidth(c, width[static_cast<std::size_t>(c)]);
        spreading_ = false;
    }

    QTableView* view_;
    std::vector<int> given_;
    std::vector<int> most_;
    int free_ = -1;
    bool spreading_ = false;
};

}  // namespace

void widen_columns_with_room(QTableView* view, int free_column) {
    column_room* room = nullptr;
    // A later call reuses the helper, so a view has one filter and one set of widths. The class
    // has no Q_OBJECT, hence dynamic_cast and not qobject_cast.
    for (QObject* child : view->children())
        if (auto* r = dynamic_cast<column_room*>(child)) room = r;
    if (room == nullptr) room = new column_room(view);
    room->keep_widths(free_column);
}

}  // namespace luvaro
