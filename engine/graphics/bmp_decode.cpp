// The 8-bit decoders: uncompressed and RLE8 pictures into 16-bit and 8-bit surfaces. Each
// writes only inside the picture's rectangle at (x, y), which the loader has checked to lie on
// the surface, and reads only inside the picture's data.
#include <algorithm>
#include <cstring>

#include "engine/graphics/bmp_file.h"
#include "engine/graphics/fill16.h"
#include "engine/graphics/ndx_palette.h"
#include "engine/graphics/ndx_pixel_format.h"
#include "engine/graphics/ndx_screen.h"
#include "engine/graphics/ndx_surface.h"

namespace {

// What an RLE8 decode writes: 16-bit pixels, 8-bit indices matched to the surface's palette, or
// the file's own indices unchanged.
enum RleKind { To16, To8Remap, To8 };

// Composes each of the 256 colours once, so that the decoders need only a table lookup per pixel.
void Table16(NDX_PixelFormat& format, const BmpPicture& picture, uint16_t table[256]) {
    for (int i = 0; i < 256; ++i)
        table[i] = uint16_t(format.ComposePixel(picture.Colours[i][0], picture.Colours[i][1],
                                                picture.Colours[i][2]));
}

// As Table16, but each entry becomes the index of the nearest colour in the given palette.
void Table8(NDX_Palette& palette, const BmpPicture& picture, uint8_t table[256]) {
    for (int i = 0; i < 256; ++i)
        table[i] = uint8_t(palette.NearestColor(picture.Colours[i][0], picture.Colours[i][1],
                                                picture.Colours[i][2]));
}

// Follows the RLE8 commands, bounded by the data and by the picture: runs and deltas that
// leave the picture are clipped, a stream without end-of-picture ends with its data.
template <class Writer>
void WalkRle8(const BmpPicture& picture, Writer& writer) {
    const uint8_t* s = picture.Bits;
    const uint32_t n = picture.BitsSize;
    const int64_t width = picture.Header.biWidth;
    const int64_t height = picture.Header.biHeight;
    uint32_t pos = 0;
    int64_t column = 0, line = 0;
    // A command takes two bytes, so a lone last byte is ignored. Reaching height ends the walk,
    // since a further line would lie above the picture's rectangle.
    while (pos + 2 <= n && line < height) {
        uint8_t count = s[pos], value = s[pos + 1];
        pos += 2;
        if (count > 0) {
            // With width 10, column 8 and a count of 5, two pixels are written and column stops at
            // 10. Later runs on that line then fit 0 pixels, until an end-of-line command resets
            // the column.
            int64_t fits = std::min<int64_t>(count, width - column);
            if (fits > 0) writer.Run(line, column, fits, value);
            column = std::min<int64_t>(column + count, width);
            continue;
        }
        if (value == 0) {
            ++line;
            column = 0;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            // A delta moves right and up by the next two bytes and keeps the column, unlike an end
            // of line. The line is not clipped here: one past the last makes the loop condition
            // fail.
            if (pos + 2 > n) return;
            column = std::min<int64_t>(column + s[pos], width);
            line += s[pos + 1];
            pos += 2;
        } else {
            // Literal indices follow, value of them. They are bounded twice: by the bytes left in
            // the data and by the pixels left on the line.
            uint32_t available = std::min<uint32_t>(value, n - pos);
            int64_t fits = std::min<int64_t>(available, width - column);
            for (int64_t k = 0; k < fits; ++k) writer.Pixel(line, column + k, s[pos + k]);
            if (available < value) return;
            column = std::min<int64_t>(column + value, width);
            // Literals are padded to an even length: 3 of them take 4 bytes, 4 take 4. If the pad
            // byte is absent at the end of the data, pos passes n and the loop ends.
            pos += value + (value & 1);
        }
    }
}

// Puts WalkRle8's output on the surface, with Value the surface's pixel type. The surface must
// stay locked while it is used, and WalkRle8 has already clipped what it is given.
template <class Value>
struct RleWriter {
    NDX_Surface& surface;
    int32_t x, bottom;   // bottom: surface row of picture line 0
    const Value* table;  // null: indices written as they are

    Value* At(int64_t line, int64_t column) {
        // Pitch counts bytes, so the row is found before the cast; x and column then count pixels.
        // Lines are subtracted because the file stores the bottom row first.
        auto* row = surface.Pixels + (bottom - line) * int64_t(surface.Pitch);
        return reinterpret_cast<Value*>(row) + x + column;
    }
    Value Map(uint8_t index) const { return table ? table[index] : Value(index); }
    void Run(int64_t line, int64_t column, int64_t count, uint8_t index) {
        if constexpr (sizeof(Value) == 2)
            Fill16(At(line, column), Map(index), int32_t(count));
        else
            std::memset(At(line, column), Map(index), size_t(count));
    }
    void Pixel(int64_t line, int64_t column, uint8_t index) { *At(line, column) = Map(index); }
};

}  // namespace

// Plain rows to 16-bit pixels through the table. Nothing is written unless the lock succeeds.
EngineResult NDX_Surface::Decode8To16(const BmpPicture& picture, int32_t x, int32_t y) {
    uint64_t stride = BmpRowStride(picture.Header.biWidth, 8);
    int32_t w = picture.Header.biWidth, h = picture.Header.biHeight;
    uint16_t table[256];
    Table16(*Screen->PixelFormat, picture, table);
    if (Lock() != 0) return SurfaceResult::LockFailed;
    for (int32_t j = 0; j < h; ++j) {
        const uint8_t* source = picture.Bits + uint64_t(j) * stride;
        // Stored row 0 is the picture's bottom: with y = 10 and h = 4, j = 0 goes to surface row
        // 13 and j = 3 to row 10.
        auto* row = reinterpret_cast<uint16_t*>(Pixels + int64_t(y + h - 1 - j) * Pitch) + x;
        for (int32_t k = 0; k < w; ++k) row[k] = table[source[k]];
    }
    return Unlock();
}

// Same walk as Decode8To16, with indices matched to this surface's Palette, which must not be
// null.
EngineResult NDX_Surface::Decode8To8Remap(const BmpPicture& picture, int32_t x, int32_t y) {
    uint64_t stride = BmpRowStride(picture.Header.biWidth, 8);
    int32_t w = picture.Header.biWidth, h = picture.Header.biHeight;
    uint8_t table[256];
    Table8(*Palette, picture, table);
    if (Lock() != 0) return SurfaceResult::LockFailed;
    for (int32_t j = 0; j < h; ++j) {
        const uint8_t* source = picture.Bits + uint64_t(j) * stride;
        uint8_t* row = Pixels + int64_t(y + h - 1 - j) * Pitch + x;
        for (int32_t k = 0; k < w; ++k) row[k] = table[source[k]];
    }
    return Unlock();
}

EngineResult NDX_Surface::Decode8To8(const BmpPicture& picture, int32_t x, int32_t y) {
    uint64_t stride = BmpRowStride(picture.Header.biWidth, 8);
    int32_t w = picture.Header.biWidth, h = picture.Header.biHeight;
    if (Lock() != 0) return SurfaceResult::LockFailed;
    // Copies w bytes of each row, not the stride: the padding at a row's end would otherwise land
    // to the right of the picture.
    for (int32_t j = 0; j < h; ++j)
        std::memcpy(Pixels + int64_t(y + h - 1 - j) * Pitch + x,
                    picture.Bits + uint64_t(j) * stride, size_t(w));
    return Unlock();
}

EngineResult NDX_Surface::DecodeRle8To16(const BmpPicture& picture, int32_t x, int32_t y) {
    return DecodeRle8(picture, x, y, To16);
}

EngineResult NDX_Surface::DecodeRle8To8Remap(const BmpPicture& picture, int32_t x, int32_t y) {
    return DecodeRle8(picture, x, y, To8Remap);
}

EngineResult NDX_Surface::DecodeRle8To8(const BmpPicture& picture, int32_t x, int32_t y) {
    return DecodeRle8(picture, x, y, To8);
}

// Fills the rectangle with the background, then lets WalkRle8 write over it, so pixels skipped by
// deltas or missing from a short stream still have a defined colour.
EngineResult NDX_Surface::DecodeRle8(const BmpPicture& picture, int32_t x, int32_t y, int kind) {
    int32_t w = picture.Header.biWidth, h = picture.Header.biHeight;
    uint16_t table16[256];
    uint8_t table8[256];
    uint32_t background = 0;
    // For To8 the background stays 0, which is already the index of entry 0, as indices are
    // written unmapped.
    const uint8_t* first = picture.Colours[0];
    if (kind == To16)
        background = Screen->PixelFormat->ComposePixel(first[0], first[1], first[2]);
    else if (kind == To8Remap)
        background = uint32_t(Palette->NearestColor(first[0], first[1], first[2]));
    // Pixels the stream never writes keep the colour of palette entry 0.
    FillRect(x, y, x + w, y + h, background);
    if (Lock() != 0) return SurfaceResult::LockFailed;
    int32_t bottom = y + h - 1;
    if (kind == To16) {
        Table16(*Screen->PixelFormat, picture, table16);
        RleWriter<uint16_t> writer{*this, x, bottom, table16};
        WalkRle8(picture, writer);
    } else {
        // For To8 the table is left unfilled, and the writer gets null in its place so that it
        // never reads it.
        if (kind == To8Remap) Table8(*Palette, picture, table8);
        RleWriter<uint8_t> writer{*this, x, bottom, kind == To8Remap ? table8 : nullptr};
        WalkRle8(picture, writer);
    }
    return Unlock();
}
