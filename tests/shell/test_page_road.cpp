/*
 * Checks the row of module page tabs and the removal of the forecast record from a draw table. A
 * page joins the row when it is first shown and leaves it when closed, and the road keeps the
 * order, the active page and the tab counter in step. Menu item names lead to pages, and a table
 * holds the caption, image and switches of a page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/draw_table.h"
#include "shell/page_road.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

// Keeps the order visible() gives, so a comparison checks where the tabs stand as well as which
// ones are there.
std::vector<std::string> captions(const page_road& road) {
    std::vector<std::string> out;
    for (module_page p : road.visible()) out.emplace_back(tab_sheet(p).caption);
    return out;
}

// Pass only names that page_of_menu_item knows: its result is dereferenced unchecked, and an
// unknown name gives an empty optional. Showing also activates, so the last item's page ends up
// active.
void show_items(page_road& road, std::initializer_list<const char*> items) {
    for (const char* item : items) road.show(*page_of_menu_item(item));
}

}  // namespace

TEST(PageRoad, FirstPagesAppearInTheOrderTheyAreShown) {
    page_road road;
    show_items(road, {"n_zhgl", "n_predict", "n_tdsh", "n_fxd", "n_zh", "n_set", "n_tjq"});
    // The page shown last, tjq, is active until here; going back to the first page must leave the
    // order as it is.
    ASSERT_TRUE(road.activate(module_page::zhgl));
    const std::vector<std::string> expected{"追号攻略", "预测集锦", "定胆杀号", " 综合分析", "rizu", "设置", "统计区"};
    EXPECT_EQ(captions(road), expected);
    EXPECT_EQ(road.active(), module_page::zhgl);
    EXPECT_EQ(road.visible_tab_counter(), 7);
}

TEST(PageRoad, ShowingAVisiblePageOnlyActivatesIt) {
    page_road road;
    show_items(road, {"n_zh", "n_fxd"});
    // False means that no tab was added: zh is already visible, keeps its first place and becomes
    // active instead of fxd.
    EXPECT_FALSE(road.show(module_page::zh));
    EXPECT_EQ(road.active(), module_page::zh);
    EXPECT_EQ(road.visible_tab_counter(), 2);
    EXPECT_EQ(captions(road), (std::vector<std::string>{"rizu", " 综合分析"}));
}

TEST(PageRoad, PageShownAfterClosingGoesLast) {
    page_road road;
    show_items(road, {"n_zhgl", "n_zh", "n_set"});
    // The page shown last is set, so zh in the middle has to be made active before close_active
    // can close it.
    road.activate(module_page::zh);
    EXPECT_EQ(road.close_active(), module_page::zh);
    EXPECT_EQ(road.visible_tab_counter(), 2);
    EXPECT_EQ(road.active(), module_page::set);  // the tab to its right takes over
    EXPECT_TRUE(road.show(module_page::zh));
    EXPECT_EQ(captions(road), (std::vector<std::string>{"追号攻略", "设置", "rizu"}));
    EXPECT_EQ(road.visible_tab_counter(), 3);
}

TEST(PageRoad, ClosingCountsEachTabOnceAndNeverBelowZero) {
    page_road road;
    show_items(road, {"n_tjq", "n_set"});
    EXPECT_EQ(road.close_active(), module_page::set);
    EXPECT_EQ(road.active(), module_page::tjq);  // the last tab: the one to its left takes over
    EXPECT_EQ(road.close_active(), module_page::tjq);
    EXPECT_EQ(road.visible_tab_counter(), 0);
    EXPECT_FALSE(road.active().has_value());
    EXPECT_FALSE(road.close_active().has_value());
    EXPECT_EQ(road.visible_tab_counter(), 0);
    EXPECT_FALSE(road.activate(module_page::tjq));
}

TEST(PageRoad, TabSheetTable) {
    // caption, image, menu item, forecast dropped, update dialog closed, sound first
    struct row {
        module_page page;
        const char* caption;
        int image;
        const char* item;
        bool drops;
        bool closes;
        bool sound_first;
    };
    const row rows[] = {
        {module_page::tjq, "统计区", 0, "n_tjq", false, true, false},
        {module_page::zh, "rizu", 2, "n_zh", false, true, false},
        {module_page::fxd, " 综合分析", 1, "n_fxd", false, true, false},
        {module_page::moredb, "更多图表", 3, "n_moredb", false, true, false},
        {module_page::zbpx, "指标管理", 8, "n_zbpx", false, true, false},
        {module_page::zbpxz, "指标剖析", 5, "", false, false, false},
        {module_page::tdsh, "定胆杀号", 6, "n_tdsh", true, true, false},
        {module_page::set, "设置", 4, "n_set", false, false, true},
        {module_page::predict, "预测集锦", 9, "n_predict", true, true, false},
        {module_page::zhgl, "追号攻略", 10, "n_zhgl", true, true, false},
    };
    for (const row& r : rows) {
        const tab_sheet_info& s = tab_sheet(r.page);
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(s.caption, r.caption);
        EXPECT_EQ(s.image_index, r.image);
        EXPECT_EQ(s.menu_item, r.item);
        EXPECT_EQ(s.drops_forecast, r.drops);
        EXPECT_EQ(s.closes_update_dialog, r.closes);
        EXPECT_EQ(s.sound_before_visible, r.sound_first);
        // A page without a menu item cannot be found by one, so the way back from item to page is
        // checked for the others.
        if (*r.item != '\0') {
            EXPECT_EQ(page_of_menu_item(r.item), r.page);
        }
    }
    EXPECT_FALSE(page_of_menu_item("").has_value());
    EXPECT_FALSE(page_of_menu_item("n_gxsjq").has_value());
}

class ForecastRecord : public test::program_folder_test {};

TEST_F(ForecastRecord, IsFoundAndDeletedEvenInAnUnsortedHistory) {
    t_s_dm t;
    // The forecast issue goes in second, between 2009003 and 2009001, so a search that relies on
    // ascending issues or looks at the last record alone could miss it.
    for (std::int32_t issue : {2009003, forecast_issue, 2009001, 2009002}) {
        t.Append();
        t.SetFieldValue(0, issue);
    }
    // With the cursor on 2009003, the drop has to find the forecast itself instead of deleting the
    // current record.
    t.SetRecNo(1);
    EXPECT_TRUE(drop_forecast_record(t));
    ASSERT_EQ(t.RecordCount(), 3);
    for (std::int32_t r = 1; r <= 3; ++r) EXPECT_NE(t.Record(r).fields[0], forecast_issue);
    EXPECT_FALSE(drop_forecast_record(t));
    EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(ForecastRecord, LastRecordDeletedLeavesCursorOnTheNewLast) {
    t_s_dm t;
    for (std::int32_t issue : {2009001, 2009002, forecast_issue}) {
        t.Append();
        t.SetFieldValue(0, issue);
    }
    t.SetRecNo(1);
    EXPECT_TRUE(drop_forecast_record(t));
    EXPECT_EQ(t.RecordCount(), 2);
    // Record 3 was deleted, so the cursor stands on 2, the new last record, and not on 1 where it
    // was before the call.
    EXPECT_EQ(t.RecNo(), 2);
    t_s_dm empty;
    EXPECT_FALSE(drop_forecast_record(empty));
}
