// The occurrence (出现次数统计图) and itemised (分项统计) pages of the indicator
// analysis view on a few hand-written values, and on z_hz of the shipped
// 福彩3D history (screenshots written when LUVARO_SCREENSHOT_DIR is set).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <map>
#include <memory>

#include "analysis/analysis_globals.h"
#include "analysis/ui/count_pages.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "shell/shell_globals.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

class CountPages : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        reset_indicator_globals();
        reset_analysis_globals();
        fill_operator_dictionary();
        main_count = position_count = 3;
        main_min = 0;
        main_max = 9;
        extra_count = 0;
        build_zone_tables();
        working_draw_data.SetFileName(test::shipped_file("database/basedata0.rec"));
        ASSERT_TRUE(working_draw_data.Open());
        working_draw_data.Last();
        view_ = std::make_unique<Tf_zbpxz>(nullptr);
        view_->resize(1200, 700);
    }
    void TearDown() override {
        view_.reset();
        reset_shell_globals();
        program_folder_test::TearDown();
    }
    // Every record holds 20, the newest ones the given values (oldest first).
    void load_tail(std::vector<std::int32_t> tail) {
        std::vector<std::int32_t> values(static_cast<std::size_t>(working_draw_data.RecordCount()), 20);
        std::copy(tail.begin(), tail.end(), values.end() - static_cast<std::ptrdiff_t>(tail.size()));
        write_value_column(view_->value_column, values);
        view_->zb_name = "测试";
        view_->qz_from = 0;
        view_->qz_to = 9;
        view_->LoadIndicator();
    }
    static void save_screenshot(QWidget* w, const char* name) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        if (dir == nullptr || *dir == '\0') return;
        const std::string path = std::string(dir) + "/" + name;
        EXPECT_TRUE(w->grab().save(QString::fromStdString(path), "PNG")) << path;
    }
    static std::vector<std::int32_t> counts_of(const std::vector<count_point>& points) {
        std::vector<std::int32_t> out;
        for (const count_point& p : points) out.push_back(p.count);
        return out;
    }
    static std::vector<std::string> labels_of(const std::vector<count_point>& points) {
        std::vector<std::string> out;
        for (const count_point& p : points) out.push_back(p.label);
        return out;
    }
    std::unique_ptr<Tf_zbpxz> view_;
};

TEST_F(CountPages, OccurrencesOfTheNewestFiveInRegularAndDescendingOrder) {
    // 12 lies outside the range 0..9 and gets no bar; 20 lies before the window
    load_tail({3, 3, 5, 7, 12});
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_tjt);
    tjt_page* page = view_->tjt;
    page->combo_nearqs->setCurrentText("5");
    EXPECT_EQ(page->l_count->text(), "共5期");
    EXPECT_EQ(labels_of(page->points()),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{0, 0, 0, 2, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(view_->status_panel0->text(), "测试的出现次数统计图");

    page->rb_appcs_jx->setChecked(true);
    EXPECT_EQ(labels_of(page->points()),
              (std::vector<std::string>{"3", "5", "7", "0", "1", "2", "4", "6", "8", "9"}));
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{2, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    page->rb_xsbfb->setChecked(true);
    const std::vector<std::string> marks = page->marks();
    ASSERT_EQ(marks.size(), 10u);
    EXPECT_EQ(marks[0], "50.0%");  // 2 of the 4 shown
    EXPECT_EQ(marks[1], "25.0%");
    EXPECT_EQ(marks[3], "0.0%");

    // "所有": every other record holds 20, outside the range
    page->rb_appcs_regular->setChecked(true);
    page->combo_nearqs->setCurrentText("所有");
    EXPECT_EQ(page->l_count->text(), QString("共%1期").arg(working_draw_data.RecordCount()));
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{0, 0, 0, 2, 0, 1, 0, 1, 0, 0}));
}

TEST_F(CountPages, ClassesOfTheNewestFiveByEverySplit) {
    load_tail({-4, 3, 3, 5, 7, 12});
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_fxtj);
    fxtj_page* page = view_->fxtj;
    page->combo_nearqs->setCurrentText("5");  // 3, 3, 5, 7, 12
    EXPECT_EQ(labels_of(page->points()), (std::vector<std::string>{"奇", "偶"}));
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{4, 1}));
    page->rb_zh->setChecked(true);  // 3, 3, 5, 7 prime; 12 composite
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{4, 1}));
    page->combo_ys->setCurrentText("3");
    page->rb_ys->setChecked(true);  // 0, 0, 2, 1, 0
    EXPECT_EQ(labels_of(page->points()), (std::vector<std::string>{"余0", "余1", "余2"}));
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{3, 1, 1}));
    page->rb_fq->setChecked(true);
    page->combo_fq->setCurrentText("3");  // zones 0..2, 3..5, 6..9; 12 in none
    EXPECT_EQ(labels_of(page->points()), (std::vector<std::string>{"1区", "2区", "3区"}));
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{0, 3, 1}));
    // the negative value in the window of six has no remainder class
    page->rb_ys->setChecked(true);
    page->combo_nearqs->setCurrentText("10");  // 20 x4, -4, 3, 3, 5, 7, 12
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{3, 1, 5}));
    // a load puts the class combos back to 2 and 3
    view_->LoadIndicator();
    EXPECT_EQ(page->combo_fq->currentText(), "2");
    EXPECT_EQ(page->combo_ys->currentText(), "3");
}

TEST_F(CountPages, TheSumOfTheShippedHistoryCountsLikeAPlainLoop) {
    const auto range = load_formula_column("z_hz", view_->value_column, std::nullopt, std::nullopt);
    ASSERT_TRUE(range.has_value());
    view_->zb_name = "和值";
    view_->qz_from = range->from;
    view_->qz_to = range->to;
    view_->show();
    view_->LoadIndicator();
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_tjt);
    view_->tjt->combo_nearqs->setCurrentText("所有");

    std::map<std::int32_t, std::int32_t> plain;
    const std::int32_t n = working_draw_data.RecordCount();
    for (std::int32_t r = 1; r <= n; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        ++plain[d.fields[1] + d.fields[2] + d.fields[3]];
    }
    ASSERT_EQ(range->from, 0);
    ASSERT_EQ(range->to, 27);
    const std::vector<count_point>& points = view_->tjt->points();
    ASSERT_EQ(points.size(), 28u);
    for (std::int32_t v = 0; v <= 27; ++v) {
        EXPECT_EQ(points[static_cast<std::size_t>(v)].label, std::to_string(v));
        EXPECT_EQ(points[static_cast<std::size_t>(v)].count, plain[v]) << v;
    }
    // the tallest bar is painted in red in the chart's image
    bool red = false;
    const QImage& image = view_->tjt->chart->image();
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() / 2 && !red; ++x) red = image.pixel(x, y) == argb_of(colour_red);
    EXPECT_TRUE(red);
    QApplication::processEvents();
    save_screenshot(view_.get(), "zbpxz_tjt_fc3d_z_hz.png");

    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_fxtj);
    view_->fxtj->combo_nearqs->setCurrentText("所有");
    view_->fxtj->rb_ys->setChecked(true);
    std::vector<std::int32_t> by_three(3, 0);
    for (const auto& [v, c] : plain) by_three[static_cast<std::size_t>(v % 3)] += c;
    EXPECT_EQ(counts_of(view_->fxtj->points()), by_three);
    QApplication::processEvents();
    save_screenshot(view_.get(), "zbpxz_fxtj_fc3d_z_hz.png");
}

}  // namespace
