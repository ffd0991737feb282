// The three tables of 常规数据表 on draws written by hand, and their ratio and
// cold/warm/hot columns over real histories against plain counts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/data_globals.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "trend/data_tables.h"

namespace luvaro {
namespace {

// Checks the text tables built from lists of draws, first on a few draws written by hand and then
// on whole histories. A draw keeps its issue in field 0 and its numbers from field 1 on, in the
// order given. Each builder answers with a header in row 0, so the draw at index r is read at row
// r + 1. The history tests work out the expected cells with loops of their own. Two of them load
// through the global working_draw_data, so the game must be set and the file opened before
// working_draws() copies the records.
draw_record draw(std::int32_t issue, std::initializer_list<std::int32_t> numbers) {
    draw_record d;
    d.fields[0] = issue;
    int i = 1;
    for (std::int32_t v : numbers) d.fields[static_cast<std::size_t>(i++)] = v;
    return d;
}

const data_table_game three_digits{};  // 3 positions, 0..9, 30/3/8

// Columns of table 1 after the numbers (three digits: index 4 on).
enum t1 { odd_even = 4, odd, even, prime_ratio, primes, composites, ascending, descending, same, neighbours };
// The order matters beyond the names: the history test reaches the zone columns as small_big + n -
// 2 and the remainder columns as rem3 + n - 3, so small_big must stay directly before zones3 and
// each group must stay in rising n.
enum t2 { small_big = 4, zones3, zones4, zones5, rem3, rem4, rem5 };

TEST(DataTables, ColumnCountsAndHeadersOfThreeDigitGames) {
    const std::vector<draw_record> d{draw(2009001, {3, 3, 8})};
    const text_table a = build_data_table_1(d, three_digits);
    const text_table b = build_data_table_2(d, three_digits);
    const text_table c = build_data_table_3(d, three_digits);
    ASSERT_EQ(a.size(), 2u);
    // One issue, three positions and ten class columns make 14; the second table has seven class
    // columns and so 11.
    EXPECT_EQ(a[0].size(), 14u);
    EXPECT_EQ(a[1].size(), 14u);
    EXPECT_EQ(b[0].size(), 11u);
    EXPECT_EQ(b[1].size(), 11u);
    // This table has no position columns: issue, ratio, the three lists and the text for the next
    // draw make 6, whatever the number of positions.
    EXPECT_EQ(c[0].size(), 6u);
    EXPECT_EQ(c[1].size(), 6u);
    EXPECT_EQ(a[0][0], "期数");
    EXPECT_EQ(a[0][1], "位1");
    EXPECT_EQ(a[0][3], "位3");
    EXPECT_EQ(a[0][odd_even], "奇偶比");
    EXPECT_EQ(a[0][neighbours], "邻位号");
    EXPECT_EQ(b[0][rem5], "除五余数比");
    EXPECT_EQ(c[0][5], "下期冷温热号");
    EXPECT_EQ(a[1][0], "2009001");
    EXPECT_EQ(a[1][3], "8");
}

TEST(DataTables, ExtraNumberColumnsAreNamedAfterTheGame) {
    data_table_game one = three_digits;
    one.positions = 6;
    one.main_min = 1;
    one.main_max = 33;
    one.extras = 1;
    one.extra_name = "蓝球";
    const std::vector<draw_record> d{draw(1, {1, 2, 3, 4, 5, 6, 16})};
    const text_table a = build_data_table_1(d, one);
    // One issue, six positions, one extra and ten class columns make 18; the extra column pushes
    // every class column one place to the right of where the enum has it plus three positions.
    ASSERT_EQ(a[0].size(), 18u);
    EXPECT_EQ(a[0][7], "蓝球");
    EXPECT_EQ(a[1][7], "16");
    // the numbers of a game whose numbers reach 10 with two digits each
    EXPECT_EQ(a[1][1], "01");
    EXPECT_EQ(a[1][6], "06");
    // and so do the lists of numbers: 1 3 5 odd, 2 4 6 even
    EXPECT_EQ(a[1][9], "01,03,05,");
    // The extra number 16 is even too but is missing here, so the class lists are made from the
    // main positions alone.
    EXPECT_EQ(a[1][10], "02,04,06,");
    EXPECT_EQ(a[0][8], "奇偶比");
    data_table_game two = one;
    two.positions = 5;
    two.extras = 2;
    two.extra_name = "后区";
    const text_table b = build_data_table_2(d, two);
    // One issue, five positions, two extras and seven class columns make 15. With two extras the
    // header numbers them, while a single extra keeps the bare name.
    ASSERT_EQ(b[0].size(), 15u);
    EXPECT_EQ(b[0][6], "后区1");
    EXPECT_EQ(b[0][7], "后区2");
    // The same seven numbers are now split as five and two, so the sixth and seventh fields become
    // the extras and 16 is the second of them.
    EXPECT_EQ(b[1][7], "16");
}

// 双色球's lists of numbers write each number with two digits, as its draws do.
TEST(DataTables, RunsSameTailsAndNeighboursOfALottoInTwoDigits) {
    data_table_game ssq = three_digits;
    ssq.positions = 6;
    ssq.main_min = 1;
    ssq.main_max = 33;
    ssq.extras = 1;
    ssq.extra_name = "蓝球";
    const std::vector<draw_record> d{draw(1, {1, 2, 3, 13, 20, 30, 5}), draw(2, {4, 5, 7, 8, 14, 25, 16})};
    const text_table t = build_data_table_1(d, ssq);
    ASSERT_EQ(t.size(), 3u);
    // the columns after the seven numbers: 升序连续号 at 7 + 7, then 降序, 相同号, 邻位号
    ASSERT_EQ(t[0][14], "升序连续号");
    ASSERT_EQ(t[0][16], "相同号");
    ASSERT_EQ(t[0][17], "邻位号");
    EXPECT_EQ(t[1][14], "01,02,03");
    EXPECT_EQ(t[1][15], "");
    // Groups stand in the order in which their first number comes, not by tail: tail 3 starts at
    // 03 and tail 0 only at 20. The numbers 1 and 2 share their tails with nobody and are left
    // out.
    EXPECT_EQ(t[1][16], "03,13 | 20,30");
    EXPECT_EQ(t[1][17], "01,02,03,");  // the first draw against itself
    // The gap from 5 to 7 ends the first run, and 14 and 25 are runs of one, which are not
    // written.
    EXPECT_EQ(t[2][14], "04,05 | 07,08");
    EXPECT_EQ(t[2][16], "04,14 | 05,25");
    EXPECT_EQ(t[2][17], "04,14,");  // 4 after 3, 14 after 13
}

TEST(DataTables, FirstTableClassifiesEachDraw) {
    const std::vector<draw_record> d{draw(1, {3, 3, 8}), draw(2, {1, 2, 3}), draw(3, {3, 2, 1}), draw(4, {0, 1, 0}),
                                     draw(5, {5, 9, 7})};
    const text_table t = build_data_table_1(d, three_digits);
    ASSERT_EQ(t.size(), 6u);
    const auto& r338 = t[1];
    EXPECT_EQ(r338[odd_even], "2:1");
    // The ratio above counts both 3s, but the list names the 3 once; only the column of equal
    // tails repeats it.
    EXPECT_EQ(r338[odd], "3,");
    EXPECT_EQ(r338[even], "8,");
    EXPECT_EQ(r338[prime_ratio], "2:1");
    EXPECT_EQ(r338[primes], "3,");
    EXPECT_EQ(r338[composites], "8,");
    EXPECT_EQ(r338[same], "3,3");
    // Two equal numbers are no step of one, so 3 3 8 holds no run.
    EXPECT_EQ(r338[ascending], "");
    EXPECT_EQ(t[2][ascending], "1,2,3");
    EXPECT_EQ(t[2][descending], "");
    // Runs are read in position order without sorting, otherwise 3 2 1 would show up here as well.
    EXPECT_EQ(t[3][ascending], "");
    EXPECT_EQ(t[3][descending], "3,2,1");
    EXPECT_EQ(t[2][same], "");
    // 0 is even and composite, 1 odd and prime; a repeat counts at each position.
    const auto& r010 = t[4];
    EXPECT_EQ(r010[odd_even], "1:2");
    EXPECT_EQ(r010[odd], "1,");
    EXPECT_EQ(r010[even], "0,");
    EXPECT_EQ(r010[prime_ratio], "1:2");
    EXPECT_EQ(r010[primes], "1,");
    EXPECT_EQ(r010[composites], "0,");
    // Neighbours of 5 9 7 after 0 1 0: none of 5, 9, 7 is 1 away from 0 or 1.
    EXPECT_EQ(t[5][neighbours], "");
    // 1 2 3 after 3 3 8: 2 is next to 3 (1 and 3 are not next to 3 or 8).
    EXPECT_EQ(t[2][neighbours], "2,");
    // 0 1 0 after 3 2 1: 0 is next to 1, 1 next to 2.
    EXPECT_EQ(t[4][neighbours], "0,1,");
    EXPECT_EQ(t[5][primes], "5,7,");
    EXPECT_EQ(t[5][composites], "9,");
}

TEST(DataTables, DigitZonesFollowTheSplitOfTheRange) {
    struct zone_case {
        int n;
        std::array<int, 10> zone;
    };
    // Where ten digits do not divide evenly, the higher zones take the extra ones: three zones
    // hold 3, 3 and 4 digits, four zones hold 2, 2, 3 and 3.
    const zone_case cases[] = {
        {2, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
        {3, {1, 1, 1, 2, 2, 2, 3, 3, 3, 3}},
        {4, {1, 1, 2, 2, 3, 3, 3, 4, 4, 4}},
        {5, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},
    };
    for (const zone_case& c : cases)
        for (int v = 0; v <= 9; ++v)
            EXPECT_EQ(data_table_zone_of(v, c.n, 0, 9), c.zone[static_cast<std::size_t>(v)]) << c.n << " zones, " << v;
}

TEST(DataTables, SecondTableCountsZonesAndRemainders) {
    const std::vector<draw_record> d{draw(1, {3, 3, 8}), draw(2, {0, 4, 9})};
    const text_table t = build_data_table_2(d, three_digits);
    EXPECT_EQ(t[1][small_big], "2:1");
    EXPECT_EQ(t[1][zones3], "0:2:1");
    // Both 3s fall in the second zone, 2 to 3, and the 8 in the fourth, 7 to 9; empty zones are
    // still written as 0, so the text has a fixed number of parts.
    EXPECT_EQ(t[1][zones4], "0:2:0:1");
    EXPECT_EQ(t[1][zones5], "0:2:0:0:1");
    EXPECT_EQ(t[1][rem3], "2:0:1");
    // The parts stand for remainders 0, 1, 2, 3 in that order: 8 leaves 0, and each 3 leaves 3.
    EXPECT_EQ(t[1][rem4], "1:0:0:2");
    // 3, 3 and 8 all leave 3 when divided by 5, so the whole draw sits in the fourth part.
    EXPECT_EQ(t[1][rem5], "0:0:0:3:0");
    // 0 4 9: 4 is small; zones of 4 zones 0-1, 2-3, 4-6, 7-9.
    EXPECT_EQ(t[2][small_big], "2:1");
    EXPECT_EQ(t[2][zones3], "1:1:1");
    EXPECT_EQ(t[2][zones4], "1:0:1:1");
    EXPECT_EQ(t[2][zones5], "1:0:1:0:1");
    EXPECT_EQ(t[2][rem3], "2:1:0");
    EXPECT_EQ(t[2][rem4], "2:1:0:0");
    EXPECT_EQ(t[2][rem5], "1:0:0:0:2");
}

TEST(DataTables, PredictionRowIsNamedAndClassified) {
    // The forecast draw has the same numbers as the 3 3 8 used above, so its ratios must come out
    // the same; only the issue cell differs, showing a name in place of a number.
    const std::vector<draw_record> d{draw(2009001, {1, 2, 3}), draw(forecast_issue, {3, 3, 8})};
    for (const text_table& t : {build_data_table_1(d, three_digits), build_data_table_2(d, three_digits),
                                build_data_table_3(d, three_digits)})
        EXPECT_EQ(t[2][0], "预测区");
    EXPECT_EQ(build_data_table_1(d, three_digits)[2][odd_even], "2:1");
    EXPECT_EQ(build_data_table_2(d, three_digits)[2][rem3], "2:0:1");
}

// Window 3, cold at count 0, hot from 2: small enough to work out by hand.
TEST(DataTables, ThirdTableClassifiesBeforeTheDrawAndForTheNext) {
    data_table_game g = three_digits;
    // With these bounds a count of 0 is cold, exactly 1 is warm, and 2 or 3 is hot.
    g.heat_window = 3;
    g.cold_bound = 0;
    g.hot_bound = 2;
    const std::vector<draw_record> d{draw(1, {8, 1, 2}), draw(2, {8, 3, 4}), draw(3, {5, 5, 8}), draw(4, {0, 0, 0})};
    const text_table t = build_data_table_3(d, g);
    ASSERT_EQ(t.size(), 5u);
    // The first draw is classified at itself: 8, 1, 2 once each → warm, in
    // position order.
    EXPECT_EQ(t[1][1], "0:3:0");
    EXPECT_EQ(t[1][3], "8,1,2,");
    // Before 5 5 8 (draws 1, 2): 5 never drawn → cold, 8 twice → hot; the
    // repeated 5 is listed and counted at both positions.
    EXPECT_EQ(t[3][1], "2:0:1");
    EXPECT_EQ(t[3][2], "5,5,");
    EXPECT_EQ(t[3][3], "");
    EXPECT_EQ(t[3][4], "8,");
    // The text for the next draw includes draw 3 itself. The 5 came at two positions of that draw
    // and is still warm, so the window counts draws that hold a number, not positions; 8 came in
    // all three draws and is hot.
    EXPECT_EQ(t[3][5], "冷号：0,6,7,9, 温号：1,2,3,4,5, 热号：8,");
    // The window of draw 4 no longer holds draw 1: 1 and 2 are cold again.
    EXPECT_EQ(t[4][1], "3:0:0");
    // The draw is judged by draws 1 to 3, where 0 never came, so its own three 0s do not make it
    // warm here.
    EXPECT_EQ(t[4][2], "0,0,0,");
    // The window now holds draws 2 to 4. The three 0s of draw 4 count as one draw, which makes 0
    // warm and not hot.
    EXPECT_EQ(t[4][5], "冷号：1,2,6,7,9, 温号：0,3,4,5, 热号：8,");
}

TEST(DataTables, NumbersBeyondTheListsAreRefused) {
    const std::vector<draw_record> d{draw(1, {3, 50, 8})};
    // 50 lies outside 0 to 9, and the builder must throw instead of dropping the number or writing
    // a partial row; any type derived from std::exception will do.
    EXPECT_THROW(build_data_table_1(d, three_digits), std::exception);
    EXPECT_THROW(build_data_table_3(d, three_digits), std::exception);
    // With no draws the header row is still there, alone.
    EXPECT_EQ(build_data_table_1({}, three_digits).size(), 1u);
}

// ------------------------------------------------------------ real histories

std::vector<draw_record> working_draws() {
    std::vector<draw_record> v;
    // Records are numbered from 1, so the loop includes RecordCount() itself, and record r ends up
    // at index r - 1.
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) v.push_back(working_draw_data.Record(r));
    return v;
}

std::string plain_list(const std::vector<int>& v) {
    std::string s;
    // The comma follows every number, the last one too, as in the table's own lists; an empty list
    // gives an empty text.
    for (int x : v) s += std::to_string(x) + ",";
    return s;
}

TEST(DataTablesOnRealHistories, ColdWarmHotOfEveryDrawEqualAPlainCount) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::vector<draw_record> d = working_draws();
    ASSERT_GT(d.size(), 1000u);
    const text_table t = build_data_table_3(d, three_digits);
    ASSERT_EQ(t.size(), d.size() + 1);
    // class[v] of the 30 draws ending at draw e: 0 cold (<= 3), 1 warm, 2 hot (>= 8)
    const auto classes = [&](std::size_t e) {
        std::array<int, 10> cls{};
        for (int v = 0; v <= 9; ++v) {
            int n = 0;
            // The index is unsigned, so e - 29 would wrap round for the first 29 draws; they use
            // the shorter window from 0 instead. For e = 40 the window is 11 to 40, which is 30
            // draws.
            for (std::size_t k = e >= 29 ? e - 29 : 0; k <= e; ++k)
                if (d[k].fields[1] == v || d[k].fields[2] == v || d[k].fields[3] == v) ++n;
            // The bounds are not scaled to a shorter window, so after up to three draws every
            // digit is cold, since no count can exceed 3.
            cls[static_cast<std::size_t>(v)] = n <= 3 ? 0 : n >= 8 ? 2 : 1;
        }
        return cls;
    };
    for (std::size_t r = 0; r < d.size(); ++r) {
        // A draw is judged by the window ending at the draw before it; the first has none before
        // it and is judged by itself.
        const auto before = classes(r > 0 ? r - 1 : 0);
        std::array<int, 3> n{};
        // One is added for each position, so a repeated digit counts twice and the three numbers
        // always sum to 3.
        for (int p = 1; p <= 3; ++p) ++n[static_cast<std::size_t>(before[static_cast<std::size_t>(d[r].fields[static_cast<std::size_t>(p)])])];
        ASSERT_EQ(t[r + 1][1], std::to_string(n[0]) + ":" + std::to_string(n[1]) + ":" + std::to_string(n[2]))
            << d[r].fields[0];
        const auto after = classes(r);
        std::array<std::vector<int>, 3> lists;
        // Going through the digits upward leaves each list in rising order, which the text
        // comparison below depends on.
        for (int v = 0; v <= 9; ++v) lists[static_cast<std::size_t>(after[static_cast<std::size_t>(v)])].push_back(v);
        ASSERT_EQ(t[r + 1][5], "冷号：" + plain_list(lists[0]) + " 温号：" + plain_list(lists[1]) + " 热号：" +
                                   plain_list(lists[2]))
            << d[r].fields[0];
    }
}

TEST(DataTablesOnRealHistories, RatiosOfThePl3HistoryEqualAPlainLoop) {
    std::ifstream in(std::string(LUVARO_SOURCE_DIR) + "/data/history/pl3.csv");
    ASSERT_TRUE(in) << "pl3.csv";
    std::string line;
    // The first line is read and dropped before the loop, since its cells are not taken as a draw.
    std::getline(in, line);
    std::vector<draw_record> d;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        draw_record r;
        std::string cell;
        // Only the first four cells are used, the issue and three digits. A cell that does not
        // start with a number makes std::stoi throw, which fails the test.
        for (std::size_t k = 0; k < 4 && std::getline(ss, cell, ','); ++k) r.fields[k] = std::stoi(cell);
        d.push_back(r);
    }
    ASSERT_GT(d.size(), 3000u);
    const text_table t = build_data_table_2(d, three_digits);
    // Zone edges of the digits, written out: 2 → 4, 3 → 2|5, 4 → 1|3|6, 5 → 1|3|5|7.
    const auto zone = [](int v, int n) {
        switch (n) {
        case 2: return v <= 4 ? 0 : 1;
        case 3: return v <= 2 ? 0 : v <= 5 ? 1 : 2;
        case 4: return v <= 1 ? 0 : v <= 3 ? 1 : v <= 6 ? 2 : 3;
        // Reached only for five zones, where each holds two digits: 7 / 2 gives 3, the fourth
        // zone.
        default: return v / 2;
        }
    };
    const auto join = [](const std::vector<int>& c) {
        std::string s;
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (i > 0) s += ':';
            s += std::to_string(c[i]);
        }
        return s;
    };
    for (std::size_t r = 0; r < d.size(); ++r) {
        for (int n = 2; n <= 5; ++n) {
            std::vector<int> zc(static_cast<std::size_t>(n), 0), rc(static_cast<std::size_t>(n), 0);
            for (int p = 1; p <= 3; ++p) {
                const int v = d[r].fields[static_cast<std::size_t>(p)];
                ++zc[static_cast<std::size_t>(zone(v, n))];
                ++rc[static_cast<std::size_t>(v % n)];
            }
            ASSERT_EQ(t[r + 1][static_cast<std::size_t>(small_big + n - 2)], join(zc)) << d[r].fields[0] << " " << n;
            // This table has no column for remainders by 2, so the comparison starts at 3, while
            // the zone split into two has its column and is checked above.
            if (n >= 3) {
                ASSERT_EQ(t[r + 1][static_cast<std::size_t>(rem3 + n - 3)], join(rc)) << d[r].fields[0];
            }
        }
    }
}

// 升序连续号 and 相同号 of every shipped draw of 福彩3D (plain digits) and
// 双色球 (two digits) against runs and tail groups found by a plain loop.
TEST(DataTablesOnRealHistories, RunsAndSameTailsOfEveryDrawEqualAPlainLoop) {
    struct game_case {
        const char* file;
        data_table_game game;
    };
    data_table_game ssq = three_digits;
    ssq.positions = 6;
    ssq.main_min = 1;
    ssq.main_max = 33;
    ssq.extras = 1;
    ssq.extra_name = "蓝球";
    for (const game_case& g : {game_case{"database/basedata0.rec", three_digits}, game_case{"database/basedata2.rec", ssq}}) {
        // working_draw_data is global and still holds the previous pass's file, so each pass sets
        // up the game, names its file and opens it before any record is read.
        test::use_fc3d_game();
        if (g.game.positions == 6) test::use_ssq_zones();
        working_draw_data.SetFileName(test::shipped_file(g.file));
        ASSERT_TRUE(working_draw_data.Open()) << g.file;
        const std::vector<draw_record> d = working_draws();
        ASSERT_GT(d.size(), 1000u) << g.file;
        const text_table t = build_data_table_1(d, g.game);
        // The issue, the numbers and the six columns from 奇偶比 to the composites come first: 1 + 3
        // + 6 = 10 for three digits, 1 + 7 + 6 = 14 for 双色球. The two header checks below guard
        // this sum.
        const std::size_t first = static_cast<std::size_t>(g.game.positions + g.game.extras) + 7;
        ASSERT_EQ(t[0][first], "升序连续号");
        ASSERT_EQ(t[0][first + 2], "相同号");
        const auto word = [&](int v) {
            std::string s = std::to_string(v);
            // The width follows the game's range and not the number: 7 becomes 07 when numbers go
            // up to 33, but stays 7 when they end at 9.
            if (g.game.main_max > 9 && v < 10) s.insert(s.begin(), '0');
            return s;
        };
        const auto join = [&](const std::vector<std::vector<int>>& groups) {
            std::string s;
            for (const std::vector<int>& group : groups) {
                // Groups of one are skipped before the separator is written, so no bar is left
                // hanging at either end.
                if (group.size() < 2) continue;
                if (!s.empty()) s += " | ";
                for (std::size_t k = 0; k < group.size(); ++k) {
                    if (k > 0) s += ',';
                    s += word(group[k]);
                }
            }
            return s;
        };
        std::size_t runs_seen = 0, tails_seen = 0;
        for (std::size_t r = 0; r < d.size(); ++r) {
            std::vector<int> x;
            // Extras are left out, so the 蓝球 can neither lengthen a run nor join a tail group.
            for (int p = 1; p <= g.game.positions; ++p) x.push_back(d[r].fields[static_cast<std::size_t>(p)]);
            // runs: a new run starts wherever a number is not the one before it plus 1
            std::vector<std::vector<int>> runs{{x[0]}};
            for (std::size_t k = 1; k < x.size(); ++k) {
                // Only a step of exactly plus one goes on; an equal number, a fall, or 9 followed
                // by 0 starts a new run.
                if (x[k] != x[k - 1] + 1) runs.emplace_back();
                runs.back().push_back(x[k]);
            }
            // tail groups in the order their first number comes, a number drawn twice in its group twice
            std::vector<std::vector<int>> tails;
            std::vector<int> tail_of_group;
            for (int v : x) {
                std::size_t k = 0;
                while (k < tail_of_group.size() && tail_of_group[k] != v % 10) ++k;
                // k has run past the end when no group has this tail yet. Both vectors grow
                // together, so k is a valid index into tails afterwards in either case. For single
                // digits the tail is the digit itself, so 3 3 8 gives the groups 3,3 and 8.
                if (k == tail_of_group.size()) {
                    tail_of_group.push_back(v % 10);
                    tails.emplace_back();
                }
                tails[k].push_back(v);
            }
            const std::string want_runs = join(runs), want_tails = join(tails);
            // Draws with some text are counted, because a comparison of two empty texts would pass
            // on every row without proving anything.
            runs_seen += want_runs.empty() ? 0 : 1;
            tails_seen += want_tails.empty() ? 0 : 1;
            ASSERT_EQ(t[r + 1][first], want_runs) << g.file << " " << d[r].fields[0];
            ASSERT_EQ(t[r + 1][first + 2], want_tails) << g.file << " " << d[r].fields[0];
        }
        // the histories hold both kinds of text many times over
        EXPECT_GT(runs_seen, 100u) << g.file;
        EXPECT_GT(tails_seen, 100u) << g.file;
    }
}

}  // namespace
}  // namespace luvaro
