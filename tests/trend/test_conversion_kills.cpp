// The conversion method and its kill values: worked examples by hand, and the
// one-pass columns and the backward search against plain walks written here,
// on random columns and on 和值 of the shipped 福彩3D history.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "platform/file_io.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "trend/conversion_kills.h"

namespace luvaro {
namespace {

using values = std::vector<std::int32_t>;

// The conversion as its definition reads: walk back from the draw before,
// counting distinct values, until one equals this draw's value.
values plain_walk(const values& c) {
    values out(c.size());
    for (std::size_t i = 0; i < c.size(); ++i) {
        std::vector<std::int32_t> met;
        for (std::size_t j = i; j-- > 0;) {
            if (c[j] == c[i]) break;
            if (std::find(met.begin(), met.end(), c[j]) == met.end()) met.push_back(c[j]);
        }
        out[i] = static_cast<std::int32_t>(met.size());
    }
    return out;
}

// chain(k) of a draw after row r with indicator value x, by plain walks.
std::int32_t plain_chain(const std::vector<conversion_row>& t, std::int32_t r, std::int32_t x, int k) {
    std::int32_t v = x;
    for (int c = 0; c < k; ++c) {
        std::vector<std::int32_t> met;
        for (std::int32_t j = r; j >= 0; --j) {
            const std::int32_t w = t[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)];
            if (w == v) break;
            if (std::find(met.begin(), met.end(), w) == met.end()) met.push_back(w);
        }
        v = static_cast<std::int32_t>(met.size());
    }
    return v;
}

std::optional<std::int32_t> plain_search(const std::vector<conversion_row>& t, std::int32_t r, int k,
                                         std::int32_t target) {
    for (std::int32_t x = 0; x <= 1000; ++x)
        if (plain_chain(t, r, x, k) == target) return x;
    return std::nullopt;
}

values column_of(const std::vector<conversion_row>& t, int k) {
    values out;
    for (const conversion_row& row : t) out.push_back(row[static_cast<std::size_t>(k)]);
    return out;
}

TEST(conversion, worked_example) {
    // 1: nothing before; 2: the 1 before it; 1: the 2 between; 3: 1 and 2.
    EXPECT_EQ(convert_column(values{1, 2, 1, 3}), (values{0, 1, 1, 2}));
    // 5 5: nothing between; 7 after two 5s: one distinct value; 5: the 7.
    EXPECT_EQ(convert_column(values{5, 5, 7, 5, 9, 9, 5}), (values{0, 0, 1, 1, 2, 0, 1}));
    const std::vector<conversion_row> t = conversion_table(values{1, 2, 1, 3});
    EXPECT_EQ(column_of(t, 1), (values{0, 1, 1, 2}));
    EXPECT_EQ(column_of(t, 2), (values{0, 1, 0, 2}));
    EXPECT_TRUE(conversion_table(values{}).empty());
}

TEST(conversion, one_pass_equals_the_plain_walk_on_random_columns) {
    std::mt19937 rng(20261213);
    for (const std::int32_t spread : {2, 10, 1001}) {
        std::uniform_int_distribution<std::int32_t> pick(0, spread - 1);
        values ind(400);
        for (auto& v : ind) v = pick(rng);
        const std::vector<conversion_row> t = conversion_table(ind);
        values prev = ind;
        for (int k = 1; k <= conversion_count; ++k) {
            const values expected = plain_walk(prev);
            ASSERT_EQ(column_of(t, k), expected) << "spread " << spread << " 转换" << k;
            prev = expected;
        }
    }
}

TEST(conversion, lists_give_the_next_row_and_the_places) {
    const std::vector<conversion_row> t = conversion_table(values{1, 2, 1, 3});
    const conversion_lists l = lists_after(t, 3);
    EXPECT_EQ(std::vector<std::int32_t>(l.list(0).begin(), l.list(0).end()), (values{3, 1, 2}));
    EXPECT_EQ(l.place(0, 2), 2);
    EXPECT_EQ(l.place(0, 9), 3);
    // A 2 after them: 3 and 1 lie between -> 2; column 1's list is 2, 1, 0.
    const conversion_row next = l.next_row(2);
    EXPECT_EQ(next[1], 2);
    EXPECT_EQ(next[2], 0);
}

TEST(conversion, search_worked_example) {
    // Lists after 1, 2, 1, 3: column 0 [3, 1, 2], column 1 [2, 1, 0].
    const conversion_lists l = lists_after(conversion_table(values{1, 2, 1, 3}), 3);
    struct case_ {
        int k;
        std::int32_t target;
        std::optional<std::int32_t> x;
    };
    const case_ cases[] = {
        {0, 7, 7},   {0, 1001, std::nullopt}, {0, -1, std::nullopt},
        {1, 0, 3},   {1, 1, 1},  {1, 2, 2},
        {1, 3, 0},  // any value not seen: the smallest is 0
        {1, 4, std::nullopt},
        {2, 0, 2},   {2, 1, 1},  {2, 2, 3},
        {2, 3, 0},  // chain(1) = 3 (not in [2, 1, 0]) needs a value not seen
        {2, 4, std::nullopt},
    };
    for (const case_& c : cases)
        EXPECT_EQ(l.search_zhb_value(c.k, c.target), c.x) << "k " << c.k << " target " << c.target;
}

TEST(conversion, search_equals_forward_chains_on_random_columns) {
    std::mt19937 rng(7);
    for (const std::int32_t spread : {3, 12}) {
        std::uniform_int_distribution<std::int32_t> pick(0, spread - 1);
        values ind(60);
        for (auto& v : ind) v = pick(rng);
        const std::vector<conversion_row> t = conversion_table(ind);
        for (const std::int32_t r : {0, 17, 59}) {
            const conversion_lists l = lists_after(t, r);
            for (const int k : {1, 2, 3, 7, 40}) {
                for (std::int32_t target = 0; target <= spread + 2; ++target)
                    ASSERT_EQ(l.search_zhb_value(k, target), plain_search(t, r, k, target))
                        << "spread " << spread << " row " << r << " k " << k << " target " << target;
            }
        }
    }
}

class conversion_on_fc3d : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_fc3d_game();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        const formula_handle f = formula_compiler.Compile("z_hz");
        ASSERT_TRUE(f);
        sums = evaluate_column(*f, 1, working_draw_data.RecordCount());
        ASSERT_GT(sums.size(), 8000u);
    }
    values sums;
};

TEST_F(conversion_on_fc3d, all_200_columns_of_the_sum_equal_the_plain_walk) {
    const std::vector<conversion_row> t = conversion_table(sums);
    values prev = sums;
    for (int k = 1; k <= conversion_count; ++k) {
        const values expected = plain_walk(prev);
        ASSERT_EQ(column_of(t, k), expected) << "转换" << k;
        prev = expected;
    }
}

TEST_F(conversion_on_fc3d, search_at_the_last_draws_equals_forward_chains) {
    const std::vector<conversion_row> t = conversion_table(sums);
    const auto last = static_cast<std::int32_t>(t.size()) - 1;
    for (const std::int32_t r : {last - 1, last}) {
        const conversion_lists l = lists_after(t, r);
        for (const int k : {1, 2, 5}) {
            for (std::int32_t target = 0; target <= 30; target += 3)
                ASSERT_EQ(l.search_zhb_value(k, target), plain_search(t, r, k, target))
                    << "row " << r << " k " << k << " target " << target;
        }
    }
}

// ---------------------------------------------------------------- checks and texts

TEST(conversion_checks, refusals) {
    EXPECT_EQ(conversion_refusal(values{0, 5, 1000}), "");
    EXPECT_EQ(conversion_refusal(values{3, 1001}), "转换指标最大取值是1000,该指标范围太大,不适合转换");
    EXPECT_EQ(conversion_refusal(values{3, -1}), negative_message);
    EXPECT_EQ(conversion_refusal(values{-5, 2000}), too_wide_message);
}

TEST(conversion_checks, indicator_texts) {
    const caption_code a = split_indicator_text("  百位    z_num1 ");
    EXPECT_EQ(a.caption, "百位");
    EXPECT_EQ(a.code, "z_num1");
    const caption_code b = split_indicator_text("和值 z_num1 + z_num2");
    EXPECT_EQ(b.code, "z_num1 + z_num2");
    EXPECT_EQ(indicator_text("和 值", "z_hz"), "和值      z_hz");
}

TEST(conversion_tools, export_lines) {
    const std::vector<std::string> labels{"2024001", "预测区"};
    const std::vector<std::string> lines = export_column_lines("转换1", labels, values{0, 12});
    EXPECT_EQ(lines, (std::vector<std::string>{"期数    转换1", "2024001    0", "预测区    12"}));
}

class conversion_export : public test::program_folder_test {};

TEST_F(conversion_export, file_is_gbk_with_crlf) {
    write_export_file(path("out.txt"), std::vector<std::string>{"期数    x", "1    2"});
    // 期数 in GBK is C6 DA CA FD.
    EXPECT_EQ(read_bytes("out.txt"), "\xC6\xDA\xCA\xFD    x\r\n1    2\r\n");
}

TEST(conversion_tools, correspondence) {
    const std::vector<conversion_row> t = conversion_table(values{1, 2, 1, 3});
    EXPECT_EQ(target_range(0, values{1, 2, 1, 3}), (std::pair{1, 3}));
    EXPECT_EQ(target_range(1, values{0, 1, 1, 2}), (std::pair{0, 2}));
    EXPECT_FALSE(target_range(1, values{}));
    // The indicator column: every value is its own indicator value.
    EXPECT_EQ(correspondence_line(t, 4, 0, 1, 3), "1（1）  2（2）  3（3）  ");
    EXPECT_EQ(correspondence_title(0, "百位", "未开奖期"), "转换0与原始值对应情况（分析指标：百位  分析期数：未开奖期）");
    // 转换1 after all four draws: 0 needs a 3 (nothing between), 1 a 1, 2 a 2.
    EXPECT_EQ(correspondence_line(t, 4, 1, 0, 2), "0（3）  1（1）  2（2）  ");
    // After the first two draws (1, 2): 0 needs a 2, 1 a 1, 2 an unseen value.
    EXPECT_EQ(correspondence_line(t, 2, 1, 0, 3), "0（2）  1（1）  2（0）  ");
    // At the first draw nothing is before it: every value gives 0.
    EXPECT_EQ(correspondence_line(t, 0, 1, 0, 1), "0（0）  ");
    // A target no value reaches stays as it is.
    EXPECT_EQ(indicator_values_for(t, 4, 1, values{0, 2, 5}), (values{3, 2, 5}));
}

// 取消 is read before each target: the work ends where it was told to, and
// what it heard was each target done of all of them.
TEST(conversion_tools, a_stop_ends_the_lookups_at_the_target_it_came_at) {
    const std::vector<conversion_row> t = conversion_table(values{1, 2, 1, 3});
    std::vector<std::pair<std::uint64_t, std::uint64_t>> heard;
    const auto stop_at_two = [&heard](std::uint64_t done, std::uint64_t total) {
        heard.emplace_back(done, total);
        return done < 2;
    };
    // 转换1 after all four draws, targets 0..2: the third is not looked up
    EXPECT_EQ(correspondence_line(t, 4, 1, 0, 2, stop_at_two), "0（3）  1（1）  ");
    EXPECT_EQ(heard, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 3}, {1, 3}, {2, 3}}));
    heard.clear();
    EXPECT_EQ(indicator_values_for(t, 4, 1, values{0, 2, 5}, stop_at_two), (values{3, 2}));
    EXPECT_EQ(heard, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 3}, {1, 3}, {2, 3}}));
    // run to the end, the total is heard last
    heard.clear();
    EXPECT_EQ(correspondence_line(t, 4, 1, 0, 2, [&heard](std::uint64_t d, std::uint64_t n) {
                  heard.emplace_back(d, n);
                  return true;
              }),
              "0（3）  1（1）  2（2）  ");
    EXPECT_EQ(heard.back(), (std::pair<std::uint64_t, std::uint64_t>{3, 3}));
}

// ---------------------------------------------------------------- kills

// A table whose column 1 is given by hand (column 0 distinct values 100, 101, ...).
std::vector<conversion_row> table_of(const values& column1) {
    std::vector<conversion_row> t(column1.size());
    for (std::size_t r = 0; r < t.size(); ++r) {
        t[r][0] = 100 + static_cast<std::int32_t>(r);
        t[r][1] = column1[r];
    }
    return t;
}

using kill_list = std::vector<std::pair<std::int32_t, std::int32_t>>;

TEST(kills, repeat_of_two_is_ordinary_and_of_three_absolute) {
    // 1, 2, 3, 1, 2 gives 转换1 = 0, 1, 2, 2, 2.
    const std::vector<conversion_row> t = conversion_table(values{1, 2, 3, 1, 2});
    ASSERT_EQ(column_of(t, 1), (values{0, 1, 2, 2, 2}));
    kill_criteria c;
    c.repeat = true;
    c.repeat_count = 2;
    const std::vector<kill_row> k = compute_kills(t, c, 1, 1, 3, 4);
    ASSERT_EQ(k.size(), 2u);
    // After 1, 2, 3, 1 a 2 would give 转换1 = 2 again (3 and 1 between).
    EXPECT_EQ(k[0].ordinary, (kill_list{{2, 1}}));
    EXPECT_TRUE(k[0].absolute.empty());
    EXPECT_EQ(k[0].ordinary_columns, (std::vector<int>{1}));
    // Three 2s in a row: after 1, 2, 3, 1, 2 a 3 would repeat it (2 and 1 between).
    EXPECT_EQ(k[1].absolute, (kill_list{{3, 1}}));
    EXPECT_TRUE(k[1].ordinary.empty());
    EXPECT_EQ(k[1].values_text(), "绝杀：3<1>，普杀：");
    EXPECT_EQ(k[1].columns_text(), "绝杀位置：1,普杀位置：");
    // A count of 4 is not reached by three.
    c.repeat_count = 4;
    const std::vector<kill_row> none = compute_kills(t, c, 1, 1, 4, 4);
    EXPECT_TRUE(none[0].absolute.empty() && none[0].ordinary.empty());
}

TEST(kills, equal_steps) {
    kill_criteria c;
    c.step = true;
    c.step_count = 2;
    {
        // 4, 1, 3, 5: two steps of 2; 7 is 转换1's highest. Column 0's list
        // after the eight draws is 107 .. 100; place 7 holds 100.
        const std::vector<conversion_row> t = table_of({7, 0, 0, 0, 4, 1, 3, 5});
        const std::vector<kill_row> k = compute_kills(t, c, 1, 1, 7, 7);
        EXPECT_EQ(k[0].ordinary, (kill_list{{100, 1}}));
        EXPECT_TRUE(k[0].absolute.empty());
        // Only steps of one: a step of 2 kills nothing.
        kill_criteria one = c;
        one.step_of_one_only = true;
        EXPECT_TRUE(compute_kills(t, one, 1, 1, 7, 7)[0].ordinary.empty());
    }
    {
        // 1, 3, 5, 7: three steps; 9 is place 9 of ten values: 100.
        const std::vector<conversion_row> t = table_of({9, 0, 0, 0, 0, 4, 1, 3, 5, 7});
        const std::vector<kill_row> k = compute_kills(t, c, 1, 1, 9, 9);
        EXPECT_EQ(k[0].absolute, (kill_list{{100, 1}}));
        EXPECT_TRUE(k[0].ordinary.empty());
    }
    {
        // 7 outside 转换1's range 0..6: nothing.
        const std::vector<conversion_row> t = table_of({6, 0, 0, 0, 4, 1, 3, 5});
        const std::vector<kill_row> k = compute_kills(t, c, 1, 1, 7, 7);
        EXPECT_TRUE(k[0].ordinary.empty() && k[0].absolute.empty());
    }
    {
        // 7 in range but beyond the six values seen: no value reaches it.
        const std::vector<conversion_row> t = table_of({7, 0, 4, 1, 3, 5});
        const std::vector<kill_row> k = compute_kills(t, c, 1, 1, 5, 5);
        EXPECT_TRUE(k[0].ordinary.empty() && k[0].absolute.empty());
    }
    {
        // The first draw has no step, even with a count of 1.
        kill_criteria one = c;
        one.step_count = 1;
        const std::vector<conversion_row> t = table_of({3, 5});
        EXPECT_TRUE(compute_kills(t, one, 1, 1, 0, 0)[0].ordinary.empty());
        // The second has one step of 2 towards 7, outside 3..5: nothing.
        EXPECT_TRUE(compute_kills(t, one, 1, 1, 1, 1)[0].ordinary.empty());
        // 0, 1 steps towards 2 within 0..2; place 2 is the length of the two
        // values seen, so any other value makes it: the smallest, 0.
        const std::vector<conversion_row> u = table_of({0, 1, 2});
        EXPECT_EQ(compute_kills(u, one, 1, 1, 1, 1)[0].ordinary, (kill_list{{0, 1}}));
    }
}

kill_sheet sheet_of(const std::vector<conversion_row>& t, const kill_criteria& c, int from, int to,
                    std::int32_t m) {
    static std::vector<std::int32_t> issues;
    static std::vector<std::string> numbers;
    issues.clear();
    numbers.clear();
    for (std::size_t r = 0; r < t.size(); ++r) {
        issues.push_back(2024001 + static_cast<std::int32_t>(r));
        numbers.push_back("1  2  " + std::to_string(r % 10));
    }
    kill_sheet_input in;
    in.table = t;
    in.issues = issues;
    in.numbers = numbers;
    in.caption = "百位";
    return make_kill_sheet(in, c, from, to, m);
}

TEST(kill_sheet, marks_kills_and_rate) {
    const std::vector<conversion_row> t = conversion_table(values{1, 2, 3, 1, 2});
    kill_criteria c;
    c.repeat = true;
    c.repeat_count = 2;
    const kill_sheet s = sheet_of(t, c, 1, 1, 2);
    ASSERT_EQ(s.cells.size(), 5u);
    EXPECT_EQ(s.cells[0], (std::array<std::string, 7>{"期数", "开奖号", "", "百位", "杀值", "是否正确", "杀值位置"}));
    EXPECT_EQ(s.cells[1][0], "2024004");
    EXPECT_EQ(s.cells[1][3], "1");
    EXPECT_EQ(s.cells[1][4], "");  // nothing before the first shown draw
    // The draw after 1 is 2, which the ordinary kill of 2 ruled out.
    EXPECT_EQ(s.cells[2][3], "2");
    EXPECT_EQ(s.cells[2][4], "绝杀：普杀：2<1>，");
    EXPECT_EQ(s.cells[2][5], "");
    EXPECT_EQ(s.cells[2][6], "绝杀位置：普杀位置：1,");
    EXPECT_EQ(s.cells[3][0], "预测期");
    EXPECT_EQ(s.cells[3][4], "绝杀：3<1>，普杀：");
    EXPECT_EQ(s.cells[3][5], "");
    EXPECT_EQ(s.cells[4][0], "正确率");
    EXPECT_EQ(s.correct, 0);
    EXPECT_EQ(s.cells[4][5], "50%");  // (0 + 1) x 100 div 2
}

TEST(kill_sheet, an_empty_range_kills_nothing) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<std::int32_t> pick(0, 9);
    values ind(60);
    for (auto& v : ind) v = pick(rng);
    kill_criteria c;
    c.repeat = c.step = true;
    const kill_sheet s = sheet_of(conversion_table(ind), c, 5, 3, 20);
    ASSERT_EQ(s.cells.size(), 23u);
    EXPECT_EQ(s.cells[1][5], "");
    for (std::size_t i = 2; i <= 20; ++i) EXPECT_EQ(s.cells[i][5], "正确") << i;
    EXPECT_EQ(s.correct, 19);
    EXPECT_EQ(s.cells[22][5], "100%");
}

TEST(kill_sheet, more_periods_than_draws_show_every_draw) {
    const kill_sheet s = sheet_of(conversion_table(values{1, 2, 3}), {}, 1, 100, 1000);
    ASSERT_EQ(s.cells.size(), 6u);
    EXPECT_EQ(s.cells[1][0], "2024001");
    EXPECT_EQ(s.cells[3][0], "2024003");
    EXPECT_EQ(shown_periods(1000, 3), 3);
    EXPECT_EQ(shown_periods(0, 3), 0);
}

TEST(kill_sheet, rate) {
    EXPECT_EQ(kill_rate(15, 20), 80);
    EXPECT_EQ(kill_rate(0, 3), 33);
    EXPECT_EQ(kill_rate(5, 0), std::nullopt);
    // No periods shown: no rate, no division.
    const kill_sheet s = sheet_of(conversion_table(values{1, 2}), {}, 1, 1, 0);
    ASSERT_EQ(s.cells.size(), 3u);
    EXPECT_EQ(s.cells[1][0], "预测期");
    EXPECT_EQ(s.cells[2][0], "正确率");
    EXPECT_EQ(s.cells[2][5], "");
    EXPECT_FALSE(s.rate);
    // An empty history likewise.
    EXPECT_FALSE(sheet_of({}, {}, 1, 1, 50).rate);
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

TEST_F(conversion_on_fc3d, source_of_the_history) {
    const auto src = load_conversion_source("z_num1 + z_num2");
    ASSERT_TRUE(std::holds_alternative<conversion_source>(src));
    const conversion_source& s = std::get<conversion_source>(src);
    const std::int32_t n = working_draw_data.RecordCount();
    ASSERT_EQ(s.values.size(), static_cast<std::size_t>(n));
    for (const std::int32_t r : {1, n / 2, n}) {
        const draw_record& rec = working_draw_data.Record(r);
        const auto i = static_cast<std::size_t>(r - 1);
        EXPECT_EQ(s.values[i], rec.fields[1] + rec.fields[2]);
        EXPECT_EQ(s.labels[i], std::to_string(rec.fields[0]));
        EXPECT_EQ(s.table_numbers[i], std::to_string(rec.fields[1]) + " " + std::to_string(rec.fields[2]) + " " +
                                          std::to_string(rec.fields[3]) + " ");
        EXPECT_EQ(s.kill_numbers[i], std::to_string(rec.fields[1]) + "  " + std::to_string(rec.fields[2]) + "  " +
                                         std::to_string(rec.fields[3]));
        EXPECT_EQ(s.kill_extras[i], "");
    }
}

TEST_F(conversion_on_fc3d, sources_refused) {
    struct case_ {
        const char* code;
        const char* message;
    };
    const case_ cases[] = {
        {"z_num1*200", "转换指标最大取值是1000,该指标范围太大,不适合转换"},  // 9 x 200 = 1800
        {"z_num1 - 5", "转换指标取值不能小于0,该指标不适合转换"},
        {"z_num1+", "指标有误"},
        {"", "指标有误"},
    };
    for (const case_& c : cases) {
        const auto src = load_conversion_source(c.code);
        ASSERT_TRUE(std::holds_alternative<std::string>(src)) << c.code;
        EXPECT_EQ(std::get<std::string>(src), c.message) << c.code;
    }
    // 9 x 111 = 999 stays within the bound.
    EXPECT_TRUE(std::holds_alternative<conversion_source>(load_conversion_source("z_num1 * 111")));
}

TEST(conversion_tools, condition_line_and_message) {
    EXPECT_EQ(conversion_condition_line("百位", values{3, 7}, false), "百位  取值: 3  7  ");
    EXPECT_EQ(conversion_condition_line("百位", values{3}, true), "百位  容错  取值: 3  ");
    EXPECT_EQ(conversion_condition_message("百位的转换1", "百位", ""),
              "已将<百位的转换1>的过滤条件转换成<百位>本身的过滤条件，并导出到rizu的自定义指标条件列表中。"
              "如果点击rizu中的过滤按钮即可得到组号结果。");
    EXPECT_EQ(conversion_condition_message("a", "b", "蓝号"),
              "已将<a>的过滤条件转换成<b>本身的过滤条件，并导出到rizu蓝号过滤的自定义指标条件中。"
              "如果点击rizu中的过滤按钮即可得到组号结果。");
}

}  // namespace
}  // namespace luvaro
