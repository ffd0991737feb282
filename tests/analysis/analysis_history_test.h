#pragma once
// Logic tests of the indicator analysis over a working history: the formula
// fixture with the analysis state cleared before and after each test.
#include <gtest/gtest.h>

#include "analysis/analysis_globals.h"
#include "data/data_globals.h"
#include "indicators/formula_test_draws.h"
#include "support/fc3d_history.h"

namespace luvaro::test {

class analysis_history_test : public formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        reset_analysis_globals();
    }
    void TearDown() override {
        reset_analysis_globals();
        formula_draws_test::TearDown();
    }
    // The shipped 福彩3D history as the working history.
    static void open_shipped_history() {
        ASSERT_NO_FATAL_FAILURE(open_fc3d_history());
    }
};

}  // namespace luvaro::test
