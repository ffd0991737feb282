#pragma once
// A tiny HTTP/1.1 server for tests: listens on 127.0.0.1 on a free port, answers
// each connection on its own thread with the response registered for the
// request's path (404 for any other path) and closes it. One request per
// connection.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace luvaro::test {

struct canned_response {
    int status = 200;
    std::string body;
    std::string content_type = "text/xml";
    std::string location;                  // sent as the Location header when not empty
    std::chrono::milliseconds delay{0};    // waited before the answer is sent
    bool stall = false;                    // read the request, never answer (until the server stops)
    bool send_length = true;               // false: no Content-Length, the body ends when the connection closes

    // Shorthands: server.serve("/a", canned_response::ok(xml).delayed(100ms)).
    static canned_response ok(std::string body) { return with_status(200, std::move(body)); }
    static canned_response with_status(int status, std::string body = {}) {
        canned_response r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
    static canned_response redirect(int status, std::string location) {
        canned_response r;
        r.status = status;
        r.location = std::move(location);
        return r;
    }
    static canned_response stalled() {
        canned_response r;
        r.stall = true;
        return r;
    }
    canned_response delayed(std::chrono::milliseconds d) const {
        canned_response r = *this;
        r.delay = d;
        return r;
    }
    canned_response without_length() const {
        canned_response r = *this;
        r.send_length = false;
        return r;
    }
    canned_response typed(std::string type) const {
        canned_response r = *this;
        r.content_type = std::move(type);
        return r;
    }
};

class http_test_server {
public:
    // Binds and starts listening; throws std::runtime_error when it cannot.
    http_test_server();
    // Stops: stalled and delayed answers end at once, every thread is joined.
    ~http_test_server();
    http_test_server(const http_test_server&) = delete;
    http_test_server& operator=(const http_test_server&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>", no trailing '/'.
    std::string base_url() const;
    // base_url() + path; path begins with '/'.
    std::string url(std::string_view path) const;

    // Registers (or replaces) the answer for path, which is matched exactly
    // against the request target, query included. Safe while requests run.
    void serve(const std::string& path, canned_response response);

    // Request targets received so far, in order of arrival.
    std::vector<std::string> requests() const;
    // How many requests asked for path.
    int request_count(std::string_view path) const;
    // Blocks until at least n requests arrived or the time passed; true when they did.
    bool wait_for_requests(std::size_t n, std::chrono::milliseconds limit) const;

private:
    void accept_loop();
    void answer(int fd);

    int listen_fd_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;  // stop requested, or a request arrived
    bool stopping_ = false;
    std::map<std::string, canned_response, std::less<>> responses_;
    std::vector<std::string> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace luvaro::test
