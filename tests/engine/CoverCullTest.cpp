// The hidden background: which later quads cover it, and the pieces of it
// that are still drawn; and any quad beneath later opaque ones.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/CoverCull.h"

namespace {

using namespace lum;

Quad box(float x, float y, float w, float h, uint8_t opacity = 255)
{
    // Corner order is low x/low y, high x/low y, low x/high y, high x/high y, and the helpers
    // below index into it. The v coordinate runs against y: 1 at the lowest y, 0 at the highest.
    return {{{x, y, 0, 1}, {x + w, y, 1, 1}, {x, y + h, 0, 0}, {x + w, y + h, 1, 0}}, {255, 255, 255, opacity}};
}

const Quad kBackground = box(0, 0, 768, 1024);

// Whether pixel (x, y) lies in one of the pieces, and in how many.
int piecesAt(const std::vector<Quad>& pieces, float x, float y)
{
    int n = 0;
    // Low edges count and high edges don't, so a point on the seam between two neighbouring pieces
    // is found in one of them, not both. The test reads only three corners, so it holds for
    // upright pieces, not turned ones.
    for (const Quad& p : pieces) n += x >= p.v[0].x && x < p.v[1].x && y >= p.v[0].y && y < p.v[2].y;
    return n;
}

TEST(CoverCull, TheBackgroundIsDrawnOnceEverywhereExceptUnderWhatCoversIt)
{
    CoverCull cull;
    cull.first(kBackground, true);
    cull.later(box(100, 200, 300, 400), true, kBlendNormal, nullptr);
    cull.later(box(300, 500, 200, 200), true, kBlendNormal, nullptr);  // overlaps the first
    std::vector<Quad> pieces;
    // The covers hide 120000 + 40000 - 10000 (their overlap) = 150000 of 786432 pixels, about a
    // fifth, which is enough for a cut.
    ASSERT_TRUE(cull.cut(pieces));
    // Sampling starts at 0.5 so that each point is a pixel centre and never lies on a cover's
    // whole-number edge.
    for (float y = 0.5f; y < 1024; y += 7)
        for (float x = 0.5f; x < 768; x += 7) {
            const bool covered =
                (x >= 100 && x < 400 && y >= 200 && y < 600) || (x >= 300 && x < 500 && y >= 500 && y < 700);
            ASSERT_EQ(piecesAt(pieces, x, y), covered ? 0 : 1) << x << " " << y;
        }
    // Each piece samples the background where it lies.
    for (const Quad& p : pieces)
        for (const QuadVertex& c : p.v) {
            // These follow from box(): u is 0 at x = 0 and 1 at x = 768, while v falls from 1 to 0
            // as y climbs to 1024. A piece that kept the corner values 0 and 1 would squeeze the
            // whole picture into itself.
            EXPECT_FLOAT_EQ(c.u, c.x / 768);
            EXPECT_FLOAT_EQ(c.v, 1 - c.y / 1024);
        }
}

TEST(CoverCull, NothingIsCutWhenTooLittleIsHiddenOrNothingIsABackground)
{
    struct Case {
        const char* what;
        bool backgroundOpaque;
        Quad later;
        bool blendOff;
        bool cut;
    };
    // Only the first row meets every condition, and each of the others breaks one of them. The
    // large cover hides half of the background; the 100 x 100 one hides 10000 of 786432 pixels,
    // about 1.3 per cent.
    const Case cases[] = {
        {"a large opaque cover", true, box(0, 0, 768, 512), true, true},
        {"under a twentieth hidden", true, box(0, 0, 100, 100), true, false},
        {"the first quad blended", false, box(0, 0, 768, 512), true, false},
        {"a cover not fully opaque", true, box(0, 0, 768, 512, 254), true, false},
        {"blended with no opaque tiles", true, box(0, 0, 768, 512), false, false},
    };
    for (const Case& c : cases) {
        CoverCull cull;
        cull.first(kBackground, c.backgroundOpaque);
        // The null mask means no tiles are known to be opaque, so a blended quad has nothing to
        // count as cover.
        cull.later(c.later, c.blendOff, kBlendNormal, nullptr);
        std::vector<Quad> pieces;
        EXPECT_EQ(cull.cut(pieces), c.cut) << c.what;
        cull.reset();
        EXPECT_FALSE(cull.cut(pieces)) << c.what;  // a new pass starts with no background
    }
}

TEST(CoverCull, ThePictureOpaqueTilesCoverWhereItIsDrawnOverThem)
{
    // A 64 x 64 picture whose left column of tiles is opaque, drawn 1:1 at (100, 100).
    TileMask opaque;
    // Two rows over 64 pixels make tiles 32 pixels high. Each row's single run marks the first
    // tile, so x from 100 to 132 is opaque once the picture is drawn at 100.
    opaque.width = opaque.height = 64;
    opaque.rows = 2;
    opaque.runs = {{{0, 1}}, {{0, 1}}};
    for (BlendFunc blend : {kBlendNormal, kBlendPremultiplied, kBlendErase}) {
        CoverCull cull;
        cull.first(box(0, 0, 120, 120), true);
        cull.later(box(100, 100, 64, 64), false, blend, &opaque);
        std::vector<Quad> pieces;
        // With the erase blend even opaque tiles hide nothing, so the same geometry must give no
        // cut.
        const bool hides = !(blend == kBlendErase);
        // The opaque half hides a 20 x 20 corner of a 120 x 120 background: too little to cut...
        EXPECT_FALSE(cull.cut(pieces));
        // ...and four fifths of a 40 x 40 one under the picture's corner.
        cull.reset();
        // The opaque tiles reach x = 132, so they hide 32 of the 40 columns here. In the larger
        // background above they hid 400 of 14400 pixels, under the twentieth that a cut needs.
        cull.first(box(100, 100, 40, 40), true);
        cull.later(box(100, 100, 64, 64), false, blend, &opaque);
        pieces.clear();
        ASSERT_EQ(cull.cut(pieces), hides);
        if (hides) {
            EXPECT_EQ(piecesAt(pieces, 110.5f, 110.5f), 0);  // under the opaque tiles
            EXPECT_EQ(piecesAt(pieces, 135.5f, 110.5f), 1);  // under the clear half
        }
    }
}

// A quad turned by `degrees` about its centre.
Quad turned(const Quad& q, float degrees)
{
    // Corners 0 and 3 are diagonal opposites, so their midpoint is the centre. It is taken before
    // the loop moves any corner.
    const float cx = (q.v[0].x + q.v[3].x) / 2, cy = (q.v[0].y + q.v[3].y) / 2;
    const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
    // Starting from a copy keeps the texture coordinates and colour; only the positions turn.
    Quad t = q;
    for (QuadVertex& v : t.v) {
        const float dx = v.x - cx, dy = v.y - cy;
        v.x = cx + dx * c - dy * s;
        v.y = cy + dx * s + dy * c;
    }
    return t;
}

TEST(LaterCovers, WhatLaterOpaqueQuadsPaintOverIsLeftOutOrDrawnAroundThem)
{
    using Fate = LaterCovers::Fate;
    struct Case {
        const char* what;
        std::vector<Quad> covers;
        Quad beneath;
        // Matters only for a quad that is partly covered: it may be cut when this is true and is
        // kept whole when it is false. A wholly covered quad is hidden either way.
        bool onCentres;
        Fate fate;
    };
    // Covers count by whole pixels. One starting at 9.5 fully covers pixels from 10 on and hides
    // the quad at 10; one starting at 10.5 covers from 11 on, so column 10 stays visible and the
    // quad is cut. In the "twentieth" row only 4 of 104 columns lie beneath, too few to cut.
    const Case cases[] = {
        {"wholly beneath one", {box(100, 100, 300, 300)}, box(150, 150, 50, 50), false, Fate::Hidden},
        {"beneath two side by side",
         {box(100, 100, 100, 300), box(200, 100, 200, 300)},
         box(150, 150, 100, 50),
         false,
         Fate::Hidden},
        {"turned, wholly beneath", {box(100, 100, 300, 300)}, turned(box(200, 200, 60, 30), 30), false, Fate::Hidden},
        {"a cover on whole pixels reaches the quad's edge",
         {box(9.5f, 9.5f, 100, 100)},
         box(10, 10, 50, 50),
         false,
         Fate::Hidden},
        {"one pixel column past a cover's whole pixels",
         {box(10.5f, 10, 100, 100)},
         box(10, 10, 50, 50),
         true,
         Fate::Cut},
        {"half beneath, on texel centres", {box(100, 100, 300, 300)}, box(50, 150, 100, 50), true, Fate::Cut},
        {"half beneath, sampled between texels", {box(100, 100, 300, 300)}, box(50, 150, 100, 50), false, Fate::Kept},
        {"turned, half beneath", {box(100, 100, 300, 300)}, turned(box(70, 200, 60, 30), 30), true, Fate::Kept},
        {"a twentieth beneath", {box(100, 100, 300, 300)}, box(0, 150, 104, 50), true, Fate::Kept},
        {"beneath a turned cover", {turned(box(100, 100, 300, 300), 10)}, box(230, 230, 20, 20), false, Fate::Kept},
        {"beside the cover", {box(100, 100, 300, 300)}, box(400, 100, 50, 50), true, Fate::Kept},
    };
    for (const Case& c : cases) {
        LaterCovers later;
        for (const Quad& q : c.covers) later.cover(q);
        std::vector<Quad> pieces;
        EXPECT_EQ(later.fate(c.beneath, c.onCentres, pieces), c.fate) << c.what;
        // Pieces are handed out for a cut alone; hidden and kept quads leave the list empty.
        EXPECT_EQ(pieces.empty(), c.fate != Fate::Cut) << c.what;
        later.reset();
        pieces.clear();
        EXPECT_EQ(later.fate(c.beneath, c.onCentres, pieces), Fate::Kept) << c.what << ": after a reset";
    }
}

TEST(LaterCovers, TheCutPiecesShowEachUncoveredPixelOnceAndSampleWhereTheyLie)
{
    LaterCovers later;
    later.cover(box(100, 100, 300, 300));
    later.cover(box(350, 50, 100, 100));  // overlaps the first
    // Spans x 60 to 460 and y 80 to 280. The covers hide 54000 + 7000 - 2500 = 58500 of its 80000
    // pixels, and the rest has to be split into pieces that don't overlap.
    const Quad beneath = box(60, 80, 400, 200);
    std::vector<Quad> pieces;
    ASSERT_EQ(later.fate(beneath, true, pieces), LaterCovers::Fate::Cut);
    for (float y = 80.5f; y < 280; y += 3)
        for (float x = 60.5f; x < 460; x += 3) {
            const bool covered =
                (x >= 100 && x < 400 && y >= 100 && y < 400) || (x >= 350 && x < 450 && y >= 50 && y < 150);
            ASSERT_EQ(piecesAt(pieces, x, y), covered ? 0 : 1) << x << " " << y;
        }
    for (const Quad& p : pieces)
        for (const QuadVertex& c : p.v) {
            // The quad starts at (60, 80), so its offset has to be taken off before dividing by
            // its size.
            EXPECT_FLOAT_EQ(c.u, (c.x - 60) / 400);
            EXPECT_FLOAT_EQ(c.v, 1 - (c.y - 80) / 200);
        }
}

}  // namespace
