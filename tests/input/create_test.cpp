/*
 * Checks what NDX_Input::Create leaves behind when devices are present, missing or refused, and
 * what Update reads afterwards. Faults, focus and joysticks are set up before Create, which meets
 * them while it makes the devices; events sent later show whether a device is really read. A mouse
 * or keyboard failure only drops that device's flag and Create still returns 0, whereas a joystick
 * failure comes back as a result code with the flags kept.
 */
#include "platform/dinput/dinput.h"
#include "tests/input/fake_joysticks.h"
#include "tests/input/input_fixture.h"

namespace {

using platform::InputCall;
using platform::InputDeviceKind;
using platform::MouseButton;

class InputCreate : public InputFixture {};

TEST_F(InputCreate, NoJoystickLeavesUseJoystickFalse) {
    EXPECT_EQ(CreateInput(true, true, true), 0);
    EXPECT_TRUE(input.UseMouse);
    EXPECT_TRUE(input.UseKeyboard);
    EXPECT_FALSE(input.UseJoystick);
    EXPECT_EQ(input.JoystickDevice, nullptr);
    EXPECT_EQ(input.EnumeratedJoystick, nullptr);
}

TEST_F(InputCreate, FailedDirectInputIsReportedAndUpdateReadsNothing) {
    // The fault has to be set before CreateInput, because it hits the next DirectInput creation.
    platform::FailNextDirectInputCreate(E_FAIL);
    EXPECT_EQ(CreateInput(true, true, true), InputResult::NoDirectInput);
    EXPECT_EQ(input.DI, nullptr);
    // The flags still hold what SetDevices asked for, so after this failure they don't tell
    // whether a device can be read.
    EXPECT_TRUE(input.UseMouse && input.UseKeyboard && input.UseJoystick);

    // Real input is sent, so the zeros below show that Update read nothing, not that nothing
    // happened.
    Down(MouseButton::Left);
    KeyDown(DIK_SPACE);
    Move(10, 10);
    input.Update();
    EXPECT_FALSE(input.ButtonDown[0]);
    EXPECT_FALSE(input.ButtonPressed[0]);
    EXPECT_EQ(input.Keys[DIK_SPACE], 0);
    EXPECT_EQ(input.MousePosX, 0);
}

TEST_F(InputCreate, MissingOrUnacquirableDeviceOnlyClearsItsFlag) {
    struct Case {
        InputDeviceKind kind;
        InputCall call;
    };
    for (Case c : {Case{InputDeviceKind::Mouse, InputCall::CreateDevice},
                   Case{InputDeviceKind::Mouse, InputCall::Acquire},
                   Case{InputDeviceKind::Keyboard, InputCall::CreateDevice},
                   Case{InputDeviceKind::Keyboard, InputCall::Acquire}}) {
        SCOPED_TRACE(int(c.kind) * 10 + int(c.call));
        // Every case sends the same button and key, so the event state is reset before the next
        // one begins.
        platform::ResetEvents();
        NDX_Input other;
        platform::FailInputCall(c.kind, c.call, E_FAIL);
        other.SetDevices(true, true, false);
        EXPECT_EQ(other.Create(GetModuleHandleA(nullptr), nullptr), 0);
        // Just the failed kind loses its flag: with a mouse fault UseMouse is false and
        // UseKeyboard true, and the other way round for a keyboard fault.
        bool mouse_failed = c.kind == InputDeviceKind::Mouse;
        EXPECT_EQ(other.UseMouse, !mouse_failed);
        EXPECT_EQ(other.UseKeyboard, mouse_failed);
        // An unacquired device stays created, but is never read.
        IDirectInputDeviceA* failed = mouse_failed ? other.MouseDevice : other.KeyboardDevice;
        // A refused CreateDevice leaves the pointer null; a refused Acquire leaves it set, so a
        // non-null pointer alone doesn't mean the device is in use.
        EXPECT_EQ(failed != nullptr, c.call == InputCall::Acquire);

        Down(MouseButton::Left);
        KeyDown(DIK_A);
        other.Update();
        // The healthy device must still deliver: a mouse fault gives no button press but a key, a
        // keyboard fault the reverse.
        EXPECT_EQ(other.ButtonPressed[0], !mouse_failed);
        EXPECT_EQ(other.Keys[DIK_A] != 0, mouse_failed);
    }
}

// Adds one attached joystick that opens, for tests that move it and press its buttons through
// Reading.
class JoystickInput : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        joysticks.sticks.resize(1);
        // Must follow InputFixture::SetUp, which sets the provider to null.
        platform::SetJoystickProvider(&joysticks);
    }
    // Looks the stick up on each call, because resizing the vector may move its elements and leave
    // an older reference dangling.
    platform::JoystickReading& Reading(size_t i = 0) { return joysticks.sticks[i].reading; }

    FakeJoysticks joysticks;
};

// Focus lost while the game starts: the devices cannot be acquired yet, but they are asked for
// again until the window is back, and the keys and joystick held then are read as held (a
// button pressed in another window is that window's).
TEST_F(JoystickInput, DevicesMadeInTheBackgroundAreReadOnceTheFocusIsBack) {
    Send(platform::EventKind::FocusLost);
    ASSERT_EQ(CreateInput(true, true, false), 0);
    EXPECT_TRUE(input.UseMouse);
    EXPECT_TRUE(input.UseKeyboard);
    // CreateInput was given false for the joystick, yet the flag is true: finding a joystick that
    // opens sets it.
    EXPECT_TRUE(input.UseJoystick);

    Reading().x = 32767;
    Reading().buttons[0] = true;
    // Several frames, so that repeated attempts to acquire are covered and any background motion
    // would add up to a visible amount.
    for (int frame = 0; frame < 3; ++frame) {
        KeyDown(DIK_SPACE);
        Down(MouseButton::Left);
        Move(5, 5);
        input.Update();
        EXPECT_EQ(input.Keys[DIK_SPACE], 0);
        EXPECT_FALSE(input.ButtonDown[0]);
        EXPECT_EQ(input.MousePosX, 0);
        EXPECT_EQ(input.JoyX, 0);
    }

    Send(platform::EventKind::FocusGained);
    KeyDown(DIK_F10);
    input.Update();  // this read finds the devices unacquired and asks for them
    input.Update();
    EXPECT_EQ(input.Keys[DIK_SPACE], 0x80);
    EXPECT_EQ(input.Keys[DIK_F10], 0x80);
    EXPECT_FALSE(input.ButtonDown[0]);
    EXPECT_EQ(input.JoyX, 1000);
    EXPECT_TRUE(input.JoyButton[0]);

    KeyUp(DIK_SPACE);
    Up(MouseButton::Left);
    Move(3, 4);
    input.Update();
    EXPECT_EQ(input.Keys[DIK_SPACE], 0);
    EXPECT_FALSE(input.ButtonDown[0]);
    // Exactly 3, not 18: the three background moves of 5 were dropped, not saved up for the first
    // foreground read.
    EXPECT_EQ(input.MousePosX, 3);
    EXPECT_EQ(input.MousePosY, 4);
}

TEST_F(JoystickInput, AxesReadInPlusMinusThousandWithTenPerCentDeadZone) {
    ASSERT_EQ(CreateInput(true, true, false), 0);
    ASSERT_TRUE(input.UseJoystick);
    struct Case {
        int32_t raw_x, raw_y;
        int32_t x, y;
    };
    // Both extremes reach the full thousand although the raw range is lopsided (-32768 to 32767).
    // 3000 and -3200 lie within ten per cent of full travel, about 3276, and read as 0. Half
    // travel gives 444 and not 500, since the scale starts at the edge of the dead zone.
    for (Case c :
         {Case{0, 0, 0, 0}, Case{32767, -32768, 1000, -1000}, Case{-32768, 32767, -1000, 1000},
          Case{3000, -3200, 0, 0}, Case{16384, -16384, 444, -444}}) {
        SCOPED_TRACE(testing::Message() << c.raw_x << "," << c.raw_y);
        Reading().x = c.raw_x;
        Reading().y = c.raw_y;
        input.Update();
        EXPECT_EQ(input.JoyX, c.x);
        EXPECT_EQ(input.JoyY, c.y);
    }
    EXPECT_GT(joysticks.updates, 0);  // polled before reading
}

TEST_F(JoystickInput, ButtonsZeroAndOneAreRead) {
    ASSERT_EQ(CreateInput(true, true, true), 0);
    Reading().buttons[1] = true;
    // Button 2 stays held so that a reading shifted by one would show: JoyButton[1] would remain
    // true after button 1 is released.
    Reading().buttons[2] = true;
    input.Update();
    EXPECT_FALSE(input.JoyButton[0]);
    EXPECT_TRUE(input.JoyButton[1]);
    Reading().buttons[0] = true;
    Reading().buttons[1] = false;
    input.Update();
    EXPECT_TRUE(input.JoyButton[0]);
    EXPECT_FALSE(input.JoyButton[1]);
}

TEST_F(JoystickInput, FirstJoystickThatOpensIsTaken) {
    joysticks.sticks.resize(3);
    joysticks.sticks[0].opens = false;
    // Opposite deflections tell the sticks apart: 1000 means stick 1 was taken, -1000 would mean
    // stick 2.
    Reading(1).x = 32767;
    Reading(2).x = -32768;
    ASSERT_EQ(CreateInput(), 0);
    ASSERT_TRUE(input.UseJoystick);
    input.Update();
    EXPECT_EQ(input.JoyX, 1000);
}

// A stick that is listed but won't open counts as no joystick: Create succeeds and clears the
// requested flag, unlike the failures in the next test.
TEST_F(JoystickInput, NoJoystickOpensMeansNone) {
    joysticks.sticks[0].opens = false;
    EXPECT_EQ(CreateInput(true, true, true), 0);
    EXPECT_FALSE(input.UseJoystick);
}

TEST_F(JoystickInput, JoystickFailuresKeepMouseAndKeyboardAndTheJoystickFlag) {
    struct Case {
        const char* what;
        InputCall call;
        // How many matching calls succeed before the failing one; -1 marks the enumeration case,
        // which has its own fault function and ignores call. A skip of 2 on SetProperty fails the
        // third call, so the labels rely on Create setting both ranges before both dead zones.
        int skip;
        EngineResult code;
    };
    const Case cases[] = {
        {"enumeration", InputCall::CreateDevice, -1, InputResult::JoystickEnumFailed},
        {"interface", InputCall::QueryInterface, 0, InputResult::NoJoystickInterface},
        {"x range", InputCall::SetProperty, 0, InputResult::JoystickPropertiesRefused},
        {"y range", InputCall::SetProperty, 1, InputResult::JoystickPropertiesRefused},
        {"x dead zone", InputCall::SetProperty, 2, InputResult::JoystickPropertiesRefused},
        {"y dead zone", InputCall::SetProperty, 3, InputResult::JoystickPropertiesRefused},
        {"acquire", InputCall::Acquire, 0, InputResult::JoystickNotAcquired},
    };
    for (const Case& c : cases) {
        // Both flag values are tried, to show that a failure leaves the flag as requested instead
        // of forcing it either way.
        for (bool joystick_flag : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << " flag " << joystick_flag);
            platform::ResetEvents();
            platform::ClearInputFaults();
            if (c.skip < 0)
                platform::FailNextEnumDevices(E_FAIL);
            else
                platform::FailInputCall(InputDeviceKind::Joystick, c.call, E_FAIL, c.skip);
            NDX_Input other;
            other.SetDevices(true, true, joystick_flag);
            EXPECT_EQ(other.Create(GetModuleHandleA(nullptr), nullptr), c.code);
            EXPECT_EQ(other.UseJoystick, joystick_flag);
            EXPECT_TRUE(other.UseMouse);
            EXPECT_TRUE(other.UseKeyboard);
            EXPECT_EQ(other.EnumeratedJoystick, nullptr);

            // Full deflection, so a JoyX of 0 can't come from a stick that merely rests at its
            // centre.
            Reading().x = 32767;
            KeyDown(DIK_ESCAPE);
            other.Update();  // an unready joystick reads as centred
            EXPECT_EQ(other.JoyX, 0);
            EXPECT_NE(other.Keys[DIK_ESCAPE], 0);
            KeyUp(DIK_ESCAPE);
        }
    }
}

}  // namespace
