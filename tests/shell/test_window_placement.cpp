// Where the main window stands when it is not maximised, and the user's size
// of it in save/control.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/folder_lock.h"
#include "shell/shell_fixture.h"
#include "shell/user_config.h"
#include "shell/window_placement.h"

using namespace luvaro;

namespace {

TEST(MainWindowPlace, ASizeThatShowsThePagesCentredInTheFreeArea) {
    struct place_case {
        const char* what;
        std::optional<window_extent> user;
        screen_rect free;
        window_extent frame;
        screen_rect expected;
    };
    const place_case cases[] = {
        // a first run: 1024 x 700, centred with room for the frame
        {"first run", std::nullopt, {0, 0, 1920, 1040}, {16, 40}, {440, 150, 1024, 700}},
        // a panel on top: the area starts below it
        {"panel on top", std::nullopt, {0, 30, 1280, 994}, {0, 0}, {128, 177, 1024, 700}},
        {"the user's size", window_extent{1200, 800}, {0, 0, 1920, 1040}, {16, 40}, {352, 100, 1200, 800}},
        // smaller than the pages need: 800 x 560
        {"too small", window_extent{200, 100}, {0, 0, 1920, 1040}, {16, 40}, {552, 220, 800, 560}},
        // larger than the screen: the free area less the frame, the caption on the screen
        {"too large", window_extent{3000, 2000}, {0, 0, 1366, 728}, {16, 40}, {0, 0, 1350, 688}},
        // a screen smaller than the least size: all of it
        {"small screen", std::nullopt, {0, 0, 800, 600}, {16, 40}, {0, 0, 784, 560}},
        // a free area away from the origin (a second screen)
        {"second screen", window_extent{900, 600}, {1920, 0, 1280, 1024}, {0, 0}, {2110, 212, 900, 600}},
    };
    for (const place_case& c : cases)
        EXPECT_EQ(restored_main_window(c.user, c.free, c.frame), c.expected) << c.what;
}

class MainWindowSize : public test::shell_folder_test {};

TEST_F(MainWindowSize, ReadFromTheFileAndWrittenBesideItsOtherSections) {
    EXPECT_EQ(LoadMainWindowSize(), std::nullopt);  // no file
    write_bytes("save/control.ini", "[tdsh]\r\ni_ddtj_gsgs=30\r\n[f_main]\r\nwidth=1000\r\nheight=650\r\n");
    EXPECT_EQ(LoadMainWindowSize(), (window_extent{1000, 650}));
    SaveMainWindowSize({1100, 720});
    EXPECT_EQ(LoadMainWindowSize(), (window_extent{1100, 720}));
    const std::string text = read_bytes("save/control.ini");
    EXPECT_NE(text.find("i_ddtj_gsgs=30\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("width=1100\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("height=720\r\n"), std::string::npos) << text;
    // the panel settings keep the size
    LoadPanelSettings();
    SavePanelSettings();
    EXPECT_EQ(LoadMainWindowSize(), (window_extent{1100, 720}));
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(MainWindowSize, NoSizeOrAZeroSizeIsNone) {
    for (const char* text : {"[tdsh]\r\ni_ddtj_gsgs=30\r\n", "[f_main]\r\nwidth=0\r\nheight=650\r\n",
                             "[f_main]\r\nwidth=900\r\n", "[f_main]\r\nwidth=abc\r\nheight=650\r\n"}) {
        write_bytes("save/control.ini", text);
        EXPECT_EQ(LoadMainWindowSize(), std::nullopt) << text;
    }
}

TEST_F(MainWindowSize, AReadOnlyRunOrAFileInTheWayKeepsTheDiskAsItWas) {
    std::filesystem::create_directories(path("save"));
    set_read_only(home_, "只读");
    SaveMainWindowSize({1100, 720});
    clear_read_only();
    EXPECT_FALSE(std::filesystem::exists(path("save/control.ini")));
    EXPECT_TRUE(notes_.messages.empty());

    std::filesystem::create_directories(path("save/control.ini"));  // a folder in the file's place
    EXPECT_EQ(LoadMainWindowSize(), std::nullopt);
    SaveMainWindowSize({1100, 720});
    EXPECT_TRUE(std::filesystem::is_directory(path("save/control.ini")));
    ASSERT_EQ(message_texts().size(), 1u);
    EXPECT_EQ(message_texts()[0].rfind(std::string(panel_write_error_text) + "\n", 0), 0u) << message_texts()[0];
    EXPECT_NE(message_texts()[0].find(path("save/control.ini")), std::string::npos) << message_texts()[0];
}

class AlarmWindowSpot : public test::shell_folder_test {};

TEST_F(AlarmWindowSpot, KeptInTheFileBesideTheOtherSectionsAndOnlyWhenBothCoordinatesAreThere) {
    EXPECT_EQ(LoadAlarmWindowSpot(), std::nullopt);  // no file
    write_bytes("save/control.ini", "[f_main]\r\nwidth=1000\r\nheight=650\r\n[tf_alarm]\r\nleft=40\r\n");
    EXPECT_EQ(LoadAlarmWindowSpot(), std::nullopt);  // half a spot is none
    SaveAlarmWindowSpot({-20, 300});  // a second screen on the left gives negative places
    EXPECT_EQ(LoadAlarmWindowSpot(), (window_spot{-20, 300}));
    EXPECT_EQ(LoadMainWindowSize(), (window_extent{1000, 650}));
    set_read_only(home_, "只读");
    SaveAlarmWindowSpot({5, 5});
    clear_read_only();
    EXPECT_EQ(LoadAlarmWindowSpot(), (window_spot{-20, 300}));
    EXPECT_TRUE(notes_.messages.empty());
}

TEST(AlarmWindowAtSpot, TheUsersSpotMovedIntoTheFreeArea) {
    struct spot_case {
        const char* what;
        window_spot spot;
        screen_rect free;
        screen_rect expected;
    };
    const spot_case cases[] = {
        {"inside", {100, 200}, {0, 0, 1280, 800}, {100, 200, 273, 185}},
        {"past the right and bottom", {1200, 700}, {0, 0, 1280, 800}, {1007, 615, 273, 185}},
        {"above a panel on top", {100, 0}, {0, 30, 1280, 770}, {100, 30, 273, 185}},
        {"left of the area", {-500, 100}, {0, 0, 1280, 800}, {0, 100, 273, 185}},
        {"area smaller than the window", {50, 50}, {0, 0, 200, 100}, {0, 0, 273, 185}},
    };
    for (const spot_case& c : cases) EXPECT_EQ(window_at_spot(c.spot, 273, 185, c.free), c.expected) << c.what;
}

}  // namespace
