/*
 * Google Test checks for the small fixed-capacity containers: the sorted and plain lists, the
 * dictionary, the stack and the hash table. Each test builds its own container, so no state passes
 * between them and they can run in any order. The capacity tests fill a container to its last free
 * place, expect range_error from the next insertion, and then check that the refused entry left no
 * trace. The lists count positions from 1 and answer a read past the end with -1 values, while a
 * position below 1 throws; the hash counts slots from 0 and throws at both ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "data/containers.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// Reads the list in its current order, so after a Sort the result is the ranking expressed as
// insertion numbers. The loop must stop at Count because Get does not throw past the end: one step
// too far would append a -1.
std::vector<std::int32_t> numbers_of(const tsortseqlist& l) {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 1; i <= l.Count(); ++i) out.push_back(l.Get(i).number);
    return out;
}

// One input and its expected ranking. Numbers are 1-based positions in scores, so 3, 1, 2
// ascending gives 2, 3, 1: the lowest score came second, the next third, the highest first.
struct sort_case {
    std::vector<float> scores;
    bool descending;
    std::vector<std::int32_t> numbers;  // rank order of the inputs, worked out by hand
};

class sortseqlist_sort : public ::testing::TestWithParam<sort_case> {};

TEST_P(sortseqlist_sort, GivesTheRankOrderOfTheInputs) {
    const sort_case& c = GetParam();
    tsortseqlist l;
    for (float s : c.scores) l.Add(s);
    l.Sort(c.descending);
    EXPECT_EQ(numbers_of(l), c.numbers);
}

// Ties stay in insertion order in both directions, so descending is not the reverse of ascending:
// 5, 2, 5, 2, 5 gives 2, 4, 1, 3, 5 upwards but 1, 3, 5, 2, 4 downwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, sortseqlist_sort,
    ::testing::Values(sort_case{{3, 1, 2}, false, {2, 3, 1}},             //
                      sort_case{{3, 1, 2}, true, {1, 3, 2}},              //
                      sort_case{{5, 2, 5, 2, 5}, false, {2, 4, 1, 3, 5}},  // equal scores keep their order
                      sort_case{{5, 2, 5, 2, 5}, true, {1, 3, 5, 2, 4}},   //
                      sort_case{{}, true, {}},                             //
                      sort_case{{7}, false, {1}},                          //
                      sort_case{{-1.5f, 0.25f, -3.0f}, false, {3, 1, 2}}));

// The three ints serve only as distinct addresses. Ascending order is 0.5, 1.5, 2.5, so the
// entries must come out as b, c, a with their numbers and pointers still attached.
TEST(sortseqlist, SortMovesScoreAndDataWithTheNumber) {
    int a = 0, b = 0, c = 0;
    tsortseqlist l;
    l.AddWithData(&a, 2.5f);
    l.AddWithData(&b, 0.5f);
    l.AddWithData(&c, 1.5f);
    l.Sort(false);
    EXPECT_EQ(l.Get(1).number, 2);
    EXPECT_FLOAT_EQ(l.Get(1).score, 0.5f);
    EXPECT_EQ(l.Get(1).data, &b);
    EXPECT_EQ(l.Get(2).data, &c);
    EXPECT_EQ(l.Get(3).data, &a);
    EXPECT_FLOAT_EQ(l.Get(3).score, 2.5f);
}

TEST(sortseqlist, NanScoresAreNeverExchangedAndTheSortStillEnds) {
    // A NaN compares false both ways, so the exchange passes leave it where
    // it is and only sort around it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    tsortseqlist l;
    for (float s : {3.0f, nan, 2.0f, 1.0f}) l.Add(s);
    l.Sort(false);
    // Pass 1 from the end: 2,1 swap; the pairs with the NaN never do. Pass 2
    // exchanges nothing and ends the sort.
    EXPECT_EQ(numbers_of(l), (std::vector<std::int32_t>{1, 2, 4, 3}));
}

TEST(sortseqlist, GetPastTheEndAndBelowOne) {
    tsortseqlist l;
    l.Add(4.0f);
    const tsortseqlist::item past = l.Get(2);
    EXPECT_EQ(past.number, -1);
    EXPECT_FLOAT_EQ(past.score, -1.0f);
    EXPECT_EQ(past.data, nullptr);
    EXPECT_THROW(l.Get(0), range_error);
}

TEST(sortseqlist, ThousandEntriesFitTheNextIsARangeError) {
    auto l = std::make_unique<tsortseqlist>();
    for (int i = 0; i < 1000; ++i) l->Add(static_cast<float>(i));
    EXPECT_EQ(l->Count(), 1000);
    EXPECT_THROW(l->Add(1.0f), range_error);
    // Both ways of adding share the one limit of 1000 entries.
    EXPECT_THROW(l->AddWithData(nullptr, 1.0f), range_error);
    EXPECT_EQ(l->Count(), 1000);
    l->Clear();
    EXPECT_EQ(l->Count(), 0);
    l->Add(9.0f);
    EXPECT_EQ(l->Get(1).number, 1);  // numbering starts again after Clear
}

TEST(sortseqlist, LargeListSortsStablyLikeTheExchangePasses) {
    // 1000 entries with only 10 distinct scores: entries of one score must
    // come out in insertion order.
    auto l = std::make_unique<tsortseqlist>();
    // 7 and 10 have no common factor, so the scores run through all ten digits in every ten
    // entries and each score occurs 100 times. Entry i + 1 holds the score for i.
    for (int i = 0; i < 1000; ++i) l->Add(static_cast<float>((i * 7) % 10));
    l->Sort(true);
    // Checking neighbours is enough, since order between adjacent entries carries over to the
    // whole list. The scores are small whole numbers, which float holds exactly, so comparing them
    // with == is reliable.
    for (std::int32_t i = 2; i <= 1000; ++i) {
        const auto prev = l->Get(i - 1);
        const auto cur = l->Get(i);
        ASSERT_GE(prev.score, cur.score);
        if (prev.score == cur.score) {
            ASSERT_LT(prev.number, cur.number);
        }
    }
    EXPECT_EQ(l->Get(1).score, 9.0f);
    // The first score 9 is that of entry 8 (7*7 = 49); the last score 0 is
    // that of entry 991 (the last multiple of 10 below 1000 is 990).
    EXPECT_EQ(l->Get(1).number, 8);
    EXPECT_EQ(l->Get(1000).number, 991);
}

TEST(seqlist, AddGetAndPastTheEnd) {
    tseqlist l;
    EXPECT_EQ(l.Count(), 0);
    // A stored -1 would read the same as this past-the-end answer; only Count tells the two apart.
    EXPECT_EQ(l.Get(1), -1);
    l.Add(42);
    l.Add(-7);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Get(1), 42);
    EXPECT_EQ(l.Get(2), -7);
    EXPECT_EQ(l.Get(3), -1);
    EXPECT_THROW(l.Get(0), range_error);
    EXPECT_THROW(l.Get(-5), range_error);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Get(1), -1);
}

TEST(seqlist, HoldsTwoThousandOneValues) {
    auto l = std::make_unique<tseqlist>();
    // Each value equals its position, so reading 2001 back at 2001 proves that the last place is
    // usable.
    for (int i = 1; i <= 2001; ++i) l->Add(i);
    EXPECT_EQ(l->Get(2001), 2001);
    EXPECT_THROW(l->Add(0), range_error);
    EXPECT_EQ(l->Count(), 2001);
}

TEST(dictionary, LookupIsExactAndTheFirstEntryWins) {
    tdictionary d;
    EXPECT_EQ(d.ValueOf("+"), -1);
    EXPECT_FALSE(d.Contains("+"));
    d.Add("+", 3);
    d.Add("abc", 4);
    d.Add("+", 9);
    EXPECT_TRUE(d.Contains("+"));
    EXPECT_EQ(d.ValueOf("+"), 3);
    EXPECT_TRUE(d.Contains("abc"));
    EXPECT_FALSE(d.Contains("ABC"));  // with case
    EXPECT_FALSE(d.Contains("ab"));
    EXPECT_EQ(d.ValueOf("x"), -1);
    // The repeated "+" is kept as an entry of its own and uses up capacity, although lookup stops
    // at the earlier one with value 3.
    EXPECT_EQ(d.Count(), 3);
}

TEST(dictionary, FiftyOneEntriesFitTheNextIsARangeError) {
    tdictionary d;
    // Names run from k0 to k50, so finding k50 shows that a lookup reaches the last entry.
    for (int i = 0; i < 51; ++i) {
        std::string name(1, 'k');
        name += std::to_string(i);
        d.Add(name, i);
    }
    EXPECT_EQ(d.ValueOf("k50"), 50);
    EXPECT_THROW(d.Add("more", 1), range_error);
    EXPECT_FALSE(d.Contains("more"));
}

TEST(mystack, ElevenPushesSucceedTheTwelfthFails) {
    tmystack s;
    EXPECT_EQ(s.Count(), 0);
    for (int i = 1; i <= 11; ++i) s.Push(i * 10);
    EXPECT_EQ(s.Count(), 11);
    EXPECT_THROW(s.Push(0), range_error);
    EXPECT_EQ(s.Count(), 11);
    EXPECT_EQ(s.Pop(), 110);  // the failed push left the top alone
    EXPECT_EQ(s.Pop(), 100);
    EXPECT_EQ(s.Count(), 9);
}

TEST(mystack, PopOfAnEmptyStackIsARangeErrorAndClearEmpties) {
    tmystack s;
    EXPECT_THROW(s.Pop(), range_error);
    s.Push(5);
    s.Push(6);
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_THROW(s.Pop(), range_error);
    s.Push(7);
    // Clear leaves the stack ready for use, and the 5 and 6 pushed before it do not come back.
    EXPECT_EQ(s.Pop(), 7);
}

TEST(hash, StartsWithEverySlotMinusOneAndEveryFlagZero) {
    thash h;
    for (std::int32_t i = 0; i < thash::slot_count; ++i) {
        // ASSERT stops at the first wrong slot and prints its index, rather than reporting a
        // failure for each remaining slot.
        ASSERT_EQ(h.Slot(i), -1) << i;
        ASSERT_EQ(h.Flag(i), 0) << i;
    }
    EXPECT_THROW(h.Slot(thash::slot_count), range_error);
    EXPECT_THROW(h.Flag(-1), range_error);
}

}  // namespace
}  // namespace luvaro
