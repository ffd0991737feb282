#include "platform/http_client.h"

// Only libcurl's declarations: the library itself is opened on the first
// request, so that the program does not load it (and what it pulls in: TLS,
// Kerberos, LDAP...) at start-up.
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace luvaro {
namespace {

// The few libcurl functions used here, resolved from the opened library.
struct curl_api {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_free) free = nullptr;
};

// The names libcurl 7/8 goes by: the default build, then Debian's other TLS flavours.
std::vector<std::string> default_curl_names() {
    return {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl-nss.so.4"};
}

struct curl_loader {
    std::mutex mutex;
    std::vector<std::string> names = default_curl_names();
    bool tried = false;
    // Set when a library opened, all its functions were found and its global
    // set-up succeeded; never freed, the library is never closed (a request may
    // still run on a worker thread while the program ends).
    const curl_api* api = nullptr;
    bool opened = false;  // a library with every function opened (its set-up may have failed)
};

// Never destroyed: a worker thread may still start a request while the program ends.
curl_loader& loader() {
    static auto* instance = new curl_loader;
    return *instance;
}

template <typename F>
bool resolve(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(::dlsym(library, name));
    return out != nullptr;
}

// Opens the first library of the list that has every function; tried once.
// libcurl's global set-up is not thread-safe on every build: it runs here,
// under the lock, before the first request of any thread.
void load(curl_loader& l) {
    l.tried = true;
    for (const std::string& name : l.names) {
        void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) continue;
        auto api = std::make_unique<curl_api>();
        const bool complete = resolve(library, "curl_global_init", api->global_init) &&
                              resolve(library, "curl_easy_init", api->easy_init) &&
                              resolve(library, "curl_easy_setopt", api->easy_setopt) &&
                              resolve(library, "curl_easy_perform", api->easy_perform) &&
                              resolve(library, "curl_easy_getinfo", api->easy_getinfo) &&
                              resolve(library, "curl_easy_cleanup", api->easy_cleanup) &&
                              resolve(library, "curl_url", api->url) &&
                              resolve(library, "curl_url_set", api->url_set) &&
                              resolve(library, "curl_url_get", api->url_get) &&
                              resolve(library, "curl_url_cleanup", api->url_cleanup) &&
                              resolve(library, "curl_free", api->free);
        if (!complete) {
            ::dlclose(library);
            continue;
        }
        l.opened = true;
        if (api->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return;
        l.api = api.release();
        return;
    }
}

// libcurl's functions, or the error text of the request when it cannot be used.
std::expected<const curl_api*, std::string> curl() {
    curl_loader& l = loader();
    std::lock_guard lock(l.mutex);
    if (!l.tried) load(l);
    if (l.api != nullptr) return l.api;
    return std::unexpected(std::string(l.opened ? http_errors::connection : http_errors::no_library));
}

struct easy_deleter {
    const curl_api* api;
    void operator()(CURL* h) const { api->easy_cleanup(h); }
};
using easy_handle = std::unique_ptr<CURL, easy_deleter>;

struct url_deleter {
    const curl_api* api;
    void operator()(CURLU* u) const { api->url_cleanup(u); }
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
std::string host_of(const curl_api& api, const std::string& url) {
    std::unique_ptr<CURLU, url_deleter> u(api.url(), url_deleter{&api});
    if (!u || api.url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
    char* host = nullptr;
    if (api.url_get(u.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || host == nullptr) return {};
    std::string result(host);
    api.free(host);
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
    const auto loaded = curl();
    if (!loaded) return std::unexpected(loaded.error());
    const curl_api& api = **loaded;
    const std::string first_host = host_of(api, url);
    if (first_host.empty()) return std::unexpected(std::string(http_errors::bad_address));

    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(std::max(1L, options.timeout_ms));
    const std::string no_proxy = no_proxy_list();
    std::string current = url;

    for (int hop = 0;; ++hop) {
        const long left_ms = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count());
        if (left_ms <= 0) return std::unexpected(std::string(http_errors::timeout));

        easy_handle h(api.easy_init(), easy_deleter{&api});
        if (!h) return std::unexpected(std::string(http_errors::connection));

        http_response response;
        body_sink sink{&response.body, options.max_body_bytes};
        CURL* c = h.get();
        api.easy_setopt(c, CURLOPT_URL, current.c_str());
        api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM: requests run on worker threads
        api.easy_setopt(c, CURLOPT_TIMEOUT_MS, left_ms);
        api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, left_ms);
        api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // followed below, host checked first
        api.easy_setopt(c, CURLOPT_NOPROXY, no_proxy.c_str());
        api.easy_setopt(c, CURLOPT_USERAGENT, "Luvaro");
        api.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body_bytes));
        api.easy_setopt(c, CURLOPT_WRITEFUNCTION, write_body);
        api.easy_setopt(c, CURLOPT_WRITEDATA, &sink);
        if (progress) {
            api.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
            api.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, report_progress);
            api.easy_setopt(c, CURLOPT_XFERINFODATA, &progress);
        }

        const CURLcode rc = api.easy_perform(c);
        if (rc != CURLE_OK) {
            if (sink.over_cap || rc == CURLE_FILESIZE_EXCEEDED)
                return std::unexpected(std::string(http_errors::too_large));
            if (rc == CURLE_ABORTED_BY_CALLBACK) return std::unexpected(std::string(http_errors::stopped));
            if (rc == CURLE_OPERATION_TIMEDOUT) return std::unexpected(std::string(http_errors::timeout));
            if (rc == CURLE_URL_MALFORMAT || rc == CURLE_UNSUPPORTED_PROTOCOL)
                return std::unexpected(std::string(http_errors::bad_address));
            return std::unexpected(std::string(http_errors::connection));
        }
        api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);

        if (!options.follow_same_host_redirects || !is_redirect(response.status)) return response;

        char* location = nullptr;
        api.easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
        if (location == nullptr) return response;  // a redirect without a target: the caller judges it
        std::string next(location);
        if (host_of(api, next) != first_host) return std::unexpected(std::string(http_errors::other_host));
        if (hop + 1 > max_redirects) return std::unexpected(std::string(http_errors::too_many_redirects));
        current = std::move(next);
    }
}

namespace detail {

void use_curl_library_names(std::vector<std::string> names) {
    curl_loader& l = loader();
    std::lock_guard lock(l.mutex);
    l.names = names.empty() ? default_curl_names() : std::move(names);
    l.tried = false;
    l.opened = false;
    l.api = nullptr;  // a library already opened stays open, unused
}

}  // namespace detail

}  // namespace luvaro
