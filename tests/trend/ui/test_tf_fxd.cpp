/*
 * Tests the trend-analysis window as a whole: the list files handled at its creation, its sheets,
 * and its answers to showings, change messages, the wheel and scroll timers. A typical test fills
 * the working draws with set_issues, calls make_window, sends messages through receive and then
 * calls show_window. That order matters, because a hidden window does much less with a message
 * than a showing one. State is shared through globals such as working_draw_data, zbcollect,
 * cur_zb_code and wheel_step_count, which the tests set and read directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWheelEvent>
#include <filesystem>
#include <utility>

#include "combination/ui/extend_links_page.h"
#include "indicators/formula_compiler.h"
#include "trend/ui/indicator_trend_page.h"
#include "trend/ui/trend_window_fixture.h"

namespace luvaro {
namespace {

class TrendWindow : public test::trend_window_fixture {};

// The GBK bytes of the matrix list written when it is missing.
std::string default_matrix_list_bytes() {
    std::string s = "\xB3\xA3\xB9\xE6\xD0\xD0\xC1\xD0\xCA\xBD\r\n";  // 常规行列式
    // The number is appended through std::to_string because a digit typed straight after \xBD
    // would be read as part of the hex escape. With the line above this makes 1 + 10 = 11 lines,
    // the size the tests expect of matrix_list.
    for (int k = 1; k <= 10; ++k) s += "\xC4\xDA\xD6\xC3\xD0\xD0\xC1\xD0\xCA\xBD" + std::to_string(k) + "\r\n";
    return s;
}

// Creation finds none of the three list files and writes them: both style lists empty, the matrix
// list with its defaults.
TEST_F(TrendWindow, CreationWritesTheMissingListsOfSave) {
    make_window();
    // creating the window builds no analysis view
    EXPECT_EQ(f_fxd_zbpxz.built(), nullptr);
    for (const char* name : {"save/zbzhfx.txt", "save/zbzhxt.txt"}) {
        EXPECT_TRUE(std::filesystem::exists(path(name))) << name;
        EXPECT_EQ(read_bytes(name), "") << name;
    }
    // On disk the names are GBK with CR LF ends, while matrix_list is compared with plain literals
    // that have no line end, so loading has to convert the text and strip the ends.
    EXPECT_EQ(read_bytes("save/hnssort.txt"), default_matrix_list_bytes());
    ASSERT_EQ(window->matrix_list.size(), 11u);
    EXPECT_EQ(window->matrix_list.front(), "常规行列式");
    EXPECT_EQ(window->matrix_list.back(), "内置行列式10");
    EXPECT_TRUE(window->zbzhfx_styles.empty());
    // A missing list is not an error: it is filled in without a message.
    EXPECT_TRUE(notes_.messages.empty());
}

// The files must be in place before make_window, because creation reads them. Their bytes are
// compared again afterwards to show that loading does not rewrite a list that exists.
TEST_F(TrendWindow, CreationKeepsTheListsThatExist) {
    const std::string fx = "\xBA\xCD\xD6\xB5        z_hz z_kd\r\n";  // 和值 + eight blanks + codes
    const std::string xt = "a\r\nb\r\n";
    const std::string sort = "\xB3\xA3\xB9\xE6\r\n";  // 常规
    write_bytes("save/zbzhfx.txt", fx);
    write_bytes("save/zbzhxt.txt", xt);
    write_bytes("save/hnssort.txt", sort);
    make_window();
    EXPECT_EQ(read_bytes("save/zbzhfx.txt"), fx);
    EXPECT_EQ(read_bytes("save/zbzhxt.txt"), xt);
    EXPECT_EQ(read_bytes("save/hnssort.txt"), sort);
    // The eight blanks between name and codes survive loading, so an entry is the whole line and
    // is not split here.
    EXPECT_EQ(window->zbzhfx_styles, std::vector<std::string>{"和值        z_hz z_kd"});
    // The CR LF after the last entry closes that line and does not add an empty third entry.
    EXPECT_EQ(window->zbzhxt_styles, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(window->matrix_list, std::vector<std::string>{"常规"});
}

TEST_F(TrendWindow, AListThatCannotBeReadIsToldAndTheOthersStillLoad) {
    // One byte over the limit is the smallest size that must be refused. The cast comes before the
    // addition so that the sum is formed in std::size_t.
    const std::string big(static_cast<std::size_t>(list_file_limit) + 1, 'x');
    write_bytes("save/zbzhfx.txt", big);
    make_window();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("zbzhfx.txt"), std::string::npos) << notes_.messages[0].text;
    EXPECT_TRUE(window->zbzhfx_styles.empty());
    // The refused file keeps its size: it is not treated as missing and replaced by an empty list,
    // which would lose the user's data.
    EXPECT_EQ(std::filesystem::file_size(path("save/zbzhfx.txt")), big.size());
    EXPECT_EQ(read_bytes("save/zbzhxt.txt"), "");
    EXPECT_EQ(read_bytes("save/hnssort.txt"), default_matrix_list_bytes());
    EXPECT_EQ(window->matrix_list.size(), 11u);
    // The window is still built completely, with its 19 sheets, after a list failed to load.
    EXPECT_EQ(window->pc_redfxd->count(), 19);
}

// Walks through the state after creation and then after the first showing. The two grids are the
// difference: they are null until show_window, so code that runs earlier must not dereference
// them.
TEST_F(TrendWindow, CreationSetsUpTheSharedFieldsAndOpensOnTheTrendPage) {
    make_window();
    // the grids wait for the first showing
    EXPECT_EQ(window->ver_zsd_grid, nullptr);
    EXPECT_EQ(window->fbd_grid, nullptr);
    window->receive(WM_DATACHANGED);
    show_window();
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE(window->ver_zsd_grid, nullptr);
    EXPECT_EQ(window->ver_zsd_grid->col_count, 300);
    EXPECT_EQ(window->ver_zsd_grid->row_count, 80);
    EXPECT_EQ(window->ver_zsd_grid->colour_sets[1].colours[0], rgb(219, 219, 219));
    EXPECT_EQ(window->ver_zsd_grid->colour_sets[3].colours[6], rgb(90, 68, 56));
    EXPECT_EQ(window->ver_zsd_cell_size, 20);
    ASSERT_NE(window->fbd_grid, nullptr);
    EXPECT_EQ(window->fbd_grid->col_count, 52);
    EXPECT_EQ(window->fbd_grid->row_count, 40);
    EXPECT_EQ(window->tz_tables[8].names[2], "传");
    EXPECT_EQ(window->tz_tables[11].top, 2);
    EXPECT_EQ(window->tz_letters, "邻孤传复隔中小大冷温热零壹贰奇偶质合升降平上下阴阳");
    EXPECT_EQ(window->last_mouse_point, (point_i{-1, -1}));
    EXPECT_EQ(window->tee_cross_point.x, -1);
    EXPECT_TRUE(window->kill_table.empty());
    // the sheets whose pages exist, in tab order
    ASSERT_EQ(window->pc_redfxd->count(), 19);
    // Pairs of object name and tab caption, where the position in the array is the tab index. A
    // null caption means that the caption is not compared; the two sheets concerned, 6 and 7, are
    // among the hidden ones.
    const std::pair<const char*, const char*> sheets[] = {
        {"ts_zbzs", "指标走势"},      {"ts_zbpxz", "指标剖析"},     {"ts_ver_zsd", "纵向走势"},
        {"ts_hns", "行列式"},         {"ts_cgd", "常规数据表"},     {"ts_fbd", "分布图"},
        {"ts_zhyltb", nullptr},       {"ts_fqyltb", nullptr},       {"ts_ws_zqyltb", "遗漏图表"},
        {"ts_zhb", "转换法杀值"},     {"ts_extend", "扩展系列一"},  {"ts_extend2", "扩展系列二"},
        {"ts_zbzhfx", "指标组合"},    {"ts_zbzhxt", "形态走势"},    {"ts_zhxtdb", "形态图表"},
        {"ts_jgd", "间隔分析"},       {"ts_dgqzylzs", "数字遗漏走势"}, {"ts_fhylzs", "副号遗漏走势"},
        {"ts_average", "离中量"},
    };
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(window->pc_redfxd->widget(i)->objectName(), sheets[i].first) << i;
        if (sheets[i].second != nullptr) {
            EXPECT_EQ(window->pc_redfxd->tabText(i), sheets[i].second) << i;
        }
    }
    // the hidden sheets
    for (int i : {6, 7, 15, 17, 18}) EXPECT_FALSE(window->pc_redfxd->isTabVisible(i)) << i;
    // Hiding a tab keeps its index, so these numbers still count from the full table above: 3 is
    // ts_hns and 16 is ts_dgqzylzs.
    EXPECT_TRUE(window->pc_redfxd->isTabVisible(3));
    EXPECT_TRUE(window->pc_redfxd->isTabVisible(16));
    EXPECT_TRUE(window->pc_redfxd->isTabVisible(10));
    EXPECT_TRUE(window->pc_redfxd->isTabVisible(11));
    EXPECT_TRUE(window->pc_redfxd->isTabVisible(4));
    EXPECT_TRUE(window->pc_redfxd->isTabVisible(5));
    EXPECT_EQ(window->pc_redfxd->currentWidget(), window->ts_zbzs);
    EXPECT_EQ(window->p_zbpxz->objectName(), "p_zbpxz");
    // isAncestorOf accepts any depth of nesting, so the panel need not be a direct child of the
    // sheet.
    EXPECT_TRUE(window->ts_zbpxz->isAncestorOf(window->p_zbpxz));
}

TEST_F(TrendWindow, EachShowingClearsTheMatrixSelectionAndTheMarks) {
    make_window();
    // Two rounds, because a single one would also pass if the clearing happened at the first
    // showing alone. The marks sit at or near both ends of each array, so a loop that stops short
    // is noticed.
    for (int k = 1; k <= 2; ++k) {
        window->hns_selected[0] = 1;
        window->hns_selected[99] = 1;
        window->number_marks[1] = 2;
        window->number_marks[49] = 1;
        window->digit_marks[0] = 1;
        window->digit_marks[9] = 3;
        show_window();
        EXPECT_EQ(window->hns_selected, (std::array<std::int32_t, 100>{}));
        EXPECT_EQ(window->number_marks, (std::array<std::uint8_t, 50>{}));
        EXPECT_EQ(window->digit_marks, (std::array<std::uint8_t, 10>{}));
        // Without this the second show_window would not be a new showing.
        window->hide();
    }
}

// A hidden window keeps its combo boxes in step with the draws but leaves computing and drawing
// alone. The from boxes start 100 issues back, or at the first issue if there are fewer: 101 draws
// give 101 - 99 = 2, so 2026002, while 100 draws and 1 draw both give 2026001.
TEST_F(TrendWindow, ADataChangeWhileHiddenRefillsTheIssueCombosOnly) {
    struct row {
        std::int32_t count;
        const char* from;
    };
    make_window();
    // The same window takes all three counts, ending with a drop from 101 to 1, so the boxes must
    // be emptied before they are refilled.
    for (const row r : {row{100, "2026001"}, row{101, "2026002"}, row{1, "2026001"}}) {
        SCOPED_TRACE(r.count);
        set_issues(r.count);
        // Puts the cursor on record 1 and a value in field 9 that no digit sum can be. A
        // computation would overwrite the one and might move the other, and both are checked at
        // the end of the round.
        working_draw_data.SetRecNo(1);
        working_draw_data.Edit();
        working_draw_data.SetFieldValue(9, -77);
        window->receive(WM_DATACHANGED);
        const QString last = QString::number(2026000 + r.count);
        for (QComboBox* from : {window->cb_ver_zsd_from, window->cb_fqyltb_startfrom}) {
            EXPECT_EQ(from->count(), r.count);
            EXPECT_EQ(from->currentText(), r.from);
        }
        for (QComboBox* to : {window->cb_ver_zsd_to, window->cb_fqyltb_to}) {
            EXPECT_EQ(to->count(), r.count);
            EXPECT_EQ(to->currentText(), last);
        }
        QComboBox* dyz = window->combo_zhb_dyz_qs;
        // One entry more than there are draws: the last, at index r.count, stands for the issue
        // not drawn yet and is the one selected.
        ASSERT_EQ(dyz->count(), r.count + 1);
        EXPECT_EQ(dyz->itemText(0), "2026001");
        EXPECT_EQ(dyz->itemText(r.count - 1), last);
        EXPECT_EQ(dyz->itemText(r.count), "未开奖期");
        EXPECT_EQ(dyz->currentIndex(), r.count);
        EXPECT_EQ(window->cb_zhs_qs->count(), 1000);
        EXPECT_EQ(window->cb_zhs_qs->itemText(0), "1");
        EXPECT_EQ(window->cb_zhs_qs->itemText(999), "1000");
        EXPECT_EQ(window->cb_zhs_qs->currentText(), "50");
        // the cursor stays, nothing is computed or drawn
        EXPECT_EQ(working_draw_data.RecNo(), 1);
        EXPECT_EQ(working_draw_data.Record(1).fields[9], -77);
        EXPECT_EQ(window->acted(WM_DATACHANGED), 0);
        EXPECT_EQ(window->zbpxz_page->tv_zbpxz->topLevelItemCount(), 0);
        EXPECT_EQ(f_fxd_zbpxz.built(), nullptr);
    }
}

// The message has to reach the page that is active, here the analysis page with z_hz loaded. Field
// 9 is spoilt in all 31 records and must hold the digit sum again afterwards.
TEST_F(TrendWindow, ADataChangeWhileShowingRefreshesTheActivePage) {
    set_issues(30);
    make_window();
    window->receive(WM_DATACHANGED);
    show_window();
    window->pc_redfxd->setCurrentWidget(window->ts_zbpxz);
    QTreeWidget* tree = window->zbpxz_page->tv_zbpxz;
    QTreeWidgetItem* hz = node_of(tree, "z_hz");
    ASSERT_NE(hz, nullptr);
    tree->setCurrentItem(hz);
    ASSERT_TRUE(window->zbpxz_page->load_selected());
    // A new draw 9 9 9 and a spoilt column: the page computes its indicator again.
    working_draw_data.Append();
    // The appended record takes its values at once, while the existing records in the loop below
    // are selected with SetRecNo and opened with Edit first.
    working_draw_data.SetFieldValue(0, 2026031);
    for (int p = 1; p <= 3; ++p) working_draw_data.SetFieldValue(p, 9);
    for (std::int32_t r = 1; r <= 31; ++r) {
        working_draw_data.SetRecNo(r);
        working_draw_data.Edit();
        // -1 cannot be the sum of three digits, so a record that is skipped by the new computation
        // shows up.
        working_draw_data.SetFieldValue(9, -1);
    }
    window->receive(WM_DATACHANGED);
    // The window received this message twice, but the first time it was hidden, and that one does
    // not count as acted on.
    EXPECT_EQ(window->acted(WM_DATACHANGED), 1);
    for (std::int32_t r = 1; r <= 31; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        EXPECT_EQ(d.fields[9], d.fields[1] + d.fields[2] + d.fields[3]) << r;
    }
    EXPECT_EQ(f_fxd_zbpxz->qz_to, 27);
    // 31 draws and the entry for the issue not drawn yet.
    EXPECT_EQ(window->combo_zhb_dyz_qs->count(), 32);
}

// The chart is scrolled back to draw 5 first, so that the jump to the newest draws can be seen.
// The last window of draws begins at last_index - shown_count + 1: with 50 shown, for example, 121
// - 50 + 1 = 72, which covers 72 to 121.
TEST_F(TrendWindow, ADataChangeWhileTheTrendPageShowsChartsTheNewDrawFromTheNewest) {
    set_issues(120);
    make_window();
    window->receive(WM_DATACHANGED);
    show_window();
    ASSERT_EQ(window->pc_redfxd->currentWidget(), window->ts_zbzs);
    // The reference is kept across the data change, so the page has to refresh this chart in place
    // rather than replace it.
    t_s_zsd& chart = window->zbzs_chart();
    ASSERT_EQ(chart.last_index, 120);
    window->zbzs_page->sb_zbzs_h->setValue(5);
    ASSERT_EQ(chart.first_shown, 5);
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2026121);
    for (int p = 1; p <= 3; ++p) working_draw_data.SetFieldValue(p, 9);
    window->receive(WM_DATACHANGED);
    EXPECT_EQ(chart.last_index, 121);
    // the first indicator of the tree, 百位, at the new draw
    EXPECT_EQ(chart.points[121].value, 9);
    EXPECT_EQ(chart.points[121].issue, 2026121);
    // the window shows the newest draws again
    EXPECT_EQ(chart.first_shown, 121 - chart.shown_count + 1);
    // Compares addresses: the window hands out the page's own feature chart, not a second one.
    EXPECT_EQ(&window->zbzs_feature_chart(), &window->zbzs_page->zbzs_feature_chart());
}

// The indicator and settings messages refill the trees and show the first
// indicator again, only while the window shows.
TEST_F(TrendWindow, IndicatorAndSettingsMessagesRefillTheTreesWhileShowing) {
    for (change_message m : {WM_INDICATORSCHANGED, WM_SETTINGSLOADED}) {
        SCOPED_TRACE(static_cast<int>(m));
        // zbcollect outlives the window, so the groups added in the first round must go before the
        // second.
        zbcollect.user_groups.clear();
        set_issues(30);
        make_window();
        window->receive(WM_DATACHANGED);
        QTreeWidget* tree = window->zbpxz_page->tv_zbpxz;
        zbcollect.user_groups.resize(1);
        zbcollect.user_groups[0].name = "我的指标";
        zbcollect.user_groups[0].add_entry("跨度", "z_kd");
        window->receive(m);  // hidden: nothing
        EXPECT_EQ(tree->topLevelItemCount(), 0);

        show_window();
        window->pc_redfxd->setCurrentWidget(window->ts_zbpxz);
        const int groups = tree->topLevelItemCount();
        // The showing made up for the message ignored while hidden: the tree holds the system
        // groups and the one user group.
        ASSERT_EQ(groups, zbcollect.system_count() + 1);
        tree->setCurrentItem(node_of(tree, "z_hz"));
        ASSERT_TRUE(window->zbpxz_page->load_selected());
        ASSERT_EQ(cur_zb_code, "z_hz");

        zbcollect.user_groups.resize(2);
        zbcollect.user_groups[1].name = "第二组";
        window->receive(m);
        EXPECT_EQ(tree->topLevelItemCount(), groups + 1);
        // The old count is the index of the node that was added at the end.
        EXPECT_EQ(tree->topLevelItem(groups)->text(0), "第二组");
        // the refill lost the selection: the page shows the first indicator again
        EXPECT_EQ(cur_zb_code, zbcollect.system_groups[0].entries[0].code);
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(0));
        // Destroys the window before the next round makes its own.
        window.reset();
    }
}

TEST_F(TrendWindow, TheFifthWheelNotificationMovesTheTrendScrollBar) {
    set_issues(30);
    make_window();
    show_window();
    QScrollBar* bar = window->zbzs_page->sb_zbzs_h;
    // Range and position are set by hand, so the expected values do not depend on what the chart
    // needs.
    bar->setRange(1, 100);
    bar->setValue(10);
    for (int k = 1; k <= 4; ++k) window->wheel(-120);
    EXPECT_EQ(bar->value(), 10);
    window->wheel(-120);
    EXPECT_EQ(bar->value(), 11);
    for (int k = 1; k <= 5; ++k) window->wheel(120);
    EXPECT_EQ(bar->value(), 10);
    // a negative count counts as none
    wheel_step_count = -7;
    // Were -7 taken as it stands, twelve notifications would be needed. Four without effect and a
    // move at the fifth show that counting began at zero.
    for (int k = 1; k <= 4; ++k) window->wheel(-120);
    EXPECT_EQ(bar->value(), 10);
    window->wheel(-120);
    EXPECT_EQ(bar->value(), 11);
    // a fifth notification without a delta moves nothing but uses up the count
    for (int k = 1; k <= 5; ++k) window->wheel(0);
    EXPECT_EQ(bar->value(), 11);
    EXPECT_EQ(wheel_step_count, 0);
    // the wheel over the window takes the same road
    for (int k = 1; k <= 5; ++k) {
        // The pixel delta is left empty and the angle delta carries the -120, so the event matches
        // the direct calls above.
        QWheelEvent e(QPointF(50, 50), window->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.get(), &e);
    }
    EXPECT_EQ(bar->value(), 12);
}

// Checks two separate reasons for the bar to stay: first the tree has the focus on the active
// page, then another page is active.
TEST_F(TrendWindow, TheWheelLeavesTheBarAloneWhileTheTreeHasTheFocusOrAnotherPageIsActive) {
    set_issues(30);
    make_window();
    show_window();
    QScrollBar* bar = window->zbzs_page->sb_zbzs_h;
    bar->setRange(1, 100);
    bar->setValue(10);
    // hasFocus is true only in the active window, and the pending events must be handled before
    // the focus is asked for.
    QApplication::setActiveWindow(window.get());
    window->zbzs_page->tv_zbzs->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(window->zbzs_page->tv_zbzs->hasFocus());
    for (int k = 1; k <= 5; ++k) window->wheel(-120);
    EXPECT_EQ(bar->value(), 10);
    window->pc_redfxd->setCurrentWidget(window->ts_zbpxz);
    window->ts_zbpxz->setFocus();
    for (int k = 1; k <= 5; ++k) window->wheel(-120);
    EXPECT_EQ(bar->value(), 10);
    // Notifications that move nothing are still counted, so five of them bring the count round to
    // zero and leave no remainder for the next page.
    EXPECT_EQ(wheel_step_count, 0);
}

// A page's timer as the tests drive it.
class fake_timer final : public scroll_timer {
public:
    void set_interval(int ms) override { interval_ = ms; }
    int interval() const override { return interval_; }
    void set_running(bool on) override { running_ = on; }
    bool running() const override { return running_; }

private:
    int interval_ = initial_scroll_interval;
    bool running_ = false;
};

// The menu's marks and the timer are separate state: the marks follow the choice on any page,
// while the timer is touched only if the given page is active. A tick that finds the page inactive
// or the window hidden stops the timer, clears the started mark and returns false.
TEST_F(TrendWindow, ScrollItemsChangeTheTimerOnlyWhileItsPageIsActiveAndATickElsewhereStopsIt) {
    set_issues(30);
    make_window();
    show_window();
    scroll_menu menu{scroll_popup::grids};
    fake_timer timer;
    QWidget* page = window->ts_zbzs;
    window->pc_redfxd->setCurrentWidget(window->ts_zbpxz);
    // marks move, the timer does not
    window->scroll_start(menu, timer, page);
    EXPECT_TRUE(menu.started());
    EXPECT_FALSE(timer.running());
    window->scroll_speed_set(menu, scroll_speed::very_quick, timer, page);
    EXPECT_EQ(menu.speed(), scroll_speed::very_quick);
    EXPECT_EQ(timer.interval(), 1000);

    window->pc_redfxd->setCurrentWidget(page);
    window->scroll_start(menu, timer, page);
    EXPECT_TRUE(timer.running());
    // very_quick is already marked from the inactive page, yet choosing it again has to set the
    // interval, so an unchanged mark must not be a reason to skip the timer.
    window->scroll_speed_set(menu, scroll_speed::very_quick, timer, page);
    EXPECT_EQ(timer.interval(), 200);
    window->scroll_speed_set(menu, scroll_speed::mid, timer, page);
    EXPECT_EQ(timer.interval(), 800);
    EXPECT_TRUE(window->scroll_tick(menu, timer, page));
    EXPECT_TRUE(timer.running());

    // the user turned to another page: the next tick stops the timer
    window->pc_redfxd->setCurrentWidget(window->ts_zbpxz);
    EXPECT_FALSE(window->scroll_tick(menu, timer, page));
    EXPECT_FALSE(timer.running());
    EXPECT_FALSE(menu.started());

    // the same when the whole window was hidden
    window->pc_redfxd->setCurrentWidget(page);
    window->scroll_start(menu, timer, page);
    ASSERT_TRUE(timer.running());
    // The page is still the current tab here; the hidden window alone is enough to end the
    // scrolling.
    window->hide();
    EXPECT_FALSE(window->scroll_tick(menu, timer, page));
    EXPECT_FALSE(timer.running());
    EXPECT_FALSE(menu.started());
    // Stopping what has already stopped is allowed and changes nothing.
    window->scroll_stop(menu, timer, page);
    EXPECT_FALSE(menu.started());
}

TEST_F(TrendWindow, ALinkOfTheBuilderIsEnabledOnlyWhenTheWindowHoldsItsPage) {
    make_window();
    // The link's lookup goes through this global, so it must point at the window made here before
    // the links are refreshed.
    ASSERT_EQ(trend_analysis_window, window.get());
    extend_links_page links(nullptr);
    links.refresh_links();
    // 纵向走势, 行列式, 指标组合, 形态走势, 形态图表 and both extended series are pages
    // of the window from its creation
    for (trend_link* link : {links.l_vergrid, links.l_hns, links.l_zbzh, links.l_xtzs, links.l_xtdb, links.l_extend1, links.l_extend2})
        EXPECT_TRUE(link->isEnabled()) << link->objectName().toStdString();
    // The general rule for all links: enabled exactly when the lookup by page name finds a widget.
    for (trend_link* link : links.links())
        EXPECT_EQ(link->isEnabled(), trend_analysis_page(link->page()) != nullptr) << link->objectName().toStdString();
    // a page the window no longer holds greys its link out
    QWidget* sheet = window->ts_extend;
    // removeTab takes the sheet out without deleting it, so the pointer stays valid and can be
    // added again below.
    window->pc_redfxd->removeTab(window->pc_redfxd->indexOf(sheet));
    links.refresh_links();
    EXPECT_FALSE(links.l_extend1->isEnabled());
    EXPECT_EQ(links.l_extend1->text(), "通过扩展系列一走势图设置过滤条件（“扩展系列一”页尚未完成）");
    EXPECT_TRUE(links.l_extend2->isEnabled());
    window->add_sheet(sheet, "扩展系列一", [] {});
    // Links do not follow the tabs by themselves; a change shows after refresh_links.
    links.refresh_links();
    EXPECT_TRUE(links.l_extend1->isEnabled());
    EXPECT_EQ(trend_analysis_page("ts_extend"), sheet);
}

}  // namespace
}  // namespace luvaro
