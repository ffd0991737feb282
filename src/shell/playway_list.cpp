/*
 * Keeps the play-way list as plain text lines and turns each line into a name and a position
 * string. Loading creates a missing file, checks the raw bytes, converts them from GBK and cuts
 * them into lines; saving goes the other way. The functions for the dialog work on the lines in
 * memory and compare position strings through split_playway_line, so the number of blanks between
 * name and positions does not matter. No state is kept between calls.
 */
#include "shell/playway_list.h"

#include <algorithm>
#include <array>
#include <optional>

#include "data/data_globals.h"
#include "platform/file_io.h"
#include "platform/errors.h"
#include "platform/text_codec.h"
#include "platform/text_shape.h"

namespace luvaro {

namespace {

// The cast matters: the bytes of Chinese UTF-8 text are above 127 and, as negative chars, would
// count as blanks.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

constexpr std::size_t max_positions = 7;

}  // namespace

// The result is a view into the caller's text, so that text must outlive it. Text of blanks alone
// gives an empty view.
std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string playway_list_file() { return program_file("save\\cpplaywayset.cps"); }

std::string original_playway_line(int positions) {
    std::string site;
    // The clamp keeps the string at one to seven digits: 0 gives "1", 9 gives "1234567".
    for (int k = 1; k <= std::clamp(positions, 1, static_cast<int>(max_positions)); ++k) site += std::to_string(k);
    return make_playway_line(original_playway_name, site);
}

std::vector<std::string> load_playway_list(int positions) {
    const std::string path = playway_list_file();
    if (!file_exists(path)) {
        make_folders(program_file("save"));
        write_file_atomic(path, utf8_to_gbk(original_playway_line(positions) + "\r\n"));
    }
    // The shape check needs the raw bytes, so it runs before the conversion from GBK.
    const std::string bytes = read_file(path, max_playway_list_bytes);
    // random bytes or a file of another kind would read as play ways of nothing
    if (std::optional<std::string> problem = text_shape_problem(bytes, path, max_playway_list_bytes))
        throw io_error(*problem);
    const std::string text = gbk_to_utf8(bytes);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        // After a final line end, start equals the size and the loop stops; an empty line in the
        // middle stays as an empty entry.
        start = end + 1;
    }
    return lines;
}

void save_playway_list(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    // written only as load_playway_list reads it back
    const std::string gbk = gbk_text_for_store(text, playway_list_file(), max_playway_list_bytes);
    make_folders(program_file("save"));
    write_file_atomic(playway_list_file(), gbk);
}

playway_item split_playway_line(std::string_view line) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return {std::string(), std::string(trim_blanks(line))};
    return {std::string(trim_blanks(line.substr(0, blank))), std::string(trim_blanks(line.substr(blank + 1)))};
}

std::string make_playway_line(std::string_view name, std::string_view site) {
    return std::string(trim_blanks(name)) + std::string(playway_separator) + std::string(trim_blanks(site));
}

std::vector<std::string> playway_lines_for_game(std::vector<std::string> lines, int positions) {
    const std::string original = original_playway_line(positions);
    const std::string whole = split_playway_line(original).site;
    // Renewed before the search below: with three positions, an old 原始玩法 line over 12345 becomes
    // 123 and is then found, so no second one is inserted.
    for (std::string& line : lines)
        if (split_playway_line(line).name == original_playway_name) line = original;
    if (find_playway_line(lines, whole) < 0) lines.insert(lines.begin(), original);
    return lines;
}

int find_playway_line(const std::vector<std::string>& lines, std::string_view site) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (split_playway_line(lines[i]).site == site) return static_cast<int>(i);
    return -1;
}

std::string check_playway_site(std::string_view site, int positions) {
    site = trim_blanks(site);
    if (site.empty()) return "数据位置文本框内不能为空!";
    const int own = std::clamp(positions, 1, static_cast<int>(max_positions));
    std::array<bool, max_positions + 1> taken{};
    for (char c : site) {
        // A position the game lacks reads as zeros in every draw, and a
        // repeated one shows the same series twice under two names.
        const bool own_position = c >= '1' && c <= static_cast<char>('0' + own);
        // The range test comes first and keeps the index within taken. For three positions "132"
        // passes, "124" stops at the 4 and "11" at the second 1.
        if (!own_position || taken[static_cast<std::size_t>(c - '0')])
            return "数据位置只能由本彩种的位置1到" + std::to_string(own) + "组成，每个位置至多一次，“" +
                   std::string(site) + "”不行。";
        taken[static_cast<std::size_t>(c - '0')] = true;
    }
    return {};
}

}  // namespace luvaro
