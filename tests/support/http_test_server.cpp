/*
 * Serves canned HTTP answers over loopback sockets. An acceptor thread polls the listening socket
 * and starts one thread per connection, which reads the request head, logs its target, looks up
 * the answer and sends it. The mutex guards the stop flag, the answer map and the request log. One
 * condition variable signals both new requests and the stop, so each wait on it tests its own
 * condition.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace luvaro::test {
namespace {

const char* reason_phrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Reads until the end of the request head; empty on error or a head over 64 KiB.
std::string read_head(int fd) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // The 5 seconds apply to each wait for more bytes, not to the whole head.
        if (::poll(&p, 1, 5000) <= 0) return {};
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return {};
        head.append(buffer, static_cast<std::size_t>(n));
        if (head.size() > 65536) return {};
    }
    return head;
}

void send_all(int fd, std::string_view data) {
    while (!data.empty()) {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and by default end the test process.
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the client went away (a body over its cap, a time-out)
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

http_test_server::http_test_server() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_fd_ < 0) throw std::runtime_error("http_test_server: socket");
    int yes = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname then reads the choice back into addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 64) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listen_fd_);
        throw std::runtime_error("http_test_server: bind");
    }
    port_ = ntohs(addr.sin_port);
    // Started last, when nothing after it can throw: destroying a joinable std::thread terminates
    // the program.
    acceptor_ = std::thread([this] { accept_loop(); });
}

http_test_server::~http_test_server() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Wakes the stalled and delayed answers. A thread still waiting for its request head is not
    // woken by this; it ends when its client sends or closes, or when the poll times out.
    changed_.notify_all();
    acceptor_.join();
    // No new connection threads after the acceptor ended.
    for (auto& t : connections_) t.join();
    ::close(listen_fd_);
}

std::string http_test_server::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string http_test_server::url(std::string_view path) const { return base_url() + std::string(path); }

void http_test_server::serve(const std::string& path, canned_response response) {
    std::lock_guard lock(mutex_);
    responses_[path] = std::move(response);
}

std::vector<std::string> http_test_server::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int http_test_server::request_count(std::string_view path) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::ranges::count(requests_, path));
}

bool http_test_server::wait_for_requests(std::size_t n, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so requests that arrived earlier count and may let
    // this return at once.
    return changed_.wait_for(lock, limit, [&] { return requests_.size() >= n; });
}

void http_test_server::accept_loop() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd p{listen_fd_, POLLIN, 0};
        // The short timeout brings the loop back to the stop flag about every 20 ms even when no
        // client connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] {
            answer(fd);
            ::close(fd);
        });
    }
}

void http_test_server::answer(int fd) {
    const std::string head = read_head(fd);
    if (head.empty()) return;
    // Request line: METHOD SP target SP version
    const std::size_t line_end = head.find("\r\n");
    const std::string line = head.substr(0, line_end);
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
    // 4, "/a?x=1". A line without two spaces gives an empty target, which is still logged.
    const std::size_t a = line.find(' ');
    const std::size_t b = line.find(' ', a == std::string::npos ? a : a + 1);
    const std::string target = (a == std::string::npos || b == std::string::npos) ? std::string() : line.substr(a + 1, b - a - 1);

    canned_response r;
    {
        std::unique_lock lock(mutex_);
        // Logged before any answer is sent, so a client holding its answer already finds its
        // request counted.
        requests_.push_back(target);
        auto it = responses_.find(target);
        if (it != responses_.end()) {
            // A copy, because the waits below release the mutex and serve may replace the entry
            // meanwhile.
            r = it->second;
        } else {
            r.status = 404;
            r.body = "not found";
            r.content_type = "text/plain";
        }
        changed_.notify_all();
        if (r.stall) {
            changed_.wait(lock, [this] { return stopping_; });
            return;
        }
        // True means the server is stopping and the answer is dropped; false means the delay has
        // passed and sending goes on.
        if (r.delay.count() > 0 && changed_.wait_for(lock, r.delay, [this] { return stopping_; })) return;
    }

    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + reason_phrase(r.status) + "\r\n";
    out += "Content-Type: " + r.content_type + "\r\n";
    if (r.send_length) out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    if (!r.location.empty()) out += "Location: " + r.location + "\r\n";
    out += "Connection: close\r\n\r\n";
    send_all(fd, out);
    send_all(fd, r.body);
    ::shutdown(fd, SHUT_WR);
}

}  // namespace luvaro::test
