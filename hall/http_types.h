#pragma once
// A request as the hall's routes see it, and the answer they give.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hall {

struct Request {
    std::string method;
    std::string path;                                        // decoded, without the query
    std::vector<std::pair<std::string, std::string>> query;  // decoded
    bool query_too_large = false;  // more than kMostQueryArguments, or a value too long
    std::string client;            // the client's address
    std::vector<uint8_t> body;     // POST only

    const std::string* Query(std::string_view name) const;
};

struct Response {
    int status = 200;
    std::string content_type;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    int file = -1;  // a file to send instead of `body` (its descriptor is taken)
    uint64_t file_size = 0;
};

// {"error": "line"} with the status.
Response ErrorResponse(int status, const std::string& line);
Response JsonResponse(int status, const std::string& json);

}  // namespace hall
