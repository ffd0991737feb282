// The page 分布图: clicks in 选号区, pm2's prediction-row commands, the kind
// buttons, 冷热设置, the wheel and auto-scroll on the page's scroll bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/picture_machinery.h"
#include "controls/controls_globals.h"
#include "data/data_globals.h"
#include "platform/change_messages.h"
#include "platform/pictures.h"
#include "platform/ui/text_list_model.h"
#include "platform/platform_globals.h"
#include "shell/startup.h"
#include "support/test_support.h"
#include "trend/ui/distribution_page.h"
#include "trend/ui/omission_pages.h"
#include "trend/ui/trend_window_fixture.h"

namespace luvaro {
namespace {

// Fixture for tests that play the user on the page. Its helpers turn a digit or a cell into a
// point of the picture by asking the live grid, so they need a window that is already shown with
// the page in front.
class DistributionPage : public test::trend_window_fixture {
protected:
    // lwr_settings and ball_strips are globals that outlive a test, and one test below overwrites
    // the settings. Each test therefore starts again from 30, 3, 8 and freshly loaded strips.
    void SetUp() override {
        trend_window_fixture::SetUp();
        lwr_settings[0] = 30;
        lwr_settings[1] = 3;
        lwr_settings[2] = 8;
        for (std::size_t k = 0; k < 5; ++k) {
            std::string name = ball_strip_files[k];
            // Backslashes in the stored name become forward slashes, so shipped_file gets a path
            // that also resolves where a backslash is no separator.
            for (char& c : name)
                if (c == '\\') c = '/';
            ball_strips[k] = load_picture_file(test::shipped_file(name));
        }
    }
    void TearDown() override {
        ball_strips = {};
        trend_window_fixture::TearDown();
    }
    // The counter goes in before the window is shown, so a notice sent while showing would be
    // counted too. It replaces the page's own send_data_changed, which is why the test of the real
    // path to the trend window repeats these steps by hand.
    void open(std::int32_t draws) {
        set_issues(draws);
        make_window();
        page().send_data_changed = [this] { ++sent; };
        show_window();
        window->pc_redfxd->setCurrentWidget(window->ts_fbd);
        QApplication::processEvents();
    }
    distribution_page& page() { return *window->fbd_page; }
    t_s_grid& grid() { return *window->fbd_grid; }
    // A point of the picture inside cell (column, row), found through the grid's own hit test.
    QPoint point_of(std::int32_t column, std::int32_t row) {
        // Scans from the top left in steps of two pixels and returns the first hit, a point near
        // the cell's upper left edge. An unknown cell fails the test and gives (-1, -1).
        for (int y = 0; y < page().i_fbd->height(); y += 2)
            for (int x = 0; x < page().i_fbd->width(); x += 2)
                if (grid().CellAt({x, y}) == std::pair<std::int32_t, std::int32_t>{column, row}) return {x, y};
        ADD_FAILURE() << "no point in cell " << column << ", " << row;
        return {-1, -1};
    }
    std::int32_t selection_row() {
        // The first two rows are skipped because draws start at row 2. The answer holds until the
        // rows change: an import pushes 选号区 down by one, so callers ask again afterwards.
        for (std::int32_t r = 2; r < grid().row_count; ++r)
            if (grid().GetCellText(0, r) == "选号区") return r;
        return -1;
    }
    void click_digit(int d, Qt::MouseButton button = Qt::LeftButton) {
        const std::int32_t row = selection_row();
        // ASSERT_GT leaves just this helper, not the calling test, so without a selection row the
        // click is dropped and the test goes on with a recorded failure.
        ASSERT_GT(row, 0);
        // Digit d sits in column d + 2: digit 4 is clicked in column 6 and digit 7 in column 9.
        page().press(point_of(d + 2, row), {0, 0}, button);
    }
    int sent = 0;
};

TEST_F(DistributionPage, ClicksInTheSelectionRowMarkAndUnmark) {
    open(30);
    const std::int32_t row = selection_row();
    ASSERT_GT(row, 2);
    EXPECT_EQ(grid().GetCellText(0, row - 1), "2026030");  // the newest draw just above
    click_digit(4);
    // The middle button marks as the left one does.
    click_digit(7, Qt::MiddleButton);
    screenshot("fbd_association.png");
    EXPECT_EQ(grid().cells(6, row).tag, 1);
    EXPECT_EQ(grid().cells(6, row).shape, 1);
    EXPECT_EQ(grid().cells(9, row).tag, 1);
    // A second click on the same digit takes its mark back, both tag and shape, while digit 7
    // keeps its own until the clear command.
    click_digit(4);
    EXPECT_EQ(grid().cells(6, row).tag, 0);
    EXPECT_EQ(grid().cells(6, row).shape, 0);
    page().n_clearxh->trigger();
    EXPECT_EQ(grid().cells(9, row).tag, 0);
    // a left click on a draw row highlights that draw
    page().press(point_of(3, row - 2), {0, 0}, Qt::LeftButton);
    // With 30 draws, row - 1 shows record 30, so row - 2 is record 29.
    EXPECT_EQ(grid().highlight_record, 29);  // two rows above 选号区: the draw before the newest
}

TEST_F(DistributionPage, ImportNeedsThreeMarksAndAlwaysSendsTheChange) {
    open(30);
    // The digits are clicked as 8, 1, 5, out of order on purpose: the imported record must hold
    // them ascending, as 1, 5, 8.
    click_digit(8);
    click_digit(1);
    page().n_xhtoyc->trigger();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "选号区红号个数应为3个");
    EXPECT_EQ(working_draw_data.RecordCount(), 30);
    // The notice goes out even though the import was refused and the record count stayed at 30.
    EXPECT_EQ(sent, 1);

    click_digit(5);
    page().n_xhtoyc->trigger();
    EXPECT_EQ(sent, 2);
    ASSERT_EQ(working_draw_data.RecordCount(), 31);
    const draw_record& rec = working_draw_data.Record(31);
    // This issue number marks the prediction row, and the grid shows 预测区 in its place. Record
    // counts from 1, so the appended row is record 31.
    EXPECT_EQ(rec.fields[0], 2111111111);
    EXPECT_EQ(rec.fields[1], 1);
    EXPECT_EQ(rec.fields[2], 5);
    EXPECT_EQ(rec.fields[3], 8);
    EXPECT_EQ(rec.fields[4], 1);
    EXPECT_EQ(rec.fields[5], 2);
    const std::int32_t row = selection_row();
    EXPECT_EQ(grid().GetCellText(0, row - 1), "预测区");

    // 清除预测区 deletes the row and the last issue of both omission pages' end boxes.
    QComboBox* ws_to = window->yltb_pages->ws_zqyltb->to;
    QComboBox* zh_to = window->yltb_pages->zhyltb->to;
    for (QComboBox* cb : {ws_to, zh_to}) {
        cb->clear();
        static_cast<text_list_model*>(cb->model())->append({"2026029", "2026030", "2111111111"});
        // Index 0 puts both boxes on 2026029, so the 2026030 expected below can come just from the
        // clear command, which drops the third entry and selects the new last one.
        cb->setCurrentIndex(0);
    }
    page().n_clearyc->trigger();
    EXPECT_EQ(working_draw_data.RecordCount(), 30);
    EXPECT_EQ(sent, 3);
    for (QComboBox* cb : {ws_to, zh_to}) {
        EXPECT_EQ(cb->count(), 2);
        EXPECT_EQ(cb->currentText(), "2026030");
    }
    EXPECT_EQ(grid().GetCellText(0, selection_row() - 1), "2026030");
    // without a prediction row nothing happens
    page().n_clearyc->trigger();
    // Unlike the import, a clear that finds no prediction row sends no notice, and it leaves the
    // issue lists alone instead of cutting off a real draw.
    EXPECT_EQ(sent, 3);
    EXPECT_EQ(ws_to->count(), 2);
}

TEST_F(DistributionPage, TheImportReachesTheTrendWindowThroughTheChartViews) {
    set_issues(30);
    make_window();
    // Attaching registers the window with change_broadcast. This test leaves send_data_changed as
    // the page set it, so the notice takes the real path.
    window->attach_to(receiver_slot::fxd);
    show_window();
    window->pc_redfxd->setCurrentWidget(window->ts_fbd);
    QApplication::processEvents();
    for (int d : {9, 0, 4}) click_digit(d);
    page().n_xhtoyc->trigger();
    // the window heard the change: its issue combos hold the prediction row
    ASSERT_EQ(window->cb_ver_zsd_to->count(), 31);
    // The combo counts from 0, so item 30 is the 31st entry, the prediction row behind 30 draws.
    EXPECT_EQ(window->cb_ver_zsd_to->itemText(30), "2111111111");
    EXPECT_EQ(working_draw_data.Record(31).fields[1], 0);
    EXPECT_EQ(working_draw_data.Record(31).fields[3], 9);
    page().n_clearyc->trigger();
    EXPECT_EQ(window->cb_ver_zsd_to->count(), 30);
    // The broadcast outlives this test, so the window is taken off it before the fixture destroys
    // the window.
    change_broadcast.detach(receiver_slot::fxd, window.get());
}

TEST_F(DistributionPage, KindButtonsAndColdHotSettings) {
    open(60);
    EXPECT_FALSE(page().b_fbd_lwr->isEnabled());
    page().rb_fbd_lwr->click();
    EXPECT_TRUE(page().b_fbd_lwr->isEnabled());
    EXPECT_FALSE(page().cb_fbd->isEnabled());
    page().registry_path = home_ + "/registry.ini";
    // cancelled: nothing changes
    page().ask_cold_hot = [&](const cold_hot_triple& now) -> std::optional<cold_hot_triple> {
        EXPECT_EQ(now, (cold_hot_triple{30, 3, 8}));
        return std::nullopt;
    };
    page().b_fbd_lwr->click();
    EXPECT_EQ(lwr_settings[0], 30);
    // No file at that path shows that the cancelled dialog stored nothing.
    EXPECT_FALSE(std::ifstream(page().registry_path).good());
    // a window of no periods would make every number cold: refused also when
    // an asker lets it through
    for (std::int32_t periods : {0, -3}) {
        page().ask_cold_hot = [&](const cold_hot_triple&) -> std::optional<cold_hot_triple> {
            return cold_hot_triple{periods, 2, 7};
        };
        page().b_fbd_lwr->click();
        EXPECT_EQ(notes_.messages.back().text, "统计期数必须是大于0的整数") << periods;
        EXPECT_EQ(lwr_settings[0], 30) << periods;
        EXPECT_EQ(lwr_settings[1], 3) << periods;
        EXPECT_FALSE(std::ifstream(page().registry_path).good()) << periods;
    }
    page().ask_cold_hot = [&](const cold_hot_triple&) -> std::optional<cold_hot_triple> {
        return cold_hot_triple{20, 2, 7};
    };
    page().b_fbd_lwr->click();
    screenshot("fbd_heat.png");
    EXPECT_EQ(lwr_settings[0], 20);
    EXPECT_EQ(lwr_settings[1], 2);
    EXPECT_EQ(lwr_settings[2], 7);
    std::stringstream text;
    text << std::ifstream(page().registry_path).rdbuf();
    // The accepted triple must reach the file as well as the globals: its first number is stored
    // as qs, its third as hotcs.
    EXPECT_NE(text.str().find("qs=20"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("hotcs=7"), std::string::npos) << text.str();
    page().rb_fbd_gl->click();
    EXPECT_FALSE(page().b_fbd_lwr->isEnabled());
    EXPECT_TRUE(page().cb_fbd->isEnabled());
}

TEST_F(DistributionPage, WheelAndTimerMoveTheVerticalBar) {
    open(200);
    const std::int32_t top = grid().top_record;
    EXPECT_EQ(page().sb_fbd_v->value(), top);
    // Four notifications are swallowed and the fifth moves the view up one record, which also
    // moves the cursor of working_draw_data.
    for (int k = 0; k < 5; ++k) window->wheel(120);  // the fifth notification acts
    EXPECT_EQ(grid().top_record, top - 1);
    EXPECT_EQ(working_draw_data.RecNo(), top - 1);
    EXPECT_EQ(grid().GetCellText(0, 2), std::to_string(2026000 + top - 1));

    // The scroll menu belongs to the omission pages but steers this page's timer too. The tick is
    // called directly, so the test does not wait the 200 ms, and it moves one record down, back to
    // top.
    omission_pages& pm1 = *window->yltb_pages;
    pm1.pm_item_veryquick->trigger();
    pm1.pm_item_startmove->trigger();
    EXPECT_TRUE(page().t_redfbd_scroll->running());
    EXPECT_EQ(page().t_redfbd_scroll->interval(), 200);
    page().scroll_tick();
    EXPECT_EQ(grid().top_record, top);
    // a tick on another page stops the timer and checks 停止滚动
    window->pc_redfxd->setCurrentWidget(window->ts_zbzs);
    page().scroll_tick();
    EXPECT_FALSE(page().t_redfbd_scroll->running());
    EXPECT_TRUE(pm1.N_stopmove->isChecked());
    EXPECT_EQ(grid().top_record, top);
}

TEST_F(DistributionPage, AGameBeyondFortyNineIsRefusedWithAMessage) {
    set_issues(10);
    make_window();
    // Set after the window is made and before it is shown, so the page meets the large game when
    // it first draws. It must then report and leave the picture null.
    main_max = 60;
    show_window();
    window->pc_redfxd->setCurrentWidget(window->ts_fbd);
    QApplication::processEvents();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "分布图只能显示0到49之间的号码，当前彩种不能显示");
    EXPECT_TRUE(page().i_fbd->image.isNull());
}

}  // namespace
}  // namespace luvaro
