// The logic of the value-choice dialog: the list, ticking by conditions, the
// text a caller stores, the filter assistant's column and the typed-list files.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "indicators/formula_test_draws.h"
#include "indicators/value_choice.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// SetUp runs the base set-up first, then loads the draws and gives the model its code and range.
// Each fixture test therefore starts with 28 unticked values, 0 to 27, and a code that can be
// worked out on the draws.
class value_choice_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        // The sums are 1+2+3 = 6 and 2+3+2 = 7, and the rise, fall and amplitude cases compare
        // with the last one. Changing the last draw shifts their expected lists.
        set_draws({{1, 2, 3}, {2, 3, 2}});  // z_hz = 7 at the current period
        model_.zb_code = "z_hz";
        model_.SetValueRange(0, 27);
    }

    // For conditions that are expected to succeed; a refused selection fails the test but still
    // returns the ticks the model holds. Tests call it several times on one model, so each
    // selection has to replace the ticks of the one before.
    std::vector<std::int32_t> tick(const value_choice_conditions& c) {
        EXPECT_TRUE(model_.tick_by_conditions(c));
        return model_.ticked_values();
    }

    value_choice_model model_;
};

using values = std::vector<std::int32_t>;

TEST(value_choice_list, range_and_font_size) {
    value_choice_model m;
    m.SetValueRange(0, 9);
    EXPECT_EQ(m.value_count(), 10);
    EXPECT_EQ(m.font_size(), 20);
    m.SetValueRange(0, 2000);
    EXPECT_EQ(m.value_count(), 2001);
    EXPECT_EQ(m.font_size(), 8);
    // A high end one below the low end is an empty range, not an error: 4 - 5 + 1 = 0 values.
    m.SetValueRange(5, 4);
    EXPECT_EQ(m.value_count(), 0);
    // d is the distance from the low to the high end, one less than the number of values. The size
    // hangs on that distance: 0..9 has d = 9 and gets 20 points.
    struct size_case {
        std::int32_t d;
        int points;
    };
    // The pairs stand on both sides of each step, such as 49 and 50, and the low end of 3 shows
    // that only the distance matters. The first entry names its type so that the element type of
    // the list can be deduced.
    for (const size_case& c : {size_case{9, 20}, {10, 18}, {49, 18}, {50, 16}, {99, 16}, {100, 14}, {149, 14},
                               {150, 12}, {999, 12}, {1000, 8}})
        EXPECT_EQ(choice_font_size(3, 3 + c.d), c.points) << c.d;
    // The refusal must come before anything is stored: the count stays at the 0 that the range
    // 5..4 left behind.
    EXPECT_THROW(m.SetValueRange(0, 2000000000), range_error);
    EXPECT_EQ(m.value_count(), 0);  // unchanged
}

TEST(value_choice_list, list_commands_and_the_stored_text) {
    value_choice_model m;
    m.SetValueRange(0, 27);
    EXPECT_EQ(m.ticked_values_text(), "");
    m.set_ticked(3, true);
    m.set_ticked(5, true);
    EXPECT_EQ(m.ticked_values_text(), "3,5");
    // Reversing swaps both ways: the two ticked values are cleared and the other 28 - 2 = 26 are
    // ticked.
    m.reverse();
    EXPECT_EQ(m.ticked_values().size(), 26u);
    EXPECT_FALSE(m.ticked(3));
    m.tick_all();
    EXPECT_EQ(m.ticked_values().size(), 28u);
    m.untick_all();
    EXPECT_TRUE(m.ticked_values().empty());
    // 28 is one past the high end and is refused, while 27 below is still accepted.
    EXPECT_THROW(m.set_ticked(28, true), range_error);
    m.set_ticked(27, true);
    m.SetValueRange(0, 2000);  // widening loses the ticks
    EXPECT_TRUE(m.ticked_values().empty());
}

TEST(value_choice_list, typed_values) {
    EXPECT_EQ(parse_typed_values("3, 5 7"), (values{3, 5, 7}));
    // Spaces, commas, semicolons and line breaks all separate, also in runs and at either end. A
    // minus sign directly before a number makes it negative.
    EXPECT_EQ(parse_typed_values("  -2;10\n11 "), (values{-2, 10, 11}));
    EXPECT_EQ(parse_typed_values(""), values{});
    EXPECT_THROW(parse_typed_values("1.5"), convert_error);
    // A minus between two digits is neither a separator nor a span from 3 to 5, so the whole text
    // is refused.
    EXPECT_THROW(parse_typed_values("3-5"), convert_error);
    std::string many;
    // Repeats count towards the limit: 2002 entries are refused although they name one value only.
    for (int i = 0; i < 2002; ++i) many += "1 ";
    EXPECT_THROW(parse_typed_values(many), range_error);
}

TEST_F(value_choice_test, conditions) {
    value_choice_conditions none;
    EXPECT_EQ(tick(none).size(), 28u);  // no condition: every value

    value_choice_conditions c;
    // Two fields work together here: parity switches the condition on and odd picks the side.
    c.parity = true;
    c.odd = true;
    c.sub_range = true;
    // The bounds are text as typed, so the blank before the 9 has to be accepted. Both ends belong
    // to the range, which is why 3 and 9 are in the result.
    c.range_from = "3";
    c.range_to = " 9";
    EXPECT_EQ(tick(c), (values{3, 5, 7, 9}));
    c.odd = false;
    EXPECT_EQ(tick(c), (values{4, 6, 8}));

    value_choice_conditions p;
    p.prime = true;
    p.sub_range = true;
    p.range_from = "0";
    p.range_to = "10";
    EXPECT_EQ(tick(p), (values{1, 2, 3, 5, 7}));  // 1 counts as prime
    p.prime_wanted = false;
    // The other side of the prime condition is all the rest of the range, so 0 lands here while 1
    // does not.
    EXPECT_EQ(tick(p), (values{0, 4, 6, 8, 9, 10}));

    value_choice_conditions t;
    // The tail is the last decimal digit, and one text may list several: 3 and 7 give 3, 13, 23
    // and 7, 17, 27.
    t.tail = true;
    t.tail_text = "3 7";
    EXPECT_EQ(tick(t), (values{3, 7, 13, 17, 23, 27}));

    value_choice_conditions r;
    r.remainder[3] = true;  // no box of "除3余数" ticked: nothing passes
    EXPECT_TRUE(tick(r).empty());
    // The first index is the divisor, the second the remainder. Groups combine with "and": of the
    // multiples of five 0, 5, 10, 15, 20 and 25, only 10 and 25 leave 1 when divided by 3.
    r.remainder_boxes[3][1] = true;
    r.remainder[5] = true;
    r.remainder_boxes[5][0] = true;
    EXPECT_EQ(tick(r), (values{10, 25}));

    value_choice_conditions typed;
    typed.typed_list = true;
    // 40 lies outside 0..27 and is dropped without failing the selection.
    typed.typed_text = "3, 5 7 40";
    EXPECT_EQ(tick(typed), (values{3, 5, 7}));
}

TEST_F(value_choice_test, conditions_against_the_current_value) {
    value_choice_conditions c;
    c.rise_fall = true;
    c.rise = false;  // 降: an equal value counts
    c.sub_range = true;
    c.range_from = "5";
    c.range_to = "9";
    EXPECT_EQ(tick(c), (values{5, 6, 7}));
    c.rise = true;
    EXPECT_EQ(tick(c), (values{8, 9}));

    value_choice_conditions a;
    // Amplitude is the distance from the current value 7 in either direction: 2 to 3 away gives 4
    // and 5 below, 9 and 10 above. Leading zeros in a bound do not matter, so "003" is 3.
    a.amplitude = true;
    a.amplitude_from = "2";
    a.amplitude_to = "003";
    EXPECT_EQ(tick(a), (values{4, 5, 9, 10}));
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(value_choice_test, faults_leave_the_ticks_as_they_were) {
    // These two ticks are the baseline; the check for "3,5" further down shows that none of the
    // refusals in between touched them.
    model_.set_ticked(3, true);
    model_.set_ticked(5, true);

    value_choice_conditions a;
    a.amplitude = true;
    a.amplitude_from = "2";
    // An empty bound is reported as a message with a false result, whereas text that is no number
    // throws convert_error. Callers have to handle both.
    EXPECT_FALSE(model_.tick_by_conditions(a));
    value_choice_conditions r;
    r.sub_range = true;
    r.range_to = "5";
    EXPECT_FALSE(model_.tick_by_conditions(r));
    // ASSERT stops the test here, because the next lines index the two messages.
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages[0].text, "变化量未输入数据");
    EXPECT_EQ(notes_.messages[1].text, "取值范围未输入数据");

    // The lower bound is still "2" from above, so filling the upper one gets past the test for
    // missing input and reaches the conversion.
    a.amplitude_to = "x";
    EXPECT_THROW(model_.tick_by_conditions(a), convert_error);
    value_choice_conditions typed;
    typed.typed_list = true;
    typed.typed_text = "1.5";
    EXPECT_THROW(model_.tick_by_conditions(typed), convert_error);

    // the current value is needed but the code is empty or faulty
    value_choice_conditions s;
    // Rise and fall compare with the current value, so the model has to evaluate zb_code first; an
    // empty code and a faulty one give different messages.
    s.rise_fall = true;
    model_.zb_code = "";
    EXPECT_FALSE(model_.tick_by_conditions(s));
    EXPECT_EQ(notes_.messages.back().text, "自定义公式不能为空");
    model_.zb_code = "z_hz+";
    EXPECT_FALSE(model_.tick_by_conditions(s));
    EXPECT_EQ(notes_.messages.back().text, "公式有误");
    EXPECT_EQ(model_.ticked_values_text(), "3,5");

    // conditions that do not need it work without a code
    value_choice_conditions parity;
    // zb_code is still the faulty "z_hz+" at this point, which shows that it is not evaluated for
    // parity. The count holds for either side, as 0..27 has 14 odd and 14 even values.
    parity.parity = true;
    EXPECT_TRUE(model_.tick_by_conditions(parity));
    EXPECT_EQ(model_.ticked_values().size(), 14u);
}

TEST_F(value_choice_test, filter_assistant_column) {
    set_draws({{1, 2, 3}, {0, 0, 1}, {9, 9, 9}});
    // The cursor is parked on the middle record, so the later check of RecNo notices if the pass
    // over all records fails to put it back.
    working_draw_data.SetRecNo(2);
    // The returned range is the lowest and highest value written: the sums are 6, 1 and 27, so 1
    // to 27.
    const auto range = write_filter_assistant_column("z_hz", 10);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->lo, 1);
    EXPECT_EQ(range->hi, 27);
    EXPECT_EQ(working_draw_data.Record(1).fields[10], 6);
    EXPECT_EQ(working_draw_data.Record(2).fields[10], 1);
    EXPECT_EQ(working_draw_data.Record(3).fields[10], 27);
    EXPECT_EQ(working_draw_data.RecNo(), 2);

    const auto one = write_filter_assistant_column("5", 9);  // one value: value .. value + P - 1
    // With three draws P is 3, so the constant 5 gives 5 to 5 + 3 - 1 = 7 instead of a range of a
    // single value.
    ASSERT_TRUE(one);
    EXPECT_EQ(one->lo, 5);
    EXPECT_EQ(one->hi, 7);

    EXPECT_FALSE(write_filter_assistant_column("z_hz+", 9));
    EXPECT_EQ(notes_.messages.back().text, "公式有误");
    // Column 9 still holds the 5 of the constant formula, so this check depends on that call
    // having come first.
    EXPECT_EQ(working_draw_data.Record(1).fields[9], 5);  // nothing written
    EXPECT_THROW(write_filter_assistant_column("z_hz", 0), range_error);
}

TEST_F(value_choice_test, typed_list_files) {
    write_bytes("a.txt", "\xd6\xd0 3\r\n5\r\n7");  // GBK 中
    // The GBK bytes come back as UTF-8 and each line turns into its text plus one space, including
    // the last line, which has no line break.
    EXPECT_EQ(load_typed_values_text(path("a.txt")), "中 3 5 7 ");
    const std::string written = save_typed_values_text(path("b"), "3 5 中");
    // A name without an extension gets ".txt", so callers need the returned path to find the file.
    // "c.txt.bak" has an extension and stays as it is.
    EXPECT_EQ(written, path("b.txt"));
    EXPECT_EQ(read_bytes("b.txt"), "3 5 \xd6\xd0\r\n");
    EXPECT_EQ(save_typed_values_text(path("c.txt.bak"), "1"), path("c.txt.bak"));
    EXPECT_THROW(load_typed_values_text(path("missing.txt")), io_error);
}

// ---------------------------------------------------------------- select_values
// The one selection by conditions behind both dialogs 取值选择: the cases of
// the indicator dialog (typed list, tails, remainders up to 9, rise and fall)
// and of the builder's number picker (real bounds, the two-period mean, a
// missing bound ending the selection where a value reaches its test).

std::array<std::optional<std::array<bool, 9>>, 10> remainder_boxes(std::size_t m,
                                                                   std::initializer_list<std::size_t> ticked) {
    // An unset group means the divisor is not asked for; a set group with no box ticked passes
    // nothing, so the two must not be mixed up. The indexes are not checked: m has to be 0 to 9
    // and each remainder 0 to 8.
    std::array<std::optional<std::array<bool, 9>>, 10> all{};
    std::array<bool, 9> boxes{};
    for (std::size_t r : ticked) boxes[r] = true;
    all[m] = boxes;
    return all;
}

// The leading true says that a bound was not entered; otherwise the two numbers are the from and
// to of the condition, as in {false, 0, 1}.
constexpr choice_bounds missing{true, 0, 0};

// One row of the table. set is a plain function pointer, so its lambdas cannot capture anything,
// and an empty message means that the selection says nothing.
struct selection_case {
    const char* what;
    std::int32_t lo, hi;
    std::int64_t current;
    void (*set)(value_conditions&);
    values expected;
    std::string message;
};

// A value has to pass all conditions set, and a missing bound ends the selection only when a value
// gets as far as its test. With 0..0 and odd set, 0 fails first and the missing change stays
// silent. The two-period mean averages the value with the current one: around 5, the value 4 gives
// (4 + 5) / 2 = 4.5.
TEST(select_values, table_of_conditions) {
    const selection_case cases[] = {
        {"no condition selects all", 0, 3, 0, [](value_conditions&) {}, {0, 1, 2, 3}, ""},
        {"empty range", 5, 4, 0, [](value_conditions&) {}, {}, ""},
        {"typed list, a number outside the range ignored", 0, 9, 0,
         [](value_conditions& c) { c.listed = values{30, 7, 3, 5}; }, {3, 5, 7}, ""},
        {"odd", 0, 9, 0, [](value_conditions& c) { c.odd = true; }, {1, 3, 5, 7, 9}, ""},
        {"even around zero", -3, 3, 0, [](value_conditions& c) { c.odd = false; }, {-2, 0, 2}, ""},
        {"prime: 1 counts, 0 does not", 0, 10, 0, [](value_conditions& c) { c.prime = true; }, {1, 2, 3, 5, 7}, ""},
        {"composite", 0, 4, 0, [](value_conditions& c) { c.prime = false; }, {0, 4}, ""},
        {"tails 3 and 7", 0, 27, 0,
         [](value_conditions& c) { c.tails = std::string("3 7"); }, {3, 7, 13, 17, 23, 27}, ""},
        {"odd and remainder 0 of 3", 0, 20, 0,
         [](value_conditions& c) { c.odd = true; c.remainders = remainder_boxes(3, {0}); }, {3, 9, 15}, ""},
        {"remainder 8 of 9", 0, 30, 0,
         [](value_conditions& c) { c.remainders = remainder_boxes(9, {8}); }, {8, 17, 26}, ""},
        {"remainder of a negative value", -4, 0, 0,
         [](value_conditions& c) { c.remainders = remainder_boxes(3, {2}); }, {-4, -1}, ""},
        {"a remainder group without a box passes nothing", 0, 9, 0,
         [](value_conditions& c) { c.remainders = remainder_boxes(4, {}); }, {}, ""},
        {"change around the current value", 0, 27, 7,
         [](value_conditions& c) { c.change = choice_bounds{false, 0, 1}; }, {6, 7, 8}, ""},
        {"change around a negative current value", -5, 5, -2,
         [](value_conditions& c) { c.change = choice_bounds{false, 0, 1}; }, {-3, -2, -1}, ""},
        {"rise: above the current value", 5, 9, 7, [](value_conditions& c) { c.rise = true; }, {8, 9}, ""},
        {"fall: the current value counts as fall", 5, 9, 7, [](value_conditions& c) { c.rise = false; }, {5, 6, 7}, ""},
        {"range with real bounds", 0, 9, 0,
         [](value_conditions& c) { c.range = choice_bounds{false, 2.5, 4}; }, {3, 4}, ""},
        {"range from above to below passes nothing", 0, 9, 0,
         [](value_conditions& c) { c.range = choice_bounds{false, 9, 3}; }, {}, ""},
        {"two-period mean 4.5..5 around 5", 0, 9, 5,
         [](value_conditions& c) { c.two_mean = choice_bounds{false, 4.5, 5}; }, {4, 5}, ""},
        {"change, rise and range together", 0, 30, 10,
         [](value_conditions& c) {
             c.odd = true;
             // Around 10 this leaves 5 to 15, rise cuts it to 11 to 15 and the range to 12 to 15;
             // the odd ones are 13 and 15.
             c.change = choice_bounds{false, 0, 5};
             c.rise = true;
             c.range = choice_bounds{false, 12, 20};
         },
         {13, 15}, ""},
        {"a missing range bound stops at the first value that reaches it", 0, 9, 0,
         [](value_conditions& c) { c.odd = false; c.range = missing; }, {},
         "取值范围未输入数据"},
        {"change is tested before range", 0, 9, 0,
         [](value_conditions& c) { c.change = missing; c.range = missing; }, {}, "变化量未输入数据"},
        {"a missing two-period mean", 0, 9, 0, [](value_conditions& c) { c.two_mean = missing; }, {}, "二期均值未输入数据"},
        {"a missing bound no value reaches says nothing", 0, 0, 0,
         [](value_conditions& c) { c.odd = true; c.change = missing; }, {}, ""},
        {"a change that passes nothing never reaches the missing range", 0, 9, 0,
         [](value_conditions& c) { c.change = choice_bounds{false, 5, 1}; c.range = missing; }, {}, ""},
    };
    for (const selection_case& c : cases) {
        // Fresh conditions for each row, since set fills in only what its case needs.
        value_conditions conditions;
        c.set(conditions);
        const choice_selection s = select_values(c.lo, c.hi, c.current, conditions);
        EXPECT_EQ(s.values, c.expected) << c.what;
        EXPECT_EQ(s.message, c.message) << c.what;
    }
}

}  // namespace
}  // namespace luvaro
