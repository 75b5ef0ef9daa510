// Music 0: a cheerful polka in C major, oom-pah bass and chord stabs.
#include "music.h"

namespace assetgen {

Sound MakeMeadowPolka() {
    // Bass on slots 0 and 4 alternates with stabs on 2 and 6. Over chord 0 the bass plays MIDI 72
    // - 24 = 48, then the fifth, 55.
    const Plan plan{
        .bpm = 140,
        .tonic = 72,
        .minor = false,
        .verse = {0, 0, 4, 4, 0, 3, 4, 0},
        .bridge = {3, 3, 0, 0, 1, 1, 4, 4},
        .form = "AABA",
        .seed = 1001,
        .bass = "R...F...",
        .chord = "..x...x.",
        .kick = "x.......x.......",
        .snare = "....x.......x...",
        .hat = "..x...x...x...x.",
        .lead = {Wave::Pulse, {0.008, 0.12, 0.55, 0.07}, 0.3f, -0.15f, 3800, 0.18, 0.22f},
        .bass_voice = {Wave::Triangle, {0.004, 0.15, 0.6, 0.05}, 0.55f, 0.0f, 1200, 0, 0},
        .chord_voice = {Wave::Square, {0.003, 0.09, 0.2, 0.05}, 0.09f, 0.35f, 1900, 0, 0},
    };
    // Four sections of 8 bars make 128 beats, about 54.9 seconds at 140 bpm.
    return Render(Compose(plan), plan, {44100, 16, 1});
}

}  // namespace assetgen
