#pragma once
// Formulas that proved good leave a scheme and come back into one: formula set
// files (one formula a line, GBK, CR LF, no header), the slots of a scheme an
// imported set fills, and the common-indicator list of the shape panel with
// the scheme files its entries own.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dankill/dankill_schemes.h"

namespace luvaro {

// ---------------------------------------------------------------- formula set files

// A set file is at most this large and holds at most this many lines.
inline constexpr std::size_t max_formula_set_bytes = 16u << 20;
inline constexpr std::size_t max_formula_set_lines = 200000;

// Every line of the bytes, empty ones too (a line ends at LF, CR LF or a lone
// CR; a line end at the very end starts no further line). Bytes over
// max_formula_set_bytes or lines over max_formula_set_lines raise io_error.
std::vector<std::string> parse_formula_set(std::string_view bytes);
// The file's bytes: every line GBK and ended by CR LF.
std::string formula_set_bytes(const std::vector<std::string>& lines);

// Reads a set file; raises io_error with a message naming the file, and
// naming the line for a file that is not GBK text of formula lines
// (text_shape_problem). A file refused so is not written over by this run.
std::vector<std::string> read_formula_set(const std::string& path);
// Writes a set file atomically; raises io_error with a message naming it.
void write_formula_set(const std::string& path, const std::vector<std::string>& lines);

// A name chosen in a save dialog: ".txt" appended when it has no extension.
std::string with_txt_extension(std::string name);

// The refusal of a set that gives no formula.
inline constexpr const char* empty_formula_set_text = "公式文件中没有公式，当前方案未作改动。";

// Fills slots 1, 2, ... of scheme `scheme` of the table (per_scheme slots a
// scheme) with the lines, until the lines end or `used` slots are full; returns
// the number of slots filled. With skip_blank, a line blank after trimming
// takes no slot (the next line goes into it); stored lines keep their blanks.
// Nothing is changed when no slot would be filled (0 is returned).
int import_formula_set(std::vector<std::string>& table, int per_scheme, int scheme, int used,
                       const std::vector<std::string>& lines, bool skip_blank);

// Why an import of lines from the set file `path` is refused: the first line
// import_formula_set would take (with the same slots and skip_blank) that is
// not blank and is not a formula (user_formula_fault), named with its line in
// the file and what is wrong; nothing when every line taken is one. A refused
// import changes no slot.
std::optional<std::string> imported_formula_fault(const std::string& path, int slots,
                                                  const std::vector<std::string>& lines, bool skip_blank);

// Only the number-kill panel leaves out blank lines.
inline bool import_skips_blank_lines(panel_kind p) { return p == panel_kind::hmsh; }

// "已收集公式" + count + "条".
std::string collection_caption(std::size_t count);

// ---------------------------------------------------------------- common indicators

// An entry of the list: name, four blanks, code.
std::string common_indicator_entry(std::string_view name, std::string_view code);
// Why the shape panel could not analyse an entry: the message (with the
// compiler's reason) when the formula it takes from the entry does not
// compile; nothing when it does.
std::optional<std::string> common_indicator_fault(std::string_view entry);
// The scheme file the shape panel keeps an entry's formulas in: the stem the
// loader makes of the name before the first blank.
std::string common_indicator_scheme_file(std::string_view entry, int game);
// Writes the list to save/tdsh/xtjs_zb.txt atomically; raises io_error.
void save_common_indicators(const std::vector<std::string>& entries);
// The scheme files of the entries taken out of `before` (each once) that no
// entry of `after` still uses.
std::vector<std::string> dropped_indicator_files(const std::vector<std::string>& before,
                                                 const std::vector<std::string>& after, int game);
// The list edited from `before` to `after` confirmed: the list is written,
// then the dropped files of the game are removed. Raises io_error when the
// list cannot be written (nothing removed) or a file cannot be removed.
void apply_common_indicators(const std::vector<std::string>& before, const std::vector<std::string>& after,
                             int game);

}  // namespace luvaro
