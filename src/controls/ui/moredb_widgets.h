#pragma once
// Widget helpers shared by the pages of the more-charts window: a table page
// filled from a cell_table, the boxes of number choices, UTF-8 texts.
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "controls/more_charts_views.h"
#include "controls/ui/image_view.h"

namespace luvaro {

inline QString qs(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string us(const QString& s) { return s.toStdString(); }
QStringList qs_list(const std::vector<std::string>& texts);

// A table whose row 0 holds the headers; cells are filled as items.
QTableWidget* make_table(QWidget* parent, const char* name);
// Puts t into the table: its cells, column widths (and row heights for a
// square table), the header row frozen above the scrolling rows, and the
// current cell. between_rows runs after every few hundred rows (a step's
// point, where the table is not on the screen yet).
void show_table(QTableWidget* table, const cell_table& t, const std::function<void()>& between_rows = {});

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, const QString& text);
QStringList number_items(int lo, int hi);
int text_width(const QWidget* w, const QString& s);

// A chart picture that says why there is no chart.
void paint_message(image_view* image, const std::string& text);

}  // namespace luvaro
