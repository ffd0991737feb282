/*
 * Pins down the text helpers for draw data: padding numbers and texts, finding digit runs, and
 * turning typed text into numbers. The readers differ in strictness: digit_runs and
 * parse_number_list step over foreign characters, while exact_int32 refuses a text that is not one
 * number from end to end. They also differ in how they fail, parse_number_list by exception and
 * exact_int32 by an empty optional. The helpers share no state, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "data/text_routines.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// The length of the text decides, with the minus sign counted: "-5" already has two characters and
// gets no zero.
TEST(format_two_digits, PadsOnlyOneCharacterTexts) {
    EXPECT_EQ(format_two_digits(5), "05");
    EXPECT_EQ(format_two_digits(0), "00");
    EXPECT_EQ(format_two_digits(12), "12");
    EXPECT_EQ(format_two_digits(123), "123");
    EXPECT_EQ(format_two_digits(-5), "-5");
    EXPECT_EQ(format_two_digits(-12), "-12");
}

// The last argument chooses blanks (true) or zeros (false) as the fill. Filling goes in front of
// the finished text, sign included, so -5 at width 4 becomes "00-5". A text that is too long loses
// its left end, 12345 at width 3 giving "345", and a width of zero or less leaves nothing.
TEST(format_number_width, KeepsTheRightmostWidthCharacters) {
    EXPECT_EQ(format_number_width(7, 3, false), "007");
    EXPECT_EQ(format_number_width(12345, 3, false), "345");
    EXPECT_EQ(format_number_width(7, 3, true), "  7");
    EXPECT_EQ(format_number_width(42, 2, true), "42");
    EXPECT_EQ(format_number_width(-5, 4, false), "00-5");
    EXPECT_EQ(format_number_width(9, 0, false), "");
    EXPECT_EQ(format_number_width(9, -2, false), "");
}

// The last argument puts the fill after the text when true and before it when false. Unlike
// format_number_width, a text wider than asked comes back whole: "abc" at width 2 stays "abc".
TEST(pad_text, AddsTheFillOncePerMissingCharacter) {
    EXPECT_EQ(pad_text("7", "0", 3, false), "007");
    EXPECT_EQ(pad_text("7", "0", 3, true), "700");
    EXPECT_EQ(pad_text("abc", "0", 2, false), "abc");
    EXPECT_EQ(pad_text("abc", "0", 3, true), "abc");
    // A longer fill overshoots: two missing characters, two fills.
    EXPECT_EQ(pad_text("x", "ab", 3, false), "ababx");
    EXPECT_EQ(pad_text("", "-", 4, true), "----");
    // A Chinese character takes two columns, as in the GBK text files.
    EXPECT_EQ(pad_text("期", " ", 4, true), "期  ");
}

// A result of 0 means the text is none of the choices. The bare "36" gives 0 too, so a caller has
// to pass the whole label and not just its number.
TEST(period_count_from_text, KnowsTheFiveChoices) {
    EXPECT_EQ(period_count_from_text("显示36期"), 36);
    EXPECT_EQ(period_count_from_text("显示45期"), 45);
    EXPECT_EQ(period_count_from_text("显示54期"), 54);
    EXPECT_EQ(period_count_from_text("显示60期"), 60);
    EXPECT_EQ(period_count_from_text("显示66期"), 66);
    EXPECT_EQ(period_count_from_text("显示30期"), 0);
    EXPECT_EQ(period_count_from_text("36"), 0);
    EXPECT_EQ(period_count_from_text(""), 0);
}

// A bet reader takes a run as long as it stands: a year stays one run.
TEST(digit_runs, SplitsAtEveryCharacterThatIsNoAsciiDigit) {
    using runs = std::vector<std::string_view>;
    const struct {
        const char* text;
        // These are views, but string_view compares characters and not addresses, so runs cut from
        // the text can equal these separate literals.
        runs expected;
    } cases[] = {
        {"2026年第222期 推荐 共3注", {"2026", "222", "3"}},
        {"3-9-1", {"3", "9", "1"}},
        {"415", {"415"}},
        {" 04 06,14\t33+16\r\n", {"04", "06", "14", "33", "16"}},
        {"abc", {}},
        {"", {}},
        {"１２３", {}},  // full-width digits are not the bet digits
    };
    for (const auto& c : cases) EXPECT_EQ(digit_runs(c.text), c.expected) << c.text;
}

TEST(swap_ints, ExchangesTheValues) {
    std::int32_t a = 3, b = -8;
    swap_ints(a, b);
    EXPECT_EQ(a, -8);
    EXPECT_EQ(b, 3);
}

// Returns the values as the parser left them, cut to the count it stored in
// number_list_count_slot. The list starts out full of -77, so a slot that is counted but not
// written shows up in the comparison. Exceptions pass through to the caller, which the range and
// conversion tests rely on.
std::vector<std::int32_t> parsed(const std::string& text) {
    number_list out;
    out.fill(-77);
    parse_number_list(text, out);
    const auto n = out[number_list_count_slot];
    return {out.begin(), out.begin() + n};
}

struct parse_case {
    std::string text;
    std::vector<std::int32_t> values;
};

class parse_number_list_cases : public ::testing::TestWithParam<parse_case> {};

TEST_P(parse_number_list_cases, Reads) { EXPECT_EQ(parsed(GetParam().text), GetParam().values); }

// A range mark is tied to the place of the number before it. In "1,3-5" it follows the second
// number, so the second and third smallest, 3 and 5, are joined and 4 is filled in. "5-3" sorts to
// 3 and 5 and gives 3, 4, 5. "2-2" has nothing between its ends and keeps both. A mark before the
// first number, as in "-4", joins nothing and makes no negative number.
INSTANTIATE_TEST_SUITE_P(
    Cases, parse_number_list_cases,
    ::testing::Values(parse_case{"01 02 10", {1, 2, 10}},          //
                      parse_case{"5-3", {3, 4, 5}},                //
                      parse_case{"3-7", {3, 4, 5, 6, 7}},          //
                      parse_case{"1,3-5", {1, 3, 4, 5}},           //
                      parse_case{"", {}},                          //
                      parse_case{"   ", {}},                       //
                      parse_case{"8，2，5", {2, 5, 8}},            // full-width comma
                      parse_case{"8a2b5", {2, 5, 8}},              // letters separate
                      parse_case{"１2", {2}},                      // a full-width digit is no digit
                      parse_case{"  7  ", {7}},                    //
                      parse_case{"4 4", {4, 4}},                   // duplicates stay
                      parse_case{"2-2", {2, 2}},                   //
                      parse_case{"1-3,6-8", {1, 2, 3, 6, 7, 8}},   //
                      parse_case{"9-", {9}},                       // nothing after the range
                      parse_case{"-4", {4}},                       //
                      // Ranges follow the sorted order: the mark after "9" (the
                      // first number) joins the first and second smallest, 1 and 5.
                      parse_case{"9-5 1", {1, 2, 3, 4, 5, 9}}));

TEST(parse_number_list, TwoThousandOneValuesFitOneMoreIsARangeError) {
    EXPECT_EQ(parsed("1-2001").size(), 2001u);
    EXPECT_THROW(parsed("1-2002"), range_error);
    // A huge range stops at the capacity instead of running through it.
    EXPECT_THROW(parsed("0-2000000000"), range_error);

    // The limit also holds without a range: 2002 separate numbers are one more than the list
    // takes.
    std::string many;
    for (int i = 0; i < 2002; ++i) many += "1 ";
    EXPECT_THROW(parsed(many), range_error);
}

// The value decides and not the number of digits: a long row of leading zeros still reads as 12,
// while 2147483648, one above the 32-bit maximum, throws.
TEST(parse_number_list, ANumberTooLargeIsAConversionError) {
    EXPECT_EQ(parsed("2147483647"), std::vector<std::int32_t>{2147483647});
    EXPECT_EQ(parsed("0000000000000000000012"), std::vector<std::int32_t>{12});
    EXPECT_THROW(parsed("2147483648"), convert_error);
}

// The 99 stands for the count of an earlier parse; an empty text has to overwrite it, or a caller
// would read old slots as values.
TEST(parse_number_list, SetsTheCountEvenForAnEmptyText) {
    number_list out;
    out[number_list_count_slot] = 99;
    parse_number_list("", out);
    EXPECT_EQ(out[number_list_count_slot], 0);
}

// One leading minus and leading zeros are accepted; blanks, a plus sign, letters and a decimal
// point are not. Both ends of the 32-bit range are covered: -2147483648 is read, 2147483648 gives
// no value instead of an exception.
TEST(exact_int32, TheWholeTextMustBeOneNumber) {
    struct row {
        const char* text;
        std::optional<std::int32_t> value;
    };
    const row rows[] = {
        {"0", 0},           {"12", 12},          {"-7", -7},          {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"", std::nullopt}, {"-", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt},
        {"+5", std::nullopt}, {"1a", std::nullopt}, {"2147483648", std::nullopt}, {"3.0", std::nullopt},
    };
    for (const row& r : rows) EXPECT_EQ(exact_int32(r.text), r.value) << '"' << r.text << '"';
}

}  // namespace
}  // namespace luvaro
