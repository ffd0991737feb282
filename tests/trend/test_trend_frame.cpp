/*
 * Checks the small helpers the trend windows share: the names of the feature classes, the default
 * range of issues, the wheel direction, the grid's colour sets and the list files. The first four
 * groups call plain functions and compare the results with tables written out here. The list tests
 * go from splitting a text into lines to opening a file, which creates a missing file from a
 * default list, reads an existing one unchanged and refuses one above the size limit. The file
 * tests compare raw bytes, because the files are GBK with CR LF while the program's strings are
 * UTF-8.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/s_grid.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "support/test_support.h"
#include "trend/trend_frame.h"

namespace luvaro {
namespace {

TEST(FeatureTables, EachTypeHasItsValueNamesAndHighestIndex) {
    const feature_tables t = make_feature_tables();
    struct row {
        int type;
        std::vector<std::string> names;
    };
    // The order of the names is the class number: class 0 of type 3 is 大 and class 1 is 小. The
    // types count from 1 and are used directly as the index into the tables.
    const row rows[] = {{1, {"奇", "偶"}},       {2, {"质", "合"}},       {3, {"大", "小"}},
                        {4, {"阴", "阳"}},       {5, {"升", "降"}},       {6, {"0", "1", "2"}},
                        {7, {"大", "中", "小"}}, {8, {"邻", "孤", "传"}}, {9, {"复", "隔", "中"}},
                        {10, {"升", "平", "降"}}, {11, {"冷", "温", "热"}}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.type);
        const ttz_admin& a = t[static_cast<std::size_t>(r.type)];
        // top is the highest valid class and not the number of names, so two names give 1 and
        // three give 2.
        EXPECT_EQ(a.top, static_cast<int>(r.names.size()) - 1);
        for (std::size_t k = 0; k < r.names.size(); ++k) EXPECT_EQ(a.names[k], r.names[k]);
        // the names past the highest index stay empty
        for (std::size_t k = r.names.size(); k < a.names.size(); ++k) EXPECT_TRUE(a.names[k].empty());
    }
    // Type 0 has no classes; its entry must equal a freshly made one.
    EXPECT_EQ(t[0], ttz_admin{});
}

TEST(IssueCombos, FromStartsAHundredBeforeTheEndOnlyWhenThereAreMore) {
    struct row {
        std::int32_t count, from, to;
    };
    // The range holds at most 100 issues, by zero-based index: 101 issues give 1 to 100 and 8729
    // give 8629 to 8728. Up to 100 it starts at 0. An empty history gives -1 for both ends,
    // meaning no entry is chosen.
    for (const row& r : {row{0, -1, -1}, row{1, 0, 0}, row{2, 0, 1}, row{100, 0, 99}, row{101, 1, 100},
                         row{8729, 8629, 8728}}) {
        EXPECT_EQ(issue_from_index(r.count), r.from) << r.count;
        EXPECT_EQ(issue_to_index(r.count), r.to) << r.count;
    }
}

// Only the sign of the wheel delta counts, so a fine movement of -1 scrolls as far as a full notch
// of -120. Zero must not scroll at all.
TEST(WheelStep, TowardsTheUserMovesOnAwayMovesBack) {
    EXPECT_EQ(wheel_scroll_step(-120), 1);
    EXPECT_EQ(wheel_scroll_step(-1), 1);
    EXPECT_EQ(wheel_scroll_step(120), -1);
    EXPECT_EQ(wheel_scroll_step(0), 0);
}

TEST(VerticalGrid, SetsOneToThreeGetSevenColoursEachAndSetZeroStays) {
    t_s_grid grid(300, 80);
    // Set 0 is copied before the call, so that the last two checks can show that the call leaves
    // both its count and its colours alone.
    const t_s_colorset set0 = grid.colour_sets[0];
    set_vertical_grid_colours(grid);
    for (std::size_t k = 1; k <= 3; ++k) EXPECT_EQ(grid.colour_sets[k].count, 7) << k;
    EXPECT_EQ(grid.colour_sets[1].colours[0], rgb(219, 219, 219));
    EXPECT_EQ(grid.colour_sets[1].colours[3], rgb(255, 128, 255));
    EXPECT_EQ(grid.colour_sets[1].colours[6], rgb(255, 255, 0));
    EXPECT_EQ(grid.colour_sets[2].colours[0], rgb(0, 128, 0));
    EXPECT_EQ(grid.colour_sets[2].colours[5], rgb(0, 0, 0));
    EXPECT_EQ(grid.colour_sets[2].colours[6], rgb(172, 168, 153));
    EXPECT_EQ(grid.colour_sets[3].colours[1], rgb(0, 0, 255));
    EXPECT_EQ(grid.colour_sets[3].colours[2], rgb(0, 125, 0));
    EXPECT_EQ(grid.colour_sets[3].colours[6], rgb(90, 68, 56));
    EXPECT_EQ(grid.colour_sets[0].count, set0.count);
    EXPECT_EQ(grid.colour_sets[0].colours, set0.colours);
}

TEST(ListLines, LineEndsOfEitherKindAndNoEmptyLastLine) {
    using v = std::vector<std::string>;
    // A line end closes a line and does not open a new one. So an empty text has no lines, "\r\n"
    // has one empty line, and two line ends in a row keep the empty line between them.
    EXPECT_EQ(parse_list_lines(""), v{});
    EXPECT_EQ(parse_list_lines("a"), v{"a"});
    // The extra parentheses are needed: the preprocessor does not see braces as grouping and would
    // split the macro's arguments at the comma.
    EXPECT_EQ(parse_list_lines("a\r\nb\r\n"), (v{"a", "b"}));
    EXPECT_EQ(parse_list_lines("a\n\nb"), (v{"a", "", "b"}));
    EXPECT_EQ(parse_list_lines("\r\n"), v{""});
}

class ListFiles : public test::program_folder_test {};

TEST_F(ListFiles, AMissingMatrixListIsWrittenWithTheElevenBuiltInNames) {
    // The file does not exist yet, so the call both returns the default list and writes it to
    // disk.
    const std::vector<std::string> lines = open_list_file(program_file("save/hnssort.txt"), default_matrix_list());
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "常规行列式");
    EXPECT_EQ(lines[1], "内置行列式1");
    EXPECT_EQ(lines[10], "内置行列式10");
    // GBK, CR LF after every line
    std::string expected = "\xB3\xA3\xB9\xE6\xD0\xD0\xC1\xD0\xCA\xBD\r\n";
    // The number is appended as a separate string, because a digit written straight after \xBD in
    // the literal would be read as part of the hex escape.
    for (int k = 1; k <= 10; ++k) expected += "\xC4\xDA\xD6\xC3\xD0\xD0\xC1\xD0\xCA\xBD" + std::to_string(k) + "\r\n";
    EXPECT_EQ(read_bytes("save/hnssort.txt"), expected);
}

TEST_F(ListFiles, AMissingEmptyListIsCreatedEmptyAndAnExistingOneIsReadAsItIs) {
    EXPECT_TRUE(open_list_file(program_file("save/zbzhfx.txt"), {}).empty());
    EXPECT_TRUE(std::filesystem::exists(path("save/zbzhfx.txt")));
    EXPECT_EQ(read_bytes("save/zbzhfx.txt"), "");

    // The text mixes CR LF, a bare LF and a last line without a line end, and holds one GBK
    // character that must come back as UTF-8.
    const std::string bytes = "z_hz\r\n\xB3\xA3 z_kd\nlast";
    write_bytes("save/hnssort.txt", bytes);
    EXPECT_EQ(open_list_file(program_file("save/hnssort.txt"), default_matrix_list()),
              (std::vector<std::string>{"z_hz", "常 z_kd", "last"}));
    // Reading must not tidy the file: neither its line ends nor its missing last one are
    // rewritten, and the default list is not added.
    EXPECT_EQ(read_bytes("save/hnssort.txt"), bytes);
}

TEST_F(ListFiles, AFileTooLargeForAListIsRefusedAndLeftAlone) {
    // One byte above the limit is the smallest size that must be refused.
    const std::string bytes(static_cast<std::size_t>(list_file_limit) + 1, 'a');
    write_bytes("save/zbzhxt.txt", bytes);
    EXPECT_THROW(open_list_file(program_file("save/zbzhxt.txt"), {}), io_error);
    // The refusal must not cut the file short or replace it with the default list, so its size is
    // checked after the exception.
    EXPECT_EQ(std::filesystem::file_size(path("save/zbzhxt.txt")), bytes.size());
}

}  // namespace
}  // namespace luvaro
