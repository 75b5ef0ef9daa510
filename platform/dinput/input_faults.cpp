/*
 * Keeps one pending fault for each device kind and call, plus one each for creation and
 * enumeration; arming a slot replaces what was there.
 */
#include "platform/dinput/input_faults.h"

namespace platform {

namespace {
struct Fault {
    bool armed = false;
    int skip = 0;
    HRESULT result = S_OK;
};

// Both sizes must match the enums, whose values index the table unchecked.
constexpr int kKinds = 3;
constexpr int kCalls = 5;
Fault g_device_faults[kKinds][kCalls];
Fault g_create_fault;
Fault g_enum_fault;

HRESULT Take(Fault& fault) {
    if (!fault.armed) return S_OK;
    // With skip = 2, two calls go through and the third fails.
    if (fault.skip > 0) {
        --fault.skip;
        return S_OK;
    }
    // Disarmed before returning, so the following call goes through.
    fault.armed = false;
    return fault.result;
}
}  // namespace

void FailNextDirectInputCreate(HRESULT result) { g_create_fault = Fault{true, 0, result}; }

void FailNextEnumDevices(HRESULT result) { g_enum_fault = Fault{true, 0, result}; }

void FailInputCall(InputDeviceKind kind, InputCall call, HRESULT result, int skip) {
    g_device_faults[int(kind)][int(call)] = Fault{true, skip, result};
}

void ClearInputFaults() {
    for (auto& calls : g_device_faults)
        for (Fault& fault : calls) fault = Fault{};
    g_create_fault = Fault{};
    g_enum_fault = Fault{};
}

HRESULT TakeInputFault(InputDeviceKind kind, InputCall call) {
    return Take(g_device_faults[int(kind)][int(call)]);
}

HRESULT TakeDirectInputCreateFault() { return Take(g_create_fault); }

HRESULT TakeEnumDevicesFault() { return Take(g_enum_fault); }

}  // namespace platform
