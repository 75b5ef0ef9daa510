// Opens the real window and reads the input devices the way the game does, printing every
// change of a held key or a press edge: the real-window test drives it with xdotool.
#include <cstdio>
#include <string>

#include "engine/input/ndx_input.h"
#include "platform/host/host.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/vcl/forms.h"
#include "platform/win32/win32.h"

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::stoi(argv[1]) : 400;
    std::string error;
    if (!platform::StartSdlPlatform(error)) {
        std::fprintf(stderr, "input-probe: %s\n", error.c_str());
        return 1;
    }
    TForm form(nullptr);
    if (!platform::CurrentHost().OpenWindow("Kvim3 input probe", 640, 480, 0x202020, error) ||
        !platform::CurrentHost().SetMode(640, 480, error)) {
        std::fprintf(stderr, "input-probe: %s\n", error.c_str());
        return 1;
    }
    NDX_Input input;
    input.SetDevices(true, true, false);
    input.Create(GetModuleHandleA(nullptr), form.Handle());
    std::printf("ready\n");
    std::fflush(stdout);
    uint8_t last[256] = {};
    for (int i = 0; i < frames; ++i) {
        input.Update();
        for (int k = 0; k < 256; ++k)
            if ((input.Keys[k] != 0) != (last[k] != 0)) {
                std::printf("key 0x%02X %s\n", k, input.Keys[k] ? "down" : "up");
                last[k] = input.Keys[k];
            }
        for (int b = 0; b < 3; ++b)
            if (input.ButtonPressed[b]) std::printf("pressed %d\n", b);
        std::fflush(stdout);
        Application->ProcessMessages();
        Sleep(15);
    }
    platform::StopSdlPlatform();
    return 0;
}
