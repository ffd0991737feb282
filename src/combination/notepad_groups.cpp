/*
 * Turns the number group table into editable text lines, turns edited lines back into a table, and
 * offers commands that rewrite the memo or keep it in a file. Writing back first checks every line
 * here, then hands the joined GBK text to the group file's reader, and builds the table from the
 * rows it returns. The rewriting commands work on text alone and leave the judging of numbers to
 * the write-back. No state is kept between calls: results are built in local values and returned,
 * so a refusal leaves the caller's lines and table alone.
 */
#include "combination/notepad_groups.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "analysis/indicator_lines.h"  // split_text_lines
#include "combination/group_condition_files.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "data/text_routines.h"

namespace luvaro {

namespace {

// A notepad of 600 rows is some 100 KB; a file far larger is no such file.
constexpr std::size_t max_notepad_bytes = 16u << 20;
// Searched for as UTF-8 bytes in UTF-8 lines, so it matches the whole character and never the
// middle of another one.
constexpr std::string_view tolerance_word = "容";

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The result is a view into the caller's text; copy it into a string before that text is changed.
std::string_view trim_right(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view trim_left(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// The first ":", or the first "=" when there is none.
std::size_t separator_of(std::string_view line) {
    // A colon wins even when "=" stands before it: "1=2:3" is parted at index 3, not at 1. With
    // neither sign the result is npos, which callers must test before cutting.
    const std::size_t colon = line.find(':');
    return colon != std::string_view::npos ? colon : line.find('=');
}

std::string no_separator(std::size_t i) { return "第" + std::to_string(i) + "行没有=或:作为分隔符"; }

}  // namespace

std::vector<std::string> notepad_lines(const number_group_table& table) {
    std::vector<std::string> out;
    // Rows are numbered from 1 to count inclusive, so an empty table gives no lines.
    for (std::int32_t i = 1; i <= table.count; ++i) out.push_back(number_group_file_line(table.row(i)));
    return out;
}

namespace {

// Why one side of a line (the numbers, or the hit counts) cannot be read as a
// number list of lowest..highest; empty when it can. A list is numbers and
// ranges ("1-3") parted by blanks or commas.
std::string list_problem(std::string_view side, std::size_t i, const char* what, std::int32_t lowest,
                         std::int32_t highest, bool two_digits) {
    const std::string line = "第" + std::to_string(i) + "行";
    std::string word;
    bool any = false;
    std::string problem;
    const auto take = [&] {
        if (word.empty() || !problem.empty()) {
            word.clear();
            return;
        }
        // a range's ends are checked like the numbers
        std::size_t start = 0;
        // Walks the parts between dashes: for "05-07" start goes 0, 3, 6, and 6 is past the length
        // 5, which ends the loop. Empty parts are skipped without setting `any`, so a word of
        // dashes alone does not count as a number.
        while (start <= word.size()) {
            std::size_t dash = word.find('-', start);
            if (dash == std::string::npos) dash = word.size();
            const std::string_view part = std::string_view(word).substr(start, dash - start);
            start = dash + 1;
            if (part.empty()) continue;
            // At most nine digits are let through because std::stoi throws on a value beyond int;
            // 999999999 still fits.
            const bool digits = part.size() <= 9 && std::all_of(part.begin(), part.end(), [](char c) {
                                    return c >= '0' && c <= '9';
                                });
            if (!digits) {
                problem = line + "的" + what + "中的“" + word + "”不是数字，未写回。";
                break;
            }
            const std::int32_t v = std::stoi(std::string(part));
            if (v < lowest || v > highest) {
                problem = line + "的" + what + std::string(part) + "不在" +
                          (two_digits ? format_two_digits(lowest) : std::to_string(lowest)) + "到" +
                          (two_digits ? format_two_digits(highest) : std::to_string(highest)) + "之间，未写回。";
                break;
            }
            any = true;
        }
        word.clear();
    };
    // Bytes of a character outside ASCII are collected one by one into the word, so a message
    // quotes it whole. None of the separators can occur inside a multi-byte UTF-8 character.
    for (char c : side) {
        // ":" and "=" after the separator part the counts too ("3:0=2")
        if (c == ' ' || c == '\t' || c == ',' || c == ':' || c == '=')
            take();
        else
            word += c;
    }
    // No separator follows the last word, so it has to be taken here or it would go unchecked.
    take();
    // Once a problem is set, take() drops the later words, so the message is about the first bad
    // word of the side.
    if (!problem.empty()) return problem;
    if (!any) return line + "没有" + what + "，未写回。";
    return {};
}

}  // namespace

// Three stages, each needing the one before: the form and range of every line, the file reader's
// own rules, then whether a bet of this game can meet the group. The first refusal ends the
// command.
std::expected<number_group_table, std::string> notepad_write_back(const std::vector<std::string>& lines,
                                                                  const group_number_limits& game) {
    const std::vector<std::string> kept = without_blank_lines(lines);
    if (kept.size() > static_cast<std::size_t>(number_group_table::capacity))
        return std::unexpected("共有" + std::to_string(kept.size()) + "行，最多" +
                               std::to_string(number_group_table::capacity) + "行，未写回。");
    std::string bytes;
    for (const std::string& l : kept) {
        // Checked here too, so that the message is the editor's own.
        const std::size_t i = static_cast<std::size_t>(&l - kept.data()) + 1;
        // The trimmed view, cut before the tolerance mark, serves the checks alone; the mark would
        // otherwise be refused as a word that is no number. The untouched line is what goes to the
        // reader below, which still has to see the mark.
        std::string_view line = trim(l);
        if (const std::size_t cut = line.find(tolerance_word); cut != std::string_view::npos) line = line.substr(0, cut);
        const std::size_t sep = separator_of(line);
        if (sep == std::string_view::npos) return std::unexpected(no_separator(i));
        // Read whole here: the file's reader skips what is no number, which
        // would write a group of nothing (or of a number the game lacks).
        const bool two_digits = game.highest >= 10;
        if (std::string why = list_problem(line.substr(0, sep), i, "号码", game.lowest, game.highest, two_digits);
            !why.empty())
            return std::unexpected(why);
        // Hit counts start at 0 whatever the lowest number of the game is, and their bounds are
        // shown without padding.
        if (std::string why = list_problem(line.substr(sep + 1), i, "命中个数", 0, game.positions, false); !why.empty())
            return std::unexpected(why);
        bytes += utf8_to_gbk(l);
        bytes += '\n';
    }
    const auto rows = parse_group_file(bytes, false, "");
    if (!rows) {
        // "文件第i行...，未载入任何条件。" without the file's words.
        std::string why = rows.error();
        if (why.starts_with("文件")) why.erase(0, std::string_view("文件").size());
        constexpr std::string_view tail = "，未载入任何条件。";
        if (why.ends_with(tail)) why.resize(why.size() - tail.size());
        return std::unexpected(why + "，未写回。");
    }
    // Filled locally and returned only after every row was accepted, so a refusal at a late row
    // discards the earlier ones.
    number_group_table table;
    for (const group_file_row& r : *rows) {
        // a group no bet can meet would keep nothing: named with its line
        const std::size_t i = static_cast<std::size_t>(&r - rows->data()) + 1;
        if (std::string why = group_hits_unmet(r.numbers, r.hits, game); !why.empty())
            return std::unexpected("第" + std::to_string(i) + "行的号码组(" + group_numbers_text(r.numbers, game) + ")的" +
                                   why + "，未写回。");
        if (!append_group_condition(table, {r.numbers, r.tolerant, false, r.hits}))
            return std::unexpected(std::string("未写回。"));
    }
    return table;
}

std::expected<std::vector<std::string>, std::string> notepad_swap(const std::vector<std::string>& lines) {
    std::vector<std::string> out = without_blank_lines(lines);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::string_view line = out[i];
        const std::size_t sep = separator_of(line);
        if (sep == std::string_view::npos) return std::unexpected(no_separator(i + 1));
        // The new text is complete before out[i] is replaced, since `line` views the old one.
        // Blanks touching the separator go and the separator itself stays: "01 02 : 1 容错" becomes
        // "1 容错:01 02".
        std::string swapped = std::string(trim_left(line.substr(sep + 1))) + line[sep] +
                              std::string(trim_right(line.substr(0, sep)));
        out[i] = std::move(swapped);
    }
    return out;
}

std::vector<std::string> notepad_untolerant(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        const std::size_t cut = l.find(tolerance_word);
        // A line without the mark is copied as it is, its trailing blanks included.
        out.push_back(cut == std::string::npos ? l : std::string(trim_right(std::string_view(l).substr(0, cut))));
    }
    return out;
}

std::vector<std::string> notepad_tolerant(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // A line that already has the mark is left alone, so running the command twice adds nothing
    // more.
    for (const std::string& l : lines) out.push_back(l.find(tolerance_word) == std::string::npos ? l + " 容错" : l);
    return out;
}

// Everything after the separator is replaced, a tolerance mark included: "01 02=1 2 容错" with v "3"
// becomes "01 02=3". v is put in unchecked; its range is judged when the lines are written back.
std::vector<std::string> notepad_uniform_count(const std::vector<std::string>& lines, std::string_view v) {
    std::vector<std::string> out;
    for (const std::string& l : without_blank_lines(lines)) {
        const std::size_t sep = separator_of(l);
        if (sep == std::string::npos)
            out.push_back(l + "=" + std::string(v));
        else
            out.push_back(std::string(trim_right(std::string_view(l).substr(0, sep + 1))) + std::string(v));
    }
    return out;
}

std::string notepad_file_name(std::string name, bool chs) { return with_extension(std::move(name), chs ? ".chs" : ".txt"); }

std::string notepad_file_bytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) {
        bytes += utf8_to_gbk(l);
        bytes += "\r\n";
    }
    return bytes;
}

std::expected<std::vector<std::string>, std::string> notepad_file_lines(std::string_view bytes, const std::string& name) {
    // The limit applies to the raw bytes and is tested before decoding; a file of exactly the
    // limit passes. Shifting right by 20 turns the constant back into the 16 of the message.
    if (bytes.size() > max_notepad_bytes)
        return std::unexpected("文件" + name + "过大（最多" + std::to_string(max_notepad_bytes >> 20) + "MB）。");
    if (bytes.find('\0') != std::string_view::npos) return std::unexpected("文件" + name + "中有空字符，不是文本文件。");
    return split_text_lines(gbk_to_utf8(bytes));
}

std::expected<std::vector<std::string>, std::string> read_notepad_file(const std::string& path) {
    try {
        // The limit is given to the reading itself, so an oversized file is refused without its
        // contents reaching the decoder.
        const std::optional<std::string> bytes = read_file_at_most(path, max_notepad_bytes);
        if (!bytes) return std::unexpected("文件" + path + "过大（最多" + std::to_string(max_notepad_bytes >> 20) + "MB）。");
        return guard_load_memory(path, [&] { return notepad_file_lines(*bytes, path); });
    } catch (const error& e) {
        // Exceptions of type `error` become the refusal text; others pass on to the caller.
        return std::unexpected(std::string(e.what()));
    }
}

bool write_notepad_file(const std::string& path, const std::vector<std::string>& lines, std::string& why) {
    try {
        // All bytes are built before the write starts, so a failing conversion does not touch the
        // file. `why` is set on failure only.
        write_file_atomic(path, notepad_file_bytes(lines));
        return true;
    } catch (const error& e) {
        why = e.what();
        return false;
    }
}

}  // namespace luvaro
