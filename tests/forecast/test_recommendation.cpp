// Intelligent recommendation: the bet formula, the scheme files, the lucky
// number rules, the history and prize checks and the multiple-bet shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "combination/result_list.h"
#include "combination/result_tools.h"
#include "combination/two_zone.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "forecast/recommendation.h"
#include "indicators/formula_test_draws.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/refused_files.h"
#include "support/fc3d_history.h"

namespace luvaro {
namespace {

using strings = std::vector<std::string>;
using list = std::vector<std::int32_t>;

class recommendation_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        has_extra = 0;
        saved_kind_ = game_table[current_game].kind;
        game_table[current_game].kind = 0;
        rebuild_zntj_tables();
    }
    void TearDown() override {
        game_table[current_game].kind = saved_kind_;
        formula_draws_test::TearDown();
    }

    static strings lines_of(const std::vector<zntj_bet>& bets) {
        strings out;
        for (const zntj_bet& b : bets) out.push_back(zntj_bet_line(b, 3, 0, false));
        return out;
    }

    std::uint8_t saved_kind_ = 0;
};

TEST_F(recommendation_test, bets_for_the_issue_not_yet_drawn_follow_the_places_of_the_draws_before) {
    ASSERT_EQ(combination_count, 1000);
    // 456 is entry 457 and 123 entry 124 (000 is entry 1). Bet 1:
    // (124 + 124*8 + 5 - 1) mod 1000 + 1 = 121 -> 120; bet 2: 1453 mod 1000 + 1 = 454 -> 453.
    set_draws({{4, 5, 6}, {1, 2, 3}});
    EXPECT_EQ(lines_of(recommend_bets(working_draw_data, 3, {8, 5}, 2)), (strings{"120", "453"}));
    // Only two draws exist before the issue: no third bet.
    EXPECT_EQ(lines_of(recommend_bets(working_draw_data, 3, {8, 5}, 5)), (strings{"120", "453"}));
    // For the drawn issue 2 only 456 lies before: (457*9 + 4) mod 1000 + 1 = 118 -> 117.
    EXPECT_EQ(lines_of(recommend_bets(working_draw_data, 2, {8, 5}, 3)), (strings{"117"}));
    EXPECT_TRUE(recommend_bets(working_draw_data, 1, {8, 5}, 3).empty());
    // A negative seed from a copied file still lands inside the table: (124 - 3 - 1) mod 1000 + 1 -> 120.
    EXPECT_EQ(lines_of(recommend_bets(working_draw_data, 3, {0, -3}, 1)), (strings{"120"}));
}

TEST(recommendation_entries, wrap_round_the_table_and_take_the_extra_places_the_same_way) {
    zntj_places p{{10, 3}, {2, 4}};
    // main: (10 + 10*2 + 7 - 1) = 36 mod 30 + 1 = 7; (3 + 26) = 29 mod 30 + 1 = 30.
    // extra: (2 + 26) = 28 mod 4 + 1 = 1; (4 + 26) = 30 mod 4 + 1 = 3.
    const auto e = zntj_bet_entries(p, {2, 7}, 2, 30, 4);
    ASSERT_EQ(e.size(), 2U);
    EXPECT_EQ(e[0].main, 7);
    EXPECT_EQ(e[1].main, 30);
    EXPECT_EQ(e[0].extra, 1);
    EXPECT_EQ(e[1].extra, 3);
    EXPECT_TRUE(zntj_bet_entries(p, {2, 7}, 2, 0, 0).empty());
}

TEST(recommendation_files, records_are_lucky_then_seed_little_endian_and_short_files_are_refused) {
    std::string bytes(160, '\0');
    bytes[0] = 8;
    bytes[4] = 2;
    bytes[5] = 1;  // seed 258
    for (int i = 8; i < 16; ++i) bytes[static_cast<std::size_t>(i)] = '\xff';  // -1, -1
    const auto s = decode_zntj_schemes(bytes);
    ASSERT_TRUE(s);
    EXPECT_EQ((*s)[0], (zntj_scheme{8, 258}));
    EXPECT_EQ((*s)[1], (zntj_scheme{-1, -1}));
    EXPECT_EQ((*s)[19], (zntj_scheme{0, 0}));
    EXPECT_EQ(encode_zntj_schemes(*s), bytes);
    EXPECT_FALSE(decode_zntj_schemes(bytes.substr(0, 159)));
}

TEST(recommendation_files, names_get_their_extension_when_it_is_missing) {
    EXPECT_EQ(zntj_file_name("a", false), "a.dz");
    EXPECT_EQ(zntj_file_name("a.dz", false), "a.dz");
    EXPECT_EQ(zntj_file_name("b", true), "b.fs");
    EXPECT_EQ(zntj_file_name("b.dz", true), "b.dz.fs");
}

class recommendation_files_test : public test::program_folder_test {};

TEST_F(recommendation_files_test, a_missing_page_file_is_written_with_defaults_and_the_other_read_unchanged) {
    int calls = 0;
    const zntj_schemes defaults = default_zntj_schemes(1000, [&](std::int32_t lo, std::int32_t hi) {
        EXPECT_EQ(lo, 1);
        EXPECT_EQ(hi, 1000);
        return 10 + calls++;
    });
    EXPECT_EQ(calls, 20);
    EXPECT_EQ(defaults[0], (zntj_scheme{8, 10}));
    EXPECT_EQ(defaults[19], (zntj_scheme{8, 29}));

    std::string fs;
    for (int k = 0; k < 20; ++k) fs += std::string("\x01\0\0\0\x01\0\0\0", 8);  // lucky 1, seed 1
    fs[0] = 42;
    fs[4] = 7;
    write_bytes("save/fstj0.fs", fs);
    const zntj_page_load single = load_zntj_page(zntj_scheme_path(false, 0), defaults);
    const zntj_page_load multiple = load_zntj_page(zntj_scheme_path(true, 0), defaults);
    EXPECT_TRUE(single.created);
    EXPECT_EQ(single.schemes, defaults);
    const std::string written = read_bytes("save/dztj0.dz");
    ASSERT_EQ(written.size(), 160U);
    EXPECT_EQ(written[0], 8);
    EXPECT_EQ(written[4], 10);
    EXPECT_FALSE(multiple.created);
    EXPECT_EQ(multiple.schemes[0], (zntj_scheme{42, 7}));
    EXPECT_EQ(read_bytes("save/fstj0.fs"), fs);

    write_bytes("save/fstj1.fs", std::string(100, '\1'));
    const zntj_page_load shorter = load_zntj_page(zntj_scheme_path(true, 1), defaults);
    EXPECT_FALSE(shorter.message.empty());
    EXPECT_EQ(shorter.schemes, defaults);
    EXPECT_EQ(read_bytes("save/fstj1.fs"), std::string(100, '\1'));
}

// A scheme is a lucky number of 1..100 and a positive seed: 160 bytes that
// hold another (random bytes of the right size) are no scheme file. Refused
// naming the file and the scheme, the defaults stand, and the file is not
// saved over.
TEST_F(recommendation_files_test, a_file_of_the_right_size_whose_schemes_do_not_fit_is_refused) {
    const zntj_schemes defaults = default_zntj_schemes(1000, [](std::int32_t, std::int32_t) { return 5; });
    const auto record = [](std::int32_t lucky, std::int32_t seed) {
        zntj_schemes s{};
        s.fill({8, 5});
        s[13] = {lucky, seed};
        return encode_zntj_schemes(s);
    };
    std::mt19937 gen(160);
    std::string noise(160, '\0');
    for (char& c : noise) c = static_cast<char>(gen() & 0xFF);
    const struct {
        const char* what;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"random bytes", noise, false},
        {"lucky 1, seed 1", record(1, 1), true},
        {"lucky 100, the largest seed", record(100, 2147483647), true},
        {"lucky 0", record(0, 5), false},
        {"lucky 101", record(101, 5), false},
        {"lucky -8", record(-8, 5), false},
        {"seed 0", record(8, 0), false},
        {"seed -3", record(8, -3), false},
    };
    for (const auto& c : cases) {
        for (const bool multiple : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (multiple ? " .fs" : " .dz"));
            const std::string file = zntj_scheme_path(multiple, 0);
            const std::string relative = multiple ? "save/fstj0.fs" : "save/dztj0.dz";
            write_bytes(relative, c.bytes);
            const zntj_page_load page = load_zntj_page(file, defaults);
            EXPECT_FALSE(page.created);
            EXPECT_EQ(file_refused(file), !c.taken);
            if (c.taken) {
                EXPECT_TRUE(page.message.empty()) << page.message;
                EXPECT_EQ(encode_zntj_schemes(page.schemes), c.bytes);
            } else {
                EXPECT_EQ(page.schemes, defaults);
                EXPECT_NE(page.message.find(file), std::string::npos) << page.message;
                if (c.bytes != noise) {
                    EXPECT_NE(page.message.find("第14个方案"), std::string::npos) << page.message;
                }
                // what the window's save does with a refused file
                EXPECT_THROW(write_file_atomic(file, encode_zntj_schemes(defaults)), io_error);
            }
            EXPECT_EQ(read_bytes(relative), c.bytes);
        }
    }
}

TEST(recommendation_lucky, knocks_and_typed_values) {
    std::int32_t v = 0;
    const list after = {qqq_step(v, 'a'), qqq_step(qqq_step(v, 'a'), 'b'), qqq_step(qqq_step(qqq_step(v, 'a'), 'b'), 'c')};
    EXPECT_EQ(after, (list{98, 97, 97}));
    EXPECT_EQ(checked_lucky(150).value, 100);
    EXPECT_EQ(checked_lucky(150).message, "幸运数字取值范围是1~100");
    EXPECT_EQ(checked_lucky(100).value, 100);
    EXPECT_TRUE(checked_lucky(100).message.empty());
}

TEST_F(recommendation_test, history_check_tallies_hits_of_every_issue_in_the_range) {
    // Lucky 0 and seed 0 make bet k the draw k back itself: ((place - 1) mod 1000) + 1.
    set_draws({{1, 2, 3}, {1, 2, 5}, {1, 2, 9}, {7, 2, 3}});
    // Issue 4 (723): bets 129, 125 hit one each; issue 3 (129): 125, 123 hit two each.
    auto t = zntj_history_tallies(working_draw_data, 3, 4, {0, 0}, 2);
    EXPECT_EQ(zntj_history_lines(t, "号码", ""), (strings{"中出号码2个,共2注", "中出号码1个,共2注"}));
    // n above the draws before an issue: 723 gets 129, 125 (one hit each) and
    // 123 (two), 129 gets 125, 123, 125 gets 123 (two hits each), 123 nothing.
    t = zntj_history_tallies(working_draw_data, 1, 4, {0, 0}, 5);
    EXPECT_EQ(zntj_history_lines(t, "号码", ""), (strings{"中出号码2个,共4注", "中出号码1个,共2注"}));
    EXPECT_EQ(zntj_history_caption(1, 4), "历史验证结果（预测期范围从1期至4期)");
    // An issue not in the history counts nothing.
    t = zntj_history_tallies(working_draw_data, 1, 9, {0, 0}, 5);
    EXPECT_TRUE(zntj_history_lines(t, "号码", "").empty());
}

TEST(recommendation_history, lines_run_from_the_most_hits_down_and_name_extra_hits_only_when_there_are_some) {
    std::array<std::int32_t, 1000> t{};
    t[30] = 1;
    t[31] = 2;
    t[0] = 5;
    EXPECT_EQ(zntj_history_lines(t, "红球", "蓝球"),
              (strings{"中出红球3个，中1个蓝球,共2注", "中出红球3个,共1注", "中出红球0个,共5注"}));
}

TEST(recommendation_prize, suffix_marks_each_main_hit_and_names_extra_hits) {
    EXPECT_EQ(zntj_prize_suffix({2, 0}, "号码", ""), "－－  中出号码2个；");
    EXPECT_EQ(zntj_prize_suffix({0, 0}, "号码", ""), "  中出号码0个；");
    EXPECT_EQ(zntj_prize_suffix({3, 1}, "红球", "蓝球"), "－－－  中出红球3个；中出蓝球1个");
    zntj_bet b;
    b.numbers = {1, 2, 3, 5, 7};
    draw_record d;
    d.fields = {9, 1, 0, 3, 7, 5};
    const zntj_hits h = bet_hits(b, d, 3, 2, false);
    EXPECT_EQ(h.main, 2);
    EXPECT_EQ(h.extra, 2);  // 5 and 7 drawn as 7 and 5
}

// A lotto bet is judged by its numbers: a main number counts when it was
// drawn, whatever its place; a game of digits counts by position.
TEST(recommendation_prize, lotto_main_numbers_count_whatever_their_place) {
    struct row {
        std::vector<int> bet, drawn;
        int positions, extras;
        bool any_place;
        int main, extra;
    };
    const std::vector<row> rows = {
        // 01..06 against 02..07: nothing by position, five by number
        {{1, 2, 3, 4, 5, 6, 9}, {2, 3, 4, 5, 6, 7, 9}, 6, 1, true, 5, 1},
        {{1, 2, 3, 4, 5, 6, 9}, {2, 3, 4, 5, 6, 7, 9}, 6, 1, false, 0, 1},
        {{4, 6, 14, 21, 22, 33, 16}, {4, 6, 14, 21, 22, 33, 15}, 6, 1, true, 6, 0},
        {{10, 20, 30, 31, 32, 33, 1}, {1, 2, 3, 4, 5, 6, 1}, 6, 1, true, 0, 1},
        // digits: 1 2 3 against 3 2 1 holds the 2 in its place only
        {{1, 2, 3}, {3, 2, 1}, 3, 0, false, 1, 0},
    };
    for (const row& r : rows) {
        zntj_bet b, d;
        std::copy(r.bet.begin(), r.bet.end(), b.numbers.begin());
        std::copy(r.drawn.begin(), r.drawn.end(), d.numbers.begin());
        const zntj_hits h = bet_hits(b, d, r.positions, r.extras, r.any_place);
        EXPECT_EQ(h.main, r.main) << r.bet[0] << " any place " << r.any_place;
        EXPECT_EQ(h.extra, r.extra) << r.bet[0];
    }
}

TEST(recommendation_multiple, shuffle_exchanges_by_the_places_while_draws_exist) {
    // base = 2*1 + 1 = 3; g 0: (2+3) mod 4 = 1 -> 1 0 2 3; g 1: (3+3) mod 4 = 2 -> 1 2 0 3; no third draw.
    const list places = {2, 3};
    EXPECT_EQ(zntj_shuffle(places, {1, 1}, 0, 3), (list{1, 2, 0, 3}));
    EXPECT_EQ(zntj_shuffle({}, {1, 1}, 1, 4), (list{1, 2, 3, 4}));
}

TEST(recommendation_multiple, number_texts_read_back_as_the_hand_over_expects) {
    EXPECT_EQ(zntj_numbers_text(list{1, 5, 7}, {}, false), "1 5 7 ");
    // The blue after " + ", as a draw writes it.
    EXPECT_EQ(zntj_numbers_text(list{1, 5, 12}, list{3}, true), "01 05 12 + 03");
    EXPECT_EQ(zntj_numbers_text(list{1, 5, 12}, {}, true), "01 05 12");
    EXPECT_EQ(parse_zntj_numbers("1 5 7 ", 3, false), (list{1, 5, 7}));
    EXPECT_EQ(parse_zntj_numbers("01 05 12 + 03", 3, true), (list{1, 5, 12}));
    EXPECT_EQ(parse_zntj_numbers("01 05 12 + 03", 5, true), (list{1, 5, 12}));
    EXPECT_TRUE(parse_zntj_numbers("", 3, false).empty());
}

TEST(recommendation_multiple, number_counts_above_fifty_or_the_numbers_of_the_game_are_refused) {
    EXPECT_FALSE(zntj_number_count_refusal(10, 10));
    EXPECT_FALSE(zntj_number_count_refusal(1, 10));
    EXPECT_EQ(zntj_number_count_refusal(11, 10), "推荐号码个数取值范围是1~10");
    EXPECT_EQ(zntj_number_count_refusal(0, 10), "推荐号码个数取值范围是1~10");
    EXPECT_EQ(zntj_number_count_refusal(51, 80), "推荐号码个数取值范围是1~50");
    // On a lotto fewer numbers than a bet's make no bet.
    EXPECT_EQ(zntj_number_count_refusal(5, 33, 6), "推荐号码个数取值范围是6~33");
    EXPECT_FALSE(zntj_number_count_refusal(6, 33, 6));
}

TEST_F(recommendation_test, the_least_number_count_is_one_on_a_digit_game) { EXPECT_EQ(zntj_least_number_count(), 1); }


TEST_F(recommendation_test, multiple_bet_grid_has_a_row_per_issue_from_the_start_and_the_forecast_last) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {8, 8, 9}});
    const auto rows = zntj_grid(working_draw_data, 3, {8, 5}, 3);
    ASSERT_EQ(rows.size(), 2U);
    // Issue 3: places 457, 124, base 457*8+5 = 3661; swaps (0,8), (1,5): 8 5 2 ...,
    // a set of numbers shown ascending; 8 is drawn twice and counts once.
    EXPECT_EQ(rows[0].seq, "1");
    EXPECT_EQ(rows[0].issue, "3");
    EXPECT_EQ(rows[0].draw, "8 8 9 ");
    EXPECT_EQ(rows[0].numbers, "2 5 8 ");
    EXPECT_EQ(rows[0].hits, "1");
    // Forecast: places 890, 457, 124, base 7125; swaps (0,5), (1,2), (2,9): 5 2 9, shown 2 5 9.
    EXPECT_EQ(rows[1].seq, "2");
    EXPECT_EQ(rows[1].issue, "预测期");
    EXPECT_EQ(rows[1].numbers, "2 5 9 ");
    EXPECT_EQ(rows[1].hits, "");
}

// The shipped history: the check over its last 100 issues with 100 bets an
// issue equals a plain loop that works the places out from the digits.
TEST_F(recommendation_test, history_check_over_the_shipped_history_equals_a_plain_loop) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const t_s_dm& h = working_draw_data;
    const std::int32_t last = h.RecordCount();
    ASSERT_GT(last, 300);
    const zntj_scheme s{37, 4321};
    const std::int32_t from = h.Record(last - 99).fields[0], to = h.Record(last).fields[0];
    std::array<std::int32_t, 1000> expected{};
    auto place = [&](std::int32_t r) {
        const auto& f = h.Record(r).fields;
        return f[1] * 100 + f[2] * 10 + f[3] + 1;
    };
    for (std::int32_t r = last - 99; r <= last; ++r) {
        for (std::int32_t k = 1; k <= 100 && r - k >= 1; ++k) {
            const std::int32_t e = ((place(r - k) + place(r - 1) * 37 + 4321 - 1) % 1000);  // 0-based: digits of e
            const int digits[3] = {e / 100, (e / 10) % 10, e % 10};
            int hits = 0;
            for (int i = 0; i < 3; ++i) hits += h.Record(r).fields[static_cast<std::size_t>(i + 1)] == digits[i] ? 1 : 0;
            ++expected[static_cast<std::size_t>(hits * 10)];
        }
    }
    EXPECT_EQ(zntj_history_tallies(h, from, to, s, 100), expected);
}

// ---------------------------------------------------------------- the ordered table from its shape

// Where the table fits (福彩3D) the entries and places worked out from the
// shape are the built table's, entry by entry.
TEST_F(recommendation_test, the_shape_gives_the_built_table_entry_by_entry) {
    ASSERT_EQ(combination_count, 1000);
    const zntj_table_shape shape = current_zntj_shape();
    ASSERT_EQ(shape.count(), 1000);
    for (std::int32_t e = 1; e <= 1000; ++e) {
        const combination_entry& t = combination_table[static_cast<std::size_t>(e)];
        std::array<std::uint8_t, 3> at{};
        zntj_entry_numbers(shape, e, at);
        ASSERT_EQ(at[0], t[0]) << e;
        ASSERT_EQ(at[1], t[1]) << e;
        ASSERT_EQ(at[2], t[2]) << e;
        const std::array<std::uint8_t, 4> keyed{0, t[0], t[1], t[2]};
        ASSERT_EQ(zntj_place_of(shape, std::span(t).first(3)), find_combination(keyed)) << e;
    }
    // A digit outside 0..9 has no place.
    const std::array<std::uint8_t, 3> outside{1, 10, 2};
    EXPECT_EQ(zntj_place_of(shape, outside), 0);
}

// The shipped 福彩3D history: bets for every issue of the last 50, read from
// the built table by a plain loop in the test, equal the recommendation's.
TEST_F(recommendation_test, bets_over_the_shipped_history_equal_the_built_table) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const t_s_dm& h = working_draw_data;
    const std::int32_t last = h.RecordCount();
    const auto place = [&](std::int32_t r) {
        std::array<std::uint8_t, 4> keyed{};
        for (std::size_t i = 1; i <= 3; ++i) keyed[i] = static_cast<std::uint8_t>(h.Record(r).fields[i]);
        return find_combination(keyed);
    };
    for (std::int32_t r = last - 49; r <= last + 1; ++r) {
        const std::vector<zntj_bet> bets = recommend_bets(h, r, {37, 4321}, 20);
        ASSERT_EQ(bets.size(), 20U);
        for (std::int32_t k = 1; k <= 20; ++k) {
            const std::int64_t e = (place(r - k) + static_cast<std::int64_t>(place(r - 1)) * 37 + 4321 - 1) % 1000 + 1;
            const combination_entry& t = combination_table[static_cast<std::size_t>(e)];
            const zntj_bet& b = bets[static_cast<std::size_t>(k - 1)];
            EXPECT_TRUE(b.numbers[0] == t[0] && b.numbers[1] == t[1] && b.numbers[2] == t[2]) << r << " " << k;
        }
    }
}

// 双色球: six of 1..33 and one extra number of 1..16. The table of the bets
// is every set of six distinct reds in ascending order, in lexicographic
// order: C(33,6) = 1,107,568 sets, none of them stored.
class two_zone_recommendation_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        test::use_ssq_zones();
        saved_kind_ = game_table[current_game].kind;
        game_table[current_game].kind = 1;
    }
    void TearDown() override {
        game_table[current_game].kind = saved_kind_;
        has_extra = 0;
        extra_min = extra_max = 0;
        extra_combination_count = 0;
        combination_count = 0;
        formula_draws_test::TearDown();
    }
    static std::string numbers_at(std::int32_t e) {
        std::array<std::uint8_t, 6> n{};
        zntj_entry_numbers(current_zntj_shape(), e, n);
        zntj_bet b;
        std::copy(n.begin(), n.end(), b.numbers.begin());
        return zntj_bet_line(b, 6, 0, true);
    }
    // Every set of six of 1..33 in lexicographic order, by six nested loops.
    static std::vector<std::array<std::uint8_t, 6>> all_sets() {
        std::vector<std::array<std::uint8_t, 6>> sets;
        sets.reserve(1107568);
        for (int a = 1; a <= 33; ++a)
            for (int b = a + 1; b <= 33; ++b)
                for (int c = b + 1; c <= 33; ++c)
                    for (int d = c + 1; d <= 33; ++d)
                        for (int e = d + 1; e <= 33; ++e)
                            for (int f = e + 1; f <= 33; ++f)
                                sets.push_back({static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                                                static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d),
                                                static_cast<std::uint8_t>(e), static_cast<std::uint8_t>(f)});
        return sets;
    }
    // The place (1-based) of a record's reds in the plain enumeration.
    static std::int64_t plain_place(const std::vector<std::array<std::uint8_t, 6>>& sets, const draw_record& d) {
        std::array<std::uint8_t, 6> reds{};
        for (std::size_t i = 0; i < 6; ++i) reds[i] = static_cast<std::uint8_t>(d.fields[i + 1]);
        const auto at = std::lower_bound(sets.begin(), sets.end(), reds);
        EXPECT_TRUE(at != sets.end() && *at == reds);
        return at - sets.begin() + 1;
    }
    void open_shipped_ssq() {
        working_draw_data.SetFileName(test::shipped_file("database/basedata2.rec"));
        ASSERT_TRUE(working_draw_data.Open());
        ASSERT_GT(working_draw_data.RecordCount(), 3000);
    }
    std::uint8_t saved_kind_ = 0;
};

TEST_F(two_zone_recommendation_test, the_table_is_every_set_of_six_reds_in_lexicographic_order) {
    ASSERT_NO_THROW(rebuild_zntj_tables());
    const zntj_table_shape shape = current_zntj_shape();
    EXPECT_TRUE(shape.combinations);
    EXPECT_EQ(shape.count(), 1107568);
    EXPECT_FALSE(zntj_shape_refusal(shape));
    // Worked by hand: the sets of 01 02 03 04 05 come first (06 .. 33, 28 of
    // them); those of 01 take C(32,5) = 201376 places; the last is 28..33.
    EXPECT_EQ(numbers_at(1), "01 02 03 04 05 06");
    EXPECT_EQ(numbers_at(2), "01 02 03 04 05 07");
    EXPECT_EQ(numbers_at(28), "01 02 03 04 05 33");
    EXPECT_EQ(numbers_at(29), "01 02 03 04 06 07");
    EXPECT_EQ(numbers_at(201377), "02 03 04 05 06 07");
    EXPECT_EQ(numbers_at(1107568), "28 29 30 31 32 33");
    const std::array<std::uint8_t, 6> second_of_two{2, 3, 4, 5, 6, 7};
    EXPECT_EQ(zntj_place_of(shape, second_of_two), 201377);
    // A draw in another order has the place of its set; a repeated number or
    // one outside 1..33 has none.
    const std::array<std::uint8_t, 6> unsorted{7, 2, 6, 3, 5, 4};
    EXPECT_EQ(zntj_place_of(shape, unsorted), 201377);
    const std::array<std::uint8_t, 6> repeated{1, 2, 3, 3, 5, 6};
    EXPECT_EQ(zntj_place_of(shape, repeated), 0);
    const std::array<std::uint8_t, 6> outside{1, 2, 3, 4, 5, 34};
    EXPECT_EQ(zntj_place_of(shape, outside), 0);

    // Against the plain enumeration: the first, the last and 1,000 places at random.
    const auto sets = all_sets();
    ASSERT_EQ(sets.size(), 1107568U);
    std::vector<std::int32_t> places{1, 1107568};
    std::mt19937 rng(70);
    std::uniform_int_distribution<std::int32_t> any(1, 1107568);
    for (int i = 0; i < 1000; ++i) places.push_back(any(rng));
    for (const std::int32_t e : places) {
        std::array<std::uint8_t, 6> n{};
        zntj_entry_numbers(shape, e, n);
        ASSERT_EQ(n, sets[static_cast<std::size_t>(e - 1)]) << e;
        ASSERT_EQ(zntj_place_of(shape, sets[static_cast<std::size_t>(e - 1)]), e) << e;
    }
}

TEST_F(two_zone_recommendation_test, bets_follow_the_places_of_the_draws_before) {
    ASSERT_NO_THROW(rebuild_zntj_tables());
    // Issue 1 drawn 28 29 30 31 32 33 + 16 (the last set, place 1107568),
    // issue 2 drawn 01 02 03 04 05 06 + 07 (the first, place 1).
    set_draws({{28, 29, 30, 31, 32, 33, 16}, {1, 2, 3, 4, 5, 6, 7}});
    // Lucky 1, seed 1 for issue 3: entry = (place(D_k) + 1) mod 1107568 + 1.
    // Bet 1: 3 -> 01 02 03 04 05 08; extra (7 + 1) mod 16 + 1 = 9.
    // Bet 2: 1107569 mod 1107568 + 1 = 2 -> 01 02 03 04 05 07; extra (16 + 1) mod 16 + 1 = 2.
    const std::vector<zntj_bet> bets = recommend_bets(working_draw_data, 3, {1, 1}, 5);
    ASSERT_EQ(bets.size(), 2U);
    EXPECT_EQ(zntj_bet_line(bets[0], 6, 1, true), "01 02 03 04 05 08 + 09");
    EXPECT_EQ(zntj_bet_line(bets[1], 6, 1, true), "01 02 03 04 05 07 + 02");
    // Issue 2, one bet from issue 1: 2 * 1107568 mod 1107568 + 1 = 1 -> 01..06,
    // extra (16 + 1107568) mod 16 + 1 = 1 (1107568 = 16 * 69223): all six reds
    // of 01 02 03 04 05 06 + 07, no blue.
    const zntj_bet back = recommend_bets(working_draw_data, 2, {1, 1}, 1).at(0);
    EXPECT_EQ(zntj_bet_line(back, 6, 1, true), "01 02 03 04 05 06 + 01");
    const auto tallies = zntj_history_tallies(working_draw_data, 2, 2, {1, 1}, 1);
    EXPECT_EQ(zntj_history_lines(tallies, "红号", "蓝号"), (strings{"中出红号6个,共1注"}));
}

TEST_F(two_zone_recommendation_test, the_history_check_counts_a_red_drawn_at_any_place) {
    ASSERT_NO_THROW(rebuild_zntj_tables());
    // Issue 2 drawn 02 .. 07 + 09; its one bet from issue 1 (lucky 1, seed 1) is
    // 01 .. 06 + 01 as above: five reds drawn, none at its place.
    set_draws({{28, 29, 30, 31, 32, 33, 16}, {2, 3, 4, 5, 6, 7, 9}});
    const auto tallies = zntj_history_tallies(working_draw_data, 2, 2, {1, 1}, 1);
    EXPECT_EQ(zntj_history_lines(tallies, "红号", "蓝号"), (strings{"中出红号5个,共1注"}));
}

TEST_F(two_zone_recommendation_test, the_least_number_count_is_the_reds_of_a_bet) {
    EXPECT_EQ(zntj_least_number_count(), 6);
}

TEST_F(two_zone_recommendation_test, the_multiple_bet_numbers_shuffle_by_the_places) {
    ASSERT_NO_THROW(rebuild_zntj_tables());
    set_draws({{28, 29, 30, 31, 32, 33, 16}, {1, 2, 3, 4, 5, 6, 7}});
    const auto rows = zntj_grid(working_draw_data, 2, {1, 1}, 5);
    ASSERT_EQ(rows.size(), 2U);
    // Issue 2, issue 1 before it: place 1107568 = 22 mod 33, base 1107569:
    // (22 + 23) mod 33 = 12 exchanges 01 and 13. The extra place 16, base 17:
    // (16 + 17) mod 16 = 1 exchanges 01 and 02.
    EXPECT_EQ(rows[0].draw, "01 02 03 04 05 06 + 07");
    // The first five places hold 13 02 03 04 05, shown ascending.
    EXPECT_EQ(rows[0].numbers, "02 03 04 05 13 + 02");
    EXPECT_EQ(rows[0].hits, "4+0");
    // The forecast: places 1 then 1107568, base 2: (1 + 2) mod 33 = 3
    // exchanges 01 and 04, (22 + 2) mod 33 = 24 exchanges 02 and 25. Extras,
    // places 7 and 16, base 8: (7 + 8) mod 16 = 15 exchanges 01 and 16.
    // The first five places: 04 25 03 01 05, shown ascending.
    EXPECT_EQ(rows[1].numbers, "01 03 04 05 25 + 16");
    EXPECT_EQ(rows[1].draw, "");
}

// Every bet of the 20 schemes for every issue of the shipped history and the
// issue not yet drawn can be bought: six distinct reds 1..33 in ascending
// order and a blue 1..16.
TEST_F(two_zone_recommendation_test, every_bet_over_the_whole_shipped_history_is_a_ticket) {
    ASSERT_NO_FATAL_FAILURE(open_shipped_ssq());
    ASSERT_NO_THROW(rebuild_zntj_tables());
    std::mt19937 rng(2026);
    const zntj_schemes schemes = default_zntj_schemes(1107568, [&rng](std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
    });
    const std::int32_t last = working_draw_data.RecordCount();
    std::int64_t bets = 0;
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        const zntj_scheme s{static_cast<std::int32_t>(1 + 5 * i), schemes[i].seed};  // lucky 1 .. 96
        for (std::int32_t r = 2; r <= last + 1; ++r) {
            for (const zntj_bet& b : recommend_bets(working_draw_data, r, s, 100)) {
                ++bets;
                bool ok = b.numbers[0] >= 1 && b.numbers[5] <= 33 && b.numbers[6] >= 1 && b.numbers[6] <= 16;
                for (std::size_t p = 1; p < 6; ++p) ok = ok && b.numbers[p - 1] < b.numbers[p];
                if (!ok) FAIL() << "scheme " << i + 1 << " record " << r << ": " << zntj_bet_line(b, 6, 1, true);
            }
        }
    }
    // 100 bets for every issue with 100 draws before it, fewer for the first 100.
    EXPECT_EQ(bets, 20 * (static_cast<std::int64_t>(last - 99) * 100 + 99 * 100 / 2));
}

// The bets of the last issues equal a plain loop: the place of each draw in
// the enumerated sets, the entry by the bet formula, the set at that entry.
TEST_F(two_zone_recommendation_test, bets_over_the_shipped_history_equal_a_plain_loop) {
    ASSERT_NO_FATAL_FAILURE(open_shipped_ssq());
    ASSERT_NO_THROW(rebuild_zntj_tables());
    const auto sets = all_sets();
    const t_s_dm& h = working_draw_data;
    const std::int32_t last = h.RecordCount();
    for (const zntj_scheme s : {zntj_scheme{8, 4321}, zntj_scheme{37, 1107568}, zntj_scheme{100, 99}}) {
        for (std::int32_t r = last - 19; r <= last + 1; ++r) {
            const std::vector<zntj_bet> bets = recommend_bets(h, r, s, 30);
            ASSERT_EQ(bets.size(), 30U);
            const std::int64_t newest = plain_place(sets, h.Record(r - 1));
            for (std::int32_t k = 1; k <= 30; ++k) {
                const draw_record& back = h.Record(r - k);
                const std::int64_t e = (plain_place(sets, back) + newest * s.lucky + s.seed - 1) % 1107568 + 1;
                const std::int64_t blue = (back.fields[7] + newest * s.lucky + s.seed - 1) % 16 + 1;
                const zntj_bet& b = bets[static_cast<std::size_t>(k - 1)];
                for (std::size_t p = 0; p < 6; ++p) ASSERT_EQ(b.numbers[p], sets[static_cast<std::size_t>(e - 1)][p]) << r << " " << k;
                ASSERT_EQ(b.numbers[6], blue) << r << " " << k;
            }
        }
    }
}

// The history check over the last 100 issues with 100 bets an issue equals a
// plain loop that counts the reds of each bet found among the drawn reds and
// the blue when it is the drawn blue.
TEST_F(two_zone_recommendation_test, history_check_over_the_shipped_history_equals_a_plain_loop) {
    ASSERT_NO_FATAL_FAILURE(open_shipped_ssq());
    ASSERT_NO_THROW(rebuild_zntj_tables());
    const auto sets = all_sets();
    const t_s_dm& h = working_draw_data;
    const std::int32_t last = h.RecordCount();
    const zntj_scheme s{37, 4321};
    std::array<std::int32_t, 1000> expected{};
    for (std::int32_t r = last - 99; r <= last; ++r) {
        const auto& drawn = h.Record(r).fields;
        const std::int64_t newest = plain_place(sets, h.Record(r - 1));
        for (std::int32_t k = 1; k <= 100; ++k) {
            const draw_record& back = h.Record(r - k);
            const std::int64_t e = (plain_place(sets, back) + newest * 37 + 4321 - 1) % 1107568 + 1;
            const std::int64_t blue = (back.fields[7] + newest * 37 + 4321 - 1) % 16 + 1;
            int reds = 0;
            for (const std::uint8_t v : sets[static_cast<std::size_t>(e - 1)])
                for (std::size_t p = 1; p <= 6; ++p) reds += drawn[p] == v ? 1 : 0;
            ++expected[static_cast<std::size_t>(reds * 10 + (drawn[7] == blue ? 1 : 0))];
        }
    }
    EXPECT_EQ(zntj_history_tallies(h, h.Record(last - 99).fields[0], h.Record(last).fields[0], s, 100), expected);
}

// "保存结果": two digits for every number of 双色球 whatever the separators;
// the digits of 福彩3D as they were. Texts written out by hand.
TEST(recommendation_result_file, numbers_of_two_digits_keep_both_digits_whatever_the_separator) {
    zntj_bet ssq;
    ssq.numbers = {8, 25, 29, 15, 23, 12, 13};
    zntj_bet ssq2;
    ssq2.numbers = {1, 2, 3, 4, 5, 6, 7};
    const std::vector<zntj_bet> two{ssq, ssq2};
    EXPECT_EQ(zntj_result_text(two, 6, 1, true, "", ""), "08252915231213\r\n01020304050607\r\n");
    EXPECT_EQ(zntj_result_text(two, 6, 1, true, "", ":"), "082529152312:13\r\n010203040506:07\r\n");
    EXPECT_EQ(zntj_result_text(two, 6, 1, true, " ", "+"), "08 25 29 15 23 12+13\r\n01 02 03 04 05 06+07\r\n");
    EXPECT_EQ(zntj_result_text(two, 6, 1, true, ",", " "), "08,25,29,15,23,12 13\r\n01,02,03,04,05,06 07\r\n");
    zntj_bet fc3d;
    fc3d.numbers = {1, 2, 0};
    const std::vector<zntj_bet> one{fc3d};
    EXPECT_EQ(zntj_result_text(one, 3, 0, false, "", ":"), "120\r\n");
    EXPECT_EQ(zntj_result_text(one, 3, 0, false, "-", ":"), "1-2-0\r\n");
    EXPECT_EQ(zntj_result_text({}, 3, 0, false, "", ""), "");
}

// Where the program reads such lists: every file 保存结果 writes on 双色球,
// whatever the two separators ("无" included), reads back in 双区号码's
// 载入组号 as the same bets and in rizu's 载入组号 as their reds.
TEST_F(two_zone_recommendation_test, every_result_file_reads_back_in_both_lists) {
    zntj_bet a, b;
    a.numbers = {8, 12, 15, 23, 25, 29, 3};
    b.numbers = {1, 2, 3, 4, 5, 6, 16};
    const std::vector<zntj_bet> bets{a, b};
    const std::vector<std::string> separators{"无", "空格", ",", "+", "-", ":"};
    for (const std::string& between : separators)
        for (const std::string& before_blue : separators) {
            SCOPED_TRACE(between + " / " + before_blue);
            const std::string text = zntj_result_text(bets, 6, 1, current_zntj_shape().combinations,
                                                      print_separator(between), print_separator(before_blue));
            std::vector<std::vector<std::int32_t>> two_zone;
            const auto refused = read_whole_number_bets(text, "推荐.txt", 6, 1, true, max_two_zone_rows,
                                                        [&two_zone](const whole_number_bet& w) {
                                                            std::vector<std::int32_t> all = w.main;
                                                            all.insert(all.end(), w.extra.begin(), w.extra.end());
                                                            two_zone.push_back(all);
                                                        });
            ASSERT_FALSE(refused.has_value()) << *refused << "\n" << text;
            EXPECT_EQ(two_zone, (std::vector<std::vector<std::int32_t>>{{8, 12, 15, 23, 25, 29, 3}, {1, 2, 3, 4, 5, 6, 16}}));
            const auto reds = parse_bet_list(text, 6, "推荐.txt");
            ASSERT_TRUE(reds.has_value()) << reds.error();
            EXPECT_EQ(*reds, (std::vector<combination_entry>{{8, 12, 15, 23, 25, 29, 0, 0}, {1, 2, 3, 4, 5, 6, 0, 0}}));
        }
}

TEST_F(recommendation_test, the_result_file_reads_back_in_rizu) {
    zntj_bet a, b;
    a.numbers = {1, 2, 0};
    b.numbers = {9, 9, 9};
    const std::string text = zntj_result_text(std::vector<zntj_bet>{a, b}, 3, 0, current_zntj_shape().combinations, "", ":");
    EXPECT_EQ(text, "120\r\n999\r\n");
    const auto parsed = parse_bet_list(text, 3);
    ASSERT_TRUE(parsed.has_value());
    const std::vector<combination_entry>& read = *parsed;
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0][0], 1);
    EXPECT_EQ(read[0][1], 2);
    EXPECT_EQ(read[0][2], 0);
    EXPECT_EQ(read[1][0], 9);
}

}  // namespace
}  // namespace luvaro
