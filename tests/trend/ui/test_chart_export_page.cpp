// 导出数据至Excel of 纵向走势: the question of all items or one, the workbook
// written and handed to the desktop's program, and what the user is told when
// something stops it.
#include <gtest/gtest.h>

#include <QUrl>
#include <filesystem>

#include "platform/ui/desktop_open.h"
#include "shell/chart_system.h"
#include "support/xlsx_reader.h"
#include "trend/ui/trend_window_fixture.h"
#include "trend/ui/vertical_chart_page.h"

namespace luvaro {
namespace {

// Drives the export action of a chart page and checks its three traces: the questions and messages
// recorded in notes_, the workbook at out_, and the paths handed to the desktop opener, collected
// in opened_. SetUp fills the global chart system with one chart and swaps the global opener for a
// recording one, so no real program starts. A test then calls show_page, sets notes_.answer and,
// where it matters, the click point, and only then triggers excel1, because the export has run to
// its end when trigger returns.
constexpr const char* question =
    "如果想导出当前图表中所有的子图数据，请选“是”;如果只导出当前子图，请选“否”？";

class ChartExportPage : public test::trend_window_fixture {
protected:
    void SetUp() override {
        trend_window_fixture::SetUp();
        reset_chart_system();
        out_ = path("导出.xlsx");
        kept_opener_ = desktop_url_opener;
        // The lambda reads program_found_ at the call, so a test can still change the outcome
        // after SetUp.
        desktop_url_opener = [this](const QUrl& url) {
            opened_.push_back(url.toLocalFile().toStdString());
            return program_found_;
        };
        // one chart of two items: 和值 (z_hz) and 百位 (z_num1)
        tgrid_admin& g = *chart_system;
        g.class_names[0] = "甲";
        g.class_count = 1;
        g.grids[0].str_grid_mm = "图一";
        g.grids[0].grid_class = 0;
        g.grids[0].items[0].str_caption = "和值";
        g.grids[0].items[0].str_zb = "z_hz";
        g.grids[0].items[1].str_caption = "百位";
        g.grids[0].items[1].str_zb = "z_num1";
        g.grids[0].items[1].grid_style = 1;
        g.grids[0].items[1].zbqz_to = 9;
        g.grids[0].chart_item_count = 2;
        g.grid_count = 1;
    }
    void TearDown() override {
        // The replacement opener captures this fixture, so it must not stay in the global once the
        // fixture is gone.
        desktop_url_opener = kept_opener_;
        reset_chart_system();
        trend_window_fixture::TearDown();
    }
    void show_page(std::int32_t draws) {
        set_issues(draws);
        make_window();
        window->receive(WM_DATACHANGED);
        window->pc_redfxd->setCurrentWidget(window->ts_ver_zsd);
        show_window();
        page = window->ver_zsd_page;
        // A failed ASSERT here leaves only show_page, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE before they use page.
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->cur_grid_index, 0);
        // Reads out_ at export time, so a test may point it elsewhere after the page is shown.
        page->workbook_path = [this] { return out_; };
    }
    // Points the last right click at the first draw row of item m.
    void click_item(std::size_t m) {
        const t_s_grid& g = *window->ver_zsd_grid;
        const std::int32_t col = page->chart().items.at(m).col_from;
        const t_s_cell& c = g.cells(col, 2);
        // Turns the cell's place in the grid into a client point: horizontal scrolling is taken
        // off, and the few added pixels move the point off the cell's corner into it.
        page->ver_zsd_click_point = {g.client_rect.left + c.x - g.scroll_x + 1 + 2, g.client_rect.top + c.y + 2};
    }
    // Draw i of set_issues has the digits i % 10, i / 10 % 10, i / 100 % 10.
    static std::string digit_sum(std::int32_t i) { return std::to_string(i % 10 + i / 10 % 10 + i / 100 % 10); }

    vertical_chart_page* page = nullptr;
    std::string out_;
    // Gets an entry at each call of the opener, even one that reports failure.
    std::vector<std::string> opened_;
    bool program_found_ = true;
    std::function<bool(const QUrl&)> kept_opener_;
};

TEST_F(ChartExportPage, YesWritesEveryItemOfTheChartAndOpensTheWorkbook) {
    ASSERT_NO_FATAL_FAILURE(show_page(12));
    notes_.answer = true;
    page->excel1->trigger();
    ASSERT_EQ(notes_.questions.size(), 1u);
    EXPECT_EQ(notes_.questions[0].text, question);
    EXPECT_EQ(notes_.questions[0].caption, "选择");
    EXPECT_TRUE(notes_.messages.empty());
    // Comparing the whole list also proves that the workbook was opened exactly once.
    EXPECT_EQ(opened_, std::vector<std::string>{out_});

    const test::xlsx_sheet s = test::read_first_sheet(out_);
    EXPECT_EQ(s.name, "指标数据");
    EXPECT_EQ(s.at(0, 0), "期号");
    EXPECT_EQ(s.at(0, 1), "和值");
    EXPECT_EQ(s.at(0, 2), "百位");
    for (std::int32_t i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.at(i, 0), std::to_string(2026000 + i));
        EXPECT_EQ(s.at(i, 1), digit_sum(i));
        EXPECT_EQ(s.at(i, 2), std::to_string(i % 10));
    }
    // One heading row plus 12 draws, times the issue column plus two items: 39 cells and no stray
    // ones.
    EXPECT_EQ(s.cells.size(), 13u * 3u);
    // e.g. draw 12 is 2, 1, 0
    EXPECT_EQ(s.at(12, 1), "3");
    // The text comparison above would pass for a text cell too; the flag shows that the value was
    // stored as a number.
    EXPECT_TRUE(s.cells.at({12, 1}).number);
}

TEST_F(ChartExportPage, NoWritesOnlyTheItemUnderTheRightClick) {
    ASSERT_NO_FATAL_FAILURE(show_page(5));
    notes_.answer = false;
    click_item(1);
    page->excel1->trigger();
    const test::xlsx_sheet s = test::read_first_sheet(out_);
    EXPECT_EQ(s.at(0, 0), "期号");
    EXPECT_EQ(s.at(0, 1), "百位");
    EXPECT_EQ(s.at(3, 0), "2026003");
    EXPECT_EQ(s.at(3, 1), "3");
    // Heading plus five draws, times issue and one item, gives 12 cells; with both items it would
    // be 18.
    EXPECT_EQ(s.cells.size(), 6u * 2u);
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(ChartExportPage, NoWithTheRightClickOutsideEveryItemWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(show_page(5));
    notes_.answer = false;
    // No cell lies at a negative point, so No finds no item and the export ends without a message.
    page->ver_zsd_click_point = {-1, -1};
    page->excel1->trigger();
    EXPECT_EQ(notes_.questions.size(), 1u);
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(out_));
    EXPECT_TRUE(opened_.empty());
}

TEST_F(ChartExportPage, WithoutAProgramForTheWorkbookItsPathIsShown) {
    ASSERT_NO_FATAL_FAILURE(show_page(5));
    program_found_ = false;
    notes_.answer = true;
    page->excel1->trigger();
    // The workbook is written before the opener is tried, so it remains when no program takes it.
    EXPECT_TRUE(std::filesystem::exists(out_));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, no_program_text(QString::fromStdString(out_)));
}

TEST_F(ChartExportPage, AFormulaThatDoesNotCompileWritesNothing) {
    // The trailing plus lacks its right operand. The first item is still valid, yet one bad
    // formula stops the whole export.
    chart_system->grids[0].items[1].str_zb = "z_num1+";
    ASSERT_NO_FATAL_FAILURE(show_page(5));
    notes_.messages.clear();  // the drawing has said so already
    notes_.answer = true;
    page->excel1->trigger();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "指标有误");
    EXPECT_FALSE(std::filesystem::exists(out_));
    EXPECT_TRUE(opened_.empty());
}

TEST_F(ChartExportPage, AWorkbookThatCannotBeWrittenIsReported) {
    ASSERT_NO_FATAL_FAILURE(show_page(5));
    // The parent folder does not exist, so the file cannot be created there.
    out_ = path("没有的文件夹/导出.xlsx");
    notes_.answer = true;
    page->excel1->trigger();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("未能保存"), std::string::npos) << notes_.messages[0].text;
    EXPECT_FALSE(std::filesystem::exists(out_));
    EXPECT_TRUE(opened_.empty());
}

}  // namespace
}  // namespace luvaro
