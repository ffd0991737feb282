#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "shell/number_counter.h"

using namespace luvaro;

namespace {

using lines = std::vector<std::string>;

std::string all_values(int lo, int hi) {
    std::string s;
    for (int v = lo; v <= hi; ++v) s += std::to_string(v) + ",";
    return s;
}

}  // namespace

TEST(NumberCounter, CountsOneTwoTwoThreeOverZeroToNine) {
    EXPECT_EQ(count_number_frequencies("1 2 2 3", "0", "9", false),
              (lines{"======一共4次，平均0次=====", "共0次:0,4,5,6,7,8,9,", "共1次:1,3,", "共2次:2,"}));
}

TEST(NumberCounter, AnEmptyTextListsEveryValueUnderCountZero) {
    EXPECT_EQ(count_number_frequencies("", "0", "9", false), (lines{"======一共0次，平均0次=====", "共0次:" + all_values(0, 9)}));
    EXPECT_EQ(count_number_frequencies("  \r\n\t\r\n", "3", "5", false), (lines{"======一共0次，平均0次=====", "共0次:3,4,5,"}));
}

TEST(NumberCounter, ANumberOutsideTheRangeCountsButIsNotListed) {
    // 7 three times and 20 once, range 5..7: total 4, average 4/3 = 1; the
    // counts run from 0 to 3, and count 1 (only 20 has it) lists nothing.
    EXPECT_EQ(count_number_frequencies("7 7\n20  7", "5", "7", false),
              (lines{"======一共4次，平均1次=====", "共0次:5,6,", "共1次:", "共2次:", "共3次:7,"}));
}

TEST(NumberCounter, LinesSplitAtBlanksTabsAndQuotesAndTwoDigitValuesForLottoGames) {
    EXPECT_EQ(count_number_frequencies(" 01\t\"2\"   10\r\n\r\n 2 ", "1", "3", true),
              (lines{"======一共4次，平均1次=====", "共0次:03,", "共1次:01,", "共2次:02,"}));
    EXPECT_EQ(split_counter_line("a  \"b c\"d\te"), (lines{"a", "b cd", "e"}));
}

TEST(NumberCounter, BadTextAndBadRangesAreRefusedWithTheirErrors) {
    EXPECT_THROW(count_number_frequencies("1 x 3", "0", "9", false), convert_error);
    EXPECT_THROW(count_number_frequencies("1 2.5", "0", "9", false), convert_error);
    EXPECT_THROW(count_number_frequencies("\"1 2\"", "0", "9", false), convert_error);
    EXPECT_THROW(count_number_frequencies("1", "a", "9", false), convert_error);
    EXPECT_THROW(count_number_frequencies("1001", "0", "9", false), range_error);
    EXPECT_THROW(count_number_frequencies("-1", "0", "9", false), range_error);
    EXPECT_THROW(count_number_frequencies("1", "0", "1001", false), range_error);
    // hi = lo - 1 would divide by zero; any hi below lo is refused with a message.
    for (const char* hi : {"4", "0"}) {
        try {
            count_number_frequencies("1", "5", hi, false);
            ADD_FAILURE() << "hi " << hi << " was accepted";
        } catch (const range_error& e) {
            EXPECT_STREQ(e.what(), counter_range_text);
        }
    }
    EXPECT_EQ(count_number_frequencies("1000 1000", "1000", "1000", false),
              (lines{"======一共2次，平均2次=====", "共0次:", "共1次:", "共2次:1000,"}));
}
