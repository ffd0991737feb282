/*
 * Turns the choices made in four condition builders (number class, position match, free match,
 * two-code filter) into pairs of a readable line ending in ";" and an indicator formula, and reads
 * such lines back. An advanced_list holds the pairs as two parallel vectors; advanced_result joins
 * them into one text and one combine_cond( formula, and read_advanced_texts takes both apart
 * again, rebuilding formulas from the lines when the two do not fit. Filter settings files store
 * the same list in GBK, and the imports make one line for each bet of a file. Which positions and
 * numbers are offered follows the current game's globals.
 */
#include "combination/advanced_builders.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>

#include "analysis/indicator_lines.h"  // split_text_lines
#include "combination/result_list.h"
#include "data/collections.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "indicators/builtin_indicators.h"
#include "indicators/indicator_codes.h"
#include "indicators/indicator_patterns.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace {

// Shared by advanced_result, which writes it, and combine_cond_arguments, which looks for it, so
// the two stay in step.
constexpr std::string_view cond_prefix = "combine_cond(";
constexpr std::string_view replacement_character = "\xEF\xBF\xBD";
// A settings file or bet list is a few thousand lines; anything far larger is
// no such file.
constexpr std::size_t max_file_bytes = 16u << 20;
// Limits the condition count a settings file may announce, before that count is used to work out
// how many rows are needed.
constexpr std::int32_t max_list_lines = 100000;
// A three-digit game has 1,000 different bets; an imported row of 3,000 lines
// (about 70 bytes each) still fits a line of a condition set file.
constexpr std::size_t max_import_bets = 3000;

// Strips spaces and tabs but not line ends. The result is a view into the caller's text and must
// not outlive it.
std::string_view trim_view(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Blanks around the number are allowed. Several callers test v against an upper bound and then use
// it as an array index, so they depend on small_whole_number refusing negative numbers.
bool whole_number(std::string_view s, std::int64_t& v) { return small_whole_number(trim_view(s), v); }

// A removing condition is the retaining formula compared with 0: "in(x,1)" becomes "in(x,1)=0",
// which holds exactly where the first gives 0.
std::string sense_suffix(bool retain) { return retain ? "" : "=0"; }

// The line number is 1-based, so callers add 1 to their row index.
std::string line_message(const std::string& name, std::size_t line, const std::string& why) {
    return "文件" + name + "第" + std::to_string(line) + "行" + why;
}

// The text of a file read whole, decoded; a message when it cannot be.
std::expected<std::string, std::string> decoded_file_text(std::string_view bytes, const std::string& name) {
    // Tested here as well as in read_bounded, because the parse and import functions can be handed
    // bytes directly. The shift turns 16u << 20 back into 16 for the message.
    if (bytes.size() > max_file_bytes)
        return std::unexpected("文件" + name + "过大（最多" + std::to_string(max_file_bytes >> 20) + "MB）。");
    // A zero byte is refused before decoding, so a binary file gets its own message instead of a
    // complaint about its encoding.
    if (bytes.find('\0') != std::string_view::npos) return std::unexpected("文件" + name + "中有空字符，不是文本文件。");
    std::string text = gbk_to_utf8(bytes);
    // Relies on gbk_to_utf8 putting U+FFFD where bytes do not decode; one such character anywhere
    // refuses the whole file.
    if (text.find(replacement_character) != std::string::npos)
        return std::unexpected("文件" + name + "不是GBK编码的文本。");
    return text;
}

// Brings both ways a read can fail, an empty optional for a file over the limit and a thrown
// error, into one message for the caller. Exceptions of other types pass through.
std::expected<std::string, std::string> read_bounded(const std::string& path) {
    try {
        std::optional<std::string> bytes = read_file_at_most(path, max_file_bytes);
        if (!bytes) return std::unexpected("文件" + path + "过大（最多" + std::to_string(max_file_bytes >> 20) + "MB）。");
        return std::move(*bytes);
    } catch (const error& e) {
        return std::unexpected(std::string(e.what()));
    }
}

// For "z_num1" and the digits 1 and 2 this gives "in(z_num1,1,2)"; with no digits it gives
// "in(z_num1)".
std::string in_digits(std::string_view value, std::span<const int> digits) {
    std::string s = "in(" + std::string(value);
    for (int d : digits) {
        s += ',';
        s += std::to_string(d);
    }
    s += ')';
    return s;
}

// The boxes the play way has: a box past its positions matches nothing and is
// left out.
std::string match_sum(std::string_view bai, std::string_view shi, std::string_view ge) {
    // The array has three entries and dwpp_box_names returns at most three names, which keeps k in
    // range below.
    const std::array<std::string_view, 3> texts{bai, shi, ge};
    std::string s;
    for (std::size_t k = 0; k < dwpp_box_names().size(); ++k) {
        if (!s.empty()) s += "+";
        // One test for each box, joined with "+", so the sum counts the positions that match. On a
        // three-position digit game "12", "5" and "" give
        // "in(z_num1,1,2)+in(z_num2,5)+in(z_num3)".
        s += in_digits("z_num" + std::to_string(k + 1), position_digits(texts[k]));
    }
    return s;
}

// Ticks on 1 and 2 give "1,2". An empty result means nothing is ticked, and the callers use it as
// that test.
std::string count_part(const std::array<bool, 4>& counts) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        if (counts[static_cast<std::size_t>(i)]) {
            if (!s.empty()) s += ",";
            s += std::to_string(i);
        }
    return s;
}

}  // namespace

// ---------------------------------------------------------------- the list

void advanced_list::add(advanced_line l) {
    // Line and formula go in together: the same index in both vectors is one condition, and the
    // other methods depend on the two having equal length.
    lines.push_back(std::move(l.line));
    formulas.push_back(std::move(l.formula));
    selected = static_cast<int>(lines.size()) - 1;
}

// Returns false and leaves the list as it was when no valid line is selected; otherwise the
// selection stays on the replaced line.
bool advanced_list::replace(advanced_line l) {
    if (selected < 0 || selected >= static_cast<int>(lines.size())) return false;
    lines[static_cast<std::size_t>(selected)] = std::move(l.line);
    formulas[static_cast<std::size_t>(selected)] = std::move(l.formula);
    return true;
}

void advanced_list::remove_selected() {
    const int n = static_cast<int>(lines.size());
    const int k = selected;
    // With -1, or an index past the end, nothing is removed, so erase is not given an iterator
    // outside the vectors.
    if (k < 0 || k >= n) return;
    lines.erase(lines.begin() + k);
    formulas.erase(formulas.begin() + k);
    const int m = n - 1;
    selected = m == 0 ? -1 : (k + 1 < m ? k : k - 1);
}

void advanced_list::clear() {
    lines.clear();
    formulas.clear();
    selected = -1;
}

// selected is 0-based and -1 for none, so adding 1 shows "2/5" for the second of five lines and
// "0/5" when none is selected.
std::string advanced_total_text(const advanced_list& l) {
    return std::to_string(l.selected + 1) + "/" + std::to_string(l.lines.size());
}

std::string advanced_count_text(const advanced_list& l) {
    return std::to_string(l.lines.size()) + "/" + std::to_string(l.lines.size());
}

// Two lines with tolerance 1 to 2 give the text "E|1-2," followed by both lines, and the formula
// "combine_cond(f1,f2,1,2)". Without tolerance the prefix is left out and the formula ends in
// "0,0)". The bounds are written unchecked, so advanced_tolerance_problem has to be asked first.
advanced_texts advanced_result(const advanced_list& l) {
    // An empty list gives two empty texts rather than a combine_cond call with nothing but bounds
    // in it.
    if (l.lines.empty()) return {};
    advanced_texts r;
    const std::string from(trim_view(l.from));
    const std::string to(trim_view(l.to));
    if (l.tolerant) r.text = "E|" + from + "-" + to + ",";
    r.formula = std::string(cond_prefix);
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        r.text += l.lines[i];
        r.formula += l.formulas[i] + ",";
    }
    r.formula += l.tolerant ? from + "," + to + ")" : "0,0)";
    return r;
}

// Returns an empty string when there is nothing to report. With tolerance off or no lines the
// typed bounds are not used by advanced_result, so whatever they hold is accepted.
std::string advanced_tolerance_problem(const advanced_list& l) {
    if (!l.tolerant || l.lines.empty()) return {};
    std::int64_t from = 0, to = 0;
    if (!whole_number(l.from, from) || !whole_number(l.to, to)) return "本级容错的两个值必须是不小于0的整数!";
    if (from > to) return "本级容错的起始值不能大于结束值!";
    return {};
}

// Names the box to mark, testing in the same order as advanced_tolerance_problem. When both bounds
// read as numbers, the remaining fault is from > to, and that is shown on the first box.
tolerance_bound advanced_tolerance_fault(const advanced_list& l) {
    if (advanced_tolerance_problem(l).empty()) return tolerance_bound::none;
    std::int64_t v = 0;
    if (!whole_number(l.from, v)) return tolerance_bound::from;
    if (!whole_number(l.to, v)) return tolerance_bound::to;
    return tolerance_bound::from;
}

// Splits the call at the commas outside inner brackets: "combine_cond(in(a,1),0,0)" gives
// "in(a,1)", "0" and "0". Returns nullopt when the prefix is missing, the closing bracket is
// missing or text follows it. The arguments keep their blanks.
std::optional<std::vector<std::string>> combine_cond_arguments(std::string_view formula) {
    formula = trim_view(formula);
    if (!formula.starts_with(cond_prefix)) return std::nullopt;
    std::vector<std::string> args;
    int depth = 0;
    std::size_t start = cond_prefix.size();
    for (std::size_t p = start; p < formula.size(); ++p) {
        const char c = formula[p];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) {
                // The call's own bracket: it must end the text.
                if (p + 1 != formula.size()) return std::nullopt;
                args.emplace_back(formula.substr(start, p - start));
                // "combine_cond()" would otherwise yield one blank argument; it is taken as a call
                // with none.
                if (args.size() == 1 && trim_view(args.front()).empty()) args.clear();
                return args;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            args.emplace_back(formula.substr(start, p - start));
            start = p + 1;
        }
    }
    // Reached when the text ends before the call's own bracket is closed.
    return std::nullopt;
}

// The reverse of advanced_result. Lines come from the text and formulas from the combine_cond
// call; if their numbers disagree, the lines win and rebuild makes each formula anew. The note is
// empty unless that happened.
advanced_reading read_advanced_texts(std::string_view text, std::string_view formula, const advanced_list& keep,
                                     const advanced_line_formula& rebuild) {
    advanced_reading r;
    advanced_list& l = r.list;
    // The bounds of keep stay in the list when the text carries no "E|" part, though tolerant is
    // then not switched on here.
    l.from = keep.from;
    l.to = keep.to;
    std::string_view t = text;
    // "E|1-2,K-..." gives from "1" and to "2", and the lines start after the comma. Without a dash
    // the whole range goes to from and to is left empty. An "E|" with no comma behind it is not
    // read as a tolerance.
    if (const std::size_t p = t.find("E|"); p != std::string_view::npos) {
        const std::size_t c = t.find(',', p);
        if (c != std::string_view::npos) {
            const std::string_view range = t.substr(p + 2, c - p - 2);
            const std::size_t dash = range.find('-');
            l.from = std::string(range.substr(0, dash));
            l.to = dash == std::string_view::npos ? std::string() : std::string(range.substr(dash + 1));
            l.tolerant = true;
            t = t.substr(c + 1);
        }
    }
    // Cuts at each ";" and puts it back, so a last piece without one gains it. Empty pieces, as in
    // ";;", are skipped.
    for (std::size_t start = 0; start < t.size();) {
        std::size_t semi = t.find(';', start);
        if (semi == std::string_view::npos) semi = t.size();
        if (semi > start) l.lines.push_back(std::string(t.substr(start, semi - start)) + ";");
        start = semi + 1;
    }
    const std::optional<std::vector<std::string>> args = combine_cond_arguments(formula);
    // The 2 stands for the tolerance bounds that advanced_result writes after the formulas. Two
    // lines therefore need four arguments. The comparison is by number alone; the formulas
    // themselves are taken as they stand.
    if (args && args->size() == l.lines.size() + 2) {
        l.formulas.assign(args->begin(), args->end() - 2);
        return r;
    }
    // With no lines and no formula there is nothing out of step, so the empty list is returned
    // without a note.
    if (l.lines.empty() && trim_view(formula).empty()) return r;
    r.note = "条件公式与条件列表不符，已按列表中的每个条件重新生成公式。";
    std::vector<std::string> kept;
    std::string dropped;
    for (const std::string& line : l.lines) {
        // rebuild may be empty; then no line gets a formula and all of them end up in the note as
        // dropped.
        std::optional<std::string> f = rebuild ? rebuild(line) : std::nullopt;
        if (!f) {
            if (!dropped.empty()) dropped += ' ';
            dropped += line;
            continue;
        }
        kept.push_back(line);
        l.formulas.push_back(std::move(*f));
    }
    // Lines without a formula have to leave the list too, or the two vectors would no longer match
    // index by index.
    l.lines = std::move(kept);
    if (!dropped.empty()) r.note += "无法识别的条件已略去：" + dropped;
    return r;
}

// ---------------------------------------------------------------- filter settings files

std::string format_filter_settings(const advanced_list& l) {
    // The layout is the count, then a line and its formula for each condition, then the tolerance
    // flag, from and to. One condition thus takes 1 + 2 + 3 = 6 rows.
    std::string text = std::to_string(l.lines.size()) + "\r\n";
    for (std::size_t i = 0; i < l.lines.size(); ++i) text += l.lines[i] + "\r\n" + l.formulas[i] + "\r\n";
    text += std::string(l.tolerant ? "1" : "0") + "\r\n" + l.from + "\r\n" + l.to + "\r\n";
    return utf8_to_gbk(text);
}

// Reads the layout of format_filter_settings and returns either a complete list or a message, not
// a partly filled one. Rows after the last expected one are ignored.
std::expected<advanced_list, std::string> parse_filter_settings(std::string_view bytes, const std::string& name) {
    const auto text = decoded_file_text(bytes, name);
    if (!text) return std::unexpected(text.error());
    const std::vector<std::string> rows = split_text_lines(*text);
    if (rows.empty()) return std::unexpected("文件" + name + "是空的，不是过滤设置文件。");
    std::int64_t n = 0;
    // The limit is checked before needed is computed, so a huge count cannot overflow it; a count
    // over the limit gets the same message as one that is no number.
    if (!whole_number(rows[0], n) || n > max_list_lines)
        return std::unexpected(line_message(name, 1, "的条件个数“" + rows[0] + "”不是整数。"));
    // One count row, two rows for each condition and three closing rows: n = 2 needs 8. After this
    // check the fixed indexes below stay inside rows.
    const std::size_t needed = 1 + 2 * static_cast<std::size_t>(n) + 3;
    if (rows.size() < needed)
        return std::unexpected("文件" + name + "只有" + std::to_string(rows.size()) + "行，" + std::to_string(n) +
                               "个条件需要" + std::to_string(needed) + "行。");
    advanced_list l;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        const std::string& line = rows[1 + 2 * i];
        // The lines are later joined without any other separator and split again at ";". A second
        // ";" inside one would turn it into two conditions and put the formulas out of step.
        if (line.empty() || line.back() != ';' || line.find(';') + 1 != line.size())
            return std::unexpected(line_message(name, 2 + 2 * i, "的条件不是以唯一的“;”结尾。"));
        l.lines.push_back(line);
        l.formulas.push_back(rows[2 + 2 * i]);
    }
    // Index of the first row after the conditions; for n = 2 it is 5.
    const std::size_t tail = 1 + 2 * static_cast<std::size_t>(n);
    // Any value but "1" reads as off. The bounds are taken over as text and are judged by
    // advanced_tolerance_problem, not here.
    l.tolerant = rows[tail] == "1";
    l.from = rows[tail + 1];
    l.to = rows[tail + 2];
    return l;
}

std::expected<advanced_list, std::string> read_filter_settings(const std::string& path) {
    const auto bytes = read_bounded(path);
    if (!bytes) return std::unexpected(bytes.error());
    return parse_filter_settings(*bytes, path);
}

// Unlike reading, a failure is not turned into a message: an exception from write_file_atomic goes
// on to the caller.
void write_filter_settings(const std::string& path, const advanced_list& l) {
    write_file_atomic(path, format_filter_settings(l));
}

std::string filter_settings_file_name(std::string name) {
    if (name.find(".fsf") == std::string::npos) name += ".fsf";
    return name;
}

// ---------------------------------------------------------------- 数据类型

std::vector<std::string> datastyle_classes(int type) {
    // A type outside the table gives an empty list. Callers rely on this: datastyle_line finds
    // nothing ticked for such a type, and read_datastyle_line may pass -1.
    std::vector<std::string> out;
    if (type < 0 || type >= static_cast<int>(number_type_names().size())) return out;
    for (std::string_view c : number_type_value_names(type)) out.emplace_back(c);
    return out;
}

// Returns nullopt when no class is ticked. The codes are the 1-based places of the classes, so
// ticks on the first and third of type 0 give "in(e_3zbtz(z_num1,z_num2,z_num3,0),1,3)", with "=0"
// added for a removing condition.
std::optional<advanced_line> datastyle_line(const datastyle_choice& c) {
    const std::vector<std::string> classes = datastyle_classes(c.type);
    std::string names, codes;
    for (std::size_t i = 0; i < classes.size() && i < c.ticked.size(); ++i) {
        if (!c.ticked[i]) continue;
        if (!names.empty()) names += ',';
        names += classes[i];
        // codes begins with a comma, because it is appended straight after the helper call.
        codes += ',';
        codes += std::to_string(i + 1);
    }
    if (names.empty()) return std::nullopt;
    advanced_line l;
    // The type is a valid index here: names can only be filled when datastyle_classes knew the
    // type.
    l.line = std::string(c.retain ? "K-" : "D-") + std::string(number_type_names()[static_cast<std::size_t>(c.type)]) +
             ":" + names + ";";
    l.formula = "in(" + datastyle_helper_formula(c.type) + codes + ")" + sense_suffix(c.retain);
    return l;
}

// Restores the choices from a stored line. An unknown caption keeps current_type, and ticked gets
// one entry for each class of the resulting type.
datastyle_choice read_datastyle_line(std::string_view line, int current_type) {
    datastyle_choice c;
    c.retain = !line.starts_with("D");
    c.type = current_type;
    const std::size_t colon = line.find(':');
    std::string_view caption;
    // The caption starts after the two characters "K-" or "D-". Requiring the colon at 2 or later
    // keeps colon - 2 from wrapping below zero.
    if (line.size() >= 2 && (colon == std::string_view::npos || colon >= 2))
        caption = line.substr(2, colon == std::string_view::npos ? std::string_view::npos : colon - 2);
    const auto names = number_type_names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == caption) {
            c.type = static_cast<int>(i);
            break;
        }
    const std::string_view values = colon == std::string_view::npos ? std::string_view{} : line.substr(colon + 1);
    for (const std::string& cls : datastyle_classes(c.type)) c.ticked.push_back(values.find(cls) != std::string_view::npos);
    return c;
}

std::optional<std::string> datastyle_line_formula(std::string_view line) {
    // -1 serves as the mark for an unknown caption: it survives only when no type name matched.
    const datastyle_choice c = read_datastyle_line(line, -1);
    if (c.type < 0) return std::nullopt;
    const std::optional<advanced_line> l = datastyle_line(c);
    if (!l) return std::nullopt;
    return l->formula;
}

std::string datastyle_helper_formula(int type) {
    return "e_3zbtz(z_num1,z_num2,z_num3," + std::to_string(type) + ")";
}

// Lists the classes with the same 1-based numbers that datastyle_line writes into its formula, so
// the title explains the values the helper is compared with.
std::string datastyle_helper_title(int type) {
    const std::vector<std::string> classes = datastyle_classes(type);
    if (classes.empty()) return {};
    std::string s = std::string(number_type_names()[static_cast<std::size_t>(type)]) + "(";
    for (std::size_t i = 0; i < classes.size(); ++i) s += std::to_string(i + 1) + ":" + classes[i] + ";";
    return s + ")";
}

// ---------------------------------------------------------------- 定位匹配

namespace {

// The game's numbers: 0..9 on a digit game, main_min..main_max on a lotto.
int game_lowest() { return main_max >= 10 ? main_min : 0; }
// Must test main_max the same way as game_lowest, or the two ends would belong to different kinds
// of game. Elsewhere a result below 10 is the test for a digit game.
int game_highest() { return main_max >= 10 ? main_max : 9; }

}  // namespace

// Returns the numbers in ascending order without repeats; inverted_digits needs that order. On a
// digit game every digit found in the text counts, so "5 2 2" gives 2 and 5.
std::vector<int> position_digits(std::string_view text) {
    std::vector<int> out;
    if (game_highest() < 10) {
        for (int d = 0; d <= 9; ++d)
            if (text.find(static_cast<char>('0' + d)) != std::string_view::npos) out.push_back(d);
        return out;
    }
    std::string word;
    const auto flush = [&] {
        std::int64_t v = 0;
        // Words that are no number or lie outside the game's range are dropped without a message;
        // dwpp_problem is where a box is checked and its error reported.
        if (whole_number(word, v) && v >= game_lowest() && v <= game_highest()) out.push_back(static_cast<int>(v));
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == ',' || c == '\t')
            flush();
        else
            word += c;
    }
    // The last number has no separator after it, so it has to be taken here.
    flush();
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Returns a message for the first number written twice, or an empty string. position_digits cannot
// show this, since it removes repeats.
std::string repeated_position_number(std::string_view text, std::string_view box) {
    const bool digits = game_highest() < 10;
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        // a digit game's box holds digits written together, a lotto's numbers apart
        const bool apart = c == ' ' || c == '\t' || (!digits && c == ',');
        if (!apart) word += c;
        // On a digit game every character is closed off as its own word. A comma there becomes a
        // word too, fails to read as a number and is passed over below.
        if ((apart || digits) && !word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<std::int64_t> seen;
    // Compares values rather than spellings. Words that do not read as numbers are left for other
    // checks.
    for (const std::string& w : words) {
        std::int64_t v = 0;
        if (!whole_number(w, v)) continue;
        if (std::find(seen.begin(), seen.end(), v) != seen.end())
            return std::string(box) + "号码中的“" + w + "”写了不止一次，请重新输入。";
        seen.push_back(v);
    }
    return {};
}

// On a digit game "013" gives 2 and 4 to 9; an empty box gives all the numbers. Going up from the
// lowest number keeps the result in order.
std::string inverted_digits(std::string_view text) {
    const std::vector<int> held = position_digits(text);
    std::vector<int> rest;
    for (int v = game_lowest(); v <= game_highest(); ++v)
        if (!std::binary_search(held.begin(), held.end(), v)) rest.push_back(v);
    return number_box_text(rest, game_highest());
}

std::string all_position_numbers() {
    std::vector<int> all;
    for (int v = game_lowest(); v <= game_highest(); ++v) all.push_back(v);
    return number_box_text(all, game_highest());
}

// ";", "," and ":" separate the parts of a stored line. Left inside a box, one of them would shift
// the boxes or counts when read_dwpp_line takes the line apart.
std::string position_edit_text(std::string_view typed) {
    std::string s;
    for (char c : typed)
        if (c != ';' && c != ',' && c != ':' && c != '\\') s += c;
    return s;
}

// At most three boxes are compared, so no more than three can match, and on a shorter play way no
// more than its positions.
int advanced_match_count_max() { return std::clamp(position_count, 0, 3); }

// Cut to three because a dwpp_choice holds three texts. Other functions index arrays of three by
// the number of these names, so the cut also protects them.
std::vector<std::string> dwpp_box_names() {
    std::vector<std::string> names = game_position_names();
    if (names.size() > 3) names.resize(3);
    return names;
}

// Returns the first fault found, boxes before counts, or an empty string. replace only picks the
// wording.
std::string dwpp_problem(const dwpp_choice& c, bool replace) {
    const std::array<const std::string*, 3> texts{&c.bai, &c.shi, &c.ge};
    const std::vector<std::string> boxes = dwpp_box_names();
    for (std::size_t k = 0; k < boxes.size(); ++k)
        if (auto numbers = read_number_box(*texts[k], boxes[k], game_lowest(), game_highest()); !numbers)
            return numbers.error();
    if (count_part(c.counts).empty()) return replace ? "替换条件前须选择好匹配个数!" : "添加条件前须选择好匹配个数!";
    return {};
}

// With boxes "12", "5", "" and counts 1 and 2 on a three-position digit game, the line is
// "K-12,5,:1,2;" and the formula "in(in(z_num1,1,2)+in(z_num2,5)+in(z_num3),1,2)". At least one
// count must be ticked, which dwpp_problem checks.
advanced_line dwpp_line(const dwpp_choice& c) {
    const std::string counts = count_part(c.counts);
    advanced_line l;
    l.line = std::string(c.retain ? "K-" : "D-") + c.bai + "," + c.shi + "," + c.ge + ":" + counts + ";";
    l.formula = "in(" + match_sum(c.bai, c.shi, c.ge) + "," + counts + ")" + sense_suffix(c.retain);
    return l;
}

dwpp_choice read_dwpp_line(std::string_view line) {
    dwpp_choice c;
    c.retain = !line.starts_with("D");
    std::string_view body = line.size() >= 2 ? line.substr(2) : std::string_view{};
    if (body.ends_with(";")) body.remove_suffix(1);
    const std::size_t colon = body.find(':');
    const std::string_view positions = body.substr(0, colon);
    const std::string_view counts = colon == std::string_view::npos ? std::string_view{} : body.substr(colon + 1);
    std::array<std::string*, 3> edits{&c.bai, &c.shi, &c.ge};
    std::size_t start = 0;
    for (std::string* e : edits) {
        // The text ran out, so the boxes not reached yet stay empty.
        if (start > positions.size()) break;
        const std::size_t comma = positions.find(',', start);
        *e = std::string(positions.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        // One past the end marks that no comma was left. A start equal to the size still means an
        // empty last box, as in "12,5,".
        start = comma == std::string_view::npos ? positions.size() + 1 : comma + 1;
    }
    for (std::size_t start2 = 0; start2 <= counts.size();) {
        std::size_t comma = counts.find(',', start2);
        if (comma == std::string_view::npos) comma = counts.size();
        std::int64_t v = 0;
        // The bound of 3 fits the four entries of counts. Unreadable or larger values are skipped.
        if (whole_number(counts.substr(start2, comma - start2), v) && v <= 3) c.counts[static_cast<std::size_t>(v)] = true;
        start2 = comma + 1;
    }
    return c;
}

// Reads the line into choices and writes them out again, so a rebuilt formula has the form of a
// newly made one. Needs a ":" and at least one usable count.
std::optional<std::string> dwpp_line_formula(std::string_view line) {
    if (line.find(':') == std::string_view::npos) return std::nullopt;
    const dwpp_choice c = read_dwpp_line(line);
    if (count_part(c.counts).empty()) return std::nullopt;
    return dwpp_line(c).formula;
}

std::string dwpp_helper_formula(const dwpp_choice& c) { return match_sum(c.bai, c.shi, c.ge); }

std::string dwpp_helper_title(const dwpp_choice& c) { return "定位匹配(" + c.bai + "," + c.shi + "," + c.ge + ")"; }

// Makes one condition for each bet, all with the same counts and sense. One bad row or too many
// bets refuses the whole file, so the caller is not left with part of it.
std::expected<std::vector<advanced_line>, std::string> dwpp_import(std::string_view bytes, const std::string& name,
                                                                    const std::array<bool, 4>& counts, bool retain) {
    const std::string count_text = count_part(counts);
    if (count_text.empty()) return std::unexpected("导入文件前请先选择好匹配个数!");
    const auto text = decoded_file_text(bytes, name);
    if (!text) return std::unexpected(text.error());
    const std::vector<std::string> rows = split_text_lines(*text);
    // The bets as 载入组号 reads a bet list: each run of exactly as many digits
    // as the play way has boxes, so a bet never names a position it lacks.
    const std::size_t boxes = dwpp_box_names().empty() ? 3 : dwpp_box_names().size();
    std::vector<combination_entry> bets;
    std::size_t count = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto read = read_digit_bet_line(rows[i], static_cast<std::int32_t>(boxes));
        if (!read) return std::unexpected(line_message(name, i + 1, read.error() + "，文件未导入。"));
        // The count goes on past the limit while bets are no longer stored. The message can then
        // give the full number without the vector growing further.
        count += read->size();
        if (count <= max_import_bets) bets.insert(bets.end(), read->begin(), read->end());
    }
    if (count > max_import_bets)
        return std::unexpected("文件" + name + "有" + std::to_string(count) + "注，最多导入" +
                               std::to_string(max_import_bets) + "注，文件未导入。");
    std::vector<advanced_line> out;
    for (const combination_entry& bet : bets) {
        dwpp_choice c;
        c.counts = counts;
        c.retain = retain;
        const std::array<std::string*, 3> edits{&c.bai, &c.shi, &c.ge};
        // Each digit of the bet becomes the text of one box: 358 on three boxes gives "3", "5" and
        // "8". With two boxes the third text stays empty.
        for (std::size_t k = 0; k < boxes; ++k) *edits[k] = std::string(1, static_cast<char>('0' + bet[k]));
        out.push_back(dwpp_line(c));
    }
    return out;
}

std::expected<std::vector<advanced_line>, std::string> dwpp_import_file(const std::string& path,
                                                                         const std::array<bool, 4>& counts,
                                                                         bool retain) {
    // Tested before the file is opened, so a missing choice is reported even when the file could
    // not be read.
    if (count_part(counts).empty()) return std::unexpected("导入文件前请先选择好匹配个数!");
    const auto bytes = read_bounded(path);
    if (!bytes) return std::unexpected(bytes.error());
    return dwpp_import(*bytes, path, counts, retain);
}

// ---------------------------------------------------------------- 自由匹配

namespace {

// The same character goes into the stored line and into the second argument of e_whzh, which is
// why one function supplies it.
char flag_of(bool cumulative) { return cumulative ? '0' : '1'; }

std::string zypp_digit_text(const std::array<bool, 10>& digits) {
    std::string s;
    for (int d = 0; d <= 9; ++d)
        if (digits[static_cast<std::size_t>(d)]) s += static_cast<char>('0' + d);
    return s;
}

// "in(e_whzh(0,flag" ",d" for each character of group ")" "," counts ")".
std::string zypp_formula(char flag, std::string_view group, std::string_view counts, bool retain) {
    // Flag '0', group "358" and counts "1,2" give "in(e_whzh(0,0,3,5,8),1,2)". The group is
    // written as it comes, so repeats and order are kept.
    std::string f = "in(e_whzh(0,";
    f += flag;
    for (char d : group) {
        f += ',';
        f += d;
    }
    return f + ")," + std::string(counts) + ")" + sense_suffix(retain);
}

// max must not exceed 3, as the result has four entries. Passing -1 refuses every count.
std::array<bool, 4> read_counts(std::string_view counts, int max) {
    std::array<bool, 4> out{};
    for (std::size_t start = 0; start <= counts.size();) {
        std::size_t comma = counts.find(',', start);
        if (comma == std::string_view::npos) comma = counts.size();
        std::int64_t v = 0;
        if (whole_number(counts.substr(start, comma - start), v) && v <= max) out[static_cast<std::size_t>(v)] = true;
        start = comma + 1;
    }
    return out;
}

// Also true for an empty text, so a caller that needs at least one digit has to check the length
// itself.
bool all_digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string zypp_problem(const zypp_choice& c, bool replace) {
    if (zypp_digit_text(c.digits).empty())
        return replace ? "替换条件前须选择好组选复式号码!" : "添加条件前须选择好组选复式号码!";
    if (count_part(c.counts).empty()) return replace ? "替换条件前须选择好匹配个数!" : "添加条件前须选择好匹配个数!";
    return {};
}

// The digits come out ascending and without repeats, because the choice holds one tick for each
// digit.
advanced_line zypp_line(const zypp_choice& c) {
    const std::string digits = zypp_digit_text(c.digits);
    const std::string counts = count_part(c.counts);
    advanced_line l;
    l.line = std::string(c.retain ? "K-" : "D-") + flag_of(c.cumulative) + "|" + digits + ":" + counts + ";";
    l.formula = zypp_formula(flag_of(c.cumulative), digits, counts, c.retain);
    return l;
}

namespace {

// The parts of "K-0|358:1,2;": sense, flag, group, counts.
struct zypp_parts {
    bool retain = true;
    char flag = '0';
    // Views into the line given to split_zypp_line; the parts must be used while that text is
    // alive.
    std::string_view group, counts;
    bool whole = false;  // "|" and ":" both there
};

// Does not fail: missing pieces leave defaults or empty views, and whole tells a caller whether
// the separators were there.
zypp_parts split_zypp_line(std::string_view line) {
    zypp_parts p;
    p.retain = !line.starts_with("D");
    std::string_view body = line.size() >= 2 ? line.substr(2) : std::string_view{};
    if (body.ends_with(";")) body.remove_suffix(1);
    if (!body.empty()) p.flag = body.front();
    // Steps over the flag and the character after it without looking at that character; whole
    // checks that it is "|".
    const std::string_view rest = body.size() >= 2 ? body.substr(2) : std::string_view{};
    const std::size_t colon = rest.find(':');
    p.group = rest.substr(0, colon);
    p.counts = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    p.whole = body.size() >= 2 && body[1] == '|' && colon != std::string_view::npos;
    return p;
}

}  // namespace

// Fills ticks, so an imported group such as "335" comes back as 3 and 5. A formula that must keep
// the repeat comes from zypp_line_formula instead.
zypp_choice read_zypp_line(std::string_view line) {
    const zypp_parts p = split_zypp_line(line);
    zypp_choice c;
    c.retain = p.retain;
    c.cumulative = p.flag == '0';
    for (int d = 0; d <= 9; ++d)
        c.digits[static_cast<std::size_t>(d)] = p.group.find(static_cast<char>('0' + d)) != std::string_view::npos;
    c.counts = read_counts(p.counts, 3);
    return c;
}

// Uses the group as written rather than going through zypp_choice, so "335" still gives the
// arguments 3,3,5. Refuses lines with a missing separator, a group with other characters, an
// unknown flag or no usable count.
std::optional<std::string> zypp_line_formula(std::string_view line) {
    const zypp_parts p = split_zypp_line(line);
    if (!p.whole || !all_digits(p.group) || (p.flag != '0' && p.flag != '1')) return std::nullopt;
    const std::string counts = count_part(read_counts(p.counts, 3));
    if (counts.empty()) return std::nullopt;
    return zypp_formula(p.flag, p.group, counts, p.retain);
}

// The bare e_whzh call, without the "in(" test against the counts.
std::string zypp_helper_formula(const zypp_choice& c) {
    std::string f = "e_whzh(0,";
    f += flag_of(c.cumulative);
    for (char d : zypp_digit_text(c.digits)) {
        f += ',';
        f += d;
    }
    return f + ")";
}

std::string zypp_helper_title(const zypp_choice& c) {
    return std::string("自由匹配(") + flag_of(c.cumulative) + "|" + zypp_digit_text(c.digits) + ")";
}

// Each row is one group. It is put into the line directly, because a zypp_choice would lose
// repeated digits and their order. The first bad row refuses the whole file.
std::expected<std::vector<advanced_line>, std::string> zypp_import(std::string_view bytes, const std::string& name,
                                                                    const std::array<bool, 4>& counts, bool retain,
                                                                    bool cumulative) {
    const std::string count_text = count_part(counts);
    if (count_text.empty()) return std::unexpected("导入文件前请先选择好匹配个数!");
    const auto text = decoded_file_text(bytes, name);
    if (!text) return std::unexpected(text.error());
    const std::vector<std::string> rows = split_text_lines(*text);
    if (rows.size() > max_import_bets)
        return std::unexpected("文件" + name + "有" + std::to_string(rows.size()) + "行，最多导入" +
                               std::to_string(max_import_bets) + "注，文件未导入。");
    std::vector<advanced_line> out;
    const char flag = flag_of(cumulative);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string_view bet = trim_view(rows[i]);
        // Anything but digits would make a sub-formula that does not compile.
        if (!all_digits(bet))
            return std::unexpected(line_message(name, i + 1, "“" + rows[i] + "”不全是数字，文件未导入。"));
        advanced_line l;
        l.line = std::string(retain ? "K-" : "D-") + flag + "|" + std::string(bet) + ":" + count_text + ";";
        l.formula = zypp_formula(flag, bet, count_text, retain);
        out.push_back(std::move(l));
    }
    return out;
}

std::expected<std::vector<advanced_line>, std::string> zypp_import_file(const std::string& path,
                                                                         const std::array<bool, 4>& counts,
                                                                         bool retain, bool cumulative) {
    if (count_part(counts).empty()) return std::unexpected("导入文件前请先选择好匹配个数!");
    const auto bytes = read_bounded(path);
    if (!bytes) return std::unexpected(bytes.error());
    return zypp_import(*bytes, path, counts, retain, cumulative);
}

// ---------------------------------------------------------------- 二码过滤

namespace {

// The working positions (1-based) of the positional types 0, 1 and 2.
constexpr std::array<std::pair<int, int>, 3> two_code_positions{{{1, 2}, {2, 3}, {1, 3}}};
// Also the index of the "e_zx2m(" entry in two_code_heads and the first character of a stored
// group line.
constexpr std::size_t group_type = 3;
// Indexed by type. In the positional entries %10 takes the last digit of each number, so 3 and 7
// are compared as 37.
constexpr std::array<std::string_view, 4> two_code_heads{
    "in(z_num1%10*10+z_num2%10,", "in(z_num2%10*10+z_num3%10,", "in(z_num1%10*10+z_num3%10,", "e_zx2m("};
// The place in this list is the k of in_tail_class, so the order must match its cases. The entry
// at 0 has no case there.
constexpr std::array<std::string_view, 15> tail_classes{"选号", "奇数", "偶数", "质数", "合数", "大数", "小数", "阴码",
                                                        "阳码", "0路",  "1路",  "2路",  "大号", "中号", "小号"};

// 7 becomes "07". read_twomgl_line accepts values of exactly two digits, so the zero is needed for
// a line to read back.
std::string two_digits(int v) {
    std::string s = std::to_string(v);
    if (s.size() < 2) s.insert(0, 1, '0');
    return s;
}

std::string joined_values(const std::vector<int>& values) {
    std::string s;
    for (int v : values) {
        if (!s.empty()) s += ',';
        s += two_digits(v);
    }
    return s;
}

// Drops ticks above what the type can reach: on a positional type ticks on 2 and 3 are ignored.
std::array<bool, 4> allowed_counts(const twomgl_choice& c) {
    std::array<bool, 4> out{};
    for (int i = 0; i <= twomgl_count_max(c.type) && i < 4; ++i)
        out[static_cast<std::size_t>(i)] = c.counts[static_cast<std::size_t>(i)];
    return out;
}

}  // namespace

// A positional pair is offered when its second, larger position exists. Two positions give types 0
// and 3; three or more give all four.
std::vector<int> twomgl_types() {
    std::vector<int> out;
    const int boxes = std::min<int>(std::max(position_count, 0), 3);
    for (std::size_t t = 0; t < two_code_positions.size(); ++t)
        if (two_code_positions[t].second <= boxes) out.push_back(static_cast<int>(t));
    if (position_count >= 2) out.push_back(static_cast<int>(group_type));
    return out;
}

// Empty for a type the play way does not offer; twomgl_line_formula uses that as its test.
std::string twomgl_type_name(int type) {
    const std::vector<int> offered = twomgl_types();
    if (std::ranges::find(offered, type) == offered.end()) return {};
    if (type == static_cast<int>(group_type)) return "组选二码";
    const std::vector<std::string> names = game_position_names();
    const auto [a, b] = two_code_positions[static_cast<std::size_t>(type)];
    // checked: a pair past the play way's names is a fault to report, not to read past
    std::string first = names.at(static_cast<std::size_t>(a - 1));
    const std::string& second = names.at(static_cast<std::size_t>(b - 1));
    // 百位 and 十位 read as "百、十位"; names of another shape stay whole.
    constexpr std::string_view place = "位";
    // Sizes are in UTF-8 bytes: a name twice as long as 位 is one such character plus 位, and the
    // cut leaves just the first.
    if (first.ends_with(place) && second.ends_with(place) && first.size() == 2 * place.size())
        first.resize(place.size());
    return first + "、" + second + "二码";
}

// Ascending. The group type keeps one order of each pair, the one with the smaller digit first: 37
// is in and 73 is not, which leaves 55 of the 100 values.
std::vector<int> twomgl_values(int type) {
    std::vector<int> out;
    if (type < 0 || type > 3) return out;
    for (int v = 0; v < 100; ++v)
        if (type != 3 || v % 10 >= v / 10) out.push_back(v);
    return out;
}

int twomgl_count_max(int type) {
    if (type != static_cast<int>(group_type)) return 1;
    // each pair of the bet's digits holds at most one value
    const int p = std::max(position_count, 0);
    // p positions form p(p-1)/2 pairs: 2 give 1, 3 give 3, and 4 would give 6 but are held to 3,
    // the highest tick there is.
    return std::clamp(p * (p - 1) / 2, 0, 3);
}

std::string twomgl_problem(const twomgl_choice& c, bool replace) {
    const std::string verb = replace ? "替换条件" : "添加条件";
    if (c.values.empty()) return verb + "前须选择二码!";
    // Asks for the allowed counts, so a tick the type cannot reach is treated as no tick.
    if (count_part(allowed_counts(c)).empty()) return verb + "前须选择命中个数!";
    return {};
}

// Type 0 with values 7 and 12 and count 1 gives "0|07,12:1;" and
// "in(in(z_num1%10*10+z_num2%10,07,12),1)". These lines carry no "K-" or "D-"; the first character
// is the type.
advanced_line twomgl_line(const twomgl_choice& c) {
    const std::string values = joined_values(c.values);
    const std::string counts = count_part(allowed_counts(c));
    advanced_line l;
    l.line = std::to_string(c.type) + "|" + values + ":" + counts + ";";
    l.formula = "in(" + twomgl_helper_formula(c) + "," + counts + ")";
    return l;
}

twomgl_choice read_twomgl_line(std::string_view line) {
    twomgl_choice c;
    c.type = !line.empty() && line[0] >= '0' && line[0] <= '3' ? line[0] - '0' : -1;
    std::string_view body = line.size() >= 2 ? line.substr(2) : std::string_view{};
    if (body.ends_with(";")) body.remove_suffix(1);
    const std::size_t colon = body.find(':');
    const std::string_view values = body.substr(0, colon);
    const std::string_view counts = colon == std::string_view::npos ? std::string_view{} : body.substr(colon + 1);
    // A table by value, so repeats collapse and the values come out ascending whatever order the
    // line had.
    std::vector<bool> listed(100, false);
    for (std::size_t start = 0; start <= values.size();) {
        std::size_t comma = values.find(',', start);
        if (comma == std::string_view::npos) comma = values.size();
        const std::string_view v = trim_view(values.substr(start, comma - start));
        if (v.size() == 2 && all_digits(v)) listed[static_cast<std::size_t>((v[0] - '0') * 10 + (v[1] - '0'))] = true;
        start = comma + 1;
    }
    // Keeps just the values the type offers: 73 on a group line is dropped, not turned into 37. An
    // unknown type offers none.
    for (int v : twomgl_values(c.type))
        if (listed[static_cast<std::size_t>(v)]) c.values.push_back(v);
    c.counts = read_counts(counts, c.type < 0 ? -1 : twomgl_count_max(c.type));
    return c;
}

// Besides the separators, the type must be offered by the current play way and at least one value
// and one count must survive reading. The formula is made from what survived.
std::optional<std::string> twomgl_line_formula(std::string_view line) {
    if (line.size() < 2 || line[1] != '|' || line.find(':') == std::string_view::npos) return std::nullopt;
    const twomgl_choice c = read_twomgl_line(line);
    if (c.type < 0 || twomgl_type_name(c.type).empty() || !twomgl_problem(c, false).empty()) return std::nullopt;
    return twomgl_line(c).formula;
}

std::string twomgl_helper_formula(const twomgl_choice& c) {
    // Guards the index into two_code_heads.
    if (c.type < 0 || c.type > 3) return {};
    return std::string(two_code_heads[static_cast<std::size_t>(c.type)]) + joined_values(c.values) + ")";
}

std::string twomgl_helper_title(const twomgl_choice& c) {
    return "二码过滤(" + std::to_string(c.type) + "|" + joined_values(c.values) + ")";
}

// Searches the two-digit text, so the leading zero counts: d = 0 finds 07 as well as 10. d must be
// a single digit for the character to be right.
std::vector<int> twomgl_values_with_digit(int type, int d) {
    std::vector<int> out;
    const char ch = static_cast<char>('0' + d);
    for (int v : twomgl_values(type))
        if (two_digits(v).find(ch) != std::string::npos) out.push_back(v);
    return out;
}

// The span points at a constant array that lives as long as the program, so callers may keep it.
std::span<const std::string_view> tail_class_names() { return tail_classes; }

// k is the place in tail_class_names and u a last digit. The classes overlap by design of the
// list: 6 is in 2, 5, 9 and 12 among others. 5 and 6 split at 4, while 12 to 14 split into 6 and
// up, 3 to 5, and 0 to 2.
bool in_tail_class(int k, int u) {
    switch (k) {
        case 1: return u % 2 == 1;
        case 2: return u % 2 == 0;
        case 3: return is_prime(u);
        case 4: return !is_prime(u);
        // The plain opposite of case 3, so a digit that is_prime refuses falls in here, 0 and 1
        // not being set apart.
        case 5: return u > 4;
        case 6: return u <= 4;
        case 7: return tail_yinyang_class(u) == 1;
        case 8: return tail_yinyang_class(u) == 0;
        case 9: return u % 3 == 0;
        case 10: return u % 3 == 1;
        case 11: return u % 3 == 2;
        case 12: return u > 5;
        case 13: return u > 2 && u <= 5;
        case 14: return u <= 2;
        default: return false;
    }
}

}  // namespace luvaro
