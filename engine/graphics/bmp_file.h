#pragma once
// A BMP file in memory, checked against its size before anything is decoded: the loader reads
// 8-bit pictures (uncompressed or RLE8) and 24-bit pictures with a 40-byte info header, rows
// stored bottom row first.
#include <cstdint>

#include "engine/engine_result.h"
#include "platform/gdi/gdi.h"

struct BmpPicture {
    BITMAPINFOHEADER Header;  // the info header at offset 14
    const uint8_t* Bits;      // the pixel data, at bfOffBits
    uint32_t BitsSize;        // bytes from bfOffBits to the end of the data
    // Red, green and blue of the 256 palette entries at offset 54; entries that lie past the
    // end of the data are black.
    uint8_t Colours[256][3];
};

// Bytes per stored row: rows are padded to a multiple of 4 bytes.
uint64_t BmpRowStride(int32_t width, uint32_t bitsPerPixel);

// 0, or SurfaceResult::NotABmp when the data are not a picture this loader reads (other bit
// depths or compressions, or more than kLargestPicturePixels) or are too short for its
// headers or, for uncompressed pictures, its rows. An RLE8 stream is not checked
// here: it is decoded as far as it goes.
EngineResult ReadBmp(const uint8_t* data, uint32_t size, BmpPicture& picture);
