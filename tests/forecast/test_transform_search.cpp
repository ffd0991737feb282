// The two kill searches over transformed histories: the pattern walks, the
// settings they refuse, the reduced history, whole searches and their report
// on a small hand-worked game, and a plain loop over the shipped 福彩3D draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "forecast/data_transform.h"
#include "forecast/transform_search.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_test_draws.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

std::vector<draw_record> records_of(std::int32_t first_issue, const std::vector<std::vector<std::int32_t>>& draws) {
    std::vector<draw_record> out;
    std::int32_t issue = first_issue;
    for (const auto& d : draws) {
        draw_record r;
        r.fields[0] = issue++;
        for (std::size_t i = 0; i < d.size(); ++i) r.fields[i + 1] = d[i];
        out.push_back(r);
    }
    return out;
}

t_s_dm table_of(const std::vector<std::vector<std::int32_t>>& draws) {
    t_s_dm t;
    const auto records = records_of(1, draws);
    t.AppendRecords(records);
    return t;
}

TEST(pattern_run, repeats_and_diagonals_counted_back_from_a_draw) {
    // records 1..7, three numbers each
    const t_s_dm h = table_of({{7, 0, 1}, {7, 2, 3}, {7, 4, 5}, {7, 5, 8}, {7, 3, 6}, {7, 1, 6}, {7, 6, 9}});
    struct run_case {
        std::int32_t cur;
        std::int32_t v;
        kill_feature f;
        std::int32_t stop_after;
        std::int32_t want;
    };
    const std::vector<run_case> cases = {
        // 7 drawn in all seven draws: a limit of 5 stops after six
        {7, 7, kill_feature::repeat, 6, 6},
        {5, 7, kill_feature::repeat, 6, 5},  // five draws back to the first, none before
        {7, 6, kill_feature::repeat, 6, 3},  // 6 in records 7, 6 and 5, not 4
        // left diagonal of 7: 6 at cur, 5 at cur - 1, 4 at cur - 2 ...
        {7, 7, kill_feature::left, 6, 1},  // 6 in record 7, 5 not in record 6
        {5, 7, kill_feature::left, 6, 4},  // 6, 5, 4, 3 in records 5..2; 2 not in record 1
        {5, 7, kill_feature::left, 2, 2},  // stops after two
        {6, 2, kill_feature::left, 6, 1},  // 1 in record 6, 0 not in record 5
        // right diagonal: one higher each draw back
        {5, 2, kill_feature::right, 6, 1},  // 3 in record 5, 4 not in record 4
        {4, 4, kill_feature::right, 6, 1},  // 5 in record 4, 6 not in record 3
        {2, 1, kill_feature::right, 6, 1},  // 2 in record 2, 3 not in record 1
        {6, 3, kill_feature::right, 6, 0},  // 4 not in record 6
        {9, 7, kill_feature::repeat, 6, 6},  // past the end: from the last record
        {0, 7, kill_feature::repeat, 6, 0},  // before the first: nothing
    };
    for (const run_case& c : cases)
        EXPECT_EQ(pattern_run(h, c.cur, c.v, c.f, 3, c.stop_after), c.want)
            << "cur " << c.cur << " value " << c.v << " feature " << static_cast<int>(c.f);
}

TEST(pattern_run, the_limit_and_one_more) {
    // 4 in the last five draws but not the sixth back; 9 in the last six
    const t_s_dm h = table_of({{9, 1}, {9, 2}, {4, 9}, {4, 9}, {4, 9}, {4, 9}, {4, 9}});
    EXPECT_EQ(pattern_run(h, 7, 4, kill_feature::repeat, 2, 6), 5);  // killed with limit 5, not absolutely
    EXPECT_EQ(pattern_run(h, 7, 9, kill_feature::repeat, 2, 6), 6);  // both
    // the fields after the positions do not count
    EXPECT_EQ(pattern_run(h, 2, 2, kill_feature::repeat, 1, 6), 0);
}

TEST(kill_search_settings, refused_before_anything_runs) {
    struct fault_case {
        transform_search_settings s;
        const char* message;  // nullptr: accepted
    };
    const auto with = [](auto change) {
        transform_search_settings s;
        s.from_index = 5;
        s.to_index = 10;
        change(s);
        return s;
    };
    const std::vector<fault_case> cases = {
        {with([](auto&) {}), nullptr},
        {with([](auto& s) { s.to_index = 5; }), nullptr},
        {with([](auto& s) { s.limit = 0; }), "次数极限必须是正整数。"},
        {with([](auto& s) { s.parameter_from = 0; }), "变换参数必须是正整数。"},
        {with([](auto& s) { s.parameter_to = -2; }), "变换参数必须是正整数。"},
        {with([](auto& s) { s.parameter_from = 21; }), "可用变换参数的起始值不能大于终止值，请重新设置。"},
        {with([](auto& s) { s.to_index = 4; }), "终止期数不能小于起始期数，请重新设置。"},
        {with([](auto& s) { s.to_index = 11; }), "要预测的期数不在开奖数据之内，请重新设置。"},
        {with([](auto& s) { s.from_index = 0; }), "起始期之前没有可供分析的开奖数据，请从第二期或以后开始预测。"},
    };
    for (const fault_case& c : cases) {
        const auto fault = search_settings_fault(c.s, 10);
        if (c.message == nullptr)
            EXPECT_FALSE(fault.has_value()) << *fault;
        else
            EXPECT_EQ(fault.value_or("(accepted)"), c.message);
    }
}

TEST(kill_search_settings, the_range_is_the_forecast_issues_and_a_hundred_before) {
    EXPECT_EQ(search_range(8729, 8724), 105);  // the fifth issue from the end
    EXPECT_EQ(search_range(8729, 8729), 100);  // only the undrawn one
    EXPECT_EQ(search_range(150, 40), 150);     // never more than all
    EXPECT_EQ(search_range(8, 2), 8);
}

TEST(kill_search_draws, the_last_draws_with_their_numbers_only) {
    std::vector<draw_record> draws = records_of(101, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {3, 3, 3, 3, 3}});
    draws[2].fields[40] = 77;
    const std::vector<draw_record> out = search_draws(draws, 2, 3, 1);
    ASSERT_EQ(out.size(), 2U);
    EXPECT_EQ(out[0].fields[0], 102);
    EXPECT_EQ(out[0].fields[4], 9);  // the extra number stays
    EXPECT_EQ(out[0].fields[5], 0);  // what follows goes
    EXPECT_EQ(out[1].fields[40], 0);
    EXPECT_EQ(search_draws(draws, 9, 3, 0).size(), 3U);
}

// A game of one number out of 1..2: the permutation of a one-number draw and
// of a two-place map row with key 1 change nothing, so every style and every
// parameter gives one transformed history. Draw r is expressed with the map
// that ranks by the draws up to r - 2: value 1 when it repeats draw r - 2.
//   real draws 101..108:   1 2 1 2 1 2 2 1
//   transformed:           1 2 1 1 1 1 2 2   (the first keeps its number)
//   map of record r (1..8): (1,2) (1,2) (2,1) (1,2) (2,1) (1,2) (2,1) (2,1)
class kill_search_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        saved_collection_ = zbcollect;
        zbcollect.system_groups.clear();  // parameter 2 is the formula "1" as well
        use_game(1, 1, 2);
        settings_.repeat = true;
        settings_.limit = 2;
        settings_.parameter_from = 1;
        settings_.parameter_to = 2;
        settings_.from_index = 2;
        settings_.to_index = 8;  // the undrawn next issue
    }
    void TearDown() override {
        zbcollect = saved_collection_;
        transform_map_data.Clear(false);
        transformed_draw_data.Clear(false);
        formula_draws_test::TearDown();
    }
    kill_search_outcome run(kill_search_kind kind, const std::vector<std::string>& formulas = {},
                            const kill_search_progress& progress = {}) {
        return run_kill_search(kind, draws_, settings_, formulas, progress);
    }
    const std::vector<draw_record> draws_ = records_of(101, {{1}, {2}, {1}, {2}, {1}, {2}, {2}, {1}});
    transform_search_settings settings_;
    tzbcollect saved_collection_;
};

const std::string four_entries = "(变换1,参数1),(变换2,参数1),(变换1,参数2),(变换2,参数2),";

std::string dan_entries(int scheme, int formula, int number) {
    std::string out;
    for (int p = 1; p <= 2; ++p)
        for (int t = 1; t <= 2; ++t)
            out += "(变换" + std::to_string(t) + ",参数" + std::to_string(p) + ",方案" + std::to_string(scheme) + ",公式" +
                   std::to_string(formula) + ")" + std::to_string(number) + ",";
    return out;
}

TEST_F(kill_search_test, transform_search_report_of_a_small_game) {
    const kill_search_outcome out = run(kill_search_kind::transform);
    ASSERT_EQ(out.status, kill_search_status::completed) << out.message;
    ASSERT_EQ(out.issues.size(), 7U);
    // cur 4: 1 in records 4 and 3, not 2: killed; map 4 (1,2) makes it 1,
    // which draw 105 holds.
    // cur 5: 1 in records 5, 4, 3: both lists; map 5 (2,1) makes it 2, drawn.
    // cur 6: 1 in 6, 5, 4: both; map 6 (1,2): 1, not drawn (107 is 2).
    // cur 8 (undrawn): 2 in records 8 and 7, not 6: killed; map 8 (2,1): 1.
    const std::string want =
        "103期  开奖号：1\r\n所杀号码：\r\n绝杀号码：\r\n杀号所用变换：\r\n绝杀所用变换：\r\n\r\n"
        "104期  开奖号：2\r\n所杀号码：\r\n绝杀号码：\r\n杀号所用变换：\r\n绝杀所用变换：\r\n\r\n"
        "105期  开奖号：1\r\n所杀号码：01  (杀错1个)\r\n绝杀号码：\r\n杀号所用变换：" + four_entries +
        "\r\n绝杀所用变换：\r\n\r\n"
        "106期  开奖号：2\r\n所杀号码：02  (杀错1个)\r\n绝杀号码：02  (杀错1个)\r\n杀号所用变换：" + four_entries +
        "\r\n绝杀所用变换：" + four_entries + "\r\n\r\n"
        "107期  开奖号：2\r\n所杀号码：01  \r\n绝杀号码：01  \r\n杀号所用变换：" + four_entries +
        "\r\n绝杀所用变换：" + four_entries + "\r\n\r\n"
        "108期  开奖号：1\r\n所杀号码：\r\n绝杀号码：\r\n杀号所用变换：\r\n绝杀所用变换：\r\n\r\n"
        "未开奖期\r\n所杀号码：01  \r\n绝杀号码：\r\n杀号所用变换：" + four_entries + "\r\n绝杀所用变换：\r\n\r\n"
        "以上结果源于对以下特性的分析：重复特性，\r\n杀号标准：次数>=2\r\n绝杀标准：次数>=3\r\n1<=使用参数范围<=2\r\n"
        "共耗时：0时1分5秒\r\n";
    EXPECT_EQ(kill_search_report(kill_search_kind::transform, settings_, out.issues, 65), want);
    EXPECT_EQ(kill_search_report_bytes(kill_search_kind::transform, settings_, out.issues, 65), utf8_to_gbk(want));
}

TEST_F(kill_search_test, a_killed_number_drawn_counts_once_and_the_closing_lines_name_the_features) {
    use_game(3, 0, 9);  // 福彩3D
    issue_kills k;
    k.drawn = true;
    k.issue = 2024100;
    k.numbers = {8, 8, 2};
    k.killed = {2, 7, 8};
    k.absolute = {0};
    k.kill_list = {{3, 4, 0, 0, 0}, {3, 4, 0, 0, 0}};
    transform_search_settings s;
    s.left = s.right = true;
    s.parameter_to = 20;
    const std::string text = kill_search_report(kill_search_kind::transform, s, std::vector<issue_kills>{k}, 3725);
    const std::string want =
        "2024100期  开奖号：882\r\n所杀号码：02  07  08  (杀错2个)\r\n绝杀号码：00  \r\n"
        "杀号所用变换：(变换3,参数4),(变换3,参数4),\r\n绝杀所用变换：\r\n\r\n"
        "以上结果源于对以下特性的分析：重复特性，左斜特性，右斜特性\r\n杀号标准：次数>=5\r\n绝杀标准：次数>=6\r\n"
        "1<=使用参数范围<=20\r\n共耗时：1时2分5秒\r\n";
    EXPECT_EQ(text, want);
    // a lotto's draw is written number by number, two digits each
    use_game(6, 1, 33, 1);
    k.numbers = {4, 6, 14, 21, 22, 33, 16};
    const std::string lotto = kill_search_report(kill_search_kind::transform, s, std::vector<issue_kills>{k}, 0);
    EXPECT_EQ(lotto.substr(0, lotto.find("\r\n")), "2024100期  开奖号：04,06,14,21,22,33,16,");
    // the dan search names the one feature it follows
    const std::string dan = kill_search_report(kill_search_kind::dan, s, {}, 0);
    EXPECT_EQ(dan.substr(0, dan.find("\r\n")), "以上结果源于对以下特性的分析：重复特性，");
    EXPECT_NE(kill_search_report_file(kill_search_kind::transform).find("智能荐杀结果（源于数据变换）.txt"), std::string::npos);
    EXPECT_NE(kill_search_report_file(kill_search_kind::dan).find("胆变荐杀结果（源于数据变换及胆变挖掘）.txt"),
              std::string::npos);
}

TEST_F(kill_search_test, dan_search_of_a_small_game) {
    // scheme 1 formula 1 is the constant 1, scheme 2 formula 3 the constant 2;
    // the rest give 3, which is no place of the game and marks nothing.
    std::vector<std::string> formulas(150, "3");
    formulas[0] = "1";
    formulas[1 * 15 + 2] = "2";
    const kill_search_outcome out = run(kill_search_kind::dan, formulas);
    ASSERT_EQ(out.status, kill_search_status::completed) << out.message;
    ASSERT_EQ(out.issues.size(), 7U);
    // the constant 1 hits where the transformed draw holds 1: as the repeat
    // of 1 above (cur 4, 5, 6); the constant 2 runs two draws at cur 8.
    const issue_kills& c4 = out.issues[2];
    EXPECT_EQ(c4.killed, (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(c4.absolute.empty());
    ASSERT_EQ(c4.kill_list.size(), 4U);
    EXPECT_EQ(c4.kill_list[1], (kill_entry{2, 1, 1, 1, 1}));
    const issue_kills& c5 = out.issues[3];
    EXPECT_EQ(c5.killed, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(c5.absolute, (std::vector<std::int32_t>{2}));
    const issue_kills& undrawn = out.issues[6];
    EXPECT_FALSE(undrawn.drawn);
    EXPECT_EQ(undrawn.killed, (std::vector<std::int32_t>{1}));
    const std::string text = kill_search_report(kill_search_kind::dan, settings_, out.issues, 0);
    EXPECT_NE(text.find("杀号所用变换：" + dan_entries(1, 1, 1) + "\r\n绝杀所用变换：\r\n"), std::string::npos);
    EXPECT_NE(text.find("106期  开奖号：2\r\n所杀号码：02  (杀错1个)\r\n绝杀号码：02  (杀错1个)\r\n杀号所用变换：" +
                        dan_entries(1, 1, 2) + "\r\n绝杀所用变换：" + dan_entries(1, 1, 2) + "\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("未开奖期\r\n所杀号码：01  \r\n绝杀号码：\r\n杀号所用变换：" + dan_entries(2, 3, 1) + "\r\n"),
              std::string::npos);
    // without the repeat feature the dan search follows nothing
    settings_.repeat = false;
    const kill_search_outcome none = run(kill_search_kind::dan, formulas);
    for (const issue_kills& k : none.issues) EXPECT_TRUE(k.killed.empty() && k.kill_list.empty());
}

TEST_F(kill_search_test, the_undrawn_issue_reads_formulas_on_a_record_of_zeros) {
    // The first number of the current draw: 0 on the scratch record, which
    // is no place and marks nothing; at drawn issues it is the next draw.
    std::vector<std::string> formulas(150, "3");
    formulas[0] = "z_num1";
    settings_.limit = 1;
    const kill_search_outcome out = run(kill_search_kind::dan, formulas);
    ASSERT_EQ(out.status, kill_search_status::completed) << out.message;
    EXPECT_TRUE(out.issues.back().killed.empty());
    EXPECT_TRUE(out.issues.back().kill_list.empty());
    // cur 2: z_num1 at record 2 is its own draw (2): a run of one; w is
    // record 3's value 1, real through map 2 (1,2): 1
    EXPECT_EQ(out.issues[0].killed, (std::vector<std::int32_t>{1}));
}

TEST_F(kill_search_test, an_empty_dan_formula_stops_the_search_with_its_place) {
    std::vector<std::string> formulas(150, "1");
    formulas[2 * 15 + 4] = "";
    const kill_search_outcome out = run(kill_search_kind::dan, formulas);
    EXPECT_EQ(out.status, kill_search_status::failed);
    EXPECT_EQ(out.message, "第3方案第5个公式有误");
    EXPECT_TRUE(out.issues.empty());
    formulas[2 * 15 + 4] = "z_hz+(";
    EXPECT_EQ(run(kill_search_kind::dan, formulas).message, "第3方案第5个公式有误");
    // a short table lacks scheme 10
    EXPECT_EQ(run(kill_search_kind::dan, std::vector<std::string>(140, "1")).message, "第10方案第6个公式有误");
}

TEST_F(kill_search_test, the_working_history_and_the_map_come_back_on_every_path) {
    set_draws({{2}, {1}, {2}});
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    working_draw_data.SetFieldValue(1, 1);
    working_draw_data.SetRecNo(2);
    ASSERT_EQ(transform_history(1), std::nullopt);
    const std::int32_t maps = transform_map_data.RecordCount();
    const auto check = [&](const char* what) {
        ASSERT_EQ(working_draw_data.RecordCount(), 4) << what;
        EXPECT_EQ(working_draw_data.Record(4).fields[0], forecast_issue) << what;
        EXPECT_EQ(working_draw_data.Record(1).fields[1], 2) << what;
        EXPECT_EQ(working_draw_data.RecNo(), 2) << what;
        EXPECT_EQ(transform_map_data.RecordCount(), maps) << what;
    };
    ASSERT_EQ(run(kill_search_kind::transform).status, kill_search_status::completed);
    check("completed");
    int steps = 0;
    EXPECT_EQ(run(kill_search_kind::transform, {}, [&](const kill_search_step&) { return ++steps < 3; }).status,
              kill_search_status::stopped);
    EXPECT_EQ(steps, 3);
    check("stopped");
    zbcollect.system_groups.assign(1, {});
    zbcollect.system_groups[0].add_entry("bad", "z_hz+(");
    const kill_search_outcome bad = run(kill_search_kind::transform);
    EXPECT_EQ(bad.status, kill_search_status::failed);
    EXPECT_NE(bad.message.find("变换参数2"), std::string::npos) << bad.message;
    check("failed");
}

TEST_F(kill_search_test, progress_counts_parameters_and_styles) {
    std::vector<kill_search_step> seen;
    run(kill_search_kind::transform, {}, [&](const kill_search_step& s) {
        seen.push_back(s);
        return true;
    });
    ASSERT_EQ(seen.size(), 4U);  // two parameters, two styles each
    EXPECT_EQ(seen[0].parameter_done, 1);
    EXPECT_EQ(seen[1].style_done, 2);
    EXPECT_EQ(seen[3].parameter_done, 2);
    EXPECT_EQ(seen[3].parameter_total, 2);
    EXPECT_EQ(seen[3].style_total, 2);
}

TEST(kill_search_file, the_reduced_history_is_a_draw_file) {
    const std::vector<draw_record> records = records_of(7, {{1, 2, 3}, {4, 5, 6}});
    // into a folder that does not exist yet
    const auto folder = std::filesystem::temp_directory_path() / "luvaro_temp_rec_test";
    std::filesystem::remove_all(folder);
    const std::string path = (folder / "database" / "temp.rec").string();
    write_search_draws(path, records);
    const std::string bytes = test::file_bytes(path);
    std::filesystem::remove_all(folder);
    ASSERT_EQ(bytes.size(), 2 * draw_record_size);
    // the issue of the second record at its start, little-endian, then its numbers
    EXPECT_EQ(static_cast<unsigned char>(bytes[draw_record_size]), 8);
    EXPECT_EQ(static_cast<unsigned char>(bytes[draw_record_size + 4]), 4);
    EXPECT_EQ(static_cast<unsigned char>(bytes[draw_record_size + 12]), 6);
}

// The shipped 福彩3D draws: the searches against a plain loop over the
// applies written here.
class kill_search_real_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        test::use_fc3d_game();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) draws_.push_back(working_draw_data.Record(r));
    }
    void TearDown() override {
        transform_map_data.Clear(false);
        transformed_draw_data.Clear(false);
        formula_draws_test::TearDown();
    }
    std::vector<draw_record> draws_;
};

bool holds_value(const draw_record& r, std::int32_t v) {
    return r.fields[1] == v || r.fields[2] == v || r.fields[3] == v;
}

TEST_F(kill_search_real_test, transform_search_matches_a_plain_loop) {
    const auto count = static_cast<std::int32_t>(draws_.size());
    transform_search_settings s;
    s.left = s.right = true;
    s.limit = 2;
    s.parameter_from = 2;
    s.parameter_to = 4;
    s.from_index = count - 3;
    s.to_index = count;
    const kill_search_outcome out = run_kill_search(kill_search_kind::transform, draws_, s, {}, {});
    ASSERT_EQ(out.status, kill_search_status::completed) << out.message;
    ASSERT_EQ(out.issues.size(), 4U);

    const std::vector<draw_record> last(draws_.end() - 103, draws_.end());
    std::vector<std::vector<std::int32_t>> killed(4), absolute(4);
    std::vector<std::size_t> kill_entries(4), absolute_entries(4);
    for (std::int32_t p = 2; p <= 4; ++p) {
        for (std::int32_t t = 1; t <= 10; ++t) {
            ASSERT_EQ(apply_transform(last, t, p, 0), std::nullopt);
            for (std::int32_t k = 0; k < 4; ++k) {
                const std::int32_t cur = 100 + k;
                for (std::int32_t v = 0; v <= 9; ++v) {
                    for (int shift : {0, -1, 1}) {
                        std::int32_t c = 0;
                        for (std::int32_t r = cur; r >= 1 && c < 3; --r) {
                            if (!holds_value(working_draw_data.Record(r), v + shift * (cur - r + 1))) break;
                            ++c;
                        }
                        const std::int32_t real = transform_map_data.Record(cur).fields[static_cast<std::size_t>(v + 1)];
                        if (c >= 2) {
                            killed[k].push_back(real);
                            ++kill_entries[k];
                        }
                        if (c >= 3) {
                            absolute[k].push_back(real);
                            ++absolute_entries[k];
                        }
                    }
                }
            }
        }
    }
    for (std::int32_t k = 0; k < 4; ++k) {
        for (auto* v : {&killed[k], &absolute[k]}) {
            std::ranges::sort(*v);
            v->erase(std::ranges::unique(*v).begin(), v->end());
        }
        const issue_kills& got = out.issues[static_cast<std::size_t>(k)];
        EXPECT_EQ(got.killed, killed[k]) << "issue " << k;
        EXPECT_EQ(got.absolute, absolute[k]) << "issue " << k;
        EXPECT_EQ(got.kill_list.size(), std::min<std::size_t>(kill_entries[k], max_kill_entries)) << "issue " << k;
        EXPECT_EQ(got.absolute_list.size(), std::min<std::size_t>(absolute_entries[k], max_kill_entries));
        EXPECT_EQ(got.drawn, k < 3);
        if (got.drawn) {
            const draw_record& d = draws_[static_cast<std::size_t>(count - 3 + k)];
            EXPECT_EQ(got.issue, d.fields[0]);
            EXPECT_EQ(got.numbers, (std::vector<std::int32_t>{d.fields[1], d.fields[2], d.fields[3]}));
        }
    }
    // something was found at all
    EXPECT_FALSE(out.issues[0].kill_list.empty());
}

TEST_F(kill_search_real_test, dan_search_matches_a_plain_loop_over_the_records) {
    const auto count = static_cast<std::int32_t>(draws_.size());
    transform_search_settings s;
    s.limit = 2;
    s.parameter_from = 3;
    s.parameter_to = 3;
    s.from_index = count - 2;
    s.to_index = count;
    std::vector<std::string> formulas(150);
    const char* texts[] = {"ref(z_hw,1)", "z_num1", "ref(z_num2,1)", "(ref(z_hz,1)+3)%10", "[q]ref(z_kd,1)"};
    for (std::size_t i = 0; i < formulas.size(); ++i) formulas[i] = texts[i % 5];
    const kill_search_outcome out = run_kill_search(kill_search_kind::dan, draws_, s, formulas, {});
    ASSERT_EQ(out.status, kill_search_status::completed) << out.message;
    ASSERT_EQ(out.issues.size(), 3U);

    const std::vector<draw_record> last(draws_.end() - 102, draws_.end());
    std::vector<std::vector<kill_entry>> want(3), want_absolute(3);
    for (std::int32_t t = 1; t <= 10; ++t) {
        ASSERT_EQ(apply_transform(last, t, 3, 0), std::nullopt);
        draw_record scratch;
        scratch.fields[0] = 9999999;
        working_draw_data.AppendRecords(std::span<const draw_record>(&scratch, 1));
        for (std::int32_t k = 0; k < 3; ++k) {
            const std::int32_t cur = 100 + k;
            // the scratch record stands after the history only for the undrawn issue
            if (k < 2) {
                working_draw_data.SetRecNo(103);
                working_draw_data.Delete(false);
            }
            for (std::size_t f = 0; f < 150; ++f) {
                const std::string& text = formulas[f];
                const auto value_at = [&](std::int32_t r) {
                    working_draw_data.SetRecNo(r);
                    std::int32_t v = 1;
                    if (text.starts_with("[q]")) {
                        if (!formula_interpreter.Evaluate(text.substr(3), v)) v = 1;
                    } else {
                        v = formula_compiler.Compile(text)->Evaluate();
                    }
                    return v;
                };
                const std::int32_t w = value_at(cur + 1);
                std::int32_t c = 0;
                for (std::int32_t r = cur; r >= 1 && c < 3; --r) {
                    if (!holds_value(working_draw_data.Record(r), value_at(r))) break;
                    ++c;
                }
                if (w < 0 || w > 9) continue;
                const kill_entry e{t, 3, static_cast<std::int32_t>(f / 15 + 1), static_cast<std::int32_t>(f % 15 + 1),
                                   transform_map_data.Record(cur).fields[static_cast<std::size_t>(w + 1)]};
                if (c >= 2) want[static_cast<std::size_t>(k)].push_back(e);
                if (c >= 3) want_absolute[static_cast<std::size_t>(k)].push_back(e);
            }
            if (k < 2) working_draw_data.AppendRecords(std::span<const draw_record>(&scratch, 1));
        }
    }
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(out.issues[k].kill_list, want[k]) << "issue " << k;
        EXPECT_EQ(out.issues[k].absolute_list, want_absolute[k]) << "issue " << k;
    }
    EXPECT_FALSE(want[0].empty());
}

}  // namespace
}  // namespace luvaro
