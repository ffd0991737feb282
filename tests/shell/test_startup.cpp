/*
 * Runs the program's start against a folder of test files and a window that only writes down what
 * it is asked to do. startup_create_state reads the files and fills the shared globals;
 * startup_show then drives the window's steps and sends the change messages, so it has to come
 * second. Window steps and messages share one log, which makes their order relative to each other
 * testable. The later tests damage or leave out single files and check what is told, what default
 * takes their place and whether the start goes on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_globals.h"
#include "data/notice.h"
#include "indicators/indicator_globals.h"
#include "platform/change_messages.h"
#include "platform/errors.h"
#include "platform/pictures.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"
#include "shell/shell_fixture.h"

using namespace luvaro;

namespace {

// Records the window steps of start-up and the messages the main window
// hears, in one log, with the working cursor at the moment of each message.
class recording_window : public start_up_window, public change_receiver {
public:
    std::vector<std::string> log;
    // Holds one entry for each message received, in the same order as the message letters in log.
    std::vector<std::int32_t> cursor_at_message;

    void reset_ticker() override { log.push_back("reset_ticker"); }
    void place_status_labels() override { log.push_back("place_status_labels"); }
    void maximise() override { log.push_back("maximise"); }
    void create_module_windows() override { log.push_back("create_module_windows"); }
    void apply_skin() override { log.push_back("apply_skin"); }
    void hide_tab_sheets() override { log.push_back("hide_tab_sheets"); }
    // The text is logged too, so the call that ends the wait with an empty text appears as a bare
    // "show_wait:".
    void show_wait(const std::string& text) override { log.push_back("show_wait:" + text); }
    void notice_fetched() override { log.push_back("notice_fetched"); }
    void offer_file_update() override { log.push_back("offer_file_update"); }
    void enable_menu_items() override { log.push_back("enable_menu_items"); }
    void update_game_status_text() override { log.push_back("update_game_status_text"); }
    void apply_chart_settings() override { log.push_back("apply_chart_settings"); }
    void load_panel_settings() override { log.push_back("load_panel_settings"); }
    void open_first_pages() override { log.push_back("open_first_pages"); }
    void start_draw_notice_timer(std::int32_t ms) override { log.push_back("timer:" + std::to_string(ms)); }
    void open_start_page() override { log.push_back("open_start_page"); }

    void receive(change_message m) override {
        // G is the game change, D the data change and S the loaded settings; whatever else arrives
        // is logged as I, so an unexpected message breaks the comparison of logs.
        log.push_back(m == WM_GAMECHANGED   ? "G"
                      : m == WM_DATACHANGED ? "D"
                      : m == WM_SETTINGSLOADED ? "S"
                                               : "I");
        // Read while the message is being delivered: checking the cursor after the start could not
        // show whether it had been placed before the modules were told.
        cursor_at_message.push_back(working_draw_data.RecNo());
    }
};

class StartUp : public test::shell_folder_test {
protected:
    // The window is attached before startup_show because the three messages are sent during that
    // call. The screen is given a size wide enough to keep the resolution warning out of the
    // ordinary tests. The broadcast gets the window's address, so w must outlive the start.
    void start(recording_window& w) {
        startup_create_state();
        screen_width = 1280;
        screen_height = 1024;
        change_broadcast.attach(receiver_slot::main, &w);
        startup_show(w);
    }
};

}  // namespace

TEST_F(StartUp, ShowRunsItsStepsInOrderAndBroadcastsGameDataSettings) {
    write_program_folder(20);
    recording_window w;
    start(w);
    // This window leaves start_notice_fetch as its base class has it, so notice_fetched falls
    // between the two show_wait calls and no update list is offered.
    const std::vector<std::string> expected{"reset_ticker",
                                            "place_status_labels",
                                            "maximise",
                                            "create_module_windows",
                                            "apply_skin",
                                            "hide_tab_sheets",
                                            "show_wait:请稍候，正在配置中...",
                                            "notice_fetched",
                                            "show_wait:",
                                            "enable_menu_items",
                                            "update_game_status_text",
                                            "apply_chart_settings",
                                            "load_panel_settings",
                                            "G",
                                            "D",
                                            "S",
                                            "open_first_pages",
                                            "timer:60000",
                                            "open_start_page"};
    EXPECT_EQ(w.log, expected);
}

// A window that starts the notice fetch and leaves it waiting, as a server
// that does not answer would.
class waiting_window : public recording_window {
public:
    // Neither fetches nor reports back, so the test itself decides when the answer comes, by
    // calling notice_arrived.
    void start_notice_fetch(const std::string& address, long timeout_ms) override {
        log.push_back("start_notice_fetch:" + address + " " + std::to_string(timeout_ms));
    }
};

TEST_F(StartUp, StartUpRunsToItsEndWhileTheNoticeIsOnItsWay) {
    write_program_folder(20);
    ::setenv("LUVARO_NOTICE_URL", "http://127.0.0.1:9/notice.txt", 1);
    waiting_window w;
    // The address has to be in the environment by now, since the start reads it; it is removed
    // straight afterwards so that later tests in the same process do not see it.
    start(w);
    ::unsetenv("LUVARO_NOTICE_URL");
    // Differs from the plain start in one place: the fetch is begun, with 15000 ms allowed, where
    // notice_fetched stood. All later steps follow without waiting for the answer.
    const std::vector<std::string> expected{"reset_ticker",
                                            "place_status_labels",
                                            "maximise",
                                            "create_module_windows",
                                            "apply_skin",
                                            "hide_tab_sheets",
                                            "show_wait:请稍候，正在配置中...",
                                            "start_notice_fetch:http://127.0.0.1:9/notice.txt 15000",
                                            "show_wait:",
                                            "enable_menu_items",
                                            "update_game_status_text",
                                            "apply_chart_settings",
                                            "load_panel_settings",
                                            "G",
                                            "D",
                                            "S",
                                            "open_first_pages",
                                            "timer:60000",
                                            "open_start_page"};
    EXPECT_EQ(w.log, expected);

    // The answer arrives afterwards: the results are stored, the ticker takes
    // them and the update list is offered.
    w.log.clear();
    // Each section stands between its name and a colon in front and a colon and the name behind:
    // download yields the update list a.dat, and 21info1 yields one news item with the title A and
    // the link after the bars.
    notice_arrived(w, parse_notice("download:a.dat:download\r\n21info1:{{{A|||http://a/}}}:21info1"));
    EXPECT_EQ(w.log, (std::vector<std::string>{"notice_fetched", "offer_file_update"}));
    EXPECT_EQ(notice_update_list, "a.dat");
    ASSERT_EQ(notice_news1.item_count, 1);
    // Items are counted from 1 here, so item(1) is the only one.
    EXPECT_EQ(notice_news1.item(1).link, "http://a/");

    // A fetch that failed keeps what there was.
    w.log.clear();
    // An empty optional stands for the failed fetch. Both window steps still run, but the stored
    // list from the first answer is left alone.
    notice_arrived(w, std::nullopt);
    EXPECT_EQ(w.log, (std::vector<std::string>{"notice_fetched", "offer_file_update"}));
    EXPECT_EQ(notice_update_list, "a.dat");
}

TEST_F(StartUp, WithTwentyDrawsTheWorkingCursorEndsTwelveBeforeTheLast) {
    write_program_folder(20);
    recording_window w;
    start(w);
    ASSERT_EQ(working_draw_data.RecordCount(), 20);
    // 20 - 12 = 8, counting records from 1.
    EXPECT_EQ(working_draw_data.RecNo(), 8);
    // The modules hear the messages with the cursor already there.
    EXPECT_EQ(w.cursor_at_message, (std::vector<std::int32_t>{8, 8, 8}));
}

TEST_F(StartUp, FewerThanThirteenDrawsLeaveTheCursorOnTheFirst) {
    write_program_folder(12);
    recording_window w;
    start(w);
    EXPECT_EQ(working_draw_data.RecordCount(), 12);
    // Twelve draws would put the cursor at 12 - 12 = 0, before the first record, so it is held at
    // 1. Thirteen is the smallest count that reaches 1 by the subtraction itself.
    EXPECT_EQ(working_draw_data.RecNo(), 1);
}

TEST_F(StartUp, EmptyHistoryStillBroadcasts) {
    // No draws are written, only the game table and the settings, so the raw history starts out
    // empty.
    write_game_table();
    write_settings();
    recording_window w;
    start(w);
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    // The working history holds its one placeholder record.
    EXPECT_EQ(working_draw_data.RecordCount(), 1);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    // An empty history must not cut the broadcast short: game, data and settings are each still
    // announced.
    EXPECT_EQ(w.cursor_at_message.size(), 3u);
}

TEST_F(StartUp, DrawNoticeSwitchedOffStartsNoTimer) {
    write_game_table();
    write_draws(3);
    write_settings(false);
    recording_window w;
    start(w);
    // rfind with position 0 can match only at the start of the entry, so a result of 0 would mean
    // that a timer entry was logged.
    for (const auto& entry : w.log) EXPECT_NE(entry.rfind("timer:", 0), 0u) << entry;
}

TEST_F(StartUp, NarrowScreenOnlyWarns) {
    write_program_folder(5);
    recording_window w;
    // The steps of start() are repeated by hand because it would set the width to 1280; the width
    // must be in place before startup_show checks it.
    startup_create_state();
    screen_width = 800;
    change_broadcast.attach(receiver_slot::main, &w);
    startup_show(w);
    EXPECT_TRUE(has_message("请将分辨率调至1024*768以上，\n否则某些页面不能完全显示"));
    // The last step is still reached, so the warning does not stop the start.
    EXPECT_EQ(w.log.back(), "open_start_page");
}

TEST_F(StartUp, CreateBuildsTheSharedState) {
    write_program_folder(15);
    copy_shipped_pictures();
    startup_create_state();
    EXPECT_EQ(predict_colors[0], windows_colour(251, 183, 166));
    EXPECT_EQ(predict_colors[4], windows_colour(254, 121, 255));
    EXPECT_EQ(bh_style, 0);
    // Each entry is a name, a number of values and the place of its first value. The places run on
    // without gaps, each being the previous place plus the previous count: 1 + 10 = 11, 11 + 2 =
    // 13, and so on to 24 + 3 = 27. Changing one count therefore moves every entry after it.
    const std::vector<zj1_component> expected_zj1{{"尾号", 10, 1},  {"奇偶", 2, 11}, {"质合", 2, 13},
                                                  {"小大", 2, 15},  {"三区", 3, 17}, {"四区", 4, 20},
                                                  {"除三余数", 3, 24}, {"除四余数", 4, 27}};
    EXPECT_EQ(zbpxz_zj1, expected_zj1);
    EXPECT_EQ(operator_dictionary.Count(), 12);
    EXPECT_EQ(game_table[current_game].name, "福彩3D");
    EXPECT_EQ(main_count, 3);
    EXPECT_EQ(raw_draw_data.GetFileName(), path("database/basedata0.rec"));
    EXPECT_EQ(raw_draw_data.RecordCount(), 15);
    EXPECT_EQ(working_draw_data.RecordCount(), 15);
    EXPECT_EQ(position_count, 3);
    // A bound is the last number of its zone, and the leading -1 lets the first zone begin at 0:
    // the zones are 0..2, 3..5 and 6..9.
    EXPECT_EQ(zone_tables[3].bounds[1], 2);  // 0..9 in three zones: -1, 2, 5, 9
    EXPECT_TRUE(file_exists(path("save/lwrset.lwr")));
    // The shipped pictures are read without a message.
    EXPECT_EQ(ball_strips[1].width, 460);
    EXPECT_EQ(ball_strips[1].height, 46);
    EXPECT_FALSE(zbzs_bg_bitmap.empty());
    for (const auto& m : message_texts()) EXPECT_EQ(m.find("图片"), std::string::npos) << m;
}

TEST_F(StartUp, AMissingGameTableIsWrittenAsShippedAndTheHistoryReadAsItIs) {
    // Only draws are written, no game table, so the start has to make the table before it can
    // judge the history against a game.
    write_draws(2);
    startup_create_state();
    EXPECT_TRUE(file_exists(path("database/cps.typ")));
    EXPECT_EQ(game_table[0].name, "福彩3D");
    EXPECT_EQ(game_table[2].name, "双色球");
    EXPECT_EQ(main_count, 3);
    EXPECT_EQ(main_max, 9);
    EXPECT_EQ(extra_count, 0);
    // the three-digit draws are 福彩3D's: read, none set aside
    EXPECT_EQ(raw_draw_data.RecordCount(), 2);
    // A history that did not fit the game would have been set aside under this name.
    EXPECT_FALSE(file_exists(path("database/basedata0.rec.damaged")));
    // Counts the messages that name the table's path: the user is told that it was written, and
    // told once.
    std::size_t naming = 0;
    for (const auto& m : message_texts())
        if (m.find(path("database/cps.typ")) != std::string::npos) ++naming;
    EXPECT_EQ(naming, 1u);
}

TEST_F(StartUp, MissingPicturesAreReportedOnceAndBecomeBlank) {
    write_program_folder(2);
    std::filesystem::create_directories(path("pic"));
    // One good picture and one that has the BM mark but no bitmap behind it; the others do not
    // exist. An unreadable picture must be treated like an absent one.
    std::filesystem::copy_file(test::shipped_file("pic/pic3.bmp"), path("pic/pic3.bmp"));
    write_bytes("pic/pic5.bmp", "BM not a bitmap");
    startup_create_state();
    std::vector<std::string> picture_messages;
    for (const auto& m : message_texts())
        if (m.find("图片") != std::string::npos) picture_messages.push_back(m);
    // All the failed pictures are gathered into a single message, so the names are looked for
    // inside that one text.
    ASSERT_EQ(picture_messages.size(), 1u);
    const std::string& m = picture_messages[0];
    for (const char* name : {"pic/pic1.bmp", "pic/pic2.bmp", "pic/pic4.bmp", "pic/pic5.bmp", "pic/zbzs_bg.bmp"})
        EXPECT_NE(m.find(name), std::string::npos) << name;
    EXPECT_EQ(m.find("pic/pic3.bmp"), std::string::npos);
    // Blank pictures keep the strips' sizes: ten cells of 18, 46, 25, 18, 18.
    const std::int32_t sizes[5] = {18, 46, 25, 18, 18};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(ball_strips[k].width, 10 * sizes[k]) << k;
        EXPECT_EQ(ball_strips[k].height, sizes[k]) << k;
    }
    // Opaque white is what a blank strip is filled with.
    EXPECT_EQ(ball_strips[0].pixel(5, 5), 0xFFFFFFFFu);
    EXPECT_NE(ball_strips[2].pixel(12, 12), 0xFFFFFFFFu);  // the real picture: a ball in the cell's middle
    EXPECT_FALSE(zbzs_bg_bitmap.empty());
}

TEST_F(StartUp, APictureLargerThanAnyScreenIsRefusedWithAMessageAndBecomesBlank) {
    write_program_folder(2);
    copy_shipped_pictures();
    // pic1.bmp replaced by a 9000 x 18 bitmap: small on disk, wider than the bound.
    rgb_image wide(1, 1);
    // Starts from a valid 1 x 1 file and overwrites its size fields, which saves building a header
    // by hand.
    std::string bytes = encode_bmp(wide);
    const std::uint32_t w = 9000, h = 18;
    // BMP rows are padded to four bytes: 9000 * 24 = 216000 bits, which makes 6750 words or 27000
    // bytes.
    const std::size_t stride = ((w * 24 + 31) / 32) * 4;
    for (int i = 0; i < 4; ++i) {
        // Width is at byte 18 and height at byte 22 of the header, both with the lowest byte
        // first, hence the shift by 8 * i.
        bytes[18 + static_cast<std::size_t>(i)] = static_cast<char>((w >> (8 * i)) & 0xFF);
        bytes[22 + static_cast<std::size_t>(i)] = static_cast<char>((h >> (8 * i)) & 0xFF);
    }
    // The file is filled up to 54 + 27000 * 18 = 486054 bytes to agree with the new header, so
    // that the refusal comes from the dimensions and not from pixel data that ends too soon.
    bytes.resize(54 + stride * h, '\x40');
    write_bytes("pic/pic1.bmp", bytes);
    startup_create_state();
    std::vector<std::string> picture_messages;
    for (const auto& m : message_texts())
        if (m.find("图片") != std::string::npos) picture_messages.push_back(m);
    ASSERT_EQ(picture_messages.size(), 1u);
    EXPECT_NE(picture_messages[0].find("pic/pic1.bmp"), std::string::npos) << picture_messages[0];
    EXPECT_NE(picture_messages[0].find("图片尺寸过大"), std::string::npos) << picture_messages[0];
    EXPECT_EQ(picture_messages[0].find("pic/pic2.bmp"), std::string::npos) << picture_messages[0];
    // The blank strip of its usual size stands in for it.
    EXPECT_EQ(ball_strips[0].width, 180);
    EXPECT_EQ(ball_strips[0].height, 18);
    EXPECT_EQ(ball_strips[0].pixel(5, 5), 0xFFFFFFFFu);
}

TEST_F(StartUp, DamagedPlayWayIsReportedAndStartUpGoesOn) {
    write_game_table();
    write_draws(4);
    // The x makes this position string unusable, while the rest of the file can be read.
    write_bytes("save/datainfo.ini", "[cp0]\r\nstr_playway_site=1x3\r\n");
    startup_create_state();
    EXPECT_FALSE(notes_.messages.empty());
    // The draws are still loaded after the fault in the settings has been told.
    EXPECT_EQ(raw_draw_data.RecordCount(), 4);
}

// Only the game table stops the start: without it the program cannot know
// its games. Every other file the start reads is told once, naming the fault,
// and the start goes on with its defaults.
TEST_F(StartUp, OnlyTheGameTableIsNeededEveryOtherStartUpFileIsToldAndTheStartGoesOn) {
    // Goes through the program's own table of start-up files, so an entry added there is tested
    // here as well.
    for (const start_up_file& f : start_up_files) {
        SCOPED_TRACE(f.file);
        // Emptied on each round, since the counts below must cover this file alone.
        notes_.messages.clear();
        // Stands in for a file's reader and fails at once, so the outcome depends only on how
        // start_up_read treats the name it is given.
        auto damaged = [] { throw io_error("文件已损坏"); };
        if (std::string_view(f.file) == "database/cps.typ") {
            // For the game table the error passes through to the caller, and nothing is told at
            // this level.
            EXPECT_THROW(start_up_read(f.file, damaged), io_error);
            EXPECT_TRUE(notes_.messages.empty()) << all_told();
        } else {
            EXPECT_NO_THROW(start_up_read(f.file, damaged));
            // The same message must carry both the fault's own text and the assurance that the
            // program starts as usual.
            EXPECT_EQ(told_containing("文件已损坏"), 1u) << all_told();
            EXPECT_EQ(told_containing("程序照常启动"), 1u) << all_told();
        }
    }
}

// A notice address file of random bytes is no address: the start tells it
// and goes on to read the game's draws.
TEST_F(StartUp, ADamagedNoticeAddressFileIsToldOnceAndTheStartGoesOn) {
    write_program_folder(4);
    // The explicit length keeps the zero bytes; built from the bare literal, the string would end
    // at the first of them.
    write_bytes("database/notice.ini", std::string("\x01\x02\xff\xfe\x00\x80garbage\x00\x00", 14));
    EXPECT_NO_THROW(startup_create_state());
    EXPECT_EQ(told_containing("notice.ini"), 1u) << all_told();
    EXPECT_EQ(raw_draw_data.RecordCount(), 4);
}
