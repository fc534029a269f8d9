// Tile masks: which tiles of a picture hold ink or are opaque, a quad cut
// along their runs, and the tiles a render target was drawn into.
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

}  // namespace
