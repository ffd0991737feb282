// The formula search of the extra-number and tail panels: the formulas it
// writes, the panel judgement it uses, each limit on a small hand-made
// history with constant formulas worked out by hand, and a seeded search on
// the 8,729 福彩3D draws whose kept formulas a plain loop here re-judges.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "dankill/dankill_kernels.h"
#include "dankill/dankill_search.h"
#include "data/data_globals.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/tgs.h"
#include "platform/errors.h"
#include "hand_draws_fixture.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using draw = std::array<int, 3>;

class DankillSearch : public test::hand_draws_test {
protected:
    // Five issues whose tails make constant formulas easy to judge by hand:
    //   issue 1: 1 2 3   issue 2: 1 5 6   issue 3: 1 7 8   issue 4: 9 9 9   issue 5: 1 0 2
    // A constant tail c is killed wrongly where c is drawn:
    //   1 wrong at 1,2,3,5 (20%, run 3)   2 at 1,5 (60%)   3 at 1 (80%)   5 at 2 (80%)
    //   9 at 4 (80%)   0 at 5 (80%)   4 nowhere (100%)
    void five_issues() { history({{1, 2, 3}, {1, 5, 6}, {1, 7, 8}, {9, 9, 9}, {1, 0, 2}}); }
    static scheme_search_settings tails_settings() {
        scheme_search_settings s;
        s.panel = panel_kind::hmsw;
        s.lookback = 0;  // (r0)%10+0: the constant r0
        s.lo = 0;
        s.hi = 9;
        s.target_low = 0;
        s.target_high = 100;
        s.first_record = 1;
        s.issues = 5;
        s.wanted = 10;
        return s;
    }
    static std::vector<std::string> texts(const scheme_search& s) {
        std::vector<std::string> out;
        for (const kept_formula& k : s.kept()) out.push_back(k.text);
        return out;
    }
};

TEST_F(DankillSearch, FormulaTextHasThePanelsRandomForm) {
    EXPECT_EQ(search_formula_text("z_hw", {1, 2, 3, 4, 5, 6, 7}, 0, 9),
              "((1*ref(z_hw,1))+(2*ref(z_hw,2))+(3*ref(z_hw,3))+(4*ref(z_hw,4))+(5*ref(z_hw,5))+(6*ref(z_hw,6))+7)%10+0");
    EXPECT_EQ(search_formula_text("z_kd", {12, 40}, 1, 12), "((12*ref(z_kd,1))+40)%12+1");
    EXPECT_EQ(search_formula_text("z_hw", {7}, 0, 9), "(7)%10+0");
}

TEST_F(DankillSearch, RandomGenerationKeepsTheCandidatesOfTheSeedAsTheyCome) {
    five_issues();
    scheme_search_settings s = tails_settings();
    s.judge = false;
    s.lookback = 6;
    s.wanted = 3;
    scheme_search search(s, 99);
    EXPECT_EQ(search.step(100), 3);  // stops once three are kept
    ASSERT_TRUE(search.done());
    // The same generator gives the panel's own random formulas in the same order.
    std::mt19937 gen(99);
    for (const kept_formula& k : search.kept()) EXPECT_EQ(k.text, RandomFormula(0, 9, gen));
}

TEST_F(DankillSearch, PanelJudgementFollowsTheDrawText) {
    struct row {
        panel_kind panel;
        std::int32_t value;
        const char* draw;
        bool right;
    };
    const row rows[] = {
        {panel_kind::hmsw, 2, "1 2 3 ", false},  // tail 2 drawn: killed wrongly
        {panel_kind::hmsw, 4, "1 2 3 ", true},
        {panel_kind::lmsh, 1, "12 ", false},  // "1" occurs in "12 "
        {panel_kind::lmsh, 3, "12 ", true},
        {panel_kind::fqtd, 2, "5 12 ", true},  // a dan is right where its text occurs
        {panel_kind::fqtd, 7, "5 12 ", false},
        {panel_kind::hmsw, -1, "1 2 3 ", true},
    };
    for (const row& r : rows) EXPECT_EQ(panel_value_right(r.panel, r.value, r.draw), r.right) << r.value << " " << r.draw;
    five_issues();
    EXPECT_EQ(panel_draw_text(panel_kind::hmsw, 2), "1 5 6 ");
}

TEST_F(DankillSearch, BaseAndPairValuesAreJudgedAgainstTheRecordsDraw) {
    history({{1, 2, 3}, {2, 1, 0}, {5, 5, 7}});
    struct row {
        int type;  // 0 单选, 1 组六, 2 组三, 3 组选
        std::int32_t value;
        std::int32_t record;
        bool right;
    };
    const row rows[] = {
        {0, 123, 1, true},   {0, 321, 1, false},  {0, 124, 1, false},
        {1, 1, 2, true},     // the first 组六 entry is 012, the sorted 2 1 0
        {1, 2, 2, false},    {1, 0, 2, false},    {1, 121, 2, false},  // outside the table names nothing
        {2, 91, 3, false},   {3, 221, 3, false},  {3, 0, 3, false},
    };
    for (const row& r : rows)
        EXPECT_EQ(base_value_right(r.type, r.value, r.record), r.right) << r.type << " " << r.value;
    EXPECT_FALSE(pair_value_right(12, 1));  // 1 and 2 both drawn in 123
    EXPECT_FALSE(pair_value_right(31, 1));
    EXPECT_TRUE(pair_value_right(14, 1));
    EXPECT_TRUE(pair_value_right(100, 1));  // not a code
    EXPECT_TRUE(pair_value_right(-1, 1));
}

TEST_F(DankillSearch, TargetRangeIncludesItsEnds) {
    five_issues();
    scheme_search_settings s = tails_settings();
    s.target_low = 60;
    s.target_high = 80;
    scheme_search search(s, 1);
    EXPECT_FALSE(search.offer({1}));  // 20%
    EXPECT_TRUE(search.offer({2}));   // 60%
    EXPECT_TRUE(search.offer({3}));   // 80%
    EXPECT_FALSE(search.offer({4}));  // 100%
    EXPECT_TRUE(search.offer({13}));  // 13 % 10 = 3
    EXPECT_EQ(texts(search), (std::vector<std::string>{"(2)%10+0", "(3)%10+0", "(13)%10+0"}));
    EXPECT_EQ(search.kept()[0].rights, 3);
    EXPECT_EQ(search.tried(), 5);
}

TEST_F(DankillSearch, FormulaWrongRunLimit) {
    five_issues();
    scheme_search_settings s = tails_settings();
    s.formula_run_limit = 2;
    scheme_search search(s, 1);
    EXPECT_FALSE(search.offer({1}));  // wrong at issues 1..3: a run of 3
    EXPECT_TRUE(search.offer({2}));   // runs of 1
    EXPECT_EQ(search.kept()[0].longest_wrong_run, 1);
    s.formula_run_limit = 3;
    scheme_search wider(s, 1);
    EXPECT_TRUE(wider.offer({1}));
    EXPECT_EQ(wider.kept()[0].longest_wrong_run, 3);
}

TEST_F(DankillSearch, WrongFormulasPerIssueCountTheFormulasKeptBefore) {
    five_issues();
    scheme_search_settings s = tails_settings();
    s.wrong_per_issue_limit = scheme_limit{1, 5};
    scheme_search search(s, 1);
    EXPECT_TRUE(search.offer({3}));   // wrong at 1
    EXPECT_FALSE(search.offer({2}));  // wrong at 1 and 5: two wrong at issue 1
    EXPECT_TRUE(search.offer({0}));   // wrong at 5
    EXPECT_FALSE(search.offer({1}));  // issue 1 again
    EXPECT_TRUE(search.offer({9}));   // wrong at 4
    EXPECT_EQ(texts(search), (std::vector<std::string>{"(3)%10+0", "(0)%10+0", "(9)%10+0"}));
}

TEST_F(DankillSearch, SchemeWrongRunLimitAppliesOnlyToTheFirstFormulas) {
    five_issues();
    scheme_search_settings s = tails_settings();
    s.scheme_run_limit = scheme_limit{1, 5};
    scheme_search search(s, 1);
    EXPECT_TRUE(search.offer({3}));   // issue 1
    EXPECT_FALSE(search.offer({5}));  // issues 1 and 2 in a row
    EXPECT_TRUE(search.offer({9}));   // issues 1 and 4 apart
    // Applied to the first formula only, the second may make any run.
    s.scheme_run_limit = scheme_limit{1, 1};
    scheme_search first_only(s, 1);
    EXPECT_FALSE(first_only.offer({1}));  // its own run of 3
    EXPECT_TRUE(first_only.offer({3}));
    EXPECT_TRUE(first_only.offer({5}));
}

TEST_F(DankillSearch, LastWrongRunMustReachTheNewestIssue) {
    five_issues();
    scheme_search_settings s = tails_settings();
    s.last_run_at_least = scheme_limit{1, 5};
    scheme_search search(s, 1);
    EXPECT_FALSE(search.offer({3}));  // right at the newest issue
    EXPECT_TRUE(search.offer({0}));   // wrong at issue 5
    EXPECT_TRUE(search.offer({3}));   // the scheme is still wrong at issue 5
    s.last_run_at_least = scheme_limit{2, 5};
    scheme_search two(s, 1);
    EXPECT_FALSE(two.offer({0}));  // only issue 5
    EXPECT_FALSE(two.offer({1}));  // wrong at 1,2,3 and 5: issue 4 breaks the run
    EXPECT_TRUE(two.kept().empty());
}

TEST_F(DankillSearch, RefusedSettings) {
    five_issues();
    scheme_search_settings s = tails_settings();
    s.issues = 6;  // past the history
    EXPECT_THROW(scheme_search(s, 1), error);
    s = tails_settings();
    s.code = "no_such_indicator";
    EXPECT_THROW(scheme_search(s, 1), error);
    s = tails_settings();
    s.lo = 5;
    s.hi = 4;
    EXPECT_THROW(scheme_search(s, 1), error);
}

// The evidence on real draws: a seeded tail-kill search in scheme mode over
// the last 50 issues; every kept formula compiled and evaluated record by
// record here, judged by the tails, and the settings checked on the result.
TEST_F(DankillSearch, SeededTailSearchOnTheShippedDrawsMeetsItsSettings) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t count = working_draw_data.RecordCount();
    ASSERT_EQ(count, 8729);
    working_draw_data.SetRecNo(500);

    scheme_search_settings s;
    s.panel = panel_kind::hmsw;
    s.lo = 0;
    s.hi = 9;
    s.target_low = 60;
    s.target_high = 100;
    s.first_record = count - 49;
    s.issues = 50;
    s.wanted = 8;
    s.formula_run_limit = 2;
    s.scheme_run_limit = scheme_limit{4, 3};
    s.wrong_per_issue_limit = scheme_limit{2, 4};
    s.last_run_at_least = scheme_limit{1, 2};
    scheme_search search(s, 20261213);
    for (int i = 0; i < 200 && !search.done(); ++i) search.step(1000);
    ASSERT_TRUE(search.done());
    ASSERT_EQ(search.kept().size(), 8u);
    EXPECT_EQ(working_draw_data.RecordCount(), count);
    EXPECT_EQ(working_draw_data.RecNo(), 500);

    std::vector<std::vector<bool>> wrong;  // per kept formula, per issue
    for (const kept_formula& k : search.kept()) {
        const formula_handle f = formula_compiler.Compile(k.text);
        ASSERT_TRUE(f) << k.text;
        std::vector<bool> w;
        int rights = 0;
        int run = 0;
        int longest = 0;
        for (std::int32_t r = s.first_record; r <= count; ++r) {
            working_draw_data.SetRecNo(r);
            const std::int32_t v = f->Evaluate();
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 9);
            const auto& d = working_draw_data.Record(r).fields;
            const bool drawn = d[1] == v || d[2] == v || d[3] == v;
            w.push_back(drawn);
            if (drawn) longest = std::max(longest, ++run);
            else {
                ++rights;
                run = 0;
            }
        }
        EXPECT_EQ(k.rights, rights) << k.text;
        EXPECT_GE(rights * 100, 60 * 50) << k.text;
        EXPECT_LE(longest, 2) << k.text;
        EXPECT_EQ(k.longest_wrong_run, longest);
        wrong.push_back(std::move(w));
    }
    // The scheme limits over the first formulas they name.
    const auto scheme_flags = [&](std::size_t first_n) {
        std::vector<int> per_issue(50, 0);
        for (std::size_t i = 0; i < first_n; ++i)
            for (std::size_t j = 0; j < 50; ++j) per_issue[j] += wrong[i][j] ? 1 : 0;
        return per_issue;
    };
    {
        const std::vector<int> f = scheme_flags(3);
        int run = 0;
        int longest = 0;
        for (int c : f) {
            run = c > 0 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LE(longest, 4);
    }
    for (int c : scheme_flags(4)) EXPECT_LE(c, 2);
    EXPECT_GT(scheme_flags(2).back(), 0);  // the first two leave the newest issue wrongly killed
    // The quick form gives the interpreter the same values.
    tgs interpreter;
    const std::string& first = search.kept().front().text;
    const formula_handle f = formula_compiler.Compile(first);
    for (std::int32_t r = count - 5; r <= count; ++r) {
        working_draw_data.SetRecNo(r);
        std::int32_t v = -1;
        ASSERT_TRUE(interpreter.Evaluate(first, v)) << interpreter.error_text();
        EXPECT_EQ(v, f->Evaluate());
    }
}

}  // namespace
}  // namespace luvaro
