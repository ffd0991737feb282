// A table's columns widened into the room a wide view leaves: shared in
// proportion to the widths given, or all to a free column, but none past four
// times its widest text or 80 px; what no column can use stays free. A narrow
// view keeps the given widths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include "controls/ui/column_room.h"

namespace luvaro {
namespace {

struct room_case {
    const char* name;
    int free_column;
    int view_width;
    bool long_middle;  // the middle column holds a long text
};

class ColumnRoom : public ::testing::TestWithParam<room_case> {};

TEST_P(ColumnRoom, TheColumnsGrowUpToTheirMostAndNeverPastTheView) {
    const room_case& c = GetParam();
    QStandardItemModel model(3, 3);
    model.setHorizontalHeaderLabels({"甲", "乙", "丙"});
    const QString long_text = "01 02 03 04 05 06 07 08 09 10";
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) model.setItem(r, k, new QStandardItem(k == 1 && c.long_middle ? long_text : "7"));
    QTableView view;
    view.setModel(&model);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(c.view_width, 200);
    view.show();
    QApplication::processEvents();
    const int given[3] = {50, 100, 50};
    for (int k = 0; k < 3; ++k) view.setColumnWidth(k, given[k]);
    widen_columns_with_room(&view, c.free_column);
    const int room = view.viewport()->width();
    const auto sum = [&] { return view.columnWidth(0) + view.columnWidth(1) + view.columnWidth(2); };
    if (room <= 200) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(view.columnWidth(k), given[k]) << k;
        return;
    }
    // the most of each column: four times its widest text, at least 80 px
    const int text = QFontMetrics(view.font()).horizontalAdvance(long_text);
    const int middle_most = c.long_middle ? 4 * text : 100;
    ASSERT_GT(4 * text, room) << "the long text is meant to ask more than the view";
    if (c.free_column < 0) {
        // 甲 and 丙 stop at 80, 乙 takes the rest up to its most
        EXPECT_EQ(view.columnWidth(0), 80);
        EXPECT_EQ(view.columnWidth(2), 80);
        EXPECT_EQ(view.columnWidth(1), std::min(middle_most, room - 160));
    } else {
        EXPECT_EQ(view.columnWidth(0), 50);
        EXPECT_EQ(view.columnWidth(2), 50);
        EXPECT_EQ(view.columnWidth(1), std::min(middle_most, room - 100));
    }
    EXPECT_LE(sum(), room);
    // the view grows: the columns follow, from the widths given, never past the view
    view.resize(c.view_width + 101, 200);
    QApplication::processEvents();
    EXPECT_LE(sum(), view.viewport()->width());
    if (c.long_middle) {
        EXPECT_EQ(sum(), view.viewport()->width());
    } else {
        // no column has more to show: the room stays free
        EXPECT_EQ(sum(), 80 + 100 + 80);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ColumnRoom,
                         ::testing::Values(room_case{"short_texts", -1, 600, false},
                                           room_case{"long_middle", -1, 600, true},
                                           room_case{"free_middle", 1, 600, true},
                                           room_case{"narrow", -1, 150, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace luvaro
