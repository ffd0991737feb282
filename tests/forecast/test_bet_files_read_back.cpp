// Every file of bets the program writes, on every game it ships, is read back
// by the program's own readers into the bets written: 智能推荐's 保存结果
// with every pair of separators, 保存组号, 打印投注结果, 双区's 保存 and its
// print, the chase window's plan bets and 交集运算's result; read by rizu's
// 载入组号, 滤除组号, 交集运算 and, where the file holds the extra numbers,
// 双区's 载入组号.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "combination/advanced_builders.h"
#include "combination/combination_globals.h"
#include "combination/result_list.h"
#include "combination/result_tools.h"
#include "combination/two_zone.h"
#include "data/data_globals.h"
#include "data/game_records.h"
#include "data/game_table.h"
#include "forecast/chase_plans.h"
#include "forecast/plan_bets.h"
#include "forecast/recommendation.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using bet = std::vector<int>;  // main numbers, then extra numbers

struct shipped_game_test : test::program_folder_test {
    void SetUp() override {
        program_folder_test::SetUp();
        for (std::size_t i = 0; i < kept_.size(); ++i) kept_[i] = game_table[i];
        kept_game_ = current_game;
        kept_positions_ = position_count;
    }
    void TearDown() override {
        combination_count = 0;
        for (std::size_t i = 0; i < kept_.size(); ++i) game_table[i] = kept_[i];
        select_game(kept_game_);
        position_count = kept_positions_;
        program_folder_test::TearDown();
    }
    std::array<tcpstyle, 4> kept_;
    int kept_game_ = 0;
    int kept_positions_ = 0;

    // The game of slot `index` as shipped, made current with all its numbers in play.
    static void use_shipped(int index) {
        game_table[static_cast<std::size_t>(index)] = shipped_game(index);
        select_game(index);
        position_count = main_count;
    }
    static int extras() { return has_extra != 0 ? extra_count : 0; }

    // Bets of the game worked out by hand: digits for the three-digit games
    // (007 and 391 keep their order), whole numbers with their extra for a lotto.
    static std::vector<bet> fixture() {
        if (main_max <= 9) return {{3, 9, 1}, {0, 0, 7}, {4, 0, 8}};
        return {{1, 12, 23, 28, 30, 33, 16}, {2, 3, 10, 13, 21, 33, 5}, {4, 5, 6, 7, 8, 9, 1}};
    }
    static std::vector<bet> mains(const std::vector<bet>& bets) {
        std::vector<bet> out;
        for (const bet& b : bets) out.emplace_back(b.begin(), b.begin() + position_count);
        return out;
    }
    static std::vector<bet> as_bets(const std::vector<combination_entry>& entries) {
        std::vector<bet> out;
        for (const combination_entry& e : entries) out.emplace_back(e.begin(), e.begin() + position_count);
        return out;
    }
};

struct written_file {
    std::string writer;
    std::string bytes;
    bool has_extras;  // the file holds the extra numbers too
};

TEST_F(shipped_game_test, every_bet_file_written_reads_back_into_the_same_bets) {
    const std::vector<std::string> separators{"无", "空格", ",", "+", "-", ":"};
    for (int index : {0, 1, 2, 3}) {
        use_shipped(index);
        const std::string game = game_table[static_cast<std::size_t>(index)].name;
        SCOPED_TRACE(game);
        const bool lotto = main_max > 9;
        ASSERT_EQ(lotto, game_table[static_cast<std::size_t>(index)].kind == 1);
        const std::vector<bet> bets = fixture();
        const int E = extras();

        std::vector<written_file> files;
        // 智能推荐's 保存结果.
        std::vector<zntj_bet> recommended;
        for (const bet& b : bets) {
            zntj_bet z;
            for (std::size_t k = 0; k < b.size(); ++k) z.numbers[k] = static_cast<std::uint8_t>(b[k]);
            recommended.push_back(z);
        }
        for (const std::string& between : separators)
            for (const std::string& before_extra : separators)
                files.push_back({"保存结果 " + between + "/" + before_extra,
                                 zntj_result_text(recommended, position_count, E, current_zntj_shape().combinations,
                                                  print_separator(between), print_separator(before_extra)),
                                 E > 0});
        // rizu's list: 保存组号 and 打印投注结果.
        combination_count = 0;
        for (const bet& b : mains(bets)) {
            combination_entry e{};
            for (std::size_t k = 0; k < b.size(); ++k) e[k] = static_cast<std::uint8_t>(b[k]);
            combination_table[static_cast<std::size_t>(++combination_count)] = e;
        }
        files.push_back({"保存组号",
                         format_bet_list(std::span(combination_table.data() + 1, static_cast<std::size_t>(combination_count)),
                                         position_count),
                         false});
        for (const std::string& between : separators)
            files.push_back({"打印投注结果 " + between, format_print_list(print_separator(between)), false});
        if (lotto) {
            // 双区's 保存 and its print: reds and blue.
            std::vector<std::vector<std::uint8_t>> rows;
            for (const bet& b : bets) rows.emplace_back(b.begin(), b.end());
            files.push_back({"双区 保存", encode_number_lines(rows), true});
            for (const std::string& between : separators)
                for (const std::string& zones : separators) {
                    std::string text;
                    for (const bet& b : bets) {
                        two_zone_row r;
                        for (std::size_t k = 0; k < b.size(); ++k) r.numbers[k] = static_cast<std::uint8_t>(b[k]);
                        text += two_zone_print_line(r, position_count, E, print_separator(between), print_separator(zones)) +
                                "\r\n";
                    }
                    files.push_back({"双区 打印 " + between + "/" + zones, text, true});
                }
        } else {
            // The chase window's plan bets, five a row and one a row.
            std::vector<std::string> texts;
            for (const bet& b : bets) {
                std::string t;
                for (int v : b) t += std::to_string(v);
                texts.push_back(t);
            }
            files.push_back({"计划组号 5", bet_panel_text(texts, 5) + "\r\n", false});
            files.push_back({"计划组号 1", bet_panel_text(texts, 1) + "\r\n", false});
        }

        const std::vector<bet> want = mains(bets);
        for (const written_file& f : files) {
            SCOPED_TRACE(f.writer + "\n" + f.bytes);
            // rizu's 载入组号.
            const auto loaded = parse_bet_list(f.bytes, position_count, "bets.txt");
            ASSERT_TRUE(loaded.has_value()) << loaded.error();
            EXPECT_EQ(as_bets(*loaded), want);
            // 滤除组号: the file's lines typed into its box.
            const auto removal = read_removal_bets(split_lines(f.bytes));
            ASSERT_TRUE(removal.has_value()) << removal.error();
            std::vector<bet> removal_bets = as_bets(*removal);
            EXPECT_EQ(removal_bets, want);
            // 交集运算 of the file alone, then its result handed to the list.
            write_bytes("bets.txt", f.bytes);
            const set_run_result run = run_set_operation({path("bets.txt")}, set_operation::union_of);
            ASSERT_FALSE(run.stopped) << run.message;
            const auto handed = bets_from_lines(run.lines);
            ASSERT_TRUE(handed.has_value()) << handed.error();
            EXPECT_EQ(as_bets(*handed), want);
            // 交集运算's result, written out and loaded again.
            std::string result;
            for (const std::string& l : run.lines) result += l + "\r\n";
            const auto again = parse_bet_list(result, position_count, "result.txt");
            ASSERT_TRUE(again.has_value()) << again.error();
            EXPECT_EQ(as_bets(*again), want);
            // 双区's 载入组号 takes the extra numbers too.
            if (f.has_extras) {
                std::vector<bet> two_zone;
                const auto refused = read_whole_number_bets(f.bytes, "bets.txt", position_count, E, true, 1000,
                                                            [&two_zone](const whole_number_bet& w) {
                                                                bet b(w.main.begin(), w.main.end());
                                                                b.insert(b.end(), w.extra.begin(), w.extra.end());
                                                                two_zone.push_back(b);
                                                            });
                ASSERT_FALSE(refused.has_value()) << *refused;
                EXPECT_EQ(two_zone, bets);
            }
        }
        // The chase window's 载入组号 reads every file too, each bet as its panel
        // shows it, and leaves out no line.
        std::vector<std::string> panel;
        for (const bet& b : want) {
            std::string t;
            for (std::size_t k = 0; k < b.size(); ++k) {
                if (!lotto) {
                    t += std::to_string(b[k]);
                    continue;
                }
                if (k > 0) t += ' ';
                if (b[k] < 10) t += '0';
                t += std::to_string(b[k]);
            }
            panel.push_back(t);
        }
        for (const written_file& f : files) {
            SCOPED_TRACE(f.writer + "\n" + f.bytes);
            write_bytes("bets.txt", utf8_to_gbk(f.bytes));
            const auto chase = read_plan_bet_file(path("bets.txt"), position_count);
            ASSERT_TRUE(chase.has_value()) << chase.error();
            EXPECT_EQ(chase->bets, panel);
            EXPECT_EQ(chase->left_out, "");
        }
    }
}

// Lines that are no bet of a digit game: a date, whose runs are as many as
// the positions but longer than a digit, and "12 3 4", one of whose runs is.
// Every reader refuses them, naming the line.
TEST_F(shipped_game_test, a_date_and_a_run_longer_than_a_digit_are_no_bet_to_any_reader) {
    use_shipped(0);
    ASSERT_EQ(game_table[0].name, "福彩3D");
    ASSERT_EQ(position_count, 3);
    for (const std::string line : {"2026-05-12", "12 3 4"}) {
        SCOPED_TRACE(line);
        const std::string bytes = line + "\r\n";
        const std::string why = "“" + line + "”不是3位的组号";
        const auto one = read_bet_line(line, 3);
        ASSERT_FALSE(one.has_value());
        EXPECT_EQ(one.error(), why);
        // rizu's 载入组号
        const auto loaded = parse_bet_list(bytes, 3, "bets.txt");
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(loaded.error(), "文件 bets.txt 第1行读不出组号：" + why + "。文件未载入。");
        // 滤除组号's box
        const auto removal = read_removal_bets({"391", line});
        ASSERT_FALSE(removal.has_value());
        EXPECT_EQ(removal.error(), "第2行号码组有误（" + why + "），请正确填入");
        // 定位匹配's 导入文件
        const auto imported = dwpp_import(bytes, "bets.txt", {true, false, false, false}, true);
        ASSERT_FALSE(imported.has_value());
        EXPECT_NE(imported.error().find(why), std::string::npos) << imported.error();
        // 交集运算
        write_bytes("bets.txt", bytes);
        EXPECT_TRUE(run_set_operation({path("bets.txt")}, set_operation::union_of).stopped);
        // the chase window's 载入组号: read beside a bet, the line is named as left out
        write_bytes("bets.txt", "391\r\n" + bytes);
        const auto chase = read_plan_bet_file(path("bets.txt"), 3);
        ASSERT_TRUE(chase.has_value()) << chase.error();
        EXPECT_EQ(chase->bets, std::vector<std::string>{"391"});
        EXPECT_EQ(chase->left_out, "文件" + path("bets.txt") + "中有1行读不出组号，未载入：第2行（" + why + "）。");
    }
}

// The chase window's 载入组号 reads what rizu's reads: a file mixing the
// forms, a file of spaced bets only; a line that gives no bet is named.
TEST_F(shipped_game_test, the_chase_window_reads_every_form_of_a_bet_and_names_the_lines_it_leaves) {
    use_shipped(0);
    write_bytes("mixed.txt", utf8_to_gbk("391\r\n3 9 1\r\n4,0,8\r\n5-6-7\r\n推荐号码\r\n\r\n1234\r\n"));
    const auto mixed = read_plan_bet_file(path("mixed.txt"), 3);
    ASSERT_TRUE(mixed.has_value()) << mixed.error();
    EXPECT_EQ(mixed->bets, (std::vector<std::string>{"391", "391", "408", "567"}));
    EXPECT_EQ(mixed->left_out, "文件" + path("mixed.txt") + "中有2行读不出组号，未载入：第5行（“推荐号码”不是3位的组号）；第7行（“1234”不是3位的组号）。");
    write_bytes("spaced.txt", "3 9 1\r\n0 0 7\r\n");
    const auto spaced = read_plan_bet_file(path("spaced.txt"), 3);
    ASSERT_TRUE(spaced.has_value()) << spaced.error();
    EXPECT_EQ(spaced->bets, (std::vector<std::string>{"391", "007"}));
    EXPECT_EQ(spaced->left_out, "");
    // saved as UTF-8, its Chinese line is no GBK text: the file is refused saying so
    write_bytes("utf8.txt", "\xE7\xBB\x84\xE5\x8F\xB7\r\n391\r\n");
    const auto utf8 = read_plan_bet_file(path("utf8.txt"), 3);
    ASSERT_FALSE(utf8.has_value());
    EXPECT_EQ(utf8.error(), "文件 " + path("utf8.txt") +
                                " 不是GBK文本（它是UTF-8编码的），读不出组号，文件未载入。请把它另存为GBK（ANSI）编码后再载入。");
    // a file none of whose lines is a bet is refused, naming them
    write_bytes("none.txt", "12 34\r\n");
    const auto none = read_plan_bet_file(path("none.txt"), 3);
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error(), "文件" + path("none.txt") + "中没有组号，文件未载入：第1行（“12 34”不是3位的组号）。");
    // on 双色球 a line is one bet of whole numbers, the blue after the reds left out
    use_shipped(2);
    ASSERT_GT(main_max, 9);
    write_bytes("ssq.txt", "01 12 23 28 30 33 + 16\r\n3 9 1\r\n");
    const auto ssq = read_plan_bet_file(path("ssq.txt"), position_count);
    ASSERT_TRUE(ssq.has_value()) << ssq.error();
    EXPECT_EQ(ssq->bets, std::vector<std::string>{"01 12 23 28 30 33"});
    EXPECT_NE(ssq->left_out.find("第2行"), std::string::npos) << ssq->left_out;
}

}  // namespace
}  // namespace luvaro
