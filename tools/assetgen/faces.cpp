// The three faces ("kvims") that rise out of the ground, forehead first, so each one shows
// its most telling feature on top: the grump's bristly crown, the kid's propeller cap, the
// gnome's pointed hat. Cells: near 60x90, middle 40x60, far 20x40, top-aligned.
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "pictures.h"
#include "quantize.h"
#include "shapes.h"

namespace assetgen {

namespace {

constexpr int kScale = 4;
constexpr Color kInk = Hex(0x2A1A14);

// Skin with soft light from the upper left.
auto Skin(Color base, float cx, float cy, float r) {
    return [=](float x, float y) {
        const float d = std::hypot(x - (cx - r * 0.35f), y - (cy - r * 0.45f)) / (r * 1.9f);
        return Mix(Shade(base, 1.12f), Shade(base, 0.8f), std::clamp(d, 0.0f, 1.0f));
    };
}

void Eye(Canvas& c, float x, float y, float rx, float ry, float look_x, float look_y) {
    c.Fill(Ellipse{x, y, rx + 0.6f, ry + 0.6f}, kInk);
    c.Fill(Ellipse{x, y, rx, ry}, Hex(0xFFFFFF));
    const float pr = std::min(rx, ry) * 0.5f;
    c.Fill(Circle(x + look_x * rx * 0.4f, y + look_y * ry * 0.4f, pr), Hex(0x1A1020));
    c.Fill(Circle(x + look_x * rx * 0.4f - pr * 0.35f, y + look_y * ry * 0.4f - pr * 0.35f,
                  pr * 0.35f),
           Hex(0xFFFFFF));
}

// Near face: a bald, bushy-browed grump with a red nose and a handlebar moustache.
RgbaImage Grump() {
    Canvas c(60, 90, kScale);
    // Striped shirt and neck.
    c.Fill(Ellipse{30, 92, 30, 22}, kInk);
    c.Fill(Ellipse{30, 92, 28.5f, 20.5f}, [](float x, float) {
        return static_cast<int>((x + 2) / 6) % 2 ? Hex(0xE8E4DA) : Hex(0x2F5FB3);
    });
    c.Fill(Rect{20, 58, 40, 76}, kInk);
    c.Fill(Rect{21.5f, 58, 38.5f, 76}, Hex(0xD9A47E));
    // Ears and head.
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(Ellipse{30 + side * 26, 40, 6.5f, 8.5f}, kInk);
        c.Fill(Ellipse{30 + side * 26, 40, 5, 7}, Hex(0xEDB48F));
        c.Fill(Ellipse{30 + side * 26.5f, 40, 2.2f, 4}, Hex(0xC9876A));
    }
    c.Fill(Ellipse{30, 36, 26.5f, 31}, kInk);
    c.Fill(Ellipse{30, 36, 25, 29.5f}, Skin(Hex(0xF5C6A0), 30, 36, 27));
    c.Blend(Ellipse{18, 14, 6, 4, -0.5f}, Hex(0xFFF2E4), 0.6f);  // shine on the bald crown
    // Three defiant hairs on top, and grey tufts over the ears.
    c.Fill(Capsule{27, 8, 24, 0.8f, 1.2f}, kInk);
    c.Fill(Capsule{30, 7, 31, 0.5f, 1.2f}, kInk);
    c.Fill(Capsule{33, 8, 37, 1.2f, 1.2f}, kInk);
    for (float side : {-1.0f, 1.0f})
        c.Fill(Ellipse{30 + side * 22, 27, 4, 6, side * 0.4f}, Hex(0x8A8580));
    // Wrinkled forehead.
    for (int i = 0; i < 3; ++i)
        c.Fill(Clip(Ellipse{30, 24.0f + i * 3.2f, 12.0f - i, 3}, Rect{0, 0, 60, 22.5f + i * 3.2f}),
               Hex(0xCF9670));
    // One thick brow over both eyes, the eyes bulging under it.
    Eye(c, 21, 36, 6.5f, 7.5f, 0.6f, 0.3f);
    Eye(c, 39, 36, 6.5f, 7.5f, -0.6f, 0.3f);
    c.Fill(Polygon{{{10, 30},
                    {20, 25},
                    {30, 28.5f},
                    {40, 25},
                    {50, 30},
                    {50, 33},
                    {40, 29},
                    {30, 32},
                    {20, 29},
                    {10, 33}}},
           Hex(0x3B2A24));
    // Nose, moustache, grin.
    c.Fill(Ellipse{30, 48, 8, 6.5f}, kInk);
    c.Fill(Ellipse{30, 48, 6.8f, 5.4f}, Skin(Hex(0xE8604F), 30, 48, 6));
    c.Fill(Ellipse{27.5f, 46, 2, 1.4f}, Hex(0xFFC2B0));
    c.Fill(Clip(Ellipse{30, 58, 11, 6.5f}, Rect{0, 58, 60, 70}), kInk);
    c.Fill(Clip(Ellipse{30, 58, 9.5f, 5.2f}, Rect{0, 58.8f, 60, 70}), Hex(0xFFFFFF));
    c.Fill(Rect{29.5f, 58.8f, 30.5f, 62}, Hex(0xB8B0A8));
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(Ellipse{30 + side * 7, 55, 8.5f, 3.2f, side * 0.25f}, Hex(0x4A3226));
        c.Fill(Capsule{30 + side * 13, 55, 30 + side * 18, 51, 1.6f}, Hex(0x4A3226));
    }
    return c.Resolve();
}

// Middle face: a freckled kid in a propeller beanie, sticking out the tongue.
RgbaImage Kid() {
    Canvas c(40, 60, kScale);
    c.Fill(Ellipse{20, 62, 19, 14}, kInk);
    c.Fill(Ellipse{20, 62, 18, 13}, Hex(0x2EA66B));
    c.Fill(Rect{15, 40, 25, 50}, kInk);
    c.Fill(Rect{16, 40, 24, 50}, Hex(0xE9B28E));
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(Ellipse{20 + side * 16, 30, 4, 5}, kInk);
        c.Fill(Ellipse{20 + side * 16, 30, 3, 4}, Hex(0xF2BE9A));
    }
    c.Fill(Ellipse{20, 28, 16.5f, 16}, kInk);
    c.Fill(Ellipse{20, 28, 15.3f, 14.8f}, Skin(Hex(0xF8CFAE), 20, 28, 16));
    // Orange hair sticking out under the cap.
    for (float x = 6; x <= 34; x += 4.6f)
        c.Fill(Polygon{{{x - 3, 17}, {x + 3, 17}, {x + 1.5f, 22}}}, Hex(0xE0782A));
    // Cap: coloured segments, a brim and a propeller on a stalk.
    c.Fill(Clip(Ellipse{20, 18, 15, 12}, Rect{0, 0, 40, 18.5f}), kInk);
    c.Fill(Clip(Ellipse{20, 18, 13.8f, 10.8f}, Rect{0, 0, 40, 18}), [](float x, float) {
        const Color seg[] = {Hex(0xE8383A), Hex(0xF6D23A), Hex(0x3A7BE8)};
        return seg[std::clamp(static_cast<int>((x - 6) / 9.4f), 0, 2)];
    });
    c.Fill(Rect{4, 17, 36, 19.5f}, Hex(0x3A7BE8));
    c.Fill(Rect{19.2f, 3, 20.8f, 8}, kInk);
    c.Fill(Ellipse{14, 3, 6, 1.6f, -0.15f}, Hex(0xE8383A));
    c.Fill(Ellipse{26, 3, 6, 1.6f, -0.15f}, Hex(0xF6D23A));
    c.Fill(Circle(20, 3, 1.4f), kInk);
    // Eyes, freckles, grin with the tongue out.
    Eye(c, 14.5f, 27, 4, 4.6f, 0.3f, -0.4f);
    Eye(c, 25.5f, 27, 4, 4.6f, -0.3f, -0.4f);
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 3; ++i)
            c.Fill(Circle(20 + side * (9 + i * 1.6f), 33.5f + (i % 2) * 1.3f, 0.6f), Hex(0xC0703E));
    c.Fill(Ellipse{20, 32, 1.8f, 1.4f}, Hex(0xE49A7C));
    c.Fill(Clip(Ellipse{20, 35.5f, 7.5f, 4.5f}, Rect{0, 35.5f, 40, 45}), kInk);
    c.Fill(Ellipse{22, 40, 3.2f, 3.6f}, Hex(0xE84D6A));
    c.Fill(Rect{21.7f, 38.5f, 22.3f, 42}, Hex(0xB8334F));
    return c.Resolve();
}

// Far face: a tiny bearded gnome under a tall red hat.
RgbaImage Gnome() {
    Canvas c(20, 40, kScale);
    c.Fill(Ellipse{10, 41, 9.5f, 9}, kInk);
    c.Fill(Ellipse{10, 41, 8.7f, 8.2f}, Hex(0x3C6FD0));
    c.Fill(Polygon{{{11, 0.3f}, {18.6f, 16}, {1.4f, 16}}}, kInk);
    c.Fill(Polygon{{{11, 1.5f}, {17.2f, 15.2f}, {2.8f, 15.2f}}},
           [](float x, float) { return x < 9.5f ? Hex(0xF0473A) : Hex(0xC2302A); });
    c.Fill(Circle(11, 1.6f, 1.5f), Hex(0xFFFFFF));
    c.Fill(Ellipse{10, 19.5f, 6.2f, 5.2f}, kInk);
    c.Fill(Ellipse{10, 19.5f, 5.4f, 4.5f}, Skin(Hex(0xF8CFAE), 10, 19.5f, 5));
    c.Fill(Rect{1.5f, 14.5f, 18.5f, 16.8f}, Hex(0xC2302A));
    // Beard, eyes, cheeks, nose.
    c.Fill(Polygon{{{3.6f, 21}, {16.4f, 21}, {14, 30}, {10, 34}, {6, 30}}}, Hex(0xF4F1EA));
    c.Fill(Polygon{{{10, 26}, {14, 30}, {10, 34}}}, Hex(0xD5D0C6));
    c.Fill(Ellipse{7.5f, 18.8f, 0.9f, 1.3f}, Hex(0x1A1020));
    c.Fill(Ellipse{12.5f, 18.8f, 0.9f, 1.3f}, Hex(0x1A1020));
    c.Fill(Circle(10, 22, 1.7f), Hex(0xE8735E));
    return c.Resolve();
}

}  // namespace

IndexedImage MakeFaces() {
    RgbaImage sheet(120, 90);
    sheet.Paste(Grump(), 0, 0);
    sheet.Paste(Kid(), 60, 0);
    sheet.Paste(Gnome(), 100, 0);
    return Quantize(sheet, 0);
}

}  // namespace assetgen
