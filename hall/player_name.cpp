#include "hall/player_name.h"

#include <cstdint>

#include "hall/hall_limits.h"

namespace hall {
namespace {

// Decodes one UTF-8 character at `i`, refusing overlong forms, surrogates and values past
// U+10FFFF; -1 when the bytes are not UTF-8.
int32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t b0 = byte(i);
    int length = b0 < 0x80           ? 1
                 : (b0 >> 5) == 0x6  ? 2
                 : (b0 >> 4) == 0xE  ? 3
                 : (b0 >> 3) == 0x1E ? 4
                                     : 0;
    if (length == 0 || i + length > s.size()) return -1;
    int32_t cp = length == 1 ? b0 : b0 & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr int32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += length;
    return cp;
}

struct Range {
    int32_t first, last;
};
// Code points that show nothing of their own or change how the text around them shows.
constexpr Range kRefused[] = {
    {0x0000, 0x001F},     // C0 controls
    {0x007F, 0x009F},     // DEL and C1 controls
    {0x00AD, 0x00AD},     // soft hyphen
    {0x061C, 0x061C},     // Arabic letter mark
    {0x180E, 0x180E},     // Mongolian vowel separator
    {0x200B, 0x200F},     // zero-width characters, left-to-right and right-to-left marks
    {0x2028, 0x202E},     // line and paragraph separators, embeddings and overrides
    {0x2060, 0x206F},     // word joiner, invisible operators, isolates, deprecated formats
    {0xD800, 0xF8FF},     // surrogates and private use
    {0xFDD0, 0xFDEF},     // non-characters
    {0xFEFF, 0xFEFF},     // byte order mark
    {0xFFF0, 0xFFFB},     // specials and interlinear annotation
    {0xE0000, 0xE007F},   // tags
    {0xF0000, 0x10FFFF},  // supplementary private use
};

bool Refused(int32_t cp) {
    if ((cp & 0xFFFE) == 0xFFFE) return true;  // U+xxFFFE and U+xxFFFF: non-characters
    for (const Range& r : kRefused)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

}  // namespace

std::optional<std::string> CheckPlayerName(std::string_view raw) {
    size_t first = raw.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view name = raw.substr(first, raw.find_last_not_of(' ') - first + 1);
    size_t characters = 0;
    for (size_t i = 0; i < name.size();) {
        int32_t cp = NextCodePoint(name, i);
        if (cp < 0 || Refused(cp) || ++characters > kLongestName) return std::nullopt;
    }
    return std::string(name);
}

}  // namespace hall
