/*
 * Supplies the fixed tables and small index rules of the trend window and reads and writes its
 * text lists. The tables are built afresh by value on request, so callers share no state through
 * them. For a list, open_list_file creates a missing file from the defaults, or checks the raw
 * bytes, converts them to UTF-8 and splits them into lines; write_list_file goes the other way.
 */
#include "trend/trend_frame.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "analysis/indicator_lines.h"  // split_text_lines, format_condition_list
#include "controls/canvas.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "platform/text_shape.h"

namespace luvaro {

feature_tables make_feature_tables() {
    feature_tables t;
    const std::vector<std::vector<std::string>> names = {
        {"奇", "偶"}, {"质", "合"}, {"大", "小"}, {"阴", "阳"}, {"升", "降"}, {"0", "1", "2"},
        {"大", "中", "小"}, {"邻", "孤", "传"}, {"复", "隔", "中"}, {"升", "平", "降"}, {"冷", "温", "热"}};
    // The position in names decides the feature type, so the order must not change. top is the
    // last used index: the three names of type 6 give top 2, while entry 0 keeps top -1.
    for (std::size_t type = 1; type <= names.size(); ++type) {
        const std::vector<std::string>& n = names[type - 1];
        std::copy(n.begin(), n.end(), t[type].names.begin());
        t[type].top = static_cast<std::int32_t>(n.size()) - 1;
    }
    return t;
}

std::int32_t issue_from_index(std::int32_t count) {
    if (count <= 0) return -1;
    // With 250 issues this gives 150, so 150..249 holds exactly 100 issues; with 100 or fewer the
    // range starts at 0.
    return count > 100 ? count - 100 : 0;
}

std::int32_t issue_to_index(std::int32_t count) { return count <= 0 ? -1 : count - 1; }

// The size of delta is ignored: -120 and -240 both give one step.
std::int32_t wheel_scroll_step(std::int32_t delta) {
    if (delta < 0) return 1;
    if (delta > 0) return -1;
    return 0;
}

std::array<t_s_colorset, 3> vertical_grid_colour_sets() {
    std::array<t_s_colorset, 3> sets{};
    sets[0].colours = {rgb(219, 219, 219), rgb(128, 255, 128), rgb(255, 255, 0), rgb(255, 128, 255),
                       rgb(128, 255, 255), rgb(128, 255, 128), rgb(255, 255, 0)};
    sets[1].colours = {rgb(0, 128, 0),     rgb(128, 128, 128), rgb(128, 128, 128), rgb(255, 255, 255),
                       rgb(128, 128, 128), rgb(0, 0, 0),       rgb(172, 168, 153)};
    sets[2].colours = {rgb(255, 0, 0),   rgb(0, 0, 255),   rgb(0, 125, 0),  rgb(255, 0, 255),
                       rgb(132, 66, 0),  rgb(75, 20, 150), rgb(90, 68, 56)};
    for (t_s_colorset& s : sets) s.count = 7;
    return sets;
}

void set_vertical_grid_colours(t_s_grid& grid) {
    const std::array<t_s_colorset, 3> sets = vertical_grid_colour_sets();
    // Sets 0..2 go into slots 1..3; slot 0 of the grid keeps what it had.
    for (std::size_t k = 0; k < sets.size(); ++k) grid.colour_sets[k + 1] = sets[k];
}

std::vector<std::string> default_matrix_list() {
    std::vector<std::string> lines{"常规行列式"};
    for (int k = 1; k <= 10; ++k) lines.push_back("内置行列式" + std::to_string(k));
    return lines;
}

// Expects text already converted to UTF-8; open_list_file does that before calling.
std::vector<std::string> parse_list_lines(std::string_view utf8) { return split_text_lines(utf8); }

std::vector<std::string> open_list_file(const std::string& path, const std::vector<std::string>& defaults) {
    if (!file_exists(path)) {
        // The folder must exist before the file is written. A failure here is raised outside the
        // refusal guard below.
        make_folders(std::filesystem::path(path).parent_path().string());
        write_list_file(path, defaults);
        return defaults;
    }
    std::vector<std::string> lines;
    // A list that does not read is kept from the saves of this run: its
    // names are the user's.
    refuse_file_on_error(path, [&] {
        // An empty result is taken as a file over the limit and raised as an error, so an
        // oversized list is never cut short and used in part.
        const std::optional<std::string> bytes = read_file_at_most(path, list_file_limit);
        if (!bytes) throw io_error("文件" + path + "过大，不是本程序的列表文件，没有读取。");
        // random bytes or a file of another kind would read as names of nothing
        if (std::optional<std::string> problem = text_shape_problem(*bytes, path, max_formula_line_bytes))
            throw io_error(*problem + "\n" + refused_file_kept_text);
        // Runs last, after the size and the shape of the raw bytes have passed, so lines is filled
        // only from accepted content.
        lines = guard_load_memory(path, [&] { return parse_list_lines(gbk_to_utf8(*bytes)); });
    });
    return lines;
}

void write_list_file(const std::string& path, const std::vector<std::string>& lines) {
    // The text is built in full before the file is touched, so a failure while formatting leaves
    // the old list in place.
    write_file_atomic(path, format_condition_list(lines));
}

}  // namespace luvaro
