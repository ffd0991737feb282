#include "controls/ui/moredb_widgets.h"

#include "controls/ui/column_room.h"

#include <QBrush>
#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>
#include <unordered_map>

namespace luvaro {

namespace {

QColor qcolour(colour_t c) { return QColor(red_of(c), green_of(c), blue_of(c)); }

// Row 0 holds the headers; the table's own header repeats them so that they
// stay in view while the rows scroll.
void freeze_header_row(QTableWidget* t) {
    t->setStyleSheet("QHeaderView::section { background-color: rgb(255,203,179); color: black; }");
    for (int c = 0; c < t->columnCount(); ++c) {
        const QTableWidgetItem* it = t->item(0, c);
        t->setHorizontalHeaderItem(c, new QTableWidgetItem(it != nullptr ? it->text() : QString()));
    }
    t->setRowHidden(0, true);
    t->horizontalHeader()->show();
}

}  // namespace

QStringList qs_list(const std::vector<std::string>& texts) {
    QStringList l;
    l.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& s : texts) l << qs(s);
    return l;
}

QTableWidget* make_table(QWidget* parent, const char* name) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(name);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setDefaultSectionSize(20);
    return t;
}

void show_table(QTableWidget* table, const cell_table& t, const std::function<void()>& between_rows) {
    table->setUpdatesEnabled(false);
    table->clearContents();
    table->setRowCount(t.rows);
    table->setColumnCount(t.cols);
    // A table holds a row per draw: each item is a copy of one that has its
    // four values already, and the few colours are made into brushes once,
    // rather than every item growing its values one by one and every cell
    // making brushes of its own.
    std::unordered_map<colour_t, QBrush> brushes;
    const auto brush = [&brushes](colour_t c) -> const QBrush& {
        auto it = brushes.find(c);
        if (it == brushes.end()) it = brushes.emplace(c, QBrush(qcolour(c))).first;
        return it->second;
    };
    QTableWidgetItem model_item{QString()};
    model_item.setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    model_item.setBackground(brush(colour_white));
    model_item.setForeground(brush(colour_black));
    for (std::int32_t r = 0; r < t.rows; ++r) {
        if (between_rows && r > 0 && r % 500 == 0) between_rows();
        for (std::int32_t c = 0; c < t.cols; ++c) {
            const table_cell& cell = t.at(r, c);
            if (!cell.present) continue;
            auto* item = new QTableWidgetItem(model_item);
            item->setText(qs(cell.text));
            item->setBackground(brush(cell.fill));
            item->setForeground(brush(cell.ink));
            table->setItem(r, c, item);
        }
    }
    for (std::int32_t c = 0; c < t.cols; ++c) {
        const std::string& sample = t.width_samples[static_cast<std::size_t>(c)];
        if (sample.empty()) continue;
        if (t.square) {
            const int w = text_width(table, qs(sample)) + 4;
            table->setColumnWidth(c, w);
            table->setRowHeight(c, w);
        } else {
            table->setColumnWidth(c, text_width(table, qs(sample)));
        }
    }
    if (!t.square) {
        freeze_header_row(table);
        // a wide page widens the columns; a square table keeps its squares
        widen_columns_with_room(table);
    }
    table->setUpdatesEnabled(true);
    if (t.current.first >= 0) table->setCurrentCell(t.current.first, t.current.second);
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, const QString& text) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setCurrentIndex(std::max(0, c->findText(text)));
    return c;
}

QStringList number_items(int lo, int hi) {
    QStringList l;
    for (int k = lo; k <= hi; ++k) l << QString::number(k);
    return l;
}

int text_width(const QWidget* w, const QString& s) { return QFontMetrics(w->font()).horizontalAdvance(s); }

void paint_message(image_view* image, const std::string& text) {
    image->paint_with([&](canvas& c) { c.text_out(20, 20, text); });
}

}  // namespace luvaro
