/*
 * Looks up query arguments and builds JSON answers; ErrorResponse leaves the quoting of its line
 * to the JSON library.
 */
#include "hall/http_types.h"

#include <nlohmann/json.hpp>

namespace hall {

const std::string* Request::Query(std::string_view name) const {
    // The first of repeated names wins.
    for (const auto& [key, value] : query)
        if (key == name) return &value;
    return nullptr;
}

Response ErrorResponse(int status, const std::string& line) {
    return JsonResponse(status, nlohmann::json{{"error", line}}.dump());
}

Response JsonResponse(int status, const std::string& json) {
    Response r;
    r.status = status;
    r.content_type = "application/json";
    r.body = json + "\n";
    return r;
}

}  // namespace hall
