#pragma once
// The rules of the trend-analysis window that are not drawing: the value names
// of the eleven feature types, the letters of the pattern pages, the issue
// range combos, the mouse-wheel step, the colour sets of the vertical trend
// grid and the text lists of save/ the window reads at creation.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/s_grid.h"

namespace luvaro {

// The value names of one feature type: names 0..top are used.
struct ttz_admin {
    std::array<std::string, 21> names{};
    std::int32_t top = -1;
    bool operator==(const ttz_admin&) const = default;
};

// Feature types 1..11: 奇偶, 质合, 大小, 阴阳, 升降, 012, 大中小, 邻孤传,
// 复隔中, 升平降, 冷温热. Entry 0 stays empty.
inline constexpr int feature_type_count = 11;
using feature_tables = std::array<ttz_admin, feature_type_count + 1>;
feature_tables make_feature_tables();

// The letters the pattern pages write their values with.
inline constexpr std::string_view pattern_letters = "邻孤传复隔中小大冷温热零壹贰奇偶质合升降平上下阴阳";

// An issue range combo of count issues: the from-combo starts 100 issues
// before the end when there are more than 100, else on the first; the
// to-combo on the last. -1 for an empty history.
std::int32_t issue_from_index(std::int32_t count);
std::int32_t issue_to_index(std::int32_t count);

// A wheel notification's step of a chart's scroll bar: towards the user
// (negative delta) +1, away -1, none for 0.
std::int32_t wheel_scroll_step(std::int32_t delta);

// The three colour sets (1..3) of the vertical trend grid, seven colours each.
std::array<t_s_colorset, 3> vertical_grid_colour_sets();
// A grid of the vertical trend page: 300 columns by 80 rows, sets 1..3 as above.
void set_vertical_grid_colours(t_s_grid& grid);

// save/hnssort.txt when it is missing: "常规行列式", then "内置行列式1" .. "内置行列式10".
std::vector<std::string> default_matrix_list();

// A text list of save/ (GBK, one entry a line, CR LF or LF): its lines in
// UTF-8; a last line without its line end counts, an empty last line does not.
std::vector<std::string> parse_list_lines(std::string_view utf8);
// Reads path; a missing file is first written with defaults (empty: an empty
// file). Raises io_error when it cannot be read or written, when it is not
// GBK text of lines or when it is larger than list_file_limit (no list is
// that long); such a file is marked refused and left alone.
inline constexpr std::uintmax_t list_file_limit = 4u << 20;
std::vector<std::string> open_list_file(const std::string& path, const std::vector<std::string>& defaults);
// Writes the lines, each ended by CR LF, in GBK, through a temporary file.
void write_list_file(const std::string& path, const std::vector<std::string>& lines);

}  // namespace luvaro
