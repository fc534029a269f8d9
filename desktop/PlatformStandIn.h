// The desktop stand-in for the app's platform side: the AppActivity class with
// its static methods (interstitial, rewarded video, more apps), registered into
// the runner's platform registry before launch.
//
// Headless the methods only exist (the core traces every call; a script plays
// the platform side with `setting`). In a window it answers as the phone's
// platform side without an ad network does (android/.../NoAds.java):
//   cacheInterstitial, showInterstitial   nothing: no ad, the game goes on
//   ShowRewardedVideo  no video to wait for: "AllowApplovin" true once the
//                      call has returned, granted on the next frame
// With `adCards` (--ad-cards, for trying the hand-shake as an ad network
// plays it) it shows instead:
//   showInterstitial   a full-window ad card for 2 s, the game in the background
//   ShowRewardedVideo  a 3 s video card with a countdown, then "AllowApplovin" true
// showMore opens the grown-ups' corner (corner/Corner.h), headless too; its
// more apps shows the store page's card, which a click closes.
// What it shows or pays is written to the log file as "platform: ..." lines,
// and the banner strip is drawn in the room "scaleRate" frees, top or bottom.
//
// A window run calls, once a frame, in order:
//   poll the window's events -> platformStandInTakesInput(queue)
//   -> Director::mainLoop -> drawPlatformStandIn(renderer) -> present
#pragma once
#include <functional>
#include <string>

#include "corner/Corner.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"

namespace lumora::desktop {

struct StandInOptions {
    bool window = false;               // draw what the platform side shows (a window run)
    bool adCards = false;              // a window plays interstitials and videos as cards
    std::string package;               // the package path written under "PackageNameKestrel"
    corner::Corner* corner = nullptr;  // what showMore opens (the runner's)
    // How an ad sends the game to the background and brings it back: the
    // runner's own lifecycle calls (traced as on a phone). Window runs only.
    std::function<void()> enterBackground, enterForeground;
};

// An empty package registers nothing: every call is then "missing".
void installPlatformStandIn(lum::headless::PlatformRegistry& registry, const StandInOptions& options);

// Window runs: advances the cards and draws the banner strip and any card over
// the frame just drawn (design units); ends with the renderer's endFrame().
void drawPlatformStandIn(lum::Renderer& r);
// The same picture again, the cards not advanced (a screenshot of the window).
void redrawPlatformStandIn(lum::Renderer& r);

// Window runs: the card that stands for the store page a phone would open
// (the corner's more apps).
void showStorePageCard();

// Window runs: while a card covers the game it takes the queued input (a click
// closes the more-apps card) and returns true; the game then gets none.
bool platformStandInTakesInput(lum::InputQueue& input);

}  // namespace lumora::desktop
