#pragma once
// The advanced filter builders behind the rows "数据类型" and "定位匹配" of
// the page 高级条件: a list of lines, each with its sub-formula, a tolerance
// range, and what 确定 makes of them: the row's display text
// ("E|from-to," when tolerant, then every line) and one formula
// "combine_cond(sub1,...,subN,from,to)". Lines start with "K-" (保留) or
// "D-" (滤除); a 滤除 sub-formula carries "=0". Filter settings files (*.fsf)
// hold a list with its tolerance, whichever builder wrote them.
#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/number_box.h"

namespace luvaro {

// One list line and the sub-formula that tests it.
struct advanced_line {
    std::string line;
    std::string formula;
};

// The list of a builder with its tolerance controls; formulas[i] belongs to
// lines[i] (the two always have the same length).
struct advanced_list {
    std::vector<std::string> lines;
    std::vector<std::string> formulas;
    bool tolerant = false;
    std::string from = "0";  // as typed
    std::string to = "0";
    int selected = -1;  // 0-based, -1 for none

    // 添加=>: appends and selects the new line.
    void add(advanced_line l);
    // 替换>=: replaces the selected line; false without a selection.
    bool replace(advanced_line l);
    // 删除<=: removes the selected line at k; of the m lines left, the one now
    // at k is selected when k + 1 < m, else the one at k - 1 (so removing the
    // second-last selects the one before it); nothing without a selection.
    void remove_selected();
    // 全删<<
    void clear();
};

// "当前序号/总数": selected position (1-based, 0 for none) "/" count.
std::string advanced_total_text(const advanced_list& l);
// "count/count", as add, import and the match builders' replace show it.
std::string advanced_count_text(const advanced_list& l);

// What 确定 hands back: the display text and the formula; both empty for an
// empty list.
struct advanced_texts {
    std::string text;
    std::string formula;
};
advanced_texts advanced_result(const advanced_list& l);

// Why 确定 cannot close: a ticked tolerance whose bounds are not whole
// numbers with from <= to (the texts go into the formula as typed); empty
// when it can.
std::string advanced_tolerance_problem(const advanced_list& l);
// The bound advanced_tolerance_problem refuses: the first that does not read,
// else the start above the end; none when there is no problem.
enum class tolerance_bound : std::uint8_t { none, from, to };
tolerance_bound advanced_tolerance_fault(const advanced_list& l);

// The arguments of a formula that is one call "combine_cond(...)", split at
// the commas outside brackets; nullopt when the text is no such call (other
// text around it, brackets that do not match).
std::optional<std::vector<std::string>> combine_cond_arguments(std::string_view formula);

// Builds a line's sub-formula from the line alone (the builder's own
// reading); nullopt when the builder cannot read the line.
using advanced_line_formula = std::function<std::optional<std::string>(std::string_view line)>;

// The list a row's texts give when its builder opens. The tolerance comes
// from the "E|from-to," prefix (without it the box is unticked and from/to
// stay as given in `keep`). Lines are the ";"-ended pieces of the rest. The
// sub-formulas are the arguments of the combine_cond formula; when it is no
// such call or holds another number of sub-formulas than there are lines, the
// note says so and every sub-formula is made again from its line (a line the
// builder cannot read is dropped and named in the note).
struct advanced_reading {
    advanced_list list;
    std::string note;  // empty when the texts agreed
};
advanced_reading read_advanced_texts(std::string_view text, std::string_view formula, const advanced_list& keep,
                                     const advanced_line_formula& rebuild);

// ---------------------------------------------------------------- filter settings files

// The bytes of a *.fsf: N, then each line and its sub-formula, "1" or "0"
// for the tolerance box, from and to; GBK, every line ended by CR LF.
std::string format_filter_settings(const advanced_list& l);
// Reads a *.fsf whole; a file that is not such a file is refused with a
// message naming the file and the line (nothing of it taken).
std::expected<advanced_list, std::string> parse_filter_settings(std::string_view bytes, const std::string& name);
std::expected<advanced_list, std::string> read_filter_settings(const std::string& path);
// Writes atomically; io_error when it cannot be written.
void write_filter_settings(const std::string& path, const advanced_list& l);
// The saved name: ".fsf" appended unless it contains ".fsf".
std::string filter_settings_file_name(std::string name);

// ---------------------------------------------------------------- number boxes

// ---------------------------------------------------------------- 数据类型

struct datastyle_choice {
    bool retain = true;
    int type = 0;              // index into number_type_names()
    std::vector<bool> ticked;  // one per class of the type
};

// The classes of type t (empty for an unknown type).
std::vector<std::string> datastyle_classes(int type);
// The line and sub-formula of the choice; nullopt when no class is ticked.
std::optional<advanced_line> datastyle_line(const datastyle_choice& c);
// A list line read back: sense from the first character, the type by its
// caption (an unknown caption keeps current_type), a class ticked when its
// caption occurs after the first ":".
datastyle_choice read_datastyle_line(std::string_view line, int current_type);
// The sub-formula a line gives on its own (nullopt: unknown type or no class).
std::optional<std::string> datastyle_line_formula(std::string_view line);
// 过滤助手: the classification of the type, and the view's title
// "基本类型(1:ABB;2:ABA;...)".
std::string datastyle_helper_formula(int type);
std::string datastyle_helper_title(int type);

// ---------------------------------------------------------------- 定位匹配

// The highest match count 定位匹配 and 自由匹配 offer: one per position the
// play way takes (at most 3); a higher count no bet can reach.
int advanced_match_count_max();

struct dwpp_choice {
    bool retain = true;
    std::string bai, shi, ge;       // the edits as typed
    std::array<bool, 4> counts{};   // match counts 0..3
};

// The numbers of a position's text, ascending: on a game whose numbers stay
// below 10 the digits 0..9 that occur in it; where they reach 10 its whole
// words that are numbers of the game.
std::vector<int> position_digits(std::string_view text);
// "<box>号码中的“w”写了不止一次…" for the first number written twice in a
// position's text (a digit game's digits each count, a lotto's whole
// words); empty when none is.
std::string repeated_position_number(std::string_view text, std::string_view box);
// 反选: the game's numbers that the text does not hold, as a box writes them.
std::string inverted_digits(std::string_view text);
// 全选: every number of the game, as a box writes them.
std::string all_position_numbers();
// The text a position edit keeps: ";", "," and ":" would split its line when
// it is read back, and a backslash would keep the row out of a condition set file.
std::string position_edit_text(std::string_view typed);
// The names of the position boxes the play way has, in order: the first
// three of its positions (game_position_names), "23" giving 十位 and 个位.
// A box past them is not shown and matches nothing.
std::vector<std::string> dwpp_box_names();
// The first problem of an add (replace false) or replace: an edit of a
// position the play way has that is empty or holds anything but numbers of
// the game (read_number_box), or no match count; empty when none.
std::string dwpp_problem(const dwpp_choice& c, bool replace);
advanced_line dwpp_line(const dwpp_choice& c);
dwpp_choice read_dwpp_line(std::string_view line);
// The sub-formula a line gives on its own (nullopt: no ":" or no count).
std::optional<std::string> dwpp_line_formula(std::string_view line);
// 过滤助手: the number of matching positions, titled "定位匹配(bai,shi,ge)".
std::string dwpp_helper_formula(const dwpp_choice& c);
std::string dwpp_helper_title(const dwpp_choice& c);

// 导入文件: one line per bet of a bet list file, read as 载入组号 reads it
// (read_digit_bet_line: each run of exactly as many digits as the play way
// has boxes is a bet, "3-9-1" one too). No count ticked or a line that gives no bet is refused with a
// message (naming the line), and then nothing is imported; so is a file of
// more than 3,000 bets. Blank lines are skipped.
std::expected<std::vector<advanced_line>, std::string> dwpp_import(std::string_view bytes, const std::string& name,
                                                                    const std::array<bool, 4>& counts, bool retain);
std::expected<std::vector<advanced_line>, std::string> dwpp_import_file(const std::string& path,
                                                                         const std::array<bool, 4>& counts,
                                                                         bool retain);


// ---------------------------------------------------------------- 自由匹配

struct zypp_choice {
    bool retain = true;
    bool cumulative = true;           // 累加 (flag "0"); 不累加 is flag "1"
    std::array<bool, 10> digits{};    // the group
    std::array<bool, 4> counts{};     // match counts 0..3
};

// The first problem of an add (replace false) or replace: no digit or no
// match count; empty when none.
std::string zypp_problem(const zypp_choice& c, bool replace);
// "K-0|0369:1,2;" with in(e_whzh(0,0,0,3,6,9),1,2); "=0" for 滤除.
advanced_line zypp_line(const zypp_choice& c);
zypp_choice read_zypp_line(std::string_view line);
// The sub-formula a line gives on its own, its digits in the line's order
// (an imported bet keeps its order); nullopt: no "|" or ":", no count, or a
// group holding other characters than digits.
std::optional<std::string> zypp_line_formula(std::string_view line);
// 过滤助手: the hit count e_whzh(0,flag,digits...), titled "自由匹配(flag|digits)".
std::string zypp_helper_formula(const zypp_choice& c);
std::string zypp_helper_title(const zypp_choice& c);
// 导入文件: one line per line of a bet list, the bet's characters as the
// group in the bet's order; an empty line is a group without digits. No count
// ticked, a line holding anything but digits (blanks around it aside) or a file
// of more than 3,000 lines is refused with a message and nothing is imported.
std::expected<std::vector<advanced_line>, std::string> zypp_import(std::string_view bytes, const std::string& name,
                                                                    const std::array<bool, 4>& counts, bool retain,
                                                                    bool cumulative);
std::expected<std::vector<advanced_line>, std::string> zypp_import_file(const std::string& path,
                                                                         const std::array<bool, 4>& counts,
                                                                         bool retain, bool cumulative);

// ---------------------------------------------------------------- 二码过滤

// The types, by the working positions they read: 0 the first and second
// (z_num1, z_num2), 1 the second and third, 2 the first and third, 3 组选二码
// (pairs among all the play way's digits). A line keeps the index.
// The types the play way in force can mean, in that order: a positional pair
// only where the play way takes both of its positions (of its first three),
// 组选二码 where it takes two or more.
std::vector<int> twomgl_types();
// A type's name, its positions named by game_positions: "百、十位二码" on
// 福彩3D's 123, "十、个位二码" for type 0 under "23", "组选二码"; empty for a
// type the play way cannot mean.
std::string twomgl_type_name(int type);
// The values a type offers, as two-digit numbers: 0..99, or for 组选二码 the
// 55 whose units digit is not below their tens digit; empty for another type.
std::vector<int> twomgl_values(int type);
// The hit counts a type offers: 0 and 1; for 组选二码 0 up to the pairs the
// play way's digits hold (one under two positions, three under three).
int twomgl_count_max(int type);

struct twomgl_choice {
    int type = 0;
    std::vector<int> values;        // ticked, in list order
    std::array<bool, 4> counts{};   // hit counts 0..3
};

std::string twomgl_problem(const twomgl_choice& c, bool replace);
// "0|12,34:1;" with in(in(z_num1%10*10+z_num2%10,12,34),1).
advanced_line twomgl_line(const twomgl_choice& c);
// A line read back; values and counts outside what its type offers are left
// out. type is -1 when the line names no type.
twomgl_choice read_twomgl_line(std::string_view line);
std::optional<std::string> twomgl_line_formula(std::string_view line);
// 过滤助手: the inner test (1 or 0) or e_zx2m(...) (hit count), titled
// "二码过滤(type|values)".
std::string twomgl_helper_formula(const twomgl_choice& c);
std::string twomgl_helper_title(const twomgl_choice& c);
// ［匹配选择］ digit d (0..9): the values of the type whose two-digit text
// holds d.
std::vector<int> twomgl_values_with_digit(int type, int d);
// The items of 尾数: "选号" first (it changes nothing), then the 14 classes.
std::span<const std::string_view> tail_class_names();
// Whether the units digit u (0..9) is in class k (1..14 of tail_class_names).
bool in_tail_class(int k, int u);

}  // namespace luvaro
