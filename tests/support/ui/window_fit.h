#pragma once
// Whether a window shows each of its controls whole, as far as its widgets
// tell: no control reaches past what holds it (the content of a scroll area
// may, where the area scrolls that way), no caption is wider than its control,
// no number box is narrower than its value, no two controls share a spot. What
// a page paints itself (charts, grids' cells) is not seen here.
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QScrollBar>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QImage>
#include <QTextEdit>
#include <QVariant>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "platform/ui/typed_box.h"

namespace luvaro::test {

// The widget's place as a path of object names (the class where it has none),
// from root (or its window) down.
inline QString widget_path(const QWidget* w, const QWidget* root = nullptr) {
    QStringList parts;
    for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
        QString name = p->objectName();
        if (name.isEmpty()) name = QString::fromLatin1(p->metaObject()->className());
        parts.prepend(name);
        if (p->isWindow() || p == root) break;
    }
    return parts.join('/');
}

// How many texts the walks measured and how many of them were cut, over the
// run: the figures a walk prints.
struct text_figures {
    long measured = 0;
    long cut = 0;
};
inline text_figures& text_counts() {
    static text_figures f;
    return f;
}

// How many painted charts and axis labels the walks judged.
struct axis_label_figures {
    long charts = 0;
    long labels = 0;
};
inline axis_label_figures& axis_label_counts() {
    static axis_label_figures f;
    return f;
}

namespace fit_detail {

// Parts of composite controls (a combo's edit, a spin box's edit, a tab bar's
// scroll buttons, an item view's editors) are the composite's business.
inline bool inside_composite(const QWidget* w, const QWidget* top) {
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != top->parentWidget(); p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractItemView*>(p) ||
            qobject_cast<const QMenuBar*>(p))
            return true;
        if (p->isWindow()) break;
    }
    return false;
}

// The scroll area whose viewport holds w as its content, if any.
inline const QScrollArea* scrolled_by(const QWidget* w) {
    const QWidget* viewport = w->parentWidget();
    if (viewport == nullptr) return nullptr;
    const auto* area = qobject_cast<const QScrollArea*>(viewport->parentWidget());
    return area != nullptr && area->viewport() == viewport && area->widget() == w ? area : nullptr;
}

inline bool is_control(const QWidget* w) {
    if (qobject_cast<const QScrollBar*>(w)) {
        // a scroll area's own bars sit in a holder of the area
        const QWidget* holder = w->parentWidget();
        const QWidget* area = holder != nullptr ? holder->parentWidget() : nullptr;
        return !qobject_cast<const QAbstractScrollArea*>(holder) && !qobject_cast<const QAbstractScrollArea*>(area);
    }
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const QTabWidget*>(w);
}

// How much of w's rectangle its holders leave in view, in w's co-ordinates:
// the walk stops at top and at the content of a scroll area that scrolls
// every way the content is larger than its viewport.
inline QRect shown_part(const QWidget* w, const QWidget* top, QString* cut_by) {
    // cut_by names the first holder that cuts it
    QRect r = w->rect();
    const QWidget* child = w;
    QPoint offset;  // of child in w's co-ordinates, negated
    while (child != top && child->parentWidget() != nullptr && !child->isWindow()) {
        if (const QScrollArea* area = scrolled_by(child)) {
            const QWidget* vp = area->viewport();
            const bool wide = child->width() > vp->width();
            const bool tall = child->height() > vp->height();
            if ((!wide || area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) &&
                (!tall || area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff))
                return r;
        }
        const QWidget* parent = child->parentWidget();
        offset += child->pos();
        const QRect before = r;
        r &= parent->rect().translated(-offset);
        if (r != before && cut_by != nullptr && cut_by->isEmpty()) *cut_by = widget_path(parent, top);
        child = parent;
    }
    return r;
}

inline QString plain(QString text) {
    // A mnemonic's marker is not shown.
    return text.replace(QRegularExpression("&(?!&)"), QString()).replace("&&", "&");
}

inline bool is_number(const QString& text) {
    static const QRegularExpression number(R"(^\s*[-+]?[0-9][0-9.,:%\s+\-]*$)");
    return number.match(text).hasMatch();
}

// What is wrong with the text of w, or an empty string; a null string when w
// shows no text to measure.
inline QString measure_text(QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    QStyle* style = w->style();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty() || !l->pixmap().isNull()) return {};
        // The main window's links shorten their own text and give it whole as a tooltip.
        if (l->inherits("luvaro::link_label")) return {};
        if (l->wordWrap()) {
            const int needed = l->heightForWidth(l->width());
            return needed > l->height() ? QString("text needs %1 px of height, has %2").arg(needed).arg(l->height())
                                        : QString("");
        }
        const QSize needed = l->sizeHint();
        if (needed.width() > l->width()) return QString("text needs %1 px, has %2").arg(needed.width()).arg(l->width());
        return QString("");
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        if (b->text().isEmpty()) return {};
        const int needed = b->sizeHint().width();
        return needed > b->width() ? QString("caption needs %1 px, has %2").arg(needed).arg(b->width()) : QString("");
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (b->text().isEmpty()) return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        if (b->menu() != nullptr) opt.features |= QStyleOptionButton::HasMenu;
        // a flat button draws no bevel: its caption may use the whole width
        const int room = b->isFlat() ? b->width() : style->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
        int needed = fm.size(Qt::TextShowMnemonic, b->text()).width() + (b->isFlat() ? 0 : 4);
        if (!b->icon().isNull()) needed += b->iconSize().width() + 4;
        if (b->menu() != nullptr) needed += style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b);
        return needed > room ? QString("caption needs %1 px, has %2").arg(needed).arg(room) : QString("");
    }
    if (auto* b = qobject_cast<QToolButton*>(w)) {
        if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly) return {};
        const int needed = b->sizeHint().width();
        return needed > b->width() ? QString("caption needs %1 px, has %2").arg(needed).arg(b->width()) : QString("");
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().isEmpty()) return {};
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        opt.lineWidth = 1;
        opt.textAlignment = g->alignment();
        if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const int needed = fm.size(Qt::TextShowMnemonic, g->title()).width();
        // the style clips the title to its label's rectangle
        if (label.right() >= g->width() || label.left() < 0 || needed > label.width())
            return QString("title needs %1 px, has %2").arg(std::max(needed, label.right() + 1))
                .arg(std::min(label.width(), g->width()));
        return QString("");
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QString text = c->currentText();
        if (text.isEmpty()) return {};
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.subControls = QStyle::SC_All;
        const QRect field = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        int needed = fm.horizontalAdvance(text) + 4;
        if (!c->itemIcon(c->currentIndex()).isNull()) needed += c->iconSize().width() + 4;
        return needed > field.width() ? QString("\"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(field.width())
                                      : QString("");
    }
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        const QString text = s->text();
        if (text.isEmpty()) return {};
        // a box that shows only its arrows shows no number
        if (const auto* edit = s->findChild<QLineEdit*>(); edit != nullptr && edit->isHidden()) return {};
        QStyleOptionSpinBox opt;
        opt.initFrom(s);
        opt.frame = s->hasFrame();
        opt.subControls = QStyle::SC_All;
        opt.buttonSymbols = s->buttonSymbols();
        const QRect field = style->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, s);
        const int needed = fm.horizontalAdvance(text) + 4;
        return needed > field.width() ? QString("\"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(field.width())
                                      : QString("");
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QString text = e->text();
        // a number shows whole; so does any text of a read-only box, which
        // stands for a label (a typed name may scroll in its box)
        if (text.isEmpty() || e->echoMode() != QLineEdit::Normal || (!is_number(text) && !e->isReadOnly())) return {};
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QMargins margins = e->textMargins();
        const int room = style->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() - margins.left() -
                         margins.right() - 4;
        const int needed = fm.horizontalAdvance(text);
        return needed > room ? QString("\"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(room) : QString("");
    }
    return {};
}

// What is wrong with the text of w, or an empty string; counted.
inline QString text_fault(QWidget* w) {
    const QString fault = measure_text(w);
    if (!fault.isNull()) ++text_counts().measured;
    if (!fault.isEmpty()) ++text_counts().cut;
    return fault.isNull() ? QString() : fault;
}

// The sections of the headers of an item view: each caption whole in its
// section, and each section inside the view's visible width unless the view
// scrolls sideways to it.
inline QStringList header_faults(QAbstractItemView* view, const QWidget* top) {
    QStringList out;
    QList<QHeaderView*> headers = view->findChildren<QHeaderView*>(Qt::FindDirectChildrenOnly);
    for (QHeaderView* h : headers) {
        if (!h->isVisible() || h->model() == nullptr) continue;
        const bool across = h->orientation() == Qt::Horizontal;
        const QScrollBar* bar = across ? view->horizontalScrollBar() : view->verticalScrollBar();
        const bool scrolls = bar != nullptr && bar->isVisible() && bar->isEnabled() && bar->maximum() > bar->minimum();
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i)) continue;
            const QString text = h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty()) continue;
            ++text_counts().measured;
            QFont font = h->font();
            if (const QVariant f = h->model()->headerData(i, h->orientation(), Qt::FontRole); f.canConvert<QFont>())
                font = f.value<QFont>();
            const QFontMetrics fm(font);
            int widest = 0;
            for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
            const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            const int needed = widest + 2 * margin;
            const int room = across ? h->sectionSize(i) : h->width();
            const QString where = widget_path(view, top) + QString(": header \"%1\"").arg(text);
            bool cut = false;
            if (needed > room) {
                out << where + QString(" needs %1 px, has %2").arg(needed).arg(room);
                cut = true;
            }
            if (across && !scrolls) {
                // where the caption stands in its section, as the header aligns it
                const int left = h->sectionViewportPosition(i);
                const int size = h->sectionSize(i);
                const Qt::Alignment align = h->defaultAlignment();
                const int text_left = align & Qt::AlignHCenter ? left + (size - widest) / 2
                                      : align & Qt::AlignRight ? left + size - margin - widest
                                                               : left + margin;
                if (text_left + widest > h->viewport()->width()) {
                    out << where + QString(" ends at %1 px, past the view's %2 px, and no sideways bar brings it in")
                                       .arg(text_left + widest)
                                       .arg(h->viewport()->width());
                    cut = true;
                }
            }
            if (cut) ++text_counts().cut;
        }
    }
    return out;
}

// A scroll bar of an area of its own (a text, a list) that lies sideways
// outside what the window shows: its area is wider than the page's view and
// the bar is reached only by scrolling the page.
inline QString own_bar_outside(const QAbstractScrollArea* area, const QWidget* top) {
    const QScrollBar* bar = area->verticalScrollBar();
    if (bar == nullptr || !bar->isVisible()) return {};
    int left = 0, right = bar->width();  // in the bar's co-ordinates, across only
    int offset = 0;
    for (const QWidget* child = bar; child != top && child->parentWidget() != nullptr && !child->isWindow();
         child = child->parentWidget()) {
        offset += child->x();
        const QWidget* parent = child->parentWidget();
        left = std::max(left, -offset);
        right = std::min(right, parent->width() - offset);
    }
    if (right - left >= bar->width()) return {};
    return QString("its own vertical scroll bar lies outside the visible window (%1 of %2 px in view)")
        .arg(std::max(right - left, 0))
        .arg(bar->width());
}

// A command mostly outside the visible part of a scroll area's page is in
// reach only by a bar of that area that shows and works:
// what is wrong, or an empty string.
inline QString out_of_reach(const QWidget* command, const QWidget* top) {
    for (const QWidget* child = command; child != top && child->parentWidget() != nullptr && !child->isWindow();
         child = child->parentWidget()) {
        const QScrollArea* area = scrolled_by(child);
        if (area == nullptr) continue;
        const QWidget* vp = area->viewport();
        const QRect at(command->mapTo(vp, QPoint(0, 0)), command->size());
        const QRect seen = at & vp->rect();
        if (2 * seen.width() * seen.height() >= at.width() * at.height()) continue;
        // out of view above or below, else to a side
        const bool vertical = at.top() < 0 || at.bottom() >= vp->height();
        const QScrollBar* bar = vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
        // (the bar's range follows the content at the area's next layout)
        if (!bar->isVisible() || !bar->isEnabled())
            return QString("lies at (%1,%2) outside the visible %3x%4 of %5 and no %6 scroll bar there brings it in view")
                .arg(at.x())
                .arg(at.y())
                .arg(vp->width())
                .arg(vp->height())
                .arg(widget_path(area, top), vertical ? "vertical" : "horizontal");
        // The area brings it into its view: from here on the area's view is what must be reached.
        command = vp;
    }
    return {};
}

// Two controls of one holder on one spot (a control drawn over another).
inline bool overlap(const QWidget* a, const QWidget* b) {
    const QRect both = a->geometry() & b->geometry();
    return both.width() > 1 && both.height() > 1;
}

}  // namespace fit_detail

// The faults of the window (or page) top as it shows now, each naming the
// control by its path.
inline QStringList fit_faults(QWidget* top) {
    QStringList faults;
    std::vector<QWidget*> controls;
    std::function<void(QWidget*)> walk = [&](QWidget* w) {
        for (QObject* o : w->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            if (c == nullptr || c->isWindow() || !c->isVisible()) continue;
            if (fit_detail::inside_composite(c, top)) continue;
            if (fit_detail::is_control(c)) controls.push_back(c);
            walk(c);
        }
    };
    walk(top);
    for (QWidget* c : controls) {
        if (c->width() <= 0 || c->height() <= 0) {
            faults << widget_path(c, top) + ": squeezed to nothing";
            continue;
        }
        QString cut_by;
        const QRect shown = fit_detail::shown_part(c, top, &cut_by);
        if (shown != c->rect())
            faults << QString("%1: cut by %2 (%3 of %4 px wide, %5 of %6 high in view)")
                          .arg(widget_path(c, top), cut_by)
                          .arg(shown.width())
                          .arg(c->width())
                          .arg(shown.height())
                          .arg(c->height());
        const QString text = fit_detail::text_fault(c);
        if (!text.isEmpty()) faults << widget_path(c, top) + ": " + text;

        if (qobject_cast<QAbstractButton*>(c) != nullptr) {
            const QString reach = fit_detail::out_of_reach(c, top);
            if (!reach.isEmpty()) faults << widget_path(c, top) + ": " + reach;
        }
        // A bar of its own (a page that scrolls what it paints) that can be
        // dragged has something to scroll.
        if (auto* bar = qobject_cast<QScrollBar*>(c); bar != nullptr && bar->isEnabled() && bar->maximum() <= bar->minimum())
            faults << widget_path(c, top) + ": shows a scroll bar with nothing to scroll";
        // A box for a formula has room to show one: sixteen characters.
        if (auto* e = qobject_cast<QLineEdit*>(c); e != nullptr && !e->isReadOnly() && box_domain(e).contains("公式")) {
            const int least = e->fontMetrics().averageCharWidth() * 16;
            if (e->width() < least)
                faults << widget_path(c, top) + QString(": a formula box %1 px wide, a formula needs %2").arg(e->width()).arg(least);
        }
    }
    // A scroll bar shows only where there is something to scroll: none is
    // forced on. (A bar Qt shows as needed hides itself once its range is
    // empty.)
    for (QAbstractScrollArea* a : top->findChildren<QAbstractScrollArea*>()) {
        if (!a->isVisible() || a->window() != top->window()) continue;
        const std::pair<const QScrollBar*, Qt::ScrollBarPolicy> bars[] = {
            {a->horizontalScrollBar(), a->horizontalScrollBarPolicy()},
            {a->verticalScrollBar(), a->verticalScrollBarPolicy()}};
        for (const auto& [bar, policy] : bars)
            if (bar != nullptr && bar->isVisible() && policy == Qt::ScrollBarAlwaysOn && bar->maximum() <= bar->minimum())
                faults << widget_path(a, top) + ": shows a " +
                              (bar->orientation() == Qt::Horizontal ? "horizontal" : "vertical") +
                              " scroll bar with nothing to scroll";
    }
    // A page scrolled by a few pixels hides nothing but its margin: it is laid
    // out a little wider or taller than the area it is drawn in.
    constexpr int margin_slack = 8;
    for (QScrollArea* a : top->findChildren<QScrollArea*>()) {
        if (!a->isVisible() || a->window() != top->window()) continue;
        for (const QScrollBar* bar : {a->horizontalScrollBar(), a->verticalScrollBar()})
            if (bar != nullptr && bar->isVisible() && bar->maximum() > bar->minimum() &&
                bar->maximum() - bar->minimum() <= margin_slack)
                faults << widget_path(a, top) + ": shows a " +
                              (bar->orientation() == Qt::Horizontal ? "horizontal" : "vertical") +
                              QString(" scroll bar for %1 px").arg(bar->maximum() - bar->minimum());
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (controls[i]->parentWidget() == controls[j]->parentWidget() &&
                fit_detail::overlap(controls[i], controls[j]))
                faults << widget_path(controls[i], top) + " and " + controls[j]->objectName() + "(" +
                              QString::fromLatin1(controls[j]->metaObject()->className()) + "): on one spot";
    return faults;
}

// What the window (or page) top hides of its texts beyond fit_faults: a
// header caption cut in its section or under the view's edge, a text's or
// list's own scroll bar outside the visible window, a page not shown at its
// top left. Each names the control by its path.
inline QStringList hidden_text_faults(QWidget* top) {
    QStringList faults;
    for (QAbstractScrollArea* a : top->findChildren<QAbstractScrollArea*>()) {
        if (!a->isVisible() || a->window() != top->window()) continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(a)) faults << fit_detail::header_faults(view, top);
        if (auto* page = qobject_cast<QScrollArea*>(a)) {
            // a page opens at its top left: what it holds first is in view
            const QScrollBar* h = page->horizontalScrollBar();
            const QScrollBar* v = page->verticalScrollBar();
            if (h->value() != h->minimum() || v->value() != v->minimum())
                faults << widget_path(a, top) + QString(": shows its page scrolled to (%1,%2), not its top left")
                                                    .arg(h->value() - h->minimum())
                                                    .arg(v->value() - v->minimum());
        } else if (const QString bar = fit_detail::own_bar_outside(a, top); !bar.isEmpty()) {
            faults << widget_path(a, top) + ": " + bar;
        }
    }
    return faults;
}

// ---- What a page does with its room: a ticket whole in every list of
// tickets at the least size, tables and lists that use a large page's width.

struct use_figures {
    long lists = 0;          // lists of tickets judged
    long tickets_whole = 0;  // of them, those that show a ticket whole
    long pages = 0;          // pages judged for room
    long pages_used = 0;     // of them, those that use it or have no more to show
};
inline use_figures& use_counts() {
    static use_figures f;
    return f;
}

// The columns of view that hold a ticket's numbers: one caption of captions
// (a position's name in any of its forms, each set one position) for every
// set, in order; empty when the view is no list of tickets.
inline std::vector<int> ticket_columns(const QAbstractItemView* view, const std::vector<QStringList>& captions) {
    const auto* table = qobject_cast<const QTableView*>(view);
    if (table == nullptr || table->model() == nullptr || captions.empty()) return {};
    const QHeaderView* h = table->horizontalHeader();
    std::vector<int> columns;
    std::size_t next = 0;
    for (int i = 0; i < h->count() && next < captions.size(); ++i) {
        const QString text = table->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (captions[next].contains(text)) {
            columns.push_back(i);
            ++next;
        }
    }
    if (columns.size() != captions.size()) return {};
    return columns;
}

// A list of tickets that hides part of a ticket: a number's column (or the
// column before the first, the ticket's count) not wholly in the list's view
// (reached only by the list's own sideways bar), or a number wider than its
// column. Counted.
inline QStringList ticket_list_faults(QWidget* top, const std::vector<QStringList>& captions) {
    QStringList faults;
    for (QAbstractItemView* view : top->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || view->window() != top->window()) continue;
        std::vector<int> columns = ticket_columns(view, captions);
        if (columns.empty()) continue;
        ++use_counts().lists;
        auto* table = static_cast<QTableView*>(view);
        const QString where = widget_path(view, top);
        const int before = faults.size();
        // A bar of the list's own may bring in columns after the ticket (中奖情况,
        // the other zone, indicators), never a number of the ticket: each
        // stands in the list's view as it opens, scrolled to its left.
        const QScrollBar* across = table->horizontalScrollBar();
        if (across->value() != across->minimum())
            faults << where + QString(": opens scrolled sideways by %1 px").arg(across->value() - across->minimum());
        if (columns.front() > 0) columns.insert(columns.begin(), columns.front() - 1);
        const int room = table->viewport()->width();
        const QFontMetrics fm(table->font());
        for (int c : columns) {
            if (table->isColumnHidden(c)) continue;
            const QString caption = table->model()->headerData(c, Qt::Horizontal).toString();
            const int left = table->columnViewportPosition(c);
            const int right = left + table->columnWidth(c);
            if (left < 0 || right > room)
                faults << where + QString(": column \"%1\" lies at %2..%3 px, the list shows 0..%4 and only its own sideways bar brings it in")
                                      .arg(caption)
                                      .arg(left)
                                      .arg(right)
                                      .arg(room);
            for (int r : {0, table->model()->rowCount() - 1}) {
                if (r < 0) continue;
                const QString text = table->model()->data(table->model()->index(r, c)).toString();
                if (fm.horizontalAdvance(text) + 4 > table->columnWidth(c))
                    faults << where + QString(": \"%1\" needs %2 px in column \"%3\" of %4")
                                          .arg(text)
                                          .arg(fm.horizontalAdvance(text) + 4)
                                          .arg(caption)
                                          .arg(table->columnWidth(c));
            }
        }
        if (faults.size() == before) ++use_counts().tickets_whole;
    }
    return faults;
}

namespace fit_detail {

// The part of w, across, that shows something: an item view's columns or
// items (all of its view where it lists lines), a painted image's drawn part;
// in w's co-ordinates. Empty for what is neither.
// The program's painted grids and charts: what they draw is judged by its pixels.
inline bool painted_picture(const QWidget* w) {
    for (const char* kind : {"luvaro::image_view", "luvaro::crosshair_picture", "luvaro::vertical_chart_picture",
                             "luvaro::distribution_picture", "luvaro::signal_chart_view"})
        if (w->inherits(kind)) return true;
    return false;
}

// A read-only text box that shows a report (a plan, a result) across its width.
inline bool report_text(QWidget* w) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(w)) return rich->isReadOnly();
    return false;
}

inline std::pair<int, int> used_across(QWidget* w) {
    if (auto* table = qobject_cast<QTableView*>(w)) {
        const QHeaderView* h = table->horizontalHeader();
        const int left = table->viewport()->mapTo(w, QPoint(0, 0)).x();
        const int length = h->isHidden() ? table->viewport()->width() : h->length() - h->offset();
        return {left, left + std::min(length, table->viewport()->width())};
    }
    if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTabWidget*>(w) || report_text(w)) return {0, w->width()};
    if (painted_picture(w)) {
        // white is the image's ground: what is drawn ends at its last column of another colour
        QImage image = w->grab().toImage();
        int right = -1;
        for (int x = image.width() - 1; x >= 0 && right < 0; --x)
            for (int y = 0; y < image.height(); y += 2)
                if ((image.pixel(x, y) & 0xffffff) != 0xffffff) {
                    right = x;
                    break;
                }
        if (right < 0) return {0, 0};
        int left = 0;
        for (int x = 0; x <= right && left == 0; ++x)
            for (int y = 0; y < image.height(); y += 2)
                if ((image.pixel(x, y) & 0xffffff) != 0xffffff) {
                    left = std::max(x, 1) - 1;
                    break;
                }
        return {left, right + 1};
    }
    return {0, 0};
}

}  // namespace fit_detail

// ---- Room goes to what has more to show, never to a stretched column.
//
// A column is stretched when it is wider than four times its widest text (its
// caption included) or 80 px, whichever is larger; the last column of a
// table may take what is left, and a table with no rows yet is not judged. A
// box for a number is stretched past its content the same way (beyond what it
// asks for itself). A column whose delegate lays out more than its text
// (named by the view's "painted_column" property) is not judged by its text. A grid the
// program widened to its page ends inside its view. A page whose tables,
// lists and painted charts leave most of its width empty passes when none of
// them has more to show (a sideways bar of its own with a range, or a
// painted grid that runs past its view).

struct stretch_figures {
    long columns = 0;    // columns judged (tables and painted grids)
    long stretched = 0;  // of them, wider than their content asks
    long boxes = 0;      // number boxes judged
    long boxes_stretched = 0;
    long grids = 0;      // painted grids judged
    long grids_past = 0; // of them, widened and past their view
};
inline stretch_figures& stretch_counts() {
    static stretch_figures f;
    return f;
}

namespace fit_detail {

inline int most_for_text(int widest_text) { return std::max(80, 4 * widest_text); }

// The widest text of a table's column: its caption, and its cells in the
// view's font (a long table by its first and last 200 rows).
inline int widest_text_of_column(const QTableView* table, int column) {
    const QAbstractItemModel* m = table->model();
    int widest = 0;
    if (!table->horizontalHeader()->isHidden())
        widest = table->horizontalHeader()->fontMetrics().horizontalAdvance(
            m->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    const QFontMetrics fm(table->font());
    const int rows = m->rowCount();
    for (int r = 0; r < rows; ++r) {
        if (r == 200 && rows > 400) r = rows - 200;
        widest = std::max(widest, fm.horizontalAdvance(m->data(m->index(r, column), Qt::DisplayRole).toString()));
    }
    return widest;
}

// A box whose content is a number: a typed number box or a spin box.
inline int box_content_width(QWidget* w) {
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        return std::max(spin->fontMetrics().horizontalAdvance(QString::number(spin->maximum())),
                        spin->fontMetrics().horizontalAdvance(QString::number(spin->minimum())));
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        const QString domain = line->property("typed_box_domain").toString();
        static const QRegularExpression range(R"(^(整数|数值) (-?\d+)\.\.(-?\d+)$)");
        const QRegularExpressionMatch m = range.match(domain);
        if (!m.hasMatch()) return -1;
        const QFontMetrics fm = line->fontMetrics();
        return std::max({fm.horizontalAdvance(line->text()), fm.horizontalAdvance(m.captured(2)),
                         fm.horizontalAdvance(m.captured(3))});
    }
    return -1;
}

}  // namespace fit_detail

// Columns and boxes below top stretched past their content, and grids the
// program widened that run past their view. Counted.
inline QStringList stretch_faults(QWidget* top) {
    QStringList faults;
    stretch_figures& n = stretch_counts();
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != top->window()) continue;
        if (auto* table = qobject_cast<QTableView*>(w); table != nullptr && table->model() != nullptr) {
            const QHeaderView* h = table->horizontalHeader();
            int last = -1;
            for (int c = 0; c < h->count(); ++c)
                if (!h->isSectionHidden(c)) last = c;
            if (table->model()->rowCount() == 0) continue;
            const QVariant painted = table->property("painted_column");
            for (int c = 0; c < last; ++c) {
                if (h->isSectionHidden(c) || (painted.isValid() && painted.toInt() == c)) continue;
                ++n.columns;
                const int widest = fit_detail::widest_text_of_column(table, c);
                if (h->sectionSize(c) > fit_detail::most_for_text(widest)) {
                    ++n.stretched;
                    faults << widget_path(table, top) + QString(": column \"%1\" is %2 px for a widest text of %3 px")
                                                            .arg(table->model()->headerData(c, Qt::Horizontal).toString())
                                                            .arg(h->sectionSize(c))
                                                            .arg(widest);
                }
            }
            continue;
        }
        if (fit_detail::inside_composite(w, top)) continue;
        if (const int content = fit_detail::box_content_width(w); content >= 0) {
            ++n.boxes;
            const int most = std::max(fit_detail::most_for_text(content), w->sizeHint().width());
            if (w->width() > most) {
                ++n.boxes_stretched;
                faults << widget_path(w, top) + QString(": a box %1 px wide for a content of %2 px").arg(w->width()).arg(content);
            }
            continue;
        }
        const QVariant noted = w->property("painted_grids");
        if (!noted.isValid()) continue;
        for (const QVariant& g : noted.toList()) {
            const QVariantMap grid = g.toMap();
            const QVariantList columns = grid["columns"].toList();
            ++n.grids;
            for (qsizetype k = 0; k + 1 < columns.size(); ++k) {
                const QVariantList c = columns[k].toList();
                const int width = c[1].toInt() - c[0].toInt(), widest = c[2].toInt();
                ++n.columns;
                if (width > fit_detail::most_for_text(widest)) {
                    ++n.stretched;
                    faults << widget_path(w, top) + QString(": painted column %1 is %2 px for a widest text of %3 px")
                                                        .arg(k)
                                                        .arg(width)
                                                        .arg(widest);
                }
            }
            const QRect client = grid["client"].toRect();
            const int right = grid["right"].toInt();
            if (grid["widened"].toBool() && right > std::min(client.x() + client.width(), w->width())) {
                ++n.grids_past;
                faults << widget_path(w, top) + QString(": a grid widened to its page ends at x %1, past its view's %2")
                                                    .arg(right)
                                                    .arg(std::min(client.x() + client.width(), w->width()));
            }
        }
    }
    return faults;
}

namespace fit_detail {

// Whether w could show more across than it does: a sideways bar of its own
// (or, for a painted picture, one beside it in its page) with a range, or a
// painted grid that runs past its view.
inline bool has_more_across(QWidget* w, QWidget* page) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        const QScrollBar* bar = area->horizontalScrollBar();
        return bar->maximum() > bar->minimum();
    }
    if (painted_picture(w)) {
        for (const QVariant& g : w->property("painted_grids").toList()) {
            const QVariantMap grid = g.toMap();
            const QRect client = grid["client"].toRect();
            if (grid["right"].toInt() > client.x() + client.width()) return true;
        }
        for (QScrollBar* bar : page->findChildren<QScrollBar*>())
            if (bar->isVisible() && bar->orientation() == Qt::Horizontal && bar->parentWidget() == w->parentWidget() &&
                bar->maximum() > bar->minimum())
                return true;
    }
    return false;
}

}  // namespace fit_detail

// Pages whose tables, lists and painted tables or charts leave most of their
// width empty while one of them has more to show: for each page of a tab
// control below top that shows such a part, either the parts' used width
// across (their union) is at least half the page's, or none of them could
// show more across. Counted.
inline QStringList room_faults(QWidget* top) {
    QStringList faults;
    std::map<QWidget*, std::vector<std::pair<int, int>>> used;  // page -> parts across, in its co-ordinates
    std::map<QWidget*, QStringList> more;                         // page -> its parts that could show more
    std::vector<QWidget*> order;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != top->window()) continue;
        // (a tab control inside the page stands for its own pages, judged on their own)
        if (!qobject_cast<QAbstractItemView*>(w) && !fit_detail::painted_picture(w) && !fit_detail::report_text(w) &&
            !qobject_cast<QTabWidget*>(w))
            continue;
        if (fit_detail::inside_composite(w, top)) continue;
        // the nearest page of a tab control holding it
        QWidget* page = nullptr;
        for (QWidget* p = w->parentWidget(); p != nullptr && p != top->parentWidget(); p = p->parentWidget()) {
            QWidget* stack = p->parentWidget();
            if (stack != nullptr && qobject_cast<QTabWidget*>(stack->parentWidget())) {
                page = p;
                break;
            }
        }
        if (page == nullptr) page = top;
        const auto [from, to] = fit_detail::used_across(w);
        if (to <= from) continue;
        const int x = w->mapTo(page, QPoint(0, 0)).x();
        if (!used.contains(page)) order.push_back(page);
        used[page].push_back({x + from, x + to});
        if (!qobject_cast<QTabWidget*>(w) && fit_detail::has_more_across(w, page)) more[page] << widget_path(w, page);
    }
    for (QWidget* page : order) {
        auto spans = used[page];
        std::sort(spans.begin(), spans.end());
        int covered = 0, reach = std::numeric_limits<int>::min();
        for (auto [a, b] : spans) {
            a = std::max(a, std::max(reach, 0));
            b = std::min(b, page->width());
            if (b > a) covered += b - a;
            reach = std::max(reach, b);
        }
        ++use_counts().pages;
        if (2 * covered >= page->width() || !more.contains(page)) {
            ++use_counts().pages_used;
            continue;
        }
        faults << widget_path(page, top) + QString(": its tables and lists use %1 of its %2 px across while %3 could show more")
                                               .arg(covered)
                                               .arg(page->width())
                                               .arg(more[page].join(", "));
    }
    return faults;
}

// ---- A button a page's own text names is in view: for every caption quoted
// (“…”) in a label the page shows, each shown button of that caption lies
// whole in the window without scrolling (no holder, scroll area or window
// cuts it).

struct named_button_figures {
    long quotes = 0;   // quoted captions read
    long buttons = 0;  // buttons found by them
    long hidden = 0;   // of them, not whole in view
};
inline named_button_figures& named_button_counts() {
    static named_button_figures f;
    return f;
}

inline QStringList named_button_faults(QWidget* top) {
    QStringList faults;
    static const QRegularExpression quoted(QStringLiteral("“([^”]+)”"));
    QWidget* window = top->window();
    QList<QPushButton*> buttons;
    for (QPushButton* b : top->findChildren<QPushButton*>())
        if (b->isVisible() && b->window() == window) buttons << b;
    for (QLabel* label : top->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->window() != window) continue;
        for (const QRegularExpressionMatch& m : quoted.globalMatch(label->text())) {
            const QString name = m.captured(1).trimmed();
            ++named_button_counts().quotes;
            for (QPushButton* b : buttons) {
                if (b->text().remove('&').trimmed() != name) continue;
                ++named_button_counts().buttons;
                QRect shown(b->mapTo(window, QPoint(0, 0)), b->size());
                const QRect whole = shown;
                for (QWidget* p = b->parentWidget(); p != nullptr && p != window; p = p->parentWidget())
                    shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
                shown &= window->rect();
                if (shown != whole) {
                    ++named_button_counts().hidden;
                    faults << widget_path(label, top) + QString(" names “%1”, but the button stands at y %2..%3, %4 of it in view")
                                                            .arg(name)
                                                            .arg(whole.top())
                                                            .arg(whole.bottom())
                                                            .arg(shown.isEmpty() ? QString("none") : QString("%1 px high").arg(shown.height()));
                }
            }
        }
    }
    return faults;
}

// Labels of a chart that run into each other or touch: each widget that
// shows a painted chart notes where its labels went (the painters'
// axis_labels property: axis labels and the values written over points), and
// any two of them keep a gap of white between them, across or down, of at
// least label_gap pixels. A gap is asked for, not only no shared pixel: two
// numbers that touch read as one ("2616426167").
inline constexpr int label_gap = 3;
inline QStringList axis_label_faults(QWidget* top) {
    QStringList faults;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const QVariant noted = w->property("axis_labels");
        if (!noted.isValid()) continue;
        const QVariantList noted_boxes = noted.toList();
        ++axis_label_counts().charts;
        axis_label_counts().labels += noted_boxes.size();
        std::vector<QRect> boxes;
        for (const QVariant& v : noted_boxes) boxes.push_back(v.toRect());
        // by left edge, so each box meets only those that start before it ends
        std::sort(boxes.begin(), boxes.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size() && boxes[j].x() < boxes[i].x() + boxes[i].width() + label_gap;
                 ++j) {
                const QRect& a = boxes[i];
                const QRect& b = boxes[j];
                const int across = std::max(b.x() - (a.x() + a.width()), a.x() - (b.x() + b.width()));
                const int down = std::max(b.y() - (a.y() + a.height()), a.y() - (b.y() + b.height()));
                if (std::max(across, down) >= label_gap) continue;
                faults << widget_path(w, top) +
                              QString(": labels at (%1,%2) %3x%4 and (%5,%6) %7x%8 %9")
                                  .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                                  .arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height())
                                  .arg(across < 0 && down < 0 ? "run together" : "touch, with no gap between");
            }
    }
    return faults;
}

// Widgets of page that cover a part of one of the window's bars (its status
// bar rows): what page shows of them, cut by their holders, meets a bar.
inline QStringList over_bar_faults(QWidget* page, const QList<QWidget*>& bars) {
    QStringList faults;
    QWidget* window = page->window();
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow()) continue;
        // the part of w its holders leave on the window
        QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
        for (QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget())
            shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        for (QWidget* bar : bars) {
            if (bar == nullptr || !bar->isVisible() || bar == w || bar->isAncestorOf(w)) continue;
            const QRect at(bar->mapTo(window, QPoint(0, 0)), bar->size());
            const QRect both = shown & at;
            if (both.width() > 0 && both.height() > 0)
                faults << widget_path(w, page) + QString(" covers %1 px of %2 at y %3")
                                                      .arg(both.width() * both.height())
                                                      .arg(bar->objectName())
                                                      .arg(both.y());
        }
    }
    return faults;
}

// Shows every page of every tab control below root in turn, pages inside
// pages too, and calls visit on each arrangement with the pages' captions.
inline void visit_pages(QWidget* root, const std::function<void(const QString& where)>& visit,
                        const QString& where = {}) {
    QList<QTabWidget*> tabs;
    // a page that is itself a tab control (a page of pages) is walked page by page
    auto* self = qobject_cast<QTabWidget*>(root);
    if (self != nullptr && self->isVisible()) tabs << self;
    for (QTabWidget* t : root->findChildren<QTabWidget*>()) {
        if (self != nullptr || !t->isVisible()) continue;
        // only the outermost tab controls below root; inner ones come with their page
        bool inner = false;
        for (QWidget* p = t->parentWidget(); p != nullptr && p != root; p = p->parentWidget())
            if (qobject_cast<QTabWidget*>(p)) inner = true;
        if (!inner) tabs << t;
    }
    if (tabs.isEmpty()) {
        visit(where);
        return;
    }
    // Each outer tab control is walked on its own; the others stay on their page.
    if (self == nullptr) visit(where);
    for (QTabWidget* t : tabs) {
        const int was = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i) || !t->isTabEnabled(i)) continue;
            t->setCurrentIndex(i);
            QApplication::processEvents();
            const QString here = where.isEmpty() ? t->tabText(i) : where + " > " + t->tabText(i);
            QWidget* page = t->widget(i);
            if (qobject_cast<QTabWidget*>(page) == nullptr && page->findChildren<QTabWidget*>().isEmpty())
                visit(here);
            else
                visit_pages(page, visit, here);
        }
        t->setCurrentIndex(was);
        QApplication::processEvents();
    }
}

}  // namespace luvaro::test
