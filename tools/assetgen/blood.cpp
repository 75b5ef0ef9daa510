// A small red splash. The game loads it but never draws it.
#include <cmath>

#include "canvas.h"
#include "pictures.h"
#include "quantize.h"
#include "random.h"
#include "shapes.h"

namespace assetgen {

IndexedImage MakeBlood() {
    Canvas c(32, 32, 4);
    Rng rng(0xB100D);
    c.Fill(Ellipse{16, 17, 9, 8}, Hex(0x9E1020));
    for (int i = 0; i < 9; ++i) {
        const float a = static_cast<float>(rng.Range(0, 6.2832));
        const float d = static_cast<float>(rng.Range(8, 14));
        c.Fill(Capsule{16, 17, 16 + std::cos(a) * d, 17 + std::sin(a) * d,
                       static_cast<float>(rng.Range(1.2, 2.4))},
               Hex(0x9E1020));
    }
    c.Blend(Circle(13, 14, 5), Hex(0xE0384A), 0.6f);
    return Quantize(c.Resolve(), 0);
}

}  // namespace assetgen
