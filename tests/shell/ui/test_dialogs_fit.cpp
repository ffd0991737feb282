// Every dialog and window the program opens from its menus and from the
// module pages' commands, on an 800x600 and a 1280x800 screen: each opens inside the screen's
// free area, its frame included, and shows its controls whole (content that
// is larger scrolls), so that its buttons can be reached.
//
// A case whose screen is not the offscreen screen runs this test again in a
// child process whose screen has its size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QDeadlineTimer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/ui/skin_commands.h"
#include "app/ui/tf_main.h"
#include "combination/ui/tf_getchoiceextend.h"
#include "data/data_settings.h"
#include "platform/ui/dialog_owner.h"
#include "shell/ui/desktop_tools.h"
#include "shell/ui/tf_help.h"
#include "data/data_globals.h"
#include "shipped_main_window.h"
#include "skin/skin_globals.h"
#include "skin/ui/skin_ui.h"
#include "support/ui/text_contrast.h"
#include "support/ui/window_fit.h"
#include "support/ui/window_walk.h"

using namespace luvaro;

namespace {

struct screen_case {
    const char* name;
    int game;  // 0 福彩3D, 2 双色球
    QSize screen;
    int skin;  // the shipped skin's index, -1 skins off
};

void PrintTo(const screen_case& c, std::ostream* os) { *os << c.name; }

constexpr const char* screen_variable = "LUVARO_TEST_SCREEN";


class DialogsFit : public test::shipped_main_window_test, public ::testing::WithParamInterface<screen_case> {
protected:
    bool on_its_screen() const {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s != nullptr && s->geometry().size() == GetParam().screen;
    }
    void start() {
        const screen_case& c = GetParam();
        std::filesystem::copy(test::shipped_file(""), home_, std::filesystem::copy_options::recursive);
        start_in_skin(c.skin);
        skinned_ = c.skin >= 0;
        install_dialog_placement();
        notice_address.clear();
        window_ = std::make_unique<Tf_main>();
        test::install_program_commands(*window_);
        if (skinned_) install_skin_commands(*window_);
        window_->show();
        QApplication::processEvents();
        if (skinned_) {
            ASSERT_TRUE(SkinSource1.Active() && data_settings.skin_index == c.skin);
        }
        if (c.game != 0) choose_game(c.game);
    }
    // This case again in a child process on a screen of its size.
    void run_on_its_screen() {
        const screen_case& c = GetParam();
        ASSERT_EQ(std::getenv(screen_variable), nullptr) << "the child's screen is not " << c.screen.width() << "x"
                                                         << c.screen.height();
        const QString config = QDir(QString::fromStdString(home_)).filePath("screen.json");
        std::ofstream(config.toStdString())
            << R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [{"name": "s", "x": 0, "y": 0, "width": )"
            << c.screen.width() << R"(, "height": )" << c.screen.height()
            << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        env.insert(screen_variable, "1");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        child.start(QCoreApplication::applicationFilePath(),
                    {QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
        ASSERT_TRUE(child.waitForFinished(20 * 60 * 1000));
        const QString out = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    }
    void TearDown() override {
        shipped_main_window_test::TearDown();
        if (skinned_) {
            remove_skin_engine();
            reset_skin_globals();
        }
    }
    bool skinned_ = false;
};

}  // namespace

TEST_P(DialogsFit, EveryDialogOpensOnTheScreenWhole) {
    if (!on_its_screen()) {
        run_on_its_screen();
        return;
    }
    start();
    if (HasFatalFailure()) return;
    QStringList faults;
    QElapsedTimer took;
    took.start();
    test::text_counts() = {};
    // what the windows hide of their texts: a header cut, a bar of its own out
    // of view, a page not at its top left
    QStringList hidden;
    // The lowest contrast of a text the walk saw, and where.
    test::painted_text lowest;
    QString lowest_at;
    const test::walk_result walked = test::walk_windows(*window_, [&](const test::walk_stop& s) {
        // Every text can be read: its colour against the background behind
        // it at least 4.5:1, the module pages' texts too.
        test::visit_text_contrasts(s.page, [&](const QString& where, const test::painted_text& t) {
            if (t.ratio < lowest.ratio) {
                lowest = t;
                lowest_at = s.place() + ": " + where;
            }
            if (t.ratio < least_text_contrast)
                faults << s.place() + ": " + where +
                              QString(": text %1 on %2 reads at %3:1, under 4.5:1")
                                  .arg(QColor(t.text).name(), QColor(t.back).name())
                                  .arg(t.ratio, 0, 'f', 2);
        });
        if (s.window->windowTitle().startsWith(' '))
            faults << s.place() + ": the title \"" + s.window->windowTitle() + "\" begins with a blank";
        if (s.what == test::walk_stop::kind::module_page) return;
        // a window that slides in is judged where it comes to rest
        if (s.what == test::walk_stop::kind::window) {
            QRect last;
            QDeadlineTimer rest(3000);
            while (last != s.window->geometry() && !rest.hasExpired()) {
                last = s.window->geometry();
                QTest::qWait(30);
            }
        }
        const QString here = s.place() + ": ";
        const QRect area = s.window->screen()->availableGeometry();
        // a frameless window (a skinned one draws its frame inside) has no desktop frame
        const QRect frame = (s.window->windowFlags() & Qt::FramelessWindowHint) ? s.window->geometry()
                                                                                : s.window->frameGeometry();
        if (!area.contains(frame))
            faults << here + QString("%1x%2 at (%3,%4) reaches past the screen's free area %5x%6")
                                 .arg(frame.width())
                                 .arg(frame.height())
                                 .arg(frame.x())
                                 .arg(frame.y())
                                 .arg(area.width())
                                 .arg(area.height());
        for (const QString& f : test::fit_faults(s.page)) faults << here + f;
        for (const QString& f : test::hidden_text_faults(s.page)) hidden << here + f;
        // A dialog's content fits the screen's width: what it holds is not
        // reached through a sideways bar of its own.
        for (QScrollArea* content : s.page->findChildren<QScrollArea*>())
            if (content->isVisible() && content->horizontalScrollBar()->isVisible() &&
                content->horizontalScrollBar()->maximum() > 0)
                faults << here + test::widget_path(content, s.page) +
                              QString(" scrolls sideways: its content is %1 px wide in a view of %2")
                                  .arg(content->widget() != nullptr ? content->widget()->width() : 0)
                                  .arg(content->viewport()->width());
    });
    std::cout << GetParam().name << ": " << walked.places << " places, " << walked.windows << " windows ("
              << walked.window_titles.size() << " titles), " << walked.clicks << " clicks, " << took.elapsed()
              << " ms\n";
    for (const QString& s : walked.slow) std::cout << "  slow: " << s.toStdString() << "\n";
    hidden.removeDuplicates();
    std::cout << GetParam().name << ": texts measured " << test::text_counts().measured << ", cut "
              << test::text_counts().cut << "; hidden " << hidden.size() << "\n";
    std::cout << GetParam().name << ": lowest text contrast " << QString::number(lowest.ratio, 'f', 2).toStdString()
              << ":1 (" << QColor(lowest.text).name().toStdString() << " on " << QColor(lowest.back).name().toStdString()
              << ") at " << lowest_at.toStdString() << "\n";
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
    EXPECT_TRUE(hidden.isEmpty()) << hidden.size() << " texts hidden:\n" << hidden.join('\n').toStdString();
}

// The builder's extra-zone 取值选择 opens only for a game with two extra
// numbers, which no shipped game has, so the walk cannot reach it: opened here
// on its widest range, it opens inside the free area with its buttons whole.
TEST_P(DialogsFit, TheExtraZoneValueChoiceOpensOnTheScreenWhole) {
    if (!on_its_screen()) {
        run_on_its_screen();
        return;
    }
    start();
    if (HasFatalFailure()) return;
    Tf_getchoiceextend dialog(window_.get());
    dialog.setWindowTitle("副区可选号码");
    dialog.layout_choice_values(0, choice_label_count - 1, 0);
    dialog.show();
    QApplication::processEvents();
    const QRect area = dialog.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(dialog.frameGeometry()))
        << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height() << " at ("
        << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << ")";
    const QStringList faults = test::fit_faults(&dialog);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    for (QPushButton* b : {dialog.b_ok, dialog.b_cancel, dialog.b_reverse}) {
        const QRect on_screen(b->mapToGlobal(QPoint(0, 0)), b->size());
        EXPECT_TRUE(b->isVisible() && area.contains(on_screen)) << b->text().toStdString();
        EXPECT_EQ(b->visibleRegion().boundingRect(), b->rect()) << b->text().toStdString();
    }
    dialog.reject();
}

// The help window opens inside the screen's free area, frame and all, beside
// a program that fills the screen and wears the desktop's frame or a skin's.
TEST_P(DialogsFit, TheHelpWindowOpensInsideTheScreen) {
    if (!on_its_screen()) {
        run_on_its_screen();
        return;
    }
    start();
    if (HasFatalFailure()) return;
    window_->showMaximized();
    QApplication::processEvents();
    Tf_help& help = show_help_window(QString::fromStdString(program_file(help_index_file)));
    QApplication::processEvents();
    const QRect area = help.screen()->availableGeometry();
    const QRect frame = (help.windowFlags() & Qt::FramelessWindowHint) ? help.geometry() : help.frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.width() << "x" << frame.height() << " at (" << frame.x() << ","
                                      << frame.y() << ") on a free area " << area.width() << "x" << area.height();
    help.close();
}

INSTANTIATE_TEST_SUITE_P(ShippedGames, DialogsFit,
                         ::testing::Values(screen_case{"fc3d_800x600", 0, {800, 600}, -1},
                                           screen_case{"fc3d_1280x800", 0, {1280, 800}, -1},
                                           screen_case{"ssq_800x600", 2, {800, 600}, -1},
                                           screen_case{"ssq_1280x800", 2, {1280, 800}, -1},
                                           screen_case{"fc3d_800x600_skin0", 0, {800, 600}, 0},
                                           screen_case{"fc3d_1280x800_skin0", 0, {1280, 800}, 0},
                                           screen_case{"ssq_800x600_skin0", 2, {800, 600}, 0},
                                           screen_case{"ssq_1280x800_skin0", 2, {1280, 800}, 0},
                                           screen_case{"fc3d_800x600_skin1", 0, {800, 600}, 1},
                                           screen_case{"ssq_800x600_skin1", 2, {800, 600}, 1},
                                           screen_case{"fc3d_800x600_skin2", 0, {800, 600}, 2},
                                           screen_case{"ssq_800x600_skin2", 2, {800, 600}, 2},
                                           screen_case{"fc3d_800x600_skin3", 0, {800, 600}, 3},
                                           screen_case{"ssq_800x600_skin3", 2, {800, 600}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });
