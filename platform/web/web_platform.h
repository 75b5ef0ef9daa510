#pragma once
// Puts the program into a web page: the page's clock, SDL (compiled to WebAssembly) drawing
// into the page's canvas, its keyboard, pointer and audio. The same SDL services as on the
// desktop; what differs is the place of the picture, the pointer (held by pointer lock, as
// the page cannot move the system pointer) and a larger audio buffer for the page's thread.
#include <string>

namespace platform {

// False, with a one-line reason, when SDL cannot start in the page.
bool StartWebPlatform(std::string& error);
void StopWebPlatform();
// A close request to the game's window, as the page's "End game" button sends it.
void RequestWebClose();

}  // namespace platform
