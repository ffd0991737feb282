// drawsync as Luvaro sees it: the built library loaded with dlopen, its one
// export called against canned feeds served on 127.0.0.1.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_codec.h"
#include "support/http_test_server.h"

namespace luvaro {
namespace {

using namespace std::chrono_literals;
using test::canned_response;
using test::http_test_server;

using create_dll_form = bool (*)(std::intptr_t, void*, char*, const char*, std::int32_t);

// The library matches game names as GBK bytes, while these literals are UTF-8, so they are
// converted once here. UnknownGameMakesNoRequest passes the unconverted spelling and expects it to
// be refused.
const std::string fc3d = utf8_to_gbk("福彩3D");
const std::string pl3 = utf8_to_gbk("体彩排列三");
// Tests compare these with the exact paths the server received, so a doubled slash or an added
// query string would fail them.
constexpr const char* sd_path = "/static/info/kaijiang/xml/sd/list.xml";
constexpr const char* pls_path = "/static/info/kaijiang/xml/pls/list.xml";

// The caller's buffer, with room behind its 255 bytes to show nothing is written past them.
struct call_result {
    bool newer = false;
    // 255 bytes belong to the library and the last 45 are a guard. call() replaces the zeros with
    // 0xCC before the buffer is handed over.
    std::array<unsigned char, 300> bytes{};

    // The search for the terminator stops at 255, so a missing one gives a 255-character string
    // instead of a read into the guard bytes.
    std::string text() const {
        const char* p = reinterpret_cast<const char*>(bytes.data());
        return std::string(p, ::strnlen(p, 255));
    }
    // Covers all 300 bytes, so even a lone terminator written at byte 0 counts as a change.
    bool untouched() const {
        return std::ranges::all_of(bytes, [](unsigned char b) { return b == 0xCC; });
    }
    bool tail_untouched() const {
        return std::all_of(bytes.begin() + 255, bytes.end(), [](unsigned char b) { return b == 0xCC; });
    }
};

// The value goes in without XML escaping, so callers must pass text free of double quotes,
// ampersands and less-than signs.
std::string attr(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

// A list of two draws, the newest first, in UTF-8.
std::string list_xml(const std::string& expect, const std::string& opencode, const std::string& opentime) {
    // The older second row is a decoy: a library that read the wrong row would answer "2001001 999
    // ..." and fail the text comparisons.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<xml>\n  <row" + attr("expect", expect) +
           attr("opencode", opencode) + attr("opentime", opentime) +
           "/>\n  <row expect=\"2001001\" opencode=\"9,9,9\" opentime=\"2001-01-01 20:30:00\"/>\n</xml>\n";
}

class drawsync_test : public ::testing::Test {
protected:
    // A failed ASSERT here makes the framework skip the test body, so the tests may use create_
    // without checking it. The server is a member, built before this runs, so its address is ready
    // for the environment.
    void SetUp() override {
        // RTLD_NOW resolves the functions the library needs at load time, so a missing dependency
        // shows up here and not in the middle of a call.
        library_ = ::dlopen(LUVARO_DRAWSYNC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << ::dlerror();
        create_ = reinterpret_cast<create_dll_form>(::dlsym(library_, "CreateDLLForm"));
        ASSERT_NE(create_, nullptr);
        ::setenv("LUVARO_DRAWSYNC_FEED", server_.base_url().c_str(), 1);
        ::setenv("LUVARO_DRAWSYNC_TIMEOUT_MS", "5000", 1);
    }
    // The environment belongs to the whole process, so values left set would reach the next test.
    // Unsetting a name that a test has already removed does no harm.
    void TearDown() override {
        ::unsetenv("LUVARO_DRAWSYNC_FEED");
        ::unsetenv("LUVARO_DRAWSYNC_TIMEOUT_MS");
    }

    // The 0xCC fill must come before the call, since untouched() and tail_untouched() detect
    // writes by its absence. Each call has its own result and changes no fixture member, which
    // lets two threads use it at once.
    call_result call(const std::string& game, std::int32_t newest_issue) const {
        call_result r;
        r.bytes.fill(0xCC);
        r.newer = create_(0x1234, nullptr, reinterpret_cast<char*>(r.bytes.data()), game.c_str(), newest_issue);
        return r;
    }

    http_test_server server_;
    void* library_ = nullptr;
    create_dll_form create_ = nullptr;
};

TEST_F(drawsync_test, NewerIssueGivesTrueAndTheDrawAsText) {
    server_.serve(sd_path, canned_response::ok(list_xml("2024100", "1,2,3", "2024-04-15 21:15:00")));
    const call_result r = call(fc3d, 2024099);
    EXPECT_TRUE(r.newer);
    EXPECT_EQ(r.text(), "2024100 123 2024-04-15 21:15:00");
    EXPECT_TRUE(r.tail_untouched());
    // Comparing the whole request list also shows that one call makes exactly one request, with no
    // retry or extra fetch.
    EXPECT_EQ(server_.requests(), std::vector<std::string>{sd_path});
}

TEST_F(drawsync_test, EqualOrOlderIssueGivesFalseButStillWritesTheText) {
    server_.serve(pls_path, canned_response::ok(list_xml("2024100", "4,5,6", "2024-04-15 21:30:00")));
    // Covers an equal issue, one just above and one near the top of the 32-bit signed range
    // (2147483647).
    for (std::int32_t newest : {2024100, 2024101, 2111111111}) {
        const call_result r = call(pl3, newest);
        EXPECT_FALSE(r.newer) << newest;
        EXPECT_EQ(r.text(), "2024100 456 2024-04-15 21:30:00") << newest;
    }
    // Three calls, three requests: an answer must come from a fresh fetch, not from one kept from
    // the call before.
    EXPECT_EQ(server_.request_count(pls_path), 3);
}

TEST_F(drawsync_test, FeedBaseMayEndInASlash) {
    ::setenv("LUVARO_DRAWSYNC_FEED", (server_.base_url() + "/").c_str(), 1);
    // Base and path now both bring a slash. Plain joining would request "//static/...", which the
    // list comparison below would catch.
    server_.serve(sd_path, canned_response::ok(list_xml("2024100", "1,2,3", "t")));
    EXPECT_TRUE(call(fc3d, 0).newer);
    EXPECT_EQ(server_.requests(), std::vector<std::string>{sd_path});
}

TEST_F(drawsync_test, ExpectIsNormalisedByItsLength) {
    struct row {
        std::string expect;
        std::string issue;  // as the text carries it
        std::int32_t newest;
        bool newer;
    };
    // The length rule works on text and comes before the comparison. "24100" becomes 2024100 and
    // beats 2024099, though 24100 as it stands would not; "00001" keeps its zeros and becomes
    // 2000001. At most nine digits remain, so the number fits in 32 bits. In the last row an
    // unsigned comparison would turn -1 into 4294967295 and answer false.
    const row rows[] = {
        {"9", "199", 198, true},                        // one character, leading 9: 19th century
        {"24100", "2024100", 2024099, true},            // five characters: "20" in front
        {"94100", "1994100", 2024099, false},           // five characters beginning with 9: "19"
        {"00001", "2000001", 2000000, true},
        {"100000", "100000", 100000, false},            // six to nine characters unchanged
        {"2024100", "2024100", 2024100, false},
        {"123456789", "123456789", 123456788, true},
        {"2024100123", "24100123", 24100122, true},     // ten characters: the 3rd to the 10th
        {"20241001234", "241001234", 241001235, false}, // eleven: the 3rd to the 11th
        {"123456789012", "345678901", 345678900, true}, // longer: still nine from the 3rd
        {"24100", "2024100", -1, true},                 // the comparison is signed
    };
    for (const row& c : rows) {
        // Serving the same path again replaces the earlier answer, so each row is tested against
        // its own feed.
        server_.serve(sd_path, canned_response::ok(list_xml(c.expect, "1,2,3", "t")));
        const call_result r = call(fc3d, c.newest);
        EXPECT_EQ(r.newer, c.newer) << c.expect;
        EXPECT_EQ(r.text(), c.issue + " 123 t") << c.expect;
    }
}

TEST_F(drawsync_test, OpencodeKeepsOnlyItsDigits) {
    struct row {
        std::string opencode;
        std::string text;
    };
    // The digits are joined as text, not read as a number: "0|0|7+12" gives 00712 with its leading
    // zeros. A draw without digits is still a valid answer, decided by the issue alone.
    const row rows[] = {
        {"1,2,3", "2024100 123 21:15"},
        {"1 2 3", "2024100 123 21:15"},
        {"1-2-3", "2024100 123 21:15"},
        {"0|0|7+12", "2024100 00712 21:15"},
        {"", "2024100  21:15"},  // no digits: two blanks in a row
        {"a,b,c", "2024100  21:15"},
    };
    for (const row& c : rows) {
        server_.serve(sd_path, canned_response::ok(list_xml("2024100", c.opencode, "21:15")));
        const call_result r = call(fc3d, 1);
        EXPECT_TRUE(r.newer) << c.opencode;
        EXPECT_EQ(r.text(), c.text) << c.opencode;
    }
}

TEST_F(drawsync_test, MissingOpencodeAndOpentimeReadAsEmpty) {
    server_.serve(sd_path, canned_response::ok("<xml><row expect=\"2024100\"/></xml>"));
    const call_result r = call(fc3d, 1);
    EXPECT_TRUE(r.newer);
    // Both separating blanks stay even with nothing after them, so the fields keep their
    // positions.
    EXPECT_EQ(r.text(), "2024100  ");
}

TEST_F(drawsync_test, UnreadableFeedsGiveFalseAndLeaveTheBufferAlone) {
    // A body that would parse and count as newer. Sent with 404 and 500, it shows that the status
    // alone is enough to refuse the answer.
    const std::string good = list_xml("2024100", "1,2,3", "2024-04-15 21:15:00");
    struct row {
        const char* what;
        canned_response response;
    };
    const row rows[] = {
        {"no entry", canned_response::ok("<?xml version=\"1.0\"?><xml></xml>")},
        {"only a comment", canned_response::ok("<xml><!-- none yet --></xml>")},
        {"missing expect", canned_response::ok("<xml><row opencode=\"1,2,3\" opentime=\"t\"/></xml>")},
        {"empty expect", canned_response::ok(list_xml("", "1,2,3", "t"))},
        {"expect not a number", canned_response::ok(list_xml("2024a00", "1,2,3", "t"))},
        {"expect with a sign", canned_response::ok(list_xml("-2410", "1,2,3", "t"))},
        {"expect with blanks", canned_response::ok(list_xml(" 2024100", "1,2,3", "t"))},
        {"HTTP 404", canned_response::with_status(404, good)},
        {"HTTP 500", canned_response::with_status(500, good)},
        {"malformed XML", canned_response::ok("<xml><row expect=\"2024100\" opencode=\"1,2,3\"></xml>")},
        {"not XML", canned_response::ok("2024100 123 2024-04-15").typed("text/plain")},
        {"empty body", canned_response::ok("")},
        {"redirect to another host",
         canned_response::redirect(302, "http://localhost:" + std::to_string(server_.port()) + "/other.xml")},
    };
    server_.serve("/other.xml", canned_response::ok(good));
    for (const row& c : rows) {
        server_.serve(sd_path, c.response);
        // With 0 as the newest known issue, a feed that was accepted by mistake would answer true.
        const call_result r = call(fc3d, 0);
        EXPECT_FALSE(r.newer) << c.what;
        EXPECT_TRUE(r.untouched()) << c.what;
    }
    EXPECT_EQ(server_.request_count("/other.xml"), 0);
}

TEST_F(drawsync_test, LongTextIsCutTo254Bytes) {
    // The issue, the digits and two blanks take 12 bytes, so 242 of the 300 letters fit before the
    // terminator at index 254.
    server_.serve(sd_path, canned_response::ok(list_xml("2024100", "1,2,3", std::string(300, 't'))));
    const call_result r = call(fc3d, 2024099);
    EXPECT_TRUE(r.newer);
    EXPECT_EQ(r.text(), "2024100 123 " + std::string(242, 't'));
    EXPECT_EQ(r.bytes[254], 0);
    EXPECT_TRUE(r.tail_untouched());
}

TEST_F(drawsync_test, CutNeverSplitsAChineseCharacter) {
    // "2024100 123 x" is 13 bytes; each 年 takes two in GBK, so 120 of them end at
    // byte 253 and the 121st would cross 254.
    std::string time = "x";
    // 150 characters make 313 bytes in GBK, well past the limit, so the cut has to happen.
    for (int i = 0; i < 150; ++i) time += "年";
    server_.serve(sd_path, canned_response::ok(list_xml("2024100", "1,2,3", time)));
    const call_result r = call(fc3d, 0);
    EXPECT_TRUE(r.newer);
    std::string expected = "2024100 123 x";
    for (int i = 0; i < 120; ++i) expected += "年";
    EXPECT_EQ(r.text().size(), 253u);
    EXPECT_EQ(r.text(), utf8_to_gbk(expected));
    // The terminator follows the last whole character directly, one byte earlier than in a text
    // cut at 254.
    EXPECT_EQ(r.bytes[253], 0);
}

TEST_F(drawsync_test, TextIsGbkWhateverTheFeedEncoding) {
    const std::string utf8_time = "2024年4月15日 星期一";
    const std::string want = utf8_to_gbk("2024100 123 " + utf8_time);
    // The whole document is converted, declaration included. Its ASCII part has the same bytes in
    // GBK, so the parser can still read the encoding name.
    const std::string gbk_feed = utf8_to_gbk("<?xml version=\"1.0\" encoding=\"gb2312\"?><xml><row expect=\"2024100\" opencode=\"1,2,3\" opentime=\"" +
                                             utf8_time + "\"/></xml>");
    server_.serve(sd_path, canned_response::ok(gbk_feed));
    EXPECT_EQ(call(fc3d, 0).text(), want);
    server_.serve(sd_path, canned_response::ok(list_xml("2024100", "1,2,3", utf8_time)));
    EXPECT_EQ(call(fc3d, 0).text(), want);
}

TEST_F(drawsync_test, StalledServerEndsAtTheTimeOut) {
    ::setenv("LUVARO_DRAWSYNC_TIMEOUT_MS", "300", 1);
    server_.serve(sd_path, canned_response::stalled());
    const call_result r = call(fc3d, 0);
    EXPECT_FALSE(r.newer);
    EXPECT_TRUE(r.untouched());
    // The request did arrive, so the false answer comes from the wait running out, and the library
    // did not try again.
    EXPECT_EQ(server_.request_count(sd_path), 1);
}

TEST_F(drawsync_test, UnknownGameMakesNoRequest) {
    server_.serve(sd_path, canned_response::ok(list_xml("2024100", "1,2,3", "t")));
    // The match is exact to the byte: a lower-case d or one trailing blank makes the name unknown.
    const std::string names[] = {
        utf8_to_gbk("双色球"), utf8_to_gbk("福彩3d"), "福彩3D" /* UTF-8, not the GBK name */, "", fc3d + " ",
    };
    for (const std::string& name : names) {
        const call_result r = call(name, 0);
        EXPECT_FALSE(r.newer);
        EXPECT_TRUE(r.untouched());
    }
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(drawsync_test, NoFeedBaseMeansNoRequest) {
    ::setenv("LUVARO_DRAWSYNC_FEED", "", 1);
    server_.serve(sd_path, canned_response::ok(list_xml("2024100", "1,2,3", "t")));
    const call_result r = call(fc3d, 0);
    EXPECT_FALSE(r.newer);
    EXPECT_TRUE(r.untouched());
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(drawsync_test, FeedBaseFromTheFileBesideTheLibrary) {
    // A copy of the library in a folder of its own, with its settings file.
    namespace fs = std::filesystem;
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real folder name.
    std::string pattern = (fs::temp_directory_path() / "drawsync-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = fs::path(pattern) / "database";
    fs::create_directories(folder);
    // A separate file makes dlopen load a second instance instead of returning the one SetUp
    // opened, and gives it a folder of its own to look in.
    fs::copy_file(LUVARO_DRAWSYNC_LIBRARY, folder / "libdrawsync.so");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the library is loaded. CRLF line ends, a comment, a capital letter and blanks around the
    // equals sign test the parsing.
    std::ofstream(folder / "drawsync.ini") << "[drawsync]\r\n; the results site\r\nFeed = " << server_.base_url()
                                           << "\r\ntimeout_ms=3000\r\n";
    void* copy = ::dlopen((folder / "libdrawsync.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(copy, nullptr) << ::dlerror();
    auto create = reinterpret_cast<create_dll_form>(::dlsym(copy, "CreateDLLForm"));
    ASSERT_NE(create, nullptr);
    server_.serve(sd_path, canned_response::ok(list_xml("2024100", "1,2,3", "t")));

    ::unsetenv("LUVARO_DRAWSYNC_FEED");
    std::array<char, 255> buffer{};
    EXPECT_TRUE(create(0, nullptr, buffer.data(), fc3d.c_str(), 0));
    EXPECT_STREQ(buffer.data(), "2024100 123 t");
    EXPECT_EQ(server_.request_count(sd_path), 1);

    // The environment, when set, wins over the file, even to switch it off.
    ::setenv("LUVARO_DRAWSYNC_FEED", "", 1);
    EXPECT_FALSE(create(0, nullptr, buffer.data(), fc3d.c_str(), 0));
    // The count is still 1, so the second call ended before reaching the network.
    EXPECT_EQ(server_.request_count(sd_path), 1);
    fs::remove_all(pattern);
}

TEST_F(drawsync_test, NullArgumentsAreRefused) {
    server_.serve(sd_path, canned_response::ok(list_xml("2024100", "1,2,3", "t")));
    std::array<char, 255> buffer;
    // A non-zero fill, so that even a single terminator written by a refused call would show.
    buffer.fill('\x7F');
    EXPECT_FALSE(create_(0, nullptr, nullptr, fc3d.c_str(), 0));
    EXPECT_FALSE(create_(0, nullptr, buffer.data(), nullptr, 0));
    EXPECT_TRUE(std::ranges::all_of(buffer, [](char c) { return c == '\x7F'; }));
}

TEST_F(drawsync_test, CallsOnTwoThreadsEachGetTheirOwnAnswer) {
    // Both answers are held back so the calls overlap inside the library.
    server_.serve(sd_path, canned_response::ok(list_xml("2024100", "1,2,3", "sd time")).delayed(150ms));
    server_.serve(pls_path, canned_response::ok(list_xml("2024200", "4,5,6", "pls time")).delayed(150ms));
    call_result a;
    call_result b;
    // The two calls differ in game, issue, text and result, so an answer that reached the wrong
    // thread would fail the checks. Each thread writes its own result, read only after both joins.
    std::thread ta([&] { a = call(fc3d, 2024099); });
    std::thread tb([&] { b = call(pl3, 2024200); });
    ta.join();
    tb.join();
    EXPECT_TRUE(a.newer);
    EXPECT_EQ(a.text(), "2024100 123 sd time");
    EXPECT_FALSE(b.newer);
    EXPECT_EQ(b.text(), "2024200 456 pls time");
}

TEST(drawsync_library, ExportsOnlyCreateDLLForm) {
    // -D lists the dynamic symbols and --defined-only drops those the library imports, leaving
    // what it exports.
    const std::string command = std::string(LUVARO_NM) + " -D --defined-only " + LUVARO_DRAWSYNC_LIBRARY;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        // The symbol name is the last column, after the address and type. A line without blanks is
        // taken whole.
        const std::size_t blank = s.rfind(' ');
        names.insert(blank == std::string::npos ? s : s.substr(blank + 1));
    }
    // Checked before the names are compared, so a failed command is reported as such and not as a
    // wrong set of exports.
    ASSERT_EQ(::pclose(pipe), 0) << command;
    EXPECT_EQ(names, std::set<std::string>{"CreateDLLForm"});
}

}  // namespace
}  // namespace luvaro
