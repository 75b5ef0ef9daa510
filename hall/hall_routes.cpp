/*
 * Maps a request's method and path to the function that answers it. BeforeBody answers everything
 * that needs no body; an empty result means a submission passed its first checks and goes on to
 * Answer with its body. TooLarge is the answer for a body over the limit. Route tries the paths in
 * order, the first match wins, and a store failure in any of them becomes a 503.
 */
#include "hall/hall_routes.h"

#include <string_view>

#include "hall/api.h"
#include "hall/pages.h"
#include "hall/query_numbers.h"
#include "hall/refusals.h"
#include "hall/site_files.h"

namespace hall {
namespace {

constexpr std::string_view kSubmitPath = "/api/runs";
// The largest run id a path may name: SQLite's row ids are 63-bit.
constexpr int64_t kLargestId = INT64_MAX;

// HEAD takes the same path as GET and gets the same Response, body included.
bool IsRead(const std::string& method) { return method == "GET" || method == "HEAD"; }

Response NotAllowed(const char* allow) {
    Response r = ErrorResponse(405, refusal::kMethodNotAllowed);
    r.headers.emplace_back("Allow", allow);
    return r;
}

// The id in "/prefix/ID" or "/prefix/ID/suffix" ('suffix' empty for none).
std::optional<int64_t> IdIn(std::string_view path, std::string_view prefix,
                            std::string_view suffix) {
    // The length test catches a prefix and suffix that share a slash: "/api/runs/demo" has 14
    // characters, passes both other tests, and would make the length below 14 - 10 - 5, which
    // wraps around.
    if (!path.starts_with(prefix) || !path.ends_with(suffix) ||
        path.size() < prefix.size() + suffix.size())
        return std::nullopt;
    // "/api/runs/7/demo" has 16 characters, so 16 - 10 - 5 leaves the one character "7".
    std::string_view id = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    return ParseNumber(id, 1, kLargestId);
}

Response Plain(const std::string& type, std::string body) {
    Response r;
    r.content_type = type;
    r.body = std::move(body);
    return r;
}

}  // namespace

std::optional<Response> HallRoutes::BeforeBody(const Request& request) {
    // Any other method on the submit path goes to Route, which answers it with 405.
    if (request.path != kSubmitPath || request.method != "POST") return Route(request);
    try {
        return CheckSubmission(hall_, request);
    } catch (const StoreError&) {
        return ErrorResponse(503, refusal::kStoreFailed);
    }
}

// Valid only after BeforeBody returned nothing for this request, since SubmitRun takes the name as
// checked.
Response HallRoutes::Answer(Request& request) { return SubmitRun(hall_, request); }

Response HallRoutes::TooLarge() {
    // Such a request never reaches SubmitRun, so it is counted here.
    hall_.metrics.Submitted(Outcome::TooLarge);
    return ErrorResponse(413, refusal::kTooLarge);
}

Response HallRoutes::Route(const Request& request) try {
    const std::string& path = request.path;
    if (path == kSubmitPath) return NotAllowed("POST");
    const bool read = IsRead(request.method);
    if (path == "/healthz") return read ? Plain("text/plain", "ok\n") : NotAllowed("GET, HEAD");
    if (path == "/metrics")
        return read ? Plain("text/plain; version=0.0.4",
                            hall_.metrics.Text(hall_.queue.Waiting(), hall_.store.Count()))
                    : NotAllowed("GET, HEAD");
    if (path == "/") return read ? HallPage(hall_) : NotAllowed("GET, HEAD");
    if (path == "/hall.css") return read ? StyleSheet() : NotAllowed("GET, HEAD");
    if (path == "/api/top") return read ? GetTop(hall_, request) : NotAllowed("GET, HEAD");
    if (std::optional<int64_t> id = IdIn(path, "/api/runs/", ""))
        return read ? GetRun(hall_, *id) : NotAllowed("GET, HEAD");
    if (std::optional<int64_t> id = IdIn(path, "/api/runs/", "/demo"))
        return read ? GetRunDemo(hall_, *id) : NotAllowed("GET, HEAD");
    if (std::optional<int64_t> id = IdIn(path, "/runs/", ""))
        return read ? RunPage(hall_, *id) : NotAllowed("GET, HEAD");
    // With no site folder these paths fall through to the plain 404.
    if (!hall_.site_dir.empty() && (path == "/play" || path.starts_with("/play/"))) {
        if (!read) return NotAllowed("GET, HEAD");
        // Redirected because relative links in the page resolve against "/play/"; from "/play"
        // they would point at the root.
        if (path == "/play") {
            Response r = Plain("text/plain", "/play/\n");
            r.status = 301;
            r.headers.emplace_back("Location", "/play/");
            return r;
        }
        // 6 is the length of "/play/", so "/play/" itself asks for the empty name.
        return SiteFile(hall_.site_dir, path.substr(6));
    }
    // Reached by ids that did not parse, such as 0, with any method.
    if (path.starts_with("/api/runs/")) return ErrorResponse(404, refusal::kNoSuchRun);
    return ErrorResponse(404, refusal::kNotFound);
} catch (const StoreError& e) {
    std::fprintf(stderr, "kvim3-hall: %s\n", e.what());
    Response r = ErrorResponse(503, refusal::kStoreFailed);
    r.headers.emplace_back("Retry-After", std::to_string(kBusyRetrySeconds));
    return r;
}

}  // namespace hall
