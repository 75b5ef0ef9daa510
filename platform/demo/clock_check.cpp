#include "platform/demo/clock_check.h"

#include "platform/demo/demo_limits.h"
#include "platform/win32/clock.h"

namespace platform::demo {

namespace {
constexpr int64_t kNsPerMs = 1000000;

std::string Ms(int64_t ns) { return std::to_string(ns / kNsPerMs) + " ms"; }

// The tick counter's reading at a monotonic reading, wrapped as the counter wraps.
uint32_t TicksAt(int64_t ns) { return uint32_t(uint64_t(ns / kNsPerMs)); }

// How far `later` is past `earlier` on the wrapping tick counter, as a signed difference.
int64_t TicksPast(uint32_t later, uint32_t earlier) { return int32_t(later - earlier); }
}  // namespace

std::string ClockCheck::Take(const Record& r) {
    switch (r.kind) {
    case Kind::Nanoseconds: {
        // The difference from the last reading, in kNsUnit: kept in range before it is used.
        int64_t units = ZigZagDecode(r.value);
        constexpr int64_t kMostUnits = kLargestClockReadingNs / kNsUnit;
        if (units > kMostUnits || units < -kMostUnits) return "the clock reads past any machine's";
        return Reading(ReadingNs() + units * kNsUnit);
    }
    case Kind::Ticks: {
        uint32_t ticks = ticks_ + uint32_t(uint64_t(ZigZagDecode(r.value)));
        std::string why = Ticks(ticks);
        if (why.empty()) ticks_ = ticks;
        return why;
    }
    case Kind::TimeOfDay:
        return r.value > UINT32_MAX ? "the time of day is out of range"
                                    : TimeOfDay(uint32_t(r.value));
    default: return "";
    }
}

std::string ClockCheck::Reading(int64_t ns) {
    if (ns < 0 || ns > kLargestClockReadingNs)
        return "the clock reads " + std::to_string(ns) + " ns, past any machine's";
    if (last_ns_ && ns < *last_ns_) return "the clock runs backwards by " + Ms(*last_ns_ - ns);
    if (ticks_since_reading_ && TicksPast(TicksAt(ns), *ticks_since_reading_) < -kTicksSlackMs)
        return "the tick counter runs ahead of the clock by " +
               std::to_string(-TicksPast(TicksAt(ns), *ticks_since_reading_)) + " ms";
    ticks_since_reading_.reset();
    if (time_of_day_before_reading_) {
        time_of_day_ns_ = ns;
        time_of_day_before_reading_ = false;
    }
    if (sleep_until_) {
        // The worst stretch so far that ends here: the sleeps asked less the clock's advance.
        behind_ns_ += *sleep_until_ - ns - kSleepEarlyMs * kNsPerMs;
        if (behind_ns_ < 0) behind_ns_ = 0;
        sleep_until_.reset();
        if (behind_ns_ > kSleepSlackMs * kNsPerMs)
            return "the clock advanced " + Ms(behind_ns_) + " less than the game slept";
    }
    last_ns_ = ns;
    return "";
}

std::string ClockCheck::Ticks(uint32_t ticks) {
    if (last_ns_ && TicksPast(ticks, TicksAt(*last_ns_)) < -kTicksSlackMs)
        return "the tick counter falls behind the clock by " +
               std::to_string(-TicksPast(ticks, TicksAt(*last_ns_))) + " ms";
    ticks_since_reading_ = ticks;
    return "";
}

std::string ClockCheck::TimeOfDay(uint32_t ms) {
    if (ms >= kMsPerDay) return "the time of day reads " + std::to_string(ms) + " ms";
    int64_t now_ns = last_ns_.value_or(0);
    if (last_time_of_day_ && !time_of_day_before_reading_) {
        // How far the time of day ran ahead of the clock since its last reading, on the
        // day's circle: a little below a day is a little behind.
        int64_t ahead =
            (int64_t(ms) - int64_t(*last_time_of_day_) - (now_ns - time_of_day_ns_) / kNsPerMs) %
            kMsPerDay;
        if (ahead < 0) ahead += kMsPerDay;
        if (ahead > kMachineSleepMs && ahead < kMsPerDay - kTimeOfDayBehindMs)
            return "the time of day falls " + std::to_string((kMsPerDay - ahead) / 1000) +
                   " s behind the clock";
    }
    last_time_of_day_ = ms;
    time_of_day_ns_ = now_ns;
    // Read before the clock was: its time is that of the first reading.
    time_of_day_before_reading_ = !last_ns_;
    return "";
}

void ClockCheck::SleptUntil(int64_t ns) {
    if (!sleep_until_ || ns > *sleep_until_) sleep_until_ = ns;
}

}  // namespace platform::demo
