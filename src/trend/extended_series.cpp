/*
 * Turns control readings into formula texts and handles the partition texts one of those formulas
 * needs. A choice goes through extend1_formula or extend2_formula, which join a function name and
 * its arguments in call() or, for an indicator, in zbfq_formula. A partition separates values by
 * "," and zones by "\"; even_partition and random_partition write it, partition_groups cuts it
 * again. The globals main_min and main_max steer the number groups: with main_max below 10 a group
 * is a set of digits, otherwise a list of whole numbers.
 */
#include "trend/extended_series.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <random>

#include "data/data_globals.h"
#include "data/text_routines.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "indicators/zones.h"

namespace luvaro {

std::string extend_title(std::string_view formula) {
    return "扩展指标：" + std::string(formula) + "的走势图";
}

// ---------------------------------------------------------------- 扩展系列一

namespace {

// kind tells that a 0 or 1 goes before the parameters; params counts the texts after it and may
// not pass 3, the size of extend1_choice::params.
struct extend1_shape {
    const char* function;
    bool kind;
    std::size_t params;
};

// Indexed by the value of extend1_option, so the rows must keep the order of that enum.
constexpr std::array<extend1_shape, extend1_option_count> extend1_shapes = {{
    {"e_cs", false, 3},
    {"e_same", false, 2},
    {"e_ylz", true, 2},
    {"e_gqch", true, 2},
    {"e_fq", true, 2},
    {"e_ys", true, 2},
    {"e_cz", false, 1},
    {"e_hz", false, 1},
    {"e_xw_cz", false, 1},
    {"e_xw_hz", false, 1},
}};

const extend1_shape& shape_of(extend1_option option) { return extend1_shapes.at(static_cast<std::size_t>(option)); }

// An empty argument keeps its comma, so later arguments hold their positions: {"1", "", "3"} gives
// f(1,,3).
std::string call(std::string_view function, const std::vector<std::string>& args) {
    std::string f(function);
    f += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) f += ',';
        f += args[i];
    }
    f += ')';
    return f;
}

}  // namespace

bool extend1_has_kind(extend1_option option) { return shape_of(option).kind; }
std::size_t extend1_param_count(extend1_option option) { return shape_of(option).params; }

// For the zone option with kind_count and the parameters "3" and " 1 " this gives e_fq(0,3,1).
std::string extend1_formula(const extend1_choice& c) {
    const extend1_shape& shape = shape_of(c.option);
    std::vector<std::string> args;
    if (shape.kind) args.emplace_back(c.kind == kind_count ? "0" : "1");
    for (std::size_t i = 0; i < shape.params; ++i) args.emplace_back(trim_text(c.params[i]));
    return call(shape.function, args);
}

// ---------------------------------------------------------------- 扩展系列二

bool digit_group_offers_once(int mode) { return main_max < 10 && (mode == 0 || mode == 1); }

std::string extend2_formula(const extend2_choice& c) {
    switch (c.option) {
        case extend2_option::inherit:
            return call("e_twyc", {std::to_string(c.inherit_kind), std::to_string(c.inherit_class),
                                   std::string(trim_text(c.inherit_gap))});
        case extend2_option::own_zone: return call("e_selffq", {std::to_string(c.own_kind), c.own_from, c.own_to});
        case extend2_option::digit_group: {
            if (main_max < 10)
                return call("e_whzh", {std::to_string(c.group_mode), c.group_once ? "1" : "0",
                                       std::string(trim_text(c.group))});
            // A lotto's group is parsed into numbers first: mode 0 and "03,1,3" in a game of 1..33
            // become e_hmzh(0,1,3). group_once has no place in this formula.
            std::vector<std::string> args{std::to_string(c.group_mode)};
            for (int n : group_numbers(c.group)) args.push_back(std::to_string(n));
            return call("e_hmzh", args);
        }
        case extend2_option::indicator: return zbfq_formula(c.indicator, c.style, c.partition);
    }
    return {};
}

std::string default_number_group() {
    return main_max < 10 ? "0,1,2" : group_numbers_text({main_min, main_min + 1, main_min + 2});
}

std::string default_partition_indicator() { return indicator_edit_text(catalogue_caption("z_num1"), "z_num1"); }

// The digit game's text covers 0..9 whatever main_min is, in zones of 2, 2, 3 and 3 values.
std::string default_partition() {
    return main_max < 10 ? "0,1\\2,3\\4,5,6\\7,8,9" : even_partition(main_min, main_max, 4);
}

// ---------------------------------------------------------------- 指标分区

std::string indicator_edit_code(std::string_view edit) {
    // Trimming first keeps a leading blank from being taken for the one between name and code.
    edit = trim_text(edit);
    const std::size_t blank = edit.find(' ');
    if (blank == std::string_view::npos) return std::string(trim_text(edit));
    return std::string(trim_text(edit.substr(blank + 1)));
}

// indicator_edit_code cuts at the first blank, so the code reads back whole only when the name
// holds no blank. With an empty name the trim leaves the bare code, which also reads back.
std::string indicator_edit_text(std::string_view name, std::string_view code) {
    std::string text(name);
    text += "      ";
    text += strip_blanks(code);
    return std::string(trim_text(text));
}

std::vector<std::string> partition_groups(std::string_view partition) {
    partition = trim_text(partition);
    std::vector<std::string> groups;
    if (partition.empty()) return groups;
    std::string group;
    for (char ch : partition) {
        if (ch == '\\' || ch == ' ') {
            groups.push_back(std::move(group));
            // A moved-from string has no specified content, so it is cleared before the next group
            // is collected.
            group.clear();
        } else {
            group += ch;
        }
    }
    // The last group has no separator after it. "0,1\2,3\" therefore gives "0,1", "2,3" and an
    // empty group.
    groups.push_back(std::move(group));
    return groups;
}

// Blanks do not separate here, unlike in partition_groups: "0 1\2" counts as 2 groups, not 3.
std::int32_t partition_group_count(std::string_view partition) {
    if (partition.empty()) return 0;
    std::int32_t n = 1;
    for (char ch : partition)
        if (ch == '\\') ++n;
    return n;
}

// The word jgf stands between the groups because the values themselves already use ",". For z_num1
// by value with the partition "0,1\2" the result is e_zbfq(z_num1,0,0,1,jgf,2); an empty group
// shows as two jgf in a row.
std::string zbfq_formula(std::string_view indicator_edit, std::string_view style, std::string_view partition) {
    const std::vector<std::string> groups = partition_groups(partition);
    if (groups.empty()) return {};
    std::string f = "e_zbfq(" + indicator_edit_code(indicator_edit) + ",";
    f += style == zone_by_value ? "0" : "1";
    for (const std::string& g : groups) {
        if (!g.empty()) f += "," + g;
        f += ",jgf";
    }
    // Cuts the 4 characters of ",jgf". The early return for no groups guarantees that the loop has
    // appended them.
    f.resize(f.size() - 4);  // the last separator
    f += ')';
    return f;
}

std::expected<std::int32_t, std::string> parse_zone_count(std::string_view text) {
    text = trim_text(text);
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character it cannot use, so comparing end with the text's end
    // refuses "12a" and "3.5". An overflowing number is caught by ec.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || n < 1 || n > max_partition_zones)
        return std::unexpected(zone_count_message);
    return n;
}

std::expected<std::pair<std::int32_t, std::int32_t>, std::string> partition_range(std::string_view indicator_edit,
                                                                                  std::string_view style) {
    const std::string code = strip_blanks(indicator_edit_code(indicator_edit));
    const formula_handle tree = code.empty() ? nullptr : formula_compiler.Compile(code);
    if (!tree) return std::unexpected(indicator_fault_message);
    // The tail style needs no history, but its indicator must still compile, so this comes after
    // the check of tree.
    if (style != zone_by_value) return std::pair{0, 9};
    std::int32_t low = 0, high = 0;
    try {
        indicator_max_min(*tree, 1, working_draw_data.RecordCount(), low, high);
    } catch (const std::exception&) {
        return std::unexpected(indicator_fault_message);
    }
    if (high < low) return std::unexpected(partition_empty_message);
    // Widened to 64 bits because high - low can overflow 32 bits. 0..2000 is 2001 values and
    // passes; 0..2001 is refused.
    if (static_cast<std::int64_t>(high) - low + 1 > max_partition_values) return std::unexpected(partition_range_message);
    return std::pair{low, high};
}

// n must be at least 1, since the closing pop_back needs a character to remove; parse_zone_count
// lets only 1..100 through. A zone runs from the bound before it, exclusive, to its own bound,
// inclusive: 0..9 in 4 zones reads 0,1\2,3\4,5,6\7,8,9.
std::string even_partition(std::int32_t low, std::int32_t high, std::int32_t n) {
    std::vector<std::int32_t> bounds(static_cast<std::size_t>(n) + 1);
    split_zones(n, low, high, bounds);
    std::string text;
    for (std::int32_t zone = 1; zone <= n; ++zone) {
        for (std::int32_t v = bounds[static_cast<std::size_t>(zone - 1)] + 1; v <= bounds[static_cast<std::size_t>(zone)];
             ++v)
            text += std::to_string(v) + ",";
        // the last "," of the zone becomes the zone's "\"; on an empty zone
        // this eats the "\" of the empty zone before it
        if (!text.empty()) text.pop_back();
        text += '\\';
    }
    text.pop_back();
    return text;
}

group_picker clock_seeded_picker() {
    // The engine is shared because std::function copies its callable: copies of the picker go on
    // with one sequence instead of repeating it. n must be at least 1 to make 0..n-1 a valid
    // range.
    auto engine = std::make_shared<std::mt19937>(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    return [engine](std::int32_t n) { return std::uniform_int_distribution<std::int32_t>(0, n - 1)(*engine); };
}

std::string random_partition(std::int32_t low, std::int32_t high, std::int32_t n, const group_picker& pick) {
    std::vector<std::string> groups(static_cast<std::size_t>(n));
    for (std::int32_t v = low; v <= high; ++v) {
        const std::int32_t g = pick(n);
        // at() throws when pick returns an index outside 0..n-1.
        groups.at(static_cast<std::size_t>(g)) += std::to_string(v) + ",";
    }
    std::string text;
    // Each group adds its "\" even when empty, which keeps the zone count. Values 0..3 in 3 groups
    // with the picks 1, 1, 0, 1 give "2\0,1,3\", which partition_groups reads as three groups, the
    // last one empty.
    for (std::string& g : groups) {
        if (!g.empty()) g.pop_back();
        text += g + "\\";
    }
    text.pop_back();
    return text;
}

// ---------------------------------------------------------------- 号码组合

std::array<bool, 10> digits_in_text(std::string_view group) {
    std::array<bool, 10> ticked{};
    for (char ch : group)
        if (ch >= '0' && ch <= '9') ticked[static_cast<std::size_t>(ch - '0')] = true;
    return ticked;
}

std::string digit_group_text(const std::array<bool, 10>& ticked) {
    std::string text;
    for (std::size_t d = 0; d < ticked.size(); ++d) {
        if (!ticked[d]) continue;
        if (!text.empty()) text += ',';
        text += static_cast<char>('0' + d);
    }
    return text;
}

std::vector<int> group_numbers(std::string_view group) {
    std::vector<int> out;
    // On a digit game the digits are not held against main_min and main_max.
    if (main_max < 10) {
        const std::array<bool, 10> ticked = digits_in_text(group);
        for (int d = 0; d < 10; ++d)
            if (ticked[static_cast<std::size_t>(d)]) out.push_back(d);
        return out;
    }
    // Walks from one run of digits to the next and steps over anything else. In a game of 1..33,
    // "1,02,40,2" gives 1 and 2: 40 is no number of the game and the second 2 falls to unique.
    for (std::size_t p = 0; p < group.size();) {
        if (group[p] < '0' || group[p] > '9') {
            ++p;
            continue;
        }
        std::size_t end = p;
        while (end < group.size() && group[end] >= '0' && group[end] <= '9') ++end;
        int v = 0;
        const auto [ptr, ec] = std::from_chars(group.data() + p, group.data() + end, v);
        // A run too long for an int fails in from_chars and is dropped whole.
        if (ec == std::errc{} && ptr == group.data() + end && v >= main_min && v <= main_max) out.push_back(v);
        p = end;
    }
    // unique removes only neighbouring duplicates, so the sort must come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// group_numbers reads this text back to the same numbers, as from_chars accepts the leading zero
// of "01".
std::string group_numbers_text(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers) {
        if (!text.empty()) text += ',';
        if (main_max >= 10 && n < 10) text += '0';
        text += std::to_string(n);
    }
    return text;
}

}  // namespace luvaro
