// Intelligent recommendation: the bet formula, the scheme files, the lucky
// number rules, the history and prize checks and the multiple-bet shuffle.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "forecast/recommendation.h"
#include "indicators/formula_test_draws.h"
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

    std::string fs(160, '\0');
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
    const zntj_hits h = bet_hits(b, d, 3, 2);
    EXPECT_EQ(h.main, 2);
    EXPECT_EQ(h.extra, 2);  // 5 and 7 drawn as 7 and 5
}

TEST(recommendation_multiple, shuffle_exchanges_by_the_places_while_draws_exist) {
    // base = 2*1 + 1 = 3; g 0: (2+3) mod 4 = 1 -> 1 0 2 3; g 1: (3+3) mod 4 = 2 -> 1 2 0 3; no third draw.
    const list places = {2, 3};
    EXPECT_EQ(zntj_shuffle(places, {1, 1}, 0, 3), (list{1, 2, 0, 3}));
    EXPECT_EQ(zntj_shuffle({}, {1, 1}, 1, 4), (list{1, 2, 3, 4}));
}

TEST(recommendation_multiple, number_texts_read_back_as_the_hand_over_expects) {
    EXPECT_EQ(zntj_numbers_text(list{1, 5, 7}, {}, false), "1 5 7 ");
    EXPECT_EQ(zntj_numbers_text(list{1, 5, 12}, list{3}, true), "01 05 12  ：03 ");
    EXPECT_EQ(parse_zntj_numbers("1 5 7 ", 3, false), (list{1, 5, 7}));
    EXPECT_EQ(parse_zntj_numbers("01 05 12  ：03 ", 3, true), (list{1, 5, 12}));
    EXPECT_EQ(parse_zntj_numbers("01 05 12  ：03 ", 5, true), (list{1, 5, 12}));
    EXPECT_TRUE(parse_zntj_numbers("", 3, false).empty());
}

TEST(recommendation_multiple, number_counts_above_fifty_or_the_numbers_of_the_game_are_refused) {
    EXPECT_FALSE(zntj_number_count_refusal(10, 10));
    EXPECT_FALSE(zntj_number_count_refusal(1, 10));
    EXPECT_EQ(zntj_number_count_refusal(11, 10), "推荐号码个数取值范围是1~10");
    EXPECT_EQ(zntj_number_count_refusal(0, 10), "推荐号码个数取值范围是1~10");
    EXPECT_EQ(zntj_number_count_refusal(51, 80), "推荐号码个数取值范围是1~50");
}

TEST_F(recommendation_test, multiple_bet_grid_has_a_row_per_issue_from_the_start_and_the_forecast_last) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {8, 8, 9}});
    const auto rows = zntj_grid(working_draw_data, 3, {8, 5}, 3);
    ASSERT_EQ(rows.size(), 2U);
    // Issue 3: places 457, 124, base 457*8+5 = 3661; swaps (0,8), (1,5): 8 5 2 ...;
    // 8 is drawn twice and counts once.
    EXPECT_EQ(rows[0].seq, "1");
    EXPECT_EQ(rows[0].issue, "3");
    EXPECT_EQ(rows[0].draw, "8 8 9 ");
    EXPECT_EQ(rows[0].numbers, "8 5 2 ");
    EXPECT_EQ(rows[0].hits, "1");
    // Forecast: places 890, 457, 124, base 7125; swaps (0,5), (1,2), (2,9): 5 2 9.
    EXPECT_EQ(rows[1].seq, "2");
    EXPECT_EQ(rows[1].issue, "预测期");
    EXPECT_EQ(rows[1].numbers, "5 2 9 ");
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

// 双色球: six positions of 1..33 and one extra number of 1..16. The ordered
// table would hold 33^6 = 1,291,467,969 tuples; nothing of it is stored.
class two_zone_recommendation_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        use_game(6, 1, 33, 1);
        has_extra = 1;
        extra_min = 1;
        extra_max = 16;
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
    std::uint8_t saved_kind_ = 0;
};

TEST_F(two_zone_recommendation_test, entries_and_places_are_worked_out_without_a_table) {
    ASSERT_NO_THROW(rebuild_zntj_tables());
    const zntj_table_shape shape = current_zntj_shape();
    EXPECT_EQ(shape.count(), 1291467969);
    EXPECT_FALSE(zntj_shape_refusal(shape));
    // The first tuples count up the last position; 34 carries into the fifth,
    // 1090 (33^2 + 1) into the fourth; the last entry is all 33.
    EXPECT_EQ(numbers_at(1), "01 01 01 01 01 01");
    EXPECT_EQ(numbers_at(33), "01 01 01 01 01 33");
    EXPECT_EQ(numbers_at(34), "01 01 01 01 02 01");
    EXPECT_EQ(numbers_at(1090), "01 01 01 02 01 01");
    EXPECT_EQ(numbers_at(1291467969), "33 33 33 33 33 33");
    // 04 06 14 21 22 33: digits 3 5 13 20 21 32 of base 33:
    // 3*39135393 + 5*1185921 + 13*35937 + 20*1089 + 21*33 + 32 = 123825470, place 123825471.
    const std::array<std::uint8_t, 6> drawn{4, 6, 14, 21, 22, 33};
    EXPECT_EQ(zntj_place_of(shape, drawn), 123825471);
    EXPECT_EQ(numbers_at(123825471), "04 06 14 21 22 33");
    // A plain count through the first 40,000 tuples, the last position fastest.
    std::array<int, 6> odometer{1, 1, 1, 1, 1, 1};
    for (std::int32_t e = 1; e <= 40000; ++e) {
        std::array<std::uint8_t, 6> n{};
        zntj_entry_numbers(shape, e, n);
        for (std::size_t p = 0; p < 6; ++p) ASSERT_EQ(n[p], odometer[p]) << e;
        ASSERT_EQ(zntj_place_of(shape, n), e);
        for (int p = 5; p >= 0 && ++odometer[static_cast<std::size_t>(p)] > 33; --p) odometer[static_cast<std::size_t>(p)] = 1;
    }
}

TEST_F(two_zone_recommendation_test, bets_follow_the_places_of_the_draws_before) {
    ASSERT_NO_THROW(rebuild_zntj_tables());
    // Issue 1 drawn 28 29 30 31 32 33 + 16, issue 2 drawn 01 02 03 04 05 06 + 07.
    set_draws({{28, 29, 30, 31, 32, 33, 16}, {1, 2, 3, 4, 5, 6, 7}});
    // Places less one: issue 2 has digits 0 1 2 3 4 5, issue 1 27 28 29 30 31 32.
    // Lucky 1, seed 1 for issue 3: entry less one = place(D_k) + place(D_1).
    // Bet 1: digits 0 1 2 3 4 5 twice, plus 2: 0 2 4 6 8 12 -> 01 03 05 07 09 13;
    //   extra (7 + 1261200) mod 16 + 1 = 8 (1261200 = 16 * 78825).
    // Bet 2: 27..32 plus 0..5 plus 2, carried: 27 29 32 1 3 6 -> 28 30 33 02 04 07;
    //   extra (16 + 1261200) mod 16 + 1 = 1.
    const std::vector<zntj_bet> bets = recommend_bets(working_draw_data, 3, {1, 1}, 5);
    ASSERT_EQ(bets.size(), 2U);
    EXPECT_EQ(zntj_bet_line(bets[0], 6, 1, true), "01 03 05 07 09 13 + 08");
    EXPECT_EQ(zntj_bet_line(bets[1], 6, 1, true), "28 30 33 02 04 07 + 01");
    // Judged against issue 2's draw: bet 1 holds 01 by position, no extra.
    const zntj_hits h = bet_hits(bets[0], working_draw_data.Record(2), 6, 1);
    EXPECT_EQ(h.main, 1);
    EXPECT_EQ(h.extra, 0);
    // The history check of issue 2, one bet from issue 1: entry less one =
    // 2 * place(issue 1) = digits 27..32 twice plus 2, carried (the carry out
    // of the first position wraps round the table): 22 24 26 28 31 0 ->
    // 23 25 27 29 32 01, extra (16 + 1090937298) mod 16 + 1 = 3. Against
    // 01 02 03 04 05 06 + 07 nothing is hit.
    const zntj_bet back = recommend_bets(working_draw_data, 2, {1, 1}, 1).at(0);
    EXPECT_EQ(zntj_bet_line(back, 6, 1, true), "23 25 27 29 32 01 + 03");
    const auto tallies = zntj_history_tallies(working_draw_data, 2, 2, {1, 1}, 1);
    std::int32_t total = 0;
    for (const std::int32_t t : tallies) total += t;
    EXPECT_EQ(total, 1);
    EXPECT_EQ(tallies[0], 1);
}

TEST_F(two_zone_recommendation_test, the_multiple_bet_numbers_shuffle_by_the_places) {
    ASSERT_NO_THROW(rebuild_zntj_tables());
    set_draws({{28, 29, 30, 31, 32, 33, 16}, {1, 2, 3, 4, 5, 6, 7}});
    const auto rows = zntj_grid(working_draw_data, 2, {1, 1}, 5);
    ASSERT_EQ(rows.size(), 2U);
    // Issue 2, issue 1 before it: place 1090937298 = 0 mod 33, base that + 1:
    // 01 and 02 exchanged; the extra place 16 = 0 mod 16: 01 and 02 exchanged.
    EXPECT_EQ(rows[0].numbers, "02 01 03 04 05  ：02 ");
    EXPECT_EQ(rows[0].hits, "5+0");
    // The forecast: place(issue 2) = 1261200 = 6 mod 33, base that + 1:
    // g 1 exchanges 01 and 14 ((6 + 6 + 1) mod 33 = 13); g 2 exchanges 02 and 08
    // ((0 + 6 + 1) mod 33 = 7). Extras, by their own places 7 and 16 and base
    // 7 + 1: (7 + 8) mod 16 = 15 exchanges 01 and 16.
    EXPECT_EQ(rows[1].numbers, "14 08 03 04 05  ：16 ");
}

}  // namespace
}  // namespace luvaro
