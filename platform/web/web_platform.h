#pragma once
// Puts the program into a web page: the page's clock, SDL (compiled to WebAssembly) drawing
// into the page's canvas, its keyboard, pointer and audio. The same SDL services as on the
// desktop; what differs is the place of the picture, the pointer (held by pointer lock, as
// the page cannot move the system pointer) and a larger audio buffer for the page's thread.
#include <string>

namespace platform {

// False, with a one-line reason, when SDL cannot start in the page. A program that shows a
// replay (`watching`) never takes the pointer: it plays no one's input.
bool StartWebPlatform(std::string& error, bool watching = false);
void StopWebPlatform();
// A close request to the game's window, as the page's "End game" button sends it.
void RequestWebClose();
// Holds the program in its next Sleep, silent, while the page shows a replay over it; let go,
// it goes on where it was, without the input that came meanwhile (it was the replay's).
void HoldWebProgram(bool held);
// Silences the sound (the mix goes on, unheard), as a replay shown paused or fast is.
void MuteWebSound(bool muted);

}  // namespace platform
