// The logic behind the builder's condition pages: the common indicators kept
// by code when the collection is read again and their summary and hints, the
// advanced rows of database/funcpart.fp, the list lines and table edits of the
// custom conditions, and what the indicator chooser lists.
#include <gtest/gtest.h>

#include "combination/advanced_rows.h"
#include "combination/condition_tables_edit.h"
#include "combination/builder_fixture.h"
#include "support/fc3d_history.h"
#include "combination/common_indicators.h"
#include "combination/custom_conditions.h"
#include "combination/indicator_choice.h"
#include "platform/text_codec.h"

namespace luvaro {
namespace {

class builder_pages_test : public test::builder_test {};

TEST_F(builder_pages_test, ticks_follow_the_code_when_the_collection_is_read_again) {
    tloadzbinfo& info = builder->loadzbinfo();
    tloadallinfo& all = builder->loadallinfo();
    read_common_indicators("<<<号码\r\n百位 z_num1\r\n十位 z_num2\r\n又百位 z_num1\r\n和值 z_hz\r\n", info, all);
    info.entries[1].selected = 1;  // 十位
    info.entries[2].selected = 1;  // the second z_num1, tolerant
    info.entries[2].tolerant = 1;
    info.entries[2].value_count = 3;
    info.entries[3].tolerant = 1;  // 和值
    // A line is added at the top and 和值 is gone.
    read_common_indicators("<<<号码\r\n跨度 z_kd\r\n甲 z_num1\r\n乙 z_num1\r\n十位 z_num2\r\n", info, all);
    ASSERT_EQ(info.count, 4);
    struct {
        const char* code;
        std::uint8_t selected, tolerant;
    } const expected[] = {{"z_kd", 0, 0}, {"z_num1", 0, 0}, {"z_num1", 1, 1}, {"z_num2", 1, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(info.entries[i].code, expected[i].code) << i;
        EXPECT_EQ(info.entries[i].selected, expected[i].selected) << i;
        EXPECT_EQ(info.entries[i].tolerant, expected[i].tolerant) << i;
        EXPECT_EQ(info.entries[i].value_count, 0) << i;
    }
    // A collection without the ticked codes leaves nothing ticked.
    read_common_indicators("<<<号码\r\n跨度 z_kd\r\n", info, all);
    EXPECT_EQ(info.entries[0].selected, 0);
    EXPECT_EQ(info.entries[0].tolerant, 0);
}

// rizu's 常用指标 on 双色球 lists no 单选号码 or 组选号码 (one decimal number of
// six reds joins unrelated bets); on 福彩3D both are there.
TEST_F(builder_pages_test, the_decimal_number_indicators_are_listed_on_digit_games_only) {
    const std::string_view text = "<<<号码\r\n单选号码 z_dxhm\r\n组选号码 z_zxhm\r\n<<<和值\r\n和值 z_hz\r\n";
    struct game_case {
        const char* name;
        int positions, low, high, extras;
        std::vector<std::string> codes;
    };
    for (const game_case& g : {game_case{"福彩3D", 3, 0, 9, 0, {"z_dxhm", "z_zxhm", "z_hz"}},
                               game_case{"双色球", 6, 1, 33, 1, {"z_hz"}}}) {
        SCOPED_TRACE(g.name);
        use_game(g.positions, g.low, g.high, g.extras);
        tloadzbinfo& info = builder->loadzbinfo();
        tloadallinfo& all = builder->loadallinfo();
        EXPECT_EQ(read_common_indicators(text, info, all), (std::vector<std::string>{"号码", "和值"}));
        std::vector<std::string> codes;
        for (std::int32_t i = 0; i < info.count; ++i) codes.push_back(info.entries[static_cast<std::size_t>(i)].code);
        EXPECT_EQ(codes, g.codes);
        // the series rows and the indicator rows, one under the other
        EXPECT_EQ(all.count, static_cast<std::int32_t>(2 + g.codes.size()));
    }
    use_game(3, 0, 9);
}

// rizu's 常用指标 names 双色球's extra number 蓝号 as its other windows do;
// a game whose label is 副号 keeps the file's 副号一.
TEST_F(builder_pages_test, the_extra_number_takes_the_game_s_own_name) {
    const std::string_view text = "<<<号码\r\n副号一 f_num1\r\n<<<遗漏\r\n副号一全局遗漏 [q]f_num1yl_toall\r\n";
    const std::string kept = game_table[current_game].extra_label;
    for (const auto& [label, names] : {std::pair{std::string("蓝号"), std::vector<std::string>{"蓝号", "蓝号全局遗漏"}},
                                       std::pair{std::string("副号"), std::vector<std::string>{"副号一", "副号一全局遗漏"}}}) {
        SCOPED_TRACE(label);
        use_game(6, 1, 33, 1);
        game_table[current_game].extra_label = label;
        tloadzbinfo& info = builder->loadzbinfo();
        tloadallinfo& all = builder->loadallinfo();
        read_common_indicators(text, info, all);
        ASSERT_EQ(info.count, 2);
        EXPECT_EQ((std::vector<std::string>{info.entries[0].name, info.entries[1].name}), names);
    }
    game_table[current_game].extra_label = kept;
    use_game(3, 0, 9);
}

TEST_F(builder_pages_test, the_summary_counts_ticked_indicators_per_series) {
    tloadzbinfo& info = builder->loadzbinfo();
    tloadallinfo& all = builder->loadallinfo();
    read_common_indicators("<<<号码\r\n百位 z_num1\r\n十位 z_num2\r\n<<<和值\r\n和值 z_hz\r\n<<<跨度\r\n跨度 z_kd\r\n"
                           "跨度2 z_kd\r\n",
                           info, all);
    EXPECT_EQ(common_summary_lines(info, all), (std::vector<std::string>{"常用指标中，总共选定条件：0个", ""}));
    info.entries[0].selected = 1;
    info.entries[0].value_count = 1;
    info.entries[1].selected = 1;  // no values
    info.entries[3].selected = 1;
    info.entries[3].value_count = 2;
    info.entries[4].selected = 1;
    info.entries[4].value_count = 1;
    EXPECT_EQ(common_summary_lines(info, all),
              (std::vector<std::string>{"常用指标中，总共选定条件：4个，其中有1个条件未取值", "",
                                        "号码组共选定条件：2个，其中有1个条件未取值", "跨度组共选定条件：2个"}));
}

TEST_F(builder_pages_test, hints_name_the_indicator_by_column) {
    tloadzbinfo_data e;
    e.name = "和值";
    const std::pair<std::int32_t, std::string> cases[] = {
        {column_selected, "勾选此处,将和值纳入过滤条件"},
        {column_name, "和值"},
        {column_pick, "给和值取值"},
        {column_values, "显示和值已取的值,点击此处可通过键盘赋值或设定范围"},
        {column_tolerant, "勾选此处,将和值纳入容错范围"},
    };
    for (const auto& [column, text] : cases) EXPECT_EQ(indicator_table_hint(e, column), text) << column;
}

TEST_F(builder_pages_test, chosen_values_outside_the_history_range_widen_it_to_0_2000) {
    struct {
        std::vector<std::int32_t> chosen;
        std::int32_t lo, hi, want_lo, want_hi;
    } const cases[] = {
        {{}, 3, 9, 3, 9},          {{3, 9}, 3, 9, 3, 9}, {{2, 5}, 3, 9, 0, 2000},
        {{4, 10}, 3, 9, 0, 2000}, {{5}, 5, 5, 5, 5},
    };
    for (const auto& c : cases) {
        std::int32_t lo = c.lo, hi = c.hi;
        offered_value_range(c.chosen, lo, hi);
        EXPECT_EQ(lo, c.want_lo);
        EXPECT_EQ(hi, c.want_hi);
    }
}

TEST_F(builder_pages_test, the_value_column_of_an_indicator_over_the_history) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 0, 9}});
    working_draw_data.SetRecNo(2);
    EXPECT_EQ(indicator_value_column("z_num2"), (std::vector<std::int32_t>{2, 5, 0}));
    // The interpreter reads left to right: (n1+n2)*10.
    EXPECT_EQ(indicator_value_column("[q]z_num1+z_num2*10"), (std::vector<std::int32_t>{30, 90, 70}));
    EXPECT_FALSE(indicator_value_column("z_num2+").has_value());
    EXPECT_FALSE(indicator_value_column("[q]").has_value());
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
}

// ---------------------------------------------------------------- advanced rows

TEST_F(builder_pages_test, funcpart_lines_are_the_captions_of_the_advanced_rows) {
    // GBK bytes: 数据类型, an empty line, 二码过滤 with blanks around, 其他 as
    // the last line without a line end.
    write_bytes("database/funcpart.fp",
                "\xca\xfd\xbe\xdd\xc0\xe0\xd0\xcd\r\n\r\n  \xb6\xfe\xc2\xeb\xb9\xfd\xc2\xcb \r\n\xc6\xe4\xcb\xfb");
    tfuncpart& parts = builder->funcpart();
    parts.rows[1].selected = 1;  // a row of before is emptied
    parts.rows[1].formula = "z_num1";
    ASSERT_TRUE(load_advanced_parts(parts));
    EXPECT_TRUE(notes_.messages.empty());
    ASSERT_EQ(parts.count, 4);
    const char* captions[] = {"数据类型", "", "二码过滤", "其他"};
    const advanced_builder kinds[] = {advanced_builder::datastyle, advanced_builder::none, advanced_builder::twomgl,
                                      advanced_builder::none};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(parts.rows[i].caption, captions[i]) << i;
        EXPECT_EQ(advanced_builder_of(parts.rows[i].caption), kinds[i]) << i;
        EXPECT_EQ(parts.rows[i].selected, 0) << i;
        EXPECT_EQ(parts.rows[i].formula, "") << i;
    }
    EXPECT_EQ(advanced_builder_of("定位匹配"), advanced_builder::dwpp);
    EXPECT_EQ(advanced_builder_of("自由匹配"), advanced_builder::zypp);
}

TEST_F(builder_pages_test, a_missing_funcpart_is_told_and_leaves_no_rows) {
    tfuncpart& parts = builder->funcpart();
    parts.count = 2;
    EXPECT_FALSE(load_advanced_parts(parts));
    EXPECT_EQ(parts.count, 0);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "缺少高级条件的相关文件。");
}

// Before, random bytes read as rows of garbage captions without a word.
TEST_F(builder_pages_test, a_funcpart_that_is_not_text_is_named_and_leaves_no_rows) {
    std::string random(120, '\0');
    unsigned v = 3;
    for (char& c : random) c = static_cast<char>((v = v * 1103515245u + 12345u) >> 24);
    random[0] = '\x01';  // a control byte, whatever the rest
    write_bytes("database/funcpart.fp", random);
    tfuncpart& parts = builder->funcpart();
    parts.count = 2;
    EXPECT_FALSE(load_advanced_parts(parts));
    EXPECT_EQ(parts.count, 0);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find(path("database/funcpart.fp")), std::string::npos) << notes_.messages[0].text;
    EXPECT_EQ(read_bytes("database/funcpart.fp"), random);
}

TEST_F(builder_pages_test, more_than_100_advanced_rows_are_refused_with_a_message) {
    tfuncpart& parts = builder->funcpart();
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "row" + std::to_string(i) + "\r\n";
    read_advanced_parts(text, parts);
    EXPECT_EQ(parts.count, 100);
    EXPECT_TRUE(notes_.messages.empty());
    read_advanced_parts(text + "row101\r\nrow102\r\n", parts);
    EXPECT_EQ(parts.count, 100);
    EXPECT_EQ(parts.rows[99].caption, "row100");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "高级条件最多100个，database\\funcpart.fp 第101行起的条件未载入。");
}

// ---------------------------------------------------------------- custom conditions

TEST_F(builder_pages_test, list_lines_of_formula_conditions_and_groups) {
    auto row = [](std::string name, std::string code, bool tolerant, std::vector<std::int32_t> values) {
        tselfzbnode r;
        r.name = std::move(name);
        r.code = std::move(code);
        r.tolerant = tolerant ? 1 : 0;
        std::copy(values.begin(), values.end(), r.values.begin());
        r.value_count = static_cast<std::int32_t>(values.size());
        return r;
    };
    const std::pair<tselfzbnode, std::string> cases[] = {
        {row("和值", "z_hz", true, {10, 11}), "和值 容错 取值: 10 11 "},
        {row("和值", "z_hz", false, {10}), "和值 取值: 10 "},
        {row("", "z_num1+z_num2", false, {3}), "z_num1+z_num2 取值: 3 "},
        {row("跨度", "z_kd", false, {}), "跨度 取值: "},
        {row("E|0-1,K-A{[百位],[十位]},容错", "combine_cond(in(z_num1,1,2),in(z_num2,3),0,1)", true, {1}),
         "E|0-1,K-A{[百位],[十位]},容错"},
    };
    for (const auto& [r, line] : cases) EXPECT_EQ(selfzb_line(r), line);
    EXPECT_TRUE(is_condition_group(cases[4].first));
    EXPECT_FALSE(is_condition_group(cases[0].first));
}

TEST_F(builder_pages_test, deleting_and_marking_the_selected_rows) {
    add_formula("z_num1", {1});
    add_formula("z_num2", {2, 3});
    add_formula("z_num3", {4});
    add_formula("z_hz", {5, 6, 7});
    delete_selected_conditions(editable_main_conditions(), {false, true, false, true});
    ASSERT_EQ(selfzb_conds.count, 2);
    EXPECT_EQ(selfzb_conds.row(1).code, "z_num1");
    EXPECT_EQ(selfzb_conds.row(2).code, "z_num3");
    EXPECT_EQ(selfzb_conds.row(2).value_count, 1);
    EXPECT_EQ(selfzb_conds.row(2).values[0], 4);
    delete_selected_conditions(editable_main_conditions(), {});  // nothing selected: nothing goes
    EXPECT_EQ(selfzb_conds.count, 2);
    set_conditions_tolerant({false, true}, true);
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 0);
    EXPECT_EQ(selfzb_conds.row(2).tolerant, 1);
    set_all_conditions_tolerant(true);
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 1);
    set_all_conditions_tolerant(false);
    EXPECT_EQ(selfzb_conds.row(2).tolerant, 0);
}

TEST_F(builder_pages_test, the_chosen_code_loses_its_blanks_and_names_the_row_when_the_name_is_empty) {
    const chosen_indicator a = chosen_code_and_name(" z_num1 + z_num2 ", "   ");
    EXPECT_EQ(a.code, "z_num1+z_num2");
    EXPECT_EQ(a.name, "z_num1+z_num2");
    const chosen_indicator b = chosen_code_and_name("z_hz", "  和 值 ");
    EXPECT_EQ(b.name, "和 值");
    EXPECT_EQ(trimmed_text("  z_hz \r\n"), "z_hz");
    EXPECT_EQ(export_message("和值 取值: 10 "),
              "过滤条件设置结果是：和值 取值: 10 。现已成功导出到rizu的自定义指标条件中。如果点击rizu中的过滤按钮即可得到组号结果。");
    EXPECT_EQ(export_message("x", "蓝号"),
              "过滤条件设置结果是：x。现已成功导出到rizu的蓝号自定义指标条件中。如果点击rizu中的过滤按钮即可得到组号结果。");
}

TEST_F(builder_pages_test, the_chooser_lists_groups_by_mode) {
    tzbcollect c;
    c.system_groups.resize(3);
    c.system_groups[0].name = "号码";
    c.system_groups[0].add_entry("百位", "z_num1");
    c.system_groups[1].name = "和值";
    c.system_groups[1].add_entry("和值", "[q]z_hz");
    c.system_groups[2].name = "蓝号";
    c.system_groups[2].add_entry("蓝号", "f_num1");
    c.user_groups.resize(1);
    c.user_groups[0].name = "我的";
    c.user_groups[0].add_entry("混合", "z_num1+f_num1");
    c.user_groups[0].add_entry("主号", "z_kd");
    auto names = [](const std::vector<tzbcollect_node>& groups) {
        std::vector<std::string> out;
        for (const auto& g : groups) {
            out.push_back("<" + g.name);
            for (const auto& e : g.entries) out.push_back(e.code);
        }
        return out;
    };
    EXPECT_EQ(names(zbchoose_groups(c, zbchoose_all, true)),
              (std::vector<std::string>{"<号码", "z_num1", "<和值", "[q]z_hz", "<蓝号", "f_num1", "<我的",
                                        "z_num1+f_num1", "z_kd"}));
    // the blue filter's chooser on 双色球: nothing that reads the reds
    test::use_ssq_zones();
    EXPECT_EQ(names(zbchoose_groups(c, zbchoose_extra, true)), (std::vector<std::string>{"<蓝号", "f_num1", "<我的"}));
    test::use_fc3d_game();
    // Without extra numbers the last system group is the main numbers' too.
    c.system_groups[2].name = "遗漏";
    c.system_groups[2].entries[0].code = "[q]z_num1yl";
    EXPECT_EQ(names(zbchoose_groups(c, zbchoose_main, false)),
              (std::vector<std::string>{"<号码", "z_num1", "<和值", "[q]z_hz", "<遗漏", "[q]z_num1yl", "<我的",
                                        "z_kd"}));
    EXPECT_EQ(names(zbchoose_groups(c, zbchoose_extra, false)),
              (std::vector<std::string>{"<我的"}));
    EXPECT_EQ(zbchoose_main_caption("红号"), "指标选择(请选择只与红号相关的指标)");
}

class ssq_builder_pages_test : public test::ssq_builder_test {};

// On 双色球 the groups of the collection are by kind, the blue's indicators
// among the reds': for the reds the chooser leaves out each one that reads
// the blue, wherever it stands, and keeps the reds' ones of the last group.
TEST_F(ssq_builder_pages_test, the_chooser_for_the_reds_leaves_out_what_reads_the_blue) {
    test::fill_ssq_draws(30);
    tzbcollect c;
    c.system_groups.resize(4);
    c.system_groups[0].name = "号码";
    c.system_groups[0].add_entry("红号一", "z_num1");
    c.system_groups[0].add_entry("副号一", "f_num1");
    c.system_groups[1].name = "和值";
    c.system_groups[1].add_entry("主区和值", "[q]z_hz");
    c.system_groups[1].add_entry("副区和值", "[q]f_hz");
    c.system_groups[2].name = "副区";
    c.system_groups[2].add_entry("副区平均值", "[q]f_aver");
    c.system_groups[3].name = "遗漏";
    c.system_groups[3].add_entry("红号一遗漏", "[q]z_num1yl");
    c.system_groups[3].add_entry("蓝号遗漏", "[q]f_num1yl");
    c.user_groups.resize(2);
    c.user_groups[0].name = "我的";
    c.user_groups[0].add_entry("混合", "z_num1+f_num1");
    c.user_groups[0].add_entry("主号", "z_kd");
    c.user_groups[1].name = "空组";
    std::vector<std::string> seen;
    for (const auto& g : zbchoose_groups(c, zbchoose_main, true)) {
        seen.push_back("<" + g.name);
        for (const auto& e : g.entries) seen.push_back(e.code);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"<号码", "z_num1", "<和值", "[q]z_hz", "<遗漏", "[q]z_num1yl", "<我的",
                                              "z_kd", "<空组"}));
    EXPECT_EQ(extra_number_condition_text("副号一"),
              "“副号一”读取蓝号，不能作为红号的过滤条件；蓝号的条件请在“双区号码”页中设置。");
}

}  // namespace
}  // namespace luvaro
