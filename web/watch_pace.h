#pragma once
// The clock a replay keeps its pace on in the page: the page's own, handing the page's thread
// back to the browser whenever the replay waits, and at least every page frame when it does
// not (skipping ahead, or faster than the game's frames can be made), with the last frame made
// shown first. The sound is heard at x1 only, while the replay plays.
#include <emscripten.h>

#include "platform/demo/demo_player.h"
#include "platform/web/web_platform.h"
#include "platform/win32/clock.h"
#include "watch_host.h"

class WatchPace final : public platform::Clock {
public:
    WatchPace(platform::Clock& page, WatchHost& host, const platform::demo::Player& player)
        : page_(page), host_(host), player_(player) {}

    int64_t Nanoseconds() override {
        platform::MuteWebSound(player_.Skipping() || player_.Paused() || player_.Speed() != 1);
        if (emscripten_get_now() - handed_back_ms_ >= kPageFrameMs) {
            host_.ShowLast();
            emscripten_sleep(0);
            handed_back_ms_ = emscripten_get_now();
        }
        return page_.Nanoseconds();
    }
    uint32_t MillisecondsOfDayUtc() override { return page_.MillisecondsOfDayUtc(); }
    uint32_t Ticks() override { return page_.Ticks(); }
    void Sleep(uint32_t ms) override { SleepUntil(page_.Nanoseconds() + int64_t(ms) * 1000000); }
    void SleepUntil(int64_t ns) override {
        host_.ShowLast();
        page_.SleepUntil(ns);
        handed_back_ms_ = emscripten_get_now();
    }

private:
    static constexpr double kPageFrameMs = 16;
    platform::Clock& page_;
    WatchHost& host_;
    const platform::demo::Player& player_;
    double handed_back_ms_ = 0;
};
