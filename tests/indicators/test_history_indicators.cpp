// The built-in identifiers that look back at earlier periods: omissions,
// relations to the previous draw and cold/warm/hot counts, on small histories
// written here and on the real 福彩3D history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/builtin_indicators.h"
#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "indicators/history_indicators.h"
#include "indicators/identifiers.h"
#include "platform/errors.h"
#include "support/fc3d_history.h"

namespace luvaro {
namespace {

// The 34 identifiers whose routine walks back through earlier periods.
const std::vector<std::string> history_identifiers = {
    "z_ylhz",         "f_num1yl_toall",   "f_num2yl_toall",   "z_num1yl_toall",   "z_num2yl_toall",
    "z_num3yl_toall", "z_num4yl_toall",   "z_num5yl_toall",   "z_num6yl_toall",   "z_num7yl_toall",
    "z_num1wsyl_toall", "z_num2wsyl_toall", "z_num3wsyl_toall", "z_num4wsyl_toall", "z_num5wsyl_toall",
    "z_num6wsyl_toall", "z_num7wsyl_toall", "z_cmgs",         "z_nmzs",           "z_twycgs",
    "z_szycgs",       "z_xlgs",           "z_zxlgs",          "z_yxlgs",          "z_pd",
    "z_lwr_lmgs",     "z_lwr_wmgs",       "z_lwr_rmgs",       "z_whlwr_lmgs_0",   "z_whlwr_wmgs_0",
    "z_whlwr_rmgs_0", "z_whlwr_lmgs_1",   "z_whlwr_wmgs_1",   "z_whlwr_rmgs_1",
};

indicator_callback routine_of(const std::string& name) {
    for (const identifier_entry& e : identifier_table())
        if (e.name == name) return e.routine;
    return nullptr;
}

class history_indicators_test : public test::formula_draws_test {
protected:
    // The value of a compiled formula at record r; the cursor must stand on r
    // afterwards.
    std::int32_t value_at(std::int32_t r, const std::string& formula) {
        working_draw_data.SetRecNo(r);
        formula_handle f = formula_compiler.Compile(formula);
        if (!f) {
            ADD_FAILURE() << formula << " does not compile at record " << r;
            return invalid_value;
        }
        const std::int32_t v = f->Evaluate();
        EXPECT_EQ(working_draw_data.RecNo(), r) << formula;
        return v;
    }

    struct expected {
        const char* name;
        std::int32_t value;
    };
    void expect_values(std::int32_t r, std::initializer_list<expected> table) {
        for (const expected& e : table) EXPECT_EQ(value_at(r, e.name), e.value) << e.name << " at record " << r;
    }
};

TEST_F(history_indicators_test, every_history_identifier_is_bound) {
    ASSERT_EQ(history_identifiers.size(), 34u);
    for (const std::string& name : history_identifiers) {
        const indicator_callback routine = routine_of(name);
        ASSERT_NE(routine, nullptr) << name;
        EXPECT_NE(routine, &default_indicator) << name;
    }
}

TEST_F(history_indicators_test, at_record_one_the_draw_is_compared_with_itself) {
    set_draw({1, 2, 3});
    for (const std::string& name : history_identifiers)
        if (name.find("yl") != std::string::npos) {
            EXPECT_EQ(value_at(1, name), 0) << name;
        }
    expect_values(1, {
                         {"z_cmgs", 0},
                         {"z_pd", 0},
                         {"z_twycgs", 3},
                         {"z_nmzs", 3},
                         {"z_zxlgs", 2},
                         {"z_yxlgs", 2},
                         {"z_xlgs", 4},
                         {"z_szycgs", 3},
                         {"z_lwr_lmgs", 3},  // nothing counted: every number is cold
                         {"z_lwr_wmgs", 0},
                         {"z_lwr_rmgs", 0},
                         {"z_whlwr_lmgs_0", 3},
                         {"z_whlwr_wmgs_0", 0},
                         {"z_whlwr_rmgs_0", 0},
                         {"z_whlwr_lmgs_1", 3},
                         {"z_whlwr_wmgs_1", 0},
                         {"z_whlwr_rmgs_1", 0},
                     });
    EXPECT_EQ(builtin::f_pd(), 0);
}

TEST_F(history_indicators_test, omissions_count_from_the_previous_period) {
    // record 1: 4 4 4, records 2..9: 0 1 2, record 10: 9 2 4
    set_draws({{4, 4, 4}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2},
               {9, 2, 4}});
    expect_values(10, {
                          {"z_num1yl_toall", 9},  // 9 never before record 10
                          {"z_num2yl_toall", 0},  // 2 in the previous period
                          {"z_num3yl_toall", 8},  // 4 last in record 1
                          {"z_ylhz", 17},
                          {"z_num1wsyl_toall", 9},
                          {"z_num2wsyl_toall", 0},
                          {"z_num3wsyl_toall", 8},
                          {"z_num4yl_toall", 0},  // field 4 holds 0, drawn in record 9
                          {"f_num1yl_toall", 9},  // no extra numbers: never found
                      });
    expect_values(2, {{"z_num1yl_toall", 1}, {"z_num3yl_toall", 1}, {"z_ylhz", 3}});
    expect_values(3, {{"z_num1yl_toall", 0}, {"z_ylhz", 0}});
}

TEST_F(history_indicators_test, an_omission_looks_at_every_position_of_earlier_draws) {
    set_draws({{3, 5, 7}, {1, 2, 3}});
    expect_values(2, {{"z_num3yl_toall", 0}, {"z_num1yl_toall", 1}, {"z_num2yl_toall", 1}, {"z_ylhz", 2}});

    // tails on 1..33: 3 has the tail of 13, 11 no tail of 13 20 7, 30 the tail of 20
    use_game(3, 1, 33);
    set_draws({{13, 20, 7}, {3, 11, 30}});
    expect_values(2, {{"z_num1wsyl_toall", 0},
                      {"z_num2wsyl_toall", 1},
                      {"z_num3wsyl_toall", 0},
                      {"z_num1yl_toall", 1},
                      {"z_num3yl_toall", 1}});
}

TEST_F(history_indicators_test, extra_numbers_are_found_among_the_extra_numbers_only) {
    use_game(3, 0, 9, 2);
    // fields 4 and 5 hold the extra numbers
    set_draws({{1, 2, 3, 1, 2}, {4, 5, 6, 3, 1}, {3, 8, 9, 5, 6}});
    expect_values(2, {{"f_num1yl_toall", 1}, {"f_num2yl_toall", 0}});
    expect_values(3, {
                         {"f_num1yl_toall", 2},  // 5 was a main number of record 2, never an extra one
                         {"f_num2yl_toall", 2},
                         {"z_num1yl_toall", 1},  // 3 was an extra number of record 2: not counted
                     });
    working_draw_data.SetRecNo(2);
    EXPECT_EQ(builtin::f_pd(), 1);  // 3 1 against 1 2
    working_draw_data.SetRecNo(3);
    EXPECT_EQ(builtin::f_pd(), 3);  // 5 6 against 3 1
    EXPECT_EQ(working_draw_data.RecNo(), 3);
}

TEST_F(history_indicators_test, relations_to_the_previous_draw) {
    struct relation_case {
        std::vector<std::int32_t> before, now;
        std::int32_t pd, cmgs, nmzs, twycgs, xlgs, zxlgs, yxlgs, szycgs;
    };
    const relation_case cases[] = {
        {{1, 5, 9}, {3, 5, 8}, 2, 1, 1, 1, 1, 1, 0, 1},
        {{2, 3, 3}, {3, 4, 2}, 1, 2, 3, 0, 3, 1, 2, 2},
        {{0, 0, 0}, {9, 9, 9}, 9, 0, 0, 0, 0, 0, 0, 0},  // tails do not wrap from 9 to 0
        {{9, 9, 9}, {0, 0, 0}, 9, 0, 0, 0, 0, 0, 0, 0},
        {{4, 4, 4}, {4, 4, 4}, 0, 3, 0, 3, 0, 0, 0, 3},
    };
    for (const relation_case& c : cases) {
        set_draws({c.before, c.now});
        SCOPED_TRACE(testing::Message() << c.now[0] << c.now[1] << c.now[2] << " after " << c.before[0]
                                        << c.before[1] << c.before[2]);
        expect_values(2, {{"z_pd", c.pd},
                          {"z_cmgs", c.cmgs},
                          {"z_nmzs", c.nmzs},
                          {"z_twycgs", c.twycgs},
                          {"z_xlgs", c.xlgs},
                          {"z_zxlgs", c.zxlgs},
                          {"z_yxlgs", c.yxlgs},
                          {"z_szycgs", c.szycgs}});
    }
}

TEST_F(history_indicators_test, same_tails_take_the_tail_of_numbers_above_nine) {
    use_game(3, 1, 33);
    set_draws({{12, 5, 30}, {22, 15, 31}});
    EXPECT_EQ(value_at(2, "z_szycgs"), 2);  // tails 2 5 1 against 2 5 0

    // a negative number has no tail digit
    set_draws({{12, 5, 30}, {-1, 15, 31}});
    formula_handle f = formula_compiler.Compile("z_szycgs");
    ASSERT_NE(f, nullptr);
    EXPECT_THROW(f->Evaluate(), range_error);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(history_indicators_test, cold_warm_and_hot_numbers) {
    set_draws({{1, 1, 1}, {1, 2, 3}, {4, 5, 6}, {2, 1, 9}});
    // defaults: 30 periods, cold up to 3, hot from 8; 1 counted 4 times
    expect_values(4, {{"z_lwr_lmgs", 2}, {"z_lwr_wmgs", 1}, {"z_lwr_rmgs", 0}});
    lwr_settings[0] = 3;
    lwr_settings[1] = 0;
    lwr_settings[2] = 2;
    // 2 once (warm), 1 four times (hot), 9 never (cold)
    expect_values(4, {{"z_lwr_lmgs", 1}, {"z_lwr_wmgs", 1}, {"z_lwr_rmgs", 1}});
    lwr_settings[0] = 1;  // only 4 5 6
    expect_values(4, {{"z_lwr_lmgs", 3}, {"z_lwr_wmgs", 0}, {"z_lwr_rmgs", 0}});
    lwr_settings[0] = 2;  // 4 5 6 and 1 2 3: 2 and 1 once
    expect_values(4, {{"z_lwr_lmgs", 1}, {"z_lwr_wmgs", 2}, {"z_lwr_rmgs", 0}});
    // a cold bound above the hot bound: cold first, hot only else (1 four
    // times is hot; 2 once and 9 never are cold, not hot as well)
    lwr_settings[0] = 3;
    lwr_settings[1] = 2;
    lwr_settings[2] = 1;
    expect_values(4, {{"z_lwr_lmgs", 2}, {"z_lwr_wmgs", 0}, {"z_lwr_rmgs", 1}});

    // the counts hold the numbers 0..49
    use_game(3, 1, 80);
    set_draws({{50, 1, 2}, {1, 2, 3}});
    working_draw_data.SetRecNo(2);
    EXPECT_THROW(builtin::z_lwr_lmgs(), range_error);
    set_draws({{1, 2, 3}, {50, 1, 2}});
    EXPECT_THROW(builtin::z_lwr_rmgs(), range_error);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(history_indicators_test, tails_counted_once_per_period_or_once_per_position) {
    // defaults for tails: 5 periods, cold up to 1, hot from 3
    set_draws({{5, 5, 1}, {5, 5, 5}});
    // tail 5: once in variant 0 (cold), twice in variant 1 (warm)
    expect_values(2, {{"z_whlwr_lmgs_0", 3},
                      {"z_whlwr_wmgs_0", 0},
                      {"z_whlwr_rmgs_0", 0},
                      {"z_whlwr_lmgs_1", 0},
                      {"z_whlwr_wmgs_1", 3},
                      {"z_whlwr_rmgs_1", 0}});
    lwr_settings[8] = 2;
    // a count equal to the hot bound is hot, not warm
    expect_values(2, {{"z_whlwr_wmgs_0", 0}, {"z_whlwr_rmgs_0", 0}, {"z_whlwr_wmgs_1", 0}, {"z_whlwr_rmgs_1", 3}});
    lwr_settings[6] = 0;  // no periods: every tail cold
    expect_values(2, {{"z_whlwr_lmgs_0", 3}, {"z_whlwr_lmgs_1", 3}});
}

TEST_F(history_indicators_test, routines_put_the_cursor_back_and_clear_bof_and_eof) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    for (const std::string& name : history_identifiers) {
        working_draw_data.Last();
        working_draw_data.Next();  // stays on the last record and sets Eof
        ASSERT_TRUE(working_draw_data.Eof());
        routine_of(name)();
        EXPECT_EQ(working_draw_data.RecNo(), 3) << name;
        EXPECT_FALSE(working_draw_data.Eof()) << name;
        working_draw_data.First();
        working_draw_data.Prior();  // stays on record 1 and sets Bof
        ASSERT_TRUE(working_draw_data.Bof());
        routine_of(name)();
        EXPECT_EQ(working_draw_data.RecNo(), 1) << name;
        EXPECT_FALSE(working_draw_data.Bof()) << name;
        EXPECT_EQ(working_draw_data.State(), t_s_dm::table_state::edit) << name;
    }
}

// ---------------------------------------------------------------- the real history

class real_history_test : public history_indicators_test {
protected:
    void SetUp() override {
        history_indicators_test::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        ASSERT_EQ(working_draw_data.RecordCount(), 8729);
    }

    // Omission of v at record r by a plain loop over the records: v sought
    // among fields first..last, the value modified by `key` on both sides.
    static std::int32_t plain_omission(std::int32_t r, std::int32_t v, int first, int last,
                                       std::int32_t (*key)(std::int32_t)) {
        std::int32_t periods = 0;
        for (std::int32_t q = r - 1; q >= 1; --q) {
            const auto& f = working_draw_data.Record(q).fields;
            for (int i = first; i <= last; ++i)
                if (key(f[static_cast<std::size_t>(i)]) == key(v)) return periods;
            ++periods;
        }
        return periods;
    }
    static std::int32_t same(std::int32_t x) { return x; }
    static std::int32_t tail(std::int32_t x) { return x % 10; }

    // Every omission routine at every record against the plain loops.
    static void expect_plain_omissions(int first_record = 1) {
        const indicator_callback number[3] = {&builtin::z_num1yl_toall, &builtin::z_num2yl_toall,
                                              &builtin::z_num3yl_toall};
        const indicator_callback tail_of[3] = {&builtin::z_num1wsyl_toall, &builtin::z_num2wsyl_toall,
                                               &builtin::z_num3wsyl_toall};
        int mismatches = 0;
        for (std::int32_t r = first_record; r <= working_draw_data.RecordCount() && mismatches < 5; ++r) {
            working_draw_data.SetRecNo(r);
            const auto& f = working_draw_data.Record(r).fields;
            std::int32_t sum = 0;
            for (int k = 0; k < 3; ++k) {
                const std::int32_t n = plain_omission(r, f[static_cast<std::size_t>(k + 1)], 1, 3, &same);
                sum += n;
                if (number[k]() != n) ++mismatches;
                EXPECT_EQ(number[k](), n) << "z_num" << k + 1 << "yl_toall at record " << r;
                const std::int32_t t = plain_omission(r, f[static_cast<std::size_t>(k + 1)], 1, 3, &tail);
                EXPECT_EQ(tail_of[k](), t) << "z_num" << k + 1 << "wsyl_toall at record " << r;
            }
            EXPECT_EQ(builtin::z_ylhz(), sum) << "z_ylhz at record " << r;
            // field 4 is 0 in the stored draws
            EXPECT_EQ(builtin::z_num4yl_toall(), plain_omission(r, f[4], 1, 3, &same)) << r;
            EXPECT_EQ(builtin::f_num1yl_toall(), r - 1) << r;  // no extra numbers
            EXPECT_EQ(working_draw_data.RecNo(), r);
        }
    }
};

TEST_F(real_history_test, omissions_match_a_plain_count_over_the_records) { expect_plain_omissions(); }

TEST_F(real_history_test, omissions_match_the_walk_back_through_the_history) {
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); r += 7) {
        working_draw_data.SetRecNo(r);
        for (int k = 1; k <= 7; ++k) {
            ASSERT_EQ(routine_of("z_num" + std::to_string(k) + "yl_toall")(), omission_walk::number(k)) << r;
            ASSERT_EQ(routine_of("z_num" + std::to_string(k) + "wsyl_toall")(), omission_walk::tail(k)) << r;
        }
        ASSERT_EQ(builtin::f_num1yl_toall(), omission_walk::extra(1)) << r;
        ASSERT_EQ(builtin::f_num2yl_toall(), omission_walk::extra(2)) << r;
        ASSERT_EQ(builtin::z_ylhz(), omission_walk::sum_of_numbers()) << r;
        ASSERT_EQ(working_draw_data.RecNo(), r);
    }
}

TEST_F(real_history_test, omissions_follow_every_change_of_the_history) {
    // the first record from 5001 on whose first number was not drawn just before
    std::int32_t r0 = 5001;
    while (plain_omission(r0, working_draw_data.Record(r0).fields[1], 1, 3, &same) == 0) ++r0;
    working_draw_data.SetRecNo(r0);
    const std::int32_t before = builtin::z_num1yl_toall();
    ASSERT_GT(before, 0);

    // a draw rewritten in place: the number is now drawn just before
    const std::int32_t v = working_draw_data.Record(r0).fields[1];
    working_draw_data.SetRecNo(r0 - 1);
    working_draw_data.Edit();
    working_draw_data.SetFieldValue(2, v);
    working_draw_data.SetRecNo(r0);
    EXPECT_EQ(builtin::z_num1yl_toall(), 0);
    expect_plain_omissions(r0 - 10);

    // a scratch column written for every period changes no omission
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
        working_draw_data.SetRecNo(r);
        working_draw_data.SetFieldValue(10, r);
    }
    expect_plain_omissions(8700);

    // fewer positions: only the first two count
    position_count = 2;
    int differs_from_three_positions = 0;
    for (std::int32_t r = 8600; r <= 8729; ++r) {
        working_draw_data.SetRecNo(r);
        const auto& f = working_draw_data.Record(r).fields;
        const std::int32_t two = plain_omission(r, f[1], 1, 2, &same);
        EXPECT_EQ(builtin::z_num1yl_toall(), two) << r;
        EXPECT_EQ(builtin::z_ylhz(), two + plain_omission(r, f[2], 1, 2, &same)) << r;
        if (two != plain_omission(r, f[1], 1, 3, &same)) ++differs_from_three_positions;
    }
    EXPECT_GT(differs_from_three_positions, 0);
    position_count = 3;

    // records removed and the history rebuilt from another table
    working_draw_data.SetRecNo(4000);
    working_draw_data.Delete(false);
    expect_plain_omissions(3990);
    t_s_dm other;
    working_draw_data.CopyTo(other);
    other.SetRecNo(100);
    other.Edit();
    other.SetFieldValue(1, 77);
    other.CopyTo(working_draw_data);
    working_draw_data.SetRecNo(100);
    EXPECT_EQ(builtin::z_num1yl_toall(), 99);  // 77 was never drawn
    expect_plain_omissions(8600);

    // the globals reset and the history read again
    working_draw_data = t_s_dm();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    working_draw_data.SetRecNo(r0);
    EXPECT_EQ(builtin::z_num1yl_toall(), before);
}

// Every function and history identifier evaluated at every period of 200 real
// draws leaves the cursor and the record count as they were, also when the
// evaluation raises.
TEST_F(real_history_test, evaluation_leaves_the_cursor_and_the_records_alone) {
    t_s_dm whole;
    working_draw_data.CopyTo(whole);
    working_draw_data.Clear(false);
    for (std::int32_t r = 6001; r <= 6200; ++r) {
        working_draw_data.Append();
        for (int i = 0; i <= 3; ++i) working_draw_data.SetFieldValue(i, whole.Record(r).fields[static_cast<std::size_t>(i)]);
    }
    const std::int32_t count = working_draw_data.RecordCount();
    ASSERT_EQ(count, 200);

    // Each function walking over X, a value that in the second round raises at
    // record 100 only.
    const std::vector<std::string> functions = {
        "max(X,ref(X,1))",    "min(X,ref(X,3))",      "mid(z_num1,X,ref(X,2))", "aver(X,ref(X,1))",
        "sj(X)",              "spj(X)",               "lgc(X)",                 "fgz(X)",
        "lwr(X)",             "dx(ref(X,1))",         "dzx(ref(X,2))",          "jo(ref(X,1))",
        "zh(ref(X,1))",       "yy(ref(X,1))",         "abs(ref(X,1)-X)",        "zf(X)",
        "ylz(X)",             "sum(X,10)",            "count(X,10)",            "ma(X,30)",
        "ref(X,5)",           "ylz_limit(X,20)",      "round(ref(X,1),3)",      "rc(ref(X,1),X)",
        "if(X,ref(X,1),ref(X,0-1))", "range(ref(X,1),5,20)", "in(ref(X,1),1,2,3)", "index(ref(X,2),10,11)",
        "fw_ljfs(ref(X,1),jgf,X,jgf,z_num3)",
    };
    ASSERT_EQ(functions.size(), 29u);

    for (int round = 0; round < 2; ++round) {
        const std::string x = round == 0 ? "z_hz" : "(z_hz+1/(z_num2+1))";
        if (round == 1) {
            working_draw_data.SetRecNo(100);
            working_draw_data.Edit();
            working_draw_data.SetFieldValue(2, -1);  // 1/(z_num2+1) divides by zero here
        }
        working_draw_data.SetRecNo(1);
        for (const std::string& text : functions) {
            std::string formula = text;
            for (std::size_t at = formula.find('X'); at != std::string::npos; at = formula.find('X', at + x.size()))
                formula.replace(at, 1, x);
            formula_handle f = formula_compiler.Compile(formula);
            ASSERT_NE(f, nullptr) << formula;
            int raised = 0;
            for (std::int32_t r = 1; r <= count; ++r) {
                working_draw_data.SetRecNo(r);
                try {
                    f->Evaluate();
                } catch (const error&) {
                    ++raised;
                }
                ASSERT_EQ(working_draw_data.RecNo(), r) << formula;
                ASSERT_EQ(working_draw_data.RecordCount(), count) << formula;
            }
            if (round == 1)
                EXPECT_GT(raised, 0) << formula;
            else
                EXPECT_EQ(raised, 0) << formula;
        }

        std::vector<std::pair<std::string, indicator_callback>> routines;
        for (const std::string& name : history_identifiers) routines.emplace_back(name, routine_of(name));
        routines.emplace_back("f_pd", &builtin::f_pd);
        for (const auto& [name, routine] : routines) {
            int raised = 0;
            for (std::int32_t r = 1; r <= count; ++r) {
                working_draw_data.SetRecNo(r);
                try {
                    routine();
                } catch (const error&) {
                    ++raised;
                }
                ASSERT_EQ(working_draw_data.RecNo(), r) << name;
                ASSERT_EQ(working_draw_data.RecordCount(), count) << name;
            }
            // in the second round record 100 holds -1, which has no tail and
            // no count among the numbers 0..49
            const bool reads_tails_or_counts = name.find("lwr") != std::string::npos || name == "z_szycgs" ||
                                               name == "z_xlgs" || name == "z_zxlgs" || name == "z_yxlgs";
            if (round == 1 && reads_tails_or_counts)
                EXPECT_GT(raised, 0) << name;
            else
                EXPECT_EQ(raised, 0) << name;
        }
    }
}

}  // namespace
}  // namespace luvaro
