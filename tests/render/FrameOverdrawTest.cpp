// The overdraw the renderer counts for a frame: the pixels it shades over the
// window's, after the shortcuts that leave pixels unshaded (a background drawn
// only around the opaque pictures that hide it, what later opaque pictures
// paint over left out); and that those shortcuts leave the frame as it was.
#include "RenderKit.h"

namespace {

using lum::Sprite;
using namespace lum;
using rendertest::Image;

class FrameOverdraw : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        useRenderer({.redrawChangesOnly = false});
        writeSolid("bg.png", 768, 1024, {40, 80, 120, 255});
        writeSolid("card.png", 100, 100, {250, 200, 0, 255});
        writeSolid("panel.png", 400, 400, {0, 200, 100, 255});
    }

    double overdrawOf(const std::vector<Sprite*>& sprites)
    {
        lum::Scene* scene = lum::Scene::create();
        for (Sprite* s : sprites) scene->addChild(s);
        frame(scene);
        return lum::Director::get().renderer().stats().overdraw;
    }

    static Sprite* at(const std::string& file, float x, float y, uint8_t opacity = 255)
    {
        Sprite* s = Sprite::create(file);
        s->setPosition(x, y);
        s->setOpacity(opacity);
        return s;
    }
};

TEST_F(FrameOverdraw, EachPixelShadedCountsOnceOverTheWindow)
{
    const double card = 100.0 * 100 / (768.0 * 1024);
    EXPECT_NEAR(overdrawOf({at("bg.png", 384, 512)}), 1.0, 1e-9);
    // Opaque on whole pixels and hiding enough of it: the background is drawn around it.
    EXPECT_NEAR(overdrawOf({at("bg.png", 384, 512), at("panel.png", 300, 400)}), 1.0, 1e-9);
    // Translucent: both are shaded there.
    EXPECT_NEAR(overdrawOf({at("bg.png", 384, 512), at("card.png", 200, 300, 128)}), 1.0 + card, 1e-9);
    // Half off the window: only what is on it.
    EXPECT_NEAR(overdrawOf({at("bg.png", 384, 512), at("card.png", 0, 300, 128)}), 1.0 + card / 2, 1e-9);
}

// Beneath an opaque panel drawn late: a picture drawn scaled, one turned, a
// faded one (wholly beneath: left out), an opaque card and a soft speckle half
// beneath it (drawn around it); over it a speckle of its own, and a faded panel
// that covers nothing. The frame is the same as with every quad drawn whole.
TEST_F(FrameOverdraw, WhatLaterOpaquePicturesPaintOverIsNotShadedAndTheFrameIsTheSame)
{
    writeImage("pattern.png", 90, 70, [](int x, int y) -> Color4 {
        return {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 3), static_cast<uint8_t>((x ^ y) * 5), 255};
    });
    writeImage("speckle.png", 60, 40, [](int x, int y) -> Color4 {
        const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
        return {static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h >> 16),
                static_cast<uint8_t>(h >> 24)};
    });
    struct Layer {
        const char* file;
        float x, y, scale, rotation;
        uint8_t opacity;
    };
    const Layer layers[] = {
        {"bg.png", 384, 512, 1, 0, 255},
        {"pattern.png", 300, 400, 1.37f, 0, 255},  // scaled: sampled between texels
        {"speckle.png", 250.5f, 450.5f, 1, 25, 255},
        {"card.png", 300, 500, 1, 0, 128},
        {"card.png", 100, 400, 1, 0, 255},     // half beneath the panel's left edge
        {"speckle.png", 300, 200, 1, 0, 255},  // half beneath its bottom edge
        {"panel.png", 300, 400, 1, 0, 255},
        {"speckle.png", 320, 420, 1, 0, 255},
        {"card.png", 600, 700, 1, 0, 255},  // beneath the faded panel: not hidden
        {"panel.png", 600, 700, 1, 0, 254},
    };
    Image frames[2];
    double overdraw[2] = {};
    for (bool hide : {false, true}) {
        useRenderer({.hideCovered = hide, .redrawChangesOnly = false});
        Scene* scene = Scene::create();
        for (const Layer& l : layers) {
            Sprite* s = at(l.file, l.x, l.y, l.opacity);
            s->setScale(l.scale);
            s->setRotation(l.rotation);
            scene->addChild(s);
        }
        frames[hide] = frame(scene);
        overdraw[hide] = Director::get().renderer().stats().overdraw;
        keep(frames[hide], hide ? "later-covers.png" : "later-covers-whole.png");
    }
    ASSERT_EQ(frames[0].rgba.size(), frames[1].rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < frames[0].rgba.size(); ++i) differing += frames[0].rgba[i] != frames[1].rgba[i];
    EXPECT_EQ(differing, 0u);
    // Left out: the background under the opaque panel and cards, the scaled
    // pattern, the turned speckle and the faded card; and half the card and
    // the speckle beneath the panel's edges.
    const double background = 400 * 400 + 50 * 100 + 100 * 100;
    const double hidden = (background + 123.3 * 95.9 + 60 * 40 + 100 * 100 + 50 * 100 + 60 * 20) / (768.0 * 1024);
    EXPECT_NEAR(overdraw[0] - overdraw[1], hidden, 0.002);
}

}  // namespace
