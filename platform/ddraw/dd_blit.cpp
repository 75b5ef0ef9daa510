// Copies and colour fills between surfaces: the per-frame hot paths.
#include <cstring>
#include <vector>

#include "platform/ddraw/dd_surface.h"
#include "platform/ddraw/pixel_rows.h"

namespace platform::ddraw {

namespace {

// Source pixels equal to the key leave the destination as it is. 16-bit rows, the display's
// depth, go through the row kernels; the other depths are written as a select so the
// compiler can vectorise them.
template <class Pixel>
void CopyRowKeyed(Pixel* dest, const Pixel* source, uint32_t count, Pixel key) {
    for (uint32_t i = 0; i < count; ++i) {
        Pixel s = source[i];
        // A match gives 0 - 1, all bits set, and the destination survives; otherwise the mask is 0
        // and the source goes through. With 8-bit pixels, key 0 and destination 7, source 0 leaves
        // 7 and source 9 writes 9.
        Pixel keep = Pixel(0) - Pixel(s == key);
        dest[i] = Pixel((dest[i] & keep) | (s & Pixel(~keep)));
    }
}

template <class Pixel>
void FillRow(Pixel* dest, uint32_t count, Pixel value) {
    for (uint32_t i = 0; i < count; ++i) dest[i] = value;
}

// Overload resolution prefers this plain function to the template for uint16_t rows, so the 16-bit
// fill in FillRect reaches FillRow16 without a test of its own.
void FillRow(uint16_t* dest, uint32_t count, uint16_t value) { FillRow16(dest, count, value); }

}  // namespace

// Trusts its caller for the bounds: Blt has already checked the rectangle with Inside.
void DirectDrawSurface::FillRect(const RECT& r, uint32_t colour) {
    uint32_t count = uint32_t(r.right - r.left);
    uint32_t rows = uint32_t(r.bottom - r.top);
    // Whole rows without padding between them are one span.
    if (count == width_ && uint32_t(pitch_) == count * bytes_per_pixel()) {
        // A full-width rectangle inside the surface starts at column 0, so the span has no gaps.
        // At 640x480 and 16 bits with a pitch of 1280, the loop runs once over 307,200 pixels.
        count *= rows;
        rows = 1;
    }
    for (uint32_t j = 0; j < rows; ++j) {
        uint8_t* line = row(uint32_t(r.top) + j);
        switch (format_.bits) {
        case 8: std::memset(line + r.left, int(colour & 0xFF), count); break;
        case 16:
            FillRow(reinterpret_cast<uint16_t*>(line) + r.left, count, uint16_t(colour));
            break;
        default: FillRow(reinterpret_cast<uint32_t*>(line) + r.left, count, colour); break;
        }
    }
}

// Checks nothing itself. BltFast has made sure that both rectangles lie inside their surfaces,
// that the depths match and that a keyed copy has a key.
void DirectDrawSurface::CopyFrom(DirectDrawSurface& source, uint32_t x, uint32_t y, const RECT& r,
                                 bool keyed) {
    uint32_t bytes = bytes_per_pixel();
    uint32_t count = uint32_t(r.right - r.left);
    uint32_t rows = uint32_t(r.bottom - r.top);
    bool same = &source == this;
    // A full-width copy leaves 0 as the only possible x and r.left, so neither is tested. The same
    // surface is excluded because memcpy must not be given overlapping ranges.
    if (!keyed && !same && count == width_ && count == source.width_ &&
        uint32_t(pitch_) == count * bytes && source.pitch_ == pitch_) {
        std::memcpy(row(y), source.row(uint32_t(r.top)), size_t(count) * bytes * rows);
        return;
    }
    // Copying within one surface downwards must take the rows bottom first.
    bool upwards = same && int64_t(y) > r.top;
    // With source rows 0 to 9 going to y = 2, the copy starts with row 9 into row 11. Top first,
    // row 0 would overwrite row 2 before that row had been read.
    uint8_t* dest = row(upwards ? y + rows - 1 : y) + size_t(x) * bytes;
    const uint8_t* from =
        source.row(uint32_t(upwards ? r.bottom - 1 : r.top)) + size_t(r.left) * bytes;
    ptrdiff_t dest_step = upwards ? -ptrdiff_t(pitch_) : pitch_;
    ptrdiff_t from_step = upwards ? -ptrdiff_t(source.pitch_) : source.pitch_;
    // Within one row of one surface a keyed copy reads the source from a copy of it, so
    // pixels it has already written are not read again.
    bool bounce = keyed && same && int64_t(y) == r.top;
    if (keyed && bytes == 2 && !bounce) {
        // The kernel is chosen once for the whole copy, not for each row. Bounced rows skip this
        // path, since they need their source copied first.
        KeyedRow16 copy = BestRowKernels().copy_keyed;
        auto key = uint16_t(source.key_);
        for (uint32_t i = 0; i < rows; ++i, dest += dest_step, from += from_step)
            copy(reinterpret_cast<uint16_t*>(dest), reinterpret_cast<const uint16_t*>(from), count,
                 key);
        return;
    }
    std::vector<uint8_t> row_copy(bounce ? size_t(count) * bytes : 0);
    for (uint32_t i = 0; i < rows; ++i, dest += dest_step, from += from_step) {
        if (!keyed) {
            // memmove, not memcpy: a copy sideways within one surface overlaps itself in the row.
            // The row order chosen above takes care of overlap between rows.
            std::memmove(dest, from, size_t(count) * bytes);
            continue;
        }
        const uint8_t* in = from;
        if (bounce)
            in = static_cast<const uint8_t*>(std::memcpy(row_copy.data(), from, row_copy.size()));
        switch (bytes) {
        case 1: CopyRowKeyed(dest, in, count, uint8_t(source.key_)); break;
        // Only bounced 16-bit rows get here; the others returned above.
        case 2:
            CopyRowKeyed16(reinterpret_cast<uint16_t*>(dest), reinterpret_cast<const uint16_t*>(in),
                           count, uint16_t(source.key_));
            break;
        default:
            CopyRowKeyed(reinterpret_cast<uint32_t*>(dest), reinterpret_cast<const uint32_t*>(in),
                         count, source.key_);
            break;
        }
    }
}

// Serves colour fills only. A source surface or a missing DDBLT_COLORFILL is refused as
// unsupported, and the source rectangle is ignored. The call is recorded before its arguments are
// judged, so refused calls show up in the record too.
HRESULT DirectDrawSurface::Blt(RECT* dest_rect, IDirectDrawSurface4* source, RECT*, DWORD flags,
                               DDBLTFX* fx) {
    CallRecord record{.op = Op::Blt,
                      .object = this,
                      .source = source,
                      .flags = flags,
                      .size = fx ? fx->dwSize : 0,
                      .value = fx ? fx->dwFillColor : 0};
    if (dest_rect) {
        record.has_rect = true;
        record.rect = *dest_rect;
    }
    HRESULT injected = BeginCall(record);
    // From BeginCall on, each return passes through EndCall, which writes the result into the
    // record.
    if (injected != DD_OK) return EndCall(injected);
    if (!(flags & DDBLT_COLORFILL) || source) return EndCall(DDERR_UNSUPPORTED);
    if (!fx || fx->dwSize != sizeof(DDBLTFX)) return EndCall(DDERR_INVALIDPARAMS);
    if (lost_) return EndCall(DDERR_SURFACELOST);
    if (Busy()) return EndCall(DDERR_SURFACEBUSY);
    RECT r = dest_rect ? *dest_rect : RECT{0, 0, int32_t(width_), int32_t(height_)};
    if (!Inside(r)) return EndCall(DDERR_INVALIDRECT);
    FillRect(r, fx->dwFillColor);
    // Comes after the fill, so that the new pixels are what is presented.
    if (ShownOnWrite()) Present();
    return EndCall(DD_OK);
}

HRESULT DirectDrawSurface::BltFast(DWORD x, DWORD y, IDirectDrawSurface4* source_surface,
                                   RECT* source_rect, DWORD flags) {
    CallRecord record{.op = Op::BltFast,
                      .object = this,
                      .source = source_surface,
                      .flags = flags,
                      .x = int32_t(x),
                      .y = int32_t(y)};
    if (source_rect) {
        record.has_rect = true;
        record.rect = *source_rect;
    }
    HRESULT injected = BeginCall(record);
    if (injected != DD_OK) return EndCall(injected);
    if (!source_surface) return EndCall(DDERR_INVALIDPARAMS);
    // The wait flag is accepted but changes nothing here: a busy surface is reported at once.
    if (flags & ~(DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT)) return EndCall(DDERR_UNSUPPORTED);
    auto& source = *static_cast<DirectDrawSurface*>(source_surface);
    if (lost_ || source.lost_) return EndCall(DDERR_SURFACELOST);
    if (Busy() || source.Busy()) return EndCall(DDERR_SURFACEBUSY);
    RECT r =
        source_rect ? *source_rect : RECT{0, 0, int32_t(source.width_), int32_t(source.height_)};
    if (!source.Inside(r)) return EndCall(DDERR_INVALIDRECT);
    // Summed in 64 bits: x = 0xFFFFFFFF with a width of 2 would wrap to 1 in 32 bits and pass. A
    // rectangle that sticks out is refused, not clipped.
    if (uint64_t(x) + uint64_t(r.right - r.left) > width_ ||
        uint64_t(y) + uint64_t(r.bottom - r.top) > height_)
        return EndCall(DDERR_INVALIDRECT);
    // CopyFrom uses one pixel size for both surfaces and converts nothing.
    if (source.format_.bits != format_.bits) return EndCall(DDERR_UNSUPPORTED);
    bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0;
    // The key belongs to the source surface; one set on the destination plays no part.
    if (keyed && !source.has_key_) return EndCall(DDERR_NOCOLORKEY);
    CopyFrom(source, x, y, r, keyed);
    if (ShownOnWrite()) Present();
    return EndCall(DD_OK);
}

}  // namespace platform::ddraw
