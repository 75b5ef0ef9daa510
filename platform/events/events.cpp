#include "platform/events/events.h"

#include <algorithm>

#include "platform/host/host.h"
#include "platform/win32/clock.h"

namespace platform {

namespace {
EventSource* g_source = nullptr;
FocusWatcher g_focus_watcher = nullptr;
DeviceState g_devices;
std::deque<Event> g_messages;
// What the keyboard holds, whichever window has the focus: the keys to press again when the
// focus returns.
uint8_t g_keyboard[256] = {};

void Apply(const Event& e) {
    switch (e.kind) {
    case EventKind::PointerMove:
        g_devices.motion_x += e.dx;
        g_devices.motion_y += e.dy;
        break;
    case EventKind::ButtonDown:
    case EventKind::ButtonUp:
        g_devices.buttons[int(e.button)] = e.kind == EventKind::ButtonDown;
        if (e.kind == EventKind::ButtonDown) g_devices.buttons_pressed[int(e.button)] = true;
        break;
    case EventKind::KeyDown:
        g_devices.keys[e.key] = 0x80;
        g_devices.keys_pressed[e.key] = 0x80;
        break;
    case EventKind::KeyUp: g_devices.keys[e.key] = 0; break;
    case EventKind::FocusLost:
        // Nothing stays held while another window has the keyboard and mouse.
        g_devices = DeviceState{};
        g_devices.foreground = false;
        break;
    case EventKind::FocusGained: g_devices.foreground = true; break;
    case EventKind::CloseRequest:
    case EventKind::Expose: break;
    }
}

bool IsInput(EventKind kind) {
    return kind == EventKind::PointerMove || kind == EventKind::ButtonDown ||
           kind == EventKind::ButtonUp || kind == EventKind::KeyDown || kind == EventKind::KeyUp;
}

// Keys held when the focus returns are held for the game too, as the keyboard's state would
// report them; buttons are not (the click that brought the window back is not the game's).
void PressHeldKeys() {
    for (int key = 0; key < 256; ++key) {
        if (!g_keyboard[key]) continue;
        g_devices.keys[key] = 0x80;
        g_devices.keys_pressed[key] = 0x80;
    }
}

bool IsWindowMessage(EventKind kind) {
    return kind != EventKind::KeyDown && kind != EventKind::KeyUp && kind != EventKind::ButtonUp;
}
}  // namespace

void ScriptedEvents::At(int64_t ms, const Event& event) {
    auto pos = std::upper_bound(pending_.begin(), pending_.end(), ms,
                                [](int64_t t, const Timed& item) { return t < item.ms; });
    pending_.insert(pos, Timed{ms, event});
}

void ScriptedEvents::Poll(std::vector<Event>& out) {
    int64_t now = CurrentClock().Nanoseconds() / 1000000;
    while (!pending_.empty() && pending_.front().ms <= now) {
        out.push_back(pending_.front().event);
        pending_.pop_front();
    }
}

DeviceState& Devices() { return g_devices; }

ScriptedEvents& DefaultScript() {
    static ScriptedEvents script;
    return script;
}

EventSource& CurrentEventSource() { return g_source ? *g_source : DefaultScript(); }

void SetEventSource(EventSource* source) { g_source = source; }

void WatchFocus(FocusWatcher watcher) { g_focus_watcher = watcher; }

void PumpEvents() {
    std::vector<Event> due;
    CurrentEventSource().Poll(due);
    for (const Event& e : due) {
        if (e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp)
            g_keyboard[e.key] = e.kind == EventKind::KeyDown ? 0x80 : 0;
        // While another window has the focus the game reads no input at all.
        if (IsInput(e.kind) && !g_devices.foreground) continue;
        bool focus = e.kind == EventKind::FocusLost || e.kind == EventKind::FocusGained;
        if (focus && g_focus_watcher) g_focus_watcher(e.kind == EventKind::FocusGained);
        Apply(e);
        if (e.kind == EventKind::FocusLost) CurrentHost().ReleasePointer();
        if (e.kind == EventKind::FocusGained) PressHeldKeys();
        if (IsWindowMessage(e.kind)) g_messages.push_back(e);
    }
}

bool TakeMessage(Event& out) {
    if (g_messages.empty()) return false;
    out = g_messages.front();
    g_messages.pop_front();
    return true;
}

void ResetEvents() {
    g_devices = DeviceState{};
    g_messages.clear();
    std::fill(std::begin(g_keyboard), std::end(g_keyboard), 0);
}

}  // namespace platform
