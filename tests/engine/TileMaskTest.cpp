// Tile masks: which tiles of a picture hold ink or are opaque, a quad cut
// along their runs, and the tiles a render target was drawn into; the box of
// a picture drawn whole that holds its ink, and a quad cut to it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/TileMask.h"

namespace {

using namespace lum;

// A clear 320 x 256 picture (10 x 8 tiles) with opaque texels where `ink` says.
std::vector<uint8_t> pictureWith(int w, int h, bool (*ink)(int x, int y))
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink(x, y)) px[(static_cast<size_t>(y) * w + x) * 4 + 3] = 255;
    return px;
}

std::vector<std::pair<int, int>> runsOf(const TileMask& m, int row) { return m.runs.at(static_cast<size_t>(row)); }

Quad upright(float x, float y, float w, float h)
{
    return {{{x, y, 0, 1}, {x + w, y, 1, 1}, {x, y + h, 0, 0}, {x + w, y + h, 1, 0}}, {255, 255, 255, 255}};
}

TEST(TileMask, InkedTilesReachTheTexelFilteringTouchesAndOpaqueTilesAreWhollyOpaque)
{
    // A solid block over tiles 2..3 of rows 1..2, and one texel on the last
    // column of tile 6 in row 5: filtering carries it into tile 7.
    auto px = pictureWith(
        320, 256, [](int x, int y) { return (x >= 64 && x < 128 && y >= 32 && y < 96) || (x == 223 && y == 170); });
    TileMask inked, opaque, blended, blendedAll;
    buildTileMasks(320, 256, px.data(), &inked, &opaque, &blended);
    buildTileMasks(320, 256, px.data(), nullptr, nullptr, &blendedAll);  // no blank tiles skipped
    ASSERT_EQ(inked.rows, 8);
    EXPECT_EQ(inked.width, 320);
    // The block's texels reach one texel past it: tiles 1..4 of rows 0..3.
    for (int row : {0, 3}) EXPECT_EQ(runsOf(inked, row), (std::vector<std::pair<int, int>>{{1, 5}})) << row;
    EXPECT_EQ(runsOf(inked, 5), (std::vector<std::pair<int, int>>{{6, 8}}));
    EXPECT_TRUE(runsOf(inked, 7).empty());
    ASSERT_EQ(opaque.rows, 8);
    for (int row : {1, 2}) EXPECT_EQ(runsOf(opaque, row), (std::vector<std::pair<int, int>>{{2, 4}})) << row;
    EXPECT_TRUE(runsOf(opaque, 0).empty());
    // Drawn blended: the inked tiles but the opaque ones; all tiles but those without skipping.
    ASSERT_EQ(blended.rows, 8);
    for (int row : {1, 2}) {
        EXPECT_EQ(runsOf(blended, row), (std::vector<std::pair<int, int>>{{1, 2}, {4, 5}})) << row;
        EXPECT_EQ(runsOf(blendedAll, row), (std::vector<std::pair<int, int>>{{0, 2}, {4, 10}})) << row;
    }
    EXPECT_EQ(runsOf(blended, 0), runsOf(inked, 0));
    EXPECT_EQ(runsOf(blendedAll, 7), (std::vector<std::pair<int, int>>{{0, 10}}));
}

TEST(TileMask, MasksAreLeftOutWhereTheyWouldSaveNothing)
{
    struct Case {
        const char* what;
        int w, h;
        bool (*ink)(int, int);
        bool inked, opaque;
    };
    const Case cases[] = {
        {"small", 100, 100, [](int, int) { return false; }, false, false},
        {"all opaque", 320, 256, [](int, int) { return true; }, false, true},
        {"all clear", 320, 256, [](int, int) { return false; }, true, false},
        {"a dot", 320, 256, [](int x, int y) { return x == 5 && y == 5; }, true, false},
    };
    for (const Case& c : cases) {
        auto px = pictureWith(c.w, c.h, c.ink);
        TileMask inked, opaque, blended;
        buildTileMasks(c.w, c.h, px.data(), &inked, &opaque, &blended);
        EXPECT_EQ(inked.rows > 0, c.inked) << c.what;
        EXPECT_EQ(opaque.rows > 0, c.opaque) << c.what;
        EXPECT_EQ(blended.rows > 0, c.opaque) << c.what;  // only beside opaque tiles
    }
}

TEST(TileMask, AnUprightQuadIsCutAlongTheRunsAndATiltedOneIsNot)
{
    auto px = pictureWith(320, 256, [](int x, int y) { return x >= 64 && x < 128 && y >= 32 && y < 96; });
    TileMask inked;
    buildTileMasks(320, 256, px.data(), &inked, nullptr);
    std::vector<Quad> pieces;
    // Twice the picture's size: a piece per inked row (rows 0..3, tiles 1..4).
    ASSERT_TRUE(splitOverRuns(inked, upright(10, 20, 640, 512), pieces));
    ASSERT_EQ(pieces.size(), 4u);
    for (const Quad& p : pieces) {
        // Each corner is where the quad shows that texel: x = 10 + u * 640.
        for (const QuadVertex& c : p.v) EXPECT_NEAR(c.x, 10 + c.u * 640, 1e-3);
        EXPECT_NEAR(p.v[0].x, 10 + 32 * 2, 1e-3);
        EXPECT_NEAR(p.v[1].x, 10 + 160 * 2, 1e-3);
    }
    Quad tilted = upright(0, 0, 320, 256);
    tilted.v[1].y += 3;
    tilted.v[3].y += 3;
    pieces.clear();
    EXPECT_FALSE(splitOverRuns(inked, tilted, pieces));
    EXPECT_TRUE(pieces.empty());
}

TEST(TileMask, ATargetCountsTheTilesDrawnIntoSinceItsLastClear)
{
    InkedTiles tiles(256, 128);  // 8 x 4 tiles
    EXPECT_TRUE(tiles.runs().runs.at(0).empty());
    const Quad q = upright(40, 40, 10, 10);  // tile 1 of row 1, grown by a pixel: still only it
    tiles.mark(q.v);
    EXPECT_EQ(tiles.runs().runs.at(1), (std::vector<std::pair<int, int>>{{1, 2}}));
    const Quad edge = upright(64, 0, 1, 1);  // one pixel past tile 1's edge: filtering reaches both
    tiles.mark(edge.v);
    EXPECT_EQ(tiles.runs().runs.at(0), (std::vector<std::pair<int, int>>{{1, 3}}));
    const Quad off = upright(-50, -50, 10, 10);
    tiles.mark(off.v);
    EXPECT_FALSE(tiles.whole());
    tiles.blank(false);
    EXPECT_TRUE(tiles.runs().runs.at(1).empty());
    Quad nan = q;
    nan.v[0].x = std::numeric_limits<float>::quiet_NaN();
    tiles.mark(nan.v);
    EXPECT_TRUE(tiles.whole());  // a quad nobody can place: all of it counts
    tiles.blank(false);
    EXPECT_FALSE(tiles.whole());
    tiles.blank(true);
    EXPECT_TRUE(tiles.whole());  // cleared to a colour
}

TEST(InkedBox, TheBoxHoldsTheInkAndTheTexelAroundItOnlyWhereThatLeavesSomethingOut)
{
    struct Case {
        const char* what;
        bool (*ink)(int x, int y);
        InkedBox box;  // of a 40 x 20 picture at [0.5, 0.9] x [0.2, 0.4] of its texture
    };
    const Case cases[] = {
        {"ink in the middle",
         [](int x, int y) { return x >= 10 && x < 30 && y == 5; },
         {0.59f, 0.24f, 0.81f, 0.27f, false}},
        {"ink on every edge", [](int x, int y) { return x == 0 || y == 19; }, {}},
        {"ink one texel from the edges", [](int x, int y) { return x == 1 || x == 38 || y == 1 || y == 18; }, {}},
        {"clear throughout", [](int, int) { return false; }, {0, 0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> px = pictureWith(40, 20, c.ink);
        const InkedBox box = inkedBox(40, 20, px.data(), 0.5f, 0.2f, 0.9f, 0.4f);
        EXPECT_EQ(box.whole, c.box.whole) << c.what;
        EXPECT_EQ(box.empty(), c.box.empty()) << c.what;
        if (box.whole || box.empty()) continue;
        EXPECT_NEAR(box.u0, c.box.u0, 1e-6) << c.what;
        EXPECT_NEAR(box.v0, c.box.v0, 1e-6) << c.what;
        EXPECT_NEAR(box.u1, c.box.u1, 1e-6) << c.what;
        EXPECT_NEAR(box.v1, c.box.v1, 1e-6) << c.what;
    }
}

TEST(InkedBox, AQuadIsCutToTheBoxWhereverItShowsThePicture)
{
    const InkedBox box{0.25f, 0.5f, 0.75f, 1, false};  // the middle half across, the bottom half down
    struct Case {
        const char* what;
        Quad q;
        bool cut;
        float x0, y0, x1, y1;  // the piece's corners on the screen
    };
    Quad flipped = upright(100, 100, 200, 100);
    std::swap(flipped.v[0].u, flipped.v[1].u);
    std::swap(flipped.v[2].u, flipped.v[3].u);
    Quad tilted = upright(100, 100, 200, 100);
    tilted.v[1].y += 10;
    tilted.v[3].y += 10;
    Quad left = upright(100, 100, 200, 100);  // the picture's left quarter only
    for (QuadVertex& v : left.v) v.u *= 0.25f;
    const Case cases[] = {
        {"upright", upright(100, 100, 200, 100), true, 150, 100, 250, 150},
        {"flipped", flipped, true, 150, 100, 250, 150},
        {"tilted: drawn whole", tilted, false, 0, 0, 0, 0},
        {"showing only clear texels", left, true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<Quad> out;
        ASSERT_EQ(cutToBox(box, c.q, out), c.cut) << c.what;
        if (!c.cut) continue;
        if (c.x1 == 0) {
            EXPECT_TRUE(out.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(out.size(), 1u) << c.what;
        const Quad& p = out[0];
        EXPECT_FLOAT_EQ(p.v[0].x, c.x0) << c.what;
        EXPECT_FLOAT_EQ(p.v[0].y, c.y0) << c.what;
        EXPECT_FLOAT_EQ(p.v[3].x, c.x1) << c.what;
        EXPECT_FLOAT_EQ(p.v[3].y, c.y1) << c.what;
        EXPECT_FLOAT_EQ(std::min(p.v[0].u, p.v[1].u), 0.25f) << c.what;
        EXPECT_FLOAT_EQ(p.v[0].v, 1) << c.what;
        EXPECT_FLOAT_EQ(p.v[2].v, 0.5f) << c.what;
    }
    std::vector<Quad> out;
    EXPECT_FALSE(cutToBox(InkedBox{}, upright(0, 0, 10, 10), out)) << "a whole picture";
}

}  // namespace
