#include "combination/advanced_rows.h"

#include <optional>


#include "data/collections.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/fault_notice.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"
#include "platform/text_shape.h"
#include "data/text_routines.h"

namespace luvaro {

advanced_builder advanced_builder_of(std::string_view caption) {
    if (caption == "数据类型") return advanced_builder::datastyle;
    if (caption == "定位匹配") return advanced_builder::dwpp;
    if (caption == "自由匹配") return advanced_builder::zypp;
    if (caption == "二码过滤") return advanced_builder::twomgl;
    return advanced_builder::none;
}

namespace {

// The fewest positions a builder's lines can mean anything with.
std::int32_t positions_needed(advanced_builder kind) {
    switch (kind) {
        case advanced_builder::datastyle: return 3;
        case advanced_builder::twomgl: return 2;
        case advanced_builder::dwpp:
        case advanced_builder::zypp: return 1;
        case advanced_builder::none: return 0;
    }
    return 0;
}

}  // namespace

bool advanced_builder_offered(advanced_builder kind) {
    if (kind == advanced_builder::none) return true;
    // Every builder reads the bet as digits: three places, last digits, or
    // the classes of a three-digit number.
    if (main_max >= 10) return false;
    // 数据类型's shapes (ABB, 号码区段 ...) are those of exactly three digits.
    if (kind == advanced_builder::datastyle) return position_count == 3;
    return position_count >= positions_needed(kind);
}

std::string advanced_builder_refusal(advanced_builder kind) {
    if (main_max >= 10 || advanced_builder_offered(kind)) return {};
    std::string names;
    for (const std::string& n : game_position_names()) names += (names.empty() ? "" : "、") + n;
    const std::string play_way = "当前玩法取" + names + "共" + std::to_string(position_count) + "个位置";
    if (kind == advanced_builder::datastyle)
        return "“数据类型”按三个位置的数字形态（ABB、连号、升降、号码区段等）分类，" + play_way + "，不能使用。";
    if (kind == advanced_builder::twomgl)
        return "“二码过滤”的二码由两个位置的数字组成，" + play_way + "，不能使用。";
    return "“" + std::string(kind == advanced_builder::dwpp ? "定位匹配" : "自由匹配") + "”至少要有一个位置，" +
           play_way + "，不能使用。";
}

void read_advanced_parts(std::string_view text, tfuncpart& parts) {
    parts.count = 0;
    std::int32_t line_number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trim_text(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++line_number;
        if (parts.count == tfuncpart::capacity) {
            notify("高级条件最多" + std::to_string(tfuncpart::capacity) + "个，database\\funcpart.fp 第" +
                   std::to_string(line_number) + "行起的条件未载入。");
            return;
        }
        tfuncpart_data& r = parts.rows[static_cast<std::size_t>(parts.count++)];
        r = tfuncpart_data{};
        r.caption = std::string(line);
    }
}

bool load_advanced_parts(tfuncpart& parts) {
    const std::string file = program_file("database\\funcpart.fp");
    if (!file_exists(file)) {
        parts.count = 0;
        notify("缺少高级条件的相关文件。");
        return false;
    }
    // a hundred captions; a larger file is no list of advanced conditions
    constexpr std::uintmax_t max_advanced_parts_bytes = 1u << 20;
    try {
        const std::string bytes = read_file(file, max_advanced_parts_bytes);
        // random bytes would read as captions of garbage, silently
        if (std::optional<std::string> problem = text_shape_problem(bytes, file, max_formula_line_bytes))
            throw io_error(*problem);
        read_advanced_parts(gbk_to_utf8(bytes), parts);
    } catch (const error& e) {
        parts.count = 0;
        // the page is built again at a game switch: told once in the run
        notify_fault(e.what());
        return false;
    }
    return true;
}

}  // namespace luvaro
