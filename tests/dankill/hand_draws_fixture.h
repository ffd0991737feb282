#pragma once
// The dan-kill computations over a few hand-made 福彩3D draws.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

#include "data/data_globals.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro::test {

class hand_draws_test : public program_folder_test {
protected:
    using draw = std::array<int, 3>;
    void SetUp() override {
        program_folder_test::SetUp();
        use_fc3d_game();
    }
    // The working history of these draws, issues 2024001, 2024002, ... in
    // order; the cursor on the last.
    static void history(const std::vector<draw>& draws) {
        working_draw_data.Clear(false);
        for (std::size_t i = 0; i < draws.size(); ++i) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, 2024001 + static_cast<int>(i));
            for (int p = 0; p < 3; ++p) working_draw_data.SetFieldValue(p + 1, draws[i][static_cast<std::size_t>(p)]);
        }
    }
};

}  // namespace luvaro::test
