#pragma once
// A small HTTP client over libcurl: plain GET with a time-out and a cap on the
// size of the body. Shared by the notice fetch, the online update and drawsync.
#include <cstddef>
#include <expected>
#include <string>

namespace luvaro {

struct http_options {
    long timeout_ms = 10000;                 // whole request, connection included
    std::size_t max_body_bytes = 1 << 20;    // a longer body fails the request
    bool follow_same_host_redirects = true;  // a redirect to another host fails the request
};

struct http_response {
    long status = 0;   // HTTP status code
    std::string body;  // bytes as received
};

// GET url. A transport failure, a time-out, a body over the cap or a redirect
// to another host gives an error text (for the user, Chinese); an HTTP status
// other than 2xx is returned as a response for the caller to judge.
std::expected<http_response, std::string> http_get(const std::string& url, const http_options& options = {});

}  // namespace luvaro
