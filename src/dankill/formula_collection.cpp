/*
 * Moves formulas between GBK text files and the slots of a scheme, and keeps the common-indicator
 * list in step with the scheme files its entries use. Reading checks size and text shape before
 * the bytes are split into lines, and failures are reworded to name the file.
 * imported_formula_fault and import_formula_set choose lines by the same rule, the first only
 * checking and the second writing, so the check belongs before the import with the same arguments.
 * For indicators, apply_common_indicators saves the edited list and then deletes the files that no
 * remaining entry uses.
 */
#include "dankill/formula_collection.h"

#include <algorithm>
#include <filesystem>

#include "dankill/dankill_schemes.h"
#include "indicators/formula_check.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "platform/text_shape.h"
#include "platform/program_folder.h"

namespace luvaro {

namespace {

// The cast matters where char is signed: bytes of UTF-8 Chinese text would be negative there and
// pass as blank. An empty string counts as blank.
bool blank_text(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

}  // namespace

// Splits the raw bytes before decoding. No second byte of a GBK character is CR or LF, so a cut
// never falls inside a character.
std::vector<std::string> parse_formula_set(std::string_view bytes) {
    if (bytes.size() > max_formula_set_bytes) throw io_error("公式集文件过大");
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Tested only while bytes remain, so a file with exactly the maximum number of lines
        // passes and one more line raises the error.
        if (lines.size() == max_formula_set_lines) throw io_error("公式集文件的行数过多");
        std::size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        lines.push_back(gbk_to_utf8(bytes.substr(pos, end - pos)));
        // Steps over the CR of a CR LF pair so that the pair ends one line, not two. "a", CR LF,
        // CR LF, "b" gives "a", an empty line and "b".
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
        pos = end + 1;
    }
    return lines;
}

// (the same form as the panels' scheme files)
std::string formula_set_bytes(const std::vector<std::string>& lines) { return scheme_file_bytes(lines); }

namespace {

std::vector<std::string> read_formula_set_file(const std::string& path) {
    std::optional<std::string> bytes;
    try {
        bytes = read_file_at_most(path, max_formula_set_bytes);
    } catch (const error&) {
        throw io_error("公式集文件读取失败：" + path);
    }
    // An empty optional means the file exceeds the limit, unlike the read failures caught above.
    if (!bytes) throw io_error("公式集文件过大：" + path);
    // Random bytes or another kind of file would come in as "formulas".
    if (auto problem = text_shape_problem(*bytes, path, max_formula_line_bytes)) throw io_error(*problem);
    try {
        return parse_formula_set(*bytes);
    } catch (const error& e) {
        // The parser knows nothing of the path, so it is appended to the parser's message here.
        throw io_error(std::string(e.what()) + "：" + path);
    }
}

}  // namespace

std::vector<std::string> read_formula_set(const std::string& path) {
    std::vector<std::string> lines;
    // A refused formula set is not written over by a save of this run.
    refuse_file_on_error(path, [&] { lines = read_formula_set_file(path); });
    return lines;
}

void write_formula_set(const std::string& path, const std::vector<std::string>& lines) {
    try {
        write_file_atomic(path, formula_set_bytes(lines));
    } catch (const error&) {
        throw io_error("公式集文件保存失败：" + path +
                       (file_refused(path) ? std::string("\n") + refused_file_unsaved_text : std::string()));
    }
}

std::string with_txt_extension(std::string name) {
    name = name_with_extension(name, "txt");
    return name;
}

// Selects the lines first and writes afterwards. Slots beyond the last line taken keep their old
// formulas. Without skip_blank, a blank line does take a slot and overwrites what was there.
int import_formula_set(std::vector<std::string>& table, int per_scheme, int scheme, int slots,
                       const std::vector<std::string>& lines, bool skip_blank) {
    if (scheme < 0 || scheme >= schemes_per_panel || per_scheme <= 0) return 0;
    slots = std::clamp(slots, 0, per_scheme);
    const auto first = static_cast<std::size_t>(scheme) * static_cast<std::size_t>(per_scheme);
    // The whole range of slots must fit in the table, even if fewer lines would be taken. With 60
    // slots a scheme, scheme 2 starts at index 120.
    if (first + static_cast<std::size_t>(slots) > table.size()) return 0;
    std::vector<const std::string*> kept;
    for (const std::string& line : lines) {
        if (kept.size() == static_cast<std::size_t>(slots)) break;
        if (skip_blank && blank_text(line)) continue;
        kept.push_back(&line);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) table[first + i] = *kept[i];
    return static_cast<int>(kept.size());
}

std::optional<std::string> imported_formula_fault(const std::string& path, int slots,
                                                  const std::vector<std::string>& lines, bool skip_blank) {
    int taken = 0;
    for (std::size_t i = 0; i < lines.size() && taken < slots; ++i) {
        const std::string& line = lines[i];
        if (skip_blank && blank_text(line)) continue;
        ++taken;
        if (blank_text(line)) continue;  // an empty slot, as the set gives it
        if (const std::optional<formula_fault> fault = user_formula_fault(line))
            return "公式文件 " + path + " 第" + std::to_string(i + 1) + "行的" + formula_fault_text(line, *fault) +
                   "\n未导入任何公式，当前方案未作改动。";
    }
    return std::nullopt;
}

std::string collection_caption(std::size_t count) { return "已收集公式" + std::to_string(count) + "条"; }

// ---------------------------------------------------------------- common indicators

std::string common_indicator_entry(std::string_view name, std::string_view code) {
    return std::string(name) + "    " + std::string(code);
}

std::optional<std::string> common_indicator_fault(std::string_view entry) {
    const auto [caption, formula] = split_zb_item(entry);
    // An empty formula gets its own message without being passed to find_formula_fault.
    std::optional<formula_fault> fault =
        formula.empty() ? formula_fault{"公式不能为空", 0} : find_formula_fault(formula);
    if (!fault) return std::nullopt;
    return "常用指标“" + caption + "”不能添加：" + formula_fault_text(formula, *fault);
}

// The name depends only on the caption and the game, so entries with the same caption stem share
// one file whatever their formulas.
std::string common_indicator_scheme_file(std::string_view entry, int game) {
    return scheme_file_name("杀" + caption_stem(split_zb_item(entry).first), game);
}

void save_common_indicators(const std::vector<std::string>& entries) {
    save_scheme_file(xtjs_zb_file(), entries);
}

// Compares file names and not entries, so changing only an entry's formula does not drop its file.
std::vector<std::string> dropped_indicator_files(const std::vector<std::string>& before,
                                                 const std::vector<std::string>& after, int game) {
    std::vector<std::string> kept;
    kept.reserve(after.size());
    for (const std::string& e : after) kept.push_back(common_indicator_scheme_file(e, game));
    std::vector<std::string> dropped;
    for (const std::string& e : before) {
        std::string file = common_indicator_scheme_file(e, game);
        if (std::find(kept.begin(), kept.end(), file) != kept.end()) continue;
        // Two removed entries can share a file; listing it once avoids a second attempt to delete
        // it.
        if (std::find(dropped.begin(), dropped.end(), file) != dropped.end()) continue;
        dropped.push_back(std::move(file));
    }
    return dropped;
}

void apply_common_indicators(const std::vector<std::string>& before, const std::vector<std::string>& after,
                             int game) {
    // Saving comes first: if it raises, the scheme files are still there for the old list.
    save_common_indicators(after);
    std::string failed;
    for (const std::string& file : dropped_indicator_files(before, after, game)) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        // A file that does not exist sets no error code, so an indicator that never had a scheme
        // file is no failure. Real failures are collected and the loop goes on, so one undeletable
        // file does not keep the others from being removed; by the time the error is raised the
        // new list is already saved.
        if (ec) failed += (failed.empty() ? "" : "，") + file;
    }
    if (!failed.empty()) throw io_error("指标方案文件删除失败：" + failed);
}

}  // namespace luvaro
