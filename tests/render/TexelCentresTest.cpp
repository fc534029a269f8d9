// Quads whose pixel centres fall on texel centres are sampled nearest, and
// pictures of one colour at any size: which quads those are, and that a frame
// comes out as linear filtering draws it.
// A background is drawn only where later opaque pixels leave it showing.
// Quads that blend to nothing are left out, and only those; so are quads
// wholly beside the canvas.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "RenderKit.h"
#include "engine/render/TexelCentres.h"

using namespace lum;
using rendertest::Image;

namespace {

// An upright quad over the whole of `t` with its bottom-left corner at (x, y),
// w x h units; flipped left to right when asked.
Quad upright(const TextureInfo& t, float x, float y, float w, float h, bool flipX = false)
{
    const float ul = flipX ? t.u1 : t.u0, ur = flipX ? t.u0 : t.u1;
    Quad q;
    q.v[0] = {x, y, ul, t.v1};
    q.v[1] = {x + w, y, ur, t.v1};
    q.v[2] = {x, y + h, ul, t.v0};
    q.v[3] = {x + w, y + h, ur, t.v0};
    q.color = {255, 255, 255, 255};
    return q;
}

// A 20 x 10 picture at texel (101, 51) of a 1024-texel atlas page.
TextureInfo atlasRegion()
{
    TextureInfo t;
    t.id = 2;
    t.width = 20;
    t.height = 10;
    t.u0 = 101 / 1024.0f;
    t.u1 = 121 / 1024.0f;
    t.v0 = 51 / 1024.0f;
    t.v1 = 61 / 1024.0f;
    return t;
}

class TexelCentres : public rendertest::RenderTest {};

}  // namespace

TEST(TexelCentresTest, OnlyUprightQuadsOneTexelToAPixelAtWholeTexelOffsets)
{
    TextureInfo picture;
    picture.id = 1;
    picture.width = 64;
    picture.height = 32;
    const TextureInfo region = atlasRegion();
    Quad sideways = upright(picture, 10, 20, 64, 32);
    sideways.v[1] = {10, 20 + 64, picture.u1, picture.v1};  // turned a right angle: u runs up the screen
    sideways.v[2] = {10 - 32, 20, picture.u0, picture.v0};
    sideways.v[3] = {10 - 32, 20 + 64, picture.u1, picture.v0};
    struct Case {
        const char* what;
        TextureInfo t;
        Quad q;
        float pixelsPerUnit;
        bool onCentres;
    };
    const Case cases[] = {
        {"at whole pixels", picture, upright(picture, 10, 20, 64, 32), 1, true},
        {"flipped", picture, upright(picture, 10, 20, 64, 32, true), 1, true},
        {"a hair off whole pixels", picture, upright(picture, 10 + 1 / 4096.0f, 20, 64, 32), 1, true},
        {"half a pixel across", picture, upright(picture, 10.5f, 20, 64, 32), 1, false},
        {"half a pixel up", picture, upright(picture, 10, 20.5f, 64, 32), 1, false},
        {"a pixel wider", picture, upright(picture, 10, 20, 65, 32), 1, false},
        {"at half size", picture, upright(picture, 10, 20, 32, 16), 1, false},
        {"turned a right angle", picture, sideways, 1, false},
        {"two pixels a unit", picture, upright(picture, 5, 10, 32, 16), 2, true},
        {"two pixels a unit, a quarter unit across", picture, upright(picture, 5.25f, 10, 32, 16), 2, false},
        {"an atlas picture at whole pixels", region, upright(region, 7, 9, 20, 10), 1, true},
        {"an atlas picture half a pixel across", region, upright(region, 7.5f, 9, 20, 10), 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(onTexelCentres(c.t, c.q, c.pixelsPerUnit, c.pixelsPerUnit), c.onCentres) << c.what;
}

// Every texel unlike its neighbours, so a sample half a texel off shows.
TEST_F(TexelCentres, AFrameSampledNearestOnTexelCentresIsTheFrameSampledLinearly)
{
    writeImage("bg.png", 64, 64, [](int x, int y) -> Color4 {
        return {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90, 255};
    });
    writeImage("speckle.png", 60, 40, [](int x, int y) -> Color4 {
        const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
        return {static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h >> 16),
                static_cast<uint8_t>(128 + (h >> 25))};
    });
    writeImage("plain.png", 100, 100, [](int, int) -> Color4 { return {200, 120, 40, 150}; });
    writeImage("panel.png", 320, 288, [](int x, int y) -> Color4 {
        const int edge = std::min({x, y, 319 - x, 287 - y});
        return {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5), 77,
                static_cast<uint8_t>(std::clamp(edge * 12, 0, 255))};
    });
    struct Case {
        const char* what;
        Vec2 at;  // the centre: whole pixels put an even-sized picture's corners on whole pixels
        float scaleX, scaleY;
        bool flipY;
        uint8_t opacity;
    };
    const Case cases[] = {
        {"at whole pixels", {200, 300}, 1, 1, false, 255},
        {"flipped and faded", {201, 333}, 1, 1, true, 140},
        {"half a pixel off", {200.5f, 300.5f}, 1, 1, false, 255},
        {"magnified", {400, 600}, 2, 2, false, 255},
        {"mirrored", {300, 200}, -1, 1, false, 255},
    };
    Image frames[2];
    for (bool nearest : {false, true}) {
        useRenderer({.nearestOnTexelCentres = nearest});
        Scene* scene = Scene::create();
        Sprite* bg = Sprite::create("bg.png");
        bg->setPosition(384, 512);
        bg->setScale(768.0f / 64, 1024.0f / 64);
        scene->addChild(bg);
        for (const Case& c : cases) {
            Sprite* s = Sprite::create("speckle.png");
            s->setPosition(c.at);
            s->setScale(c.scaleX, c.scaleY);
            s->setFlippedY(c.flipY);
            s->setOpacity(c.opacity);
            scene->addChild(s);
        }
        // One colour throughout: sampled nearest at any size, turned or not.
        for (auto [at, scale, turn] :
             {std::tuple{Vec2{120.3f, 700.6f}, 0.64f, 0.0f}, std::tuple{Vec2{500.5f, 120.25f}, 1.7f, 33.0f}}) {
            Sprite* plain = Sprite::create("plain.png");
            plain->setPosition(at);
            plain->setScale(scale, scale);
            plain->setRotation(turn);
            scene->addChild(plain);
        }
        // A large panel, opaque inside a soft clear margin, tinted and faded:
        // its opaque tiles go unblended at full opacity.
        for (auto [at, opacity] : {std::pair{Vec2{300, 640}, uint8_t{255}}, std::pair{Vec2{520, 420}, uint8_t{140}}}) {
            Sprite* panel = Sprite::create("panel.png");
            panel->setPosition(at);
            panel->setColor({255, 200, 120});
            panel->setOpacity(opacity);
            scene->addChild(panel);
        }
        // A canvas shown one texel to a pixel, as the colouring screen shows its own.
        RenderTarget* canvas = RenderTarget::create(128, 96);
        Sprite* stamp = Sprite::create("speckle.png");
        stamp->setPosition(64, 48);
        stamp->setRotation(17);
        canvas->begin();
        canvas->drawNode(*stamp);
        canvas->end();
        canvas->setPosition(600, 850);
        scene->addChild(canvas);
        frames[nearest] = frame(scene);
        keep(frames[nearest], "texel-centres.png");
    }
    int worst = 0;
    for (size_t i = 0; i < frames[0].rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(frames[0].rgba[i]) - int(frames[1].rgba[i])));
    EXPECT_LE(worst, 1);
}

// A frame whose background is partly covered: by an opaque picture, and by
// a panel's opaque ring (its middle clear, its edge soft), with a faded sprite
// between them and the background, and one on top.
TEST_F(TexelCentres, ABackgroundDrawnAroundWhatCoversItIsTheFrameDrawnWhole)
{
    writeImage("bg.png", 768, 1024, [](int x, int y) -> Color4 {
        return {static_cast<uint8_t>(x / 3), static_cast<uint8_t>(y / 4), static_cast<uint8_t>((x ^ y) & 255), 255};
    });
    writeImage("panel.png", 600, 640, [](int x, int y) -> Color4 {
        const int edge = std::min({x, y, 599 - x, 639 - y});
        if (edge < 3) return {250, 240, 200, static_cast<uint8_t>(60 + 80 * edge)};  // a soft rim
        if (edge < 150) return {250, 240, 200, 255};
        return {0, 0, 0, 0};
    });
    writeImage("photo.png", 120, 90, [](int x, int y) -> Color4 {
        return {static_cast<uint8_t>(x * 2), 200, static_cast<uint8_t>(y * 2), 255};
    });
    writeImage("speckle.png", 60, 40, [](int x, int y) -> Color4 {
        const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
        return {static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h >> 16), 200};
    });
    struct Layer {
        const char* file;
        Vec2 at;
        uint8_t opacity;
    };
    const Layer layers[] = {
        {"bg.png", {384, 512}, 255},      {"speckle.png", {150.5f, 400.5f}, 160},  // under the panel's ring
        {"panel.png", {380, 450}, 255},   {"photo.png", {600, 800}, 255},
        {"photo.png", {100, 100}, 254},  // not fully opaque: covers nothing
        {"speckle.png", {620, 780}, 255},
    };
    Image frames[2];
    int quads[2] = {};
    for (bool shortcuts : {false, true}) {
        useRenderer({.nearestOnTexelCentres = shortcuts});
        Scene* scene = Scene::create();
        for (const Layer& l : layers) {
            Sprite* s = Sprite::create(l.file);
            s->setPosition(l.at);
            s->setOpacity(l.opacity);
            scene->addChild(s);
        }
        frames[shortcuts] = frame(scene);
        quads[shortcuts] = Director::get().renderer().stats().quads;
        keep(frames[shortcuts], "covered-background.png");
    }
    int worst = 0;
    for (size_t i = 0; i < frames[0].rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(frames[0].rgba[i]) - int(frames[1].rgba[i])));
    EXPECT_LE(worst, 1);
    EXPECT_GT(quads[1], quads[0]) << "the background went out whole: nothing was cut";
}

// Left out only where the blend keeps every pixel: a premultiplied picture
// adds its colour whatever its opacity.
TEST_F(TexelCentres, AQuadOfNoOpacityIsLeftOutOnlyWhereItsBlendChangesNothing)
{
    writeSolid("dot.png", 32, 32, {200, 100, 50, 255});
    struct Case {
        const char* what;
        BlendFunc blend;
        bool changes;
    };
    const Case cases[] = {
        {"normal", kBlendNormal, false},
        {"additive", {blend::kSrcAlpha, blend::kOne}, false},
        {"erasing", kBlendErase, false},
        {"premultiplied", kBlendPremultiplied, true},
    };
    auto scene = [this](const BlendFunc* blend) {
        Scene* s = Scene::create();
        s->addChild(fullCanvas("bg.png", {40, 80, 120, 255}));
        if (blend) {
            Sprite* dot = Sprite::create("dot.png");
            dot->setPosition(100.3f, 100.6f);
            dot->setOpacity(0);
            dot->setBlendFunc(*blend);
            s->addChild(dot);
        }
        return s;
    };
    const Image bare = frame(scene(nullptr));
    for (const Case& c : cases) {
        const Image drawn = frame(scene(&c.blend));
        EXPECT_EQ(drawn.at(100, 100) == bare.at(100, 100), !c.changes) << c.what;
        EXPECT_EQ(drawn.rgba == bare.rgba, !c.changes) << c.what;
    }
}

// Beside the canvas up to its very edge, a picture reaches no pixel and is
// not sent; one that reaches just over a pixel centre is drawn there.
TEST_F(TexelCentres, AQuadWhollyBesideTheCanvasIsLeftOutAndOnlyThat)
{
    writeSolid("tile.png", 10, 10, {220, 30, 30, 255});
    // Centres of a 10 x 10 picture: touching each edge from outside, then 0.6
    // over it (past the centres of the edge's pixels).
    const Vec2 beside[] = {{-5, 300}, {773, 300}, {300, -5}, {300, 1029}};
    const Vec2 reaching[] = {{-4.4f, 600}, {772.4f, 600}, {600, -4.4f}, {600, 1028.4f}};
    auto scene = [this](std::initializer_list<const Vec2*> groups) {
        Scene* s = Scene::create();
        s->addChild(fullCanvas("bg.png", {40, 80, 120, 255}));
        for (const Vec2* at : groups)
            for (int i = 0; i < 4; ++i) {
                Sprite* t = Sprite::create("tile.png");
                t->setPosition(at[i]);
                s->addChild(t);
            }
        return s;
    };
    const Image bare = frame(scene({}));
    const int bareQuads = Director::get().renderer().stats().quads;
    EXPECT_EQ(frame(scene({beside})).rgba, bare.rgba);
    EXPECT_EQ(Director::get().renderer().stats().quads, bareQuads);

    const Image reached = frame(scene({beside, reaching}));
    EXPECT_EQ(Director::get().renderer().stats().quads, bareQuads + 4);
    const Color4 red{220, 30, 30, 255};
    EXPECT_TRUE(rendertest::near(reached.at(0, 600), red, 1));
    EXPECT_TRUE(rendertest::near(reached.at(767, 600), red, 1));
    EXPECT_TRUE(rendertest::near(reached.at(600, 0), red, 1));
    EXPECT_TRUE(rendertest::near(reached.at(600, 1023), red, 1));
    EXPECT_EQ(reached.at(1, 600), bare.at(1, 600));
}
