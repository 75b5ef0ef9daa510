#include "platform/web/web_platform.h"

#include <SDL.h>

#include <algorithm>

#include "platform/dsound/output_audio.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_services.h"
#include "platform/web/page_host.h"
#include "platform/web/web_clock.h"

namespace platform {

namespace {
// The audio callback runs on the page's one thread, between frames: 2048 frames (46 ms)
// cover a frame that runs late without a gap in the sound.
constexpr uint16_t kPageAudioFrames = 2048;

WebClock g_clock;
bool g_muted = false;
bool g_takes_pointer = false;

// SDL's output, its samples zeroed while muted: the mixer keeps its pace, so the sound comes
// back in step.
std::unique_ptr<AudioOutput> OpenMutableOutput(int rate, int channels, FillAudio fill) {
    return OpenSdlAudioOutput(rate, channels,
                              [fill = std::move(fill), channels](int16_t* out, size_t frames) {
                                  fill(out, frames);
                                  if (g_muted)
                                      std::fill_n(out, frames * size_t(channels), int16_t(0));
                              });
}

std::unique_ptr<Host> TellingThePage(SdlHost& shown) { return std::make_unique<PageHost>(shown); }

// The page cannot move the system pointer, so the game's pointer is SDL's relative one,
// moved by the locked pointer's motion and placed by SetCursorPos. A browser grants the lock
// only inside a click, so it is asked for here, while SDL takes the click; SDL asks again
// on a later click after Esc or a tab switch released it.
int SDLCALL LockPointerOnClick(void*, SDL_Event* event) {
    // A finger is where it touches: a tap moves the pointer there, so no lock for it.
    if (event->type == SDL_MOUSEBUTTONDOWN && event->button.which != SDL_TOUCH_MOUSEID &&
        !SDL_GetRelativeMouseMode())
        SDL_SetRelativeMouseMode(SDL_TRUE);
    return 1;
}
}  // namespace

bool StartWebPlatform(std::string& error, bool watching) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot draw into the page (") + SDL_GetError() + ")";
        return false;
    }
    // No text input: every key is the game's, and the page does not scroll on Space or
    // open its own help on F1.
    SDL_StopTextInput();
    // The game's Sleep between frames gives the page's thread back to the browser (WebClock).
    // SDL would also give it back after each frame it shows: a second timer a frame, which
    // the browser runs 4 ms or more later (timers that set timers wait at least that long),
    // and later still while it paints a large picture; WebKit then showed 49 frames a second.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    g_takes_pointer = !watching;
    if (g_takes_pointer) SDL_AddEventWatch(LockPointerOnClick, nullptr);
    InstallSdlServices({&g_clock, HostPlace::WebPage, PresentPath::WindowSurface, kPageAudioFrames,
                        TellingThePage});
    UseAudioOutput(OpenMutableOutput);
    return true;
}

void StopWebPlatform() {
    if (g_takes_pointer) SDL_DelEventWatch(LockPointerOnClick, nullptr);
    RemoveSdlServices();
    SDL_Quit();
}

void RequestWebClose() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void HoldWebProgram(bool held) {
    g_clock.Hold(held);
    MuteWebSound(held);
    if (held) return;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void MuteWebSound(bool muted) { g_muted = muted; }

}  // namespace platform
