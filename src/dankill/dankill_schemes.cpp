/*
 * Holds the formula schemes of the panels in memory and moves them to and from GBK text files. A
 * table is one flat list in which scheme s begins at s times the panel's slot count, and a file
 * lists the formulas in the same order, one a line. The load functions work out a file name and a
 * line count and hand them to load_into, which collects error texts instead of throwing;
 * save_panel_schemes goes the other way and does throw. For the shape panel, ShapeInfo comes
 * first, since the file name and the range of its random default formulas both depend on the
 * chosen shape.
 */
#include "dankill/dankill_schemes.h"

#include <algorithm>
#include <array>
#include <optional>

#include "data/collections.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "platform/errors.h"
#include "platform/fault_notice.h"
#include "platform/file_io.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "platform/text_shape.h"

namespace luvaro {

namespace {

// Indexed by the numeric value of panel_kind, like the names below. A new panel needs an entry at
// the same place in both arrays.
constexpr std::array<int, panel_count> slots{60, 60, 15, 10, 30, 1000, 100, 100};
constexpr std::array<const char*, panel_count> names{"hmsh", "lmsh", "hmtd", "fqtd", "hmsw", "ddtj", "xtjs", "selfsh"};

// Can run while the globals below are being initialised, because the slot counts it reads are
// compile-time constants.
std::vector<std::string> empty_table(panel_kind p) {
    return std::vector<std::string>(static_cast<std::size_t>(schemes_per_panel * formulas_per_scheme(p)));
}

// Caption, file stem and the number of formulas in one scheme of that type. No count may exceed
// the ddtj slot count of 1000, which is the distance between schemes in the table.
constexpr std::array<ddtj_base_type, ddtj_base_type_count> ddtj_bases{{
    {"单选", "ddtj_dx", 1000},
    {"组六", "ddtj_z6", 120},
    {"组三", "ddtj_z3", 90},
    {"组选", "ddtj_zx", 220},
}};

// The row's index is the shape's mode, so reordering rows changes what a mode means. The last two
// numbers are the value range: two states in three places give 2*2*2 = 8 values, 0..7, and three
// states give 27, 0..26. The 组选 rows ignore order and have 4 or 10 values. ShapeValueNames depends
// on captions that start with 单选 or 组选.
constexpr std::array<xtjs_shape_row, xtjs_shape_count> shapes{{
    {"rb_dxjo", "单选奇偶", "dxjo", "e_jo(z_num1,z_num2,z_num3,0,0)", 0, 7},
    {"rb_dxzh", "单选质合", "dxzh", "e_zh(z_num1,z_num2,z_num3,0,0)", 0, 7},
    {"rb_dxdx", "单选大小", "dxdx", "e_dx(z_num1,z_num2,z_num3,0,0)", 0, 7},
    {"rb_dxyy", "单选阴阳", "dxyy", "e_yy(z_num1,z_num2,z_num3,0,0)", 0, 7},
    {"rb_dxsj", "单选升降", "dxsj", "e_sj(z_num1,z_num2,z_num3,0,0)", 0, 7},
    {"rb_dxdzx", "单选大中小", "dxdzx", "e_dzx(z_num1,z_num2,z_num3,0,0)", 0, 26},
    {"rb_dx012l", "单选012路", "dx012l", "e_012l(z_num1,z_num2,z_num3,0,0)", 0, 26},
    {"rb_dxfgz", "单选复隔中", "dxfgz", "e_fgz(z_num1,z_num2,z_num3,0,0)", 0, 26},
    {"rb_dxlgc", "单选邻孤传", "dxlgc", "e_lgc(z_num1,z_num2,z_num3,0,0)", 0, 26},
    {"rb_dxspj", "单选升平降", "dxspj", "e_spj(z_num1,z_num2,z_num3,0,0)", 0, 26},
    {"rb_dxsxp", "单选上下平", "dxsxp", "e_sxp(z_num1,z_num2,z_num3,0,0)", 0, 26},
    {"rb_dxlwr", "单选冷温热", "dxlwr", "e_lwr(z_num1,z_num2,z_num3,0,0,0,10,2,4)", 0, 26},
    {"rb_zxjo", "组选奇偶", "zxjo", "e_jo(z_num1,z_num2,z_num3,1,0)", 0, 3},
    {"rb_zxzh", "组选质合", "zxzh", "e_zh(z_num1,z_num2,z_num3,1,0)", 0, 3},
    {"rb_zxsj", "组选升降", "zxsj", "e_sj(z_num1,z_num2,z_num3,1,0)", 0, 3},
    {"rb_zxdx", "组选大小", "zxdx", "e_dx(z_num1,z_num2,z_num3,1,0)", 0, 3},
    {"rb_zxyy", "组选阴阳", "zxyy", "e_yy(z_num1,z_num2,z_num3,1,0)", 0, 3},
    {"rb_zxdzx", "组选大中小", "zxdzx", "e_dzx(z_num1,z_num2,z_num3,1,0)", 0, 9},
    {"rb_zx012l", "组选012路", "zx012l", "e_012l(z_num1,z_num2,z_num3,1,0)", 0, 9},
    {"rb_zxfgz", "组选复隔中", "zxfgz", "e_fgz(z_num1,z_num2,z_num3,1,0)", 0, 9},
    {"rb_zxlgc", "组选邻孤传", "zxlgc", "e_lgc(z_num1,z_num2,z_num3,1,0)", 0, 9},
    {"rb_zxspj", "组选升平降", "zxspj", "e_spj(z_num1,z_num2,z_num3,1,0)", 0, 9},
    {"rb_zxsxp", "组选上下平", "zxsxp", "e_sxp(z_num1,z_num2,z_num3,1,0)", 0, 9},
    {"rb_zxlwr", "组选冷温热", "zxlwr", "e_lwr(z_num1,z_num2,z_num3,1,0,0,10,2,4)", 0, 9},
}};

// The state words of the shape of each row (by the text after 单选/组选).
struct state_words {
    const char* shape;
    // The position is the state's value: a state of 0 reads the first word.
    std::array<const char*, 3> words;
    // 2 or 3. With 2 the third word is empty and does not get into a name.
    int count;
};
constexpr std::array<state_words, 12> shape_states{{
    {"奇偶", {"奇", "偶", ""}, 2},
    {"质合", {"质", "合", ""}, 2},
    {"大小", {"大", "小", ""}, 2},
    {"阴阳", {"阴", "阳", ""}, 2},
    {"升降", {"升", "降", ""}, 2},
    {"大中小", {"大", "中", "小"}, 3},
    {"012路", {"零", "壹", "贰"}, 3},
    {"复隔中", {"复", "隔", "中"}, 3},
    {"邻孤传", {"邻", "孤", "传"}, 3},
    {"升平降", {"升", "平", "降"}, 3},
    {"上下平", {"上", "下", "平"}, 3},
    {"冷温热", {"冷", "温", "热"}, 3},
}};

// Meant for 1 to 3: any other number reads as 三, so the caller leaves out counts of zero.
const char* count_word(int n) {
    switch (n) {
        case 1: return "一";
        case 2: return "两";
        default: return "三";
    }
}

std::string io_message(const std::string& path, const char* what) {
    return std::string(what) + "：" + path;
}

}  // namespace

// The tables have their full size before any file is read, so loading and saving can index a slot
// directly. A slot without a formula is an empty string.
std::vector<std::string> hmsh_formulas = empty_table(panel_kind::hmsh);
std::vector<std::string> lmsh_formulas = empty_table(panel_kind::lmsh);
std::vector<std::string> hmtd_formulas = empty_table(panel_kind::hmtd);
std::vector<std::string> fqtd_formulas = empty_table(panel_kind::fqtd);
std::vector<std::string> hmsw_formulas = empty_table(panel_kind::hmsw);
std::vector<std::string> ddtj_formulas = empty_table(panel_kind::ddtj);
std::vector<std::string> xtjs_formulas = empty_table(panel_kind::xtjs);
std::vector<std::string> selfsh_formulas = empty_table(panel_kind::selfsh);

// This is the distance between schemes in the table. For ddtj a scheme may hold fewer formulas
// than that; ddtj_base gives the number for the chosen type.
int formulas_per_scheme(panel_kind p) { return slots[static_cast<std::size_t>(p)]; }
const char* panel_name(panel_kind p) { return names[static_cast<std::size_t>(p)]; }

// Returns the global table itself, so load_into writes through this reference. selfsh leaves the
// switch and takes the return at the end.
std::vector<std::string>& formula_table(panel_kind p) {
    switch (p) {
        case panel_kind::hmsh: return hmsh_formulas;
        case panel_kind::lmsh: return lmsh_formulas;
        case panel_kind::hmtd: return hmtd_formulas;
        case panel_kind::fqtd: return fqtd_formulas;
        case panel_kind::hmsw: return hmsw_formulas;
        case panel_kind::ddtj: return ddtj_formulas;
        case panel_kind::xtjs: return xtjs_formulas;
        case panel_kind::selfsh: break;
    }
    return selfsh_formulas;
}

// ---------------------------------------------------------------- scheme files

std::string scheme_file_bytes(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += utf8_to_gbk(line);
        // The last line is ended too. scheme_file_shortfall relies on it: a file without a final
        // line end is taken as cut off.
        out += "\r\n";
    }
    return out;
}

// Gives exactly count lines whatever the file holds: further lines are ignored and missing ones
// are empty. CR LF, LF and a lone CR each end a line.
std::vector<std::string> parse_scheme_file(std::string_view bytes, std::size_t count) {
    if (bytes.size() > max_scheme_file_bytes) throw io_error("方案文件过大");
    std::vector<std::string> lines;
    lines.reserve(count);
    std::size_t pos = 0;
    while (lines.size() < count && pos < bytes.size()) {
        std::size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        lines.push_back(gbk_to_utf8(bytes.substr(pos, end - pos)));
        // A CR LF pair is one line end. In "a\r\nb" the scan stops at the CR, moves on to the LF
        // and continues at "b"; without this step the LF would add an empty line and shift the
        // formulas after it.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
        pos = end + 1;
    }
    lines.resize(count);
    return lines;
}

// Stem "hmsh" and game 3 give hmsh3.txt in the scheme folder, so each game has its own file.
std::string scheme_file_name(std::string_view stem, int game) {
    return program_file("save\\tdsh\\" + std::string(stem) + std::to_string(game) + ".txt");
}

namespace {

std::string scheme_folder() { return program_file("save\\tdsh"); }

// A damaged folder of scheme files is told once, as the folder, whichever
// file was wanted first; true when it is damaged.
bool scheme_folder_told() {
    const std::optional<std::string> why = folder_problem(scheme_folder());
    if (!why) return false;
    notify_fault(scheme_folder_text(scheme_folder(), *why));
    return true;
}

// Why a scheme file the program wrote (count lines, each ended) is not whole:
// empty, its last line cut, lines missing; none when whole.
std::optional<std::string> scheme_file_shortfall(std::string_view bytes, std::size_t count) {
    if (bytes.empty()) return std::string("是空的（0 字节）");
    if (bytes.back() != '\n' && bytes.back() != '\r') return std::string("最后一行不完整，文件可能被截断");
    std::size_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A CR followed by LF is left to the LF, so the pair counts once: "a\r\nb\r" has two
        // lines. This must agree with how parse_scheme_file splits lines.
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++lines;
    }
    // More lines than expected are no shortfall, since the reader ignores them.
    if (lines < count)
        return "只有 " + std::to_string(lines) + " 行，应有 " + std::to_string(count) + " 行，文件可能被截断";
    return std::nullopt;
}

// The first count lines of a scheme-like file (what names its kind in the
// messages); a file that cannot be read, is too large or does not fit in
// memory raises and is marked refused, so no save of this run writes over it.
std::vector<std::string> read_scheme_lines(const std::string& path, std::size_t count, const std::string& what) {
    // The kind passed in what also decides a check: the line count is compared for scheme files
    // alone, because an indicator list is normally far shorter than its limit. A short scheme file
    // is reported but not raised, so its lines are still returned and the file can be saved again.
    std::vector<std::string> lines;
    refuse_file_on_error(path, [&] {
        std::optional<std::string> bytes;
        try {
            bytes = read_file_at_most(path, max_scheme_file_bytes);
        } catch (const error& e) {
            // the read's own words name the file and the system's reason
            throw io_error(what + "读取失败：" + e.what() + "\n" + refused_file_kept_text);
        }
        // No value means the file is above the size limit; a failed read has already thrown.
        if (!bytes) throw io_error(io_message(path, (what + "过大").c_str()) + "\n" + refused_file_kept_text);
        // random bytes would come in as formulas, and be saved back as them
        if (std::optional<std::string> problem = text_shape_problem(*bytes, path, max_formula_line_bytes))
            throw io_error(*problem + "\n" + refused_file_kept_text);
        lines = guard_load_memory(path, [&] { return parse_scheme_file(*bytes, count); });
        // a scheme file is written whole: less is damage, told (the whole
        // lines are used, the missing formulas empty)
        if (what == "方案文件")
            if (std::optional<std::string> short_by = scheme_file_shortfall(*bytes, count))
                notify_fault("方案文件 " + path + " 不完整：" + *short_by + "。其中完整的公式已读入，缺少的公式为空。");
    });
    return lines;
}

}  // namespace

// Returns no value when there is nothing to read and no maker of default lines, which the caller
// takes as leaving its table alone. A failed read or save throws.
std::optional<std::vector<std::string>> load_scheme_file(const std::string& path, std::size_t count,
                                                         const std::function<std::string()>* make_line) {
    if (scheme_folder_told()) {
        // the defaults for this run, nothing written into the folder
        if (make_line == nullptr) return std::nullopt;
        std::vector<std::string> lines;
        // The maker is called once for each line, because the shape panel's maker gives a
        // different formula every time.
        for (std::size_t i = 0; i < count; ++i) lines.push_back((*make_line)());
        return lines;
    }
    if (!file_exists(path)) {
        if (make_line == nullptr) return std::nullopt;
        std::vector<std::string> lines;
        lines.reserve(count);
        for (std::size_t i = 0; i < count; ++i) lines.push_back((*make_line)());
        // The new file is written and then read back below, so a first run gets its lines through
        // the same encoding and checks as later runs.
        save_scheme_file(path, lines);
    }
    return read_scheme_lines(path, count, "方案文件");
}

std::string scheme_folder_text(const std::string& folder, const std::string& why) {
    return "杀号定胆的方案文件夹 " + folder + " 不能使用：" + why + "。本次运行其中的方案取默认值，不会往其中保存。";
}

// Throws in three cases: the folder is unusable, the file was refused earlier in this run, or the
// write fails. The first two are tested before anything on disk is touched.
void save_scheme_file(const std::string& path, const std::vector<std::string>& lines) {
    if (const std::optional<std::string> why = folder_problem(scheme_folder()))
        throw io_error(scheme_folder_text(scheme_folder(), *why));
    if (file_refused(path))
        throw io_error(io_message(path, "方案文件保存失败") + "\n" + refused_file_unsaved_text);
    try {
        // The folder is created from the part before the last slash, so a first save works without
        // it. A path without a slash skips this.
        const auto slash = path.find_last_of('/');
        if (slash != std::string::npos) make_folders(path.substr(0, slash));
        write_file_atomic(path, scheme_file_bytes(lines));
    } catch (const error& e) {
        // Puts the path in front of the system's own reason. The two throws above lie outside the
        // try and are not wrapped a second time.
        throw io_error(io_message(path, "方案文件保存失败") + "\n" + e.what());
    }
}

// With valid arguments the result has exactly count entries, empty where the table is too short. A
// scheme or count out of range gives an empty list. With 60 formulas a scheme, entry 5 of scheme 2
// is read at 2*60 + 5 = 125.
std::vector<std::string> scheme_formulas(const std::vector<std::string>& table, int per_scheme, int scheme,
                                         int count) {
    std::vector<std::string> out;
    if (scheme < 0 || scheme >= schemes_per_panel || count < 0 || count > per_scheme) return out;
    const auto first = static_cast<std::size_t>(scheme * per_scheme);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = first + static_cast<std::size_t>(i);
        out.push_back(at < table.size() ? table[at] : std::string());
    }
    return out;
}

std::vector<std::string> written_formulas(const std::vector<std::string>& table, int per_scheme, int scheme,
                                          int count) {
    // Blank formulas are dropped from the end alone. One in the middle stays, so the formulas
    // after it keep their numbers.
    std::vector<std::string> out = scheme_formulas(table, per_scheme, scheme, count);
    while (!out.empty() && is_blank_formula_text(out.back())) out.pop_back();
    return out;
}

// A scheme number out of range also counts as empty, because scheme_formulas then returns nothing
// to look at.
bool scheme_is_empty(const std::vector<std::string>& table, int per_scheme, int scheme) {
    for (const std::string& f : scheme_formulas(table, per_scheme, scheme, per_scheme))
        if (!is_blank_formula_text(f)) return false;
    return true;
}

std::string empty_scheme_text(std::string_view panel_caption, int scheme) {
    static constexpr std::array<const char*, schemes_per_panel> names{
        "方案一", "方案二", "方案三", "方案四", "方案五", "方案六", "方案七", "方案八", "方案九", "方案十"};
    // A number without a name gets a general word instead of an index past the array.
    const char* name = scheme >= 0 && scheme < schemes_per_panel ? names[static_cast<std::size_t>(scheme)] : "当前方案";
    return std::string(panel_caption) + "的" + name +
           "还没有公式。请在公式框中输入公式后点“确认修改”，或用“导入公式文件”导入一组公式，再开始分析。";
}

// ---------------------------------------------------------------- ddtj

const ddtj_base_type& ddtj_base(int type) {
    // A type out of range is moved to the nearest end, so -1 gives the first row and the index
    // stays inside the array. xtjs_shape does the same with its rows.
    return ddtj_bases[static_cast<std::size_t>(std::clamp(type, 0, ddtj_base_type_count - 1))];
}

std::string ddtj_file_name(int type, int game) { return scheme_file_name(ddtj_base(type).stem, game); }

// ---------------------------------------------------------------- shapes

const xtjs_shape_row& xtjs_shape(int i) {
    return shapes[static_cast<std::size_t>(std::clamp(i, 0, xtjs_shape_count - 1))];
}

// Makes a caption usable inside a file name: a slash would otherwise read as a folder, so "a/b"
// becomes "a_b". The limit of 30 applies to the GBK form. Changing either rule would make existing
// schemes look for other files.
std::string caption_stem(std::string_view caption) {
    std::string safe(caption);
    std::replace(safe.begin(), safe.end(), '/', '_');
    std::replace(safe.begin(), safe.end(), '\\', '_');
    return gbk_to_utf8(utf8_to_gbk_limited(safe, 30));
}

// Splits at the first blank: "百位  z_num1 " gives "百位" and "z_num1". A line without a blank serves
// as both caption and formula. A line with nothing after the blank gives an empty formula, which
// ShapeInfo turns into an error.
std::pair<std::string, std::string> split_zb_item(std::string_view item) {
    const auto blank = item.find(' ');
    if (blank == std::string_view::npos) return {std::string(item), std::string(item)};
    std::string_view rest = item.substr(blank + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    return {std::string(item.substr(0, blank)), std::string(rest)};
}

// The built-in shapes read three single digits, so they need a game with exactly three positions
// and no number above 9.
bool digit_shapes_apply() { return position_count == 3 && main_max <= 9; }

std::string shown_zb_item(std::string_view line) {
    // A line that is one position's code gets the position's name in the loaded game in place of
    // its caption, and the rest of the line is kept. A line without a separate caption equals its
    // own first half and does not take this branch.
    const std::string written_caption = split_zb_item(line).first;
    if (const std::int32_t k = position_code_number(split_zb_item(line).second); k > 0 && written_caption != line) {
        const std::vector<game_position> positions = game_positions();
        if (static_cast<std::size_t>(k) <= positions.size())
            return positions[static_cast<std::size_t>(k - 1)].name + std::string(line.substr(written_caption.size()));
        // a position the play way lacks has no name here: its code alone
        return split_zb_item(line).second;
    }
    // Here the formula is not a position's code. A three-digit game shows the line as written.
    // Other games rename just the captions 百位, 十位 and 个位, which name the places of a three-digit
    // number.
    if (digit_shapes_apply()) return std::string(line);
    const std::string caption = split_zb_item(line).first;
    if (caption != "百位" && caption != "十位" && caption != "个位") return std::string(line);
    return recaptioned_indicator_text(line);
}

std::vector<std::string> offered_zb_items(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // One flag for each position, with slot 0 unused because positions count from 1. The max keeps
    // a negative position count from becoming a huge size.
    std::vector<bool> shown(static_cast<std::size_t>(std::max(position_count, 0)) + 1, false);
    for (const std::string& line : lines) {
        const std::int32_t k = position_code_number(split_zb_item(line).second);
        if (k > 0) {
            // The range is tested before the flag is read, so a large k cannot index past the end.
            // Of several lines for one position the first is kept: with two positions, codes 1, 2,
            // 2, 3 leave the first two lines.
            if (k > position_count || shown[static_cast<std::size_t>(k)]) continue;
            shown[static_cast<std::size_t>(k)] = true;
        }
        out.push_back(line);
    }
    return out;
}

namespace {

// Whether formula is the number at one position (z_num1 .. z_numN) of a game
// whose numbers reach 10.
bool position_number_code(std::string_view formula) {
    // Games with numbers up to 9 show plain decimals, so they are turned away before the text is
    // looked at.
    if (main_max <= 9) return false;
    std::string code;
    for (char ch : formula)
        if (ch != ' ') code += ch;
    if (!code.starts_with("z_num")) return false;
    const std::optional<std::int32_t> k = exact_int32(std::string_view(code).substr(5));
    // The first character after "z_num" is checked apart from the number, so "z_num01" and
    // "z_num+1" do not pass as position 1. The length is tested before that character is read.
    return k && *k >= 1 && *k <= position_count && code.size() > 5 && code[5] != '0' && code[5] != '+';
}

}  // namespace

// Describes the chosen shape: caption, formula, value range, display and file name. Throws when a
// built-in shape or a digit pair is asked for in a game that digit_shapes_apply rejects, or when
// an indicator line does not compile. Callers that must not fail have to catch, as
// load_shape_schemes does.
shape_info ShapeInfo(const shape_choice& choice, int game) {
    shape_info info;
    if (choice.mode != xtjs_zb_mode && !digit_shapes_apply()) throw error(digit_shape_error_text);
    if (choice.mode == xtjs_zb_mode) {
        // Two captions are in play: the written one names the file below, and the shown one goes
        // into the result.
        const std::string written_caption = split_zb_item(choice.zb_item).first;
        auto [caption, formula] = split_zb_item(shown_zb_item(choice.zb_item));
        // An empty formula is not compiled and ends in the same error as one that fails to
        // compile.
        const formula_handle tree = formula.empty() ? nullptr : formula_compiler.Compile(formula);
        if (!tree) throw error(shape_error_text);
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        // The range is measured over the loaded draws, from 1 to the record count, so the draws
        // must be loaded first and new draws may change it. Without draws both ends are set to 0.
        indicator_max_min(*tree, 1, working_draw_data.RecordCount(), lo, hi);
        if (working_draw_data.RecordCount() == 0) lo = hi = 0;
        info.caption = caption;
        info.formula = formula;
        info.lo = lo;
        info.hi = hi;
        // A position of a game whose numbers reach 10 takes its numbers: 01..33, as the draw writes them.
        info.display = position_number_code(formula) ? value_display::two_digits : value_display::decimal;
        // named by the line as written, so that a scheme keeps its file whatever the caption shown
        info.file_name = scheme_file_name("杀" + caption_stem(written_caption), game);
        return info;
    }
    if (choice.mode == xtjs_2m_mode) {
        const int c = std::clamp(choice.two_code, 0, 3);
        // A pair is a tens digit and a units digit: for the draw 5, 3, 8 entries 1 to 3 give 53,
        // 38 and 58, hence the range 0..99. Entry 0 has no formula.
        static constexpr std::array<const char*, 4> formulas{"", "z_num1*10+z_num2", "z_num2*10+z_num3",
                                                             "z_num1*10+z_num3"};
        info.caption = std::string(two_code_texts[static_cast<std::size_t>(c)]) + "值";
        info.formula = formulas[static_cast<std::size_t>(c)];
        info.lo = 0;
        info.hi = 99;
        info.display = value_display::two_digits;
        info.file_name = scheme_file_name("杀" + caption_stem(two_code_texts[static_cast<std::size_t>(c)]), game);
        return info;
    }
    const xtjs_shape_row& row = xtjs_shape(choice.mode);
    info.caption = row.caption;
    info.formula = row.formula;
    info.lo = row.lo;
    info.hi = row.hi;
    info.display = value_display::names;
    info.file_name = scheme_file_name(row.stem, game);
    return info;
}

std::vector<std::string> ShapeValueNames(int mode) {
    // Indexed by the shape's value. The names fill the first 4, 8, 10 or 27 entries and the rest
    // stay empty. A mode without a row gives an empty vector instead.
    std::vector<std::string> out(27);
    if (mode < 0 || mode >= xtjs_shape_count) return {};
    const std::string caption = xtjs_shape(mode).caption;
    const bool group = caption.rfind("组选", 0) == 0;
    // 单选 and 组选 have the same length in bytes, so cutting one length serves both.
    const std::string shape_text = caption.substr(std::string("单选").size());
    const state_words* st = &shape_states[0];
    for (const state_words& s : shape_states)
        if (shape_text == s.shape) st = &s;
    std::array<std::string, 3> w{st->words[0], st->words[1], st->words[2]};
    // In the group names a count stands before the word, so 两 with 0路 and 一 with 1路 give "两0路一1路".
    if (group && shape_text == "012路") w = {"0路", "1路", "2路"};
    if (!group) {
        const int n = st->count;
        // The value is read as three digits in base 2 or 3, the first position highest. For 奇偶, 5
        // splits into 1, 0, 1 and gives 偶奇偶. For 大中小, 14 splits into 1, 1, 2 and gives 中中小.
        const int total = n == 2 ? 8 : 27;
        for (int v = 0; v < total; ++v) {
            const int s1 = n == 2 ? v / 4 : v / 9;
            const int s2 = n == 2 ? (v / 2) % 2 : (v / 3) % 3;
            const int s3 = v % n;
            out[static_cast<std::size_t>(v)] = w[static_cast<std::size_t>(s1)] + w[static_cast<std::size_t>(s2)] +
                                               w[static_cast<std::size_t>(s3)];
        }
        return out;
    }
    // The counts of the states, in the order of the names.
    auto name_of = [&](std::array<int, 3> counts) {
        // Leaves out a state with a count of zero, so {2, 1, 0} of 奇偶 becomes 两奇一偶.
        std::string name;
        for (std::size_t s = 0; s < 3; ++s)
            if (counts[s] > 0) name += std::string(count_word(counts[s])) + w[s];
        return name;
    };
    if (st->count == 2) {
        // For two states the value is how often the second one occurs; the first fills up the
        // three places.
        for (int b = 0; b <= 3; ++b) out[static_cast<std::size_t>(b)] = name_of({3 - b, b, 0});
        return out;
    }
    // The row index is the shape's value and each row sums to 3. Value 4 is {1, 1, 1}, which for
    // 大中小 gives 一大一中一小. The order is part of the meaning: moving a row puts names on the wrong
    // values.
    static constexpr std::array<std::array<int, 3>, 10> orders{{
        {3, 0, 0}, {2, 1, 0}, {2, 0, 1}, {1, 2, 0}, {1, 1, 1}, {1, 0, 2}, {0, 3, 0}, {0, 2, 1}, {0, 1, 2}, {0, 0, 3},
    }};
    for (std::size_t v = 0; v < orders.size(); ++v) out[v] = name_of(orders[v]);
    return out;
}

// Builds a weighted sum of the last six z_hw values plus a constant, reduced to lo..hi by a
// remainder and an offset: the range 0..7 ends in ")%8+0". hi must not be below lo, or the divisor
// would be 0 or negative. A call takes seven numbers from the generator, so the formulas depend on
// the order of calls.
std::string RandomFormula(int lo, int hi, std::mt19937& gen) {
    std::uniform_int_distribution<int> weight(0, 99);
    std::string f = "(";
    for (int k = 1; k <= 6; ++k) {
        f += '(';
        f += std::to_string(weight(gen));
        f += "*ref(z_hw,";
        f += std::to_string(k);
        f += "))+";
    }
    f += std::to_string(weight(gen));
    f += ")%";
    f += std::to_string(hi - lo + 1);
    f += '+';
    f += std::to_string(lo);
    return f;
}

std::mt19937& random_formula_generator() {
    // Seeded once, on the first call, and shared by its callers from then on. Drawing from it is
    // not synchronised, so callers on several threads would need their own lock.
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}

std::string xtjs_zb_file() { return program_file("save\\tdsh\\xtjs_zb.txt"); }

// Unlike the scheme loaders, this lets errors through, so the caller has to catch a failed read or
// a failed first save. With a damaged folder it returns the built-in lines and writes nothing.
std::vector<std::string> load_xtjs_zb_list() {
    const std::string path = xtjs_zb_file();
    if (scheme_folder_told()) return std::vector<std::string>(default_xtjs_zb_lines.begin(), default_xtjs_zb_lines.end());
    if (!file_exists(path))
        save_scheme_file(path, std::vector<std::string>(default_xtjs_zb_lines.begin(), default_xtjs_zb_lines.end()));
    // 100000 is an upper limit, and the reader fills up to it with empty lines. The loop below
    // takes these off again; empty lines in the middle of the list stay.
    std::vector<std::string> lines = read_scheme_lines(path, 100000, "指标列表");
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// ---------------------------------------------------------------- loading

namespace {

// Reads a panel's file into its table; the table is replaced only by a file
// read whole.
void load_into(panel_kind p, const std::string& path, std::size_t count, std::size_t stride,
               const std::function<std::string()>* make_line, std::string& messages) {
    try {
        // Everything that can fail happens in this call, before the table is touched, so an error
        // leaves the old formulas in place.
        std::optional<std::vector<std::string>> lines = load_scheme_file(path, count, make_line);
        if (!lines) return;
        std::vector<std::string>& table = formula_table(p);
        const std::size_t per = count / schemes_per_panel;
        for (std::size_t s = 0; s < static_cast<std::size_t>(schemes_per_panel); ++s)
            for (std::size_t i = 0; i < per; ++i) table[s * stride + i] = std::move((*lines)[s * per + i]);
    } catch (const error& e) {
        // Messages are added up, so a caller that loads several panels gets the faults together
        // and one bad file does not stop the rest.
        if (!messages.empty()) messages += "\n";
        messages += e.what();
    }
}

}  // namespace

// A game number outside the table is treated as no lotto and gets the z_hw formula, without the
// table being read.
std::string main_scheme_default_formula(int game) {
    // The last sum's tail is a digit of every digit game; on a lotto it may
    // be 0, no number of the game, while the last draw's first number always
    // is one.
    const bool lotto = game >= 0 && game < static_cast<int>(game_table.size()) && game_table[static_cast<std::size_t>(game)].kind == 1;
    return lotto ? "ref(z_num1,1)" : "ref(z_hw,1)";
}

// Loads the panels whose file depends on the game alone. ddtj and the shape panel need a further
// choice and have their own loaders, and selfsh has no file name here.
std::string load_main_schemes(int game) {
    std::string messages;
    const std::string formula = main_scheme_default_formula(game);
    const std::function<std::string()> default_line = [formula] { return formula; };
    for (panel_kind p : {panel_kind::hmsh, panel_kind::hmtd, panel_kind::lmsh, panel_kind::fqtd, panel_kind::hmsw}) {
        // These two panels get a file of default formulas when theirs does not exist. For the
        // other three a missing file is no error: nothing is written and the table is kept.
        const bool with_defaults = p == panel_kind::hmsh || p == panel_kind::hmtd;
        const auto per = static_cast<std::size_t>(formulas_per_scheme(p));
        load_into(p, scheme_file_name(panel_name(p), game), per * schemes_per_panel, per,
                  with_defaults ? &default_line : nullptr, messages);
    }
    return messages;
}

std::string load_ddtj_schemes(int game, int type) {
    std::string messages;
    const std::function<std::string()> default_line = [] { return std::string("ref(z_hw,1)+1"); };
    // The number of formulas in the file follows the type, while the stride passed below stays
    // that of the full table. Using one for the other would read schemes across each other's
    // borders.
    const auto per = static_cast<std::size_t>(ddtj_base(type).count);
    load_into(panel_kind::ddtj, ddtj_file_name(type, game), per * schemes_per_panel,
              static_cast<std::size_t>(formulas_per_scheme(panel_kind::ddtj)), &default_line, messages);
    return messages;
}

std::string load_shape_schemes(const shape_choice& choice, int game, std::mt19937& gen) {
    shape_info info;
    try {
        // Must come first, as the file name and range are taken from it. If it throws, its text is
        // returned and the table is untouched.
        info = ShapeInfo(choice, game);
    } catch (const error& e) {
        return e.what();
    }
    std::string messages;
    // Called once for each missing line, so a new file starts with different formulas, all built
    // for this shape's range. It refers to info, which therefore has to outlive the load below.
    const std::function<std::string()> random_line = [&] { return RandomFormula(info.lo, info.hi, gen); };
    const auto per = static_cast<std::size_t>(formulas_per_scheme(panel_kind::xtjs));
    load_into(panel_kind::xtjs, info.file_name, per * schemes_per_panel, per, &random_line, messages);
    return messages;
}

// An empty name means that the panel has no scheme file. For the shape panel this goes through
// ShapeInfo, so it can throw when the shape does not fit the loaded game.
std::string panel_file_name(panel_kind p, const scheme_selection& sel) {
    switch (p) {
        case panel_kind::ddtj: return ddtj_file_name(sel.ddtj_type, sel.game);
        case panel_kind::xtjs: return ShapeInfo(sel.shape, sel.game).file_name;
        case panel_kind::selfsh: return {};
        default: return scheme_file_name(panel_name(p), sel.game);
    }
}

// The path and the scheme size come from sel, but the formulas come from the shared table. sel
// must therefore be the selection the table was loaded for, or one file's formulas are written
// into another. Errors are thrown to the caller.
void save_panel_schemes(panel_kind p, const scheme_selection& sel) {
    const std::string path = panel_file_name(p, sel);
    if (path.empty()) return;
    const std::size_t stride = static_cast<std::size_t>(formulas_per_scheme(p));
    const std::size_t per = p == panel_kind::ddtj ? static_cast<std::size_t>(ddtj_base(sel.ddtj_type).count) : stride;
    const std::vector<std::string>& table = formula_table(p);
    std::vector<std::string> lines;
    lines.reserve(per * schemes_per_panel);
    // The reverse of load_into: skips the unused end of each table scheme, so the file is packed
    // closely again and has exactly the line count the next load expects.
    for (std::size_t s = 0; s < static_cast<std::size_t>(schemes_per_panel); ++s)
        for (std::size_t i = 0; i < per; ++i) lines.push_back(table[s * stride + i]);
    save_scheme_file(path, lines);
}

}  // namespace luvaro
