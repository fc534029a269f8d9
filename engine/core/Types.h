// Small value types of the engine: points, sizes, rectangles, colours and the 2D
// affine transform. All constexpr, passed by value, printable for test failures.
#pragma once
#include <cmath>
#include <cstdint>
#include <ostream>

namespace lum {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly, with no tolerance, so points reached by different arithmetic may differ; a
    // NaN coordinate equals nothing, itself included.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// The design canvas of the game.
inline constexpr Size kDesignSize{768, 1024};

// The far edges are derived, so {10, 20, 30, 40} has maxX 40 and maxY 60. A negative width or
// height puts max below min, and containsPoint() then holds for no point.
struct Rect {
    Vec2 origin;  // bottom left
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    // Edges included, as a finger on a button's border still presses it.
    constexpr bool containsPoint(Vec2 p) const
    {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& r) const
    {
        // Two rects miss each other when a gap separates them on either axis. The strict
        // comparisons count touching edges as meeting: {0, 0, 10, 10} and {10, 0, 5, 5} intersect.
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3 {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3&) const = default;
};

struct Color4 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4&) const = default;
};

namespace colors {
inline constexpr Color3 kWhite{255, 255, 255};
inline constexpr Color3 kBlack{0, 0, 0};
}  // namespace colors

// Column-major 2D affine transform: | a c tx |
//                                   | b d ty |
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * o: apply o first, then this.
    constexpr Affine operator*(const Affine& o) const
    {
        // The translation of o passes through this matrix before tx and ty are added, so order
        // matters: scale 2 times a move by 3 gives tx 6, the reverse gives tx 3.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const
    {
        float det = a * d - b * c;
        // Only an exactly zero determinant is caught. The result then sends every point to (0, 0)
        // instead of dividing by zero.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone through the inverted matrix: scale 2 with tx 6 becomes scale
        // 0.5 with tx -3, which takes x 10 back to 2.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Rect applyRect(const Rect& r) const;  // axis-aligned bounds of the transformed rect
};

// Transforms all four corners, since a rotation can make any of them the extreme. A quarter turn
// (a 0, b 1, c -1, d 0) takes {0, 0, 4, 2} to {-2, 0, 2, 4}.
inline Rect Affine::applyRect(const Rect& r) const
{
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                 apply({r.maxX(), r.maxY()})};
    // Starts from a real corner, not from zero, which would pull the origin into the bounds.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::fmin(x0, q.x);
        x1 = std::fmax(x1, q.x);
        y0 = std::fmin(y0, q.y);
        y1 = std::fmax(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

inline std::ostream& operator<<(std::ostream& os, Vec2 v) { return os << '(' << v.x << ',' << v.y << ')'; }
inline std::ostream& operator<<(std::ostream& os, Size s) { return os << '(' << s.width << 'x' << s.height << ')'; }
inline std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << '(' << r.origin.x << ',' << r.origin.y << ',' << r.size.width << ',' << r.size.height << ')';
}
inline std::ostream& operator<<(std::ostream& os, Color3 c)
{
    // A uint8_t streams as a character, so without the casts 65 would print as A.
    return os << '(' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ')';
}
inline std::ostream& operator<<(std::ostream& os, Color4 c)
{
    return os << '(' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ',' << int(c.a) << ')';
}

}  // namespace lum
