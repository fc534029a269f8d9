// Large pictures with transparent areas and render targets are drawn as their
// inked tiles only, smaller pictures and labels as the box of their ink: the
// frame must come out as the whole quads would draw it, under every transform
// and blend a screen uses.
#include <cmath>

#include "RenderKit.h"

using namespace lum;
using rendertest::Image;

namespace {

// Fixture for tests that render one scene twice, with skipBlankTiles off and then on, and compare
// the two frames channel by channel. The frame with whole quads is the reference, so no expected
// pixels are written down. A test first writes its pictures, then calls compare(), and may read
// the counts kept in the fields afterwards.
class BlankTiles : public rendertest::RenderTest {
protected:
    // The same scene through both renderers; `build` makes it from the asset
    // folder. Returns the largest channel difference and keeps both quad counts.
    int compare(const std::function<Scene*()>& build, const std::string& shot)
    {
        // The renderer is switched before build() runs, and build() runs again for the second
        // frame, so each scene is made and painted under the renderer that draws it. The stats
        // have to be read before the next useRenderer() call, or they would no longer describe
        // this frame.
        useRenderer({.skipBlankTiles = false});
        Image whole = frame(build());
        quadsWhole_ = Director::get().renderer().stats().quads;
        overdrawWhole_ = Director::get().renderer().stats().overdraw;
        useRenderer({.skipBlankTiles = true});
        Image tiled = frame(build());
        quadsTiled_ = Director::get().renderer().stats().quads;
        overdrawTiled_ = Director::get().renderer().stats().overdraw;
        keep(tiled, shot);
        int worst = 0;
        // Compares all four channels by position, so both frames must have the same size. The
        // result is the worst single difference, 0 for identical frames and 255 at most; one wrong
        // pixel is enough to raise it.
        for (size_t i = 0; i < whole.rgba.size(); ++i)
            worst = std::max(worst, std::abs(int(whole.rgba[i]) - int(tiled.rgba[i])));
        return worst;
    }

    // A frame picture: an opaque border, a soft ring, lone texels on the edges
    // of otherwise clear 32-texel tiles (filtering carries them into the next
    // tile), and clear texels that still carry colour (straight alpha keeps any
    // colour at alpha 0).
    void writeFramePicture(const std::string& name)
    {
        writeImage(name, 400, 300, [](int x, int y) -> Color4 {
            if (x < 20 || y < 20 || x >= 380 || y >= 280) return {200, 120, 40, 255};
            double d = std::hypot(x - 250.5, y - 140.5);
            // The ring's alpha falls off from its middle: 255 at d = 55, and just above 255 - 5 *
            // 45 = 30 towards d = 50 and d = 60, so the value stays within a byte.
            if (d > 50 && d < 60) return {20, 40, 220, static_cast<uint8_t>(255 - std::abs(d - 55) * 45)};
            // Columns 96 and 127 are the first and last of the tile spanning 96 to 127, and row
            // 159 is the last of the one spanning 128 to 159. All three texels lie well outside
            // the ring and the border, so a tile dropped next to them would lose the filtered
            // edge.
            if ((x == 96 && y == 100) || (x == 127 && y == 200) || (x == 150 && y == 159)) return {0, 0, 0, 255};
            return {255, 0, 255, 0};
        });
    }

    // These describe the latest compare() call only; the next call overwrites them.
    int quadsWhole_ = 0, quadsTiled_ = 0;
    double overdrawWhole_ = 0, overdrawTiled_ = 0;
};

Sprite* background()
{
    Sprite* s = Sprite::create("bg.png");
    s->setPosition(384, 512);
    // 64 texels scaled by 12 and 16 give 768 by 1024, the whole canvas.
    s->setScale(768.0f / 64, 1024.0f / 64);
    return s;
}

}  // namespace

TEST_F(BlankTiles, PictureWithClearAreasDrawsAsTheWholeQuad)
{
    writeImage("bg.png", 64, 64, [](int x, int y) -> Color4 {
        return {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90, 255};
    });
    writeFramePicture("frame.png");
    struct Case {
        const char* what;
        float rotation, scaleX, scaleY;
        bool flipX, flipY;
        Color3 tint;
        uint8_t opacity;
        BlendFunc blend;
    };
    // Blends where alpha 0 leaves the destination alone may skip the clear tiles. Premultiplied
    // blending adds the source colour whatever its alpha, so the clear magenta texels would show
    // and must still be drawn.
    const Case cases[] = {
        {"as it is", 0, 1, 1, false, false, {255, 255, 255}, 255, kBlendNormal},
        {"turned and shrunk", 33, 0.77f, 0.77f, false, false, {255, 255, 255}, 255, kBlendNormal},
        {"flipped and magnified", 0, 1.6f, 1.3f, true, true, {255, 255, 255}, 255, kBlendNormal},
        {"tinted and faded", -12, 1, 0.9f, false, false, {90, 255, 160}, 180, kBlendNormal},
        {"additive", 90, 1, 1, false, false, {255, 255, 255}, 255, {blend::kSrcAlpha, blend::kOne}},
        {"erasing colour", 0, 1, 1, false, false, {255, 255, 255}, 200, kBlendErase},
        {"premultiplied (clear texels count)", 0, 1, 1, false, false, {255, 255, 255}, 255, kBlendPremultiplied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int worst = compare(
            [&] {
                Scene* scene = Scene::create();
                scene->addChild(background());
                Sprite* s = Sprite::create("frame.png");
                // The fractional position puts texels off the pixel grid, so filtering mixes
                // neighbours across tile edges even in the unrotated cases.
                s->setPosition(390.3f, 517.6f);
                s->setRotation(c.rotation);
                s->setScale(c.scaleX, c.scaleY);
                s->setFlippedX(c.flipX);
                s->setFlippedY(c.flipY);
                s->setColor(c.tint);
                s->setOpacity(c.opacity);
                s->setBlendFunc(c.blend);
                scene->addChild(s);
                return scene;
            },
            "blank-tiles-picture.png");
        EXPECT_LE(worst, 1);
    }
    // The normal blend did skip: the picture went out as several quads.
    compare(
        [&] {
            Scene* scene = Scene::create();
            Sprite* s = Sprite::create("frame.png");
            s->setPosition(384, 512);
            scene->addChild(s);
            return scene;
        },
        "blank-tiles-picture.png");
    // Equal frames alone would also pass if nothing were ever skipped. This scene holds just the
    // one sprite, so the higher quad count can come only from splitting it.
    EXPECT_GT(quadsTiled_, quadsWhole_);
}

// A button-sized picture with clear margins (a soft dot, a lone texel by the
// margin that filtering spreads) and a label were drawn whole: now only the
// box holding their ink is shaded, where the blend leaves the rest as it is.
TEST_F(BlankTiles, PictureDrawnWholeDrawsAsTheWholeQuad)
{
    writeImage("bg.png", 64, 64, [](int x, int y) -> Color4 {
        return {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90, 255};
    });
    // The dot inks columns 36 to 85 and rows 16 to 65. The lone texel at column 21 widens the ink
    // box to 65 by 50 texels out of 120 by 80, before any margin for filtering.
    writeImage("button.png", 120, 80, [](int x, int y) -> Color4 {
        if (x == 21 && y == 60) return {10, 20, 30, 255};
        const double d = std::hypot(x - 60.5, y - 40.5);
        if (d < 25) return {240, 200, 30, static_cast<uint8_t>(255 - d * 8)};
        return {255, 0, 255, 0};
    });
    linkFont("font.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    struct Case {
        const char* what;
        float x, y, rotation, scale;
        bool flip;
        uint8_t opacity;
        BlendFunc blend;
        bool less;  // fewer pixels shaded
    };
    const Case cases[] = {
        {"as it is", 200, 300, 0, 1, false, 255, kBlendNormal, true},
        {"between pixels, magnified and flipped", 200.5f, 300.25f, 0, 1.7f, true, 255, kBlendNormal, true},
        {"shrunk and faded", 310.3f, 517.6f, 0, 0.6f, false, 120, kBlendNormal, true},
        {"turned a right angle", 200, 300, 90, 1.2f, false, 255, kBlendNormal, true},
        {"tilted: drawn whole", 200, 300, 21, 1, false, 255, kBlendNormal, false},
        {"additive", 200, 300, 0, 1, false, 255, {blend::kSrcAlpha, blend::kOne}, true},
        {"erasing", 200, 300, 0, 1, false, 200, kBlendErase, true},
        {"premultiplied: clear texels count", 200, 300, 0, 1, false, 255, kBlendPremultiplied, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int worst = compare(
            [&] {
                Scene* scene = Scene::create();
                scene->addChild(background());
                Sprite* button = Sprite::create("button.png");
                button->setFlippedX(c.flip);
                button->setBlendFunc(c.blend);
                // A label has no blend of its own: it stands in for normal blending.
                Label* label = c.blend == kBlendNormal ? Label::create("Hello", "font.ttf", 60) : nullptr;
                // The label is null for the other blends. In the premultiplied case it would still
                // shrink to its own ink and break the check for equal overdraw. It sits 300 above
                // the button so the two stay apart.
                for (Node* n : {static_cast<Node*>(button), static_cast<Node*>(label)}) {
                    if (!n) continue;
                    n->setPosition(c.x, n == label ? c.y + 300 : c.y);
                    n->setRotation(c.rotation);
                    n->setScale(c.scale);
                    n->setOpacity(c.opacity);
                    scene->addChild(n);
                }
                return scene;
            },
            "blank-tiles-button.png");
        EXPECT_LE(worst, 1);
        // The margin keeps a tiny numeric difference from counting as a saving. The cases without
        // one must match the whole quad's overdraw, which shows that the renderer fell back to
        // drawing everything.
        if (c.less) EXPECT_LT(overdrawTiled_, overdrawWhole_ - 0.003);
        else EXPECT_DOUBLE_EQ(overdrawTiled_, overdrawWhole_);
    }
}

// Paints a render target in a different way per case, then shows it enlarged over a gradient. Any
// painted area wrongly taken for blank would let the background through and push the difference
// above 1.
TEST_F(BlankTiles, RenderTargetShowsWhatWasDrawnSinceItsLastClear)
{
    writeImage("bg.png", 64, 64, [](int x, int y) -> Color4 {
        return {static_cast<uint8_t>(x * 4), 90, static_cast<uint8_t>(y * 4), 255};
    });
    writeImage("dot.png", 32, 32, [](int x, int y) -> Color4 {
        // Distances run from texel centres, giving alpha 244 at the four middle texels. In the
        // corners d is about 21.9, so 1 - d / 16 is negative and has to be clamped before the cast
        // to a byte.
        double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
        return {255, 255, 255, static_cast<uint8_t>(std::lround(255 * std::max(0.0, 1 - d / 16)))};
    });
    struct Case {
        const char* what;
        std::function<void(RenderTarget&, Sprite&)> draw;
        float rotation;
    };
    // Stamps the dot 101 times, both ends included. From (40, 40) to (300, 200) the steps are
    // about 3 units, far less than the 32 unit dot, so the stamps merge into one line. It uses
    // begin() without a clear, so a later stroke works on what is already there.
    auto stroke = [](RenderTarget& t, Sprite& dot, Vec2 from, Vec2 to, BlendFunc blend, Color3 colour) {
        t.begin();
        dot.setBlendFunc(blend);
        dot.setColor(colour);
        dot.setOpacity(150);
        for (int i = 0; i <= 100; ++i) {
            dot.setPosition(from + (to - from) * (i / 100.0f));
            t.drawNode(dot);
        }
        t.end();
    };
    const Case cases[] = {
        {"nothing drawn", [](RenderTarget&, Sprite&) {}, 0},
        {"a stroke",
         [&](RenderTarget& t, Sprite& d) {
             stroke(t, d, {40, 40}, {300, 200}, kBlendNormal, {247, 36, 16});
         },
         0},
        {"a stroke partly erased, shown turned",
         [&](RenderTarget& t, Sprite& d) {
             stroke(t, d, {40, 40}, {300, 200}, kBlendNormal, {33, 117, 173});
             stroke(t, d, {300, 40}, {40, 200}, kBlendErase, {255, 255, 255});
         },
         21},
        {"a stroke reaching past the edges",
         [&](RenderTarget& t, Sprite& d) {
             stroke(t, d, {-20, 120}, {340, 130}, kBlendNormal, {25, 130, 74});
         },
         0},
        {"one stamp far larger than the target",
         [](RenderTarget& t, Sprite& d) {
             d.setPosition({-3e4f, 100});
             // Half the dot becomes 16 * 2e8 = 3.2e9 units, above the int limit of about 2.1e9.
             // The offset of -3e4 is tiny at this scale, so the middle of the dot covers the whole
             // target.
             d.setScale(2e8f);  // corners beyond the range of int
             t.begin();
             t.drawNode(d);
             t.end();
         },
         0},
        {"cleared to a colour, then to nothing, then a stroke",
         [&](RenderTarget& t, Sprite& d) {
             // The second clear must cancel the first, leaving only the stroke's area as ink.
             t.clear(0.2f, 0.5f, 0.1f, 0.6f);
             t.clear(0, 0, 0, 0);
             stroke(t, d, {160, 20}, {160, 220}, kBlendNormal, {255, 190, 0});
         },
         0},
        {"cleared to a colour with no alpha", [&](RenderTarget& t, Sprite&) { t.clear(0.5f, 0.2f, 0.9f, 0.0f); }, 0},
        {"painted with a rectangle after a colour",
         [&](RenderTarget& t, Sprite& d) {
             // The colour fills the whole target, so the parts away from the erasing stroke must
             // be drawn too, not just the area the stroke touched.
             t.beginWithClear(0.3f, 0.3f, 0.8f, 1.0f);
             t.end();
             stroke(t, d, {100, 60}, {220, 180}, kBlendErase, {255, 255, 255});
         },
         -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int worst = compare(
            [&] {
                Scene* scene = Scene::create();
                scene->addChild(background());
                RenderTarget* t = RenderTarget::create(320, 240);
                t->setPosition(384.4f, 512.2f);
                t->setRotation(c.rotation);
                t->setScale(1.7f);
                scene->addChild(t);
                // The dot is never added to the scene, so this Ref is what holds it while the case
                // paints with it.
                Ref<Sprite> dot(Sprite::create("dot.png"));
                c.draw(*t, *dot);
                return scene;
            },
            "blank-tiles-target.png");
        EXPECT_LE(worst, 1);
    }
}
