/*
 * Present copies the newest frame unless the replay is skipping, and ShowLast relays that copy
 * later, so frames made in between are overwritten unseen.
 */
#include "watch_host.h"

#include <emscripten.h>

#include <cstring>

#include "game/game_state.h"

void WatchHost::Present(const void* pixels, int pitch_bytes, int width, int height,
                        platform::PixelLayout layout) {
    if (player_.FrameFromDemo()) {
        // Only the change from false to true reports, so a result held over many frames goes out
        // once, even while skipping.
        if (GameState.GameOver && !over_) {
            // clang-format off
            EM_ASM({ if (Module.onWatchResult) Module.onWatchResult($0, $1); },
                   double(player_.Milliseconds()), GameState.Score);
            // clang-format on
        }
        over_ = GameState.GameOver;
    }
    if (player_.Skipping()) return;
    // Kept, not pointed at: the game draws its next frame into the same memory.
    kept_.resize(size_t(pitch_bytes) * size_t(height));
    // Row padding is copied too, so the pitch still fits: 1280 bytes by 480 rows is 614400.
    std::memcpy(kept_.data(), pixels, kept_.size());
    pitch_ = pitch_bytes;
    width_ = width;
    height_ = height;
    layout_ = layout;
    kept_ms_ = player_.Milliseconds();
    unshown_ = true;
}

void WatchHost::ShowLast() {
    // With no new frame since the last call, nothing is relayed and shown_ms_ stays.
    if (!unshown_) return;
    unshown_ = false;
    shown_ms_ = kept_ms_;
    HostRelay::Present(kept_.data(), pitch_, width_, height_, layout_);
    HostRelay::ShowFrame();
}
