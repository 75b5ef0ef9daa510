#pragma once
// What tests (and the focus handling) can do to DirectDraw from outside: make the next call of
// an operation fail, take surfaces' memory away, limit video memory, choose the 16-bit layout,
// see the arguments each call was given, and read the visible surface.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ddraw/ddraw.h"

namespace platform::ddraw {

enum class Op : uint8_t {
    DirectDrawCreate,
    QueryInterface,
    SetCooperativeLevel,
    SetDisplayMode,
    CreateSurface,
    CreatePalette,
    GetAttachedSurface,
    Flip,
    BltFast,
    Blt,
    Lock,
    Unlock,
    GetDC,
    ReleaseDC,
    SetColorKey,
    SetPalette,
    GetPixelFormat,
    Restore,
};

// The next call of the operation, on any object, fails with the result and changes nothing.
// Several calls queue up in order.
void FailNextCall(Op op, HRESULT result);
// The surface (with its whole flip chain) reports DDERR_SURFACELOST until restored; its
// memory keeps its contents.
void LoseSurface(IDirectDrawSurface4* surface);
// Every live surface is lost: what happens when the full-screen program loses the display.
void LoseAllSurfaces();

// Bytes of video memory that surfaces asking for it may take (primary and flip chains count).
constexpr uint64_t kDefaultVideoMemory = 8u << 20;
void SetVideoMemoryBudget(uint64_t bytes);
uint64_t VideoMemoryInUse();

// Off-screen surfaces whose pixels at 4 bytes each would take more are refused as out of
// memory rather than attempted. A fuzzer lowers it, so that each input costs little.
constexpr uint64_t kLargestSurfaceBytes = 256u << 20;
void SetLargestSurfaceBytes(uint64_t bytes);

// A 16-bit display mode is 5-6-5 unless a test asks for 5-5-5.
void SetSixteenBitRgb555(bool rgb555);

// One call as the caller made it. Fields an operation does not have stay 0.
struct CallRecord {
    Op op = Op::DirectDrawCreate;
    const void* object = nullptr;  // the surface or DirectDraw object called
    const void* source = nullptr;  // BltFast source, Flip override, SetPalette palette
    DWORD flags = 0;               // operation flags; for CreateSurface the dwFlags
    DWORD caps = 0;                // CreateSurface/GetAttachedSurface capabilities
    DWORD caps2 = 0;
    DWORD size = 0;   // dwSize of the structure passed
    DWORD value = 0;  // fill colour, colour key, back-buffer count, bits per pixel
    int32_t x = 0;    // BltFast position; CreateSurface/SetDisplayMode width and height
    int32_t y = 0;
    bool has_rect = false;
    RECT rect = {};  // BltFast source rectangle, Blt destination rectangle
    HRESULT result = 0;
};
// The latest calls, oldest first: at least the last kCallRecordLimit / 2 are kept.
constexpr size_t kCallRecordLimit = 8192;
const std::vector<CallRecord>& Calls();
int CountCalls(Op op);
void ClearCalls();

// The visible surface of the display: the primary (the front of its flip chain).
struct FrontView {
    const uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t bits_per_pixel = 0;
};
bool ReadFront(FrontView& out);

// Back to a fresh device: no faults queued, no calls recorded, nothing lost, the default
// budget, the largest surface and the 5-6-5 layout. Live objects stay.
void ResetDevice();

}  // namespace platform::ddraw
