#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/draw_text.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

class DrawText : public test::program_folder_test {
protected:
    static void game(std::int32_t lo, std::int32_t hi) {
        main_min = lo;
        main_max = hi;
    }
};

}  // namespace

TEST_F(DrawText, DigitGamesWriteTheirDigitsTogetherAndOtherGamesTheirNumbersApart) {
    struct row {
        std::int32_t lo, hi;
        std::vector<std::int32_t> numbers;
        int mains, extras;
        const char* display;
        const char* file;
    };
    const row rows[] = {
        {0, 9, {2, 9, 6}, 3, 0, "296", "296"},
        {0, 9, {0, 0, 7}, 3, 0, "007", "007"},
        // 双色球: six red numbers of 1..33 and a blue one of 1..16
        {1, 33, {4, 6, 14, 21, 22, 33, 16}, 6, 1, "04 06 14 21 22 33 + 16", "4 6 14 21 22 33 + 16"},
        {1, 33, {1, 5, 12, 20, 28, 33, 7}, 6, 1, "01 05 12 20 28 33 + 07", "1 5 12 20 28 33 + 7"},
        // a lotto game without extra numbers, and one with two of them
        {1, 35, {3, 11, 35}, 3, 0, "03 11 35", "3 11 35"},
        {1, 35, {3, 11, 35, 2, 12}, 3, 2, "03 11 35 + 02 12", "3 11 35 + 2 12"},
        // digits of a game whose range passes 9 are still two-digit numbers
        {1, 33, {1, 2, 3}, 3, 0, "01 02 03", "1 2 3"},
        // a digit game with an extra number writes it apart
        {0, 9, {1, 2, 3, 4}, 3, 1, "01 02 03 + 04", "1 2 3 + 4"},
        // a stray two-digit number in a digit game is not run into its neighbours
        {0, 9, {1, 12, 3}, 3, 0, "01 12 03", "1 12 3"},
        {0, 9, {1, -1, 3}, 3, 0, "01 -1 03", "1 -1 3"},
        {1, 80, {5, 100}, 2, 0, "05 100", "5 100"},
    };
    for (const row& r : rows) {
        game(r.lo, r.hi);
        EXPECT_EQ(format_draw(r.numbers, r.mains, r.extras), r.display) << r.display;
        EXPECT_EQ(format_draw(r.numbers, r.mains, r.extras, draw_text_style::file), r.file) << r.file;
    }
}

TEST_F(DrawText, OnlyTheNumbersThatExistAreWritten) {
    game(1, 33);
    const std::vector<std::int32_t> five{4, 6, 14, 21, 22};
    EXPECT_EQ(format_draw(five, 6, 1), "04 06 14 21 22 +");
    EXPECT_EQ(format_draw(five, 3, 0), "04 06 14");
    EXPECT_EQ(format_draw({}, 3, 0), "");
    game(0, 9);
    EXPECT_EQ(format_draw(five, 2, 0), "46");
}
