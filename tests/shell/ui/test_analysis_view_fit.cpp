// 指标剖析, both instances (the page of 综合分析 beside its tree, and the window
// 指标管理 opens), page by page on the shipped 福彩3D and 双色球, without a skin
// and in the shipped skins: every text and command of a page stands inside
// the visible window (none is reached only through a bar of the view's
// panel), and the labels the charts write along their axes do not run into
// each other.
//
// With LUVARO_SCREENSHOT_DIR set, a picture of the screen is saved there for
// each page (run on a real display of the case's size for the desktop's
// frame, the window maximised as a player's is).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "app/ui/main_block.h"
#include "app/ui/skin_commands.h"
#include "app/ui/tf_main.h"
#include "shipped_main_window.h"
#include "support/ui/window_fit.h"

namespace luvaro {
// skin/skin_globals.h's, declared here alone: its colour helpers clash with
// the drawing controls' names the view's headers bring
void reset_skin_globals();
}  // namespace luvaro

using namespace luvaro;

namespace {

struct view_case {
    const char* name;
    int game;  // 0 福彩3D, 2 双色球
    QSize size;
    int skin = -1;  // the shipped skin's index, -1 skins off
};

void PrintTo(const view_case& c, std::ostream* os) { *os << c.name; }

class AnalysisViewFit : public test::shipped_main_window_test, public ::testing::WithParamInterface<view_case> {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        const view_case& c = GetParam();
        skinned_ = c.skin >= 0;
        std::filesystem::copy(test::shipped_file(""), home_, std::filesystem::copy_options::recursive);
        start_in_skin(c.skin);
        notice_address.clear();
        window_ = std::make_unique<Tf_main>();
        test::install_program_commands(*window_);
        offer_standalone_zbpxz(window_.get());
        if (skinned_) install_skin_commands(*window_);
        window_->show();
        QApplication::processEvents();
        if (c.game != 0) choose_game(c.game);
        if (on_a_display())
            window_->showMaximized();
        else {
            window_->showNormal();
            window_->resize(c.size);
        }
        QApplication::processEvents();
    }
    void TearDown() override {
        offer_standalone_zbpxz(nullptr);
        shipped_main_window_test::TearDown();
        if (skinned_) {
            remove_skin_engine();
            reset_skin_globals();
        }
    }
    static bool on_a_display() { return QGuiApplication::platformName() != "offscreen"; }
    void picture(QWidget* shown, const QString& where) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        if (dir == nullptr || *dir == '\0') return;
        QString name = QString::fromUtf8(GetParam().name) + "-" + where;
        if (on_a_display()) {
            const QSize screen = QApplication::primaryScreen()->size();
            name = QString("screen%1x%2-").arg(screen.width()).arg(screen.height()) + name;
        }
        name.replace(QRegularExpression(R"([/\\:*?"<>| ]+)"), "_");
        QApplication::processEvents();
        const QPixmap shot = on_a_display() ? QApplication::primaryScreen()->grabWindow(0) : shown->window()->grab();
        QDir().mkpath(QString::fromLocal8Bit(dir));
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
    }
    // Every page of the view, made current in turn, judged and pictured.
    QStringList walk_view(Tf_zbpxz* view, QWidget* judged, const QString& where) {
        QStringList faults;
        for (int p = 0; p < view->pc_zbpxz->count(); ++p) {
            view->pc_zbpxz->setCurrentIndex(p);
            QApplication::processEvents();
            const QString here = where + " > " + view->pc_zbpxz->tabText(p);
            for (const QString& f : test::fit_faults(judged)) faults << here + ": " + f;
            // nothing reached only through a sideways bar of the view's panel
            for (QScrollArea* area : judged->findChildren<QScrollArea*>())
                if (area->isVisible() && area->horizontalScrollBar()->isVisible() &&
                    area->horizontalScrollBar()->maximum() > 0)
                    faults << here + ": " + test::widget_path(area, judged) +
                                  QString(" scrolls sideways: its page is %1 px wide in a view of %2")
                                      .arg(area->widget() != nullptr ? area->widget()->width() : 0)
                                      .arg(area->viewport()->width());
            for (const QString& f : test::axis_label_faults(judged)) faults << here + ": " + f;
            picture(judged, here);
        }
        return faults;
    }
    bool skinned_ = false;
};

}  // namespace

TEST_P(AnalysisViewFit, EveryPageOfTheViewStandsInsideTheWindow) {
    window_->run_command("n_fxd");
    QApplication::processEvents();
    QWidget* sheet = window_->pagecontrol1->currentWidget();
    auto* trend_pages = sheet->findChild<QTabWidget*>("pc_redfxd");
    ASSERT_NE(trend_pages, nullptr);
    trend_pages->setCurrentWidget(trend_pages->findChild<QWidget*>("ts_zbpxz"));
    QApplication::processEvents();
    Tf_zbpxz* docked = f_fxd_zbpxz;
    ASSERT_NE(docked, nullptr);
    QStringList faults = walk_view(docked, sheet, "综合分析 > 指标剖析");

    window_->run_command("n_zbpx");
    QApplication::processEvents();
    ASSERT_NE(f_zbpx, nullptr);
    f_zbpx->b_ok->click();
    QApplication::processEvents();
    Tf_zbpxz* alone = f_zbpxz;
    ASSERT_NE(alone, nullptr);
    ASSERT_TRUE(alone->isVisible());
    faults << walk_view(alone, alone, "指标管理 > 指标剖析");
    alone->close();
    QApplication::processEvents();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ShippedGames, AnalysisViewFit,
                         ::testing::Values(view_case{"fc3d_800x560", 0, {800, 560}},
                                           view_case{"ssq_800x560", 2, {800, 560}},
                                           view_case{"fc3d_800x560_skin0", 0, {800, 560}, 0},
                                           view_case{"fc3d_800x560_skin2", 0, {800, 560}, 2},
                                           view_case{"ssq_800x560_skin2", 2, {800, 560}, 2},
                                           view_case{"fc3d_1280x800", 0, {1264, 760}},
                                           view_case{"fc3d_1920x1080", 0, {1904, 1040}},
                                           view_case{"fc3d_1920x1080_skin2", 0, {1904, 1040}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });
