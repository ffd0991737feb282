/*
 * Builds and fills a table with a hidden caption row on top, one row per record below it and a
 * last row where numbers are picked. start_distribution_table sets the size and the captions, the
 * caller writes the record rows, and finish_distribution_table labels the last row and sizes the
 * columns, so it relies on the counts set by the start. The picks live apart from the table, in
 * number_selection. selection_to_forecast_row turns a list of numbers into the forecast row or
 * tells the user why it cannot.
 */
#include "forecast/ui/distribution_grid.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>

#include "data/draw_text.h"
#include "forecast/data_transform.h"
#include "platform/notifier.h"

namespace luvaro {

std::vector<int> number_selection::values() const {
    std::vector<int> out;
    // Picks outside the game's range stay stored but are left out here. The range is also cut to
    // the array: with 1..60 only 1..49 would be read.
    for (int v = std::max(main_min, 0); v <= std::min(main_max, 49); ++v)
        if (picked_[static_cast<std::size_t>(v)]) out.push_back(v);
    return out;
}

void number_selection::set(const std::vector<std::int32_t>& values) {
    // The old picks go first, so the values replace the selection, and a value given twice sets
    // one flag only.
    picked_ = {};
    for (const std::int32_t v : values)
        if (v >= 0 && v < 50) picked_[static_cast<std::size_t>(v)] = true;
}

void number_selection::toggle(int value) {
    if (value < 0 || value >= 50) return;
    picked_[static_cast<std::size_t>(value)] = !picked_[static_cast<std::size_t>(value)];
}

QTableWidget* make_distribution_table(QWidget* parent, QAbstractItemDelegate* delegate) {
    auto* t = new QTableWidget(parent);
    t->setObjectName("sg_bhdb");
    // The captions stand in the table's own header, which stays in view
    // while the draws scroll; the first row keeps them for the model only.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setHighlightSections(false);
    t->horizontalHeader()->setStyleSheet("QHeaderView::section { background-color: rgb(255, 203, 179); }");
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    // The view does not take ownership of the delegate, so the owner has to keep it alive as long
    // as the table.
    t->setItemDelegate(delegate);
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    return t;
}

void put_distribution_cell(QTableWidget* t, int row, int col, const QString& text) {
    // The table owns the new item and deletes the one it replaces, so a cell can be rewritten
    // freely.
    t->setItem(row, col, new QTableWidgetItem(text));
}

void start_distribution_table(QTableWidget* t, std::int32_t records) {
    const int n = distribution_places();
    t->clear();
    t->setColumnCount(n + 2);
    // With 100 records there are 102 rows: captions in row 0, draws in rows 1 to 100, the
    // selection in row 101.
    t->setRowCount(records + 2);
    QStringList captions{"期号"};
    put_distribution_cell(t, 0, 0, captions.front());
    for (int k = 1; k <= n; ++k) {
        // Column k stands for main_min + k - 1; connect_selection_row uses the same sum to turn a
        // clicked column into a number.
        captions.push_back(distribution_number_text(main_min + k - 1));
        put_distribution_cell(t, 0, k, captions.back());
    }
    captions.push_back("开奖号");
    t->setHorizontalHeaderLabels(captions);
    t->setRowHidden(0, true);
}

QString distribution_number_text(std::int32_t number) { return QString::fromStdString(format_game_number(number)); }

QString distribution_draw_text(const draw_record& r, bool with_extras) {
    // Field 0 is no number and is skipped below, which leaves draw_field_count - 1 places. The
    // main numbers are clamped first and the extras get what remains, so the span keeps within
    // that count.
    const int mains = std::clamp(position_count, 0, draw_field_count - 1);
    const int extras = with_extras ? std::clamp(extra_count, 0, draw_field_count - 1 - mains) : 0;
    const auto numbers = std::span(r.fields).subspan(1, static_cast<std::size_t>(mains + extras));
    return QString::fromStdString(format_draw(numbers, mains, extras));
}

QString distribution_issue_text(std::int32_t issue) {
    return issue == forecast_issue ? QString("预测区") : QString::number(issue);
}

void finish_distribution_table(QTableWidget* t) {
    const int n = distribution_places();
    put_distribution_cell(t, t->rowCount() - 1, 0, "选号区");
    const QFontMetrics fm(t->font());
    const int h = t->verticalHeader()->defaultSectionSize();
    for (int k = 1; k <= n; ++k) t->setColumnWidth(k, h);
    t->setColumnWidth(n + 1, fm.horizontalAdvance("01 02 03 04 05 06 07 08") + 20);
    t->setColumnWidth(0, fm.horizontalAdvance("2111111111") + 16);
    t->scrollToBottom();
}

bool selection_to_forecast_row(const std::vector<int>& selected) {
    const forecast_from_selection f = forecast_row_of(selected, position_count);
    // The forecast row is replaced only once the selection is accepted; a refused one leaves it as
    // it was.
    if (!f.row) {
        notify(f.message);
        return false;
    }
    put_forecast_row(*f.row);
    return true;
}

}  // namespace luvaro
