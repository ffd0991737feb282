// The page "常用指标" of the builder window: the table drawn from the play
// way's collection, ticks, tolerance and values picked in the value-choice
// dialog, and 常规过滤 judging with them. On the real 福彩3D history the
// window after a run is written as a PNG when LUVARO_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>

#include "combination/builder_fixture.h"
#include "combination/common_indicators.h"
#include "combination/ui/tf_zh.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "platform/pictures.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

class tf_zh_indicators_test : public test::builder_test {
protected:
    void TearDown() override {
        window.reset();
        reset_shell_globals();
        builder_test::TearDown();
    }

    void open_window() {
        window = std::make_unique<Tf_zh>(nullptr);
        window->resize(1200, 700);
        window->show();
        QApplication::processEvents();
    }

    // A point of the table image that hits the indicator's cell in column.
    point_i cell_point(std::int32_t entry, std::int32_t column) {
        const QImage& image = window->i_loadzb->image();
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) {
                const indicator_table_hit hit =
                    indicator_table_cell(*window->sg_loadzb, window->builder().loadallinfo(), {x, y});
                if (hit.entry == entry && hit.column == column) return {x, y};
            }
        ADD_FAILURE() << "no cell for indicator " << entry << " column " << column;
        return {-1, -1};
    }

    // Picks values in the value-choice dialog that the click opens.
    void pick(std::int32_t entry, std::vector<std::int32_t> values, std::int32_t* lo = nullptr,
              std::int32_t* hi = nullptr) {
        bool answered = false;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_FALSE(d->cb_selfzbrc->isVisible());
            if (lo != nullptr) *lo = d->value_lo();
            if (hi != nullptr) *hi = d->value_hi();
            for (std::int32_t v : values) d->set_ticked(v, true);
            answered = true;
            d->done(1);
        });
        window->i_loadzbMouseDown(cell_point(entry, column_pick));
        EXPECT_TRUE(answered);
    }

    std::unique_ptr<Tf_zh> window;
};

TEST_F(tf_zh_indicators_test, ticked_indicators_with_picked_values_filter_the_run) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    write_bytes("database/syszbcollect_p30.zbc",
                utf8_to_gbk("<<<号码\r\n百位    z_num1\r\n<<<线和\r\n前二和    [q]z_num1+z_num2*10\r\n跨度    z_kd\r\n"));
    open_window();
    ASSERT_EQ(window->tc_regular->count(), 3);
    EXPECT_EQ(window->tc_regular->tabText(0), "号码");
    EXPECT_EQ(window->tc_regular->tabText(2), "取值汇总");
    tloadzbinfo& info = window->builder().loadzbinfo();
    ASSERT_EQ(info.count, 3);

    window->i_loadzbMouseDown(cell_point(0, column_selected));
    window->i_loadzbMouseDown(cell_point(1, column_selected));
    EXPECT_EQ(info.entries[0].selected, 1);
    EXPECT_EQ(info.entries[1].selected, 1);
    EXPECT_EQ(info.entries[2].selected, 0);
    std::int32_t lo = 0, hi = 0;
    pick(0, {4, 7}, &lo, &hi);
    EXPECT_EQ(lo, 1);  // 百位 over the history: 1, 4, 7
    EXPECT_EQ(hi, 7);
    pick(1, {60, 90}, &lo, &hi);
    EXPECT_EQ(lo, 30);  // read left to right: (1+2)*10, (4+5)*10, (7+8)*10
    EXPECT_EQ(hi, 150);
    ASSERT_EQ(info.entries[0].value_count, 2);
    EXPECT_EQ(info.entries[0].values[1], 7);
    EXPECT_EQ(window->sg_loadzb->GetCellText(column_values, 2), "4 7 ");

    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v) {
        const int a = v / 100, b = v / 10 % 10;
        if ((a == 4 || a == 7) && ((a + b) * 10 == 60 || (a + b) * 10 == 90)) expected.push_back(v);
    }
    EXPECT_EQ(result_numbers(), expected);

    // Marked tolerant, the interpreter row is forgiven without the total range.
    window->i_loadzbMouseDown(cell_point(1, column_tolerant));
    EXPECT_EQ(info.entries[1].tolerant, 1);
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    EXPECT_EQ(combination_count, 200);
    EXPECT_TRUE(notes_.messages.empty());

    // 重置 clears the ticks and the values.
    window->ResetConditions();
    EXPECT_EQ(info.entries[1].selected, 0);
    EXPECT_EQ(info.entries[1].tolerant, 0);
    EXPECT_EQ(info.entries[0].value_count, 0);
}

TEST_F(tf_zh_indicators_test, series_rows_and_headers_do_nothing_and_tabs_scroll_to_their_series) {
    set_draws({{1, 2, 3}});
    std::string text = "<<<号码\r\n";
    for (int i = 0; i < 40; ++i) text += "指标" + std::to_string(i) + "    z_num1\r\n";
    text += "<<<最后\r\n跨度    z_kd\r\n";
    write_bytes("database/syszbcollect_p30.zbc", utf8_to_gbk(text));
    open_window();
    const tloadzbinfo& info = window->builder().loadzbinfo();
    window->i_loadzbMouseDown({15, 15});  // the header row
    for (std::int32_t i = 0; i < info.count; ++i) EXPECT_EQ(info.entries[static_cast<std::size_t>(i)].selected, 0);
    window->tc_regular->setCurrentIndex(1);
    EXPECT_EQ(window->sb_loadzb_v->value(), 42);  // the series row "最后" is row 42
    EXPECT_EQ(window->sg_loadzb->GetCellText(0, 1), "最后");
    window->i_loadzbMouseDown(cell_point(40, column_selected));
    EXPECT_EQ(info.entries[40].selected, 1);
}

TEST_F(tf_zh_indicators_test, the_builder_after_a_run_on_the_real_history) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    write_bytes("database/syszbcollect_p30.zbc", test::file_bytes(test::shipped_file("database/syszbcollect_p30.zbc")));
    for (std::size_t k = 0; k < 5; ++k) {
        std::string name = ball_strip_files[k];
        for (char& c : name)
            if (c == '\\') c = '/';
        ball_strips[k] = load_picture_file(test::shipped_file(name));
    }
    open_window();
    tloadzbinfo& info = window->builder().loadzbinfo();
    ASSERT_GT(info.count, 20);
    ASSERT_EQ(info.entries[1].code, "[q]z_num1_w");
    // 红号一 3..7, 红号一尾数 (an interpreter text) 3..7, 红号三 by a click
    // with values 0..5 tolerant; the total range 0..0 keeps it strict.
    window->i_loadzbMouseDown(cell_point(0, column_selected));
    pick(0, {3, 4, 5, 6, 7});
    window->i_loadzbMouseDown(cell_point(1, column_selected));
    pick(1, {3, 4, 5, 6, 7});
    window->i_loadzbMouseDown(cell_point(4, column_selected));
    pick(4, {0, 1, 2, 3, 4, 5});
    window->i_loadzbMouseDown(cell_point(4, column_tolerant));
    window->cb_rcnumlimit->setChecked(true);
    window->combo_rcnum_from->setCurrentText("0");
    window->combo_rcnum_to->setCurrentText("0");
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    EXPECT_EQ(combination_count, 5 * 10 * 6);
    EXPECT_TRUE(notes_.messages.empty());
    QApplication::processEvents();

    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    const QString path = QString::fromUtf8(dir) + "/builder_common_indicators.png";
    EXPECT_TRUE(window->grab().save(path, "PNG")) << path.toStdString();
}

}  // namespace
}  // namespace luvaro
