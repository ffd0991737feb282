/*
 * Builds a fixed table of indicator codes with their captions, value ranges and groups, and
 * answers lookups against it for the game in play. The table is made once, on first use, and does
 * not change afterwards; a range that depends on the game is stored as a base plus an offset and
 * worked out when it is asked for. Looking up a code is the common step behind captions,
 * descriptions and recaptioned text, which read the current game's globals, so those must be set
 * first. For the system collections the table is filtered by position and extra counts, extended
 * with further built-in identifiers, and each catalogue code becomes formula text.
 */
#include "indicators/indicator_catalogue.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <unordered_map>

#include "data/collections.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "indicators/builtin_indicators.h"
#include "indicators/identifiers.h"
#include "indicators/indicator_codes.h"
#include "indicators/indicator_globals.h"
#include "platform/checked_int.h"

namespace luvaro {
namespace {

using base = catalogue_bound::base;

// Unscoped so that a value converts to the std::int32_t group of a row and later serves as an
// index. The values must stay consecutive from 0 and in the order of group_names, or rows land
// under the wrong heading.
enum group_index : std::int32_t { numbers = 0, lines = 1, sums = 2, shapes = 3, amplitudes = 4, omissions = 5 };

constexpr std::array<const char*, 6> group_names = {"号码", "线和与线差", "和值", "形态", "振幅", "遗漏"};
// Indexed by k - 1 for position k, so 7 is the highest position a caption loop may use.
constexpr std::array<const char*, 7> numerals = {"一", "二", "三", "四", "五", "六", "七"};

catalogue_bound fixed(std::int32_t v) { return {base::constant, v}; }
// The bound is kept symbolic because the catalogue is built once while the game can change. An
// offset of -1 with position_count 6 becomes 5 only in bound_value.
catalogue_bound from_positions(std::int32_t offset = 0) { return {base::positions, offset}; }
catalogue_bound from_main_max(std::int32_t offset = 0) { return {base::main_max, offset}; }
catalogue_bound from_extra_max() { return {base::extra_max, 0}; }

// Collects the rows in call order, which is also the order in which the entries of a group are
// later listed.
struct builder {
    std::vector<catalogue_entry> rows;

    // The returned reference lets a caller set the remaining fields, which otherwise keep the
    // defaults of catalogue_entry. It points into rows and is good only until the next add, since
    // emplace_back may move the storage.
    catalogue_entry& add(std::string code, std::string caption, catalogue_bound lo, catalogue_bound hi,
                         std::int32_t group) {
        catalogue_entry& e = rows.emplace_back();
        e.code = std::move(code);
        e.caption = std::move(caption);
        e.minimum = lo;
        e.maximum = hi;
        e.group = group;
        return e;
    }
};

// Line codes of positions I > J; the first fifteen pairs lie within six
// positions, the last six reach position 7.
constexpr std::array<std::array<int, 2>, 15> line_pairs_within_six = {{
    {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {4, 1}, {5, 2}, {6, 3}, {5, 1}, {6, 2}, {6, 1},
}};
// With the fifteen pairs above these make up the 21 pairs of seven positions (7 * 6 / 2). They are
// listed apart because their rows carry no range and get no amplitude row.
constexpr std::array<std::array<int, 2>, 6> line_pairs_with_seven = {{{7, 6}, {7, 5}, {7, 4}, {7, 3}, {7, 2}, {7, 1}}};

// The pair {2, 1} gives "21", so the prefix "xh" makes the code "xh21".
std::string digits(const std::array<int, 2>& p) { return std::to_string(p[0]) + std::to_string(p[1]); }
std::string pair_caption(const char* word, const std::array<int, 2>& p) {
    return std::string(word) + std::to_string(p[0]) + "_" + std::to_string(p[1]);
}

std::vector<catalogue_entry> build_catalogue() {
    builder b;
    // line sums and differences
    for (const auto& [prefix, word, low, high] :
         {std::tuple{"xh", "线和", 3, 65}, std::tuple{"xc", "线差", 1, 32}}) {
        // The first number of a pair is the larger one, so it alone decides how many positions the
        // game must have: xh52 needs five.
        for (const auto& p : line_pairs_within_six)
            b.add(prefix + digits(p), pair_caption(word, p), fixed(low), fixed(high), lines).positions_needed = p[0];
        for (const auto& p : line_pairs_with_seven) {
            // The bounds passed are empty placeholders. has_range = false keeps describe_indicator
            // from evaluating them, so it reports the code and caption without a minimum and
            // maximum.
            catalogue_entry& e = b.add(prefix + digits(p), pair_caption(word, p), {}, {}, lines);
            e.has_range = false;
            e.positions_needed = 7;
        }
    }
    for (const auto& [prefix, word, extreme, high] :
         {std::tuple{"xh", "线和", "线和6_1(极和)振幅", 65}, std::tuple{"xc", "线差", "线差6_1(极差)振幅", 32}}) {
        for (const auto& p : line_pairs_within_six) {
            // The pair of the sixth and first positions has a caption of its own, passed in as
            // extreme; the other pairs take the plain pair caption with the amplitude word added.
            const bool ends = p[0] == 6 && p[1] == 1;
            b.add(prefix + digits(p) + "zf", ends ? std::string(extreme) : pair_caption(word, p) + "振幅", fixed(0),
                  fixed(high), amplitudes)
                .positions_needed = p[0];
        }
    }
    b.add("f_hz", "副区和值", fixed(3), fixed(23), sums).extras_needed = 1;
    b.add("f_cz", "副区差值", fixed(1), fixed(11), sums).extras_needed = 2;
    b.add("f_hzzf", "副区和值振幅", fixed(0), fixed(23), amplitudes).extras_needed = 1;
    b.add("f_czzf", "副区差值振幅", fixed(0), fixed(11), amplitudes).extras_needed = 2;

    // sums of the main numbers, most with their amplitude
    struct sum_row {
        const char* code;
        const char* caption;
        std::int32_t low, high;
    };
    // The table is walked twice, for the sums and for their amplitudes. The amplitude rows ignore
    // low and start at 0, since the amplitude range is 0 up to the same high: z_hz runs from 30 to
    // 180, z_hzzf from 0 to 180.
    static constexpr sum_row sum_rows[] = {
        {"z_hz", "主区和值", 30, 180},          {"z_hw", "主区和尾", 0, 9},
        {"z_wh", "主区尾和", 5, 60},            {"z_jshe", "主区奇数和", 0, 150},
        {"z_oshe", "主区偶数和", 0, 140},       {"z_zshe", "主区质数和", 0, 150},
        {"z_hshe", "主区合数和", 0, 160},       {"z_dxqdshe", "主区大小区大数和", 0, 150},
        {"z_dxqxshe", "主区大小区小数和", 0, 80}, {"z_dzxqdshe", "主区大中小区大数和", 0, 150},
        {"z_dzxqzshe", "主区大中小区中数和", 0, 120}, {"z_dzxqxshe", "主区大中小区小数和", 0, 80},
        {"z_c3yshe", "主区除三余数和", 0, 14},  {"z_c4yshe", "主区除四余数和", 0, 21},
        {"z_c5yshe", "主区除五余数和", 0, 28},  {"z_0lhe", "主区0路和", 0, 160},
        {"z_1lhe", "主区1路和", 0, 160},        {"z_2lhe", "主区2路和", 0, 160},
    };
    for (const sum_row& r : sum_rows) b.add(r.code, r.caption, fixed(r.low), fixed(r.high), sums);
    for (const sum_row& r : sum_rows)
        b.add(std::string(r.code) + "zf", std::string(r.caption) + "振幅", fixed(0), fixed(r.high), amplitudes);
    b.add("z_gwgszf", "主区高尾个数振幅", fixed(0), fixed(6), amplitudes);
    b.add("z_gwhe", "高尾和", fixed(0), fixed(50), sums);
    // These share an upper bound of main_max times position_count, worked out per game: with 33 as
    // the largest number and 6 positions it is 198.
    static constexpr std::array<std::array<const char*, 2>, 8> small_big = {{
        {"z_xjhe", "小奇数和值"}, {"z_djhe", "大奇数和值"}, {"z_xohe", "小偶数和值"}, {"z_dohe", "大偶数和值"},
        {"z_xzhe", "小质数和值"}, {"z_dzhe", "大质数和值"}, {"z_xhhe", "小合数和值"}, {"z_dhhe", "大合数和值"},
    }};
    for (const auto& [code, caption] : small_big)
        b.add(code, caption, fixed(0), {base::main_max_times_positions, 0}, sums);

    // numbers, counts and shape values
    for (int k = 1; k <= 7; ++k) {
        const std::string code = "z_num" + std::to_string(k);
        const std::string caption = std::string("红号") + numerals[static_cast<std::size_t>(k - 1)];
        // Position k exists only in games with at least k positions, so the rows for all seven can
        // stand in the table and be filtered later by catalogue_code_applies.
        b.add(code, caption, fixed(1), from_main_max(), numbers).positions_needed = k;
        b.add(code + "_w", caption + "尾数", fixed(0), fixed(9), numbers).positions_needed = k;
    }
    b.add("f_num1", "副号一", fixed(1), from_extra_max(), numbers).extras_needed = 1;
    b.add("f_num2", "副号二", fixed(2), fixed(12), numbers).extras_needed = 2;
    b.add("z_pd", "主区偏度", fixed(0), fixed(24), shapes);
    b.add("z_sd", "主区散度", fixed(0), fixed(25), shapes);
    // Both ends are drawn in by a fixed amount, the upper one relative to the game: a main_max of
    // 33 gives the range 3 to 30.
    b.add("z_aver", "主区平均值", fixed(3), from_main_max(-3), shapes);
    for (const auto& [code, caption] : {std::pair{"z_dsgs", "主区大数个数"}, std::pair{"z_jsgs", "主区奇数个数"},
                                        std::pair{"z_zsgs", "主区质数个数"}, std::pair{"z_cmgs", "主区重码个数"}})
        b.add(code, caption, fixed(0), from_positions(), shapes);
    b.add("z_wzgs", "主区尾组个数", fixed(2), from_positions(), shapes);
    // The bound is one less than the position count because P numbers in a row have P - 1
    // neighbouring pairs. Two positions are required, so the maximum does not fall below 1 where
    // the code applies.
    b.add("z_lmzs", "主区连码组数", fixed(0), from_positions(-1), shapes).positions_needed = 2;
    b.add("z_nmzs", "主区邻码组数", fixed(0), from_positions(), shapes);
    b.add("z_ac", "主区AC值", fixed(0), fixed(14), shapes);
    b.add("z_zdjj", "主区最大邻位间距", fixed(1), from_main_max(-1), shapes).positions_needed = 2;
    b.add("z_zxjj", "主区最小邻位间距", fixed(1), fixed(5), shapes).positions_needed = 2;
    b.add("z_jjgs", "主区邻位间距个数", fixed(1), from_positions(-1), shapes).positions_needed = 2;
    b.add("z_gwgs", "高尾个数", fixed(0), from_positions(), shapes);
    for (const auto& [code, caption] : {std::pair{"z_jhlx", "奇号连续"}, std::pair{"z_ohlx", "偶号连续"},
                                        std::pair{"z_zhlx", "质号连续"}, std::pair{"z_hhlx", "合号连续"}})
        b.add(code, caption, fixed(0), from_positions(-1), shapes).positions_needed = 2;
    b.add("z_maxlh", "最大升序连号", fixed(1), from_positions(), shapes);
    // The remainder runs from 0 to m - 1, which yields 3 + 4 + 5 = 12 codes, from z_c3y0 to
    // z_c5y4.
    for (int m = 3; m <= 5; ++m)
        for (int r = 0; r < m; ++r)
            b.add("z_c" + std::to_string(m) + "y" + std::to_string(r),
                  "除" + std::to_string(m) + "余" + std::to_string(r) + "个数", fixed(0), from_positions(), shapes);
    for (int k = 1; k <= 3; ++k)
        b.add("z_3fq_" + std::to_string(k) + "qgs",
              std::string("三分区的") + numerals[static_cast<std::size_t>(k - 1)] + "区个数", fixed(0), from_positions(),
              shapes);
    for (const auto& [code, caption] : {std::pair{"z_lwr_lmgs", "冷码个数"}, std::pair{"z_lwr_wmgs", "温码个数"},
                                        std::pair{"z_lwr_rmgs", "热码个数"}})
        b.add(code, caption, fixed(0), from_positions(), shapes);
    b.add("f_aver", "副区平均值", fixed(1), fixed(12), shapes).extras_needed = 1;
    b.add("f_pd", "副区偏度", fixed(0), fixed(15), shapes).extras_needed = 1;
    // has_value = false makes catalogue_code_applies reject the row for any counts, so it is left
    // out of the system collections and not recaptioned. A lookup by code still finds it, and
    // describe_indicator still gives its caption and range.
    b.add("f_sd", "副区散度", fixed(0), fixed(16), shapes).has_value = false;

    // amplitudes of these
    for (int k = 1; k <= 7; ++k)
        b.add("z_num" + std::to_string(k) + "zf", std::string("红号") + numerals[static_cast<std::size_t>(k - 1)] + "振幅",
              fixed(0), from_main_max(), amplitudes)
            .positions_needed = k;
    b.add("f_num1zf", "蓝号振幅", fixed(0), from_extra_max(), amplitudes).extras_needed = 1;
    b.add("f_num2zf", "副号二振幅", fixed(0), fixed(12), amplitudes).extras_needed = 2;
    b.add("z_pdzf", "主区偏度振幅", fixed(0), fixed(24), amplitudes);
    b.add("z_sdzf", "主区散度振幅", fixed(0), fixed(25), amplitudes);
    b.add("z_averzf", "主区平均值振幅", fixed(0), fixed(33), amplitudes);
    for (const auto& [code, caption] :
         {std::pair{"z_dsgszf", "主区大数个数振幅"}, std::pair{"z_jsgszf", "主区奇数个数振幅"},
          std::pair{"z_zsgszf", "主区质数个数振幅"}, std::pair{"z_cmgszf", "主区重码个数振幅"},
          std::pair{"z_wzgszf", "主区尾组个数振幅"}, std::pair{"z_nmzszf", "主区邻码组数振幅"}})
        b.add(code, caption, fixed(0), from_positions(), amplitudes);
    b.add("z_lmzszf", "主区连码组数振幅", fixed(0), from_positions(-1), amplitudes).positions_needed = 2;
    b.add("z_aczf", "主区AC值振幅", fixed(0), fixed(6), amplitudes);
    b.add("f_averzf", "副区平均值振幅", fixed(0), fixed(12), amplitudes).extras_needed = 1;
    b.add("f_pdzf", "副区偏度振幅", fixed(0), fixed(15), amplitudes).extras_needed = 1;
    b.add("f_sdzf", "副区散度振幅", fixed(0), fixed(16), amplitudes).has_value = false;

    // omissions
    for (int k = 1; k <= 7; ++k)
        b.add("z_num" + std::to_string(k) + "yl", std::string("红号") + numerals[static_cast<std::size_t>(k - 1)] + "遗漏",
              fixed(0), fixed(150), omissions)
            .positions_needed = k;
    for (int k = 1; k <= 7; ++k)
        b.add("z_num" + std::to_string(k) + "yl_toall",
              std::string("红号") + numerals[static_cast<std::size_t>(k - 1)] + "全局遗漏", fixed(0), fixed(150),
              omissions)
            .positions_needed = k;
    // Kept as a table because each row is added twice, once as it stands and once with "zf" on its
    // code, both with the range 0 to high.
    struct omission_row {
        const char* code;
        const char* caption;
        std::int32_t high;
    };
    static constexpr omission_row omission_rows[] = {
        {"z_pdyl", "主区偏度遗漏", 150}, {"z_sdyl", "主区散度遗漏", 150}, {"z_averyl", "主区均值遗漏", 150},
        {"z_whyl", "主区尾和遗漏", 150}, {"z_hzyl", "主区和值遗漏", 500}, {"z_hwyl", "主区和尾遗漏", 50},
    };
    for (const omission_row& r : omission_rows) b.add(r.code, r.caption, fixed(0), fixed(r.high), omissions);
    b.add("z_ylhz", "主区遗漏和值", fixed(0), fixed(100), omissions);
    b.add("f_num1yl", "蓝号遗漏", fixed(0), fixed(150), omissions).extras_needed = 1;
    b.add("f_num2yl", "副号二遗漏", fixed(0), fixed(150), omissions).extras_needed = 2;
    // Stops at position 5, unlike the omission loops above, which run to 7; z_num6ylzf and
    // z_num7ylzf therefore have no row.
    for (int k = 1; k <= 5; ++k)
        b.add("z_num" + std::to_string(k) + "ylzf",
              std::string("红号") + numerals[static_cast<std::size_t>(k - 1)] + "遗漏振幅", fixed(0), fixed(150),
              omissions)
            .positions_needed = k;
    for (const omission_row& r : omission_rows)
        b.add(std::string(r.code) + "zf", std::string(r.caption) + "振幅", fixed(0), fixed(r.high), omissions);
    b.add("z_ylhzzf", "遗漏和值振幅", fixed(0), fixed(100), omissions);
    b.add("f_num1ylzf", "蓝号遗漏振幅", fixed(0), fixed(150), omissions).extras_needed = 1;
    b.add("f_num2ylzf", "副号二遗漏振幅", fixed(0), fixed(150), omissions).extras_needed = 2;
    return b.rows;
}

// Built on the first call and constant from then on. Pointers to its rows and views of their
// strings stay good for the rest of the program, which the index in find_catalogue_entry depends
// on.
const std::vector<catalogue_entry>& catalogue() {
    static const std::vector<catalogue_entry> rows = build_catalogue();
    return rows;
}

// Reads position_count, main_max and extra_max at the moment of the call, so the same row gives
// other numbers after a change of game. The result should not be kept across such a change.
std::int32_t bound_value(const catalogue_bound& b) {
    switch (b.from) {
        case base::constant: return b.offset;
        case base::positions: return checked_add(position_count, b.offset);
        case base::main_max: return checked_add(main_max, b.offset);
        case base::extra_max: return checked_add(extra_max, b.offset);
        case base::main_max_times_positions: return checked_add(checked_mul(main_max, position_count), b.offset);
    }
    // Reached only if from holds a value outside the enumerators; the offset is then taken as the
    // bound itself.
    return b.offset;
}

// The size test must come first: for a shorter text the subtraction would wrap around and substr
// would throw.
bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::span<const catalogue_entry> indicator_catalogue() { return catalogue(); }

// Gives nullptr for an unknown code, which callers must test for. The match is exact, with case,
// and the pointer refers to the shared table, so it must not be freed.
const catalogue_entry* find_catalogue_entry(std::string_view code) {
    // The keys are views of the code strings inside the catalogue rows, not copies. Calling
    // catalogue() here also completes that table before the index, so it is destroyed after it.
    static const std::unordered_map<std::string_view, const catalogue_entry*> index = [] {
        std::unordered_map<std::string_view, const catalogue_entry*> m;
        // emplace keeps the first row if two share a code, so a later duplicate would be
        // unreachable by lookup.
        for (const catalogue_entry& e : catalogue()) m.emplace(e.code, &e);
        return m;
    }();
    const auto it = index.find(code);
    return it == index.end() ? nullptr : it->second;
}

namespace {

// The positions of a three-digit play way go by their place in the number.
std::string play_way_caption(std::string caption, std::int32_t positions) {
    // Any other number of positions keeps the caption unchanged, as does a caption that begins
    // with none of the three words.
    if (positions != 3) return caption;
    static constexpr std::array<std::array<const char*, 2>, 3> places = {
        {{"红号一", "百位"}, {"红号二", "十位"}, {"红号三", "个位"}}};
    // Only the leading word is exchanged and the rest is kept, so "红号一振幅" becomes "百位振幅". The
    // length is taken from the text itself because these characters occupy several bytes each.
    for (const auto& [from, to] : places)
        if (caption.starts_with(from)) return to + caption.substr(std::string_view(from).size());
    return caption;
}

}  // namespace

// An unknown code gives an empty string. current_game must be a valid index of game_table when the
// first extra number is asked for.
std::string catalogue_caption(std::string_view code) {
    const catalogue_entry* e = find_catalogue_entry(code);
    if (e == nullptr) return {};
    // The game's own label for the extra number wins over the catalogue caption, unless it is
    // empty or just the general word; in those cases the common path below is taken.
    if (e->code == "f_num1") {
        const std::string& label = game_table[current_game].extra_label;
        if (!label.empty() && label != "副号") return label;
    }
    return game_position_caption(e->caption);
}

// Expects a caption, blanks and a code, and replaces the caption alone. Text that is blank, has a
// single word or ends in a code that is unknown or does not apply comes back unchanged. For "  abc
// z_num1 " the caption starts at 2, the gap at 5, the code at 7 and ends before 13, and the blanks
// around them are kept.
std::string recaptioned_indicator_text(std::string_view text) {
    constexpr std::string_view blanks = " \t";
    const std::size_t caption_at = text.find_first_not_of(blanks);
    if (caption_at == std::string_view::npos) return std::string(text);
    const std::size_t gap_at = text.find_first_of(blanks, caption_at);
    if (gap_at == std::string_view::npos) return std::string(text);
    const std::size_t code_at = text.find_first_not_of(blanks, gap_at);
    if (code_at == std::string_view::npos) return std::string(text);
    // Cannot fail here, because code_at has already found a character that is not blank. The code
    // runs to the last such character, so a caption containing a blank makes the lookup miss and
    // leaves the text as it was.
    const std::size_t code_end = text.find_last_not_of(blanks) + 1;
    const std::string_view code = text.substr(code_at, code_end - code_at);
    const catalogue_entry* e = find_catalogue_entry(code);
    // a code the game has not (z_num3 of a two-digit play way) keeps the
    // caption it had, so that the box still says what it held
    if (e == nullptr || !catalogue_code_applies(*e, position_count, extra_count)) return std::string(text);
    // Copying from gap_at to the end keeps the gap, the code and any trailing blanks exactly as
    // they were.
    return std::string(text.substr(0, caption_at)) + catalogue_caption(code) + std::string(text.substr(gap_at));
}

// Fills the shared current_indicator_info in stages: the code in every case, the caption if the
// catalogue knows it, and the range if the row has one. The view passed in must not refer to
// current_indicator_info's own text, which is reset before the code is read.
void describe_indicator(std::string_view code) {
    // Cleared first, so that a code the catalogue does not know reads as
    // unknown instead of showing the caption and range of the one before.
    current_indicator_info = tsetaccostr{};
    current_indicator_info.code = std::string(code);
    const catalogue_entry* e = find_catalogue_entry(code);
    if (e == nullptr) return;
    current_indicator_info.caption = catalogue_caption(code);
    if (!e->has_range) return;
    current_indicator_info.minimum = bound_value(e->minimum);
    current_indicator_info.maximum = bound_value(e->maximum);
}

// Both requirements are lower limits, so more positions or extras than needed are fine: z_num3
// applies with 3 or 7 positions but not with 2.
bool catalogue_code_applies(const catalogue_entry& e, std::int32_t positions, std::int32_t extras) {
    return e.has_value && positions >= e.positions_needed && extras >= e.extras_needed;
}

namespace {

// Built-in identifiers the catalogue does not describe, offered in the system
// collections so that every identifier a play way has can be picked by its
// caption (跨度 above all).
struct collection_extra {
    // Unlike a catalogue row this carries no range, and its code goes into the collection as it
    // stands, so it must itself be a built-in identifier.
    std::string code;
    std::string caption;
    std::int32_t group;
    std::int32_t positions_needed = 1;
    std::int32_t extras_needed = 0;
    // Only for three positions without extra numbers: the identifier reads
    // single digits (a number above 9 is a range error).
    bool digits_only = false;
};

// Rows that leave out the trailing fields need one position and no extras. In the longer rows the
// numbers after the group are positions first, then extras: {1, 2} for f_num2yl_toall means one
// position and two extra numbers.
std::vector<collection_extra> build_collection_extras() {
    std::vector<collection_extra> rows = {
        {"z_zds", "最大号码", numbers},
        {"z_zxs", "最小号码", numbers},
        {"z_zjs", "中间号码", numbers},
        {"z_dxhm", "单选号码", numbers},
        {"z_zxhm", "组选号码", numbers},
        {"z_js", "号码积", sums},
        {"z_wjh", "位积和", sums},
        {"z_fwjh", "反位积和", sums},
        {"z_jwh", "两两积尾和", sums, 2},
        {"z_kd", "跨度", shapes},
        {"z_ymgs", "阳码个数", shapes},
        {"z_dxmj", "单选最大码距", shapes},
        {"z_zxmj", "组选最大码距", shapes},
        {"z_dds", "邻位不同个数", shapes, 2},
        {"z_twycgs", "同位重出个数", shapes},
        {"z_szycgs", "上期尾数重出个数", shapes, 1, 0, true},
        {"z_xlgs", "斜连个数", shapes},
        {"z_zxlgs", "左斜连个数", shapes},
        {"z_yxlgs", "右斜连个数", shapes},
        {"z_whlwr_lmgs_0", "冷尾个数(按期)", shapes},
        {"z_whlwr_wmgs_0", "温尾个数(按期)", shapes},
        {"z_whlwr_rmgs_0", "热尾个数(按期)", shapes},
        {"z_whlwr_lmgs_1", "冷尾个数(按次)", shapes},
        {"z_whlwr_wmgs_1", "温尾个数(按次)", shapes},
        {"z_whlwr_rmgs_1", "热尾个数(按次)", shapes},
        {"f_num1yl_toall", "副号一全局遗漏", omissions, 1, 1},
        {"f_num2yl_toall", "副号二全局遗漏", omissions, 1, 2},
    };
    // 5 is absent from the divisors, so no z_c5ys entry is offered.
    for (int m : {3, 4, 6, 7, 8, 9})
        rows.push_back({"z_c" + std::to_string(m) + "ys", "号码除" + std::to_string(m) + "余数", shapes});
    for (int k = 1; k <= 7; ++k)
        rows.push_back({"z_num" + std::to_string(k) + "wsyl_toall",
                        std::string("红号") + numerals[static_cast<std::size_t>(k - 1)] + "尾数全局遗漏", omissions, k});
    return rows;
}


}  // namespace

// Chooses among three forms. A code bound to a routine of its own is used bare; otherwise it gets
// the prefix "[q]", and a "zf" code that is not a plain code is written as getzf over its base. So
// z_hzzf, if neither built in nor plain, becomes "[q]getzf(z_hz)".
std::string catalogue_formula(const catalogue_entry& e) {
    if (find_identifier_routine(e.code) != &default_indicator) return e.code;
    if (is_plain_code(e.code) || !ends_with(e.code, "zf")) return "[q]" + e.code;
    // Cutting two characters is sound because this line is reached only when the code ends in
    // "zf".
    return "[q]getzf(" + e.code.substr(0, e.code.size() - 2) + ")";
}

// Returns the groups that have entries for the given counts, in the order of group_names. Within a
// group the catalogue rows come first, then the additional identifiers. The counts are parameters,
// so the filtering does not depend on the current game's globals.
std::vector<tzbcollect_node> catalogue_system_groups(std::int32_t positions, std::int32_t extras) {
    std::vector<tzbcollect_node> groups(group_names.size());
    for (std::size_t g = 0; g < group_names.size(); ++g) groups[g].name = group_names[g];
    for (const catalogue_entry& e : catalogue())
        if (catalogue_code_applies(e, positions, extras))
            groups[static_cast<std::size_t>(e.group)].add_entry(play_way_caption(e.caption, positions),
                                                                 catalogue_formula(e));
    static const std::vector<collection_extra> extras_table = build_collection_extras();
    for (const collection_extra& x : extras_table) {
        if (positions < x.positions_needed || extras < x.extras_needed) continue;
        // Such an identifier needs exactly three positions and no extras; positions_needed alone
        // would also admit larger games, whose numbers can exceed 9.
        if (x.digits_only && (positions != 3 || extras != 0)) continue;
        groups[static_cast<std::size_t>(x.group)].add_entry(play_way_caption(x.caption, positions), x.code);
    }
    // Must come after both loops, since they use the group number as an index and removing a group
    // earlier would shift the ones behind it.
    std::erase_if(groups, [](const tzbcollect_node& g) { return g.entries.empty(); });
    return groups;
}

}  // namespace luvaro
