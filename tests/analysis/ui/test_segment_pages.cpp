// The segment chart (按期数分段走势) and the single-value omission chart
// (单个取值遗漏走势) of the indicator analysis view on short histories written
// here, and on z_hz of the shipped 福彩3D history (screenshots written when
// LUVARO_SCREENSHOT_DIR is set).
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "analysis/analysis_globals.h"
#include "analysis/ui/segment_page.h"
#include "analysis/ui/single_value_page.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "shell/shell_globals.h"
#include "support/fc3d_history.h"
#include "support/recording_canvas.h"
#include "support/test_support.h"
#include "analysis/ui/analysis_view_fixture.h"

using namespace luvaro;

namespace {

class SegmentPages : public test::analysis_view_fixture {
protected:
    void SetUp() override {
        analysis_view_fixture::SetUp();
        make_view(1200, 700);
    }
    // A history of issues 2006001, 2006002, ... whose value column holds
    // values (oldest first), loaded with the range 0..9.
    void load(const std::vector<std::int32_t>& values) {
        working_draw_data.Clear(false);
        std::int32_t issue = 2006000;
        for (std::size_t i = 0; i < values.size(); ++i) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, ++issue);
        }
        working_draw_data.Last();
        write_value_column(view_->value_column, values);
        view_->zb_name = "测试";
        view_->qz_from = 0;
        view_->qz_to = 9;
        view_->show();
        view_->LoadIndicator();
    }
    static void save_screenshot(QWidget* w, const char* name) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        if (dir == nullptr || *dir == '\0') return;
        const std::string path = std::string(dir) + "/" + name;
        EXPECT_TRUE(w->grab().save(QString::fromStdString(path), "PNG")) << path;
    }
    // A point of radius 5 centred near x, y: most of the 5 x 5 pixels around
    // it are blue (a line through the point may cover a few).
    static bool blue_at(const QImage& image, int x, int y) {
        int blue = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) blue += image.pixel(x + dx, y + dy) == argb_of(colour_blue);
        return blue >= 12;
    }
};

TEST_F(SegmentPages, AHundredDrawsInSegmentsOfFive) {
    std::vector<std::int32_t> values;
    for (int k = 1; k <= 100; ++k) values.push_back(k % 7);
    load(values);
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_sjzfdzs);
    segment_page* page = view_->sjzfdzs;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(view_->status_panel0->text(), "测试的按期数分段走势");
    // L 5, a 1: 4 draws, nineteen of 5, 1 draw
    const auto& s = page->segments();
    ASSERT_EQ(s.size(), 21u);
    EXPECT_EQ(s[0], (segment{2006097, 2006100, 4, 6 + 0 + 1 + 2}));
    EXPECT_EQ(s[1], (segment{2006092, 2006096, 5, 1 + 2 + 3 + 4 + 5}));
    EXPECT_EQ(s[20], (segment{2006001, 2006001, 1, 1}));
    EXPECT_EQ(page->first_shown(), 20);
    EXPECT_EQ(page->sb_sjzfdzs_h->minimum(), 1);
    EXPECT_EQ(page->sb_sjzfdzs_h->maximum(), 21);
    EXPECT_EQ(page->sb_sjzfdzs_h->value(), 2);

    // the largest sum is that of records 2..6 (2 + 3 + 4 + 5 + 6): the axis
    // runs to 10 x (trunc(20 / 10) + 1) = 30; the newest segment stands at the
    // right end of the axis (index 20), segment 20 at its start
    EXPECT_EQ(s[19], (segment{2006002, 2006006, 5, 20}));
    const QImage& image = page->i_sjzfdzs->image();
    const int w = image.width(), h = image.height();
    const int oy = h - 80;
    const auto y_of = [&](int v) { return oy - static_cast<int>(std::lround(v * (h - 100) / 30.0)); };
    EXPECT_TRUE(blue_at(image, w - 30, y_of(9)));  // segment 1, sum 9
    EXPECT_TRUE(blue_at(image, 30, y_of(20)));  // segment 20 at index 1

    // scrolled to the start: the oldest segments
    page->sb_sjzfdzs_h->setValue(1);
    EXPECT_EQ(page->first_shown(), 21);
    // a = 0: twenty segments of five; the bar follows the shorter list
    page->cb_wztj->setCurrentText("0");
    ASSERT_EQ(page->segments().size(), 20u);
    EXPECT_EQ(page->segments().back(), (segment{2006001, 2006005, 5, 1 + 2 + 3 + 4 + 5}));
    EXPECT_EQ(page->first_shown(), 20);
    EXPECT_EQ(page->sb_sjzfdzs_h->maximum(), 20);
    // a = 7 > L: the newest segment is whole
    page->cb_wztj->setCurrentText("7");
    EXPECT_EQ(page->segments().front(), (segment{2006096, 2006100, 5, 5 + 6 + 0 + 1 + 2}));
    // the statistic of the newest five: largest 6, average 14 / 5 -> 3,
    // amplitudes 1 + 1 + 6 + 1 over 4 -> 2 (9 / 4 = 2.25)
    page->cb_xslr->setCurrentText("区段最大值");
    EXPECT_EQ(page->segments().front().statistic, 6);
    page->cb_xslr->setCurrentText("区段平均值");
    EXPECT_EQ(page->segments().front().statistic, 3);
    page->cb_xslr->setCurrentText("区段平均振幅");
    EXPECT_EQ(page->segments().front().statistic, 2);
    page->cb_xslr->setCurrentText("相同个数");
    EXPECT_EQ(page->segments().front().statistic, 0);
    // length 50: two segments; the first shown follows the shorter list
    page->cb_wztj->setCurrentText("0");
    page->cb_qdcd->setCurrentText("50");
    ASSERT_EQ(page->segments().size(), 2u);
    EXPECT_EQ(page->first_shown(), 2);
    EXPECT_EQ(page->sb_sjzfdzs_h->value(), 1);
}

TEST_F(SegmentPages, OmissionsOfOneValueOverTwelveDraws) {
    // 7 drawn 3rd, 4th and 10th of twelve draws
    load({1, 1, 7, 7, 1, 1, 1, 1, 1, 7, 1, 1});
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_dgqzylzs);
    single_value_page* page = view_->dgqzylzs;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(view_->status_panel0->text(), "测试的单个取值遗漏走势");
    // a load lists 0..9 and chooses 0, which never came: one entry
    ASSERT_EQ(page->cb_dgqzylzs->count(), 10);
    EXPECT_EQ(page->cb_dgqzylzs->itemText(9), "9");
    EXPECT_EQ(page->cb_dgqzylzs->currentText(), "0");
    EXPECT_EQ(page->entries(), (std::vector<value_entry>{{2006012, 12}}));

    page->cb_dgqzylzs->setCurrentText("7");
    EXPECT_EQ(page->entries(),
              (std::vector<value_entry>{{2006003, 2}, {2006004, 0}, {2006010, 5}, {2006012, 2}}));
    EXPECT_EQ(page->first_shown(), 1);
    EXPECT_EQ(page->sb_dgqzylzzs_h->maximum(), 4);
    EXPECT_EQ(page->sb_dgqzylzzs_h->value(), 1);
    // upper chart: omissions on an axis to 10 (trunc(5 / 10) + 1 = 1 per step);
    // lower chart: amplitudes 2, 2, 5, 3 on the same axis
    const QImage& image = page->i_dgqzylzs->image();
    const int w = image.width(), h = image.height();
    const double plot_h = h / 2 - 60;
    const auto x_of = [&](int index) { return 30 + static_cast<int>(std::lround((index - 1) * (w - 60) / 35.0)); };
    const auto y_up = [&](int v) { return h / 2 - 35 - static_cast<int>(std::lround(v * plot_h / 10)); };
    const auto y_low = [&](int v) { return h - 35 - static_cast<int>(std::lround(v * plot_h / 10)); };
    EXPECT_TRUE(blue_at(image, x_of(1), y_up(2)));
    EXPECT_TRUE(blue_at(image, x_of(2), y_up(0)));
    EXPECT_TRUE(blue_at(image, x_of(3), y_up(5)));
    EXPECT_TRUE(blue_at(image, x_of(2), y_low(2)));
    EXPECT_TRUE(blue_at(image, x_of(3), y_low(5)));
    EXPECT_TRUE(blue_at(image, x_of(4), y_low(3)));
    EXPECT_FALSE(blue_at(image, x_of(5), y_low(0)));  // no fifth entry

    // 1 came with the newest draw: no trailing entry
    page->cb_dgqzylzs->setCurrentText("1");
    ASSERT_EQ(page->entries().size(), 9u);
    EXPECT_EQ(page->entries().back(), (value_entry{2006012, 0}));
    EXPECT_EQ(page->entries()[4], (value_entry{2006007, 0}));  // records 1, 2, 5, 6, 7: the fifth
    EXPECT_EQ(page->entries()[2], (value_entry{2006005, 2}));
}

TEST_F(SegmentPages, AHundredEntriesOpenOnTheNewest36) {
    load(std::vector<std::int32_t>(100, 4));
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_dgqzylzs);
    single_value_page* page = view_->dgqzylzs;
    page->cb_dgqzylzs->setCurrentText("4");
    ASSERT_EQ(page->entries().size(), 100u);
    EXPECT_EQ(page->first_shown(), 65);
    EXPECT_EQ(page->sb_dgqzylzzs_h->value(), 65);
    page->sb_dgqzylzzs_h->setValue(1);
    EXPECT_EQ(page->first_shown(), 1);
}

TEST_F(SegmentPages, AnEmptyHistoryShowsEmptyCharts) {
    load({});
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_sjzfdzs);
    EXPECT_TRUE(view_->sjzfdzs->segments().empty());
    EXPECT_EQ(view_->sjzfdzs->first_shown(), 0);
    view_->sjzfdzs->cb_qdcd->setCurrentText("2");
    view_->sjzfdzs->sb_sjzfdzs_h->setValue(1);
    EXPECT_EQ(view_->sjzfdzs->first_shown(), 0);
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_dgqzylzs);
    EXPECT_TRUE(view_->dgqzylzs->entries().empty());
    view_->dgqzylzs->cb_dgqzylzs->setCurrentText("5");
    EXPECT_TRUE(view_->dgqzylzs->entries().empty());
}

TEST_F(SegmentPages, TheCrosshairFollowsTheMouseAndAnotherMoveTakesTheOldOneAway) {
    load({1, 2, 3});
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_sjzfdzs);
    crosshair_picture* picture = view_->sjzfdzs->i_sjzfdzs;
    const QImage before = picture->image().copy();
    // a white pixel of the blank top row turns black under a dot of the line
    ASSERT_EQ(before.pixel(200, 0), 0xFFFFFFFFu);
    picture->move_crosshair(200, 4);
    EXPECT_EQ(picture->image().pixel(200, 0), 0xFF000000u);
    EXPECT_EQ(picture->image().pixel(200, 1), 0xFFFFFFFFu);  // dotted
    EXPECT_EQ(view_->crosshair.cross_x, 200);
    picture->move_crosshair(300, 6);
    EXPECT_EQ(picture->image().pixel(200, 0), 0xFFFFFFFFu);
    EXPECT_EQ(picture->image().pixel(300, 0), 0xFF000000u);
    // a repaint takes the crosshair with the old picture
    view_->sjzfdzs->cb_xslr->setCurrentText("区段最大值");
    EXPECT_EQ(view_->crosshair.cross_x, -1);
    picture->move_crosshair(250, 6);
    EXPECT_EQ(picture->image().pixel(300, 0), 0xFFFFFFFFu);
    EXPECT_EQ(picture->image().pixel(250, 0), 0xFF000000u);
}

TEST_F(SegmentPages, TheSumOfTheShippedHistory) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    working_draw_data.Last();
    const auto range = load_formula_column("z_hz", view_->value_column, std::nullopt, std::nullopt);
    ASSERT_TRUE(range.has_value());
    view_->zb_name = "和值";
    view_->qz_from = range->from;
    view_->qz_to = range->to;
    view_->show();
    view_->LoadIndicator();
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_sjzfdzs);
    const std::int32_t n = working_draw_data.RecordCount();
    const auto sum_of = [](std::int32_t r) {
        const draw_record& d = working_draw_data.Record(r);
        return d.fields[1] + d.fields[2] + d.fields[3];
    };
    // the newest segment: the four newest draws (L 5, a 1)
    const segment& newest = view_->sjzfdzs->segments().front();
    EXPECT_EQ(newest.draws, 4);
    EXPECT_EQ(newest.statistic, sum_of(n) + sum_of(n - 1) + sum_of(n - 2) + sum_of(n - 3));
    QApplication::processEvents();
    save_screenshot(view_.get(), "zbpxz_sjzfdzs_fc3d_z_hz.png");

    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_dgqzylzs);
    view_->dgqzylzs->cb_dgqzylzs->setCurrentText("13");
    // every draw of 13 by a plain walk, with the draws missed before it
    std::vector<value_entry> plain;
    std::int32_t last = 0;
    for (std::int32_t r = 1; r <= n; ++r)
        if (sum_of(r) == 13) {
            plain.push_back({working_draw_data.Record(r).fields[0], r - last - 1});
            last = r;
        }
    if (last != n) plain.push_back({working_draw_data.Record(n).fields[0], n - last});
    EXPECT_EQ(view_->dgqzylzs->entries(), plain);
    QApplication::processEvents();
    save_screenshot(view_.get(), "zbpxz_dgqzylzs_fc3d_z_hz.png");
}

}  // namespace

// The issues under the points of the single-value charts: on a narrow picture
// (the window at its least width) they no longer run together, every second
// point keeps its issue; on a wide one each of the 36 points has its own.
TEST(SingleValueCharts, IssuesUnderThePointsNeverRunTogether) {
    std::vector<value_entry> entries;
    for (std::int32_t i = 1; i <= 40; ++i) entries.push_back({2022000 + i, i % 7});
    struct width_case {
        std::int32_t width;
        std::size_t labelled;  // points with an issue under them, in each chart
    };
    // 8-point text is 6 px a digit: "2022" is 24 px wide, written centred, with
    // 4 px of room after it; the points stand (width - 60) / 35 apart
    for (const width_case& wc : {width_case{800, 18}, width_case{1400, 36}}) {
        test::recording_canvas c(wc.width, 500);
        paint_single_value_charts(c, entries, 5, "3");
        for (const std::int32_t origin_y : {500 / 2 - 35, 500 - 35}) {
            std::vector<test::text_call> years;
            for (const test::text_call& t : *c.log)
                if (t.y == origin_y + 5) years.push_back(t);
            std::ranges::sort(years, {}, &test::text_call::x);
            EXPECT_EQ(years.size(), wc.labelled) << wc.width;
            for (std::size_t i = 0; i < years.size(); ++i) {
                EXPECT_EQ(years[i].text, "2022") << wc.width;
                if (i > 0) {
                    EXPECT_LT(years[i - 1].x + c.text_width(years[i - 1].text), years[i].x) << wc.width;
                }
            }
        }
    }
}
