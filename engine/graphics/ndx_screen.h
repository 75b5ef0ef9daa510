#pragma once
// The engine's display: the DirectDraw object, the exclusive full-screen mode, the primary and
// back surfaces, the display's pixel format and palette, presentation and the frame-rate
// readout.
#include <cstdint>

#include "engine/engine_result.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win32/types.h"

class NDX_Surface;
class NDX_SurfaceList;
class NDX_PixelFormat;
class NDX_Palette;

// CreateDisplay flags; neither PrimaryOnly nor BlitBack makes a flip chain with one back buffer.
constexpr uint32_t PrimaryOnly = 0x1;  // wins over BlitBack
constexpr uint32_t BlitBack = 0x2;     // separate system-memory back surface, copied by Flip
constexpr uint32_t Device3D = 0x4;
constexpr uint32_t AllowReboot = 0x8;

// What NDX_Screen's operations return besides 0; a BlitBack CreateDisplay also passes on its
// back surface's SurfaceResult::NotCreated.
namespace ScreenResult {
inline constexpr EngineResult NoDirectDraw = 1;  // CreateDirectDraw; CreateDisplay without one
inline constexpr EngineResult DisplayModeRefused = 2;
inline constexpr EngineResult CooperativeLevelRefused = 3;
inline constexpr EngineResult NoPrimarySurface = 4;       // the primary or its flip chain
inline constexpr EngineResult BackBufferNotAttached = 5;  // the flip chain gave no back buffer
inline constexpr EngineResult PresentFailed = 26;         // Flip, after one restore and retry
inline constexpr EngineResult NoBackSurface = 50;         // Flip with no display made
}  // namespace ScreenResult

struct DriverEntry {
    GUID* Guid;  // null for the primary display driver
    char* Description;
    char* Name;
};

class NDX_Screen {
public:
    NDX_Screen();
    virtual ~NDX_Screen();

    EngineResult CreateDirectDraw(GUID* driver = nullptr);
    EngineResult CreateDisplay(uint32_t flags, HWND window, int32_t width, int32_t height,
                               int32_t bitsPerPixel);
    EngineResult DrawFrameRate(NDX_Surface* surface, int32_t x, int32_t y);
    EngineResult DrawFrameRate(int32_t x, int32_t y);
    EngineResult Flip();

    DriverEntry* Drivers;
    int32_t DriverCount;
    uint32_t Flags;
    bool SeparateBack;
    RECT ClipRect;
    HWND Window;
    NDX_SurfaceList* Surfaces;
    uint32_t FrameCount;
    uint32_t FrameTime;
    double FrameRate;
    NDX_PixelFormat* PixelFormat;
    NDX_Surface* Back;
    NDX_Surface* Primary;
    NDX_Palette* Palette;
    IDirectDraw4* DirectDraw;

private:
    void ReleaseDisplay();
};
