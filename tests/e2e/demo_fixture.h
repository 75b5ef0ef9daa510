#pragma once
// Demos of a whole scripted game, recorded by the harness, and the means to write them again
// with records changed: what the demo tests play back, whole or altered.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/demo/demo_format.h"
#include "replay_run.h"

// The page's whole game (every kind of input), with a screenshot in the middle of play.
std::string WholeGameScript();

std::vector<uint8_t> Slurp(const std::filesystem::path& file);
void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

// Changes the state a frame record holds (its index among the frames, the whole state).
using FrameEdit = std::function<void(int64_t frame, std::vector<int64_t>& state)>;
// Writes records again as a demo's chunks, a few hundred records each.
std::vector<uint8_t> Encode(const platform::demo::Header& header,
                            const std::vector<platform::demo::Record>& records,
                            const FrameEdit& edit = {});

class DemoTest : public ReplayTest {
protected:
    // Records the whole scripted game as demo.k3d, with its trace as script.csv (and its sound
    // as script.wav with `audio`).
    void RecordWholeGame(bool audio = true);
    // The index of the record of frame `frame`, and of the first record of `kind` at or after
    // record `from`.
    size_t FrameRecord(int64_t frame) const;
    size_t Next(platform::demo::Kind kind, size_t from) const;

    std::vector<uint8_t> demo_;
    std::vector<uint8_t> script_frags_;
    platform::demo::Header header_;
    platform::demo::Body body_;
    size_t body_at_ = 0;
};
