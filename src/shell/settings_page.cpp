/*
 * Builds the texts of the settings page and turns what the user types there into numbers. The
 * reference pages are put together from the zone tables and the shape names, one string a line.
 * Typed numbers all pass through parse_whole_number, which the triple and the seconds parsers
 * build on; a refusal comes back as nullopt. Nothing here changes a setting, so a caller can parse
 * and check first and store only afterwards.
 */
#include "shell/settings_page.h"

#include <limits>

#include "data/data_globals.h"
#include "indicators/shape_functions.h"
#include "indicators/zones.h"
#include "platform/ini_file.h"
#include "shell/playway_list.h"

namespace luvaro {

// Reads the zone tables as they stand, so they must have been built for the current game.
std::vector<std::string> zone_page_lines() {
    static constexpr const char* headings[] = {"(二区的分区设定)", "(三区的分区设定)", "(四区的分区设定)",
                                               "(五区的分区设定)", "(六区的分区设定)", "(七区的分区设定)",
                                               "(八区的分区设定)", "(九区的分区设定)", "(十区的分区设定)"};
    static constexpr const char* prefixes[] = {"",
                                               "",
                                               "          二区<",
                                               "          三区<",
                                               "          四区<",
                                               "          五区<",
                                               "         六区<",
                                               "         七区<",
                                               "         八区<",
                                               "         九区<",
                                               "         十区<"};
    std::vector<std::string> out;
    for (int k = 2; k <= 10; ++k) {
        const zone_table& t = zone_table_for(k);
        out.emplace_back(headings[k - 2]);
        // Each zone starts one above the bound of the zone before it. With two zones and bounds 4
        // and 9 the line shows 小区<0..4> and 大区<5..9>; from three zones on, the numbered names are
        // used.
        std::string line = std::string(k == 2 ? "小区<0.." : "一区<0..") + std::to_string(t.bound(1)) + ">";
        for (int j = 2; j <= k; ++j)
            line += std::string(k == 2 ? "          大区<" : prefixes[j]) + std::to_string(t.bound(j - 1) + 1) + ".." +
                    std::to_string(t.bound(j)) + ">";
        out.push_back(line);
        if (k != 10) out.emplace_back();
    }
    return out;
}

std::vector<std::string> shape_page_lines() {
    static constexpr const char* headings[] = {"两个指标组合的单选形态", "两个指标组合的组选形态", "三个指标组合的单选形态",
                                               "三个指标组合的组选形态"};
    std::vector<std::string> out;
    // Parts 0 and 1 cover two values, 2 and 3 three values; the odd parts are the group forms. The
    // headings follow this order.
    for (int part = 0; part < 4; ++part) {
        out.emplace_back(headings[part]);
        const int values = part < 2 ? 2 : 3;
        const bool group = part % 2 == 1;
        for (int s = 0; s < shape_count - 1; ++s) {
            std::string line;
            const std::vector<std::string> names = shape_code_names(static_cast<shape>(s), values, group);
            // The number shown before a name is its index in the list shape_code_names returns.
            for (std::size_t k = 0; k < names.size(); ++k) line += "      " + std::to_string(k) + "=  " + names[k];
            out.push_back(line);
        }
        if (part != 3) out.emplace_back();
    }
    return out;
}

std::string lwr_summary_text(std::int32_t periods, std::int32_t cold, std::int32_t hot) {
    return "统计期数:" + std::to_string(periods) + "期;    冷号定义:出现次数<=" + std::to_string(cold) +
           ";    热号定义:出现次数>=" + std::to_string(hot) + ";    温号出现次数介于冷号与热号之间";
}

std::string lwr_triple_summary(int triple) {
    // A triple takes three entries in a row, periods, cold and hot: triple 2 reads entries 6, 7
    // and 8.
    const auto i = static_cast<std::size_t>(triple * 3);
    return lwr_summary_text(lwr_settings.at(i), lwr_settings.at(i + 1), lwr_settings.at(i + 2));
}

std::optional<std::int32_t> parse_whole_number(std::string_view text) {
    const std::string_view t = trim_blanks(text);
    if (t.empty()) return std::nullopt;
    // Only a leading minus is let through, so "+5", "1 2" and "12a" are refused here. The range is
    // left to parse_profile_int.
    for (std::size_t k = t[0] == '-' ? 1 : 0; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return std::nullopt;
    // A lone minus passes the loop, which then has no character to look at.
    if (t == "-") return std::nullopt;
    std::int32_t v = 0;
    if (!parse_profile_int(t, v)) return std::nullopt;
    return v;
}

std::optional<std::array<std::int32_t, 3>> parse_lwr_triple(std::string_view periods, std::string_view cold,
                                                            std::string_view hot) {
    const auto p = parse_whole_number(periods);
    const auto c = parse_whole_number(cold);
    const auto h = parse_whole_number(hot);
    if (!p || !c || !h) return std::nullopt;
    return std::array<std::int32_t, 3>{*p, *c, *h};
}

std::string lwr_triple_fault(const std::array<std::int32_t, 3>& values) {
    // Only the periods are checked; the cold and hot limits are taken as they come.
    return values[0] < 1 ? std::string(lwr_periods_text) : std::string();
}

std::optional<std::int32_t> seconds_to_milliseconds(std::string_view seconds) {
    const auto s = parse_whole_number(seconds);
    // Compared before multiplying, so the product cannot overflow: 2147483 seconds is the most
    // taken, giving 2147483000.
    if (!s || *s < 0 || *s > std::numeric_limits<std::int32_t>::max() / 1000) return std::nullopt;
    return *s * 1000;
}

std::string bad_number_message(std::string_view text) {
    std::string m = bad_whole_number_text;
    // Replaces one place only, so a "%1" typed by the user stays as typed. The message must
    // contain the mark, or replace throws.
    m.replace(m.find("%1"), 2, std::string(trim_blanks(text)));
    return m;
}

}  // namespace luvaro
