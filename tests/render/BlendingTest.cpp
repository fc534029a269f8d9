// Pixels of tinted and faded sprites, of the eraser stamp in a render target,
// and of a squeezed layer.
#include <cmath>

#include "RenderKit.h"

using namespace lum;
using rendertest::Image;
using rendertest::near;

namespace {

constexpr Color4 kBackground{40, 80, 120, 255};

uint8_t mix(double src, double dst, double a) { return static_cast<uint8_t>(std::lround(src * a + dst * (1 - a))); }

struct TintCase {
    Color4 texel;
    Color3 tint;
    uint8_t opacity;
};

class Blending : public rendertest::RenderTest {};

}  // namespace

TEST_F(Blending, TintedFadedSpritesOverBackgroundFollowTheBlendFormula)
{
    const TintCase cases[] = {
        {{255, 255, 255, 255}, {255, 0, 0}, 128},      // a white picture tinted red, half opaque
        {{200, 150, 100, 255}, {128, 255, 64}, 128},   // tint multiplies the texel
        {{255, 255, 255, 128}, {255, 255, 255}, 255},  // the picture's own alpha
        {{100, 200, 50, 200}, {255, 128, 0}, 100},     // both alphas multiply
        {{10, 20, 30, 255}, {255, 255, 255}, 255},     // opaque: the texel as it is
        {{10, 20, 30, 255}, {255, 255, 255}, 0},       // invisible
    };
    Scene* scene = Scene::create();
    scene->addChild(fullCanvas("bg.png", kBackground));
    int i = 0;
    for (const auto& c : cases) {
        std::string name = lum::formatString("s%d.png", i);  // GCC 12 warns falsely on "s" + to_string(i)
        writeSolid(name, 32, 32, c.texel);
        Sprite* s = Sprite::create(name);
        s->setPosition(60.0f + 100.0f * i, 500.0f);
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        scene->addChild(s);
        ++i;
    }
    Image img = frame(scene);
    keep(img, "blending-tint.png");
    i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i);
        double a = c.texel.a / 255.0 * c.opacity / 255.0;
        Color4 want{mix(c.texel.r * c.tint.r / 255.0, kBackground.r, a),
                    mix(c.texel.g * c.tint.g / 255.0, kBackground.g, a),
                    mix(c.texel.b * c.tint.b / 255.0, kBackground.b, a), 255};
        EXPECT_TRUE(near(img.at(60 + 100 * i, 500), want, 2));
        EXPECT_TRUE(near(img.at(60 + 100 * i - 12, 500 + 12), want, 2));  // the whole picture, not its centre only
        ++i;
    }
    EXPECT_TRUE(near(img.at(700, 900), kBackground, 0));
}

TEST_F(Blending, EraserStampLeavesTheAlphaOfGlsFormula)
{
    // dst.rgba *= 1 - src.a, on all four channels, with src.a = texel.a * opacity.
    struct EraseCase {
        uint8_t texelAlpha, opacity;
    };
    const EraseCase cases[] = {{255, 150}, {128, 150}, {255, 255}, {64, 255}, {255, 0}};
    const double canvas[4] = {0.8, 0.6, 0.4, 1.0};
    writeSolid("white.png", 16, 16, {255, 255, 255, 255});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.texelAlpha) << " at " << int(c.opacity));
        std::string stampName = "stamp" + std::to_string(c.texelAlpha) + ".png";
        writeSolid(stampName, 32, 32, {255, 255, 255, c.texelAlpha});

        Scene* scene = Scene::create();
        Sprite* under = Sprite::create("white.png");  // shown or not: tells alpha from colour
        under->setPosition(384, 512);
        under->setScale(48, 64);
        scene->addChild(under);
        RenderTarget* target = RenderTarget::create(64, 64);
        target->setPosition(384, 512);
        scene->addChild(target);

        target->beginWithClear(canvas[0], canvas[1], canvas[2], canvas[3]);
        Ref<Sprite> stamp(Sprite::create(stampName));
        stamp->setPosition(32, 32);
        stamp->setOpacity(c.opacity);
        stamp->setBlendFunc(kBlendErase);
        target->drawNode(*stamp);
        target->end();

        // The target holds premultiplied colour and is drawn (ONE, ONE_MINUS_SRC_ALPHA):
        // over black it shows its colour, over white its colour plus 1 - alpha.
        Image overWhite = frame(scene);
        under->setVisible(false);
        Image overBlack = frame();
        double a = c.texelAlpha / 255.0 * c.opacity / 255.0;
        Color4 black = overBlack.at(384, 512), white = overWhite.at(384, 512);
        int alpha = 255 - (white.r - black.r);
        EXPECT_NEAR(alpha, 255 * canvas[3] * (1 - a), 2);
        EXPECT_TRUE(near(black,
                         {static_cast<uint8_t>(std::lround(255 * canvas[0] * (1 - a))),
                          static_cast<uint8_t>(std::lround(255 * canvas[1] * (1 - a))),
                          static_cast<uint8_t>(std::lround(255 * canvas[2] * (1 - a))), 255},
                         2));
        // Outside the stamp the canvas is untouched.
        EXPECT_TRUE(near(overBlack.at(384 - 28, 512 - 28), {204, 153, 102, 255}, 1));
        if (c.texelAlpha == 128 && c.opacity == 150) keep(overWhite, "blending-erase.png");
    }
}

TEST_F(Blending, SqueezedLayerLeavesTheBottomOfTheScreenEmpty)
{
    // The banner squeeze: scale y 0.85 about the layer's top edge.
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    layer->setAnchorPoint({0.5f, 1.0f});
    layer->setScaleY(0.85f);
    layer->addChild(fullCanvas("red.png", {220, 30, 30, 255}));
    scene->addChild(layer);
    Image img = frame(scene);
    keep(img, "blending-squeeze.png");
    const int edge = static_cast<int>(1024 * 0.15);  // 153.6
    for (int x : {0, 200, 384, 767}) {
        SCOPED_TRACE(x);
        for (int y : {0, 50, 100, edge - 1}) EXPECT_TRUE(near(img.at(x, y), {0, 0, 0, 255}, 0)) << "y " << y;
        for (int y : {edge + 2, 400, 800, 1023}) EXPECT_TRUE(near(img.at(x, y), {220, 30, 30, 255}, 0)) << "y " << y;
    }
}
