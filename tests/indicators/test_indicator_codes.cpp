// Indicator codes: the plain codes and their values, the derived measures
// (omission, omission amplitude, amplitude) and the prime and tail-class
// tests, with values worked out by hand from small histories.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "indicators/builtin_indicators.h"
#include "indicators/formula_test_draws.h"
#include "indicators/identifiers.h"
#include "indicators/indicator_codes.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// The plain codes: identifiers and code-only routines, line sums and
// differences, tails, then the omission, omission-amplitude and amplitude
// families of the fifteen bases, and z_ylhzzf.
std::vector<std::string> plain_code_list() {
    std::vector<std::string> codes = {
        "z_hw", "z_num1", "z_num2", "z_num3", "z_num4", "z_num5", "z_num6", "z_num7", "z_hz", "z_wh", "z_jshe",
        "z_oshe", "z_zshe", "z_hshe", "z_dxqdshe", "z_dxqxshe", "z_dzxqdshe", "z_dzxqzshe", "z_dzxqxshe",
        "z_c3yshe", "z_c4yshe", "z_c5yshe", "z_0lhe", "z_1lhe", "z_2lhe", "z_gwhe", "z_xjhe", "z_djhe", "z_xohe",
        "z_dohe", "z_xzhe", "z_dzhe", "z_xhhe", "z_dhhe", "z_pd", "z_sd", "z_aver", "z_dsgs", "z_jsgs", "z_zsgs",
        "z_cmgs", "z_lmzs", "z_nmzs", "z_wzgs", "z_ac", "z_zdjj", "z_zxjj", "z_jjgs", "z_gwgs", "z_jhlx", "z_ohlx",
        "z_zhlx", "z_hhlx", "z_maxlh", "z_c3y0", "z_c3y1", "z_c3y2", "z_c4y0", "z_c4y1", "z_c4y2", "z_c4y3",
        "z_c5y0", "z_c5y1", "z_c5y2", "z_c5y3", "z_c5y4", "z_lwr_lmgs", "z_lwr_wmgs", "z_lwr_rmgs",
        "z_whlwr_lmgs_0", "z_whlwr_wmgs_0", "z_whlwr_rmgs_0", "z_whlwr_lmgs_1", "z_whlwr_wmgs_1", "z_whlwr_rmgs_1",
        "z_ylhz", "z_num1yl_toall", "z_num2yl_toall", "z_num3yl_toall", "z_num4yl_toall", "z_num5yl_toall",
        "z_num6yl_toall", "z_num7yl_toall", "f_num1", "f_num2", "z_3fq_1qgs", "z_3fq_2qgs", "z_3fq_3qgs", "f_aver",
        "f_pd", "f_hz", "f_cz", "test",
        "xh21", "xh32", "xh43", "xh54", "xh65", "xh76", "xh31", "xh42", "xh53", "xh64", "xh75", "xh41", "xh52",
        "xh63", "xh74", "xh51", "xh62", "xh61", "xh73", "xh72", "xh71",
        "xc21", "xc32", "xc43", "xc54", "xc65", "xc76", "xc31", "xc42", "xc53", "xc64", "xc75", "xc41", "xc52",
        "xc63", "xc74", "xc51", "xc62", "xc61", "xc73", "xc72", "xc71",
        "z_num1_w", "z_num2_w", "z_num3_w", "z_num4_w", "z_num5_w", "z_num6_w", "z_num7_w",
        "z_ylhzzf",
    };
    // Fifteen bases times three suffixes add 45 codes to the 143 written out above, which gives
    // the 188 the count test expects. A new base or suffix changes that total.
    for (const char* base : {"z_num1", "z_num2", "z_num3", "z_num4", "z_num5", "z_num6", "z_num7", "z_pd", "z_sd",
                             "z_aver", "z_hz", "z_wh", "z_hw", "f_num1", "f_num2"})
        for (const char* suffix : {"yl", "ylzf", "zf"}) codes.push_back(std::string(base) + suffix);
    return codes;
}

// The tests share the global working_draw_data. set_draw and set_draws leave the cursor on the
// last record, so a test that wants an earlier period has to call SetRecNo afterwards.
class indicator_codes_test : public test::formula_draws_test {};

TEST_F(indicator_codes_test, line_sums_and_differences_of_draw_3_8_5) {
    // The numbers go into fields 1 to 3. The two digits of a line code name fields, the higher one
    // first: xh21 is 8 + 3 = 11, and xc21 is 8 - 3 = 5. The order matters for the sign, as xc32 is
    // 5 - 8 = -3.
    set_draw({3, 8, 5});
    struct expected {
        const char* code;
        std::int32_t value;
    };
    const expected cases[] = {
        {"xh21", 11}, {"xc21", 5}, {"xc32", -3}, {"xh31", 8}, {"xc31", 2}, {"xh32", 13},
    };
    for (const expected& e : cases) EXPECT_EQ(indicator_value(e.code), e.value) << e.code;
}

TEST_F(indicator_codes_test, line_codes_read_positions_above_the_play_way_as_written) {
    set_draw({3, 8, 5});
    // The draw has only three numbers, yet fields 6 and 7 can be filled and read: xh76 is 9 + 4
    // and xc71 is 9 - 3, with the 3 coming from the draw itself.
    set_field(6, 4);
    set_field(7, 9);
    EXPECT_EQ(indicator_value("xh76"), 13);
    EXPECT_EQ(indicator_value("xc76"), 5);
    EXPECT_EQ(indicator_value("xc71"), 6);
    EXPECT_EQ(indicator_value("xh54"), 0);  // fields 4 and 5 are empty
}

TEST_F(indicator_codes_test, a_line_sum_beyond_32_bits_raises) {
    // The sum 4000000000 passes the upper 32-bit limit of 2147483647, and field 3 minus field 2 is
    // -4000000000, below the lower one. Both ends must raise instead of wrapping round.
    set_draw({2000000000, 2000000000, -2000000000});
    EXPECT_THROW(indicator_value("xh21"), overflow_error);
    EXPECT_THROW(indicator_value("xc32"), overflow_error);
}

TEST_F(indicator_codes_test, tails_and_the_scratch_field) {
    use_game(3, 1, 33);
    set_draw({23, 17, 9});
    // The code test hands back field 10 unchanged, while the _w codes keep the last digit of their
    // number, so 23 gives 3.
    set_field(10, 42);
    EXPECT_EQ(indicator_value("z_num1_w"), 3);
    EXPECT_EQ(indicator_value("z_num2_w"), 7);
    EXPECT_EQ(indicator_value("z_num3_w"), 9);
    EXPECT_EQ(indicator_value("test"), 42);
}

TEST_F(indicator_codes_test, texts_that_are_no_code_give_minus_999) {
    set_draw({1, 2, 3});
    // Matching is exact in case, blanks and length. For line codes the first digit must be greater
    // than the second and at most 7, which rules out xh22, xh12 and xc81.
    for (const char* text : {"", "Z_HZ", " z_hz", "z_hz ", "z_hz1", "xh22", "xh12", "xc81", "z_num8_w", "nothing"})
        EXPECT_EQ(indicator_value(text), unknown_code_value) << '"' << text << '"';
    // A combined code is a code: the draw 1, 2, 3 has 1 and 2 in the first of
    // three zones of 0..9 (0..2).
    EXPECT_EQ(indicator_value("c_fq_0_3_1"), 2);
}

TEST_F(indicator_codes_test, compiler_identifiers_that_are_no_codes) {
    set_draw({1, 2, 3});
    // A known code answers first, 1 + 2 + 3 = 6, so the unknown results below come from the names
    // and not from a draw that failed to load.
    EXPECT_EQ(indicator_value("z_hz"), 6);
    for (const char* name :
         {"zqs", "jgf", "z_kd", "z_zds", "z_zxs", "z_zjs", "z_dxhm", "z_zxhm", "z_js", "z_wjh", "z_fwjh", "z_jwh",
          "z_ymgs", "z_c3ys", "z_c4ys", "z_c6ys", "z_c7ys", "z_c8ys", "z_c9ys", "z_dxmj", "z_zxmj", "z_dds",
          "z_twycgs", "z_szycgs", "z_xlgs", "z_zxlgs", "z_yxlgs", "z_num1wsyl_toall", "z_num2wsyl_toall",
          "z_num3wsyl_toall", "z_num4wsyl_toall", "z_num5wsyl_toall", "z_num6wsyl_toall", "z_num7wsyl_toall",
          "f_num1yl_toall", "f_num2yl_toall"})
        EXPECT_EQ(indicator_value(name), unknown_code_value) << name;
}

TEST_F(indicator_codes_test, all_188_plain_codes_are_known) {
    // The last argument gives the game two extra numbers, so each draw below has five values and
    // the f_ codes find theirs in fields 4 and 5.
    use_game(3, 0, 9, 2);
    set_draws({{1, 2, 3, 4, 5}, {6, 7, 8, 1, 2}, {3, 5, 9, 7, 7}});
    const std::vector<std::string> codes = plain_code_list();
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 188u);
    for (const std::string& code : codes) {
        // A known code whose real value happened to be -999 would fail here too, so the draws must
        // stay small enough that no measure reaches it.
        EXPECT_NE(indicator_value(code), unknown_code_value) << code;
        // The derived codes step to earlier records while they work. One that failed to return
        // would make the codes after it read another period.
        EXPECT_EQ(working_draw_data.RecNo(), 3) << code;
    }
}

TEST_F(indicator_codes_test, identifier_codes_answer_with_the_routine_of_the_identifier_table) {
    use_game(3, 0, 9, 2);
    set_draws({{1, 2, 3, 4, 5}, {6, 7, 8, 1, 2}, {3, 5, 9, 7, 7}, {0, 9, 4, 2, 6}});
    // The cursor stands before the last record, so a routine that read the end of the history
    // instead of the current record would give itself away.
    working_draw_data.SetRecNo(3);
    const std::vector<std::string> codes = plain_code_list();
    const std::set<std::string> code_set(codes.begin(), codes.end());
    int shared = 0;
    for (const identifier_entry& e : identifier_table()) {
        // The table also holds identifiers that are not codes; these are passed over, since
        // indicator_value would give -999 for them.
        if (!code_set.contains(std::string(e.name))) continue;
        ++shared;
        EXPECT_EQ(indicator_value(e.name), e.routine()) << e.name;
    }
    // Without this count the loop could skip every entry and still pass. It has to be updated when
    // a code joins or leaves the identifier table.
    EXPECT_EQ(shared, 86);  // the 85 identifier codes and test
    // code-only routines of the current draw: extras 7 and 7
    EXPECT_EQ(indicator_value("f_hz"), 14);
    EXPECT_EQ(indicator_value("f_aver"), 7);
    EXPECT_EQ(indicator_value("f_cz"), 0);
    EXPECT_EQ(indicator_value("z_3fq_1qgs"), builtin::z_3fq_1qgs());
    EXPECT_EQ(indicator_value("z_3fq_3qgs"), builtin::z_3fq_3qgs());
}

TEST_F(indicator_codes_test, codes_of_the_history_walking_routines) {
    use_game(3, 0, 9, 2);
    set_draws({{1, 2, 3, 1, 8}, {1, 2, 3, 4, 9}, {4, 5, 6, 4, 9}});
    // every number of record 3 is new: omissions 2 + 2 + 2; at record 2 all 0
    EXPECT_EQ(indicator_value("z_ylhz"), 6);
    // The omission sum is 6 here and 0 at record 2, so the amplitude is 6 - 0.
    EXPECT_EQ(indicator_value("z_ylhzzf"), 6);
    EXPECT_EQ(indicator_value("f_pd"), 0);  // extras 4, 9 again
    working_draw_data.SetRecNo(2);
    EXPECT_EQ(indicator_value("z_ylhzzf"), 0);
    // The result is the larger of the two distances, not their sum, which would be 4.
    EXPECT_EQ(indicator_value("f_pd"), 3);  // 4 is 3 from 1, 9 is 1 from 8
    working_draw_data.SetRecNo(1);
    // Record 1 has no earlier draw to compare with, so the result is 0.
    EXPECT_EQ(indicator_value("f_pd"), 0);
    EXPECT_EQ(indicator_value("z_ylhzzf"), 0);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
}

TEST_F(indicator_codes_test, omission_counts_the_periods_since_the_value_was_last_seen) {
    // sums: 6, 15, 16, 15, 6
    set_draws({{1, 2, 3}, {4, 5, 6}, {9, 2, 5}, {5, 5, 5}, {0, 0, 6}});
    // The walk back from record 5 passes the sums 15, 16 and 15 before it meets 6 again; those
    // three periods are the omission.
    EXPECT_EQ(indicator_value("z_hzyl"), 3);  // sum 6 last seen at record 1
    working_draw_data.SetRecNo(4);
    EXPECT_EQ(indicator_value("z_hzyl"), 1);    // sum 15 seen at record 2
    // A value with no earlier match counts all the records before it, so at record 4 the omission
    // is 4 - 1 = 3.
    EXPECT_EQ(indicator_value("z_num1yl"), 3);  // 5 never before record 4
    EXPECT_EQ(working_draw_data.RecNo(), 4);
    working_draw_data.SetRecNo(5);
    // omission now 3, at record 4 it is 1
    EXPECT_EQ(indicator_value("z_hzylzf"), 2);
    // The suffix zf takes the distance between the value at the current record and the value one
    // record earlier.
    EXPECT_EQ(indicator_value("z_hzzf"), 9);     // |6 - 15|
    EXPECT_EQ(indicator_value("z_num3zf"), 1);   // |6 - 5|
    EXPECT_EQ(indicator_value("z_num2ylzf"), 3);  // 0 never seen: 4; 5 at record 4: 1
    EXPECT_EQ(working_draw_data.RecNo(), 5);
}

TEST_F(indicator_codes_test, omission_of_a_value_three_periods_back_is_2_and_of_a_new_value_at_record_10_is_9) {
    set_draws({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0},
               {6, 0, 0}, {7, 0, 0}, {1, 0, 0}, {2, 0, 0}, {7, 0, 0}});
    EXPECT_EQ(indicator_value("z_num1yl"), 2);  // 7 at record 7, then 1 and 2
    working_draw_data.SetRecNo(9);
    // Records 8 down to 3 lie between the two, which makes six.
    EXPECT_EQ(indicator_value("z_num1yl"), 6);  // 2 at record 2
    // Both the first and the second number of record 10 are new, so each walk runs to record 1
    // without a match and counts nine records.
    set_draws({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0},
               {6, 0, 0}, {7, 0, 0}, {8, 0, 0}, {9, 0, 0}, {0, 5, 0}});
    EXPECT_EQ(working_draw_data.RecNo(), 10);
    EXPECT_EQ(indicator_value("z_num1yl"), 9);
    EXPECT_EQ(indicator_value("z_num2yl"), 9);
    EXPECT_EQ(working_draw_data.RecNo(), 10);
}

TEST_F(indicator_codes_test, at_record_1_omissions_are_0_and_amplitudes_equal_the_base) {
    use_game(3, 0, 9, 2);
    // The second draw is there to show that nothing after the cursor is read: with the cursor on
    // record 1 it must have no influence.
    set_draws({{7, 2, 9, 4, 6}, {1, 1, 1, 1, 1}});
    working_draw_data.SetRecNo(1);
    for (const char* base : {"z_num1", "z_num2", "z_num3", "z_hz", "z_wh", "z_hw", "z_aver", "z_sd", "f_num1",
                             "f_num2"}) {
        const std::string b = base;
        EXPECT_EQ(indicator_value(b + "yl"), 0) << base;
        EXPECT_EQ(indicator_value(b + "ylzf"), 0) << base;
        const std::int32_t v = indicator_value(b);
        // The missing earlier value counts as 0, so the amplitude is |v - 0|; the sign is turned
        // by hand for codes that can be negative.
        EXPECT_EQ(indicator_value(b + "zf"), v < 0 ? -v : v) << base;
        EXPECT_EQ(working_draw_data.RecNo(), 1) << base;
    }
    // 7 + 2 + 9 = 18, set against 0.
    EXPECT_EQ(indicator_value("z_hzzf"), 18);
    EXPECT_EQ(indicator_value("f_num2zf"), 6);
}

TEST_F(indicator_codes_test, derived_measures_put_the_cursor_back_even_when_the_indicator_raises) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {2000000000, 2000000000, 0}});
    working_draw_data.SetRecNo(3);
    EXPECT_THROW(indicator_value("z_hzzf"), overflow_error);  // z_hz overflows at record 3
    EXPECT_EQ(working_draw_data.RecNo(), 3);
    set_draws({{2000000000, 2000000000, 0}, {4, 5, 6}, {1, 2, 3}});
    // The sum 6 differs from 15 at record 2, so the walk goes on to record 1, where the sum
    // overflows. The cursor is two records away at that moment and still has to come back to 3.
    EXPECT_THROW(indicator_value("z_hzyl"), overflow_error);  // at record 1, walking back
    EXPECT_EQ(working_draw_data.RecNo(), 3);
}

TEST_F(indicator_codes_test, derived_measures_leave_an_empty_history_alone) {
    // With no records the cursor is 0. The derived measures must answer 0 without trying to move
    // it.
    working_draw_data.Clear(false);
    EXPECT_EQ(indicator_value("z_hzyl"), 0);
    EXPECT_EQ(indicator_value("z_hzzf"), 0);
    EXPECT_EQ(indicator_value("z_hzylzf"), 0);
    EXPECT_EQ(formula_amplitude("z_hz"), 0);
    EXPECT_EQ(working_draw_data.RecNo(), 0);
}

TEST_F(indicator_codes_test, formula_amplitude_uses_the_interpreting_dialect) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {9, 2, 5}});
    EXPECT_EQ(formula_amplitude("z_hz"), 1);          // |16 - 15|
    // Now (9 + 1) * 2 = 20, one record earlier (4 + 1) * 2 = 10. With multiplication first it
    // would be 11 against 6, an amplitude of 5.
    EXPECT_EQ(formula_amplitude("z_num1+1*2"), 10);  // left to right: 20 against 10
    // 2 - 9 = -7 and 5 - 4 = 1, and the distance between them is 8.
    EXPECT_EQ(formula_amplitude("xc21"), 8);         // line difference -7 now, 1 before
    working_draw_data.SetRecNo(1);
    EXPECT_EQ(formula_amplitude("z_hz"), 6);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
}

TEST_F(indicator_codes_test, prime_test_counts_1_and_tries_divisors_up_to_the_root) {
    struct expected {
        std::int32_t n;
        bool prime;
    };
    // The large values guard the loop bound. The root itself must be tried, or 46337 squared would
    // pass as prime, and for 2147483647 a 32-bit square of the divisor would overflow at 46341.
    const expected cases[] = {
        {1, true},   {0, false},  {2, true},   {3, true},          {4, false},         {9, false},
        {25, false}, {49, false}, {97, true},  {-1, false},        {-7, false},        {2147483647, true},
        {46337, true},  {2147117569, false},  // 46337 squared: its root is the only divisor
    };
    for (const expected& e : cases) EXPECT_EQ(is_prime(e.n), e.prime) << e.n;
    // the same answers as trying every divisor from n - 1 down
    for (std::int32_t n = -5; n <= 5000; ++n) {
        // 1 counts as prime by the rule of this test, while 0 and negative numbers do not.
        bool slow = n == 1;
        if (n >= 2) {
            // For 2 the search starts at 1 and ends at once, so 2 is prime. For 9 it stops at 3,
            // so 9 is not.
            std::int32_t d = n - 1;
            while (d >= 2 && n % d != 0) --d;
            slow = d == 1;
        }
        // ASSERT ends the test at the first difference, so a broken routine does not print
        // thousands of failures.
        ASSERT_EQ(is_prime(n), slow) << n;
    }
}

TEST_F(indicator_codes_test, tail_yin_yang_classes) {
    // Indexed by the last digit: 0, 3, 4, 6 and 7 are in class 1, the others in class 0. The loop
    // runs to 39 so that the tens digit is shown to have no effect.
    const std::uint8_t classes[10] = {1, 0, 0, 1, 1, 0, 1, 1, 0, 0};
    for (std::int32_t n = 0; n < 40; ++n) EXPECT_EQ(tail_yinyang_class(n), classes[n % 10]) << n;
    EXPECT_EQ(tail_yinyang_class(12), 0);
    EXPECT_EQ(tail_yinyang_class(13), 1);
}

}  // namespace
}  // namespace luvaro
