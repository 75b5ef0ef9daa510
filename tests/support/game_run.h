#pragma once
// Runs the real game headless (virtual clock, null display, capture sound) with a script in a
// scratch folder that links to the generated data, keeping each frame's state and a digest of
// its pixels. The same script can also be run in a child process, so that a run with faults
// is compared with one without them (the game's state lives for one run per process).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "tools/replay/replay.h"

struct FrameRecord {
    int64_t t_ms;
    GameStateRecord state;
    uint64_t digest;  // of the presented pixels
};

// The fields the play, the menu and the result screen act on.
bool SameState(const GameStateRecord& a, const GameStateRecord& b);

class GameRun : public testing::Test {
public:
    // Colour (0xRRGGBB, 8 bits a channel widened from 5-6-5) of a pixel of a frame.
    static uint32_t Pixel(const PresentedFrame& f, int x, int y);

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a whole game in this process; returns its exit status.
    int Run(const std::string& script_text);
#ifndef _WIN32
    // Runs the script in a child process (without this test's hooks) and returns its frames.
    std::vector<FrameRecord> RunInChild(const std::string& script_text, int& status);
#endif
    // Runs `fn` right after frame `index` was presented.
    void AfterFrame(int64_t index, std::function<void(const PresentedFrame&)> fn) {
        hooks_[index].push_back(std::move(fn));
    }

    // The first frame whose state matches.
    const FrameRecord* First(const std::function<bool(const GameStateRecord&)>& match) const;

    std::filesystem::path dir_;
    std::vector<FrameRecord> frames_;

private:
    std::filesystem::path old_;
    std::map<int64_t, std::vector<std::function<void(const PresentedFrame&)>>> hooks_;
};
