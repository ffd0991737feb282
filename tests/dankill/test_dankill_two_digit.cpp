// Numbers of two digits on the number panels: where a zone's numbers reach
// 10 (the red and the blue numbers of 双色球) a value counts as drawn when it
// equals a drawn number, not when its text occurs in the draw run together;
// games of single digits keep the text test. Checked on hand-made draws and
// over the whole shipped 双色球 and 福彩3D histories against plain loops
// written here; the search of the extra-number panels judges alike; the
// example kill sets that ship are right for their games.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dankill/dankill_kernels.h"
#include "dankill/dankill_search.h"
#include "dankill/kill_value_sets.h"
#include "data/data_globals.h"
#include "history_probe.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "platform/file_io.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using test::per_period;

class TwoDigitNumbers : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        test::use_fc3d_game();
    }
    static void use_ssq_game() { test::use_ssq_zones(); }
    // Draws of seven numbers (six red, one blue), issues 2024001, 2024002, ...
    static void ssq_history(const std::vector<std::array<int, 7>>& draws) {
        working_draw_data.Clear(false);
        for (std::size_t i = 0; i < draws.size(); ++i) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, 2024001 + static_cast<int>(i));
            for (int p = 0; p < 7; ++p) working_draw_data.SetFieldValue(p + 1, draws[i][static_cast<std::size_t>(p)]);
        }
    }
    void open(const char* file) {
        working_draw_data.SetFileName(test::shipped_file(file));
        ASSERT_TRUE(working_draw_data.Open());
    }
    static panel_run_result run(panel_kind kind, std::vector<std::string> formulas, std::string start) {
        panel_run_input in;
        in.kind = kind;
        in.formulas = std::move(formulas);
        in.start_issue = std::move(start);
        return *run_panel(in, run_observer{});
    }
    // From the first issue, in list mode `mode`.
    static panel_run_result run_mode(panel_kind kind, std::vector<std::string> formulas, int mode) {
        panel_run_input in;
        in.kind = kind;
        in.formulas = std::move(formulas);
        in.start_issue = std::to_string(working_draw_data.Record(1).fields[0]);
        in.list_mode = mode;
        return *run_panel(in, run_observer{});
    }
};

TEST_F(TwoDigitNumbers, RedAndBlueValuesAreJudgedByTheDrawnNumbers) {
    use_ssq_game();
    ssq_history({{4, 6, 14, 21, 22, 33, 11}});
    // 12 was not drawn though "12" occurs in 4614212233; 4 and 33 were.
    const panel_run_result kill = run(panel_kind::hmsh, {"12", "4", "33", "1"}, "2024001");
    const grid_model& g = kill.grid;
    EXPECT_EQ(g.at(1, 2), "04 06 14 21 22 33");
    EXPECT_EQ(g.at(1, 3), "12    正确");
    EXPECT_EQ(g.at(1, 4), "4");
    EXPECT_EQ(g.at(1, 5), "33");
    EXPECT_EQ(g.at(1, 6), "1    正确");
    EXPECT_EQ(g.at(1, 7), " 01 04 12 33");  // the kill list, numbers in two digits
    EXPECT_EQ(g.at(1, 8), "2");
    EXPECT_EQ(g.at(1, 9), "2,3,");
    EXPECT_EQ(g.at(1, 10), "2");
    EXPECT_EQ(g.at(1, 11), "04,33,");

    const panel_run_result dan = run(panel_kind::hmtd, {"12", "14", "2"}, "2024001");
    EXPECT_EQ(dan.grid.at(1, 3), "12");
    EXPECT_EQ(dan.grid.at(1, 4), "14    正确");
    EXPECT_EQ(dan.grid.at(1, 5), "2");
    EXPECT_EQ(dan.grid.at(1, 10), "14,");
    EXPECT_EQ(dan.grid.at(1, 6), " 02 12 14");  // the dan list

    // Blue 11: the value 1 was not drawn, 11 was.
    const panel_run_result blue = run(panel_kind::lmsh, {"1", "11"}, "2024001");
    EXPECT_EQ(blue.grid.at(1, 2), "11 ");
    EXPECT_EQ(blue.grid.at(1, 3), "1    正确");
    EXPECT_EQ(blue.grid.at(1, 4), "11");
    EXPECT_EQ(blue.grid.at(1, 7), "2 ");
    const panel_run_result blue_dan = run(panel_kind::fqtd, {"1", "11"}, "2024001");
    EXPECT_EQ(blue_dan.grid.at(1, 3), "1");
    EXPECT_EQ(blue_dan.grid.at(1, 4), "11    正确");
    EXPECT_EQ(blue_dan.grid.at(1, 8), "1");
    EXPECT_EQ(blue_dan.grid.at(1, 9), "11 ");
}

// A value that is no number of 双色球 (0, 34, 55 for a red; 0 or 17 for the
// blue) kills and names nothing: its cell says 无效, it is neither right nor
// wrong, no list holds it, and the accuracy counts only the issues where the
// value was a number of the game. Worked by hand on four draws:
//   2024001  01 05 09 14 22 30 + 07
//   2024002  02 05 11 19 27 33 + 16
//   2024003  01 03 14 20 25 31 + 03
//   2024004  06 10 12 18 29 32 + 11
TEST_F(TwoDigitNumbers, AValueThatIsNoNumberOfTheGameIsNotJudged) {
    use_ssq_game();
    ssq_history({{1, 5, 9, 14, 22, 30, 7}, {2, 5, 11, 19, 27, 33, 16}, {1, 3, 14, 20, 25, 31, 3}, {6, 10, 12, 18, 29, 32, 11}});
    // z_num1-1: 0 1 0 5; z_num2: 5 5 3 10 (always drawn); 34; z_num1*5-5: 0 5 0 25.
    const panel_run_result kill = run(panel_kind::hmsh, {"z_num1-1", "z_num2", "34", "z_num1*5-5"}, "2024001");
    const grid_model& g = kill.grid;
    struct row_case {
        int row;
        std::array<const char*, 4> cells;
        const char* list;
        const char* wrong_count;
        const char* wrong_formulas;
        const char* wrong_number_count;
        const char* wrong_numbers;
    };
    const row_case rows[] = {
        {1, {"0    无效", "5", "34    无效", "0    无效"}, " 05", "1", "2,", "1", "05,"},
        {2, {"1    正确", "5", "34    无效", "5"}, " 01 05", "2", "2,4,", "1", "05,"},
        {3, {"0    无效", "3", "34    无效", "0    无效"}, " 03", "1", "2,", "1", "03,"},
        {4, {"5    正确", "10", "34    无效", "25    正确"}, " 05 10 25", "1", "2,", "1", "10,"},
    };
    for (const row_case& c : rows) {
        SCOPED_TRACE(c.row);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(g.at(c.row, 3 + i), c.cells[static_cast<std::size_t>(i)]);
        EXPECT_EQ(g.at(c.row, 7), c.list);
        EXPECT_EQ(g.at(c.row, 8), c.wrong_count);
        EXPECT_EQ(g.at(c.row, 9), c.wrong_formulas);
        EXPECT_EQ(g.at(c.row, 10), c.wrong_number_count);
        EXPECT_EQ(g.at(c.row, 11), c.wrong_numbers);
    }
    // The forecast row (every field 0): -1, 0, 34, -5 list nothing.
    EXPECT_EQ(g.at(5, 7), "");
    // 2 right of 2 judged; 0 of 4; none judged; 1 right of 2 judged.
    EXPECT_EQ(kill.rights, (std::vector<std::int32_t>{2, 0, 0, 1}));
    EXPECT_EQ(kill.judged, (std::vector<std::int32_t>{2, 4, 0, 2}));
    EXPECT_EQ(g.at(7, 3), "100");
    EXPECT_EQ(g.at(7, 4), "0");
    EXPECT_EQ(g.at(7, 5), "0");
    EXPECT_EQ(g.at(7, 6), "50");

    // A row whose values are right or not judged has no wrong formula.
    const panel_run_result none_wrong = run(panel_kind::hmsh, {"z_num1-1", "34"}, "2024001");
    EXPECT_EQ(none_wrong.grid.at(1, 5), "");
    EXPECT_EQ(none_wrong.grid.at(2, 5), " 01");
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(none_wrong.grid.at(row, 6), "0") << row;
        EXPECT_EQ(none_wrong.grid.at(row, 7), "") << row;
        EXPECT_EQ(none_wrong.grid.at(row, 8), "0") << row;
    }
    // Ranked lists leave out what is no number of the game: 34 twice, then 1.
    const panel_run_result ranked = run_mode(panel_kind::hmsh, {"34", "34", "z_num1"}, 2);
    EXPECT_EQ(ranked.lists[0], "01 ");
    EXPECT_EQ(ranked.lists[1], "02 ");

    // The blue: f_num1*(z_num1-1) is 0, 16, 0, 55; f_num1+1 is 8, 17, 4, 12.
    const panel_run_result blue = run(panel_kind::lmsh, {"f_num1*(z_num1-1)", "f_num1+1"}, "2024001");
    const grid_model& b = blue.grid;
    const std::array<std::array<const char*, 4>, 4> blue_rows{{
        {"07 ", "0    无效", "8    正确", " 08"},
        {"16 ", "16", "17    无效", " 16"},
        {"03 ", "0    无效", "4    正确", " 04"},
        {"11 ", "55    无效", "12    正确", " 12"},
    }};
    for (int row = 1; row <= 4; ++row)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(b.at(row, c == 0 ? 2 : c + 2), blue_rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c)])
                << row << " " << c;
    EXPECT_EQ(b.at(2, 6), "1");
    EXPECT_EQ(b.at(2, 7), "1 ");
    EXPECT_EQ(b.at(1, 6), "0");
    EXPECT_EQ(b.at(7, 3), "0");    // 0 right of the one issue judged
    EXPECT_EQ(b.at(7, 4), "100");  // 3 of 3

    // Dans the same: z_num2*(z_num1-1) is 0, 5, 0, 50, a hit at the one issue judged.
    const panel_run_result dan = run(panel_kind::hmtd, {"z_num2*(z_num1-1)"}, "2024001");
    EXPECT_EQ(dan.grid.at(1, 3), "0    无效");
    EXPECT_EQ(dan.grid.at(2, 3), "5    正确");
    EXPECT_EQ(dan.grid.at(4, 3), "50    无效");
    EXPECT_EQ(dan.grid.at(2, 8), "05,");
    EXPECT_EQ(dan.grid.at(7, 3), "100");
    const panel_run_result blue_dan = run(panel_kind::fqtd, {"f_num1*(z_num1-1)"}, "2024001");
    EXPECT_EQ(blue_dan.grid.at(2, 3), "16    正确");
    EXPECT_EQ(blue_dan.grid.at(3, 3), "0    无效");
    EXPECT_EQ(blue_dan.grid.at(7, 3), "100");
}

// 福彩3D keeps judging every value by its text: a kill of 0 is right where
// no 0 was drawn, and the lists keep their plain digits.
TEST_F(TwoDigitNumbers, SingleDigitGamesJudgeEveryValue) {
    working_draw_data.Clear(false);
    const std::array<std::array<int, 3>, 2> draws{{{1, 2, 3}, {0, 5, 5}}};
    for (std::size_t i = 0; i < draws.size(); ++i) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, 2024001 + static_cast<int>(i));
        for (int p = 0; p < 3; ++p) working_draw_data.SetFieldValue(p + 1, draws[i][static_cast<std::size_t>(p)]);
    }
    const panel_run_result kill = run(panel_kind::hmsh, {"0", "3", "12"}, "2024001");
    const grid_model& g = kill.grid;
    EXPECT_EQ(g.at(1, 3), "0    正确");
    EXPECT_EQ(g.at(1, 4), "3");
    EXPECT_EQ(g.at(1, 5), "12");
    EXPECT_EQ(g.at(1, 6), " 0 3 12");
    EXPECT_EQ(g.at(1, 10), "3,12,");
    EXPECT_EQ(g.at(2, 3), "0");
    EXPECT_EQ(g.at(2, 10), "0,");
    EXPECT_EQ(kill.judged, (std::vector<std::int32_t>{2, 2, 2}));
    EXPECT_EQ(g.at(5, 3), "50");
    EXPECT_EQ(g.at(5, 4), "50");
    EXPECT_EQ(g.at(5, 5), "50");
}

// 自定义杀, 形态及常用指标荐杀 and 大底推荐 write the draw of 双色球 apart and
// in two digits (自定义杀 with its blue after " + "), not run together.
TEST_F(TwoDigitNumbers, ThePanelsJudgedByAValueWriteTheDrawApart) {
    use_ssq_game();
    ssq_history({{4, 6, 14, 21, 22, 33, 11}, {1, 2, 3, 19, 32, 33, 8}});
    panel_run_input in;
    in.kind = panel_kind::selfsh;
    in.formulas = {"1"};
    in.start_issue = "2024001";
    in.selfsh_code = "z_hz";
    const panel_run_result own = *run_panel(in, run_observer{});
    EXPECT_EQ(own.grid.at(1, 2), "04 06 14 21 22 33 + 11");
    EXPECT_EQ(own.grid.at(2, 2), "01 02 03 19 32 33 + 08");
    EXPECT_EQ(run(panel_kind::ddtj, {"1"}, "2024001").grid.at(1, 2), "04 06 14 21 22 33");
    // 福彩3D keeps its digits together.
    test::use_fc3d_game();
    working_draw_data.Clear(false);
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2024001);
    for (int p = 1; p <= 3; ++p) working_draw_data.SetFieldValue(p, p);
    in.formulas = {"1"};
    EXPECT_EQ(run_panel(in, run_observer{})->grid.at(1, 2), "123");
}

// A formula that cannot be run is named with its reason: a blank one, one
// that does not compile; never "第2条公式有误：" and nothing after it.
TEST_F(TwoDigitNumbers, AFailingFormulaIsNamedWithItsReason) {
    use_ssq_game();
    ssq_history({{4, 6, 14, 21, 22, 33, 11}, {1, 2, 3, 19, 32, 33, 8}});
    EXPECT_EQ(run(panel_kind::lmsh, {"1", ""}, "2024001").message, "第2条公式有误：公式是空的");
    const std::string bad = run(panel_kind::lmsh, {"(1+", "2"}, "2024001").message;
    ASSERT_TRUE(bad.starts_with("第1条公式有误：")) << bad;
    EXPECT_GT(bad.size(), std::string("第1条公式有误：").size()) << bad;
    EXPECT_EQ(run(panel_kind::lmsh, {"1", "2"}, "2024001").message, "");
}

TEST_F(TwoDigitNumbers, SingleDigitGamesKeepTheTextTest) {
    struct judged {
        panel_kind kind;
        std::int32_t value;
        const char* draw;
        bool found;
    };
    // 福彩3D: the text of the value in the digits run together.
    const judged fc3d[] = {
        {panel_kind::hmsh, 12, "123", true}, {panel_kind::hmsh, 13, "123", false}, {panel_kind::hmtd, 23, "123", true},
        {panel_kind::hmsh, 4, "123", false}, {panel_kind::lmsh, 1, "12 ", true},   {panel_kind::hmsw, 2, "1 2 3 ", true},
    };
    for (const judged& j : fc3d) EXPECT_EQ(value_in_draw_text(j.kind, j.value, j.draw), j.found) << j.value << " " << j.draw;
    EXPECT_FALSE(judged_by_numbers(panel_kind::hmsh));
    working_draw_data.Clear(false);
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2024001);
    for (int p = 1; p <= 3; ++p) working_draw_data.SetFieldValue(p, p);
    EXPECT_EQ(run(panel_kind::hmsh, {"12"}, "2024001").grid.at(1, 3), "12");  // wrong: 12 occurs in 123

    use_ssq_game();
    EXPECT_TRUE(judged_by_numbers(panel_kind::hmsh));
    EXPECT_TRUE(judged_by_numbers(panel_kind::fqtd));
    EXPECT_FALSE(judged_by_numbers(panel_kind::hmsw));  // tails are digits
    const judged ssq[] = {
        {panel_kind::hmsh, 12, "04 06 14 21 22 33", false}, {panel_kind::hmsh, 4, "04 06 14 21 22 33", true},
        {panel_kind::hmtd, 33, "04 06 14 21 22 33", true},  {panel_kind::lmsh, 1, "11 ", false},
        {panel_kind::fqtd, 11, "11 ", true},                {panel_kind::lmsh, 0, "", false},
    };
    for (const judged& j : ssq) EXPECT_EQ(value_in_draw_text(j.kind, j.value, j.draw), j.found) << j.value << " " << j.draw;
}

// The numbers of the panel's zone written one after the other, no separator
// (the extra numbers each followed by a blank).
std::string together(panel_kind kind, std::int32_t rec) {
    const auto& f = working_draw_data.Record(rec).fields;
    std::string s;
    if (kind == panel_kind::lmsh || kind == panel_kind::fqtd) {
        for (int e = 1; e <= extra_count; ++e) s += std::to_string(f[static_cast<std::size_t>(position_count + e)]) + " ";
        return s;
    }
    for (int p = 1; p <= position_count; ++p) s += std::to_string(f[static_cast<std::size_t>(p)]);
    return s;
}

// What a plain loop expects of one number panel over the whole history.
struct panel_case {
    panel_kind kind;
    std::vector<std::string> formulas;
};

class ShippedTwoZoneHistory : public TwoDigitNumbers {
protected:
    // Runs the panel from the first draw and checks every cell a judgement
    // writes against a loop over the records; drawn(record, v) says whether v
    // was drawn, draw_cell is the draw as the grid shows it. Returns how many
    // judgements the text test (the value's text in the numbers run together)
    // would give otherwise.
    std::int64_t expect_panel(const panel_case& c, const std::function<bool(std::int32_t, std::int32_t)>& drawn,
                              const std::function<std::string(std::int32_t)>& draw_cell) {
        const std::int32_t count = working_draw_data.RecordCount();
        std::vector<std::vector<std::int32_t>> values;
        for (const std::string& f : c.formulas) values.push_back(per_period(f));
        panel_run_input in;
        in.kind = c.kind;
        in.formulas = c.formulas;
        in.start_issue = std::to_string(working_draw_data.Record(1).fields[0]);
        const std::optional<panel_run_result> r = run_panel(in, run_observer{});
        EXPECT_TRUE(r.has_value());
        if (!r) return 0;
        const bool dan = c.kind == panel_kind::hmtd || c.kind == panel_kind::fqtd;
        const bool extras = c.kind == panel_kind::lmsh || c.kind == panel_kind::fqtd;
        const bool lotto = main_max >= 10;
        const int k = static_cast<int>(c.formulas.size());
        const std::string sep = extras ? " " : ",";
        const std::int32_t lo = extras ? 1 : main_min;
        const std::int32_t hi = lotto ? (extras ? extra_max : main_max) : 49;
        // a lotto's numbers in two digits, and only its numbers judged
        const auto number = [&](std::int32_t v) {
            char two[16];
            std::snprintf(two, sizeof two, lotto ? "%02d" : "%d", v);
            return std::string(two);
        };
        std::vector<std::int32_t> judged(c.formulas.size(), 0);
        std::vector<std::int32_t> rights(c.formulas.size(), 0);
        std::int64_t differ = 0;
        for (std::int32_t j = 0; j < count; ++j) {
            const std::int32_t rec = j + 1;
            const grid_model& g = r->grid;
            EXPECT_EQ(g.at(j + 1, 2), draw_cell(rec)) << "row " << j + 1;
            std::int32_t row_rights = 0;
            std::int32_t row_wrongs = 0;
            std::string right_numbers;
            std::string wrong_numbers;
            std::set<std::int32_t> listed;
            for (int i = 0; i < k; ++i) {
                const std::int32_t v = values[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
                if (lotto && (v < lo || v > hi)) {
                    if (g.at(j + 1, i + 3) != std::to_string(v) + "    无效") {
                        ADD_FAILURE() << "row " << j + 1 << " formula " << i + 1 << ": " << g.at(j + 1, i + 3);
                        return differ;
                    }
                    continue;
                }
                ++judged[static_cast<std::size_t>(i)];
                const bool found = drawn(rec, v);
                const bool right = dan ? found : !found;
                if (found != (together(c.kind, rec).find(std::to_string(v)) != std::string::npos)) ++differ;
                std::string cell = std::to_string(v);
                if (right) {
                    cell += "    正确";
                    ++rights[static_cast<std::size_t>(i)];
                    ++row_rights;
                    right_numbers += std::to_string(i + 1) + sep;
                } else {
                    ++row_wrongs;
                    wrong_numbers += std::to_string(i + 1) + sep;
                }
                if (found && v >= lo && v <= 49) listed.insert(v);
                if (g.at(j + 1, i + 3) != cell) {
                    ADD_FAILURE() << "row " << j + 1 << " formula " << i + 1 << ": " << g.at(j + 1, i + 3) << " / " << cell;
                    return differ;
                }
            }
            std::string numbers;
            for (std::int32_t v : listed) numbers += number(v) + sep;
            if (dan) {
                EXPECT_EQ(g.at(j + 1, k + 4), std::to_string(row_rights)) << "row " << j + 1;
                EXPECT_EQ(g.at(j + 1, k + 5), right_numbers) << "row " << j + 1;
                EXPECT_EQ(g.at(j + 1, k + 6), std::to_string(listed.size())) << "row " << j + 1;
                EXPECT_EQ(g.at(j + 1, k + 7), numbers) << "row " << j + 1;
            } else {
                EXPECT_EQ(g.at(j + 1, k + 4), std::to_string(row_wrongs)) << "row " << j + 1;
                EXPECT_EQ(g.at(j + 1, k + 5), row_wrongs == 0 ? "" : wrong_numbers) << "row " << j + 1;
                if (!extras) {
                    EXPECT_EQ(g.at(j + 1, k + 6), row_wrongs == 0 ? "0" : std::to_string(listed.size())) << "row " << j + 1;
                    EXPECT_EQ(g.at(j + 1, k + 7), row_wrongs == 0 ? "" : numbers) << "row " << j + 1;
                }
            }
        }
        EXPECT_EQ(r->rights, rights);
        EXPECT_EQ(r->judged, judged);
        for (int i = 0; i < k; ++i)
            EXPECT_EQ(r->grid.at(count + 3, i + 3), accuracy_text(rights[static_cast<std::size_t>(i)], judged[static_cast<std::size_t>(i)]));
        return differ;
    }
};

TEST_F(ShippedTwoZoneHistory, TheFourNumberPanelsOnTheWholeSsqHistoryCompareNumbers) {
    use_ssq_game();
    ASSERT_NO_FATAL_FAILURE(open("database/basedata2.rec"));
    ASSERT_EQ(working_draw_data.RecordCount(), 3492);
    const auto field = [](std::int32_t rec, int f) { return working_draw_data.Record(rec).fields[static_cast<std::size_t>(f)]; };
    const auto red_drawn = [&](std::int32_t rec, std::int32_t v) {
        for (int p = 1; p <= 6; ++p)
            if (field(rec, p) == v) return true;
        return false;
    };
    const auto blue_drawn = [&](std::int32_t rec, std::int32_t v) { return field(rec, 7) == v; };
    const auto reds = [&](std::int32_t rec) {
        std::string s;
        for (int p = 1; p <= 6; ++p) {
            char two[4];
            std::snprintf(two, sizeof two, "%02d", field(rec, p));
            if (p > 1) s += ' ';
            s += two;
        }
        return s;
    };
    const auto blue = [&](std::int32_t rec) {
        char two[8];
        std::snprintf(two, sizeof two, "%02d ", field(rec, 7));
        return std::string(two);
    };
    const std::vector<std::string> red_formulas{"12", "1", "ref(z_num1,1)", "(z_num2+z_num3)%33+1", "ref(z_num6,2)"};
    const std::vector<std::string> blue_formulas{"1", "11", "ref(f_num1,1)", "(ref(f_num1,1)+ref(f_num1,2))%16+1"};
    // Every panel meets values whose text occurs in draws that do not hold them.
    EXPECT_GT(expect_panel({panel_kind::hmsh, red_formulas}, red_drawn, reds), 0);
    EXPECT_GT(expect_panel({panel_kind::hmtd, red_formulas}, red_drawn, reds), 0);
    EXPECT_GT(expect_panel({panel_kind::lmsh, blue_formulas}, blue_drawn, blue), 0);
    EXPECT_GT(expect_panel({panel_kind::fqtd, blue_formulas}, blue_drawn, blue), 0);
}

// The scheme a new 双色球 player finds, ref(z_hw,1) (the last digit of the
// sum before), over the last 50 draws shipped: at the draws after a sum
// ending in 0 it kills nothing. Against a loop over the records.
TEST_F(ShippedTwoZoneHistory, TheShippedKillOfTheSumTailCountsOnlyNumbersOfTheGame) {
    use_ssq_game();
    ASSERT_NO_FATAL_FAILURE(open("database/basedata2.rec"));
    const std::int32_t count = working_draw_data.RecordCount();
    ASSERT_GE(count, 51);
    const std::int32_t first = count - 49;
    const auto red = [](std::int32_t rec, int p) { return working_draw_data.Record(rec).fields[static_cast<std::size_t>(p)]; };
    std::int32_t rights = 0;
    std::int32_t judged = 0;
    std::int32_t zeros = 0;
    for (std::int32_t rec = first; rec <= count; ++rec) {
        std::int32_t sum = 0;
        for (int p = 1; p <= 6; ++p) sum += red(rec - 1, p);
        const std::int32_t kill = sum % 10;
        if (kill == 0) {
            ++zeros;
            continue;
        }
        ++judged;
        bool drawn = false;
        for (int p = 1; p <= 6; ++p) drawn = drawn || red(rec, p) == kill;
        if (!drawn) ++rights;
    }
    panel_run_input in;
    in.kind = panel_kind::hmsh;
    in.formulas = {"ref(z_hw,1)"};
    in.start_issue = std::to_string(working_draw_data.Record(first).fields[0]);
    const std::optional<panel_run_result> r = run_panel(in, run_observer{});
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->issues, 50);
    EXPECT_EQ(r->rights.front(), rights);
    EXPECT_EQ(r->judged.front(), judged);
    EXPECT_EQ(judged, 50 - zeros);
    std::int32_t marked = 0;
    for (int row = 1; row <= 50; ++row) marked += r->grid.at(row, 3) == "0    无效" ? 1 : 0;
    EXPECT_EQ(marked, zeros);
    // The history as shipped: 36 right of the 43 kills of a number.
    EXPECT_EQ(rights, 36);
    EXPECT_EQ(judged, 43);
    EXPECT_EQ(r->grid.at(53, 3), "83.7");
}

TEST_F(ShippedTwoZoneHistory, TheMainNumberPanelsOnTheWholeFc3dHistoryKeepTheTextTest) {
    ASSERT_NO_FATAL_FAILURE(open("database/basedata0.rec"));
    ASSERT_EQ(working_draw_data.RecordCount(), 8729);
    const auto digits = [](std::int32_t rec) {
        const auto& f = working_draw_data.Record(rec).fields;
        return std::to_string(f[1]) + std::to_string(f[2]) + std::to_string(f[3]);
    };
    const auto text_found = [&](std::int32_t rec, std::int32_t v) { return digits(rec).find(std::to_string(v)) != std::string::npos; };
    // Two-digit values count where their digits stand side by side in the draw.
    const std::vector<std::string> formulas{"ref(z_hz,1)", "z_num1*10+z_num2", "12", "(z_num1+z_num3)%10"};
    EXPECT_EQ(expect_panel({panel_kind::hmsh, formulas}, text_found, digits), 0);
    EXPECT_EQ(expect_panel({panel_kind::hmtd, formulas}, text_found, digits), 0);
}

TEST_F(TwoDigitNumbers, TheSearchOfTheBluePanelsJudgesAsThePanel) {
    use_ssq_game();
    EXPECT_TRUE(panel_value_right(panel_kind::lmsh, 1, "11 "));   // 1 not drawn: killed rightly
    EXPECT_FALSE(panel_value_right(panel_kind::lmsh, 11, "11 "));
    EXPECT_FALSE(panel_value_right(panel_kind::fqtd, 1, "11 "));  // a dan of 1 missed
    EXPECT_TRUE(panel_value_right(panel_kind::fqtd, 11, "11 "));
    // A search keeps what the panel then judges right: a constant 1 against
    // blue numbers 11, 12, 13, 1, 10 is wrong once.
    ssq_history({{1, 2, 3, 4, 5, 6, 11}, {1, 2, 3, 4, 5, 6, 12}, {1, 2, 3, 4, 5, 6, 13}, {1, 2, 3, 4, 5, 6, 1},
                 {1, 2, 3, 4, 5, 6, 10}});
    std::int32_t wrong = 0;
    for (std::int32_t r = 1; r <= 5; ++r) wrong += panel_value_right(panel_kind::lmsh, 1, panel_draw_text(panel_kind::lmsh, r)) ? 0 : 1;
    EXPECT_EQ(wrong, 1);

    // The search of 蓝码杀号 over these five draws, range 0..16: a constant 0
    // kills no blue and is judged nowhere, so no accuracy keeps it; a
    // constant 1 is right 4 times of 5 (80).
    scheme_search_settings settings;
    settings.panel = panel_kind::lmsh;
    settings.lookback = 0;
    settings.lo = 0;
    settings.hi = 16;
    settings.target_low = 80;
    settings.target_high = 100;
    settings.first_record = 1;
    settings.issues = 5;
    settings.wanted = 5;
    scheme_search search(settings, 1);
    EXPECT_FALSE(search.offer({0}));
    EXPECT_TRUE(search.offer({1}));
    ASSERT_EQ(search.kept().size(), 1u);
    EXPECT_EQ(search.kept()[0].rights, 4);
}

TEST_F(TwoDigitNumbers, TheExampleKillSetsShipWithTheSumsOfTheirGames) {
    struct shipped {
        const char* file;
        const char* history;
        std::int32_t lo;
        std::int32_t hi;
        bool ssq;
    };
    const shipped sets[] = {
        {"save/tdsh/福彩3D和值杀号.scs", "database/basedata0.rec", 0, 27, false},
        {"save/tdsh/体彩排列三和值杀号.scs", "database/basedata1.rec", 0, 27, false},
        {"save/tdsh/双色球和值杀号.scs", "database/basedata2.rec", 21, 183, true},
    };
    for (const shipped& s : sets) {
        SCOPED_TRACE(s.file);
        test::use_fc3d_game();
        if (s.ssq) use_ssq_game();
        const kill_value_set set = load_kill_value_set(test::shipped_file(s.file));
        EXPECT_EQ(set.code, "z_hz");
        EXPECT_EQ(set.name, "和值");
        EXPECT_EQ(set.from, s.lo);
        EXPECT_EQ(set.to, s.hi);
        ASSERT_EQ(set.formulas.size(), kill_set_formula_count);
        for (const std::string& f : set.formulas) ASSERT_TRUE(formula_compiler.Compile(f)) << f;
        // Over the whole history the sums and the first scheme's values stay in the range.
        ASSERT_NO_FATAL_FAILURE(open(s.history));
        panel_run_input in;
        in.kind = panel_kind::selfsh;
        in.selfsh_code = set.code;
        in.formulas.assign(set.formulas.begin(), set.formulas.begin() + 20);
        in.start_issue = std::to_string(working_draw_data.Record(1).fields[0]);
        const std::optional<panel_run_result> r = run_panel(in, run_observer{});
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->message, "");
        std::int32_t low = INT32_MAX;
        std::int32_t high = INT32_MIN;
        for (std::int32_t j = 1; j <= r->issues; ++j) {
            std::int32_t sum = 0;
            for (int p = 1; p <= position_count; ++p) sum += working_draw_data.Record(j).fields[static_cast<std::size_t>(p)];
            ASSERT_EQ(r->grid.at(j, 3), std::to_string(sum)) << j;
            low = std::min(low, sum);
            high = std::max(high, sum);
        }
        EXPECT_GE(low, s.lo);
        EXPECT_LE(high, s.hi);
        for (const auto& column : r->values)
            for (std::size_t j = 6; j < column.size(); ++j) ASSERT_TRUE(column[j] >= s.lo && column[j] <= s.hi) << column[j];
    }
    // The file is the set the program writes for it, byte for byte.
    EXPECT_EQ(test::file_bytes(test::shipped_file("save/tdsh/双色球和值杀号.scs")), kill_value_set_bytes(example_sum_kill_set(21, 183)));
}

}  // namespace
}  // namespace luvaro
