#pragma once
// A small working history written by the test, for the formula and identifier
// suites: the game globals are set directly and the draws filled in by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro::test {

class formula_draws_test : public program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        use_fc3d_game();
    }

    // A game of `positions` working positions numbered lo..hi, with `extras`
    // extra numbers; the zone tables follow the range.
    static void use_game(int positions, int lo, int hi, int extras = 0) {
        main_count = positions;
        position_count = positions;
        main_min = lo;
        main_max = hi;
        extra_count = extras;
        build_zone_tables();
    }

    // Replaces the working history by these draws (issues 1, 2, ...: fields 1..
    // hold the numbers given, further fields stay 0) and stands on the last.
    static void set_draws(std::initializer_list<std::vector<std::int32_t>> draws) {
        working_draw_data.Clear(false);
        std::int32_t issue = 0;
        for (const auto& numbers : draws) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, ++issue);
            for (std::size_t i = 0; i < numbers.size(); ++i)
                working_draw_data.SetFieldValue(static_cast<int>(i + 1), numbers[i]);
        }
        working_draw_data.Last();
    }

    static void set_draw(std::vector<std::int32_t> numbers) { set_draws({numbers}); }

    // The value of a formula at record r; the cursor must stand on r afterwards.
    std::int32_t value_at(std::int32_t r, const std::string& formula) {
        working_draw_data.SetRecNo(r);
        formula_handle f = formula_compiler.Compile(formula);
        if (!f) {
            ADD_FAILURE() << formula << " does not compile";
            return invalid_value;
        }
        const std::int32_t v = f->Evaluate();
        EXPECT_EQ(working_draw_data.RecNo(), r) << formula;
        return v;
    }

    struct expected {
        std::int32_t record;
        std::string formula;
        std::int32_t value;
    };
    void expect_values(std::initializer_list<expected> table) {
        for (const expected& e : table)
            EXPECT_EQ(value_at(e.record, e.formula), e.value) << e.formula << " at record " << e.record;
    }

    // Evaluating raises E and leaves the cursor on record r.
    template <class E>
    void expect_raises(std::int32_t r, const std::string& formula) {
        working_draw_data.SetRecNo(r);
        formula_handle f = formula_compiler.Compile(formula);
        ASSERT_NE(f, nullptr) << formula;
        EXPECT_THROW(f->Evaluate(), E) << formula << " at record " << r;
        EXPECT_EQ(working_draw_data.RecNo(), r) << formula;
    }

    // Field k of the current record.
    static void set_field(int k, std::int32_t v) {
        working_draw_data.Edit();
        working_draw_data.SetFieldValue(k, v);
    }
};

}  // namespace luvaro::test
