/*
 * Checks how a notice document is fetched over HTTP, cut into sections and news items, and stored
 * in globals. The parsing tests work on plain strings; the notice_fetch tests run a local HTTP
 * server and follow the path from notice_address through download and decoding to the results.
 * download_notice hands back a document and leaves the globals alone, while fetch_notice stores
 * one in them, and only after a complete success. The last test covers where the address comes
 * from.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/notice.h"
#include "platform/errors.h"
#include "platform/text_codec.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using test::canned_response;
using test::http_test_server;

// Builds the reply the test server gives for a path. With stall set the server takes the request
// but never answers, which is how the time-out is tested.
canned_response answer(int status, std::string body, bool stall = false) {
    canned_response r;
    r.status = status;
    r.body = std::move(body);
    r.content_type = "text/plain";
    r.stall = stall;
    return r;
}

}  // namespace

// Lets googletest print title and link when a comparison fails. It is found by argument-dependent
// lookup, so it has to stand in luvaro itself and not in the unnamed namespace around it.
void PrintTo(const tnoticeinfodata& d, std::ostream* os) { *os << "(" << d.title << " | " << d.link << ")"; }

namespace {

// Copies the list into a vector so that it can be compared in one step. Items are numbered from 1
// to item_count, and item() throws range_error outside that range.
std::vector<tnoticeinfodata> items_of(const tnoticeinfo& news) {
    std::vector<tnoticeinfodata> items;
    for (std::int32_t i = 1; i <= news.item_count; ++i) items.push_back(news.item(i));
    return items;
}

TEST(notice_parse, news_sections_give_their_items) {
    struct news_case {
        const char* what;
        std::string section;
        std::vector<tnoticeinfodata> items;
    };
    // An item runs from "{{{" to the next "}}}", with "|||" between title and link. The link
    // marker counts only inside its own item: in "{{{A}}}{{{B|||b}}}" item A gets an empty link
    // and does not borrow from B. An item that is never closed keeps its title, loses its link and
    // is the last one taken.
    const news_case cases[] = {
        {"two items", "{{{A|||a}}}{{{B|||b}}}", {{"A", "a"}, {"B", "b"}}},
        {"text around the items is skipped", "xx{{{A|||a}}}\r\n yy {{{B|||b}}}zz", {{"A", "a"}, {"B", "b"}}},
        {"last item without its end keeps its title and ends the list",
         "{{{A|||a}}}{{{B|||b", {{"A", "a"}, {"B", ""}}},
        {"nothing after an unclosed item is taken", "{{{A|||a}}}{{{B|||b {{{C|||c", {{"A", "a"}, {"B", ""}}},
        {"an item without a link marker", "{{{A}}}{{{B|||b}}}", {{"A", ""}, {"B", "b"}}},
        {"empty title and link", "{{{|||}}}", {{"", ""}}},
        {"no item", "nothing here", {}},
        {"an unclosed item without link marker", "{{{A", {{"A", ""}}},
        {"Chinese text and links", "{{{新版发布|||http://example.com/a?b=1}}}", {{"新版发布", "http://example.com/a?b=1"}}},
    };
    for (const auto& c : cases) {
        tnoticeinfo news = parse_notice_news(c.section);
        EXPECT_EQ(items_of(news), c.items) << c.what;
        EXPECT_EQ(news.item_count, static_cast<std::int32_t>(c.items.size())) << c.what;
        // Item numbers start at 1, so 0 means that no item has been chosen yet in a freshly parsed
        // list.
        EXPECT_EQ(news.current_item, 0) << c.what;
    }
}

TEST(notice_parse, a_news_list_keeps_at_most_fifty_items) {
    std::string section;
    // 53 items are offered, three more than a list holds. The first 50 stay in their order and the
    // rest are dropped without an error, so item 51 is out of range although the text had one.
    for (int i = 1; i <= 53; ++i) {
        const std::string n = std::to_string(i);
        section.append("{{{t").append(n).append("|||l").append(n).append("}}}");
    }
    tnoticeinfo news = parse_notice_news(section);
    ASSERT_EQ(news.item_count, 50);
    EXPECT_EQ(news.item(1), (tnoticeinfodata{"t1", "l1"}));
    EXPECT_EQ(news.item(50), (tnoticeinfodata{"t50", "l50"}));
    EXPECT_THROW((void)news.item(51), range_error);
    EXPECT_THROW((void)news.item(0), range_error);
}

TEST(notice_parse, sections_lie_between_their_markers) {
    struct section_case {
        std::string text, name, section;
    };
    // A section starts after "name:" and ends before ":name", and the end is looked for only
    // behind the start. If either marker is missing the result is empty, the same as for a section
    // with nothing in it. When a section occurs twice, the first one counts.
    const section_case cases[] = {
        {"on_ie:http://start/:on_ie", "on_ie", "http://start/"},
        {"x download:a|b|c:download y", "download", "a|b|c"},
        {"on_ie:abc", "on_ie", ""},                       // no end marker
        {"abc:on_ie", "on_ie", ""},                       // no start marker
        {"on_ie::on_ie", "on_ie", ""},
        {":on_ie on_ie:page:on_ie", "on_ie", "page"},     // an end marker before the start does not close it
        {"dlfrom:one:dlfrom dlfrom:two:dlfrom", "dlfrom", "one"},
    };
    for (const auto& c : cases) EXPECT_EQ(notice_section(c.text, c.name), c.section) << c.text;
}

TEST(notice_links, only_web_addresses_with_a_host_may_be_opened) {
    struct link_case {
        std::string link;
        bool openable;
    };
    // A link passes only with the scheme http or https, in any letter case, followed by "//" and a
    // host that is not empty. Blanks, line breaks, NUL bytes and backslashes refuse it wherever
    // they stand; the link is judged as it is and not repaired first.
    const link_case cases[] = {
        {"http://example.com/a?b=1", true},
        {"https://example.com", true},
        {"HTTPS://Example.com/x#y", true},
        {"http://127.0.0.1:8080/n.txt", true},
        {"file:///etc/passwd", false},
        {"FILE:///home/user/.ssh/id_rsa", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html,<script>x</script>", false},
        {"ftp://example.com/a", false},
        {"mailto:a@example.com", false},
        {"smb://server/share", false},
        {"example.com", false},                // no scheme: not guessed
        {"/usr/bin/xterm", false},             // a local path
        {"http:example.com", false},           // no "//": no host
        {"http:///etc/passwd", false},         // empty host
        {"https://", false},
        {" http://example.com", false},        // blanks are not trimmed away into a link
        {"http://exa mple.com", false},
        {"http://example.com/a\\b", false},   // a backslash, which some openers read as a path
        {"http://example.com/\r\nfile:///x", false},  // a line break
        {std::string("http://example.com/") + '\0' + "x", false},
        {"", false},
    };
    for (const link_case& c : cases) EXPECT_EQ(is_openable_notice_link(c.link), c.openable) << c.link;
}

TEST(notice_parse, a_document_is_cut_into_its_sections) {
    const std::string text =
        "on_ie:http://start.example/:on_ie\r\n"
        "download:a.dat,database\\a.dat,3,1|b.dat,save\\b.dat,4,0:download\r\n"
        "21info1:{{{公告一|||http://n/1}}}{{{公告二|||http://n/2}}}:21info1\r\n"
        "21info2:{{{其他|||http://n/3}}}:21info2\r\n"
        "info1:{{{不是本程序的|||x}}}:info1\r\n";
    // The news comes from the sections 21info1 and 21info2. The section info1 at the end has a
    // name that is the tail of 21info1, and its item must not turn up in either list.
    notice_document doc = parse_notice(text);
    EXPECT_EQ(doc.start_page, "http://start.example/");
    // The update list is kept as one raw string; parsing the notice does not split it at "|" or at
    // the commas.
    EXPECT_EQ(doc.update_list, "a.dat,database\\a.dat,3,1|b.dat,save\\b.dat,4,0");
    EXPECT_EQ(doc.download_source, "");  // no dlfrom section
    EXPECT_EQ(items_of(doc.news1),
              (std::vector<tnoticeinfodata>{{"公告一", "http://n/1"}, {"公告二", "http://n/2"}}));
    EXPECT_EQ(items_of(doc.news2), (std::vector<tnoticeinfodata>{{"其他", "http://n/3"}}));
}

// Fills the results with recognisable old values before each test, so that a failed fetch that
// clears them is noticed as well as one that overwrites them.
class notice_fetch : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        notice_start_page = "old page";
        notice_update_list = "old list";
        notice_download_source = "old source";
        notice_news1 = parse_notice_news("{{{old|||o}}}");
        // A newly parsed list has 0 here, so the 1 reveals a list that was parsed again even if
        // its items came out the same.
        notice_news1.current_item = 1;
        notice_news2 = {};
    }
    // Call this after a fetch that must fail: it compares the results with the values from SetUp,
    // including the chosen item.
    void expect_unchanged() const {
        EXPECT_EQ(notice_start_page, "old page");
        EXPECT_EQ(notice_update_list, "old list");
        EXPECT_EQ(notice_download_source, "old source");
        EXPECT_EQ(items_of(notice_news1), (std::vector<tnoticeinfodata>{{"old", "o"}}));
        EXPECT_EQ(notice_news1.current_item, 1);
        EXPECT_EQ(notice_news2.item_count, 0);
    }
    http_test_server server_;
};

TEST_F(notice_fetch, a_served_document_fills_the_results) {
    // 億 is 0x83 0x7C and 亇 0x81 0x7D in GBK: their second bytes look like "|" and "}"
    const std::string text =
        "on_ie:http://start/:on_ie dlfrom:http://files/:dlfrom "
        "21info1:{{{億万|||http://n/億}}}{{{亇|||b}}}:21info1";
    // The document is served in GBK while the expected texts are UTF-8, so the titles match only
    // if the download converts them.
    server_.serve("/notice.txt", answer(200, utf8_to_gbk(text)));
    notice_address = server_.url("/notice.txt");
    EXPECT_TRUE(fetch_notice(notice_startup_timeout_ms));
    EXPECT_EQ(server_.request_count("/notice.txt"), 1);
    EXPECT_EQ(notice_start_page, "http://start/");
    EXPECT_EQ(notice_download_source, "http://files/");
    // Success replaces the results as a whole: the old list gives way to an empty one and is not
    // kept for want of a section.
    EXPECT_EQ(notice_update_list, "");  // the document has no download section
    EXPECT_EQ(items_of(notice_news1),
              (std::vector<tnoticeinfodata>{{"億万", "http://n/億"}, {"亇", "b"}}));
    EXPECT_EQ(notice_news1.current_item, 0);
    EXPECT_EQ(notice_news2.item_count, 0);
}

// What a worker thread runs: the document comes back, no global changes.
TEST_F(notice_fetch, a_download_leaves_the_results_to_its_caller) {
    server_.serve("/notice.txt", answer(200, utf8_to_gbk("on_ie:http://s/:on_ie\r\n21info1:{{{标题|||http://n/1}}}:21info1")));
    // The expected document differs from the old values in the globals, so the unchanged check
    // below would notice any of it being stored there.
    const std::optional<notice_document> doc = download_notice(server_.url("/notice.txt"), 5000);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->start_page, "http://s/");
    EXPECT_EQ(items_of(doc->news1), (std::vector<tnoticeinfodata>{{"标题", "http://n/1"}}));
    expect_unchanged();
    // An empty address and an error status both come back as an empty optional, not as an
    // exception.
    EXPECT_FALSE(download_notice("", 5000).has_value());
    server_.serve("/missing.txt", answer(404, "gone"));
    EXPECT_FALSE(download_notice(server_.url("/missing.txt"), 5000).has_value());
}

TEST_F(notice_fetch, an_empty_address_fetches_nothing) {
    notice_address.clear();
    EXPECT_FALSE(fetch_notice(1000));
    EXPECT_TRUE(server_.requests().empty());
    expect_unchanged();
}

TEST_F(notice_fetch, an_error_status_leaves_the_results) {
    // The body holds a well-formed section on purpose: if the status were ignored, the start page
    // would become "x" and the check would fail.
    server_.serve("/missing.txt", answer(500, "on_ie:x:on_ie"));
    for (std::string path : {"/missing.txt", "/not-served.txt"}) {
        notice_address = server_.url(path);
        EXPECT_FALSE(fetch_notice(5000)) << path;
        expect_unchanged();
    }
    // One request for each of the two addresses, so a failed fetch is not tried again.
    EXPECT_EQ(server_.requests().size(), 2u);
    EXPECT_TRUE(notes_.messages.empty());  // failures are silent
}

TEST_F(notice_fetch, a_document_over_the_size_cap_leaves_the_results) {
    std::string body = "on_ie:x:on_ie";
    // The section takes 13 bytes and the blanks add the full cap, so the body is 13 bytes too
    // long. As the section stands at the front, a body merely cut at the cap would still change
    // the start page; the document has to be refused whole.
    body.append(notice_max_bytes, ' ');
    server_.serve("/big.txt", answer(200, body));
    notice_address = server_.url("/big.txt");
    EXPECT_FALSE(fetch_notice(5000));
    expect_unchanged();
}

TEST_F(notice_fetch, no_server_leaves_the_results) {
    std::string url;
    {
        // The server lives only inside this block and gives up its port at the end, while the
        // address copied from it stays usable. The connection then fails, which is a different
        // path from an error status.
        http_test_server gone;
        url = gone.url("/notice.txt");
    }  // nothing listens on that port any more
    notice_address = url;
    EXPECT_FALSE(fetch_notice(2000));
    expect_unchanged();
}

TEST_F(notice_fetch, a_stalled_server_ends_at_the_time_out) {
    server_.serve("/slow.txt", answer(200, "on_ie:new:on_ie", true));
    notice_address = server_.url("/slow.txt");
    // the request reached the server, which never answers: only the time-out ends the wait
    EXPECT_FALSE(fetch_notice(300));
    EXPECT_EQ(server_.request_count("/slow.txt"), 1);
    expect_unchanged();
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(notice_fetch, the_address_comes_from_the_environment_before_the_settings_file) {
    // The file and the variable use different ports, 1 and 2, so the address shows which source
    // was used. Nothing is fetched here.
    write_bytes("database/notice.ini", "[notice]\r\naddress=http://127.0.0.1:1/notice.txt\r\n");
    ::unsetenv("LUVARO_NOTICE_URL");
    load_notice_address();
    EXPECT_EQ(notice_address, "http://127.0.0.1:1/notice.txt");

    ::setenv("LUVARO_NOTICE_URL", "", 1);  // set but empty: off
    // A variable that is set but empty still wins over the file, which holds an address at this
    // point. This lets a user switch notices off without editing the settings.
    load_notice_address();
    EXPECT_EQ(notice_address, "");
    ::setenv("LUVARO_NOTICE_URL", "http://127.0.0.1:2/n.txt", 1);
    load_notice_address();
    EXPECT_EQ(notice_address, "http://127.0.0.1:2/n.txt");
    ::unsetenv("LUVARO_NOTICE_URL");

    // With both sources gone, loading must empty notice_address, which still holds the value from
    // the environment, and must not keep the earlier address.
    std::filesystem::remove(path("database/notice.ini"));
    load_notice_address();
    EXPECT_EQ(notice_address, "");
}

}  // namespace
}  // namespace luvaro
