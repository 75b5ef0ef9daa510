#pragma once
// A full-screen program gives up the display when another window takes the focus, and takes
// it back on return: both times every DirectDraw surface is lost until restored. In a window
// nothing is lost. Any backend's focus events drive it, through PumpEvents.
namespace platform::ddraw {

void DisplayFocusChanged(bool focused);

}  // namespace platform::ddraw
