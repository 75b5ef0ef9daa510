// TextOutA: Windows-1251 text in the default font, from cached glyph masks.
#include <cstdio>
#include <string>

#include "platform/font/default_font.h"
#include "platform/gdi/device_context.h"

namespace {

// The font is missing: say so once, naming the file, and draw no text.
void ReportFontError(const std::string& error) {
    static bool reported = false;
    if (reported) return;
    reported = true;
    std::fprintf(stderr, "%s\n", error.c_str());
}

}  // namespace

int32_t TextOutA(HDC dc, int x, int y, const char* text, int length) {
    if (!dc || (!text && length > 0) || length < 0) return 0;
    std::string error;
    int height = platform::DefaultFontLineHeight(error);
    if (height == 0) {
        ReportFontError(error);
        return 0;
    }
    // Indexed by byte value, so repeated characters share one entry. Only the bytes in the text
    // get an entry, and the drawing loop reads no others.
    const platform::GlyphMask* glyphs[256];
    int width = 0;
    for (int i = 0; i < length; ++i) {
        // The cast keeps the index in 0..255 where char is signed: byte 0xC0 gives 192, not -64.
        glyphs[uint8_t(text[i])] = platform::DefaultFontGlyph(uint8_t(text[i]), error);
        width += glyphs[uint8_t(text[i])]->width;
    }
    // Filled after measuring, which gives the box its width, and before the ink, which it would
    // otherwise cover.
    if (dc->background_mode == OPAQUE)
        dc->FillBox(x, y, x + width, y + height, dc->PixelFor(dc->background_colour));
    uint32_t ink = dc->PixelFor(dc->text_colour);
    const auto& target = dc->target;
    int pen = x;
    for (int i = 0; i < length && pen < target.width; ++i) {
        const platform::GlyphMask& glyph = *glyphs[uint8_t(text[i])];
        // A glyph wholly left of the target is skipped but still advances the pen: at -10 with
        // width 8, the next one starts at -2.
        if (pen + glyph.width > 0) {
            for (int gy = 0; gy < glyph.height; ++gy) {
                int sy = y + gy;
                if (sy < 0 || sy >= target.height) continue;
                // One byte per pixel, rows packed glyph.width bytes apart.
                const uint8_t* mask = glyph.ink.data() + size_t(gy) * glyph.width;
                for (int gx = 0; gx < glyph.width; ++gx) {
                    int sx = pen + gx;
                    if (mask[gx] && sx >= 0 && sx < target.width) dc->Put(sx, sy, ink);
                }
            }
        }
        pen += glyph.width;
    }
    return 1;
}
