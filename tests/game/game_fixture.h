#pragma once
// Runs the real game (start-up, frame loop, handlers, engine) on the virtual clock with a
// script, in a scratch folder that links to the generated data, and keeps every frame's state.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "tools/replay/replay.h"

struct FrameState {
    int64_t t_ms;
    GameStateRecord state;
};

class GameTest : public testing::Test {
public:
    // Colour (0xRRGGBB, 8 bits a channel widened from 5-6-5) of a pixel of a frame.
    static uint32_t Pixel(const PresentedFrame& f, int x, int y);

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a whole game; returns its exit status.
    int Run(const std::string& script_text);
    // Runs `fn` right after frame `index` was made (before that turn's messages).
    void AfterFrame(int64_t index, std::function<void(const PresentedFrame&)> fn) {
        hooks_[index].push_back(std::move(fn));
    }
    // The first frame whose state matches.
    const FrameState* First(const std::function<bool(const GameStateRecord&)>& match) const;

    std::filesystem::path dir_;
    std::vector<FrameState> frames_;

private:
    std::filesystem::path old_;
    std::map<int64_t, std::vector<std::function<void(const PresentedFrame&)>>> hooks_;
};
