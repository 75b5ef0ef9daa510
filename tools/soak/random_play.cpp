/*
 * Builds a script from one seeded generator: at steps of 20 to 319 ms a draw out of 100 picks a
 * pointer move, a click, a key press or a loss of focus. Presses and releases are added as pairs,
 * the second dated later, so the list is out of time order until the final sort.
 */
#include "tools/soak/random_play.h"

#include <algorithm>
#include <random>

#include "platform/dinput/dinput.h"

namespace {

using platform::Event;
using platform::EventKind;

// Playing keys, menu and result keys; F10 would end the run.
constexpr uint8_t kKeys[] = {DIK_1,     DIK_2,  DIK_3,  DIK_SPACE,  DIK_SPACE,
                             DIK_SPACE, DIK_F1, DIK_F2, DIK_ESCAPE, DIK_RETURN};

Event Make(EventKind kind) {
    Event e;
    e.kind = kind;
    return e;
}

}  // namespace

Script RandomPlay(int64_t minutes, uint32_t seed) {
    Script script;
    std::mt19937 random(seed);
    auto below = [&](int n) { return int(random() % uint32_t(n)); };
    const int64_t end = minutes * 60 * 1000;
    // The last pointer position: moves take their deltas from it and clicks land on it.
    int32_t x = 320, y = 240;
    for (int64_t t = 0; t < end; t += 20 + below(300)) {
        int what = below(100);
        if (what < 50) {
            Event e = Make(EventKind::PointerMove);
            e.x = below(640);
            e.y = below(480);
            e.dx = e.x - x;
            e.dy = e.y - y;
            x = e.x;
            y = e.y;
            script.events.emplace_back(t, e);
        } else if (what < 80) {
            Event down = Make(EventKind::ButtonDown);
            // Zero is one draw in five, so four clicks in five are left ones.
            down.button = below(5) ? platform::MouseButton::Left : platform::MouseButton::Right;
            down.x = x;
            down.y = y;
            Event up = down;
            up.kind = EventKind::ButtonUp;
            script.events.emplace_back(t, down);
            // The release comes 10 to 69 ms after the press, while the next step may come after
            // 20: a press at 1000 can be released at 1069, behind an event at 1020.
            script.events.emplace_back(t + 10 + below(60), up);
        } else if (what < 99) {
            Event down = Make(EventKind::KeyDown);
            // sizeof gives the number of keys only while each entry is one byte.
            down.key = kKeys[below(int(sizeof kKeys))];
            Event up = down;
            up.kind = EventKind::KeyUp;
            script.events.emplace_back(t, down);
            script.events.emplace_back(t + 10 + below(120), up);
        } else {
            script.events.emplace_back(t, Make(EventKind::FocusLost));
            script.events.emplace_back(t + 100 + below(900), Make(EventKind::FocusGained));
        }
    }
    // The script's events are handed over in time order.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    script.end_ms = end;
    return script;
}
