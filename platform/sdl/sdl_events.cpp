/*
 * Drains SDL's queue and appends what the game should see to the caller's list. Window coordinates
 * become display ones through the host, which also takes some input for itself, such as the click
 * that holds the pointer. The button of such a click is remembered between polls until its release
 * has been dropped too.
 */
#include "platform/sdl/sdl_events.h"

#include <SDL.h>

#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_keymap.h"

namespace platform {

namespace {
bool ToButton(Uint8 sdl_button, MouseButton& out) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
    default: return false;
    }
}
// No key events reach a window without the focus: on its return the keyboard's whole state
// is reported, released keys first, so a key that two scancodes share ends up held.
void ReportKeyboard(std::vector<Event>& out) {
    int count = 0;
    const Uint8* held = SDL_GetKeyboardState(&count);
    for (bool down : {false, true}) {
        for (int scancode = 0; scancode < count; ++scancode) {
            if (bool(held[scancode]) != down) continue;
            Event e;
            e.kind = down ? EventKind::KeyDown : EventKind::KeyUp;
            e.key = DikFromScancode(scancode);
            if (e.key != 0) out.push_back(e);
        }
    }
}

}  // namespace

void SdlEvents::Poll(std::vector<Event>& out) {
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl)) {
        Event e;
        switch (sdl.type) {
        case SDL_MOUSEMOTION:
            e.kind = EventKind::PointerMove;
            e.x = sdl.motion.x;
            e.y = sdl.motion.y;
            // A pointer in the black bars goes back onto the picture's edge.
            if (!host_.WindowToDisplay(e.x, e.y)) host_.WarpPointer(e.x, e.y);
            e.dx = sdl.motion.xrel;
            e.dy = sdl.motion.yrel;
            // Each motion must pass through here, since the host carries the fraction over: with a
            // 640-wide mode drawn 1600 pixels wide, at one point to the pixel, a move of 3 gives
            // 1.2, so 1 goes out and 0.2 waits.
            host_.MotionToDisplay(e.dx, e.dy);
            out.push_back(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The click that makes a window hold the pointer is not the game's.
            if (sdl.type == SDL_MOUSEBUTTONDOWN && host_.HoldPointerOnClick()) {
                // Its release must be dropped too, perhaps in a later poll, or the game would get
                // a ButtonUp without its ButtonDown.
                swallowed_button_ = sdl.button.button;
                break;
            }
            if (sdl.type == SDL_MOUSEBUTTONUP && sdl.button.button == swallowed_button_) {
                // SDL numbers its buttons from 1, so 0 matches no release.
                swallowed_button_ = 0;
                break;
            }
            if (!ToButton(sdl.button.button, e.button)) break;
            e.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp;
            e.x = sdl.button.x;
            e.y = sdl.button.y;
            // A click in the black bars counts at the nearest edge of the picture; unlike a
            // motion, it does not warp the pointer.
            host_.WindowToDisplay(e.x, e.y);
            out.push_back(e);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats go before the shortcuts are looked at, so holding Alt+Enter does not flip
            // the window back and forth.
            if (sdl.key.repeat) break;
            if (sdl.type == SDL_KEYDOWN && sdl.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                (sdl.key.keysym.mod & KMOD_ALT)) {
                host_.ToggleFullscreen();
                break;
            }
            // Ctrl+Alt, a pair the game does not use, lets a window's pointer go.
            if (sdl.type == SDL_KEYDOWN && (sdl.key.keysym.mod & KMOD_CTRL) &&
                (sdl.key.keysym.mod & KMOD_ALT))
                host_.ReleasePointer();
            // Ctrl+Alt falls through to here, so the game still gets both key presses.
            e.key = DikFromScancode(sdl.key.keysym.scancode);
            if (e.key == 0) break;
            e.kind = sdl.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
            out.push_back(e);
            break;
        case SDL_QUIT:
            e.kind = EventKind::CloseRequest;
            out.push_back(e);
            break;
        case SDL_WINDOWEVENT:
            switch (sdl.window.event) {
            case SDL_WINDOWEVENT_CLOSE: e.kind = EventKind::CloseRequest; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: e.kind = EventKind::FocusLost; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                ReportKeyboard(out);
                e.kind = EventKind::FocusGained;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                host_.FitToWindow();
                e.kind = EventKind::Expose;
                break;
            // The continue goes to the next SDL event, past the push_back below: a new size lays
            // the picture out again but reports nothing.
            case SDL_WINDOWEVENT_SIZE_CHANGED: host_.FitToWindow(); continue;
            default: continue;
            }
            out.push_back(e);
            break;
        default: break;
        }
    }
}

}  // namespace platform
