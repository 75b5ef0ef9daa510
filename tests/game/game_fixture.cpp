/*
 * Plays a scripted game inside a scratch folder and records the game state at each presented
 * frame. SetUp links the data and enters the folder, Run parses the script and plays it, and
 * TearDown goes back before deleting. The state is copied before a frame's hooks run, so what a
 * hook changes shows up from the next recorded frame on.
 */
#include "game_fixture.h"

#include <unistd.h>

namespace fs = std::filesystem;

void GameTest::SetUp() {
    dir_ = fs::temp_directory_path() / ("kvim-game-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    for (const char* entry : {"gfx", "sfx", "kvim.bmp"})
        fs::create_symlink(fs::path(KVIM_DATA_DIR) / entry, dir_ / entry);
    old_ = fs::current_path();
    fs::current_path(dir_);
}

void GameTest::TearDown() {
    fs::current_path(old_);
    fs::remove_all(dir_);
}

int GameTest::Run(const std::string& script_text) {
    Script script;
    std::string error;
    EXPECT_TRUE(ParseScript(script_text, script, error)) << error;
    return RunScript(script, [this](const PresentedFrame& f) {
        frames_.push_back({f.t_ms, GameState});
        auto hook = hooks_.find(f.index);
        if (hook != hooks_.end())
            for (auto& fn : hook->second) fn(f);
    });
}

// Reads a little-endian 5-6-5 pixel and leaves the low bits zero when widening: 0xFFFF gives
// 0xF8FCF8, not full white.
uint32_t GameTest::Pixel(const PresentedFrame& f, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(f.pixels) + size_t(y) * f.pitch_bytes;
    uint16_t v = uint16_t(row[2 * x] | (row[2 * x + 1] << 8));
    uint32_t r = (v >> 11) << 3, g = ((v >> 5) & 0x3F) << 2, b = (v & 0x1F) << 3;
    return (r << 16) | (g << 8) | b;
}

const FrameState* GameTest::First(const std::function<bool(const GameStateRecord&)>& match) const {
    for (const FrameState& f : frames_)
        if (match(f.state)) return &f;
    return nullptr;
}
