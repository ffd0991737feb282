/*
 * Turns group condition tables into display text and GBK files, and turns such files back into
 * table rows. Saving formats row by row through a line function passed as a pointer, converts the
 * joined text once and hands it to an atomic write. Loading runs in a fixed order: read, parse
 * into temporary rows, check the row count, ask the condition door about each row, and only then
 * touch the table. Failures inside the parser travel as an error string; the load and save helpers
 * turn these and thrown errors into a notification and false.
 */
#include "combination/group_condition_files.h"

#include <limits>
#include <span>

#include "combination/condition_door.h"
#include "data/text_routines.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace {

// The cast matters where char is signed: bytes of Chinese characters would be negative there,
// compare as less than a space and be cut off. Control characters go too, which removes the '\r'
// of a "\r\n" line ending.
std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

std::string joined(std::span<const std::int32_t> values) {
    std::string s;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) s += ' ';
        s += std::to_string(values[i]);
    }
    return s;
}

std::string hit_words(const tselfcondnode& row) {
    std::string s = ";命中个数: ";
    for (std::int32_t h : row.allowed()) s += std::to_string(h) + " ";
    if (row.tolerant == 1) s += "容错";
    return s;
}

// Table rows are numbered from 1 to count, not from 0. An empty table gives an empty text.
template <class Table>
std::string file_bytes(const Table& table, std::string (*line)(const tselfcondnode&)) {
    std::string text;
    for (std::int32_t i = 1; i <= table.count; ++i) text += line(table.row(i)) + "\r\n";
    return utf8_to_gbk(text);
}

// Either every row of the file is added or the table stays as it was, so each check that can
// refuse must stay above the first change to the table.
template <class Table>
bool load_file(Table& table, const std::string& path, bool overwrite, bool tail, const char* what) {
    const std::int32_t kept = overwrite ? 0 : table.count;
    // With a capacity of 600 and 590 rows kept, room is 10: a file with 11 non-empty lines ends
    // with listed at 11 and is refused below.
    const std::size_t room = static_cast<std::size_t>(Table::capacity - kept);
    std::size_t listed = 0;
    std::expected<std::vector<group_file_row>, std::string> rows;
    try {
        const std::string bytes = read_file(path, max_group_condition_file_bytes);
        rows = guard_load_memory(path, [&] { return parse_group_rows(bytes, tail, path, room, listed); });
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
    if (!rows) {
        notify(rows.error());
        return false;
    }
    // When listed exceeds room, rows holds only the first room rows, so going on would load part
    // of the file. A bad line among those first rows is reported before this excess.
    if (listed > room) {
        notify("文件" + path + "中有" + std::to_string(listed) + "个条件，载入后将超过最多可添加的" +
               std::to_string(Table::capacity) + what + "，未载入。");
        return false;
    }
    // a group the door would refuse (no ticket can meet it, it lists nothing)
    // would keep every ticket or none: the file is refused naming it
    const condition_list list = tail ? condition_list::tail_groups : condition_list::number_groups;
    // An empty reason means the door accepts the group. The first refused row ends the load.
    for (const group_file_row& r : *rows)
        if (const std::string why = group_condition_refusal(list, {r.numbers, r.tolerant, r.count_once, r.hits});
            !why.empty()) {
            notify("文件" + path + "中的" + refusal_reason(why) + "，未载入任何条件。");
            return false;
        }
    // With overwrite this drops the old rows; otherwise it changes nothing. A file of blank lines
    // loaded with overwrite therefore leaves an empty table and still returns true.
    table.count = kept;
    for (const group_file_row& r : *rows)
        append_group_condition(table, {r.numbers, r.tolerant, r.count_once, r.hits});
    return true;
}

// Formatting and conversion run inside the try as well, so an error thrown there is reported like
// a failed write.
template <class Table>
bool save_file(const Table& table, const std::string& path, std::string (*line)(const tselfcondnode&)) {
    try {
        write_file_atomic(path, file_bytes(table, line));
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
    return true;
}

}  // namespace

std::string tail_group_line(const tselfcondnode& row, tail_line_kind kind) {
    std::string s = kind == tail_line_kind::plain ? "号码组: " : "尾号组: ";
    for (std::uint8_t n : row.listed()) s += std::to_string(n) + " ";
    s += hit_words(row);
    if (row.count_once == 1)
        s += kind == tail_line_kind::plain      ? "(重复号码不累加)"
             : kind == tail_line_kind::exported ? "(相同尾数仅计算一次)"
                                                : "(重复尾数不累加)";
    return s;
}

std::string number_group_line(const tselfcondnode& row) {
    std::string s = "号码组: ";
    for (std::uint8_t n : row.listed()) s += format_two_digits(n) + " ";
    s += hit_words(row);
    if (row.count_once == 1) s += "(重复号码不累加)";
    return s;
}

// The words must follow the hit counts, because the parser cuts the line at the first "不" or "容"
// and reads numbers only from what stands before it.
std::string tail_group_file_line(const tselfcondnode& row) {
    std::string s;
    for (std::uint8_t n : row.listed()) {
        if (!s.empty()) s += ' ';
        s += std::to_string(n);
    }
    s += '=';
    s += joined(row.allowed());
    if (row.count_once == 1) s += " 不计相同";
    if (row.tolerant == 1) s += " 容错";
    return s;
}

// Of the two flag words only "容错" is written, matching the parser, which looks for "不" in tail
// group files alone.
std::string number_group_file_line(const tselfcondnode& row) {
    std::string s;
    for (std::uint8_t n : row.listed()) {
        if (!s.empty()) s += ' ';
        s += format_two_digits(n);
    }
    s += '=';
    s += joined(row.allowed());
    if (row.tolerant == 1) s += " 容错";
    return s;
}

std::string tail_group_file_bytes(const tail_group_table& table) { return file_bytes(table, &tail_group_file_line); }

std::string number_group_file_bytes(const number_group_table& table) {
    return file_bytes(table, &number_group_file_line);
}

// The largest size_t as row limit means that every non-empty line is parsed; the row count is not
// passed on.
std::expected<std::vector<group_file_row>, std::string> parse_group_file(std::string_view bytes, bool tail,
                                                                         const std::string& file_name) {
    std::size_t listed = 0;
    return parse_group_rows(bytes, tail, file_name, std::numeric_limits<std::size_t>::max(), listed);
}

std::expected<std::vector<group_file_row>, std::string> parse_group_rows(std::string_view bytes, bool tail,
                                                                         const std::string& file_name,
                                                                         std::size_t max_rows, std::size_t& listed) {
    // Decoded first, so "容" and "不" are found as characters and never in the
    // bytes where one Chinese character ends and the next begins.
    const std::string text = gbk_to_utf8(bytes);
    std::vector<group_file_row> rows;
    std::size_t start = 0;
    // Counts blank lines too, so a message gives the line as a text editor shows it, while listed
    // counts only non-empty ones.
    std::int32_t number = 0;
    listed = 0;
    // Captures number by reference and so names the line being read at the moment of failure.
    auto fail = [&](const std::string& why) {
        return std::unexpected("文件" + file_name + "第" + std::to_string(number) + "行" + why + "，未载入任何条件。");
    };
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        // A view into text, which has to outlive every piece cut from it in this loop.
        const std::string_view raw =
            std::string_view(text).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        start = nl == std::string::npos ? text.size() : nl + 1;
        ++number;
        std::string_view line = trim_blanks(raw);
        if (line.empty()) continue;
        // past the rows that fit, lines are only counted, never parsed
        if (++listed > max_rows) continue;
        group_file_row row;
        std::size_t cut = line.find("容");
        row.tolerant = cut != std::string_view::npos;
        if (tail) {
            const std::size_t once = line.find("不");
            row.count_once = once != std::string_view::npos;
            // npos is the largest value, so a missing word never wins. In "1 3 5=0 1 不计相同 容错" the
            // "不" is at byte 10 and the "容" at byte 23; cut becomes 10 and "1 3 5=0 1" remains.
            if (once < cut) cut = once;
        }
        if (cut != std::string_view::npos) line = trim_blanks(line.substr(0, cut));
        // A ':' wins even when an '=' stands before it.
        std::size_t sep = line.find(':');
        if (sep == std::string_view::npos) sep = line.find('=');
        if (sep == std::string_view::npos) return fail("没有=或:作为分隔符");
        number_list numbers{}, hits{};
        try {
            parse_number_list(line.substr(0, sep), numbers);
            parse_number_list(line.substr(sep + 1), hits);
        } catch (const error& e) {
            return fail(std::string("有误：") + e.what());
        }
        // The list carries its own length in a slot of the same array; only the entries before
        // that length are values.
        const std::int32_t n = numbers[number_list_count_slot];
        const std::int32_t h = hits[number_list_count_slot];
        if (n > max_group_numbers) return fail("的号码超过49个");
        for (std::int32_t k = 0; k < n; ++k) {
            // Tested before the narrowing cast, which would turn 256 into 0.
            if (numbers[static_cast<std::size_t>(k)] > 255) return fail("的号码超过255");
            row.numbers.push_back(static_cast<std::uint8_t>(numbers[static_cast<std::size_t>(k)]));
        }
        row.hits.assign(hits.begin(), hits.begin() + h);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool load_tail_group_file(tail_group_table& table, const std::string& path, bool overwrite) {
    return load_file(table, path, overwrite, true, "个出号条件");
}

bool load_number_group_file(number_group_table& table, const std::string& path, bool overwrite) {
    return load_file(table, path, overwrite, false, "个自设条件");
}

bool save_tail_group_file(const tail_group_table& table, const std::string& path) {
    return save_file(table, path, &tail_group_file_line);
}

bool save_number_group_file(const number_group_table& table, const std::string& path) {
    return save_file(table, path, &number_group_file_line);
}

// The search is case-sensitive and covers the whole name: "a.whs.txt" stays as it is.
std::string with_extension(std::string name, std::string_view ext) {
    if (name.find(ext) == std::string::npos) name += ext;
    return name;
}

}  // namespace luvaro
