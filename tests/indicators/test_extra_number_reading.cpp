// Which indicators read a draw's extra number, told by what they compute.
#include <gtest/gtest.h>

#include <string>

#include "data/data_globals.h"
#include "indicators/extra_number_reading.h"
#include "indicators/formula_test_draws.h"
#include "support/fc3d_history.h"

namespace luvaro::test {
namespace {

class ExtraNumberReading : public formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        use_ssq_zones();
        fill_ssq_draws(40);
        working_draw_data.SetRecNo(17);
    }
    void TearDown() override {
        has_extra = 0;
        extra_count = 0;
        extra_min = extra_max = 0;
        formula_draws_test::TearDown();
    }
};

TEST_F(ExtraNumberReading, ToldByTheValueNotByTheName) {
    struct row {
        const char* code;
        bool reads;
    };
    const row table[] = {
        {"f_num1", true},                 // 副号一
        {"[q]f_hz", true},                // 副区和值: the one blue
        {"[q]f_aver", true},              // 副区平均值
        {"[q]f_num1zf", true},            // 蓝号振幅: against the last draw's blue
        {"[q]f_num1yl", true},            // 蓝号遗漏: since this blue was last drawn
        {"z_num1+f_num1", true},          // a formula mixing one in
        {"z_hz*100+f_num1%2", true},      // only the blue's parity
        {"(f_num1>15)*1", true},          // only the top blue, 16, changes it
        {"z_num1", false},                // 红号一
        {"z_hz", false},                  // 主区和值
        {"z_kd", false},
        {"z_hz+f_num1*0", false},         // names the blue and ignores it
        {"z_num1+", false},               // does not compile: nothing to tell
        {"", false},
    };
    for (const row& r : table) EXPECT_EQ(indicator_reads_extra_number(r.code), r.reads) << r.code;
}

TEST_F(ExtraNumberReading, InterpreterFormulasToo) {
    EXPECT_TRUE(indicator_reads_extra_number("[q]f_num1+z_num1"));
    EXPECT_FALSE(indicator_reads_extra_number("[q]z_num1+z_num2"));
    EXPECT_FALSE(indicator_reads_extra_number("[q]"));
}

// A formula that reads the blue only for some reds is caught on one of the
// tickets it is tried on.
TEST_F(ExtraNumberReading, ABlueReadOnlyForHighRedsIsSeen) {
    EXPECT_TRUE(indicator_reads_extra_number("(z_num6>30)*f_num1"));
    EXPECT_TRUE(indicator_reads_extra_number("(z_num1<3)*f_num1"));
}

TEST_F(ExtraNumberReading, LeavesTheHistoryAndTheCursorAsTheyWere) {
    ASSERT_TRUE(indicator_reads_extra_number("[q]f_num1yl"));
    EXPECT_EQ(working_draw_data.RecordCount(), 40);
    EXPECT_EQ(working_draw_data.RecNo(), 17);
    EXPECT_EQ(working_draw_data.Record(40).fields[7], 39 % 16 + 1);
}

// The places that ask may do so before a history is read: the omission and
// the swing of the blue are still seen.
TEST_F(ExtraNumberReading, SeenWithoutAHistory) {
    working_draw_data.Clear(false);
    for (const char* code : {"[q]f_num1yl", "[q]f_num1zf", "f_num1"}) EXPECT_TRUE(indicator_reads_extra_number(code)) << code;
    EXPECT_FALSE(indicator_reads_extra_number("z_hz"));
    EXPECT_EQ(working_draw_data.RecordCount(), 0);
}

// A game without extra numbers has no indicator that reads one.
TEST(ExtraNumberReadingDigits, NothingReadsAnExtraNumberOnADigitGame) {
    use_fc3d_game();
    for (const char* code : {"f_num1", "z_num1+f_num1", "z_hz"}) EXPECT_FALSE(indicator_reads_extra_number(code)) << code;
}

}  // namespace
}  // namespace luvaro::test
