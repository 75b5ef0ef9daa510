#pragma once
// The default font of device contexts as glyph masks: DejaVu Sans Bold, rendered without
// antialiasing so it looks like the classic bold system font. Each Windows-1251 character is
// rendered once, on first use, and kept. Below the services: GDI asks for masks and metrics
// and never sees the rasteriser (SDL_ttf, used as a library).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct GlyphMask {
    int width = 0;             // pen advance and mask width
    int height = 0;            // the font's line height
    std::vector<uint8_t> ink;  // width x height, 1 where the glyph is drawn
};

// The glyph of a Windows-1251 character, or null when the font cannot be loaded (error then
// names the font file).
const GlyphMask* DefaultFontGlyph(uint8_t character, std::string& error);
// Line height of the default font in pixels, 0 when it cannot be loaded.
int DefaultFontLineHeight(std::string& error);

}  // namespace platform
