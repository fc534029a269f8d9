// The overdraw the renderer counts for a frame: the pixels it shades over the
// window's, after the shortcuts that leave pixels unshaded (a background drawn
// only around the opaque pictures that hide it).
#include "RenderKit.h"

namespace {

using lum::Sprite;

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

}  // namespace
