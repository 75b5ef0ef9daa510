#pragma once
// The HTTP front: libmicrohttpd, waiting on every connection with epoll from a few threads,
// with the request bounds of hall_limits.h. It reads each request's line, headers and (for
// POST) body, and hands them to the routes; it refuses a body past kLargestBody itself.
#include <microhttpd.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "hall/http_types.h"

namespace hall {

class Routes {
public:
    virtual ~Routes() = default;
    // Looks at a request before its body is read: an answer now (a refusal), or nothing to go
    // on to read it.
    virtual std::optional<Response> BeforeBody(const Request& request) = 0;
    virtual Response Answer(Request& request) = 0;
    // The answer to a body past kLargestBody.
    virtual Response TooLarge() = 0;
};

struct ListenOn {
    std::string address;      // IPv4 or IPv6
    uint16_t port = 0;        // 0: any free port
    std::string trust_proxy;  // the reverse proxy's address, or empty
};

class HttpServer {
public:
    // Listens at once; throws std::runtime_error when it cannot.
    HttpServer(const ListenOn& listen, Routes& routes);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    uint16_t Port() const { return port_; }
    // Takes no new connection, lets the requests in flight finish (at most
    // kStopGraceSeconds), then closes every connection.
    void Stop();

    // libmicrohttpd's callbacks.
    MHD_Result Access(MHD_Connection* c, const char* url, const char* method, const char* upload,
                      size_t* upload_size, void** state);
    void Completed(MHD_Connection* c, void** state);
    void Connection(MHD_Connection* c, MHD_ConnectionNotificationCode code);

private:
    using Clock = std::chrono::steady_clock;
    // A connection, for the deadlines the library's idle timeout cannot give: a client that
    // sends a byte a second is never idle.
    struct Tracked {
        int fd = -1;
        sockaddr_storage peer{};  // to know the descriptor is still this connection's
        Clock::time_point since;
        bool in_request = false;
    };
    void Sweep();
    std::string ClientAddress(MHD_Connection* c) const;
    void Mark(MHD_Connection* c, bool in_request);

    Routes& routes_;
    std::string trust_proxy_;
    MHD_Daemon* daemon_ = nullptr;
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<MHD_Connection*, Tracked> connections_;
    bool stopping_ = false;
    std::thread sweeper_;
};

}  // namespace hall
