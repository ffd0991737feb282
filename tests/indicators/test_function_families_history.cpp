// History-walking pattern, matrix and combination functions over the last 500
// draws of the real 福彩3D history, each against a plain loop over the records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "support/fc3d_history.h"

namespace luvaro {
namespace {

// Compiles formulas, evaluates each one as a column over the last 500 records and compares every
// value with one counted by a simple loop. The fixture opens the history and sets the bounds
// first_ and last_, both inclusive. expect_column evaluates the formula, and a lambda given by the
// test supplies the expected value for a record. The lambdas read records by number, mostly
// through holds and draws_without, so they do not depend on where the cursor stands.
class function_families_history_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        // A fatal assertion inside a helper only leaves that helper; the macro makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        ASSERT_EQ(working_draw_data.RecordCount(), 8729);
        last_ = working_draw_data.RecordCount();
        // Both ends count: 8729 - 499 = 8230, and records 8230 to 8729 are 500.
        first_ = last_ - 499;
    }

    static bool holds(std::int32_t q, std::int32_t v) {
        const auto& f = working_draw_data.Record(q).fields;
        return f[1] == v || f[2] == v || f[3] == v;
    }

    // Records without v, counted back from `from` until one holds it.
    static std::int32_t draws_without(std::int32_t from, std::int32_t v) {
        std::int32_t n = 0;
        // The bound is tested before holds, so record 0 is never read. A number that is never
        // found gives `from` itself, and a `from` of 0 gives 0.
        for (std::int32_t q = from; q >= 1 && !holds(q, v); --q) ++n;
        return n;
    }

    // The formula at every record of the last 500 against plain(r).
    template <class Plain>
    void expect_column(const std::string& formula, Plain plain) {
        formula_handle f = formula_compiler.Compile(formula);
        ASSERT_NE(f, nullptr) << formula;
        working_draw_data.SetRecNo(last_);
        const std::vector<std::int32_t> column = evaluate_column(*f, first_, last_);
        // Must hold before the loop below indexes the column by r - first_.
        ASSERT_EQ(column.size(), 500u);
        int mismatches = 0;
        // Stops after five mismatches, so a broken formula does not print 500 failures.
        for (std::int32_t r = first_; r <= last_ && mismatches < 5; ++r) {
            const std::int32_t expected = plain(r);
            if (column[static_cast<std::size_t>(r - first_)] != expected) ++mismatches;
            EXPECT_EQ(column[static_cast<std::size_t>(r - first_)], expected) << formula << " at record " << r;
        }
        // Evaluating a whole column must leave the cursor where it was set.
        EXPECT_EQ(working_draw_data.RecNo(), last_);
    }

    std::int32_t first_ = 0;
    std::int32_t last_ = 0;
};

TEST_F(function_families_history_test, sum_of_numbers_with_a_short_omission_before_the_draw) {
    expect_column("e_ylz(1,0,3)", [](std::int32_t r) {
        std::int32_t sum = 0;
        for (int k = 1; k <= 3; ++k) {
            const std::int32_t n = working_draw_data.Record(r).fields[static_cast<std::size_t>(k)];
            // Counting starts at r - 1, because record r holds n itself and would give 0 every
            // time. A number drawn twice is added twice.
            if (draws_without(r - 1, n) <= 3) sum += n;
        }
        return sum;
    });
}

TEST_F(function_families_history_test, omission_of_a_number_among_the_values) {
    // Here the count starts at r, so a draw that holds 5 gives 0.
    expect_column("combine_num_ylz(z_num1,z_num2,z_num3,5)", [](std::int32_t r) { return draws_without(r, 5); });
    // the same walked record by record: abs(...) is not read from the table of values
    expect_column("combine_num_ylz(abs(z_num1),abs(z_num2),abs(z_num3),5)",
                  [](std::int32_t r) { return draws_without(r, 5); });
    expect_column("combine_yl_toall(z_num1,z_num2,z_num3,2)", [](std::int32_t r) {
        return draws_without(r - 1, working_draw_data.Record(r).fields[2]);
    });
    expect_column("e_hmzh(2,0,5,9)",
                  [](std::int32_t r) { return draws_without(r, 0) + draws_without(r, 5) + draws_without(r, 9); });
}

TEST_F(function_families_history_test, matrix_of_the_digits_ranked_by_omission) {
    // 3 columns, 4 rows: the ten digits by ascending omission before the draw
    // (never drawn first), equal omissions in digit order, then two empty cells
    expect_column("e_hns_zhxt_dynamic(2,3,4,0,0,0)", [](std::int32_t r) {
        std::array<std::int32_t, 10> omission{};
        for (std::int32_t digit = 0; digit < 10; ++digit) {
            std::int32_t q = r - 1;
            while (q >= 1 && !holds(q, digit)) --q;
            // With r = 100 and the digit last seen in record 97, this is 99 - 97 = 2. The -1 puts
            // a digit never drawn before all others, where draws_without would rank it last.
            omission[static_cast<std::size_t>(digit)] = q >= 1 ? r - 1 - q : -1;
        }
        std::vector<std::int32_t> cells(10);
        std::iota(cells.begin(), cells.end(), 0);
        std::stable_sort(cells.begin(), cells.end(), [&omission](std::int32_t a, std::int32_t b) {
            return omission[static_cast<std::size_t>(a)] < omission[static_cast<std::size_t>(b)];
        });
        // Ten digits and two fillers make the 12 cells of 4 rows by 3 columns.
        cells.push_back(99);
        cells.push_back(99);
        auto hit = [r](std::int32_t cell) { return cell != 99 && holds(r, cell); };
        std::int32_t value = 0;
        // Bits 0 to 3 stand for the rows and bits 4 to 6 for the columns. Hits only in row 0, at
        // columns 0 and 2, give 1 + 16 + 64 = 81.
        int digit = 0;
        for (int row = 0; row < 4; ++row, ++digit) {
            bool any = false;
            for (int col = 0; col < 3; ++col) any = any || hit(cells[static_cast<std::size_t>(row * 3 + col)]);
            if (any) value += 1 << digit;
        }
        // digit is not reset: it goes on from 4, the first bit after the rows.
        for (int col = 0; col < 3; ++col, ++digit) {
            bool any = false;
            for (int row = 0; row < 4; ++row) any = any || hit(cells[static_cast<std::size_t>(row * 3 + col)]);
            if (any) value += 1 << digit;
        }
        return value;
    });
}

}  // namespace
}  // namespace luvaro
