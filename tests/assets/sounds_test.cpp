// The generated sounds: RIFF WAVE files of the PCM formats named below, short effects and
// looping music that starts and ends in silence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "asset_test_util.h"
#include "game/data_files.h"

namespace {

struct SoundSpec {
    const char* path;
    uint32_t rate, bits, channels;
    // Both bounds are inclusive, in seconds of playing time.
    double min_seconds, max_seconds;
};

const SoundSpec kSounds[] = {
    {DataFiles::ShotSample0.Path, 22050, 16, 1, 0.1, 1.0},
    {DataFiles::ShotSample1.Path, 11025, 8, 1, 0.1, 1.0},
    {DataFiles::ShotSample2.Path, 44100, 16, 2, 0.1, 1.0},
    {DataFiles::HitSample0.Path, 22050, 16, 1, 0.1, 1.0},
    {DataFiles::HitSample1.Path, 11025, 8, 1, 0.1, 1.0},
    {DataFiles::HitSample2.Path, 44100, 16, 2, 0.1, 1.0},
    {DataFiles::MusicSample0.Path, 44100, 16, 1, 30, 60},
    {DataFiles::MusicSample1.Path, 22050, 16, 1, 30, 60},
    {DataFiles::MusicSample2.Path, 44100, 16, 1, 30, 60},
};

struct Wav {
    // Block and byte rate are kept as the header states them, so that the test can check them
    // against the rate, bits and channels.
    uint32_t rate = 0, bits = 0, channels = 0, block = 0, byte_rate = 0, format = 0;
    std::vector<double> samples;  // -1..1, interleaved
};

Wav Parse(const std::vector<uint8_t>& b) {
    Wav w;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    // The RIFF size leaves out its own 8 bytes of id and size.
    EXPECT_EQ(asset_test::Le32(b, 4) + 8, b.size());
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const uint32_t size = asset_test::Le32(b, at + 4);
        if (id == "fmt ") {
            w.format = asset_test::Le16(b, at + 8);
            w.channels = asset_test::Le16(b, at + 10);
            w.rate = asset_test::Le32(b, at + 12);
            w.byte_rate = asset_test::Le32(b, at + 16);
            w.block = asset_test::Le16(b, at + 20);
            w.bits = asset_test::Le16(b, at + 22);
        } else if (id == "data") {
            EXPECT_LE(at + 8 + size, b.size());
            for (size_t i = at + 8; i < at + 8 + size; i += w.bits / 8) {
                // 8-bit samples are unsigned around 128, so byte 0 gives -1 and 255 gives about
                // 0.992. 16-bit samples are signed, and the cast to int16_t restores the sign:
                // 0xFFFF is -1/32768, not almost 2.
                w.samples.push_back(w.bits == 8
                                        ? (b[i] - 128) / 128.0
                                        : static_cast<int16_t>(asset_test::Le16(b, i)) / 32768.0);
            }
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte that the size
        // does not count: a size of 1001 moves on by 1010.
        at += 8 + size + (size & 1);
    }
    return w;
}

TEST(Sounds, FormatsAndLengthsAreAsTheGameExpects) {
    for (const SoundSpec& s : kSounds) {
        SCOPED_TRACE(s.path);
        const Wav w = Parse(asset_test::ReadFile(asset_test::DataDir() / s.path));
        EXPECT_EQ(w.format, 1u) << "PCM";
        EXPECT_EQ(w.rate, s.rate);
        EXPECT_EQ(w.bits, s.bits);
        EXPECT_EQ(w.channels, s.channels);
        // For 16-bit stereo at 44100 Hz the block is 4 bytes and the byte rate 176400.
        EXPECT_EQ(w.block, s.channels * s.bits / 8);
        EXPECT_EQ(w.byte_rate, s.rate * w.block);
        // Samples are interleaved, so a remainder would mean that the last frame lacks a channel.
        ASSERT_EQ(w.samples.size() % s.channels, 0u);
        const double seconds = static_cast<double>(w.samples.size()) / s.channels / s.rate;
        EXPECT_GE(seconds, s.min_seconds);
        EXPECT_LE(seconds, s.max_seconds);
    }
}

TEST(Sounds, EverySoundStartsAndEndsInSilenceAndIsAudible) {
    // A sound that starts or stops far from zero clicks; music restarts right after it ends.
    for (const SoundSpec& s : kSounds) {
        SCOPED_TRACE(s.path);
        const Wav w = Parse(asset_test::ReadFile(asset_test::DataDir() / s.path));
        ASSERT_GT(w.samples.size(), 8u);
        // One quantisation step of the format. The limit of 1.5 steps lets an 8-bit sample be 127,
        // 128 or 129, but not 130.
        const double quantum = s.bits == 8 ? 1.0 / 128 : 1.0 / 32768;
        for (size_t c = 0; c < s.channels; ++c) {
            EXPECT_LE(std::abs(w.samples[c]), quantum * 1.5);
            // The last frame begins s.channels samples before the end, so adding c picks the same
            // channel there as in the first frame.
            EXPECT_LE(std::abs(w.samples[w.samples.size() - s.channels + c]), quantum * 1.5);
        }
        double peak = 0;
        for (double v : w.samples) peak = std::max(peak, std::abs(v));
        // Mastered for a mix of five sounds at full volume: well under full scale, yet audible.
        EXPECT_GT(peak, 0.1);
        EXPECT_LT(peak, 0.999) << "no clipping at full scale";
    }
}

TEST(Sounds, MusicLoopsOnAWholeBar) {
    // Each piece is a whole number of 4/4 bars at its tempo, so it restarts on the beat.
    const struct {
        const char* path;
        double bpm;
        int bars;
    } pieces[] = {{DataFiles::MusicSample0.Path, 140, 32},
                  {DataFiles::MusicSample1.Path, 118, 24},
                  {DataFiles::MusicSample2.Path, 160, 32}};
    for (const auto& p : pieces) {
        SCOPED_TRACE(p.path);
        const Wav w = Parse(asset_test::ReadFile(asset_test::DataDir() / p.path));
        const double frames = static_cast<double>(w.samples.size()) / w.channels;
        // 32 bars at 140 beats a minute are 128 beats, or 2419200 frames at 44100 Hz. The
        // tolerance of one frame is for tempos that do not divide evenly: 24 bars at 118 come to
        // about 1076338.98 frames at 22050 Hz.
        EXPECT_NEAR(frames, p.bars * 4 * 60.0 / p.bpm * w.rate, 1.0);
    }
}

}  // namespace
