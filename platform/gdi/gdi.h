#pragma once
// GDI on surface device contexts: text in the context's font and 24-bit pictures. A device
// context is handed out by a DirectDraw surface's GetDC and draws into that surface's pixels.
#include <cstdint>

#include "platform/win32/types.h"

class DeviceContext;
using HDC = DeviceContext*;

// Handles of GDI objects. No operation of this system creates one, so a context always draws
// with its default font, and any handle given to SelectObject is refused.
struct GdiObjectTag;
using HGDIOBJ = GdiObjectTag*;
using HFONT = HGDIOBJ;
using HPALETTE = HGDIOBJ;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr uint32_t CLR_INVALID = 0xFFFFFFFFu;

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t DIB_RGB_COLORS = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;

struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// Returns the previous mode, 0 on failure.
int SetBkMode(HDC dc, int mode);
// Return the previous colour, CLR_INVALID on failure.
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
// Returns the previously selected object, null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int32_t DeleteObject(HGDIOBJ object);
// Windows-1251 text with its top-left corner at (x, y); nonzero on success.
int32_t TextOutA(HDC dc, int x, int y, const char* text, int length);
// Copies a 24-bit uncompressed DIB (rows bottom-up for a positive height, each padded to 4
// bytes) into the context's surface, clipped to it. Source and destination sizes must match.
// Returns the number of rows drawn, 0 on failure.
int StretchDIBits(HDC dc, int x_dest, int y_dest, int dest_width, int dest_height, int x_src,
                  int y_src, int src_width, int src_height, const void* bits,
                  const BITMAPINFO* info, uint32_t usage, DWORD rop);
