// The play-field background: a sunny valley seen from a hillside. Three terraces of ground
// lie one behind the other (far: rows 0-150, middle: 150-300, near: 300-450); each is
// hazier, paler and finer-grained the farther it lies, and a road narrows into the distance.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "canvas.h"
#include "noise.h"
#include "pictures.h"
#include "quantize.h"
#include "random.h"
#include "shapes.h"

namespace assetgen {

namespace {

constexpr int kWidth = 640, kHeight = 480;

// A rolling hill outline: the ground lies below it. Sampled once per quarter pixel, since
// every fill below it asks for it at every sample.
class Crest {
public:
    // Rows count downward, so a smaller height is a higher hill. Noise from 0 to 1 swings the
    // crest by one amplitude either way: with base 150 and amplitude 6, a noise of 0.75 gives 150
    // + 12 * 0.25 = row 153.
    Crest(float base, float amplitude, float scale, uint32_t seed)
        : base(base), amplitude(amplitude) {
        heights_ = std::make_shared<std::vector<float>>();
        const FractalNoise noise(seed, 3);
        // Runs to x = 641, one pixel past the right edge, as the mountain shading also looks a
        // little to the right of its sample.
        for (int i = 0; i <= kWidth * 4 + 4; ++i) {
            const double x = i / 4.0;
            heights_->push_back(base + amplitude * 2.0f *
                                           (static_cast<float>(noise(x / scale, 0.37)) - 0.5f));
        }
    }
    float operator()(float x) const {
        // Truncates to the quarter pixel on the left, so x = 10.6 reads entry 42, the height at
        // 10.5. The clamp lets callers ask beyond either edge.
        const int i =
            std::clamp(static_cast<int>(x * 4.0f), 0, static_cast<int>(heights_->size()) - 1);
        return (*heights_)[i];
    }
    float base, amplitude;

private:
    // Shared because regions capture their Crest by value; a copy then costs a pointer and not the
    // whole table.
    std::shared_ptr<std::vector<float>> heights_;
};

auto Below(Crest crest, float bottom) {
    // The box begins two amplitudes above the base, which leaves room over the highest point of
    // the crest.
    return MakeRegion(Box{0, crest.base - crest.amplitude * 2, kWidth, bottom},
                      [crest, bottom](float x, float y) { return y >= crest(x) && y < bottom; });
}

// A terrace of ground, from its crest down to the crest of the one in front, which covers
// the rest: textured ground is slow to paint, so none is painted only to be painted over.
auto Between(Crest crest, Crest front) {
    // The box reaches down to the lowest row the front crest might have: for the middle meadow,
    // from 150 - 12 = 138 to 300 + 10 = 310.
    return MakeRegion(
        Box{0, crest.base - crest.amplitude * 2, kWidth, front.base + front.amplitude * 2},
        [crest, front](float x, float y) { return y >= crest(x) && y < front(x); });
}

// Vertical gradient with a grainy texture whose grain grows toward the viewer.
auto Ground(Color top, Color bottom, float y0, float y1, float grain, uint32_t seed) {
    // The noise is built once and kept in the returned painter. Dividing y by half the grain makes
    // the specks twice as wide as they are tall, and the clamp holds the end colours outside y0 to
    // y1.
    return [=, noise = FractalNoise(seed, 3)](float x, float y) {
        const float t = std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f);
        const float n = static_cast<float>(noise(x / grain, y / (grain * 0.5f)));
        return Shade(Mix(top, bottom, t), 0.9f + 0.2f * n);
    };
}

// All white puffs go down before any shading, since a later white puff would cover the shade of an
// earlier one. The grey is clipped to the part lower than 2 * size below the centre, which gives
// the cloud a dark underside.
void Cloud(Canvas& c, float cx, float cy, float size) {
    const float puffs[][3] = {{-22, 4, 11}, {-8, -4, 14}, {10, -2, 12}, {24, 5, 9}, {0, 6, 12}};
    for (const auto& p : puffs)
        c.Fill(Ellipse{cx + p[0] * size, cy + p[1] * size, p[2] * size * 1.25f, p[2] * size},
               Hex(0xFFFFFF));
    const float bottom = cy + 2 * size;
    for (const auto& p : puffs)
        c.Blend(Clip(Ellipse{cx + p[0] * size, cy + p[1] * size, p[2] * size * 1.25f, p[2] * size},
                     Rect{0, bottom, kWidth, kHeight}),
                Hex(0xC7D8EC), 0.8f);
}

// A round-crowned tree standing with its foot at (x, y), `h` pixels tall.
void Tree(Canvas& c, float x, float y, float h, Color leaves) {
    // The proportions follow from h. A tree 20 high has a crown of radius 7.2 centred 12.8 above
    // the foot, so the crown tops out at 20 before its outline, and hides the upper end of the
    // 10-pixel trunk.
    const float r = h * 0.36f;
    // The floor of half a pixel matters for trees under 10 pixels, whose outline would otherwise
    // fade away.
    const float outline = std::max(0.5f, h * 0.05f);
    c.Fill(Rect{x - h * 0.06f - outline, y - h * 0.5f, x + h * 0.06f + outline, y}, Hex(0x3B2A1C));
    c.Fill(Rect{x - h * 0.06f, y - h * 0.5f, x + h * 0.06f, y}, Hex(0x7A4B2A));
    const float cy = y - h + r;
    c.Fill(Circle(x, cy, r + outline), Shade(leaves, 0.55f));
    c.Fill(Circle(x, cy, r), [&](float px, float py) {
        // Measures from a highlight up and to the left of the crown's centre, so the leaves darken
        // toward the lower right.
        const float d = std::hypot(px - (x - r * 0.35f), py - (cy - r * 0.4f)) / (r * 1.6f);
        return Mix(Shade(leaves, 1.3f), Shade(leaves, 0.75f), std::clamp(d, 0.0f, 1.0f));
    });
}

void PineTree(Canvas& c, float x, float y, float h, Color needles) {
    c.Fill(Rect{x - h * 0.05f, y - h * 0.2f, x + h * 0.05f, y}, Hex(0x6A4328));
    // Each tier starts 0.22h lower than the last but is 0.42h tall, so they overlap without gaps.
    // For h = 10 they cover 10 to 5.8, 7.8 to 3.6 and 5.6 to 1.4 above the foot, with half widths
    // of 2, 2.8 and 3.6.
    for (int tier = 0; tier < 3; ++tier) {
        const float top = y - h + tier * h * 0.22f, base = top + h * 0.42f,
                    half = h * (0.2f + 0.08f * tier);
        c.Fill(Polygon{{{x, top}, {x + half, base}, {x - half, base}}},
               Shade(needles, 1.0f + 0.1f * tier));
        c.Blend(Polygon{{{x, top}, {x + half, base}, {x, base}}}, Shade(needles, 0.6f), 0.5f);
    }
}

// Here x is the left wall, not the middle as it is for the trees, and y the ground. The roof
// overhangs each side by 0.12w; a house 7 wide has walls 4.9 high and its ridge 8.4 above the
// ground.
void House(Canvas& c, float x, float y, float w, Color roof) {
    const float h = w * 0.7f;
    c.Fill(Rect{x, y - h, x + w, y}, Hex(0xF3E6CC));
    c.Fill(Rect{x + w * 0.6f, y - h, x + w, y}, Hex(0xD9C6A5));
    c.Fill(
        Polygon{{{x - w * 0.12f, y - h}, {x + w * 0.5f, y - h - w * 0.5f}, {x + w * 1.12f, y - h}}},
        roof);
    c.Fill(Rect{x + w * 0.2f, y - h * 0.6f, x + w * 0.38f, y - h * 0.3f}, Hex(0x4F6F9A));
    c.Fill(Rect{x + w * 0.66f, y - h * 0.55f, x + w * 0.84f, y}, Hex(0x7A4B2A));
}

void Windmill(Canvas& c, float x, float y, float h) {
    c.Fill(Polygon{{{x - h * 0.18f, y},
                    {x - h * 0.1f, y - h * 0.7f},
                    {x + h * 0.1f, y - h * 0.7f},
                    {x + h * 0.18f, y}}},
           Hex(0xEDE3D0));
    c.Fill(
        Polygon{{{x - h * 0.14f, y - h * 0.7f}, {x, y - h * 0.88f}, {x + h * 0.14f, y - h * 0.7f}}},
        Hex(0xB5523B));
    // The sails turn about a hub inside the cap, a little above its lower edge, and are drawn last
    // to lie in front. The start angle of 0.4 radians tilts the cross; 1.5708 is a quarter turn.
    const float hx = x, hy = y - h * 0.74f;
    for (int i = 0; i < 4; ++i) {
        const float a = 0.4f + i * 1.5708f;
        c.Fill(
            Capsule{hx, hy, hx + std::cos(a) * h * 0.5f, hy + std::sin(a) * h * 0.5f, h * 0.045f},
            Hex(0x6B4A33));
    }
}

void Flower(Canvas& c, float x, float y, float r, Color petals) {
    for (int i = 0; i < 5; ++i) {
        // 1.2566 is a fifth of a full turn. The yellow centre follows the petals so that it covers
        // the place where they meet.
        const float a = i * 1.2566f;
        c.Fill(Circle(x + std::cos(a) * r, y + std::sin(a) * r * 0.8f, r * 0.75f), petals);
    }
    c.Fill(Circle(x, y, r * 0.6f), Hex(0xFFD23F));
}

void Rock(Canvas& c, float x, float y, float r) {
    // The shadow reaches 0.55r below y and the stone only 0.35r, so a dark rim stays visible under
    // it.
    c.Fill(Ellipse{x, y, r * 1.1f, r * 0.55f}, Hex(0x2F5A22));  // shadow in the grass
    c.Fill(Ellipse{x, y - r * 0.35f, r, r * 0.7f}, [&](float px, float py) {
        const float d = std::hypot(px - (x - r * 0.4f), py - (y - r * 0.8f)) / (r * 1.8f);
        return Mix(Hex(0xC4C2BC), Hex(0x6F6D6A), std::clamp(d, 0.0f, 1.0f));
    });
}

void Mushroom(Canvas& c, float x, float y, float s) {
    c.Fill(Rect{x - s * 0.25f, y - s, x + s * 0.25f, y}, Hex(0xF5EEDD));
    // The clip keeps the upper half of the ellipse, giving the cap a flat underside exactly at the
    // top of the stalk.
    c.Fill(Clip(Ellipse{x, y - s, s, s * 0.8f}, Rect{x - s, y - s * 1.9f, x + s, y - s}),
           Hex(0xD8342B));
    c.Fill(Circle(x - s * 0.4f, y - s * 1.35f, s * 0.17f), Hex(0xFFFFFF));
    c.Fill(Circle(x + s * 0.3f, y - s * 1.5f, s * 0.15f), Hex(0xFFFFFF));
}

void Molehill(Canvas& c, float x, float y, float w) {
    const ValueNoise noise(77);
    // Cutting the ellipse at y gives the mound a flat foot. It also keeps py within the top 0.55w,
    // so the mix fraction stays between 0 and 1 without a clamp.
    c.Fill(Clip(Ellipse{x, y, w, w * 0.55f}, Rect{x - w, y - w, x + w, y}),
           [&](float px, float py) {
               const float n = static_cast<float>(noise(px * 0.7, py * 0.7));
               return Shade(Mix(Hex(0xA0703F), Hex(0x6E4726), (py - (y - w * 0.55f)) / (w * 0.55f)),
                            0.85f + 0.3f * n);
           });
}

// Posts stand 16 pixels below the crest and rise 22, so their tops show 6 above it. Posts and
// rails are each drawn twice, a dark wide shape and then a lighter narrow one, to leave an
// outline.
void Fence(Canvas& c, Crest crest, float x0, float x1, float step) {
    for (float x = x0; x < x1; x += step) {
        const float y = crest(x) + 16;
        c.Fill(Rect{x - 2.5f, y - 22, x + 2.5f, y}, Hex(0x5C3A22));
        c.Fill(Rect{x - 1.5f, y - 21, x + 1.5f, y}, Hex(0xB98B57));
    }
    for (float rail : {8.0f, 16.0f}) {
        // Stops one step early so that each rail ends at a real post: from 6 to 200 by 24 there
        // are nine posts, the last at 198, and eight spans.
        for (float x = x0; x < x1 - step; x += step) {
            const float ya = crest(x) + 16 - rail, yb = crest(x + step) + 16 - rail;
            c.Fill(Capsule{x, ya, x + step, yb, 1.8f}, Hex(0x5C3A22));
            c.Fill(Capsule{x, ya - 0.5f, x + step, yb - 0.5f, 1.0f}, Hex(0xC99B67));
        }
    }
}

// A road that widens from the far hills to the viewer.
Polygon Road() {
    // The outline runs down the right edge and back up the left. The road is 6 pixels wide at row
    // 92, 32 at row 300 and 138 at row 480.
    return Polygon{{{372, 92},
                    {378, 92},
                    {392, 150},
                    {372, 220},
                    {350, 300},
                    {330, 380},
                    {318, 480},
                    {180, 480},
                    {262, 380},
                    {318, 300},
                    {348, 220},
                    {366, 150}}};
}

// Each terrace paints its own slice after its ground, or the ground would cover it. The slices
// come from one outline and so line up at the crests, while the colour gradient starts afresh in
// each.
template <class Band>
void PaintRoad(Canvas& c, const Band& band, float y0, float y1) {
    c.Fill(Clip(Road(), band), Ground(Hex(0xE4D3A2), Hex(0xC9A66B), y0, y1, 6.0f, 41));
}

void Grass(Canvas& c, Rng& rng, float y0, float y1, int count, Crest crest) {
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(rng.Range(0, kWidth));
        const float y = static_cast<float>(rng.Range(y0, y1));
        // `count` is the number of tries, not of blades: a spot above the crest, or within 3
        // pixels below it, is dropped without a retry.
        if (y < crest(x) + 3) continue;
        const float near = (y - y0) / (y1 - y0);
        // Blades lengthen down the slope: 3 to 6 pixels at y0, 10 to 13 at y1.
        const float len = 3.0f + 7.0f * near + static_cast<float>(rng.Range(0, 3));
        const float lean = static_cast<float>(rng.Range(-0.5, 0.5)) * len;
        const Color blade = rng.Chance(0.5) ? Hex(0x2E7A22) : Hex(0x86CC55);
        c.Fill(Capsule{x, y, x + lean, y - len, 0.45f + 0.35f * near}, blade);
    }
}

}  // namespace

// Paints from back to front, so each step may cover what lies behind it and the order of the bands
// matters. One random generator serves all bands: adding, removing or moving a draw shifts
// everything scattered after it.
IndexedImage MakeBackground() {
    Canvas c(kWidth, kHeight, 2);
    Rng rng(0x4B56494Du);

    // Sky, sun and clouds.
    c.Fill(Rect{0, 0, kWidth, 110}, [](float, float y) {
        return Mix(Hex(0x3C8CE0), Hex(0xD3EEF7), std::clamp(y / 80.0f, 0.0f, 1.0f));
    });
    // The two faint discs overlap to form a glow. Inside the smaller one, 0.75 * 0.65, about 49%
    // of the sky colour, remains; between the two rims it is 75%.
    c.Blend(Circle(540, 26, 46), Hex(0xFFF7D0), 0.25f);
    c.Blend(Circle(540, 26, 30), Hex(0xFFF7D0), 0.35f);
    c.Fill(Circle(540, 26, 17), [](float x, float y) {
        return Mix(Hex(0xFFFBE0), Hex(0xFFD84A),
                   std::clamp(std::hypot(x - 536, y - 22) / 18.0f, 0.0f, 1.0f));
    });
    Cloud(c, 80, 20, 0.9f);
    Cloud(c, 250, 12, 0.6f);
    Cloud(c, 420, 30, 0.7f);
    Cloud(c, 640, 14, 0.75f);

    // Two mountain ranges with snowy peaks, lit from the sun's side, fading into the haze.
    const Crest back_peaks(34, 30, 32, 6), peaks(42, 36, 44, 5);
    for (const Crest* range : {&back_peaks, &peaks}) {
        const bool back = range == &back_peaks;
        const Crest& r = *range;
        c.Fill(Below(r, 120), [&r, back](float x, float y) {
            const float top = r(x);
            const bool sunny = r(x + 1.5f) < top;  // slopes that face the sun, on the right
            // Snow lies only where the crest rises above row 34, and deeper on higher peaks: a
            // crest at row 14 gets 4 + 0.25 * 20 = 9 rows. Returning here also keeps the haze off
            // the snow.
            if (top < 34 && y < top + 4 + 0.25f * (34 - top))
                return sunny ? Hex(0xFAFCFF) : Hex(0xC9D4EA);
            const Color rock = back ? Hex(0x9DB0D6) : Hex(0x7389BC);
            const Color lit = sunny ? Shade(rock, 1.1f) : Shade(rock, 0.9f);
            // Haze thickens downward, from none at row 24 to full at row 68, so the feet of both
            // ranges end in the same colour.
            return Mix(lit, Hex(0xC6D8EA), std::clamp((y - 24) / 44.0f, 0.0f, 1.0f));
        });
    }

    // Band 0: the far hills, hazy and fine-grained, with a village and a windmill.
    const Crest far_a(58, 9, 60, 11), far_b(92, 11, 45, 12), middle(150, 6, 110, 31),
        near(300, 5, 150, 51);
    c.Fill(Between(far_a, far_b), Ground(Hex(0xB3D3A8), Hex(0x9CC78A), 50, 150, 3.0f, 13));
    for (int i = 0; i < 26; ++i) {
        const float x = static_cast<float>(rng.Range(0, kWidth));
        // One draw a statement: compilers order a call's arguments as they like, and the
        // page's picture came out otherwise than the desktop's (whose order this is).
        const float h = static_cast<float>(rng.Range(4, 6));
        const float foot = far_a(x) + static_cast<float>(rng.Range(4, 24));
        Tree(c, x, foot, h, Hex(0x6E9E6A));
    }
    House(c, 452, 82, 7, Hex(0xC2604A));
    House(c, 464, 84, 6, Hex(0xB8704F));
    House(c, 476, 81, 7, Hex(0xC2604A));
    Windmill(c, 150, 76, 22);
    // Dividing x by 38 and y by 11 makes the patches wide and flat, as fields look from afar, and
    // the y / 90 term slants them. Noise from 0.3 to 0.68 keeps the plain green.
    c.Fill(Between(far_b, middle), [patches = ValueNoise(21), grain = ValueNoise(22)](float x,
                                                                                      float y) {
        // Patchwork of fields: a few tints picked by a coarse noise.
        const double patch = patches(x / 38.0 + y / 90.0, y / 11.0);
        Color base = Mix(Hex(0xA3CF86), Hex(0x8EC170), std::clamp((y - 80) / 70.0f, 0.0f, 1.0f));
        if (patch > 0.68)
            base = Mix(base, Hex(0xD9D48A), 0.6f);
        else if (patch < 0.3)
            base = Mix(base, Hex(0x6FA95A), 0.5f);
        return Shade(base, 0.94f + 0.1f * static_cast<float>(grain(x / 2.0, y / 1.5)));
    });
    PaintRoad(c, Between(far_b, middle), 92, 150);
    for (int i = 0; i < 34; ++i) {
        const float x = static_cast<float>(rng.Range(0, kWidth));
        const float y = far_b(x) + static_cast<float>(rng.Range(6, 58));
        // Keeps trees off the road, which spans 366 to 392 at row 150. A skipped tree is not
        // replaced, so fewer than 34 may stand.
        if (std::abs(x - 380) < 14) continue;
        if (rng.Chance(0.3))
            PineTree(c, x, y, static_cast<float>(rng.Range(8, 11)), Hex(0x4F8A55));
        else
            Tree(c, x, y, static_cast<float>(rng.Range(7, 10)), Hex(0x5E9A4E));
    }

    // Band 1: the middle meadow with a barn, fields and hedges.
    const auto middle_band = Between(middle, near);
    c.Fill(middle_band, Ground(Hex(0x86C95C), Hex(0x63AE3E), 145, 300, 5.0f, 32));
    c.Fill(Clip(Polygon{{{40, 196}, {210, 184}, {250, 238}, {20, 252}}}, middle_band),
           [](float, float y) {
               // Stripes four rows tall: row 200 gives 50, even, the darker tint; row 204 gives
               // 51, odd, the lighter.
               return static_cast<int>(y / 4.0f) % 2 ? Hex(0xE3C75F) : Hex(0xD1B24A);
           });
    c.Fill(Clip(Polygon{{{440, 206}, {600, 200}, {630, 262}, {452, 270}}}, middle_band),
           [](float, float y) {
               return static_cast<int>(y / 5.0f) % 2 ? Hex(0x9A7048) : Hex(0x7E5A38);
           });
    PaintRoad(c, middle_band, 150, 300);
    const ValueNoise hedge(9);
    for (float y : {178.0f, 276.0f}) {
        for (float x = 0; x < kWidth; x += 5) {
            // Leaves a gap where the road passes. Its middle is farther left at the lower hedge,
            // hence 345 there and 375 at the upper one.
            if (std::abs(x - (y < 200 ? 375 : 345)) < 24) continue;
            const float bump = static_cast<float>(hedge(x / 9.0, y)) * 3.0f;
            // Circles of radius 4.5 or more, set 5 pixels apart, overlap into an unbroken hedge;
            // the noise lifts and swells them for an uneven top.
            c.Fill(Circle(x, y - bump, 4.5f + bump * 0.5f), Hex(0x3C7A2E));
            c.Fill(Circle(x - 1, y - bump - 1.5f, 2.5f), Hex(0x5C9E42));
        }
    }
    // Barn.
    c.Fill(Rect{262, 196, 300, 226}, Hex(0xB2402F));
    c.Fill(Rect{262, 196, 300, 199}, Hex(0x8E2F22));
    c.Fill(Polygon{{{256, 198}, {281, 178}, {306, 198}}}, Hex(0x6B4B3A));
    c.Fill(Rect{273, 206, 289, 226}, Hex(0xF2E7D0));
    // Two crossed bars in the wall's red make the X on the barn door.
    c.Fill(Capsule{274, 207, 288, 225, 1.0f}, Hex(0xB2402F));
    c.Fill(Capsule{288, 207, 274, 225, 1.0f}, Hex(0xB2402F));
    const float middle_trees[][2] = {{30, 170},  {118, 262}, {196, 232}, {420, 184}, {505, 248},
                                     {560, 176}, {610, 236}, {232, 290}, {470, 292}};
    for (const auto& t : middle_trees) {
        // Trees lower in the picture are nearer and so taller: 20.8 pixels at row 170, about 30.6
        // at row 292.
        Tree(c, t[0], t[1], 20 + (t[1] - 160) * 0.08f, Hex(0x4E9A38));
    }

    // Band 2: the near slope, coarse grass, flowers, rocks and a fence.
    const auto near_band = Below(near, 480);
    c.Fill(near_band, Ground(Hex(0x6CC048), Hex(0x3E8F2B), 295, 450, 9.0f, 52));
    // Rows below 450 keep the road's end colour, because Ground clamps its gradient.
    PaintRoad(c, near_band, 300, 450);
    // A bright strip 2.2 pixels deep along the crest sets the near slope off from the meadow.
    // Coming after the road, it crosses that as well.
    c.Fill(MakeRegion(Box{0, 290, kWidth, 310},
                      [&](float x, float y) { return y >= near(x) && y < near(x) + 2.2f; }),
           Hex(0xA5DE7A));
    Grass(c, rng, 296, 470, 2600, near);
    // Two runs leave the middle open for the road, which is at 318 to 350 where it meets this
    // crest.
    Fence(c, near, 6, 200, 24);
    Fence(c, near, 470, 636, 24);
    Molehill(c, 90, 420, 16);
    Molehill(c, 560, 400, 13);
    Molehill(c, 455, 436, 18);
    Rock(c, 200, 350, 9);
    Rock(c, 610, 345, 7);
    Rock(c, 30, 392, 12);
    Mushroom(c, 140, 372, 5);
    Mushroom(c, 152, 376, 3.5f);
    Mushroom(c, 520, 352, 4.5f);
    // White is listed twice, so it is picked two times in five. The Below(5) call further down
    // must match the number of entries.
    const Color petals[] = {Hex(0xFFFFFF), Hex(0xE8384F), Hex(0x7A8CF0), Hex(0xFFFFFF),
                            Hex(0xF7A1D0)};
    for (int i = 0; i < 70; ++i) {
        const float x = static_cast<float>(rng.Range(4, kWidth - 4));
        const float y = static_cast<float>(rng.Range(318, 446));
        if (x > 170 && x < 340 && y > 330) continue;  // off the road
        // Flowers grow toward the viewer, from a radius of about 1.4 at row 318 to about 3 at row
        // 446.
        Flower(c, x, y, 1.2f + (y - 300) * 0.012f, petals[rng.Below(5)]);
    }

    // Reduction to an indexed picture comes last, so the blends above work on full colours and not
    // on palette entries.
    return Quantize(c.Resolve(), 3.0f);
}

}  // namespace assetgen
