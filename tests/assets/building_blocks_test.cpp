// The generator's building blocks that keep state between samples to save work: value noise
// remembers the last lattice cell, an envelope is stepped a line at a time. Their values must
// not depend on that state, only on the point or the time asked for.
#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "noise.h"
#include "synth.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

struct NoiseWalk {
    const char* name;
    Points points;
};

// A noise that has seen other points first gives each point what a fresh one gives.
TEST(BuildingBlocks, NoiseIsTheSameWhateverWasAskedBefore) {
    const NoiseWalk walks[] = {
        {"along a row", {{0.1, 0.5}, {0.6, 0.5}, {1.2, 0.5}, {1.9, 0.5}, {2.05, 0.5}}},
        {"a cell skipped", {{0.5, 0.5}, {2.5, 0.5}, {3.5, 0.5}}},
        {"back to the left", {{3.5, 1.5}, {2.5, 1.5}, {3.5, 1.5}}},
        {"down a column", {{0.5, 0.2}, {0.5, 1.2}, {1.5, 1.2}, {1.5, 0.2}}},
        {"right, on the next row", {{4.5, 2.5}, {5.5, 3.5}}},
        {"below and left of zero", {{-0.5, -0.5}, {0.5, -0.5}, {-1.5, 0.5}, {-0.25, -2.75}}},
    };
    for (const NoiseWalk& walk : walks) {
        SCOPED_TRACE(walk.name);
        const assetgen::ValueNoise walked(17);
        const assetgen::FractalNoise walked_fractal(17, 3);
        for (const auto& [x, y] : walk.points) {
            EXPECT_EQ(walked(x, y), assetgen::ValueNoise(17)(x, y)) << x << ", " << y;
            EXPECT_EQ(walked_fractal(x, y), assetgen::FractalNoise(17, 3)(x, y)) << x << ", " << y;
        }
    }
}

TEST(BuildingBlocks, NoiseStaysInItsRangeAndVariesWithTheSeed) {
    const assetgen::ValueNoise a(1), b(2);
    int differ = 0;
    for (int i = 0; i < 200; ++i) {
        const double x = i * 0.37, y = i * 0.11;
        EXPECT_GE(a(x, y), 0.0);
        EXPECT_LT(a(x, y), 1.0);
        differ += a(x, y) != b(x, y);
    }
    EXPECT_GT(differ, 150);
}

struct EnvelopeCase {
    const char* name;
    assetgen::Adsr adsr;
    double held;
    // (seconds, level) the straight lines pass through
    std::vector<std::pair<double, double>> expected;
};

// At a rate of 1000 samples a second, sample n is the level at n milliseconds.
TEST(BuildingBlocks, EnvelopeFollowsItsLinesFromCornerToCorner) {
    const EnvelopeCase cases[] = {
        {"held past the decay",
         {0.010, 0.020, 0.5, 0.040},
         0.100,
         {{0, 0},
          {0.005, 0.5},
          {0.010, 1},
          {0.020, 0.75},
          {0.030, 0.5},
          {0.099, 0.5},
          {0.120, 0.25},
          {0.138, 0.025}}},
        {"let go during the decay",
         {0.010, 0.020, 0.5, 0.040},
         0.020,
         {{0.010, 1}, {0.020, 0.75}, {0.040, 0.375}, {0.058, 0.0375}}},
        {"let go during the attack",
         {0.010, 0.020, 0.5, 0.020},
         0.004,
         {{0.002, 0.2}, {0.004, 0.4}, {0.014, 0.2}, {0.022, 0.04}}},
    };
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        assetgen::EnvelopeRamp ramp(c.adsr, c.held, 1000.0);
        const std::size_t length = ramp.Length();
        EXPECT_EQ(length, static_cast<std::size_t>((c.held + c.adsr.release) * 1000.0));
        std::vector<float> levels;
        for (std::size_t i = 0; i < length; ++i) levels.push_back(ramp.Next());
        for (const auto& [seconds, level] : c.expected) {
            const auto at = static_cast<std::size_t>(seconds * 1000.0 + 0.5);
            ASSERT_LT(at, levels.size());
            EXPECT_NEAR(levels[at], level, 1e-4) << "at " << seconds << " s";
        }
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(ramp.Next(), 0.0f, 1e-6) << "after the release";
    }
}

}  // namespace
