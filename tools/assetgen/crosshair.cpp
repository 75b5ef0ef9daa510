// The crosshair: a red ring with four ticks and a dot, all outlined in dark so it reads on
// sky and grass alike. Its centre is pixel (16, 16), the aiming point.
#include "canvas.h"
#include "pictures.h"
#include "quantize.h"
#include "shapes.h"

namespace assetgen {

IndexedImage MakeCrosshair() {
    Canvas c(32, 32, 4);
    constexpr float kCx = 16.5f, kCy = 16.5f;  // the middle of pixel (16, 16)
    constexpr Color kOutline = Hex(0x2A0E12), kRed = Hex(0xFF3B30), kLight = Hex(0xFFE2D0);
    const Rect ticks[] = {{kCx - 1.5f, 1, kCx + 1.5f, 9},
                          {kCx - 1.5f, 24, kCx + 1.5f, 32},
                          {1, kCy - 1.5f, 9, kCy + 1.5f},
                          {24, kCy - 1.5f, 32, kCy + 1.5f}};
    c.Fill(Cut(Circle(kCx, kCy, 12), Circle(kCx, kCy, 8)), kOutline);
    for (const Rect& t : ticks) c.Fill(t, kOutline);
    c.Fill(Circle(kCx, kCy, 2.6f), kOutline);
    c.Fill(Cut(Circle(kCx, kCy, 11), Circle(kCx, kCy, 9)), kRed);
    for (const Rect& t : ticks)
        c.Fill(Rect{t.x0 + 0.9f, t.y0 + 0.9f, t.x1 - 0.9f, t.y1 - 0.9f}, kRed);
    c.Fill(Circle(kCx, kCy, 1.5f), kLight);
    c.Blend(Cut(Circle(kCx - 0.6f, kCy - 0.6f, 10.6f), Circle(kCx, kCy, 10)), kLight, 0.5f);
    return Quantize(c.Resolve(), 0);
}

}  // namespace assetgen
