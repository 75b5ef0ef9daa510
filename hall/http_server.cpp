/*
 * Runs libmicrohttpd and turns its callbacks into calls on the routes. For one request the library
 * calls Access several times: first with the headers, then with each piece of the body, last with
 * no data, which is when the answer is queued unless one was given earlier; Completed then frees
 * the request's state. Beside this, connections_ records for each connection whether it is inside
 * a request and since when. The library's threads update it, the sweeper cuts connections that
 * pass their deadline, and Stop waits on it, all under mutex_.
 */
#include "hall/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <stdexcept>

#include "hall/hall_limits.h"
#include "hall/refusals.h"

namespace hall {
namespace {

// How often the deadlines are looked at.
constexpr auto kSweepEvery = std::chrono::milliseconds(250);

// Made by the first Access call of a request and deleted by Completed; the library's per-request
// slot holds the only pointer to it.
struct RequestState {
    Request request;
    uint64_t received = 0;
    // Set once an answer is queued, so that later calls for the same request queue no second one.
    bool answered = false;
    bool too_large = false;  // the body went past kLargestBody
};

MHD_Result Queue(MHD_Connection* c, Response r) {
    // The library takes over the file's descriptor and closes it with the response. A body is
    // copied instead, since r is gone when this returns but sending goes on.
    MHD_Response* response = r.file >= 0 ? MHD_create_response_from_fd64(r.file_size, r.file)
                                         : MHD_create_response_from_buffer(
                                               r.body.size(), r.body.data(), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    if (!r.content_type.empty())
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, r.content_type.c_str());
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    for (const auto& [name, value] : r.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    MHD_Result queued = MHD_queue_response(c, unsigned(r.status), response);
    // Drops this function's reference only: a queued response is kept by the library until it is
    // sent.
    MHD_destroy_response(response);
    return queued;
}

MHD_Result CollectQuery(void* cls, MHD_ValueKind, const char* key, size_t key_size,
                        const char* value, size_t value_size) {
    Request& r = *static_cast<Request*>(cls);
    // MHD_NO ends the walk over the arguments, so the flag is how the routes learn that r.query is
    // incomplete. Exactly kMostQueryArguments are kept; the next one sets it.
    if (r.query.size() >= kMostQueryArguments || key_size > kLongestQueryValue ||
        value_size > kLongestQueryValue) {
        r.query_too_large = true;
        return MHD_NO;
    }
    r.query.emplace_back(std::string(key, key_size),
                         value ? std::string(value, value_size) : std::string());
    return MHD_YES;
}

std::string AddressText(const sockaddr* a) {
    char text[INET6_ADDRSTRLEN] = "";
    if (a && a->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
    else if (a && a->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text,
                  sizeof text);
    return text;
}

// The address as inet_ntop writes it, when it is one.
std::optional<std::string> Canonical(std::string text) {
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    in6_addr v6;
    in_addr v4;
    char out[INET6_ADDRSTRLEN];
    // Parsing and printing again gives each address one spelling, whatever the case or zeros it
    // came with, so that texts can be compared. An entry with a port or a name is no address.
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return inet_ntop(AF_INET, &v4, out, sizeof out);
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1)
        return inet_ntop(AF_INET6, &v6, out, sizeof out);
    return std::nullopt;
}

// Compares the address and the port, reading only the part of the storage the family uses. A
// closed descriptor fails getpeername and counts as another peer.
bool SamePeer(int fd, const sockaddr_storage& peer) {
    sockaddr_storage now{};
    socklen_t size = sizeof now;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&now), &size) != 0) return false;
    size_t compared = peer.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    return std::memcmp(&now, &peer, compared) == 0;
}

MHD_Result OnAccess(void* cls, MHD_Connection* c, const char* url, const char* method, const char*,
                    const char* upload, size_t* upload_size, void** state) {
    return static_cast<HttpServer*>(cls)->Access(c, url, method, upload, upload_size, state);
}

void OnCompleted(void* cls, MHD_Connection* c, void** state, MHD_RequestTerminationCode) {
    static_cast<HttpServer*>(cls)->Completed(c, state);
}

void OnConnection(void* cls, MHD_Connection* c, void**, MHD_ConnectionNotificationCode code) {
    static_cast<HttpServer*>(cls)->Connection(c, code);
}

}  // namespace

HttpServer::HttpServer(const ListenOn& listen, Routes& routes)
    : routes_(routes), trust_proxy_(listen.trust_proxy) {
    sockaddr_storage where{};
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&where);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&where);
    if (inet_pton(AF_INET, listen.address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(listen.port);
    } else if (inet_pton(AF_INET6, listen.address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(listen.port);
        flags |= MHD_USE_IPv6;
    } else {
        throw std::runtime_error("--listen: not an IPv4 or IPv6 address");
    }
    // The callbacks can run on the library's threads before this returns, so all they use is set
    // up by then. A failure throws before the sweeper starts, leaving no thread to join.
    daemon_ = MHD_start_daemon(
        flags, listen.port, nullptr, nullptr, &OnAccess, this, MHD_OPTION_SOCK_ADDR, &where,
        MHD_OPTION_CONNECTION_TIMEOUT, kHeaderSeconds, MHD_OPTION_CONNECTION_LIMIT,
        kMostConnections, MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemoryBytes,
        MHD_OPTION_THREAD_POOL_SIZE, kHttpThreads, MHD_OPTION_NOTIFY_COMPLETED, &OnCompleted, this,
        MHD_OPTION_NOTIFY_CONNECTION, &OnConnection, this, MHD_OPTION_END);
    if (!daemon_)
        throw std::runtime_error("cannot listen on " + listen.address + " port " +
                                 std::to_string(listen.port));
    port_ = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT)->port;
    sweeper_ = std::thread([this] { Sweep(); });
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Stop() {
    if (!daemon_) return;
    // Quiescing stops accepting and hands the listening socket to the caller to close; open
    // connections go on.
    MHD_socket listening = MHD_quiesce_daemon(daemon_);
    if (listening != MHD_INVALID_SOCKET) close(listening);
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(kStopGraceSeconds), [&] {
            for (const auto& [c, t] : connections_)
                if (t.in_request) return false;
            return true;
        });
    }
    {
        std::lock_guard lock(mutex_);
        // Set only after the wait, so that the sweeper still enforces the deadlines during the
        // grace time.
        stopping_ = true;
    }
    changed_.notify_all();
    sweeper_.join();
    // Closing the remaining connections runs Completed and Connection, which lock mutex_, so it
    // must not be held here.
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

void HttpServer::Sweep() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        changed_.wait_for(lock, kSweepEvery);
        Clock::time_point now = Clock::now();
        for (auto& [c, t] : connections_) {
            // The library calls Access only once the headers are in, so the time outside a request
            // covers both an idle connection and one still sending its headers.
            auto limit = std::chrono::seconds(t.in_request ? kRequestSeconds : kHeaderSeconds);
            // Shut down, not closed: the library still owns the descriptor, sees the
            // connection end and closes it itself. Should the library have closed it already
            // and the number gone to a new connection, its peer tells them apart.
            if (t.fd >= 0 && now - t.since > limit && SamePeer(t.fd, t.peer)) {
                shutdown(t.fd, SHUT_RDWR);
                // Keeps later passes off this descriptor; the entry stays until the library
                // reports the connection closed.
                t.fd = -1;
            }
        }
    }
}

void HttpServer::Connection(MHD_Connection* c, MHD_ConnectionNotificationCode code) {
    std::lock_guard lock(mutex_);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
        const MHD_ConnectionInfo* peer =
            MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        Tracked t;
        t.fd = info ? info->connect_fd : -1;
        if (peer && peer->client_addr)
            std::memcpy(&t.peer, peer->client_addr,
                        peer->client_addr->sa_family == AF_INET6 ? sizeof(sockaddr_in6)
                                                                 : sizeof(sockaddr_in));
        t.since = Clock::now();
        connections_[c] = t;
    } else {
        connections_.erase(c);
    }
    changed_.notify_all();
}

void HttpServer::Mark(MHD_Connection* c, bool in_request) {
    std::lock_guard lock(mutex_);
    auto it = connections_.find(c);
    if (it == connections_.end()) return;
    it->second.in_request = in_request;
    it->second.since = Clock::now();
    changed_.notify_all();
}

std::string HttpServer::ClientAddress(MHD_Connection* c) const {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    std::string peer = AddressText(info ? info->client_addr : nullptr);
    // Compared as text: trust_proxy_ must be spelled as inet_ntop writes it. From any other peer
    // the header is ignored, since a client can write anything in it.
    if (trust_proxy_.empty() || peer != trust_proxy_) return peer;
    // The proxy appends the address it saw to whatever the client claimed: only the last
    // entry is the proxy's word.
    const char* forwarded = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "X-Forwarded-For");
    if (!forwarded) return peer;
    std::string list = forwarded;
    size_t comma = list.rfind(',');
    // From "a, b" this takes " b"; when that is no address, the proxy's own address stands in.
    return Canonical(comma == std::string::npos ? list : list.substr(comma + 1)).value_or(peer);
}

MHD_Result HttpServer::Access(MHD_Connection* c, const char* url, const char* method,
                              const char* upload, size_t* upload_size, void** state_slot) {
    auto* state = static_cast<RequestState*>(*state_slot);
    if (!state) {
        state = new RequestState;
        *state_slot = state;
        Mark(c, true);
        Request& r = state->request;
        r.method = method;
        r.path = url;
        MHD_get_connection_values_n(c, MHD_GET_ARGUMENT_KIND, &CollectQuery, &r);
        r.client = ClientAddress(c);
        const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Content-Length");
        uint64_t declared = 0;
        // A length past the bound is refused before the body is read. "12x" stops at the x, and
        // "-1" or a number over 64 bits fails to parse: these get the same answer. A body sent
        // without a length is bounded by the count below.
        if (length) {
            auto [end, ec] = std::from_chars(length, length + std::strlen(length), declared);
            if (ec != std::errc() || *end != '\0' || declared > kLargestBody) {
                state->answered = true;
                return Queue(c, routes_.TooLarge());
            }
        }
        if (std::optional<Response> early = routes_.BeforeBody(r)) {
            state->answered = true;
            return Queue(c, std::move(*early));
        }
        return MHD_YES;
    }
    if (*upload_size > 0) {
        // Zero tells the library that the whole piece was taken; bytes left in the count would be
        // offered again.
        size_t size = *upload_size;
        *upload_size = 0;
        if (state->answered) return MHD_YES;
        state->received += size;
        if (state->received > kLargestBody) {
            // The library answers only once the body has ended: the rest is read and
            // dropped (kRequestSeconds bounds a body that never ends).
            state->too_large = true;
            state->request.body.clear();
            state->request.body.shrink_to_fit();
        }
        // Other methods' bodies count toward the bound but are not kept.
        if (!state->too_large && state->request.method == MHD_HTTP_METHOD_POST)
            state->request.body.insert(state->request.body.end(), upload, upload + size);
        return MHD_YES;
    }
    if (state->answered) return MHD_YES;
    state->answered = true;
    return Queue(c, state->too_large ? routes_.TooLarge() : routes_.Answer(state->request));
}

void HttpServer::Completed(MHD_Connection* c, void** state_slot) {
    // The library calls this however the request ended. Mark then starts the wait for the next
    // request on the same connection.
    delete static_cast<RequestState*>(*state_slot);
    *state_slot = nullptr;
    Mark(c, false);
}

}  // namespace hall
