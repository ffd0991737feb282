// The data transformation: the keyed permutation, the formula of a parameter,
// the recency maps and the rewrite of the history, on hand-worked small games
// and on the shipped 福彩3D history.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/data_globals.h"
#include "forecast/data_transform.h"
#include "indicators/formula_test_draws.h"

namespace luvaro {
namespace {

// Both bounds are inclusive, hence the + 1 on the end iterator. Field 0 is the issue and the
// numbers start at field 1, so from = 1 and to = 3 give the three numbers of a draw. Nothing is
// checked here: the caller keeps both bounds inside the field array.
std::vector<std::int32_t> fields_of(const draw_record& r, std::int32_t from, std::int32_t to) {
    return {r.fields.begin() + from, r.fields.begin() + to + 1};
}

// Issues run 1, 2, .. in list order, so a record's issue equals its 1-based record number, which
// lets a test see that a rewrite left the issues in place.
std::vector<draw_record> records_of(std::initializer_list<std::vector<std::int32_t>> draws) {
    std::vector<draw_record> out;
    std::int32_t issue = 0;
    for (const auto& d : draws) {
        draw_record r;
        r.fields[0] = ++issue;
        for (std::size_t i = 0; i < d.size(); ++i)
            r.fields[i + 1] = d[i];
        out.push_back(r);
    }
    return out;
}

// Records count from 1 but the result from 0, so maps(6)[2] is the map of record 3. places is the
// count of numbers in the game, since a map holds each number of the game once.
std::vector<std::vector<std::int32_t>> maps(std::int32_t places) {
    std::vector<std::vector<std::int32_t>> out;
    for (std::int32_t r = 1; r <= transform_map_data.RecordCount(); ++r)
        out.push_back(fields_of(transform_map_data.Record(r), 1, places));
    return out;
}

// Field 0 is left out, so comparisons with this result cover the numbers alone; tests that care
// about the issue read it separately.
std::vector<std::vector<std::int32_t>> history(std::int32_t positions) {
    std::vector<std::vector<std::int32_t>> out;
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
        out.push_back(fields_of(working_draw_data.Record(r), 1, positions));
    return out;
}

// The working history replaced by src, then the maps built with parameter p.
std::optional<std::string> transform_history_on(const std::vector<draw_record>& src, std::int32_t p) {
    // transform_history is given no draws, so the global working table has to be loaded before the
    // call. It takes no style either: the maps come from the key alone, without the further
    // permutation that styles from 2 up add.
    working_draw_data.Clear(false);
    working_draw_data.AppendRecords(src);
    working_draw_data.Last();
    return transform_history(p);
}

// The rule behind the rows, places counted from 1 and n elements: exchange a[1] and a[e], then for
// i = 2 .. n-1 exchange a[i] with a[j], where j = (a[i-1] - 1) % (n-1) + 2. Each step reads the
// value the step before has just placed, so the order of the steps matters.
TEST(permute_positions, hand_worked_rows) {
    struct row_case {
        std::vector<std::int32_t> in;
        std::int32_t e;
        std::vector<std::int32_t> out;
    };
    // The zero row depends on C++ remainder keeping the sign: (0-1)%3+2 = 1. So {0,1,2,3} becomes
    // {1,0,2,3} at i = 2, and at i = 3 the zero now in place 2 again gives j = 1, ending in
    // {2,0,1,3}. A modulo that never goes negative would give another row.
    const std::vector<row_case> cases = {
        {{5, 2, 9}, 2, {2, 9, 5}},        // exchange 1<->2, then a[2]<->a[(2-1)%2+2]
        {{3, 1, 4, 2}, 3, {4, 3, 1, 2}},  // a[2] stays (4-1)%3+2 = 2, a[3]<->a[2]
        {{0, 1, 2, 3}, 1, {2, 0, 1, 3}},  // a zero value sends its follower to place 1
        {{7, 8}, 2, {8, 7}},              // two elements: only the key exchange
        {{4}, 1, {4}},
        {{5, 2, 9}, 4, {5, 2, 9}},  // a key outside the row changes nothing
        {{5, 2, 9}, 0, {5, 2, 9}},
    };
    for (const row_case& c : cases) {
        // permute_positions works in place, so each case runs on a copy and c.in stays intact for
        // the failure message.
        std::vector<std::int32_t> a = c.in;
        permute_positions(a, c.e);
        EXPECT_EQ(a, c.out) << "e = " << c.e << ", first " << c.in[0];
    }
}

// With 3 positions, parameters 1 to 3 are the constants themselves and parameter p above that is
// system entry p - 3, counted through the groups in order. Parameter 6 is thus the third entry,
// the first one of the second group.
TEST(transform_formula_text, constants_then_system_entries_then_one) {
    tzbcollect c;
    c.system_groups.resize(2);
    c.system_groups[0].add_entry("a", "z_hz");
    c.system_groups[0].add_entry("b", "z_kd");
    c.system_groups[1].add_entry("c", "z_num1");
    c.user_groups.resize(1);
    c.user_groups[0].add_entry("u", "z_user");
    EXPECT_EQ(transform_formula_text(1, 3, c), "1");
    EXPECT_EQ(transform_formula_text(3, 3, c), "3");
    EXPECT_EQ(transform_formula_text(4, 3, c), "z_hz");
    EXPECT_EQ(transform_formula_text(5, 3, c), "z_kd");
    EXPECT_EQ(transform_formula_text(6, 3, c), "z_num1");  // counting runs on into the next group
    EXPECT_EQ(transform_formula_text(7, 3, c), "1");       // user groups never count
}

// Small game shared by the tests below: three positions, numbers 1 to 6, so hand-worked maps have
// six places. The transform reads and writes global tables and the global indicator collection,
// which is why both are put back or emptied after each test.
class data_transform_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        // Tests overwrite the system groups to control what a parameter above 3 means, so the
        // collection is copied before the test body runs.
        saved_collection_ = zbcollect;
        use_game(3, 1, 6);
    }
    void TearDown() override {
        // Restored before the base class tears down, so the next test does not inherit this one's
        // formulas or maps.
        zbcollect = saved_collection_;
        transform_map_data.Clear(false);
        transformed_draw_data.Clear(false);
        formula_draws_test::TearDown();
    }
    // Source draws for the hand-worked cases. With key 1 their rows permute to (1,2,3), (4,6,5),
    // (2,6,4), (1,5,6), and the last map is (2,6,4,5,1,3), which several tests rely on. Changing a
    // draw here means working those expectations out again.
    const std::vector<draw_record> four_ = records_of({{1, 2, 3}, {4, 5, 6}, {2, 4, 6}, {1, 5, 6}});
    tzbcollect saved_collection_;
};

TEST_F(data_transform_test, recency_maps_and_style_one_history_of_a_small_game) {
    working_draw_data.Clear(false);
    // The arguments are the source draws, the style, the parameter and the style the working table
    // was under before, which is needed to read an existing forecast row. An empty optional means
    // success; otherwise it holds the message.
    ASSERT_EQ(apply_transform(four_, 1, 1, 0), std::nullopt);
    // permuted rows with key 1: (1,2,3), (4,6,5), (2,6,4), (1,5,6)
    const std::vector<std::vector<std::int32_t>> want_maps = {
        {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {4, 6, 5, 1, 2, 3}, {2, 6, 4, 5, 1, 3}};
    EXPECT_EQ(maps(6), want_maps);
    // Record r is written with map r-1 and its values are places in that map. Draw 4 is (1,5,6)
    // and map 3 is (4,6,5,1,2,3): 1 is at place 4, 5 at 3, 6 at 2, which sorted gives (2,3,4).
    // Records 2 and 3 use ordered maps and so keep their numbers.
    const std::vector<std::vector<std::int32_t>> want = {{1, 2, 3}, {4, 5, 6}, {2, 4, 6}, {2, 3, 4}};
    EXPECT_EQ(history(3), want);
    // issues stay, the scratch table holds the same rewrite
    EXPECT_EQ(working_draw_data.Record(4).fields[0], 4);
    ASSERT_EQ(transformed_draw_data.RecordCount(), 4);
    EXPECT_EQ(fields_of(transformed_draw_data.Record(4), 1, 3), (std::vector<std::int32_t>{2, 3, 4}));
}

TEST_F(data_transform_test, style_zero_keeps_the_history_and_builds_the_map) {
    // Style 0 shows the real numbers, yet the maps are still built and equal those of style 1.
    ASSERT_EQ(apply_transform(four_, 0, 1, 0), std::nullopt);
    EXPECT_EQ(history(3), (std::vector<std::vector<std::int32_t>>{{1, 2, 3}, {4, 5, 6}, {2, 4, 6}, {1, 5, 6}}));
    EXPECT_EQ(maps(6).back(), (std::vector<std::int32_t>{2, 6, 4, 5, 1, 3}));
}

TEST_F(data_transform_test, the_parameter_picks_the_key) {
    // Map 3 is permuted row 2, then permuted row 1; those two draws cover all six numbers, so the
    // key can be read off the map. The third draw is there to give a record 3 and does not enter
    // its own map.
    const auto src = records_of({{1, 2, 3}, {4, 5, 6}, {1, 2, 3}});
    zbcollect.system_groups.assign(1, {});
    zbcollect.system_groups[0].add_entry("zero", "0");
    zbcollect.system_groups[0].add_entry("negative", "-5");
    zbcollect.system_groups[0].add_entry("seven", "7");
    // an interpreter formula, as many system indicators are: 2 + 3
    zbcollect.system_groups[0].add_entry("interpreted", "[q]2+3");
    struct key_case {
        std::int32_t p;
        std::vector<std::int32_t> map3;
    };
    // A formula value v above zero becomes the key (v-1)%3+1, and zero or less becomes 3, so the
    // key stays within the three positions. Parameters 4 to 7 are the four entries added above, in
    // order of adding.
    const std::vector<key_case> cases = {
        // key 2: (1,2,3) -> (2,3,1); (4,5,6) -> (5,4,6)
        {2, {5, 4, 6, 2, 3, 1}},
        // key 3: (1,2,3) -> (3,2,1); (4,5,6) -> (6,5,4) then a[2]<->a[(6-1)%2+2]
        {3, {6, 4, 5, 3, 2, 1}},
        {4, {6, 4, 5, 3, 2, 1}},  // value 0 counts as three positions
        {5, {6, 4, 5, 3, 2, 1}},  // so does a negative value
        {6, {4, 6, 5, 1, 2, 3}},  // 7 -> (7-1)%3+1 = key 1
        {7, {5, 4, 6, 2, 3, 1}},  // 5 through the interpreter: key 2
        {8, {4, 6, 5, 1, 2, 3}},  // past the collection: formula "1"
    };
    for (const key_case& c : cases) {
        ASSERT_EQ(transform_history_on(src, c.p), std::nullopt) << c.p;
        EXPECT_EQ(maps(6)[0], (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6})) << c.p;
        EXPECT_EQ(maps(6)[2], c.map3) << "parameter " << c.p;
    }
    // an interpreter formula that cannot be read is told, with the interpreter's reason
    zbcollect.system_groups[0].add_entry("broken", "[q]2+");
    // Parameter 8 ran past the collection in the table above; with a fifth entry added it now
    // reaches the broken formula.
    const std::optional<std::string> told = transform_history_on(src, 8);
    ASSERT_TRUE(told.has_value());
    EXPECT_TRUE(told->starts_with("变换公式有误：[q]2+（")) << *told;
    EXPECT_TRUE(told->ends_with("）")) << *told;
    // Being longer than the message with empty brackets proves that a reason stands between them.
    EXPECT_GT(told->size(), std::string("变换公式有误：[q]2+（）").size()) << *told;
}

TEST_F(data_transform_test, a_formula_that_does_not_compile_leaves_the_history_untransformed) {
    zbcollect.system_groups.assign(1, {});
    zbcollect.system_groups[0].add_entry("bad", "z_hz+(");
    // Parameter 4 is the first system entry, here the formula that does not compile. The source
    // draws are still loaded into the working table, so a failed call leaves real numbers and no
    // maps rather than a half-rewritten history.
    const std::optional<std::string> m = apply_transform(four_, 1, 4, 0);
    ASSERT_TRUE(m.has_value());
    EXPECT_NE(m->find("z_hz+("), std::string::npos);
    EXPECT_EQ(transform_map_data.RecordCount(), 0);
    EXPECT_EQ(history(3).back(), (std::vector<std::int32_t>{1, 5, 6}));
}

TEST_F(data_transform_test, styles_and_parameters_outside_the_game_are_refused) {
    // Style 7 is one past the top for this game, and parameters start at 1. A refusal behaves like
    // a failed formula: a message, no maps, and the source draws as they are.
    for (const auto& [style, p] : std::vector<std::pair<int, int>>{{7, 1}, {-1, 1}, {1, 0}, {2, -3}}) {
        EXPECT_TRUE(apply_transform(four_, style, p, 0).has_value()) << style << " " << p;
        EXPECT_EQ(transform_map_data.RecordCount(), 0);
        EXPECT_EQ(history(3).back(), (std::vector<std::int32_t>{1, 5, 6}));
    }
    // The highest style equals the count of numbers in both games tested: 6 here and 10 for the
    // digits 0 to 9. It is also accepted, so the bound is inclusive.
    EXPECT_EQ(max_transform_style(), 6);
    EXPECT_EQ(apply_transform(four_, 6, 1, 0), std::nullopt);
}

TEST_F(data_transform_test, style_two_is_one_more_permutation_of_every_map_row) {
    ASSERT_EQ(apply_transform(four_, 1, 1, 0), std::nullopt);
    // Taken as a copy before the next call, which rebuilds the global map table.
    auto one = maps(6);
    ASSERT_EQ(apply_transform(four_, 2, 1, 1), std::nullopt);
    const auto two = maps(6);
    ASSERT_EQ(two.size(), one.size());
    // Style s from 2 up permutes each finished style 1 map with key s - 1, so key 1 here. The
    // permutation comes after the recency walk and does not feed into later maps.
    for (auto& row : one)
        permute_positions(row, 1);
    EXPECT_EQ(two, one);
    // last map under style 2 by hand: (2,6,4,5,1,3) key 1 -> (2,6,4,5,1,3)
    // with i=2: a[1]=2 -> j=(2-1)%5+2=3: (2,4,6,5,1,3); i=3: a[2]=4 -> j=5: (2,4,1,5,6,3);
    // i=4: a[3]=1 -> j=2: (2,5,1,4,6,3); i=5: a[4]=4 -> j=5: unchanged
    EXPECT_EQ(two.back(), (std::vector<std::int32_t>{2, 5, 1, 4, 6, 3}));
}

TEST_F(data_transform_test, the_forecast_row_comes_back_distinct_and_real) {
    // 3, 3, 5 as real numbers comes back as 3, 5
    set_draws({{1, 2, 3}, {4, 5, 6}});
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    for (int i = 1; i <= 3; ++i)
        working_draw_data.SetFieldValue(i, i == 3 ? 5 : 3);
    ASSERT_EQ(apply_transform(four_, 0, 1, 0), std::nullopt);
    ASSERT_EQ(working_draw_data.RecordCount(), 5);
    EXPECT_EQ(working_draw_data.Record(5).fields[0], forecast_issue);
    // The repeated 3 is dropped and the free field is filled with 0, so a zero here marks an empty
    // place.
    EXPECT_EQ(fields_of(working_draw_data.Record(5), 1, 3), (std::vector<std::int32_t>{3, 5, 0}));

    // real (1, 5, 6) expressed with map 4 = (2,6,4,5,1,3): places 5, 4, 2
    working_draw_data.Last();
    working_draw_data.Delete(false);
    working_draw_data.Append();
    working_draw_data.Edit();
    working_draw_data.SetFieldValue(0, forecast_issue);
    // Entered out of order as 6, 1, 5. In map 4 these are at places 2, 5 and 4, and the row comes
    // back sorted as 2, 4, 5.
    working_draw_data.SetFieldValue(1, 6);
    working_draw_data.SetFieldValue(2, 1);
    working_draw_data.SetFieldValue(3, 5);
    ASSERT_EQ(apply_transform(four_, 1, 1, 0), std::nullopt);
    EXPECT_EQ(fields_of(working_draw_data.Record(5), 1, 3), (std::vector<std::int32_t>{2, 4, 5}));
    // and back to the real numbers under the untransformed style
    ASSERT_EQ(apply_transform(four_, 0, 1, 1), std::nullopt);
    EXPECT_EQ(fields_of(working_draw_data.Record(5), 1, 3), (std::vector<std::int32_t>{1, 5, 6}));
}

TEST_F(data_transform_test, the_cursor_stays_on_its_record) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {1, 1, 1}, {2, 2, 2}});
    // Set off the last record on purpose: reloading the table moves through its records, so a
    // cursor left at the end would not show whether the position is restored.
    working_draw_data.SetRecNo(2);
    ASSERT_EQ(apply_transform(four_, 3, 1, 0), std::nullopt);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

// The map of record r as the backward walk gives it: the numbers of the
// permuted rows r-1, r-2, .. in order, each once, then those never drawn.
std::vector<std::int32_t> backward_walk(const std::vector<std::vector<std::int32_t>>& permuted, std::size_t r,
                                        std::int32_t lo, std::int32_t hi) {
    // A plain second way to get the same maps, used as a check on the shipped one. Here r is a
    // 0-based index, so the result belongs to record r + 1; for r = 0 no row is walked and the
    // numbers come out in ascending order.
    std::vector<std::int32_t> list;
    // The test k-- > 0 starts at row r-1 and ends after row 0 without wrapping the unsigned index.
    // The walk also stops once all hi - lo + 1 numbers are listed, as older rows can add nothing
    // then.
    for (std::size_t k = r; k-- > 0 && list.size() < static_cast<std::size_t>(hi - lo + 1);)
        for (const std::int32_t n : permuted[k])
            if (std::ranges::find(list, n) == list.end())
                list.push_back(n);
    for (std::int32_t n = lo; n <= hi; ++n)
        if (std::ranges::find(list, n) == list.end())
            list.push_back(n);
    return list;
}

TEST_F(data_transform_test, real_digit_history_round_trips_and_matches_the_backward_walk) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    // Copied out first because apply_transform replaces the contents of the working table.
    std::vector<draw_record> source;
    for (std::int32_t r = 1; r <= 400; ++r)
        source.push_back(working_draw_data.Record(r));
    EXPECT_EQ(max_transform_style(), 10);
    for (const auto& [style, p] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {10, 3}}) {
        ASSERT_EQ(apply_transform(source, style, p, 0), std::nullopt) << style;
        ASSERT_EQ(transform_map_data.RecordCount(), 400);
        // No map comes before the first record, so it keeps its real numbers.
        EXPECT_EQ(fields_of(working_draw_data.Record(1), 1, 3), fields_of(source[0], 1, 3));
        for (std::int32_t r = 2; r <= 400; ++r) {
            std::vector<std::int32_t> back;
            for (std::int32_t i = 1; i <= 3; ++i) {
                const std::int32_t v = working_draw_data.Record(r).fields[static_cast<std::size_t>(i)];
                ASSERT_GE(v, 0);
                ASSERT_LE(v, 9);
                // A place without a number becomes -1, which no real draw contains, so the
                // comparison below fails instead of reading an empty optional.
                back.push_back(real_number_of(transform_map_data.Record(r - 1), v).value_or(-1));
            }
            std::vector<std::int32_t> real = fields_of(source[static_cast<std::size_t>(r - 1)], 1, 3);
            // Both sides are sorted because the rewrite need not keep the positions. Repeated
            // digits stay in the vectors, so a lost or doubled one is noticed.
            std::ranges::sort(back);
            std::ranges::sort(real);
            ASSERT_EQ(back, real) << "style " << style << " record " << r;
        }
    }
    // Key p for every draw (p <= 3): the backward walk over rows permuted here.
    ASSERT_EQ(apply_transform(source, 1, 2, 0), std::nullopt);
    std::vector<std::vector<std::int32_t>> permuted;
    for (const draw_record& d : source) {
        std::vector<std::int32_t> row = fields_of(d, 1, 3);
        permute_positions(row, 2);
        permuted.push_back(row);
    }
    for (std::size_t r = 0; r < source.size(); ++r)
        ASSERT_EQ(fields_of(transform_map_data.Record(static_cast<std::int32_t>(r + 1)), 1, 10),
                  backward_walk(permuted, r, 0, 9))
            << "record " << r + 1;
}

// The worked example of the help page 数据变换荐杀: the first four draws of
// the shipped 福彩3D history under 变换1 with parameter 1, each value and
// each order worked out by hand there.
TEST_F(data_transform_test, the_help_example_on_the_first_four_fc3d_draws) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    std::vector<draw_record> source;
    for (std::int32_t r = 1; r <= 4; ++r) source.push_back(working_draw_data.Record(r));
    // The hand-worked values hold for exactly these draws, so the issues and the fourth draw are
    // checked before anything is built on them.
    ASSERT_EQ(source[0].fields[0], 2002001);
    ASSERT_EQ(source[3].fields[0], 2002004);
    ASSERT_EQ(fields_of(source[3], 1, 3), (std::vector<std::int32_t>{2, 0, 4}));
    ASSERT_EQ(apply_transform(source, 1, 1, 0), std::nullopt);
    // Draw 4 is (2,0,4) and is written with order 3, (2,7,3,0,1,4,..). Places count from 0 in this
    // game, so 2 becomes 0, 0 becomes 3 and 4 becomes 5.
    const std::vector<std::vector<std::int32_t>> want = {{0, 7, 3}, {2, 3, 7}, {0, 1, 3}, {0, 3, 5}};
    EXPECT_EQ(history(3), want);
    // The orders the draws 2002002 .. 2002004 are written with.
    EXPECT_EQ(fields_of(transform_map_data.Record(1), 1, 10), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Draw 1 is (0,7,3). With key 1 its leading zero gives j = (0-1)%2+2 = 1, so the first two
    // digits change places: (7,0,3). The digits not yet drawn follow in ascending order.
    EXPECT_EQ(fields_of(transform_map_data.Record(2), 1, 10), (std::vector<std::int32_t>{7, 0, 3, 1, 2, 4, 5, 6, 8, 9}));
    EXPECT_EQ(fields_of(transform_map_data.Record(3), 1, 10), (std::vector<std::int32_t>{2, 7, 3, 0, 1, 4, 5, 6, 8, 9}));
    // 对应值 for the issue 2002004 shows the order of record 3.
    ASSERT_EQ(map_record_for(4), 3);
    EXPECT_EQ(map_value_lines(transform_map_data.Record(3)),
              (std::vector<std::string>{"变值：00  01  02  03  04  05  06  07  08  09  ",
                                        "原值：02  07  03  00  01  04  05  06  08  09  "}));
}

// Columns count from 1 and zones from 0. The expected widths fit zone ends at n * z / zones
// rounded down: 35 columns in 4 zones end at 8, 17, 26 and 35, so the later zones take the surplus
// columns.
TEST(bh_grid, zone_widths) {
    auto widths = [](std::int32_t n, std::int32_t zones) {
        std::vector<std::int32_t> w(static_cast<std::size_t>(zones), 0);
        // at() throws on a zone outside the range, so a wrong zone fails the test instead of
        // writing past the vector.
        for (std::int32_t k = 1; k <= n; ++k)
            ++w.at(static_cast<std::size_t>(zone_of_column(k, n, zones)));
        return w;
    };
    EXPECT_EQ(widths(10, 3), (std::vector<std::int32_t>{3, 3, 4}));
    EXPECT_EQ(widths(33, 3), (std::vector<std::int32_t>{11, 11, 11}));
    EXPECT_EQ(widths(35, 4), (std::vector<std::int32_t>{8, 9, 9, 9}));
    EXPECT_EQ(widths(10, 2), (std::vector<std::int32_t>{5, 5}));
    EXPECT_EQ(zone_of_column(7, 10, 3), 2);
    EXPECT_EQ(zone_of_column(6, 10, 3), 1);
}

TEST(bh_grid, draw_text_and_its_marks) {
    draw_record r;
    r.fields = {};
    r.fields[1] = 3;
    r.fields[2] = 12;
    r.fields[3] = 30;
    r.fields[4] = 12;  // an extra number equal to a main one
    r.fields[5] = 1;
    // Main numbers are two digits and a space; with extras shown, a bar follows and each extra
    // ends in a comma. The mark lookup reads this text back, so the two have to change together.
    EXPECT_EQ(bh_draw_text(r, 3, 2, false), "03 12 30 ");
    EXPECT_EQ(bh_draw_text(r, 3, 2, true), "03 12 30 | 12,01,");
    const std::string red = bh_draw_text(r, 3, 2, false);
    const std::string both = bh_draw_text(r, 3, 2, true);
    struct mark_case {
        const std::string* text;
        std::int32_t n;
        bool marked;
        bool extra;
    };
    // A number is looked up as a whole two-digit value, not as a substring. For 12 in the full
    // text the extra flag wins although 12 is also a main number.
    const std::vector<mark_case> cases = {
        {&red, 12, true, false}, {&red, 1, false, false},  // 红号 only: the extra 01 marks nothing
        {&red, 0, false, false},                           // "30" holds "0" but no value 00
        {&red, 2, false, false},                           // nor 02 inside "12"
        {&both, 1, true, true},  {&both, 12, true, true}, {&both, 30, true, false},
    };
    for (const mark_case& c : cases) {
        const draw_text_mark m = mark_in_draw_text(*c.text, c.n);
        EXPECT_EQ(m.marked, c.marked) << *c.text << " / " << c.n;
        EXPECT_EQ(m.extra, c.extra) << *c.text << " / " << c.n;
    }
}

TEST(bh_grid, selection_to_forecast_row) {
    // The selection is sorted into the main fields. The fields after them get 1 and 2 whatever was
    // selected, and the next one stays 0.
    const forecast_from_selection ok = forecast_row_of({7, 2, 5}, 3);
    ASSERT_TRUE(ok.row.has_value());
    EXPECT_EQ(ok.row->fields[0], forecast_issue);
    EXPECT_EQ(fields_of(*ok.row, 1, 6), (std::vector<std::int32_t>{2, 5, 7, 1, 2, 0}));
    // Too few, too many and none are refused alike: the row stays empty and the message names the
    // required count.
    for (const auto& wrong : std::vector<std::vector<std::int32_t>>{{}, {1, 2}, {1, 2, 3, 4}}) {
        const forecast_from_selection bad = forecast_row_of(wrong, 3);
        EXPECT_FALSE(bad.row.has_value());
        EXPECT_EQ(bad.message, "选号区红号个数应为3个");
    }
}

TEST(bh_grid, export_lines) {
    draw_record r;
    r.fields[0] = 2024001;
    r.fields[1] = 0;
    r.fields[2] = 9;
    r.fields[3] = 10;
    r.fields[4] = 33;
    // Unlike the display text, an export line starts with the issue and adds the extra number in
    // the same form as the main ones, without a bar. The trailing space is part of the format.
    EXPECT_EQ(bh_export_line(r, 3, 1, false), "2024001 00 09 10 ");
    EXPECT_EQ(bh_export_line(r, 3, 1, true), "2024001 00 09 10 33 ");
}

TEST_F(data_transform_test, forecast_row_written_replaced_and_removed) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    working_draw_data.SetRecNo(1);
    // Both calls find the forecast row by themselves and put the cursor back, so it is still on
    // record 1 after the writes.
    put_forecast_row(*forecast_row_of({6, 1, 2}, 3).row);
    put_forecast_row(*forecast_row_of({3, 4, 5}, 3).row);  // edits, never a second row
    ASSERT_EQ(working_draw_data.RecordCount(), 3);
    EXPECT_EQ(fields_of(working_draw_data.Record(3), 0, 5),
              (std::vector<std::int32_t>{forecast_issue, 3, 4, 5, 1, 2}));
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    // The result tells whether a row was there to remove, so calling it again is harmless and
    // returns false with both draws kept.
    EXPECT_TRUE(remove_forecast_row());
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
    EXPECT_FALSE(remove_forecast_row());
}

TEST_F(data_transform_test, the_selection_follows_the_real_numbers_through_a_style_change) {
    ASSERT_EQ(apply_transform(four_, 3, 1, 0), std::nullopt);
    // last map style 1 (2,6,4,5,1,3); style 3 = key 2: (6,2,4,5,1,3), then
    // i=2: a[1]=6 -> j=(6-1)%5+2=2; i=3: a[2]=2 -> j=3; i=4: a[3]=4 -> j=5: (6,2,4,1,5,3);
    // i=5: a[4]=1 -> j=2: (6,5,4,1,2,3)
    EXPECT_EQ(maps(6).back(), (std::vector<std::int32_t>{6, 5, 4, 1, 2, 3}));
    // Has to run before the next apply_transform, as it reads the last map of the style still in
    // force. Place 1 of (6,5,4,1,2,3) is 6 and place 4 is 1; the order of the selection is kept,
    // not sorted.
    const std::vector<std::int32_t> real = real_numbers_of_selection({1, 4}, 3);
    EXPECT_EQ(real, (std::vector<std::int32_t>{6, 1}));
    ASSERT_EQ(apply_transform(four_, 0, 1, 3), std::nullopt);
    // Under style 0 places and real numbers are the same, so the selection passes through
    // unchanged.
    EXPECT_EQ(selection_of_real_numbers(real, 0), (std::vector<std::int32_t>{6, 1}));
    ASSERT_EQ(apply_transform(four_, 1, 1, 0), std::nullopt);
    // style 1 last map (2,6,4,5,1,3): 6 at place 2, 1 at place 5
    EXPECT_EQ(selection_of_real_numbers(real, 1), (std::vector<std::int32_t>{2, 5}));
    EXPECT_EQ(map_value_lines(transform_map_data.Record(4)),
              (std::vector<std::string>{"变值：01  02  03  04  05  06  ", "原值：02  06  04  05  01  03  "}));
}

}  // namespace
}  // namespace luvaro
