#pragma once
// Whether the texts of a window can be read: each text's colour against the
// colour behind it, as the window paints them (skin, style sheet, palette or
// a grid's own painting alike). The window is rendered once; in the part of
// each text (a label's contents, a button's caption, an item view's cell) the
// text is read against the background of the lines it lies on, a gradient's
// stops included (painted_text_contrast says how).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegion>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <optional>

#include "controls/text_contrast.h"
#include "support/ui/window_fit.h"

namespace luvaro::test {

// One text as painted: its contrast and its two colours.
struct painted_text {
    double ratio = 21;
    QRgb text = 0;
    QRgb back = 0;
};

// The text painted in r of image, or nothing where r shows no text.
inline std::optional<painted_text> text_in(const QImage& image, QRect r) {
    r &= image.rect();
    if (r.width() < 2 || r.height() < 2 || image.format() != QImage::Format_RGB32) return std::nullopt;
    const auto t = painted_text_contrast(reinterpret_cast<const std::uint32_t*>(image.constBits()),
                                         static_cast<std::int32_t>(image.bytesPerLine() / 4),
                                         {r.left(), r.top(), r.width(), r.height()});
    if (!t) return std::nullopt;
    return painted_text{t->ratio, t->text, t->back};
}

namespace contrast_detail {

// The part of w where its text is painted, in w's co-ordinates; empty for a
// widget that shows no text of its own.
inline QRect text_part(QWidget* w) {
    QStyle* style = w->style();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().trimmed().isEmpty() || !l->pixmap().isNull()) return {};
        return l->contentsRect();
    }
    if (auto* b = qobject_cast<QCheckBox*>(w)) {
        if (b->text().trimmed().isEmpty()) return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        return style->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
    }
    if (auto* b = qobject_cast<QRadioButton*>(w)) {
        if (b->text().trimmed().isEmpty()) return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        return style->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (b->text().trimmed().isEmpty() || !b->icon().isNull()) return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        // inside the bevel, where only the caption is painted
        return style->subElementRect(QStyle::SE_PushButtonContents, &opt, b).adjusted(2, 2, -2, -2);
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text().trimmed().isEmpty() || e->echoMode() != QLineEdit::Normal) return {};
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        return style->subElementRect(QStyle::SE_LineEditContents, &opt, e).adjusted(1, 1, -1, -1);
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->currentText().trimmed().isEmpty()) return {};
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.subControls = QStyle::SC_All;
        return style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).adjusted(1, 1, -1, -1);
    }
    return {};
}

}  // namespace contrast_detail

// Every text of top as it shows now: found(place of the text, what it shows)
// for each visible, enabled text widget below top, each tab caption and each
// visible cell with text of an item view (its header's sections too).
inline void visit_text_contrasts(QWidget* top, const std::function<void(const QString&, const painted_text&)>& found) {
    if (top == nullptr || !top->isVisible()) return;
    const QImage image = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // the part of w's rectangle r that shows, in top's co-ordinates
    const auto shown = [&](QWidget* w, QRect r) {
        const QRect visible = w->visibleRegion().boundingRect() & r;
        if (visible.isEmpty()) return QRect();
        return QRect(w->mapTo(top, visible.topLeft()), visible.size());
    };
    const auto measure = [&](QWidget* w, QRect r, const QString& what) {
        const QRect at = shown(w, r);
        // a sliver left in view by a scroll or a holder shows no text to read
        if (at.width() < std::min(r.width(), 12) || at.height() < std::min(r.height(), 12)) return;
        if (const auto t = text_in(image, at)) found(widget_path(w, top) + what, *t);
    };
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != top->window()) continue;
        // the editor of a combo or spin box is measured as the box
        if (qobject_cast<QLineEdit*>(w) != nullptr && w->parentWidget() != nullptr &&
            (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            // a tab partly under the bar's scroll buttons or past its end shows
            // no whole caption to read until the tabs are scrolled to it
            QRegion free(tabs->rect());
            for (QWidget* b : tabs->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (b->isVisible()) free -= b->geometry();
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect r = tabs->tabRect(i);
                if (tabs->isTabVisible(i) && tabs->isTabEnabled(i) && !tabs->tabText(i).trimmed().isEmpty() &&
                    (free & tabs->visibleRegion()).intersected(r) == QRegion(r))
                    measure(w, r.adjusted(4, 4, -4, -4), " tab " + tabs->tabText(i));
            }
            continue;
        }
        if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (header->model() == nullptr) continue;
            for (int s = 0; s < header->count(); ++s) {
                if (header->isSectionHidden(s)) continue;
                const QString text = header->model()->headerData(s, header->orientation()).toString();
                if (text.trimmed().isEmpty()) continue;
                const int at = header->sectionViewportPosition(s), size = header->sectionSize(s);
                const QRect r = header->orientation() == Qt::Horizontal ? QRect(at, 0, size, header->height())
                                                                         : QRect(0, at, header->width(), size);
                // a narrow section's text fills it edge to edge: keep the
                // section's own margins in view, or no line of it is background
                measure(header->viewport(), r.adjusted(1, 1, -1, -1), " header " + text);
            }
            continue;
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (view->model() == nullptr || qobject_cast<QHeaderView*>(view) != nullptr) continue;
            QWidget* vp = view->viewport();
            const QRect area = vp->rect();
            const auto cell = [&](const QModelIndex& i) {
                if (!i.isValid() || i.data(Qt::DisplayRole).toString().trimmed().isEmpty()) return;
                QRect r = view->visualRect(i).adjusted(2, 2, -2, -2);
                // the text beside a check box, not the box's frame
                if (i.data(Qt::CheckStateRole).isValid())
                    r.setLeft(r.left() + view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + 4);
                // a cell cut by the view's edge to less than half shows a
                // glyph's fringe, no text to read until it is scrolled in
                const QRect in_view = r & area;
                if (2 * in_view.width() < r.width() || 2 * in_view.height() < r.height()) return;
                measure(vp, r,
                        QString(" cell %1,%2 \"%3\"").arg(i.row()).arg(i.column()).arg(i.data().toString().left(12)));
            };
            if (auto* table = qobject_cast<QTableView*>(view)) {
                const int rows = view->model()->rowCount(), cols = view->model()->columnCount();
                int r0 = table->rowAt(0), r1 = table->rowAt(area.height() - 1);
                int c0 = table->columnAt(0), c1 = table->columnAt(area.width() - 1);
                if (r0 < 0) continue;
                if (r1 < 0) r1 = rows - 1;
                if (c0 < 0) c0 = 0;
                if (c1 < 0) c1 = cols - 1;
                for (int r = r0; r <= r1; ++r)
                    for (int c = c0; c <= c1; ++c)
                        if (!table->isRowHidden(r) && !table->isColumnHidden(c)) cell(view->model()->index(r, c));
            } else {
                for (int y = 0; y < area.height();) {
                    const QModelIndex i = view->indexAt(QPoint(area.width() / 2 < 4 ? 1 : 4, y));
                    if (!i.isValid()) {
                        y += 4;
                        continue;
                    }
                    const int columns = view->model()->columnCount(i.parent());
                    for (int c = 0; c < columns; ++c) cell(i.siblingAtColumn(c));
                    y = std::max(y + 1, view->visualRect(i).bottom() + 1);
                }
            }
            continue;
        }
        const QRect part = contrast_detail::text_part(w);
        if (!part.isEmpty()) measure(w, part, QString());
    }
}

}  // namespace luvaro::test
