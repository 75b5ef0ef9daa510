#pragma once
// One image held by DirectDraw: created on a screen, copied with clipping and an optional
// source colour key, filled, written on with text, locked for its pixels, restored after its
// memory was lost, and loaded from BMP pictures.
#include <cstdint>
#include <cstdio>

#include "engine/engine_result.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/types.h"

class NDX_Screen;
class NDX_Surface;
class NDX_Palette;
class NDX_AlphaMask;
struct BmpPicture;

// Memory types of Create (low 8 bits); bit 0x100 also asks for a Direct3D render target.
constexpr uint32_t MemoryVideoOrSystem = 1;
constexpr uint32_t MemoryVideo = 2;
constexpr uint32_t MemorySystem = 3;
constexpr uint32_t MemoryTexture = 4;
constexpr uint32_t MemoryManagedTexture = 5;
constexpr uint32_t Memory3DDevice = 0x100;

// What NDX_Surface's operations return besides 0, with LoadResult's codes from the loaders.
namespace SurfaceResult {
inline constexpr EngineResult NotCreated = 6;  // DirectDraw refused it, or no screen to make it on
inline constexpr EngineResult LockFailed = 7;
inline constexpr EngineResult UnlockFailed = 8;
inline constexpr EngineResult NoDeviceContext = 9;
inline constexpr EngineResult DeviceContextNotReleased = 10;
inline constexpr EngineResult NotABmp = 24;  // not a picture the loader reads (ReadBmp)
inline constexpr EngineResult FillFailed = 25;
inline constexpr EngineResult PaletteRefused = 35;  // null, or refused by DirectDraw
}  // namespace SurfaceResult

using SurfaceRestoreCallback = void (*)(NDX_Surface* surface, uint32_t user_value);

class NDX_Surface {
public:
    NDX_Surface();
    virtual ~NDX_Surface();

    EngineResult Create(NDX_Screen* screen, uint32_t memoryType, uint16_t width, uint16_t height);
    void Release();
    // The rectangle is not copied; it must outlive the copies made from this surface.
    void SetClipRect(RECT* clip);
    EngineResult Lock();
    EngineResult Unlock();
    EngineResult GetDC();
    EngineResult ReleaseDC();
    void SetColorKey(uint32_t key);
    void SetTransparent(bool on);
    void Restore();
    EngineResult Fill(uint32_t colour);
    EngineResult FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                          uint32_t colour);
    EngineResult DrawText(const char* text, int32_t x, int32_t y, COLORREF colour,
                          HFONT font = nullptr);
    EngineResult DrawTextOpaque(const char* text, int32_t x, int32_t y, COLORREF colour,
                                COLORREF background, HFONT font = nullptr);
    EngineResult SetPalette(NDX_Palette* palette);
    // Returns DirectDraw's own result.
    HRESULT DrawRect(NDX_Surface* dest, int32_t x, int32_t y, RECT r);
    HRESULT Draw(NDX_Surface* dest, int32_t x, int32_t y);

    // BMP pictures: 8-bit (uncompressed or RLE8) and 24-bit. 0, FileNotOpened, OutOfMemory,
    // FileCut, FileTooLarge, NotABmp, NotCreated (no surface to draw on) or LockFailed, with
    // LastLoadFault() saying why. Of a file only the headers, palette and pixel data are read.
    EngineResult LoadBitmap(NDX_Screen* screen, uint32_t memoryType, const char* fileName,
                            bool usePalette);
    EngineResult LoadBitmap(NDX_Screen* screen, uint32_t memoryType, const char* fileName,
                            int32_t x, int32_t y, bool usePalette);
    EngineResult LoadBitmapFromStream(NDX_Screen* screen, uint32_t memoryType, std::FILE* stream,
                                      int32_t x, int32_t y, bool usePalette, uint64_t size);
    EngineResult LoadBitmapFromMemory(NDX_Screen* screen, uint32_t memoryType, const uint8_t* data,
                                      uint64_t size, int32_t x, int32_t y, bool usePalette);
    // Makes the surface when it has none and draws the checked picture on it at (x, y).
    EngineResult LoadPicture(NDX_Screen* screen, uint32_t memoryType, const BmpPicture& picture,
                             int32_t x, int32_t y, bool usePalette);

    // The loader's decoders; the picture was checked against its data by the loader.
    EngineResult DecodeBitmap(const BmpPicture& picture, int32_t x, int32_t y, bool usePalette);
    EngineResult Decode8To16(const BmpPicture& picture, int32_t x, int32_t y);
    EngineResult DecodeRle8To16(const BmpPicture& picture, int32_t x, int32_t y);
    EngineResult Decode8To8(const BmpPicture& picture, int32_t x, int32_t y);
    EngineResult Decode8To8Remap(const BmpPicture& picture, int32_t x, int32_t y);
    EngineResult DecodeRle8To8(const BmpPicture& picture, int32_t x, int32_t y);
    EngineResult DecodeRle8To8Remap(const BmpPicture& picture, int32_t x, int32_t y);
    EngineResult DrawDIB(const BmpPicture& picture, int32_t x, int32_t y);

    int32_t Pitch;
    uint8_t* Pixels;
    uint16_t Height;
    uint16_t Width;
    uint32_t ColorKey;
    SurfaceRestoreCallback RestoreCallback;
    uint32_t RestoreUserValue;
    int16_t MemoryType;
    bool Transparent : 1;
    bool HasDC : 1;
    bool Locked : 1;
    RECT* Clip;
    HDC DC;
    IDirectDrawSurface4* DDSurface;
    NDX_Palette* Palette;
    NDX_Screen* Screen;
    NDX_AlphaMask* AlphaMask;

private:
    EngineResult ColourFill(RECT* rect, uint32_t colour);
    EngineResult Text(const char* text, int32_t x, int32_t y, int mode, COLORREF colour,
                      COLORREF background, HFONT font);
    EngineResult DecodeRle8(const BmpPicture& picture, int32_t x, int32_t y, int kind);
};
