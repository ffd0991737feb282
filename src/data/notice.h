#pragma once
// The notice text: one GBK document fetched from the notice service at
// start-up and cut into named sections (start page, update list, download
// source and two news lists for the ticker).
//
// A section N is the text between "N:" and the next ":N". The program's own
// news sections carry its notice number in front ("21info1:" .. ":21info1");
// each news item is written "{{{" title "|||" link "}}}".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace luvaro {

inline constexpr std::string_view notice_number = "21";
inline constexpr std::int32_t notice_max_items = 50;
inline constexpr long notice_startup_timeout_ms = 15000;
inline constexpr std::size_t notice_max_bytes = 1 << 20;  // a longer document is refused

struct tnoticeinfodata {
    std::string title;
    std::string link;

    bool operator==(const tnoticeinfodata&) const = default;
};

struct tnoticeinfo {
    std::int32_t item_count = 0;
    std::int32_t current_item = 0;  // the ticker's position, 0 after each fetch
    std::array<tnoticeinfodata, notice_max_items + 1> items{};  // [1..item_count]; slot 0 unused

    // Item i (1..item_count); another i is a range error.
    const tnoticeinfodata& item(std::int32_t i) const;
};

// Everything one notice document carries, UTF-8.
struct notice_document {
    std::string start_page;       // section on_ie
    std::string update_list;      // section download: entries separated by "|"
    std::string download_source;  // section dlfrom
    tnoticeinfo news1;            // section 21info1
    tnoticeinfo news2;            // section 21info2
};

// The text strictly between the first "name:" and the first ":name" after it;
// empty when either marker is missing.
std::string notice_section(std::string_view text, std::string_view name);

// The news items of one section text: at most 50; an item without its closing
// "}}}" is counted with its title and no link and ends the list.
tnoticeinfo parse_notice_news(std::string_view section);

// Whether a link taken from the notice text may be opened: only an absolute
// http:// or https:// address with a host, and nothing in it that is blank or
// a control character. The notice comes from the network, so a file:,
// javascript: or any other scheme (and an address without one) is refused.
bool is_openable_notice_link(std::string_view link);

// Cuts a decoded (UTF-8) notice document into its sections.
notice_document parse_notice(std::string_view text);

// GETs the document at address with the given time-out (one that is not
// positive counts as the start-up one) and cuts it; nothing when the address
// is empty or the fetch fails (no connection, time-out, error status, a
// document over the size cap). Touches no global: safe on a worker thread.
std::optional<notice_document> download_notice(const std::string& address, long timeout_ms);

// Stores a fetched document's sections in notice_start_page,
// notice_update_list, notice_download_source, notice_news1 and notice_news2
// (user-interface thread).
void store_notice(notice_document doc);

// GETs the document at notice_address with the given time-out and, when it
// arrives with a 2xx status, decodes it from GBK and stores its sections in
// notice_start_page, notice_update_list, notice_download_source, notice_news1
// and notice_news2 (download_notice, then store_notice, on the calling
// thread). An empty address fetches nothing; any failure is silent and leaves
// every result as it was. Returns whether the results were replaced.
bool fetch_notice(long timeout_ms);

// Sets notice_address from the environment variable LUVARO_NOTICE_URL when it
// is set (empty turns the fetch off), else from "address" of section "notice"
// in database/notice.ini; nothing there leaves it empty.
void load_notice_address();

}  // namespace luvaro
