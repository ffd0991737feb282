// How many numbers of a group a bet can hold, held against every bet of the
// game enumerated by a plain loop (distinct ascending numbers on a lotto,
// any digits on a digit game), and the refusal of a group no bet can meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "combination/builder_fixture.h"
#include "combination/condition_tables_edit.h"
#include "combination/condition_tables.h"
#include "combination/group_condition_files.h"
#include "support/fc3d_history.h"

namespace luvaro {
namespace {

struct hit_extent {
    std::int32_t lowest = 1000;
    std::int32_t highest = -1;
};

// The fewest and most numbers of the group over every bet of the game.
hit_extent enumerate_hits(const std::vector<std::uint8_t>& group, const group_number_limits& game) {
    const bool lotto = game.highest > 9;
    hit_extent e;
    std::vector<int> bet;
    const std::function<void(int)> place = [&](int from) {
        if (static_cast<int>(bet.size()) == game.positions) {
            int held = 0;
            for (int n : bet) held += std::find(group.begin(), group.end(), n) != group.end() ? 1 : 0;
            e.lowest = std::min(e.lowest, held);
            e.highest = std::max(e.highest, held);
            return;
        }
        for (int n = lotto ? from : game.lowest; n <= game.highest; ++n) {
            bet.push_back(n);
            place(n + 1);
            bet.pop_back();
        }
    };
    place(game.lowest);
    return e;
}

TEST(group_hit_reach, the_reach_is_what_some_bet_of_the_game_holds) {
    constexpr group_number_limits small_lotto{1, 8, 3}, fc3d{0, 9, 3}, ssq{1, 33, 6};
    struct row {
        const char* what;
        group_number_limits game;
        std::vector<std::uint8_t> group;
    };
    const std::vector<row> rows = {
        {"lotto, no number", small_lotto, {}},
        {"lotto, one number", small_lotto, {3}},
        {"lotto, as many as a bet", small_lotto, {1, 4, 7}},
        {"lotto, all but one", small_lotto, {1, 2, 3, 4, 5, 6, 7}},
        {"lotto, every number", small_lotto, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"lotto, numbers outside the game count for nothing", small_lotto, {0, 9, 2}},
        {"lotto, a number listed twice counts once", small_lotto, {5, 5}},
        {"ssq, two numbers", ssq, {1, 2}},
        {"ssq, all but five", ssq, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}},
        {"digits, no digit", fc3d, {}},
        {"digits, one digit repeats", fc3d, {1}},
        {"digits, all but one", fc3d, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"digits, every digit", fc3d, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const hit_extent seen = enumerate_hits(r.group, r.game);
        const group_hit_range reach = reachable_group_hits(r.group, r.game);
        EXPECT_EQ(reach.lowest, seen.lowest);
        EXPECT_EQ(reach.highest, seen.highest);
    }
}

TEST(group_hit_reach, a_group_is_unmet_only_when_no_count_of_it_can_be_held) {
    constexpr group_number_limits fc3d{0, 9, 3}, ssq{1, 33, 6};
    const std::vector<std::uint8_t> two{1, 2};
    std::vector<std::uint8_t> twenty_eight;
    for (std::uint8_t n = 1; n <= 28; ++n) twenty_eight.push_back(n);
    struct row {
        group_number_limits game;
        std::vector<std::uint8_t> group;
        std::vector<std::int32_t> hits;
        std::string why;
    };
    const std::vector<row> rows = {
        {ssq, two, {6}, "命中个数只能是0到2，6没有一注能满足"},
        {ssq, two, {3, 6}, "命中个数只能是0到2，3 6没有一注能满足"},
        {ssq, two, {2, 6}, ""},
        {ssq, twenty_eight, {0}, "命中个数只能是1到6，0没有一注能满足"},
        {ssq, twenty_eight, {0, 1}, ""},
        {fc3d, {1}, {3}, ""},  // 111 holds the digit three times
        {fc3d, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 2}, "命中个数只能是3，0 2没有一注能满足"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(group_hits_unmet(r.group, r.hits, r.game), r.why);
    }
}

using ssq_groups_test = test::ssq_builder_test;

// Every window adds a number group through this: a group no bet can meet is
// named and not added; one with some count a bet can hold is added whole.
TEST_F(ssq_groups_test, a_group_no_bet_can_meet_is_named_and_not_added) {
    const std::vector<std::uint8_t> numbers{1, 2};
    const std::vector<std::int32_t> six{6}, one_or_six{1, 6};
    EXPECT_FALSE(append_meetable_group(editable_number_groups(), {numbers, false, false, six}));
    EXPECT_EQ(number_group_conds.count, 0);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "号码组(01 02)的命中个数只能是0到2，6没有一注能满足，条件未添加。");

    EXPECT_TRUE(append_meetable_group(editable_number_groups(), {numbers, false, false, one_or_six}));
    ASSERT_EQ(number_group_conds.count, 1);
    const auto hits = number_group_conds.row(1).allowed();
    EXPECT_EQ(std::vector<std::int32_t>(hits.begin(), hits.end()), one_or_six);
    EXPECT_EQ(notes_.messages.size(), 1u);
}

// A number group file holding such a group is refused whole, naming the file
// and the group; the table stays as it was.
TEST_F(ssq_groups_test, a_group_file_with_a_group_no_bet_can_meet_is_refused) {
    add_number_group({5}, {1});
    write_bytes("n.chs", "01 03=1\r\n01 02=6\r\n");
    EXPECT_FALSE(load_number_group_file(editable_number_groups(), path("n.chs"), true));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "文件" + path("n.chs") + "中的号码组(01 02)的命中个数只能是0到2，6没有一注能满足，未载入任何条件。");
    ASSERT_EQ(number_group_conds.count, 1);
    EXPECT_EQ(number_group_conds.row(1).numbers[1], 5);
    write_bytes("n.chs", "01 03=1\r\n01 02=2 6\r\n");
    EXPECT_TRUE(load_number_group_file(editable_number_groups(), path("n.chs"), true));
    EXPECT_EQ(number_group_conds.count, 2);
}

// A tail group file is judged as a group added on its page: on 双色球 three
// reds end in 0 (10 20 30), so a group of the last digit 0 never has 4 hits;
// on 福彩3D the digits 1 and 2 counted once (不) make at most two hits. The
// file is refused whole, naming the group; the table stays as it was.
TEST_F(ssq_groups_test, a_tail_group_file_with_a_group_no_bet_can_meet_is_refused) {
    const struct {
        bool digits;
        const char* file;
        const char* why;
    } cases[] = {
        {false, "3=1\r\n0=4\r\n", "尾号组(0)的命中个数只能是0到3，4没有一注能满足"},
        {true, "3=1\r\n1 2=3 \xB2\xBB\r\n", "号码组(1 2)的命中个数只能是0到2，3没有一注能满足"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.digits) test::use_fc3d_game();
        editable_tail_groups().count = 0;
        add_tail_group({9}, {1}, false);
        notes_.messages.clear();
        write_bytes("t.whs", c.file);
        EXPECT_FALSE(load_tail_group_file(editable_tail_groups(), path("t.whs"), true));
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, "文件" + path("t.whs") + "中的" + c.why + "，未载入任何条件。");
        ASSERT_EQ(tail_group_conds.count, 1);
        EXPECT_EQ(tail_group_conds.row(1).numbers[1], 9);
    }
}

}  // namespace
}  // namespace luvaro
