#pragma once
// Runs the kvim3-replay program in a scratch folder linked to the generated data, and reads
// back what it wrote: the exit status, stderr, the trace, screenshots and the score file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct Bmp {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, top row first
    uint32_t At(int x, int y) const { return rgb[size_t(y) * width + x]; }
};

class ReplayTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the script and runs the harness on it; returns the exit status.
    int Replay(const std::string& script, const std::string& extra_args = "");
    // Plays a demo (a path in work_) with the harness; returns the exit status.
    int PlayDemo(const std::string& demo, const std::string& extra_args = "");
    std::vector<std::map<std::string, int64_t>> Trace(const std::string& name = "trace.csv") const;
    Bmp Shot(const std::string& name) const;
    std::vector<uint8_t> Bytes(const std::filesystem::path& file) const;

    int Run(const std::string& command);

    std::filesystem::path work_;  // where the script, trace and screenshots go
    std::filesystem::path data_;  // the game's folder
    std::string stderr_;
};

// Counts the pixels of a colour inside a rectangle (right and bottom exclusive).
int CountColour(const Bmp& bmp, int left, int top, int right, int bottom, uint32_t rgb);
