// Music 2: a galloping chiptune in E minor, octave bass and racing arpeggios.
#include "music.h"

namespace assetgen {

Sound MakeGallop() {
    // With 'a' in all eight slots the sixteenths run root, third, fifth without a break, starting
    // again on the root each bar. Over chord 0 the bass alternates MIDI 52 and 64.
    const Plan plan{
        .bpm = 160,
        .tonic = 76,
        .minor = true,
        .verse = {0, 5, 2, 6, 0, 5, 3, 4},
        .bridge = {3, 3, 0, 0, 5, 5, 4, 4},
        .form = "AABA",
        .seed = 3003,
        .bass = "RORORORO",
        .chord = "aaaaaaaa",
        .kick = "x...x...x...x...",
        .snare = "....x.......x...",
        .hat = "x.x.x.x.x.x.x.x.",
        .lead = {Wave::Square, {0.005, 0.1, 0.5, 0.06}, 0.2f, 0.0f, 5000, 0.12, 0.25f},
        .bass_voice = {Wave::Triangle, {0.003, 0.08, 0.7, 0.03}, 0.5f, 0.0f, 1500, 0, 0},
        .chord_voice = {Wave::Pulse, {0.002, 0.06, 0.25, 0.03}, 0.08f, 0.45f, 3500, 0, 0},
    };
    // The plan is needed twice: Compose reads its patterns, Render its voices and drum noise seed.
    return Render(Compose(plan), plan, {44100, 16, 1});
}

}  // namespace assetgen
