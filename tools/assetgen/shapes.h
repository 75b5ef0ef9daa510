/*
 * Describes plane figures as value types that share two methods by convention, with no base class:
 * Bounds() gives a box around the figure, which may be larger than needed, and Contains() decides
 * a single point. Clip, Cut and MakeRegion hold their parts by value, so figures nest freely and
 * the types are settled at compile time.
 */
#pragma once
// Shapes for Canvas: each knows its bounding box and whether a point lies inside.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "canvas.h"

namespace assetgen {

struct Rect {
    float x0, y0, x1, y1;
    Box Bounds() const { return {x0, y0, x1, y1}; }
    bool Contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

struct RoundRect {
    float x0, y0, x1, y1, r;
    Box Bounds() const { return {x0, y0, x1, y1}; }
    bool Contains(float x, float y) const {
        // r may be at most half the shorter side, since std::clamp needs ordered limits. For a 10
        // by 10 square at the origin with r = 3, (1, 1) clamps to (3, 3) and 4 + 4 <= 9 is inside;
        // (0.5, 0.5) gives 12.5, outside.
        const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
        return x >= x0 && x < x1 && y >= y0 && y < y1 &&
               (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    }
};

// Axis-aligned ellipse, optionally turned by `angle` radians.
struct Ellipse {
    float cx, cy, rx, ry, angle = 0;
    Box Bounds() const {
        // The larger radius both ways covers the ellipse at any angle.
        const float r = std::max(rx, ry);
        return {cx - r, cy - r, cx + r, cy + r};
    }
    bool Contains(float x, float y) const {
        float dx = x - cx, dy = y - cy;
        if (angle != 0) {
            const float c = std::cos(angle), s = std::sin(angle);
            const float u = dx * c + dy * s, v = -dx * s + dy * c;
            dx = u;
            dy = v;
        }
        return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0f;
    }
};

inline Ellipse Circle(float cx, float cy, float r) { return {cx, cy, r, r}; }

// A thick line with round ends.
struct Capsule {
    float x0, y0, x1, y1, r;
    Box Bounds() const {
        return {std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r,
                std::max(y0, y1) + r};
    }
    bool Contains(float x, float y) const {
        const float vx = x1 - x0, vy = y1 - y0;
        const float len2 = vx * vx + vy * vy;
        // Place of the nearest point along the line, 0 at one end and 1 at the other; a line of no
        // length keeps t = 0 and becomes a circle.
        float t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const float dx = x - (x0 + vx * t), dy = y - (y0 + vy * t);
        return dx * dx + dy * dy <= r * r;
    }
};

// Closed polygon, even-odd rule.
struct Polygon {
    std::vector<std::pair<float, float>> points;
    Box Bounds() const {
        // Starts inverted so that the first point sets all four sides; with no points it stays
        // inverted.
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (auto [x, y] : points) {
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
        return b;
    }
    bool Contains(float x, float y) const {
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // The half-open test puts a vertex level with y on one side, so a crossing there is
            // not counted twice, and it skips level edges, so yj - yi is never 0 here.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside;
    }
};

// The part of A inside B.
template <class A, class B>
struct Intersection {
    A a;
    B b;
    Box Bounds() const {
        const Box p = a.Bounds(), q = b.Bounds();
        // Figures that lie apart give an inverted box: x ranges 0..2 and 5..9 yield x0 = 5 and x1
        // = 2.
        return {std::max(p.x0, q.x0), std::max(p.y0, q.y0), std::min(p.x1, q.x1),
                std::min(p.y1, q.y1)};
    }
    bool Contains(float x, float y) const { return a.Contains(x, y) && b.Contains(x, y); }
};
template <class A, class B>
Intersection<A, B> Clip(A a, B b) {
    return {std::move(a), std::move(b)};
}

// The part of A outside B.
template <class A, class B>
struct Difference {
    A a;
    B b;
    Box Bounds() const { return a.Bounds(); }
    bool Contains(float x, float y) const { return a.Contains(x, y) && !b.Contains(x, y); }
};
template <class A, class B>
Difference<A, B> Cut(A a, B b) {
    return {std::move(a), std::move(b)};
}

// Any region given by a predicate over a box.
template <class Inside>
struct Region {
    Box box;
    Inside inside;
    Box Bounds() const { return box; }
    // The box is not tested here, so a point outside it still gets the predicate's answer.
    bool Contains(float x, float y) const { return inside(x, y); }
};
template <class Inside>
Region<Inside> MakeRegion(Box box, Inside inside) {
    return {box, std::move(inside)};
}

}  // namespace assetgen
