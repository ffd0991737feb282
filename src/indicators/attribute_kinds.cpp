/*
 * Wraps indicator formulas in attribute calls, lists the numbers of the current draw that fall in
 * a class, and looks up entries of the stored collections by caption or by code. The two lookups
 * share one search template and differ only in which text is compared and which is returned. A
 * code belongs to the main area exactly when the extra-number test rejects it; that test scans the
 * text first and hands over to indicator_reads_extra_number only when the scan finds nothing. The
 * game and draw come from globals, and no state is kept here.
 */
#include "indicators/attribute_kinds.h"

#include <cctype>

#include <algorithm>
#include <array>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/extra_number_reading.h"

namespace luvaro {
namespace {

struct kind_text {
    const char* before;
    const char* after;
    const char* name;
};
// Indexed by the kind number, so the order of the rows must follow it. Kind 6 of z_hz becomes
// "(z_hz)%3".
constexpr std::array<kind_text, attribute_kind_count> kinds = {{
    {"", "", ""},
    {"jo(", ")", "奇偶"},
    {"zh(", ")", "质合"},
    {"dx(", ")", "尾的大小"},
    {"yy(", ")", "尾的阴阳"},
    {"sj(", ")", "升降"},
    {"(", ")%3", "012路"},
    {"dzx(", ")", "尾的大中小"},
    {"lgc(", ")", "邻孤传"},
    {"fgz(", ")", "复隔中"},
    {"spj(", ")", "升平降"},
    {"lwr(", ")", "冷温热"},
}};

// Looks through the groups in order; `key_of` and `other_of` pick the compared
// and the returned text of an entry.
template <class Key, class Other>
bool find_in_groups(std::string_view wanted, std::string& other, std::string& group_name, Key key_of, Other other_of) {
    // The outputs are emptied before anything is compared, so `wanted` must not be a view into
    // either of them.
    other.clear();
    group_name.clear();
    for (const auto* groups : {&zbcollect.system_groups, &zbcollect.user_groups})
        for (const tzbcollect_node& g : *groups)
            for (const tzbcollect_node_data_type& e : g.entries)
                if (key_of(e) == wanted) {
                    // the first match of a group decides for that group
                    if (!other_of(e).empty()) {
                        other = other_of(e);
                        group_name = g.name;
                        return true;
                    }
                    // Leaves this group only: a match whose other text is empty sends the search
                    // on to the next group.
                    break;
                }
    other.clear();
    return false;
}

}  // namespace

void attribute_formula(std::string_view x, std::uint8_t kind, std::string& out) {
    if (kind >= attribute_kind_count) return;
    const kind_text& k = kinds[kind];
    out = std::string(k.before) + std::string(x) + k.after;
}

void attribute_kind_name(std::uint8_t kind, std::string& out) {
    if (kind >= attribute_kind_count) return;
    out = kinds[kind].name;
}

std::string class_number_list(std::string_view key) {
    auto in_class = [key](std::int32_t n) {
        if (key == "js") return n % 2 != 0;
        if (key == "zs") return is_prime(n);
        // With main numbers 1 to 33 the limit is 16, so 17 is the first number listed.
        return n > (main_max - main_min) / 2;
    };
    // Unknown keys must stop here, because in_class treats whatever is not "js" or "zs" as "ds".
    if (key != "js" && key != "zs" && key != "ds") return {};
    std::string text;
    const std::int32_t positions = std::min(position_count, 7);
    for (std::int32_t i = 1; i <= positions; ++i) {
        const std::int32_t n = working_draw_data.FieldValue(i);
        if (in_class(n)) text += std::to_string(n) + ",";
    }
    // Drops the comma after the last number.
    if (!text.empty()) text.pop_back();
    return text;
}

bool find_collection_entry_by_name(std::string_view name, std::string& code, std::string& group_name) {
    return find_in_groups(
        name, code, group_name, [](const tzbcollect_node_data_type& e) -> const std::string& { return e.caption; },
        [](const tzbcollect_node_data_type& e) -> const std::string& { return e.code; });
}

bool find_collection_entry_by_code(std::string_view code, std::string& name, std::string& group_name) {
    return find_in_groups(
        code, name, group_name, [](const tzbcollect_node_data_type& e) -> const std::string& { return e.code; },
        [](const tzbcollect_node_data_type& e) -> const std::string& { return e.caption; });
}

bool reads_extra_number(std::string_view code) {
    auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    // An "f_" inside a longer word does not count: "f_hz+1" matches, "xf_hz" does not.
    for (std::size_t at = code.find("f_"); at != std::string_view::npos; at = code.find("f_", at + 1))
        if (at == 0 || !word_char(code[at - 1])) return true;
    // a user's indicator may reach the extra number through names of its own:
    // on a game that has one, what the code computes decides
    return extra_count > 0 && indicator_reads_extra_number(code);
}

bool is_main_area_code(std::string_view code) { return !reads_extra_number(code); }

std::string extra_number_refusal(std::string_view name) {
    // the page is named after the game's extra number (蓝号过滤 on 双色球)
    const std::string& label = game_table[current_game].extra_label;
    return "“" + std::string(name) + "”读取副区号码，主区的号码没有它的值，不能形成主区过滤条件，请在rizu双区号码的" +
           (label.empty() ? std::string("副区") : label) + "过滤中设置。";
}

}  // namespace luvaro
