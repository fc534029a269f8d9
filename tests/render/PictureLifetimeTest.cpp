// Pictures live as long as something uses them: the game's own screens on the
// real GL renderer, from the selection screen into every activity and back,
// with the file cache's keep budget at zero. After each change no picture that
// only the screen left showed is still a texture of the renderer.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "RenderKit.h"
#include "activities/reading/CardPagerContent.h"
#include "activities/reading/Level3Content.h"
#include "app/GameApp.h"
#include "app/ScreenTable.h"
#include "desktop/ForwardingRenderer.h"
#include "engine/backends/image/PngImage.h"
#include "support/Targets.h"

namespace {

// The picture files whose textures the renderer holds now, and how many it
// held as each one began to load.
class LivePictures final : public lumora::desktop::ForwardingRenderer {
public:
    LivePictures(std::unique_ptr<lum::Renderer> inner, std::map<uint32_t, std::string>* live,
                 std::map<std::string, size_t>* liveAtLoad)
        : ForwardingRenderer(std::move(inner)), live_(live), liveAtLoad_(liveAtLoad)
    {}
    lum::TextureInfo loadTexture(const std::string& path, lum::ImageFailure& f) override
    {
        const std::string file = path.substr(path.rfind('/') + 1);
        (*liveAtLoad_)[file] = live_->size();
        lum::TextureInfo t = inner_->loadTexture(path, f);
        if (t) (*live_)[t.id] = file;
        return t;
    }
    void destroyTexture(const lum::TextureInfo& t) override
    {
        live_->erase(t.id);
        inner_->destroyTexture(t);
    }

private:
    std::map<uint32_t, std::string>* live_;
    std::map<std::string, size_t>* liveAtLoad_;
};

// The picture files the nodes of a tree show (hidden ones too).
void picturesOf(lum::Node& n, std::set<std::string>& out)
{
    if (dynamic_cast<lum::Sprite*>(&n) || dynamic_cast<lum::ProgressBar*>(&n))
        if (!n.dumpContent().empty()) out.insert(n.dumpContent());
    for (lum::Node* c : n.children()) picturesOf(*c, out);
}

class PictureLifetime : public rendertest::RenderTest {
protected:
    lumora::GameApp app_;  // the screens' shared state, fresh for each test
    void SetUp() override
    {
        RenderTest::SetUp();
        lum::Settings::get().open("");
        lum::Director& d = lum::Director::get();
        lum::Backends b;
        b.renderer =
            std::make_unique<LivePictures>(rendertest::offscreenWindow().createRenderer(), &live_, &liveAtLoad_);
        b.text = lum::sdl::createTextRasterizer();
        d.setBackends(std::move(b));
        d.setAssetRoot(LUMORA_ASSETS_DIR);
    }

    // The screen `name` in place of the running one, a few frames drawn.
    void show(const std::string& name)
    {
        lum::Director& d = lum::Director::get();
        d.replaceScene(lumora::screenByName(name));
        for (int i = 0; i < 3; ++i) d.mainLoop(1.0 / 60);
        ASSERT_EQ(d.runningScene()->screenClass(), name);
    }

    std::set<std::string> livePictures() const
    {
        std::set<std::string> out;
        for (const auto& [id, file] : live_) out.insert(file);
        return out;
    }

    std::map<uint32_t, std::string> live_;
    std::map<std::string, size_t> liveAtLoad_;
};

TEST_F(PictureLifetime, AScreenLeftHoldsNoneOfItsOwnPictures)
{
    lum::Director& d = lum::Director::get();
    d.textures().setKeepBytes(0);
    show("LevelScreen");
    std::vector<std::string> round;
    for (std::string_view a : lumora::kActivities) {
        round.emplace_back(a);
        round.emplace_back("LevelScreen");
    }
    for (const std::string& next : round) {
        std::set<std::string> left;
        picturesOf(*d.runningScene(), left);
        const std::string from = d.runningScene()->screenClass();
        show(next);
        std::set<std::string> shown;
        picturesOf(*d.runningScene(), shown);
        std::set<std::string> own;  // what only the screen left showed
        for (const std::string& f : left)
            if (!shown.count(f)) own.insert(f);
        EXPECT_FALSE(own.empty()) << from << " to " << next;  // every screen has a background of its own
        for (const std::string& f : livePictures()) {
            EXPECT_FALSE(own.count(f)) << f << " of " << from << " is still held on " << next;
            EXPECT_TRUE(shown.count(f) || !left.count(f)) << f;
        }
        for (const std::string& f : own) EXPECT_FALSE(d.textures().holds(f)) << f;
        // What the new screen shows is loaded.
        for (const std::string& f : shown) EXPECT_TRUE(livePictures().count(f) || !d.textures().holds(f)) << f;
    }
}

TEST_F(PictureLifetime, TheKeepBudgetHoldsTheLastScreensPicturesForItsReturn)
{
    lum::Director& d = lum::Director::get();
    show("LevelScreen");
    std::set<std::string> selection;
    picturesOf(*d.runningScene(), selection);
    const std::set<std::string> loaded = livePictures();
    show("Level4");
    // Left, but within the budget: still textures, not loaded again on the way back.
    for (const std::string& f : selection) {
        if (loaded.count(f)) {
            EXPECT_TRUE(d.textures().holds(f)) << f;
        }
    }
    const std::map<uint32_t, std::string> before = live_;
    show("LevelScreen");
    for (const auto& [id, file] : live_) {
        if (loaded.count(file)) {
            EXPECT_TRUE(before.count(id)) << file << " was loaded again";
        }
    }
    // And what is kept beyond the pictures in use stays inside the budget.
    size_t unused = 0;
    std::set<std::string> shown;
    picturesOf(*d.runningScene(), shown);
    for (const auto& [id, file] : live_) {
        (void)id;
        if (!shown.count(file)) ++unused;
    }
    EXPECT_GT(unused, 0u);  // Level4's pictures, for a screen entered again
    d.textures().setKeepBytes(0);
    d.mainLoop(1.0 / 60);
    for (const std::string& f : livePictures()) EXPECT_TRUE(shown.count(f)) << f << " kept past a budget of zero";
}

TEST_F(PictureLifetime, PicturesInUseLeaveTheKeptOnlyWhatFitsUnderTheCeiling)
{
    lum::Director& d = lum::Director::get();
    constexpr size_t kBackground = 768 * 1024 * 4;
    d.textures().setKeepBytes(16 * kBackground);  // the budget alone would keep them all
    d.textures().setCeilingBytes(3 * kBackground);
    auto held = [&](std::initializer_list<const char*> files) {
        std::vector<lum::Ref<lum::Sprite>> out;
        for (const char* f : files) out.emplace_back(lum::Sprite::create(f));
        return out;
    };
    held({"Level1_Bg.png", "Level2_Bg.png", "Level3_Bg.png"});
    d.mainLoop(1.0 / 60);  // none in use: all three fit
    EXPECT_EQ(livePictures(), (std::set<std::string>{"Level1_Bg.png", "Level2_Bg.png", "Level3_Bg.png"}));

    // A new picture makes room at once, before the frame ends: the least
    // recently used goes, and before the new one is decoded, so that no
    // moment holds four.
    auto inUse = held({"Level4_Bg.png"});
    EXPECT_EQ(livePictures(), (std::set<std::string>{"Level2_Bg.png", "Level3_Bg.png", "Level4_Bg.png"}));
    EXPECT_EQ(liveAtLoad_.at("Level4_Bg.png"), 2u);
    auto more = held({"Level5_Bg.png", "Level6_Bg.png"});
    EXPECT_EQ(livePictures(), (std::set<std::string>{"Level4_Bg.png", "Level5_Bg.png", "Level6_Bg.png"}));
    EXPECT_EQ(liveAtLoad_.at("Level5_Bg.png"), 2u);
    EXPECT_EQ(liveAtLoad_.at("Level6_Bg.png"), 2u);

    // In use past the ceiling: they stay, and nothing besides them.
    auto past = held({"Level7_Bg.png"});
    d.mainLoop(1.0 / 60);
    EXPECT_EQ(livePictures().size(), 4u);
    EXPECT_TRUE(d.textures().holds("Level7_Bg.png"));

    // Let go: the most recent ones that fit stay for a return.
    more.clear();
    past.clear();
    inUse.clear();
    d.mainLoop(1.0 / 60);
    EXPECT_EQ(livePictures(), (std::set<std::string>{"Level4_Bg.png", "Level6_Bg.png", "Level7_Bg.png"}));
}

// The learning cards lie on a strip of pages, most of them off the canvas:
// those that reach into it hold their pictures in every frame of a page's
// slide; those within a page of it take theirs ahead, one a frame; the others
// hold none, and one that goes out of reach is let go at once, not kept.
TEST_F(PictureLifetime, CardsOffTheCanvasHoldNoPictureUntilTheyComeNear)
{
    lum::Director& d = lum::Director::get();
    d.textures().setKeepBytes(size_t(256) << 20);  // a budget that would keep every card
    show("Level7");
    std::vector<lum::Sprite*> cards;
    std::function<void(lum::Node&)> collect = [&](lum::Node& n) {
        if (auto* s = dynamic_cast<lum::Sprite*>(&n); s && s->file().rfind("Level7_Learn_", 0) == 0) cards.push_back(s);
        for (lum::Node* c : n.children()) collect(*c);
    };
    collect(*d.runningScene());
    ASSERT_GT(cards.size(), 8u);
    const lum::Size canvas = d.winSize();
    constexpr float kPage = 768;  // a page beside the canvas, either way
    // The cards lie straight: two corners give the box on the canvas.
    auto within = [&](const lum::Sprite& s, float margin) {
        const lum::Vec2 a = s.convertToWorldSpace({0, 0});
        const lum::Vec2 b = s.convertToWorldSpace({s.contentSize().width, s.contentSize().height});
        return std::min(a.x, b.x) < canvas.width + margin && std::max(a.x, b.x) > -margin &&
               std::min(a.y, b.y) < canvas.height + margin && std::max(a.y, b.y) > -margin;
    };
    std::set<const lum::Sprite*> heldBefore;
    // One frame's rule; how many cards off the canvas took their pictures in it.
    auto check = [&] {
        int aheadNow = 0;
        std::set<const lum::Sprite*> held;
        for (const lum::Sprite* c : cards) {
            SCOPED_TRACE(c->file());
            if (within(*c, 0)) {
                EXPECT_TRUE(c->holdsPicture());
            }
            if (!within(*c, kPage)) {
                EXPECT_FALSE(c->holdsPicture());
            }
            EXPECT_EQ(livePictures().count(c->file()) == 1, c->holdsPicture());
            if (!c->holdsPicture()) continue;
            held.insert(c);
            if (!within(*c, 0) && !heldBefore.count(c)) ++aheadNow;
        }
        heldBefore = held;
        return aheadNow;
    };
    auto settled = [&] {
        for (const lum::Sprite* c : cards) EXPECT_EQ(c->holdsPicture(), within(*c, kPage)) << c->file();
        return heldBefore.size();
    };
    check();  // as the screen's first frames left them
    for (int f = 0; f < 10; ++f) {
        d.mainLoop(1.0 / 60);
        EXPECT_LE(check(), 1);
    }
    const size_t atRest = settled();
    EXPECT_LT(atRest, cards.size() / 2);

    const lum::Vec2 next{lumora::pager::kNextX, 425};
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE(turn);
        d.input().pushTouch(lum::TouchPhase::Began, 0, next);
        d.mainLoop(1.0 / 60);
        d.input().pushTouch(lum::TouchPhase::Ended, 0, next);
        for (int f = 0; f < 90; ++f) {  // through the slide and past it
            d.mainLoop(1.0 / 60);
            EXPECT_LE(check(), 1) << "frame " << f;
        }
        settled();
    }
    EXPECT_FALSE(d.textures().holds(cards[0]->file())) << "the first card, two pages away";

    // Sized as their pictures all the same: hit tests and the dump see no difference.
    for (const lum::Sprite* c : cards) {
        lum::Ref<lum::Sprite> loaded(lum::Sprite::create(c->file()));
        EXPECT_EQ(c->contentSize().width, loaded->contentSize().width) << c->file();
        EXPECT_EQ(c->contentSize().height, loaded->contentSize().height) << c->file();
    }
}

// The waiting prayers all lie at one place beyond the edge: besides those on
// the canvas, only the two a turn brings in next hold their pictures, taken
// ahead one a frame, so a turn decodes no whole prayer in one frame. The
// waiting illustrations reach into the canvas under the overlay, opaque
// there: they hold none either, and what they would show is hidden.
TEST_F(PictureLifetime, OnlyThePrayersATurnBringsInNextWaitWithTheirPictures)
{
    using lumora::level3::kPrayers;
    lum::Director& d = lum::Director::get();
    d.textures().setKeepBytes(size_t(256) << 20);  // a budget that would keep every prayer
    show("Level3");
    std::map<std::string, int> prayerOf;
    for (int n = 1; n <= kPrayers; ++n)
        for (const auto& def : lumora::level3::kSlotParts) prayerOf[lum::formatString(def.image, n)] = n;
    std::vector<lum::Sprite*> pictures;
    std::function<void(lum::Node&)> collect = [&](lum::Node& n) {
        if (auto* s = dynamic_cast<lum::Sprite*>(&n); s && prayerOf.count(s->file())) pictures.push_back(s);
        for (lum::Node* c : n.children()) collect(*c);
    };
    collect(*d.runningScene());
    ASSERT_EQ(pictures.size(), prayerOf.size());
    const lum::Size canvas = d.winSize();
    auto boxOf = [](const lum::Sprite& s) {
        const lum::Vec2 a = s.convertToWorldSpace({0, 0});
        const lum::Vec2 b = s.convertToWorldSpace({s.contentSize().width, s.contentSize().height});
        return lum::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    };
    auto reaches = [](const lum::Rect& box, const lum::Rect& area) {
        return box.minX() < area.maxX() && box.maxX() > area.minX() && box.minY() < area.maxY() &&
               box.maxY() > area.minY();
    };
    // The overlay covers the canvas whole: where its pixels are not all opaque.
    lum::image::Picture overlay;
    ASSERT_EQ(lum::image::loadPng(*lum::localFiles(),
                                  std::string(LUMORA_ASSETS_DIR) + "/" + lumora::level3::kOverlayImage, overlay),
              lum::ImageFailure::None);
    ASSERT_EQ(overlay.width, canvas.width);
    ASSERT_EQ(overlay.height, canvas.height);
    auto alphaAt = [&](int x, int y) {  // canvas pixel, origin bottom left
        return overlay.rgba[(static_cast<size_t>(overlay.height - 1 - y) * overlay.width + x) * 4 + 3];
    };
    int wx0 = overlay.width, wy0 = overlay.height, wx1 = 0, wy1 = 0;
    for (int y = 0; y < overlay.height; ++y)
        for (int x = 0; x < overlay.width; ++x)
            if (alphaAt(x, y) < 255) {
                wx0 = std::min(wx0, x);
                wy0 = std::min(wy0, y);
                wx1 = std::max(wx1, x + 1);
                wy1 = std::max(wy1, y + 1);
            }
    const lum::Rect window{float(wx0), float(wy0), float(wx1 - wx0), float(wy1 - wy0)};
    auto hiddenUnderOverlay = [&](const lum::Rect& box) {
        for (int y = std::max(0, int(std::floor(box.minY()))); y < std::min(overlay.height, int(std::ceil(box.maxY())));
             ++y)
            for (int x = std::max(0, int(std::floor(box.minX())));
                 x < std::min(overlay.width, int(std::ceil(box.maxX()))); ++x)
                if (alphaAt(x, y) < 255) return false;
        return true;
    };
    std::set<std::string> illustrations;
    for (int n = 1; n <= kPrayers; ++n)
        for (const auto& def : lumora::level3::kSlotParts)
            if (def.part == lumora::level3::Illustration) illustrations.insert(lum::formatString(def.image, n));
    auto isIllustration = [&](const lum::Sprite& s) { return illustrations.count(s.file()) == 1; };
    auto seen = [&](const lum::Sprite& s) {
        return reaches(boxOf(s), isIllustration(s) ? window : lum::Rect{0, 0, canvas.width, canvas.height});
    };
    std::set<std::string> before = livePictures();
    // At most one prayer picture taken in a frame that brings none onto the canvas.
    auto frame = [&] {
        d.mainLoop(1.0 / 60);
        const std::set<std::string> now = livePictures();
        int taken = 0;
        for (const std::string& f : now)
            if (prayerOf.count(f) && !before.count(f)) ++taken;
        before = now;
        return taken;
    };
    auto settled = [&](int shown) {
        for (int f = 0; f < 30; ++f) EXPECT_LE(frame(), 1) << "frame " << f;
        int hiddenWaiting = 0;
        for (const lum::Sprite* s : pictures) {
            const int n = prayerOf[s->file()];
            const bool wanted = seen(*s) || std::abs(n - shown) <= 1;
            EXPECT_EQ(s->holdsPicture(), wanted) << s->file() << " with prayer " << shown << " shown";
            EXPECT_EQ(livePictures().count(s->file()) == 1, s->holdsPicture()) << s->file();
            // Whatever holds no picture would show nothing on the canvas.
            if (!s->holdsPicture() && reaches(boxOf(*s), {0, 0, canvas.width, canvas.height})) {
                EXPECT_TRUE(isIllustration(*s)) << s->file();
                EXPECT_TRUE(hiddenUnderOverlay(boxOf(*s))) << s->file() << " would show beside the overlay";
                ++hiddenWaiting;
            }
        }
        EXPECT_GT(hiddenWaiting, 0);  // the waiting illustrations reach into the canvas
    };
    settled(1);
    auto turn = [&](lum::Vec2 arrow, int shown) {
        SCOPED_TRACE(shown);
        d.input().pushTouch(lum::TouchPhase::Began, 0, arrow);
        d.input().pushTouch(lum::TouchPhase::Ended, 0, arrow);
        for (int f = 0; f < 90; ++f) EXPECT_LE(frame(), 1) << "frame " << f;  // through the slide and past it
        settled(shown);
    };
    turn(target::prayerNext, 2);
    turn(target::prayerNext, 3);
    turn(target::prayerPrev, 2);
    EXPECT_FALSE(d.textures().holds(lum::formatString(lumora::level3::kSlotParts[0].image, 4)))
        << "prayer 4, two turns away, is let go at once";
}

}  // namespace
