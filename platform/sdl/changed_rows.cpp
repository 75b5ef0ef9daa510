/*
 * Compares each frame row by row with a packed copy of the last one, refreshes the copy where they
 * differ and joins nearby changes into spans. The next Find overwrites the returned list.
 */
#include "platform/sdl/changed_rows.h"

#include <cstring>

namespace platform {

namespace {
// Changed rows closer than this are sent as one rectangle.
constexpr int kRowGap = 8;

int BytesPerPixel(PixelLayout layout) { return layout == PixelLayout::Xrgb8888 ? 4 : 2; }
}  // namespace

const std::vector<RowSpan>& ChangedRows::Find(const Frame& f, bool all) {
    size_t row_bytes = size_t(f.width) * BytesPerPixel(f.layout);
    if (previous_.size() != row_bytes * f.height) {
        previous_.resize(row_bytes * f.height);
        all = true;
    }
    spans_.clear();
    for (int y = 0; y < f.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(f.pixels) + size_t(y) * f.pitch_bytes;
        uint8_t* kept = previous_.data() + size_t(y) * row_bytes;
        if (!all && std::memcmp(row, kept, row_bytes) == 0) continue;
        std::memcpy(kept, row, row_bytes);
        // After span {10, 11}, a change in row 18 (distance 7) extends it to {10, 19}; one in row
        // 19 starts a new span.
        if (!spans_.empty() && y - spans_.back().end < kRowGap)
            spans_.back().end = y + 1;
        else
            spans_.push_back({y, y + 1});
    }
    return spans_;
}

}  // namespace platform
