#pragma once
// What the tests of the trend-analysis window share: a three-digit game with
// the system indicator groups of 福彩3D, a history written by the test or the
// shipped one, and the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTreeWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include "analysis/ui/analysis_view_fixture.h"
#include "analysis/ui/tf_zbpxz.h"
#include "controls/controls_globals.h"
#include "data/data_globals.h"
#include "indicators/indicator_catalogue.h"
#include "trend/ui/indicator_dissection_page.h"
#include "trend/ui/tf_fxd.h"

namespace luvaro::test {

class trend_window_fixture : public analysis_view_fixture {
protected:
    void SetUp() override {
        analysis_view_fixture::SetUp();
        zbcollect.clear();
        zbcollect.system_groups = catalogue_system_groups(3, 0);
        wheel_step_count = 0;
    }
    void TearDown() override {
        window.reset();
        zbcollect.clear();
        wheel_step_count = 0;
        analysis_view_fixture::TearDown();
    }
    // n draws, issues 2026001, 2026002, ...; digits from the draw's number.
    static void set_issues(std::int32_t n) {
        working_draw_data.Clear(false);
        for (std::int32_t i = 1; i <= n; ++i) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, 2026000 + i);
            working_draw_data.SetFieldValue(1, i % 10);
            working_draw_data.SetFieldValue(2, (i / 10) % 10);
            working_draw_data.SetFieldValue(3, (i / 100) % 10);
        }
        working_draw_data.Last();
    }
    void make_window() {
        window = std::make_unique<Tf_fxd>(nullptr);
        window->resize(1280, 800);
    }
    void show_window() {
        window->show();
        QApplication::processEvents();
    }
    // With LUVARO_SCREENSHOT_DIR set, the window as it shows now goes there as name.
    void screenshot(const char* name) const {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        if (dir == nullptr || window == nullptr) return;
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().toImage().save(QString::fromUtf8(dir) + "/" + name));
    }
    // The indicator node of code in the tree (nullptr when none).
    static QTreeWidgetItem* node_of(QTreeWidget* tree, const std::string& code) {
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = tree->topLevelItem(g);
            for (int k = 0; k < group->childCount(); ++k)
                if (group->child(k)->data(0, Qt::UserRole).toString().toStdString() == code) return group->child(k);
        }
        return nullptr;
    }

    std::unique_ptr<Tf_fxd> window;
};

}  // namespace luvaro::test
