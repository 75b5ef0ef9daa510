/*
 * Serves joystick state straight from a public vector: an opened joystick refers back to its
 * entry, so a reading the test changes shows up at the next Read.
 */
#pragma once
// Joysticks made up by a test: each has a reading the test sets, and may refuse to open.
#include <memory>
#include <string>
#include <vector>

#include "platform/dinput/joysticks.h"

class FakeJoysticks final : public platform::JoystickProvider {
public:
    struct Stick {
        bool opens = true;
        bool attached = true;
        platform::JoystickReading reading;
    };

    void Update() override { ++updates; }
    int Count() override { return int(sticks.size()); }
    std::string Name(int index) override { return "Fake stick " + std::to_string(index); }
    std::unique_ptr<platform::Joystick> Open(int index) override {
        if (!sticks[size_t(index)].opens) return nullptr;
        return std::make_unique<Opened>(sticks[size_t(index)]);
    }

    std::vector<Stick> sticks;
    // Lets a test check that the provider was polled.
    int updates = 0;

private:
    class Opened final : public platform::Joystick {
    public:
        explicit Opened(Stick& stick) : stick_(stick) {}
        bool Attached() override { return stick_.attached; }
        void Read(platform::JoystickReading& out) override { out = stick_.reading; }

    private:
        // Points into sticks, so that vector must keep its size while an opened joystick is in
        // use.
        Stick& stick_;
    };
};
