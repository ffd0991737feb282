// Every module window, page by page, on the shipped 福彩3D and 双色球, at the
// least size the help states and on a 1280x800 screen: each control whole,
// its caption or number whole, none over another; on the large screen no page
// scrolls sideways.
//
// Each case runs with skins off or in one shipped skin. With
// LUVARO_SCREENSHOT_DIR set, a picture of the screen is saved there for each
// page (run on a real display for the desktop's frame); LUVARO_SCREENSHOT_SKIN
// set to a stored skin's index (-1: skins off) starts every case in that one instead.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/ui/skin_commands.h"
#include "app/ui/tf_main.h"
#include "data/data_settings.h"
#include "shipped_main_window.h"
#include "skin/skin_globals.h"
#include "skin/ui/skin_ui.h"
#include "support/ui/window_fit.h"

using namespace luvaro;

namespace {

constexpr const char* module_commands[] = {"n_zh", "n_fxd", "n_moredb", "n_tjq", "n_tdsh",
                                           "n_predict", "n_zhgl", "n_set", "n_zbpx"};

struct fit_case {
    const char* name;
    int game;  // 0 福彩3D, 2 双色球
    QSize size;
    bool large;    // a 1280x800 screen, less a usual frame: no page may scroll sideways
    int skin = -1;  // the shipped skin's index, -1 skins off
};

void PrintTo(const fit_case& c, std::ostream* os) { *os << c.name; }

class WindowsFit : public test::shipped_main_window_test, public ::testing::WithParamInterface<fit_case> {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        const char* asked = std::getenv("LUVARO_SCREENSHOT_SKIN");
        const int skin = asked != nullptr && *asked != '\0' ? std::stoi(asked) : GetParam().skin;
        skinned_ = skin >= 0;
        std::filesystem::copy(test::shipped_file(""), home_, std::filesystem::copy_options::recursive);
        start_in_skin(skin);
        notice_address.clear();
        window_ = std::make_unique<Tf_main>();
        test::install_program_commands(*window_);
        if (skinned_) install_skin_commands(*window_);
        window_->show();
        QApplication::processEvents();
        if (skinned_) {
            ASSERT_TRUE(SkinSource1.Active() && data_settings.skin_index == skin);
        }
    }
    void TearDown() override {
        shipped_main_window_test::TearDown();
        if (skinned_) {
            remove_skin_engine();
            reset_skin_globals();
        }
    }
    void picture(const QString& where) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        if (dir == nullptr) return;
        QString name = QString::fromUtf8(GetParam().name) + "-" + where;
        name.replace(QRegularExpression(R"([/\\:*?"<>| ]+)"), "_");
        QApplication::processEvents();
        QScreen* screen = QApplication::primaryScreen();
        const QPixmap shot = QGuiApplication::platformName() == "offscreen" ? window_->grab() : screen->grabWindow(0);
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
    }
    bool skinned_ = false;
};

}  // namespace

TEST_P(WindowsFit, EveryPageShowsItsControlsWhole) {
    const fit_case& c = GetParam();
    if (c.game != 0) choose_game(c.game);
    window_->showNormal();
    window_->resize(c.size);
    QApplication::processEvents();
    QStringList faults;
    // what the window hides of its texts beyond the faults: counted and named, not yet failed
    QStringList hidden;
    test::text_counts() = {};
    for (const char* command : module_commands) {
        window_->run_command(command);
        QApplication::processEvents();
        QWidget* sheet = window_->pagecontrol1->currentWidget();
        ASSERT_NE(sheet, nullptr) << command;
        test::visit_pages(sheet, [&](const QString& where) {
            const QString here = QString::fromUtf8(command) + (where.isEmpty() ? "" : " > " + where);
            for (const QString& f : test::fit_faults(sheet)) faults << here + ": " + f;
            for (const QString& f : test::hidden_text_faults(sheet)) hidden << here + ": " + f;
            if (c.large)
                for (QScrollArea* area : sheet->findChildren<QScrollArea*>())
                    if (area->isVisible() && area->horizontalScrollBar()->isVisible())
                        faults << here + ": " + test::widget_path(area, sheet) + " scrolls sideways";
            // On the large screen a read-only text held to a fixed height
            // shows whole: the window has the room to give it.
            if (c.large)
                for (QAbstractScrollArea* text : sheet->findChildren<QAbstractScrollArea*>()) {
                    const bool read_only = (qobject_cast<QPlainTextEdit*>(text) && qobject_cast<QPlainTextEdit*>(text)->isReadOnly()) ||
                                           (qobject_cast<QTextEdit*>(text) && qobject_cast<QTextEdit*>(text)->isReadOnly());
                    if (read_only && text->isVisible() && text->verticalScrollBar()->maximum() > 0 &&
                        text->minimumHeight() == text->maximumHeight())
                        faults << here + ": " + test::widget_path(text, sheet) + " cuts its text";
                }
            picture(here);
        });
    }
    hidden.removeDuplicates();
    std::cout << c.name << ": texts measured " << test::text_counts().measured << ", cut " << test::text_counts().cut
              << "; hidden " << hidden.size() << "\n";
    for (const QString& h : hidden) std::cout << "  hidden: " << h.toStdString() << "\n";
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ShippedGames, WindowsFit,
                         ::testing::Values(fit_case{"fc3d_800x560", 0, {800, 560}, false},
                                           fit_case{"fc3d_1280x800", 0, {1264, 760}, true},
                                           fit_case{"ssq_800x560", 2, {800, 560}, false},
                                           fit_case{"ssq_1280x800", 2, {1264, 760}, true},
                                           fit_case{"fc3d_800x560_skin0", 0, {800, 560}, false, 0},
                                           fit_case{"fc3d_1280x800_skin0", 0, {1264, 760}, true, 0},
                                           fit_case{"ssq_800x560_skin0", 2, {800, 560}, false, 0},
                                           fit_case{"ssq_1280x800_skin0", 2, {1264, 760}, true, 0},
                                           fit_case{"fc3d_800x560_skin1", 0, {800, 560}, false, 1},
                                           fit_case{"ssq_800x560_skin1", 2, {800, 560}, false, 1},
                                           fit_case{"fc3d_800x560_skin2", 0, {800, 560}, false, 2},
                                           fit_case{"ssq_800x560_skin2", 2, {800, 560}, false, 2},
                                           fit_case{"fc3d_800x560_skin3", 0, {800, 560}, false, 3},
                                           fit_case{"ssq_800x560_skin3", 2, {800, 560}, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });
