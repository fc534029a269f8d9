// The pixels a quad shades: its area in the pass's pixels, inside the box it may touch.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/Overdraw.h"

namespace {

using namespace lum;

struct Corners {
    QuadVertex v[4];
};

// Corners bottom-left, bottom-right, top-left, top-right of x0..x1 by y0..y1.
Corners upright(float x0, float y0, float x1, float y1)
{
    return {{{x0, y0, 0, 0}, {x1, y0, 0, 0}, {x0, y1, 0, 0}, {x1, y1, 0, 0}}};
}

// Turned 45 degrees about (cx, cy), half-diagonal r: a diamond of area 2 r^2.
Corners diamond(float cx, float cy, float r)
{
    return {{{cx, cy - r, 0, 0}, {cx + r, cy, 0, 0}, {cx - r, cy, 0, 0}, {cx, cy + r, 0, 0}}};
}

TEST(Overdraw, AQuadShadesItsAreaInsideTheClip)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const PixelBox window{0, 0, 768, 1024};
    struct Case {
        const char* what;
        Corners quad;
        float sx, sy;
        PixelBox clip;
        double pixels;
    } cases[] = {
        {"the whole canvas", upright(0, 0, 768, 1024), 1, 1, window, 768.0 * 1024},
        {"a 100 x 50 sprite", upright(10, 20, 110, 70), 1, 1, window, 5000},
        {"flipped corners", upright(110, 70, 10, 20), 1, 1, window, 5000},
        {"half off the left edge", upright(-50, 0, 50, 10), 1, 1, window, 500},
        {"off the window", upright(800, 0, 900, 10), 1, 1, window, 0},
        {"scaled to a window twice as wide", upright(0, 0, 10, 10), 2, 1, {0, 0, 1536, 1024}, 200},
        {"inside a changed box only", upright(0, 0, 100, 100), 1, 1, {50, 50, 60, 70}, 200},
        {"a diamond", diamond(100, 100, 10), 1, 1, window, 200},
        {"a diamond cut in half by the clip", diamond(100, 100, 10), 1, 1, {0, 0, 100, 1024}, 100},
        {"a corner that is not a number", upright(0, 0, nan, 10), 1, 1, window, 0},
        {"an empty clip", upright(0, 0, 10, 10), 1, 1, {5, 5, 5, 9}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(shadedPixels(c.quad.v, c.sx, c.sy, c.clip), c.pixels, 1e-6) << c.what;
}

}  // namespace
