/*
 * Makes lists with tick boxes and turns their ticks into row indexes or a tselfcondnode, and back.
 * The row index is the key throughout: a number is `first` plus its row, and a hit count is its
 * row itself, so lists must be filled in ascending order without gaps for the conversions to hold.
 */
#include "combination/ui/check_lists.h"

#include <QLabel>
#include <QToolTip>
#include <QVBoxLayout>

#include "platform/ui/dialog_owner.h"

namespace luvaro {

QListWidget* check_list(const char* name, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    l->setFlow(QListView::TopToBottom);
    l->setWrapping(true);
    l->setResizeMode(QListView::Adjust);
    return l;
}

// An item gets its tick box only once a check state is set, so Unchecked is set explicitly.
void fill_check_list(QListWidget* list, const QStringList& texts) {
    list->clear();
    for (const QString& text : texts) {
        auto* it = new QListWidgetItem(text, list);
        it->setCheckState(Qt::Unchecked);
    }
}

// Gives positions + 1 rows, since no hit at all is a choice too: 3 makes 0, 1, 2, 3.
void fill_hit_counts(QListWidget* list, int positions) {
    QStringList counts;
    for (int i = 0; i <= positions; ++i) counts << QString::number(i);
    fill_check_list(list, counts);
}

std::vector<int> ticked_rows(const QListWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) rows.push_back(i);
    return rows;
}

// Numbers are stored from slot 1 and hits from slot 0. With `first` 1, ticked rows 0 and 4 give
// numbers[1] = 1 and numbers[2] = 5. Ticks beyond max_group_numbers are dropped.
tselfcondnode ticked_group_row(const QListWidget* numbers, int first, const QListWidget* hits) {
    tselfcondnode r;
    for (int i : ticked_rows(numbers)) {
        if (r.number_count >= max_group_numbers) break;
        r.numbers[static_cast<std::size_t>(++r.number_count)] = static_cast<std::uint8_t>(first + i);
    }
    for (int h : ticked_rows(hits)) r.hits[static_cast<std::size_t>(r.hit_count++)] = h;
    return r;
}

// Only adds ticks, so a caller wanting exactly this row clears both lists first. Values outside a
// list are skipped.
void tick_group_row(QListWidget* numbers, int first, QListWidget* hits, const tselfcondnode& row) {
    const auto tick = [](QListWidget* list, int at) {
        if (at >= 0 && at < list->count()) list->item(at)->setCheckState(Qt::Checked);
    };
    for (std::uint8_t n : row.listed()) tick(numbers, n - first);
    for (std::int32_t h : row.allowed()) tick(hits, h);
}

// Mode 1 ticks all, 2 inverts, and any other value clears.
void tick_all(QListWidget* list, int mode) {
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* it = list->item(i);
        const bool on = mode == 1 || (mode == 2 && it->checkState() != Qt::Checked);
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

// The returned layout is not yet installed, so the caller has to place it in the dialog. The three
// buttons act on the numbers list only.
number_and_count_lists build_number_and_count_lists(QWidget* dialog, int numbers_stretch, int counts_stretch) {
    number_and_count_lists l;
    l.numbers = check_list("cb1", dialog);
    l.counts = check_list("clb_gs", dialog);
    l.select_all = command_button(dialog, "b_selall", "全选");
    l.clear_all = command_button(dialog, "b_allnot", "全清");
    l.reverse = command_button(dialog, "b_reverse", "反选");
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("1、选择号码", dialog));
    left->addWidget(l.numbers);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {l.select_all, l.clear_all, l.reverse}) buttons->addWidget(b);
    left->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("2、命中个数", dialog));
    right->addWidget(l.counts);
    l.layout = new QHBoxLayout;
    l.layout->addLayout(left, numbers_stretch);
    l.layout->addLayout(right, counts_stretch);
    // Copied out so that the handlers hold the list pointer by value, as `l` is local to this
    // function.
    QListWidget* numbers = l.numbers;
    QObject::connect(l.select_all, &QPushButton::clicked, dialog, [numbers] { tick_all(numbers, 1); });
    QObject::connect(l.clear_all, &QPushButton::clicked, dialog, [numbers] { tick_all(numbers, 0); });
    QObject::connect(l.reverse, &QPushButton::clicked, dialog, [numbers] { tick_all(numbers, 2); });
    return l;
}

void show_line_position_hint(QListWidget* list, QPoint at) {
    const int line = list->indexAt(at).row();
    if (line < 0) {
        list->setToolTip({});
        QToolTip::hideText();
        return;
    }
    const QString tip = QString("当前行:%1 总行数:%2").arg(line + 1).arg(list->count());
    list->setToolTip(tip);
    QToolTip::showText(list->viewport()->mapToGlobal(at), tip, list);
}

}  // namespace luvaro
