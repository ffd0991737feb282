// The figures of the omission tables (遗漏图表, 红号/蓝号遗漏图表): hand-made
// ranges with the values worked out on paper, and the shipped histories
// against a plain count written here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/data_globals.h"
#include "platform/errors.h"
#include "support/fc3d_history.h"
#include "trend/omission_tables.h"

namespace luvaro {
namespace {

// Checks the omission statistics, column orders, zone bands and range selection on small inputs,
// then compares the statistics with an independent count over real histories. A list of draws,
// oldest first, and a list of column values go into compute_omission_figures, which returns
// per-row cells and texts and one omission_stat per column. Results are indexed by column
// position, which equals the value for these digits but is the number less one for lists starting
// at 1. The stat initializers run appearances, longest, average, last, current, completed.
const std::vector<std::int32_t> digits{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// Leaving extras out gives a draw without extra numbers.
omission_draw draw(std::int32_t issue, std::vector<std::int32_t> mains, std::vector<std::int32_t> extras = {}) {
    return {issue, std::move(mains), std::move(extras)};
}

// Ten draws: 1 in rows 1 and 5, 2 only in row 1, 3 in rows 7 and 8, 9 never;
// the other digits fill up the draws.
std::vector<omission_draw> ten_draws() {
    return {draw(1, {1, 2, 0}), draw(2, {0, 4, 5}), draw(3, {4, 5, 6}), draw(4, {6, 7, 8}), draw(5, {1, 0, 4}),
            draw(6, {5, 6, 7}), draw(7, {3, 8, 0}), draw(8, {3, 4, 5}), draw(9, {6, 7, 8}), draw(10, {0, 4, 5})};
}

TEST(OmissionFigures, WorkedRangeOfTenDraws) {
    const auto draws = ten_draws();
    const omission_figures f = compute_omission_figures(draws, digits, omission_numbers::digits);
    // There is one row of cells per draw, and the checks below index rows from 0.
    ASSERT_EQ(f.cells.size(), 10u);
    // rows 1 and 5: runs 3 closed by row 5, open run of 5 at the end
    EXPECT_EQ(f.stats[1], (omission_stat{2, 3, 1, 3, 5, true}));
    // never drawn: the row count as 最大遗漏 and 本次遗漏, nothing else
    EXPECT_EQ(f.stats[9], (omission_stat{0, 10, 0, 0, 10, false}));
    // only in the first row: no run closed
    EXPECT_EQ(f.stats[2], (omission_stat{1, 10, 0, 0, 9, false}));
    // rows 7 and 8: a run of 6 closed by row 7, a run of 0 by row 8 (average (6 + 0) / 2)
    EXPECT_EQ(f.stats[3], (omission_stat{2, 6, 3, 0, 2, true}));
    // the cells of digit 1: drawn, then counting up from 1 after each draw
    const std::int32_t one[] = {0, 1, 2, 3, 0, 1, 2, 3, 4, 5};
    for (std::size_t r = 0; r < 10; ++r) EXPECT_EQ(f.cells[r][1].omission, one[r]) << "row " << r + 1;
    // The text keeps the drawn order, with a space after each number, the last included.
    EXPECT_EQ(f.texts[0], "1 2 0 ");
}

TEST(OmissionFigures, CopiesOfADigitCountOnceAndPickTheSprite) {
    const std::vector<omission_draw> draws{draw(1, {5, 5, 5}), draw(2, {5, 5, 1}), draw(3, {1, 2, 5})};
    const omission_figures f = compute_omission_figures(draws, digits, omission_numbers::digits);
    // The copies field counts repeats inside one draw, while appearances counts draws, so a triple
    // still adds just one appearance.
    EXPECT_EQ(f.cells[0][5].copies, 3);
    EXPECT_EQ(f.cells[1][5].copies, 2);
    EXPECT_EQ(f.cells[2][5].copies, 1);
    EXPECT_EQ(copies_sprite(f.cells[0][5].copies), 2);
    EXPECT_EQ(copies_sprite(f.cells[1][5].copies), 1);
    EXPECT_EQ(copies_sprite(f.cells[2][5].copies), 0);
    EXPECT_EQ(f.stats[5].appearances, 3);  // six copies, three draws
    EXPECT_EQ(f.stats[5].longest, 0);      // two runs of 0 closed
}

TEST(OmissionFigures, ThePredictionRowCountsLikeADraw) {
    std::vector<omission_draw> draws = ten_draws();
    draws.push_back(draw(forecast_issue, {9, 9, 1}));
    const omission_figures f = compute_omission_figures(draws, digits, omission_numbers::digits);
    EXPECT_EQ(f.issues.back(), forecast_issue);
    // Nine is missing from all ten real rows, so the added row closes a run of 10 and leaves a
    // current omission of 0. Its two copies are one appearance, hence the average 10 / 1.
    EXPECT_EQ(f.stats[9], (omission_stat{1, 10, 10, 10, 0, true}));
    EXPECT_EQ(f.stats[1], (omission_stat{3, 5, 2, 5, 0, true}));  // runs 3 and 5: (3 + 5) / 3
}

TEST(OmissionFigures, ExtraDigitsOnlyWhenAskedFor) {
    const std::vector<omission_draw> draws{draw(1, {12, 3}, {27}), draw(2, {4, 5}, {6})};
    const omission_figures plain = compute_omission_figures(draws, digits, omission_numbers::digits);
    const omission_figures both = compute_omission_figures(draws, digits, omission_numbers::digits_with_extras);
    EXPECT_EQ(plain.texts[0], "2 3 ");
    // Extras are reduced to their last digit too, so 27 reads as 7, and they follow the mains
    // after a bar.
    EXPECT_EQ(both.texts[0], "2 3 | 7 ");
    EXPECT_EQ(plain.stats[7].appearances, 0);
    EXPECT_EQ(both.stats[7].appearances, 1);
    EXPECT_EQ(both.stats[2].appearances, 1);  // 12 read as 2
}

TEST(OmissionFigures, WholeNumbersMatchWholeNumbersOnly) {
    std::vector<std::int32_t> reds;
    // Number n lands at index n - 1, so stats[11] below belongs to 12 and cells[0][2] to 3.
    for (int n = 1; n <= 33; ++n) reds.push_back(n);
    const std::vector<omission_draw> draws{draw(1, {3, 12, 25}, {12})};
    const omission_figures mains = compute_omission_figures(draws, reds, omission_numbers::mains);
    EXPECT_EQ(mains.stats[0].appearances, 0);  // 1 is not read out of 12
    EXPECT_EQ(mains.stats[1].appearances, 0);  // nor 2 out of 12 or 25
    EXPECT_EQ(mains.stats[11].appearances, 1);
    // In mains mode the extra 12 is ignored, so the cell is not flagged although the same number
    // was drawn there.
    EXPECT_FALSE(mains.cells[0][11].extra);
    EXPECT_EQ(mains.texts[0], "3 12 25 ");
    const omission_figures both = compute_omission_figures(draws, reds, omission_numbers::mains_with_extras);
    EXPECT_TRUE(both.cells[0][11].extra);  // drawn as the blue number too: sprite 1
    EXPECT_FALSE(both.cells[0][2].extra);
    // Whole-number extras end in a comma after the bar, unlike the space used for digits and in
    // the extras-only text below.
    EXPECT_EQ(both.texts[0], "3 12 25 | 12,");
    const omission_figures blue = compute_omission_figures(draws, reds, omission_numbers::extras);
    EXPECT_EQ(blue.texts[0], "12 ");
    EXPECT_EQ(blue.stats[2].appearances, 0);
    EXPECT_TRUE(blue.cells[0][11].extra);
}

TEST(OmissionFigures, ExtraTableShows9999WhereNoRunClosed) {
    std::vector<std::int32_t> blues;
    for (int n = 1; n <= 16; ++n) blues.push_back(n);
    const std::vector<omission_draw> draws{draw(1, {1}, {5}), draw(2, {2}, {7}), draw(3, {3}, {5})};
    const omission_figures f = compute_omission_figures(draws, blues, omission_numbers::extras);
    // Blue 1 was drawn only as a main number, so it has no appearance here. Without a closed run,
    // longest, average and last become 9999, while appearances and the current omission of 3 rows
    // stay as counted.
    EXPECT_EQ(extra_table_stat(f.stats[0]), (omission_stat{0, 9999, 9999, 9999, 3, false}));
    // Blue 5 is in rows 1 and 3: the single run of 1 over two appearances averages 1 / 2 = 0. That
    // zero is a real result and must not turn into 9999, because a run was closed.
    EXPECT_EQ(extra_table_stat(f.stats[4]), (omission_stat{2, 1, 0, 1, 0, true}));  // closed run of 1, / 2
    // first drawn in row 2: the run of row 1 counts from the range's top
    EXPECT_EQ(extra_table_stat(f.stats[6]), (omission_stat{1, 1, 1, 1, 1, true}));
}

TEST(OmissionOrders, TypeOrdersOfTheDigits) {
    struct order_case {
        int item;
        std::vector<std::int32_t> columns;
        std::vector<std::int32_t> bands;
    };
    // Item 1 puts 1, 2, 3, 5, 7 first, item 2 the even digits, and item 3 groups by remainder
    // after division by 3.
    const order_case cases[] = {
        {1, {1, 2, 3, 5, 7, 0, 4, 6, 8, 9}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
        {2, {0, 2, 4, 6, 8, 1, 3, 5, 7, 9}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
        {3, {0, 3, 6, 9, 1, 4, 7, 2, 5, 8}, {1, 1, 1, 1, 2, 2, 2, 3, 3, 3}},
    };
    for (const order_case& c : cases) {
        const auto order = omission_order(c.item, 0, 9);
        EXPECT_EQ(order, c.columns) << "item " << c.item;
        // The partition count passed is 3, yet items 1 and 2 yield two bands: for these orders the
        // bands follow the groups, not the count.
        EXPECT_EQ(omission_bands(c.item, order, 3), c.bands) << "item " << c.item;
    }
    EXPECT_THROW(omission_order(21, 0, 9), range_error);
}

TEST(OmissionOrders, ZonesOfThePlainOrder) {
    // When the columns do not divide evenly, the spare ones go one each to the last zones: ten in
    // three zones gives 3, 3, 4, and ten in four gives 2, 2, 3, 3.
    EXPECT_EQ(omission_bands(0, digits, 3), (std::vector<std::int32_t>{1, 1, 1, 2, 2, 2, 3, 3, 3, 3}));
    EXPECT_EQ(omission_bands(0, digits, 4), (std::vector<std::int32_t>{1, 1, 2, 2, 3, 3, 3, 4, 4, 4}));
    std::vector<std::int32_t> reds;
    for (int n = 1; n <= 33; ++n) reds.push_back(n);
    const auto bands = omission_bands(0, reds, 4);
    // 1-8, 9-16, 17-24, 25-33
    for (int n = 1; n <= 33; ++n) EXPECT_EQ(bands[n - 1], n <= 8 ? 1 : n <= 16 ? 2 : n <= 24 ? 3 : 4) << n;
    // Zero is also what partition_count returns for rejected text, so such a result cannot be used
    // as a zone count.
    EXPECT_THROW(omission_bands(0, digits, 0), range_error);
    EXPECT_THROW(omission_bands(0, digits, 16), range_error);
}

TEST(OmissionOrders, PartitionBoxTakesTwoToFifteen) {
    EXPECT_EQ(partition_count("2"), 2);
    EXPECT_EQ(partition_count("15"), 15);
    // Rejected text gives 0 rather than an exception, and a number followed by other characters is
    // rejected whole, not read as 3.
    for (const char* bad : {"0", "1", "16", "", "3a", "-2"}) EXPECT_EQ(partition_count(bad), 0) << bad;
}

TEST(OmissionMarks, LeftClicksCycleThroughThreeColours) {
    EXPECT_EQ(next_digit_mark(0), 1);
    EXPECT_EQ(next_digit_mark(1), 2);
    EXPECT_EQ(next_digit_mark(2), 3);
    EXPECT_EQ(next_digit_mark(3), 0);
}

TEST(OmissionRange, AnEndBeforeTheStartIsTheRangeBetween) {
    // The arguments count from 0 and the resulting record numbers from 1, so 5 and 9 select
    // records 6 to 10 in either order.
    EXPECT_EQ(omission_record_range(5, 9).first, 6);
    EXPECT_EQ(omission_record_range(5, 9).last, 10);
    EXPECT_EQ(omission_record_range(9, 5).first, 6);
    EXPECT_EQ(omission_record_range(9, 5).last, 10);
}

// ---------------------------------------------------------------- real histories

struct csv_game {
    const char* file;
    int skip;    // columns before the first number
    int mains;
    int extras;
};

// Column 0 must hold the issue. A file that cannot be opened gives an empty list, and a number
// cell that is not numeric makes std::stoi throw.
std::vector<omission_draw> read_csv(const csv_game& g) {
    std::ifstream in(std::string(LUVARO_SOURCE_DIR) + "/data/history/" + g.file);
    std::string line;
    // The first line is read and dropped, so it never becomes a draw.
    std::getline(in, line);
    std::vector<omission_draw> out;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::vector<std::string> cells;
        for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
        omission_draw d;
        d.issue = std::stoi(cells[0]);
        for (int k = 0; k < g.mains; ++k) d.mains.push_back(std::stoi(cells[static_cast<std::size_t>(g.skip + k)]));
        for (int k = 0; k < g.extras; ++k)
            d.extras.push_back(std::stoi(cells[static_cast<std::size_t>(g.skip + g.mains + k)]));
        out.push_back(std::move(d));
    }
    return out;
}

// The five figures of value v from the rows where it appears.
omission_stat plain_stat(std::span<const omission_draw> rows, std::int32_t v, bool digits, bool extras) {
    std::vector<int> at;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        bool hit = false;
        // Hits are gathered in one flag, so repeated digits in a draw add a single row. Either
        // mains or extras are searched, never both.
        for (const std::int32_t n : extras ? rows[r].extras : rows[r].mains) hit = hit || (digits ? n % 10 : n) == v;
        if (hit) at.push_back(static_cast<int>(r));
    }
    const int n = static_cast<int>(rows.size());
    std::vector<int> gaps;
    // A wait before the first appearance counts as a closed run only if it has at least one row; a
    // value drawn in the first row adds nothing here.
    if (!at.empty() && at[0] > 0) gaps.push_back(at[0]);
    // Unlike the leading wait, a gap of 0 between neighbouring draws is kept: rows 6 and 7,
    // counted from 0, give gaps 6 and 0.
    for (std::size_t k = 1; k < at.size(); ++k) gaps.push_back(at[k] - at[k - 1] - 1);
    omission_stat s;
    s.appearances = static_cast<int>(at.size());
    s.completed = !gaps.empty();
    // With ten rows and the last hit at index 4, the open run is 10 - 1 - 4 = 5.
    s.current = at.empty() ? n : n - 1 - at.back();
    if (gaps.empty()) {
        // With no closed run the longest omission is the row count, even for a value drawn in the
        // first row.
        s.longest = n;
    } else {
        int sum = 0;
        for (const int g : gaps) {
            s.longest = std::max(s.longest, g);
            sum += g;
        }
        // A gap exists only if the value appeared, so the divisor is at least 1.
        s.average = sum / s.appearances;
        s.last = gaps.back();
    }
    return s;
}

TEST(OmissionOnRealHistories, EveryFigureEqualsAPlainCount) {
    struct table_case {
        csv_game game;
        omission_numbers what;
        std::int32_t lo, hi;
    };
    const table_case cases[] = {
        {{"fc3d.csv", 2, 3, 0}, omission_numbers::digits, 0, 9},
        {{"pl3.csv", 1, 3, 0}, omission_numbers::digits, 0, 9},
        {{"ssq.csv", 2, 6, 1}, omission_numbers::mains, 1, 33},
        {{"ssq.csv", 2, 6, 1}, omission_numbers::extras, 1, 16},
    };
    for (const table_case& c : cases) {
        const auto all = read_csv(c.game);
        // Guards against a missing or truncated file, and ensures the 100 rows that last(100)
        // requires.
        ASSERT_GT(all.size(), 3000u) << c.game.file;
        std::vector<std::int32_t> columns;
        for (std::int32_t v = c.lo; v <= c.hi; ++v) columns.push_back(v);
        const std::span<const omission_draw> whole(all);
        // The short range starts in mid-history, so its leading waits must count from the top of
        // the range and ignore earlier draws. The whole history then covers the long runs.
        for (const auto rows : {whole.last(100), whole}) {
            const omission_figures f = compute_omission_figures(rows, columns, c.what);
            ASSERT_EQ(f.cells.size(), rows.size());
            for (std::size_t k = 0; k < columns.size(); ++k)
                EXPECT_EQ(f.stats[k], plain_stat(rows, columns[k], c.what == omission_numbers::digits,
                                                 c.what == omission_numbers::extras))
                    << c.game.file << " rows " << rows.size() << " value " << columns[k];
        }
    }
}

TEST(OmissionOnRealHistories, WorkingHistoryGivesTheDrawsOfTheRange) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t n = working_draw_data.RecordCount();
    working_draw_data.SetRecNo(5);
    // The larger position comes first on purpose. Once ordered and shifted to count from 1, the
    // range is records n - 99 to n.
    const omission_records range = omission_record_range(n - 1, n - 100);  // the newest 100, chosen backwards
    const auto draws = working_omission_draws(range.first, range.last);
    ASSERT_EQ(draws.size(), 100u);
    const auto csv = read_csv({"fc3d.csv", 2, 3, 0});
    for (std::size_t k = 0; k < 100; ++k) {
        // The newest draws are at the end of the file, so its last 100 rows line up with the range
        // in ascending order.
        const omission_draw& want = csv[csv.size() - 100 + k];
        EXPECT_EQ(draws[k].issue, want.issue);
        EXPECT_EQ(draws[k].mains, want.mains);
        EXPECT_TRUE(draws[k].extras.empty());
    }
    // Collecting the draws must leave the shared cursor where it was set before the call.
    EXPECT_EQ(working_draw_data.RecNo(), 5);
}

}  // namespace
}  // namespace luvaro
