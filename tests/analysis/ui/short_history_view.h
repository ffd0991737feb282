#pragma once
// A view of the indicator analysis with a short history written by the test
// (three-digit game 0..9, issues 2026001, 2026002, ...), or the shipped
// 福彩3D history; screenshots are written when LUVARO_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_globals.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "combination/combination_globals.h"
#include "data/data_globals.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "platform/pictures.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "analysis/ui/analysis_view_fixture.h"

namespace luvaro::test {

class short_history_view : public analysis_view_fixture {
protected:
    void SetUp() override {
        analysis_view_fixture::SetUp();
        zbpxz_zj1 = default_zbpxz_zj1();
        make_view(1200, 720);
    }

    // Draws 2026001, 2026002, ... with the given digits; the cursor on the last.
    static void set_draws(const std::vector<std::vector<std::int32_t>>& draws) {
        working_draw_data.Clear(false);
        std::int32_t issue = 2026000;
        for (const auto& digits : draws) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, ++issue);
            for (std::size_t i = 0; i < digits.size(); ++i)
                working_draw_data.SetFieldValue(static_cast<int>(i + 1), digits[i]);
        }
        working_draw_data.Last();
    }
    // One draw per value with the value as its sum (as far as 0..27 allows),
    // and the values in the view's column.
    void set_values(const std::vector<std::int32_t>& values) {
        std::vector<std::vector<std::int32_t>> draws;
        for (const std::int32_t v : values) {
            const std::int32_t a = std::clamp(v, 0, 9), b = std::clamp(v - a, 0, 9), c = std::clamp(v - a - b, 0, 9);
            draws.push_back({a, b, c});
        }
        set_draws(draws);
        write_value_column(view_->value_column, values);
    }
    // The value column, range and name set; then the view loads them.
    void load(std::int32_t from, std::int32_t to, const char* name = "测试") {
        view_->zb_name = name;
        view_->qz_from = from;
        view_->qz_to = to;
        view_->LoadIndicator();
    }
    // The shipped ball strips, as start-up loads them.
    static void load_ball_strips() {
        for (std::size_t k = 0; k < 5; ++k) {
            std::string name = ball_strip_files[k];
            for (char& c : name)
                if (c == '\\') c = '/';
            ball_strips[k] = load_picture_file(shipped_file(name));
        }
    }
    // The shipped 福彩3D history with z_hz in the view's column.
    void load_real_sum() {
        load_ball_strips();
        ASSERT_NO_FATAL_FAILURE(open_fc3d_history());
        working_draw_data.Last();
        const auto range = load_formula_column("z_hz", view_->value_column, std::nullopt, std::nullopt);
        ASSERT_TRUE(range.has_value());
        view_->setWindowTitle("和值");
        load(range->from, range->to, "和值");
    }
    static void save_screenshot(QWidget* w, const char* name) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        if (dir == nullptr || *dir == '\0') return;
        QApplication::processEvents();
        const std::string path = std::string(dir) + "/" + name;
        EXPECT_TRUE(w->grab().save(QString::fromStdString(path), "PNG")) << path;
    }
};

}  // namespace luvaro::test
