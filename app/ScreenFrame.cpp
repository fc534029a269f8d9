// The shared creation steps and the activities' back key.
#include "ScreenFrame.h"

#include "GameApp.h"
#include "GameState.h"
#include "PlatformContract.h"
#include "menus/ExitPopoupView.h"
#include "menus/setting_penal.h"

namespace lumora {

namespace {
constexpr int kScreenTag = 100;
constexpr int kOverlayZ = 100;  // settings panel and exit popup
constexpr float kBannerInterval = 1.0f;

// The banner may move or change size while a screen shows: look again every second.
void startBannerAdaptation(Screen& s)
{
    GameApp::GetBannerHeight(&s);
    lum::Node* layer = &s;
    s.runAction(lum::RepeatForever::create(lum::Sequence::create({
        lum::DelayTime::create(kBannerInterval),
        lum::CallFunc::create([layer] { GameApp::GetBannerHeight(layer); }),
    })));
}

void attachSettingsPanel(Screen& s, bool hideMoreApps)
{
    s.settingPanel_ = setting_penal::create();
    if (!s.settingPanel_) return;
    s.addChild(s.settingPanel_, kOverlayZ);
    if (hideMoreApps) s.settingPanel_->hideMoreApps();
}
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
    if (o.writeRectAds) writeRectAds(false);
    if (o.cacheInterstitial) GameApp::callPlatform(platform::kCacheInterstitial);
    s.listenForKeys();
    s.readWindowSize();
    s.logCounter_ = 1;
    if (o.settingsPanel) attachSettingsPanel(s, o.hideMoreApps);
    if (o.clearExitShow) isExitShow = false;
    startBannerAdaptation(s);
    // The first banner log above still shows the default tag: the tag comes after.
    s.setTag(kScreenTag);
    s.logCounter_ = 1;
    if (o.stopEffects) lum::Audio::get().stopAllEffects();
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
    if (isExitShow || !mayOpenPopup) return;
    isExitShow = true;
    if (auto* popup = ExitPopoupView::create()) s.addChild(popup, kOverlayZ);
}

}  // namespace ScreenFrame
}  // namespace lumora
