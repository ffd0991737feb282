/*
 * Checks how alarm settings become conditions, and how a list of conditions is then edited. The
 * first group fills an input, passes it to the builder and compares formula, caption and parameter
 * text, or the refusal message and the control it names. The parameter text is also read back into
 * an input, which must build the same condition again. Pool texts are tested on the readers
 * directly, for digit games and for a lotto of 33 numbers. The second group combines, deletes and
 * exports conditions held in a plain vector, where the index arguments refer to the list as it was
 * before the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/alarm_editor.h"
#include "shell/alarm_list.h"
#include "support/fc3d_history.h"

using namespace luvaro;

namespace {

// The three texts that make up one condition, kept together so that a table row can state them in
// a single brace list.
struct built {
    std::string formula, caption, param;
};

// Builds settings that must yield exactly one condition and returns its texts. The checks are
// EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value; the
// early return of empty texts keeps the index below valid when nothing was built.
built one(const alarm_editor_input& in, int positions = 3) {
    const auto r = build_alarm_conditions(in, positions);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.conditions.size(), 1u);
    if (r.conditions.empty()) return {};
    EXPECT_FALSE(r.conditions[0].bln_addition);
    return {r.conditions[0].str_zb, r.conditions[0].str_caption, r.conditions[0].str_param};
}

// In these formulas an omission of N periods is written either as a counter above N - 1 (10 gives
// >9) or as a count over N draws equal to 0. Position indexes start at 0 while the z_num names
// start at 1.
TEST(alarm_editor, the_worked_formulas) {
    struct row {
        const char* what;
        alarm_editor_input in;
        int positions;
        built expected;
    };
    // push_back takes a copy of the input, so the blocks below can go on changing one input for
    // the next row without touching the rows already stored.
    std::vector<row> rows;
    {
        alarm_editor_input in;
        // Entry 0 stands for any number, so on a digit game digit d is entry d + 1. The blanks
        // around the periods are dropped: the parameter text holds a plain 10.
        in.dm_number = 6;  // "5"
        in.dm_periods = " 10 ";
        rows.push_back({"digit 5 omission 10", in, 3,
                        {"combine_num_ylz(z_num1,z_num2,z_num3,5)>9", "单码报警：5遗漏10期以上", "0@6@0@10@>@3@0"}});
    }
    {
        alarm_editor_input in;
        in.kind = alarm_kind::number_group;
        // The number after the equals sign is the size of the group: 7, 8 and 9 must come in the
        // same draw (=3), and the omission holds when that happened in none of 5 draws.
        in.fs_group = "789";
        rows.push_back({"group 789 omission 5", in, 3,
                        {"count(e_whzh(0,1,7,8,9)=3,5)=0", "复式报警：号码组：789遗漏5期以上", "1@789@0@5@>@3"}});
        in.fs_group = "01";
        // Style 1 puts the typed comparison and count into the formula. Style 0 leaves them out of
        // it, yet the parameter text of the row above still carries their defaults, > and 3.
        in.fs_style = 1;
        in.fs_compare = "<";
        in.fs_count = "2";
        rows.push_back({"group 01 occurrences", in, 3,
                        {"count(e_whzh(0,1,0,1)=2,5)<2", "复式报警：号码组：01在近5期内出现次数<2", "1@01@1@5@<@2"}});
    }
    {
        alarm_editor_input in;
        in.kind = alarm_kind::shape;
        in.xt_position = 1;
        // Odd and even share one function and differ in the value looked for; odd is the 0 of jo,
        // so the formula counts the draws since jo(z_num2) was last 0.
        in.xt_shape = 2;  // 奇
        rows.push_back({"位2 奇 10", in, 3,
                        {"combine_num_ylz(jo(z_num2),0)>9", "形态报警：位2的形态（奇）遗漏10期以上", "2@1@2@10"}});
        in.xt_position = 0;
        in.xt_shape = 7;  // 阳
        rows.push_back(
            {"位1 阳", in, 3, {"combine_num_ylz(yy(z_num1),1)>9", "形态报警：位1的形态（阳）遗漏10期以上", "2@0@7@10"}});
    }
    {
        alarm_editor_input in;
        in.kind = alarm_kind::indicator;
        // The choice is one text holding name and code. Blanks before, between and after them must
        // not reach the caption or the formula.
        in.zb_sel = " 和值  z_hz ";
        rows.push_back({"value omission", in, 3,
                        {"count(in(z_hz,1,2),5)=0", "指标值遗漏报警：和值的值（1,2）遗漏5期以上", "3@和值@z_hz@0@1,2@5"}});
        // Inheritance compares the indicator with itself, so its code appears twice. "At least 2"
        // is written as >1, by the same minus one as for an omission.
        in.zb_sub = 1;
        rows.push_back({"inheritance", in, 3,
                        {"combine_ycz(z_hz,z_hz)>1", "指标遗传警报：和值的当前遗传>=2期", "3@和值@z_hz@1@2"}});
        in.zb_sub = 2;
        // Occurrences read their own value box; the omission row above took its 1,2 from the
        // default of another one.
        in.zb_cs_values = "7,17";
        rows.push_back({"value occurrences", in, 3,
                        {"count(in(z_hz,7,17),5)>3", "指标值出现次数报警：和值的值（7,17）在近5期内出现次数>3",
                         "3@和值@z_hz@2@7,17@5@>@3"}});
    }
    {
        alarm_editor_input in;
        in.kind = alarm_kind::bet_pool;
        // Short numbers are padded to the three positions, so 1 becomes 001 and 23 becomes 023, in
        // the formula, the caption and the parameter text alike.
        in.dd_content = "1 23,456";
        rows.push_back({"pool", in, 3,
                        {"count(in(z_dxhm,001,023,456),5)=0", "大底警报：5期内出现次数=0（单选号码：001,023,456）",
                         "4@0@001,023,456@5@=@0"}});
        // Pool style 1 changes the indicator from z_dxhm to z_zxhm and the wording of the caption;
        // the numbers are padded in the same way.
        in.dd_style = 1;
        in.dd_content = "12\n34";  // a line break separates
        rows.push_back({"pool over lines", in, 3,
                        {"count(in(z_zxhm,012,034),5)=0", "大底警报：5期内出现次数=0（组选号码：012,034）",
                         "4@1@012,034@5@=@0"}});
    }
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const built b = one(r.in, r.positions);
        EXPECT_EQ(b.formula, r.expected.formula);
        EXPECT_EQ(b.caption, r.expected.caption);
        EXPECT_EQ(b.param, r.expected.param);
    }
}

// With no number chosen (dm_number stays 0) one condition is built for each number of the game, in
// rising order, so index k is digit k here.
TEST(alarm_editor, any_number_gives_ten_conditions) {
    alarm_editor_input in;
    in.dm_style = 1;
    const auto counted = build_alarm_conditions(in, 3);
    ASSERT_EQ(counted.conditions.size(), 10u);
    EXPECT_EQ(counted.conditions[0].str_zb, "combine_num_cs(z_num1,z_num2,z_num3,0,5,1)>3");
    EXPECT_EQ(counted.conditions[0].str_caption, "单码报警：0在近5期内出现次数>3");
    // Repeats not added up: each draw counts once (mode 0).
    in.dm_onlyone = true;
    const auto r = build_alarm_conditions(in, 3);
    ASSERT_EQ(r.conditions.size(), 10u);
    EXPECT_EQ(r.conditions[0].str_zb, "combine_num_cs(z_num1,z_num2,z_num3,0,5,0)>3");
    EXPECT_EQ(r.conditions[9].str_zb, "combine_num_cs(z_num1,z_num2,z_num3,9,5,0)>3");
    // Each condition stores its own number, not "any": the second field is 1, the entry of digit
    // 0. The last field is the flag for repeats, here 1.
    EXPECT_EQ(r.conditions[0].str_param, "0@1@1@5@>@3@1");
    for (const auto& c : r.conditions) EXPECT_TRUE(c.str_caption.ends_with("(重复不累加)")) << c.str_caption;
    EXPECT_EQ(r.conditions[3].str_caption, "单码报警：3在近5期内出现次数>3(重复不累加)");

    // The flag for repeats is still set, but an omission ignores it: the captions carry no suffix.
    // Two positions give two z_num arguments, and the default 5 periods become >4.
    in.dm_style = 0;
    const auto o = build_alarm_conditions(in, 2);
    ASSERT_EQ(o.conditions.size(), 10u);
    EXPECT_EQ(o.conditions[5].str_caption, "单码5遗漏5期以上");
    EXPECT_EQ(o.conditions[5].str_zb, "combine_num_ylz(z_num1,z_num2,5)>4");
}

// A refusal must leave the condition list empty as well as give a message, so a caller cannot add
// a half-built condition.
TEST(alarm_editor, invalid_settings_give_their_message_and_nothing_else) {
    struct row {
        const char* what;
        alarm_editor_input in;
        const char* message;
    };
    std::vector<row> rows;
    alarm_editor_input fs;
    fs.kind = alarm_kind::number_group;
    fs.fs_group = "   ";
    rows.push_back({"empty group", fs, empty_group_text});
    alarm_editor_input zb;
    zb.kind = alarm_kind::indicator;
    rows.push_back({"no indicator", zb, no_indicator_text});
    // From here the same input is repaired one box at a time, so that each row gets past the
    // earlier check and meets the next one.
    zb.zb_sel = "和值 z_hz";
    zb.zb_yl_values = "";
    rows.push_back({"no values", zb, no_values_text});
    // The values are pasted into in(z_hz,...). This text has brackets that would balance there and
    // turn one condition into two joined by #, so only a plain list may pass.
    zb.zb_yl_values = "1,2)#(1";
    rows.push_back({"values that are no list", zb, bad_values_text});
    alarm_editor_input dd;
    dd.kind = alarm_kind::bet_pool;
    // Separators alone count as an empty pool, not as a pool with one empty number.
    dd.dd_content = " ,;\n";
    rows.push_back({"empty pool", dd, empty_pool_text});
    alarm_editor_input dm;
    dm.dm_number = 3;
    // Periods must be one whole number within limits: 0 and 10001 lie outside them, 1.5 and 3-5
    // are not whole numbers, and the last text does not fit a 32-bit int.
    for (const char* periods : {"", "abc", "1.5", "0", "10001", "3-5", "99999999999"}) {
        dm.dm_periods = periods;
        rows.push_back({"periods", dm, bad_periods_text});
    }
    dm.dm_periods = "5";
    // The style is still omission, whose formula has no count, but the count is checked all the
    // same, since it is written into the parameter text.
    dm.dm_count = "x";
    rows.push_back({"count", dm, bad_count_text});
    dm.dm_count = "3";
    dm.dm_compare = ">=";
    rows.push_back({"comparison", dm, bad_compare_text});
    alarm_editor_input pool_count;
    pool_count.kind = alarm_kind::bet_pool;
    pool_count.dd_content = "123";
    // As with the value list, the count goes straight into the formula, so anything but a number
    // would change its structure.
    pool_count.dd_count = "1)#(1";
    rows.push_back({"pool count", pool_count, bad_count_text});
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto b = build_alarm_conditions(r.in, 3);
        EXPECT_EQ(b.message, r.message);
        EXPECT_TRUE(b.conditions.empty());
    }
}

// A number group holds numbers of the game only: single digits on a digit
// game (in the order typed), whole numbers on a lotto (01..33), where each
// listed number drawn counts once.
TEST(alarm_editor, a_number_group_holds_numbers_of_the_game) {
    // The range decides how a group is split: with 0..9 each character is a number, so 789 means
    // three of them; with 1..33 the text is cut at separators into whole numbers.
    const alarm_number_range digits{0, 9}, reds{1, 33};
    struct row {
        const char* group;
        alarm_number_range range;
        int positions;
        const char* formula;  // empty: refused
        const char* caption_group;
        const char* message;
    };
    // On a lotto the group is sorted and padded for the caption and parameter text, so "33,4"
    // becomes "04 33", while the formula takes the plain values 4 and 33. Duplicates are found by
    // value: "12 01 1" holds the number 1 twice.
    const row rows[] = {
        {"789", digits, 3, "count(e_whzh(0,1,7,8,9)=3,5)=0", "789", ""},
        {"1 2", digits, 3, "count(e_whzh(0,1,1,2)=2,5)=0", "1 2", ""},
        // a digit listed twice counts once: "112" would be met by 1 2 3
        {"112", digits, 3, "", "", "号码组“112”中的1写了不止一次，每个号码只写一次。"},
        // a draw holds three digits: four can never all be drawn
        {"0123", digits, 3, "", "", "号码组“0123”有4个号码，一注只有3个号码，号码组最多写3个号码。"},
        {"99999999999", digits, 3, "", "", "号码组“99999999999”有11个号码，一注只有3个号码，号码组最多写3个号码。"},
        {"01 02 03 04 05 06", reds, 6, "count(e_hmzh(0,1,2,3,4,5,6)=6,5)=0", "01 02 03 04 05 06", ""},
        {"01 02 03 04 05 06 07", reds, 6, "", "",
         "号码组“01 02 03 04 05 06 07”有7个号码，一注只有6个号码，号码组最多写6个号码。"},
        {"12 01 1", reds, 6, "", "", "号码组“12 01 1”中的01写了不止一次，每个号码只写一次。"},
        {"abc", digits, 3, "", "", "号码组号码中的“abc”不是号码，请重新输入。"},
        {"-3", digits, 3, "", "", "号码组号码中的“-3”不是号码，请重新输入。"},
        {"1,2", digits, 3, "", "", "号码组号码中的“1,2”不是号码，请重新输入。"},
        {"１２", digits, 3, "", "", "号码组号码中的“１２”不是号码，请重新输入。"},
        {"01 12 33", reds, 6, "count(e_hmzh(0,1,12,33)=3,5)=0", "01 12 33", ""},
        {"33,4", reds, 6, "count(e_hmzh(0,4,33)=2,5)=0", "04 33", ""},
        {"01", reds, 6, "count(e_hmzh(0,1)=1,5)=0", "01", ""},
        {"34", reds, 6, "", "", "号码组号码中的“34”不是本彩种的号码（01-33），请重新输入。"},
        {"00 05", reds, 6, "", "", "号码组号码中的“00”不是本彩种的号码（01-33），请重新输入。"},
        {"abc", reds, 6, "", "", "号码组号码中的“abc”不是号码，请重新输入。"},
        {"1.5", reds, 6, "", "", "号码组号码中的“1.5”不是号码，请重新输入。"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.group);
        alarm_editor_input in;
        in.kind = alarm_kind::number_group;
        in.fs_group = r.group;
        const auto b = build_alarm_conditions(in, r.positions, r.range);
        EXPECT_EQ(b.message, r.message);
        if (*r.formula == '\0') {
            EXPECT_TRUE(b.conditions.empty());
            // Whatever is wrong with the group, whether a character, the range, a repeat or the
            // size, the refusal points at the same box.
            EXPECT_EQ(b.box, alarm_box::fs_group);
            continue;
        }
        ASSERT_EQ(b.conditions.size(), 1u);
        EXPECT_EQ(b.conditions[0].str_zb, r.formula);
        EXPECT_EQ(b.conditions[0].str_caption, std::string("复式报警：号码组：") + r.caption_group + "遗漏5期以上");
        EXPECT_EQ(b.conditions[0].str_param, std::string("1@") + r.caption_group + "@0@5@>@3");
    }
}

// Each refusal says which control it came from, so that the dialog can mark it.
TEST(alarm_editor, a_refusal_names_the_control_it_was_read_from) {
    struct row {
        const char* what;
        alarm_editor_input in;
        alarm_box box;
    };
    // Every row has one wrong box that matters for its style; a wrong value is put right before
    // the next box is spoiled, unless the new style no longer reads it.
    std::vector<row> rows;
    alarm_editor_input dm;
    dm.dm_periods = "0";
    rows.push_back({"single periods", dm, alarm_box::dm_periods});
    dm.dm_periods = "5";
    dm.dm_style = 1;
    dm.dm_count = "-1";
    rows.push_back({"single count", dm, alarm_box::dm_count});
    alarm_editor_input fs;
    fs.kind = alarm_kind::number_group;
    fs.fs_periods = "abc";
    rows.push_back({"group periods", fs, alarm_box::fs_periods});
    fs.fs_periods = "5";
    fs.fs_count = "x";
    rows.push_back({"group count", fs, alarm_box::fs_count});
    alarm_editor_input xt;
    xt.kind = alarm_kind::shape;
    xt.xt_periods = "10001";
    rows.push_back({"shape periods", xt, alarm_box::xt_periods});
    alarm_editor_input zb;
    zb.kind = alarm_kind::indicator;
    rows.push_back({"indicator", zb, alarm_box::zb_sel});
    zb.zb_sel = "和值 z_hz";
    zb.zb_yl_periods = "";
    rows.push_back({"value omission periods", zb, alarm_box::zb_yl_periods});
    // The omission periods are still empty here. The refusal must name the inheritance periods,
    // which shows that only the boxes of the chosen sub-style are read.
    zb.zb_sub = 1;
    zb.zb_yc_periods = "-2";
    rows.push_back({"inheritance periods", zb, alarm_box::zb_yc_periods});
    alarm_editor_input dd;
    dd.kind = alarm_kind::bet_pool;
    rows.push_back({"empty pool", dd, alarm_box::dd_content});
    dd.dd_content = "123";
    dd.dd_periods = "1.5";
    rows.push_back({"pool periods", dd, alarm_box::dd_periods});
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto b = build_alarm_conditions(r.in, 3);
        EXPECT_FALSE(b.message.empty());
        EXPECT_EQ(b.box, r.box);
    }
}

// This is the plain scan without the rules of the game: 5678 comes back whole although it is
// longer than three digits. Refusing long numbers and dropping repeats is left to read_alarm_pool.
TEST(alarm_editor, the_pool_is_cut_at_every_non_digit) {
    EXPECT_EQ(parse_alarm_pool("1 23,456", 3), (std::vector<std::string>{"001", "023", "456"}));
    EXPECT_EQ(parse_alarm_pool("12\r\n34\n5678", 3), (std::vector<std::string>{"012", "034", "5678"}));
    EXPECT_EQ(parse_alarm_pool("321,321", 3), (std::vector<std::string>{"321", "321"}));  // unsorted, duplicates kept
    EXPECT_TRUE(parse_alarm_pool("", 3).empty());
}

// On a lotto (reds 01..33, big above 16, six positions) every kind works on
// whole numbers: the formulas worked by hand.
TEST(alarm_editor, on_a_lotto_every_kind_takes_whole_numbers) {
    const alarm_number_range reds{1, 33, 16};
    // Ends in a comma so that the number looked for can be appended directly when the expected
    // formula is put together.
    const std::string z = "z_num1,z_num2,z_num3,z_num4,z_num5,z_num6,";
    struct row {
        const char* what;
        alarm_editor_input in;
        const char* formula;
        const char* caption;
        const char* param;
    };
    std::vector<row> rows;
    alarm_editor_input dm;
    // The numbers start at 1 here, so entry and number coincide: 10 is the number 10, whereas on a
    // digit game entry 10 would be digit 9.
    dm.dm_number = 10;  // the tenth number: 10
    dm.dm_periods = "8";
    rows.push_back({"single 10", dm, "", "单码报警：10遗漏8期以上", "0@10@0@8@>@3@0"});
    dm.dm_number = 5;
    dm.dm_style = 1;
    dm.dm_compare = "=";
    // The flag is dropped on the way: the caption has no suffix, the last field of the parameter
    // text is 0 and the formula keeps mode 1.
    dm.dm_onlyone = true;  // no repeats on a lotto: not counted once more
    rows.push_back({"single 05 counted", dm, "", "单码报警：05在近8期内出现次数=3", "0@5@1@8@=@3@0"});
    alarm_editor_input xt;
    xt.kind = alarm_kind::shape;
    rows.push_back({"位1 big", xt, "combine_num_ylz(z_num1>16,1)>9", "形态报警：位1的形态（大）遗漏10期以上", "2@0@0@10"});
    xt.xt_position = 5;
    // Small uses the same comparison as big, z_num6>16, and looks for its 0 instead of its 1. So
    // 16 itself counts as small.
    xt.xt_shape = 1;
    rows.push_back({"位6 small", xt, "combine_num_ylz(z_num6>16,0)>9", "形态报警：位6的形态（小）遗漏10期以上", "2@5@1@10"});
    xt.xt_position = 1;
    xt.xt_shape = 2;
    xt.xt_periods = "1";
    rows.push_back({"位2 odd", xt, "combine_num_ylz(jo(z_num2),0)>0", "形态报警：位2的形态（奇）遗漏1期以上", "2@1@2@1"});
    xt.xt_shape = 4;
    rows.push_back({"位2 prime", xt, "combine_num_ylz(zh(z_num2),0)>0", "形态报警：位2的形态（质）遗漏1期以上", "2@1@4@1"});
    alarm_editor_input dd;
    dd.kind = alarm_kind::bet_pool;
    // A ticket is sorted before use, so the order of typing does not matter. The formula takes
    // plain values (4, 6), the caption and parameter text padded ones (04 06).
    dd.dd_content = "33 22 21 14 6 4";
    dd.dd_count = "1";
    rows.push_back({"one ticket", dd, "count(e_hmzh(0,4,6,14,21,22,33)=6,5)=1",
                    "大底警报：5期内出现次数=1（号码：04 06 14 21 22 33）", "4@0@04 06 14 21 22 33@5@=@1"});
    dd.dd_style = 1;  // 组选 is the same ticket on a lotto
    // The third line is the first ticket in reverse and must vanish. Each remaining ticket adds a
    // comparison worth 1 when all six numbers came, and the sum is counted over 2 draws.
    dd.dd_content = "01 02 03 04 05 06\n05,08,15,20,21,24\n06 05 04 03 02 01";
    dd.dd_periods = "2";
    dd.dd_count = "0";
    rows.push_back({"two tickets", dd, "count((e_hmzh(0,1,2,3,4,5,6)=6)+(e_hmzh(0,5,8,15,20,21,24)=6),2)=0",
                    "大底警报：2期内出现次数=0（号码：01 02 03 04 05 06,05 08 15 20 21 24）",
                    "4@1@01 02 03 04 05 06,05 08 15 20 21 24@2@=@0"});
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto b = build_alarm_conditions(r.in, 6, reds);
        EXPECT_EQ(b.message, "");
        ASSERT_EQ(b.conditions.size(), 1u);
        // The two single-number rows leave their formula empty and get it from here, chosen by
        // style: 8 periods give >7 for number 10, or mode 1 over 8 draws for number 5. For other
        // rows this text is built but not compared.
        const std::string single = r.in.dm_style == 0 ? "combine_num_ylz(" + z + "10)>7" : "combine_num_cs(" + z + "5,8,1)=3";
        EXPECT_EQ(b.conditions[0].str_zb, *r.formula == '\0' ? single : std::string(r.formula));
        EXPECT_EQ(b.conditions[0].str_caption, r.caption);
        EXPECT_EQ(b.conditions[0].str_param, r.param);
        // the parameter text fills the editor again with the same condition
        std::string message;
        const auto again = alarm_input_from_param(r.param, alarm_editor_input{}, message, reds);
        ASSERT_TRUE(again.has_value()) << message;
        EXPECT_EQ(build_alarm_conditions(*again, 6, reds).conditions, b.conditions);
    }

    // Any number on a lotto means 33 conditions. Index k is number k + 1, since the range starts
    // at 1, so index 32 is number 33.
    alarm_editor_input any;
    any.dm_periods = "5";
    const auto all = build_alarm_conditions(any, 6, reds);
    ASSERT_EQ(all.conditions.size(), 33u);
    EXPECT_EQ(all.conditions[0].str_caption, "单码01遗漏5期以上");
    EXPECT_EQ(all.conditions[0].str_zb, "combine_num_ylz(" + z + "1)>4");
    EXPECT_EQ(all.conditions[32].str_zb, "combine_num_ylz(" + z + "33)>4");

    // No shape of tail digits, no seventh position on a lotto of six.
    alarm_editor_input yin;
    yin.kind = alarm_kind::shape;
    yin.xt_shape = 6;
    const auto refused_shape = build_alarm_conditions(yin, 6, reds);
    EXPECT_EQ(refused_shape.message, "本彩种的号码不分阴，请重新选择形态。");
    EXPECT_EQ(refused_shape.box, alarm_box::xt_shape);
    // The shape goes back to a valid one first, so that the position is the only thing left to
    // refuse. Index 6 is shown to the user as position 7.
    yin.xt_shape = 0;
    yin.xt_position = 6;
    const auto refused_position = build_alarm_conditions(yin, 6, reds);
    EXPECT_EQ(refused_position.message, "位7不是本彩种、本玩法的位置，请重新选择。");
    EXPECT_EQ(refused_position.box, alarm_box::xt_position);
    // a digit game keeps its eight shapes, on its own positions only: 位7 of a
    // three-digit game reads 0 in every draw and would fire at every check
    yin.xt_shape = 7;
    const auto digit_position = build_alarm_conditions(yin, 3);
    EXPECT_TRUE(digit_position.conditions.empty());
    EXPECT_EQ(digit_position.message, "位7不是本彩种、本玩法的位置，请重新选择。");
    // Index 2 is the last position of a three-digit game and must still be accepted, with z_num3
    // in the formula.
    yin.xt_position = 2;
    EXPECT_EQ(build_alarm_conditions(yin, 3).conditions.at(0).str_zb, "combine_num_ylz(yy(z_num3),1)>9");
    // the caption names the position as the play way does
    EXPECT_EQ(build_alarm_conditions(yin, 2, {}, {"十位", "个位"}).message, "位3不是本彩种、本玩法的位置，请重新选择。");
    // The names are looked up by the same index from 0: position 1 is the second name, 个位. An
    // index beyond the play way has no name, so the message above falls back to 位3.
    yin.xt_position = 1;
    EXPECT_EQ(build_alarm_conditions(yin, 2, {}, {"十位", "个位"}).conditions.at(0).str_caption,
              "形态报警：个位的形态（阳）遗漏10期以上");
}

// Six numbers in a row make a ticket, and further numbers on the same line start the next one.
// Tickets keep the order of their first appearance, while the numbers within a ticket are sorted,
// so a reordered ticket is recognised as a repeat.
TEST(alarm_editor, a_lotto_pool_is_read_as_tickets) {
    const alarm_number_range reds{1, 33, 16};
    struct row {
        const char* text;
        std::vector<std::string> tickets;  // empty: refused
        const char* message;
    };
    const row rows[] = {
        {"04 06 14 21 22 33", {"04 06 14 21 22 33"}, ""},
        {"4,6,14,21,22,33 01 02 03 04 05 06\r\n", {"04 06 14 21 22 33", "01 02 03 04 05 06"}, ""},
        {"1 2 3 4 5 6\n6 5 4 3 2 1", {"01 02 03 04 05 06"}, ""},
        {"", {}, empty_pool_text},
        {"第 期", {}, empty_pool_text},
        {"04 06 14 21 22 33\n01 02 03 04 05", {}, "大底的第2注“01 02 03 04 05”只有5个号码，一注是6个号码，请重新输入。"},
        // a ticket does not run on into the next line
        {"01 02 03\n04 05 06", {}, "大底的第1注“01 02 03”只有3个号码，一注是6个号码，请重新输入。"},
        {"04 04 14 21 22 33", {}, "大底的第1注“04 04 14 21 22 33”中的04写了不止一次，请重新输入。"},
        {"04 06 14 21 22 34", {}, "大底中的“34”不是本彩种的号码（01-33），请重新输入。"},
        {"040614212233", {}, "大底中的“040614212233”不是本彩种的号码（01-33），请重新输入。"},
        {"00 06 14 21 22 33", {}, "大底中的“00”不是本彩种的号码（01-33），请重新输入。"},
        // a letter typed for a digit is no separator: 3O is not 3
        {"04 06 14 21 22 3O", {}, "大底中的“3O”不是本彩种的号码（01-33），请重新输入。"},
        // full-width digits are named, as on a digit game, never dropped
        {"０４ 06 14 21 22 33", {}, "大底中的“０４”是全角数字，请改用半角数字（0-9）输入。"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const auto read = read_alarm_pool(r.text, 6, reds);
        // A table row without tickets expects a refusal. An empty pool is never a success, so the
        // empty vector can serve as the mark.
        if (r.tickets.empty()) {
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(read.error(), r.message);
        } else {
            ASSERT_TRUE(read.has_value()) << read.error();
            EXPECT_EQ(*read, r.tickets);
        }
    }
}

// A digit pool keeps its scan (any non-digit parts the numbers, a short run
// is padded) but takes only numbers a draw of the game can be, each once.
TEST(alarm_editor, a_digit_pool_takes_only_numbers_of_the_game) {
    struct row {
        const char* text;
        std::vector<std::string> numbers;  // empty: refused
        const char* message;
    };
    // The length of a run decides, not its value: 0123 has four digits and is refused although it
    // equals 123. One bad run refuses the whole pool, even when valid numbers stand beside it.
    const row rows[] = {
        {"1 23,456", {"001", "023", "456"}, ""},
        {"1.5\n-3", {"001", "005", "003"}, ""},
        {"1a2", {"001", "002"}, ""},
        // a number repeated is listed once
        {"321,321 5 005", {"321", "005"}, ""},
        {" ", {}, empty_pool_text},
        {"12345 1a2", {}, "大底中的“12345”超过3位数字，不是本彩种的号码，请重新输入。"},
        {"0123", {}, "大底中的“0123”超过3位数字，不是本彩种的号码，请重新输入。"},
        {"１２３ 456", {}, "大底中的“１２３”是全角数字，请改用半角数字（0-9）输入。"},
        {"456 7８9", {}, "大底中的“7８9”是全角数字，请改用半角数字（0-9）输入。"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        // The empty range means a digit game here, so the second argument gives the length of a
        // number and not the size of a ticket.
        const auto read = read_alarm_pool(r.text, 3, {});
        if (r.numbers.empty()) {
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(read.error(), r.message);
        } else {
            ASSERT_TRUE(read.has_value()) << read.error();
            EXPECT_EQ(*read, r.numbers);
        }
    }
    // two positions: "123" is no number of the play way
    EXPECT_EQ(read_alarm_pool("12 123", 2, {}).error(), "大底中的“123”超过2位数字，不是本彩种的号码，请重新输入。");
}

// Every number of three digits, each many times over (a 2 MB paste), makes a
// pool of the 1000 numbers; on a lotto more tickets than the alarm checks
// are refused, naming the limit.
TEST(alarm_editor, a_pasted_pool_is_held_to_what_its_alarm_checks) {
    std::string digits;
    // One pass writes 0 to 999 with a blank after each, 3890 bytes, so about 540 passes are
    // needed. Repeats must be dropped on reading for the result to stay at 1000 numbers.
    while (digits.size() < (2u << 20))
        for (int n = 0; n < 1000; ++n) digits += std::to_string(n) + " ";
    const auto read = read_alarm_pool(digits, 3, {});
    ASSERT_TRUE(read.has_value()) << read.error();
    ASSERT_EQ(read->size(), 1000u);
    EXPECT_EQ(read->front(), "000");
    EXPECT_EQ(read->back(), "999");

    const alarm_number_range reds{1, 33, 16};
    // the first tickets in order: 01 02 03 04 05 06, 01 02 03 04 05 07 ...
    std::string tickets;
    int ticket[6] = {1, 2, 3, 4, 5, 6};
    // The bound is inclusive on purpose: it writes one ticket more than the limit, the smallest
    // pool that must be refused.
    for (std::size_t t = 0; t <= max_lotto_pool_tickets; ++t) {
        for (int v : ticket) tickets += std::to_string(v) + " ";
        tickets += "\n";
        // Steps to the next combination in rising order. The loop looks from the right for a
        // number not yet at its highest value, which is 33 for the last place and 32 for the one
        // before. After 01 02 03 04 05 33 it stops at the 05.
        int k = 5;
        while (ticket[k] == 33 - (5 - k)) --k;
        ++ticket[k];
        // The places to the right restart just above the raised number, so 01 02 03 04 05 33 is
        // followed by 01 02 03 04 06 07. This keeps every ticket rising and without repeats.
        for (int j = k + 1; j < 6; ++j) ticket[j] = ticket[j - 1] + 1;
    }
    // max + 1 tickets: refused; the first max of them: taken
    const auto over = read_alarm_pool(tickets, 6, reds);
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error(), "大底超过200注，大底报警最多检查200注，请减少大底中的号码。");
    // The text ends in a line break, so the search starts one character before it and finds the
    // break that closes the ticket before last. Cutting just after that removes exactly the last
    // ticket.
    const std::string within = tickets.substr(0, tickets.rfind('\n', tickets.size() - 2) + 1);
    const auto taken = read_alarm_pool(within, 6, reds);
    ASSERT_TRUE(taken.has_value()) << taken.error();
    EXPECT_EQ(taken->size(), max_lotto_pool_tickets);
    // the same ticket pasted again and again is one ticket
    std::string again;
    for (int k = 0; k < 100000; ++k) again += "01 02 03 04 05 06\n";
    // The limit applies to different tickets: 100000 copies of one are far above it as lines but
    // count as a single ticket.
    EXPECT_EQ(read_alarm_pool(again, 6, reds)->size(), 1u);
}

// What the check could not compute is refused at 确定, naming the box: an
// indicator's code that does not compile. What the editor builds compiles,
// on a digit game and on a lotto.
TEST(alarm_editor, a_condition_that_does_not_compile_is_refused) {
    // The compile check is given neither positions nor a range, so the game has to be put in place
    // before it is called; the lotto half below switches it for the same reason.
    test::use_fc3d_game();
    alarm_editor_input zb;
    zb.kind = alarm_kind::indicator;
    zb.zb_sub = 1;
    for (const char* typed : {"abc", "和值 z_hz+", "和值 6abc"}) {
        SCOPED_TRACE(typed);
        zb.zb_sel = typed;
        auto b = build_alarm_conditions(zb, 3);
        // The builder only puts the text together and accepts these codes. It is the second call
        // that tries the formula, empties the conditions and sets message and box, so both calls
        // are needed, in this order.
        ASSERT_EQ(b.conditions.size(), 1u);
        refuse_uncomputable_alarms(zb, b);
        EXPECT_TRUE(b.conditions.empty());
        EXPECT_EQ(b.box, alarm_box::zb_sel);
        // The message quotes the code without the indicator's name, so the expected text is taken
        // from the same split that the editor's choice goes through.
        const std::string code = split_indicator_text(typed).second;
        EXPECT_TRUE(b.message.starts_with("指标代码“" + code + "”不能计算：公式“" + code + "”有误：")) << b.message;
    }
    zb.zb_sel = "和值 z_hz";
    auto good = build_alarm_conditions(zb, 3);
    // A condition that compiles must pass through unchanged, with no message and nothing removed.
    refuse_uncomputable_alarms(zb, good);
    EXPECT_EQ(good.message, "");
    EXPECT_EQ(good.conditions.size(), 1u);

    test::use_ssq_zones();
    const alarm_number_range reds{1, 33, 16};
    alarm_editor_input xt;
    xt.kind = alarm_kind::shape;
    alarm_editor_input dd;
    dd.kind = alarm_kind::bet_pool;
    // Twelve numbers without a line break make two tickets, so the compiled formula includes the
    // form that adds up comparisons.
    dd.dd_content = "01 02 03 04 05 06 05 08 15 20 21 24";
    for (const alarm_editor_input& in : {xt, dd}) {
        auto b = build_alarm_conditions(in, 6, reds);
        ASSERT_EQ(b.conditions.size(), 1u);
        refuse_uncomputable_alarms(in, b);
        EXPECT_EQ(b.message, "");
        EXPECT_EQ(b.conditions.size(), 1u);
    }
}

TEST(alarm_editor, a_parameter_text_fills_the_editor_again) {
    // Supplies the settings that a parameter text does not hold; each call starts again from these
    // defaults, so nothing carries over from one text to the next.
    const alarm_editor_input base;
    std::string message;
    struct row {
        const char* param;
    };
    // Each parameter text read back and built again gives itself.
    for (const char* param : {"0@6@0@10@>@3@0", "0@1@1@5@<@2@1", "1@789@0@5@>@3", "2@1@2@10",
                              "3@和值@z_hz@0@1,2@5", "3@和值@z_hz@1@4", "3@和值@z_hz@2@7,17@5@=@3",
                              "4@1@001,023,456@5@=@0"}) {
        SCOPED_TRACE(param);
        const auto in = alarm_input_from_param(param, base, message);
        ASSERT_TRUE(in.has_value()) << message;
        const auto r = build_alarm_conditions(*in, 3);
        ASSERT_EQ(r.conditions.size(), 1u);
        EXPECT_EQ(r.conditions[0].str_param, param);
    }
    // The fields are kind 3 (indicator), name, code, sub-style 1 and periods 4. Name and code are
    // joined by one blank into the form that the choice box uses.
    const auto yc = alarm_input_from_param("3@和值@z_hz@1@4", base, message);
    ASSERT_TRUE(yc);
    EXPECT_EQ(yc->kind, alarm_kind::indicator);
    EXPECT_EQ(yc->zb_sub, 1);
    EXPECT_EQ(yc->zb_yc_periods, "4");
    EXPECT_EQ(yc->zb_sel, "和值 z_hz");
}

TEST(alarm_editor, a_short_or_foreign_parameter_text_gives_a_message) {
    const alarm_editor_input base;
    std::string message;
    // An empty text is what a compound carries, as combining leaves str_param empty. It therefore
    // gets its own message, that a compound cannot be modified, and not the one for a damaged
    // text.
    EXPECT_FALSE(alarm_input_from_param("", base, message));
    EXPECT_EQ(message, compound_cannot_modify_text);
    // Some texts have too few fields for their style, others an unknown kind or a value out of
    // range: entry 11 would be digit 10 on a digit game, and style 5 of a number group does not
    // exist.
    for (const char* param : {"0@6@0@10", "2@1", "3@a@b@2@1,2@5", "3@a@b@1", "4@0@123", "9@1@2@3@4@5@6@7", "x",
                              "0@11@0@10@>@3@0", "2@7@0@10", "1@01@5@5@>@3"}) {
        SCOPED_TRACE(param);
        // Cleared on each pass, or the message left by the previous text would satisfy the check
        // below.
        message.clear();
        EXPECT_FALSE(alarm_input_from_param(param, base, message));
        EXPECT_EQ(message, bad_param_text);
    }
}

// ---------------------------------------------------------------- the list

talarminfodata named(const std::string& c, const std::string& f) { return {c, f, "0@1@0@5@>@3@0", false}; }

// Relation 0 joins with &. Each formula gets its own brackets, so that its comparison is complete
// before the join. The sources leave the list and the compound goes to the end, and a caption of
// blanks only is replaced by the default one.
TEST(alarm_list, a_compound_of_two_with_and) {
    std::vector<talarminfodata> list{named("A", "a=1"), named("X", "x"), named("B", "b>2")};
    const auto c = combine_alarm_conditions(list, {0, 2}, 0, "  ");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->str_caption, "条件复合：A、B的与关系复合");
    EXPECT_EQ(c->str_zb, "(a=1)&(b>2)");
    EXPECT_EQ(c->str_param, "");
    EXPECT_FALSE(c->bln_addition);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].str_caption, "X");
    EXPECT_EQ(list[1], *c);
}

TEST(alarm_list, three_with_or_and_a_caption_of_their_own) {
    std::vector<talarminfodata> list{named("A", "A"), named("B", "B"), named("C", "C")};
    const auto c = combine_alarm_conditions(list, {0, 1, 2}, 1, " 我的 ");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->str_zb, "(A)#(B)#(C)");
    EXPECT_EQ(c->str_caption, "我的");
    std::vector<talarminfodata> two{named("A", "A"), named("B", "B")};
    // The caption lists the conditions in list order, A before B, although the indexes were given
    // as 1, 0.
    EXPECT_EQ(combine_alarm_conditions(two, {1, 0}, 2, "")->str_caption, "条件复合：A、B的异或关系复合");
    std::vector<talarminfodata> single{named("A", "A"), named("B", "B")};
    // A compound needs at least two conditions. With one index nothing is returned, and the list
    // must stay as it was.
    EXPECT_FALSE(combine_alarm_conditions(single, {1}, 0, ""));
    EXPECT_EQ(single.size(), 2u);
}

TEST(alarm_list, deleting_lines_two_and_four_of_six_keeps_the_others_in_order) {
    std::vector<talarminfodata> list;
    for (int i = 0; i < 6; ++i) list.push_back(named(std::to_string(i), "x"));
    // Both indexes count from 0 in the list as passed in. Removing 2 first and then 4 from the
    // shortened list would take out "5" and leave "4" behind.
    delete_alarm_conditions(list, {2, 4});
    std::vector<std::string> captions;
    for (const auto& c : list) captions.push_back(c.str_caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"0", "1", "3", "5"}));
}

TEST(alarm_list, messages) {
    EXPECT_EQ(any_number_added_text(10), "任意码条件已转换成10个具体的警报条件。");
    // The bare default name stops before the relation; the compounds above add the wording for
    // and, or exclusive or after it.
    EXPECT_EQ(compound_default_name({"A"}), "条件复合：A的");
}

TEST(alarm_list, a_condition_group_of_ticked_alarms) {
    const auto rows = alarm_group_rows({named("A", "a=1"), named("B", "b")});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].name, "消除警报：A");
    EXPECT_EQ((*rows)[0].code, "a=1");
    EXPECT_EQ((*rows)[0].value, 0);
    // The line joins name and value and ends in a blank, which belongs to the expected text.
    EXPECT_EQ((*rows)[1].line, "消除警报：B 取值：0 ");
    // A group takes at most 1000 rows. One more gives no group at all, not a shortened one.
    EXPECT_TRUE(alarm_group_rows(std::vector<talarminfodata>(1000, named("x", "1"))));
    EXPECT_FALSE(alarm_group_rows(std::vector<talarminfodata>(1001, named("x", "1"))));
}

}  // namespace
