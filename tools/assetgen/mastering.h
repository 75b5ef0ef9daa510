#pragma once
// The level every sound is mastered to. The game plays them all at full volume, so these
// levels are its mix: a shot stands about 8 dB over the music, and even a shot that hits all
// three faces at once, over the loudest bar of the music, stays under full scale.
#include "sounds.h"

namespace assetgen {

struct Level {
    double rms_dbfs;        // RMS of the loudest window, in dB below full scale
    double window_seconds;  // 0: the whole sound
    double peak_dbfs;       // no sample above: the few that would be are bent under it
};

// Music: the whole piece, so that every piece is as loud as the others.
inline constexpr Level kMusicLevel{-29.0, 0.0, -14.0};
// Effects: their loudest 150 ms, the time between two shots of a busy player.
inline constexpr Level kShotLevel{-20.0, 0.15, -9.0};
inline constexpr Level kHitLevel{-24.0, 0.15, -12.0};

// RMS of the loudest window of the interleaved samples, in dB below full scale.
double LoudestRmsDbfs(const Sound& sound, double window_seconds);
// Scales the sound to the level's RMS, then bends its peaks under the level's ceiling.
void Master(Sound& sound, const Level& level);

}  // namespace assetgen
