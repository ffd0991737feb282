/*
 * Makes new indicator lines in three ways: by wrapping each source indicator in the formulas of
 * the ticked boxes, by combining randomly chosen sources under a feature, and by drawing random
 * groups of numbers. Sources are read with parse_list_line, and results with a caption are written
 * in the same form of name, blanks and code. Both random makers take their choices from the pick
 * they are given, so the same picks yield the same lines. They check their settings first and
 * return nothing, after a message, when one is out of range.
 */
#include "analysis/derived_indicators.h"

#include <algorithm>
#include <string_view>

#include "analysis/custom_groups.h"
#include "analysis/indicator_lines.h"
#include "platform/notifier.h"

namespace luvaro {
namespace {

std::string trimmed(std::string_view s) {
    // Text of blanks alone has no first position and gives an empty string; otherwise last exists
    // as well and is not before first.
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// Blank lines are left out here, so the number of sources and the indexes drawn later refer to
// real indicators. Equal lines stay separate sources.
std::vector<tzbcollect_node_data_type> parsed_sources(const std::vector<std::string>& source) {
    std::vector<tzbcollect_node_data_type> entries;
    entries.reserve(source.size());
    for (const std::string& line : source)
        if (!is_blank_line(line)) entries.push_back(parse_list_line(line));
    return entries;
}

std::string line_of(const std::string& caption, const std::string& code) { return caption + "    " + code; }

// The new caption and code of box b for caption c and code x.
std::pair<std::string, std::string> regular_line(std::size_t b, const std::string& c, const std::string& x,
                                                 const std::string& n, const std::string& front,
                                                 const std::string& back) {
    // For the code "h" and n = "10" this is "ylz_limit(h,10)", which several cases wrap or extend.
    const std::string yl = "ylz_limit(" + x + "," + n + ")";
    const std::string ws_yl = "ylz_limit(" + x + "%10," + n + ")";
    // b is the position in regular_boxes, so cases and table must keep the same order. Order of
    // nesting tells similar cases apart: for "h" and 10, case 2 gives "zf(ylz_limit(h,10))" and
    // case 3 "ylz_limit(zf(h),10)".
    switch (b) {
        case 0: return {c + "的振幅", "zf(" + x + ")"};
        case 1: return {c + "的" + n + "期遗漏", yl};
        case 2: return {c + "的" + n + "期遗漏振幅", "zf(" + yl + ")"};
        case 3: return {c + "的振幅的" + n + "期遗漏", "ylz_limit(zf(" + x + ")," + n + ")"};
        case 4: return {c + "的尾数", x + "%10"};
        case 5: return {c + "的振幅尾数", "zf(" + x + ")%10"};
        case 6: return {c + "的" + n + "期遗漏的尾数", yl + "%10"};
        case 7: return {c + "的" + n + "期遗漏振幅的尾数", "zf(" + yl + ")%10"};
        case 8: return {c + "的振幅的" + n + "期遗漏的尾数", "ylz_limit(zf(" + x + ")," + n + ")%10"};
        case 9: return {c + "的尾数振幅", "zf(" + x + "%10)"};
        case 10: return {c + "的尾数的" + n + "期遗漏", ws_yl};
        case 11: return {c + "的尾数的" + n + "期遗漏振幅", "zf(" + ws_yl + ")"};
        case 12: return {c + "的尾数振幅的" + n + "期遗漏", "ylz_limit(zf(" + x + "%10)," + n + ")"};
        default: {
            // Front "(", code "h" and back ")*2" give "(h)*2". The caption is made from this
            // result; the source's own caption is not used.
            const std::string code = front + x + back;
            return {"拼凑指标:" + code, code};
        }
    }
}

}  // namespace

random_pick uniform_pick(std::mt19937_64& generator) {
    // The generator is held by reference: it must outlive the returned function, and each call
    // advances it. n must be at least 1, since the distribution needs 0 <= n - 1.
    return [&generator](std::int32_t n) {
        return std::uniform_int_distribution<std::int32_t>(0, n - 1)(generator);
    };
}

// The position of a box is its index in ticked and its case in regular_line; the last one is
// handled by default there.
const std::array<regular_box, regular_box_count> regular_boxes{{
    {"cb_zf", "振幅"},
    {"cb_yl", "遗漏"},
    {"cb_ylzf", "遗漏振幅"},
    {"cb_zfyl", "振幅遗漏"},
    {"cb_ws", "尾数"},
    {"cb_zfws", "振幅的尾数"},
    {"cb_ylws", "遗漏的尾数"},
    {"cb_ylzfws", "遗漏振幅的尾数"},
    {"cb_zfylws", "振幅遗漏的尾数"},
    {"cb_wszf", "尾数的振幅"},
    {"cb_wsyl", "尾数的遗漏"},
    {"cb_wsylzf", "尾数的遗漏振幅"},
    {"cb_wszfyl", "尾数的振幅遗漏"},
    {"cb_codepc", "代码拼凑"},
}};

std::vector<std::string> regular_lines(const std::vector<std::string>& source, const regular_settings& settings) {
    const std::string n = std::to_string(settings.omission_periods);
    const std::string front = trimmed(settings.code_front);
    const std::string back = trimmed(settings.code_after);
    std::vector<std::string> lines;
    // Lines are grouped by source, and within a source follow the order of the boxes: two sources
    // and three ticked boxes give six lines. No source or no tick gives an empty list.
    for (const tzbcollect_node_data_type& e : parsed_sources(source)) {
        for (std::size_t b = 0; b < regular_box_count; ++b) {
            if (!settings.ticked[b]) continue;
            const auto [caption, code] = regular_line(b, e.caption, e.code, n, front, back);
            lines.push_back(line_of(caption, code));
        }
    }
    return lines;
}

// The position is written into the formula as the last argument and also selects the caption, so
// moving an entry would make captions and formulas disagree: "跨度" stands at 7 and is written as 7.
const std::array<const char*, combination_feature_count> combination_features{
    "奇数个数",     "质数个数",     "平均值",       "尾组个数",       "码组个数",     "不定位遗传个数",
    "定位遗传个数", "跨度",         "最大邻位间距", "最小邻位间距",   "邻位间距个数", "高尾个数",
    "尾值三区大数个数", "尾值三区中数个数", "尾值三区小数个数", "除3余0个数", "除3余1个数", "除3除2个数",
    "除4余0个数",   "除4余1个数",   "除4除2个数",   "除4除3个数",     "除5余0个数",   "除5余1个数",
    "除5除2个数",   "除5余3个数",   "除5余4个数",   "和值",           "和尾",         "尾和",
};

std::optional<std::vector<std::string>> combination_lines(const std::vector<std::string>& source,
                                                          const combination_settings& settings, const random_pick& pick) {
    const std::vector<tzbcollect_node_data_type> sources = parsed_sources(source);
    const std::int32_t k = settings.indicator_count;
    if (k < 1) {
        notify("组合中指标的个数至少为1。");
        return std::nullopt;
    }
    // Also what lets the drawing loop below end: k different sources can be found only if there
    // are at least k. The test for k < 1 comes first, as a negative k would turn into a huge
    // size_t.
    if (static_cast<std::size_t>(k) > sources.size()) {
        notify(too_few_sources_message);
        return std::nullopt;
    }
    if (settings.line_count < 1) {
        notify("产生个数至少为1。");
        return std::nullopt;
    }
    if (settings.feature &&
        (*settings.feature < 0 || static_cast<std::size_t>(*settings.feature) >= combination_feature_count)) {
        notify("请选择组合的特征。");
        return std::nullopt;
    }
    const auto count = static_cast<std::int32_t>(sources.size());
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(settings.line_count));
    std::vector<std::int32_t> chosen;
    std::vector<bool> taken(sources.size(), false);
    for (std::int32_t g = 0; g < settings.line_count; ++g) {
        chosen.clear();
        while (chosen.size() < static_cast<std::size_t>(k)) {
            // An index already in this line is drawn again, so a line never holds the same source
            // twice. Separate lines are drawn independently and may be alike.
            const std::int32_t i = pick(count);
            if (taken[static_cast<std::size_t>(i)]) continue;
            taken[static_cast<std::size_t>(i)] = true;
            chosen.push_back(i);
        }
        // Clears just the flags set for this line, leaving all of them false for the next.
        for (std::int32_t i : chosen) taken[static_cast<std::size_t>(i)] = false;
        const std::int32_t f =
            settings.feature ? *settings.feature : pick(static_cast<std::int32_t>(combination_feature_count));
        // Sources "甲" with code h and "乙" with code k, tail digits on and feature 7 give the
        // caption "甲的尾,乙的尾的组合的跨度" and the code "combine((h)%10,(k)%10,7)". The brackets make %10
        // apply to the whole of a code such as a+b.
        std::string caption, code = "combine(";
        for (std::size_t j = 0; j < chosen.size(); ++j) {
            const tzbcollect_node_data_type& e = sources[static_cast<std::size_t>(chosen[j])];
            if (j > 0) {
                caption += ",";
                code += ",";
            }
            caption += settings.tail_digit ? e.caption + "的尾" : e.caption;
            code += settings.tail_digit ? "(" + e.code + ")%10" : e.code;
        }
        caption += std::string("的组合的") + combination_features[static_cast<std::size_t>(f)];
        code.append(",").append(std::to_string(f)).append(")");
        lines.push_back(line_of(caption, code));
    }
    return lines;
}

std::optional<std::vector<std::string>> number_group_lines(const number_group_settings& settings, std::int32_t main_min,
                                                           std::int32_t main_max, const random_pick& pick) {
    if (main_min < 0 || main_max > 49 || main_min > main_max) {
        notify("号码组法只能用于号码在0到49之间的彩种。");
        return std::nullopt;
    }
    const std::int32_t numbers = main_max - main_min + 1;
    const std::int32_t lo = settings.size_from, hi = settings.size_to;
    if (lo < 1 || hi > numbers || lo > hi) {
        notify("每条指标包含号码的个数应在1到" + std::to_string(numbers) + "之间，且前一个数不能大于后一个数。");
        return std::nullopt;
    }
    if (settings.line_count < 1) {
        notify("产生的条数至少为1。");
        return std::nullopt;
    }
    // position p holds permutation[p - main_min]
    std::vector<std::int32_t> permutation(static_cast<std::size_t>(numbers));
    // Filled in once and afterwards only swapped, so it holds each number exactly once throughout;
    // each line shuffles on from the order the previous one left.
    for (std::int32_t n = main_min; n <= main_max; ++n) permutation[static_cast<std::size_t>(n - main_min)] = n;
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(settings.line_count));
    for (std::int32_t g = 0; g < settings.line_count; ++g) {
        // For sizes 5 to 7, pick(3) gives 0 to 2 and m is 5 to 7. As hi is at most numbers, the
        // first m places exist.
        const std::int32_t m = lo + pick(hi - lo + 1);
        // With the numbers 1 to 33, s = 33 swaps place 32 with one of the places 0 to 32. At s = 0
        // no pick is made, because pick needs at least 1.
        for (std::int32_t s = main_min; s <= main_max; ++s) {
            // r below s, and within the permutation when the numbers start above 1
            const std::int32_t r = s == 0 ? 0 : pick(std::min(s, numbers));
            std::swap(permutation[static_cast<std::size_t>(s - main_min)], permutation[static_cast<std::size_t>(r)]);
        }
        // Takes the first m places in shuffled order, unsorted and without repeats: 7, 12 and 30
        // give "e_hmzh(0,7,12,30)". The line has no caption and no blank, so parse_list_line would
        // use it as both name and code.
        std::string line = "e_hmzh(0";
        for (std::int32_t j = 0; j < m; ++j)
            line.append(",").append(std::to_string(permutation[static_cast<std::size_t>(j)]));
        lines.push_back(line.append(")"));
    }
    return lines;
}

}  // namespace luvaro
