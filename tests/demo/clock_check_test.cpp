// Which clock readings a real run could have taken: honest runs of every kind pass (a page
// whose waits catch up, ticks across their wrap, midnight, a machine that slept), forged ones
// are named.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/demo/clock_check.h"

using platform::demo::ClockCheck;

namespace {

// Nanoseconds in a millisecond.
constexpr int64_t kMs = 1000000;

// One reading or sleep, in the order the game took it.
struct Step {
    enum Kind { Reading, Ticks, TimeOfDay, Sleep } kind;
    int64_t value;  // ns for Reading and Sleep (until), ms for Ticks and TimeOfDay
};

// Frames as the game takes them: a reading, a sleep of 15 ms from it, then the reading after
// the sleep `slept(frame)` later; the tick counter read with each.
std::vector<Step> Frames(int64_t start_ns, int frames, int64_t (*slept)(int)) {
    std::vector<Step> steps;
    int64_t ns = start_ns;
    // Each frame adds three steps, so frame f has its reading at index 3f, its ticks at 3f + 1 and
    // its sleep at 3f + 2. The forged cases work out the expected index from this.
    for (int f = 0; f < frames; ++f) {
        steps.push_back({Step::Reading, ns});
        // The cast to 32 bits makes the counter wrap as a real one does. In a run that starts 1000
        // ms before the wrap with frames of 16 ms, frame 63 is 8 ms past it and reads 8.
        steps.push_back({Step::Ticks, int64_t(uint32_t(uint64_t(ns / kMs)))});
        // The sleep's target is 15 ms after the reading, whatever slept returns. A slept of 16 ms
        // thus wakes 1 ms late, and one of 13 ms wakes 2 ms early.
        steps.push_back({Step::Sleep, ns + 15 * kMs});
        ns += slept(f);
    }
    steps.push_back({Step::Reading, ns});
    return steps;
}

// The first step found implausible and why, or -1.
std::pair<int, std::string> Check(const std::vector<Step>& steps) {
    // A single checker sees the whole sequence, since it judges a step against the ones before it.
    ClockCheck check;
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string why;
        switch (steps[i].kind) {
        case Step::Reading: why = check.Reading(steps[i].value); break;
        case Step::Ticks: why = check.Ticks(uint32_t(steps[i].value)); break;
        case Step::TimeOfDay: why = check.TimeOfDay(uint32_t(steps[i].value)); break;
        // A sleep yields no verdict here; a clock that falls short of it can be named only at a
        // later step.
        case Step::Sleep: check.SleptUntil(steps[i].value); break;
        }
        if (!why.empty()) return {int(i), why};
    }
    return {-1, ""};
}

std::vector<Step> Joined(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(ClockCheck, HonestRunsPass) {
    // One hour of uptime, in nanoseconds.
    const int64_t uptime = int64_t(3600) * 1000 * kMs;
    // The early-waking run falls short by 4/7 ms a frame on average, over 3 s in all, so the
    // checker's allowance has to grow with the number of sleeps. The catching-up run has one wait
    // of 96 ms and nine of 6 ms in every ten, which is 150 ms and exactly the ten sleeps of 15 ms.
    // The last run shows that the time of day may move 8 hours further than the clock without
    // being called forged.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } honest[] = {
        {"a desktop: each sleep a little over", Frames(uptime, 6000, [](int) { return 16 * kMs; })},
        {"Windows: each sleep woken early, within a millisecond",
         Frames(uptime, 6000, [](int f) { return 14 * kMs + (f % 7) * kMs / 7; })},
        {"a page catching up: late waits, then short ones",
         Frames(0, 6000, [](int f) { return (f % 10 == 0 ? 96 : 6) * kMs; })},
        {"a busy machine: frames of 200 ms", Frames(uptime, 100, [](int) { return 200 * kMs; })},
        {"the tick counter across its wrap, after 49.7 days",
         Frames((int64_t(1) << 32) * kMs - 1000 * kMs, 200, [](int) { return 16 * kMs; })},
        {"the time of day read before the clock, on a machine up for a month",
         Joined(
             {{Step::TimeOfDay, 8 * 3600 * 1000}},
             Joined(Frames(int64_t(30) * 24 * 3600 * 1000 * kMs, 300, [](int) { return 16 * kMs; }),
                    {{Step::TimeOfDay, 8 * 3600 * 1000 + 4800}}))},
        {"the time of day across midnight",
         Joined({{Step::Reading, uptime}, {Step::TimeOfDay, 86400000 - 1000}},
                {{Step::Reading, uptime + 3000 * kMs}, {Step::TimeOfDay, 2000}})},
        {"a machine that slept 8 hours between two games",
         Joined({{Step::Reading, uptime}, {Step::TimeOfDay, 1000}},
                {{Step::Reading, uptime + 3000 * kMs}, {Step::TimeOfDay, 8 * 3600 * 1000 + 4000}})},
    };
    for (const auto& run : honest) {
        auto [at, why] = Check(run.steps);
        EXPECT_EQ(at, -1) << run.name << ": " << why;
    }
}

TEST(ClockCheck, ForgedClocksAreNamed) {
    const int64_t uptime = int64_t(3600) * 1000 * kMs;
    // In the first case each sleep of 15 ms counts as 14 after a millisecond's grace, so 18 sleeps
    // are 252 ms short, found at the reading with index 3 * 18. In the second each counts as 1 ms
    // short, and it takes 251 sleeps. Both fit a limit of 250 ms. The tick counter that runs ahead
    // by 500 ms is named only at the next reading, 1 ms later, because time may pass between a
    // reading and the ticks after it.
    const struct {
        const char* name;
        std::vector<Step> steps;
        int at;  // the step found implausible
        // Only a part of the message, searched for within the whole.
        const char* why;
    } forged[] = {
        {"a clock that stands still while the game sleeps",
         Frames(uptime, 100, [](int) { return int64_t(0); }), 3 * 18,
         "the clock advanced 252 ms less than the game slept"},
        {"a clock short of every sleep by more than a timer's millisecond, for long",
         Frames(uptime, 1000, [](int) { return 13 * kMs; }), 3 * 251, "less than the game slept"},
        {"a clock that runs backwards",
         {{Step::Reading, uptime}, {Step::Reading, uptime - 2 * kMs}},
         1,
         "the clock runs backwards by 2 ms"},
        {"a reading past any machine's",
         {{Step::Reading, int64_t(1) << 62 | 1}},
         0,
         "past any machine's"},
        {"a tick counter that stands still",
         {{Step::Reading, uptime},
          {Step::Ticks, uptime / kMs},
          {Step::Reading, uptime + 60 * kMs},
          {Step::Ticks, uptime / kMs}},
         3,
         "the tick counter falls behind the clock by 60 ms"},
        {"a tick counter ahead of the clock",
         {{Step::Reading, uptime},
          {Step::Ticks, uptime / kMs + 500},
          {Step::Reading, uptime + kMs}},
         2,
         "the tick counter runs ahead of the clock by 499 ms"},
        {"a time of day set back half an hour",
         {{Step::Reading, uptime},
          {Step::TimeOfDay, 5 * 3600 * 1000},
          {Step::Reading, uptime + 10000 * kMs},
          {Step::TimeOfDay, 5 * 3600 * 1000 - 1800 * 1000}},
         3,
         "the time of day falls 1810 s behind the clock"},
        {"a time of day past midnight's",
         {{Step::TimeOfDay, 86400000}},
         0,
         "the time of day reads 86400000 ms"},
    };
    for (const auto& run : forged) {
        auto [at, why] = Check(run.steps);
        // The exact index matters: it shows that the steps before it were still accepted. A forged
        // run that passes gives -1 and fails here.
        EXPECT_EQ(at, run.at) << run.name << ": " << why;
        EXPECT_NE(why.find(run.why), std::string::npos) << run.name << ": " << why;
    }
}
