#pragma once
// Whether the texts of a window can be read: each text's colour against the
// colour behind it, as the window paints them (skin, style sheet, palette or
// a grid's own painting alike). The window is rendered once; in the part of
// each text (a label's contents, a button's caption, an item view's cell) the
// most frequent colour is the background and the pixel farthest from it in
// luminance is the text's colour. Contrast is the ratio of relative
// luminances (L1 + 0.05) / (L2 + 0.05), 21 for black on white.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QWidget>
#include <cmath>
#include <functional>
#include <optional>

#include "support/ui/window_fit.h"

namespace luvaro::test {

inline double relative_luminance(QRgb c) {
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

inline double contrast_ratio(QRgb a, QRgb b) {
    const double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One text as painted: its contrast and its two colours.
struct painted_text {
    double ratio = 21;
    QRgb text = 0;
    QRgb back = 0;
};

// The text painted in r of image, or nothing where r holds one colour only
// (no text painted there).
inline std::optional<painted_text> text_in(const QImage& image, QRect r) {
    r &= image.rect();
    if (r.width() < 2 || r.height() < 2) return std::nullopt;
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) ++counts[line[x] | 0xff000000u];
    }
    if (counts.size() < 2) return std::nullopt;
    painted_text t;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            t.back = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double c = contrast_ratio(it.key(), t.back);
        if (c > best) {
            best = c;
            t.text = it.key();
        }
    }
    t.ratio = best;
    return t;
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
        if (at.isEmpty()) return;
        if (const auto t = text_in(image, at)) found(widget_path(w, top) + what, *t);
    };
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != top->window()) continue;
        // the editor of a combo or spin box is measured as the box
        if (qobject_cast<QLineEdit*>(w) != nullptr && w->parentWidget() != nullptr &&
            (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i) && tabs->isTabEnabled(i) && !tabs->tabText(i).trimmed().isEmpty())
                    measure(w, tabs->tabRect(i).adjusted(4, 4, -4, -4), " tab " + tabs->tabText(i));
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
                measure(header->viewport(), r.adjusted(3, 3, -3, -3), " header " + text);
            }
            continue;
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (view->model() == nullptr || qobject_cast<QHeaderView*>(view) != nullptr) continue;
            QWidget* vp = view->viewport();
            const QRect area = vp->rect();
            const auto cell = [&](const QModelIndex& i) {
                if (!i.isValid() || i.data(Qt::DisplayRole).toString().trimmed().isEmpty()) return;
                measure(vp, view->visualRect(i).adjusted(2, 2, -2, -2) & area,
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
