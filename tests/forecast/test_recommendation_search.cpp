// Optimising a recommendation scheme: the condition files, the condition
// lines, and the seed search in both modes, worked by hand on small histories
// and against plain loops over the shipped 福彩3D history.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "forecast/recommendation.h"
#include "forecast/recommendation_search.h"
#include "indicators/formula_test_draws.h"
#include "support/fc3d_history.h"

namespace luvaro {
namespace {

using bytes_t = std::vector<unsigned char>;

std::string as_string(const bytes_t& b) { return std::string(b.begin(), b.end()); }

// ---------------------------------------------------------------- files

// from 101, to 105, 5 issues, 3 main hits, extra -1, ">=", 2 bets, 300 matched.
const bytes_t first_record = {0x65, 0, 0, 0,  0x69, 0, 0, 0,  5, 0, 0, 0,  3, 0, 0, 0,
                              0xff, 0xff, 0xff, 0xff,  0, 0, 0, 0,  2, 0, 0, 0,  0x2c, 0x01, 0, 0};
// from 2024001 (0x001EE241), to 2024010 (0x001EE24A), 10 issues, any main hits, 1 extra hit, "<=", 4 bets, 0 matched.
const bytes_t second_record = {0x41, 0xe2, 0x1e, 0,  0x4a, 0xe2, 0x1e, 0,  10, 0, 0, 0,  0xff, 0xff, 0xff, 0xff,
                               1, 0, 0, 0,  1, 0, 0, 0,  4, 0, 0, 0,  0, 0, 0, 0};

const dztj_condition first_condition{101, 105, 5, 3, -1, 0, 2, 300};
const dztj_condition second_condition{2024001, 2024010, 10, -1, 1, 1, 4, 0};

TEST(dyt_files, records_are_written_byte_for_byte) {
    const std::vector<dztj_condition> both = {first_condition, second_condition};
    EXPECT_EQ(encode_dztj_conditions(both, true), as_string(first_record) + as_string(second_record));
    // Without extra numbers the extra hits are written as -1 whatever they hold.
    bytes_t second_without = second_record;
    for (int i = 16; i < 20; ++i) second_without[static_cast<std::size_t>(i)] = 0xff;
    EXPECT_EQ(encode_dztj_conditions(both, false), as_string(first_record) + as_string(second_without));
    EXPECT_EQ(encode_dztj_conditions({}, true), "");
}

TEST(dyt_files, hand_made_records_read_and_bad_files_are_refused) {
    bytes_t padded = second_record;
    padded[21] = 7;  // the three bytes after the comparison are not looked at
    const dztj_read r = decode_dztj_conditions(as_string(first_record) + as_string(padded));
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.conditions, (std::vector<dztj_condition>{first_condition, second_condition}));
    EXPECT_TRUE(decode_dztj_conditions("").conditions.empty());
    EXPECT_EQ(decode_dztj_conditions("").message, "");

    struct refused {
        std::string bytes;
        std::string message;
    };
    bytes_t bad_sign = second_record;
    bad_sign[20] = 2;
    std::string twenty_one;
    for (int i = 0; i < 21; ++i) twenty_one += as_string(first_record);
    for (const refused& c : {refused{as_string(first_record) + "x", "条件文件的长度不是完整的条件记录，不能载入"},
                             refused{as_string(first_record).substr(0, 31), "条件文件的长度不是完整的条件记录，不能载入"},
                             refused{twenty_one, "条件文件中的条件超过20个，不能载入"},
                             refused{as_string(first_record) + as_string(bad_sign), "条件文件第2个条件的比较方式不对，不能载入"}}) {
        const dztj_read x = decode_dztj_conditions(c.bytes);
        EXPECT_EQ(x.message, c.message) << c.bytes.size();
        EXPECT_TRUE(x.conditions.empty()) << c.bytes.size();
    }
    // Twenty records are the most a file may hold.
    EXPECT_EQ(decode_dztj_conditions(twenty_one.substr(0, 640)).conditions.size(), 20U);
}

class dyt_file_test : public test::program_folder_test {};

TEST_F(dyt_file_test, files_are_read_within_bounds_and_written_whole) {
    const std::string p = path("a.dyt");
    write_dztj_file(p, std::vector<dztj_condition>{first_condition}, true);
    const dztj_read r = read_dztj_file(p);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.conditions, std::vector<dztj_condition>{first_condition});
    {
        // A large file is refused after the first 641 bytes.
        std::ofstream big(path("big.dyt"), std::ios::binary);
        big << std::string(1 << 20, '\0');
    }
    EXPECT_EQ(read_dztj_file(path("big.dyt")).message, "条件文件中的条件超过20个，不能载入");
    EXPECT_EQ(read_dztj_file(path("none.dyt")).message, "无法读取文件" + path("none.dyt"));
    EXPECT_EQ(dztj_file_name("/x/y"), "/x/y.dyt");
    EXPECT_EQ(dztj_file_name("/x/y.dyt"), "/x/y.dyt");
}

// ---------------------------------------------------------------- lines

TEST(dyt_lines, name_the_range_the_hits_and_the_bet_count) {
    struct line_case {
        dztj_condition c;
        bool extras;
        std::string line;
    };
    for (const line_case& x : {
             line_case{{101, 105, 5, 3, -1, 0, 2, 0}, false, "101期至105期（共5期内），中出号码3个，符合条件的>=2注"},
             line_case{{101, 105, 5, 3, 1, 0, 2, 0}, false, "101期至105期（共5期内），中出号码3个，符合条件的>=2注"},
             line_case{{101, 105, 5, 2, 0, 1, 7, 0}, true, "101期至105期（共5期内），中出号码2个，而且蓝球中出0个，符合条件的<=7注"},
             line_case{{7, 9, 3, -1, 1, 0, 0, 0}, true, "7期至9期（共3期内），而且蓝球中出1个，符合条件的>=0注"},
             line_case{{7, 9, 3, -1, -1, 1, 4, 0}, true, "7期至9期（共3期内），符合条件的<=4注"},
         })
        EXPECT_EQ(dztj_condition_line(x.c, "号码", "蓝球", x.extras), x.line);
}

TEST(dyt_lines, a_twenty_first_condition_is_refused) {
    EXPECT_FALSE(dztj_add_refusal(0));
    EXPECT_FALSE(dztj_add_refusal(19));
    EXPECT_EQ(dztj_add_refusal(20), "最多只能设置20个条件");
}

// ---------------------------------------------------------------- search by hand

class seed_search_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        has_extra = 0;
        rebuild_zntj_tables();
        // Issues 1, 2, 3 drawn 456, 123, 120.
        set_draws({{4, 5, 6}, {1, 2, 3}, {1, 2, 0}});
        data_ = dztj_search_data_from(working_draw_data);
    }

    dztj_search_outcome search(std::vector<dztj_condition> conditions, dztj_search_input in) {
        return dztj_search(data_, conditions, in, [](std::int64_t, std::int64_t) { return true; });
    }

    static dztj_search_input single(std::int32_t start, std::int32_t bets = 1) {
        dztj_search_input in;
        in.lucky = 8;
        in.bets = bets;
        in.start_seed = start;
        return in;
    }

    dztj_search_data data_;
};

TEST_F(seed_search_test, the_first_seed_whose_bets_meet_the_conditions_is_found_within_count_less_one_attempts) {
    ASSERT_EQ(data_.combination_count(), 1000);
    // Issue 3 (123 entry 124 one back): bet 1 is entry ((124 + 124*8 + S - 1) mod 1000) + 1,
    // the tuple 115 + S: 120, all three drawn, for S = 5 only.
    const dztj_condition three{3, 3, 1, 3, -1, 0, 1, 0};
    struct search_case {
        std::int32_t start;
        std::optional<std::int32_t> seed;
        std::int64_t attempts;
    };
    for (const search_case& c : {search_case{1, 5, 5}, search_case{5, 5, 1},
                                 // 7..1000 and 1..5: 999 attempts, the most there are.
                                 search_case{7, 5, 999},
                                 // 6..1000 and 1..4: the attempts run out before 5.
                                 search_case{6, std::nullopt, 999},
                                 // A start outside 1..1000 is taken round the table.
                                 search_case{1005, 5, 1}}) {
        const dztj_search_outcome o = search({three}, single(c.start));
        EXPECT_EQ(o.seed, c.seed) << c.start;
        EXPECT_EQ(o.attempts, c.attempts) << c.start;
        EXPECT_FALSE(o.stopped);
    }
    // "<=": no bet with three hits; 5 has one, 6 (121) none.
    const dztj_search_outcome none = search({{3, 3, 1, 3, -1, 1, 0, 0}}, single(5));
    EXPECT_EQ(none.seed, 6);
    EXPECT_EQ(none.matched, std::vector<std::int32_t>{0});
    // Any hits, at least 2 bets over issues 1..3: issue 1 has none before it, 2 and 3 one each.
    EXPECT_EQ(search({{1, 3, 3, -1, -1, 0, 2, 0}}, single(40)).seed, 40);
    EXPECT_EQ(search({{1, 3, 3, -1, -1, 0, 3, 0}}, single(40)).seed, std::nullopt);
    // Two bets an issue at issue 3: the second, entry ((457 + 992 + S - 1) mod 1000) + 1 = tuple 448 + S.
    // Both conditions: three hits >= 1 (S = 5) and one hit (bet 2 = 453 against 120: none) <= 0.
    EXPECT_EQ(search({three, {3, 3, 1, 1, -1, 1, 0, 0}}, single(1, 2)).seed, 5);
}

TEST_F(seed_search_test, multiple_bet_numbers_count_the_first_numbers_of_the_shuffle_the_draw_holds) {
    // Issue 3, places 124 and 457 before it, base 992 + S: g 0 exchanges 0 and (6 + S) mod 10,
    // g 1 exchanges 1 and (9 + S) mod 10. S = 1: 1 7 2 (two of 120); S = 7: 3 6 2 (one).
    dztj_search_input in;
    in.mode = 1;
    in.lucky = 8;
    in.main_numbers = 3;
    in.start_seed = 1;
    ASSERT_EQ(dztj_issue_hits(data_, 3, in, 1).size(), 1U);
    EXPECT_EQ(dztj_issue_hits(data_, 3, in, 1)[0].main, 2);
    EXPECT_EQ(dztj_issue_hits(data_, 3, in, 7)[0].main, 1);
    const dztj_search_outcome o = search({{3, 3, 1, 1, -1, 0, 1, 0}}, in);
    EXPECT_EQ(o.seed, 7);
    EXPECT_EQ(o.attempts, 7);
    // The page shows those numbers for that seed.
    const auto rows = zntj_grid(working_draw_data, 3, {8, 7}, 3);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].numbers, "2 3 6 ");  // 3 6 2, shown in order
    EXPECT_EQ(rows[0].hits, "1");
    // Issue 1: nothing before it, the numbers stay 0 1 2: two of 456? none.
    EXPECT_EQ(dztj_issue_hits(data_, 1, in, 3)[0].main, 0);
}

TEST_F(seed_search_test, a_stop_ends_the_search_at_once_and_nothing_is_found) {
    int asked = 0;
    const std::vector<dztj_condition> c = {{1, 3, 3, 3, -1, 0, 50, 0}};
    const dztj_search_outcome o = dztj_search(data_, c, single(1), [&](std::int64_t, std::int64_t total) {
        EXPECT_EQ(total, 999);
        return ++asked < 4;
    });
    EXPECT_TRUE(o.stopped);
    EXPECT_FALSE(o.seed);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(search({}, single(1)).message, "请先添加优化条件");
    // Nothing to search without a table or without draws.
    const auto never = [](std::int64_t, std::int64_t) { return true; };
    dztj_search_data no_table = data_;
    no_table.positions = 0;
    EXPECT_EQ(dztj_search(no_table, c, single(1), never).message, "当前彩种没有号码组合表，不能优化");
    dztj_search_data no_draws = data_;
    no_draws.issues.clear();
    no_draws.draws.clear();
    no_draws.main_newest.clear();
    EXPECT_EQ(dztj_search(no_draws, c, single(1), never).message, "没有历史数据，不能优化");
}

// A game of one position 1..3 with one extra number of two: the extra hits
// are matched only when the game has extra numbers.
TEST(seed_search_extras, extra_hits_are_matched_for_games_with_extra_numbers) {
    // The ordered table of one position 1..3: entries 1, 2, 3.
    dztj_search_data d;
    d.positions = 1;
    d.extras = 1;
    d.main_min = 1;
    d.main_max = 3;
    d.extra_min = 1;
    d.extra_max = 2;
    d.issues = {1, 2};
    d.draws.resize(2);
    d.draws[0].numbers = {1, 1};
    d.draws[1].numbers = {2, 2};
    d.main_newest = {2, 1};
    d.extra_newest = {2, 1};
    d.extra_table = {{1, 0}, {2, 0}};
    // Issue 2, lucky 1: main entry ((1 + S) mod 3) + 1, extra ((1 + S) mod 2) + 1.
    // S 1: 3 and 1 (no hit); S 2: 1 and 2 (the extra); S 3: 2 and 1 (the main).
    dztj_search_input in;
    in.lucky = 1;
    in.bets = 1;
    const auto run = [&](dztj_condition c, std::int32_t start) {
        in.start_seed = start;
        return dztj_search(d, std::vector<dztj_condition>{c}, in, [](std::int64_t, std::int64_t) { return true; }).seed;
    };
    EXPECT_EQ(run({2, 2, 1, -1, 1, 0, 1, 0}, 1), 2);
    EXPECT_EQ(run({2, 2, 1, 1, 1, 0, 1, 0}, 1), std::nullopt);
    EXPECT_EQ(run({2, 2, 1, 1, -1, 0, 1, 0}, 1), std::nullopt);  // two attempts: 1 and 2
    EXPECT_EQ(run({2, 2, 1, 1, -1, 0, 1, 0}, 3), 3);
    // Without extra numbers the extra hits wanted are not looked at.
    d.extras = 0;
    d.extra_newest.clear();
    EXPECT_EQ(run({2, 2, 1, 1, 1, 0, 1, 0}, 3), 3);
}

// 双色球's six of 1..33: the search counts its seeds over the C(33,6) sets of
// six reds worked out from the table's shape, none of them stored, and a red
// counts when it was drawn, whatever its place.
class two_zone_seed_search_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        use_game(6, 1, 33);
        has_extra = 0;
    }
};

TEST_F(two_zone_seed_search_test, the_seed_whose_bet_holds_five_drawn_reds_is_found) {
    set_draws({{28, 29, 30, 31, 32, 33}, {2, 3, 4, 5, 6, 7}});
    const dztj_search_data d = dztj_search_data_from(working_draw_data);
    ASSERT_EQ(d.combination_count(), 1107568);
    // Places, nearest first: 02..07 is C(32,5) + 1 = 201377, 28..33 the last set.
    EXPECT_EQ(d.main_newest, (std::vector<std::int32_t>{201377, 1107568}));
    // Lucky 0: issue 2's one bet is entry ((1107568 + S - 1) mod 1107568) + 1 =
    // S. Seeds 1107566 .. 1107568 are sets of 27 .. 33, holding none of 02..07;
    // seed 1 is 01 02 03 04 05 06: five reds drawn, none at its place.
    dztj_search_input in;
    in.lucky = 0;
    in.bets = 1;
    in.start_seed = 1107566;
    const std::vector<dztj_condition> five = {{2, 2, 1, 5, -1, 0, 1, 0}};
    const dztj_search_outcome o = dztj_search(d, five, in, [](std::int64_t, std::int64_t) { return true; });
    EXPECT_EQ(o.seed, 1);
    EXPECT_EQ(o.attempts, 4);
    EXPECT_EQ(o.matched, std::vector<std::int32_t>{1});
    const std::vector<zntj_hits> hits = dztj_issue_hits(d, 2, in, 1);
    ASSERT_EQ(hits.size(), 1U);
    EXPECT_EQ(hits[0].main, 5);
}

// ---------------------------------------------------------------- the shipped history

class shipped_search_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        has_extra = 0;
        rebuild_zntj_tables();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    }
    static std::int32_t place(std::int32_t r) {
        const auto& f = working_draw_data.Record(r).fields;
        return f[1] * 100 + f[2] * 10 + f[3] + 1;
    }
    static bool held_by_any(const std::vector<dztj_condition>& cs, std::int32_t issue) {
        for (const dztj_condition& c : cs)
            if (c.from_issue <= issue && issue <= c.to_issue) return true;
        return false;
    }
    static int digit(std::int32_t r, int i) { return working_draw_data.Record(r).fields[static_cast<std::size_t>(i + 1)]; }

    // Counts of the conditions for seed s, bets worked out from the digits.
    static std::vector<std::int32_t> single_counts(const std::vector<dztj_condition>& cs, std::int32_t lucky, std::int32_t s,
                                                   std::int32_t n) {
        std::vector<std::int32_t> counts(cs.size());
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
            const std::int32_t issue = working_draw_data.Record(r).fields[0];
            if (!held_by_any(cs, issue)) continue;
            for (std::int32_t k = 1; k <= n && r - k >= 1; ++k) {
                const std::int32_t e = (place(r - k) + place(r - 1) * lucky + s - 1) % 1000;
                const int d[3] = {e / 100, (e / 10) % 10, e % 10};
                int hits = 0;
                for (int i = 0; i < 3; ++i) hits += digit(r, i) == d[i] ? 1 : 0;
                for (std::size_t c = 0; c < cs.size(); ++c)
                    if (cs[c].from_issue <= issue && issue <= cs[c].to_issue && cs[c].main_hits == hits) ++counts[c];
            }
        }
        return counts;
    }

    // The same for the first n numbers of the shuffle of the digits.
    static std::vector<std::int32_t> multiple_counts(const std::vector<dztj_condition>& cs, std::int32_t lucky, std::int32_t s,
                                                     int n) {
        std::vector<std::int32_t> counts(cs.size());
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
            const std::int32_t issue = working_draw_data.Record(r).fields[0];
            if (!held_by_any(cs, issue)) continue;
            int list[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
            for (int g = 0; g < 10 && r - (g + 1) >= 1; ++g) std::swap(list[g], list[(place(r - (g + 1)) + place(r - 1) * lucky + s) % 10]);
            int hits = 0;
            for (int i = 0; i < n; ++i) hits += (digit(r, 0) == list[i] || digit(r, 1) == list[i] || digit(r, 2) == list[i]) ? 1 : 0;
            for (std::size_t c = 0; c < cs.size(); ++c)
                if (cs[c].from_issue <= issue && issue <= cs[c].to_issue && cs[c].main_hits == hits) ++counts[c];
        }
        return counts;
    }

    static bool met(const std::vector<dztj_condition>& cs, const std::vector<std::int32_t>& counts) {
        for (std::size_t c = 0; c < cs.size(); ++c)
            if (cs[c].comparison == 0 ? counts[c] < cs[c].bet_count : counts[c] > cs[c].bet_count) return false;
        return true;
    }
};

// Conditions made from seed 4321's bets are met by the seed the search returns,
// and by none it tried before.
TEST_F(shipped_search_test, single_bet_conditions_from_one_seed_are_met_by_the_seed_found) {
    const std::int32_t last = working_draw_data.RecordCount();
    ASSERT_GT(last, 300);
    const std::int32_t a = working_draw_data.Record(last - 29).fields[0], b = working_draw_data.Record(last).fields[0];
    const std::int32_t m = working_draw_data.Record(last - 9).fields[0];
    std::vector<dztj_condition> cs = {{a, b, 30, 2, -1, 0, 0, 0}, {a, b, 30, 0, -1, 1, 0, 0}, {m, b, 10, 1, -1, 0, 0, 0}};
    const std::vector<std::int32_t> s0 = single_counts(cs, 37, 4321 % 1000, 20);
    cs[0].bet_count = s0[0];
    cs[1].bet_count = s0[1];
    cs[2].bet_count = s0[2];
    ASSERT_TRUE(met(cs, single_counts(cs, 37, 321, 20)));
    dztj_search_input in;
    in.lucky = 37;
    in.bets = 20;
    in.start_seed = 600;
    const dztj_search_outcome o = dztj_search(dztj_search_data_from(working_draw_data), cs, in, [](auto, auto) { return true; });
    ASSERT_TRUE(o.seed);
    EXPECT_TRUE(met(cs, single_counts(cs, 37, *o.seed, 20))) << *o.seed;
    EXPECT_EQ(o.matched, single_counts(cs, 37, *o.seed, 20));
    for (std::int32_t s = 600; s != *o.seed; s = s % 1000 + 1) ASSERT_FALSE(met(cs, single_counts(cs, 37, s, 20))) << s;
}

TEST_F(shipped_search_test, multiple_bet_conditions_from_one_seed_are_met_by_the_seed_found) {
    const std::int32_t last = working_draw_data.RecordCount();
    const std::int32_t a = working_draw_data.Record(last - 49).fields[0], b = working_draw_data.Record(last).fields[0];
    std::vector<dztj_condition> cs = {{a, b, 50, 2, -1, 0, 0, 0}, {a, b, 50, 0, -1, 1, 0, 0}};
    const std::vector<std::int32_t> s0 = multiple_counts(cs, 12, 777, 5);
    cs[0].bet_count = s0[0];
    cs[1].bet_count = s0[1];
    dztj_search_input in;
    in.mode = 1;
    in.lucky = 12;
    in.main_numbers = 5;
    in.start_seed = 700;
    const dztj_search_outcome o = dztj_search(dztj_search_data_from(working_draw_data), cs, in, [](auto, auto) { return true; });
    ASSERT_TRUE(o.seed);
    EXPECT_TRUE(met(cs, multiple_counts(cs, 12, *o.seed, 5))) << *o.seed;
    for (std::int32_t s = 700; s != *o.seed; s = s % 1000 + 1) ASSERT_FALSE(met(cs, multiple_counts(cs, 12, s, 5))) << s;
}

}  // namespace
}  // namespace luvaro
