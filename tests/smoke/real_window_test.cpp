// Keys and clicks sent to a real window on an X display reach NDX_Input.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/ndx_input.h"
#include "platform/dinput/joysticks.h"
#include "platform/host/host.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/win32/clock.h"
#include "platform/win32/win32.h"
#include "tests/smoke/x_session.h"

namespace {

constexpr const char* kCaption = "Kvim3 input test";

// Starts the platform on a private X desktop, with the mouse and keyboard devices created but no
// joystick asked for.
class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The desktop is already up here, since x_ is built with the fixture; StartSdlPlatform
        // must come after it to find the right DISPLAY.
        ASSERT_EQ(x_.Error(), "");
        std::string error;
        ASSERT_TRUE(platform::StartSdlPlatform(error)) << error;
        started_ = true;
        ASSERT_TRUE(platform::CurrentHost().OpenWindow(kCaption, 640, 480, 0, error)) << error;
        ASSERT_TRUE(platform::CurrentHost().SetMode(640, 480, error)) << error;
        ASSERT_TRUE(x_.Activate(kCaption)) << "the test window never became active";
        input_.SetDevices(true, true, false);
        ASSERT_EQ(input_.Create(GetModuleHandleA(nullptr), nullptr), 0);
        ASSERT_TRUE(input_.UseMouse);
        ASSERT_TRUE(input_.UseKeyboard);
    }

    void TearDown() override {
        // gtest calls TearDown even when an ASSERT ended SetUp early, so the platform is stopped
        // only if it did start.
        if (started_) platform::StopSdlPlatform();
        platform::SetJoystickProvider(nullptr);
        platform::SetClock(nullptr);
    }

    // Runs frames (Update, then 15 ms) until `seen` holds; false after `frames` frames (about
    // five seconds by default).
    bool UpdateUntil(const std::function<bool()>& seen, int frames = 330) {
        for (int frame = 0; frame < frames; ++frame) {
            input_.Update();
            if (seen()) return true;
            Sleep(15);
        }
        return false;
    }

    // Declared first and so destroyed last: the desktop outlives input_.
    XSession x_;
    bool started_ = false;
    NDX_Input input_;
};

TEST_F(RealWindow, KeyPressesReachKeys) {
    struct Case {
        const char* xdotool_name;
        uint8_t dik;
    };
    for (Case c : {Case{"space", DIK_SPACE}, Case{"Escape", DIK_ESCAPE}, Case{"Return", DIK_RETURN},
                   Case{"F10", DIK_F10}, Case{"Pause", DIK_PAUSE}, Case{"2", DIK_2}}) {
        SCOPED_TRACE(c.xdotool_name);
        ASSERT_TRUE(RunCommand(std::string("xdotool key ") + c.xdotool_name));
        // xdotool sends press and release together, so the key may be up again before the first
        // Update. Keys must still show the press in one frame and its release in a later check.
        EXPECT_TRUE(UpdateUntil([&] { return input_.Keys[c.dik] != 0; }));
        EXPECT_TRUE(UpdateUntil([&] { return input_.Keys[c.dik] == 0; }));
    }
}

TEST_F(RealWindow, ClicksReachButtonPressed) {
    ASSERT_TRUE(RunCommand("xdotool mousemove 512 384"));
    struct Case {
        int x_button;
        int index;
    };
    // The index is the X button number less one. Button 1 comes twice, to show that a second press
    // is seen after other buttons were used.
    for (Case c : {Case{1, 0}, Case{3, 2}, Case{2, 1}, Case{1, 0}}) {
        SCOPED_TRACE(c.x_button);
        ASSERT_TRUE(RunCommand("xdotool click " + std::to_string(c.x_button)));
        EXPECT_TRUE(UpdateUntil([&] { return input_.ButtonPressed[c.index]; }));
        EXPECT_TRUE(UpdateUntil([&] { return !input_.ButtonDown[c.index]; }));
    }
}

TEST_F(RealWindow, PointerMotionMovesThePosition) {
    ASSERT_TRUE(RunCommand("xdotool mousemove 512 384"));
    // The condition never holds, so all 10 frames run, about 150 ms.
    UpdateUntil([] { return false; }, 10);  // takes the motion to the start
    int32_t x = input_.MousePosX, y = input_.MousePosY;
    // The "--" keeps -30 from being read as an option. Only the direction is checked, not the
    // distance: right raises x and up lowers y.
    ASSERT_TRUE(RunCommand("xdotool mousemove_relative -- 40 -30"));
    EXPECT_TRUE(UpdateUntil([&] { return input_.MousePosX > x && input_.MousePosY < y; }));
}

}  // namespace
