#include "engine/render/Overdraw.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lum {

namespace {

struct Point {
    double x, y;
};
// A quad clipped by four edges has at most eight corners.
struct Polygon {
    std::array<Point, 8> p;
    int n = 0;
};

// One Sutherland-Hodgman step: the part of `in` on the kept side of an edge
// (`side` of a point is >= 0 inside), with crossings found along it.
template <class Side>
Polygon clipBy(const Polygon& in, Side side)
{
    Polygon out;
    for (int i = 0; i < in.n; ++i) {
        const Point a = in.p[static_cast<size_t>(i)], b = in.p[static_cast<size_t>((i + 1) % in.n)];
        const double sa = side(a), sb = side(b);
        if (sa >= 0 && out.n < 8) out.p[static_cast<size_t>(out.n++)] = a;
        if ((sa >= 0) != (sb >= 0) && out.n < 8) {
            const double t = sa / (sa - sb);
            out.p[static_cast<size_t>(out.n++)] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return out;
}

}  // namespace

double shadedPixels(const QuadVertex (&v)[4], float pixelsPerUnitX, float pixelsPerUnitY, const PixelBox& clip)
{
    if (clip.empty()) return 0;
    const double x0 = clip.x0, x1 = clip.x1, y0 = clip.y0, y1 = clip.y1;
    // Upright quads, nearly all of them: a rectangle.
    if (v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x) {
        const double ax = double(v[0].x) * pixelsPerUnitX, bx = double(v[1].x) * pixelsPerUnitX;
        const double ay = double(v[0].y) * pixelsPerUnitY, by = double(v[2].y) * pixelsPerUnitY;
        const double w = std::min(std::max(ax, bx), x1) - std::max(std::min(ax, bx), x0);
        const double h = std::min(std::max(ay, by), y1) - std::max(std::min(ay, by), y0);
        return w > 0 && h > 0 ? w * h : 0;  // also 0 for a corner that is not a number
    }
    Polygon poly;
    for (int i : {0, 1, 3, 2}) {  // around the outline
        const Point p{double(v[i].x) * pixelsPerUnitX, double(v[i].y) * pixelsPerUnitY};
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return 0;
        poly.p[static_cast<size_t>(poly.n++)] = p;
    }
    poly = clipBy(poly, [x0](Point p) { return p.x - x0; });
    poly = clipBy(poly, [x1](Point p) { return x1 - p.x; });
    poly = clipBy(poly, [y0](Point p) { return p.y - y0; });
    poly = clipBy(poly, [y1](Point p) { return y1 - p.y; });
    double twice = 0;
    for (int i = 0; i < poly.n; ++i) {
        const Point a = poly.p[static_cast<size_t>(i)], b = poly.p[static_cast<size_t>((i + 1) % poly.n)];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

}  // namespace lum
