#include "platform/dinput/dinput.h"
#include "tests/input/fake_joysticks.h"
#include "tests/input/input_fixture.h"

namespace {

using platform::EventKind;
using platform::InputCall;
using platform::InputDeviceKind;
using platform::MouseButton;

class LostInput : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        joysticks.sticks.resize(1);
        platform::SetJoystickProvider(&joysticks);
        ASSERT_EQ(CreateInput(true, true, true), 0);
        // Button and key held, mouse moved: the frame before the failure sees all of it.
        Down(MouseButton::Left);
        KeyDown(DIK_A);
        Move(50, 40);
        joysticks.sticks[0].reading.x = 32767;
        joysticks.sticks[0].reading.buttons[0] = true;
        input.Update();
        ASSERT_TRUE(input.ButtonDown[0]);
        ASSERT_EQ(input.Keys[DIK_A], 0x80);
        ASSERT_EQ(input.JoyX, 1000);
    }
    void FailNextReads(HRESULT result) {
        for (auto kind :
             {InputDeviceKind::Mouse, InputDeviceKind::Keyboard, InputDeviceKind::Joystick})
            platform::FailInputCall(kind, InputCall::GetDeviceState, result);
    }
    void ExpectNothingHeldButKeys(uint8_t key_a) {
        EXPECT_EQ(input.MouseDeltaX, 0);
        EXPECT_EQ(input.MouseDeltaY, 0);
        EXPECT_EQ(input.MousePosX, 50);
        EXPECT_EQ(input.MousePosY, 40);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(input.ButtonDown[i]);
            EXPECT_FALSE(input.ButtonPressed[i]);
            EXPECT_FALSE(input.ButtonDouble[i]);
        }
        EXPECT_EQ(input.Keys[DIK_A], key_a);
        EXPECT_EQ(input.JoyX, 0);
        EXPECT_FALSE(input.JoyButton[0]);
    }

    FakeJoysticks joysticks;
};

TEST_F(LostInput, FailedReadSeesNoMotionNoButtonsAndKeysAsTheyWere) {
    KeyUp(DIK_A);  // not seen: the keyboard read fails
    Move(7, 7);
    FailNextReads(E_FAIL);
    input.Update();
    ExpectNothingHeldButKeys(0x80);

    input.Update();  // a plain failure needs no new Acquire
    EXPECT_EQ(input.Keys[DIK_A], 0);
    EXPECT_EQ(input.MouseDeltaX, 7);
    EXPECT_TRUE(input.ButtonDown[0]);
    EXPECT_EQ(input.JoyX, 1000);
}

TEST_F(LostInput, LostReadReleasesKeysAndIsAcquiredAgain) {
    FailNextReads(DIERR_INPUTLOST);
    input.Update();
    ExpectNothingHeldButKeys(0);

    // Without the new Acquire the devices would stay lost and this frame would see nothing.
    input.Update();
    EXPECT_EQ(input.Keys[DIK_A], 0x80);
    EXPECT_TRUE(input.ButtonDown[0]);
    EXPECT_TRUE(input.ButtonPressed[0]);  // held again after the frame that saw nothing
    EXPECT_EQ(input.JoyX, 1000);
}

TEST_F(LostInput, BackgroundWindowLosesDevicesUntilItIsBack) {
    int releases = platform::DefaultNullHost().pointer_releases;
    Send(EventKind::FocusLost);
    for (int frame = 0; frame < 3; ++frame) {
        KeyDown(DIK_B);  // typed into another window
        input.Update();
        ExpectNothingHeldButKeys(0);
        EXPECT_EQ(input.Keys[DIK_B], 0);
    }
    EXPECT_EQ(platform::DefaultNullHost().pointer_releases, releases + 1)
        << "the window kept the pointer when another took the focus";

    Send(EventKind::FocusGained);
    KeyDown(DIK_B);
    input.Update();  // still lost: this read asks for the devices again
    EXPECT_EQ(input.Keys[DIK_B], 0);
    input.Update();
    EXPECT_EQ(input.Keys[DIK_B], 0x80);
    EXPECT_EQ(input.JoyX, 1000);
    Down(MouseButton::Right);
    input.Update();
    EXPECT_TRUE(input.ButtonPressed[2]);
}

TEST_F(LostInput, UnpluggedJoystickIsLostUntilItComesBack) {
    joysticks.sticks[0].attached = false;
    input.Update();
    input.Update();
    EXPECT_EQ(input.JoyX, 0);
    EXPECT_EQ(input.Keys[DIK_A], 0x80);  // the other devices go on

    joysticks.sticks[0].attached = true;
    input.Update();
    input.Update();
    EXPECT_EQ(input.JoyX, 1000);
}

}  // namespace
