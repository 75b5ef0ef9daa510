#pragma once
// The host a replay is shown on in the page, over the page's own: no frame while the replay
// skips ahead (it is made, not shown); at most one frame each time the page draws, the last one
// made (a replay at x8 makes several between two); the last picture kept when the game closes
// its window, so that the page can leave it on show with the outcome; and each game's result
// told to the page (Module.onWatchResult(recorded ms, score)).
#include <cstdint>
#include <vector>

#include "platform/demo/demo_player.h"
#include "platform/host/host_relay.h"

class WatchHost final : public platform::HostRelay {
public:
    WatchHost(platform::Host& inner, const platform::demo::Player& player)
        : HostRelay(inner), player_(player) {}

    void Present(const void* pixels, int pitch_bytes, int width, int height,
                 platform::PixelLayout layout) override;
    // Frames go out in ShowLast, when the page is about to draw.
    void ShowFrame() override {}
    void CloseWindow() override {}
    // Hands the page the last frame made, unless it has it already.
    void ShowLast();
    // The recorded time of the frame the page shows (the harness's --shot of it is the same
    // picture); -1 before the first.
    int64_t ShownMs() const { return shown_ms_; }

private:
    const platform::demo::Player& player_;
    std::vector<uint8_t> kept_;
    int pitch_ = 0, width_ = 0, height_ = 0;
    platform::PixelLayout layout_ = platform::PixelLayout::Rgb565;
    int64_t kept_ms_ = 0, shown_ms_ = -1;
    bool unshown_ = false;
    bool over_ = false;  // the last frame showed a result
};
