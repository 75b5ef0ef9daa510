// Music 1: a sneaky minor-key tune, walking bass and arpeggios under a saw lead.
#include "music.h"

namespace assetgen {

Sound MakeHedgeSpy() {
    // Each 'a' slot plays two sixteenths: slot 0 gives root and third, slot 4 fifth and root. In
    // every eighth bar the snare fill replaces drum steps 12 to 15, so the closing open hi-hat is
    // not heard there.
    const Plan plan{
        .bpm = 118,
        .tonic = 69,
        .minor = true,
        .verse = {0, 0, 5, 5, 3, 3, 4, 4},
        .bridge = {5, 6, 0, 0, 3, 5, 4, 4},
        .form = "ABA",
        .seed = 2002,
        .bass = "R-.RF-OR",
        .chord = "a...a...",
        .kick = "x.....x...x.....",
        .snare = "....x.......x..x",
        .hat = "x.x.x.x.x.x.x.xo",
        .lead = {Wave::Saw, {0.01, 0.2, 0.6, 0.09}, 0.24f, 0.1f, 2600, 0.22, 0.3f},
        .bass_voice = {Wave::Saw, {0.004, 0.12, 0.55, 0.05}, 0.4f, 0.0f, 700, 0, 0},
        .chord_voice = {Wave::Triangle, {0.003, 0.1, 0.3, 0.08}, 0.14f, -0.4f, 3000, 0, 0},
    };
    return Render(Compose(plan), plan, {22050, 16, 1});
}

}  // namespace assetgen
