#pragma once
// DirectDraw as the graphics engine uses it: one display driver (the primary display), a
// DirectDraw object with the IDirectDraw4 interface, surfaces held in memory, flip chains and
// palettes. Results are HRESULT values; any negative value is a failure.
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/win32/com.h"
#include "platform/win32/types.h"

constexpr HRESULT DD_OK = 0;

constexpr HRESULT MakeDirectDrawError(uint32_t code) {
    return static_cast<HRESULT>(0x88760000u | code);
}
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_INVALIDMODE = MakeDirectDrawError(120);
constexpr HRESULT DDERR_INVALIDRECT = MakeDirectDrawError(150);
constexpr HRESULT DDERR_NOCOLORKEY = MakeDirectDrawError(215);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDirectDrawError(225);
constexpr HRESULT DDERR_NOTFOUND = MakeDirectDrawError(255);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = MakeDirectDrawError(380);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDirectDrawError(430);
constexpr HRESULT DDERR_SURFACELOST = MakeDirectDrawError(450);  // 0x887601C2
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = MakeDirectDrawError(564);
constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDirectDrawError(582);
constexpr HRESULT DDERR_NOTLOCKED = MakeDirectDrawError(584);
constexpr HRESULT DDERR_DCALREADYCREATED = MakeDirectDrawError(620);
constexpr HRESULT DDERR_NODC = MakeDirectDrawError(630);
constexpr HRESULT DDERR_NOTPALETTIZED = MakeDirectDrawError(590);

// Cooperative levels.
constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x2;
constexpr DWORD DDSCL_NORMAL = 0x8;
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;

// Surface description fields that are filled in.
constexpr DWORD DDSD_CAPS = 0x1;
constexpr DWORD DDSD_HEIGHT = 0x2;
constexpr DWORD DDSD_WIDTH = 0x4;
constexpr DWORD DDSD_PITCH = 0x8;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
constexpr DWORD DDSD_LPSURFACE = 0x800;
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;

// Surface capabilities.
constexpr DWORD DDSCAPS_BACKBUFFER = 0x4;
constexpr DWORD DDSCAPS_COMPLEX = 0x8;
constexpr DWORD DDSCAPS_FLIP = 0x10;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x20;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr DWORD DDSCAPS_TEXTURE = 0x1000;
constexpr DWORD DDSCAPS_3DDEVICE = 0x2000;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr DWORD DDSCAPS2_TEXTUREMANAGE = 0x10;

// Pixel format flags.
constexpr DWORD DDPF_PALETTEINDEXED8 = 0x20;
constexpr DWORD DDPF_RGB = 0x40;

// Operation flags.
constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x0;
constexpr DWORD DDLOCK_WAIT = 0x1;
constexpr DWORD DDFLIP_WAIT = 0x1;
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr DWORD DDBLTFAST_WAIT = 0x10;
constexpr DWORD DDBLT_COLORFILL = 0x400;
constexpr DWORD DDBLT_WAIT = 0x01000000;
constexpr DWORD DDCKEY_SRCBLT = 0x8;
constexpr DWORD DDPCAPS_8BIT = 0x4;
constexpr DWORD DDPCAPS_ALLOW256 = 0x40;

constexpr int32_t DDENUMRET_CANCEL = 0;
constexpr int32_t DDENUMRET_OK = 1;

struct DDSCAPS2 {
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
};

struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};

// Only the members this system reads or writes; dwSize is the size of this declaration.
struct DDSURFACEDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwBackBufferCount;
    void* lpSurface;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
};

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwFillColor;
};

struct PALETTEENTRY {
    uint8_t peRed;
    uint8_t peGreen;
    uint8_t peBlue;
    uint8_t peFlags;
};

class IDirectDrawPalette : public IUnknown {};

class IDirectDrawSurface4 : public IUnknown {
public:
    // Colour fill only (DDBLT_COLORFILL with lpDDBltFx->dwFillColor); a null destination
    // rectangle means the whole surface. Stretching copies are not supported.
    virtual HRESULT Blt(RECT* dest_rect, IDirectDrawSurface4* source, RECT* source_rect,
                        DWORD flags, DDBLTFX* fx) = 0;
    // Unstretched copy of source_rect of the source to (x, y). A rectangle that reaches
    // outside either surface is refused with DDERR_INVALIDRECT.
    virtual HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface4* source, RECT* source_rect,
                            DWORD flags) = 0;
    virtual HRESULT Flip(IDirectDrawSurface4* override_surface, DWORD flags) = 0;
    // Adds a reference to the attached surface it hands out.
    virtual HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface4** out) = 0;
    virtual HRESULT GetDC(HDC* out) = 0;
    virtual HRESULT GetPixelFormat(DDPIXELFORMAT* out) = 0;
    virtual HRESULT IsLost() = 0;
    virtual HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, void* event) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
    virtual HRESULT Restore() = 0;
    virtual HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
    virtual HRESULT SetPalette(IDirectDrawPalette* palette) = 0;
    virtual HRESULT Unlock(RECT* rect) = 0;
};

// The interface DirectDrawCreate hands out; the engine only asks it for IDirectDraw4.
class IDirectDraw : public IUnknown {};

class IDirectDraw4 : public IUnknown {
public:
    virtual HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** out,
                                  IUnknown* outer) = 0;
    virtual HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface4** out,
                                  IUnknown* outer) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // 8, 16 or 32 bits per pixel; refresh 0 is the driver's default.
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits_per_pixel,
                                   DWORD refresh_rate, DWORD flags) = 0;
};

constexpr GUID IID_IDirectDraw4 = {
    0x9C59509A, 0x39BD, 0x11D1, {0x8C, 0x4A, 0x00, 0xC0, 0x4F, 0xD9, 0x30, 0xC5}};

using LPDDENUMCALLBACKA = int32_t (*)(GUID* guid, char* description, char* name, void* context);

// Reports one driver: the primary display, with a null GUID.
HRESULT DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, void* context);
// Only the primary display driver (null GUID) exists; aggregation is not supported.
HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** out, IUnknown* outer);
