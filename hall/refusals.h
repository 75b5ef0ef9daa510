#pragma once
// Every line the hall answers a refused request with, each named once, its figures taken from
// the limits. None repeats what the client sent: a hostile name or path is never echoed back.
#include <string>

#include "hall/hall_limits.h"

namespace hall::refusal {

inline const std::string kBadName = "name: 1 to " + std::to_string(kLongestName) +
                                    " printable characters after trimming spaces, no control "
                                    "or direction characters";
inline const std::string kEmptyBody = "the body is empty: send the demo's bytes";
inline const std::string kNotADemo = "the body is not a Kvim3 demo";
inline const std::string kTooLarge =
    "the body is larger than the largest demo (" + std::to_string(kLargestBody) + " bytes)";
inline const std::string kTooManyRequests =
    "too many submissions from this address: try again after Retry-After seconds";
inline const std::string kQueueFull =
    "too many runs are waiting for verification: try again after Retry-After seconds";
inline const std::string kStoreFailed =
    "the hall cannot store the run now: try again after Retry-After seconds";
inline const std::string kHidden = "this demo's run was hidden by the hall's operator";
inline const std::string kNoSuchRun = "no such run";
inline const std::string kNotFound = "no such page";
inline const std::string kMethodNotAllowed = "this method is not allowed here";
inline const std::string kBadPeriod = "period: all, week or day";
inline const std::string kBadLimit =
    "limit: a whole number from 1 to " + std::to_string(kMostTopRows);
inline const std::string kBadOffset =
    "offset: a whole number from 0 to " + std::to_string(kLargestTopOffset);
inline const std::string kBadQuery = "the query has too many or too long arguments";

}  // namespace hall::refusal
