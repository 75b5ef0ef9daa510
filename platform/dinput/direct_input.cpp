// The DirectInput object: creates the system mouse and keyboard and lists and opens joysticks.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/dinput/dinput.h"
#include "platform/dinput/input_device.h"
#include "platform/dinput/input_faults.h"
#include "platform/dinput/joysticks.h"

namespace {

using platform::InputDevice;
using platform::InputDeviceKind;

// A joystick's instance GUID carries its index among the attached joysticks.
constexpr uint32_t kJoystickGuidBase = 0x4B563400;
// The index occupies the low byte of Data1, which is zero in the base, so 256 joysticks is the
// most the GUIDs can tell apart.
constexpr int kMaxJoysticks = 256;

// Variant 0 makes the instance GUID and variant 1 the product GUID. Index 3 gives Data1 =
// 0x4B563403.
GUID JoystickGuid(int index, uint16_t variant) {
    return GUID{
        kJoystickGuidBase | uint32_t(index), variant, 0x6A79, {0x8E, 3, 'K', 'V', 'I', 'M', 0, 0}};
}

// The joystick index a GUID names, or -1.
int JoystickIndex(const GUID& guid) {
    // The low byte is only a candidate. Rebuilding the GUID and comparing it whole rejects all
    // others: GUID_SysMouse yields candidate 1 but does not match, nor does a product GUID.
    int index = int(guid.Data1 & 0xFF);
    return guid == JoystickGuid(index, 0) ? index : -1;
}

class DirectInput final : public RefCounted<IDirectInputA> {
public:
    HRESULT QueryInterface(const GUID&, void** out) override {
        if (out) *out = nullptr;
        return E_NOINTERFACE;
    }

    // The checks run before the injected fault is taken, so a call refused for its arguments or an
    // unknown GUID leaves the fault waiting.
    HRESULT CreateDevice(const GUID& guid, IDirectInputDeviceA** out, IUnknown* outer) override {
        if (!out) return DIERR_INVALIDPARAM;
        *out = nullptr;
        if (outer) return DIERR_INVALIDPARAM;  // no aggregation
        int joystick = JoystickIndex(guid);
        // Whatever is not the mouse or keyboard counts as a joystick for now; the next test
        // refuses it if its GUID carries no index.
        InputDeviceKind kind = guid == GUID_SysMouse      ? InputDeviceKind::Mouse
                               : guid == GUID_SysKeyboard ? InputDeviceKind::Keyboard
                                                          : InputDeviceKind::Joystick;
        if (kind == InputDeviceKind::Joystick && joystick < 0) return DIERR_DEVICENOTREG;
        if (HRESULT fault = platform::TakeInputFault(kind, platform::InputCall::CreateDevice))
            return fault;
        std::unique_ptr<platform::Joystick> opened;
        if (kind == InputDeviceKind::Joystick) {
            // A well-formed GUID may still name a joystick that cannot be opened, which is
            // reported like an unknown device.
            opened = platform::CurrentJoysticks().Open(joystick);
            if (!opened) return DIERR_DEVICENOTREG;
        }
        *out = new InputDevice(kind, std::move(opened));
        return DI_OK;
    }

    HRESULT EnumDevices(DWORD device_type, LPDIENUMDEVICESCALLBACKA callback, void* ref,
                        DWORD flags) override {
        // Here the fault comes before the argument checks, so even an invalid call uses it up.
        if (HRESULT fault = platform::TakeEnumDevicesFault()) return fault;
        if (!callback || (flags & ~DIEDFL_ATTACHEDONLY)) return DIERR_INVALIDPARAM;
        if (device_type != DIDEVTYPE_JOYSTICK) return DIERR_UNSUPPORTED;
        // Only attached joysticks are known, so listing all of them lists the attached ones.
        platform::JoystickProvider& joysticks = platform::CurrentJoysticks();
        // Capped so that each index fits the GUID's low byte and CreateDevice can recover it.
        int count = std::min(joysticks.Count(), kMaxJoysticks);
        for (int i = 0; i < count; ++i) {
            DIDEVICEINSTANCEA instance{};
            instance.dwSize = sizeof instance;
            instance.guidInstance = JoystickGuid(i, 0);
            instance.guidProduct = JoystickGuid(i, 1);
            instance.dwDevType = DIDEVTYPE_JOYSTICK;
            std::string name = joysticks.Name(i);
            // Names are cut to 259 bytes; the zeroed structure supplies the terminator.
            size_t length = std::min(name.size(), sizeof instance.tszInstanceName - 1);
            std::memcpy(instance.tszInstanceName, name.data(), length);
            std::memcpy(instance.tszProductName, name.data(), length);
            if (callback(&instance, ref) == DIENUM_STOP) break;
        }
        return DI_OK;
    }
};

}  // namespace

HRESULT DirectInputCreateA(HINSTANCE instance, DWORD version, IDirectInputA** out,
                           IUnknown* outer) {
    if (!out) return DIERR_INVALIDPARAM;
    *out = nullptr;
    // A null `out` leaves the fault waiting, but a bad instance or version does not, as those are
    // tested afterwards.
    if (HRESULT fault = platform::TakeDirectInputCreateFault()) return fault;
    if (!instance || outer) return DIERR_INVALIDPARAM;
    if (version != DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
    *out = new DirectInput;
    return DI_OK;
}
