/*
 * Keeps each surface's pixels in a byte vector and carries out the DirectDraw calls on it. Most
 * calls start with BeginCall, which may hand back a failure to return before anything changes, and
 * leave through EndCall. Lock and GetDC give out direct access to the pixels and keep the surface
 * busy until Unlock or ReleaseDC. A primary without a back buffer is presented at that point,
 * while a flip chain waits for Flip, which swaps the two pixel buffers.
 */
#include "platform/ddraw/dd_surface.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/device_context.h"

namespace platform::ddraw {

// Rows are aligned to 16 bytes, so callers must use the pitch rather than the width.
int32_t PitchFor(uint32_t width, uint32_t bits) {
    // Adding 15 and clearing the low four bits rounds up: 5 pixels of 16 bits take 10 bytes and
    // get a pitch of 16, while 8 pixels take 16 and stay there.
    return int32_t((width * (bits / 8) + 15u) & ~15u);
}

DirectDrawSurface::DirectDrawSurface(uint32_t width, uint32_t height, const DisplayFormat& format,
                                     DWORD caps, bool video_memory)
    : width_(width), height_(height), format_(format), caps_(caps), video_memory_(video_memory),
      pitch_(PitchFor(width, format.bits)), pixels_(size_t(pitch_) * height) {
    // The device keeps plain pointers to this surface, so the destructor must undo each entry made
    // here.
    Device& device = TheDevice();
    if (video_memory_) device.video_used += pixels_.size();
    device.surfaces.push_back(this);
    if (IsPrimary()) device.primary = this;
}

DirectDrawSurface::~DirectDrawSurface() {
    // Deleted directly, because Release never deletes a surface that has an owner. Pointers handed
    // out by GetAttachedSurface end here too.
    delete back_;
    // The device context was created on the memory of pixels_, so it goes before the vector is
    // freed.
    if (dc_) gdi::DeleteSurfaceDC(dc_);
    if (palette_) palette_->Release();
    Device& device = TheDevice();
    // Matches what the constructor added even after flips, since both buffers of a chain have the
    // same size.
    if (video_memory_) device.video_used -= pixels_.size();
    std::erase(device.surfaces, this);
    if (device.primary == this) device.primary = nullptr;
}

// No interface is handed out, whatever the GUID; the caller's pointer is cleared.
HRESULT DirectDrawSurface::QueryInterface(const GUID&, void** out) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t DirectDrawSurface::Release() {
    // The back buffer of a flip chain goes with its primary, never on its own.
    uint32_t left = refs_ > 0 ? --refs_ : 0;
    // An owned back buffer stays alive at a count of 0, and GetAttachedSurface can raise it again.
    if (left == 0 && !owner_) delete this;
    return left;
}

void DirectDrawSurface::AttachBackBuffer() {
    DWORD caps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY |
                 (caps_ & DDSCAPS_3DDEVICE);
    back_ = new DirectDrawSurface(width_, height_, format_, caps, video_memory_);
    back_->owner_ = this;
    // The chain's own hold is not counted, so the count covers callers' references alone.
    back_->refs_ = 0;
}

void DirectDrawSurface::MarkLost() { lost_ = true; }

bool DirectDrawSurface::LostChain() const { return lost_ || (back_ && back_->lost_); }

// Right and bottom are exclusive, so 640 is a valid right edge on a surface 640 wide. The signed
// tests come first: they make right and bottom positive before the casts. Empty rectangles fail.
bool DirectDrawSurface::Inside(const RECT& r) const {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           uint32_t(r.right) <= width_ && uint32_t(r.bottom) <= height_;
}

HRESULT DirectDrawSurface::Flip(IDirectDrawSurface4* override_surface, DWORD flags) {
    HRESULT injected =
        BeginCall({.op = Op::Flip, .object = this, .source = override_surface, .flags = flags});
    if (injected != DD_OK) return EndCall(injected);
    if (!back_) return EndCall(DDERR_NOTFLIPPABLE);
    if (override_surface) return EndCall(DDERR_UNSUPPORTED);
    if (LostChain()) return EndCall(DDERR_SURFACELOST);
    // A lock or device context points into one of the buffers, and after a swap that memory would
    // belong to the other surface.
    if (Busy() || back_->Busy()) return EndCall(DDERR_SURFACEBUSY);
    // Exchanges the storage without copying pixels, so the back buffer then holds the image shown
    // before.
    std::swap(pixels_, back_->pixels_);
    Present();
    return EndCall(DD_OK);
}

HRESULT DirectDrawSurface::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface4** out) {
    HRESULT injected = BeginCall({.op = Op::GetAttachedSurface,
                                  .object = this,
                                  .caps = caps ? caps->dwCaps : 0,
                                  .caps2 = caps ? caps->dwCaps2 : 0});
    if (injected != DD_OK) return EndCall(injected);
    if (!caps || !out) return EndCall(DDERR_INVALIDPARAMS);
    *out = nullptr;
    // Every capability bit asked for must be present: DDSCAPS_BACKBUFFER alone matches, but adding
    // DDSCAPS_TEXTURE does not.
    if (!back_ || (caps->dwCaps & back_->caps_) != caps->dwCaps || caps->dwCaps2 != 0)
        return EndCall(DDERR_NOTFOUND);
    back_->AddRef();
    *out = back_;
    return EndCall(DD_OK);
}

HRESULT DirectDrawSurface::GetDC(HDC* out) {
    HRESULT injected = BeginCall({.op = Op::GetDC, .object = this});
    if (injected != DD_OK) return EndCall(injected);
    if (!out) return EndCall(DDERR_INVALIDPARAMS);
    if (lost_) return EndCall(DDERR_SURFACELOST);
    // Tested apart from the lock, so that a second GetDC gets its own error code.
    if (dc_) return EndCall(DDERR_DCALREADYCREATED);
    if (locked_) return EndCall(DDERR_SURFACEBUSY);
    dc_ = gdi::CreateSurfaceDC(
        {pixels_.data(), pitch_, int32_t(width_), int32_t(height_), format_.bits, format_.red_mask,
         format_.green_mask, format_.blue_mask, palette_ ? &palette_->entries[0].peRed : nullptr});
    *out = dc_;
    return EndCall(DD_OK);
}

HRESULT DirectDrawSurface::ReleaseDC(HDC dc) {
    HRESULT injected = BeginCall({.op = Op::ReleaseDC, .object = this});
    if (injected != DD_OK) return EndCall(injected);
    // A foreign handle is refused and leaves the current device context in place.
    if (!dc_ || dc != dc_) return EndCall(DDERR_NODC);
    gdi::DeleteSurfaceDC(dc_);
    dc_ = nullptr;
    if (ShownOnWrite()) Present();
    return EndCall(DD_OK);
}

HRESULT DirectDrawSurface::GetPixelFormat(DDPIXELFORMAT* out) {
    HRESULT injected =
        BeginCall({.op = Op::GetPixelFormat, .object = this, .size = out ? out->dwSize : 0});
    if (injected != DD_OK) return EndCall(injected);
    // The caller must fill in dwSize before the call.
    if (!out || out->dwSize != sizeof(DDPIXELFORMAT)) return EndCall(DDERR_INVALIDPARAMS);
    out->dwFlags = format_.bits == 8 ? DDPF_RGB | DDPF_PALETTEINDEXED8 : DDPF_RGB;
    out->dwFourCC = 0;
    out->dwRGBBitCount = format_.bits;
    out->dwRBitMask = format_.red_mask;
    out->dwGBitMask = format_.green_mask;
    out->dwBBitMask = format_.blue_mask;
    out->dwRGBAlphaBitMask = 0;
    return EndCall(DD_OK);
}

// Tells of this surface's own flag, not its chain's, and skips BeginCall, so no injected failure
// reaches it.
HRESULT DirectDrawSurface::IsLost() { return lost_ ? DDERR_SURFACELOST : DD_OK; }

HRESULT DirectDrawSurface::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, void*) {
    HRESULT injected = BeginCall({.op = Op::Lock,
                                  .object = this,
                                  .flags = flags,
                                  .size = desc ? desc->dwSize : 0,
                                  .has_rect = rect != nullptr});
    if (injected != DD_OK) return EndCall(injected);
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return EndCall(DDERR_INVALIDPARAMS);
    if (rect) return EndCall(DDERR_UNSUPPORTED);
    if (lost_) return EndCall(DDERR_SURFACELOST);
    // Covers an earlier lock as well as a device context, so locks do not nest.
    if (Busy()) return EndCall(DDERR_SURFACEBUSY);
    locked_ = true;
    desc->dwFlags =
        DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_LPSURFACE | DDSD_PIXELFORMAT;
    desc->dwWidth = width_;
    desc->dwHeight = height_;
    desc->lPitch = pitch_;
    // Stays valid until Unlock, as Flip refuses to swap a busy surface.
    desc->lpSurface = pixels_.data();
    desc->ddpfPixelFormat = {
        sizeof(DDPIXELFORMAT), DDPF_RGB,          0, format_.bits, format_.red_mask,
        format_.green_mask,    format_.blue_mask, 0};
    desc->ddsCaps = {caps_, 0, 0, 0};
    return EndCall(DD_OK);
}

HRESULT DirectDrawSurface::Unlock(RECT* rect) {
    HRESULT injected = BeginCall({.op = Op::Unlock, .object = this, .has_rect = rect != nullptr});
    if (injected != DD_OK) return EndCall(injected);
    if (!locked_) return EndCall(DDERR_NOTLOCKED);
    locked_ = false;
    if (ShownOnWrite()) Present();
    return EndCall(DD_OK);
}

HRESULT DirectDrawSurface::Restore() {
    HRESULT injected = BeginCall({.op = Op::Restore, .object = this});
    if (injected != DD_OK) return EndCall(injected);
    // Only the flags change; the pixels stay as they were. Restoring a primary restores its back
    // buffer, but not the other way round.
    lost_ = false;
    if (back_) back_->lost_ = false;
    return EndCall(DD_OK);
}

HRESULT DirectDrawSurface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
    HRESULT injected = BeginCall({.op = Op::SetColorKey,
                                  .object = this,
                                  .flags = flags,
                                  .value = key ? key->dwColorSpaceLowValue : 0});
    if (injected != DD_OK) return EndCall(injected);
    if (flags != DDCKEY_SRCBLT) return EndCall(DDERR_UNSUPPORTED);
    // A null key switches colour keying off.
    if (!key) {
        has_key_ = false;
        return EndCall(DD_OK);
    }
    // One key value, not a colour range.
    if (key->dwColorSpaceLowValue != key->dwColorSpaceHighValue) return EndCall(DDERR_UNSUPPORTED);
    has_key_ = true;
    key_ = key->dwColorSpaceLowValue;
    return EndCall(DD_OK);
}

HRESULT DirectDrawSurface::SetPalette(IDirectDrawPalette* palette) {
    HRESULT injected = BeginCall({.op = Op::SetPalette, .object = this, .source = palette});
    if (injected != DD_OK) return EndCall(injected);
    if (lost_) return EndCall(DDERR_SURFACELOST);
    if (format_.bits != 8) return EndCall(DDERR_NOTPALETTIZED);
    // The new palette is referenced before the old one is released, so setting the same palette
    // again cannot drop its count to 0 in between. Null detaches the palette.
    if (palette) palette->AddRef();
    if (palette_) palette_->Release();
    palette_ = static_cast<DirectDrawPalette*>(palette);
    // New colours change how the pixels already there look, so they are shown again.
    if (ShownOnWrite()) Present();
    return EndCall(DD_OK);
}

DirectDrawPalette::DirectDrawPalette(const PALETTEENTRY* source) {
    // Reads all 256 entries, so the source must hold that many.
    std::memcpy(entries, source, sizeof(entries));
}

HRESULT DirectDrawPalette::QueryInterface(const GUID&, void** out) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
}

}  // namespace platform::ddraw
