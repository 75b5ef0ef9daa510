// Loading BMP pictures into a surface: the file, the receiving surface, placement.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "engine/file_size.h"
#include "engine/graphics/bmp_file.h"
#include "engine/graphics/ndx_palette.h"
#include "engine/graphics/ndx_pixel_format.h"
#include "engine/graphics/ndx_screen.h"
#include "engine/graphics/ndx_surface.h"
#include "engine/load_fault.h"
#include "platform/win32/files.h"

namespace {
// Records the reason for LastLoadFault() and returns the code unchanged.
EngineResult Fault(EngineResult result, const char* fault) {
    SetLoadFault(fault);
    return result;
}

// A decoder's result, with its fault when the surface would not lock.
EngineResult Decoded(EngineResult result) {
    // DecodeBitmap reports no failure but a refused lock, so one text fits every nonzero result.
    return result == 0 ? 0 : Fault(result, "the picture's surface could not be locked");
}
}  // namespace

EngineResult NDX_Surface::LoadBitmap(NDX_Screen* screen, uint32_t memoryType, const char* fileName,
                                     bool usePalette) {
    return LoadBitmap(screen, memoryType, fileName, 0, 0, usePalette);
}

EngineResult NDX_Surface::LoadBitmap(NDX_Screen* screen, uint32_t memoryType, const char* fileName,
                                     int32_t x, int32_t y, bool usePalette) {
    // A null name is treated like a file that cannot be opened.
    std::FILE* file = fileName ? platform::OpenStream(fileName) : nullptr;
    if (!file) return Fault(LoadResult::FileNotOpened, "the file cannot be opened");
    // Unbuffered: the headers and the pixel data are each read with one read().
    std::setvbuf(file, nullptr, _IONBF, 0);
    int64_t size = FileSize(file);
    EngineResult result =
        size < 0 ? Fault(LoadResult::FileNotOpened, "the file cannot be read")
                 : LoadBitmapFromStream(screen, memoryType, file, x, y, usePalette, uint64_t(size));
    // The stream is opened here and closed here, whether the load succeeded or not;
    // LoadBitmapFromStream leaves it open.
    std::fclose(file);
    return result;
}

// Reads a picture that begins at the stream's current position and has size bytes from there, so
// it may be embedded in a larger file. The stream stays the caller's, and its position is not
// restored.
EngineResult NDX_Surface::LoadBitmapFromStream(NDX_Screen* screen, uint32_t memoryType,
                                               std::FILE* stream, int32_t x, int32_t y,
                                               bool usePalette, uint64_t size) {
    // A null stream and one whose position cannot be told both come out as -1.
    int64_t start = stream ? ftello(stream) : -1;
    if (start < 0) return Fault(LoadResult::FileNotOpened, "the file cannot be read");
    uint8_t head[kBmpHeadBytes];
    // A file shorter than a full head is asked only for the bytes it has. The read then succeeds,
    // and ReadBmpHead can say what is wrong with the file.
    size_t head_size = size_t(std::min<uint64_t>(size, kBmpHeadBytes));
    if (!ReadStreamAt(stream, start, 0, head, head_size))
        return Fault(LoadResult::FileCut, "the file is cut short: it ended while it was read");
    // ReadBmpHead fills only the header and colours; Bits and BitsSize are unset until the pixel
    // data have been read below.
    BmpPicture picture;
    BmpPixelData pixels{};
    if (EngineResult result = ReadBmpHead(head, head_size, size, picture, pixels); result != 0)
        return result;
    // Only the pixel data the picture uses: padding and whatever follows them are not read.
    std::unique_ptr<uint8_t[]> bits(new (std::nothrow) uint8_t[pixels.Size ? pixels.Size : 1]);
    if (!bits) return Fault(LoadResult::OutOfMemory, "out of memory for its pixel data");
    // Stays 0 when the seek fails. A plain picture is then refused as cut, while an RLE8 one comes
    // out wholly in its background colour.
    size_t got = 0;
    if (fseeko(stream, off_t(start + int64_t(pixels.At)), SEEK_SET) == 0)
        got = std::fread(bits.get(), 1, pixels.Size, stream);
    // An RLE8 stream is decoded as far as it goes; rows must all be there.
    if (got < pixels.Size && picture.Header.biCompression == BI_RGB)
        return Fault(LoadResult::FileCut, "the file is cut short: it ended while it was read");
    picture.Bits = bits.get();
    // The count actually read, not the one expected: WalkRle8 relies on it to stop at the end of
    // the data.
    picture.BitsSize = uint32_t(got);
    return LoadPicture(screen, memoryType, picture, x, y, usePalette);
}

EngineResult NDX_Surface::LoadBitmapFromMemory(NDX_Screen* screen, uint32_t memoryType,
                                               const uint8_t* data, uint64_t size, int32_t x,
                                               int32_t y, bool usePalette) {
    BmpPicture picture;
    if (EngineResult result = ReadBmp(data, size, picture); result != 0) return result;
    return LoadPicture(screen, memoryType, picture, x, y, usePalette);
}

// The common end of the loads: makes the surface if there is none yet, then decodes straight into
// it or, when the picture does not fit, through a temporary one.
EngineResult NDX_Surface::LoadPicture(NDX_Screen* screen, uint32_t memoryType,
                                      const BmpPicture& picture, int32_t x, int32_t y,
                                      bool usePalette) {
    SetLoadFault("");
    int64_t w = picture.Header.biWidth;
    int64_t h = picture.Header.biHeight;
    // A new surface is just large enough for the offset and the picture: x = 10 and w = 20 give a
    // width of 30. A surface that already exists keeps its size.
    if (!DDSurface && screen) Create(screen, memoryType, uint16_t(x + w), uint16_t(y + h));
    if (!DDSurface)
        return Fault(SurfaceResult::NotCreated, "the picture's surface could not be made");
    // The decoders do not clip to the surface, so this test is what keeps their writes inside it.
    // w and h are 64-bit, so the sums cannot overflow.
    if (x >= 0 && y >= 0 && x + w <= Width && y + h <= Height)
        return Decoded(DecodeBitmap(picture, x, y, usePalette));

    // The picture sticks out: decode it whole, then copy the part that lands on the surface.
    NDX_Screen* on = screen ? screen : Screen;
    if (!on) return Fault(SurfaceResult::NotCreated, "the picture's surface could not be made");
    NDX_Surface temporary;
    // ReadBmpHead limits each side to 65535, so both casts keep the full value.
    if (temporary.Create(on, MemorySystem, uint16_t(w), uint16_t(h)) != 0)
        return Fault(SurfaceResult::NotCreated, "the picture's surface could not be made");
    EngineResult result = temporary.DecodeBitmap(picture, 0, 0, usePalette);
    if (result == 0) {
        // The clip rectangle is set on temporary, the surface drawn from, but holds the receiving
        // surface's bounds. A picture 20 wide at x = -5 on a surface 100 wide shows its columns 5
        // to 19 at 0 to 14.
        RECT bounds{0, 0, Width, Height};
        temporary.SetClipRect(&bounds);
        temporary.Draw(this, x, y);
    }
    return Decoded(result);
}

// Picks the decoder from the display's depth, the picture's depth and its compression. The
// rectangle must already lie on the surface.
EngineResult NDX_Surface::DecodeBitmap(const BmpPicture& picture, int32_t x, int32_t y,
                                       bool usePalette) {
    if (!Screen || !Screen->PixelFormat) return 0;
    uint32_t display = Screen->PixelFormat->BitCount;
    uint32_t bits = picture.Header.biBitCount;
    uint32_t compression = picture.Header.biCompression;
    // Indices are matched to the palette only if the caller asks for it and the surface has one;
    // otherwise an 8-bit surface receives the file's own indices.
    bool matching = Palette && usePalette;
    EngineResult result = 0;
    // Other display depths draw nothing and still return 0, for 24-bit pictures too.
    if (display != 8 && display != 16) return 0;
    // GDI converts 24-bit pixels, whichever of the two depths the display has.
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
    // A 24-bit picture carries its colours in its pixels, so the single colour entry is only a
    // placeholder.
    BITMAPINFO info{picture.Header, {{0, 0, 0, 0}}};
    if (GetDC() != 0) return 0;
    int w = picture.Header.biWidth;
    int h = picture.Header.biHeight;
    // Source and destination have the same size, so nothing is scaled. The positive height in the
    // header tells GDI that the bottom row comes first.
    StretchDIBits(DC, x, y, w, h, 0, 0, w, h, picture.Bits, &info, DIB_RGB_COLORS, SRCCOPY);
    return ReleaseDC();
}
