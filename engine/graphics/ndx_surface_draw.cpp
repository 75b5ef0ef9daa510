// Copies between surfaces and text.
#include <cstring>

#include "engine/graphics/ndx_surface.h"

// BltFast does no clipping, so the parts outside the rectangle are cut off here first. The bounds
// come from this surface's Clip, not from dest's.
HRESULT NDX_Surface::DrawRect(NDX_Surface* dest, int32_t x, int32_t y, RECT r) {
    if (!dest || !DDSurface || !dest->DDSurface || !Clip) return DDERR_INVALIDPARAMS;
    const RECT& c = *Clip;
    // Edges are moved in 64 bits so extreme positions cannot overflow; the results are the
    // same as with 32-bit arithmetic for every position on a display.
    int64_t left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    int64_t px = x, py = y;
    // With a clip from 0 to 640, a picture 100 wide at x = 600 loses 60 columns on the right and
    // keeps 40. At x = -30, left becomes 30 and px becomes 0, which keeps 70.
    if (px + (right - left) > c.right) right -= px + (right - left) - c.right;
    if (px < c.left) {
        left += c.left - px;
        px = c.left;
    }
    if (py < c.top) {
        top += c.top - py;
        py = c.top;
    }
    // The top cut moved top and py by the same amount, so this sum is unchanged and the order of
    // the two cuts does not matter.
    if (py + (bottom - top) > c.bottom) bottom -= py + (bottom - top) - c.bottom;
    // A picture wholly outside ends up empty or reversed here. It is passed on as it is, and the
    // caller gets BltFast's answer.
    RECT clipped{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
    DWORD flags = DDBLTFAST_WAIT | (Transparent ? DDBLTFAST_SRCCOLORKEY : 0);
    auto copy = [&] {
        return dest->DDSurface->BltFast(DWORD(px), DWORD(py), DDSurface, &clipped, flags);
    };
    HRESULT result = copy();
    if (result == DDERR_SURFACELOST) {
        Restore();
        dest->Restore();
        result = copy();
    }
    return result;
}

HRESULT NDX_Surface::Draw(NDX_Surface* dest, int32_t x, int32_t y) {
    return DrawRect(dest, x, y, RECT{0, 0, Width, Height});
}

EngineResult NDX_Surface::Text(const char* text, int32_t x, int32_t y, int mode, COLORREF colour,
                               COLORREF background, HFONT font) {
    if (!DDSurface || !text) return 0;
    // A device context the caller already holds is used and left open, so several texts can share
    // one. Its mode, colours and font then stay as set here.
    bool held = HasDC;
    // Text that cannot be drawn is skipped, and the result is 0 all the same.
    if (!held && GetDC() != 0) return 0;
    SetBkMode(DC, mode);
    SetTextColor(DC, colour);
    if (mode == OPAQUE) SetBkColor(DC, background);
    if (font) SelectObject(DC, font);
    TextOutA(DC, x, y, text, int(std::strlen(text)));
    if (!held) ReleaseDC();
    return 0;
}

EngineResult NDX_Surface::DrawText(const char* text, int32_t x, int32_t y, COLORREF colour,
                                   HFONT font) {
    return Text(text, x, y, TRANSPARENT, colour, 0, font);
}

EngineResult NDX_Surface::DrawTextOpaque(const char* text, int32_t x, int32_t y, COLORREF colour,
                                         COLORREF background, HFONT font) {
    return Text(text, x, y, OPAQUE, colour, background, font);
}
