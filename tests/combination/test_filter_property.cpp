// The filter run against the plain loop "for every candidate, for every
// condition, TestCondition" with the tolerance rule, over 200 random
// condition sets on the real 福彩3D history: random formulas of the shipped
// system collection with random value lists, random number and tail groups,
// random tolerant flags and ranges, every bet type, random candidate and
// banker numbers, the history option and random judging issues.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "combination/builder_fixture.h"
#include "data/collections.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/indicator_globals.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// Compares the builder's filter with a slow, direct judgement of every candidate on random
// condition sets. SetUp loads the real history and fills two pools, one of compiled formulas and
// one of interpreter texts, each with the values it takes over the 1,000 three-digit candidates.
// Each round fills the builder's tables from these pools, cuts the history by hand, judges the
// candidates of reference_candidates one condition at a time, and puts the history back. Only then
// does the filter run, as it has to make the same cut itself. Both sides share the global draw
// data and condition tables, so each must leave them whole for the next.
class filter_property_test : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        ASSERT_GT(working_draw_data.RecordCount(), 8000);
        std::vector<tzbcollect_node> groups;
        parse_collection(gbk_to_utf8(test::file_bytes(test::shipped_file("database/syszbcollect_p30.zbc"))), groups);
        // Formulas that compile and give every candidate a value; with the
        // values they take over the candidates, so that random lists filter.
        std::vector<combination_entry> all;
        // Entry v holds the digits of v, so 427 becomes 4, 2, 7; the five places beyond the three
        // positions stay 0.
        for (int v = 0; v < 1000; ++v)
            all.push_back({static_cast<std::uint8_t>(v / 100), static_cast<std::uint8_t>(v / 10 % 10),
                           static_cast<std::uint8_t>(v % 10), 0, 0, 0, 0, 0});
        for (const tzbcollect_node& g : groups)
            for (const tzbcollect_node_data_type& e : g.entries) {
                if (e.code.starts_with("[q]")) {
                    // An interpreter text: its values over the candidates, each
                    // read on a record appended by hand after the history.
                    std::set<std::int32_t> values;
                    // Once one evaluation fails, && skips the remaining ones and the text is left
                    // out of the pool, so the zeros inserted for unread candidates never reach it.
                    bool readable = true;
                    const std::int32_t count = working_draw_data.RecordCount();
                    for (const combination_entry& c : all) {
                        working_draw_data.Append();
                        working_draw_data.SetFieldValue(0, candidate_issue);
                        for (int p = 0; p < 3; ++p) working_draw_data.SetFieldValue(p + 1, c[static_cast<std::size_t>(p)]);
                        std::int32_t v = 0;
                        readable = readable && formula_interpreter.Evaluate(e.code.substr(3), v);
                        // Cuts the appended record off again, so that the next candidate also
                        // stands directly after the real history and no trial record is left
                        // behind.
                        working_draw_data.SetRecordCount(count);
                        values.insert(v);
                    }
                    if (readable && values.size() >= 2)
                        interpreted_pool_.push_back({e.caption, e.code, {values.begin(), values.end()}});
                    continue;
                }
                // The catalogue's codes only: the pool, and so the random
                // sets, stay the same as the collection grows.
                if (find_catalogue_entry(e.code) == nullptr) continue;
                formula_handle f = formula_compiler.Compile(e.code);
                if (!f) continue;
                const candidate_results r = evaluate_candidates(*f, all);
                // One candidate without a value is enough to leave the formula out: a condition
                // that raises ends a filter run with no list to compare.
                if (!r.failed.empty()) continue;
                const std::set<std::int32_t> values(r.values.begin(), r.values.end());
                // A formula with a single value would keep or drop all candidates together, so at
                // least two are asked for.
                if (values.size() < 2) continue;
                pool_.push_back({e.caption, e.code, {values.begin(), values.end()}});
            }
        ASSERT_GE(pool_.size(), 40u);
        ASSERT_GE(interpreted_pool_.size(), 20u);  // "[q]" texts of the collection take part
    }

    struct pooled_formula {
        std::string name;
        std::string code;
        std::vector<std::int32_t> values;
    };
    std::vector<pooled_formula> pool_;
    // Interpreter texts; many read the history (amplitudes, omissions), so
    // they are drawn less often than the compiled ones, to keep most sets
    // from eliminating everything after a cut.
    std::vector<pooled_formula> interpreted_pool_;
};

// The candidates of a bet type made of these numbers, holding the bankers,
// written out plainly.
std::vector<int> reference_candidates(bet_type type, const std::vector<int>& numbers, const std::vector<int>& bankers) {
    // numbers must be ascending: the result then comes out in rising order, and the test compares
    // it with the filter's list element by element.
    std::vector<int> out;
    for (int a : numbers)
        for (int b : numbers)
            for (int c : numbers) {
                const bool rising = a <= b && b <= c;
                if (type == bet_type::zx && !rising) continue;
                if (type == bet_type::z6 && !(a < b && b < c)) continue;
                // In a rising triple exactly one neighbouring pair may be equal: 0 1 1 gives false
                // != true and stays, while 1 1 1 and 0 1 2 have equal sides and go.
                if (type == bet_type::z3 && !(rising && ((a == b) != (b == c)))) continue;
                bool holds = true;
                // Every banker has to occur in some position; without bankers holds stays true and
                // nothing is dropped here.
                for (int k : bankers) holds = holds && (a == k || b == k || c == k);
                if (holds) out.push_back(a * 100 + b * 10 + c);
            }
    return out;
}

TEST_F(filter_property_test, two_hundred_random_condition_sets_equal_the_plain_loop) {
    // The seed is fixed, so the same build draws the same 200 sets again and a failure can be
    // repeated from its round number.
    std::mt19937 random(4711);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    // Both ends are included: pick(1, 4) is 1 plus a remainder of 0 to 3. hi must not be below lo.
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
    const std::int32_t history_count = working_draw_data.RecordCount();
    int nonempty = 0, with_history_cut = 0, interpreted_rows = 0;
    std::vector<std::size_t> sizes;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        builder->ResetConditions();
        tloadzbinfo& info = builder->loadzbinfo();
        info.count = 0;
        // Common indicators, custom rows and advanced rows from the pool.
        auto values_of = [&](const pooled_formula& f) {
            std::vector<std::int32_t> v;
            const int keep = pick(75, 100);
            for (std::int32_t x : f.values)
                if (chance(keep)) v.push_back(x);
            if (chance(10)) v.clear();  // a row without values
            // The pool's values are ascending; shuffling them checks that the outcome does not
            // depend on the order of a row's list.
            std::shuffle(v.begin(), v.end(), random);
            return v;
        };
        auto draw_formula = [&]() -> const pooled_formula& {
            if (chance(25)) {
                ++interpreted_rows;
                return interpreted_pool_[random() % interpreted_pool_.size()];
            }
            return pool_[random() % pool_.size()];
        };
        const int commons = pick(0, 2);
        for (int i = 0; i < commons + 1; ++i) {
            const pooled_formula& f = draw_formula();
            tloadzbinfo_data& e = info.entries[static_cast<std::size_t>(info.count++)];
            const std::vector<std::int32_t> v = values_of(f);
            // The last of the commons + 1 rows gets 0 where the others get 1, so every set also
            // has an indicator row without that flag.
            e = {f.name, f.code, static_cast<std::uint8_t>(i < commons ? 1 : 0), static_cast<std::uint8_t>(chance(40)), {}, 0};
            std::copy(v.begin(), v.end(), e.values.begin());
            e.value_count = static_cast<std::int32_t>(v.size());
        }
        const int customs = pick(0, 3);
        for (int i = 0; i < customs; ++i) {
            const pooled_formula& f = draw_formula();
            add_formula(f.code, values_of(f), chance(40));
        }
        tfuncpart& parts = builder->funcpart();
        parts.count = 2;
        const char* advanced[] = {"z_kd>2", "z_hz%3", "z_num1=z_num3", "(z_hz>8)&(z_hz<20)"};
        for (int i = 0; i < 2; ++i) {
            parts.rows[static_cast<std::size_t>(i)].formula = advanced[random() % 4];
            parts.rows[static_cast<std::size_t>(i)].selected = static_cast<std::uint8_t>(chance(25));
            parts.rows[static_cast<std::size_t>(i)].tolerant = static_cast<std::uint8_t>(chance(50));
        }
        // Number and tail groups.
        auto random_numbers = [&] {
            std::vector<std::uint8_t> n;
            const int k = pick(1, 4);
            // Each number is drawn on its own, so a group may hold the same number twice.
            for (int i = 0; i < k; ++i) n.push_back(static_cast<std::uint8_t>(pick(0, 9)));
            return n;
        };
        auto random_hits = [&] {
            std::vector<std::int32_t> h;
            for (int x = 0; x <= 4; ++x)
                if (chance(x <= 1 ? 85 : 50)) h.push_back(x);
            return h;
        };
        for (int i = pick(0, 2); i > 0; --i) add_number_group(random_numbers(), random_hits(), chance(40));
        for (int i = pick(0, 2); i > 0; --i) add_tail_group(random_numbers(), random_hits(), chance(50), chance(40));
        // Numbers, bankers and settings.
        std::vector<int> numbers, bankers;
        for (int n = 0; n <= 9; ++n) {
            builder->candidate_flags[static_cast<std::size_t>(n)] = chance(85) ? -1 : 0;
            if (builder->candidate_flags[static_cast<std::size_t>(n)] != 0) numbers.push_back(n);
        }
        // Integer division sets the odds: 0 to 6 give no banker, 7 to 13 one, 14 and 15 two draws,
        // which is 7, 7 and 2 chances in 16.
        for (int i = pick(0, 15) / 7; i > 0; --i) {
            const int b = pick(0, 9);
            // A number drawn twice is listed once, in step with its flag.
            if (builder->banker_flags[static_cast<std::size_t>(b)] == 0) bankers.push_back(b);
            builder->banker_flags[static_cast<std::size_t>(b)] = 1;
        }
        filter_settings s;
        s.type = static_cast<bet_type>(pick(0, 3));
        s.tolerance_limit = chance(50);
        const int from = pick(0, 3) / 2;
        s.tolerance_from = std::to_string(from);
        // to is from plus 0 to 2, so the range is never inverted; such a range would be refused
        // and give no list.
        const int to = from + pick(0, 2);
        s.tolerance_to = std::to_string(to);
        s.no_history = chance(40);
        s.not_equal_distance = chance(15);
        // One past the last record stands for no cut: nothing is saved below and the whole history
        // stays.
        std::int32_t cut_record = history_count + 1;
        if (chance(30)) {
            cut_record = pick(1, history_count);
            if (chance(10)) cut_record = 1;
            s.issue = std::to_string(working_draw_data.Record(cut_record).fields[0]);
            ++with_history_cut;
        }

        // The plain loop, on the history cut by hand.
        std::vector<draw_record> tail;
        // The records from the cut on are copied before the count is lowered, because they are
        // appended again from these copies after the loop.
        for (std::int32_t r = cut_record; r <= history_count; ++r) tail.push_back(working_draw_data.Record(r));
        // The judged issue itself goes too: a cut at record 500 leaves 499 draws, and a cut at
        // record 1 leaves none.
        working_draw_data.SetRecordCount(cut_record - 1);
        std::int32_t index = 0;
        std::string name;
        // The conditions are collected and checked on the cut history, before condition_total and
        // TestCondition rely on them.
        builder->CollectCommonConditions(index, name);
        ASSERT_TRUE(builder->CheckConditions());
        // A multiset ignores the order of the positions but keeps repeats, so a drawn 5 5 0 also
        // removes 505 and 055, but not 500.
        std::set<std::multiset<int>> drawn;
        for (std::int32_t r = 1; r < cut_record; ++r) {
            const auto& f = working_draw_data.Record(r).fields;
            drawn.insert({f[1], f[2], f[3]});
        }
        std::vector<int> expected;
        const std::int32_t total = builder->condition_total();
        for (int v : reference_candidates(s.type, numbers, bankers)) {
            set_candidate(v);
            const int a = v / 100, b = v / 10 % 10, c = v % 10;
            if (s.no_history && drawn.contains({a, b, c})) continue;
            // The steps are compared in position order with their sign: 135 and 531 go, and so
            // does 444 with two steps of 0.
            if (s.not_equal_distance && b - a == c - b) continue;
            bool out = false;
            int failed_tolerant = 0;
            for (std::int32_t n = 1; n <= total; ++n) {
                if (builder->TestCondition(n) != 0) continue;
                bool tolerant = false;
                // Condition numbers run from 1 through the five tables in turn, so each branch
                // takes off the sizes of the tables before it. With R = 2, S = 1, N = 1 and T = 0,
                // condition 4 is row 1 of the number groups and condition 5 the advanced row at
                // index 0. The last branch takes off one more because rows counts from 0 while
                // row() counts from 1.
                const std::int32_t R = regularzb_conds.count, S = selfzb_conds.count, N = number_group_conds.count,
                                   T = tail_group_conds.count;
                if (n <= R) tolerant = regularzb_conds.row(n).tolerant != 0;
                else if (n <= R + S) tolerant = selfzb_conds.row(n - R).tolerant != 0;
                else if (n <= R + S + N) tolerant = number_group_conds.row(n - R - S).tolerant != 0;
                else if (n <= R + S + N + T) tolerant = tail_group_conds.row(n - R - S - N).tolerant != 0;
                else tolerant = builder->funcpart_collect().rows[static_cast<std::size_t>(n - R - S - N - T - 1)].tolerant != 0;
                if (!tolerant) out = true;
                else ++failed_tolerant;
            }
            if (out) continue;
            // Without the limit, tolerant failures are forgiven, however many. With it the lower
            // end counts as well: for 1 to 2, a candidate that fails nothing is dropped.
            if (s.tolerance_limit && (failed_tolerant < from || failed_tolerant > to)) continue;
            expected.push_back(v);
        }
        builder->FreeCompiledConditions();
        // The filter looks up the issue in the whole history and makes its own cut, so the saved
        // records go back first, in their old order and with their texts.
        for (const draw_record& d : tail) {
            working_draw_data.Append();
            for (int f = 0; f < draw_field_count; ++f) working_draw_data.SetFieldValue(f, d.fields[static_cast<std::size_t>(f)]);
            working_draw_data.SetShortText(d.text);
        }
        ASSERT_EQ(working_draw_data.RecordCount(), history_count);

        const run_outcome o = builder->regular_filter(s);
        ASSERT_EQ(o.status, run_status::completed);
        EXPECT_EQ(result_numbers(), expected);
        EXPECT_EQ(working_draw_data.RecordCount(), history_count);
        // A round counts only when its list is neither empty nor all 1,000 candidates, as those
        // two say little about the conditions.
        nonempty += expected.empty() || expected.size() == 1000 ? 0 : 1;
        sizes.push_back(expected.size());

        // And further filtering of the list by the same conditions keeps it.
        if (round % 20 == 0) {
            // The same conditions judge the same candidates again, so a second pass over the
            // survivors must drop none and keep their order. This is done in 10 of the 200 rounds.
            const run_outcome again = builder->continue_filter(s);
            ASSERT_EQ(again.status, run_status::completed);
            EXPECT_EQ(result_numbers(), expected);
        }
    }
    // The sets are not all trivial.
    EXPECT_GT(nonempty, 100) << ::testing::PrintToString(sizes);
    // At 30 percent, about 60 of the 200 rounds have a cut, so the bound leaves wide room for
    // chance.
    EXPECT_GT(with_history_cut, 30);
    // A round draws 3.5 formulas on average, 2 indicator rows and 1.5 custom ones, and a quarter
    // of them are interpreted: about 175 in all.
    EXPECT_GT(interpreted_rows, 100);
}

}  // namespace
}  // namespace luvaro
