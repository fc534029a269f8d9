// The shared creation steps and the activities' back key.
#include "ScreenFrame.h"

#include "GameApp.h"
#include "PlatformContract.h"
#include "menus/ExitPopoupView.h"
#include "menus/setting_penal.h"

namespace lumora {

namespace {
constexpr int kScreenTag = 100;
constexpr int kOverlayZ = 100;  // settings panel and exit popup
constexpr float kBannerInterval = 1.0f;

// --- the steps of begin() ---

void resetRectAds(Screen&, const FrameOptions& o)
{
    if (o.writeRectAds) ScreenFrame::writeRectAds(false);
}

void preloadInterstitial(Screen&, const FrameOptions& o)
{
    if (o.cacheInterstitial) GameApp::callPlatform(platform::kCacheInterstitial);
}

void listenForBackKey(Screen& s, const FrameOptions&) { s.listenForKeys(); }

void readScaleFactors(Screen& s, const FrameOptions&) { s.readWindowSize(); }

void attachSettingsPanel(Screen& s, const FrameOptions& o)
{
    if (!o.settingsPanel) return;
    s.settingPanel_ = setting_penal::create();
    if (!s.settingPanel_) return;
    s.addChild(s.settingPanel_, kOverlayZ);
    if (o.hideMoreApps) s.settingPanel_->hideMoreApps();
}

void clearExitShow(Screen& s, const FrameOptions& o)
{
    if (o.clearExitShow) s.game().isExitShow = false;
}

// The banner may move or change size while a screen shows: look again every second.
void startBannerAdaptation(Screen& s, const FrameOptions&)
{
    GameApp::GetBannerHeight(&s);
    lum::Node* layer = &s;
    s.runAction(lum::RepeatForever::create(lum::Sequence::create({
        lum::DelayTime::create(kBannerInterval),
        lum::CallFunc::create([layer] { GameApp::GetBannerHeight(layer); }),
    })));
}

void tagScreen(Screen& s, const FrameOptions&)
{
    s.setTag(kScreenTag);
    s.logCounter_ = 1;
}

void stopEffects(Screen&, const FrameOptions& o)
{
    if (o.stopEffects) lum::Audio::get().stopAllEffects();
}

// In the order the trace records what they do. Only one step leans on
// another: the banner's first log comes before the tag, so it shows the
// default tag. The screen's own content follows begin(), so it finds the
// scale factors read and the panel in place.
using Step = void (*)(Screen&, const FrameOptions&);
// clang-format off
constexpr Step kBeginSteps[] = {
    resetRectAds,           // "settings set rectads false", "settings flush"
    preloadInterstitial,    // "call ... cacheInterstitial"
    listenForBackKey,
    readScaleFactors,
    attachSettingsPanel,    // the panel writes "rectads" false as well
    clearExitShow,
    startBannerAdaptation,  // "log lumora: Name -> ..." with the default tag
    tagScreen,              // tag 100 from here on
    stopEffects,            // "sfx stop-all"
};
// clang-format on
}  // namespace

namespace ScreenFrame {

void writeRectAds(bool showing)
{
    auto& store = lum::Settings::get();
    store.setBool(platform::kExitShownKey, showing);
    store.flush();
}

bool begin(Screen& s, const FrameOptions& o)
{
    if (!s.lum::Layer::init()) return false;
    for (Step step : kBeginSteps) step(s, o);
    return true;
}

void end(Screen& s, const FrameOptions& o)
{
    s.listenForTouches();
    if (o.perFrameUpdate) s.scheduleUpdate();
    if (o.touchOn) s.TouchOn();
}

void activityBackKey(Screen& s, int keyCode, bool mayOpenPopup)
{
    if (keyCode != lum::kKeyBack) return;
    lum::Audio::get().stopAllEffects();
    // Actions keep running (the banner adaptation included); nothing restarts
    // the update or the timers when the popup closes.
    s.unscheduleAllCallbacks();
    bool& isExitShow = s.game().isExitShow;
    if (isExitShow || !mayOpenPopup) return;
    isExitShow = true;
    if (auto* popup = ExitPopoupView::create()) s.addChild(popup, kOverlayZ);
}

}  // namespace ScreenFrame
}  // namespace lumora
