// The number matrix over the shipped 福彩3D history: for every draw the empty
// rows and columns the page draws equal the exported e_hns_* formulas
// evaluated by the engine, and both equal a plain computation written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "support/fc3d_history.h"
#include "trend/number_matrix.h"

namespace luvaro {
namespace {

// Fills the global working_draw_data before each test and empties it afterwards, so n and every
// record number hold only inside a test body. A test describes a layout in a matrix_export and
// builds, for each record, the cells it expects that layout to have. The check method then plans
// the page, compiles and evaluates the matching formulas over records 1 to n, and compares both
// with by_hand, which sees only the drawn digits and the expected cells. Every result list keeps
// record r at index r - 1.
class matrix_on_fc3d : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_fc3d_game();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        n = working_draw_data.RecordCount();
        // A history cut short would let the comparisons pass on too few draws, so setup stops
        // here.
        ASSERT_GT(n, 1000);
        // The cursor is parked in mid-history so that check can tell at its end whether planning
        // or evaluation moved it.
        working_draw_data.SetRecNo(n / 2);
    }
    void TearDown() override { working_draw_data.Clear(false); }

    // Gives one value per record, with record 1 at index 0. A formula that does not compile fails
    // the test with its text and yields an empty list.
    std::vector<std::int32_t> column(const std::string& code) const {
        const formula_handle f = formula_compiler.Compile(code);
        EXPECT_TRUE(f) << code;
        if (!f) return {};
        return evaluate_column(*f, 1, n);
    }
    // The digits of record r.
    static std::array<std::int32_t, 3> digits(std::int32_t r) {
        const draw_record& d = working_draw_data.Record(r);
        return {d.fields[1] % 10, d.fields[2] % 10, d.fields[3] % 10};
    }
    // The empty rows, empty columns and row/column hit patterns of record r in
    // the layout `cells` (row by row), by hand.
    struct plain {
        std::int32_t rows = 0, cols = 0, row_pattern = 0, col_pattern = 0;
    };
    // Cell (row, c) is read at row * C + c, so cells needs R * C entries. A 99 equals no digit and
    // leaves its cell blank. Row 0 is the lowest bit: with three rows, hits in rows 0 and 2 give
    // row_pattern 1 + 4 = 5 and rows = 1.
    static plain by_hand(std::int32_t r, const std::vector<std::int32_t>& cells, std::int32_t C, std::int32_t R) {
        const auto d = digits(r);
        plain p;
        for (std::int32_t row = 0; row < R; ++row) {
            bool any = false;
            for (std::int32_t c = 0; c < C; ++c)
                any = any || std::ranges::find(d, cells[static_cast<std::size_t>(row * C + c)]) != d.end();
            if (any)
                p.row_pattern += 1 << row;
            else
                ++p.rows;
        }
        for (std::int32_t c = 0; c < C; ++c) {
            bool any = false;
            for (std::int32_t row = 0; row < R; ++row)
                any = any || std::ranges::find(d, cells[static_cast<std::size_t>(row * C + c)]) != d.end();
            if (any)
                p.col_pattern += 1 << c;
            else
                ++p.cols;
        }
        return p;
    }
    // Pattern of the hit lines the page drew.
    static std::int32_t drawn_pattern(const std::vector<bool>& empty) {
        std::int32_t v = 0;
        for (std::size_t i = 0; i < empty.size(); ++i)
            if (!empty[i]) v += 1 << i;
        return v;
    }
    void check(const matrix_export& e, const std::vector<std::vector<std::int32_t>>& cells_of_record) {
        const std::vector<matrix_block> page = plan_matrix_page(1, n, e.shape, e.rule, e.order, true, {});
        // The loop below indexes page by record, so there must be exactly one block for each.
        ASSERT_EQ(static_cast<std::int32_t>(page.size()), n);
        matrix_export k = e;
        std::array<std::vector<std::int32_t>, 3> khkn, zhxt;
        // Kind 0 asks for rows, 1 for columns and 2 for both together; each is evaluated once for
        // the whole history.
        for (std::int32_t kind = 0; kind < 3; ++kind) {
            k.kind = kind;
            k.measure = matrix_measure::empty_lines;
            khkn[static_cast<std::size_t>(kind)] = column(matrix_formula(k));
            k.measure = matrix_measure::hit_pattern;
            zhxt[static_cast<std::size_t>(kind)] = column(matrix_formula(k));
        }
        const std::int32_t R = e.shape.rows;
        for (std::int32_t r = 1; r <= n; ++r) {
            const auto i = static_cast<std::size_t>(r - 1);
            const matrix_block& b = page[i];
            const plain want = by_hand(r, cells_of_record[i], e.shape.cols, R);
            ASSERT_EQ(b.empty.row_count(), want.rows) << "record " << r;
            ASSERT_EQ(b.empty.col_count(), want.cols) << "record " << r;
            ASSERT_EQ(khkn[0][i], want.rows) << "record " << r;
            ASSERT_EQ(khkn[1][i], want.cols) << "record " << r;
            ASSERT_EQ(khkn[2][i], want.rows + want.cols) << "record " << r;
            ASSERT_EQ(drawn_pattern(b.empty.rows), want.row_pattern) << "record " << r;
            ASSERT_EQ(zhxt[0][i], want.row_pattern) << "record " << r;
            ASSERT_EQ(zhxt[1][i], want.col_pattern) << "record " << r;
            // The column bits sit above the R row bits so the two cannot overlap. With R = 4, row
            // pattern 5 and column pattern 3 give 5 + (3 << 4) = 53.
            ASSERT_EQ(zhxt[2][i], want.row_pattern + (want.col_pattern << R)) << "record " << r;
        }
        EXPECT_EQ(working_draw_data.RecNo(), n / 2);
        EXPECT_EQ(working_draw_data.RecordCount(), n);
    }
    std::int32_t n = 0;
};

TEST_F(matrix_on_fc3d, a_static_arrangement_with_an_empty_cell) {
    matrix_export e;
    e.shape = {4, 3};
    e.order = regular_matrix_order(true);
    // 9 moved to the front, the cell it left empty
    e.order[0] = 9;
    e.order[9] = 99;
    // The layout has 4 * 3 = 12 cells, so only the first twelve entries of the order are used, the
    // same for every record.
    std::vector<std::int32_t> cells(e.order.begin(), e.order.begin() + 12);
    check(e, std::vector<std::vector<std::int32_t>>(static_cast<std::size_t>(n), cells));
}

TEST_F(matrix_on_fc3d, the_dynamic_orders_rank_the_draws_before_each_one) {
    // by omission, descending: the digits absent longest first, never seen last
    std::vector<std::vector<std::int32_t>> by_omission(static_cast<std::size_t>(n));
    std::array<std::int32_t, 10> last{};  // record of each digit's last appearance, 0 none
    for (std::int32_t r = 1; r <= n; ++r) {
        std::vector<std::int32_t> order(10);
        std::iota(order.begin(), order.end(), 0);
        auto omission = [&](std::int32_t d) {
            const std::int32_t l = last[static_cast<std::size_t>(d)];
            // Counts the draws between the last appearance and record r: last seen in record 7, a
            // digit has omission 2 at record 10. The -1 ranks an unseen digit below one drawn just
            // before, which has 0.
            return l == 0 ? -1 : r - 1 - l;
        };
        // Stability matters: digits with equal omission stay in ascending order, so record 1,
        // where all are unseen, gets 0 to 9.
        std::ranges::stable_sort(order, [&](std::int32_t a, std::int32_t b) { return omission(a) > omission(b); });
        by_omission[static_cast<std::size_t>(r - 1)] = order;
        // Updated only after the order is stored, otherwise draw r would influence its own
        // ranking.
        for (std::int32_t d : digits(r)) last[static_cast<std::size_t>(d)] = r;
    }
    matrix_export e;
    e.shape = {2, 5};
    e.rule = {true, false, true, 5};
    check(e, by_omission);

    // by count over 30 draws, ascending
    std::vector<std::vector<std::int32_t>> by_count(static_cast<std::size_t>(n));
    for (std::int32_t r = 1; r <= n; ++r) {
        std::array<std::int32_t, 10> count{};
        // The window ends at r - 1 and is shorter near the start: record 10 counts records 1 to 9,
        // record 31 counts 1 to 30. A digit drawn twice in one draw counts twice.
        for (std::int32_t q = std::max(1, r - 30); q < r; ++q)
            for (std::int32_t d : digits(q)) ++count[static_cast<std::size_t>(d)];
        std::vector<std::int32_t> order(10);
        std::iota(order.begin(), order.end(), 0);
        std::ranges::stable_sort(order, [&](std::int32_t a, std::int32_t b) {
            return count[static_cast<std::size_t>(a)] < count[static_cast<std::size_t>(b)];
        });
        // Ten digits do not fill 3 * 4 cells, so the last two are blank.
        order.resize(12, 99);
        by_count[static_cast<std::size_t>(r - 1)] = order;
    }
    e.shape = {3, 4};
    e.rule = {true, true, false, 30};
    check(e, by_count);
}

}  // namespace
}  // namespace luvaro
