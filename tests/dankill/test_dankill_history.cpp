// The backtests over the shipped histories: the kill panel from the first of
// the 8,729 福彩3D draws and the group base panel on the 7,362 排列三 draws,
// each checked against a plain loop written here (by hand from the digits,
// or the formula evaluated period by period for the random formulas), and
// the history left exactly as it was by a run, an error and a stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "dankill/dankill_kernels.h"
#include "data/data_globals.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/ranking_routines.h"
#include "history_probe.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using test::per_period;
using test::take_snapshot;
using snapshot = test::history_snapshot;

// Fixture for runs on the real draw files. It opens none by itself: each test calls open first,
// and the draws then sit in the global table that run_panel and the expected values both read.
class ShippedHistories : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        test::use_fc3d_game();
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE, so that nothing runs on a history that did not
    // load.
    void open(const char* file) {
        working_draw_data.SetFileName(test::shipped_file(file));
        ASSERT_TRUE(working_draw_data.Open());
    }
};

TEST_F(ShippedHistories, KillPanelFromTheFirstDrawEqualsAPlainLoop) {
    ASSERT_NO_FATAL_FAILURE(open("database/basedata0.rec"));
    const std::int32_t count = working_draw_data.RecordCount();
    ASSERT_EQ(count, 8729);
    // The position is moved before the snapshot is taken; moved afterwards, it would make the
    // comparison depend on the test's own step.
    working_draw_data.SetRecNo(100);
    const snapshot before = take_snapshot();

    // The fixed seed starts the generator the same way on each run, so a failing formula can be
    // met again.
    std::mt19937 gen(4711);
    std::vector<std::string> formulas{"ref(z_hw,1)", "(z_num1+z_num2)%10"};
    // Ten random formulas and the two above make twelve, the 12 in the column numbers further
    // down.
    for (int i = 0; i < 10; ++i) formulas.push_back(RandomFormula(0, 9, gen));

    // Expected values: the first two by hand from the digits, the random ones
    // period by period.
    const auto digit = [](std::int32_t r, int p) { return working_draw_data.Record(r).fields[static_cast<std::size_t>(p)]; };
    std::vector<std::vector<std::int32_t>> expected(formulas.size());
    expected[0] = per_period(formulas[0]);  // record 1 reads before the history: as the engine defines it
    // Record r takes the digit sum of draw r-1, modulo 10, so after 4 6 8 it expects 8. The loop
    // runs to count + 1 because the forecast also has a draw before it; records count from 1 and
    // the vector from 0.
    for (std::int32_t r = 2; r <= count + 1; ++r)
        expected[0][static_cast<std::size_t>(r - 1)] = (digit(r - 1, 1) + digit(r - 1, 2) + digit(r - 1, 3)) % 10;
    for (std::int32_t r = 1; r <= count; ++r) expected[1].push_back((digit(r, 1) + digit(r, 2)) % 10);
    // On the forecast row every digit reads as 0, so the sum of the first two is 0.
    expected[1].push_back(0);
    for (std::size_t i = 2; i < formulas.size(); ++i) expected[i] = per_period(formulas[i]);

    panel_run_input in;
    in.kind = panel_kind::hmsh;
    in.formulas = formulas;
    in.start_issue = std::to_string(working_draw_data.Record(1).fields[0]);
    // An observer without callbacks never asks for a stop, so an empty result here would be a
    // failure.
    const std::optional<panel_run_result> r = run_panel(in, run_observer{});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(take_snapshot(), before);
    ASSERT_EQ(r->issues, count);
    ASSERT_EQ(r->values.size(), formulas.size());
    for (std::size_t i = 0; i < formulas.size(); ++i) EXPECT_EQ(r->values[i], expected[i]) << formulas[i];

    std::vector<std::int32_t> rights(formulas.size(), 0);
    // The extra round j == count is the forecast: it has a kill list but no draw to judge it by,
    // so draw stays empty and nothing is counted.
    for (std::int32_t j = 0; j <= count; ++j) {
        std::string draw;
        if (j < count)
            for (int p = 1; p <= 3; ++p) draw += std::to_string(digit(j + 1, p));
        // A set gives what the list shows, each killed value once and in rising order.
        std::set<std::int32_t> killed;
        std::int32_t wrong = 0;
        std::string wrong_numbers;
        std::set<std::int32_t> wrongly_killed;
        for (std::size_t i = 0; i < formulas.size(); ++i) {
            const std::int32_t v = expected[i][static_cast<std::size_t>(j)];
            killed.insert(v);
            if (j == count) continue;
            // A kill is wrong when its digit occurs in the draw, at whatever place: 5 is wrong on
            // 055, 4 is right.
            if (draw.find(std::to_string(v)) != std::string::npos) {
                // Formulas are counted one by one but numbers once: two formulas killing 5 on 055
                // give a count of 2 and the text "5,".
                ++wrong;
                wrongly_killed.insert(v);
            } else {
                ++rights[i];
            }
        }
        std::string list;
        for (std::int32_t v : killed) {
            list += ' ';
            list += std::to_string(v);
        }
        ASSERT_EQ(r->lists[static_cast<std::size_t>(j)], list) << "row " << j + 1;
        if (j == count) break;
        // Row 0 is the header, hence j + 1. Twelve formulas fill columns 3 to 14 and the list
        // column 15, so the wrong count stands in 16 and the wrongly killed numbers in 19.
        ASSERT_EQ(r->grid.at(j + 1, 12 + 4), std::to_string(wrong)) << "row " << j + 1;
        std::string wrong_text;
        for (std::int32_t v : wrongly_killed) {
            wrong_text += std::to_string(v);
            wrong_text += ',';
        }
        ASSERT_EQ(r->grid.at(j + 1, 12 + 7), wrong ? wrong_text : "") << "row " << j + 1;
    }
    EXPECT_EQ(r->rights, rights);
    // Below the issues come the forecast row, a second header and then the accuracy row, which is
    // count + 3. The divisor is count, without the forecast.
    for (std::size_t i = 0; i < formulas.size(); ++i)
        EXPECT_EQ(r->grid.at(count + 3, static_cast<int>(i) + 3), accuracy_text(rights[i], count));
}

TEST_F(ShippedHistories, GroupBaseOnTheArrangeThreeDrawsEqualsAPlainLoop) {
    ASSERT_NO_FATAL_FAILURE(open("database/basedata1.rec"));
    const std::int32_t count = working_draw_data.RecordCount();
    ASSERT_EQ(count, 7362);
    // The loop below reads zx_numbers itself, so the table must be filled before that.
    ensure_group_tables();
    // The values are positions in the group table, not numbers to bet. The first formula stays
    // within 1 to 10, while the last gives 0, 100 and so on to 900, so positions that name nothing
    // occur too.
    const std::vector<std::string> formulas{"ref(z_hw,1)+1", "z_num1*10+z_num2+1", "ref(z_hz,2)*8", "z_num3*100"};
    const snapshot before = take_snapshot();
    panel_run_input in;
    in.kind = panel_kind::ddtj;
    in.ddtj_type = 3;  // 组选
    in.formulas = formulas;
    in.start_issue = std::to_string(working_draw_data.Record(1).fields[0]);
    const std::optional<panel_run_result> r = run_panel(in, run_observer{});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(take_snapshot(), before);

    std::vector<std::int32_t> rights(formulas.size(), 0);
    std::int32_t hits = 0;
    for (std::int32_t j = 0; j < count; ++j) {
        const auto& f = working_draw_data.Record(j + 1).fields;
        // A group bet ignores order, so the digits are sorted before they are joined: 3 1 2
        // becomes 123 and 5 0 5 becomes 055, held as 55.
        std::array<std::int32_t, 3> d{f[1], f[2], f[3]};
        std::sort(d.begin(), d.end());
        const std::int32_t sorted = d[0] * 100 + d[1] * 10 + d[2];
        bool hit = false;
        for (std::size_t i = 0; i < formulas.size(); ++i) {
            const std::int32_t v = r->values[i][static_cast<std::size_t>(j)];
            // Only 1 to 220 are positions in the table, as three digits in rising order with
            // repeats allowed make 220 groups. The test must come before the table is indexed.
            const bool named = v >= 1 && v <= 220;
            if (named && zx_numbers[static_cast<std::size_t>(v)] == sorted) {
                ++rights[i];
                hit = true;
            }
            std::string cell;
            if (named) {
                cell = std::to_string(zx_numbers[static_cast<std::size_t>(v)]);
                // The table holds plain integers, so 55 is padded to 055. A value that names
                // nothing leaves the cell empty.
                cell.insert(0, 3 - cell.size(), '0');
                if (zx_numbers[static_cast<std::size_t>(v)] == sorted) cell += "    正确";
            }
            // Formula cells start at column 4 because column 3 says whether the row was hit at
            // all.
            ASSERT_EQ(r->grid.at(j + 1, static_cast<int>(i) + 4), cell) << "row " << j + 1 << " formula " << i + 1;
        }
        // A draw counts once here however many formulas named it, while rights counts each
        // formula.
        hits += hit;
        ASSERT_EQ(r->grid.at(j + 1, 3), hit ? "是" : "否") << "row " << j + 1;
    }
    // The values by hand for the formulas without ref.
    for (std::int32_t j = 0; j < count; ++j) {
        const auto& f = working_draw_data.Record(j + 1).fields;
        ASSERT_EQ(r->values[1][static_cast<std::size_t>(j)], f[1] * 10 + f[2] + 1);
        ASSERT_EQ(r->values[3][static_cast<std::size_t>(j)], f[3] * 100);
    }
    EXPECT_EQ(r->rights, rights);
    // Without one hit, the marks and the 是 cells above would have gone untested.
    EXPECT_GT(hits, 0);
}

TEST_F(ShippedHistories, AnErrorAndAStopLeaveTheHistoryAsFound) {
    ASSERT_NO_FATAL_FAILURE(open("database/basedata0.rec"));
    working_draw_data.SetRecNo(4321);
    const snapshot before = take_snapshot();
    panel_run_input in;
    in.kind = panel_kind::hmsh;
    // One formula fails only on some draws, one does not compile and one divides by zero
    // throughout, so a run meets all three kinds together.
    in.formulas = {"100/(z_num1-z_num2)", "nosuch(", "[q]z_num1/0"};
    in.start_issue = std::to_string(working_draw_data.Record(1).fields[0]);
    const std::optional<panel_run_result> failed = run_panel(in, run_observer{});
    // Formula errors do not empty the result as a stop does; they are reported inside it.
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->error_number, 3);
    EXPECT_EQ(take_snapshot(), before);
    // Where z_num1 = z_num2 the first formula gives no value, elsewhere its value.
    for (std::int32_t r = 1; r <= 8729; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        // The equal case is sorted out first, as the test's own division would fail too. Division
        // cuts toward zero: digits 1 and 4 give 100 / -3 = -33.
        const std::int32_t want = f[1] == f[2] ? no_value : 100 / (f[1] - f[2]);
        ASSERT_EQ(failed->values[0][static_cast<std::size_t>(r - 1)], want) << r;
    }
    int reports = 0;
    run_observer stop;
    stop.progress = [&](std::int64_t, std::int64_t) { ++reports; };
    // The stop is asked for only after the fourth progress report, so the run is broken off under
    // way and not before it starts.
    stop.stop_requested = [&] { return reports > 3; };
    in.formulas = {"z_num1", "[q]z_num2", "z_num3", "z_hz"};
    // Kind and start issue are kept from the first run. An empty result is the sign of a stop, and
    // the history must then match the same snapshot.
    EXPECT_FALSE(run_panel(in, stop).has_value());
    EXPECT_EQ(take_snapshot(), before);
}

}  // namespace
}  // namespace luvaro
