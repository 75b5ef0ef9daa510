/*
 * Turns a playback report into one line of JSON and back; the keys written by EncodeReport must
 * stay the ones DecodeReport asks for.
 */
#include "hall/playback_report.h"

#include <nlohmann/json.hpp>

namespace hall {

std::string EncodeReport(const PlaybackReport& r) {
    nlohmann::json j = {
        {"status", r.status}, {"message", r.message}, {"recorded_ms", r.recorded_ms},
        {"games", r.games},   {"score", r.score},     {"program", r.program}};
    // With the default handler, dump throws on bytes that are not UTF-8; replace puts U+FFFD in
    // their place, so a report with such a message is still sent.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<PlaybackReport> DecodeReport(const std::string& text) {
    try {
        // Malformed JSON, a missing key and a value of the wrong kind each throw a class derived
        // from the exception caught below, so no half-filled report gets out. Extra keys are
        // ignored.
        nlohmann::json j = nlohmann::json::parse(text);
        PlaybackReport r;
        r.status = j.at("status").get<int>();
        r.message = j.at("message").get<std::string>();
        r.recorded_ms = j.at("recorded_ms").get<int64_t>();
        r.games = j.at("games").get<int>();
        r.score = j.at("score").get<int32_t>();
        r.program = j.at("program").get<std::string>();
        return r;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace hall
