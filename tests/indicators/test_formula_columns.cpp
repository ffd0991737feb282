// Whole-column and candidate-batch evaluation against the plain per-period
// evaluation: the same value at every period, or the same error at the same
// (earliest) period; and for a batch, the same value or error per candidate as
// appending the candidate's record, evaluating there and removing it again.
// Every identifier and every function of the function-name table, on the last
// 1,000 periods of the real 福彩3D and 双色球 histories.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "indicators/function_names.h"
#include "indicators/identifiers.h"
#include "indicators/indicator_globals.h"
#include "indicators/tgs.h"
#include "data/collections.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "platform/errors.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// A value, or the type and text of the error raised instead.
struct outcome {
    std::int32_t value = 0;
    std::optional<std::string> error;  // "<type name>: <message>"

    bool operator==(const outcome&) const = default;
};

std::string describe(const error& e) {
    std::string text = typeid(e).name();
    text.append(": ").append(e.what());
    return text;
}

std::ostream& operator<<(std::ostream& os, const outcome& o) {
    return o.error ? os << "error " << *o.error : os << o.value;
}

// A batch's results as outcomes, the failed candidates with their errors.
std::vector<outcome> outcomes_of(const candidate_results& got) {
    std::vector<outcome> out;
    out.reserve(got.values.size());
    for (const std::int32_t v : got.values) out.push_back({v, std::nullopt});
    for (std::size_t k = 0; k < got.failed.size(); ++k) {
        try {
            std::rethrow_exception(got.errors[k]);
        } catch (const error& e) {
            out.at(got.failed[k]) = {0, describe(e)};
        }
    }
    return out;
}

// The formula at the current period.
outcome at_cursor(const tbtreenode& f) {
    try {
        return {evaluate_formula(f), std::nullopt};
    } catch (const error& e) {
        return {0, describe(e)};
    }
}

// Puts the chart's current value and selection back however a test ends.
struct fbd_settings_guard {
    std::int32_t value = fbd_current_value;
    std::uint8_t mode = fbd_selection_mode;
    ~fbd_settings_guard() {
        fbd_current_value = value;
        fbd_selection_mode = mode;
    }
};

class formula_columns_test : public test::formula_draws_test {
protected:
    void load(const char* file, int positions, int lo, int hi, int extras) {
        use_game(positions, lo, hi, extras);
        working_draw_data.SetFileName(test::shipped_file(file));
        ASSERT_TRUE(working_draw_data.Open());
        ASSERT_GT(working_draw_data.RecordCount(), 1000);
    }

    // evaluate_column over first..last against a loop of evaluate_formula.
    static void expect_column_agrees(const tbtreenode& f, const std::string& text, std::int32_t first,
                                     std::int32_t last) {
        std::vector<std::int32_t> expected;
        std::optional<std::pair<std::int32_t, std::string>> failure;  // the earliest record that raises
        for (std::int32_t r = first; r <= last && !failure; ++r) {
            working_draw_data.SetRecNo(r);
            const outcome o = at_cursor(f);
            if (o.error)
                failure = std::pair{r, *o.error};
            else
                expected.push_back(o.value);
        }
        const std::int32_t cursor = 17;
        working_draw_data.SetRecNo(cursor);
        const std::int32_t stop = failure ? failure->first - 1 : last;
        if (stop >= first) {
            std::vector<std::int32_t> values;
            try {
                values = evaluate_column(f, first, stop);
            } catch (const error& e) {
                ADD_FAILURE() << text << ": the column up to record " << stop << " raises " << describe(e);
            }
            EXPECT_EQ(values, expected) << text;
            EXPECT_EQ(working_draw_data.RecNo(), cursor) << text;
        }
        if (failure) {
            // the whole range and the range from the failing record on give
            // the error of that record
            for (std::int32_t from : {first, failure->first}) {
                try {
                    evaluate_column(f, from, last);
                    ADD_FAILURE() << text << ": no error from record " << from << ", expected " << failure->second
                                  << " at record " << failure->first;
                } catch (const error& e) {
                    EXPECT_EQ(describe(e), failure->second) << text << " from record " << from;
                }
                EXPECT_EQ(working_draw_data.RecNo(), cursor) << text;
            }
        }
    }

    // A batch of candidates against appending, writing, evaluating and
    // removing one record per candidate, as the builder's test does.
    static void expect_batch_agrees(const tbtreenode& f, const std::string& text,
                                    std::span<const combination_entry> candidates) {
        const std::int32_t count = working_draw_data.RecordCount();
        std::vector<outcome> expected;
        for (const combination_entry& c : candidates) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, candidate_issue);
            for (int p = 1; p <= position_count; ++p)
                working_draw_data.SetFieldValue(p, c[static_cast<std::size_t>(p - 1)]);
            expected.push_back(at_cursor(f));
            working_draw_data.SetRecordCount(count);
        }
        working_draw_data.SetRecNo(23);
        const candidate_results got = evaluate_candidates(f, candidates);
        EXPECT_EQ(working_draw_data.RecNo(), 23) << text;
        ASSERT_EQ(working_draw_data.RecordCount(), count) << text;
        ASSERT_EQ(got.values.size(), candidates.size()) << text;
        ASSERT_EQ(got.failed.size(), got.errors.size()) << text;
        const std::vector<outcome> outcomes = outcomes_of(got);
        int mismatches = 0;
        for (std::size_t i = 0; i < candidates.size() && mismatches < 3; ++i) {
            const outcome& o = outcomes[i];
            if (!(o == expected[i])) ++mismatches;
            EXPECT_EQ(o, expected[i]) << text << " for candidate " << i;
        }
    }

    // Every identifier and function over the last 1,000 periods, and for the
    // numbers of those 1,000 draws as candidates after the whole history.
    void expect_everything_agrees() {
        const std::int32_t last = working_draw_data.RecordCount();
        const std::int32_t first = last - 999;
        std::vector<combination_entry> candidates(1000);
        for (std::int32_t r = first; r <= last; ++r)
            for (int p = 1; p <= position_count; ++p)
                candidates[static_cast<std::size_t>(r - first)][static_cast<std::size_t>(p - 1)] =
                    static_cast<std::uint8_t>(working_draw_data.Record(r).fields[static_cast<std::size_t>(p)]);

        auto check = [&](const tbtreenode& f, const std::string& text) {
            expect_column_agrees(f, text, first, last);
            expect_batch_agrees(f, text, candidates);
        };

        // every identifier, built directly so that none is left out because
        // it has no value at the period the compiler tries it
        for (const identifier_entry& e : identifier_table()) {
            tbtreenode_zb node(e.routine);
            check(node, std::string(e.name));
        }

        // X: a plain value, and one that raises a division by zero wherever
        // the second number is 5
        const std::vector<std::string> xs = {"z_hz", "(z_hz+100/(z_num2-5))"};
        const std::vector<std::string> templates = {
            "max(X,ref(X,1))", "min(X,ref(X,3))", "mid(z_num1,X,ref(X,2))", "aver(X,ref(X,1))", "sj(X)",
            "spj(X)", "lgc(X)", "fgz(X)", "lwr(X)", "lwr(X-14)", "lwr(z_num1yl_toall)", "dx(X)", "dzx(X)", "jo(X)", "zh(X)", "yy(X)", "abs(X-14)",
            "zf(X)", "ylz(X)", "ylz(ylz(X))", "ylz(z_num1yl_toall+X)", "sum(X,10)", "sum(X,0)", "count(X-12,10)",
            "ma(X,30)", "ma(X,0)", "ref(X,5)", "ref(X,0-1)", "ref(X,z_num1)", "ylz_limit(X,20)",
            "ylz_limit(X,0-1)", "round(X,3)", "round(X,z_num3)", "rc(X,z_num1-4)", "if(z_num1>4,X,100/(z_num3-z_num3))",
            "if(z_num1,ref(X,1),X)", "range(X,5,20)", "in(z_num1,1,2,100/(z_num1-1))", "in(X,13,14)",
            "index(X,10,11,12)", "fw_ljfs(z_num1,z_num2,jgf,z_num3,jgf,X)",
            "X%(z_num1-z_num2)", "X/(z_num3-3)", "X*100000000", "X!(z_num1-5)", "(X>10)&(z_kd<5)",
            "z_num1*100+z_num2*10+z_num3", "X%3=1", "(X^5)#(z_num1<z_num2)", "0-X-2147483647",
            "sum(X,z_num1)", "count(X-13,0)", "ma(X,z_num2+1)", "ylz_limit(X,z_num2)", "sj(ref(X,1))",
            "ref(ref(X,0-1),1)", "zf(ylz(X))", "ref(X,0)",
            // shapes: every mode, an index from the draw, one against the
            // previous draws and one with classes outside the group tables
            "e_dx(X,z_num1,z_num2,0,0)", "e_jo(z_num1,X,z_num3,1,0)", "e_zh(X,z_num2,z_num3,2,z_num1%4)",
            "e_yy(X,z_num2,z_num3,3,z_num2%3)", "e_dzx(X,z_num2,z_num3,1,0)", "e_012l(X-20,z_num2,z_num3,1,0)",
            "e_012l(X,z_num2,z_num3,z_num1%5,2)", "e_sxp(X,z_num2,z_num3,0,0)", "e_sj(X,z_num2,z_num3,0,0)",
            "e_spj(z_num1,X,z_num3,1,0)", "e_lgc(X,z_num2,z_num3,2,3)", "e_fgz(z_num1,z_num2,X,0,0)",
            "e_fgz(ref(X,0-1),z_num2,z_num3,3,1)", "fbd_sxp(X,z_num1,z_num2)", "fbd_jo(X)+fbd_dzx(X)",
            "fbd_lgc(X,z_num1,z_num2%7)", "fbd_lgc(ref(X,0-1))", "fbd_fgz(X,z_num2,z_num3)+fbd_fgz(z_num1%5,X,4,X)",
            "fbd_fgz(ref(X,0-1),1,2)",
            // heat and count windows: fixed, from the draw, none, looking ahead
            "e_lwr(X,z_num2,z_num3,0,0,1,10,1,3)", "e_lwr(z_num1,X,z_num3,1,0,0,z_num1+1,0,2)",
            "e_lwr(X,z_num2,z_num3,2,2,z_num1%2,5,0,1)", "e_lwr(ref(X,0-1),z_num2,z_num3,3,1,1,4,0,2)",
            "e_lwr(X-14,z_num2,z_num3,0,0,1,3,0,2)", "e_lwr(X,z_num2,z_num3,0,0,1,0-2,0,2)",
            "fbd_lwr(X,z_num1,z_num2,1,10,1,3)", "fbd_lwr(z_num1,X,z_num3,0,z_num2,0,2)",
            "fbd_lwr(ref(X,0-1),z_num2,z_num3,1,3,0,1)", "fbd_lwr(X-14,z_num2,z_num3,1,3,0,1)",
            // a count at or above both bounds when cold is not below hot
            "e_lwr(X,z_num2,z_num3,0,0,1,10,3,1)", "fbd_lwr(X,z_num1,z_num2,0,10,z_num3,2)",
            "e_zblwr(X,10,0,2)", "e_zblwr(X,z_num1,0,1)", "e_zblwr(X-14,5,0,2)", "e_zblwr(ref(X,0-1),5,0,2)",
            "e_zblwr(X,0-3,0,2)", "e_zbcs(X,10)", "e_zbcs(X,z_num1)", "e_zbcs(X,100/(z_num3-z_num3),5)",
            "e_zbcs(ref(X,0-1),3)", "e_zbcs(X*1000000,7)", "e_zbcs(X,0-1)",
            "combine(X,z_num1,z_num2,5)", "combine(X%10,z_num2,6)", "combine(X,z_num1,z_num1%7)",
            "combine(X,z_num2,z_num3,27)", "combine(ref(X,0-1),z_num1,5)", "combine(X-14,z_num2,5)",
            "combine(X,z_num2,z_num3,2)",
            // pattern, matrix and combination functions with arguments that
            // vary from period to period
            "e_ys(X%2,3,1)", "e_ys(0,3,1)+X", "e_ys(1,4,2)+X", "e_ys(1,17,5)+X", "e_ys(1,0-3,0-2)+X", "e_ys(0,2,0)*X", "e_selffq(1,X-10,X)", "e_fq(X%2,3,2)", "e_cz(X%5)", "e_hz(X%10)",
            "e_zbfq(X,1,1,2,jgf,3,4,jgf,5)", "e_zbfq_auto(X,4,0,27)", "e_zbfq_custom(X,5,10,15,20)",
            "e_ylz(0,X%5,9)", "e_same(10,X%3)", "e_ylz(1,0,X%30)", "e_same(X%20,2)", "e_same(0-X,1)", "e_cs(10,1,X%4)", "e_gqch(0,1,X%5)", "e_twyc(0,1,X%3)",
            "e_hmzh(0,X%10,3,5)", "e_hmzh(1,z_num1,X%10,7)", "e_hmzh(2,X%10,4)", "e_hmzh(3,1,X%10)",
            "e_hmzh(z_num1%4,X%10,2)", "e_hmzh(z_num1%2,X%10,3,z_num2,7)", "e_hmzh(1,X*100000000,z_num1,z_num2)", "e_whzh(0,1,X%10,3)", "e_whzh(1,0,X%10,3,X%10)", "e_whzh(2,1,X%10)",
            // lists of constants: repeated, below 0, the modes that sum,
            // and lists too wide or too large for a table of weights
            "e_hmzh(0,1,5,9,3,3)+X", "e_hmzh(1,7,7,0-2,2,8)+X", "e_hmzh(1,3,5000000)+X", "e_hmzh(0,1,9000)+X",
            "e_hmzh(2,1,5)+X", "e_whzh(3,0,X%10,5)", "e_whzh(z_num2%4,z_num3%2,X%10,7)", "e_whzh(0,1,X%12)",
            "e_xw_cz(X%3)", "e_xw_hz(X%10)", "e_zx2m(12,X%100,33)", "e_hns_khkn(X%3,5,2)", "e_hns_zhxt(1,5,2)+X",
            "e_hns_khkn_extend(X%3,3,3,0,1,2,3,4,5,6,7,8,9)", "e_hns_zhxt_extend(1,2,2,z_num1%2,X%10,3,5,7)",
            "e_hns_zhxt_extend(X%3,3,2,0,1,2,3)", "e_hns_khkn_extend(2,2,2,1,X%12,z_num2,z_num3,4)",
            "e_hns_khkn_dynamic(X%3,3,3,0,0,1)", "e_hns_zhxt_dynamic(1,3,3,z_num1%2,1,0,X%20)",
            "e_hns_khkn_dynamic(2,4,3,1,X%2,0,10)", "e_hns_zhxt_dynamic(X%3,2,5,0,0,z_num2%2)",
            "combine_count(z_num1,X,z_num3,3,20)", "combine_cond(X>10,z_num1,z_num2,1,2)",
            "combine_filter(X%3,1,2,0,1)", "combine_hmzh(0,1,2,3,4,z_num1,X,z_num3)",
            // groups whose upper bound is below 0: compared only after a
            // member (cond) or only as the misses grow (filter); members
            // that are constants
            "combine_cond(X>10,z_num1>5,0,X%3-1)", "combine_cond(0,0-1)+X", "combine_cond(0,1,z_num1%3,X%4-1)",
            "combine_filter(X%3,1,0,X%3-1)", "combine_filter(1,1,0,0-1)+X", "combine_filter(0,0-1)+X",
            "combine_filter(2,X%3,z_num1%3,0,1)",
            "combine_count_v(z_num1,X,jgf,1,2,3,13)", "combine_wdxt(z_num1,X,z_num3)",
            // walks through the history's values, of a few formulas and a
            // value, a window or an argument that vary with the draw
            "combine_num_ylz(z_num1,z_num2,z_num3,X%10)", "combine_num_ylz(X%10,z_num2,5)",
            "combine_num_ylz(z_num1,z_num2,z_num3,X)", "combine_num_ylz(ref(X,0-1),z_num2,3)",
            "combine_num_ylz_last(z_num1,z_num2,z_num3,X%10,2)", "combine_num_ylz_last(X%10,z_num2,4,z_num1%4-1)",
            "combine_num_cs(z_num1,z_num2,z_num3,X%10,10,1)", "combine_num_cs(X%10,z_num2,z_num3,4,z_num1,0)",
            "combine_num_cs(z_num1,X%10,3,z_num2-3,1)", "combine_num_cs(z_num1,z_num2,X,20,0)",
            "combine_ycz(z_num1,z_num2,z_num3,X%10)", "combine_ycz(X%3,z_num2%3,1)",
            "combine_ycz_hz(z_num1%3,X%3,z_num3%3)", "combine_yl_toall(z_num1,X%10,z_num3,2)",
            "combine_yl_toall(X%10,z_num2,z_num3,z_num1%3+1)", "combine_lwr(z_num1,z_num2,X%10,10,1,3,0,3)",
            "combine_lwr(X%10,z_num2,z_num3,z_num1,1,3,1,z_num2%3+1)",
            "combine_cs(z_num1,z_num2,z_num3,X%10,10,1,3,1)", "combine_cs(z_num1,X%10,z_num3,z_num1,0,2,0)",
            "combine_cs(z_num1,z_num2,X,20,2,5,0)", "combine_num_cs_hz(z_num1,z_num2,z_num3,X%10,10,1)",
            "combine_num_cs_hz(X%10,z_num2,z_num1%5,0)", "combine_num_cs_hz(z_num1,X*100,3,0)",
            "combine_relation(z_num1,z_num2,z_num3,X%10,3,20,0)", "combine_relation(z_num1,z_num2,X%10,z_num1,z_num2,z_num3,1)",
            "combine_relation(X*100,z_num2,z_num1,5,4,0)",
            "combine_relation_hz(z_num1,z_num2,X%10,10,0)", "combine_relation_hz(z_num1,X%10,z_num3,z_num1,1)",
            "combine_relation_hz(X*100,z_num2,5,0)", "combine_relation_hz(X%10,3)",
            "combine_relation_count(z_num1,z_num2,X%10,50,20,0)", "combine_relation_count(X%10,z_num2,z_num1,0,z_num3,1)",
            "combine_relation_count(X*100,z_num2,z_num3,0,5,0)",
            "combine_cond(in(combine_num_ylz(z_num1,z_num2,z_num3,X%10)>3,0),in(combine_num_cs(z_num1,z_num2,z_num3,4,5,1)=2,0),0,1)",
            "fw_ljfs(X%10,z_num2,jgf,z_num3,jgf,z_num1)"};
        for (const std::string& t : templates) {
            for (const std::string& x : xs) {
                std::string text = t;
                for (std::size_t at = text.find('X'); at != std::string::npos; at = text.find('X', at + x.size()))
                    text.replace(at, 1, x);
                formula_handle f = formula_compiler.Compile(text);
                ASSERT_NE(f, nullptr) << text;
                check(*f, text);
            }
        }

        // every function of the table with a node, called with its least
        // number of arguments: X first, then small numbers
        for (const function_entry& e : function_table()) {
            if (e.factory == nullptr) continue;
            for (const std::string& x : xs) {
                std::string text(e.name);
                text.append("(").append(x);
                for (std::size_t i = 1; i < e.min_arguments; ++i) text.append(",").append(std::to_string(i + 1));
                text.append(")");
                formula_handle f = formula_compiler.Compile(text);
                ASSERT_NE(f, nullptr) << text;
                check(*f, text);
            }
        }

        // every call the table names for the benchmark (its sample and the
        // calls that reach its other paths: long windows, the whole
        // history), in each mode
        for (const function_entry& e : function_table()) {
            if (e.factory == nullptr) continue;
            std::vector<std::string_view> given = {e.sample};
            for (const function_path& p : e.paths) given.push_back(p.arguments);
            for (const std::string_view arguments : given) {
                if (arguments.empty()) continue;
                for (std::int32_t m = 0; m < std::max(1, e.modes); ++m) {
                    std::string text(e.name);
                    text.append("(");
                    for (char c : arguments) text.append(c == 'M' ? std::to_string(m) : std::string(1, c));
                    text.append(")");
                    formula_handle f = formula_compiler.Compile(text);
                    ASSERT_NE(f, nullptr) << text;
                    check(*f, text);
                }
            }
        }
    }
};

// A "[q]" text over records first..last against formula_interpreter record
// by record: the same values up to the first failing or raising record, and
// there the same failure or the same error.
void expect_q_column_agrees(const std::string& text, std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> expected;
    bool expected_failed = false;
    std::optional<std::string> expected_error;
    for (std::int32_t r = first; r <= last; ++r) {
        working_draw_data.SetRecNo(r);
        tgs one;
        std::int32_t v = 0;
        try {
            if (!one.Evaluate(text, v)) {
                expected_failed = true;
                break;
            }
        } catch (const error& e) {
            expected_error = describe(e);
            break;
        }
        expected.push_back(v);
    }
    working_draw_data.SetRecNo(first);
    try {
        const tgs_column got = evaluate_tgs_column(text, first, last);
        EXPECT_FALSE(expected_error) << text << ": expected " << *expected_error << " at record "
                                     << first + static_cast<std::int32_t>(expected.size());
        EXPECT_EQ(got.values, expected) << text;
        EXPECT_EQ(got.failed, expected_failed) << text;
    } catch (const error& e) {
        EXPECT_EQ(std::optional<std::string>(describe(e)), expected_error) << text;
    }
    EXPECT_EQ(working_draw_data.RecNo(), first) << text;
}

TEST_F(formula_columns_test, everything_agrees_on_the_fc3d_history) {
    load("database/basedata0.rec", 3, 0, 9, 0);
    expect_everything_agrees();
}

TEST_F(formula_columns_test, everything_agrees_on_the_ssq_history) {
    load("database/basedata2.rec", 6, 1, 33, 1);
    expect_everything_agrees();
}

// The left operand overflows first at record 3, the right one divides by zero
// at record 2: period by period the division comes first, so the column must
// raise it, although a column of the left operand fails on its own first.
TEST_F(formula_columns_test, the_earliest_period_decides_which_error) {
    set_draws({{1, 1, 1}, {2, 0, 1}, {3, 1, 1}, {9, 1, 1}, {4, 1, 1}});
    formula_handle f = formula_compiler.Compile("(z_num1*1000000000)+(5/z_num2)");
    ASSERT_NE(f, nullptr);
    EXPECT_THROW(evaluate_column(*f, 1, 5), zero_divide_error);
    EXPECT_THROW(evaluate_column(*f, 3, 5), overflow_error);
    EXPECT_EQ(evaluate_column(*f, 1, 1), std::vector<std::int32_t>{1000000005});
    EXPECT_EQ(working_draw_data.RecNo(), 5);

    // only the branch a period takes counts
    formula_handle guarded = formula_compiler.Compile("if(z_num2,10/z_num2,7)");
    ASSERT_NE(guarded, nullptr);
    EXPECT_EQ(evaluate_column(*guarded, 1, 5), (std::vector<std::int32_t>{10, 7, 10, 10, 10}));
}

// The remainder counts and sums with constant arguments over the packed
// columns: a sum of large numbers that leaves 32 bits raises at its record,
// as period by period, and a count of the same numbers does not.
TEST_F(formula_columns_test, remainder_sums_leave_32_bits_where_period_by_period_does) {
    set_draws({{2, 4, 7}, {1000000000, 1000000000, 8}, {2000000000, 2000000000, 1}, {3, 6, 9}});
    formula_handle sum = formula_compiler.Compile("e_ys(1,2,0)");
    formula_handle count = formula_compiler.Compile("e_ys(0,2,0)");
    formula_handle odd = formula_compiler.Compile("e_ys(1,2,1)");
    ASSERT_TRUE(sum && count && odd);
    EXPECT_EQ(evaluate_column(*sum, 1, 2), (std::vector<std::int32_t>{6, 2000000008}));
    EXPECT_THROW(evaluate_column(*sum, 1, 4), overflow_error);  // 4000000000 at record 3
    EXPECT_EQ(evaluate_column(*sum, 4, 4), std::vector<std::int32_t>{6});
    EXPECT_EQ(evaluate_column(*count, 1, 4), (std::vector<std::int32_t>{2, 3, 2, 1}));
    EXPECT_EQ(evaluate_column(*odd, 1, 4), (std::vector<std::int32_t>{7, 0, 1, 12}));
    const std::vector<combination_entry> candidates = {{2, 4, 6}, {1, 3, 5}, {9, 9, 8}};
    EXPECT_EQ(evaluate_candidates(*sum, candidates).values, (std::vector<std::int32_t>{12, 0, 8}));
    EXPECT_EQ(evaluate_candidates(*odd, candidates).values, (std::vector<std::int32_t>{0, 9, 18}));
}

// lwr over a column with the window carried along, against counts worked
// by hand: a window of 2, none, and one longer than the history. The
// candidates of a batch count the window before them.
TEST_F(formula_columns_test, tail_heat_carries_its_window_along_the_column) {
    // lwr reads the last triple of the settings: periods, cold and hot bounds
    constexpr std::size_t lwr_periods = 9, lwr_cold = 10, lwr_hot = 11;
    const auto saved = lwr_settings;
    set_draws({{1, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    formula_handle f = formula_compiler.Compile("lwr(z_num1)");
    ASSERT_NE(f, nullptr);
    lwr_settings[lwr_cold] = 0;
    lwr_settings[lwr_hot] = 2;
    const std::pair<std::int32_t, std::vector<std::int32_t>> windows[] = {
        {2, {0, 1, 0, 1, 1, 2}}, {0, {0, 0, 0, 0, 0, 0}}, {100, {0, 1, 0, 2, 2, 2}}};
    for (const auto& [periods, values] : windows) {
        lwr_settings[lwr_periods] = periods;
        EXPECT_EQ(evaluate_column(*f, 1, 6), values) << periods;
        EXPECT_EQ(evaluate_column(*f, 4, 6), std::vector<std::int32_t>(values.begin() + 3, values.end())) << periods;
    }
    // after the six draws, a window of 2 holds two 1s: 1 is hot, 3 cold
    lwr_settings[lwr_periods] = 2;
    const std::vector<combination_entry> candidates = {{1, 0, 0}, {3, 0, 0}, {9, 0, 0}};
    EXPECT_EQ(evaluate_candidates(*f, candidates).values, (std::vector<std::int32_t>{2, 0, 0}));
    lwr_settings = saved;
}

// The windows of the heat and count functions, worked by hand over six
// draws whose first numbers are 1 1 4 1 1 2: a window of fixed length, one
// longer than the history, none, and for a batch one that each candidate's
// own numbers set. A window one record off changes some of the values.
TEST_F(formula_columns_test, heat_and_count_windows_slide_along_the_column) {
    const fbd_settings_guard restore;
    set_draws({{1, 2, 3}, {1, 1, 5}, {4, 0, 0}, {1, 9, 9}, {1, 0, 0}, {2, 2, 2}});
    struct column_case {
        const char* formula;
        std::vector<std::int32_t> values;  // at records 1..6
    };
    const column_case columns[] = {
        // tail heat of the first number among all tails of the 2 draws before
        {"e_lwr(z_num1,z_num2,z_num3,2,1,1,2,0,2)", {0, 1, 0, 2, 1, 0}},
        // each distinct tail of a draw once
        {"e_lwr(z_num1,z_num2,z_num3,2,1,0,2,0,2)", {0, 1, 0, 1, 1, 0}},
        {"e_lwr(z_num1,z_num2,z_num3,2,1,1,100,0,2)", {0, 1, 0, 2, 2, 1}},
        {"e_lwr(z_num1,z_num2,z_num3,2,1,1,0,0,2)", {0, 0, 0, 0, 0, 0}},
        // the tail 1 over the 2 draws up to the one before (record 1 for itself)
        {"fbd_lwr(z_num1,z_num2,z_num3,1,2,0,2)", {1, 1, 2, 2, 1, 2}},
        {"fbd_lwr(z_num1,z_num2,z_num3,1,0,0,2)", {0, 0, 0, 0, 0, 0}},
        // the first number among the first numbers of the 3 draws before
        {"e_zblwr(z_num1,3,0,2)", {0, 1, 0, 2, 2, 0}},
        {"e_zblwr(z_num1,2,0,2)", {0, 1, 0, 1, 1, 0}},
        // draws among the last 3, this one included, with the same first number
        {"e_zbcs(z_num1,3)", {1, 2, 1, 2, 2, 1}},
        {"e_zbcs(z_num1,0)", {0, 0, 0, 0, 0, 0}},
        {"e_zbcs(z_num1,100/(z_num3-z_num3),1)", {1, 1, 1, 1, 1, 1}},
        // the numbers against the draw before (draw 1 against itself): in the
        // same place, and among its numbers
        {"combine(z_num1,z_num2,z_num3,6)", {3, 1, 0, 0, 1, 0}},
        {"combine(z_num1,z_num2,z_num3,5)", {3, 2, 0, 0, 1, 0}},
    };
    fbd_current_value = 1;
    fbd_selection_mode = 0;
    for (const column_case& c : columns) {
        formula_handle f = formula_compiler.Compile(c.formula);
        ASSERT_NE(f, nullptr) << c.formula;
        EXPECT_EQ(evaluate_column(*f, 1, 6), c.values) << c.formula;
        EXPECT_EQ(evaluate_column(*f, 4, 6), std::vector<std::int32_t>(c.values.begin() + 3, c.values.end()))
            << c.formula;
    }
    // with a selection every window ends at the last draw: tails 1 0 0 2 2 2
    fbd_selection_mode = 1;
    formula_handle selected = formula_compiler.Compile("fbd_lwr(z_num1,z_num2,z_num3,1,2,0,2)");
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(evaluate_column(*selected, 2, 5), (std::vector<std::int32_t>{1, 1, 1, 1}));
    fbd_selection_mode = 0;

    // after the six draws, windows as long as the candidate's second number
    struct batch_case {
        const char* formula;
        std::vector<std::int32_t> values;
    };
    const std::vector<combination_entry> candidates = {{1, 3, 0}, {2, 1, 0}, {1, 0, 0}, {4, 9, 0}};
    const batch_case batches[] = {
        // windows 4..6, 6, none, 1..6 (the tails 1 9 9 1 0 0 2 2 2 of 4..6)
        {"e_lwr(z_num1,z_num2,z_num3,2,1,1,z_num2,0,2)", {2, 2, 0, 1}},
        // the references' windows end at draw 6: 4..6, 6, none, 1..6
        {"fbd_lwr(z_num1,z_num2,z_num3,1,z_num2,0,2)", {2, 0, 0, 2}},
        {"e_zblwr(z_num1,z_num2,0,2)", {2, 1, 0, 1}},
        {"e_zblwr(z_num1,2,0,2)", {1, 1, 1, 0}},
        // the candidate's own draw counts
        {"e_zbcs(z_num1,z_num2)", {2, 1, 0, 2}},
        {"e_zbcs(z_num1,3)", {2, 2, 2, 1}},
    };
    for (const batch_case& c : batches) {
        formula_handle f = formula_compiler.Compile(c.formula);
        ASSERT_NE(f, nullptr) << c.formula;
        EXPECT_EQ(evaluate_candidates(*f, candidates).values, c.values) << c.formula;
    }
    // against the last draw, 2 2 2
    const std::vector<combination_entry> against_last = {{2, 0, 2}, {0, 2, 1}, {1, 3, 0}};
    for (const batch_case& c : {batch_case{"combine(z_num1,z_num2,z_num3,6)", {2, 1, 0}},
                                batch_case{"combine(z_num1,z_num2,z_num3,5)", {2, 1, 0}}}) {
        formula_handle f = formula_compiler.Compile(c.formula);
        ASSERT_NE(f, nullptr) << c.formula;
        EXPECT_EQ(evaluate_candidates(*f, against_last).values, c.values) << c.formula;
    }
}

// fbd_lgc and fbd_fgz compare the chart's current value with their arguments
// at the reference record: the one before each period, or with a selection
// the last record for every period (for a batch, the candidate's).
TEST_F(formula_columns_test, reference_shapes_over_a_column) {
    const fbd_settings_guard restore;
    fbd_current_value = 5;
    set_draws({{4, 0, 0}, {6, 0, 0}, {5, 0, 0}, {9, 0, 0}, {1, 0, 0}});
    formula_handle lgc = formula_compiler.Compile("fbd_lgc(z_num1)");
    formula_handle fgz = formula_compiler.Compile("fbd_fgz(z_num1,z_num2,z_num3)");
    formula_handle too_many = formula_compiler.Compile("fbd_lgc(z_num1,1,2,3)");
    ASSERT_TRUE(lgc && fgz && too_many);
    const std::vector<combination_entry> candidates = {{5, 0, 0}, {4, 0, 0}, {7, 0, 0}};

    fbd_selection_mode = 0;
    // references: records 1 1 2 3 4 hold 4 4 6 5 9; two back 1 1 1 2 3
    EXPECT_EQ(evaluate_column(*lgc, 1, 5), (std::vector<std::int32_t>{0, 0, 0, 2, 1}));
    EXPECT_EQ(evaluate_column(*lgc, 4, 5), (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(evaluate_column(*fgz, 1, 5), (std::vector<std::int32_t>{2, 2, 2, 0, 1}));
    EXPECT_EQ(evaluate_column(*fgz, 5, 5), std::vector<std::int32_t>{1});
    EXPECT_THROW(evaluate_column(*too_many, 1, 5), range_error);
    // after the history: record 5 holds 1, record 4 holds 9
    EXPECT_EQ(evaluate_candidates(*lgc, candidates).values, (std::vector<std::int32_t>{1, 1, 1}));
    EXPECT_EQ(evaluate_candidates(*fgz, candidates).values, (std::vector<std::int32_t>{2, 2, 2}));

    fbd_selection_mode = 1;
    EXPECT_EQ(evaluate_column(*lgc, 1, 5), (std::vector<std::int32_t>{1, 1, 1, 1, 1}));
    EXPECT_EQ(evaluate_column(*fgz, 2, 4), (std::vector<std::int32_t>{2, 2, 2}));
    EXPECT_EQ(evaluate_candidates(*lgc, candidates).values, (std::vector<std::int32_t>{2, 0, 1}));
    EXPECT_EQ(evaluate_candidates(*fgz, candidates).values, (std::vector<std::int32_t>{0, 2, 2}));

}

// With a selection the reference of fbd_lgc, fbd_fgz and fbd_lwr is the last
// record at every period, for a batch the candidate's own: a formula that
// reads their values at earlier periods must read them per candidate, not
// once from the history for all candidates.
TEST_F(formula_columns_test, selected_reference_shapes_nested_in_a_batch) {
    const fbd_settings_guard restore;
    fbd_current_value = 5;
    fbd_selection_mode = 1;
    // 18 draws of 2 2 2, then 4 6 5 9 1 as first numbers (records 19..23)
    working_draw_data.Clear(false);
    for (std::int32_t r = 1; r <= 23; ++r) {
        static constexpr std::int32_t last_five[] = {4, 6, 5, 9, 1};
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, r);
        for (int p = 1; p <= 3; ++p) working_draw_data.SetFieldValue(p, r <= 18 ? 2 : (p == 1 ? last_five[r - 19] : 0));
    }
    const std::vector<combination_entry> candidates = {{5, 0, 0}, {4, 0, 0}, {7, 0, 0}, {6, 5, 0}};
    // 5 against the candidate's first number: equal 2, one apart 0, else 1;
    // against the candidate (0) or record 23, 1 0 0 (1), else 2
    const struct {
        const char* text;
        std::vector<std::int32_t> values;
    } sums[] = {
        {"sum(fbd_lgc(z_num1),3)", {6, 0, 3, 0}},
        {"sum(fbd_fgz(z_num1,z_num2,z_num3),3)", {0, 6, 6, 0}},
        {"ref(fbd_lgc(z_num1),2)", {2, 0, 1, 0}},
    };
    for (const auto& c : sums) {
        formula_handle f = formula_compiler.Compile(c.text);
        ASSERT_NE(f, nullptr) << c.text;
        const candidate_results got = evaluate_candidates(*f, candidates);
        EXPECT_EQ(got.values, c.values) << c.text;
        EXPECT_TRUE(got.failed.empty()) << c.text;
        expect_batch_agrees(*f, c.text, candidates);
    }
    for (const char* text :
         {"e_zblwr(fbd_fgz(z_num1,z_num2,z_num3),5,1,3)", "e_zbcs(fbd_lgc(z_num1),3)",
          "sj(fbd_lgc(z_num1,z_num2))", "lwr(fbd_fgz(z_num1,z_num2,z_num3))", "count(fbd_lgc(z_num1)-1,4)",
          "e_sj(fbd_lgc(z_num1),z_num2,z_num3,0,0)", "e_fgz(fbd_fgz(z_num1,z_num2,z_num3),z_num2,z_num3,0,0)",
          "sum(fbd_lwr(z_num1,z_num2,z_num3,1,3,0,1),3)", "combine(fbd_lgc(z_num1),z_num2,5)"}) {
        formula_handle f = formula_compiler.Compile(text);
        ASSERT_NE(f, nullptr) << text;
        expect_batch_agrees(*f, text, candidates);
    }
}

// One batch refilled with other candidates, of other counts and the same
// count again (a run's batches shrink as candidates fall out and grow again at
// the next stretch): every identifier gives each candidate what appending its
// record and evaluating there gives, on 双色球 and on 福彩3D.
TEST_F(formula_columns_test, a_refilled_batch_agrees_whatever_it_held_before) {
    for (const bool ssq : {true, false}) {
        SCOPED_TRACE(ssq ? "ssq" : "fc3d");
        if (ssq)
            load("database/basedata2.rec", 6, 1, 33, 1);
        else
            load("database/basedata0.rec", 3, 0, 9, 0);
        const std::int32_t count = working_draw_data.RecordCount();
        std::vector<combination_entry> draws(600);
        for (std::int32_t k = 0; k < 600; ++k)
            for (int p = 1; p <= position_count; ++p)
                draws[static_cast<std::size_t>(k)][static_cast<std::size_t>(p - 1)] = static_cast<std::uint8_t>(
                    working_draw_data.Record(count - 599 + k).fields[static_cast<std::size_t>(p)]);
        const std::span<const combination_entry> all(draws);
        // 400, 150 (fewer), 400 (more again), 400 others (the same count)
        const std::vector<std::span<const combination_entry>> fills = {all.subspan(0, 400), all.subspan(400, 150),
                                                                       all.subspan(100, 400), all.subspan(200, 400)};
        for (const identifier_entry& e : identifier_table()) {
            tbtreenode_zb node(e.routine);
            std::vector<std::vector<outcome>> expected;
            for (const auto& fill : fills) {
                std::vector<outcome> one;
                for (const combination_entry& c : fill) {
                    working_draw_data.Append();
                    working_draw_data.SetFieldValue(0, candidate_issue);
                    for (int p = 1; p <= position_count; ++p)
                        working_draw_data.SetFieldValue(p, c[static_cast<std::size_t>(p - 1)]);
                    one.push_back(at_cursor(node));
                    working_draw_data.SetRecordCount(count);
                }
                expected.push_back(one);
            }
            candidate_batch batch(fills[0]);
            for (std::size_t k = 0; k < fills.size(); ++k) {
                if (k > 0) batch.refill(fills[k]);
                candidate_results got;
                batch.evaluate(node, got);
                EXPECT_EQ(outcomes_of(got), expected[k]) << e.name << " after refill " << k;
            }
        }
        EXPECT_EQ(working_draw_data.RecordCount(), count);
    }
}

// A batch sees each candidate as the record after the history: its omissions
// count back from there, and a candidate that raises keeps its own error.
TEST_F(formula_columns_test, a_batch_judges_each_candidate_after_the_history) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 5, 0}});
    const std::vector<combination_entry> candidates = {{0, 0, 0}, {7, 2, 6}, {9, 9, 9}, {3, 0, 0}};
    formula_handle omission = formula_compiler.Compile("z_num1yl_toall");
    formula_handle risky = formula_compiler.Compile("zqs*100+10/z_num2");
    ASSERT_TRUE(omission && risky);
    // 0 was drawn at record 4: 0 periods; 7 at record 3: 1; 9 at 3: 1; 3 at 1: 3
    EXPECT_EQ(evaluate_candidates(*omission, candidates).values, (std::vector<std::int32_t>{0, 1, 1, 3}));
    const candidate_results r = evaluate_candidates(*risky, candidates);
    EXPECT_EQ(r.values, (std::vector<std::int32_t>{0, 505, 501, 0}));
    EXPECT_EQ(r.failed, (std::vector<std::size_t>{0, 3}));
    EXPECT_THROW(r.rethrow_first(), zero_divide_error);
    EXPECT_EQ(working_draw_data.RecordCount(), 4);
    EXPECT_EQ(working_draw_data.RecNo(), 4);

    // with no history the candidate is record 1 and its own previous draw
    working_draw_data.Clear(false);
    const std::vector<combination_entry> one = {{3, 1, 2}};
    const std::pair<const char*, std::int32_t> alone[] = {
        {"zqs", 1}, {"z_num1yl_toall", 0}, {"ylz(z_hz)", 0}, {"sj(z_hz)", 1}, {"ref(z_num1,5)", 3},
        {"z_twycgs", 3}, {"sum(z_hz,0)", 6}};
    for (const auto& [text, value] : alone) {
        formula_handle f = formula_compiler.Compile(text);
        ASSERT_NE(f, nullptr) << text;
        const candidate_results got = evaluate_candidates(*f, one);
        EXPECT_EQ(got.values, std::vector<std::int32_t>{value}) << text;
        EXPECT_TRUE(got.failed.empty()) << text;
    }
    EXPECT_EQ(working_draw_data.RecordCount(), 0);
}

// The draws a gap reaches back, over a batch standing at record 7 after
//   record  1      2      3      4      5      6
//   draw    1 2 3  4 5 6  1 1 7  2 3 9  5 0 1  3 3 8
// e_gqch(f, from, to) looks in records 7-(from+1) down to 7-(to+1): for
// 6 9 0, 0 is in record 5, 9 in 4 and 6 in 2 only, so the window's far end
// decides each count; 4 4 1 counts its 4 once. e_twyc(1, 0, gap) sums the
// numbers of the candidate whose parity matches record 7-(gap+1)'s at the
// same position (record 1 for any gap reaching past it): 2 4 9 is even, even,
// odd, and each draw gives a sum other than its neighbours'.
TEST_F(formula_columns_test, gap_windows_over_a_batch_end_where_the_gap_says) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {1, 1, 7}, {2, 3, 9}, {5, 0, 1}, {3, 3, 8}});
    const std::vector<combination_entry> candidates = {{6, 9, 0}, {4, 4, 1}, {2, 4, 9}};
    const std::pair<const char*, std::vector<std::int32_t>> cases[] = {
        {"e_gqch(0,0,0)", {0, 0, 0}},   // 3 3 8
        {"e_gqch(0,0,1)", {1, 1, 0}},   // and 5 0 1
        {"e_gqch(0,0,2)", {2, 1, 2}},   // and 2 3 9
        {"e_gqch(0,0,3)", {2, 1, 2}},   // and 1 1 7
        {"e_gqch(0,0,4)", {3, 2, 3}},   // and 4 5 6
        {"e_gqch(1,0,4)", {15, 5, 15}},
        {"e_gqch(0,2,2)", {1, 0, 2}},   // 2 3 9 alone
        {"e_gqch(0,4,4)", {1, 1, 1}},   // 4 5 6 alone
        {"e_gqch(0,5,5)", {0, 1, 1}},   // 1 2 3 alone
        {"e_gqch(0,6,6)", {0, 0, 0}},   // before record 1: nothing
        {"e_twyc(1,0,0)", {9, 0, 0}},    // against 3 3 8
        {"e_twyc(1,0,1)", {0, 5, 13}},   // 5 0 1
        {"e_twyc(1,0,2)", {15, 5, 11}},  // 2 3 9
        {"e_twyc(1,0,3)", {9, 1, 9}},    // 1 1 7
        {"e_twyc(1,0,4)", {15, 4, 2}},   // 4 5 6
        {"e_twyc(1,0,5)", {0, 5, 13}},   // 1 2 3
        {"e_twyc(1,0,9)", {0, 5, 13}},   // still 1 2 3
    };
    for (const auto& [text, expected] : cases) {
        formula_handle f = formula_compiler.Compile(text);
        ASSERT_NE(f, nullptr) << text;
        const candidate_results r = evaluate_candidates(*f, candidates);
        EXPECT_TRUE(r.failed.empty()) << text;
        EXPECT_EQ(r.values, expected) << text;
    }
}

// A batch reads an identifier's latest records backwards from the history's
// end only as deep as its candidates' values need. Worked by hand over 700
// draws whose first numbers are 200 at record 3, 1000000 + r at records
// 10..20, 50 up to record 99 and (r % 9) + 1 from record 100 on: 5 was last
// drawn at 697, 7 at 699, 50 at 99, 200 only at record 3, far behind the
// wide values, and 100 never; a second condition asking for 50 again after
// the table went over to wide values still finds it.
TEST_F(formula_columns_test, a_batch_reads_the_history_back_as_far_as_its_values_need) {
    use_game(3, 0, 9, 0);
    working_draw_data.Clear(false);
    for (std::int32_t r = 1; r <= 700; ++r) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, r);
        const std::int32_t first = r == 3 ? 200 : (r >= 10 && r <= 20) ? 1000000 + r : r < 100 ? 50 : r % 9 + 1;
        working_draw_data.SetFieldValue(1, first);
    }
    working_draw_data.Last();
    const std::vector<combination_entry> candidates = {{5, 0, 0}, {7, 0, 0}, {200, 0, 0}, {100, 0, 0}, {50, 0, 0}};
    formula_handle f = formula_compiler.Compile("ylz(z_num1)");
    formula_handle g = formula_compiler.Compile("ylz(z_num1)*2");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(g, nullptr);
    // the candidates stand at record 701
    const std::vector<std::int32_t> expected = {701 - 697 - 1, 701 - 699 - 1, 701 - 3 - 1, 700, 701 - 99 - 1};
    {
        const candidate_batch batch(candidates);
        EXPECT_EQ(batch.evaluate(*f).values, expected);
        std::vector<std::int32_t> doubled;
        for (const std::int32_t v : expected) doubled.push_back(2 * v);
        EXPECT_EQ(batch.evaluate(*g).values, doubled);
    }
    // and a batch whose values all lie in the last stretch
    const std::vector<combination_entry> recent = {{9, 0, 0}, {8, 0, 0}};
    EXPECT_EQ(evaluate_candidates(*f, recent).values, (std::vector<std::int32_t>{701 - 692 - 1, 0}));
    expect_batch_agrees(*f, "ylz(z_num1)", candidates);
}

// The heat counts and the relations to the last draw over a batch, worked by
// hand after the draws 1 2 3, 1 1 5, 4 0 0 with windows of three draws,
// cold at most 0 and hot from 2. A number beyond the count table (60)
// raises for its candidate alone; a tail count takes 160 by its tail.
TEST_F(formula_columns_test, heat_counts_and_relations_over_a_batch) {
    const auto saved = lwr_settings;
    use_game(3, 0, 9, 0);
    set_draws({{1, 2, 3}, {1, 1, 5}, {4, 0, 0}});
    lwr_settings[0] = 3;  // numbers: periods, cold, hot
    lwr_settings[1] = 0;
    lwr_settings[2] = 2;
    lwr_settings[6] = 3;  // tails: the same
    lwr_settings[7] = 0;
    lwr_settings[8] = 2;
    const std::vector<combination_entry> candidates = {{6, 7, 8}, {1, 6, 0}, {60, 1, 1}, {4, 0, 7}, {0, 0, 0}, {160, 6, 6}};
    const std::string range = describe(range_error("下标越界"));
    struct batch_case {
        const char* formula;
        std::vector<outcome> outcomes;
    };
    // counts in the window: 1 three times, 0 twice, 2 3 4 5 once; tails
    // (once a draw): 1 twice, 0 2 3 4 5 once
    const batch_case cases[] = {
        {"z_lwr_lmgs", {{3, {}}, {1, {}}, {0, range}, {1, {}}, {0, {}}, {0, range}}},
        {"z_lwr_rmgs", {{0, {}}, {2, {}}, {0, range}, {1, {}}, {3, {}}, {0, range}}},
        {"z_whlwr_lmgs_0", {{3, {}}, {1, {}}, {0, {}}, {1, {}}, {0, {}}, {2, {}}}},
        {"z_whlwr_rmgs_0", {{0, {}}, {1, {}}, {2, {}}, {0, {}}, {0, {}}, {0, {}}}},
        {"z_twycgs", {{0, {}}, {1, {}}, {0, {}}, {2, {}}, {2, {}}, {0, {}}}},
        {"z_cmgs", {{0, {}}, {1, {}}, {0, {}}, {2, {}}, {3, {}}, {0, {}}}},
        {"max(z_num1,z_num2)-min(z_num2,z_num3)", {{0, {}}, {6, {}}, {59, {}}, {4, {}}, {0, {}}, {154, {}}}},
        {"in(z_hz,10,11,62)", {{0, {}}, {0, {}}, {1, {}}, {1, {}}, {0, {}}, {0, {}}}},
        // the class of the second number's tail among the three arguments'
        // tails of the window (0 four times, 3 twice, 1 2 5 once: 7 and 6
        // cold, 1 warm, 0 hot); the first argument's tail is taken too, and
        // raises for the candidate where it is negative
        {"e_lwr(z_num1-1,z_num2,z_num3,2,2,1,3,0,2)", {{0, {}}, {0, {}}, {1, {}}, {2, {}}, {0, range}, {0, {}}}},
    };
    for (const batch_case& c : cases) {
        formula_handle f = formula_compiler.Compile(c.formula);
        ASSERT_NE(f, nullptr) << c.formula;
        EXPECT_EQ(outcomes_of(evaluate_candidates(*f, candidates)), c.outcomes) << c.formula;
    }
    lwr_settings = saved;
}

// The counts of a candidate's values over a window ending at it, and a rate
// of two values over the draws before it, worked by hand after the draws
// 1 2 3, 1 1 5, 4 0 0 (the candidates stand at record 4).
TEST_F(formula_columns_test, counts_and_rates_over_a_batch_read_the_history_once) {
    use_game(3, 0, 9, 0);
    set_draws({{1, 2, 3}, {1, 1, 5}, {4, 0, 0}});
    const std::vector<combination_entry> candidates = {{1, 0, 0}, {5, 1, 2}};
    struct batch_case {
        const char* formula;
        std::vector<std::int32_t> values;
    };
    const batch_case cases[] = {
        // draws 2, 3 and the candidate's: 1 in 2 of them, 0 in 2; 5 in 2, 2 in 1
        {"combine_num_cs_hz(z_num1,z_num2,z_num3,3,0)", {2 + 2 + 2, 2 + 2 + 1}},
        // each occurrence: 1 three times, 0 four; 5 twice, 1 three times, 2 once
        {"combine_num_cs_hz(z_num1,z_num2,z_num3,3,1)", {3 + 4 + 4, 2 + 3 + 1}},
        // the candidate's own draw alone; no draw at all
        {"combine_num_cs_hz(z_num1,z_num2,z_num3,1,1)", {1 + 2 + 2, 1 + 1 + 1}},
        {"combine_num_cs_hz(z_num1,z_num2,z_num3,0,1)", {0, 0}},
        {"combine_cs(z_num1,z_num2,z_num3,3,2,2,0)", {3, 2}},
        // 1 in draws 1 and 2, 5 in draw 2: 200 * 1 / 3 + 0.5; by occurrence 200 * 1 / 4 + 0.5
        {"combine_relation(z_num1,z_num2,z_num3,1,5,3,0)", {67, 67}},
        {"combine_relation(z_num1,z_num2,z_num3,1,5,3,1)", {50, 50}},
        // the candidate's own first number with 0, over draws 2 and 3: 1 and 0 never together
        {"combine_relation(z_num1,z_num2,z_num3,z_num1,0,2,0)", {0, 0}},
    };
    for (const batch_case& c : cases) {
        formula_handle f = formula_compiler.Compile(c.formula);
        ASSERT_NE(f, nullptr) << c.formula;
        EXPECT_EQ(evaluate_candidates(*f, candidates).values, c.values) << c.formula;
    }
}

// One batch judged against many conditions in turn, as the builder runs it:
// the tables the batch builds for one condition (an identifier's latest
// records, the history's omissions) serve the later ones, and each condition
// still gets what appending each candidate gives. Omissions of the same
// identifier asked twice, in other formulas, and of other identifiers after
// them; numbers above the range and repeated candidates.
TEST_F(formula_columns_test, one_batch_serves_many_conditions) {
    struct game {
        const char* history;
        int positions, lo, hi, extras;
    };
    const char* const texts[] = {
        "ylz(z_hz)", "ylz(z_hz)+1", "ylz(z_kd)*100+ylz(z_hz)", "ylz(zqs)", "ylz(z_num1)", "ylz(ylz(z_hz))",
        "z_num1yl_toall", "z_num1yl_toall+z_num2yl_toall", "z_num3wsyl_toall", "z_num2wsyl_toall*2",
        "f_num1yl_toall", "z_ylhz", "ylz(z_hz)", "z_hz", "z_num2", "z_kd-z_num3", "z_dxqdshe+z_dzxqzshe",
        "z_jsgs*10+z_zsgs", "z_ac", "z_jjgs", "z_wzgs", "z_cmgs", "z_twycgs", "10/(z_num2-3)", "ylz(z_num3)"};
    for (const game& g : {game{"database/basedata0.rec", 3, 0, 9, 0}, game{"database/basedata2.rec", 6, 1, 33, 1}}) {
        SCOPED_TRACE(g.history);
        load(g.history, g.positions, g.lo, g.hi, g.extras);
        const std::int32_t count = working_draw_data.RecordCount();
        // the last 300 draws, some twice, and some numbers no draw has
        std::vector<combination_entry> candidates;
        for (std::int32_t r = count - 299; r <= count; ++r) {
            combination_entry c{};
            for (int p = 1; p <= position_count; ++p)
                c[static_cast<std::size_t>(p - 1)] = static_cast<std::uint8_t>(working_draw_data.Record(r).fields[static_cast<std::size_t>(p)]);
            candidates.push_back(c);
            if (r % 7 == 0) candidates.push_back(c);
            if (r % 11 == 0) {
                c[0] = static_cast<std::uint8_t>(g.hi + 1 + r % 50);
                candidates.push_back(c);
            }
        }
        std::vector<formula_handle> formulas;
        std::vector<std::vector<outcome>> expected;
        for (const char* text : texts) {
            formulas.push_back(formula_compiler.Compile(text));
            ASSERT_NE(formulas.back(), nullptr) << text;
            std::vector<outcome>& e = expected.emplace_back();
            for (const combination_entry& c : candidates) {
                working_draw_data.Append();
                working_draw_data.SetFieldValue(0, candidate_issue);
                for (int p = 1; p <= position_count; ++p)
                    working_draw_data.SetFieldValue(p, c[static_cast<std::size_t>(p - 1)]);
                e.push_back(at_cursor(*formulas.back()));
                working_draw_data.SetRecordCount(count);
            }
        }
        {
            const candidate_batch batch(candidates);
            for (std::size_t q = 0; q < formulas.size(); ++q) {
                const candidate_results got = batch.evaluate(*formulas[q]);
                ASSERT_EQ(got.values.size(), candidates.size()) << texts[q];
                ASSERT_EQ(got.failed.size(), got.errors.size()) << texts[q];
                const std::vector<outcome> outcomes = outcomes_of(got);
                int mismatches = 0;
                for (std::size_t i = 0; i < candidates.size() && mismatches < 3; ++i) {
                    const outcome& o = outcomes[i];
                    if (!(o == expected[q][i])) ++mismatches;
                    EXPECT_EQ(o, expected[q][i]) << texts[q] << " for candidate " << i;
                }
            }
        }
        EXPECT_EQ(working_draw_data.RecordCount(), count);
    }
}

// Every entry of the shipped collection of a game over its last 1,000 draws:
// a "[q]" code as the interpreter gives it record by record, a compiled one
// as evaluate_formula does, over a column and over the draws as candidates.
TEST_F(formula_columns_test, every_shipped_collection_entry_agrees) {
    struct game {
        const char* history;
        const char* collection;
        int positions, lo, hi, extras;
    };
    for (const game& g : {game{"database/basedata0.rec", "database/syszbcollect_p30.zbc", 3, 0, 9, 0},
                          game{"database/basedata1.rec", "database/syszbcollect_p30.zbc", 3, 0, 9, 0},
                          game{"database/basedata2.rec", "database/syszbcollect_p61.zbc", 6, 1, 33, 1}}) {
        SCOPED_TRACE(g.history);
        load(g.history, g.positions, g.lo, g.hi, g.extras);
        std::vector<tzbcollect_node> groups;
        parse_collection(gbk_to_utf8(test::file_bytes(test::shipped_file(g.collection))), groups);
        const std::int32_t last = working_draw_data.RecordCount();
        const std::int32_t first = last - 999;
        std::vector<combination_entry> candidates(100);
        for (std::size_t i = 0; i < candidates.size(); ++i)
            for (int p = 1; p <= position_count; ++p)
                candidates[i][static_cast<std::size_t>(p - 1)] = static_cast<std::uint8_t>(
                    working_draw_data.Record(last - static_cast<std::int32_t>(i)).fields[static_cast<std::size_t>(p)]);
        std::size_t interpreted = 0;
        std::size_t compiled = 0;
        for (const tzbcollect_node& group : groups)
            for (const tzbcollect_node_data_type& e : group.entries) {
                if (e.code.starts_with("[q]")) {
                    expect_q_column_agrees(e.code.substr(3), first, last);
                    ++interpreted;
                    continue;
                }
                formula_handle f = formula_compiler.Compile(e.code);
                ASSERT_NE(f, nullptr) << e.code;
                expect_column_agrees(*f, e.code, first, last);
                expect_batch_agrees(*f, e.code, candidates);
                ++compiled;
            }
        EXPECT_GT(interpreted, 50u);
        EXPECT_GT(compiled, 50u);
    }
}

// "[q]" texts over a column, worked by hand on four draws: left to right
// without precedence, offsets, functions, unknown names, a failing text and
// a record that raises.
TEST_F(formula_columns_test, q_texts_over_a_column) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 5, 0}});
    const std::pair<const char*, std::vector<std::int32_t>> cases[] = {
        {"z_num1*10+z_num2", {12, 45, 78, 15}},
        {"2+3*4", {20, 20, 20, 20}},
        {"[-1]z_num1+z_num3", {4, 7, 13, 7}},     // the previous draw's first number, record 1 itself
        {"[1]z_num1-(z_num2*2)", {0, -3, -15, -9}},  // the next draw's, the last record itself
        {"getzf(xh21)", {3, 6, 6, 9}},            // xh21 3 9 15 6, 0 before record 1
        {"z_num2yl", {0, 1, 2, 1}},
        {"max(z_num1,z_num3)+abs(0-z_num2)", {5, 11, 17, 6}},
        {"nosuchcode", {-999, -999, -999, -999}},
        {"(z_num1>3)&(z_num3<9) rest", {0, 1, 0, 0}},
        // ref: the formula that many records back, clamped at both ends
        {"ref(z_num1,1)", {1, 1, 4, 7}},
        {"ref(z_num1,0-1)+z_num2", {6, 12, 9, 6}},
        {"ref(z_num3,z_num1)", {3, 3, 3, 9}},
        {"[1]ref(z_num1,1)", {1, 4, 7, 7}},
        // if: the second argument where the first is not 0, else the last;
        // 0 for a missing second argument
        {"if(z_num1>3,z_num2,z_num3)", {3, 5, 8, 0}},
        {"if(z_num2)", {2, 5, 8, 5}},
        {"if(z_num1-1,z_num3)", {3, 0, 0, 0}},
        // mid: the value nearest the mean, the first of equally near ones
        {"mid(z_num1,z_num2,z_num3)", {2, 5, 8, 1}},
        {"mid(z_num1,z_num3)", {1, 4, 7, 1}},
        // z_num2 2 5 8 5: omissions 0 1 2 1, amplitudes 2 3 3 3
        {"getylzzf(z_num2)", {0, 1, 1, 1}},
        {"getzfylz(z_num2)", {0, 1, 0, 0}},
    };
    for (const auto& [text, values] : cases) {
        working_draw_data.SetRecNo(2);
        const tgs_column got = evaluate_tgs_column(text, 1, 4);
        EXPECT_EQ(got.values, values) << text;
        EXPECT_FALSE(got.failed) << text;
        EXPECT_EQ(working_draw_data.RecNo(), 2) << text;
        expect_q_column_agrees(text, 1, 4);
    }
    // a text that fails fails at the first record
    working_draw_data.SetRecNo(2);
    const tgs_column failing = evaluate_tgs_column("z_num1+", 1, 4);
    EXPECT_TRUE(failing.failed);
    EXPECT_TRUE(failing.values.empty());
    // 10/(z_num2-5): -3 at record 1, a division by zero at record 2
    EXPECT_THROW(evaluate_tgs_column("10/(z_num2-5)", 1, 4), zero_divide_error);
    EXPECT_EQ(evaluate_tgs_column("10/(z_num2-5)", 1, 1).values, std::vector<std::int32_t>{-3});
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    // every argument of if is evaluated, the one not taken too; a count of
    // ref with no negative; a 31st value of mid
    std::string mid31 = "mid(1";
    for (int i = 0; i < 30; ++i) mid31 += ",z_num1";
    mid31 += ")";
    for (const std::string& text : {std::string("if(1,2,10/(z_num2-5))"), std::string("ref(z_num1,0-2147483647-1)"),
                                    std::string("ref(10/(z_num2-5),0-1)"), mid31}) {
        working_draw_data.SetRecNo(2);
        EXPECT_THROW(evaluate_tgs_column(text, 1, 4), error) << text;
        EXPECT_EQ(working_draw_data.RecNo(), 2) << text;
        expect_q_column_agrees(text, 1, 4);
    }
    EXPECT_THROW(evaluate_tgs_column(mid31, 1, 1), range_error);
    EXPECT_EQ(evaluate_tgs_column("if(1,2,10/(z_num2-5))", 1, 1).values, std::vector<std::int32_t>{2});
    // 10/(z_num2-5) raises at records 2 and 4: a record back from 1, 2 and 4
    // reads 1, 1 and 3
    EXPECT_EQ(evaluate_tgs_column("ref(10/(z_num2-5),1)", 1, 2).values, (std::vector<std::int32_t>{-3, -3}));
    EXPECT_EQ(evaluate_tgs_column("ref(10/(z_num2-5),1)", 4, 4).values, std::vector<std::int32_t>{3});
    EXPECT_THROW(evaluate_tgs_column("ref(10/(z_num2-5),1)", 1, 4), zero_divide_error);
    expect_q_column_agrees("ref(10/(z_num2-5),1)", 1, 4);
    // the range of values takes the column
    const tgs_max_min range = tgs_formula_max_min("[q]z_num1*10+z_num2", 2, 9);
    EXPECT_EQ(range.maximum, 78);
    EXPECT_EQ(range.minimum, 15);
}

// "[q]" arithmetic over a column at the edges of 32 bits: a number written in
// the text as one factor or term for all records, line sums and differences
// read from the packed fields. The first record that overflows decides, as
// record by record; the records before it give their values.
TEST_F(formula_columns_test, q_arithmetic_at_the_edges_of_32_bits) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 5, 0}});
    struct edge {
        const char* text;
        std::vector<std::int32_t> before;  // the values up to the first overflow
    };
    const edge edges[] = {
        {"z_num1*1000000000", {1000000000}},          // 4e9 at record 2
        {"0-2147483647-z_num1", {-2147483647 - 1}},   // the least value, then -2147483651 at record 2
        {"z_num2*429496729", {858993458, 2147483645}},  // 8 * 429496729 overflows at record 3
        {"z_hz*143165577", {858993462}},                // 15 is the least sum that overflows, at record 2
        {"z_num3+2147483645", {}},                    // 3 + 2147483645 overflows at record 1
        {"z_num1*0+2147483647", {2147483647, 2147483647, 2147483647, 2147483647}},
        {"0-2147483647-z_num2+z_num2", {}},           // -2147483647 - 2 overflows at record 1
    };
    for (const edge& e : edges) {
        working_draw_data.SetRecNo(3);
        const bool overflows = e.before.size() < 4;
        if (overflows) {
            EXPECT_THROW(evaluate_tgs_column(e.text, 1, 4), overflow_error) << e.text;
            // up to the first record that overflows, and that record alone
            const auto at = static_cast<std::int32_t>(e.before.size()) + 1;
            EXPECT_THROW(evaluate_tgs_column(e.text, 1, at), overflow_error) << e.text;
            EXPECT_THROW(evaluate_tgs_column(e.text, at, at), overflow_error) << e.text;
            if (!e.before.empty()) {
                EXPECT_EQ(evaluate_tgs_column(e.text, 1, static_cast<std::int32_t>(e.before.size())).values, e.before)
                    << e.text;
            }
        } else {
            EXPECT_EQ(evaluate_tgs_column(e.text, 1, 4).values, e.before) << e.text;
        }
        EXPECT_EQ(working_draw_data.RecNo(), 3) << e.text;
        expect_q_column_agrees(e.text, 1, 4);
    }

    // line sums and differences of the fields themselves
    set_draws({{2000000000, 147483647, 5}, {2000000000, 147483648, 5}, {-2000000000, 147483649, 5}});
    EXPECT_EQ(evaluate_tgs_column("xh21", 1, 1).values, std::vector<std::int32_t>{2147483647});
    EXPECT_THROW(evaluate_tgs_column("xh21", 1, 3), overflow_error);
    EXPECT_THROW(evaluate_tgs_column("xc21", 1, 3), overflow_error);  // 147483649 + 2000000000 at record 3
    EXPECT_EQ(evaluate_tgs_column("xc21", 1, 2).values, (std::vector<std::int32_t>{-1852516353, -1852516352}));
    EXPECT_EQ(evaluate_tgs_column("xh32", 1, 3).values, (std::vector<std::int32_t>{147483652, 147483653, 147483654}));
    for (const char* text : {"xh21", "xc21", "xh32", "xc31+xh21"}) expect_q_column_agrees(text, 1, 3);
}

// A batch of tickets after three draws, worked by hand: the listed numbers'
// matches, their sum, and the omissions counted from the ticket (record 4).
// The first ticket holds 33, the highest number listed, and 33 listed twice
// counts twice; 34 was never drawn, so its omission is the record number.
TEST_F(formula_columns_test, a_ticket_holding_the_highest_listed_number_counts_it) {
    use_game(6, 1, 33, 1);
    set_draws({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {1, 13, 14, 15, 16, 33}});
    const std::vector<combination_entry> tickets = {
        {5, 9, 17, 20, 25, 33}, {1, 2, 3, 4, 5, 6}, {10, 11, 12, 13, 14, 15}};
    struct batch_case {
        const char* formula;
        std::vector<std::int32_t> values;
    };
    const batch_case cases[] = {
        {"e_hmzh(0,1,9,33)", {2, 1, 0}},
        {"e_hmzh(1,1,9,33)", {42, 1, 0}},
        {"e_hmzh(0,33,33)", {2, 0, 0}},
        {"e_hmzh(1,33)", {33, 0, 0}},
        // omissions of 1, 9 and 33: 1+0+0, 0+2+1, 1+2+1
        {"e_hmzh(2,1,9,33)", {1, 3, 4}},
        // their means, rounded: 1/3, 3/3, 4/3
        {"e_hmzh(3,1,9,33)", {0, 1, 1}},
        {"e_hmzh(2,34)", {4, 4, 4}},
        // tails 3 and 5: ticket 1 holds 5 and 25 (tail 5) and 33 (tail 3),
        // the others one of each
        {"e_whzh(0,0,3,5)", {3, 2, 2}},
        {"e_whzh(0,1,3,5)", {2, 2, 2}},
        // tails 7 and 9: on ticket 1 (17, 9), else last in record 2 (7, 9)
        {"e_whzh(2,0,7,9)", {0, 4, 4}},
        {"e_whzh(3,1,7,9)", {0, 2, 2}},
    };
    for (const batch_case& c : cases) {
        formula_handle f = formula_compiler.Compile(c.formula);
        ASSERT_NE(f, nullptr) << c.formula;
        EXPECT_EQ(evaluate_candidates(*f, tickets).values, c.values) << c.formula;
    }
}

// A number (and a tail) last drawn in the first draw: its omission counts
// back to draw 1, one less than a number never drawn. Three draws written by
// hand, the tickets standing in record 4, worked by hand from the functions'
// definitions: e_hmzh/e_whzh modes 2 and 3 count back from the ticket (4 -
// 1 = 3 for draw 1, 4 for never), e_ylz from the draw before it (4 - 1 - 1 =
// 2 for draw 1, 3 for never); mode 3 is the sum divided by the count, plus
// 0.5, truncated.
TEST_F(formula_columns_test, a_number_last_drawn_in_the_first_draw_is_counted_back_to_it) {
    struct batch_case {
        const char* formula;
        std::vector<std::int32_t> values;
    };
    struct game_case {
        const char* name;
        int positions, lo, hi, extras;
        std::vector<std::vector<std::int32_t>> draws;
        std::vector<combination_entry> tickets;
        std::vector<batch_case> cases;
    };
    const game_case games[] = {
        {"福彩3D",
         3,
         0,
         9,
         0,
         // 1, 2 and 3 are drawn in draw 1 only, 4 last in draw 3, 0 and 9 never
         {{1, 2, 3}, {4, 5, 6}, {4, 7, 8}},
         {{2, 0, 9}, {0, 9, 9}, {3, 3, 1}},
         {
             {"e_hmzh(2,2)", {0, 3, 3}},
             // 2 and 4: 0+1, 3+1, 3+1, halved and rounded
             {"e_hmzh(3,2,4)", {1, 2, 2}},
             {"e_hmzh(2,2,0)", {0, 3, 7}},
             {"e_whzh(2,0,3)", {3, 3, 0}},
             {"e_whzh(3,1,1)", {3, 3, 0}},
             // omissions before the ticket: 2 -> 2, 0 and 9 -> 3; 3 and 1 -> 2
             {"e_ylz(1,2,2)", {2, 0, 7}},
             {"e_ylz(0,3,3)", {2, 3, 0}},
         }},
        {"双色球",
         6,
         1,
         33,
         1,
         // 02 12 22 30 31 33 and the tail 2 in draw 1 only
         {{2, 12, 22, 30, 31, 33, 1}, {1, 3, 4, 5, 6, 7, 2}, {8, 9, 10, 11, 13, 14, 3}},
         {{2, 15, 16, 17, 18, 19}, {15, 16, 17, 18, 19, 20}, {22, 23, 24, 25, 26, 27}},
         {
             {"e_hmzh(2,2)", {0, 3, 3}},
             // 02, 33 (draw 1) and 20 (never): 0+3+4, 3+3+0, 3+3+4
             {"e_hmzh(2,2,33,20)", {7, 6, 10}},
             {"e_hmzh(3,2,33,20)", {2, 2, 3}},
             // tail 2: held by 02 and 22; else last in draw 1
             {"e_whzh(2,0,2)", {0, 3, 0}},
             {"e_whzh(3,1,2)", {0, 3, 0}},
             // 02 and 22 -> 2, the others never drawn -> 3
             {"e_ylz(1,2,2)", {2, 0, 22}},
             {"e_ylz(0,3,3)", {5, 6, 5}},
         }},
    };
    for (const game_case& g : games) {
        SCOPED_TRACE(g.name);
        use_game(g.positions, g.lo, g.hi, g.extras);
        working_draw_data.Clear(false);
        std::int32_t issue = 0;
        for (const auto& numbers : g.draws) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, ++issue);
            for (std::size_t i = 0; i < numbers.size(); ++i)
                working_draw_data.SetFieldValue(static_cast<int>(i + 1), numbers[i]);
        }
        working_draw_data.Last();
        for (const batch_case& c : g.cases) {
            formula_handle f = formula_compiler.Compile(c.formula);
            ASSERT_NE(f, nullptr) << c.formula;
            EXPECT_EQ(evaluate_candidates(*f, g.tickets).values, c.values) << c.formula;
        }
    }
}

// A draw rewritten in place is read again by the next column, whichever
// draw and field it is, and the draws around it keep their values; a draw
// added after is read too. Five draws written by hand, the sums worked out.
TEST_F(formula_columns_test, a_draw_rewritten_in_place_is_read_again_by_the_next_column) {
    use_game(3, 0, 9);
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 1, 2}, {3, 4, 5}});
    const auto column = [](const char* text) {
        formula_handle f = formula_compiler.Compile(text);
        EXPECT_NE(f, nullptr) << text;
        return f ? evaluate_column(*f, 1, working_draw_data.RecordCount()) : std::vector<std::int32_t>{};
    };
    const auto rewrite = [](std::int32_t r, int field, std::int32_t v) {
        working_draw_data.SetRecNo(r);
        working_draw_data.SetFieldValue(field, v);
    };
    ASSERT_EQ(column("z_num1"), (std::vector<std::int32_t>{1, 4, 7, 0, 3}));
    ASSERT_EQ(column("z_hz"), (std::vector<std::int32_t>{6, 15, 24, 3, 12}));
    rewrite(3, 1, 2);  // a draw in the middle: 2 8 9
    EXPECT_EQ(column("z_num1"), (std::vector<std::int32_t>{1, 4, 2, 0, 3}));
    EXPECT_EQ(column("z_hz"), (std::vector<std::int32_t>{6, 15, 19, 3, 12}));
    rewrite(2, 3, 0);  // the last position of another: 4 5 0
    EXPECT_EQ(column("z_num3"), (std::vector<std::int32_t>{3, 0, 9, 2, 5}));
    EXPECT_EQ(column("z_hz"), (std::vector<std::int32_t>{6, 9, 19, 3, 12}));
    rewrite(1, 2, 9);  // the first draw: 1 9 3
    rewrite(5, 1, 9);  // and the last: 9 4 5
    EXPECT_EQ(column("z_hz"), (std::vector<std::int32_t>{13, 9, 19, 3, 18}));
    EXPECT_EQ(column("z_num2"), (std::vector<std::int32_t>{9, 5, 8, 1, 4}));
    working_draw_data.Last();
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 6);
    for (int p = 1; p <= 3; ++p) working_draw_data.SetFieldValue(p, 6);
    EXPECT_EQ(column("z_hz"), (std::vector<std::int32_t>{13, 9, 19, 3, 18, 18}));
    rewrite(4, 1, 8);  // after the one added: 8 1 2
    EXPECT_EQ(column("z_hz"), (std::vector<std::int32_t>{13, 9, 19, 11, 18, 18}));
}

// e_hmzh and e_whzh in every mode over tickets standing after the whole real
// history, against a plain loop written from their definition: matches per
// position and listed value, tails marked once, omissions walked back from
// the ticket record by record. Two batches share their tables, as the
// batches of a filter run do. The lists hold repeats, values no draw holds
// and the highest number of the game.
class list_functions_test : public formula_columns_test {
protected:
    using numbers = std::vector<std::int32_t>;

    static bool holds(const numbers& draw, std::int32_t v, bool tails) {
        for (std::int32_t x : draw)
            if ((tails ? x % 10 : x) == v) return true;
        return false;
    }

    // The value at a ticket standing in the record after the history.
    static std::int32_t expected(const std::vector<numbers>& history, const numbers& ticket, bool tails,
                                 std::int32_t mode, std::int32_t distinct, const numbers& listed) {
        std::int64_t total = 0;
        if (mode == 0 || mode == 1) {
            if (tails && distinct == 1) {
                for (std::int32_t d : listed)
                    if (holds(ticket, d, true)) total += mode == 0 ? 1 : d;
            } else {
                for (std::int32_t x : ticket)
                    for (std::int32_t g : listed)
                        if ((tails ? x % 10 : x) == g) total += mode == 0 ? 1 : g;
            }
            return static_cast<std::int32_t>(total);
        }
        const auto ticket_record = static_cast<std::int32_t>(history.size()) + 1;
        for (std::int32_t g : listed) {
            std::int32_t omission = 0;
            for (std::int32_t r = ticket_record; r >= 1; --r) {
                const numbers& draw = r == ticket_record ? ticket : history[static_cast<std::size_t>(r - 1)];
                if (holds(draw, g, tails)) break;
                ++omission;
            }
            total += omission;
        }
        if (mode == 2) return static_cast<std::int32_t>(total);
        const auto m = static_cast<double>(listed.size());
        return static_cast<std::int32_t>(static_cast<double>(total) / m + 0.5);
    }

    // name(first..., listed...), a value below 0 written as 0-v
    static std::string call_text(const char* name, const numbers& first, const numbers& listed) {
        std::string text(name);
        text.append("(");
        for (std::size_t i = 0; i < first.size(); ++i) text.append(i == 0 ? "" : ",").append(std::to_string(first[i]));
        for (std::int32_t g : listed) {
            text.append(",");
            if (g < 0) text.append("0-");
            text.append(std::to_string(g < 0 ? -g : g));
        }
        return text.append(")");
    }

    void expect_plain_loop_counts(const std::vector<combination_entry>& tickets, const std::vector<numbers>& number_lists,
                                  const std::vector<numbers>& tail_lists) {
        const std::int32_t count = working_draw_data.RecordCount();
        std::vector<numbers> history;
        for (std::int32_t r = 1; r <= count; ++r) {
            numbers d;
            for (int p = 1; p <= position_count; ++p) d.push_back(working_draw_data.Record(r).fields[static_cast<std::size_t>(p)]);
            history.push_back(d);
        }
        std::vector<numbers> ticket_numbers;
        for (const combination_entry& t : tickets) ticket_numbers.emplace_back(t.begin(), t.begin() + position_count);
        const std::size_t half = tickets.size() / 2;
        const std::vector<combination_entry> first(tickets.begin(), tickets.begin() + static_cast<std::ptrdiff_t>(half));
        const std::vector<combination_entry> second(tickets.begin() + static_cast<std::ptrdiff_t>(half), tickets.end());

        auto check = [&](const std::string& text, bool tails, std::int32_t mode, std::int32_t distinct,
                         const numbers& listed) {
            formula_handle f = formula_compiler.Compile(text);
            ASSERT_NE(f, nullptr) << text;
            batch_tables shared;
            std::vector<std::int32_t> got;
            {
                candidate_batch batch(first, &shared);
                const candidate_results a = batch.evaluate(*f);
                ASSERT_TRUE(a.failed.empty()) << text;
                batch.refill(second);
                const candidate_results b = batch.evaluate(*f);
                ASSERT_TRUE(b.failed.empty()) << text;
                got = a.values;
                got.insert(got.end(), b.values.begin(), b.values.end());
            }
            ASSERT_EQ(working_draw_data.RecordCount(), count) << text;
            int wrong = 0;
            for (std::size_t i = 0; i < tickets.size() && wrong < 3; ++i) {
                const std::int32_t want = expected(history, ticket_numbers[i], tails, mode, distinct, listed);
                if (got[i] != want) ++wrong;
                EXPECT_EQ(got[i], want) << text << " for ticket " << i;
            }
        };
        for (std::int32_t mode = 0; mode <= 3; ++mode) {
            for (const numbers& listed : number_lists)
                check(call_text("e_hmzh", {mode}, listed), false, mode, 0, listed);
            for (std::int32_t distinct = 0; distinct <= 1; ++distinct)
                for (const numbers& listed : tail_lists) {
                    // with distinct 1 a listed digit outside 0..9 is a fault of its own
                    const bool digits = std::all_of(listed.begin(), listed.end(), [](std::int32_t d) { return d >= 0 && d <= 9; });
                    if (distinct == 1 && mode <= 1 && !digits) continue;
                    check(call_text("e_whzh", {mode, distinct}, listed), true, mode, distinct, listed);
                }
        }
    }
};

TEST_F(list_functions_test, number_and_tail_lists_count_as_a_plain_loop_on_the_ssq_history) {
    load("database/basedata2.rec", 6, 1, 33, 1);
    std::vector<combination_entry> tickets = {
        {1, 2, 3, 4, 5, 6}, {28, 29, 30, 31, 32, 33}, {1, 10, 20, 30, 31, 33}, {3, 13, 23, 33, 8, 9}};
    // the last draws again, and tickets of six distinct reds
    for (std::int32_t r = working_draw_data.RecordCount() - 19; r <= working_draw_data.RecordCount(); ++r) {
        combination_entry t{};
        for (int p = 1; p <= 6; ++p)
            t[static_cast<std::size_t>(p - 1)] = static_cast<std::uint8_t>(working_draw_data.Record(r).fields[static_cast<std::size_t>(p)]);
        tickets.push_back(t);
    }
    std::mt19937 random(105);
    while (tickets.size() < 300) {
        std::vector<std::uint8_t> reds(33);
        std::iota(reds.begin(), reds.end(), std::uint8_t{1});
        std::shuffle(reds.begin(), reds.end(), random);
        std::sort(reds.begin(), reds.begin() + 6);
        combination_entry t{};
        std::copy(reds.begin(), reds.begin() + 6, t.begin());
        tickets.push_back(t);
    }
    expect_plain_loop_counts(tickets, {{1, 2, 3}, {5, 10, 15, 20}, {33}, {33, 1, 33}, {0, 34, -1}, {7, 7, 7}},
                             {{0, 1, 2, 3}, {9}, {3, 3}, {0}, {12, -3}});
}

TEST_F(list_functions_test, number_and_tail_lists_count_as_a_plain_loop_on_the_fc3d_history) {
    load("database/basedata0.rec", 3, 0, 9, 0);
    // every ticket: repeated digits, 0 and 9 included
    std::vector<combination_entry> tickets;
    for (std::uint8_t a = 0; a <= 9; ++a)
        for (std::uint8_t b = 0; b <= 9; ++b)
            for (std::uint8_t c = 0; c <= 9; ++c) tickets.push_back({a, b, c});
    expect_plain_loop_counts(tickets, {{1, 2, 3}, {9}, {9, 0, 9}, {10, -1}, {0}, {3, 3}},
                             {{0, 1, 2, 3}, {9}, {3, 3}, {0}, {12, -3}});
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

// e_cs(p, low, high) over batches of tickets, as the filter, the condition
// door and a set load ask for it: each number of a ticket standing after the
// history is counted over the ticket itself and the p - 1 draws before it.
// Held against a plain count of the history in the test, for windows under,
// at and over 64 draws, over the whole history and past it, and for windows
// of no draw, on every ticket of 双色球 and of 福彩3D.
class occurrence_counts_test : public formula_columns_test {
protected:
    using numbers = std::vector<std::int32_t>;

    // The calls: the issue's three slow ones, windows around 64, the whole
    // history, no draw, and windows that change with the ticket.
    static std::vector<std::string> calls(std::int32_t draws) {
        return {"e_cs(1,1,1)",       "e_cs(10,1,2)",    "e_cs(63,8,12)",   "e_cs(64,12,14)",
                "e_cs(65,10,13)",    "e_cs(500,85,95)", "e_cs(100000,630,660)",
                "e_cs(" + std::to_string(draws) + ",0,9999)", "e_cs(" + std::to_string(draws + 1) + ",300,700)",
                "e_cs(0,0,0)",       "e_cs(0-3,0,1)",   "e_cs(z_num1*40,1,30)", "e_cs(200,z_num1,z_num2+10)"};
    }

    // What the call gives a ticket: p, low and high as the ticket makes them.
    struct call_values {
        std::int64_t p, low, high;
    };
    static call_values values_of(const std::string& call, const numbers& t) {
        if (call == "e_cs(z_num1*40,1,30)") return {t[0] * 40, 1, 30};
        if (call == "e_cs(200,z_num1,z_num2+10)") return {200, t[0], t[1] + 10};
        call_values v{};
        const std::string args = call.substr(5, call.size() - 6);
        const std::size_t a = args.find(','), b = args.rfind(',');
        std::string p = args.substr(0, a);
        v.p = p.starts_with("0-") ? -std::stoll(p.substr(2)) : std::stoll(p);
        v.low = std::stoll(args.substr(a + 1, b - a - 1));
        v.high = std::stoll(args.substr(b + 1));
        return v;
    }

    // Each number's count over the last w draws of the history, counted draw by draw.
    static std::vector<std::int64_t> window_counts(const std::vector<numbers>& history, std::int64_t w) {
        std::vector<std::int64_t> counts(50, 0);
        const std::int64_t n = static_cast<std::int64_t>(history.size());
        for (std::int64_t r = std::max<std::int64_t>(0, n - w); r < n; ++r)
            for (std::int32_t x : history[static_cast<std::size_t>(r)]) ++counts[static_cast<std::size_t>(x)];
        return counts;
    }

    static void expect_plain_counts(const std::vector<combination_entry>& tickets) {
        const std::int32_t count = working_draw_data.RecordCount();
        std::vector<numbers> history;
        for (std::int32_t r = 1; r <= count; ++r) {
            numbers d;
            for (int p = 1; p <= position_count; ++p) d.push_back(working_draw_data.Record(r).fields[static_cast<std::size_t>(p)]);
            history.push_back(d);
        }
        std::map<std::int64_t, std::vector<std::int64_t>> before;  // by window length
        auto expected = [&](const std::string& call, const combination_entry& e) {
            const numbers t(e.begin(), e.begin() + position_count);
            const call_values v = values_of(call, t);
            const std::vector<std::int64_t>* h = nullptr;
            if (v.p >= 1) {
                auto it = before.find(v.p - 1);
                if (it == before.end()) it = before.emplace(v.p - 1, window_counts(history, v.p - 1)).first;
                h = &it->second;
            }
            std::int32_t n = 0;
            for (std::int32_t x : t) {
                // a window of no draw counts not even the ticket
                const std::int64_t c = h == nullptr ? 0 : (*h)[static_cast<std::size_t>(x)] + std::count(t.begin(), t.end(), x);
                if (c >= v.low && c <= v.high) ++n;
            }
            return n;
        };
        for (const std::string& call : calls(count)) {
            formula_handle f = formula_compiler.Compile(call);
            ASSERT_NE(f, nullptr) << call;
            // batches of 4,096 refilled in turn over tables they share, as a run does
            constexpr std::size_t stretch = 4096;
            batch_tables shared;
            std::vector<std::int32_t> got;
            got.reserve(tickets.size());
            {
                std::unique_ptr<candidate_batch> batch;
                for (std::size_t first = 0; first < tickets.size(); first += stretch) {
                    const std::span<const combination_entry> chunk(tickets.data() + first,
                                                                   std::min(stretch, tickets.size() - first));
                    if (batch)
                        batch->refill(chunk);
                    else
                        batch = std::make_unique<candidate_batch>(chunk, &shared);
                    const candidate_results r = batch->evaluate(*f);
                    ASSERT_TRUE(r.failed.empty()) << call;
                    got.insert(got.end(), r.values.begin(), r.values.end());
                }
            }
            ASSERT_EQ(working_draw_data.RecordCount(), count) << call;
            int wrong = 0;
            for (std::size_t i = 0; i < tickets.size() && wrong < 3; ++i) {
                const std::int32_t want = expected(call, tickets[i]);
                if (got[i] != want) ++wrong;
                EXPECT_EQ(got[i], want) << call << " for ticket " << i;
            }
            // one ticket at a time on the record after the history, as a
            // ticket the batch cannot judge is: the same counts
            for (std::size_t i = 0; i < tickets.size(); i += tickets.size() / 97 + 1) {
                working_draw_data.Append();
                working_draw_data.SetFieldValue(0, candidate_issue);
                for (int p = 1; p <= position_count; ++p)
                    working_draw_data.SetFieldValue(p, tickets[i][static_cast<std::size_t>(p - 1)]);
                const outcome o = at_cursor(*f);
                working_draw_data.SetRecordCount(count);
                EXPECT_EQ(o, (outcome{expected(call, tickets[i]), std::nullopt})) << call << " alone, ticket " << i;
            }
        }
    }
};

TEST_F(occurrence_counts_test, every_ssq_ticket_counts_as_a_plain_count_of_the_history) {
    load("database/basedata2.rec", 6, 1, 33, 1);
    std::vector<combination_entry> tickets;
    tickets.reserve(1107568);
    for (std::uint8_t a = 1; a <= 28; ++a)
        for (std::uint8_t b = a + 1; b <= 29; ++b)
            for (std::uint8_t c = b + 1; c <= 30; ++c)
                for (std::uint8_t d = c + 1; d <= 31; ++d)
                    for (std::uint8_t e = d + 1; e <= 32; ++e)
                        for (std::uint8_t f = e + 1; f <= 33; ++f) tickets.push_back({a, b, c, d, e, f});
    ASSERT_EQ(tickets.size(), 1107568u);
    expect_plain_counts(tickets);
}

TEST_F(occurrence_counts_test, every_fc3d_ticket_counts_as_a_plain_count_of_the_history) {
    load("database/basedata0.rec", 3, 0, 9, 0);
    // every ticket, those repeating a digit (112, 999) among them, then the
    // tickets that repeat none alone, in batches of their own
    std::vector<combination_entry> tickets, distinct;
    for (std::uint8_t a = 0; a <= 9; ++a)
        for (std::uint8_t b = 0; b <= 9; ++b)
            for (std::uint8_t c = 0; c <= 9; ++c) {
                tickets.push_back({a, b, c});
                if (a != b && b != c && a != c) distinct.push_back({a, b, c});
            }
    expect_plain_counts(tickets);
    expect_plain_counts(distinct);
}

// A batch where a single ticket repeats a digit, or whose only ticket does,
// counts that ticket's repeats: the table of tickets that repeat nothing
// must not serve it.
TEST_F(occurrence_counts_test, small_batches_with_one_repeating_ticket_count_its_repeats) {
    load("database/basedata0.rec", 3, 0, 9, 0);
    expect_plain_counts({{1, 1, 2}, {3, 4, 5}});
    expect_plain_counts({{7, 7, 7}});
    expect_plain_counts({{3, 4, 5}, {0, 9, 9}});
    // by hand, a window of the ticket alone: 1 1 2 holds 1 twice and 2 once,
    // so only its 2 is counted once; 3 4 5 counts all three; 7 7 7 three times
    auto batch_values = [](const std::string& call, const std::vector<combination_entry>& tickets) {
        formula_handle f = formula_compiler.Compile(call);
        EXPECT_NE(f, nullptr) << call;
        if (f == nullptr) return std::vector<std::int32_t>{};
        batch_tables shared;
        candidate_batch batch(tickets, &shared);
        const candidate_results r = batch.evaluate(*f);
        EXPECT_TRUE(r.failed.empty()) << call;
        return r.values;
    };
    EXPECT_EQ(batch_values("e_cs(1,1,1)", {{1, 1, 2}, {3, 4, 5}}), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(batch_values("e_cs(1,2,2)", {{1, 1, 2}, {3, 4, 5}}), (std::vector<std::int32_t>{2, 0}));
    EXPECT_EQ(batch_values("e_cs(1,1,1)", {{7, 7, 7}}), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(batch_values("e_cs(1,3,3)", {{7, 7, 7}}), (std::vector<std::int32_t>{3}));
}

// A draw rewritten between two runs is counted as it now reads by the next
// run's batches and by a ticket judged alone; a number outside 0..49 in the
// window fails every ticket of the batch with the range error a ticket
// judged alone raises.
TEST_F(occurrence_counts_test, a_rewritten_draw_is_counted_as_it_now_reads) {
    use_game(3, 0, 9, 0);
    set_draws({{1, 2, 3}, {1, 4, 5}, {1, 6, 7}});
    for (int k = 0; k < 100; ++k) {
        // 100 draws of 8 8 8 after them: windows over 64 draws
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, 3000 + k);
        for (int p = 1; p <= 3; ++p) working_draw_data.SetFieldValue(p, 8);
    }
    formula_handle f = formula_compiler.Compile("e_cs(1000,2,2)");
    ASSERT_NE(f, nullptr);
    const std::vector<combination_entry> tickets = {{1, 2, 9}, {1, 1, 0}, {9, 0, 5}};
    auto alone = [&] {
        std::vector<std::int32_t> values;
        for (const combination_entry& t : tickets) {
            working_draw_data.Append();
            for (int p = 1; p <= 3; ++p) working_draw_data.SetFieldValue(p, t[static_cast<std::size_t>(p - 1)]);
            values.push_back(evaluate_formula(*f));
            working_draw_data.SetRecordCount(103);
        }
        return values;
    };
    // 1 2 9: 1 counts 4, 2 counts 2, 9 counts 1; 1 1 0: 1 counts 5 at both
    // places, 0 counts 1; 9 0 5: 9 and 0 count 1, 5 counts 2
    EXPECT_EQ(evaluate_candidates(*f, tickets).values, (std::vector<std::int32_t>{1, 0, 1}));
    EXPECT_EQ(alone(), (std::vector<std::int32_t>{1, 0, 1}));
    // record 1 now reads 0 5 5: 1 2 9: 1 counts 3, 2 counts 1; 1 1 0: 1 counts
    // 4, 0 counts 2; 9 0 5: 0 counts 2, 5 counts 4
    working_draw_data.SetRecNo(1);
    set_field(1, 0);
    set_field(2, 5);
    set_field(3, 5);
    EXPECT_EQ(evaluate_candidates(*f, tickets).values, (std::vector<std::int32_t>{0, 1, 1}));
    EXPECT_EQ(alone(), (std::vector<std::int32_t>{0, 1, 1}));
    // a number outside 0..49 in the window
    working_draw_data.SetRecNo(2);
    set_field(2, 50);
    const candidate_results r = evaluate_candidates(*f, tickets);
    EXPECT_EQ(r.failed, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_THROW(r.rethrow_first(), range_error);
}

}  // namespace
}  // namespace luvaro
