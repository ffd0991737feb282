// 开始使用 as a newcomer follows it, on 福彩3D and 双色球, on an 800x600
// screen, from the shipped data: the page is read, and each step's commands
// are found in the real windows by the words the step quotes (“…”). A step
// that quotes a caption the window does not show, or a command that lies
// outside the visible part of its page, fails; the steps that do something
// are done (常规过滤, 预测转至过滤 of the kill panel and of a chase plan, the
// item editor, 随机生成公式) and what they give is checked, so a step the
// page or a window changes later breaks this test.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/tf_main.h"
#include "combination/combination_globals.h"
#include "combination/ui/tf_zh.h"
#include "dankill/ui/tf_tdsh.h"
#include "data/data_globals.h"
#include "forecast/ui/plan_dialogs.h"
#include "forecast/ui/tf_zhgl.h"
#include "shipped_main_window.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

// One numbered step of the page: its words as the reader sees them and the
// captions it quotes.
struct start_step {
    QString text;
    QStringList quoted;
};

// The steps of the section whose heading begins with heading, in order; the
// paragraph after a list counts as one more step.
std::vector<start_step> section_steps(const QString& html, const QString& heading) {
    std::vector<start_step> steps;
    const qsizetype from = html.indexOf("<h2>" + heading);
    if (from < 0) return steps;
    qsizetype to = html.indexOf("<h2>", from + 4);
    if (to < 0) to = html.size();
    const QString part = html.mid(from, to - from);
    static const QRegularExpression item(R"(<li>(.*?)</li>|</ol>\s*<p>(.*?)</p>)",
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression quote("“([^”]+)”");
    for (auto it = item.globalMatch(part); it.hasNext();) {
        const auto m = it.next();
        QTextDocument doc;
        doc.setHtml(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
        start_step s;
        s.text = doc.toPlainText().simplified().remove(' ');
        for (auto q = quote.globalMatch(s.text); q.hasNext();) s.quoted << q.next().captured(1);
        steps.push_back(s);
    }
    return steps;
}

QString plain(const QString& caption) {
    QString t = caption;
    return t.remove('&').simplified().remove(' ');
}

// Whether the whole of w shows: no holder cuts it and it lies inside its
// window (a page scrolled so that w is out of sight does not count).
bool wholly_in_view(const QWidget* w) {
    if (w == nullptr || !w->isVisible()) return false;
    if (w->visibleRegion().boundingRect() != w->rect()) return false;
    const QRect in_window(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    return w->window()->rect().contains(in_window);
}

// Every visible widget of the open windows that shows caption: a button, a
// label or group title beginning with it, a tab, an item of a combo box, a
// cell or header of a table.
std::vector<QWidget*> showing(const QString& caption) {
    std::vector<QWidget*> found;
    const QString want = plain(caption);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            bool shows = false;
            if (auto* b = qobject_cast<QAbstractButton*>(w)) shows = plain(b->text()) == want;
            else if (auto* l = qobject_cast<QLabel*>(w)) shows = plain(l->text()).startsWith(want);
            else if (auto* g = qobject_cast<QGroupBox*>(w)) shows = plain(g->title()) == want;
            else if (auto* t = qobject_cast<QTabBar*>(w)) {
                for (int i = 0; i < t->count() && !shows; ++i) shows = t->isTabVisible(i) && plain(t->tabText(i)) == want;
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                shows = c->findText(caption) >= 0;
            } else if (auto* v = qobject_cast<QTableView*>(w); v != nullptr && v->model() != nullptr) {
                const QAbstractItemModel* m = v->model();
                for (int c = 0; c < m->columnCount() && !shows; ++c)
                    shows = plain(m->headerData(c, Qt::Horizontal).toString()) == want;
                for (int r = 0; r < m->rowCount() && r < 2000 && !shows; ++r)
                    for (int c = 0; c < m->columnCount() && !shows; ++c)
                        shows = plain(m->index(r, c).data().toString()).contains(want);
            }
            if (shows) found.push_back(w);
        }
    }
    return found;
}

// The menu action of the main window at "菜单 → 命令".
QAction* menu_action(QMainWindow& main, const QString& path) {
    const QStringList parts = path.split("→");
    if (parts.size() != 2) return nullptr;
    for (QAction* top : main.menuBar()->actions()) {
        if (plain(top->text()) != plain(parts[0]) || top->menu() == nullptr) continue;
        for (QAction* a : top->menu()->actions())
            if (plain(a->text()) == plain(parts[1])) return a;
    }
    return nullptr;
}

// The actions of every menu of the open windows (popup menus of buttons and
// lists included), by caption.
QAction* any_menu_action(const QString& caption) {
    for (QWidget* top : QApplication::allWidgets())
        if (auto* m = qobject_cast<QMenu*>(top))
            for (QAction* a : m->actions())
                if (plain(a->text()) == plain(caption)) return a;
    return nullptr;
}

// The first button of the open windows whose caption is caption: the open
// modal dialog's first, as the reader sees it in front.
QAbstractButton* button_named(const QString& caption) {
    QWidget* front = QApplication::activeModalWidget();
    QAbstractButton* any = nullptr;
    for (QWidget* w : showing(caption))
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (front == nullptr || b->window() == front) return b;
            if (any == nullptr) any = b;
        }
    return front != nullptr ? nullptr : any;
}

// Makes the tab of that caption current wherever it is.
bool open_tab(const QString& caption) {
    for (QWidget* w : showing(caption))
        if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (plain(t->tabText(i)) == plain(caption)) {
                    t->setCurrentIndex(i);
                    QApplication::processEvents();
                    return true;
                }
        }
    return false;
}

int bets_counted(const QString& label) {
    static const QRegularExpression count("投注结果：共(\\d+)注");
    const auto m = count.match(label);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class StartPage : public test::shipped_main_window_test, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        html_ = QString::fromStdString(test::file_bytes(std::string(LUVARO_SOURCE_DIR) + "/data/program/help/start.html"));
    }
    // The steps of a section, with what the reader is told to find.
    std::vector<start_step> steps(const QString& heading) {
        auto s = section_steps(html_, heading);
        EXPECT_FALSE(s.empty()) << heading.toStdString();
        return s;
    }
    // Each quoted caption of the step a command of the main menu, a menu
    // item or a control showing in an open window, except the words listed
    // as no caption (a sample, a separator).
    void expect_quoted_on_screen(const start_step& step, const QStringList& not_captions = {}) {
        for (const QString& q : step.quoted) {
            if (not_captions.contains(q)) continue;
            if (q.contains("→")) {
                EXPECT_NE(menu_action(*window_, q), nullptr) << q.toStdString() << " in: " << step.text.toStdString();
                continue;
            }
            const bool shown = !showing(q).empty() || any_menu_action(q) != nullptr;
            EXPECT_TRUE(shown) << "“" << q.toStdString() << "” is nowhere on the screen, step: " << step.text.toStdString();
        }
    }
    // Runs the menu command the step quotes as "菜单 → 命令".
    void run_menu(const start_step& step, const QString& path) {
        ASSERT_TRUE(step.quoted.contains(path)) << path.toStdString() << " not in: " << step.text.toStdString();
        QAction* a = menu_action(*window_, path);
        ASSERT_NE(a, nullptr) << path.toStdString();
        a->trigger();
        QApplication::processEvents();
    }
    // Clicks the button the step quotes, checking it lies in view first.
    void click_quoted(const start_step& step, const QString& caption) {
        ASSERT_TRUE(step.quoted.contains(caption)) << caption.toStdString() << " not in: " << step.text.toStdString();
        QAbstractButton* b = button_named(caption);
        ASSERT_NE(b, nullptr) << caption.toStdString();
        EXPECT_TRUE(wholly_in_view(b)) << "“" << caption.toStdString() << "” is out of sight at "
                                        << window_->width() << "x" << window_->height();
        b->click();
        QApplication::processEvents();
    }
    // Where the page is wider than the window, what the intro says: the
    // sideways bar dragged to the far right.
    void drag_sideways_bar_right() {
        for (QScrollArea* page : window_->findChildren<QScrollArea*>())
            if (page->isVisible() && page->objectName().endsWith("_scroll") && page->horizontalScrollBar()->maximum() > 0) {
                EXPECT_TRUE(html_.contains("横向滚动条")) << "the page scrolls sideways and 开始使用 does not say so";
                page->horizontalScrollBar()->setValue(page->horizontalScrollBar()->maximum());
                QApplication::processEvents();
            }
    }
    QString html_;
};

}  // namespace

TEST_P(StartPage, ItsStepsWorkAsWrittenAt800x600) {
    const int game = GetParam();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (screen.size() != QSize(800, 600)) {
        // again in a child process whose screen is 800x600
        ASSERT_EQ(std::getenv("LUVARO_START_PAGE_CHILD"), nullptr) << "the child's screen is not 800x600";
        const QString config = QDir(QString::fromStdString(home_)).filePath("screen.json");
        std::ofstream(config.toStdString())
            << R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [{"name": "s", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        env.insert("LUVARO_START_PAGE_CHILD", "1");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        child.start(QCoreApplication::applicationFilePath(),
                    {QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
        ASSERT_TRUE(child.waitForFinished(10 * 60 * 1000));
        const QString out = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
        return;
    }
    open_shipped(test::install_program_commands);
    window_->setGeometry(screen);
    QApplication::processEvents();
    if (game != 0) choose_game(game);
    if (HasFatalFailure()) return;
    notes_.messages.clear();

    // 一、历史数据
    const auto one = steps("一、");
    ASSERT_GE(one.size(), 3u);
    if (game == 0) {
        ASSERT_TRUE(one[0].quoted.contains("原始玩法"));
        const QString status = window_->l_status2_info2->text() + window_->l_status2_info2->toolTip();
        EXPECT_TRUE(status.contains("原始玩法")) << "the status bar names no 原始玩法: " << status.toStdString();
    }
    test::when_modal([&](QWidget* d) {
        expect_quoted_on_screen(one[1], {"-", "数据维护→数据更新"});
        static_cast<QDialog*>(d)->reject();
    });
    run_menu(one[1], "数据维护→数据更新");
    run_menu(one[2], "功能组件→综合分析");
    for (const QString tab : {"指标走势", "统计区"}) EXPECT_TRUE(open_tab(tab)) << tab.toStdString();

    // 二、rizu
    const auto two = steps("二、");
    ASSERT_GE(two.size(), 5u);
    run_menu(two[0], "功能组件→rizu");
    Tf_zh* rizu = f_zh;
    ASSERT_NE(rizu, nullptr);
    // 过滤操作 at the page's left, in sight as the page opens
    QAbstractButton* operations = button_named("过滤操作");
    ASSERT_NE(operations, nullptr);
    EXPECT_TRUE(wholly_in_view(operations)) << "过滤操作 is out of sight";
    drag_sideways_bar_right();
    test::save_png(window_.get(), game == 0 ? "start_rizu_fc3d.png" : "start_rizu_ssq.png");
    // the bet types, whole and in view, where the game has them
    for (QWidget* w : rizu->findChildren<QWidget*>("GroupBox30"))
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isVisible()) {
                EXPECT_TRUE(wholly_in_view(b)) << b->text().toStdString() << " is cut";
            }
    ASSERT_TRUE(open_tab("常用指标"));
    click_quoted(two[2], "常规过滤");
    const int all = bets_counted(rizu->l_zhgl_tzresult->text());
    EXPECT_GT(all, 0) << rizu->l_zhgl_tzresult->text().toStdString();
    EXPECT_TRUE(wholly_in_view(rizu->l_zhgl_tzresult));
    for (QPushButton* b : {rizu->b_zh_firstpage, rizu->b_zh_priorpage, rizu->b_zh_nextpage, rizu->b_zh_lastpage})
        EXPECT_TRUE(wholly_in_view(b)) << b->text().toStdString() << " is out of sight";
    // 保存组号 / 载入组号 in the list's menu, 过滤操作 → 保存条件 and 载入条件
    for (const QString q : {"保存组号", "载入组号"}) {
        EXPECT_TRUE(two[3].quoted.contains(q));
        EXPECT_NE(any_menu_action(q), nullptr) << q.toStdString();
    }
    for (const QString& path : {QString("过滤操作→保存条件"), QString("过滤操作→条件对错")}) {
        const auto& step = path.endsWith("条件对错") ? two[4] : two[3];
        EXPECT_TRUE(step.quoted.contains(path)) << path.toStdString();
        EXPECT_NE(any_menu_action(path.section("→", 1)), nullptr) << path.toStdString();
    }
    EXPECT_TRUE(wholly_in_view(showing("设置过滤期号").empty() ? nullptr : showing("设置过滤期号").front()));

    // 三、定胆杀号
    const auto three = steps("三、");
    ASSERT_GE(three.size(), 5u);
    run_menu(three[0], "功能组件→定胆杀号");
    ASSERT_TRUE(open_tab("不定位杀号"));
    expect_quoted_on_screen(three[0], {"功能组件→定胆杀号"});
    expect_quoted_on_screen(three[1]);
    Tf_tdsh* tdsh = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<Tf_tdsh*>(w)) tdsh = t;
    ASSERT_NE(tdsh, nullptr);
    dankill_panel& kill = tdsh->panel(panel_kind::hmsh);
    // 单击“预测期”一行: the memo lists the kills of the next draw
    ASSERT_TRUE(three[2].quoted.contains("预测期"));
    int forecast_row = -1;
    for (int r = 0; r < kill.model->rowCount(); ++r)
        if (kill.model->index(r, 1).data().toString() == "预测期") forecast_row = r;
    ASSERT_GE(forecast_row, 0);
    kill.sg->setCurrentIndex(kill.model->index(forecast_row, 2));
    emit kill.sg->pressed(kill.model->index(forecast_row, 2));
    QApplication::processEvents();
    const QString kills = kill.m_hm->toPlainText();
    static const QRegularExpression number("\\d+");
    int listed = 0;
    for (auto it = number.globalMatch(kills); it.hasNext();) {
        const int v = it.next().captured(0).toInt();
        ++listed;
        if (game == 0) {
            EXPECT_TRUE(v >= 0 && v <= 9) << v;
        } else {
            EXPECT_TRUE(v >= 1 && v <= 33) << v;
        }
    }
    EXPECT_GT(listed, 0) << "no kill listed for the next draw: " << kills.toStdString();
    // 预测转至过滤, then 常规过滤 in rizu: fewer bets
    notes_.messages.clear();
    notes_.answer = false;
    click_quoted(three[3], "预测转至过滤");
    for (const auto& m : notes_.messages) EXPECT_EQ(m.text.find("没有可转换"), std::string::npos) << m.text;
    ASSERT_TRUE(three[3].quoted.contains("常规过滤"));
    run_menu(two[0], "功能组件→rizu");
    drag_sideways_bar_right();
    click_quoted(three[3], "常规过滤");
    const int after_kill = bets_counted(rizu->l_zhgl_tzresult->text());
    EXPECT_GT(after_kill, 0) << rizu->l_zhgl_tzresult->text().toStdString();
    EXPECT_LT(after_kill, all) << "the kill filtered nothing";
    run_menu(three[0], "功能组件→定胆杀号");
    expect_quoted_on_screen(three[4], {"胆码"});

    // 四、追号攻略
    const auto four = steps("四、");
    ASSERT_GE(four.size(), 4u);
    run_menu(four[0], "功能组件→追号攻略");
    Tf_zhgl* zhgl = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* z = qobject_cast<Tf_zhgl*>(w)) zhgl = z;
    ASSERT_NE(zhgl, nullptr);
    test::when_modal([&](QWidget* d) {
        auto* editor = qobject_cast<Tf_zhgl_ssjh_editor*>(d);
        ASSERT_NE(editor, nullptr);
        expect_quoted_on_screen(four[0], {"功能组件→追号攻略", "编辑项目"});
        ASSERT_TRUE(four[0].quoted.contains("不定位胆码"));
        editor->combo_jhlx->setCurrentText("不定位胆码");
        editor->combo_jhlxChange();
        EXPECT_EQ(editor->e_jhmm->text(), "不定位胆码");
        click_quoted(four[0], "添加");
        click_quoted(four[0], "确定");
    });
    click_quoted(four[0], "编辑项目");
    ASSERT_GE(zhgl->lb_ssjh_item_style->count(), 1);
    zhgl->select_item(0);
    expect_quoted_on_screen(four[1]);
    click_quoted(four[2], "随机生成公式");
    EXPECT_TRUE(zhgl->m_ssjh->toPlainText().contains("计划进行中")) << zhgl->m_ssjh->toPlainText().toStdString();
    notes_.messages.clear();
    click_quoted(four[3], "预测转至过滤");
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_NE(notes_.messages.back().text.find("现已添加到rizu的"), std::string::npos) << notes_.messages.back().text;
    ASSERT_TRUE(four[3].quoted.contains("计划组号"));
    if (game == 0) {
        EXPECT_FALSE(showing("计划组号").empty()) << "福彩3D shows its plan's bets under 计划组号";
    } else {
        // 双色球 shows no such column; the step says so and sends the reader to rizu
        EXPECT_TRUE(showing("计划组号").empty());
        EXPECT_TRUE(four[3].text.contains("双色球没有这一栏")) << four[3].text.toStdString();
        run_menu(two[0], "功能组件→rizu");
        drag_sideways_bar_right();
        click_quoted(four[3], "常规过滤");
        const int planned = bets_counted(rizu->l_zhgl_tzresult->text());
        EXPECT_GT(planned, 0) << rizu->l_zhgl_tzresult->text().toStdString();
        EXPECT_LT(planned, after_kill);
    }
    test::save_png(window_.get(), game == 0 ? "start_fc3d.png" : "start_ssq.png");
}

INSTANTIATE_TEST_SUITE_P(ShippedGames, StartPage, ::testing::Values(0, 2),
                         [](const auto& info) { return info.param == 0 ? std::string("fc3d") : std::string("ssq"); });
