/*
 * Writes the builder's conditions and filter options as a sectioned text and reads such a text
 * back. Saving looks for text the format cannot hold, collects the ticked rows, and writes the
 * result as GBK. Loading runs the other way: bounded read, decoding, parsing into a condition_set,
 * a check of the game's number count, removal of refused rows, and only then apply_condition_set,
 * which changes the tables and grids. Parsing touches no builder state, so a malformed file leaves
 * the conditions alone. The refused mark set by a failed load is what save_condition_set asks
 * about before writing. A ring of five slots keeps the positions for stepping back.
 */
#include "combination/condition_set_file.h"

#include <algorithm>
#include <filesystem>

#include "combination/advanced_rows.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_groups.h"
#include "combination/condition_tables_edit.h"
#include "combination/condition_tables.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "indicators/candidate_values.h"
#include "platform/step_point.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace {

// The values index condition_set_headers and also serve as the parser's current section, so they
// must keep the order of that array.
enum section : int { parameters = 0, common = 1, custom = 2, number_groups = 3, tail_groups = 4, advanced = 5 };

// The game's number range cut to what the flag arrays can index, 0 to max_builder_number. Item k
// of a mask belongs to number first_number() + k, in writing and in reading.
std::int32_t first_number() { return std::max(main_min, 0); }
std::int32_t last_number() { return std::min(main_max, max_builder_number); }

// No items give an empty field, which list_items reads back as an empty list.
template <class T>
void join(std::string& out, const T* items, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) out += ',';
        out += std::to_string(items[i]);
    }
}

// One row as name, code, values and tolerance mark. Values 1 and 3 of a row that is not tolerant
// end the line with \1,3\0. The clamp keeps a count outside the array's size from reading past it.
void add_formula_line(std::string& out, const tselfzbnode& r) {
    out += r.name + "\\" + r.code + "\\";
    join(out, r.values.data(), static_cast<std::size_t>(std::clamp(r.value_count, 0, max_condition_values)));
    out += r.tolerant != 0 ? "\\1\r\n" : "\\0\r\n";
}

// Group numbers start at slot 1 of their array while hits start at slot 0, hence the + 1 here and
// again in fill_group_rows.
void add_group_line(std::string& out, const tselfcondnode& g) {
    join(out, g.numbers.data() + 1, g.number_count);
    out += "\\";
    join(out, g.hits.data(), static_cast<std::size_t>(std::clamp(g.hit_count, 0, max_condition_values)));
    out += '\\';
    out += std::to_string(g.count_once);
    out += g.tolerant != 0 ? "\\1\r\n" : "\\0\r\n";
}

// The format has no escaping: a backslash inside a text would add a field and a line break would
// add a line, so four_fields would reject the row on loading or misplace its parts.
bool breaks_line(std::string_view text) {
    return text.find_first_of("\\\r\n") != std::string_view::npos;
}

}  // namespace

// The collecting calls must come first, because the common and advanced sections below are written
// from the collected rows and not from the grids. What index and name receive is not looked at
// here.
std::string condition_set_text(combination_builder& builder, const filter_settings& options) {
    std::int32_t index = 0;
    std::string name;
    builder.CollectCommonConditions(index, name);
    builder.CollectAdvancedConditions();

    std::string out;
    out += std::string(condition_set_headers[parameters]) + "\r\n";
    // One 0 or 1 per number, then the field's closing backslash. For numbers 0 to 9 with 1 and 3
    // flagged this gives 0,1,0,1,0,0,0,0,0,0\.
    auto mask = [&](const std::array<std::int32_t, max_builder_number + 1>& flags) {
        for (std::int32_t n = first_number(); n <= last_number(); ++n) {
            if (n > first_number()) out += ',';
            out += flags[static_cast<std::size_t>(n)] != 0 ? '1' : '0';
        }
        out += '\\';
    };
    mask(builder.candidate_flags);
    mask(builder.banker_flags);
    // The order of these four is part of the format: apply_condition_set assigns items 0 to 3 by
    // position and take_out_refused_rows reads item 3 as the total tolerance.
    for (bool on : {options.no_history, options.not_equal_distance, options.no_special_consecutive,
                    options.tolerance_limit})
        out += on ? "1," : "0,";
    // The bounds follow as items 4 and 5 of the same comma list. The closing backslash yields one
    // more, empty field, which the parser does not look at.
    out += options.tolerance_from + "," + options.tolerance_to + "\\\r\n";

    out += std::string(condition_set_headers[common]) + "\r\n";
    for (std::int32_t r = 1; r <= regularzb_conds.count; ++r) add_formula_line(out, regularzb_conds.row(r));
    out += std::string(condition_set_headers[custom]) + "\r\n";
    for (std::int32_t r = 1; r <= selfzb_conds.count; ++r) add_formula_line(out, selfzb_conds.row(r));
    out += std::string(condition_set_headers[number_groups]) + "\r\n";
    for (std::int32_t r = 1; r <= number_group_conds.count; ++r) add_group_line(out, number_group_conds.row(r));
    out += std::string(condition_set_headers[tail_groups]) + "\r\n";
    for (std::int32_t r = 1; r <= tail_group_conds.count; ++r) add_group_line(out, tail_group_conds.row(r));
    out += std::string(condition_set_headers[advanced]) + "\r\n";
    const tfuncpart_collect& collected = builder.funcpart_collect();
    // Collected rows count from 0, unlike the condition tables above. The grid row is written
    // along with the text, since loading finds the place of an advanced condition by that number
    // alone.
    for (std::int32_t i = 0; i < collected.count; ++i) {
        const tfuncpart_collect_data& a = collected.rows[static_cast<std::size_t>(i)];
        out += a.text + "\\" + a.formula + "\\" + std::to_string(a.row) + (a.tolerant != 0 ? "\\1\r\n" : "\\0\r\n");
    }
    return out;
}

// Names the first row whose text would break the format, or returns an empty string when there is
// none. It runs before anything is collected, so it reads the common and advanced grids themselves
// and skips rows that are not ticked, which would not be written.
std::string condition_set_unwritable(combination_builder& builder, const filter_settings& options) {
    auto formula_rows = [](const tselfzb& table, const char* kind) -> std::string {
        for (std::int32_t r = 1; r <= table.count; ++r) {
            const tselfzbnode& n = table.row(r);
            if (breaks_line(n.name) || breaks_line(n.code))
                return std::string(kind) + "第" + std::to_string(r) + "条(" + n.name + ")";
        }
        return {};
    };
    std::string bad = formula_rows(selfzb_conds, "自定义指标");
    if (bad.empty()) {
        const tloadzbinfo& info = builder.loadzbinfo();
        for (std::int32_t i = 0; i < info.count && bad.empty(); ++i) {
            const tloadzbinfo_data& e = info.entries[static_cast<std::size_t>(i)];
            if (e.selected != 0 && (breaks_line(e.name) || breaks_line(e.code))) bad = "常用指标(" + e.name + ")";
        }
    }
    if (bad.empty()) {
        const tfuncpart& parts = builder.funcpart();
        for (std::int32_t i = 0; i < parts.count && bad.empty(); ++i) {
            const tfuncpart_data& p = parts.rows[static_cast<std::size_t>(i)];
            if (p.selected != 0 && (breaks_line(p.text) || breaks_line(p.formula)))
                bad = "第" + std::to_string(i + 1) + "个高级条件(" + p.text + ")";
        }
    }
    if (bad.empty()) {
        // These two are items of a comma list, so a comma would split them as well. In names and
        // codes a comma does no harm, because those fields are cut at backslashes only.
        for (const std::string* t : {&options.tolerance_from, &options.tolerance_to})
            if (breaks_line(*t) || t->find(',') != std::string::npos) bad = "总容错范围(" + *t + ")";
    }
    if (bad.empty()) return {};
    return bad + "中含有“\\”或换行，不能保存到过滤条件文件中。";
}

bool save_condition_set(combination_builder& builder, const filter_settings& options, std::string name) {
    // The suffix is added before the refusal check, so the name asked about is the very name
    // written below.
    if (name.find(".zh") == std::string::npos) name += ".zh";
    if (file_refused(name)) {
        notify("过滤条件文件" + name + "未保存：" + refused_file_unsaved_text);
        return false;
    }
    // Checked before the text is built, so a refused save collects nothing and leaves the file on
    // disk as it is.
    const std::string refusal = condition_set_unwritable(builder, options);
    if (!refusal.empty()) {
        notify(refusal);
        return false;
    }
    const std::string text = condition_set_text(builder, options);
    // A bare file name has no parent path, and then there is no folder to create.
    const std::filesystem::path parent = std::filesystem::path(name).parent_path();
    if (!parent.empty()) make_folders(parent.string());
    write_file_atomic(name, utf8_to_gbk(text));
    return true;
}

// ---------------------------------------------------------------- reading

namespace {

// Fields at "\": a separator at the end gives one more, empty, field. The
// text is UTF-8, in which no byte of a multi-byte character is "\" or ",", so
// splitting keeps whole characters.
std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = line.find(separator, from);
        if (at == std::string_view::npos) {
            // The rest after the last separator is a field even when it is empty, so an empty
            // input gives one empty field and not zero fields.
            out.push_back(line.substr(from));
            return out;
        }
        out.push_back(line.substr(from, at - from));
        from = at + 1;
    }
}

// split would turn an empty field into one empty item, which integer_item would then have to read
// as a number. An empty field means an empty list.
std::vector<std::string_view> list_items(std::string_view field) {
    if (field.empty()) return {};
    return split(field, ',');
}

// Thrown by the field readers below, which do not know where they are in the file.
// parse_condition_set catches it and adds the line number, so it never leaves the parser.
struct line_error {
    std::string message;
};

std::int32_t integer_item(std::string_view item, const char* what) {
    std::int32_t v = 0;
    if (!parse_integer_text(std::string(item), v)) throw line_error{std::string(what) + "“" + std::string(item) + "”不是整数"};
    return v;
}

// The count is checked before an item is converted. fill_formula_rows and fill_group_rows copy
// these lists into fixed arrays without a check of their own and rely on this limit.
std::vector<std::int32_t> integer_list(std::string_view field, const char* what) {
    const auto items = list_items(field);
    if (items.size() > static_cast<std::size_t>(max_condition_values))
        throw line_error{std::string(what) + "超过2001个"};
    std::vector<std::int32_t> out;
    out.reserve(items.size());
    for (std::string_view item : items) out.push_back(integer_item(item, what));
    return out;
}

// The range is tested on the 32-bit value, before narrowing: 256 would otherwise become 0 without
// a word.
std::uint8_t byte_item(std::string_view item, const char* what) {
    const std::int32_t v = integer_item(item, what);
    if (v < 0 || v > 255) throw line_error{std::string(what) + "“" + std::string(item) + "”超出0-255"};
    return static_cast<std::uint8_t>(v);
}

// Exactly four fields, neither fewer nor more. The row readers index f[0] to f[3] on the strength
// of this.
std::vector<std::string_view> four_fields(std::string_view line) {
    std::vector<std::string_view> f = split(line, '\\');
    if (f.size() != 4) throw line_error{"应有4个以“\\”分隔的字段，实有" + std::to_string(f.size()) + "个"};
    return f;
}

loaded_formula_row formula_row(std::string_view line) {
    const auto f = four_fields(line);
    loaded_formula_row r;
    r.name = std::string(f[0]);
    r.code = std::string(f[1]);
    r.values = integer_list(f[2], "取值");
    // Only the exact text 1 means tolerant; any other text counts as not tolerant and raises no
    // error.
    r.tolerant = f[3] == "1" ? 1 : 0;
    return r;
}

// Reads what add_group_line writes: numbers, hits, count_once, tolerant. The limit on the numbers
// keeps them within the row's number array when fill_group_rows copies them from slot 1 on.
loaded_group_row group_row(std::string_view line) {
    const auto f = four_fields(line);
    loaded_group_row g;
    const auto numbers = list_items(f[0]);
    if (numbers.size() > static_cast<std::size_t>(max_group_numbers)) throw line_error{"号码超过49个"};
    for (std::string_view item : numbers) g.numbers.push_back(byte_item(item, "号码"));
    g.hits = integer_list(f[1], "命中个数");
    g.count_once = byte_item(f[2], "重复号码不累加标志");
    g.tolerant = f[3] == "1" ? 1 : 0;
    return g;
}

// The capacity is enforced while reading, so the code that fills the tables later can write row
// after row without testing for room.
template <class Row>
void add_row(std::vector<Row>& rows, Row row, std::size_t capacity) {
    if (rows.size() >= capacity) throw line_error{"条件超过" + std::to_string(capacity) + "条"};
    rows.push_back(std::move(row));
}

// Each of the six headers stands on a line of its own somewhere in text.
bool has_every_header(std::string_view text) {
    // Only presence is tested. Order and repetition of the headers are left to
    // parse_condition_set, which follows them as they come.
    bool seen[6] = {};
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find_first_of("\r\n", from);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(from, end - from);
        for (int s = 0; s < 6; ++s)
            if (line == condition_set_headers[s]) seen[s] = true;
        // For CR LF this leaves an empty piece between the two characters, which matches no
        // header. Nothing is counted here, so the extra piece does not matter.
        from = end + 1;
    }
    return std::all_of(std::begin(seen), std::end(seen), [](bool b) { return b; });
}

constexpr const char* not_a_set_text = "不是过滤条件文件（没有“{常规参数}”“{常用指标}”“{自定义指标}”“{出号设置}”“{尾号设置}”“{高级条件}”六个标题行）";

}  // namespace

std::expected<condition_set, condition_set_error> parse_condition_set_bytes(std::string_view gbk) {
    if (gbk.size() > max_condition_set_bytes)
        return std::unexpected(condition_set_error{
            0, "文件超过" + std::to_string(max_condition_set_bytes >> 20) + " MiB，不是过滤条件文件"});
    // U+FFFD has no GBK form: finding it in the decoded text means bytes that
    // are not GBK.
    const std::string text = gbk_to_utf8(gbk);
    if (gbk.find('\0') != std::string_view::npos || text.find("\xEF\xBF\xBD") != std::string::npos)
        return std::unexpected(condition_set_error{0, "不是GBK编码的文本，不是过滤条件文件"});
    return parse_condition_set(text);
}

// Walks the text line by line with the current section in at; a header switches the section and
// other lines that are not blank go to its reader. The first error ends the parse, so the caller
// gets a complete set or none. Because at starts as parameters, a line standing before the first
// header is read as a parameter line.
std::expected<condition_set, condition_set_error> parse_condition_set(std::string_view text) {
    if (!has_every_header(text)) return std::unexpected(condition_set_error{0, not_a_set_text});
    condition_set set;
    int at = parameters;
    std::int32_t line_number = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find_first_of("\r\n", from);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(from, end - from);
        // A line ends at CR LF, LF or CR.
        from = end;
        if (from < text.size()) from += text.compare(from, 2, "\r\n") == 0 ? 2 : 1;
        ++line_number;
        // Tested before the line is split, so one huge line does not first grow into a long list
        // of fields.
        if (line.size() > max_condition_set_line_bytes)
            return std::unexpected(condition_set_error{
                line_number, "一行超过" + std::to_string(max_condition_set_line_bytes >> 10) + " KiB"});
        bool header = false;
        for (int s = 0; s < 6; ++s) {
            if (line != condition_set_headers[s]) continue;
            header = true;
            at = s;
            // A header that comes again empties its section, so the last block of that section
            // counts. Parameter lines are not emptied; their number is limited below instead.
            switch (s) {
                case common: set.common.clear(); break;
                case custom: set.custom.clear(); break;
                case number_groups: set.number_groups.clear(); break;
                case tail_groups: set.tail_groups.clear(); break;
                case advanced: set.advanced.clear(); break;
                default: break;
            }
        }
        if (header || line.find_first_not_of(" \t") == std::string_view::npos) continue;
        try {
            switch (at) {
                case parameters: {
                    if (set.parameters.size() >= max_parameter_lines) throw line_error{"常规参数只能有一行"};
                    const auto f = split(line, '\\');
                    loaded_parameters p;
                    // A field the line does not have gives an empty list and no error, so a short
                    // parameter line is accepted. The items stay text here, and
                    // apply_condition_set must cope with lists of any length up to the limit.
                    auto items = [&](std::size_t k, std::size_t most, const char* what) {
                        std::vector<std::string> out;
                        if (k >= f.size()) return out;
                        const auto list = list_items(f[k]);
                        if (list.size() > most) throw line_error{std::string(what) + "超过" + std::to_string(most) + "项"};
                        for (std::string_view item : list) out.emplace_back(item);
                        return out;
                    };
                    p.candidate_mask = items(0, max_mask_items, "可选号码");
                    p.banker_mask = items(1, max_mask_items, "胆码");
                    p.options = items(2, max_option_items, "选项");
                    set.parameters.push_back(std::move(p));
                    break;
                }
                case common: add_row(set.common, formula_row(line), tselfzb::capacity); break;
                case custom: add_row(set.custom, formula_row(line), tselfzb::capacity); break;
                case number_groups: add_row(set.number_groups, group_row(line), number_group_table::capacity); break;
                case tail_groups: add_row(set.tail_groups, group_row(line), tail_group_table::capacity); break;
                default: {
                    const auto f = four_fields(line);
                    loaded_advanced_row a;
                    a.text = std::string(f[0]);
                    a.formula = std::string(f[1]);
                    // Only the form of the row number is checked. Whether the grid has such a row
                    // depends on the builder, and apply_condition_set decides that.
                    a.row = integer_item(f[2], "高级条件行号");
                    a.tolerant = f[3] == "1" ? 1 : 0;
                    // Kept because a row whose place cannot be found is reported after parsing,
                    // when the position in the text is gone.
                    a.line = line_number;
                    add_row(set.advanced, std::move(a), static_cast<std::size_t>(tfuncpart_collect::capacity));
                    break;
                }
            }
        } catch (const line_error& e) {
            return std::unexpected(condition_set_error{line_number, e.message});
        }
    }
    return set;
}

namespace {

// The index of the first indicator of the common table with this code, or -1.
std::int32_t common_entry(const tloadzbinfo& info, const std::string& code) {
    for (std::int32_t i = 0; i < info.count; ++i)
        if (info.entries[static_cast<std::size_t>(i)].code == code) return i;
    return -1;
}

// Replaces the table's rows. A row may still hold an earlier formula's compiled form and values,
// so the one is dropped and the others are zeroed before copying. With with_name false the name
// stays empty, as common rows are matched by their code. The count grows after a row is complete.
template <class Table>
void fill_formula_rows(Table& table, const std::vector<loaded_formula_row>& rows, bool with_name) {
    table.count = 0;
    for (const loaded_formula_row& l : rows) {
        tselfzbnode& r = table.row(table.count + 1);
        r.name = with_name ? l.name : std::string();
        r.code = l.code;
        r.compiled.reset();
        r.interpreted = 0;
        r.tolerant = l.tolerant;
        r.values.fill(0);
        std::copy(l.values.begin(), l.values.end(), r.values.begin());
        r.value_count = static_cast<std::int32_t>(l.values.size());
        ++table.count;
    }
}

// Unlike fill_formula_rows this does not set the count to 0: rows are added after those the table
// has, so apply_condition_set calls it after ResetConditions.
template <class Table>
void fill_group_rows(Table& table, const std::vector<loaded_group_row>& rows) {
    for (const loaded_group_row& l : rows) {
        tselfcondnode& g = table.row(table.count + 1);
        g.numbers.fill(0);
        std::copy(l.numbers.begin(), l.numbers.end(), g.numbers.begin() + 1);
        g.number_count = static_cast<std::uint8_t>(l.numbers.size());
        g.hits.fill(0);
        std::copy(l.hits.begin(), l.hits.end(), g.hits.begin());
        g.hit_count = static_cast<std::int32_t>(l.hits.size());
        g.count_once = l.count_once;
        g.tolerant = l.tolerant;
        ++table.count;
    }
}

}  // namespace

// Checks first and changes afterwards: the single false answer comes before ResetConditions, with
// tables, grids and options untouched. Advanced rows that have no place here are named to the
// user, and the answer is still true.
bool apply_condition_set(combination_builder& builder, const condition_set& set, filter_settings& options) {
    // Common indicators the table no longer holds move to the custom table:
    // they must fit before anything changes.
    std::size_t moved = 0;
    // The same test by code that ApplyCommonConditions makes later, so the number counted here is
    // the number of rows it will append. With room for 1000, 990 custom rows and 15 moved ones
    // make 1005 and the set is turned down.
    for (const loaded_formula_row& r : set.common)
        if (common_entry(builder.loadzbinfo(), r.code) < 0) ++moved;
    if (set.custom.size() + moved > static_cast<std::size_t>(tselfzb::capacity)) {
        notify("自定义指标条件与无法找到的常用指标共" + std::to_string(set.custom.size() + moved) +
               "条，超过最多可添加的1000个自定义指标条件，未载入。");
        return false;
    }

    builder.ResetConditions();
    options.tolerance_limit = false;
    options.no_history = false;
    for (const loaded_parameters& p : set.parameters) {
        const std::int32_t first = first_number(), last = last_number();
        // Item k sets number first + k: with first 1, item 4 is number 5. The bound on last keeps
        // a mask longer than the game's range from writing past the flags. Ticked is stored as -1,
        // and condition_set_text asks only for not 0.
        for (std::size_t k = 0; k < p.candidate_mask.size() && first + static_cast<std::int32_t>(k) <= last; ++k)
            builder.candidate_flags[static_cast<std::size_t>(first) + k] = p.candidate_mask[k] == "1" ? -1 : 0;
        for (std::size_t k = 0; k < p.banker_mask.size() && first + static_cast<std::int32_t>(k) <= last; ++k)
            builder.banker_flags[static_cast<std::size_t>(first) + k] = p.banker_mask[k] == "1" ? -1 : 0;
        bool* const boxes[4] = {&options.no_history, &options.not_equal_distance, &options.no_special_consecutive,
                                &options.tolerance_limit};
        // An option is assigned only when the file has an item for it; the bounds below go by the
        // same rule, so a short list leaves the remaining ones as they stand.
        for (std::size_t k = 0; k < 4 && k < p.options.size(); ++k) *boxes[k] = p.options[k] == "1";
        if (p.options.size() > 4) options.tolerance_from = p.options[4];
        if (p.options.size() > 5) options.tolerance_to = p.options[5];
    }
    fill_formula_rows(regularzb_conds, set.common, false);
    // Must come before ApplyCommonConditions: this call sets the custom table's count to 0 and
    // would wipe out the common rows moved there.
    fill_formula_rows(editable_main_conditions(), set.custom, true);
    fill_group_rows(editable_number_groups(), set.number_groups);
    fill_group_rows(editable_tail_groups(), set.tail_groups);
    tfuncpart_collect& collected = builder.funcpart_collect();
    collected.count = 0;
    std::string missing, not_here;
    for (const loaded_advanced_row& a : set.advanced) {
        // The row number comes from the file and may lie outside the grid as it is now. Such a
        // condition is listed with its line and skipped, and the others go on loading.
        if (a.row < 0 || a.row >= builder.funcpart().count) {
            missing += "第" + std::to_string(a.line) + "行:" + a.text + " ";
            continue;
        }
        // a builder of digits the game does not offer would be dropped by the run without a word
        if (!advanced_builder_offered(advanced_builder_of(builder.funcpart().rows[static_cast<std::size_t>(a.row)].caption))) {
            not_here += "第" + std::to_string(a.line) + "行:" + a.text + " ";
            continue;
        }
        // No test for room is needed, since the parser let through at most this table's capacity.
        // The formula is new, so there is no compiled form yet.
        tfuncpart_collect_data& d = collected.rows[static_cast<std::size_t>(collected.count++)];
        d.text = a.text;
        d.formula = a.formula;
        d.compiled = nullptr;
        d.row = a.row;
        d.tolerant = a.tolerant;
    }
    step_point();
    // Up to here only the collected tables are filled. This call and RestoreAdvancedRows carry
    // them over into the two grids the user sees.
    ApplyCommonConditions(builder);
    step_point();
    RestoreAdvancedRows(builder);
    step_point();
    // Told only after everything has been applied, with one message per reason and not one per
    // row.
    if (!missing.empty())
        notify("以下高级条件在高级条件列表中已无法找到，未载入：" + missing);
    if (!not_here.empty())
        notify("以下高级条件按数字逐位判断，" + game_table[current_game].name + "的号码不是数字，本彩种没有这些条件，未载入：" +
               not_here);
    return true;
}

namespace {

// What the door says of a row it refuses, as one item of the load's message,
// after the section of the file the row stands in.
std::string left_out_item(const char* section, const std::string& refusal) {
    return std::string(section) + refusal_reason(refusal) + "。";
}

// The rows of a set that the door would refuse, taken out of it: what reads
// the other zone, what the filter cannot evaluate, a row without values and
// a group no ticket can meet (an older version let such rows through; each
// would keep every ticket or none). A common indicator that stays in the
// common table is judged by its code alone: ticked without values it is the
// grid's own state, which the run names and passes over. A tolerant row no
// ticket can meet while the set ticks 总容错 stays as written: it supplies a
// miss on every ticket, and leaving it out would turn what the tolerance
// range selects into something else. The items of the load's message, in
// file order, those left out and those kept.
struct set_judgement {
    std::string left_out;
    std::string kept;
};
// Changes the set in place, before it is applied. Advanced rows are not judged here;
// apply_condition_set sorts those out itself.
set_judgement take_out_refused_rows(condition_set& set, const tloadzbinfo& common_table) {
    set_judgement said;
    // Item 3 of the options is the total tolerance box, by the order in which condition_set_text
    // writes them. A set without a parameter line counts as not ticked.
    const bool total_tolerance = !set.parameters.empty() && set.parameters.front().options.size() > 3 &&
                                 set.parameters.front().options[3] == "1";
    // the values every row's code takes over the tickets, in one walk
    std::vector<std::string> codes;
    for (const std::vector<loaded_formula_row>* rows : {&set.common, &set.custom})
        for (const loaded_formula_row& r : *rows) {
            // Rows without values and codes with the interpreter prefix are not gathered for the
            // walk. The formulas pass below still looks at them one by one.
            if (r.values.empty() || r.code.starts_with(interpreter_prefix)) continue;
            const auto group = r.code.starts_with("combine_cond")
                                   ? read_condition_group(r.code, r.name, r.tolerant != 0)
                                   : std::expected<condition_group, std::string>(std::unexpected(std::string()));
            codes.push_back(r.code);
            // A combined condition depends on its members, so their codes are gathered beside its
            // own. For other codes group holds an empty error made just above, and this step does
            // nothing.
            if (group)
                for (const group_member& m : group->members) codes.push_back(m.code);
        }
    if (!codes.empty()) keep_judged_values(codes);
    // what a refusal says of a row: left out, or kept where it counts in 总容错
    const auto judged = [&](int section, const std::string& why, bool tolerant, const std::string& unmeetable) {
        // True means the row is erased. The two texts are compared to learn whether being
        // unmeetable is the very reason for the refusal; a tolerant row refused for something else
        // is still left out, even with the total tolerance ticked.
        if (why.empty()) return false;
        if (total_tolerance && tolerant && unmeetable == why) {
            said.kept += left_out_item(condition_set_headers[section], why);
            return false;
        }
        said.left_out += left_out_item(condition_set_headers[section], why);
        return true;
    };
    const auto formulas = [&](std::vector<loaded_formula_row>& rows, int section) {
        std::erase_if(rows, [&](const loaded_formula_row& r) {
            step_point();  // a row is judged over every ticket
            // ticked without values it is the grid's own state; with values it is judged as any row
            const bool ticks_the_table =
                section == common && r.values.empty() && common_entry(common_table, r.code) >= 0;
            const formula_condition_input row{r.name, r.code, r.tolerant != 0, r.values};
            const std::string why = ticks_the_table
                                        ? formula_code_refusal(condition_list::main_formulas, r.code, r.name)
                                        : formula_condition_refusal(condition_list::main_formulas, row);
            // The second judgement is asked for only when there is a refusal to compare it with,
            // since judging goes over every ticket.
            return judged(section, why, r.tolerant != 0,
                          why.empty() ? std::string() : formula_condition_unmeetable(condition_list::main_formulas, row));
        });
    };
    const auto groups = [&](std::vector<loaded_group_row>& rows, int section, condition_list list) {
        std::erase_if(rows, [&](const loaded_group_row& g) {
            step_point();
            const group_condition_input row{g.numbers, g.tolerant != 0, g.count_once != 0, g.hits};
            const std::string why = group_condition_refusal(list, row);
            return judged(section, why, g.tolerant != 0,
                          why.empty() ? std::string() : group_condition_unmeetable(list, row));
        });
    };
    // The calls follow the order of the sections in the file because judged appends to the
    // messages as it goes.
    formulas(set.common, common);
    formulas(set.custom, custom);
    groups(set.number_groups, number_groups, condition_list::number_groups);
    groups(set.tail_groups, tail_groups, condition_list::tail_groups);
    return said;
}

}  // namespace

// Every false answer comes before the builder's conditions are changed. An unreadable, oversized
// or malformed file is marked refused, but only if it exists: a name without a file stays free for
// a later save to create.
bool load_condition_set(combination_builder& builder, const std::string& file, filter_settings& options) {
    // Every way out before the set is applied refuses the file: no save of
    // this run writes over it.
    const auto refuse = [&] { mark_file_refused(file, file_exists(file)); };
    std::string bytes;
    try {
        // A file far larger than any set is refused before it is read.
        std::optional<std::string> read = read_file_at_most(file, max_condition_set_bytes);
        // An empty optional means the file is over the size limit, while a failed read arrives as
        // an exception below. The two get different messages.
        if (!read) {
            refuse();
            notify("过滤条件文件" + file + "超过" + std::to_string(max_condition_set_bytes >> 20) +
                   " MiB，不是过滤条件文件，未载入。");
            return false;
        }
        bytes = std::move(*read);
    } catch (const error& e) {
        refuse();
        notify("过滤条件文件" + file + "读取失败：" + e.what());
        return false;
    }
    auto set = parse_condition_set_bytes(bytes);
    if (!set) {
        refuse();
        if (set.error().line == 0)
            notify("文件" + file + set.error().message + "，未载入。");
        else
            notify("过滤条件文件" + file + "第" + std::to_string(set.error().line) + "行有误：" +
                   set.error().message + "，未载入。");
        return false;
    }
    // A file that parses loses an earlier refusal. This comes before the game check on purpose of
    // order: a well-formed set of another game is not loaded, yet it is not barred from being
    // saved over.
    mark_file_refused(file, false);
    // The candidate mask holds one item per number of the game it was written
    // for: a set of another game would put its flags on the wrong numbers.
    if (!set->parameters.empty()) {
        const std::size_t written = set->parameters.front().candidate_mask.size();
        const auto numbers = static_cast<std::size_t>(std::max(0, main_max - main_min + 1));
        // A mask of 33 items against a game with 10 numbers is turned down here. A set without a
        // parameter line has no mask to compare and skips the check.
        if (written != numbers) {
            notify(other_game_set_text(file, written));
            return false;
        }
    }
    // Comes after the game check, because rows are judged against the tickets of the current game,
    // and before applying, so that refused rows never reach the tables.
    const set_judgement said = take_out_refused_rows(*set, builder.loadzbinfo());
    if (!apply_condition_set(builder, *set, options)) return false;
    // One message for everything left out or kept as written.
    std::string message;
    // Looks at the set after the refused rows were taken out. For the advanced rows it asks the
    // builder's collected count instead, since apply_condition_set may have skipped some of them.
    const bool others_loaded = !set->common.empty() || !set->custom.empty() || !set->number_groups.empty() ||
                               !set->tail_groups.empty() || builder.funcpart_collect().count > 0;
    if (!said.left_out.empty()) message = left_out_rows_message("过滤条件文件" + file, said.left_out, others_loaded);
    if (!said.kept.empty())
        message += (message.empty() ? "过滤条件文件" + file + "中的" : std::string("\n")) +
                   "以下条件没有一注能满足，但它们是容错条件，参与总容错（每一注都在这里容错一次），已按原样载入，"
                   "去掉它们就改变了总容错选出的号码：" + said.kept;
    if (!message.empty()) notify(message);
    return true;
}

namespace {

std::size_t current_number_count() { return static_cast<std::size_t>(std::max(0, main_max - main_min + 1)); }

// "是为“双色球”等有33个号码的彩种写的，当前彩种“福彩3D”有10个号码"
std::string written_for_text(std::size_t mask_items) {
    std::string written_for;
    // Takes the first game in the table with this many numbers as an example; several games can
    // share a count, which is why the name is followed by 等. With no match the name is left out
    // and the sentence gives the count alone.
    for (const tcpstyle& g : game_table)
        if (static_cast<std::size_t>(std::max(0, g.main_max - g.main_min + 1)) == mask_items) {
            written_for = "“" + g.name + "”等";
            break;
        }
    return "是为" + written_for + "有" + std::to_string(mask_items) + "个号码的彩种写的，当前彩种“" +
           game_table[current_game].name + "”有" + std::to_string(current_number_count()) + "个号码";
}

}  // namespace

std::string other_game_set_text(const std::string& file, std::size_t mask_items) {
    return "过滤条件文件" + file + written_for_text(mask_items) + "，不能载入；过滤条件未改变。";
}

// Asks a file how many numbers it was written for, without messages and without touching its
// refused mark. The whole file is parsed, so an error on any line, an oversized or missing file,
// or a set without parameters all give nullopt.
std::optional<std::size_t> condition_set_number_count(const std::string& file) {
    try {
        if (!file_exists(file)) return std::nullopt;
        const std::optional<std::string> bytes = read_file_at_most(file, max_condition_set_bytes);
        if (!bytes) return std::nullopt;
        const auto set = parse_condition_set_bytes(*bytes);
        if (!set || set->parameters.empty()) return std::nullopt;
        return set->parameters.front().candidate_mask.size();
    } catch (const error&) {
        // what cannot be read the save itself refuses or names
        return std::nullopt;
    }
}

// An empty answer means there is nothing to ask. The comparison goes by the count of numbers
// alone, so two games with equally many numbers raise no question.
std::string other_game_overwrite_question(const std::string& file, std::size_t mask_items) {
    if (mask_items == current_number_count()) return {};
    return "过滤条件文件" + file + written_for_text(mask_items) + "。\n是否用当前彩种的过滤条件覆盖它？";
}

// Ticks the indicators that regularzb_conds names by code and hands them their values and
// tolerance. It sets ticks but removes none, so indicators not named keep their state. Rows whose
// code the grid no longer has are appended to the custom table, where they go on filtering.
void ApplyCommonConditions(combination_builder& builder) {
    tloadzbinfo& info = builder.loadzbinfo();
    std::string notice;
    for (std::int32_t r = 1; r <= regularzb_conds.count; ++r) {
        const tselfzbnode& row = regularzb_conds.row(r);
        const std::int32_t i = common_entry(info, row.code);
        if (i >= 0) {
            tloadzbinfo_data& e = info.entries[static_cast<std::size_t>(i)];
            e.selected = 1;
            e.tolerant = row.tolerant;
            e.values = row.values;
            e.value_count = row.value_count;
            continue;
        }
        // Room was made sure of before the set was applied.
        if (!append_formula_condition(editable_main_conditions(), {row.code, row.code, row.tolerant != 0, row.allowed()})) continue;
        // Reached only for a row that was really appended, so the message lists no row that
        // failed. The code was passed as the name too, which gives the moved row a label even when
        // the common row has none.
        notice += "指标" + std::to_string(r) + ":" + row.code + " ";
    }
    if (!notice.empty())
        notify("由于用户对组号面版中常用指标的删减，以下指标在常用指标列表中已无法找到：" + notice +
               ",现已将这些指标保存内容转载到自定义指标过滤面版中，不影响过滤");
}

// Unticks and empties the whole grid first, so a condition that is not among the collected rows
// does not survive from before.
void RestoreAdvancedRows(combination_builder& builder) {
    tfuncpart& parts = builder.funcpart();
    for (std::int32_t i = 0; i < parts.count; ++i) {
        tfuncpart_data& p = parts.rows[static_cast<std::size_t>(i)];
        p.selected = 0;
        p.text.clear();
        p.formula.clear();
        p.compiled.reset();
    }
    const tfuncpart_collect& collected = builder.funcpart_collect();
    for (std::int32_t c = 0; c < collected.count; ++c) {
        const tfuncpart_collect_data& a = collected.rows[static_cast<std::size_t>(c)];
        // Collected rows need not come from apply_condition_set, so the row number is tested again
        // before it is used as an index.
        if (a.row < 0 || a.row >= parts.count) continue;
        tfuncpart_data& p = parts.rows[static_cast<std::size_t>(a.row)];
        // If two collected rows name the same grid row, the later one overwrites the earlier, as
        // the grid has one place for it.
        p.text = a.text;
        p.formula = a.formula;
        p.tolerant = a.tolerant;
        p.selected = 1;
    }
}

// ---------------------------------------------------------------- the ring

void condition_set_ring::Advance() {
    // -1 marks a ring not used yet. The first call only takes slot 0 and leaves count_ alone,
    // because with a single slot there is nothing to step back to.
    if (oldest_ == -1) {
        oldest_ = 0;
        current_ = 0;
        return;
    }
    // count_ is the number of steps back that are possible, at most 4 with five slots. Starting
    // from count 0, five calls reach slot 4 with count 4; the sixth wraps to slot 0, meets oldest_
    // there, and moves oldest_ on to 1.
    current_ = (current_ + 1) % 5;
    if (current_ == oldest_) oldest_ = (current_ + 1) % 5;
    if (count_ < 4) ++count_;
}

// Moves to the slot before, with 4 following 0 when going backwards. count_ stops the walk at
// oldest_: from slot 0 with count 4 it visits 4, 3, 2 and 1, and a fifth call changes nothing.
void condition_set_ring::StepBack() {
    if (count_ <= 0) return;  // nothing left to restore
    --count_;
    current_ = current_ == 0 ? 4 : current_ - 1;
}

// The slot number goes straight into the name, so slot 2 is hfset2.zh in the program folder.
std::string history_set_file(std::int32_t slot) { return program_file("hfset" + std::to_string(slot) + ".zh"); }
std::string regular_set_file() { return program_file("save\\cgset.zh"); }
std::string exit_set_file() { return program_file("exitset.zh"); }

}  // namespace luvaro
