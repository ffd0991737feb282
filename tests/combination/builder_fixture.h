/*
 * Gives the tests a combination_builder on the shared combination globals, with helpers that fill
 * the condition tables, the result list and the candidate. SetUp runs the base first, resets the
 * globals and then makes the builder; TearDown goes back in the reverse order. The result list is
 * the global combination_table with combination_count, so helpers and builder work on the same
 * entries, counted from 1. The second fixture lays a lotto with an extra zone over this by
 * rewriting the current row of game_table.
 */
#pragma once
// A three-digit game with a small history written by the test, empty
// condition tables and a builder with a fixed seed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combination/combination_builder.h"
#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "data/game_table.h"
#include "indicators/formula_test_draws.h"

namespace luvaro::test {

class builder_test : public formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        reset_combination_globals();
        combination_count = 0;
        builder = std::make_unique<combination_builder>(20261212);
    }

    void TearDown() override {
        builder.reset();
        reset_combination_globals();
        formula_draws_test::TearDown();
    }

    // An ASSERT in a helper returns only from the helper: the test is marked failed, but its body
    // runs on.
    static void add_formula(const std::string& code, std::vector<std::int32_t> values, bool tolerant = false) {
        ASSERT_TRUE(append_formula_condition(editable_main_conditions(), {code, code, tolerant, values}));
    }
    static void add_number_group(std::vector<std::uint8_t> numbers, std::vector<std::int32_t> hits,
                                 bool tolerant = false) {
        ASSERT_TRUE(append_group_condition(editable_number_groups(), {numbers, tolerant, false, hits}));
    }
    static void add_tail_group(std::vector<std::uint8_t> digits, std::vector<std::int32_t> hits, bool once,
                               bool tolerant = false) {
        ASSERT_TRUE(append_group_condition(editable_tail_groups(), {digits, tolerant, once, hits}));
    }

    // The result list as three-digit numbers ("093" is 93).
    static std::vector<int> result_numbers() {
        std::vector<int> out;
        // Entries count from 1, so slot 0 is skipped here and by the ++combination_count of the
        // setters.
        for (std::int32_t i = 1; i <= combination_count; ++i) {
            const combination_entry& e = combination_table[static_cast<std::size_t>(i)];
            int v = 0;
            for (int p = 0; p < position_count; ++p) v = v * 10 + e[static_cast<std::size_t>(p)];
            out.push_back(v);
        }
        return out;
    }

    static void set_result_list(const std::vector<int>& bets) {
        combination_count = 0;
        for (int v : bets) {
            combination_entry e{};
            e[0] = static_cast<std::uint8_t>(v / 100);
            e[1] = static_cast<std::uint8_t>(v / 10 % 10);
            e[2] = static_cast<std::uint8_t>(v % 10);
            combination_table[static_cast<std::size_t>(++combination_count)] = e;
        }
    }

    // Candidate digits sit at 1..3, while a result entry holds its digits at 0..2. 93 goes in as
    // 0, 9, 3.
    void set_candidate(int v) {
        builder->candidate[1] = static_cast<std::uint8_t>(v / 100);
        builder->candidate[2] = static_cast<std::uint8_t>(v / 10 % 10);
        builder->candidate[3] = static_cast<std::uint8_t>(v % 10);
    }

    std::unique_ptr<combination_builder> builder;
};

// 双色球 as the builder's tests see it: 6 reds of 01..33 and one blue of
// 01..16, labelled as the game table labels them; the game put back after.
class ssq_builder_test : public builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        // Copied before the labels are overwritten. current_game must stay the same until
        // TearDown, or the copy lands in another game's row.
        kept_ = game_table[current_game];
        game_table[current_game].kind = 1;
        game_table[current_game].main_label = "红号";
        game_table[current_game].extra_label = "蓝号";
        use_ssq_zones();
    }
    void TearDown() override {
        game_table[current_game] = kept_;
        // The extra zone lives in globals beside the table row, so putting the row back is not
        // enough.
        has_extra = 0;
        extra_count = 0;
        extra_min = extra_max = 0;
        builder_test::TearDown();
    }

    // Entries 1..combination_count as written.
    static std::vector<combination_entry> result_entries() {
        return {combination_table.begin() + 1, combination_table.begin() + 1 + combination_count};
    }
    static void set_result_entries(const std::vector<combination_entry>& bets) {
        combination_count = 0;
        for (const combination_entry& e : bets) combination_table[static_cast<std::size_t>(++combination_count)] = e;
    }

    tcpstyle kept_;
};

}  // namespace luvaro::test
