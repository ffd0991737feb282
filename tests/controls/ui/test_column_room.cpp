// A table's columns widened into the room a wide view leaves: shared in
// proportion to the widths given, or all to a free column; a narrow view keeps
// the given widths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>

#include "controls/ui/column_room.h"

namespace luvaro {
namespace {

struct room_case {
    const char* name;
    int free_column;
    int view_width;
};

class ColumnRoom : public ::testing::TestWithParam<room_case> {};

TEST_P(ColumnRoom, TheColumnsEndAtTheViewsEdgeOrKeepTheirWidths) {
    const room_case& c = GetParam();
    QStandardItemModel model(3, 3);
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
    if (room <= 200) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(view.columnWidth(k), given[k]) << k;
        return;
    }
    const int spare = room - 200;
    EXPECT_EQ(view.columnWidth(0) + view.columnWidth(1) + view.columnWidth(2), room);
    if (c.free_column < 0) {
        // 1 : 2 : 1, the last column taking what rounding left
        EXPECT_EQ(view.columnWidth(0), 50 + spare / 4);
        EXPECT_EQ(view.columnWidth(1), 100 + spare / 2);
    } else {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(view.columnWidth(k), given[k] + (k == c.free_column ? spare : 0)) << k;
    }
    // the view grows: the columns follow, from the widths given
    view.resize(c.view_width + 101, 200);
    QApplication::processEvents();
    EXPECT_EQ(view.columnWidth(0) + view.columnWidth(1) + view.columnWidth(2), view.viewport()->width());
}

INSTANTIATE_TEST_SUITE_P(Tables, ColumnRoom,
                         ::testing::Values(room_case{"proportional", -1, 600}, room_case{"free_middle", 1, 600},
                                           room_case{"narrow", -1, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace luvaro
