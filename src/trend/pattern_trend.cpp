/*
 * Supplies the letters, code names, formula text and display lines of the indicator patterns.
 * Kinds below first_more_kind come in pairs that share a letter set: the even kind tells positions
 * apart, the odd one only counts letters. pattern_value_names expands the letters so that a name's
 * index is its pattern code, and both the legend and the table rely on that order. Nothing here
 * keeps changing state; results depend on the arguments alone.
 */
#include "trend/pattern_trend.h"

#include <array>

namespace luvaro {

namespace {

// The single letters of each pair of kinds 0/1 .. 20/21.
const std::array<std::vector<std::string>, 11>& single_letters() {
    // Indexed by kind / 2, so the order of the entries fixes which kinds they serve. The table is
    // built on the first call and shared afterwards.
    static const std::array<std::vector<std::string>, 11> t = {{{"奇", "偶"},
                                                                 {"质", "合"},
                                                                 {"大", "小"},
                                                                 {"大", "中", "小"},
                                                                 {"零", "壹", "贰"},
                                                                 {"复", "隔", "中"},
                                                                 {"邻", "孤", "传"},
                                                                 {"阴", "阳"},
                                                                 {"升", "降"},
                                                                 {"升", "平", "降"},
                                                                 {"上", "下", "平"}}};
    return t;
}

}  // namespace

bool pattern_kind_offered(std::int32_t kind, std::int32_t main_max) {
    constexpr std::int32_t digit_circle_gap = 26;  // 码距值
    if (kind < 0 || kind >= pattern_kind_count) return false;
    return kind != digit_circle_gap || main_max <= 9;
}

std::vector<std::string> pattern_letters_of(std::int32_t kind) {
    // The empty list also makes pattern_value_names return no names for these kinds.
    if (kind < 0 || kind >= first_more_kind) return {};
    // Kind 9 shares its table entry with kind 8, but needs digits here: a count in front of 壹 or 贰
    // would put two numerals side by side.
    if (kind == 9) return {"0路", "1路", "2路"};
    return single_letters()[static_cast<std::size_t>(kind / 2)];
}

std::vector<std::string> pattern_value_names(std::int32_t kind, std::int32_t indicators) {
    const std::vector<std::string> letters = pattern_letters_of(kind);
    if (letters.empty() || indicators < 2 || indicators > 3) return {};
    const auto k = static_cast<std::int32_t>(letters.size());
    std::vector<std::string> names;
    if (kind % 2 == 0) {
        // ordered tuples, the first position slowest
        std::int32_t total = 1;
        for (std::int32_t i = 0; i < indicators; ++i) total *= k;
        for (std::int32_t code = 0; code < total; ++code) {
            std::string name;
            // The code is read as a number in base k, highest place first. For 大中小 and two
            // indicators, code 5 has weights 3 and 1: 5 / 3 = 1 gives 中, 5 % 3 = 2 gives 小, so the
            // name is "中小".
            std::int32_t weight = total / k;
            for (std::int32_t i = 0; i < indicators; ++i, weight /= k)
                name += letters[static_cast<std::size_t>((code / weight) % k)];
            names.push_back(name);
        }
        return names;
    }
    // multisets as sorted index sequences a <= b (<= c), in lexicographic order
    static const std::array<const char*, 4> counts = {"", "一", "两", "三"};
    // Letters are named in table order and absent ones are skipped: {0, 0, 1} over 大小 becomes
    // "两大一小". A count never exceeds the number of indicators, which the check above limits to 3,
    // the last index of counts.
    auto name_of = [&](const std::vector<std::int32_t>& seq) {
        std::string name;
        for (std::int32_t l = 0; l < k; ++l) {
            std::size_t n = 0;
            for (std::int32_t x : seq) n += x == l;
            if (n > 0) name += std::string(counts[n]) + letters[static_cast<std::size_t>(l)];
        }
        return name;
    };
    // Starting each inner index at the outer one yields every multiset once. Three letters and two
    // indicators give six names: 两大, 一大一中, 一大一小, 两中, 一中一小, 两小. Changing the loop order would shift
    // the codes.
    for (std::int32_t a = 0; a < k; ++a)
        for (std::int32_t b = a; b < k; ++b) {
            if (indicators == 2) {
                names.push_back(name_of({a, b}));
                continue;
            }
            for (std::int32_t c = b; c < k; ++c) names.push_back(name_of({a, b, c}));
        }
    return names;
}

std::string pattern_formula(std::span<const std::string> codes, std::int32_t kind) {
    // Any count other than two selects the three-indicator function, so callers must pass two or
    // three codes. The codes are inserted unchanged, each with its own comma, and the kind closes
    // the list.
    std::string f = codes.size() == 2 ? "e_2zbxt(" : "e_3zbxt(";
    for (const std::string& c : codes) {
        f += c;
        f += ',';
    }
    f += std::to_string(kind);
    f += ')';
    return f;
}

std::string pattern_title(std::string_view formula) {
    std::string t = "当前指标组合形态：";
    t += formula;
    t += "的走势图";
    return t;
}

std::string pattern_value_item(std::int32_t code, std::string_view name) {
    std::string t = std::to_string(code);
    t += "=  ";
    t += name;
    return t;
}

std::string pattern_legend(std::span<const std::string> names) {
    std::string t;
    for (std::size_t n = 0; n < names.size(); ++n) {
        t += "      ";
        // The position is printed as the code, so the names must come in the order of
        // pattern_value_names.
        t += pattern_value_item(static_cast<std::int32_t>(n), names[n]);
    }
    return t;
}

std::string pattern_condition_line(std::string_view name, std::span<const std::int32_t> values, bool tolerant) {
    std::string t(name);
    if (tolerant) t += "  容错";
    t += "  取值: ";
    // Values 1 and 4 end the line with "1  4  "; without values it ends after the label.
    for (std::int32_t v : values) {
        t += std::to_string(v);
        t += "  ";
    }
    return t;
}

}  // namespace luvaro
