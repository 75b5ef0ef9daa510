/*
 * Turns millisecond counts since 1970 into period starts and display texts, and period names into
 * values and back. Nothing reads the machine's time zone: periods come from whole-day arithmetic
 * and calendar fields from gmtime_r.
 */
#include "hall/hall_time.h"

#include <chrono>
#include <ctime>

namespace hall {

constexpr int64_t kDayMs = 24 * 3600 * 1000;

std::optional<Period> ParsePeriod(std::string_view text) {
    if (text == "all") return Period::All;
    if (text == "week") return Period::Week;
    if (text == "day") return Period::Day;
    return std::nullopt;
}

const char* PeriodName(Period period) {
    switch (period) {
    case Period::All: return "all";
    case Period::Week: return "week";
    case Period::Day: return "day";
    }
    return "all";
}

int64_t PeriodStartMs(Period period, int64_t now_ms) {
    // For times from 1970 on, the division gives the day number. On day 20000, (20000 + 3) % 7 is
    // 4, a Friday, so the week starts on day 19996.
    int64_t day = now_ms / kDayMs;
    switch (period) {
    case Period::All: return 0;
    case Period::Day: return day * kDayMs;
    // Day 0 (1970-01-01) was a Thursday, three days after a Monday.
    case Period::Week: return (day - (day + 3) % 7) * kDayMs;
    }
    return 0;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {

std::string Format(int64_t ms, const char* format) {
    std::time_t seconds = std::time_t(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

}  // namespace

std::string IsoTime(int64_t ms) { return Format(ms, "%Y-%m-%dT%H:%M:%SZ"); }
std::string ShortTime(int64_t ms) { return Format(ms, "%Y-%m-%d %H:%M"); }

std::string GameLength(int64_t ms) {
    int64_t seconds = ms / 1000;
    std::string s = std::to_string(seconds % 60);
    // 65000 ms gives 1 and "5", padded to "1:05"; minutes run on past 59.
    return std::to_string(seconds / 60) + ":" + (s.size() < 2 ? "0" : "") + s;
}

}  // namespace hall
