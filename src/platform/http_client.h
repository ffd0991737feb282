#pragma once
// A small HTTP client over libcurl: plain GET with a time-out and a cap on the
// size of the body. Shared by the notice fetch, the online update and drawsync.
// libcurl is opened on the first request, not linked.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// The error texts http_get gives, so callers and tests can tell them apart.
namespace http_errors {
inline constexpr std::string_view connection = "无法连接服务器";
inline constexpr std::string_view timeout = "连接服务器超时";
inline constexpr std::string_view too_large = "服务器返回的数据过大";
inline constexpr std::string_view other_host = "服务器转向了其他网站";
inline constexpr std::string_view too_many_redirects = "服务器转向次数过多";
inline constexpr std::string_view bad_address = "网址无效";
inline constexpr std::string_view stopped = "下载已停止";
inline constexpr std::string_view no_library = "无法加载网络库 libcurl，不能连接服务器";
}  // namespace http_errors

struct http_options {
    long timeout_ms = 10000;                 // whole request, connection included
    std::size_t max_body_bytes = 1 << 20;    // a longer body fails the request
    bool follow_same_host_redirects = true;  // a redirect to another host fails the request
};

// Called now and then on the requesting thread with the bytes received and
// expected (0 while unknown); returning false stops the request.
using http_progress = std::function<bool(std::uint64_t received, std::uint64_t expected)>;

struct http_response {
    long status = 0;   // HTTP status code
    std::string body;  // bytes as received
};

// GET url (http or https). At most five redirects to the same host name are
// followed, all within the one time-out. A transport failure, a time-out, a
// body over the cap or a redirect to another host gives one of the error texts
// above (for the user, Chinese); an HTTP status other than 2xx is returned as a
// response for the caller to judge. Safe to call from several threads at once.
std::expected<http_response, std::string> http_get(const std::string& url, const http_options& options = {});
// The same with progress reports; a stop gives http_errors::stopped.
std::expected<http_response, std::string> http_get(const std::string& url, const http_options& options,
                                                   const http_progress& progress);

namespace detail {
// Tests only: the library names the next request tries to open, in order (an
// empty list restores the usual ones). The library in use is set aside.
void use_curl_library_names(std::vector<std::string> names);
}  // namespace detail

}  // namespace luvaro
