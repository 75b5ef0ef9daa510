/*
 * Lists the DirectDraw drivers, takes the exclusive full-screen mode and presents frames.
 * CreateDirectDraw has to succeed before CreateDisplay, which drops the previous display and
 * builds a flip chain, a primary with a separate back surface, or a primary alone. SeparateBack
 * records which way Flip presents and who owns the back buffer. Surfaces share the screen's
 * ClipRect by address, borrow its palette, and register in its list, through which ReleaseDisplay
 * releases them.
 */
#include "engine/graphics/ndx_screen.h"

#include <cstdlib>
#include <cstring>

#include "engine/graphics/ndx_palette.h"
#include "engine/graphics/ndx_pixel_format.h"
#include "engine/graphics/ndx_surface.h"
#include "engine/graphics/ndx_surface_list.h"

namespace {

char* CopyText(const char* text) {
    // Null text gives an empty string, so the result is null only when malloc fails. The caller
    // owns the copy and returns it with free.
    size_t length = text ? std::strlen(text) : 0;
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy) {
        if (length) std::memcpy(copy, text, length);
        copy[length] = 0;
    }
    return copy;
}

int32_t EnumDriverCallback(GUID* guid, char* description, char* name, void* context) {
    auto* screen = static_cast<NDX_Screen*>(context);
    // The result goes to a separate pointer because a failed realloc leaves the old block
    // allocated. Drivers then still holds the entries found so far, and the enumeration stops
    // there.
    auto* grown = static_cast<DriverEntry*>(
        std::realloc(screen->Drivers, sizeof(DriverEntry) * size_t(screen->DriverCount + 1)));
    if (!grown) return DDENUMRET_CANCEL;
    screen->Drivers = grown;
    grown[screen->DriverCount] = {guid, CopyText(description), CopyText(name)};
    screen->DriverCount += 1;
    return DDENUMRET_OK;
}

}  // namespace

NDX_Screen::NDX_Screen()
    : Drivers(nullptr), DriverCount(0), Flags(0), SeparateBack(false), ClipRect{0, 0, 0, 0},
      Window(nullptr), Surfaces(nullptr), FrameCount(0), FrameTime(0), FrameRate(0),
      PixelFormat(nullptr), Back(nullptr), Primary(nullptr), Palette(nullptr), DirectDraw(nullptr) {
    // If this fails, the callback's realloc receives null and acts as malloc, so the list can
    // still be built.
    Drivers = static_cast<DriverEntry*>(std::malloc(sizeof(DriverEntry)));
    // The callback runs inside this call and uses Drivers and DriverCount, so both have to be set
    // before it.
    DirectDrawEnumerateA(EnumDriverCallback, this);
}

NDX_Screen::~NDX_Screen() {
    // The surfaces and the palette go while the DirectDraw object still exists.
    ReleaseDisplay();
    if (DirectDraw) {
        DirectDraw->Release();
        DirectDraw = nullptr;
    }
    for (int32_t i = 0; i < DriverCount; ++i) {
        std::free(Drivers[i].Name);
        std::free(Drivers[i].Description);
    }
    std::free(Drivers);
    Drivers = nullptr;
}

void NDX_Screen::ReleaseDisplay() {
    // The flip chain's back buffer goes with the primary, never on its own.
    if (!SeparateBack && Back) Back->DDSurface = nullptr;
    // The list holds plain pointers to Primary and Back, so it has to be emptied before they are
    // deleted. ReleaseAll also clears Screen in each listed surface, which keeps their destructors
    // away from the deleted list.
    if (Surfaces) {
        Surfaces->ReleaseAll();
        delete Surfaces;
        Surfaces = nullptr;
    }
    delete Palette;
    Palette = nullptr;
    delete PixelFormat;
    PixelFormat = nullptr;
    delete Primary;
    Primary = nullptr;
    delete Back;
    Back = nullptr;
}

EngineResult NDX_Screen::CreateDirectDraw(GUID* driver) {
    IDirectDraw* first = nullptr;
    if (DirectDrawCreate(driver, &first, nullptr) < 0) return ScreenResult::NoDirectDraw;
    void* wanted = nullptr;
    HRESULT result = first->QueryInterface(IID_IDirectDraw4, &wanted);
    // QueryInterface took a reference of its own, so the first interface is given back whether or
    // not the query succeeded.
    first->Release();
    if (result < 0) return ScreenResult::NoDirectDraw;
    DirectDraw = static_cast<IDirectDraw4*>(wanted);
    return 0;
}

EngineResult NDX_Screen::CreateDisplay(uint32_t flags, HWND window, int32_t width, int32_t height,
                                       int32_t bitsPerPixel) {
    Flags = flags;
    ReleaseDisplay();
    Window = window;
    // These objects are made before any step that can fail, so they exist even after an error
    // return. Flip then answers NoBackSurface, since a DirectDraw surface it needs is still null.
    Primary = new NDX_Surface;
    Back = new NDX_Surface;
    Palette = new NDX_Palette;
    PixelFormat = new NDX_PixelFormat;
    Surfaces = new NDX_SurfaceList;
    // Without a DirectDraw object there is no display to take.
    if (!DirectDraw) return ScreenResult::NoDirectDraw;

    DWORD level =
        DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | (flags & AllowReboot ? DDSCL_ALLOWREBOOT : 0);
    // The exclusive level comes before the mode change and the surfaces because DirectDraw demands
    // it for a flipping primary.
    if (DirectDraw->SetCooperativeLevel(window, level) < 0)
        return ScreenResult::CooperativeLevelRefused;
    if (DirectDraw->SetDisplayMode(DWORD(width), DWORD(height), DWORD(bitsPerPixel), 0, 0) < 0)
        return ScreenResult::DisplayModeRefused;

    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    // Cleared only here because ReleaseDisplay above still needed the previous display's value to
    // decide who owned the back buffer.
    SeparateBack = false;
    DWORD device3d = flags & Device3D ? DDSCAPS_3DDEVICE : 0;
    if (flags & (PrimaryOnly | BlitBack)) {
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | device3d;
        if (DirectDraw->CreateSurface(&desc, &Primary->DDSurface, nullptr) < 0) {
            Primary->DDSurface = nullptr;
            return ScreenResult::NoPrimarySurface;
        }
        if (!(flags & PrimaryOnly)) {
            uint32_t memory = MemorySystem | (flags & Device3D ? Memory3DDevice : 0);
            // Create sets the back surface's size, screen and clip rectangle and adds it to the
            // list. The flip-chain branch does the same by hand, as its back buffer comes from the
            // primary.
            EngineResult created = Back->Create(this, memory, uint16_t(width), uint16_t(height));
            // A BlitBack display without its back surface is no display.
            if (created != 0) return created;
            Back->Fill(0);
            SeparateBack = true;
        }
    } else {
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | device3d;
        if (DirectDraw->CreateSurface(&desc, &Primary->DDSurface, nullptr) < 0) {
            Primary->DDSurface = nullptr;
            return ScreenResult::NoPrimarySurface;
        }
        DDSCAPS2 caps{DDSCAPS_BACKBUFFER | device3d, 0, 0, 0};
        if (Primary->DDSurface->GetAttachedSurface(&caps, &Back->DDSurface) < 0) {
            Back->DDSurface = nullptr;
            return ScreenResult::BackBufferNotAttached;
        }
        Back->Width = uint16_t(width);
        Back->Height = uint16_t(height);
        Back->SetClipRect(&ClipRect);
        Back->Fill(0);
        Back->Screen = this;
        Surfaces->Add(Back);
    }
    Primary->Width = uint16_t(width);
    Primary->Height = uint16_t(height);
    Primary->SetClipRect(&ClipRect);
    Primary->Fill(0);
    Primary->Screen = this;
    Surfaces->Add(Primary);
    // Read after the mode change, so the masks describe the new display mode.
    PixelFormat->ReadFromSurface(Primary);
    // Storing the pointers is enough at this point, because the new palette has no DDPalette to
    // attach yet.
    Back->Palette = Palette;
    Primary->Palette = Palette;
    // Surfaces hold the address of ClipRect, so this one assignment sets the bounds for all of
    // them. Right and bottom are exclusive: a 640 by 480 mode allows x from 0 to 639.
    ClipRect = RECT{0, 0, width, height};
    return 0;
}

EngineResult NDX_Screen::Flip() {
    // Only the primary-only arrangement presents without a back surface.
    if (!Back || !Primary || !Primary->DDSurface || (!Back->DDSurface && !(Flags & PrimaryOnly)))
        return ScreenResult::NoBackSurface;
    HRESULT result;
    if (SeparateBack) {
        RECT whole{0, 0, Back->Width, Back->Height};
        auto copy = [&] {
            return Primary->DDSurface->BltFast(0, 0, Back->DDSurface, &whole,
                                               DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
        };
        result = copy();
        if (result == DDERR_SURFACELOST) {
            // Either surface may be the lost one. Restore does nothing for a surface that is not
            // lost, so both are asked before the single retry.
            Back->Restore();
            Primary->Restore();
            result = copy();
        }
    } else {
        result = Primary->DDSurface->Flip(nullptr, DDFLIP_WAIT);
        if (result == DDERR_SURFACELOST) {
            // Restoring the primary restores its whole flip chain.
            Primary->Restore();
            result = Primary->DDSurface->Flip(nullptr, DDFLIP_WAIT);
        }
    }
    return result < 0 ? ScreenResult::PresentFailed : 0;
}
