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
    EXPECT_EQ(g.at(1, 7), " 1 4 12 33");  // the kill list
    EXPECT_EQ(g.at(1, 8), "2");
    EXPECT_EQ(g.at(1, 9), "2,3,");
    EXPECT_EQ(g.at(1, 10), "2");
    EXPECT_EQ(g.at(1, 11), "4,33,");

    const panel_run_result dan = run(panel_kind::hmtd, {"12", "14", "2"}, "2024001");
    EXPECT_EQ(dan.grid.at(1, 3), "12");
    EXPECT_EQ(dan.grid.at(1, 4), "14    正确");
    EXPECT_EQ(dan.grid.at(1, 5), "2");
    EXPECT_EQ(dan.grid.at(1, 10), "14,");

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
        const int k = static_cast<int>(c.formulas.size());
        const std::string sep = extras ? " " : ",";
        const std::int32_t lo = extras ? 1 : main_min;
        std::vector<std::int32_t> rights(c.formulas.size(), 0);
        std::int64_t differ = 0;
        for (std::int32_t j = 0; j < count; ++j) {
            const std::int32_t rec = j + 1;
            const grid_model& g = r->grid;
            EXPECT_EQ(g.at(j + 1, 2), draw_cell(rec)) << "row " << j + 1;
            std::int32_t row_rights = 0;
            std::string right_numbers;
            std::string wrong_numbers;
            std::set<std::int32_t> listed;
            for (int i = 0; i < k; ++i) {
                const std::int32_t v = values[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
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
                    wrong_numbers += std::to_string(i + 1) + sep;
                }
                if (found && v >= lo && v <= 49) listed.insert(v);
                if (g.at(j + 1, i + 3) != cell) {
                    ADD_FAILURE() << "row " << j + 1 << " formula " << i + 1 << ": " << g.at(j + 1, i + 3) << " / " << cell;
                    return differ;
                }
            }
            std::string numbers;
            for (std::int32_t v : listed) numbers += std::to_string(v) + sep;
            if (dan) {
                EXPECT_EQ(g.at(j + 1, k + 4), std::to_string(row_rights)) << "row " << j + 1;
                EXPECT_EQ(g.at(j + 1, k + 5), right_numbers) << "row " << j + 1;
                EXPECT_EQ(g.at(j + 1, k + 6), std::to_string(listed.size())) << "row " << j + 1;
                EXPECT_EQ(g.at(j + 1, k + 7), numbers) << "row " << j + 1;
            } else {
                EXPECT_EQ(g.at(j + 1, k + 4), std::to_string(k - row_rights)) << "row " << j + 1;
                EXPECT_EQ(g.at(j + 1, k + 5), row_rights == k ? "" : wrong_numbers) << "row " << j + 1;
                if (!extras) {
                    EXPECT_EQ(g.at(j + 1, k + 6), row_rights == k ? "0" : std::to_string(listed.size())) << "row " << j + 1;
                    EXPECT_EQ(g.at(j + 1, k + 7), row_rights == k ? "" : numbers) << "row " << j + 1;
                }
            }
        }
        EXPECT_EQ(r->rights, rights);
        for (int i = 0; i < k; ++i)
            EXPECT_EQ(r->grid.at(count + 3, i + 3), accuracy_text(rights[static_cast<std::size_t>(i)], count));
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
    const auto blue = [&](std::int32_t rec) { return std::to_string(field(rec, 7)) + " "; };
    const std::vector<std::string> red_formulas{"12", "1", "ref(z_num1,1)", "(z_num2+z_num3)%33+1", "ref(z_num6,2)"};
    const std::vector<std::string> blue_formulas{"1", "11", "ref(f_num1,1)", "(ref(f_num1,1)+ref(f_num1,2))%16+1"};
    // Every panel meets values whose text occurs in draws that do not hold them.
    EXPECT_GT(expect_panel({panel_kind::hmsh, red_formulas}, red_drawn, reds), 0);
    EXPECT_GT(expect_panel({panel_kind::hmtd, red_formulas}, red_drawn, reds), 0);
    EXPECT_GT(expect_panel({panel_kind::lmsh, blue_formulas}, blue_drawn, blue), 0);
    EXPECT_GT(expect_panel({panel_kind::fqtd, blue_formulas}, blue_drawn, blue), 0);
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
