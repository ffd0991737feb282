/*
 * Turns kill set files into kill_value_set objects and back, and generates the example set.
 * Loading goes through a size-limited read, a check of the text's shape and then the parser, and a
 * failure at any of these stages raises an error that carries the path. The parser splits the raw
 * GBK bytes into lines first and decodes line by line, so its errors can quote a line by number.
 * Saving builds all the bytes in memory before the file is touched.
 */
#include "dankill/kill_value_sets.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <random>

#include "dankill/dankill_search.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "platform/text_shape.h"

namespace luvaro {

namespace {

// The raw lines of the bytes (still GBK).
std::vector<std::string_view> split_lines(std::string_view bytes) {
    // The views point into bytes, which must outlive them. A line end closes a line and opens
    // none, so "a\r\n" gives one line, while "a\r\n\r\nb" gives "a", "" and "b". Splitting before
    // decoding cuts no character, as the second byte of a GBK pair is 0x40 or above.
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        lines.push_back(bytes.substr(pos, end - pos));
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
        pos = end + 1;
    }
    return lines;
}

bool blank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

std::string_view trimmed(std::string_view s) {
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    const std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// A short, printable quote of a line that may be any bytes: its first
// characters, each control character or undecodable byte shown as "?", and
// "…" where the line goes on.
std::string line_excerpt(std::string_view gbk) {
    constexpr std::size_t max_characters = 16;
    const std::string utf8 = gbk_to_utf8(gbk);
    std::string out;
    std::size_t characters = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Tested before a further character is taken, so a line of exactly 16 characters gets no
        // "…".
        if (characters == max_characters) return out + "…";
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t len = 1;
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        len = std::min(len, utf8.size() - i);
        const std::string_view ch(utf8.data() + i, len);
        const bool control = len == 1 && (lead < 0x20 || lead == 0x7F);
        const bool replaced = ch == "\xEF\xBF\xBD";  // U+FFFD: bytes that are no GBK
        // U+0080 to U+009F are control characters too; in UTF-8 they are 0xC2 followed by 0x80 to
        // 0x9F.
        const bool c1 = len == 2 && lead == 0xC2 && static_cast<unsigned char>(ch[1]) < 0xA0;
        out += control || replaced || c1 ? std::string_view("?") : ch;
        ++characters;
        i += len;
    }
    return out;
}

std::string line_error(std::size_t line, const std::string& what) { return "第" + std::to_string(line) + "行" + what; }

// Takes a 0-based index and reports it 1-based. A missing line counts as empty and is refused like
// any other non-number. The number must fill the trimmed text: " 12 " gives 12, while "12a", "+5"
// and 3000000000 are refused.
std::int32_t range_value(const std::vector<std::string_view>& lines, std::size_t at, const char* which) {
    const std::string_view text = at < lines.size() ? trimmed(lines[at]) : std::string_view();
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw convert_error(line_error(at + 1, std::string("的指标取值") + which + "应为整数，现为\"" +
                                                   line_excerpt(text) + "\"。"));
    return v;
}

}  // namespace

kill_value_set parse_kill_value_set(std::string_view bytes) {
    if (bytes.size() > max_kill_set_file_bytes) throw io_error("自定义杀号文件过大。");
    const std::vector<std::string_view> lines = split_lines(bytes);
    kill_value_set set;
    set.formulas.assign(kill_set_formula_count, std::string());
    std::size_t first = 0;
    // Every block is checked before the next one replaces it: a fault in any
    // block refuses the whole file.
    do {
        kill_value_set block;
        block.code = first < lines.size() ? gbk_to_utf8(lines[first]) : std::string();
        block.name = first + 1 < lines.size() ? gbk_to_utf8(lines[first + 1]) : std::string();
        block.from = range_value(lines, first + 2, "下限");
        block.to = range_value(lines, first + 3, "上限");
        if (block.to < block.from)
            throw error(line_error(first + 4, "的指标取值上限小于第" + std::to_string(first + 3) + "行的下限。"));
        // Subtracted in 64 bits, because the 32-bit difference could overflow. The limit keeps the
        // count of values, to - from + 1, within int32: 0..2147483646 passes with 2147483647
        // values, -1..2147483646 is refused.
        if (static_cast<std::int64_t>(block.to) - block.from >= std::numeric_limits<std::int32_t>::max())
            throw error(line_error(first + 4, "的指标取值范围过大。"));
        block.formulas.reserve(kill_set_formula_count);
        for (std::size_t i = 0; i < kill_set_formula_count; ++i) {
            const std::size_t at = first + kill_set_header_lines + i;
            block.formulas.push_back(at < lines.size() ? gbk_to_utf8(lines[at]) : std::string());
        }
        set = std::move(block);
        first += kill_set_block_lines;
        // Blank lines at the end of the file start no block.
        bool more = false;
        for (std::size_t at = first; at < lines.size() && !more; ++at) more = !blank(lines[at]);
        if (!more) break;
    } while (true);
    return set;
}

// The last line gets its CR LF too; the parser adds no extra line for it, so the output reads back
// as one block of 1,004 lines.
std::string kill_value_set_bytes(const kill_value_set& set) {
    std::string out;
    auto line = [&out](std::string_view utf8) {
        out += utf8_to_gbk(utf8);
        out += "\r\n";
    };
    line(set.code);
    line(set.name);
    line(std::to_string(set.from));
    line(std::to_string(set.to));
    for (std::size_t i = 0; i < kill_set_formula_count; ++i) line(i < set.formulas.size() ? set.formulas[i] : std::string());
    return out;
}

kill_value_set example_sum_kill_set(std::int32_t lo, std::int32_t hi) {
    kill_value_set set;
    set.code = "z_hz";
    set.name = "和值";
    set.from = lo;
    set.to = hi;
    std::mt19937 gen(20240101);
    for (std::size_t i = 0; i < kill_set_formula_count; ++i) {
        // r1..r6 for the last six sums, then r0: values lo..hi.
        std::vector<std::int32_t> coefficients(7);
        // The standard fixes the output of mt19937 for a seed, but not that of its distributions;
        // the plain remainder keeps the coefficients, 0 to 99, equal on every platform. Changing
        // the order or number of draws changes every later formula.
        for (std::int32_t& r : coefficients) r = static_cast<std::int32_t>(gen() % 100);
        set.formulas.push_back(search_formula_text(set.code, coefficients, lo, hi));
    }
    return set;
}

std::string example_kill_set_file_name(std::string_view game_name) {
    return std::string(game_name) + "和值杀号.scs";
}

namespace {

kill_value_set read_kill_value_set(const std::string& path) {
    std::optional<std::string> bytes;
    try {
        bytes = read_file_at_most(path, max_kill_set_file_bytes);
    } catch (const error&) {
        throw io_error("自定义杀号文件读取失败：" + path);
    }
    // An empty optional is the reader's answer for a file over the limit; a read that fails
    // arrives as an exception above.
    if (!bytes) throw io_error("自定义杀号文件过大：" + path);
    if (auto problem = text_shape_problem(*bytes, path, max_formula_line_bytes)) throw io_error(*problem);
    try {
        return parse_kill_value_set(*bytes);
    } catch (const error& e) {
        throw error("自定义杀号文件" + path + "有误：" + e.what());
    }
}

}  // namespace

kill_value_set load_kill_value_set(const std::string& path) {
    // Filled only once the whole read has succeeded, so no half-read set reaches the caller.
    kill_value_set set;
    // A refused set file is not written over by a save of this run.
    refuse_file_on_error(path, [&] { set = read_kill_value_set(path); });
    return set;
}

void save_kill_value_set(const std::string& path, const kill_value_set& set) {
    try {
        write_file_atomic(path, kill_value_set_bytes(set));
    } catch (const error&) {
        // For a path refused earlier in this run, a second line tells the user why the file was
        // left unsaved.
        throw io_error("自定义杀号文件保存失败：" + path +
                       (file_refused(path) ? std::string("\n") + refused_file_unsaved_text : std::string()));
    }
}

}  // namespace luvaro
