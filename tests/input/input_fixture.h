#pragma once
// An NDX_Input on the null platform: input comes from a script on the virtual clock, and the
// DirectInput faults and joystick provider start clean.
#include <gtest/gtest.h>

#include "engine/input/ndx_input.h"
#include "platform/dinput/input_faults.h"
#include "platform/dinput/joysticks.h"
#include "platform/events/events.h"
#include "platform/host/host.h"
#include "platform/win32/clock.h"
#include "platform/win32/win32.h"

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetEvents();
        platform::ClearInputFaults();
        platform::SetJoystickProvider(nullptr);
        platform::SetEventSource(&script_);
        // Far from 0, so a first press is not taken for a double press.
        Clock().SetTickBase(100000);
    }
    void TearDown() override {
        platform::SetEventSource(nullptr);
        platform::SetJoystickProvider(nullptr);
        platform::ClearInputFaults();
        Clock().SetTickBase(0);
    }

    static platform::VirtualClock& Clock() { return platform::DefaultVirtualClock(); }

    EngineResult CreateInput(bool mouse = true, bool keyboard = true, bool joystick = false) {
        input.SetDevices(mouse, keyboard, joystick);
        return input.Create(GetModuleHandleA(nullptr), nullptr);
    }

    // An event due now; the next device read sees it.
    void Send(platform::EventKind kind, platform::MouseButton button = platform::MouseButton::Left,
              uint8_t key = 0, int32_t dx = 0, int32_t dy = 0) {
        platform::Event e;
        e.kind = kind;
        e.button = button;
        e.key = key;
        e.dx = dx;
        e.dy = dy;
        script_.At(Clock().Milliseconds(), e);
    }
    void Move(int32_t dx, int32_t dy) {
        Send(platform::EventKind::PointerMove, platform::MouseButton::Left, 0, dx, dy);
    }
    void Down(platform::MouseButton b) { Send(platform::EventKind::ButtonDown, b); }
    void Up(platform::MouseButton b) { Send(platform::EventKind::ButtonUp, b); }
    void KeyDown(uint8_t key) {
        Send(platform::EventKind::KeyDown, platform::MouseButton::Left, key);
    }
    void KeyUp(uint8_t key) { Send(platform::EventKind::KeyUp, platform::MouseButton::Left, key); }
    void AdvanceMs(int64_t ms) { Clock().Advance(ms * 1000000); }

    platform::ScriptedEvents script_;
    NDX_Input input;
};
