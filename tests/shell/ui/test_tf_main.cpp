#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QToolTip>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/collections.h"
#include "data/data_globals.h"
#include "platform/ui/tf_formwait.h"
#include "platform/text_codec.h"
#include "support/http_test_server.h"
#include "shell/shell_fixture.h"
#include "shell/game_switch.h"
#include "shell/shell_globals.h"
#include "app/ui/data_commands.h"
#include "shell/ui/draw_notice_driver.h"
#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/ui/tf_zh.h"
#include "app/ui/module_windows.h"
#include "controls/ui/tf_moredb.h"
#include "shell/ui/tf_inform.h"
#include "app/ui/tf_main.h"
#include "app/ui/tf_set.h"
#include "trend/ui/omission_pages.h"
#include "trend/ui/tf_fxd.h"

using namespace luvaro;

namespace {

class MainWindow : public test::shell_folder_test {
protected:
    void start(int draws = 20) {
        write_program_folder(draws);
        copy_shipped_pictures();
        open_window();
    }
    void open_window() {
        window_ = std::make_unique<Tf_main>();
        window_->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        window_.reset();
        shell_folder_test::TearDown();
    }

    std::vector<std::string> tab_captions() const {
        std::vector<std::string> out;
        for (int i = 0; i < window_->pagecontrol1->count(); ++i)
            out.push_back(window_->pagecontrol1->tabText(i).toStdString());
        return out;
    }
    std::string current_tab() const {
        return window_->pagecontrol1->tabText(window_->pagecontrol1->currentIndex()).toStdString();
    }
    void trigger(const char* item) const { window_->item(item)->trigger(); }

    std::unique_ptr<Tf_main> window_;
};

// Stands in for the desktop's opener of the schemes it is registered for.
class url_opener : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
};

const std::vector<std::string> first_tabs{"追号攻略", "预测集锦", "定胆杀号", " 综合分析", "rizu", "设置", "统计区"};

}  // namespace

// Records, at each message, the titles of the main windows on the screen.
class title_recorder final : public notifier {
public:
    void show_message(const std::string& text, const std::string&) override {
        texts.push_back(text);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<Tf_main*>(w); m != nullptr && m->isVisible()) titles.push_back(m->windowTitle().toStdString());
    }
    std::vector<std::string> texts, titles;
};

// A message of the start-up (a store missing) stands over a main window
// already titled as it stays: the game and its data, not the program's
// Latin name.
TEST_F(MainWindow, TheMainWindowIsTitledBeforeTheFirstStartUpMessage) {
    write_program_folder(20);
    copy_shipped_pictures();
    std::filesystem::remove(path("save/selfzbcollect.zbc"));
    title_recorder recorder;
    set_notifier(&recorder);
    open_window();
    set_notifier(&notes_);
    ASSERT_FALSE(recorder.titles.empty()) << "no message while the main window showed";
    for (const std::string& t : recorder.titles) EXPECT_EQ(t, "福彩3D(原始数据)");
}

TEST_F(MainWindow, StartUpOpensTheFirstPagesWithTheChasePageActive) {
    start();
    // the caption names the game and its data from the start
    EXPECT_EQ(window_->windowTitle().toStdString(), "福彩3D(原始数据)");
    EXPECT_EQ(tab_captions(), first_tabs);
    EXPECT_EQ(current_tab(), "追号攻略");
    EXPECT_EQ(window_->pages().visible_tab_counter(), 7);
    EXPECT_EQ(working_draw_data.RecNo(), 8);
}

// A plan formula library far too large to be ours (3 GiB, sparse) is refused
// from its size at start-up: the main window opens, the user is told which
// file, the library is empty and no save of the run replaces the file.
TEST_F(MainWindow, AHugePlanFormulaLibraryIsRefusedAndStartUpReachesTheMainWindow) {
    write_program_folder(20);
    copy_shipped_pictures();
    const std::string library = path("save/zhgl_ssjh_gs_library.txt");
    write_bytes("save/zhgl_ssjh_gs_library.txt", "");
    const std::uintmax_t huge = std::uintmax_t{3} << 30;
    std::filesystem::resize_file(library, huge);
    open_window();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(tab_captions(), first_tabs);
    bool told = false;
    for (const std::string& m : message_texts()) told = told || m.find(library) != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_TRUE(ssjh_gs_library.empty());
    save_game_on_exit();
    EXPECT_EQ(std::filesystem::file_size(library), huge);
}

// A page wider than the window (the builder's, the trend pages') is cut off
// at the window's edge when it first shows: the window keeps its size, and
// its caption buttons stay on the screen.
TEST_F(MainWindow, AWidePageDoesNotWidenTheWindow) {
    start();
    window_->showNormal();
    window_->resize(1024, 700);
    QApplication::processEvents();
    ASSERT_EQ(window_->width(), 1024);
    for (const char* page : {"n_zh", "n_fxd", "n_moredb", "n_tdsh", "n_predict"}) {
        trigger(page);
        QApplication::processEvents();
        EXPECT_EQ(window_->width(), 1024) << page;
        EXPECT_EQ(window_->height(), 700) << page;
    }
}

// Un-maximised (the restore button, a double click on the caption), the
// window shows its pages inside the screen's free area; the size the user
// then gives it is kept in save/control.ini for the next start.
TEST_F(MainWindow, TheRestoredWindowShowsItsPagesAndItsSizeIsKept) {
    start();
    ASSERT_TRUE(window_->isMaximized());
    window_->showNormal();
    QApplication::processEvents();
    const QRect free = QApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(window_->width(), std::min(800, free.width() - 16));
    EXPECT_GE(window_->height(), std::min(560, free.height() - 40));
    EXPECT_TRUE(free.contains(window_->frameGeometry())) << window_->frameGeometry().x() << ","
                                                         << window_->frameGeometry().y();
    // the user's size is written once the window rests
    window_->resize(free.width() - 20, free.height() - 50);
    QApplication::processEvents();
    const std::string expected = "width=" + std::to_string(free.width() - 20) + "\r\n";
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(path("save/control.ini")) &&
                                 read_bytes("save/control.ini").find(expected) != std::string::npos,
                             5000);
    // maximised again and restored: the size comes back
    window_->showMaximized();
    QApplication::processEvents();
    window_->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(window_->width(), free.width() - 20);
}

// Dragged smaller than its least size (800 x 560, less where the screen's
// free area has no room for it and a usual frame), the window keeps that size
// on the side that is too small, and only there.
TEST_F(MainWindow, TheLeastSizeHoldsAfterAResize) {
    start();
    window_->showNormal();
    QApplication::processEvents();
    const QRect free = QApplication::primaryScreen()->availableGeometry();
    const int least_w = std::min(800, free.width() - 16);
    const int least_h = std::min(560, free.height() - 40);
    struct drag {
        QSize to, expected;
    };
    for (const drag& d : {drag{{382, 322}, {least_w, least_h}}, drag{{484, 360}, {least_w, least_h}},
                          drag{{least_w + 1, 300}, {least_w + 1, least_h}}, drag{{500, least_h + 1}, {least_w, least_h + 1}}}) {
        window_->resize(d.to);
        QApplication::processEvents();
        EXPECT_EQ(window_->size(), d.expected) << d.to.width() << "x" << d.to.height();
    }
}

TEST_F(MainWindow, PageShownAgainAfterClosingGoesLast) {
    start();
    window_->pagecontrol1->setCurrentIndex(4);  // rizu
    trigger("mi_close");
    EXPECT_EQ(window_->pages().visible_tab_counter(), 6);
    EXPECT_EQ(current_tab(), "设置");
    trigger("n_zh");
    std::vector<std::string> expected{"追号攻略", "预测集锦", "定胆杀号", " 综合分析", "设置", "统计区", "rizu"};
    EXPECT_EQ(tab_captions(), expected);
    EXPECT_EQ(current_tab(), "rizu");
    // Showing a visible page only activates it.
    trigger("n_tdsh");
    EXPECT_EQ(tab_captions(), expected);
    EXPECT_EQ(current_tab(), "定胆杀号");
    // A page never shown before goes last too.
    trigger("n_moredb");
    EXPECT_EQ(tab_captions().back(), "更多图表");
    EXPECT_EQ(window_->pages().visible_tab_counter(), 8);
}

TEST_F(MainWindow, ClosingEveryPageStopsTheCounterAtZero) {
    start();
    for (int i = 0; i < 9; ++i) trigger("mi_close");
    EXPECT_EQ(window_->pagecontrol1->count(), 0);
    EXPECT_EQ(window_->pages().visible_tab_counter(), 0);
    trigger("n_set");
    EXPECT_EQ(tab_captions(), std::vector<std::string>{"设置"});
    // The module window outlived its closed tab.
    EXPECT_NE(f_set, nullptr);
}

TEST_F(MainWindow, RightClickOnTheTabsPopsTheCloseMenu) {
    start();
    QTabBar* bar = window_->pagecontrol1->tabBar();
    QTest::mouseClick(bar, Qt::RightButton, {}, bar->tabRect(0).center());
    EXPECT_TRUE(window_->pm1->isVisible());
    window_->pm1->hide();
    EXPECT_EQ(window_->pagecontrol1->count(), 7);  // the press alone closes nothing
}

// The close menu belongs to the tabs: a right click inside a page, on any
// chart of 综合分析 (which leaves the press to its parents), opens at most the
// page's own menu, and a right click on the tab bar beside the tabs nothing.
TEST_F(MainWindow, RightClickInsideAPageLeavesTheCloseMenuShut) {
    start();
    trigger("n_fxd");
    QApplication::processEvents();
    ASSERT_NE(f_fxd, nullptr);
    f_fxd->ensure_built();
    const auto close_popups = [] {
        while (QWidget* p = QApplication::activePopupWidget()) p->close();
    };
    const std::pair<const char*, QWidget*> sheets[] = {{"分布图", f_fxd->ts_fbd},
                                                        {"行列式", f_fxd->ts_hns},
                                                        {"遗漏图表", f_fxd->yltb_pages->ts_ws_zqyltb},
                                                        {"指标走势", f_fxd->ts_zbzs},
                                                        {"纵向走势", f_fxd->ts_ver_zsd}};
    for (const auto& [caption, sheet] : sheets) {
        ASSERT_NE(sheet, nullptr) << caption;
        f_fxd->pc_redfxd->setCurrentWidget(sheet);
        QApplication::processEvents();
        QWidget* target = sheet->childAt(sheet->rect().center());
        if (target == nullptr) target = sheet;
        QTest::mouseClick(target, Qt::RightButton, {}, target->rect().center());
        QApplication::processEvents();
        EXPECT_FALSE(window_->pm1->isVisible()) << caption << " " << target->metaObject()->className();
        close_popups();
    }
    EXPECT_EQ(window_->pagecontrol1->count(), 7);
    // beside the last tab
    QTabBar* bar = window_->pagecontrol1->tabBar();
    const QRect last = bar->tabRect(bar->count() - 1);
    if (last.right() + 10 < bar->width()) {
        QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(last.right() + 5, last.center().y()));
        EXPECT_FALSE(window_->pm1->isVisible());
    }
    close_popups();
}

TEST_F(MainWindow, MenuTreeHoldsEveryItemInOrder) {
    start();
    auto entries = [](QMenu* m) {
        std::vector<std::string> out;
        for (QAction* a : m->actions()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return out;
    };
    EXPECT_EQ(window_->N1->title().toStdString(), "功能组件");
    EXPECT_EQ(entries(window_->N1),
              (std::vector<std::string>{"rizu", "-", "综合分析", "更多图表", "-", "统计区", "-", "定胆杀号", "数据变换荐杀",
                                        "智能推荐", "预测集锦", "追号攻略", "-", "极限条件搜索"}));
    EXPECT_EQ(window_->N2->title().toStdString(), "数据维护");
    EXPECT_EQ(entries(window_->N2),
              (std::vector<std::string>{"彩种选择", "玩法设置", "-", "数据更新", "-", "设置", "-", "指标管理", "-",
                                        "隔期处理", "排列方式", "-", "保存用户配置", "载入用户配置"}));
    EXPECT_EQ(window_->N7->title().toStdString(), "工具");
    EXPECT_EQ(entries(window_->N7), (std::vector<std::string>{"计算器", "记事本", "频率统计器", "-", "允许广告滚动", "-",
                                                              "改变皮肤", "载入皮肤", "精简版皮肤"}));
    EXPECT_EQ(window_->n9->title().toStdString(), "帮助");
    EXPECT_EQ(entries(window_->n9), std::vector<std::string>{"帮助主题"});
    // shown beside 定胆杀号 so that the transformation window can be reached
    EXPECT_TRUE(window_->item("n_sjbh")->isVisible());
    EXPECT_FALSE(window_->item("N16")->isVisible());
    EXPECT_TRUE(window_->item("n_ggroll")->isChecked());
    EXPECT_EQ(window_->item("mi_close")->text().toStdString(), "关闭当前页");
    EXPECT_EQ(entries(window_->pm_cpdatainfo),
              (std::vector<std::string>{"彩种选择", "玩法设置", "隔期处理", "排列方式"}));
}

TEST_F(MainWindow, PageCommandsAreEnabledAndCommandsWithoutAHandlerStayDisabled) {
    start();
    for (const char* name : {"n_zh", "n_fxd", "n_moredb", "n_tjq", "n_tdsh", "n_predict", "n_zhgl", "n_set", "n_zbpx",
                             "n_jsq", "n_jsb", "n_ggroll", "n_help"})
        EXPECT_TRUE(window_->item(name)->isEnabled()) << name;
    for (const char* name : {"n_zntj", "n_jzcondsearch", "n_cpstyle", "n_playway", "n_gxsjq", "n_gqcl", "n_perm_style",
                             "n_saveset", "n_loadset", "n_pltjq", "n_changeskin", "n_forbiddenskin",
                             "n_cpdatainfo_playway"})
        EXPECT_FALSE(window_->item(name)->isEnabled()) << name;
    // A command wired later enables its item and the status menu's twin.
    int runs = 0;
    window_->set_command("n_playway", [&runs] { ++runs; });
    EXPECT_TRUE(window_->item("n_playway")->isEnabled());
    EXPECT_TRUE(window_->item("n_cpdatainfo_playway")->isEnabled());
    window_->item("n_cpdatainfo_playway")->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(MainWindow, AdvertisementRollCheckStartsAndStopsTheTicker) {
    start();
    EXPECT_TRUE(window_->Timer1->isActive());
    trigger("n_ggroll");
    EXPECT_FALSE(window_->item("n_ggroll")->isChecked());
    EXPECT_FALSE(window_->Timer1->isActive());
    // A new layout of the window does not restart a ticker the user stopped.
    window_->showNormal();
    window_->resize(900, 700);
    QApplication::processEvents();
    EXPECT_FALSE(window_->Timer1->isActive());
    trigger("n_ggroll");
    EXPECT_TRUE(window_->Timer1->isActive());
    // With no notice fetched the ticker shows its default item.
    window_->Timer1Timer();
    EXPECT_EQ(window_->l_status_info1->drawn().text, "欢迎使用本软件");
}

// A notice server that takes the request and never answers: the window is
// shown and started while the fetch still waits.
TEST_F(MainWindow, ASilentNoticeServerDoesNotHoldUpTheFirstWindow) {
    test::http_test_server server;
    server.serve("/notice.txt", test::canned_response::stalled());
    ::setenv("LUVARO_NOTICE_URL", server.url("/notice.txt").c_str(), 1);
    start();
    ::unsetenv("LUVARO_NOTICE_URL");
    EXPECT_TRUE(window_->form_shown());
    ASSERT_TRUE(server.wait_for_requests(1, std::chrono::seconds(5)));
    QTest::qWait(100);
    // Shown and started, and the server still has not answered.
    EXPECT_TRUE(window_->notice_fetch_pending());
    EXPECT_TRUE(window_->item("n_zh")->isEnabled());
    EXPECT_EQ(tab_captions(), first_tabs);
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_FALSE(f_formwait->isVisible());
    // The window goes away first; the fetch's late end reaches nothing.
    window_.reset();
}

TEST_F(MainWindow, TheNoticeFillsTheTickerWhenItArrives) {
    test::http_test_server server;
    test::canned_response doc = test::canned_response::ok(
        utf8_to_gbk("21info1:{{{新闻一|||http://example.com/1}}}{{{新闻二|||http://example.com/2}}}:21info1"));
    server.serve("/notice.txt", doc.typed("text/plain").delayed(std::chrono::milliseconds(300)));
    ::setenv("LUVARO_NOTICE_URL", server.url("/notice.txt").c_str(), 1);
    start();
    ::unsetenv("LUVARO_NOTICE_URL");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->notice_fetch_pending(); }, 10000));
    ASSERT_EQ(window_->ticker.list_a.items.size(), 2u);
    EXPECT_EQ(window_->ticker.list_a.items[0].title, "新闻一");
    EXPECT_EQ(window_->ticker.list_a.items[1].link, "http://example.com/2");
}

TEST_F(MainWindow, ADrawNoticeIntervalOfOneMillisecondRunsAtTenSeconds) {
    write_game_table();
    write_draws(20);
    write_settings(true, 1);
    window_ = std::make_unique<Tf_main>();
    window_->set_draw_notice(new tf_inform(window_.get()));
    window_->show();
    QApplication::processEvents();
    ASSERT_NE(window_->draw_notice(), nullptr);
    EXPECT_TRUE(window_->draw_notice()->timer_drawsync.isActive());
    EXPECT_EQ(window_->draw_notice()->timer_drawsync.interval(), 10000);
}

TEST_F(MainWindow, TickerLinksOpenOnlyWebAddresses) {
    start();
    url_opener opener;
    const char* schemes[] = {"http", "https", "file", "javascript", "ftp", "data"};
    for (const char* scheme : schemes) QDesktopServices::setUrlHandler(scheme, &opener, "open");
    struct link_case {
        std::string link;
        bool opens;
    };
    const link_case cases[] = {{"file:///etc/passwd", false},
                               {"javascript:alert(1)", false},
                               {"ftp://example.com/x", false},
                               {"data:text/html,x", false},
                               {"/etc/passwd", false},
                               {"http://example.com/news?id=7", true},
                               {"https://example.com/", true}};
    for (const link_case& c : cases) {
        opener.opened.clear();
        window_->ticker.list_a.items = {{"标题", c.link}};
        window_->ticker.list_a.current = 0;
        emit window_->l_status_info1->clicked();
        EXPECT_EQ(opener.opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{}) << c.link;
    }
    for (const char* scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
}

TEST_F(MainWindow, StatusLinksShowTheNewestDrawAndTheGameStatus) {
    start();
    // Draw 20: numbers 20 mod 10, 23 mod 10, 27 mod 10.
    EXPECT_EQ(window_->l_status2_info1->text().toStdString(), "开奖时间:t20 期号:2009020 奖号:037 点此可快速更新数据");
    EXPECT_EQ(window_->l_status2_info2->text().toStdString(), "福彩3D  原始玩法  无间隔  单选排列");
    EXPECT_EQ(window_->l_status2_info1->colour(), QColor(0, 0, 255));
    EXPECT_EQ(window_->l_status2_info2->colour(), QColor(128, 0, 0));
    // The game status takes the room its text needs at the right end; the
    // newest draw the rest.
    const int w = window_->StatusBar2->width();
    link_label* status = window_->l_status2_info2;
    EXPECT_EQ(status->geometry().right() + 1, w);
    EXPECT_GE(status->contentsRect().width(), QFontMetrics(status->font()).horizontalAdvance(status->text()));
    EXPECT_LE(status->width(), w / 2);
    EXPECT_EQ(window_->l_status2_info1->x(), 4);
    EXPECT_EQ(window_->l_status2_info1->geometry().right() + 1 + 8, status->x());
}

// At the restored window's least width the newest 双色球 draw shows whole,
// its blue included, beside the whole game status: the bar is shared by
// what the texts need.
TEST_F(MainWindow, AtTheLeastWidthTheNewestLottoDrawShowsItsBlue) {
    start();
    window_->showNormal();
    window_->resize(800, 560);
    QApplication::processEvents();
    link_label* link = window_->l_status2_info1;
    link->setText("开奖时间:2026-08-20 21:15:00 期号:2026095 奖号:04 06 14 21 22 33 + 16 点此可快速更新数据");
    window_->l_status2_info2->setText("双色球  原始玩法  无间隔  单选排列");
    QApplication::processEvents();
    EXPECT_TRUE(link->shown_text().contains("奖号:04 06 14 21 22 33 + 16")) << link->shown_text().toStdString();
    EXPECT_EQ(window_->l_status2_info2->shown_text(), window_->l_status2_info2->text());
    EXPECT_LE(link->geometry().right(), window_->l_status2_info2->x());
}

// At the restored window's least width the newest-draw link is longer than
// the room the game status leaves it (an interval chosen): it is cut with an
// ellipsis, never in the middle of a word without a mark, and its tooltip
// gives it whole.
TEST_F(MainWindow, AStatusLinkTooLongForItsPanelEndsInAnEllipsisWithTheWholeTextAsTooltip) {
    start();
    window_->showNormal();
    window_->resize(800, 560);
    QApplication::processEvents();
    link_label* link = window_->l_status2_info1;
    // the newest 双色球 draw as the shipped history writes it
    link->setText("开奖时间:2026-08-20 21:15:00 期号:2026095 奖号:04 06 14 21 22 33 + 16 点此可快速更新数据");
    window_->l_status2_info2->setText("双色球  原始玩法  间隔期数:12,间隔位移:3  组选排列");
    QApplication::processEvents();
    const QString whole = link->text();
    ASSERT_GT(QFontMetrics(link->font()).horizontalAdvance(whole), link->contentsRect().width())
        << "the draw text must be too long for the panel";
    const QString shown = link->shown_text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_LE(QFontMetrics(link->font()).horizontalAdvance(shown), link->contentsRect().width());
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), link->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(link, &help);
    EXPECT_EQ(QToolTip::text(), whole);
    // the game status fits and is shown as it is
    EXPECT_EQ(window_->l_status2_info2->shown_text(), window_->l_status2_info2->text());
}

TEST_F(MainWindow, EmptyHistoryClearsTheNewestDrawLink) {
    write_game_table();
    write_settings();
    copy_shipped_pictures();
    open_window();
    EXPECT_EQ(window_->l_status2_info1->text().toStdString(), "");
    EXPECT_EQ(tab_captions(), first_tabs);
}

TEST_F(MainWindow, ModuleWindowsActOnlyWhileShowingAndOnlyOnTheirMessages) {
    start();
    ASSERT_NE(f_zhgl, nullptr);
    ASSERT_NE(f_fxd, nullptr);
    auto* zhgl = static_cast<module_window*>(f_zhgl);
    auto* fxd = static_cast<module_window*>(f_fxd);
    // At start-up the pages were hidden when the messages went out.
    EXPECT_EQ(zhgl->acted(WM_DATACHANGED), 0);
    EXPECT_TRUE(zhgl->isVisible());
    EXPECT_FALSE(fxd->isVisible());
    window_->BroadcastMessage(WM_DATACHANGED);
    EXPECT_EQ(zhgl->acted(WM_DATACHANGED), 1);
    EXPECT_EQ(fxd->acted(WM_DATACHANGED), 0);
    window_->BroadcastMessage(WM_SETTINGSLOADED);  // the chase page has no handler for it
    EXPECT_FALSE(zhgl->handles(WM_SETTINGSLOADED));
    trigger("n_fxd");
    window_->SendToChartViews(WM_DATACHANGED);
    EXPECT_EQ(fxd->acted(WM_DATACHANGED), 1);
    EXPECT_EQ(zhgl->acted(WM_DATACHANGED), 1);
    EXPECT_TRUE(zhgl->notice_label()->text().contains("尚未完成"));
    // The indicator analysis view embedded in the trend window charts field 9.
    ASSERT_NE(f_fxd_zbpxz, nullptr);
    EXPECT_EQ(f_fxd_zbpxz->value_column, 9);
    EXPECT_EQ(f_fxd_zbpxz->parentWidget(), f_fxd->p_zbpxz);
}

// The receivers of the change messages: each window in its place of the
// broadcast order, acting (while showing) on exactly the messages it has a
// working handler for; an empty handler or none does nothing.
TEST_F(MainWindow, EachReceiverHoldsItsPlaceAndActsOnlyOnItsOwnMessages) {
    start();
    struct row {
        const char* item;
        receiver_slot slot;
        module_window* window;
        bool data, game, settings, indicators;
    };
    const row rows[] = {
        {"n_fxd", receiver_slot::fxd, f_fxd, true, false, true, true},
        {"n_zh", receiver_slot::zh, f_zh, true, true, true, false},
        {"n_tjq", receiver_slot::tjq, f_tjq, true, true, false, false},
        {"n_tdsh", receiver_slot::tdsh, f_tdsh, true, true, true, false},
        {"n_moredb", receiver_slot::moredb, f_moredb, true, false, false, false},
        {"n_predict", receiver_slot::predict, f_predict, true, true, false, false},
        {"n_zhgl", receiver_slot::zhgl, f_zhgl, true, true, false, false},
        // the indicator page starts on its custom groups, which only the indicator message concerns
        {"n_zbpx", receiver_slot::zbpx, f_zbpx, false, false, false, true},
        {"n_set", receiver_slot::set, f_set, false, true, false, false},
    };
    EXPECT_EQ(change_broadcast.at(receiver_slot::main), static_cast<change_receiver*>(window_.get()));
    for (const row& r : rows) {
        SCOPED_TRACE(r.item);
        ASSERT_NE(r.window, nullptr);
        EXPECT_EQ(change_broadcast.at(r.slot), static_cast<change_receiver*>(r.window));
        trigger(r.item);
        ASSERT_TRUE(r.window->isVisible());
        const int before[4] = {r.window->acted(WM_DATACHANGED), r.window->acted(WM_GAMECHANGED),
                               r.window->acted(WM_SETTINGSLOADED), r.window->acted(WM_INDICATORSCHANGED)};
        for (change_message m : {WM_DATACHANGED, WM_GAMECHANGED, WM_SETTINGSLOADED, WM_INDICATORSCHANGED})
            window_->BroadcastMessage(m);
        EXPECT_EQ(r.window->acted(WM_DATACHANGED) - before[0], r.data ? 1 : 0);
        EXPECT_EQ(r.window->acted(WM_GAMECHANGED) - before[1], r.game ? 1 : 0);
        EXPECT_EQ(r.window->acted(WM_SETTINGSLOADED) - before[2], r.settings ? 1 : 0);
        EXPECT_EQ(r.window->acted(WM_INDICATORSCHANGED) - before[3], r.indicators ? 1 : 0);
    }
}

TEST_F(MainWindow, StandAloneIndicatorViewChartsFieldTen) {
    write_program_folder(3);
    window_ = std::make_unique<Tf_main>();
    f_zbpxz = new Tf_zbpxz(window_.get());
    f_zbpxz->value_column = 0;
    window_->show();
    EXPECT_EQ(f_zbpxz->value_column, 10);
    EXPECT_EQ(f_fxd_zbpxz->value_column, 9);
}

TEST_F(MainWindow, ChasePageCommandDropsTheForecastRecord) {
    start(5);
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    trigger("n_zh");  // rizu keeps it
    EXPECT_EQ(working_draw_data.RecordCount(), 6);
    trigger("n_zhgl");
    EXPECT_EQ(working_draw_data.RecordCount(), 5);
}

TEST_F(MainWindow, QuickUpdateRebuildsTheWorkingHistoryAndBroadcasts) {
    start();
    auto* zhgl = static_cast<module_window*>(f_zhgl);
    working_draw_data.SetRecNo(3);
    emit window_->l_status2_info1->clicked();
    EXPECT_EQ(working_draw_data.RecNo(), 20);
    EXPECT_EQ(zhgl->acted(WM_DATACHANGED), 1);
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_FALSE(f_formwait->isVisible());
}

// The quick update asks the notice server on a worker thread; the window
// rebuilds and broadcasts once the online update ends, here by its stop.
TEST_F(MainWindow, TheQuickUpdateDoesNotHoldTheWindowWhileTheServerIsSilent) {
    start();
    test::http_test_server server;
    server.serve("/notice.txt", test::canned_response::stalled());
    notice_address = server.url("/notice.txt");
    install_data_commands(*window_);
    auto* zhgl = static_cast<module_window*>(f_zhgl);
    working_draw_data.SetRecNo(3);
    emit window_->l_status2_info1->clicked();
    EXPECT_TRUE(window_->quick_update_running());
    ASSERT_TRUE(server.wait_for_requests(1, std::chrono::seconds(5)));
    EXPECT_TRUE(QTest::qWaitFor([] { return f_formwait != nullptr && f_formwait->isVisible(); }, 5000));
    EXPECT_EQ(zhgl->acted(WM_DATACHANGED), 0);
    ASSERT_NE(f_formwait, nullptr);
    emit window_->l_status2_info1->clicked();  // a second click adds nothing
    EXPECT_EQ(server.request_count("/notice.txt"), 1);

    QTest::mouseClick(f_formwait->b_stop, Qt::LeftButton);
    EXPECT_FALSE(window_->quick_update_running());
    EXPECT_EQ(working_draw_data.RecNo(), 20);
    EXPECT_EQ(zhgl->acted(WM_DATACHANGED), 1);
    EXPECT_FALSE(f_formwait->isVisible());
    notice_address.clear();
}

// The main window after start-up on the shipped 福彩3D history, drawn offscreen.
// With LUVARO_SCREENSHOT set, the picture is saved there (a .png path).
TEST_F(MainWindow, ScreenshotOnTheShippedHistory) {
    std::filesystem::copy(test::shipped_file(""), home_, std::filesystem::copy_options::recursive);
    const auto started = std::chrono::steady_clock::now();
    open_window();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("start-up to the first shown main window on %d draws: %lld ms\n", raw_draw_data.RecordCount(),
                static_cast<long long>(ms.count()));
    EXPECT_EQ(game_table[current_game].name, "福彩3D");
    EXPECT_GT(raw_draw_data.RecordCount(), 8000);
    window_->showNormal();
    window_->resize(1280, 800);
    for (int i = 0; i < 60; ++i) window_->Timer1Timer();  // let the ticker slide its item in
    QApplication::processEvents();
    const QImage shot = window_->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(1280, 800));
    // The captions are Chinese glyphs, not boxes: the font has them.
    const QFontMetrics fm(window_->pagecontrol1->tabBar()->font());
    for (QChar c : QString("追号攻略预测集锦定胆杀号综合分析设置统计区")) {
        EXPECT_TRUE(fm.inFont(c)) << QString(c).toStdString();
    }
    if (const char* out = std::getenv("LUVARO_SCREENSHOT"); out != nullptr && *out != '\0') {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out)));
    }
}

#include "test_tf_main.moc"
