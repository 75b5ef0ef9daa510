/*
 * Lets the DirectInput side list, open and read joysticks through SDL. The provider opens a stick
 * by index and hands over an object that owns SDL's handle; Update refreshes the state that Read
 * then copies out.
 */
#include "platform/sdl/sdl_joystick.h"

#include <SDL.h>

#include <algorithm>

#include "platform/dinput/joysticks.h"

namespace platform {

namespace {
class SdlJoystick final : public Joystick {
public:
    explicit SdlJoystick(SDL_Joystick* joystick) : joystick_(joystick) {}
    ~SdlJoystick() override { SDL_JoystickClose(joystick_); }

    bool Attached() override { return SDL_JoystickGetAttached(joystick_) == SDL_TRUE; }

    void Read(JoystickReading& out) override {
        int axes = SDL_JoystickNumAxes(joystick_);
        // An axis the stick lacks reads 0, the centre.
        out.x = axes > 0 ? SDL_JoystickGetAxis(joystick_, 0) : 0;
        out.y = axes > 1 ? SDL_JoystickGetAxis(joystick_, 1) : 0;
        // SDL gives a negative count on failure, which becomes 0. A stick with 40 buttons shows
        // its first 32; one with 12 leaves entries 12 to 31 false.
        int buttons = std::clamp(SDL_JoystickNumButtons(joystick_), 0, 32);
        for (int i = 0; i < 32; ++i)
            out.buttons[i] = i < buttons && SDL_JoystickGetButton(joystick_, i) != 0;
    }

private:
    SDL_Joystick* joystick_;
};

class SdlJoysticks final : public JoystickProvider {
public:
    void Update() override { SDL_JoystickUpdate(); }
    int Count() override { return std::max(SDL_NumJoysticks(), 0); }
    std::string Name(int index) override {
        const char* name = SDL_JoystickNameForIndex(index);
        return name ? name : "";
    }
    std::unique_ptr<Joystick> Open(int index) override {
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        if (!joystick) return nullptr;
        return std::make_unique<SdlJoystick>(joystick);
    }
};
}  // namespace

void UseSdlJoysticks() {
    // Static, since the provider is registered by address and must outlive this call.
    static SdlJoysticks joysticks;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
    SetJoystickProvider(&joysticks);
}

}  // namespace platform
