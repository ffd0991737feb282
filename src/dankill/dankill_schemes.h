#pragma once
// The formula schemes of the dan and kill window: eight panels of ten schemes
// each, kept per game in text files under save/tdsh/ (GBK, CR LF, one formula
// a line, scheme 0 first); the shapes and common indicators of the xtjs panel
// with their value names; the random formulas a new shape file is filled with.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// The panels in the order of their tab sheets.
enum class panel_kind : std::uint8_t { hmsh, lmsh, hmtd, fqtd, hmsw, ddtj, xtjs, selfsh };
inline constexpr int panel_count = 8;
inline constexpr int schemes_per_panel = 10;

// Slots of one scheme: 60, 60, 15, 10, 30, 1000, 100, 100.
int formulas_per_scheme(panel_kind p);
// "hmsh", "lmsh", ...: the stem of the panel's file and of its box names.
const char* panel_name(panel_kind p);

// The formula tables, scheme s formula i at [s * formulas_per_scheme + i];
// every table holds ten schemes (empty formulas at start).
extern std::vector<std::string> hmsh_formulas;
extern std::vector<std::string> lmsh_formulas;
extern std::vector<std::string> hmtd_formulas;
extern std::vector<std::string> fqtd_formulas;
extern std::vector<std::string> hmsw_formulas;
extern std::vector<std::string> ddtj_formulas;
extern std::vector<std::string> xtjs_formulas;
extern std::vector<std::string> selfsh_formulas;
std::vector<std::string>& formula_table(panel_kind p);

// ---------------------------------------------------------------- scheme files

// A scheme file is at most this large (10,000 formulas of a few hundred bytes).
inline constexpr std::size_t max_scheme_file_bytes = 16u << 20;

// The file's bytes: every line GBK and ended by CR LF.
std::string scheme_file_bytes(const std::vector<std::string>& lines);
// Exactly `count` lines of a file's bytes (UTF-8): a line ends at LF, CR LF or
// a lone CR; missing lines are empty, lines beyond `count` are ignored. Bytes
// over max_scheme_file_bytes raise io_error.
std::vector<std::string> parse_scheme_file(std::string_view bytes, std::size_t count);

// program folder + save/tdsh/ + stem + game + ".txt".
std::string scheme_file_name(std::string_view stem, int game);

// Reads `count` lines of the file. When the file is missing and `make_line`
// is given, the file is first written with `count` lines made by it; without
// it a missing file gives nothing. Raises io_error (with a message naming the
// file) when the file cannot be read or written; a file that cannot be read
// is marked refused (refused_files.h).
std::optional<std::vector<std::string>> load_scheme_file(const std::string& path, std::size_t count,
                                                         const std::function<std::string()>* make_line);
// Writes the lines atomically; raises io_error, without writing, for a file
// this run refused.
void save_scheme_file(const std::string& path, const std::vector<std::string>& lines);
// The scheme folder (save/tdsh) is no folder that can be used (why): told
// once for every file in it, and no save goes into it.
std::string scheme_folder_text(const std::string& folder, const std::string& why);

// The formulas of scheme s of a table (per-scheme slots), `count` of them.
std::vector<std::string> scheme_formulas(const std::vector<std::string>& table, int per_scheme, int scheme,
                                         int count);

// The first `count` slots of scheme s up to the last one written: blank
// slots after it are no formulas and are not run (each would only fail and
// stand in the grid as a column of 1s). A blank slot before a written one
// keeps its place, so that column i of a grid is always slot i of the scheme.
std::vector<std::string> written_formulas(const std::vector<std::string>& table, int per_scheme, int scheme,
                                          int count);

// Whether every slot of scheme s is blank: a scheme no file filled yet (the
// extra-number panels ship none), which a run would only fill with failures.
bool scheme_is_empty(const std::vector<std::string>& table, int per_scheme, int scheme);
// What the panel says, once, instead of running such a scheme.
std::string empty_scheme_text(std::string_view panel_caption, int scheme);

// ---------------------------------------------------------------- ddtj base types

// 0 单选, 1 组六, 2 组三, 3 组选.
inline constexpr int ddtj_base_type_count = 4;
struct ddtj_base_type {
    const char* text;
    const char* stem;
    int count;  // the formulas of a scheme the type uses
};
const ddtj_base_type& ddtj_base(int type);
// The ddtj file name; the table keeps 1000 slots a scheme whatever the type.
std::string ddtj_file_name(int type, int game);

// ---------------------------------------------------------------- xtjs shapes

inline constexpr int xtjs_shape_count = 24;
inline constexpr int xtjs_zb_mode = 24;   // 常用指标及定位杀
inline constexpr int xtjs_2m_mode = 25;   // 二码
// The 24 shapes: radio name, caption, stem, formula, lo, hi.
struct xtjs_shape_row {
    const char* radio;
    const char* caption;
    const char* stem;
    const char* formula;
    int lo;
    int hi;
};
const xtjs_shape_row& xtjs_shape(int i);
// Items of combo_xtjs_2m.
inline constexpr std::array<const char*, 4> two_code_texts{"组选二码", "百十二码", "十个二码", "百个二码"};

// Whether the 24 shapes and the 二码 codes mean something for the current
// game: they are patterns of the three digits of a draw (福彩3D, 排列三). On a
// game whose numbers reach 10 (双色球) only the common indicators are
// offered, and ShapeInfo refuses the others.
bool digit_shapes_apply();

// A line of xtjs_zb.txt as the panel shows it: a line whose formula is a
// position (z_num<k>) of the play way in force takes that position's name
// (game_positions: 十位 z_num1 under "23", 红号一 z_num1 on 双色球); where the
// digit shapes do not apply, another line captioned by a digit's place takes
// the game's caption of its code; every other line as written. A line on a
// position the play way lacks shows its code alone: it names no position.
std::string shown_zb_item(std::string_view line);
// The lines of xtjs_zb.txt the panel offers, as written, in order: a line on
// a position outside the play way (z_num3 under "23", a column that is 0 on
// every draw) is left out, and so is a second line on the same position, so
// that no position shows twice. The file keeps every line.
std::vector<std::string> offered_zb_items(const std::vector<std::string>& lines);

// The xtjs panel's choice: a shape 0..23, or a common indicator (its item
// text, the line of xtjs_zb.txt), or a two-digit code (0..3).
struct shape_choice {
    int mode = 0;  // 0..23, xtjs_zb_mode or xtjs_2m_mode
    std::string zb_item;
    int two_code = 0;
};

// How the values of the panel are written.
enum class value_display : std::uint8_t { decimal, two_digits, names };

struct shape_info {
    std::string file_name;
    std::string caption;
    std::string formula;  // may be empty (组选二码)
    int lo = 0;
    int hi = 0;
    value_display display = value_display::names;
};

inline constexpr const char* shape_error_text = "形态指标有误!";
inline constexpr const char* digit_shape_error_text =
    "单选、组选形态和二码是三位数字的形态，只适用于福彩3D、排列三这样的彩种；本彩种请选“常用指标及定位杀”。";

// The current shape's row. A common indicator's range is the smallest and
// largest value of its formula over the working history, its caption as
// shown_zb_item gives it and its file named by the line as written; an
// indicator that is empty or does not compile raises error with
// shape_error_text. A shape or 二码 code where digit_shapes_apply() is false
// raises error with digit_shape_error_text.
shape_info ShapeInfo(const shape_choice& choice, int game);
// The 27 value names of a shape 0..23 (fewer named, the rest empty); nothing
// for the two other modes.
std::vector<std::string> ShapeValueNames(int mode);
// A caption made a file stem: path separators become "_", cut to 30 GBK bytes
// on a character boundary (the result is UTF-8).
std::string caption_stem(std::string_view caption);

// A random formula of lo..hi: six weighted earlier sum tails and a constant,
// taken modulo the range size, plus lo. Each weight is a draw of 0..99 from gen.
std::string RandomFormula(int lo, int hi, std::mt19937& gen);

// The common-indicator list save/tdsh/xtjs_zb.txt.
std::string xtjs_zb_file();
inline constexpr std::array<const char*, 3> default_xtjs_zb_lines{"百位    z_num1", "十位    z_num2",
                                                                   "个位    z_num3"};
// Its lines, the file first written with the three defaults when missing.
// Raises io_error.
std::vector<std::string> load_xtjs_zb_list();
// An item split at its first blank: caption and formula (blanks around the
// formula removed); an item without a blank is both.
std::pair<std::string, std::string> split_zb_item(std::string_view item);

// ---------------------------------------------------------------- loading

// Where the loaders read: the scheme, base type and shape the window shows.
struct scheme_selection {
    int game = 0;
    int ddtj_type = 0;
    shape_choice shape;
};

// The formula every slot of a new hmsh or hmtd scheme file holds: one whose
// value is a number of the game on every draw (ref(z_hw,1) on a digit game,
// ref(z_num1,1) on a lotto).
std::string main_scheme_default_formula(int game);

// hmsh and hmtd (defaults written when missing), lmsh, fqtd and hmsw when
// their files exist. A file that cannot be read leaves its table as it was
// and adds its message to the result (empty when all went well).
std::string load_main_schemes(int game);
// The ddtj table of the base type, defaults written when missing.
std::string load_ddtj_schemes(int game, int type);
// The xtjs table of the shape, random formulas (from gen) written when the
// file is missing. A shape without a file name (a faulty common indicator)
// gives shape_error_text and leaves the table.
std::string load_shape_schemes(const shape_choice& choice, int game, std::mt19937& gen);

// The file a panel's table is kept in for the selection (xtjs through
// ShapeInfo, which may raise); selfsh has none here (its kill sets are files
// the user names): empty.
std::string panel_file_name(panel_kind p, const scheme_selection& sel);

// Writes the panel's table to its file (10 schemes of the slots the file
// holds: for ddtj those of the base type). Raises error.
void save_panel_schemes(panel_kind p, const scheme_selection& sel);

// The generator every new shape file draws from: seeded once.
std::mt19937& random_formula_generator();

}  // namespace luvaro
