// Read along on the story reader, with the built narrations' timing files: the
// marked word drawn dark on its soft highlight, and what a mark moving costs a
// frame drawn only where it changed.
#include <algorithm>
#include <cmath>
#include <map>

#include "RenderKit.h"
#include "activities/reading/Level1.h"
#include "app/GameApp.h"
#include "engine/backends/headless/Headless.h"
#include "engine/core/FrameDamage.h"
#include "support/Scenario.h"

namespace {

using lum::Color4;
using scenario::timingOf;

lum::Node* findSprite(lum::Node* n, const std::string& file)
{
    if (!n) return nullptr;
    if (std::string(n->typeName()) == "Sprite" && n->dumpContent() == file) return n;
    for (lum::Node* c : n->children())
        if (lum::Node* f = findSprite(c, file)) return f;
    return nullptr;
}

double luminance(Color4 c)
{
    auto lin = [](int v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(Color4 a, Color4 b)
{
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ReadAlong : public rendertest::RenderTest {
protected:
    lumora::GameApp app_;  // the screens' shared state, fresh for each test
    void SetUp() override
    {
        RenderTest::SetUp();
        lum::Settings::get().open("");
        lum::Director::get().setAssetRoot(LUMORA_ASSETS_DIR);
    }
    lum::Scene* start()
    {
        lum::Scene* scene = lumora::Level1::createScene();
        lum::Director::get().runWithScene(scene);
        return scene;
    }
    // Runs frames until `seconds` after the screen was made (the first narration
    // starts half a second in).
    void runUntil(double seconds)
    {
        while (frames_ < std::lround(seconds * 60)) {
            lum::Director::get().mainLoop(1.0 / 60);
            ++frames_;
        }
    }
    long frames_ = 0;
};

constexpr double kFirstNarration = 0.5;

}  // namespace

TEST_F(ReadAlong, TheMarkedWordReadsDarkOnItsSoftHighlight)
{
    auto timing = timingOf("Story_1.words");
    ASSERT_GE(timing.size(), 2u);
    ASSERT_GT(timing[1].size(), 8u);
    // The middle of the eighth word of page 1 ("there", in the first line).
    auto [a, b] = timing[1][7];
    lum::Scene* scene = start();
    runUntil(kFirstNarration + (a + b) / 2);
    const lum::Node* mark = findSprite(scene, "Level1_Mark.png");
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->tag(), 7);

    rendertest::Image img = frame();
    keep(img, "read-along-mark.png");
    lum::Rect box = mark->boundingBox();
    // The highlight's own colour is the commonest inside it; the word's ink the darkest.
    std::map<uint32_t, int> seen;
    Color4 ink{255, 255, 255, 255};
    int x0 = static_cast<int>(box.minX()) + 4, x1 = static_cast<int>(box.maxX()) - 4;
    int y0 = img.height - static_cast<int>(box.maxY()) + 4, y1 = img.height - static_cast<int>(box.minY()) - 4;
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            Color4 c{p[0], p[1], p[2], 255};
            ++seen[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
            if (luminance(c) < luminance(ink)) ink = c;
        }
    auto common = std::max_element(seen.begin(), seen.end(), [](auto& x, auto& y) { return x.second < y.second; });
    Color4 light{uint8_t(common->first >> 16), uint8_t(common->first >> 8), uint8_t(common->first), 255};
    SCOPED_TRACE(::testing::Message() << "highlight " << light << ", ink " << ink);
    EXPECT_GE(contrast(light, ink), 4.5);
    // A warm highlight, not the cream page: more red than blue by a clear step.
    EXPECT_GT(light.r - light.b, 60);
    // The words beside it stand on the page, unmarked.
    const uint8_t* beside = &img.rgba[(static_cast<size_t>(y0) * img.width + x1 + 60) * 4];
    EXPECT_LT(std::abs(int(beside[0]) - int(beside[2])), 40);
}

namespace {

// Hands every call to the headless renderer and keeps the quads of each window frame.
class RecordingRenderer : public lum::Renderer {
public:
    RecordingRenderer() : inner_(lum::headless::createNullRenderer()) {}
    void useFiles(std::shared_ptr<lum::FileSystem> f) override { inner_->useFiles(std::move(f)); }
    lum::TextureInfo loadTexture(const std::string& path, lum::ImageFailure& failure) override
    {
        return inner_->loadTexture(path, failure);
    }
    lum::TextureInfo createTexture(int w, int h, const uint8_t* rgba) override
    {
        return inner_->createTexture(w, h, rgba);
    }
    void destroyTexture(const lum::TextureInfo& t) override { inner_->destroyTexture(t); }
    lum::TextureInfo createRenderTarget(int w, int h) override { return inner_->createRenderTarget(w, h); }
    void destroyRenderTarget(const lum::TextureInfo& t) override { inner_->destroyRenderTarget(t); }
    void beginTarget(const lum::TextureInfo& t, bool clear, Color4 c) override
    {
        inTarget_ = true;
        inner_->beginTarget(t, clear, c);
    }
    void endTarget() override
    {
        inTarget_ = false;
        inner_->endTarget();
    }
    void beginFrame(Color4 c) override
    {
        last_ = std::move(now_);
        now_.clear();
        inner_->beginFrame(c);
    }
    void drawQuad(const lum::TextureInfo& t, const lum::Quad& q, lum::BlendFunc blend) override
    {
        if (!inTarget_) now_.push_back({t.id, 0, blend, q});
        inner_->drawQuad(t, q, blend);
    }
    void drawRect(const lum::Rect& r, Color4 c) override { inner_->drawRect(r, c); }
    void endFrame() override { inner_->endFrame(); }
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) override { return inner_->readPixels(rgba, w, h); }
    lum::RenderStats stats() const override { return inner_->stats(); }
    bool drawsPixels() const override { return true; }  // so the director draws every frame into it

    // What the last frame changed from the one before, in pixels of the canvas.
    lum::Damage damage() const
    {
        lum::Damage d;
        lum::addChanges(last_, now_, lum::kDesignSize, static_cast<int>(lum::kDesignSize.width),
                        static_cast<int>(lum::kDesignSize.height), d);
        return d;
    }

private:
    std::unique_ptr<lum::Renderer> inner_;
    bool inTarget_ = false;
    std::vector<lum::DrawnQuad> last_, now_;
};

}  // namespace

TEST_F(ReadAlong, AMarkMovingDamagesASmallBoxNotTheFrame)
{
    lum::Director& d = lum::Director::get();
    d.reset();
    lum::Backends backends;
    auto recorder = std::make_unique<RecordingRenderer>();
    RecordingRenderer* rec = recorder.get();
    backends.renderer = std::move(recorder);
    backends.text = lum::sdl::createTextRasterizer();
    d.setBackends(std::move(backends));
    d.setAssetRoot(LUMORA_ASSETS_DIR);

    auto timing = timingOf("Story_1.words");
    ASSERT_GE(timing.size(), 2u);
    const auto& words = timing[1];
    ASSERT_GT(words.size(), 12u);
    lum::Scene* scene = start();
    const lum::Node* mark = findSprite(scene, "Level1_Mark.png");
    ASSERT_NE(mark, nullptr);
    const long long frame = static_cast<long long>(lum::kDesignSize.width * lum::kDesignSize.height);
    const lum::PixelBox page{40, 100, 728, 760};  // the page's paper, text and all
    // Frame by frame through the first dozen words of page 1: each move of the
    // mark changes a box about two words wide, and frames between moves change nothing.
    runUntil(kFirstNarration + words[0].first + 0.05);
    int moves = 0, still = 0, last = mark->tag();
    while (frames_ < std::lround((kFirstNarration + words[11].second) * 60)) {
        runUntil((frames_ + 1) / 60.0);
        lum::Damage dmg = rec->damage();
        // Only the boxes over the page count: the settings panel's button has
        // an attention animation of its own in the top corner.
        long long onPage = 0;
        for (const lum::PixelBox& box : dmg.boxes())
            if (box.intersects(page)) {
                onPage += box.area();
                if (mark->tag() != last) {
                    EXPECT_LE(box.y1 - box.y0, 48) << "one line high";
                }
            }
        if (mark->tag() != last) {
            ++moves;
            SCOPED_TRACE("onto word " + std::to_string(mark->tag()));
            EXPECT_GT(onPage, 0);
            EXPECT_LT(onPage, frame / 60);  // about two words' boxes, under 1.7 % of the frame
        } else if (onPage == 0) {
            ++still;
        }
        last = mark->tag();
    }
    EXPECT_GE(moves, 10);
    EXPECT_GT(still, moves);
}
