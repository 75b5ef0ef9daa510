#pragma once
// The nine sounds the game loads.
#include <vector>

#include "wav_writer.h"

namespace assetgen {

struct Sound {
    PcmFormat format;
    std::vector<float> samples;  // interleaved, -1..1
};

Sound MakeShot(int band);    // sfx/bah/bah<band>.wav: the weapon of band 0 (far), 1, 2 (near)
Sound MakeHit(int kind);     // sfx/Die/Die<kind>.wav: face 0 (near), 1 (middle), 2 (far) hit
Sound MakeMusic(int track);  // sfx/mus/mus<track>.wav: looping music

}  // namespace assetgen
