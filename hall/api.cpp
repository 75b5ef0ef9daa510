/*
 * Answers the JSON API: taking in runs, showing one run or its demo, and listing the top. A
 * submission passes CheckSubmission first and SubmitRun second, which relies on the name already
 * checked; a new run is stored, then queued for verification. Submission outcomes are counted in
 * the metrics as they are decided, while the read routes count nothing. Hidden runs are answered
 * as if they did not exist, except to someone sending the same demo again.
 */
#include "hall/api.h"

#include <nlohmann/json.hpp>

#include "hall/demo_packing.h"
#include "hall/hall_time.h"
#include "hall/player_name.h"
#include "hall/query_numbers.h"
#include "hall/refusals.h"
#include "platform/demo/demo_format.h"

namespace hall {
namespace {

using nlohmann::json;

// Bytes that are not valid UTF-8 become the replacement character; the default handler would throw
// instead.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

const char* StatusName(RunStatus status) {
    switch (status) {
    case RunStatus::Pending: return "pending";
    case RunStatus::Verified: return "verified";
    case RunStatus::Refused: return "refused";
    }
    // Reached only by a value outside the three named ones.
    return "pending";
}

// Fields that have no meaning yet are sent as null, not left out: score and game_ms until the run
// is verified, reason unless it was refused. A verified_ms of 0 stands for no time and also gives
// null.
json RunJson(const Run& run) {
    const bool verified = run.status == RunStatus::Verified;
    return {{"id", run.id},
            {"name", run.name},
            {"status", StatusName(run.status)},
            {"score", verified ? json(run.score) : json(nullptr)},
            {"reason", run.status == RunStatus::Refused ? json(run.reason) : json(nullptr)},
            {"game_ms", verified ? json(run.game_ms) : json(nullptr)},
            {"submitted", IsoTime(run.submitted_ms)},
            {"verified", run.verified_ms ? json(IsoTime(run.verified_ms)) : json(nullptr)}};
}

// Counting and answering in one place keeps each refused submission in the metrics exactly once.
Response Refuse(HallContext& hall, Outcome outcome, int status, const std::string& line) {
    hall.metrics.Submitted(outcome);
    return ErrorResponse(status, line);
}

// Only the rate limit is the sender's own doing and gives 429; a full queue or a failed store
// gives 503.
Response RetryLater(HallContext& hall, Outcome outcome, const std::string& line, int seconds) {
    Response r = Refuse(hall, outcome, outcome == Outcome::RateLimited ? 429 : 503, line);
    r.headers.emplace_back("Retry-After", std::to_string(seconds));
    return r;
}

}  // namespace

// The order matters: a bad name is refused before hall.rate is asked, so it takes nothing from the
// sender's allowance, and the queue is looked at last.
std::optional<Response> CheckSubmission(HallContext& hall, const Request& request) {
    const std::string* name = request.Query("name");
    if (request.query_too_large || !name || !CheckPlayerName(*name))
        return Refuse(hall, Outcome::BadRequest, 400, refusal::kBadName);
    // Nonzero is the number of seconds to wait, sent on as Retry-After; 0 lets the request pass.
    if (int wait = hall.rate.Take(request.client))
        return RetryLater(hall, Outcome::RateLimited, refusal::kTooManyRequests, wait);
    if (!hall.queue.HasRoom())
        return RetryLater(hall, Outcome::QueueFull, refusal::kQueueFull, kBusyRetrySeconds);
    return std::nullopt;
}

Response SubmitRun(HallContext& hall, Request& request) {
    if (request.body.empty()) return Refuse(hall, Outcome::BadRequest, 400, refusal::kEmptyBody);
    platform::demo::Header header;
    size_t body_at = 0;
    std::string why;
    if (!platform::demo::DecodeHeader(request.body, header, body_at, why))
        return Refuse(hall, Outcome::BadRequest, 400, refusal::kNotADemo);
    NewRun run;
    // Both dereferences rely on CheckSubmission having accepted this same request; without it a
    // missing name would be a null pointer here.
    run.name = *CheckPlayerName(*request.Query("name"));
    run.sha256 = DemoSha256(request.body);
    run.demo_bytes = int64_t(request.body.size());
    run.submitted_ms = NowMs();
    Submission done;
    // A failure to compress and a failure to store get the same answer; the details go to the log
    // only.
    try {
        run.packed_demo = PackDemo(request.body);
        done = hall.store.Submit(run);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvim3-hall: a submission was not stored: %s\n", e.what());
        return RetryLater(hall, Outcome::StoreFailed, refusal::kStoreFailed, kBusyRetrySeconds);
    }
    const std::string location = "/api/runs/" + std::to_string(done.id);
    // Checked before existed, so a hidden run's id and state are not given away.
    if (done.hidden) return Refuse(hall, Outcome::Hidden, 409, refusal::kHidden);
    Response r;
    if (done.existed) {
        hall.metrics.Submitted(Outcome::Duplicate);
        // A demo sent twice is not queued again: the sender gets the first run as it stands now,
        // whatever name came with the second.
        r = GetRun(hall, done.id);
    } else {
        // Queued only after the store has given the run its id.
        hall.queue.Add(done.id);
        hall.metrics.Submitted(Outcome::Accepted);
        r = JsonResponse(202, Dump({{"id", done.id}, {"status", "pending"}}));
    }
    r.headers.emplace_back("Location", location);
    return r;
}

Response GetRun(HallContext& hall, int64_t id) {
    std::optional<Run> run = hall.store.Find(id);
    if (!run || run->hidden) return ErrorResponse(404, refusal::kNoSuchRun);
    return JsonResponse(200, Dump(RunJson(*run)));
}

Response GetRunDemo(HallContext& hall, int64_t id) {
    std::optional<Run> run = hall.store.Find(id);
    // The chain stops at the first empty step: no run, a hidden one, no stored bytes or bytes that
    // do not unpack all end in the same 404.
    std::optional<std::vector<uint8_t>> packed =
        run && !run->hidden ? hall.store.PackedDemo(id) : std::nullopt;
    std::optional<std::vector<uint8_t>> demo = packed ? UnpackDemo(*packed) : std::nullopt;
    if (!demo) return ErrorResponse(404, refusal::kNoSuchRun);
    Response r;
    r.content_type = "application/octet-stream";
    r.body.assign(demo->begin(), demo->end());
    r.headers.emplace_back("Content-Disposition",
                           "attachment; filename=\"kvim3-run-" + std::to_string(id) + ".k3d\"");
    return r;
}

Response GetTop(HallContext& hall, const Request& request) {
    if (request.query_too_large) return ErrorResponse(400, refusal::kBadQuery);
    Period period = Period::All;
    int64_t limit = kDefaultTopRows, offset = 0;
    if (const std::string* p = request.Query("period")) {
        std::optional<Period> parsed = ParsePeriod(*p);
        if (!parsed) return ErrorResponse(400, refusal::kBadPeriod);
        period = *parsed;
    }
    if (const std::string* l = request.Query("limit")) {
        std::optional<int64_t> parsed = ParseNumber(*l, 1, kMostTopRows);
        if (!parsed) return ErrorResponse(400, refusal::kBadLimit);
        limit = *parsed;
    }
    if (const std::string* o = request.Query("offset")) {
        std::optional<int64_t> parsed = ParseNumber(*o, 0, kLargestTopOffset);
        if (!parsed) return ErrorResponse(400, refusal::kBadOffset);
        offset = *parsed;
    }
    std::vector<Run> runs = hall.store.Top(PeriodStartMs(period, NowMs()), int(limit), offset);
    json rows = json::array();
    // Places count on across pages: with offset 20 the first row is place 21.
    int64_t place = offset;
    for (const Run& run : runs)
        rows.push_back({{"place", ++place},
                        {"id", run.id},
                        {"name", run.name},
                        {"score", run.score},
                        {"game_ms", run.game_ms},
                        {"submitted", IsoTime(run.submitted_ms)}});
    return JsonResponse(200, Dump({{"period", PeriodName(period)},
                                   {"limit", limit},
                                   {"offset", offset},
                                   {"runs", rows}}));
}

}  // namespace hall
