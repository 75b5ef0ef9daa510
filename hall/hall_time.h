#pragma once
// Time as the hall counts and shows it, in UTC: the tables' periods, all time, this week (from
// Monday 00:00) and today (from 00:00), and the texts of dates and game lengths.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hall {

enum class Period { All, Week, Day };

std::optional<Period> ParsePeriod(std::string_view text);
const char* PeriodName(Period period);
// The first millisecond of the period that holds `now_ms`; 0 for all time.
int64_t PeriodStartMs(Period period, int64_t now_ms);

int64_t NowMs();
// "2025-06-01T14:03:07Z"
std::string IsoTime(int64_t ms);
// "2025-06-01 14:03"
std::string ShortTime(int64_t ms);
// "1:30"
std::string GameLength(int64_t ms);

}  // namespace hall
