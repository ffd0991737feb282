// The condition-set file: its bytes for sets worked out by hand, reading
// hand-written files, malformed files that change nothing, common indicators
// matched by code, advanced rows that no longer exist, the ring of history
// sets, and a set saved and loaded giving the same survivors.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "combination/builder_fixture.h"
#include "combination/condition_door.h"
#include "combination/condition_tables_edit.h"
#include "combination/condition_set_file.h"
#include "data/game_records.h"
#include "platform/refused_files.h"
#include "platform/step_point.h"
#include "platform/text_codec.h"
#include "support/fc3d_history.h"

#include <filesystem>

namespace luvaro {
namespace {

class condition_set_test : public test::builder_test {
protected:
    // A common table of three indicators and two advanced rows.
    void give_tables() {
        tloadzbinfo& info = builder->loadzbinfo();
        info.count = 3;
        info.entries[0] = {"和值", "z_hz", 0, 0, {}, 0};
        info.entries[1] = {"跨度", "z_kd", 0, 0, {}, 0};
        info.entries[2] = {"百位", "z_num1", 0, 0, {}, 0};
        tfuncpart& parts = builder->funcpart();
        parts.count = 3;
        parts.rows[0].caption = "数据类型";
        parts.rows[1].caption = "定位匹配";
        parts.rows[2].caption = "自由匹配";
    }
    void tick(std::int32_t entry, std::vector<std::int32_t> values, bool tolerant) {
        tloadzbinfo_data& e = builder->loadzbinfo().entries[static_cast<std::size_t>(entry)];
        e.selected = 1;
        e.tolerant = tolerant ? 1 : 0;
        std::copy(values.begin(), values.end(), e.values.begin());
        e.value_count = static_cast<std::int32_t>(values.size());
    }
    void set_advanced(std::int32_t row, const std::string& text, const std::string& formula, bool tolerant) {
        tfuncpart_data& p = builder->funcpart().rows[static_cast<std::size_t>(row)];
        p.selected = 1;
        p.text = text;
        p.formula = formula;
        p.tolerant = tolerant ? 1 : 0;
    }
    std::string saved(const filter_settings& options = {}) {
        EXPECT_TRUE(save_condition_set(*builder, options, path("set")));
        return gbk_to_utf8(read_bytes("set.zh"));
    }
    // A hand-written set made whole: the headers the body lacks are added
    // after it, each starting an empty table.
    static std::string whole(const std::string& body) {
        std::string out = body;
        for (const char* h : condition_set_headers)
            if (body.find(std::string(h) + "\r\n") == std::string::npos && body.find(std::string(h) + "\n") == std::string::npos)
                out += std::string(h) + "\r\n";
        return out;
    }
    bool load(const std::string& relative, filter_settings& options) {
        return load_condition_set(*builder, path(relative), options);
    }
};

constexpr const char* fresh_three_digit_set =
    "{常规参数}\r\n"
    "1,1,1,1,1,1,1,1,1,1\\0,0,0,0,0,0,0,0,0,0\\0,0,0,0,0,3\\\r\n"
    "{常用指标}\r\n{自定义指标}\r\n{出号设置}\r\n{尾号设置}\r\n{高级条件}\r\n";

TEST_F(condition_set_test, a_fresh_three_digit_set_has_the_six_headers_and_the_parameter_line) {
    EXPECT_TRUE(save_condition_set(*builder, {}, path("fresh")));  // ".zh" appended
    const std::string bytes = read_bytes("fresh.zh");
    EXPECT_EQ(bytes, utf8_to_gbk(fresh_three_digit_set));
    // GBK on disk: "{常规参数}" is 7B B3A3 B9E6 B2CE CAFD 7D.
    EXPECT_EQ(bytes.substr(0, 12), "\x7b\xb3\xa3\xb9\xe6\xb2\xce\xca\xfd\x7d\r\n");
    // A name that holds ".zh" is kept as it is.
    EXPECT_TRUE(save_condition_set(*builder, {}, path("a.zh.bak")));
    EXPECT_EQ(read_bytes("a.zh.bak"), bytes);
}

TEST_F(condition_set_test, rows_of_every_table_are_written_field_by_field) {
    give_tables();
    tick(0, {10, 11}, true);
    tick(2, {}, false);  // ticked without values
    add_formula("z_num2", {});
    editable_main_conditions().row(1).name = "十位";
    add_number_group({}, {1, 2});
    add_tail_group({3, 5}, {0, 1}, true, true);
    set_advanced(1, "E|0-1,定位", "combine_cond(in(z_num1,1,2),in(z_num2,3),0,1)", true);
    builder->candidate_flags[4] = 0;
    builder->banker_flags[7] = -1;
    filter_settings options;
    options.no_history = true;
    options.no_special_consecutive = true;
    options.tolerance_limit = true;
    options.tolerance_from = "1";
    options.tolerance_to = "2";
    EXPECT_EQ(saved(options),
              "{常规参数}\r\n"
              "1,1,1,1,0,1,1,1,1,1\\0,0,0,0,0,0,0,1,0,0\\1,0,1,1,1,2\\\r\n"
              "{常用指标}\r\n"
              "和值\\z_hz\\10,11\\1\r\n"
              "百位\\z_num1\\\\0\r\n"
              "{自定义指标}\r\n"
              "十位\\z_num2\\\\0\r\n"
              "{出号设置}\r\n"
              "\\1,2\\0\\0\r\n"
              "{尾号设置}\r\n"
              "3,5\\0,1\\1\\1\r\n"
              "{高级条件}\r\n"
              "E|0-1,定位\\combine_cond(in(z_num1,1,2),in(z_num2,3),0,1)\\1\\1\r\n");
}

TEST_F(condition_set_test, a_hand_written_set_fills_every_table) {
    give_tables();
    // A name whose GBK second byte is "\" (嘰 is 87 5C), blanks kept, LF line ends.
    write_bytes("hand.zh", utf8_to_gbk("{常规参数}\n"
                                       "0,1,1,1,1,1,1,1,1,0\\0,0,1,0,0,0,0,0,0,0\\0,1,0,1,2,4\\\n"
                                       "{常用指标}\n"
                                       "随便\\z_kd\\3,4,5\\1\n"
                                       "{自定义指标}\n"
                                       "E|0-1,K-A{[百位],[十位]},容错\\combine_cond(in(z_num1,1,2),in(z_num2,3),0,1)\\1\\0\n"
                                       "嘰 二\\z_num3\\-1,7\\1\n"
                                       "{出号设置}\n"
                                       "1,1\\2\\0\\1\n"
                                       "{尾号设置}\n"
                                       "3\\1\\1\\0\n"
                                       "{高级条件}\n"
                                       "二码\\z_num1<>z_num2\\2\\1\n"));
    ASSERT_NE(read_bytes("hand.zh").find("\x87\x5c \xb6\xfe\\z_num3"), std::string::npos);
    filter_settings options;
    options.tolerance_limit = true;  // a load starts from a reset
    ASSERT_TRUE(load("hand.zh", options));
    EXPECT_TRUE(notes_.messages.empty());

    EXPECT_EQ(builder->candidate_flags[0], 0);
    EXPECT_EQ(builder->candidate_flags[1], -1);
    EXPECT_EQ(builder->candidate_flags[9], 0);
    EXPECT_EQ(builder->banker_flags[2], -1);
    EXPECT_EQ(builder->banker_flags[3], 0);
    EXPECT_FALSE(options.no_history);
    EXPECT_TRUE(options.not_equal_distance);
    EXPECT_FALSE(options.no_special_consecutive);
    EXPECT_TRUE(options.tolerance_limit);
    EXPECT_EQ(options.tolerance_from, "2");
    EXPECT_EQ(options.tolerance_to, "4");

    // The common row ticks 跨度, matched by its code, not by the name written.
    const tloadzbinfo& info = builder->loadzbinfo();
    EXPECT_EQ(info.entries[0].selected, 0);
    ASSERT_EQ(info.entries[1].selected, 1);
    EXPECT_EQ(info.entries[1].tolerant, 1);
    ASSERT_EQ(info.entries[1].value_count, 3);
    EXPECT_EQ(info.entries[1].values[2], 5);

    ASSERT_EQ(selfzb_conds.count, 2);
    EXPECT_EQ(selfzb_conds.row(1).name, "E|0-1,K-A{[百位],[十位]},容错");
    EXPECT_EQ(selfzb_conds.row(1).code, "combine_cond(in(z_num1,1,2),in(z_num2,3),0,1)");
    EXPECT_EQ(selfzb_conds.row(1).value_count, 1);
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 0);
    EXPECT_EQ(selfzb_conds.row(2).name, "嘰 二");
    ASSERT_EQ(selfzb_conds.row(2).value_count, 2);
    EXPECT_EQ(selfzb_conds.row(2).values[0], -1);

    ASSERT_EQ(number_group_conds.count, 1);
    EXPECT_EQ(number_group_conds.row(1).number_count, 2);
    EXPECT_EQ(number_group_conds.row(1).numbers[2], 1);
    EXPECT_EQ(number_group_conds.row(1).hits[0], 2);
    EXPECT_EQ(number_group_conds.row(1).tolerant, 1);
    ASSERT_EQ(tail_group_conds.count, 1);
    EXPECT_EQ(tail_group_conds.row(1).count_once, 1);

    const tfuncpart& parts = builder->funcpart();
    EXPECT_EQ(parts.rows[0].selected, 0);
    ASSERT_EQ(parts.rows[2].selected, 1);
    EXPECT_EQ(parts.rows[2].text, "二码");
    EXPECT_EQ(parts.rows[2].formula, "z_num1<>z_num2");
    EXPECT_EQ(parts.rows[2].tolerant, 1);

    // Written again, the set reads as the same text but with the table's name.
    std::string again = saved(options);
    EXPECT_NE(again.find("{常用指标}\r\n跨度\\z_kd\\3,4,5\\1\r\n"), std::string::npos);
    EXPECT_NE(again.find("嘰 二\\z_num3\\-1,7\\1\r\n"), std::string::npos);
}

// A set holds what a page can make and what an older version let through:
// one good row of each table and, beside it, a row of each kind the filter
// could not use (no values, a code that does not compile, a group no ticket
// can meet, counted once included, a tail group without digits). The load
// keeps exactly the good rows and names each row left out once, with the
// file, as a page adding it would have been told. A common indicator ticked
// without values stays ticked: the grid allows it and the run names it.
TEST_F(condition_set_test, rows_the_filter_could_not_use_are_left_out_and_named_once) {
    give_tables();
    write_bytes("mixed.zh", utf8_to_gbk(whole("{常用指标}\r\n"
                                              "随便\\z_kd\\3,4,5\\0\r\n"
                                              "和值\\z_hz\\\\0\r\n"
                                              "{自定义指标}\r\n"
                                              "甲\\z_num2\\3,4\\0\r\n"
                                              "坏\\z_num1+\\1\\0\r\n"
                                              "空\\z_num3\\\\1\r\n"
                                              "{出号设置}\r\n"
                                              "7\\1\\0\\0\r\n"
                                              "5\\4\\0\\0\r\n"
                                              "1,2\\3\\1\\0\r\n"
                                              "{尾号设置}\r\n"
                                              "3\\1\\1\\0\r\n"
                                              "8,9\\3\\1\\0\r\n"
                                              "\\1\\0\\0\r\n")));
    filter_settings options;
    ASSERT_TRUE(load("mixed.zh", options));
    ASSERT_EQ(notes_.messages.size(), 1u);
    // three positions hold the digit 5 at most three times; 1 and 2 counted
    // once are at most two hits, and so are the last digits 8 and 9
    EXPECT_EQ(notes_.messages[0].text, "过滤条件文件" + path("mixed.zh") +
                                           "中的以下条件未载入（其余条件已载入）："
                                           "{自定义指标}“坏”在自定义指标中不能计算（不能编译）。"
                                           "{自定义指标}“空”没有选中任何取值。"
                                           "{出号设置}号码组(5)的命中个数只能是0到3，4没有一注能满足。"
                                           "{出号设置}号码组(1 2)的命中个数只能是0到2，3没有一注能满足。"
                                           "{尾号设置}号码组(8 9)的命中个数只能是0到2，3没有一注能满足。"
                                           "{尾号设置}号码组()没有号码。");
    const tloadzbinfo& info = builder->loadzbinfo();
    EXPECT_EQ(info.entries[0].selected, 1);
    EXPECT_EQ(info.entries[0].value_count, 0);
    EXPECT_EQ(info.entries[1].selected, 1);
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).code, "z_num2");
    ASSERT_EQ(number_group_conds.count, 1);
    EXPECT_EQ(number_group_conds.row(1).numbers[1], 7);
    ASSERT_EQ(tail_group_conds.count, 1);
    EXPECT_EQ(tail_group_conds.row(1).numbers[1], 3);

    // 跨度 3..5, 十位 3 or 4, one 7 and a 3 among the digits, by a plain loop
    std::int64_t expected = 0;
    for (int a = 0; a <= 9; ++a)
        for (int b = 0; b <= 9; ++b)
            for (int c = 0; c <= 9; ++c) {
                const int span = std::max({a, b, c}) - std::min({a, b, c});
                const int sevens = (a == 7) + (b == 7) + (c == 7);
                const bool three = a == 3 || b == 3 || c == 3;
                expected += span >= 3 && span <= 5 && (b == 3 || b == 4) && sevens == 1 && three ? 1 : 0;
            }
    ASSERT_EQ(builder->regular_filter(options).status, run_status::completed);
    EXPECT_EQ(combination_count, expected);
}

TEST_F(condition_set_test, a_malformed_file_changes_nothing_and_names_file_and_line) {
    struct bad_case {
        const char* body;
        int line;
        const char* what;
    };
    const bad_case cases[] = {
        {"{常规参数}\r\n1\\0\\0\\\r\n{自定义指标}\r\na\\z_hz\\1,x\\0\r\n", 4, "取值“x”不是整数"},
        {"{常用指标}\r\n和值\\z_hz\\10,\\1\r\n", 2, "取值“”不是整数"},
        {"{尾号设置}\r\n3\\1\\once\\0\r\n", 2, "不是整数"},
        {"{出号设置}\r\n1,300\\1\\0\\0\r\n", 2, "号码“300”超出0-255"},
        {"{高级条件}\r\na\\z_hz\\r\\0\r\n", 2, "高级条件行号“r”不是整数"},
        {"{自定义指标}\r\na\\z_hz\\1\r\n", 2, "应有4个以“\\”分隔的字段，实有3个"},
        {"{自定义指标}\r\na\\b\\z_hz\\1\\0\r\n", 2, "实有5个"},
    };
    give_tables();
    tick(0, {6}, false);
    add_formula("z_num1", {1});
    add_tail_group({3}, {1}, true);
    builder->candidate_flags[5] = 0;
    for (const bad_case& c : cases) {
        notes_.messages.clear();
        write_bytes("bad.zh", utf8_to_gbk(whole(c.body)));
        filter_settings options;
        options.tolerance_limit = true;
        EXPECT_FALSE(load("bad.zh", options)) << c.body;
        ASSERT_EQ(notes_.messages.size(), 1u) << c.body;
        const std::string& m = notes_.messages[0].text;
        EXPECT_NE(m.find(path("bad.zh")), std::string::npos) << m;
        EXPECT_NE(m.find("第" + std::to_string(c.line) + "行"), std::string::npos) << m;
        EXPECT_NE(m.find(c.what), std::string::npos) << m;
        EXPECT_TRUE(options.tolerance_limit) << c.body;
        EXPECT_EQ(builder->loadzbinfo().entries[0].selected, 1) << c.body;
        EXPECT_EQ(selfzb_conds.count, 1) << c.body;
        EXPECT_EQ(selfzb_conds.row(1).code, "z_num1") << c.body;
        EXPECT_EQ(tail_group_conds.count, 1) << c.body;
        EXPECT_EQ(builder->candidate_flags[5], 0) << c.body;
    }
    // A file that is not there changes nothing either.
    notes_.messages.clear();
    filter_settings options;
    EXPECT_FALSE(load("missing.zh", options));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("missing.zh"), std::string::npos);
    EXPECT_EQ(selfzb_conds.count, 1);
}

TEST_F(condition_set_test, a_set_written_for_another_game_is_refused_naming_that_game) {
    for (int k = 0; k < game_slot_count; ++k) game_table[static_cast<std::size_t>(k)] = shipped_game(k);
    // one mask item per number of the game the set was written for
    auto set_of = [](int numbers) {
        std::string ones, zeros;
        for (int k = 0; k < numbers; ++k) {
            ones += k == 0 ? "1" : ",1";
            zeros += k == 0 ? "0" : ",0";
        }
        return "{常规参数}\r\n" + ones + "\\" + zeros + "\\1,0,0,0,0,3\\\r\n{自定义指标}\r\na\\z_kd\\1\\0\r\n";
    };
    struct game_case {
        int current;
        int lo, hi;
        int written_numbers;
        const char* written_for;  // in the message; nullptr: no game has that many
    };
    const game_case cases[] = {
        {0, 0, 9, 33, "“双色球”"},
        {2, 1, 33, 10, "“福彩3D”"},
        {0, 0, 9, 12, nullptr},
        {2, 1, 33, 34, nullptr},
    };
    const int keep_lo = main_min, keep_hi = main_max;
    give_tables();
    tick(0, {6}, false);
    add_formula("z_num1", {1});
    builder->candidate_flags[5] = 0;
    for (const game_case& c : cases) {
        notes_.messages.clear();
        current_game = static_cast<std::uint8_t>(c.current);
        main_min = c.lo;
        main_max = c.hi;
        write_bytes("other.zh", utf8_to_gbk(whole(set_of(c.written_numbers))));
        filter_settings options;
        EXPECT_FALSE(load("other.zh", options)) << c.written_numbers;
        ASSERT_EQ(notes_.messages.size(), 1u);
        const std::string& m = notes_.messages[0].text;
        EXPECT_NE(m.find(path("other.zh")), std::string::npos) << m;
        EXPECT_NE(m.find("有" + std::to_string(c.written_numbers) + "个号码"), std::string::npos) << m;
        if (c.written_for != nullptr) {
            EXPECT_NE(m.find(c.written_for), std::string::npos) << m;
        }
        EXPECT_NE(m.find(game_table[static_cast<std::size_t>(c.current)].name), std::string::npos) << m;
        // the conditions as they were
        EXPECT_FALSE(options.no_history);
        EXPECT_EQ(builder->loadzbinfo().entries[0].selected, 1);
        EXPECT_EQ(selfzb_conds.count, 1);
        EXPECT_EQ(selfzb_conds.row(1).code, "z_num1");
        EXPECT_EQ(builder->candidate_flags[5], 0);
        // the file was the other game's, not damaged: a save of the run may replace it
        EXPECT_FALSE(file_refused(path("other.zh")));
    }
    // the set of the game in hand loads
    current_game = 0;
    main_min = keep_lo;
    main_max = keep_hi;
    write_bytes("own.zh", utf8_to_gbk(whole(set_of(keep_hi - keep_lo + 1))));
    filter_settings options;
    notes_.messages.clear();
    EXPECT_TRUE(load("own.zh", options));
    EXPECT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).code, "z_kd");
    EXPECT_NE(builder->candidate_flags[5], 0);
}

TEST_F(condition_set_test, tables_longer_than_their_capacity_are_refused) {
    std::string text = "{尾号设置}\r\n";
    for (int i = 0; i < 101; ++i) text += "1\\1\\0\\0\r\n";
    write_bytes("long.zh", utf8_to_gbk(whole(text)));
    add_tail_group({3}, {1}, true);
    filter_settings options;
    EXPECT_FALSE(load("long.zh", options));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("第102行"), std::string::npos) << notes_.messages[0].text;
    EXPECT_EQ(tail_group_conds.count, 1);

    // 2001 values fit a row, 2002 do not.
    std::string values;
    for (int v = 0; v < 2002; ++v) {
        if (v > 0) values += ',';
        values += std::to_string(v);
    }
    write_bytes("wide.zh", utf8_to_gbk(whole("{自定义指标}\r\na\\z_hz\\" + values + "\\0\r\n")));
    EXPECT_FALSE(load("wide.zh", options));
    write_bytes("wide.zh", utf8_to_gbk(whole("{自定义指标}\r\na\\z_hz\\" + values.substr(0, values.rfind(',')) + "\\0\r\n")));
    ASSERT_TRUE(load("wide.zh", options));
    EXPECT_EQ(selfzb_conds.row(1).value_count, 2001);
    EXPECT_EQ(selfzb_conds.row(1).values[2000], 2000);
}

TEST_F(condition_set_test, a_file_that_is_no_set_is_refused_and_changes_nothing) {
    const std::string headers = utf8_to_gbk(whole(""));
    const std::string random_bytes("\x8F\x00\x13\xFE\xFF\x9A\x7B\x02\x80\xC3\x11\x5C\x2C\xEE", 14);
    struct bad_case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const bad_case cases[] = {
        {"random bytes", random_bytes, "GBK"},
        {"a text", "hello world", "六个标题行"},
        {"an empty file", "", "六个标题行"},
        {"five headers", utf8_to_gbk("1,1\\\r\n{常规参数}\r\n{常用指标}\r\n{自定义指标}\r\n{出号设置}\r\n{尾号设置}\r\n"),
         "六个标题行"},
        {"a header inside a line", utf8_to_gbk(" {常规参数}\r\n") + headers.substr(headers.find('\n') + 1), "六个标题行"},
        {"a byte GBK does not have", headers + "a\xFF\\z_hz\\1\\0\r\n", "GBK"},
        {"a NUL byte", headers + std::string("a\0b\\z_hz\\1\\0\r\n", 14), "GBK"},
    };
    give_tables();
    tick(0, {6}, false);
    add_formula("z_num1", {1});
    builder->candidate_flags[5] = 0;
    builder->candidate_flags[7] = 0;
    for (const bad_case& c : cases) {
        notes_.messages.clear();
        write_bytes("no.zh", c.bytes);
        filter_settings options;
        options.no_history = true;
        EXPECT_FALSE(load("no.zh", options)) << c.what;
        ASSERT_EQ(notes_.messages.size(), 1u) << c.what;
        const std::string& m = notes_.messages[0].text;
        EXPECT_NE(m.find(path("no.zh")), std::string::npos) << m;
        EXPECT_NE(m.find(c.message), std::string::npos) << c.what << ": " << m;
        EXPECT_TRUE(options.no_history) << c.what;
        // the candidate digits stay as they were: 5 and 7 out, the rest in
        for (int n = 0; n <= 9; ++n)
            EXPECT_EQ(builder->candidate_flags[static_cast<std::size_t>(n)], n == 5 || n == 7 ? 0 : -1) << c.what << n;
        EXPECT_EQ(builder->loadzbinfo().entries[0].selected, 1) << c.what;
        EXPECT_EQ(selfzb_conds.count, 1) << c.what;
    }
    // The six headers alone are a set: an empty one.
    write_bytes("empty.zh", headers);
    filter_settings options;
    EXPECT_TRUE(load("empty.zh", options));
    EXPECT_EQ(selfzb_conds.count, 0);
}

TEST_F(condition_set_test, a_set_the_load_refused_is_not_written_over_by_a_save_of_the_run) {
    give_tables();
    std::string text = fresh_three_digit_set;
    text.insert(text.find("{自定义指标}"), "broken line\r\n");
    const std::string bytes = utf8_to_gbk(text);
    write_bytes("exit.zh", bytes);
    filter_settings options;
    EXPECT_FALSE(load("exit.zh", options));
    notes_.messages.clear();
    EXPECT_FALSE(save_condition_set(*builder, options, path("exit.zh")));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find(path("exit.zh")), std::string::npos) << notes_.messages[0].text;
    EXPECT_EQ(read_bytes("exit.zh"), bytes);
    // Mended and read whole, it is saved as usual.
    write_bytes("exit.zh", utf8_to_gbk(fresh_three_digit_set));
    ASSERT_TRUE(load("exit.zh", options));
    EXPECT_TRUE(save_condition_set(*builder, options, path("exit.zh")));
}

TEST_F(condition_set_test, parameter_lines_items_and_lines_beyond_what_the_tables_hold_are_refused) {
    const std::string mask50 = [] {
        std::string m = "1";
        for (int i = 1; i < 50; ++i) m += ",1";
        return m;
    }();
    struct bad_case {
        const char* what;
        std::string body;
        int line;
        const char* message;
    };
    const bad_case cases[] = {
        {"two parameter lines", "{常规参数}\r\n1,1\\\\\\\r\n0,0\\\\\\\r\n", 3, "常规参数只能有一行"},
        {"one before the header and one after", "1,1\\\\\\\r\n{常规参数}\r\n0,0\\\\\\\r\n", 3, "常规参数只能有一行"},
        {"51 candidate items", "{常规参数}\r\n" + mask50 + ",1\\\\\\\r\n", 2, "可选号码超过50项"},
        {"51 banker items", "{常规参数}\r\n\\" + mask50 + ",0\\\\\r\n", 2, "胆码超过50项"},
        {"7 options", "{常规参数}\r\n\\\\0,0,0,0,0,3,4\\\r\n", 2, "选项超过6项"},
        {"a line too long", "{自定义指标}\r\nok\\z_hz\\1\\0\r\n" + std::string(256 * 1024 + 1, 'a') + "\\z_hz\\1\\0\r\n", 3,
         "一行超过256 KiB"},
        {"50 numbers in a group", "{出号设置}\r\n" + mask50 + "\\1\\0\\0\r\n", 2, "号码超过49个"},
    };
    add_formula("z_num1", {1});
    builder->candidate_flags[5] = 0;
    for (const bad_case& c : cases) {
        notes_.messages.clear();
        write_bytes("bad.zh", utf8_to_gbk(whole(c.body)));
        filter_settings options;
        EXPECT_FALSE(load("bad.zh", options)) << c.what;
        ASSERT_EQ(notes_.messages.size(), 1u) << c.what;
        const std::string& m = notes_.messages[0].text;
        EXPECT_NE(m.find("第" + std::to_string(c.line) + "行"), std::string::npos) << c.what << ": " << m;
        EXPECT_NE(m.find(c.message), std::string::npos) << c.what << ": " << m;
        EXPECT_EQ(builder->candidate_flags[5], 0) << c.what;
        EXPECT_EQ(selfzb_conds.count, 1) << c.what;
    }
    // 50 items fit (numbers 0..49, on a game that has them), and a line of exactly 256 KiB.
    const int keep_lo = main_min, keep_hi = main_max;
    main_min = 0;
    main_max = 49;
    write_bytes("ok.zh", utf8_to_gbk(whole("{常规参数}\r\n" + mask50 + "\\\\\\\r\n")));
    filter_settings options;
    EXPECT_TRUE(load("ok.zh", options));
    main_min = keep_lo;
    main_max = keep_hi;
    const std::string tail = "\\z_hz\\1\\0";
    write_bytes("ok.zh", utf8_to_gbk(whole("{自定义指标}\r\n" + std::string(256 * 1024 - tail.size(), 'a') + tail + "\r\n")));
    EXPECT_TRUE(load("ok.zh", options));
    EXPECT_EQ(selfzb_conds.row(1).name.size(), 256 * 1024 - tail.size());
}

TEST_F(condition_set_test, a_file_far_larger_than_any_set_is_not_read) {
    // Sparse: it takes no room on the disk and is never read.
    write_bytes("huge.zh", "");
    std::filesystem::resize_file(path("huge.zh"), max_condition_set_bytes + 1);
    add_formula("z_num1", {1});
    filter_settings options;
    EXPECT_FALSE(load("huge.zh", options));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find(path("huge.zh")), std::string::npos);
    EXPECT_NE(notes_.messages[0].text.find("32 MiB"), std::string::npos) << notes_.messages[0].text;
    EXPECT_EQ(selfzb_conds.count, 1);
    EXPECT_FALSE(parse_condition_set_bytes(std::string(max_condition_set_bytes + 1, ' ')).has_value());
}

TEST_F(condition_set_test, a_repeated_header_starts_its_table_afresh) {
    write_bytes("twice.zh", utf8_to_gbk(whole("{自定义指标}\r\na\\z_hz\\1\\0\r\nb\\z_kd\\2\\0\r\n{自定义指标}\r\nc\\z_num1\\3\\0\r\n")));
    filter_settings options;
    ASSERT_TRUE(load("twice.zh", options));
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).name, "c");
    // Parameter lines before any header count; without one the flags are a reset's.
    builder->candidate_flags[3] = 0;
    write_bytes("params.zh", utf8_to_gbk(whole("0,0,0,1,1,1,1,1,1,1\\\\\\\r\n")));
    ASSERT_TRUE(load("params.zh", options)) << (notes_.messages.empty() ? "" : notes_.messages.back().text);
    EXPECT_EQ(builder->candidate_flags[0], 0);
    EXPECT_EQ(builder->candidate_flags[2], 0);
    EXPECT_EQ(builder->candidate_flags[3], -1);
    EXPECT_EQ(selfzb_conds.count, 0);
}

TEST_F(condition_set_test, common_indicators_no_longer_in_the_table_move_to_the_custom_list) {
    give_tables();
    write_bytes("gone.zh", utf8_to_gbk(whole("{常用指标}\r\n和值\\z_hz\\6\\0\r\n旧指标\\z_num2\\1,2\\1\r\n"
                                       "{自定义指标}\r\n甲\\z_num1\\1\\0\r\n")));
    filter_settings options;
    ASSERT_TRUE(load("gone.zh", options));
    EXPECT_EQ(builder->loadzbinfo().entries[0].selected, 1);
    ASSERT_EQ(selfzb_conds.count, 2);
    EXPECT_EQ(selfzb_conds.row(2).name, "z_num2");
    EXPECT_EQ(selfzb_conds.row(2).code, "z_num2");
    EXPECT_EQ(selfzb_conds.row(2).tolerant, 1);
    EXPECT_EQ(selfzb_conds.row(2).value_count, 2);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "由于用户对组号面版中常用指标的删减，以下指标在常用指标列表中已无法找到：指标2:z_num2 "
              ",现已将这些指标保存内容转载到自定义指标过滤面版中，不影响过滤");

    // When the moved ones would overfill the custom table, nothing is loaded.
    std::string text = "{常用指标}\r\nx\\z_num3\\1\\0\r\n{自定义指标}\r\n";
    for (int i = 0; i < 1000; ++i) text += "a\\z_hz\\1\\0\r\n";
    write_bytes("full.zh", utf8_to_gbk(whole(text)));
    notes_.messages.clear();
    EXPECT_FALSE(load("full.zh", options));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(selfzb_conds.count, 2);
    EXPECT_EQ(builder->loadzbinfo().entries[0].selected, 1);
}

TEST_F(condition_set_test, an_advanced_row_that_no_longer_exists_is_left_out_and_told) {
    give_tables();  // three advanced rows
    write_bytes("adv.zh", utf8_to_gbk(whole("{高级条件}\r\n甲\\z_num1=1\\0\\0\r\n乙\\z_num2=2\\7\\1\r\n丙\\z_num3=3\\-1\\0\r\n")));
    filter_settings options;
    ASSERT_TRUE(load("adv.zh", options));
    const tfuncpart& parts = builder->funcpart();
    EXPECT_EQ(parts.rows[0].selected, 1);
    EXPECT_EQ(parts.rows[0].formula, "z_num1=1");
    EXPECT_EQ(parts.rows[1].selected, 0);
    EXPECT_EQ(parts.rows[2].selected, 0);
    EXPECT_EQ(builder->funcpart_collect().count, 1);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "以下高级条件在高级条件列表中已无法找到，未载入：第3行:乙 第4行:丙 ");
}

TEST_F(condition_set_test, texts_that_would_not_read_back_are_not_written) {
    add_formula("z_hz", {1});
    editable_main_conditions().row(1).name = "a\\b";
    EXPECT_FALSE(save_condition_set(*builder, {}, path("no")));
    EXPECT_FALSE(std::filesystem::exists(path("no.zh")));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "自定义指标第1条(a\\b)中含有“\\”或换行，不能保存到过滤条件文件中。");
    editable_main_conditions().row(1).name = "ab";
    filter_settings options;
    options.tolerance_to = "3,4";
    EXPECT_FALSE(save_condition_set(*builder, options, path("no")));
    options.tolerance_to = "4";
    EXPECT_TRUE(save_condition_set(*builder, options, path("no")));
}

TEST_F(condition_set_test, the_ring_wraps_after_five_sets_and_steps_back_four_times) {
    condition_set_ring ring;
    EXPECT_TRUE(ring.IsEmpty());
    std::vector<std::int32_t> slots;
    for (int run = 0; run < 6; ++run) {
        ring.Advance();
        slots.push_back(ring.current());
    }
    EXPECT_EQ(slots, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 0}));  // the sixth overwrites hfset0
    EXPECT_EQ(ring.oldest(), 1);
    EXPECT_EQ(ring.count(), 4);
    std::vector<std::int32_t> back;
    while (!ring.IsEmpty()) {
        ring.StepBack();
        back.push_back(ring.current());
    }
    EXPECT_EQ(back, (std::vector<std::int32_t>{4, 3, 2, 1}));
    // A later run advances from the slot reached.
    ring.Advance();
    EXPECT_EQ(ring.current(), 2);
    EXPECT_EQ(ring.count(), 1);
    EXPECT_EQ(history_set_file(3), path("hfset3.zh"));
}

TEST_F(condition_set_test, a_saved_set_loaded_after_a_reset_gives_the_same_survivors) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {3, 3, 0}, {9, 0, 1}});
    give_tables();
    tick(0, {9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, false);  // 和值
    tick(1, {2, 3, 4, 5, 6, 7}, true);                         // 跨度, tolerant
    add_formula("z_num1+z_num3", {3, 4, 5, 6, 7, 8, 9, 10, 11});
    add_number_group({0, 5}, {0, 1});
    add_tail_group({1, 3, 7}, {1, 2}, true, true);
    set_advanced(2, "百十不同", "z_num1-z_num2", false);
    builder->candidate_flags[8] = 0;
    builder->banker_flags[4] = -1;
    filter_settings options;
    options.tolerance_limit = true;
    options.tolerance_from = "0";
    options.tolerance_to = "1";
    options.no_history = true;
    options.not_equal_distance = true;
    ASSERT_EQ(builder->regular_filter(options).status, run_status::completed);
    const std::vector<int> first = result_numbers();
    ASSERT_GT(first.size(), 10u);
    ASSERT_LT(first.size(), 200u);
    ASSERT_TRUE(save_condition_set(*builder, options, path("e2e")));

    builder->ResetConditions();
    filter_settings fresh;
    ASSERT_EQ(builder->regular_filter(fresh).status, run_status::completed);
    EXPECT_EQ(combination_count, 1000);

    ASSERT_TRUE(load("e2e.zh", fresh));
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_TRUE(fresh.tolerance_limit);
    EXPECT_TRUE(fresh.no_history);
    EXPECT_TRUE(fresh.not_equal_distance);
    ASSERT_EQ(builder->regular_filter(fresh).status, run_status::completed);
    EXPECT_EQ(result_numbers(), first);
}

// ---------------------------------------------------------------- 双色球

class ssq_condition_set_test : public test::ssq_builder_test {
protected:
    // The set of 双色球 with every red a candidate and no banker, then body.
    static std::string ssq_set(const std::string& body) {
        std::string ones, zeros;
        for (int k = 0; k < 33; ++k) {
            ones += k == 0 ? "1" : ",1";
            zeros += k == 0 ? "0" : ",0";
        }
        std::string out = "{常规参数}\r\n" + ones + "\\" + zeros + "\\0,0,0,0,0,3\\\r\n" + body;
        for (const char* h : condition_set_headers)
            if (out.find(std::string(h) + "\r\n") == std::string::npos) out += std::string(h) + "\r\n";
        return out;
    }
};

// The candidates of the red filter hold no blue: a condition of the blue in a
// set (副号一 over every blue, a formula adding the blue, a group with a blue
// member) is left out, and so is every other row the red filter could not
// use (no values, a code that does not compile, a number or tail group no
// ticket can meet), with one message naming the file and each of them; the
// good row of each table is loaded and filters as it says.
TEST_F(ssq_condition_set_test, rows_the_red_filter_could_not_use_are_left_out_and_named_once) {
    test::fill_ssq_draws(30);
    tloadzbinfo& info = builder->loadzbinfo();
    info.count = 3;
    info.entries[0] = {"红号一", "z_num1", 0, 0, {}, 0};
    info.entries[1] = {"主区和值", "[q]z_hz", 0, 0, {}, 0};
    info.entries[2] = {"红号六", "z_num6", 0, 0, {}, 0};
    write_bytes("blue.zh",
                utf8_to_gbk(ssq_set("{常用指标}\r\n"
                                    "副号一\\f_num1\\1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\\0\r\n"
                                    "红号六\\z_num6\\30,31\\0\r\n"
                                    "红号一\\z_num1\\\\0\r\n"
                                    "{自定义指标}\r\n"
                                    "ab\\z_num1+f_num1\\5\\0\r\n"
                                    "甲\\z_num2\\3,4\\0\r\n"
                                    "E|0-1,K-A{[蓝],[红]}\\combine_cond(in(f_num1,1,2),in(z_num1,1),0,1)\\1\\0\r\n"
                                    "坏\\z_num1*\\1\\0\r\n"
                                    "{出号设置}\r\n"
                                    "1,2\\6\\0\\0\r\n"
                                    "5\\1\\0\\0\r\n"
                                    "{尾号设置}\r\n"
                                    "0\\4\\0\\0\r\n"
                                    "9\\0\\0\\0\r\n")));
    filter_settings options;
    ASSERT_TRUE(load_condition_set(*builder, path("blue.zh"), options));
    ASSERT_EQ(notes_.messages.size(), 1u);
    const auto blue = [](const std::string& name) {
        return "“" + name + "”读取副区号码，主区的号码没有它的值，不能形成主区过滤条件，请在rizu双区号码的蓝号过滤中设置。";
    };
    // two of 01 02 at most; three numbers end in 0 (10 20 30)
    EXPECT_EQ(notes_.messages[0].text, "过滤条件文件" + path("blue.zh") + "中的以下条件未载入（其余条件已载入）：" +
                                           "{常用指标}" + blue("副号一") +
                                           "{自定义指标}" + blue("ab") + "{自定义指标}" + blue("E|0-1,K-A{[蓝],[红]}") +
                                           "{自定义指标}“坏”在自定义指标中不能计算（不能编译）。"
                                           "{出号设置}号码组(01 02)的命中个数只能是0到2，6没有一注能满足。"
                                           "{尾号设置}尾号组(0)的命中个数只能是0到3，4没有一注能满足。");
    EXPECT_EQ(info.entries[0].selected, 1);  // ticked without values, passed over by the run
    EXPECT_EQ(info.entries[0].value_count, 0);
    EXPECT_EQ(info.entries[1].selected, 0);
    EXPECT_EQ(info.entries[2].selected, 1);
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).code, "z_num2");
    ASSERT_EQ(number_group_conds.count, 1);
    EXPECT_EQ(number_group_conds.row(1).numbers[1], 5);
    ASSERT_EQ(tail_group_conds.count, 1);
    EXPECT_EQ(tail_group_conds.row(1).numbers[1], 9);

    // The largest red 30 or 31, the second-smallest 3 or 4, 05 among the reds
    // and none ending in 9, counted over every ticket.
    const std::int64_t expected = test::count_ssq_tickets([](const std::array<int, 6>& t) {
        const bool five = std::ranges::find(t, 5) != t.end();
        const bool nine = std::ranges::any_of(t, [](int n) { return n % 10 == 9; });
        return (t[5] == 30 || t[5] == 31) && (t[1] == 3 || t[1] == 4) && five && !nine;
    });
    options.type = bet_type::z6;  // a lotto's bets: distinct numbers, ascending
    ASSERT_EQ(builder->regular_filter(options).status, run_status::completed);
    EXPECT_EQ(combination_count, expected);
}

// A set whose only row is refused loaded no condition: its message says so
// rather than that the rest was loaded; with a second row that loads, it does.
TEST_F(ssq_condition_set_test, a_load_says_the_rest_was_loaded_only_when_something_was) {
    test::fill_ssq_draws(30);
    builder->loadzbinfo().count = 0;
    const std::string refused = "和值\\z_hz\\200\\0\r\n", taken = "和值\\z_hz\\100\\0\r\n";
    const std::string why = "{自定义指标}“和值”的取值只能是21到183，所选的取值“200”没有一注能满足。";
    struct row {
        const char* file;
        std::string body;
        const char* said;
        std::int32_t loaded;
    };
    for (const row& r : {row{"only.zh", refused, "中的条件都未载入：", 0},
                         row{"more.zh", refused + taken, "中的以下条件未载入（其余条件已载入）：", 1}}) {
        notes_.messages.clear();
        write_bytes(r.file, utf8_to_gbk(ssq_set("{自定义指标}\r\n" + r.body)));
        filter_settings options;
        ASSERT_TRUE(load_condition_set(*builder, path(r.file), options));
        ASSERT_EQ(notes_.messages.size(), 1u) << r.file;
        EXPECT_EQ(notes_.messages[0].text, "过滤条件文件" + path(r.file) + r.said + why);
        EXPECT_EQ(selfzb_conds.count, r.loaded) << r.file;
    }
}

// A set as a player wrote it: formula rows and a group no ticket can meet
// (the largest red sum is 28+..+33 = 183, six reds hold at most six odd
// numbers) and a number group listing 05 twice are left out and named with
// the file; the tail group loads and alone decides the count.
TEST_F(ssq_condition_set_test, rows_and_groups_no_ticket_can_meet_are_left_out_and_named) {
    test::fill_ssq_draws(30);
    builder->loadzbinfo().count = 0;
    write_bytes("none.zh", utf8_to_gbk(ssq_set("{自定义指标}\r\n"
                                               "和值\\z_hz\\200,201\\0\r\n"
                                               "E|0-0,K-G{[和值],[奇数个数]}\\combine_cond(in(z_hz,200),in(z_jsgs,9),0,0)\\1\\0\r\n"
                                               "{出号设置}\r\n"
                                               "5,5,9\\2\\1\\0\r\n"
                                               "{尾号设置}\r\n"
                                               "1,1,2\\2\\0\\0\r\n")));
    filter_settings options;
    ASSERT_TRUE(load_condition_set(*builder, path("none.zh"), options));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "过滤条件文件" + path("none.zh") + "中的以下条件未载入（其余条件已载入）：" +
                  "{自定义指标}“和值”的取值只能是21到183，所选的取值“200 201”没有一注能满足。"
                  "{自定义指标}条件分组“G”中“和值”的取值只能是21到183，所选的取值“200”没有一注能满足；“奇数个数”的取值只能是0到6，所选的取值“9”没有一注能满足；"
                  "组内容错0到0，没有一注能满足这个分组。"
                  "{出号设置}号码组(05 05 09)重复列出了05，一注中的号码各不相同。");
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_EQ(number_group_conds.count, 0);
    ASSERT_EQ(tail_group_conds.count, 1);
    // tail 1 listed twice counts twice (the row does not count once), counted
    // by a plain loop over every ticket
    const std::int64_t expected = test::count_ssq_tickets([](const std::array<int, 6>& t) {
        int hits = 0;
        for (int n : t) hits += n % 10 == 1 ? 2 : n % 10 == 2 ? 1 : 0;
        return hits == 2;
    });
    options.type = bet_type::z6;
    ASSERT_EQ(builder->regular_filter(options).status, run_status::completed);
    EXPECT_EQ(combination_count, expected);
}

// A set load never changes what the set selects. Tolerant rows 和值 60..100,
// AC 7..10 and 和值 = 200 (no ticket: the largest red sum is 183) with
// 总容错 1..1: the impossible row supplies the one miss on every ticket, so
// the set keeps the tickets that meet both others. Left out, the tolerance
// would keep those that miss exactly one of them, the opposite. The row is
// kept as written and named as kept; an impossible row that is not tolerant
// is left out as ever. Counted over every ticket by a plain loop (AC: the
// distinct differences between two reds).
TEST_F(ssq_condition_set_test, a_row_no_ticket_meets_that_counts_in_total_tolerance_is_kept_as_written) {
    test::fill_ssq_draws(30);
    builder->loadzbinfo().count = 0;
    std::string sums = "60";
    for (int v = 61; v <= 100; ++v) {
        sums += ',';
        sums += std::to_string(v);
    }
    std::string ones, zeros;
    for (int k = 0; k < 33; ++k) {
        ones += k == 0 ? "1" : ",1";
        zeros += k == 0 ? "0" : ",0";
    }
    std::string text = "{常规参数}\r\n" + ones + "\\" + zeros + "\\0,0,0,1,1,1\\\r\n" +
                       "{常用指标}\r\n{自定义指标}\r\n"
                       "和值\\z_hz\\" + sums + "\\1\r\n"
                       "AC\\z_ac\\7,8,9,10\\1\r\n"
                       "和值200\\z_hz\\200\\1\r\n"
                       "和值201\\z_hz\\201\\0\r\n"
                       "{出号设置}\r\n{尾号设置}\r\n{高级条件}\r\n";
    write_bytes("tolerant.zh", utf8_to_gbk(text));
    filter_settings options;
    ASSERT_TRUE(load_condition_set(*builder, path("tolerant.zh"), options));
    EXPECT_TRUE(options.tolerance_limit);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "过滤条件文件" + path("tolerant.zh") + "中的以下条件未载入（其余条件已载入）：" +
                  "{自定义指标}“和值201”的取值只能是21到183，所选的取值“201”没有一注能满足。\n"
                  "以下条件没有一注能满足，但它们是容错条件，参与总容错（每一注都在这里容错一次），已按原样载入，"
                  "去掉它们就改变了总容错选出的号码：{自定义指标}“和值200”的取值只能是21到183，所选的取值“200”没有一注能满足。");
    ASSERT_EQ(selfzb_conds.count, 3);
    EXPECT_EQ(selfzb_conds.row(3).code, "z_hz");
    EXPECT_EQ(selfzb_conds.row(3).values[0], 200);
    EXPECT_EQ(selfzb_conds.row(3).tolerant, 1);
    const std::int64_t expected = test::count_ssq_tickets([](const std::array<int, 6>& t) {
        int sum = 0;
        std::set<int> differences;
        for (std::size_t i = 0; i < 6; ++i) {
            sum += t[i];
            for (std::size_t j = i + 1; j < 6; ++j) differences.insert(t[j] - t[i]);
        }
        const int ac = static_cast<int>(differences.size());
        const int misses = (sum < 60 || sum > 100 ? 1 : 0) + (ac < 7 || ac > 10 ? 1 : 0) + 1;
        return misses == 1;
    });
    EXPECT_EQ(expected, 48037);  // as the set selects: both tolerant rows met
    options.type = bet_type::z6;
    ASSERT_EQ(builder->regular_filter(options).status, run_status::completed);
    EXPECT_EQ(combination_count, expected);
}

// A number group with numbers the game does not draw (above 33, and 00 below
// 01), and 高级条件 rows of builders that read digits (a page 双色球 does not
// have), are named at load.
TEST_F(ssq_condition_set_test, numbers_outside_the_game_and_rows_of_a_page_the_game_lacks_are_named) {
    test::fill_ssq_draws(30);
    builder->loadzbinfo().count = 0;
    tfuncpart& parts = builder->funcpart();
    parts.count = 2;
    parts.rows[0].caption = "数据类型";
    parts.rows[1].caption = "公式条件";
    write_bytes("outside.zh", utf8_to_gbk(ssq_set("{出号设置}\r\n"
                                                  "34,35\\1\\0\\0\r\n"
                                                  "0,5\\1\\0\\0\r\n"
                                                  "5,9\\1\\0\\0\r\n"
                                                  "{尾号设置}\r\n"
                                                  "12\\1\\0\\0\r\n"
                                                  "{高级条件}\r\n"
                                                  "AAA\\e_sjlx(0)\\0\\0\r\n")));
    filter_settings options;
    ASSERT_TRUE(load_condition_set(*builder, path("outside.zh"), options));
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages[0].text,
              "以下高级条件按数字逐位判断，" + game_table[current_game].name +
                  "的号码不是数字，本彩种没有这些条件，未载入：第10行:AAA ");
    EXPECT_EQ(notes_.messages[1].text, "过滤条件文件" + path("outside.zh") + "中的以下条件未载入（其余条件已载入）：" +
                                           "{出号设置}号码组(34 35)中的34 35不是本彩种的号码（本彩种的号码只能是01到33）。"
                                           "{出号设置}号码组(00 05)中的00不是本彩种的号码（本彩种的号码只能是01到33）。"
                                           "{尾号设置}尾号组(12)中的12不是本彩种的尾数（尾数只能是0到9）。");
    EXPECT_EQ(number_group_conds.count, 1);
    EXPECT_EQ(tail_group_conds.count, 0);
    EXPECT_EQ(builder->funcpart_collect().count, 0);
}

// The filter issue in force when the set is loaded: on the shipped 福彩3D
// history, cut at 2026122 as the run cuts it, 338 candidates give
// e_hmzh(2,1,2,3) = 4 and 169 give 6; the row loads and the run keeps 507.
TEST_F(condition_set_test, a_set_is_judged_against_the_history_cut_at_the_filter_issue) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    give_tables();
    write_bytes("cut.zh", utf8_to_gbk(whole("{常规参数}\r\n"
                                            "1,1,1,1,1,1,1,1,1,1\\0,0,0,0,0,0,0,0,0,0\\0,0,0,0,0,3\\\r\n"
                                            "{自定义指标}\r\ne_hmzh\\e_hmzh(2,1,2,3)\\4,6\\0\r\n")));
    set_condition_judging_issue("2026122");
    filter_settings options;
    ASSERT_TRUE(load("cut.zh", options));
    set_condition_judging_issue(undrawn_issue_text);
    EXPECT_TRUE(notes_.messages.empty()) << notes_.messages.front().text;
    ASSERT_EQ(selfzb_conds.count, 1);
    options.issue = "2026122";
    ASSERT_EQ(builder->regular_filter(options).status, run_status::completed);
    EXPECT_EQ(combination_count, 507);
}

// A set without such a condition loads without a word; on a digit game, which
// has no extra number, nothing is left out.
// A load runs as a step of the window thread, each row judged over every
// ticket: the step is looked in on once per row at least, so that a set of
// many rows brings its wait window up while it is judged (the points counted
// here are what the step's window comes up from).
TEST_F(ssq_condition_set_test, a_load_gives_its_step_a_point_for_each_row_it_judges) {
    test::fill_ssq_draws(30);
    builder->loadzbinfo().count = 0;
    static int points = 0;
    struct hooked {
        hooked() { set_step_point_hook([] { ++points; }); }
        ~hooked() { set_step_point_hook(nullptr); }
    } const counting;
    struct set_case {
        const char* name;
        std::string body;
        int rows;
    };
    std::string twenty;
    for (int k = 1; k <= 20; ++k) twenty += "甲" + std::to_string(k) + "\\z_hz\\" + std::to_string(60 + k) + "\\0\r\n";
    const set_case cases[] = {
        {"one row", "{自定义指标}\r\n和值\\z_hz\\100\\0\r\n", 1},
        {"twenty rows", "{自定义指标}\r\n" + twenty, 20},
        {"groups", "{出号设置}\r\n1,2\\1\\0\\0\r\n5\\1\\0\\0\r\n{尾号设置}\r\n0\\1\\0\\0\r\n", 3},
    };
    for (const set_case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes("rows.zh", utf8_to_gbk(ssq_set(c.body)));
        points = 0;
        filter_settings options;
        ASSERT_TRUE(load_condition_set(*builder, path("rows.zh"), options));
        EXPECT_TRUE(notes_.messages.empty());
        EXPECT_GE(points, c.rows);
    }
}

TEST_F(condition_set_test, a_digit_game_leaves_nothing_out) {
    give_tables();
    write_bytes("digits.zh", utf8_to_gbk(whole("{自定义指标}\r\nab\\z_num1+f_num1\\5\\0\r\n")));
    filter_settings options;
    ASSERT_TRUE(load("digits.zh", options));
    EXPECT_TRUE(notes_.messages.empty());
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).code, "z_num1+f_num1");
}

}  // namespace
}  // namespace luvaro
