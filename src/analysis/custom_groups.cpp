/*
 * Turns text into indicator groups and back: lines of a file or an editor become entries, and
 * entries become lines of name, blanks and code. Edits of a group and of the group list are worked
 * out and checked first and put in place last, so a refusal leaves the caller's groups as they
 * were. File bytes are decoded from GBK once and handled as UTF-8 from then on. The search at the
 * end reads the shared zbcollect, while the other functions work on the groups handed to them.
 */
#include "analysis/custom_groups.h"

#include "data/data_globals.h"
#include "indicators/attribute_kinds.h"
#include "indicators/formula_check.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"
#include "platform/program_folder.h"

namespace luvaro {
namespace {

// Compares single bytes. Every byte of a multi-byte UTF-8 character is 0x80 or above, so trimming
// by these four never cuts a Chinese character, and a full-width blank is not a blank here.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result points into s, so the text behind it must outlive the result.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Lines of a decoded text; a line end after the last line starts no new one.
std::vector<std::string_view> lines_of(std::string_view text) {
    // The views point into text. "a\r\n\r\nb" gives "a", "" and "b": blank lines are kept, and
    // callers that do not want them skip them.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Name before the first blank, code after it with leading blanks removed.
std::optional<tzbcollect_node_data_type> split_at_blank(std::string_view t) {
    // Expects trimmed text: the last character is then no blank, so the code found after the name
    // is never empty. Only the first run of blanks separates; "n a + b" gives the name "n" and the
    // code "a + b".
    const std::size_t blank = t.find_first_of(" \t");
    if (blank == std::string_view::npos) return std::nullopt;
    std::string_view code = t.substr(blank);
    while (!code.empty() && is_blank(code.front())) code.remove_prefix(1);
    // The code is the first member and the caption the second, the reverse of their order in a
    // line.
    return tzbcollect_node_data_type{std::string(code), std::string(t.substr(0, blank))};
}

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";
constexpr std::string_view full_width_blank = "\xE3\x80\x80";

}  // namespace

// An entry without a name becomes four blanks and the code. parse_file_line trims these off and
// finds the empty name again, provided the code itself holds no blank.
std::string entry_line(const tzbcollect_node_data_type& e) { return e.caption + "    " + e.code; }

tzbcollect_node_data_type parse_file_line(std::string_view line) {
    const std::string_view t = trimmed(line);
    if (auto e = split_at_blank(t)) return *e;
    return {std::string(t), std::string()};
}

tzbcollect_node_data_type parse_list_line(std::string_view line) {
    const std::string_view t = trimmed(line);
    if (auto e = split_at_blank(t)) return *e;
    return {std::string(t), std::string(t)};
}

std::string group_full_message() {
    return "每个自定义指标分组最多只能存放" + std::to_string(zbcollect_group_capacity) + "个指标。";
}

std::optional<std::vector<tzbcollect_node_data_type>> parse_group_file(std::string_view bytes) {
    // The NUL is looked for in the raw bytes, the replacement character in the decoded text, where
    // it stands for bytes that could not be decoded.
    const std::string text = gbk_to_utf8(bytes);
    if (bytes.find('\0') != std::string_view::npos || text.find(replacement_character) != std::string::npos) {
        notify("文件不是自定义指标文件，未导入任何内容。");
        return std::nullopt;
    }
    // Blank lines count towards the limit and become empty entries, unlike in
    // replace_group_entries. Exactly 200 lines still pass.
    const std::vector<std::string_view> lines = lines_of(text);
    if (lines.size() > static_cast<std::size_t>(zbcollect_group_capacity)) {
        notify(group_full_message() + "该文件有" + std::to_string(lines.size()) + "行，未导入任何内容。");
        return std::nullopt;
    }
    std::vector<tzbcollect_node_data_type> entries;
    entries.reserve(lines.size());
    for (std::string_view line : lines) entries.push_back(parse_file_line(line));
    return entries;
}

std::string format_group_file(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return utf8_to_gbk(text);
}

std::string export_file_name(std::string name) {
    name = name_with_extension(name, "txt");
    return name;
}

bool import_group_file(const std::string& path, tzbcollect_node& group) {
    std::string bytes;
    try {
        bytes = read_file(path, max_group_file_bytes);
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
    // The file is parsed completely before group is touched; parse_group_file has already shown
    // the reason when it returns nothing.
    auto entries = parse_group_file(bytes);
    if (!entries) return false;
    group.entries = std::move(*entries);
    return true;
}

void export_group_file(const std::string& path, const std::vector<std::string>& lines) {
    write_file_atomic(path, format_group_file(lines));
}

std::string indicator_name_refusal(std::string_view name) {
    // Blanks around the name are no reason to refuse it; only those inside count. The comparison
    // below is made unsigned because UTF-8 bytes can be negative as plain char and would then pass
    // for control characters.
    const std::string_view t = trimmed(name);
    if (t.empty()) return "请输入指标名称。";
    for (char c : t)
        if (static_cast<unsigned char>(c) <= ' ')
            return "指标名称不能含空格或换行（指标文件中名称与公式以空格分开），“" + std::string(t) + "”不行。";
    return {};
}

bool add_group_entry(tzbcollect_node& group, std::string code, std::string name) {
    // Checked before the formula, so a full group is reported as such whatever was typed.
    if (group.count() >= zbcollect_group_capacity) {
        notify(group_full_message());
        return false;
    }
    code = std::string(trimmed(code));
    if (!accept_user_formula(code)) return false;
    // Has to come after trimming and before code is moved from, so that the name equals the code
    // as it is stored.
    if (name.empty()) name = code;
    group.add_entry(std::move(name), std::move(code));
    return true;
}

bool modify_group_entry(tzbcollect_node& group, std::int32_t i, std::string code, std::string name) {
    // entry counts from 1 while i counts from 0. The reference is taken first, but nothing is
    // written through it until the formula has been accepted.
    tzbcollect_node_data_type& e = group.entry(i + 1);
    code = std::string(trimmed(code));
    if (!accept_user_formula(code)) return false;
    if (name.empty()) name = code;
    e.code = std::move(code);
    e.caption = std::move(name);
    return true;
}

std::int32_t delete_group_entry(tzbcollect_node& group, std::int32_t i) {
    // Called only for its check: erasing at a position outside the vector would be undefined
    // behaviour.
    group.entry(i + 1);  // range check
    group.entries.erase(group.entries.begin() + i);
    return i - 1;
}

bool replace_group_entries(tzbcollect_node& group, std::string_view text) {
    // Collected apart from the group and moved in at the very end, so one bad line among many
    // changes nothing.
    std::vector<tzbcollect_node_data_type> entries;
    for (std::string_view line : lines_of(text)) {
        if (trimmed(line).empty()) continue;
        entries.push_back(parse_list_line(line));
    }
    if (entries.size() > static_cast<std::size_t>(zbcollect_group_capacity)) {
        notify(group_full_message() + "编辑的内容有" + std::to_string(entries.size()) + "个指标，未作修改。");
        return false;
    }
    // The numbers in the messages count entries, not editor lines: after a blank first line, the
    // second line is reported as 1. The full-width test comes before the formula test so that the
    // more specific message is shown.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        // a full-width blank looks like the separator but is none: the whole line would be read as a formula
        if (entries[k].code.find(full_width_blank) != std::string::npos) {
            notify("第" + std::to_string(k + 1) + "个指标“" + entries[k].caption + "”：名称和公式之间是全角空格“　”，"
                   "请改用半角空格。未作修改。");
            return false;
        }
        if (const auto fault = user_formula_fault(entries[k].code)) {
            notify("第" + std::to_string(k + 1) + "个指标：" + formula_fault_text(entries[k].code, *fault) +
                   "未作修改。");
            return false;
        }
    }
    group.entries = std::move(entries);
    return true;
}

namespace {

// Counts the bytes that begin a character by skipping continuation bytes (10xxxxxx). "和值" is six
// bytes and counts as 2.
std::size_t utf8_chars(std::string_view t) {
    std::size_t n = 0;
    for (char c : t)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string group_limits_text() {
    return "编辑分组每行一个分组名称，最多" + std::to_string(max_group_lines) + "行，每个名称最多" +
           std::to_string(max_group_name_chars) + "个字";
}

}  // namespace

std::string group_memo_too_long_text(std::size_t chars) {
    return group_limits_text() + "；编辑的内容有" + std::to_string(chars) + "个字，未作修改。";
}

std::expected<group_edit, std::string> plan_group_edit(const std::vector<tzbcollect_node>& groups,
                                                       std::string_view text) {
    // With 300 names of 100 characters and 8 spare each, the memo may hold 32400 characters, so
    // the byte limit tested below is 129600.
    const std::string limits = group_limits_text();
    // a UTF-8 character takes at most four bytes: a longer text cannot be
    // within the limits, and is refused before it is split
    if (text.size() > 4 * max_group_memo_chars)
        return std::unexpected(limits + "；编辑的内容有" + std::to_string(text.size()) + "字节，未作修改。");
    std::vector<std::string> names;
    // Counts blank lines too, so the number in the message is the line's place in the memo,
    // whereas names.size() counts only the names kept.
    std::size_t line_number = 0;
    for (std::string_view line : lines_of(text)) {
        ++line_number;
        const std::string_view t = trimmed(line);
        if (t.empty()) continue;
        if (names.size() == max_group_lines)
            return std::unexpected(limits + "；编辑的内容超过" + std::to_string(max_group_lines) + "行，未作修改。");
        if (const std::size_t n = utf8_chars(t); n > max_group_name_chars)
            return std::unexpected(limits + "；第" + std::to_string(line_number) + "行有" + std::to_string(n) +
                                   "个字，未作修改。");
        names.emplace_back(t);
    }

    // Marks a line that carries no group. As the starting value of above, it also makes the first
    // gap begin at group 0.
    constexpr std::ptrdiff_t none = -1;
    const auto old_count = static_cast<std::ptrdiff_t>(groups.size());
    // carried maps lines to groups, and taken is its counterpart for the groups. Both passes set
    // them together, so that no group, with its indicators, goes to two lines.
    std::vector<std::ptrdiff_t> carried(names.size(), none);
    std::vector<bool> taken(groups.size(), false);
    // unchanged and moved lines: by name
    for (std::size_t j = 0; j < names.size(); ++j)
        for (std::ptrdiff_t i = 0; i < old_count; ++i)
            if (!taken[static_cast<std::size_t>(i)] && groups[static_cast<std::size_t>(i)].name == names[j]) {
                carried[j] = i;
                taken[static_cast<std::size_t>(i)] = true;
                break;
            }
    const std::vector<std::ptrdiff_t> by_name = carried;
    // renamed lines: by place, between the carried lines around them
    std::ptrdiff_t above = none;
    // Groups A, B, C with the lines A, X, C: A and C are matched by name, so X has the gap between
    // 0 and 2 and carries B, which is thereby renamed to X.
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (carried[j] != none) {
            above = carried[j];
            continue;
        }
        // Without a later line matched by name, the gap reaches to the last group.
        std::ptrdiff_t below = old_count;
        for (std::size_t k = j + 1; k < names.size(); ++k)
            if (by_name[k] != none) {
                below = by_name[k];
                break;
            }
        // Runs zero times when the lines around have changed order and above is not less than
        // below; the line's own place is tried next.
        for (std::ptrdiff_t i = above + 1; i < below; ++i)
            if (!taken[static_cast<std::size_t>(i)]) {
                carried[j] = i;
                break;
            }
        // Groups A, B, C with the lines C, X, A: the gap from 2 to 0 is empty, so X carries group
        // 1, B. The test against old_count must precede taken[j], which has an element only for
        // each old group.
        const auto own_place = static_cast<std::ptrdiff_t>(j);
        if (carried[j] == none && own_place < old_count && !taken[j]) carried[j] = own_place;
        if (carried[j] != none) {
            taken[static_cast<std::size_t>(carried[j])] = true;
            // Moves the lower edge up, so several renamed lines in a row take the groups of one
            // gap in ascending order.
            above = carried[j];
        }
    }

    group_edit edit;
    for (std::size_t j = 0; j < names.size(); ++j) {
        tzbcollect_node g;
        // A copy, so groups stays intact if the edit is later declined. A line without a group
        // keeps the default node and receives just its name.
        if (carried[j] != none) g = groups[static_cast<std::size_t>(carried[j])];
        g.name = names[j];
        edit.groups.push_back(std::move(g));
        edit.carried.push_back(carried[j] == none ? std::nullopt
                                                  : std::optional<std::size_t>(static_cast<std::size_t>(carried[j])));
    }
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (!taken[i]) edit.dropped.push_back(i);
    return edit;
}

std::string dropped_groups_question(const std::vector<tzbcollect_node>& groups,
                                    const std::vector<std::size_t>& dropped) {
    constexpr std::size_t named_at_most = 10;
    std::string listed;
    int indicators = 0;
    for (std::size_t k = 0; k < dropped.size(); ++k) {
        const tzbcollect_node& g = groups[dropped[k]];
        // Added up before the limit on names applies, so the total covers the unnamed groups too.
        // With 12 dropped, ten are named and "等12个分组" follows.
        indicators += g.count();
        if (k >= named_at_most) continue;
        if (!listed.empty()) listed += "、";
        listed += "“" + g.name + "”（" + std::to_string(g.count()) + "个指标）";
    }
    if (dropped.size() > named_at_most) listed += "等" + std::to_string(dropped.size()) + "个分组";
    return "编辑后的分组中没有这些分组的行：" + listed + "。它们将连同其中共" + std::to_string(indicators) +
           "个指标一起删除，不能恢复。确定删除吗？";
}

std::optional<group_edit> ask_group_edit(const std::vector<tzbcollect_node>& groups, std::string_view text) {
    auto edit = plan_group_edit(groups, text);
    if (!edit) {
        notify(edit.error());
        return std::nullopt;
    }
    // The question is asked only when something would be lost; dropped holds indexes into groups
    // as passed in, so both must belong together.
    if (!edit->dropped.empty() && !confirm(dropped_groups_question(groups, edit->dropped))) return std::nullopt;
    return std::move(*edit);
}

namespace {

std::string lower_text(std::string_view t) {
    std::string out(t);
    // Changes ASCII letters only, which leaves the bytes of Chinese characters untouched.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A code without the family prefix players leave out: "z_kd" is found by "kd".
std::string_view bare_code(std::string_view code) {
    // The prefixes are tried in this order, each once, so "[q]z_kd" loses two and becomes "kd".
    // The code must already be in lower case.
    for (std::string_view prefix : {"[q]", "z_", "f_"})
        if (code.starts_with(prefix)) code.remove_prefix(prefix.size());
    return code;
}

// How well an entry answers the text, 0 best; -1 not at all. The chosen field
// is asked first, exactly, then the other field exactly, then the code
// without its prefix, then either field holding the text.
int search_rank(const tzbcollect_node_data_type& e, std::string_view text, std::string_view lower, bool by_code) {
    // Codes are compared in lower case with lower, captions as they stand with text. The tests run
    // from strict to loose, and the first that holds decides the rank.
    const std::string code = lower_text(e.code);
    const bool code_exact = code == lower;
    const bool caption_exact = e.caption == text;
    if (by_code ? code_exact : caption_exact) return 0;
    if (by_code ? caption_exact : code_exact) return 1;
    if (bare_code(code) == lower) return 2;
    const bool code_holds = code.find(lower) != std::string::npos;
    const bool caption_holds = e.caption.find(text) != std::string::npos;
    if (by_code ? code_holds : caption_holds) return 3;
    if (by_code ? caption_holds : code_holds) return 4;
    return -1;
}

}  // namespace

std::string search_indicator(std::string_view text, bool by_code) {
    const std::string_view t = trimmed(text);
    if (t.empty()) return "未检索到相关指标信息！";
    const std::string lower = lower_text(t);
    struct hit {
        const tzbcollect_node* group;
        const tzbcollect_node_data_type* entry;
    };
    // Holds the rank of everything in hits. A better rank empties the list, an equal one is
    // appended and a worse one is skipped, so the front is the first entry found among the best.
    int best = -1;
    std::vector<hit> hits;  // those of the best rank, system groups first
    for (const auto* groups : {&zbcollect.system_groups, &zbcollect.user_groups})
        for (const tzbcollect_node& g : *groups)
            for (const tzbcollect_node_data_type& e : g.entries) {
                const int rank = search_rank(e, t, lower, by_code);
                if (rank < 0 || (best >= 0 && rank > best)) continue;
                if (rank < best || best < 0) hits.clear();
                best = rank;
                hits.push_back({&g, &e});
            }
    if (hits.empty()) return "未检索到相关指标信息！";
    const hit& first = hits.front();
    std::string out = "指标所在分组：" + first.group->name + "\n指标名称：" + first.entry->caption +
                      "\n指标代码：" + first.entry->code;
    // An exact answer stands alone; a partial one lists the others like it.
    if (best <= 1 || hits.size() == 1) return out;
    // With 25 hits, the first is given in full, 20 more are listed, and the last line gives the
    // total of 25, which includes the first.
    constexpr std::size_t shown = 20;
    out += "\n\n其它相关指标：";
    for (std::size_t i = 1; i < hits.size() && i <= shown; ++i)
        out += "\n" + hits[i].entry->caption + "    " + hits[i].entry->code + "（" + hits[i].group->name + "）";
    if (hits.size() > shown + 1) out += "\n……共" + std::to_string(hits.size()) + "个";
    return out;
}

}  // namespace luvaro
