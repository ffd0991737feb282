// The pattern table page's components and classes.
#include <gtest/gtest.h>

#include "analysis/pattern_table.h"

namespace luvaro {
namespace {

// Names of components become blocks of class columns laid side by side by component_list. For a
// given value, component_class picks the class inside a block, or -1 for none, and pattern_row
// turns each class found into one marked cell. Class columns count from 1, while a cell's table
// column is first_column + 1 + class.
TEST(pattern_table, the_default_components_fill_thirty_class_columns) {
    const std::vector<std::string> names{"尾号", "奇偶", "质合", "小大", "三区", "四区", "除三余数", "除四余数"};
    const auto list = component_list(names);
    EXPECT_EQ(list, default_zbpxz_zj1());
    // The widths are 10 + 2 + 2 + 2 + 3 + 4 + 3 + 4 = 30, so the last block starts at 27.
    EXPECT_EQ(list.back().first_column + list.back().value_count - 1, 30);
    EXPECT_EQ(pattern_column_count(list), 32);
    // A name that is not known is left out and takes no columns. 七区 fills columns 1..7, so the
    // next block starts at 8.
    const std::vector<std::string> with_seven{"七区", "除十五余数", "no such"};
    const auto seven = component_list(with_seven);
    ASSERT_EQ(seven.size(), 2u);
    EXPECT_EQ(seven[0], (zj1_component{"七区", 7, 1}));
    EXPECT_EQ(component_labels("七区"), (std::vector<std::string>{"一", "二", "三", "四", "五", "六", "七"}));
    EXPECT_EQ(seven[1], (zj1_component{"除十五余数", 15, 8}));
    EXPECT_EQ(component_labels("除十五余数").back(), "14");
}

TEST(pattern_table, classes_of_a_value) {
    struct row {
        const char* name;
        std::int32_t v, cls;
    };
    // Over 0..9 the three zones are 0..2, 3..5 and 6..9. A value below the range falls into the
    // first zone and one above it into none, while 小大 takes values on both sides. A negative
    // remainder has no class.
    const row rows[] = {
        {"尾号", 7, 7},     {"奇偶", 7, 0},     {"质合", 7, 0},     {"质合", 1, 0},   {"质合", 0, 1},
        {"除三余数", 7, 1}, {"除四余数", 7, 3}, {"小大", 4, 0},     {"小大", 5, 1},   {"小大", -3, 0},
        {"小大", 12, 1},    {"三区", 2, 0},     {"三区", 3, 1},     {"三区", 5, 1},   {"三区", 6, 2},
        {"三区", 9, 2},     {"三区", -1, 0},    {"三区", 10, -1},   {"除三余数", -2, -1},
    };
    for (const row& r : rows) EXPECT_EQ(component_class(r.name, r.v, 0, 9), r.cls) << r.name << " " << r.v;
}

TEST(pattern_table, a_row_marks_one_cell_per_component) {
    const auto list = default_zbpxz_zj1();
    const auto cells = pattern_row(list, 7, 0, 9);
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[0], (pattern_cell{9, "7"}));    // 尾号 starts at table column 2
    EXPECT_EQ(cells[1], (pattern_cell{12, "奇"}));
    EXPECT_EQ(cells[4], (pattern_cell{20, "三"}));  // 三区 at columns 18..20
    EXPECT_EQ(cells[7], (pattern_cell{31, "3"}));   // 除四余数 at columns 28..31
    // 三区 and 四区 both give -1 for 10, which leaves 6 of the 8 components.
    EXPECT_EQ(pattern_row(list, 10, 0, 9).size(), 6u);  // above the range: no zone cells
}

}  // namespace
}  // namespace luvaro
