// The three weapons, one per band, drawn pointing up and left toward the crosshair (which
// sits at the cell's left edge): a scoped rifle for the far band, a ray gun for the middle
// band, a double-barrelled shotgun for the near band. Row 1 shows each recoiling with its
// muzzle flash.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "canvas.h"
#include "pictures.h"
#include "shapes.h"

namespace assetgen {

namespace {

// Draws a sheet of 90 by 70 cells, three across for the bands and two down for rest and firing.
// MakeWeapons gives each cell its own Canvas and a GunFrame whose origin is the muzzle, then calls
// the band's drawing function. Those functions place parts in gun coordinates, which GunFrame
// turns into cell coordinates, so moving the origin moves the whole gun. Parts are painted from
// back to front, so the order of the calls decides what hides what.
constexpr int kCell = 90, kCellHeight = 70, kScale = 4;
constexpr float kAngle = 0.62f;  // the barrel's slope, radians below the horizontal
constexpr Color kInk = Hex(0x1C1A24);

// Coordinates along the gun: u from the muzzle back toward the stock, v across it
// (negative v is the gun's top side).
struct GunFrame {
    // The muzzle in cell coordinates. MakeWeapons sets just these two; ux and uy keep their
    // defaults, the unit vector along the gun, about (0.81, 0.58).
    float ox, oy;
    float ux = std::cos(kAngle), uy = std::sin(kAngle);
    // Rotates (u, v) by kAngle about the muzzle; the v axis is (-uy, ux). P(10, -5) lies about
    // 11.0 right of the origin and 1.7 below it.
    std::pair<float, float> P(float u, float v) const {
        return {ox + u * ux - v * uy, oy + u * uy + v * ux};
    }
    Polygon Shape(std::initializer_list<std::pair<float, float>> uv) const {
        Polygon p;
        for (auto [u, v] : uv) p.points.push_back(P(u, v));
        return p;
    }
    Polygon Quad(float u0, float u1, float v0, float v1) const {
        return Shape({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
    }
    Capsule Line(float u0, float v0, float u1, float v1, float r) const {
        auto [x0, y0] = P(u0, v0);
        auto [x1, y1] = P(u1, v1);
        return {x0, y0, x1, y1, r};
    }
    // The centre is turned by P but the radii are passed as they are, with kAngle to tilt them, so
    // ru is measured along the gun and rv across it.
    Ellipse Disc(float u, float v, float ru, float rv) const {
        auto [x, y] = P(u, v);
        return {x, y, ru, rv, kAngle};
    }
};

// Metal or wood lit from above: lighter on the gun's top side.
auto Lit(const GunFrame& f, Color base, float v_top, float v_bottom) {
    return [=](float x, float y) {
        // Undoes P to get v back, which works because (ux, uy) has length 1. With limits -4 and 9,
        // v = 2.5 gives t = 0.5; the limits must differ, or the next line divides by zero.
        const float v = -(x - f.ox) * f.uy + (y - f.oy) * f.ux;
        const float t = std::clamp((v - v_top) / (v_bottom - v_top), 0.0f, 1.0f);
        return Mix(Shade(base, 1.45f), Shade(base, 0.7f), t);
    };
}

template <class S>
void Part(Canvas& c, const S& outline, const S& body, Color fill) {
    c.Fill(outline, kInk);
    c.Fill(body, fill);
}

// Takes the functions made by Lit. A plain Color matches both templates, and the one above wins as
// the more specialized.
template <class S, class Paint>
void Part(Canvas& c, const S& outline, const S& body, const Paint& paint) {
    c.Fill(outline, kInk);
    c.Fill(body, paint);
}

Polygon Star(float cx, float cy, int points, float outer, float inner, float turn) {
    Polygon p;
    for (int i = 0; i < points * 2; ++i) {
        // Steps by half the angle between tips, so odd corners fall midway between them: 7 points
        // give 14 corners about 25.7 degrees apart.
        const float a = turn + i * 3.14159265f / points;
        const float r = i % 2 ? inner : outer;
        p.points.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return p;
}

void Flash(Canvas& c, const GunFrame& f, float size, Color outer, Color middle) {
    // u grows toward the stock, so a negative u puts the centre in front of the muzzle, by 6.05
    // for size 11.
    auto [x, y] = f.P(-size * 0.55f, 0);
    c.Fill(Star(x, y, 7, size, size * 0.42f, 0.3f), outer);
    // The turn differs from the first star's by 0.45, about half the 0.9 radians between tips, so
    // these tips point into the outer star's notches.
    c.Fill(Star(x, y, 7, size * 0.62f, size * 0.28f, 0.75f), middle);
    c.Fill(Circle(x, y, size * 0.2f), Hex(0xFFFFF0));
}

void Rifle(Canvas& c, const GunFrame& f, bool firing) {
    const Color steel = Hex(0x4A5260), wood = Hex(0x9A5F2E);
    Part(c, f.Shape({{58, -4.5f}, {100, -5}, {100, 9}, {82, 4.5f}, {70, 5}, {64, 12}, {58, 12}}),
         f.Shape(
             {{59, -3.5f}, {100, -4}, {100, 8}, {81.5f, 3.5f}, {69.5f, 4}, {63.5f, 11}, {59, 11}}),
         Lit(f, wood, -4, 9));
    Part(c, f.Quad(-0.8f, 50, -2.6f, 2.6f), f.Quad(0, 50, -1.7f, 1.7f), Lit(f, steel, -1.7f, 1.7f));
    Part(c, f.Quad(-1.2f, 6, -3.6f, 3.6f), f.Quad(-0.4f, 5.2f, -2.8f, 2.8f),
         Lit(f, steel, -2.8f, 2.8f));
    Part(c, f.Quad(44, 64, -4.5f, 4.5f), f.Quad(45, 63, -3.6f, 3.6f), Lit(f, steel, -3.6f, 3.6f));
    c.Fill(f.Line(60, 5, 64, 8, 1.0f), kInk);  // trigger guard
    // Telescopic sight.
    Part(c, f.Quad(48, 52, -9, -3.5f), f.Quad(48.8f, 51.2f, -8, -3.5f), steel);
    Part(c, f.Quad(33, 61, -12.5f, -6.5f), f.Quad(34, 60, -11.6f, -7.4f),
         Lit(f, Hex(0x2E3440), -11.6f, -7.4f));
    Part(c, f.Disc(33.5f, -9.5f, 2, 4.2f), f.Disc(33.5f, -9.5f, 1.2f, 3.4f), Hex(0x6FC3FF));
    c.Fill(f.Disc(33.3f, -10.6f, 0.6f, 1.1f), Hex(0xE8F6FF));
    if (firing) Flash(c, f, 11, Hex(0xFFB52E), Hex(0xFFF09A));
}

void RayGun(Canvas& c, const GunFrame& f, bool firing) {
    const Color chrome = Hex(0x9AA6B8), teal = Hex(0x23A79A), orange = Hex(0xFF8A2A);
    // Grip, then body, then barrel with its rings.
    Part(c, f.Shape({{44, 4}, {58, 4}, {66, 24}, {54, 28}}),
         f.Shape({{45, 4}, {57, 4}, {64.8f, 23.4f}, {54.6f, 27}}), Lit(f, Hex(0x6A3C8E), 4, 28));
    Part(c, f.Shape({{36, -8}, {50, -19}, {56, -19}, {52, -8}}),
         f.Shape({{38, -8}, {50.3f, -18}, {54.6f, -18}, {51, -8}}), orange);
    Part(c, f.Disc(44, 0, 19, 10.5f), f.Disc(44, 0, 18, 9.5f), Lit(f, teal, -9.5f, 9.5f));
    c.Fill(f.Disc(46, -1, 4, 4), kInk);
    c.Fill(f.Disc(46, -1, 3, 3), Hex(0xB8FF6A));
    c.Fill(f.Disc(45.3f, -1.8f, 1, 1), Hex(0xF4FFE0));
    Part(c, f.Quad(-0.8f, 28, -3.4f, 3.4f), f.Quad(0, 28, -2.5f, 2.5f),
         Lit(f, chrome, -2.5f, 2.5f));
    for (float u : {5.0f, 11.0f, 17.0f})
        Part(c, f.Disc(u, 0, 2.1f, 6.2f), f.Disc(u, 0, 1.3f, 5.4f), Lit(f, orange, -5.4f, 5.4f));
    Part(c, f.Disc(0, 0, 2.4f, 4.6f), f.Disc(0, 0, 1.6f, 3.8f), Hex(0xB8FF6A));
    if (firing) {
        auto [x, y] = f.P(-9, 0);
        // Each ring is a circle with one 2.2 smaller cut out of it: 12.8 to 15 and 8.3 to 10.5.
        // The star's tips, at 9, reach into the inner ring.
        for (float r : {15.0f, 10.5f})
            c.Fill(Cut(Circle(x, y, r), Circle(x, y, r - 2.2f)), Hex(0x7CFF5A));
        c.Fill(Star(x, y, 6, 9, 3.5f, 0.2f), Hex(0xC8FF8A));
        c.Fill(Circle(x, y, 3), Hex(0xF4FFE8));
    }
}

void Shotgun(Canvas& c, const GunFrame& f, bool firing) {
    const Color steel = Hex(0x3E4654), wood = Hex(0xA0602C);
    Part(c, f.Shape({{60, -6}, {104, -8}, {104, 14}, {84, 8}, {72, 9}, {66, 18}, {58, 18}}),
         f.Shape({{61, -5}, {104, -7}, {104, 13}, {83.5f, 7}, {71.5f, 8}, {65.5f, 17}, {59, 17}}),
         Lit(f, wood, -6, 14));
    Part(c, f.Quad(-0.8f, 58, -6.8f, 0.4f), f.Quad(0, 58, -6, -0.4f), Lit(f, steel, -6, -0.4f));
    Part(c, f.Quad(-0.8f, 58, -0.4f, 6.8f), f.Quad(0, 58, 0.4f, 6), Lit(f, steel, 0.4f, 6));
    c.Fill(f.Disc(0, -3.2f, 1, 2.2f), Hex(0x100C14));
    c.Fill(f.Disc(0, 3.2f, 1, 2.2f), Hex(0x100C14));
    Part(c, f.Quad(26, 48, -1, 9.5f), f.Quad(27, 47, 0, 8.5f), Lit(f, wood, 0, 8.5f));
    for (float u = 29; u < 46; u += 3) c.Fill(f.Line(u, 5, u + 1, 8, 0.4f), Shade(wood, 0.6f));
    Part(c, f.Quad(54, 68, -7.5f, 8), f.Quad(55, 67, -6.5f, 7), Lit(f, Hex(0x8A8F99), -6.5f, 7));
    c.Fill(f.Line(64, 8, 68, 12, 1.1f), kInk);
    if (firing) Flash(c, f, 15, Hex(0xFF7A1E), Hex(0xFFE066));
}

}  // namespace

RgbaImage MakeWeapons() {
    RgbaImage sheet(kCell * 3, kCellHeight * 2);
    void (*const draw[3])(Canvas&, const GunFrame&, bool) = {Rifle, RayGun, Shotgun};
    for (int band = 0; band < 3; ++band) {
        for (int row = 0; row < 2; ++row) {
            Canvas c(kCell, kCellHeight, kScale);
            const float recoil = row ? 3.0f : 0.0f;
            // Recoil slides the origin 3 units along the gun, toward the stock: from (20, 22) to
            // about (22.4, 23.7).
            GunFrame f{20 + recoil * std::cos(kAngle), 22 + recoil * std::sin(kAngle)};
            draw[band](c, f, row == 1);
            sheet.Paste(c.Resolve(), band * kCell, row * kCellHeight);
        }
    }
    return sheet;
}

}  // namespace assetgen
