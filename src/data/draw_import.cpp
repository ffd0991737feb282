#include "data/draw_import.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "data/data_globals.h"
#include "data/draw_text.h"
#include "platform/errors.h"
#include "platform/text_codec.h"

namespace luvaro {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// A whole text as a signed 32-bit integer (optional sign, decimal digits).
bool parse_int(std::string_view s, std::int32_t& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// Numbers of an edit joined by "-"; exactly count of them, each an integer.
bool parse_joined(std::string_view text, int count, std::vector<std::int32_t>& out) {
    out.clear();
    for (std::string_view part : split(trim(text), '-')) {
        std::int32_t v;
        if (!parse_int(trim(part), v)) return false;
        out.push_back(v);
    }
    return static_cast<int>(out.size()) == count;
}

// A draw record has fields 1..50 for numbers; a game whose main and extra
// numbers need more (a hand-made cps.typ) is refused before any record is
// touched, not half-way through writing one.
const char* const numbers_do_not_fit = "当前彩种的号码个数超过开奖记录所能存放的50个，不能录入开奖数据";

bool numbers_fit() { return main_count >= 0 && extra_count >= 0 && main_count + extra_count <= draw_field_count - 1; }

struct parsed_draw {
    std::int32_t issue;
    std::vector<std::int32_t> fields;  // fields 1..main_count + extra_count
};

std::string line_error(int line_no, const std::string& what, std::string_view line) {
    return "导入文件第 " + std::to_string(line_no) + " 行" + what + "：" + std::string(line);
}

// The numbers after the issue: either main_count digits written together, or
// the numbers apart (blanks between them), the extra numbers after a "+".
// Every number must be in its range and the counts must be the game's.
std::string parse_numbers(std::string_view rest, std::vector<std::int32_t>& fields) {
    const std::string counts = "的号码个数不对，应为 " + std::to_string(main_count) + " 个" +
                               (extra_count > 0 ? "号码、“+”和 " + std::to_string(extra_count) + " 个" +
                                                      game_table[current_game].extra_label
                                                : std::string("号码"));
    fields.clear();
    bool together = main_count > 1 && static_cast<int>(rest.size()) == main_count;
    for (char c : rest) together = together && c >= '0' && c <= '9';
    std::vector<std::int32_t> mains, extras;
    bool after_plus = false;
    if (together) {
        for (char c : rest) mains.push_back(c - '0');
    } else {
        std::size_t i = 0;
        while (i < rest.size()) {
            if (is_blank(rest[i])) {
                ++i;
                continue;
            }
            if (rest[i] == '+') {
                if (after_plus || extra_count == 0) return counts;
                after_plus = true;
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < rest.size() && !is_blank(rest[j]) && rest[j] != '+') ++j;
            std::int32_t v;
            if (!parse_int(rest.substr(i, j - i), v)) return "的号码不是数字";
            (after_plus ? extras : mains).push_back(v);
            i = j;
        }
    }
    if (static_cast<int>(mains.size()) != main_count || static_cast<int>(extras.size()) != extra_count)
        return counts;
    for (std::int32_t v : mains)
        if (v < main_min || v > main_max)
            return "的号码 " + std::to_string(v) + " 超出范围 " + std::to_string(main_min) + "-" + std::to_string(main_max);
    for (std::int32_t v : extras)
        if (v < extra_min || v > extra_max)
            return "的" + game_table[current_game].extra_label + " " + std::to_string(v) + " 超出范围 " +
                   std::to_string(extra_min) + "-" + std::to_string(extra_max);
    fields = std::move(mains);
    fields.insert(fields.end(), extras.begin(), extras.end());
    return {};
}

}  // namespace

import_result import_draws(t_s_dm& raw, std::string_view text, import_mode mode) {
    if (!numbers_fit()) throw range_error(numbers_do_not_fit);
    const int width = main_count + extra_count;
    std::vector<parsed_draw> draws;
    int line_no = 0;
    for (std::string_view line : split(text, '\n')) {
        ++line_no;
        line = trim(line);
        if (line.empty()) continue;
        std::size_t gap = 0;
        while (gap < line.size() && !is_blank(line[gap])) ++gap;
        parsed_draw d;
        if (!parse_int(line.substr(0, gap), d.issue)) throw convert_error(line_error(line_no, "的期号不是数字", line));
        // An issue of 0 once ended a file; taken as the end here it would
        // drop every draw after it without a word.
        if (d.issue <= 0) throw convert_error(line_error(line_no, "的期号必须是正整数", line));
        if (std::string what = parse_numbers(trim(line.substr(gap)), d.fields); !what.empty())
            throw convert_error(line_error(line_no, what, line));
        draws.push_back(std::move(d));
    }
    // An empty file chosen by mistake would otherwise empty the history in
    // replace mode, and append nothing without a word.
    if (draws.empty()) throw convert_error(no_draws_in_file_text);

    if (mode == import_mode::replace) raw.Clear(false);
    std::unordered_set<std::int32_t> held;
    if (mode == import_mode::append)
        for (std::int32_t r = 1; r <= raw.RecordCount(); ++r) held.insert(raw.Record(r).fields[0]);
    import_result result;
    for (const parsed_draw& d : draws) {
        if (mode == import_mode::append && !held.insert(d.issue).second) {
            ++result.skipped;
            continue;
        }
        raw.Append();
        raw.SetFieldValue(0, d.issue);
        for (int i = 0; i < width; ++i) raw.SetFieldValue(i + 1, d.fields[static_cast<std::size_t>(i)]);
        ++result.added;
    }
    return result;
}

std::string export_draws(const t_s_dm& raw) {
    if (!numbers_fit()) throw range_error(numbers_do_not_fit);
    // Digit games keep the compact "issue digits" line stored files rely on.
    std::string out;
    for (std::int32_t r = 1; r <= raw.RecordCount(); ++r) {
        const draw_record& rec = raw.Record(r);
        out += std::to_string(rec.fields[0]) + ' ' +
               format_draw(std::span(rec.fields).subspan(1), main_count, extra_count, draw_text_style::file) + "\r\n";
    }
    return out;
}

std::int32_t find_issue(const t_s_dm& table, std::int32_t issue) {
    for (std::int32_t r = 1; r <= table.RecordCount(); ++r)
        if (table.Record(r).fields[0] == issue) return r;
    return 0;
}

std::vector<draw_row> draw_grid_rows(const t_s_dm& raw) {
    std::vector<draw_row> rows;
    rows.reserve(static_cast<std::size_t>(raw.RecordCount()));
    for (std::int32_t r = 1; r <= raw.RecordCount(); ++r) {
        const draw_record& rec = raw.Record(r);
        draw_row row;
        row.number = std::to_string(r);
        row.issue = rec.fields[0] == forecast_issue ? "预测区" : std::to_string(rec.fields[0]);
        row.numbers = format_draw(std::span(rec.fields).subspan(1), main_count, extra_count);
        row.time = gbk_to_utf8(rec.text.view());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string check_issue_text(std::string_view issue_text) {
    std::string_view issue = trim(issue_text);
    bool digits = issue.size() == 7;
    for (char c : issue) digits = digits && c >= '0' && c <= '9';
    if (digits) {
        std::int32_t value = 0;
        parse_int(issue, value);
        // Every issue a game has drawn is its year and the draw's number in
        // that year, counted from 1: "0000000" or "2009000" is no draw's.
        const std::int32_t year = value / 1000;
        if (year >= first_issue_year && year <= last_issue_year && value % 1000 >= 1) return {};
    }
    return issue_rule_text;
}

namespace {

struct draw_edits {
    std::int32_t issue = 0;
    std::vector<std::int32_t> mains;
    std::vector<std::int32_t> extras;
};

// A number as the rules write it: two digits where the zone's numbers reach 10.
std::string rule_number(std::int32_t v, std::int32_t zone_max) {
    std::string t = std::to_string(v);
    if (zone_max >= 10 && v >= 0 && v < 10) t = "0" + t;
    return t;
}

bool lotto_kind() { return game_table[current_game].kind == 1; }

// The numbers of one zone, each in lo..hi; on a lotto distinct, and kept in
// ascending order as the draw pad keeps them.
bool numbers_in_zone(std::vector<std::int32_t>& numbers, std::int32_t lo, std::int32_t hi) {
    for (std::int32_t v : numbers)
        if (v < lo || v > hi) return false;
    if (!lotto_kind()) return true;
    std::sort(numbers.begin(), numbers.end());
    return std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
}

// Which typed number breaks the zone's rule, in words: the first piece that
// is no number, a number outside lo..hi, one typed twice on a lotto, or how
// many were typed where the count is wrong.
std::string zone_fault(std::string_view text, int count, std::int32_t lo, std::int32_t hi) {
    const std::string_view all = trim(text);
    // digits written together: as many numbers as digits
    if (hi <= 9 && !all.empty() && all.find_first_not_of("0123456789") == std::string_view::npos)
        return "写了" + std::to_string(all.size()) + "个数字，应当是" + std::to_string(count) + "个";
    if (all.empty()) return "还没有写号码";
    std::vector<std::int32_t> seen;
    for (std::string_view part : split(all, '-')) {
        const std::string piece(trim(part));
        std::int32_t v = 0;
        if (piece.empty()) return "“-”前后少了号码";
        const bool digits = piece.find_first_not_of("0123456789") == std::string::npos;
        const bool read = parse_int(piece, v);
        if (!read && !digits) return "“" + piece + "”不是号码";
        if (!read || v < lo || v > hi)
            return "“" + piece + "”不在" + rule_number(lo, hi) + "-" + rule_number(hi, hi) + "之间";
        if (lotto_kind() && std::find(seen.begin(), seen.end(), v) != seen.end())
            return rule_number(v, hi) + "写了两次";
        seen.push_back(v);
    }
    return "写了" + std::to_string(seen.size()) + "个号码，应当是" + std::to_string(count) + "个";
}

// The three edits of a draw, every field checked; the message to show, or an
// empty text when all of them are good.
std::string check_draw_edits(std::string_view issue_text, std::string_view numbers_text, std::string_view extra_text,
                             draw_edits& out, bool forecast_row = false) {
    if (!numbers_fit()) return numbers_do_not_fit;
    // The forecast row keeps its issue, shown whole or as its first seven
    // digits (as earlier versions of the box showed it).
    const bool forecast_shown = forecast_row && (trim(issue_text) == std::to_string(forecast_issue) ||
                                                 trim(issue_text) == std::to_string(forecast_issue / 1000));
    if (std::string message = forecast_shown ? std::string() : check_issue_text(issue_text); !message.empty())
        return message;
    if (has_extra && extra_count > 0 && trim(extra_text).empty())
        return "请输入" + game_table[current_game].extra_label;
    if (forecast_shown)
        out.issue = forecast_issue;
    else
        parse_int(trim(issue_text), out.issue);
    const std::string_view numbers = trim(numbers_text);
    // Digits written together are a form of single-digit games only.
    bool together = main_count > 1 && main_min >= 0 && main_max <= 9 && static_cast<int>(numbers.size()) == main_count;
    for (char c : numbers) together = together && c >= '0' && c <= '9';
    if (together) {
        out.mains.clear();
        for (char c : numbers) out.mains.push_back(c - '0');
    } else if (!parse_joined(numbers, main_count, out.mains) || !numbers_in_zone(out.mains, main_min, main_max)) {
        return "开奖号必须是" + draw_numbers_rule() + "：" + zone_fault(numbers, main_count, main_min, main_max);
    }
    if (extra_count > 0 && (!parse_joined(extra_text, extra_count, out.extras) ||
                            !numbers_in_zone(out.extras, extra_min, extra_max)))
        return game_table[current_game].extra_label + "必须是" + draw_extras_rule() + "：" +
               zone_fault(extra_text, extra_count, extra_min, extra_max);
    return {};
}

}  // namespace

std::string issue_held_text(std::int32_t issue) {
    return "开奖数据中已经有第" + std::to_string(issue) + "期：一期只能有一条开奖记录。请核对期号；要改这一期的号码，请在列表中选中它后修改。";
}

bool is_issue_held_text(std::string_view message) {
    return message.starts_with("开奖数据中已经有第") && message.find("期：一期只能有一条开奖记录") != std::string_view::npos;
}

std::string draw_numbers_rule() {
    const bool digits = main_min >= 0 && main_max <= 9;
    std::string rule = std::to_string(main_count) + "个" + rule_number(main_min, main_max) + "-" +
                       rule_number(main_max, main_max) + "的" +
                       (lotto_kind() ? game_table[current_game].main_label : std::string("数字"));
    if (main_count > 1) rule += digits ? "，连写或用“-”分隔" : "，用“-”分隔";
    if (lotto_kind() && main_count > 1) rule += "，不重复";
    return rule;
}

std::string draw_extras_rule() {
    std::string rule = std::to_string(extra_count) + "个" + rule_number(extra_min, extra_max) + "-" +
                       rule_number(extra_max, extra_max) + "的数";
    if (extra_count > 1) rule += lotto_kind() ? "，用“-”分隔，不重复" : "，用“-”分隔";
    return rule;
}

std::string add_draw(t_s_dm& raw, std::string_view issue_text, std::string_view numbers_text,
                     std::string_view extra_text) {
    draw_edits d;
    if (std::string message = check_draw_edits(issue_text, numbers_text, extra_text, d); !message.empty())
        return message;
    if (find_issue(raw, d.issue) != 0) return issue_held_text(d.issue);
    raw.Append();
    raw.SetFieldValue(0, d.issue);
    for (int i = 0; i < main_count; ++i) raw.SetFieldValue(i + 1, d.mains[static_cast<std::size_t>(i)]);
    for (int i = 0; i < extra_count; ++i) raw.SetFieldValue(main_count + 1 + i, d.extras[static_cast<std::size_t>(i)]);
    return {};
}

std::string modify_draw(t_s_dm& raw, std::int32_t recno, std::string_view issue_text, std::string_view numbers_text,
                        std::string_view extra_text) {
    if (recno < 1 || recno > raw.RecordCount()) return "请先在上边的列表中选择一期需要修改的号码";
    draw_edits d;
    const bool forecast_row = raw.Record(recno).fields[0] == forecast_issue;
    if (std::string message = check_draw_edits(issue_text, numbers_text, extra_text, d, forecast_row);
        !message.empty())
        return message;
    const std::int32_t issue = d.issue;
    // Two draws of one issue would be one draw too many in every page.
    for (std::int32_t r = 1; r <= raw.RecordCount(); ++r)
        if (r != recno && raw.Record(r).fields[0] == issue) return issue_held_text(issue);
    const std::vector<std::int32_t>& mains = d.mains;
    const std::vector<std::int32_t>& extras = d.extras;

    raw.SetRecNo(recno);
    raw.Edit();
    raw.SetFieldValue(0, issue);
    for (int i = 0; i < main_count; ++i) raw.SetFieldValue(i + 1, mains[static_cast<std::size_t>(i)]);
    for (int i = 0; i < extra_count; ++i) raw.SetFieldValue(main_count + 1 + i, extras[static_cast<std::size_t>(i)]);
    return {};
}

}  // namespace luvaro
