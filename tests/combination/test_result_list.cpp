// The result list's pages and the bet list file.
#include <gtest/gtest.h>

#include <filesystem>

#include "combination/builder_fixture.h"
#include "combination/result_list.h"
#include "data/game_table.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

using test::builder_test;

TEST_F(builder_test, a_bet_list_file_holds_one_line_per_bet_ended_by_cr_lf) {
    set_result_list({93, 357, 0});
    const std::string name = save_bet_list(path("list"));
    EXPECT_EQ(name, path("list.txt"));
    EXPECT_EQ(read_bytes("list.txt"), "093\r\n357\r\n000\r\n");
    EXPECT_EQ(combination_count, 3);
    set_result_list({});
    save_bet_list(path("empty.txt"));
    EXPECT_EQ(read_bytes("empty.txt"), "");
}

TEST_F(builder_test, the_name_gets_txt_unless_its_own_name_has_an_extension) {
    EXPECT_EQ(bet_list_file_name("/a/b"), "/a/b.txt");
    EXPECT_EQ(bet_list_file_name("/a/b.txt"), "/a/b.txt");
    EXPECT_EQ(bet_list_file_name("/a/b.TXT"), "/a/b.TXT");
    EXPECT_EQ(bet_list_file_name("/a/b.ini"), "/a/b.ini");  // typed with its extension: kept
    EXPECT_EQ(bet_list_file_name("/a/b.txt.bak"), "/a/b.txt.bak");
    EXPECT_EQ(bet_list_file_name("/a.txt/b"), "/a.txt/b.txt");  // a folder's name does not count
}

// A digit game's line: runs of exactly as many digits as positions are bets,
// whatever text stands around them; a line without one reads as one bet when
// it holds that many single digits, however they are parted (every separator
// 智能推荐's 保存结果 can write). Any other line refuses the file, naming
// it; so does a file without a bet.
TEST_F(builder_test, reading_takes_words_of_as_many_digits_as_positions) {
    struct read_case {
        std::string bytes;
        int positions;
        std::vector<int> bets;
        std::string refusal;  // empty: the file reads
    };
    const std::string bad = "文件 in.txt 第";
    const std::vector<read_case> cases{
        {"abc357xyz\r\n", 3, {357}, ""},
        {"357 468\r\n", 3, {357, 468}, ""},
        {"093\r\n357\r\n000", 3, {93, 357, 0}, ""},
        {"第1注：159，第2注：260\n", 3, {159, 260}, ""},
        {"12 34\r\n", 2, {12, 34}, ""},
        {"3-9-1\r\n0-0-7\r\n", 3, {391, 7}, ""},
        {"3 9 1\r\n", 3, {391}, ""},
        {"3,9,1\r\n3+9+1\r\n3:9:1\r\n3\t9\t1\r\n", 3, {391, 391, 391, 391}, ""},
        {"\r\n  \r\n3-9-1\r\n\r\n", 3, {391}, ""},
        {"3 5 7\r\n12345\r\n", 3, {}, bad + "2行读不出组号：“12345”不是3位的组号。文件未载入。"},
        {"391\r\n3-9\r\n", 3, {}, bad + "2行读不出组号：“3-9”不是3位的组号。文件未载入。"},
        {"3 9 1 4\r\n", 3, {}, bad + "1行读不出组号：“3 9 1 4”不是3位的组号。文件未载入。"},
        {"no bets here\r\n", 3, {}, bad + "1行读不出组号：“no bets here”不是3位的组号。文件未载入。"},
        {"093\r\n357\r\n", 2, {}, bad + "1行读不出组号：“093”不是2位的组号。文件未载入。"},  // saved with three positions
        {"", 3, {}, "文件 in.txt 中没有组号，文件未载入。"},
        {"\r\n \r\n", 3, {}, "文件 in.txt 中没有组号，文件未载入。"},
    };
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto read = parse_bet_list(c.bytes, c.positions, "in.txt");
        if (!c.refusal.empty()) {
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(read.error(), c.refusal);
            continue;
        }
        ASSERT_TRUE(read.has_value()) << read.error();
        std::vector<int> got;
        for (const combination_entry& e : *read) {
            int v = 0;
            for (int p = 0; p < c.positions; ++p) v = v * 10 + e[static_cast<std::size_t>(p)];
            got.push_back(v);
        }
        EXPECT_EQ(got, c.bets);
    }
}

TEST_F(builder_test, a_lotto_bet_is_written_with_separators_and_reads_back) {
    use_game(6, 1, 33);
    const std::vector<combination_entry> bets{{1, 12, 23, 30, 31, 33, 0, 0}, {2, 3, 4, 5, 6, 7, 0, 0}};
    const std::string bytes = format_bet_list(bets, 6);
    EXPECT_EQ(bytes, "01 12 23 30 31 33\r\n02 03 04 05 06 07\r\n");
    EXPECT_EQ(parse_bet_list(bytes, 6).value(), bets);
}

using whole_number_test = test::ssq_builder_test;

// Every line 智能推荐's 保存结果 writes (each separator between the reds and
// before the blue, "无" giving none) and the lists 保存组号 writes; lines of
// reds only read where the blue may be left out. Refusals say what is wrong.
TEST_F(whole_number_test, a_line_of_whole_numbers_reads_whatever_separates_them) {
    const std::vector<std::int32_t> reds{8, 12, 15, 23, 25, 29};
    struct line_case {
        std::string line;
        bool blue_written;
    };
    const std::vector<line_case> good{
        {"08252915231213", true},          {"082529152312:13", true},         {"08 25 29 15 23 12+13", true},
        {"08,25,29,15,23,12 13", true},    {"08-25-29-15-23-12-13", true},    {"08:25:29:15:23:12,13", true},
        {"08+25+29+15+23+1213", true},     {"08 25 29 15 23 12 13 \r", true}, {"\t8 25 29 15 23 12", false},
        {"082529152312", false},           {"29-25-23-15-12-08", false},
    };
    for (const line_case& c : good) {
        SCOPED_TRACE(c.line);
        for (const bool required : {false, true}) {
            const auto bet = read_whole_number_bet(c.line, 6, 1, required);
            if (required && !c.blue_written) {
                ASSERT_FALSE(bet.has_value());
                EXPECT_EQ(bet.error(), "有6个号码，应是6个红号加1个蓝号");
                continue;
            }
            ASSERT_TRUE(bet.has_value()) << bet.error();
            EXPECT_EQ(bet->main, reds);
            EXPECT_EQ(bet->extra, c.blue_written ? std::vector<std::int32_t>{13} : std::vector<std::int32_t>{});
        }
    }
    const std::vector<std::pair<std::string, std::string>> bad{
        {"01 12 23 30 31 34", "红号“34”不在01到33之间"},
        {"00 01 02 03 04 05", "红号“00”不在01到33之间"},
        {"05 05 30 12 01 02", "红号“05”重复"},
        {"01 02 03 04 05 06 17", "蓝号“17”不在01到16之间"},
        {"01 12 23", "有3个号码，应是6个红号（或再加1个蓝号）"},
        {"01 02 03 04 05 06 07 08", "有多于7个号码，应是6个红号（或再加1个蓝号）"},
        {"0825291", "“0825291”不能分成两位一个的号码"},
        {"08 25 29 15 23 123", "“123”不能分成两位一个的号码"},
        {"第1注 08 25 29 15 23 12", "“第”不是号码"},
        {"08;25;29;15;23;12", "“;”不是号码"},
    };
    for (const auto& [line, reason] : bad) {
        SCOPED_TRACE(line);
        const auto bet = read_whole_number_bet(line, 6, 1, false);
        ASSERT_FALSE(bet.has_value());
        EXPECT_EQ(bet.error(), reason);
    }
}

// rizu's 载入组号 of 双色球 files: the reds of every line, blank lines
// skipped; a line that does not read refuses the file by name and line, and
// the list stays as it was.
TEST_F(whole_number_test, loading_takes_the_reds_and_a_line_that_does_not_read_refuses_the_file) {
    write_bytes("saved.txt", "082529152312:13\r\n\r\n01 02 03 04 05 33+16\r\n");
    ASSERT_TRUE(load_bet_list(*builder, path("saved.txt")));
    ASSERT_EQ(combination_count, 2);
    EXPECT_EQ(combination_table[1], (combination_entry{8, 12, 15, 23, 25, 29, 0, 0}));
    EXPECT_EQ(combination_table[2], (combination_entry{1, 2, 3, 4, 5, 33, 0, 0}));
    EXPECT_TRUE(notes_.messages.empty());
    write_bytes("bad.txt", "01 02 03 04 05 06\r\n07 08 09 10 11 12\r\n01 12 23 30 31 34\r\n");
    EXPECT_FALSE(load_bet_list(*builder, path("bad.txt")));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "文件 " + path("bad.txt") + " 第3行读不出组号：红号“34”不在01到33之间。文件未载入。");
    ASSERT_EQ(combination_count, 2);
    EXPECT_EQ(combination_table[1], (combination_entry{8, 12, 15, 23, 25, 29, 0, 0}));
    // An empty file, or one of blank lines, is refused and the list kept.
    for (const std::string bytes : {"", "\r\n  \r\n"}) {
        write_bytes("empty.txt", bytes);
        EXPECT_FALSE(load_bet_list(*builder, path("empty.txt")));
        EXPECT_EQ(notes_.messages.back().text, "文件 " + path("empty.txt") + " 中没有组号，文件未载入。");
        ASSERT_EQ(combination_count, 2);
    }
    // The reader 双区匹配 loads its list with says the same.
    int taken = 0;
    EXPECT_EQ(read_whole_number_bets("", "b.txt", 6, 1, true, 10, [&taken](const whole_number_bet&) { ++taken; }),
              "文件 b.txt 中没有组号，文件未载入。");
    EXPECT_EQ(taken, 0);
}


TEST_F(builder_test, loading_replaces_the_list_and_a_failed_load_leaves_it) {
    set_result_list({111, 222});
    builder->prize_status_visible = 1;
    write_bytes("in.txt", "x123y\r\n456\r\n");
    EXPECT_TRUE(load_bet_list(*builder, path("in.txt")));
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456}));
    EXPECT_EQ(builder->prize_status_visible, 0);
    EXPECT_EQ(builder->result_page, 1);
    EXPECT_EQ(combination_table[1][3], 0);
    EXPECT_THROW(load_bet_list(*builder, path("missing.txt")), io_error);
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456}));
    // A file with nothing to read is refused with a message, never an empty list.
    write_bytes("none.txt", "");
    EXPECT_FALSE(load_bet_list(*builder, path("none.txt")));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "文件 " + path("none.txt") + " 中没有组号，文件未载入。");
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456}));
    // A file 智能推荐's 保存结果 wrote with "-" between the digits.
    write_bytes("dashes.txt", "3-9-1\r\n4-0-8\r\n");
    EXPECT_TRUE(load_bet_list(*builder, path("dashes.txt")));
    EXPECT_EQ(result_numbers(), (std::vector<int>{391, 408}));
    write_bytes("half.txt", "3-9-1\r\n4-0\r\n");
    EXPECT_FALSE(load_bet_list(*builder, path("half.txt")));
    EXPECT_EQ(notes_.messages.back().text,
              "文件 " + path("half.txt") + " 第2行读不出组号：“4-0”不是3位的组号。文件未载入。");
    EXPECT_EQ(result_numbers(), (std::vector<int>{391, 408}));
}

TEST_F(builder_test, more_bets_than_the_table_holds_are_refused_and_the_list_stays) {
    set_result_list({123, 456});
    std::vector<combination_entry> too_many(static_cast<std::size_t>(combination_table_size) + 1);
    EXPECT_FALSE(publish_result_list(*builder, too_many));
    EXPECT_EQ(notes_.messages.at(0).text, "组号共10000006注，超过组号表的容量10000005注，组号未载入。");
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456}));
    too_many.pop_back();
    EXPECT_TRUE(publish_result_list(*builder, too_many));
    EXPECT_EQ(combination_count, combination_table_size);
}

TEST_F(builder_test, a_failed_save_leaves_no_file_and_the_list) {
    set_result_list({123});
    EXPECT_THROW(save_bet_list(path("no/such/folder/list")), io_error);
    EXPECT_FALSE(std::filesystem::exists(path("no/such/folder/list.txt")));
    EXPECT_EQ(combination_count, 1);
}

TEST_F(builder_test, pages_hold_ten_thousand_bets) {
    // An empty list after 首页 and 尾页.
    combination_count = 0;
    result_page_view v = first_page(*builder);
    EXPECT_EQ(v.page_label, "第0页/共0页");
    EXPECT_LT(v.last, v.first);
    v = last_page(*builder);
    EXPECT_EQ(builder->result_page, 1);
    v = clear_result_list(*builder);
    EXPECT_EQ(v.page_label, "第0页/共0页");

    combination_count = 10000;
    v = first_page(*builder);
    EXPECT_EQ(v.page_label, "第1页/共1页");
    EXPECT_EQ(v.first, 1);
    EXPECT_EQ(v.last, 10000);

    combination_count = 10001;
    ShowResultPage(*builder);  // as every writer of the list does
    v = next_page(*builder);
    EXPECT_EQ(v.page_label, "第2页/共2页");
    EXPECT_EQ(v.first, 10001);
    EXPECT_EQ(v.last, 10001);
    v = next_page(*builder);
    EXPECT_EQ(builder->result_page, 2);
    v = prior_page(*builder);
    v = prior_page(*builder);
    EXPECT_EQ(builder->result_page, 1);
    EXPECT_EQ(v.last, 10000);

    // A list that shrank below the page shows only its header row, the page
    // label naming the old page.
    last_page(*builder);
    combination_count = 5;
    v = ShowResultPage(*builder);
    EXPECT_EQ(v.page_label, "第2页/共1页");
    EXPECT_LT(v.last, v.first);
}

TEST_F(builder_test, a_run_publishes_its_list_from_page_one) {
    set_draws({{1, 2, 3}});
    combination_count = 30000;
    builder->result_page = 3;
    builder->prize_status_visible = 1;
    add_number_group({1}, {1});
    const run_outcome o = builder->regular_filter({});
    EXPECT_EQ(o.count, 243);  // one 1 among three positions: 3 x 81
    EXPECT_EQ(builder->result_page, 1);
    EXPECT_EQ(builder->prize_status_visible, 0);
    EXPECT_EQ(ShowResultPage(*builder).page_label, "第1页/共1页");
}

}  // namespace
}  // namespace luvaro
