// The desktop stand-in for the platform side. Headless it only answers the
// calls; in a window it answers as a phone without an ad network (or, with
// ad cards, draws them the way a phone's ad network would show them, on the
// director's clock) and draws the banner.
#include "PlatformStandIn.h"

#include "app/PlatformContract.h"
#include "corner/Lettering.h"

namespace lumora::desktop {

namespace {

constexpr double kInterstitialSeconds = 2.0;
constexpr double kVideoSeconds = 3.0;

constexpr lum::Color4 kShade{0, 0, 0, 255};
constexpr lum::Color4 kAdCard{250, 214, 92, 255};
constexpr lum::Color4 kVideoCard{92, 170, 240, 255};
constexpr lum::Color4 kMoreCard{140, 210, 120, 255};
constexpr lum::Color4 kBanner{40, 40, 48, 255};
constexpr lum::Color4 kBannerInk{255, 255, 255, 255};
constexpr lum::Color4 kCardInk{30, 30, 40, 255};

enum class Card { None, Interstitial, Video, MoreApps };

struct StandIn {
    StandInOptions options;
    Card card = Card::None;
    double shownAt = 0;
    bool backgroundPending = false;  // an interstitial sends the game away after this frame
    bool rewardPending = false;      // a video asked for without ad cards pays after this frame
    bool moreTouched = false;        // a finger went down on the more-apps card
    corner::Lettering lettering;
};

StandIn& standIn()
{
    static StandIn s;
    return s;
}

double now() { return lum::Director::get().time(); }

// What the stand-in shows goes to the log file (and the terminal with --verbose).
void note(const std::string& text) { lum::Director::get().logSink().write("platform", text.c_str()); }

void show(Card c)
{
    StandIn& s = standIn();
    if (!s.options.window || s.card != Card::None) return;  // one card at a time, as on a phone
    s.card = c;
    s.shownAt = now();
    s.backgroundPending = c == Card::Interstitial;
    if (c == Card::MoreApps) {
        s.moreTouched = false;
        note("more apps: the store page's card is shown");
    }
}

void finishCards()
{
    StandIn& s = standIn();
    if (s.rewardPending) {
        // As the phone's platform side without an ad network: no video to
        // watch, so the reward is paid once the call has returned (a phone
        // posts it to its UI thread), and the game's polling grants it on the
        // next frame.
        s.rewardPending = false;
        lum::Settings::get().platformSetBool(platform::kRewardKey, true);
        note("rewarded video: no ad network, paid out at once");
    }
    if (s.backgroundPending) {
        s.backgroundPending = false;
        if (s.options.enterBackground) s.options.enterBackground();
    }
    double shown = now() - s.shownAt;
    if (s.card == Card::Interstitial && shown >= kInterstitialSeconds) {
        s.card = Card::None;
        if (s.options.enterForeground) s.options.enterForeground();
    } else if (s.card == Card::Video && shown >= kVideoSeconds) {
        s.card = Card::None;
        // The reward has paid out; the platform side's writes reach the file at once.
        lum::Settings::get().platformSetBool(platform::kRewardKey, true);
    }
}

void drawText(lum::Renderer& r, const std::string& text, float size, lum::Vec2 centre, lum::Color4 ink)
{
    standIn().lettering.draw(r, text, size, centre, ink);
}

void drawCard(lum::Renderer& r, Card card)
{
    const float w = lum::kDesignSize.width, h = lum::kDesignSize.height;
    r.beginFrame(kShade);
    r.drawRect({0, 0, w, h}, kShade);
    lum::Rect panel{64, 224, w - 128, h - 448};
    switch (card) {
    case Card::Interstitial:
        r.drawRect(panel, kAdCard);
        drawText(r, "Advertisement", 56, {w / 2, h / 2 + 60}, kCardInk);
        drawText(r, "back to the game in a moment", 28, {w / 2, h / 2 - 40}, kCardInk);
        break;
    case Card::Video: {
        r.drawRect(panel, kVideoCard);
        int left = static_cast<int>(kVideoSeconds - (now() - standIn().shownAt)) + 1;
        if (left > static_cast<int>(kVideoSeconds)) left = static_cast<int>(kVideoSeconds);
        drawText(r, "Reward video", 56, {w / 2, h / 2 + 80}, kCardInk);
        drawText(r, std::to_string(left), 120, {w / 2, h / 2 - 40}, kCardInk);
        break;
    }
    case Card::MoreApps:
        r.drawRect(panel, kMoreCard);
        drawText(r, "More apps", 56, {w / 2, h / 2 + 60}, kCardInk);
        drawText(r, "click to close", 28, {w / 2, h / 2 - 40}, kCardInk);
        break;
    case Card::None:
        break;
    }
    r.endFrame();
}

// The strip the game leaves free for the banner, by the game's own rule.
bool bannerRect(lum::Rect& out)
{
    auto& store = lum::Settings::get();
    double scale = platform::bannerScale(store.getFloat(platform::kBannerScaleKey));
    if (scale == 1.0) return false;
    float room = static_cast<float>((1.0 - scale) * lum::kDesignSize.height);
    float y = store.getBool(platform::kBannerTopKey) ? lum::kDesignSize.height - room : 0;
    out = {0, y, lum::kDesignSize.width, room};
    return true;
}

void drawBanner(lum::Renderer& r, const lum::Rect& strip)
{
    r.drawRect(strip, kBanner);
    drawText(r, "banner", 24, {strip.midX(), strip.midY()}, kBannerInk);
    r.endFrame();
}

}  // namespace

void installPlatformStandIn(lum::headless::PlatformRegistry& registry, const StandInOptions& options)
{
    StandIn& s = standIn();
    s.options = options;
    s.card = Card::None;
    s.backgroundPending = false;
    s.rewardPending = false;
    // No package: the platform side left it absent, and no class answers.
    if (options.package.empty()) return;
    const std::string activity = platform::activityClass(options.package);
    registry.add(activity, platform::kCacheInterstitial, [] {});  // nothing to preload here
    registry.add(activity, platform::kShowInterstitial, [] {
        if (standIn().options.adCards) show(Card::Interstitial);
    });
    registry.add(activity, platform::kShowRewardedVideo, [] {
        StandIn& s = standIn();
        if (s.options.adCards) show(Card::Video);
        else s.rewardPending = s.options.window;
    });
    if (corner::Corner* c = options.corner) registry.add(activity, platform::kShowMore, [c] { c->open(); });
}

void drawPlatformStandIn(lum::Renderer& r)
{
    if (!standIn().options.window) return;
    finishCards();
    redrawPlatformStandIn(r);
}

void redrawPlatformStandIn(lum::Renderer& r)
{
    StandIn& s = standIn();
    if (!s.options.window) return;
    if (s.card != Card::None) {
        drawCard(r, s.card);
        return;
    }
    if (lum::Rect strip; bannerRect(strip)) drawBanner(r, strip);
}

void showStorePageCard() { show(Card::MoreApps); }

bool platformStandInTakesInput(lum::InputQueue& input)
{
    StandIn& s = standIn();
    if (!s.options.window || s.card == Card::None) return false;
    using lum::InputEvent;
    for (const InputEvent& e : input.events()) {
        if (s.card == Card::MoreApps && e.kind == InputEvent::Kind::Touch) {
            // A click closes it: down and up on the card.
            if (e.phase == lum::TouchPhase::Began) s.moreTouched = true;
            if (e.phase == lum::TouchPhase::Ended && s.moreTouched) {
                s.card = Card::None;
                note("more apps: the card was closed");
            }
        }
    }
    input.clear();
    return true;
}

}  // namespace lumora::desktop
