// What changed between two frames: the quads compared, their boxes merged into
// a few, and the damage a back buffer of some age is missing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/FrameDamage.h"

namespace {

using namespace lum;

constexpr Size kCanvas{768, 1024};

DrawnQuad quadAt(float x, float y, float w, float h, uint32_t texture = 1, uint64_t content = 1)
{
    DrawnQuad d;
    d.texture = texture;
    d.content = content;
    d.quad.v[0] = {x, y, 0, 1};
    d.quad.v[1] = {x + w, y, 1, 1};
    d.quad.v[2] = {x, y + h, 0, 0};
    d.quad.v[3] = {x + w, y + h, 1, 0};
    return d;
}

// Whether every pixel of `b` lies in one of the damage's boxes.
bool covers(const Damage& d, const PixelBox& b)
{
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            bool in = false;
            for (const PixelBox& box : d.boxes()) in = in || (x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1);
            if (!in) return false;
        }
    return true;
}

TEST(FrameDamage, OnlyTheQuadsThatDifferAreDamagedWhereTheyWereAndWhereTheyAre)
{
    const DrawnQuad bg = quadAt(0, 0, 768, 1024, 7), a = quadAt(100, 100, 50, 50), b = quadAt(500, 800, 40, 40);
    DrawnQuad tinted = a;
    tinted.quad.color = {255, 0, 0, 255};
    DrawnQuad added = b;
    added.blend = kBlendPremultiplied;
    struct Case {
        const char* what;
        std::vector<DrawnQuad> before, after;
        std::vector<PixelBox> damaged;  // each must be covered
        long long maxArea;              // and no more than this in all
    };
    const Case cases[] = {
        {"the same frame", {bg, a, b}, {bg, a, b}, {}, 0},
        {"one quad moved", {bg, a, b}, {bg, quadAt(110, 100, 50, 50), b}, {{100, 100, 160, 150}}, 62 * 52},
        {"one quad tinted", {bg, a, b}, {bg, tinted, b}, {{100, 100, 150, 150}}, 52 * 52},
        {"its texture's pixels changed",
         {bg, a, b},
         {bg, quadAt(100, 100, 50, 50, 1, 2), b},
         {{100, 100, 150, 150}},
         52 * 52},
        {"a quad added in the middle", {bg, a, b}, {bg, a, added, b}, {{500, 800, 540, 840}}, 42 * 42},
        {"a quad removed", {bg, a, b}, {bg, b}, {{100, 100, 150, 150}}, 52 * 52},
        {"two far apart stay two boxes",
         {bg, a, b},
         {bg, quadAt(100, 101, 50, 50), quadAt(500, 801, 40, 40)},
         {{100, 100, 150, 151}, {500, 800, 540, 841}},
         53 * 53 + 43 * 43},
        {"a quad whose corner is not a number",
         {bg, a},
         {bg, quadAt(100, NAN, 50, 50)},
         {{0, 0, 768, 1024}},
         768 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Damage d;
        addChanges(c.before, c.after, kCanvas, 768, 1024, d);
        for (const PixelBox& box : c.damaged) EXPECT_TRUE(covers(d, box));
        EXPECT_LE(d.area(), c.maxArea);
        EXPECT_EQ(d.empty(), c.damaged.empty());
    }
}

TEST(FrameDamage, BoxesAreInWindowPixelsOfAStretchedCanvasClippedToTheWindow)
{
    // The canvas shown at half size: a quad at (100, 100) covers window pixels from 50.
    PixelBox half = pixelsOf(quadAt(100, 100, 50, 50).quad, kCanvas, 384, 512);
    EXPECT_LE(half.x0, 50);
    EXPECT_GE(half.x1, 75);
    EXPECT_LE(half.x1, 77);
    // Partly off the window, and far off it.
    EXPECT_EQ(pixelsOf(quadAt(-30, 1000, 60, 60).quad, kCanvas, 768, 1024), (PixelBox{0, 999, 31, 1024}));
    EXPECT_TRUE(pixelsOf(quadAt(-3e9f, 5, 10, 10).quad, kCanvas, 768, 1024).empty());
}

TEST(FrameDamage, ManyBoxesMergeIntoAFewThatStillCoverEverything)
{
    Damage d;
    std::vector<PixelBox> added;
    for (int i = 0; i < 12; ++i) {
        PixelBox b{(i % 4) * 190, (i / 4) * 330, (i % 4) * 190 + 20, (i / 4) * 330 + 20};
        added.push_back(b);
        d.add(b);
    }
    EXPECT_LE(d.boxes().size(), Damage::kMaxBoxes);
    for (const PixelBox& b : added) EXPECT_TRUE(covers(d, b));
    // Overlapping boxes become one.
    Damage o;
    o.add({0, 0, 10, 10});
    o.add({20, 0, 30, 10});
    o.add({5, 5, 25, 8});
    EXPECT_EQ(o.boxes().size(), 1u);
    EXPECT_EQ(o.boxes()[0], (PixelBox{0, 0, 30, 10}));
}

TEST(FrameDamage, ABackBufferOfSomeAgeMissesTheDamageOfTheFramesSince)
{
    auto box = [](int x) {
        Damage d;
        d.add({x, 0, x + 10, 10});
        return d;
    };
    DamageHistory h;
    const Damage now = box(0);
    EXPECT_FALSE(h.since(1 + 1, now));        // nothing presented yet: unknown
    h.presented(box(100));                    // two presents ago
    h.presented(box(200));                    // the last
    EXPECT_EQ(h.since(1, now)->area(), 100);  // the picture shown: only this frame's change
    Damage two = *h.since(2, now);
    EXPECT_TRUE(covers(two, {0, 0, 10, 10}));
    EXPECT_TRUE(covers(two, {200, 0, 210, 10}));
    EXPECT_FALSE(covers(two, {100, 0, 110, 10}));
    EXPECT_TRUE(covers(*h.since(3, now), {100, 0, 110, 10}));
    EXPECT_FALSE(h.since(0, now));  // the platform does not know
    EXPECT_FALSE(h.since(4, now));  // older than what was kept
    h.presented(std::nullopt);      // a whole frame
    EXPECT_TRUE(h.since(1, now));
    EXPECT_FALSE(h.since(2, now));
    for (int i = 0; i < DamageHistory::kFrames + 2; ++i) h.presented(box(i));
    EXPECT_FALSE(h.since(DamageHistory::kFrames + 2, now));
}

}  // namespace
