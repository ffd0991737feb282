/*
 * Converts between the bytes of a GBK text file and a vector of lines, and gathers lines from the
 * ticked groups of a collection. Reading runs from read_condition_list through
 * parse_condition_list to split_text_lines; writing runs from write_condition_list through
 * format_condition_list. Refusals and caught file errors are told by notify and come back as
 * nullopt or false, so a caller needs no message of its own.
 */
#include "analysis/indicator_lines.h"

#include <filesystem>
#include <system_error>

#include "analysis/custom_groups.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"
#include "platform/program_folder.h"

namespace luvaro {
namespace {

// U+FFFD in UTF-8, which parse_condition_list takes as the sign of bytes that did not decode as
// GBK.
constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// The reason must bring its own closing comma, because the final clause is joined to it without a
// separator.
std::string refused(const std::string& why) { return why + "未载入任何内容。"; }

std::string too_large_message() {
    // The shift by 20 turns bytes into whole MB: 8u << 20 shows as 8.
    return refused("文件过大，条件列表文件最多" + std::to_string(max_condition_list_bytes >> 20) + "MB，");
}

void append_group_lines(std::vector<std::string>& lines, const tzbcollect_node& group) {
    for (const tzbcollect_node_data_type& e : group.entries) lines.push_back(entry_line(e));
}

}  // namespace

std::vector<std::string> split_text_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\n\nb" gives "a", "" and "b": the CR LF is taken as one end, and the LF after it closes
    // an empty line.
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

bool is_blank_line(std::string_view line) { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::vector<std::string> without_blank_lines(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    kept.reserve(lines.size());
    for (const std::string& line : lines)
        if (!is_blank_line(line)) kept.push_back(line);
    return kept;
}

std::optional<std::vector<std::string>> parse_condition_list(std::string_view bytes) {
    if (bytes.size() > max_condition_list_bytes) {
        notify(too_large_message());
        return std::nullopt;
    }
    if (bytes.find('\0') != std::string_view::npos) {
        notify(refused("文件中有空字符，不是条件列表文件，"));
        return std::nullopt;
    }
    const std::string text = gbk_to_utf8(bytes);
    if (text.find(replacement_character) != std::string::npos) {
        notify(refused("文件不是GBK编码的文本，不是条件列表文件，"));
        return std::nullopt;
    }
    std::vector<std::string> lines = split_text_lines(text);
    if (lines.size() > max_condition_list_lines) {
        notify(refused("文件有" + std::to_string(lines.size()) + "行，条件列表最多" +
                       std::to_string(max_condition_list_lines) + "行，"));
        return std::nullopt;
    }
    return lines;
}

std::string format_condition_list(const std::vector<std::string>& lines) {
    std::string text;
    // The last line gets its CR LF too; split_text_lines starts no new line after it, so a list
    // keeps its line count when read back.
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return utf8_to_gbk(text);
}

std::string condition_list_file_name(std::string name) {
    name = name_with_extension(name, "txt");
    return name;
}

std::optional<std::vector<std::string>> read_condition_list(const std::string& path) {
    std::optional<std::string> bytes;
    try {
        bytes = read_file_at_most(path, max_condition_list_bytes);
    } catch (const error& e) {
        notify(e.what());
        return std::nullopt;
    }
    // An empty result without an exception is taken as a file over the limit; other failures
    // arrive through the catch above.
    if (!bytes) {
        notify(too_large_message());
        return std::nullopt;
    }
    return parse_condition_list(*bytes);
}

bool write_condition_list(const std::string& path, const std::vector<std::string>& lines) {
    try {
        write_file_atomic(path, format_condition_list(lines));
    } catch (const io_error& e) {
        notify(e.what());
        return false;
    }
    return true;
}

std::vector<std::string> group_list_names(const tzbcollect& collection) {
    std::vector<std::string> names;
    names.reserve(collection.system_groups.size() + collection.user_groups.size());
    for (const tzbcollect_node& g : collection.system_groups) names.push_back(g.name);
    for (const tzbcollect_node& g : collection.user_groups) names.push_back(g.name);
    return names;
}

std::vector<std::string> chosen_group_lines(const tzbcollect& collection, const std::vector<bool>& ticked) {
    std::vector<std::string> lines;
    // System and custom groups share one index: with 3 system groups, ticked[3] belongs to the
    // first custom group. The bounds test lets ticked be shorter than the list.
    const auto is_ticked = [&](std::size_t i) { return i < ticked.size() && ticked[i]; };
    const std::size_t system = collection.system_groups.size();
    for (std::size_t i = 0; i < system; ++i)
        if (is_ticked(i)) append_group_lines(lines, collection.system_groups[i]);
    for (std::size_t k = 0; k < collection.user_groups.size(); ++k)
        if (is_ticked(system + k)) append_group_lines(lines, collection.user_groups[k]);
    return lines;
}

}  // namespace luvaro
