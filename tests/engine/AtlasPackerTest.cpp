// Atlas pages: where pictures go, which are shared, and slots given back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/AtlasPacker.h"

namespace {

using namespace lum;

std::vector<uint8_t> picture(int w, int h, uint8_t shade)
{
    return std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, shade);
}

// Packs a picture the way the renderer does: shared, else placed (a new page when full).
TextureInfo pack(AtlasPacker& atlas, const std::vector<uint8_t>& px, int w, int h, uint64_t content, uint32_t& nextPage)
{
    if (auto shared = atlas.findShared(w, h, px.data())) return *shared;
    auto place = atlas.place(w, h);
    if (!place) {
        atlas.addPage(nextPage++);
        place = atlas.place(w, h);
    }
    EXPECT_TRUE(place);
    return atlas.keep(*place, w, h, px.data(), content);
}

// The slot a picture's uv names, border included, in page pixels.
AtlasPacker::Slot slotOf(const TextureInfo& t)
{
    const float k = AtlasPacker::kPageSize;
    return {static_cast<int>(t.u0 * k) - 1, static_cast<int>(t.v0 * k) - 1, t.width + 2, t.height + 2};
}

bool overlap(const AtlasPacker::Slot& a, const AtlasPacker::Slot& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(AtlasPacker, PicturesGetSlotsOfTheirOwnWithABorderAndANewPageWhenFull)
{
    AtlasPacker atlas;
    uint32_t nextPage = 7;
    std::vector<TextureInfo> placed;
    // Each 500 x 300 picture is larger than the sharing limit; three rows of
    // two fill a 1024 page (302 + 302 + 302 rows; 502 + 502 columns).
    for (int i = 0; i < 7; ++i) placed.push_back(pack(atlas, picture(500, 300, uint8_t(i)), 500, 300, i + 1, nextPage));
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(placed[i].id, 7u) << i;
    EXPECT_EQ(placed[6].id, 8u);  // the seventh needed a page of its own
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (placed[i].id == placed[j].id) {
                EXPECT_FALSE(overlap(slotOf(placed[i]), slotOf(placed[j]))) << i << " " << j;
            }
    EXPECT_FLOAT_EQ(placed[0].u1 - placed[0].u0, 500.0f / AtlasPacker::kPageSize);
    EXPECT_EQ(atlas.contentOf(placed[3]), 4u);
    EXPECT_TRUE(atlas.isPage(8));
    EXPECT_FALSE(atlas.isPage(9));
}

TEST(AtlasPacker, SmallPicturesWithTheSamePixelsAreSharedUntilTheirLastUse)
{
    AtlasPacker atlas;
    uint32_t nextPage = 1;
    const auto a = picture(20, 10, 9), b = picture(20, 10, 10);
    TextureInfo first = pack(atlas, a, 20, 10, 1, nextPage);
    TextureInfo again = pack(atlas, a, 20, 10, 2, nextPage);
    TextureInfo other = pack(atlas, b, 20, 10, 3, nextPage);
    EXPECT_EQ(again.u0, first.u0);
    EXPECT_EQ(again.v0, first.v0);
    EXPECT_NE(other.u0, first.u0);
    EXPECT_EQ(atlas.contentOf(again), 1u);  // shared: still the first upload
    EXPECT_FALSE(atlas.release(first));     // one use is left
    auto region = atlas.release(again);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->u0, first.u0);
    EXPECT_EQ(atlas.contentOf(*region), 1u);  // still there until forgotten
    atlas.forget(*region);
    EXPECT_EQ(atlas.contentOf(first), 0u);
    EXPECT_FALSE(atlas.findShared(20, 10, a.data()));
    // The slot given back is taken again, under a new content number.
    TextureInfo reused = pack(atlas, picture(20, 10, 11), 20, 10, 4, nextPage);
    EXPECT_EQ(reused.u0, first.u0);
    EXPECT_EQ(reused.v0, first.v0);
    EXPECT_EQ(atlas.contentOf(reused), 4u);
}

TEST(AtlasPacker, APageWhosePicturesAreAllGoneIsDroppedUnlessPermanent)
{
    for (bool permanent : {false, true}) {
        SCOPED_TRACE(permanent);
        AtlasPacker atlas;
        uint32_t nextPage = 1;
        TextureInfo keep = pack(atlas, picture(4, 4, 255), 4, 4, 1, nextPage);
        if (permanent) atlas.makePagesPermanent();
        TextureInfo big = pack(atlas, picture(300, 200, 1), 300, 200, 2, nextPage);
        auto r = atlas.release(keep);
        ASSERT_TRUE(r);
        EXPECT_EQ(atlas.forget(*r), 0u);  // the other picture is still on the page
        r = atlas.release(big);
        ASSERT_TRUE(r);
        EXPECT_EQ(atlas.forget(*r), permanent ? 0u : keep.id);
        EXPECT_EQ(atlas.isPage(keep.id), permanent);
        TextureInfo next = pack(atlas, picture(30, 30, 2), 30, 30, 3, nextPage);
        // A new page: the first shelf at its corner. Kept: a shelf after the old ones.
        EXPECT_EQ(next.id == keep.id, permanent);
        EXPECT_EQ(slotOf(next).y == 0, !permanent);
    }
}

TEST(AtlasPacker, ThePictureSitsInsideABorderOfTransparentWhite)
{
    const std::vector<uint8_t> px = {1, 2, 3, 4, 5, 6, 7, 8};  // 2 x 1
    const std::vector<uint8_t> out = AtlasPacker::withBorder(2, 1, px.data());
    ASSERT_EQ(out.size(), 4u * 3 * 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t* p = &out[(static_cast<size_t>(y) * 4 + x) * 4];
            const bool inside = y == 1 && (x == 1 || x == 2);
            if (inside) {
                EXPECT_EQ(p[0], px[(x - 1) * 4]) << x;
                EXPECT_EQ(p[3], px[(x - 1) * 4 + 3]) << x;
            } else {
                EXPECT_EQ(p[0], 255);
                EXPECT_EQ(p[3], 0);
            }
        }
}

}  // namespace
