// The figures of the page 统计区 over small hand-made histories and over the
// real draw histories checked against a plain loop.
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <sstream>

#include "analysis/number_counts.h"
#include "analysis_history_test.h"
#include "platform/errors.h"
#include "support/recording_canvas.h"

namespace luvaro {
namespace {

// Starts every test with the same four draws of a game with three numbers from 0 to 9. Their
// issues are 1 to 4 and the last one is the newest; 8 is never drawn, while 1 and 9 each come
// twice in one draw. Tests that need another history or game replace it themselves.
class number_counts_test : public test::analysis_history_test {
protected:
    void SetUp() override {
        analysis_history_test::SetUp();
        use_game(3, 0, 9);
        set_draws({{1, 2, 3}, {4, 5, 6}, {1, 1, 7}, {0, 9, 9}});
    }
    static std::vector<int> appearances(const number_counts& c) {
        std::vector<int> out;
        // by_number is indexed by the number itself, not by its distance from lo, so the entries
        // in use run from lo to hi inclusive. For a game starting at 1, entry 0 is no number of
        // the game.
        for (int n = c.lo; n <= c.hi; ++n) out.push_back(c.by_number[n].appearances);
        return out;
    }
    static std::vector<int> omissions(const number_counts& c) {
        std::vector<int> out;
        for (int n = c.lo; n <= c.hi; ++n) out.push_back(c.by_number[n].omission);
        return out;
    }
    static std::vector<int> order_of(const number_counts& c, number_order o) {
        std::vector<int> out;
        // The sorted places also start at lo, so place lo holds the number with the smallest
        // figure.
        for (int n = c.lo; n <= c.hi; ++n) out.push_back(c.ordered(o)[n].number);
        return out;
    }
};

TEST_F(number_counts_test, near_ranges_count_back_from_the_last_draw) {
    struct row {
        const char* text;
        // The first member is the record the range ends at, the second how many draws to go back
        // from there, that one included: {4, 2} covers draws 3 and 4.
        count_range range;
        std::vector<int> appearances;
    };
    // For "2" the draws 1 1 7 and 0 9 9 are counted, giving 1 and 9 two appearances each, and 0
    // and 7 one each. The range keeps a count beyond the history as typed, {4, 100}; it is the
    // counting that stops at the first draw.
    const row table[] = {
        {"2", {4, 2}, {1, 2, 0, 0, 0, 0, 0, 1, 0, 2}},
        {" 所有 ", {4, 4}, {1, 3, 1, 1, 1, 1, 1, 1, 0, 2}},
        {"100", {4, 100}, {1, 3, 1, 1, 1, 1, 1, 1, 0, 2}},  // more than the history: each draw once
        {"1", {4, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 2}},  // the last draw 0 9 9
    };
    for (const row& r : table) {
        const auto range = near_range(r.text);
        // near_range can come back empty, so this must stop the test before *range is read.
        ASSERT_TRUE(range) << r.text;
        EXPECT_EQ(*range, r.range) << r.text;
        const number_counts c = count_numbers(*range);
        EXPECT_EQ(appearances(c), r.appearances) << r.text;
        // the omissions are those at the last draw whatever the count
        EXPECT_EQ(omissions(c), (std::vector<int>{0, 1, 3, 3, 2, 2, 2, 1, 0, 0})) << r.text;
    }
}

TEST_F(number_counts_test, ten_draws_of_a_three_digit_game_count_thirty_numbers) {
    set_draws({{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 0, 1}, {2, 2, 2}, {3, 3, 4}, {5, 6, 7}, {8, 9, 0},
               {1, 1, 1}, {2, 3, 4}, {5, 5, 6}, {7, 8, 9}});
    const number_counts c = count_numbers(*near_range("10"));
    const std::vector<int> a = appearances(c);
    EXPECT_EQ(std::accumulate(a.begin(), a.end(), 0), 30);
    EXPECT_EQ(a[1], 4);  // draws 4 and 9 (three times): the two oldest draws are not counted
    // Three from draw 5 and one from draw 10. With the two oldest draws included, both 1 and 2
    // would have 5.
    EXPECT_EQ(a[2], 4);
}

TEST_F(number_counts_test, orders_put_the_smallest_first_and_ties_in_ascending_number) {
    const number_counts c = count_numbers(*near_range("所有"));
    EXPECT_EQ(order_of(c, number_order::by_number), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // 8 has no appearance, 0 and 2 to 7 have one each and stay in ascending order, then 9 with two
    // and 1 with three.
    EXPECT_EQ(order_of(c, number_order::by_appearances), (std::vector<int>{8, 0, 2, 3, 4, 5, 6, 7, 9, 1}));
    EXPECT_EQ(order_of(c, number_order::by_omission), (std::vector<int>{0, 8, 9, 1, 7, 4, 5, 6, 2, 3}));
    // both bars of a place belong to one number
    const std::vector<number_bar> bars = number_bars(c, number_order::by_appearances, false);
    ASSERT_EQ(bars.size(), 10u);
    // A bar holds label, appearances and omission. Number 1 has the most appearances, so it takes
    // the last place and brings its own omission of 1 along.
    EXPECT_EQ(bars[9], (number_bar{"1", 3, 1}));
    EXPECT_EQ(bars[0], (number_bar{"8", 0, 0}));
}

TEST_F(number_counts_test, custom_ranges_run_from_the_from_issue_to_the_to_issue) {
    // The blanks around 3 are ignored. Omissions are taken at the end issue, not at the newest
    // draw: 2 has 2 here instead of 3, and 9, first drawn in issue 4, still has 0.
    const number_counts c = count_numbers(issue_range("2", " 3 "));
    EXPECT_EQ(appearances(c), (std::vector<int>{0, 2, 0, 0, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(omissions(c), (std::vector<int>{0, 0, 2, 2, 1, 1, 1, 0, 0, 0}));
}

TEST_F(number_counts_test, the_cursor_stays_on_its_issue) {
    // Counting and looking up issues work on the shared working_draw_data, whose cursor other code
    // relies on. It has to be back on record 2 after a normal return and after a throw alike, both
    // when the issues exist in the wrong order and when one is not found.
    working_draw_data.SetRecNo(2);
    count_numbers(*near_range("所有"));
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    count_numbers(issue_range("3", "4"));
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    EXPECT_THROW(issue_range("4", "1"), range_error);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    EXPECT_THROW(issue_range("1", "77"), range_error);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

// A count or an issue that cannot be counted is refused naming its box: no
// draw counted is no count, and an end before the start is no range.
TEST_F(number_counts_test, bad_input_is_refused_naming_its_box) {
    struct near_case {
        const char* text;
        const char* message;
    };
    // "1O" ends in the letter O, "１０" is written in full-width digits, and 99999999999 does not
    // fit a 32-bit integer. The message quotes the text as typed; only an empty box has a message
    // of its own.
    const near_case near_cases[] = {
        {"0", "近N期的期数必须是不小于1的整数，“0”不行。"},
        {"-3", "近N期的期数必须是不小于1的整数，“-3”不行。"},
        {"1O", "近N期的期数必须是不小于1的整数，“1O”不行。"},
        {"", "请输入近N期的期数。"},
        {"１０", "近N期的期数必须是不小于1的整数，“１０”不行。"},
        {"2.5", "近N期的期数必须是不小于1的整数，“2.5”不行。"},
        {"99999999999", "近N期的期数必须是不小于1的整数，“99999999999”不行。"},
    };
    for (const near_case& c : near_cases) {
        try {
            near_range(c.text);
            // Reached only when nothing was thrown. An exception of another type leaves the loop
            // and fails the test as well.
            ADD_FAILURE() << c.text << " was taken";
        } catch (const convert_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // the history holds issues 1..4
    struct range_case {
        const char* from;
        const char* to;
        const char* message;
    };
    // The start box is named for a start that is no integer, the end box for the other faults. The
    // last case shows that the blanks are gone from the issues quoted in the message.
    const range_case range_cases[] = {
        {"x", "3", "统计区域的起始期号必须是整数，“x”不行。"},
        {"2", "", "请输入统计区域的结束期号。"},
        {"2", "77", "统计区域的结束期号：期号 77 不在历史数据中"},
        {"3", "2", "统计区域的结束期号（2）在统计区域的起始期号（3）之前，请重新输入。"},
        {" 4", "1 ", "统计区域的结束期号（1）在统计区域的起始期号（4）之前，请重新输入。"},
    };
    for (const range_case& c : range_cases) {
        try {
            issue_range(c.from, c.to);
            ADD_FAILURE() << c.from << ".." << c.to << " was taken";
        } catch (const error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Start and end on the same issue are a valid range of one draw.
    EXPECT_EQ(issue_range("3", "3"), (count_range{3, 1}));
    // a drawn number outside 0..49, and a game range outside it
    set_draws({{1, 2, 3}, {4, 50, 6}});
    EXPECT_THROW(count_numbers(*near_range("所有")), range_error);
    // Back to numbers within bounds, so that in the next check only the game's upper limit of 50
    // can cause the throw.
    set_draws({{1, 2, 3}});
    use_game(3, 0, 50);
    EXPECT_THROW(count_numbers(*near_range("所有")), range_error);
}

TEST_F(number_counts_test, an_empty_history_gives_no_range) {
    working_draw_data.Clear(false);
    // With no draws a valid text gives an empty result instead of an exception, whereas
    // issue_range throws, since it has no issue to find.
    EXPECT_FALSE(near_range("10"));
    EXPECT_FALSE(near_range("所有"));
    EXPECT_THROW(issue_range("1", "2"), range_error);
    // A range ending at record 0 has no draw to count: each number of the game still gets its
    // entry, with zero appearances.
    const number_counts c = count_numbers({0, 10});
    EXPECT_EQ(appearances(c), std::vector<int>(10, 0));
}

TEST_F(number_counts_test, lotto_labels_have_two_digits) {
    EXPECT_EQ(number_label(5, true), "05");
    EXPECT_EQ(number_label(5, false), "5");
    EXPECT_EQ(number_label(33, true), "33");
}

// ---------------------------------------------------------------- real histories

struct real_game {
    const char* file;
    // The issue column is included in this count although it is read separately, from cell 0.
    int skip;       // columns before the numbers (issue, date)
    int positions;  // main numbers per draw
    int lo, hi;
};

// Each row comes back as the issue at index 0 and the main numbers from index 1 on, in file order,
// oldest first. A file that cannot be opened gives an empty list, which the caller's size check
// catches.
std::vector<std::vector<std::int32_t>> read_history(const real_game& g) {
    std::ifstream in(std::string(LUVARO_SOURCE_DIR) + "/data/history/" + g.file);
    std::string line;
    std::getline(in, line);  // header
    std::vector<std::vector<std::int32_t>> draws;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::vector<std::string> cells;
        for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
        std::vector<std::int32_t> d{std::stoi(cells[0])};
        // For ssq.csv with skip 2 and six positions this reads cells 2 to 7; columns after them
        // are left out.
        for (int p = 0; p < g.positions; ++p) d.push_back(std::stoi(cells[static_cast<std::size_t>(g.skip + p)]));
        draws.push_back(d);
    }
    return draws;
}

TEST_F(number_counts_test, real_histories_agree_with_a_plain_loop) {
    const real_game games[] = {{"fc3d.csv", 2, 3, 0, 9}, {"pl3.csv", 1, 3, 0, 9}, {"ssq.csv", 2, 6, 1, 33}};
    for (const real_game& g : games) {
        const auto draws = read_history(g);
        // Besides catching an unread file, this ensures there are at least 100 draws, so total - n
        // below cannot go negative.
        ASSERT_GT(draws.size(), 3000u) << g.file;
        use_game(g.positions, g.lo, g.hi);
        working_draw_data.Clear(false);
        for (const auto& d : draws) {
            working_draw_data.Append();
            // A row has the layout of the record: field 0 takes the issue, the following fields
            // the numbers.
            for (std::size_t k = 0; k < d.size(); ++k) working_draw_data.SetFieldValue(static_cast<int>(k), d[k]);
        }
        // Any record away from the end will do; the check after both counts expects the cursor to
        // be here still.
        working_draw_data.SetRecNo(7);
        const int total = static_cast<int>(draws.size());
        for (const char* text : {"100", "所有"}) {
            const int n = std::string(text) == "100" ? 100 : total;
            const number_counts c = count_numbers(*near_range(text));
            for (int v = g.lo; v <= g.hi; ++v) {
                int seen = 0;
                // Goes over the last n rows and adds one for every matching position, so a number
                // drawn twice in one draw counts twice.
                for (int r = total - n; r < total; ++r)
                    for (int p = 1; p <= g.positions; ++p) seen += draws[r][p] == v;
                int gap = 0;
                bool found = false;
                // gap goes up after each draw looked at, the matching one included. A number in
                // the last draw therefore ends with gap 1 and omission 0, hence the gap - 1 below;
                // a number never found is expected to have 0.
                for (int r = total - 1; r >= 0 && !found; --r, ++gap)
                    for (int p = 1; p <= g.positions; ++p) found = found || draws[r][p] == v;
                EXPECT_EQ(c.by_number[v].appearances, seen) << g.file << " " << text << " number " << v;
                EXPECT_EQ(c.by_number[v].omission, found ? gap - 1 : 0) << g.file << " " << text << " number " << v;
            }
        }
        EXPECT_EQ(working_draw_data.RecNo(), 7) << g.file;
    }
}

}  // namespace

// The count and omission marks of one number stand over their own bars; when
// the bars are about as high, the marks would run into one ("22" for 2 and 2):
// no two texts drawn touch, at the chart's usual and at narrow widths.
TEST(number_chart_marks, no_two_marks_overlap) {
    struct chart_case {
        std::vector<number_bar> bars;
        bool percent;
        std::int32_t width;
    };
    // ten digits and 33 numbers, each drawn as often as it is missed
    std::vector<number_bar> ten, lotto;
    // Equal figures make both bars of a number the same height, which puts their two marks side by
    // side at one level, the tightest arrangement for the widths below.
    for (int d = 0; d <= 9; ++d) ten.push_back({std::to_string(d), 2, 2});
    for (int n = 1; n <= 33; ++n) {
        std::string label = std::to_string(n);
        if (n < 10) label.insert(label.begin(), '0');
        lotto.push_back({label, 6, 6});
    }
    // The hand-made bars add zero figures, neighbours of very different height and percent marks,
    // partly at widths that leave little room for each bar.
    const std::vector<chart_case> cases{
        {ten, false, 500},
        {ten, false, 1100},
        {lotto, false, 1100},
        {lotto, false, 760},
        {{{"0", 2, 2}, {"1", 5, 0}, {"2", 0, 5}, {"3", 3, 2}}, false, 800},
        {{{"0", 2, 2}, {"1", 5, 0}, {"2", 0, 5}, {"3", 3, 2}}, false, 300},
        {{{"0", 7, 7}, {"1", 7, 6}, {"2", 1, 1}}, true, 640},
        {{{"01", 12, 12}, {"02", 11, 12}, {"03", 0, 0}, {"04", 25, 3}}, false, 500},
    };
    for (const chart_case& k : cases) {
        // The canvas keeps every text drawn with its position in log, so the layout can be checked
        // without looking at pixels.
        test::recording_canvas c(k.width, 300);
        number_chart_look look;
        look.percent = k.percent;
        paint_number_chart(c, {0, 0, k.width, 300}, k.bars, look);
        const std::int32_t h = c.text_height("0");
        const auto& t = *c.log;
        // At least one text per bar must have been recorded; with an empty log the pair loop would
        // pass without checking anything.
        ASSERT_GE(t.size(), k.bars.size());
        // Compares each pair of texts once, axis labels included. Being apart in one direction is
        // enough: a text at x 10 that is 6 wide needs its neighbour to start at 18 or later, or
        // else to stand a full text height above or below.
        for (std::size_t i = 0; i < t.size(); ++i)
            for (std::size_t j = i + 1; j < t.size(); ++j) {
                // (the axis writes some of its labels twice on one spot)
                if (t[i].text == t[j].text && t[i].x == t[j].x && t[i].y == t[j].y) continue;
                // side by side they need a gap, or "2" and "2" read as "22"
                const bool apart_x =
                    t[i].x + c.text_width(t[i].text) + 2 <= t[j].x || t[j].x + c.text_width(t[j].text) + 2 <= t[i].x;
                // Vertically, texts may follow each other without a gap. The height of "0" is used
                // for all of them.
                const bool apart_y = t[i].y + h <= t[j].y || t[j].y + h <= t[i].y;
                EXPECT_TRUE(apart_x || apart_y) << "\"" << t[i].text << "\" at " << t[i].x << "," << t[i].y << " and \""
                                                << t[j].text << "\" at " << t[j].x << "," << t[j].y << ", width "
                                                << k.width;
            }
    }
}

}  // namespace luvaro
