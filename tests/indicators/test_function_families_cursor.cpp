// Every pattern, number-matrix and combination function, at every record of a
// small history and with the table's Bof or Eof flag set beforehand: whether
// it gives a value or raises, the cursor stands on the record where evaluation
// started and the history keeps its records; a function that looks at other
// records also clears Bof and Eof, as putting the cursor back does.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "indicators/function_names.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

struct call_case {
    std::string formula;
    bool walks;  // may look at other records
};

// Raises a division error at record 2, and at every later record for a walk
// that reaches record 2.
const std::string d = "1/(zqs-2)";
const std::string xs = "z_num1,z_num2,z_num3,";

const call_case calm_calls[] = {
    {"e_fq(0,4,1)", false},
    {"e_selffq(0,3,8)", false},
    {"e_hmzh(2,5,7)", true},
    {"e_whzh(3,0,4,5)", true},
    {"e_zbfq(z_num1,0,1,jgf,2)", false},
    {"e_zx2m(33,5)", false},
    {"e_zbfq_auto(z_num1,3,0,9)", false},
    {"e_zbfq_custom(z_num1,3,5)", false},
    {"e_ys(0,3,0)", false},
    {"e_cz(0)", false},
    {"e_hz(6)", false},
    {"e_xw_cz(1)", true},
    {"e_xw_hz(5)", true},
    {"e_ylz(0,0,3)", true},
    {"e_same(5,1)", true},
    {"e_cs(3,1,9)", true},
    {"e_zblwr(z_num1,5,0,2)", true},
    {"e_zbcs(z_num2,3)", true},
    {"e_gqch(0,0,2)", true},
    {"e_twyc(0,1,1)", true},
    {"e_hns_khkn(2,3,3)", false},
    {"e_hns_zhxt(2,3,3)", false},
    {"e_hns_khkn_extend(2,3,3,0,8,7,6,5,4,3,2,1,0)", false},
    {"e_hns_zhxt_extend(2,3,3,1,8,7,6,5,4,3,2,1,0)", false},
    {"e_hns_khkn_dynamic(2,3,3,0,0,0)", true},
    {"e_hns_zhxt_dynamic(2,3,3,0,1,1,5)", true},
    {"combine(" + xs + "5)", true},
    {"combine_filter(1,2,0,1)", false},
    {"combine_cond(z_num1,z_num2,0,1)", false},
    {"combine_hmzh(0,1,2,1,3,z_num1)", false},
    {"combine_ycz(" + xs + "1)", true},
    {"combine_ycz_hz(z_num1,z_num2,z_num3)", true},
    {"combine_yl_toall(" + xs + "1)", true},
    {"combine_cs(" + xs + "3,1,9,0)", true},
    {"combine_lwr(" + xs + "5,0,2,1,1)", true},
    {"combine_count(" + xs + "0,5)", false},
    {"combine_count_v(" + xs + "jgf,3)", false},
    {"combine_wdxt(z_num1,z_num2,z_num3)", false},
    {"combine_num_ylz(" + xs + "5)", true},
    {"combine_num_ylz_last(" + xs + "1,2)", true},
    {"combine_num_cs(" + xs + "3,3,1)", true},
    {"combine_num_cs_hz(" + xs + "3,0)", true},
    {"combine_relation(" + xs + "1,2,5,0)", true},
    {"combine_relation_hz(" + xs + "5,0)", true},
    {"combine_relation_count(" + xs + "100,5,0)", true},
};

// Each raises at some record: from an argument, a table limit, or a formula
// evaluated at an earlier record in the middle of a walk.
const call_case raising_calls[] = {
    {"e_fq(0,4,5)", false},
    {"e_selffq(0,0," + d + ")", false},
    {"e_hmzh(3)", true},
    {"e_whzh(3,0)", true},
    {"e_zbfq(" + d + ",0,1)", false},
    {"e_zx2m(" + d + ")", false},
    {"e_zbfq_auto(1,0,0,9)", false},
    {"e_zbfq_custom(" + d + ")", false},
    {"e_ys(0,0,1)", false},
    {"e_cz(50)", false},
    {"e_hz(99)", false},
    {"e_xw_cz(" + d + ")", true},
    {"e_xw_hz(" + d + ")", true},
    {"e_ylz(0,0," + d + ")", true},
    {"e_same(" + d + ",1)", true},
    {"e_cs(3,0," + d + ")", true},
    {"e_zblwr(" + d + ",5,0,2)", true},
    {"e_zbcs(" + d + ",5)", true},
    {"e_gqch(0,0," + d + ")", true},
    {"e_twyc(0,0," + d + ")", true},
    {"e_hns_khkn(0,11,10)", false},
    {"e_hns_zhxt(0,11,10)", false},
    {"e_hns_khkn_extend(0,3,3,0,1)", false},
    {"e_hns_zhxt_extend(0,3,3,0,1)", false},
    {"e_hns_khkn_dynamic(0,10,11,0,0,0)", true},
    {"e_hns_zhxt_dynamic(0,3,3,0,1,0," + d + ")", true},
    {"combine(z_num1," + d + ",5)", true},
    {"combine_filter(" + d + ",0,0)", false},
    {"combine_cond(" + d + ",0,0)", false},
    {"combine_hmzh(0,0,1," + d + ",1)", false},
    {"combine_ycz(1+0*" + d + ",1)", true},
    {"combine_ycz_hz(1+0*" + d + ")", true},
    {"combine_yl_toall(zqs+0*" + d + ",1)", true},
    {"combine_cs(" + d + ",9,0,9,0)", true},
    {"combine_lwr(" + d + ",9,0,2,0,1)", true},
    {"combine_count(" + d + ",0,9)", false},
    {"combine_count_v(" + d + ",jgf,1)", false},
    {"combine_wdxt(" + d + ")", false},
    {"combine_num_ylz(0*" + d + ",7)", true},
    {"combine_num_ylz_last(0*" + d + ",7,2)", true},
    {"combine_num_cs(" + d + ",1,9,0)", true},
    {"combine_num_cs_hz(" + d + ",9,0)", true},
    {"combine_relation(" + d + ",1,1,9,0)", true},
    {"combine_relation_hz(" + d + ",z_num1,9,0)", true},
    {"combine_relation_count(" + d + ",z_num1,0,9,0)", true},
};

class function_families_cursor_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        set_draws({{1, 2, 3}, {4, 5, 6}, {1, 1, 7}, {2, 3, 9}, {5, 0, 1}, {3, 3, 8}});
    }

    // Evaluates the case at every record; returns the number of records at
    // which it raised.
    static int run_everywhere(const call_case& c) {
        formula_handle f = formula_compiler.Compile(c.formula);
        EXPECT_NE(f, nullptr) << c.formula;
        if (!f) return 0;
        const std::int32_t count = working_draw_data.RecordCount();
        int raised = 0;
        for (std::int32_t r = 1; r <= count; ++r) {
            working_draw_data.SetRecNo(r);
            if (r == 1) working_draw_data.Prior();  // sets Bof
            if (r == count) working_draw_data.Next();  // sets Eof
            const bool bof = working_draw_data.Bof();
            const bool eof = working_draw_data.Eof();
            bool gave_value = true;
            try {
                f->Evaluate();
            } catch (const error&) {
                ++raised;
                gave_value = false;
            }
            EXPECT_EQ(working_draw_data.RecNo(), r) << c.formula;
            EXPECT_EQ(working_draw_data.RecordCount(), count) << c.formula;
            // a walk that raised may have done so before it moved the cursor
            if (c.walks && !gave_value) continue;
            if (c.walks) {
                EXPECT_FALSE(working_draw_data.Bof()) << c.formula << " at record " << r;
                EXPECT_FALSE(working_draw_data.Eof()) << c.formula << " at record " << r;
            } else {
                EXPECT_EQ(working_draw_data.Bof(), bof) << c.formula;
                EXPECT_EQ(working_draw_data.Eof(), eof) << c.formula;
            }
        }
        return raised;
    }

    // The names of the three families: every one has a node.
    static std::set<std::string> family_names() {
        std::set<std::string> names;
        bool in_families = false;
        for (const function_entry& e : function_table()) {
            if (e.name == "e_fq") in_families = true;
            if (in_families) {
                EXPECT_NE(e.factory, nullptr) << e.name;
                names.insert(std::string(e.name));
            }
            if (e.name == "combine_relation_count") break;
        }
        return names;
    }

    static std::string name_of(const std::string& formula) { return formula.substr(0, formula.find('(')); }
};

TEST_F(function_families_cursor_test, every_family_function_has_a_calm_and_a_raising_case) {
    const std::set<std::string> names = family_names();
    EXPECT_EQ(names.size(), 45u);
    std::set<std::string> calm;
    std::set<std::string> raising;
    for (const call_case& c : calm_calls) calm.insert(name_of(c.formula));
    for (const call_case& c : raising_calls) raising.insert(name_of(c.formula));
    EXPECT_EQ(calm, names);
    EXPECT_EQ(raising, names);
}

TEST_F(function_families_cursor_test, values_leave_the_cursor_and_the_records_as_they_were) {
    for (const call_case& c : calm_calls) EXPECT_EQ(run_everywhere(c), 0) << c.formula;
}

TEST_F(function_families_cursor_test, faults_leave_the_cursor_and_the_records_as_they_were) {
    for (const call_case& c : raising_calls) EXPECT_GT(run_everywhere(c), 0) << c.formula;
}

TEST_F(function_families_cursor_test, an_empty_history_gives_values_or_typed_errors) {
    working_draw_data.Clear(false);
    ASSERT_EQ(working_draw_data.RecordCount(), 0);
    for (const auto* calls : {&calm_calls, &raising_calls}) {
        for (const call_case& c : *calls) {
            formula_handle f = formula_compiler.Compile(c.formula);
            ASSERT_NE(f, nullptr) << c.formula;
            try {
                f->Evaluate();
            } catch (const error&) {
            }
            EXPECT_EQ(working_draw_data.RecordCount(), 0) << c.formula;
        }
    }
}

}  // namespace
}  // namespace luvaro
