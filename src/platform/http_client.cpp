#include "platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>

namespace luvaro {
namespace {

// libcurl's global set-up is not thread-safe on every build; do it once, before
// the first request of any thread. It is never undone: a request may still run
// on a worker thread while the program ends.
bool curl_ready() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

struct easy_deleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using easy_handle = std::unique_ptr<CURL, easy_deleter>;

struct url_deleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

struct body_sink {
    std::string* body;
    std::size_t cap;
    bool over_cap = false;
};

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<body_sink*>(user);
    std::size_t n = size * count;
    if (sink->body->size() + n > sink->cap) {
        sink->over_cap = true;
        return 0;  // makes libcurl stop with CURLE_WRITE_ERROR
    }
    sink->body->append(data, n);
    return n;
}

int report_progress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
    const auto* progress = static_cast<const http_progress*>(user);
    const bool go_on = (*progress)(static_cast<std::uint64_t>(std::max<curl_off_t>(received, 0)),
                                          static_cast<std::uint64_t>(std::max<curl_off_t>(expected, 0)));
    return go_on ? 0 : 1;  // non-zero makes libcurl stop with CURLE_ABORTED_BY_CALLBACK
}

// Lower-case host name of an absolute URL; empty when it has none.
std::string host_of(const std::string& url) {
    std::unique_ptr<CURLU, url_deleter> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
    char* host = nullptr;
    if (curl_url_get(u.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || host == nullptr) return {};
    std::string result(host);
    curl_free(host);
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// The loopback interface never goes through a proxy, whatever the environment
// says; the user's own exceptions are kept.
std::string no_proxy_list() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') {
            list += ',';
            list += v;
            break;
        }
    }
    return list;
}

bool is_redirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

constexpr int max_redirects = 5;

}  // namespace

std::expected<http_response, std::string> http_get(const std::string& url, const http_options& options) {
    return http_get(url, options, http_progress{});
}

std::expected<http_response, std::string> http_get(const std::string& url, const http_options& options,
                                                   const http_progress& progress) {
    if (!curl_ready()) return std::unexpected(std::string(http_errors::connection));
    const std::string first_host = host_of(url);
    if (first_host.empty()) return std::unexpected(std::string(http_errors::bad_address));

    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(std::max(1L, options.timeout_ms));
    const std::string no_proxy = no_proxy_list();
    std::string current = url;

    for (int hop = 0;; ++hop) {
        const long left_ms = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count());
        if (left_ms <= 0) return std::unexpected(std::string(http_errors::timeout));

        easy_handle h(curl_easy_init());
        if (!h) return std::unexpected(std::string(http_errors::connection));

        http_response response;
        body_sink sink{&response.body, options.max_body_bytes};
        CURL* c = h.get();
        curl_easy_setopt(c, CURLOPT_URL, current.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM: requests run on worker threads
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, left_ms);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, left_ms);
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // followed below, host checked first
        curl_easy_setopt(c, CURLOPT_NOPROXY, no_proxy.c_str());
        curl_easy_setopt(c, CURLOPT_USERAGENT, "Luvaro");
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body_bytes));
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write_body);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
        if (progress) {
            curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, report_progress);
            curl_easy_setopt(c, CURLOPT_XFERINFODATA, &progress);
        }

        const CURLcode rc = curl_easy_perform(c);
        if (rc != CURLE_OK) {
            if (sink.over_cap || rc == CURLE_FILESIZE_EXCEEDED)
                return std::unexpected(std::string(http_errors::too_large));
            if (rc == CURLE_ABORTED_BY_CALLBACK) return std::unexpected(std::string(http_errors::stopped));
            if (rc == CURLE_OPERATION_TIMEDOUT) return std::unexpected(std::string(http_errors::timeout));
            if (rc == CURLE_URL_MALFORMAT || rc == CURLE_UNSUPPORTED_PROTOCOL)
                return std::unexpected(std::string(http_errors::bad_address));
            return std::unexpected(std::string(http_errors::connection));
        }
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);

        if (!options.follow_same_host_redirects || !is_redirect(response.status)) return response;

        char* location = nullptr;
        curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
        if (location == nullptr) return response;  // a redirect without a target: the caller judges it
        std::string next(location);
        if (host_of(next) != first_host) return std::unexpected(std::string(http_errors::other_host));
        if (hop + 1 > max_redirects) return std::unexpected(std::string(http_errors::too_many_redirects));
        current = std::move(next);
    }
}

}  // namespace luvaro
