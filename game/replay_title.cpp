/*
 * Formats a demo's place for the window title and sets it whenever the playback clock is asked to
 * wait.
 */
#include "game/replay_title.h"

#include <algorithm>

#include "platform/host/host.h"

namespace {
// Whole seconds, rounded down: 65900 ms gives 65 s and so "1:05", and a negative time shows as
// "0:00".
std::string Minutes(int64_t ms) {
    int64_t s = std::max<int64_t>(0, ms) / 1000;
    std::string seconds = std::to_string(s % 60);
    return std::to_string(s / 60) + ":" + (seconds.size() < 2 ? "0" : "") + seconds;
}
}  // namespace

std::string ReplayTitle::Text(int64_t ms, int64_t length_ms, int speed, bool paused) {
    std::string text = "Kvim3 replay " + Minutes(ms) + " / " + Minutes(length_ms);
    if (speed > 1) text += " x" + std::to_string(speed);
    if (paused) text += " paused";
    return text;
}

void ReplayTitle::Show() {
    std::string text =
        Text(player_.Milliseconds(), player_.LengthMs(), player_.Speed(), player_.Paused());
    // Only when it changes: a window manager redraws the title bar at each.
    if (text == shown_) return;
    // shown_ starts empty and Text never returns an empty string, so the first call always sets
    // the title.
    shown_ = text;
    platform::CurrentHost().SetTitle(text.c_str());
}
