#pragma once
// Which rows of a frame differ from the frame shown before: a presenter writes and sends only
// those. Rows closer together than a few are taken as one span, one rectangle to send.
#include <cstdint>
#include <vector>

#include "platform/sdl/frame_scaler.h"

namespace platform {

class ChangedRows {
public:
    // Compares the frame with the one given before, row by row, keeps it, and returns the
    // changed spans (every row when `all`, or when the frame's size changed).
    const std::vector<RowSpan>& Find(const Frame& frame, bool all);
    // The next Find lists every row.
    void Forget() { previous_.clear(); }

private:
    std::vector<uint8_t> previous_;
    std::vector<RowSpan> spans_;
};

}  // namespace platform
