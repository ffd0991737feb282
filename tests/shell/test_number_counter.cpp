/*
 * Checks the counter that takes a text of numbers and a value range given as strings, and reports
 * how often the values of the range occur. A report opens with the total and the average per
 * value. One line per count follows, from the lowest count a value of the range has up to the
 * highest, and counts in between that no value has keep an empty line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "shell/number_counter.h"

using namespace luvaro;

namespace {

using lines = std::vector<std::string>;

// Puts a comma after the last value too, as the report does: 0 to 2 gives "0,1,2,". One-digit
// values are not padded, so it matches reports made with the last argument false.
std::string all_values(int lo, int hi) {
    std::string s;
    for (int v = lo; v <= hi; ++v) s += std::to_string(v) + ",";
    return s;
}

}  // namespace

TEST(NumberCounter, CountsOneTwoTwoThreeOverZeroToNine) {
    // 4 numbers over the 10 values 0..9: 0.4 on average
    EXPECT_EQ(count_number_frequencies("1 2 2 3", "0", "9", false),
              (lines{"======一共4次，平均0.4次=====", "共0次:0,4,5,6,7,8,9,", "共1次:1,3,", "共2次:2,"}));
}

TEST(NumberCounter, SevenNumbersOverZeroToNineAverageSevenTenths) {
    EXPECT_EQ(count_number_frequencies("1 2 3\n4 5 6 7", "0", "9", false),
              (lines{"======一共7次，平均0.7次=====", "共0次:0,8,9,", "共1次:1,2,3,4,5,6,7,"}));
}

TEST(NumberCounter, TheAverageIsWholeOrHasItsDecimals) {
    struct row {
        std::int64_t total, values;
        const char* text;
    };
    // 1999/1000 keeps a third decimal, since two would round it to a whole 2, and 1/300 goes to
    // four so that it does not read as 0.
    const row rows[] = {
        {0, 10, "0"},    {6, 3, "2"},       {7, 10, "0.7"},   {4, 3, "1.33"},  {2, 3, "0.67"},
        {10, 4, "2.5"},  {1, 1001, "0.001"}, {1, 300, "0.0033"}, {1999, 1000, "1.999"}, {2002, 1001, "2"},
    };
    for (const row& r : rows) EXPECT_EQ(average_text(r.total, r.values), r.text) << r.total << "/" << r.values;
}

TEST(NumberCounter, AnEmptyTextListsEveryValueUnderCountZero) {
    EXPECT_EQ(count_number_frequencies("", "0", "9", false), (lines{"======一共0次，平均0次=====", "共0次:" + all_values(0, 9)}));
    EXPECT_EQ(count_number_frequencies("  \r\n\t\r\n", "3", "5", false), (lines{"======一共0次，平均0次=====", "共0次:3,4,5,"}));
}

TEST(NumberCounter, ANumberOutsideTheRangeDoesNotCount) {
    // 7 three times and 20 once, range 5..7: total 3 (20 is outside), average
    // 3/3 = 1; the counts of 5..7 run from 0 to 3.
    EXPECT_EQ(count_number_frequencies("7 7\n20  7", "5", "7", false),
              (lines{"======一共3次，平均1次=====", "共0次:5,6,", "共1次:", "共2次:", "共3次:7,"}));
    // 20 four times and 5 once, range 5..7: total 1, average 1/3; the counts
    // of 5..7 are 1, 0 and 0, so no line for 20's count 4.
    EXPECT_EQ(count_number_frequencies("20 20 20 20 5", "5", "7", false),
              (lines{"======一共1次，平均0.33次=====", "共0次:6,7,", "共1次:5,"}));
}

TEST(NumberCounter, LinesSplitAtBlanksTabsAndQuotesAndTwoDigitValuesForLottoGames) {
    // 01 and the quoted 2 count as 1 and 2, while 10 lies outside 1..3: the total is 3 and the
    // average 3/3 = 1.
    EXPECT_EQ(count_number_frequencies(" 01\t\"2\"   10\r\n\r\n 2 ", "1", "3", true),
              (lines{"======一共3次，平均1次=====", "共0次:03,", "共1次:01,", "共2次:02,"}));
    // The quotes are dropped but keep the blank between b and c, and the d right after them joins
    // the same piece.
    EXPECT_EQ(split_counter_line("a  \"b c\"d\te"), (lines{"a", "b cd", "e"}));
}

TEST(NumberCounter, BadTextAndBadRangesAreRefusedWithTheirErrors) {
    EXPECT_THROW(count_number_frequencies("1 x 3", "0", "9", false), convert_error);
    EXPECT_THROW(count_number_frequencies("1 2.5", "0", "9", false), convert_error);
    EXPECT_THROW(count_number_frequencies("\"1 2\"", "0", "9", false), convert_error);
    EXPECT_THROW(count_number_frequencies("1", "a", "9", false), convert_error);
    // A number merely outside the asked range is left out, but one below 0 or above 1000 is an
    // error.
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
    // The lowest count here is 2, so no lines for 0 and 1 come before it; 1000 itself is still
    // accepted.
    EXPECT_EQ(count_number_frequencies("1000 1000", "1000", "1000", false),
              (lines{"======一共2次，平均2次=====", "共2次:1000,"}));
}
