// Pages the windows keep but no command shows stay out of reach: with every
// module window built, on 福彩3D and on 双色球, the mouse wheel over each tab
// bar and the tab keys (on the focused tab bar and on a focused page) step
// past a hidden page as past a tab that is not there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <set>
#include <string>
#include <vector>

#include "app/ui/data_commands.h"
#include "app/ui/tf_main.h"
#include "app/ui/transform_commands.h"
#include "combination/ui/extend_links_page.h"
#include "data/data_globals.h"
#include "data/ui/tf_cpstyle.h"
#include "shipped_main_window.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

using test::when_modal;

// Every module page the main window offers, so each window builds its pages.
const char* const module_commands[] = {"n_fxd", "n_zh",    "n_tjq",  "n_moredb", "n_tdsh",
                                       "n_predict", "n_zhgl", "n_zbpx", "n_set"};

std::string where(const QTabBar& bar) {
    const QWidget* owner = bar.parentWidget();
    return (owner != nullptr ? owner->objectName() : QString("?")).toStdString();
}

class HiddenPages : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped([](Tf_main& m) {
            install_data_commands(m);
            install_transform_commands(m);
        });
    }
    void switch_to(int index) {
        choose_game(index);
    }
    void build_every_window() {
        for (const char* page : module_commands) {
            window_->run_command(page);
            QApplication::processEvents();
        }
    }

    // The tabs of every tab bar of the program that are hidden, by caption.
    std::set<std::string> hidden_captions() const {
        std::set<std::string> out;
        for (QTabBar* bar : window_->findChildren<QTabBar*>())
            for (int i = 0; i < bar->count(); ++i)
                if (!bar->isTabVisible(i)) out.insert(bar->tabText(i).toStdString());
        return out;
    }

    // One input, sent `count` times, checking after each that the tab in
    // front is a visible one; false after the first hidden one.
    using input = void (*)(QTabBar& bar, QWidget* page);
    static bool steps_stay_visible(QTabBar& bar, QTabWidget* tabs, input send, const char* name) {
        for (int k = 0; k < bar.count() + 1; ++k) {
            QWidget* page = tabs != nullptr ? tabs->currentWidget() : nullptr;
            send(bar, page);
            const int now = bar.currentIndex();
            if (now >= 0 && !bar.isTabVisible(now)) {
                ADD_FAILURE() << where(bar) << ": " << name << " showed the hidden page \""
                              << bar.tabText(now).toStdString() << "\"";
                return false;
            }
        }
        return true;
    }
    static void wheel(QTabBar& bar, int delta) {
        const QPointF at = QRectF(bar.rect()).center();
        QWheelEvent e(at, bar.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&bar, &e);
    }
    static void key(QWidget* to, int k, Qt::KeyboardModifiers m) {
        if (to == nullptr) return;
        QKeyEvent press(QEvent::KeyPress, k, m);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, k, m);
        QApplication::sendEvent(to, &release);
    }

    // Every tab bar with a hidden tab: from the first visible tab, every
    // input forward and back again.
    int walk_every_tab_bar() {
        int walked = 0;
        for (const QPointer<QTabBar> bar : window_->findChildren<QTabBar*>()) {
            if (bar == nullptr) continue;
            bool any_hidden = false;
            for (int i = 0; i < bar->count(); ++i) any_hidden = any_hidden || !bar->isTabVisible(i);
            if (!any_hidden) continue;
            ++walked;
            auto* tabs = qobject_cast<QTabWidget*>(bar->parentWidget());
            const struct {
                const char* name;
                input send;
            } inputs[] = {
                {"the wheel down", [](QTabBar& b, QWidget*) { wheel(b, -120); }},
                {"the wheel up", [](QTabBar& b, QWidget*) { wheel(b, 120); }},
                {"Right on the tab bar", [](QTabBar& b, QWidget*) { key(&b, Qt::Key_Right, Qt::NoModifier); }},
                {"Left on the tab bar", [](QTabBar& b, QWidget*) { key(&b, Qt::Key_Left, Qt::NoModifier); }},
                {"Down on the tab bar", [](QTabBar& b, QWidget*) { key(&b, Qt::Key_Down, Qt::NoModifier); }},
                {"Up on the tab bar", [](QTabBar& b, QWidget*) { key(&b, Qt::Key_Up, Qt::NoModifier); }},
                {"Ctrl+Tab on the tab bar", [](QTabBar& b, QWidget*) { key(&b, Qt::Key_Tab, Qt::ControlModifier); }},
                {"Ctrl+Shift+Tab on the tab bar",
                 [](QTabBar& b, QWidget*) { key(&b, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }},
                {"Ctrl+PageDown on the tab bar",
                 [](QTabBar& b, QWidget*) { key(&b, Qt::Key_PageDown, Qt::ControlModifier); }},
                {"Ctrl+PageUp on the tab bar", [](QTabBar& b, QWidget*) { key(&b, Qt::Key_PageUp, Qt::ControlModifier); }},
                {"Ctrl+Tab on the page", [](QTabBar&, QWidget* p) { key(p, Qt::Key_Tab, Qt::ControlModifier); }},
                {"Ctrl+Shift+Tab on the page",
                 [](QTabBar&, QWidget* p) { key(p, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }},
                {"Ctrl+PageDown on the page", [](QTabBar&, QWidget* p) { key(p, Qt::Key_PageDown, Qt::ControlModifier); }},
                {"Ctrl+PageUp on the page", [](QTabBar&, QWidget* p) { key(p, Qt::Key_PageUp, Qt::ControlModifier); }},
            };
            for (const auto& in : inputs) {
                if (bar == nullptr) break;
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->isTabVisible(i)) {
                        bar->setCurrentIndex(i);
                        break;
                    }
                QApplication::processEvents();
                if (!steps_stay_visible(*bar, tabs, in.send, in.name)) break;
            }
        }
        return walked;
    }
};

TEST_F(HiddenPages, NoWheelOrTabKeyShowsAHiddenPage) {
    // 福彩3D: the trend window's five hidden pages, the two hidden dan and
    // kill panels and the extra-number ones, 扩展图表, rizu's two-zone pages
    build_every_window();
    std::set<std::string> hidden = hidden_captions();
    for (const char* page : {"间隔分析", "副号遗漏走势", "离中量", "红号遗漏图表", "蓝号遗漏图表", "红码杀尾",
                             "大底推荐", "副区定胆", "蓝码杀号", "扩展图表", "双区号码"})
        EXPECT_TRUE(hidden.contains(page)) << page;
    EXPECT_GE(walk_every_tab_bar(), 4);

    // 双色球: its blue-number pages show, the others stay hidden
    ASSERT_NO_FATAL_FAILURE(switch_to(2));
    build_every_window();
    hidden = hidden_captions();
    for (const char* page : {"间隔分析", "副号遗漏走势", "离中量", "红码杀尾", "大底推荐", "副区定胆", "扩展图表",
                             "副区过滤"})
        EXPECT_TRUE(hidden.contains(page)) << page;
    for (const char* page : {"蓝码杀号", "双区号码"}) EXPECT_FALSE(hidden.contains(page)) << page;
    EXPECT_GE(walk_every_tab_bar(), 4);
}

// The links of rizu's 扩展图表 page offer only pages the trend window shows.
TEST_F(HiddenPages, NoLinkOpensAHiddenTrendPage) {
    window_->run_command("n_fxd");
    QApplication::processEvents();
    for (const char* name : {"ts_jgd", "ts_fhylzs", "ts_average", "ts_zhyltb", "ts_fqyltb"})
        EXPECT_EQ(trend_analysis_page(name), nullptr) << name;
    for (const char* name : {"ts_zbzhxt", "ts_hns", "ts_extend"}) EXPECT_NE(trend_analysis_page(name), nullptr) << name;
}

}  // namespace
