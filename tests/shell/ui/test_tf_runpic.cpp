#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "shell/shell_fixture.h"
#include "shell/ui/tf_runpic.h"

using namespace luvaro;

class Splash : public test::shell_folder_test {};

TEST_F(Splash, ShowsTheShippedJpegAndClosesOnAClick) {
    copy_shipped_pictures();
    QPointer<Tf_runpic> splash = new Tf_runpic;
    ASSERT_FALSE(splash->picture().isNull());
    EXPECT_EQ(splash->picture().size(), QSize(400, 295));
    EXPECT_EQ(splash->size(), QSize(400, 295));
    splash->show();
    const QImage shot = splash->grab().toImage();
    // The picture fills the window: its corner is the picture's frame, not the
    // plain face of the fallback.
    EXPECT_EQ(shot.pixelColor(200, 150).rgb(), splash->picture().pixelColor(200, 150).rgb());
    QTest::mouseClick(splash.data(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

TEST_F(Splash, MissingOrDamagedPictureGivesThePlainFace) {
    EXPECT_TRUE(load_splash_picture(path("pic/runpic.jpg")).isNull());
    write_bytes("pic/runpic.jpg", std::string("\xFF\xD8\xFF\xE0 broken", 10));
    EXPECT_TRUE(load_splash_picture(path("pic/runpic.jpg")).isNull());
    Tf_runpic splash;
    splash.show();
    EXPECT_EQ(splash.grab().toImage().pixelColor(2, 2), QColor(120, 15, 25));
}
