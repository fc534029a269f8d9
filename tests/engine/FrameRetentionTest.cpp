// The held frame against the picture shown: what is drawn again, what a
// present shows, and what the back buffer's kind adds.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/FrameRetention.h"

namespace {

using namespace lum;
using BackBuffer = FrameRetention::BackBuffer;

constexpr int kW = 768, kH = 1024;
constexpr Size kUnits{768, 1024};
constexpr Color4 kClear{0, 0, 0, 255};

TextureInfo texture(uint32_t id) { return {id, 64, 64, 0, 0, 1, 1}; }

Quad box(float x, float y, float w = 40, float h = 40)
{
    return {{{x, y, 0, 1}, {x + w, y, 1, 1}, {x, y + h, 0, 0}, {x + w, y + h, 1, 0}}, {255, 255, 255, 255}};
}

// A frame of a background and a button at (x, y); `contents` per texture id.
std::optional<FrameRetention::Plan> frame(FrameRetention& r, float x, uint64_t content = 1, Color4 clear = kClear,
                                          int w = kW, int h = kH)
{
    r.begin(clear);
    r.add(texture(1), box(0, 0, 768, 1024), kBlendNormal);
    r.add(texture(2), box(x, 500), kBlendNormal);
    r.end();
    auto plan = r.plan(false, w, h, kUnits, [content](const TextureInfo& t) { return t.id == 2 ? content : 1; });
    if (plan) r.settle(*plan, false);
    return plan;
}

TEST(FrameRetention, TheSameFrameIsNeitherDrawnNorShownAndAMovedQuadOnlyAroundIt)
{
    FrameRetention r(BackBuffer::Kept);
    auto first = frame(r, 100);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->whole);  // nothing shown yet
    auto shown = r.present(kW, kH);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, (std::vector<PixelBox>{{0, 0, kW, kH}}));

    auto same = frame(r, 100);
    EXPECT_FALSE(same->changed);
    EXPECT_FALSE(r.present(kW, kH));  // skipped

    auto moved = frame(r, 300);
    ASSERT_TRUE(moved->changed);
    EXPECT_FALSE(moved->whole);
    EXPECT_FALSE(moved->restoreKept);  // the back buffer keeps the picture
    shown = r.present(kW, kH);
    ASSERT_TRUE(shown);
    long long area = 0;
    for (const PixelBox& b : *shown) area += b.area();
    EXPECT_LE(area, 2 * 42 * 42);  // where it was and where it is, a pixel around
    EXPECT_GE(area, 2 * 40 * 40);

    auto repainted = frame(r, 300, 2);  // its texture's pixels changed
    EXPECT_TRUE(repainted->changed);
    EXPECT_FALSE(repainted->whole);
}

TEST(FrameRetention, ANewClearColourOrWindowSizeDrawsTheWholeFrame)
{
    FrameRetention r(BackBuffer::Kept);
    frame(r, 100);
    EXPECT_TRUE(frame(r, 100, 1, {10, 20, 30, 255})->whole);
    EXPECT_TRUE(frame(r, 100, 1, {10, 20, 30, 255}, 800, 1000)->whole);
    EXPECT_FALSE(frame(r, 100, 1, {10, 20, 30, 255}, 800, 1000)->changed);
    EXPECT_FALSE(r.plan(false, kW, kH, kUnits, [](const TextureInfo&) { return 1; }));  // no frame held
}

TEST(FrameRetention, AKeptCopyIsPutBackAfterEachPresentAndKeptUpToDate)
{
    FrameRetention r(BackBuffer::Copied);
    auto first = frame(r, 100);
    EXPECT_TRUE(first->whole);
    EXPECT_TRUE(first->keepCopy);
    r.present(kW, kH);
    auto moved = frame(r, 300);
    EXPECT_FALSE(moved->whole);
    EXPECT_TRUE(moved->restoreKept);  // the swap left nothing known in the back buffer
    EXPECT_TRUE(moved->keepCopy);
    // Drawn again before any present: the back buffer still holds the last drawing.
    EXPECT_FALSE(frame(r, 350)->restoreKept);
}

TEST(FrameRetention, AnAgedBackBufferIsDrawnWithTheChangesOfTheFramesSince)
{
    int age = 0;
    FrameRetention r(BackBuffer::Aged, [&age] { return age; });
    frame(r, 100);
    r.present(kW, kH);
    EXPECT_TRUE(frame(r, 300)->whole);  // age unknown
    r.present(kW, kH);
    age = 1;
    auto one = frame(r, 100);
    EXPECT_FALSE(one->whole);
    EXPECT_EQ(one->boxes.area(), one->damage.area());
    r.present(kW, kH);
    age = 2;  // the buffer missed the last frame's change as well
    auto two = frame(r, 600);
    EXPECT_FALSE(two->whole);
    EXPECT_GT(two->boxes.area(), two->damage.area());
}

TEST(FrameRetention, DrawingWithNoFrameBegunGoesOnTopOfThePictureShown)
{
    FrameRetention r(BackBuffer::Kept);
    frame(r, 100);
    r.present(kW, kH);
    for (int i = 0; i < 2; ++i) {  // the banner strip, drawn on top twice: the same picture
        r.add(texture(3), box(0, 0, 768, 50), kBlendNormal);
        auto plan = r.plan(false, kW, kH, kUnits, [](const TextureInfo&) { return 1; });
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->changed, i == 0) << i;
        EXPECT_EQ(r.heldQuads().size(), 3u);
        r.settle(*plan, false);
        r.present(kW, kH);
    }
}

TEST(FrameRetention, ATextureLetGoIsForgottenAndAnExposedWindowDrawnWhole)
{
    FrameRetention r(BackBuffer::Kept);
    r.begin(kClear);
    r.add(texture(2), box(100, 500), kBlendNormal);
    EXPECT_TRUE(r.holds(texture(2)));
    EXPECT_FALSE(r.holds(texture(5)));
    r.end();
    r.settle(*r.plan(false, kW, kH, kUnits, [](const TextureInfo&) { return 1; }), false);
    EXPECT_FALSE(r.holds(texture(2)));  // nothing held now
    r.forget(texture(2));
    EXPECT_EQ(r.shownTextures()[0].id, 0u);
    // A new texture under the same id in the same place is a different picture.
    r.begin(kClear);
    r.add(texture(2), box(100, 500), kBlendNormal);
    EXPECT_TRUE(r.plan(false, kW, kH, kUnits, [](const TextureInfo&) { return 1; })->changed);

    r.expose();
    EXPECT_TRUE(r.takeExposed());
    EXPECT_FALSE(r.takeExposed());
    EXPECT_EQ(r.heldQuads().size(), 1u);  // the picture shown, held again to be drawn whole
}

}  // namespace
