/*
 * Holds the logic behind a chart editor without touching any widget: the state of its controls is
 * a plain struct that the click functions adjust, and other functions turn it into a chart item
 * and back. The click functions build on each other: kind_click runs the feature and word rules,
 * and those end in the digits rule. The rest edits a chart's item array, builds formula variants,
 * checks and stores class names, and loads and saves text lists. Refusals come back as message
 * text in std::expected or as false.
 */
#include "trend/chart_editor.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "analysis/indicator_lines.h"  // split_text_lines, format_condition_list
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "trend/vertical_chart.h"

namespace luvaro {

namespace {

// Line breaks are stripped at the end but not at the front, so "\nA" keeps its break. The result
// is a view into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool needs_instruction(column_kind k) { return k == column_kind::distribution || k == column_kind::list; }

}  // namespace

// ---------------------------------------------------------------- check boxes

void digits_box_click(editor_controls& c) {
    // The digits list follows its box, and clearing the box also resets the value, so no old digit
    // count stays behind.
    c.combo_szws_enabled = c.szws_checked;
    if (!c.szws_checked) c.szws_value = 0;
}

// Words and digits exclude each other: ticking words clears and disables the digits box, while
// unticking makes it available again and drops the varying background. The word text itself stays;
// item_from_controls ignores it while the box is unticked.
void word_box_click(editor_controls& c) {
    if (c.wz_checked) {
        c.e_wz_enabled = c.b_wz_enabled = c.vari_enabled = true;
        c.szws_checked = false;
        c.szws_enabled = false;
    } else {
        c.e_wz_enabled = c.b_wz_enabled = false;
        c.szws_enabled = true;
        c.vari_checked = false;
        c.vari_enabled = false;
    }
    // Needed in both branches, as the digits box may just have been cleared and its list and value
    // have to follow.
    digits_box_click(c);
}

void feature_box_click(editor_controls& c) {
    if (c.tz_checked) {
        c.combo_tz_enabled = true;
        c.wz_checked = false;
        c.wz_enabled = false;
        c.wz_text.clear();
        // With the word tick gone, this call enables the digits box again. That is why the digits
        // are cleared and disabled after it and not before.
        word_box_click(c);
        c.szws_checked = false;
        c.szws_enabled = false;
        digits_box_click(c);
    } else {
        c.combo_tz_enabled = false;
        c.wz_enabled = true;
        // A ticked word box still rules out digits once the feature is off.
        c.szws_enabled = !c.wz_checked;
    }
}

// Applies the rules of a column kind to the boxes. The order within each case matters, since the
// box functions called here set enabled flags themselves, and what comes later wins.
void kind_click(editor_controls& c, column_kind kind) {
    c.kind = kind;
    // The instruction belongs to the kind chosen before, so a caller that wants to show one has to
    // set it after this call.
    c.fbd_text.clear();
    switch (kind) {
    case column_kind::trend:
    case column_kind::data_column:
        c.tz_enabled = true;
        c.wz_enabled = true;
        c.szws_enabled = true;
        word_box_click(c);
        c.fbd_enabled = false;
        if (kind == column_kind::data_column) {
            c.cyli_checked = false;
            c.cyli_enabled = false;
        } else {
            c.cyli_enabled = true;
        }
        c.range_enabled = true;
        c.process_enabled = true;
        // Runs last so that a feature still ticked can switch off the words and digits enabled
        // above.
        feature_box_click(c);
        break;
    case column_kind::distribution:
        // Cleared before feature_box_click, which then takes its unticked branch and leaves the
        // words available.
        c.tz_checked = false;
        c.tz_enabled = false;
        c.wz_enabled = true;
        c.szws_enabled = true;
        word_box_click(c);
        feature_box_click(c);
        c.fbd_enabled = true;
        c.cyli_enabled = true;
        c.range_enabled = true;
        c.process_enabled = false;
        break;
    case column_kind::list:
        c.tz_checked = false;
        c.tz_enabled = false;
        c.wz_checked = false;
        c.wz_enabled = false;
        // This enables the digits box, as the word box is now unticked, so the digits have to be
        // switched off after it.
        word_box_click(c);
        c.szws_checked = false;
        c.szws_enabled = false;
        digits_box_click(c);
        // Set directly: feature_box_click would enable the word box again, which a list does not
        // offer.
        c.combo_tz_enabled = false;
        c.fbd_enabled = true;
        c.cyli_checked = false;
        c.cyli_enabled = false;
        c.range_enabled = false;
        c.process_enabled = false;
        break;
    }
}

// ---------------------------------------------------------------- items

std::optional<std::int32_t> range_value(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t.empty()) return std::nullopt;
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// Builds the item from the controls, or returns the message that tells why not; old is read only
// when modify is set. The column count is tested last because it is worked out from the finished
// item. The number of values in that message is computed in 64 bits: the range -2147483648 to
// 2147483647 has 4294967296 values, too many for 32.
std::expected<titem_data_info, std::string> item_from_controls(const editor_controls& c, const item_texts& t,
                                                               bool modify, const titem_data_info& old) {
    const std::string instruction(trimmed(c.fbd_text));
    if (needs_instruction(c.kind) && instruction.empty()) return std::unexpected(empty_instruction_message);
    // A list shows no values: its range edits are off and may hold anything.
    const bool list = c.kind == column_kind::list;
    std::optional<std::int32_t> from = range_value(t.range_from);
    // Only text that cannot be read becomes 0 for a list; a readable number is stored as typed.
    if (!from && list) from = 0;
    if (!from) return std::unexpected("取值范围的起始值“" + t.range_from + "”不是整数");
    std::optional<std::int32_t> to = range_value(t.range_to);
    if (!to && list) to = 0;
    if (!to) return std::unexpected("取值范围的结束值“" + t.range_to + "”不是整数");
    // a reversed range holds no value: the column would show nothing
    if (!list && *from > *to)
        return std::unexpected("取值范围的起始值" + std::to_string(*from) + "大于结束值" + std::to_string(*to) +
                               "，没有值能显示");
    titem_data_info item;
    item.str_zb = t.formula;
    item.str_caption = t.caption;
    item.str_note = t.note;
    // A note that is not empty ends with a line break: "abc" becomes "abc\r\n", and "abc\n" stays
    // as it is.
    if (!item.str_note.empty() && item.str_note.back() != '\n') item.str_note += "\r\n";
    // Stored one-based, with 0 for no feature: index 0 is saved as 1. An index of -1, as from a
    // list with nothing selected, is clamped to 0 first and also saved as 1.
    item.tz_style = c.tz_checked ? static_cast<std::uint8_t>(std::clamp(t.feature_index, 0, feature_type_count - 1) + 1) : 0;
    item.grid_style = static_cast<std::uint8_t>(c.kind);
    item.zbqz_from = *from;
    item.zbqz_to = *to;
    // A feature item shows classes: words and digits cannot apply to it.
    const bool feature = item.tz_style != 0;
    item.szws = c.szws_checked && !feature ? static_cast<std::uint8_t>(std::clamp(c.szws_value, 0, 9)) : 0;
    item.bln_cyli = c.cyli_checked;
    item.bln_vari_bgcolor = c.wz_checked && !feature && c.vari_checked;
    item.str_a = c.wz_checked && !feature ? std::string(trimmed(c.wz_text)) : std::string();
    // A new trend or data column drops the instruction, while a modified item keeps whatever the
    // edit holds.
    item.str_b = modify || needs_instruction(c.kind) ? instruction : std::string();
    // These three fields have no control here, so a modified item carries them over from old and a
    // new one gets the defaults.
    item.str_c = modify ? old.str_c : std::string();
    item.bln_zx = modify ? old.bln_zx : true;
    item.bln_ylz = modify ? old.bln_ylz : true;
    // a range the chart has no room for would draw nothing at all
    if (vertical_column_count(item) > vertical_item_columns_max)
        return std::unexpected("取值范围的结束值" + std::to_string(*to) + "太大：取值范围" + std::to_string(*from) + "～" +
                               std::to_string(*to) + "有" + std::to_string(std::int64_t{*to} - *from + 1) +
                               "个值，一项最多画" + std::to_string(vertical_item_columns_max) + "列");
    return item;
}

// Fills the controls from a stored item. kind_click comes first, because it sets the enabled flags
// tested below and clears the instruction.
void show_item(const titem_data_info& item, editor_controls& c, item_texts& t) {
    t.formula = item.str_zb;
    t.caption = item.str_caption;
    t.note = item.str_note;
    // A stored style above 3 is treated as 3, so a damaged value still gives a kind the editor
    // knows.
    kind_click(c, static_cast<column_kind>(std::min<std::uint8_t>(item.grid_style, 3)));
    if (c.tz_enabled && item.tz_style >= 1 && item.tz_style <= feature_type_count) {
        c.tz_checked = true;
        // Turns the one-based style back into a list index: style 3 selects entry 2.
        t.feature_index = item.tz_style - 1;
    } else {
        c.tz_checked = false;
    }
    feature_box_click(c);
    t.range_from = std::to_string(item.zbqz_from);
    t.range_to = std::to_string(item.zbqz_to);
    c.szws_checked = item.szws != 0 && c.szws_enabled;
    c.szws_value = c.szws_checked ? item.szws : 0;
    digits_box_click(c);
    c.cyli_checked = item.bln_cyli && c.cyli_enabled;
    if (!item.str_a.empty() && c.wz_enabled) {
        c.wz_checked = true;
        // An item with both words and digits is shown with its words, as this call clears the
        // digits set above.
        word_box_click(c);
        c.wz_text = item.str_a;
        c.vari_checked = item.bln_vari_bgcolor;
    } else {
        c.wz_checked = false;
        word_box_click(c);
        // The digits are read a second time because a word tick left from the item shown before
        // may have kept the box disabled in the first pass; word_box_click has just enabled it.
        c.szws_checked = item.szws != 0 && c.szws_enabled;
        c.szws_value = c.szws_checked ? item.szws : 0;
        digits_box_click(c);
    }
    // Set at the end, since kind_click emptied it.
    c.fbd_text = item.str_b;
}

std::string item_line(const titem_data_info& item) {
    std::string line = item.str_caption;
    if (item.tz_style >= 1 && item.tz_style <= feature_type_count)
        line += std::string("（特征：") + feature_type_captions[item.tz_style - 1] + "）";
    return line;
}

// The count is also the index of the next free slot: with 2 items, the new one goes to slot 2 and
// the count becomes 3. A negative or full count is refused before anything is written.
std::expected<void, std::string> append_chart_item(tgrid_item& chart, const titem_data_info& item) {
    if (chart.chart_item_count < 0 || chart.chart_item_count >= chart_item_slots)
        return std::unexpected(item_slots_full_message);
    chart.items[static_cast<std::size_t>(chart.chart_item_count++)] = item;
    return {};
}

bool delete_chart_item(tgrid_item& chart, int i) {
    if (i < 0 || i >= chart.chart_item_count) return false;
    // Closes the gap by moving later items down one place: deleting item 1 of 5 moves items 2 to 4
    // into slots 1 to 3, and slot 4 is then emptied. For the last item there is nothing to move.
    std::move(chart.items.begin() + i + 1, chart.items.begin() + chart.chart_item_count, chart.items.begin() + i);
    chart.items[static_cast<std::size_t>(chart.chart_item_count - 1)] = {};
    --chart.chart_item_count;
    return true;
}

bool swap_chart_items(tgrid_item& chart, int i, int j) {
    if (i < 0 || j < 0 || i >= chart.chart_item_count || j >= chart.chart_item_count) return false;
    std::swap(chart.items[static_cast<std::size_t>(i)], chart.items[static_cast<std::size_t>(j)]);
    return true;
}

// ---------------------------------------------------------------- processings

std::string processing_caption(int i) {
    static constexpr const char* named[] = {"振幅",   "遗漏",     "遗漏振幅",   "振幅遗漏",
                                            "振幅的尾", "遗漏的尾", "遗漏振幅的尾", "振幅遗漏的尾"};
    if (i < 0 || i >= processing_count) return {};
    if (i == 7) return "除10余数（尾数）";
    // Indexes 0 to 12 are remainders by 3 to 15. Index 7 is the remainder by 10, which is why it
    // has its own caption above.
    if (i < 13) return "除" + std::to_string(i + 3) + "余数";
    // Entry k of the table belongs to index 13 + k and has to stay in step with the cases in
    // processed_formula.
    return named[i - 13];
}

std::string processed_formula(int i, std::string_view x) {
    const std::string f(x);
    if (i < 0 || i >= processing_count) return f;
    // The brackets keep the whole formula under the remainder: "a+b" with index 7 gives
    // "(a+b)%10", where "a+b%10" would apply it to b alone.
    if (i < 13) return "(" + f + ")%" + std::to_string(i + 3);
    switch (i) {
    case 13: return "zf(" + f + ")";
    case 14: return "ylz(" + f + ")";
    // Cases 15 and 16 nest the same two functions in opposite order, the inner one being applied
    // first. Cases 17 to 20 repeat 13 to 16 with the remainder by 10 added.
    case 15: return "zf(ylz(" + f + "))";
    case 16: return "ylz(zf(" + f + "))";
    case 17: return "zf(" + f + ")%10";
    case 18: return "ylz(" + f + ")%10";
    case 19: return "zf(ylz(" + f + "))%10";
    default: return "ylz(zf(" + f + "))%10";
    }
}

// ---------------------------------------------------------------- classes

std::expected<void, std::string> apply_class_rows(tgrid_admin& charts, const std::vector<std::string>& rows) {
    // every row given is kept or refused: a blank row is told when a named row
    // follows it (the classes after it would be lost), a name is one line
    // within the characters a name keeps
    const std::size_t shown = std::min(rows.size(), static_cast<std::size_t>(class_editor_rows));
    // One past the last named row, so blank rows at the end are dropped: for "A", "B", "", "" it
    // ends as 2. For "A", "", "C" it is 3, and the blank row 1 is refused below.
    std::size_t named = 0;
    for (std::size_t k = 0; k < shown; ++k) {
        const std::string_view t = trimmed(rows[k]);
        if (t.empty()) continue;
        const std::string row = "序号" + std::to_string(k) + "的类型名称";
        if (t.find_first_of("\r\n") != std::string_view::npos)
            return std::unexpected(row + "含换行，类型名称只能是一行，“" + std::string(t) + "”不行。");
        // Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: a
        // Chinese name of two characters takes 6 bytes but counts as 2.
        std::size_t chars = 0;
        for (char c : t)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
        if (chars > max_class_name_chars)
            return std::unexpected(row + "有" + std::to_string(chars) + "个字，类型名称最多" +
                                   std::to_string(max_class_name_chars) + "个字。");
        named = k + 1;
    }
    std::vector<std::string> names;
    for (std::size_t k = 0; k < named; ++k) {
        const std::string_view t = trimmed(rows[k]);
        if (t.empty()) {
            // The search cannot run past the end, because row named - 1 is known to hold a name.
            std::size_t next = k + 1;
            while (trimmed(rows[next]).empty()) ++next;
            return std::unexpected("序号" + std::to_string(k) + "的类型名称是空的，而其后序号" + std::to_string(next) +
                                   "还有“" + std::string(trimmed(rows[next])) +
                                   "”：分类的名称要连续填写，请填写这一行，或把后面的名称上移。");
        }
        names.emplace_back(t);
    }
    std::int32_t count = static_cast<std::int32_t>(names.size());
    // Clamped because old_count bounds the index into class_names below, and the stored count
    // might lie outside the slots.
    const std::int32_t old_count = std::clamp(charts.class_count, 0, chart_class_slots);
    // Rows the editor does not show stay as they are while every shown row is named.
    if (count == class_editor_rows && old_count > count) count = old_count;
    // A class that would vanish must hold no chart. Going from 5 classes to 3, a chart in class 3
    // or 4 stops the change. Charts refer to classes by index, so a renamed class keeps its
    // charts.
    for (std::int32_t g = 0; g < charts.grid_count && g < chart_slots; ++g) {
        const std::int32_t cls = charts.grids[static_cast<std::size_t>(g)].grid_class;
        if (cls >= count && cls < old_count)
            return std::unexpected("分类“" + charts.class_names[static_cast<std::size_t>(cls)] +
                                   "”中还有图表，不能删除该分类；请先删除或移走其中的图表");
    }
    // Nothing in charts has been changed before this point, so a refusal leaves it as it was. Rows
    // beyond those shown keep their names when count was raised to old_count; slots from count on
    // are cleared.
    for (std::size_t k = 0; k < names.size(); ++k) charts.class_names[k] = names[k];
    for (std::int32_t k = count; k < chart_class_slots; ++k) charts.class_names[static_cast<std::size_t>(k)].clear();
    charts.class_count = count;
    return {};
}

// ---------------------------------------------------------------- text lists

std::vector<std::string> parse_text_list(std::string_view bytes) { return split_text_lines(gbk_to_utf8(bytes)); }

std::string text_list_bytes(const std::vector<std::string>& entries) { return format_condition_list(entries); }

// A file that does not exist gives an empty list and no error. One above the size limit is
// refused, and a thrown error comes back as its message.
std::expected<std::vector<std::string>, std::string> load_text_list(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::vector<std::string>{};
    try {
        const std::optional<std::string> bytes = read_file_at_most(path, text_list_max_bytes);
        if (!bytes) return std::unexpected("文件 " + path + " 过大，不是文字列表");
        return guard_load_memory(path, [&] { return parse_text_list(*bytes); });
    } catch (const error& e) {
        return std::unexpected(std::string(e.what()));
    }
}

// A thrown error is turned into the returned message, so a caller has to check the result to learn
// that nothing was saved.
std::expected<void, std::string> save_text_list(const std::string& path, const std::vector<std::string>& entries) {
    try {
        write_file_atomic(path, text_list_bytes(entries));
    } catch (const error& e) {
        return std::unexpected(std::string(e.what()));
    }
    return {};
}

}  // namespace luvaro
