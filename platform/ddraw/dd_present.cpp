// Shows the primary surface on the host: 16 and 32-bit pixels as they are, 8-bit pixels
// through the attached palette.
#include <vector>

#include "platform/ddraw/dd_surface.h"
#include "platform/host/host.h"

namespace platform::ddraw {

void DirectDrawSurface::Present() {
    Host& host = CurrentHost();
    switch (format_.bits) {
    case 16:
        host.Present(pixels_.data(), pitch_, int(width_), int(height_),
                     format_.red_mask == 0x7C00 ? PixelLayout::Xrgb1555 : PixelLayout::Rgb565);
        return;
    case 32:
        host.Present(pixels_.data(), pitch_, int(width_), int(height_), PixelLayout::Xrgb8888);
        return;
    default: break;
    }
    static std::vector<uint32_t> converted;
    converted.resize(size_t(width_) * height_);
    for (uint32_t y = 0; y < height_; ++y) {
        const uint8_t* line = row(y);
        for (uint32_t x = 0; x < width_; ++x) {
            uint32_t colour = 0;
            if (palette_) {
                const PALETTEENTRY& e = palette_->entries[line[x]];
                colour = uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
            } else {
                // Without a palette the index shows as a grey level.
                colour = uint32_t(line[x]) * 0x010101u;
            }
            converted[size_t(y) * width_ + x] = colour;
        }
    }
    host.Present(converted.data(), int(width_ * 4), int(width_), int(height_),
                 PixelLayout::Xrgb8888);
}

}  // namespace platform::ddraw
