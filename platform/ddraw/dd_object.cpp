// The DirectDraw object: driver enumeration, creation, cooperative level, display mode and
// the creation of surfaces and palettes.
#include <cstdio>
#include <string>

#include "platform/ddraw/dd_surface.h"
#include "platform/ddraw/display_focus.h"
#include "platform/events/events.h"
#include "platform/host/host.h"

namespace platform::ddraw {

namespace {

// The interface methods share one shape: BeginCall, return an injected fault, check the arguments,
// act, EndCall. The mode and the cooperative level live in the shared device and not in this
// object, so a second object would see and change the same ones.
class DirectDraw4 final : public RefCounted<IDirectDraw4> {
public:
    // Afterwards SetDisplayMode fails with DDERR_NOEXCLUSIVEMODE until a cooperative level is set
    // again. The mode itself is not changed back.
    ~DirectDraw4() override {
        // Releasing the object gives the display back.
        TheDevice().cooperative_flags = 0;
    }

    HRESULT QueryInterface(const GUID& iid, void** out) override {
        HRESULT injected = BeginCall({.op = Op::QueryInterface, .object = this});
        if (injected != DD_OK) return EndCall(injected);
        if (!out) return EndCall(DDERR_INVALIDPARAMS);
        *out = nullptr;
        // The out pointer is already null here, so a caller that ignores the error does not go on
        // with a stale one.
        if (!(iid == IID_IDirectDraw4)) return EndCall(E_NOINTERFACE);
        // The pointer handed out carries its own reference, which the caller must release.
        AddRef();
        *out = static_cast<IDirectDraw4*>(this);
        return EndCall(DD_OK);
    }

    HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** out,
                          IUnknown* outer) override {
        HRESULT injected = BeginCall({.op = Op::CreatePalette, .object = this, .flags = flags});
        if (injected != DD_OK) return EndCall(injected);
        // Aggregation through outer is not supported, and palettes are 8-bit only.
        if (!out || !entries || outer || !(flags & DDPCAPS_8BIT))
            return EndCall(DDERR_INVALIDPARAMS);
        *out = new DirectDrawPalette(entries);
        return EndCall(DD_OK);
    }

    HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface4** out,
                          IUnknown* outer) override {
        // Filled before the checks, so a refused request can be looked up too. x and y hold the
        // wanted width and height, value the back buffer count; without a description they keep
        // their defaults.
        CallRecord record{.op = Op::CreateSurface, .object = this};
        if (desc) {
            record.flags = desc->dwFlags;
            record.caps = desc->ddsCaps.dwCaps;
            record.caps2 = desc->ddsCaps.dwCaps2;
            record.size = desc->dwSize;
            record.value = desc->dwBackBufferCount;
            record.x = int32_t(desc->dwWidth);
            record.y = int32_t(desc->dwHeight);
        }
        HRESULT injected = BeginCall(record);
        if (injected != DD_OK) return EndCall(injected);
        // dwSize tells which structure the caller filled in; an older, shorter description is
        // refused before its other fields are acted on.
        if (!desc || !out || outer || desc->dwSize != sizeof(DDSURFACEDESC2) ||
            !(desc->dwFlags & DDSD_CAPS))
            return EndCall(DDERR_INVALIDPARAMS);
        *out = nullptr;
        // Surfaces take the display's format, so a caller cannot ask for one of its own.
        if (desc->dwFlags & DDSD_PIXELFORMAT) return EndCall(DDERR_UNSUPPORTED);
        DWORD caps = desc->ddsCaps.dwCaps;
        if ((caps & DDSCAPS_VIDEOMEMORY) && (caps & DDSCAPS_SYSTEMMEMORY))
            return EndCall(DDERR_INVALIDPARAMS);
        // The two helpers return a bare result and do not call EndCall, so that the record is
        // completed once, here.
        return EndCall(caps & DDSCAPS_PRIMARYSURFACE ? CreatePrimary(*desc, out)
                                                     : CreateOffscreen(*desc, out));
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        HRESULT injected =
            BeginCall({.op = Op::SetCooperativeLevel, .object = this, .flags = flags});
        if (injected != DD_OK) return EndCall(injected);
        constexpr DWORD known =
            DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NORMAL | DDSCL_EXCLUSIVE;
        bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
        // Exclusive and full screen must come together and need a window. DDSCL_EXCLUSIVE |
        // DDSCL_FULLSCREEN with a window passes, DDSCL_NORMAL passes even without one, and
        // DDSCL_EXCLUSIVE alone is refused.
        if ((flags & ~known) || exclusive != ((flags & DDSCL_FULLSCREEN) != 0) ||
            (exclusive && (flags & DDSCL_NORMAL)) || (exclusive && !window))
            return EndCall(DDERR_INVALIDPARAMS);
        Device& device = TheDevice();
        device.window = window;
        device.cooperative_flags = flags;
        return EndCall(DD_OK);
    }

    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refresh_rate,
                           DWORD flags) override {
        HRESULT injected = BeginCall({.op = Op::SetDisplayMode,
                                      .object = this,
                                      .flags = flags,
                                      .value = bits,
                                      .x = int32_t(width),
                                      .y = int32_t(height)});
        if (injected != DD_OK) return EndCall(injected);
        Device& device = TheDevice();
        if (!(device.cooperative_flags & DDSCL_EXCLUSIVE)) return EndCall(DDERR_NOEXCLUSIVEMODE);
        // 640x480 at 16 bits passes; 24 bits, a side of 4097 or a chosen refresh rate does not.
        if ((bits != 8 && bits != 16 && bits != 32) || width == 0 || height == 0 || width > 4096 ||
            height > 4096 || refresh_rate != 0 || flags != 0)
            return EndCall(DDERR_INVALIDMODE);
        std::string error;
        // The host goes first. If it refuses, the device keeps its old mode and format, and no
        // surface is lost.
        if (!CurrentHost().SetMode(int(width), int(height), error)) {
            std::fprintf(stderr, "display: cannot set %ux%u: %s\n", unsigned(width),
                         unsigned(height), error.c_str());
            return EndCall(DDERR_INVALIDMODE);
        }
        device.width = width;
        device.height = height;
        // Set before new surfaces can be made, since both creation helpers read the format from
        // the device.
        device.format = FormatForBits(bits, device.rgb555);
        // A mode change takes every surface's memory away.
        LoseAllSurfaces();
        return EndCall(DD_OK);
    }

private:
    // The size and format come from the display mode, not from the description. A second primary
    // is refused while the first one lives.
    static HRESULT CreatePrimary(const DDSURFACEDESC2& desc, IDirectDrawSurface4** out) {
        Device& device = TheDevice();
        if (device.primary) return DDERR_PRIMARYSURFACEALREADYEXISTS;
        DWORD caps = desc.ddsCaps.dwCaps;
        bool chain = (caps & DDSCAPS_FLIP) != 0;
        // A flip chain is one front and exactly one back buffer; any other count is refused.
        if (chain && (!(caps & DDSCAPS_COMPLEX) || !(desc.dwFlags & DDSD_BACKBUFFERCOUNT) ||
                      desc.dwBackBufferCount != 1))
            return DDERR_INVALIDPARAMS;
        uint64_t bytes = SurfaceBytes(device.width, device.height, device.format.bits);
        // Both buffers are counted before either is made, so a chain cannot end up with a front
        // and no room for its back. If one buffer takes 614,400 bytes, the chain needs 1,228,800
        // free.
        if (device.video_used + bytes * (chain ? 2 : 1) > device.video_budget)
            return DDERR_OUTOFVIDEOMEMORY;
        DWORD front_caps = caps | DDSCAPS_VIDEOMEMORY | (chain ? DDSCAPS_FRONTBUFFER : 0);
        auto* primary =
            new DirectDrawSurface(device.width, device.height, device.format, front_caps, true);
        if (chain) primary->AttachBackBuffer();
        *out = primary;
        return DD_OK;
    }

    static HRESULT CreateOffscreen(const DDSURFACEDESC2& desc, IDirectDrawSurface4** out) {
        Device& device = TheDevice();
        DWORD caps = desc.ddsCaps.dwCaps;
        // Flip chains and back buffers belong to CreatePrimary, so their caps are refused here, as
        // are a missing or zero size and a surface that is neither plain offscreen nor a texture.
        if (!(desc.dwFlags & DDSD_WIDTH) || !(desc.dwFlags & DDSD_HEIGHT) || desc.dwWidth == 0 ||
            desc.dwHeight == 0 || !(caps & (DDSCAPS_OFFSCREENPLAIN | DDSCAPS_TEXTURE)) ||
            (caps & (DDSCAPS_FLIP | DDSCAPS_BACKBUFFER | DDSCAPS_COMPLEX)))
            return DDERR_INVALIDPARAMS;
        // Counts 4 bytes a pixel at any depth, so 1024x1024 weighs 4,194,304 bytes even on a
        // 16-bit display. The widening comes first because 65536 x 65536 would wrap to 0 in 32
        // bits.
        if (uint64_t(desc.dwWidth) * desc.dwHeight * 4 > device.largest_surface)
            return DDERR_OUTOFMEMORY;
        uint64_t bytes = SurfaceBytes(desc.dwWidth, desc.dwHeight, device.format.bits);
        // Only noted here, because a surface in system memory may be made even when video memory
        // is full.
        bool fits = device.video_used + bytes <= device.video_budget;
        bool video;
        if (caps & DDSCAPS_VIDEOMEMORY) {
            // An explicit request for video memory fails when there is no room; it does not fall
            // back to system memory as the last branch does.
            if (!fits) return DDERR_OUTOFVIDEOMEMORY;
            video = true;
        } else if (caps & DDSCAPS_SYSTEMMEMORY) {
            video = false;
        } else {
            // A texture without a memory request: video memory while it lasts; managed
            // textures live in system memory.
            video = fits && !(desc.ddsCaps.dwCaps2 & DDSCAPS2_TEXTUREMANAGE);
            // The choice is written into the caps, so the surface carries the kind of memory it
            // was given. Plain offscreen surfaces without a request take this branch as well.
            caps |= video ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
        }
        *out = new DirectDrawSurface(desc.dwWidth, desc.dwHeight, device.format, caps, video);
        return DD_OK;
    }
};

// The older interface that DirectDrawCreate hands out. It does no work of its own: a program asks
// it for IDirectDraw4 and goes on with the object behind it.
class DirectDraw1 final : public RefCounted<IDirectDraw> {
public:
    DirectDraw1() : object_(new DirectDraw4) {}
    ~DirectDraw1() override { object_->Release(); }

    HRESULT QueryInterface(const GUID& iid, void** out) override {
        // The reference is counted on the inner object, so the pointer stays valid after this
        // wrapper is released.
        return object_->QueryInterface(iid, out);
    }

private:
    DirectDraw4* object_;
};

}  // namespace

}  // namespace platform::ddraw

// Reports one display. Its GUID is null, which is also the only driver value that DirectDrawCreate
// accepts. The callback's answer is ignored, as there is nothing further to list.
HRESULT DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, void* context) {
    if (!callback) return DDERR_INVALIDPARAMS;
    // Arrays, not literals, because the callback takes pointers to writable text. They last only
    // until this function returns, so a callback that wants to keep them must copy them.
    char description[] = "Primary Display Driver";
    char name[] = "display";
    callback(nullptr, description, name, context);
    return DD_OK;
}

HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** out, IUnknown* outer) {
    using namespace platform::ddraw;
    HRESULT injected = BeginCall({.op = Op::DirectDrawCreate});
    if (injected != DD_OK) return EndCall(injected);
    if (!out || outer || driver) return EndCall(DDERR_INVALIDPARAMS);
    *out = new DirectDraw1;
    // Reached only when the object was made; a refused call does not start the focus watch.
    platform::WatchFocus(DisplayFocusChanged);
    return EndCall(DD_OK);
}
