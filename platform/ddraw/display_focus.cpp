/*
 * Losing focus in full screen marks the display as given up, and only then does regaining it lose
 * surfaces again.
 */
#include "platform/ddraw/display_focus.h"

#include "platform/ddraw/dd_device.h"
#include "platform/host/host.h"

namespace platform::ddraw {

void DisplayFocusChanged(bool focused) {
    Device& device = TheDevice();
    bool lose = focused ? device.display_given_up : CurrentHost().FullScreen();
    device.display_given_up = !focused && lose;
    if (lose) LoseAllSurfaces();
}

}  // namespace platform::ddraw
