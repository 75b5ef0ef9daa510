#pragma once
// A DirectDraw surface: a pixel buffer in the display format at creation, with its colour key,
// palette, lock and device-context state, and for a primary flip chain its back buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ddraw/dd_device.h"
#include "platform/ddraw/ddraw.h"

namespace platform::ddraw {

class DirectDrawPalette;

// Bytes a surface of this size takes: rows are aligned to 16 bytes.
int32_t PitchFor(uint32_t width, uint32_t bits_per_pixel);
inline uint64_t SurfaceBytes(uint32_t width, uint32_t height, uint32_t bits_per_pixel) {
    return uint64_t(uint32_t(PitchFor(width, bits_per_pixel))) * height;
}

class DirectDrawSurface final : public RefCounted<IDirectDrawSurface4> {
public:
    DirectDrawSurface(uint32_t width, uint32_t height, const DisplayFormat& format, DWORD caps,
                      bool video_memory);
    ~DirectDrawSurface() override;

    HRESULT QueryInterface(const GUID& iid, void** out) override;
    uint32_t Release() override;
    HRESULT Blt(RECT* dest_rect, IDirectDrawSurface4* source, RECT* source_rect, DWORD flags,
                DDBLTFX* fx) override;
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface4* source, RECT* source_rect,
                    DWORD flags) override;
    HRESULT Flip(IDirectDrawSurface4* override_surface, DWORD flags) override;
    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface4** out) override;
    HRESULT GetDC(HDC* out) override;
    HRESULT GetPixelFormat(DDPIXELFORMAT* out) override;
    HRESULT IsLost() override;
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, void* event) override;
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT Restore() override;
    HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override;
    HRESULT SetPalette(IDirectDrawPalette* palette) override;
    HRESULT Unlock(RECT* rect) override;

    // Makes this primary a flip chain with one back buffer, which lives as long as it does.
    void AttachBackBuffer();
    void MarkLost();
    bool Busy() const { return locked_ || dc_ != nullptr; }
    bool LostChain() const;
    bool IsPrimary() const { return (caps_ & DDSCAPS_PRIMARYSURFACE) != 0; }
    // A primary without a back buffer is shown as it is written; a flip chain only by Flip,
    // so every presented frame is a finished one.
    bool ShownOnWrite() const { return IsPrimary() && !back_; }
    // Shows the primary's pixels on the host.
    void Present();

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    int32_t pitch() const { return pitch_; }
    uint32_t bytes_per_pixel() const { return format_.bits / 8; }
    const DisplayFormat& format() const { return format_; }
    uint8_t* row(uint32_t y) { return pixels_.data() + size_t(y) * size_t(pitch_); }
    const uint8_t* pixels() const { return pixels_.data(); }
    const DirectDrawPalette* palette() const { return palette_; }

private:
    bool Inside(const RECT& r) const;
    void CopyFrom(DirectDrawSurface& source, uint32_t x, uint32_t y, const RECT& r, bool keyed);
    void FillRect(const RECT& r, uint32_t colour);

    uint32_t width_;
    uint32_t height_;
    DisplayFormat format_;
    DWORD caps_;
    bool video_memory_;
    int32_t pitch_;
    std::vector<uint8_t> pixels_;
    bool lost_ = false;
    bool locked_ = false;
    HDC dc_ = nullptr;
    bool has_key_ = false;
    uint32_t key_ = 0;
    DirectDrawPalette* palette_ = nullptr;
    DirectDrawSurface* back_ = nullptr;   // owned by the primary of a flip chain
    DirectDrawSurface* owner_ = nullptr;  // the primary this back buffer belongs to
};

class DirectDrawPalette final : public RefCounted<IDirectDrawPalette> {
public:
    explicit DirectDrawPalette(const PALETTEENTRY* entries);
    HRESULT QueryInterface(const GUID& iid, void** out) override;

    PALETTEENTRY entries[256];
};

}  // namespace platform::ddraw
