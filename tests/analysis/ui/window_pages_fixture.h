#pragma once
// The indicator analysis view over the shipped 福彩3D history, for the tests
// of its chart and grid pages: a series is written into the value column with
// chosen values on the newest draws, and screenshots are written when
// LUVARO_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_globals.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "platform/pictures.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"
#include "analysis/ui/analysis_view_fixture.h"

namespace luvaro::test {

class analysis_view_test : public analysis_view_fixture {
protected:
    void SetUp() override {
        analysis_view_fixture::SetUp();
        open_shipped_history();
        ASSERT_GT(working_draw_data.RecordCount(), 1000);
        for (std::size_t k = 0; k < 5; ++k) {
            std::string name = ball_strip_files[k];
            for (char& c : name)
                if (c == '\\') c = '/';
            ball_strips[k] = load_picture_file(shipped_file(name));
        }
        make_view(1200, 700);
    }
    std::int32_t count() const { return working_draw_data.RecordCount(); }
    static std::int32_t issue_of(std::int32_t r) { return working_draw_data.Record(r).fields[0]; }
    // Every record holds fill, the newest ones the given values (oldest first).
    void load_tail(std::vector<std::int32_t> tail, std::int32_t from = 0, std::int32_t to = 9, std::int32_t fill = 20) {
        std::vector<std::int32_t> values(static_cast<std::size_t>(count()), fill);
        std::copy(tail.begin(), tail.end(), values.end() - static_cast<std::ptrdiff_t>(tail.size()));
        write_value_column(view_->value_column, values);
        view_->zb_name = "测试";
        view_->qz_from = from;
        view_->qz_to = to;
        view_->LoadIndicator();
    }
    // z_hz of every draw, range 0..27.
    void load_sum() {
        const auto range = load_formula_column("z_hz", view_->value_column, std::nullopt, std::nullopt);
        ASSERT_TRUE(range.has_value());
        view_->zb_name = "和值";
        view_->qz_from = range->from;
        view_->qz_to = range->to;
        view_->LoadIndicator();
    }
    void show_page(int p) {
        view_->show();
        view_->pc_zbpxz->setCurrentIndex(p);
        QApplication::processEvents();
    }
    // Lets events through until done() or the deadline.
    static bool wait_for(const std::function<bool()>& done, int ms = 5000) {
        QDeadlineTimer deadline(ms);
        while (!done()) {
            if (deadline.hasExpired()) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    void save_screenshot(QWidget* w, const char* name) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        if (dir == nullptr || *dir == '\0') return;
        QApplication::processEvents();
        const std::string path = std::string(dir) + "/" + name;
        EXPECT_TRUE(w->grab().save(QString::fromStdString(path), "PNG")) << path;
    }
};

}  // namespace luvaro::test
