/*
 * Holds the device state shared by the DirectDraw objects and brackets their calls. BeginCall
 * takes a queued fault, if there is one, and appends the record; EndCall completes the newest
 * record, so one recorded call must end before the next begins. The remaining functions let a
 * program queue faults, set limits, lose surfaces and read back the calls or the front picture.
 */
#include "platform/ddraw/dd_device.h"

#include <algorithm>

#include "platform/ddraw/dd_surface.h"

namespace platform::ddraw {

Device& TheDevice() {
    static Device device;
    return device;
}

DisplayFormat FormatForBits(uint32_t bits, bool rgb555) {
    switch (bits) {
    case 8: return {8, 0, 0, 0};
    case 16:
        // Five bits for each colour with the top bit unused. The other layout gives green a sixth
        // bit, so full green is 0x03E0 here and 0x07E0 there.
        if (rgb555) return {16, 0x7C00, 0x03E0, 0x001F};
        return {16, 0xF800, 0x07E0, 0x001F};
    default: return {32, 0xFF0000, 0x00FF00, 0x0000FF};
    }
}

HRESULT BeginCall(CallRecord record) {
    Device& device = TheDevice();
    HRESULT injected = DD_OK;
    // Takes the oldest fault for this operation and removes it below, so each fault strikes once
    // and several for one operation strike in the order queued.
    auto fault = std::find_if(device.faults.begin(), device.faults.end(),
                              [&](const auto& f) { return f.first == record.op; });
    if (fault != device.faults.end()) {
        injected = fault->second;
        device.faults.erase(fault);
    }
    // The record is for looking at recent calls; a program drawing for hours must not grow
    // it without end, so the older half goes when it is full.
    if (device.calls.size() >= kCallRecordLimit)
        device.calls.erase(device.calls.begin(), device.calls.begin() + kCallRecordLimit / 2);
    device.calls.push_back(record);
    return injected;
}

HRESULT EndCall(HRESULT result) {
    TheDevice().calls.back().result = result;
    return result;
}

void FailNextCall(Op op, HRESULT result) { TheDevice().faults.emplace_back(op, result); }

void LoseSurface(IDirectDrawSurface4* surface) {
    static_cast<DirectDrawSurface*>(surface)->MarkLost();
}

void LoseAllSurfaces() {
    for (DirectDrawSurface* surface : TheDevice().surfaces) surface->MarkLost();
}

void SetVideoMemoryBudget(uint64_t bytes) { TheDevice().video_budget = bytes; }

uint64_t VideoMemoryInUse() { return TheDevice().video_used; }

void SetLargestSurfaceBytes(uint64_t bytes) { TheDevice().largest_surface = bytes; }

// Leaves the present format as it is; SetDisplayMode reads the flag when it next picks a 16-bit
// format.
void SetSixteenBitRgb555(bool rgb555) { TheDevice().rgb555 = rgb555; }

const std::vector<CallRecord>& Calls() { return TheDevice().calls; }

// Counts only what the record still holds, so calls dropped by the trimming in BeginCall are
// missing.
int CountCalls(Op op) {
    const auto& calls = TheDevice().calls;
    return int(std::count_if(calls.begin(), calls.end(),
                             [op](const CallRecord& c) { return c.op == op; }));
}

void ClearCalls() { TheDevice().calls.clear(); }

bool ReadFront(FrontView& out) {
    DirectDrawSurface* primary = TheDevice().primary;
    if (!primary) return false;
    out.pixels = primary->pixels();
    out.pitch = primary->pitch();
    out.width = int32_t(primary->width());
    out.height = int32_t(primary->height());
    out.bits_per_pixel = primary->format().bits;
    return true;
}

// The display mode, the window and the cooperative level stay as they are.
void ResetDevice() {
    Device& device = TheDevice();
    // Emptied before the surfaces are restored, so that no leftover fault is waiting during that
    // work.
    device.faults.clear();
    device.calls.clear();
    device.video_budget = kDefaultVideoMemory;
    device.largest_surface = kLargestSurfaceBytes;
    device.rgb555 = false;
    for (DirectDrawSurface* surface : device.surfaces) surface->Restore();
    device.calls.clear();
}

}  // namespace platform::ddraw
