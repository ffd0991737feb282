/*
 * Exercises the start-up splash window from three sides: the picture it draws at the picture's own
 * size, the plain coloured face it falls back on when the picture cannot be used, and the way it
 * makes room for messages raised while the main window is being built. The fixture prepares a
 * program folder and records messages in notes_. One test swaps in its own notifier, so it has to
 * hand notes_ back before it ends.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/pictures.h"
#include "shell/shell_fixture.h"
#include "app/ui/tf_main.h"
#include "shell/ui/tf_runpic.h"

using namespace luvaro;

class Splash : public test::shell_folder_test {};

TEST_F(Splash, ShowsTheShippedJpegAndClosesOnAClick) {
    copy_shipped_pictures();
    // QPointer turns null when the window is destroyed, which lets the last check tell a deleted
    // splash from a hidden one.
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
    // No event loop runs here, so a deletion put off with deleteLater is delivered by hand before
    // the pointer is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

TEST_F(Splash, MissingOrDamagedPictureGivesThePlainFace) {
    EXPECT_TRUE(load_splash_picture(path("pic/runpic.jpg")).isNull());
    // The bytes start like a JPEG and then turn to nonsense, so the file is found but cannot be
    // decoded.
    write_bytes("pic/runpic.jpg", std::string("\xFF\xD8\xFF\xE0 broken", 10));
    EXPECT_TRUE(load_splash_picture(path("pic/runpic.jpg")).isNull());
    Tf_runpic splash;
    splash.show();
    EXPECT_EQ(splash.grab().toImage().pixelColor(2, 2), QColor(120, 15, 25));
}

// Records each message with whether the splash was still on the screen then.
class splash_watcher final : public notifier {
public:
    explicit splash_watcher(QPointer<Tf_runpic>& splash) : splash_(splash) {}
    void show_message(const std::string& text, const std::string&) override {
        messages.push_back(text);
        // The pointer is tested first because the splash may already be destroyed when a message
        // arrives.
        splash_visible.push_back(splash_ && splash_->isVisible());
    }
    std::vector<std::string> messages;
    std::vector<bool> splash_visible;

private:
    // A reference to the test's own pointer, so the watcher sees it turn null; the pointer must
    // outlive the watcher.
    QPointer<Tf_runpic>& splash_;
};

TEST_F(Splash, AStartUpMessageClosesTheSplashBeforeItShows) {
    // No pictures in the program folder: creating the main window reports them.
    write_program_folder(3);
    QPointer<Tf_runpic> splash = new Tf_runpic;
    splash->show();
    splash_watcher watcher(splash);
    set_notifier(&watcher);
    std::unique_ptr<Tf_main> main;
    {
        // The inner block ends the guard's life right after construction, so the notifier check
        // below sees the state its destructor leaves.
        splash_guard guard(splash);
        main = std::make_unique<Tf_main>();
    }
    EXPECT_EQ(installed_notifier(), &watcher);  // the guard put the notifier back
    ASSERT_FALSE(watcher.messages.empty());
    EXPECT_NE(watcher.messages[0].find("pic/pic1.bmp"), std::string::npos);
    for (bool visible : watcher.splash_visible) EXPECT_FALSE(visible);
    // Without messages the splash stays until the start-up is done.
    QPointer<Tf_runpic> quiet = new Tf_runpic;
    quiet->show();
    {
        splash_guard guard(quiet);
    }
    EXPECT_TRUE(quiet && quiet->isVisible());
    delete quiet.data();
    main.reset();
    // Deleting a null pointer does nothing, so this holds whether or not the splash has already
    // gone.
    delete splash.data();
    // The watcher is a local object, so it must be uninstalled before it leaves scope.
    set_notifier(&notes_);
}

TEST_F(Splash, APictureLargerThanAnyScreenIsReportedAndThePlainFaceShown) {
    std::string bytes = encode_jpeg(rgb_image(16, 16, 0xFF336699u), 80);
    const std::size_t sof = bytes.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // After the two marker bytes come two of length and one of precision, so the height sits at
    // sof + 5 and the width at sof + 7, high byte first. 16000 is 0x3E80, stored as 3E 80.
    for (std::size_t i : {sof + 5, sof + 7}) {  // height and width: 16000
        bytes[i] = static_cast<char>(16000 >> 8);
        bytes[i + 1] = static_cast<char>(16000 & 0xFF);
    }
    write_bytes("pic/runpic.jpg", bytes);
    Tf_runpic splash;
    EXPECT_TRUE(splash.picture().isNull());
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("图片尺寸过大"), std::string::npos) << notes_.messages[0].text;
    splash.show();
    EXPECT_EQ(splash.grab().toImage().pixelColor(2, 2), QColor(120, 15, 25));
}
