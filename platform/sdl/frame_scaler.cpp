#include "platform/sdl/frame_scaler.h"

#include <cstring>
#include <vector>

namespace platform {

namespace {

uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, Channels32 c) {
    return r << c.red_shift | g << c.green_shift | b << c.blue_shift;
}

// Widens 5 or 6-bit channels to 8 bits the way the rest of the program does (top bits
// repeated), so a screenshot of the window matches the frame.
uint32_t Widen5(uint32_t v) { return v << 3 | v >> 2; }
uint32_t Widen6(uint32_t v) { return v << 2 | v >> 4; }

// Output pixel of every 16-bit value, made once per layout and output arrangement.
const std::vector<uint32_t>& Table16(PixelLayout layout, Channels32 c) {
    static std::vector<uint32_t> table(65536);
    static int made_for = -1;
    int key = int(layout) << 24 | c.red_shift << 16 | c.green_shift << 8 | c.blue_shift;
    if (made_for == key) return table;
    for (uint32_t v = 0; v < 65536; ++v) {
        table[v] = layout == PixelLayout::Rgb565
                       ? Pack(Widen5(v >> 11), Widen6(v >> 5 & 63), Widen5(v & 31), c)
                       : Pack(Widen5(v >> 10 & 31), Widen5(v >> 5 & 31), Widen5(v & 31), c);
    }
    made_for = key;
    return table;
}

template <typename Source, typename Convert>
void ScaleRows(const Frame& f, RowSpan out_rows, uint32_t* dest, int dest_pitch_bytes,
               PictureRect to, Convert convert) {
    // Source column of each output column; a whole-number scale repeats each one k times.
    int whole = to.w % f.width == 0 ? to.w / f.width : 0;
    static std::vector<int> column;
    column.resize(size_t(to.w));
    for (int x = 0; x < to.w; ++x) column[size_t(x)] = int(int64_t(x) * f.width / to.w);
    auto* out_base =
        reinterpret_cast<uint8_t*>(dest) + size_t(to.y) * dest_pitch_bytes + size_t(to.x) * 4;
    int last_source_row = -1;
    uint32_t* last_out = nullptr;
    for (int y = out_rows.first; y < out_rows.end; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(out_base + size_t(y) * dest_pitch_bytes);
        int sy = int(int64_t(y) * f.height / to.h);
        if (sy == last_source_row) {
            std::memcpy(out, last_out, size_t(to.w) * 4);
            continue;
        }
        const auto* in = reinterpret_cast<const Source*>(static_cast<const uint8_t*>(f.pixels) +
                                                         size_t(sy) * f.pitch_bytes);
        if (whole == 2) {
            // The common case (640x480 on 1280x960 and up to 1920x1080): pixel pairs.
            for (int x = 0; x < f.width; ++x) {
                uint64_t pair = uint64_t(convert(in[x])) * 0x100000001ull;
                std::memcpy(out + 2 * x, &pair, sizeof pair);
            }
        } else if (whole > 0) {
            for (int x = 0, o = 0; x < f.width; ++x) {
                uint32_t v = convert(in[x]);
                for (int k = 0; k < whole; ++k) out[o++] = v;
            }
        } else {
            for (int x = 0; x < to.w; ++x) out[x] = convert(in[column[size_t(x)]]);
        }
        last_source_row = sy;
        last_out = out;
    }
}

}  // namespace

RowSpan OutputRows(RowSpan rows, int frame_height, PictureRect to) {
    if (frame_height <= 0) return {};
    // Output row y shows frame row y * frame_height / to.h (rounded down).
    auto first_showing = [&](int row) {
        return int((int64_t(row) * to.h + frame_height - 1) / frame_height);
    };
    return {first_showing(rows.first), first_showing(rows.end)};
}

void ScaleFrame(const Frame& frame, RowSpan rows, Channels32 channels, uint32_t* dest,
                int dest_pitch_bytes, PictureRect to) {
    if (to.w <= 0 || to.h <= 0 || frame.width <= 0 || frame.height <= 0) return;
    RowSpan out = OutputRows(rows, frame.height, to);
    if (frame.layout == PixelLayout::Xrgb8888) {
        ScaleRows<uint32_t>(frame, out, dest, dest_pitch_bytes, to, [channels](uint32_t v) {
            return Pack(v >> 16 & 255, v >> 8 & 255, v & 255, channels);
        });
        return;
    }
    const uint32_t* table = Table16(frame.layout, channels).data();
    ScaleRows<uint16_t>(frame, out, dest, dest_pitch_bytes, to,
                        [table](uint16_t v) { return table[v]; });
}

}  // namespace platform
