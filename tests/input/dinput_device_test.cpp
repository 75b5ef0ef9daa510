// The DirectInput stand-in itself: formats, cooperative levels, properties and the lost state.
#include <gtest/gtest.h>

#include "platform/dinput/dinput.h"
#include "platform/dinput/input_faults.h"
#include "platform/dinput/joystick_axis.h"
#include "platform/events/events.h"
#include "platform/win32/win32.h"
#include "tests/input/fake_joysticks.h"

namespace {

// Drives the DirectInput objects directly, without NDX_Input in between. The fixture owns every
// device made through Make or MakeJoystick and releases it in TearDown, so tests must not release
// them.
class DirectInputDevices : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetEvents();
        platform::ClearInputFaults();
        joysticks.sticks.resize(1);
        platform::SetJoystickProvider(&joysticks);
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks di for null.
        ASSERT_EQ(DirectInputCreateA(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, &di, nullptr),
                  DI_OK);
    }
    void TearDown() override {
        // Devices are released before the DirectInput object that made them, and the provider is
        // cleared last, while the joysticks it points to still exist.
        for (IUnknown* object : created) object->Release();
        if (di) di->Release();
        platform::SetJoystickProvider(nullptr);
    }

    // A refused creation is recorded as a test failure and yields null, which is not put on the
    // release list.
    IDirectInputDeviceA* Make(const GUID& guid) {
        IDirectInputDeviceA* device = nullptr;
        EXPECT_EQ(di->CreateDevice(guid, &device, nullptr), DI_OK);
        if (device) created.push_back(device);
        return device;
    }
    // Takes the route a game takes: enumerate to find the instance GUID, create the plain device,
    // then ask it for the IDirectInputDevice2A interface that has Poll.
    IDirectInputDevice2A* MakeJoystick() {
        GUID found{};
        di->EnumDevices(
            DIDEVTYPE_JOYSTICK,
            [](const DIDEVICEINSTANCEA* instance, void* ref) {
                *static_cast<GUID*>(ref) = instance->guidInstance;
                // Stopping at once keeps the first joystick's GUID; going on would overwrite it
                // with the next one's.
                return DIENUM_STOP;
            },
            &found, DIEDFL_ATTACHEDONLY);
        void* second = nullptr;
        EXPECT_EQ(Make(found)->QueryInterface(IID_IDirectInputDevice2A, &second), DI_OK);
        auto* joystick = static_cast<IDirectInputDevice2A*>(second);
        // QueryInterface adds a reference of its own, so this pointer needs a Release besides the
        // one for the device that Make recorded.
        created.push_back(joystick);
        return joystick;
    }

    FakeJoysticks joysticks;
    IDirectInputA* di = nullptr;
    std::vector<IUnknown*> created;
};

TEST_F(DirectInputDevices, CreationRefusesWhatItDoesNotProvide) {
    IDirectInputA* other = nullptr;
    EXPECT_EQ(DirectInputCreateA(GetModuleHandleA(nullptr), 0x0800, &other, nullptr),
              DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &other, nullptr),
              DIERR_INVALIDPARAM);

    IDirectInputDeviceA* device = nullptr;
    // An interface identifier is a valid GUID but names no device, so creation fails and the
    // output stays null.
    EXPECT_EQ(di->CreateDevice(IID_IDirectInputDevice2A, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(di->EnumDevices(
                  0, [](const DIDEVICEINSTANCEA*, void*) { return DIENUM_CONTINUE; }, nullptr,
                  DIEDFL_ATTACHEDONLY),
              DIERR_UNSUPPORTED);

    // Starts out non-null, so the null check below proves that a failed QueryInterface clears its
    // output.
    void* unknown = &device;
    EXPECT_EQ(Make(GUID_SysMouse)->QueryInterface(GUID_SysKeyboard, &unknown), E_NOINTERFACE);
    EXPECT_EQ(unknown, nullptr);
}

TEST_F(DirectInputDevices, EnumerationListsEveryAttachedJoystickUntilStopped) {
    joysticks.sticks.resize(3);
    struct Seen {
        int count = 0;
        std::string names;
    } seen;
    // The callback captures nothing, as a plain function pointer requires, and gets its tally
    // through ref. With three sticks attached it stops at the second, so a count of 2 shows the
    // stop is obeyed.
    auto record = [](const DIDEVICEINSTANCEA* instance, void* ref) {
        auto* s = static_cast<Seen*>(ref);
        s->names += std::string(instance->tszInstanceName) + ";";
        return ++s->count == 2 ? DIENUM_STOP : DIENUM_CONTINUE;
    };
    EXPECT_EQ(di->EnumDevices(DIDEVTYPE_JOYSTICK, record, &seen, DIEDFL_ATTACHEDONLY), DI_OK);
    EXPECT_EQ(seen.count, 2);
    EXPECT_EQ(seen.names, "Fake stick 0;Fake stick 1;");
}

// Walks through the required order: data format, then Acquire, then GetDeviceState. A step taken
// too early gets its own error code and does not prevent the right order afterwards.
TEST_F(DirectInputDevices, StateSizeAndFormatMustMatchTheDevice) {
    IDirectInputDeviceA* mouse = Make(GUID_SysMouse);
    EXPECT_EQ(mouse->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
    ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);

    DIMOUSESTATE state{};
    EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    // DI_NOEFFECT is a success code, so acquiring twice is harmless to callers that test with
    // FAILED.
    EXPECT_EQ(mouse->Acquire(), DI_NOEFFECT);
    // A keyboard-sized buffer: the size passed must be that of the mouse format, even if the
    // buffer is larger than needed.
    uint8_t keys[256];
    EXPECT_EQ(mouse->GetDeviceState(sizeof keys, keys), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse->GetDeviceState(sizeof state, nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
}

TEST_F(DirectInputDevices, CooperativeLevelIsForegroundOnly) {
    IDirectInputDeviceA* keyboard = Make(GUID_SysKeyboard);
    struct Case {
        DWORD flags;
        HRESULT result;
    };
    // Exactly one of exclusive and nonexclusive and exactly one of foreground and background must
    // be given, with no other bits. A well-formed background request gets a different error,
    // unsupported, from a malformed one.
    for (Case c :
         {Case{DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
          Case{DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK},
          Case{DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED},
          Case{DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
          Case{DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
          Case{DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
          Case{DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | 0x10, DIERR_INVALIDPARAM}}) {
        EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, c.flags), c.result) << c.flags;
    }
}

TEST_F(DirectInputDevices, MouseReportsMotionSinceItsLastReadAndPlatformButtonOrder) {
    IDirectInputDeviceA* mouse = Make(GUID_SysMouse);
    mouse->SetDataFormat(&c_dfDIMouse);
    platform::Devices().motion_x = 99;  // before Acquire: not ours
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    platform::Devices().motion_x = -12;
    platform::Devices().motion_y = 34;
    platform::Devices().buttons[int(platform::MouseButton::Right)] = true;
    DIMOUSESTATE state{};
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, -12);
    EXPECT_EQ(state.lY, 34);
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_EQ(state.rgbButtons[1], 0x80);
    EXPECT_EQ(state.rgbButtons[2], 0);
    // The first read used up the motion, so a second read without new movement gives zero;
    // otherwise one movement would count twice.
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);
}

TEST_F(DirectInputDevices, LostDeviceStaysLostUntilAcquiredInTheForeground) {
    IDirectInputDeviceA* keyboard = Make(GUID_SysKeyboard);
    keyboard->SetDataFormat(&c_dfDIKeyboard);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    uint8_t keys[256];

    platform::Devices().foreground = false;
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_INPUTLOST);

    platform::Devices().foreground = true;
    // Getting the foreground back is not enough: reads go on failing until Acquire succeeds, so a
    // caller has to acquire again after DIERR_INPUTLOST.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
}

TEST_F(DirectInputDevices, JoystickPropertiesAreCheckedAndApplyToTheirAxis) {
    IDirectInputDevice2A* joystick = MakeJoystick();
    joystick->SetDataFormat(&c_dfDIJoystick);
    // Takes how before obj, while the header stores obj before how. The size can be overridden to
    // build a bad header: a DIPROPRANGE has 24 bytes, so 20 must be refused.
    auto range = [](DWORD how, DWORD obj, LONG min, LONG max, DWORD size = sizeof(DIPROPRANGE)) {
        DIPROPRANGE r{};
        r.diph = {size, sizeof(DIPROPHEADER), obj, how};
        r.lMin = min;
        r.lMax = max;
        return r;
    };
    struct Case {
        DIPROPRANGE prop;
        HRESULT result;
    };
    // The minimum must be below the maximum, so 5..5 fails. The refused X ranges must also leave
    // -10..10 in force, which the reading of 10 further down confirms.
    for (Case c : {Case{range(DIPH_BYOFFSET, DIJOFS_X, -10, 10), DI_OK},
                   Case{range(DIPH_BYOFFSET, DIJOFS_Y, 0, 100), DI_OK},
                   Case{range(DIPH_BYOFFSET, 8, 0, 100), DIERR_UNSUPPORTED},
                   Case{range(DIPH_BYOFFSET, DIJOFS_X, 5, 5), DIERR_INVALIDPARAM},
                   Case{range(DIPH_BYOFFSET, DIJOFS_X, 0, 1, 20), DIERR_INVALIDPARAM},
                   Case{range(7, DIJOFS_X, 0, 1), DIERR_INVALIDPARAM}}) {
        EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &c.prop.diph), c.result)
            << c.prop.diph.dwObj << " " << c.prop.lMin << ".." << c.prop.lMax;
    }
    DIPROPDWORD dead{};
    dead.diph = {sizeof dead, sizeof(DIPROPHEADER), DIJOFS_Y, DIPH_BYOFFSET};
    // Dead zones are given in ten-thousandths of full travel, so 10000 is the largest value
    // allowed and 5000 means half.
    dead.dwData = 10001;
    EXPECT_EQ(joystick->SetProperty(DIPROP_DEADZONE, &dead.diph), DIERR_INVALIDPARAM);
    // The same structure passed as a range fails, because its size is that of a DIPROPDWORD.
    EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &dead.diph), DIERR_INVALIDPARAM);
    dead.dwData = 5000;
    EXPECT_EQ(joystick->SetProperty(DIPROP_DEADZONE, &dead.diph), DI_OK);
    EXPECT_EQ(joystick->SetProperty(9, &dead.diph), DIERR_UNSUPPORTED);

    EXPECT_EQ(joystick->Poll(), DIERR_NOTACQUIRED);
    ASSERT_EQ(joystick->Acquire(), DI_OK);
    EXPECT_EQ(joystick->Poll(), DI_OK);
    joysticks.sticks[0].reading.x = 32767;
    joysticks.sticks[0].reading.y = 8000;  // inside the Y dead zone
    joysticks.sticks[0].reading.buttons[31] = true;
    DIJOYSTATE state{};
    ASSERT_EQ(joystick->GetDeviceState(sizeof state, &state), DI_OK);
    // X at full deflection gives the top of -10..10. Y at 8000 is below half travel, about 16384,
    // so it reads as the middle of 0..100.
    EXPECT_EQ(state.lX, 10);
    EXPECT_EQ(state.lY, 50);
    EXPECT_EQ(state.rgbButtons[31], 0x80);
    // All bits set is how DirectInput reports a centred hat.
    EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);

    IDirectInputDeviceA* mouse = Make(GUID_SysMouse);
    EXPECT_EQ(mouse->SetProperty(DIPROP_DEADZONE, &dead.diph), DIERR_UNSUPPORTED);
}

TEST(JoystickAxis, ScalesIntoTheRangeAroundTheDeadZone) {
    struct Case {
        int32_t raw;
        platform::AxisSettings axis;
        LONG expected;
    };
    // Outside the dead zone the remaining travel is stretched over the whole range, so there is no
    // jump at its edge and full deflection still reaches the limit. For 16384 with a dead zone of
    // 1000, (16384 - 3276) / (32767 - 3276) is about 0.444, hence 444; without a dead zone it is
    // 500.
    const Case cases[] = {
        {0, {}, 32768},  // the default range 0..65535, centred
        {-32768, {}, 0},
        {32767, {}, 65535},
        {0, {-1000, 1000, 1000}, 0},
        {3276, {-1000, 1000, 1000}, 0},  // just inside ten per cent
        {-32768, {-1000, 1000, 1000}, -1000},
        {32767, {-1000, 1000, 1000}, 1000},
        {16384, {-1000, 1000, 1000}, 444},
        {16384, {-1000, 1000, 0}, 500},
        {32767, {-1000, 1000, 10000}, 0},  // all dead
        {32767, {100, 200, 0}, 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ScaleAxis(c.raw, c.axis), c.expected)
            << c.raw << " in " << c.axis.min << ".." << c.axis.max << " dz " << c.axis.dead_zone;
}

}  // namespace
