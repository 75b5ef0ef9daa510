/*
 * Wraps one DirectDraw surface from creation to release, with its pixel lock, device context,
 * fills, colour key and palette. Locks, device contexts and fills go through RetryIfLost, which
 * calls Restore and tries once more, and Restore lets RestoreCallback redraw the picture. Locked
 * and HasDC record what is outstanding, so that Release can give it back first. The screen is
 * borrowed: it supplies the DirectDraw object, clip rectangle and palette, and the list in which
 * Create registers the surface.
 */
#include "engine/graphics/ndx_surface.h"

#include "engine/graphics/ndx_alpha_mask.h"
#include "engine/graphics/ndx_palette.h"
#include "engine/graphics/ndx_pixel_format.h"
#include "engine/graphics/ndx_screen.h"
#include "engine/graphics/ndx_surface_list.h"

namespace {

// A surface whose memory was taken away is restored and the call made once more.
template <class Call>
HRESULT RetryIfLost(NDX_Surface* surface, Call call) {
    // The call may run twice, so it has to set up its own arguments each time. A surface that is
    // still lost after the restore shows up as the second call's error.
    HRESULT result = call();
    if (result == DDERR_SURFACELOST) {
        surface->Restore();
        result = call();
    }
    return result;
}

}  // namespace

NDX_Surface::NDX_Surface()
    : Pitch(0), Pixels(nullptr), Height(0), Width(0), ColorKey(0), RestoreCallback(nullptr),
      RestoreUserValue(0), MemoryType(0), Transparent(false), HasDC(false), Locked(false),
      Clip(nullptr), DC(nullptr), DDSurface(nullptr), Palette(nullptr), Screen(nullptr),
      AlphaMask(nullptr) {}

NDX_Surface::~NDX_Surface() {
    Release();
    // Screen is null once ReleaseAll has detached the surface, and a null Surfaces means the
    // screen has already dropped its list. In both cases there is no node to remove.
    if (Screen && Screen->Surfaces) Screen->Surfaces->Remove(this);
}

EngineResult NDX_Surface::Create(NDX_Screen* screen, uint32_t memoryType, uint16_t width,
                                 uint16_t height) {
    Release();
    Screen = screen;
    DWORD device3d = (memoryType & Memory3DDevice) ? DDSCAPS_3DDEVICE : 0;
    // The low byte picks the kind and bit 0x100 is separate: 0x103 means system memory with the 3D
    // capability. The two texture kinds ignore that bit.
    uint32_t kind = memoryType & 0xFF;
    DDSurface = nullptr;
    Width = width;
    Height = height;
    if (!screen || !screen->DirectDraw) return SurfaceResult::NotCreated;

    constexpr DWORD video = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    constexpr DWORD system = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwHeight = Height;
    desc.dwWidth = Width;
    switch (kind) {
    case MemoryVideoOrSystem:
    case MemoryVideo: desc.ddsCaps.dwCaps = video | device3d; break;
    case MemorySystem: desc.ddsCaps.dwCaps = system | device3d; break;
    case MemoryTexture: desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE; break;
    case MemoryManagedTexture:
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        break;
    default: return SurfaceResult::NotCreated;  // names no kind of surface
    }
    // MemoryType tells where the surface ended up, not what was asked for: a request of 1 is
    // stored as 2, or as 3 when video memory was refused and the second attempt succeeded.
    int16_t stored = int16_t(kind == MemoryVideoOrSystem ? MemoryVideo : kind);
    HRESULT result = screen->DirectDraw->CreateSurface(&desc, &DDSurface, nullptr);
    if (result < 0 && kind == MemoryVideoOrSystem) {
        DDSurface = nullptr;
        desc.ddsCaps.dwCaps = system | device3d;
        stored = int16_t(MemorySystem);
        result = screen->DirectDraw->CreateSurface(&desc, &DDSurface, nullptr);
    }
    if (result < 0) {
        DDSurface = nullptr;
        return SurfaceResult::NotCreated;
    }
    Clip = &screen->ClipRect;
    MemoryType = stored;
    // This needs Screen and DDSurface to be set already. Its result is dropped, so a refused
    // palette does not fail the creation.
    SetPalette(screen->Palette);
    // Release does not unregister, so creating the same surface again adds a second node. Remove
    // copes by taking out every match.
    if (screen->Surfaces) screen->Surfaces->Add(this);
    return 0;
}

void NDX_Surface::Release() {
    // A device context or lock is given back while the surface still exists. The flags are then
    // cleared even if that failed, because they would describe a surface that is gone.
    if (HasDC) ReleaseDC();
    if (Locked) Unlock();
    HasDC = false;
    Locked = false;
    if (DDSurface) {
        DDSurface->Release();
        DDSurface = nullptr;
    }
    if (AlphaMask) {
        delete AlphaMask;
        AlphaMask = nullptr;
    }
}

void NDX_Surface::SetClipRect(RECT* clip) { Clip = clip; }

EngineResult NDX_Surface::Lock() {
    if (!DDSurface) return SurfaceResult::LockFailed;
    DDSURFACEDESC2 desc{};
    HRESULT result = RetryIfLost(this, [&] {
        // Rebuilt inside the call so that a retry starts from a fresh descriptor.
        desc = DDSURFACEDESC2{};
        desc.dwSize = sizeof(desc);
        return DDSurface->Lock(nullptr, &desc, DDLOCK_SURFACEMEMORYPTR | DDLOCK_WAIT, nullptr);
    });
    if (result < 0) return SurfaceResult::LockFailed;
    Locked = true;
    // Pitch is the distance in bytes between rows and can exceed the width in bytes, so row n
    // starts at Pixels + n * Pitch. Both values hold only until Unlock; another lock may give a
    // different address.
    Pitch = desc.lPitch;
    Pixels = static_cast<uint8_t*>(desc.lpSurface);
    return 0;
}

EngineResult NDX_Surface::Unlock() {
    if (!DDSurface) return SurfaceResult::UnlockFailed;
    if (RetryIfLost(this, [&] { return DDSurface->Unlock(nullptr); }) < 0)
        return SurfaceResult::UnlockFailed;
    Locked = false;
    return 0;
}

EngineResult NDX_Surface::GetDC() {
    if (!DDSurface) return SurfaceResult::NoDeviceContext;
    HDC dc = nullptr;
    if (RetryIfLost(this, [&] { return DDSurface->GetDC(&dc); }) < 0)
        return SurfaceResult::NoDeviceContext;
    DC = dc;
    HasDC = true;
    return 0;
}

EngineResult NDX_Surface::ReleaseDC() {
    if (!DDSurface) return SurfaceResult::DeviceContextNotReleased;
    if (RetryIfLost(this, [&] { return DDSurface->ReleaseDC(DC); }) < 0)
        return SurfaceResult::DeviceContextNotReleased;
    HasDC = false;
    return 0;
}

void NDX_Surface::SetColorKey(uint32_t key) {
    if (!DDSurface) return;
    // Equal low and high ends key exactly one raw pixel value. DrawRect applies it only while
    // Transparent is set.
    DDCOLORKEY colour_key{key, key};
    DDSurface->SetColorKey(DDCKEY_SRCBLT, &colour_key);
    ColorKey = key;
}

void NDX_Surface::SetTransparent(bool on) { Transparent = on; }

void NDX_Surface::Restore() {
    if (!DDSurface || DDSurface->IsLost() != DDERR_SURFACELOST) return;
    DDSurface->Restore();
    // DirectDraw gives back the memory but not its contents, so this is the owner's chance to draw
    // the picture again.
    if (RestoreCallback) RestoreCallback(this, RestoreUserValue);
}

EngineResult NDX_Surface::ColourFill(RECT* rect, uint32_t colour) {
    if (!DDSurface) return SurfaceResult::FillFailed;
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    // The colour is a raw pixel in the surface's format, as ComposePixel returns it, not a
    // COLORREF. Pure red on a 5-6-5 display is 0xF800.
    fx.dwFillColor = colour;
    HRESULT result = RetryIfLost(this, [&] {
        // A null rectangle fills the whole surface. Clip is not applied to fills.
        return DDSurface->Blt(rect, nullptr, rect, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    });
    return result < 0 ? SurfaceResult::FillFailed : 0;
}

EngineResult NDX_Surface::Fill(uint32_t colour) { return ColourFill(nullptr, colour); }

EngineResult NDX_Surface::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   uint32_t colour) {
    RECT rect{left, top, right, bottom};
    return ColourFill(&rect, colour);
}

EngineResult NDX_Surface::SetPalette(NDX_Palette* palette) {
    Palette = palette;
    if (!palette) return SurfaceResult::PaletteRefused;
    // A palette is attached only on an 8-bit display. Otherwise remembering the pointer is all
    // there is to do, and that counts as success.
    if (!DDSurface || !Screen || !Screen->PixelFormat || Screen->PixelFormat->BitCount != 8 ||
        !palette->DDPalette)
        return 0;
    HRESULT result = DDSurface->SetPalette(palette->DDPalette);
    if (result == DDERR_SURFACELOST) {
        Restore();
        result = DDSurface->SetPalette(Palette->DDPalette);
    }
    return result == DD_OK ? 0 : SurfaceResult::PaletteRefused;
}
