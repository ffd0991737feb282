/*
 * Converts a condition group between its struct and two stored forms: a table row, made of a
 * combine_cond(...) formula and an "E|..." name, and a GBK text file with two lines per member.
 * Members are gathered from chosen table rows, a tail group or alarms, and in(...) calls carry
 * them into the formula. Neither half of a row is enough alone: the formula holds codes, values
 * and bounds, while the name holds sense, caption and member names, so reading takes the formula
 * first and then matches names to members by position. Before a row is written, the group is
 * turned into that text and read back, and any difference refuses it with a message. The helper
 * formulas and titles at the end are built from the same pieces.
 */
#include "combination/condition_groups.h"

#include <algorithm>

#include "combination/advanced_builders.h"  // combine_cond_arguments
#include "combination/combination_builder.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "shell/alarms.h"

namespace luvaro {

namespace {

constexpr std::string_view group_prefix = "combine_cond(";
// A group can hold as many members as the table has rows, so packing a full table still fits.
constexpr std::int32_t max_group_members = tselfzb::capacity;

std::string_view trim_view(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string trim_right(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// Code x(1) with values 3 and 5 gives "in(x(1),3,5)". Without values it gives "in(x(1))", which
// read_code takes back as a member with an empty value list.
std::string in_call(const group_member& m) {
    std::string s = "in(" + m.code;
    for (std::int32_t v : m.values) {
        s += ',';
        s += std::to_string(v);
    }
    return s + ")";
}

// The separator is a bare comma because read_name expects each item to start with "[" directly
// after it; a space there would make the name unreadable.
std::string bracketed_names(std::span<const group_member> members) {
    std::string s;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) s += ",";
        s += "[" + members[i].name + "]";
    }
    return s;
}

// A whole number in 0..100, as the range boxes hold it.
bool range_bound(std::string_view text, std::int32_t& v) {
    return parse_integer_text(std::string(text), v) && v >= 0 && v <= 100;
}

// Blanks around an item are allowed but an empty item is not, so "3, 5" passes while "3,,5" and a
// trailing comma are refused.
bool integer_item(std::string_view text, std::int32_t& v) {
    const std::string_view t = trim_view(text);
    return !t.empty() && parse_integer_text(std::string(t), v);
}

// Reads "in(code,v,...)" members and the closing "from,to" from the
// arguments of the one combine_cond call.
std::expected<void, std::string> read_code(std::string_view code, condition_group& g) {
    if (!code.starts_with(group_prefix)) return std::unexpected("公式不是以combine_cond开头");
    const std::optional<std::vector<std::string>> args = combine_cond_arguments(code);
    if (!args) return std::unexpected("条件的括号不完整");
    if (args->size() < 2) return std::unexpected("本级容错不完整");
    // The last two arguments are the bounds, so members stop before them. Writing i + 2 on the
    // left keeps the unsigned size from being subtracted from. With exactly two arguments the
    // group simply has no members.
    for (std::size_t i = 0; i + 2 < args->size(); ++i) {
        const std::string_view a = (*args)[i];
        if (!a.starts_with("in(") || !a.ends_with(")")) return std::unexpected("条件不是in(...)的形式");
        // in(code,v,...): the code ends at the first comma outside brackets.
        const std::string_view inner = a.substr(3, a.size() - 4);
        // A code may have commas of its own, so brackets are counted. From "e_whzh(0,1,3,7),2,4"
        // the scan passes the commas at depth 1 and stops after ")", giving the code
        // e_whzh(0,1,3,7) and the values 2 and 4.
        std::size_t end = 0;
        for (int depth = 0; end < inner.size(); ++end) {
            const char c = inner[end];
            if (depth == 0 && c == ',') break;
            if (c == '(') ++depth;
            if (c == ')') --depth;
        }
        group_member m;
        m.code = std::string(inner.substr(0, end));
        // When the scan reached the end there was no comma, and the member keeps no values. A
        // comma with nothing after it does enter here and is refused as a non-integer.
        if (end < inner.size()) {
            std::string_view list = inner.substr(end + 1);
            for (;;) {
                const std::size_t comma = list.find(',');
                std::int32_t v = 0;
                if (!integer_item(list.substr(0, comma), v)) return std::unexpected("条件的取值不是整数");
                m.values.push_back(v);
                if (comma == std::string_view::npos) break;
                list.remove_prefix(comma + 1);
            }
        }
        g.members.push_back(std::move(m));
    }
    const std::string_view from = (*args)[args->size() - 2];
    const std::string_view to = args->back();
    std::int32_t f = 0, t = 0;
    if (!range_bound(from, f) || !range_bound(to, t)) return std::unexpected("本级容错不是0到100的整数");
    g.from = std::string(trim_view(from));
    g.to = std::string(trim_view(to));
    return {};
}

// Reads the sense, caption and member names of "E|from-to,K-caption{[a],[b]}...".
std::expected<void, std::string> read_name(std::string_view name, condition_group& g) {
    // Needs g.members already filled by read_code, since the names found here are written into
    // them. The from-to text before the first comma is skipped, because the bounds in force are
    // those of the formula.
    if (!name.starts_with("E|")) return std::unexpected("名称不是以E|开头");
    const std::size_t comma = name.find(',');
    if (comma == std::string_view::npos) return std::unexpected("名称中缺少本级容错");
    const std::string_view marker = name.substr(comma + 1, 2);
    if (marker != "K-" && marker != "D-") return std::unexpected("名称中缺少保留或滤除的标记");
    g.retain = marker == "K-";
    // In "E|0-1,K-abc{[a],[b]}" the comma is at 5, the marker at 6 and the caption starts at 8,
    // which is comma + 3. The marker test has shown that both its characters exist, so this start
    // lies within the string.
    const std::size_t open = name.find('{', comma + 3);
    if (open == std::string_view::npos) return std::unexpected("名称中缺少{");
    // The caption ends at the first "{", so one containing "{" does not survive. Trailing blanks
    // are dropped, and condition_group_problem compares with that in mind.
    g.caption = trim_right(name.substr(comma + 3, open - comma - 3));
    std::vector<std::string> names;
    // Commas split names only directly inside the outer braces and outside every bracket.
    // "{[a[1,2]],[b]}" therefore gives "[a[1,2]]" and "[b]", as the comma in 1,2 sits at bracket
    // depth 2.
    int braces = 0, brackets = 0;
    std::size_t item = open + 1;
    std::size_t p = open;
    for (; p < name.size(); ++p) {
        const char c = name[p];
        if (c == '{') ++braces;
        // Reading stops at the brace that closes the first one, so a ",容错" after it is ignored
        // here; the tolerance flag comes from the caller.
        if (c == '}' && --braces == 0) break;
        if (c == '[') ++brackets;
        if (c == ']') --brackets;
        if (braces == 1 && brackets == 0 && c == ',') {
            names.emplace_back(name.substr(item, p - item));
            item = p + 1;
        }
    }
    if (p >= name.size()) return std::unexpected("名称中的{}不完整");
    // The last name has no comma after it and is added here. For "{}" p equals item, so no empty
    // name is added and a group without members still matches.
    if (p > item) names.emplace_back(name.substr(item, p - item));
    for (std::string& n : names) {
        if (n.size() < 2 || n.front() != '[' || n.back() != ']') return std::unexpected("名称中的条件名不在[]中");
        // Only the outer pair of brackets is taken off; brackets belonging to the name stay.
        n = n.substr(1, n.size() - 2);
    }
    if (names.size() != g.members.size()) return std::unexpected("名称中的条件个数与公式不符");
    for (std::size_t i = 0; i < names.size(); ++i) g.members[i].name = std::move(names[i]);
    return {};
}

// The callers only test whether the result is empty and word their own message.
std::string line_problem(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos ? "含有换行" : "";
}

}  // namespace

// The name "a" with values 3 and 5 gives "a 取值: 3 5 ", with a blank after each value, the last
// included.
std::string group_member_line(std::string_view name, std::span<const std::int32_t> values) {
    std::string s = std::string(name) + " " + "取值: ";
    for (std::int32_t v : values) s += std::to_string(v) + " ";
    return s;
}

// Each member is followed by a comma, so the bounds can be appended directly; a group without
// members and bounds 0 and 1 gives "combine_cond(0,1)".
std::string condition_group_code(const condition_group& g) {
    std::string s(group_prefix);
    for (const group_member& m : g.members) s += in_call(m) + ",";
    return s + std::string(trim_view(g.from)) + "," + std::string(trim_view(g.to)) + ")";
}

std::string condition_group_name(const condition_group& g) {
    std::string s = "E|" + g.from + "-" + g.to + "," + (g.retain ? "K-" : "D-") + g.caption + "{" +
                    bracketed_names(g.members) + "}";
    // The suffix goes after the closing brace, where read_name no longer looks, so the name reads
    // back the same with or without it.
    if (g.total_tolerance) s += ",容错";
    return s;
}

// Tests the word without its bracket, so a row whose call is malformed still counts as a group row
// even though read_condition_group refuses it.
bool is_condition_group(const tselfzbnode& row) { return row.code.starts_with("combine_cond"); }

std::expected<condition_group, std::string> read_condition_group(std::string_view code, std::string_view name,
                                                                 bool tolerant) {
    condition_group g;
    // The order matters: read_name compares its count with the members read_code made, and fills
    // in their names.
    if (auto r = read_code(code, g); !r) return std::unexpected(r.error());
    if (auto r = read_name(name, g); !r) return std::unexpected(r.error());
    g.total_tolerance = tolerant;
    // The row does not store the display line, so it is rebuilt from name and values.
    for (group_member& m : g.members) m.line = group_member_line(m.name, m.values);
    return g;
}

// Returns the reason the group cannot be stored, or an empty string. The direct checks come first
// so that their messages are specific; the read-back at the end catches what brackets and commas
// do to the text.
std::string condition_group_problem(const condition_group& g) {
    std::int32_t from = 0, to = 0;
    if (!range_bound(g.from, from) || !range_bound(g.to, to)) return "本级容错必须是0到100之间的整数";
    // The stored row goes into condition-set files, whose fields "\" separates.
    const auto unsaveable = [](const std::string& t) { return t.find_first_of("\\\r\n") != std::string::npos; };
    if (unsaveable(g.caption)) return "条件分组的命名中含有“\\”或换行，不能保存到过滤条件文件中";
    for (const group_member& m : g.members)
        if (unsaveable(m.name) || unsaveable(m.code))
            return "条件(" + m.name + ")中含有“\\”或换行，不能保存到过滤条件文件中";
    if (g.members.size() > static_cast<std::size_t>(max_group_members)) return "一个条件分组最多只能有1000个条件";
    for (const group_member& m : g.members)
        if (m.values.size() > static_cast<std::size_t>(max_condition_values))
            return "条件(" + m.name + ")的取值超过2001个";
    // Runs the real writer and reader instead of listing forbidden characters. Members "a]" and
    // "b" give "{[a]],[b]}": the depth falls to -1 after "a]", the comma no longer splits, and one
    // name against two members is refused.
    const auto back = read_condition_group(condition_group_code(g), condition_group_name(g), g.total_tolerance);
    if (!back) return "条件分组的命名或条件名中的括号无法保存";
    // Trailing blanks in the caption are lost on reading, so they are trimmed here too and do not
    // count as a difference.
    if (back->caption != trim_right(g.caption) || back->retain != g.retain) return "条件分组的命名中含有无法保存的字符";
    for (std::size_t i = 0; i < g.members.size(); ++i) {
        const group_member& a = g.members[i];
        const group_member& b = back->members[i];
        if (a.name != b.name) return "条件名(" + a.name + ")中含有无法保存的括号或逗号";
        if (a.code != b.code || a.values != b.values) return "条件(" + a.name + ")的公式中含有无法保存的括号或逗号";
    }
    return {};
}

bool store_condition_group(tselfzb& table, std::int32_t n, const condition_group& g) {
    // Everything is judged before the row is touched, so a refusal leaves row n as it was.
    if (const std::string problem = condition_group_problem(g); !problem.empty()) {
        notify(problem + "，条件分组未保存。");
        return false;
    }
    tselfzbnode& r = table.row(n);
    r.code = condition_group_code(g);
    r.name = condition_group_name(g);
    // The row may have held another formula, so the compiled form must go along with the old code.
    r.compiled.reset();
    r.interpreted = 0;
    r.tolerant = g.total_tolerance ? 1 : 0;
    r.values.fill(0);
    // A group row has a single allowed value: 1 keeps tickets whose errors fall within the bounds,
    // 0 keeps the others. The rest of the array is cleared so nothing of an earlier row remains.
    r.values[0] = g.retain ? 1 : 0;
    r.value_count = 1;
    return true;
}

bool append_condition_group(tselfzb& table, const condition_group& g) {
    if (table.full()) {
        notify("最多可添加1000个自定义指标条件，条件表已满。");
        return false;
    }
    // The row is written just past the used ones, and count grows only after success, so a refused
    // group adds nothing. The full() test above must come first, since it guarantees that this row
    // exists.
    if (!store_condition_group(table, table.count + 1, g)) return false;
    ++table.count;
    return true;
}

std::vector<group_member> members_from_rows(const tselfzb& table, std::span<const std::int32_t> rows) {
    std::vector<group_member> out;
    for (std::int32_t i : rows) {
        // Row numbers are 1-based, and those outside the table are skipped without a message.
        // Group rows are skipped as well, so a group is not packed into another one here.
        if (i < 1 || i > table.count) continue;
        const tselfzbnode& r = table.row(i);
        if (is_condition_group(r)) continue;
        group_member m;
        m.name = r.name.empty() ? r.code : r.name;
        m.code = r.code;
        m.values.assign(r.allowed().begin(), r.allowed().end());
        m.line = group_member_line(m.name, m.values);
        out.push_back(std::move(m));
    }
    return out;
}

void remove_packed_rows(tselfzb& table, std::span<const std::int32_t> rows) {
    std::vector<std::int32_t> gone;
    // Uses the same tests as members_from_rows, so the rows removed are the ones that became
    // members and a group row in the selection stays.
    for (std::int32_t i : rows)
        if (i >= 1 && i <= table.count && !is_condition_group(table.row(i))) gone.push_back(i);
    std::sort(gone.begin(), gone.end());
    // A row chosen twice must be deleted once, or the second deletion would hit the row that moved
    // into its place.
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    // Deletes from the highest number down so the remaining numbers stay valid. For rows 2 and 5,
    // deleting 2 first would turn the old row 5 into row 4.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) delete_condition_row(table, *it);
}

group_member member_from_tail_group(const tselfcondnode& row) {
    group_member m;
    // The second argument carries the count-once choice and the listed numbers follow. With
    // count_once 1 and numbers 3 and 7 the code is "e_whzh(0,1,3,7)", and the row's allowed hit
    // counts become the member's values.
    m.code = std::string("e_whzh(0,") + (row.count_once == 1 ? "1" : "0");
    m.name = "号码组";
    bool first = true;
    for (std::uint8_t n : row.listed()) {
        m.code += ',';
        m.code += std::to_string(n);
        if (!first) m.name += ',';
        m.name += std::to_string(n);
        first = false;
    }
    m.code += ")";
    m.name += "的命中个数";
    if (row.count_once == 1) m.name += "(重复号码不累加)";
    m.values.assign(row.allowed().begin(), row.allowed().end());
    m.line = group_member_line(m.name, m.values);
    return m;
}

// ---------------------------------------------------------------- the .fz file

std::expected<std::string, std::string> condition_group_file_bytes(const condition_group& g) {
    // The caption has a line of its own, so only a line break can damage it; a "\" is allowed here
    // although condition_group_problem refuses it for a table row.
    if (!line_problem(g.caption).empty()) return std::unexpected(std::string("条件分组的命名含有换行，不能保存。"));
    std::string text = g.caption + "\r\n" + (g.total_tolerance ? "1" : "0") + "\r\n" + (g.retain ? "1" : "0") +
                       "\r\n" + std::string(trim_view(g.from)) + "\r\n" + std::string(trim_view(g.to)) + "\r\n";
    for (const group_member& m : g.members) {
        // The member's data line is split at "\", so one inside the name or code would shift the
        // fields when read.
        if (m.name.find('\\') != std::string::npos || m.code.find('\\') != std::string::npos)
            return std::unexpected("条件(" + m.name + ")的名称或公式中含有\\，保存后无法再载入，不能保存。");
        if (!line_problem(m.name).empty() || !line_problem(m.code).empty() || !line_problem(m.line).empty())
            return std::unexpected("条件(" + m.name + ")含有换行，不能保存。");
        // The first line is the display text, the second is name\code\values. Without values the
        // second line ends in "\", which the parser accepts as an empty list.
        text += m.line + "\r\n" + m.name + "\\" + m.code + "\\";
        for (std::size_t i = 0; i < m.values.size(); ++i) {
            if (i > 0) text += ',';
            text += std::to_string(m.values[i]);
        }
        text += "\r\n";
    }
    return utf8_to_gbk(text);
}

bool write_condition_group_file(const std::string& path, const condition_group& g) {
    // The whole text is built before the file is opened for writing, so a group that is refused
    // leaves an existing file untouched.
    const auto bytes = condition_group_file_bytes(g);
    if (!bytes) {
        notify(bytes.error());
        return false;
    }
    try {
        write_file_atomic(path, *bytes);
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
    return true;
}

std::expected<condition_group, std::string> parse_condition_group_file(std::string_view bytes,
                                                                       const std::string& file_name) {
    // Decoded first: "\" and "," are then found as characters, never as the
    // second byte of a Chinese character.
    const std::string text = gbk_to_utf8(bytes);
    // The five settings and two lines for each member the group can hold, and
    // one more: past them only empty lines may follow (they are dropped
    // below), and any other line is the member too many, so the rest is not
    // split.
    constexpr std::size_t kept_lines = 5 + 2 * static_cast<std::size_t>(max_group_members) + 1;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        // The break that ends the last line opens no further line.
        if (nl == std::string::npos && start == text.size() && !text.empty()) break;
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lines.size() < kept_lines) {
            lines.push_back(std::move(line));
        } else if (!line.empty()) {
            // One surplus line is enough: it completes a pair after the last permitted member, so
            // the loop below reports too many members and not a missing line.
            lines.push_back(std::move(line));
            break;
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    while (lines.size() > 5 && lines.back().empty()) lines.pop_back();
    // Line numbers in the message count from 1, so a fault in lines[i + 1] is reported as i + 2.
    // The caller gets either a complete group or this message, never a partial one.
    auto fail = [&](std::size_t line, const std::string& why) {
        return std::unexpected("条件分组文件" + file_name + "第" + std::to_string(line) + "行有误：" + why +
                               "，未载入任何内容。");
    };
    if (lines.size() < 5) return fail(lines.size() + 1, "文件不完整，缺少前5行的设置");
    condition_group g;
    g.caption = lines[0];
    // Only the exact text "1" sets a flag; anything else, an empty line included, reads as false.
    g.total_tolerance = lines[1] == "1";
    g.retain = lines[2] == "1";
    std::int32_t v = 0;
    if (!range_bound(lines[3], v)) return fail(4, "本级容错不是0到100的整数");
    if (!range_bound(lines[4], v)) return fail(5, "本级容错不是0到100的整数");
    g.from = std::string(trim_view(lines[3]));
    g.to = std::string(trim_view(lines[4]));
    for (std::size_t i = 5; i < lines.size(); i += 2) {
        if (i + 1 >= lines.size()) return fail(i + 2, "缺少条件的名称、公式和取值");
        if (g.members.size() >= static_cast<std::size_t>(max_group_members))
            return fail(i + 1, "一个条件分组最多只能有1000个条件");
        const std::string& data = lines[i + 1];
        const std::size_t a = data.find('\\');
        const std::size_t b = a == std::string::npos ? a : data.find('\\', a + 1);
        // There must be exactly two separators. A missing first one leaves b at npos too, so this
        // test covers none, one and more than two.
        if (b == std::string::npos || data.find('\\', b + 1) != std::string::npos)
            return fail(i + 2, "应为 名称\\公式\\取值");
        group_member m;
        // The display line is kept as the file has it, whereas read_condition_group rebuilds it.
        m.line = lines[i];
        m.name = data.substr(0, a);
        m.code = data.substr(a + 1, b - a - 1);
        std::string_view list = std::string_view(data).substr(b + 1);
        // An empty or blank list means no values. It has to be tested first, because the loop
        // treats an empty item as an error.
        if (!trim_view(list).empty()) {
            for (;;) {
                const std::size_t comma = list.find(',');
                if (!integer_item(list.substr(0, comma), v)) return fail(i + 2, "取值不是整数");
                if (m.values.size() >= static_cast<std::size_t>(max_condition_values))
                    return fail(i + 2, "取值超过2001个");
                m.values.push_back(v);
                if (comma == std::string_view::npos) break;
                list.remove_prefix(comma + 1);
            }
        }
        if (trim_view(m.code).empty()) return fail(i + 2, "缺少公式");
        g.members.push_back(std::move(m));
    }
    return g;
}

std::expected<condition_group, std::string> read_condition_group_file(const std::string& path) {
    try {
        const std::string bytes = read_file(path, max_condition_group_file_bytes);
        auto group = guard_load_memory(path, [&] { return parse_condition_group_file(bytes, path); });
        // A refused group file is not written over by a save of this run.
        mark_file_refused(path, !group.has_value());
        return group;
    } catch (const error& e) {
        // A read that failed marks the path only if a file is there; a missing file has no content
        // to protect from a save.
        mark_file_refused(path, file_exists(path));
        return std::unexpected(std::string(e.what()));
    }
}

std::string group_error_count_formula(std::span<const group_member> members) {
    std::string s = "combine_count(";
    for (const group_member& m : members) s += in_call(m) + ",";
    // The closing bounds are fixed at 0 because the result is the number of errors itself, not a
    // judgement against a range.
    return s + "0,0)";
}

std::string group_right_wrong_formula(std::span<const group_member> members, std::string_view from,
                                      std::string_view to) {
    // Has the same form as condition_group_code but takes the bounds separately, so a range can be
    // tried without a whole condition_group.
    std::string s(group_prefix);
    for (const group_member& m : members) s += in_call(m) + ",";
    return s + std::string(trim_view(from)) + "," + std::string(trim_view(to)) + ")";
}

std::string group_error_count_title(std::span<const group_member> members) {
    return bracketed_names(members) + " 共" + std::to_string(members.size()) + "个条件的容错助手(即错误个数))";
}

std::string group_right_wrong_title(std::span<const group_member> members, std::string_view from,
                                    std::string_view to) {
    return bracketed_names(members) + " " + std::string(trim_view(from)) + "<=组内容错<=" +
           std::string(trim_view(to)) + " 历史对错(0代表错误,1代表正确)";
}

std::vector<group_member> alarm_clearing_members(const std::vector<talarminfodata>& alarms) {
    std::vector<group_member> out;
    out.reserve(alarms.size());
    for (const talarminfodata& a : alarms) {
        group_member m;
        m.name = "消除警报：" + a.str_caption;
        m.code = a.str_zb;
        // The member is met when the alarm's formula gives 0, which is how the alarm counts as
        // cleared.
        m.values = {0};
        // This wording differs from group_member_line, so once the group has been stored in a row
        // and read back, the line appears in the other form.
        m.line = m.name + " 取值：0 ";
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace luvaro
