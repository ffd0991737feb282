// The remainder trend page (余数走势图) of the indicator analysis view and the
// value export 导出指标值, on short series written by the test and on z_hz of
// the shipped 福彩3D history.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMouseEvent>

#include "analysis/ui/remainder_page.h"
#include "short_history_view.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

class RemainderPage : public test::short_history_view {
protected:
    yszsd_page& page() { return *view_->yszsd; }
    void show_page() {
        view_->show();
        view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_yszsd);
        QApplication::processEvents();
    }
    static std::vector<std::int32_t> issues(std::int32_t first, std::int32_t last, std::int32_t step = 1) {
        std::vector<std::int32_t> out;
        for (std::int32_t i = first; i <= last; i += step) out.push_back(2026000 + i);
        return out;
    }
};

TEST_F(RemainderPage, SeventeenPlotsItsRemaindersByThreeFourAndFive) {
    set_values({17, 17});
    load(0, 27);
    show_page();
    EXPECT_EQ(view_->status_panel0->text(), "测试的余数走势图");
    const auto& charts = page().charts();
    ASSERT_EQ(charts.size(), 3u);
    EXPECT_EQ(charts[0].divisor, 3);
    EXPECT_EQ(charts[0].remainders, (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(charts[1].remainders, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(charts[2].divisor, 5);
    EXPECT_EQ(charts[2].remainders, (std::vector<std::int32_t>{2, 2}));
    // the three lines in red, blue and green
    const QImage& image = page().i_yszsd->image();
    for (const colour_t c : {rgb(255, 0, 0), rgb(0, 0, 255), rgb(0, 128, 0)}) {
        bool seen = false;
        for (int y = 0; y < image.height() && !seen; ++y)
            for (int x = 0; x < image.width() && !seen; ++x) seen = image.pixel(x, y) == argb_of(c);
        EXPECT_TRUE(seen) << c;
    }
    page().cb_ysstyle->setCurrentIndex(5);
    ASSERT_EQ(page().charts().size(), 2u);
    EXPECT_EQ(page().charts()[0].divisor, 14);
    EXPECT_EQ(page().charts()[0].remainders, (std::vector<std::int32_t>{3, 3}));
    EXPECT_EQ(page().charts()[1].remainders, (std::vector<std::int32_t>{2, 2}));
}

TEST_F(RemainderPage, ANegativeRemainderPlotsBelowTheAxis) {
    set_values({-7, -7, 2});
    load(-7, 2);
    show_page();
    EXPECT_EQ(page().charts()[0].remainders, (std::vector<std::int32_t>{-1, -1, 2}));
    // the first chart's axis lies at h / 3 - 30; its blue points of -1 one
    // step below it, none mirrored to 1 above it
    const QImage& image = page().i_yszsd->image();
    const int axis = image.height() / 3 - 30, step = (image.height() / 3 - 50) / 2;
    const auto blue_in_row = [&image](int y) {
        for (int x = 0; x < image.width() / 2; ++x)
            if (image.pixel(x, y) == argb_of(colour_blue)) return true;
        return false;
    };
    EXPECT_TRUE(blue_in_row(axis + step));
    EXPECT_FALSE(blue_in_row(axis - step));
}

TEST_F(RemainderPage, TwentyDrawsInAWindowOfThirtySix) {
    std::vector<std::int32_t> values;
    for (std::int32_t i = 0; i < 20; ++i) values.push_back(i);
    set_values(values);
    load(0, 27);
    show_page();
    // 36 back from the end is held at the first record
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    EXPECT_EQ(page().sb_yszsd_h->minimum(), 1);
    EXPECT_EQ(page().sb_yszsd_h->maximum(), 20);
    EXPECT_EQ(page().sb_yszsd_h->value(), 1);
    EXPECT_EQ(page().charts()[0].remainders.size(), 20u);
    // every third issue, and the last one the steps reached
    std::vector<std::int32_t> labels = issues(4, 19, 3);
    labels.push_back(2026020);
    EXPECT_EQ(page().x_labels(), labels);
    // the bar moves the window's first draw
    page().sb_yszsd_h->setValue(5);
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    EXPECT_EQ(page().charts()[1].remainders.size(), 16u);
    EXPECT_EQ(page().charts()[1].remainders.front(), 0);  // 4 mod 4
    EXPECT_EQ(page().x_labels().front(), 2026008);
    // a longer window only draws further to the right
    page().cb_yszsd->setCurrentText("显示66期");
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    EXPECT_EQ(page().charts()[1].remainders.size(), 16u);

    // on a longer history the page starts 36 draws before the end
    std::vector<std::int32_t> more(50, 1);
    set_values(more);
    view_->LoadIndicator();
    EXPECT_EQ(working_draw_data.RecNo(), 14);
    EXPECT_EQ(page().sb_yszsd_h->value(), 14);
    EXPECT_EQ(page().charts()[0].remainders.size(), 37u);  // the cursor's draw and 36 after it
    EXPECT_EQ(page().x_labels(), issues(17, 50, 3));
}

TEST_F(RemainderPage, TheCrosshairFollowsTheMouse) {
    set_values({1, 2, 3, 4});
    load(0, 27);
    show_page();
    crosshair_picture& picture = *page().i_yszsd;
    const QImage painted = picture.image();
    const auto move = [&picture](int x, int y) {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), picture.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&picture, &e);
    };
    move(40, 60);
    EXPECT_EQ(view_->crosshair.cross_x, 40);
    EXPECT_NE(picture.image().pixel(40, 0), painted.pixel(40, 0));
    EXPECT_NE(picture.image().pixel(0, 60), painted.pixel(0, 60));
    move(90, 120);
    EXPECT_EQ(picture.image().pixel(40, 0), painted.pixel(40, 0));
    EXPECT_EQ(picture.image().pixel(0, 60), painted.pixel(0, 60));
    EXPECT_NE(picture.image().pixel(90, 0), painted.pixel(90, 0));
    // a repaint takes the crosshair away: the next move erases nothing
    page().paint();
    EXPECT_EQ(view_->crosshair.cross_x, -1);
    move(40, 60);
    EXPECT_EQ(picture.image().pixel(90, 0), painted.pixel(90, 0));
}

TEST_F(RemainderPage, TheValueExportWritesEveryDraw) {
    set_values({13, 5, 27});
    working_draw_data.SetRecNo(3);
    working_draw_data.Edit();
    working_draw_data.SetFieldValue(0, 2111111111);
    working_draw_data.SetRecNo(2);
    load(0, 27);
    const std::string expected = "2026001    13\r\n2026002    5\r\n2111111111    27\r\n";
    ASSERT_TRUE(export_indicator_values(view_->value_column, path("values")));
    EXPECT_EQ(read_bytes("values.txt"), expected);
    ASSERT_TRUE(export_indicator_values(view_->value_column, path("a.txt.bak")));
    EXPECT_EQ(read_bytes("a.txt.bak"), expected);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    // through the save dialog; an existing file is overwritten whole
    write_bytes("chosen.txt", "old text that is longer than the export itself\r\n");
    test::when_modal([this](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "导出指标值");
        d->selectFile(QString::fromStdString(path("chosen")));
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
    b_dczbzClick(*view_);
    EXPECT_EQ(read_bytes("chosen.txt"), expected);
    // a cancelled dialog writes nothing
    test::when_modal([](QWidget* w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); });
    b_dczbzClick(*view_);
    EXPECT_TRUE(notes_.messages.empty());
    // a file that cannot be written is told; nothing is left behind
    EXPECT_FALSE(export_indicator_values(view_->value_column, path("no such folder/values")));
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(RemainderPage, TheSumOfTheShippedHistory) {
    load_real_sum();
    show_page();
    const std::int32_t n = working_draw_data.RecordCount();
    EXPECT_EQ(working_draw_data.RecNo(), n - 36);
    const auto& charts = page().charts();
    ASSERT_EQ(charts.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(charts[k].remainders.size(), 37u);
        for (std::int32_t i = 0; i < 37; ++i) {
            const std::int32_t v = working_draw_data.Record(n - 36 + i).fields[view_->value_column];
            EXPECT_EQ(charts[k].remainders[static_cast<std::size_t>(i)], v % (3 + static_cast<std::int32_t>(k)));
        }
    }
    save_screenshot(view_.get(), "zbpxz_yszsd_fc3d_z_hz.png");
    page().cb_ysstyle->setCurrentIndex(1);
    save_screenshot(view_.get(), "zbpxz_yszsd_6_7_fc3d_z_hz.png");
}

}  // namespace
