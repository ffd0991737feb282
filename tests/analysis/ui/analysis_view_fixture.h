#pragma once
// What the tests of the indicator analysis view share: a three-digit game
// (digits 0..9) with its zone tables and formula operators, optionally the
// shipped 福彩3D history, and the view itself.
#include <gtest/gtest.h>

#include <memory>

#include "analysis/analysis_globals.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_globals.h"
#include "data/data_globals.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "shell/shell_globals.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro::test {

class analysis_view_fixture : public program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        reset_analysis_globals();
        reset_combination_globals();
        use_fc3d_game();
    }
    void TearDown() override {
        settle_modal_waiters();
        view_.reset();
        reset_combination_globals();
        reset_shell_globals();
        program_folder_test::TearDown();
    }
    // The shipped 福彩3D history, the cursor on its last draw.
    static void open_shipped_history() {
        ASSERT_NO_FATAL_FAILURE(open_fc3d_history());
        working_draw_data.Last();
    }
    void make_view(int width, int height) {
        view_ = std::make_unique<Tf_zbpxz>(nullptr);
        view_->resize(width, height);
    }

    std::unique_ptr<Tf_zbpxz> view_;
};

}  // namespace luvaro::test
