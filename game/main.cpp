// Program entry: the game on the real machine (window, sound, input and clock through SDL).
#include <cstdio>
#include <string>

#include "game/main_form.h"
#include "platform/sdl/sdl_platform.h"

int main() {
    std::string error;
    if (!platform::StartSdlPlatform(error)) {
        std::fprintf(stderr, "kvim3: %s\n", error.c_str());
        return 1;
    }
    int status = RunProgram();
    platform::StopSdlPlatform();
    return status;
}
