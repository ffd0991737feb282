/*
 * Paints one cell at a time and picks its look from its place: the header row is tested first,
 * then the first and last columns, and what remains are number cells. For those it asks the owner,
 * so Owner has to provide zone_of, selected_values, selected_ball_kind and ball_picture, and be a
 * QObject that can serve as parent.
 */
#pragma once
// The painting of the distribution grid shared by the transformation and the
// interval windows: a header row, issues in blue, number columns shaded by
// zone with a ball on each drawn number, the draw text in green and the
// selection row below. The owner gives the zones, the selection and the balls.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <string>
#include <vector>

#include "controls/chart_painters.h"
#include "controls/ui/qt_canvas.h"
#include "data/data_globals.h"
#include "forecast/ui/distribution_grid.h"

namespace luvaro {

template <class Owner>
class distribution_delegate final : public QStyledItemDelegate {
public:
    // The owner is also the Qt parent and deletes the delegate with itself, so the plain pointer
    // needs no ownership of its own.
    explicit distribution_delegate(Owner* owner) : QStyledItemDelegate(owner), owner_(owner) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect r = option.rect;
        const int row = index.row(), col = index.column();
        const int last_row = index.model()->rowCount() - 1;
        const int last_col = index.model()->columnCount() - 1;
        const QString text = index.data().toString();
        painter->save();
        painter->setClipRect(r);
        painter->setFont(option.font);
        const QFontMetrics fm(option.font);
        const auto print = [&](const QColor& c, const QString& t) {
            painter->setPen(c);
            painter->drawText(r.left() + (r.width() - fm.horizontalAdvance(t)) / 2, r.top() + 4 + fm.ascent(), t);
        };
        const auto ball = [&](const QColor& background, std::uint8_t kind, std::uint8_t picture) {
            QImage cell(r.size(), QImage::Format_RGB32);
            cell.fill(background);
            {
                // The inner block ends the canvas before the painter uses the image. The image is
                // filled with the zone colour first, so the area around the ball matches the cell.
                qt_canvas c(cell);
                draw_ball(c, {0, 0, r.width(), r.height()}, kind, picture);
            }
            painter->drawImage(r.topLeft(), cell);
        };
        if (row == 0) {
            painter->fillRect(r, QColor(255, 203, 179));
            print(Qt::black, text);
        } else if (col == 0) {
            painter->fillRect(r, Qt::white);
            print(QColor(0, 0, 255), text);
        } else if (col == last_col) {
            painter->fillRect(r, Qt::white);
            print(QColor(0, 128, 0), text);
        } else {
            const QColor zone = owner_->zone_of(col) % 2 == 0 ? QColor(255, 219, 247) : QColor(231, 239, 255);
            painter->fillRect(r, zone);
            // Column 0 holds the issue, so column 1 is main_min: with main_min 0, column 5 is
            // number 4.
            const int number = main_min + col - 1;
            if (row == last_row) {
                const std::vector<int> sel = owner_->selected_values();
                if (std::ranges::find(sel, number) != sel.end()) {
                    ball(zone, owner_->selected_ball_kind(), 0);
                    print(Qt::white, distribution_number_text(number));
                }
            } else if (!text.isEmpty()) {
                // The draw comes from the last column of the same row, under its own role and not
                // as the text shown there.
                const std::string draw =
                    index.model()->index(row, last_col).data(distribution_marks_role).toString().toStdString();
                // The ball image covers the whole cell, so the number has to be printed after it.
                ball(zone, 2, owner_->ball_picture(draw, number));
                print(QColor(252, 254, 216), text);
            } else {
                print(QColor(53, 96, 142), text);
            }
        }
        painter->restore();
    }

private:
    Owner* owner_;
};


}  // namespace luvaro
