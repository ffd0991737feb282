#include "data/collections.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <limits>

#include "data/data_globals.h"
#include "data/data_settings.h"
#include "data/game_table.h"
#include "platform/checked_int.h"
#include "platform/errors.h"
#include "platform/fault_notice.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "platform/text_shape.h"

namespace luvaro {
namespace {

constexpr std::string_view group_marker = "<<<";
constexpr std::string_view entry_gap = "    ";
constexpr std::string_view line_end = "\r\n";

// Blanks and control characters at both ends go, as the files were always
// trimmed; UTF-8 bytes of other characters are all >= 0x80 and stay.
std::string_view trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Lines of a text, without their line ends ("\n" or "\r\n"). In GBK neither
// byte can be the second half of a character, so raw file bytes may be cut here.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t n = text.find('\n');
        std::string_view line = text.substr(0, n);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (n == std::string_view::npos) break;
        text.remove_prefix(n + 1);
    }
    return lines;
}

// A whole field holding a decimal integer (blanks around it allowed).
std::optional<std::int32_t> whole_integer(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The integer at the start of a line (after blanks); the rest of the line is ignored.
std::optional<std::int32_t> leading_integer(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc()) return std::nullopt;
    return v;
}

// Written only as its reader takes it back: the same shape the read checks.
void write_text_file(const std::string& path, std::string_view utf8) {
    const std::string gbk = gbk_text_for_store(utf8, path, max_formula_line_bytes);
    make_folders(std::filesystem::path(path).parent_path().string());
    write_file_atomic(path, gbk);
}

}  // namespace

// ---------------------------------------------------------------- collections

const tzbcollect_node_data_type& tzbcollect_node::entry(std::int32_t i) const {
    check_index(i, 1, count());
    return entries[static_cast<std::size_t>(i - 1)];
}

tzbcollect_node_data_type& tzbcollect_node::entry(std::int32_t i) {
    check_index(i, 1, count());
    return entries[static_cast<std::size_t>(i - 1)];
}

void tzbcollect_node::add_entry(std::string caption, std::string code) {
    if (count() >= zbcollect_group_capacity)
        throw range_error("指标分组“" + name + "”中的指标超过200个");
    entries.push_back({std::move(code), std::move(caption)});
}

std::string system_collection_file() {
    return program_file("database\\syszbcollect_p" + std::to_string(position_count) + std::to_string(extra_count) +
                        ".zbc");
}

std::string missing_system_collection_text(const std::string& path) {
    return "缺少系统指标集的相关文件：" + path;
}

std::string user_collection_file() { return program_file("save\\selfzbcollect.zbc"); }

void parse_collection(std::string_view text, std::vector<tzbcollect_node>& groups) {
    bool in_group = false;
    for (std::string_view raw : split_lines(text)) {
        std::string_view line = trim(raw);
        if (line.empty()) continue;
        if (std::size_t marker = line.find(group_marker); marker != std::string_view::npos) {
            tzbcollect_node group;
            group.name = std::string(line.substr(marker + group_marker.size()));
            groups.push_back(std::move(group));
            in_group = true;
            continue;
        }
        if (!in_group) continue;  // entries before the first group belong to none
        std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) {
            groups.back().add_entry(std::string(line), std::string(line));
        } else {
            groups.back().add_entry(std::string(line.substr(0, blank)), std::string(trim(line.substr(blank))));
        }
    }
}

std::string format_collection(std::span<const tzbcollect_node> groups) {
    std::string text;
    for (const tzbcollect_node& group : groups) {
        text += group_marker;
        text += group.name;
        text += line_end;
        for (const tzbcollect_node_data_type& e : group.entries) {
            text += e.caption;
            text += entry_gap;
            text += e.code;
            text += line_end;
        }
    }
    return text;
}

namespace {

// bytes without the first half of a GBK character its last line ends in
// (what a cut inside that character leaves).
std::string_view without_half_last_character(std::string_view bytes) {
    if (bytes.empty() || bytes.back() == '\n') return bytes;
    const std::size_t line = bytes.find_last_of('\n') + 1;  // npos + 1 is 0
    std::size_t i = line;
    while (i < bytes.size()) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x81 || b == 0xFF) {
            ++i;
        } else if (i + 1 == bytes.size()) {
            return bytes.substr(0, i);  // a lead byte with its second byte cut off
        } else {
            i += 2;
        }
    }
    return bytes;
}

// The collections are read while the main window is shown and after a game or
// play-way switch, where nothing above would catch an error: a group over its
// capacity ends the reading of the file here, the groups read so far stay and
// the user is told which file.
// Returns whether the whole file was read.
bool read_collection_file(const std::string& path, std::vector<tzbcollect_node>& groups, bool shipped = false,
                          std::string* cut_line = nullptr) {
    try {
        const std::string bytes = read_file(path, max_collection_file_bytes);
        // random bytes or a file of another kind would read as no groups, and
        // the exit would write that over it; a cut inside the last character
        // is a cut line, not a file of another kind
        if (std::optional<std::string> problem =
                text_shape_problem(without_half_last_character(bytes), path, max_formula_line_bytes))
            throw io_error(*problem + "\n" + refused_file_kept_text);
        // a cut last line is no indicator (its formula may be gone, or half
        // of a group's name): left out
        std::string_view whole = bytes;
        if (!whole.empty() && whole.back() != '\n') {
            const std::size_t end = whole.find_last_of('\n');
            whole = end == std::string_view::npos ? std::string_view() : whole.substr(0, end + 1);
            if (cut_line != nullptr)
                *cut_line = std::string(trim(gbk_to_utf8(std::string_view(bytes).substr(whole.size()))));
        }
        guard_load_memory(path, [&] { parse_collection(gbk_to_utf8(whole), groups); });
        // a shipped collection is whole lines with groups in it: anything
        // less was cut or emptied after it shipped
        if (shipped) {
            std::string short_by;
            if (bytes.empty())
                short_by = "是空的（0 字节）";
            else if (bytes.back() != '\n')
                short_by = "最后一行不完整，文件可能被截断";
            else if (groups.empty())
                short_by = "其中没有指标分组";
            if (!short_by.empty())
                notify_fault("系统指标集文件 " + path + " 已损坏：" + short_by + "。" +
                             (groups.empty() ? "本次运行没有系统指标。" : "其中完整的指标已读入，其余的缺少。") +
                             "请重新安装本程序以恢复它。");
        }
    } catch (const range_error& e) {
        notify_fault("指标集文件" + path + "有误：" + e.what());
        return false;
    } catch (const error& e) {
        // too large, no regular file or out of memory: nothing of it is used
        groups.clear();
        notify_fault(e.what());
        return false;
    }
    return true;
}

}  // namespace

namespace {

constexpr std::array<const char*, 7> position_numerals = {"一", "二", "三", "四", "五", "六", "七"};
constexpr std::array<const char*, 3> digit_places = {"百位", "十位", "个位"};

}  // namespace

namespace {

// The place of the drawn number working position k is taken from (1-based),
// as the play way in force says; 0 when it has none.
int raw_place(std::int32_t k) {
    const std::string& site = data_settings.games[static_cast<std::size_t>(current_game)].playway_site;
    // no play way of its own: the positions in order
    if (site.empty()) return k >= 1 && k <= 7 ? k : 0;
    if (k < 1 || static_cast<std::size_t>(k) > site.size()) return 0;
    const int place = site[static_cast<std::size_t>(k - 1)] - '0';
    return place >= 1 && place <= 7 ? place : 0;
}

}  // namespace

std::string position_name(std::int32_t k) {
    if (k < 1 || k > 7) return {};
    // A working position is the place of the drawn number the play way took
    // it from ("23" on a digit game: 十位 and 个位; "246" on a lotto: 红号二,
    // 红号四, 红号六).
    const int place = raw_place(k);
    if (place == 0) return {};
    if (main_max >= 10) return std::string("红号") + position_numerals[static_cast<std::size_t>(place - 1)];
    if (main_count != 3) return {};
    return place <= 3 ? digit_places[static_cast<std::size_t>(place - 1)] : std::string();
}

std::vector<game_position> game_positions() {
    std::vector<game_position> out;
    const std::int32_t count = std::clamp<std::int32_t>(position_count, 0, 7);
    for (std::int32_t k = 1; k <= count; ++k) {
        game_position p;
        p.k = k;
        p.name = position_name(k);
        if (p.name.empty()) p.name = "位" + std::to_string(raw_place(k) > 0 ? raw_place(k) : k);
        p.code = "z_num" + std::to_string(k);
        p.short_name = main_max >= 10 && raw_place(k) > 0 ? "红" + std::to_string(raw_place(k)) : p.name;
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<std::string> game_position_names() {
    std::vector<std::string> out;
    for (game_position& p : game_positions()) out.push_back(std::move(p.name));
    return out;
}

std::int32_t position_code_number(std::string_view code) {
    while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
    while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
    if (!code.starts_with("z_num") || code.size() == 5 || code[5] == '0') return 0;
    std::int32_t k = 0;
    const auto [end, ec] = std::from_chars(code.data() + 5, code.data() + code.size(), k);
    return ec == std::errc{} && end == code.data() + code.size() ? k : 0;
}

std::string game_position_caption(std::string_view caption) {
    std::int32_t k = 0;
    std::size_t word = 0;
    for (std::size_t i = 0; i < position_numerals.size() && k == 0; ++i) {
        const std::string red = std::string("红号") + position_numerals[i];
        if (caption.starts_with(red)) {
            k = static_cast<std::int32_t>(i) + 1;
            word = red.size();
        }
    }
    for (std::size_t i = 0; i < digit_places.size() && k == 0; ++i)
        if (caption.starts_with(digit_places[i])) {
            k = static_cast<std::int32_t>(i) + 1;
            word = std::string_view(digit_places[i]).size();
        }
    const std::string name = position_name(k);
    if (name.empty()) return std::string(caption);
    return name + std::string(caption.substr(word));
}

bool system_indicator_offered(std::string_view code) {
    if (main_max < 10) return true;
    return code != "z_dxhm" && code != "z_zxhm";
}

std::string system_indicator_caption(std::string caption) {
    const std::string& label = game_table[current_game].extra_label;
    constexpr std::string_view generic = "副号一";
    if (extra_count != 1 || label.empty() || label == "副号" || !caption.starts_with(generic)) return caption;
    return label + caption.substr(generic.size());
}

void load_system_collections() {
    zbcollect.system_groups.clear();
    const std::string path = system_collection_file();
    if (!file_exists(path)) {
        notify_fault(missing_system_collection_text(path));
        return;
    }
    read_collection_file(path, zbcollect.system_groups, true);
    for (tzbcollect_node& g : zbcollect.system_groups) {
        std::erase_if(g.entries, [](const tzbcollect_node_data_type& e) { return !system_indicator_offered(e.code); });
        for (tzbcollect_node_data_type& e : g.entries)
            e.caption = system_indicator_caption(game_position_caption(e.caption));
    }
}

void load_user_collection() {
    zbcollect.user_groups.clear();
    zbcollect.user_file_unread = false;
    zbcollect.user_file_cut_line.clear();
    zbcollect.user_groups_as_read.clear();
    const std::string path = user_collection_file();
    if (!file_exists(path)) {
        notify_fault("缺少自定义指标集的相关文件：" + path);
        return;
    }
    std::string cut_line;
    zbcollect.user_file_unread = !read_collection_file(path, zbcollect.user_groups, false, &cut_line);
    zbcollect.user_groups_as_read = zbcollect.user_groups;
    // the player's own indicators: told as a shipped collection is, and kept
    if (!zbcollect.user_file_unread && !cut_line.empty()) {
        zbcollect.user_file_cut_line = cut_line;
        notify_fault("自定义指标集文件 " + path + " 已损坏：最后一行“" + cut_line +
                     "”不完整，文件可能被截断。其中完整的指标已读入，这一行未读入。" + refused_file_kept_text +
                     "如您改动自定义指标，保存时将舍弃这不完整的一行。");
    }
}

void save_user_collection() {
    const std::string path = user_collection_file();
    const bool damaged = zbcollect.user_file_unread || !zbcollect.user_file_cut_line.empty();
    if (damaged && zbcollect.user_groups == zbcollect.user_groups_as_read) return;  // nothing of the player's to keep
    // what memory holds is not what the file holds: saving would lose the rest
    if (zbcollect.user_file_unread) throw io_error("未能保存自定义指标：" + path + "：" + refused_file_unsaved_text);
    if (!zbcollect.user_file_cut_line.empty())
        notify_fault("自定义指标集文件 " + path + " 最后不完整的一行“" + zbcollect.user_file_cut_line +
               "”未能读入，保存您对自定义指标的改动时舍弃这一行。");
    write_text_file(path, format_collection(zbcollect.user_groups));
    // the file is whole now
    zbcollect.user_file_cut_line.clear();
    zbcollect.user_groups_as_read = zbcollect.user_groups;
}

// ---------------------------------------------------------------- lwr settings

std::string lwr_settings_file() { return program_file("save\\lwrset.lwr"); }

namespace {

std::string format_lwr(std::span<const std::int32_t, lwr_settings_size> values) {
    std::string text;
    for (std::int32_t v : values) {
        text += std::to_string(v);
        text += line_end;
    }
    return text;
}

}  // namespace

void load_lwr_settings() {
    const std::string path = lwr_settings_file();
    if (!file_exists(path)) {
        // A folder that cannot be written (a read-only run) keeps the
        // defaults in memory.
        try {
            write_text_file(path, format_lwr(lwr_default_settings));
        } catch (const io_error&) {
            lwr_settings = lwr_default_settings;
            return;
        }
    }
    std::string text;
    try {
        refuse_file_on_error(path, [&] { text = gbk_to_utf8(read_file(path, max_lwr_settings_bytes)); });
    } catch (const error& e) {
        // the defaults stand in for this run; the file keeps the user's settings
        lwr_settings = lwr_default_settings;
        notify_fault(refused_file_text(path, e.what()));
        return;
    }
    const std::vector<std::string_view> lines = split_lines(text);
    bool unreadable = false;
    for (std::size_t i = 0; i < lwr_settings_size; ++i) {
        std::optional<std::int32_t> v;
        if (i < lines.size()) v = leading_integer(lines[i]);
        if (!v) unreadable = true;
        lwr_settings[i] = v.value_or(lwr_default_settings[i]);
    }
    if (unreadable) notify_fault("冷温热设置文件 " + path + " 有误，读不出的设置已取默认值。");
}

void save_lwr_settings() { write_text_file(lwr_settings_file(), format_lwr(lwr_settings)); }

// ---------------------------------------------------------------- plan formula library

std::string plan_formula_library_file() { return program_file("save\\zhgl_ssjh_gs_library.txt"); }

std::optional<tzhgl_ssjh_gs_library> parse_library_line(std::string_view line) {
    constexpr std::size_t field_count = 8;
    std::array<std::string_view, field_count> f;
    for (std::size_t i = 0; i + 1 < field_count; ++i) {
        std::size_t cut = line.find('\\');
        if (cut == std::string_view::npos) return std::nullopt;
        f[i] = line.substr(0, cut);
        line.remove_prefix(cut + 1);
    }
    f[field_count - 1] = line;  // the history takes the rest of the line
    auto value = whole_integer(f[1]);
    auto number_count = whole_integer(f[5]);
    auto plan_cycle = whole_integer(f[6]);
    if (!value || !number_count || !plan_cycle) return std::nullopt;
    tzhgl_ssjh_gs_library e;
    e.formula = f[0];
    e.value = *value;
    e.plan_type = f[2];
    e.plan_style = f[3];
    e.game_name = f[4];
    e.number_count = *number_count;
    e.plan_cycle = *plan_cycle;
    e.history = f[7];
    return e;
}

std::string format_library_line(const tzhgl_ssjh_gs_library& e) {
    std::string line = e.formula;
    for (const std::string& field : {std::to_string(e.value), e.plan_type, e.plan_style, e.game_name,
                                     std::to_string(e.number_count), std::to_string(e.plan_cycle), e.history}) {
        line += '\\';
        line += field;
    }
    return line;
}

namespace {

// A line without its line end.
std::string_view line_text(std::string_view bytes) {
    if (!bytes.empty() && bytes.back() == '\n') bytes.remove_suffix(1);
    if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
    return bytes;
}

// The entry a line of the file holds: GBK text that parses; none otherwise.
std::optional<tzhgl_ssjh_gs_library> library_entry_of(std::string_view text, const std::string& path) {
    if (text_shape_problem(text, path, max_plan_library_line_bytes)) return std::nullopt;
    return parse_library_line(gbk_to_utf8(text));
}

}  // namespace

void load_plan_formula_library() {
    ssjh_gs_library.clear();
    ssjh_gs_library_lines.clear();
    const std::string path = plan_formula_library_file();
    mark_file_refused(path, false);
    // a file named so that is no regular file (a loop of links too) is
    // refused by the read below
    if (!file_exists(path)) return;
    std::size_t first_unread = 0;
    std::size_t unread = 0;
    try {
        refuse_file_on_error(path, [&] {
            const std::string bytes = read_file(path, max_plan_library_bytes);
            // A NUL is no line of text gone wrong but a file of another kind
            // (or a damaged one): it is refused whole, as every store is.
            if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos)
                throw io_error("文件 " + path + " 第 " +
                               std::to_string(1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nul), '\n')) +
                               " 行含有空字符，不是文本文件");
            guard_load_memory(path, [&] {
                std::size_t line = 0;
                for (std::size_t start = 0; start < bytes.size();) {
                    const std::size_t nl = bytes.find('\n', start);
                    const std::size_t end = nl == std::string::npos ? bytes.size() : nl + 1;
                    const std::string_view raw(bytes.data() + start, end - start);
                    start = end;
                    if (++line > max_plan_library_lines)
                        throw io_error("文件 " + path + " 超过 " + std::to_string(max_plan_library_lines) + " 行，不予读取");
                    const std::string_view text = line_text(raw);
                    if (text.size() > max_plan_library_line_bytes)
                        throw io_error("文件 " + path + " 第 " + std::to_string(line) + " 行过长，不予读取");
                    library_file_line kept{std::string(raw), false};
                    if (!trim(text).empty()) {
                        if (std::optional<tzhgl_ssjh_gs_library> entry = library_entry_of(text, path)) {
                            ssjh_gs_library.push_back(std::move(*entry));
                            kept.entry = true;
                        } else if (++unread == 1) {
                            first_unread = line;
                        }
                    }
                    ssjh_gs_library_lines.push_back(std::move(kept));
                }
                return true;
            });
        });
    } catch (const error& e) {
        // not read whole: nothing of it is used, and the file is not saved over
        ssjh_gs_library.clear();
        ssjh_gs_library_lines.clear();
        ssjh_gs_library.shrink_to_fit();
        ssjh_gs_library_lines.shrink_to_fit();
        notify(std::string("搜索计划公式库文件未能读入，本次运行不使用也不改写它：") + e.what());
        return;
    }
    if (unread > 0)
        notify(std::string(broken_plan_library_text) + "\n文件 " + path + " 第 " + std::to_string(first_unread) + " 行读不出" +
               (unread > 1 ? "（共 " + std::to_string(unread) + " 行读不出）" : std::string()) +
               "。读不出的行没有载入，在文件中原样保留。");
}

void save_plan_formula_library() {
    const std::string path = plan_formula_library_file();
    if (file_refused(path)) return;
    // The file's own line end for what is added.
    std::string_view added_end = line_end;
    for (const library_file_line& l : ssjh_gs_library_lines) {
        if (l.bytes.empty() || l.bytes.back() != '\n') continue;
        added_end = l.bytes.size() >= 2 && l.bytes[l.bytes.size() - 2] == '\r' ? "\r\n" : "\n";
        break;
    }
    // The entries are only ever removed or added at the end: the lines of the
    // entries still held are found in order.
    std::vector<library_file_line> written;
    written.reserve(ssjh_gs_library_lines.size());
    bool changed = false;
    std::size_t next = 0;
    for (const library_file_line& l : ssjh_gs_library_lines) {
        if (l.entry) {
            const std::optional<tzhgl_ssjh_gs_library> was = library_entry_of(line_text(l.bytes), path);
            if (next >= ssjh_gs_library.size() || !was || *was != ssjh_gs_library[next]) {
                changed = true;  // removed from the library
                continue;
            }
            ++next;
        }
        written.push_back(l);
    }
    for (; next < ssjh_gs_library.size(); ++next) {
        changed = true;
        if (!written.empty() && written.back().bytes.back() != '\n') written.back().bytes += added_end;
        // a line the next start reads as this entry, or none is written
        const std::string line = format_library_line(ssjh_gs_library[next]);
        const std::string bytes =
            line.find_first_of("\r\n") == std::string::npos ? gbk_text_for_store(line, path, max_plan_library_line_bytes) : std::string();
        if (bytes.empty() || library_entry_of(bytes, path) != ssjh_gs_library[next])
            throw io_error("未能保存文件 " + path + "：公式“" + ssjh_gs_library[next].formula +
                           "”这一条写入后本程序读不回同样的内容，没有写入。");
        written.push_back({bytes + std::string(added_end), true});
    }
    std::error_code ec;
    if (!changed && std::filesystem::exists(path, ec)) return;
    std::string bytes;
    for (const library_file_line& l : written) bytes += l.bytes;
    make_folders(std::filesystem::path(path).parent_path().string());
    write_file_atomic(path, bytes);
    // what the file now holds, for the next save
    ssjh_gs_library_lines = std::move(written);
}

// ---------------------------------------------------------------- small routines

void map_to_sorted_digit_numbers(std::span<std::int32_t> ordinals) {
    const std::int32_t digits = position_count;
    check_index(digits, 1, 9);
    // Numbers with non-falling digits in ascending order: from the last digit
    // that is not 9, add one and copy it into every digit after it.
    std::vector<std::int32_t> kept;
    std::array<std::int32_t, 9> d{};
    for (;;) {
        std::int32_t v = 0;
        for (std::int32_t i = 0; i < digits; ++i) v = v * 10 + d[static_cast<std::size_t>(i)];
        kept.push_back(v);
        std::int32_t i = digits - 1;
        while (i >= 0 && d[static_cast<std::size_t>(i)] == 9) --i;
        if (i < 0) break;
        const std::int32_t next = d[static_cast<std::size_t>(i)] + 1;
        for (std::int32_t j = i; j < digits; ++j) d[static_cast<std::size_t>(j)] = next;
    }
    const std::size_t n = std::min(ordinals.size(), kept.size());
    const auto m = static_cast<long long>(kept.size());
    for (std::size_t i = 0; i < n; ++i) check_index(ordinals[i], 1, m);
    for (std::size_t i = 0; i < n; ++i) ordinals[i] = kept[static_cast<std::size_t>(ordinals[i] - 1)];
}

namespace {

// Empties the open folder dirfd: files and links are unlinked (a link is never
// followed), subfolders emptied and removed; anything else stays.
void empty_folder(int dirfd) {
    std::vector<std::string> names;
    if (int listing = ::dup(dirfd); listing >= 0) {
        DIR* dir = ::fdopendir(listing);
        if (dir == nullptr) {
            ::close(listing);
            return;
        }
        while (const dirent* e = ::readdir(dir)) {
            std::string_view name(e->d_name);
            if (name != "." && name != "..") names.emplace_back(name);
        }
        ::closedir(dir);
    }
    for (const std::string& name : names) {
        struct stat st {};
        if (::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            int sub = ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) continue;
            empty_folder(sub);
            ::close(sub);
            ::unlinkat(dirfd, name.c_str(), AT_REMOVEDIR);  // stays when something stayed in it
        } else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
            ::unlinkat(dirfd, name.c_str(), 0);
        }
    }
}

}  // namespace

bool delete_folder_files(const std::string& folder) {
    namespace fs = std::filesystem;
    if (trim(folder).empty()) return false;
    std::string given;
    for (char c : folder) given += (c == '\\') ? '/' : c;
    fs::path path(given);
    if (path.is_relative()) path = fs::path(program_folder) / path;
    while (path.has_relative_path() && !path.has_filename()) path = path.parent_path();  // "updt/" -> "updt"

    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec || !fs::is_directory(st)) return false;  // missing, a file, or a symbolic link
    const fs::path real = fs::canonical(path, ec);
    if (ec) return false;
    const fs::path root = fs::canonical(fs::path(program_folder), ec);
    if (ec) return false;
    std::string inside = root.string();
    if (inside.empty() || inside.back() != '/') inside += '/';
    if (!real.string().starts_with(inside)) return false;  // outside, or the program folder itself

    int fd = ::open(real.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    empty_folder(fd);
    ::close(fd);
    ::rmdir(real.c_str());
    return !fs::exists(fs::symlink_status(real, ec));
}

}  // namespace luvaro
