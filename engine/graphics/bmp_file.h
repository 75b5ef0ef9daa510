#pragma once
// A BMP file, checked against its size before anything is decoded: the loader reads 8-bit
// pictures (uncompressed or RLE8) and 24-bit pictures with a 40-byte info header, rows stored
// bottom row first. Of a file only its headers, palette and pixel data are read.
#include <cstddef>
#include <cstdint>

#include "engine/engine_result.h"
#include "platform/gdi/gdi.h"

struct BmpPicture {
    BITMAPINFOHEADER Header;  // the info header at offset 14
    const uint8_t* Bits;      // the pixel data, at bfOffBits
    uint32_t BitsSize;        // bytes of pixel data held at Bits
    // Red, green and blue of the 256 palette entries at offset 54; entries that lie past the
    // end of the data are black.
    uint8_t Colours[256][3];
};

// The headers and the palette: what is read of a file before its pixel data.
inline constexpr uint32_t kBmpHeadBytes = 14 + 40 + 1024;

// Bytes per stored row: rows are padded to a multiple of 4 bytes.
uint64_t BmpRowStride(int32_t width, uint32_t bitsPerPixel);

// Where a picture's pixel data lie in its file and how many bytes of them are used.
struct BmpPixelData {
    uint64_t At;
    uint64_t Size;
};

// Checks the start of a file of file_size bytes (head: its first head_size bytes, at most
// kBmpHeadBytes) and fills the picture's header and colours. 0, or with LastLoadFault() set:
// SurfaceResult::NotABmp for what the loader does not read (other bit depths, compressions,
// info headers, top-down rows), LoadResult::FileTooLarge past kLargestPicturePixels,
// LoadResult::FileCut when the file ends inside its headers or, for uncompressed pictures,
// its rows. An RLE8 stream is not checked: it is decoded as far as it goes, and no further
// than any stream of the picture's size could need.
EngineResult ReadBmpHead(const uint8_t* head, size_t head_size, uint64_t file_size,
                         BmpPicture& picture, BmpPixelData& pixels);

// The same for a whole file in memory; Bits then points into it.
EngineResult ReadBmp(const uint8_t* data, uint64_t size, BmpPicture& picture);
