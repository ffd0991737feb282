// Every module window, page by page, on the shipped 福彩3D and 双色球, at the
// least size the help states and on a 1280x800 screen: each control whole,
// its caption or number whole, none over another, each header caption whole,
// each list's or text's own scroll bar in view, each page at its top left; on
// the large screen no page scrolls sideways.
//
// Each case runs with skins off or in one shipped skin. With
// LUVARO_SCREENSHOT_DIR set, a picture of the screen is saved there for each
// page (run on a real display for the desktop's frame); LUVARO_SCREENSHOT_SKIN
// set to a stored skin's index (-1: skins off) starts every case in that one instead.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/ui/skin_commands.h"
#include "app/ui/tf_main.h"
#include "data/collections.h"
#include "data/data_globals.h"
#include "data/data_settings.h"
#include "forecast/ui/tf_zhgl.h"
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
    int game;  // 0 福彩3D, 1 排列三, 2 双色球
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
    // The case's game and size, then the module window of command.
    void open_in_case(const char* command) {
        const fit_case& c = GetParam();
        if (c.game != 0) choose_game(c.game);
        window_->showNormal();
        window_->resize(c.size);
        QApplication::processEvents();
        window_->run_command(command);
        QApplication::processEvents();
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
    // what the window hides of its texts: a header cut, a bar of its own out of
    // view, a page not at its top left
    QStringList hidden;
    test::text_counts() = {};
    test::axis_label_counts() = {};
    test::named_button_counts() = {};
    for (const char* command : module_commands) {
        window_->run_command(command);
        QApplication::processEvents();
        QWidget* sheet = window_->pagecontrol1->currentWidget();
        ASSERT_NE(sheet, nullptr) << command;
        test::visit_pages(sheet, [&](const QString& where) {
            const QString here = QString::fromUtf8(command) + (where.isEmpty() ? "" : " > " + where);
            for (const QString& f : test::fit_faults(sheet)) faults << here + ": " + f;
            for (const QString& f : test::hidden_text_faults(sheet)) hidden << here + ": " + f;
            // No page makes the window scroll sideways, even at the least size;
            // on the large screen no page scrolls sideways at all.
            for (QScrollArea* area : sheet->findChildren<QScrollArea*>(c.large ? Qt::FindChildrenRecursively
                                                                               : Qt::FindDirectChildrenOnly))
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
            // At the least size nothing of a page is reached only through a
            // sideways bar of a panel inside it (the view beside a tree); the
            // labels along a chart's axes do not run together; no page covers
            // the window's status rows.
            if (!c.large) {
                for (QScrollArea* area : sheet->findChildren<QScrollArea*>())
                    if (area->isVisible() && area->horizontalScrollBar()->isVisible() &&
                        area->horizontalScrollBar()->maximum() > 0)
                        faults << here + ": " + test::widget_path(area, sheet) +
                                      QString(" scrolls sideways: its page is %1 px wide in a view of %2")
                                          .arg(area->widget() != nullptr ? area->widget()->width() : 0)
                                          .arg(area->viewport()->width());
                for (const QString& f : test::axis_label_faults(sheet)) faults << here + ": " + f;
                for (const QString& f : test::over_bar_faults(sheet, {window_->p_ad, window_->StatusBar2}))
                    faults << here + ": " + f;
                for (const QString& f : test::named_button_faults(sheet)) faults << here + ": " + f;
            }
            picture(here);
        });
    }
    hidden.removeDuplicates();
    std::cout << c.name << ": texts measured " << test::text_counts().measured << ", cut " << test::text_counts().cut
              << "; hidden " << hidden.size() << "; charts " << test::axis_label_counts().charts << ", axis labels "
              << test::axis_label_counts().labels << "; quoted captions " << test::named_button_counts().quotes
              << ", named buttons found " << test::named_button_counts().buttons << ", out of view "
              << test::named_button_counts().hidden << "\n";
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
    EXPECT_TRUE(hidden.isEmpty()) << hidden.size() << " texts hidden:\n" << hidden.join('\n').toStdString();
}

// 追号攻略's report of a run, longer than the page and with lines wider than
// it, at the least size: its own scroll bar and its left edge are in the view
// of the page as it opens, so the tally line at the end is reached by
// scrolling the report alone.
TEST_P(WindowsFit, ThePlanReportKeepsItsOwnBarInView) {
    if (GetParam().large) GTEST_SKIP() << "the least size only";
    open_in_case("n_zhgl");
    ASSERT_NE(f_zhgl, nullptr);
    QStringList report;
    for (int k = 1; k <= 40; ++k)
        report << QString("2026%1 计划 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 对").arg(k, 3, 10, QChar('0'));
    report << "当前共有10个计划，其中错误4个，正确率:60 % / 最大连对3个，最大连错2个";
    f_zhgl->m_ssjh->setPlainText(report.join('\n'));
    QApplication::processEvents();
    QWidget* sheet = window_->pagecontrol1->currentWidget();
    const QStringList hidden = test::hidden_text_faults(sheet);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join('\n').toStdString();
    const QWidget* bar = f_zhgl->m_ssjh->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const QRect bar_at(bar->mapTo(sheet, QPoint(0, 0)), bar->size());
    EXPECT_TRUE(sheet->rect().contains(bar_at)) << "the bar lies at x " << bar_at.x() << " of a sheet "
                                                << sheet->width() << " wide";
    EXPECT_GE(f_zhgl->m_ssjh->mapTo(sheet, QPoint(0, 0)).x(), 0);
}

// 定胆杀号 at the least size: no page scrolls sideways, so the hint beside
// the grid and the grid's own scroll bar stand whole in the window.
TEST_P(WindowsFit, TheKillPagesShowTheirHintWholeAtTheLeastSize) {
    if (GetParam().large) GTEST_SKIP() << "the least size only";
    open_in_case("n_tdsh");
    QWidget* sheet = window_->pagecontrol1->currentWidget();
    ASSERT_NE(sheet, nullptr);
    int pages = 0;
    test::visit_pages(sheet, [&](const QString& where) {
        ++pages;
        for (QScrollArea* area : sheet->findChildren<QScrollArea*>())
            if (area->isVisible() && area->horizontalScrollBar()->isVisible())
                ADD_FAILURE() << where.toStdString() << ": " << test::widget_path(area, sheet).toStdString()
                              << " scrolls sideways";
        for (QPlainTextEdit* memo : sheet->findChildren<QPlainTextEdit*>()) {
            if (!memo->isVisible()) continue;
            const QRect at(memo->mapTo(sheet, QPoint(0, 0)), memo->size());
            EXPECT_TRUE(sheet->rect().contains(at))
                << where.toStdString() << ": " << memo->objectName().toStdString() << " ends at x " << at.right()
                << " of a sheet " << sheet->width() << " wide";
        }
    });
    EXPECT_GE(pages, 4);
}

// 转换法杀值 at the least size: the read-only box of each table's indicator
// shows its whole text (squeezed by its row it showed only the code's tail),
// and still does after a longer indicator is chosen.
TEST_P(WindowsFit, TheConversionPagesShowTheirIndicatorWhole) {
    if (GetParam().large) GTEST_SKIP() << "the least size only";
    open_in_case("n_fxd");
    QWidget* module = window_->pagecontrol1->currentWidget();
    auto* pages = module->findChild<QTabWidget*>("pc_redfxd");
    ASSERT_NE(pages, nullptr);
    pages->setCurrentWidget(module->findChild<QWidget*>("ts_zhb"));
    QApplication::processEvents();
    auto* tables = module->findChild<QTabWidget*>("pc_zhb");
    ASSERT_NE(tables, nullptr);
    const auto text_room = [](const QLineEdit* box) {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
        const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
        const QMargins margins = box->textMargins();
        return contents.width() - margins.left() - margins.right() - 2 * 2;  // the box's own margin each side
    };
    for (const auto& [sheet_name, box_name] : {std::pair{"ts_zhb1", "cb_zhb1_zb"}, std::pair{"ts_zhbsz", "cb_zhb1sh_zb"}}) {
        auto* box = tables->findChild<QLineEdit*>(box_name);
        ASSERT_NE(box, nullptr) << box_name;
        tables->setCurrentWidget(tables->findChild<QWidget*>(sheet_name));
        QApplication::processEvents();
        ASSERT_TRUE(box->isVisible()) << box_name;
        for (const QString& text : {box->text(), QString("百位尾数    z_num1%10")}) {
            box->setText(text);
            QApplication::processEvents();
            const int needed = QFontMetrics(box->font()).horizontalAdvance(text);
            EXPECT_GE(text_room(box), needed) << box->objectName().toStdString() << " shows “" << text.toStdString()
                                               << "” in " << text_room(box) << " px";
        }
    }
}

// rizu at the least size: no page of it makes the main window scroll
// sideways, so the settings column's "<=总容错<=" and, on 双色球, 双区匹配's
// last red header stand inside the visible window; the condition page in
// front is the widest part of the row, wider than the settings column and
// the result list beside it.
TEST_P(WindowsFit, TheCombinationPagesStandInsideTheLeastWindow) {
    const fit_case& c = GetParam();
    if (c.large) GTEST_SKIP() << "the least size only";
    open_in_case("n_zh");
    QWidget* sheet = window_->pagecontrol1->currentWidget();
    ASSERT_NE(sheet, nullptr);
    const auto inside = [sheet](const QWidget* w, QRect part) {
        part.moveTopLeft(w->mapTo(sheet, part.topLeft()));
        return sheet->rect().contains(part);
    };
    QLabel* tolerance = nullptr;
    for (QLabel* l : sheet->findChildren<QLabel*>())
        if (l->text() == "<=总容错<=") tolerance = l;
    ASSERT_NE(tolerance, nullptr);
    auto* conditions = sheet->findChild<QTabWidget*>("PageControl2");
    auto* settings = sheet->findChild<QWidget*>("sa_settings");
    auto* results = sheet->findChild<QTableView*>("sg_zqresult");
    ASSERT_TRUE(conditions != nullptr && settings != nullptr && results != nullptr);
    // bets in 双区匹配's list, so that it has its columns
    if (auto* match = sheet->findChild<QTableView*>("sg_sqzh")) {
        QPushButton* random = nullptr;
        for (QPushButton* b : match->parentWidget()->findChildren<QPushButton*>())
            if (b->text() == "机选组号") random = b;
        ASSERT_NE(random, nullptr);
        random->click();
        QApplication::processEvents();
    }
    int pages = 0;
    bool red6_seen = false;
    test::visit_pages(sheet, [&](const QString& where) {
        ++pages;
        for (QScrollArea* area : sheet->findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly))
            EXPECT_FALSE(area->isVisible() && area->horizontalScrollBar()->isVisible())
                << where.toStdString() << ": the window scrolls sideways, its page is "
                << (area->widget() != nullptr ? area->widget()->width() : 0) << " px wide in a view of "
                << area->viewport()->width();
        EXPECT_TRUE(inside(tolerance, tolerance->rect()))
            << where.toStdString() << ": \"<=总容错<=\" ends at x "
            << tolerance->mapTo(sheet, QPoint(tolerance->width(), 0)).x() << " of a sheet " << sheet->width()
            << " wide";
        EXPECT_GT(conditions->width(), settings->width()) << where.toStdString();
        EXPECT_GT(conditions->width(), results->width()) << where.toStdString();
        auto* match = sheet->findChild<QTableView*>("sg_sqzh");
        if (match == nullptr || !match->isVisible()) return;
        QHeaderView* header = match->horizontalHeader();
        for (int i = 0; i < header->count(); ++i) {
            if (header->model()->headerData(i, Qt::Horizontal).toString() != "红号6") continue;
            red6_seen = true;
            // in the list's view, or brought into it by the list's own sideways bar
            const QRect section(header->sectionViewportPosition(i), 0, header->sectionSize(i), header->height());
            const QScrollBar* across = match->horizontalScrollBar();
            const bool scrolls = across->isVisible() && across->maximum() > across->minimum();
            EXPECT_TRUE(header->viewport()->rect().contains(section) || scrolls)
                << where.toStdString() << ": 红号6 stands at x " << section.x() << ".." << section.right()
                << " of a header view " << header->viewport()->width() << " wide, which does not scroll";
            EXPECT_TRUE(inside(header->viewport(), header->viewport()->rect()))
                << where.toStdString() << ": the list's header view ends at x "
                << header->viewport()->mapTo(sheet, QPoint(header->viewport()->width(), 0)).x() << " of a sheet "
                << sheet->width() << " wide";
            const QScrollBar* down = match->verticalScrollBar();
            if (down->isVisible()) {
                EXPECT_TRUE(inside(down, down->rect())) << where.toStdString() << ": the list's own bar lies outside the window";
            }
        }
    });
    EXPECT_GE(pages, 7);
    if (c.game == 2) {
        EXPECT_TRUE(red6_seen);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedGames, WindowsFit,
                         ::testing::Values(fit_case{"fc3d_800x560", 0, {800, 560}, false},
                                           fit_case{"pl3_800x560", 1, {800, 560}, false},
                                           fit_case{"pl3_800x560_skin2", 1, {800, 560}, false, 2},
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

// ---- Every page as a player opens it, on every game, size and skin: no
// two labels of any chart meet (they keep a gap, not only no shared pixel),
// whichever painter placed them, and merely opening a page (a tab clicked)
// pops no message: a page's notice about itself stands on the page.

namespace {

class PagesAsOpened : public WindowsFit {};

}  // namespace

TEST_P(PagesAsOpened, NoTwoLabelsOfAChartMeetAndOpeningAPageToldNothing) {
    const fit_case& c = GetParam();
    if (c.game != 0) choose_game(c.game);
    window_->showNormal();
    window_->resize(c.size);
    QApplication::processEvents();
    QStringList faults;
    test::axis_label_counts() = {};
    int pages = 0;
    for (const char* command : module_commands) {
        window_->run_command(command);
        QApplication::processEvents();
        // what the command itself told is its answer, not the pages'
        notes_.messages.clear();
        QWidget* sheet = window_->pagecontrol1->currentWidget();
        ASSERT_NE(sheet, nullptr) << command;
        test::visit_pages(sheet, [&](const QString& where) {
            ++pages;
            const QString here = QString::fromUtf8(command) + (where.isEmpty() ? "" : " > " + where);
            for (const QString& f : test::axis_label_faults(sheet)) faults << here + ": " + f;
            for (const auto& m : notes_.messages)
                faults << here + ": opening the page told “" + QString::fromStdString(m.text) + "”";
            notes_.messages.clear();
            picture(here);
        });
    }
    std::cout << c.name << ": pages opened " << pages << "; charts judged " << test::axis_label_counts().charts
              << ", labels " << test::axis_label_counts().labels << "\n";
    EXPECT_GT(test::axis_label_counts().charts, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ShippedGames, PagesAsOpened,
                         ::testing::Values(fit_case{"fc3d_800x560", 0, {800, 560}, false},
                                           fit_case{"fc3d_1280x800", 0, {1264, 760}, true},
                                           fit_case{"fc3d_1920x1080", 0, {1904, 1040}, true},
                                           fit_case{"pl3_800x560", 1, {800, 560}, false},
                                           fit_case{"pl3_1280x800", 1, {1264, 760}, true},
                                           fit_case{"pl3_1920x1080", 1, {1904, 1040}, true},
                                           fit_case{"ssq_800x560", 2, {800, 560}, false},
                                           fit_case{"ssq_1280x800", 2, {1264, 760}, true},
                                           fit_case{"ssq_1920x1080", 2, {1904, 1040}, true},
                                           fit_case{"fc3d_800x560_skin0", 0, {800, 560}, false, 0},
                                           fit_case{"fc3d_1280x800_skin0", 0, {1264, 760}, true, 0},
                                           fit_case{"fc3d_1920x1080_skin0", 0, {1904, 1040}, true, 0},
                                           fit_case{"pl3_800x560_skin0", 1, {800, 560}, false, 0},
                                           fit_case{"pl3_1280x800_skin0", 1, {1264, 760}, true, 0},
                                           fit_case{"pl3_1920x1080_skin0", 1, {1904, 1040}, true, 0},
                                           fit_case{"ssq_800x560_skin0", 2, {800, 560}, false, 0},
                                           fit_case{"ssq_1280x800_skin0", 2, {1264, 760}, true, 0},
                                           fit_case{"ssq_1920x1080_skin0", 2, {1904, 1040}, true, 0},
                                           fit_case{"fc3d_800x560_skin2", 0, {800, 560}, false, 2},
                                           fit_case{"fc3d_1280x800_skin2", 0, {1264, 760}, true, 2},
                                           fit_case{"fc3d_1920x1080_skin2", 0, {1904, 1040}, true, 2},
                                           fit_case{"pl3_800x560_skin2", 1, {800, 560}, false, 2},
                                           fit_case{"pl3_1280x800_skin2", 1, {1264, 760}, true, 2},
                                           fit_case{"pl3_1920x1080_skin2", 1, {1904, 1040}, true, 2},
                                           fit_case{"ssq_800x560_skin2", 2, {800, 560}, false, 2},
                                           fit_case{"ssq_1280x800_skin2", 2, {1264, 760}, true, 2},
                                           fit_case{"ssq_1920x1080_skin2", 2, {1904, 1040}, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Every page uses the screen it is given: at the least size every list
// of tickets shows a ticket whole, its numbers' columns in view and no
// sideways bar of its own; at every size no column (but a table's last) is
// wider than four times its widest text or 80 px, no number or choice box is
// stretched past its content, no grid the program widened runs past its
// view; on a 1280x800 or 1920x1080 screen no page leaves most of its width
// empty while a table or chart on it has more to show. Lists and pages are
// found as the program runs, every module page, the three games, skins off
// and in the shipped skins.

namespace {

class WindowsUseTheRoom : public WindowsFit {};

// Each position's captions in the forms a list may write: its name, the
// short form of a narrow column, the zone's word with its place (红号1).
std::vector<QStringList> ticket_captions() {
    std::vector<QStringList> out;
    const std::string zone = game_table[current_game].main_label;
    for (const game_position& p : game_positions()) {
        QStringList forms{QString::fromStdString(p.name), QString::fromStdString(p.short_name)};
        if (!zone.empty()) forms << QString::fromStdString(zone + std::to_string(p.k));
        out.push_back(forms);
    }
    return out;
}

}  // namespace

TEST_P(WindowsUseTheRoom, EveryListOfTicketsShowsATicketWholeAndNoColumnIsStretched) {
    const fit_case& c = GetParam();
    open_in_case("n_zh");
    // rizu's result list and 双区匹配's with tickets in them, made the way a
    // player makes them: 机选组号
    QWidget* rizu = window_->pagecontrol1->currentWidget();
    auto* random = rizu->findChild<QCheckBox*>("cb_jxzh");
    auto* count = rizu->findChild<QLineEdit*>("me_jxzh");
    auto* run = rizu->findChild<QPushButton*>("b_filter");
    auto* results = rizu->findChild<QTableView*>("sg_zqresult");
    ASSERT_TRUE(random != nullptr && count != nullptr && run != nullptr && results != nullptr);
    random->setChecked(true);
    count->setText("9999");
    run->click();
    QApplication::processEvents();
    ASSERT_GT(results->model()->rowCount(), 0);
    if (auto* match = rizu->findChild<QTableView*>("sg_sqzh")) {
        for (QPushButton* b : match->parentWidget()->findChildren<QPushButton*>())
            if (b->text() == "机选组号") b->click();
        QApplication::processEvents();
    }
    const std::vector<QStringList> captions = ticket_captions();
    ASSERT_FALSE(captions.empty());
    QStringList faults;
    test::use_counts() = {};
    test::stretch_counts() = {};
    for (const char* command : module_commands) {
        window_->run_command(command);
        QApplication::processEvents();
        QWidget* sheet = window_->pagecontrol1->currentWidget();
        ASSERT_NE(sheet, nullptr) << command;
        test::visit_pages(sheet, [&](const QString& where) {
            const QString here = QString::fromUtf8(command) + (where.isEmpty() ? "" : " > " + where);
            for (const QString& f : test::ticket_list_faults(sheet, captions)) faults << here + ": " + f;
            for (const QString& f : test::stretch_faults(sheet)) faults << here + ": " + f;
            if (c.large)
                for (const QString& f : test::room_faults(sheet)) faults << here + ": " + f;
            picture(here);
        });
    }
    faults.removeDuplicates();
    const test::use_figures& f = test::use_counts();
    const test::stretch_figures& s = test::stretch_counts();
    std::cout << c.name << ": lists of tickets judged " << f.lists << ", a ticket whole in " << f.tickets_whole
              << "; columns judged " << s.columns << ", stretched " << s.stretched << "; boxes judged " << s.boxes
              << ", stretched " << s.boxes_stretched << "; painted grids " << s.grids << ", past their view "
              << s.grids_past << "; pages judged for room " << f.pages << ", using it or with no more to show "
              << f.pages_used << "\n";
    // rizu's result list is one of them in every case
    EXPECT_GE(f.lists, 1);
    if (c.large) {
        EXPECT_GE(f.pages, 10);
    }
    EXPECT_GE(s.columns, 100);
    EXPECT_GE(s.grids, 1);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ShippedGames, WindowsUseTheRoom,
                         ::testing::Values(fit_case{"fc3d_800x560", 0, {800, 560}, false},
                                           fit_case{"pl3_800x560", 1, {800, 560}, false},
                                           fit_case{"ssq_800x560", 2, {800, 560}, false},
                                           fit_case{"fc3d_1280x800", 0, {1264, 760}, true},
                                           fit_case{"pl3_1280x800", 1, {1264, 760}, true},
                                           fit_case{"ssq_1280x800", 2, {1264, 760}, true},
                                           fit_case{"fc3d_1920x1080", 0, {1904, 1040}, true},
                                           fit_case{"pl3_1920x1080", 1, {1904, 1040}, true},
                                           fit_case{"ssq_1920x1080", 2, {1904, 1040}, true},
                                           fit_case{"fc3d_800x560_skin0", 0, {800, 560}, false, 0},
                                           fit_case{"pl3_800x560_skin0", 1, {800, 560}, false, 0},
                                           fit_case{"ssq_800x560_skin0", 2, {800, 560}, false, 0},
                                           fit_case{"fc3d_1280x800_skin0", 0, {1264, 760}, true, 0},
                                           fit_case{"pl3_1280x800_skin0", 1, {1264, 760}, true, 0},
                                           fit_case{"ssq_1280x800_skin0", 2, {1264, 760}, true, 0},
                                           fit_case{"fc3d_1920x1080_skin0", 0, {1904, 1040}, true, 0},
                                           fit_case{"pl3_1920x1080_skin0", 1, {1904, 1040}, true, 0},
                                           fit_case{"ssq_1920x1080_skin0", 2, {1904, 1040}, true, 0},
                                           fit_case{"fc3d_800x560_skin1", 0, {800, 560}, false, 1},
                                           fit_case{"ssq_800x560_skin1", 2, {800, 560}, false, 1},
                                           fit_case{"fc3d_1920x1080_skin1", 0, {1904, 1040}, true, 1},
                                           fit_case{"ssq_1920x1080_skin1", 2, {1904, 1040}, true, 1},
                                           fit_case{"fc3d_800x560_skin2", 0, {800, 560}, false, 2},
                                           fit_case{"pl3_800x560_skin2", 1, {800, 560}, false, 2},
                                           fit_case{"ssq_800x560_skin2", 2, {800, 560}, false, 2},
                                           fit_case{"fc3d_1280x800_skin2", 0, {1264, 760}, true, 2},
                                           fit_case{"pl3_1280x800_skin2", 1, {1264, 760}, true, 2},
                                           fit_case{"ssq_1280x800_skin2", 2, {1264, 760}, true, 2},
                                           fit_case{"fc3d_1920x1080_skin2", 0, {1904, 1040}, true, 2},
                                           fit_case{"pl3_1920x1080_skin2", 1, {1904, 1040}, true, 2},
                                           fit_case{"ssq_1920x1080_skin2", 2, {1904, 1040}, true, 2},
                                           fit_case{"fc3d_800x560_skin3", 0, {800, 560}, false, 3},
                                           fit_case{"ssq_800x560_skin3", 2, {800, 560}, false, 3},
                                           fit_case{"fc3d_1920x1080_skin3", 0, {1904, 1040}, true, 3},
                                           fit_case{"ssq_1920x1080_skin3", 2, {1904, 1040}, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });
