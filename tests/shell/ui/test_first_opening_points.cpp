// The first opening of a module window by its command builds the pages the
// window left for later before the window shows, at command level, with its
// step's own points between the pages (where the wait window can come up
// painted), never from inside the window's show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTabWidget>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/ui/module_window.h"
#include "platform/ui/tf_formwait.h"
#include "shell/page_road.h"
#include "shipped_main_window.h"

using namespace luvaro;

namespace {

class FirstOpening : public test::shipped_main_window_test {
protected:
    void open_in_game(int game) { open_shipped_in_game(game, test::install_program_commands); }
    void expect_points_between_pages(int game);
    void expect_opening_shows_what_its_tab_shows(int game);
};

// What the window of an opening looked like at each own point of its step.
struct point_seen {
    bool window_visible;
    int widgets;  // the window's widgets at that moment
};

std::vector<point_seen> open_watching_points(Tf_main& main, const std::string& command, module_window* w) {
    std::vector<point_seen> seen;
    step_point_watcher = [&](std::int64_t) {
        seen.push_back({w->isVisible(), static_cast<int>(w->findChildren<QWidget*>().size())});
    };
    main.run_command(command);
    step_point_watcher = {};
    QApplication::processEvents();
    return seen;
}

// Every module window a command opens: a first opening that builds the
// window's pages gives its step own points while they are built, before the
// window shows, between pages (the window has grown from one point to the
// next); a window built with its pages needs none.
void FirstOpening::expect_points_between_pages(int game) {
    open_in_game(game);
    int built_on_opening = 0;
    for (const tab_sheet_info& t : tab_sheets()) {
        if (t.menu_item.empty()) continue;
        const std::string command(t.menu_item);
        module_window* w = window_->module(t.page);
        if (w == nullptr) continue;
        if (const char* only = std::getenv("LUVARO_OPEN_ONLY"); only != nullptr && command != only) continue;
        const int widgets_before = static_cast<int>(w->findChildren<QWidget*>().size());
        const std::vector<point_seen> seen = open_watching_points(*window_, command, w);
        ASSERT_TRUE(w->isVisible()) << command;
        const int widgets_after = static_cast<int>(w->findChildren<QWidget*>().size());
        // a window whose opening made a page of widgets built its pages then
        if (widgets_after - widgets_before < 50) continue;
        ++built_on_opening;
        std::vector<int> before_showing;
        for (const point_seen& p : seen)
            if (!p.window_visible) before_showing.push_back(p.widgets);
        if (before_showing.size() < 2) {
            ADD_FAILURE() << command << " gave " << seen.size() << " own points, " << before_showing.size()
                          << " before its window showed";
            continue;
        }
        EXPECT_GT(before_showing.back(), before_showing.front()) << command;
        EXPECT_LT(before_showing.front(), widgets_after) << command;
    }
    EXPECT_GT(built_on_opening, 0);  // the walk met windows built on their first opening
}

// Every module window a command opens, built and filled by the command
// before it shows, shows what the same window shows when its tab is turned
// to (the window then fills its page in its showing, as a window that waits
// for its first showing does).
void FirstOpening::expect_opening_shows_what_its_tab_shows(int game) {
    open_in_game(game);
    QTabWidget* tabs = window_->pagecontrol1;
    for (const tab_sheet_info& t : tab_sheets()) {
        if (t.menu_item.empty() || t.page == module_page::zhgl) continue;
        module_window* w = window_->module(t.page);
        if (w == nullptr) continue;
        const std::string command(t.menu_item);
        window_->run_command(command);
        QApplication::processEvents();
        ASSERT_TRUE(w->isVisible()) << command;
        const QImage opened = w->grab().toImage();
        window_->run_command("n_zhgl");
        QApplication::processEvents();
        ASSERT_FALSE(w->isVisible()) << command;
        tabs->setCurrentWidget(window_->tab_sheet(t.page));
        QApplication::processEvents();
        ASSERT_TRUE(w->isVisible()) << command;
        const QImage turned_to = w->grab().toImage();
        EXPECT_EQ(opened.size(), turned_to.size()) << command;
        EXPECT_TRUE(opened == turned_to) << command << ": the page opened by its command differs from the page its tab shows";
    }
}

TEST_F(FirstOpening, ShowsWhatItsTabShowsFc3d) { expect_opening_shows_what_its_tab_shows(0); }

TEST_F(FirstOpening, ShowsWhatItsTabShowsSsq) { expect_opening_shows_what_its_tab_shows(2); }

TEST_F(FirstOpening, PointsBetweenThePagesOfAWindowBuiltOnItsFirstOpeningFc3d) { expect_points_between_pages(0); }

TEST_F(FirstOpening, PointsBetweenThePagesOfAWindowBuiltOnItsFirstOpeningSsq) { expect_points_between_pages(2); }

}  // namespace
