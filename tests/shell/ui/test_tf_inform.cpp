// The notice window and the timer glue that drives it with fake drawsync libraries.
#include <gtest/gtest.h>

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <memory>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "data/ui/tf_cpstyle.h"
#include "platform/text_codec.h"
#include "shell/drawsync_worker.h"
#include "shell/ui/draw_notice_driver.h"
#include "shell/ui/tf_inform.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

std::string fake_library(const std::string& kind) {
    return std::string(LUVARO_FAKE_DRAWSYNC_DIR) + "/libfake_drawsync_" + kind + ".so";
}

class tf_inform_test : public test::program_folder_test {
protected:
    // The base class sets up first. Slot 0 and the current game are globals that outlive a test,
    // so they are set each time instead of relying on what an earlier test left.
    void SetUp() override {
        program_folder_test::SetUp();
        game_table[0].name = "福彩3D";
        current_game = 0;
    }
    QString qpath(const std::string& relative) const { return QString::fromStdString(path(relative)); }
};

TEST_F(tf_inform_test, LayoutAndWindowKind) {
    tf_inform w;
    EXPECT_EQ(w.size(), QSize(248, 84));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("最新开奖信息："));
    EXPECT_EQ(w.Label1->pos(), QPoint(16, 12));
    EXPECT_EQ(w.l_info->geometry().topLeft(), QPoint(16, 30));
    // Starting at x 16, a width of 233 ends at column 248, one past the window's last column 247.
    // The shape test below clips to the window for this reason.
    EXPECT_EQ(w.l_info->width(), 233);
    EXPECT_EQ(w.l_status_info1->text(), QStringLiteral("快速更新"));
    EXPECT_EQ(w.l_status_info1->pos(), QPoint(160, 46));
    EXPECT_TRUE(w.l_status_info1->font().underline());
    EXPECT_EQ(w.l_status_info1->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(w.SpeedButton1->text(), QStringLiteral("×"));
    EXPECT_EQ(w.SpeedButton1->geometry(), QRect(215, 10, 17, 17));

    const Qt::WindowFlags f = w.windowFlags();
    EXPECT_TRUE(f.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(f.testFlag(Qt::WindowStaysOnTopHint));
    // The notice pops up while the user may be typing elsewhere, so neither showing it nor
    // clicking it may take the keyboard focus.
    EXPECT_TRUE(f.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating));
    // No picture: a plain rectangle.
    EXPECT_TRUE(w.face().isNull());
    // Qt reports an empty region for a widget without a mask, so empty here means uncut, not fully
    // cut away.
    EXPECT_TRUE(w.mask().isEmpty());
}

TEST_F(tf_inform_test, FaceIsStretchedAndItsBlueIsCutOut) {
    // Half the window's size: a blue band 10 pixels wide on the left, grey elsewhere.
    QImage picture(124, 42, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill must come before the band is drawn.
    picture.fill(QColor(200, 200, 200));
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 10; ++x) picture.setPixel(x, y, qRgb(0, 0, 255));
    // Doubled, this single pixel covers columns 200 to 201 and rows 60 to 61, which the checks at
    // the end look up.
    picture.setPixel(100, 30, qRgb(0, 0, 254));  // almost blue stays
    ASSERT_TRUE(QDir().mkpath(qpath("pic")));
    // The picture must be on disk before the window is constructed, since the face is checked
    // right after construction. BMP keeps colours exactly, so 254 does not drift to 255.
    ASSERT_TRUE(picture.save(qpath("pic/inform_form.bmp"), "BMP"));

    tf_inform w;
    ASSERT_FALSE(w.face().isNull());
    EXPECT_EQ(w.face().size(), QSize(248, 84));
    EXPECT_EQ(w.size(), QSize(248, 84));
    const QRegion shape = w.mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(19, 83)));  // the band doubled: columns 0..19
    EXPECT_TRUE(shape.contains(QPoint(20, 0)));
    EXPECT_TRUE(shape.contains(QPoint(247, 83)));
    EXPECT_TRUE(shape.contains(QPoint(200, 60)));  // the almost blue pixel, doubled
    // An exact 254 also shows that stretching does not blend neighbours: mixing with the grey
    // around it would change the value.
    EXPECT_EQ(w.face().pixel(201, 61), qRgb(0, 0, 254));
}

// The shipped face: a card with rounded corners cut out, nothing cut where
// the labels, the link and the close button sit. With LUVARO_SCREENSHOT_INFORM
// set, the notice is saved there (a .png path).
TEST_F(tf_inform_test, ShippedFaceGivesTheNoticeItsShape) {
    ASSERT_TRUE(QDir().mkpath(qpath("pic")));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(test::shipped_file("pic/inform_form.bmp")), qpath("pic/inform_form.bmp")));
    tf_inform w;
    ASSERT_FALSE(w.face().isNull());
    EXPECT_EQ(w.size(), QSize(248, 84));
    const QRegion shape = w.mask();
    // An empty region contains no point, so without this check the corner tests would pass even if
    // no mask had been set.
    ASSERT_FALSE(shape.isEmpty());
    for (QPoint corner : {QPoint(0, 0), QPoint(247, 0), QPoint(0, 83), QPoint(247, 83)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    // Everything the window shows lies inside the shape.
    for (const QWidget* part : {static_cast<const QWidget*>(w.Label1), static_cast<const QWidget*>(w.l_info),
                                static_cast<const QWidget*>(w.l_status_info1), static_cast<const QWidget*>(w.SpeedButton1)}) {
        const QRect r = part->geometry().intersected(w.rect());
        // Subtracting the shape leaves the pixels of the part that would be cut away; an empty
        // rest means the part is fully visible.
        EXPECT_EQ(QRegion(r).subtracted(shape), QRegion()) << part->metaObject()->className();
    }
    EXPECT_TRUE(shape.contains(QPoint(124, 42)));
    // No almost-blue fringe around the holes: the card's pixels are far from blue.
    for (int y = 0; y < 84; ++y)
        for (int x = 0; x < 248; ++x) {
            const QRgb p = w.face().pixel(x, y);
            // Pure blue marks the holes themselves, so only the other pixels are tested for a blue
            // tint.
            if (p == qRgb(0, 0, 255)) continue;
            EXPECT_FALSE(qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60) << x << "," << y;
        }
    w.show_notice({"2024100", "123"});
    if (const char* out = std::getenv("LUVARO_SCREENSHOT_INFORM"); out != nullptr && *out != '\0') {
        EXPECT_TRUE(w.grab().toImage().save(QString::fromLocal8Bit(out)));
    }
}

TEST_F(tf_inform_test, UnreadablePictureGivesAPlainRectangle) {
    // The content starts with the BMP signature but has no usable header, so the file is found and
    // then fails to decode.
    write_bytes("pic/inform_form.bmp", "BM not really a bitmap");
    tf_inform w;
    EXPECT_TRUE(w.face().isNull());
    EXPECT_TRUE(w.mask().isEmpty());
    EXPECT_EQ(w.size(), QSize(248, 84));
}

TEST_F(tf_inform_test, NoticeShowsTheLineAtTheBottomRight) {
    tf_inform w;
    w.show_notice({"2024100", "123"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.l_info->text(), QStringLiteral("第【2024100】期 开奖号码【123】"));
    const QRect area = w.screen()->availableGeometry();
    // QRect::right() is the last column inside the area, not one past it. On a free area of 800 x
    // 600 at the origin, x is 799 - 248 = 551, so the window covers columns 551 to 798 and leaves
    // one free.
    EXPECT_EQ(w.pos(), QPoint(area.right() - 248, area.bottom() - 84));
}

TEST_F(tf_inform_test, PresentSoundFileDoesNotStopTheNotice) {
    // A valid, tiny WAV: the notice appears whether or not the machine can play it.
    const char header[] = "RIFF\x2C\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1F\0\0\x40\x1F\0\0\x01\0\x08\0data\x08\0\0\0";
    // The header contains NUL bytes, so its length is passed explicitly, less the terminator; a
    // plain C string would be cut at the first NUL. The eight 0x80 bytes are silence in unsigned
    // 8-bit samples.
    write_bytes("sound/dingdong.wav", std::string(header, sizeof header - 1) + std::string(8, '\x80'));
    tf_inform w;
    w.show_notice({"2024100", "123"});
    EXPECT_TRUE(w.isVisible());
}

TEST_F(tf_inform_test, LinkTurnsRedUnderTheMouseAndStartsTheQuickUpdate) {
    tf_inform w;
    w.show_notice({"2024100", "123"});
    QSignalSpy spy(&w, &tf_inform::quick_update_requested);

    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers the event at once, so the colour and cursor can be checked on the next
    // line without a real pointer or an event loop.
    QCoreApplication::sendEvent(w.l_status_info1, &enter);
    EXPECT_EQ(w.l_status_info1->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    EXPECT_EQ(w.l_status_info1->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w.l_status_info1, &leave);
    EXPECT_EQ(w.l_status_info1->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(w.l_status_info1->cursor().shape(), Qt::ArrowCursor);

    // Hovering alone must request nothing; only the click does, and it also hides the notice.
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseClick(w.l_status_info1, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(tf_inform_test, CloseButtonHides) {
    tf_inform w;
    w.show_notice({"2024100", "123"});
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(tf_inform_test, TickWithANewerDrawShowsTheNotice) {
    tf_inform w;
    // The driver keeps working with the window it is given, so the window is declared first and
    // destroyed last.
    draw_notice_driver driver(&w, nullptr, fake_library("true"));
    ASSERT_TRUE(driver.timer_drawsyncTimer());
    // Waiting this way keeps the event loop running, so the worker's answer can reach the window
    // in this thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 5000));
    EXPECT_EQ(w.l_info->text(), QStringLiteral("第【2024100】期 开奖号码【123】"));
}

TEST_F(tf_inform_test, TickWithoutANewerDrawHidesTheNotice) {
    tf_inform w;
    // An older notice is shown first; otherwise a hidden window would prove nothing.
    w.show_notice({"2024099", "456"});
    draw_notice_driver driver(&w, nullptr, fake_library("false"));
    ASSERT_TRUE(driver.timer_drawsyncTimer());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 5000));
    EXPECT_EQ(w.l_info->text(), QStringLiteral("第【2024099】期 开奖号码【456】"));  // nothing read from the buffer
}

TEST_F(tf_inform_test, MissingLibraryOrExportLeavesTheNoticeAsItWas) {
    for (const char* kind : {"absent", "no_export"}) {
        tf_inform w;
        w.show_notice({"2024099", "456"});
        draw_notice_driver driver(&w, nullptr, fake_library(kind));
        ASSERT_TRUE(driver.timer_drawsyncTimer());
        ASSERT_TRUE(driver.worker().wait_idle(std::chrono::seconds(5)));
        // Once the worker is idle, pending events are run so that any answer it queued would take
        // effect before the notice is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.isVisible()) << kind;
        EXPECT_EQ(w.l_info->text(), QStringLiteral("第【2024099】期 开奖号码【456】")) << kind;
    }
}

TEST_F(tf_inform_test, TickWhileAWorkerRunsIsSkipped) {
    tf_inform w;
    draw_notice_driver driver(&w, nullptr, fake_library("slow"));
    ASSERT_TRUE(driver.timer_drawsyncTimer());
    // The first call is still running, so this tick is refused rather than queued; the first
    // answer still arrives below.
    EXPECT_FALSE(driver.timer_drawsyncTimer());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 5000));
    EXPECT_EQ(w.l_info->text(), QStringLiteral("第【2024101】期 开奖号码【789】"));
}

TEST_F(tf_inform_test, SettingsSwitchTheTimer) {
    tf_inform w;
    draw_notice_driver driver(&w, nullptr, fake_library("true"));
    EXPECT_FALSE(driver.timer_drawsync.isActive());
    EXPECT_EQ(driver.timer_drawsync.interval(), 60000);
    driver.apply_settings(true, 30000);
    EXPECT_TRUE(driver.timer_drawsync.isActive());
    EXPECT_EQ(driver.timer_drawsync.interval(), 30000);
    driver.apply_settings(false, 30000);
    EXPECT_FALSE(driver.timer_drawsync.isActive());
    // A QTimer with interval 0 fires on every pass of the event loop, so 0 has to mean off.
    driver.apply_settings(true, 0);  // an interval of 0 never fires
    EXPECT_FALSE(driver.timer_drawsync.isActive());
    // An interval of 1 ms would ask the feed hundreds of times a second.
    driver.apply_settings(true, 1);
    EXPECT_TRUE(driver.timer_drawsync.isActive());
    // Short intervals are raised to 10000 ms, while the 30000 above was kept. That is longer than
    // the 5 second wait below, so the test triggers the timeout by name.
    EXPECT_EQ(driver.timer_drawsync.interval(), 10000);
    // The timer itself starts the worker.
    ASSERT_TRUE(QMetaObject::invokeMethod(&driver.timer_drawsync, "timeout", Qt::DirectConnection));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 5000));
    driver.apply_settings(false, 1);
    EXPECT_TRUE(w.isVisible());  // switching off leaves a shown notice alone
    ASSERT_TRUE(driver.worker().wait_idle(std::chrono::seconds(5)));
}

// The game dialog keeps the slot the user clicks to itself: while it is open
// the notice keeps asking for the game whose history is loaded.
TEST_F(tf_inform_test, WhileTheGameDialogIsOpenRequestsAreForTheLoadedGame) {
    // This loop overwrites the name given in SetUp, so slot 0 is named again after it.
    for (int k = 0; k < game_slot_count; ++k) game_table[static_cast<std::size_t>(k)] = default_game(k);
    game_table[0].name = "福彩3D";
    game_table[1].name = "体彩排列三";
    select_game(0);
    tf_inform w;
    draw_notice_driver driver(&w, nullptr, fake_library("true"));
    Tf_cpstyle dialog;
    dialog.show();
    dialog.rb[1]->click();  // 体彩排列三 while 福彩3D's history is loaded
    // If the click reached the current game, the request would carry the other game's name
    // together with the loaded history. The expected name is converted because the request holds
    // it in GBK.
    EXPECT_EQ(current_drawsync_request().game_name_gbk, utf8_to_gbk("福彩3D"));
    ASSERT_TRUE(driver.timer_drawsyncTimer());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 5000));
    dialog.b_ok->click();
}

TEST_F(tf_inform_test, DriverGoingAwayDropsARunningAnswer) {
    tf_inform w;
    {
        // The inner block ends while the library call is still running, so the driver is destroyed
        // before its answer while the window lives on.
        draw_notice_driver driver(&w, nullptr, fake_library("slow"));
        ASSERT_TRUE(driver.timer_drawsyncTimer());
    }
    // qWait also runs events, so a late answer would get its chance to show the window.
    QTest::qWait(800);  // longer than the fake's 500 ms call
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace luvaro
