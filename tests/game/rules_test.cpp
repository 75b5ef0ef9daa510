/*
 * Checks the hit test, the random numbers and the placing of targets directly, without running a
 * game. The random generator and GameState are shared by the whole process, so the tests that
 * depend on a sequence set the seed first. Targets are read back from GameState after each
 * respawn.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/game_state.h"
#include "game/random.h"
#include "game/rules.h"

namespace {

TEST(PointInRect, AllFourEdgesAreInclusive) {
    struct Case {
        int px, py;
        bool inside;
    } cases[] = {
        {10, 20, true}, {60, 20, true},  {10, 90, true},  {60, 90, true},  {35, 50, true},
        {9, 50, false}, {61, 50, false}, {35, 19, false}, {35, 91, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInRect(c.px, c.py, 10, 20, 60, 90), c.inside) << c.px << "," << c.py;
    // A face with nothing risen still has one row to hit.
    EXPECT_TRUE(PointInRect(5, 7, 0, 7, 20, 7));
    EXPECT_FALSE(PointInRect(5, 6, 0, 7, 20, 7));
}

TEST(RandomBelow, StaysInRangeCoversItAndRepeatsForTheSameSeed) {
    EXPECT_EQ(RandomBelow(0), 0);
    SeedRandom(1234);
    std::vector<int32_t> first;
    std::set<int32_t> seen;
    for (int i = 0; i < 3000; ++i) {
        int32_t r = RandomBelow(150);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 150);
        first.push_back(r);
        seen.insert(r);
    }
    // With 3000 draws each of the 150 values is expected about 20 times, so a value never seen
    // points to a range that is not covered.
    EXPECT_EQ(seen.size(), 150u);
    SeedRandom(1234);
    for (int32_t expected : first) ASSERT_EQ(RandomBelow(150), expected);
    SeedRandom(1235);
    int same = 0;
    for (int32_t expected : first) same += RandomBelow(150) == expected;
    // Unrelated sequences still agree by chance in about 3000 / 150 = 20 places; the bound of 100
    // leaves ample room for that.
    EXPECT_LT(same, 100);
}

TEST(RespawnTarget, PutsEachKindInItsBandAtRiseZero) {
    SeedRandom(99);
    for (int i = 0; i < 500; ++i) {
        for (int kind = 0; kind < 3; ++kind) {
            RespawnTarget(kind);
            const Target& t = GameState.Targets[kind];
            ASSERT_EQ(t.Rise, 0);
            ASSERT_GE(t.X, 0);
            ASSERT_LT(t.X, 640);
            ASSERT_GE(t.Baseline, kFaceBaselineTop[kind]);
            ASSERT_LT(t.Baseline, kFaceBaselineTop[kind] + 150);
        }
    }
}

}  // namespace
