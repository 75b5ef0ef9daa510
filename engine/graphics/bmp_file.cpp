/*
 * Checks a BMP's headers against the file's size and the engine's limits, and fills in what the
 * decoders need. ReadBmpHead does the checking from the first bytes alone, so a caller can learn
 * where the pixel data lie before reading them; ReadBmp applies it to a file held in memory and
 * points the picture at its pixels. Each refusal goes through Fault, which records a readable
 * reason and returns the code. The checks are ordered: later ones do arithmetic that earlier ones
 * have made valid.
 */
#include "engine/graphics/bmp_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/graphics/ndx_surface.h"
#include "engine/load_fault.h"
#include "engine/load_limits.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
// 14 + 40 = 54, which is also the least size a file needs for its headers to be whole.
constexpr uint32_t kPaletteOffset = kFileHeaderSize + kInfoHeaderSize;
// Widths and heights beyond what a surface can hold are refused.
constexpr int32_t kLargestSide = 0xFFFF;

// Little-endian, built byte by byte, so p needs no alignment.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Records the reason and hands the code back, so that a check can refuse in a single return
// statement.
EngineResult Fault(EngineResult result, const std::string& fault) {
    SetLoadFault(fault);
    return result;
}

// "a 4-bit", "an 8-bit".
std::string BitDepth(uint16_t bits) {
    std::string n = std::to_string(bits);
    return (n[0] == '8' || n == "11" || n == "18" ? "an " : "a ") + n + "-bit";
}

std::string NotRead(const std::string& what) {
    return what +
           ", which the game does not read (it reads 8-bit BMP pictures stored plain or "
           "as RLE8 and 24-bit ones stored plain, bottom row first, with a 40-byte info "
           "header)";
}

// The most bytes an RLE8 stream of a w x h picture can use: a command that writes or passes
// over pixels costs at most 4 bytes a pixel (a one-pixel delta), and each line's end and the
// picture's end 2 bytes. What a stream holds beyond that changes nothing.
uint64_t LargestRle8Stream(uint64_t w, uint64_t h) { return 4 * w * h + 2 * h + 2; }

}  // namespace

// Rounds up to a multiple of 4: a width of 5 takes 8 bytes at 8 bits, and 16 at 24 bits (15
// rounded up). The 64-bit cast comes before the multiplication so that the product cannot
// overflow. Depths must be whole bytes.
uint64_t BmpRowStride(int32_t width, uint32_t bitsPerPixel) {
    return (uint64_t(uint32_t(width)) * (bitsPerPixel / 8) + 3) & ~uint64_t(3);
}

EngineResult ReadBmpHead(const uint8_t* head, size_t head_size, uint64_t file_size,
                         BmpPicture& picture, BmpPixelData& pixels) {
    if (!head || head_size < 2 || head[0] != 'B' || head[1] != 'M')
        return Fault(SurfaceResult::NotABmp, "not a BMP picture");
    // Needed before the header copy and the read at offset 10 below, which both assume 54 bytes
    // are there.
    if (head_size < kPaletteOffset)
        return Fault(LoadResult::FileCut, "the file is cut short: it ends at byte " +
                                              std::to_string(file_size) + ", inside its headers");
    // Copied rather than cast, since the header starts at offset 14 and head may have any
    // alignment.
    std::memcpy(&picture.Header, head + kFileHeaderSize, sizeof(picture.Header));
    const BITMAPINFOHEADER& h = picture.Header;
    if (h.biSize != kInfoHeaderSize)
        return Fault(SurfaceResult::NotABmp,
                     NotRead("a BMP with a " + std::to_string(h.biSize) + "-byte info header"));
    if (h.biBitCount != 8 && h.biBitCount != 24)
        return Fault(SurfaceResult::NotABmp, NotRead(BitDepth(h.biBitCount) + " BMP"));
    // Only the compressions decoded here: 8-bit pictures stored plain or as RLE8, 24-bit
    // pictures plain.
    if (h.biCompression != BI_RGB && !(h.biBitCount == 8 && h.biCompression == BI_RLE8))
        return Fault(SurfaceResult::NotABmp,
                     NotRead(BitDepth(h.biBitCount) + " BMP compressed by method " +
                             std::to_string(h.biCompression)));
    // A negative height marks rows stored from the top. It must be refused before the size
    // arithmetic, which converts the height to unsigned.
    if (h.biHeight < 0)
        return Fault(SurfaceResult::NotABmp, NotRead("a top-down BMP (top row stored first)"));
    if (h.biWidth <= 0 || h.biHeight == 0)
        return Fault(SurfaceResult::NotABmp, "a BMP of " + std::to_string(h.biWidth) + " x " +
                                                 std::to_string(h.biHeight) +
                                                 " pixels, which holds no picture");
    // The sides are limited as well as the area: a picture 70000 pixels wide and 1 high is refused
    // whatever its pixel count.
    if (h.biWidth > kLargestSide || h.biHeight > kLargestSide ||
        uint64_t(h.biWidth) * uint64_t(h.biHeight) > kLargestPicturePixels)
        return Fault(LoadResult::FileTooLarge,
                     "a picture of " + std::to_string(h.biWidth) + " x " +
                         std::to_string(h.biHeight) + " pixels, too large for the game (at most " +
                         std::to_string(kLargestPicturePixels >> 20) + " megapixels, " +
                         std::to_string(kLargestSide) + " pixels a side)");
    // The offset of the pixel data comes from the file header. One equal to file_size passes and
    // leaves held at 0; a larger one would make the subtraction below wrap around.
    pixels.At = ReadU32(head + 10);
    if (pixels.At > file_size)
        return Fault(LoadResult::FileCut, "the file is cut short: its pixel data start at byte " +
                                              std::to_string(pixels.At) +
                                              ", past its end at byte " +
                                              std::to_string(file_size));
    const uint64_t held = file_size - pixels.At;
    if (h.biCompression == BI_RGB) {
        // Every row counts with its padding, the last one too, so a file that lacks only the final
        // padding bytes is refused as cut.
        pixels.Size = BmpRowStride(h.biWidth, h.biBitCount) * uint64_t(h.biHeight);
        if (pixels.Size > held)
            return Fault(LoadResult::FileCut, "the file is cut short: its pixel rows take " +
                                                  std::to_string(pixels.Size) +
                                                  " bytes, it holds " + std::to_string(held));
    } else {
        // A 4 x 2 picture uses at most 4 * 8 + 2 * 2 + 2 = 38 bytes, however much the file holds
        // after them.
        pixels.Size = std::min(held, LargestRle8Stream(uint64_t(h.biWidth), uint64_t(h.biHeight)));
    }
    // The entries the file holds whole (blue, green, red; the fourth byte may be cut off);
    // the rest are black.
    uint64_t entries =
        head_size >= kPaletteOffset + 3 ? (head_size - kPaletteOffset - 3) / 4 + 1 : 0;
    // With head_size 64 the division gives (64 - 57) / 4 + 1 = 2 entries: the third would start at
    // byte 62 and lacks its red byte.
    uint32_t present = uint32_t(std::min<uint64_t>(entries, 256));
    for (uint32_t i = 0; i < present; ++i) {
        const uint8_t* entry = head + kPaletteOffset + 4 * i;
        picture.Colours[i][0] = entry[2];
        picture.Colours[i][1] = entry[1];
        picture.Colours[i][2] = entry[0];
    }
    for (uint32_t i = present; i < 256; ++i)
        picture.Colours[i][0] = picture.Colours[i][1] = picture.Colours[i][2] = 0;
    return 0;
}

// The picture borrows data, which must outlive its use. On success At + Size never exceeds size,
// so Bits and BitsSize stay within the buffer.
EngineResult ReadBmp(const uint8_t* data, uint64_t size, BmpPicture& picture) {
    BmpPixelData pixels{};
    EngineResult result =
        ReadBmpHead(data, size_t(std::min<uint64_t>(size, kBmpHeadBytes)), size, picture, pixels);
    if (result != 0) return result;
    picture.Bits = data + pixels.At;
    picture.BitsSize = uint32_t(pixels.Size);
    return 0;
}
