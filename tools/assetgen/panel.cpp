// The bottom panel (640x40) and the band marker cell (64x40) beside it. The clock (x 25)
// and the score (x 590) are written in light grey on row 10, so both sit in dark insets.
// Between them: three band slots at x 80, 144 and 208, which the marker frames, and the
// game's name.
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "canvas.h"
#include "noise.h"
#include "pictures.h"
#include "quantize.h"
#include "shapes.h"

namespace assetgen {

namespace {

constexpr Color kInk = Hex(0x141824);

void Inset(Canvas& c, float x0, float y0, float x1, float y1) {
    c.Fill(RoundRect{x0 - 1, y0 - 1, x1 + 1, y1 + 1, 4}, Hex(0x8FA3C4));  // lit lower rim
    c.Fill(RoundRect{x0 - 1, y0 - 1, x1, y1, 4}, Hex(0x0E121C));
    c.Fill(RoundRect{x0, y0, x1, y1, 3.5f},
           [=](float, float y) { return Mix(Hex(0x121826), Hex(0x1E2838), (y - y0) / (y1 - y0)); });
}

void Rivet(Canvas& c, float x, float y) {
    c.Fill(Circle(x, y, 2.4f), Hex(0x1A2030));
    c.Fill(Circle(x - 0.3f, y - 0.3f, 1.8f), Hex(0x9AA8C0));
    c.Fill(Circle(x - 0.7f, y - 0.7f, 0.7f), Hex(0xE8EEF8));
}

// One band slot: a little scene with a head rising from the ground, smaller the farther.
void Slot(Canvas& c, float x, int band) {
    const float x0 = x + 5, x1 = x + 59, y0 = 11, y1 = 37;
    Inset(c, x0, y0, x1, y1);
    const float ground = 30;
    c.Fill(RoundRect{x0 + 1.5f, y0 + 1.5f, x1 - 1.5f, y1 - 1.5f, 2.5f}, [=](float, float y) {
        return y < ground ? Mix(Hex(0x4F9BE6), Hex(0xBFE3F5), (y - y0) / (ground - y0))
                          : Mix(Hex(0x5DB83E), Hex(0x3B8A28), (y - ground) / (y1 - ground));
    });
    const float r = 3.5f + 2.5f * band, cx = x + 32;
    c.Fill(Clip(Circle(cx, ground, r + 1), Rect{0, 0, 704, ground}), kInk);
    c.Fill(Clip(Circle(cx, ground, r), Rect{0, 0, 704, ground}), Hex(0xF5C6A0));
    c.Fill(Circle(cx - r * 0.38f, ground - r * 0.5f, 0.6f + 0.22f * band), kInk);
    c.Fill(Circle(cx + r * 0.38f, ground - r * 0.5f, 0.6f + 0.22f * band), kInk);
    // Its key, 1 to 3, in the corner as tally marks.
    for (int i = 0; i <= band; ++i)
        c.Fill(Rect{x0 + 4 + i * 3.0f, y0 + 4, x0 + 5.6f + i * 3.0f, y0 + 10}, Hex(0xFFFFFF));
}

using Stroke = std::vector<std::pair<float, float>>;

// Block letters of the game's name, drawn as strokes in a unit box.
std::vector<Stroke> Glyph(char ch) {
    switch (ch) {
    case 'K': return {{{0, 0}, {0, 1}}, {{0.85f, 0}, {0.05f, 0.55f}}, {{0.3f, 0.38f}, {0.9f, 1}}};
    case 'V': return {{{0, 0}, {0.5f, 1}, {1, 0}}};
    case 'I': return {{{0.5f, 0}, {0.5f, 1}}};
    case 'M': return {{{0, 1}, {0, 0}, {0.5f, 0.6f}, {1, 0}, {1, 1}}};
    default:
        return {{{0.05f, 0.05f},
                 {0.9f, 0.02f},
                 {0.45f, 0.42f},
                 {0.95f, 0.62f},
                 {0.72f, 1},
                 {0.05f, 0.95f}}};
    }
}

void Title(Canvas& c, const char* text, float x, float y, float w, float h, float step) {
    for (float pass : {2.6f, 1.5f}) {
        float cx = x;
        for (const char* p = text; *p; ++p, cx += step) {
            if (*p == ' ') continue;
            for (const Stroke& s : Glyph(*p)) {
                for (size_t i = 1; i < s.size(); ++i) {
                    const Capsule line{cx + s[i - 1].first * w, y + s[i - 1].second * h,
                                       cx + s[i].first * w, y + s[i].second * h, pass};
                    if (pass > 2) {
                        c.Fill(line, kInk);
                    } else {
                        c.Fill(line, [=](float, float py) {
                            return Mix(Hex(0xFFE36A), Hex(0xFF7A2A), (py - y) / h);
                        });
                    }
                }
            }
        }
    }
}

}  // namespace

IndexedImage MakePanel() {
    Canvas c(704, 40, 4);
    // Brushed blue metal with a lit top edge.
    c.Fill(Rect{0, 0, 640, 40}, [noise = ValueNoise(7)](float x, float y) {
        const float n = static_cast<float>(noise(x / 14.0, y * 2.0));
        return Shade(Mix(Hex(0x4A5C7E), Hex(0x28324A), y / 40.0f), 0.93f + 0.12f * n);
    });
    c.Fill(Rect{0, 0, 640, 2}, Hex(0xA8BBD8));
    c.Fill(Rect{0, 2, 640, 3}, Hex(0x18202E));
    for (float x : {7.0f, 633.0f})
        for (float y : {10.0f, 32.0f}) Rivet(c, x, y);
    Inset(c, 16, 7, 74, 31);    // clock
    Inset(c, 580, 7, 636, 31);  // score
    for (int band = 0; band < 3; ++band) Slot(c, 80 + 64.0f * band, band);
    Title(c, "KVIM 3", 330, 11, 14, 19, 24);
    for (int i = 0; i < 3; ++i) {  // three little lamps
        const Color lamp[] = {Hex(0xFF4A3A), Hex(0xFFD23F), Hex(0x5EE05A)};
        c.Fill(Circle(520 + i * 14.0f, 20, 4.6f), kInk);
        c.Fill(Circle(520 + i * 14.0f, 20, 3.6f), lamp[i]);
        c.Fill(Circle(519 + i * 14.0f, 19, 1.2f), Hex(0xFFFFFF));
    }

    // Marker cell: a glowing frame around the chosen slot, with a pointer on top; only its
    // top 32 rows reach the screen.
    const float mx = 640;
    c.Fill(Cut(RoundRect{mx + 1, 1, mx + 63, 31, 5}, RoundRect{mx + 5, 5, mx + 59, 27, 3}), kInk);
    c.Fill(Cut(RoundRect{mx + 2, 2, mx + 62, 30, 4.5f},
               RoundRect{mx + 4.5f, 4.5f, mx + 59.5f, 27.5f, 3}),
           [](float, float y) { return Mix(Hex(0xFFF29A), Hex(0xFFB020), y / 30.0f); });
    c.Fill(Polygon{{{mx + 25, 0}, {mx + 39, 0}, {mx + 32, 7}}}, kInk);
    c.Fill(Polygon{{{mx + 27, 0.8f}, {mx + 37, 0.8f}, {mx + 32, 5.6f}}}, Hex(0xFFF29A));
    return Quantize(c.Resolve(), 0);
}

}  // namespace assetgen
