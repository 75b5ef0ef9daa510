#pragma once
// One event source for every input. The program reads SDL's event queue; tests and the replay
// harness feed a script. PumpEvents applies each event to the device state that the input
// devices read, and queues the window messages that the window framework dispatches. It also
// holds the focus rule for every source alike: while another window has the focus, pointer,
// button and key events are dropped and the pointer is let go; on the focus's return the keys
// the keyboard still holds are held for the game again.
#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

// The platform's mouse-button numbering (also DirectInput's rgbButtons order).
enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };

enum class EventKind : uint8_t {
    PointerMove,   // x, y: display position; dx, dy: device motion
    ButtonDown,    // button
    ButtonUp,      // button
    KeyDown,       // key: DirectInput key code
    KeyUp,         // key
    CloseRequest,  // the user asked the main window to close
    FocusLost,     // the window left the foreground
    FocusGained,   // the window is in the foreground again (a source reports the keys held
                   // meanwhile as key events before it)
    Expose,        // the window must be painted again
};

struct Event {
    EventKind kind = EventKind::PointerMove;
    int32_t x = 0;
    int32_t y = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    MouseButton button = MouseButton::Left;
    uint8_t key = 0;
};

class EventSource {
public:
    virtual ~EventSource() = default;
    // Appends every event that is due now.
    virtual void Poll(std::vector<Event>& out) = 0;
};

// Events at given times on the current clock's timeline (milliseconds since its origin).
class ScriptedEvents final : public EventSource {
public:
    void At(int64_t ms, const Event& event);
    void Poll(std::vector<Event>& out) override;

private:
    struct Timed {
        int64_t ms;
        Event event;
    };
    std::deque<Timed> pending_;  // kept in time order; equal times keep their insertion order
};

// What the input devices see: the state built from the events pumped so far.
struct DeviceState {
    uint8_t keys[256] = {};  // 0x80 for each held key, indexed by DirectInput key code
    bool buttons[3] = {};    // held, in MouseButton order
    int32_t motion_x = 0;    // motion since the mouse device last took it
    int32_t motion_y = 0;
    bool foreground = true;  // the window has the focus
    // Keys and buttons that went down since their device last read them: a tap that starts
    // and ends between two reads is still seen held once.
    uint8_t keys_pressed[256] = {};
    bool buttons_pressed[3] = {};
};

DeviceState& Devices();

// The source in use. Until the program installs SDL's, this is a process-wide script.
EventSource& CurrentEventSource();
void SetEventSource(EventSource* source);
ScriptedEvents& DefaultScript();

// Told of every focus change PumpEvents applies (the display gives up its surfaces then, see
// platform/ddraw/display_focus.h); null for none.
using FocusWatcher = void (*)(bool focused);
void WatchFocus(FocusWatcher watcher);

// Polls the source: device state changes at once; window messages are queued.
void PumpEvents();
// The next queued window message, if any.
bool TakeMessage(Event& out);
// Forgets the device state and the queued messages (a fresh process, for tests).
void ResetEvents();

}  // namespace platform
