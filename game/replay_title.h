#pragma once
// The pace clock of a demo shown in the window (kvim3 --play): the machine's clock, and each
// time the viewer waits, the window's title says where the demo is: its recorded time and
// length, its speed above x1 and whether it is paused ("Kvim3 replay 0:12 / 1:31 x4").
#include <string>

#include "platform/demo/demo_player.h"
#include "platform/win32/clock.h"

class ReplayTitle final : public platform::Clock {
public:
    ReplayTitle(platform::Clock& clock, const platform::demo::Player& player)
        : clock_(clock), player_(player) {}

    int64_t Nanoseconds() override { return clock_.Nanoseconds(); }
    uint32_t MillisecondsOfDayUtc() override { return clock_.MillisecondsOfDayUtc(); }
    uint32_t Ticks() override { return clock_.Ticks(); }
    void Sleep(uint32_t ms) override {
        Show();
        clock_.Sleep(ms);
    }
    void SleepUntil(int64_t ns) override {
        Show();
        clock_.SleepUntil(ns);
    }

    // The title for a place in a demo.
    static std::string Text(int64_t ms, int64_t length_ms, int speed, bool paused);

private:
    void Show();

    platform::Clock& clock_;
    const platform::demo::Player& player_;
    std::string shown_;
};
