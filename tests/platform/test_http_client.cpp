// The HTTP client against the test server on 127.0.0.1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/http_client.h"
#include "support/http_test_server.h"

namespace luvaro {
namespace {

using namespace std::chrono_literals;
using test::canned_response;
using test::http_test_server;

// GoogleTest builds a new fixture object for each test, so each test talks to its own server_, and
// the request lists and counts checked below concern that test alone.
class http_client_test : public ::testing::Test {
protected:
    http_test_server server_;
};

TEST_F(http_client_test, ReturnsStatusAndBodyOfTheAnswer) {
    server_.serve("/a.xml", canned_response::ok("<list><row expect=\"2024100\"/></list>"));
    auto r = http_get(server_.url("/a.xml"));
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "<list><row expect=\"2024100\"/></list>");
    // Comparing the whole list also proves that one call sends exactly one request, with no retry
    // and no extra probe.
    EXPECT_EQ(server_.requests(), std::vector<std::string>{"/a.xml"});
}

TEST_F(http_client_test, HttpErrorStatusIsAResponseNotAFailure) {
    struct row {
        int status;
        std::string body;
    };
    // The same path is served again for each row, so the newest answer has to replace the one
    // before it. The 204 row covers a success that has no body at all.
    for (const row& c : {row{404, "gone"}, row{500, "broken"}, row{204, ""}}) {
        server_.serve("/s", canned_response::with_status(c.status, c.body));
        auto r = http_get(server_.url("/s"));
        ASSERT_TRUE(r.has_value()) << c.status << ": " << r.error();
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->body, c.body);
    }
    // Nothing was registered for this path. The 404 that comes back is still a value: the error
    // side is kept for requests that got no usable answer.
    auto unknown = http_get(server_.url("/nothing-here"));
    ASSERT_TRUE(unknown.has_value());
    EXPECT_EQ(unknown->status, 404);
}

// The literal is split before "3D" because a hex escape takes every hex digit that follows it, and
// both 3 and D would be read as part of \xCA.
TEST_F(http_client_test, BytesArePassedOnUnchanged) {
    // GBK bytes of "福彩3D", a NUL and high bytes: the client never converts text.
    std::string bytes = "\xB8\xA3\xB2\xCA" "3D";
    // The NUL is appended separately because building a std::string from a plain literal stops at
    // the first NUL. The comparison at the end covers the full length, so a body cut at the NUL
    // would fail.
    bytes.push_back('\0');
    bytes += "\xFF\x80";
    server_.serve("/bin", canned_response::ok(bytes).typed("application/octet-stream"));
    auto r = http_get(server_.url("/bin"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->body, bytes);
}

TEST_F(http_client_test, StalledServerEndsAtTheTimeOut) {
    server_.serve("/stall", canned_response::stalled());
    // The limit is short because the test has to wait it out in full.
    auto r = http_get(server_.url("/stall"), {.timeout_ms = 300});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), http_errors::timeout);
}

TEST_F(http_client_test, AnswerWithinTheTimeOutArrives) {
    // A delay of 100 ms against a limit of 5000 ms leaves a wide margin, so a busy machine does
    // not turn this into a timeout.
    server_.serve("/slow", canned_response::ok("late but in time").delayed(100ms));
    auto r = http_get(server_.url("/slow"), {.timeout_ms = 5000});
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(r->body, "late but in time");
}

// With a cap of 1000, a body of 1000 bytes arrives whole and one of 1001 is an error, not a body
// cut to fit.
TEST_F(http_client_test, BodyCapIsInclusive) {
    server_.serve("/exact", canned_response::ok(std::string(1000, 'x')));
    server_.serve("/over", canned_response::ok(std::string(1001, 'x')));
    // 3 << 20 is 3145728 bytes, three times the default cap.
    server_.serve("/huge", canned_response::ok(std::string(3 << 20, 'x')));
    auto exact = http_get(server_.url("/exact"), {.max_body_bytes = 1000});
    ASSERT_TRUE(exact.has_value()) << exact.error();
    EXPECT_EQ(exact->body.size(), 1000u);
    auto over = http_get(server_.url("/over"), {.max_body_bytes = 1000});
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error(), http_errors::too_large);
    auto huge = http_get(server_.url("/huge"));  // default cap 1 MiB
    ASSERT_FALSE(huge.has_value());
    EXPECT_EQ(huge.error(), http_errors::too_large);
}

// With no length announced, the size is known only by counting the bytes as they come in, so the
// cap has to hold during the transfer and not just against a header.
TEST_F(http_client_test, BodyCapHoldsWhenNoLengthIsAnnounced) {
    server_.serve("/exact", canned_response::ok(std::string(1000, 'y')).without_length());
    server_.serve("/over", canned_response::ok(std::string(200000, 'y')).without_length());
    auto exact = http_get(server_.url("/exact"), {.max_body_bytes = 1000});
    ASSERT_TRUE(exact.has_value()) << exact.error();
    EXPECT_EQ(exact->body, std::string(1000, 'y'));
    auto over = http_get(server_.url("/over"), {.max_body_bytes = 1000});
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error(), http_errors::too_large);
}

TEST_F(http_client_test, FollowsRedirectsOnTheSameHost) {
    server_.serve("/old", canned_response::redirect(302, "/mid"));
    // The first redirect names only a path and this one a full address, so both forms have to be
    // resolved and recognised as the same host.
    server_.serve("/mid", canned_response::redirect(301, server_.url("/new")));
    server_.serve("/new", canned_response::ok("moved"));
    auto r = http_get(server_.url("/old"));
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "moved");
    EXPECT_EQ(server_.requests(), (std::vector<std::string>{"/old", "/mid", "/new"}));
}

TEST_F(http_client_test, RedirectToAnotherHostFailsWithoutFollowing) {
    // Same machine, another host name: the name is what counts.
    server_.serve("/away", canned_response::redirect(302, "http://localhost:" + std::to_string(server_.port()) + "/target"));
    // The target has a real answer, so following the redirect would succeed and be counted. The
    // count of 0 shows that the host is compared before any second request goes out.
    server_.serve("/target", canned_response::ok("should not be read"));
    auto r = http_get(server_.url("/away"));
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), http_errors::other_host);
    EXPECT_EQ(server_.request_count("/target"), 0);
}

TEST_F(http_client_test, RedirectLoopEnds) {
    server_.serve("/loop", canned_response::redirect(302, "/loop"));
    auto r = http_get(server_.url("/loop"));
    ASSERT_FALSE(r.has_value());
    // The sixth answer is again a 302. Going over the limit is reported as an error; that last
    // redirect is not handed back as a response.
    EXPECT_EQ(r.error(), http_errors::too_many_redirects);
    EXPECT_EQ(server_.request_count("/loop"), 6);  // the first request and five redirects
}

TEST_F(http_client_test, RedirectIsReturnedWhenNotFollowing) {
    server_.serve("/old", canned_response::redirect(302, "/new"));
    // With following switched off the 302 itself is the result, and the caller decides what to do
    // with it.
    auto r = http_get(server_.url("/old"), {.follow_same_host_redirects = false});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->status, 302);
    EXPECT_EQ(server_.request_count("/new"), 0);
}

TEST(http_client, ClosedPortIsAConnectionFailure) {
    std::string url;
    {
        // The server lives only inside this block. It supplies an address whose port was just in
        // use, and once it is destroyed nothing answers there.
        http_test_server gone;
        url = gone.url("/x");
    }
    auto r = http_get(url, {.timeout_ms = 2000});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), http_errors::connection);
}

TEST(http_client, AddressesOtherThanHttpAreRefused) {
    // The rows are an empty address, text without a scheme and two schemes other than HTTP. No
    // server is needed, since the address alone decides.
    for (const char* url : {"", "not an address", "ftp://127.0.0.1/list.xml", "file:///etc/passwd"}) {
        auto r = http_get(url);
        ASSERT_FALSE(r.has_value()) << url;
        EXPECT_EQ(r.error(), http_errors::bad_address) << url;
    }
}

TEST_F(http_client_test, ThreadsGetTheirOwnAnswers) {
    constexpr int n = 8;
    // placeholder
    for (int i = 0; i < n; ++i)
        server_.serve("/t" + std::to_string(i), canned_response::ok("answer " + std::to_string(i)).delayed(50ms));
    // The vector gets its full size before any thread starts, so it never reallocates, and each
    // thread writes only its own element; that is why no lock is needed. The lambda takes i by
    // value because the loop changes it while threads run.
    std::vector<std::string> bodies(n);
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&, i] {
            auto r = http_get(server_.url("/t" + std::to_string(i)));
            // A failure is stored as text, so it shows up in the comparison on the main thread
            // after the joins.
            bodies[static_cast<std::size_t>(i)] = r ? r->body : "error: " + r.error();
        });
    for (auto& t : threads) t.join();
    for (int i = 0; i < n; ++i) EXPECT_EQ(bodies[static_cast<std::size_t>(i)], "answer " + std::to_string(i));
}

// libcurl is opened on the first request, not linked. A machine without it, or
// a library by its name that lacks its functions, gets the failure text like
// any failed request, never a crash; the names are tried in order.
TEST_F(http_client_test, LibcurlThatCannotBeOpenedIsAFailedRequest) {
    // The library names outlive the test, and a failed ASSERT returns early. The destructor
    // restores the usual names on that path too, so later tests can still open libcurl.
    struct restore_names {
        ~restore_names() { detail::use_curl_library_names({}); }
    } restore;
    server_.serve("/a", canned_response::ok("fine"));
    struct row {
        std::vector<std::string> names;
        bool opens;
    };
    const std::string missing = "libluvaro-no-such-curl.so.4";
    // libz.so.1 stands for a library that opens but has no curl functions. In the last row the
    // first name cannot be opened, the second lacks the functions and the third serves the
    // request, so neither kind of failure may end the search.
    for (const row& c : {row{{missing}, false}, row{{"libz.so.1"}, false}, row{{missing, "libz.so.1"}, false},
                         row{{missing, "libz.so.1", "libcurl.so.4"}, true}}) {
        // Earlier requests in this process may already have opened libcurl. Setting names must
        // make the next request search again, or the first row would succeed.
        detail::use_curl_library_names(c.names);
        for (int attempt = 0; attempt < 2; ++attempt) {  // a failure is not a one-off
            auto r = http_get(server_.url("/a"), {.timeout_ms = 2000});
            if (c.opens) {
                ASSERT_TRUE(r.has_value()) << c.names.back() << ": " << r.error();
                EXPECT_EQ(r->body, "fine");
            } else {
                ASSERT_FALSE(r.has_value()) << c.names.back();
                EXPECT_EQ(r.error(), http_errors::no_library) << c.names.back();
            }
        }
    }
    // The usual names again: requests work as before.
    detail::use_curl_library_names({});
    auto r = http_get(server_.url("/a"));
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(r->status, 200);
}

}  // namespace
}  // namespace luvaro
