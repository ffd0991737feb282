// The size fields of the chart-look dialog and the matrix dialog's geometry.
#include <gtest/gtest.h>

#include <optional>

#include "controls/dialog_rules.h"

namespace luvaro {
namespace {

TEST(parse_chart_size, TakesWholeNumbersFromZeroTo255Only) {
    struct row {
        const char* text;
        std::optional<std::uint8_t> value;
    };
    // An empty optional means the text is refused. Blanks around the number, a plus sign and
    // leading zeros are accepted, so the value decides and not the length: "0255" is decimal 255,
    // while 99999999999 is past 32 bits and must not wrap into range.
    const row rows[] = {{"0", 0},         {"255", 255},     {" 7 ", 7},       {"+3", 3},        {"007", 7},
                        {"256", {}},      {"-1", {}},       {"1.5", {}},      {"", {}},         {"  ", {}},
                        {"abc", {}},      {"4a", {}},       {"0255", 255},     {"99999999999", {}}};
    for (const auto& r : rows) EXPECT_EQ(parse_chart_size(r.text), r.value) << '"' << r.text << '"';
}

TEST(matrix_layout, BoxesSitOnAGridOf60By35AndThePanelFitsTheShownOnes) {
    EXPECT_EQ(matrix_box_rect(0, 0), (rect_i{2, 2, 52, 27}));
    // Box 9 starts at 2 + 9 * 60 = 542 across and 2 + 9 * 35 = 317 down, and is 50 by 25.
    EXPECT_EQ(matrix_box_rect(9, 9), (rect_i{542, 317, 592, 342}));
    EXPECT_EQ(matrix_panel_size(1, 1), (point_i{54, 29}));
    EXPECT_EQ(matrix_panel_size(10, 10), (point_i{594, 344}));
    // Columns come first: the third box ends at 2 + 2 * 60 + 50 = 172, the sixth row at 2 + 5 * 35
    // + 25 = 202, and a margin of 2 follows each.
    EXPECT_EQ(matrix_panel_size(3, 6), (point_i{174, 204}));
}

}  // namespace
}  // namespace luvaro
