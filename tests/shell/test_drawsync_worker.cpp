// The draw-notice worker against fake libraries built for these tests, and once
// against the real drawsync and a canned feed.
#include <dlfcn.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "platform/background_job.h"
#include "platform/text_codec.h"
#include "shell/drawsync_worker.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using namespace std::chrono_literals;

std::string fake_library(const std::string& kind) {
    return std::string(LUVARO_FAKE_DRAWSYNC_DIR) + "/libfake_drawsync_" + kind + ".so";
}

// The counters a fake library keeps, read through its extra exports.
class fake_probe {
public:
    explicit fake_probe(const std::string& path) : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (handle_ != nullptr) reinterpret_cast<void (*)()>(::dlsym(handle_, "fake_drawsync_reset"))();
    }
    bool loaded() const { return handle_ != nullptr; }
    int calls() const { return get<int (*)()>("fake_drawsync_calls")(); }
    int running() const { return get<int (*)()>("fake_drawsync_running")(); }
    int max_running() const { return get<int (*)()>("fake_drawsync_max_running")(); }
    void release() const { get<void (*)()>("fake_drawsync_release")(); }
    std::int32_t last_issue() const { return get<std::int32_t (*)()>("fake_drawsync_last_issue")(); }
    std::string last_game() const {
        char out[256];
        get<void (*)(char*, std::size_t)>("fake_drawsync_last_game")(out, sizeof out);
        return out;
    }

private:
    template <typename F>
    F get(const char* name) const {
        return reinterpret_cast<F>(::dlsym(handle_, name));
    }
    void* handle_;
};

// Collects what the worker hands back, from its thread.
class answers {
public:
    drawsync_worker::result_handler handler() {
        return [this](std::optional<draw_notice> n) {
            std::lock_guard lock(mutex_);
            got_.push_back(std::move(n));
        };
    }
    std::vector<std::optional<draw_notice>> all() const {
        std::lock_guard lock(mutex_);
        return got_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::optional<draw_notice>> got_;
};

drawsync_request make_request(std::string name_utf8, std::int32_t newest, std::int32_t draw_digits = 0) {
    drawsync_request r;
    r.game_name_gbk = utf8_to_gbk(name_utf8);
    r.newest_issue = newest;
    r.draw_digits = draw_digits;
    return r;
}

const drawsync_request fc3d_request = make_request("福彩3D", 2024099);

TEST(split_draw_notice, TakesIssueAndDigitsFromTheText) {
    struct row {
        std::string text_gbk;
        draw_notice want;
    };
    const row rows[] = {
        {"2024100 123 2024-04-15 21:15:00", {"2024100", "123"}},
        {"2024100 123", {"2024100", "123"}},  // no second blank: the rest is the digits
        {"2024100 123 ", {"2024100", "123"}},
        {"2024100  21:15", {"2024100", ""}},  // a feed without digits
        {"2024100", {"2024100", ""}},
        {"", {"", ""}},
        {utf8_to_gbk("2024100 一二三 2024年"), {"2024100", "一二三"}},  // GBK in, UTF-8 out
    };
    for (const row& c : rows) EXPECT_EQ(split_draw_notice(c.text_gbk), c.want) << c.text_gbk;
}

TEST(draw_notice_line, IsTheNoticeText) {
    EXPECT_EQ(draw_notice_line({"2024100", "123"}), "第【2024100】期 开奖号码【123】");
    EXPECT_EQ(draw_notice_line({"2024100", ""}), "第【2024100】期 开奖号码【】");
}

TEST(draw_notice_interval, HasALowerBoundOfTenSeconds) {
    struct row {
        std::int32_t setting;
        std::int32_t interval;
    };
    const row rows[] = {
        {1, 10000},      {9999, 10000}, {10000, 10000}, {10001, 10001},
        {60000, 60000},  {0, 0},        {-5, 0},        {2147483647, 2147483647},
    };
    for (const row& r : rows) EXPECT_EQ(draw_notice_interval(r.setting), r.interval) << r.setting;
}

class drawsync_request_test : public test::program_folder_test {};

TEST_F(drawsync_request_test, NewestIssueAndGbkNameWithoutMovingTheCursor) {
    game_table[2].name = "体彩排列三";
    current_game = 2;
    for (std::int32_t issue : {2024001, 2024002, 2024003}) {
        raw_draw_data.Append();
        raw_draw_data.SetFieldValue(0, issue);
    }
    raw_draw_data.SetRecNo(1);
    const drawsync_request r = current_drawsync_request();
    EXPECT_EQ(r.game_name_gbk, "\xCC\xE5\xB2\xCA\xC5\xC5\xC1\xD0\xC8\xFD");
    EXPECT_EQ(r.newest_issue, 2024003);
    EXPECT_EQ(raw_draw_data.RecNo(), 1);
}

TEST(is_newer_draw, OnlyAWellFormedNewerDrawIsNews) {
    const drawsync_request three_digits = make_request("福彩3D", 2024099, 3);
    struct row {
        draw_notice answer;
        bool newer;
    };
    const row rows[] = {
        {{"2024100", "123"}, true},
        {{"2024100", ""}, false},          // an empty draw
        {{"2024100", "12"}, false},        // one number missing
        {{"2024100", "1234"}, false},      // one number too many
        {{"2024100", "1a3"}, false},
        {{"", "123"}, false},
        {{"24100123", "123"}, false},      // longer than the game's seven-digit issues
        {{"999999999", "123"}, false},     // would stay "newer" for ever
        {{"2024099", "123"}, false},       // the newest stored draw itself
        {{"2024098", "123"}, false},
        {{"-2024100", "123"}, false},
        {{"2024 100", "123"}, false},
    };
    for (const row& r : rows)
        EXPECT_EQ(is_newer_draw(r.answer, three_digits), r.newer) << r.answer.issue << " " << r.answer.digits;
    // Digits of a game whose numbers are not single digits are not counted.
    const drawsync_request unknown = make_request("双色球", 2024099);
    EXPECT_TRUE(is_newer_draw({"2024100", "0102031516"}, unknown));
    EXPECT_FALSE(is_newer_draw({"2024100", ""}, unknown));
    // An empty history asks with 0: any well-formed draw is newer.
    EXPECT_TRUE(is_newer_draw({"2024100", "123"}, make_request("福彩3D", 0, 3)));
}

TEST_F(drawsync_request_test, ADigitGameSaysHowManyDigitsADrawHas) {
    game_table[0] = digit_game("福彩3D");
    select_game(0);
    const drawsync_request r = current_drawsync_request();
    EXPECT_EQ(r.draw_digits, 3);
    EXPECT_EQ(r.issue_digits, 7u);
}

TEST_F(drawsync_request_test, EmptyHistoryAsksWithIssueZero) {
    game_table[0].name = "福彩3D";
    current_game = 0;
    EXPECT_EQ(current_drawsync_request().newest_issue, 0);
}

TEST_F(drawsync_request_test, LibraryIsLookedForInDatabase) {
    EXPECT_EQ(drawsync_library_path(), home_ + "database/libdrawsync.so");
}

TEST(drawsync_worker, TrueHandsOnTheDrawAndTheRequestReachesTheLibrary) {
    fake_probe probe(fake_library("true"));
    ASSERT_TRUE(probe.loaded());
    answers got;
    drawsync_worker worker(fake_library("true"), got.handler());
    ASSERT_TRUE(worker.start(fc3d_request));
    ASSERT_TRUE(worker.wait_idle(5s));
    ASSERT_EQ(got.all().size(), 1u);
    EXPECT_EQ(got.all()[0], (draw_notice{"2024100", "123"}));
    EXPECT_EQ(probe.last_game(), "\xB8\xA3\xB2\xCA" "3D");
    EXPECT_EQ(probe.last_issue(), 2024099);
}

TEST(drawsync_worker, FalseHandsOnNothingThoughTheBufferHoldsText) {
    fake_probe probe(fake_library("false"));
    answers got;
    drawsync_worker worker(fake_library("false"), got.handler());
    ASSERT_TRUE(worker.start(fc3d_request));
    ASSERT_TRUE(worker.wait_idle(5s));
    ASSERT_EQ(got.all().size(), 1u);
    EXPECT_FALSE(got.all()[0].has_value());
    EXPECT_EQ(probe.calls(), 1);
}

TEST(drawsync_worker, MissingLibraryOrExportEndsSilently) {
    for (const std::string& path : {fake_library("absent"), fake_library("no_export"), std::string()}) {
        answers got;
        drawsync_worker worker(path, got.handler());
        ASSERT_TRUE(worker.start(fc3d_request)) << path;
        ASSERT_TRUE(worker.wait_idle(5s)) << path;
        EXPECT_TRUE(got.all().empty()) << path;
        // The next tick tries again.
        EXPECT_TRUE(worker.start(fc3d_request)) << path;
        ASSERT_TRUE(worker.wait_idle(5s));
    }
}

TEST(drawsync_worker, ATickWhileACallRunsIsSkipped) {
    fake_probe probe(fake_library("slow"));
    answers got;
    drawsync_worker worker(fake_library("slow"), got.handler());
    ASSERT_TRUE(worker.start(fc3d_request));
    EXPECT_TRUE(worker.busy());
    for (int tick = 0; tick < 5; ++tick) EXPECT_FALSE(worker.start(fc3d_request));
    ASSERT_TRUE(worker.wait_idle(5s));
    EXPECT_FALSE(worker.busy());
    EXPECT_EQ(probe.calls(), 1);
    ASSERT_EQ(got.all().size(), 1u);
    EXPECT_EQ(got.all()[0], (draw_notice{"2024101", "789"}));

    ASSERT_TRUE(worker.start(fc3d_request));  // free again
    ASSERT_TRUE(worker.wait_idle(5s));
    EXPECT_EQ(probe.calls(), 2);
    EXPECT_EQ(probe.max_running(), 1);
}

TEST(drawsync_worker, TicksFromManyThreadsNeverOverlapCalls) {
    fake_probe probe(fake_library("slow"));
    answers got;
    drawsync_worker worker(fake_library("slow"), got.handler());
    std::vector<std::thread> tickers;
    std::atomic<int> started{0};
    for (int i = 0; i < 8; ++i)
        tickers.emplace_back([&] {
            if (worker.start(fc3d_request)) ++started;
        });
    for (auto& t : tickers) t.join();
    ASSERT_TRUE(worker.wait_idle(5s));
    EXPECT_EQ(started.load(), 1);
    EXPECT_EQ(probe.calls(), 1);
    EXPECT_EQ(probe.max_running(), 1);
}

TEST(drawsync_worker, GoingAwayNeverWaitsForARunningCall) {
    fake_probe probe(fake_library("slow"));
    answers got;
    {
        drawsync_worker worker(fake_library("slow"), got.handler());
        ASSERT_TRUE(worker.start(fc3d_request));
        while (probe.running() == 0) std::this_thread::sleep_for(1ms);
    }
    // The worker is gone while its call still sleeps inside the library.
    EXPECT_EQ(probe.running(), 1);
    while (probe.running() != 0) std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(100ms);  // let the thread finish after the library returned
    EXPECT_TRUE(got.all().empty());  // the answer was dropped
}

// The call runs on a job thread: the end of the program waits for it, and its
// answer is handed on before the wait says it ended.
TEST(drawsync_worker, TheEndOfTheProgramWaitsForARunningCall) {
    ASSERT_TRUE(wait_for_job_threads(10s));  // nothing left over from other tests
    fake_probe probe(fake_library("held"));
    ASSERT_TRUE(probe.loaded());
    answers got;
    drawsync_worker worker(fake_library("held"), got.handler());
    ASSERT_TRUE(worker.start(fc3d_request));
    EXPECT_FALSE(wait_for_job_threads(0ms));  // held inside the library
    probe.release();
    ASSERT_TRUE(wait_for_job_threads(10s));
    EXPECT_FALSE(worker.busy());
    ASSERT_EQ(got.all().size(), 1u);
    EXPECT_EQ(got.all()[0], (draw_notice{"2024100", "123"}));
}

TEST(drawsync_worker, ACallWhoseWorkerIsGoneIsStillWaitedFor) {
    ASSERT_TRUE(wait_for_job_threads(10s));
    fake_probe probe(fake_library("held"));
    ASSERT_TRUE(probe.loaded());
    answers got;
    {
        drawsync_worker worker(fake_library("held"), got.handler());
        ASSERT_TRUE(worker.start(fc3d_request));
    }
    EXPECT_FALSE(wait_for_job_threads(0ms));
    probe.release();
    ASSERT_TRUE(wait_for_job_threads(10s));
    EXPECT_EQ(probe.running(), 0);
    EXPECT_EQ(probe.calls(), 1);
    EXPECT_TRUE(got.all().empty());  // the answer was dropped
}

// The library reports these as newer (it knows no issue length and takes an
// empty opencode as given); the worker does not show them.
TEST(drawsync_worker, MalformedFeedAnswersAreNoNewerDraw) {
    test::http_test_server server;
    ::setenv("LUVARO_DRAWSYNC_FEED", server.base_url().c_str(), 1);
    const char* rows[][2] = {
        {"2024100", ""},            // an empty draw
        {"2024100", "-"},           // separators only
        {"999999999", "3,0,7"},     // nine digits: beyond the game's issues
        {"2024100123", "3,0,7"},    // ten characters: the library keeps nine of them
    };
    for (const auto& row : rows) {
        server.serve("/static/info/kaijiang/xml/sd/list.xml",
                     test::canned_response::ok(std::string("<?xml version=\"1.0\"?><xml><row expect=\"") + row[0] +
                                               "\" opencode=\"" + row[1] + "\" opentime=\"2024-04-15\"/></xml>"));
        answers got;
        drawsync_worker worker(LUVARO_DRAWSYNC_LIBRARY, got.handler());
        ASSERT_TRUE(worker.start(make_request("福彩3D", 2024099, 3)));
        ASSERT_TRUE(worker.wait_idle(10s));
        ASSERT_EQ(got.all().size(), 1u) << row[0] << " " << row[1];
        EXPECT_FALSE(got.all()[0].has_value()) << row[0] << " " << row[1];
    }
    ::unsetenv("LUVARO_DRAWSYNC_FEED");
}

TEST(drawsync_worker, RealLibraryReportsANewerDrawFromTheFeed) {
    test::http_test_server server;
    server.serve("/static/info/kaijiang/xml/sd/list.xml",
                 test::canned_response::ok("<?xml version=\"1.0\" encoding=\"gb2312\"?><xml><row expect=\"2024100\" "
                                           "opencode=\"3,0,7\" opentime=\"2024-04-15 21:15:00\"/></xml>"));
    ::setenv("LUVARO_DRAWSYNC_FEED", server.base_url().c_str(), 1);
    answers got;
    drawsync_worker worker(LUVARO_DRAWSYNC_LIBRARY, got.handler());
    ASSERT_TRUE(worker.start(fc3d_request));
    ASSERT_TRUE(worker.wait_idle(10s));
    ::unsetenv("LUVARO_DRAWSYNC_FEED");
    ASSERT_EQ(got.all().size(), 1u);
    EXPECT_EQ(got.all()[0], (draw_notice{"2024100", "307"}));
}

}  // namespace
}  // namespace luvaro

namespace luvaro {

// The results library reads drawsync.ini beside it and can tell nobody what it
// found: the program reads it first, as the library does, and says what is
// wrong, naming the file and why. Missing, empty or cut it is an address or
// none, which is no fault.
class DrawsyncSettings : public test::program_folder_test {};

TEST_F(DrawsyncSettings, ADamagedSettingsFileIsNamedWithWhyAndAGoodOrMissingOneIsNot) {
    namespace fs = std::filesystem;
    const std::string library = path("database/libdrawsync.so");
    const std::string ini = path("database/drawsync.ini");
    fs::create_directories(path("database"));
    std::string random(200, '\0');
    unsigned v = 5;
    for (char& c : random) c = static_cast<char>((v = v * 1103515245u + 12345u) >> 24);
    struct settings_case {
        const char* name;
        std::function<void()> place;
        const char* why;  // nullptr: nothing to say
    };
    const std::vector<settings_case> cases = {
        {"missing", [] {}, nullptr},
        {"good", [&] { write_bytes("database/drawsync.ini", "[drawsync]\r\nfeed=\r\ntimeout_ms=15000\r\n"); }, nullptr},
        {"empty", [&] { write_bytes("database/drawsync.ini", ""); }, nullptr},
        {"cut", [&] { write_bytes("database/drawsync.ini", "[drawsync]\r\nfee"); }, nullptr},
        {"random bytes", [&] { write_bytes("database/drawsync.ini", random); }, "文本文件"},
        {"a folder", [&] { fs::create_directory(ini); }, "不是普通文件"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0); }, "不是普通文件"},
        {"a loop", [&] { fs::create_symlink(ini, ini); }, nullptr},
        {"a link into a gone folder", [&] { fs::create_symlink(path("gone/drawsync.ini"), ini); },
         "链接指向的文件夹不存在"},
        {"1 GB", [&] {
             write_bytes("database/drawsync.ini", "");
             fs::resize_file(ini, std::uintmax_t{1} << 30);
         }, "65536 字节"},
    };
    for (const settings_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(ini, ec);
        c.place();
        const std::optional<std::string> problem = drawsync_settings_problem(library);
        const bool loop = std::string(c.name) == "a loop";
        if (c.why == nullptr && !loop) {
            EXPECT_FALSE(problem.has_value()) << *problem;
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find(ini), std::string::npos) << *problem;
        if (c.why != nullptr) {
            EXPECT_NE(problem->find(c.why), std::string::npos) << *problem;
        }
        // nothing of it was read: not called damaged
        if (std::string(c.name) != "random bytes") {
            EXPECT_EQ(problem->find("已损坏"), std::string::npos) << *problem;
        }
    }
    std::error_code ec;
    fs::remove_all(ini, ec);
}

// The library takes a line of 4,096 bytes (its line end not counted) and
// reads nothing of a file with a longer line: then it has no address and asks
// no feed. The program holds the file to the same limit, so the player hears
// why exactly when the library reads nothing.
TEST_F(DrawsyncSettings, ALineOverTheLibrarysLimitIsNamedWithWhyAndOneAtTheLimitIsTaken) {
    namespace fs = std::filesystem;
    fs::create_directories(path("database"));
    fs::copy_file(LUVARO_DRAWSYNC_LIBRARY, path("database/libdrawsync.so"));
    test::http_test_server server;
    const std::string feed_path = "/static/info/kaijiang/xml/sd/list.xml";
    server.serve(feed_path, test::canned_response::ok("<?xml version=\"1.0\" encoding=\"gb2312\"?><xml><row "
                                                      "expect=\"2024100\" opencode=\"3,0,7\" opentime=\"t\"/></xml>"));
    void* library = ::dlopen(path("database/libdrawsync.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto ask = reinterpret_cast<create_dll_form_fn>(::dlsym(library, drawsync_export_name));
    ASSERT_NE(ask, nullptr);
    ::unsetenv("LUVARO_DRAWSYNC_FEED");
    struct line_case {
        std::size_t bytes;  // of the long line, its CR LF not counted
        bool taken;
    };
    for (const line_case c : {line_case{4096, true}, line_case{4097, false}, line_case{5000, false}}) {
        SCOPED_TRACE(c.bytes);
        // a comment line before the address: the library must read past it
        const std::string comment = ";" + std::string(c.bytes - 1, 'x');
        write_bytes("database/drawsync.ini",
                    "[drawsync]\r\n" + comment + "\r\nfeed=" + server.base_url() + "\r\ntimeout_ms=5000\r\n");
        const int asked_before = server.request_count(feed_path);
        char buffer[drawsync_buffer_size] = {};
        const bool answered = ask(0, nullptr, buffer, "\xB8\xA3\xB2\xCA\x33\x44", 2024099);  // 福彩3D in GBK
        EXPECT_EQ(answered, c.taken);
        EXPECT_EQ(server.request_count(feed_path) - asked_before, c.taken ? 1 : 0);
        const std::optional<std::string> problem = drawsync_settings_problem(path("database/libdrawsync.so"));
        if (c.taken) {
            EXPECT_FALSE(problem.has_value()) << *problem;
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find(path("database/drawsync.ini")), std::string::npos) << *problem;
        EXPECT_NE(problem->find("第 2 行长于 4096 字节"), std::string::npos) << *problem;
    }
    ::dlclose(library);
}

}  // namespace luvaro
