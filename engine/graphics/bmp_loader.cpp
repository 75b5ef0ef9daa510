// Loading BMP pictures into a surface: the file, the receiving surface, placement.
#include <cstdio>
#include <memory>
#include <new>

#include "engine/file_size.h"
#include "engine/graphics/bmp_file.h"
#include "engine/graphics/ndx_palette.h"
#include "engine/graphics/ndx_pixel_format.h"
#include "engine/graphics/ndx_screen.h"
#include "engine/graphics/ndx_surface.h"
#include "platform/win32/files.h"

EngineResult NDX_Surface::LoadBitmap(NDX_Screen* screen, uint32_t memoryType, const char* fileName,
                                     bool usePalette) {
    return LoadBitmap(screen, memoryType, fileName, 0, 0, usePalette);
}

EngineResult NDX_Surface::LoadBitmap(NDX_Screen* screen, uint32_t memoryType, const char* fileName,
                                     int32_t x, int32_t y, bool usePalette) {
    std::FILE* file = fileName ? platform::OpenStream(fileName) : nullptr;
    if (!file) return LoadResult::FileNotOpened;
    // Unbuffered: the file is read whole, so one read() brings it straight in.
    std::setvbuf(file, nullptr, _IONBF, 0);
    int32_t size = FileSize(file);
    EngineResult result =
        size < 0 ? LoadResult::FileNotOpened
                 : LoadBitmapFromStream(screen, memoryType, file, x, y, usePalette, uint32_t(size));
    std::fclose(file);
    return result;
}

EngineResult NDX_Surface::LoadBitmapFromStream(NDX_Screen* screen, uint32_t memoryType,
                                               std::FILE* stream, int32_t x, int32_t y,
                                               bool usePalette, uint32_t size) {
    if (!stream) return LoadResult::FileNotOpened;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size ? size : 1]);
    if (!buffer) return LoadResult::OutOfMemory;
    // A short read decodes only what arrived.
    size_t got = std::fread(buffer.get(), 1, size, stream);
    return LoadBitmapFromMemory(screen, memoryType, buffer.get(), uint32_t(got), x, y, usePalette);
}

EngineResult NDX_Surface::LoadBitmapFromMemory(NDX_Screen* screen, uint32_t memoryType,
                                               const uint8_t* data, uint32_t size, int32_t x,
                                               int32_t y, bool usePalette) {
    BmpPicture picture;
    if (ReadBmp(data, size, picture) != 0) return SurfaceResult::NotABmp;
    int64_t w = picture.Header.biWidth;
    int64_t h = picture.Header.biHeight;
    if (!DDSurface && screen) Create(screen, memoryType, uint16_t(x + w), uint16_t(y + h));
    if (!DDSurface) return SurfaceResult::NotCreated;
    if (x >= 0 && y >= 0 && x + w <= Width && y + h <= Height)
        return DecodeBitmap(picture, x, y, usePalette);

    // The picture sticks out: decode it whole, then copy the part that lands on the surface.
    NDX_Screen* on = screen ? screen : Screen;
    if (!on) return SurfaceResult::NotCreated;
    NDX_Surface temporary;
    if (temporary.Create(on, MemorySystem, uint16_t(w), uint16_t(h)) != 0)
        return SurfaceResult::NotCreated;
    EngineResult result = temporary.DecodeBitmap(picture, 0, 0, usePalette);
    if (result == 0) {
        RECT bounds{0, 0, Width, Height};
        temporary.SetClipRect(&bounds);
        temporary.Draw(this, x, y);
    }
    return result;
}

EngineResult NDX_Surface::DecodeBitmap(const BmpPicture& picture, int32_t x, int32_t y,
                                       bool usePalette) {
    if (!Screen || !Screen->PixelFormat) return 0;
    uint32_t display = Screen->PixelFormat->BitCount;
    uint32_t bits = picture.Header.biBitCount;
    uint32_t compression = picture.Header.biCompression;
    bool matching = Palette && usePalette;
    EngineResult result = 0;
    if (display != 8 && display != 16) return 0;
    if (bits == 24) {
        result = DrawDIB(picture, x, y);
    } else if (display == 16) {
        if (compression == BI_RGB) result = Decode8To16(picture, x, y);
        if (compression == BI_RLE8) result = DecodeRle8To16(picture, x, y);
    } else if (compression == BI_RGB) {
        result = matching ? Decode8To8Remap(picture, x, y) : Decode8To8(picture, x, y);
    } else if (compression == BI_RLE8) {
        result = matching ? DecodeRle8To8Remap(picture, x, y) : DecodeRle8To8(picture, x, y);
    }
    // Only a refused lock is reported: nothing was drawn then.
    return result == SurfaceResult::LockFailed ? result : 0;
}

EngineResult NDX_Surface::DrawDIB(const BmpPicture& picture, int32_t x, int32_t y) {
    BITMAPINFO info{picture.Header, {{0, 0, 0, 0}}};
    if (GetDC() != 0) return 0;
    int w = picture.Header.biWidth;
    int h = picture.Header.biHeight;
    StretchDIBits(DC, x, y, w, h, 0, 0, w, h, picture.Bits, &info, DIB_RGB_COLORS, SRCCOPY);
    return ReleaseDC();
}
