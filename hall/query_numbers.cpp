/*
 * Reads a decimal number strictly, refusing anything but digits before converting it.
 */
#include "hall/query_numbers.h"

#include <charconv>

namespace hall {

std::optional<int64_t> ParseNumber(std::string_view text, int64_t smallest, int64_t largest) {
    // Eighteen digits reach at most 999999999999999999, which fits in int64_t, so from_chars below
    // cannot overflow and its result needs no check.
    if (text.empty() || text.size() > 18) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < smallest || value > largest) return std::nullopt;
    return value;
}

}  // namespace hall
